// Reading GML documents into a base: features, properties and references as
// groups, every geometry kind, the reference-system forms and their axis
// orders, the head's area and coordinate system, the failures that stop a
// reading, cancelling, reusing the work file, and a document written by
// GDAL's ogr2ogr.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <cstring>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterOpptak.h"
#include "CTirboUnntak.h"
#include "GmlIdTabell.h"
#include "GmlPosisjonsdesimaler.h"
#include "GmlRotform.h"
#include "GmlTestDokument.h"
#include "LitenDisk.h"
#include "Number.h"
#include "ResidentMemory.h"
#include "SAX2ZOZOHandlers.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

using gmltest::dok;
using gmltest::medlem;

// Attributes a0="1" a1="1" ... of the count, as a start tag holds them.
std::string attributter(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += " a" + std::to_string(i) + "=\"1\"";
    return s;
}

// Namespace declarations of the count.
std::string navnerom(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += " xmlns:p" + std::to_string(i) + "=\"urn:p:" + std::to_string(i) + "\"";
    return s;
}

// The refusal of a start tag with too many attributes: its element and the
// place of its '<'.
std::string forMange(const std::string& element, int linje, int kolonne)
{
    return "\nElementet " + element + " har flere enn 457 attributter og navneromsdeklarasjoner, så mange navn som en "
           "fil i basen kan holde; dokumentet leses ikke\nLinje " + std::to_string(linje) + ", kolonne " +
           std::to_string(kolonne) + "\nInnlesing av fil avbrytes";
}

// A document of UTF-8 bytes as UTF-16, little-endian with its byte-order
// mark, its declaration saying so.
std::string utf16(std::string d)
{
    const size_t e = d.find("encoding=\"UTF-8\"");
    if (e != std::string::npos)
        d.replace(e, 16, "encoding=\"UTF-16\"");
    std::u16string u;
    UT_Utf8TilUnicode(d, u);
    std::string ut = "\xFF\xFE";
    for (const char16_t c : u) {
        ut += static_cast<char>(c & 0xFF);
        ut += static_cast<char>(c >> 8);
    }
    return ut;
}

std::string erstatt(std::string s, const std::string& fra, const std::string& til)
{
    const size_t p = s.find(fra);
    if (p != std::string::npos)
        s.replace(p, fra.size(), til);
    return s;
}

// The words of a text with one blank between them.
std::string ord(const std::string& s)
{
    std::string ut;
    for (size_t i = 0; i < s.size();) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t a = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > a)
            ut += (ut.empty() ? "" : " ") + s.substr(a, i - a);
    }
    return ut;
}

class Avbryter : public CTirboMsgHandler {
public:
    Avbryter() { m_ucCancel = 1; }
    int16_t Cancel() override { return ++kall >= avbrytVed ? 1 : 0; }
    int kall = 0;
    int avbrytVed = 1 << 30;
};

class GmlLes : public ::testing::Test {
protected:
    void SetUp() override { valg.DoSchema = false; }

    // Opens the document (rebuilding its work file); true when opened.
    bool aapne(const std::string& innhold, const std::string& navn = "data.gml")
    {
        sti = tmp / navn;
        skrivFil(sti, innhold);
        return aapneSti(LC_IDX_BYGG);
    }
    bool aapneSti(int16_t modus)
    {
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, &valg);
        fil = nullptr;
        status = 99;
        const bool ok = t.LC_OpenGml(&drv, u16(sti), modus, 0, &fil, &status) == 1;
        lestGrupper = drv.AntallGrupper();
        formatfeil = drv.Formatfeil();
        return ok;
    }
    // Group nr as "line|line|...|e n h|..." (coordinates with 3 decimals).
    std::string gruppe(int32_t nr) { return gruppeTekst(t, fil, nr); }
    std::vector<std::string> grupper()
    {
        std::vector<std::string> v;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr)
            v.push_back(gruppe(nr));
        return v;
    }
    std::string meldinger() const
    {
        std::string s;
        for (const auto& m : opptak.Meldinger())
            s += std::to_string(m.nr) + ":" + u8(m.etikett) + u8(m.tekst) + "\n";
        return s;
    }
    void ForDypt(bool ok, const std::string& linje, int64_t topp, size_t storrelse);
    std::string hodeVerdi(const char16_t* navn)
    {
        gruppe(0);
        const char16_t* v = t.LC_FinnGP(navn);
        return v ? u8(v) : std::string("<ingen>");
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    TempKatalog tmp;
    CTirbo t;
    GmlValg valg;
    fs::path sti;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    int32_t lestGrupper = 0;
    bool formatfeil = false;
};

const std::string PUNKT_OBJEKT = R"(<app:Fastmerke gml:id="f1">
  <app:navn>Storgata 5</app:navn>
  <app:hoyde>12.5</app:hoyde>
  <app:posisjon><gml:Point gml:id="p1" srsName="EPSG:25832"><gml:pos>600000.5 6600000.25</gml:pos></gml:Point></app:posisjon>
</app:Fastmerke>)";

TEST_F(GmlLes, PunktMedEgenskaperOgOmrade)
{
    const std::string env = R"(<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25832">
  <gml:lowerCorner>599000 6599000</gml:lowerCorner><gml:upperCorner>601000.5 6601000</gml:upperCorner>
</gml:Envelope></gml:boundedBy>
)";
    ASSERT_TRUE(aapne(dok(env + medlem(PUNKT_OBJEKT)))) << meldinger();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fil->ulFilType, LC_FILTYPE_GML);
    EXPECT_EQ(lestGrupper, 1);
    ASSERT_EQ(fil->lAntGr, 2);
    EXPECT_EQ(gruppe(1), ".PUNKT 1:|..OBJTYPE Fastmerke|..navn \"Storgata 5\"|..hoyde \"12.5\"|600000.500 6600000.250|");
    EXPECT_EQ(hodeVerdi(u"...KOORDSYS"), "22");
    EXPECT_EQ(hodeVerdi(u"...ENHET"), "0.001");
    EXPECT_EQ(ord(hodeVerdi(u"...MIN-NØ")), "6599000 599000");
    EXPECT_EQ(ord(hodeVerdi(u"...MAX-NØ")), "6601000 601001");
    // The document's namespaces and root are kept in the head.
    EXPECT_EQ(hodeVerdi(u"...DATASETT-TYPE"), "gml:FeatureCollection");
    EXPECT_EQ(hodeVerdi(u"....app"), "http://example.org/app");
    // The feature-offset index beside the document: one record of 24 bytes.
    const std::string idx = lesFil(tmp / "_idx_data_gml" / "data.idx");
    ASSERT_EQ(idx.size(), 24u);
    EXPECT_EQ(idx[0], 1);
}

TEST_F(GmlLes, MedlemsformerGirSammeGrupper)
{
    const std::string to = R"(<app:Veg gml:id="v1"><app:navn>A</app:navn></app:Veg>)";
    const std::string tre = R"(<app:Veg gml:id="v2"><app:navn>B</app:navn></app:Veg>)";
    ASSERT_TRUE(aapne(dok(medlem(to) + medlem(tre)), "a.gml")) << meldinger();
    const auto forventet = grupper();
    ASSERT_EQ(forventet.size(), 2u);
    EXPECT_EQ(forventet[0], ".OBJEKT 1:|..OBJTYPE Veg|..navn \"A\"|");

    ASSERT_TRUE(aapne(dok("<gml:featureMembers>" + to + tre + "</gml:featureMembers>"), "b.gml")) << meldinger();
    EXPECT_EQ(grupper(), forventet);

    const std::string wfs = R"(<?xml version="1.0"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2"
  xmlns:app="http://example.org/app" numberMatched="2" numberReturned="2">
<wfs:member>)" + to + "</wfs:member><wfs:member>" + tre +
                            "</wfs:member></wfs:FeatureCollection>";
    ASSERT_TRUE(aapne(wfs, "c.gml")) << meldinger();
    EXPECT_EQ(grupper(), forventet);
    EXPECT_EQ(hodeVerdi(u"...DATASETT-TYPE"), "wfs:FeatureCollection");
}

TEST_F(GmlLes, AtomOgAnnetPrefiksForGml)
{
    // The GML namespace bound to another prefix is still GML.
    const std::string g = R"(<?xml version="1.0"?>
<g:FeatureCollection xmlns:g="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app">
<g:featureMember><app:Fastmerke><app:posisjon><g:Point srsName="EPSG:25832"><g:pos>1 2</g:pos></g:Point></app:posisjon></app:Fastmerke></g:featureMember>
</g:FeatureCollection>)";
    ASSERT_TRUE(aapne(g, "g.gml")) << meldinger();
    EXPECT_EQ(grupper(), (std::vector<std::string>{".PUNKT 1:|..OBJTYPE Fastmerke|1.000 2.000|"}));

    const std::string atom = gmltest::ATOM;
    ASSERT_TRUE(aapne(atom, "atom.xml")) << meldinger();
    EXPECT_EQ(grupper(), (std::vector<std::string>{".OBJEKT 1:|..OBJTYPE Fastmerke|..navn \"X\"|",
                                                   ".OBJEKT 2:|..OBJTYPE Fastmerke|..navn \"Y\"|"}));
}

TEST_F(GmlLes, GpxErEtAnnetFormat)
{
    EXPECT_FALSE(aapne(R"(<?xml version="1.0"?><gpx version="1.1"><wpt lat="60" lon="10"/></gpx>)", "t.gpx"));
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_TRUE(formatfeil);
    EXPECT_EQ(meldinger().find("1173"), std::string::npos) << meldinger();
}

TEST_F(GmlLes, KurverFlaterOgSvermer)
{
    const std::string kurve = R"(<app:Veg><app:senterlinje><gml:LineString srsName="EPSG:5972" srsDimension="3">
<gml:posList>10 20 1.5 30 40 NaN 50 60 3</gml:posList></gml:LineString></app:senterlinje></app:Veg>)";
    const std::string flate = R"(<app:Bygning><app:omraade><gml:Polygon>
<gml:exterior><gml:LinearRing><gml:posList srsDimension="2">0 0 100 0 100 100 0 100 0 0</gml:posList></gml:LinearRing></gml:exterior>
<gml:interior><gml:LinearRing><gml:posList srsDimension="2">10 10 20 10 20 20 10 10</gml:posList></gml:LinearRing></gml:interior>
<gml:interior><gml:LinearRing><gml:posList srsDimension="2">60 60 70 60 70 70 60 60</gml:posList></gml:LinearRing></gml:interior>
</gml:Polygon></app:omraade></app:Bygning>)";
    const std::string multi = R"(<app:Gjerde><app:navn>G</app:navn><app:linjer><gml:MultiCurve><gml:curveMember>
<gml:LineString><gml:posList srsDimension="2">1 1 2 2</gml:posList></gml:LineString></gml:curveMember>
<gml:curveMember><gml:LineString><gml:posList srsDimension="2">3 3 4 4</gml:posList></gml:LineString></gml:curveMember>
<gml:curveMember><gml:LineString><gml:posList srsDimension="2">5 5 6 6</gml:posList></gml:LineString></gml:curveMember>
</gml:MultiCurve></app:linjer></app:Gjerde>)";
    const std::string sverm = R"(<app:Punkter><app:p><gml:MultiPoint><gml:pointMember><gml:Point><gml:pos srsDimension="2">7 8</gml:pos></gml:Point></gml:pointMember>
<gml:pointMember><gml:Point><gml:pos srsDimension="2">9 10</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint></app:p></app:Punkter>)";
    const std::string bue = R"(<app:Kant><app:k><gml:Curve><gml:segments><gml:Arc><gml:posList srsDimension="2">0 0 1 1 2 0</gml:posList></gml:Arc></gml:segments></gml:Curve></app:k></app:Kant>)";
    ASSERT_TRUE(aapne(dok(medlem(kurve) + medlem(flate) + medlem(multi) + medlem(sverm) + medlem(bue)))) << meldinger();
    EXPECT_EQ(hodeVerdi(u"...KOORDSYS"), "22");
    EXPECT_EQ(hodeVerdi(u"...VERT-DATUM"), "NN2000");
    const auto g = grupper();
    ASSERT_EQ(g.size(), 10u) << ::testing::PrintToString(g);
    // A 3D line, NaN heights left out.
    EXPECT_EQ(g[0], ".KURVE 1:|..OBJTYPE Veg|10.000 20.000 1.500|30.000 40.000|50.000 60.000 3.000|");
    // Each ring is a boundary group of its own; the surface refers to them
    // and has a point inside its outer ring and outside its holes.
    EXPECT_EQ(g[1], ".KURVE 2:|0.000 0.000|100.000 0.000|100.000 100.000|0.000 100.000|0.000 0.000|");
    EXPECT_EQ(g[2], ".KURVE 3:|10.000 10.000|20.000 10.000|20.000 20.000|10.000 10.000|");
    EXPECT_EQ(g[4].substr(0, 28), ".FLATE 5:|..OBJTYPE Bygning|");
    EXPECT_NE(g[4].find("..REF :2 (:3) (:4)|"), std::string::npos) << g[4];
    EXPECT_NE(g[4].find("|50.000 50.000|"), std::string::npos) << g[4];
    // A multi-curve becomes one curve group per member, each with the attributes.
    EXPECT_EQ(g[5], ".KURVE 6:|..OBJTYPE Gjerde|..navn \"G\"|1.000 1.000|2.000 2.000|");
    EXPECT_EQ(g[7], ".KURVE 8:|..OBJTYPE Gjerde|..navn \"G\"|5.000 5.000|6.000 6.000|");
    EXPECT_EQ(g[8], ".SVERM 9:|..OBJTYPE Punkter|7.000 8.000|9.000 10.000|");
    EXPECT_EQ(g[9], ".BUEP 10:|..OBJTYPE Kant|0.000 0.000|1.000 1.000|2.000 0.000|");
    EXPECT_EQ(lestGrupper, 5);
}

TEST_F(GmlLes, ReferanserPlassholdereOgNil)
{
    const std::string a = R"(<app:Eiendom gml:id="a"><app:eier xlink:href="#b"/><app:annen xlink:href="http://x.no/y#z"/>
<app:tom xsi:nil="true" xlink:href="#c">tekst</app:tom></app:Eiendom>)";
    const std::string b = R"(<app:Person gml:id="b"><app:navn>Ola "Olsen"</app:navn></app:Person>)";
    ASSERT_TRUE(aapne(dok(medlem(a) + medlem(b)))) << meldinger();
    const auto g = grupper();
    ASSERT_EQ(g.size(), 2u) << ::testing::PrintToString(g);
    // The placeholder made for "#b" gets serial number 1 at once; the
    // feature with that id is later written into it.
    // Its double quotes kept, the value in apostrophes.
    EXPECT_EQ(g[0], ".OBJEKT 1:|..OBJTYPE Person|..navn 'Ola \"Olsen\"'|");
    EXPECT_EQ(g[1], ".OBJEKT 2:|..OBJTYPE Eiendom|..eier|...REF 1|..annen|...xlink \"http://x.no/y#z\"|");
}

// A feature that refers to its own id, and a point whose id was referred to
// before: what the id map answers changes while the feature is read, and
// the feature is written into the placeholder.
TEST_F(GmlLes, ReferanseTilEgenIdOgTilPunktet)
{
    const std::string a = R"(<app:A gml:id="a"><app:selv xlink:href="#a"/><app:p xlink:href="#pa"/></app:A>)";
    const std::string b = R"(<app:B gml:id="b"><app:geo><gml:Point gml:id="pa" srsName="EPSG:25832">)"
                          R"(<gml:pos>600000 6600000</gml:pos></gml:Point></app:geo></app:B>)";
    ASSERT_TRUE(aapne(dok(medlem(a) + medlem(b)))) << meldinger();
    const auto g = grupper();
    ASSERT_EQ(g.size(), 2u) << ::testing::PrintToString(g);
    EXPECT_EQ(g[0], ".OBJEKT 1:|..OBJTYPE A|..selv|...REF 1|..p|...REF 2|");
    EXPECT_EQ(g[1], ".PUNKT 2:|..OBJTYPE B|600000.000 6600000.000|");
    EXPECT_EQ(meldinger().find("referanse(r) til GML-ID"), std::string::npos) << meldinger();
}

TEST_F(GmlLes, UkjentReferanseGirAdvarsel)
{
    ASSERT_TRUE(aapne(dok(medlem(R"(<app:A gml:id="a"><app:r xlink:href="#mangler"/></app:A>)")))) << meldinger();
    EXPECT_NE(meldinger().find("\"mangler\""), std::string::npos) << meldinger();
    // Of several, the message names the first in the document.
    std::string mange;
    for (const char* id : {"forst", "b", "c", "d", "e", "f", "g", "h", "sist"})
        mange += medlem(std::string(R"(<app:A><app:r xlink:href="#)") + id + R"("/></app:A>)");
    ASSERT_TRUE(aapne(dok(mange + medlem(R"(<app:A gml:id="e"/>)")), "mange.gml")) << meldinger();
    EXPECT_NE(meldinger().find("8 referanse(r) til GML-ID som ikke finnes i filen, blant dem \"forst\""),
              std::string::npos)
        << meldinger();
}

TEST_F(GmlLes, KontrolltegnBlirBlanke)
{
    const std::string a = "<app:A><app:navn>linje1&#13;&#10;linje2&#9;slutt &amp; mer</app:navn><app:b>  x\n  y </app:b></app:A>";
    ASSERT_TRUE(aapne(dok(medlem(a)))) << meldinger();
    EXPECT_EQ(gruppe(1), ".OBJEKT 1:|..OBJTYPE A|..navn \"linje1  linje2 slutt & mer\"|..b \"x   y\"|");
}

struct FeilTilfelle {
    const char* navn;
    std::string innhold;
    const char* tekst;
};

class GmlLesFeil : public GmlLes, public ::testing::WithParamInterface<FeilTilfelle> {};

TEST_P(GmlLesFeil, StopperLesingen)
{
    const FeilTilfelle& f = GetParam();
    EXPECT_FALSE(aapne(f.innhold));
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_NE(meldinger().find(f.tekst), std::string::npos) << meldinger();
    EXPECT_NE(meldinger().find("1173"), std::string::npos) << meldinger();
    // Nothing of a failed reading is left beside the document.
    EXPECT_FALSE(fs::exists(tmp / "_idx_data_gml" / "data.sos"));
}

const auto PKT = [](const std::string& srs, const std::string& pos) {
    return dok(medlem("<app:P><app:p><gml:Point srsName=\"" + srs + "\"><gml:pos>" + pos +
                      "</gml:pos></gml:Point></app:p></app:P>"));
};

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, GmlLesFeil,
    ::testing::Values(
        FeilTilfelle{"IkkeTall", PKT("EPSG:25832", "1 abc"), "Koordinaten \"abc\" er ikke et tall"},
        FeilTilfelle{"NaNIPlanet", PKT("EPSG:25832", "NaN 2"), "Koordinaten \"NaN\" er ikke et tall"},
        FeilTilfelle{"FeilAntall", PKT("EPSG:25832", "1 2 3"),
                     "Antall koordinater stemmer ikke overens med oppgitt dimensjon"},
        FeilTilfelle{"UkjentSrsName", PKT("urn:foo:bar", "1 2"), "Koordinatsystem ikke funnet for srsName=urn:foo:bar"},
        FeilTilfelle{"UkjentKode", PKT("EPSG:1234567", "1 2"), "ikke funnet for srsName=EPSG:1234567"},
        FeilTilfelle{"UlikeSystem",
                     dok(medlem(R"(<app:P><app:p><gml:Point srsName="EPSG:25832"><gml:pos>1 2</gml:pos></gml:Point></app:p></app:P>)") +
                         medlem(R"(<app:P><app:p><gml:Point srsName="EPSG:25833"><gml:pos>1 2</gml:pos></gml:Point></app:p></app:P>)")),
                     "Filen opererer med ulike koordinatsystem internt"},
        FeilTilfelle{"HoydeI2D",
                     dok(medlem(R"(<app:P><app:p><gml:LineString srsName="EPSG:25832"><gml:posList srsDimension="3">1 2 3 4 5 6</gml:posList></gml:LineString></app:p></app:P>)")),
                     "Det er ikke mulig å sette høyde/dybde på koordinat når dimensjon for EPSG er 2"},
        FeilTilfelle{"UkjentGmlElement", dok(medlem("<app:A><app:g><gml:Solid/></app:g></app:A>")),
                     "Filen har innhold som ikke håndteres: gml:Solid"},
        FeilTilfelle{"Prosessinstruksjon", dok("<?behandle dette?>" + medlem("<app:A/>")),
                     "SAX2ZOZOHandlers::processingInstruction"},
        FeilTilfelle{"SammeId", dok(medlem(R"(<app:A gml:id="x"/>)") + medlem(R"(<app:A gml:id="x"/>)")),
                     "Datafilen har flere grupper med samme GML-ID"},
        FeilTilfelle{"ToSegmenter",
                     dok(medlem(R"(<app:A><app:k><gml:Curve srsName="EPSG:25832"><gml:segments>
<gml:LineStringSegment><gml:posList>1 2 3 4</gml:posList></gml:LineStringSegment>
<gml:LineStringSegment><gml:posList>3 4 5 6</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></app:k></app:A>)")),
                     "Kan foreløpig håndtere kun ett segment"},
        FeilTilfelle{"SvermMedKurve",
                     dok(medlem(R"(<app:A><app:k><gml:MultiPoint srsName="EPSG:25832"><gml:pointMember>
<gml:LineString><gml:posList>1 2 3 4</gml:posList></gml:LineString></gml:pointMember></gml:MultiPoint></app:k></app:A>)")),
                     "En sverm kan kun ha punkt som undergeometri"},
        FeilTilfelle{"Transaksjoner",
                     dok("<chlogf:transactions xmlns:chlogf=\"http://example.org/chlogf\"/>"),
                     "WFS-T (TransactionCollection/transactions)"},
        FeilTilfelle{"Odelagt", dok("<gml:featureMember><app:A></gml:featureMember>"), "1167"}),
    [](const auto& i) { return std::string(i.param.navn); });

// The first number of each position as east or north, by the srsName form.
struct AkseTilfelle {
    const char* navn;
    const char* srsName;
    const char* pos;
    const char* koordsys;
};

class GmlLesAkser : public GmlLes, public ::testing::WithParamInterface<AkseTilfelle> {};

TEST_P(GmlLesAkser, OstOgNordEtterForm)
{
    const AkseTilfelle& a = GetParam();
    ASSERT_TRUE(aapne(PKT(a.srsName, a.pos))) << meldinger();
    const std::string g = gruppe(1);
    const size_t slutt = g.rfind('|', g.size() - 2);
    const std::string pkt = g.substr(slutt + 1);
    if (std::string(a.koordsys) == "184")
        EXPECT_EQ(pkt, "10.500 60.250|") << g;
    else
        EXPECT_EQ(pkt, "600000.000 6600000.000|") << g;
    EXPECT_EQ(hodeVerdi(u"...KOORDSYS"), a.koordsys);
}

INSTANTIATE_TEST_SUITE_P(
    Former, GmlLesAkser,
    ::testing::Values(
        AkseTilfelle{"KortGeografisk", "EPSG:4326", "10.5 60.25", "184"},
        AkseTilfelle{"UrnGeografisk", "urn:ogc:def:crs:EPSG::4326", "60.25 10.5", "184"},
        AkseTilfelle{"UrnMedVersjon", "urn:ogc:def:crs:EPSG:6.6:4326", "60.25 10.5", "184"},
        AkseTilfelle{"UrnX", "urn:x-ogc:def:crs:EPSG:4326", "60.25 10.5", "184"},
        AkseTilfelle{"OgcUrl", "http://www.opengis.net/def/crs/EPSG/0/4326", "60.25 10.5", "184"},
        AkseTilfelle{"GmlUrl", "http://www.opengis.net/gml/srs/epsg.xml#4326", "10.5 60.25", "184"},
        AkseTilfelle{"KortProjisert", "EPSG:25832", "600000 6600000", "22"},
        AkseTilfelle{"UrnProjisert", "urn:ogc:def:crs:EPSG::25832", "600000 6600000", "22"},
        AkseTilfelle{"NgoNordForst", "urn:ogc:def:crs:EPSG::27393", "6600000 600000", "3"},
        AkseTilfelle{"NgoKortForm", "EPSG:27393", "600000 6600000", "3"}),
    [](const auto& i) { return std::string(i.param.navn); });

// A gml:Point of more positions than one is its first.
TEST_F(GmlLes, PunktErSinForstePosisjon)
{
    ASSERT_TRUE(aapne(PKT("EPSG:25832", "600000 6600000 700000 6700000"))) << meldinger();
    EXPECT_EQ(gruppe(1), ".PUNKT 1:|..OBJTYPE P|600000.000 6600000.000|");
}

TEST_F(GmlLes, UkjentSystemMedStandardverdier)
{
    valg.DefaultKoordsys = true;
    valg.Dimensjon = 0;
    valg.Rekkefolge = 1;
    ASSERT_TRUE(aapne(PKT("urn:foo:bar", "5 6"))) << meldinger();
    EXPECT_EQ(gruppe(1), ".PUNKT 1:|..OBJTYPE P|5.000 6.000|");
    EXPECT_NE(meldinger().find("1168:"), std::string::npos) << meldinger();
    EXPECT_NE(meldinger().find(". Setter koordsys=0 med default verdier for dimensjon, rekkefølge og enhet."),
              std::string::npos);
}

// With the default system on, the dimension is the one the GML dialog stores
// and shows: 3 reads three numbers a position, 2 two, and a value that the
// dialog shows as 2 (0, 4) reads two. A 2-D document in a system outside the
// catalogue (UTM 12 on NAD83) is read without srsDimension.
TEST_F(GmlLes, StandardsystemetsDimensjon)
{
    const auto linje = [](const std::string& posList) {
        return dok(medlem(R"(<app:Veg><app:senter><gml:LineString srsName="urn:ogc:def:crs:EPSG::26912"><gml:posList>)" +
                          posList + "</gml:posList></gml:LineString></app:senter></app:Veg>"));
    };
    const struct {
        int32_t dimensjon;
        std::string posList;
        const char* gruppe; // empty: refused
    } tilfeller[] = {
        {2, "500000 4000000 500010 4000020", ".KURVE 1:|..OBJTYPE Veg|500000.000 4000000.000|500010.000 4000020.000|"},
        {0, "500000 4000000 500010 4000020", ".KURVE 1:|..OBJTYPE Veg|500000.000 4000000.000|500010.000 4000020.000|"},
        {4, "500000 4000000 500010 4000020", ".KURVE 1:|..OBJTYPE Veg|500000.000 4000000.000|500010.000 4000020.000|"},
        {3, "500000 4000000 12.5 500010 4000020 13",
         ".KURVE 1:|..OBJTYPE Veg|500000.000 4000000.000 12.500|500010.000 4000020.000 13.000|"},
        {3, "500000 4000000 500010 4000020", ""},
    };
    valg.DefaultKoordsys = true;
    int nr = 0;
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(std::to_string(tf.dimensjon) + ": " + tf.posList);
        opptak.Tom();
        valg.Dimensjon = tf.dimensjon;
        const bool ok = aapne(linje(tf.posList), "dim" + std::to_string(++nr) + ".gml");
        if (!*tf.gruppe) {
            EXPECT_FALSE(ok);
            EXPECT_NE(meldinger().find("Antall koordinater stemmer ikke overens med oppgitt dimensjon"),
                      std::string::npos)
                << meldinger();
            continue;
        }
        ASSERT_TRUE(ok) << meldinger();
        EXPECT_EQ(gruppe(1), tf.gruppe);
        EXPECT_NE(meldinger().find(". Setter koordsys=0 med default verdier"), std::string::npos) << meldinger();
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

TEST_F(GmlLes, Avbrudd)
{
    Avbryter a;
    a.avbrytVed = 5;
    t.LC_SetMsgHandler(&a);
    EXPECT_FALSE(aapne(dok(medlem(PUNKT_OBJEKT) + medlem(PUNKT_OBJEKT))));
    t.LC_SetMsgHandler(nullptr);
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_EQ(meldinger().find("1173"), std::string::npos) << meldinger();
}

TEST_F(GmlLes, GjenbrukerArbeidsfilenTilDokumentetEndres)
{
    ASSERT_TRUE(aapne(dok(medlem(PUNKT_OBJEKT))));
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK));
    EXPECT_EQ(lestGrupper, 0);  // not read again
    EXPECT_EQ(gruppe(1).substr(0, 11), ".PUNKT 1:|.");
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    // A changed document is read again.
    skrivFil(sti, dok(medlem(PUNKT_OBJEKT) + "<!-- endret -->" + medlem(R"(<app:B><app:x>1</app:x></app:B>)")));
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    EXPECT_EQ(lestGrupper, 2);
    EXPECT_EQ(fil->lAntGr, 3);
}

TEST(GmlVerdi, Konvertering)
{
    struct T {
        const char16_t* inn;
        int32_t type;
        const char16_t* ut;
        bool kort;
    };
    const T tabell[] = {
        // Double quotes kept, in apostrophes; with both kinds inside the
        // double quotes become apostrophes.
        {u"  tekst med \"sitat\"  ", GML_VERDI_TEKST, u"'tekst med \"sitat\"'", false},
        {u"Ola \"Olsen\" sa 'hei'", GML_VERDI_TEKST, u"\"Ola 'Olsen' sa 'hei'\"", false},
        {u"2020-05-17", GML_VERDI_DATO, u"20200517", false},
        {u"2020-05-17T10:11:12", GML_VERDI_DATOTID, u"20200517101112", false},
        {u"2020", GML_VERDI_DATO, u"2020", true},
        {u"2020-5", GML_VERDI_DATO, u"2020-5", true},
        {u"true", GML_VERDI_BOOLSK, u"JA", false},
        {u"1", GML_VERDI_BOOLSK, u"JA", false},
        {u"false", GML_VERDI_BOOLSK, u"NEI", false},
        {u"0", GML_VERDI_BOOLSK, u"NEI", false},
        {u"kanskje", GML_VERDI_BOOLSK, u"kanskje", false},
        {u"a\tb\rc", 9, u"a b c", false},
        // Control characters are blanks, those at the ends go with them.
        {u"\t\x7F a\x01" u"b\"c \r\n", GML_VERDI_TEKST, u"'a b\"c'", false},
        {u"\x1F\"\"\x7F", GML_VERDI_TEKST2, u"'\"\"'", false},
        {u" \x02 ", GML_VERDI_TEKST, u"\"\"", false},
        {u"\x7F" u"2020-05-17\t", GML_VERDI_DATO, u"20200517", false},
        {u"\ttrue\x7F", GML_VERDI_BOOLSK, u"JA", false},
    };
    for (const T& t : tabell) {
        bool kort = false;
        EXPECT_EQ(SAX2ZOZOHandlers::KonverterVerdi(t.inn, t.type, &kort), t.ut) << u8(t.inn);
        EXPECT_EQ(kort, t.kort) << u8(t.inn);
        // Into a text that holds an earlier value, longer or shorter.
        for (const char16_t* for_ : {u"", u"\"en mye lengre verdi fra et tidligere objekt\""}) {
            std::u16string ut = for_;
            bool k = !t.kort;
            SAX2ZOZOHandlers::KonverterVerdi(t.inn, t.type, ut, &k);
            EXPECT_EQ(ut, t.ut) << u8(t.inn);
            EXPECT_EQ(k, t.kort) << u8(t.inn);
        }
    }
}

TEST(GmlSrs, Former)
{
    struct T {
        const char16_t* navn;
        int32_t kode;
        bool ostForst;
    };
    const T tabell[] = {
        {u"EPSG:25832", 25832, true},
        {u"epsg:4326", 4326, true},
        {u"urn:ogc:def:crs:EPSG::4258", 4258, false},
        {u"urn:ogc:def:crs:EPSG:9.8.15:25833", 25833, false},
        {u"URN:OGC:DEF:CRS:EPSG::5972", 5972, false},
        {u"https://www.opengis.net/def/crs/EPSG/0/25835", 25835, false},
        {u"http://www.opengis.net/gml/srs/epsg.xml#25832", 25832, true},
        {u"EPSG:25832x", 0, true},
        // OGC's CRS84 is 4326 with east first, as the tile services read it.
        {u"urn:ogc:def:crs:OGC:1.3:CRS84", 4326, true},
        {u"urn:ogc:def:crs:OGC::CRS84", 4326, true},
        {u"http://www.opengis.net/def/crs/OGC/1.3/CRS84", 4326, true},
        {u"CRS:84", 4326, true},
        {u"urn:ogc:def:crs:OGC:1.3:CRS83", 0, false},
        {u"", 0, false},
    };
    for (const T& t : tabell) {
        const GmlSrsKode k = GmlTolkSrsName(t.navn);
        EXPECT_EQ(k.kode, t.kode) << u8(t.navn);
        if (t.kode) {
            EXPECT_EQ(k.ostForst, t.ostForst) << u8(t.navn);
        }
    }
}

/// The number of features that ogrinfo lists in a document.
int ogrAntall(const fs::path& fil)
{
    const fs::path ut = fil.string() + ".ogrinfo";
    if (kjor({"ogrinfo", "-ro", "-al", "-so", fil.string()}, ut) != 0)
        return -1;
    const std::string tekst = lesFil(ut);
    const size_t p = tekst.find("Feature Count: ");
    return p == std::string::npos ? -1 : std::stoi(tekst.substr(p + 15));
}

// Documents of other producers that are not read say why, naming what is
// not read; positions that are read but look wrong (a latitude beyond 90
// degrees, a ring that does not close) give one warning each, with the line
// of the first. GDAL reads the documents that are read, to the same count.
// A document that declares entities of its own is not read, said in
// Norwegian with the declaration's line (one that only names a DTD, or
// whose declaration is a comment, is read, and nothing is fetched).
TEST_F(GmlLes, DokumenterSomIkkeLesesOgPosisjonerSomSerFeilUt)
{
    const std::string ns = R"(xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app")";
    const std::string lukket = "600000 6600000 600010 6600000 600010 6600010 600000 6600000";
    const auto flate = [](const std::string& ring) {
        return "<app:F><app:g><gml:Polygon srsName=\"EPSG:25832\"><gml:exterior>" + ring +
               "</gml:exterior></gml:Polygon></app:g></app:F>";
    };
    const auto linearRing = [](const std::string& pos) {
        return "<gml:LinearRing><gml:posList>" + pos + "</gml:posList></gml:LinearRing>";
    };
    // A document after its XML declaration, for a DOCTYPE before it.
    const auto utenDeklarasjon = [](const std::string& d) { return d.substr(d.find('\n') + 1); };
    struct Tilfelle {
        const char* navn;
        std::string dok;
        int antall;                   // features read; -1: refused
        std::vector<std::string> med; // in the messages
        std::vector<std::string> uten;
    };
    const std::vector<Tilfelle> tilfeller = {
        // A root that is one feature is that feature.
        {"ett objekt som rot",
         "<?xml version=\"1.0\"?>\n<app:SimpleFeature " + ns + R"( gml:id="f1">
  <gml:description>En</gml:description>
  <gml:locationName>Oslo</gml:locationName>
  <app:navn>X</app:navn>
</app:SimpleFeature>
)",
         1, {}, {"1167", "ett enkelt objekt"}},
        // A collection of the application's own has a feature's standard
        // properties too: its member children make it a collection.
        {"egen samling med stedsnavn",
         "<?xml version=\"1.0\"?>\n<app:Samling " + ns + R"( gml:id="s">
  <gml:locationName>Oslo</gml:locationName>
  <gml:featureMember><app:F gml:id="f1"><app:navn>X</app:navn></app:F></gml:featureMember>
  <gml:featureMember><app:F gml:id="f2"><app:navn>Y</app:navn></app:F></gml:featureMember>
</app:Samling>
)",
         2, {}, {"1167", "1168", "ett enkelt objekt"}},
        {"egen samling med egne medlemselementer",
         "<?xml version=\"1.0\"?>\n<app:Samling " + ns + R"( gml:id="s">
  <gml:validTime><gml:TimeInstant gml:id="t"><gml:timePosition>2024-01-01</gml:timePosition></gml:TimeInstant></gml:validTime>
  <gml:locationName>Oslo</gml:locationName>
  <app:member><app:F gml:id="f1"><app:navn>X</app:navn></app:F></app:member>
</app:Samling>
)",
         1, {}, {"1167", "1168", "ett enkelt objekt"}},
        {"egen rot med stedsnavn og ingen medlemmer",
         "<?xml version=\"1.0\"?>\n<app:Sted " + ns + R"( gml:id="s">
  <gml:locationName>Oslo</gml:locationName>
</app:Sted>
)",
         1, {}, {"1167", "ett enkelt objekt"}},
        {"samme objekt i en samling",
         dok(medlem(R"(<app:SimpleFeature gml:id="f1"><gml:locationName>Oslo</gml:locationName><app:navn>X</app:navn></app:SimpleFeature>)")),
         1, {}, {"1167", "1168"}},
        {"rot som verken er samling eller geometri",
         "<?xml version=\"1.0\"?>\n<app:ElevatedSurface " + ns + R"( gml:id="e1">
  <gml:patches><gml:PolygonPatch><gml:exterior>)" + linearRing(lukket) + R"(</gml:exterior></gml:PolygonPatch></gml:patches>
</app:ElevatedSurface>
)",
         -1, {"Filen har innhold som ikke håndteres: app:ElevatedSurface", "Linje 3"}, {"Intern feil"}},
        {"breddegrad utenfor 90 grader",
         dok(medlem(R"(<app:P><app:p><gml:Point srsName="urn:ogc:def:crs:EPSG::4258"><gml:pos>59.9 10.7</gml:pos></gml:Point></app:p></app:P>)") +
             medlem(R"(<app:P><app:p><gml:Point srsName="urn:ogc:def:crs:EPSG::4258"><gml:pos>-95.5 40.2</gml:pos></gml:Point></app:p></app:P>)") +
             medlem(R"(<app:P><app:l><gml:LineString srsName="urn:ogc:def:crs:EPSG::4258"><gml:posList>100 10 11 59</gml:posList></gml:LineString></app:l></app:P>)")),
         3, {"1168:", "2 posisjon(er) med breddegrad utenfor ±90°, første i linje 5 (-95.500000)"}, {"ring(er)"}},
        {"ring som ikke lukkes",
         dok(medlem(flate(linearRing("600000 6600000 600010 6600000 600010 6600010 600000 6600010"))) +
             medlem(flate(linearRing(lukket))) +
             medlem(flate(linearRing("1 2 3 4 5 6 7 8")))),
         3, {"1168:", "2 ring(er) som ikke er lukket (siste punkt er ikke det første), første i linje 4"},
         {"breddegrad"}},
        {"lukkede ringer av flere slag",
         dok(medlem(flate(linearRing(lukket))) +
             medlem(flate(R"(<gml:Ring><gml:curveMember><gml:Curve><gml:segments>
<gml:LineStringSegment><gml:posList>600000 6600000 600010 6600000 600010 6600010</gml:posList></gml:LineStringSegment>
<gml:LineStringSegment><gml:posList>600010 6600010 600000 6600000</gml:posList></gml:LineStringSegment>
</gml:segments></gml:Curve></gml:curveMember></gml:Ring>)")) +
             medlem(R"(<app:F><app:g><gmlce:SimplePolygon xmlns:gmlce="http://www.opengis.net/gml/3.3/ce" srsName="EPSG:25832"><gml:posList>600000 6600000 600010 6600000 600010 6600010</gml:posList></gmlce:SimplePolygon></app:g></app:F>)")),
         3, {}, {"1168", "1167"}},
        {"DOCTYPE med én entitet",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gml:FeatureCollection [\n  <!ENTITY firma \"Kartverket\">\n]>\n" +
             utenDeklarasjon(dok(medlem(R"(<app:F><app:navn>&firma;</app:navn></app:F>)"))),
         -1, {"Dokumentets DOCTYPE deklarerer entiteten firma. Et dokument som deklarerer egne entiteter, leses ikke",
              "Linje 3, kolonne 3"}, {"not found", "Intern feil"}},
        // Comments of any length before it: the DOCTYPE is found past them.
        {"DOCTYPE etter en kommentar på over 1 MiB",
         "<?xml version=\"1.0\"?>\n<!-- kort --> <!--" + [] {
             std::string k;
             for (int i = 0; i < 70000; ++i)
                 k += "en lang kommentar\n";
             return k;
         }() + "-->\n<?pi x?>\n<!DOCTYPE gml:FeatureCollection [\n  <!ENTITY firma \"Kartverket\">\n]>\n" +
             utenDeklarasjon(dok(medlem(R"(<app:F><app:navn>&firma;</app:navn></app:F>)"))),
         -1, {"Dokumentets DOCTYPE deklarerer entiteten firma", "Linje 70005, kolonne 3"},
         {"not found", "Intern feil"}},
        {"milliard latter",
         [] {
             std::string d = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!-- <!ENTITY ikke \"x\"> -->\n <!ENTITY lol \"lol\">\n";
             for (int i = 1; i <= 9; ++i) {
                 d += " <!ENTITY lol" + std::to_string(i) + " \"";
                 for (int k = 0; k < 10; ++k)
                     d += "&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";";
                 d += "\">\n";
             }
             return d + "]>\n<lolz>&lol9;</lolz>\n";
         }(),
         -1, {"deklarerer entiteten lol.", "Linje 4"}, {"not found", "ikke.", "Intern feil"}},
        {"DOCTYPE uten entiteter",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE gml:FeatureCollection SYSTEM \"http://127.0.0.1:9/ingen.dtd\" [\n"
         "  <!-- <!ENTITY ikke \"x\"> -->\n  <!ATTLIST app:F id ID #IMPLIED>\n]>\n" +
             utenDeklarasjon(dok(medlem(R"(<app:F><app:navn>A</app:navn><app:g><gml:Point srsName="EPSG:25832"><gml:pos>600000 6600000</gml:pos></gml:Point></app:g></app:F>)"))),
         1, {}, {"1167", "entitet"}},
        // More names than a file's table holds: the opening fails, once,
        // saying so; the program goes on.
        {"flere navn enn navnetabellen tar",
         dok(medlem([] {
             std::string f = "<app:F>";
             for (int i = 0; i < 520; ++i)
                 f += "<app:e" + std::to_string(i) + ">1</app:e" + std::to_string(i) + ">";
             return f + "</app:F>";
         }())),
         -1, {"Dokumentet har flere ulike navn på elementer og egenskaper enn de 500 en fil i basen kan holde; ..e",
              "får ikke plass"},
         {"Intern programfeil", "1021", "Navnetabellen er full"}},
        {"srsName mangler",
         dok(medlem(R"(<app:A><app:g><gml:LineString><gml:posList srsDimension="3">1 2 3 4 5 6</gml:posList></gml:LineString></app:g></app:A>)")),
         -1, {"srsName mangler", "srsDimension=3"}, {"dimensjon for EPSG er 2"}},
        // A start tag with more attributes and namespace declarations than
        // a file can take names for is refused before the parser scans it
        // (its time would grow with their square), in any encoding; one at
        // the limit is read.
        {"starttagg med flere attributter enn en fil kan holde navn for",
         dok(medlem("<app:F" + attributter(458) + "><app:navn>A</app:navn></app:F>")), -1, {forMange("app:F", 4, 20)},
         {"Intern feil", "1021", "1168"}},
        {"rot med flere navneromsdeklarasjoner enn en fil kan holde navn for",
         erstatt(dok(medlem("<app:F><app:navn>A</app:navn></app:F>")), "gml:id=\"c1\"", "gml:id=\"c1\"" + navnerom(453)),
         -1, {forMange("gml:FeatureCollection", 2, 1)}, {"Intern feil", "1021", "1168"}},
        {"starttagg i UTF-16 med flere attributter enn en fil kan holde navn for",
         utf16(dok(medlem("<app:F><app:navn>\xC3\xA6</app:navn></app:F>") + medlem("<app:F" + attributter(458) + "/>"))),
         -1, {forMange("app:F", 5, 20)}, {"Intern feil", "1021", "1168"}},
        {"starttagg med så mange attributter som en fil kan holde navn for",
         dok(medlem("<app:F" + attributter(457) + "><app:navn>A</app:navn><app:g><gml:Point srsName=\"EPSG:25832\">"
                    "<gml:pos>600000 6600000</gml:pos></gml:Point></app:g></app:F>")),
         1, {}, {"1167", "attributter"}},
    };
    int nr = 0;
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        const std::string navn = "annen" + std::to_string(++nr) + ".gml";
        const bool ok = aapne(tf.dok, navn);
        const std::string m = meldinger();
        for (const std::string& t : tf.med)
            EXPECT_NE(m.find(t), std::string::npos) << t << "\n" << m;
        for (const std::string& t : tf.uten)
            EXPECT_EQ(m.find(t), std::string::npos) << t << "\n" << m;
        if (tf.antall < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(status, LC_APNE_LESEFEIL);
            // The one fatal message, once.
            const auto alle = opptak.Meldinger();
            EXPECT_EQ(std::count_if(alle.begin(), alle.end(), [](const auto& x) { return x.nr == 1167; }), 1) << m;
            continue;
        }
        ASSERT_TRUE(ok) << m;
        EXPECT_EQ(lestGrupper, tf.antall);
        const int gdal = ogrAntall(sti);
        if (gdal >= 0) {
            EXPECT_EQ(gdal, tf.antall);
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// A feature with more distinct property names than the file's name table
// holds is refused at the property whose name no longer fits, with that
// name and its line, not after the whole feature is read; the names of the
// features before it fit, and a feature of many properties of a few names
// is read whole. Nested properties count their own names.
TEST_F(GmlLes, NavnetabellenFullStopperVedNavnetSomIkkeFaarPlass)
{
    for (const bool nostet : {false, true}) {
        SCOPED_TRACE(nostet ? "nøstet" : "rett i objektet");
        std::string f = "<app:F gml:id=\"f2\">";
        if (nostet)
            f += "<app:liste>\n";
        for (int i = 0; i < 3000; ++i)
            f += "<app:e" + std::to_string(i) + ">" + std::to_string(i) + "</app:e" + std::to_string(i) + ">\n";
        if (nostet)
            f += "</app:liste>";
        f += "</app:F>";
        const std::string d = dok(medlem("<app:F gml:id=\"f1\"><app:a>1</app:a><app:b>2</app:b></app:F>") + medlem(f));
        opptak.Tom();
        EXPECT_FALSE(aapne(d));
        const std::string m = meldinger();
        const std::string fullt = "en fil i basen kan holde; ";
        const size_t a = m.find(fullt);
        ASSERT_NE(a, std::string::npos) << m;
        const size_t b = m.find(" får ikke plass", a);
        ASSERT_NE(b, std::string::npos) << m;
        // The name of the line it would give, and the line of its element.
        const std::string navn = m.substr(a + fullt.size(), b - a - fullt.size());
        ASSERT_EQ(navn.substr(0, nostet ? 4 : 3), nostet ? "...e" : "..e") << m;
        const std::string element = "<app:" + navn.substr(navn.find('e')) + ">";
        const size_t linje = static_cast<size_t>(std::count(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(d.find(element)), '\n')) + 1;
        EXPECT_NE(m.find("Linje " + std::to_string(linje) + ","), std::string::npos) << element << "\n" << m;
        // Far from the end of the feature: the table has room for about 500.
        EXPECT_LT(std::stoi(navn.substr(navn.find('e') + 1)), 600) << m;
        EXPECT_EQ(m.find("1021"), std::string::npos) << m;
    }
    // Many properties of few names fit.
    std::string f = "<app:F>";
    for (int i = 0; i < 5000; ++i)
        f += "<app:e" + std::to_string(i % 7) + ">" + std::to_string(i) + "</app:e" + std::to_string(i % 7) + ">";
    opptak.Tom();
    ASSERT_TRUE(aapne(dok(medlem(f + "</app:F>")))) << meldinger();
    EXPECT_EQ(lestGrupper, 1);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// A feature with as many distinct property names as the work file's table
// has room for beside the head's own names reads, filling the table to its
// last entry; one name more (the 449 of a feature like this among them) is
// refused by the reader at that property, naming it, never by the base's
// own stop and never as a disk that had no room.
TEST_F(GmlLes, NavnetabellensGrenseTellesSomBasenTeller)
{
    const auto dokument = [](int n) {
        std::string f = "<app:F gml:id=\"f1\">";
        for (int i = 0; i < n; ++i)
            f += "<app:e" + std::to_string(i) + ">" + std::to_string(i) + "</app:e" + std::to_string(i) + ">";
        return dok(medlem(f + "<app:p><gml:Point gml:id=\"p1\" srsName=\"EPSG:25832\"><gml:pos>600000 6600000"
                              "</gml:pos></gml:Point></app:p></app:F>"));
    };
    const std::string fullt = "en fil i basen kan holde; ..e";
    // The first name that does not fit a feature of many.
    opptak.Tom();
    ASSERT_FALSE(aapne(dokument(LN_MAX_NAVN), "mange.gml"));
    std::string m = meldinger();
    const size_t a = m.find(fullt);
    ASSERT_NE(a, std::string::npos) << m;
    const int grense = std::stoi(m.substr(a + fullt.size()));
    ASSERT_GT(grense, 400) << m;
    int nr = 0;
    for (const int n : {grense - 1, grense, grense + 1, 448, 449, 450}) {
        SCOPED_TRACE(std::to_string(n) + " names");
        opptak.Tom();
        const bool ok = aapne(dokument(n), "n" + std::to_string(++nr) + ".gml");
        m = meldinger();
        for (const char* ikke : {"1021", "Navnetabellen er full", "disken", "kunne ikke skrives", "Intern"})
            EXPECT_EQ(m.find(ikke), std::string::npos) << ikke << "\n" << m;
        if (n <= grense) {
            ASSERT_TRUE(ok) << m;
            EXPECT_NE(gruppe(1).find("|..e" + std::to_string(n - 1) + " "), std::string::npos) << "the last property read";
            if (n == grense) {
                EXPECT_EQ(fil->Navnetabell.sAntNavn, LN_MAX_NAVN) << "the table filled to its last name";
            }
            t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
        EXPECT_NE(m.find(fullt + std::to_string(grense) + " får ikke plass"), std::string::npos) << m;
        EXPECT_EQ(t.LC_AntallFiler(), 0);
    }
}

// MapServer's WFS 1.1 answers whose xsi:schemaLocation holds the blanks of
// a DescribeFeatureType URL unescaped (the type names a request gave with
// a blank after their commas, a service address with a blank): each is read
// whole, its head holding the URL MapServer means, which MapServer answers
// with the schema of the types; a list where a namespace has no location is
// refused saying so.
TEST_F(GmlLes, MapServersSkjemaplasseringMedBlanke)
{
    const std::string mapserv = "/usr/lib/cgi-bin/mapserv";
    if (::access(mapserv.c_str(), X_OK) != 0)
        GTEST_SKIP() << "MapServer (cgi-mapserver) is not installed";
    skrivFil(tmp / "linjer.geojson", R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"A"},"geometry":{"type":"LineString","coordinates":[[595500,6648500],[596800,6649600]]}},
{"type":"Feature","properties":{"navn":"B"},"geometry":{"type":"LineString","coordinates":[[595600,6648600],[596900,6649700]]}}
]})");
    skrivFil(tmp / "ms.conf", "CONFIG\n  ENV\n    MS_MAP_PATTERN \".\"\n  END\nEND\n");
    const auto kart = [&](const std::string& navn, const std::string& adresse) {
        std::string m = "MAP\n  NAME \"t\"\n  EXTENT 595000 6648000 600000 6653000\n  PROJECTION \"init=epsg:25832\" END\n"
                        "  WEB\n    METADATA\n      \"wfs_title\" \"T\"\n      \"wfs_onlineresource\" \"" + adresse +
                        "\"\n      \"wfs_srs\" \"EPSG:25832\"\n      \"wfs_enable_request\" \"*\"\n    END\n  END\n";
        for (const char* lag : {"vei", "sti", "gjerde"})
            m += std::string("  LAYER\n    NAME \"") + lag + "\"\n    TYPE LINE\n    STATUS ON\n    CONNECTIONTYPE OGR\n"
                 "    CONNECTION \"" + (tmp / "linjer.geojson").string() + "\"\n    PROJECTION \"init=epsg:25832\" END\n"
                 "    METADATA \"wfs_title\" \"" + lag + "\" \"gml_include_items\" \"all\" END\n  END\n";
        skrivFil(tmp / navn, m + "END\n");
        return (tmp / navn).string();
    };
    // MapServer as a CGI program: its answer without the header.
    const auto svar = [&](const std::string& sporring, const fs::path& ut) {
        const fs::path r = tmp / "svar.txt";
        const int kode = kjor({"env", "REQUEST_METHOD=GET", "QUERY_STRING=" + sporring,
                               "MAPSERVER_CONFIG_FILE=" + (tmp / "ms.conf").string(), mapserv},
                              r);
        std::string t = lesFil(r);
        const size_t kropp = t.find("\r\n\r\n") != std::string::npos ? t.find("\r\n\r\n") + 4 : t.find("\n\n") + 2;
        skrivFil(ut, t.substr(std::min(kropp, t.size())));
        return kode;
    };
    const std::string vanlig = kart("vanlig.map", "http://127.0.0.1/mapserv?");
    const std::string blank = kart("blank.map", "http://127.0.0.1/kart tjener/mapserv?");
    struct Tilfelle {
        const char* navn;
        std::string sporring;
        std::vector<std::string> lag;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"to typer", "map=" + vanlig + "&SERVICE=WFS&VERSION=1.1.0&REQUEST=GetFeature&TYPENAME=ms:vei,%20ms:sti",
         {"vei", "sti"}},
        {"tre typer", "map=" + vanlig +
                          "&SERVICE=WFS&VERSION=1.1.0&REQUEST=GetFeature&TYPENAME=ms:vei,%20ms:sti,%20ms:gjerde",
         {"vei", "sti", "gjerde"}},
        {"tjeneste med blank i adressen", "map=" + blank + "&SERVICE=WFS&VERSION=1.1.0&REQUEST=GetFeature&TYPENAME=gjerde",
         {"gjerde"}},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        sti = tmp / "svar.gml";
        ASSERT_EQ(svar(tf.sporring, sti), 0);
        const std::string d = lesFil(sti);
        const size_t a = d.find("xsi:schemaLocation=\"");
        ASSERT_NE(a, std::string::npos) << d;
        const std::string plassering = d.substr(a + 20, d.find('"', a + 20) - a - 20);
        // As MapServer wrote it: a blank inside the DescribeFeatureType URL.
        const size_t url = plassering.find("http://127.0.0.1/");
        ASSERT_NE(url, std::string::npos) << plassering;
        ASSERT_NE(plassering.substr(url, plassering.find("OUTPUTFORMAT") - url).find(' '), std::string::npos)
            << plassering;
        fs::remove_all(tmp / "_idx_svar_gml");
        opptak.Tom();
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger() << d;
        EXPECT_EQ(meldinger(), "");
        size_t objekter = 0;
        for (size_t p = d.find("<gml:featureMember>"); p != std::string::npos; p = d.find("<gml:featureMember>", p + 1))
            ++objekter;
        EXPECT_EQ(lestGrupper, static_cast<int32_t>(objekter));
        EXPECT_EQ(objekter, 2 * tf.lag.size());
        // The head's locations: MapServer's namespace with the whole URL,
        // and the WFS schema's.
        const std::string hode = gruppe(0);
        const size_t ns = hode.find(".....NS \"http://mapserver.gis.umn.edu/mapserver\"|.....XSD \"");
        ASSERT_NE(ns, std::string::npos) << hode;
        const size_t fra = hode.find(".....XSD \"", ns) + 10;
        std::string lest = hode.substr(fra, hode.find('"', fra) - fra);
        EXPECT_NE(hode.find(".....NS \"http://www.opengis.net/wfs\"|.....XSD \"http://schemas.opengis.net/wfs/1.1.0/wfs.xsd\""),
                  std::string::npos)
            << hode;
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        // The URL as MapServer means it (a blank is %20 in a request)
        // gives the schema of every type the answer holds.
        const size_t q = lest.find('?');
        ASSERT_NE(q, std::string::npos) << lest;
        std::string sporring = "map=" + (tf.lag.size() == 1 ? blank : vanlig) + "&";
        for (const char c : lest.substr(q + 1))
            sporring += c == ' ' ? std::string("%20") : std::string(1, c);
        ASSERT_EQ(svar(sporring, tmp / "skjema.xsd"), 0);
        const std::string skjema = lesFil(tmp / "skjema.xsd");
        EXPECT_NE(skjema.find("<schema"), std::string::npos) << lest << "\n" << skjema;
        for (const std::string& lag : tf.lag)
            EXPECT_NE(skjema.find("<element name=\"" + lag + "\""), std::string::npos) << lag << "\n" << skjema;
    }
    // A namespace with no location after it cannot be read: said so.
    opptak.Tom();
    EXPECT_FALSE(aapne(R"(<?xml version="1.0"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c"
  xsi:schemaLocation="http://example.org/app app.xsd http://www.opengis.net/gml/3.2">
<gml:featureMember><app:F><app:navn>X</app:navn></app:F></gml:featureMember>
</gml:FeatureCollection>
)"));
    EXPECT_NE(meldinger().find("Feil ved innlesning av skjemaplassering: navnerommet http://www.opengis.net/gml/3.2 "
                               "har ingen plassering etter seg"),
              std::string::npos)
        << meldinger();
}

// xsi:schemaLocation is read as pairs of a namespace and a location
// whatever form a namespace has (http, https, urn:, a bare word such as
// WaterML's wml2dr, a relative path); only a word that plainly is a piece
// of the URL before it (MapServer's unescaped blanks) goes with that
// location, and a namespace without a location is told as such.
TEST(GmlLesHode, SkjemaplasseringerIPar)
{
    using Par = std::vector<std::pair<std::u16string, std::u16string>>;
    struct Tilfelle {
        const char* navn;
        std::u16string tekst;
        Par par;
        const char16_t* feil; // null: read
    };
    const std::u16string fem = u"http://www.opengis.net/om/2.0 http://schemas.opengis.net/om/2.0/observation.xsd "
                               u"http://www.opengis.net/sampling/2.0 http://schemas.opengis.net/sampling/2.0/samplingFeature.xsd "
                               u"https://www.opengis.net/waterml/2.0 https://schemas.opengis.net/waterml/2.0/waterml2.xsd "
                               u"urn:x-app:ns:1 app.xsd "
                               u"../ns/app ../xsd/app.xsd";
    const Par femPar = {{u"http://www.opengis.net/om/2.0", u"http://schemas.opengis.net/om/2.0/observation.xsd"},
                        {u"http://www.opengis.net/sampling/2.0",
                         u"http://schemas.opengis.net/sampling/2.0/samplingFeature.xsd"},
                        {u"https://www.opengis.net/waterml/2.0", u"https://schemas.opengis.net/waterml/2.0/waterml2.xsd"},
                        {u"urn:x-app:ns:1", u"app.xsd"},
                        {u"../ns/app", u"../xsd/app.xsd"}};
    const auto med = [](Par p, std::u16string ns, std::u16string lok, size_t hvor) {
        p.insert(p.begin() + static_cast<std::ptrdiff_t>(hvor), {std::move(ns), std::move(lok)});
        return p;
    };
    const std::u16string dft = u"http://ms/mapserv?SERVICE=WFS&VERSION=1.1.0&REQUEST=DescribeFeatureType&TYPENAME=";
    const std::vector<Tilfelle> tilfeller = {
        {"et bart ord", u"wml2dr http://www.opengis.net/waterml-dr/2.0/waterml-dr.xsd " + fem,
         med(femPar, u"wml2dr", u"http://www.opengis.net/waterml-dr/2.0/waterml-dr.xsd", 0), nullptr},
        {"et bart ord midt i", u"http://www.opengis.net/om/2.0 http://schemas.opengis.net/om/2.0/observation.xsd wml2dr "
                               u"http://x/wml2dr.xsd urn:x-app:ns:1 app.xsd",
         {{u"http://www.opengis.net/om/2.0", u"http://schemas.opengis.net/om/2.0/observation.xsd"},
          {u"wml2dr", u"http://x/wml2dr.xsd"},
          {u"urn:x-app:ns:1", u"app.xsd"}},
         nullptr},
        {"en relativ sti", u"app ./app.xsd ns/app app2.xsd", {{u"app", u"./app.xsd"}, {u"ns/app", u"app2.xsd"}}, nullptr},
        {"tomt", u"", {}, nullptr},
        {"oddetall", u"http://www.opengis.net/om/2.0 observation.xsd http://www.opengis.net/gml/3.2",
         {{u"http://www.opengis.net/om/2.0", u"observation.xsd"}}, u"http://www.opengis.net/gml/3.2"},
        {"oddetall med et bart ord sist", u"urn:a a.xsd wml2dr", {{u"urn:a", u"a.xsd"}}, u"wml2dr"},
        {"MapServers blanke i spørringen",
         u"http://mapserver.gis.umn.edu/mapserver " + dft + u"ms:vei, ms:sti, ms:gjerde&OUTPUTFORMAT=XMLSCHEMA "
             u"http://www.opengis.net/wfs http://schemas.opengis.net/wfs/1.1.0/wfs.xsd",
         {{u"http://mapserver.gis.umn.edu/mapserver", dft + u"ms:vei, ms:sti, ms:gjerde&OUTPUTFORMAT=XMLSCHEMA"},
          {u"http://www.opengis.net/wfs", u"http://schemas.opengis.net/wfs/1.1.0/wfs.xsd"}},
         nullptr},
        {"typer uten prefiks etter komma",
         u"http://mapserver.gis.umn.edu/mapserver " + dft + u"vei, sti http://www.opengis.net/wfs wfs.xsd",
         {{u"http://mapserver.gis.umn.edu/mapserver", dft + u"vei, sti"}, {u"http://www.opengis.net/wfs", u"wfs.xsd"}},
         nullptr},
        {"blank i tjenestens adresse",
         u"http://mapserver.gis.umn.edu/mapserver http://127.0.0.1/kart tjener/mapserv?SERVICE=WFS&TYPENAME=gjerde "
         u"http://www.opengis.net/wfs wfs.xsd",
         {{u"http://mapserver.gis.umn.edu/mapserver", u"http://127.0.0.1/kart tjener/mapserv?SERVICE=WFS&TYPENAME=gjerde"},
          {u"http://www.opengis.net/wfs", u"wfs.xsd"}},
         nullptr},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        GmlLesHode h;
        h.LeggTilNavnerom(u"ms", u"http://mapserver.gis.umn.edu/mapserver");
        std::u16string hvorfor;
        EXPECT_EQ(h.LeggTilSkjemaplasseringer(t.tekst, &hvorfor), t.feil == nullptr);
        EXPECT_EQ(h.skjema, t.par);
        if (t.feil) {
            EXPECT_EQ(hvorfor, u"navnerommet " + std::u16string(t.feil) +
                                   u" har ingen plassering etter seg (xsi:schemaLocation er par av navnerom og plassering)");
        }
    }
}

// The same in documents read: WaterML's answer of six pairs, one of them a
// namespace without a scheme, and a document of two points that GDAL reads
// with such a pair added, are read with every pair in the head.
TEST_F(GmlLes, SkjemaplasseringMedNavneromUtenSkjema)
{
    const std::string plassering =
        "http://www.opengis.net/waterml/2.0 http://schemas.opengis.net/waterml/2.0/waterml2.xsd "
        "wml2dr http://www.opengis.net/waterml-dr/2.0/waterml-dr.xsd "
        "http://www.opengis.net/om/2.0 http://schemas.opengis.net/om/2.0/observation.xsd "
        "urn:x-app:ns:1 https://example.org/app.xsd "
        "../ns/app ../xsd/app.xsd "
        "http://www.opengis.net/gml/3.2 http://schemas.opengis.net/gml/3.2.1/gml.xsd";
    const std::string punkt = R"(<app:P gml:id="p%"><app:navn>P%</app:navn><app:g><gml:Point gml:id="g%" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>600000 660000%</gml:pos></gml:Point></app:g></app:P>)";
    const auto med = [&](int i) {
        std::string p = punkt;
        for (size_t k; (k = p.find('%')) != std::string::npos;)
            p.replace(k, 1, std::to_string(i));
        return medlem(p);
    };
    const std::string d = erstatt(dok(med(1) + med(2)), "gml:id=\"c1\"",
                                  "gml:id=\"c1\"\n  xsi:schemaLocation=\"" + plassering + "\"");
    ASSERT_TRUE(aapne(d)) << meldinger();
    EXPECT_EQ(lestGrupper, 2);
    const int gdal = ogrAntall(sti);
    if (gdal >= 0) {
        EXPECT_EQ(gdal, 2);
    }
    const std::string hode = gruppe(0);
    for (size_t a = 0; a < plassering.size();) {
        const size_t b = plassering.find(' ', a);
        const size_t c = plassering.find(' ', b + 1);
        const std::string ns = plassering.substr(a, b - a), lok = plassering.substr(b + 1, c - b - 1);
        EXPECT_NE(hode.find(".....NS \"" + ns + "\"|.....XSD \"" + lok + "\""), std::string::npos) << ns << "\n" << hode;
        a = c == std::string::npos ? plassering.size() : c + 1;
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    // An odd count is told as before.
    opptak.Tom();
    EXPECT_FALSE(aapne(erstatt(d, " http://schemas.opengis.net/gml/3.2.1/gml.xsd", "")));
    EXPECT_NE(meldinger().find("Feil ved innlesning av skjemaplassering: navnerommet http://www.opengis.net/gml/3.2 "
                               "har ingen plassering etter seg"),
              std::string::npos)
        << meldinger();
}

// A reading on a disk with under 1 MB left, which the work file does not
// fit, down to none at all, where not even its index can be made: the
// opening fails saying, in Norwegian, that the work file could not be
// written or made, with the room left, never as an internal fault, a
// change not saved (nothing was changed) or the system's English words; the
// document is as it was, no work file is left, and with room the next
// opening reads it all.
TEST_F(GmlLes, LesingPaaFullDiskSierHvorfor)
{
    LitenDisk disk(tmp / "disk", 8192);
    if (!disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // A work file of some MB.
    std::string objekter;
    for (int i = 0; i < 6000; ++i)
        objekter += medlem("<app:Bygg gml:id=\"b" + std::to_string(i) + "\"><app:navn>Storgata " + std::to_string(i) +
                           "</app:navn><app:p><gml:Point gml:id=\"p" + std::to_string(i) +
                           "\" srsName=\"EPSG:25833\"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:p></app:Bygg>");
    const std::string d = dok(objekter);
    for (const size_t kb : {900, 300, 50, 20, 4, 0}) {
        SCOPED_TRACE(std::to_string(kb) + " KB ledig");
        sti = tmp / "disk" / "d.gml";
        skrivFil(sti, d);
        fs::remove_all(tmp / "disk" / "_idx_d_gml");
        disk.fyll(kb);
        opptak.Tom();
        EXPECT_FALSE(aapneSti(LC_IDX_BYGG));
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
        const std::string m = meldinger();
        EXPECT_NE(m.find("d.gml: Arbeidsfilen "), std::string::npos) << m;
        // Written in part, or not made at all (the index does not fit).
        EXPECT_NE(m.find(kb >= 300 ? "d.sos kunne ikke skrives ferdig (disken der den ligger har "
                                   : "d.sos kunne ikke lages (disken der den ligger har "),
                  std::string::npos)
            << m;
        for (const char* ikke : {"Intern programfeil", "endringen er ikke lagret", "Programmet avbrytes",
                                 "gruppetabell", "ringbuffer", "(HO_New)", "1112", "1074", "1101"})
            EXPECT_EQ(m.find(ikke), std::string::npos) << ikke << "\n" << m;
        // The system's reason is the suite's own words.
        EXPECT_EQ(m.find(u8(UT_StrError(ENOSPC))), std::string::npos) << m;
        const auto alle = opptak.Meldinger();
        EXPECT_EQ(std::count_if(alle.begin(), alle.end(), [](const auto& x) { return x.nr == 1167; }), 1) << m;
        EXPECT_EQ(lesFil(sti), d);
        EXPECT_FALSE(fs::exists(tmp / "disk" / "_idx_d_gml" / "d.sos"));
        disk.tom();
    }
    opptak.Tom();
    ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
    EXPECT_EQ(fil->lAntGr, 6001);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

TEST_F(GmlLes, DokumentFraOgr2ogr)
{
    const fs::path kilde = tmp / "kilde.geojson";
    skrivFil(kilde, R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"A","n":1},"geometry":{"type":"Point","coordinates":[600000,6600000]}},
{"type":"Feature","properties":{"navn":"B","n":2},"geometry":{"type":"LineString","coordinates":[[600000,6600000],[600010,6600020]]}},
{"type":"Feature","properties":{"navn":"C","n":3},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[4,2],[4,4],[2,2]]]}},
{"type":"Feature","properties":{"navn":"D","n":4},"geometry":{"type":"MultiLineString","coordinates":[[[1,1],[2,2]],[[3,3],[4,4]]]}},
{"type":"Feature","properties":{"navn":"E","n":5},"geometry":{"type":"MultiPolygon","coordinates":[[[[20,20],[30,20],[30,30],[20,20]]],[[[40,40],[50,40],[50,50],[40,40]]]]}}
]})");
    for (const char* format : {"GML3.2", "GML3", "GML2"}) {
        const fs::path ut = tmp / (std::string("ogr_") + format + ".gml");
        const int r = kjor({"ogr2ogr", "-f", "GML", ut.string(), kilde.string(), "-a_srs", "EPSG:25832",
                            "-dsco", std::string("FORMAT=") + format, "-dsco", "XSISCHEMA=OFF"});
        if (r < 0)
            GTEST_SKIP() << "ogr2ogr is not installed";
        ASSERT_EQ(r, 0) << format;
        sti = ut;
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << format << "\n" << meldinger() << lesFil(ut);
        EXPECT_EQ(lestGrupper, 5) << format;
        // GDAL's own count of the features it wrote.
        EXPECT_EQ(ogrAntall(ut), 5) << format;
        std::string alle;
        for (const auto& g : grupper())
            alle += g + "\n";
        EXPECT_NE(alle.find("..navn \"B\""), std::string::npos) << alle;
        EXPECT_NE(alle.find("600010.000 6600020.000"), std::string::npos) << format << "\n" << alle;
        EXPECT_NE(alle.find(".FLATE"), std::string::npos) << format << "\n" << alle;
        EXPECT_NE(alle.find(".MULTIFLATE"), std::string::npos) << format << "\n" << alle;
        EXPECT_NE(alle.find("..navn \"D\"|..n \"4\"|3.000 3.000|4.000 4.000|"), std::string::npos) << format << "\n" << alle;
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

} // namespace

namespace {

// Templates as a schema would give them: the feature type Veg with a date,
// a date-time, a boolean and a repeatable text.
class Maler : public GmlMalKilde {
public:
    std::unique_ptr<GmlGruppe> FinnObjektmal(std::u16string_view lokalt, std::u16string_view,
                                             std::u16string_view ns) override
    {
        if (lokalt != u"Veg")
            return nullptr;
        auto g = std::make_unique<GmlGruppe>();
        auto ot = std::make_unique<GmlEgenskap>(2, u"OBJTYPE");
        ot->verdi = u"Veg";
        ot->harVerdi = true;
        ot->iBruk = true;
        ot->navnerom = ns;
        ot->verditype = -1;
        g->objtype = g->LeggTil(std::move(ot));
        for (auto [navn, type] : {std::pair{u"dato", GML_VERDI_DATO}, std::pair{u"tid", GML_VERDI_DATOTID},
                                  std::pair{u"aktiv", GML_VERDI_BOOLSK}, std::pair{u"navn", GML_VERDI_TEKST}}) {
            auto e = std::make_unique<GmlEgenskap>(2, navn);
            e->navnerom = ns;
            e->verditype = type;
            e->fraSkjema = true;
            e->zozoNavn = std::u16string(navn) == u"dato" ? u"DATO" : u"";
            g->LeggTil(std::move(e));
        }
        return g;
    }
    std::unique_ptr<GmlEgenskap> FinnEgenskapmal(std::u16string_view, std::u16string_view,
                                                 std::u16string_view) override
    {
        return nullptr;
    }
};

TEST_F(GmlLes, SkjemamalerGirVerdityper)
{
    Maler maler;
    sti = tmp / "maler.gml";
    skrivFil(sti, dok(medlem(R"(<app:Veg><app:dato>2020-5</app:dato><app:tid>2021-03-04T05:06:07</app:tid>
<app:aktiv>1</app:aktiv><app:navn>A</app:navn><app:navn>B</app:navn><app:ekstra>x</app:ekstra></app:Veg>)") +
                      medlem(R"(<app:Veg><app:aktiv>false</app:aktiv><app:dato>2022-12-24</app:dato></app:Veg>)")));
    CTbSkjemaHandler h(&t);
    CTbGmlFil drv(&h, &valg);
    drv.SettMalKilde(&maler);
    ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << meldinger();
    // The short date keeps its text and is reported; the repeated template
    // gives a second attribute; the order is the templates'.
    EXPECT_EQ(gruppe(1), ".OBJEKT 1:|..OBJTYPE Veg|..DATO 2020-5|..tid 20210304050607|..aktiv JA|..navn \"A\"|"
                         "..navn \"B\"|..ekstra \"x\"|");
    EXPECT_EQ(gruppe(2), ".OBJEKT 2:|..OBJTYPE Veg|..DATO 20221224|..aktiv NEI|");
    EXPECT_NE(meldinger().find("Datoen \"2020-5\""), std::string::npos) << meldinger();
}

} // namespace

namespace {

// With schemas on, the pre-read runs first (here without any schema to
// fetch: an empty schema folder with its link file) and the main reading
// reads the same groups; an Atom feed goes on without schema support.
TEST_F(GmlLes, MedSkjemaforlesing)
{
    valg.DoSchema = true;
    const fs::path skjema = tmp / "skjema";
    skrivFil(skjema / "KoblingsFil.txt", "");
    for (const auto& [navn, innhold] :
         {std::pair<std::string, std::string>{"s.gml", dok(medlem(PUNKT_OBJEKT))},
          {"s.xml", R"(<?xml version="1.0"?>
<feed xmlns="http://www.w3.org/2005/Atom"><entry><content><app:Fastmerke xmlns:app="http://example.org/app" xmlns:gml="http://www.opengis.net/gml/3.2"><app:posisjon><gml:Point srsName="EPSG:25832"><gml:pos>600000.5 6600000.25</gml:pos></gml:Point></app:posisjon></app:Fastmerke></content></entry></feed>)"}}) {
        sti = tmp / navn;
        skrivFil(sti, innhold);
        CTbSkjemaHandler h(&t);
        h.SetSkjemaKatalog(UT_DekodLinje(skjema.string()));
        CTbGmlFil drv(&h, &valg);
        ASSERT_EQ(t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status), 1) << navn << "\n" << meldinger();
        EXPECT_EQ(drv.AntallGrupper(), 1) << navn;
        const std::string g = gruppe(1);
        EXPECT_EQ(g.substr(g.size() - 23), "600000.500 6600000.250|") << g;
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

} // namespace

namespace {

// Surfaces whose rings refer to the curves of other features (shared
// boundaries), one of them reversed and one defined after the surface.
TEST_F(GmlLes, FellesGrenserOgSirkel)
{
    const std::string k1 = R"(<app:Kant gml:id="k1"><app:geo><gml:LineString gml:id="g1" srsName="EPSG:25832"><gml:posList>0 0 10 0 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
    const std::string flate = R"(<app:Flate><app:omr><gml:Surface><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>
<gml:curveMember xlink:href="#g1"/><gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#g2"/></gml:OrientableCurve></gml:curveMember>
</gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr></app:Flate>)";
    const std::string k2 = R"(<app:Kant gml:id="k2"><app:geo><gml:LineString gml:id="g2"><gml:posList>0 0 0 10 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
    const std::string sirkel = R"(<app:Rund><app:geo><gml:Curve><gml:segments><gml:Circle><gml:posList>0 0 1 1 2 0</gml:posList></gml:Circle></gml:segments></gml:Curve></app:geo></app:Rund>)";
    ASSERT_TRUE(aapne(dok(medlem(k1) + medlem(flate) + medlem(k2) + medlem(sirkel)))) << meldinger();
    const auto g = grupper();
    ASSERT_EQ(g.size(), 4u) << ::testing::PrintToString(g);
    EXPECT_EQ(g[0], ".KURVE 1:|..OBJTYPE Kant|0.000 0.000|10.000 0.000|10.000 10.000|");
    // "#g2" made a placeholder (2), which the later feature fills.
    EXPECT_EQ(g[1], ".KURVE 2:|..OBJTYPE Kant|0.000 0.000|0.000 10.000|10.000 10.000|");
    EXPECT_EQ(g[2].substr(0, 36), ".FLATE 3:|..OBJTYPE Flate|..REF :1 :") << g[2];
    EXPECT_NE(g[2].find("..REF :1 :-2|"), std::string::npos) << g[2];
    EXPECT_EQ(g[3], ".SIRKELP 4:|..OBJTYPE Rund|0.000 0.000|1.000 1.000|2.000 0.000|");
    EXPECT_EQ(meldinger().find("1168"), std::string::npos) << meldinger();
}

} // namespace

namespace {

// A curve and a ring longer than a group holds: the curve becomes groups
// that share their joint point and carry the attributes, the ring several
// boundary groups of the same ring.
TEST_F(GmlLes, LangeGeometrierDeles)
{
    const int32_t n = LC_MAX_PKT + 2;
    std::string kurve = "<app:Lang><app:navn>L</app:navn><app:geo><gml:LineString srsName=\"EPSG:25832\"><gml:posList>";
    for (int32_t i = 0; i < n; ++i)
        kurve += std::to_string(i) + " 0 ";
    kurve += "</gml:posList></gml:LineString></app:geo></app:Lang>";
    std::string flate = "<app:Stor><app:geo><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>";
    for (int32_t i = 0; i < n; ++i)
        flate += std::to_string(i) + " 0 ";
    flate += "0 10 0 0</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></app:geo></app:Stor>";
    ASSERT_TRUE(aapne(dok(medlem(kurve) + medlem(flate)))) << meldinger();
    EXPECT_EQ(lestGrupper, 2);
    ASSERT_EQ(fil->lAntGr, 6);
    auto hent = [&](int32_t nr, int32_t* ant, double* forsteE, double* sisteE) {
        const LC_BGR b{fil, nr};
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        *ant = t.LC_AntPkt();
        double no = 0;
        t.LC_GetTK(1, forsteE, &no);
        t.LC_GetTK(*ant, sisteE, &no);
        return u8(t.LC_GetGi(1)) + "|" + (t.LC_AntGi() > 1 ? u8(t.LC_GetGi(2)) : std::string());
    };
    int32_t a1 = 0, a2 = 0;
    double f1 = 0, s1 = 0, f2 = 0, s2 = 0;
    EXPECT_EQ(hent(1, &a1, &f1, &s1), ".KURVE 1:|..OBJTYPE Lang");
    EXPECT_EQ(hent(2, &a2, &f2, &s2), ".KURVE 2:|..OBJTYPE Lang");
    EXPECT_EQ(a1, LC_MAX_PKT);
    EXPECT_EQ(a1 + a2 - 1, n);
    EXPECT_EQ(s1, f2);
    EXPECT_EQ(s2, n - 1.0);
    // The ring: two boundary groups in one ring, joined at a shared point.
    EXPECT_EQ(hent(3, &a1, &f1, &s1), ".KURVE 3:|");
    EXPECT_EQ(hent(4, &a2, &f2, &s2), ".KURVE 4:|");
    EXPECT_EQ(a1 + a2 - 1, n + 2);
    EXPECT_EQ(s1, f2);
    EXPECT_EQ(gruppe(5).substr(0, 37), ".FLATE 5:|..OBJTYPE Stor|..REF :3 :4|");
    EXPECT_NE(meldinger().find("deles i flere grupper"), std::string::npos) << meldinger();
}

} // namespace

namespace {

// The result of a coordinate text handed over in two pieces: the positions,
// or the error's text.
std::string gmlTallIBiter(std::u16string_view tekst, size_t deling, int16_t dimensjon)
{
    GmlKoordsysInfo ks;
    ks.dimensjon = dimensjon;
    GmlTallSamler s;
    s.Mat(tekst.substr(0, deling));
    s.Mat(tekst.substr(deling));
    GmlPosisjoner p;
    try {
        s.TilPosisjoner(ks, p, 1, 1);
    } catch (const CTirboUnntak& e) {
        return "feil: " + UT_TilUtf8(e.HentTekst());
    }
    std::string ut;
    for (size_t i = 0; i < p.Antall(); ++i) {
        ut += plat::format("%g %g %g;", p.ost[i], p.nord[i], p.hoyde.empty() ? -1.0 : p.hoyde[i]);
    }
    return ut;
}

// A gml:posList comes from the parser in pieces that may split a number;
// wherever it is split, the numbers, the missing heights and the errors are
// those of the whole text.
TEST(GmlTallSamler, DeltTekstGirSammeSomHel)
{
    struct Tilfelle {
        std::u16string tekst;
        int16_t dimensjon;
        std::string forventet;
    } tilfeller[] = {
        {u" 10.5 20\n 30,40\t-1e2 +6 ", 2, "10.5 20 -1;30 40 -1;-100 6 -1;"},
        {u"1 2 3 4 5 NaN", 3, "1 2 3;4 5 -99999;"},
        {u"1\"2'3\r4;5 6 7", 2, "feil: Koordinaten \"4;5\" er ikke et tall"},
        {u"1\"2'3\r4\v5 6 7", 2, "feil: Koordinaten \"4\v5\" er ikke et tall"},
        {u"\"1\",'2'\r\n3\t4", 2, "1 2 -1;3 4 -1;"},
        {u"1 2 x3 4", 2, "feil: Koordinaten \"x3\" er ikke et tall"},
        {u"1 nan 3 4", 2, "feil: Koordinaten \"nan\" er ikke et tall"},
        {u"1 2 3 inf", 2, "feil: Koordinaten \"inf\" er ikke et tall"},
        {u"1 2 3", 2, "feil: Antall koordinater stemmer ikke overens med oppgitt dimensjon"},
        {u"1 2 3 4 5 6", 0, "feil: Koordsys dimensjon er 0"},
        {u"", 2, ""},
    };
    for (const auto& c : tilfeller) {
        const std::string hel = gmlTallIBiter(c.tekst, c.tekst.size(), c.dimensjon);
        EXPECT_EQ(hel.substr(0, c.forventet.size()), c.forventet) << UT_TilUtf8(c.tekst);
        for (size_t d = 0; d <= c.tekst.size(); ++d)
            EXPECT_EQ(gmlTallIBiter(c.tekst, d, c.dimensjon), hel) << UT_TilUtf8(c.tekst) << " delt ved " << d;
    }
}

// Coordinates are read as from_chars reads them, bit for bit: the common
// forms by a shorter way, and near its limits (15 and 16 digits, many
// decimals, signs, leading zeros) and past them.
TEST(GmlTallSamler, TallSomFromChars)
{
    std::mt19937 rng(5);
    std::vector<std::string> tokener = {"0", "-0", "+0", "0.0", "-0.000", "007.50", "+-5", "1.", ".5", "-.5",
                                        "123456789012345", "1234567890123456", "12345678901234.5",
                                        "1234567890123.456", "0.000000000000001", "0.0000000000000001",
                                        "999999999999999", "-999999999999999.0", "9007199254740993", "1e5",
                                        "6600000.25", "500000.123456789"};
    std::uniform_int_distribution<int> heltall(0, 9999999), desimal(0, 99999), lengde(0, 9), tegn(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string t = tegn(rng) == 0 ? "-" : tegn(rng) == 1 ? "+" : "";
        t += std::to_string(heltall(rng));
        if (lengde(rng) > 1) {
            std::string d = std::to_string(desimal(rng));
            t += "." + d.substr(0, static_cast<size_t>(1 + lengde(rng) % 5));
            if (lengde(rng) > 6)
                t += std::to_string(desimal(rng));
        }
        tokener.push_back(t);
    }
    GmlKoordsysInfo ks;
    ks.dimensjon = 2;
    for (const std::string& t : tokener) {
        const std::string uten = !t.empty() && t[0] == '+' ? t.substr(1) : t;
        double forventet = 0.0;
        const auto r = std::from_chars(uten.data(), uten.data() + uten.size(), forventet);
        ASSERT_TRUE(r.ec == std::errc() && r.ptr == uten.data() + uten.size()) << t;
        GmlPosisjoner p;
        SAX2ZOZOHandlers::ParsPosisjoner(UT_DekodLinje(t + " 1"), ks, p);
        ASSERT_EQ(p.Antall(), 1u) << t;
        EXPECT_EQ(std::memcmp(&p.ost[0], &forventet, sizeof(double)), 0) << t << " " << p.ost[0];
    }
}

}  // namespace

namespace {

// The attributes a geometry's form and reference system are read from, in
// any order and beside others of like names (another namespace's, a plain
// id): the form, the geometry ids and the coordinates are those of the same
// document with the attributes alone and in order.
TEST_F(GmlLes, GeometriensAttributterIHvilkenSomHelstOrden)
{
    auto les = [&](const std::string& kurver, const std::string& punkt) {
        const std::string k = R"(<app:Kant gml:id="k1"><app:geo><gml:LineString gml:id="g1"><gml:posList>0 0 10 0 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
        const std::string f = R"(<app:Flate gml:id="f1"><app:omr><gml:Surface><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>)" +
                              kurver + R"(</gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr></app:Flate>)";
        const std::string p = "<app:P gml:id=\"p1\"><app:geo>" + punkt + "</app:geo></app:P>";
        const std::string k2 = R"(<app:Kant gml:id="k2"><app:geo><gml:LineString gml:id="g2"><gml:posList>0 0 0 10 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
        EXPECT_TRUE(aapne(dok(medlem(k) + medlem(f) + medlem(p) + medlem(k2)))) << meldinger();
        std::string ut;
        for (const std::string& g : grupper())
            ut += g + "\n";
        for (const auto& [snr, ider] : GmlLesIdTabell(GmlIdTabellSti(t, u16(sti))).grupper)
            ut += std::to_string(snr) + " " + u8(ider.objekt) + " " + u8(ider.geometri) + " " + u8(ider.element) +
                  " " + u8(ider.form) + "\n";
        if (fil)
            t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        return ut;
    };
    const std::string ordnet = les(
        R"(<gml:curveMember xlink:href="#g1"/><gml:curveMember><gml:OrientableCurve gml:id="o1" orientation="-"><gml:baseCurve xlink:href="#g2"/></gml:OrientableCurve></gml:curveMember>)",
        R"(<gml:Point gml:id="pg1" srsName="EPSG:5972" srsDimension="3"><gml:pos>1 2 3</gml:pos></gml:Point>)");
    EXPECT_NE(ordnet.find("href=#g1"), std::string::npos) << ordnet;
    EXPECT_NE(ordnet.find("id=o1 orientation=-"), std::string::npos) << ordnet;
    EXPECT_NE(ordnet.find("p1 pg1 Point"), std::string::npos) << ordnet;
    EXPECT_NE(ordnet.find("1.000 2.000 3.000"), std::string::npos) << ordnet;
    const std::string blandet = les(
        R"(<gml:curveMember app:href="#g2" xlink:href="#g1" xlink:title="#g2"/><gml:curveMember><gml:OrientableCurve app:orientation="+" id="x" orientation="-" gml:id="o1" orientation2="+"><gml:baseCurve app:id="z" xlink:href="#g2" href="#g1"/></gml:OrientableCurve></gml:curveMember>)",
        R"(<gml:Point app:srsName="EPSG:4326" srsDimension="3" fid="ikke" app:srsDimension="2" srsName="EPSG:5972" gml:id="pg1"><gml:pos>1 2 3</gml:pos></gml:Point>)");
    EXPECT_EQ(blandet, ordnet);
    // GML 2's fid stands for a missing gml:id, wherever it comes.
    const std::string fid = les(
        R"(<gml:curveMember xlink:href="#g1"/><gml:curveMember><gml:OrientableCurve orientation="-" fid="o1"><gml:baseCurve xlink:href="#g2"/></gml:OrientableCurve></gml:curveMember>)",
        R"(<gml:Point srsName="EPSG:5972" srsDimension="3" fid="pg1"><gml:pos>1 2 3</gml:pos></gml:Point>)");
    EXPECT_EQ(fid, ordnet);
}

} // namespace

namespace {

// An element's kind is kept by the parser's texts of its name and
// namespace: a prefix bound anew to another namespace, and more namespaces
// in turn than the reader keeps types of, give every element the kind of
// its own namespace.
TEST_F(GmlLes, ElementetsArtEtterEgetNavnerom)
{
    auto objekt = [](const std::string& ns) {
        return "<" + ns + ":F xmlns:" + ns + "=\"http://example.org/" + ns + "\"><" + ns + ":navn>a</" + ns +
               ":navn><" + ns + ":geo><gml:Point><gml:pos>1 2</gml:pos></gml:Point></" + ns + ":geo></" + ns +
               ":F>";
    };
    std::string innhold;
    for (int runde = 0; runde < 2; ++runde)
        for (const char* ns : {"n1", "n2", "n3", "n4", "n5", "n6"})
            innhold += medlem(objekt(ns));
    const std::string gml = R"(<app:A><app:geo><x:Point xmlns:x="http://www.opengis.net/gml/3.2"><x:pos>3 4</x:pos></x:Point></app:geo></app:A>)";
    const std::string app = R"(<app:B><app:geo><x:Point xmlns:x="http://example.org/app"><x:pos>5 6</x:pos></x:Point></app:geo></app:B>)";
    innhold += medlem(gml) + medlem(app) + medlem(gml);
    ASSERT_TRUE(aapne(dok(innhold))) << meldinger();
    const auto g = grupper();
    ASSERT_EQ(g.size(), 15u) << ::testing::PrintToString(g);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(g[i], ".PUNKT " + std::to_string(i + 1) + ":|..OBJTYPE F|..navn \"a\"|1.000 2.000|") << i;
    EXPECT_EQ(g[12], ".PUNKT 13:|..OBJTYPE A|3.000 4.000|");
    // The same name in the feature's namespace is a property.
    EXPECT_EQ(g[13], ".OBJEKT 14:|..OBJTYPE B|..geo|...Point|....pos \"5 6\"|");
    EXPECT_EQ(g[14], ".PUNKT 15:|..OBJTYPE A|3.000 4.000|");
}

} // namespace

namespace {

// The reader takes a written feature's objects back and hands them out
// again to the features after it: a feature read after any other is the
// group, ids and form it is when read alone.
TEST_F(GmlLes, ObjektetArverIngentingFraObjektetFor)
{
    const std::vector<std::string> forrige = {
        PUNKT_OBJEKT,
        R"(<app:Veg gml:id="v9"><app:senterlinje><gml:LineString gml:id="l9" srsName="EPSG:5972" srsDimension="3">
<gml:posList>10 20 1.5 30 40 NaN 50 60 3</gml:posList></gml:LineString></app:senterlinje></app:Veg>)",
        R"(<app:Bygning><app:omraade><gml:Polygon gml:id="pl9">
<gml:exterior><gml:LinearRing><gml:posList>0 0 100 0 100 100 0 100 0 0</gml:posList></gml:LinearRing></gml:exterior>
<gml:interior><gml:LinearRing><gml:posList>10 10 20 10 20 20 10 10</gml:posList></gml:LinearRing></gml:interior>
</gml:Polygon></app:omraade></app:Bygning>)",
        R"(<app:Gjerde><app:navn>G</app:navn><app:linjer><gml:MultiCurve><gml:curveMember>
<gml:LineString><gml:posList>1 1 2 2</gml:posList></gml:LineString></gml:curveMember>
<gml:curveMember><gml:LineString><gml:posList>3 3 4 4</gml:posList></gml:LineString></gml:curveMember>
</gml:MultiCurve></app:linjer></app:Gjerde>)",
        R"(<app:Punkter><app:p><gml:MultiPoint><gml:pointMember><gml:Point><gml:pos>7 8</gml:pos></gml:Point></gml:pointMember>
<gml:pointMember><gml:Point><gml:pos>9 10</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint></app:p></app:Punkter>)",
        R"(<app:Eiendom gml:id="e9"><app:eier xlink:href="#x9"/><app:tom xsi:nil="true">t</app:tom>
<app:adresse><app:gate>Storgata</app:gate><app:nr>5</app:nr></app:adresse><app:dato>2024-01-02</app:dato></app:Eiendom>)",
    };
    const std::vector<std::string> neste = {
        R"(<app:Veg><app:navn>A</app:navn></app:Veg>)",
        R"(<app:Veg gml:id="v1"><app:tom/><app:navn> </app:navn></app:Veg>)",
        R"(<app:Fastmerke><app:posisjon><gml:Point><gml:pos srsDimension="2">1 2</gml:pos></gml:Point></app:posisjon></app:Fastmerke>)",
        R"(<app:Kant gml:id="k1"><app:geo><gml:LineString gml:id="g1"><gml:posList srsDimension="2">0 0 10 0</gml:posList></gml:LineString></app:geo></app:Kant>)",
        R"(<app:Adresse><app:del><app:gate>G</app:gate></app:del><app:eier xlink:href="http://x.no/y#z"/></app:Adresse>)",
    };
    // The last group without its serial number, and its ids.
    auto siste = [&](const std::string& innhold) {
        EXPECT_TRUE(aapne(dok(innhold))) << meldinger();
        if (!fil || fil->lAntGr < 2)
            return std::string("<ingen>");
        const int32_t nr = fil->lAntGr - 1;
        std::string g = gruppe(nr);
        const size_t blank = g.find(' '), kolon = g.find(':');
        if (blank == std::string::npos || kolon == std::string::npos || kolon < blank)
            return g;
        const int32_t snr = std::stoi(g.substr(blank + 1, kolon - blank - 1));
        g.erase(blank, kolon - blank);
        for (const auto& [s, ider] : GmlLesIdTabell(GmlIdTabellSti(t, u16(sti))).grupper)
            if (s == snr)
                g += "\n" + u8(ider.objekt) + " " + u8(ider.geometri) + " " + u8(ider.element) + " " + u8(ider.form);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        fil = nullptr;
        return g;
    };
    for (const std::string& n : neste) {
        const std::string alene = siste(medlem(n));
        for (size_t i = 0; i < forrige.size(); ++i)
            EXPECT_EQ(siste(medlem(forrige[i]) + medlem(n)), alene) << i << " før " << n;
    }
}

} // namespace

namespace {

const char* const ROT_NS = R"(xmlns:gml="http://www.opengis.net/gml/3.2")";

// The numbers of a WKT text, in order.
std::vector<double> wktTall(std::string_view wkt)
{
    std::vector<double> v;
    for (size_t i = 0; i < wkt.size();) {
        const char c = wkt[i];
        if (c == '-' || (c >= '0' && c <= '9')) {
            double d = 0;
            const auto r = std::from_chars(wkt.data() + i, wkt.data() + wkt.size(), d);
            v.push_back(d);
            i = static_cast<size_t>(r.ptr - wkt.data());
        } else {
            ++i;
        }
    }
    return v;
}

// The numbers of the geometry ogrinfo reads from a document (its first
// feature's WKT), in order; empty when it reads none.
std::vector<double> ogrTall(const fs::path& fil)
{
    const fs::path ut = fil.string() + ".wkt";
    if (kjor({"ogrinfo", "-ro", "-al", "-q", fil.string()}, ut) != 0)
        return {};
    const std::string tekst = lesFil(ut);
    for (const char* navn : {"MULTIPOLYGON", "POLYGON", "MULTIPOINT", "POINT", "MULTILINESTRING", "LINESTRING"}) {
        size_t p = tekst.find(std::string("  ") + navn + " (");
        if (p == std::string::npos)
            p = tekst.find(std::string("  ") + navn + " Z (");
        if (p == std::string::npos)
            continue;
        const size_t slutt = tekst.find('\n', p);
        return wktTall(std::string_view(tekst).substr(p, slutt - p));
    }
    return {};
}

} // namespace

namespace {

// A feature as GDAL lists it and as a group holds it: its type, its fields
// (name=value, sorted) and its positions.
struct Objekt {
    std::string type;
    std::vector<std::string> felt;
    std::vector<double> tall;
    bool operator<(const Objekt& o) const { return type < o.type; }
};

// GDAL's features of a document, each layer's in their order (none when
// GDAL reads none).
std::vector<Objekt> ogrObjekter(const fs::path& fil)
{
    const fs::path ut = fil.string() + ".objekter";
    if (kjor({"ogrinfo", "-ro", "-al", "-q", "-oo", "WRITE_GFS=NO", "--config", "GML_DOWNLOAD_WFS_SCHEMA", "NO",
              fil.string()},
             ut) != 0)
        return {};
    std::vector<Objekt> v;
    const std::string tekst = lesFil(ut);
    for (size_t a = 0; a < tekst.size();) {
        const size_t b = std::min(tekst.find('\n', a), tekst.size());
        const std::string l = tekst.substr(a, b - a);
        a = b + 1;
        if (l.rfind("OGRFeature(", 0) == 0) {
            v.push_back({l.substr(11, l.find(')') - 11), {}, {}});
        } else if (!v.empty() && l.rfind("  ", 0) == 0) {
            const size_t er = l.find(") = ");
            if (er != std::string::npos) {
                const std::string navn = l.substr(2, l.find(' ', 2) - 2);
                if (navn != "gml_id")
                    v.back().felt.push_back(navn + "=" + l.substr(er + 4));
            } else {
                v.back().tall = wktTall(l);
            }
        }
    }
    for (Objekt& o : v)
        std::sort(o.felt.begin(), o.felt.end());
    std::stable_sort(v.begin(), v.end());
    return v;
}

// The groups of a base as the same features.
std::vector<Objekt> baseObjekter(CTirbo& t, LC_FILADM* fil)
{
    std::vector<Objekt> v;
    for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
        const LC_BGR b{fil, nr};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        Objekt o;
        for (int16_t i = 2; i <= t.LC_AntGi(); ++i) {
            const std::string l = u8(t.LC_GetGi(i));
            const size_t blank = l.find(' ');
            const std::string navn = l.substr(2, blank - 2);
            std::string verdi = blank == std::string::npos ? "" : l.substr(blank + 1);
            if (verdi.size() >= 2 && verdi.front() == '"' && verdi.back() == '"')
                verdi = verdi.substr(1, verdi.size() - 2);
            if (navn == "OBJTYPE")
                o.type = verdi;
            else
                o.felt.push_back(navn + "=" + verdi);
        }
        for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
            double e = 0, n = 0;
            t.LC_GetTK(p, &e, &n);
            o.tall.push_back(e);
            o.tall.push_back(n);
        }
        std::sort(o.felt.begin(), o.felt.end());
        v.push_back(std::move(o));
    }
    std::stable_sort(v.begin(), v.end());
    return v;
}

std::string tekst(const std::vector<Objekt>& v)
{
    std::string s;
    for (const Objekt& o : v) {
        s += o.type + ":";
        for (const std::string& f : o.felt)
            s += " " + f;
        for (double d : o.tall)
            s += " " + plat::formatFixed(d, 6);
        s += "\n";
    }
    return s;
}

const char* const WFS_NS = R"(xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app")";

std::string wfsMedlem(const std::string& innhold)
{
    return "<wfs:member>" + innhold + "</wfs:member>\n";
}

std::string indreSamling(int n, const std::string& medlemmer)
{
    return wfsMedlem("<wfs:FeatureCollection numberMatched=\"" + std::to_string(n) + "\" numberReturned=\"" +
                     std::to_string(n) + "\">\n" + medlemmer + "</wfs:FeatureCollection>");
}

} // namespace

// A WFS 2.0 answer to a request of several types holds an inner collection a
// type: their members are features of their own types, with their
// properties, as GDAL reads them; the inner collections' envelopes are not
// the document's. A document whose root is one feature is that feature, of
// its type with its properties.
TEST_F(GmlLes, IndreSamlingerOgRotenSomObjekt)
{
    const std::string punkt = R"(<app:posisjon><gml:Point srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>)";
    const std::string linje = R"(<app:geo><gml:LineString srsName="urn:ogc:def:crs:EPSG::25833"><gml:posList>)";
    const std::string wfs =
        "<?xml version=\"1.0\"?>\n<wfs:FeatureCollection " + std::string(WFS_NS) +
        R"( numberMatched="5" numberReturned="5">
<wfs:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833"><gml:lowerCorner>599000 6599000</gml:lowerCorner><gml:upperCorner>601000 6601000</gml:upperCorner></gml:Envelope></wfs:boundedBy>
)" + indreSamling(3, wfsMedlem("<app:Hytte gml:id=\"h1\"><app:navn>Fjellstua</app:navn><app:senger>12</app:senger>" + punkt +
                                "600000.5 6600000.5</gml:pos></gml:Point></app:posisjon></app:Hytte>") +
                         wfsMedlem("<app:Hytte gml:id=\"h2\"><app:navn>Dalbu</app:navn><app:senger>4</app:senger>" + punkt +
                                "600100.5 6600200.5</gml:pos></gml:Point></app:posisjon></app:Hytte>") +
                         wfsMedlem("<app:Hytte gml:id=\"h3\"><app:navn>Toppen</app:navn><app:senger>8</app:senger>" + punkt +
                                "600300.5 6600400.5</gml:pos></gml:Point></app:posisjon></app:Hytte>")) +
        indreSamling(2, R"(<wfs:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833"><gml:lowerCorner>600000 6600000</gml:lowerCorner><gml:upperCorner>600110 6600120</gml:upperCorner></gml:Envelope></wfs:boundedBy>
)" + wfsMedlem("<app:Sti gml:id=\"s1\"><app:navn>Kyststien</app:navn>" + linje +
                                "600000 6600000 600010 6600020 600030 6600030</gml:posList></gml:LineString></app:geo></app:Sti>") +
                         wfsMedlem("<app:Sti gml:id=\"s2\"><app:navn>Fjellstien</app:navn>" + linje +
                                "600100 6600100 600110 6600120</gml:posList></gml:LineString></app:geo></app:Sti>")) +
        "</wfs:FeatureCollection>\n";
    ASSERT_TRUE(aapne(wfs)) << meldinger();
    EXPECT_EQ(lestGrupper, 5);
    const std::vector<Objekt> lest = baseObjekter(t, fil);
    EXPECT_EQ(tekst(lest), "Hytte: navn=Fjellstua senger=12 600000.500000 6600000.500000\n"
                           "Hytte: navn=Dalbu senger=4 600100.500000 6600200.500000\n"
                           "Hytte: navn=Toppen senger=8 600300.500000 6600400.500000\n"
                           "Sti: navn=Kyststien 600000.000000 6600000.000000 600010.000000 6600020.000000 "
                           "600030.000000 6600030.000000\n"
                           "Sti: navn=Fjellstien 600100.000000 6600100.000000 600110.000000 6600120.000000\n")
        << tekst(lest);
    // The outer collection's envelope is the document's.
    EXPECT_EQ(hodeVerdi(u"...MIN-NØ"), " 6599000  599000");
    if (kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0) {
        EXPECT_EQ(tekst(ogrObjekter(sti)), tekst(lest));
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);

    // One feature as the root, with GML's own properties beside its own.
    const std::string rot = "<?xml version=\"1.0\"?>\n<app:Hytte " + std::string(WFS_NS) + R"( gml:id="h1">
  <gml:description>Ved vannet</gml:description>
  <gml:name>H1</gml:name>
  <gml:locationName>Jotunheimen</gml:locationName>
  <app:navn>Fjellstua</app:navn>
  <app:adresse><app:gate>Stien</app:gate><app:nr>1</app:nr></app:adresse>
  )" + punkt + R"(600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
  <app:senger>12</app:senger>
</app:Hytte>
)";
    opptak.Tom();
    ASSERT_TRUE(aapne(rot, "rot.gml")) << meldinger();
    EXPECT_EQ(meldinger(), "");
    ASSERT_EQ(fil->lAntGr, 2);
    EXPECT_EQ(gruppe(1), ".PUNKT 1:|..OBJTYPE Hytte|..name \"H1\"|..navn \"Fjellstua\"|..adresse|...gate \"Stien\"|"
                         "...nr \"1\"|..senger \"12\"|600000.500 6600000.500|");
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// A property named as its feature type (a WFS answer of a layer with a
// column of the layer's name, in gml:featureMembers as a WFS 1.1 server
// gives it, and in the member forms of GML 2, 3.1 and 3.2) is a property of
// its feature: each feature is one group with all its properties, as GDAL
// reads it, whatever member element holds it.
TEST_F(GmlLes, EgenskapMedObjekttypensNavn)
{
    const std::string wfs11 = R"(xmlns:wfs="http://www.opengis.net/wfs" xmlns:gml="http://www.opengis.net/gml")";
    const std::string gml32 = R"(xmlns:gml="http://www.opengis.net/gml/3.2")";
    const auto sone = [](const std::string& pre, const std::string& id, const std::string& verdi,
                         const std::string& punkt) {
        return "<" + pre + ":zoning gml:id=\"" + id + "\">\n      <" + pre + ":the_geom>" + punkt + "</" + pre +
               ":the_geom>\n      <" + pre + ":objectid>" + id.substr(id.size() - 1) + "</" + pre + ":objectid>\n      <" +
               pre + ":zoning>" + verdi + "</" + pre + ":zoning>\n      <" + pre + ":finord>ORD-" + verdi + "</" + pre +
               ":finord>\n      <" + pre + ":zonedesc>Industri " + verdi + "</" + pre + ":zonedesc>\n      <" + pre +
               ":eier>Kommunen</" + pre + ":eier>\n    </" + pre + ":zoning>";
    };
    const auto pos = [](const std::string& srs, const std::string& tall) {
        return "<gml:Point srsName=\"" + srs + "\"><gml:pos>" + tall + "</gml:pos></gml:Point>";
    };
    const auto koordinater = [](const std::string& tall) {
        return "<gml:Point srsName=\"EPSG:25833\"><gml:coordinates>" + tall + "</gml:coordinates></gml:Point>";
    };
    const auto samling = [](const std::string& rot, const std::string& ns, const std::string& innhold) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rot + " " + ns + " " + innhold + "</" + rot + ">\n";
    };
    const std::string medford = R"(xmlns:medford="http://www.openplans.org/medford")";
    const std::string a1 = "600000.5 6600000.5", a2 = "600100.25 6600200.75";
    const std::string urn = "urn:x-ogc:def:crs:EPSG:25833";
    struct Tilfelle {
        const char* navn;
        std::string dok;
    };
    const Tilfelle tilfeller[] = {
        {"WFS 1.1, GML 3.1, gml:featureMembers",
         samling("wfs:FeatureCollection", wfs11 + " " + medford, "numberOfFeatures=\"2\">\n  <gml:featureMembers>\n    " +
                                                              sone("medford", "zoning.1", "I-L", pos(urn, a1)) + "\n    " +
                                                              sone("medford", "zoning.2", "C-G", pos(urn, a2)) +
                                                              "\n  </gml:featureMembers>\n")},
        {"WFS 1.1, GML 3.1, gml:featureMember",
         samling("wfs:FeatureCollection", wfs11 + " " + medford,
                 "numberOfFeatures=\"2\">\n  <gml:featureMember>\n    " + sone("medford", "zoning.1", "I-L", pos(urn, a1)) +
                     "\n  </gml:featureMember>\n  <gml:featureMember>\n    " +
                     sone("medford", "zoning.2", "C-G", pos(urn, a2)) + "\n  </gml:featureMember>\n")},
        {"GML 2, gml:featureMember",
         samling("wfs:FeatureCollection", wfs11 + " " + medford,
                 ">\n  <gml:featureMember>\n    " + sone("medford", "zoning.1", "I-L", koordinater("600000.5,6600000.5")) +
                     "\n  </gml:featureMember>\n  <gml:featureMember>\n    " +
                     sone("medford", "zoning.2", "C-G", koordinater("600100.25,6600200.75")) +
                     "\n  </gml:featureMember>\n")},
        {"GML 3.2, gml:featureMembers",
         samling("gml:FeatureCollection", gml32 + " " + medford, "gml:id=\"c1\">\n  <gml:featureMembers>\n    " +
                                                              sone("medford", "zoning.1", "I-L", pos("EPSG:25833", a1)) +
                                                              "\n    " + sone("medford", "zoning.2", "C-G", pos("EPSG:25833", a2)) +
                                                              "\n  </gml:featureMembers>\n")},
        {"GML 3.2, gml:featureMember",
         samling("gml:FeatureCollection", gml32 + " " + medford,
                 "gml:id=\"c1\">\n  <gml:featureMember>\n    " + sone("medford", "zoning.1", "I-L", pos("EPSG:25833", a1)) +
                     "\n  </gml:featureMember>\n  <gml:featureMember>\n    " +
                     sone("medford", "zoning.2", "C-G", pos("EPSG:25833", a2)) + "\n  </gml:featureMember>\n")},
    };
    const std::string ventet = "zoning: eier=Kommunen finord=ORD-I-L objectid=1 zonedesc=Industri I-L zoning=I-L "
                               "600000.500000 6600000.500000\n"
                               "zoning: eier=Kommunen finord=ORD-C-G objectid=2 zonedesc=Industri C-G zoning=C-G "
                               "600100.250000 6600200.750000\n";
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;
    int nr = 0;
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        opptak.Tom();
        ASSERT_TRUE(aapne(c.dok, "sone" + std::to_string(nr++) + ".gml")) << meldinger();
        EXPECT_EQ(meldinger(), "");
        EXPECT_EQ(lestGrupper, 2);
        EXPECT_EQ(fil->lAntGr, 3);
        const std::vector<Objekt> lest = baseObjekter(t, fil);
        EXPECT_EQ(tekst(lest), ventet) << c.dok;
        if (medOgr) {
            EXPECT_EQ(tekst(ogrObjekter(sti)), ventet) << c.dok;
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// A document whose root is one geometry is one group of that geometry, in
// the axis order its system gives, with the coordinates GDAL reads from the
// same document; what cannot be read is refused naming the element and its
// line.
TEST_F(GmlLes, RotenErEnGeometri)
{
    struct Tilfelle {
        const char* navn;
        std::string dok;
        bool standardKoordsys; // unknown systems read with defaults
        std::vector<std::string> grupper; // the names of the groups, in order
        const char* melding;              // the refusal, or a warning
    };
    const std::string ns = ROT_NS;
    const std::vector<Tilfelle> tilfeller = {
        {"MultiSurface geografisk, nord først",
         "<gml:MultiSurface " + ns + R"( gml:id="ms1" srsName="urn:ogc:def:crs:EPSG::4258">
 <gml:surfaceMember><gml:Polygon gml:id="p1"><gml:exterior><gml:LinearRing>
  <gml:posList>60.0 10.0 60.0 10.1 60.1 10.1 60.1 10.0 60.0 10.0</gml:posList></gml:LinearRing></gml:exterior>
 <gml:interior><gml:LinearRing><gml:posList>60.02 10.02 60.08 10.02 60.08 10.08 60.02 10.02</gml:posList>
 </gml:LinearRing></gml:interior></gml:Polygon></gml:surfaceMember>
</gml:MultiSurface>)",
         false, {".KURVE", ".KURVE", ".FLATE"}, nullptr},
        {"MultiPoint projisert",
         "<gml:MultiPoint " + ns + R"( gml:id="mp1" srsName="urn:ogc:def:crs:EPSG::25833">
 <gml:pointMember><gml:Point gml:id="a"><gml:pos>500000 6600000</gml:pos></gml:Point></gml:pointMember>
 <gml:pointMember><gml:Point gml:id="b"><gml:pos>500010.5 6600020.25</gml:pos></gml:Point></gml:pointMember>
</gml:MultiPoint>)",
         false, {".SVERM"}, nullptr},
        {"Point i kort form, øst først",
         "<gml:Point " + ns + R"( gml:id="p" srsName="EPSG:4258"><gml:pos>10.5 60.25</gml:pos></gml:Point>)", false,
         {".PUNKT"}, nullptr},
        {"Polygon",
         "<gml:Polygon " + ns + R"( srsName="urn:ogc:def:crs:EPSG::25832"><gml:exterior><gml:LinearRing>
 <gml:posList>600000 6600000 600100 6600000 600100 6600100 600000 6600000</gml:posList>
</gml:LinearRing></gml:exterior></gml:Polygon>)",
         false, {".KURVE", ".FLATE"}, nullptr},
        {"Surface med lapp",
         "<gml:Surface " + ns + R"( gml:id="s" srsName="urn:ogc:def:crs:EPSG::4258"><gml:patches><gml:PolygonPatch>
 <gml:exterior><gml:LinearRing><gml:posList>60 10 60 11 61 11 60 10</gml:posList></gml:LinearRing></gml:exterior>
</gml:PolygonPatch></gml:patches></gml:Surface>)",
         false, {".KURVE", ".FLATE"}, nullptr},
        {"Curve med segment",
         "<gml:Curve " + ns + R"( gml:id="k" srsName="urn:ogc:def:crs:EPSG::25832"><gml:segments>
 <gml:LineStringSegment><gml:posList>600000 6600000 600010 6600020 600030 6600025</gml:posList></gml:LineStringSegment>
</gml:segments></gml:Curve>)",
         false, {".KURVE"}, nullptr},
        {"LineString",
         "<gml:LineString " + ns + R"( srsName="urn:ogc:def:crs:EPSG::25832">
 <gml:posList>600000 6600000 600010 6600020</gml:posList></gml:LineString>)",
         false, {".KURVE"}, nullptr},
        // 3035 is outside the catalogue: refused naming it, or read with the
        // register's axis order (northing first) when defaults are allowed.
        {"MultiSurface i 3035 avvises",
         "<gml:MultiSurface " + ns + R"( srsName="urn:ogc:def:crs:EPSG::3035"><gml:surfaceMember><gml:Polygon>
 <gml:exterior><gml:LinearRing><gml:posList>4000000 4300000 4000000 4300100 4000100 4300100 4000000 4300000</gml:posList>
 </gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>)",
         false, {}, "for srsName=urn:ogc:def:crs:EPSG::3035"},
        {"MultiSurface i 3035 med standardverdier",
         "<gml:MultiSurface " + ns + R"( srsName="urn:ogc:def:crs:EPSG::3035"><gml:surfaceMember><gml:Polygon>
 <gml:exterior><gml:LinearRing><gml:posList>4000000 4300000 4000000 4300100 4000100 4300100 4000000 4300000</gml:posList>
 </gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>)",
         true, {".KURVE", ".FLATE"}, "for srsName=urn:ogc:def:crs:EPSG::3035"},
        {"LinearRing alene avvises",
         "<gml:LinearRing " + ns + R"(><gml:posList>1 2 3 4 5 6 1 2</gml:posList></gml:LinearRing>)", false, {},
         "Filen har innhold som ikke håndteres: gml:LinearRing\n\nLinje 2"},
    };
    int nr = 0;
    valg.Dimensjon = 0; // a default system is two-dimensional
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        valg.DefaultKoordsys = tf.standardKoordsys;
        const bool ok = aapne("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tf.dok,
                              "rot" + std::to_string(++nr) + ".gml");
        if (tf.melding) {
            EXPECT_NE(meldinger().find(tf.melding), std::string::npos) << meldinger();
        }
        if (tf.grupper.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(status, LC_APNE_LESEFEIL);
            continue;
        }
        ASSERT_TRUE(ok) << meldinger() << status;
        ASSERT_EQ(fil->lAntGr, static_cast<int32_t>(tf.grupper.size()) + 1);
        // The feature is the last group, named by the root's element.
        const std::string rot = tf.dok.substr(5, tf.dok.find(' ') - 5);
        EXPECT_NE(gruppe(fil->lAntGr - 1).find("|..OBJTYPE " + rot + "|"), std::string::npos)
            << gruppe(fil->lAntGr - 1);
        std::vector<double> vaare;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
            const std::string g = gruppe(nr);
            EXPECT_EQ(g.substr(0, g.find(' ')), tf.grupper[static_cast<size_t>(nr - 1)]) << g;
            // A surface's own point is its representation point, which GDAL
            // has not.
            if (g.rfind(".FLATE", 0) == 0)
                continue;
            for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
                double e = 0, n = 0;
                t.LC_GetTK(p, &e, &n);
                vaare.push_back(e);
                vaare.push_back(n);
            }
        }
        const std::vector<double> gdal = ogrTall(sti);
        ASSERT_EQ(vaare.size(), gdal.size()) << lesFil(sti.string() + ".wkt");
        for (size_t i = 0; i < gdal.size(); ++i)
            EXPECT_NEAR(vaare[i], gdal[i], 1e-7) << i;
    }
}

// Standard GML properties that no group stores are passed over with one log
// line a name, and the rest of the feature is read as GDAL reads it.
TEST_F(GmlLes, StandardegenskaperSomIkkeLagresHoppesOver)
{
    const std::string a = R"(<app:Sted gml:id="s1">
  <gml:validTime><gml:TimePeriod gml:id="t1"><gml:beginPosition>2020-01-01</gml:beginPosition>
   <gml:endPosition>2021-01-01</gml:endPosition></gml:TimePeriod></gml:validTime>
  <gml:locationName>Nordmarka</gml:locationName>
  <app:navn>Ullevålseter</app:navn>
  <app:posisjon><gml:Point gml:id="p1" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>598000 6652000</gml:pos></gml:Point></app:posisjon>
</app:Sted>)";
    const std::string b = R"(<app:Sted gml:id="s2"><gml:locationName>Krokskogen</gml:locationName><app:navn>Kleivstua</app:navn>
  <app:posisjon><gml:Point gml:id="p2" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>570000 6660000</gml:pos></gml:Point></app:posisjon>
</app:Sted>)";
    ASSERT_TRUE(aapne(dok(medlem(a) + medlem(b)))) << meldinger();
    ASSERT_EQ(fil->lAntGr, 3);
    EXPECT_EQ(gruppe(1), ".PUNKT 1:|..OBJTYPE Sted|..navn \"Ullevålseter\"|598000.000 6652000.000|");
    EXPECT_EQ(gruppe(2), ".PUNKT 2:|..OBJTYPE Sted|..navn \"Kleivstua\"|570000.000 6660000.000|");
    const std::string logg = opptak.LoggTekst();
    for (const char* navn : {"gml:validTime", "gml:locationName"}) {
        size_t antall = 0;
        for (size_t p = logg.find(navn); p != std::string::npos; p = logg.find(navn, p + 1))
            ++antall;
        EXPECT_EQ(antall, 1u) << navn << "\n" << logg;
    }
    EXPECT_EQ(ogrAntall(sti), 2);
}

// A document's own srsDimension decides how many numbers make a position,
// in a system of the catalogue (two- or three-dimensional) and in one
// outside it that the default system lets in; the set-up's dimension holds
// only where the document states none. A count that does not fit the
// stated dimension is refused with its line. Where the document states the
// dimension, GDAL reads the same numbers.
TEST_F(GmlLes, DokumentetsSrsDimensionAvgjor)
{
    const char* const K2 = "urn:ogc:def:crs:EPSG::25832"; // catalogue, 2-D
    const char* const K3 = "urn:ogc:def:crs:EPSG::5972";  // catalogue, 3-D (NN2000 heights)
    const char* const U = "urn:ogc:def:crs:EPSG::26912";  // outside the catalogue
    const std::string seks = "600000 6600000 10 600010 6600020 11";
    const std::string tre = ".KURVE 1:|..OBJTYPE Veg|600000.000 6600000.000 10.000|600010.000 6600020.000 11.000|";
    const std::string to = ".KURVE 1:|..OBJTYPE Veg|600000.000 6600000.000|10.000 600010.000|6600020.000 11.000|";
    const char* const standard = ". Setter koordsys=0 med default verdier";
    const char* const antall = "Antall koordinater stemmer ikke overens med oppgitt dimensjon";
    struct Tilfelle {
        const char* srs;
        const char* paLinje;  // srsDimension of the gml:LineString ("" none)
        const char* paListe;  // of its gml:posList
        int32_t oppsett;      // the set-up's dimension
        std::string posList;
        std::string gruppe;   // empty: refused
        const char* melding;  // in the messages (the refusal), or null
        bool medStandard;     // read with the default system's values
    };
    const Tilfelle tilfeller[] = {
        // The catalogue's two-dimensional system.
        {K2, "", "", 2, seks, to, nullptr, false},
        {K2, "", "", 3, seks, to, nullptr, false},
        {K2, "2", "", 3, seks, to, nullptr, false},
        {K2, "3", "", 2, seks, tre, nullptr, true},
        {K2, "3", "", 3, seks, tre, nullptr, true},
        // Stated on the list, as on the line string: the same reading.
        {K2, "", "3", 2, seks, tre, nullptr, true},
        {K2, "", "3", 3, seks, tre, nullptr, true},
        {K2, "", "2", 3, seks, to, nullptr, false},
        // The catalogue's three-dimensional system.
        {K3, "", "", 2, seks, tre, nullptr, false},
        {K3, "3", "", 2, seks, tre, nullptr, false},
        {K3, "2", "", 3, seks, to, nullptr, false},
        {K3, "", "2", 3, seks, to, nullptr, false},
        {K3, "2", "", 2, seks + " 7", "", antall, false},
        // Outside the catalogue.
        {U, "", "", 2, seks, to, nullptr, true},
        {U, "", "", 3, seks, tre, nullptr, true},
        {U, "2", "", 3, seks, to, nullptr, true},
        {U, "3", "", 2, seks, tre, nullptr, true},
        {U, "", "3", 2, seks, tre, nullptr, true},
        {U, "3", "2", 3, seks, to, nullptr, true},
        {U, "3", "", 2, "600000 6600000 600010 6600020", "", antall, true},
        // Two or three ordinates, nothing else.
        {U, "4", "", 3, seks + " 1 2", "", "Ugyldig srsDimension: \"4\"", false},
        {K3, "", "1", 3, seks, "", "Ugyldig srsDimension: \"1\"", false},
    };
    valg.DefaultKoordsys = true;
    int nr = 0;
    for (const Tilfelle& tf : tilfeller) {
        const auto dim = [](const char* d) { return *d ? std::string(" srsDimension=\"") + d + "\"" : std::string(); };
        SCOPED_TRACE(std::string(tf.srs) + " linje " + tf.paLinje + " liste " + tf.paListe + " oppsett " +
                     std::to_string(tf.oppsett));
        opptak.Tom();
        valg.Dimensjon = tf.oppsett;
        const std::string d = dok(medlem("<app:Veg><app:senter>\n<gml:LineString srsName=\"" + std::string(tf.srs) +
                                         "\"" + dim(tf.paLinje) + "><gml:posList" + dim(tf.paListe) + ">" +
                                         tf.posList + "</gml:posList></gml:LineString></app:senter></app:Veg>"));
        const bool ok = aapne(d, "srsdim" + std::to_string(++nr) + ".gml");
        const std::string m = meldinger();
        EXPECT_EQ(m.find(standard) != std::string::npos, tf.medStandard) << m;
        if (tf.gruppe.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_NE(m.find(tf.melding), std::string::npos) << m;
            // The line of the list.
            EXPECT_NE(m.find("Linje 5"), std::string::npos) << m;
            continue;
        }
        ASSERT_TRUE(ok) << m;
        EXPECT_EQ(gruppe(1), tf.gruppe);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        if (!*tf.paLinje && !*tf.paListe)
            continue;
        if (ogrTall(sti).empty())
            continue;
        const std::string wkt = lesFil(sti.string() + ".wkt");
        EXPECT_NE(wkt.find(tf.gruppe == tre ? "LINESTRING Z (600000 6600000 10,600010 6600020 11)"
                                            : "LINESTRING (600000 6600000,10 600010,6600020 11)"),
                  std::string::npos)
            << wkt;
    }
}


// With the default system on, srsDimension="3" in a two-dimensional system
// of the catalogue reads three numbers a position wherever the document
// states it: on the geometry with its srsName, on its position list, on a
// geometry around it, or on a later feature's list after other features
// were read in two (those keep theirs). The system is then read with the
// default values, with the same warning, and the head says so.
TEST_F(GmlLes, SrsDimensionPaaHvertNiva)
{
    const std::string k2 = "urn:ogc:def:crs:EPSG::25832";
    const std::string seks = "600000 6600000 10 600010 6600020 11";
    const std::string tre = ".KURVE 1:|..OBJTYPE Veg|600000.000 6600000.000 10.000|600010.000 6600020.000 11.000|";
    const auto veg = [](const std::string& geo) { return medlem("<app:Veg><app:senter>\n" + geo + "</app:senter></app:Veg>"); };
    const std::string to = veg("<gml:LineString srsName=\"" + k2 + "\"><gml:posList>1 2 3 4</gml:posList></gml:LineString>");
    struct Tilfelle {
        const char* navn;
        std::string dok;
        int32_t nr;  // the group of the three-dimensional line
    };
    const std::vector<Tilfelle> tilfeller = {
        {"på linjen", dok(veg("<gml:LineString srsName=\"" + k2 + "\" srsDimension=\"3\"><gml:posList>" + seks +
                              "</gml:posList></gml:LineString>")), 1},
        {"på listen", dok(veg("<gml:LineString srsName=\"" + k2 + "\"><gml:posList srsDimension=\"3\">" + seks +
                              "</gml:posList></gml:LineString>")), 1},
        {"på multikurven", dok(veg("<gml:MultiCurve srsName=\"" + k2 + "\" srsDimension=\"3\"><gml:curveMember>"
                                   "<gml:LineString><gml:posList>" + seks +
                                   "</gml:posList></gml:LineString></gml:curveMember></gml:MultiCurve>")), 1},
        {"på linjen i multikurven", dok(veg("<gml:MultiCurve srsName=\"" + k2 + "\"><gml:curveMember>"
                                            "<gml:LineString srsDimension=\"3\"><gml:posList>" + seks +
                                            "</gml:posList></gml:LineString></gml:curveMember></gml:MultiCurve>")), 1},
        {"etter et todimensjonalt objekt", dok(to + veg("<gml:LineString srsName=\"" + k2 + "\"><gml:posList "
                                                        "srsDimension=\"3\">" + seks +
                                                        "</gml:posList></gml:LineString>")), 2},
    };
    valg.DefaultKoordsys = true;
    valg.Dimensjon = 2;
    int n = 0;
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        ASSERT_TRUE(aapne(tf.dok, "niva" + std::to_string(++n) + ".gml")) << meldinger();
        std::string g = gruppe(tf.nr);
        g.replace(g.find(' ') + 1, g.find(':') - g.find(' ') - 1, "1");
        EXPECT_EQ(g, tre);
        if (tf.nr == 2) {
            EXPECT_EQ(gruppe(1), ".KURVE 1:|..OBJTYPE Veg|1.000 2.000|3.000 4.000|");
        }
        EXPECT_NE(meldinger().find("Ikke samsvar mellom srsDimension og reell dimensjon for srsName=" + k2 +
                                   ". Setter koordsys=0 med default verdier"),
                  std::string::npos)
            << meldinger();
        EXPECT_EQ(hodeVerdi(u"...KOORDSYS"), "0");
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

namespace {

std::string gjenta(const std::string& s, size_t n)
{
    std::string r;
    r.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace

// A document nested past the limit: refused once with message 1167 at its
// line, the memory of the opening (topp, where measured) within a bound
// of the document's size.
void GmlLes::ForDypt(bool ok, const std::string& linje, int64_t topp, size_t storrelse)
{
    const std::string m = meldinger();
    EXPECT_FALSE(ok);
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    const auto alle = opptak.Meldinger();
    ASSERT_EQ(std::count_if(alle.begin(), alle.end(), [](const auto& x) { return x.nr == 1167; }), 1) << m;
    EXPECT_NE(m.find("Elementene i dokumentet er nestet dypere enn 1000 nivåer"), std::string::npos) << m;
    EXPECT_NE(m.find(linje), std::string::npos) << m;
    if (topp >= 0) {
        EXPECT_LT(topp, static_cast<int64_t>(3 * storrelse) + (int64_t{16} << 20)) << storrelse;
    }
}

// Documents nested past reason (10^5 and 10^6 elements: properties in a
// feature, features in the collection, an element passed over, geometry
// members) are refused with the one numbered message, the line where the
// nesting passes the limit, and no crash; the reader holds no more than a
// few times the document meanwhile. Nesting up to the limit is read.
TEST_F(GmlLes, DypeDokumenterAvvises)
{
    struct Form {
        const char* navn;
        std::string foran, inn, ut, etter;
        size_t rundt; // the levels around the nesting, the root's among them
        bool skjema;
    };
    const std::vector<Form> former = {
        {"egenskaper", "<gml:featureMember><app:F>\n", "<a>", "</a>", "</app:F></gml:featureMember>\n", 3, false},
        {"egenskaper med skjemastøtte", "<gml:featureMember><app:F>\n", "<a>", "</a>",
         "</app:F></gml:featureMember>\n", 3, true},
        {"i samlingen", "\n", "<app:a>", "</app:a>", "\n", 1, false},
        {"hoppet over", "<gml:featureMember><app:F><gml:boundedBy>\n", "<a>", "</a>",
         "</gml:boundedBy></app:F></gml:featureMember>\n", 4, false},
        {"geometri", "<gml:featureMember><app:F><app:g><gml:MultiSurface>\n", "<gml:surfaceMember>",
         "</gml:surfaceMember>", "</gml:MultiSurface></app:g></app:F></gml:featureMember>\n", 5, false},
    };
    const size_t grense = SAX2ZOZOHandlers::MAKS_DYBDE;
    for (const Form& f : former) {
        valg.DoSchema = f.skjema;
        // Up to the limit, and one past it.
        const size_t rundt = f.rundt;
        for (const size_t n : {grense - rundt, grense - rundt + 1, size_t{100000}, size_t{1000000}}) {
            SCOPED_TRACE(std::string(f.navn) + " " + std::to_string(n));
            opptak.Tom();
            const std::string d = dok(f.foran + gjenta(f.inn, n) + gjenta(f.ut, n) + f.etter);
            bool ok = true;
            const int64_t topp = zs_test::peakGrowth([&] { ok = aapne(d, "dyp.gml"); });
            const std::string m = meldinger();
            if (n + rundt <= grense) {
                EXPECT_TRUE(ok) << m.substr(0, 2000);
                EXPECT_EQ(m.find("nestet dypere"), std::string::npos) << m.substr(0, 2000);
                t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
                continue;
            }
            ForDypt(ok, "Linje 5", n >= 100000 ? topp : -1, d.size());
        }
    }
}


// Inner collections nested past reason, in a WFS answer, in a GML
// collection and under a root of the application's own (whose form is read
// ahead): a message with the line, never a crash, and memory that does not
// grow a frame a level. Nested within the limit, the feature at the bottom
// of the inner collections is read; under a root of the application's own
// the elements are the first one's properties.
TEST_F(GmlLes, IndreSamlingerNestetForDypt)
{
    struct Form {
        const char* navn;
        std::string foran, inn, ut, etter;
        const char* bunnen; // the group within the limit
        const char* linje;  // where the limit is passed
    };
    const std::vector<Form> former = {
        {"WFS", "<?xml version=\"1.0\"?>\n<wfs:FeatureCollection " + std::string(WFS_NS) + ">\n",
         "<wfs:member><wfs:FeatureCollection>", "</wfs:FeatureCollection></wfs:member>",
         "\n</wfs:FeatureCollection>\n", ".OBJEKT 1:|..OBJTYPE Hytte|..navn \"Bunnen\"|", "Linje 3"},
        {"GML", std::string(gmltest::HODE), "<gml:featureMember><gml:FeatureCollection>",
         "</gml:FeatureCollection></gml:featureMember>", "\n" + std::string(gmltest::HALE),
         ".OBJEKT 1:|..OBJTYPE Hytte|..navn \"Bunnen\"|", "Linje 4"},
        {"egen rot", "<?xml version=\"1.0\"?>\n<app:Samling " + std::string(WFS_NS) + ">\n", "<app:del>", "</app:del>",
         "\n</app:Samling>\n", nullptr, "Linje 3"},
    };
    for (const Form& f : former) {
        for (const size_t n : {size_t{400}, size_t{50000}}) {
            SCOPED_TRACE(std::string(f.navn) + " " + std::to_string(n));
            opptak.Tom();
            const std::string d = f.foran + gjenta(f.inn, n) + "<app:Hytte><app:navn>Bunnen</app:navn></app:Hytte>" +
                                  gjenta(f.ut, n) + f.etter;
            bool ok = true;
            const int64_t topp = zs_test::peakGrowth([&] { ok = aapne(d, "dyp.gml"); });
            const std::string m = meldinger();
            if (n == 400) {
                ASSERT_TRUE(ok) << m.substr(0, 2000);
                EXPECT_EQ(lestGrupper, 1);
                if (f.bunnen) {
                    EXPECT_EQ(gruppe(1), f.bunnen);
                }
                t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
                continue;
            }
            ForDypt(ok, f.linje, topp, d.size());
        }
    }
}

// A WFS 2.0 document in OGC's CRS84, in each form of its name, is read as
// EPSG 4326 with east first, as the tile services read it and as GDAL
// reads the document.
TEST_F(GmlLes, Crs84ErEpsg4326MedOstForst)
{
    for (const std::string srs : {"urn:ogc:def:crs:OGC:1.3:CRS84", "http://www.opengis.net/def/crs/OGC/1.3/CRS84", "CRS:84"}) {
        SCOPED_TRACE(srs);
        opptak.Tom();
        const std::string d = "<?xml version=\"1.0\"?>\n<wfs:FeatureCollection " + std::string(WFS_NS) + ">\n" +
                              wfsMedlem("<app:Sted gml:id=\"s1\"><app:navn>Oslo</app:navn><app:pos><gml:Point srsName=\"" +
                                        srs + "\"><gml:pos>10.75 59.9</gml:pos></gml:Point></app:pos></app:Sted>") +
                              wfsMedlem("<app:Sted gml:id=\"s2\"><app:navn>Bergen</app:navn><app:pos><gml:Point srsName=\"" +
                                        srs + "\"><gml:pos>5.32 60.39</gml:pos></gml:Point></app:pos></app:Sted>") +
                              "</wfs:FeatureCollection>\n";
        ASSERT_TRUE(aapne(d, "crs84.gml")) << meldinger();
        EXPECT_EQ(meldinger(), "");
        EXPECT_EQ(hodeVerdi(u"...KOORDSYS"), "184");
        const std::vector<Objekt> lest = baseObjekter(t, fil);
        EXPECT_EQ(tekst(lest), "Sted: navn=Oslo 10.750000 59.900000\nSted: navn=Bergen 5.320000 60.390000\n");
        if (kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0) {
            EXPECT_EQ(tekst(ogrObjekter(sti)), tekst(lest));
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// An AIXM message: its members (message:hasMember) are features, and an
// ElevatedSurface, a gml:Surface of AIXM's own with an elevation, is the
// feature's surface, whose boundary GDAL reads the same. A surface's parts
// outside any surface are refused naming the part, not as an internal
// fault.
TEST_F(GmlLes, AixmElevatedSurfaceErEnFlate)
{
    const std::string aixm = gmltest::aixmMelding();
    ASSERT_TRUE(aapne(aixm, "aixm.gml")) << meldinger();
    EXPECT_EQ(meldinger(), "");
    ASSERT_EQ(fil->lAntGr, 4);
    // An ElevatedPoint is the feature's point.
    EXPECT_EQ(gruppe(3).substr(0, gruppe(3).find('|', 10)), ".PUNKT 3:|..OBJTYPE VerticalStructure");
    EXPECT_EQ(gruppe(3).substr(gruppe(3).rfind('|', gruppe(3).size() - 2)), "|10.050 59.050|");
    const std::string grense = gruppe(1);
    EXPECT_EQ(grense, ".KURVE 1:|10.000 59.000|10.100 59.000|10.100 59.100|10.000 59.000|");
    EXPECT_EQ(gruppe(2).substr(0, gruppe(2).find("|..timeSlice")), ".FLATE 2:|..OBJTYPE VerticalStructure");
    EXPECT_NE(gruppe(2).find("....name \"MAST\""), std::string::npos) << gruppe(2);
    EXPECT_NE(gruppe(2).find("|..REF :1|"), std::string::npos) << gruppe(2);
    if (kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0) {
        const std::vector<double> gdal = ogrTall(sti);
        std::vector<double> vaare;
        for (int32_t p = 1; p <= 4; ++p) {
            double e = 0, n = 0;
            gruppe(1);
            t.LC_GetTK(p, &e, &n);
            vaare.push_back(e);
            vaare.push_back(n);
        }
        ASSERT_EQ(gdal.size(), vaare.size());
        for (size_t i = 0; i < gdal.size(); ++i)
            EXPECT_NEAR(vaare[i], gdal[i], 1e-9) << i;
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);

    const std::string ring = "<gml:exterior><gml:LinearRing><gml:posList>600000 6600000 600010 6600000 600010 "
                             "6600010 600000 6600000</gml:posList></gml:LinearRing></gml:exterior>";
    struct Tilfelle {
        const char* navn;
        std::string objekt;
        const char* melding;
    };
    const Tilfelle tilfeller[] = {
        {"lapp uten flate", "<app:F><app:g srsName=\"EPSG:25832\"><gml:PolygonPatch>" + ring + "</gml:PolygonPatch></app:g></app:F>",
         "gml:PolygonPatch står ikke i en flate som leses (gml:Surface, gml:Polygon eller en flate av eget slag med "
         "gml:patches); elementet rundt er app:g"},
        {"ring uten flate", "<app:F><app:g><gml:LinearRing><gml:posList srsName=\"EPSG:25832\">1 2 3 4 5 6 1 2</gml:posList>"
                            "</gml:LinearRing></app:g></app:F>",
         "gml:LinearRing står ikke i en flate som leses"},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        EXPECT_FALSE(aapne(dok(medlem(tf.objekt)), "utenfor.gml"));
        EXPECT_NE(meldinger().find(tf.melding), std::string::npos) << meldinger();
        EXPECT_EQ(meldinger().find("Intern feil"), std::string::npos) << meldinger();
    }
}

// What a root of the application's own is, as its children tell.
TEST(GmlRotform, BarnaForteller)
{
    TempKatalog tmp;
    const std::string ns = R"(xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app")";
    const std::string punkt = R"(<gml:Point><gml:pos>1 2</gml:pos></gml:Point>)";
    struct T {
        const char* navn;
        std::string dok;
        GmlRotArt art;
    };
    const T tabell[] = {
        {"tom samling fra GDAL",
         R"(<ogr:FeatureCollection xmlns:ogr="http://ogr.maptools.org/" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="aFeatureCollection"><gml:boundedBy><gml:Null>missing</gml:Null></gml:boundedBy></ogr:FeatureCollection>)",
         GmlRotArt::Samling},
        {"medlemmer", "<app:Samling " + ns + " gml:id=\"s\"><app:navn>S</app:navn><gml:featureMember><app:F>" + "</app:F></gml:featureMember></app:Samling>",
         GmlRotArt::Samling},
        {"AIXM", "<m:Melding xmlns:m=\"urn:m\" " + ns + " gml:id=\"m\"><m:hasMember><app:F/></m:hasMember></m:Melding>",
         GmlRotArt::Samling},
        {"geometri i en egenskap", "<app:Hytte " + ns + "><app:pos>" + punkt + "</app:pos></app:Hytte>", GmlRotArt::EttObjekt},
        {"samlingsnavn med geometri i en egenskap",
         "<app:Boksamling " + ns + " gml:id=\"b\"><app:pos>" + punkt + "</app:pos></app:Boksamling>", GmlRotArt::EttObjekt},
        {"gml:id uten geometri", "<app:Hytte " + ns + " gml:id=\"h\"><app:navn>H</app:navn></app:Hytte>", GmlRotArt::EttObjekt},
        {"fid", "<app:Hytte " + ns + " fid=\"h\"><app:navn>H</app:navn></app:Hytte>", GmlRotArt::EttObjekt},
        {"stedsnavn", "<app:Sted " + ns + "><gml:locationName>Oslo</gml:locationName></app:Sted>", GmlRotArt::EttObjekt},
        {"objekter i roten", "<app:Data " + ns + " gml:id=\"d\"><app:F><app:pos>" + punkt + "</app:pos></app:F></app:Data>",
         GmlRotArt::Samling},
        {"geometriens deler i roten", "<app:Flate " + ns + " gml:id=\"f\"><gml:patches/></app:Flate>", GmlRotArt::Samling},
        {"ren XML", "<katalog xmlns=\"urn:k\"><tittel>T</tittel><bok><navn>N</navn></bok></katalog>", GmlRotArt::Samling},
        {"ikke velformet", "<app:Hytte " + ns + " gml:id=\"h\"><app:navn>", GmlRotArt::Samling},
        {"nestet for dypt", "<app:Hytte " + ns + " gml:id=\"h\">" + gjenta("<app:a>", 2000) + gjenta("</app:a>", 2000) + "</app:Hytte>",
         GmlRotArt::Samling},
    };
    int nr = 0;
    for (const T& t : tabell) {
        SCOPED_TRACE(t.navn);
        const fs::path sti = tmp / ("rot" + std::to_string(++nr) + ".xml");
        skrivFil(sti, "<?xml version=\"1.0\"?>\n" + t.dok);
        EXPECT_EQ(GmlFinnRotArt(u16(sti)), t.art);
    }
}

// The decimals of a document's positions, as the scan before the reading
// finds them: east and north apart from heights where srsDimension (of the
// element or one around it) or the tuples of gml:coordinates and GML 2's X,
// Y and Z tell them apart, any other number of a position in a place not
// known; exponents counted, comments, CDATA, instructions, quoted '>' and
// numbers outside positions passed over; in UTF-16 as in UTF-8.
TEST(GmlPosisjonsdesimaler, FinnesForPlanHoydeOgUkjentPlass)
{
    struct Rad {
        const char* navn;
        std::string tekst;
        int plan, hoyde, ukjent;
        double storstPlan, storstHoyde, storstUkjent;
    };
    const auto pos = [](const std::string& p) { return "<gml:Point><gml:pos>" + p + "</gml:pos></gml:Point>"; };
    const Rad rader[] = {
        {"no srsDimension", "<gml:posList>262010.2500 6650000.125</gml:posList>", -1, -1, 4, 0, 0, 6650000.125},
        {"srsDimension on the geometry, popped at its end",
         "<gml:LineString srsDimension=\"3\"><gml:posList>1.1 2.22 3.333 4.4 5.5 -6.6666</gml:posList>"
         "</gml:LineString>" +
             pos("1.25 2.5"),
         2, 4, 2, 5.5, 6.6666, 2.5},
        {"srsDimension on the list itself", "<gml:posList srsDimension='2'>1.123 2.1</gml:posList>", 3, -1, -1, 2.1, 0,
         0},
        {"srsDimension in another attribute's value", "<gml:posList a=\"x srsDimension='3'\">1.1 2.22 3.333</gml:posList>",
         -1, -1, 3, 0, 0, 3.333},
        {"exponents", pos("1.5e-3 2.0E2") + pos("+7.25E+1 -1e-9"), -1, -1, 9, 0, 0, 200},
        {"an envelope's corners",
         "<gml:Envelope><gml:lowerCorner>59.12345678 10.1</gml:lowerCorner><gml:upperCorner>60 11</gml:upperCorner>"
         "</gml:Envelope>",
         -1, -1, 8, 0, 0, 60},
        {"gml:coordinates", "<gml:coordinates>1.1,2.22,3.333 4.4,5.5,6.6</gml:coordinates>", 2, 3, -1, 5.5, 6.6, 0},
        {"GML 2's coord", "<gml:coord><gml:X>1.123</gml:X><gml:Y>2.1</gml:Y><gml:Z>3.12345</gml:Z></gml:coord>", 3, 5,
         -1, 2.1, 3.12345, 0},
        {"markup passed over",
         "<!-- <gml:pos>1.123456789 2</gml:pos> --><?pi <gml:pos>1.1234567 2</gml:pos> ?>"
         "<app:x><![CDATA[<gml:pos>1.12345 2</gml:pos>]]></app:x>"
         "<gml:pos a=\"x>y\" b='<gml:pos>'>1.12 2</gml:pos><app:hoyde>1.123456789</app:hoyde><gml:pos>NaN a.b 1.</gml:pos>",
         -1, -1, 2, 0, 0, 2},
    };
    for (const Rad& r : rader) {
        SCOPED_TRACE(r.navn);
        const std::string dok = "<?xml version=\"1.0\"?>\n<gml:FeatureCollection>" + r.tekst + "</gml:FeatureCollection>";
        for (const std::string& tegnsett : {std::string(), std::string("UTF-16LE"), std::string("UTF-16BE")}) {
            SCOPED_TRACE(tegnsett);
            const std::string b = iTegnsett(dok, tegnsett);
            const GmlPosisjonsdesimaler d = GmlFinnPosisjonsdesimaler(b.data(), b.size());
            EXPECT_EQ(d.plan, r.plan);
            EXPECT_EQ(d.hoyde, r.hoyde);
            EXPECT_EQ(d.ukjent, r.ukjent);
            EXPECT_EQ(d.storstPlan, r.storstPlan);
            EXPECT_EQ(d.storstHoyde, r.storstHoyde);
            EXPECT_EQ(d.storstUkjent, r.storstUkjent);
        }
    }
    // A document read from its file in pieces: a number across two of them.
    TempKatalog tmp;
    const fs::path sti = tmp / "stor.gml";
    std::string stor = "<gml:FeatureCollection><gml:posList>";
    while (stor.size() < (1u << 20) - 3)
        stor += "1.5 ";
    stor += "2.123456789</gml:posList></gml:FeatureCollection>";
    skrivFil(sti, stor);
    EXPECT_EQ(GmlFinnPosisjonsdesimaler(u16(sti)).ukjent, 9);
    EXPECT_EQ(GmlFinnPosisjonsdesimaler(u16(tmp / "ingen.gml")).ukjent, -1);
}

// The work file's units for those decimals: the finest of them, never
// coarser than a millionth of a degree or a thousandth of a metre (heights
// no coarser than the plane), and no finer than keeps the largest number
// below 10^15 units or than 10^-15.
TEST(GmlPosisjonsdesimaler, EnheterFraDesimalene)
{
    struct Rad {
        const char* navn;
        GmlPosisjonsdesimaler d;
        bool grader, medHoyde;
        double plan, hoyde;
    };
    const auto des = [](int plan, int hoyde, int ukjent, double storst, double storstHoyde = -1) {
        GmlPosisjonsdesimaler d;
        d.plan = plan;
        d.hoyde = hoyde;
        d.ukjent = ukjent;
        d.storstPlan = d.storstHoyde = d.storstUkjent = storst;
        if (storstHoyde >= 0)
            d.storstHoyde = storstHoyde;
        return d;
    };
    const Rad rader[] = {
        {"no numbers, degrees", des(-1, -1, -1, 0), true, false, 1e-6, 1e-6},
        {"no numbers, metres", des(-1, -1, -1, 0), false, true, 0.001, 0.001},
        {"9 decimals of degrees", des(-1, -1, 9, 63.2), true, false, 1e-9, 1e-9},
        {"8 decimals of degrees, heights of 5", des(8, 5, -1, 63.2), true, true, 1e-8, 1e-8},
        {"2 decimals of metres, heights of 5", des(2, 5, -1, 1000), false, true, 0.001, 1e-5},
        {"4 decimals of degrees", des(-1, -1, 4, 63.2), true, false, 1e-6, 1e-6},
        {"4 decimals of metres", des(-1, -1, 4, 6650000.125), false, false, 1e-4, 1e-4},
        {"2 decimals of metres", des(2, -1, -1, 6650000.125), false, false, 0.001, 0.001},
        {"places not known, with heights", des(-1, -1, 5, 6650000.125), false, true, 1e-5, 1e-5},
        {"15 decimals at 6,650,000 m", des(15, 15, -1, 6650000.125), false, true, 1e-8, 1e-8},
        {"17 decimals at 180 degrees, heights to 8,848 m", des(17, 3, -1, 180, 8848), true, true, 1e-12, 1e-11},
        {"17 decimals below one", des(-1, -1, 17, 0.5), false, false, 1e-15, 1e-15},
        {"beyond 10^15 m even in metres", des(3, -1, -1, 1e20), false, false, 0.001, 0.001},
    };
    for (const Rad& r : rader) {
        SCOPED_TRACE(r.navn);
        const GmlEnheter e = GmlEnheterFor(r.d, r.grader, r.medHoyde);
        EXPECT_EQ(e.plan, r.plan);
        EXPECT_EQ(e.hoyde, r.hoyde);
    }
}
