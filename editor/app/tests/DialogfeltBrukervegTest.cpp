// Every dialog a menu command opens in the program of this process, as a user
// meets it: each field typed into as a user types, then every choice of the
// dialog made in turn (each drop-down list moved on, each radio button and
// check box clicked) and every sub-dialog its "..." buttons open tried the
// same way and cancelled. A field the user typed keeps what was typed
// through every choice that does not name it; the few choices that do (a
// layer, a standard grid or a service chosen shows its own values, a paper
// or an orientation fits the scale anew) are listed with their reason.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CMainFrame.h"
#include "Kommandoregister.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "cKovlaDialog.h"

namespace fs = std::filesystem;

namespace {

// Commands that end the program or hand it over to the updater.
const std::set<std::u16string> kUtenom = {u"Fil/Avslutt", u"Hjelp/HentGammelVersjon", u"Hjelp/Versjonskontroll"};

// A typed field that a choice may change, because the choice names it ("*"
// for every choice or every field).
struct Lovlig {
    const char* dialog;
    const char* valg;
    const char* felt;
};
const Lovlig kLovlig[] = {
    // The paper, the orientation, the copies, the printer and the area fit
    // the scale anew.
    {"dlgFilUtskrift", "*", "Mstk"},
    // A direction is chosen in place of a serial number.
    {"dlgVisGruppe", "*", "SNr"},
    // The layer chosen shows its own set-up.
    {"dlgLagOppsDatalag", "Datalag", "*"},
    // A standard grid gives its values and its name.
    {"dlgLagOppsettRutenett", "StandardRutenett", "*"},
    // The service chosen suggests the layer's name.
    {"dlgFilWmsAapne", "WMSTjeneste", "LagNavn"},
};

std::string klasse(const QObject& o)
{
    int status = 0;
    char* navn = abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && navn ? navn : typeid(o).name();
    std::free(navn);
    return s;
}

// Qt's own choosers (colour, font, page set-up) are not the program's.
bool QtsEgen(const QDialog& d)
{
    return !dynamic_cast<const cKovlaDialog*>(&d) && klasse(d).rfind("Q", 0) == 0 && klasse(d) != "QDialog";
}

// The page that holds w made the current one of every tab or stack above it.
void visFram(QWidget* w, QWidget* d)
{
    for (QWidget* c = w; c && c != d; c = c->parentWidget())
        if (auto* s = qobject_cast<QStackedWidget*>(c->parentWidget())) {
            if (auto* t = qobject_cast<QTabWidget*>(s->parentWidget()))
                t->setCurrentWidget(c);
            else
                s->setCurrentWidget(c);
        }
}

// A control's name: the one macros know it by, else its text or the label
// on its left.
std::string navn(QWidget* w, QWidget* d)
{
    if (auto* k = dynamic_cast<cKovlaDialog*>(d))
        if (const int id = k->itemId(w))
            if (std::u16string n = k->HentKontrollNavn(id); !n.empty())
                return plat::toUtf8(n);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    const QPoint p = w->mapTo(d, QPoint(0, w->height() / 2));
    QLabel* naermest = nullptr;
    int avstand = 100000;
    for (QLabel* l : d->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const QRect r(l->mapTo(d, QPoint(0, 0)), l->size());
        if (p.y() < r.top() - 2 || p.y() > r.bottom() + 2 || r.right() > p.x() + 2 || p.x() - r.right() >= avstand)
            continue;
        avstand = p.x() - r.right();
        naermest = l;
    }
    return naermest ? naermest->text().toStdString() : klasse(*w);
}

// Typed as a user types: the old text selected and replaced key by key,
// then the focus leaves.
void skriv(QLineEdit* f, const QString& tekst)
{
    f->setFocus();
    f->selectAll();
    for (QChar c : tekst) {
        QKeyEvent ned(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(f, &ned);
        QKeyEvent opp(QEvent::KeyRelease, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(f, &opp);
    }
    QFocusEvent ut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f, &ut);
}

struct Funn {
    std::string kommando, dialog, valg, felt, foer, etter;
    bool lovlig() const
    {
        for (const Lovlig& l : kLovlig)
            if (dialog == l.dialog && (std::string(l.valg) == "*" || valg == l.valg) &&
                (std::string(l.felt) == "*" || felt == l.felt))
                return true;
        return false;
    }
};

// The dialogs of one command, tried; the choices' boxes and dialogs answered.
class Proever {
public:
    std::vector<Funn> funn;
    // Each command's dialogs, by class.
    std::map<std::string, std::string> dialoger;
    std::set<std::string> proevdeKlasser;

    // A dialog shown: tried, then cancelled. A box: answered No.
    void svar(const std::string& kommando)
    {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* boks = qobject_cast<QMessageBox*>(w); boks && boks->isVisible())
            boks->done(QMessageBox::No);
        else if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible())
            f->reject();
        else if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            proevOgLukk(d, kommando, true);
    }
    // While a dialog is tried: what its choices and buttons open.
    void svarUnder()
    {
        if (!underveis_)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (auto* boks = qobject_cast<QMessageBox*>(w); boks && boks->isVisible())
            boks->done(QMessageBox::No);
        else if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible())
            f->reject();
        else if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !proevd(d)) {
            if (!underdialog_.empty() && !iUnder_ && !QtsEgen(*d)) {
                iUnder_ = true;
                const std::string navn = underdialog_;
                underdialog_.clear();
                proevOgLukk(d, navn, false);
                iUnder_ = false;
            } else {
                d->done(plat::qt::dialog::Cancel);
            }
        }
    }
    // Below a sub-dialog: answered and cancelled.
    void svarDypest()
    {
        if (!iUnder_)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (auto* boks = qobject_cast<QMessageBox*>(w); boks && boks->isVisible())
            boks->done(QMessageBox::No);
        else if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible())
            f->reject();
        else if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !proevd(d))
            d->done(plat::qt::dialog::Cancel);
    }
    bool underveis() const { return underveis_; }

private:
    bool proevd(QDialog* d) const
    {
        for (const QPointer<QDialog>& p : proevd_)
            if (p && p.data() == d)
                return true;
        return false;
    }

    void proevOgLukk(QDialog* d, const std::string& kommando, bool medUnderdialoger)
    {
        QPointer<QDialog> dialog(d);
        if (!proevd(d)) {
            proevd_.emplace_back(d);
            dialoger[kommando] += klasse(*d) + " ";
            proevdeKlasser.insert(klasse(*d));
            const bool ytre = !underveis_;
            underveis_ = true;
            proev(d, kommando, medUnderdialoger);
            if (ytre)
                underveis_ = false;
        }
        if (dialog && dialog->isVisible())
            dialog->done(plat::qt::dialog::Cancel);
    }

    void proev(QDialog* d, const std::string& kommando, bool medUnderdialoger)
    {
        const QPointer<QDialog> dialog(d);
        std::vector<QPointer<QLineEdit>> felter;
        for (QLineEdit* f : d->findChildren<QLineEdit*>())
            if (f->window() == d && !f->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(f->parentWidget()))
                felter.emplace_back(f);
        int nr = 0;
        for (QPointer<QLineEdit>& f : felter) {
            if (!f || !dialog || !d->isVisible())
                return;
            visFram(f, d);
            if (f->isVisible() && f->isEnabled())
                skriv(f, QString::number(701 + nr++));
            Spinn(2);
        }
        const auto tekster = [&] {
            std::map<QLineEdit*, QString> t;
            for (QPointer<QLineEdit>& f : felter)
                if (f)
                    t[f.data()] = f->text();
            return t;
        };
        const auto endret = [&](const std::map<QLineEdit*, QString>& foer, QWidget* valg, const std::string& valgNavn) {
            for (QPointer<QLineEdit>& f : felter) {
                if (!f || !dialog)
                    continue;
                if (auto* c = qobject_cast<QComboBox*>(valg); c && c->lineEdit() == f.data())
                    continue;
                const auto i = foer.find(f.data());
                if (i != foer.end() && i->second != f->text())
                    funn.push_back({kommando, klasse(*d), valgNavn, navn(f, d), i->second.toStdString(),
                                    f->text().toStdString()});
            }
        };
        std::vector<QPointer<QWidget>> valg;
        for (QComboBox* c : d->findChildren<QComboBox*>())
            if (c->window() == d)
                valg.emplace_back(c);
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->window() == d && (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)))
                valg.emplace_back(b);
        for (QPointer<QWidget>& v : valg) {
            if (!dialog || !d->isVisible())
                return;
            if (!v)
                continue;
            visFram(v, d);
            if (!v->isVisible() || !v->isEnabled())
                continue;
            const auto foer = tekster();
            const std::string valgNavn = navn(v, d);
            if (auto* c = qobject_cast<QComboBox*>(v.data())) {
                if (c->count() < 2)
                    continue;
                const int n = (c->currentIndex() + 1) % c->count();
                c->setCurrentIndex(n);
                Q_EMIT c->activated(n);
                Q_EMIT c->textActivated(c->itemText(n));
            } else if (auto* b = qobject_cast<QAbstractButton*>(v.data())) {
                if (qobject_cast<QRadioButton*>(b) && b->isChecked())
                    continue;
                b->click();
            }
            Spinn(5);
            endret(foer, v, valgNavn);
        }
        if (!medUnderdialoger)
            return;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (!dialog || !d->isVisible())
                return;
            const QString t = b->text().trimmed();
            if (b->window() != d || !t.endsWith(QStringLiteral("...")) || t.size() <= 5)
                continue;
            visFram(b, d);
            if (!b->isVisible() || !b->isEnabled())
                continue;
            const auto foer = tekster();
            underdialog_ = kommando + " > " + t.toStdString();
            b->click();
            underdialog_.clear();
            Spinn(5);
            endret(foer, b, t.toStdString() + " (avbrutt)");
        }
    }

    std::vector<QPointer<QDialog>> proevd_;
    std::string underdialog_;
    bool underveis_ = false;
    bool iUnder_ = false;
};

} // namespace

TEST(DialogfeltBrukerveg, SkrevetFeltHolderSegGjennomValgeneSomIkkeNevnerDet)
{
    const fs::path mappe = NyMappe("dialogfelt");
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path hytter = KopierEksempel(mappe, "Hytter.gml");
    // The central-database commands need usable settings.
    GavloInnstillinger gavlo(mappe / "gavlo");
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(oslo), UT_FraPath(hytter)}, 2));

    std::vector<std::pair<uint32_t, std::u16string>> kommandoer;
    for (const auto& [id, post] : HentKommandoregister())
        if (post.funk && !kUtenom.contains(post.navn))
            kommandoer.emplace_back(id, post.navn);
    ASSERT_GT(kommandoer.size(), 100u);

    Proever proever;
    std::string naa;
    QElapsedTimer pekeTid;
    // A user at the screen: the command's dialog tried, a pointer tool that
    // waits for the mouse given Escape.
    QTimer bruker;
    QObject::connect(&bruker, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget()) {
            proever.svar(naa);
            return;
        }
        if (ViVerktoy().Aktuelt() == ViVerktoy().Standard()) {
            pekeTid.invalidate();
        } else if (!pekeTid.isValid()) {
            pekeTid.start();
        } else if (pekeTid.elapsed() > 500) {
            AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
            Vi_NullstillPekeverktoy();
            pekeTid.invalidate();
        }
    });
    bruker.start(40);
    // A timer does not fire while its own slot runs: two more answer what
    // the trial of a dialog opens.
    QTimer under;
    QObject::connect(&under, &QTimer::timeout, [&] { proever.svarUnder(); });
    under.start(60);
    QTimer dypest;
    QObject::connect(&dypest, &QTimer::timeout, [&] { proever.svarDypest(); });
    dypest.start(80);

    for (const auto& [id, kNavn] : kommandoer) {
        // A command may have closed the files.
        if (app->Dokument()->AntallFiler() == 0) {
            app->Dokument()->AapneDatafil(UT_FraPath(oslo), false, false);
            app->Dokument()->AapneDatafil(UT_FraPath(hytter), false, false);
            ASSERT_TRUE(SpinnTil(LJ_Ledig));
        }
        naa = plat::toUtf8(kNavn);
        plat::qt::postMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
        // Until the command and its jobs have been quiet for a while; the
        // limit only keeps a hang from stopping the run.
        QElapsedTimer tid, rolig;
        tid.start();
        rolig.start();
        while (tid.elapsed() < 120000) {
            Spinn(1);
            if (!LJ_Ledig() || QApplication::activeModalWidget() || proever.underveis())
                rolig.restart();
            else if (rolig.elapsed() > 400)
                break;
        }
        EXPECT_LT(tid.elapsed(), 120000) << naa << " never ended";
        if (tid.elapsed() >= 120000) {
            AvbrytLangJobb(LJ_AVBRYT_ALLE, true);
            SpinnTil(LJ_Ledig);
        }
    }
    bruker.stop();
    under.stop();
    dypest.stop();

    bool sett = false;
    for (const Funn& f : proever.funn) {
        EXPECT_TRUE(f.lovlig()) << f.kommando << ": in " << f.dialog << " the choice \"" << f.valg
                                << "\" changed the typed field \"" << f.felt << "\" from '" << f.foer << "' to '"
                                << f.etter << "'";
        // The trial sees a change where one is made.
        sett = sett || (f.dialog == "dlgFilUtskrift" && f.felt == "Mstk");
    }
    EXPECT_TRUE(sett) << "a paper chosen in the print dialog fits its scale anew";
    // The dialogs of printing, saving, the drawing set-up, the GML and web
    // set-up, the central database's extracts and the searches were tried.
    for (const char* d : {"dlgFilUtskrift", "dlgFilUtskrift2Hj", "dlgFilUtskriftForkl", "dlgFilProsjektfilOpne",
                          "dlgFilLagFilliste", "dlgTegnOppsett", "dlgTegnOppsLas", "dlgTegnOppsRaster",
                          "dlgFilGmlOppsett", "dlgFilWfsAapne", "dlgFilWmsAapne", "dlgFilGavloNyttUt", "dlgTegnSok",
                          "dlgUtvEgenskap", "dlgVisGruppe"})
        EXPECT_TRUE(proever.proevdeKlasser.contains(d)) << d << " was not met";
    if (HasFailure())
        for (const auto& [k, d] : proever.dialoger)
            std::printf("%s: %s\n", k.c_str(), d.c_str());
    AvsluttProgram(app);
}
