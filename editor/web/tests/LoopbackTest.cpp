// Against MapServer and MapCache on loopback (the fixture of this folder):
// capabilities fetched and read, a GetMap that decodes, a tile equal pixel
// for pixel to a GetMap of its edges, refusals (a tile out of range, an
// unknown system) that leave no file, a WMS layer and a WMTS layer drawn
// through the layer's rules, a layer stopped and deleted while its threads
// fetch, a rotated view asked for at its resolution, and services that
// answer garbage or too late, told in boxes.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "CLagAdmin.h"
#include "CWebClient.h"
#include "CWebTjeneste.h"
#include "PaskoTilgang.h"
#include "TegneTestHjelp.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "WebLag.h"
#include "WebTestTjener.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {




fs::path lbMappe(const std::string& navn)
{
    const fs::path p = TestMappe() / navn;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

cTjenesteInfo lbInfo(const std::u16string& adresse, bool wmts)
{
    cTjenesteInfo t;
    t.Uuid = wmts ? u"wmts-1" : u"wms-1";
    t.Title = wmts ? u"MapCache" : u"MapServer";
    t.DistributionProtocol = wmts ? u"OGC:WMTS" : u"OGC:WMS";
    t.GetCapabilitiesUrl = adresse + (wmts ? u"/mapcache/wmts?" : u"/mapserv?");
    t.IsOpenData = u"true";
    return t;
}

bool lbHent(const std::u16string& url, std::string& svar)
{
    CWebClient k;
    k.SettRapporter(false);
    std::unique_ptr<WebResultat> r;
    const bool ok = k.HentDataTilMinne(u"test", u"Kartbilde", url, r, false);
    svar = r ? r->svar : std::string();
    return ok;
}

std::shared_ptr<CWMSTjeneste> lbWms(const std::u16string& adresse, const fs::path& mappe)
{
    cTjenesteInfo info = lbInfo(adresse, false);
    fs::path cap;
    if (!HentCapabilities(info, mappe, cap))
        return nullptr;
    auto w = std::make_shared<CWMSTjeneste>();
    if (!w->LesCapabilities(cap))
        return nullptr;
    w->SettTjeneste(info);
    w->VelgAlleLag(true);
    w->bildeformat = u"image/png";
    w->transparent = false;
    return w;
}

// The service the entry names, its first layer chosen.
std::shared_ptr<CWMTSTjeneste> lbWmts(cTjenesteInfo info, const fs::path& mappe)
{
    fs::path cap;
    if (!HentCapabilities(info, mappe, cap))
        return nullptr;
    auto t = std::make_shared<CWMTSTjeneste>();
    if (!t->LesCapabilities(cap) || t->lag.empty())
        return nullptr;
    t->SettTjeneste(info);
    t->VelgLag(t->lag[0].get());
    t->format = u"image/png";
    return t;
}

std::shared_ptr<CWMTSTjeneste> lbWmts(const std::u16string& adresse, const fs::path& mappe)
{
    return lbWmts(lbInfo(adresse, true), mappe);
}

// The administration of a test: the working system UTM 32 (EPSG:25832).
struct LbAdmin {
    CLagAdmin admin;
    LbAdmin()
    {
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
    }
    ~LbAdmin() { SettLagAdmin(nullptr); }
};

// The sample data's area on 400 x 250 pixels.
cLagTegneoppdrag lbOppdrag()
{
    cLagTegneoppdrag o;
    o.hjorner = {596000, 6650500, 598400, 6650500, 598400, 6649000, 596000, 6649000};
    o.bredde = 400;
    o.hoyde = 250;
    return o;
}

int lbFargedePiksler(const QImage& b)
{
    int n = 0;
    for (int y = 0; y < b.height(); y += 5)
        for (int x = 0; x < b.width(); x += 5)
            n += qAlpha(b.pixel(x, y)) == 255;
    return n;
}

void lbVentPaaTraader()
{
    for (int i = 0; i < 600 && cWebLag::AktiveTraader() > 0; ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(cWebLag::AktiveTraader(), 0);
}

} // namespace

TEST(Loopback, WmsCapabilitiesOgGetMap)
{
    WEB_KREV_TJENER();
    const fs::path mappe = lbMappe("wms");
    const auto w = lbWms(adresse, mappe);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getMapUrl, adresse + u"/mapserv?");
    ASSERT_EQ(w->lag.size(), 1u);
    ASSERT_EQ(w->lag[0]->barn.size(), 3u);
    EXPECT_EQ(w->lag[0]->barn[0]->Name, u"bakgrunn");
    EXPECT_TRUE(WmsLagStotterKoordsys(*w->lag[0]->barn[2], 25832));
    // Fetched once a run: a second fetch uses the file.
    cTjenesteInfo info = lbInfo(adresse, false);
    info.GetCapabilitiesUrl = u"http://127.0.0.1:1/ingen?";
    fs::path cap;
    EXPECT_TRUE(HentCapabilities(info, mappe, cap));

    std::string svar;
    ASSERT_TRUE(lbHent(w->LagGetMap(25832) + LagBboxParameter(0, 596000, 6649000, 598400, 6650500) +
                           LagStorrelseParameter(480, 300),
                       svar));
    QImage b;
    ASSERT_TRUE(b.loadFromData(reinterpret_cast<const uchar*>(svar.data()), static_cast<int>(svar.size())));
    EXPECT_EQ(b.size(), QSize(480, 300));
    // An unknown system: a service exception with status 200, refused.
    EXPECT_FALSE(lbHent(w->LagGetMap(kWebIngenEpsg) + LagBboxParameter(0, 596000, 6649000, 598400, 6650500) +
                            LagStorrelseParameter(480, 300),
                        svar));
    EXPECT_FALSE(ErBildedata(svar));
}

TEST(Loopback, FlisLikGetMapAvKantene)
{
    WEB_KREV_TJENER();
    const fs::path mappe = lbMappe("wmts");
    const auto t = lbWmts(adresse, mappe);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->sett.size(), 1u);
    EXPECT_EQ(t->sett[0]->epsg, 25832);
    cWebUtsnitt u;
    u.omraade = {596000, 6649000, 598400, 6650500, 400, 250, 0};
    u.epsg = 25832;
    std::vector<Flis> fliser;
    std::u16string melding;
    ASSERT_TRUE(t->BeregnFliser(u, mappe, fliser, melding)) << plat::toUtf8(melding);
    ASSERT_FALSE(fliser.empty());
    const Flis& f = fliser.back();
    std::string flis, kart;
    ASSERT_TRUE(lbHent(f.url, flis));
    const auto w = lbWms(adresse, lbMappe("wms2"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(lbHent(w->LagGetMap(25832) + LagBboxParameter(0, f.v, f.s, f.o, f.n) +
                           LagStorrelseParameter(f.bredde, f.hoyde),
                       kart));
    QImage a, b;
    ASSERT_TRUE(a.loadFromData(reinterpret_cast<const uchar*>(flis.data()), static_cast<int>(flis.size())));
    ASSERT_TRUE(b.loadFromData(reinterpret_cast<const uchar*>(kart.data()), static_cast<int>(kart.size())));
    a = a.convertToFormat(QImage::Format_RGB32);
    b = b.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), QSize(256, 256));
    EXPECT_TRUE(a == b);

    // Out of the matrix: refused, and nothing kept.
    std::u16string ute = f.url.substr(0, f.url.find(u"&TILEROW=")) + u"&TILEROW=99&TILECOL=99";
    EXPECT_FALSE(lbHent(ute, flis));
}

TEST(Loopback, WmsOgWmtsLagTegnesGjennomReglene)
{
    WEB_KREV_TJENER();
    LbAdmin a;
    for (const bool wmts : {false, true}) {
        auto lag = a.admin.NyttLag(wmts ? LT_WMTS : LT_WMS, wmts ? u"Fliser" : u"Kart");
        lag->LagArbeidsmappe(wmts ? u"fliser-test" : u"kart-test");
        std::shared_ptr<cWebLag> del =
            wmts ? std::make_shared<cWebLag>(lbWmts(adresse, lbMappe("cap-t")))
                 : std::make_shared<cWebLag>(lbWms(adresse, lbMappe("cap-m")));
        lag->SettWebDel(del);
        ASSERT_TRUE(del->LagResultatfil(*lag, 22));
        ASSERT_TRUE(lag->Tegn(lbOppdrag())) << wmts;
        const QImage b = lag->Bilde();
        EXPECT_GT(lbFargedePiksler(b), 3500) << wmts; // of 4000 samples
        // The picture's groups, written to "Data.sos" beside the picture files.
        const fs::path data = del->Resultatfil();
        EXPECT_EQ(data.filename(), "Data.sos");
        EXPECT_TRUE(fs::exists(data));
        if (wmts) {
            // The tiles stay as cache files, no half-written ones.
            int filer = 0;
            for (const auto& e : fs::recursive_directory_iterator(data.parent_path())) {
                EXPECT_EQ(e.path().extension(), e.is_directory() ? "" : e.path().extension()) << e.path();
                EXPECT_NE(e.path().extension(), ".part");
                filer += e.path().extension() == ".png";
            }
            EXPECT_GT(filer, 0);
        } else {
            EXPECT_TRUE(fs::exists(data.parent_path() / "Data.png"));
        }
        // The layer goes, and its result file with it.
        a.admin.SlettLag(lag.get());
        lag.reset();
        del.reset();
        EXPECT_FALSE(fs::exists(data));
    }
    lbVentPaaTraader();
}

// A clip polygon in the view's upper left corner: only the tiles that meet it
// are fetched from MapCache and drawn; the rest of the picture stays empty.
TEST(Loopback, WmtsHenterBareFliseneKlippepolygonetMoter)
{
    WEB_KREV_TJENER();
    LbAdmin a;
    const auto tegn = [&](const char16_t* mappe, const std::vector<std::array<double, 2>>& klipp, int& filer) {
        auto lag = a.admin.NyttLag(LT_WMTS, u"Fliser");
        lag->LagArbeidsmappe(mappe);
        auto del = std::make_shared<cWebLag>(lbWmts(adresse, lbMappe("cap-k")));
        lag->SettWebDel(del);
        cLagTegneoppdrag o = lbOppdrag();
        o.klippepolygon = klipp;
        EXPECT_TRUE(lag->Tegn(o));
        const QImage b = lag->Bilde();
        filer = 0;
        for (const auto& e : fs::recursive_directory_iterator(del->Resultatfil().parent_path()))
            filer += e.path().extension() == ".png";
        a.admin.SlettLag(lag.get());
        return b;
    };
    int alle = 0, klippet = 0;
    const QImage hele = tegn(u"klipp-uten", {}, alle);
    // A triangle a tenth of the view wide at its upper left corner.
    const QImage hjorne = tegn(u"klipp-med", {{596000, 6650500}, {596240, 6650500}, {596000, 6650350}}, klippet);
    EXPECT_GT(klippet, 0);
    EXPECT_LT(klippet, alle);
    const auto fargede = [](const QImage& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 5)
            for (int x = x0; x < x1; x += 5)
                n += qAlpha(b.pixel(x, y)) == 255;
        return n;
    };
    const int w = hele.width(), h = hele.height();
    EXPECT_GT(fargede(hele, w / 2, h / 2, w, h), 0);
    EXPECT_GT(fargede(hjorne, 0, 0, w / 10, h / 10), 0);
    EXPECT_EQ(fargede(hjorne, w / 2, h / 2, w, h), 0);
    lbVentPaaTraader();
}

TEST(Loopback, StoppEtter5msOgLagSlettesUnderHenting)
{
    WEB_KREV_TJENER();
    LbAdmin a;
    int medTraader = 0;
    for (int runde = 0; runde < 3; ++runde) {
        auto lag = a.admin.NyttLag(LT_WMTS, u"Stopp");
        lag->LagArbeidsmappe(u"stopp-test");
        lag->SettWebDel(std::make_shared<cWebLag>(lbWmts(adresse, lbMappe("cap-s"))));
        cLagTegneoppdrag o = lbOppdrag();
        // A larger view: many tiles, still fetching after 5 ms.
        o.bredde = 1600;
        o.hoyde = 1000;
        const auto start = std::chrono::steady_clock::now();
        const auto etter = runde == 0 ? 5ms : runde == 1 ? 60ms : 150ms;
        o.avbrutt = [start, etter] { return std::chrono::steady_clock::now() - start > etter; };
        const bool ferdig = lag->Tegn(o);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_FALSE(ferdig);
        // Deleted while its threads still fetch.
        medTraader += cWebLag::AktiveTraader() > 0;
        a.admin.SlettLag(lag.get());
        lag.reset();
    }
    std::printf("rounds with fetch threads still running at the deletion: %d of 3\n", medTraader);
    lbVentPaaTraader();
}

namespace {

// The request lines the server logged since the mark (its log's length).
std::vector<std::string> lbLoggLinjer(size_t fra)
{
    std::ifstream f(fs::path(KOVLA_WEBTJENER) / "tilgang.log");
    std::string alt((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> ut;
    size_t p = std::min(fra, alt.size());
    while (p < alt.size()) {
        const size_t e = alt.find('\n', p);
        ut.push_back(alt.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e == std::string::npos ? alt.size() : e + 1;
    }
    return ut;
}

size_t lbLoggLengde()
{
    std::error_code ec;
    const auto n = fs::file_size(fs::path(KOVLA_WEBTJENER) / "tilgang.log", ec);
    return ec ? 0 : static_cast<size_t>(n);
}

int lbParameter(const std::string& linje, const std::string& navn)
{
    const size_t p = linje.find("&" + navn + "=");
    return p == std::string::npos ? -1 : std::atoi(linje.c_str() + p + navn.size() + 2);
}

// The time limit of the map services' requests while it lives.
struct LbTidsgrense {
    explicit LbTidsgrense(double sekunder) { SettWebTidsgrense(sekunder); }
    ~LbTidsgrense() { SettWebTidsgrense(0); }
};

} // namespace

// In a rotated view the box around the window is asked for at the window's
// own resolution: 400 x 250 pixels of 6 m turned 45 degrees give a box of
// about 460 x 460 pixels, not one squeezed into 400 x 250.
TEST(Loopback, RotertVisningSporOmBoksensPiksler)
{
    WEB_KREV_TJENER();
    LbAdmin a;
    auto lag = a.admin.NyttLag(LT_WMS, u"Rotert");
    lag->LagArbeidsmappe(u"rotert-test");
    auto del = std::make_shared<cWebLag>(lbWms(adresse, lbMappe("cap-r")));
    lag->SettWebDel(del);
    ASSERT_TRUE(del->LagResultatfil(*lag, 22));
    cLagTegneoppdrag o = lbOppdrag();
    const double cx = 597200, cy = 6649750, c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const double hx = 1200, hy = 750; // half the window in metres
    const double u[4][2] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
    for (int i = 0; i < 4; ++i) {
        o.hjorner[2 * i] = cx + u[i][0] * c - u[i][1] * s;
        o.hjorner[2 * i + 1] = cy + u[i][0] * s + u[i][1] * c;
    }
    const size_t merke = lbLoggLengde();
    ASSERT_TRUE(lag->Tegn(o));
    int bredde = -1, hoyde = -1;
    // Other tests ask the same server meanwhile: this window's request is
    // the one whose box starts at the rotated box's west edge.
    const std::string vest = "BBOX=" + std::to_string(static_cast<long>(cx - (hx * c + hy * s)));
    for (const std::string& l : lbLoggLinjer(merke))
        if (l.find("REQUEST=GetMap") != std::string::npos && l.find(vest) != std::string::npos) {
            bredde = lbParameter(l, "WIDTH");
            hoyde = lbParameter(l, "HEIGHT");
        }
    const double ventet = (400 * c + 250 * s);
    EXPECT_NEAR(bredde, ventet, 1.5);
    EXPECT_NEAR(hoyde, ventet, 1.5);
    a.admin.SlettLag(lag.get());
    lbVentPaaTraader();
}

// A print asks for more pixels than a service answers: the request is made
// coarser, over the same area, to the largest picture the service names
// (MapServer: 4096), and the picture comes.
TEST(Loopback, UtskriftSporOmHoystDetTjenestenSvarer)
{
    WEB_KREV_TJENER();
    BoksOpptak bokser;
    LbAdmin a;
    auto lag = a.admin.NyttLag(LT_WMS, u"Utskrift");
    lag->LagArbeidsmappe(u"utskrift-test");
    const auto wms = lbWms(adresse, lbMappe("cap-u"));
    ASSERT_TRUE(wms);
    EXPECT_EQ(wms->maksBredde, 4096);
    EXPECT_EQ(wms->maksHoyde, 4096);
    auto del = std::make_shared<cWebLag>(wms);
    lag->SettWebDel(del);
    ASSERT_TRUE(del->LagResultatfil(*lag, 22));
    cLagTegneoppdrag o = lbOppdrag();
    // 2400 x 1500 m at 1:12 500 and 600 dpi, 100 m east of the other tests'
    // window: they ask the same server meanwhile, and this print's request
    // is the one whose box starts at its west edge.
    o.hjorner = {596100, 6650500, 598500, 6650500, 598500, 6649000, 596100, 6649000};
    o.bredde = 4535;
    o.hoyde = 2835;
    const size_t merke = lbLoggLengde();
    ASSERT_TRUE(lag->Tegn(o));
    int bredde = -1, hoyde = -1;
    for (const std::string& l : lbLoggLinjer(merke))
        if (l.find("REQUEST=GetMap") != std::string::npos && l.find("BBOX=596100") != std::string::npos) {
            bredde = lbParameter(l, "WIDTH");
            hoyde = lbParameter(l, "HEIGHT");
        }
    EXPECT_EQ(bredde, 4096);
    EXPECT_NEAR(hoyde, 2835 * 4096 / 4535, 1);
    EXPECT_TRUE(bokser.bokser.empty()) << plat::toUtf8(bokser.bokser.front().tekst);
    const QImage bilde(QString::fromStdString((del->Resultatfil().parent_path() / "Data.png").string()));
    EXPECT_EQ(bilde.width(), bredde);
    a.admin.SlettLag(lag.get());
    lbVentPaaTraader();
}

// A service that answers with something else than was asked for, or too
// late, is told in a box that names it and the cause in Norwegian; a wait
// cut short by the time limit does not wait for the answer.
TEST(Loopback, FeilSomIkkeErStilleGirBoks)
{
    WEB_KREV_TJENER();
    BoksOpptak bokser;
    {
        // Capabilities that are a web page.
        cTjenesteInfo info = lbInfo(adresse, false);
        info.Uuid = u"soppel";
        info.Title = u"Søppeltjenesten";
        info.GetCapabilitiesUrl = adresse + u"/soppel?";
        fs::path cap;
        EXPECT_FALSE(HentCapabilities(info, lbMappe("cap-soppel"), cap));
        ASSERT_EQ(bokser.bokser.size(), 1u);
        EXPECT_NE(bokser.bokser[0].tekst.find(u"\"Søppeltjenesten\" svarte ikke med en tjenestebeskrivelse"),
                  std::u16string::npos)
            << plat::toUtf8(bokser.bokser[0].tekst);
        EXPECT_NE(bokser.bokser[0].tekst.find(u"Vedlikehold"), std::u16string::npos);
        EXPECT_FALSE(fs::exists(cap));
    }
    {
        // Capabilities that come after the time limit of the settings.
        LbTidsgrense grense(1);
        cTjenesteInfo info = lbInfo(adresse, false);
        info.Uuid = u"treg";
        info.Title = u"Den trege";
        info.GetCapabilitiesUrl = adresse + u"/treg/20/mapserv?";
        fs::path cap;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(HentCapabilities(info, lbMappe("cap-treg"), cap));
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        ASSERT_EQ(bokser.bokser.size(), 2u);
        EXPECT_NE(bokser.bokser[1].tekst.find(u"\"Den trege\": tjenesten svarte ikke innen tidsgrensen (1 s)"),
                  std::u16string::npos)
            << plat::toUtf8(bokser.bokser[1].tekst);
    }
    {
        // Tiles that are web pages: one box for the whole drawing.
        LbAdmin a;
        cTjenesteInfo info = lbInfo(adresse, true);
        info.Uuid = u"ikkebilde";
        info.Title = u"Fliser uten bilder";
        info.GetCapabilitiesUrl = adresse + u"/ikkebilde/mapcache/wmts?";
        fs::path cap;
        ASSERT_TRUE(HentCapabilities(info, lbMappe("cap-ikkebilde"), cap));
        auto t = std::make_shared<CWMTSTjeneste>();
        ASSERT_TRUE(t->LesCapabilities(cap));
        t->SettTjeneste(info);
        ASSERT_FALSE(t->lag.empty());
        t->VelgLag(t->lag[0].get());
        t->format = u"image/png";
        auto lag = a.admin.NyttLag(LT_WMTS, u"Uten bilder");
        lag->LagArbeidsmappe(u"ikkebilde-test");
        auto del = std::make_shared<cWebLag>(t);
        lag->SettWebDel(del);
        ASSERT_TRUE(del->LagResultatfil(*lag, 22));
        ASSERT_TRUE(lag->Tegn(lbOppdrag()));
        ASSERT_EQ(bokser.bokser.size(), 3u);
        EXPECT_NE(bokser.bokser[2].tekst.find(u"\"Uten bilder\" (Kartbilde): svaret er ikke et bilde"),
                  std::u16string::npos)
            << plat::toUtf8(bokser.bokser[2].tekst);
        a.admin.SlettLag(lag.get());
    }
    lbVentPaaTraader();
}

// A tile service too loaded to answer a tile in time the first time it is
// asked (the peer's /henger-forst/, which answers each tile only when it
// is asked again): every tile is asked again after the time limit, drawn,
// and nothing is told. The same picture from a map service. A service that
// answers no tile at all is told once, its tiles given up after their
// tries, the rest not asked for.
TEST(Loopback, TidsavbruttBildeHentesIgjen)
{
    WEB_KREV_TJENER();
    BoksOpptak bokser;
    LbAdmin a;
    LbTidsgrense grense(5);
    const std::u16string navn = u"lb-" + plat::fromUtf8(std::to_string(::getpid()));
    const auto tegn = [&](const std::shared_ptr<cWebLag>& del, int32_t type, const char16_t* lagnavn) {
        auto lag = a.admin.NyttLag(type, lagnavn);
        lag->LagArbeidsmappe(std::u16string(lagnavn) + u"-test");
        lag->SettWebDel(del);
        std::vector<std::u16string> mangler;
        cLagTegneoppdrag o = lbOppdrag();
        o.mangler = [&](const std::u16string& m) { mangler.push_back(m); };
        EXPECT_TRUE(del->LagResultatfil(*lag, 22));
        EXPECT_TRUE(lag->Tegn(o));
        a.admin.SlettLag(lag.get());
        return mangler;
    };
    {
        cTjenesteInfo info = lbInfo(adresse, true);
        info.Uuid = u"henger-wmts";
        info.GetCapabilitiesUrl = adresse + u"/henger-forst/" + navn + u"/mapcache/wmts?";
        const std::shared_ptr<CWMTSTjeneste> t = lbWmts(info, lbMappe("cap-henger-wmts"));
        ASSERT_TRUE(t);
        const auto mangler = tegn(std::make_shared<cWebLag>(t), LT_WMTS, u"Treg flistjeneste");
        EXPECT_TRUE(mangler.empty()) << plat::toUtf8(mangler.front());
    }
    {
        const std::shared_ptr<CWMSTjeneste> w = lbWms(adresse, lbMappe("cap-henger-wms"));
        ASSERT_TRUE(w);
        w->getMapUrl = adresse + u"/henger-forst/" + navn + u"/mapserv?";
        const auto mangler = tegn(std::make_shared<cWebLag>(w), LT_WMS, u"Treg karttjeneste");
        EXPECT_TRUE(mangler.empty()) << plat::toUtf8(mangler.front());
    }
    EXPECT_TRUE(bokser.bokser.empty()) << plat::toUtf8(bokser.bokser.front().tekst);
    {
        // Tiles that come 20 s after a limit of 1 s.
        LbTidsgrense kort(1);
        const std::shared_ptr<CWMTSTjeneste> t = lbWmts(adresse, lbMappe("cap-treg-wmts"));
        ASSERT_TRUE(t);
        cTjenesteInfo info = lbInfo(adresse, true);
        info.GetCapabilitiesUrl = adresse + u"/treg/20/mapcache/wmts?";
        t->SettTjeneste(info);
        const auto mangler = tegn(std::make_shared<cWebLag>(t), LT_WMTS, u"Treg hele tiden");
        ASSERT_EQ(mangler.size(), 1u);
        EXPECT_NE(mangler[0].find(u"fliser ble ikke hentet."), std::u16string::npos) << plat::toUtf8(mangler[0]);
        ASSERT_EQ(bokser.bokser.size(), 1u);
        EXPECT_NE(bokser.bokser[0].tekst.find(u"tidsgrensen (1 s)"), std::u16string::npos)
            << plat::toUtf8(bokser.bokser[0].tekst);
    }
    lbVentPaaTraader();
}
