/*
 * Drives the real program inside a test process: one global environment creates the QApplication,
 * and everything else runs on that same UI thread. Since no exec() loop is running, events, timers
 * and posted work move only while a helper pumps them, which SpinnTil and Spinn do. The helpers
 * that start the program, play macros, send commands and close the window all build on those two,
 * waiting for a condition together with idle jobs. Dialogs are answered from a timer, because the
 * call that opens one does not return until it is closed. StartProgram and AvsluttProgram belong
 * together around each program, as state outside the program object is reset there.
 */
#include "VinduTestHjelp.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CMainFrame.h"
#include "CKovlaView.h"
#include "HL_Logg.h"
#include "Kommandoregister.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "RegStore.h"
#include "TjenesteInfo.h"
#include "UT_Sti.h"
#include "Ubetjent.h"
#include "UiThread.h"
#include "KovlaUiQt.h"
#include "Number.h"
#include "Utf.h"
#include "Window.h"
#include "cRegion.h"
#include "dlgOmKovla.h"
#include "dlgUtvEgenskap.h"

extern "C" {
// LeakSanitizer: fontconfig keeps its caches for the life of the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

namespace fs = std::filesystem;

namespace {

class QtMiljo : public testing::Environment {
public:
    void SetUp() override
    {
        TestMappe();
        // Must come before the QApplication, which picks its platform when constructed; the last
        // argument replaces a value the user's shell may have set.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QApplication keeps a reference to argc and uses argv for as long as it
        // lives, well past the end of this function.
        static int argc = 1;
        static char navn[] = "KovlaVinduTest";
        static char* argv[] = {navn, nullptr};
        app_ = new QApplication(argc, argv);
        // After the QApplication on purpose: on Unix its constructor takes the locale from the
        // environment, which may bring a decimal comma, and would undo an earlier choice.
        plat::useCNumbers();
        InstallerKovlaUiQt();
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// Registered while globals are initialised, hence before any test runs. GoogleTest owns the object
// and deletes it, so it must not be deleted here.
[[maybe_unused]] testing::Environment* const g_miljo = testing::AddGlobalTestEnvironment(new QtMiljo);

} // namespace

bool SpinnTil(const std::function<bool()>& done, std::chrono::seconds grense)
{
    // The condition is tested first, so one that already holds returns true without running any
    // event. It is called again every few milliseconds and should be cheap. The limit is looked at
    // only between rounds: a handler that blocks can stretch the wait beyond it.
    const auto slutt = std::chrono::steady_clock::now() + grense;
    while (!done()) {
        if (std::chrono::steady_clock::now() > slutt)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Gives worker threads time to get on and keeps the loop from using a whole core when no
        // events are waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The default of 20 rounds takes at least 40 ms, as each one sleeps 2 ms after its events.
void Spinn(int ganger)
{
    for (int i = 0; i < ganger; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

fs::path NyMappe(const std::string& navn)
{
    // Whatever an earlier call left under the same name is deleted, so two users of one name in
    // the same run would wipe each other's files.
    const fs::path m = TestMappe() / navn;
    fs::remove_all(m);
    fs::create_directories(m);
    return m;
}

fs::path SkrivKvadratfil(const fs::path& mappe)
{
    const fs::path fil = mappe / "Kvadrat.sos";
    std::ofstream ut(fil, std::ios::binary);
    // Coordinates are whole numbers in units of 0.01 m, north before east: 90000 stands for 900 m,
    // while the area is given in metres directly. The curve repeats its first point as the fifth,
    // which closes the square.
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n..ZOZO-VERSJON 4.60\r\n"
          ".KURVE 1:\r\n..OBJTYPE Testkurve\r\n..NØ\r\n10000 10000\r\n90000 10000\r\n90000 90000\r\n"
          "10000 90000\r\n10000 10000\r\n"
          ".PUNKT 2:\r\n..OBJTYPE Testpunkt\r\n..NØ\r\n50000 50000\r\n"
          ".SLUTT\r\n";
    return fil;
}

fs::path KopierEksempel(const fs::path& mappe, const std::string& navn)
{
    const fs::path til = mappe / navn;
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / navn, til, fs::copy_options::overwrite_existing);
    return til;
}

fs::path LagGmlMedSkjemaerSomIkkeKanHentes(const fs::path& mappe)
{
    const fs::path gml = mappe / "turer.gml";
    // Waits for the tool to end. The result is also non-zero when it cannot be started or crashes,
    // so a machine without it gets the empty path as well.
    if (QProcess::execute(QStringLiteral("ogr2ogr"),
                          {QStringLiteral("-f"), QStringLiteral("GML"), QStringLiteral("-dsco"),
                           QStringLiteral("FORMAT=GML3.2"), QString::fromStdString(gml.string()),
                           QString::fromStdString((fs::path(KOVLA_EKSEMPEL) / "Turkart.geojson").string())}) != 0)
        return {};
    std::string xsd = LesFil(mappe / "turer.xsd");
    // 26 is the length of the text searched for, so only the scheme and host are exchanged and the
    // rest of each address stays. The replacement does not contain that text, so searching on from
    // the same position cannot find it again.
    for (size_t p = 0; (p = xsd.find("http://schemas.opengis.net", p)) != std::string::npos;)
        xsd.replace(p, 26, "http://127.0.0.1:9");
    SkrivFil(mappe / "turer.xsd", xsd);
    return gml;
}

GavloInnstillinger::GavloInnstillinger(const fs::path& mappe)
{
    const fs::path regler = mappe / "Objekt.def";
    fs::create_directories(mappe);
    // Opening the stream is what creates the empty file; the folder has to exist by then.
    std::ofstream(regler, std::ios::binary).flush();
    plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo",
                                        u"GavloObjdef", plat::RegValue::string(regler.u16string()));
}

GavloInnstillinger::~GavloInnstillinger()
{
    // Takes away the setting but not the file. Since there is a single value for the whole
    // process, two of these objects alive at once would share it, and the first to end would
    // remove it for both.
    plat::RegStore::instance().deleteValue(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo",
                                           u"GavloObjdef");
}

std::string ProgramLogg(size_t fra)
{
    std::u16string k;
    HL_HentLoggKatalog(k);
    const std::string logg = LesFil(UT_TilPath(k) / "ZozoSkimra.LOG");
    // The comparison keeps substr from throwing when fra lies beyond the end; with a log of 100
    // bytes, fra 100 or 150 gives an empty text.
    return fra < logg.size() ? logg.substr(fra) : std::string();
}

cTjenesteInfo AapenTjeneste(std::u16string uuid, std::u16string tittel, std::u16string protokoll, std::u16string url)
{
    cTjenesteInfo t;
    t.Uuid = std::move(uuid);
    t.Title = std::move(tittel);
    t.DistributionProtocol = std::move(protokoll);
    t.GetCapabilitiesUrl = std::move(url);
    t.IsOpenData = u"true";
    return t;
}

int TellFarge(const QImage& bilde, QRgb farge)
{
    int n = 0;
    // The mask drops the alpha byte, so opaque and transparent black count as the same colour. The
    // match is exact otherwise: blended pixels at a smoothed edge are not counted.
    for (int y = 0; y < bilde.height(); ++y)
        for (int x = 0; x < bilde.width(); ++x)
            if ((bilde.pixel(x, y) & 0xFFFFFF) == (farge & 0xFFFFFF))
                ++n;
    return n;
}

bool StartProgram(std::unique_ptr<CKovlaApp>& app, const std::vector<std::u16string>& arg, int filer)
{
    // A run before that ended unattended leaves nothing to this one.
    SettIngenSvarer(false);
    NullstillUbetjentFeil();
    // The pointer should be empty on entry: an old program would be destroyed only after the new
    // one is constructed. When InitInstance fails the object stays in app, for AvsluttProgram to
    // end.
    app = std::make_unique<CKovlaApp>();
    if (!app->InitInstance(arg))
        return false;
    // The number of files alone is not enough, as it can be reached while jobs still run and
    // before there is a picture to look at.
    const bool klar = SpinnTil([&] {
        return app->Dokument()->AntallFiler() == filer && LJ_Ledig() &&
               !app->View()->HentBilde().isNull();
    });
    Spinn();
    return klar;
}

void AvsluttProgram(std::unique_ptr<CKovlaApp>& app)
{
    if (app) {
        app->ExitInstance();
        app.reset();
    }
    // Outside the condition, so it also runs when no program was held.
    plat::qt::cancelShutdown();
}

bool SpillMakro(const fs::path& makro, const std::string& kommandoer, std::chrono::seconds grense)
{
    // The version line and UTFØR are put in front here, so the caller passes only the command
    // lines, with their own line ends.
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n" + kommandoer);
    // As from the command line: nobody answers its dialogs, so one that
    // refuses the macro's values ends instead of holding the test.
    if (!OpenMakro({UT_FraPath(makro)}, HentHovedvinduHandle(), true))
        return false;
    const bool ferdig = SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }, grense);
    // A command's job may post work to the UI thread before it ends (the
    // drawing a layer dialog's OK queues): that runs, and the jobs it
    // starts end, before the caller touches what they read.
    Spinn();
    // The second wait gets the full limit anew, so the call can take about twice grense; it is
    // left out when the first one failed.
    return ferdig && SpinnTil(LJ_Ledig, grense);
}

bool KjorKommandoMedDialog(CKovlaApp& app, uint32_t id, const std::function<void(QWidget&)>& svar)
{
    bool svart = false;
    QTimer t;
    // A modal dialog runs its own event loop inside sendMessage below, and the timer's ticks are
    // delivered there, which is the only way back into this code while the dialog is open.
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (QWidget* d = QApplication::activeModalWidget(); d && d->isVisible() && !svart) {
            // Set before the answer is given: svar may run events itself, and a further tick would
            // otherwise answer the same dialog twice.
            svart = true;
            svar(*d);
        }
    });
    t.start(30);
    plat::qt::sendMessage(app.Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
    // When no dialog ever comes, svart stays false and this runs to its limit before false is
    // returned.
    const bool ferdig = SpinnTil([&] { return svart && LJ_Ledig(); });
    t.stop();
    // The command's job may post work to the UI thread as it ends (the
    // drawing a dialog asks for): that runs, and the jobs it starts end.
    Spinn();
    return ferdig && SpinnTil(LJ_Ledig);
}

void SkrivFilnavn(QFileDialog& d, const std::string& navn)
{
    // The object name of the field in Qt's own file dialog; a native one has no such child. The
    // ASSERT leaves only this function, not the caller.
    auto* felt = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(felt, nullptr);
    // On a loaded machine the dialog may be answered before the window
    // system has made it active. Without the focus in the field Qt writes
    // the names marked in the list over the typed ones, and a name the list
    // lacks is lost: something no user can do, who types into the field.
    QApplication::setActiveWindow(&d);
    felt->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(felt->hasFocus());
    felt->setText(QString::fromStdString(navn));
}

bool AapneMedFildialog(CKovlaApp& app, const fs::path& mappe, const std::string& fil)
{
    return KjorKommandoMedDialog<QFileDialog>(app, 32773, [&](QFileDialog& d) {
        d.setDirectory(QString::fromStdString(mappe.string()));
        SkrivFilnavn(d, fil);
        // Called by name because accept is protected in QFileDialog. If the dialog refuses the
        // names it stays open, and the reject below closes it so that the command can return.
        QMetaObject::invokeMethod(&d, "accept");
        if (d.isVisible())
            d.reject();
    });
}

std::string DataIVinduet(CKovlaApp& app)
{
    double o[4] = {};
    if (!app.Dokument()->HentOmraade(o[0], o[1], o[2], o[3]))
        return "no data";
    const cVisning v = app.View()->HentVisning();
    std::string feil;
    for (const auto& [ost, nord] : {std::pair{o[0], o[1]}, std::pair{o[2], o[3]}}) {
        double x = 0, y = 0;
        v.TerrengTilPiksel(ost, nord, x, y);
        if (x < 0 || x > v.Bredde() || y < 0 || y > v.Hoyde())
            feil += "a corner at " + plat::formatFixed(x, 1) + "," + plat::formatFixed(y, 1) + "; ";
    }
    // The larger share of the two directions. Data of 800 x 400 m in a window of 400 x 400 pixels
    // need 2 and 1 metres per pixel; at a scale of 2.5 that gives 2 / 2.5 = 0.8.
    const double fyller = std::max((o[2] - o[0]) / v.Bredde(), (o[3] - o[1]) / v.Hoyde()) / v.MeterPerPiksel();
    // Written as a negation so that a NaN is reported too, which "fyller <= 0.5" would let
    // through.
    if (!(fyller > 0.5))
        feil += "the data fill " + plat::formatFixed(fyller, 2) + " of the window";
    return feil;
}

bool AvsluttSomBruker(std::unique_ptr<CKovlaApp>& app, const std::function<void(dlgAvslutt&)>& svar)
{
    bool spurt = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        // The cast gives null both when no modal widget is open and when it is another dialog, so
        // only the exit dialog is answered, and once.
        if (auto* d = dynamic_cast<dlgAvslutt*>(QApplication::activeModalWidget()); d && !spurt) {
            spurt = true;
            if (svar)
                svar(*d);
            d->accept();
        }
    });
    t.start(20);
    CMainFrame* f = app->Hovedvindu();
    f->close();
    // An EXPECT rather than an ASSERT, so the program is ended below even if its window did not
    // close.
    EXPECT_TRUE(SpinnTil([&] { return !f->isVisible(); }));
    AvsluttProgram(app);
    return spurt;
}

bool VelgEgenskap(CKovlaApp& app, std::u16string_view linjer)
{
    return KjorKommandoMedDialog(app, FinnKommandoId(HentKommandoregister(), u"Utvalg/Egenskap"), [&](QWidget& w) {
        auto& d = static_cast<dlgUtvEgenskap&>(w);
        d.SettTekst(std::u16string(linjer));
        if (auto* tegn = qobject_cast<QCheckBox*>(d.item(13630)))
            tegn->setChecked(true);
        d.Varsle(1, 0);
    });
}

std::u16string endreLinje(std::u16string t, std::u16string_view fra, std::u16string_view til)
{
    const size_t p = t.find(fra);
    EXPECT_NE(p, std::u16string::npos) << plat::toUtf8(t);
    // On a miss the text goes back unchanged; replace at npos would throw.
    if (p != std::u16string::npos)
        t.replace(p, fra.size(), til);
    return t;
}

QPushButton* FinnKnapp(QWidget& d, const QString& tekst)
{
    // The text must match to the letter, including an "&" that marks a shortcut, since text()
    // returns it too.
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

void MidtIVinduet(const CKovlaView& view, int16_t koordsys, cRegion& r)
{
    const std::array<double, 8> h = view.Hjorner();
    // Two opposite corners are enough, and min and max make their order irrelevant. A side from 0
    // to 900 gives 300 to 600. The numbers are the view's own: koordsys is only noted on the
    // region, nothing is transformed.
    const double a0 = std::min(h[0], h[4]), a1 = std::max(h[0], h[4]);
    const double n0 = std::min(h[1], h[5]), n1 = std::max(h[1], h[5]);
    r.SettRektangel(a0 + (a1 - a0) / 3, n0 + (n1 - n0) / 3, a1 - (a1 - a0) / 3, n1 - (n1 - n0) / 3);
    r.koordsys = koordsys;
}
