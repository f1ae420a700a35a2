// A user's road through the real program: Kovla on the sample data, driven
// by a macro, opens the files, turns on the scale bar and the north arrow,
// and prints the sample map with its legend and a title into a PDF file;
// then it is asked to end. The PDF is read back with poppler-utils: the
// legend's entries, the title, the scale bar's label and the north arrow's
// "N" as text, and the map's frame where the print area puts it on the
// sheet. The page's picture is kept for a person to look at.
//
// And the sample run as scripts/run.sh starts it: the sample's own macro
// turns the drawing set-up's scale bar and north arrow on and opens the
// five files one by one, those of the neighbouring zone transformed into
// the map's; a print after it carries both decorations and the huts.
//
// And a map service under the data: MapServer on loopback (the web layers'
// fixture) added through "Fil/WMS" and printed at the PDF's resolution,
// larger than the service answers; its polygons are on the page.
//
// And a turned view: the rotation set-up turns the map so that a road
// running north-east lies level, and the map is printed from the screen
// window and from all data; the corner coordinates on the page say where
// the map stands, and the road is drawn where they put it.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "HL_Logg.h"
#include "KartRegelTegning.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "Number.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "dlgFilUtskrift.h"
#include "dlgFilUtskriftDeler.h"
#include "TjenesteInfo.h"
#include "Utf.h"
#include "Process.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

const char* const kEksempelfiler[] = {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"};

std::string ubKjor(const QString& program, const QStringList& argumenter)
{
    QProcess p;
    p.start(program, argumenter);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

bool ubHarPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The printed page at 100 dpi, by pdftoppm; a copy is kept under the name
// given in the test's folder for a person to look at.
QImage ubSide(const fs::path& pdf, const fs::path& prefiks, const char* kopi)
{
    ubKjor(QStringLiteral("pdftoppm"), {"-r", "100", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                                       QString::fromStdString(prefiks.string())});
    QImage side(QString::fromStdString(prefiks.string() + ".png"));
    if (!side.isNull())
        side.save(QString::fromStdString((fs::current_path() / kopi).string()));
    return side;
}

// The print area: the map file's extent at 1:12 500, its lower left corner
// 15 mm from the sheet's left edge and 40 mm from its lower edge, on A4
// landscape; the legend at 1:1500 right of it.
std::string ubMakro(const fs::path& liste, const fs::path& pdf)
{
    return "KovlaVersjon >= L1.00\r\nUTFØR\r\n"
           ".Fil/Filliste/Åpne\r\n..FilListe " + liste.string() + "\r\n..Steng 1\r\n..Bakgrunn 0\r\n..NyIndeks 0\r\n"
           ".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n"
           ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n"
           "..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n...MaxA 598400\r\n"
           "..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n..BokstaverSomFlater 0\r\n"
           "..Tegnforklaring 1\r\n..Tegnforklaringsdetaljer\r\n...Mstk 1500\r\n...ForskyvN 40\r\n"
           "...ForskyvØ 215\r\n...TilArket 1\r\n"
           "..HjKoord 1\r\n..TittelTekst \"Eksempelkart\"\r\n..PlotteFilNavn " + pdf.string() + "\r\n";
}

// Kovla offscreen on the macros with its own folders and the sample rules
// (or the rules given), until the PDF is whole or it ends; then asked to
// end. The exit code, or -1 when it did not end; false when no PDF came.
bool ubKjorTilPdf(const fs::path& mappe, const std::vector<std::string>& makroer, const fs::path& pdf,
                  std::vector<std::string> miljo, int& kode, const fs::path& regler = {})
{
    plat::SpawnOptions valg;
    miljo.insert(miljo.end(), {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                               "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                               "ZS_REGISTRY_DIR=" + (mappe / "register").string(),
                               "KOVLA_TEGNEREGLER=" +
                                   (regler.empty() ? KopierEksempel(mappe, "Eksempel.kom") : regler).string()});
    valg.extraEnv = std::move(miljo);
    valg.stdoutFile = mappe / "ut.txt";
    valg.stderrFile = mappe / "feil.txt";
    std::vector<std::string> argumenter = {KOVLA_PROGRAM};
    argumenter.insert(argumenter.end(), makroer.begin(), makroer.end());
    std::string feil;
    auto kovla = plat::Process::spawn(argumenter, valg, &feil);
    if (!kovla) {
        ADD_FAILURE() << feil;
        return false;
    }
    // The print is renamed into place when it is whole.
    for (int i = 0; i < 1200 && !fs::exists(pdf) && kovla->running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool skrevet = fs::exists(pdf);
    // The end of the session while a macro still runs stops it and keeps
    // no previous base: the road is asked to end once its macro has ended.
    for (int i = 0; i < 1200 && skrevet && kovla->running() &&
                    LoggeneI(mappe / "data").find("Avsluttet makro: ") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kovla->kill(SIGTERM);
    const auto slutt = kovla->wait(30000);
    if (!slutt) {
        kovla->kill(SIGKILL);
        kovla->wait(10000);
    }
    kode = slutt.value_or(-1);
    return skrevet;
}

} // namespace

TEST(UtskriftBrukerveg, EksempelkartetMedTegnforklaringTilPdf)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-brukerveg");
    std::string liste;
    for (const char* f : kEksempelfiler)
        liste += "\"" + KopierEksempel(mappe, f).string() + "\" \"F\"\r\n";
    SkrivFil(mappe / "eksempel.par", liste);
    const fs::path pdf = mappe / "eksempelkart.pdf";
    const fs::path makro = mappe / "utskrift.MKO";
    SkrivFil(makro, ubMakro(mappe / "eksempel.par", pdf));

    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, pdf, {}, kode)) << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);

    const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
    for (const char* ord : {"TEGNFORKLARING", "Arealer", "Samferdsel", "Terreng", "Skog", "Europaveg",
                            "Kommunal veg", "Høydekurve", "Hytte", "Eksempelkart", "200 meter", "596000", "6650500"})
        EXPECT_NE(tekst.find(ord), std::string::npos) << ord << " in\n" << tekst;
    EXPECT_NE(tekst.find("\nN\n"), std::string::npos) << "the north arrow's letter";

    // At 100 dpi: A4 landscape is about 1169 x 827 pixels; the map (2400 x 1500 m
    // at 1:12 500 is 192 x 120 mm) has its frame's lower left corner at
    // 15 / 40 mm from the sheet's lower left.
    const QImage side = ubSide(pdf, mappe / "side", "eksempelkart-utskrift.png");
    ASSERT_FALSE(side.isNull());
    EXPECT_NEAR(side.width(), 1169, 1);
    EXPECT_NEAR(side.height(), 827, 1);
    const double mm = 100 / 25.4;
    const auto mork = [&](double x, double y) { return qGray(side.pixel(int(x * mm), side.height() - 1 - int(y * mm))) < 100; };
    // The frame's lower edge at 40 mm, its left edge at 15 mm, its right
    // edge at 207 mm.
    int underkant = 0, venstre = 0, hoyre = 0;
    for (double t = 0; t < 3; t += 0.1) {
        underkant += mork(100, 40 - 1.5 + t);
        venstre += mork(15 - 1.5 + t, 100);
        hoyre += mork(207 - 1.5 + t, 100);
    }
    EXPECT_GT(underkant, 0);
    EXPECT_GT(venstre, 0);
    EXPECT_GT(hoyre, 0);
    // The legend's cells right of the map are in the rules' colours: the
    // forest's green among them.
    int skog = 0;
    for (int y = 0; y < side.height(); ++y)
        for (int x = int(215 * mm); x < side.width(); ++x)
            skog += (side.pixel(x, y) & 0xFFFFFF) == 0xD6E8C4;
    EXPECT_GT(skog, 20);
}

namespace {

// The words of the page with their boxes (points, y down), by pdftotext.
struct UbOrd {
    std::string tekst;
    double x0, y0, x1, y1;
};
// A number of the text, whole, in any locale; none otherwise.
std::optional<double> ubTall(std::string_view t)
{
    return plat::parseDouble(t);
}

std::vector<UbOrd> ubOrd(const fs::path& pdf)
{
    const std::string xml = ubKjor(QStringLiteral("pdftotext"), {"-bbox", QString::fromStdString(pdf.string()), "-"});
    std::vector<UbOrd> ut;
    for (size_t p = xml.find("<word "); p != std::string::npos; p = xml.find("<word ", p + 1)) {
        UbOrd o{};
        const size_t slutt = xml.find('>', p);
        const std::string_view ord = std::string_view(xml).substr(p, slutt - p);
        bool alle = true;
        for (auto [navn, verdi] : {std::pair{"xMin=\"", &o.x0}, {"yMin=\"", &o.y0}, {"xMax=\"", &o.x1}, {"yMax=\"", &o.y1}}) {
            const size_t a = ord.find(navn);
            const size_t b = a == std::string_view::npos ? a : ord.find('"', a + std::strlen(navn));
            const auto v = b == std::string_view::npos ? std::nullopt
                                                       : ubTall(ord.substr(a + std::strlen(navn), b - a - std::strlen(navn)));
            alle = alle && v.has_value();
            *verdi = v.value_or(0);
        }
        if (!alle)
            continue;
        const size_t fra = xml.find('>', p) + 1;
        o.tekst = xml.substr(fra, xml.find("</word>", fra) - fra);
        ut.push_back(o);
    }
    return ut;
}

bool ubOverlapp(const UbOrd& a, double x0, double y0, double x1, double y1)
{
    return a.x0 < x1 && x0 < a.x1 && a.y0 < y1 && y0 < a.y1;
}

} // namespace

// The legend with the settings it has before anyone sets it (35 by 10 mm
// from the sheet's corner, over the map), a title and corner coordinates:
// on the page it stands beside the map, every word of it clear of the map's
// frame, the corner coordinates and the title, and none over another.
TEST(UtskriftBrukerveg, TegnforklaringenVedSidenAvKartetUtenOverlapp)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-tegnforklaring");
    std::string liste;
    for (const char* f : kEksempelfiler)
        liste += "\"" + KopierEksempel(mappe, f).string() + "\" \"F\"\r\n";
    SkrivFil(mappe / "eksempel.par", liste);
    const fs::path pdf = mappe / "tegnforklaring.pdf";
    const fs::path makro = mappe / "tegnforklaring.MKO";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n"
                    ".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "eksempel.par").string() +
                        "\r\n..Steng 1\r\n..Bakgrunn 0\r\n..NyIndeks 0\r\n"
                        ".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n"
                        ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n"
                        "..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n"
                        "...MaxA 598400\r\n..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n"
                        "..BokstaverSomFlater 0\r\n..Tegnforklaring 1\r\n..HjKoord 1\r\n"
                        "..TittelTekst \"Eksempelkart\"\r\n..PlotteFilNavn " + pdf.string() + "\r\n");
    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, pdf, {}, kode)) << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);
    const std::vector<UbOrd> ord = ubOrd(pdf);
    ASSERT_FALSE(ord.empty());
    // The map's frame: 15 to 207 mm across, 40 to 160 mm up on A4 landscape.
    const double pt = 72 / 25.4, hoyde = 210 * pt;
    const double fx0 = 15 * pt, fx1 = 207 * pt, fy0 = hoyde - 160 * pt, fy1 = hoyde - 40 * pt;
    const std::set<std::string> tegnforklaring = {"TEGNFORKLARING", "Arealer", "Samferdsel", "Terreng", "Skog",
                                                  "Europaveg", "Kommunal", "Høydekurve", "Hytte", "Bekk"};
    const std::set<std::string> annet = {"Eksempelkart", "596000", "598400", "6649000", "6650500"};
    int funnet = 0;
    for (const UbOrd& t : ord) {
        if (!tegnforklaring.contains(t.tekst))
            continue;
        ++funnet;
        EXPECT_FALSE(ubOverlapp(t, fx0, fy0, fx1, fy1)) << t.tekst << " over the map";
        EXPECT_GE(t.x0, fx1) << t.tekst << " beside the map, right of it";
        EXPECT_TRUE(t.x0 >= 0 && t.y0 >= 0 && t.x1 <= 297 * pt && t.y1 <= hoyde) << t.tekst << " off the page";
        for (const UbOrd& a : ord) {
            if (annet.contains(a.tekst)) {
                EXPECT_FALSE(ubOverlapp(t, a.x0, a.y0, a.x1, a.y1)) << t.tekst << " over " << a.tekst;
            }
        }
    }
    EXPECT_EQ(funnet, static_cast<int>(tegnforklaring.size()));
    for (const char* a : {"Eksempelkart", "596000", "6650500"})
        EXPECT_TRUE(std::any_of(ord.begin(), ord.end(), [&](const UbOrd& o) { return o.tekst == a; })) << a;
    // The page for a person to look at.
    EXPECT_FALSE(ubSide(pdf, mappe / "side", "tegnforklaring-utskrift.png").isNull());
}

TEST(UtskriftBrukerveg, EksempelmakroenViserMaalestokkOgNordpil)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("eksempelmakro-brukerveg");
    const fs::path eksempel = mappe / "eksempel";
    fs::create_directories(eksempel);
    for (const char* f : kEksempelfiler)
        KopierEksempel(eksempel, f);
    // After the shipped macro, a print of the map's area that sets nothing
    // of the drawing set-up.
    const fs::path pdf = mappe / "eksempelmakro.pdf";
    const fs::path utskrift = mappe / "utskrift.MKO";
    SkrivFil(utskrift, "KovlaVersjon >= L1.00\r\nUTFØR\r\n"
                       ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n"
                       "..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n"
                       "...MaxA 598400\r\n..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n"
                       "..BokstaverSomFlater 0\r\n..Tegnforklaring 0\r\n..PlotteFilNavn " +
                           pdf.string() + "\r\n");

    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {(fs::path(KOVLA_EKSEMPEL) / "Eksempel.MKO").string(), utskrift.string()}, pdf,
                             {"KOVLA_EKSEMPEL=" + eksempel.string()}, kode))
        << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);
    const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
    for (const char* f : kEksempelfiler)
        EXPECT_NE(logg.find("Åpnet " + (eksempel / f).string()), std::string::npos) << f << " in\n" << logg;

    // The set-up the macro turned on draws on the print.
    const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
    EXPECT_NE(tekst.find("200 meter"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("\nN\n"), std::string::npos) << "the north arrow's letter in\n" << tekst;
    // The huts of the neighbouring zone's file lie inside the map's frame
    // (15 to 207 mm across, 40 to 160 mm up), north of the road (above
    // 100 mm): their thin red outlines, pink on the page, the red of the
    // rule with as much green as blue.
    const QImage side = ubSide(pdf, mappe / "side", "eksempelmakro-utskrift.png");
    ASSERT_FALSE(side.isNull());
    const double mm = 100 / 25.4;
    int hytter = 0;
    for (int y = side.height() - int(160 * mm); y < side.height() - int(100 * mm); ++y)
        for (int x = int(15 * mm); x < int(207 * mm); ++x) {
            const QRgb p = side.pixel(x, y);
            hytter += qRed(p) > qGreen(p) + 60 && std::abs(qGreen(p) - qBlue(p)) <= 6;
        }
    EXPECT_GT(hytter, 10);
    // The drawing set-up is the run's: the previous base keeps it.
    const std::string forrige = LesFil(mappe / "data" / "ZozoSkimra" / "ForrigeBase.pro");
    EXPECT_NE(forrige.find("..MstokkLinjal 1"), std::string::npos) << forrige;
    EXPECT_NE(forrige.find("..Nordpil 1"), std::string::npos) << forrige;
}

TEST(UtskriftBrukerveg, KarttjenesteUnderDataeneSkrivesUt)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    std::string port;
    {
        std::ifstream f(fs::path(KOVLA_WEBTJENER) / "port");
        f >> port;
    }
    if (port.empty())
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi): " KOVLA_WEBTJENER;
    const fs::path mappe = NyMappe("utskrift-wms-brukerveg");
    const fs::path param = mappe / "data" / "ZozoSkimra" / "KartTjenester" / "Param";
    fs::create_directories(param);
    std::vector<cTjenesteInfo> liste(1);
    liste[0].Uuid = u"wms-1";
    liste[0].Title = u"MapServer";
    liste[0].DistributionProtocol = u"OGC:WMS";
    liste[0].GetCapabilitiesUrl = plat::fromUtf8("http://127.0.0.1:" + port + "/mapserv?");
    liste[0].IsOpenData = u"true";
    ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterKartbilde.lst", liste));
    const fs::path pdf = mappe / "karttjeneste.pdf";
    const fs::path makro = mappe / "karttjeneste.MKO";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n"
                    ".Fil/Datafil\r\n..Datafil \"" + KopierEksempel(mappe, "Oslo.sos").string() + "\"\r\n"
                    ".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..Lag \"Flater 1\"\r\n..Lag \"Vei 1\"\r\n"
                    "..LagNavn \"Kart\"\r\n"
                    ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n"
                    "..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n"
                    "...MaxA 598400\r\n..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n"
                    "..BokstaverSomFlater 0\r\n..Tegnforklaring 0\r\n..PlotteFilNavn " +
                        pdf.string() + "\r\n");
    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, pdf, {}, kode)) << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);
    const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
    EXPECT_EQ(logg.find("Feil ved henting"), std::string::npos) << logg;

    // The service's polygons, in their fill (120 200 120, give or take what
    // the PDF's picture compression does), inside the map's frame (15 to
    // 207 mm across, 40 to 160 mm up).
    const QImage side = ubSide(pdf, mappe / "side", "karttjeneste-utskrift.png");
    ASSERT_FALSE(side.isNull());
    const double mm = 100 / 25.4;
    int flater = 0;
    for (int y = side.height() - int(160 * mm); y < side.height() - int(40 * mm); ++y)
        for (int x = int(15 * mm); x < int(207 * mm); ++x) {
            const QRgb p = side.pixel(x, y);
            flater += std::abs(qRed(p) - 120) <= 6 && std::abs(qGreen(p) - 200) <= 6 && std::abs(qBlue(p) - 120) <= 6;
        }
    EXPECT_GT(flater, 5000);
}

namespace {

// A corner of the printed frame: where it is on the page (points, y down)
// and the coordinates written beside it.
struct UbHjorne {
    double x = NAN, y = NAN;
    double ost = NAN, nord = NAN;
};
enum UbHjorneNr { kNv, kNh, kOv, kOh };

// The four corners from the corner coordinates' words: each east value is
// centred under or over its corner; a lower corner's north value stands on
// the corner's level, an upper one's hangs from it.
std::array<UbHjorne, 4> ubHjorner(const std::vector<UbOrd>& ord)
{
    std::vector<const UbOrd*> ost, nord;
    for (const UbOrd& o : ord)
        if (const auto v = ubTall(o.tekst))
            (*v > 6e6 ? nord : ost).push_back(&o);
    std::array<UbHjorne, 4> h{};
    if (ost.size() != 4 || nord.size() != 4)
        return h;
    const auto midt = [](const std::vector<const UbOrd*>& v, bool x) {
        double s = 0;
        for (const UbOrd* o : v)
            s += x ? (o->x0 + o->x1) / 2 : (o->y0 + o->y1) / 2;
        return s / 4;
    };
    const auto nr = [](const UbOrd* o, double mx, double my) {
        const bool hoyre = (o->x0 + o->x1) / 2 > mx, oppe = (o->y0 + o->y1) / 2 < my;
        return oppe ? (hoyre ? kOh : kOv) : (hoyre ? kNh : kNv);
    };
    for (const UbOrd* o : ost) {
        UbHjorne& k = h[nr(o, midt(ost, true), midt(ost, false))];
        k.ost = ubTall(o->tekst).value_or(NAN);
        k.x = (o->x0 + o->x1) / 2;
    }
    for (const UbOrd* o : nord) {
        const UbHjorneNr n = nr(o, midt(nord, true), midt(nord, false));
        h[n].nord = ubTall(o->tekst).value_or(NAN);
        h[n].y = n == kOv || n == kOh ? o->y0 : o->y1;
    }
    return h;
}

// A page point (points) turned into terrain by the frame's corners.
std::pair<double, double> ubTilTerreng(const std::array<UbHjorne, 4>& h, double x, double y)
{
    const UbHjorne &o = h[kNv], &a = h[kNh], &b = h[kOv];
    const double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
    const double d = ax * by - ay * bx, px = x - o.x, py = y - o.y;
    const double s = (px * by - py * bx) / d, t = (ax * py - ay * px) / d;
    return {o.ost + s * (a.ost - o.ost) + t * (b.ost - o.ost), o.nord + s * (a.nord - o.nord) + t * (b.nord - o.nord)};
}

// The window of the map view as the program keeps it for the next start:
// lower left, upper left, upper right, lower right as (east, north).
std::array<double, 8> ubLagretVindu(const fs::path& register_)
{
    const std::string tekst = LesFil(register_);
    std::array<double, 8> v{};
    v.fill(NAN);
    const char* const navn[] = {"NvA", "NvN", "OvA", "OvN", "OhA", "OhN", "NhA", "NhN"};
    for (size_t i = 0; i < 8; ++i) {
        std::smatch t;
        if (!std::regex_search(tekst, t, std::regex(std::string("\"Vindu") + navn[i] + "\"=hex:([0-9a-f,]+)")))
            continue;
        const std::string hex = t[1].str();
        uint8_t b[8] = {};
        for (size_t j = 0; j < 8 && j * 3 < hex.size(); ++j)
            b[j] = static_cast<uint8_t>(std::stoi(hex.substr(j * 3, 2), nullptr, 16));
        std::memcpy(&v[i], b, 8);
    }
    return v;
}

} // namespace

TEST(UtskriftBrukerveg, DreidKartSkrivesUtSomPaaSkjermen)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-dreid");
    // A European road from the south-west corner to the north-east one and
    // a brook running north, on 1500 x 1000 m.
    const fs::path kart = mappe / "dreid.sos";
    SkrivFil(kart, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                   "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650000 597500\r\n"
                   "..ZOZO-VERSJON 4.60\r\n"
                   ".KURVE 1:\r\n..OBJTYPE Veglenke\r\n..VEGKATEGORI E\r\n..NØ\r\n0 0\r\n100000 100000\r\n"
                   ".KURVE 2:\r\n..OBJTYPE Bekk\r\n..NØ\r\n0 120000\r\n100000 120000\r\n.SLUTT\r\n");
    const fs::path skjerm = mappe / "skjermvindu.pdf", alle = mappe / "alledata.pdf";
    const auto skriv = [](const char* omraade, const fs::path& pdf) {
        return std::string(".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n") + omraade +
               "..ForskyvN 20\r\n..ForskyvØ 20\r\n..Ramme 1\r\n..HjKoord 1\r\n..BokstaverSomFlater 0\r\n"
               "..Tegnforklaring 0\r\n..PlotteFilNavn " + pdf.string() + "\r\n";
    };
    const fs::path makro = mappe / "dreid.MKO";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/Datafil\r\n..Datafil \"" + kart.string() + "\"\r\n"
                    ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 1\r\n..DefRotasjonTast2pkt 1\r\n"
                    "..AustPkt1 596000\r\n..NordPkt1 6649000\r\n..AustPkt2 597000\r\n..NordPkt2 6650000\r\n" +
                        skriv("..Skjermvindu\r\n", skjerm) + skriv("..Base\r\n", alle));
    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, alle, {}, kode)) << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);
    ASSERT_TRUE(fs::exists(skjerm));

    const double mm = 72 / 25.4;
    struct Tilfelle {
        const fs::path& pdf;
        const char* kopi;
        bool vannrett; // the road lies level on the page
    };
    for (const Tilfelle& t : {Tilfelle{skjerm, "dreid-skjermvindu.png", true}, Tilfelle{alle, "dreid-alledata.png", false}}) {
        SCOPED_TRACE(t.kopi);
        const std::array<UbHjorne, 4> h = ubHjorner(ubOrd(t.pdf));
        for (const UbHjorne& k : h)
            ASSERT_FALSE(std::isnan(k.x) || std::isnan(k.y) || std::isnan(k.ost) || std::isnan(k.nord))
                << "four corners with their coordinates";
        // The frame stands level on the sheet, its lower left corner where
        // the shift puts it.
        EXPECT_NEAR(h[kNv].x, h[kOv].x, 2 * mm);
        EXPECT_NEAR(h[kNh].x, h[kOh].x, 2 * mm);
        EXPECT_NEAR(h[kNv].y, h[kNh].y, 2 * mm);
        EXPECT_NEAR(h[kOv].y, h[kOh].y, 2 * mm);
        EXPECT_NEAR(h[kNv].x, 20 * mm, 2 * mm);
        EXPECT_NEAR(210 * mm - h[kNv].y, 20 * mm, 2 * mm);
        if (t.vannrett) {
            // The screen's window, turned: its lower edge runs along the
            // road, north-east, and its corners are the view's.
            EXPECT_NEAR(h[kNh].ost - h[kNv].ost, h[kNh].nord - h[kNv].nord, 2);
            EXPECT_GT(h[kNh].ost - h[kNv].ost, 500);
            EXPECT_NEAR(h[kOv].ost - h[kNv].ost, -(h[kOv].nord - h[kNv].nord), 2);
            const std::array<double, 8> v = ubLagretVindu(mappe / "register" / "user.reg");
            const UbHjorneNr rekke[] = {kNv, kOv, kOh, kNh};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(h[rekke[i]].ost, v[2 * i], 1) << i;
                EXPECT_NEAR(h[rekke[i]].nord, v[2 * i + 1], 1) << i;
            }
        } else {
            // All data: the files' extent, not turned.
            const std::map<UbHjorneNr, std::pair<double, double>> omraade = {
                {kNv, {596000, 6649000}}, {kNh, {597500, 6649000}}, {kOv, {596000, 6650000}}, {kOh, {597500, 6650000}}};
            for (const auto& [n, p] : omraade) {
                EXPECT_EQ(h[n].ost, p.first) << n;
                EXPECT_EQ(h[n].nord, p.second) << n;
            }
        }
        // The road's red and the brook's blue stand where the corners put
        // their coordinates: on the road's diagonal and on the brook's line
        // (within the width of the road and what the corners' words miss).
        const QImage side = ubSide(t.pdf, mappe / fs::path(t.kopi).stem(), t.kopi);
        ASSERT_FALSE(side.isNull());
        const double px = 100.0 / 72;
        int vei = 0, bekk = 0, bortenfor = 0;
        double yMin = 1e9, yMax = -1e9, xMin = 1e9, xMax = -1e9;
        for (int y = 0; y < side.height(); ++y)
            for (int x = 0; x < side.width(); ++x) {
                const QRgb p = side.pixel(x, y);
                const bool rod = std::abs(qRed(p) - 230) <= 12 && std::abs(qGreen(p) - 80) <= 12 &&
                                 std::abs(qBlue(p) - 60) <= 12;
                const bool blaa = qBlue(p) > qRed(p) + 80 && qBlue(p) > qGreen(p) + 40;
                if (!rod && !blaa)
                    continue;
                const auto [e, n] = ubTilTerreng(h, (x + 0.5) / px, (y + 0.5) / px);
                if (rod) {
                    ++vei;
                    bortenfor += std::abs((e - 596000) - (n - 6649000)) / std::sqrt(2.0) > 30;
                    yMin = std::min(yMin, y / px), yMax = std::max(yMax, y / px);
                    xMin = std::min(xMin, x / px), xMax = std::max(xMax, x / px);
                } else {
                    ++bekk;
                    bortenfor += std::abs(e - 597200) > 30;
                }
            }
        EXPECT_GT(vei, 500);
        EXPECT_GT(bekk, 50);
        EXPECT_EQ(bortenfor, 0);
        // Level as on the screen, or rising to the north-east with the
        // extent's frame.
        EXPECT_GT(xMax - xMin, (h[kNh].x - h[kNv].x) / 3);
        if (t.vannrett)
            EXPECT_LT(yMax - yMin, 3 * mm);
        else
            EXPECT_GT(yMax - yMin, (h[kNv].y - h[kOv].y) * 0.9);
    }
}

namespace {

// The legend's words of the sample's rules, and those of its element texts
// (one a row).
const std::set<std::string> kTfOrd = {"TEGNFORKLARING", "Arealer", "Samferdsel", "Terreng", "Skog", "Vann", "Beite",
                                      "Bygning", "Gardsplass", "Europaveg", "Fylkesveg", "Kommunal", "veg", "Sti",
                                      "Strandlinje", "Bekk", "Høydekurve", "Dybdekurve", "Hytte"};
const std::set<std::string> kTfRader = {"Skog", "Vann", "Beite", "Bygning", "Gardsplass", "Europaveg", "Fylkesveg",
                                        "Kommunal", "Sti", "Strandlinje", "Bekk", "Høydekurve", "Dybdekurve", "Hytte"};

// The print settings of the road: A4 portrait into the PDF file, the
// screen's window, corner coordinates, a title and the legend; stored with
// "Lukk".
std::string ubUtskriftsoppsett(const fs::path& pdf)
{
    return ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Portrett 1\r\n..Skjermvindu\r\n..BokstaverSomFlater 0\r\n"
           "..Tegnforklaring 1\r\n..HjKoord 1\r\n..TittelTekst \"Eksempelkart\"\r\n..PlotteFilNavn " +
           pdf.string() + "\r\n..Lukk\r\n";
}

struct UbBoks {
    double x0, y0, x1, y1;
    bool over(const UbBoks& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    UbBoks storre(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
};

// The page's words and its picture checked as a reader needs them, the
// map's frame where the print settings put it (ramme: points, y down): the
// corner coordinates beside its corners; the legend's words each once
// beside the frame, none over another word or the frame, all on the page
// and of a readable size; its samples (what is drawn outside the frame and
// the words) each on one row, touching no word. Returns the box of the
// legend's words.
UbBoks ubSjekkTegnforklaring(const fs::path& pdf, const fs::path& mappe, const char* kopi, const UbBoks& ramme)
{
    const std::vector<UbOrd> ord = ubOrd(pdf);
    const double pt = 72 / 25.4, sideB = 210 * pt, sideH = 297 * pt;
    const std::array<UbHjorne, 4> h = ubHjorner(ord);
    const std::pair<double, double> hjorne[] = {
        {ramme.x0, ramme.y1}, {ramme.x1, ramme.y1}, {ramme.x0, ramme.y0}, {ramme.x1, ramme.y0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(h[i].x, hjorne[i].first, 2 * pt) << "corner " << i;
        EXPECT_NEAR(h[i].y, hjorne[i].second, 2 * pt) << "corner " << i;
    }
    std::vector<UbBoks> utenfor;
    std::map<std::string, int> funnet;
    std::map<std::string, UbBoks> rad;
    UbBoks tf{1e9, 1e9, -1e9, -1e9};
    for (const UbOrd& o : ord) {
        const UbBoks b{o.x0, o.y0, o.x1, o.y1};
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= sideB && b.y1 <= sideH) << o.tekst << " off the page";
        if (b.over(ramme.storre(-1)))
            continue; // the map's own names
        utenfor.push_back(b);
        if (!kTfOrd.contains(o.tekst))
            continue;
        ++funnet[o.tekst];
        EXPECT_FALSE(b.over(ramme.storre(1 * pt))) << o.tekst << " over the map's frame";
        if (kTfRader.contains(o.tekst)) {
            rad[o.tekst] = b;
            EXPECT_GE(b.y1 - b.y0, 6.0) << o.tekst << " too small to read";
        }
        tf = {std::min(tf.x0, b.x0), std::min(tf.y0, b.y0), std::max(tf.x1, b.x1), std::max(tf.y1, b.y1)};
    }
    for (const std::string& t : kTfOrd)
        EXPECT_EQ(funnet[t], 1) << t;
    for (size_t i = 0; i < utenfor.size(); ++i)
        for (size_t j = i + 1; j < utenfor.size(); ++j)
            EXPECT_FALSE(utenfor[i].over(utenfor[j])) << "two words over each other at " << utenfor[i].x0 << ", "
                                                        << utenfor[i].y0 << " and " << utenfor[j].x0 << ", "
                                                        << utenfor[j].y0;

    // The samples: inked pixels at 150 dpi outside the frame (and its line)
    // and outside every word, in connected pieces.
    const QImage side = ubSide(pdf, mappe / fs::path(kopi).stem(), kopi).convertToFormat(QImage::Format_RGB32);
    if (side.isNull()) {
        ADD_FAILURE() << "no page picture";
        return tf;
    }
    const double px = side.width() / sideB;
    const auto iPx = [&](const UbBoks& b) {
        return UbBoks{std::floor(b.x0 * px), std::floor(b.y0 * px), std::ceil(b.x1 * px), std::ceil(b.y1 * px)};
    };
    std::vector<UbBoks> ordPx;
    for (const UbBoks& b : utenfor)
        ordPx.push_back(iPx(b).storre(1));
    const UbBoks rammePx = iPx(ramme).storre(1.5 * 150 / 25.4);
    const int W = side.width(), H = side.height();
    std::vector<int8_t> merke(static_cast<size_t>(W) * H, 0);
    const auto inne = [&](int x, int y, const UbBoks& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QRgb p = side.pixel(x, y);
            if (std::min({qRed(p), qGreen(p), qBlue(p)}) > 235 || inne(x, y, rammePx) ||
                std::any_of(ordPx.begin(), ordPx.end(), [&](const UbBoks& b) { return inne(x, y, b); }))
                continue;
            merke[static_cast<size_t>(y) * W + x] = 1;
        }
    int biter = 0;
    for (int y0 = 0; y0 < H; ++y0)
        for (int x0 = 0; x0 < W; ++x0) {
            if (merke[static_cast<size_t>(y0) * W + x0] != 1)
                continue;
            UbBoks b{double(x0), double(y0), double(x0 + 1), double(y0 + 1)};
            std::vector<std::pair<int, int>> stabel = {{x0, y0}};
            merke[static_cast<size_t>(y0) * W + x0] = 2;
            int antall = 0;
            while (!stabel.empty()) {
                const auto [x, y] = stabel.back();
                stabel.pop_back();
                ++antall;
                b = {std::min(b.x0, double(x)), std::min(b.y0, double(y)), std::max(b.x1, double(x + 1)),
                     std::max(b.y1, double(y + 1))};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < W && ny < H && merke[static_cast<size_t>(ny) * W + nx] == 1) {
                            merke[static_cast<size_t>(ny) * W + nx] = 2;
                            stabel.emplace_back(nx, ny);
                        }
                    }
            }
            if (antall < 4)
                continue;
            ++biter;
            const UbBoks ut = b.storre(1);
            EXPECT_FALSE(ut.over(rammePx)) << "a sample reaches the map's frame at " << b.x0 / px << ", " << b.y0 / px;
            for (const UbBoks& o : ordPx)
                EXPECT_FALSE(ut.over(o)) << "a sample touches a word at " << b.x0 / px << ", " << b.y0 / px;
            int rader = 0;
            for (const auto& [t, r] : rad) {
                const double midt = (r.y0 + r.y1) / 2 * px;
                rader += midt >= b.y0 && midt <= b.y1;
            }
            EXPECT_LE(rader, 1) << "a sample over " << rader << " rows at " << b.x0 / px << ", " << b.y0 / px;
        }
    EXPECT_GE(biter, static_cast<int>(kTfRader.size())) << "a sample for each row";
    return tf;
}

// The program of this process on copies of the sample files in the folder,
// with the sample's rules as the program's own (KOVLA_TEGNEREGLER of a
// started program); ended, and its rules taken back, when it goes. Every
// box is recorded by the caller, none waits for an answer.
struct UbEksempelprogram {
    std::unique_ptr<CKovlaApp> app;
    bool Start(const fs::path& mappe)
    {
        std::vector<std::u16string> filer;
        for (const char* f : kEksempelfiler)
            filer.push_back(UT_FraPath(KopierEksempel(mappe, f)));
        InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
        return StartProgram(app, filer, static_cast<int>(filer.size()));
    }
    ~UbEksempelprogram()
    {
        AvsluttProgram(app);
        InstallerRegelTegning({});
    }
};

} // namespace

// The road of a user who prints the screen's window onto A4 with corner
// coordinates, a title and the legend, the map upright and turned 50 gon,
// through the program of this process: the preview in the print dialog
// shows the map's picture (turned as the print turns it) and the legend's
// box where the print puts it; the PDF's legend can be read: no word or
// sample over another, none over the map's frame, all on the page.
TEST(UtskriftBrukerveg, TegnforklaringenKanLesesOppreistOgDreid)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-lesbar");
    BoksOpptak bokser;
    UbEksempelprogram r;
    ASSERT_TRUE(r.Start(mappe));
    const uint32_t skriv = FinnKommandoId(HentKommandoregister(), u"Fil/Skriv");
    ASSERT_NE(skriv, 0u);
    struct Tilfelle {
        const char* navn;
        std::string rotasjon;
    } tilfeller[] = {
        {"oppreist", ""},
        {"dreid", ".Tegn/Rotasjonoppsett\r\n..BrukRotasjonsoppsett 1\r\n..DefRotasjonTast2pkt 1\r\n"
                  "..AustPkt1 596000\r\n..NordPkt1 6649000\r\n..AustPkt2 597000\r\n..NordPkt2 6650000\r\n"},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path pdf = mappe / (std::string(t.navn) + ".pdf");
        ASSERT_TRUE(SpillMakro(mappe / (std::string(t.navn) + ".MKO"), t.rotasjon + ubUtskriftsoppsett(pdf)));
        ASSERT_FALSE(fs::exists(pdf)) << "stored, not printed";
        const QImage skjerm = r.app->View()->HentBilde().convertToFormat(QImage::Format_RGB32);
        // The dialog as the user opens it again: its preview, then "Skriv ut".
        QImage forhand;
        std::optional<plat::qt::DeviceCaps> caps;
        double maalestokk = 0, forskyvA = 0, forskyvN = 0;
        ASSERT_TRUE(KjorKommandoMedDialog<dlgFilUtskrift>(*r.app, skriv, [&](dlgFilUtskrift& d) {
            d.Forhandsvisning()->repaint();
            QApplication::processEvents();
            forhand = d.Forhandsvisning()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            d.grab().save(QString::fromStdString((fs::current_path() / (std::string(t.navn) + "-dialog.png")).string()));
            if (d.Skriver())
                caps = plat::qt::printerCaps(*d.Skriver());
            maalestokk = d.Maalestokk();
            forskyvA = d.Verdier().ForskyvA, forskyvN = d.Verdier().ForskyvN;
            if (QPushButton* b = FinnKnapp(d, QStringLiteral("Skriv ut")))
                b->click();
        }));
        ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }));
        ASSERT_TRUE(caps);
        ASSERT_GT(maalestokk, 0);
        forhand.save(QString::fromStdString((fs::current_path() / (std::string(t.navn) + "-forhandsvisning.png")).string()));

        // The sheet fitted and centred in the preview, millimetres up.
        const double kx = 25.4 / caps->dpiX, W = caps->physicalWidth * kx, Hs = caps->physicalHeight * kx;
        const double s = std::min((forhand.width() - 2) / W, (forhand.height() - 2) / Hs);
        const double x0 = (forhand.width() - W * s) / 2, y0 = (forhand.height() + Hs * s) / 2;
        // The map's place: the screen's window at the print scale, its lower
        // left corner at the shifts; there the preview shows the screen's
        // picture, not the yellow of a map it cannot show.
        const std::array<double, 8> k = r.app->View()->Hjorner();
        const double b = std::hypot(k[2] - k[0], k[3] - k[1]) * 1000 / maalestokk;
        const double hgt = std::hypot(k[6] - k[0], k[7] - k[1]) * 1000 / maalestokk;
        const QRect kart(QPoint(int(std::ceil(x0 + forskyvA * s)) + 1, int(std::ceil(y0 - (forskyvN + hgt) * s)) + 1),
                         QPoint(int(std::floor(x0 + (forskyvA + b) * s)) - 2, int(std::floor(y0 - forskyvN * s)) - 2));
        ASSERT_GT(kart.width(), 50);
        const QImage fasit = skjerm.scaled(kart.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int gul = 0, like = 0, alle = 0;
        for (int y = 0; y < kart.height(); y += 2)
            for (int x = 0; x < kart.width(); x += 2) {
                const QRgb p = forhand.pixel(kart.left() + x, kart.top() + y), f = fasit.pixel(x, y);
                gul += p == qRgb(0xFF, 0xFF, 0x80);
                like += std::abs(qRed(p) - qRed(f)) + std::abs(qGreen(p) - qGreen(f)) + std::abs(qBlue(p) - qBlue(f)) < 90;
                ++alle;
            }
        EXPECT_EQ(gul, 0) << "the map's yellow rectangle in place of its picture";
        EXPECT_GT(like, alle * 8 / 10) << "the preview's map is the screen's picture";

        // The printed legend can be read, and lies in the preview's grey box.
        const double pt = 72 / 25.4;
        const UbBoks ramme{forskyvA * pt, (Hs - forskyvN - hgt) * pt, (forskyvA + b) * pt, (Hs - forskyvN) * pt};
        const UbBoks tf = ubSjekkTegnforklaring(pdf, mappe, (std::string(t.navn) + "-utskrift.png").c_str(), ramme);
        int gx0 = forhand.width(), gy0 = forhand.height(), gx1 = -1, gy1 = -1;
        for (int y = int(y0 - Hs * s) + 2; y < int(y0) - 1; ++y)
            for (int x = int(x0) + 2; x < int(x0 + W * s) - 1; ++x)
                if (forhand.pixel(x, y) == qRgb(0xC0, 0xC0, 0xC0))
                    gx0 = std::min(gx0, x), gy0 = std::min(gy0, y), gx1 = std::max(gx1, x), gy1 = std::max(gy1, y);
        ASSERT_GE(gx1, gx0) << "the legend's box in the preview";
        const double mmPt = 25.4 / 72, slakk = 2 / s + 1;
        EXPECT_GE(tf.x0 * mmPt, (gx0 - x0) / s - slakk);
        EXPECT_LE(tf.x1 * mmPt, (gx1 - x0) / s + slakk);
        EXPECT_GE(tf.y0 * mmPt, Hs - (y0 - gy0) / s - slakk);
        EXPECT_LE(tf.y1 * mmPt, Hs - (y0 - gy1) / s + slakk);
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// A landscape print of a wide, low map with its legend, through the program
// of this process: the legend goes above the map in columns, and each group
// stays whole in its column, its heading over all its entries and no other
// heading between them (read from the PDF's words).
TEST(UtskriftBrukerveg, LiggendeTegnforklaringHolderGruppeneSammen)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-liggende");
    BoksOpptak bokser;
    UbEksempelprogram r;
    ASSERT_TRUE(r.Start(mappe));
    const fs::path pdf = mappe / "liggende.pdf";
    ASSERT_TRUE(SpillMakro(mappe / "liggende.MKO",
                           ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Landskap 1\r\n"
                           "..Tast2hjorner\r\n...MinN 6648500\r\n...MinA 595800\r\n...MaxN 6650000\r\n"
                           "...MaxA 598700\r\n"
                           "..Mstk 12500\r\n..ForskyvN 15\r\n..ForskyvØ 15\r\n"
                           "..BokstaverSomFlater 0\r\n..Tegnforklaring 1\r\n..HjKoord 1\r\n"
                           "..TittelTekst \"Eksempelkart\"\r\n..PlotteFilNavn " + pdf.string() + "\r\n"));
    ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }));
    EXPECT_FALSE(ubSide(pdf, mappe / "side", "liggende-utskrift.png").isNull());
    const std::vector<UbOrd> ord = ubOrd(pdf);
    const double pt = 72 / 25.4;
    const std::map<std::string, std::vector<std::string>> grupper = {
        {"Arealer", {"Skog", "Vann", "Beite", "Bygning", "Gardsplass"}},
        {"Samferdsel", {"Europaveg", "Fylkesveg", "Kommunal", "Sti"}},
        {"Terreng", {"Strandlinje", "Bekk", "Høydekurve", "Dybdekurve", "Hytte"}}};
    // The legend's words: the last of each (the map's own names come first).
    const auto finn = [&](const std::string& tekst) -> std::optional<UbOrd> {
        std::optional<UbOrd> funnet;
        for (const UbOrd& o : ord)
            if (o.tekst == tekst)
                funnet = o;
        return funnet;
    };
    std::set<long> kolonner;
    for (const auto& [overskrift, rader] : grupper) {
        const std::optional<UbOrd> h = finn(overskrift);
        ASSERT_TRUE(h) << overskrift;
        kolonner.insert(std::lround(h->x0 / (5 * pt)));
        for (const std::string& rad : rader) {
            const std::optional<UbOrd> e = finn(rad);
            ASSERT_TRUE(e) << rad;
            EXPECT_NEAR(e->x0, h->x0, 2 * pt) << rad << " in another column than " << overskrift;
            EXPECT_GT(e->y0, h->y1) << rad << " over " << overskrift;
            for (const auto& [annen, _] : grupper) {
                const std::optional<UbOrd> a = finn(annen);
                if (annen != overskrift && a && std::fabs(a->x0 - h->x0) < 2 * pt) {
                    EXPECT_FALSE(a->y0 > h->y1 && a->y1 < e->y0)
                        << annen << " between " << overskrift << " and " << rad;
                }
            }
        }
    }
    EXPECT_GT(kolonner.size(), 1u) << "the legend in columns beside the map";
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// The road of a user who prints the screen's window into a PDF file with
// the legend, through the print dialog of the program of this process:
// "Skjermvindu", "Skriv ut tegnforklaring" on, the legend's scale set in
// "Tegnforklaring...", then "Skriv ut". At 1:100 the legend (made smaller
// to fit down to half its size, 1:200, no smaller) has no room on
// the sheet: the PDF holds none (pdftotext), and the status bar and the
// log say the print is done without it and why. At 1:1000, the scale it
// has before anyone sets it, it fits above the map: the PDF
// holds it and the print is done and OK.
TEST(UtskriftBrukerveg, TegnforklaringUtenPlassSiesIfra)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-uten-plass");
    BoksOpptak bokser;
    UbEksempelprogram r;
    ASSERT_TRUE(r.Start(mappe));
    const uint32_t skriv = FinnKommandoId(HentKommandoregister(), u"Fil/Skriv");
    ASSERT_NE(skriv, 0u);
    // The log the program writes while it runs (its own, joined to the
    // main log at the end).
    const auto apenLogg = [] { return LesFil(UT_TilPath(HL_HentAapenLogg())); };
    struct Tilfelle {
        const char* maalestokk;
        bool plass;
    };
    for (const Tilfelle t : {Tilfelle{"100", false}, Tilfelle{"1000", true}}) {
        SCOPED_TRACE(std::string("1:") + t.maalestokk);
        const fs::path pdf = mappe / (std::string("tegnforklaring-") + t.maalestokk + ".pdf");
        const size_t loggFra = apenLogg().size();
        bool tfSvart = false;
        ASSERT_TRUE(KjorKommandoMedDialog<dlgFilUtskrift>(*r.app, skriv, [&](dlgFilUtskrift& d) {
            d.SkriverListe()->setCurrentIndex(d.SkriverListe()->findText(QStringLiteral("PDF-fil")));
            QPushButton* skjerm = FinnKnapp(d, QStringLiteral("Skjermvindu"));
            ASSERT_NE(skjerm, nullptr);
            skjerm->click();
            QCheckBox* tf = nullptr;
            for (QCheckBox* c : d.findChildren<QCheckBox*>())
                if (c->text() == QStringLiteral("Skriv ut tegnforklaring"))
                    tf = c;
            ASSERT_NE(tf, nullptr);
            tf->setChecked(true);
            d.Plottefil()->setText(QString::fromStdString(pdf.string()));
            // "Tegnforklaring...": its dialog answered when it shows.
            QTimer svar;
            QObject::connect(&svar, &QTimer::timeout, [&] {
                auto* f = dynamic_cast<dlgFilUtskriftForkl*>(QApplication::activeModalWidget());
                if (!f || !f->isVisible() || tfSvart)
                    return;
                tfSvart = true;
                f->Mstk()->setText(QString::fromLatin1(t.maalestokk));
                if (QPushButton* ok = FinnKnapp(*f, QStringLiteral("OK")))
                    ok->click();
            });
            svar.start(30);
            QPushButton* tfKnapp = FinnKnapp(d, QStringLiteral("Tegnforklaring..."));
            ASSERT_NE(tfKnapp, nullptr);
            tfKnapp->click();
            svar.stop();
            if (QPushButton* b = FinnKnapp(d, QStringLiteral("Skriv ut")))
                b->click();
        }));
        ASSERT_TRUE(tfSvart);
        ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }));
        Spinn();
        const std::string status = r.app->Hovedvindu()->Statustekst(2).toStdString();
        const std::string logg = apenLogg().substr(std::min(loggFra, apenLogg().size()));
        const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
        EXPECT_FALSE(ubSide(pdf, mappe / "side", (std::string("tegnforklaring-") + t.maalestokk + ".png").c_str())
                         .isNull());
        const std::string mangler =
            "Utskrift ferdig, men uten Tegnforklaring: får ikke plass på arket ved siden av kartet.";
        if (t.plass) {
            EXPECT_EQ(status, "Utskrift ferdig - OK.");
            EXPECT_NE(tekst.find("TEGNFORKLARING"), std::string::npos) << tekst;
            EXPECT_EQ(logg.find("Utskrift ferdig, men uten"), std::string::npos) << logg;
        } else {
            EXPECT_EQ(status, mangler);
            EXPECT_NE(logg.find(mangler), std::string::npos) << logg;
            EXPECT_EQ(tekst.find("TEGNFORKLARING"), std::string::npos) << tekst;
        }
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
}

// Draw rules whose colours are given as CMYK, as users' command files give
// them, printed by the program into a PDF file: the page's pixels (by
// pdftoppm) hold the colours the rules have always been drawn in, the
// figures times 2.55 in double precision with halves upwards: C10 M10 Y10
// K0 is 229 229 229 (90 × 2.55 lies just below 229.5), C20 M40 Y60 K10 is
// 179 127 77.
TEST(UtskriftBrukerveg, CmykFargerSkrivesUtSomRegleneHarDem)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-cmyk");
    const fs::path kart = mappe / "cmyk.sos";
    // Two squares of 300 x 800 m, each a surface with its ring.
    const auto flate = [](int snr, const char* objtype, int ost) {
        const std::string v = std::to_string(ost * 100), h = std::to_string((ost + 300) * 100);
        return ".KURVE " + std::to_string(snr) + ":\r\n..OBJTYPE Grense\r\n..NØ\r\n10000 " + v + "\r\n90000 " + v +
               "\r\n90000 " + h + "\r\n10000 " + h + "\r\n10000 " + v + "\r\n.FLATE " + std::to_string(snr + 1) +
               ":\r\n..OBJTYPE " + objtype + "\r\n..REF :" + std::to_string(snr) + "\r\n..NØ\r\n50000 " +
               std::to_string((ost + 150) * 100) + "\r\n";
    };
    SkrivFil(kart, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                   "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650000 597000\r\n" +
                       flate(1, "Lys", 100) + flate(3, "Brun", 600) + ".SLUTT\r\n");
    const fs::path regler = mappe / "cmyk.kom";
    SkrivFil(regler, ".ENHET 1\r\n"
                     ".GRUPPE-UTVALG Lys\r\n..VELG .FLATE AL\r\n..OG ..OBJTYPE = Lys\r\n..BRUK-REGEL Lys\r\n"
                     ".GRUPPE-UTVALG Brun\r\n..VELG .FLATE AL\r\n..OG ..OBJTYPE = Brun\r\n..BRUK-REGEL Brun\r\n"
                     ".DEF-TEGNEREGEL Lys\r\n..TEGN-FLATE\r\n...FARGE-CMYK 10 10 10 0\r\n"
                     ".DEF-TEGNEREGEL Brun\r\n..TEGN-FLATE\r\n...FARGE-CMYK 20 40 60 10\r\n");
    // 1:10 000, the map's lower left corner 15 / 40 mm from the sheet's.
    const fs::path pdf = mappe / "cmyk.pdf";
    const fs::path makro = mappe / "cmyk.MKO";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/Datafil\r\n..Datafil \"" + kart.string() + "\"\r\n"
                    ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Portrett 1\r\n"
                    "..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650000\r\n...MaxA 597000\r\n"
                    "..Mstk 10000\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n..BokstaverSomFlater 0\r\n"
                    "..Tegnforklaring 0\r\n..PlotteFilNavn " + pdf.string() + "\r\n");
    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, pdf, {}, kode, regler)) << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0);
    const QImage side = ubSide(pdf, mappe / "side", "cmyk-utskrift.png");
    ASSERT_FALSE(side.isNull());
    // The middle of each square: east 250 and 750 m, north 500 m of the map.
    const double mm = 100 / 25.4;
    const auto piksel = [&](double x, double y) {
        return side.pixel(int(x * mm), side.height() - 1 - int(y * mm)) & 0xFFFFFF;
    };
    struct Tilfelle {
        const char* regel;
        double x;
        QRgb farge;
    };
    for (const Tilfelle& t : {Tilfelle{"C10 M10 Y10 K0", 15 + 25, qRgb(229, 229, 229)},
                              Tilfelle{"C20 M40 Y60 K10", 15 + 75, qRgb(179, 127, 77)}}) {
        const QRgb p = piksel(t.x, 40 + 50);
        EXPECT_EQ(p, t.farge & 0xFFFFFF) << t.regel << ": " << qRed(p) << " " << qGreen(p) << " " << qBlue(p);
    }
}

// Prints whose parts do not all come onto the sheet, by the program driven
// by a macro: a title of 130 characters at 8 mm on A4 is printed as far as
// the sheet goes and named as not whole; a map shifted 150 mm east runs off
// the sheet's right edge and is named as not whole, as is its frame, while
// its scale bar and north arrow, off the sheet, are named as without; on
// an A6 sheet at 1:100 000, with the legend at 1:1000, the scale bar is
// made smaller to lie inside the map's frame and the north arrow, which has
// no room there, is left out and named. Each status is the log's, and the
// page (pdftotext, pdftoppm) shows what it says: the title's pixels up to
// the sheet's edge, the map's colours on the sheet's part of it, and
// nothing printed in the band just outside the small map's frame.
TEST(UtskriftBrukerveg, DelerSomIkkeKommerHeltMedNevnesOgPyntenHolderSegIKartet)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    std::string tittel = "Eksempelkart";
    while (tittel.size() < 130)
        tittel += " over fjorden";
    tittel.resize(130);
    struct Tilfelle {
        const char* navn;
        std::string oppsett; // the print dialog's lines
        std::string status;
        std::function<void(const QImage& side, const std::string& tekst, const std::vector<UbOrd>& ord)> sjekk;
    };
    const double mm = 200 / 25.4;
    const Tilfelle tilfeller[] = {
        {"lang-tittel",
         "..Landskap 1\r\n..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n"
         "...MaxA 598400\r\n..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 15\r\n..Ramme 1\r\n"
         "..TittelTekst \"" + tittel + "\"\r\n..TittelHøyde 8\r\n",
         "Utskrift ferdig, men ikke hele Tittel: kommer ikke helt med på arket.",
         [&](const QImage& side, const std::string& tekst, const std::vector<UbOrd>&) {
             EXPECT_NE(tekst.find("Eksempelkart over fjorden"), std::string::npos) << tekst;
             // The title hangs from 35 mm up: its letters reach the
             // sheet's right edge (297 mm).
             int mork = 0;
             for (int x = int(293 * mm); x < side.width(); ++x)
                 for (int y = side.height() - int(35 * mm); y < side.height() - int(28 * mm); ++y)
                     mork += qGray(side.pixel(x, y)) < 100;
             EXPECT_GT(mork, 10);
         }},
        {"forskjovet-kart",
         "..Portrett 1\r\n..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n...MaxN 6650500\r\n"
         "...MaxA 598400\r\n..Mstk 12500\r\n..ForskyvN 40\r\n..ForskyvØ 150\r\n..Ramme 1\r\n",
         "Utskrift ferdig, men ikke hele Utskriftsområde: kommer ikke helt med på arket; "
         "uten Målestokklinjal: ligger utenfor arket; Nordpil: ligger utenfor arket; "
         "ikke hele Ramme: kommer ikke helt med på arket.",
         [&](const QImage& side, const std::string& tekst, const std::vector<UbOrd>&) {
             EXPECT_EQ(tekst.find("200 meter"), std::string::npos) << tekst;
             // The map's western 60 mm (150 to 210 mm across, 40 to 160 mm
             // up) in the rules' colours; left of it nothing.
             int farget = 0, venstre = 0;
             for (int y = side.height() - int(158 * mm); y < side.height() - int(42 * mm); ++y)
                 for (int x = 0; x < side.width(); ++x) {
                     const QRgb p = side.pixel(x, y);
                     const bool f = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 30;
                     farget += f && x > int(151 * mm);
                     venstre += f && x < int(149 * mm);
                 }
             EXPECT_GT(farget, 1000);
             EXPECT_EQ(venstre, 0);
         }},
        {"a6",
         "..PapirStørrelse \"A6\"\r\n..Portrett 1\r\n..Tast2hjorner\r\n...MinN 6649000\r\n...MinA 596000\r\n"
         "...MaxN 6650500\r\n...MaxA 598400\r\n..Mstk 100000\r\n..ForskyvN 10\r\n..ForskyvØ 10\r\n..Ramme 1\r\n"
         "..Tegnforklaring 1\r\n..Tegnforklaringsdetaljer\r\n...Mstk 1000\r\n",
         "Utskrift ferdig, men uten Nordpil: får ikke plass i kartet.",
         [&](const QImage& side, const std::string& tekst, const std::vector<UbOrd>& ord) {
             EXPECT_NE(tekst.find("TEGNFORKLARING"), std::string::npos) << tekst;
             // The map: 2400 x 1500 m at 1:100 000 is 24 x 15 mm, its
             // lower left corner 10 / 10 mm from the sheet's.
             const double pt = 72 / 25.4, hoyde = 148 * pt;
             bool linjal = false;
             for (const UbOrd& o : ord)
                 if (o.tekst == "km" || o.tekst == "meter") {
                     linjal = true;
                     EXPECT_TRUE(o.x0 >= 10 * pt && o.x1 <= 34 * pt && o.y0 >= hoyde - 25 * pt && o.y1 <= hoyde - 10 * pt)
                         << o.tekst << " " << o.x0 / pt << " " << o.y0 / pt << " " << o.x1 / pt << " " << o.y1 / pt;
                 }
             EXPECT_TRUE(linjal) << "the scale bar's label";
             EXPECT_FALSE(std::any_of(ord.begin(), ord.end(), [](const UbOrd& o) { return o.tekst == "N"; }));
             // Nothing printed in the band from 0.6 to 1.8 mm outside the
             // frame; the bar's ends inside it.
             const auto mork = [&](double x, double y) {
                 return qGray(side.pixel(int(x * mm), side.height() - 1 - int(y * mm))) < 160;
             };
             int ute = 0;
             for (double t = 0.6; t <= 1.8; t += 0.1)
                 for (double s = 10 - 1.8; s <= 34 + 1.8; s += 0.1) {
                     ute += mork(s, 10 - t) + mork(s, 25 + t);
                     if (s <= 25 + 1.8)
                         ute += mork(10 - t, s) + mork(34 + t, s);
                 }
             EXPECT_EQ(ute, 0);
         }},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path mappe = NyMappe(std::string("utskrift-deler-") + t.navn);
        std::string liste;
        for (const char* f : kEksempelfiler)
            liste += "\"" + KopierEksempel(mappe, f).string() + "\" \"F\"\r\n";
        SkrivFil(mappe / "eksempel.par", liste);
        const fs::path pdf = mappe / (std::string(t.navn) + ".pdf");
        const fs::path makro = mappe / "utskrift.MKO";
        SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n"
                        ".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "eksempel.par").string() +
                            "\r\n..Steng 1\r\n..Bakgrunn 0\r\n..NyIndeks 0\r\n"
                            ".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n"
                            ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n" + t.oppsett +
                            "..BokstaverSomFlater 0\r\n..PlotteFilNavn " + pdf.string() + "\r\n");
        int kode = -1;
        ASSERT_TRUE(ubKjorTilPdf(mappe, {makro.string()}, pdf, {}, kode)) << LesFil(mappe / "feil.txt");
        EXPECT_EQ(kode, 0);
        const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
        EXPECT_NE(logg.find(t.status), std::string::npos) << t.status << " in\n" << logg;
        const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
        ubKjor(QStringLiteral("pdftoppm"), {"-r", "200", "-png", "-singlefile", QString::fromStdString(pdf.string()),
                                           QString::fromStdString((mappe / "side200").string())});
        const QImage side(QString::fromStdString((mappe / "side200.png").string()));
        ASSERT_FALSE(side.isNull());
        t.sjekk(side, tekst, ubOrd(pdf));
        // The page for a person to look at.
        EXPECT_FALSE(ubSide(pdf, mappe / "side", (std::string("deler-") + t.navn + ".png").c_str()).isNull());
    }
}

namespace {

// A road of 1500 x 1000 m for the print dialog's roads.
fs::path ubVegfil(const fs::path& mappe)
{
    const fs::path kart = mappe / "veg.sos";
    SkrivFil(kart, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                   "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650000 597500\r\n"
                   "..ZOZO-VERSJON 4.60\r\n"
                   ".KURVE 1:\r\n..OBJTYPE Veglenke\r\n..VEGKATEGORI E\r\n..NØ\r\n0 0\r\n100000 100000\r\n.SLUTT\r\n");
    return kart;
}

// The page's size in points, by pdfinfo: width and height.
std::pair<double, double> ubSidestorrelse(const fs::path& pdf)
{
    const std::string info = ubKjor(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    std::smatch t;
    if (!std::regex_search(info, t, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
        return {0, 0};
    return {std::stod(t[1].str()), std::stod(t[2].str())};
}

} // namespace

// The road of a user who types a title, ticks "Hjørnekoordinater:" and
// names a plot file, then picks another paper (A4 to A5, A6 to A4) or
// clicks "Landskap", by the program driven by a macro: each print has the
// title (pdftotext), the corner coordinates as ticked and the paper and
// orientation chosen (pdfinfo), in the file named; the print before it is
// left as it was. A macro that shows no dialogs and names a file that is
// there already writes over it, as the save dialogs do in such a macro:
// nothing waits for an answer, and the file holds the new print.
TEST(UtskriftBrukerveg, PapirOgRetningBeholderDetSomErSkrevet)
{
    if (!ubHarPoppler() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-papirvalg");
    const fs::path kart = ubVegfil(mappe);
    struct Tilfelle {
        const char* navn;
        const char* tittel;
        bool hjorner;
        std::string valg; // what is chosen after the typing
        std::string foer; // what is chosen before it
        double bredde, hoyde; // the page, mm
    };
    // The corner coordinates alternate, so that a dialog that took back
    // the last print's values would show it.
    const Tilfelle tilfeller[] = {
        {"forrige", "Forrige utskrift", false, "", "..PapirStørrelse \"A4\"\r\n..Portrett 1\r\n", 210, 297},
        {"a4-a5", "Tittel fra A4 til A5", true, "..PapirStørrelse \"A5\"\r\n", "", 148, 210},
        {"a6-a4", "Tittel fra A6 til A4", false, "..PapirStørrelse \"A4\"\r\n", "..PapirStørrelse \"A6\"\r\n", 210, 297},
        {"landskap", "Tittel i landskap", true, "..Landskap 1\r\n", "", 297, 210},
        {"forrige", "Skrevet over", false, "..Portrett 1\r\n", "", 210, 297},
    };
    std::string makro = "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Fil/Datafil\r\n..Datafil \"" + kart.string() + "\"\r\n";
    for (const Tilfelle& t : tilfeller)
        makro += ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n" + t.foer + "..Base\r\n..BokstaverSomFlater 0\r\n" +
                 "..Tegnforklaring 0\r\n..HjKoord " + (t.hjorner ? "1" : "0") + "\r\n..TittelTekst \"" + t.tittel +
                 "\"\r\n..PlotteFilNavn " + (mappe / (std::string(t.navn) + ".pdf")).string() + "\r\n" + t.valg;
    SkrivFil(mappe / "papirvalg.MKO", makro);
    // The last one is written over when the macro has come to its end.
    int kode = -1;
    ASSERT_TRUE(ubKjorTilPdf(mappe, {(mappe / "papirvalg.MKO").string()}, mappe / "landskap.pdf", {}, kode))
        << LesFil(mappe / "feil.txt");
    EXPECT_EQ(kode, 0) << LesFil(mappe / "feil.txt");
    const std::string logg = LoggeneI(mappe / "data");
    EXPECT_EQ(logg.find("Makro avbrutt"), std::string::npos) << logg;
    for (size_t i = 1; i < std::size(tilfeller); ++i) {
        const Tilfelle& t = tilfeller[i];
        SCOPED_TRACE(t.navn);
        const fs::path pdf = mappe / (std::string(t.navn) + ".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
        EXPECT_NE(tekst.find(t.tittel), std::string::npos) << tekst;
        // The print area's corners: 596000 / 6649000 to 597500 / 6650000.
        EXPECT_EQ(tekst.find("6650000") != std::string::npos, t.hjorner) << tekst;
        EXPECT_EQ(tekst.find("597500") != std::string::npos, t.hjorner) << tekst;
        const auto [b, h] = ubSidestorrelse(pdf);
        const double pt = 72 / 25.4;
        EXPECT_NEAR(b, t.bredde * pt, 2 * pt);
        EXPECT_NEAR(h, t.hoyde * pt, 2 * pt);
        EXPECT_FALSE(ubSide(pdf, mappe / "side", (std::string("papirvalg-") + t.navn + ".png").c_str()).isNull());
    }
    // No print wrote into a file another print named.
    for (const char* f : {"a4-a5", "a6-a4", "landskap"}) {
        const std::string tekst =
            ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString((mappe / (std::string(f) + ".pdf")).string()), "-"});
        for (const Tilfelle& t : tilfeller)
            if (std::string(t.navn) != f) {
                EXPECT_EQ(tekst.find(t.tittel), std::string::npos) << f << " holds " << t.tittel;
            }
    }
}

// The road of a user who prints into a plot file that is there already,
// through the print dialog of the program of this process: "Skriv ut"
// asks whether to write over it; No keeps the dialog and the file, Yes
// prints into it and says so ("Utskrift ferdig - OK.").
TEST(UtskriftBrukerveg, UtskriftOverFilSomFinnesSporForst)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-overskriv");
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(ubVegfil(mappe))}, 1));
    struct Slutt {
        std::unique_ptr<CKovlaApp>& app;
        ~Slutt() { AvsluttProgram(app); }
    } slutt{app};
    const fs::path pdf = mappe / "finnes.pdf";
    SkrivFil(pdf, "%PDF-1.4 forrige\n");
    // Questions answered in turn, every box kept.
    std::vector<plat::NotifyAnswer> svar = {plat::NotifyAnswer::No, plat::NotifyAnswer::Yes};
    std::vector<std::u16string> bokser;
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        if (r.kind == plat::NotifyKind::Debug)
            return r.defaultAnswer;
        bokser.emplace_back(r.text);
        if (r.kind != plat::NotifyKind::Question || svar.empty())
            return r.defaultAnswer;
        const plat::NotifyAnswer a = svar.front();
        svar.erase(svar.begin());
        return a;
    });
    struct Tilbake {
        plat::NotifyHook h;
        ~Tilbake() { plat::setNotifyHook(h); }
    } tilbake{forrige};
    const uint32_t skriv = FinnKommandoId(HentKommandoregister(), u"Fil/Skriv");
    ASSERT_NE(skriv, 0u);
    bool stod = false;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilUtskrift>(*app, skriv, [&](dlgFilUtskrift& d) {
        d.SkriverListe()->setCurrentIndex(d.SkriverListe()->findText(QStringLiteral("PDF-fil")));
        d.Plottefil()->setText(QString::fromStdString(pdf.string()));
        for (QLineEdit* f : d.findChildren<QLineEdit*>())
            if (d.itemId(f) == 11129)
                f->setText(QStringLiteral("Skrevet over"));
        // The letters as text, for pdftotext.
        for (QCheckBox* c : d.findChildren<QCheckBox*>())
            if (d.itemId(c) == 11330)
                c->setChecked(false);
        QPushButton* b = FinnKnapp(d, QStringLiteral("Skriv ut"));
        ASSERT_NE(b, nullptr);
        b->click();
        stod = d.isVisible();
        d.grab().save(QString::fromStdString((fs::current_path() / "overskriv-dialog.png").string()));
        b->click();
    }));
    EXPECT_TRUE(stod) << "No keeps the dialog";
    ASSERT_TRUE(SpinnTil([&] { return LesFil(pdf).rfind("%PDF-1.4 forrige", 0) != 0 && LJ_Ledig(); }));
    Spinn();
    const std::u16string sporsmaal = u"Filen \"" + UT_FraPath(pdf) + u"\" finnes fra før. Vil du overskrive den?";
    ASSERT_GE(bokser.size(), 2u);
    EXPECT_EQ(bokser[0], sporsmaal);
    EXPECT_EQ(bokser[1], sporsmaal);
    EXPECT_EQ(bokser.size(), 2u) << plat::toUtf8(bokser.back());
    const std::string tekst = ubKjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), "-"});
    EXPECT_NE(tekst.find("Skrevet over"), std::string::npos) << tekst;
    EXPECT_EQ(app->Hovedvindu()->Statustekst(2).toStdString(), "Utskrift ferdig - OK.");
}

namespace {

// Where a legend stands against the map, as a person sees it on the page.
enum class UbTfSide { Hoyre, Over, Venstre, Under, Over_kartet };

const char* ubTfSideNavn(UbTfSide s)
{
    switch (s) {
    case UbTfSide::Hoyre: return "right of the map";
    case UbTfSide::Over: return "above the map";
    case UbTfSide::Venstre: return "left of the map";
    case UbTfSide::Under: return "under the map";
    default: return "over the map";
    }
}

// Boxes of x0, y0, x1, y1 with y down, as the picture and pdftotext have them.
UbTfSide ubTfSide(const std::array<double, 4>& tf, const std::array<double, 4>& kart, double slakk)
{
    if (tf[0] >= kart[2] - slakk)
        return UbTfSide::Hoyre;
    if (tf[3] <= kart[1] + slakk)
        return UbTfSide::Over;
    if (tf[2] <= kart[0] + slakk)
        return UbTfSide::Venstre;
    if (tf[1] >= kart[3] - slakk)
        return UbTfSide::Under;
    return UbTfSide::Over_kartet;
}

// The preview's legend box (its grey on the white sheet) and the map's place
// (what is neither the sheet, the legend with its edge nor the outlines), in
// pixels; no legend when the preview shows none.
struct UbPlasser {
    std::optional<std::array<double, 4>> tf, kart, ark;
};
UbPlasser ubForhandsvisning(const QImage& bilde)
{
    const QImage b = bilde.convertToFormat(QImage::Format_RGB32);
    const auto utvid = [](std::optional<std::array<double, 4>>& r, int x, int y) {
        if (!r)
            r = std::array<double, 4>{double(x), double(y), double(x + 1), double(y + 1)};
        else
            *r = {std::min((*r)[0], double(x)), std::min((*r)[1], double(y)), std::max((*r)[2], double(x + 1)),
                  std::max((*r)[3], double(y + 1))};
    };
    const auto farge = [&b](int x, int y) { return b.pixel(x, y) & 0xFFFFFF; };
    std::optional<std::array<double, 4>> ark;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (farge(x, y) == 0xFFFFFF)
                utvid(ark, x, y);
    UbPlasser p;
    p.ark = ark;
    if (!ark)
        return p;
    const int x0 = int((*ark)[0]) + 2, x1 = int((*ark)[2]) - 2, y0 = int((*ark)[1]) + 2, y1 = int((*ark)[3]) - 2;
    // The legend: the largest patch of its grey (the map has grey of its own).
    const QRgb graa = qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF;
    std::vector<char> sett(static_cast<size_t>(b.width() * b.height()), 0);
    size_t storst = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (sett[static_cast<size_t>(y * b.width() + x)] || farge(x, y) != graa)
                continue;
            std::optional<std::array<double, 4>> flekk;
            size_t n = 0;
            std::vector<std::pair<int, int>> ko = {{x, y}};
            sett[static_cast<size_t>(y * b.width() + x)] = 1;
            while (!ko.empty()) {
                const auto [qx, qy] = ko.back();
                ko.pop_back();
                utvid(flekk, qx, qy);
                ++n;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = qx + dx, ny = qy + dy;
                    if (nx < x0 || ny < y0 || nx >= x1 || ny >= y1)
                        continue;
                    char& s = sett[static_cast<size_t>(ny * b.width() + nx)];
                    if (!s && farge(nx, ny) == graa) {
                        s = 1;
                        ko.push_back({nx, ny});
                    }
                }
            }
            if (n > storst && n > 20) {
                storst = n;
                p.tf = flekk;
            }
        }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const QRgb f = farge(x, y);
            const bool iTf = p.tf && x >= (*p.tf)[0] - 3 && x < (*p.tf)[2] + 3 && y >= (*p.tf)[1] - 3 && y < (*p.tf)[3] + 3;
            if (!iTf && f != 0xFFFFFF && f != (qRgb(255, 0, 0) & 0xFFFFFF) && f != 0)
                utvid(p.kart, x, y);
        }
    return p;
}

// The printed legend (the box of its words; none when the page has none)
// and the map's frame (its corner coordinates), in points.
UbPlasser ubUtskrift(const fs::path& pdf)
{
    const std::vector<UbOrd> ord = ubOrd(pdf);
    const std::set<std::string> tegnforklaring = {"TEGNFORKLARING", "Arealer", "Samferdsel", "Terreng", "Skog",
                                                  "Europaveg", "Høydekurve", "Hytte", "Bekk"};
    std::optional<std::array<double, 4>> tf;
    for (const UbOrd& o : ord)
        if (tegnforklaring.contains(o.tekst))
            tf = tf ? std::array<double, 4>{std::min((*tf)[0], o.x0), std::min((*tf)[1], o.y0),
                                            std::max((*tf)[2], o.x1), std::max((*tf)[3], o.y1)}
                    : std::array<double, 4>{o.x0, o.y0, o.x1, o.y1};
    UbPlasser p;
    p.tf = tf;
    const std::array<UbHjorne, 4> h = ubHjorner(ord);
    if (std::none_of(h.begin(), h.end(), [](const UbHjorne& k) { return std::isnan(k.x) || std::isnan(k.y); }))
        p.kart = std::array<double, 4>{std::min(h[kNv].x, h[kOv].x), std::min(h[kOv].y, h[kOh].y),
                                       std::max(h[kNh].x, h[kOh].x), std::max(h[kNv].y, h[kNh].y)};
    return p;
}

} // namespace

// The road of a user who opens the print dialog on the sample, ticks the
// legend and the corner coordinates, chooses the print area and clicks
// "Landskap" after looking at the portrait preview, looks at the preview
// again and prints into a PDF file: the legend stands on the printed page
// (pdftotext's words of the legend against the map's corner coordinates)
// on the side of the map where the preview shows it (its grey box against
// the map's picture).
TEST(UtskriftBrukerveg, ForhandsvisningenViserTegnforklaringenDerPdfenHarDen)
{
    if (!ubHarPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    const fs::path mappe = NyMappe("utskrift-forhandsvisning");
    InstallerRegelTegning(UT_FraPath(KopierEksempel(mappe, "Eksempel.kom")));
    std::vector<std::u16string> filer;
    for (const char* f : kEksempelfiler)
        filer.push_back(UT_FraPath(KopierEksempel(mappe, f)));
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, filer, static_cast<int>(filer.size())));
    struct Slutt {
        std::unique_ptr<CKovlaApp>& app;
        ~Slutt()
        {
            AvsluttProgram(app);
            InstallerRegelTegning({});
        }
    } slutt{app};
    struct Tilfelle {
        const char* navn;
        int omraade;          // the print-area button
        const char* tittel;
        const char* mstk;     // typed after the paper turned; none: fitted
        bool tittelSist;      // the title typed after all else
    };
    const Tilfelle tilfeller[] = {
        {"alle-data", 11029, "", nullptr, false},
        {"skjermvindu", 11030, "", nullptr, false},
        {"alle-data-10000", 11029, "", "10000", false},
        {"alle-data-10000-tittel-sist", 11029, "Et langt navn på kartet over fjorden", "10000", true},
        {"skjermvindu-20000-tittel", 11030, "Et langt navn på kartet over fjorden", "20000", false},
    };
    const uint32_t skriv = FinnKommandoId(HentKommandoregister(), u"Fil/Skriv");
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path pdf = mappe / (std::string(t.navn) + ".pdf");
        QImage forhandsvisning;
        ASSERT_TRUE(KjorKommandoMedDialog<dlgFilUtskrift>(*app, skriv, [&](dlgFilUtskrift& d) {
            d.SkriverListe()->setCurrentIndex(d.SkriverListe()->findText(QStringLiteral("PDF-fil")));
            d.Plottefil()->setText(QString::fromStdString(pdf.string()));
            for (QCheckBox* c : d.findChildren<QCheckBox*>())
                if ((d.itemId(c) == 11106 || d.itemId(c) == 11104) != c->isChecked() || (d.itemId(c) == 11330 && c->isChecked()))
                    c->click();
            // Typed, as a user types.
            const auto skrivInn = [](QLineEdit* f, const char* tekst) {
                f->setText(QString::fromUtf8(tekst));
                f->textEdited(f->text());
            };
            const auto tittel = [&] {
                for (QLineEdit* f : d.findChildren<QLineEdit*>())
                    if (d.itemId(f) == 11129)
                        skrivInn(f, t.tittel);
                Spinn();
            };
            if (!t.tittelSist)
                tittel();
            for (QPushButton* k : d.findChildren<QPushButton*>())
                if (d.itemId(k) == t.omraade)
                    k->click();
            const auto radio = [&](int id) {
                for (QRadioButton* r : d.findChildren<QRadioButton*>())
                    if (d.itemId(r) == id)
                        r->click();
                Spinn();
            };
            radio(13271);
            d.Forhandsvisning()->grab();
            radio(13272);
            if (t.mstk) {
                skrivInn(d.MstkFelt(), t.mstk);
                Spinn();
            }
            if (t.tittelSist) {
                // The preview is drawn anew as the title is typed.
                struct Maling : QObject {
                    int n = 0;
                    bool eventFilter(QObject*, QEvent* e) override
                    {
                        n += e->type() == QEvent::Paint;
                        return false;
                    }
                } maling;
                d.Forhandsvisning()->installEventFilter(&maling);
                tittel();
                d.Forhandsvisning()->removeEventFilter(&maling);
                EXPECT_GT(maling.n, 0) << "the preview was not drawn anew";
            }
            forhandsvisning = d.Forhandsvisning()->grab().toImage();
            forhandsvisning.save(
                QString::fromStdString((fs::current_path() / (std::string("forhandsvisning-") + t.navn + ".png")).string()));
            QPushButton* b = FinnKnapp(d, QStringLiteral("Skriv ut"));
            ASSERT_NE(b, nullptr);
            b->click();
        }));
        ASSERT_TRUE(SpinnTil([&] { return fs::exists(pdf) && LJ_Ledig(); }));
        ubSide(pdf, mappe / "side", (std::string("utskrift-") + t.navn + ".png").c_str());
        const UbPlasser vist = ubForhandsvisning(forhandsvisning), skrevet = ubUtskrift(pdf);
        ASSERT_TRUE(vist.kart) << "no map in the preview";
        ASSERT_TRUE(skrevet.kart) << "no map frame on the page";
        // A legend on the page, and only then, in the preview.
        ASSERT_EQ(vist.tf.has_value(), skrevet.tf.has_value()) << (skrevet.tf ? "a legend on the page only" : "a legend in the preview only");
        if (!skrevet.tf)
            continue;
        const UbTfSide iVisningen = ubTfSide(*vist.tf, *vist.kart, 1);
        const UbTfSide paaArket = ubTfSide(*skrevet.tf, *skrevet.kart, 3);
        EXPECT_EQ(ubTfSideNavn(iVisningen), std::string(ubTfSideNavn(paaArket)));
        EXPECT_NE(paaArket, UbTfSide::Over_kartet);
        // And where on the sheet: its middle, as parts of the sheet's width
        // and height (A4 landscape in points), within a few per cent.
        const auto arkFrac = [](const std::array<double, 4>& r, double x0, double y0, double b, double h) {
            return std::array<double, 2>{((r[0] + r[2]) / 2 - x0) / b, ((r[1] + r[3]) / 2 - y0) / h};
        };
        ASSERT_TRUE(vist.ark);
        const auto& a = *vist.ark;
        const auto fv = arkFrac(*vist.tf, a[0], a[1], a[2] - a[0], a[3] - a[1]);
        const auto fs = arkFrac(*skrevet.tf, 0, 0, 297 * 72 / 25.4, 210 * 72 / 25.4);
        EXPECT_NEAR(fv[0], fs[0], 0.05);
        EXPECT_NEAR(fv[1], fs[1], 0.05);
    }
}
