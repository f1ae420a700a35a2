// Schemas fetched from a loopback server that the test starts and whose
// request log shows every fetch: first reads that download and link, second
// reads without the network, relative imports and parents after a 404,
// failed downloads, DescribeFeatureType answers, grammar files, two threads
// under one lock, the cache refresh, and what documents must not make happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "CTbGmlFil.h"
#include "CTbGmlPreparseHandler.h"
#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlKontroll.h"
#include "CTbXmlKontrollHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "CTirboUnntak.h"
#include "CXEntityResolver.h"
#include "CXErrorHandler.h"
#include "CXLexicalHandler.h"
#include "GmlSkjemaValg.h"
#include "Sync.h"
#include "TbXerces.h"
#include "XmlTestHjelp.h"
#include "XmlTestSkjema.h"

using namespace xmltest;
namespace xu = xercesc;

namespace {

// Runs each test against one loopback server shared by the suite, with a new data directory, cache
// and message recorder per test. A test writes a document with Dokument, reads it through
// Kontroller (a full check) or ForLes (the pre-read that fills a grammar pool), and then compares
// the server's log, the cache files and the recorded messages with what it expects. Because the
// server outlives the tests, SetUp clears its log and points the primary schema host back at it.
// NyHandler gives another handler on the same directories, so a test can see what the files alone
// carry over.
class SkjemaHent : public ::testing::Test {
protected:
    // The server is started on a directory that is still empty, because the schemas written
    // afterwards contain its base address, and with it the port.
    static void SetUpTestSuite()
    {
        rot_ = new TempKatalog();
        tjener_ = new Tjener(rot_->sti());
        LagSkjemaer(rot_->sti(), tjener_->base());
    }
    static void TearDownTestSuite()
    {
        // The server goes before the directory it serves from.
        delete tjener_;
        delete rot_;
        tjener_ = nullptr;
        rot_ = nullptr;
    }

    SkjemaHent()
    {
        // The paths are members with initialisers, so they are already set when this body runs,
        // and NyHandler can use them.
        fs::create_directories(skjema);
        fs::create_directories(kodeliste);
        handler = NyHandler();
    }

    // A fatal assertion here keeps the test body from running, so no test goes on without Xerces
    // or with a server that got no port.
    void SetUp() override
    {
        ASSERT_TRUE(InitierXerces());
        ASSERT_GT(tjener_->port(), 0);
        // The tests compare the whole request log, so requests left from the test before would
        // make them fail.
        tjener_->Nullstill();
        // This setting is not tied to a handler, and some tests point it at another server or a
        // stopped one. Setting it here makes the tests independent of their order.
        SettPrimaerSkjemavert(u16(base() + "/ogc"));
        // The cache document installed with the program.
        skriv(skjema / "SkjemaCache.gml",
              "<?xml version=\"1.0\"?>\n<gml:FeatureCollection gml:id=\"c\""
              " xmlns:gml=\"http://www.opengis.net/gml/3.2\""
              " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xsi:schemaLocation=\"http://example.test/app " + base() + "/app/bygning.xsd\"/>\n");
    }

    // Usable only between SetUpTestSuite and TearDownTestSuite, since it goes through tjener_.
    static std::string base() { return tjener_->base(); }

    // The handler gets the directories of the running test, not new ones. Links and copies that an
    // earlier handler wrote there are what it has to work from.
    std::unique_ptr<CTbSkjemaHandler> NyHandler(CTbVindu* vindu = nullptr)
    {
        auto h = std::make_unique<CTbSkjemaHandler>(nullptr, nullptr, vindu);
        h->SetSkjemaKatalog(u16(skjema));
        h->SetKodelisteKatalog(u16(kodeliste));
        return h;
    }

    fs::path Dokument(const std::string& navn, const std::string& innhold)
    {
        skriv(data / "dok" / navn, innhold);
        return data / "dok" / navn;
    }

    // What was reported, for the failure messages.
    std::string Rapport() const
    {
        std::string r;
        for (const auto& m : tjenester.Meldinger())
            r += std::to_string(m.nr) + " " + u8(m.etikett) + " " + u8(m.tekst) + "\n";
        return r + tjenester.LoggTekst();
    }

    // The numbers come in the order of the recorded messages, so back() gives the one that closed
    // a run.
    std::vector<int32_t> nummer() const
    {
        std::vector<int32_t> n;
        for (const auto& m : tjenester.Meldinger())
            n.push_back(m.nr);
        return n;
    }

    // Validates a document as the check tools do; true when it was found
    // without errors.
    bool Kontroller(const fs::path& dokument, CTbSkjemaHandler& h)
    {
        // Clears messages from earlier runs, as the comparison below takes in the whole list.
        tjenester.Tom();
        CTbXmlKontroll(&h).Kontroller(u16(dokument), true, true, true, nullptr);
        // The list must be exactly {1175}. A run that gives one more message, or ends with 1173 as
        // the invalid document does, counts as failed.
        return nummer() == std::vector<int32_t>{1175};
    }

    // The pre-read of the GML reader under the shared lock.
    static int ForLes(const fs::path& dokument, xu::XMLGrammarPool* pool, CTbSkjemaHandler& h)
    {
        XmlLeser leser = LagXmlLeser(pool);
        // The resolver gets the document's own directory, which relative schema locations start
        // from.
        CXEntityResolver resolver(&h, CTbSkjemaHandler::HentKatalog(u16(dokument)));
        CXErrorHandler feil(5, 1, true, true, nullptr);
        CXLexicalHandler leksikalsk;
        CTbGmlPreparseHandler innhold(&h);
        resolver.Installer(*leser);
        // The reader keeps plain pointers to these handlers and does not own them, so they must
        // live until the parse is over.
        leser->setErrorHandler(&feil);
        leser->setLexicalHandler(&leksikalsk);
        leser->setContentHandler(&innhold);
        leser->setFeature(xu::XMLUni::fgXercesSchema, true);
        leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
        leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, true);
        // With dynamic validation off, the validation feature above applies even to a document
        // that names no grammar.
        leser->setFeature(xu::XMLUni::fgXercesDynamic, false);
        // Puts the grammars built during this parse into the pool, where a later reading or
        // LagreSkjemaGrammatikk can use them.
        leser->setFeature(xu::XMLUni::fgXercesCacheGrammarFromParse, true);
        leser->setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
        // The lock is held for the whole parse, downloads included, so a second thread does not
        // begin its own before the cache files are written.
        h.Laas();
        // The result is 0 when the document was read with its schemas and 1 when the reading gave
        // them up.
        const int r = h.KjorParser(u16(dokument), leser.get(), false, 0);
        h.LaasOpp();
        return r;
    }

    // A multiset ignores the order of the requests but keeps duplicates, so a schema fetched twice
    // makes a comparison fail.
    static std::multiset<std::string> Foresporsler()
    {
        const auto logg = tjener_->Logg();
        return {logg.begin(), logg.end()};
    }

    static inline TempKatalog* rot_ = nullptr;
    static inline Tjener* tjener_ = nullptr;

    // The order of these members matters: installert refers to tjenester, skjema and kodeliste are
    // built from data, and handler comes last so that it is destroyed while the recorder and the
    // directories still exist.
    CTirboTjenesterOpptak tjenester;
    CTirboTjenesterOpptak::Installert installert{tjenester};
    TempKatalog data;
    fs::path skjema = data / "Skjema";
    fs::path kodeliste = data / "Kodeliste";
    std::unique_ptr<CTbSkjemaHandler> handler;
};

// Each path stands once, so equality with the log means one fetch per schema. The plain GML
// collection further down needs only four of them, all but wfs.xsd.
const std::multiset<std::string> kAlleSkjema = {
    "/ogc/wfs/2.0/wfs.xsd", "/ogc/gml/3.2.1/gml.xsd", "/ogc/gml/3.2.1/geometri.xsd",
    "/ogc/xlink/1.0.0/xlinks.xsd", "/app/bygning.xsd"};

} // namespace

TEST_F(SkjemaHent, FoersteLesingHenterAndreTrengerIngenTjener)
{
    // A server of its own, stopped before the second reading.
    TempKatalog egenRot;
    // Stopping the shared server would break the tests that follow, so this one stops its own.
    Tjener egen(egenRot.sti());
    LagSkjemaer(egenRot.sti(), egen.base());
    SettPrimaerSkjemavert(u16(egen.base() + "/ogc"));
    // The document written by SetUp names a schema on the shared server. It is replaced by one
    // without a schemaLocation, so all requests go to the server that is stopped later.
    fs::remove(skjema / "SkjemaCache.gml");
    skriv(skjema / "SkjemaCache.gml", "<?xml version=\"1.0\"?>\n<gml:FeatureCollection gml:id=\"c\""
                                      " xmlns:gml=\"http://www.opengis.net/gml/3.2\"/>\n");
    const fs::path dok = Dokument("bygg.gml", Bygg(egen.base(), egen.base() + "/app/bygning.xsd"));

    EXPECT_TRUE(Kontroller(dok, *handler)) << Rapport();
    auto logg = egen.Logg();
    // Exactly one fetch each: 0 would mean a schema was never reached, 2 that a copy already
    // downloaded was not found again.
    for (const auto& sti : kAlleSkjema)
        EXPECT_EQ(std::count(logg.begin(), logg.end(), sti), 1) << sti;
    // The link file must name every schema, also those that the document reaches only through
    // imports, or a later reading could not find the copies.
    const std::string koblinger = les(skjema / "KoblingsFil.txt");
    for (const auto& sti : kAlleSkjema)
        EXPECT_NE(koblinger.find(sti), std::string::npos) << sti;
    EXPECT_TRUE(fs::exists(skjema / ("127.0.0.1." + std::to_string(egen.port())) /
                           "ogc/gml/3.2.1/geometri.xsd"));

    // From here on a fetch would fail, so a check that passes has used the files on disk alone.
    egen.Stopp();
    // A new handler, so that the links are read from the files and not remembered from the first
    // check.
    EXPECT_TRUE(Kontroller(dok, *NyHandler())) << Rapport();
    // Invalid content is still found against the cached schemas.
    const fs::path feil = Dokument("feil.gml", Bygg(egen.base(), egen.base() + "/app/bygning.xsd",
                                                    "<app:ukjent>1</app:ukjent>"));
    EXPECT_FALSE(Kontroller(feil, *NyHandler()));
    // The errors found come first and 1173 closes the run, where a document without errors gives a
    // lone 1175.
    EXPECT_EQ(nummer().back(), 1173);
}

TEST_F(SkjemaHent, RelativeSkjemaOgForeldreEtter404)
{
    // An empty link file: no URL has a local copy yet, so each schema has to be asked for.
    skriv(skjema / "KoblingsFil.txt", "");
    const std::string doc =
        "<?xml version=\"1.0\"?>\n<app:Hoved xmlns:app=\"http://example.test/app\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://example.test/app " + base() + "/app/hoved.xsd\">"
        "<app:verdi>x</app:verdi></app:Hoved>\n";
    const fs::path dok = Dokument("hoved.xml", doc);
    EXPECT_TRUE(Kontroller(dok, *handler)) << Rapport();
    const auto forste = Foresporsler();
    // del.xsd lies in /app/sub/ and names felles.xsd. It is first sought as /app/sub/felles.xsd,
    // which gives 404, and then one folder up as /app/felles.xsd, which exists.
    EXPECT_EQ(forste, (std::multiset<std::string>{"/app/hoved.xsd", "/app/sub/del.xsd",
                                                  "/app/sub/felles.xsd", "/app/felles.xsd"}));
    const std::string forsokt = les(skjema / "ForsoktHentet.txt");
    // The file starts with a UTF-8 byte order mark and has one URL per line, ended by CRLF. Only
    // the location that gave 404 is in it.
    EXPECT_EQ(forsokt, "\xEF\xBB\xBF" + base() + "/app/sub/felles.xsd\r\n");

    // In a new cache that knows the URL tried in vain, it is not asked for.
    TempKatalog data2;
    fs::create_directories(data2 / "Skjema");
    skriv(data2 / "Skjema/KoblingsFil.txt", "");
    // Only the list of vain attempts is carried over. The schemas must be downloaded again, which
    // lets the log show that the 404 alone is skipped.
    fs::copy_file(skjema / "ForsoktHentet.txt", data2 / "Skjema/ForsoktHentet.txt");
    CTbSkjemaHandler h2(nullptr, nullptr, nullptr);
    h2.SetSkjemaKatalog(u16(data2 / "Skjema"));
    h2.SetKodelisteKatalog(u16(data2 / "Kodeliste"));
    tjener_->Nullstill();
    EXPECT_TRUE(Kontroller(dok, h2)) << Rapport();
    // Three requests where the first cache needed four: /app/sub/felles.xsd is passed over and its
    // parent folder is tried at once.
    EXPECT_EQ(Foresporsler(), (std::multiset<std::string>{"/app/hoved.xsd", "/app/sub/del.xsd",
                                                          "/app/felles.xsd"}));
}

TEST_F(SkjemaHent, MislykketeNedlastinger)
{
    CTbSkjemaCache cache(handler.get());
    // The path to ask for, and the end of the system message it must give.
    struct Tilfelle {
        std::string sti;
        std::u16string slutt;
    };
    // A server error, a page that arrives with status 200 but is not XML, and a missing file. The
    // second shows that the status alone does not decide whether a download succeeded.
    const Tilfelle tilfeller[] = {
        {"/500/x.xsd", u"500: Internal Server Error"},
        {"/html/x.xsd", u"200: OK"},
        {"/finnes/ikke.xsd", u"404: Not Found"},
    };
    for (const auto& t : tilfeller) {
        const std::u16string url = u16(base() + t.sti);
        try {
            cache.HentSkjemafil(CTbSkjemaCache::Skjemafil, url, false);
            // Reached only when nothing was thrown. It records a failure but lets the loop go on
            // to the next case.
            ADD_FAILURE() << t.sti;
        } catch (const CTirboUnntakUtv& e) {
            const std::u16string tekst = e.HentTekst();
            EXPECT_EQ(tekst, u"Skjemafilen kunne ikke lastes ned\nSystemmelding: " + t.slutt);
            EXPECT_EQ(e.Art(), 2);
            // The exception carries the full URL, so the caller can tell which schema failed.
            EXPECT_EQ(e.Dokument(), url);
        }
    }
    // The HTML page is not kept, and nothing half-written is left.
    const fs::path vert = skjema / ("127.0.0.1." + std::to_string(tjener_->port()));
    EXPECT_FALSE(fs::exists(vert / "html/x.xsd"));
    // The folder for the download is made and stays, only without files. fs::is_empty would throw
    // if the folder did not exist.
    EXPECT_TRUE(fs::is_empty(vert / "html"));
    EXPECT_NE(tjenester.LoggTekst().find("er ikke en XML-fil og blir slettet!"), std::string::npos);
    // An absolute location that failed is not noted as tried in vain.
    EXPECT_FALSE(fs::exists(skjema / "ForsoktHentet.txt"));

    // Only http and https: other schemes are never fetched.
    for (const char16_t* url : {u"ftp://127.0.0.1/x.xsd", u"urn:x:y"}) {
        try {
            cache.HentSkjemafil(CTbSkjemaCache::Skjemafil, url, false);
            ADD_FAILURE() << u8(url);
        } catch (const CTirboUnntakUtv& e) {
            EXPECT_NE(std::u16string(e.HentTekst()).find(u"Bare http og https"), std::u16string::npos);
        }
    }
    // Three requests in all: one for each failed http location, without a second attempt, and none
    // for the ftp and urn locations.
    EXPECT_EQ(Foresporsler().size(), 3u);
}

TEST_F(SkjemaHent, TvungenNedlastingOgStiITraversering)
{
    CTbSkjemaCache cache(handler.get());
    const std::string vert = "127.0.0.1." + std::to_string(tjener_->port());
    // "../" in a location never leads out of the cache.
    const std::u16string lokal = cache.HentSkjemafil(
        CTbSkjemaCache::Skjemafil, u16(base() + "/app/../../../../../app/bygning.xsd"), false);
    // The first ".." takes away "app" and the other four have nothing left to remove, so they stop
    // at the host. What remains is app/bygning.xsd in the host's folder.
    EXPECT_EQ(lokal, u16(skjema / vert / "app/bygning.xsd"));
    EXPECT_TRUE(CTbSkjemaCache::LiggerUnder(lokal, u16(skjema)));
    // The request was cleaned of ".." in the same way, so the server sees the plain path.
    EXPECT_EQ(Foresporsler(), (std::multiset<std::string>{"/app/bygning.xsd"}));

    // A copy found is used; with force it is fetched again.
    skriv(skjema / vert / "ogc/xlink/1.0.0/xlinks.xsd", "<?xml version=\"1.0\"?><gammel/>");
    const std::u16string xlink = u16(base() + "/ogc/xlink/1.0.0/xlinks.xsd");
    // The local copy differs from what the server has, so its content tells whether it was
    // fetched. Without force it must still be the old text.
    EXPECT_EQ(cache.HentSkjemafil(CTbSkjemaCache::Skjemafil, xlink, false),
              u16(skjema / vert / "ogc/xlink/1.0.0/xlinks.xsd"));
    EXPECT_EQ(les(skjema / vert / "ogc/xlink/1.0.0/xlinks.xsd"), "<?xml version=\"1.0\"?><gammel/>");
    cache.HentSkjemafil(CTbSkjemaCache::Skjemafil, xlink, true);
    // Force replaces the old copy with the server's schema even though a file was there.
    EXPECT_EQ(les(skjema / vert / "ogc/xlink/1.0.0/xlinks.xsd"), kXlink);

    // A relative location with no schema being read comes back as it is.
    auto ny = NyHandler();
    // The new handler is not reading any schema, so there is no base to join the location to. It
    // is returned unchanged instead of raising an exception.
    EXPECT_EQ(CTbSkjemaCache(ny.get()).HentSkjemafil(CTbSkjemaCache::Skjemafil, u"x.xsd", false), u"x.xsd");
}

TEST_F(SkjemaHent, DescribeFeatureTypeHentesEnGangOgSlaasOpp)
{
    skriv(skjema / "KoblingsFil.txt", "");
    // The address is written with "&amp;" because it goes into an attribute of the document.
    const std::string dft = erstatt(kDftUrl, "{BASE}", base());
    const fs::path dok = Dokument("dft.gml", Bygg(base(), dft));
    EXPECT_TRUE(Kontroller(dok, *handler)) << Rapport();
    const std::string svar = (skjema / "example.test/app/app_Bygning.xsd").string();
    const auto koblinger = linjer(les(skjema / "DescribeFeatureTypeKobling.txt"));
    // Entries are pairs of lines, first the URL and then the local path, so one answer makes two
    // lines.
    ASSERT_EQ(koblinger.size(), 2u);
    // The parser has already turned "&amp;" into "&" when the URL is stored. A lookup must use
    // that same form to match.
    EXPECT_EQ(koblinger[0], "\xEF\xBB\xBF" + erstatt(dft, "&amp;", "&"));
    EXPECT_EQ(koblinger[1], svar);

    EXPECT_TRUE(Kontroller(dok, *NyHandler())) << Rapport();
    // The answer was fetched once, by the resolver; never by the parser.
    size_t dftForesporsler = 0;
    for (const auto& f : tjener_->Logg())
        if (f.find("DescribeFeatureType") != std::string::npos)
            ++dftForesporsler;
    // The log was not cleared between the two checks, so this is one request for both together.
    EXPECT_EQ(dftForesporsler, 1u);
}

TEST_F(SkjemaHent, GrammatikkfilUtenNett)
{
    skriv(skjema / "KoblingsFil.txt", "");
    const fs::path dok = Dokument("bygg.gml", Bygg(base(), base() + "/app/bygning.xsd"));
    {
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        // Nothing has been saved for this document yet, so there is no grammar to load.
        EXPECT_FALSE(handler->LastSkjemaGrammatikk(u16(dok), &pool, 0));
        EXPECT_EQ(ForLes(dok, &pool, *handler), 0);
        // Must follow the pre-read, which is what fills the pool. The block then ends, and with it
        // this pool, so the reading below can get its grammars only from the file.
        handler->LagreSkjemaGrammatikk(u16(dok), &pool);
    }
    // Neither links nor copies: the grammar file alone serves.
    fs::remove_all(skjema);
    // The grammar file is kept beside the document and not in the cache, so it survives when the
    // cache is emptied.
    fs::create_directories(skjema);
    skriv(skjema / "KoblingsFil.txt", "");
    tjener_->Nullstill();
    auto h = NyHandler();
    // Declared before the reader that works on it, so that it is destroyed after the reader.
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    // Has to come before the parse, since the reader can use only grammars that are already in the
    // pool.
    EXPECT_TRUE(h->LastSkjemaGrammatikk(u16(dok), &pool, 0));
    XmlLeser leser = LagXmlLeser(&pool);
    CXEntityResolver resolver(h.get(), CTbSkjemaHandler::HentKatalog(u16(dok)));
    CXErrorHandler feil(5, 3, true, true, nullptr);
    CTbXmlKontrollHandler innhold(h.get());
    resolver.Installer(*leser);
    leser->setErrorHandler(&feil);
    leser->setContentHandler(&innhold);
    leser->setFeature(xu::XMLUni::fgXercesSchema, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, true);
    // The pool is used but not added to: this reading has no feature set for caching new grammars.
    leser->setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
    EXPECT_EQ(h->KjorParser(u16(dok), leser.get(), true, 0), 0);
    // No errors with validation on, so the loaded grammars really covered the document.
    EXPECT_EQ(feil.GetAntall(), 0);
    EXPECT_TRUE(tjener_->Logg().empty());
}

TEST_F(SkjemaHent, ToTraaderDelerLaasen)
{
    skriv(skjema / "KoblingsFil.txt", "");
    // Declared before the threads and used by both handlers, so it must outlive the joins below.
    plat::CriticalSection laas;
    // Starts at -1, which no expected outcome equals, so a thread that never stored its result is
    // noticed.
    int resultat[2] = {-1, -1};
    std::vector<std::thread> traader;
    for (int i = 0; i < 2; ++i) {
        // The main thread writes the document before its reader starts, and each gets a folder of
        // its own, t0 or t1.
        const fs::path dok = Dokument("t" + std::to_string(i) + "/bygg.gml",
                                      Bygg(base(), base() + "/app/bygning.xsd"));
        // i and dok are copied because they change or go away with the loop turn while the thread
        // still runs. The rest is captured by reference and lives until after the joins.
        traader.emplace_back([&, i, dok] {
            CTbSkjemaHandler h(nullptr, nullptr, nullptr);
            h.SetSkjemaKatalog(u16(skjema));
            h.SetKodelisteKatalog(u16(kodeliste));
            // Gives both handlers the same lock. ForLes takes it through its handler, so the two
            // readings run one after the other.
            h.SetLaas(&laas);
            // Each thread has its own pool, so the second cannot borrow grammars from the first.
            // What they share is the cache on disk.
            xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
            resultat[i] = ForLes(dok, &pool, h);
        });
    }
    // The results may be read only after both threads have ended.
    for (auto& t : traader)
        t.join();
    EXPECT_EQ(resultat[0], 0);
    EXPECT_EQ(resultat[1], 0);
    // Five requests and not ten: the thread that gets the lock last finds the files the first one
    // downloaded.
    EXPECT_EQ(Foresporsler(), kAlleSkjema);
}

TEST_F(SkjemaHent, CacheOppdateres)
{
    VinduOpptak vindu;
    auto h = NyHandler(&vindu);
    // Two lines of filler in the form of one entry, there only so that the refresh has a file to
    // remove.
    skriv(skjema / "DescribeFeatureTypeKobling.txt", "x\r\ny\r\n");
    EXPECT_EQ(CTbSkjemaCache(h.get()).CacheSkjema(), 1);
    EXPECT_FALSE(fs::exists(skjema / "DescribeFeatureTypeKobling.txt"));
    // The primary schemas come from the host set in SetUp, and bygning.xsd from the schemaLocation
    // in SkjemaCache.gml.
    EXPECT_EQ(Foresporsler(), kAlleSkjema);
    EXPECT_TRUE(tjenester.Meldinger().empty());
    std::vector<std::u16string> tekster;
    // Messages with the number 2 carry the progress texts. The closing message has the number 1
    // and is checked on its own.
    for (const auto& [w, t] : vindu.meldinger)
        if (w == 2)
            tekster.push_back(t);
    // Must be fatal, since front() and back() on an empty vector are undefined.
    ASSERT_GE(tekster.size(), 3u);
    EXPECT_EQ(tekster.front(), u"Cacher skjema til " + u16(skjema));
    EXPECT_NE(std::find(tekster.begin(), tekster.end(), u"Caching av primærskjema ferdig..."), tekster.end());
    EXPECT_EQ(tekster.back(), u"Caching av skjema utført...");
    // The very last message is (1, ""), sent after the final progress text.
    EXPECT_EQ(vindu.meldinger.back(), (std::pair<int64_t, std::u16string>{1, u""}));

    // A second refresh fetches the linked schemas again, and only once each.
    tjener_->Nullstill();
    // The temporary handler lives until the end of the full expression, so it still exists while
    // CacheSkjema runs.
    EXPECT_EQ(CTbSkjemaCache(NyHandler().get()).CacheSkjema(), 1);
    EXPECT_EQ(Foresporsler(), kAlleSkjema);
}

TEST_F(SkjemaHent, CacheOppdateringUtenNettOgAvbrutt)
{
    // A server is started only to get an address with a free port and then stopped, so that a
    // connection to it fails.
    Tjener dod(rot_->sti());
    const std::string dodBase = dod.base();
    dod.Stopp();
    SettPrimaerSkjemavert(u16(dodBase + "/ogc"));
    EXPECT_EQ(CTbSkjemaCache(handler.get()).CacheSkjema(), 0);
    const auto m = tjenester.Meldinger();
    ASSERT_EQ(m.size(), 2u);
    // The failed download is reported first with its cause, and then comes the message that closes
    // the run.
    EXPECT_EQ(m[0].nr, 1166);
    EXPECT_NE(m[0].tekst.find(u"Skjemafilen kunne ikke lastes ned"), std::u16string::npos);
    EXPECT_EQ(m[1].nr, 1173);
    EXPECT_EQ(m[1].etikett, u"Caching av primærskjema");
    // The cache document was not read.
    EXPECT_TRUE(tjener_->Logg().empty());

    tjenester.Tom();
    SettPrimaerSkjemavert(u16(base() + "/ogc"));
    // The first argument is asked whether to break off. As it answers yes from the start, the
    // refresh must end before its first request.
    CTbSkjemaHandler avbrutt([] { return true; }, nullptr, nullptr);
    avbrutt.SetSkjemaKatalog(u16(skjema));
    EXPECT_EQ(CTbSkjemaCache(&avbrutt).CacheSkjema(), 0);
    // A cancelled run gives the single message 1174, not the 1173 of a failed one, but CacheSkjema
    // returns 0 in both cases.
    EXPECT_EQ(nummer(), std::vector<int32_t>{1174});
    EXPECT_EQ(tjenester.Status().back(), u"info Skjemacaching avbrutt av bruker...");
    EXPECT_TRUE(tjener_->Logg().empty());
}

// A schema beside the document too large to be looked at: the document is
// read without schemas, and the log says why.
TEST_F(SkjemaHent, ForStortSkjemaLesesIkkeOgLoggenSierHvorfor)
{
    skriv(skjema / "KoblingsFil.txt", "");
    const std::string felles = kFelles;
    // The filler is (64 << 20) + 1 = 67108865 characters, just over 64 MB, inside a comment. The
    // schema after it is a normal one, so only the size can be the reason for leaving it out. Its
    // own XML declaration is cut off, since one may stand only at the start of a file.
    skriv(data / "dok" / "stort.xsd", "<?xml version=\"1.0\"?>\n<!--" + std::string((size_t{64} << 20) + 1, 'x') +
                                          "-->\n" + felles.substr(felles.find("<schema")));
    const fs::path dok = Dokument(
        "stort.xml", "<?xml version=\"1.0\"?>\n<app:x xmlns:app=\"http://example.test/app\""
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                     " xsi:schemaLocation=\"http://example.test/app stort.xsd\"/>\n");
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    // The document itself is still read: 1 tells that it went on without schemas.
    EXPECT_EQ(ForLes(dok, &pool, *handler), 1);
    fs::remove(data / "dok" / "stort.xsd");
    const std::string logg = tjenester.LoggTekst();
    EXPECT_NE(logg.find("Problemer med å laste GML skjemadokument:\n\""), std::string::npos) << logg;
    EXPECT_NE(logg.find("stort.xsd\"\nSkjemadokumentet er større enn 64 MB og leses ikke\nFortsetter uten skjemastøtte...\n"),
              std::string::npos)
        << logg;
    // Leaving out schemas is noted in the log and does not give the user a message.
    EXPECT_TRUE(tjenester.Meldinger().empty()) << Rapport();
}

TEST_F(SkjemaHent, UtenTjenerOgCacheLesesUtenSkjema)
{
    Tjener dod(rot_->sti());
    const std::string dodBase = dod.base();
    dod.Stopp();
    skriv(skjema / "KoblingsFil.txt", "");
    const fs::path dok = Dokument("bygg.gml", Bygg(dodBase, dodBase + "/app/bygning.xsd"));
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    // The result is the same as for a schema that is too large: a failed download does not stop
    // the reading.
    EXPECT_EQ(ForLes(dok, &pool, *handler), 1);
    const std::string logg = tjenester.LoggTekst();
    EXPECT_NE(logg.find("Problemer med å laste GML skjemadokument"), std::string::npos);
    // The line ends there: what is logged next begins on a line of its own.
    EXPECT_NE(logg.find("Fortsetter uten skjemastøtte...\n"), std::string::npos) << logg;
    EXPECT_TRUE(tjenester.Meldinger().empty());

    // The main reading then goes on without schemas.
    XmlLeser leser = LagXmlLeser(nullptr);
    // The same handler is used again, so this also shows that it still works after the failed
    // pre-read.
    CXEntityResolver resolver(handler.get(), CTbSkjemaHandler::HentKatalog(u16(dok)));
    CXErrorHandler feil(5, 3, true, true, nullptr);
    CTbXmlKontrollHandler innhold(handler.get());
    resolver.Installer(*leser);
    leser->setErrorHandler(&feil);
    leser->setContentHandler(&innhold);
    // Schema support and validation are both off. With validation on and no grammar, the parser
    // would report the elements as undeclared.
    leser->setFeature(xu::XMLUni::fgXercesSchema, false);
    leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, false);
    EXPECT_EQ(handler->KjorParser(u16(dok), leser.get(), true, 0), 0);
    EXPECT_EQ(feil.GetAntall(), 0);
}

TEST_F(SkjemaHent, DokumenterHenterIngentingSelv)
{
    // Keeps the log to what the three documents below cause, since nothing is linked beforehand.
    skriv(skjema / "KoblingsFil.txt", "");
    // A parameter entity in a data document: refused before any fetch.
    const fs::path parameter = Dokument(
        "parameter.gml", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + base() +
                             "/ond.dtd\"> %p;]>\n<r/>\n");
    EXPECT_FALSE(Kontroller(parameter, *handler));

    // A schema that declares entities is fetched but not read.
    skriv(rot_->sti() / "ond/entitet.xsd",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE schema [<!ENTITY % p SYSTEM \"" + base() +
              "/ond.dtd\"> %p;]>\n" + std::string(kFelles).substr(std::string(kFelles).find("<schema")));
    const fs::path medEntitet = Dokument(
        "entitet.xml", "<?xml version=\"1.0\"?>\n<app:x xmlns:app=\"http://example.test/app\""
                       " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                       " xsi:schemaLocation=\"http://example.test/app " + base() + "/ond/entitet.xsd\"/>\n");
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    // The pre-read gives up the schema and goes on, where the check of the parameter entity
    // document above fails.
    EXPECT_EQ(ForLes(medEntitet, &pool, *handler), 1);
    EXPECT_NE(tjenester.LoggTekst().find("Problemer med å laste GML skjemadokument"), std::string::npos);
    // With why, on its own line.
    EXPECT_NE(tjenester.LoggTekst().find("entitet.xsd\"\nSkjemadokumentet har entitetsdeklarasjoner og leses ikke\n"
                                         "Fortsetter uten skjemastøtte...\n"),
              std::string::npos)
        << tjenester.LoggTekst();

    // A schema with an external DTD loads; the DTD is never fetched.
    skriv(rot_->sti() / "ond/dtd.xsd",
          "<?xml version=\"1.0\"?>\n<!DOCTYPE schema SYSTEM \"" + base() + "/ond.dtd\">\n" +
              std::string(kFelles).substr(std::string(kFelles).find("<schema")));
    const fs::path medDtd = Dokument(
        "dtd.xml", "<?xml version=\"1.0\"?>\n<app:x xmlns:app=\"http://example.test/app\""
                   " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                   " xsi:schemaLocation=\"http://example.test/app " + base() + "/ond/dtd.xsd\"/>\n");
    // A pool of its own, so nothing left from the reading above can serve the same namespace.
    xu::XMLGrammarPoolImpl pool2(xu::XMLPlatformUtils::fgMemoryManager);
    ForLes(medDtd, &pool2, *handler);

    // The log covers all three documents. /ond.dtd is named by each of them and must not appear,
    // while both schemas are fetched once.
    EXPECT_EQ(Foresporsler(), (std::multiset<std::string>{"/ond/entitet.xsd", "/ond/dtd.xsd"}));
}

namespace {

// A plain GML collection of two buildings whose one schema location is app.
std::string EnkelGml(const std::string& app)
{
    // The gml namespace is used without a location of its own, so its schema is reached only
    // through what the app schema imports.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.test/app\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" gml:id=\"c\""
           " xsi:schemaLocation=\"http://example.test/app " + app + "\">\n"
           " <gml:featureMember><app:Bygning gml:id=\"b1\"><app:navn>Rådhuset</app:navn><app:posisjon>"
           "<gml:Point gml:id=\"p1\" srsName=\"urn:ogc:def:crs:EPSG::25833\"><gml:pos>100 200</gml:pos></gml:Point>"
           "</app:posisjon></app:Bygning></gml:featureMember>\n"
           " <gml:featureMember><app:Bygning gml:id=\"b2\"><app:navn>Kirken</app:navn><app:posisjon>"
           "<gml:Point gml:id=\"p2\"><gml:pos>300 400</gml:pos></gml:Point></app:posisjon></app:Bygning>"
           "</gml:featureMember>\n</gml:FeatureCollection>\n";
}

} // namespace

// Opening a document fetches the schemas it names (and those they import)
// into the schema cache and reads it with them; it never asks for a WFS
// schema it does not use, and a second opening asks for nothing. A server
// that never answers (the short time-out) or none at all (offline) leaves
// the document read without schema support, with the one line in the log.
TEST_F(SkjemaHent, AapningHenterSkjemaeneDokumentetNevner)
{
    Tjener dod(rot_->sti());
    const std::string dodBase = dod.base();
    dod.Stopp();
    struct Tilfelle {
        const char* navn;
        std::string app;
        bool skjema; // read with schema support
        // What the shared server must see during the first opening.
        std::multiset<std::string> foresporsler;
    };
    // The silent server logs its one request, which also shows that it is not asked again after
    // the time-out. The offline case goes to the stopped server's port, so the shared log stays
    // empty.
    const std::vector<Tilfelle> tilfeller = {
        {"tjener som svarer", base() + "/app/bygning.xsd", true,
         {"/app/bygning.xsd", "/ogc/gml/3.2.1/gml.xsd", "/ogc/gml/3.2.1/geometri.xsd", "/ogc/xlink/1.0.0/xlinks.xsd"}},
        {"tjener som aldri svarer", base() + "/stille/app/bygning.xsd", false, {"/stille/app/bygning.xsd"}},
        {"uten nett", dodBase + "/app/bygning.xsd", false, {}},
    };
    // The time-out stays in force beyond this test until it is set again, hence the call with 0
    // after the loop.
    SettSkjemaTidsavbrudd(1000);
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        tjener_->Nullstill();
        tjenester.Tom();
        // A new cache for each case; otherwise the schemas from the first one could serve the
        // others.
        TempKatalog cache;
        const fs::path dok = Dokument("enkel.gml", EnkelGml(tf.app));
        // Returns nothing because ASSERT_EQ needs a void function. A failed assertion leaves only
        // this lambda, and the loop goes on.
        auto aapne = [&](bool foerste) {
            // Program object and handler are new for each opening, so the second one starts from
            // the files on disk.
            CTirbo t;
            CTbSkjemaHandler h(&t);
            h.SetSkjemaKatalog(u16(cache / "Skjema"));
            h.SetKodelisteKatalog(u16(cache / "Kodeliste"));
            const GmlValg valg = GmlValgForDokument(u16(dok), h);
            EXPECT_TRUE(valg.DoSchema);
            // The driver gets a pointer to the options, so they must live until the file is
            // closed.
            CTbGmlFil drv(&h, &valg);
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            ASSERT_EQ(t.LC_OpenGml(&drv, u16(dok), LC_IDX_BYGG, 0, &fil, &status), 1) << Rapport();
            // One group for each of the two buildings, with or without schemas.
            EXPECT_EQ(drv.AntallGrupper(), 2);
            // The grammar kept beside the document tells a reading with the
            // schemas.
            EXPECT_EQ(fs::exists(data / "dok/_idx_enkel_gml/enkel.fml"), tf.skjema) << Rapport();
            const std::string logg = tjenester.LoggTekst();
            size_t uten = 0;
            for (size_t p = logg.find("Fortsetter uten skjemastøtte"); p != std::string::npos;
                 p = logg.find("Fortsetter uten skjemastøtte", p + 1))
                ++uten;
            // The condition reads as (tf.skjema || !foerste) ? 0 : 1. The line must come exactly
            // once when a first opening lacks schemas, and otherwise not at all.
            EXPECT_EQ(uten, tf.skjema || !foerste ? 0u : 1u) << logg;
            EXPECT_TRUE(tjenester.Meldinger().empty()) << Rapport();
            // The cases open the same path, and the next one expects no enkel.fml there, so what
            // this opening left beside the document must not remain.
            t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        };
        aapne(true);
        EXPECT_EQ(Foresporsler(), tf.foresporsler);
        // Without schemas nothing was cached, so a second opening would have nothing to show.
        if (!tf.skjema)
            continue;
        // Again, from the cache alone.
        tjener_->Nullstill();
        tjenester.Tom();
        aapne(false);
        EXPECT_TRUE(Foresporsler().empty());
    }
    SettSkjemaTidsavbrudd(0);
}
