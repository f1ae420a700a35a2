// GetFeatureInfo: the pixel of a point, the request's pieces (only
// queryable layers asked, every value encoded), the answer made plain text,
// and the whole round against MapServer on loopback with queryable layers
// (a fixture of its own: the other web tests' mapfile has none).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CWebTjeneste.h"
#include "PaskoTilgang.h"
#include "Utf.h"
#include "WebTestTjener.h"
#include "WmsObjektinfo.h"

namespace fs = std::filesystem;

namespace {

cWebUtsnitt oiUtsnitt(double v, double s, double o, double n, int32_t b, int32_t h)
{
    cWebUtsnitt u;
    u.omraade.v = v, u.omraade.s = s, u.omraade.o = o, u.omraade.n = n;
    u.omraade.bredde = b, u.omraade.hoyde = h;
    u.epsg = 25832;
    return u;
}

std::unique_ptr<WmsLag> oiLag(std::u16string navn, bool sporbar, bool valgt)
{
    auto l = std::make_unique<WmsLag>();
    l->Name = std::move(navn);
    l->Title = l->Name;
    l->queryable = sporbar;
    l->valgt = valgt;
    return l;
}

std::string oi8(const std::u16string& s) { return plat::toUtf8(s); }

} // namespace

TEST(WmsObjektinfo, PikselAvPunkt)
{
    const cWebUtsnitt u = oiUtsnitt(1000, 2000, 1400, 2200, 400, 200);
    struct Tilfelle {
        double ost, nord;
        bool inne;
        int32_t kol, rad;
    } tilfeller[] = {
        {1000, 2200, true, 0, 0},     // upper left corner
        {1200, 2100, true, 200, 100}, // centre
        {1400, 2000, true, 399, 199}, // lower right corner: the last pixel
        {1000.5, 2199.5, true, 0, 0},
        {1399.9, 2000.1, true, 399, 199},
        {999.9, 2100, false, 0, 0},
        {1200, 2200.1, false, 0, 0},
        {1400.1, 2100, false, 0, 0},
        {1200, 1999.9, false, 0, 0},
    };
    for (const auto& t : tilfeller) {
        const auto p = WmsPiksel(u, t.ost, t.nord);
        ASSERT_EQ(p.has_value(), t.inne) << t.ost << " " << t.nord;
        if (p) {
            EXPECT_EQ(p->first, t.kol) << t.ost << " " << t.nord;
            EXPECT_EQ(p->second, t.rad) << t.ost << " " << t.nord;
        }
    }
    EXPECT_FALSE(WmsPiksel(oiUtsnitt(1000, 2000, 1000, 2200, 400, 200), 1000, 2100));
    EXPECT_FALSE(WmsPiksel(oiUtsnitt(1000, 2000, 1400, 2200, 0, 200), 1100, 2100));
}

TEST(WmsObjektinfo, ForesporselSporBareSporbareLag)
{
    CWMSTjeneste w;
    w.getFeatureInfoUrl = u"http://127.0.0.1:1/wms?map=a";
    w.bildeformat = u"image/png";
    auto kategori = oiLag(u"", false, true);
    kategori->barn.push_back(oiLag(u"veier", true, true));
    kategori->barn.push_back(oiLag(u"bilde", false, true));
    kategori->barn.push_back(oiLag(u"a&b=c d", true, true));
    kategori->barn.push_back(oiLag(u"ikke valgt", true, false));
    w.lag.push_back(std::move(kategori));
    w.infoformat = u"text/html; charset=UTF-8";

    const cWebUtsnitt u = oiUtsnitt(1000, 2000, 1400, 2200, 400, 200);
    const std::string url = oi8(LagWmsInfoUrl(w, u, 1200, 2100));
    EXPECT_EQ(url.rfind("http://127.0.0.1:1/wms?map=a&VERSION=1.1.1&SERVICE=WMS&REQUEST=GetFeatureInfo", 0), 0u) << url;
    EXPECT_NE(url.find("&LAYERS=veier,bilde,a%26b%3Dc%20d&"), std::string::npos) << url;
    EXPECT_NE(url.find("&QUERY_LAYERS=veier,a%26b%3Dc%20d&"), std::string::npos) << url;
    EXPECT_NE(url.find("&INFO_FORMAT=text%2Fhtml%3B%20charset%3DUTF-8&"), std::string::npos) << url;
    EXPECT_NE(url.find("&SRS=EPSG:25832"), std::string::npos) << url;
    EXPECT_NE(url.find("&BBOX=1000.000,2000.000,1400.000,2200.000"), std::string::npos) << url;
    EXPECT_NE(url.find("&WIDTH=400&HEIGHT=200"), std::string::npos) << url;
    EXPECT_NE(url.find("&X=200&Y=100"), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;

    // Nothing to ask: the point outside, no address, no queryable layer.
    EXPECT_TRUE(LagWmsInfoUrl(w, u, 900, 2100).empty());
    CWMSTjeneste uten;
    uten.lag.push_back(oiLag(u"veier", true, true));
    EXPECT_TRUE(LagWmsInfoUrl(uten, u, 1200, 2100).empty());
    CWMSTjeneste bilde;
    bilde.getFeatureInfoUrl = u"http://127.0.0.1:1/wms?";
    bilde.lag.push_back(oiLag(u"bilde", false, true));
    EXPECT_TRUE(LagWmsInfoUrl(bilde, u, 1200, 2100).empty());
    std::u16string grunn;
    EXPECT_FALSE(HentWmsObjektinfo(bilde, u, 1200, 2100, grunn));
    EXPECT_FALSE(grunn.empty());
}

TEST(WmsObjektinfo, Sporreformat)
{
    struct Tilfelle {
        std::u16string valgt;
        std::vector<std::u16string> tilbudt;
        std::u16string ventet;
    } tilfeller[] = {
        {u"application/vnd.ogc.gml", {u"text/plain"}, u"application/vnd.ogc.gml"},
        {u"", {u"application/json", u"text/html", u"text/plain"}, u"text/plain"},
        {u"", {u"application/json", u"text/html"}, u"text/html"},
        {u"", {u"application/json"}, u"application/json"},
        {u"", {}, u"text/plain"},
    };
    for (const auto& t : tilfeller) {
        CWMSTjeneste w;
        w.infoformat = t.valgt;
        w.infoFormater = t.tilbudt;
        EXPECT_EQ(w.Sporreformat(), t.ventet);
    }
}

TEST(WmsObjektinfo, SvaretBlirRenTekst)
{
    struct Tilfelle {
        std::string svar;
        std::u16string format;
        std::u16string ventet;
    } tilfeller[] = {
        {"Layer 'flater'\r\n  navn = 'Park'\r\n", u"text/plain", u"Layer 'flater'\n  navn = 'Park'\n"},
        // Markup stays text in a plain answer.
        {"<b>fet</b>", u"text/plain", u"<b>fet</b>"},
        {"<p><b>Park</b> &amp; <script>document.title='x'</script><a href=\"javascript:void(0)\">lenke</a></p>",
         u"text/html", u"Park & lenke"},
        {"<html><head><style>p{color:red}</style><title>T</title></head><body><!-- <p>skjult</p> -->"
         "<table><tr><th>Navn</th><th>Verdi</th></tr><tr><td>a</td><td>1 &lt; 2</td></tr></table></body></html>",
         u"text/plain", u"T\nNavn\tVerdi\na\t1 < 2"},
        {"<p>&#229;&#xE6;&oslash; &ukjent; &#0; &#x110000;</p>", u"text/html", u"åæø &ukjent; \uFFFD \uFFFD"},
        {"<SCRIPT type=x>alert(1)</SCRIPT >tekst<p", u"text/html", u"tekst"},
        // Not UTF-8: Latin-1.
        {"bl\xE5 \xF8y", u"text/plain", u"blå øy"},
        {"bl\xC3\xA5", u"text/plain", u"blå"},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(WmsInfoTekst(t.svar, t.format), t.ventet) << t.svar;

    const std::u16string lang = WmsInfoTekst(std::string(kWmsInfoMaksTegn + 50, 'x'), u"text/plain");
    EXPECT_EQ(lang.size(), kWmsInfoMaksTegn + 2);
    EXPECT_EQ(lang.substr(lang.size() - 2), u"\n…");
}

// MapServer with the polygon and road layers queryable: the point in the
// park gets the park and the road that passes it, in text and in HTML
// (whose script and link come only as text); a point off every feature gets
// neither; an exception report is a failure with its text.
TEST(WmsObjektinfo, MotMapServer)
{
    WEB_KREV_TJENER();
    const fs::path mappe = fs::temp_directory_path() / ("kovla-objektinfo-" + std::to_string(::getpid()));
    fs::remove_all(mappe);
    fs::create_directories(mappe);
    cTjenesteInfo info;
    info.Uuid = u"wms-info";
    info.Title = u"MapServer";
    info.DistributionProtocol = u"OGC:WMS";
    info.GetCapabilitiesUrl = adresse + u"/mapserv?";
    info.IsOpenData = u"true";
    fs::path cap;
    ASSERT_TRUE(HentCapabilities(info, mappe, cap));
    CWMSTjeneste w;
    ASSERT_TRUE(w.LesCapabilities(cap));
    w.SettTjeneste(info);
    w.VelgAlleLag(true);
    w.bildeformat = u"image/png";
    EXPECT_EQ(w.getFeatureInfoUrl, adresse + u"/mapserv?");
    ASSERT_EQ(w.lag.size(), 1u);
    ASSERT_EQ(w.lag[0]->barn.size(), 3u);
    EXPECT_FALSE(w.lag[0]->barn[0]->queryable);
    EXPECT_TRUE(w.lag[0]->barn[1]->queryable);
    // Only the two vector layers are chosen: the raster is not queryable.
    w.lag[0]->valgt = false;
    w.lag[0]->barn[0]->valgt = false;
    EXPECT_EQ(LagQueryLayersParameter(w.lag), u"&QUERY_LAYERS=flater,vei");

    const cWebUtsnitt u = oiUtsnitt(595000, 6648000, 600120, 6653120, 512, 512);
    struct Tilfelle {
        std::u16string format;
        double ost, nord;
        std::vector<std::u16string> med, uten;
    } tilfeller[] = {
        {u"text/plain", 596700, 6649500, {u"navn = 'Park'", u"navn = 'Vei'"}, {u"Tomt"}},
        // The HTML answer's script and link come as text only.
        {u"text/html", 596700, 6649500, {u"Park & lenke"}, {u"script", u"kjort", u"<"}},
        // Off every feature.
        {u"text/plain", 599900, 6648100, {}, {u"Park", u"Vei"}},
    };
    std::u16string tekst;
    for (const auto& t : tilfeller) {
        w.infoformat = t.format;
        ASSERT_TRUE(HentWmsObjektinfo(w, u, t.ost, t.nord, tekst)) << oi8(tekst);
        for (const auto& m : t.med)
            EXPECT_NE(tekst.find(m), std::u16string::npos) << oi8(m) << " in " << oi8(tekst);
        for (const auto& m : t.uten)
            EXPECT_EQ(tekst.find(m), std::u16string::npos) << oi8(m) << " in " << oi8(tekst);
    }

    // A format the service does not have: MapServer answers with an
    // exception report.
    w.infoformat = u"image/x-ukjent";
    EXPECT_FALSE(HentWmsObjektinfo(w, u, 596700, 6649500, tekst));
    EXPECT_NE(tekst.find(u"feilmelding"), std::u16string::npos) << oi8(tekst);

    EXPECT_FALSE(HentWmsObjektinfo(w, u, 600200, 6649500, tekst));
    EXPECT_EQ(tekst, u"Punktet ligger utenfor kartvinduet.");
    fs::remove_all(mappe);
}
