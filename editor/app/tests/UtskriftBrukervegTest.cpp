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
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "KovlaTestHjelp.h"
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

// Kovla offscreen on the macros with its own folders and the sample rules,
// until the PDF is whole or it ends; then asked to end. The exit code, or
// -1 when it did not end; false when no PDF came.
bool ubKjorTilPdf(const fs::path& mappe, const std::vector<std::string>& makroer, const fs::path& pdf,
                  std::vector<std::string> miljo, int& kode)
{
    plat::SpawnOptions valg;
    miljo.insert(miljo.end(), {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + (mappe / "data").string(),
                               "XDG_CONFIG_HOME=" + (mappe / "config").string(),
                               "ZS_REGISTRY_DIR=" + (mappe / "register").string(),
                               "KOVLA_TEGNEREGLER=" + KopierEksempel(mappe, "Eksempel.kom").string()});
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
std::vector<UbOrd> ubOrd(const fs::path& pdf)
{
    const std::string xml = ubKjor(QStringLiteral("pdftotext"), {"-bbox", QString::fromStdString(pdf.string()), "-"});
    std::vector<UbOrd> ut;
    for (size_t p = xml.find("<word "); p != std::string::npos; p = xml.find("<word ", p + 1)) {
        UbOrd o{};
        if (std::sscanf(xml.c_str() + p, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &o.x0, &o.y0,
                        &o.x1, &o.y1) != 4)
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
