/*
 * Turns the values of a dialog's controls into macro lines and plays such lines back into the
 * controls. MakroKlassenavn supplies the class name that both directions branch on, so the format
 * written by MakroVerdierForKontroll must stay readable by dmBrukVerdi. Depth ties a line to its
 * dialog: it is one more than the number of open dialogs. Playback consumes a shared queue of
 * parameters, and a dialog opened by a button takes its deeper lines from that queue before the
 * outer one goes on. Afterwards the dialog gets OK or Cancel, or stays open for the user.
 */
#include "DialogMakro.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>

#include <ctime>

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Kommandoregister.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "Ubetjent.h"
#include "Utf.h"
#include "CViewTree.h"
#include "CXListCtrlRunTime.h"
#include "cKovlaDialog.h"

namespace {

// Set by SettTreRolle on a QTreeWidget, which can stand for either a list or a tree.
constexpr char kMakroKlasseEgenskap[] = "kovlaMakroKlasse";
// Set by MerkRadiogruppe on the first button of a group and read by dmRadiogruppe.
constexpr char kRadiogruppeEgenskap[] = "kovlaRadiogruppe";

QString dmQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string dmTrim(std::u16string_view s)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return std::u16string(s.substr(a, b - a));
}

void dmErstattAlle(std::u16string& s, std::u16string_view fra, std::u16string_view til)
{
    // The search goes on after the inserted text, so a replacement that contains the pattern, such
    // as "&\r\n" for "\r\n", is not replaced again. The pattern must not be empty, or the loop
    // would not end.
    for (size_t p = s.find(fra); p != std::u16string::npos; p = s.find(fra, p + til.size()))
        s.replace(p, fra.size(), til);
}

std::u16string dmUtenAnforsel(std::u16string v)
{
    // Takes off one pair, and only when both ends have a quote; a lone quote character stays.
    if (v.size() > 1 && v.front() == u'"' && v.back() == u'"')
        v = v.substr(1, v.size() - 2);
    return v;
}

bool dmErLik(std::u16string_view a, std::u16string_view b)
{
    return UT_SammenlignI(a, b) == 0;
}

bool dmStarterMed(std::u16string_view tekst, std::u16string_view start)
{
    return tekst.size() >= start.size() && UT_SammenlignI(tekst.substr(0, start.size()), start) == 0;
}

// The exact search, then the prefix search, each with up to 12 leading
// spaces more: items are often indented.
template <class Tekst>
int dmFinnPost(int antall, Tekst tekst, const std::u16string& verdi)
{
    // The exact pass runs through the indents before a prefix counts: with the items "Roadside"
    // and "  Road", the value "Road" finds the second one.
    for (int prefiks = 0; prefiks < 2; ++prefiks)
        for (int mellomrom = 0; mellomrom < 13; ++mellomrom) {
            const std::u16string s = std::u16string(static_cast<size_t>(mellomrom), u' ') + verdi;
            for (int i = 0; i < antall; ++i) {
                const std::u16string t = tekst(i);
                if (prefiks ? dmStarterMed(t, s) : dmErLik(t, s))
                    return i;
            }
        }
    return -1;
}

bool dmTreHarSjekkbokser(const QTreeWidget* tre)
{
    // The first top-level item speaks for the whole tree, and an empty tree has no check boxes.
    return tre->topLevelItemCount() > 0 && (tre->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
}

std::u16string dmTreTekst(const QTreeWidgetItem* post)
{
    return dmTrim(post->text(0).toStdU16String());
}

// The radio buttons of the group the button belongs to: from the marked
// start up to the next mark, among the parent's children in order.
std::vector<QRadioButton*> dmRadiogruppe(QRadioButton* knapp)
{
    std::vector<QRadioButton*> alle;
    if (QWidget* f = knapp->parentWidget())
        for (QObject* o : f->children())
            if (auto* r = qobject_cast<QRadioButton*>(o))
                alle.push_back(r);
    size_t start = 0, slutt = alle.size();
    size_t pos = 0;
    while (pos < alle.size() && alle[pos] != knapp)
        ++pos;
    // Runs backwards from the button itself, so a marked button starts its own group. With A and C
    // marked among A B C D, button B gives A and B. The bounds test covers a button that was not
    // found, as when it has no parent.
    for (size_t i = pos + 1; i-- > 0;)
        if (i < alle.size() && alle[i]->property(kRadiogruppeEgenskap).toBool()) {
            start = i;
            break;
        }
    for (size_t i = pos + 1; i < alle.size(); ++i)
        if (alle[i]->property(kRadiogruppeEgenskap).toBool()) {
            slutt = i;
            break;
        }
    return {alle.begin() + static_cast<std::ptrdiff_t>(start), alle.begin() + static_cast<std::ptrdiff_t>(slutt)};
}

int dmSliderSteg(const QSlider* s)
{
    const int spenn = s->maximum() - s->minimum();
    // One tic more than there are intervals: a range of 100 with interval 25 has 5 tics and a step
    // of 100 / 4 = 25.
    const int tics = s->tickInterval() > 0 ? spenn / s->tickInterval() + 1 : 0;
    // Fewer than two tics or a range below them: every position a step.
    if (tics < 2 || spenn < tics - 1)
        return 1;
    // At least 1, because the range is not below tics - 1 here; MakroVerdierForKontroll divides by
    // it.
    return static_cast<int>(static_cast<unsigned>(spenn) / static_cast<unsigned>(tics - 1));
}

std::u16string dmKommandoSti()
{
    return HentKommandonavnForId(HentKommandoregister(), HentMakroKommandoId());
}


void dmMelding(std::u16string_view tekst, std::u16string_view loggEkstra = {})
{
    // The extra text goes to the log only, not into the message box.
    HL_SkrivLogg(plat::toUtf8(std::u16string(tekst) + std::u16string(loggEkstra)) + "\n");
    plat::notify({plat::NotifyKind::Info, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

std::u16string dmNivaaFeil(std::u16string_view nokkel)
{
    return u"Feltet \"" + std::u16string(nokkel) + u"\" er ikke angitt med riktig prikknivå (antall prikker)";
}

std::u16string dmIkkeTilslag(std::u16string_view nokkel, std::u16string_view verdi)
{
    return u"Feltet \"" + std::u16string(nokkel) + u"\" gir ikke tilslag på verdien \"" +
           MaskerMakroverdi(nokkel, verdi) + u"\"";
}

} // namespace

std::u16string MakroKlassenavn(const QWidget* w)
{
    if (!w)
        return {};
    // Asked first, because a control with its own macro format may derive from a Qt widget:
    // CXListCtrlRunTime is a QTableWidget, and the name table below would not recognise it.
    if (const auto* egen = dynamic_cast<const iMakroKontroll*>(w))
        return egen->MakroKlasse();
    // Compares the exact class name, so a subclass that declares its own meta-object does not
    // match its base here.
    const QString navn = QString::fromLatin1(w->metaObject()->className());
    if (navn == u"QLineEdit" || navn == u"QPlainTextEdit")
        return u"CEdit";
    if (navn == u"QCheckBox" || navn == u"QRadioButton" || navn == u"QPushButton")
        return u"CButton";
    if (navn == u"QComboBox")
        return u"CComboBox";
    if (navn == u"QListWidget")
        return u"CListBox";
    if (navn == u"QTreeWidget") {
        const QVariant rolle = w->property(kMakroKlasseEgenskap);
        // A tree without a role set by SettTreRolle counts as a tree, not as a list.
        return rolle.isValid() ? rolle.toString().toStdU16String() : u"CTreeCtrl";
    }
    if (navn == u"QDateEdit")
        return u"CDateTimeCtrl";
    if (navn == u"QSlider")
        return u"CSliderCtrl";
    if (navn == u"QTabWidget")
        return u"CTabCtrl";
    // An empty name makes recording skip the widget, while playback reports the field as an error.
    return {};
}

void MerkRadiogruppe(QWidget* forsteKnapp)
{
    if (forsteKnapp)
        forsteKnapp->setProperty(kRadiogruppeEgenskap, true);
}

void SettTreRolle(QWidget* tre, bool liste)
{
    if (tre)
        tre->setProperty(kMakroKlasseEgenskap, liste ? QStringLiteral("CListCtrl") : QStringLiteral("CTreeCtrl"));
}

std::u16string SiterVerdi(std::u16string_view tekst, bool flerlinjet)
{
    std::u16string t(tekst);
    // Only a space calls for quotes: "road" is written bare, "main road" with quotes around it.
    if (t.find(u' ') == std::u16string::npos)
        return t;
    if (flerlinjet)
        dmErstattAlle(t, u"&\r\n", u"\"&\r\n\"");
    return u"\"" + t + u"\"";
}

int AntallPrikker(std::u16string_view linje)
{
    // Trimming also takes away a leading line break, so the "\r\n.name" written by
    // SpillInnKommando counts one dot.
    const std::u16string t = dmTrim(linje);
    int n = 0;
    while (static_cast<size_t>(n) < t.size() && t[static_cast<size_t>(n)] == u'.')
        ++n;
    return n;
}

void SpillInnKommando(void (*funk)())
{
    int32_t makro = 0;
    const std::u16string navn = HentKommandonavn(HentKommandoregister(), funk, &makro);
    // A function that the command register has no name for is not recorded.
    if (!navn.empty())
        LeggTilMakroLinje(u"\r\n." + navn);
}

std::vector<std::u16string> MakroVerdierForKontroll(const QWidget* w)
{
    const std::u16string klasse = MakroKlassenavn(w);
    std::vector<std::u16string> v;
    if (klasse.empty())
        return v;
    if (klasse == u"CEdit") {
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            // A field that hides what is typed holds a secret: never
            // written into a macro file.
            if (e->echoMode() == QLineEdit::Normal)
                v.push_back(SiterVerdi(e->text().toStdU16String(), false));
            return v;
        }
        const auto* p = qobject_cast<const QPlainTextEdit*>(w);
        if (!p)
            return v;
        std::u16string t = p->toPlainText().toStdU16String();
        // Line ends are first reduced to "\n" and then widened; widening directly would turn an
        // existing "\r\n" into "\r\r\n".
        dmErstattAlle(t, u"\r\n", u"\n");
        dmErstattAlle(t, u"\n", u"\r\n");
        while (!t.empty() && (t.back() == u' ' || t.back() == u'\r' || t.back() == u'\n'))
            t.pop_back();
        // Blank lines are dropped before the continuation marks go in: "a", an empty line and "b"
        // become "a&\r\nb". In the other order the marks would stand between the line breaks and
        // these patterns would not match.
        dmErstattAlle(t, u"\r\n\r\n\r\n", u"\r\n");
        dmErstattAlle(t, u"\r\n\r\n", u"\r\n");
        dmErstattAlle(t, u"\r\n", u"&\r\n");
        v.push_back(SiterVerdi(t, true));
        return v;
    }
    if (klasse == u"CButton") {
        // 0 is unticked, 1 ticked and 2 partly ticked. A radio button gives a line only when
        // chosen, and a push button gives none.
        if (const auto* c = qobject_cast<const QCheckBox*>(w))
            v.push_back(UT_Fmt(u"%d", c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0));
        else if (const auto* r = qobject_cast<const QRadioButton*>(w); r && r->isChecked())
            v.push_back(u"1");
        return v;
    }
    if (klasse == u"CComboBox" || klasse == u"CAutoCombo" || klasse == u"CComboBoxEdit") {
        const auto* c = qobject_cast<const QComboBox*>(w);
        if (!c)
            return v;
        // An entry is recorded when the shown text is still that entry. Text typed by the user is
        // kept for CComboBoxEdit alone, as playback can put free text into no other combo class.
        if (c->currentIndex() >= 0 && !(c->isEditable() && c->currentText() != c->itemText(c->currentIndex())))
            v.push_back(SiterVerdi(c->itemText(c->currentIndex()).toStdU16String(), false));
        else if (klasse == u"CComboBoxEdit")
            v.push_back(SiterVerdi(c->currentText().toStdU16String(), false));
        return v;
    }
    if (klasse == u"CListBox") {
        if (const auto* l = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i)
                v.push_back(SiterVerdi(l->item(i)->text().toStdU16String(), false) +
                            (l->item(i)->isSelected() ? u" 1" : u" 0"));
        return v;
    }
    if (klasse == u"CListCtrl" || klasse == u"CTreeCtrl") {
        const auto* t = qobject_cast<const QTreeWidget*>(w);
        if (!t)
            return v;
        if (klasse == u"CListCtrl") {
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                v.push_back(SiterVerdi(t->topLevelItem(i)->text(0).toStdU16String(), false) +
                            (t->topLevelItem(i)->isSelected() ? u" 1" : u" 0"));
        } else if (dmTreHarSjekkbokser(t)) {
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                v.push_back(SiterVerdi(dmTreTekst(t->topLevelItem(i)), false) +
                            (t->topLevelItem(i)->checkState(0) == Qt::Checked ? u" 1" : u" 0"));
        } else if (const QTreeWidgetItem* valgt = t->currentItem()) {
            v.push_back(SiterVerdi(dmTreTekst(valgt), false));
        }
        return v;
    }
    if (klasse == u"CDateTimeCtrl") {
        if (const auto* d = qobject_cast<const QDateEdit*>(w))
            v.push_back(UT_Fmt(u"%04d%02d%02d", d->date().year(), d->date().month(), d->date().day()));
        return v;
    }
    if (klasse == u"CSliderCtrl") {
        // The position is counted in steps from the minimum and rounded down: with range 0 to 100
        // and step 25, the value 60 is written as 2 and played back as 50.
        if (const auto* s = qobject_cast<const QSlider*>(w))
            v.push_back(UT_Fmt(u"%d", static_cast<int>(static_cast<unsigned>(s->value() - s->minimum()) /
                                                       static_cast<unsigned>(dmSliderSteg(s)))));
        return v;
    }
    if (klasse == u"CXListCtrlRunTimeDynamic") {
        if (const auto* l = dynamic_cast<const CXListCtrlRunTime*>(w))
            v = l->MakroRader();
        return v;
    }
    if (klasse == u"CLagListeViewTree") {
        if (const auto* t = dynamic_cast<const CViewTree*>(w))
            v = t->MakroLinjeverdier();
        return v;
    }
    if (klasse == u"cEditFarge" || klasse == u"CKovlaEditSlider") {
        if (const auto* egen = dynamic_cast<const iMakroKontroll*>(w))
            v.push_back(egen->MakroVerdi());
        return v;
    }
    return v;
}

void SettInnNestetLinjer(const std::vector<std::u16string>& nye)
{
    if (nye.empty())
        return;
    std::vector<std::u16string> nestet = HentMakroLinjerNestet();
    // The first new line sets the depth for the whole batch.
    const int n = AntallPrikker(nye.front());
    size_t etter = nestet.size();
    // Searches from the end, so the lines land right under the latest line one level up: lines
    // with three dots go after the last one with two. If there is no such line, nothing is
    // inserted.
    for (size_t i = nestet.size(); i-- > 0;)
        if (AntallPrikker(nestet[i]) == n - 1) {
            etter = i;
            break;
        }
    if (etter == nestet.size())
        return;
    nestet.insert(nestet.begin() + static_cast<std::ptrdiff_t>(etter + 1), nye.begin(), nye.end());
    SettMakroLinjerNestet(std::move(nestet));
}

void KontrollverdierTilMakro(cKovlaDialog& dialog)
{
    std::vector<DialogKontroll> kontroller;
    dialog.KopierDialogKontroller(kontroller);
    const int32_t antall = AntallDialoger();
    // The command line has one dot, so the fields of the first open dialog get two and those of a
    // dialog on top of it three. KontrollverdierFraMakro expects the same depth.
    const std::u16string prefiks(static_cast<size_t>(std::max(0, antall + 1)), u'.');
    std::vector<std::u16string> linjer;
    for (const auto& k : kontroller) {
        const QWidget* w = dialog.item(k.Id);
        if (!w)
            continue;
        for (const auto& verdi : MakroVerdierForKontroll(w))
            linjer.push_back(prefiks + k.Navn + u" " + verdi);
    }
    // The outermost dialog writes straight to the macro. A dialog on top of it puts its lines into
    // the nested list, where they wait for the outermost one to finish.
    if (antall < 2) {
        for (const auto& l : linjer)
            LeggTilMakroLinje(l);
    } else {
        SettInnNestetLinjer(linjer);
    }
    // The outermost dialog empties the nested list after its own lines. The list must be cleared,
    // or the next dialog would write the same lines again.
    if (antall == 1) {
        const auto nestet = HentMakroLinjerNestet();
        for (const auto& l : nestet) {
            std::u16string t = l;
            // Only the end is trimmed; the leading dots and their order are kept.
            while (!t.empty() && (t.back() == u' ' || t.back() == u'\t' || t.back() == u'\r' || t.back() == u'\n'))
                t.pop_back();
            LeggTilMakroLinje(t);
        }
        SettMakroLinjerNestet({});
    }
}

std::u16string MerkSammensatteOrd(std::u16string_view verdi)
{
    std::u16string t(verdi);
    // Single quotes count as double ones, so either kind can hold a word together.
    std::replace(t.begin(), t.end(), u'\'', u'"');
    std::u16string ut;
    bool inne = false;
    for (char16_t c : t) {
        if (c == u'"') {
            inne = !inne;
            continue;
        }
        // A space inside quotes becomes "$$" and the quotes go: "main road" 1 turns into
        // main$$road 1, which can then be split at plain spaces. HentOrd turns the marks back into
        // spaces.
        if (c == u' ' && inne)
            ut += u"$$";
        else
            ut += c;
    }
    return ut;
}

// Words are numbered from 1, and a number past the last word gives an empty text. Callers rely on
// that to see that an optional word was left out.
std::u16string HentOrd(std::u16string_view verdi, int n)
{
    std::u16string t = MerkSammensatteOrd(dmTrim(verdi));
    size_t pos = 0;
    for (int i = 1; i < n; ++i) {
        const size_t b = t.find(u' ', pos);
        if (b == std::u16string::npos)
            return {};
        pos = b + 1;
    }
    std::u16string ord = t.substr(pos, t.find(u' ', pos) == std::u16string::npos ? std::u16string::npos
                                                                                  : t.find(u' ', pos) - pos);
    // Must come after the word is cut out, or the restored spaces would split it.
    dmErstattAlle(ord, u"$$", u" ");
    return ord;
}

int AntallOrd(std::u16string_view verdi)
{
    if (dmTrim(verdi).empty())
        return 0;
    const std::u16string t = MerkSammensatteOrd(verdi);
    // One word more than there are spaces left outside quotes, so "main road" 1 counts as 2.
    return static_cast<int>(std::count(t.begin(), t.end(), u' ')) + 1;
}

std::u16string DekodEditVerdi(std::u16string_view verdi, bool flerlinjet)
{
    std::u16string t(verdi);
    bool sisteAnforselBeholdt = false;
    // Two quotes back to back mark a seam between quoted pieces: a line break in a multi-line
    // field, a space in a single-line one.
    const std::u16string skille = flerlinjet ? u"\r\n" : u" ";
    if (flerlinjet) {
        // Doubled quotes at the very end are no seam. They are cut down to one, which the
        // stripping further down then leaves in place.
        if (t.size() >= 2 && t.ends_with(u"\"\"")) {
            while (t.size() >= 2 && t.ends_with(u"\"\""))
                t.pop_back();
            sisteAnforselBeholdt = true;
        }
    }
    // The longer patterns must go first, since the plain double quote would otherwise use up part
    // of them. A multi-line value of "a b""c d" ends as a b and c d on two lines.
    dmErstattAlle(t, u"\"\"\"", u"\"" + skille);
    dmErstattAlle(t, u"\" \"\"", u"\"" + skille);
    dmErstattAlle(t, u"\"\"", skille);
    dmErstattAlle(t, u"\" \"", skille);
    if (t.size() > 1) {
        while (!t.empty() && t.front() == u'"')
            t.erase(0, 1);
        if (!sisteAnforselBeholdt)
            while (!t.empty() && t.back() == u'"')
                t.pop_back();
    }
    // The text goes into Qt widgets, which use "\n" alone.
    dmErstattAlle(t, u"\r\n", u"\n");
    return t;
}

namespace {

// Applies one value; false when it is not found (the caller decides whether
// that is an error). notFound set for the classes that report it alone.
struct dmUtfall {
    bool feil = false;      // stops playback, dialog stays open
    bool trykk = false;     // a push button to press after the line
};

dmUtfall dmBrukVerdi(cKovlaDialog& d, int id, QWidget* w, const std::u16string& klasse, const MakroParameter& p,
                     bool nesteDypere, const std::u16string& nesteNokkel)
{
    dmUtfall u;
    const std::u16string& verdi = p.verdi;
    if (klasse == u"CEdit") {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The widget's own signal is held back while the text is set; the dialog hears of the
            // change through Varsle below instead.
            const QSignalBlocker b(e);
            e->setText(dmQ(DekodEditVerdi(verdi, false)));
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            const QSignalBlocker b(pe);
            pe->setPlainText(dmQ(DekodEditVerdi(verdi, true)));
        }
        d.Varsle(id, kVarselEditEndret);
        return u;
    }
    // These controls check the value themselves, and a refusal counts as an error that stops the
    // playback.
    if (klasse == u"cEditFarge" || klasse == u"CKovlaEditSlider" || klasse == u"CSpinButtonCtrl") {
        auto* egen = dynamic_cast<iMakroKontroll*>(w);
        if (!egen || !egen->SettMakroVerdi(verdi)) {
            dmMelding(dmIkkeTilslag(p.nokkel, verdi));
            u.feil = true;
        }
        return u;
    }
    if (klasse == u"CXListCtrlRunTime" || klasse == u"CXListCtrlRunTimeDynamic" || klasse == u"CLagListeViewTree") {
        // A row or column not found is told, and the playback goes on.
        if (auto* egen = dynamic_cast<iMakroKontroll*>(w); !egen || !egen->SettMakroVerdi(verdi))
            dmMelding(dmIkkeTilslag(p.nokkel, verdi));
        return u;
    }
    if (klasse == u"CButton") {
        if (auto* c = qobject_cast<QCheckBox*>(w)) {
            // A line without a value ticks the box. 0 unticks, 2 sets the partial state and other
            // numbers tick; a text that is no number reads as 0.
            const int n = verdi.empty() ? 1 : std::atoi(plat::toUtf8(verdi).c_str());
            {
                const QSignalBlocker b(c);
                c->setCheckState(n == 0 ? Qt::Unchecked : n == 2 ? Qt::PartiallyChecked : Qt::Checked);
            }
            d.Varsle(id, kVarselKlikket);
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (!verdi.empty() && verdi != u"1") {
                dmMelding(u"Radioknapp \"" + p.nokkel + u"\" kan ikke ha parameter \"" +
                          MaskerMakroverdi(p.nokkel, verdi) + u"\"");
                return u;
            }
            for (QRadioButton* annen : dmRadiogruppe(r))
                if (annen != r) {
                    const QSignalBlocker b(annen);
                    const bool eksl = annen->autoExclusive();
                    // Qt does not let the checked button of an exclusive group be unchecked, so
                    // exclusivity is switched off for the moment and then restored.
                    annen->setAutoExclusive(false);
                    annen->setChecked(false);
                    annen->setAutoExclusive(eksl);
                }
            {
                const QSignalBlocker b(r);
                r->setChecked(true);
            }
            d.Varsle(id, kVarselKlikket);
        } else {
            // Pressing is left to the caller, which must first take this line off the queue.
            // Deeper lines are allowed here, as the button may open a dialog.
            u.trykk = true;
            return u;
        }
        // Reached by check boxes and radio buttons only; deeper lines cannot belong to them.
        if (nesteDypere) {
            dmMelding(dmNivaaFeil(nesteNokkel));
            u.feil = true;
        }
        return u;
    }
    if (klasse == u"CComboBox" || klasse == u"CAutoCombo" || klasse == u"CComboBoxEdit") {
        auto* c = qobject_cast<QComboBox*>(w);
        if (!c)
            return u;
        const std::u16string s = verdi.size() > 1 ? dmUtenAnforsel(verdi) : verdi;
        const int i = dmFinnPost(c->count(), [c](int k) { return c->itemText(k).toStdU16String(); }, s);
        if (i >= 0) {
            {
                const QSignalBlocker b(c);
                c->setCurrentIndex(i);
            }
            d.Varsle(id, kVarselValgEndret);
        } else if (klasse == u"CComboBoxEdit") {
            const QSignalBlocker b(c);
            // The index is cleared before the text is set, because clearing it empties the edit
            // field as well.
            c->setCurrentIndex(-1);
            c->setEditText(dmQ(s));
        } else {
            dmMelding(dmIkkeTilslag(p.nokkel, verdi));
            u.feil = true;
        }
        return u;
    }
    if (klasse == u"CListBox") {
        auto* l = qobject_cast<QListWidget*>(w);
        if (!l)
            return u;
        std::u16string s = dmUtenAnforsel(verdi);
        bool velg = true;
        // The value "main road" 1, with its quotes, does not end in a quote, so the first call
        // leaves it alone. The mark is then cut off here, and the second call removes the quotes.
        // Without a mark the item is selected.
        if (s.ends_with(u" 1") || s.ends_with(u" 0")) {
            velg = s.back() == u'1';
            s.resize(s.size() - 2);
        }
        s = dmUtenAnforsel(s);
        const auto tekst = [l](int k) { return l->item(k)->text().toStdU16String(); };
        int i = dmFinnPost(l->count(), tekst, s);
        if (i < 0) {
            // Second attempt: an item that starts with "(-) " before the text also counts.
            const std::u16string merket = u"(-) " + dmTrim(s);
            for (int k = 0; k < l->count() && i < 0; ++k)
                if (dmStarterMed(tekst(k), merket))
                    i = k;
        }
        if (i < 0) {
            dmMelding(dmIkkeTilslag(p.nokkel, verdi));
            u.feil = true;
            return u;
        }
        {
            const QSignalBlocker b(l);
            // A list that allows one selection gets its current row moved; in other lists just the
            // named item changes and the rest keep their state.
            if (velg && l->selectionMode() == QAbstractItemView::SingleSelection)
                l->setCurrentRow(i);
            else
                l->item(i)->setSelected(velg);
        }
        d.Varsle(id, kVarselValgEndret);
        return u;
    }
    if (klasse == u"CListCtrl" || klasse == u"CTreeCtrl") {
        auto* t = qobject_cast<QTreeWidget*>(w);
        if (!t)
            return u;
        std::u16string ord1 = HentOrd(verdi, 1);
        // A missing second word means on.
        const bool paa = HentOrd(verdi, 2) != u"0";
        if (klasse == u"CTreeCtrl")
            if (const size_t k = ord1.find(u": "); k != std::u16string::npos)
                ord1 = ord1.substr(k + 2);
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* post = t->topLevelItem(i);
            if (!dmErLik(dmTreTekst(post), dmTrim(ord1)))
                continue;
            const QSignalBlocker b(t);
            if (klasse == u"CListCtrl")
                post->setSelected(paa);
            else if (dmTreHarSjekkbokser(t))
                post->setCheckState(0, paa ? Qt::Checked : Qt::Unchecked);
            else if (paa)
                t->setCurrentItem(post);
            return u;
        }
        // Told to the user, but not an error: the playback goes on with the next line.
        dmMelding(dmIkkeTilslag(p.nokkel, verdi));
        return u;
    }
    if (klasse == u"CDateTimeCtrl") {
        auto* de = qobject_cast<QDateEdit*>(w);
        // Requires exactly eight characters that form a real calendar date, as recording writes
        // them; otherwise the playback stops.
        const QDate dato = verdi.size() == 8 ? QDate::fromString(dmQ(verdi), QStringLiteral("yyyyMMdd")) : QDate();
        if (!de || !dato.isValid()) {
            dmMelding(dmIkkeTilslag(p.nokkel, verdi));
            u.feil = true;
            return u;
        }
        const QSignalBlocker b(de);
        de->setDate(dato);
        return u;
    }
    if (klasse == u"CSliderCtrl") {
        if (auto* s = qobject_cast<QSlider*>(w)) {
            const QSignalBlocker b(s);
            // The reverse of recording: steps times step size from the minimum. QSlider keeps the
            // result within its range.
            s->setValue(s->minimum() + std::atoi(plat::toUtf8(verdi).c_str()) * dmSliderSteg(s));
        }
        return u;
    }
    // A tab line is accepted and has no effect.
    if (klasse == u"CTabCtrl")
        return u;
    dmMelding(u"Feltet \"" + p.nokkel + u"\" er ikke definert med noen Felttype/Runtimeklasse");
    u.feil = true;
    return u;
}

} // namespace

void KontrollverdierFraMakro(cKovlaDialog& d)
{
    if (!MakroKjorer())
        return;
    // Remembered so that the end of the function can tell whether a box was held back while this
    // dialog played.
    const uint64_t ikkeVist = AntallIkkeVisteBokser();
    if (!d.Avspillingsfeil()) {
        int32_t forrige = 0;
        while (true) {
            // Two are looked at, none removed: the second shows whether deeper lines follow.
            const std::vector<MakroParameter> foran = KikkMakroParametere(2);
            if (foran.empty())
                break;
            const MakroParameter& p = foran.front();
            // A shallower line after this dialog's own belongs to the dialog below it, so it must
            // stay in the queue. The first line cannot end the loop this way, as no level has been
            // seen yet.
            if (forrige != 0 && p.nivaa < forrige && AntallDialoger() > 1)
                break;
            if (p.nivaa != AntallDialoger() + 1) {
                dmMelding(dmNivaaFeil(p.nokkel));
                d.SettAvspillingsfeil();
                FjernForsteMakroParameter();
                break;
            }
            const bool nesteDypere = foran.size() > 1 && foran[1].nivaa > p.nivaa;
            const std::u16string nesteNokkel = foran.size() > 1 ? foran[1].nokkel : std::u16string();
            forrige = p.nivaa;
            int trykkId = 0;
            if (dmErLik(p.nokkel, u"OVERSKRIFT")) {
                std::u16string t = p.verdi;
                std::erase(t, u'"');
                d.setWindowTitle(dmQ(t));
            } else if (const int id = d.HentKontrollId(p.nokkel); id == 0) {
                const std::u16string m =
                    u"Feltet \"" + p.nokkel + u"\" finnes ikke i dialogen til kommando \"" + dmKommandoSti() + u"\"";
                dmMelding(m, MakroTidNaa());
                d.SettAvspillingsfeil();
            } else if (QWidget* w = d.item(id); !w) {
                dmMelding(u"Feltet \"" + p.nokkel + u"\" er ikke tilknyttet noe felt i dialogen");
                d.SettAvspillingsfeil();
            } else {
                const std::u16string klasse = MakroKlassenavn(w);
                // Only a button can lead to deeper lines. The value is still applied, and the loop
                // ends after this line.
                if (nesteDypere && klasse != u"CButton") {
                    dmMelding(dmNivaaFeil(nesteNokkel));
                    d.SettAvspillingsfeil();
                }
                const dmUtfall u = dmBrukVerdi(d, id, w, klasse, p, nesteDypere, nesteNokkel);
                if (u.feil)
                    d.SettAvspillingsfeil();
                if (u.trykk)
                    trykkId = id;
            }
            // Must come before the press, or a dialog opened by the button would find the button's
            // own line first in the queue.
            FjernForsteMakroParameter();
            // A nested dialog the button opens plays its deeper lines
            // before this returns.
            if (trykkId != 0) {
                // click() does nothing on a disabled button, so then, and for other widgets, the
                // dialog is notified directly.
                if (auto* knapp = qobject_cast<QPushButton*>(d.item(trykkId)); knapp && knapp->isEnabled())
                    knapp->click();
                else
                    d.Varsle(trykkId, kVarselKlikket);
            }
            if (d.Avspillingsfeil() || d.AvspillingAvbrutt())
                break;
        }
    }
    // A dialog already closed must not be sent OK or Cancel.
    if (d.AvsluttetMedLukk())
        return;
    if (d.AvspillingAvbrutt()) {
        d.Varsle(plat::qt::dialog::Cancel, 0);
        return;
    }
    // OK is sent only when the macro runs without its dialogs and nothing went wrong. After an
    // error the dialog stays open, unless the macro was stopped, which cancels it.
    if (!MakroMedDialoger() && !d.Avspillingsfeil() && !MakroStoppet())
        d.Varsle(plat::qt::dialog::Ok, 0);
    else if (MakroStoppet())
        d.Varsle(plat::qt::dialog::Cancel, 0);
    // A dialog kept open for a value the macro could not give, or whose OK
    // was refused (with a box, with a message the macro only logs, with
    // none at all) or stopped the macro (a dialog it opened was cancelled),
    // waits for a user, as every dialog of a macro's INPUT part does; where
    // there is none (nobody sees the windows) it is cancelled and the macro
    // stops as on an error. Open after its OK, a modal dialog holds the
    // macro's command.
    const bool okAvvist = d.isModal() && !d.VenterPaaArbeid();
    if (d.isVisible() && IngenKanSvare() &&
        (MakroMedDialoger() || d.Avspillingsfeil() || AntallIkkeVisteBokser() != ikkeVist || MakroStoppet() ||
         okAvvist)) {
        // True only when the refused OK is the sole reason, which nothing has logged yet; the
        // other cases have left their own trace.
        if (!MakroMedDialoger() && !d.Avspillingsfeil() && AntallIkkeVisteBokser() == ikkeVist && !MakroStoppet())
            HL_SkrivLoggLinje(u"Dialogen \"" + d.windowTitle().toStdU16String() +
                              u"\" tar ikke verdiene makroen gir.");
        HL_SkrivLoggLinje(u"Dialogen \"" + d.windowTitle().toStdU16String() + u"\" avbrytes: ingen kan svare på den.");
        // The failure is marked and the level raised before Cancel, so both are in place when the
        // dialog's handler runs.
        MerkUbetjentFeil();
        HL_HevHoyesteNivaa(3);
        d.Varsle(plat::qt::dialog::Cancel, 0);
    }
}
