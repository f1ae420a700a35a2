// The print dialog, its preview and its sub-dialogs on the offscreen
// platform; the printer record stored whole. With KOVLA_SKJERMBILDE_MAPPE
// set, the windows are also saved as pictures there for a person to look at.
#include <gtest/gtest.h>

#include <QtGui/QPainter>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "HL_Logg.h"
#include "Hjelpekoordinater.h"
#include "Forhandsvisning.h"
#include "Innstillinger.h"
#include "QtTestMiljo.h"
#include "RegStore.h"
#include "Tegnforklaringsoppsett.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "Utskrift.h"
#include "cParamView.h"
#include "Utf.h"
#include "cRegister.h"
#include "cEditFarge.h"
#include "dlgFilUtskrift.h"
#include "dlgFilUtskriftDeler.h"

KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

void dtVis(QWidget& w)
{
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void dtBilde(QWidget& w, const char* navn)
{
    const char* mappe = std::getenv("KOVLA_SKJERMBILDE_MAPPE");
    if (!mappe || !*mappe)
        return;
    w.grab().save(QString::fromUtf8(mappe) + QStringLiteral("/") + QString::fromUtf8(navn));
}

// A legend kept as it stands, of that extent (mm at 1:1000).
std::shared_ptr<const cTfMaaling> dtFastTegnforklaring(std::array<double, 4> omraade)
{
    auto m = std::make_shared<cTfMaaling>();
    m->maalestokk = 1000;
    m->omraade = omraade;
    return m;
}

// A private registry and the view settings over it.
struct Oppsett {
    Oppsett()
    {
        static const std::string mappe = [] {
            const fs::path p = fs::temp_directory_path() / ("kovla-utskrift-reg-" + std::to_string(::getpid()));
            fs::create_directories(p);
            return p.string();
        }();
        setenv("ZS_REGISTRY_DIR", mappe.c_str(), 1);
        plat::RegStore::instance().reload();
        SettInnstillingsposter(nullptr, nullptr, &pv);
    }
    ~Oppsett()
    {
        SettInnstillingsposter(nullptr, nullptr, nullptr);
        std::error_code ec;
        fs::remove_all(fs::temp_directory_path() / ("kovla-utskrift-reg-" + std::to_string(::getpid())), ec);
    }
    cRegister reg{u"Jorvang", u"ZozoSkimra", u"L"};
    cParamView pv{&reg};
};

// A map picture: a blue cross on white, showing terrain 0-2000 x 0-1000.
cUtskriftKart dtKart()
{
    cUtskriftKart k;
    k.bilde = [] {
        cSkjermbilde b;
        b.bilde = QImage(400, 200, QImage::Format_RGB32);
        b.bilde.fill(Qt::white);
        QPainter p(&b.bilde);
        p.setPen(QPen(Qt::blue, 6));
        p.drawLine(0, 0, 400, 200);
        p.drawLine(0, 200, 400, 0);
        b.hjorner = {0, 1000, 2000, 1000, 2000, 0, 0, 0};
        return b;
    };
    k.maalestokk = [] { return 5000.0; };
    k.koordsys = 22;
    return k;
}

// A stand-in map-sheet library: every sheet lies in system 22 with a
// lower edge rising 1 m per 100 m; "ukjent" is not found.
constexpr std::array<double, 4> kArkOst{1000, 1500, 1000, 1500};
constexpr std::array<double, 4> kArkNord{2300, 2305, 2000, 2005};
int32_t dtArkHjorner(const char* name, int16_t* system, char*, double* east, double* north, char* message,
                     int32_t messageSize)
{
    if (std::strcmp(name, "ukjent") == 0) {
        std::strncpy(message, "Ukjent kartblad", static_cast<size_t>(messageSize) - 1);
        return 0;
    }
    *system = 22;
    for (size_t i = 0; i < 4; ++i)
        east[i] = kArkOst[i], north[i] = kArkNord[i];
    return 1;
}
const cKartbladKilde kArkKilde{&dtArkHjorner, nullptr};

int dtAntall(const QImage& b, QRgb farge)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += (b.pixel(x, y) & 0xFFFFFF) == (farge & 0xFFFFFF);
    return n;
}

} // namespace

TEST(Kopier, HoldesInnenfor1Til999)
{
    const std::pair<const char*, int> tabell[] = {{"1", 1},    {"5", 5},     {"999", 999}, {"1000", 999},
                                                  {"0", 1},    {"-3", 1},    {"abc", 1},   {"", 1},
                                                  {"99999999999999999999999", 999}};
    for (const auto& [tekst, ventet] : tabell)
        EXPECT_EQ(UtskriftKopier(QString::fromUtf8(tekst)), ventet) << tekst;
}

TEST(Skriveroppsett, LangtSkrivernavnLagresHelt)
{
    Oppsett o;
    Skriveroppsett s;
    s.printer = std::u16string(150, u'x') + u"-skriver";
    s.form = u"A3";
    ASSERT_TRUE(LagreSkriveroppsett(s));
    std::u16string navn;
    std::vector<uint8_t> data;
    ASSERT_TRUE(o.pv.LesSkriver(navn, data));
    EXPECT_EQ(navn, s.printer);
    const auto lest = Skriveroppsett::parse(std::string(data.begin(), data.end()));
    ASSERT_TRUE(lest);
    EXPECT_EQ(lest->printer, s.printer);
    // A stored printer that is gone: the default printer (PDF here) is
    // taken without a message, the paper kept.
    Meldinger m;
    std::optional<Skriveroppsett> holder;
    ASSERT_EQ(Plotteoppsett(holder), 1);
    EXPECT_EQ(holder->printer, plat::qt::defaultPrinterName());
    EXPECT_TRUE(m.tekster.empty());
}

// A printer set-up that cannot have its printer logs why, as the log has
// always told it, after the printer's name; the record stays.
TEST(Skriveroppsett, FeilSomIkkeFinnerSkriverenLogges)
{
    Oppsett o;
    const fs::path logg = fs::temp_directory_path() / ("kovla-skriverfeil-" + std::to_string(::getpid()) + ".log");
    ASSERT_EQ(HL_Init(kIngenVindu, UT_FraPath(logg), u"w", u"Test", u"1"), 1);
    Meldinger m;
    Skriveroppsett s;
    s.printer = u"Borte-skriver";
    s.form = u"A4";
    EXPECT_FALSE(VelgSkriver(s, nullptr));
    EXPECT_EQ(s.printer, u"Borte-skriver");
    HL_LukkLogg();
    std::ifstream inn(logg, std::ios::binary);
    const std::string tekst((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    fs::remove(logg);
    const std::string ventet = plat::toUtf8(u"\nFeil ved henting av printeropplysninger for: Borte-skriver" +
                                            SkriverFeilTekst(plat::qt::printerNames().empty()
                                                                 ? SkriverFeil::IngenEnheter
                                                                 : SkriverFeil::IkkeFunnet));
    EXPECT_NE(tekst.find(ventet), std::string::npos) << tekst;
    EXPECT_EQ(m.tekster.size(), 1u) << "message 506";
    // Every kind has its explanation; one not listed has the general one.
    EXPECT_EQ(SkriverFeilTekst(SkriverFeil::IngenStandard), u"\nA default printer does not exist.");
    EXPECT_EQ(SkriverFeilTekst(SkriverFeil::Annen), u"\nDetaljert beskrivelse mangler.");
}

TEST(Forhandsvisning, TilpassetMaalestokkOgArk)
{
    cForhandsvisningData d;
    d.side = plat::qt::printerCaps(Skriveroppsett{});
    ASSERT_TRUE(d.side);
    d.vindu = {0, 500, 1000, 500, 1000, 0, 0, 0};
    d.forskyvA = d.forskyvN = 10;
    QImage b(300, 400, QImage::Format_RGB32);
    // About 5263 (the sheet is 209.9 mm wide at the device's pixels).
    EXPECT_NEAR(TegnForhandsvisning(b, d), 5263, 5);
    EXPECT_GT(dtAntall(b, qRgb(0xFF, 0xFF, 0x80)), 100) << "the map's rectangle";
    EXPECT_GT(dtAntall(b, qRgb(255, 255, 255)), 1000) << "the sheet";
    // No legend rectangle while the legend is off (placed above the map,
    // where it is free).
    d.maalestokk = 5263;
    TegnForhandsvisning(b, d);
    const int utenTf = dtAntall(b, qRgb(0x80, 0x80, 0x80));
    cUtskriftVariabler v;
    v.PrintVindu = d.vindu;
    v.ForskyvA = d.forskyvA;
    v.ForskyvN = d.forskyvN;
    v.TfForskyvN = 120;
    v.Tittel = false;
    d.tegnforklaring = ForhandsvisTegnforklaring(*d.side, v, dtFastTegnforklaring({0, 0, 100, 50}));
    TegnForhandsvisning(b, d);
    EXPECT_GT(dtAntall(b, qRgb(0x80, 0x80, 0x80)), utenTf);
    // Shifts that leave no paper: the scale is not fitted, the sheet alone.
    d.maalestokk = 0;
    d.forskyvA = 120;
    d.tegnforklaring = {};
    EXPECT_EQ(TegnForhandsvisning(b, d), 0);
    EXPECT_EQ(dtAntall(b, qRgb(0xFF, 0xFF, 0x80)), 0);
    EXPECT_GT(dtAntall(b, qRgb(255, 255, 255)), 1000);
}

// The preview's legend box is where the print puts the legend: with the
// shifts over the map, beside it, right of the map's rectangle.
TEST(Forhandsvisning, TegnforklaringenDerUtskriftenSetterDen)
{
    cForhandsvisningData d;
    d.side = plat::qt::printerCaps(Skriveroppsett{});
    ASSERT_TRUE(d.side);
    d.vindu = {0, 1200, 1000, 1200, 1000, 0, 0, 0};
    d.forskyvA = d.forskyvN = 10;
    d.maalestokk = 10000;
    cUtskriftVariabler v;
    v.PrintVindu = d.vindu;
    v.Mstk = d.maalestokk;
    v.ForskyvA = d.forskyvA;
    v.ForskyvN = d.forskyvN;
    v.TfMstk = 1000;
    v.TfForskyvA = 35;
    v.TfForskyvN = 10;
    v.TfTilArket = 1;
    v.Tittel = false;
    const auto maaling = dtFastTegnforklaring({0, 0, 40, 60});
    d.tegnforklaring = ForhandsvisTegnforklaring(*d.side, v, maaling);
    QImage b(420, 600, QImage::Format_RGB32);
    TegnForhandsvisning(b, d);
    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDE_MAPPE"); mappe && *mappe)
        b.save(QString::fromUtf8(mappe) + QStringLiteral("/forhandsvisning-tegnforklaring.png"));
    const auto plass = TegnforklaringensPlass(*d.side, v, *maaling);
    ASSERT_TRUE(plass);
    // Beside the map (10 + 100 mm wide), not over it.
    EXPECT_GE(plass->rekt[0], 110);
    // The grey box's left edge in the picture: the sheet fitted and centred.
    const double kx = 25.4 / d.side->dpiX, ky = 25.4 / d.side->dpiY;
    const double W = d.side->physicalWidth * kx, H = d.side->physicalHeight * ky;
    const double s = std::min((b.width() - 2) / W, (b.height() - 2) / H);
    const double x0 = (b.width() - W * s) / 2, y0 = (b.height() + H * s) / 2;
    const int x = static_cast<int>(std::lround(x0 + (plass->rekt[0] + plass->rekt[2]) / 2 * s));
    const int y = static_cast<int>(std::lround(y0 - (plass->rekt[1] + plass->rekt[3]) / 2 * s));
    EXPECT_EQ(b.pixel(x, y) & 0xFFFFFF, qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF) << x << " " << y;
    // And none of it over the map's yellow.
    const int kartX = static_cast<int>(std::lround(x0 + 60 * s)), kartY = static_cast<int>(std::lround(y0 - 70 * s));
    EXPECT_EQ(b.pixel(kartX, kartY) & 0xFFFFFF, qRgb(0xFF, 0xFF, 0x80) & 0xFFFFFF);
}

TEST(Forhandsvisning, SkjermbildetKopieresNaarOmraadetErPaaSkjermen)
{
    cForhandsvisningData d;
    d.side = plat::qt::printerCaps(Skriveroppsett{});
    d.vindu = {500, 750, 1500, 750, 1500, 250, 500, 250};
    d.forskyvA = d.forskyvN = 20;
    d.skjerm = dtKart().bilde();
    QImage b(300, 400, QImage::Format_RGB32);
    TegnForhandsvisning(b, d);
    int blaa = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            blaa += qBlue(b.pixel(x, y)) > 150 && qRed(b.pixel(x, y)) < 100;
    EXPECT_GT(blaa, 20) << "the map picture";
    // Partly off the screen: the yellow rectangle instead.
    d.vindu = {1500, 750, 2500, 750, 2500, 250, 1500, 250};
    TegnForhandsvisning(b, d);
    EXPECT_GT(dtAntall(b, qRgb(0xFF, 0xFF, 0x80)), 100);
}

// A view turned 50 gon: the screen's picture (red left, blue right) lies on
// terrain corners turned by 45 degrees. Printing that window, or a part of
// it turned alike, the preview shows the picture as the print turns it,
// level on the sheet: red in the map's left half, blue in its right half,
// no yellow; a window half off the picture is yellow.
TEST(Forhandsvisning, DreidSkjermbildeVisesSomUtskriftenDreierDet)
{
    cForhandsvisningData d;
    d.side = plat::qt::printerCaps(Skriveroppsett{});
    ASSERT_TRUE(d.side);
    d.forskyvA = d.forskyvN = 20;
    d.skjerm.bilde = QImage(400, 200, QImage::Format_RGB32);
    d.skjerm.bilde.fill(Qt::blue);
    QPainter(&d.skjerm.bilde).fillRect(0, 0, 200, 200, Qt::red);
    // The picture's upper edge runs north-east, 400 x 200 m.
    const double r = std::sqrt(0.5);
    const auto hjorne = [&](double x, double y) { return std::array<double, 2>{1000 + (x + y) * r, 2000 + (x - y) * r}; };
    const auto vindu = [&](double x0, double y0, double x1, double y1) {
        const auto a = hjorne(x0, y0), b = hjorne(x1, y0), c = hjorne(x1, y1), e = hjorne(x0, y1);
        return std::array<double, 8>{a[0], a[1], b[0], b[1], c[0], c[1], e[0], e[1]};
    };
    d.skjerm.hjorner = vindu(0, 0, 400, 200);
    struct Tilfelle {
        const char* hva;
        std::array<double, 8> vindu;
        bool bilde;
    } tilfeller[] = {
        {"the screen's window", vindu(0, 0, 400, 200), true},
        {"its middle", vindu(100, 50, 300, 150), true},
        {"half off the picture", vindu(200, 0, 600, 200), false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        d.vindu = t.vindu;
        d.maalestokk = 0;
        QImage b(300, 400, QImage::Format_RGB32);
        const double M = TegnForhandsvisning(b, d);
        ASSERT_GT(M, 0);
        const double kx = 25.4 / d.side->dpiX, W = d.side->physicalWidth * kx, H = d.side->physicalHeight * kx;
        const double s = std::min((b.width() - 2) / W, (b.height() - 2) / H);
        const double x0 = (b.width() - W * s) / 2, y0 = (b.height() + H * s) / 2;
        const double* k = t.vindu.data();
        const double w = std::hypot(k[4] - k[6], k[5] - k[7]) * 1000 / M, h = std::hypot(k[0] - k[6], k[1] - k[7]) * 1000 / M;
        const auto farge = [&](double fx, double fy) {
            return b.pixel(static_cast<int>(x0 + (d.forskyvA + fx * w) * s), static_cast<int>(y0 - (d.forskyvN + fy * h) * s)) &
                   0xFFFFFF;
        };
        if (t.bilde) {
            for (const double fy : {0.2, 0.5, 0.8}) {
                EXPECT_EQ(farge(0.2, fy), qRgb(255, 0, 0) & 0xFFFFFF) << fy;
                EXPECT_EQ(farge(0.8, fy), qRgb(0, 0, 255) & 0xFFFFFF) << fy;
            }
            EXPECT_EQ(dtAntall(b, qRgb(0xFF, 0xFF, 0x80)), 0);
        } else {
            EXPECT_EQ(farge(0.5, 0.5), qRgb(0xFF, 0xFF, 0x80) & 0xFFFFFF);
        }
    }
}

TEST(dlgFilUtskrift, VisesFyllerMaalestokkOgLagrerVedLukk)
{
    Oppsett o;
    Meldinger m;
    CLagAdmin admin;
    const std::array<double, 8> k = {0, 500, 1000, 500, 1000, 0, 0, 0};
    SettUtskriftsomraade(k, k, 2);
    o.pv.Skriv.ForskyvA = o.pv.Skriv.ForskyvN = 10;
    o.pv.Skriv.Titteltekst = u"Oslo";
    // A legend of 60 x 30 m at 1:1000 beside the map.
    const fs::path tf = fs::temp_directory_path() / ("kovla-utskrift-tf-" + std::to_string(::getpid()) + ".sos");
    {
        std::ofstream(tf) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                             "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 30 60\n.SLUTT\n";
    }
    o.pv.Tegnforklaring.Fil = tf.u16string();
    o.pv.Tegnforklaring.Mstk = 1000;
    o.pv.Tegnforklaring.ForskyvA = 120;
    o.pv.Tegnforklaring.ForskyvN = 200;
    o.pv.Skriv.TegnForklaring = 1;
    dlgFilUtskrift d(o.pv, admin, dtKart(), nullptr);
    dtVis(d);
    // Opened after a window was pointed in the map: shown, and its extent.
    EXPECT_EQ(d.Verdier().VisPrintVindu, 1);
    EXPECT_EQ(d.findChild<QCheckBox*>(QString(), Qt::FindChildrenRecursively) != nullptr, true);
    ASSERT_GE(d.SkriverListe()->count(), 1);
    EXPECT_EQ(d.SkriverListe()->itemText(0), QStringLiteral("PDF-fil"));
    EXPECT_GE(d.PapirListe()->findText(QStringLiteral("A4")), 0);
    // Without the program's map-sheet choice there is nothing to choose from.
    EXPECT_FALSE(d.KartbladKnapp()->isEnabled());
    QApplication::processEvents();
    d.Forhandsvisning()->repaint();
    EXPECT_NEAR(d.Maalestokk(), 5263, 5);
    EXPECT_EQ(d.MstkFelt()->text(), QString::number(d.Maalestokk(), 'f', 0));
    dtBilde(d, "h40-skriv-ut.png");
    std::error_code ec;
    fs::remove(tf, ec);
    EXPECT_TRUE(m.tekster.empty()) << "the legend file was read";
    // Copies out of range are held to 999 and clear the scale.
    d.Kopier()->setText(QStringLiteral("5000"));
    d.Varsle(11100, 0x300);
    EXPECT_EQ(d.Skriver()->copies, 999);
    EXPECT_EQ(d.Maalestokk(), 0);
    // "Lukk" stores the values.
    d.Plottefil()->setText(QStringLiteral("/tmp/kart.pdf"));
    d.Varsle(kKommandoLukk, 0);
    EXPECT_EQ(o.pv.Skriv.PlotteFilNavn, u"/tmp/kart.pdf");
    EXPECT_EQ(UtskriftVariabler().Hent().PlotteFilNavn, u"/tmp/kart.pdf");
}

// Without a legend file named, the preview places the legend the print
// takes from the program's source (the foreground's command file): its
// grey rectangle with the darker edge, and none when the source has none.
TEST(dlgFilUtskrift, ForhandsvisningenViserTegnforklaringenFraKilden)
{
    Oppsett o;
    Meldinger m;
    CLagAdmin admin;
    const std::array<double, 8> k = {0, 500, 1000, 500, 1000, 0, 0, 0};
    SettUtskriftsomraade(k, k, 2);
    o.pv.Skriv.ForskyvA = o.pv.Skriv.ForskyvN = 10;
    const fs::path tf = fs::temp_directory_path() / ("kovla-utskrift-kilde-" + std::to_string(::getpid()) + ".sos");
    {
        std::ofstream(tf) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                             "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 30 60\n.SLUTT\n";
    }
    o.pv.Tegnforklaring.Fil.clear();
    o.pv.Tegnforklaring.Mstk = 1000;
    o.pv.Tegnforklaring.ForskyvA = 120;
    o.pv.Tegnforklaring.ForskyvN = 200;
    o.pv.Skriv.TegnForklaring = 1;
    struct Kilde {
        ~Kilde() { SettTegnforklaringskilde({}); }
    } kilde;
    const auto kant = [&](std::u16string fil) {
        SettTegnforklaringskilde([fil](CLagAdmin&) { return fil; });
        dlgFilUtskrift d(o.pv, admin, dtKart(), nullptr);
        dtVis(d);
        d.Forhandsvisning()->repaint();
        QApplication::processEvents();
        return dtAntall(d.Forhandsvisning()->grab().toImage().convertToFormat(QImage::Format_RGB32), qRgb(128, 128, 128));
    };
    EXPECT_GT(kant(tf.u16string()), 20);
    EXPECT_EQ(kant(u""), 0);
    std::error_code ec;
    fs::remove(tf, ec);
    EXPECT_TRUE(m.tekster.empty()) << "no message without a file named";
}

TEST(dlgFilUtskrift, AvbrytLagrerIngenting)
{
    Oppsett o;
    Meldinger m;
    CLagAdmin admin;
    dlgFilUtskrift d(o.pv, admin, dtKart(), nullptr);
    dtVis(d);
    d.Plottefil()->setText(QStringLiteral("/tmp/annen.pdf"));
    d.Varsle(plat::qt::dialog::Cancel, 0);
    EXPECT_TRUE(o.pv.Skriv.PlotteFilNavn.empty());
}

// What the user typed and ticked in the print dialog stays through every
// choice in it that does not name it: the paper, the orientation, the
// copies, the fit of the scale, the area buttons and corner dialogs, the
// colour, font, legend, adjustment and printer set-up dialogs, the scale
// and shift fields and the legend box. Each choice is made on a dialog
// whose fields hold the typed values (a comma for a point, which a round
// trip through the values would turn into a point); "Lukk" then stores
// them.
TEST(dlgFilUtskrift, ValgBeholderDetSomErSkrevet)
{
    Oppsett o;
    Meldinger m;
    CLagAdmin admin;
    const std::array<double, 8> k = {0, 500, 1000, 500, 1000, 0, 0, 0};
    // Every sub-dialog that opens is answered: OK, or Cancel when asked.
    bool avbryt = false;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        auto* u = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!u || !u->isVisible() || dynamic_cast<dlgFilUtskrift*>(u))
            return;
        if (auto* j = dynamic_cast<dlgFilUtskriftJust*>(u); j && !avbryt)
            for (QLineEdit* f : j->findChildren<QLineEdit*>())
                f->setText(QStringLiteral("90"));
        if (avbryt)
            u->reject();
        else
            u->accept();
    });
    svar.start(20);
    enum : int {
        kForskyvN = 11022, kForskyvA = 11596, kRammeBr = 11039, kInnpassBr = 11040, kHjHoyde = 11041,
        kTittel = 11129, kTittelHoyde = 11042, kPlottefil = 1130, kMstk = 11027, kKopier = 11100
    };
    // Typed, each unlike what the settings hold.
    const std::vector<std::pair<int, QString>> skrevet = {
        {kForskyvN, QStringLiteral("12,5")},   {kForskyvA, QStringLiteral("17,25")},
        {kRammeBr, QStringLiteral("0,3")},     {kInnpassBr, QStringLiteral("0,4")},
        {kHjHoyde, QStringLiteral("3,5")},     {kTittel, QStringLiteral("Skrevet tittel")},
        {kTittelHoyde, QStringLiteral("6,5")}, {kPlottefil, QStringLiteral("/tmp/skrevet-utskrift.pdf")},
    };
    // Ticked or unticked, each away from its setting.
    const std::vector<int> kryss = {11330, 11106, 11107, 11102, 11103, 11104};
    struct Valg {
        const char* navn;
        std::function<void(dlgFilUtskrift&)> gjor;
        std::vector<int> nevner; // the fields the choice sets
        bool avbryt = false;
    };
    const auto papir = [](dlgFilUtskrift& d, const char* navn) {
        const int i = d.PapirListe()->findText(QString::fromLatin1(navn));
        ASSERT_GE(i, 0) << navn;
        d.PapirListe()->setCurrentIndex(i);
        Q_EMIT d.PapirListe()->activated(i);
    };
    const auto knapp = [](dlgFilUtskrift& d, int id) {
        auto* b = qobject_cast<QAbstractButton*>(d.item(id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    };
    const auto tast = [](dlgFilUtskrift& d, int id, const QString& tekst) {
        auto* f = qobject_cast<QLineEdit*>(d.item(id));
        ASSERT_NE(f, nullptr) << id;
        f->setText(tekst);
        Q_EMIT f->textEdited(tekst);
    };
    const std::vector<int> omraade = {kMstk, 12666, 12669, 12667, 12668};
    const Valg valg[] = {
        {"A4 to A5", [&](dlgFilUtskrift& d) { papir(d, "A5"); }, {kMstk}},
        {"A6 to A4", [&](dlgFilUtskrift& d) { papir(d, "A6"), papir(d, "A4"); }, {kMstk}},
        {"Landskap", [&](dlgFilUtskrift& d) { knapp(d, 13272); }, {kMstk}},
        {"Portrett", [&](dlgFilUtskrift& d) { knapp(d, 13272), knapp(d, 13271); }, {kMstk}},
        {"Antall kopier", [&](dlgFilUtskrift& d) { tast(d, kKopier, QStringLiteral("3")); }, {kMstk, kKopier}},
        {"M", [&](dlgFilUtskrift& d) { knapp(d, 14191); }, {kMstk}},
        {"Mstk-tall", [&](dlgFilUtskrift& d) { tast(d, kMstk, QStringLiteral("2500")); }, {kMstk}},
        {"Forskyvning", [&](dlgFilUtskrift& d) { tast(d, kForskyvN, QStringLiteral("12,5")); }, {}},
        {"Base", [&](dlgFilUtskrift& d) { knapp(d, 11029); }, omraade},
        {"Skjermvindu", [&](dlgFilUtskrift& d) { knapp(d, 11030); }, omraade},
        {"2 hjørner OK", [&](dlgFilUtskrift& d) { knapp(d, 1031); }, omraade},
        {"4 hjørner Avbryt", [&](dlgFilUtskrift& d) { knapp(d, 1032); }, {}, true},
        {"Farge", [&](dlgFilUtskrift& d) { knapp(d, 11105), knapp(d, 11108), knapp(d, 11109); }, {}},
        {"Font", [&](dlgFilUtskrift& d) { knapp(d, 12659); }, {}},
        {"Tegnforklaring...", [&](dlgFilUtskrift& d) { knapp(d, 11110); }, {}},
        {"Justering", [&](dlgFilUtskrift& d) { knapp(d, 20224); }, {}},
        {"Printoppsett", [&](dlgFilUtskrift& d) { knapp(d, 10003); }, {kMstk}},
        {"Skriv ut tegnforklaring", [&](dlgFilUtskrift& d) { knapp(d, 11106), knapp(d, 11106); }, {}},
    };
    for (const Valg& v : valg) {
        SCOPED_TRACE(v.navn);
        SettUtskriftsomraade(k, k, 2);
        o.pv.Skriv = cSkrivOppsett{};
        dlgFilUtskrift d(o.pv, admin, dtKart(), nullptr);
        dtVis(d);
        d.Forhandsvisning()->repaint();
        for (const auto& [id, tekst] : skrevet)
            tast(d, id, tekst);
        std::map<int, bool> krysset;
        for (int id : kryss) {
            knapp(d, id);
            krysset[id] = qobject_cast<QCheckBox*>(d.item(id))->isChecked();
        }
        const uint32_t farge = dynamic_cast<cEditFarge*>(d.item(11036))->HentFarge();
        avbryt = v.avbryt;
        v.gjor(d);
        if (HasFatalFailure())
            return;
        QApplication::processEvents();
        d.Forhandsvisning()->repaint();
        if (std::string(v.navn) == "Landskap")
            dtBilde(d, "h141-landskap-etter-skriving.png");
        const auto nevnt = [&](int id) { return std::find(v.nevner.begin(), v.nevner.end(), id) != v.nevner.end(); };
        for (const auto& [id, tekst] : skrevet) {
            if (!nevnt(id)) {
                EXPECT_EQ(qobject_cast<QLineEdit*>(d.item(id))->text(), tekst) << id;
            }
        }
        for (int id : kryss)
            EXPECT_EQ(qobject_cast<QCheckBox*>(d.item(id))->isChecked(), krysset[id]) << id;
        EXPECT_EQ(dynamic_cast<cEditFarge*>(d.item(11036))->HentFarge(), farge);
        // "Lukk" stores what was typed.
        avbryt = false;
        d.Varsle(kKommandoLukk, 0);
        EXPECT_EQ(o.pv.Skriv.Titteltekst, u"Skrevet tittel");
        EXPECT_EQ(o.pv.Skriv.PlotteFilNavn, u"/tmp/skrevet-utskrift.pdf");
        EXPECT_EQ(o.pv.Skriv.ForskyvN, 12.5);
        EXPECT_EQ(o.pv.Skriv.ForskyvA, 17.25);
        EXPECT_EQ(o.pv.Skriv.HjKoord, krysset[11104] ? 1 : 0);
        EXPECT_EQ(o.pv.Skriv.Innpass, krysset[11103] ? 1 : 0);
        EXPECT_EQ(o.pv.Skriv.TittelHoyde, 6.5);
        // The adjustment its dialog stored is not taken back by the copy.
        EXPECT_EQ(o.pv.Skriv.JustAust, std::string(v.navn) == "Justering" ? 90 : 100);
    }
    svar.stop();
}

// "Skriv ut" into a plot file that is there already asks before it is
// written over, as the save dialogs ask: No keeps the dialog open with the
// name, Yes ends it for the print. A file that is not there is not asked
// about.
TEST(dlgFilUtskrift, PlottefilSomFinnesSporsOmFoerDenSkrivesOver)
{
    Oppsett o;
    CLagAdmin admin;
    const fs::path finnes = fs::temp_directory_path() / ("kovla-utskrift-finnes-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(finnes) << "%PDF-1.4 forrige\n";
    const fs::path ny = fs::temp_directory_path() / ("kovla-utskrift-ny-" + std::to_string(::getpid()) + ".pdf");
    std::error_code ec;
    fs::remove(ny, ec);
    const std::u16string sporsmaal = u"Filen \"" + finnes.u16string() + u"\" finnes fra før. Vil du overskrive den?";
    struct Tilfelle {
        const fs::path& fil;
        plat::NotifyAnswer svar;
        bool spurt, skrivUt;
    } tabell[] = {
        {finnes, plat::NotifyAnswer::No, true, false},
        {finnes, plat::NotifyAnswer::Yes, true, true},
        {ny, plat::NotifyAnswer::No, false, true},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.fil.string() + (t.svar == plat::NotifyAnswer::Yes ? " yes" : " no"));
        Meldinger m;
        m.svar = t.svar;
        dlgFilUtskrift d(o.pv, admin, dtKart(), nullptr);
        dtVis(d);
        d.Plottefil()->setText(QString::fromStdString(t.fil.string()));
        d.Varsle(plat::qt::dialog::Ok, 0);
        if (t.spurt) {
            ASSERT_EQ(m.tekster.size(), 1u);
            EXPECT_EQ(m.tekster[0], sporsmaal);
        } else {
            EXPECT_TRUE(m.tekster.empty());
        }
        EXPECT_EQ(d.result() == plat::qt::dialog::Ok, t.skrivUt);
        EXPECT_EQ(d.isVisible(), !t.skrivUt);
        EXPECT_EQ(d.Plottefil()->text().toStdString(), t.fil.string());
        EXPECT_EQ(o.pv.Skriv.PlotteFilNavn == t.fil.u16string(), t.skrivUt);
        o.pv.Skriv.PlotteFilNavn.clear();
    }
    std::ifstream inn(finnes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inn), {}), "%PDF-1.4 forrige\n") << "asking writes nothing";
    fs::remove(finnes, ec);
}

TEST(UnderDialoger, ToHjorner)
{
    Oppsett o;
    dlgFilUtskrift2Hj d(o.pv, 22, nullptr);
    dtVis(d);
    dtBilde(d, "h40-2-hjorner.png");
    const char* v[4] = {"100", "200", "300", "500"};
    for (int i = 0; i < 4; ++i)
        d.Felt(i)->setText(QString::fromUtf8(v[i]));
    d.Varsle(plat::qt::dialog::Ok, 0);
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    // East, north of upper left, upper right, lower right, lower left.
    EXPECT_EQ(u.PrintVindu, (std::array<double, 8>{200, 300, 500, 300, 500, 100, 200, 100}));
    EXPECT_EQ(u.PrintKlipp, u.PrintVindu);
    EXPECT_EQ(u.PrintVinduMinMax, (std::array<double, 4>{200, 100, 500, 300}));
    EXPECT_EQ(u.Omraadetype, 5);
}

TEST(UnderDialoger, FireHjornerMedOgUtenRotasjon)
{
    // A square turned 30 degrees, lower left corner at (100, 100).
    const double v = 30 * M_PI / 180, l = 100;
    const double c = std::cos(v), s = std::sin(v);
    const std::array<double, 8> kv = {100 - l * s, 100 + l * c, 100 + l * c - l * s, 100 + l * s + l * c,
                                      100 + l * c, 100 + l * s, 100, 100};
    const auto boks = UtskriftFireHjorner(kv, false);
    EXPECT_NEAR(boks[0], 100 - l * s, 1e-9);
    EXPECT_NEAR(boks[1], 100 + l * s + l * c, 1e-9);
    EXPECT_NEAR(boks[4], 100 + l * c, 1e-9);
    EXPECT_NEAR(boks[5], 100, 1e-9);
    const auto selv = UtskriftFireHjorner(kv, true);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(selv[i], kv[i], 1e-9) << i;

    Oppsett o;
    o.pv.Rotasjon.Roter = 1;
    dlgFilUtskrift4Hj d(o.pv, 84, nullptr);
    dtVis(d);
    dtBilde(d, "h40-4-hjorner.png");
    EXPECT_EQ(d.Felt(0)->text().section('.', 1).size(), 5) << "5 decimals for system 84";
    // North, east of upper left, upper right, lower left, lower right.
    const double f[8] = {kv[1], kv[0], kv[3], kv[2], kv[7], kv[6], kv[5], kv[4]};
    for (int i = 0; i < 8; ++i)
        d.Felt(i)->setText(QString::number(f[i], 'f', 9));
    d.Varsle(plat::qt::dialog::Ok, 0);
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    EXPECT_EQ(u.Omraadetype, 6);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(u.PrintVindu[i], kv[i], 1e-6) << i;
}

// Every number field of the print dialog and its corner and scale dialogs:
// the decimal comma and the point alike; a text that is no number stops OK
// with a message, the dialog stays and nothing is stored from it.
TEST(UnderDialoger, TallfelteneTarKommaOgPunktOgNekterTekst)
{
    Oppsett o;
    CLagAdmin admin;
    const fs::path pdf = fs::temp_directory_path() / ("kovla-tallfelt-" + std::to_string(::getpid()) + ".pdf");
    struct Felt {
        const char* navn;
        std::function<std::unique_ptr<cKovlaDialog>()> lag;
        int felt;  // the field: an item id, else the corner dialog's field number
        std::function<double(cKovlaDialog&)> lagret;
    };
    const auto utskrift = [&] {
        return std::unique_ptr<cKovlaDialog>(std::make_unique<dlgFilUtskrift>(o.pv, admin, dtKart(), nullptr));
    };
    const auto verdi = [](auto felt) {
        return [felt](cKovlaDialog& d) { return static_cast<double>(dynamic_cast<dlgFilUtskrift&>(d).Verdier().*felt); };
    };
    const auto toHj = [&] { return std::unique_ptr<cKovlaDialog>(std::make_unique<dlgFilUtskrift2Hj>(o.pv, 22, nullptr)); };
    const auto fireHj = [&] { return std::unique_ptr<cKovlaDialog>(std::make_unique<dlgFilUtskrift4Hj>(o.pv, 22, nullptr)); };
    const auto just = [&] { return std::unique_ptr<cKovlaDialog>(std::make_unique<dlgFilUtskriftJust>(o.pv, nullptr)); };
    // Min north of the two corners is the lower edge's north.
    const auto hjorne = [](size_t i) { return [i](cKovlaDialog&) { return UtskriftVariabler().Hent().PrintKlipp[i]; }; };
    const std::vector<Felt> felter = {
        {"Mstk", utskrift, 11027, verdi(&cSkrivOppsett::Mstk)},
        {"ForskyvN", utskrift, 11022, verdi(&cSkrivOppsett::ForskyvN)},
        {"ForskyvA", utskrift, 11596, verdi(&cSkrivOppsett::ForskyvA)},
        {"RammeBr", utskrift, 11039, verdi(&cSkrivOppsett::RammeBr)},
        {"InnpassBr", utskrift, 11040, verdi(&cSkrivOppsett::InnpassBr)},
        {"HjKoordHoyde", utskrift, 11041, verdi(&cSkrivOppsett::HjKoordHoyde)},
        {"TittelHoyde", utskrift, 11042, verdi(&cSkrivOppsett::TittelHoyde)},
        {"2 hjørner MinN", toHj, 0, hjorne(7)},
        {"4 hjørner øvre venstre N", fireHj, 0, hjorne(1)},
        {"4 hjørner nedre høyre Ø", fireHj, 7, hjorne(4)},
        {"Justering øst", just, 11126, [&](cKovlaDialog&) { return o.pv.Skriv.JustAust; }},
        {"Justering nord", just, 11127, [&](cKovlaDialog&) { return o.pv.Skriv.JustNord; }},
    };
    const auto finn = [&](cKovlaDialog& d, int felt) -> QLineEdit* {
        // The print goes to a file named (no file chooser).
        if (auto* u = dynamic_cast<dlgFilUtskrift*>(&d))
            u->Plottefil()->setText(QString::fromStdString(pdf.string()));
        if (auto* t = dynamic_cast<dlgFilUtskrift2Hj*>(&d))
            return t->Felt(felt);
        if (auto* f = dynamic_cast<dlgFilUtskrift4Hj*>(&d))
            return f->Felt(felt);
        return qobject_cast<QLineEdit*>(d.item(felt));
    };
    // The dialog shown, the text typed and OK pressed.
    const auto skriv = [&](const Felt& f, const QString& tekst) {
        auto d = f.lag();
        dtVis(*d);
        QLineEdit* e = finn(*d, f.felt);
        EXPECT_NE(e, nullptr);
        if (e)
            e->setText(tekst);
        d->Varsle(plat::qt::dialog::Ok, 0);
        return d;
    };
    for (const Felt& f : felter) {
        SCOPED_TRACE(f.navn);
        for (const QString& tekst : {QStringLiteral("2.5"), QStringLiteral("2,5")}) {
            Meldinger m;
            auto d = skriv(f, tekst);
            EXPECT_EQ(d->result(), plat::qt::dialog::Ok) << tekst.toStdString();
            EXPECT_TRUE(m.tekster.empty()) << (m.tekster.empty() ? "" : plat::toUtf8(m.tekster[0]));
            EXPECT_DOUBLE_EQ(f.lagret(*d), 2.5) << tekst.toStdString();
        }
        for (const QString& tekst : {QStringLiteral("tull"), QStringLiteral("2,5 mm"), QStringLiteral("")}) {
            Meldinger m;
            auto d = skriv(f, tekst);
            EXPECT_TRUE(d->isVisible()) << tekst.toStdString();
            EXPECT_NE(d->result(), plat::qt::dialog::Ok) << tekst.toStdString();
            EXPECT_EQ(m.tekster, std::vector<std::u16string>{u"Skriv inn et tall."}) << tekst.toStdString();
            d->reject();
        }
    }
    std::error_code ec;
    fs::remove(pdf, ec);
}

TEST(UnderDialoger, Desimaler)
{
    EXPECT_EQ(UtskriftHjorneDesimaler(84), 5);
    EXPECT_EQ(UtskriftHjorneDesimaler(22), 2);
    EXPECT_EQ(UtskriftHjorneDesimaler(-9999), 5);
    EXPECT_EQ(UtskriftHjorneDesimaler(10), 5);
    EXPECT_EQ(UtskriftHjorneDesimaler(50), 5);
    EXPECT_EQ(UtskriftHjorneDesimaler(51), 2);
}

TEST(UnderDialoger, TegnforklaringOgJustering)
{
    Oppsett o;
    dlgFilUtskriftForkl d(o.pv, nullptr);
    dtVis(d);
    dtBilde(d, "h40-tegnforklaring.png");
    d.TilKartet()->setChecked(true);
    d.Fil()->setText(QStringLiteral("/data/tf.sos"));
    d.Varsle(plat::qt::dialog::Ok, 0);
    EXPECT_EQ(o.pv.Tegnforklaring.ForholdTilArk, 1);
    EXPECT_EQ(o.pv.Tegnforklaring.TilArket, 0);
    EXPECT_EQ(o.pv.Tegnforklaring.TilKartet, 1);
    EXPECT_EQ(UtskriftVariabler().Hent().TegnforklaringFil, u"/data/tf.sos");

    // The browse starts in the work folder with the legend file's name.
    dlgFilUtskriftForkl b(o.pv, nullptr);
    dtVis(b);
    b.Fil()->setText(QStringLiteral("/data/tf.sos"));
    QString mappe, navn;
    QTimer::singleShot(0, [&] {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        mappe = fd->directory().absolutePath();
        navn = fd->selectedFiles().value(0);
        fd->reject();
    });
    b.Varsle(12610, 0);
    EXPECT_EQ(mappe, QDir(QString::fromStdU16String(HentArbeidskatalog())).absolutePath());
    EXPECT_TRUE(navn.endsWith(QStringLiteral("/tf.sos"))) << navn.toStdString();
    EXPECT_EQ(b.Fil()->text(), QStringLiteral("/data/tf.sos")) << "cancelled: the field stays";
    // A number that cannot be read is named, and the dialog stays open
    // with the settings as they were.
    const double mstk = o.pv.Tegnforklaring.Mstk;
    {
        Meldinger m;
        b.Mstk()->setText(QStringLiteral("1:5000"));
        b.Varsle(plat::qt::dialog::Ok, 0);
        EXPECT_TRUE(b.isVisible());
        EXPECT_EQ(b.result(), 0);
        ASSERT_EQ(m.tekster.size(), 1u);
        EXPECT_EQ(m.tekster[0], u"Skriv inn et tall.");
    }
    EXPECT_EQ(o.pv.Tegnforklaring.Mstk, mstk);
    b.Varsle(plat::qt::dialog::Cancel, 0);

    dlgFilUtskriftJust j(o.pv, nullptr);
    dtVis(j);
    dtBilde(j, "h40-justering.png");
    j.Varsle(plat::qt::dialog::Cancel, 0);
    EXPECT_EQ(o.pv.Skriv.JustAust, 100);
}

TEST(Utskriftsomraade, Kartblad)
{
    Oppsett o;
    const std::array<double, 8> boks = {1000, 2305, 1500, 2305, 1500, 2000, 1000, 2000};
    // The lower edge's direction: 100 minus it turns the box so that the
    // edge runs along the paper.
    const double vinkel = std::atan2(5.0, 500.0);
    struct Tilfelle {
        bool roter;
        int32_t modus;
        double rotasjon;
        double ventetVinkel;
    };
    const Tilfelle tabell[] = {{false, 2, 0.3, 0}, {true, 2, 0.3, vinkel}, {true, 0, 0.3, 0.3}, {true, 0, 0, 0}};
    for (const auto& t : tabell) {
        Meldinger m;
        ASSERT_TRUE(UtskriftsomraadeKartblad(kArkKilde, u"CS062-5-1", 0, 22, t.roter, t.modus, t.rotasjon));
        const cUtskriftVariabler u = UtskriftVariabler().Hent();
        EXPECT_EQ(u.Omraadetype, 3);
        EXPECT_EQ(u.PrintKartblad, u"CS062-5-1");
        EXPECT_EQ(u.PrintKlipp, boks);
        EXPECT_EQ(u.PrintVinduMinMax, (std::array<double, 4>{1000, 2000, 1500, 2305}));
        // The window's lower edge (lower left to lower right) lies at the
        // expected angle and the window holds the box's centre.
        const auto& v = u.PrintVindu;
        EXPECT_NEAR(std::atan2(v[5] - v[7], v[4] - v[6]), t.ventetVinkel, 1e-9) << t.roter << t.modus;
        EXPECT_NEAR((v[0] + v[4]) / 2, 1250, 1e-6);
        EXPECT_NEAR((v[1] + v[5]) / 2, 2152.5, 1e-6);
        EXPECT_TRUE(m.tekster.empty());
    }
    // A long name is cut at 50 characters.
    const std::u16string langt(60, u'A');
    ASSERT_TRUE(UtskriftsomraadeKartblad(kArkKilde, langt, 0, 22, false, 0, 0));
    EXPECT_EQ(UtskriftVariabler().Hent().PrintKartblad, langt.substr(0, 50));

    // A sheet that cannot be had: message 13, the area unchanged.
    const std::array<double, 8> k = {0, 500, 1000, 500, 1000, 0, 0, 0};
    SettUtskriftsomraade(k, k, 2);
    for (const char16_t* navn : {u"ukjent", u""}) {
        Meldinger m;
        EXPECT_FALSE(UtskriftsomraadeKartblad(kArkKilde, navn, 0, 22, false, 0, 0));
        ASSERT_EQ(m.tekster.size(), 1u);
        EXPECT_NE(m.tekster[0].find(u"Ulovlig område-angivelse"), std::u16string::npos);
        EXPECT_EQ(UtskriftVariabler().Hent().Omraadetype, 2);
        EXPECT_EQ(UtskriftVariabler().Hent().PrintVindu, k);
    }
}

TEST(dlgFilUtskrift, KartbladBlirUtskriftsomraadet)
{
    Oppsett o;
    Meldinger m;
    CLagAdmin admin;
    const std::array<double, 8> k = {0, 500, 1000, 500, 1000, 0, 0, 0};
    SettUtskriftsomraade(k, k, 2);
    // The program's choice stands in: OK with a sheet, or Cancel.
    bool ok = false;
    int kall = 0;
    cUtskriftKart kart = dtKart();
    kart.kartblad = [&](QWidget* forelder) {
        ++kall;
        EXPECT_NE(forelder, nullptr);
        if (ok)
            UtskriftsomraadeKartblad(kArkKilde, u"CS062-5-1", 0, 22, false, 0, 0);
    };
    dlgFilUtskrift d(o.pv, admin, std::move(kart), nullptr);
    dtVis(d);
    EXPECT_TRUE(d.KartbladKnapp()->isEnabled());
    const double foer = d.Maalestokk();
    EXPECT_GT(foer, 0);

    // Cancel: the dragged area stays.
    d.KartbladKnapp()->click();
    EXPECT_EQ(kall, 1);
    EXPECT_EQ(UtskriftVariabler().Hent().Omraadetype, 2);
    EXPECT_EQ(d.Verdier().PrintVinduMinMax, (std::array<double, 4>{0, 0, 1000, 500}));

    ok = true;
    d.KartbladKnapp()->click();
    EXPECT_EQ(kall, 2);
    EXPECT_EQ(UtskriftVariabler().Hent().Omraadetype, 3);
    EXPECT_EQ(d.Verdier().PrintVinduMinMax, (std::array<double, 4>{1000, 2000, 1500, 2305}));
    EXPECT_EQ(d.Verdier().PrintVindu, UtskriftVariabler().Hent().PrintVindu);
    // The extent fields show 2 decimals; the scale is fitted anew.
    bool funnet = false;
    for (auto* f : d.findChildren<QLineEdit*>())
        funnet = funnet || f->text() == QStringLiteral("2305.00");
    EXPECT_TRUE(funnet);
    // Fitted by the preview as it paints.
    QApplication::processEvents();
    d.Forhandsvisning()->repaint();
    EXPECT_GT(d.Maalestokk(), 0);
    EXPECT_NE(d.Maalestokk(), foer);
    dtBilde(d, "s5k40-kartblad.png");
    EXPECT_TRUE(m.tekster.empty());
    // "Lukk" keeps the sheet as the print area.
    d.Varsle(kKommandoLukk, 0);
    EXPECT_EQ(UtskriftVariabler().Hent().Omraadetype, 3);
    EXPECT_EQ(UtskriftVariabler().Hent().PrintKartblad, u"CS062-5-1");
}
