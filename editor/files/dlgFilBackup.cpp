/*
 * Lets the user set up a backup: manual or at intervals, how many copies to keep and for how long,
 * the directory, a comment and the data files. The controls start from oppsett_, and OnInitDialog
 * fills the file list and registers the controls under their ids. Commands arrive in onCommand by
 * id, where the two update methods enable or disable what depends on the choice. Both Start and
 * "Lukk" go through lesVerdier, which checks the fields and replaces oppsett_ only when everything
 * is accepted.
 */
#include "dlgFilBackup.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "Notify.h"
#include "QtTekst.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

// The same ids are used when the controls are bound, when they are registered and in onCommand, so
// a changed or reused number affects all three.
constexpr int kBkManuell = 14028;
constexpr int kBkAutomatisk = 14029;
constexpr int kBkIntervall = 14030;
constexpr int kBkAntall = 14031;
constexpr int kBkDager = 14032;
constexpr int kBkKatalog = 14033;
constexpr int kBkVelgKatalog = 14034;
constexpr int kBkKommentar = 14035;
constexpr int kBkHeleBasen = 14036;
constexpr int kBkListe = 14037;
constexpr int kBkAlle = 14038;
constexpr int kBkIngen = 14039;
constexpr int kBkEldste = 14310;
constexpr int kBkLukk = 4;

// The validator only limits what can be typed. Unfinished text such as an empty field can still be
// there when the values are read, so bkLesTall tests the range again.
QLineEdit* bkTallfelt(QWidget* eier, int min, int max, int verdi)
{
    auto* f = new QLineEdit(QString::number(verdi), eier);
    f->setValidator(new QIntValidator(min, max, f));
    f->setAlignment(Qt::AlignRight);
    f->setMaximumWidth(60);
    return f;
}

// The field's value when it lies in the range; else a message, the focus
// on the field and false.
bool bkLesTall(QLineEdit* f, int min, int max, int32_t& ut)
{
    bool ok = false;
    const int v = f->text().trimmed().toInt(&ok);
    // ok separates an empty field from a typed 0, which matters for the days, where 0 is a legal
    // value. ut is left untouched on failure.
    if (!ok || v < min || v > max) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                      UT_Fmt(u"Skriv inn et heltall mellom %d og %d.", min, max)});
        f->setFocus();
        f->selectAll();
        return false;
    }
    ut = v;
    return true;
}

} // namespace

// Sets the controls from oppsett but leaves the list empty; OnInitDialog fills it and sets the
// enabled states.
dlgFilBackup::dlgFilBackup(const cBackupOppsett& oppsett, std::vector<std::u16string> filer, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), filer_(std::move(filer)),
      manuell_(new QRadioButton(QStringLiteral("Manuell"), this)),
      auto_(new QRadioButton(QStringLiteral("Automatisk"), this)),
      intervall_(bkTallfelt(this, 1, 1440, oppsett.Intervall)),
      minutter_(new QLabel(QStringLiteral("minutter intervall"), this)),
      antall_(bkTallfelt(this, 1, 100, oppsett.AntallKopier)),
      eldste_(new QCheckBox(QStringLiteral("Ikke slett eldste kopi"), this)),
      dager_(bkTallfelt(this, 0, 365, oppsett.DagerLagre)), kommentar_(new QLineEdit(TilQString(oppsett.Kommentar), this)),
      katalog_(new QLineEdit(TilQString(oppsett.Backupkatalog), this)), liste_(new QListWidget(this)),
      hele_(new QCheckBox(QStringLiteral("Hele basen"), this)), velg_(new QLabel(QStringLiteral("Velg:"), this)),
      alle_(new QPushButton(QStringLiteral("Alle"), this)), ingen_(new QPushButton(QStringLiteral("Ingen"), this)),
      start_(new QPushButton(QStringLiteral("Start"), this))
{
    setWindowTitle(QStringLiteral("Backup"));
    (oppsett.Metode != 0 ? auto_ : manuell_)->setChecked(true);
    eldste_->setChecked(oppsett.IkkeSlettEldsteKopi != 0);
    hele_->setChecked(oppsett.HeleBasen != 0);
    // Also cuts a stored comment that is longer than 100 characters.
    kommentar_->setMaxLength(100);
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setSortingEnabled(true);
    auto* velgKatalog = new QPushButton(QStringLiteral(". . ."), this);
    auto* lukk = new QPushButton(QStringLiteral("Lukk"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    start_->setDefault(true);
    bindCommand(manuell_, kBkManuell);
    bindCommand(auto_, kBkAutomatisk);
    bindCommand(eldste_, kBkEldste);
    bindCommand(hele_, kBkHeleBasen);
    bindCommand(velgKatalog, kBkVelgKatalog);
    bindCommand(alle_, kBkAlle);
    bindCommand(ingen_, kBkIngen);
    bindCommand(start_, plat::qt::dialog::Ok);
    bindCommand(lukk, kBkLukk);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    setItemId(intervall_, kBkIntervall);
    setItemId(antall_, kBkAntall);
    setItemId(dager_, kBkDager);
    setItemId(kommentar_, kBkKommentar);
    setItemId(katalog_, kBkKatalog);
    setItemId(liste_, kBkListe);

    auto* lay = new QVBoxLayout(this);
    auto* metode = new QGroupBox(QStringLiteral("Backupmetode"), this);
    auto* ml = new QHBoxLayout(metode);
    ml->addWidget(manuell_);
    ml->addWidget(auto_);
    ml->addWidget(intervall_);
    ml->addWidget(minutter_);
    ml->addStretch();
    lay->addWidget(metode);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Max kopier per fil:"), this), 0, 0);
    g->addWidget(antall_, 0, 1);
    g->addWidget(eldste_, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Lagre backup:"), this), 1, 0);
    g->addWidget(dager_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("dager ( 0 = ubegrenset)"), this), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Kommentar:"), this), 2, 0);
    g->addWidget(kommentar_, 2, 1, 1, 3);
    auto* katalogTekst = new QLabel(QStringLiteral("&Katalog for backup:"), this);
    katalogTekst->setBuddy(katalog_);
    g->addWidget(katalogTekst, 3, 0);
    g->addWidget(katalog_, 3, 1, 1, 2);
    g->addWidget(velgKatalog, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("(\"blank\" = filenes underkatalog)"), this), 4, 1, 1, 3);
    g->setColumnStretch(2, 1);
    lay->addLayout(g);
    lay->addWidget(new QLabel(QStringLiteral("Datafiler:"), this));
    auto* fl = new QHBoxLayout;
    fl->addWidget(liste_, 1);
    auto* fk = new QVBoxLayout;
    fk->addWidget(hele_);
    fk->addWidget(velg_);
    fk->addWidget(alle_);
    fk->addWidget(ingen_);
    fk->addStretch();
    fl->addLayout(fk);
    lay->addLayout(fl, 1);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(start_);
    kl->addWidget(lukk);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
    resize(520, 480);
    // "Ikke slett eldste kopi" can be chosen only from 2 copies upwards; an empty field counts as
    // 0. Disabling the box does not clear its tick, and lesVerdier still reads it.
    QObject::connect(antall_, &QLineEdit::textChanged, this, [this] {
        eldste_->setEnabled(antall_->text().toInt() > 1);
    });
    QObject::connect(liste_, &QListWidget::itemSelectionChanged, this, [this] { oppdaterValg(); });
}

// With the whole base chosen the list and its buttons are disabled and Start is available at once.
// Otherwise Start needs at least one selected file.
void dlgFilBackup::oppdaterValg()
{
    const bool hele = hele_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{liste_, velg_, alle_, ingen_})
        w->setEnabled(!hele);
    start_->setEnabled(hele || !liste_->selectedItems().isEmpty());
}

// The interval has a meaning only for the automatic method, so the field and its label follow that
// button.
void dlgFilBackup::oppdaterMetode()
{
    intervall_->setEnabled(auto_->isChecked());
    minutter_->setEnabled(auto_->isChecked());
}

void dlgFilBackup::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    FyllFilListe(liste_, filer_, true);
    // Every file starts out selected; the Filer of the given settings are not used to restore an
    // earlier choice.
    liste_->selectAll();
    oppdaterValg();
    oppdaterMetode();
    // Repeated here because the handler on the field reacts only to later changes, not to the
    // number set when it was made.
    eldste_->setEnabled(antall_->text().toInt() > 1);
    Registrer(manuell_, kBkManuell, u"Manuell");
    Registrer(auto_, kBkAutomatisk, u"Automatisk");
    Registrer(intervall_, kBkIntervall, u"Intervall");
    Registrer(antall_, kBkAntall, u"AntallKopier");
    Registrer(eldste_, kBkEldste, u"IkkeSlettEldsteKopi");
    Registrer(dager_, kBkDager, u"DagerLagre");
    Registrer(kommentar_, kBkKommentar, u"Kommentar");
    Registrer(katalog_, kBkKatalog, u"Backupkatalog", kKontrollKatalog, kBkVelgKatalog);
    Registrer(liste_, kBkListe, u"Filnavn");
    Registrer(alle_, kBkAlle, u"VelgAlle");
    Registrer(ingen_, kBkIngen, u"IkkeVelgNoen");
    Registrer(hele_, kBkHeleBasen, u"HeleBasen");
    LeggTilDialogKontroll(kBkLukk, u"Lukk");
    // Comes last, when the list is filled and the controls are registered.
    SpillAvKontroller();
}

// Reads the controls into a copy. Any failed check returns false with oppsett_ unchanged, so a
// half-read set of values is never kept.
bool dlgFilBackup::lesVerdier()
{
    cBackupOppsett o = oppsett_;
    // The first bad number ends the reading, so only one message appears. The limits repeat those
    // given to bkTallfelt in the constructor and must be changed together with them.
    if (!bkLesTall(intervall_, 1, 1440, o.Intervall) || !bkLesTall(antall_, 1, 100, o.AntallKopier) ||
        !bkLesTall(dager_, 0, 365, o.DagerLagre))
        return false;
    std::u16string katalog = katalog_->text().trimmed().toStdU16String();
    if (!SjekkKatalogFelt(kBkKatalog, katalog))
        return false;
    // The field then shows the text that is stored, at least without the spaces around it.
    katalog_->setText(TilQString(katalog));
    o.Backupkatalog = katalog;
    o.Metode = auto_->isChecked() ? 1 : 0;
    o.IkkeSlettEldsteKopi = eldste_->isChecked() ? 1 : 0;
    o.Kommentar = kommentar_->text().left(100).toStdU16String();
    o.HeleBasen = hele_->isChecked() ? 1 : 0;
    // Emptied first because o began as a copy with the earlier files. The selected lines are
    // stored also when HeleBasen is set, and the name comes from the item's UserRole data, not
    // from its visible text.
    o.Filer.clear();
    for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->isSelected())
            o.Filer.push_back(liste_->item(i)->data(Qt::UserRole).toString().toStdU16String());
    oppsett_ = std::move(o);
    return true;
}

// The base class gets the command only when the values were accepted; otherwise the dialog stays
// open for correction.
void dlgFilBackup::onOk()
{
    if (lesVerdier())
        cKovlaDialog::onOk();
}

// Ids handled here return at once; all others, such as Ok and Cancel, go on to the base class.
void dlgFilBackup::onCommand(int id, int varsel)
{
    switch (id) {
    case kBkManuell:
    case kBkAutomatisk: oppdaterMetode(); return;
    case kBkHeleBasen: oppdaterValg(); return;
    case kBkAlle:
        liste_->selectAll();
        oppdaterValg();
        return;
    case kBkIngen:
        liste_->clearSelection();
        oppdaterValg();
        return;
    case kBkVelgKatalog: {
        const std::u16string k = VelgKatalog(this, u"Velg Backup-katalog:", 0x40);
        // An empty result leaves the directory in the field as it was.
        if (!k.empty())
            katalog_->setText(TilQString(k));
        return;
    }
    case kBkLukk:
        // "Lukk" stores the values under the same checks as Start, but ends through AvsluttMakro
        // instead of the base class's onOk.
        if (lesVerdier())
            AvsluttMakro();
        return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}
