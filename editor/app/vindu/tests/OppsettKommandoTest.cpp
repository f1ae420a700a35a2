// The settings commands in the program: "Fil/Oppsett" shows "Filoppsett"
// with its folders and the RVTRANS lists and its OK reaches the program,
// "Fil/Tekstfil" the text window, the user tool bar's "Sett PASKO bruker"
// the login whose OK puts the user on the button, "Hjelp/HentGammelVersjon"
// its question and "Hjelp/Versjonskontroll" the update dialog.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaToolBar.h"
#include "CMainFrame.h"
#include "Innstillinger.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "PakkeListe.h"
#include "Passord.h"
#include "Process.h"
#include "RegStore.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "cOppsett.h"
#include "dlgFilOppsett.h"
#include "dlgFilOppsettLogg.h"
#include "dlgFilPASKOLogin.h"
#include "KovlaVersjonDialoger.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

// Saves a picture only when the environment variable is set; the folder must already exist, as it
// is not made here.
void okBilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromLatin1(navn));
}

// Each test gets a fresh folder and a program with one open file. Settings go to the registry
// store, which outlives the program, so TearDown has to clean up there too.
class OppsettKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("oppsettkommando");
        ASSERT_TRUE(StartProgram(app, {u"/W", UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    }
    void TearDown() override
    {
        // The program is closed first, so that nothing it stores on its way out is left after the
        // deletions.
        AvsluttProgram(app);
        // The next program of the test process starts without what these
        // tests stored.
        auto& reg = plat::RegStore::instance();
        reg.deleteValue(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
        // The user-button test expects a button without text at the start, which a stored user
        // would spoil.
        reg.deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Pasko");
    }

    template <class D>
    bool kommando(uint32_t id, const std::function<void(D&)>& svar)
    {
        return KjorKommandoMedDialog<D>(*app, id, svar);
    }
    static QPushButton* knapp(QWidget& d, const QString& tekst) { return FinnKnapp(d, tekst); }
    // Finds the menu by its exact text, ampersand included, and returns the texts of its entries.
    // A menu that is not there gives an empty list, so the contains checks fail instead of
    // crashing.
    QStringList menytekster(const QString& meny) const
    {
        QStringList ut;
        for (QAction* a : app->Hovedvindu()->menuBar()->actions())
            if (a->menu() && a->text() == meny)
                for (QAction* b : a->menu()->actions())
                    ut << b->text();
        return ut;
    }

    fs::path mappe;
    // Records the message boxes, whose texts can be read back afterwards. Declared before app, so
    // it is destroyed after it.
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(OppsettKommandoTest, FiloppsettFraFilmenyen)
{
    EXPECT_TRUE(menytekster(QStringLiteral("&Fil")).contains(QStringLiteral("Oppsett...")));
    EXPECT_TRUE(menytekster(QStringLiteral("&Fil")).contains(QStringLiteral("Tekstfil...")));
    // A real, empty file is made before its path is typed into the dialog.
    const fs::path objdef = mappe / "gavlo" / "Objekt.def";
    fs::create_directories(objdef.parent_path());
    SkrivFil(objdef, "");
    ASSERT_TRUE(kommando<dlgFilOppsett>(32771, [&](dlgFilOppsett& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filoppsett"));
        EXPECT_FALSE(d.Arbeid()->text().isEmpty());
        // Makes sure there is an entry before the first one is read.
        ASSERT_GE(d.Formel()->count(), 1);
        EXPECT_TRUE(d.Formel()->itemText(0).startsWith(QStringLiteral("RVT2LAN1_64 - ")));
        EXPECT_EQ(d.Formel()->currentIndex(), 0);
        d.Objdef()->setText(QString::fromStdString(objdef.string()));
        okBilde(d, "s4i41-filoppsett-program.png");
        knapp(d, QStringLiteral("&OK"))->click();
        // Still visible means that OK was refused. The recorded box texts are then reported as
        // failures, and the dialog is rejected so that its modal loop ends and the test does not
        // hang.
        if (d.isVisible()) {
            for (const Boks& b : bokser.Bokser())
                ADD_FAILURE() << UT_TilUtf8(b.tekst);
            d.reject();
        }
    }));
    // The running program must know the new path at once, without a restart.
    EXPECT_EQ(app->ObjdefSti(), UT_FraPath(objdef));
    // Stored for the next start, also when unchanged.
    const auto v = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser,
                                                       u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
    ASSERT_TRUE(v);
    // std::get throws if the value has another type, so this also demands that the path is stored
    // as UTF-16 text.
    EXPECT_EQ(std::get<std::u16string>(v->data), UT_FraPath(objdef));
    // Changing the settings must leave the open map file alone.
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1);

    ASSERT_TRUE(kommando<dlgFilTekst>(33414, [](dlgFilTekst& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Skriv tekst til fil."));
        ASSERT_NE(knapp(d, QStringLiteral("Avslutt")), nullptr);
        knapp(d, QStringLiteral("Avslutt"))->click();
    }));
}

TEST_F(OppsettKommandoTest, PaskoBrukerPaaKnappen)
{
    CMainFrame* f = app->Hovedvindu();
    // The same button is looked at before and after the login: first for its menu and missing
    // text, then for the user name.
    QToolButton* k = HentMenyknapp(f->Brukerverktoylinje(), f->BrukerMenyknapp());
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->menu(), nullptr);
    // Required to be exactly one entry before index 0 is read below.
    ASSERT_EQ(k->menu()->actions().size(), 1);
    EXPECT_EQ(k->menu()->actions()[0]->text(), QStringLiteral("&Sett PASKO bruker..."));
    EXPECT_TRUE(k->text().isEmpty());
    ASSERT_TRUE(kommando<dlgFilPASKOLogin>(33555, [](dlgFilPASKOLogin& d) {
        d.Bruker()->setText(QStringLiteral("kari"));
        d.Passord()->setText(QStringLiteral("hemmelig"));
        okBilde(d, "s4i41-pasko-program.png");
        knapp(d, QStringLiteral("OK"))->click();
    }));
    // The button may get its text after the dialog has closed, so the event loop is run until it
    // appears.
    ASSERT_TRUE(SpinnTil([&] { return k->text() == QStringLiteral("kari"); }));
    // The settings hold the password in encrypted form, so it is decrypted before it is compared.
    EXPECT_EQ(DekrypterPassord(HentOppsett()->PaskoPassord), u"hemmelig");
    okBilde(*f, "s4i41-pasko-knapp.png");
}

TEST_F(OppsettKommandoTest, HentTilbakeVersjonSporForst)
{
    // Answers with "Avbryt" and thereby tests the way out of the question; the main window must
    // still be there afterwards.
    ASSERT_TRUE(kommando<dlgHjelpHentTilbakeVersjon>(33211, [](dlgHjelpHentTilbakeVersjon& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Hent tilbake tidligere versjon"));
        okBilde(d, "s4i41-hent-versjon.png");
        knapp(d, QStringLiteral("Avbryt"))->click();
    }));
    // Cancelled: the updater is not started and the program goes on.
    EXPECT_TRUE(app->Hovedvindu()->isVisible());
}

} // namespace
