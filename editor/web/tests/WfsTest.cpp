// The WFS client: the FES filter tables (box in metres, degrees and
// seconds; Intersects, DWithin and Beyond; with and without the property
// name), the refusal of a typed distance or operator that is not one, the
// GetFeature request, when a fetch is needed, the capabilities with and
// without the "wfs:" prefix; and against MapServer on loopback: answers of
// the spatial operators opened as GML and counted, and a bad answer that
// keeps the old data.
#include <gtest/gtest.h>

#include <ogr_geometry.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QtGui/QImage>
#include <string>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "LC_Typer.h"
#include "cLagTegneoppsett.h"
#include "PaskoTilgang.h"
#include "TegneTestHjelp.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "PrefiksTestHjelp.h"
#include "WebTestTjener.h"
#include "WfsLag.h"
#include "WfsTjeneste.h"

namespace fs = std::filesystem;

namespace {

std::string wtU8(const std::u16string& s)
{
    return plat::toUtf8(s);
}

void wtSkriv(const fs::path& p, const std::string& tekst)
{
    std::ofstream f(p, std::ios::binary);
    f << tekst;
}

// A square of 100 m south-west of the fixture's polygons.
void wtFlate(CWFSTjeneste& k)
{
    const double o[5] = {596000, 596100, 596100, 596000, 596000};
    const double n[5] = {6648000, 6648000, 6648100, 6648100, 6648000};
    cRegion r;
    r.SettPolygon(5, o, n, 22);
    k.SettFilter(r);
}

} // namespace

TEST(WfsFilter, BboxTabell)
{
    struct Tilfelle {
        int32_t kt;
        double v, s, o, n;
        const char* forventet;
    } const tabell[] = {
        {0, 100, 200, 300, 400,
         "<gml:Envelope srsName=\"EPSG:25832\"><gml:lowerCorner>100.000 200.000</gml:lowerCorner>"
         "<gml:upperCorner>300.000 400.000</gml:upperCorner></gml:Envelope>"},
        // Degrees: north before east, eight decimals.
        {2, 5, 58, 11, 63.5,
         "<gml:lowerCorner>58.00000000 5.00000000</gml:lowerCorner>"
         "<gml:upperCorner>63.50000000 11.00000000</gml:upperCorner>"},
        // Seconds: divided by 3600 first.
        {3, 18000, 208800, 39600, 228600,
         "<gml:lowerCorner>58.00000000 5.00000000</gml:lowerCorner>"
         "<gml:upperCorner>63.50000000 11.00000000</gml:upperCorner>"},
    };
    for (const int32_t vanlig : {1, 0}) {
        for (const Tilfelle& t : tabell) {
            CWFSTjeneste k;
            k.vanligFilter = vanlig;
            k.operatorNavn = u"BBOX";
            EXPECT_TRUE(k.TrengerNyHenting(t.v, t.s, t.o, t.n));
            const std::string x = wtU8(k.LagFilterXml(25832, t.kt));
            EXPECT_EQ(x.find("<fes:Filter xmlns:fes=\"http://www.opengis.net/fes/2.0\" "
                             "xmlns:gml=\"http://www.opengis.net/gml\"><fes:BBOX>"),
                      0u)
                << x;
            EXPECT_NE(x.find(t.forventet), std::string::npos) << x;
            EXPECT_EQ(x.find("<fes:PropertyName>geo</fes:PropertyName>") != std::string::npos, vanlig == 0) << x;
            EXPECT_EQ(x.substr(x.size() - 24), "</fes:BBOX></fes:Filter>");
        }
    }
}

TEST(WfsFilter, FlateOperatorerOgAvstand)
{
    struct Tilfelle {
        const char16_t* op;
        const char16_t* avstand;
        const char* slutt; // nullptr: refused
    } const tabell[] = {
        {u"Intersects", u"", "</gml:MultiPolygon></fes:Intersects></fes:Filter>"},
        {u"DWithin", u"50", "<fes:Distance uom=\"m\">50</fes:Distance></fes:DWithin></fes:Filter>"},
        {u"DWithin", u" 12.5 ", "<fes:Distance uom=\"m\">12.5</fes:Distance></fes:DWithin></fes:Filter>"},
        {u"Beyond", u"600", "<fes:Distance uom=\"m\">600</fes:Distance></fes:Beyond></fes:Filter>"},
        // What is not a number in the C locale goes nowhere.
        {u"DWithin", u"5,0", nullptr},
        {u"DWithin", u"", nullptr},
        {u"DWithin", u"1e3", nullptr},
        {u"Beyond", u"50</fes:Distance><x>", nullptr},
        // Operators the service did not announce.
        {u"Nearby", u"", nullptr},
        {u"dwithin", u"50", nullptr},
    };
    for (const Tilfelle& t : tabell) {
        CWFSTjeneste k;
        k.operatorer = {u"BBOX", u"Intersects", u"DWithin", u"Beyond"};
        k.operatorNavn = t.op;
        k.avstand = t.avstand;
        wtFlate(k);
        const std::string x = wtU8(k.LagFilterXml(25832, 0));
        if (!t.slutt) {
            EXPECT_TRUE(x.empty()) << wtU8(t.op) << " " << wtU8(t.avstand);
            EXPECT_TRUE(k.LagFilter(25832, 0).empty());
            continue;
        }
        ASSERT_GE(x.size(), std::string(t.slutt).size()) << x;
        EXPECT_EQ(x.substr(x.size() - std::string(t.slutt).size()), t.slutt) << x;
        EXPECT_NE(x.find("srsName=\"EPSG:25832\""), std::string::npos) << x;
        EXPECT_NE(x.find("596000,6648000"), std::string::npos) << x;
        // The whole document goes percent-encoded into the request.
        const std::u16string f = k.LagFilter(25832, 0);
        EXPECT_EQ(f.rfind(u"&FILTER=%3Cfes%3AFilter", 0), 0u);
        EXPECT_EQ(f.find_first_of(u"<>\"# &", 1), std::u16string::npos) << wtU8(f);
    }
    // No geometry: no filter.
    CWFSTjeneste k;
    k.operatorer = {u"Intersects"};
    k.operatorNavn = u"Intersects";
    EXPECT_TRUE(k.LagFilterXml(25832, 0).empty());
}

TEST(WfsFilter, GetFeatureForesporsel)
{
    CWFSTjeneste k;
    k.format = u"text/xml; subtype=gml/3.2.1";
    for (const char16_t* navn : {u"app:Bygning", u"app:Veg&x=1"}) {
        k.typer.push_back(std::make_unique<WfsObjekttype>());
        k.typer.back()->Name = navn;
    }
    struct {
        const char16_t* adresse;
        const char16_t* start;
    } const adresser[] = {
        {u"http://h/wfs", u"http://h/wfs?VERSION=2.0.0&SERVICE=WFS&REQUEST=GetFeature&SRSNAME="},
        {u"http://h/wfs?", u"http://h/wfs?VERSION=2.0.0&SERVICE=WFS&REQUEST=GetFeature&SRSNAME="},
        {u"http://h/wfs?map=a", u"http://h/wfs?map=a&VERSION=2.0.0&SERVICE=WFS&REQUEST=GetFeature&SRSNAME="},
        {u"http://h/wfs?REQUEST=GetFeature", u"http://h/wfs?REQUEST=GetFeature&SRSNAME="},
    };
    for (const auto& a : adresser) {
        k.getFeatureUrl = a.adresse;
        EXPECT_EQ(k.LagWfsForesporsel(25832).rfind(a.start, 0), 0u) << wtU8(k.LagWfsForesporsel(25832));
    }
    // No type selected: the key without "=".
    EXPECT_EQ(wtU8(k.LagWfsForesporsel(25832)).substr(wtU8(k.LagWfsForesporsel(25832)).find("&OUTPUTFORMAT")),
              "&OUTPUTFORMAT=text%2Fxml%3B%20subtype%3Dgml%2F3.2.1&RESOLVEDEPTH=%2A&COUNT=100000&TYPENAME");
    k.typer[0]->valgt = k.typer[1]->valgt = true;
    const std::string u = wtU8(k.LagWfsForesporsel(25833));
    EXPECT_NE(u.find("&SRSNAME=EPSG:25833&"), std::string::npos);
    EXPECT_EQ(u.substr(u.find("&TYPENAME=")), "&TYPENAME=app%3ABygning,app%3AVeg%26x%3D1");
}

TEST(WfsFilter, TrengerNyHenting)
{
    CWFSTjeneste k;
    k.operatorNavn = u"BBOX";
    EXPECT_TRUE(k.TrengerNyHenting(0, 0, 1000, 1000));
    k.MerkHentet();
    // Panning inside the fetched box: nothing; the same box: nothing.
    EXPECT_FALSE(k.TrengerNyHenting(100, 100, 900, 900));
    EXPECT_FALSE(k.TrengerNyHenting(0, 0, 1000, 1000));
    // Leaving it: a fetch.
    EXPECT_TRUE(k.TrengerNyHenting(500, 500, 1500, 1500));
    // Another operator: only while nothing is fetched.
    k.operatorNavn = u"Intersects";
    EXPECT_FALSE(k.TrengerNyHenting(5000, 5000, 6000, 6000));
    k.TomHentet();
    EXPECT_TRUE(k.TrengerNyHenting(0, 0, 1, 1));
}

TEST(WfsFilter, StotterKoordsys)
{
    WfsObjekttype t;
    t.crs = {u"", u"urn:ogc:def:crs:EPSG::25833", u"EPSG:4258"};
    EXPECT_TRUE(t.StotterKoordsys(25833));
    EXPECT_TRUE(t.StotterKoordsys(4258));
    EXPECT_FALSE(t.StotterKoordsys(25832));
    // No ":" or nothing after it: no match, nothing read past the end.
    t.crs = {u"25832", u"EPSG:", u"EPSG:25832x"};
    EXPECT_FALSE(t.StotterKoordsys(25832));
}

TEST(WfsFilter, CapabilitiesMedOgUtenPrefiks)
{
    const std::string dok = R"(<?xml version="1.0"?>
<wfs:WFS_Capabilities xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:ows="http://www.opengis.net/ows/1.1"
  xmlns:fes="http://www.opengis.net/fes/2.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns="http://www.opengis.net/wfs/2.0">
 <ows:OperationsMetadata>
  <ows:Operation name="GetCapabilities"><ows:DCP><ows:HTTP><ows:Get xlink:href="http://feil/"/></ows:HTTP></ows:DCP></ows:Operation>
  <ows:Operation name="GetFeature"><ows:DCP><ows:HTTP><ows:Get xlink:href="http://h/wfs?"/></ows:HTTP></ows:DCP>
   <ows:Parameter name="outputFormat"><ows:AllowedValues><ows:Value>application/gml+xml; version=3.2</ows:Value></ows:AllowedValues></ows:Parameter>
  </ows:Operation>
  <ows:Parameter name="outputFormat"><ows:AllowedValues><ows:Value>text/xml; subtype=gml/3.2.1</ows:Value></ows:AllowedValues></ows:Parameter>
  <ows:Parameter name="srsName"><ows:AllowedValues><ows:Value>EPSG:25833</ows:Value></ows:AllowedValues></ows:Parameter>
 </ows:OperationsMetadata>
 <FeatureTypeList>
  <FeatureType><Name>app:Bygning</Name><Title>app:Bygninger</Title><DefaultCRS>urn:ogc:def:crs:EPSG::25833</DefaultCRS>
   <OtherCRS>EPSG:25832</OtherCRS><OutputFormats><Format>gml32</Format></OutputFormats></FeatureType>
  <FeatureType><Name>Veg</Name><Title>Veger</Title></FeatureType>
 </FeatureTypeList>
 <fes:Filter_Capabilities><fes:Spatial_Capabilities><fes:SpatialOperators>
  <fes:SpatialOperator name="BBOX"/><fes:SpatialOperator name="Intersects"/><fes:SpatialOperator name="DWithin"/>
 </fes:SpatialOperators></fes:Spatial_Capabilities></fes:Filter_Capabilities>
</wfs:WFS_Capabilities>)";
    std::string uten = dok;
    for (const std::string f : {"<wfs:WFS_Capabilities", "</wfs:WFS_Capabilities"}) {
        const size_t p = uten.find(f);
        uten.replace(p, f.size(), f[1] == '/' ? "</WFS_Capabilities" : "<WFS_Capabilities");
    }
    const fs::path mappe = TestMappe() / "wfscap";
    fs::create_directories(mappe);
    CWFSTjeneste a, b;
    wtSkriv(mappe / "med.xml", dok);
    wtSkriv(mappe / "uten.xml", uten);
    ASSERT_TRUE(a.LesCapabilities(mappe / "med.xml"));
    ASSERT_TRUE(b.LesCapabilities(mappe / "uten.xml"));
    for (const CWFSTjeneste* k : {&a, &b}) {
        EXPECT_EQ(k->getFeatureUrl, u"http://h/wfs?");
        // The operation's own formats and those of the service.
        ASSERT_EQ(k->formater.size(), 2u);
        EXPECT_EQ(k->formater[0], u"application/gml+xml; version=3.2");
        EXPECT_EQ(k->formater[1], u"text/xml; subtype=gml/3.2.1");
        EXPECT_EQ(k->srsNavn, std::vector<std::u16string>{u"EPSG:25833"});
        ASSERT_EQ(k->typer.size(), 2u);
        EXPECT_EQ(k->typer[0]->Title, u"app:Bygninger");
        EXPECT_EQ(k->typer[0]->crs.size(), 2u);
        EXPECT_EQ(k->typer[0]->formater, std::vector<std::u16string>{u"gml32"});
        // No DefaultCRS: one empty text that matches nothing.
        EXPECT_EQ(k->typer[1]->crs, std::vector<std::u16string>{u""});
        EXPECT_EQ(k->operatorer.size(), 3u);
        EXPECT_EQ(k->vanligFilter, 1);
    }
}

// Capabilities as other servers write them: every WFS element under a
// prefix (and OWS and XLink under prefixes of their own), and the 1.1 and 1.0
// forms with their DefaultSRS, OtherSRS and SRS. The feature types are those
// GDAL's WFS driver lists from the same file, where it reads the form (its
// requests for more go to a closed port on loopback).
TEST(WfsFilter, CapabilitiesSomAndreTjenereSkriverDem)
{
    struct Tilfelle {
        const char* navn;
        std::string dok;
        std::vector<std::vector<std::u16string>> crs;
        std::u16string getFeature;
        bool gdal = true; // GDAL's driver reads the form from a file
    };
    const std::string adresse = "http://127.0.0.1:9/wfs?";
    const std::vector<Tilfelle> tilfeller = {
        {"2.0 med alt prefikset",
         R"(<?xml version="1.0"?>
<wfs:WFS_Capabilities version="2.0.0" xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:o="http://www.opengis.net/ows/1.1"
  xmlns:xl="http://www.w3.org/1999/xlink">
 <o:OperationsMetadata>
  <o:Operation name="GetFeature"><o:DCP><o:HTTP><o:Get xl:href=")" + adresse + R"("/></o:HTTP></o:DCP></o:Operation>
 </o:OperationsMetadata>
 <wfs:FeatureTypeList>
  <wfs:FeatureType><wfs:Name>app:Bygning</wfs:Name><wfs:Title>Bygninger</wfs:Title>
   <wfs:DefaultCRS>urn:ogc:def:crs:EPSG::25833</wfs:DefaultCRS><wfs:OtherCRS>urn:ogc:def:crs:EPSG::4326</wfs:OtherCRS></wfs:FeatureType>
  <wfs:FeatureType><wfs:Name>app:Veg</wfs:Name><wfs:Title>Veger</wfs:Title><wfs:DefaultCRS>urn:ogc:def:crs:EPSG::25832</wfs:DefaultCRS></wfs:FeatureType>
 </wfs:FeatureTypeList>
</wfs:WFS_Capabilities>)",
         {{u"urn:ogc:def:crs:EPSG::25833", u"urn:ogc:def:crs:EPSG::4326"}, {u"urn:ogc:def:crs:EPSG::25832"}},
         u"http://127.0.0.1:9/wfs?"},
        {"1.1 med DefaultSRS og OtherSRS",
         R"(<?xml version="1.0"?>
<WFS_Capabilities version="1.1.0" xmlns="http://www.opengis.net/wfs" xmlns:ows="http://www.opengis.net/ows"
  xmlns:xlink="http://www.w3.org/1999/xlink">
 <ows:OperationsMetadata>
  <ows:Operation name="GetFeature"><ows:DCP><ows:HTTP><ows:Get xlink:href=")" + adresse + R"("/></ows:HTTP></ows:DCP></ows:Operation>
 </ows:OperationsMetadata>
 <FeatureTypeList>
  <FeatureType><Name>app:Bygning</Name><Title>Bygninger</Title><DefaultSRS>EPSG:25833</DefaultSRS>
   <OtherSRS>EPSG:25832</OtherSRS><OtherSRS>EPSG:4326</OtherSRS></FeatureType>
 </FeatureTypeList>
</WFS_Capabilities>)",
         {{u"EPSG:25833", u"EPSG:25832", u"EPSG:4326"}},
         u"http://127.0.0.1:9/wfs?"},
        {"1.0 med SRS",
         R"(<?xml version="1.0"?>
<WFS_Capabilities version="1.0.0" xmlns="http://www.opengis.net/wfs">
 <Capability><Request><GetFeature><DCPType><HTTP><Get onlineResource=")" + adresse + R"("/></HTTP></DCPType></GetFeature></Request></Capability>
 <FeatureTypeList>
  <FeatureType><Name>Bygning</Name><Title>Bygninger</Title><SRS>EPSG:25833</SRS></FeatureType>
  <FeatureType><Name>Veg</Name><Title>Veger</Title><SRS>EPSG:25832</SRS></FeatureType>
 </FeatureTypeList>
</WFS_Capabilities>)",
         {{u"EPSG:25833"}, {u"EPSG:25832"}},
         u"http://127.0.0.1:9/wfs?", false},
    };
    const fs::path mappe = TestMappe() / "wfscap-andre";
    fs::create_directories(mappe);
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path fil = mappe / "cap.xml";
        wtSkriv(fil, t.dok);
        CWFSTjeneste k;
        ASSERT_TRUE(k.LesCapabilities(fil));
        EXPECT_EQ(k.getFeatureUrl, t.getFeature);
        ASSERT_EQ(k.typer.size(), t.crs.size());
        for (size_t i = 0; i < t.crs.size(); ++i)
            EXPECT_EQ(k.typer[i]->crs, t.crs[i]) << i;
        if (!t.gdal)
            continue;
        // The names and titles GDAL lists, in its order.
        const fs::path ut = mappe / "ogrinfo.txt";
        const int r = tirbotest::kjor({"ogrinfo", "-ro", "-so", "-q", fil.string()}, ut);
        ASSERT_EQ(r, 0) << tirbotest::lesFil(ut.string() + ".err");
        std::string vent;
        for (size_t i = 0; i < k.typer.size(); ++i)
            vent += std::to_string(i + 1) + ": " + wtU8(k.typer[i]->Name) + " (title: " + wtU8(k.typer[i]->Title) +
                    ")\n";
        EXPECT_EQ(tirbotest::lesFil(ut), vent);
    }
}

TEST(WfsFilter, FeatureCollectionGjenkjennes)
{
    EXPECT_TRUE(ErFeatureCollection("<?xml version='1.0'?>\n<!-- x -->\n<wfs:FeatureCollection a=\"1\">"));
    EXPECT_TRUE(ErFeatureCollection("\xEF\xBB\xBF<FeatureCollection/>"));
    EXPECT_FALSE(ErFeatureCollection("<?xml version='1.0'?><ows:ExceptionReport>"));
    EXPECT_FALSE(ErFeatureCollection("<!DOCTYPE x><wfs:FeatureCollection>"));
    EXPECT_FALSE(ErFeatureCollection("{\"type\":\"FeatureCollection\"}"));
    EXPECT_FALSE(ErFeatureCollection(""));
}

// ---- MapServer on loopback ----

namespace {



struct WtAdmin {
    CLagAdmin admin;
    WtAdmin()
    {
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
    }
    ~WtAdmin() { SettLagAdmin(nullptr); }
};

std::shared_ptr<CWFSTjeneste> wtKlient(const std::u16string& adresse, const fs::path& mappe, fs::path* capUt = nullptr)
{
    cTjenesteInfo info;
    info.Uuid = u"wfs-1";
    info.Title = u"MapServer WFS";
    info.DistributionProtocol = u"OGC:WFS";
    info.GetCapabilitiesUrl = adresse + u"/mapserv?";
    info.IsOpenData = u"true";
    fs::create_directories(mappe);
    fs::path cap;
    if (!HentCapabilities(info, mappe, cap))
        return nullptr;
    if (capUt)
        *capUt = cap;
    auto k = std::make_shared<CWFSTjeneste>();
    if (!k->LesCapabilities(cap))
        return nullptr;
    k->SettTjeneste(info);
    return k;
}

// The surfaces ("flater": Park and Tomt) as GML 3.2, limited to the view.
std::shared_ptr<CWFSTjeneste> wtFlateKlient(const std::u16string& adresse, const fs::path& mappe)
{
    auto k = wtKlient(adresse, mappe);
    if (!k || k->typer.empty())
        return nullptr;
    k->VelgObjekttype(k->typer[0].get());
    k->format = u"text/xml; subtype=gml/3.2.1";
    k->operatorNavn = u"BBOX";
    return k;
}

cLagTegneoppdrag wtOppdrag()
{
    cLagTegneoppdrag o;
    o.hjorner = {595500, 6650500, 598400, 6650500, 598400, 6647900, 595500, 6647900};
    o.bredde = 400;
    o.hoyde = 360;
    return o;
}

} // namespace

TEST(WfsLoopback, Capabilities)
{
    WEB_KREV_TJENER();
    const fs::path mappe = TestMappe() / "wfs-cap";
    fs::create_directories(mappe);
    fs::path cap;
    const auto k = wtKlient(adresse, mappe, &cap);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->vanligFilter, 0); // MapServer's namespace
    EXPECT_EQ(k->getFeatureUrl, adresse + u"/mapserv?");
    // MapServer lists its formats only under the GetFeature operation.
    EXPECT_NE(std::find(k->formater.begin(), k->formater.end(), u"text/xml; subtype=gml/3.2.1"), k->formater.end());
    ASSERT_EQ(k->typer.size(), 2u);
    EXPECT_EQ(k->typer[0]->Name, u"ms:flater");
    EXPECT_TRUE(k->typer[0]->StotterKoordsys(25832));
    for (const char16_t* op : {u"BBOX", u"Intersects", u"DWithin", u"Beyond"})
        EXPECT_NE(std::find(k->operatorer.begin(), k->operatorer.end(), op), k->operatorer.end()) << wtU8(op);
    // The same document without the "wfs:" prefix reads the same.
    std::ifstream inn(cap, std::ios::binary);
    std::string dok((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    for (const std::string f : {"<wfs:WFS_Capabilities", "</wfs:WFS_Capabilities"})
        dok.replace(dok.find(f), f.size(), f[1] == '/' ? "</WFS_Capabilities" : "<WFS_Capabilities");
    wtSkriv(mappe / "uten.xml", dok);
    CWFSTjeneste b;
    ASSERT_TRUE(b.LesCapabilities(mappe / "uten.xml"));
    EXPECT_EQ(b.typer.size(), k->typer.size());
    EXPECT_EQ(b.formater, k->formater);
    EXPECT_EQ(b.operatorer, k->operatorer);
    EXPECT_EQ(b.getFeatureUrl, k->getFeatureUrl);
    EXPECT_EQ(b.vanligFilter, 0);

    // And with every element under a prefix, OWS's under another one, as
    // other servers write them.
    const std::string alle = WebTestAllePrefikset(dok, "w", "http://www.opengis.net/wfs/2.0", {{"ows", "o"}});
    wtSkriv(mappe / "alle.xml", alle);
    CWFSTjeneste c;
    ASSERT_TRUE(c.LesCapabilities(mappe / "alle.xml")) << alle;
    ASSERT_EQ(c.typer.size(), k->typer.size());
    for (size_t i = 0; i < c.typer.size(); ++i) {
        EXPECT_EQ(c.typer[i]->Name, k->typer[i]->Name);
        EXPECT_EQ(c.typer[i]->crs, k->typer[i]->crs);
    }
    EXPECT_EQ(c.formater, k->formater);
    EXPECT_EQ(c.operatorer, k->operatorer);
    EXPECT_EQ(c.getFeatureUrl, k->getFeatureUrl);
    EXPECT_EQ(c.vanligFilter, 0);
}

TEST(WfsLoopback, OperatorerHentesOgTelles)
{
    WEB_KREV_TJENER();
    WtAdmin a;
    const auto k = wtKlient(adresse, TestMappe() / "wfs-op");
    ASSERT_TRUE(k);
    k->VelgObjekttype(k->typer[0].get()); // flater: Park and Tomt
    k->format = u"text/xml; subtype=gml/3.2.1";
    auto lag = a.admin.NyttLag(LT_WFS, u"WFS");
    lag->LagArbeidsmappe(u"wfs-op-test");
    auto del = std::make_shared<cWfsLag>(k);
    lag->SettWebDel(del);

    struct Tilfelle {
        const char16_t* op;
        const char16_t* avstand;
        int32_t objekter;
    } const tabell[] = {
        // The view holds both; the square is 1118 m from Park, 2280 m from Tomt.
        {u"BBOX", u"", 2}, {u"Intersects", u"", 0}, {u"DWithin", u"600", 0},
        {u"DWithin", u"2000", 1}, {u"Beyond", u"600", 2},
    };
    int32_t enGruppe = 0;
    for (const Tilfelle& t : tabell) {
        k->operatorNavn = t.op;
        k->avstand = t.avstand;
        k->TomHentet();
        wtFlate(*k);
        ASSERT_TRUE(lag->Tegn(wtOppdrag())) << wtU8(t.op);
        EXPECT_FALSE(k->HentetErTom()) << wtU8(t.op);
        const fs::path fil = del->Resultatfil();
        ASSERT_FALSE(fil.empty()) << wtU8(t.op);
        std::ifstream inn(fil, std::ios::binary);
        const std::string svar((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(ErFeatureCollection(svar));
        EXPECT_NE(svar.find("numberReturned=\"" + std::to_string(t.objekter) + "\""), std::string::npos)
            << wtU8(t.op) << " " << wtU8(t.avstand);
        if (t.objekter == 1)
            enGruppe = del->AntallGrupper();
        EXPECT_EQ(del->AntallGrupper() == 0, t.objekter == 0) << wtU8(t.op);
        // Only one answer stays in the folder.
        int gml = 0;
        for (const auto& e : fs::directory_iterator(fil.parent_path()))
            gml += e.path().extension() == ".gml";
        EXPECT_EQ(gml, 1);
    }
    EXPECT_GT(enGruppe, 0);
    // Intersects with a square on Park.
    {
        const double o[5] = {596500, 596600, 596600, 596500, 596500};
        const double n[5] = {6649300, 6649300, 6649400, 6649400, 6649300};
        cRegion r;
        r.SettPolygon(5, o, n, 22);
        k->operatorNavn = u"Intersects";
        k->TomHentet();
        k->SettFilter(r);
        ASSERT_TRUE(lag->Tegn(wtOppdrag()));
        EXPECT_EQ(del->AntallGrupper(), enGruppe);
    }
    // The picture shows the data.
    EXPECT_FALSE(lag->Bilde().isNull());
    a.admin.SlettLag(lag.get());
}

TEST(WfsLoopback, FeilSvarBeholderGamleData)
{
    WEB_KREV_TJENER();
    WtAdmin a;
    const auto k = wtFlateKlient(adresse, TestMappe() / "wfs-feil");
    ASSERT_TRUE(k);
    auto lag = a.admin.NyttLag(LT_WFS, u"WFS2");
    lag->LagArbeidsmappe(u"wfs-feil-test");
    auto del = std::make_shared<cWfsLag>(k);
    lag->SettWebDel(del);
    ASSERT_TRUE(lag->Tegn(wtOppdrag()));
    const int32_t grupper = del->AntallGrupper();
    const fs::path fil = del->Resultatfil();
    ASSERT_GT(grupper, 0);
    // An exception from the service (an unknown type): the old data stay,
    // and the fetched region stays empty so that the next drawing asks again.
    k->typer[0]->Name = u"finnes_ikke";
    k->TomHentet();
    ASSERT_TRUE(lag->Tegn(wtOppdrag()));
    EXPECT_EQ(del->AntallGrupper(), grupper);
    EXPECT_EQ(del->Resultatfil(), fil);
    EXPECT_TRUE(fs::exists(fil));
    EXPECT_TRUE(k->HentetErTom());
    // Answers that are no feature collection, or not GML: refused too.
    EXPECT_FALSE(del->TaImotSvar(*lag, "<ows:ExceptionReport/>"));
    EXPECT_FALSE(del->TaImotSvar(*lag, "<wfs:FeatureCollection><ikke lukket"));
    EXPECT_EQ(del->AntallGrupper(), grupper);
    EXPECT_EQ(del->Resultatfil(), fil);
    a.admin.SlettLag(lag.get());
    lag.reset();
    EXPECT_FALSE(fs::exists(fil));
}

// The answer is drawn as the layer's data: by the command file the set-up
// names when it draws with it (Park by its rule, Tomt chosen by no rule and
// left out), without it in the data's own colours, areas filled as a new
// WFS layer's set-up says.
TEST(WfsLoopback, SvaretTegnesEtterKommandofilen)
{
    WEB_KREV_TJENER();
    WtAdmin a;
    const auto k = wtFlateKlient(adresse, TestMappe() / "wfs-kom");
    ASSERT_TRUE(k);
    const fs::path kom = TestMappe() / "wfs-kom" / "Park.kom";
    wtSkriv(kom, ".ENHET 1\n"
                 ".GRUPPE-UTVALG Park\n"
                 "..VELG ..navn = Park\n"
                 "..BRUK-REGEL Rod\n"
                 ".DEF-TEGNEREGEL Rod\n"
                 "..TEGN-FLATE\n"
                 "...FARGE-RGB 255 0 0\n");
    auto lag = a.admin.NyttLag(LT_WFS, u"WFS-kom");
    lag->LagArbeidsmappe(u"wfs-kom-test");
    ASSERT_TRUE(lag->ByttKommandofil(plat::fromUtf8(kom.string())));
    lag->SettWebDel(std::make_shared<cWfsLag>(k));
    const auto rod = [](const QColor& c) {
        return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    struct Tilfelle {
        bool medKom;
        bool parkRod;
        bool tomtVises;
    } const tabell[] = {{true, true, false}, {false, false, true}};
    for (const Tilfelle& t : tabell) {
        cLagTegneoppsett akt, pas;
        lag->HentTegneoppsett(akt, pas);
        akt.MedKom = t.medKom;
        lag->SettTegneoppsettAktive(akt);
        ASSERT_TRUE(lag->Tegn(wtOppdrag())) << t.medKom;
        const QImage bilde = lag->Bilde();
        // Inside Park, off its representative point (in the view of
        // wtOppdrag Park is pixels 110-220 by 97-180, Tomt 276-372 by 14-83).
        const QColor park = bilde.pixelColor(135, 115);
        EXPECT_GT(park.alpha(), 0) << t.medKom;
        EXPECT_EQ(rod(park), t.parkRod) << t.medKom << " " << park.name(QColor::HexArgb).toStdString();
        int tomt = 0;
        for (int y = 8; y < 90; ++y)
            for (int x = 270; x < 379; ++x)
                tomt += bilde.pixelColor(x, y).alpha() > 0;
        EXPECT_EQ(tomt > 0, t.tomtVises) << t.medKom << " " << tomt;
        EXPECT_FALSE(rod(bilde.pixelColor(300, 30))) << t.medKom;
    }
    a.admin.SlettLag(lag.get());
}

// The WFS surfaces over the sample map, composed as the window
// shows them (saved with KOVLA_SKJERMBILDER).
TEST(WfsLoopback, OverOsloSammensatt)
{
    WEB_KREV_TJENER();
    CLagAdmin admin;
    admin.LagStandardlag();
    admin.SettFellesKoordsys(22, 0);
    admin.SettFellesKoordsysFlagg(true);
    SettLagAdmin(&admin);
    const LagPeker f = admin.Framgrunn();
    ASSERT_TRUE(f);
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    // A copy: its index is built beside it, not in the sample folder.
    const fs::path oslo = TestMappe() / "wfs-oslo-kart" / "Oslo.sos";
    fs::create_directories(oslo.parent_path());
    fs::copy_file(KOVLA_EKSEMPEL "/Oslo.sos", oslo, fs::copy_options::overwrite_existing);
    ASSERT_EQ(f->Base().LC_OpenSos(plat::fromUtf8(oslo.string()), LC_IDX_BYGG, 0, &fil, &status), 1);
    const auto k = wtKlient(WebTestAdresse(), TestMappe() / "wfs-oslo");
    ASSERT_TRUE(k);
    k->VelgObjekttype(k->typer[0].get()); // one type at a time, as the dialog chooses
    k->format = u"text/xml; subtype=gml/3.2.1";
    k->operatorNavn = u"BBOX";
    f->ByttKommandofil(plat::fromUtf8(KOVLA_EKSEMPEL "/Eksempel.kom"));
    auto lag = admin.NyttLag(LT_WFS, u"MapServer WFS");
    lag->LagArbeidsmappe(u"wfs-oslo-test");
    // The map by its rules; the fetched surfaces in a colour of their own.
    cLagTegneoppsett a, p;
    f->HentTegneoppsett(a, p);
    a.MedKom = true;
    f->SettTegneoppsettAktive(a);
    lag->HentTegneoppsett(a, p);
    a.BrukFastFargeUtenKom = true;
    a.FastFargeUtenKom = 0x1E50DC;
    a.StrekBredde = 0.6;
    a.Flater = true;
    lag->SettTegneoppsettAktive(a);
    auto del = std::make_shared<cWfsLag>(k);
    lag->SettWebDel(del);
    cLagTegneoppdrag o;
    o.hjorner = {596000, 6650500, 598400, 6650500, 598400, 6649000, 596000, 6649000};
    o.bredde = 640;
    o.hoyde = 400;
    ASSERT_TRUE(admin.TegnAlleLag(o));
    EXPECT_GT(del->AntallGrupper(), 0);
    QImage vindu(o.bredde, o.hoyde, QImage::Format_ARGB32_Premultiplied);
    vindu.fill(Qt::white);
    admin.OppdaterSkjerm(vindu);
    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER"); mappe && *mappe)
        vindu.save(QString::fromUtf8((fs::path(mappe) / "s6i46-wfs-over-oslo.png").c_str()));
    // A view inside the fetched one fetches nothing: the answer stays.
    const fs::path svar = del->Resultatfil();
    cLagTegneoppdrag smal;
    smal.hjorner = {596500, 6650000, 597500, 6650000, 597500, 6649500, 596500, 6649500};
    smal.bredde = 400;
    smal.hoyde = 200;
    ASSERT_TRUE(lag->Tegn(smal));
    EXPECT_EQ(del->Resultatfil(), svar);
    admin.SlettLag(lag.get());
    lag.reset();
    SettLagAdmin(nullptr);
}
