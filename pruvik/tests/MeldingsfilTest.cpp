// The message file at every ending of a run: complete, stopped, failed, or
// not to be made; and register writes that fail.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Folders.h"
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
