// The fetch status dialog and the credentials dialog on Qt's offscreen
// platform: rows, cells and messages written from a worker thread, Cancel
// that only raises the abort flag, the closing buttons after the thread;
// the stored values shown, a refusal's message read-only, OK storing under
// the user's passphrase. Screenshots when ZS_GAVLO_SKJERMBILDER names a folder.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "ArkivLogg.h"
#include "GavloFlagg.h"
#include "GavloOppgaver.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "GavloStatus.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "Utf.h"
#include "Passord.h"
#include "UiThread.h"
#include "dlgFilGavloPassordMolvin.h"
#include "dlgFilGavloStatusHent.h"

namespace {

// Runs the two dialogs without a user: a zero timer queues a click, a key or a reject, and
// execDialog then starts the event loop that delivers it and returns the result. The status dialog
// gets its work as a function and runs it on a thread, which reports through the Gavlo_ calls; the
// tests handle events until the dialog says it is done. The abort flag and the active task belong
// to the process, so a test that sets one clears it again. A global environment points the
// registry and configuration at a temporary folder before the first test.
void hentBilde(QWidget& w, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_GAVLO_SKJERMBILDER")) {
        w.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        w.grab().save(QString::fromLocal8Bit(mappe) + "/" + navn);
    }
}

// Searches all buttons below d, at any depth, for one whose text is exactly tekst; nullptr when
// there is none.
QPushButton* knapp(QWidget& d, const QString& tekst)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

// Handles events on the test's own thread until ferdig holds, for at most 500 rounds of 10 ms,
// about five seconds. It gives up silently, so the caller must check the condition afterwards.
void vent(const std::function<bool()>& ferdig)
{
    for (int i = 0; i < 500 && !ferdig(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

TEST(dlgFilGavloStatusHent, TraadSkriverOgAvbrytVenterPaaTraaden)
{
    std::atomic<bool> slipp{false};
    dlgFilGavloStatusHent d([&] {
        Gavlo_Melding(u"Starter uttrekk.");
        Gavlo_SettArkivstatus(u"ukjent", 1);  // no row: nothing
        // The work watches the abort flag itself; Cancel raises the flag and does not stop the
        // thread.
        while (!slipp && !Gavlo_AvbruddSatt())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Gavlo_Melding(u"Uttrekk avbrutt av bruker.");
        if (auto v = Gavlo_HentStatus())
            v->Ferdig(true);
    });
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Overfører data fra Gavlo"));
    EXPECT_EQ(d.Status()->columnCount(), 7);
    EXPECT_EQ(d.Status()->horizontalHeaderItem(4)->text(), QStringLiteral("==>ZOZO"));
    d.show();
    // The first line shows that the thread is running, so the Cancel below meets work in progress.
    vent([&] { return d.Meldinger()->count() >= 1; });
    ASSERT_EQ(d.Meldinger()->count(), 1);
    EXPECT_FALSE(knapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled());
    // Cancel twice: two lines, the dialog stays until the thread reports.
    d.reject();
    d.reject();
    vent([&] { return d.Ferdig(); });
    ASSERT_TRUE(d.Ferdig());
    EXPECT_EQ(d.Meldinger()->item(1)->text(), QStringLiteral("Avbryter uttrekk / venter på forbindelse med tjener..."));
    EXPECT_EQ(d.Meldinger()->item(2)->text(), QStringLiteral("Avbryter uttrekk / venter på forbindelse med tjener..."));
    EXPECT_FALSE(knapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled());
    EXPECT_TRUE(knapp(d, QStringLiteral("Avslutt"))->isEnabled());
    // Queued before the loop starts, since execDialog returns only when the dialog is ended. The
    // result is kFeilet because the work reported Ferdig(true).
    QTimer::singleShot(0, knapp(d, QStringLiteral("Avslutt")), &QPushButton::click);
    EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloStatusHent::kFeilet);
    // The flag outlives the dialog, and a later test expects it to be down.
    Gavlo_SettAvbrudd(false);
}

// A task of two archives, as the portal hands it out.
void toArkiver()
{
    auto t = std::make_unique<ZdpSingleTask>();
    t->setName("Oppdrag Vbase");
    auto* mode = new ZdaAccessMode();
    mode->setMode(1);
    auto* k = new ZdpAccessModeConnection();
    k->setAccessMode(mode);
    // The status row shows only the last part of the path before the first bar:
    // "Firma~Avd~Vbase|ARCHIVE|..." becomes "Vbase", the name the work must use to reach that row.
    for (const char* navn : {"Firma~Avd~Vbase|ARCHIVE|uuid-a|127.0.0.1|1", "Firma~Avd~Bygning|ARCHIVE|uuid-b|127.0.0.1|1"}) {
        auto* a = new ZdaAvailableArchive();
        a->setName(navn);
        k->addArchive(a);
    }
    auto* omr = new ZdpTaskAreaOfInterest();
    omr->addArchive(k);
    t->setDefaultAreaOfInterest(omr);
    SettAktivOppgave(std::move(t));
}

TEST(dlgFilGavloStatusHent, VellykketGirAapneUttrekk)
{
    // The task must be active before the dialog is made: its two archives give the two rows.
    toArkiver();
    dlgFilGavloStatusHent d([&] {
        Gavlo_Melding(u"Starter uttrekk.");
        for (const char16_t* a : {u"Vbase", u"Bygning"}) {
            Gavlo_SettArkivstatus(a, 0);
            Gavlo_SettArkivstatus(a, 3);
            Gavlo_SettOverfort(a, 100);
            Gavlo_SettTilZozo(a, 11);
            Gavlo_SettFerdig(a, u"OK");
        }
        Gavlo_SettMelding(u"Bygning", u"Deler er låst av andre for oppdatering.");
        Gavlo_Melding(u"(Map trd.) Porsjon 1 (11 objekt) fra \"Vbase\" mappes til \"Vbase.SOS\"");
        Gavlo_Melding(u"Uttrekk ferdig.");
        if (auto v = Gavlo_HentStatus()) {
            v->DataHentet();
            v->Ferdig(false);
        }
    });
    d.show();
    vent([&] { return d.Ferdig(); });
    // Waits for the last row's cell as well, so that the picture and the checks below do not
    // depend on the end and the cell text arriving together.
    vent([&] { return d.Status()->item(1, 5)->text() == QStringLiteral("OK"); });
    hentBilde(d, "s6i66-statushent.png");
    ASSERT_EQ(d.Status()->rowCount(), 2);
    EXPECT_EQ(d.Status()->item(0, 0)->text(), QStringLiteral("Vbase"));
    EXPECT_EQ(d.Status()->item(0, 2)->text(), QStringLiteral("OK"));
    EXPECT_EQ(d.Status()->item(0, 3)->text(), QStringLiteral("100 %"));
    // Row 1 is Bygning, and column 4 shows the 11 given to Gavlo_SettTilZozo.
    EXPECT_EQ(d.Status()->item(1, 4)->text(), QStringLiteral("11"));
    // Takes down the process-wide task. The dialog has its rows by now and can still be ended
    // without it.
    SlettAktivOppgave();
    EXPECT_TRUE(knapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled());
    QTimer::singleShot(0, knapp(d, QStringLiteral("Åpne uttrekk")), &QPushButton::click);
    EXPECT_EQ(plat::qt::execDialog(d), 1);
}

// "Åpne uttrekk" only for an extract that succeeded and fetched data;
// "Avslutt" after any end, with the result of how it ended. Escape and the
// close box then answer as "Avslutt": once they answered "failed" whatever
// the end, and the job undid the finished extract.
TEST(dlgFilGavloStatusHent, AapneUttrekkBareNaarDataErHentet)
{
    struct Tilfelle {
        const char* navn;
        bool data, feilet;
        bool aapne;
        int avslutt; // the result of "Avslutt"
    };
    // The middle case is the subtle one: nothing failed but no data came, so opening is off while
    // closing still counts as a normal end.
    const Tilfelle tilfeller[] = {
        {"data", true, false, true, dlgFilGavloStatusHent::kAvsluttet},
        {"bare_arkivlogg", false, false, false, dlgFilGavloStatusHent::kAvsluttet},
        {"feilet", false, true, false, dlgFilGavloStatusHent::kFeilet},
    };
    for (const Tilfelle& t : tilfeller) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(t.navn) + (escape ? " Escape" : " Avslutt"));
            dlgFilGavloStatusHent d([&] {
                if (auto v = Gavlo_HentStatus()) {
                    // Data is reported before the end, since the buttons are checked as soon as
                    // the dialog is done.
                    if (t.data)
                        v->DataHentet();
                    v->Ferdig(t.feilet);
                }
            });
            d.show();
            vent([&] { return d.Ferdig(); });
            ASSERT_TRUE(d.Ferdig());
            EXPECT_EQ(knapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled(), t.aapne);
            EXPECT_TRUE(knapp(d, QStringLiteral("Avslutt"))->isEnabled());
            // The key is sent only once the dialog is done; while the thread runs, a reject means
            // Cancel.
            if (escape)
                QTimer::singleShot(0, &d, [&d] {
                    QKeyEvent trykk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&d, &trykk);
                });
            else
                QTimer::singleShot(0, knapp(d, QStringLiteral("Avslutt")), &QPushButton::click);
            EXPECT_EQ(plat::qt::execDialog(d), t.avslutt);
            // Leaving a finished dialog must not count as an abort, whichever way it is left.
            EXPECT_FALSE(Gavlo_AvbruddSatt());
        }
    }
}

namespace {

// A machine that gives no more threads.
class UtenTraader final : public dlgFilGavloStatusHent {
public:
    using dlgFilGavloStatusHent::dlgFilGavloStatusHent;

protected:
    // Throws what std::thread itself throws when the system has no more threads. The override is
    // reached only once the object is fully built, so the dialog must make its thread after its
    // constructor; from inside it the base version would run.
    std::thread LagTraad(std::function<void()>) override
    {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

} // namespace

// A thread that cannot start: message 21 and the dialog ends at once as
// failed, the fetch and the write-back alike; the work never runs.
TEST(dlgFilGavloStatusHent, TraadSomIkkeStarterGirMelding21)
{
    for (const bool tilbake : {false, true}) {
        SCOPED_TRACE(tilbake);
        std::vector<std::u16string> bokser;
        const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
            bokser.emplace_back(r.text);
            return r.defaultAnswer;
        });
        // The highest message level is kept between messages, so it is cleared to make the 3 below
        // come from this one.
        HL_NullstillHoyesteNivaa();
        bool kjort = false;
        UtenTraader d([&] { kjort = true; }, nullptr, tilbake);
        // No click is queued: the dialog has to end by itself, or this call would never return.
        EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloStatusHent::kFeilet);
        plat::setNotifyHook(forrige);
        EXPECT_FALSE(kjort);
        EXPECT_EQ(HL_HoyesteNivaa(), 3);
        ASSERT_EQ(bokser.size(), 1u);
        EXPECT_NE(bokser[0].find(u"Klarte ikke å starte \"tråd\" for lang jobb."), std::u16string::npos)
            << plat::toUtf8(bokser[0]);
    }
}

TEST(dlgFilGavloPassordMolvin, ViserLagretMeldingOgLagrer)
{
    GavloPassordPost post;
    // Stores ola's password and fills post. The label and the message set afterwards are only
    // there for the dialog to show.
    ASSERT_TRUE(Gavlo_LagrePassord(post, u"ola", u"hemmelig"));
    post.etikett = u"portal";
    post.melding = u"Feil brukernavn eller passord.";
    dlgFilGavloPassordMolvin d(post);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Passord for Zirk"));
    EXPECT_EQ(d.Bruker()->text(), QStringLiteral("ola"));
    EXPECT_EQ(d.Passord()->text(), QStringLiteral("hemmelig"));
    EXPECT_EQ(d.Passord()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(d.Melding()->isReadOnly());
    EXPECT_EQ(d.Melding()->toPlainText(), QStringLiteral("Feil brukernavn eller passord."));
    hentBilde(d, "s6i66-passord.png");
    d.Passord()->setText(QStringLiteral("nytt"));
    QTimer::singleShot(0, knapp(d, QStringLiteral("OK")), &QPushButton::click);
    EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
    EXPECT_EQ(Gavlo_LesLagretPassord(64).passord, u"nytt");
    // The new password is also in the caller's post, in encrypted form: the dialog works on the
    // object it was given.
    EXPECT_EQ(DekrypterPassordBruker(post.passord), u"nytt");
    struct stat st {};
    ASSERT_EQ(::stat(BrukerPassfraseFil().c_str(), &st), 0);
    // Only the owner may read or write the passphrase file. st_mode also holds the file type,
    // which the mask 0777 removes.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(dlgFilGavloPassordMolvin, MatrikkelOgAvbryt)
{
    GavloPassordPost post;
    // The kind chooses the title, and 16 is also the key the stored password is looked up under
    // below.
    post.art = 16;
    post.etikett = u"Matrikkelen_Omadressering_Test";
    dlgFilGavloPassordMolvin d(post);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Passord for omadressering i Matrikkelen"));
    EXPECT_EQ(d.Portal()->text(), QStringLiteral("Omadressering"));
    // First use: the login name, no password.
    EXPECT_FALSE(d.Bruker()->text().isEmpty());
    EXPECT_TRUE(d.Passord()->text().isEmpty());
    d.Passord()->setText(QStringLiteral("x"));
    QTimer::singleShot(0, &d, [&] { d.reject(); });
    EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Cancel);
    // The "x" typed before the cancel must not have been stored.
    EXPECT_TRUE(Gavlo_LesLagretPassord(16).passord.empty());
}

namespace {

// Gives the run its own registry and configuration folder, so the passwords stored by the tests
// stay out of the user's own. googletest calls SetUp before the first test and TearDown after the
// last.
class DialogMiljo : public testing::Environment {
public:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time in separate folders.
        m_mappe = std::filesystem::temp_directory_path() / ("gavlo-vindu-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_mappe / "register");
        ::setenv("ZS_REGISTRY_DIR", (m_mappe / "register").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_mappe / "config").c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_mappe, ec);
    }

private:
    std::filesystem::path m_mappe;
};

// Registered while static objects are set up, which is before main runs the tests. googletest
// takes over the object and deletes it, so nothing here may; the variable exists only for the call
// that initializes it.
[[maybe_unused]] testing::Environment* const g_dialogMiljo = testing::AddGlobalTestEnvironment(new DialogMiljo);

} // namespace
