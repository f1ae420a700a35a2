// Every command that the registry lets a macro run, each run by a macro of
// its own on the program offscreen with the sample map open. None may crash
// the program, and none may wait for a user where the macro gives the values
// (here none are given: a dialog takes its defaults and closes), nor for the
// mouse, which the map gives no tool while a macro runs (the test's Escape
// ends such a wait). What may wait is a message box, which the test answers
// as a user would.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeinfo>
#include <set>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "HL_Melding.h"
#include "Kommandoregister.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cKovlaDialog.h"

namespace fs = std::filesystem;

namespace {

// Commands that end the program or hand it over to another one; each has
// its own road (".Fil/Avslutt" in the macro road tests, the update commands
// in theirs).
const std::set<std::u16string> kAvslutter = {u"Fil/Avslutt", u"Hjelp/HentGammelVersjon", u"Hjelp/Versjonskontroll"};

struct Utfall {
    std::vector<std::u16string> bokser;
    // A dialog still open after a while: its class, and whether it is one
    // of the editor's dialogs that played the macro and kept itself open
    // for a value the macro did not give (a playback error, or its OK
    // refused with a message).
    std::string dialog;
    bool ventetPaaBruker = false;
    bool pekeverktoy = false;
    bool henger = false;
};

std::string klassenavn(const QObject& o)
{
    int status = 0;
    char* navn = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && navn ? navn : typeid(o).name();
    std::free(navn);
    return s;
}

} // namespace

TEST(MakroKommandoer, IngenKommandoKrasjerEllerVenterPaaBruker)
{
    const fs::path mappe = NyMappe("makrokommandoer");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo)}, 1));

    std::vector<std::pair<uint32_t, std::u16string>> kommandoer;
    for (const auto& [id, post] : HentKommandoregister())
        if ((post.krav & KK_MAKRO) && post.funk && !kAvslutter.contains(post.navn))
            kommandoer.emplace_back(id, post.navn);
    ASSERT_GT(kommandoer.size(), 100u);

    std::map<std::u16string, Utfall> utfall;
    Utfall* naa = nullptr;
    QElapsedTimer dialogTid;
    QWidget* sistDialog = nullptr;
    QElapsedTimer pekeTid;
    // A user at the screen: boxes are answered (and noted), a dialog still
    // open after a while is one that waits for a user, and a pointer tool
    // that waits for the mouse is noted and gets the user's Escape.
    QTimer bruker;
    QObject::connect(&bruker, &QTimer::timeout, [&] {
        if (!naa)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (auto* boks = qobject_cast<QMessageBox*>(w); boks && boks->isVisible()) {
            naa->bokser.push_back(boks->text().toStdU16String());
            boks->done(QMessageBox::Cancel);
            return;
        }
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
            const auto* k = dynamic_cast<const cKovlaDialog*>(d);
            // Kept open for a value the macro did not give: a playback
            // error, or its OK refused with a message. Waiting longer
            // cannot change that.
            const bool utenVerdi = k && (k->Avspillingsfeil() || !naa->bokser.empty());
            if (d != sistDialog) {
                sistDialog = d;
                dialogTid.start();
            } else if (dialogTid.elapsed() > (utenVerdi ? 2000 : 60000)) {
                // A dialog that waits for a user stays open for good; one
                // that plays its macro slowly on a loaded machine closes
                // within this.
                naa->dialog = klassenavn(*d);
                naa->ventetPaaBruker = !utenVerdi;
                d->done(plat::qt::dialog::Cancel);
                sistDialog = nullptr;
            }
            return;
        }
        sistDialog = nullptr;
        if (ViVerktoy().Aktuelt() != ViVerktoy().Standard() && MakroKjorer()) {
            if (!pekeTid.isValid())
                pekeTid.start();
            else if (pekeTid.elapsed() > 2000) {
                naa->pekeverktoy = true;
                AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
                Vi_NullstillPekeverktoy();
                pekeTid.invalidate();
            }
        } else {
            pekeTid.invalidate();
        }
    });
    bruker.start(50);

    for (const auto& [id, navn] : kommandoer) {
        // A command may have closed the map or left the program elsewhere.
        if (app->Dokument()->AntallFiler() == 0) {
            ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(oslo), false, false)) << plat::toUtf8(navn);
        }
        Utfall& u = utfall[navn];
        naa = &u;
        HL_NullstillHoyesteNivaa();
        const fs::path makro = mappe / "kommando.MKO";
        SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n." + plat::toUtf8(navn) + "\r\n");
        ASSERT_TRUE(OpenMakro({UT_FraPath(makro)}, app->Hovedvindu() ? HentHovedvinduHandle() : kIngenVindu))
            << plat::toUtf8(navn);
        // A check over the whole map may take a while on a busy machine;
        // the limit only keeps a hang from stopping the run.
        QElapsedTimer tid;
        tid.start();
        bool ferdig = false;
        while (!(ferdig = !MakroKjorer() && LJ_Ledig()) && tid.elapsed() < 300000)
            Spinn(1);
        if (!ferdig) {
            u.henger = true;
            SettMakroStopp(true);
            SignalerMakro();
            AvbrytLangJobb(LJ_AVBRYT_ALLE, true);
            SpinnTil([] { return !MakroKjorer(); });
        }
        VentPaaMakro(false);
        naa = nullptr;
    }
    bruker.stop();

    for (const auto& [navn, u] : utfall) {
        EXPECT_FALSE(u.henger) << plat::toUtf8(navn) << " never ended";
        EXPECT_FALSE(u.ventetPaaBruker) << plat::toUtf8(navn) << " waits for a user in " << u.dialog;
        // The map gives no tool the mouse while a macro runs.
        EXPECT_FALSE(u.pekeverktoy) << plat::toUtf8(navn) << " waits for the mouse";
    }
    AvsluttProgram(app);
}

// When the display goes, Qt ends the program with exit(): a macro played to
// its end, its thread not yet joined, must not turn that into an abort.
TEST(MakroKommandoer, ExitEtterSpiltMakroEnderRent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const fs::path mappe = NyMappe("makroexit");
            const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
            std::unique_ptr<CKovlaApp> app;
            if (!StartProgram(app, {UT_FraPath(oslo)}, 1))
                std::_Exit(1);
            const fs::path makro = mappe / "tom.MKO";
            SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n");
            if (!OpenMakro({UT_FraPath(makro)}, HentHovedvinduHandle()))
                std::_Exit(2);
            SpinnTil([] { return !MakroKjorer(); });
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}
