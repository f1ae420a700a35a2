// Another program's copy, save or removal of the file while the editor's job
// writes its changes back: the program itself run as a process, its macro
// putting right the representation points of 40,000 surfaces (Flate >
// 6Feil with ..RettRepPkt 1, one batch of a write for each surface), and a
// real second program, not a hook, started at moments from the batch's first
// byte (found by watching the file's modification time) to its end: cp,
// cp -p, dd conv=notrunc, a save of a temporary file renamed over the name
// (as text editors and sync tools save) and rm. At every moment the other
// program's text stands whole at the name (or the name stays gone; dd keeps
// what lies beyond its text), or the job's whole result was there before the
// other program came; no journal is left; where the job was stopped the
// program's exit code is not 0 and 1092 is in the log; and the index left
// describes the text (a base reopening it reads what a fresh read gives).
// The count of moments with a loss is what is asserted: 0.
// ZS_ANDRE_OYEBLIKK=n runs n moments for each program instead of three
// (scripts/stress-andre-program.sh).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "OtherProgram.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

struct Annet {
    const char* navn;
    // The program's arguments given the other text and the file.
    std::vector<std::string> (*argv)(const std::string& kilde, const std::string& fil);
    bool fjerner = false;
    bool overStarten = false;  // writes its text over the file's start
};

const Annet ANDRE[] = {
    {"cp", [](const std::string& k, const std::string& f) { return std::vector<std::string>{"cp", k, f}; }},
    {"cp_p", [](const std::string& k, const std::string& f) { return std::vector<std::string>{"cp", "-p", k, f}; }},
    {"dd",
     [](const std::string& k, const std::string& f) {
         return std::vector<std::string>{"dd", "if=" + k, "of=" + f, "bs=65536", "conv=notrunc", "status=none"};
     },
     false, true},
    {"lagring",
     [](const std::string& k, const std::string& f) {
         return std::vector<std::string>{"sh", "-c", "cp \"$1\" \"$2.lagres~\" && mv -f \"$2.lagres~\" \"$2\"", "sh", k,
                                         f};
     }},
    {"rm", [](const std::string&, const std::string& f) { return std::vector<std::string>{"rm", "-f", f}; }, true},
};

void PrintTo(const Annet& m, std::ostream* os)
{
    *os << m.navn;
}

class AnnetProgramBrukerveg : public ::testing::TestWithParam<Annet> {
protected:
    void SetUp() override
    {
        mappe = NyKjoremappe(std::string("annet-program-") + GetParam().navn);
        fil = mappe / "kart.sos";
        kilde = mappe / "annen" / "kart.sos";
        fs::create_directories(kilde.parent_path());
    }

    // The program run on a fresh copy of the text, the other program (none:
    // nullptr) venteMs after the batch's first byte. The exit code; with
    // varighet, how long the batch's writing went on (to the file's last
    // change) when no other program ran.
    int jobb(const std::string& tekst, const Annet* annet, int venteMs, double* varighet = nullptr)
    {
        std::error_code ec;
        fs::remove_all(mappe / "_idx_kart_sos", ec);
        fs::remove(mappe / "kart.sos.journal", ec);
        fs::remove_all(mappe / "data", ec);
        SkrivFil(fil, tekst);
        const fs::path makro = SkrivMakro(mappe, ".Fil/Datafil\r\n..Datafil " + fil.string() +
                                                     "\r\n..Steng 0\r\n..NyIndeks 0\r\n.Flate/6Feil\r\n"
                                                     "..RettRepPkt 1\r\n.Fil/Avslutt\r\n");
        const int64_t foer = othertest::modified(fil);
        Kovla kovla(mappe, makro);
        if (!kovla.startet())
            return -1;
        std::optional<int> kode;
        // The batch's first byte moves the file's time.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (othertest::modified(fil) == foer && std::chrono::steady_clock::now() < frist && !(kode = kovla.slutt(0)))
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        const auto forste = std::chrono::steady_clock::now();
        if (annet && !kode) {
            std::this_thread::sleep_for(std::chrono::milliseconds(venteMs));
            const pid_t p = othertest::start(annet->argv(kilde.string(), fil.string()));
            EXPECT_GT(p, 0) << annet->navn;
            if (p > 0) {
                EXPECT_EQ(othertest::wait(p), 0) << annet->navn;
            }
        }
        auto sist = forste;
        for (int64_t t = othertest::modified(fil); !kode && std::chrono::steady_clock::now() < frist; kode = kovla.slutt(2)) {
            if (const int64_t n = othertest::modified(fil); n != t) {
                t = n;
                sist = std::chrono::steady_clock::now();
            }
        }
        if (varighet)
            *varighet = std::chrono::duration<double, std::milli>(sist - forste).count();
        logg = kovla.logg();
        return kode ? *kode : -1;
    }

    fs::path mappe, fil, kilde;
    std::string logg;
};

TEST_P(AnnetProgramBrukerveg, TekstenTilDetAndreProgrammetStaarHelEllerJobbenKomFoer)
{
    const Annet& a = GetParam();
    const std::string tekst = FlaterMedReppunktUtenfor(40000);
    // Another text of the same size: every surface of another kind.
    std::string annen = tekst;
    for (size_t p = 0; (p = annen.find("..OBJTYPE Omr\r\n", p)) != std::string::npos; p += 10)
        annen.replace(p, 13, "..OBJTYPE Rom");
    ASSERT_EQ(annen.size(), tekst.size());
    SkrivFil(kilde, annen);

    // With no other program: the job writes every surface, and how long
    // its batch writes.
    double varighet = 0;
    ASSERT_EQ(jobb(tekst, nullptr, 0, &varighet), 0) << logg;
    const std::string rettet = LesFil(fil);
    ASSERT_NE(rettet, tekst);
    const char* n = std::getenv("ZS_ANDRE_OYEBLIKK");
    const int antall = n && std::atoi(n) > 0 ? std::atoi(n) : 3;
    int tap = 0, stoppet = 0;
    for (int i = 0; i < antall; ++i) {
        const int ms = static_cast<int>(varighet * i / std::max(1, antall - 1));
        const std::string hvor = std::string(a.navn) + " " + std::to_string(ms) + " ms after the batch's first byte (" +
                                 std::to_string(static_cast<int>(varighet)) + " ms of writing)";
        const int kode = jobb(tekst, &a, ms);
        std::vector<std::string> galt;
        const bool sagt = logg.find("1092") != std::string::npos;
        if (kode != 0) {
            ++stoppet;
            if (!sagt)
                galt.push_back("stopped with exit code " + std::to_string(kode) + " and no 1092 in the log");
        } else if (sagt) {
            galt.push_back("1092 in the log, and the exit code 0");
        }
        if (std::string g = othertest::textWrong(fil, annen, rettet, a.fjerner, a.overStarten); !g.empty())
            galt.push_back(g);
        if (fs::exists(fs::path(fil.string() + ".journal")))
            galt.push_back("a journal left");
        if (!a.fjerner && galt.empty()) {
            // The index left behind describes the text.
            const fs::path kopi = mappe / "lest" / "kart.sos";
            fs::create_directories(kopi.parent_path());
            fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
            if (GrupperIBasen(fil, LC_IDX_GJENBRUK) != GrupperIBasen(kopi, LC_IDX_BYGG))
                galt.push_back("the index left does not describe the text");
        }
        if (std::getenv("ZS_ANDRE_LOGG"))
            std::printf("%s:\n%s\n", hvor.c_str(), logg.c_str());
        if (othertest::lost(hvor, galt, logg))
            ++tap;
    }
    std::printf("%s: moments with a loss: %d of %d (jobs stopped with 1092: %d)\n", a.navn, tap, antall, stoppet);
    EXPECT_EQ(tap, 0);
}

INSTANTIATE_TEST_SUITE_P(AndreProgram, AnnetProgramBrukerveg, ::testing::ValuesIn(ANDRE),
                         [](const ::testing::TestParamInfo<Annet>& i) { return std::string(i.param.navn); });

} // namespace
