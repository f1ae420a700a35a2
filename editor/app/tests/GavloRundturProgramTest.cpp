// The central-database road as a producer walks it, through the program
// against the loopback model server with the example archive: log on and
// fetch all data, edit groups (attributes of a building, a surface and a
// boundary that two surfaces share, a deleted building, a new one), write
// back with commit from the extract list, fetch again and compare the
// archive feature by feature with what was intended; undo the second
// extract and delete both. And the server killed in the middle of a fetch
// and of a write-back: nothing local changed, the locks kept, a message that
// names the cause.
#include <gtest/gtest.h>

#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CDlgGAVLO.h"
#include "CDlgGAVLOFaner.h"
#include "GavloAvgrensSider.h"
#include "cEditTall.h"
#include "Kontrollmerker.h"
#include "CDockWndGAVLO.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "AppVerktoy.h"
#include "CTirbo.h"
#include "GavloAvtrykk.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "GavloUttrekkValg.h"
#include "KovlaArbeidsliste.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Uttrekksmappe.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "ZsAccessHooks.h"
#include "cAktGruppe.h"
#include "dlgFilGavlo.h"
#include "dlgFilGavloEgenskap.h"
#include "dlgFilGavloNyttUt.h"
#include "dlgFilGavloPassordMolvin.h"
#include "dlgFilGavloStatusHent.h"
#include "dlgGavloKonflikter.h"
#include "dlgRedGinfo.h"

namespace fs = std::filesystem;
using gavlotest::ModellTjener;

namespace {

constexpr uint32_t kNyttUttrekk = 10222;
constexpr uint32_t kAdministrer = 32777;
constexpr uint32_t kRedGinfo = 32813;

// The portal with one task over the archive "a", which holds the example
// archive; the script's own lines come first (scripted answers).
std::string rtSkript(const std::string& forst = "")
{
    return forst +
           "user ola hemmelig\n"
           "server portal PORTAL uuid-p\n"
           "server a ARCHIVE uuid-a\n"
           "content a\n"
           "tasks portal 7:Oppdrag[hemmelig/{archive:a}]\n"
           "facts a extent=596000,6642000,598000,6644000@22 resolution=0.01 saveunknown=1\n";
}

std::vector<std::string> rtLinjer(const std::string& tekst)
{
    std::vector<std::string> ut;
    size_t start = 0;
    while (start < tekst.size()) {
        size_t slutt = tekst.find('\n', start);
        if (slutt == std::string::npos)
            slutt = tekst.size();
        if (slutt > start)
            ut.push_back(tekst.substr(start, slutt - start));
        start = slutt + 1;
    }
    return ut;
}

// The archive's content feature by feature (zs_objstream archive-dump).
std::vector<std::string> rtInnhold(const fs::path& innhold)
{
    const fs::path ut = NyMappe("rt-dump") / "dump.txt";
    if (!gavlotest::Kjor({ZS_OBJSTREAM, "archive-dump", innhold.string()}, ut))
        return {};
    return rtLinjer(LesFil(ut));
}

// The content file the peer recorded at its start (it tells its port
// before the file is made).
fs::path rtInnholdsfil(const ModellTjener& tjener)
{
    SpinnTil([&] { return tjener.harPost("content a "); });
    fs::path f = tjener.mappe() / "content-a.bin";
    return fs::exists(f) ? f : fs::path();
}

std::string rtBytes(const fs::path& f)
{
    std::ifstream i(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), std::istreambuf_iterator<char>());
}

// The serial number of a feature in the extract's data file, by its .SNR.
int32_t rtSerienummer(const fs::path& datafil, int64_t id)
{
    std::ifstream i(fs::path(datafil).replace_extension(".SNR"), std::ios::binary);
    long long f = 0;
    long snr = 0;
    while (i >> f >> snr)
        if (f == id)
            return static_cast<int32_t>(snr);
    return 0;
}

// The whole screen for a look (under Xvfb the server's picture), where one
// is asked for (KOVLA_TEST_BILDEMAPPE).
void rtSkjerm(const std::string& navn)
{
    const char* mappe = std::getenv("KOVLA_TEST_BILDEMAPPE");
    if (mappe && QGuiApplication::primaryScreen())
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromStdString((fs::path(mappe) / ("gavlo-skjerm-" + navn + ".png")).string()));
}

// Escape pressed in the window, where the user's keys go.
void TrykkEscape(QWidget& w)
{
    QWidget* mottaker = QApplication::focusWidget();
    if (!mottaker || mottaker->window() != w.window())
        mottaker = &w;
    QKeyEvent trykk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(mottaker, &trykk);
    QKeyEvent slipp(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(mottaker, &slipp);
}

// Answers the dialogs the road shows, on the UI thread from a timer that
// also fires inside their modal loops. A dialog that waits (the status
// dialog until its thread is done, the extract list until its steps are
// done) is looked at again at every tick.
class Svarer {
public:
    Svarer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tikk(); });
        m_timer.start(20);
    }
    ~Svarer() { m_timer.stop(); }

    // The new-extract dialog: its name, the portal's task.
    std::u16string nyttNavn = u"UtA";
    // The GINFO dialog: the text it is given (from the text it shows).
    std::function<std::u16string(const std::u16string&)> ginfo;
    // Steps in the extract list, each done when it gives true; the list is
    // closed when none is left.
    std::deque<std::function<bool(dlgFilGavlo&)>> listeSteg;
    // The delete confirmation's answer.
    QString slettSvar = QStringLiteral("Ja til alle");
    // What the credentials dialogs are answered with, in turn ("ola" once
    // they are used up), and what each showed when it came: user, password,
    // message.
    std::deque<std::pair<QString, QString>> passordSvar;
    struct Passordvisning {
        std::u16string bruker, passord, melding;
    };
    std::vector<Passordvisning> passordVist;

    // Called at every tick, whatever shows.
    std::function<void()> hverTikk;

    std::vector<std::u16string> statusmeldinger;  // of each status dialog, at its end
    std::vector<std::u16string> notiser;          // the notices ("MELDING")
    std::vector<std::u16string> konflikter;       // the lines of the conflict dialogs
    std::vector<std::vector<std::u16string>> konfliktvinduer;  // each conflict dialog's lines
    // The last status dialog's grid at its end: "header=text" per cell of each row.
    std::vector<std::map<std::u16string, std::u16string>> statusrader;
    int tikkUnderJobb = 0;                        // ticks while a list's job ran
    // The status dialogs closed with Escape once they are done, as a user
    // closes a window, where the button that is on is clicked otherwise.
    bool statusMedEscape = false;
    int listerSett = 0;                           // extract lists that opened
    std::vector<std::u16string> zirkNoder;        // under "Zirk" in the last new-extract dialog

private:
    void Tikk()
    {
        if (hverTikk)
            hverTikk();
        // The window answers while a list's job runs (under its status dialog).
        if (m_liste && m_liste->JobbKjorer()) {
            ++tikkUnderJobb;
            bilde(m_liste, "uttrekksliste-under-jobb");
        }
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto* d = dynamic_cast<dlgFilGavloPassordMolvin*>(w)) {
            if (ferdig(d)) {
                passordVist.push_back({d->Bruker()->text().toStdU16String(), d->Passord()->text().toStdU16String(),
                                       d->Melding()->toPlainText().toStdU16String()});
                std::pair<QString, QString> svar{QStringLiteral("ola"), QStringLiteral("hemmelig")};
                if (!passordSvar.empty()) {
                    svar = passordSvar.front();
                    passordSvar.pop_front();
                }
                bilde(d, "passord-" + std::to_string(++m_passordNr));
                utsett(d, [d, svar] {
                    d->Bruker()->setText(svar.first);
                    d->Passord()->setText(svar.second);
                    d->accept();
                });
            }
        } else if (auto* d = dynamic_cast<dlgFilGavloNyttUt*>(w)) {
            if (ferdig(d))
                utsett(d, [this, d] { nyttUttrekk(*d); });
        } else if (auto* d = dynamic_cast<dlgFilGavloStatusHent*>(w)) {
            if (d->Ferdig() && ferdig(d)) {
                bilde(d, "status-" + std::to_string(++m_statusNr));
                for (int i = 0; i < d->Meldinger()->count(); ++i)
                    statusmeldinger.push_back(d->Meldinger()->item(i)->text().toStdU16String());
                statusrader.clear();
                for (int r = 0; r < d->Status()->rowCount(); ++r) {
                    std::map<std::u16string, std::u16string> rad;
                    for (int k = 0; k < d->Status()->columnCount(); ++k) {
                        const QTableWidgetItem* h = d->Status()->horizontalHeaderItem(k);
                        const QTableWidgetItem* c = d->Status()->item(r, k);
                        rad[h ? h->text().toStdU16String() : std::u16string()] =
                            c ? c->text().toStdU16String() : std::u16string();
                    }
                    statusrader.push_back(std::move(rad));
                }
                if (statusMedEscape) {
                    rtSkjerm("ferdig-" + std::to_string(m_statusNr));
                    utsett(d, [d] { TrykkEscape(*d); });
                    return;
                }
                // As a user: the button that is on ("Åpne uttrekk", "Ferdig"),
                // else "Avslutt".
                QPushButton* k = FinnKnapp(*d, QStringLiteral("Åpne uttrekk"));
                if (!k || !k->isEnabled())
                    k = FinnKnapp(*d, QStringLiteral("Ferdig"));
                if (!k || !k->isEnabled() || !k->isVisible())
                    k = FinnKnapp(*d, QStringLiteral("Avslutt"));
                if (k && k->isEnabled())
                    utsett(k, [k] { k->click(); });
                else
                    utsett(d, [d] { d->reject(); });
            }
        } else if (auto* d = dynamic_cast<dlgGavloKonflikter*>(w)) {
            if (ferdig(d)) {
                bilde(d, "konflikter-" + std::to_string(konfliktvinduer.size() + 1));
                konfliktvinduer.emplace_back();
                for (int i = 0; i < d->Liste()->count(); ++i) {
                    konflikter.push_back(d->Liste()->item(i)->text().toStdU16String());
                    konfliktvinduer.back().push_back(konflikter.back());
                }
                utsett(d, [d] { d->reject(); });
            }
        } else if (auto* d = dynamic_cast<dlgFilGavloEgenskap*>(w)) {
            if (ferdig(d))
                utsett(d, [d] { d->accept(); });
        } else if (auto* d = dynamic_cast<dlgRedGinfo*>(w)) {
            if (ferdig(d))
                utsett(d, [this, d] {
                    if (ginfo)
                        d->SettTekst(ginfo(d->Tekst()));
                    d->accept();
                });
        } else if (auto* d = dynamic_cast<dlgFilGavlo*>(w)) {
            if (m_liste != d)
                ++listerSett;
            m_liste = d;
            if (d->JobbKjorer()) {
            } else if (m_iSteg) {
                // A step is under way.
            } else if (!listeSteg.empty()) {
                m_iSteg = true;
                utsett(d, [this, d] {
                    auto steg = listeSteg.front();
                    if (steg(*d))
                        listeSteg.pop_front();
                    m_iSteg = false;
                });
            } else if (ferdig(d)) {
                utsett(d, [d] { d->reject(); });
            }
        } else if (auto* b = dynamic_cast<QMessageBox*>(w)) {
            if (ferdig(b))
                for (QAbstractButton* k : b->buttons())
                    if (k->text() == slettSvar)
                        utsett(k, [k] { k->click(); });
        } else if (auto* d = dynamic_cast<QDialog*>(w); d && d->windowTitle() == QStringLiteral("MELDING")) {
            if (ferdig(d)) {
                for (QLabel* l : d->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        notiser.push_back(l->text().toStdU16String());
                utsett(d, [d] { d->reject(); });
            }
        }
    }

    // A picture of the window for a look, once per name, where one is asked
    // for (KOVLA_TEST_BILDEMAPPE).
    void bilde(QWidget* w, const std::string& navn)
    {
        const char* mappe = std::getenv("KOVLA_TEST_BILDEMAPPE");
        if (!mappe || !m_bilder.insert(navn).second)
            return;
        w->grab().save(QString::fromStdString((fs::path(mappe) / ("gavlo-" + navn + ".png")).string()));
    }

    // The answer runs after this tick: it may open modal loops of its own,
    // in which the timer must go on answering.
    static void utsett(QObject* eier, std::function<void()> f)
    {
        QTimer::singleShot(0, eier, std::move(f));
    }

    // Whether the widget is seen for the first time (then it is answered).
    bool ferdig(QWidget* w)
    {
        for (auto it = m_sett.begin(); it != m_sett.end();)
            it = it->isNull() ? m_sett.erase(it) : it + 1;
        for (const QPointer<QWidget>& p : m_sett)
            if (p == w)
                return false;
        m_sett.emplace_back(w);
        return true;
    }

    void nyttUttrekk(dlgFilGavloNyttUt& d)
    {
        d.Navn()->setText(QString::fromStdU16String(nyttNavn));
        QTreeWidgetItem* zirk = d.Node(u"Zirk");
        if (zirk)
            zirk->setExpanded(true);  // the portals are read when it opens
        zirkNoder.clear();
        for (int i = 0; zirk && i < zirk->childCount(); ++i)
            zirkNoder.push_back(zirk->child(i)->text(0).toStdU16String());
        bilde(&d, "nytt-uttrekk");
        if (!zirk || zirk->childCount() == 0) {
            d.reject();
            return;
        }
        d.Installasjon()->setCurrentItem(zirk->child(0));
        QTreeWidgetItem* oppgave = nullptr;
        for (int i = 0; i < d.Oppgaver()->topLevelItemCount() && !oppgave; ++i)
            if (d.Oppgaver()->topLevelItem(i)->text(0).contains(QStringLiteral("Oppdrag")))
                oppgave = d.Oppgaver()->topLevelItem(i);
        if (!oppgave) {
            d.reject();
            return;
        }
        d.Oppgaver()->setCurrentItem(oppgave);
        d.accept();
    }

    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_sett;
    QPointer<dlgFilGavlo> m_liste;
    std::set<std::string> m_bilder;
    int m_statusNr = 0;
    int m_passordNr = 0;
    bool m_iSteg = false;
};

// With the other helpers below.
std::u16string rtByttLinje(std::u16string tekst, std::u16string_view begynnelse, std::u16string_view ny);
std::function<bool(dlgFilGavlo&)> rtVelg(const QString& navn);

class GavloRundtur : public testing::Test {
protected:
    void Start(const std::string& skript)
    {
        tjener = std::make_unique<ModellTjener>(skript);
        boksHook = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind == plat::NotifyKind::Debug)
                return r.defaultAnswer;
            {
                std::lock_guard lock(boksLaas);
                bokser.push_back(std::u16string(r.title) + u": " + std::u16string(r.text));
            }
            // The undo, and opening an extract written back, are what the
            // user asked for.
            if (r.text.find(u"Ønsker du å angre uttrekket") != std::u16string_view::npos ||
                r.text.find(u"Ønsker du likevel å åpne") != std::u16string_view::npos)
                return plat::NotifyAnswer::Yes;
            return r.defaultAnswer;
        });
        // The central-database commands need usable settings.
        gavlo.emplace(NyMappe("gavlorundtur-innstillinger"));
        ASSERT_TRUE(StartProgram(app, {}, 0));
        rot = UT_TilPath(HentUttrekkKatalogSti());
        // Each road starts with an empty extract root.
        std::error_code ec;
        fs::remove_all(rot, ec);
        fs::create_directories(rot);
        tjener->skrivServerliste(rot);
        svar = std::make_unique<Svarer>();
    }

    void TearDown() override
    {
        svar.reset();
        AvsluttProgram(app);
        gavlo.reset();
        plat::setNotifyHook(boksHook);
        // What the server saw, when the road failed.
        if (HasFailure() && tjener)
            for (const std::string& p : tjener->avslutt())
                std::cerr << "[tjener] " << p << "\n";
        tjener.reset();
    }

    std::vector<std::u16string> Bokser()
    {
        std::lock_guard lock(boksLaas);
        return bokser;
    }

    std::optional<GavloInnstillinger> gavlo;

    bool Rolig()
    {
        return SpinnTil([] { return LJ_Ledig() && !QApplication::activeModalWidget(); });
    }

    // "Nytt uttrekk..." and the pane's "Start uttrekk" with all data for
    // update; true when the job has ended.
    bool Hent(const std::u16string& navn)
    {
        svar->nyttNavn = navn;
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
        if (!SpinnTil([&] { return app->Hovedvindu()->GavloModus() && LJ_Ledig(); })) {
            return false;
        }
        CDlgGAVLO* pane = HentGavloDialog(app->Hovedvindu()->HentUttrekkPanel());
        if (!pane)
            return false;
        pane->Geografisk()->Knapp(15)->click();  // "Alle data"
        const int kode22 = pane->Koordsys()->findData(22);
        if (kode22 >= 0)
            pane->Koordsys()->setCurrentIndex(kode22);
        pane->Innhold()->VelgAlle();
        pane->Innhold()->SettModus(kGavloSkriv);
        if (!pane->StartKnapp()->isEnabled()) {
            return false;
        }
        pane->StartKnapp()->click();
        return Rolig();
    }

    // The extract list with the steps; true when it closed.
    bool Liste(std::deque<std::function<bool(dlgFilGavlo&)>> steg)
    {
        svar->listeSteg = std::move(steg);
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kAdministrer, 0);
        return Rolig() && svar->listeSteg.empty();
    }

    // The current group moved to the feature's group of the data file.
    bool TilGruppe(const fs::path& datafil, int64_t id)
    {
        const int32_t snr = rtSerienummer(datafil, id);
        if (snr <= 0 || !GaaTilSerienummer(UT_FraPath(datafil), snr, u"Flytt til gruppe")) {
            ADD_FAILURE() << "no group of feature " << id << " in " << datafil << "\n"
                          << LesFil(fs::path(datafil).replace_extension(".SNR"));
            return false;
        }
        return Rolig();
    }

    // "Red/GINFO" on the current group: the text changed by endre.
    bool RedigerGinfo(std::function<std::u16string(const std::u16string&)> endre)
    {
        svar->ginfo = std::move(endre);
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kRedGinfo, 0);
        const bool ok = Rolig();
        svar->ginfo = nullptr;
        return ok;
    }

    // The edit most roads make: the current group's ..HØYDE set to 12.5.
    bool HoydeTil12_5()
    {
        return RedigerGinfo([](const std::u16string& t) { return rtByttLinje(t, u"..HØYDE", u"..HØYDE 12.5"); });
    }

    // "Lagre tilbake..." of that extract in the extract list.
    bool LagreTilbake(const char16_t* uttrekk)
    {
        return Liste({rtVelg(QString::fromStdU16String(uttrekk)), [](dlgFilGavlo& d) {
                          d.Lagre();
                          return true;
                      }});
    }

    std::unique_ptr<ModellTjener> tjener;
    std::unique_ptr<CKovlaApp> app;
    std::unique_ptr<Svarer> svar;
    fs::path rot;
    plat::NotifyHook boksHook;
    std::mutex boksLaas;
    std::vector<std::u16string> bokser;
};

// A line of the GINFO text replaced (the first that begins so), or added.
std::u16string rtByttLinje(std::u16string tekst, std::u16string_view begynnelse, std::u16string_view ny)
{
    size_t start = 0;
    while (start <= tekst.size()) {
        size_t slutt = tekst.find(u'\n', start);
        if (slutt == std::u16string::npos)
            slutt = tekst.size();
        std::u16string_view linje(tekst.data() + start, slutt - start);
        if (!linje.empty() && linje.back() == u'\r')
            linje.remove_suffix(1);
        if (linje.substr(0, begynnelse.size()) == begynnelse) {
            tekst.replace(start, linje.size(), ny);
            return tekst;
        }
        start = slutt + 1;
    }
    if (!tekst.empty() && tekst.back() != u'\n')
        tekst += u'\n';
    return tekst + std::u16string(ny);
}

// The list row of the extract selected.
std::function<bool(dlgFilGavlo&)> rtVelg(const QString& navn)
{
    return [navn](dlgFilGavlo& d) {
        d.Liste()->clearSelection();
        for (int i = 0; i < d.Liste()->topLevelItemCount(); ++i)
            if (d.Liste()->topLevelItem(i)->text(0) == navn)
                d.Liste()->topLevelItem(i)->setSelected(true);
        return true;
    };
}

std::string rtU8(std::u16string_view t)
{
    return UT_TilUtf8(t);
}

} // namespace

TEST_F(GavloRundtur, RedigertLagresTilbakeOgKommerIgjen)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path innhold = rtInnholdsfil(*tjener);
    ASSERT_FALSE(innhold.empty());
    const std::vector<std::string> foer = rtInnhold(innhold);
    ASSERT_EQ(foer.size(), 9u);

    // Log on and fetch all data for update: the archive's file opens.
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(fs::exists(a)) << LesFil(rot / "UtA" / "DBAUT.LOG");
    EXPECT_TRUE(fs::exists(Gavlo_AvtrykkFil(a)));
    // The task file keeps the archive's access code enciphered only.
    const std::string oppgave = LesFil(rot / "UtA" / "Oppgave.xml");
    EXPECT_NE(oppgave.find("<ZdpSingleTask "), std::string::npos);
    EXPECT_EQ(oppgave.find("hemmelig"), std::string::npos) << oppgave;
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() >= 1; }));
    ASSERT_NE(app->Dokument()->LagAdmin().FinnBaseForFil(a.u16string()), nullptr);

    // GINFO through the edit dialog: a building's height, the forest's land
    // type, the type of the boundary the forest shares with the bog.
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(TilGruppe(a, 300001));
    ASSERT_TRUE(RedigerGinfo([](const std::u16string& t) { return rtByttLinje(t, u"..ARTYPE", u"..ARTYPE 31"); }));
    ASSERT_TRUE(TilGruppe(a, 400001));
    ASSERT_TRUE(
        RedigerGinfo([](const std::u16string& t) { return rtByttLinje(t, u"..AVGRTYPE", u"..AVGRTYPE 4207"); }));
    // A building deleted and one made, in the editor's base as its editing
    // does (the change flags come from the file base).
    {
        CTirbo& fg = app->Dokument()->LagAdmin().Framgrunn()->Base();
        LC_FILADM* fil = fg.LC_FinnAapenFil(a.u16string());
        ASSERT_NE(fil, nullptr);
        LC_BGR bgr;
        ASSERT_TRUE(fg.LC_FiSn(fil, rtSerienummer(a, 100003), &bgr));
        fg.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        fg.LC_DelGr();
        int32_t snr = 0;
        const bool medIdentitet = fg.LC_GetNyIdentitet();
        fg.LC_SetNyIdentitet(true);
        ASSERT_GE(fg.LC_NyGr(fil, u".PUNKT", &bgr, &snr), 0);
        fg.LC_SetNyIdentitet(medIdentitet);
        // The file base gives it an identity (..IDENT) of its own.
        for (const char16_t* l : {u"..OBJTYPE Bygning", u"..DATAFANGSTDATO 20261218", u"..BYGGNR 30012399",
                                  u"..BYGGTYP_NBR 121"}) {
            const int16_t n = fg.LC_AppGiL();
            fg.LC_PutGi(n, l);
        }
        fg.LC_AppKoL(1);
        fg.LC_PutTK(1, 597250.0, 6643150.0);
        fg.LC_WxGr(LC_SKRIV_VENT);
    }

    // Write back from the list: the open file is closed (its changes
    // written), checked, sent and committed.
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    EXPECT_EQ(app->Dokument()->LagAdmin().FinnBaseForFil(a.u16string()), nullptr) << "closed before the write-back";
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.typeOgTilstand, 0x43) << LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_EQ(post.tilbakestatus, 1);
    const std::string logg = LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_NE(logg.find("Antall grupper ny=1, endret=3, slettet=1"), std::string::npos) << logg;
    // A write-back without findings shows no list of them (its steps are in
    // the status dialog and the log).
    EXPECT_TRUE(svar->konfliktvinduer.empty()) << ::testing::PrintToString(svar->konflikter.size());

    // What the archive holds now: exactly the edits.
    std::vector<std::string> ventet;
    std::string ny;
    for (std::string l : foer) {
        if (l.rfind("F100003 ", 0) == 0)
            continue;
        // The group's height is the height attribute; the point stays flat.
        if (l.rfind("F100001 ", 0) == 0)
            l.replace(l.find("Identifikasjon="), 0, "Hoyde=12.500 ");
        if (l.rfind("F300001 ", 0) == 0)
            l.replace(l.find("Arealtype=30"), 12, "Arealtype=31");
        if (l.rfind("F400001 ", 0) == 0)
            l.replace(l.find("Avgrensningstype=4206"), 21, "Avgrensningstype=4207");
        ventet.push_back(l);
    }
    const std::vector<std::string> etter = rtInnhold(innhold);
    std::vector<std::string> gamle;
    for (const std::string& l : etter) {
        if (l.find(" Bygningsnummer=30012399 ") != std::string::npos)
            ny = l;
        else
            gamle.push_back(l);
    }
    ASSERT_EQ(gamle.size(), ventet.size()) << ::testing::PrintToString(gamle);
    for (size_t i = 0; i < gamle.size(); ++i)
        EXPECT_EQ(gamle[i], ventet[i]);
    ASSERT_FALSE(ny.empty()) << ::testing::PrintToString(etter);
    EXPECT_NE(ny.find(" Bygning Bygningsnummer=30012399 Bygningstype=121 Datafangstdato=d20261218 "
                      "Identifikasjon={Navnerom="),
              std::string::npos)
        << ny;
    EXPECT_NE(ny.find(";Lokalid='"), std::string::npos) << ny;
    EXPECT_NE(ny.find("(597250.000 6643150.000)"), std::string::npos) << ny;

    // A new extract of the same area holds the edits.
    ASSERT_TRUE(Hent(u"UtB"));
    const fs::path b = rot / "UtB" / "a.SOS";
    ASSERT_TRUE(fs::exists(b));
    const std::string hentet = UT_TilUtf8(UT_DekodLinje(LesFil(b)));
    EXPECT_NE(hentet.find("..HØYDE 12.5"), std::string::npos);
    EXPECT_NE(hentet.find("..ARTYPE 31"), std::string::npos);
    EXPECT_NE(hentet.find("..AVGRTYPE 4207"), std::string::npos);
    EXPECT_NE(hentet.find("..BYGGNR 30012399"), std::string::npos);
    EXPECT_EQ(hentet.find("..BYGGNR 30012347"), std::string::npos);

    // Undo of the second extract: its locks go back, the window answers
    // meanwhile; then both are deleted with the Delete key.
    svar->tikkUnderJobb = 0;
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtB")), [](dlgFilGavlo& d) {
                           d.Angre();
                           return true;
                       }}));
    EXPECT_GT(svar->tikkUnderJobb, 0);
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtB", post));
    EXPECT_EQ(post.typeOgTilstand, 0x44);
    EXPECT_EQ(app->Dokument()->LagAdmin().FinnBaseForFil(b.u16string()), nullptr);
    ASSERT_TRUE(Liste({[](dlgFilGavlo& d) {
                           d.Liste()->selectAll();
                           return true;
                       },
                       [](dlgFilGavlo& d) {
                           QKeyEvent trykk(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                           QApplication::sendEvent(d.Liste(), &trykk);
                           return true;
                       }}));
    EXPECT_FALSE(fs::exists(rot / "UtA"));
    EXPECT_FALSE(fs::exists(rot / "UtB"));

    const std::vector<std::string> poster = tjener->avslutt();
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u) << gavlotest::Sammen(poster);
    EXPECT_NE(tilstand[0].find(" pending= locks="), std::string::npos) << tilstand[0];
    EXPECT_EQ(tilstand[0].substr(tilstand[0].size() - 6), "locks=") << tilstand[0];
    for (const std::u16string& bo : Bokser())
        EXPECT_EQ(bo.find(u"Feil"), std::u16string::npos) << rtU8(bo);
}

// A building whose archive point is flat and carries the height attribute
// (Hoyde=7.500, written as the group's ..HØYDE) gets only a new building
// type (..BYGGTYP_NBR 111 to 131) and is written back: the archive holds
// what it held but that type, the height still an attribute and the point
// still flat; fetched again, the point has no height of its own.
TEST_F(GavloRundtur, HoydeegenskapPaaFlatPunktForblirEgenskap)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path innhold = rtInnholdsfil(*tjener);
    ASSERT_FALSE(innhold.empty());
    const std::vector<std::string> foer = rtInnhold(innhold);
    std::vector<std::string> ventet;
    for (std::string l : foer) {
        if (l.rfind("F100002 ", 0) == 0) {
            EXPECT_NE(l.find("Hoyde=7.500"), std::string::npos) << l;
            EXPECT_NE(l.find("(597150.250 6643120.500)"), std::string::npos) << l;
            const size_t t = l.find("Bygningstype=111");
            EXPECT_NE(t, std::string::npos) << l;
            if (t != std::string::npos)
                l.replace(t, 16, "Bygningstype=131");
        }
        ventet.push_back(l);
    }

    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(TilGruppe(a, 100002));
    ASSERT_TRUE(RedigerGinfo(
        [](const std::u16string& t) { return rtByttLinje(t, u"..BYGGTYP_NBR", u"..BYGGTYP_NBR 131"); }));
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    const std::string logg = LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_NE(logg.find("Antall grupper ny=0, endret=1, slettet=0"), std::string::npos) << logg;
    EXPECT_EQ(rtInnhold(innhold), ventet);

    // Fetched again: the height is the group's, the point has none of its own.
    ASSERT_TRUE(Hent(u"UtB"));
    const fs::path b = rot / "UtB" / "a.SOS";
    ASSERT_TRUE(fs::exists(b));
    const std::string hentet = UT_TilUtf8(UT_DekodLinje(LesFil(b)));
    const size_t linje = hentet.find("..BYGGTYP_NBR 131");
    ASSERT_NE(linje, std::string::npos) << hentet;
    // The group: from its name line (one dot) to the next group's.
    const auto gruppestart = [&](size_t fra, bool bakover) {
        for (size_t p = fra;;) {
            p = bakover ? hentet.rfind("\n.", p - 1) : hentet.find("\n.", p + 1);
            if (p == std::string::npos || (p + 2 < hentet.size() && hentet[p + 2] != '.'))
                return p;
        }
    };
    const size_t start = gruppestart(linje, true), slutt = gruppestart(linje, false);
    ASSERT_NE(start, std::string::npos);
    const std::string gruppe = hentet.substr(start, slutt == std::string::npos ? std::string::npos : slutt - start);
    EXPECT_NE(gruppe.find("..HØYDE 7.5"), std::string::npos) << gruppe;
    EXPECT_NE(gruppe.find("..NØ"), std::string::npos) << gruppe;
    EXPECT_EQ(gruppe.find("..NØH"), std::string::npos) << gruppe;
}

// An extract fetched by "ola" and undone while "kari" is logged on: the undo
// logs her off and offers the log-on as "ola" (no password of another user);
// logged on as "kari" anyway, it says so and lets the next try offer "ola"
// again, which gives the locks back. Once the same box came again and again,
// and the log-on showed the last user.
TEST_F(GavloRundtur, AngreSomAnnenBrukerTilbyrPaaloggingSomEieren)
{
    Start(rtSkript("user kari hemmelig2\n"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    ASSERT_TRUE(fs::exists(rot / "UtA" / "a.DAT"));
    LoggAvGavlo();
    svar->passordSvar = {{QStringLiteral("kari"), QStringLiteral("hemmelig2")}};
    ASSERT_TRUE(LoggPaaGavloCPP(u"portal"));
    ASSERT_EQ(Gavlo_Innlogging().bruker, u"kari");
    svar->passordVist.clear();

    auto angre = [&] {
        return Liste({rtVelg(QStringLiteral("UtA")), [](dlgFilGavlo& d) {
                          d.Angre();
                          return true;
                      }});
    };
    // As "kari" still: refused, with the way out; the status dialog says why.
    svar->passordSvar = {{QStringLiteral("kari"), QStringLiteral("hemmelig2")}};
    const size_t for_ = Bokser().size();
    svar->statusmeldinger.clear();
    ASSERT_TRUE(angre());
    const std::u16string status = [&] {
        std::u16string t;
        for (const std::u16string& m : svar->statusmeldinger)
            t += m + u"\n";
        return t;
    }();
    EXPECT_NE(status.find(u"Angring avbrutt på grunn av feil.\nÅrsak: Uttrekket er hentet av \"ola\", men innlogget "
                          u"bruker er \"kari\". Låsene kan ikke frigis."),
              std::u16string::npos)
        << rtU8(status);
    ASSERT_EQ(svar->passordVist.size(), 1u) << "the undo logs on anew";
    EXPECT_EQ(rtU8(svar->passordVist[0].bruker), "ola");
    EXPECT_EQ(rtU8(svar->passordVist[0].passord), "");
    EXPECT_NE(svar->passordVist[0].melding.find(u"hentet av \"ola\""), std::u16string::npos)
        << rtU8(svar->passordVist[0].melding);
    bool provIgjen = false;
    for (size_t i = for_; i < Bokser().size(); ++i)
        provIgjen = provIgjen || Bokser()[i].find(u"Prøv igjen og logg på som \"ola\"") != std::u16string::npos;
    EXPECT_TRUE(provIgjen) << rtU8(Bokser().empty() ? u"" : Bokser().back());
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_NE(post.typeOgTilstand, 0x44);

    // The next try offers "ola" again; as "ola" the locks go back.
    svar->statusmeldinger.clear();
    ASSERT_TRUE(angre());
    EXPECT_NE(std::find(svar->statusmeldinger.begin(), svar->statusmeldinger.end(), u"Angring ferdig - OK."),
              svar->statusmeldinger.end());
    ASSERT_EQ(svar->passordVist.size(), 2u);
    EXPECT_EQ(rtU8(svar->passordVist[1].bruker), "ola");
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.typeOgTilstand, 0x44);
    LoggAvGavlo();
    const std::vector<std::string> poster = tjener->avslutt();
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u) << gavlotest::Sammen(poster);
    EXPECT_EQ(tilstand[0].substr(tilstand[0].size() - 6), "locks=") << tilstand[0];
}

// Two server lists whose name services each know a portal named "portal":
// "Nytt uttrekk..." says so in a box naming the portal, and offers no
// portal to log on to.
TEST_F(GavloRundtur, ToPortalerMedSammeNavnSies)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    ModellTjener andre("user ola hemmelig\nserver portal PORTAL uuid-q\n");
    andre.skrivServerliste(rot, "AndreServere.XML");
    const size_t for_ = Bokser().size();
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    ASSERT_TRUE(Rolig());
    EXPECT_FALSE(app->Hovedvindu()->GavloModus());
    int meldt = 0;
    const std::vector<std::u16string> b = Bokser();
    for (size_t i = for_; i < b.size(); ++i)
        if (b[i].find(u"Det er flere portaler med likt navn i de aktive tjenerlistene.\nPortalnavn: portal") !=
            std::u16string::npos)
            ++meldt;
    EXPECT_EQ(meldt, 1) << (b.empty() ? std::string() : rtU8(b.back()));
}

// The model server's name service down (a server list of its, and a copy
// of that list under another name): "Nytt uttrekk..." says why in one
// box, in Norwegian, naming the name service and the server list, and lists
// nothing under "Zirk": no path of a file stands there as a server.
TEST_F(GavloRundtur, NavnetjenestenNedeSiesOgGirIngenPortal)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    tjener->skrivServerliste(rot, "Kopi.XML");
    const int port = tjener->port();
    tjener->drep();
    const size_t for_ = Bokser().size();
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    ASSERT_TRUE(Rolig());
    EXPECT_FALSE(app->Hovedvindu()->GavloModus());
    EXPECT_TRUE(svar->zirkNoder.empty()) << rtU8(svar->zirkNoder.empty() ? u"" : svar->zirkNoder.front());
    const std::vector<std::u16string> b = Bokser();
    ASSERT_EQ(b.size() - for_, 1u) << (b.empty() ? std::string() : rtU8(b.back()));
    const std::u16string fil = (rot / "Kopi.XML").u16string();
    EXPECT_EQ(b.back(), u"KOVLA - advarsel: Navnetjenesten på 127.0.0.1:" + UT_FraUtf8(std::to_string(port)) +
                            u" svarer ikke, eller kjenner ingen portal utover dem som alt er listet; tjenerlisten " +
                            fil + u" gir derfor ingen portal å logge på.")
        << rtU8(b.back());
}

// An archive that tells its resolution before the fetch (and not again in
// its data): the extract's file takes it as its unit, and no message says
// that it could not be had.
TEST_F(GavloRundtur, OppgittOpplosningBlirEnheten)
{
    std::string skript = rtSkript();
    skript.replace(skript.find("resolution=0.01"), 15, "resolution=0.001");
    Start(skript);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const std::string fil = LesFil(rot / "UtA" / "a.SOS");
    EXPECT_NE(fil.find("...ENHET 0.001\r\n"), std::string::npos) << fil.substr(0, 600);
    for (const std::u16string& m : svar->statusmeldinger)
        EXPECT_EQ(m.find(u"Klarte ikke å hente oppløsning"), std::u16string::npos) << rtU8(m);
    EXPECT_EQ(LesFil(rot / "UtA" / "DBAUT.LOG").find("Klarte ikke å hente oppløsning"), std::string::npos);
}

// The server dies while it sends an extract: the fetch ends with a message
// that names the cause, nothing opens, the extract is marked failed and the
// log keeps the details.
TEST_F(GavloRundtur, TjenerenStopperUnderHenting)
{
    Start(rtSkript("stall a fetch\n"));
    ASSERT_FALSE(HasFatalFailure());
    bool drept = false;
    svar->hverTikk = [&] {
        if (!drept && tjener->harPost("stalled a 8822")) {
            drept = true;
            tjener->drep();
        }
    };
    Hent(u"UtA");
    ASSERT_TRUE(Rolig());
    EXPECT_TRUE(drept);
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.overforingsstatus, 3);
    bool aarsak = false;
    for (const std::u16string& b : Bokser())
        aarsak = aarsak || (b.find(u"Årsak: ") != std::u16string::npos && b.find(u"modelltjeneren") != std::u16string::npos);
    EXPECT_TRUE(aarsak) << LesFil(rot / "UtA" / "DBAUT.LOG");
    // The fetch's status dialog ended with the cause too.
    ASSERT_FALSE(svar->statusmeldinger.empty());
    EXPECT_NE(svar->statusmeldinger.back().find(u"Årsak: "), std::u16string::npos)
        << rtU8(svar->statusmeldinger.back());
    EXPECT_NE(LesFil(rot / "UtA" / "DBAUT.LOG").find("Uttrekk avbrutt"), std::string::npos);
}

// The server dies in the middle of a write-back: every local file stays as
// it was when the write-back began, the lock key with it, the extract can
// still be written back, and the message names the cause.
TEST_F(GavloRundtur, TjenerenStopperUnderTilbakelagring)
{
    Start(rtSkript("stall a update\n"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(fs::exists(a));
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());

    const std::vector<fs::path> filer = {a, rot / "UtA" / "a.SNR", rot / "UtA" / "a.DAT", Gavlo_AvtrykkFil(a),
                                         rot / "UtA" / "_uttrekk"};
    std::map<fs::path, std::string> foer;
    bool drept = false;
    svar->hverTikk = [&] {
        if (!drept && tjener->harPost("stalled a 8823")) {
            for (const fs::path& f : filer)
                foer[f] = rtBytes(f);
            drept = true;
            tjener->drep();
        }
    };
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    ASSERT_TRUE(drept);
    for (const fs::path& f : filer) {
        if (f.filename() == "_uttrekk")
            continue;
        EXPECT_EQ(rtBytes(f), foer[f]) << f;
    }
    EXPECT_FALSE(fs::exists(fs::path(rot / "UtA" / "a.SNR.ny")));
    EXPECT_NE(rtBytes(a).find("HØYDE 12.5"), std::string::npos) << "the edit is kept";
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.Tilstand(), 2) << "still to be written back";
    EXPECT_EQ(post.tilbakestatus, 2);
    // The box says that nothing went back, names the extract on a line of
    // its own and the server as the cause: no data error.
    int meldt = 0;
    for (const std::u16string& b : Bokser()) {
        if (b.find(u"tilbakelagret") == std::u16string::npos)
            continue;
        ++meldt;
        EXPECT_NE(b.find(u"Data er ikke tilbakelagret.\nUttrekk: UtA\nÅrsak: "), std::u16string::npos) << rtU8(b);
        EXPECT_NE(b.find(u"modelltjeneren"), std::u16string::npos) << rtU8(b);
        EXPECT_EQ(b.find(u"datafeil"), std::u16string::npos) << rtU8(b);
    }
    EXPECT_EQ(meldt, 1);
    // The archive's row no longer says that the last portion is under way.
    ASSERT_EQ(svar->statusrader.size(), 1u);
    EXPECT_EQ(rtU8(svar->statusrader[0][u"Melding"]), "Avbrutt p.g.a. tjenerfeil.");
    // Nothing conflicted: no list of findings; the box tells the lost
    // connection and what the archive kept.
    EXPECT_TRUE(svar->konfliktvinduer.empty()) << rtU8(svar->konflikter.empty() ? u"" : svar->konflikter.front());
}

// The server killed at a moment of a write-back of two portions (a group
// each, the archive's portion size 1): before the first portion, between
// the portions, or once the commit is asked for. The user is told that the
// connection to the server was lost and what the archive kept, as the
// server left it: nothing, for a lost link leaves nothing uncommitted
// (where the commit was asked for the program cannot know that, and says
// so); no list of conflicts, for nothing conflicted. The archive is as it
// was, the extract still to be written back; the server started again
// where it was (its archive and the extract's lock) takes the next
// write-back whole.
struct GavloBrudd {
    const char* navn;
    int oppdatering;        // the 8823 of the archive the server dies on
    const char16_t* utfall;  // the archive's line in the box
};

// Named by its moment (CTest's names stay the same from build to build).
void PrintTo(const GavloBrudd& b, std::ostream* os)
{
    *os << b.navn;
}

class GavloTjenerDrept : public GavloRundtur, public testing::WithParamInterface<GavloBrudd> {};

TEST_P(GavloTjenerDrept, BruddetSiesMedHvaArkivetHarOgNesteTilbakelagringLykkes)
{
    const GavloBrudd& b = GetParam();
    const auto skript = [](const std::string& forst, const std::string& innhold) {
        std::string s = rtSkript(forst);
        s.replace(s.find("saveunknown=1"), 13, "saveunknown=1 portionsize=1");
        if (!innhold.empty())
            s.replace(s.find("content a\n"), 10, "content a " + innhold + "\n");
        return s;
    };
    Start(skript("stall a update " + std::to_string(b.oppdatering) + "\n", ""));
    ASSERT_FALSE(HasFatalFailure());
    const fs::path innhold = rtInnholdsfil(*tjener);
    ASSERT_FALSE(innhold.empty());
    const std::vector<std::string> foer = rtInnhold(innhold);
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(TilGruppe(a, 100002));
    ASSERT_TRUE(HoydeTil12_5());

    bool drept = false;
    svar->hverTikk = [&] {
        if (!drept && tjener->harPost("stalled a 8823")) {
            drept = true;
            tjener->drep();
        }
    };
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    ASSERT_TRUE(drept);
    svar->hverTikk = nullptr;
    const std::vector<std::string> poster = tjener->avslutt();
    // The portions before the one it died on were taken, and none committed.
    EXPECT_EQ(gavlotest::Poster(poster, "actions").size(), static_cast<size_t>(b.oppdatering - 1))
        << gavlotest::Sammen(poster);
    EXPECT_TRUE(gavlotest::Poster(poster, "applied").empty()) << gavlotest::Sammen(poster);
    EXPECT_EQ(rtInnhold(innhold), foer) << "the archive changed";
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.Tilstand(), 2) << "still to be written back";
    EXPECT_EQ(post.tilbakestatus, 2);
    {
        std::string alle;
        for (const std::u16string& l : svar->konflikter)
            alle += rtU8(l) + "\n";
        EXPECT_TRUE(svar->konfliktvinduer.empty()) << alle;
    }
    std::vector<std::u16string> meldt;
    for (const std::u16string& bo : Bokser())
        if (bo.find(u"tilbakelagret") != std::u16string::npos)
            meldt.push_back(bo);
    ASSERT_EQ(meldt.size(), 1u);
    EXPECT_NE(meldt[0].find(u"Data er ikke tilbakelagret.\nUttrekk: UtA\nÅrsak: Forbindelsen til modelltjeneren ble "
                            u"brutt.\nArkiv "),
              std::u16string::npos)
        << rtU8(meldt[0]);
    EXPECT_NE(meldt[0].find(b.utfall), std::u16string::npos) << rtU8(meldt[0]);
    EXPECT_NE(LesFil(rot / "UtA" / "DBAINN.LOG").find(rtU8(b.utfall)), std::string::npos);

    // Started again on its port with its archive and the extract's lock.
    const std::vector<std::string> hentet = gavlotest::Poster(poster, "fetch");
    ASSERT_EQ(hentet.size(), 1u) << gavlotest::Sammen(poster);
    const size_t k = hentet[0].find(" key="), i = hentet[0].find(" ids=");
    ASSERT_TRUE(k != std::string::npos && i != std::string::npos) << hentet[0];
    const std::string laas = "lock a " + hentet[0].substr(k + 5, i - k - 5) + " ola " + hentet[0].substr(i + 5) + "\n";
    const fs::path kopi = NyMappe("gavlo-drept-innhold") / "innhold.bin";
    fs::copy_file(innhold, kopi);
    const int port = tjener->port();
    tjener.reset();
    tjener = std::make_unique<ModellTjener>(skript(laas, kopi.string()), port);
    const fs::path igjen = rtInnholdsfil(*tjener);
    ASSERT_FALSE(igjen.empty());
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.typeOgTilstand, 0x43) << LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_EQ(post.tilbakestatus, 1);
    std::vector<std::string> ventet = foer;
    for (std::string& l : ventet)
        if (l.rfind("F100001 ", 0) == 0)
            l.replace(l.find("Identifikasjon="), 0, "Hoyde=12.500 ");
        else if (l.rfind("F100002 ", 0) == 0)
            l.replace(l.find("Hoyde=7.500"), 11, "Hoyde=12.500");
    EXPECT_EQ(rtInnhold(igjen), ventet);
}

INSTANTIATE_TEST_SUITE_P(
    Oyeblikk, GavloTjenerDrept,
    testing::Values(GavloBrudd{"FoerForstePorsjon", 1, u"Arkiv a: ikke lagret; tjeneren ruller tilbake det som var sendt."},
                    GavloBrudd{"MellomPorsjonene", 2, u"Arkiv a: ikke lagret; tjeneren ruller tilbake det som var sendt."},
                    GavloBrudd{"FoerCommit", 3, u"Arkiv a: uvisst om lagret; forbindelsen ble brutt før tjeneren svarte "
                                                u"på lagringen (commit)."}),
    [](const testing::TestParamInfo<GavloBrudd>& i) { return std::string(i.param.navn); });

// The archive takes the write-back, but its serial-number map cannot replace
// the fetch's (a folder stands in the way): the user is told to check the
// log, the extract is not sent again, and the new map waits beside the old
// until the extract is opened with the way clear.
TEST_F(GavloRundtur, SerienummerfilSomIkkeKanErstattesVenterTilAapning)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    const fs::path snr = rot / "UtA" / "a.SNR";
    const fs::path venter = rot / "UtA" / "a.SNR.tatt";
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(fs::remove(snr));
    ASSERT_TRUE(fs::create_directory(snr));
    SkrivFil(snr / "sperre", "x");

    ASSERT_TRUE(LagreTilbake(u"UtA"));
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.tilbakestatus, 4);
    EXPECT_EQ(post.Tilstand(), 3);
    bool sjekkLogg = false;
    for (const std::u16string& b : Bokser())
        sjekkLogg = sjekkLogg || b.find(u"sjekk loggfil") != std::u16string::npos;
    for (const std::u16string& b : svar->notiser)
        sjekkLogg = sjekkLogg || b.find(u"sjekk loggfil") != std::u16string::npos;
    EXPECT_TRUE(sjekkLogg);
    const std::string logg = LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_EQ(logg.find("Tilbakelagring ferdig"), std::string::npos) << logg;
    const std::string ny = LesFil(venter);
    ASSERT_FALSE(ny.empty());

    // The way cleared, the list's "Åpne" puts it in place before the files
    // open.
    fs::remove_all(snr);
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtA")), [](dlgFilGavlo& d) {
                           d.Aapne();
                           return true;
                       }}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() >= 1 && !LJ_JobbKjorer(); }));
    EXPECT_EQ(LesFil(snr), ny);
    EXPECT_FALSE(fs::exists(venter));
}

// A fetch whose features carry no lock information of their own (the lock
// key only on the set) gives groups without change flags. An edit of such a
// group cannot be sent: the write-back stops before anything is sent, keeps
// the lock and says why, where it once counted no change, gave the lock
// back and said "OK".
TEST_F(GavloRundtur, EndringUtenFlaggStopperOgBeholderLaasen)
{
    const fs::path sett = NyMappe("rt-sett") / "sett.bin";
    ASSERT_TRUE(gavlotest::Kjor({ZS_OBJSTREAM, "write", sett.string(), "set", "1,2,3", "key=4711:ola"},
                                sett.parent_path() / "ut.txt"));
    Start("user ola hemmelig\nserver portal PORTAL uuid-p\nserver a ARCHIVE uuid-a\nstateful a\n"
          "tasks portal 7:Oppdrag[hemmelig/{archive:a}]\n"
          "answer a 8822 kind 8822; file result facts extent=-100000,-100000,100000,100000@22 resolution=0.01\n"
          "answer a 8822 portions 1 from " +
          sett.string() + "; kind 8822; file result geodata\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_EQ(LesFil(a).find("GAVLO-FLAGG"), std::string::npos) << "no feature carries its lock";
    ASSERT_TRUE(TilGruppe(a, 1));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.Tilstand(), 2);
    EXPECT_EQ(post.tilbakestatus, 2);
    EXPECT_TRUE(fs::exists(rot / "UtA" / "a.DAT"));
    EXPECT_NE(rtBytes(a).find("HØYDE 12.5"), std::string::npos) << "the edit is kept";
    bool aarsak = false;
    for (const std::u16string& b : Bokser())
        aarsak = aarsak || (b.find(u"IKKE tilbakelagret") != std::u16string::npos &&
                            b.find(u"Årsak: a.SOS er endret etter uttrekket") != std::u16string::npos);
    EXPECT_TRUE(aarsak);
    bool gruppen = false;
    for (const std::u16string& k : svar->konflikter)
        gruppen = gruppen || k.find(u"mangler ..GAVLO-FLAGG - endringen kan ikke lagres") != std::u16string::npos;
    EXPECT_TRUE(gruppen) << "the group is named in the list at the end";

    LoggAvGavlo();
    const std::vector<std::string> poster = tjener->avslutt();
    EXPECT_TRUE(gavlotest::Poster(poster, "actions").empty()) << gavlotest::Sammen(poster);
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u);
    EXPECT_EQ(tilstand[0], "state archive=a committed= pending= locks=4711");
}

// "Hent" of an ordered cadastre extract in the list: its files open in the
// editor as those of any fetched extract, and the map shows them.
TEST_F(GavloRundtur, HentBestiltMatrikkeluttrekkAapnerFilene)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path m = rot / "Bestilt";
    fs::create_directories(m);
    cUttrekksfil p;
    p.navn = u"Bestilt";
    p.typeOgTilstand = 0x11;
    p.overforingsstatus = 5;
    ASSERT_TRUE(N_SkrivUttrekksfil(m, p));
    const fs::path fil = SkrivKvadratfil(m);
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("Bestilt")), [](dlgFilGavlo& d) {
                           d.Hent();
                           return true;
                       }}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && !LJ_JobbKjorer(); }));
    EXPECT_NE(app->Dokument()->LagAdmin().FinnBaseForFil(fil.u16string()), nullptr);
}

// The archive refuses the write-back's check: the features are locked by
// another user. Nothing is written, the lock stays, and the message says so.
TEST_F(GavloRundtur, LaastAvAnnenNavngisSomAarsak)
{
    Start(rtSkript("refuse a 1 20/32\n"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.Tilstand(), 2);
    bool aarsak = false;
    for (const std::u16string& b : Bokser())
        aarsak = aarsak || b.find(u"Årsak: Data er låst av en annen bruker.") != std::u16string::npos;
    EXPECT_TRUE(aarsak);
    LoggAvGavlo();
    const std::vector<std::string> poster = tjener->avslutt();
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u);
    EXPECT_EQ(tilstand[0], "state archive=a committed= pending= locks=4711") << gavlotest::Sammen(poster);
}

// The node-point consistency check ("KP/Kons") on a fetched extract reports
// and marks only what lies inside the extract's work area. The area is a
// typed rectangle over the western part of the data, fetched unclipped, so
// the road ends east of it come whole into the file and carry their faults
// (every line end of the archive has no node-point number).
TEST_F(GavloRundtur, NodesjekkPaaUttrekkRapportererBareInnenforArbeidsomraadet)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    svar->nyttNavn = u"UtK";
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    ASSERT_TRUE(SpinnTil([&] { return app->Hovedvindu()->GavloModus() && LJ_Ledig(); }));
    CDlgGAVLO* pane = HentGavloDialog(app->Hovedvindu()->HentUttrekkPanel());
    ASSERT_NE(pane, nullptr);
    const int kode22 = pane->Koordsys()->findData(22);
    ASSERT_GE(kode22, 0);
    pane->Koordsys()->setCurrentIndex(kode22);
    pane->Geografisk()->Knapp(1)->click();  // "Tast rektangel"
    auto* rekt = dynamic_cast<CDlgGAVLOAvgrensTastRekt*>(pane->Geografisk()->HentSide(1));
    ASSERT_NE(rekt, nullptr);
    constexpr double kMinN = 6642900, kMinE = 596900, kMaxN = 6643600, kMaxE = 597300;
    rekt->minNord->setText(QStringLiteral("6642900"));
    rekt->minOst->setText(QStringLiteral("596900"));
    rekt->maksNord->setText(QStringLiteral("6643600"));
    rekt->maksOst->setText(QStringLiteral("597300"));
    for (int i = 0; i < rekt->koordsys->count(); ++i)
        if (rekt->koordsys->itemText(i).startsWith(QStringLiteral("22 ")))
            rekt->koordsys->setCurrentIndex(i);
    rekt->vis->click();
    pane->Klipp()->setChecked(false);
    pane->Innhold()->VelgAlle();
    pane->Innhold()->SettModus(kGavloSkriv);
    ASSERT_TRUE(pane->StartKnapp()->isEnabled());
    pane->StartKnapp()->click();
    ASSERT_TRUE(Rolig());
    const fs::path mappe = rot / "UtK";
    const fs::path a = mappe / "a.SOS";
    ASSERT_TRUE(fs::exists(a)) << LesFil(mappe / "DBAUT.LOG");
    ASSERT_NE(LesFil(mappe / "DBAUT.SOS").find("..OBJTYPE Utsnitt"), std::string::npos);
    // The roads reach east of the area: the fetch did not cut them.
    ASSERT_NE(LesFil(a).find("664304000 59740000"), std::string::npos) << LesFil(a);

    svar->hverTikk = [] {
        if (auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
            d && d->windowTitle() == QStringLiteral("Knutepunkt konsistenssjekk"))
            if (QPushButton* k = FinnKnapp(*d, QStringLiteral("Start")); k && k->isEnabled())
                QTimer::singleShot(0, k, [k] { k->click(); });
    };
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, 32939, 0);
    ASSERT_TRUE(Rolig());
    svar->hverTikk = nullptr;

    // Road 4 runs from inside to outside, road 5 lies outside, the boundary
    // 6 inside: only the ends inside are reported.
    std::string rapport = LesFil(fs::path(a).replace_extension(".fkk"));
    if (rapport.rfind("\xEF\xBB\xBF", 0) == 0)
        rapport.erase(0, 3);
    const std::string fil = "\"" + a.string() + "\"";
    EXPECT_EQ(rapport, fil + "(4) : Konsistensfeil i punkt 1.\r\n" + fil + "(6) : Konsistensfeil i punkt 1.\r\n" + fil +
                           "(6) : Konsistensfeil i punkt 2.\r\n");
    // The map marks the same three ends, all inside.
    int merker = 0;
    for (const KM_Merke& m : KM_Merker()) {
        if (!m.ErSymbol() || m.merkelapp != 0)
            continue;
        ++merker;
        EXPECT_TRUE(m.punkt[0].x() >= kMinE && m.punkt[0].x() <= kMaxE && m.punkt[0].y() >= kMinN &&
                    m.punkt[0].y() <= kMaxN)
            << m.punkt[0].x() << " " << m.punkt[0].y();
    }
    EXPECT_EQ(merker, 3);
}

namespace {

// Between the access library and the program's wait-cursor hook: what the
// windows show once the program's hook has answered (read on the UI thread).
struct RtVent {
    static inline ZsAccessWaitCursorHook programmets = nullptr;
    static inline std::mutex laas;
    static inline std::vector<std::string> sett;
    static void Hook(bool opptatt)
    {
        programmets(opptatt);
        std::string hva = opptatt ? "på " : "av ";
        if (QThread::currentThread() != qApp->thread())
            hva += "tråd";
        else if (const QCursor* c = QApplication::overrideCursor(); c && c->shape() == Qt::WaitCursor)
            hva += "vent";
        else
            hva += "vanlig";
        std::lock_guard lock(laas);
        sett.push_back(hva);
    }
};

} // namespace

// The program's start installs the busy cursor of the access library: the
// log-on and task list of "Nytt uttrekk..." show it, and it goes again.
TEST_F(GavloRundtur, VentemarkorVedPaaloggingOgOppgaveliste)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    RtVent::programmets = ZsAccessSetWaitCursorHook(&RtVent::Hook);
    ASSERT_NE(RtVent::programmets, nullptr) << "the program installed no wait cursor";
    svar->nyttNavn = u"UtV";
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    const bool valgt = SpinnTil([&] { return app->Hovedvindu()->GavloModus() && LJ_Ledig(); });
    ZsAccessSetWaitCursorHook(RtVent::programmets);
    ASSERT_TRUE(valgt);
    std::vector<std::string> sett;
    {
        std::lock_guard lock(RtVent::laas);
        sett = RtVent::sett;
    }
    ASSERT_FALSE(sett.empty());
    EXPECT_EQ(std::count(sett.begin(), sett.end(), "på vent"), std::count_if(sett.begin(), sett.end(), [](auto& s) {
                  return s.rfind("av ", 0) == 0;
              })) << ::testing::PrintToString(sett);
    EXPECT_EQ(std::count_if(sett.begin(), sett.end(), [](auto& s) { return s.rfind("på ", 0) == 0; }),
              std::count(sett.begin(), sett.end(), "på vent"))
        << ::testing::PrintToString(sett);
    EXPECT_TRUE(SpinnTil([] { return QApplication::overrideCursor() == nullptr; }));
}

// The start picture belongs to the start: the map of a program started
// without data shows it, and it goes when the extract mode begins (the map
// beside the extract pane is white without an overview map, not the start
// picture as a box in its middle), and stays gone once data is shown.
TEST_F(GavloRundtur, StartbildetGaarNaarUttrekksmodusenBegynner)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    const auto ramme = [&] {
        QApplication::processEvents();
        return TellFarge(app->View()->HentBilde().convertToFormat(QImage::Format_RGB32), qRgb(0xA0, 0xA0, 0xA0));
    };
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && ramme() > 100; })) << "the start picture at the start";
    EXPECT_TRUE(app->View()->ViserStartbilde());
    const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE");
    if (bilder)
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(bilder) / "gavlo-start.png").string()));

    svar->nyttNavn = u"UtA";
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    ASSERT_TRUE(SpinnTil([&] { return app->Hovedvindu()->GavloModus() && LJ_Ledig(); }));
    EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && ramme() == 0; })) << ramme();
    EXPECT_FALSE(app->View()->ViserStartbilde());
    if (bilder)
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(bilder) / "gavlo-uttrekksmodus.png").string()));
}

// An extract opened from the extract list in a program with no file open
// is shown at once: the view zooms to the extract's data, as opening files
// does, where the map once stayed white until Home.
TEST_F(GavloRundtur, AapnetFraListenViserUttrekket)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    const fs::path a = rot / "UtA" / "a.SOS";
    ASSERT_TRUE(fs::exists(a));
    // A new run, its view where a run without data has it.
    svar.reset();
    AvsluttProgram(app);
    ASSERT_TRUE(StartProgram(app, {}, 0));
    svar = std::make_unique<Svarer>();
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtA")), [](dlgFilGavlo& d) {
                           d.Aapne();
                           return true;
                       }}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() >= 1 && LJ_Ledig(); }));
    EXPECT_EQ(DataIVinduet(*app), "");
    if (const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE")) {
        Spinn();
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(bilder) / "gavlo-aapnet-fra-listen.png").string()));
    }
}

// Escape in the window of a fetch that has ended closes it as "Avslutt"
// does: nothing is undone (no "Start angre uttrekk", no unlock on the
// server), the extract list opens, and the extract keeps its locks for the
// write-back. The write-back's and the undo's windows close the same way,
// as their "Ferdig". Escape once started an undo of the finished extract.
TEST_F(GavloRundtur, EscapeEtterOverforingLukkerSomAvslutt)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    svar->statusMedEscape = true;
    ASSERT_TRUE(Hent(u"UtA"));
    ASSERT_TRUE(SpinnTil([&] { return svar->listerSett > 0; })) << "the extract list, as after Avslutt";
    ASSERT_TRUE(Rolig());
    const fs::path mappe = rot / "UtA";
    const fs::path a = mappe / "a.SOS";
    ASSERT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(mappe / "a.DAT"));
    EXPECT_EQ(LesFil(mappe / "DBAINN.LOG").find("Start angre uttrekk"), std::string::npos);
    EXPECT_FALSE(tjener->harPost("actions ")) << "nothing sent back to the archive";
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.overforingsstatus, 1);
    EXPECT_EQ(post.typeOgTilstand, 0x42);
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0) << "Avslutt opens nothing";

    // The locks serve the write-back, whose window Escape closes as "Ferdig".
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtA")), [](dlgFilGavlo& d) {
                           d.Aapne();
                           return true;
                       }}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() >= 1 && LJ_Ledig(); }));
    ASSERT_TRUE(TilGruppe(a, 100001));
    ASSERT_TRUE(HoydeTil12_5());
    ASSERT_TRUE(LagreTilbake(u"UtA"));
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.typeOgTilstand, 0x43) << LesFil(mappe / "DBAINN.LOG");
    EXPECT_EQ(post.tilbakestatus, 1);

    // A second extract undone from the list: Escape closes the undo's window
    // once the locks are back.
    ASSERT_TRUE(Hent(u"UtB"));
    ASSERT_TRUE(Rolig());
    ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtB")), [](dlgFilGavlo& d) {
                           d.Angre();
                           return true;
                       }}));
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtB", post));
    EXPECT_EQ(post.typeOgTilstand, 0x44);

    LoggAvGavlo();
    const std::vector<std::string> poster = tjener->avslutt();
    // The write-back's edit and its unlock with the commit, then the undo's.
    const std::vector<std::string> handlinger = gavlotest::Poster(poster, "actions");
    ASSERT_EQ(handlinger.size(), 4u) << gavlotest::Sammen(poster);
    EXPECT_EQ(handlinger[0], "actions a accepted Replace(ids=100001)");
    EXPECT_EQ(handlinger[1], "actions a accepted Unlock(key=4711),ExecuteAction(Commit)");
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u);
    EXPECT_NE(tilstand[0].find("committed=Replace("), std::string::npos) << tilstand[0];
    EXPECT_EQ(tilstand[0].substr(tilstand[0].size() - 6), "locks=") << tilstand[0];
}

// Escape while the fetch runs does what "Avbryt overføring" does: the cancel
// line, the window stays until the fetch has stopped, the extract ends
// cancelled and the lock the first portion took is given back.
TEST_F(GavloRundtur, EscapeUnderHentingAvbryter)
{
    const fs::path del = NyMappe("rt-deler");
    ASSERT_TRUE(gavlotest::Kjor({ZS_OBJSTREAM, "write", (del / "1.bin").string(), "set", "1,2", "key=4711:ola"},
                                del / "ut1.txt"));
    ASSERT_TRUE(gavlotest::Kjor({ZS_OBJSTREAM, "write", (del / "2.bin").string(), "set", "3", "key=4711:ola"},
                                del / "ut2.txt"));
    Start("user ola hemmelig\nserver portal PORTAL uuid-p\nserver a ARCHIVE uuid-a\nstateful a\n"
          "tasks portal 7:Oppdrag[hemmelig/{archive:a}]\n"
          "answer a 8822 kind 8822; file result facts extent=-100000,-100000,100000,100000@22 resolution=0.01\n"
          "answer a 8822 portions 1 from " +
          (del / "1.bin").string() + "; sleep 6000; portion from " + (del / "2.bin").string() +
          "; kind 8822; file result geodata\n");
    ASSERT_FALSE(HasFatalFailure());
    bool trykket = false, aapenEtter = false;
    svar->hverTikk = [&] {
        auto* d = dynamic_cast<dlgFilGavloStatusHent*>(QApplication::activeModalWidget());
        if (!d || trykket || d->Ferdig() || !tjener->harPost("verdict a 1 "))
            return;
        trykket = true;
        rtSkjerm("henting-underveis");
        TrykkEscape(*d);
        aapenEtter = d->isVisible() && !d->Ferdig();
        QApplication::processEvents();
        rtSkjerm("henting-escape");
    };
    Hent(u"UtA");
    ASSERT_TRUE(Rolig());
    svar->hverTikk = nullptr;
    ASSERT_TRUE(trykket);
    EXPECT_TRUE(aapenEtter) << "the window waits for the fetch to stop";
    EXPECT_NE(std::find(svar->statusmeldinger.begin(), svar->statusmeldinger.end(),
                        u"Avbryter uttrekk / venter på forbindelse med tjener..."),
              svar->statusmeldinger.end());
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
    EXPECT_EQ(post.overforingsstatus, 3);
    EXPECT_EQ(post.typeOgTilstand, 0x44) << LesFil(rot / "UtA" / "DBAINN.LOG");
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
    LoggAvGavlo();
    const std::vector<std::string> poster = tjener->avslutt();
    EXPECT_FALSE(gavlotest::Poster(poster, "verdict").empty()) << gavlotest::Sammen(poster);
    const std::vector<std::string> tilstand = gavlotest::Poster(poster, "state");
    ASSERT_EQ(tilstand.size(), 1u) << gavlotest::Sammen(poster);
    EXPECT_EQ(tilstand[0].substr(tilstand[0].size() - 6), "locks=") << gavlotest::Sammen(poster);
}

// The server dies while an undo gives the locks back, or before the undo
// begins: the undo names the lost connection (or the server that cannot be
// reached) as a fetch does, in its window, in its box and in the extract's
// log, where it once said only the access library's "Oppdateringen
// feilet." and showed a conflict the server never sent. The extract keeps
// its state, to be undone again.
TEST_F(GavloRundtur, TjenerenStopperUnderAngring)
{
    for (const bool forst : {false, true}) {
        SCOPED_TRACE(forst ? "dead before the undo" : "dies during the undo");
        // Dead before, it cannot be reached at all.
        const std::u16string brutt = forst ? u"Modelltjeneren kjører ikke eller kan ikke nås."
                                           : u"Forbindelsen til modelltjeneren ble brutt.";
        if (forst)
            TearDown();
        Start(rtSkript("stall a update\n"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Hent(u"UtA"));
        ASSERT_TRUE(fs::exists(rot / "UtA" / "a.DAT"));
        bool drept = false;
        if (forst) {
            tjener->drep();
            drept = true;
        } else {
            svar->hverTikk = [&] {
                if (!drept && tjener->harPost("stalled a 8823")) {
                    drept = true;
                    tjener->drep();
                }
            };
        }
        svar->statusmeldinger.clear();
        svar->konflikter.clear();
        svar->notiser.clear();
        const size_t for_ = Bokser().size();
        const size_t loggFor = LesFil(rot / "UtA" / "DBAINN.LOG").size();
        ASSERT_TRUE(Liste({rtVelg(QStringLiteral("UtA")), [](dlgFilGavlo& d) {
                               d.Angre();
                               return true;
                           }}));
        svar->hverTikk = nullptr;
        ASSERT_TRUE(drept);
        std::u16string status;
        for (const std::u16string& m : svar->statusmeldinger)
            status += m + u"\n";
        EXPECT_NE(status.find(u"Angring avbrutt på grunn av feil.\nÅrsak: " + brutt), std::u16string::npos)
            << rtU8(status);
        std::u16string vist;
        const std::vector<std::u16string> b = Bokser();
        for (size_t i = for_; i < b.size(); ++i)
            vist += b[i] + u"\n";
        for (const std::u16string& n : svar->notiser)
            vist += n + u"\n";
        EXPECT_NE(vist.find(u"Angring ikke utført.\nÅrsak: " + brutt), std::u16string::npos) << rtU8(vist);
        EXPECT_EQ(vist.find(u"Oppdateringen feilet."), std::u16string::npos) << rtU8(vist);
        // No conflict window for a conflict the server never sent.
        std::u16string konflikter;
        for (const std::u16string& k : svar->konflikter)
            konflikter += k + u"\n";
        EXPECT_TRUE(svar->konflikter.empty()) << rtU8(konflikter);
        const std::string logg = LesFil(rot / "UtA" / "DBAINN.LOG").substr(loggFor);
        EXPECT_NE(logg.find(plat::toUtf8(brutt)), std::string::npos) << logg;
        EXPECT_EQ(logg.find("Oppdateringen feilet."), std::string::npos) << logg;
        cUttrekksfil post;
        ASSERT_TRUE(N_LesUttrekksfil(rot / "UtA", post));
        EXPECT_EQ(post.Tilstand(), 2);
        EXPECT_TRUE(fs::exists(rot / "UtA" / "a.DAT"));
    }
}

namespace {

// Where the view shows a mark of the checks: the middle of its pixels of
// the colour; none when it shows none.
std::optional<QPoint> rtMerke(const QImage& bilde, QRgb farge)
{
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < bilde.height(); ++y)
        for (int x = 0; x < bilde.width(); ++x)
            if ((bilde.pixel(x, y) & 0xFFFFFF) == (farge & 0xFFFFFF))
                sx += x, sy += y, ++n;
    if (n == 0)
        return std::nullopt;
    return QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

// Whether the map picture has drawn something within a few pixels.
bool rtTegnetVed(const QImage& kart, QPoint p)
{
    for (int y = p.y() - 4; y <= p.y() + 4; ++y)
        for (int x = p.x() - 4; x <= p.x() + 4; ++x)
            if (kart.rect().contains(x, y) && qGray(kart.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

// A check's "+" on a building's point while the window of a fetch is open:
// the extract pane goes and the view widens, and the map's new picture
// waits for the fetch; the "+" stays on the point in the picture shown,
// where it was once drawn at its old screen place over white.
TEST_F(GavloRundtur, PlussFolgerKartetUnderOverforing)
{
    Start(rtSkript());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Hent(u"UtA"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() >= 1 && LJ_Ledig(); }));
    // The mark the area-boundary check leaves, on the point of F100001, in
    // a colour of its own (the marker is red).
    constexpr QRgb kFarge = qRgb(255, 128, 0);
    KM_Nullstill();
    KM_LeggTilSymbol(597100.0, 6643100.0, 400, 500, 0xFF8000);
    KM_Vis(true);
    // Checked on a picture that stays while the view paints.
    int sett = 0, paaPunktet = 0;
    std::string feil;
    const auto sjekk = [&](const std::string& naar) {
        const QImage kart = app->View()->HentBilde().convertToFormat(QImage::Format_RGB32);
        const QImage vist = app->View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (kart != app->View()->HentBilde().convertToFormat(QImage::Format_RGB32))
            return;
        const std::optional<QPoint> p = rtMerke(vist, kFarge);
        if (!p)
            return;
        ++sett;
        if (rtTegnetVed(kart, *p))
            ++paaPunktet;
        else if (feil.empty())
            feil = naar + ": the + at " + std::to_string(p->x()) + "," + std::to_string(p->y());
    };
    ASSERT_TRUE(SpinnTil([&] {
        sjekk("before");
        return sett > 0;
    }));
    ASSERT_EQ(paaPunktet, sett) << feil;
    sett = paaPunktet = 0;
    int underVindu = 0;
    svar->hverTikk = [&] {
        if (dynamic_cast<dlgFilGavloStatusHent*>(QApplication::activeModalWidget())) {
            ++underVindu;
            sjekk("in the transfer window");
        }
    };
    svar->nyttNavn = u"UtB";
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, kNyttUttrekk, 0);
    ASSERT_TRUE(SpinnTil([&] { return app->Hovedvindu()->GavloModus() && LJ_Ledig(); }));
    CDlgGAVLO* pane = HentGavloDialog(app->Hovedvindu()->HentUttrekkPanel());
    ASSERT_NE(pane, nullptr);
    pane->Geografisk()->Knapp(15)->click();  // "Alle data"
    pane->Koordsys()->setCurrentIndex(pane->Koordsys()->findData(22));
    pane->Innhold()->VelgAlle();
    pane->Innhold()->SettModus(kGavloSkriv);
    ASSERT_TRUE(pane->StartKnapp()->isEnabled());
    pane->StartKnapp()->click();
    ASSERT_TRUE(Rolig());
    svar->hverTikk = nullptr;
    ASSERT_GT(underVindu, 0);
    EXPECT_GT(sett, 0) << "the + shown while the window was open";
    EXPECT_EQ(paaPunktet, sett) << feil;
    if (const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE"))
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(bilder) / "gavlo-pluss-etter.png").string()));
}
