// Reading without a network: the entity resolver on local files, the
// pre-read and check handlers, the parse driver, the checks of documents and
// schema documents, and the grammar file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLUni.hpp>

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
#include "ResidentMemory.h"
#include "TbXerces.h"
#include "XmlTaggvakt.h"
#include "XmlTestHjelp.h"

using namespace xmltest;
namespace xu = xercesc;

namespace {

const char* kEnkeltSkjema = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:enkel"
  xmlns:e="urn:enkel" elementFormDefault="qualified">
  <element name="rot"><complexType><sequence>
    <element name="tall" type="integer" maxOccurs="unbounded"/>
  </sequence></complexType></element>
</schema>
)";

std::string enkeltDokument(const std::string& innhold, const std::string& skjema = "enkel.xsd")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<e:rot xmlns:e=\"urn:enkel\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xsi:schemaLocation=\"urn:enkel " + skjema + "\">" + innhold + "</e:rot>\n";
}

class XmlLes : public ::testing::Test {
protected:
    XmlLes()
    {
        fs::create_directories(skjema);
        fs::create_directories(kodeliste);
        fs::create_directories(dok);
        handler.SetSkjemaKatalog(u16(skjema));
        handler.SetKodelisteKatalog(u16(kodeliste));
    }
    void SetUp() override
    {
        ASSERT_TRUE(InitierXerces());
        // Should a refresh start, it finds nothing but a closed loopback port.
        SettPrimaerSkjemavert(u"http://127.0.0.1:9");
    }

    std::vector<int32_t> nummer() const
    {
        std::vector<int32_t> n;
        for (const auto& m : tjenester.Meldinger())
            n.push_back(m.nr);
        return n;
    }

    // The pre-read of the GML reader: schemas loaded into the pool, up to the
    // root element.
    int ForLes(const fs::path& dokument, xu::XMLGrammarPool* pool, CTbSkjemaHandler& h)
    {
        XmlLeser leser = LagXmlLeser(pool);
        CXEntityResolver resolver(&h, CTbSkjemaHandler::HentKatalog(u16(dokument)));
        CXErrorHandler feil(5, 1, true, true, nullptr);
        CXLexicalHandler leksikalsk;
        CTbGmlPreparseHandler innhold(&h);
        resolver.Installer(*leser);
        leser->setErrorHandler(&feil);
        leser->setLexicalHandler(&leksikalsk);
        leser->setContentHandler(&innhold);
        leser->setFeature(xu::XMLUni::fgXercesSchema, true);
        leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
        // As the GML reader's defaults have it: schemas without validation.
        leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, false);
        leser->setFeature(xu::XMLUni::fgXercesCacheGrammarFromParse, true);
        leser->setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
        h.Laas();
        const int r = h.KjorParser(u16(dokument), leser.get(), false, 0);
        h.LaasOpp();
        return r;
    }

    // The main reading, with or without schemas.
    int Les(const fs::path& dokument, xu::XMLGrammarPool* pool, CTirbo* tirbo = nullptr)
    {
        CTbSkjemaHandler h(nullptr, tirbo, nullptr);
        h.SetSkjemaKatalog(u16(skjema));
        XmlLeser leser = LagXmlLeser(pool);
        CXEntityResolver resolver(&h, CTbSkjemaHandler::HentKatalog(u16(dokument)));
        CXErrorHandler feil(5, 3, true, true, nullptr);
        CXLexicalHandler leksikalsk;
        CTbXmlKontrollHandler innhold(&h);
        resolver.Installer(*leser);
        leser->setErrorHandler(&feil);
        leser->setLexicalHandler(&leksikalsk);
        leser->setContentHandler(&innhold);
        leser->setFeature(xu::XMLUni::fgXercesSchema, pool != nullptr);
        leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
        leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, pool != nullptr);
        leser->setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
        leser->setFeature(xu::XMLUni::fgXercesCalculateSrcOfs, true);
        const int r = h.KjorParser(u16(dokument), leser.get(), true, 1);
        antallFeil = feil.GetAntall();
        return r;
    }

    CTirboTjenesterOpptak tjenester;
    CTirboTjenesterOpptak::Installert installert{tjenester};
    TempKatalog data;
    fs::path skjema = data / "Skjema";
    fs::path kodeliste = data / "Kodeliste";
    fs::path dok = data / "dok";
    CTbSkjemaHandler handler{nullptr};
    int32_t antallFeil = 0;
};

// Bytes of an input source, to see what the parser would get.
std::string innholdAv(xu::InputSource* kilde)
{
    std::unique_ptr<xu::BinInputStream> s(kilde->makeStream());
    if (!s)
        return "<ingen>";
    std::string ut;
    XMLByte buf[256];
    XMLSize_t n;
    while ((n = s->readBytes(buf, sizeof buf)) > 0)
        ut.append(reinterpret_cast<const char*>(buf), n);
    return ut;
}

} // namespace

TEST_F(XmlLes, ResolverLokaleFiler)
{
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    CXEntityResolver r(&handler, u16(dok) + u"/");

    std::unique_ptr<xu::InputSource> kilde(r.resolveEntity(nullptr, u"enkel.xsd"));
    ASSERT_TRUE(kilde);
    EXPECT_EQ(innholdAv(kilde.get()), kEnkeltSkjema);
    const std::u16string absolutt = u"file://" + u16(dok / "enkel.xsd");
    kilde.reset(r.resolveEntity(nullptr, absolutt.c_str()));
    ASSERT_TRUE(kilde);
    EXPECT_EQ(innholdAv(kilde.get()), kEnkeltSkjema);

    struct Tilfelle {
        std::u16string lokasjon;
        std::u16string tekst;
    };
    const Tilfelle tilfeller[] = {
        {u"C:/kart/enkel.xsd", u"Ugyldig skjemaplassering av lokal fil med stasjonsbokstav"},
        {u"file:///etc/passwd", u"Skjemaplassering utenfor dokumentets katalog og skjemacachen"},
        {u"/etc/passwd", u"Skjemaplassering utenfor dokumentets katalog og skjemacachen"},
    };
    for (const auto& t : tilfeller) {
        try {
            delete r.resolveEntity(nullptr, t.lokasjon.c_str());
            ADD_FAILURE() << u8(t.lokasjon);
        } catch (const CTirboUnntakUtv& e) {
            EXPECT_EQ(e.Art(), 2);
            EXPECT_EQ(std::u16string(e.HentTekst()), t.tekst);
            EXPECT_EQ(e.Dokument(), t.lokasjon);
        }
    }
    // A public id alone is an internal fault; nothing at all gives nothing.
    EXPECT_THROW(r.resolveEntity(u"-//x", nullptr), CTirboUnntakUtv);
    EXPECT_EQ(r.resolveEntity(nullptr, nullptr), nullptr);
}

TEST_F(XmlLes, ResolverRelativtTilSkjemaOgDokument)
{
    // A schema being read, in the cache.
    skriv(skjema / "v/a/s.xsd", kEnkeltSkjema);
    skriv(skjema / "v/felles.xsd", kEnkeltSkjema);
    skriv(dok / "bare-her.xsd", kEnkeltSkjema);
    auto ny = std::make_unique<SkjemaKobling>();
    ny->lokalFil = u16(skjema / "v/a/s.xsd");
    ny->url = u"http://v/a/s.xsd";
    SkjemaKobling* s = handler.SettKobling(u"http://v/a/s.xsd", std::move(ny));

    CXEntityResolver r(&handler, u16(dok));
    // Missing beside the schema, present beside the document: read from
    // there, and the schema is no longer the base for relative locations.
    std::unique_ptr<xu::InputSource> kilde;
    handler.LeggTilVentende(s);
    kilde.reset(r.resolveEntity(nullptr, u"bare-her.xsd"));
    ASSERT_TRUE(kilde);
    EXPECT_EQ(handler.HentVentende(), nullptr);
    EXPECT_TRUE(s->merke);
    kilde.reset(r.resolveEntity(nullptr, u"http://v/a/s.xsd"));
    EXPECT_EQ(handler.HentVentende(), nullptr); // marked links are not pushed
    s->merke = false;

    // A known link is served from its copy and becomes the current schema.
    kilde.reset(r.resolveEntity(nullptr, u"http://v/a/s.xsd"));
    ASSERT_TRUE(kilde);
    EXPECT_EQ(handler.HentVentende(), s);
    kilde.reset(r.resolveEntity(nullptr, u"../felles.xsd"));
    ASSERT_TRUE(kilde);
    EXPECT_EQ(innholdAv(kilde.get()), kEnkeltSkjema);
    EXPECT_EQ(handler.HentVentende(), s);

    // The local base folder follows the files resolved.
    EXPECT_EQ(r.LokalBasekatalog(), u16(skjema / "v"));

    try {
        delete r.resolveEntity(nullptr, u"../../../../../../../../../../../../../x.xsd");
        FAIL();
    } catch (const CTirboUnntakUtv& e) {
        EXPECT_EQ(std::u16string(e.HentTekst()), u"Skjema angitt med for mange katalognivåer (../)");
    }
}

TEST_F(XmlLes, ResolverGirEksterneEntiteterIntetInnhold)
{
    CXEntityResolver r(&handler, u16(dok));
    for (const char16_t* sys : {u"file:///etc/passwd", u"http://127.0.0.1:9/ond.dtd"}) {
        xu::XMLResourceIdentifier id(xu::XMLResourceIdentifier::ExternalEntity, sys);
        std::unique_ptr<xu::InputSource> kilde(r.resolveEntity(&id));
        ASSERT_TRUE(kilde);
        EXPECT_EQ(innholdAv(kilde.get()), "");
    }
    // A schema document that declares entities is not read.
    const std::string enkel = kEnkeltSkjema;
    skriv(dok / "entiteter.xsd", "<?xml version=\"1.0\"?>\n<!-- <x -->\n"
                                 "<!DOCTYPE schema [<!ENTITY e \"x\">]>\n" +
                                     enkel.substr(enkel.find("<schema")));
    EXPECT_THROW(r.resolveEntity(nullptr, u"entiteter.xsd"), CTirboUnntakUtv);
    // Nor one too large to be looked at whole, whatever it declares: the
    // parser would read it with its entities and depth unseen.
    const std::string fyll = "<!--" + std::string(size_t{64} << 20, 'x') + "-->\n";
    skriv(dok / "stort.xsd", "<?xml version=\"1.0\"?>\n<!DOCTYPE schema [<!ENTITY e \"x\">]>\n" + fyll +
                                 enkel.substr(enkel.find("<schema")));
    try {
        delete r.resolveEntity(nullptr, u"stort.xsd");
        ADD_FAILURE() << "a schema of more than 64 MB was read";
    } catch (const CTirboUnntakUtv& e) {
        EXPECT_EQ(std::u16string(e.HentTekst()), u"Skjemadokumentet er større enn 64 MB og leses ikke");
    }
    fs::remove(dok / "stort.xsd");
    // Another DOCTYPE is blanked out, lines kept: no DTD is read.
    const std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE schema SYSTEM \"x.dtd\" [\n"
                            "<!ATTLIST schema id ID #IMPLIED>]>\n";
    skriv(dok / "dtd.xsd", dtd + enkel.substr(enkel.find("<schema")));
    std::unique_ptr<xu::InputSource> kilde(r.resolveEntity(nullptr, u"dtd.xsd"));
    ASSERT_TRUE(kilde);
    const std::string lest = innholdAv(kilde.get());
    EXPECT_EQ(lest.find("DOCTYPE"), std::string::npos);
    EXPECT_EQ(lest.size(), dtd.size() + enkel.size() - enkel.find("<schema"));
    EXPECT_EQ(std::count(lest.begin(), lest.end(), '\n'), std::count(dtd.begin(), dtd.end(), '\n') +
                                                             std::count(enkel.begin() + enkel.find("<schema"), enkel.end(), '\n'));
}

TEST_F(XmlLes, ForlesingAvGmlRot)
{
    struct Tilfelle {
        const char* rot;
        int resultat;
    };
    const Tilfelle tilfeller[] = {
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"/>", 1},
        {"<FEED/>", 1},
        {"<gpx version=\"1.1\"/>", 4},
        {"<Gpx/>", 4},
        {"<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\"/>", 0},
    };
    for (const auto& t : tilfeller) {
        skriv(dok / "d.xml", std::string("<?xml version=\"1.0\"?>\n") + t.rot);
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        EXPECT_EQ(ForLes(dok / "d.xml", &pool, handler), t.resultat) << t.rot;
    }

    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    skriv(dok / "d.xml", enkeltDokument("<e:tall>1</e:tall>"));
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    EXPECT_EQ(ForLes(dok / "d.xml", &pool, handler), 0);
    EXPECT_TRUE(tjenester.Meldinger().empty());
}

TEST_F(XmlLes, DoctypeAvvises)
{
    // The entity would read a file and fetch a DTD; neither happens.
    skriv(data / "hemmelig.txt", "HEMMELIG");
    skriv(dok / "d.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n"
                         "<!ENTITY % p SYSTEM \"http://127.0.0.1:9/ond.dtd\"> %p;\n"
                         "<!ENTITY f SYSTEM \"file://" + (data / "hemmelig.txt").string() + "\">\n"
                         "]>\n<r>&f;</r>\n");
    EXPECT_EQ(Les(dok / "d.xml", nullptr), 3);
    const auto m = tjenester.Meldinger();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].nr, 1167);
    EXPECT_NE(m[0].tekst.find(u"DOCTYPE"), std::u16string::npos);
}

TEST_F(XmlLes, HovedlesingMedFremdrift)
{
    std::string innhold;
    while (innhold.size() < 7800)
        innhold += "<e:tall>12345</e:tall>\n";
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    skriv(dok / "d.xml", enkeltDokument(innhold));
    // Progress goes through the file-base object, which has no message
    // handler: the program's status routines show it.
    CTirbo base;
    CTirbo* tirbo = &base;
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    EXPECT_EQ(Les(dok / "d.xml", &pool, tirbo), 0);
    EXPECT_EQ(antallFeil, 0);
    const auto status = tjenester.Status();
    ASSERT_GT(status.size(), 20u);
    EXPECT_EQ(status.front(), u"fremdrift 21");
    for (size_t i = 1; i + 1 < status.size(); ++i)
        EXPECT_EQ(status[i], u"fremdrift " + u16(std::to_string(21 + i)));
    EXPECT_EQ(status.back(), u"nullstill");
    EXPECT_LE(status.size(), 81u);

    // An invalid document: the errors are counted; a broken one fails.
    skriv(dok / "d.xml", enkeltDokument("<e:tall>x</e:tall><e:tall>y</e:tall>"));
    xu::XMLGrammarPoolImpl pool2(xu::XMLPlatformUtils::fgMemoryManager);
    EXPECT_EQ(Les(dok / "d.xml", &pool2), 0);
    EXPECT_EQ(antallFeil, 2);
    skriv(dok / "d.xml", "<?xml version=\"1.0\"?>\n<a><b></a>\n");
    EXPECT_EQ(Les(dok / "d.xml", nullptr), 3);
    EXPECT_EQ(nummer().back(), 1167);
}

TEST_F(XmlLes, KontrollerDokument)
{
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    // A link file, so that no cache refresh starts.
    skriv(skjema / "KoblingsFil.txt", "");
    skriv(dok / "ok.xml", enkeltDokument("<e:tall>1</e:tall>"));
    skriv(dok / "feil.xml", enkeltDokument("<e:tall>x</e:tall><e:tall>y</e:tall><e:tall>z</e:tall>"));

    VinduOpptak dialog;
    CTbXmlKontroll kontroll(&handler);
    EXPECT_TRUE(kontroll.Kontroller(u16(dok / "ok.xml"), true, false, false, &dialog));
    ASSERT_EQ(tjenester.Meldinger().size(), 1u);
    EXPECT_EQ(tjenester.Meldinger()[0].nr, 1175);
    EXPECT_EQ(tjenester.Meldinger()[0].etikett, u16(dok / "ok.xml"));
    ASSERT_FALSE(dialog.meldinger.empty());
    EXPECT_EQ(dialog.meldinger.front().second, u"Ingen feil ved kontroll av fil");

    tjenester.Tom();
    EXPECT_TRUE(kontroll.Kontroller(u16(dok / "feil.xml"), true, true, true, nullptr));
    ASSERT_EQ(tjenester.Meldinger().size(), 1u);
    EXPECT_EQ(tjenester.Meldinger()[0].nr, 1173);
    EXPECT_EQ(tjenester.Meldinger()[0].tekst, u"3");
    EXPECT_NE(tjenester.LoggTekst().find("feil.xml: "), std::string::npos);

    // Only well-formedness: the schema is not looked at.
    tjenester.Tom();
    EXPECT_TRUE(kontroll.Kontroller(u16(dok / "feil.xml"), false, true, false, nullptr));
    EXPECT_EQ(nummer(), std::vector<int32_t>{1175});

    // A document that is not there is reported and counted.
    tjenester.Tom();
    EXPECT_TRUE(kontroll.Kontroller(u16(dok / "mangler.xml"), false, true, false, nullptr));
    EXPECT_EQ(nummer().back(), 1173);
}

TEST_F(XmlLes, KontrollAvbrytes)
{
    skriv(dok / "ok.xml", enkeltDokument("<e:tall>1</e:tall>"));
    bool avbrutt = true;
    CTbSkjemaHandler h([&] { return avbrutt; }, nullptr, nullptr);
    h.SetSkjemaKatalog(u16(skjema));
    CTbXmlKontroll(&h).Kontroller(u16(dok / "ok.xml"), false, true, false, nullptr);
    EXPECT_TRUE(tjenester.Meldinger().empty());
    EXPECT_EQ(tjenester.Status().back(), u"info Kontroll avbrutt...");
    // A stopped check found nothing, but it does not say the file is free of
    // errors: not in the dialog and not in the log.
    VinduOpptak dialog;
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    CTbXmlKontroll(&h).Kontroller(u16(dok / "ok.xml"), true, true, false, &dialog);
    ASSERT_FALSE(dialog.meldinger.empty());
    for (const auto& m : dialog.meldinger)
        EXPECT_NE(m.second, u"Ingen feil ved kontroll av fil");
    EXPECT_EQ(tjenester.LoggTekst().find("Ingen feil"), std::string::npos) << tjenester.LoggTekst();
}

namespace {

// A schema whose element nests its type n levels deep (three elements a
// level).
std::string dyptSkjema(size_t n)
{
    std::string x = "<?xml version=\"1.0\"?>\n<schema xmlns=\"http://www.w3.org/2001/XMLSchema\" "
                    "targetNamespace=\"urn:enkel\" elementFormDefault=\"qualified\">\n"
                    "<!-- <sequence> i en kommentar --><element name=\"rot\"><complexType>";
    for (size_t i = 0; i < n; ++i)
        x += "<sequence><element name=\"a\" minOccurs=\"0\"><complexType>";
    for (size_t i = 0; i < n; ++i)
        x += "</complexType></element></sequence>";
    return x + "</complexType></element></schema>\n";
}

} // namespace

// A schema nested past reason would end the process in the parser's schema
// reader (it walks a schema a frame a level): it is not read, with a message
// naming it, and the document is read or checked without it. One nested as
// deep as real schemas go is read.
TEST_F(XmlLes, DyptSkjemaLesesIkke)
{
    skriv(skjema / "KoblingsFil.txt", "");
    // In UTF-8, and in UTF-16 by its byte-order mark (the schema is ASCII).
    const auto utf16 = [](const std::string& t) {
        std::string b = "\xFF\xFE";
        for (const char c : t)
            b += std::string{c, '\0'};
        return b;
    };
    for (const bool bred : {false, true})
    for (const size_t n : {size_t{20}, size_t{84}, size_t{85}, size_t{20000}}) {
        SCOPED_TRACE(n);
        SCOPED_TRACE(bred ? "UTF-16" : "UTF-8");
        // A document and schema of their own: no grammar kept from another.
        const std::string navn = "dyp" + std::to_string(n) + (bred ? "_16" : "");
        skriv(dok / (navn + ".xsd"), bred ? utf16(dyptSkjema(n)) : dyptSkjema(n));
        skriv(dok / (navn + ".xml"), enkeltDokument("", navn + ".xsd"));
        tjenester.Tom();
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        const int forlest = ForLes(dok / (navn + ".xml"), &pool, handler);
        tjenester.Tom();
        CTbXmlKontroll(&handler).Kontroller(u16(dok / (navn + ".xml")), true, true, false, nullptr);
        // Its message names it and the place in the document that names it.
        std::string meldinger;
        for (const auto& m : tjenester.Meldinger())
            meldinger += std::to_string(m.nr) + ":" + u8(m.etikett) + u8(m.tekst) + "\n";
        const bool avvist =
            meldinger.find("1166:" + navn + ".xsd: Skjemadokumentet har elementer nestet dypere enn 256 nivåer og "
                           "leses ikke\nLinje 2") != std::string::npos;
        // The schema's element, its type and the root are levels too.
        const bool forDypt = 3 * n + 3 > 256;
        EXPECT_EQ(avvist, forDypt) << meldinger;
        // Read: the pre-read goes on with it; not read: without schemas.
        EXPECT_EQ(forlest, forDypt ? 1 : 0);
        EXPECT_EQ(nummer().back(), forDypt ? 1173 : 1175) << meldinger;
    }
}

// The check of a document nested past reason stops at the limit with the
// one numbered message and its line, the parser holding no more than a few
// times the document.
TEST_F(XmlLes, DyptDokumentKontrolleres)
{
    for (const size_t n : {size_t{990}, size_t{100000}, size_t{1000000}}) {
        SCOPED_TRACE(n);
        std::string d = "<?xml version=\"1.0\"?>\n<r>\n";
        d.reserve(7 * n + 100);
        for (size_t i = 0; i < n; ++i)
            d += "<a>";
        for (size_t i = 0; i < n; ++i)
            d += "</a>";
        d += "\n</r>\n";
        skriv(dok / "dyp.xml", d);
        tjenester.Tom();
        const int64_t topp = zs_test::peakGrowth(
            [&] { CTbXmlKontroll(&handler).Kontroller(u16(dok / "dyp.xml"), false, true, false, nullptr); });
        if (n < XML_MAKS_DYBDE) {
            EXPECT_EQ(nummer(), std::vector<int32_t>{1175});
            continue;
        }
        EXPECT_EQ(nummer(), (std::vector<int32_t>{1167, 1173}));
        const std::string melding = u8(tjenester.Meldinger().front().tekst);
        EXPECT_EQ(melding.find(u8(XmlForDyptTekst()) + "\nLinje 3"), 0u) << melding;
        if (topp >= 0) {
            EXPECT_LT(topp, static_cast<int64_t>(3 * d.size()) + (int64_t{16} << 20));
        }
    }
}

TEST_F(XmlLes, KontrollerSkjemafilOgLesNavnerom)
{
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    skriv(dok / "odelagt.xsd", erstatt(kEnkeltSkjema, "type=\"integer\"", "type=\"e:finnesIkke\""));
    CTbXmlKontroll kontroll(&handler);
    EXPECT_TRUE(kontroll.KontrollerFil(u16(dok / "enkel.xsd")));
    EXPECT_EQ(nummer(), std::vector<int32_t>{1175});
    tjenester.Tom();
    EXPECT_TRUE(kontroll.KontrollerFil(u16(dok / "odelagt.xsd")));
    ASSERT_FALSE(nummer().empty());
    EXPECT_EQ(nummer().back(), 1173);

    tjenester.Tom();
    std::u16string ns = u"uendret";
    EXPECT_TRUE(kontroll.LesSkjemaNavnerom(u"enkel.xsd", u16(dok), ns));
    EXPECT_EQ(ns, u"urn:enkel");
    ns = u"uendret";
    EXPECT_FALSE(kontroll.LesSkjemaNavnerom(u"mangler.xsd", u16(dok), ns));
    EXPECT_EQ(ns, u"uendret");
    EXPECT_EQ(nummer(), (std::vector<int32_t>{1168, 1173}));
}

TEST_F(XmlLes, GrammatikkfilGjenbrukesOgOdelagtErBom)
{
    skriv(dok / "enkel.xsd", kEnkeltSkjema);
    skriv(dok / "d.xml", enkeltDokument("<e:tall>1</e:tall>"));
    skriv(skjema / "KoblingsFil.txt", "");
    const std::u16string d = u16(dok / "d.xml");
    const fs::path fml = dok / "_idx_d_xml/d.fml";
    {
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        EXPECT_FALSE(handler.LastSkjemaGrammatikk(d, &pool, 0));
        EXPECT_EQ(ForLes(dok / "d.xml", &pool, handler), 0);
        handler.LagreSkjemaGrammatikk(d, &pool);
        EXPECT_TRUE(fs::exists(fml));
    }
    // Read again from the grammar alone.
    fs::remove(dok / "enkel.xsd");
    {
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        EXPECT_TRUE(handler.LastSkjemaGrammatikk(d, &pool, 0));
        EXPECT_EQ(Les(dok / "d.xml", &pool), 0);
        EXPECT_EQ(antallFeil, 0);
    }
    // A damaged grammar file is a miss: deleted, and reading goes on.
    const std::string hel = les(fml);
    std::string forvrengt = hel;
    for (size_t i = 16; i < forvrengt.size(); i += 7)
        forvrengt[i] = 'x';
    for (const std::string& odelagt : {hel.substr(0, 100), std::string("ikke en grammatikk"), forvrengt}) {
        skriv(fml, odelagt);
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        EXPECT_FALSE(handler.LastSkjemaGrammatikk(d, &pool, 0));
        EXPECT_FALSE(fs::exists(fml));
        skriv(dok / "enkel.xsd", kEnkeltSkjema);
        EXPECT_EQ(ForLes(dok / "d.xml", &pool, handler), 0);
    }
    EXPECT_NE(tjenester.LoggTekst().find("Kunne ikke lese serialisert skjemagrammatikk"),
              std::string::npos);
}

namespace {

// n attributes beside a tag's own, as namespace declarations.
std::string navnerom(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += " xmlns:p" + std::to_string(i) + "=\"urn:p:" + std::to_string(i) + "\"";
    return s;
}

} // namespace

// A start tag with more attributes and namespace declarations than a file
// of the base can take names for is refused before the parser scans it (its
// scan of one tag takes time that grows with the square of them): by the
// pre-read, the main reading with and without schemas and the XML check,
// each with the one numbered message that names the element, its line and
// the limit. One at the limit is read.
TEST_F(XmlLes, StarttaggMedForMangeAttributterAvvises)
{
    skriv(skjema / "KoblingsFil.txt", "");
    const auto dokument = [](size_t n) {
        return "<?xml version=\"1.0\"?>\n<!-- en rot med mange navnerom -->\n<gml:FeatureCollection "
               "xmlns:gml=\"http://www.opengis.net/gml/3.2\"" +
               navnerom(n - 1) + "\n  >\n</gml:FeatureCollection>\n";
    };
    skriv(dok / "avvist.xml", dokument(458));
    skriv(dok / "lest.xml", dokument(457));
    const std::string avvist =
        "\nElementet gml:FeatureCollection har flere enn 457 attributter og navneromsdeklarasjoner, så mange navn "
        "som en fil i basen kan holde; dokumentet leses ikke\nLinje 3, kolonne 1\nInnlesing av fil avbrytes";
    const auto melding = [&] {
        const auto m = tjenester.Meldinger();
        return m.empty() ? std::string("<ingen>") : std::to_string(m[0].nr) + ":" + u8(m[0].etikett) + u8(m[0].tekst);
    };
    struct Lesing {
        const char* navn;
        std::function<int(const fs::path&)> les;
    };
    const Lesing lesinger[] = {
        {"forlesing",
         [&](const fs::path& d) {
             xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
             return ForLes(d, &pool, handler);
         }},
        {"hovedlesing uten skjema", [&](const fs::path& d) { return Les(d, nullptr); }},
        {"hovedlesing med skjema",
         [&](const fs::path& d) {
             xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
             return Les(d, &pool);
         }},
    };
    for (const Lesing& l : lesinger) {
        SCOPED_TRACE(l.navn);
        tjenester.Tom();
        EXPECT_EQ(l.les(dok / "avvist.xml"), 3);
        EXPECT_EQ(nummer(), std::vector<int32_t>{1167});
        EXPECT_EQ(melding(), "1167:" + avvist);
        tjenester.Tom();
        EXPECT_EQ(l.les(dok / "lest.xml"), 0);
        EXPECT_TRUE(tjenester.Meldinger().empty()) << melding();
    }
    tjenester.Tom();
    CTbXmlKontroll(&handler).Kontroller(u16(dok / "avvist.xml"), false, true, false, nullptr);
    EXPECT_EQ(nummer(), (std::vector<int32_t>{1167, 1173}));
    EXPECT_EQ(melding(), "1167:" + avvist);
    tjenester.Tom();
    CTbXmlKontroll(&handler).Kontroller(u16(dok / "lest.xml"), false, true, false, nullptr);
    EXPECT_EQ(nummer(), std::vector<int32_t>{1175});
}

// A schema document with such a start tag is not read (the parser's schema
// reader holds each attribute against those before it too): the document
// is read and checked without it, the message naming the element and its
// line. One at the limit is read.
TEST_F(XmlLes, SkjemaMedForMangeAttributterLesesIkke)
{
    skriv(skjema / "KoblingsFil.txt", "");
    // The schema element has four attributes of its own.
    for (const size_t n : {size_t{457}, size_t{458}}) {
        SCOPED_TRACE(n);
        const std::string navn = "mange" + std::to_string(n);
        skriv(dok / (navn + ".xsd"), erstatt(kEnkeltSkjema, "<schema ", "<schema" + navnerom(n - 4) + " "));
        skriv(dok / (navn + ".xml"), enkeltDokument("<e:tall>1</e:tall>", navn + ".xsd"));
        tjenester.Tom();
        xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
        const int forlest = ForLes(dok / (navn + ".xml"), &pool, handler);
        const bool forMange = n > XML_MAKS_ATTRIBUTTER;
        EXPECT_EQ(forlest, forMange ? 1 : 0);
        const std::string grunn = "Skjemadokumentet leses ikke: elementet schema har flere enn 457 attributter og "
                                  "navneromsdeklarasjoner (linje 2)";
        EXPECT_EQ(tjenester.LoggTekst().find(grunn) != std::string::npos, forMange) << tjenester.LoggTekst();
        tjenester.Tom();
        CTbXmlKontroll(&handler).Kontroller(u16(dok / (navn + ".xml")), true, true, false, nullptr);
        std::string meldinger;
        for (const auto& m : tjenester.Meldinger())
            meldinger += std::to_string(m.nr) + ":" + u8(m.etikett) + u8(m.tekst) + "\n";
        EXPECT_EQ(meldinger.find("1166:" + navn + ".xsd: " + grunn) != std::string::npos, forMange) << meldinger;
        EXPECT_EQ(nummer().back(), forMange ? 1173 : 1175) << meldinger;
    }
}
