// Another program's copy, save or removal while the file base writes a file
// back group by group: a real second process, not a hook, started at moments
// from the writer's first byte (found by watching the file's modification
// time) to its end, while the writer runs in a process of its own: cp, cp -p,
// dd conv=notrunc, a save of a temporary file renamed over the name (as text
// editors and sync tools save) and rm. The writer grows every group and
// writes it at once, with the pending writes, in a job's portions reading
// the ring buffer, or grows the head. At every moment the other program's
// text stands whole at the name (or the name stays gone), no journal is
// left, the writer ends as it should (its write done, or refused with 1092
// and the index not saved; never a stop of its reader, never a crash), and a
// base that opens the file afterwards reads what a fresh read of its text
// gives. The count of moments with a loss is what is asserted: 0.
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
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "OtherProgram.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Journal.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

enum class Modus { Grow, Vent, RbGrow, Head };

struct Modusinfo {
    Modus modus;
    const char* navn;
};

// The file: surfaces of their own curve each, a little text beside.
std::string lagTekst(int antall, const char* objtype)
{
    std::vector<std::string> l;
    for (int s = 1; s <= antall; ++s) {
        l.push_back(".KURVE " + std::to_string(s) + ":");
        l.push_back(std::string("..OBJTYPE ") + objtype);
        l.push_back("..INFO \"gruppe " + std::to_string(s) + "\"");
        l.push_back("..NØ");
        for (int p = 0; p < 3 + s % 5; ++p)
            l.push_back(std::to_string(100000 + s * 10 + p) + " " + std::to_string(200000 + s * 7 - p));
    }
    return zozo(l);
}

// A folder on the memory file system where the system has one: a write at
// once flushes each group, which a disk makes seconds of.
fs::path mappeFor(const fs::path& reserve)
{
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) {
        std::string mal = "/dev/shm/tirboandreXXXXXX";
        if (::mkdtemp(mal.data()))
            return mal;
    }
    return reserve;
}

int antallOyeblikk()
{
    const char* n = std::getenv("ZS_ANDRE_OYEBLIKK");
    const int v = n ? std::atoi(n) : 0;
    return v > 0 ? v : 3;
}

// The writer, in a child process: 0 when every group was written and the
// file closed with its index, 10 when a write was refused with 1092 (the
// messages then in rapport), 11 for any other stop of the base.
int skriver(const fs::path& fil, Modus m, const fs::path& rapport)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status) != 1)
        return 12;
    int r = 0;
    try {
        const auto grow = [&](int32_t nr, int16_t modus) {
            les(t, f, nr);
            t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld med en lengre tekst enn den hadde\"", t.LC_GetSn()), nullptr);
            t.LC_WxGr(modus);
        };
        switch (m) {
        case Modus::Grow:
            for (int32_t nr = 1; nr < f->lAntGr; ++nr)
                grow(nr, LC_SKRIV_NAA);
            break;
        case Modus::Vent:
            t.LC_SetIdxLagreIntervall(500);
            for (int32_t nr = 1; nr < f->lAntGr; ++nr)
                grow(nr, LC_SKRIV_VENT);
            t.LC_SkrivEndrede();
            break;
        case Modus::RbGrow: {
            CTirboJobbSkriving jobb(t);
            t.LC_SetJobbPorsjon(65536);
            for (int32_t nr = 1; nr < f->lAntGr; ++nr)
                grow(nr, LC_SKRIV_NAA);
            jobb.Fullfor();
            break;
        }
        case Modus::Head:
            for (int i = 0; i < 400; ++i) {
                les(t, f, 0);
                t.LC_PutGi(t.LC_AppGiL(), UT_Fmt(u"..INFO \"linje %d i hodet, som vokser\"", i));
                t.LC_WxGr(LC_SKRIV_NAA);
            }
            break;
        }
    } catch (const CTirboFilFeil& e) {
        r = e.nr == 1092 ? 10 : 11;
    }
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    skrivFil(rapport, meldinger(opptak));
    return r;
}

struct Annet {
    const char* navn;
    std::vector<std::string> argv;
    bool fjerner = false;
    // Writes its text over the file's start, the rest as it was.
    bool overStarten = false;
};

// Every group of the file as a base opened on it has it.
std::string iBasen(const fs::path& fil, int16_t indeks)
{
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (t.LC_OpenSos(u16(fil), indeks, 0, &f, &status) != 1)
        return "<ikke åpnet>";
    std::string ut;
    for (int32_t nr = 0; nr < f->lAntGr; ++nr)
        ut += gruppeTekst(t, f, nr) + "\n";
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    return ut;
}

void PrintTo(const Modusinfo& m, std::ostream* os)
{
    *os << m.navn;
}

class AnnetProgram : public ::testing::TestWithParam<Modusinfo> {
protected:
    void SetUp() override
    {
        mappe = mappeFor(tmp.sti());
        fil = mappe / "Kart.sos";
        kilde = mappe / "annen" / "Kart.sos";
        fs::create_directories(kilde.parent_path());
    }
    void TearDown() override
    {
        std::error_code ec;
        if (mappe != tmp.sti())
            fs::remove_all(mappe, ec);
    }
    void ny(const std::string& tekst)
    {
        std::error_code ec;
        fs::remove_all(mappe / "_idx_Kart_sos", ec);
        for (const auto& e : fs::directory_iterator(mappe, ec))
            if (e.path().filename().string().starts_with("Kart.sos.") || e.path().filename().string().starts_with(".Kart"))
                fs::remove_all(e.path(), ec);
        skrivFil(fil, tekst);
    }
    // One run: the writer started, the other program (none: nullptr) at
    // venteMs after the writer's first byte. The writer's exit code, and
    // how long its writing took (from its first byte) when none ran.
    int kjor(const std::string& tekst, Modus m, const Annet* annet, int venteMs, double* varighet = nullptr)
    {
        ny(tekst);
        const fs::path rapport = mappe / "rapport.txt";
        const int64_t foer = othertest::modified(fil);
        const pid_t barn = ::fork();
        if (barn == 0) {
            int r = 13;
            try {
                r = skriver(fil, m, rapport);
            } catch (...) {
                r = 14;
            }
            ::_exit(r);
        }
        // The writer's first byte moves the file's time.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int st = 0;
        bool ferdig = false;
        while (othertest::modified(fil) == foer && std::chrono::steady_clock::now() < frist) {
            if (::waitpid(barn, &st, WNOHANG) == barn) {
                ferdig = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto forsteByte = std::chrono::steady_clock::now();
        int kode = 0;
        if (annet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(venteMs));
            const pid_t p = othertest::start(annet->argv);
            EXPECT_GT(p, 0) << annet->navn;
            if (p > 0) {
                EXPECT_EQ(othertest::wait(p), 0) << annet->navn;
            }
        }
        if (ferdig)
            kode = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        else
            kode = othertest::wait(barn);
        if (varighet)
            *varighet = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - forsteByte).count();
        logg = lesFil(rapport);
        return kode;
    }

    TempKatalog tmp;
    fs::path mappe, fil, kilde;
    std::string logg;
};

TEST_P(AnnetProgram, TekstenTilDetAndreProgrammetStaarHel)
{
    const Modus m = GetParam().modus;
    const int antall = m == Modus::Head ? 2000 : 20000;
    const std::string tekst = lagTekst(antall, "Veg");
    const std::string annen = lagTekst(antall, "Vei");
    ASSERT_EQ(annen.size(), tekst.size());
    skrivFil(kilde, annen);
    const std::string fs = fil.string(), ks = kilde.string();
    const Annet andre[] = {
        {"cp", {"cp", ks, fs}},
        {"cp -p", {"cp", "-p", ks, fs}},
        {"dd conv=notrunc", {"dd", "if=" + ks, "of=" + fs, "bs=65536", "conv=notrunc", "status=none"}, false, true},
        {"a save (a temporary file renamed over the name)",
         {"sh", "-c", "cp \"$1\" \"$2.lagres~\" && mv -f \"$2.lagres~\" \"$2\"", "sh", ks, fs}},
        {"rm", {"rm", "-f", fs}, true},
    };
    // With no other program: the writing's length, and what it gives.
    double varighet = 0;
    ASSERT_EQ(kjor(tekst, m, nullptr, 0, &varighet), 0) << logg;
    const std::string skrevet = lesFil(fil);
    ASSERT_NE(skrevet, tekst);
    const int n = antallOyeblikk();
    int tap = 0, stoppet = 0, runder = 0;
    for (const Annet& a : andre) {
        for (int i = 0; i < n; ++i) {
            // From the first byte to the end, the last moment near the end.
            const int ms = static_cast<int>(varighet * i / std::max(1, n - 1) * 0.95);
            const std::string hvor = std::string(GetParam().navn) + ", " + a.navn + " " + std::to_string(ms) +
                                     " ms after the first byte of " + std::to_string(static_cast<int>(varighet));
            ++runder;
            const int kode = kjor(tekst, m, &a, ms);
            std::vector<std::string> galt;
            if (kode != 0 && kode != 10)
                galt.push_back("the writer ended with " + std::to_string(kode));
            if (kode == 10) {
                ++stoppet;
                if (logg.find("1092") == std::string::npos)
                    galt.push_back("refused without 1092");
            } else if (logg.find("1092") != std::string::npos) {
                galt.push_back("1092 told, but the writer said its write went well");
            }
            if (std::string g = othertest::textWrong(fil, annen, skrevet, a.fjerner, a.overStarten); !g.empty())
                galt.push_back(g);
            if (fs::exists(fs::path(fs + ".journal")))
                galt.push_back("a journal left");
            // Read from the index left behind as from the text.
            if (!a.fjerner && galt.empty() && iBasen(fil, LC_IDX_GJENBRUK) != iBasen(fil, LC_IDX_BYGG))
                galt.push_back("the index left does not describe the text");
            if (othertest::lost(hvor, galt, logg))
                ++tap;
        }
    }
    std::printf("%s: moments with a loss: %d of %d (writes stopped with 1092: %d)\n", GetParam().navn, tap, runder,
                stoppet);
    EXPECT_EQ(tap, 0);
}

INSTANTIATE_TEST_SUITE_P(Skrivemaater, AnnetProgram,
                         ::testing::Values(Modusinfo{Modus::Grow, "grow"}, Modusinfo{Modus::Vent, "vent"},
                                           Modusinfo{Modus::RbGrow, "rbgrow"}, Modusinfo{Modus::Head, "head"}),
                         [](const ::testing::TestParamInfo<Modusinfo>& i) { return std::string(i.param.navn); });

} // namespace
