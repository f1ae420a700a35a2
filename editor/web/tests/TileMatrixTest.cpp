// Reading tile matrix sets from capabilities documents and choosing the
// matrix for a view.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CWebTjeneste.h"
#include "Number.h"
#include "TirboTestHjelp.h"

namespace {

std::vector<std::unique_ptr<TileMatrixSet>> tmLes(const char* xml)
{
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(xml));
    WebFastePrefikser(d);
    std::vector<std::unique_ptr<TileMatrixSet>> sett;
    sett.push_back(std::make_unique<TileMatrixSet>());  // replaced by the reader
    LesTileMatrixSets(d, sett);
    return sett;
}

constexpr const char* kTmCapabilities = R"(<?xml version="1.0"?>
<Capabilities xmlns="http://www.opengis.net/wmts/1.0" xmlns:ows="http://www.opengis.net/ows/1.1">
 <Contents>
  <TileMatrixSet>
   <ows:Identifier>utm33n</ows:Identifier>
   <ows:SupportedCRS>urn:ogc:def:crs:EPSG::25833</ows:SupportedCRS>
   <TileMatrix>
    <ows:Identifier>0</ows:Identifier>
    <ScaleDenominator>77371428.57142858</ScaleDenominator>
    <TopLeftCorner>-1000.5 2000.25</TopLeftCorner>
    <TileWidth>256</TileWidth><TileHeight>128</TileHeight>
    <MatrixWidth>3</MatrixWidth><MatrixHeight>2</MatrixHeight>
   </TileMatrix>
   <TileMatrix>
    <ows:Identifier>1</ows:Identifier>
    <ScaleDenominator>38685714.28571429</ScaleDenominator>
    <TopLeftCorner>-2500000,9045984</TopLeftCorner>
    <TileWidth>256</TileWidth><TileHeight>256</TileHeight>
    <MatrixWidth>6</MatrixWidth><MatrixHeight>4</MatrixHeight>
   </TileMatrix>
  </TileMatrixSet>
  <TileMatrixSet>
   <ows:Identifier>wgs84</ows:Identifier>
   <ows:SupportedCRS>EPSG:4326</ows:SupportedCRS>
  </TileMatrixSet>
 </Contents>
</Capabilities>)";

}  // namespace

TEST(TileMatrix, LesesFraCapabilities)
{
    const auto sett = tmLes(kTmCapabilities);
    ASSERT_EQ(sett.size(), 2u);
    const TileMatrixSet& s = *sett[0];
    EXPECT_EQ(s.Identifier, u"utm33n");
    EXPECT_EQ(s.SupportedCRS, u"urn:ogc:def:crs:EPSG::25833");
    EXPECT_EQ(s.epsg, 25833);
    ASSERT_EQ(s.matriser.size(), 2u);
    const TileMatrix& m = s.matriser[0];
    EXPECT_EQ(m.Identifier, u"0");
    EXPECT_DOUBLE_EQ(m.ScaleDenominator, 77371428.57142858);
    EXPECT_DOUBLE_EQ(m.topVenstreOst, -1000.5);
    EXPECT_DOUBLE_EQ(m.topVenstreNord, 2000.25);
    EXPECT_EQ(m.TileWidth, 256);
    EXPECT_EQ(m.TileHeight, 128);
    EXPECT_EQ(m.MatrixWidth, 3);
    EXPECT_EQ(m.MatrixHeight, 2);
    // A comma separates the corner's two numbers too.
    EXPECT_DOUBLE_EQ(s.matriser[1].topVenstreOst, -2500000);
    EXPECT_DOUBLE_EQ(s.matriser[1].topVenstreNord, 9045984);
    EXPECT_EQ(sett[1]->epsg, 4326);
    EXPECT_TRUE(sett[1]->matriser.empty());
    EXPECT_EQ(sett[1]->VelgMatrix(1000, 1000, 96), nullptr);
}

// The WMTS namespace under a prefix of its own, the OWS one under another:
// the same sets as with the usual prefixes.
TEST(TileMatrix, PrefiksPaaRotenLesesSomUten)
{
    const auto sett = tmLes(R"(<wmts:Capabilities xmlns:wmts="http://www.opengis.net/wmts/1.0"
        xmlns:o="http://www.opengis.net/ows/1.1"><wmts:Contents><wmts:TileMatrixSet>
        <o:Identifier>x</o:Identifier><o:SupportedCRS>urn:ogc:def:crs:EPSG::3857</o:SupportedCRS>
        <wmts:TileMatrix><o:Identifier>0</o:Identifier><wmts:TileWidth>256</wmts:TileWidth></wmts:TileMatrix>
        </wmts:TileMatrixSet></wmts:Contents></wmts:Capabilities>)");
    ASSERT_EQ(sett.size(), 1u);
    EXPECT_EQ(sett[0]->Identifier, u"x");
    EXPECT_EQ(sett[0]->epsg, 3857);
    ASSERT_EQ(sett[0]->matriser.size(), 1u);
    EXPECT_EQ(sett[0]->matriser[0].TileWidth, 256);
}

// The system of a set and the order of its corner's numbers: CRS84 is WGS 84
// with east first, the old web code 900913 is 3857, and a geographic EPSG
// URN gives north first.
TEST(TileMatrix, KoordsysOgAkserekkefolge)
{
    struct Tilfelle {
        const char* crs;
        int32_t epsg;
        bool grader;
        double ost, nord; // the corner "-180 90" read
    };
    const Tilfelle tilfeller[] = {
        {"urn:ogc:def:crs:OGC:1.3:CRS84", 4326, true, -180, 90},
        {"urn:ogc:def:crs:OGC::CRS84", 4326, true, -180, 90},
        {"urn:ogc:def:crs:EPSG::4326", 4326, true, 90, -180},
        {"urn:ogc:def:crs:EPSG::900913", 3857, false, -180, 90},
        {"EPSG:900913", 3857, false, -180, 90},
        {"urn:ogc:def:crs:EPSG:6.18.3:3857", 3857, false, -180, 90},
        // Beyond 16 bits: the code itself, not a cut one.
        {"urn:ogc:def:crs:EPSG::102100", 102100, false, -180, 90},
        {"EPSG:65536", 65536, false, -180, 90},
        // Wrapped in white space, as some producers write it.
        {"urn:ogc:def:crs:OGC:1.3:CRS84\n            ", 4326, true, -180, 90},
        {"\n\t urn:ogc:def:crs:EPSG::4326\r\n ", 4326, true, 90, -180},
        {" EPSG:900913 ", 3857, false, -180, 90},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.crs);
        const std::string xml = std::string(R"(<Capabilities xmlns="http://www.opengis.net/wmts/1.0"
            xmlns:ows="http://www.opengis.net/ows/1.1"><Contents><TileMatrixSet><ows:Identifier>s</ows:Identifier>
            <ows:SupportedCRS>)") + t.crs + R"(</ows:SupportedCRS><TileMatrix><ows:Identifier>0</ows:Identifier>
            <TopLeftCorner>-180 90</TopLeftCorner></TileMatrix></TileMatrixSet></Contents></Capabilities>)";
        const auto sett = tmLes(xml.c_str());
        ASSERT_EQ(sett.size(), 1u);
        EXPECT_EQ(sett[0]->epsg, t.epsg);
        EXPECT_EQ(sett[0]->grader, t.grader);
        // A layer of the set is offered for its own system only, never for
        // a view without one.
        WmtsLag lag;
        lag.sett.push_back(sett[0].get());
        EXPECT_TRUE(lag.StotterKoordsys(t.epsg));
        EXPECT_FALSE(lag.StotterKoordsys(kWebIngenEpsg));
        ASSERT_EQ(sett[0]->matriser.size(), 1u);
        EXPECT_DOUBLE_EQ(sett[0]->matriser[0].topVenstreOst, t.ost);
        EXPECT_DOUBLE_EQ(sett[0]->matriser[0].topVenstreNord, t.nord);
    }
}

namespace {

// A: tiles of 100 ground units, B: of 62.5; both 100 pixels wide.
TileMatrixSet tmToNivaaer()
{
    TileMatrixSet s;
    for (double g : {100.0, 62.5}) {
        TileMatrix m;
        m.ScaleDenominator = g / (0.00028 * 100);
        m.TileWidth = m.TileHeight = 100;
        m.MatrixWidth = m.MatrixHeight = 50;
        s.matriser.push_back(m);
    }
    return s;
}

}  // namespace

TEST(TileMatrix, ValgEtterBakkebreddePikselbreddeOgDpi)
{
    const TileMatrixSet s = tmToNivaaer();
    struct Tilfelle {
        double bakke;
        int32_t piksler;
        double dpi;
        int forventet;
    };
    // 750 units on 1000 pixels: 7.5 tiles of A. At 96 dpi 10 tiles of pixels
    // are needed (7.5 / 10 too coarse), so B (12 tiles); at 120 dpi d is
    // 800 + 20 = 820, 9 tiles, and A fits.
    const Tilfelle tabell[] = {
        {750, 1000, 96, 1},
        {750, 1000, 120, 0},
        {750, 1000, 0, 1},           // no dpi: 96
        {900, 1000, 96, 0},          // 9 of 10: A
        {800.000005, 1000, 96, 1},   // just above 0.8, not above the single-precision 0.8
        {800.0001, 1000, 96, 0},     // above it
        {0, 1000, 96, 0},            // no ground width: the first
        {750, 0, 96, 0},             // no pixels: the first
        {1000, 1000, 96, 0},         // 10 tiles of A on 10 of pixels
        {5000, 1000, 96, 0},         // 50 and 80 tiles: none below 15, the first
    };
    for (const Tilfelle& t : tabell) {
        const TileMatrix* m = s.VelgMatrix(t.bakke, t.piksler, t.dpi);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m - s.matriser.data(), t.forventet) << t.bakke << " " << t.piksler << " " << t.dpi;
    }
}

TEST(TileMatrix, UtenFlisbreddeGirBaklengsSisteMatrise)
{
    TileMatrixSet s = tmToNivaaer();
    for (TileMatrix& m : s.matriser)
        m.TileWidth = 0;
    EXPECT_EQ(s.VelgMatrix(750, 1000, 96), &s.matriser.back());
}

TEST(TileMatrix, DpiFraKroken)
{
    const TileMatrixSet s = tmToNivaaer();
    SettTileMatrixDpiKilde([] { return 120; });
    EXPECT_EQ(TileMatrixDpi(), 120);
    EXPECT_EQ(s.VelgMatrix(750, 1000), &s.matriser[0]);
    SettTileMatrixDpiKilde([] { return 0; });
    EXPECT_EQ(TileMatrixDpi(), 96);
    EXPECT_EQ(s.VelgMatrix(750, 1000), &s.matriser[1]);
    SettTileMatrixDpiKilde(nullptr);
    EXPECT_EQ(TileMatrixDpi(), 96);
}

// The corner of a set in each system's axis order, read as GDAL's WMTS
// driver reads the same capabilities file (its requests go nowhere: the
// file alone gives the corner).
TEST(TileMatrix, HjornetSomGdalLeserDet)
{
    struct Tilfelle {
        const char* crs;
        const char* hjorne;
    };
    const Tilfelle tilfeller[] = {
        {"urn:ogc:def:crs:OGC:1.3:CRS84", "-180 90"},
        {"urn:ogc:def:crs:EPSG::4326", "90 -180"},
        {"urn:ogc:def:crs:EPSG::900913", "-20037508.3427892 20037508.3427892"},
        {"urn:ogc:def:crs:EPSG::25833", "-2500000 9045984"},
    };
    const tirbotest::TempKatalog tmp;
    const std::filesystem::path& mappe = tmp.sti();
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.crs);
        const std::string xml = std::string(R"(<?xml version="1.0"?>
<Capabilities xmlns="http://www.opengis.net/wmts/1.0" xmlns:ows="http://www.opengis.net/ows/1.1"
  xmlns:xlink="http://www.w3.org/1999/xlink" version="1.0.0">
 <ows:OperationsMetadata><ows:Operation name="GetTile"><ows:DCP><ows:HTTP><ows:Get xlink:href="http://127.0.0.1:9/wmts?">
  <ows:Constraint name="GetEncoding"><ows:AllowedValues><ows:Value>KVP</ows:Value></ows:AllowedValues></ows:Constraint>
 </ows:Get></ows:HTTP></ows:DCP></ows:Operation></ows:OperationsMetadata>
 <Contents>
  <Layer><ows:Title>L</ows:Title><ows:Identifier>l</ows:Identifier><Style isDefault="true"><ows:Identifier>s</ows:Identifier></Style>
   <Format>image/png</Format><TileMatrixSetLink><TileMatrixSet>m</TileMatrixSet></TileMatrixSetLink></Layer>
  <TileMatrixSet><ows:Identifier>m</ows:Identifier><ows:SupportedCRS>)") + t.crs + R"(</ows:SupportedCRS>
   <TileMatrix><ows:Identifier>0</ows:Identifier><ScaleDenominator>279541132.0143589</ScaleDenominator>
    <TopLeftCorner>)" + t.hjorne + R"(</TopLeftCorner><TileWidth>256</TileWidth><TileHeight>256</TileHeight>
    <MatrixWidth>2</MatrixWidth><MatrixHeight>1</MatrixHeight></TileMatrix>
  </TileMatrixSet>
 </Contents>
</Capabilities>
)";
        const std::filesystem::path fil = mappe / "wmts.xml";
        std::ofstream(fil, std::ios::binary) << xml;
        CWMTSTjeneste w;
        ASSERT_TRUE(w.LesCapabilities(fil));
        ASSERT_EQ(w.sett.size(), 1u);
        ASSERT_EQ(w.sett[0]->matriser.size(), 1u);
        const std::filesystem::path ut = mappe / "gdalinfo.txt";
        ASSERT_EQ(tirbotest::kjor({"gdalinfo", "WMTS:" + fil.string()}, ut), 0) << tirbotest::lesFil(ut.string() + ".err");
        const std::string info = tirbotest::lesFil(ut);
        const size_t p = info.find("Upper Left  (");
        ASSERT_NE(p, std::string::npos) << info;
        double x = 0, y = 0;
        ASSERT_EQ(plat::scan(info.c_str() + p + 13, "%lf ,%lf", &x, &y), 2) << info.substr(p, 80);
        EXPECT_NEAR(w.sett[0]->matriser[0].topVenstreOst, x, 0.001);
        EXPECT_NEAR(w.sett[0]->matriser[0].topVenstreNord, y, 0.001);
    }
}
