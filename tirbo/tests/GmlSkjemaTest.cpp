// Writing GML with the application schema: templates in schema order with
// the schema's names, ZOZO names from the annotations, geometry properties,
// the merge of a group, the nesting limit; the output validated by xmllint
// against the schema, read back by us and by GDAL's ogrinfo.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "CEgenskap.h"
#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboTjenesterOpptak.h"
#include "CTirboUnntak.h"
#include "Number.h"
#include "CXEntityResolver.h"
#include "CXErrorHandler.h"
#include "GmlIdTabell.h"
#include "GmlKildekart.h"
#include "GmlSkjemaValg.h"
#include "TbXerces.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

extern char** environ;

namespace fs = std::filesystem;
namespace xu = xercesc;
using namespace tirbotest;

namespace {

std::string dok(const std::string& innhold)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app"
  xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c1"
  xsi:schemaLocation="http://example.org/app app.xsd">
<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832"><gml:lowerCorner>0 0</gml:lowerCorner><gml:upperCorner>1000 1000</gml:upperCorner></gml:Envelope></gml:boundedBy>
)" + innhold + "</gml:FeatureCollection>\n";
}

std::string medlem(const std::string& objekt)
{
    return "<gml:featureMember>" + objekt + "</gml:featureMember>\n";
}

// The features in schema order with the schema's names.
const std::string ORDNET =
    medlem(R"(<app:Fastmerke><app:navn>Storgata</app:navn><app:nr>7</app:nr><app:aktiv>true</app:aktiv><app:posisjon><gml:Point><gml:pos>10 20</gml:pos></gml:Point></app:posisjon></app:Fastmerke>)") +
    medlem(R"(<app:Fastmerke><app:navn>Lia</app:navn><app:posisjon><gml:Point><gml:pos>30 40</gml:pos></gml:Point></app:posisjon></app:Fastmerke>)") +
    medlem(R"(<app:Veg><app:navn>E6</app:navn><app:senterlinje><gml:LineString><gml:posList>0 0 10 10 20 0</gml:posList></gml:LineString></app:senterlinje><app:kategori>E</app:kategori></app:Veg>)");
// The same groups out of order, one attribute under its ZOZO name, the
// boolean as ZOZO writes it.
const std::string UORDNET =
    medlem(R"(<app:Fastmerke><app:aktiv>JA</app:aktiv><app:posisjon><gml:Point><gml:pos>10 20</gml:pos></gml:Point></app:posisjon><app:nr>7</app:nr><app:NAVN>Storgata</app:NAVN></app:Fastmerke>)") +
    medlem(R"(<app:Fastmerke><app:posisjon><gml:Point><gml:pos>30 40</gml:pos></gml:Point></app:posisjon><app:navn>Lia</app:navn></app:Fastmerke>)") +
    medlem(R"(<app:Veg><app:kategori>E</app:kategori><app:senterlinje><gml:LineString><gml:posList>0 0 10 10 20 0</gml:posList></gml:LineString></app:senterlinje><app:navn>E6</app:navn></app:Veg>)");

// ogrinfo listing every feature of the document, offline; -1 when it is
// missing.
int ogrinfoOffline(const fs::path& sti, const fs::path& ut)
{
    return kjor({"ogrinfo", "-ro", "-al", "--config", "GML_SKIP_RESOLVE_ELEMS", "ALL", "--config",
                 "GML_DOWNLOAD_WFS_SCHEMA", "NO", "--config", "GDAL_HTTP_TIMEOUT", "1", "--config",
                 "CPL_GDAL_HTTP_PROXY", "127.0.0.1:9", "--config", "GML_SKIP_CORRUPTED_FEATURES", "NO",
                 sti.string()},
                ut);
}


class TirboGmlSkjema : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitierXerces());
        pool = &opool.emplace(xu::XMLPlatformUtils::fgMemoryManager);
        valg.DoSchema = false;
        SettGmlValg(u"Lagrekopi", false);
        for (const char* f : {"app.xsd", "gml.xsd"})
            fs::copy_file(fs::path(ZS_TESTDATA) / "gmlskjema" / f, tmp / f);
        // The grammar from the local files only.
        CTbSkjemaHandler h(&t);
        XmlLeser leser = LagXmlLeser(pool);
        CXEntityResolver resolver(&h, u16(tmp.sti()) + u"/");
        resolver.Installer(*leser);
        leser->setFeature(xu::XMLUni::fgXercesSchema, true);
        leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
        const std::u16string xsd = u16(tmp / "app.xsd");
        std::unique_ptr<xu::InputSource> kilde(resolver.resolveEntity(nullptr, xsd.c_str()));
        ASSERT_TRUE(kilde);
        ASSERT_NE(leser->loadGrammar(*kilde, xu::Grammar::SchemaGrammarType, true), nullptr) << meldinger();
    }
    void TearDown() override { SettGmlValg(u"Lagrekopi", true); }

    bool aapne(const std::string& innhold, const std::string& navn = "data.gml")
    {
        sti = tmp / navn;
        skrivFil(sti, innhold);
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, &valg);
        fil = nullptr;
        return t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status) == 1;
    }
    std::vector<std::string> grupper()
    {
        std::vector<std::string> v;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
            const LC_BGR b{fil, nr};
            std::string s;
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
                for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
                    s += u8(t.LC_GetGi(l)) + "|";
                for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
                    double e = 0, n = 0;
                    t.LC_GetTK(p, &e, &n);
                    s += plat::formatFixed(e, 6) + " " + plat::formatFixed(n, 6) + "|";
                }
            }
            v.push_back(s);
        }
        return v;
    }
    std::unique_ptr<CTirboGeometri> punkt()
    {
        auto p = std::make_unique<CTirboGeometriPunkt>(&t);
        p->SettPunkt(1.0, 2.0, -99999.0);
        return p;
    }
    // The data file's groups written as a new document beside the one read
    // (the writer of groups, whole: the write-back from the bytes has cases
    // of its own), with the grammar given, or the one the reading kept as
    // the driver's write takes it; what follows reads the new document.
    GmlSkriving skriv() { return skrivNytt(pool); }
    GmlSkriving skrivPaaNytt(CTbGmlFil& drv)
    {
        std::optional<xu::XMLGrammarPoolImpl> lagret;
        lagret.emplace(xu::XMLPlatformUtils::fgMemoryManager);
        if (!drv.SkjemaHandler()->LastLagretGrammatikk(fil->Navn, &*lagret))
            lagret.reset();
        return skrivNytt(lagret ? &*lagret : nullptr);
    }
    GmlSkriving skrivNytt(xu::XMLGrammarPool* grammatikk)
    {
        const fs::path lest = UT_TilPath(fil->Navn);
        const fs::path ny = lest.parent_path() / ("ny_" + lest.filename().string());
        CGMLDatafil d(&t, fil);
        if (grammatikk)
            d.SettGrammatikk(grammatikk);
        const GmlSkriving r = d.SkrivNyttDokument(u16(ny));
        if (r == GmlSkriving::Skrevet)
            sti = ny;
        return r;
    }
    // A change the document's form has no room for is refused where it is
    // made; without the map of its bytes the document takes any, and the
    // writer of groups is tried with them.
    void utenKart() { fs::remove(UT_TilPath(GmlKildekartSti(t, fil->Navn))); }
    // xmllint's exit status for the document against the local schema, -1
    // when xmllint is missing; its messages are in xmllint.txt.err.
    int xmllintMotSkjema()
    {
        return kjor({"xmllint", "--noout", "--nonet", "--schema", (tmp / "app.xsd").string(), sti.string()},
                    tmp / "xmllint.txt");
    }
    // The document at sti (the first time) opened with the options and its
    // groups saved as a new document, the work file kept; the new document
    // (at sti from then on).
    std::string aapneOgLagre(CTbSkjemaHandler& h, const GmlValg& v, int16_t modus)
    {
        if (lest.empty())
            lest = sti;
        CTbGmlFil drv(&h, &v);
        fil = nullptr;
        EXPECT_EQ(t.LC_OpenGml(&drv, u16(lest), modus, 0, &fil, &status), 1) << meldinger();
        if (!fil)
            return std::string();
        EXPECT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        return lesFil(sti);
    }
    fs::path lest;
    std::string meldinger() const { return tirbotest::meldinger(opptak); }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    TempKatalog tmp;
    CTirbo t;
    GmlValg valg;
    std::optional<xu::XMLGrammarPoolImpl> opool;
    xu::XMLGrammarPoolImpl* pool = nullptr;
    fs::path sti;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
};

TEST_F(TirboGmlSkjema, SkjemaetsRekkefolgeOgNavnGyldigOgLesesTilbake)
{
    ASSERT_TRUE(aapne(dok(ORDNET), "ordnet.gml")) << meldinger();
    const std::vector<std::string> forventet = grupper();
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);

    ASSERT_TRUE(aapne(dok(UORDNET))) << meldinger();
    ASSERT_EQ(skriv(), GmlSkriving::Skrevet) << meldinger();
    const std::string d = lesFil(sti);
    const size_t navn = d.find("<app:navn>Storgata</app:navn>");
    const size_t nr = d.find("<app:nr>7</app:nr>");
    const size_t aktiv = d.find("<app:aktiv>true</app:aktiv>");
    const size_t pos = d.find("<app:posisjon>");
    ASSERT_NE(navn, std::string::npos) << d;
    EXPECT_LT(navn, nr) << d;
    EXPECT_LT(nr, aktiv) << d;
    EXPECT_LT(aktiv, pos) << d;
    EXPECT_EQ(d.find("NAVN"), std::string::npos) << d;
    EXPECT_LT(d.find("<app:navn>E6"), d.find("<app:senterlinje>")) << d;
    EXPECT_LT(d.find("<app:senterlinje>"), d.find("<app:kategori>E")) << d;

    // Well-formed and valid against the schema, from the local files.
    const int r = xmllintMotSkjema();
    if (r == -1)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err") << d;

    // Our reader gives the groups of the ordered document.
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    ASSERT_TRUE(aapne(d, "tilbake.gml")) << meldinger();
    EXPECT_EQ(grupper(), forventet) << d;
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);

    // GDAL, offline: the same features and fields.
    const fs::path ut = tmp / "ogrinfo.txt";
    if (ogrinfoOffline(sti, ut) < 0)
        GTEST_SKIP() << "ogrinfo is not installed";
    const std::string info = lesFil(ut) + lesFil(ut.string() + ".err");
    EXPECT_NE(info.find("Layer name: Fastmerke"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = Storgata"), std::string::npos) << info;
    EXPECT_NE(info.find("nr (Integer) = 7"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (10 20)"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer name: Veg"), std::string::npos) << info;
    EXPECT_NE(info.find("kategori (String) = E"), std::string::npos) << info;
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
}

TEST_F(TirboGmlSkjema, MalerOgGeometriegenskaper)
{
    ASSERT_TRUE(aapne(dok(ORDNET))) << meldinger();
    CGMLDatafil d(&t, fil);
    d.SettGrammatikk(pool);
    EXPECT_EQ(d.HentObjektMal(u"Finnes"), nullptr);

    auto a = d.HentObjektMal(u"Fastmerke");
    auto b = d.HentObjektMal(u"Fastmerke");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    ASSERT_EQ(a->AntallEgenskaper(), 4u);
    std::vector<std::u16string> navn;
    for (size_t i = 0; i < a->AntallEgenskaper(); ++i)
        navn.push_back(a->GetEgenskap(i)->GetNavn());
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"navn", u"nr", u"aktiv", u"posisjon"}));
    auto* n = dynamic_cast<CGMLEgenskap*>(a->GetEgenskap(0));
    ASSERT_TRUE(n && n->GetZozoNavn());
    EXPECT_EQ(std::u16string(n->GetZozoNavn()), u"NAVN");
    EXPECT_EQ(n->VerdiType, GML_VERDITYPE_STRENG);
    EXPECT_EQ(n->MinForekomst, 1u);
    EXPECT_EQ(dynamic_cast<CGMLEgenskap*>(a->GetEgenskap(2))->VerdiType, GML_VERDITYPE_BOOLSK);
    ASSERT_EQ(a->GeometriEgenskap, a->GetEgenskap(3));
    EXPECT_EQ(a->GeometriEgenskap->ElementArt, GML_ELEMENT_GEOMETRI_INT);
    EXPECT_EQ(std::u16string(a->GetObjtypeEgenskap()->Navnerom), u"http://example.org/app");

    // An optional point and an optional curve: the later one wins; a
    // bounding shape is no geometry.
    auto veg = d.HentObjektMal(u"Veg");
    ASSERT_TRUE(veg && veg->GeometriEgenskap);
    EXPECT_EQ(veg->GeometriEgenskap->GetNavn(), u"senterlinje");
    EXPECT_EQ(dynamic_cast<CGMLEgenskap*>(veg->GetEgenskap(1))->ErGeometri, 0);
    // A mandatory point beats an optional curve.
    auto stolpe = d.HentObjektMal(u"Stolpe");
    ASSERT_TRUE(stolpe && stolpe->GeometriEgenskap);
    EXPECT_EQ(stolpe->GeometriEgenskap->GetNavn(), u"punkt");

    // A generic geometry property is marked but not registered; the merge
    // takes it for the group's geometry.
    auto omr = d.HentObjektMal(u"Omraade");
    ASSERT_TRUE(omr);
    EXPECT_EQ(omr->GeometriEgenskap, nullptr);
    auto* geo = dynamic_cast<CGMLEgenskap*>(omr->GetEgenskap(1));
    ASSERT_TRUE(geo);
    EXPECT_EQ(geo->ErGeometri, 1);
    CGMLDatagruppe r(&t);
    r.SetGnavn(L_PUNKT);
    r.SetGeometri(punkt());
    r.LeggTilEgenskap(std::make_unique<CGMLEgenskap>(2, u"ukjent", u"x"));
    r.LeggTilEgenskap(std::make_unique<CGMLEgenskap>(2, u"navn", u"A"));
    r.LeggTilEgenskap(std::make_unique<CGMLEgenskap>(2, u"navn", u"B"));
    d.FlettGruppe(r, omr.get());
    EXPECT_EQ(omr->GeometriEgenskap, geo);
    ASSERT_NE(omr->GetGeometri(), nullptr);
    // Two values of one name: the template and a copy right after it; what
    // matches nothing comes last.
    std::vector<std::string> ut;
    for (size_t i = 0; i < omr->AntallEgenskaper(); ++i)
        ut.push_back(u8(omr->GetEgenskap(i)->GetNavn() + u"=" + omr->GetEgenskap(i)->GetVerdi()));
    EXPECT_EQ(ut, (std::vector<std::string>{"navn=A", "navn=B", "geometri=", "ukjent=x"}));
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// A nested ZOZO attribute takes the schema's structure: the property, its
// object and the object's members in schema order; two values give two
// properties.
TEST_F(TirboGmlSkjema, NostetEgenskapFaarSkjemaetsStruktur)
{
    ASSERT_TRUE(aapne(dok(ORDNET))) << meldinger();
    {
        CGMLDatafil d(&t, fil);
        d.SettGrammatikk(pool);
        auto m = d.HentObjektMal(u"Eiendom");
        ASSERT_TRUE(m);
        CGMLDatagruppe r(&t);
        for (const auto& [gate, nr] : {std::pair{u"Storgata", u"5"}, std::pair{u"Lia", u"7"}}) {
            auto a = std::make_unique<CGMLEgenskap>(2, u"ADRESSE", u"");
            for (const auto& [n, v] : {std::pair{u"husnr", nr}, std::pair{u"gate", gate}}) {
                auto u = std::make_unique<CGMLEgenskap>(3, n, v);
                u->Aktiv = 1;
                u->SetForelder(a.get());
                a->LeggTilUnderegenskap(std::move(u));
            }
            a->Aktiv = 1;
            r.LeggTilEgenskap(std::move(a));
        }
        d.FlettGruppe(r, m.get());
        std::string ut;
        d.SkrivObjekt(*m, ut);
        std::string kompakt;
        for (char c : ut)
            if (c != ' ' && c != '\r' && c != '\n')
                kompakt += c;
        EXPECT_NE(kompakt.find("<app:Eiendom><app:adresse><app:Adresse><app:gate>Storgata</app:gate><app:husnr>5</app:husnr>"
                               "</app:Adresse></app:adresse><app:adresse><app:Adresse><app:gate>Lia</app:gate>"
                               "<app:husnr>7</app:husnr></app:Adresse></app:adresse></app:Eiendom>"),
                  std::string::npos)
            << ut;
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

TEST_F(TirboGmlSkjema, ForDypNostingGirFeil)
{
    ASSERT_TRUE(aapne(dok(ORDNET))) << meldinger();
    {
        CGMLDatafil d(&t, fil);
        d.SettGrammatikk(pool);
        try {
            d.HentEgenskapMal(u"Dyp");
            ADD_FAILURE() << "no nesting error";
        } catch (const CTirboUnntakUtv& e) {
            EXPECT_EQ(e.Art(), 5);
            EXPECT_EQ(u8(e.HentTekst()), "For mange nivå ved nøsting av egenskap 'Dyp'\n");
        }
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// Without a schema the geometry goes to a new attribute "geometri".
TEST_F(TirboGmlSkjema, UtenSkjemaFaarGeometrienEgenEgenskap)
{
    ASSERT_TRUE(aapne(dok(ORDNET))) << meldinger();
    CGMLDatafil d(&t, fil);
    CGMLDatagruppe r(&t);
    r.SetGnavn(L_PUNKT);
    r.SetGeometri(punkt());
    r.LeggTilEgenskap(std::make_unique<CGMLEgenskap>(2, u"navn", u"A"));
    d.FlettGruppe(r, nullptr);
    ASSERT_NE(r.GeometriEgenskap, nullptr);
    EXPECT_EQ(r.GeometriEgenskap->GetNavn(), u"geometri");
    EXPECT_EQ(r.GeometriEgenskap->ElementArt, GML_ELEMENT_GEOMETRI_INT);
    EXPECT_TRUE(r.GeometriEgenskap->Aktiv);
    ASSERT_NE(r.GetGeometri(), nullptr);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// Without a kept grammar (and a remote schema location) the group's own
// names and order are written.
TEST_F(TirboGmlSkjema, SkrivGmlUtenLagretGrammatikk)
{
    std::string d = dok(UORDNET);
    d.replace(d.find("app.xsd"), 7, "http://127.0.0.1:9/app.xsd");
    ASSERT_TRUE(aapne(d)) << meldinger();
    CTbSkjemaHandler h(&t);
    CTbGmlFil drv(&h, &valg);
    ASSERT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
    const std::string ut = lesFil(sti);
    EXPECT_NE(ut.find("<app:NAVN>Storgata</app:NAVN>"), std::string::npos) << ut;
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

}  // namespace

namespace {

// Read with schema support, the kept grammar gives the writer its templates:
// nothing is fetched while writing.
TEST_F(TirboGmlSkjema, SkrivGmlBrukerGrammatikkenFraLesingen)
{
    valg.DoSchema = true;
    ASSERT_TRUE(aapne(dok(UORDNET))) << meldinger();
    const std::string inn = lesFil(sti);
    // A new feature, its attributes out of the schema's order: the
    // write-back at the close gives it the schema's order and names.
    LC_BGR ny{};
    int32_t snr = 0;
    ASSERT_GE(t.LC_NyGr(fil, u".PUNKT", &ny, &snr), 0);
    for (const char16_t* l : {u"..OBJTYPE Fastmerke", u"..aktiv \"JA\"", u"..nr \"8\"", u"..NAVN \"Lia\""})
        t.LC_PutGi(t.LC_AppGiL(), l);
    t.LC_AppKoL(1);
    t.LC_PutTK(1, 50.0, 60.0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    const std::string d = lesFil(sti);
    // The features read as they were.
    const size_t slutt = inn.rfind("</gml:featureMember>");
    EXPECT_EQ(d.substr(0, slutt), inn.substr(0, slutt)) << d;
    const size_t navn = d.find("<app:navn>Lia</app:navn>", slutt);
    ASSERT_NE(navn, std::string::npos) << d << meldinger();
    EXPECT_LT(navn, d.find("<app:nr>8</app:nr>", slutt)) << d;
    EXPECT_LT(d.find("<app:nr>8</app:nr>", slutt), d.find("<app:aktiv>true</app:aktiv>", slutt)) << d;
}

}  // namespace

namespace {

// Read with the kept grammar, the values are typed and named as the schema
// says; read without schema support the same document gives free text
// attributes, as before.
TEST_F(TirboGmlSkjema, LesingMedSkjemaGirTyperOgNavn)
{
    const std::string innhold =
        dok(ORDNET + medlem(R"(<app:Eiendom><app:adresse><app:Adresse><app:gate>Ringveien</app:gate><app:husnr>3</app:husnr></app:Adresse></app:adresse><app:adresse><app:Adresse><app:gate>Lia</app:gate></app:Adresse></app:adresse><app:ukjent>u</app:ukjent></app:Eiendom>)") +
            medlem(R"(<app:Fastmerke><app:aktiv>false</app:aktiv><app:nr>8</app:nr><app:navn>Bakken</app:navn><app:posisjon><gml:Point><gml:pos>50 60</gml:pos></gml:Point></app:posisjon></app:Fastmerke>)"));
    ASSERT_TRUE(aapne(innhold, "uten.gml")) << meldinger();
    const std::vector<std::string> uten = grupper();
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);

    valg.DoSchema = true;
    ASSERT_TRUE(aapne(innhold, "med.gml")) << meldinger();
    const std::vector<std::string> med = grupper();
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    const std::vector<std::string> forventetUten = {
        ".PUNKT 1:|..OBJTYPE Fastmerke|..navn \"Storgata\"|..nr \"7\"|..aktiv \"true\"|10.000000 20.000000|",
        ".PUNKT 2:|..OBJTYPE Fastmerke|..navn \"Lia\"|30.000000 40.000000|",
        ".KURVE 3:|..OBJTYPE Veg|..navn \"E6\"|..kategori \"E\"|0.000000 0.000000|10.000000 10.000000|20.000000 0.000000|",
        ".OBJEKT 4:|..OBJTYPE Eiendom|..adresse|...Adresse|....gate \"Ringveien\"|....husnr \"3\"|..adresse|...Adresse|"
        "....gate \"Lia\"|..ukjent \"u\"|",
        ".PUNKT 5:|..OBJTYPE Fastmerke|..aktiv \"false\"|..nr \"8\"|..navn \"Bakken\"|50.000000 60.000000|"};
    EXPECT_EQ(uten, forventetUten);
    // Numbers unquoted, booleans as JA/NEI, the annotations' ZOZO names,
    // repeated templates, the schema's order; unknown properties stay free.
    const std::vector<std::string> forventetMed = {
        ".PUNKT 1:|..OBJTYPE Fastmerke|..NAVN \"Storgata\"|..nr 7|..aktiv JA|10.000000 20.000000|",
        ".PUNKT 2:|..OBJTYPE Fastmerke|..NAVN \"Lia\"|30.000000 40.000000|",
        ".KURVE 3:|..OBJTYPE Veg|..navn \"E6\"|..kategori \"E\"|0.000000 0.000000|10.000000 10.000000|20.000000 0.000000|",
        ".OBJEKT 4:|..OBJTYPE Eiendom|..ADRESSE|...Adresse|....gate \"Ringveien\"|....husnr 3|..ADRESSE|...Adresse|"
        "....gate \"Lia\"|..ukjent \"u\"|",
        ".PUNKT 5:|..OBJTYPE Fastmerke|..NAVN \"Bakken\"|..nr 8|..aktiv NEI|50.000000 60.000000|"};
    EXPECT_EQ(med, forventetMed);
}

}  // namespace

// A new document's head: each schema that loads gets an "app" prefix in
// schema order before gml, xsi and xlink, and a schema location; one that
// cannot be loaded is left out.
TEST_F(TirboGmlSkjema, NyttDokumentsHodeFaarSkjemaenesNavnerom)
{
    CTbSkjemaHandler h(&t);
    CGMLDatafil d(&t, &h, u16(tmp / "ny.gml"), u"app.xsd;mangler.xsd;app.xsd");
    ASSERT_TRUE(d.SkrivFilhode());
    const CEgenskap* ns = d.XmlHode().GetXmlns();
    std::vector<std::string> deklarert;
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i) {
        const CEgenskap* e = ns->GetUnderegenskap(static_cast<int32_t>(i));
        deklarert.push_back(u8(e->GetNavn()) + "=" + u8(e->GetVerdi()));
    }
    ASSERT_EQ(deklarert.size(), 4u);
    EXPECT_EQ(deklarert[0], "app=http://example.org/app");
    EXPECT_EQ(deklarert[1].substr(0, 4), "gml=");
    const CEgenskap* lok = d.XmlHode().GetSchemaLocation();
    ASSERT_EQ(lok->AntallUnderegenskaper(), 2u); // the same namespace twice: two locations
    const CEgenskap* forste = lok->GetUnderegenskap(0);
    EXPECT_EQ(u8(forste->GetUnderegenskap(0)->GetVerdi()), "http://example.org/app");
    EXPECT_EQ(u8(forste->GetUnderegenskap(1)->GetVerdi()), "app.xsd");
}

namespace {

// Every schema location of the document is at hand without a download when
// it lies beside the document or in the schema cache; schema support is on
// when each is at hand or an http or https location that the opening
// fetches into the cache.
TEST_F(TirboGmlSkjema, SkjemaTilgjengeligLokaltICacheEllerHentes)
{
    const fs::path cache = tmp / "cache";
    fs::create_directories(cache / "skjema.example.org" / "app");
    skrivFil(cache / "skjema.example.org" / "app" / "app.xsd", "<schema/>");
    fs::create_directories(tmp / "under");
    skrivFil(tmp / "under" / "u.xsd", "<schema/>");
    struct Tilfelle {
        const char* plassering;
        bool tilgjengelig;
        bool kanHentes;
    } tilfeller[] = {
        {"http://example.org/app app.xsd", true, true},
        {"http://example.org/app under/u.xsd", true, true},
        {"http://example.org/app http://skjema.example.org/app/app.xsd", true, true},
        {"http://example.org/app https://skjema.example.org/app/../app/app.xsd", true, true},
        {"http://example.org/app app.xsd http://example.org/b http://skjema.example.org/b.xsd", false, true},
        {"http://example.org/app https://skjema.example.org/c.xsd", false, true},
        {"http://example.org/app mangler.xsd", false, false},
        {"http://example.org/app ../app.xsd", false, false},
        {"http://example.org/app /etc/passwd", false, false},
        {"http://example.org/app ftp://skjema.example.org/app/app.xsd", false, false},
        {"http://example.org/app", false, false},
        {"", false, false},
    };
    CTbSkjemaHandler h(&t);
    h.SetSkjemaKatalog(u16(cache));
    for (const auto& c : tilfeller) {
        std::string d = dok("");
        if (*c.plassering)
            d.replace(d.find("http://example.org/app app.xsd"), 30, c.plassering);
        else
            d.replace(d.find("xsi:schemaLocation"), std::string("xsi:schemaLocation=\"http://example.org/app app.xsd\"").size(), "");
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, d);
        EXPECT_EQ(GmlSkjemaErTilgjengelig(u16(sti), h), c.tilgjengelig) << c.plassering;
        EXPECT_EQ(GmlSkjemaKanHentes(u16(sti), h), c.kanHentes) << c.plassering;
        EXPECT_EQ(GmlValgForDokument(u16(sti), h).DoSchema, c.kanHentes) << c.plassering;
    }
    // Without a schema folder nothing is in a cache, nor can be fetched
    // into one.
    CTbSkjemaHandler utenCache(&t);
    std::string d = dok("");
    d.replace(d.find("http://example.org/app app.xsd"), 30, "http://example.org/app http://skjema.example.org/app/app.xsd");
    skrivFil(tmp / "d.gml", d);
    EXPECT_FALSE(GmlSkjemaErTilgjengelig(u16(tmp / "d.gml"), utenCache));
    EXPECT_FALSE(GmlValgForDokument(u16(tmp / "d.gml"), utenCache).DoSchema);
    // Schema support switched off in the process's options stays off.
    SettGmlValg(u"DoSchema", false);
    EXPECT_FALSE(GmlValgForDokument(u16(tmp / "d.gml"), h).DoSchema);
    SettGmlValg(u"DoSchema", true);
}

// Every gml:id of a document, with how often it occurs.
std::map<std::string, size_t> alleGmlId(const std::string& d)
{
    std::map<std::string, size_t> ider;
    const std::string merke = "gml:id=\"";
    for (size_t i = d.find(merke); i != std::string::npos; i = d.find(merke, i)) {
        i += merke.size();
        const size_t slutt = d.find('"', i);
        if (slutt == std::string::npos)
            break;
        ++ider[d.substr(i, slutt - i)];
    }
    return ider;
}

// ogrinfo's layers, ids, values and geometries of every feature, in order.
std::string ogrTrekk(const fs::path& sti, const fs::path& ut)
{
    if (ogrinfoOffline(sti, ut) < 0)
        return "<ingen ogrinfo>";
    const std::string alt = lesFil(ut);
    std::string trekk;
    size_t i = 0;
    while (i < alt.size()) {
        size_t j = alt.find('\n', i);
        if (j == std::string::npos)
            j = alt.size();
        std::string linje = alt.substr(i, j - i);
        i = j + 1;
        if (linje.rfind("Layer name:", 0) == 0 || linje.rfind("Feature Count:", 0) == 0) {
            trekk += linje + "\n";
            continue;
        }
        if (linje.rfind("  ", 0) != 0)
            continue;
        trekk += linje + "\n";
    }
    return trekk;
}

// A document with a local schema, opened as the programs open it (schema
// support on) and saved, keeps its property names and their order,
// validates against its schema and gives GDAL the same features.
TEST_F(TirboGmlSkjema, LagretMedLokaltSkjemaHolderSkjemaet)
{
    const std::string inn = dok(
        medlem(R"(<app:Veg gml:id="veg.1"><app:navn>E6</app:navn><app:senterlinje><gml:LineString gml:id="veg.1.g" srsName="urn:ogc:def:crs:EPSG::25832"><gml:posList>0 0 10 10 20 0</gml:posList></gml:LineString></app:senterlinje><app:kategori>E</app:kategori></app:Veg>)") +
        medlem(R"(<app:Teig gml:id="teig.7"><app:omraade><gml:Polygon gml:id="teig.7.g" srsName="urn:ogc:def:crs:EPSG::25832"><gml:exterior><gml:LinearRing><gml:posList>0 0 100 0 100 100 0 100 0 0</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></app:omraade><app:navn>Lia</app:navn></app:Teig>)") +
        medlem(R"(<app:Fastmerke gml:id="fm.3"><app:navn>Storgata</app:navn><app:nr>7</app:nr><app:posisjon><gml:Point gml:id="fm.3.g" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>10 20</gml:pos></gml:Point></app:posisjon></app:Fastmerke>)"));
    skrivFil(tmp / "original.gml", inn);
    const std::string foer = ogrTrekk(tmp / "original.gml", tmp / "foer.txt");

    sti = tmp / "data.gml";
    skrivFil(sti, inn);
    CTbSkjemaHandler h(&t);
    const GmlValg v = GmlValgForDokument(u16(sti), h);
    ASSERT_TRUE(v.DoSchema);
    {
        CTbGmlFil drv(&h, &v);
        ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
    }
    CTbGmlFil drv(&h, &v);
    ASSERT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    const std::string d = lesFil(sti);

    // The schema's property names, in the schema's order; none renamed.
    EXPECT_EQ(d.find("app:geometri"), std::string::npos) << d;
    EXPECT_LT(d.find("<app:navn>E6"), d.find("<app:senterlinje>")) << d;
    EXPECT_LT(d.find("<app:senterlinje>"), d.find("<app:kategori>E")) << d;
    EXPECT_LT(d.find("<app:omraade>"), d.find("<app:navn>Lia")) << d;
    EXPECT_LT(d.find("<app:nr>7"), d.find("<app:posisjon>")) << d;
    // The document's ids on its features and geometries, and its geometry
    // elements.
    for (const char* id : {"veg.1", "veg.1.g", "teig.7", "teig.7.g", "fm.3", "fm.3.g"})
        EXPECT_EQ(alleGmlId(d).count(id), 1u) << id << "\n" << d;
    EXPECT_NE(d.find("<gml:LineString gml:id=\"veg.1.g\""), std::string::npos) << d;
    EXPECT_NE(d.find("<gml:Polygon gml:id=\"teig.7.g\""), std::string::npos) << d;
    EXPECT_NE(d.find("<gml:Point gml:id=\"fm.3.g\""), std::string::npos) << d;
    EXPECT_EQ(d.find("Composite"), std::string::npos) << d;

    const int r = xmllintMotSkjema();
    if (r == -1)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err") << d;

    const std::string etter = ogrTrekk(sti, tmp / "etter.txt");
    if (foer == "<ingen ogrinfo>")
        GTEST_SKIP() << "ogrinfo is not installed";
    EXPECT_NE(foer.find("LINESTRING (0 0,10 10,20 0)"), std::string::npos) << foer;
    EXPECT_NE(foer.find("POLYGON ((0 0,100 0,100 100,0 100,0 0))"), std::string::npos) << foer;
    EXPECT_NE(foer.find("nr (Integer) = 7"), std::string::npos) << foer;
    EXPECT_NE(foer.find("gml_id (String) = teig.7"), std::string::npos) << foer;
    EXPECT_EQ(etter, foer) << d;
}

}  // namespace

namespace {

// Features without ids get new ones that never take an id the document
// already has (xmllint checks gml:id as an XML ID); a second save of the
// reused work file writes the same document.
TEST_F(TirboGmlSkjema, NyeIderTarIkkeDokumentetsIder)
{
    auto fastmerke = [](const char* id, const char* geoId, const char* navn, int x) {
        std::string a = id ? std::string(" gml:id=\"") + id + "\"" : std::string();
        std::string g = geoId ? std::string(" gml:id=\"") + geoId + "\"" : std::string();
        return medlem("<app:Fastmerke" + a + "><app:navn>" + navn + "</app:navn><app:posisjon><gml:Point" + g +
                      " srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:pos>" + std::to_string(x) +
                      " 20</gml:pos></gml:Point></app:posisjon></app:Fastmerke>");
    };
    const std::string inn = dok(fastmerke("Fastmerke.2", "PNT.1", "A", 1) + fastmerke(nullptr, nullptr, "B", 2) +
                                fastmerke("Fastmerke.3", "PNT.2", "C", 3) + fastmerke(nullptr, nullptr, "D", 4));
    sti = tmp / "data.gml";
    skrivFil(sti, inn);
    CTbSkjemaHandler h(&t);
    const GmlValg v = GmlValgForDokument(u16(sti), h);
    ASSERT_TRUE(v.DoSchema);
    auto lagre = [&](int16_t modus) { return aapneOgLagre(h, v, modus); };
    const std::string d = lagre(LC_IDX_BYGG);
    const std::map<std::string, size_t> ider = alleGmlId(d);
    for (const auto& [id, antall] : ider)
        EXPECT_EQ(antall, 1u) << id << "\n" << d;
    // The root and the four features with their points.
    EXPECT_EQ(ider.size(), 9u) << d;
    for (const char* id : {"Fastmerke.2", "Fastmerke.3", "PNT.1", "PNT.2"})
        EXPECT_EQ(ider.count(id), 1u) << id << "\n" << d;
    EXPECT_LT(d.find("gml:id=\"Fastmerke.2\""), d.find("<app:navn>A<")) << d;
    EXPECT_LT(d.find("gml:id=\"PNT.1\""), d.find("<app:navn>B<")) << d;

    const int r = xmllintMotSkjema();
    if (r != -1) {
        EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err") << d;
    }

    // Opened again from the same work file and saved: the same document.
    EXPECT_EQ(lagre(LC_IDX_GJENBRUK), d);
}

}  // namespace

namespace {

// The id table is a file in the index folder: it is read as outside input,
// a line that is not one of its own is left out, a value that would break a
// line is not written.
TEST(TirboGmlIdTabell, SkadedeLinjerUtelates)
{
    TempKatalog tmp;
    const std::u16string sti = u16(tmp / "d.gid");
    skrivFil(tmp / "d.gid", std::string("1\tveg.1\tveg.1.g\tLineString\n"
                                        "2\tp\xC3\xB8\t\t\n"          // UTF-8, no geometry
                                        "-3\ta\tb\tc\n"                // negative
                                        "4x\ta\tb\tc\n"                // trailing characters
                                        "99999999999\ta\tb\tc\n"       // out of range
                                        "5\ta\tb\n"                    // too few fields
                                        "6\ta\tb\tc\td\n"              // too many
                                        "\n\t\t\t\n"                   // empty
                                        "7\tsist\t\tPolygon"));        // no line end
    const GmlIdTabell tab = GmlLesIdTabell(sti);
    const auto& t = tab.grupper;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t.at(1).objekt, u"veg.1");
    EXPECT_EQ(t.at(1).geometri, u"veg.1.g");
    EXPECT_EQ(t.at(1).element, u"LineString");
    EXPECT_EQ(t.at(2).objekt, u"pø");
    EXPECT_TRUE(t.at(2).geometri.empty());
    EXPECT_EQ(t.at(7).element, u"Polygon");
    EXPECT_TRUE(GmlLesIdTabell(u16(tmp / "mangler.gid")).grupper.empty());

    GmlIdTabell ut;
    ut.grupper[1].objekt = u"a\tb";
    ut.grupper[1].geometri = u"g";
    ut.grupper[1].element = u"Point";
    ut.grupper[2].objekt = u"c";
    ut.grupper[2].geometri = u"d\ne";
    ASSERT_TRUE(GmlSkrivIdTabell(ut, sti));
    const auto inn = GmlLesIdTabell(sti).grupper;
    ASSERT_EQ(inn.size(), 2u);
    EXPECT_TRUE(inn.at(1).objekt.empty());
    EXPECT_EQ(inn.at(1).geometri, u"g");
    EXPECT_EQ(inn.at(2).objekt, u"c");
    EXPECT_TRUE(inn.at(2).geometri.empty());
}

}  // namespace

namespace {

// The GML elements of a document in document order.
std::vector<std::string> gmlElementer(const std::string& d)
{
    std::vector<std::string> v;
    for (size_t i = d.find("<gml:"); i != std::string::npos; i = d.find("<gml:", i + 1)) {
        const size_t a = i + 5;
        const size_t slutt = d.find_first_of(" />\r\n", a);
        v.push_back(d.substr(a, slutt - a));
    }
    return v;
}

std::string omraade(const std::string& id, const std::string& geometri)
{
    return medlem("<app:Omraade gml:id=\"" + id + "\"><app:navn>" + id + "</app:navn><app:geometri>" + geometri +
                  "</app:geometri></app:Omraade>");
}

std::string linearRing(const std::string& pos)
{
    return "<gml:LinearRing><gml:posList>" + pos + "</gml:posList></gml:LinearRing>";
}

std::string kurve(const std::string& id, const std::string& segment, const std::string& pos)
{
    return "<gml:Curve gml:id=\"" + id + "\"><gml:segments><gml:" + segment + "><gml:posList>" + pos +
           "</gml:posList></gml:" + segment + "></gml:segments></gml:Curve>";
}

// Every geometry form the reader takes, with ids on every object; a curve
// longer than a group holds.
std::string alleFormer(size_t langKurve)
{
    std::string lang;
    for (size_t i = 0; i < langKurve; ++i)
        lang += (i ? " " : "") + std::to_string(1000 + i % 500) + " " + std::to_string(i / 500);
    return dok(
        omraade("o1", kurve("o1.g", "LineStringSegment", "0 0 10 10 20 0")) +
        omraade("o2", kurve("o2.g", "Arc", "0 0 1 1 2 0")) +
        omraade("o3", "<gml:CompositeCurve gml:id=\"o3.g\"><gml:curveMember>" +
                          kurve("o3.c", "LineStringSegment", "30 0 40 10") +
                          "</gml:curveMember></gml:CompositeCurve>") +
        omraade("o4", "<gml:MultiCurve gml:id=\"o4.g\"><gml:curveMember><gml:LineString gml:id=\"o4.l1\"><gml:posList>0 50 "
                      "10 60</gml:posList></gml:LineString></gml:curveMember><gml:curveMember>" +
                          kurve("o4.c2", "LineStringSegment", "20 50 30 60 40 50") +
                          "</gml:curveMember><gml:curveMember><gml:LineString gml:id=\"o4.l3\"><gml:posList>50 50 60 "
                          "60</gml:posList></gml:LineString></gml:curveMember></gml:MultiCurve>") +
        omraade("o5", "<gml:MultiPoint gml:id=\"o5.g\"><gml:pointMember><gml:Point gml:id=\"o5.p1\"><gml:pos>1 "
                      "2</gml:pos></gml:Point></gml:pointMember><gml:pointMember><gml:Point gml:id=\"o5.p2\"><gml:pos>3 "
                      "4</gml:pos></gml:Point></gml:pointMember><gml:pointMember><gml:Point "
                      "gml:id=\"o5.p3\"><gml:pos>5 6</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint>") +
        omraade("o6", "<gml:MultiPoint gml:id=\"o6.g\"><gml:pointMembers><gml:Point gml:id=\"o6.p1\"><gml:pos>7 "
                      "8</gml:pos></gml:Point><gml:Point gml:id=\"o6.p2\"><gml:pos>9 "
                      "10</gml:pos></gml:Point></gml:pointMembers></gml:MultiPoint>") +
        omraade("o7", "<gml:Surface gml:id=\"o7.g\"><gml:patches><gml:PolygonPatch><gml:exterior>" +
                          linearRing("100 0 200 0 200 100 100 100 100 0") + "</gml:exterior><gml:interior>" +
                          linearRing("120 20 120 40 140 40 120 20") +
                          "</gml:interior></gml:PolygonPatch></gml:patches></gml:Surface>") +
        omraade("o8", "<gml:MultiSurface gml:id=\"o8.g\"><gml:surfaceMember><gml:Polygon gml:id=\"o8.p1\"><gml:exterior>" +
                          linearRing("300 0 400 0 400 100 300 0") +
                          "</gml:exterior></gml:Polygon></gml:surfaceMember><gml:surfaceMember><gml:Polygon "
                          "gml:id=\"o8.p2\"><gml:exterior>" +
                          linearRing("500 0 600 0 600 100 500 0") +
                          "</gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>") +
        omraade("o9", "<gml:CompositeSurface gml:id=\"o9.g\"><gml:surfaceMember><gml:Surface "
                      "gml:id=\"o9.s1\"><gml:patches><gml:PolygonPatch><gml:exterior>" +
                          linearRing("700 0 800 0 800 100 700 0") +
                          "</gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></gml:surfaceMember></"
                          "gml:CompositeSurface>") +
        omraade("o10", "<gml:Polygon gml:id=\"o10.g\"><gml:exterior><gml:Ring><gml:curveMember><gml:LineString "
                       "gml:id=\"o10.k1\"><gml:posList>0 200 100 200 100 300</gml:posList></gml:LineString></"
                       "gml:curveMember><gml:curveMember>" +
                           kurve("o10.k2", "LineStringSegment", "100 300 0 300 0 200") +
                           "</gml:curveMember></gml:Ring></gml:exterior></gml:Polygon>") +
        omraade("o11", "<gml:LineString gml:id=\"o11.g\"><gml:posList>" + lang + "</gml:posList></gml:LineString>"));
}

// A document read and saved unchanged, as the programs open it (schema
// support on, the schema beside it), has the same geometry elements in the
// same order with the same ids, validates against its schema and gives GDAL
// the same features and geometries; saved again from the reused work file
// it is the same document.
TEST_F(TirboGmlSkjema, HverGeometriformOgIdBeholdes)
{
    const std::string inn = alleFormer(250000);
    skrivFil(tmp / "original.gml", inn);
    sti = tmp / "data.gml";
    skrivFil(sti, inn);
    CTbSkjemaHandler h(&t);
    const GmlValg v = GmlValgForDokument(u16(sti), h);
    ASSERT_TRUE(v.DoSchema);
    auto lagre = [&](int16_t modus) { return aapneOgLagre(h, v, modus); };
    const std::string d = lagre(LC_IDX_BYGG);
    EXPECT_EQ(alleGmlId(d), alleGmlId(inn)) << d.substr(0, 20000);
    EXPECT_EQ(gmlElementer(d), gmlElementer(inn)) << d.substr(0, 20000);

    const int r = xmllintMotSkjema();
    if (r != -1) {
        EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err");
    }
    const std::string foer = ogrTrekk(tmp / "original.gml", tmp / "foer.txt");
    if (foer != "<ingen ogrinfo>") {
        EXPECT_NE(foer.find("MULTILINESTRING ((0 50,10 60),(20 50,30 60,40 50),(50 50,60 60))"), std::string::npos)
            << foer.substr(0, 5000);
        EXPECT_NE(foer.find("MULTIPOINT ((1 2),(3 4),(5 6))"), std::string::npos) << foer.substr(0, 5000);
        EXPECT_EQ(ogrTrekk(sti, tmp / "etter.txt"), foer);
    }
    EXPECT_EQ(lagre(LC_IDX_GJENBRUK), d);
}

}  // namespace

namespace {

// A real document without a schema (the sample of the suite): surfaces of
// references to boundaries that are features, one turned by an
// OrientableCurve. Saved unchanged it keeps its elements and ids, its
// references as it had them, and gives GDAL the same features. With whole
// geometry (the HELEIDGEO switch, on by default) the referred boundaries
// are written inline in the same surfaces, rings and ids.
TEST_F(TirboGmlSkjema, EksempeldokumentBeholderFormeneSine)
{
    const fs::path kilde = fs::path(ZS_TESTDATA) / ".." / ".." / "sample" / "Hytter.gml";
    const std::string inn = lesFil(kilde);
    ASSERT_FALSE(inn.empty()) << kilde;
    skrivFil(tmp / "original.gml", inn);
    const std::string foer = ogrTrekk(tmp / "original.gml", tmp / "foer.txt");
    for (const bool helGeo : {false, true}) {
        SCOPED_TRACE(helGeo ? "HELEIDGEO 1" : "HELEIDGEO 0");
        sti = tmp / (helGeo ? "hel.gml" : "ref.gml");
        skrivFil(sti, inn);
        CTbSkjemaHandler h(&t);
        GmlValg v = GmlValgForDokument(u16(sti), h);
        EXPECT_FALSE(v.DoSchema);
        v.HelGeo = helGeo;
        {
            CTbGmlFil drv(&h, &v);
            ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
            ASSERT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        const std::string d = lesFil(sti);
        const std::map<std::string, size_t> ider = alleGmlId(d);
        for (const auto& [id, antall] : alleGmlId(inn))
            EXPECT_EQ(ider.count(id), 1u) << id << "\n" << d;
        if (!helGeo) {
            // The OrientableCurve had no id; GML 3.2 asks for one on every
            // geometry, so it gets a new one.
            EXPECT_EQ(ider.size(), alleGmlId(inn).size() + 1) << d;
            EXPECT_EQ(gmlElementer(d), gmlElementer(inn)) << d;
            EXPECT_NE(d.find("<gml:curveMember xlink:href=\"#gk1\"/>"), std::string::npos) << d;
        } else {
            EXPECT_EQ(d.find("xlink:href"), std::string::npos) << d;
            EXPECT_NE(d.find("<gml:Surface gml:id=\"bs2\""), std::string::npos) << d;
            // Four boundaries inline, each a curve with an id of its own.
            EXPECT_EQ(ider.size(), alleGmlId(inn).size() + 4) << d;
        }
        const int r = kjor({"xmllint", "--noout", "--nonet", sti.string()}, tmp / "xmllint.txt");
        if (r != -1) {
            EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err");
        }
        if (foer == "<ingen ogrinfo>")
            continue;
        const std::string etter = ogrTrekk(sti, tmp / "etter.txt");
        if (!helGeo) {
            EXPECT_EQ(etter, foer) << d;
            continue;
        }
        // GDAL does not follow the references offline, so only the saved
        // document's surfaces have geometries: the rings of the boundaries,
        // the second with the first boundary turned. Every other feature is
        // the same.
        const std::string beite = "Layer name: Beite";
        EXPECT_EQ(etter.substr(0, etter.find(beite)), foer.substr(0, foer.find(beite)));
        EXPECT_EQ(foer.find("POLYGON"), std::string::npos) << foer;
        for (const char* flate : {"POLYGON ((262838.84 6656150.79,262856.97 6656350.09,262657.68 6656368.21,"
                                  "262639.55 6656168.91,262838.84 6656150.79))",
                                  "POLYGON ((262838.84 6656150.79,263038.14 6656132.67,263056.26 6656331.96,"
                                  "262856.97 6656350.09,262838.84 6656150.79))"})
            EXPECT_NE(etter.find(flate), std::string::npos) << flate << "\n" << etter.substr(etter.find(beite));
    }
}

}  // namespace

namespace {

// What was changed after reading no longer fits its form: that geometry
// is written in the default form (its own id kept), a changed point fits
// and is written in the form with the new position, and the member of a
// multi-curve whose neighbour was deleted becomes a feature of its own.
// The document stays valid with unique ids.
TEST_F(TirboGmlSkjema, EndretGeometriUtenforFormenSkrivesSomStandard)
{
    sti = tmp / "data.gml";
    skrivFil(sti, alleFormer(3));
    CTbSkjemaHandler h(&t);
    const GmlValg v = GmlValgForDokument(u16(sti), h);
    ASSERT_TRUE(v.DoSchema);
    {
        CTbGmlFil drv(&h, &v);
        ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
    }
    utenKart();
    auto grupperMed = [&](const std::string& navn) {
        std::vector<int32_t> nr;
        const std::vector<std::string> alle = grupper();
        for (size_t i = 0; i < alle.size(); ++i)
            if (alle[i].find("..navn \"" + navn + "\"|") != std::string::npos)
                nr.push_back(static_cast<int32_t>(i + 1));
        return nr;
    };
    auto les = [&](int32_t nr) {
        const LC_BGR b{fil, nr};
        return t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0;
    };
    // A swarm with one point less.
    const std::vector<int32_t> sverm = grupperMed("o5");
    ASSERT_EQ(sverm.size(), 1u);
    ASSERT_TRUE(les(sverm[0]));
    ASSERT_EQ(t.LC_DelKoL(3, 1), 2);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    // The middle member of the multi-curve deleted.
    const std::vector<int32_t> kurver = grupperMed("o4");
    ASSERT_EQ(kurver.size(), 3u);
    ASSERT_TRUE(les(kurver[1]));
    ASSERT_TRUE(t.LC_DelGr());
    // A point of a polygon's boundary moved.
    const std::vector<std::string> alle = grupper();
    int32_t grense = -1;
    for (size_t i = 0; i < alle.size(); ++i)
        if (alle[i].find("300.000000 0.000000|400.000000 0.000000|") != std::string::npos)
            grense = static_cast<int32_t>(i + 1);
    ASSERT_GT(grense, 0);
    ASSERT_TRUE(les(grense));
    t.LC_PutTK(2, 410.0, 0.0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    {
        CTbGmlFil drv(&h, &v);
        ASSERT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    const std::string d = lesFil(sti);
    for (const auto& [id, antall] : alleGmlId(d))
        EXPECT_EQ(antall, 1u) << id << "\n" << d;
    const int r = xmllintMotSkjema();
    if (r != -1) {
        EXPECT_EQ(r, 0) << lesFil(tmp / "xmllint.txt.err") << d;
    }
    auto del = [&](const std::string& id) {
        const size_t a = d.find("gml:id=\"" + id + "\"");
        return a == std::string::npos ? std::string() : d.substr(a, d.find("</app:Omraade>", a) - a);
    };
    // The swarm: its id, two points, no longer the document's point ids.
    const std::string o5 = del("o5");
    EXPECT_NE(o5.find("<gml:MultiPoint gml:id=\"o5.g\""), std::string::npos) << o5;
    EXPECT_EQ(gmlElementer(o5), (std::vector<std::string>{"MultiPoint", "pointMember", "Point", "pos", "pointMember",
                                                          "Point", "pos"}))
        << o5;
    EXPECT_EQ(o5.find("o5.p"), std::string::npos) << o5;
    // The multi-curve's first member alone, the last a feature of its own.
    const std::string o4 = del("o4");
    EXPECT_EQ(o4.find("o4.c2"), std::string::npos) << o4;
    EXPECT_EQ(o4.find("MultiCurve"), std::string::npos) << o4;
    EXPECT_NE(d.find("60.000 60.000"), std::string::npos) << d;
    // The moved point, in the document's form.
    const std::string o8 = del("o8");
    EXPECT_NE(o8.find("<gml:Polygon gml:id=\"o8.p1\""), std::string::npos) << o8;
    EXPECT_NE(o8.find("300.000 0.000 410.000 0.000 400.000 100.000 300.000 0.000"), std::string::npos) << o8;
}

}  // namespace

namespace {

// The form and the parts travel through the table file; a form text is
// outside input too: a damaged one is refused, never half read.
TEST(TirboGmlIdTabell, FormOgDelerGjennomFilen)
{
    TempKatalog tmp;
    const std::u16string sti = u16(tmp / "d.gid");
    GmlIdTabell ut;
    ut.dokument = u"samling 1";
    GmlFormOpptak opptak;
    opptak.Start(u"MultiCurve", true, u"m (1)=%", u"", u"");
    opptak.Start(u"curveMember", true, u"", u"#k 1", u"");
    EXPECT_FALSE(opptak.Slutt());
    opptak.Start(u"curveMember", true, u"", u"", u"");
    opptak.Start(u"OrientableCurve", true, u"o\tø", u"", u"-");
    EXPECT_FALSE(opptak.Slutt());
    EXPECT_FALSE(opptak.Slutt());
    EXPECT_TRUE(opptak.Slutt());
    ut.grupper[4].objekt = u"f";
    ut.grupper[4].form = opptak.Ta();
    ut.grupper[4].deler = {{5, false}, {6, true}};
    ASSERT_TRUE(GmlSkrivIdTabell(ut, sti));
    const GmlIdTabell inn = GmlLesIdTabell(sti);
    EXPECT_EQ(inn.dokument, u"samling 1");
    ASSERT_EQ(inn.grupper.count(4), 1u);
    EXPECT_EQ(inn.grupper.at(4).deler, ut.grupper[4].deler);
    GmlForm f;
    ASSERT_TRUE(GmlLesForm(inn.grupper.at(4).form, f)) << u8(inn.grupper.at(4).form);
    EXPECT_EQ(f.navn, u"MultiCurve");
    EXPECT_EQ(f.id, u"m (1)=%");
    ASSERT_EQ(f.barn.size(), 2u);
    EXPECT_EQ(f.barn[0].href, u"#k 1");
    ASSERT_EQ(f.barn[1].barn.size(), 1u);
    EXPECT_EQ(f.barn[1].barn[0].id, u"o\tø");
    EXPECT_EQ(f.barn[1].barn[0].orientering, u"-");
    EXPECT_EQ(GmlFormIder(inn.grupper.at(4).form), (std::vector<std::u16string>{u"m (1)=%", u"o\tø"}));

    // Something that is no GML element inside a geometry, or the older
    // gml:coord (an element a number): no form is kept.
    for (const std::u16string_view navn : {u"annet", u"coord"}) {
        GmlFormOpptak o;
        o.Start(u"LineString", true, u"l", u"", u"");
        o.Start(navn, navn != u"annet", u"", u"", u"");
        o.Slutt();
        EXPECT_TRUE(o.Slutt());
        EXPECT_TRUE(o.Ta().empty());
    }
    // gml:coordinates stands as the list it is: a point's position, a
    // curve's list.
    for (const auto& [geometri, form] : {std::pair{u"Point", u"(Point id=l (pos ) )"},
                                         std::pair{u"LineString", u"(LineString id=l (posList ) )"}}) {
        GmlFormOpptak o;
        o.Start(geometri, true, u"l", u"", u"");
        o.Start(u"coordinates", true, u"", u"", u"");
        o.Slutt();
        EXPECT_TRUE(o.Slutt());
        EXPECT_EQ(o.Ta(), form);
    }

    std::u16string dyp;
    for (int i = 0; i < 100; ++i)
        dyp += u"(a ";
    for (int i = 0; i < 100; ++i)
        dyp += u") ";
    for (const std::u16string& feil :
         {std::u16string(u""), std::u16string(u"(Point"), std::u16string(u"(Point ) )"), std::u16string(u"(Point ) (Point )"),
          std::u16string(u"id=x (Point )"), std::u16string(u"(Point farge=rod )"), std::u16string(u"(Point id=%4 )"),
          std::u16string(u"(Point id=%G1 )"), std::u16string(u"( )"), std::u16string(u"(Point x )"), dyp})
        EXPECT_FALSE(GmlLesForm(feil, f)) << u8(feil);

    // Parts that are no serial numbers leave the line out.
    skrivFil(tmp / "d.gid", std::string("1\ta\tb\tPoint\t(Point )\t\n"
                                        "2\ta\tb\tc\t\t5 x\n"
                                        "3\ta\tb\tc\t\t0\n"
                                        "4\ta\tb\tc\t\t+-4\n"
                                        "5\ta\tb\tc\t\t+7  8\n"
                                        "D\tx\ty\n"));
    const GmlIdTabell skadet = GmlLesIdTabell(sti);
    EXPECT_TRUE(skadet.dokument.empty());
    ASSERT_EQ(skadet.grupper.size(), 1u);
    EXPECT_EQ(skadet.grupper.at(1).form, u"(Point )");
}

}  // namespace

namespace {

// A swarm of more points than a group holds is kept as two swarms; saved,
// it is the one multi-point again with every point's id.
TEST_F(TirboGmlSkjema, LangSvermBlirEttObjektIgjen)
{
    const int32_t antall = LC_MAX_PKT + 1;
    std::string punkter;
    punkter.reserve(static_cast<size_t>(antall) * 64);
    for (int32_t i = 0; i < antall; ++i)
        punkter += "<gml:pointMember><gml:Point gml:id=\"q" + std::to_string(i) + "\"><gml:pos>" +
                   std::to_string(i % 1000) + " " + std::to_string(i / 1000) +
                   "</gml:pos></gml:Point></gml:pointMember>";
    const std::string inn =
        dok(omraade("s1", "<gml:MultiPoint gml:id=\"s1.g\">" + punkter + "</gml:MultiPoint>") +
            omraade("s2", "<gml:Point gml:id=\"s2.g\"><gml:pos>1 1</gml:pos></gml:Point>"));
    sti = tmp / "data.gml";
    skrivFil(sti, inn);
    CTbSkjemaHandler h(&t);
    const GmlValg v = GmlValgForDokument(u16(sti), h);
    {
        CTbGmlFil drv(&h, &v);
        ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
        // Two swarm groups and the point.
        EXPECT_EQ(fil->lAntGr, 4);
        ASSERT_EQ(skrivPaaNytt(drv), GmlSkriving::Skrevet) << meldinger();
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    const std::string d = lesFil(sti);
    EXPECT_EQ(alleGmlId(d), alleGmlId(inn));
    EXPECT_EQ(gmlElementer(d), gmlElementer(inn));
    EXPECT_NE(d.find("<gml:Point gml:id=\"q200000\">"), std::string::npos);
    EXPECT_NE(d.find(">0.000 200.000</gml:pos>"), std::string::npos);
}

// A field goes over as UTF-8, ASCII or not; one that carries a tab or a
// line end is left empty, the fields after it kept.
TEST(TirboGmlIdTabell, FeltSomUtf8UtenSkilletegn)
{
    TempKatalog tmp;
    GmlIdTabell t;
    t.grupper[2] = GmlIder{u"a-1", u"blåbær", u"x\ty", u"(Point id=é )", {}};
    t.grupper[3] = GmlIder{u"r\rn", u"n\n", u"Point", u"", {{4, true}}};
    const std::u16string sti = u16(tmp / "f.gid");
    ASSERT_TRUE(GmlSkrivIdTabell(t, sti));
    EXPECT_EQ(lesFil(tmp / "f.gid"), "2\ta-1\tbl\xc3\xa5" "b\xc3\xa6r\t\t(Point id=\xc3\xa9 )\t\n"
                                     "3\t\t\tPoint\t\t+4\n");
}

// Fields that are printable ASCII go over at once; a control character or
// DEL goes over as it is too, and fields far longer than the usual entry
// (together past what one line is made in) are whole.
TEST(TirboGmlIdTabell, VanligeOgUvanligeFelt)
{
    TempKatalog tmp;
    GmlIdTabell t;
    const std::u16string lang(250, u'k');
    t.grupper[1] = GmlIder{u"p0", u"pg0", u"Point", u"(Point id=pg0 (pos ) )", {}};
    t.grupper[2] = GmlIder{u"a\x01", u"\x7F", u" ~", u"", {{3, false}}};
    t.grupper[4] = GmlIder{lang, lang, u"LineString", lang, {{5, true}, {6, false}}};
    t.grupper[7] = GmlIder{std::u16string(251, u'm'), u"", u"", std::u16string(4, u'n'), {}};
    const std::u16string sti = u16(tmp / "v.gid");
    ASSERT_TRUE(GmlSkrivIdTabell(t, sti));
    const std::string k(250, 'k');
    EXPECT_EQ(lesFil(tmp / "v.gid"), "1\tp0\tpg0\tPoint\t(Point id=pg0 (pos ) )\t\n"
                                     "2\ta\x01\t\x7F\t ~\t\t3\n"
                                     "4\t" + k + "\t" + k + "\tLineString\t" + k + "\t+5 6\n"
                                     "7\t" + std::string(251, 'm') + "\t\t\tnnnn\t\n");
    const GmlIdTabell inn = GmlLesIdTabell(sti);
    ASSERT_EQ(inn.grupper.size(), 4u);
    EXPECT_EQ(inn.grupper.at(4).form, lang);
    EXPECT_EQ(inn.grupper.at(2).objekt, u"a\x01");
}

// Entries made group by group, out of number order and one number twice,
// give the file that the table's map gives (the last entry of a number);
// in number order they are written as they came.
TEST(TirboGmlIdTabell, OppforingerSomKartet)
{
    TempKatalog tmp;
    const std::vector<std::vector<int32_t>> rekker = {{3, 1, 7, 3, 2, 7, 7, 5}, {1, 2, 3, 5, 8}, {}};
    for (const std::vector<int32_t>& nr : rekker) {
        GmlIdTabell kart;
        kart.dokument = u"rot";
        GmlIdTabellSkriver skriver;
        for (size_t i = 0; i < nr.size(); ++i) {
            GmlIder ider;
            ider.objekt = u"o" + std::u16string(1, static_cast<char16_t>(u'a' + i));
            ider.form = i % 2 ? u"(Point )" : u"";
            ider.element = i == 2 ? u"blåbær" : u"";
            ider.deler = {{static_cast<int32_t>(10 + i), i % 3 == 0}};
            kart.grupper[nr[i]] = ider;
            skriver.LeggTil(nr[i], ider.objekt, ider.geometri, ider.element, ider.form, ider.deler);
        }
        const std::u16string a = u16(tmp / "a.gid"), b = u16(tmp / "b.gid");
        ASSERT_TRUE(GmlSkrivIdTabell(kart, a));
        ASSERT_TRUE(skriver.Skriv(kart.dokument, b));
        EXPECT_EQ(lesFil(tmp / "b.gid"), lesFil(tmp / "a.gid"));
        if (nr.size() == 8) {
            EXPECT_NE(lesFil(tmp / "a.gid").find("7\tog"), std::string::npos) << lesFil(tmp / "a.gid");
        }
        if (nr.empty()) {
            EXPECT_EQ(lesFil(tmp / "b.gid"), "D\trot\n");
        }
    }
}

}  // namespace

namespace {

// A schema that includes a local file which is no schema document (a text,
// another XML document, an HTML page, nothing): the reading says so in its
// own words with the file and the line of its root element, not the
// parser's English, and reads the document without the schema.
TEST_F(TirboGmlSkjema, SkjemaSomTarMedEnFilSomIkkeErSkjemaSierHvorfor)
{
    struct Tilfelle {
        const char* navn;
        std::string innhold;
        std::string grunn;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"tekst", "Dette er ikke et skjema\nbare tekst\n",
         "Filen er ikke et XML-skjema: den har ikke noe XML-element (linje 1)"},
        {"tom", "", "Filen er ikke et XML-skjema: den har ikke noe XML-element (linje 1)"},
        {"et GML-dokument", "<?xml version=\"1.0\"?>\n<!-- ikke skjema -->\n<gml:FeatureCollection "
                            "xmlns:gml=\"http://www.opengis.net/gml/3.2\"/>\n",
         "Filen er ikke et XML-skjema: rotelementet er gml:FeatureCollection, ikke schema i navnerommet "
         "http://www.w3.org/2001/XMLSchema (linje 3)"},
        {"schema i et annet navnerom", "<schema xmlns=\"http://example.org/ikke\"/>\n",
         "Filen er ikke et XML-skjema: rotelementet er schema, ikke schema i navnerommet "
         "http://www.w3.org/2001/XMLSchema (linje 1)"},
        {"HTML", "<html><body>ikke et skjema</body></html>\n",
         "Filen er ikke et XML-skjema: rotelementet er html, ikke schema i navnerommet "
         "http://www.w3.org/2001/XMLSchema (linje 1)"},
    };
    skrivFil(tmp / "med.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="http://example.org/app"
  elementFormDefault="qualified">
  <xs:include schemaLocation="ikke.xsd"/>
  <xs:element name="Ting" type="xs:string"/>
</xs:schema>
)");
    const std::string inn = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c1"
  xsi:schemaLocation="http://example.org/app med.xsd">
<gml:featureMember><app:Ting gml:id="t1"><app:navn>X</app:navn></app:Ting></gml:featureMember>
</gml:FeatureCollection>
)";
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        skrivFil(tmp / "ikke.xsd", tf.innhold);
        sti = tmp / "med.gml";
        skrivFil(sti, inn);
        fs::remove_all(tmp / "_idx_med_gml");
        opptak.Tom();
        CTbSkjemaHandler h(&t);
        const GmlValg v = GmlValgForDokument(u16(sti), h);
        ASSERT_TRUE(v.DoSchema);
        CTbGmlFil drv(&h, &v);
        ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
        EXPECT_EQ(drv.AntallGrupper(), 1);
        const std::string logg = opptak.LoggTekst() + meldinger();
        EXPECT_NE(logg.find(u8(UT_FraPath(tmp / "ikke.xsd")) + "\"\n" + tf.grunn), std::string::npos) << logg;
        EXPECT_NE(logg.find("Fortsetter uten skjemastøtte"), std::string::npos) << logg;
        for (const char* engelsk : {"invalid document structure", "root element", "expected"})
            EXPECT_EQ(logg.find(engelsk), std::string::npos) << engelsk << "\n" << logg;
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

}  // namespace
