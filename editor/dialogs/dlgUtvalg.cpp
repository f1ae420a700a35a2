/*
 * Builds small modal forms for choosing selection criteria and runs them, one KjorUtv function per
 * form. A form is put together row by row; a row that carries a value also records a pair of
 * steps, one loading the control from a variable and one storing it back. The load steps run when
 * the dialog opens and the store steps when Ok is pressed, so the variables behind the pointers
 * must outlive the dialog. The functions therefore bind to locals or copies, run the dialog, and
 * pass the values on to the document or the caller only when the answer is Ok. Two dialogs do not
 * use the form class: one lists named selections beside their text, the other just shows a text.
 */
#include "dlgUtvalg.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>


#include "cAapneFilDialog.h"
#include "cEditTall.h"
#include "Notify.h"
#include "UtvalgDatafeil.h"
#include "UtvalgDef.h"
#include "Mottakere.h"
#include "cOppsett.h"
#include "cParamDoc.h"

namespace {

// The length is passed on, so the view need not end in a null character.
QString duQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
std::u16string duU(const QString& s) { return s.toStdU16String(); }

// Used by the store steps of Desimal and Heltall to say why a text was refused, just before they
// return false.
void duAdvar(const std::u16string& tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

} // namespace

// hoved_ is the layout of the dialog itself. Group boxes go into it in the order they are made,
// and the button row is appended last, in OnInitDialog.
dlgUtvSkjema::dlgUtvSkjema(const QString& tittel, QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(tittel);
    hoved_ = new QVBoxLayout(this);
}

// Decides where the next row lands: in the group opened last, or directly in the dialog when no
// group is open.
QBoxLayout* dlgUtvSkjema::lay() const { return gruppe_ ? gruppe_ : hoved_; }

// The labelled edit shared by Felt, Desimal and Heltall. It records no binding; each caller adds
// its own, since they differ in how the text is converted and checked.
QLineEdit* dlgUtvSkjema::linjefelt(int id, const QString& ledetekst)
{
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(ledetekst, this));
    auto* e = new QLineEdit(this);
    setItemId(e, id);
    rad->addWidget(e, 1);
    lay()->addLayout(rad);
    return e;
}

// Groups do not nest: the box is added to hoved_ even if another group is still open, and the rows
// that follow go to the new one.
void dlgUtvSkjema::Gruppe(const QString& tittel)
{
    auto* g = new QGroupBox(tittel, this);
    gruppe_ = new QVBoxLayout(g);
    hoved_->addWidget(g);
}

void dlgUtvSkjema::SluttGruppe() { gruppe_ = nullptr; }

void dlgUtvSkjema::Tekst(const QString& tekst)
{
    auto* l = new QLabel(tekst, this);
    l->setWordWrap(true);
    lay()->addWidget(l);
}

// Any value but 0 loads as ticked, and storing normalises to 0 or 1, so a 5 comes back as 1. The
// box is returned so that a caller can use its state in VedEndring.
QCheckBox* dlgUtvSkjema::Avkryss(int id, std::u16string navn, const QString& tekst, int32_t* verdi)
{
    auto* c = new QCheckBox(tekst, this);
    setItemId(c, id);
    lay()->addWidget(c);
    // clicked is sent for the user's clicks but not for setChecked, so the load steps do not call
    // endret; OnInitDialog calls it once when they are done.
    QObject::connect(c, &QCheckBox::clicked, this, [this] { endret(); });
    bindinger_.push_back({c, id, std::move(navn), [c, verdi] { c->setChecked(*verdi != 0); },
                          [c, verdi] {
                              *verdi = c->isChecked() ? 1 : 0;
                              return true;
                          }});
    return c;
}

// The value is the position of the button in valg, not its id: with three choices, 2 means the
// third. Reordering the list at a call therefore changes the meaning of the stored number.
void dlgUtvSkjema::Radio(const std::vector<Valg>& valg, int32_t* verdi)
{
    std::vector<QRadioButton*> knapper;
    for (const Valg& v : valg) {
        auto* r = new QRadioButton(v.tekst, this);
        setItemId(r, v.id);
        // Adding the button to the layout moves it into the group box that owns the layout. Qt
        // makes radio buttons with the same parent exclude one another, so two sets of choices
        // need a group each.
        lay()->addWidget(r);
        if (!v.forklaring.isEmpty()) {
            auto* l = new QLabel(v.forklaring, this);
            l->setWordWrap(true);
            l->setIndent(20);
            lay()->addWidget(l);
        }
        QObject::connect(r, &QRadioButton::clicked, this, [this] { endret(); });
        knapper.push_back(r);
    }
    for (size_t i = 0; i < knapper.size(); ++i) {
        QRadioButton* r = knapper[i];
        const int32_t nr = static_cast<int32_t>(i);
        // Each button has its own binding, and only the checked one writes. If the value matches
        // no position, no button is checked at loading, and Ok without a choice leaves the value
        // as it was.
        bindinger_.push_back({r, valg[i].id, valg[i].navn, [r, verdi, nr] { r->setChecked(*verdi == nr); },
                              [r, verdi, nr] {
                                  if (r->isChecked())
                                      *verdi = nr;
                                  return true;
                              }});
    }
}

// Stores the text exactly as typed, without trimming or checking, so this row never stops Ok.
void dlgUtvSkjema::Felt(int id, std::u16string navn, const QString& ledetekst, std::u16string* tekst)
{
    QLineEdit* e = linjefelt(id, ledetekst);
    bindinger_.push_back({e, id, std::move(navn), [e, tekst] { e->setText(duQ(*tekst)); },
                          [e, tekst] {
                              *tekst = duU(e->text());
                              return true;
                          }});
}

// Like Felt, but over several lines; the stored text has a line feed between lines. The stretch
// factor lets the edit take the spare height of its layout.
void dlgUtvSkjema::Flerlinje(int id, std::u16string navn, const QString& ledetekst, std::u16string* tekst)
{
    if (!ledetekst.isEmpty())
        lay()->addWidget(new QLabel(ledetekst, this));
    auto* e = new QPlainTextEdit(this);
    setItemId(e, id);
    lay()->addWidget(e, 1);
    bindinger_.push_back({e, id, std::move(navn), [e, tekst] { e->setPlainText(duQ(*tekst)); },
                          [e, tekst] {
                              *tekst = duU(e->toPlainText());
                              return true;
                          }});
}

// The value is shown with a fixed number of decimals and read back from that text. With 3 decimals
// 12.34567 is shown as 12.346, and that shorter number is what Ok reads even if the field was not
// touched.
void dlgUtvSkjema::Desimal(int id, std::u16string navn, const QString& ledetekst, double* verdi, int desimaler)
{
    QLineEdit* e = linjefelt(id, ledetekst);
    bindinger_.push_back({e, id, std::move(navn),
                          [e, verdi, desimaler] { e->setText(QString::number(*verdi, 'f', desimaler)); },
                          [e, verdi] {
                              // Parsed into a local, so a refused text leaves the bound value
                              // alone. The focus then goes to the field at fault, and false makes
                              // onOk stop.
                              double d = 0.0;
                              if (!LesFeltDesimal(e->text(), d)) {
                                  duAdvar(u"Skriv inn et tall.");
                                  e->setFocus();
                                  return false;
                              }
                              *verdi = d;
                              return true;
                          }});
}

// Both limits are inclusive. An empty field is not a number and is refused in the same way as one
// out of range.
void dlgUtvSkjema::Heltall(int id, std::u16string navn, const QString& ledetekst, int32_t* verdi, int32_t min,
                           int32_t maks)
{
    QLineEdit* e = linjefelt(id, ledetekst);
    bindinger_.push_back({e, id, std::move(navn), [e, verdi] { e->setText(QString::number(*verdi)); },
                          [e, verdi, min, maks] {
                              bool ok = false;
                              // Read as 64 bits and compared before the cast to 32: 5000000000 is
                              // turned down by the range test instead of wrapping into some
                              // valid-looking number.
                              const qlonglong v = e->text().trimmed().toLongLong(&ok);
                              if (!ok || v < min || v > maks) {
                                  duAdvar(u"Skriv inn et heltall mellom " + duU(QString::number(min)) + u" og " +
                                          duU(QString::number(maks)) + u".");
                                  e->setFocus();
                                  return false;
                              }
                              *verdi = static_cast<int32_t>(v);
                              return true;
                          }});
}

// The value is the row in tekster, counted from 0. With nothing selected, as when tekster is
// empty, -1 is stored. A change here does not call endret.
void dlgUtvSkjema::Kombo(int id, std::u16string navn, const QString& ledetekst,
                         const std::vector<std::u16string>& tekster, int32_t* valgt)
{
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(ledetekst, this));
    auto* c = new QComboBox(this);
    for (const auto& t : tekster)
        c->addItem(duQ(t));
    setItemId(c, id);
    rad->addWidget(c, 1);
    lay()->addLayout(rad);
    bindinger_.push_back({c, id, std::move(navn), [c, valgt] { c->setCurrentIndex(*valgt); },
                          [c, valgt] {
                              *valgt = c->currentIndex();
                              return true;
                          }});
}

// Works with row numbers into tekster, which holds because this list is not sorted. Storing
// rebuilds the vector from the top down, so the order and repeats of the input are lost: {3, 1, 3}
// comes back as {1, 3}.
void dlgUtvSkjema::Liste(int id, std::u16string navn, const QString& ledetekst,
                         const std::vector<std::u16string>& tekster, std::vector<int32_t>* valgte)
{
    if (!ledetekst.isEmpty())
        lay()->addWidget(new QLabel(ledetekst, this));
    auto* l = new QListWidget(this);
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const auto& t : tekster)
        l->addItem(duQ(t));
    setItemId(l, id);
    lay()->addWidget(l, 1);
    bindinger_.push_back({l, id, std::move(navn),
                          [l, valgte] {
                              // A row number outside the list gives no item and is passed over.
                              for (int32_t i : *valgte)
                                  if (QListWidgetItem* p = l->item(i))
                                      p->setSelected(true);
                          },
                          [l, valgte] {
                              valgte->clear();
                              for (int i = 0; i < l->count(); ++i)
                                  if (l->item(i)->isSelected())
                                      valgte->push_back(i);
                              return true;
                          }});
}

// Gives access by id to controls whose row method returns nothing, such as the edit of a Desimal
// row. The VedEndring handlers below use it and test the pointer first.
QWidget* dlgUtvSkjema::Kontroll(int id) const { return item(id); }

// Places a control made by the caller in the current group. No binding is recorded, so its signals
// and any value are the caller's to handle.
void dlgUtvSkjema::LeggTil(QWidget* w) { lay()->addWidget(w); }

// VedEndring is optional, and calling an empty std::function throws, hence the test.
void dlgUtvSkjema::endret()
{
    if (VedEndring)
        VedEndring();
}

// The buttons are made here because the rows are complete by now. They go into hoved_ rather than
// lay(), which keeps them out of a group that was never closed.
void dlgUtvSkjema::OnInitDialog()
{
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Read once, here, so SettAvbrytTekst has an effect only if called before the dialog is run.
    knapper->button(QDialogButtonBox::Cancel)->setText(avbrytTekst_.isEmpty() ? QStringLiteral("Avbryt")
                                                                                : avbrytTekst_);
    bindCommand(knapper->button(QDialogButtonBox::Ok), plat::qt::dialog::Ok);
    bindCommand(knapper->button(QDialogButtonBox::Cancel), plat::qt::dialog::Cancel);
    hoved_->addWidget(knapper);
    cKovlaDialog::OnInitDialog();
    for (const Binding& b : bindinger_) {
        Registrer(b.kontroll, b.id, b.navn);
        b.last();
    }
    // Must follow the loads: the handler enables and disables controls from the state of the check
    // boxes and radio buttons, which is not set until then.
    endret();
    SpillAvKontroller();
}

// Stores in the order the rows were added and stops at the first refusal, leaving the dialog open.
// Rows before the refused one have already written their variables, and Cancel does not undo that.
// In KjorUtvSerieNr, for example, a new lower number is stored before a bad upper one is refused;
// the caller is spared because the form is bound to locals.
void dlgUtvSkjema::onOk()
{
    for (const Binding& b : bindinger_)
        if (!b.lagre())
            return;
    cKovlaDialog::onOk();
}

// ---- the dialogs ----

int KjorUtvOppsett(cParamDoc& doc, cOppsett& oppsett, QWidget* forelder)
{
    dlgUtvSkjema d(QStringLiteral("Utvalg oppsett"), forelder);
    // Locals for the form to write to, so Cancel leaves both doc and oppsett as they were.
    int32_t modus = oppsett.UtvalgKombinasjon, ref = doc.VelgRef, nabo = doc.VelgNabo, punkt = doc.FlatePunkt;
    d.Gruppe(QStringLiteral("Utvalgsmodus:"));
    d.Radio({{12616, u"Union", QStringLiteral("Union"),
              QStringLiteral("Lag nytt utvalg av gruppene som er i utvalget fra før, og andre grupper som "
                             "tilfredstiller utvalgskriteriet.")},
             {12617, u"Snitt", QStringLiteral("Snitt"),
              QStringLiteral("Lag nytt utvalg av de gruppene i utvalget som tilfredstiller utvalgskriteriet.")}},
            &modus);
    d.SluttGruppe();
    d.Avkryss(12618, u"VelgRef", QStringLiteral("Velg grupper referert fra funnet gruppe"), &ref);
    d.Avkryss(12619, u"VelgNabo", QStringLiteral("Velg nabogrupper til funnet gruppe"), &nabo);
    d.Avkryss(12620, u"FlatePunkt", QStringLiteral("FLATE velges bare ved hjelp av representasjonspunktet."), &punkt);
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok) {
        // The three choices are in place before AktiverUtvalgValg is called, and the mode before
        // AktiverUtvalg. After Cancel neither call is made.
        doc.VelgRef = ref, doc.VelgNabo = nabo, doc.FlatePunkt = punkt;
        doc.AktiverUtvalgValg();
        oppsett.UtvalgKombinasjon = modus;
        oppsett.AktiverUtvalg();
    }
    return svar;
}

// metode is 0 for a full selection and 1 for an empty one, following the order of the choices
// below and not their ids. It supplies the initial choice and is changed only by Ok.
int KjorUtvNullstill(int32_t& metode, QWidget* forelder)
{
    dlgUtvSkjema d(QStringLiteral("Nullstill utvalget"), forelder);
    int32_t valg = metode;
    d.Gruppe(QStringLiteral("Metode:"));
    d.Radio({{11662, u"Full", QStringLiteral("Full (Alle gruppene legges i utvalget)"), {}},
             {11661, u"Tom", QStringLiteral("Tom (Alle gruppene fjernes fra utvalget)"), {}}},
            &valg);
    d.SluttGruppe();
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        metode = valg;
    return svar;
}

int KjorUtvLengde(cParamDoc& doc, QWidget* forelder)
{
    // A reference, not a copy: the assignments after the dialog go straight into the document.
    // That is why the form is bound to the separate locals.
    auto& u = doc.UtvalgDatafeil;
    double lengde = u.Lengde;
    int32_t ende = u.Ende, ingen = u.Ingen, en = u.En, flere = u.Flere, ring = u.Ring;
    dlgUtvSkjema d(QStringLiteral("Korte grupper"), forelder);
    d.Desimal(11078, u"Lengde", QStringLiteral("Velg grupper som er kortere enn:"), &lengde, 3);
    d.Gruppe(QStringLiteral("Nettverksstruktur:"));
    QCheckBox* los = d.Avkryss(11079, u"LøsEnde", QStringLiteral("Velg bare grupper med løse ender (KP 999)"), &ende);
    QCheckBox* k[3] = {d.Avkryss(11083, u"KnyttetIngen", QStringLiteral("Begge ender løse"), &ingen),
                       d.Avkryss(11081, u"KnyttetEn", QStringLiteral("Knyttet til en gruppe i andre enden"), &en),
                       d.Avkryss(11080, u"KnyttetFlere",
                                 QStringLiteral("Knyttet til to eller flere grupper i andre enden"), &flere)};
    d.SluttGruppe();
    d.Avkryss(11248, u"Ring", QStringLiteral("Velg bare grupper med likt første og siste punkt."), &ring);
    // The three boxes refine the one for loose ends and can be changed only while it is ticked.
    // Disabling does not clear them: their ticks are kept and stored on Ok, so a reader of the
    // values has to look at Ende first. The array of pointers is copied into the handler.
    d.VedEndring = [los, k] {
        for (QCheckBox* c : k)
            c->setEnabled(los->isChecked());
    };
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok) {
        u.Lengde = lengde, u.Ende = ende, u.Ingen = ingen, u.En = en, u.Flere = flere, u.Ring = ring;
    }
    return svar;
}

int KjorUtvOy(cParamDoc& doc, QWidget* forelder)
{
    // Starts at 0 each time rather than from the value in the document. By the labels, with four
    // surfaces nested A, B, C, D from the outside, 0 stands for B and D, and 1 for A and C.
    int32_t nivaa = 0;
    dlgUtvSkjema d(QStringLiteral("Velg flater som ligger inni andre flater."), forelder);
    d.Gruppe(QStringLiteral("Startnivå:"));
    d.Radio({{11080, u"NestYtterst", QStringLiteral("Velg den NEST ytterste flaten og annenhver innover"), {}},
             {11081, u"Ytterst", QStringLiteral("Velg den ytterste flaten og annenhver innover"), {}}},
            &nivaa);
    d.SluttGruppe();
    d.Tekst(QStringLiteral("Beregnet på å nøste opp land-vann-land-vann..."));
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        doc.UtvalgOyNivaa = nivaa;
    return svar;
}

// post is output only: the form opens with the fixed values below whatever post holds, and Cancel
// leaves it untouched.
int KjorUtvDatafeilHoyde(UtvalgHoydePost& post, QWidget* forelder)
{
    int32_t g = 1, l = 0, mangler = 0, nullstill = 1, tegn = 1;
    double G = 0.0, L = 0.0;
    dlgUtvSkjema d(QStringLiteral("Høydefeil"), forelder);
    QCheckBox* cg = d.Avkryss(13976, u"VelgHoydeStorreEnn", QStringLiteral("Velg høyde større enn:"), &g);
    d.Desimal(13975, u"HoydeStorreEnn", QStringLiteral("moh."), &G, 2);
    QCheckBox* cl = d.Avkryss(13977, u"VelgHoydeLavereEnn", QStringLiteral("Velg høyde lavere enn:"), &l);
    d.Desimal(13882, u"HoydeLavereEnn", QStringLiteral("moh."), &L, 2);
    d.Avkryss(13974, u"VelgManglerHoyde", QStringLiteral("Velg gruppe som mangler høyde"), &mangler);
    d.Avkryss(13978, u"NullstillUtvalg", QStringLiteral("Nullstill utvalg"), &nullstill);
    d.Avkryss(13857, u"TegnNytt", QStringLiteral("Tegn på nytt"), &tegn);
    // Each limit can be edited only while its box is ticked. The edits are looked up by id since
    // Desimal returns no pointer. Capturing d by reference is sound because the handler is a
    // member of d and does not outlive it.
    d.VedEndring = [&d, cg, cl] {
        if (QWidget* w = d.Kontroll(13975))
            w->setEnabled(cg->isChecked());
        if (QWidget* w = d.Kontroll(13882))
            w->setEnabled(cl->isChecked());
    };
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok) {
        // Both limits are handed over even when not in use; velgStorre and velgLavere tell whether
        // each applies. A disabled limit is still parsed on Ok.
        post.velgStorre = g != 0, post.velgLavere = l != 0, post.velgMangler = mangler != 0;
        post.nullstill = nullstill != 0, post.tegnNytt = tegn != 0;
        post.storreEnn = G, post.lavereEnn = L;
    }
    return svar;
}

int KjorUtvLokalId(cParamDoc& doc, QWidget* forelder)
{
    // A copy of the whole record. The form writes into its members, and Ok assigns it back in one
    // go, so a partly stored form never reaches the document.
    auto u = doc.UtvalgLokalId;
    dlgUtvSkjema d(QStringLiteral("Velg grupper med gitt LOKALID"), forelder);
    d.Flerlinje(14065, u"LokalId", QString(), &u.LokalId);
    d.Avkryss(14066, u"Nullstill", QStringLiteral("Nullstill utvalg"), &u.Nullstill);
    d.Avkryss(14067, u"TegnNytt", QStringLiteral("Tegn på nytt"), &u.TegnNytt);
    d.Avkryss(14068, u"Zoom", QStringLiteral("Zoom første"), &u.Zoom);
    d.resize(420, 360);
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        doc.UtvalgLokalId = u;
    return svar;
}

int KjorUtvIndirekte(cParamDoc& doc, QWidget* forelder)
{
    auto u = doc.UtvalgKombinert;
    dlgUtvSkjema d(QStringLiteral("Velger flater ut fra egenskaper på både flata og omkretsen."), forelder);
    d.Gruppe(QStringLiteral("Flateutvalg"));
    d.Flerlinje(1587, u"Flateutvalg", QString(), &u.FlateUtvalg);
    d.SluttGruppe();
    d.Gruppe(QStringLiteral("Omkrets-egenskap"));
    // Type becomes 0 for none, 1 for at least one and 2 for all of the groups in the outline. The
    // ids run in another order and play no part in this.
    d.Radio({{1595, u"IngenIOmkrets", QStringLiteral("Ingen av gruppene i omkretsen skal ha disse egenskapene."), {}},
             {1593, u"NoenIOmkrets", QStringLiteral("Minst en av gruppene i omkretsen skal ha disse egenskapene."), {}},
             {1594, u"AlleIOmkrets", QStringLiteral("Alle gruppene i omkretsen skal ha disse egenskapene."), {}}},
            &u.Type);
    d.Flerlinje(1588, u"LinjeUtvalg", QString(), &u.OmkretsEgenskap);
    d.SluttGruppe();
    d.resize(460, 480);
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        doc.UtvalgKombinert = u;
    return svar;
}

int KjorUtvPoly(cParamDoc& doc, const std::u16string& arbeidskatalog, QWidget* forelder)
{
    auto u = doc.UtvalgPoly;
    dlgUtvSkjema d(QStringLiteral("Polygon-utvalg"), forelder);
    d.Gruppe(QStringLiteral("Hent polygon fra:"));
    // Beskrivelse becomes 0 for the screen, 1 for a surface in a file and 2 for a map sheet. Ids
    // need to be unique only within a form: 12619 is a check box in KjorUtvOppsett and a radio
    // button here.
    d.Radio({{12621, u"PolygonSkjerm", QStringLiteral("Skjerm "), {}},
             {12619, u"PolygonFil", QStringLiteral("Flate på fil"), {}},
             {12622, u"PolygonKartblad", QStringLiteral("Kartblad"), {}}},
            &u.Beskrivelse);
    d.SluttGruppe();
    d.Desimal(12119, u"Offset", QStringLiteral("Buffer (m) :"), &u.Offset, 3);
    d.Tekst(QStringLiteral("(Verdi > 0 gir utvidelse, verdi < 0 gir krymp)"));
    d.Gruppe(QStringLiteral("Geometrisk relasjon"));
    // rel, tekst and u.Geom run in parallel: row i gives the id and name, the label and the flag
    // for the same relation. An entry moved or added in one must be moved or added in the others,
    // and the loop bound follows.
    const std::pair<int, const char16_t*> rel[8] = {{14061, u"Berører"},  {14062, u"PolygonInni"},
                                                    {14063, u"Tangerer"}, {14064, u"Innenfor"},
                                                    {14065, u"Krysser"},  {14066, u"Utenfor"},
                                                    {14067, u"Lik"},      {14068, u"Overlapper"}};
    // Plain char strings decoded with fromUtf8 below, so the letter ø comes out right only if the
    // compiler stores these literals as UTF-8.
    const char* tekst[8] = {"Berører", "Søkepolygon inni", "Tangerer", "Innenfor", "Krysser", "Utenfor", "Lik",
                            "Overlapper"};
    for (int i = 0; i < 8; ++i)
        d.Avkryss(rel[i].first, rel[i].second, QString::fromUtf8(tekst[i]), &u.Geom[static_cast<size_t>(i)]);
    d.SluttGruppe();
    d.Gruppe(QStringLiteral("Flate på fil"));
    d.Tekst(QStringLiteral("Arbeidskatalog: ") + duQ(arbeidskatalog));
    d.Felt(11129, u"Filnavn", QStringLiteral("Filnavn:"), &u.Filnavn);
    // The button has no value to store and is therefore added with LeggTil. Its id lets VedEndring
    // find it together with the file fields.
    auto* finn = new QPushButton(QStringLiteral(". . ."), &d);
    d.setItemId(finn, 11133);
    d.LeggTil(finn);
    d.Felt(14321, u"Egenskapsnavn", QStringLiteral("Egenskapsnavn:"), &u.GinfoNavn);
    d.Felt(14322, u"Verdi", QStringLiteral("verdi:"), &u.Verdi);
    d.SluttGruppe();
    d.Gruppe(QStringLiteral("Kartblad"));
    d.Felt(12117, u"KartId", QStringLiteral("Kartblad: (f. eks. CS062-5-1) :"), &u.Id);
    d.SluttGruppe();
    if (auto* felt = qobject_cast<QLineEdit*>(d.Kontroll(11129))) {
        // The chosen name goes only into the edit; u.Filnavn gets it from there on Ok. An empty
        // answer keeps the name already typed.
        QObject::connect(finn, &QPushButton::clicked, &d, [&d, felt, arbeidskatalog] {
            const QString valgt = cAapneFilDialog::HentFilnavn(
                &d, QStringLiteral("Finn ZOZO-fil"), duQ(arbeidskatalog),
                QStringLiteral("ZOZO-filer (*.sos);; GML-filer (*.gml *.xml);;Alle filer (*)"));
            if (!valgt.isEmpty())
                felt->setText(valgt);
        });
    }
    // The file fields and browse button follow the file choice, and the sheet field follows the
    // map sheet choice; with the screen chosen they are all disabled. Their texts are kept and
    // still stored on Ok.
    d.VedEndring = [&d] {
        const auto* fil = qobject_cast<QRadioButton*>(d.Kontroll(12619));
        const auto* blad = qobject_cast<QRadioButton*>(d.Kontroll(12622));
        for (int id : {11129, 11133, 14321, 14322})
            if (QWidget* w = d.Kontroll(id))
                w->setEnabled(fil && fil->isChecked());
        if (QWidget* w = d.Kontroll(12117))
            w->setEnabled(blad && blad->isChecked());
    };
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        doc.UtvalgPoly = u;
    return svar;
}

int KjorUtvFil(const std::vector<std::u16string>& filer, std::vector<int32_t>& valgte, QWidget* forelder)
{
    dlgUtvSkjema d(QStringLiteral("Velg datafil(er) inn i utvalget"), forelder);
    // The list opens with nothing selected, whatever valgte holds. Ok replaces valgte with the
    // chosen rows of filer, counted from 0, which may be none.
    std::vector<int32_t> v;
    d.Liste(11077, u"Datafil", QString(), filer, &v);
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        valgte = v;
    return svar;
}

int KjorUtvSerieNr(const std::vector<std::u16string>& filer, int32_t& fil, int32_t& minSnr, int32_t& maxSnr,
                   QWidget* forelder)
{
    // Clamped to the limits of the two Heltall rows, so the numbers first shown are ones that Ok
    // accepts: a minSnr of 0 opens as 1.
    int32_t f = fil, lo = std::clamp(minSnr, 1, 9999999), hi = std::clamp(maxSnr, 1, 9999999);
    dlgUtvSkjema d(QStringLiteral("Søk etter serienummer"), forelder);
    d.Kombo(11074, u"Filnavn", QStringLiteral("Fil:"), filer, &f);
    d.Heltall(11072, u"MinSnr", QStringLiteral("Fra serienr:"), &lo, 1, 9999999);
    d.Heltall(11073, u"MaxSnr", QStringLiteral("Til serienr:"), &hi, 1, 9999999);
    const int svar = plat::qt::execDialog(d);
    // The comma operators keep the three assignments in one statement under the if. Split with
    // semicolons and without braces, the last two would also run after Cancel.
    if (svar == plat::qt::dialog::Ok)
        fil = f, minSnr = lo, maxSnr = hi;
    return svar;
}

namespace {

// Shows the names to the left and the text of the current one to the right. The text can be
// edited, and Ok returns the text as it then stands, not the name. Choosing another name replaces
// the text and any edits in it.
class dlgUtvDefinerte : public cKovlaDialog {
public:
    dlgUtvDefinerte(UtvDefinerteResultat& r, QWidget* forelder) : cKovlaDialog(forelder), r_(r)
    {
        setWindowTitle(QStringLiteral("Definerte utvalg"));
        auto* lay = new QGridLayout(this);
        lay->addWidget(new QLabel(QStringLiteral("Grupper:"), this), 0, 0);
        lay->addWidget(new QLabel(QStringLiteral("Utvalg i gruppe:"), this), 0, 1);
        liste_ = new QListWidget(this);
        liste_->setSortingEnabled(true);
        tekst_ = new QPlainTextEdit(this);
        tekst_->setLineWrapMode(QPlainTextEdit::NoWrap);
        const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        tekst_->setFont(fast);
        setItemId(liste_, 11310);
        setItemId(tekst_, 13381);
        lay->addWidget(liste_, 1, 0);
        lay->addWidget(tekst_, 1, 1);
        nullstill_ = new QCheckBox(QStringLiteral("Nullstill utvalg"), this);
        tegn_ = new QCheckBox(QStringLiteral("Tegn på nytt"), this);
        nullstill_->setChecked(true);
        tegn_->setChecked(true);
        lay->addWidget(nullstill_, 2, 0);
        lay->addWidget(tegn_, 2, 1);
        auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
        bindCommand(knapper->button(QDialogButtonBox::Ok), plat::qt::dialog::Ok);
        bindCommand(knapper->button(QDialogButtonBox::Cancel), plat::qt::dialog::Cancel);
        lay->addWidget(knapper, 3, 0, 1, 2);
        lay->setColumnStretch(1, 2);
        resize(640, 420);
        // Looks the text up by name and not by row, so the sorting of the list does not matter.
        // Connected before the list is filled, which lets the selection of the first row in
        // OnInitDialog fill the text field too.
        QObject::connect(liste_, &QListWidget::currentTextChanged, this, [this](const QString& navn) {
            tekst_->setPlainText(duQ(HentGruppeUtvalg(duU(navn))));
        });
        QObject::connect(liste_, &QListWidget::itemDoubleClicked, this, [this] { onOk(); });
    }

protected:
    // UtvSikreTabell is called before the names are fetched. With no names, no row is selected and
    // the text field stays empty.
    void OnInitDialog() override
    {
        cKovlaDialog::OnInitDialog();
        UtvSikreTabell();
        for (const std::u16string& n : UtvNavneliste())
            liste_->addItem(duQ(n));
        if (liste_->count() > 0)
            liste_->setCurrentRow(0);
    }
    void onOk() override
    {
        // The result may hold lines from an earlier run. Blank lines are kept as empty strings, so
        // "A", a blank line and "B" give three entries, and an empty field gives one empty entry.
        r_.linjer.clear();
        for (const QString& l : tekst_->toPlainText().split(u'\n'))
            r_.linjer.push_back(duU(l));
        r_.nullstill = nullstill_->isChecked();
        r_.tegnNytt = tegn_->isChecked();
        cKovlaDialog::onOk();
    }

private:
    // Belongs to the caller and must outlive the dialog. It is written only in onOk, so Cancel
    // leaves it unchanged.
    UtvDefinerteResultat& r_;
    QListWidget* liste_;
    QPlainTextEdit* tekst_;
    QCheckBox* nullstill_;
    QCheckBox* tegn_;
};

} // namespace

int KjorUtvDefinerte(UtvDefinerteResultat& r, QWidget* forelder)
{
    dlgUtvDefinerte d(r, forelder);
    return plat::qt::execDialog(d);
}

// Read-only display with nothing to store, so the plain dialog class is enough and the buttons are
// bound by hand. The answer, Ok or Cancel, is the whole result.
int KjorUtvListeboks(const std::u16string& tekst, QWidget* forelder)
{
    cKovlaDialog d(forelder);
    d.setWindowTitle(QStringLiteral("Definert utvalg"));
    auto* lay = new QVBoxLayout(&d);
    auto* e = new QPlainTextEdit(&d);
    e->setReadOnly(true);
    e->setPlainText(duQ(tekst));
    d.setItemId(e, 11310);
    lay->addWidget(e, 1);
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    d.bindCommand(knapper->button(QDialogButtonBox::Ok), plat::qt::dialog::Ok);
    d.bindCommand(knapper->button(QDialogButtonBox::Cancel), plat::qt::dialog::Cancel);
    lay->addWidget(knapper);
    d.resize(520, 380);
    return plat::qt::execDialog(d);
}

int KjorUtvLagArbeidsliste(int32_t& nullstill, QWidget* forelder)
{
    dlgUtvSkjema d(QStringLiteral("Lag arbeidsliste"), forelder);
    int32_t v = nullstill;
    d.Avkryss(13624, u"NullstillArbeidsliste", QStringLiteral("Nullstill arbeidsliste"), &v);
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        nullstill = v;
    return svar;
}

int KjorUtvFraArbeidsliste(const std::vector<std::u16string>& typer, UtvFraArbeidsliste& valg, QWidget* forelder)
{
    dlgUtvSkjema d(QStringLiteral("Utvalg fra arbeidsliste"), forelder);
    // The form edits this copy; type is a row in typer, counted from 0. Ok copies the whole record
    // back to valg.
    UtvFraArbeidsliste v = valg;
    d.Kombo(14319, u"Arbeidslistetype", QStringLiteral("Velg arbeidsliste:"), typer, &v.type);
    d.Avkryss(14320, u"Nullstill", QStringLiteral("Nullstill utvalg"), &v.nullstill);
    d.Avkryss(13863, u"TegnNytt", QStringLiteral("Tegn på nytt"), &v.tegnNytt);
    // Has to come before execDialog, since the caption is read when the dialog sets itself up.
    d.SettAvbrytTekst(QStringLiteral("Cancel"));
    const int svar = plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        valg = v;
    return svar;
}
