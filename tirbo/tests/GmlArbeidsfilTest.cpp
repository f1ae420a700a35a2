// The files that reading a GML document leaves in its index folders (the
// ZOZO work file, the ring buffer, the index tables, the feature offsets and
// the id table) and what the reading reports, byte for byte against fixtures
// made by an earlier, plainer reader: documents with every geometry kind,
// attributes, ids and references, and malformed input.
//
// ZS_LAG_GML_FASIT=1 writes the fixtures anew from the reader as it is.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "AvbruttSkriving.h"
#include "GmlTestDokument.h"
#include "UT_Journal.h"
#include "LI_Geo.h"
#include "Number.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

// A namespace of its own: the test files of a program are compiled as one.
namespace gmlfasit {
namespace {

using gmltest::dok;
using gmltest::medlem;

std::string envelope(const std::string& srs)
{
    return "<gml:boundedBy><gml:Envelope srsName=\"" + srs +
           "\"><gml:lowerCorner>500000 6600000</gml:lowerCorner>"
           "<gml:upperCorner>600000 6700000</gml:upperCorner></gml:Envelope></gml:boundedBy>\n";
}

// Points and lines as the reading benchmark makes them.
std::string mange(int n)
{
    return dok(envelope("urn:ogc:def:crs:EPSG::25832") + gmltest::punkterOgLinjer(n, 7, {".25", ".75", ".5", ".25"}));
}

std::string egenskaper()
{
    return dok(envelope("EPSG:25832") +
               medlem(R"(<app:Fastmerke gml:id="f1">
  <app:navn>Storgata 5</app:navn><app:hoyde>12.5</app:hoyde>
  <app:adresse><app:gate>Storgata</app:gate><app:nr> 5 </app:nr><app:post><app:kode>0150</app:kode><app:sted>Oslo</app:sted></app:post></app:adresse>
  <app:sitat>Ola "Olsen" sa 'hei'</app:sitat><app:tom/><app:blank>   </app:blank>
  <app:delt>linje1&#13;&#10;linje2&#9;slutt &amp; mer &lt;x&gt;</app:delt><app:cdata><![CDATA[a <b> c]]></app:cdata>
  <app:ÆØÅ>blåbær æøå ÆØÅ</app:ÆØÅ><app:NAVN>store</app:NAVN>
  <gml:name>Navnet</gml:name><gml:identifier codeSpace="x">id-1</gml:identifier>
  <app:posisjon><gml:Point gml:id="p1" srsName="EPSG:25832"><gml:pos>600000.5 6600000.25</gml:pos></gml:Point></app:posisjon>
</app:Fastmerke>)") +
               "<gml:featureMembers><app:Veg gml:id=\"v1\"><app:navn>A</app:navn><app:boundedBy/></app:Veg>"
               "<app:Veg gml:id=\"v2\"><gml:boundedBy><gml:Envelope><gml:lowerCorner>1 2</gml:lowerCorner>"
               "<gml:upperCorner>3 4</gml:upperCorner></gml:Envelope></gml:boundedBy><app:navn>B</app:navn>"
               "</app:Veg></gml:featureMembers>\n");
}

std::string geometrier()
{
    return dok(medlem(R"(<app:Veg><app:senterlinje><gml:LineString srsName="EPSG:5972" srsDimension="3">
<gml:posList>10 20 1.5 30 40 NaN 50 60 3</gml:posList></gml:LineString></app:senterlinje></app:Veg>)") +
               medlem(R"(<app:Bygning gml:id="b1"><app:omraade><gml:Polygon gml:id="bp1">
<gml:exterior><gml:LinearRing><gml:posList srsDimension="3">0 0 1 100 0 2 100 100 3 0 100 4 0 0 1</gml:posList></gml:LinearRing></gml:exterior>
<gml:interior><gml:LinearRing><gml:posList srsDimension="2">10 10 20 10 20 20 10 10</gml:posList></gml:LinearRing></gml:interior>
<gml:interior><gml:LinearRing><gml:coordinates>60,60,1 70,60,1 70,70,1 60,60,1</gml:coordinates></gml:LinearRing></gml:interior>
</gml:Polygon></app:omraade><app:midt><gml:Point><gml:pos>50 50 7</gml:pos></gml:Point></app:midt></app:Bygning>)") +
               medlem(R"(<app:Gjerde><app:navn>G</app:navn><app:linjer><gml:MultiCurve gml:id="mc"><gml:curveMember>
<gml:LineString gml:id="mc1"><gml:posList>1 1 0 2 2 0</gml:posList></gml:LineString></gml:curveMember>
<gml:curveMember><gml:LineString><gml:posList srsDimension="2">3 3 4 4</gml:posList></gml:LineString></gml:curveMember>
</gml:MultiCurve></app:linjer></app:Gjerde>)") +
               medlem(R"(<app:Punkter><app:p><gml:MultiPoint><gml:pointMember><gml:Point><gml:pos>7 8 9</gml:pos></gml:Point></gml:pointMember>
<gml:pointMember><gml:Point><gml:pos srsDimension="2">9 10</gml:pos></gml:Point></gml:pointMember></gml:MultiPoint></app:p></app:Punkter>)") +
               medlem(R"(<app:Kant><app:k><gml:Curve gml:id="c7"><gml:segments><gml:Arc><gml:posList>0 0 0 1 1 0 2 0 0</gml:posList></gml:Arc></gml:segments></gml:Curve></app:k></app:Kant>)") +
               medlem(R"(<app:Rund><app:geo><gml:Curve><gml:segments><gml:Circle><gml:posList>0 0 0 1 1 0 2 0 0</gml:posList></gml:Circle></gml:segments></gml:Curve></app:geo></app:Rund>)") +
               medlem(R"(<app:Segment><app:geo><gml:Curve><gml:segments><gml:LineStringSegment><gml:posList>5 5 1 6 6 1</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></app:geo></app:Segment>)") +
               medlem(R"(<app:Flater><app:geo><gml:MultiSurface><gml:surfaceMember><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>0 0 0 5 0 0 5 5 0 0 0 0</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember>
<gml:surfaceMember><gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>10 10 0 15 10 0 15 15 0 10 10 0</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface></app:geo></app:Flater>)") +
               medlem(R"(<app:Boks><app:geo><gml:Box><gml:coordinates>1,2,0 3,4,0</gml:coordinates></gml:Box></app:geo></app:Boks>)"));
}

std::string referanser()
{
    const std::string k1 = R"(<app:Kant gml:id="k1"><app:geo><gml:LineString gml:id="g1" srsName="EPSG:25832"><gml:posList>0 0 10 0 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
    const std::string flate = R"(<app:Flate gml:id="fl"><app:omr><gml:Surface gml:id="s1"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>
<gml:curveMember xlink:href="#g1"/><gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#g2"/></gml:OrientableCurve></gml:curveMember>
</gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr><app:eier xlink:href="#b"/></app:Flate>)";
    const std::string k2 = R"(<app:Kant gml:id="k2"><app:geo><gml:LineString gml:id="g2"><gml:posList>0 0 0 10 10 10</gml:posList></gml:LineString></app:geo></app:Kant>)";
    const std::string a = R"(<app:Eiendom gml:id="a"><app:eier xlink:href="#b"/><app:annen xlink:href="http://x.no/y#z"/>
<app:tom xsi:nil="true" xlink:href="#c">tekst</app:tom><app:tilbake xlink:href="#k1"/><app:mangler xlink:href="#finnesikke"/>
<app:punkt><gml:Point gml:id="pp"><gml:pos>3 4</gml:pos></gml:Point></app:punkt></app:Eiendom>)";
    const std::string b = R"(<app:Person gml:id="b"><app:navn>Ola "Olsen"</app:navn><app:bor xlink:href="#a"/></app:Person>)";
    const std::string henvist = R"(<app:Henvist><app:pos><gml:pointProperty xlink:href="#pp"/></app:pos></app:Henvist>)";
    return dok(medlem(k1) + medlem(flate) + medlem(k2) + medlem(a) + medlem(b) + medlem(henvist));
}

std::string wfs()
{
    return R"(<?xml version="1.0"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2"
  xmlns:app="http://example.org/app" numberMatched="2" numberReturned="2">
<wfs:boundedBy><gml:Envelope srsName="http://www.opengis.net/def/crs/EPSG/0/4326"><gml:lowerCorner>60 10</gml:lowerCorner><gml:upperCorner>61 11</gml:upperCorner></gml:Envelope></wfs:boundedBy>
<wfs:member><app:Veg gml:id="v1"><app:navn>A</app:navn><app:geo><gml:Point srsName="http://www.opengis.net/def/crs/EPSG/0/4326"><gml:pos>60.5 10.5</gml:pos></gml:Point></app:geo></app:Veg></wfs:member>
<wfs:member><app:Veg gml:id="v2"><app:navn>B</app:navn></app:Veg></wfs:member>
<wfs:additionalObjects><wfs:SimpleFeatureCollection><wfs:member><app:Ekstra><app:x>1</app:x></app:Ekstra></wfs:member></wfs:SimpleFeatureCollection></wfs:additionalObjects>
</wfs:FeatureCollection>)";
}

std::string annetPrefiks()
{
    return R"(<?xml version="1.0"?>
<g:FeatureCollection xmlns:g="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" xmlns:andre="http://example.org/andre">
<g:featureMember><app:Fastmerke><app:posisjon><g:Point srsName="EPSG:25832"><g:pos>1 2</g:pos></g:Point></app:posisjon></app:Fastmerke></g:featureMember>
<andre:featureMember><app:Fastmerke><andre:navn>N</andre:navn></app:Fastmerke></andre:featureMember>
<gml:featureMember xmlns:gml="http://example.org/ikkegml"><app:Fastmerke><app:x>1</app:x></app:Fastmerke></gml:featureMember>
</g:FeatureCollection>)";
}

struct Tilfelle {
    const char* navn;
    std::string innhold;
};

void PrintTo(const Tilfelle& t, std::ostream* os)
{
    *os << t.navn;
}

std::vector<Tilfelle> tilfeller()
{
    const auto pkt = [](const std::string& srs, const std::string& pos) {
        return dok(medlem("<app:P><app:p><gml:Point srsName=\"" + srs + "\"><gml:pos>" + pos +
                          "</gml:pos></gml:Point></app:p></app:P>"));
    };
    return {
        {"mange", mange(60)},
        {"egenskaper", egenskaper()},
        {"geometrier", geometrier()},
        {"referanser", referanser()},
        {"wfs", wfs()},
        {"atom", gmltest::ATOM},
        {"prefiks", annetPrefiks()},
        {"geografisk", pkt("urn:ogc:def:crs:EPSG::4258", "60.25 10.5")},
        {"ukjent_srs", pkt("urn:foo:bar", "1 2")},
        {"ikke_tall", pkt("EPSG:25832", "1 abc")},
        {"feil_antall", pkt("EPSG:25832", "1 2 3")},
        {"ulike_system", dok(medlem(R"(<app:P><app:p><gml:Point srsName="EPSG:25832"><gml:pos>1 2</gml:pos></gml:Point></app:p></app:P>)") +
                             medlem(R"(<app:P><app:p><gml:Point srsName="EPSG:25833"><gml:pos>1 2</gml:pos></gml:Point></app:p></app:P>)"))},
        {"ukjent_gml", dok(medlem("<app:A><app:navn>a</app:navn></app:A>") + medlem("<app:A><app:g><gml:Solid/></app:g></app:A>"))},
        {"prosessinstruksjon", dok(medlem("<app:A/>") + "<?behandle dette?>" + medlem("<app:A/>"))},
        {"samme_id", dok(medlem(R"(<app:A gml:id="x"/>)") + medlem(R"(<app:A gml:id="x"/>)"))},
        {"to_segmenter", dok(medlem(R"(<app:A><app:k><gml:Curve srsName="EPSG:25832"><gml:segments>
<gml:LineStringSegment><gml:posList>1 2 3 4</gml:posList></gml:LineStringSegment>
<gml:LineStringSegment><gml:posList>3 4 5 6</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></app:k></app:A>)"))},
        {"sverm_med_kurve", dok(medlem(R"(<app:A><app:k><gml:MultiPoint srsName="EPSG:25832"><gml:pointMember>
<gml:LineString><gml:posList>1 2 3 4</gml:posList></gml:LineString></gml:pointMember></gml:MultiPoint></app:k></app:A>)"))},
        {"transaksjoner", dok("<chlogf:transactions xmlns:chlogf=\"http://example.org/chlogf\"/>")},
        {"odelagt", dok(medlem("<app:A><app:navn>x</app:navn></app:A>") + "<gml:featureMember><app:A></gml:featureMember>")},
        {"avkuttet", mange(3).substr(0, 900)},
        {"tom", ""},
    };
}

fs::path fasitKatalog()
{
    return fs::path(ZS_TESTDATA) / "gmlarbeidsfil";
}

// The files of the folders beside the document, by their path from the
// document's folder (the document itself left out), with the document's
// folder in their text replaced by "<dok>".
// The value of the line the work file's head keeps of its build (the
// document's path, the document's and the work file's identity and times).
std::string gmlKilde(const fs::path& katalog, const std::string& dokument)
{
    const std::string stamme = fs::path(dokument).stem().string();
    const std::string arbeid = lesFil(katalog / ("_idx_" + stamme + "_gml") / (stamme + ".sos"));
    const size_t p = arbeid.find("..GML-KILDE ");
    return p == std::string::npos ? std::string() : arbeid.substr(p + 12, arbeid.find_first_of("\r\n", p) - p - 12);
}

// The text with that value, wherever it stands (the ring buffer holds it in
// UTF-16), as dashes of its length.
std::string utenKilde(std::string t, const std::string& kilde)
{
    std::string kilde16;
    for (const char c : kilde)
        kilde16 += std::string{c, '\0'};
    for (const auto& [fra, til] : {std::pair{kilde, std::string(kilde.size(), '-')},
                                   std::pair{kilde16, std::string(kilde16.size(), '\0')}})
        for (size_t p = fra.empty() ? std::string::npos : t.find(fra); p != std::string::npos; p = t.find(fra, p))
            t.replace(p, fra.size(), til);
    return t;
}

std::map<std::string, std::string> filene(const fs::path& katalog, const std::string& dokument)
{
    std::map<std::string, std::string> ut;
    const std::string kilde = gmlKilde(katalog, dokument);
    for (const auto& e : fs::recursive_directory_iterator(katalog)) {
        if (!e.is_regular_file() || e.path().filename() == dokument)
            continue;
        std::string innhold = utenKilde(lesFil(e.path()), kilde);
        // The marks of the tables hold the work file's time and inode.
        if (e.path().extension() == ".Idx")
            innhold = utenIdxMerke(std::move(innhold));
        // The administration record holds the document's size, time and
        // path; the rest holds nothing that changes between runs.
        if (e.path().stem() == "Adm")
            innhold = std::to_string(innhold.size());
        // The map of the features' bytes holds the document's time and
        // identity (with its status change time) in its first line, after
        // the size.
        if (e.path().extension() == ".kld") {
            size_t p = innhold.find('\t', innhold.find('\t') + 1);
            for (int i = 0; i < 10 && p != std::string::npos; ++i) {
                const size_t q = innhold.find('\t', p + 1);
                innhold.replace(p + 1, q - p - 1, "-");
                p = innhold.find('\t', p + 1);
            }
        }
        // The index's record of its files holds their sizes, times and
        // inodes: the names of the files it records stay.
        if (e.path().stem() == "Akt") {
            std::string navn;
            for (size_t p = 0; p < innhold.size(); p = innhold.find('\n', p) + 1) {
                navn += innhold.substr(p, innhold.find(' ', p) - p) + "\n";
                if (innhold.find('\n', p) == std::string::npos)
                    break;
            }
            innhold = navn;
        }
        // Index folders ("_idx_...") are kept under another name: the
        // repository leaves folders of that name out.
        std::string navn = fs::relative(e.path(), katalog).generic_string();
        for (size_t p = navn.find("_idx_"); p != std::string::npos; p = navn.find("_idx_", p))
            navn.replace(p, 5, "indeks_");
        ut[navn] = innhold;
    }
    return ut;
}

std::string erstatt(std::string s, const std::string& fra, const std::string& til)
{
    for (size_t p = s.find(fra); !fra.empty() && p != std::string::npos; p = s.find(fra, p + til.size()))
        s.replace(p, fra.size(), til);
    return s;
}

// A reading of a document into a base of its own, its messages recorded.
struct Lesing {
    static const GmlValg* utenSkjema()
    {
        static const GmlValg v = [] {
            GmlValg g;
            g.DoSchema = false;
            return g;
        }();
        return &v;
    }
    // enkelIndeks: every rectangle goes into the tree as its group is
    // written, else they wait for the first search.
    Lesing(const fs::path& sti, const std::string& innhold, bool enkelIndeks = false) : h(&t), drv(&h, utenSkjema())
    {
        t.LI_SetEnkelIndeks(enkelIndeks);
        skrivFil(sti, innhold);
        ok = t.LC_OpenGml(&drv, u16(sti), LC_IDX_BYGG, 0, &fil, &status);
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    CTirbo t;
    CTbSkjemaHandler h;
    CTbGmlFil drv;
    LC_FILADM* fil = nullptr;
    int16_t status = 99;
    int16_t ok = 0;
};

class GmlArbeidsfil : public ::testing::TestWithParam<Tilfelle> {};

TEST_P(GmlArbeidsfil, SomFasit)
{
    const Tilfelle& c = GetParam();
    TempKatalog tmp;
    std::map<std::string, std::string> resultat;
    {
        Lesing l(tmp / "data.gml", c.innhold);
        CTirbo& t = l.t;
        LC_FILADM* fil = l.fil;
        const int16_t ok = l.ok;
        std::string rapport = "ok " + std::to_string(ok) + "\nstatus " + std::to_string(l.status) + "\ngrupper " +
                              std::to_string(l.drv.AntallGrupper()) + "\n";
        if (ok) {
            rapport += "antall " + std::to_string(fil->lAntGr) + "\n";
            for (int32_t nr = 0; nr < fil->lAntGr; ++nr)
                rapport += gruppeTekst(t, fil, nr) + "\n";
        }
        // Files while the document is open: the work file as read (with the
        // build's mark, which goes when the index is saved), the ring buffer
        // and the tables of the reading.
        resultat = filene(tmp.sti(), "data.gml");
        const std::string kilde = gmlKilde(tmp.sti(), "data.gml");
        rapport = utenKilde(rapport, kilde);
        if (ok) {
            t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
            EXPECT_FALSE(fs::exists(tmp / "_idx_data_gml" / "data.sos.bygges"));
            // What closing changed or added (the index tables).
            for (auto& [navn, innhold] : filene(tmp.sti(), "data.gml")) {
                const auto f = resultat.find(navn);
                if (f == resultat.end() || f->second != innhold)
                    resultat["lukket/" + navn] = std::move(innhold);
            }
        }
        for (const auto& m : l.opptak.Meldinger())
            rapport += std::to_string(m.nr) + ":" + u8(m.etikett) + u8(m.tekst) + "\n";
        resultat["rapport.txt"] = erstatt(rapport, tmp.sti().string(), "<dok>");
    }

    const fs::path fasit = fasitKatalog() / c.navn;
    if (std::getenv("ZS_LAG_GML_FASIT")) {
        fs::remove_all(fasit);
        for (const auto& [navn, innhold] : resultat) {
            fs::create_directories((fasit / navn).parent_path());
            skrivFil(fasit / navn, innhold);
        }
        GTEST_SKIP() << "fixture written: " << fasit;
    }
    ASSERT_TRUE(fs::is_directory(fasit)) << fasit;
    std::map<std::string, std::string> forventet;
    for (const auto& e : fs::recursive_directory_iterator(fasit))
        if (e.is_regular_file())
            forventet[fs::relative(e.path(), fasit).generic_string()] = lesFil(e.path());
    std::vector<std::string> navnF, navnR;
    for (const auto& [n, i] : forventet)
        navnF.push_back(n);
    for (const auto& [n, i] : resultat)
        navnR.push_back(n);
    ASSERT_EQ(navnR, navnF);
    for (const auto& [navn, innhold] : forventet) {
        if (navn == "rapport.txt")
            EXPECT_EQ(resultat[navn], innhold) << navn;
        else
            EXPECT_TRUE(resultat[navn] == innhold) << navn << " differs from the fixture (" << resultat[navn].size()
                                                   << " bytes, fixture " << innhold.size() << ")";
    }
}

// What a reading leaves in the geographical index: the groups a search of
// the whole plane meets, in the tree's order, and each group's rectangle.
std::string geoIndeks(const Tilfelle& c, bool straks)
{
    TempKatalog tmp;
    Lesing l(tmp / "data.gml", c.innhold, straks);
    CTirbo& t = l.t;
    LC_FILADM* fil = l.fil;
    if (!l.ok)
        return "ikke lest";
    std::string ut;
    for (int32_t nr = 0; nr < fil->lAntGr; ++nr) {
        ut += std::to_string(nr) + ":";
        if (const double* o = t.LI_GetGeoOmr(fil, nr))
            for (int i = 0; i < 4; ++i)
                ut += " " + plat::formatFixed(o[i], 6);
        ut += "\n";
    }
    const double alt[4] = {-1e12, -1e12, 1e12, 1e12};
    std::vector<int32_t> treff;
    LI_FinnGeo(fil, alt, treff);
    for (int32_t nr : treff)
        ut += std::to_string(nr) + " ";
    t.LC_CloseDatafil(fil, LC_IDX_SLETT, 1);
    return ut;
}

TEST_P(GmlArbeidsfil, GeoIndeksSomStraks)
{
    EXPECT_EQ(geoIndeks(GetParam(), false), geoIndeks(GetParam(), true));
}

// Deleting the index of a document read before takes its whole work folder:
// the work file with its index, the serialised grammar, the feature offsets,
// the map of the features' bytes and the id table.
TEST(GmlArbeidsmappe, SlettIdxEtterLesing)
{
    TempKatalog tmp;
    const fs::path dokument = tmp / "data.gml";
    {
        Lesing l(dokument, mange(3));
        ASSERT_TRUE(l.ok);
        l.t.LC_CloseDatafil(l.fil, LC_IDX_LAGRE, 1);
        const fs::path arbeid = tmp / "_idx_data_gml";
        ASSERT_TRUE(fs::exists(arbeid / "data.gid"));
        ASSERT_TRUE(fs::exists(arbeid / "_idx_data_sos"));
        l.t.LI_SlettIdx(u16(dokument));
    }
    std::vector<std::string> igjen;
    for (const auto& e : fs::recursive_directory_iterator(tmp.sti()))
        igjen.push_back(fs::relative(e.path(), tmp.sti()).generic_string());
    EXPECT_EQ(igjen, std::vector<std::string>{"data.gml"});
}

// The work file is built from its document without the rollback journal
// (none of the build's writes is flushed), and the edits after the opening
// go through it; a build cut short (the reader killed in one of its writes)
// is built anew at the next opening, with the groups of a whole reading.
TEST(GmlArbeidsmappe, ByggesUtenJournalOgPaaNyttEtterAvbrudd)
{
    TempKatalog tmp;
    const fs::path dokument = tmp / "data.gml";
    skrivFil(dokument, mange(3000));
    const auto aapne = [&](CTirbo& t, CTbGmlFil& drv, int16_t modus) {
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        return t.LC_OpenGml(&drv, u16(dokument), modus, 0, &f, &st) ? f : nullptr;
    };
    // The head's line of the build names the build's work file: each build
    // has its own.
    const auto grupper = [](CTirbo& t, LC_FILADM* f) {
        std::vector<std::string> g;
        for (int32_t nr = 0; nr < f->lAntGr; ++nr)
            g.push_back(gruppeTekst(t, f, nr));
        if (!g.empty() && g[0].find("|..GML-KILDE ") != std::string::npos) {
            const size_t p = g[0].find("|..GML-KILDE ") + 1;
            g[0].erase(p, g[0].find('|', p) + 1 - p);
        }
        return g;
    };
    std::vector<std::string> fasit;
    int32_t steg = 0;
    {
        CTirbo t;
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, Lesing::utenSkjema());
        UT_SettSkrivefeil({});
        LC_FILADM* f = aapne(t, drv, LC_IDX_BYGG);
        ASSERT_NE(f, nullptr);
        steg = UT_AntSkrivesteg();
        fasit = grupper(t, f);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
    ASSERT_GT(fasit.size(), 3000u);
    ASSERT_GE(steg, 4);
    // Built without a flush: the process lives on to the first edit, which
    // flushes the work file before its journal and before the work file is
    // touched; killed at that first flush, the build's mark still stands.
    const int r = iBarn([&] {
        UT_SettSkrivefeil({1, UT_STEG_SYNK, true, EIO});
        CTirbo t;
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, Lesing::utenSkjema());
        LC_FILADM* f = aapne(t, drv, LC_IDX_BYGG);
        if (!f)
            return 2;
        const LC_BGR b{f, 5};
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        t.LC_PutGP(u"..MERKNAD", u"\"endret\"", nullptr);
        t.LC_WxGr(LC_SKRIV_NAA);
        return 3;
    });
    EXPECT_EQ(r, 128 + SIGKILL);
    EXPECT_TRUE(fs::exists(tmp / "_idx_data_gml" / "data.sos.bygges"));
    EXPECT_FALSE(fs::exists(tmp / "_idx_data_gml" / "data.sos.journal"));
    EXPECT_FALSE(fs::exists(tmp / "_idx_data_gml" / "data.sos.endret"));
    // Killed in the build's writes (cut short: the first, the last and some
    // between), and after the edit above: the next opening builds the work
    // file anew.
    for (const int32_t n : {0, 1, 2, steg / 4, steg / 2, 3 * steg / 4, steg}) {
        const std::string hvor = n == 0 ? std::string("after an edit") : "killed in write " + std::to_string(n);
        if (n > 0) {
            std::error_code ec;
            fs::remove_all(tmp / "_idx_data_gml", ec);
            const int k = iBarn([&] {
                UT_SettSkrivefeil({n, UT_STEG_SKRIV, true, EIO});
                CTirbo t;
                CTbSkjemaHandler h(&t);
                CTbGmlFil drv(&h, Lesing::utenSkjema());
                return aapne(t, drv, LC_IDX_BYGG) ? 0 : 2;
            });
            ASSERT_EQ(k, 128 + SIGKILL) << hvor;
        }
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst{opptak};
        CTirbo t;
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, Lesing::utenSkjema());
        LC_FILADM* f = aapne(t, drv, LC_IDX_GJENBRUK);
        ASSERT_NE(f, nullptr) << hvor;
        EXPECT_EQ(grupper(t, f), fasit) << hvor;
        for (const auto& m : opptak.Meldinger())
            ADD_FAILURE() << hvor << ": message " << m.nr << " " << u8(m.tekst);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Dokumenter, GmlArbeidsfil, ::testing::ValuesIn(tilfeller()),
                         [](const auto& i) { return std::string(i.param.navn); });

} // namespace
} // namespace gmlfasit
