// Short web fetches against a loopback server that the test starts: answers
// as text, the user agent and authentication sent, service exception
// reports, HTTP errors and their messages, and the update address.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "HL_Logg.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "MakroTilstand.h"
#include "RegStore.h"
#include "UT_Tegnsett.h"
#include "WebTekst.h"

extern char** environ;

namespace {

// The server of webtjener.py, from start to the end of the test.
class Tjener {
public:
    Tjener()
    {
        int inn[2], ut[2];
        if (::pipe(inn) != 0 || ::pipe(ut) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, inn[0], 0);
        posix_spawn_file_actions_adddup2(&fa, ut[1], 1);
        posix_spawn_file_actions_addclose(&fa, inn[1]);
        posix_spawn_file_actions_addclose(&fa, ut[0]);
        char* argv[] = {const_cast<char*>(ZS_PYTHON3), const_cast<char*>(WEBTJENER), nullptr};
        if (posix_spawn(&pid_, ZS_PYTHON3, &fa, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(inn[0]);
        ::close(ut[1]);
        stdin_ = inn[1];
        std::FILE* f = ::fdopen(ut[0], "r");
        char linje[64] = {};
        if (f && std::fgets(linje, sizeof linje, f))
            std::sscanf(linje, "PORT %d", &port_);
        if (f)
            std::fclose(f);
    }
    ~Tjener()
    {
        if (stdin_ >= 0)
            ::close(stdin_);
        if (pid_ > 0) {
            int status;
            ::waitpid(pid_, &status, 0);
        }
    }
    int port() const { return port_; }
    std::u16string url(const std::string& sti) const
    {
        return UT_DekodLinje("http://127.0.0.1:" + std::to_string(port_) + sti);
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

class WebTekstTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tjener = new Tjener(); }
    static void TearDownTestSuite()
    {
        delete tjener;
        tjener = nullptr;
    }
    void SetUp() override
    {
        if (tjener->port() == 0)
            GTEST_SKIP() << "python3 could not start the test server";
        TestMappe();
        InstallerKovlaTjenester();
        logg = TestMappe() / "web.log";
        ASSERT_EQ(HL_Init(kIngenVindu, logg.u16string(), u"w", u"P", u"V"), 1);
        SettMakroKjorer(false);
    }
    void TearDown() override
    {
        HL_LukkLogg();
        SettMakroKjorer(false);
    }
    std::string hent(const std::string& sti, const char16_t* agent, const char16_t* bruker, const char16_t* passord)
    {
        std::unique_ptr<WebResultat> r;
        EXPECT_TRUE(HentFraWebTjeneste(u"Test", u"hode", tjener->url(sti), agent, bruker, passord, r));
        return r ? r->svar : std::string();
    }

    static inline Tjener* tjener = nullptr;
    std::filesystem::path logg;
    OpptakUi ui;
    BoksOpptak bokser;
};

TEST_F(WebTekstTest, StrengFraWeb)
{
    EXPECT_EQ(HentStrengFraWeb(tjener->url("/ok")), u"hei blåbær");
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_EQ(HentStrengFraWeb(tjener->url("/mangler")), u"");
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst.rfind(u"Feil ved henting av informasjon fra: ", 0), 0u);
}

TEST_F(WebTekstTest, BrukeragentSendesNaarDenErGitt)
{
    EXPECT_EQ(hent("/hode?navn=User-Agent", u"Kovla/L1.00 (test)", nullptr, nullptr), "Kovla/L1.00 (test)");
    EXPECT_EQ(hent("/hode?navn=User-Agent", nullptr, nullptr, nullptr), "ingen");
}

TEST_F(WebTekstTest, InnloggingBareMedBrukerOgPassord)
{
    const std::string sti = "/hode?navn=Authorization";
    EXPECT_EQ(hent(sti, nullptr, u"ola", u"p\u00e6ss"), "Basic b2xhOnDmc3M="); // "ola:p\xe6ss", 8-bit
    EXPECT_EQ(hent(sti, nullptr, u"ola", nullptr), "ingen");
    EXPECT_EQ(hent(sti, nullptr, u"", u"pass"), "ingen");
}

TEST_F(WebTekstTest, AdressenKodes)
{
    EXPECT_EQ(hent("/ekko?sok=Bø i Telemark", nullptr, nullptr, nullptr), "/ekko?sok=B%C3%B8%20i%20Telemark");
}

TEST_F(WebTekstTest, TomtSvarGisTilKalleren)
{
    std::unique_ptr<WebResultat> r;
    EXPECT_TRUE(HentFraWebTjeneste(u"Test", u"tomt", tjener->url("/tom"), nullptr, nullptr, nullptr, r));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->svar.empty());
    EXPECT_TRUE(bokser.Bokser().empty());
}

TEST_F(WebTekstTest, TjenesteunntakVisesIBoks)
{
    for (const int n : {300, 3000}) {
        std::unique_ptr<WebResultat> r;
        EXPECT_FALSE(HentFraWebTjeneste(u"Stedsnavn", u"søk", tjener->url("/unntak?n=" + std::to_string(n)), nullptr,
                                        nullptr, nullptr, r))
            << n;
    }
    const auto b = bokser.Bokser();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].type, plat::NotifyKind::Error);
    EXPECT_EQ(b[0].tittel, u"Feil ved henting av \"søk\" fra \"Stedsnavn\"");
    EXPECT_EQ(b[0].tekst, u"Tjeneste: Stedsnavn\r\nInvalidFormat - Ukjent format: image/xyz");
}

TEST_F(WebTekstTest, TjenesteunntakIMakroLogges)
{
    SettMakroKjorer(true);
    std::unique_ptr<WebResultat> r;
    EXPECT_FALSE(HentFraWebTjeneste(u"Stedsnavn", u"søk", tjener->url("/unntak?n=300"), nullptr, nullptr, nullptr, r));
    EXPECT_TRUE(bokser.Bokser().empty());
    HL_LukkLogg();
    EXPECT_NE(LesFil(logg).find("Feil ved henting av \"søk\" fra \"Stedsnavn\": Tjeneste: Stedsnavn\r\nInvalidFormat "
                                "- Ukjent format: image/xyz\r\n"),
              std::string::npos)
        << LesFil(logg);
}

TEST_F(WebTekstTest, HttpFeilGirMelding44)
{
    std::unique_ptr<WebResultat> r;
    EXPECT_FALSE(HentFraWebTjeneste(u"Adresse", u"oppslag", tjener->url("/mangler"), nullptr, nullptr, nullptr, r));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->httpStatus, 404);
    const auto b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tekst.rfind(u"Feil ved henting av informasjon fra: Adresse\n", 0), 0u);
    HL_LukkLogg();
    EXPECT_NE(LesFil(logg).find("(VisHTTPFetchFeilmelding) Feil ved henting av informasjon fra: Adresse\n"),
              std::string::npos);

    // Nobody listens: the transfer fails.
    std::unique_ptr<WebResultat> r2;
    EXPECT_FALSE(HentFraWebTjeneste(u"Borte", u"x", u"http://127.0.0.1:1/", nullptr, nullptr, nullptr, r2));
    ASSERT_EQ(bokser.Bokser().size(), 2u);
    EXPECT_EQ(bokser.Bokser()[1].tekst.rfind(u"Feil ved henting av informasjon fra: Borte\n", 0), 0u);
}

TEST_F(WebTekstTest, OppdateringsadressenErEnInnstilling)
{
    auto& reg = plat::RegStore::instance();
    const std::u16string nokkel = u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Oppdatering";
    reg.deleteKey(plat::RegRoot::CurrentUser, nokkel);
    EXPECT_EQ(HentOppdateringsUrl(), u"");
    reg.setValue(plat::RegRoot::CurrentUser, nokkel, u"Tjener", plat::RegValue::string(u"https://tjener.test"));
    EXPECT_EQ(HentOppdateringsUrl(), u"https://tjener.test/ProgramOppdatering/ZOZO-Skimra_L");
}

} // namespace
