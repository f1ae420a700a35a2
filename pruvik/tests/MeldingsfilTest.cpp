// The message file at every ending of a run: complete, stopped, failed, or
// not to be made; and register writes that fail.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Folders.h"
#include "PV_Kjoring.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

// Groups that no selection picks: each gives 2038 under 5.1.
std::string uklassifiserte(int antall) {
    std::string g = pvgen::hode();
    for (int i = 1; i <= antall; ++i)
        g += pvgen::gruppe(".PUNKT", i, {"..OBJTYPE Ingen"}, {{6600000.0 + i, 500000.0}});
    return g + ".SLUTT\n";
}

int linjer(const std::string& t, const std::string& bit) {
    int n = 0;
    for (size_t p = 0; (p = t.find(bit, p)) != std::string::npos; p += bit.size())
        ++n;
    return n;
}

class PruvikMeldingsfil : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvkov");
        fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        std::ofstream(mappe_ / "u.sos", std::ios::binary) << pvgen::latin1(uklassifiserte(1500));
    }
    void TearDown() override { fs::remove_all(mappe_); }
    std::u16string sti(const std::string& navn) { return plat::fromUtf8((mappe_ / navn).string()); }
    fs::path mappe_;
};

TEST_F(PruvikMeldingsfil, CompleteRunHasNoFatalLine) {
    DQC_setKontrollbyKode(22);
    ASSERT_EQ(DQC_Kontroll(sti("u.sos").c_str()), 0);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "u.kov");
    EXPECT_EQ(linjer(kov, "Ikke tilslag på objekttype"), 1500);
    EXPECT_EQ(kov.find("(-1) : Fatal:"), std::string::npos);
}

TEST_F(PruvikMeldingsfil, StopKeepsWhatWasRegisteredAndSaysSo) {
    DQC_setKontrollbyKode(22);
    // Progress comes at every thousandth group: stop there.
    DQC_setFremdrift([](void*, const char16_t* t, int type, double) {
        if (type == 2 && std::u16string_view(t).find(u"Gruppe:   1000") != std::u16string_view::npos)
            DQC_Stopp();
    }, this);
    EXPECT_EQ(DQC_Kontroll(sti("u.sos").c_str()), -1);
    DQC_setFremdrift(nullptr, nullptr);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "u.kov");
    const int n = linjer(kov, "Ikke tilslag på objekttype");
    EXPECT_GE(n, 999);
    EXPECT_LT(n, 1500);
    const std::string slutt = " \"" + (mappe_ / "u.sos").string() +
                              "\"(-1) : Fatal: Kontrollen ble stoppet før den var ferdig. Listen er ufullstendig. \n";
    ASSERT_GE(kov.size(), slutt.size());
    EXPECT_EQ(kov.substr(kov.size() - slutt.size()), slutt);
    // The file was closed: the next run makes it anew.
    ASSERT_EQ(DQC_Kontroll(sti("u.sos").c_str()), 0);
    EXPECT_EQ(pvtest::lesUtenCr(mappe_ / "u.kov").find("(-1) : Fatal:"), std::string::npos);
}

// Groups in descending serial numbers, each rejected by the object check
// and every third also outside the area.
void skrivLang(const fs::path& fil, int antall) {
    std::string g = pvgen::hode();
    for (int i = antall; i >= 1; --i)
        g += pvgen::gruppe(".PUNKT", i, {"..OBJTYPE Ingen"},
                           {{i % 3 == 0 ? 9000000.0 : 6600000.0 + i, 500000.0}});
    std::ofstream(fil, std::ios::binary) << pvgen::latin1(g + ".SLUTT\n");
}

// A long list, given in the order of the stages and of descending serial
// numbers, is written in the file's order, by serial number and then check,
// and the file's lines say what the host is told line for line.
TEST_F(PruvikMeldingsfil, LongListInTheFileOrderAsTheHostIsTold) {
    constexpr int ANTALL = 2600;
    skrivLang(mappe_ / "lang.sos", ANTALL);
    std::vector<std::string> oversikt;
    DQC_resetOpsjon(7);   // messages on
    DQC_setFremdrift([](void* d, const char16_t* t, int type, double) {
        if (type == 9 && std::u16string_view(t).starts_with(u"\""))
            static_cast<std::vector<std::string>*>(d)->push_back(plat::toUtf8(t));
    }, &oversikt);
    DQC_setKontrollbyKode(8);
    DQC_setKontrollbyKode(22);
    const int16_t r = DQC_Kontroll(sti("lang.sos").c_str());
    DQC_setFremdrift(nullptr, nullptr);
    ASSERT_EQ(r, 0);
    std::vector<std::string> fil;
    std::istringstream kov(pvtest::lesUtenCr(mappe_ / "lang.kov"));
    for (std::string l; std::getline(kov, l);)
        fil.push_back(l);
    ASSERT_EQ(fil.size(), static_cast<size_t>(ANTALL + ANTALL / 3));
    ASSERT_EQ(oversikt.size(), fil.size());
    const std::string sti = " \"" + (mappe_ / "lang.sos").string() + "\"(";
    size_t nr = 0;
    for (int s = 1; s <= ANTALL; ++s) {
        std::vector<std::string> tekster;
        if (s % 3 == 0)
            tekster.push_back("Koordinater utenfor området definert i .HODE");
        tekster.push_back("Ikke tilslag på objekttype");
        for (const auto& tekst : tekster) {
            const std::string& l = fil[nr];
            const std::string foran = sti + std::to_string(s) + ") : Feil: ";
            ASSERT_EQ(l.substr(0, foran.size()), foran) << nr;
            EXPECT_NE(l.find(tekst), std::string::npos) << l;
            // The host's line: the file's name without folder or extension.
            EXPECT_EQ(oversikt[nr], "\"lang\"(" + std::to_string(s) + "): " + l.substr(foran.size(), l.size() - foran.size() - 1))
                << nr;
            ++nr;
        }
    }
}

// The lines are made while the run goes on when the stages walk together,
// and all at the end when they are walked one by one: the same file, for a
// list of two files with findings of the content, object and node checks.
TEST_F(PruvikMeldingsfil, LinesMadeAheadAsThoseMadeAtTheEnd) {
    struct EnAvGangen : pruvik::Trinn {};
    skrivLang(mappe_ / "a.sos", 2600);
    skrivLang(mappe_ / "b.sos", 2600);
    std::ofstream(mappe_ / "liste.txt") << "a.sos\nb.sos\n";
    auto kov = [&](bool enAvGangen) {
        DQC_resetKontroll(0);
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        for (int k : {8, 14, 22})
            DQC_setKontrollbyKode(k);
        if (enAvGangen)
            pruvik::settTrinn(std::make_unique<EnAvGangen>());
        const int16_t r = DQC_Kontroll(plat::fromUtf8("@" + (mappe_ / "liste.txt").string()).c_str());
        pruvik::settTrinn(nullptr);
        EXPECT_EQ(r, 0);
        return pvtest::lesAlt(mappe_ / "liste.kov");
    };
    const std::string sammen = kov(false);
    EXPECT_EQ(linjer(sammen, "Ikke tilslag på objekttype"), 5200);
    EXPECT_EQ(sammen, kov(true));
}

TEST_F(PruvikMeldingsfil, FailedLastFileOfAListIsMarked) {
    std::ofstream(mappe_ / "liste.txt") << "u.sos\nmangler.sos\n";
    DQC_setKontrollbyKode(22);
    EXPECT_EQ(DQC_Kontroll(plat::fromUtf8("@" + (mappe_ / "liste.txt").string()).c_str()), -1);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "liste.kov");
    EXPECT_EQ(linjer(kov, "Ikke tilslag på objekttype"), 1500) << kov.substr(0, 300);
    EXPECT_NE(kov.find("mangler.sos\"(-1) : Fatal: Kontrollen feilet. Listen er ufullstendig. \n"),
              std::string::npos)
        << kov.substr(kov.size() > 300 ? kov.size() - 300 : 0);
}

// A run that fails before it reaches a file names its own message file, not
// the last file of an earlier run.
TEST_F(PruvikMeldingsfil, FailedListNamesNoFileOfAnEarlierRun) {
    DQC_setKontrollbyKode(22);
    ASSERT_EQ(DQC_Kontroll(sti("u.sos").c_str()), 0);
    EXPECT_EQ(DQC_Kontroll(plat::fromUtf8("@" + (mappe_ / "finnes_ikke.txt").string()).c_str()), -1);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "finnes_ikke.kov");
    EXPECT_EQ(kov.find("u.sos"), std::string::npos) << kov;
    EXPECT_NE(kov.find("finnes_ikke.kov\"(-1) : Fatal: Kontrollen feilet. Listen er ufullstendig. \n"),
              std::string::npos)
        << kov;
}

TEST_F(PruvikMeldingsfil, MessageFileThatCannotBeMadeFailsTheRun) {
    fs::create_directory(mappe_ / "u.kov");
    std::string info;
    DQC_resetOpsjon(7);   // messages on
    DQC_setFremdrift([](void* d, const char16_t* t, int type, double) {
        if (type == 4)
            *static_cast<std::string*>(d) += plat::toUtf8(t) + "\n";
    }, &info);
    DQC_setKontrollbyKode(22);
    EXPECT_EQ(DQC_Kontroll(sti("u.sos").c_str()), -1);
    DQC_setFremdrift(nullptr, nullptr);
    EXPECT_NE(info.find("Får ikke åpnet filen " + (mappe_ / "u.kov").string()), std::string::npos) << info;
    EXPECT_FALSE(fs::exists(mappe_ / "u.TXT"));
}

// With a file-size limit every write past it fails: the run says so with -1.
TEST_F(PruvikMeldingsfil, FailedWritesFailTheRun) {
    const std::string tmp = (mappe_ / "tmp").string();
    fs::create_directory(tmp);
    const pid_t barn = ::fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit grense{20000, 20000};
        ::setrlimit(RLIMIT_FSIZE, &grense);
        DQC_setKontrollbyKode(22);
        const int16_t r = DQC_Kontroll(sti("u.sos").c_str());
        ::_exit(r == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(barn, &status, 0), barn);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
