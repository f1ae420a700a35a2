// Writing GML data files back as documents: every geometry kind, heights
// and NaN, references and shared boundaries read back into the same groups,
// escaping and names, the reference system's axis order, our output checked
// by xmllint and read by GDAL's ogrinfo, and the document left as it was by
// a failed or cancelled write and by closing without changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboDatagruppe.h"
#include "CTirboTjenesterOpptak.h"
#include "CXErrorHandler.h"
#include "GmlKildekart.h"
#include "GmlSkjemaValg.h"
#include "GmlTestDokument.h"
#include "TirboTestHjelp.h"
#include "UtmSoner.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

std::string dok(const std::string& srs, const std::string& innhold, const std::string& hjorne = "0 0")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app"
  xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c1">
<gml:boundedBy><gml:Envelope srsName=")" +
           srs + R"("><gml:lowerCorner>)" + hjorne + R"(</gml:lowerCorner><gml:upperCorner>1000 1000)" + hjorne.substr(3) + R"(</gml:upperCorner></gml:Envelope></gml:boundedBy>
)" + innhold +
           "</gml:FeatureCollection>\n";
}

std::string medlem(const std::string& objekt)
{
    return "<gml:featureMember>" + objekt + "</gml:featureMember>\n";
}

class Avbryter : public CTirboMsgHandler {
public:
    Avbryter() { m_ucCancel = 1; }
    int16_t Cancel() override { return ++kall >= avbrytVed ? 1 : 0; }
    int kall = 0;
    int avbrytVed = 1 << 30;
};

class GmlSkriv : public ::testing::Test {
protected:
    void SetUp() override
    {
        valg.DoSchema = false;
        SettGmlValg(u"Lagrekopi", false);
    }
    void TearDown() override { SettGmlValg(u"Lagrekopi", true); }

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
        return t.LC_OpenGml(&drv, u16(sti), modus, 0, &fil, &status) == 1;
    }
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
    // Writes the open data file's groups as a new document beside the one
    // read (the writer of new documents and features, whole, in its own
    // form), which stays as it is; what follows reads the new one (the
    // write-back from the document's bytes has cases of its own).
    GmlSkriving skriv(std::string* problemer = nullptr)
    {
        const fs::path ny = nySti();
        CGMLDatafil d(&t, fil);
        const GmlSkriving r = d.SkrivNyttDokument(u16(ny));
        if (problemer)
            for (const auto& n : d.FeilHandler().Rekkefolge())
                *problemer += u8(n) + "\n";
        if (r == GmlSkriving::Skrevet)
            sti = ny;
        return r;
    }
    fs::path nySti() const { return sti.parent_path() / ("ny_" + sti.filename().string()); }
    // Writes the document back, closes it and reads the written document
    // again; the groups before and after.
    void rundtur(std::vector<std::string>& for_, std::vector<std::string>& etter)
    {
        for_ = grupper();
        ASSERT_EQ(skriv(), GmlSkriving::Skrevet) << meldinger();
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger() << lesFil(sti);
        etter = grupper();
    }
    bool xmllint() { return kjor({"xmllint", "--noout", sti.string()}, tmp / "xmllint.txt") == 0; }
    // ogrinfo's listing of every feature, offline.
    std::string ogrinfo()
    {
        const fs::path ut = tmp / "ogrinfo.txt";
        const int r = kjor({"ogrinfo", "-ro", "-al", "--config", "GML_SKIP_RESOLVE_ELEMS", "ALL", "--config",
                            "GML_DOWNLOAD_WFS_SCHEMA", "NO", "--config", "GML_SKIP_CORRUPTED_FEATURES", "NO",
                            sti.string()},
                           ut);
        if (r < 0)
            return "<ingen ogrinfo>";
        return lesFil(ut) + lesFil(ut.string() + ".err");
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    TempKatalog tmp;
    CTirbo t;
    GmlValg valg;
    fs::path sti;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
};

const std::string PUNKT = R"(<app:Fastmerke gml:id="f1"><app:navn>Storgata 5</app:navn>
<app:geo><gml:Point><gml:pos>600000.5 6600000.25 12.5</gml:pos></gml:Point></app:geo></app:Fastmerke>)";
const std::string LINJE3D = R"(<app:Veg gml:id="v1"><app:navn>E6</app:navn><app:geo><gml:LineString>
<gml:posList srsDimension="3">10 20 1.5 30 40 NaN 50 60 3</gml:posList></gml:LineString></app:geo></app:Veg>)";
const std::string BUE = R"(<app:Kant><app:k><gml:Curve><gml:segments><gml:Arc><gml:posList srsDimension="2">0 0 1 1 2 0</gml:posList></gml:Arc></gml:segments></gml:Curve></app:k></app:Kant>)";
const std::string SIRKEL = R"(<app:Rund><app:k><gml:Curve><gml:segments><gml:Circle><gml:posList srsDimension="2">5 5 6 6 7 5</gml:posList></gml:Circle></gml:segments></gml:Curve></app:k></app:Rund>)";
const std::string SVERM = R"(<app:Punkter><app:p><gml:MultiPoint><gml:pointMember><gml:Point><gml:pos srsDimension="2">7 8</gml:pos></gml:Point></gml:pointMember>
<gml:pointMember><gml:Point><gml:pos srsDimension="3">9 10 4</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint></app:p></app:Punkter>)";
const std::string FLATE = R"(<app:Bygning><app:navn>Hus</app:navn><app:omraade><gml:Polygon>
<gml:exterior><gml:LinearRing><gml:posList srsDimension="2">0 0 100 0 100 100 0 100 0 0</gml:posList></gml:LinearRing></gml:exterior>
<gml:interior><gml:LinearRing><gml:posList srsDimension="2">10 10 20 10 20 20 10 10</gml:posList></gml:LinearRing></gml:interior>
</gml:Polygon></app:omraade></app:Bygning>)";
// Two surfaces sharing the boundary k2, which is a feature of its own, and
// a feature that refers to another.
const std::string K1 = R"(<app:Kant gml:id="k1"><app:geo><gml:LineString gml:id="g1"><gml:posList srsDimension="2">200 0 300 0 300 100</gml:posList></gml:LineString></app:geo></app:Kant>)";
const std::string K2 = R"(<app:Kant gml:id="k2"><app:geo><gml:LineString gml:id="g2"><gml:posList srsDimension="2">300 100 200 100 200 0</gml:posList></gml:LineString></app:geo></app:Kant>)";
const std::string K3 = R"(<app:Kant gml:id="k3"><app:geo><gml:LineString gml:id="g3"><gml:posList srsDimension="2">200 0 100 0 100 100 200 100</gml:posList></gml:LineString></app:geo></app:Kant>)";
const std::string F1 = R"(<app:Teig gml:id="t1"><app:eier xlink:href="#p9"/><app:omr><gml:Surface><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>
<gml:curveMember xlink:href="#g1"/><gml:curveMember xlink:href="#g2"/></gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr></app:Teig>)";
const std::string F2 = R"(<app:Teig gml:id="t2"><app:omr><gml:Surface><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>
<gml:curveMember xlink:href="#g3"/><gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#g2"/></gml:OrientableCurve></gml:curveMember></gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr></app:Teig>)";
const std::string PERSON = R"(<app:Person gml:id="p9"><app:navn>Kari</app:navn></app:Person>)";

std::string alleSlag()
{
    return dok("urn:ogc:def:crs:EPSG::5972", medlem(PUNKT) + medlem(LINJE3D) + medlem(BUE) + medlem(SIRKEL) +
                                                 medlem(SVERM) + medlem(FLATE) + medlem(K1) + medlem(K2) +
                                                 medlem(K3) + medlem(F1) + medlem(F2) + medlem(PERSON),
               "0 0 0");
}

TEST_F(GmlSkriv, HverGeometriartGirSammeGrupperIgjen)
{
    for (const bool helGeo : {true, false}) {
        SCOPED_TRACE(helGeo ? "HELEIDGEO 1" : "HELEIDGEO 0");
        valg.HelGeo = helGeo;
        ASSERT_TRUE(aapne(alleSlag(), helGeo ? "a.gml" : "b.gml")) << meldinger();
        std::vector<std::string> for_, etter;
        rundtur(for_, etter);
        if (!helGeo) {
            EXPECT_EQ(etter, for_) << lesFil(sti);
        } else {
            // Whole geometry: each surface carries its boundaries inline, so
            // the shared boundary comes back as boundaries of its own; the
            // features are the same up to the surfaces.
            ASSERT_GE(etter.size(), 12u);
            for (size_t i = 0; i < 12; ++i)
                EXPECT_EQ(etter[i], for_[i]) << i;
            EXPECT_EQ(etter.size(), for_.size() + 4);
        }
        const std::string dokument = lesFil(sti);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << dokument;
        // 3D positions, NaN where a point has no height.
        EXPECT_NE(dokument.find("30.000 40.000 NaN"), std::string::npos) << dokument;
        EXPECT_NE(dokument.find("srsName=\"urn:ogc:def:crs:EPSG::5972\" srsDimension=\"3\""), std::string::npos);
        // Arcs and circles stay segments of a curve.
        EXPECT_NE(dokument.find("<gml:Arc interpolation=\"circularArc3Points\">"), std::string::npos);
        EXPECT_NE(dokument.find("<gml:Circle interpolation=\"circularArc3Points\">"), std::string::npos);
        // The shared boundary: inline with HELEIDGEO, otherwise the
        // references the document had, to the curves their own features
        // carry (the document's LineStrings with their ids).
        const size_t href = dokument.find("xlink:href=\"#g");
        if (helGeo) {
            EXPECT_EQ(href, std::string::npos);
        } else {
            std::string kompakt;
            for (char c : dokument)
                if (c != '\r' && c != '\n')
                    kompakt += c;
            while (kompakt.find("  ") != std::string::npos)
                kompakt.replace(kompakt.find("  "), 2, " ");
            for (const char* ref : {"<gml:curveMember xlink:href=\"#g1\"/> <gml:curveMember xlink:href=\"#g2\"/>",
                                    "<gml:curveMember xlink:href=\"#g3\"/> <gml:curveMember> <gml:OrientableCurve",
                                    "orientation=\"-\"> <gml:baseCurve xlink:href=\"#g2\"/>"})
                EXPECT_NE(kompakt.find(ref), std::string::npos) << ref << "\n" << dokument;
            for (const char* id : {"g1", "g2", "g3"})
                EXPECT_NE(dokument.find("<gml:LineString gml:id=\"" + std::string(id) + "\""), std::string::npos) << id;
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

TEST_F(GmlSkriv, GdalLeserDetViSkriver)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832",
                          medlem(R"(<app:Fastmerke><app:navn>A</app:navn><app:nr>1</app:nr><app:geo><gml:Point><gml:pos>600000.5 6600000.25</gml:pos></gml:Point></app:geo></app:Fastmerke>)") +
                              medlem(R"(<app:Fastmerke><app:navn>B</app:navn><app:nr>2</app:nr><app:geo><gml:Point><gml:pos>600010 6600020</gml:pos></gml:Point></app:geo></app:Fastmerke>)") +
                              medlem(R"(<app:Veg><app:navn>C</app:navn><app:geo><gml:LineString><gml:posList>600000 6600000 600010 6600020</gml:posList></gml:LineString></app:geo></app:Veg>)") +
                              medlem(FLATE))))
        << meldinger();
    ASSERT_EQ(skriv(), GmlSkriving::Skrevet) << meldinger();
    const std::string info = ogrinfo();
    if (info == "<ingen ogrinfo>")
        GTEST_SKIP() << "ogrinfo is not installed";
    EXPECT_NE(info.find("Layer name: Fastmerke"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = B"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (600000.5 6600000.25)"), std::string::npos) << info;
    EXPECT_NE(info.find("600010 6600020"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer name: Veg"), std::string::npos) << info;
    EXPECT_NE(info.find("Layer name: Bygning"), std::string::npos) << info;
    EXPECT_NE(info.find("((0 0,100 0,100 100,0 100,0 0),(10 10,20 10,20 20,10 10))"), std::string::npos) << info;
    EXPECT_NE(info.find("25832"), std::string::npos) << info;
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
}

TEST_F(GmlSkriv, GeografiskSystemSkrivesNordForstMedUrn)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::4258",
                          medlem(R"(<app:P><app:navn>Oslo</app:navn><app:geo><gml:Point><gml:pos>59.9 10.75</gml:pos></gml:Point></app:geo></app:P>)"))))
        << meldinger();
    const std::string for_ = gruppe(1);
    ASSERT_EQ(skriv(), GmlSkriving::Skrevet) << meldinger();
    const std::string d = lesFil(sti);
    EXPECT_NE(d.find("srsName=\"urn:ogc:def:crs:EPSG::4258\""), std::string::npos) << d;
    EXPECT_EQ(d.find("\"EPSG:4258\""), std::string::npos) << d;
    EXPECT_NE(d.find(">59.9"), std::string::npos) << d;
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
    EXPECT_EQ(gruppe(1), for_);
    // GDAL takes the URN's axis order too: longitude comes out first.
    const std::string info = ogrinfo();
    if (info != "<ingen ogrinfo>") {
        EXPECT_NE(info.find("POINT (10.75 59.9"), std::string::npos) << info;
    }
}

TEST_F(GmlSkriv, VerdierOgNavnGirVelformetXml)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832",
                          medlem(R"(<app:A><app:navn>x</app:navn><app:geo><gml:Point><gml:pos>1 2</gml:pos></gml:Point></app:geo></app:A>)"))))
        << meldinger();
    // A new feature (an object type changed would not be taken by the
    // document: its element is named by it).
    LC_BGR ny{};
    int32_t snr = 0;
    ASSERT_GE(t.LC_NyGr(fil, u".PUNKT", &ny, &snr), 0);
    t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE Veg nr<1>");
    t.LC_PutGi(t.LC_AppGiL(), u"..navn \"A & B <c> 'd' &amp; e\"");
    t.LC_PutGi(t.LC_AppGiL(), u"..1feil \"x\"");
    t.LC_PutGi(t.LC_AppGiL(), u"..ENHET 0.01");
    t.LC_AppKoL(1);
    t.LC_PutTK(1, 1.0, 2.0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    std::string problemer;
    ASSERT_EQ(skriv(&problemer), GmlSkriving::Skrevet) << meldinger();
    const std::string d = lesFil(sti);
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
    EXPECT_NE(d.find("<app:navn>A &amp; B &lt;c&gt; &apos;d&apos; &amp;amp; e</app:navn>"), std::string::npos) << d;
    EXPECT_NE(d.find("<app:Veg_nr_1_ gml:id=\"Veg_nr_1_." + std::to_string(snr) + "\">"), std::string::npos) << d;
    EXPECT_NE(d.find("<app:_feil>x</app:_feil>"), std::string::npos) << d;
    EXPECT_EQ(d.find("ENHET"), std::string::npos) << d;
    EXPECT_NE(problemer.find("Veg nr<1>"), std::string::npos) << problemer;
    EXPECT_NE(problemer.find("1feil"), std::string::npos) << problemer;
    // The value reads back as it was.
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
    EXPECT_NE(gruppe(2).find("..navn \"A & B <c> 'd' &amp; e\""), std::string::npos) << gruppe(2);
}

TEST(GmlXml, Tegn)
{
    struct T {
        const char16_t* inn;
        const char* ut;
    };
    const T tabell[] = {{u"a&b", "a&amp;b"},
                        {u"<\"'>", "&lt;&quot;&apos;&gt;"},
                        {u"æ\x01\x7f", "\xC3\xA6  "},
                        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                        {u"x\xD800y", "x y"},
                        {u"t\tr\r", "t&#9;r&#13;"}};
    for (const T& t : tabell) {
        std::string s;
        GmlXmlTekst(s, t.inn);
        EXPECT_EQ(s, t.ut);
    }
    EXPECT_TRUE(GmlErXmlNavn(u"Veg"));
    EXPECT_TRUE(GmlErXmlNavn(u"app:Veg.nr-2"));
    EXPECT_TRUE(GmlErXmlNavn(u"Bygningsnummer_Ø"));
    EXPECT_FALSE(GmlErXmlNavn(u"1Veg"));
    EXPECT_FALSE(GmlErXmlNavn(u"Veg nr"));
    EXPECT_FALSE(GmlErXmlNavn(u"a:b:c"));
    EXPECT_FALSE(GmlErXmlNavn(u""));
}

// A number the writer gives (plain, with the base's decimals) in the form
// of an element's numbers: the parts they all share (a plus sign, leading
// zeros, an exponent with its letter, sign and digits, their decimals),
// and where they differ, the part as the number replaced has it.
TEST(GmlTallform, SkrevetTallIElementetsForm)
{
    struct T {
        const char* element;
        const char* skrevet;
        const char* erstattet;
        const char* ut;
    };
    const T tabell[] = {
        {"600000.5 6600000.25", "600001.500", "", "600001.5"},
        {"600000.50 6600000.25", "600001.500", "", "600001.50"},
        {"+600000.5 +6600000.25", "600001.500", "", "+600001.5"},
        {"+600000.5 +6600000.25", "-1.500", "", "-1.5"},
        {"-5 +600000.5", "600001.500", "", "+600001.5"},
        {"600000.5 +6600000.25", "600001.500", "600000.5", "600001.5"},
        {"600000.5 +6600000.25", "6600001.250", "+6600000.25", "+6600001.25"},
        {"0600000.5 6600000.25", "600001.500", "", "0600001.5"},
        {"0600000.5 6600000.25", "1.500", "", "0000001.5"},
        {"0600000.5 06600000.25", "600001.500", "", "600001.5"},
        {"0600000.5 06600000.25", "600001.500", "0600000.5", "0600001.5"},
        {"600000.5 6600000.25", "600001.500", "0600000.5", "600001.5"},
        {"1.5E5 6.6E6", "150000.250", "", "1.5000025E5"},
        {"1.5E5 6.6E6", "0.000", "", "0E0"},
        {"1.5E5 6.6E6", "0.025", "", "2.5E-2"},
        {"1.5E5 6.6E6", "-150000.000", "", "-1.5E5"},
        {"1.50e+05 6.60e+06", "150000.250", "", "1.5000025e+05"},
        {"1.50e+05 6.60e+06", "150000.000", "", "1.50e+05"},
        {"1.5E5 6600000", "150001.000", "1.5E5", "1.50001E5"},
        {"1.5E5 6600000", "6600001.000", "6600000", "6600001"},
        {"1.5E5 6600000", "150001.000", "", "150001"},
        // The decimals the element's numbers share, at least: zeros after
        // the writer's last digit, and none of the writer's digits lost.
        {"262010.2500 6650000.1250", "262010.500", "", "262010.5000"},
        {"262010.2500 6650000.1250", "6650000.125", "6650000.1250", "6650000.1250"},
        {"262010.25 6650000.12", "262010.375", "", "262010.375"},
        {"262010 6650000", "262010.500", "", "262010.5"},
        {"10.12345678 63.12345678", "10.123456", "", "10.12345600"},
        {"-10.12345678 63.12345678", "-10.123459", "", "-10.12345900"},
        {"10.123456789 63.123456789", "63.123457", "", "63.123457000"},
        {"10.123456789 63.123456789", "63.000000", "", "63.000000000"},
        {"600000.5 +6600000.25", "6600001.500", "+6600000.25", "+6600001.5"},
        {"NaN 600000.5 NaN", "600001.500", "", "600001.5"},
        {"INF 600000.5", "600001.500", "", "600001.500"},
        {"", "600001.500", "", "600001.500"},
    };
    for (const T& t : tabell) {
        GmlTallform f;
        f.TaAlle(t.element);
        EXPECT_EQ(f.Skriv(t.skrevet, t.erstattet), t.ut) << t.element << " / " << t.skrevet << " / " << t.erstattet;
    }
    // The document's numbers are read in every form xs:double has, and no other.
    struct L {
        const char* tall;
        bool ok;
        double verdi;
    };
    const L lest[] = {{"+6656000.6875", true, 6656000.6875}, {"+06656020.75", true, 6656020.75},
                      {"1.5E5", true, 150000.0},          {"-1.5e-2", true, -0.015},
                      {".5", true, 0.5},                  {"5.", true, 5.0},
                      {"+-5", false, 0},                  {"++5", false, 0},
                      {"1e", false, 0},                   {"INF", false, 0},
                      {"0x10", false, 0},                 {"1 ", false, 0}};
    for (const L& l : lest) {
        double v = -1;
        EXPECT_EQ(GmlLesTall(l.tall, v), l.ok) << l.tall;
        if (l.ok) {
            EXPECT_EQ(v, l.verdi) << l.tall;
        }
    }
}

// ---- Failed and cancelled writes ----

TEST_F(GmlSkriv, MisslykketSkrivingLarDokumentetVaere)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832", medlem(PUNKT.substr(0, 0) + R"(<app:A><app:n>1</app:n></app:A>)"))))
        << meldinger();
    const std::string original = lesFil(sti);
    // The work file's place is taken: it cannot be written.
    fs::create_directory(tmp / "ny_data_tmp.gml");
    EXPECT_EQ(skriv(), GmlSkriving::Feilet);
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_FALSE(fs::exists(nySti()));
    fs::remove(tmp / "ny_data_tmp.gml");

    // Cancelled in the pass: nothing changes either.
    Avbryter a;
    a.avbrytVed = 1;
    t.LC_SetMsgHandler(&a);
    EXPECT_EQ(skriv(), GmlSkriving::Avbrutt);
    t.LC_SetMsgHandler(nullptr);
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_FALSE(fs::exists(tmp / "ny_data_tmp.gml"));
    EXPECT_FALSE(fs::exists(nySti()));

    // An unwritable folder (not for root, who may write anyway).
    if (geteuid() != 0) {
        fs::permissions(tmp.sti(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(skriv(), GmlSkriving::Feilet);
        fs::permissions(tmp.sti(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(lesFil(sti), original);
    }
    // The document read is never written whole, whatever its name is given as.
    CGMLDatafil d(&t, fil);
    EXPECT_EQ(d.SkrivNyttDokument(u16(tmp / "." / "data.gml")), GmlSkriving::Feilet);
    EXPECT_EQ(lesFil(sti), original);
}

TEST_F(GmlSkriv, LukkingSkriverEndretDokumentOgTarVarePaaEndringerVedFeil)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832", medlem(R"(<app:A><app:n>1</app:n></app:A>)"))))
        << meldinger();
    const std::string original = lesFil(sti);
    // Closing without changes leaves the document alone.
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(lesFil(sti), original);

    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    const LC_BGR b{fil, 1};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutGi(3, u"..n \"2\"");
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_VENT));
    // The write fails: the document stays, and the edit is kept in the
    // work file, which the next opening reuses.
    fs::create_directory(tmp / "data_tmp.gml");
    opptak.Tom();
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    EXPECT_EQ(lesFil(sti), original);
    // One message, with what stopped the writing.
    ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
    EXPECT_NE(meldinger().find("data.gml: Kan ikke opprette arbeidsfilen"), std::string::npos) << meldinger();
    fs::remove(tmp / "data_tmp.gml");
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    EXPECT_NE(gruppe(1).find("..n \"2\""), std::string::npos) << gruppe(1);
    // Now it is written.
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_NE(lesFil(sti).find("<app:n>2</app:n>"), std::string::npos) << lesFil(sti);
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    EXPECT_NE(gruppe(1).find("..n \"2\""), std::string::npos) << gruppe(1);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

TEST_F(GmlSkriv, KopiAvForrigeDokument)
{
    SettGmlValg(u"Lagrekopi", true);
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832", medlem(R"(<app:A><app:n>1</app:n></app:A>)"))))
        << meldinger();
    const std::string original = lesFil(sti);
    const LC_BGR b{fil, 1};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutGi(3, u"..n \"2\"");
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    CGMLDatafil d(&t, fil);
    ASSERT_EQ(d.SkrivFil(), GmlSkriving::Skrevet);
    EXPECT_EQ(lesFil(tmp / "data_cpy.gml"), original);
    std::string ventet = original;
    ventet.replace(ventet.find("<app:n>1</app:n>"), 16, "<app:n>2</app:n>");
    EXPECT_EQ(lesFil(sti), ventet);
    EXPECT_FALSE(fs::exists(tmp / "data_tmp.gml"));
}

TEST_F(GmlSkriv, WfsDokument)
{
    const std::string wfs = R"(<?xml version="1.0"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:g="http://www.opengis.net/gml/3.2"
  xmlns:app="http://example.org/app" numberMatched="1" numberReturned="1">
<wfs:member><app:A><app:n>1</app:n><app:p><g:Point srsName="EPSG:25832"><g:pos>5 6</g:pos></g:Point></app:p></app:A></wfs:member></wfs:FeatureCollection>)";
    ASSERT_TRUE(aapne(wfs)) << meldinger();
    std::vector<std::string> for_, etter;
    rundtur(for_, etter);
    EXPECT_EQ(etter, for_);
    const std::string d = lesFil(sti);
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
    EXPECT_NE(d.find("<wfs:member>"), std::string::npos) << d;
    EXPECT_NE(d.find("timeStamp=\""), std::string::npos) << d;
    // The GML namespace was bound to another prefix: gml is declared too.
    EXPECT_NE(d.find("xmlns:gml=\"http://www.opengis.net/gml/3.2\""), std::string::npos) << d;
}

} // namespace

namespace {

TEST_F(GmlSkriv, KildeposisjonerOgFeilVedSkriving)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832", medlem(R"(<app:A><app:n>1</app:n></app:A>)"))))
        << meldinger();
    CGMLDatafil d(&t, fil);
    d.HuskKildeposisjon(7, 10, 20);
    d.HuskKildeposisjon(3, 1, 2);
    d.HuskKildeposisjon(7, 30, 40);
    ASSERT_TRUE(d.SkrivIdx()) << meldinger();
    const std::string idx = lesFil(tmp / "_idx_data_gml" / "data.idx");
    ASSERT_EQ(idx.size(), 48u);
    EXPECT_EQ(idx[0], 3);
    EXPECT_EQ(idx[24], 7);
    EXPECT_EQ(idx[24 + 8], 30);
    EXPECT_EQ(idx[24 + 16], 40);
    // The index cannot be written: reported, and the program goes on.
    fs::remove(tmp / "_idx_data_gml" / "data.idx");
    fs::create_directory(tmp / "_idx_data_gml" / "data.idx");
    EXPECT_FALSE(d.SkrivIdx());
    EXPECT_NE(meldinger().find("1006:(LI_OpenIdxFil)"), std::string::npos) << meldinger();
    fs::remove(tmp / "_idx_data_gml" / "data.idx");
}

} // namespace

// ---------------------------------------------------------------------------
// Writing back from the document's own bytes.

namespace {

// The shapes GDAL writes as GML 3.2: a point with a text of quotes, an
// ampersand and Norwegian letters and coordinates finer than the base's
// unit, a line and a surface with a hole.
const char* const KILDE_GEOJSON = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"Sag \"gamle\" & ny på Ås","n":1,"x":1.25},"geometry":{"type":"Point","coordinates":[600000.123456,6600000.5]}},
{"type":"Feature","properties":{"navn":"B","n":2,"x":2.5},"geometry":{"type":"LineString","coordinates":[[600000,6600000],[600010.0001,6600020]]}},
{"type":"Feature","properties":{"navn":"C","n":3,"x":3.75},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[4,2],[4,4],[2,2]]]}}
]})";

} // namespace

class GmlTilbake : public GmlSkriv {
protected:
    // A document written by ogr2ogr from the shapes above, with or without
    // its schema beside it, opened as the programs open it.
    bool lagOgAapne(bool medSkjema)
    {
        const fs::path kilde = tmp / "kilde.geojson";
        skrivFil(kilde, KILDE_GEOJSON);
        sti = tmp / "ogr.gml";
        std::vector<std::string> argv = {"ogr2ogr", "-f", "GML", sti.string(), kilde.string(), "-a_srs",
                                         "EPSG:25832", "-dsco", "FORMAT=GML3.2"};
        if (!medSkjema)
            argv.insert(argv.end(), {"-dsco", "XSISCHEMA=OFF"});
        EXPECT_EQ(kjor(argv, tmp / "ogr2ogr.txt"), 0) << lesFil(tmp / "ogr2ogr.txt.err");
        if (medSkjema) {
            // The schemas GDAL's imports name, beside it: nothing leaves the
            // machine.
            lokaleGmlSkjema(tmp / "ogr.xsd");
        }
        fs::copy_file(sti, tmp / "original.gml", fs::copy_options::overwrite_existing);
        CTbSkjemaHandler h(&t);
        valg = GmlValgForDokument(u16(sti), h);
        EXPECT_EQ(valg.DoSchema, medSkjema);
        const bool ok = aapneSti(LC_IDX_BYGG);
        // Read with the schema: its grammar is kept beside the document.
        EXPECT_EQ(fs::exists(tmp / "_idx_ogr_gml" / "ogr.fml"), medSkjema) << meldinger() << opptak.LoggTekst();
        // The map's fingerprints, taken as the groups were written, are
        // those of the groups read back.
        GmlKildekart kart;
        EXPECT_TRUE(GmlLesKildekart(GmlKildekartSti(t, u16(sti)), u16(sti), kart));
        EXPECT_EQ(kart.objekter.size(), 3u);
        for (const GmlKildeObjekt& o : kart.objekter) {
            uint64_t geo = 0;
            std::vector<uint64_t> linjer;
            EXPECT_TRUE(GmlObjektAvtrykk(t, fil, kart.Grupper(o), geo, &linjer));
            EXPECT_EQ(geo, o.geoAvtrykk) << o.gruppe;
            EXPECT_EQ(linjer.size(), o.antallLinjer) << o.gruppe;
            EXPECT_EQ(GmlKildekart::AndreLinjer(linjer, kart.Tekster(o)), o.andreLinjer) << o.gruppe;
            for (const GmlKildeTekst& x : kart.Tekster(o))
                EXPECT_EQ(linjer[static_cast<size_t>(x.linje) - 1], x.avtrykk) << o.gruppe << " " << x.linje;
        }
        return ok;
    }
    // The attribute's value of a group changed through the object layer.
    void endre(int32_t nr, const char16_t* navn, const char16_t* verdi)
    {
        CTirboDatagruppe g(&t, LC_BGR{fil, nr});
        uint64_t pos = 0;
        ASSERT_TRUE(g.FinnEgenskap(pos, navn)) << gruppe(nr);
        g.GetEgenskap(pos)->SetVerdi(verdi);
        g.SkrivGruppe();
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
    // The group of the feature whose attribute navn has that value.
    int32_t finn(const std::string& linje)
    {
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr)
            if (gruppe(nr).find("|" + linje + "|") != std::string::npos)
                return nr;
        std::string alle;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr)
            alle += gruppe(nr) + "\n";
        ADD_FAILURE() << linje << " is in no group:\n" << alle;
        return -1;
    }
    // A new point of the object type with the name, written at once.
    void nyttPunkt(const std::u16string& objtype, const std::u16string& navn, double ost, double nord)
    {
        LC_BGR ny{};
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(fil, u".PUNKT", &ny, &snr), 0);
        t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE " + objtype);
        t.LC_PutGi(t.LC_AppGiL(), u"..navn \"" + navn + u"\"");
        t.LC_AppKoL(1);
        t.LC_PutTK(1, ost, nord);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
    // Closes the document (writing it back) and opens it again from its
    // work file.
    void lukkOgAapne()
    {
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    }
    // The lines of xmllint's canonical form of a document.
    std::vector<std::string> kanonisk(const fs::path& p)
    {
        const fs::path ut = tmp / (p.filename().string() + ".c14n");
        EXPECT_EQ(kjor({"xmllint", "--c14n", p.string()}, ut), 0) << lesFil(ut.string() + ".err");
        std::vector<std::string> linjer;
        const std::string tekst = lesFil(ut);
        for (size_t a = 0; a <= tekst.size();) {
            const size_t b = std::min(tekst.find('\n', a), tekst.size());
            linjer.push_back(tekst.substr(a, b - a));
            a = b + 1;
        }
        return linjer;
    }
    // The lines where two canonical forms differ, as "old => new".
    std::vector<std::string> forskjeller(const fs::path& a, const fs::path& b)
    {
        const std::vector<std::string> x = kanonisk(a), y = kanonisk(b);
        std::vector<std::string> ut;
        if (x.size() != y.size()) {
            ut.push_back("lines " + std::to_string(x.size()) + " => " + std::to_string(y.size()));
            return ut;
        }
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i])
                ut.push_back(x[i] + " => " + y[i]);
        return ut;
    }
};

// One attribute changed through the object layer: the document written back
// differs from the one GDAL wrote in that attribute's text alone (the
// canonical forms of both compared line by line), with and without the
// schema; a second change after the work file is opened again likewise.
TEST_F(GmlTilbake, EnEgenskapEndretErDenEneForskjellen)
{
    for (const bool medSkjema : {false, true}) {
        SCOPED_TRACE(medSkjema ? "med skjema" : "uten skjema");
        ASSERT_TRUE(lagOgAapne(medSkjema)) << meldinger();
        endre(finn("..navn \"B\""), u"navn", u"\"Ny verdi & <mer>\"");
        lukkOgAapne();
        EXPECT_EQ(forskjeller(tmp / "original.gml", sti),
                  std::vector<std::string>{"      <ogr:navn>B</ogr:navn> =>       <ogr:navn>Ny verdi &amp; &lt;mer&gt;</ogr:navn>"})
            << lesFil(sti);
        fs::copy_file(sti, tmp / "forste.gml", fs::copy_options::overwrite_existing);
        endre(finn("..navn \"C\""), u"navn", u"\"Tredje\"");
        lukkOgAapne();
        EXPECT_EQ(forskjeller(tmp / "forste.gml", sti),
                  std::vector<std::string>{"      <ogr:navn>C</ogr:navn> =>       <ogr:navn>Tredje</ogr:navn>"})
            << lesFil(sti);
        // GDAL reads what was written.
        const std::string info = ogrinfo();
        EXPECT_NE(info.find("navn (String) = Ny verdi & <mer>"), std::string::npos) << info;
        EXPECT_NE(info.find("navn (String) = Sag \"gamle\" & ny på Ås"), std::string::npos) << info;
        EXPECT_NE(info.find("POINT (600000.123456 6600000.5)"), std::string::npos) << info;
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// A feature whose geometry changed is written anew in its place, one
// deleted goes with its member element and a new one comes last; every
// other feature keeps its bytes, and GDAL reads the result.
TEST_F(GmlTilbake, EndretSlettetOgNyttObjekt)
{
    ASSERT_TRUE(lagOgAapne(false)) << meldinger();
    const std::string original = lesFil(sti);
    auto medlemmet = [&](const std::string& dok, const std::string& id) {
        const size_t a = dok.rfind("<ogr:featureMember>", dok.find("gml:id=\"" + id + "\""));
        const size_t b = dok.find("</ogr:featureMember>", a);
        return dok.substr(a, b - a);
    };
    const int32_t linje = finn("..navn \"B\"");
    const int32_t flate = finn("..navn \"C\"");
    const LC_BGR l{fil, linje};
    ASSERT_GE(t.LC_RxGr(&l, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutTK(2, 600020.0, 6600030.0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    const LC_BGR f{fil, flate};
    ASSERT_GE(t.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(t.LC_DelGr());
    nyttPunkt(u"kilde", u"Ny", 600100.0, 6600100.0);
    ASSERT_FALSE(HasFatalFailure());
    lukkOgAapne();
    const std::string d = lesFil(sti);
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
    // The root, its attributes and envelope, and the first feature as GDAL
    // wrote them.
    EXPECT_EQ(d.substr(0, original.find("<ogr:featureMember>")), original.substr(0, original.find("<ogr:featureMember>")));
    EXPECT_EQ(medlemmet(d, "kilde.0"), medlemmet(original, "kilde.0"));
    EXPECT_EQ(d.find("gml:id=\"kilde.2\""), std::string::npos) << d;
    const std::string info = ogrinfo();
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("LINESTRING (600000 6600000,600020 6600030)"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = Ny"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (600100 6600100)"), std::string::npos) << info;
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
    // And a change after that is again only itself.
    fs::copy_file(sti, tmp / "forste.gml", fs::copy_options::overwrite_existing);
    endre(finn("..navn \"Ny\""), u"navn", u"\"Nyere\"");
    lukkOgAapne();
    EXPECT_EQ(forskjeller(tmp / "forste.gml", sti).size(), 1u) << lesFil(sti);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// A write-back cut short (the disk full, cancelled, the writer killed)
// leaves the document as it was; the change is written at the next close.
TEST_F(GmlTilbake, AvbruttTilbakeskrivingLarDokumentetVaere)
{
    ASSERT_TRUE(lagOgAapne(false)) << meldinger();
    const std::string original = lesFil(sti);
    endre(finn("..navn \"B\""), u"navn", u"\"Ny\"");
    {
        // A full disk: the work file may not grow past a few bytes (the
        // limit the system puts on a file's size, its signal ignored), so
        // every write after them fails.
        CGMLDatafil d(&t, fil);
        struct rlimit gammel {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &gammel), 0);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit fullt{64, gammel.rlim_max};
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &fullt), 0);
        const GmlSkriving svar = d.SkrivFil();
        ::setrlimit(RLIMIT_FSIZE, &gammel);
        std::signal(SIGXFSZ, signal);
        EXPECT_EQ(svar, GmlSkriving::Feilet);
        std::string problemer;
        for (const auto& n : d.FeilHandler().Rekkefolge())
            problemer += u8(n) + "\n";
        EXPECT_NE(problemer.find("Skrivefeil"), std::string::npos) << problemer;
    }
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "ogr_tmp.gml")));
    {
        Avbryter a;
        a.avbrytVed = 2;
        t.LC_SetMsgHandler(&a);
        CGMLDatafil d(&t, fil);
        EXPECT_EQ(d.SkrivFil(), GmlSkriving::Avbrutt);
        t.LC_SetMsgHandler(nullptr);
    }
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_FALSE(fs::exists(tmp / "ogr_tmp.gml"));
    // Killed between two features.
    class Dreper : public CTirboMsgHandler {
    public:
        Dreper() { m_ucCancel = 1; }
        int16_t Cancel() override
        {
            if (++kall == 3)
                ::raise(SIGKILL);
            return 0;
        }
        int kall = 0;
    };
    const pid_t barn = ::fork();
    if (barn == 0) {
        Dreper d;
        t.LC_SetMsgHandler(&d);
        CGMLDatafil fil2(&t, fil);
        fil2.SkrivFil();
        ::_exit(0);
    }
    ASSERT_GT(barn, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(barn, &status, 0), barn);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(lesFil(sti), original);
    lukkOgAapne();
    EXPECT_EQ(forskjeller(tmp / "original.gml", sti),
              std::vector<std::string>{"      <ogr:navn>B</ogr:navn> =>       <ogr:navn>Ny</ogr:navn>"})
        << lesFil(sti);
    EXPECT_FALSE(fs::exists(tmp / "ogr_tmp.gml"));
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// An attribute added to a feature: the feature is written anew in its place
// with the new attribute, and its geometry keeps the document's bytes, every
// digit of them (the work file holds a thousandth). GDAL reads the new
// attribute and the coordinates the document had.
TEST_F(GmlTilbake, NyEgenskapBeholderGeometrien)
{
    for (const bool medSkjema : {false, true}) {
        SCOPED_TRACE(medSkjema ? "med skjema" : "uten skjema");
        ASSERT_TRUE(lagOgAapne(medSkjema)) << meldinger();
        const std::string original = lesFil(sti);
        for (const char* navn : {"..navn 'Sag \"gamle\" & ny på Ås'", "..navn \"B\""}) {
            const LC_BGR b{fil, finn(navn)};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            t.LC_PutGP(u"..merknad", u"\"Ny\"", nullptr);
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        }
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        const std::string ny = lesFil(sti);
        EXPECT_NE(ny, original);
        for (const char* pos : {"600000.123456 6600000.5", "600010.0001 6600020"})
            EXPECT_NE(ny.find(pos), std::string::npos) << pos << "\n" << ny;
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
        const std::string info = ogrinfo();
        if (info != "<ingen ogrinfo>") {
            EXPECT_NE(info.find("POINT (600000.123456 6600000.5)"), std::string::npos) << info;
            EXPECT_NE(info.find("LINESTRING (600000 6600000,600010.0001 6600020"), std::string::npos) << info;
            // GDAL reading with the document's schema knows no attribute it lacks.
            if (!medSkjema) {
                EXPECT_NE(info.find("merknad (String) = Ny"), std::string::npos) << info;
            }
            EXPECT_NE(info.find("navn (String) = C"), std::string::npos) << info;
            EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
        }
        fs::remove_all(tmp / "_idx_ogr_gml");
    }
}

// A document that is one geometry is written back as it was; a changed
// geometry, a new attribute or a deletion cannot go into it: each is refused
// where it is made, and the document stays as it was.
TEST_F(GmlTilbake, DokumentSomErEnGeometri)
{
    const std::string inn = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- en flate -->
<gml:Polygon xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="p" srsName="urn:ogc:def:crs:EPSG::25832"><gml:exterior><gml:LinearRing>
 <gml:posList>600000.0001 6600000 600100 6600000 600100 6600100 600000.0001 6600000</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon>
)";
    ASSERT_TRUE(aapne(inn, "flate.gml")) << meldinger();
    // The feature written again unchanged (its group marked) keeps its bytes.
    const int32_t nr = fil->lAntGr - 1;
    const LC_BGR b{fil, nr};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    lukkOgAapne();
    EXPECT_EQ(lesFil(sti), inn);
    // Its boundary moved: refused where it is written, with the reason; the
    // group is as the document has it, and the close writes nothing and
    // says nothing more.
    const LC_BGR grense{fil, 1};
    ASSERT_GE(t.LC_RxGr(&grense, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    const std::string foer = gruppe(1);
    t.LC_PutTK(2, 600200.0, 6600000.0);
    opptak.Tom();
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
    ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
    EXPECT_NE(meldinger().find("flate.gml: Dokumentet er én geometri; en endret geometri kan ikke skrives tilbake"),
              std::string::npos)
        << meldinger();
    EXPECT_NE(meldinger().find("Endringen er ikke lagret, og gruppen er som i filen."), std::string::npos)
        << meldinger();
    EXPECT_EQ(gruppe(1), foer);
    opptak.Tom();
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(lesFil(sti), inn);
    EXPECT_EQ(meldinger(), "");
    const std::string logg = opptak.LoggTekst();
    EXPECT_EQ(logg.find("Dokumentet er én geometri"), std::string::npos) << logg;
    EXPECT_EQ(logg.find("er ikke skrevet"), std::string::npos) << logg;
    // The refusal says what changed: an attribute the document has no place
    // for, and a deleted geometry.
    for (const bool slett : {false, true}) {
        SCOPED_TRACE(slett ? "slettet" : "ny egenskap");
        fs::remove_all(tmp / "_idx_flate_gml");
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
        const LC_BGR flate{fil, fil->lAntGr - 1};
        ASSERT_GE(t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        const std::string forFlate = gruppe(flate.lNr);
        opptak.Tom();
        if (slett) {
            EXPECT_FALSE(t.LC_DelGr());
        } else {
            t.LC_PutGP(u"..merknad", u"\"ny\"", nullptr);
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        }
        EXPECT_NE(meldinger().find(slett ? "Dokumentet er én geometri; en slettet geometri kan ikke skrives tilbake"
                                         : "Dokumentet er én geometri; en ny egenskap (dokumentet har ingen) kan ikke "
                                           "skrives tilbake"),
                  std::string::npos)
            << meldinger();
        EXPECT_EQ(gruppe(flate.lNr), forFlate);
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(sti), inn);
        EXPECT_EQ(meldinger(), "");
    }
}

// A map of the document's bytes that is cut short, or one of another
// document, is not taken: the document is read again for one, and the
// change is put into its bytes, the one difference.
TEST_F(GmlTilbake, KartSomIkkeStemmerTasIkke)
{
    for (const bool avkortet : {true, false}) {
        SCOPED_TRACE(avkortet ? "avkortet" : "annet dokument");
        ASSERT_TRUE(lagOgAapne(false)) << meldinger();
        endre(finn("..navn \"B\""), u"navn", u"\"Ny\"");
        const fs::path kart = UT_TilPath(GmlKildekartSti(t, u16(sti)));
        std::string tekst = lesFil(kart);
        if (avkortet) {
            tekst.resize(tekst.size() / 2);
        } else {
            // Offsets of a document of another size.
            const size_t a = tekst.find('\t') + 1;
            tekst.replace(a, tekst.find('\t', a) - a, "17");
        }
        skrivFil(kart, tekst);
        // What a reading for the map killed half way left is removed.
        const fs::path arbeid = UT_TilPath(fil->ArbeidsNavn).parent_path();
        const fs::path rest = arbeid / ("." + sti.filename().string() + "~Ab12Cd.tmp");
        fs::create_directories(rest / ("_idx_" + sti.stem().string() + "_gml"));
        skrivFil(rest / sti.filename(), "<halv");
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(arbeid))
            EXPECT_EQ(e.path().string().find('~'), std::string::npos) << e.path();
        std::string ventet = lesFil(tmp / "original.gml");
        ventet.replace(ventet.find("<ogr:navn>B</ogr:navn>"), 22, "<ogr:navn>Ny</ogr:navn>");
        EXPECT_EQ(lesFil(sti), ventet);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
        const std::string info = ogrinfo();
        EXPECT_NE(info.find("navn (String) = Ny"), std::string::npos) << info;
        EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
        EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
    }
}

// Another program changes the document after it was read, to the same size
// and within the same second (each feature one byte further on), or with
// its very time put back as a copy that keeps its time does (cp -p): the
// map of its bytes no longer describes it, and the document is not written
// over: it stays as that program left it, byte for byte, and the work file
// with the change is set aside beside it, as the message (1168) says.
TEST_F(GmlTilbake, KartAvDokumentEndretISammeSekundTasIkke)
{
    for (const bool sammeTid : {false, true}) {
        SCOPED_TRACE(sammeTid ? "the same time to the nanosecond" : "the same second");
        ASSERT_TRUE(lagOgAapne(false)) << meldinger();
        endre(finn("..navn \"B\""), u"navn", u"\"Ny\"");
        struct stat st {};
        ASSERT_EQ(::stat(sti.c_str(), &st), 0);
        std::string d = lesFil(sti);
        const size_t forste = d.find("<ogr:featureMember>");
        ASSERT_NE(forste, std::string::npos) << d;
        ASSERT_TRUE(forste > 0 && (d[forste - 1] == ' ' || d[forste - 1] == '\n')) << d;
        d.erase(forste - 1, 1);
        d.insert(d.rfind("</ogr:FeatureCollection>"), " ");
        skrivFil(sti, d);
        struct timespec tid[2] = {st.st_atim, st.st_mtim};
        if (!sammeTid)
            tid[1].tv_nsec = (st.st_mtim.tv_nsec + 500000) % 1000000000;
        ASSERT_EQ(::utimensat(AT_FDCWD, sti.c_str(), tid, 0), 0);
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        EXPECT_EQ(lesFil(sti), d);
        const std::string m = meldinger();
        const std::string foran = "er lagt til side som ";
        const size_t p = m.find(foran);
        ASSERT_NE(p, std::string::npos) << m;
        EXPECT_NE(m.find("1168"), std::string::npos) << m;
        EXPECT_NE(m.find("endret av et annet program mens det var åpent"), std::string::npos) << m;
        const std::string tilSide = m.substr(p + foran.size(), m.find(".\n", p) - p - foran.size());
        EXPECT_NE(lesFil(tilSide).find("..navn \"Ny\""), std::string::npos) << tilSide;
        fs::remove(tilSide);
    }
}

// Standard GML properties that no group stores stay in the document when
// their feature is written anew (its geometry moved), again at a second
// save, and with them the document is one GDAL reads.
TEST_F(GmlTilbake, StandardegenskaperBeholdesNaarObjektetSkrivesPaaNytt)
{
    const std::string tid = R"(<gml:validTime><gml:TimePeriod gml:id="t1"><gml:beginPosition>2020-01-01</gml:beginPosition><gml:endPosition>2021-01-01</gml:endPosition></gml:TimePeriod></gml:validTime>)";
    const std::string sted = R"(<gml:locationName codeSpace="x">Nordmarka &amp; Krokskogen</gml:locationName>)";
    const std::string inn = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" gml:id="c">
 <gml:featureMember>
  <app:Sted gml:id="s1">
   )" + tid + "\n   " + sted + R"(
   <app:navn>Ullevålseter</app:navn>
   <app:posisjon><gml:Point gml:id="p1" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>598000 6652000</gml:pos></gml:Point></app:posisjon>
  </app:Sted>
 </gml:featureMember>
 <gml:featureMember><app:Sted gml:id="s2"><app:navn>Kleivstua</app:navn>
  <app:posisjon><gml:Point gml:id="p2" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>570000 6660000</gml:pos></gml:Point></app:posisjon></app:Sted></gml:featureMember>
</gml:FeatureCollection>
)";
    ASSERT_TRUE(aapne(inn, "steder.gml")) << meldinger();
    for (const double ost : {598100.0, 598200.0}) {
        SCOPED_TRACE(ost);
        const int32_t nr = finn("..navn \"Ullevålseter\"");
        const LC_BGR b{fil, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutTK(1, ost, 6652000.0);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        lukkOgAapne();
        const std::string d = lesFil(sti);
        EXPECT_NE(d.find(tid), std::string::npos) << d;
        EXPECT_NE(d.find(sted), std::string::npos) << d;
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
        const std::string info = ogrinfo();
        EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
        EXPECT_NE(info.find("POINT (" + std::to_string(static_cast<int>(ost)) + " 6652000)"), std::string::npos) << info;
        EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
    }
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// A new feature of a document whose features stand in gml:featureMembers
// goes in there, without a member element of its own; the others keep
// their bytes.
TEST_F(GmlTilbake, NyttObjektIFeatureMembers)
{
    const std::string medlemmer = R"(<gml:featureMembers>
  <app:Sted gml:id="s1"><app:navn>A</app:navn><app:p><gml:Point gml:id="p1" srsName="urn:ogc:def:crs:EPSG::25832"><gml:pos>1 2</gml:pos></gml:Point></app:p></app:Sted>
  <app:Sted gml:id="s2"><app:navn>B</app:navn><app:p><gml:Point gml:id="p2"><gml:pos>3 4</gml:pos></gml:Point></app:p></app:Sted>
 </gml:featureMembers>)";
    const std::string inn = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" gml:id="c">
 )" + medlemmer + "\n</gml:FeatureCollection>\n";
    ASSERT_TRUE(aapne(inn, "medlemmer.gml")) << meldinger();
    nyttPunkt(u"Sted", u"C", 5.0, 6.0);
    ASSERT_FALSE(HasFatalFailure());
    lukkOgAapne();
    const std::string d = lesFil(sti);
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
    // The old features as they were, the new one before the end of
    // gml:featureMembers.
    EXPECT_EQ(d.substr(0, inn.find("\n </gml:featureMembers>")), inn.substr(0, inn.find("\n </gml:featureMembers>")));
    const size_t c = d.find("<app:navn>C</app:navn>");
    ASSERT_NE(c, std::string::npos) << d;
    EXPECT_LT(c, d.find("</gml:featureMembers>")) << d;
    EXPECT_EQ(d.find("<gml:featureMember>"), std::string::npos) << d;
    const std::string info = ogrinfo();
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// The ids of new features follow the form the document gives the features
// of their type and those features' geometries: its prefix and the next
// number past the highest, padded as the document pads, never an id the
// document has already (another type's among them); where the ids of the
// type share no form (UUIDs, a mix) the writer's own form stays.
TEST_F(GmlTilbake, NyeIderFolgerDokumentetsForm)
{
    struct Tilfelle {
        const char* navn;
        // The document's huts: feature id and point id; and what stands
        // beside them.
        std::vector<std::pair<std::string, std::string>> hytter;
        std::string annet;
        // The ids the two new huts get.
        std::vector<std::pair<std::string, std::string>> nye;
    };
    const std::string sti1 = R"(<app:Sti gml:id="s1"><app:navn>S</app:navn><app:linje><gml:LineString gml:id="sl1"><gml:posList>0 0 1 1</gml:posList></gml:LineString></app:linje></app:Sti>)";
    const std::vector<Tilfelle> tilfeller = {
        {"h1..h3 og hp1..hp3", {{"h1", "hp1"}, {"h2", "hp2"}, {"h3", "hp3"}}, sti1, {{"h4", "hp4"}, {"h5", "hp5"}}},
        {"Hytte.10 og Punkt.10", {{"Hytte.10", "Punkt.10"}, {"Hytte.11", "Punkt.11"}}, sti1,
         {{"Hytte.12", "Punkt.12"}, {"Hytte.13", "Punkt.13"}}},
        {"nuller foran", {{"h008", "hp08"}, {"h009", "hp09"}}, sti1, {{"h010", "hp10"}, {"h011", "hp11"}}},
        {"én hytte", {{"h7", "hp7"}}, sti1, {{"h8", "hp8"}, {"h9", "hp9"}}},
        // The next number of the huts is another type's id: passed over.
        {"neste er tatt av en annen type", {{"h1", "hp1"}, {"h2", "hp2"}},
         R"(<app:Sti gml:id="h3"><app:navn>S</app:navn><app:linje><gml:LineString gml:id="hp3"><gml:posList>0 0 1 1</gml:posList></gml:LineString></app:linje></app:Sti>)",
         {{"h4", "hp4"}, {"h5", "hp5"}}},
        // The next number stands on an element inside a hut, no feature
        // or geometry of the table's.
        {"neste står inne i en hytte", {{"h1", "hp1"}, {"h2", "hp2"}},
         R"(<app:Hytte gml:id="h9"><app:navn>T</app:navn><app:eier><app:Person gml:id="h10"><app:navn>Ola</app:navn></app:Person></app:eier><app:plass><gml:Point gml:id="hp10"><gml:pos>1 1</gml:pos></gml:Point></app:plass></app:Hytte>)",
         {{"h11", "hp11"}, {"h12", "hp12"}}},
        {"UUID", {{"_6f1c2a9e-0d4b-4c1e-9a3f-2b7e5d8c1a04", "_0e9d7c5b-3a1f-4e2d-8c6b-9f4a2e1d7c33"},
                  {"_b8e4d2c1-7f3a-4b5e-a1d9-6c2f8e0b3a57", "_5a3c1e9f-2d7b-4f6a-b8e2-1c9d4a7f0e62"}},
         sti1, {{"Hytte.4", "PNT.1"}, {"Hytte.5", "PNT.2"}}},
        {"én hytte med UUID", {{"_6f1c2a9e-0d4b-4c1e-9a3f-2b7e5d8c1a04", "_0e9d7c5b-3a1f-4e2d-8c6b-9f4a2e1d7c33"}},
         sti1, {{"Hytte.3", "PNT.1"}, {"Hytte.4", "PNT.2"}}},
        {"blandet", {{"h1", "hp1"}, {"Hytte.2", "PNT.9"}, {"_6f1c2a9e-0d4b", "_0e9d7c5b-3a1f"}}, sti1,
         {{"Hytte.5", "PNT.1"}, {"Hytte.6", "PNT.2"}}},
    };
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        std::string innhold;
        int n = 0;
        for (const auto& [objekt, punkt] : c.hytter) {
            ++n;
            innhold += medlem("<app:Hytte gml:id=\"" + objekt + "\"><app:navn>H" + std::to_string(n) +
                              "</app:navn><app:plass><gml:Point gml:id=\"" + punkt + "\"><gml:pos>" +
                              std::to_string(10 * n) + " 5</gml:pos></gml:Point></app:plass></app:Hytte>");
        }
        innhold += medlem(c.annet);
        fs::remove_all(tmp / "_idx_ider_gml");
        ASSERT_TRUE(aapne(dok("EPSG:25833", innhold), "ider.gml")) << meldinger();
        nyttPunkt(u"Hytte", u"Ny1", 500.0, 500.0);
        nyttPunkt(u"Hytte", u"Ny2", 600.0, 600.0);
        ASSERT_FALSE(HasFatalFailure());
        lukkOgAapne();
        const std::string d = lesFil(sti);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
        for (size_t i = 0; i < c.nye.size(); ++i) {
            const std::regex ny("<app:Hytte gml:id=\"([^\"]*)\">\\s*<app:navn>Ny" + std::to_string(i + 1) +
                                "</app:navn>\\s*<app:plass><gml:Point gml:id=\"([^\"]*)\"");
            std::smatch m;
            ASSERT_TRUE(std::regex_search(d, m, ny)) << d;
            EXPECT_EQ(m[1].str(), c.nye[i].first) << d;
            EXPECT_EQ(m[2].str(), c.nye[i].second) << d;
        }
        // Read again, every id once.
        std::vector<std::string> ider;
        const std::regex id("gml:id=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(d.begin(), d.end(), id); it != std::sregex_iterator(); ++it)
            ider.push_back((*it)[1].str());
        std::sort(ider.begin(), ider.end());
        EXPECT_EQ(std::adjacent_find(ider.begin(), ider.end()), ider.end()) << d;
        EXPECT_EQ(fil->lAntGr, static_cast<int32_t>(c.hytter.size()) + 4) << meldinger();
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// A feature written anew (its point moved) keeps the characters of its text
// values: double quotes stay double quotes.
TEST_F(GmlTilbake, TeksterIObjektSkrevetPaaNyttBeholderTegnene)
{
    ASSERT_TRUE(lagOgAapne(false)) << meldinger();
    const int32_t nr = finn("..navn 'Sag \"gamle\" & ny på Ås'");
    const LC_BGR b{fil, nr};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutTK(1, 600001.0, 6600001.0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    lukkOgAapne();
    const std::string info = ogrinfo();
    EXPECT_NE(info.find("navn (String) = Sag \"gamle\" & ny på Ås"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (600001 6600001)"), std::string::npos) << info;
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

namespace {

// Huts, a trail and fences in zone 33, two pastures whose rings are the
// fences by reference (one of them turned).
const char* const SONE33 = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/turkart"
  xmlns:xlink="http://www.w3.org/1999/xlink" gml:id="turkart">
<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833"><gml:lowerCorner>262628.68 6656049.34</gml:lowerCorner><gml:upperCorner>263456.67 6656536.68</gml:upperCorner></gml:Envelope></gml:boundedBy>
<gml:featureMember><app:Hytte gml:id="h1"><app:navn>Kikutstua</app:navn><app:senger>24</app:senger><app:posisjon><gml:Point gml:id="hp1"><gml:pos>262928.54 6656584.71</gml:pos></gml:Point></app:posisjon></app:Hytte></gml:featureMember>
<gml:featureMember><app:Hytte gml:id="h2"><app:navn>Sinober</app:navn><app:senger>6</app:senger><app:posisjon><gml:Point gml:id="hp2"><gml:pos>262963.42 6656526.28</gml:pos></gml:Point></app:posisjon></app:Hytte></gml:featureMember>
<gml:featureMember><app:Sti gml:id="s1"><app:navn>Sti 1</app:navn><app:senterlinje><gml:LineString gml:id="sl1"><gml:posList>263057.44 6656010.93 263070.17 6656021.94 263081.79 6656038.17 263096.96 6656047.21</gml:posList></gml:LineString></app:senterlinje></app:Sti></gml:featureMember>
<gml:featureMember><app:Sti gml:id="s2"><app:navn>Sti 2</app:navn><app:senterlinje><gml:LineString gml:id="sl2"><gml:posList>263099.09 6656008.33 263110.95 6656021.24 263123.04 6656034.17</gml:posList></gml:LineString></app:senterlinje></app:Sti></gml:featureMember>
<gml:featureMember><app:Gjerde gml:id="k1"><app:geo><gml:LineString gml:id="gk1"><gml:posList>262838.84 6656150.79 262856.97 6656350.09</gml:posList></gml:LineString></app:geo></app:Gjerde></gml:featureMember>
<gml:featureMember><app:Gjerde gml:id="k2"><app:geo><gml:LineString gml:id="gk2"><gml:posList>262856.97 6656350.09 262657.68 6656368.21 262639.55 6656168.91 262838.84 6656150.79</gml:posList></gml:LineString></app:geo></app:Gjerde></gml:featureMember>
<gml:featureMember><app:Gjerde gml:id="k3"><app:geo><gml:LineString gml:id="gk3"><gml:posList>262838.84 6656150.79 263038.14 6656132.67 263056.26 6656331.96 262856.97 6656350.09</gml:posList></gml:LineString></app:geo></app:Gjerde></gml:featureMember>
<gml:featureMember><app:Beite gml:id="b1"><app:navn>Beite 1</app:navn><app:omraade><gml:Surface gml:id="bs1"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring><gml:curveMember xlink:href="#gk1"/><gml:curveMember xlink:href="#gk2"/></gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omraade></app:Beite></gml:featureMember>
<gml:featureMember><app:Beite gml:id="b2"><app:navn>Beite 2</app:navn><app:omraade><gml:Surface gml:id="bs2"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring><gml:curveMember xlink:href="#gk3"/><gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#gk1"/></gml:OrientableCurve></gml:curveMember></gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omraade></app:Beite></gml:featureMember>
</gml:FeatureCollection>
)";

} // namespace

// A document in zone 33 opened into a base of zone 32 (the editor's road
// for the sample's huts): its groups lie where PROJ puts them in zone 32,
// and a rename of a hut, a trail and both pastures (whose rings are
// references), a hut moved and a trail's vertex moved in the base's system
// are each taken where they are written. The document written back differs
// from the one read by those names and the moved numbers alone, which are
// where PROJ puts the base's points in zone 33; GDAL reads the renamed hut
// where it stood, and the next opening in zone 32 has every change. A new
// hut made in zone 32 is written in zone 33.
TEST_F(GmlTilbake, DokumentIAnnenSoneSkrivesTilbakeISineEgneTall)
{
    UtmSoner soner;
    t.LC_SetTransformasjon(&soner);
    t.LC_SetFellesKoordsys(true, 22, 1);
    ASSERT_TRUE(aapne(SONE33, "hytter.gml")) << meldinger();
    const std::string original = SONE33;
    // The base's point of a pair in zone 33.
    const auto iSone32 = [](double ost, double nord) {
        EXPECT_TRUE(UtmSoner::Flytt(23, 22, ost, nord));
        return std::pair{ost, nord};
    };
    const auto punkt = [&](int32_t nr, int32_t p) {
        const LC_BGR b{fil, nr};
        EXPECT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        std::pair<double, double> en{};
        t.LC_GetTK(p, &en.first, &en.second);
        return en;
    };
    const auto [hytteOst, hytteNord] = iSone32(262928.54, 6656584.71);
    EXPECT_NEAR(punkt(finn("..navn \"Kikutstua\""), 1).first, hytteOst, 0.001);
    EXPECT_NEAR(punkt(finn("..navn \"Kikutstua\""), 1).second, hytteNord, 0.001);
    {
        // The group shown as GML: in the document's system, as its srsName says.
        CGMLDatafil d(&t, fil);
        std::string vist;
        ASSERT_TRUE(d.SkrivEnGruppe(LC_BGR{fil, finn("..navn \"Kikutstua\"")}, vist));
        EXPECT_NE(vist.find("262928.54"), std::string::npos) << vist;
        EXPECT_NE(vist.find("6656584.71"), std::string::npos) << vist;
        EXPECT_NE(vist.find("25833"), std::string::npos) << vist;
    }

    for (const char* navn : {"Kikutstua", "Sti 1", "Beite 1", "Beite 2"}) {
        SCOPED_TRACE(navn);
        const std::u16string linje = u"..navn \"" + UT_FraUtf8(navn) + u"\"";
        const LC_BGR b{fil, finn(u8(linje))};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        int16_t l = 0;
        for (int16_t i = 2; i <= t.LC_AntGi(); ++i)
            if (t.LC_GetGi(i) == linje)
                l = i;
        ASSERT_GT(l, 0) << gruppe(b.lNr);
        t.LC_PutGi(l, u"..navn \"" + UT_FraUtf8(navn) + u" nord\"");
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
    }
    // Moved to a place given in zone 33: the hut 5.25 east and 3.5 south,
    // the trail's second vertex 1.125 north.
    struct Flytting {
        const char* navn;
        int32_t punkt;
        double ost, nord; // in zone 33
    };
    const Flytting flyttinger[] = {{"Sinober", 1, 262968.67, 6656522.78}, {"Sti 2", 2, 263110.95, 6656022.365}};
    for (const Flytting& f : flyttinger) {
        const LC_BGR b{fil, finn("..navn \"" + std::string(f.navn) + "\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        const auto [ost, nord] = iSone32(f.ost, f.nord);
        t.LC_PutTK(f.punkt, ost, nord);
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
    }
    EXPECT_EQ(meldinger(), "");
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(meldinger(), "");

    // The names as they are now; the moved numbers stand as numbers, in
    // the work file's decimals, where PROJ puts them.
    std::string ventet = original;
    for (const char* navn : {"Kikutstua", "Sti 1", "Beite 1", "Beite 2"}) {
        const std::string fra = std::string(">") + navn + "<";
        ventet.replace(ventet.find(fra), fra.size(), std::string(">") + navn + " nord<");
    }
    const std::string skrevet = lesFil(sti);
    const auto tallVed = [&](size_t p) {
        double v = 0;
        std::from_chars(skrevet.data() + p, skrevet.data() + skrevet.find_first_of(" <", p), v);
        return v;
    };
    const size_t posNaa = skrevet.find("<gml:pos>", skrevet.find("<app:navn>Sinober</app:navn>"));
    ASSERT_NE(posNaa, std::string::npos) << skrevet;
    EXPECT_NEAR(tallVed(posNaa + 9), 262968.67, 0.0005) << skrevet;
    EXPECT_NEAR(tallVed(skrevet.find(' ', posNaa) + 1), 6656522.78, 0.0005) << skrevet;
    const size_t stiNaa = skrevet.find("263110.95 ", skrevet.find("<app:navn>Sti 2</app:navn>"));
    ASSERT_NE(stiNaa, std::string::npos) << skrevet;
    EXPECT_NEAR(tallVed(stiNaa + 10), 6656022.365, 0.0005) << skrevet;
    // Outside the moved numbers, byte for byte.
    std::string utenom = skrevet;
    utenom.replace(stiNaa, skrevet.find(' ', stiNaa + 10) - stiNaa, "263110.95 6656021.24");
    utenom.replace(posNaa, skrevet.find("</gml:pos>", posNaa) + 10 - posNaa, "<gml:pos>262963.42 6656526.28</gml:pos>");
    EXPECT_EQ(utenom, ventet) << skrevet;
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
    const std::string info = ogrinfo();
    EXPECT_NE(info.find("navn (String) = Kikutstua nord"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (262928.54 6656584.71)"), std::string::npos) << info;

    // Opened again in zone 32, from its work file and from the document.
    for (const int16_t modus : {LC_IDX_GJENBRUK, LC_IDX_BYGG}) {
        SCOPED_TRACE(modus == LC_IDX_GJENBRUK ? "work file" : "document");
        ASSERT_TRUE(aapneSti(modus)) << meldinger();
        const auto [ost, nord] = iSone32(262968.67, 6656522.78);
        EXPECT_NEAR(punkt(finn("..navn \"Sinober\""), 1).first, ost, 0.001);
        EXPECT_NEAR(punkt(finn("..navn \"Sinober\""), 1).second, nord, 0.001);
        EXPECT_GE(finn("..navn \"Beite 2 nord\""), 1);
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(sti), skrevet);
    }
    // A new hut made in zone 32 is written in zone 33, after the others.
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    const auto [nyOst, nyNord] = iSone32(262950.5, 6656500.25);
    nyttPunkt(u"Hytte", u"Ny", nyOst, nyNord);
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(meldinger(), "");
    const std::string medNy = lesFil(sti);
    EXPECT_EQ(medNy.substr(0, skrevet.rfind("</gml:FeatureCollection>")),
              skrevet.substr(0, skrevet.rfind("</gml:FeatureCollection>")));
    const size_t ny = medNy.find("<app:navn>Ny</app:navn>");
    ASSERT_NE(ny, std::string::npos) << medNy;
    const size_t nyPos = medNy.find('>', medNy.find("<gml:pos", ny)) + 1;
    // No system named where the document's geometries name none: the
    // envelope's is theirs.
    EXPECT_EQ(medNy.find("srsName", ny), std::string::npos) << medNy;
    double nyA = 0, nyN = 0;
    const auto r = std::from_chars(medNy.data() + nyPos, medNy.data() + medNy.size(), nyA);
    std::from_chars(r.ptr + 1, medNy.data() + medNy.size(), nyN);
    EXPECT_NEAR(nyA, 262950.5, 0.0005) << medNy;
    EXPECT_NEAR(nyN, 6656500.25, 0.0005) << medNy;
    t.LC_SetFellesKoordsys(false, 0, 0);
    t.LC_SetTransformasjon(nullptr);
}

// The head of a document's work file is the work file's: the base's own
// lines in it (the build's fingerprint, the document's XML head) are told
// apart from the rest, a line added or taken out is refused where it is
// written, with the line, and the head stays as it was, the base's lines
// in it; the head put again as it is is taken. The document is byte for
// byte as it was.
TEST_F(GmlTilbake, HodetKanIkkeEndresIDokumentet)
{
    ASSERT_TRUE(aapne(SONE33, "hytter.gml")) << meldinger();
    const std::string foer = gruppe(0);
    const LC_BGR hode{fil, 0};
    ASSERT_EQ(t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr), L_HODE);
    std::vector<std::u16string> linjer;
    std::string egne;
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l) {
        linjer.push_back(t.LC_GetGi(l));
        if (t.LC_ErEgenHodelinje(fil, l))
            egne += u8(linjer.back().substr(0, linjer.back().find(u' '))) + " ";
    }
    EXPECT_EQ(egne, "..GML-KILDE ..XML ...xmlns ....gml ....app ....xlink ...schemaLocation ...DATASETT-TYPE ...TYPENAVN "
                    "...NAVNEROM ...HELEIDGEO ");
    struct Endring {
        const char* navn;
        std::function<void()> gjor;
        const char16_t* linje; // named by the refusal; none: taken
    };
    const Endring endringer[] = {
        {"a line added", [&] { t.LC_PutGi(t.LC_AppGiL(), u"..EIER \"Oss\""); }, u"hodelinjen ..EIER \"Oss\" (hodet"},
        {"a line taken out", [&] { t.LC_DelGiL(2, 1); }, u"at hodelinjen ..TEGNSETT UTF-8 tas bort"},
        {"a value changed", [&] { t.LC_PutGi(6, u"..ZOZO-VERSJON 4.5"); }, u"hodelinjen ..ZOZO-VERSJON 4.5 (hodet"},
        {"put again as it is",
         [&] {
             for (size_t l = 0; l < linjer.size(); ++l)
                 t.LC_PutGi(static_cast<int16_t>(l + 1), linjer[l]);
         },
         nullptr},
    };
    for (const Endring& e : endringer) {
        SCOPED_TRACE(e.navn);
        opptak.Tom();
        ASSERT_EQ(t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr), L_HODE);
        ASSERT_EQ(u8(t.LC_GetGi(6)), "..ZOZO-VERSJON 4.60");
        e.gjor();
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), e.linje ? 0 : 1);
        if (e.linje) {
            ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
            EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
            const std::u16string tekst = opptak.Meldinger()[0].tekst;
            EXPECT_NE(tekst.find(u"dokumentet har ingen plass til " + std::u16string(e.linje)), std::u16string::npos)
                << u8(tekst);
            EXPECT_NE(tekst.find(u"Endringen er ikke lagret, og hodet er som i filen."), std::u16string::npos);
        } else {
            EXPECT_EQ(meldinger(), "");
        }
        EXPECT_EQ(gruppe(0), foer);
    }
    EXPECT_FALSE(t.GmlEndret(fil));
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(meldinger(), "");
    EXPECT_EQ(lesFil(sti), SONE33);
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    EXPECT_EQ(gruppe(0), foer);
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
}

// ---------------------------------------------------------------------------
// A document written back differs from the one read by the change alone:
// one table of small documents, a kind each, and each change (a new
// attribute, a changed value, a moved point) gives the document's bytes
// with that one replacement, which xmllint takes and in which GDAL reads
// the change and nothing else.

namespace {

const char* const FORM_HODE = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c1">
  <gml:boundedBy><gml:Envelope srsName="EPSG:25833"><gml:lowerCorner>590000 6590000</gml:lowerCorner><gml:upperCorner>610000 6610000</gml:upperCorner></gml:Envelope></gml:boundedBy>
)";
const char* const FORM_HALE = "</gml:FeatureCollection>\n";
// A line whose vertices have more digits than the work file keeps.
const char* const FORM_VEG = R"(  <gml:featureMember>
    <app:Veg gml:id="v1">
      <app:navn>E6</app:navn>
      <app:senter><gml:LineString gml:id="l1" srsName="EPSG:25833"><gml:posList>600000.1234 6600000.5678 600010.9876 6600020.4321 600020 6600030</gml:posList></gml:LineString></app:senter>
    </app:Veg>
  </gml:featureMember>
)";
const char* const FORM_NAVN = "      <app:navn>Storgata 5</app:navn>\n";
const char* const FORM_HOYDE = "      <app:hoyde>12.5</app:hoyde>\n";
const char* const FORM_POS =
    "      <app:posisjon><gml:Point gml:id=\"p1\" srsName=\"EPSG:25833\"><gml:pos>600000.123456 6600000.5</gml:pos>"
    "</gml:Point></app:posisjon>\n";

// Two fences and a pasture whose ring refers to them, one of them turned.
const char* const FORM_GJERDER = R"(  <gml:featureMember>
    <app:Gjerde gml:id="g1">
      <app:navn>G1</app:navn>
      <app:geo><gml:LineString gml:id="gl1" srsName="EPSG:25833"><gml:posList>600000 6600000 600050 6599950 600100 6600000</gml:posList></gml:LineString></app:geo>
    </app:Gjerde>
  </gml:featureMember>
  <gml:featureMember>
    <app:Gjerde gml:id="g2">
      <app:navn>G2</app:navn>
      <app:geo><gml:LineString gml:id="gl2" srsName="EPSG:25833"><gml:posList>600000 6600000 600050 6600050 600100 6600000</gml:posList></gml:LineString></app:geo>
    </app:Gjerde>
  </gml:featureMember>
  <gml:featureMember>
    <app:Beite gml:id="f1">
      <app:navn>Beite 1</app:navn>
      <app:omraade><gml:Surface gml:id="fs1" srsName="EPSG:25833"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring><gml:curveMember xlink:href="#gl1"/><gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#gl2"/></gml:OrientableCurve></gml:curveMember></gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omraade>
    </app:Beite>
  </gml:featureMember>
)";

// A WFS answer that binds the features' namespace on each feature, as some
// services write them.
const char* const FORM_WFS = R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2" numberMatched="2" numberReturned="2" timeStamp="2020-01-01T00:00:00Z">
  <!-- hentet fra en tjeneste -->
  <wfs:member>
    <ns1:Veg xmlns:ns1="http://example.org/veg" gml:id="v1">
      <ns1:navn>E6</ns1:navn>
      <ns1:geo><gml:Point gml:id="vp1" srsName="EPSG:25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></ns1:geo>
    </ns1:Veg>
  </wfs:member>
  <wfs:member>
    <ns1:Veg xmlns:ns1="http://example.org/veg" gml:id="v2">
      <ns1:navn>E18</ns1:navn>
      <ns1:geo><gml:Point gml:id="vp2" srsName="EPSG:25833"><gml:pos>600010.5 6600010.5</gml:pos></gml:Point></ns1:geo>
    </ns1:Veg>
  </wfs:member>
</wfs:FeatureCollection>
)";

// A WFS 2.0 answer to a request of two types: an inner collection a type,
// each in a member of the outer one.
const char* const FORM_INDRE = R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" timeStamp="2024-01-01T00:00:00Z" numberMatched="5" numberReturned="5">
  <wfs:member>
    <wfs:FeatureCollection timeStamp="2024-01-01T00:00:00Z" numberMatched="3" numberReturned="3">
      <wfs:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833"><gml:lowerCorner>600000.5 6600000.5</gml:lowerCorner><gml:upperCorner>600300.5 6600400.5</gml:upperCorner></gml:Envelope></wfs:boundedBy>
      <wfs:member>
        <app:Hytte gml:id="h1">
          <app:navn>Fjellstua</app:navn>
          <app:senger>12</app:senger>
          <app:posisjon><gml:Point gml:id="hp1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
      <wfs:member>
        <app:Hytte gml:id="h2">
          <app:navn>Dalbu</app:navn>
          <app:senger>4</app:senger>
          <app:posisjon><gml:Point gml:id="hp2" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600100.5 6600200.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
      <wfs:member>
        <app:Hytte gml:id="h3">
          <app:navn>Toppen</app:navn>
          <app:senger>8</app:senger>
          <app:posisjon><gml:Point gml:id="hp3" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600300.5 6600400.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
    </wfs:FeatureCollection>
  </wfs:member>
  <wfs:member>
    <wfs:FeatureCollection timeStamp="2024-01-01T00:00:00Z" numberMatched="2" numberReturned="2">
      <wfs:member>
        <app:Sti gml:id="s1">
          <app:navn>Kyststien</app:navn>
          <app:geo><gml:LineString gml:id="sg1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:posList>600000 6600000 600010 6600020 600030 6600030</gml:posList></gml:LineString></app:geo>
        </app:Sti>
      </wfs:member>
      <wfs:member>
        <app:Sti gml:id="s2">
          <app:navn>Fjellstien</app:navn>
          <app:geo><gml:LineString gml:id="sg2" srsName="urn:ogc:def:crs:EPSG::25833"><gml:posList>600100 6600100 600110 6600120</gml:posList></gml:LineString></app:geo>
        </app:Sti>
      </wfs:member>
    </wfs:FeatureCollection>
  </wfs:member>
</wfs:FeatureCollection>
)";

// A document whose root is one feature, with a standard GML property.
const char* const FORM_ROTOBJEKT = R"(<?xml version="1.0" encoding="UTF-8"?>
<app:Hytte xmlns:app="http://example.org/app" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="h1">
  <gml:name>Hytte 1</gml:name>
  <app:navn>Fjellstua</app:navn>
  <app:senger>12</app:senger>
  <app:posisjon><gml:Point gml:id="hp1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
</app:Hytte>
)";

// An AIXM message, with a member whose point is in a property of its own.
const std::string FORM_AIXM = gmltest::aixmMelding(R"(  <message:hasMember>
    <aixm:Navaid gml:id="n1">
      <aixm:designator>OSL</aixm:designator>
      <aixm:location>
        <aixm:ElevatedPoint gml:id="np1" srsName="urn:ogc:def:crs:EPSG::4326">
          <gml:pos>60.2 11.1</gml:pos>
          <aixm:elevation uom="M">200</aixm:elevation>
        </aixm:ElevatedPoint>
      </aixm:location>
    </aixm:Navaid>
  </message:hasMember>
)");

// An AIXM message with a route whose segment is an aixm:Curve and an
// airspace whose projection is an aixm:Surface of a ring of a curve, AIXM's
// own kinds of GML's geometries, deep in their time slices.
const std::string FORM_AIXM_RUTE = gmltest::aixmMelding(R"(  <message:hasMember>
    <aixm:RouteSegment gml:id="rs1">
      <aixm:timeSlice>
        <aixm:RouteSegmentTimeSlice gml:id="rst1">
          <aixm:name>RUTE</aixm:name>
          <aixm:curveExtent>
            <aixm:Curve gml:id="rc1" srsName="urn:ogc:def:crs:EPSG::4326">
              <gml:segments>
                <gml:LineStringSegment>
                  <gml:posList>60.0 10.0 60.5 10.5 61.0 11.0</gml:posList>
                </gml:LineStringSegment>
              </gml:segments>
            </aixm:Curve>
          </aixm:curveExtent>
        </aixm:RouteSegmentTimeSlice>
      </aixm:timeSlice>
    </aixm:RouteSegment>
  </message:hasMember>
  <message:hasMember>
    <aixm:Airspace gml:id="as1">
      <aixm:timeSlice>
        <aixm:AirspaceTimeSlice gml:id="ast1">
          <aixm:name>LUFT</aixm:name>
          <aixm:geometryComponent>
            <aixm:AirspaceGeometryComponent gml:id="agc1">
              <aixm:theAirspaceVolume>
                <aixm:AirspaceVolume gml:id="av1">
                  <aixm:horizontalProjection>
                    <aixm:Surface gml:id="asu1" srsName="urn:ogc:def:crs:EPSG::4326">
                      <gml:patches>
                        <gml:PolygonPatch>
                          <gml:exterior>
                            <gml:Ring>
                              <gml:curveMember>
                                <gml:Curve gml:id="acu1">
                                  <gml:segments>
                                    <gml:LineStringSegment>
                                      <gml:posList>62.0 10.0 62.0 11.0 63.0 11.0 62.0 10.0</gml:posList>
                                    </gml:LineStringSegment>
                                  </gml:segments>
                                </gml:Curve>
                              </gml:curveMember>
                            </gml:Ring>
                          </gml:exterior>
                        </gml:PolygonPatch>
                      </gml:patches>
                    </aixm:Surface>
                  </aixm:horizontalProjection>
                </aixm:AirspaceVolume>
              </aixm:theAirspaceVolume>
            </aixm:AirspaceGeometryComponent>
          </aixm:geometryComponent>
        </aixm:AirspaceTimeSlice>
      </aixm:timeSlice>
    </aixm:Airspace>
  </message:hasMember>
)");

// A plain XML catalogue: fourteen elements in the root, with attributes, a
// comment among them, a title and a publisher that are no books.
const char* const FORM_KATALOG = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- Katalog over norske klassikere -->
<katalog xmlns="urn:example:katalog" versjon="3" sprak="nb">
  <tittel lang="nb">Norske klassikere</tittel>
  <bok id="b1" lang="nb">
    <navn>Sult</navn>
    <aar>1890</aar>
  </bok>
  <bok id="b2" lang="nb">
    <navn>Pan</navn>
    <aar>1894</aar>
  </bok>
  <bok id="b3" lang="nb">
    <navn>Et dukkehjem</navn>
    <aar>1879</aar>
  </bok>
  <bok id="b4" lang="nb">
    <navn>Peer Gynt</navn>
    <aar>1867</aar>
  </bok>
  <!-- Bjørnson -->
  <bok id="b5" lang="nb">
    <navn>Synnøve Solbakken</navn>
    <aar>1857</aar>
  </bok>
  <bok id="b6" lang="nb">
    <navn>Arne</navn>
    <aar>1859</aar>
  </bok>
  <bok id="b7" lang="nb">
    <navn>Fiskerjenten</navn>
    <aar>1868</aar>
  </bok>
  <bok id="b8" lang="nn">
    <navn>Haugtussa</navn>
    <aar>1895</aar>
  </bok>
  <bok id="b9" lang="nb">
    <navn>Kristin Lavransdatter</navn>
    <aar>1920</aar>
  </bok>
  <bok id="b10" lang="nb">
    <navn>Markens grøde</navn>
    <aar>1917</aar>
  </bok>
  <bok id="b11" lang="nb">
    <navn>Gengangere</navn>
    <aar>1881</aar>
  </bok>
  <bok id="b12" lang="nb">
    <navn>Victoria</navn>
    <aar>1898</aar>
  </bok>
  <forlag id="f1" by="Oslo">
    <navn>Gyldendal</navn>
  </forlag>
</katalog>
)";

std::string formBygg(const std::string& egenskaper)
{
    return "  <gml:featureMember>\n    <app:Bygg gml:id=\"b1\">\n" + egenskaper + "    </app:Bygg>\n  </gml:featureMember>\n";
}

std::string formDok(const std::string& objekter)
{
    return FORM_HODE + objekter + FORM_HALE;
}

// The document's bytes fra, which stand once in it, become til.
struct Bytter {
    std::string fra, til;
};

struct Slag {
    Slag(std::string navn, std::string dok, std::string objekt, std::u16string egenskap, std::u16string verdi,
         Bytter verdiBytter, Bytter nyBytter, std::string flyttGruppe, int32_t punkt, Bytter flyttBytter,
         bool gdal = true, std::string logg = {}, bool alleGeometrier = false)
        : navn(std::move(navn)), dok(std::move(dok)), objekt(std::move(objekt)), egenskap(std::move(egenskap)),
          verdi(std::move(verdi)), verdiBytter(std::move(verdiBytter)), nyBytter(std::move(nyBytter)),
          flyttGruppe(std::move(flyttGruppe)), punkt(punkt), flyttBytter(std::move(flyttBytter)), gdal(gdal),
          logg(std::move(logg)), alleGeometrier(alleGeometrier)
    {
    }
    std::string navn;
    std::string dok;
    // A text of the changed feature's group (gruppeTekst), the attribute
    // whose value changes (its dots and name) and its new ZOZO value.
    std::string objekt;
    std::u16string egenskap, verdi;
    Bytter verdiBytter, nyBytter;
    // A text of the group whose point moves (1 east and 2 north unless
    // said; none: the document has no geometry), and the point.
    std::string flyttGruppe;
    int32_t punkt = 1;
    Bytter flyttBytter;
    double flyttOst = 1.0, flyttNord = 2.0;
    bool gdal = true;
    // What the opening logs once.
    std::string logg;
    // GDAL reads every geometry of a feature (without a schema it takes the
    // last one).
    bool alleGeometrier = false;
    // The line of the changed feature's group taken out (none: not tried),
    // the document then and GDAL's name of the field.
    std::u16string fjernLinje;
    Bytter fjernBytter;
    std::string fjernFelt;
    // A new feature of the type, with the name, at the point (none: not
    // tried), and the document then.
    std::u16string nyType, nyNavn;
    double nyOst = 0, nyNord = 0;
    Bytter nyttBytter;
    // Read with the default system for one the suite does not know.
    bool standardSystem = false;
    // The document's character set as iconv names it (empty: the text as
    // it stands, UTF-8 or what it declares): the document and the bytes
    // expected are the text in it, under its declaration.
    std::string tegnsett;
    // The new feature has a point (else it is an object of attributes alone,
    // as a plain XML document's).
    bool nyPunkt = true;
    // The new feature is a line from the point to one 10 east and 10 north.
    bool nyLinje = false;
    // A text of the group of a feature deleted (none: not tried), its name,
    // and the document then, alone and with the new feature above added.
    std::string slettGruppe, slettNavn;
    Bytter slettBytter, slettNyttBytter;
};

const Bytter NAVN_BYTTER{"<app:navn>Storgata 5</app:navn>", "<app:navn>Lillegata 7</app:navn>"};
const Bytter POS_BYTTER{"<gml:pos>600000.123456 6600000.5</gml:pos>", "<gml:pos>600001.123456 6600002.5</gml:pos>"};
const Bytter VEG_BYTTER{"600010.9876 6600020.4321", "600011.9876 6600022.4321"};
Bytter nyEtter(const std::string& foran, const std::string& innrykk = "\n      ", const std::string& navn = "app:merknad")
{
    return {foran, foran + innrykk + "<" + navn + ">Ny</" + navn + ">"};
}

// The row with every line end of its texts another (none: the lines joined,
// the blanks that began them gone).
Slag iLinjeslutt(Slag s, const std::string& ls)
{
    auto bytt = [&](std::string& t) {
        for (size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i + ls.size())) {
            size_t b = i + 1;
            while (ls.empty() && b < t.size() && t[b] == ' ')
                ++b;
            t.replace(i, b - i, ls);
        }
    };
    for (std::string* t : {&s.dok, &s.verdiBytter.fra, &s.verdiBytter.til, &s.nyBytter.fra, &s.nyBytter.til,
                           &s.flyttBytter.fra, &s.flyttBytter.til, &s.fjernBytter.fra, &s.fjernBytter.til,
                           &s.nyttBytter.fra, &s.nyttBytter.til, &s.slettBytter.fra, &s.slettBytter.til,
                           &s.slettNyttBytter.fra, &s.slettNyttBytter.til})
        bytt(*t);
    return s;
}

Slag medCrLf(Slag s)
{
    return iLinjeslutt(std::move(s), "\r\n");
}

// A new Bygg of the document of FORM_HODE as the writer gives it there:
// after the last feature, in the form of the first Bygg (its geometry on
// the property's line, its numbers as the document's, in their shortest
// form, and no dimension where they give none), the system named as the
// document names it, and its ids the next in the form of the Bygg's.
std::string nyttBygg(const std::string& navn, const std::string& pos, const std::string& srs = "EPSG:25833")
{
    return "  <gml:featureMember>\n    <app:Bygg gml:id=\"b2\">\n      <app:navn>" + navn +
           "</app:navn>\n      <app:posisjon><gml:Point gml:id=\"p2\" srsName=\"" + srs +
           "\"><gml:pos>" + pos + "</gml:pos></gml:Point></app:posisjon>\n    </app:Bygg>\n"
           "  </gml:featureMember>";
}

// The row with a new feature of the type, named "Ny", without geometry, as
// the document then is.
Slag nyUtenGeometri(Slag s, const char16_t* type, Bytter nytt)
{
    s.nyType = type;
    s.nyNavn = u"Ny";
    s.nyPunkt = false;
    s.nyttBytter = std::move(nytt);
    return s;
}

std::vector<Slag> formSlag()
{
    std::vector<Slag> v;
    const Slag lf{"LF",
                  formDok(formBygg(std::string(FORM_NAVN) + FORM_POS) + FORM_VEG),
                  "..navn \"Storgata 5\"",
                  u"..navn",
                  u"\"Lillegata 7\"",
                  NAVN_BYTTER,
                  nyEtter("</app:posisjon>"),
                  "..navn \"E6\"",
                  2,
                  VEG_BYTTER};
    v.push_back(lf);
    Slag crlf = medCrLf(lf);
    crlf.navn = "CR LF";
    v.push_back(crlf);
    // A new road: a LineString in its property as the document's roads
    // have theirs, not the writer's composite curve.
    Slag nyVeg = lf;
    nyVeg.navn = "ny veg";
    nyVeg.verdiBytter = nyVeg.nyBytter = nyVeg.flyttBytter = {};
    nyVeg.nyType = u"Veg";
    nyVeg.nyNavn = u"Ny";
    nyVeg.nyLinje = true;
    nyVeg.nyOst = 600500.0;
    nyVeg.nyNord = 6600500.0;
    nyVeg.nyttBytter = {"</app:Veg>\n  </gml:featureMember>\n",
                        "</app:Veg>\n  </gml:featureMember>\n  <gml:featureMember>\n    <app:Veg gml:id=\"v2\">\n"
                        "      <app:navn>Ny</app:navn>\n      <app:senter><gml:LineString gml:id=\"l2\" "
                        "srsName=\"EPSG:25833\"><gml:posList>600500 6600500 600510 6600510</gml:posList></gml:LineString>"
                        "</app:senter>\n    </app:Veg>\n  </gml:featureMember>\n"};
    v.push_back(nyVeg);
    Slag bom = lf;
    bom.navn = "byte-order mark";
    bom.dok = "\xEF\xBB\xBF" + lf.dok;
    bom.flyttGruppe = lf.objekt;
    bom.punkt = 1;
    bom.flyttBytter = POS_BYTTER;
    v.push_back(bom);
    // A point moved along one axis: the other number keeps its digits.
    Slag akse = lf;
    akse.navn = "flyttet langs én akse";
    akse.flyttNord = 0.0;
    akse.flyttBytter = {"600010.9876 6600020.4321", "600011.9876 6600020.4321"};
    v.push_back(akse);
    // Numbers of four decimals that lie half a unit of the work file off
    // its grid: those the move left keep every digit, a line's as a point's.
    Slag halv = lf;
    halv.navn = "fire desimaler et halvt steg utenfor rutenettet, linjens punkt flyttet";
    std::string halvVeg = FORM_VEG;
    const std::string vegTall = "600000.1234 6600000.5678 600010.9876 6600020.4321 600020 6600030";
    halvVeg.replace(halvVeg.find(vegTall), vegTall.size(),
                    "600000.1875 6600000.6875 600010.5 6600010.5 600020.0625 6600020.4375");
    halv.dok = formDok(formBygg(std::string(FORM_NAVN) + FORM_POS) + halvVeg);
    halv.flyttOst = 0.25;
    halv.flyttNord = 0.0;
    halv.flyttBytter = {"600000.1875 6600000.6875 600010.5 6600010.5 600020.0625 6600020.4375",
                        "600000.1875 6600000.6875 600010.75 6600010.5 600020.0625 6600020.4375"};
    v.push_back(halv);
    Slag halvPunkt = halv;
    halvPunkt.navn = "fire desimaler et halvt steg utenfor rutenettet, punktets ene akse flyttet";
    halvPunkt.dok = formDok(formBygg(std::string(FORM_NAVN) +
                                     "      <app:posisjon><gml:Point gml:id=\"p1\" srsName=\"EPSG:25833\"><gml:pos>"
                                     "600100.25 6600100.4375</gml:pos></gml:Point></app:posisjon>\n") +
                            halvVeg);
    halvPunkt.flyttGruppe = lf.objekt;
    halvPunkt.punkt = 1;
    halvPunkt.flyttOst = 1.0;
    halvPunkt.flyttBytter = {"600100.25 6600100.4375", "600101.25 6600100.4375"};
    v.push_back(halvPunkt);
    // Numbers in the forms xs:double allows beside the plain one: those the
    // change left keep their bytes, a plus sign, leading zeros and an
    // exponent as they stand, and a moved one keeps its element's form (its
    // own where the element's numbers differ), its value as the base holds
    // it.
    {
        const auto punkt = [](const std::string& id, const std::string& tall) {
            return "      <app:posisjon><gml:Point gml:id=\"" + id + "\" srsName=\"EPSG:25833\"><gml:pos>" + tall +
                   "</gml:pos></gml:Point></app:posisjon>\n";
        };
        const auto veg = [](const std::string& tall) {
            return "  <gml:featureMember>\n    <app:Veg gml:id=\"v1\">\n      <app:navn>E6</app:navn>\n      <app:senter>"
                   "<gml:LineString gml:id=\"l1\" srsName=\"EPSG:25833\"><gml:posList>" +
                   tall + "</gml:posList></gml:LineString></app:senter>\n    </app:Veg>\n  </gml:featureMember>\n";
        };
        const std::string mast = "  <gml:featureMember>\n    <app:Mast gml:id=\"m1\">\n      <app:navn>Mast</app:navn>\n" +
                                 punkt("mp1", "+262200.5 +6656200.25") + "    </app:Mast>\n  </gml:featureMember>\n";
        const std::string fortegn =
            formDok(formBygg(std::string(FORM_NAVN) + punkt("p1", "+262100.1875 6656100.4375")) +
                    veg("262000.1875 +6656000.6875 +262010.5 6656010.5 262020.25 +06656020.75") + mast);
        Slag linje{"fortegn og ledende nuller, linjens punkt flyttet",
                   fortegn,
                   "..navn \"Storgata 5\"",
                   u"..navn",
                   u"\"Lillegata 7\"",
                   NAVN_BYTTER,
                   nyEtter("6656100.4375</gml:pos></gml:Point></app:posisjon>"),
                   "..navn \"E6\"",
                   2,
                   {"+262010.5 6656010.5", "+262010.75 6656010.5"}};
        linje.flyttOst = 0.25;
        linje.flyttNord = 0.0;
        v.push_back(linje);
        Slag nord{"fortegn, punktets nordlige tall flyttet", fortegn, "", u"", u"", {}, {}, "..navn \"Storgata 5\"", 1,
                  {"+262100.1875 6656100.4375", "+262100.1875 6656101.4375"}};
        nord.flyttOst = 0.0;
        nord.flyttNord = 1.0;
        v.push_back(nord);
        v.push_back({"alle tall med fortegn, punktet flyttet", fortegn, "", u"", u"", {}, {}, "..navn \"Mast\"", 1,
                     {"+262200.5 +6656200.25", "+262201.5 +6656202.25"}});
        const std::string eksponent = formDok(formBygg(std::string(FORM_NAVN) + punkt("p1", "6.00001e+05 6.6e+06")) +
                                              veg("1.5E5 6.6E6 1.5001E5 6.6001E6 1.5002E5 6.6002E6"));
        Slag eLinje{"eksponenter, linjens punkt flyttet",
                    eksponent,
                    "..navn \"Storgata 5\"",
                    u"..navn",
                    u"\"Lillegata 7\"",
                    NAVN_BYTTER,
                    nyEtter("</app:posisjon>"),
                    "..navn \"E6\"",
                    1,
                    {"1.5E5 6.6E6 1.5001E5", "1.5000025E5 6.6E6 1.5001E5"}};
        eLinje.flyttOst = 0.25;
        eLinje.flyttNord = 0.0;
        v.push_back(eLinje);
        v.push_back({"eksponenter med fortegn og to sifre, punktet flyttet", eksponent, "", u"", u"", {}, {},
                     "..navn \"Storgata 5\"", 1, {"6.00001e+05 6.6e+06", "6.00002e+05 6.600002e+06"}});
    }
    v.push_back({"geometrien først, med eget navn", formDok(formBygg(std::string(FORM_POS) + FORM_NAVN + FORM_HOYDE)),
                 "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER,
                 nyEtter("<app:hoyde>12.5</app:hoyde>"), "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"objektets gml:boundedBy",
                 formDok(formBygg("      <gml:boundedBy><gml:Envelope srsName=\"EPSG:25833\"><gml:lowerCorner>600000 "
                                  "6600000</gml:lowerCorner><gml:upperCorner>600001 6600001</gml:upperCorner>"
                                  "</gml:Envelope></gml:boundedBy>\n" +
                                  std::string(FORM_NAVN) + FORM_POS)),
                 "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                 "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"XML-attributter på egenskapene",
                 formDok(formBygg("      <app:navn xml:lang=\"nb\">Storgata 5</app:navn>\n"
                                  "      <app:hoyde uom=\"m\">12.5</app:hoyde>\n"
                                  "      <app:eier xlink:href=\"#v1\" xlink:title=\"Vegen\"/>\n" +
                                  std::string(FORM_POS) +
                                  "      <app:tom xsi:nil=\"true\" nilReason=\"unknown\"/>\n") +
                         FORM_VEG),
                 "..navn \"Storgata 5\"", u"..hoyde", u"\"13.25\"",
                 {"<app:hoyde uom=\"m\">12.5</app:hoyde>", "<app:hoyde uom=\"m\">13.25</app:hoyde>"},
                 nyEtter("nilReason=\"unknown\"/>"), "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"GMLs egne egenskaper",
                 formDok(formBygg("      <gml:description>Et bygg</gml:description>\n"
                                  "      <gml:identifier codeSpace=\"http://example.org/id\">B-1</gml:identifier>\n"
                                  "      <gml:name>Huset</gml:name>\n" +
                                  std::string(FORM_NAVN) + FORM_POS)),
                 "..navn \"Storgata 5\"", u"..name", u"\"Hytta\"", {"<gml:name>Huset</gml:name>", "<gml:name>Hytta</gml:name>"},
                 nyEtter("</app:posisjon>"), "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"kommentarer",
                 formDok(formBygg("      <!-- oppmålt 2020 -->\n" + std::string(FORM_NAVN) + FORM_POS +
                                  "      <!-- slutt på bygget -->\n") +
                         "  <!-- mellom objektene -->\n" + FORM_VEG),
                 "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                 "..navn \"E6\"", 2, VEG_BYTTER});
    v.push_back({"CDATA",
                 formDok(formBygg(std::string(FORM_NAVN) + "      <app:merk><![CDATA[a < b & c]]></app:merk>\n" + FORM_POS)),
                 "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                 "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"blanke i tekster",
                 formDok(formBygg("      <app:navn>  Storgata 5  </app:navn>\n      <app:sted>\n        Oslo\n      </app:sted>\n" +
                                  std::string(FORM_HOYDE) + FORM_POS)),
                 "..navn \"Storgata 5\"", u"..hoyde", u"\"13.25\"",
                 {"<app:hoyde>12.5</app:hoyde>", "<app:hoyde>13.25</app:hoyde>"}, nyEtter("</app:posisjon>"),
                 "..navn \"Storgata 5\"", 1, POS_BYTTER});
    v.push_back({"to punkter",
                 formDok(R"(  <gml:featureMember>
    <app:Mast gml:id="m1">
      <app:navn>Mast 1</app:navn>
      <app:fot><gml:Point gml:id="mf1" srsName="EPSG:25833"><gml:pos>600100.5 6600100.5</gml:pos></gml:Point></app:fot>
      <app:topp><gml:Point gml:id="mt1" srsName="EPSG:25833"><gml:pos>600100.75 6600100.25</gml:pos></gml:Point></app:topp>
    </app:Mast>
  </gml:featureMember>
)"),
                 "..navn \"Mast 1\"", u"..navn", u"\"Mast 2\"",
                 {"<app:navn>Mast 1</app:navn>", "<app:navn>Mast 2</app:navn>"}, nyEtter("</app:topp>"),
                 "..navn \"Mast 1\"", 1, {"600100.5 6600100.5", "600101.5 6600102.5"}, true,
                 "Mast har mer enn én geometri", true});
    // A surface whose ring refers to the fences it shares its boundary
    // with, one of them turned: a fence's point moved is the fence's alone,
    // the surface's references stay as they were.
    v.push_back({"flate av referanser til gjerdene, et gjerdes punkt flyttet",
                 formDok(FORM_GJERDER),
                 "..navn \"G1\"", u"..navn", u"\"G3\"", {"<app:navn>G1</app:navn>", "<app:navn>G3</app:navn>"},
                 nyEtter("6599950 600100 6600000</gml:posList></gml:LineString></app:geo>"),
                 "..navn \"G2\"", 2,
                 {"600000 6600000 600050 6600050 600100", "600000 6600000 600051 6600052 600100"}});
    // A new pasture: the numbers of its geometry as the document's first
    // feature that has numbers of its own writes them, the pastures having
    // none (GDAL, which does not resolve their references, cannot read
    // their layer).
    Slag nyttBeite = v.back();
    nyttBeite.navn = "flate av referanser til gjerdene, et nytt beite";
    nyttBeite.gdal = false;
    nyttBeite.verdiBytter = nyttBeite.nyBytter = nyttBeite.flyttBytter = {};
    nyttBeite.nyType = u"Beite";
    nyttBeite.nyNavn = u"Ny";
    nyttBeite.nyOst = 600500.0;
    nyttBeite.nyNord = 6600500.0;
    nyttBeite.nyttBytter = {"</app:omraade>\n    </app:Beite>\n  </gml:featureMember>\n",
                            "</app:omraade>\n    </app:Beite>\n  </gml:featureMember>\n  <gml:featureMember>\n"
                            "    <app:Beite gml:id=\"f2\">\n      <app:navn>Ny</app:navn>\n      <app:omraade>"
                            "<gml:Point gml:id=\"fs2\" srsName=\"EPSG:25833\"><gml:pos>600500 6600500</gml:pos>"
                            "</gml:Point></app:omraade>\n    </app:Beite>\n  </gml:featureMember>\n"};
    v.push_back(nyttBeite);
    v.push_back({"gml:featureMembers",
                 std::string(FORM_HODE) + "  <gml:featureMembers>\n" +
                     R"(    <app:Bygg gml:id="b1">
      <app:navn>Storgata 5</app:navn>
      <app:posisjon><gml:Point gml:id="p1" srsName="EPSG:25833"><gml:pos>600000.123456 6600000.5</gml:pos></gml:Point></app:posisjon>
    </app:Bygg>
    <app:Bygg gml:id="b2">
      <app:navn>Storgata 7</app:navn>
    </app:Bygg>
  </gml:featureMembers>
)" + FORM_HALE,
                 "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                 "..navn \"Storgata 5\"", 1, POS_BYTTER});
    // A property named as its feature type (a column of the layer's own
    // name) is the feature's, in gml:featureMembers as in gml:featureMember:
    // each change is made where it belongs, the feature after it untouched.
    for (const bool medlemmer : {true, false}) {
        const auto sone = [&](const std::string& id, const std::string& navn, const std::string& verdi,
                              const std::string& pos, const std::string& eier) {
            const std::string s = "    <app:sone gml:id=\"" + id + "\">\n      <app:navn>" + navn +
                                  "</app:navn>\n      <app:sone>" + verdi +
                                  "</app:sone>\n      <app:posisjon><gml:Point gml:id=\"p" + id + "\" srsName=\"EPSG:25833\"><gml:pos>" +
                                  pos + "</gml:pos></gml:Point></app:posisjon>\n      <app:eier>" + eier +
                                  "</app:eier>\n    </app:sone>\n";
            return medlemmer ? s : "  <gml:featureMember>\n" + s + "  </gml:featureMember>\n";
        };
        const std::string objekter = sone("s1", "Sentrum", "I-L", "600000.5 6600000.5", "Kommunen") +
                                     sone("s2", "Havna", "C-G", "600100.5 6600100.5", "Staten");
        Slag s{medlemmer ? "egenskap med objekttypens navn i gml:featureMembers"
                         : "egenskap med objekttypens navn i gml:featureMember",
               std::string(FORM_HODE) + (medlemmer ? "  <gml:featureMembers>\n" + objekter + "  </gml:featureMembers>\n" : objekter) +
                   FORM_HALE,
               "..navn \"Sentrum\"",
               u"..sone",
               u"\"I-M\"",
               {"<app:sone>I-L</app:sone>", "<app:sone>I-M</app:sone>"},
               nyEtter("<app:eier>Kommunen</app:eier>"),
               "..navn \"Havna\"",
               1,
               {"600100.5 6600100.5", "600101.5 6600102.5"}};
        s.fjernLinje = u"..sone \"I-L\"";
        s.fjernBytter = {"\n      <app:sone>I-L</app:sone>", ""};
        s.fjernFelt = "sone";
        v.push_back(s);
    }
    // The same in a WFS 1.1 answer (GML 3.1) of a layer with a column of its
    // own name, as a map server gives it.
    {
        const auto sone = [](const std::string& nr, const std::string& verdi, const std::string& pos) {
            return "    <medford:zoning gml:id=\"zoning." + nr + "\">\n      <medford:the_geom><gml:Point srsName=\"urn:x-ogc:"
                   "def:crs:EPSG:25833\"><gml:pos>" + pos + "</gml:pos></gml:Point></medford:the_geom>\n      <medford:objectid>" +
                   nr + "</medford:objectid>\n      <medford:zoning>" + verdi + "</medford:zoning>\n      <medford:zonedesc>Industri " +
                   verdi + "</medford:zonedesc>\n    </medford:zoning>\n";
        };
        v.push_back({"WFS 1.1 med en kolonne med lagets navn",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs\" "
                     "xmlns:gml=\"http://www.opengis.net/gml\" xmlns:medford=\"http://www.openplans.org/medford\" "
                     "numberOfFeatures=\"2\">\n  <gml:featureMembers>\n" +
                         sone("1", "I-L", "600000.5 6600000.5") + sone("2", "C-G", "600100.5 6600100.5") +
                         "  </gml:featureMembers>\n</wfs:FeatureCollection>\n",
                     "..zoning \"I-L\"", u"..zoning", u"\"I-M\"",
                     {"<medford:zoning>I-L</medford:zoning>", "<medford:zoning>I-M</medford:zoning>"},
                     nyEtter("<medford:zonedesc>Industri I-L</medford:zonedesc>", "\n      ", "medford:merknad"),
                     "..zoning \"C-G\"", 1, {"600100.5 6600100.5", "600101.5 6600102.5"}});
    }
    const std::string omr = formDok(R"(  <gml:featureMember>
    <app:Omr gml:id="o1">
      <app:navn>Omr 1</app:navn>
      <app:flate><gml:Polygon gml:id="s1" srsName="EPSG:25833"><gml:exterior><gml:LinearRing><gml:posList>600200 6600200 600210 6600200 600210 6600210 600200 6600200</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></app:flate>
      <app:kant><gml:LineString gml:id="k1" srsName="EPSG:25833"><gml:posList>600200 6600200 600205 6600205</gml:posList></gml:LineString></app:kant>
    </app:Omr>
  </gml:featureMember>
)");
    v.push_back({"flate og linje, et hjørne av flaten flyttet", omr, "..navn \"Omr 1\"", u"..navn", u"\"Omr 2\"",
                 {"<app:navn>Omr 1</app:navn>", "<app:navn>Omr 2</app:navn>"}, nyEtter("</app:kant>"),
                 "600210.000 6600210.000", 3, {"600210 6600210 600200", "600211 6600212 600200"}, true, "",
                 true});
    v.push_back({"flate og linje, linjen flyttet", omr, "..navn \"Omr 1\"", u"..navn", u"\"Omr 2\"",
                 {"<app:navn>Omr 1</app:navn>", "<app:navn>Omr 2</app:navn>"}, nyEtter("</app:kant>"), "..navn \"Omr 1\"", 2,
                 {"600200 6600200 600205 6600205", "600200 6600200 600206 6600207"}});
    v.push_back({"navnerom på hvert objekt",
                 FORM_WFS,
                 "..navn \"E6\"", u"..navn", u"\"E39\"", {"<ns1:navn>E6</ns1:navn>", "<ns1:navn>E39</ns1:navn>"},
                 {"</ns1:geo>\n    </ns1:Veg>\n  </wfs:member>\n  <wfs:member>",
                  "</ns1:geo>\n      <ns1:merknad>Ny</ns1:merknad>\n    </ns1:Veg>\n  </wfs:member>\n  <wfs:member>"},
                 "..navn \"E6\"", 1, {"600000.5 6600000.5", "600001.5 6600002.5"}});
    v.push_back({"ISO-8859-1",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                     formDok(formBygg("      <app:navn>T\xF8mmer\xE5s</app:navn>\n" + std::string(FORM_POS))).substr(39),
                 "..navn \"Tømmerås\"", u"..navn", u"\"Ærø & € 5\"",
                 {"<app:navn>T\xF8mmer\xE5s</app:navn>", "<app:navn>\xC6r\xF8 &amp; &#8364; 5</app:navn>"},
                 nyEtter("</app:posisjon>"), "..navn \"Tømmerås\"", 1, POS_BYTTER});
    v.push_back({"ren XML",
                 "<?xml version=\"1.0\"?>\n<katalog xmlns=\"urn:x\" xmlns:xi=\"http://www.w3.org/2001/XInclude\">\n"
                 "  <tittel>Bøker</tittel>\n  <xi:include href=\"mer.xml\"/>\n"
                 "  <bok>\n    <navn>Sult</navn>\n    <aar>1890</aar>\n  </bok>\n</katalog>\n",
                 "..OBJTYPE bok", u"..navn", u"\"Markens grøde\"",
                 {"<navn>Sult</navn>", "<navn>Markens grøde</navn>"}, nyEtter("</aar>", "\n    ", "merknad"), "", 1, {},
                 false});
    // Without the collection's envelope in another system.
    const std::string geo = std::string(FORM_HODE).substr(0, std::string(FORM_HODE).find("  <gml:boundedBy>")) + R"(  <gml:featureMember>
    <app:Sted gml:id="s1">
      <app:navn>Oslo</app:navn>
      <app:posisjon><gml:Point gml:id="sp1" srsName="EPSG:4258"><gml:pos>10.75 59.9</gml:pos></gml:Point></app:posisjon>
    </app:Sted>
  </gml:featureMember>
  <gml:featureMember>
    <app:Sted gml:id="s2">
      <app:navn>Bergen</app:navn>
      <app:posisjon><gml:Point gml:id="sp2" srsName="urn:ogc:def:crs:EPSG::4258"><gml:pos>60.39 5.32</gml:pos></gml:Point></app:posisjon>
    </app:Sted>
  </gml:featureMember>
)" + FORM_HALE;
    v.push_back({"lengde først (kort form)", geo, "..navn \"Oslo\"", u"..navn", u"\"Christiania\"",
                 {"<app:navn>Oslo</app:navn>", "<app:navn>Christiania</app:navn>"},
                 {"</app:posisjon>\n    </app:Sted>\n  </gml:featureMember>\n  <gml:featureMember>\n    <app:Sted gml:id=\"s2\">",
                  "</app:posisjon>\n      <app:merknad>Ny</app:merknad>\n    </app:Sted>\n  </gml:featureMember>\n  "
                  "<gml:featureMember>\n    <app:Sted gml:id=\"s2\">"},
                 "..navn \"Oslo\"", 1, {"<gml:pos>10.75 59.9</gml:pos>", "<gml:pos>11.75 61.9</gml:pos>"}});
    v.push_back({"bredde først (URN-form)", geo, "..navn \"Bergen\"", u"..navn", u"\"Bjørgvin\"",
                 {"<app:navn>Bergen</app:navn>", "<app:navn>Bjørgvin</app:navn>"},
                 {"</gml:Point></app:posisjon>\n    </app:Sted>\n  </gml:featureMember>\n</gml",
                  "</gml:Point></app:posisjon>\n      <app:merknad>Ny</app:merknad>\n    </app:Sted>\n  </gml:featureMember>\n</gml"},
                 "..navn \"Bergen\"", 1, {"<gml:pos>60.39 5.32</gml:pos>", "<gml:pos>62.39 6.32</gml:pos>"}});

    // Every kind of change of one document, in every character set and line
    // end: a name of Norwegian letters, a value the sets carry each in its
    // own way (the euro windows-1252 has a byte for), a height taken out, a
    // new feature.
    const std::string slutt = "</gml:featureMember>\n</gml:FeatureCollection>";
    Slag alle{"alle endringer",
              formDok(formBygg("      <app:navn>Tømmerås</app:navn>\n" + std::string(FORM_HOYDE) + FORM_POS) + FORM_VEG),
              "..navn \"Tømmerås\"",
              u"..navn",
              u"\"Ærø & € 5\"",
              {"<app:navn>Tømmerås</app:navn>", "<app:navn>Ærø &amp; € 5</app:navn>"},
              nyEtter("</app:posisjon>"),
              "..navn \"E6\"",
              2,
              VEG_BYTTER};
    alle.fjernLinje = u"..hoyde \"12.5\"";
    alle.fjernBytter = {"\n" + std::string(FORM_HOYDE).substr(0, std::string(FORM_HOYDE).size() - 1), ""};
    alle.fjernFelt = "hoyde";
    alle.nyType = u"Bygg";
    alle.nyNavn = u"Ny på Ås";
    alle.nyOst = 600500.0;
    alle.nyNord = 6600500.0;
    alle.nyttBytter = {slutt, "</gml:featureMember>\n" + nyttBygg("Ny på Ås", "600500 6600500") +
                                  "\n</gml:FeatureCollection>"};
    // The last feature deleted: the root's end keeps its line and
    // indentation; a new one then follows the feature before it.
    alle.slettGruppe = "..navn \"E6\"";
    alle.slettNavn = "E6";
    const std::string sisteVeg = "</gml:featureMember>\n" + std::string(FORM_VEG) + "</gml:FeatureCollection>";
    alle.slettBytter = {sisteVeg, slutt};
    alle.slettNyttBytter = {sisteVeg, "</gml:featureMember>\n" + nyttBygg("Ny på Ås", "600500 6600500") +
                                     "\n</gml:FeatureCollection>"};
    v.push_back(alle);
    for (const char* tegnsett : {"WINDOWS-1252", "UTF-16LE", "UTF-16BE"}) {
        Slag t = alle;
        t.navn = tegnsett;
        t.tegnsett = tegnsett;
        v.push_back(t);
        t = medCrLf(t);
        t.navn += " CR LF";
        v.push_back(t);
    }
    Slag cr = iLinjeslutt(alle, "\r");
    cr.navn = "bare CR";
    v.push_back(cr);
    Slag enLinje = iLinjeslutt(alle, "");
    enLinje.navn = "én linje";
    v.push_back(enLinje);
    // A system the suite does not know, read with the default system (its
    // positions north first, as the setting says): a new feature names it
    // as the others do, and its positions and a moved one's stand as theirs.
    Slag ukjent = alle;
    ukjent.navn = "ukjent srsName";
    ukjent.standardSystem = true;
    for (std::string* t : {&ukjent.dok, &ukjent.nyttBytter.til, &ukjent.slettBytter.fra, &ukjent.slettNyttBytter.fra})
        for (size_t i = t->find("EPSG:25833"); i != std::string::npos; i = t->find("EPSG:25833", i))
            t->replace(i, 10, "urn:x-ukjent:crs:7");
    ukjent.nyttBytter.til = "</gml:featureMember>\n" +
                            nyttBygg("Ny på Ås", "6600500 600500", "urn:x-ukjent:crs:7") +
                            "\n</gml:FeatureCollection>";
    ukjent.slettNyttBytter.til = "</gml:featureMember>\n" +
                                 nyttBygg("Ny på Ås", "6600500 600500", "urn:x-ukjent:crs:7") +
                                 "\n</gml:FeatureCollection>";
    ukjent.flyttBytter = {"600010.9876 6600020.4321", "600012.9876 6600021.4321"};
    ukjent.logg = "Koordinatsystem ikke funnet for srsName=urn:x-ukjent:crs:7";
    v.push_back(ukjent);
    // A line's positions over several lines: the moved one changes, the
    // breaks stay.
    std::string veg = FORM_VEG;
    veg.replace(veg.find("600000.5678 600010.9876"), 23, "600000.5678\n        600010.9876");
    veg.replace(veg.find("6600020.4321 600020"), 19, "6600020.4321\n        600020");
    Slag linjer{"posList over flere linjer", formDok(formBygg(std::string(FORM_NAVN) + FORM_POS) + veg),
                "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                "..navn \"E6\"", 2, VEG_BYTTER};
    v.push_back(linjer);
    // A value taken out of a nested property goes with its element and the
    // blanks before it.
    Slag nostet{"nøstet egenskap",
                formDok(formBygg(std::string(FORM_NAVN) +
                                 "      <app:adresse>\n        <app:gate>Storgata</app:gate>\n        <app:nr>5</app:nr>\n"
                                 "      </app:adresse>\n" +
                                 FORM_POS)),
                "..navn \"Storgata 5\"",
                u"...gate",
                u"\"Lia\"",
                {"<app:gate>Storgata</app:gate>", "<app:gate>Lia</app:gate>"},
                nyEtter("</app:posisjon>"),
                "..navn \"Storgata 5\"",
                1,
                POS_BYTTER};
    nostet.fjernLinje = u"...nr \"5\"";
    nostet.fjernBytter = {"\n        <app:nr>5</app:nr>", ""};
    nostet.fjernFelt = "nr";
    v.push_back(nostet);
    // A feature without properties takes its first after its start tag, as
    // the document's other features have theirs: empty, and of blanks alone.
    for (const bool tom : {true, false}) {
        const std::string merke = tom ? "    <app:Merke gml:id=\"m1\"/>\n" : "    <app:Merke gml:id=\"m1\">\n    </app:Merke>\n";
        Slag s{tom ? "første egenskap i et tomt objekt" : "første egenskap i et objekt av blanke",
               formDok(formBygg(std::string(FORM_NAVN) + FORM_POS) + "  <gml:featureMember>\n" + merke +
                       "  </gml:featureMember>\n"),
               "..OBJTYPE Merke",
               u"",
               u"",
               {},
               {tom ? "<app:Merke gml:id=\"m1\"/>" : "<app:Merke gml:id=\"m1\">\n",
                tom ? "<app:Merke gml:id=\"m1\">\n      <app:merknad>Ny</app:merknad>\n    </app:Merke>"
                    : "<app:Merke gml:id=\"m1\">\n      <app:merknad>Ny</app:merknad>\n"},
               "",
               1,
               {}};
        v.push_back(s);
    }
    // The forms other producers write: a WFS answer of two types, each in an
    // inner collection of its own; a document whose root is one feature
    // (which GDAL does not read); a plain XML catalogue, which takes a new
    // feature after the last one of its kind.
    v.push_back({"WFS 2.0 med indre samlinger", FORM_INDRE, "..navn \"Dalbu\"", u"..navn", u"\"Dalbu 2\"",
                 {"<app:navn>Dalbu</app:navn>", "<app:navn>Dalbu 2</app:navn>"}, nyEtter("6600200.5</gml:pos></gml:Point></app:posisjon>", "\n          "),
                 "..navn \"Kyststien\"", 2,
                 {"600000 6600000 600010 6600020", "600000 6600000 600011 6600022"}});
    v.push_back({"roten er ett objekt", FORM_ROTOBJEKT, "..navn \"Fjellstua\"", u"..senger", u"\"14\"",
                 {"<app:senger>12</app:senger>", "<app:senger>14</app:senger>"}, nyEtter("</app:posisjon>", "\n  "),
                 "..navn \"Fjellstua\"", 1, {"600000.5 6600000.5", "600001.5 6600002.5"}, false});
    // AIXM's own geometries: a position moved is a position patched, the
    // elevation beside it as it was.
    v.push_back({"AIXM ElevatedPoint", FORM_AIXM, "....name \"PIPE\"", u"....name", u"\"PIPE 2\"",
                 {"<aixm:name>PIPE</aixm:name>", "<aixm:name>PIPE 2</aixm:name>"}, {}, "....name \"PIPE\"", 1,
                 {"<gml:pos>59.05 10.05</gml:pos>", "<gml:pos>61.05 11.05</gml:pos>"}});
    v.push_back({"AIXM ElevatedPoint i objektets egenskap", FORM_AIXM, "..designator \"OSL\"", u"..designator",
                 u"\"GEN\"", {"<aixm:designator>OSL</aixm:designator>", "<aixm:designator>GEN</aixm:designator>"},
                 nyEtter("</aixm:location>", "\n      ", "aixm:merknad"), "..designator \"OSL\"", 1,
                 {"<gml:pos>60.2 11.1</gml:pos>", "<gml:pos>62.2 12.1</gml:pos>"}});
    v.push_back({"AIXM ElevatedSurface", FORM_AIXM, "....name \"MAST\"", u"....name", u"\"MAST 2\"",
                 {"<aixm:name>MAST</aixm:name>", "<aixm:name>MAST 2</aixm:name>"}, {}, "|10.100 59.000|", 2,
                 {"59.0 10.0 59.0 10.1 59.1", "59.0 10.0 61.0 11.1 59.1"}});
    v.push_back({"AIXM Curve", FORM_AIXM_RUTE, "....name \"RUTE\"", u"....name", u"\"RUTE 2\"",
                 {"<aixm:name>RUTE</aixm:name>", "<aixm:name>RUTE 2</aixm:name>"}, {}, "....name \"RUTE\"", 2,
                 {"60.0 10.0 60.5 10.5 61.0 11.0", "60.0 10.0 62.5 11.5 61.0 11.0"}});
    v.push_back({"AIXM Surface av en ring av kurver", FORM_AIXM_RUTE, "....name \"LUFT\"", u"....name", u"\"LUFT 2\"",
                 {"<aixm:name>LUFT</aixm:name>", "<aixm:name>LUFT 2</aixm:name>"}, {}, "|11.000 62.000|", 2,
                 {"62.0 10.0 62.0 11.0 63.0", "62.0 10.0 64.0 12.0 63.0"}});
    // The first feature of its type has no geometry: a new one takes its
    // geometry's property and form from the feature that has one.
    Slag utenGeometri{"første objekt av typen uten geometri",
                      R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:ex="http://example.org/ex" gml:id="c1">
  <gml:featureMember>
    <ex:Hytte gml:id="h1">
      <ex:navn>Uten plass</ex:navn>
    </ex:Hytte>
  </gml:featureMember>
  <gml:featureMember>
    <ex:Hytte gml:id="h2">
      <ex:navn>Fjellstua</ex:navn>
      <ex:plass><gml:Point gml:id="hp2" srsName="EPSG:25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></ex:plass>
    </ex:Hytte>
  </gml:featureMember>
</gml:FeatureCollection>
)",
                      "..navn \"Uten plass\"", u"..navn", u"\"Med navn\"",
                      {"<ex:navn>Uten plass</ex:navn>", "<ex:navn>Med navn</ex:navn>"}, {}, "..navn \"Fjellstua\"",
                      1, {"600000.5 6600000.5", "600001.5 6600002.5"}};
    utenGeometri.nyType = u"Hytte";
    utenGeometri.nyNavn = u"Ny";
    utenGeometri.nyOst = 600500.0;
    utenGeometri.nyNord = 6600500.0;
    utenGeometri.nyttBytter = {"</ex:plass>\n    </ex:Hytte>\n  </gml:featureMember>\n",
                               "</ex:plass>\n    </ex:Hytte>\n  </gml:featureMember>\n  <gml:featureMember>\n"
                               "    <ex:Hytte gml:id=\"h3\">\n      <ex:navn>Ny</ex:navn>\n      <ex:plass><gml:Point "
                               "gml:id=\"hp3\" srsName=\"EPSG:25833\"><gml:pos>600500.0 6600500.0</gml:pos></gml:Point>"
                               "</ex:plass>\n    </ex:Hytte>\n  </gml:featureMember>\n"};
    v.push_back(utenGeometri);
    {
        Slag k{"XML som ikke er en objektsamling, standard navnerom",
               R"(<?xml version="1.0" encoding="UTF-8"?>
<WFS_Capabilities xmlns="http://www.opengis.net/wfs" xmlns:ogc="http://www.opengis.net/ogc" xmlns:gml="http://www.opengis.net/gml" version="1.0.0">
  <Service>
    <Name>WFS</Name>
    <navn>Tjeneste</navn>
  </Service>
  <FeatureType>
    <Name>app:Veg</Name>
    <navn>Veger</navn>
  </FeatureType>
</WFS_Capabilities>
)",
               "..navn \"Veger\"", u"..navn", u"\"Vegene\"", {"<navn>Veger</navn>", "<navn>Vegene</navn>"}, {}, "", 1, {},
               false};
        v.push_back(nyUtenGeometri(k, u"FeatureType",
                                   {"<navn>Veger</navn>\n  </FeatureType>",
                                    "<navn>Veger</navn>\n  </FeatureType>\n  <FeatureType>\n    <navn>Ny</navn>\n  </FeatureType>"}));
        Slag q{"XML som ikke er en objektsamling, med prefiks",
               R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:GetFeature xmlns:wfs="http://www.opengis.net/wfs" xmlns:ogc="http://www.opengis.net/ogc" xmlns:gml="http://www.opengis.net/gml" service="WFS" version="1.1.0">
  <wfs:Query typeName="Veg">
    <wfs:navn>Alle veger</wfs:navn>
    <ogc:Filter><ogc:BBOX><ogc:PropertyName>geo</ogc:PropertyName><gml:Envelope srsName="EPSG:25833"><gml:lowerCorner>600000 6600000</gml:lowerCorner><gml:upperCorner>600100 6600100</gml:upperCorner></gml:Envelope></ogc:BBOX></ogc:Filter>
  </wfs:Query>
</wfs:GetFeature>
)",
               "..navn \"Alle veger\"", u"..navn", u"\"Vegene\"", {"<wfs:navn>Alle veger</wfs:navn>", "<wfs:navn>Vegene</wfs:navn>"}, {}, "", 1, {},
               false};
        v.push_back(nyUtenGeometri(q, u"Query",
                                   {"</ogc:Filter>\n  </wfs:Query>",
                                    "</ogc:Filter>\n  </wfs:Query>\n  <wfs:Query>\n    <wfs:navn>Ny</wfs:navn>\n  </wfs:Query>"}));
    }
    // A root that binds its features' namespace both as its default and to
    // the prefix they have; a property of nested lines: a new feature has
    // that prefix, and its geometry on the property's line as the
    // document's geometries are, its numbers as theirs.
    Slag toGanger{"roten binder navnerommet to ganger",
                  R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns="http://example.org/plan" xmlns:plan="http://example.org/plan" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="c1">
  <gml:featureMember>
    <plan:Omraade gml:id="o1">
      <plan:navn>Sentrum</plan:navn>
      <plan:kommune>
        <plan:Kommune>
          <plan:nr>0301</plan:nr>
        </plan:Kommune>
      </plan:kommune>
      <plan:posisjon><gml:Point gml:id="op1" srsName="EPSG:25833"><gml:pos>600000.50 6600000.25</gml:pos></gml:Point></plan:posisjon>
    </plan:Omraade>
  </gml:featureMember>
</gml:FeatureCollection>
)",
                  "..navn \"Sentrum\"", u"..navn", u"\"Torget\"",
                  {"<plan:navn>Sentrum</plan:navn>", "<plan:navn>Torget</plan:navn>"},
                  nyEtter("</plan:posisjon>", "\n      ", "plan:merknad"), "..navn \"Sentrum\"", 1,
                  {"600000.50 6600000.25", "600001.50 6600002.25"}};
    toGanger.nyType = u"Omraade";
    toGanger.nyNavn = u"Ny";
    toGanger.nyOst = 600500.0;
    toGanger.nyNord = 6600500.0;
    toGanger.nyttBytter = {"</plan:Omraade>\n  </gml:featureMember>\n",
                           "</plan:Omraade>\n  </gml:featureMember>\n  <gml:featureMember>\n    <plan:Omraade gml:id=\"o2\">\n"
                           "      <plan:navn>Ny</plan:navn>\n      <plan:posisjon><gml:Point gml:id=\"op2\" "
                           "srsName=\"EPSG:25833\"><gml:pos>600500.00 6600500.00</gml:pos></gml:Point></plan:posisjon>\n"
                           "    </plan:Omraade>\n  </gml:featureMember>\n"};
    v.push_back(toGanger);
    {
        // Properties nested past reason (deeper than GDAL reads): a new
        // attribute of the feature goes after them.
        std::string dypt = "      <app:dypt>";
        for (int i = 0; i < 80; ++i)
            dypt += "<app:n" + std::to_string(i) + ">";
        dypt += "bunn";
        for (int i = 80; i-- > 0;)
            dypt += "</app:n" + std::to_string(i) + ">";
        dypt += "</app:dypt>\n";
        v.push_back({"80 nivåer dypt", formDok(formBygg(std::string(FORM_NAVN) + FORM_POS + dypt)), "..navn \"Storgata 5\"",
                     u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:dypt>"), "..navn \"Storgata 5\"", 1,
                     POS_BYTTER, false});
    }
    // Features without ids, in a system the suite does not know: a new one
    // has none either, and its geometry names the system as theirs do.
    Slag utenId{"objekter uten id",
                R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml" xmlns:app="http://example.org/app">
  <gml:featureMember>
    <app:Bygg>
      <app:navn>Storgata 5</app:navn>
      <app:posisjon><gml:Point srsName="urn:x-ukjent:crs:7"><gml:pos>6600000.25 600000.75</gml:pos></gml:Point></app:posisjon>
    </app:Bygg>
  </gml:featureMember>
</gml:FeatureCollection>
)",
                "..navn \"Storgata 5\"", u"..navn", u"\"Lillegata 7\"", NAVN_BYTTER, nyEtter("</app:posisjon>"),
                "..navn \"Storgata 5\"", 1, {"6600000.25 600000.75", "6600002.25 600001.75"}};
    utenId.standardSystem = true;
    utenId.logg = "Koordinatsystem ikke funnet for srsName=urn:x-ukjent:crs:7";
    utenId.nyType = u"Bygg";
    utenId.nyNavn = u"Ny";
    utenId.nyOst = 600500.0;
    utenId.nyNord = 6600500.0;
    utenId.nyttBytter = {"</app:Bygg>\n  </gml:featureMember>\n",
                         "</app:Bygg>\n  </gml:featureMember>\n  <gml:featureMember>\n    <app:Bygg>\n      <app:navn>Ny</app:navn>\n"
                         "      <app:posisjon><gml:Point srsName=\"urn:x-ukjent:crs:7\"><gml:pos>6600500.00 "
                         "600500.00</gml:pos></gml:Point></app:posisjon>\n    </app:Bygg>\n  </gml:featureMember>\n"};
    v.push_back(utenId);
    Slag katalog{"ren XML-katalog", FORM_KATALOG, "..navn \"Pan\"", u"..aar", u"\"1895\"",
                 {"<aar>1894</aar>", "<aar>1895</aar>"}, nyEtter("<aar>1894</aar>", "\n    ", "merknad"), "", 1, {},
                 false};
    katalog.nyType = u"bok";
    katalog.nyNavn = u"Ny";
    katalog.nyPunkt = false;
    katalog.nyttBytter = {"<navn>Victoria</navn>\n    <aar>1898</aar>\n  </bok>",
                          "<navn>Victoria</navn>\n    <aar>1898</aar>\n  </bok>\n  <bok>\n    <navn>Ny</navn>\n  </bok>"};
    v.push_back(katalog);
    return v;
}

// The document with the one replacement; a failure when its bytes do not
// stand once in it.
std::string bytt(const std::string& dok, const Bytter& b)
{
    const size_t p = dok.find(b.fra);
    EXPECT_TRUE(p != std::string::npos && dok.find(b.fra, p + 1) == std::string::npos) << b.fra;
    if (p == std::string::npos)
        return dok;
    std::string d = dok;
    d.replace(p, b.fra.size(), b.til);
    return d;
}

// ogrinfo's listing of a document, without the line that names its path.
std::vector<std::string> ogrListe(const fs::path& p, bool alleGeometrier)
{
    const fs::path ut = p.parent_path() / (p.filename().string() + ".ogrinfo");
    if (kjor({"ogrinfo", "-ro", "-al", "-oo", "WRITE_GFS=NO", "--config", "GML_SKIP_RESOLVE_ELEMS", "ALL", "--config",
              "GML_DOWNLOAD_WFS_SCHEMA", "NO", "--config", "GML_FETCH_ALL_GEOMETRIES", alleGeometrier ? "YES" : "NO",
              p.string()},
             ut) < 0)
        return {};
    std::vector<std::string> linjer;
    const std::string tekst = lesFil(ut) + lesFil(ut.string() + ".err");
    for (size_t a = 0; a < tekst.size();) {
        const size_t b = std::min(tekst.find('\n', a), tekst.size());
        const std::string l = tekst.substr(a, b - a);
        if (l.find("INFO: Open of") == std::string::npos)
            linjer.push_back(l);
        a = b + 1;
    }
    return linjer;
}

// GDAL's listing of a document; one in UTF-16, which GDAL does not read,
// through a copy in UTF-8.
std::vector<std::string> ogrListe(const fs::path& p, bool alleGeometrier, const std::string& tegnsett)
{
    if (tegnsett.rfind("UTF-16", 0) != 0)
        return ogrListe(p, alleGeometrier);
    const fs::path kopi = p.parent_path() / "utf8" / p.filename();
    fs::create_directories(kopi.parent_path());
    skrivFil(kopi, somUtf8(lesFil(p)));
    return ogrListe(kopi, alleGeometrier);
}

// A group's text (gruppeTekst) as its lines.
std::vector<std::string> gruppelinjer(const std::string& g)
{
    std::vector<std::string> l;
    for (size_t a = 0; a < g.size();) {
        const size_t b = std::min(g.find('|', a), g.size());
        l.push_back(g.substr(a, b - a));
        a = b + 1;
    }
    return l;
}

// The lines one listing has that the other lacks (as many times as it has
// them more).
std::vector<std::string> bareI(std::vector<std::string> a, const std::vector<std::string>& b)
{
    for (const std::string& l : b) {
        const auto i = std::find(a.begin(), a.end(), l);
        if (i != a.end())
            a.erase(i);
    }
    return a;
}

} // namespace

class GmlDokumentform : public GmlTilbake {
protected:
    // The first group whose text holds the text given.
    int32_t gruppeMed(const std::string& tekst)
    {
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr)
            if (gruppe(nr).find(tekst) != std::string::npos)
                return nr;
        ADD_FAILURE() << tekst << " is in no group";
        return -1;
    }
    enum Endring { NY, VERDI, FLYTT, FJERN, NYTT, SLETT, SLETT_NYTT };
    // The change made in group nr (a new group for NYTT, whose number is
    // then given back).
    int32_t endre(const Slag& s, Endring e, int32_t nr)
    {
        if (e == NYTT) {
            LC_BGR ny{};
            int32_t snr = 0;
            if (t.LC_NyGr(fil, s.nyLinje ? u".KURVE" : s.nyPunkt ? u".PUNKT" : u".OBJEKT", &ny, &snr) < 0)
                return -1;
            t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE " + s.nyType);
            t.LC_PutGi(t.LC_AppGiL(), u"..navn \"" + s.nyNavn + u"\"");
            if (s.nyPunkt || s.nyLinje) {
                t.LC_AppKoL(1);
                t.LC_PutTK(1, s.nyOst, s.nyNord);
            }
            if (s.nyLinje) {
                t.LC_AppKoL(1);
                t.LC_PutTK(2, s.nyOst + 10.0, s.nyNord + 10.0);
            }
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
            return ny.lNr;
        }
        const LC_BGR b{fil, nr};
        if (nr < 1 || t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return -1;
        if (e == SLETT || e == SLETT_NYTT) {
            EXPECT_TRUE(t.LC_DelGr()) << meldinger();
            return e == SLETT ? nr : endre(s, NYTT, -1);
        }
        if (e == FJERN) {
            int16_t linje = 0;
            for (int16_t i = 2; i <= t.LC_AntGi() && linje == 0; ++i)
                if (t.LC_GetGi(i) == s.fjernLinje)
                    linje = i;
            EXPECT_GT(linje, 0) << u8(s.fjernLinje) << " in " << gruppe(b.lNr);
            if (linje == 0 || t.LC_DelGiL(linje, 1) <= 0)
                return -1;
        } else if (e == NY) {
            t.LC_PutGP(u"..merknad", u"\"Ny\"", nullptr);
        } else if (e == VERDI) {
            int16_t linje = 0;
            for (int16_t i = 2; i <= t.LC_AntGi() && linje == 0; ++i) {
                const std::u16string l = t.LC_GetGi(i);
                if (l.compare(0, s.egenskap.size(), s.egenskap) == 0 && l.size() > s.egenskap.size() &&
                    l[s.egenskap.size()] == u' ')
                    linje = i;
            }
            EXPECT_GT(linje, 0) << u8(s.egenskap) << " in " << gruppe(b.lNr);
            if (linje == 0)
                return -1;
            t.LC_PutGi(linje, s.egenskap + u" " + s.verdi);
        } else {
            double ost = 0, nord = 0;
            t.LC_GetTK(s.punkt, &ost, &nord);
            t.LC_PutTK(s.punkt, ost + s.flyttOst, nord + s.flyttNord);
        }
        const bool skrevet = t.LC_WxGr(LC_SKRIV_NAA) == 1;
        EXPECT_TRUE(skrevet) << meldinger();
        return skrevet ? nr : -1;
    }
    // Closes the document with the feature named slettet deleted (and one
    // named nytt added, unless empty) and checks what it became: the bytes
    // expected, which xmllint takes and GDAL reads (when asked) without the
    // deleted feature and with the new one, and the next opening reads the
    // same.
    void lukkOgSjekkSlettet(const std::string& ventet, bool medOgr, const std::string& slettet,
                            const std::string& nytt, const std::string& tegnsett)
    {
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        EXPECT_EQ(lesFil(sti), ventet);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << lesFil(sti);
        if (medOgr) {
            const std::vector<std::string> naa = ogrListe(sti, false, tegnsett);
            EXPECT_FALSE(naa.empty());
            EXPECT_EQ(std::find(naa.begin(), naa.end(), "  navn (String) = " + slettet), naa.end());
            if (!nytt.empty()) {
                EXPECT_NE(std::find(naa.begin(), naa.end(), "  navn (String) = " + nytt), naa.end());
            }
        }
        fs::remove_all(indeks());
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
        const std::vector<std::string> lest = grupper();
        const auto har = [&](const std::string& navn) {
            return std::any_of(lest.begin(), lest.end(),
                               [&](const std::string& g) { return g.find("..navn \"" + navn + "\"") != std::string::npos; });
        };
        EXPECT_FALSE(har(slettet));
        EXPECT_EQ(har(nytt), !nytt.empty());
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        fs::remove_all(indeks());
    }
    // The index folder of the open document.
    fs::path indeks() const
    {
        std::string ext = sti.extension().string();
        return sti.parent_path() / ("_idx_" + sti.stem().string() + "_" + ext.substr(ext.empty() ? 0 : 1));
    }
    // Closes the document changed in group nr and checks what it became:
    // the bytes expected, which xmllint takes, GDAL's listing (fasit is the
    // document's as read; none: not asked) changed in the field felt or the
    // geometry alone (and changed at all unless GDAL cannot see it: a field
    // its schema lacks), and the group as the next opening reads it anew.
    // A new feature (NYTT, named nyNavn) adds its own lines to the listing,
    // and the layer's count and extent; nothing of its columns or system.
    void lukkOgSjekk(int32_t nr, Endring e, const std::string& ventet, const std::vector<std::string>& fasit,
                     const std::string& felt, bool alleGeometrier, bool synlig = true, const std::string& tegnsett = {},
                     const std::string& nyNavn = {})
    {
        // Its lines in any order: a surface's references come last. A new
        // feature without an id takes its serial number from its place in
        // the document.
        auto linjer = [e](const std::string& g) {
            std::vector<std::string> l = gruppelinjer(g);
            if (e == NYTT && !l.empty())
                l.front() = l.front().substr(0, l.front().find(' '));
            std::sort(l.begin(), l.end());
            return l;
        };
        const std::vector<std::string> endret = linjer(gruppe(nr));
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        const std::string skrevet = lesFil(sti);
        EXPECT_EQ(skrevet, ventet);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << skrevet;
        if (!fasit.empty()) {
            const std::vector<std::string> naa = ogrListe(sti, alleGeometrier, tegnsett);
            const std::vector<std::string> borte = bareI(fasit, naa), nye = bareI(naa, fasit);
            EXPECT_EQ(nye.empty() && borte.empty(), !synlig);
            // A field's values and its definition (its width), or the
            // geometry and the layer's extent; a new feature's lines.
            for (const std::vector<std::string>* liste : {&borte, &nye})
                for (const std::string& l : *liste) {
                    const bool geometri = l.find("POINT") != std::string::npos ||
                                          l.find("LINESTRING") != std::string::npos ||
                                          l.find("POLYGON") != std::string::npos || l.find("Extent: ") != std::string::npos;
                    const bool feltet = l.find("  " + felt + " (") != std::string::npos || l.rfind(felt + ": ", 0) == 0;
                    const bool antall = l.rfind("Feature Count: ", 0) == 0 || l.find("Extent: ") != std::string::npos;
                    const bool nyttObjekt = liste == &nye && (l.empty() || l.rfind("OGRFeature(", 0) == 0 ||
                                                              l.find("  gml_id (String) = ") == 0 || geometri);
                    EXPECT_TRUE(e == FLYTT ? geometri : e == NYTT ? feltet || antall || nyttObjekt : feltet) << l;
                }
            if (e == NYTT) {
                EXPECT_NE(std::find(nye.begin(), nye.end(), "  navn (String) = " + nyNavn), nye.end());
            }
        }
        fs::remove_all(indeks());
        ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
        const std::vector<std::string> lest = grupper();
        EXPECT_TRUE(std::any_of(lest.begin(), lest.end(), [&](const std::string& g) { return linjer(g) == endret; }))
            << gruppe(nr);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        fs::remove_all(indeks());
    }
};

TEST_F(GmlDokumentform, EndringenErDenEneForskjellen)
{
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;
    int nr = 0;
    for (const Slag& s : formSlag()) {
        SCOPED_TRACE(s.navn);
        const std::string mappe = "slag" + std::to_string(nr++);
        fs::create_directories(tmp / mappe);
        const std::string navn = mappe + (s.gdal ? "/data.gml" : "/data.xml");
        const std::string dok = iTegnsett(s.dok, s.tegnsett);
        valg.DefaultKoordsys = s.standardSystem;
        // Closed without a change, the document is not written.
        ASSERT_TRUE(aapne(dok, navn)) << meldinger();
        const auto tid = fs::last_write_time(sti);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
        EXPECT_EQ(lesFil(sti), dok);
        EXPECT_EQ(fs::last_write_time(sti), tid);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
        const std::vector<std::string> fasit =
            s.gdal && medOgr ? ogrListe(sti, s.alleGeometrier, s.tegnsett) : std::vector<std::string>();
        for (const Endring e : {NY, VERDI, FLYTT, FJERN, NYTT, SLETT, SLETT_NYTT}) {
            const Bytter& bytter = e == NY      ? s.nyBytter
                                   : e == VERDI ? s.verdiBytter
                                   : e == FLYTT ? s.flyttBytter
                                   : e == FJERN ? s.fjernBytter
                                   : e == NYTT  ? s.nyttBytter
                                   : e == SLETT ? s.slettBytter
                                                : s.slettNyttBytter;
            if (bytter.fra.empty())
                continue;
            SCOPED_TRACE(e == NY      ? "ny egenskap"
                         : e == VERDI ? "endret verdi"
                         : e == FLYTT ? "flyttet punkt"
                         : e == FJERN ? "fjernet egenskap"
                         : e == NYTT  ? "nytt objekt"
                         : e == SLETT ? "siste objekt slettet"
                                      : "siste objekt slettet og et nytt");
            opptak.Tom();
            ASSERT_TRUE(aapne(dok, navn)) << meldinger();
            if (!s.logg.empty()) {
                const std::string logg = opptak.LoggTekst() + meldinger();
                const size_t p = logg.find(s.logg);
                EXPECT_TRUE(p != std::string::npos && logg.find(s.logg, p + 1) == std::string::npos) << logg;
            }
            opptak.Tom();
            const bool slett = e == SLETT || e == SLETT_NYTT;
            const int32_t g = endre(s, e,
                                    e == NYTT ? -1
                                    : slett   ? gruppeMed(s.slettGruppe)
                                              : gruppeMed(e == FLYTT ? s.flyttGruppe : s.objekt));
            ASSERT_GE(g, 1);
            if (slett) {
                lukkOgSjekkSlettet(iTegnsett(bytt(s.dok, bytter), s.tegnsett), s.gdal && medOgr, s.slettNavn,
                                   e == SLETT_NYTT ? u8(s.nyNavn) : std::string(), s.tegnsett);
                ASSERT_FALSE(HasFatalFailure());
                continue;
            }
            const std::string felt = e == NY      ? "merknad"
                                     : e == FJERN ? s.fjernFelt
                                     : e == NYTT  ? "navn"
                                                  : u8(s.egenskap.substr(s.egenskap.rfind(u'.') + 1));
            lukkOgSjekk(g, e, iTegnsett(bytt(s.dok, bytter), s.tegnsett), fasit, felt, s.alleGeometrier, true, s.tegnsett,
                        u8(s.nyNavn));
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    valg.DefaultKoordsys = false;
}

// The documents GDAL writes, a producer of its own: GML 3.2 with and
// without its schema, GML 3.1 with the short form of the system's name,
// GML 2 with gml:coordinates and GML 3 for deegree. Each change is the one
// difference, as above.
TEST_F(GmlDokumentform, GdalsDokumenterEndresBareDerDeEndres)
{
    if (kjor({"ogr2ogr", "--version"}, tmp / "ogr2ogr-versjon.txt") != 0)
        GTEST_SKIP() << "ogr2ogr is not installed";
    struct Format {
        const char* navn;
        std::vector<std::string> valg;
        bool medSkjema;
    };
    const Format formater[] = {
        {"GML3.2", {}, false},
        {"GML3.2", {}, true},
        {"GML3", {"-dsco", "SRSNAME_FORMAT=SHORT"}, false},
        {"GML2", {}, false},
        {"GML3Deegree", {}, false},
    };
    int nr = 0;
    for (const Format& f : formater) {
        SCOPED_TRACE(std::string(f.navn) + (f.medSkjema ? " med skjema" : ""));
        for (const Endring e : {NY, VERDI, FLYTT}) {
            SCOPED_TRACE(e == NY ? "ny egenskap" : e == VERDI ? "endret verdi" : "flyttet punkt");
            const fs::path mappe = tmp / ("gdal" + std::to_string(nr++));
            fs::create_directories(mappe);
            skrivFil(mappe / "kilde.geojson", KILDE_GEOJSON);
            sti = mappe / "ogr.gml";
            std::vector<std::string> argv = {"ogr2ogr", "-f", "GML", sti.string(), (mappe / "kilde.geojson").string(),
                                             "-a_srs", "EPSG:25832", "-dsco", std::string("FORMAT=") + f.navn};
            if (!f.medSkjema)
                argv.insert(argv.end(), {"-dsco", "XSISCHEMA=OFF"});
            argv.insert(argv.end(), f.valg.begin(), f.valg.end());
            ASSERT_EQ(kjor(argv, mappe / "ogr2ogr.txt"), 0) << lesFil(mappe / "ogr2ogr.txt.err");
            if (f.medSkjema)
                lokaleGmlSkjema(mappe / "ogr.xsd");
            const std::string original = lesFil(sti);
            const std::vector<std::string> fasit = ogrListe(sti, false);
            CTbSkjemaHandler h(&t);
            valg = GmlValgForDokument(u16(sti), h);
            EXPECT_EQ(valg.DoSchema, f.medSkjema);
            ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
            const int32_t g = gruppeMed("..navn \"B\"");
            const LC_BGR b{fil, g};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            std::string ventet;
            const bool gml2 = std::string(f.navn) == "GML2";
            if (e == NY) {
                t.LC_PutGP(u"..merknad", u"\"Ny\"", nullptr);
                // After the last property, on a line of its own as GDAL
                // writes them.
                const std::string siste = "<ogr:x>2.5</ogr:x>";
                const size_t p = original.find(siste);
                ASSERT_NE(p, std::string::npos) << original;
                const size_t linje = original.rfind('\n', p);
                ventet = bytt(original, {siste, siste + original.substr(linje, p - linje) + "<ogr:merknad>Ny</ogr:merknad>"});
            } else if (e == VERDI) {
                t.LC_PutGP(u"..navn", u"\"Ny\"", nullptr);
                ventet = bytt(original, {"<ogr:navn>B</ogr:navn>", "<ogr:navn>Ny</ogr:navn>"});
            } else {
                t.LC_PutTK(1, 600001.0, 6600002.0);
                ventet = gml2 ? bytt(original, {"600000,6600000 600010.0001", "600001,6600002 600010.0001"})
                              : bytt(original, {"600000 6600000 600010.0001", "600001 6600002 600010.0001"});
            }
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
            lukkOgSjekk(g, e, ventet, fasit, e == NY ? "merknad" : "navn", false, e != NY || !f.medSkjema);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

// An attribute taken out of a feature takes its element with it, and the
// blanks before it; every other byte stays.
TEST_F(GmlDokumentform, FjernetEgenskapTarBareElementetMedSeg)
{
    const std::string dok = formDok(formBygg(std::string(FORM_NAVN) + FORM_HOYDE + FORM_POS) + FORM_VEG);
    ASSERT_TRUE(aapne(dok)) << meldinger();
    const int32_t g = gruppeMed("..hoyde \"12.5\"");
    const LC_BGR b{fil, g};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    int16_t linje = 0;
    for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
        if (t.LC_GetGi(i) == u"..hoyde \"12.5\"")
            linje = i;
    ASSERT_GT(t.LC_DelGiL(linje, 1), 0);
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    lukkOgSjekk(g, VERDI, bytt(dok, {"\n" + std::string(FORM_HOYDE).substr(0, std::string(FORM_HOYDE).size() - 1), ""}),
                ogrListe(sti, false), "hoyde", false);
}

// A change the document's form has no room for (another object type, a
// line added inside a property of its own lines, a point more in a
// multi-point) is refused where it is written, with its reason: the group
// is as the document has it, the work file holds nothing of it, and a later
// change of another feature, in the same session and in the next, reaches
// the document with nothing else.
TEST_F(GmlDokumentform, EndringUtenPlassIDokumentetAvvises)
{
    const std::string dok = formDok(formBygg(std::string(FORM_NAVN) +
                                             "      <app:adresse><app:gate>Storgata</app:gate><app:nr>5</app:nr></app:adresse>\n" +
                                             FORM_POS) +
                                    R"(  <gml:featureMember>
    <app:Master gml:id="m1">
      <app:navn>Master</app:navn>
      <app:punkter><gml:MultiPoint gml:id="mp1" srsName="EPSG:25833"><gml:pointMember><gml:Point gml:id="mp1.1"><gml:pos>600300 6600300</gml:pos></gml:Point></gml:pointMember><gml:pointMember><gml:Point gml:id="mp1.2"><gml:pos>600301 6600301</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint></app:punkter>
    </app:Master>
  </gml:featureMember>
)" + FORM_VEG);
    struct Avvist {
        const char* navn;
        const char* objekt;
        const char* grunn;
    };
    const Avvist tilfeller[] = {
        {"objekttype", "..navn \"Storgata 5\"", "Objektet app:Bygg (gml:id b1): en endret objekttype kan ikke skrives tilbake"},
        {"linje i egenskap", "..navn \"Storgata 5\"",
         "Objektet app:Bygg (gml:id b1): endringen i egenskapen app:adresse kan ikke skrives tilbake"},
        {"punkt til", "..navn \"Master\"",
         "Objektet app:Master (gml:id m1): den endrede geometrien i app:punkter kan ikke skrives tilbake"},
    };
    for (const Avvist& a : tilfeller) {
        SCOPED_TRACE(a.navn);
        fs::remove_all(tmp / "_idx_data_gml");
        ASSERT_TRUE(aapne(dok)) << meldinger();
        const std::string arbeid = lesFil(UT_TilPath(fil->ArbeidsNavn));
        const LC_BGR b{fil, gruppeMed(a.objekt)};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        const std::string foer = gruppe(b.lNr);
        if (std::string(a.navn) == "objekttype") {
            t.LC_PutGP(u"..OBJTYPE", u"Hus", nullptr);
        } else if (std::string(a.navn) == "linje i egenskap") {
            int16_t etter = 0;
            for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
                if (t.LC_GetGi(i) == u"...nr \"5\"")
                    etter = i;
            ASSERT_GT(etter, 0) << gruppe(b.lNr);
            t.LC_InsGiL(static_cast<int16_t>(etter + 1), 1);
            t.LC_PutGi(static_cast<int16_t>(etter + 1), u"...post \"0150\"");
        } else {
            const int32_t n = t.LC_AntPkt();
            t.LC_AppKoL(1);
            t.LC_PutTK(n + 1, 600302.0, 6600302.0);
        }
        opptak.Tom();
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
        ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
        EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
        EXPECT_NE(meldinger().find(a.grunn), std::string::npos) << meldinger();
        EXPECT_NE(meldinger().find("Endringen er ikke lagret, og gruppen er som i filen."), std::string::npos)
            << meldinger();
        // The group as the document has it, in the base and in the work file.
        EXPECT_EQ(gruppe(b.lNr), foer);
        EXPECT_EQ(lesFil(UT_TilPath(fil->ArbeidsNavn)), arbeid);
        // Another feature's change goes through, in this session and the next.
        for (const char* v : {"E7", "E8"}) {
            SCOPED_TRACE(v);
            const LC_BGR e{fil, gruppeMed(std::string("..navn \"") + (v[1] == '7' ? "E6" : "E7") + "\"")};
            ASSERT_GE(t.LC_RxGr(&e, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            t.LC_PutGP(u"..navn", u"\"" + std::u16string(v, v + 2) + u"\"", nullptr);
            ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
            opptak.Tom();
            t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(meldinger(), "");
            EXPECT_EQ(lesFil(sti), bytt(dok, {"<app:navn>E6</app:navn>", std::string("<app:navn>") + v + "</app:navn>"}));
            EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
            ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
            EXPECT_EQ(gruppe(b.lNr), foer);
        }
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    }
}

// A surface's point that no element of the document holds (the point the
// reading put inside it: a ring of references to curves, as the sample's
// pastures have, and an inline polygon) moved is refused where it is
// written, saying that the document has no place for it: the group is as
// the document has it, the work file holds nothing of it, the close writes
// nothing, and the next opening has the point as before. What the document
// holds of the same surface (a boundary's vertex) is taken beside it.
TEST_F(GmlDokumentform, FlyttetRepresentasjonspunktUtenPlassAvvises)
{
    const std::string beiter = lesFil(fs::path(ZS_TESTDATA) / ".." / ".." / "sample" / "Hytter.gml");
    ASSERT_FALSE(beiter.empty());
    const std::string gjerder = formDok(FORM_GJERDER);
    const std::string polygon = formDok(R"(  <gml:featureMember>
    <app:Omr gml:id="o1">
      <app:navn>Omr 1</app:navn>
      <app:flate><gml:Polygon gml:id="s1" srsName="EPSG:25833"><gml:exterior><gml:LinearRing><gml:posList>600200 6600200 600210 6600200 600210 6600210 600200 6600200</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></app:flate>
    </app:Omr>
  </gml:featureMember>
)");
    struct Tilfelle {
        const char* navn;
        const std::string& dok;
        const char* flate;
        const char* objekt;
        // A vertex of the surface's boundary the document holds, moved 1
        // east and 2 north beside it: its group, the point, and the bytes.
        const char* kant;
        int32_t punkt;
        Bytter kantBytter;
    };
    const Tilfelle tilfeller[] = {
        {"eksempelets beite av referanser til gjerdene", beiter, "..navn \"Beite 1\"", "app:Beite (gml:id b1)",
         "262657.680 6656368.210", 2, {"262657.68 6656368.21", "262658.68 6656370.21"}},
        {"flate av referanser til gjerdene", gjerder, "..navn \"Beite 1\"", "app:Beite (gml:id f1)", "..navn \"G2\"", 2,
         {"600000 6600000 600050 6600050 600100", "600000 6600000 600051 6600052 600100"}},
        {"innebygd polygon", polygon, "..navn \"Omr 1\"", "app:Omr (gml:id o1)", "600210.000 6600210.000", 3,
         {"600210 6600210 600200", "600211 6600212 600200"}},
    };
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        for (const bool medKant : {false, true}) {
            SCOPED_TRACE(medKant ? "med en kants punkt flyttet" : "alene");
            fs::remove_all(indeks());
            ASSERT_TRUE(aapne(c.dok)) << meldinger();
            const std::string arbeid = lesFil(UT_TilPath(fil->ArbeidsNavn));
            const LC_BGR b{fil, gruppeMed(c.flate)};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            const std::string foer = gruppe(b.lNr);
            ASSERT_EQ(t.LC_AntPkt(), 1) << foer;
            double ost = 0, nord = 0;
            t.LC_GetTK(1, &ost, &nord);
            t.LC_PutTK(1, ost + 1.0, nord + 2.0);
            opptak.Tom();
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
            ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
            EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
            EXPECT_NE(meldinger().find(std::string("Objektet ") + c.objekt +
                                       ": det flyttede representasjonspunktet til flaten kan ikke skrives tilbake i "
                                       "dokumentets form (dokumentet har ingen plass for en flates representasjonspunkt)"),
                      std::string::npos)
                << meldinger();
            EXPECT_NE(meldinger().find("Endringen er ikke lagret, og gruppen er som i filen."), std::string::npos)
                << meldinger();
            EXPECT_EQ(gruppe(b.lNr), foer);
            EXPECT_EQ(lesFil(UT_TilPath(fil->ArbeidsNavn)), arbeid);
            std::string ventet = c.dok;
            if (medKant) {
                const LC_BGR k{fil, gruppeMed(c.kant)};
                ASSERT_GE(t.LC_RxGr(&k, LC_LES_RB, nullptr, nullptr, nullptr), 0);
                t.LC_GetTK(c.punkt, &ost, &nord);
                t.LC_PutTK(c.punkt, ost + 1.0, nord + 2.0);
                opptak.Tom();
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
                ventet = bytt(c.dok, c.kantBytter);
                // The surface's point moved after it: refused again, the
                // vertex kept.
                ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
                t.LC_GetTK(1, &ost, &nord);
                t.LC_PutTK(1, ost - 1.0, nord - 2.0);
                opptak.Tom();
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
                EXPECT_NE(meldinger().find("dokumentet har ingen plass for en flates representasjonspunkt"),
                          std::string::npos)
                    << meldinger();
                EXPECT_EQ(gruppe(b.lNr), foer);
            }
            opptak.Tom();
            t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(meldinger(), "");
            EXPECT_EQ(lesFil(sti), ventet);
            // The next opening, with the index kept and with one built anew.
            for (const int16_t modus : {LC_IDX_GJENBRUK, LC_IDX_BYGG}) {
                if (modus == LC_IDX_BYGG)
                    fs::remove_all(indeks());
                ASSERT_TRUE(aapneSti(modus)) << meldinger();
                if (!medKant) {
                    EXPECT_EQ(gruppe(gruppeMed(c.flate)), foer);
                }
                t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
            }
            EXPECT_EQ(lesFil(sti), ventet);
        }
    }
}

// A feature nested deeper than a name of the base holds (80 levels, as
// GDAL's too_nested.gml): its lines read back from the work file's text as
// the reading gave them, so an attribute added to it is taken, once, in the
// base's own system and in a common one (whose work file is opened again
// from its text), and written after its properties.
TEST_F(GmlDokumentform, DyptNostetObjektTarNyEgenskap)
{
    std::string dypt = "      <app:dypt>";
    for (int i = 0; i < 80; ++i)
        dypt += "<app:niva" + std::to_string(i) + ">";
    dypt += "bunn";
    for (int i = 80; i-- > 0;)
        dypt += "</app:niva" + std::to_string(i) + ">";
    dypt += "</app:dypt>";
    const std::string dok = formDok(formBygg(std::string(FORM_NAVN) + FORM_POS + dypt + "\n"));
    for (const bool felles : {false, true}) {
        SCOPED_TRACE(felles ? "felles koordinatsystem" : "eget system");
        t.LC_SetFellesKoordsys(felles, 23, 1);
        fs::remove_all(tmp / "_idx_data_gml");
        ASSERT_TRUE(aapne(dok)) << meldinger();
        const LC_BGR b{fil, gruppeMed("..navn \"Storgata 5\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..merknad", u"\"Ny\"", nullptr);
        opptak.Tom();
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        EXPECT_EQ(lesFil(sti), bytt(dok, {dypt, dypt + "\n      <app:merknad>Ny</app:merknad>"}));
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
    }
    t.LC_SetFellesKoordsys(false, 23, 1);
}

// A work file that holds a change its document cannot take (an earlier
// version took it, which this one refuses where it is written): each close
// writes every other change and keeps that one in the work file, telling it
// once, with where it is; the next opening has it still.
TEST_F(GmlDokumentform, VentendeEndringSomDokumentetIkkeTar)
{
    const std::string dok = formDok(formBygg(std::string(FORM_NAVN) + FORM_POS) + FORM_VEG);
    ASSERT_TRUE(aapne(dok)) << meldinger();
    // Without the map of its bytes the document takes any change: so the
    // work file of an earlier version is made.
    const fs::path kart = UT_TilPath(GmlKildekartSti(t, u16(sti)));
    const std::string kartTekst = lesFil(kart);
    fs::remove(kart);
    const LC_BGR bygg{fil, gruppeMed("..navn \"Storgata 5\"")};
    ASSERT_GE(t.LC_RxGr(&bygg, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutGP(u"..OBJTYPE", u"Hus", nullptr);
    ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
    const std::string hus = gruppe(bygg.lNr);
    skrivFil(kart, kartTekst);
    std::string ventet = dok;
    for (const char* v : {"E7", "E8"}) {
        SCOPED_TRACE(v);
        const LC_BGR veg{fil, gruppeMed("..OBJTYPE Veg")};
        ASSERT_GE(t.LC_RxGr(&veg, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..navn", u"\"" + std::u16string(v, v + 2) + u"\"", nullptr);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
        const std::string arbeid = u8(fil->ArbeidsNavn);
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        ventet = bytt(dok, {"<app:navn>E6</app:navn>", std::string("<app:navn>") + v + "</app:navn>"});
        EXPECT_EQ(lesFil(sti), ventet);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
        ASSERT_EQ(opptak.Meldinger().size(), 1u) << meldinger();
        EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
        EXPECT_NE(meldinger().find("Objektet app:Bygg (gml:id b1): en endret objekttype kan ikke skrives tilbake"),
                  std::string::npos)
            << meldinger();
        EXPECT_NE(meldinger().find("Endringene er tatt vare på i arbeidsfilen " + arbeid), std::string::npos)
            << meldinger();
        // Kept for the next opening, with the index a close saves and with
        // one built anew from the work file's text.
        for (const int16_t modus : {LC_IDX_GJENBRUK, LC_IDX_BYGG}) {
            ASSERT_TRUE(aapneSti(modus)) << meldinger();
            EXPECT_EQ(gruppe(gruppeMed("..OBJTYPE Hus")), hus);
            if (modus == LC_IDX_BYGG)
                break;
            t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        }
    }
    opptak.Tom();
    t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    EXPECT_EQ(lesFil(sti), ventet);
}

// A new feature goes before the root's end in the document's line ends,
// its prefixes bound on its member where the root does not bind them; the
// bytes before it are the document's.
TEST_F(GmlDokumentform, NyttObjektIDokumentetsForm)
{
    const std::string wfs = FORM_WFS;
    for (const std::string& dok : {formDok(formBygg(std::string(FORM_NAVN) + FORM_POS)), wfs}) {
        const bool navnerom = dok == wfs;
        SCOPED_TRACE(navnerom ? "navnerom på hvert objekt" : "LF");
        fs::remove_all(tmp / "_idx_data_gml");
        ASSERT_TRUE(aapne(dok)) << meldinger();
        nyttPunkt(navnerom ? u"Veg" : u"Bygg", u"Ny", 600500.0, 6600500.0);
        ASSERT_FALSE(HasFatalFailure());
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        const std::string d = lesFil(sti);
        const size_t slutt = dok.rfind("</");
        EXPECT_EQ(d.substr(0, slutt), dok.substr(0, slutt));
        EXPECT_EQ(d.find('\r'), std::string::npos) << d;
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
        if (navnerom) {
            EXPECT_NE(d.find("<wfs:member xmlns:ns1=\"http://example.org/veg\">", slutt), std::string::npos) << d;
        }
        // The system named as the document names it.
        EXPECT_NE(d.find("srsName=\"EPSG:25833\"", slutt), std::string::npos) << d;
        EXPECT_EQ(d.find("urn:ogc:def:crs"), std::string::npos) << d;
        const std::vector<std::string> info = ogrListe(sti, false);
        if (!info.empty()) {
            EXPECT_NE(std::find(info.begin(), info.end(), navnerom ? "Feature Count: 3" : "Feature Count: 2"), info.end());
        }
    }
}

// The forms other producers write take a deleted feature and a new one as
// their own features stand: a member of an inner collection goes with its
// member element and the blanks of its line, the collection's end kept on
// its own line; a feature of a plain XML
// catalogue goes with the blanks of its line, and a new one follows the
// last of its kind (the last feature where none has it), over three
// write-backs in a row. What such a document has no place for is refused
// where it is made, with the reason, the document as it was: a new feature
// or a deleted one in a document whose root is one feature, a geometry in
// plain XML.
TEST_F(GmlDokumentform, SlettetOgNyttObjektIAndreProdusentersFormer)
{
    auto slett = [&](const std::string& linje, bool tas = true) {
        const LC_BGR b{fil, gruppeMed(linje)};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(t.LC_DelGr(), tas);
    };
    LC_BGR ny{};
    auto nytt = [&](const char16_t* gruppe, const char16_t* objtype, const char16_t* navn, bool tas = true) {
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(fil, gruppe, &ny, &snr), 0);
        t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE " + std::u16string(objtype));
        t.LC_PutGi(t.LC_AppGiL(), u"..navn \"" + std::u16string(navn) + u"\"");
        if (std::u16string_view(gruppe) == u".PUNKT") {
            t.LC_AppKoL(1);
            t.LC_PutTK(1, 600500.0, 6600500.0);
        }
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), tas ? 1 : 0);
    };
    // Refused where it was made, with the reason.
    auto avvist = [&](const std::string& melding) {
        EXPECT_NE(meldinger().find(melding), std::string::npos) << meldinger();
        EXPECT_NE(meldinger().find("1166"), std::string::npos) << meldinger();
    };
    auto lukk = [&](const std::string& ventet, const std::string& melding) {
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        if (melding.empty()) {
            EXPECT_EQ(meldinger(), "");
        } else {
            EXPECT_NE(meldinger().find(melding), std::string::npos) << meldinger();
        }
        EXPECT_EQ(lesFil(sti), ventet);
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err");
    };
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;

    {
        SCOPED_TRACE("indre samling");
        ASSERT_TRUE(aapne(FORM_INDRE)) << meldinger();
        slett("..navn \"Toppen\"");
        ASSERT_FALSE(HasFatalFailure());
        const std::string dok = FORM_INDRE;
        // The member's line and the blanks before it go; the collection's
        // end keeps its own line.
        const size_t a = dok.rfind('\n', dok.find("<wfs:member>\n        <app:Hytte gml:id=\"h3\">"));
        const size_t b = dok.rfind('\n', dok.find("</wfs:FeatureCollection>", a));
        lukk(dok.substr(0, a) + dok.substr(b), "");
        if (medOgr) {
            const std::vector<std::string> l = ogrListe(sti, false);
            EXPECT_EQ(std::count(l.begin(), l.end(), "Feature Count: 2"), 2);
        }
        fs::remove_all(indeks());
    }
    {
        SCOPED_TRACE("roten er ett objekt");
        for (const bool ny : {true, false}) {
            ASSERT_TRUE(aapne(FORM_ROTOBJEKT)) << meldinger();
            opptak.Tom();
            if (ny)
                nytt(u".PUNKT", u"Hytte", u"Ny", false);
            else
                slett("..navn \"Fjellstua\"", false);
            ASSERT_FALSE(HasFatalFailure());
            avvist(ny ? "Dokumentet er ett objekt; et nytt objekt kan ikke skrives tilbake til det"
                      : "Dokumentet er ett objekt; det slettede objektet kan ikke skrives tilbake til det");
            lukk(FORM_ROTOBJEKT, "");
            fs::remove_all(indeks());
        }
    }
    SCOPED_TRACE("ren XML-katalog");
    std::string dok = FORM_KATALOG;
    ASSERT_TRUE(aapne(dok, "katalog.xml")) << meldinger();
    EXPECT_EQ(fil->lAntGr, 14);
    slett("..navn \"Synnøve Solbakken\"");
    nytt(u".OBJEKT", u"bok", u"Kon-Tiki");
    ASSERT_FALSE(HasFatalFailure());
    dok = bytt(dok, {"\n  <bok id=\"b5\" lang=\"nb\">\n    <navn>Synnøve Solbakken</navn>\n    <aar>1857</aar>\n  </bok>", ""});
    dok = bytt(dok, {"<aar>1898</aar>\n  </bok>", "<aar>1898</aar>\n  </bok>\n  <bok>\n    <navn>Kon-Tiki</navn>\n  </bok>"});
    lukk(dok, "");
    // Its next change is put into its bytes, and a feature of a kind the
    // document lacks follows its last feature.
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    {
        const LC_BGR b{fil, gruppeMed("..navn \"Kon-Tiki\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..navn", u"\"Aku-Aku\"", nullptr);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
    nytt(u".OBJEKT", u"forfatter", u"Ibsen");
    ASSERT_FALSE(HasFatalFailure());
    dok = bytt(dok, {"<navn>Kon-Tiki</navn>", "<navn>Aku-Aku</navn>"});
    dok = bytt(dok, {"<navn>Gyldendal</navn>\n  </forlag>", "<navn>Gyldendal</navn>\n  </forlag>\n  <forfatter>\n    "
                                                             "<navn>Ibsen</navn>\n  </forfatter>"});
    lukk(dok, "");
    // A point has no place in it: refused, the document as it was.
    ASSERT_TRUE(aapneSti(LC_IDX_GJENBRUK)) << meldinger();
    opptak.Tom();
    nytt(u".PUNKT", u"bok", u"Med posisjon", false);
    ASSERT_FALSE(HasFatalFailure());
    avvist("Det nye objektet bok (gruppe " + std::to_string(ny.lNr) +
           "): geometrien kan ikke skrives tilbake i dokumentets form (dokumentet er ren XML, og objektene har "
           "ingen geometri)");
    lukk(dok, "");
}

// GDAL's multi-geometries: a multi-curve the base holds as a group a curve
// and a multi-surface of two polygons, each with a point moved in its
// second member; the other members keep their bytes.
TEST_F(GmlDokumentform, GdalsMultigeometrierFlyttesIDetEneMedlemmet)
{
    if (kjor({"ogr2ogr", "--version"}, tmp / "ogr2ogr-versjon.txt") != 0)
        GTEST_SKIP() << "ogr2ogr is not installed";
    const char* const multi = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"D"},"geometry":{"type":"MultiLineString","coordinates":[[[1,1],[2,2]],[[3,3],[4,4]]]}},
{"type":"Feature","properties":{"navn":"E"},"geometry":{"type":"MultiPolygon","coordinates":[[[[20,20],[30,20],[30,30],[20,20]]],[[[40,40],[50,40],[50,50],[40,40]]]]}}
]})";
    struct Flytt {
        const char* gruppe;
        int32_t punkt;
        Bytter gml3, gml2;
    };
    const Flytt flytt[] = {
        {"3.000 3.000", 1, {"3 3 4 4", "4 5 4 4"}, {"3,3 4,4", "4,5 4,4"}},
        {"50.000 40.000", 2, {"40 40 50 40 50 50", "40 40 51 42 50 50"}, {"40,40 50,40 50,50", "40,40 51,42 50,50"}},
    };
    int nr = 0;
    for (const char* format : {"GML3.2", "GML3", "GML2"}) {
        for (const Flytt& f : flytt) {
            SCOPED_TRACE(std::string(format) + " " + f.gruppe);
            const fs::path mappe = tmp / ("multi" + std::to_string(nr++));
            fs::create_directories(mappe);
            skrivFil(mappe / "kilde.geojson", multi);
            sti = mappe / "ogr.gml";
            ASSERT_EQ(kjor({"ogr2ogr", "-f", "GML", sti.string(), (mappe / "kilde.geojson").string(), "-a_srs",
                            "EPSG:25832", "-dsco", std::string("FORMAT=") + format, "-dsco", "XSISCHEMA=OFF"},
                           mappe / "ogr2ogr.txt"),
                      0)
                << lesFil(mappe / "ogr2ogr.txt.err");
            const std::string original = lesFil(sti);
            const std::vector<std::string> fasit = ogrListe(sti, false);
            valg = GmlValg{};
            valg.DoSchema = false;
            ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
            const int32_t g = gruppeMed(f.gruppe);
            const LC_BGR b{fil, g};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            double ost = 0, nord = 0;
            t.LC_GetTK(f.punkt, &ost, &nord);
            t.LC_PutTK(f.punkt, ost + 1.0, nord + 2.0);
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
            lukkOgSjekk(g, FLYTT, bytt(original, std::string(format) == "GML2" ? f.gml2 : f.gml3), fasit, "", false);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}
namespace {

// A new feature takes the document's form of its geometries too: a system
// named and an id on each only where the document's geometries have them,
// whichever of the two they have; GDAL reads the new features where they
// were put, and the document's own features keep their bytes.
TEST_F(GmlDokumentform, NyeGeometrierHarSrsNameOgIdBareDerDokumentetsHar)
{
    struct Tilfelle {
        const char* navn;
        bool srs, id;
    };
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;
    for (const Tilfelle& tf : {Tilfelle{"uten begge", false, false}, Tilfelle{"bare srsName", true, false},
                               Tilfelle{"bare id", false, true}}) {
        SCOPED_TRACE(tf.navn);
        const std::string attr = std::string(tf.id ? " gml:id=\"g1\"" : "") + (tf.srs ? " srsName=\"EPSG:25833\"" : "");
        const std::string attr2 = std::string(tf.id ? " gml:id=\"g2\"" : "") + (tf.srs ? " srsName=\"EPSG:25833\"" : "");
        const std::string d =
            std::string(FORM_HODE) +
            "  <gml:featureMember>\n    <app:Hytte>\n      <app:navn>A</app:navn>\n      <app:posisjon><gml:Point" + attr +
            "><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>\n    </app:Hytte>\n  </gml:featureMember>\n"
            "  <gml:featureMember>\n    <app:Sti>\n      <app:navn>S</app:navn>\n      <app:senter><gml:LineString" + attr2 +
            "><gml:posList>600000 6600000 600010 6600010</gml:posList></gml:LineString></app:senter>\n    </app:Sti>\n"
            "  </gml:featureMember>\n" + FORM_HALE;
        fs::remove_all(tmp / "_idx_data_gml");
        ASSERT_TRUE(aapne(d)) << meldinger();
        nyttPunkt(u"Hytte", u"Ny", 600500.0, 6600500.0);
        nyttPunkt(u"Bu", u"Ny2", 600600.0, 6600600.0);
        {
            LC_BGR ny{};
            int32_t snr = 0;
            ASSERT_GE(t.LC_NyGr(fil, u".KURVE", &ny, &snr), 0);
            t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE Sti");
            t.LC_AppKoL(2);
            t.LC_PutTK(1, 600100, 6600100);
            t.LC_PutTK(2, 600200, 6600200);
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        }
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        const std::string ut = lesFil(sti);
        const size_t slutt = d.rfind("</");
        ASSERT_EQ(ut.substr(0, slutt), d.substr(0, slutt));
        const std::string nye = ut.substr(slutt);
        EXPECT_EQ(nye.find("urn:ogc"), std::string::npos) << nye;
        const auto antall = [&](const std::string& hva) {
            size_t n = 0;
            for (size_t p = nye.find(hva); p != std::string::npos; p = nye.find(hva, p + 1))
                ++n;
            return n;
        };
        // The point of a type the document has, one of a type it lacks, a line.
        EXPECT_EQ(antall("srsName=\"EPSG:25833\""), tf.srs ? 3u : 0u) << nye;
        EXPECT_EQ(antall("<gml:Point gml:id=\"") + antall("<gml:LineString gml:id=\""), tf.id ? 3u : 0u) << nye;
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << ut;
        if (medOgr) {
            const std::vector<std::string> l = ogrListe(sti, true);
            std::string alle;
            for (const std::string& x : l)
                alle += x + "\n";
            for (const char* geometri : {"POINT (600500 6600500)", "POINT (600600 6600600)",
                                         "LINESTRING (600100 6600100,600200 6600200)"})
                EXPECT_NE(alle.find(geometri), std::string::npos) << geometri << "\n" << alle;
        }
    }
}

} // namespace
namespace {

// A point moved in a document whose numbers have more decimals than the
// base's defaults (four in a projected one, eight and nine in geographic
// ones): its work file holds them (its unit is the finest decimal of the
// document's numbers), the moved number keeps its element's decimals and
// is the move's exact value to the last of them, every other byte is the
// document's, and GDAL reads the point where the move put it.
TEST_F(GmlDokumentform, FlyttetTallBeholderElementetsDesimaler)
{
    struct Tilfelle {
        const char* srs;
        const char* liste;
        double enhet;
        double flyttOst;
        Bytter ventet;
        const char* ogr; // the moved point as GDAL lists it
    };
    const Tilfelle tilfeller[] = {
        {"urn:ogc:def:crs:EPSG::25832", "262010.2500 6650000.1250 262020.7500 6650010.3750", 0.0001, 0.1237,
         {"262010.2500 6650000.1250", "262010.3737 6650000.1250"}, "LINESTRING (262010.3737 6650000.125,"},
        {"urn:ogc:def:crs:EPSG::4258", "63.12345678 10.12345678 63.22345678 10.22345678", 1e-8, 0.00000123,
         {"63.12345678 10.12345678", "63.12345678 10.12345801"}, "LINESTRING (10.12345801 63.12345678,"},
        {"urn:ogc:def:crs:EPSG::4258", "63.123456789 10.123456789 63.223456789 10.223456789", 1e-9, 0.000000123,
         {"63.123456789 10.123456789", "63.123456789 10.123456912"}, "LINESTRING (10.123456912 63.123456789,"},
    };
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;
    int nr = 0;
    for (const Tilfelle& c : tilfeller) {
        SCOPED_TRACE(c.liste);
        const std::string innhold = dok(c.srs, medlem(std::string("<app:Veg gml:id=\"v1\"><app:navn>A</app:navn>"
                                                                  "<app:senterlinje><gml:LineString gml:id=\"l1\" "
                                                                  "srsName=\"") +
                                                      c.srs + "\"><gml:posList>" + c.liste +
                                                      "</gml:posList></gml:LineString></app:senterlinje></app:Veg>"));
        ASSERT_TRUE(aapne(innhold, "desimaler" + std::to_string(nr++) + ".gml")) << meldinger();
        EXPECT_EQ(fil->TransPar.Enhet, c.enhet);
        const std::vector<std::string> fasit = medOgr ? ogrListe(sti, false) : std::vector<std::string>{};
        const int32_t g = gruppeMed("..navn \"A\"");
        const LC_BGR b{fil, g};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        double ost = 0, nord = 0;
        t.LC_GetTK(1, &ost, &nord);
        t.LC_PutTK(1, ost + c.flyttOst, nord);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << meldinger();
        lukkOgSjekk(g, FLYTT, bytt(innhold, c.ventet), fasit, "", false);
        ASSERT_FALSE(HasFatalFailure());
        if (medOgr) {
            const std::vector<std::string> naa = ogrListe(sti, false);
            EXPECT_TRUE(std::any_of(naa.begin(), naa.end(),
                                    [&](const std::string& l) { return l.find(c.ogr) != std::string::npos; }))
                << c.ogr;
        }
    }
}

// A position taken out of a surface's ring where what is left is no ring
// (fewer than four positions, or not ending where it begins) is refused
// where it is made, with that reason, whatever form the document gives the
// surface, and the document stays as it was; out of a ring of five, the
// ring of four is written, as GDAL reads it.
TEST_F(GmlDokumentform, RingSomBlirForKortAvvisesMedGrunnen)
{
    const auto ring = [](const std::string& pos) {
        return "<gml:exterior><gml:LinearRing><gml:posList>" + pos + "</gml:posList></gml:LinearRing></gml:exterior>";
    };
    const std::string fire = "600000 6600000 600010 6600000 600010 6600010 600000 6600000";
    const std::string fem = "600000 6600000 600010 6600000 600010 6600010 600000 6600010 600000 6600000";
    struct Tilfelle {
        const char* navn;
        std::string geometri;
        int32_t punkt; // the position taken out
        bool tas;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"polygon, en midt i", "<gml:Polygon gml:id=\"s1\" srsName=\"EPSG:25833\">" + ring(fire) + "</gml:Polygon>", 2,
         false},
        {"flate, en midt i",
         "<gml:Surface gml:id=\"s1\" srsName=\"EPSG:25833\"><gml:patches><gml:PolygonPatch>" + ring(fire) +
             "</gml:PolygonPatch></gml:patches></gml:Surface>",
         3, false},
        {"polygon av fem, den siste", "<gml:Polygon gml:id=\"s1\" srsName=\"EPSG:25833\">" + ring(fem) + "</gml:Polygon>",
         5, false},
        {"polygon av fem, en midt i", "<gml:Polygon gml:id=\"s1\" srsName=\"EPSG:25833\">" + ring(fem) + "</gml:Polygon>",
         4, true},
    };
    const bool medOgr = kjor({"ogrinfo", "--version"}, tmp / "ogrinfo-versjon.txt") == 0;
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        const std::string d = std::string(FORM_HODE) + "  <gml:featureMember>\n    <app:Beite gml:id=\"b1\">\n"
                              "      <app:navn>A</app:navn>\n      <app:omr>" + tf.geometri +
                              "</app:omr>\n    </app:Beite>\n  </gml:featureMember>\n" + FORM_HALE;
        fs::remove_all(tmp / "_idx_data_gml");
        ASSERT_TRUE(aapne(d)) << meldinger();
        opptak.Tom();
        int32_t grenser = 0;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
            const LC_BGR b{fil, nr};
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) != L_KURVE)
                continue;
            ++grenser;
            const int32_t antall = t.LC_AntPkt();
            ASSERT_EQ(t.LC_DelKoL(tf.punkt, 1), antall - 1);
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), tf.tas ? 1 : 0);
        }
        EXPECT_EQ(grenser, 1);
        const std::string m = meldinger();
        if (tf.tas) {
            EXPECT_EQ(m, "");
        } else {
            EXPECT_NE(m.find("1166"), std::string::npos) << m;
            EXPECT_NE(m.find("Objektet app:Beite (gml:id b1): den endrede geometrien i app:omr kan ikke skrives "
                             "tilbake i dokumentets form (en ring må ha minst fire posisjoner, og den første og den "
                             "siste må være den samme)"),
                      std::string::npos)
                << m;
            EXPECT_EQ(m.find("Composite"), std::string::npos) << m;
        }
        opptak.Tom();
        t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(meldinger(), "");
        const std::string ut = lesFil(sti);
        if (!tf.tas) {
            EXPECT_EQ(ut, d);
            continue;
        }
        EXPECT_NE(ut.find("<gml:posList>600000 6600000 600010 6600000 600010 6600010 600000 6600000</gml:posList>"),
                  std::string::npos)
            << ut;
        EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << ut;
        if (medOgr) {
            std::string alle;
            for (const std::string& l : ogrListe(sti, true))
                alle += l + "\n";
            EXPECT_NE(alle.find("POLYGON ((600000 6600000,600010 6600000,600010 6600010,600000 6600000))"),
                      std::string::npos)
                << alle;
        }
    }
}

} // namespace
