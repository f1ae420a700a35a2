// Writing GML data files back as documents: every geometry kind, heights
// and NaN, references and shared boundaries read back into the same groups,
// escaping and names, the reference system's axis order, our output checked
// by xmllint and read by GDAL's ogrinfo, and the document left as it was by
// a failed or cancelled write and by closing without changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterOpptak.h"
#include "CXErrorHandler.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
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
    // Writes the open data file back to its document.
    GmlSkriving skriv(std::string* problemer = nullptr)
    {
        CGMLDatafil d(&t, fil);
        const GmlSkriving r = d.SkrivFil();
        if (problemer)
            for (const auto& n : d.FeilHandler().Rekkefolge())
                *problemer += u8(n) + "\n";
        return r;
    }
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
    const LC_BGR b{fil, 1};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_PutGi(2, u"..OBJTYPE Veg nr<1>");
    t.LC_PutGi(3, u"..navn \"A & B <c> 'd' &amp; e\"");
    t.LC_PutGi(t.LC_AppGiL(), u"..1feil \"x\"");
    t.LC_PutGi(t.LC_AppGiL(), u"..ENHET 0.01");
    ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    std::string problemer;
    ASSERT_EQ(skriv(&problemer), GmlSkriving::Skrevet) << meldinger();
    const std::string d = lesFil(sti);
    EXPECT_TRUE(xmllint()) << lesFil(tmp / "xmllint.txt.err") << d;
    EXPECT_NE(d.find("<app:navn>A &amp; B &lt;c&gt; &apos;d&apos; &amp;amp; e</app:navn>"), std::string::npos) << d;
    EXPECT_NE(d.find("<app:Veg_nr_1_ gml:id=\"Veg_nr_1_.1\">"), std::string::npos) << d;
    EXPECT_NE(d.find("<app:_feil>x</app:_feil>"), std::string::npos) << d;
    EXPECT_EQ(d.find("ENHET"), std::string::npos) << d;
    EXPECT_NE(problemer.find("Veg nr<1>"), std::string::npos) << problemer;
    EXPECT_NE(problemer.find("1feil"), std::string::npos) << problemer;
    // The value reads back as it was.
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    ASSERT_TRUE(aapneSti(LC_IDX_BYGG)) << meldinger();
    EXPECT_NE(gruppe(1).find("..navn \"A & B <c> 'd' &amp; e\""), std::string::npos) << gruppe(1);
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

// ---- Failed and cancelled writes ----

TEST_F(GmlSkriv, MisslykketSkrivingLarDokumentetVaere)
{
    ASSERT_TRUE(aapne(dok("urn:ogc:def:crs:EPSG::25832", medlem(PUNKT.substr(0, 0) + R"(<app:A><app:n>1</app:n></app:A>)"))))
        << meldinger();
    const std::string original = lesFil(sti);
    // The work file's place is taken: it cannot be written.
    fs::create_directory(tmp / "data_tmp.gml");
    EXPECT_EQ(skriv(), GmlSkriving::Feilet);
    EXPECT_EQ(lesFil(sti), original);
    fs::remove(tmp / "data_tmp.gml");

    // Cancelled in the pass: nothing changes either.
    Avbryter a;
    a.avbrytVed = 1;
    t.LC_SetMsgHandler(&a);
    EXPECT_EQ(skriv(), GmlSkriving::Avbrutt);
    t.LC_SetMsgHandler(nullptr);
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_FALSE(fs::exists(tmp / "data_tmp.gml"));

    // An unwritable folder (not for root, who may write anyway).
    if (geteuid() != 0) {
        fs::permissions(tmp.sti(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_EQ(skriv(), GmlSkriving::Feilet);
        fs::permissions(tmp.sti(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(lesFil(sti), original);
    }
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
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    EXPECT_EQ(lesFil(sti), original);
    EXPECT_NE(meldinger().find("1103"), std::string::npos) << meldinger();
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
    ASSERT_EQ(skriv(), GmlSkriving::Skrevet);
    EXPECT_EQ(lesFil(tmp / "data_cpy.gml"), original);
    EXPECT_NE(lesFil(sti), original);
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
