// The capabilities readers (WMS 1.3.0 and 1.1.1, WMTS with a projected and a
// geographic set), the layer tree and its LAYERS parameter, the GetMap
// request, the tile matrix choice and the tiles of a view: negative rows,
// views wider than the matrix, cache folders, the corner order of
// geographic sets and the cap on tiles.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CWebTjeneste.h"
#include "PaskoTilgang.h"
#include "PrefiksTestHjelp.h"
#include "TegneTestHjelp.h"
#include "UT_Sti.h"
#include "WfsTjeneste.h"

namespace fs = std::filesystem;

namespace {

// LesCapabilities reads from a path, so each document goes to disk first. Binary mode keeps the
// bytes as written, and the temporary stream is closed at the end of its statement, so the file is
// complete when the path is returned. A name used twice overwrites the earlier file.
fs::path ktFil(const std::string& navn, const std::string& innhold)
{
    const fs::path m = TestMappe() / "klient";
    fs::create_directories(m);
    std::ofstream(m / navn, std::ios::binary) << innhold;
    return m / navn;
}

// Holds the cases the layer tree must cope with: systems given on the parent only, one of them in
// URN form, a group without Name, a layer with a time dimension, and a layer name containing '&'.
// The GetMap address already has a query.
const char* kWms130 = R"(<?xml version="1.0"?>
<WMS_Capabilities version="1.3.0" xmlns:xlink="http://www.w3.org/1999/xlink">
 <Capability>
  <Request>
   <GetMap><Format>image/png</Format><Format>image/jpeg</Format>
    <DCPType><HTTP><Get><OnlineResource xlink:href="https://kart.example/wms?map=a"/></Get></HTTP></DCPType></GetMap>
   <GetFeatureInfo><Format>text/html</Format>
    <DCPType><HTTP><Get><OnlineResource xlink:href="https://kart.example/info?"/></Get></HTTP></DCPType></GetFeatureInfo>
  </Request>
  <Layer><Title>Topp</Title><CRS>EPSG:25833</CRS><CRS>urn:ogc:def:crs:EPSG::25832</CRS>
   <Layer queryable="1"><Name>veg</Name><Title>Veg</Title>
    <Dimension name="time" units="ISO8601" default="2020">2019/2021/P1Y</Dimension></Layer>
   <Layer><Title>Gruppe</Title>
    <Layer><Name>hus</Name><Title>Hus</Title><CRS>EPSG:4258</CRS></Layer>
    <Layer><Name>a&amp;b</Name><Title>Rart navn</Title></Layer>
   </Layer>
  </Layer>
 </Capability>
</WMS_Capabilities>)";

// The older form: SRS elements instead of CRS, another root element and no Format for GetMap.
const char* kWms111 = R"(<?xml version="1.0"?>
<WMT_MS_Capabilities version="1.1.1" xmlns:xlink="http://www.w3.org/1999/xlink"><Capability>
 <Request><GetMap><DCPType><HTTP><Get><OnlineResource xlink:href="http://h/ms?"/></Get></HTTP></DCPType></GetMap></Request>
 <Layer><Title>A</Title><SRS>EPSG:25832</SRS><Layer><Name>b</Name><Title>B</Title></Layer></Layer>
</Capability></WMT_MS_Capabilities>)";

// A pixel is ScaleDenominator x 0.00028 m, so the two projected matrices have pixels of 1000 m and
// 1 m and tiles of 256 km and 256 m. Their corner is written east first (0, 1000000). The
// geographic set has two tiles of 180 degrees and writes its corner north first (90, -180). The
// layer's title is empty on purpose, for the fallback to its identifier.
const char* kWmts = R"(<?xml version="1.0"?>
<Capabilities xmlns:ows="http://www.opengis.net/ows/1.1" version="1.0.0">
 <ows:ServiceIdentification><ows:Title>Fliser</ows:Title><ows:ServiceTypeVersion>1.0.0</ows:ServiceTypeVersion></ows:ServiceIdentification>
 <Contents>
  <Layer><ows:Title></ows:Title><ows:Identifier>a:b</ows:Identifier>
   <Style isDefault="true"><ows:Identifier>standard</ows:Identifier></Style>
   <Format>image/png</Format><Format>image/jpeg</Format>
   <TileMatrixSetLink><TileMatrixSet>EPSG:25833</TileMatrixSet></TileMatrixSetLink>
   <TileMatrixSetLink><TileMatrixSet>geo</TileMatrixSet></TileMatrixSetLink>
  </Layer>
  <TileMatrixSet><ows:Identifier>EPSG:25833</ows:Identifier><ows:SupportedCRS>urn:ogc:def:crs:EPSG::25833</ows:SupportedCRS>
   <TileMatrix><ows:Identifier>EPSG:25833:0</ows:Identifier><ScaleDenominator>3571428.5714285714</ScaleDenominator>
    <TopLeftCorner>0 1000000</TopLeftCorner><TileWidth>256</TileWidth><TileHeight>256</TileHeight><MatrixWidth>4</MatrixWidth><MatrixHeight>4</MatrixHeight></TileMatrix>
   <TileMatrix><ows:Identifier>EPSG:25833:5</ows:Identifier><ScaleDenominator>3571.4285714285714</ScaleDenominator>
    <TopLeftCorner>0 1000000</TopLeftCorner><TileWidth>256</TileWidth><TileHeight>256</TileHeight><MatrixWidth>4000</MatrixWidth><MatrixHeight>4000</MatrixHeight></TileMatrix>
  </TileMatrixSet>
  <TileMatrixSet><ows:Identifier>geo</ows:Identifier><ows:SupportedCRS>urn:ogc:def:crs:EPSG::4258</ows:SupportedCRS>
   <TileMatrix><ows:Identifier>0</ows:Identifier><ScaleDenominator>279541132.0143589</ScaleDenominator>
    <TopLeftCorner>90 -180</TopLeftCorner><TileWidth>256</TileWidth><TileHeight>256</TileHeight><MatrixWidth>2</MatrixWidth><MatrixHeight>1</MatrixHeight></TileMatrix>
  </TileMatrixSet>
 </Contents>
</Capabilities>)";

// The bounds come as west, south, east, north, then the size in pixels. Type 0 is a plane view;
// geographic views have to pass their own kind.
cWebUtsnitt ktUtsnitt(double v, double s, double o, double n, int32_t b, int32_t h, int32_t epsg, int32_t type = 0)
{
    cWebUtsnitt u;
    u.omraade = {v, s, o, n, b, h, type};
    u.epsg = epsg;
    return u;
}

} // namespace

TEST(Klient, Wms130LagtreOgForesporsel)
{
    CWMSTjeneste w;
    ASSERT_TRUE(w.LesCapabilities(ktFil("wms130.xml", kWms130)));
    EXPECT_EQ(w.versjon, u"1.3.0");
    EXPECT_EQ(w.getMapUrl, u"https://kart.example/wms?map=a");
    EXPECT_EQ(w.getMapFormater, (std::vector<std::u16string>{u"image/png", u"image/jpeg"}));
    EXPECT_EQ(w.infoFormater, (std::vector<std::u16string>{u"text/html"}));
    ASSERT_EQ(w.lag.size(), 1u);
    const WmsLag& topp = *w.lag[0];
    ASSERT_EQ(topp.barn.size(), 2u);
    EXPECT_TRUE(topp.barn[0]->queryable);
    // Set by the Dimension element named "time", whose text becomes tidOmfang unchanged.
    EXPECT_TRUE(topp.barn[0]->harTid);
    EXPECT_EQ(topp.barn[0]->tidOmfang, u"2019/2021/P1Y");
    EXPECT_TRUE(w.HarTidsdimensjon());
    const WmsLag& hus = *topp.barn[1]->barn[0];
    // Its own system, and its ancestors' (the URN form too).
    EXPECT_TRUE(WmsLagStotterKoordsys(hus, 4258));
    EXPECT_TRUE(WmsLagStotterKoordsys(hus, 25833));
    EXPECT_TRUE(WmsLagStotterKoordsys(hus, 25832));
    EXPECT_FALSE(WmsLagStotterKoordsys(hus, 25835));
    // The group has two children, so index 5 is outside and gives null.
    EXPECT_EQ(topp.barn[1]->HentUnderlag(5), nullptr);

    // With nothing selected the parameter is still written, only empty.
    EXPECT_EQ(LagLayersParameter(w.lag), u"&LAYERS=");
    // A selected group without Name: its selected named children.
    topp.barn[1]->barn[0]->SettValgt(true);
    topp.barn[1]->barn[1]->SettValgt(true);
    // Selecting the children does not by itself settle the group; this call works that out from
    // below. Both children are chosen, so the group becomes chosen, while the top layer does not
    // because "veg" is still off.
    w.OppdaterGruppevalg();
    EXPECT_TRUE(topp.barn[1]->valgt);
    EXPECT_FALSE(topp.valgt);
    // Each name is encoded on its own, so the '&' inside "a&b" becomes %26 while the comma between
    // names stays a separator.
    EXPECT_EQ(LagLayersParameter(w.lag), u"&LAYERS=hus,a%26b");
    w.VelgAlleLag(true);
    // The names follow the order of the document, and groups without Name add nothing even when
    // they are selected.
    EXPECT_EQ(LagLayersParameter(w.lag), u"&LAYERS=veg,hus,a%26b");

    w.bildeformat = u"image/png";
    // In mode 4 the text in tidsverdi is what ends up in TIME, with its slash encoded.
    w.tidsmodus = 4;
    w.tidsverdi = u"2020-01-01/2020-12-31";
    w.bakgrunnsfarge = 0x0000FF;
    // The request joins on with '&' because the address already has "?map=a". It goes out as
    // version 1.1.1 although the document is 1.3.0, which is why the system is named SRS and not
    // CRS. STYLES is sent empty, and TRANSPARENT=TRUE comes from the default, as the test does not
    // set it.
    EXPECT_EQ(w.LagGetMap(25833), u"https://kart.example/wms?map=a&VERSION=1.1.1&SERVICE=WMS&REQUEST=GetMap"
                                  u"&LAYERS=veg,hus,a%26b&STYLES=&FORMAT=image%2Fpng&TRANSPARENT=TRUE"
                                  u"&BGCOLOR=0xFF0000&SRS=EPSG:25833&TIME=2020-01-01%2F2020-12-31");
}

// The same documents with every element under a prefix of its own and the
// OWS and XLink namespaces under other prefixes read as the originals.
TEST(Klient, PrefikseneErDokumentetsEgne)
{
    std::string wms = kWms130;
    // 17 is the length of "<WMS_Capabilities", so the namespace lands right after the element
    // name, as its first attribute.
    wms.insert(wms.find("<WMS_Capabilities") + 17, " xmlns=\"http://www.opengis.net/wms\"");
    CWMSTjeneste a, b;
    ASSERT_TRUE(a.LesCapabilities(ktFil("wms-a.xml", wms)));
    // Here the elements carry a prefix and xlink is called "xl", so a reader looking for the
    // literal "xlink:href" would find no address.
    ASSERT_TRUE(b.LesCapabilities(
        ktFil("wms-b.xml", WebTestAllePrefikset(kWms130, "wms", "http://www.opengis.net/wms", {{"xlink", "xl"}}))));
    for (const CWMSTjeneste* w : {&a, &b}) {
        EXPECT_EQ(w->versjon, u"1.3.0");
        EXPECT_EQ(w->getMapUrl, u"https://kart.example/wms?map=a");
        EXPECT_EQ(w->getFeatureInfoUrl, u"https://kart.example/info?");
        ASSERT_EQ(w->lag.size(), 1u);
        ASSERT_EQ(w->lag[0]->barn.size(), 2u);
        EXPECT_EQ(w->lag[0]->barn[1]->barn[0]->Name, u"hus");
        EXPECT_EQ(w->lag[0]->barn[1]->barn[0]->crs, std::vector<std::u16string>{u"EPSG:4258"});
    }
    std::string wmts = kWmts;
    // 13 is the length of "<Capabilities". The prefixed variant below is made from this changed
    // text, so both documents carry the WMTS namespace.
    wmts.insert(wmts.find("<Capabilities") + 13, " xmlns=\"http://www.opengis.net/wmts/1.0\"");
    CWMTSTjeneste c, d;
    ASSERT_TRUE(c.LesCapabilities(ktFil("wmts-c.xml", wmts)));
    ASSERT_TRUE(d.LesCapabilities(
        ktFil("wmts-d.xml", WebTestAllePrefikset(wmts, "wmts", "http://www.opengis.net/wmts/1.0", {{"ows", "o"}}))));
    for (const CWMTSTjeneste* w : {&c, &d}) {
        EXPECT_EQ(w->tittel, u"Fliser");
        ASSERT_EQ(w->lag.size(), 1u);
        EXPECT_EQ(w->lag[0]->Identifier, u"a:b");
        ASSERT_EQ(w->lag[0]->sett.size(), 2u);
        EXPECT_EQ(w->lag[0]->sett[0]->epsg, 25833);
        EXPECT_EQ(w->lag[0]->sett[0]->matriser.size(), 2u);
        EXPECT_EQ(w->lag[0]->sett[1]->epsg, 4258);
    }
}

// A document without GetMap formats is still accepted, with an empty list. versjon also stays
// empty for this root element, even though it has a version attribute.
TEST(Klient, Wms111MedSrs)
{
    CWMSTjeneste w;
    ASSERT_TRUE(w.LesCapabilities(ktFil("wms111.xml", kWms111)));
    EXPECT_TRUE(w.versjon.empty());
    EXPECT_EQ(w.getMapUrl, u"http://h/ms?");
    EXPECT_TRUE(w.getMapFormater.empty());
    ASSERT_EQ(w.lag.size(), 1u);
    EXPECT_EQ(w.lag[0]->crs, (std::vector<std::u16string>{u"EPSG:25832"}));
    // The child has no SRS of its own; it gets the system from its parent.
    EXPECT_TRUE(WmsLagStotterKoordsys(*w.lag[0]->barn[0], 25832));
    // Text that is not well-formed XML makes the reading fail, also on an object that has been
    // filled before.
    EXPECT_FALSE(w.LesCapabilities(ktFil("tull.xml", "<ikke xml")));
}

// System names and addresses wrapped in line ends, tabs and indents, as some
// producers write them, are read as the names and addresses they are.
TEST(Klient, CrsOgAdresserMedBlankeRundt)
{
    // The tab stands in an ordinary literal of its own, since a raw string would keep \t as two
    // characters.
    const std::string wms = R"(<?xml version="1.0"?>
<WMS_Capabilities version="1.3.0" xmlns:xlink="http://www.w3.org/1999/xlink"><Capability>
 <Request><GetMap><DCPType><HTTP><Get><OnlineResource xlink:href="
     https://kart.example/wms?map=a
   "/></Get></HTTP></DCPType></GetMap></Request>
 <Layer><Title>A</Title><CRS>
     EPSG:25833
   </CRS><CRS>)" "\t" R"(urn:ogc:def:crs:EPSG::25832 </CRS><Layer><Name>b</Name><Title>B</Title></Layer></Layer>
</Capability></WMS_Capabilities>)";
    CWMSTjeneste w;
    ASSERT_TRUE(w.LesCapabilities(ktFil("wms-blanke.xml", wms)));
    // An XML parser turns line ends in an attribute into spaces but does not remove them, so the
    // address has to be trimmed after parsing.
    EXPECT_EQ(w.getMapUrl, u"https://kart.example/wms?map=a");
    ASSERT_EQ(w.lag.size(), 1u);
    EXPECT_EQ(w.lag[0]->crs, (std::vector<std::u16string>{u"EPSG:25833", u"urn:ogc:def:crs:EPSG::25832"}));
    EXPECT_TRUE(WmsLagStotterKoordsys(*w.lag[0]->barn[0], 25833));
    EXPECT_TRUE(WmsLagStotterKoordsys(*w.lag[0]->barn[0], 25832));

    // Two sets: the first names its system as CRS84, with the line end inside the element, and the
    // second has blanks before the name and no matrices at all.
    const std::string wmts = R"(<?xml version="1.0"?>
<Capabilities xmlns:ows="http://www.opengis.net/ows/1.1" version="1.0.0"><Contents>
 <Layer><ows:Identifier>l</ows:Identifier><TileMatrixSetLink><TileMatrixSet>crs84</TileMatrixSet></TileMatrixSetLink></Layer>
 <TileMatrixSet><ows:Identifier>crs84</ows:Identifier><ows:SupportedCRS>urn:ogc:def:crs:OGC:1.3:CRS84
          </ows:SupportedCRS>
  <TileMatrix><ows:Identifier>0</ows:Identifier><ScaleDenominator>279541132.0143589</ScaleDenominator>
   <TopLeftCorner>-180 90</TopLeftCorner><TileWidth>512</TileWidth><TileHeight>512</TileHeight><MatrixWidth>2</MatrixWidth><MatrixHeight>1</MatrixHeight></TileMatrix>
 </TileMatrixSet>
 <TileMatrixSet><ows:Identifier>utm</ows:Identifier><ows:SupportedCRS>
   urn:ogc:def:crs:EPSG::25833</ows:SupportedCRS></TileMatrixSet>
</Contents></Capabilities>)";
    CWMTSTjeneste t;
    ASSERT_TRUE(t.LesCapabilities(ktFil("wmts-blanke.xml", wmts)));
    ASSERT_EQ(t.sett.size(), 2u);
    EXPECT_EQ(t.sett[0]->SupportedCRS, u"urn:ogc:def:crs:OGC:1.3:CRS84");
    // CRS84 is not an EPSG number; it is read as 4326 in degrees but with east first. The corner
    // "-180 90" must therefore give east -180, where the north-first order would have swapped the
    // two.
    EXPECT_EQ(t.sett[0]->epsg, 4326);
    EXPECT_TRUE(t.sett[0]->grader);
    EXPECT_FALSE(t.sett[0]->nordForst);
    EXPECT_DOUBLE_EQ(t.sett[0]->matriser[0].topVenstreOst, -180);
    EXPECT_EQ(t.sett[1]->epsg, 25833);
    ASSERT_EQ(t.lag.size(), 1u);
    EXPECT_TRUE(t.lag[0]->StotterKoordsys(4326));

    // The blanks stand in three kinds of places here: the GetFeature address, the allowed values
    // of srsName, and the default and other systems of the feature type.
    const std::string wfs = R"(<?xml version="1.0"?>
<WFS_Capabilities version="2.0.0" xmlns="http://www.opengis.net/wfs/2.0" xmlns:ows="http://www.opengis.net/ows/1.1"
  xmlns:xlink="http://www.w3.org/1999/xlink">
 <ows:OperationsMetadata>
  <ows:Operation name="GetFeature"><ows:DCP><ows:HTTP><ows:Get xlink:href="
     http://h/wfs?)" "\t" R"("/></ows:HTTP></ows:DCP></ows:Operation>
  <ows:Parameter name="srsName"><ows:AllowedValues><ows:Value>
     EPSG:25833
  </ows:Value></ows:AllowedValues></ows:Parameter>
 </ows:OperationsMetadata>
 <FeatureTypeList><FeatureType><Name>app:Bygning</Name><Title>Bygninger</Title><DefaultCRS>
     urn:ogc:def:crs:EPSG::25833
   </DefaultCRS><OtherCRS> EPSG:4258 </OtherCRS></FeatureType></FeatureTypeList>
</WFS_Capabilities>)";
    CWFSTjeneste f;
    ASSERT_TRUE(f.LesCapabilities(ktFil("wfs-blanke.xml", wfs)));
    EXPECT_EQ(f.getFeatureUrl, u"http://h/wfs?");
    EXPECT_EQ(f.srsNavn, std::vector<std::u16string>{u"EPSG:25833"});
    ASSERT_EQ(f.typer.size(), 1u);
    // The default system comes first, then the others, each kept in the form it was written in,
    // URN or short.
    EXPECT_EQ(f.typer[0]->crs, (std::vector<std::u16string>{u"urn:ogc:def:crs:EPSG::25833", u"EPSG:4258"}));
    EXPECT_TRUE(f.typer[0]->StotterKoordsys(25833));
    EXPECT_TRUE(f.typer[0]->StotterKoordsys(4258));
}

// One EPSG code on every side: a WMS layer, a WFS feature type and a WMTS
// tile matrix set each offer a code above 16 bits as the code itself and
// never a view without a code, whatever number their lists hold; the
// requests write the code whole.
TEST(Klient, EpsgkodenHeltPaaHverSide)
{
    // 36564 is what remains of 102100 when it is cut to 16 bits (102100 - 65536), and 65535 is the
    // largest number 16 bits can hold. Both are in the list so that a cut-off code would be seen
    // as a wrong match.
    WmsLag wms;
    wms.crs = {u"EPSG:102100", u"EPSG:65535", u"EPSG:36564", u"EPSG:0"};
    WfsObjekttype wfs;
    wfs.crs = wms.crs;
    WmtsTileMatrixSet sett;
    WmtsLag wmts;
    // The layer holds a plain pointer to the set. The loop can therefore change the set's code and
    // see the effect through the layer, and the set has to live as long as the layer is used.
    wmts.sett.push_back(&sett);
    const struct {
        int32_t epsg;
        bool tilbys;
    } tilfeller[] = {{102100, true}, {65535, true}, {36564, true}, {kWebIngenEpsg, false}, {4326, false}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.epsg);
        EXPECT_EQ(WmsLagStotterKoordsys(wms, t.epsg), t.tilbys);
        EXPECT_EQ(wfs.StotterKoordsys(t.epsg), t.tilbys);
        // The set has one code at a time, so only an equal pair may match: 36564 must not answer
        // for 102100. The value for no code is refused even against itself.
        for (const int32_t s : {102100, 65535, 36564, kWebIngenEpsg}) {
            sett.epsg = s;
            EXPECT_EQ(wmts.StotterKoordsys(t.epsg), t.tilbys && s == t.epsg) << s;
        }
    }
    // No capabilities are read here; the system parameter is written from the argument alone.
    CWMSTjeneste w;
    EXPECT_NE(w.LagGetMap(102100).find(u"&SRS=EPSG:102100"), std::u16string::npos);
    CWFSTjeneste f;
    EXPECT_NE(f.LagWfsForesporsel(102100).find(u"&SRSNAME=EPSG:102100"), std::u16string::npos);
}

TEST(Klient, WmtsLagSettOgGrunnadresse)
{
    CWMTSTjeneste t;
    ASSERT_TRUE(t.LesCapabilities(ktFil("wmts.xml", kWmts)));
    EXPECT_EQ(t.tittel, u"Fliser");
    ASSERT_EQ(t.lag.size(), 1u);
    ASSERT_EQ(t.sett.size(), 2u);
    // The document's title is empty, so the identifier stands in for it.
    EXPECT_EQ(t.lag[0]->Title, u"a:b");
    EXPECT_EQ(t.sett[0]->epsg, 25833);
    EXPECT_FALSE(t.sett[0]->nordForst);
    EXPECT_EQ(t.sett[1]->epsg, 4258);
    // A geographic set gives its corner north first.
    EXPECT_TRUE(t.sett[1]->nordForst);
    // "90 -180" is read as north 90 and east -180 because the set is north first; the projected
    // set above reads its pair the other way.
    EXPECT_DOUBLE_EQ(t.sett[1]->matriser[0].topVenstreNord, 90);
    EXPECT_DOUBLE_EQ(t.sett[1]->matriser[0].topVenstreOst, -180);
    EXPECT_TRUE(t.lag[0]->StotterKoordsys(25833));
    EXPECT_FALSE(t.lag[0]->StotterKoordsys(25832));
    // The formats, and the layer and style in the address below, belong to the selected layer, so
    // one has to be selected first.
    t.VelgLag(t.lag[0].get());
    EXPECT_EQ(t.HentFormater().size(), 2u);
    cTjenesteInfo info;
    info.GetCapabilitiesUrl = u"http://h/wmts?service=WMTS&request=GetCapabilities";
    info.IsOpenData = u"true";
    t.SettTjeneste(info);
    t.format = u"image/png";
    // This is the part shared by all tiles; matrix set, matrix, row and column are added for each
    // tile. The style is the one marked as default in the document.
    EXPECT_EQ(t.LagGetTileGrunnUrl(),
              u"http://h/wmts?SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=a%3Ab&STYLE=standard&FORMAT=image%2Fpng");
}

// Whether a WMTS answers the KVP GetTile requests the client sends: by
// its operations' encodings, and without operations by whether its layers
// give only tile templates.
TEST(Klient, WmtsKvpEtterOperasjoneneOgMalene)
{
    // Opens the elements down to Get and leaves them open, so that a constraint can be put inside
    // before slutt closes them in reverse order.
    const std::string get = "<ows:Operation name=\"GetTile\"><ows:DCP><ows:HTTP><ows:Get xlink:href=\"http://h/wmts?\">";
    const std::string slutt = "</ows:Get></ows:HTTP></ows:DCP></ows:Operation>";
    const auto koding = [](const char* v) {
        return std::string("<ows:Constraint name=\"GetEncoding\"><ows:AllowedValues><ows:Value>") + v +
               "</ows:Value></ows:AllowedValues></ows:Constraint>";
    };
    const std::string mal =
        "<ResourceURL format=\"image/png\" resourceType=\"tile\" template=\"http://h/{TileMatrix}/{TileRow}/{TileCol}.png\"/>";
    // hva names the case in the output when a check fails; medMal adds a tile template to the
    // layer, and kvp is the expected answer.
    struct Tilfelle {
        const char* hva;
        std::string operasjoner;
        bool medMal;
        bool kvp;
    } tilfeller[] = {
        {"KVP named", get + koding("KVP") + slutt, true, true},
        {"GET without encodings", get + slutt, false, true},
        {"RESTful only", get + koding("RESTful") + slutt, true, false},
        {"no operations, templates only", "", true, false},
        {"no operations, no templates", "", false, true},
    };
    for (const Tilfelle& t : tilfeller) {
        std::string cap = kWmts;
        // The GetTile address uses the xlink prefix, which kWmts does not declare. The new
        // declaration takes the place of the 13 characters of "<Capabilities" and the ows
        // declaration follows after it.
        cap.replace(cap.find("<Capabilities xmlns:ows"), 13, "<Capabilities xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
        if (!t.operasjoner.empty())
            cap.insert(cap.find(" <Contents>"), "<ows:OperationsMetadata>" + t.operasjoner + "</ows:OperationsMetadata>\n");
        // Goes in just before the layer's end tag, so the template belongs to the layer.
        if (t.medMal)
            cap.insert(cap.find("  </Layer>"), mal);
        CWMTSTjeneste w;
        ASSERT_TRUE(w.LesCapabilities(ktFil("kvp.xml", cap))) << t.hva;
        EXPECT_EQ(w.HarKvp(), t.kvp) << t.hva;
        // The layer is read in every case; only the answer about KVP changes.
        EXPECT_EQ(w.lag.size(), 1u) << t.hva;
    }
}

TEST(Klient, FliserNegativeRaderBredeUtsnittOgMapper)
{
    CWMTSTjeneste t;
    ASSERT_TRUE(t.LesCapabilities(ktFil("wmts.xml", kWmts)));
    t.VelgLag(t.lag[0].get());
    cTjenesteInfo info;
    info.GetCapabilitiesUrl = u"http://h/wmts";
    info.IsOpenData = u"true";
    t.SettTjeneste(info);
    t.format = u"image/png";
    // BeregnFliser makes folders below this one, so it is removed at the end of the test.
    const fs::path mappe = TestMappe() / "fliser";
    std::vector<Flis> fliser;
    std::u16string melding;
    // Matrix 5: 256 m tiles. A view partly above and left of the matrix.
    ASSERT_TRUE(t.BeregnFliser(ktUtsnitt(-300, 999500, 500, 1000300, 800, 800, 25833), mappe, fliser, melding));
    // Columns -2..1 and rows -2..1 counted (four each); only 0..1 x 0..1
    // fetched.
    EXPECT_EQ(t.HentAntallFliser(), (std::pair<int32_t, int32_t>{4, 4}));
    // With 256 m tiles the west edge gives -300 / 256 = -1.17, column -2, and the east edge 500 /
    // 256 = 1.95, column 1. The rows run the same way down from north 1000000. Of these sixteen
    // places only the four with both indices at 0 or above exist in the matrix.
    ASSERT_EQ(fliser.size(), 4u);
    for (const Flis& f : fliser) {
        EXPECT_GE(f.rad, 0);
        EXPECT_GE(f.kolonne, 0);
        // The expected width is computed from the scale rather than written as 256, so that it
        // carries the same rounding as the scale does.
        EXPECT_DOUBLE_EQ(f.o - f.v, 256.0 * (3571.4285714285714 * 0.00028));
    }
    // Nearest the centre last.
    EXPECT_LE(fliser.back().avstand, fliser.front().avstand);
    const Flis& f = fliser.back();
    // The folders are layer, matrix set and matrix, each without its colons: "a:b" becomes "ab"
    // and "EPSG:25833:5" becomes "EPSG258335".
    EXPECT_EQ(f.fil.parent_path(), mappe / "ab" / "EPSG25833" / "EPSG258335");
    EXPECT_EQ(f.fil.filename().string(), "R" + std::to_string(f.rad) + "C" + std::to_string(f.kolonne) + ".png");
    // The folder exists already, although nothing has been fetched.
    EXPECT_TRUE(fs::is_directory(f.fil.parent_path()));
    EXPECT_NE(f.url.find(u"http://h/wmts?SERVICE=WMTS&REQUEST=GetTile"), std::u16string::npos);
    // The identifiers are encoded with their colons here, unlike in the folder names.
    EXPECT_NE(f.url.find(u"&TILEMATRIXSET=EPSG%3A25833&TILEMATRIX=EPSG%3A25833%3A5&TILEROW="), std::u16string::npos);

    // A clip polygon: only the tiles it meets; the counts stay the view's.
    // A triangle in the tile of row 1, column 0 with a corner in row 0,
    // column 0; a ring too small to be a polygon clips nothing.
    const double w = 256.0 * (3571.4285714285714 * 0.00028);
    struct Klipp {
        std::vector<std::array<double, 2>> punkter;
        std::vector<std::pair<int32_t, int32_t>> fliser;  // (row, column)
    };
    // With w = 256 the first triangle has corners at north 999734, 999644 and 999990. The first
    // two are more than 256 m below the top and lie in row 1, the third only 10 m below it, in row
    // 0. The second triangle stays in row 1. The last ring has just two points, so all four tiles
    // remain.
    const Klipp klipp[] = {
        {{{10, 1e6 - w - 10}, {100, 1e6 - w - 100}, {50, 1e6 - 10}}, {{0, 0}, {1, 0}}},
        {{{10, 1e6 - w - 10}, {100, 1e6 - w - 100}, {50, 1e6 - w - 50}}, {{1, 0}}},
        {{{w + 10, 1e6 - 10}, {w + 20, 1e6 - 10}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Klipp& k : klipp) {
        ASSERT_TRUE(t.BeregnFliser(ktUtsnitt(-300, 999500, 500, 1000300, 800, 800, 25833), mappe, fliser, melding,
                                   &k.punkter));
        std::vector<std::pair<int32_t, int32_t>> fikk;
        for (const Flis& g : fliser)
            fikk.emplace_back(g.rad, g.kolonne);
        // The tiles come ordered by distance from the centre; sorting by row and column makes the
        // lists comparable.
        std::sort(fikk.begin(), fikk.end());
        EXPECT_EQ(fikk, k.fliser) << k.punkter.size();
        EXPECT_EQ(t.HentAntallFliser(), (std::pair<int32_t, int32_t>{4, 4}));
    }
    // Far left of and above the matrix: every column counted, none in it.
    ASSERT_TRUE(t.BeregnFliser(ktUtsnitt(-3000, 999500, -2000, 1003000, 80, 80, 25833), mappe, fliser, melding));
    EXPECT_TRUE(fliser.empty());
    // -3000 / 256 is in column -12 and -2000 / 256 in column -8, which makes five columns.
    EXPECT_EQ(t.HentAntallFliser().first, 5);
    EXPECT_EQ(t.HentAntallFliser().second, 0) << "no column inside the matrix walks its rows";

    // Wider than the matrix: stops at MatrixWidth columns (matrix 0, 4 x 1000 km tiles).
    ASSERT_TRUE(t.BeregnFliser(ktUtsnitt(-5e6, -3e6, 9e6, 1e6, 300, 100, 25833), mappe, fliser, melding));
    // Column numbers start at 0, so a matrix four wide ends at column 3, however far east the view
    // reaches.
    for (const Flis& g : fliser)
        EXPECT_LT(g.kolonne, 4);

    // A system the layer has no set for, and too many tiles: refused with a reason.
    EXPECT_FALSE(t.BeregnFliser(ktUtsnitt(0, 0, 1000, 1000, 100, 100, 25832), mappe, fliser, melding));
    EXPECT_EQ(melding, u"Ikke støtte for aktuelt koordinatsystem");
    // Without the coarse matrix a wide view would need millions of tiles.
    t.sett[0]->matriser.erase(t.sett[0]->matriser.begin());
    // With only 256 m tiles left, 1000 km needs 1000000 / 256 = 3906 tiles each way, over 15
    // million in all.
    ASSERT_FALSE(t.BeregnFliser(ktUtsnitt(0, 0, 1e6, 1e6, 1000, 1000, 25833), mappe, fliser, melding));
    EXPECT_NE(melding.find(u"For mange fliser"), std::u16string::npos);
    // A refusal also empties the list, so tiles from an earlier call cannot be taken for the
    // answer.
    EXPECT_TRUE(fliser.empty());
    // A geographic set for a plane view is refused.
    EXPECT_FALSE(t.BeregnFliser(ktUtsnitt(5, 58, 11, 63, 100, 100, 4258, 0), mappe, fliser, melding));
    // In degrees: the geographic set, corner read north first.
    ASSERT_TRUE(t.BeregnFliser(ktUtsnitt(5, 58, 11, 63, 100, 100, 4258, kWebGrader), mappe, fliser, melding));
    ASSERT_EQ(fliser.size(), 1u);
    // Each tile is 180 degrees wide from -180, so east 5 to 11 falls in column 1, whose west edge
    // is 0. North 58 to 63 lies within the one row below 90.
    EXPECT_EQ(fliser[0].kolonne, 1);
    EXPECT_EQ(fliser[0].rad, 0);
    EXPECT_NEAR(fliser[0].n, 90, 1e-6);
    EXPECT_NEAR(fliser[0].v, 0, 1e-6);
    fs::remove_all(mappe);
}

TEST(Klient, MatrisevalgEtterUtsnittetsBredde)
{
    WmtsTileMatrixSet s;
    // Ordered from coarse to fine; the expected results below are given as indices into this
    // order.
    for (double skala : {3571428.5714285714, 357142.85714285714, 35714.285714285714, 3571.4285714285714}) {
        WmtsTileMatrix m;
        m.ScaleDenominator = skala;
        m.TileWidth = m.TileHeight = 256;
        m.MatrixWidth = m.MatrixHeight = 10;
        s.matriser.push_back(m);
    }
    // Tiles of 256000, 25600, 2560 and 256 m. 1000 pixels need 4 tiles of
    // 256 pixels: the matrix with about that many across, and fewer than 15.
    EXPECT_EQ(s.VelgMatrix(2560, 1000, 96), &s.matriser[3]);
    // 25600 m across 2560 m tiles is 10 tiles, at least the 4 needed and below 15. The next finer
    // matrix would need 100, and the next coarser only 1.
    EXPECT_EQ(s.VelgMatrix(25600, 1000, 96), &s.matriser[2]);
    // A screen of 192 dpi: the same view in 500 pixels of 96 dpi (d grows back
    // by a tenth of the difference): still 4 tiles needed.
    EXPECT_EQ(s.VelgMatrix(25600, 1000, 192), &s.matriser[2]);
    // A view without width, or without pixels as in the next line, gives no tile count to choose
    // by; the first matrix is the answer.
    EXPECT_EQ(s.VelgMatrix(0, 1000, 96), &s.matriser[0]);
    EXPECT_EQ(s.VelgMatrix(2560, 0, 96), &s.matriser[0]);
    // Very small views: the last matrix that is not too fine.
    EXPECT_EQ(s.VelgMatrix(10, 1000, 96), &s.matriser[3]);
    // A set without matrices gives null, so a caller has to test the pointer before using it.
    WmtsTileMatrixSet tom;
    EXPECT_EQ(tom.VelgMatrix(2560, 1000, 96), nullptr);
}
