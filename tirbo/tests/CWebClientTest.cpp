// The web client against a loopback server that the test starts: answers,
// HTTP errors, redirects, time limits, service exception reports, large
// bodies and files. No test reaches any other address.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CTirboTjenesterOpptak.h"
#include "CWebClient.h"
#include "HttpStatusTekst.h"
#include "UT_Tegnsett.h"

// Fetches go from a client to a server process that the fixture starts anew for each of its tests,
// and the port comes back through a pipe. A test asks for a path that makes the server answer in a
// certain way, then checks four things: the returned bool, the result record, the messages
// gathered by the client's callback, and the log text caught by the recording services. The
// remaining tests need no server; they check the helpers for error text, URL encoding, status text
// and exception reports directly.
extern char** environ;

namespace {

// Expected values of overforingsResultat, which is 0 when the transfer itself succeeded.
constexpr int kTooManyRedirects = 47;
constexpr int kUnsupportedProtocol = 1;
constexpr int kAbortedByCallback = 42;

// The Python server of webtjener.py, from start to the end of the test.
class Tjener {
public:
    // One pipe feeds the server's standard input, the other brings back its standard output. If
    // any step fails, port_ stays 0, and the fixture then skips its tests.
    Tjener()
    {
        int inn[2], ut[2];
        if (::pipe(inn) != 0 || ::pipe(ut) != 0)
            return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, inn[0], 0);
        posix_spawn_file_actions_adddup2(&fa, ut[1], 1);
        // The child must not keep its own copy of the write end: its input would then never reach
        // end of file when the destructor closes stdin_, and waitpid would hang.
        posix_spawn_file_actions_addclose(&fa, inn[1]);
        posix_spawn_file_actions_addclose(&fa, ut[0]);
        char* argv[] = {const_cast<char*>(ZS_PYTHON3), const_cast<char*>(WEBTJENER), nullptr};
        // posix_spawn returns an error number on failure; pid_ is set back to -1 so that the
        // destructor does not wait for a process that never started.
        if (posix_spawn(&pid_, ZS_PYTHON3, &fa, nullptr, argv, environ) != 0)
            pid_ = -1;
        // The parent then drops the child's ends too. With ut[1] still open here, the read below
        // would wait for ever if the server died without printing.
        posix_spawn_file_actions_destroy(&fa);
        ::close(inn[0]);
        ::close(ut[1]);
        stdin_ = inn[1];
        std::FILE* f = ::fdopen(ut[0], "r");
        char linje[64] = {};
        // Blocks until the server has written its port, so no test can send a request before the
        // port is known.
        if (f && std::fgets(linje, sizeof linje, f))
            std::sscanf(linje, "PORT %d", &port_);
        if (f)
            std::fclose(f);
    }
    // Closing comes before waiting: the server runs until its input ends, so the opposite order
    // would never return.
    ~Tjener()
    {
        if (stdin_ >= 0)
            ::close(stdin_); // the server ends when its input closes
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

struct Melding {
    int32_t nr;
    std::u16string etikett;
    std::u16string tekst;
};

// Member order carries meaning. tjener comes first and is destroyed last, after the client has
// gone, and inst follows opptak so that the recording services are uninstalled while they still
// exist.
class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (tjener.port() == 0)
            GTEST_SKIP() << "python3 could not start the test server";
        klient.SettMeldingsfunk([this](int32_t nr, std::u16string_view e, std::u16string_view t) {
            meldinger.push_back({nr, std::u16string(e), std::u16string(t)});
        });
    }

    Tjener tjener;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    CWebClient klient;
    std::vector<Melding> meldinger;
    std::unique_ptr<WebResultat> r;
};

TEST_F(WebClientTest, Svar200)
{
    EXPECT_TRUE(klient.HentDataTilMinne(u"Test", u"hilsen", tjener.url("/ok"), r, false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->svar, "hei verden");
    EXPECT_EQ(r->httpStatus, 200);
    EXPECT_EQ(r->mottatt, 10);
    EXPECT_EQ(r->overforingsResultat, 0);
    EXPECT_TRUE(meldinger.empty());
    EXPECT_TRUE(opptak.LoggTekst().empty());
    // The same client again: a fresh record each time.
    EXPECT_TRUE(klient.HentDataTilMinne(u"Test", u"hilsen", tjener.url("/omdiriger"), r, false));
    EXPECT_EQ(r->svar, "hei verden");
}

TEST_F(WebClientTest, Feil404RapporteresEnGangPerFlagg)
{
    uint8_t rapportert = 0;
    klient.SettRapportert(&rapportert);
    // The caller's flag is set to 1 by the first report and keeps the second failure from giving a
    // message, though the fetch still returns false. The message has the status text; the body of
    // the answer goes to the log.
    EXPECT_FALSE(klient.HentDataTilMinne(u"Karttjenesten", u"kart", tjener.url("/mangler"), r, false));
    EXPECT_EQ(r->httpStatus, 404);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0].nr, 3644);
    EXPECT_EQ(meldinger[0].etikett, u"(CWebClient::HentDataTilMinne)");
    EXPECT_EQ(meldinger[0].tekst,
              u" \"Karttjenesten\": \nResponskode: 404: Not Found\nSe loggfil for mer informasjon.");
    EXPECT_EQ(opptak.LoggTekst(), "<html>finnes ikke</html>\r\n");
    EXPECT_EQ(rapportert, 1);

    EXPECT_FALSE(klient.HentDataTilMinne(u"Karttjenesten", u"kart", tjener.url("/mangler"), r, false));
    EXPECT_EQ(meldinger.size(), 1u);
}

TEST_F(WebClientTest, RapporteringAv)
{
    klient.SettRapporter(false);
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/mangler"), r, false));
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/sloyfe"), r, false));
    EXPECT_TRUE(meldinger.empty());
    EXPECT_TRUE(opptak.LoggTekst().empty());
}

TEST_F(WebClientTest, OmdirigeringerHarTak)
{
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/sloyfe"), r, false));
    EXPECT_EQ(r->overforingsResultat, kTooManyRedirects);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0].nr, 3632);
    EXPECT_EQ(meldinger[0].tekst, r->systemmelding);
    EXPECT_NE(r->systemmelding.find(u"20"), std::u16string::npos);
    EXPECT_EQ(opptak.LoggTekst(), UT_TilUtf8(r->systemmelding) + "\r\n");
}

TEST_F(WebClientTest, BareHttpOgHttps)
{
    // An http address that ends in an unsupported protocol shows that the limit to http and https
    // holds after a redirect as well as for the address given directly below.
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/tilfil"), r, false));
    EXPECT_EQ(r->overforingsResultat, kUnsupportedProtocol);
    EXPECT_TRUE(r->svar.empty());
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", u"file:///etc/hostname", r, false));
    EXPECT_EQ(r->overforingsResultat, kUnsupportedProtocol);
    EXPECT_TRUE(r->svar.empty());
}

TEST_F(WebClientTest, TidsgrenseErStille)
{
    klient.SettTidsgrense(0.3);
    // The server would take 5 seconds against a limit of 0.3. The client breaks off from its own
    // callback, so the result is the abort code, and by default nothing is reported.
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/treg?s=5"), r, false));
    EXPECT_EQ(r->overforingsResultat, kAbortedByCallback);
    EXPECT_TRUE(meldinger.empty());
    EXPECT_TRUE(opptak.LoggTekst().empty());
}

// A caller that asks for it hears of the time-out, with what was fetched
// from which service.
TEST_F(WebClientTest, TidsgrenseMeldesNaarBedt)
{
    klient.SettTidsgrense(0.3);
    klient.SettMeldTidsavbrudd(true);
    EXPECT_FALSE(klient.HentDataTilMinne(u"Tjenesten", u"Kartbilde", tjener.url("/treg?s=5"), r, false));
    // A caller's abort gives the same transfer result as the time limit, so tidsavbrudd is what
    // identifies the limit.
    EXPECT_TRUE(r->tidsavbrudd);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0].nr, 3632);
    EXPECT_EQ(meldinger[0].tekst,
              u"\"Kartbilde\" fra \"Tjenesten\": tjenesten svarte ikke innen tidsgrensen (0.3 s).");
    EXPECT_EQ(opptak.LoggTekst(), UT_TilUtf8(meldinger[0].tekst) + "\r\n");
}

TEST_F(WebClientTest, AvbruddsflaggErStille)
{
    std::atomic<uint8_t> avbrudd{1};
    klient.SettAvbrudd(&avbrudd);
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/stor?n=1000000"), r, false));
    EXPECT_EQ(r->overforingsResultat, kAbortedByCallback);
    EXPECT_TRUE(meldinger.empty());
}

TEST_F(WebClientTest, TomtSvar)
{
    uint8_t rapportert = 0;
    klient.SettRapportert(&rapportert);
    // An empty body is a failure even without an HTTP error. It goes to the log alone, yet still
    // sets the caller's flag.
    EXPECT_FALSE(klient.HentDataTilMinne(u"Tjenesten", u"lista", tjener.url("/tom"), r, false));
    EXPECT_EQ(opptak.LoggTekst(), "Feil ved henting av \"lista\" fra \"Tjenesten\": Mottatt datamengde 0.\r\n");
    EXPECT_TRUE(meldinger.empty());
    EXPECT_EQ(rapportert, 1);
}

TEST_F(WebClientTest, UnntaksrapportUansettStorrelse)
{
    // The server pads the report to exactly n bytes, and both sizes must be recognised by content.
    // The body stays in svar although the fetch returns false. No report flag is set, so each
    // round gives its own message.
    for (int n : {300, 3000}) {
        meldinger.clear();
        EXPECT_FALSE(klient.HentDataTilMinne(u"WMS", u"kart", tjener.url("/unntak?n=" + std::to_string(n)), r, false));
        EXPECT_EQ(r->svar.size(), static_cast<size_t>(n));
        ASSERT_EQ(meldinger.size(), 1u) << n;
        EXPECT_EQ(meldinger[0].nr, 3644);
        EXPECT_EQ(meldinger[0].tekst, u"Tjeneste: WMS\r\nInvalidFormat - Ukjent format: image/xyz");
    }
    meldinger.clear();
    EXPECT_FALSE(klient.HentDataTilMinne(u"WFS", u"objekter", tjener.url("/owsunntak"), r, false));
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0].tekst, u"Tjeneste: WFS\r\nMissingParameterValue - Parameteren typeNames mangler");
    // Other XML is data.
    EXPECT_TRUE(klient.HentDataTilMinne(u"WMS", u"evner", tjener.url("/xml"), r, false));
}

TEST_F(WebClientTest, UnntaksrapportUnderMakroGaarTilLoggen)
{
    opptak.SettMakroKjorer(true);
    EXPECT_FALSE(klient.HentDataTilMinne(u"WMS", u"kart", tjener.url("/unntak?n=300"), r, false));
    EXPECT_TRUE(meldinger.empty());
    EXPECT_EQ(opptak.LoggTekst(), "Feil ved henting av \"kart\" fra \"WMS\": Tjeneste: WMS\r\n"
                                  "InvalidFormat - Ukjent format: image/xyz\r\n");
}

TEST_F(WebClientTest, StortSvarOgFremdrift)
{
    std::vector<double> fremdrift;
    klient.SettFremdriftsfunk([&](double p) { fremdrift.push_back(p); });
    EXPECT_TRUE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/stor?n=4000000"), r, false));
    ASSERT_EQ(r->svar.size(), 4000000u);
    bool riktig = true;
    // Byte i is i * 7 % 251, so index 35 holds 245 and index 36 holds 1. The pattern repeats every
    // 251 bytes, which no power-of-two block size matches, so a lost or repeated block shows. One
    // bool stands for four million separate checks.
    for (size_t i = 0; i < r->svar.size(); ++i)
        riktig = riktig && static_cast<unsigned char>(r->svar[i]) == i * 7 % 251;
    EXPECT_TRUE(riktig);
    ASSERT_FALSE(fremdrift.empty());
    double forrige = 0.0;
    for (double p : fremdrift) {
        // Progress is passed on when it has moved more than 2 points since the last call, starting
        // from 0. With 100 as the ceiling that gives at most 49 calls.
        EXPECT_GT(p - forrige, 2.0);
        forrige = p;
    }
    EXPECT_LE(fremdrift.back(), 100.0);
}

TEST_F(WebClientTest, TilFil)
{
    const auto mappe = std::filesystem::temp_directory_path() / ("webtest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(mappe);
    const auto fil = mappe / "data.bin";
    // The bytes go to the file and svar stays empty, so mottatt is what tells the size. The last
    // byte is 99999 * 7 % 251 = 205.
    EXPECT_TRUE(klient.HentDataTilFil(u"T", u"b", tjener.url("/stor?n=100000"), fil, r, false));
    EXPECT_TRUE(r->svar.empty());
    EXPECT_EQ(r->mottatt, 100000);
    std::ifstream inn(fil, std::ios::binary);
    std::stringstream ss;
    ss << inn.rdbuf();
    const std::string innhold = ss.str();
    ASSERT_EQ(innhold.size(), 100000u);
    EXPECT_EQ(static_cast<unsigned char>(innhold[99999]), 99999 * 7 % 251);
    // A folder that does not exist: the fetch works, the file does not.
    EXPECT_FALSE(klient.HentDataTilFil(u"T", u"b", tjener.url("/ok"), mappe / "finnes-ikke" / "x", r, false));
    EXPECT_TRUE(r->svar.empty());
    std::filesystem::remove_all(mappe);
}

TEST_F(WebClientTest, UrlKoding)
{
    // With the last argument true, the blank, plus, angle brackets and Norwegian and Sami letters
    // are percent-encoded as UTF-8, while the slash, question mark and equals sign keep their role
    // in the address.
    EXPECT_TRUE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/ekko?q=a b+æ<Š>"), r, true));
    EXPECT_EQ(r->svar, "/ekko?q=a%20b%2B%C3%A6%3C%C5%A0%3E");
    // Without encoding the letter goes in the 8-bit set.
    EXPECT_TRUE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/ekko?q=æ"), r, false));
    EXPECT_TRUE(r->svar == "/ekko?q=\xE6" || r->svar == "/ekko?q=%E6") << r->svar;
}

TEST_F(WebClientTest, BrukerOgPassord)
{
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/auth"), r, false));
    EXPECT_EQ(r->httpStatus, 401);
    klient.SetBrukerPassord(u"bruker", u"pæss");
    EXPECT_TRUE(klient.HentDataTilMinne(u"T", u"b", tjener.url("/auth"), r, false));
    EXPECT_EQ(r->svar, "velkommen");
}

TEST_F(WebClientTest, IngenTjenerPaaPorten)
{
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        // The destructor waits for the server process to end, so its listener is gone before the
        // fetch below uses the port.
        Tjener midlertidig;
        port = midlertidig.port();
    }
    EXPECT_FALSE(klient.HentDataTilMinne(u"T", u"b", UT_DekodLinje("http://127.0.0.1:" + std::to_string(port) + "/"), r, false));
    EXPECT_NE(r->overforingsResultat, 0);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0].nr, 3632);
    // In Norwegian first, naming what failed; the library's text after it.
    EXPECT_EQ(meldinger[0].tekst.rfind(u"\"b\" fra \"T\": fikk ikke kontakt med tjeneren", 0), 0u)
        << UT_TilUtf8(meldinger[0].tekst);
    EXPECT_NE(meldinger[0].tekst.find(u"\nTeknisk melding: "), std::u16string::npos);
    // The library's general text once, though its detail line ends in it.
    const std::u16string& t = meldinger[0].tekst;
    const size_t forste = t.find(u"Couldn't connect to server");
    ASSERT_NE(forste, std::u16string::npos) << UT_TilUtf8(t);
    EXPECT_EQ(t.find(u"Couldn't connect to server", forste + 1), std::u16string::npos) << UT_TilUtf8(t);
}

TEST(WebTekniskMelding, BibliotekstekstenEnGang)
{
    // The detail comes first and the general text follows on a new line, unless the detail already
    // ends in it. A newline at the end of the detail is removed, and an empty part leaves no blank
    // line.
    struct Tilfelle {
        const char* detalj;
        const char* generell;
        const char* ut;
    } tabell[] = {
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server", "Couldn't connect to server",
         "Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server"},
        {"Could not resolve host: x.invalid", "Couldn't resolve host name",
         "Could not resolve host: x.invalid\nCouldn't resolve host name"},
        {"", "Timeout was reached", "Timeout was reached"},
        {"Operation timed out after 180001 milliseconds\n", "Timeout was reached",
         "Operation timed out after 180001 milliseconds\nTimeout was reached"},
        {"SSL certificate problem\n", "", "SSL certificate problem"},
    };
    for (const Tilfelle& c : tabell)
        EXPECT_EQ(WebTekniskMelding(c.detalj, c.generell), c.ut) << c.detalj;
}

TEST(UT_KodUrl, Tabell)
{
    EXPECT_EQ(UT_KodUrl(u"a b+c<d>\"e"), "a%20b%2Bc%3Cd%3E%22e");
    EXPECT_EQ(UT_KodUrl(u"æøåÆØÅÁáČčĐđŊŋŠšŦŧŽž"),
              "%C3%A6%C3%B8%C3%A5%C3%86%C3%98%C3%85%C3%81%C3%A1%C4%8C%C4%8D%C4%90%C4%91%C5%8A%C5%8B"
              "%C5%A0%C5%A1%C5%A6%C5%A7%C5%BD%C5%BE");
    // The percent sign passes through, so text that is already encoded is not encoded twice. A
    // letter outside the set above, such as é, becomes its single 8-bit byte, here E9, without
    // percent encoding.
    EXPECT_EQ(UT_KodUrl(u"%20é"), "%20\xE9");
}

TEST(HttpStatusTekst, Koder)
{
    EXPECT_EQ(HttpStatusTekst(404), u"404: Not Found");
    EXPECT_EQ(HttpStatusTekst(200), u"200: OK");
    EXPECT_EQ(HttpStatusTekst(306), u"Ukjent HTTP-status: 306");
    EXPECT_EQ(HttpStatusTekst(509), u"Ukjent HTTP-status: 509");
    EXPECT_EQ(HttpStatusTekst(0), u"Ukjent HTTP-status: 0");
    EXPECT_EQ(HttpStatusTekst(413), u"413: Payload Too Large");
    EXPECT_EQ(HttpStatusTekst(504), u"504: Gateway Time-out");
    EXPECT_EQ(HttpStatusTekst(418), u"418: I'm a teapot");
    // Counts the codes below 1000 whose text does not begin with "Ukjent". The total catches a
    // code added or lost anywhere in the table, so a deliberate change there must change 60 too.
    int kjente = 0;
    for (uint32_t k = 0; k < 1000; ++k)
        kjente += HttpStatusTekst(k).rfind(u"Ukjent", 0) != 0;
    EXPECT_EQ(kjente, 60);
}

TEST(Unntaksrapport, Rotelement)
{
    std::u16string t;
    // The search for the root element must pass a byte order mark, a blank, the declaration, a
    // comment and a document type whose inner part has its own closing bracket. With no code in
    // the report, the text before the dash is empty.
    EXPECT_TRUE(CWebClient::ErUnntaksrapport(
        "\xEF\xBB\xBF <?xml version='1.0'?><!-- x --><!DOCTYPE ServiceExceptionReport [<!ENTITY a 'b'>]>"
        "<ServiceExceptionReport><ServiceException>feil</ServiceException></ServiceExceptionReport>",
        u"S", t));
    EXPECT_EQ(t, u"Tjeneste: S\r\n - feil");
    // Namespace prefix and letter case do not matter, but the name must be that of an element: the
    // bare word is refused, and so are empty input and a declaration that never closes.
    EXPECT_TRUE(CWebClient::ErUnntaksrapport("<ogc:serviceexceptionreport/>", u"S", t));
    EXPECT_FALSE(CWebClient::ErUnntaksrapport("<Capabilities/>", u"S", t));
    EXPECT_FALSE(CWebClient::ErUnntaksrapport("ServiceExceptionReport", u"S", t));
    EXPECT_FALSE(CWebClient::ErUnntaksrapport("", u"S", t));
    EXPECT_FALSE(CWebClient::ErUnntaksrapport("<?xml version='1.0'", u"S", t));
}

} // namespace
