/*
 * Builds the small dialogs that collect list settings and file names, and writes the answers back
 * to the caller's objects. A constructor creates the controls, binds button ids and registers the
 * input fields. OnInitDialog then copies the stored values into the controls and finishes with
 * SpillAvKontroller, and onCommand picks out the browse buttons. Nothing reaches the caller before
 * onOk has its checks behind it; a failed check returns early, with the dialog still open and the
 * stored values untouched. The values are held by reference, so the caller's object must outlive
 * the dialog.
 */
#include "ListeDialoger.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "AppVerktoy.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "cAapneFilDialog.h"

namespace {

// The length is taken from the view, so the text need not end in a null character.
QString ldQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// A field holding only blanks comes out empty, which the empty-name tests in the onOk methods
// count on.
std::u16string ldTrim(const QString& s)
{
    return s.trimmed().toStdU16String();
}

// OK and Avbryt on a row of their own.
QHBoxLayout* ldKnapper(plat::qt::Dialog* d)
{
    auto* rad = new QHBoxLayout;
    // The stretch comes first and takes up the spare width, so both buttons end up at the right
    // edge.
    rad->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), d);
    // Lets Enter press OK.
    ok->setDefault(true);
    d->bindCommand(ok, plat::qt::dialog::Ok);
    d->bindCommand(avbryt, plat::qt::dialog::Cancel);
    rad->addWidget(ok);
    rad->addWidget(avbryt);
    return rad;
}

// A file dialog started in the work folder with the field's name.
void ldVelgFil(QWidget* eier, QLineEdit* felt, const std::u16string& arbeidskatalog, const char* tittel,
               const char* filter, bool lagre)
{
    QString start = felt->text().trimmed();
    // An absolute name is the starting point as it stands. An empty or relative one gets the
    // folder from FilDialogMappe in front: with "D:/jobb" the name "a.log" starts at
    // "D:/jobb/a.log", and an empty field at "D:/jobb" itself.
    if (start.isEmpty() || UT_TilPath(start.toStdU16String()).is_relative())
        start = ldQ(FilDialogMappe(arbeidskatalog)) + (start.isEmpty() ? QString() : QStringLiteral("/") + start);
    const QString t = QString::fromUtf8(tittel);
    const QString f = QString::fromUtf8(filter);
    // The save chooser accepts names that do not exist yet, which the open chooser is not meant
    // for. Its overwrite question is turned off, since choosing here only fills in the field and
    // writes nothing.
    const QString valgt = lagre ? QFileDialog::getSaveFileName(eier, t, start, f, nullptr, QFileDialog::DontConfirmOverwrite)
                                : cAapneFilDialog::HentFilnavn(eier, t, start, f);
    // A cancelled chooser gives an empty name. The field then keeps its text, and no choice is
    // remembered for the next time.
    if (!valgt.isEmpty()) {
        felt->setText(valgt);
        HuskFilDialogValg(valgt.toStdU16String());
    }
}

// Control ids. A field's id must be the same in Registrer and SjekkFelt, and a button's the same
// in bindCommand, Registrer and onCommand; sharing the constants keeps them in step.
constexpr int kLdFilvis = 11707;
constexpr int kLdFil = 11708;
constexpr int kLdNyFil = 11172;
constexpr int kLdFilnavn = 11706;
constexpr int kLdBla = 11705;
constexpr int kLdXyzFil = 13227;
constexpr int kLdXyzBla = 13646;
constexpr int kLdDefFil = 11129;
constexpr int kLdDefBla = 11131;
constexpr int kLdResFil = 11130;
constexpr int kLdResBla = 11132;

} // namespace

// Keeps a reference to the set-up but its own copy of the work folder.
dlgListOppsett::dlgListOppsett(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), arbeidskatalog_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("List oppsett"));
    auto* lay = new QVBoxLayout(this);
    filvis_ = new QCheckBox(QStringLiteral("Sorter utlistingen filvis"), this);
    lay->addWidget(filvis_);
    auto* gruppe = new QGroupBox(QStringLiteral("Listefil"), this);
    auto* g = new QGridLayout(gruppe);
    fil_ = new QCheckBox(QStringLiteral("Utlisting til fil (ikke til skjerm)"), gruppe);
    nyFil_ = new QCheckBox(QStringLiteral("Ny fil (overskriv)"), gruppe);
    filnavn_ = new QLineEdit(gruppe);
    auto* bla = new QPushButton(QStringLiteral(". . ."), gruppe);
    bindCommand(bla, kLdBla);
    g->addWidget(fil_, 0, 0, 1, 2);
    g->addWidget(nyFil_, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Navn på listefil (*.log):"), gruppe), 2, 0, 1, 2);
    g->addWidget(filnavn_, 3, 0);
    g->addWidget(bla, 3, 1);
    lay->addWidget(gruppe);
    lay->addWidget(new QLabel(QStringLiteral("Arbeidskatalog:"), this));
    auto* katalog = new QLabel(ldQ(arbeidskatalog_), this);
    // The label with the work folder carries this same id in the other dialogs that show one.
    setItemId(katalog, 11227);
    lay->addWidget(katalog);
    lay->addLayout(ldKnapper(this));
    // The field is registered together with the id of its browse button; the check boxes have
    // none.
    Registrer(filnavn_, kLdFilnavn, u"Filnavn", 2, kLdBla);
    Registrer(filvis_, kLdFilvis, u"Filvis");
    Registrer(fil_, kLdFil, u"Fil");
    Registrer(nyFil_, kLdNyFil, u"NyFil");
}

void dlgListOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The set-up holds the choices as numbers, and a value other than 0 counts as ticked.
    filvis_->setChecked(oppsett_.Filvis != 0);
    fil_->setChecked(oppsett_.Fil != 0);
    nyFil_->setChecked(oppsett_.NyFil != 0);
    filnavn_->setText(ldQ(oppsett_.Filnavn));
    // Comes last, after the stored values are in place. Run earlier, anything it put into a
    // control would be overwritten by the lines above.
    SpillAvKontroller();
}

void dlgListOppsett::onCommand(int id, int varsel)
{
    if (id == kLdBla) {
        ldVelgFil(this, filnavn_, arbeidskatalog_, "Ny LOG-fil", "LOG-filer (*.log);;Alle filer (*)", true);
        return;
    }
    // Ids not handled here must go on to the base class, or their commands would be lost.
    cKovlaDialog::onCommand(id, varsel);
}

void dlgListOppsett::onOk()
{
    std::u16string navn = ldTrim(filnavn_->text());
    // The name is checked whether or not listing to file is ticked. It is tested before the first
    // assignment below, so a refused name cannot leave the set-up half updated.
    if (!SjekkFelt(kLdFilnavn, navn, u"log"))
        return;
    oppsett_.Filvis = filvis_->isChecked();
    oppsett_.Fil = fil_->isChecked();
    oppsett_.NyFil = nyFil_->isChecked();
    oppsett_.Filnavn = navn;
    cKovlaDialog::onOk();
}

// The base class does the editing or read-only display; this one adds the title that belongs to
// the list kind and the text.
dlgListEditor::dlgListEditor(std::u16string_view tekst, int kind, bool redigerbar, QWidget* forelder)
    : dlgKovlaEditor(redigerbar, forelder)
{
    setWindowTitle(ldQ(ListeTittel(kind)));
    SettTekst(tekst);
}

// One class serves several single-file dialogs, with ids, texts and extension coming from valg.
// The struct is copied, so the temporary that a derived constructor passes may disappear, but the
// character pointers in it must stay valid; string literals do. The name itself is held by
// reference and changed in place.
dlgListFilnavn::dlgListFilnavn(const Valg& valg, std::u16string& verdi, std::u16string arbeidskatalog,
                               QWidget* forelder)
    : cKovlaDialog(forelder), valg_(valg), verdi_(verdi), arbeidskatalog_(std::move(arbeidskatalog))
{
    setWindowTitle(QString::fromUtf8(valg_.tittel));
    auto* g = new QGridLayout(this);
    filnavn_ = new QLineEdit(this);
    auto* bla = new QPushButton(QStringLiteral(". . ."), this);
    bindCommand(bla, valg_.bla);
    g->addWidget(new QLabel(QString::fromUtf8(valg_.etikett), this), 0, 0, 1, 2);
    g->addWidget(filnavn_, 1, 0);
    g->addWidget(bla, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Arbeidskatalog:"), this), 2, 0, 1, 2);
    auto* katalog = new QLabel(ldQ(arbeidskatalog_), this);
    setItemId(katalog, 11227);
    g->addWidget(katalog, 3, 0, 1, 2);
    g->addLayout(ldKnapper(this), 4, 0, 1, 2);
    g->setColumnMinimumWidth(0, 320);
    Registrer(filnavn_, valg_.felt, u"Filnavn", 66, valg_.bla);
}

void dlgListFilnavn::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    filnavn_->setText(ldQ(verdi_));
    SpillAvKontroller();
}

void dlgListFilnavn::onCommand(int id, int varsel)
{
    // The id is a run-time value from the struct, so the comparison works for each derived dialog.
    if (id == valg_.bla) {
        ldVelgFil(this, filnavn_, arbeidskatalog_, valg_.velgTittel, valg_.filter, true);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgListFilnavn::onOk()
{
    // An existing file is only asked about here; the job replaces it.
    std::u16string navn = ldTrim(filnavn_->text());
    // An empty name keeps the dialog open without a word for the user; a
    // macro that gives none is told by the field check, so that it does not
    // wait silently.
    const bool makro = MakroKjorer() && !MakroMedDialoger();
    // Without tomStille, or in a macro run without dialogs, an empty name goes on to SjekkFelt
    // like other names.
    if (navn.empty() && valg_.tomStille && !makro)
        return;
    if (!SjekkFelt(valg_.felt, navn, valg_.endelse)) {
        // Such a macro has no user who can correct the name, so the refusal is recorded as a
        // playback error before returning.
        if (makro)
            SettAvspillingsfeil();
        return;
    }
    // Assigns through the reference, which for the derived dialogs is a member of the caller's
    // ListeOppsett.
    verdi_ = navn;
    cKovlaDialog::onOk();
}

// Binds the base class directly to XyzFilnavn, so an accepted name lands in the set-up without any
// code here. The last value, true, makes an empty name keep the dialog open silently.
dlgListXyz::dlgListXyz(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder)
    : dlgListFilnavn({"List koordinatene i aktive grupper til  XYZ-fil", "Resultatfil (*.xyz):", kLdXyzFil, kLdXyzBla,
                      u"xyz", "Finn XYZ-fil", "XYZ-filer (*.xyz);;Alle filer (*)", true},
                     oppsett.XyzFilnavn, std::move(arbeidskatalog), forelder)
{
}

dlgListRapport::dlgListRapport(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), arbeidskatalog_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("Formatert utlisting av gruppeinformasjon for aktive grupper:"));
    auto* g = new QGridLayout(this);
    defFil_ = new QLineEdit(this);
    resFil_ = new QLineEdit(this);
    auto* defBla = new QPushButton(QStringLiteral(" . . ."), this);
    auto* resBla = new QPushButton(QStringLiteral(" . . ."), this);
    bindCommand(defBla, kLdDefBla);
    bindCommand(resBla, kLdResBla);
    g->addWidget(new QLabel(QStringLiteral("Definisjonsfil (*.DEF):"), this), 0, 0);
    g->addWidget(defFil_, 0, 1);
    g->addWidget(defBla, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("(Hvis ikke oppgitt får du standard innhold)"), this), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Resultatfil (*.CSV):"), this), 2, 0);
    g->addWidget(resFil_, 2, 1);
    g->addWidget(resBla, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("(Hvis ikke oppgitt får du resultatet i editor)"), this), 3, 1);
    g->addWidget(new QLabel(QStringLiteral("(For rap.linjer >89 tegn virker kun utlisting til fil)"), this), 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Arbeidskatalog:"), this), 5, 0);
    auto* katalog = new QLabel(ldQ(arbeidskatalog_), this);
    setItemId(katalog, 11227);
    g->addWidget(katalog, 5, 1, 1, 2);
    g->addLayout(ldKnapper(this), 6, 0, 1, 3);
    g->setColumnMinimumWidth(1, 320);
    Registrer(defFil_, kLdDefFil, u"DefFil", 34, kLdDefBla);
    Registrer(resFil_, kLdResFil, u"ResFil", 66, kLdResBla);
}

void dlgListRapport::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    defFil_->setText(ldQ(oppsett_.DefFil));
    resFil_->setText(ldQ(oppsett_.ResFil));
    SpillAvKontroller();
}

void dlgListRapport::onCommand(int id, int varsel)
{
    if (id == kLdDefBla) {
        // The definition file is read, so this is the open chooser; the result file below uses the
        // save chooser.
        ldVelgFil(this, defFil_, arbeidskatalog_, "Finn DEF-fil", "DEF-filer (*.def);;Alle filer (*)", false);
        return;
    }
    if (id == kLdResBla) {
        ldVelgFil(this, resFil_, arbeidskatalog_, "Finn SDV-fil", "CSV-filer (*.csv);;Alle filer (*)", true);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgListRapport::onOk()
{
    std::u16string def = ldTrim(defFil_->text());
    std::u16string res = ldTrim(resFil_->text());
    // Both names are optional, as the labels tell the user, so only a filled field is checked.
    if (!def.empty() && !SjekkFelt(kLdDefFil, def, u"def"))
        return;
    if (!res.empty() && !SjekkFelt(kLdResFil, res, u"csv"))
        return;
    // Reached only when both names have passed. If the result name is refused, a new definition
    // name is not stored either.
    oppsett_.DefFil = def;
    oppsett_.ResFil = res;
    cKovlaDialog::onOk();
}

dlgListVeglengder::dlgListVeglengder(ListeOppsett& oppsett, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett)
{
    setWindowTitle(QStringLiteral("Lister lengder på aktive vegparseller"));
    auto* lay = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Type lengdeberegning"), this);
    auto* g = new QVBoxLayout(gruppe);
    // The two radio buttons share the group box as parent, and Qt then keeps at most one of them
    // checked. That is why onOk needs to look at one button only.
    horisontal_ = new QRadioButton(QStringLiteral("Beregn flate lengder (horisontal)"), gruppe);
    skraa_ = new QRadioButton(QStringLiteral("Beregn skrålengder (terreng)"), gruppe);
    g->addWidget(horisontal_);
    g->addWidget(skraa_);
    lay->addWidget(gruppe);
    lay->addLayout(ldKnapper(this));
    Registrer(horisontal_, 13925, u"Horisontal");
    Registrer(skraa_, 13924, u"Skrå");
}

// A stored 0 selects plane lengths, and other values select slope lengths. Since onOk writes just
// 0 or 1, a stored 2 shows as slope and is saved as 1.
void dlgListVeglengder::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    (oppsett_.VeglengdeValg == 0 ? horisontal_ : skraa_)->setChecked(true);
    SpillAvKontroller();
}

void dlgListVeglengder::onOk()
{
    oppsett_.VeglengdeValg = horisontal_->isChecked() ? 0 : 1;
    cKovlaDialog::onOk();
}

// Works as dlgListXyz does, but on KomFilnavn and with tomStille false: an empty name is put to
// SjekkFelt for a user as well as for a macro.
dlgListKomfil::dlgListKomfil(ListeOppsett& oppsett, std::u16string arbeidskatalog, QWidget* forelder)
    : dlgListFilnavn({"Navn på kommandofil", "Navn på ny Kommandofil (*.kom):", 20132, 20131, u"kom", "Finn KOM-fil",
                      "KOM-filer (*.kom);;Alle filer (*)", false},
                     oppsett.KomFilnavn, std::move(arbeidskatalog), forelder)
{
}
