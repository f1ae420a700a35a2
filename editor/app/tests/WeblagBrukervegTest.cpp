// The user's roads with a web layer under the data, in the program on Qt's
// offscreen platform against MapServer and MapCache on loopback (the web
// layers' fixture): a print to PDF with a WMS and with a WMTS layer, with
// and without the legend, upright and turned; the turned view on the screen
// with each kind of web layer; the map behind the box about a WFS answer in
// the wrong encoding. The data are brook lines along the edges of the
// service's park, so that the service's picture can be held up against
// them: on the page (pdfimages, pdftoppm) and on the screen, the picture
// lies on the data within a pixel.
//
// And the program run from the build tree with no file open: "Fil/WMS"
// opens the overview map that lies beside it, as in an installation.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KartRegelTegning.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "Number.h"
#include "Process.h"
#include "TjenesteInfo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "Window.h"
#include "VinduTestHjelp.h"
#include "VisVariabler.h"
#include "WebLag.h"
#include "cDatalag.h"
#include "cParamView.h"
#include "Kommandoregister.h"
#include "dlgFilSteng.h"
#include "dlgFilUtskrift.h"
#include "dlgTegnTast.h"

namespace fs = std::filesystem;

namespace {

// The service's park (the feature "Park" of its polygon layer): west,
// south, east, north.
constexpr double kParkV = 596300, kParkS = 6649200, kParkO = 597100, kParkN = 6649800;

// The park's edges, each from one corner to the next counter-clockwise
// (south, east, north, west), with the outward normal.
struct WbKant {
    double a0, n0, a1, n1;
    double na, nn;
};
const WbKant kKanter[4] = {{kParkV, kParkS, kParkO, kParkS, 0, -1},
                           {kParkO, kParkS, kParkO, kParkN, 1, 0},
                           {kParkO, kParkN, kParkV, kParkN, 0, 1},
                           {kParkV, kParkN, kParkV, kParkS, -1, 0}};
// The data lie along the first part of each edge; the picture is read on
// the last part, where no data cover it.
constexpr double kDataFra = 0.1, kDataTil = 0.4, kBildeFra = 0.55, kBildeTil = 0.8;

// A ZOZO file of the park's area with a brook along the first part of each
// of its edges (centimetres from the origin 6648000 595000).
fs::path wbSkrivParkfil(const fs::path& mappe)
{
    std::ostringstream f;
    f << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6648000 595000\r\n"
         "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6648900 595900\r\n...MAX-NØ 6650100 597500\r\n"
         "..ZOZO-VERSJON 4.60\r\n";
    int nr = 1;
    for (const WbKant& k : kKanter) {
        f << ".KURVE " << nr++ << ":\r\n..OBJTYPE Bekk\r\n..NØ\r\n";
        for (const double t : {kDataFra, kDataTil}) {
            const double a = k.a0 + t * (k.a1 - k.a0), n = k.n0 + t * (k.n1 - k.n0);
            f << std::lround((n - 6648000) * 100) << " " << std::lround((a - 595000) * 100) << "\r\n";
        }
    }
    f << ".SLUTT\r\n";
    const fs::path fil = mappe / "park.sos";
    SkrivFil(fil, f.str());
    return fil;
}

// The park's fill as the map service draws it (inside its outline, which
// keeps it from the background's colours) and as the features of a WFS are
// drawn (pink, inside a black outline); the brook's blue. A pixel is of the
// colour when it is near it: a blend of more than about two thirds.
bool wbNaer(QRgb p, QRgb f, int grense)
{
    const int r = qRed(p) - qRed(f), g = qGreen(p) - qGreen(f), b = qBlue(p) - qBlue(f);
    return r * r + g * g + b * b < grense * grense;
}
using WbErPark = bool (*)(QRgb);
bool wbErBildepark(QRgb p)
{
    return wbNaer(p, qRgb(120, 200, 120), 40);
}
bool wbErObjektpark(QRgb p)
{
    return wbNaer(p, qRgb(255, 191, 255), 40);
}
bool wbErData(QRgb p)
{
    return wbNaer(p, qRgb(40, 110, 190), 60);
}

// Where a picture's terrain lies: pixel x, y of east, north.
using WbTilPiksel = std::function<std::pair<double, double>(double, double)>;

// How the picture and the data lie on a picture of the map, measured across
// the park's edges in pixels along the outward normals (positive out): for
// each edge the park's fill boundary (the first fill pixel coming from
// outside) on its free part, and the middle of the brook's blue on its data
// part. Each is the mean over fifteen lines across, the highest and lowest
// fifth left out: lines that cross the pixel grid at other phases give the
// place to a fraction of a pixel.
struct WbMaaling {
    std::array<double, 4> bilde{}, data{}, spredning{};
    int linjer = 0;
};

WbMaaling wbMaal(const QImage& bilde0, const WbTilPiksel& tilPiksel, WbErPark erPark = wbErBildepark)
{
    const QImage bilde = bilde0.convertToFormat(QImage::Format_RGB32);
    constexpr double L = 12, steg = 0.25;
    WbMaaling m;
    const auto midt = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        const size_t ut = v.size() / 5;
        v = std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(ut), v.end() - static_cast<std::ptrdiff_t>(ut));
        if (v.empty())
            return std::nan("");
        double sum = 0;
        for (const double x : v)
            sum += x;
        return sum / static_cast<double>(v.size());
    };
    constexpr int kLinjer = 15;
    for (size_t k = 0; k < 4; ++k) {
        const WbKant& e = kKanter[k];
        std::vector<double> b, d;
        for (int i = 0; i < kLinjer; ++i) {
            for (const bool avData : {false, true}) {
                const double f0 = avData ? kDataFra : kBildeFra, f1 = avData ? kDataTil : kBildeTil;
                const double t = f0 + (f1 - f0) * (i + 0.5) / kLinjer;
                const double a = e.a0 + t * (e.a1 - e.a0), n = e.n0 + t * (e.n1 - e.n0);
                const std::pair<double, double> p0 = tilPiksel(a, n), p1 = tilPiksel(a + e.na, n + e.nn);
                const double x0 = p0.first, y0 = p0.second, x1 = p1.first, y1 = p1.second;
                const double l = std::hypot(x1 - x0, y1 - y0);
                if (!(l > 0))
                    continue;
                const double ux = (x1 - x0) / l, uy = (y1 - y0) / l;
                const auto farge = [&](double s) -> std::optional<QRgb> {
                    const int x = static_cast<int>(std::floor(x0 + s * ux)), y = static_cast<int>(std::floor(y0 + s * uy));
                    if (x < 0 || y < 0 || x >= bilde.width() || y >= bilde.height())
                        return std::nullopt;
                    return bilde.pixel(x, y);
                };
                if (!farge(-L) || !farge(L))
                    continue;
                if (avData) {
                    double sum = 0;
                    int antall = 0;
                    for (double s = -L; s <= L; s += steg)
                        if (wbErData(*farge(s)))
                            sum += s, ++antall;
                    if (antall > 0)
                        d.push_back(sum / antall);
                } else {
                    std::optional<double> kant;
                    for (double s = L; s >= -L && !kant; s -= steg)
                        if (erPark(*farge(s)))
                            kant = s;
                    // Park outside at the far end is no edge at all.
                    b.push_back(kant && *kant < L ? *kant : std::nan(""));
                }
            }
        }
        m.linjer += static_cast<int>(b.size());
        const bool hel = !b.empty() && std::none_of(b.begin(), b.end(), [](double v) { return std::isnan(v); });
        m.bilde[k] = hel ? midt(b) : std::nan("");
        m.spredning[k] = hel ? b.back() - b.front() : std::nan("");
        m.data[k] = d.size() * 2 > kLinjer ? midt(d) : std::nan("");
    }
    return m;
}

// The picture lies on the data: across each pair of opposite edges the
// middle of the park in the picture is the middle between the brooks within
// a pixel (the outline takes as much from both edges), the brooks lie where
// the view puts the data, the picture's edges are straight and turned as the
// data's (their place varies by no more than two pixels along an edge) and
// its size is the park's (the fill inside its outline). A pixel, and a
// quarter for the measure: a line of the data is drawn on whole pixels,
// half a pixel across from where the view puts it, and the lines across
// meet the pixels askew.
constexpr double kPiksel = 1.25;

void wbSjekk(const WbMaaling& m, const std::string& hva)
{
    std::ostringstream maalt;
    for (size_t k = 0; k < 4; ++k)
        maalt << " edge " << k << ": picture " << m.bilde[k] << " (spread " << m.spredning[k] << "), brook "
              << m.data[k] << ";";
    SCOPED_TRACE(hva + maalt.str());
    ASSERT_GE(m.linjer, 40) << "lines across the park's edges on the picture";
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FALSE(std::isnan(m.bilde[k])) << "the picture's park at edge " << k;
        EXPECT_FALSE(std::isnan(m.data[k])) << "the brook at edge " << k;
        EXPECT_LE(m.spredning[k], 2.0) << "edge " << k << " straight and turned with the data";
        EXPECT_LE(std::fabs(m.data[k]), kPiksel) << "the brook at edge " << k;
    }
    for (size_t k = 0; k < 2; ++k) {
        const double midtBilde = (m.bilde[k] - m.bilde[k + 2]) / 2, midtData = (m.data[k] - m.data[k + 2]) / 2;
        EXPECT_LE(std::fabs(midtBilde - midtData), kPiksel)
            << "the picture's middle across edges " << k << " and " << k + 2 << ": " << midtBilde
            << " px, the data's " << midtData << " px";
        const double vekst = (m.bilde[k] + m.bilde[k + 2]) / 2;
        EXPECT_GE(vekst, -3.0) << "edges " << k << ", " << k + 2;
        EXPECT_LE(vekst, 1.0) << "edges " << k << ", " << k + 2;
    }
}

std::string wbKjor(const QString& program, const QStringList& argumenter)
{
    QProcess p;
    p.start(program, argumenter);
    p.waitForFinished(120000);
    return p.readAllStandardOutput().toStdString();
}

bool wbHarPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty();
}

// The images of the PDF as pdfimages lists them (the lines after its two
// header lines).
int wbBilderIPdf(const fs::path& pdf)
{
    std::istringstream ut(wbKjor(QStringLiteral("pdfimages"), {"-list", QString::fromStdString(pdf.string())}));
    std::string linje;
    int n = 0;
    for (int i = 0; std::getline(ut, linje); ++i)
        n += i >= 2 && !linje.empty();
    return n;
}

// The loopback server's requests logged from the byte fra on.
std::string wbForesporsler(size_t fra)
{
    const std::string logg = LesFil(fs::path(KOVLA_WEBTJENER) / "tilgang.log");
    return fra < logg.size() ? logg.substr(fra) : std::string();
}

// A GetMap among the requests whose box holds the park.
bool wbGetMapOverParken(const std::string& foresporsler)
{
    std::istringstream inn(foresporsler);
    std::string l;
    while (std::getline(inn, l)) {
        if (l.find("REQUEST=GetMap") == std::string::npos)
            continue;
        const size_t b = l.find("BBOX=");
        if (b == std::string::npos)
            continue;
        std::array<double, 4> v{};
        size_t p = b + 5;
        bool ok = true;
        for (double& x : v) {
            const size_t s = l.find_first_of(",& ", p);
            const auto t = plat::parseDouble(std::string_view(l).substr(p, s - p));
            ok = ok && t.has_value();
            x = t.value_or(0);
            p = s + 1;
        }
        if (ok && v[0] <= kParkV && v[1] <= kParkS && v[2] >= kParkO && v[3] >= kParkN)
            return true;
    }
    return false;
}

// What the program has logged into its open log, from the byte fra on.
std::string wbLogg(size_t fra = 0)
{
    const std::string alt = LesFil(UT_TilPath(HL_HentAapenLogg()));
    return fra < alt.size() ? alt.substr(fra) : std::string();
}

// How long a wait for the program may take: its fetches end by their own
// time limits and tries, which a loaded machine (a loaded server) may need
// in full, several in a row; the limit only keeps a broken build from
// hanging.
constexpr std::chrono::seconds kWbVent{240};

class WeblagBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("weblag-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::ifstream portfil(fs::path(KOVLA_WEBTJENER) / "port");
        portfil >> port;
    }
    void TearDown() override
    {
        AvsluttProgram(app);
        InstallerRegelTegning({});
    }

    // The program on the park's brooks by the sample's rules, with the
    // loopback services in the user's lists.
    void start()
    {
        InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(wbSkrivParkfil(mappe))}, 1));
        loggStart = wbLogg().size();
        const std::u16string adresse = u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port));
        const fs::path param = UT_TilPath(HentTjenesteParamkatalog());
        fs::create_directories(param);
        std::vector<cTjenesteInfo> kart{
            AapenTjeneste(u"wms-1", u"MapServer", u"OGC:WMS", adresse + u"/mapserv?"),
            AapenTjeneste(u"wmts-1", u"MapCache", u"OGC:WMTS", adresse + u"/mapcache/wmts?")};
        std::vector<cTjenesteInfo> vektor{
            AapenTjeneste(u"wfs-1", u"MapServer WFS", u"OGC:WFS", adresse + u"/mapserv?"),
            AapenTjeneste(u"wfs-latin1", u"Latin-1-tjenesten", u"OGC:WFS", adresse + u"/latin1/mapserv?")};
        ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterKartbilde.lst", kart));
        ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterVektor.lst", vektor));
    }

    bool makro(const std::string& linjer)
    {
        return SpillMakro(mappe / ("makro-" + std::to_string(++makroer) + ".MKO"), linjer, kWbVent);
    }

    LagPeker lagAvType(int32_t type) const
    {
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag())
            if (l->Type() == type)
                return l;
        return nullptr;
    }

    // The screen's picture once the drawing has ended and the picture shows
    // the park (in the colours of the picture or the features).
    QImage skjerm(WbErPark erPark = wbErBildepark)
    {
        QImage b;
        SpinnTil([&] {
            if (!LJ_Ledig())
                return false;
            b = app->View()->HentBilde().convertToFormat(QImage::Format_RGB32);
            int park = 0;
            for (int y = 0; y < b.height(); y += 2)
                for (int x = 0; x < b.width(); x += 2)
                    park += erPark(b.pixel(x, y));
            return park > 200;
        }, kWbVent);
        return b;
    }

    WbTilPiksel skjermensPiksler() const
    {
        const cVisning v = app->View()->HentVisning();
        return [v](double a, double n) {
            double x = 0, y = 0;
            v.TerrengTilPiksel(a, n, x, y);
            return std::pair{x, y};
        };
    }

    static constexpr const char* kRotasjon =
        ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 1\r\n..DefRotasjonGon 1\r\n..RotasjonGon 50\r\n";
    static constexpr const char* kOppreist = ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 0\r\n";

    // The print to PDF of the screen's window in each of the four ways, the
    // web layer there is under the data: the service was asked (for a WMS a
    // GetMap over the park), the page holds its picture, the picture lies
    // on the data, and the print says it is done and OK.
    void skrivFireMaater(const char* navn, bool wms)
    {
        struct Tilfelle {
            const char* hva;
            bool tegnforklaring, dreid;
        } tilfeller[] = {{"uten tegnforklaring, oppreist", false, false},
                         {"med tegnforklaring, oppreist", true, false},
                         {"uten tegnforklaring, dreid", false, true},
                         {"med tegnforklaring, dreid", true, true}};
        for (const Tilfelle& t : tilfeller) {
            SCOPED_TRACE(t.hva);
            ASSERT_TRUE(makro(std::string(t.dreid ? kRotasjon : kOppreist) + ".Tegn/Nytt\r\n"));
            skjerm();
            // The map a little more than half the sheet's width.
            const std::array<double, 8> h = app->View()->Hjorner();
            const double bredde = std::hypot(h[2] - h[0], h[3] - h[1]);
            const long mstk = std::lround(std::ceil(bredde * 1000 / 160 / 100) * 100);
            const std::string stamme = std::string(navn) + (t.tegnforklaring ? "-tf" : "") + (t.dreid ? "-dreid" : "");
            const fs::path pdf = mappe / (stamme + ".pdf");
            const size_t foresporsler = LesFil(fs::path(KOVLA_WEBTJENER) / "tilgang.log").size();
            const size_t logg = wbLogg().size();
            ASSERT_TRUE(makro(".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n..Skjermvindu\r\n..Mstk " +
                              std::to_string(mstk) + "\r\n..ForskyvN 20\r\n..ForskyvØ 15\r\n..BokstaverSomFlater 0\r\n"
                              "..Tegnforklaring " + (t.tegnforklaring ? "1" : "0") + "\r\n..PlotteFilNavn " +
                              pdf.string() + "\r\n"));
            ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }, kWbVent));
            const std::string ny = wbLogg(logg);
            EXPECT_EQ(ny.find("hentes ikke"), std::string::npos) << ny;
            EXPECT_EQ(ny.find("Utskrift ferdig, men uten"), std::string::npos) << ny;
            EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Utskrift ferdig - OK.") << plat::toUtf8(HL_HentStatusfelt(2).tekst);
            if (wms) {
                EXPECT_TRUE(wbGetMapOverParken(wbForesporsler(foresporsler))) << wbForesporsler(foresporsler);
            }
            EXPECT_GE(wbBilderIPdf(pdf), 1) << "the service's picture in the PDF";

            // The page at 150 dpi, the print window's lower left corner at
            // the shifts, its lower edge along the paper.
            const cUtskriftVariabler v = UtskriftVariabler().Hent();
            const fs::path png = mappe / stamme;
            wbKjor(QStringLiteral("pdftoppm"), {"-r", "150", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                                               QString::fromStdString(png.string())});
            const QImage side(QString::fromStdString(png.string() + ".png"));
            ASSERT_FALSE(side.isNull());
            side.save(QString::fromStdString((fs::current_path() / (stamme + ".png")).string()));
            const double px = 150 / 25.4, M = v.Mstk;
            const double llA = v.PrintVindu[6], llN = v.PrintVindu[7];
            const double l = std::hypot(v.PrintVindu[4] - llA, v.PrintVindu[5] - llN);
            const double exA = (v.PrintVindu[4] - llA) / l, exN = (v.PrintVindu[5] - llN) / l;
            const double H = side.height();
            const WbTilPiksel tilSide = [=](double a, double n) {
                const double dx = (a - llA) * exA + (n - llN) * exN, dy = -(a - llA) * exN + (n - llN) * exA;
                return std::pair{(v.ForskyvA + dx * 1000 / M) * px, H - (v.ForskyvN + dy * 1000 / M) * px};
            };
            wbSjekk(wbMaal(side, tilSide), stamme);
        }
    }

    fs::path mappe;
    int port = 0;
    int makroer = 0;
    size_t loggStart = 0;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(WeblagBrukerveg, KarttjenesteSkrivesUtPaaDataene)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    if (!wbHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    start();
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"));
    ASSERT_TRUE(lagAvType(LT_WMS)) << bokser.Liste() << wbLogg(loggStart);
    skrivFireMaater("wms", true);
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// A print whose map service does not answer (its GetMap address turned to
// a port where nothing listens) is written, but says which layer it lacks:
// never "Utskrift ferdig - OK.".
TEST_F(WeblagBrukerveg, UtskriftUtenKartbildetSierHvaSomMangler)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    start();
    ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n"));
    const LagPeker lag = lagAvType(LT_WMS);
    ASSERT_TRUE(lag) << bokser.Liste() << wbLogg(loggStart);
    const auto web = std::dynamic_pointer_cast<cWebLag>(lag->WebDel());
    ASSERT_TRUE(web && web->Wms());
    web->Wms()->getMapUrl = u"http://127.0.0.1:9/mapserv?";
    for (const bool tegnforklaring : {false, true}) {
        SCOPED_TRACE(tegnforklaring);
        const fs::path pdf = mappe / (tegnforklaring ? "uten-kart-tf.pdf" : "uten-kart.pdf");
        const size_t logg = wbLogg().size();
        ASSERT_TRUE(makro(std::string(".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n..Skjermvindu\r\n") +
                          "..Mstk 20000\r\n..ForskyvN 20\r\n..ForskyvØ 15\r\n..Tegnforklaring " +
                          (tegnforklaring ? "1" : "0") + "\r\n..PlotteFilNavn " + pdf.string() + "\r\n"));
        ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }, kWbVent));
        const std::u16string status = HL_HentStatusfelt(2).tekst;
        EXPECT_EQ(status, u"Utskrift ferdig, men uten Kart: kartbildet ble ikke hentet.") << plat::toUtf8(status);
        const std::string ny = wbLogg(logg);
        EXPECT_NE(ny.find("Utskrift ferdig, men uten Kart: kartbildet ble ikke hentet."), std::string::npos) << ny;
        EXPECT_EQ(wbBilderIPdf(pdf), 0);
    }
}

// Web layers whose servers are down (three map layers, two on one server
// and one on another, a port where nothing listens): a zoom tells the user
// once per server, not once per layer, and so does the print after it; the
// log has every layer that was not fetched.
TEST_F(WeblagBrukerveg, TjenerSomErNedeSiesEnGangPerTegning)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    start();
    const char16_t* const lagnavn[] = {u"Kart 1", u"Kart 2", u"Kart 3"};
    const char16_t* const adresser[] = {u"http://127.0.0.1:9/mapserv?", u"http://127.0.0.1:9/mapserv?",
                                        u"http://127.0.0.1:1/mapserv?"};
    for (const char16_t* navn : lagnavn)
        ASSERT_TRUE(makro(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"" + plat::toUtf8(navn) +
                          "\"\r\n..Lag \"Flater\" 1\r\n"));
    for (size_t i = 0; i < std::size(lagnavn); ++i) {
        LagPeker lag;
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag())
            if (l->Navn() == lagnavn[i])
                lag = l;
        ASSERT_TRUE(lag) << plat::toUtf8(lagnavn[i]) << bokser.Liste();
        const auto web = std::dynamic_pointer_cast<cWebLag>(lag->WebDel());
        ASSERT_TRUE(web && web->Wms());
        // No drawing reads the address now: the one the layer's OK queued
        // has ended (it would fetch from the dead address, and its failure
        // would stop the macro that runs next).
        ASSERT_TRUE(LJ_Ledig());
        web->Wms()->getMapUrl = adresser[i];
    }
    const fs::path pdf = mappe / "nede.pdf";
    ASSERT_TRUE(makro(".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n..Skjermvindu\r\n"
                      "..Mstk 20000\r\n..ForskyvN 20\r\n..ForskyvØ 15\r\n..Tegnforklaring 0\r\n..PlotteFilNavn " +
                      pdf.string() + "\r\n..Lukk\r\n"));
    ASSERT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
    // The set-up is stored whole: the print below writes to the file and
    // asks for none.
    ASSERT_EQ(HentParamView()->Skriv.PlotteFilNavn, UT_FraPath(pdf)) << wbLogg(loggStart);
    // The boxes since the count before, each naming a server's first layer.
    const auto nye = [&](size_t fra) {
        const std::vector<std::u16string> alle = bokser.Tekster();
        return std::vector<std::u16string>(alle.begin() + static_cast<std::ptrdiff_t>(std::min(fra, alle.size())),
                                           alle.end());
    };
    const auto sjekk = [&](const std::vector<std::u16string>& b, size_t logg) {
        ASSERT_EQ(b.size(), 2u) << bokser.Liste();
        const bool kart3 = b[0].find(u"Kart 3") != std::u16string::npos || b[1].find(u"Kart 3") != std::u16string::npos;
        EXPECT_TRUE(kart3) << "the other server's layer" << bokser.Liste();
        const std::string l = wbLogg(logg);
        for (const char16_t* navn : lagnavn)
            EXPECT_NE(l.find("\"" + plat::toUtf8(navn) + "\""), std::string::npos) << plat::toUtf8(navn) << "\n" << l;
    };

    // A zoom: one box per server.
    size_t fra = bokser.Bokser().size();
    size_t logg = wbLogg().size();
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Minus"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }, kWbVent));
    Spinn();
    {
        SCOPED_TRACE("zoom");
        sjekk(nye(fra), logg);
    }

    // The print: as many again.
    fra = bokser.Bokser().size();
    logg = wbLogg().size();
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilUtskrift>(*app, FinnKommandoId(HentKommandoregister(), u"Fil/Skriv"),
                                                      [&](dlgFilUtskrift& d) {
                                                          if (QPushButton* k = FinnKnapp(d, QStringLiteral("Skriv ut")))
                                                              k->click();
                                                      }));
    ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }, kWbVent));
    {
        SCOPED_TRACE("print");
        sjekk(nye(fra), logg);
    }
}

TEST_F(WeblagBrukerveg, FlistjenesteSkrivesUtPaaDataene)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    if (!wbHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    start();
    ASSERT_TRUE(
        makro(".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n..Lag \"bakgrunn\" 1\r\n"));
    ASSERT_TRUE(lagAvType(LT_WMTS)) << bokser.Liste() << wbLogg(loggStart);
    skrivFireMaater("wmts", false);
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// The map turned 50 gon on the screen with each kind of web layer under the
// data: its picture or its features turn with the map and lie on the data.
TEST_F(WeblagBrukerveg, DreidKartMedHvertWeblagPaaSkjermen)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    struct Tilfelle {
        const char* navn;
        int32_t type;
        std::string makro;
        WbErPark erPark;
    } tilfeller[] = {
        {"wms", LT_WMS, ".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..LagNavn \"Kart\"\r\n..Lag \"Flater\" 1\r\n",
         wbErBildepark},
        {"wmts", LT_WMTS,
         ".Fil/WMS\r\n..WMSTjeneste \"MapCache (Åpen)\"\r\n..LagNavn \"Fliser\"\r\n..Lag \"bakgrunn\" 1\r\n",
         wbErBildepark},
        {"wfs", LT_WFS, ".Fil/WFS\r\n..WFSTjeneste \"MapServer WFS\"\r\n..LagNavn \"Vektor\"\r\n..Lag \"flater\" 1\r\n",
         wbErObjektpark},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        start();
        ASSERT_TRUE(makro(t.makro + kRotasjon + ".Tegn/Nytt\r\n"));
        ASSERT_TRUE(lagAvType(t.type)) << bokser.Liste() << wbLogg(loggStart);
        const QImage b = skjerm(t.erPark);
        b.save(QString::fromStdString((fs::current_path() / (std::string("dreid-skjerm-") + t.navn + ".png")).string()));
        wbSjekk(wbMaal(b, skjermensPiksler(), t.erPark), t.navn);
        // F5 draws it the same.
        ASSERT_TRUE(makro(".Tegn/Nytt\r\n"));
        wbSjekk(wbMaal(skjerm(t.erPark), skjermensPiksler(), t.erPark), std::string(t.navn) + " after F5");
        AvsluttProgram(app);
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// The WFS layer of a service that says UTF-8 and sends ISO 8859-1 where its
// answer holds a letter beyond ASCII (the peer's /latin1/, whose plot
// "Tomt" is "Tømt"): first a window (Tegn > Tast inn) without the plot, whose
// answer is read; then a larger window with the plot in it. While the box
// about the answer is up, the map behind it shows the kept features where
// the new window has them, not where the old one had them.
TEST_F(WeblagBrukerveg, WfsKodingsboksenOverKartetPaaNyePlasser)
{
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver)";
    start();
    ASSERT_TRUE(makro(".Tegn/Tast\r\n..Senterkoordinat 0\r\n..MinN 6649100\r\n..MinØ 596200\r\n..MaksN 6649900\r\n"
                      "..MaksØ 597200\r\n"));
    ASSERT_TRUE(makro(".Fil/WFS\r\n..WFSTjeneste \"Latin-1-tjenesten\"\r\n..LagNavn \"Vektor\"\r\n..Lag \"flater\" 1\r\n"
                      ".Tegn/Nytt\r\n"));
    ASSERT_TRUE(lagAvType(LT_WFS)) << bokser.Liste() << wbLogg(loggStart);
    ASSERT_TRUE(bokser.Bokser().empty()) << "the park's answer is plain ASCII\n" << bokser.Liste();
    const QImage foer = skjerm(wbErObjektpark);
    foer.save(QString::fromStdString((fs::current_path() / "wfs-foer-boksen.png").string()));
    wbSjekk(wbMaal(foer, skjermensPiksler(), wbErObjektpark), "before");

    // The box held up (on the thread that asks) until the map behind it is
    // taken.
    std::mutex laas;
    std::condition_variable cv;
    bool oppe = false, tatt = false;
    std::vector<std::u16string> bokstekster;
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        if (r.kind != plat::NotifyKind::Debug) {
            std::unique_lock l(laas);
            bokstekster.emplace_back(r.text);
            if (std::u16string_view(r.text).find(u"er ikke UTF-8") != std::u16string_view::npos &&
                !plat::qt::isUiThread()) {
                oppe = true;
                cv.notify_all();
                cv.wait_for(l, std::chrono::seconds(120), [&] { return tatt; });
            }
        }
        return r.defaultAnswer;
    });
    struct Tilbake {
        plat::NotifyHook h;
        ~Tilbake() { plat::setNotifyHook(h); }
    } tilbake{forrige};
    // Tegn > Tast inn vindu, as the user keys it (in a macro the box would
    // only be logged, and the macro stopped).
    bool tastet = false;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        if (auto* d = dynamic_cast<dlgTegnTast*>(QApplication::activeModalWidget()); d && d->isVisible() && !tastet) {
            tastet = true;
            const char* verdier[] = {"6648700", "595700", "6650500", "598500"};
            for (size_t i = 0; i < 4; ++i)
                d->Felt(i)->setText(QString::fromLatin1(verdier[i]));
            if (QPushButton* ok = FinnKnapp(*d, QStringLiteral("OK")))
                ok->click();
        }
    });
    svar.start(30);
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command,
                          FinnKommandoId(HentKommandoregister(), u"Tegn/Tast"), 0);
    // Once the box is up: the view's timer composes what the layers have
    // handed over (it runs every half second); then the picture is taken.
    std::optional<std::chrono::steady_clock::time_point> sett;
    QImage underBoksen;
    cVisning visning;
    const bool ferdig = SpinnTil([&] {
        std::lock_guard l(laas);
        if (oppe && !tatt) {
            const auto naa = std::chrono::steady_clock::now();
            if (!sett)
                sett = naa;
            if (naa - *sett > std::chrono::milliseconds(1500)) {
                underBoksen = app->View()->HentBilde();
                visning = app->View()->HentVisning();
                tatt = true;
                cv.notify_all();
            }
        }
        return tatt && LJ_Ledig();
    });
    svar.stop();
    {
        std::lock_guard l(laas);
        tatt = true;
        cv.notify_all();
    }
    const auto alle = [&] {
        std::lock_guard l(laas);
        std::string t;
        for (const std::u16string& b : bokstekster)
            t += plat::toUtf8(b) + "\n---\n";
        return t;
    };
    ASSERT_TRUE(ferdig) << alle() << wbLogg();
    ASSERT_FALSE(underBoksen.isNull()) << "no box about the answer's encoding\n" << alle();
    underBoksen.save(QString::fromStdString((fs::current_path() / "wfs-under-boksen.png").string()));
    wbSjekk(wbMaal(underBoksen,
                   [&](double a, double n) {
                       double x = 0, y = 0;
                       visning.TerrengTilPiksel(a, n, x, y);
                       return std::pair{x, y};
                   },
                   wbErObjektpark),
            "behind the box");
    std::lock_guard l(laas);
    EXPECT_EQ(std::count_if(bokstekster.begin(), bokstekster.end(),
                            [](const std::u16string& t) { return t.find(u"er ikke UTF-8") != std::u16string::npos; }),
              1);
}

// The program as the build leaves it, started from the build tree with no
// file open (as scripts/run.sh starts it): "Fil/WMS" opens the overview
// map that lies beside it, where it once said "Finner ikke datafilen".
TEST(WeblagProgram, WmsUtenFilerAapnerOversiktskartetIByggetreet)
{
    const fs::path mappe = NyMappe("byggetre-oversikt");
    const fs::path makro = mappe / "wms.MKO";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/WMS\r\n.Fil/Avslutt\r\n");
    plat::SpawnOptions valg;
    valg.extraEnv = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                     "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                     "ZS_REGISTRY_DIR=" + (mappe / "register").string()};
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    std::string feil;
    auto kovla = plat::Process::spawn({KOVLA_PROGRAM, makro.string()}, valg, &feil);
    ASSERT_TRUE(kovla) << feil;
    std::optional<int> kode = kovla->wait(120000);
    if (!kode) {
        kovla->kill(SIGKILL);
        kovla->wait(10000);
    }
    ASSERT_TRUE(kode) << "the program did not end";
    EXPECT_EQ(*kode, 0) << LesFil(mappe / "feil.txt");
    const std::string logg = LoggeneI(mappe / "data");
    EXPECT_EQ(logg.find("Finner ikke datafilen"), std::string::npos) << logg;
    const size_t aapnet = logg.find("Åpnet ");
    ASSERT_NE(aapnet, std::string::npos) << logg;
    EXPECT_NE(logg.find("/Oversikt.sos", aapnet), std::string::npos) << logg;
    EXPECT_EQ(logg.find("Makro avbrutt"), std::string::npos) << logg;
}

} // namespace
