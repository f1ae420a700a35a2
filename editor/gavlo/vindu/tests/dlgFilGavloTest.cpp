// The extract list on Qt's offscreen platform: rows from a temporary root,
// the incomplete-transfer box at every fill and refresh, buttons by the selection,
// the size sort and the delete of the chosen rows only. Screenshot when
// ZS_GAVLO_SKJERMBILDER names a folder.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <QtGui/QKeyEvent>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Folders.h"
#include "Notify.h"
#include "dlgFilGavlo.h"

namespace fs = std::filesystem;

namespace {

// Each test fills a temporary root with extract folders, opens the list dialog on it, selects rows
// by name and checks the dialog, the boxes it raised and the folders left on disk. A notify hook
// takes the place of the message boxes and answers each with its default, so nothing waits for a
// user; the former hook is put back afterwards. The handlers given to the dialog play the
// program's part: opening an extract, running a job, closing files. The root is declared before
// the dialog, so the dialog is destroyed first and the folder removed last.
struct ListeRot {
    fs::path rot = plat::makeTempFolder("gavlo-liste-");
    ~ListeRot()
    {
        // The error_code overload reports a failed removal in ec instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(rot, ec);
    }
    // Makes one extract as the list reads it: a folder with the extract's name, the extract file
    // with its states, and one data file whose length gives the size column something to show. It
    // returns void because ASSERT_TRUE can only be used in such a function.
    void Uttrekk(const char16_t* navn, int typeOgTilstand, int t, int w, size_t sosBytes, const char16_t* oppgave,
                 const char16_t* dato)
    {
        cUttrekksfil p;
        p.navn = navn;
        p.typeOgTilstand = typeOgTilstand;
        p.overforingsstatus = t;
        p.tilbakestatus = w;
        p.oppgave = oppgave;
        p.uttrekksdato = dato;
        const fs::path m = rot / fs::path(p.navn);
        // The folder must exist before the two files are written into it.
        fs::create_directories(m);
        ASSERT_TRUE(N_SkrivUttrekksfil(m, p));
        // Binary mode keeps the file at exactly sosBytes bytes.
        std::ofstream(m / "DATA.SOS", std::ios::binary) << std::string(sosBytes, 'x');
    }
};

// Five extracts with different types, states and sizes. Avbrutt alone has transfer status 4 and is
// the one behind the incomplete-transfer box; Veg_Nord and Angret_Hav have write-back status 1 and
// may be deleted, Bygg_Sentrum may not. The tests count on these five rows, so a new one here
// changes their numbers.
void listeFyll(ListeRot& r)
{
    r.Uttrekk(u"Bygg_Sentrum", 0x42, 1, 0, 2'500'000, u"Portal\\Oppdrag\\Bygg sentrum", u"2026-12-17 09:12");
    r.Uttrekk(u"Veg_Nord", 0x43, 1, 1, 800'000, u"Portal\\Oppdrag\\Veg nord", u"2026-12-16 14:40");
    r.Uttrekk(u"Avbrutt", 0x40, 4, 0, 2048, u"Portal\\Oppdrag\\Avbrutt", u"2026-12-18 00:20");
    r.Uttrekk(u"Angret_Hav", 0x44, 1, 1, 60'000, u"Portal\\Oppdrag\\Hav", u"2026-12-10 08:00");
    r.Uttrekk(u"Les_Grense", 0x41, 1, 0, 12'000, u"Portal\\Lesing\\Grense", u"2026-12-11 11:11");
}

// Finds a row by the name in column 0, since the row number changes with the sort; -1 when no row
// has it.
int rad(QTreeWidget* l, const QString& navn)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == navn)
            return i;
    return -1;
}

// Replaces the selection with the named rows; an empty list leaves nothing selected. Each name
// must be in the list, since the item found is used unchecked.
void velg(QTreeWidget* l, std::initializer_list<const char*> navn)
{
    l->clearSelection();
    for (const char* n : navn)
        l->topLevelItem(rad(l, QString::fromUtf8(n)))->setSelected(true);
}

bool paa(dlgFilGavlo& d, int id)
{
    return d.item(id)->isEnabled();
}

} // namespace

TEST(dlgFilGavlo, ListeKnapperOgUfullstendigHverGang)
{
    ListeRot r;
    listeFyll(r);
    std::vector<std::u16string> bokser;
    // Set before the dialog is made, because the constructor fills the list and raises the first
    // box. The hook writes to the local bokser, so it must be replaced before the test returns.
    auto forrige = plat::setNotifyHook([&](const plat::NotifyRequest& q) {
        bokser.emplace_back(q.title);
        return q.defaultAnswer;
    });
    dlgFilGavlo d(r.rot, {});
    QTreeWidget* l = d.Liste();
    ASSERT_EQ(l->topLevelItemCount(), 5);
    EXPECT_EQ(d.windowTitle().toStdU16String(),
              u"Uttrekk fra Gavlo (Gavlo-katalog: " + r.rot.u16string() + u" )");
    const int b = rad(l, "Bygg_Sentrum");
    EXPECT_TRUE(l->topLevelItem(b)->text(2).endsWith(" KB"));
    EXPECT_EQ(l->topLevelItem(b)->text(3), QStringLiteral("Portal\\Oppdrag\\Bygg sentrum"));
    // This box comes from the constructor's own fill. One incomplete extract gives one box a time,
    // so the count goes 1, 2, 3 through the two calls below.
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0], u"Ufullstendig dataoverføring fra Gavlo");
    // At every fill and every refresh of the icons.
    d.LesUttrekk();
    EXPECT_EQ(bokser.size(), 2u);
    d.OppdaterBilder();
    ASSERT_EQ(bokser.size(), 3u);
    EXPECT_EQ(bokser[2], u"Ufullstendig dataoverføring fra Gavlo");

    // No selection: only new and close.
    l->clearSelection();
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_NYTT));
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_AVSLUTT));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_AAPNE));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_LOGG_UT));
    velg(l, {"Bygg_Sentrum"});
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_AAPNE));
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_LAGRE));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_SLETT));
    // Opening was on for Bygg_Sentrum alone and goes off when a second row joins it.
    velg(l, {"Bygg_Sentrum", "Veg_Nord"});
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_AAPNE));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_SLETT));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_LAGRE));
    // Delete accepts several rows when each of them may be deleted; with Bygg_Sentrum in the
    // selection it was off.
    velg(l, {"Veg_Nord", "Angret_Hav"});
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_SLETT));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_ANGRE));
    EXPECT_FALSE(d.item(dlgFilGavlo::IDC_STATUS)->isVisible());

    // The size column sorts by number, ascending at every click.
    l->header()->sectionClicked(2);
    l->header()->sectionClicked(2);
    // Avbrutt holds 2048 bytes of data and Bygg_Sentrum 2 500 000, the smallest and largest of the
    // five.
    EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("Avbrutt"));
    EXPECT_EQ(l->topLevelItem(4)->text(0), QStringLiteral("Bygg_Sentrum"));

    l->header()->sectionClicked(1);
    velg(l, {"Bygg_Sentrum"});
    if (const char* mappe = std::getenv("ZS_GAVLO_SKJERMBILDER")) {
        d.show();
        // Handling events can post new ones, such as layout and paint, so several rounds run
        // before the window is grabbed.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        d.grab().save(QString::fromLocal8Bit(mappe) + "/s6i67-uttrekksliste.png");
    }
    plat::setNotifyHook(forrige);
}

TEST(dlgFilGavlo, SletterValgteMedJaTilAlle)
{
    ListeRot r;
    listeFyll(r);
    std::vector<std::u16string> feil;
    auto forrige = plat::setNotifyHook([&](const plat::NotifyRequest& q) {
        feil.emplace_back(q.text);
        return q.defaultAnswer;
    });
    dlgFilGavlo d(r.rot, {});
    int spurt = 0;
    d.bekreftSletting = [&](const std::u16string&) {
        ++spurt;
        return kSlettJaTilAlle;
    };
    // Drops the box raised while the dialog was made, so the count below covers the delete alone.
    feil.clear();
    velg(d.Liste(), {"Bygg_Sentrum", "Veg_Nord", "Angret_Hav"});
    // Called directly, since the button is off while Bygg_Sentrum is selected; this reaches the
    // refusal inside the delete itself. With no job handler given, the work is done when the call
    // returns.
    d.Slett();
    // Two extracts are deleted on one question: the first answer covers the rest.
    EXPECT_EQ(spurt, 1);
    // The refusal, then the incomplete extract's box of the list read again.
    ASSERT_EQ(feil.size(), 2u);
    EXPECT_NE(feil[0].find(u"er ikke skrevet tilbake til Gavlo."), std::u16string::npos);
    EXPECT_NE(feil[1].find(u"er ufullstendig"), std::u16string::npos);
    EXPECT_TRUE(fs::exists(r.rot / "Bygg_Sentrum"));
    EXPECT_FALSE(fs::exists(r.rot / "Veg_Nord"));
    EXPECT_FALSE(fs::exists(r.rot / "Angret_Hav"));
    EXPECT_TRUE(fs::exists(r.rot / "Les_Grense"));
    // Five rows less the two deleted: the refused Bygg_Sentrum stays, with the two that were not
    // chosen.
    EXPECT_EQ(d.Liste()->topLevelItemCount(), 3);
    plat::setNotifyHook(forrige);
}

TEST(dlgFilGavlo, AapneGirFilerTilProgrammet)
{
    ListeRot r;
    listeFyll(r);
    auto forrige = plat::setNotifyHook([](const plat::NotifyRequest& q) { return q.defaultAnswer; });
    fs::path aapnet;
    dlgFilGavlo::Handlinger h;
    h.aapne = [&](const UttrekkElement& e) {
        aapnet = e.mappe;
        return true;
    };
    dlgFilGavlo d(r.rot, std::move(h));
    velg(d.Liste(), {"Veg_Nord"});
    d.Aapne();  // written back: the question's default is No
    // Only the handler sets aapnet, so an empty path shows that it was not called.
    EXPECT_TRUE(aapnet.empty());
    velg(d.Liste(), {"Bygg_Sentrum"});
    d.Aapne();
    EXPECT_EQ(aapnet, r.rot / "Bygg_Sentrum");
    EXPECT_TRUE(aapnet.is_absolute());
    plat::setNotifyHook(forrige);
}

// "Hent" takes exactly one ordered extract: its folder to the caller and
// the list closed with Cancel; anything else is refused with a box.
TEST(dlgFilGavlo, HentBareEttBestiltUttrekk)
{
    ListeRot r;
    listeFyll(r);
    // A sixth row, and the only one "Hent" accepts.
    r.Uttrekk(u"Bestilt_Matr", 0x11, 5, 0, 100, u"Portal\\Matrikkel\\Bestilt", u"2026-12-18 01:00");
    struct Tilfelle {
        std::initializer_list<const char*> valgt;
        const char16_t* melding;  // nullptr: fetched
    };
    const Tilfelle tabell[] = {
        {{}, u"Du må velge hvilket uttrekk som skal hentes."},
        {{"Bestilt_Matr", "Veg_Nord"}, u"Du kan velge bare et uttrekk som skal hentes."},
        {{"Bygg_Sentrum"}, u"Du kan bare hente bestilte Matrikkel-uttrekk."},
        {{"Bestilt_Matr"}, nullptr},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.valgt.size());
        // This first hook swallows the box raised by the constructor. The one that records comes
        // after the selection, so bokser holds only what Hent raises; forrige still names the hook
        // from before both.
        auto forrige = plat::setNotifyHook([](const plat::NotifyRequest& q) { return q.defaultAnswer; });
        dlgFilGavlo d(r.rot, {});
        std::vector<int> slutt;
        QObject::connect(&d, &QDialog::finished, &d, [&slutt](int v) { slutt.push_back(v); });
        velg(d.Liste(), t.valgt);
        std::vector<std::pair<std::u16string, std::u16string>> bokser;
        plat::setNotifyHook([&bokser](const plat::NotifyRequest& q) {
            bokser.emplace_back(q.title, q.text);
            return q.defaultAnswer;
        });
        d.Hent();
        // Put back before the checks, since a failed ASSERT returns at once and the hook refers to
        // the local bokser.
        plat::setNotifyHook(forrige);
        if (t.melding) {
            ASSERT_EQ(bokser.size(), 1u);
            EXPECT_EQ(bokser[0].first, u"KOVLA, hente uttrekk.");
            EXPECT_EQ(bokser[0].second, t.melding);
            EXPECT_TRUE(slutt.empty());
            EXPECT_TRUE(d.HentMappe().empty());
        } else {
            EXPECT_TRUE(bokser.empty());
            // The dialog ends with Cancel even when an extract was taken, so the caller must look
            // at HentMappe, which is empty after a refusal.
            EXPECT_EQ(slutt, std::vector<int>{plat::qt::dialog::Cancel});
            EXPECT_EQ(d.HentMappe(), r.rot / "Bestilt_Matr");
            EXPECT_TRUE(d.HentMappe().is_absolute());
        }
    }
}

// The Delete key on the list deletes as "&Slett..." does, and the delete
// runs as the program's job: the extracts' open files closed first, the
// window answering meanwhile with its buttons off, the list read again at
// the end.
TEST(dlgFilGavlo, SlettetastKjorerSomJobbMedStengteFiler)
{
    ListeRot r;
    listeFyll(r);
    auto forrige = plat::setNotifyHook([](const plat::NotifyRequest& q) { return q.defaultAnswer; });
    std::vector<std::u16string> jobber;
    std::vector<fs::path> stengt;
    std::thread arbeider;
    std::atomic<bool> slipp{false};
    dlgFilGavlo::Handlinger h;
    // Returns at once and leaves the body to a thread held back by slipp, so the test can look at
    // the dialog while the job is still running.
    h.jobb = [&](const std::u16string& navn, std::function<void()> kropp) {
        jobber.push_back(navn);
        arbeider = std::thread([&slipp, kropp = std::move(kropp)] {
            while (!slipp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            kropp();
        });
    };
    h.stengFiler = [&](const std::vector<fs::path>& mapper) {
        stengt = mapper;
        return true;
    };
    dlgFilGavlo d(r.rot, std::move(h));
    int spurt = 0;
    d.bekreftSletting = [&](const std::u16string&) {
        ++spurt;
        return kSlettJa;
    };
    velg(d.Liste(), {"Veg_Nord"});
    QKeyEvent trykk(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the job is already registered on the next
    // line. It does not take over the event, which can therefore be sent again.
    QApplication::sendEvent(d.Liste(), &trykk);
    ASSERT_EQ(jobber, std::vector<std::u16string>{u"Gavlo, slett uttrekk"});
    EXPECT_TRUE(d.JobbKjorer());
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_SLETT));
    EXPECT_FALSE(paa(d, dlgFilGavlo::IDC_AVSLUTT));
    // A second key while the job runs does nothing.
    QApplication::sendEvent(d.Liste(), &trykk);
    EXPECT_EQ(jobber.size(), 1u);
    // The body has not been let go yet, so nothing is deleted and the list has not been read
    // again.
    EXPECT_EQ(d.Liste()->topLevelItemCount(), 5);

    slipp = true;
    arbeider.join();
    // The join ends the body, but the dialog may learn of it only through its event loop. The loop
    // gives it up to 1000 rounds of at least a millisecond, and the check after it catches a job
    // that never ends.
    for (int i = 0; i < 1000 && d.JobbKjorer(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(d.JobbKjorer());
    EXPECT_EQ(spurt, 1);
    EXPECT_EQ(stengt, std::vector<fs::path>{r.rot / "Veg_Nord"});
    EXPECT_FALSE(fs::exists(r.rot / "Veg_Nord"));
    EXPECT_EQ(d.Liste()->topLevelItemCount(), 4);
    EXPECT_TRUE(paa(d, dlgFilGavlo::IDC_AVSLUTT));
    plat::setNotifyHook(forrige);
}

// Write-back, undo, delete and check each run as the program's job of their
// name, the chosen extracts' open files closed first; an extract they may
// not work on is refused inside the job with its message.
TEST(dlgFilGavlo, KommandoerLukkerFilerForstISinJobb)
{
    struct Tilfelle {
        const char* navn;
        void (dlgFilGavlo::*kommando)();
        const char16_t* jobb;
        const char* rad;
    };
    // Each row is one its command does not carry through: Veg_Nord is already written back,
    // Angret_Hav already undone, and Bygg_Sentrum may not be deleted. All folders must therefore
    // remain after the command.
    const Tilfelle tabell[] = {
        {"write-back", &dlgFilGavlo::Lagre, u"GAVLO", "Veg_Nord"},
        {"undo", &dlgFilGavlo::Angre, u"GAVLO", "Angret_Hav"},
        {"delete", &dlgFilGavlo::Slett, u"Gavlo, slett uttrekk", "Bygg_Sentrum"},
        {"check", &dlgFilGavlo::Kontroller, u"GAVLO", "Les_Grense"},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.navn);
        ListeRot r;
        listeFyll(r);
        std::vector<std::u16string> meldinger;
        auto forrige = plat::setNotifyHook([&](const plat::NotifyRequest& q) {
            meldinger.emplace_back(q.text);
            return q.defaultAnswer;
        });
        std::vector<std::u16string> jobber;
        std::vector<fs::path> stengt;
        std::vector<fs::path> kontrollert;
        dlgFilGavlo::Handlinger h;
        // Runs the body on the spot, so everything is finished when the command returns and no
        // events need handling.
        h.jobb = [&](const std::u16string& navn, std::function<void()> kropp) {
            jobber.push_back(navn);
            // The files must still be open when the job begins; closing them before it would fill
            // stengt too early.
            EXPECT_TRUE(stengt.empty()) << "closed inside the job";
            kropp();
        };
        h.stengFiler = [&](const std::vector<fs::path>& mapper) {
            stengt = mapper;
            return true;
        };
        h.kontroll = [&](const std::vector<fs::path>& mapper) { kontrollert = mapper; };
        dlgFilGavlo d(r.rot, std::move(h));
        d.bekreftSletting = [](const std::u16string&) { return kSlettNei; };
        velg(d.Liste(), {t.rad});
        // Forgets the incomplete-transfer box from the constructor before the command runs.
        meldinger.clear();
        (d.*t.kommando)();
        EXPECT_EQ(jobber, std::vector<std::u16string>{t.jobb});
        EXPECT_EQ(stengt, std::vector<fs::path>{r.rot / t.rad});
        EXPECT_FALSE(d.JobbKjorer());
        if (t.kommando == &dlgFilGavlo::Kontroller) {
            EXPECT_EQ(kontrollert, std::vector<fs::path>{r.rot / t.rad});
        } else if (t.kommando != &dlgFilGavlo::Slett) {
            // Written back and undone extracts are refused with their message.
            bool nektet = false;
            // Looks through all the messages, since the refusal need not be the only box raised.
            for (const std::u16string& m : meldinger)
                nektet = nektet || m.find(u"Kan ikke") != std::u16string::npos;
            EXPECT_TRUE(nektet);
        }
        EXPECT_TRUE(fs::exists(r.rot / t.rad));
        plat::setNotifyHook(forrige);
    }
}
