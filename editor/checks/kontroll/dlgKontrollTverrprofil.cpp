/*
 * Runs three settings dialogs that share one pattern: the constructor builds the widgets and fills
 * them from a struct the caller owns, OnInitDialog registers controls under an id and a name, and
 * onOk parses the numbers before it writes anything back. The struct is held by pointer, so it
 * must outlive the dialog. A number that can't be read leaves the struct as it was and the dialog
 * open. The LOKALID dialog has no settings and only turns its two buttons into OK or Cancel.
 */
#include "dlgKontrollTverrprofil.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "cEditTall.h"

namespace {

// Control ids, shared by Registrer, enableItem and Bryter; an id must stay the same in all three.
constexpr int tpLengde = 13755, tpBredde = 13756, tpMidtlinje = 13757, tpProsent = 13758;
constexpr int tpZozo = 13759, tpSnitt = 13762, tpMidt = 13760, tpRapport = 13625, tpNullstill = 13626;
constexpr int tpKomma = 13761;
constexpr int mrToleranse = 13182, mrSplitt = 13181, mrLogg = 13685;
constexpr int liOk = 14272, liAvbryt = 14273;

// On failure the focus moves to the field, so the user lands on the number to correct; the caller
// shows the message and must not use the value.
bool ktLesTall(QLineEdit* e, double* v)
{
    const bool ok = LesFeltDesimal(e->text(), *v);
    if (!ok)
        e->setFocus();
    return ok;
}

// The layout is returned without a parent, and the caller hands it over with addLayout. The
// buttons belong to the dialog and act through the ids bound here, so callers choose whether the
// presses arrive as the standard commands or as ids of their own.
QHBoxLayout* ktKnapper(cKovlaDialog* d, const char* ok, const char* avbryt, int okId, int avbrytId)
{
    auto* l = new QHBoxLayout;
    auto* a = new QPushButton(QString::fromUtf8(ok), d);
    auto* b = new QPushButton(QString::fromUtf8(avbryt), d);
    a->setDefault(true);
    a->setAutoDefault(true);
    l->addStretch();
    l->addWidget(a);
    l->addWidget(b);
    d->bindCommand(a, okId);
    d->bindCommand(b, avbrytId);
    return l;
}

} // namespace

dlgKontrollTverrprofil::dlgKontrollTverrprofil(cTverrprofilOppsett* gruppe, QWidget* forelder)
    : cKovlaDialog(forelder), gruppe_(gruppe), midtlinje_(new QLineEdit(this)),
      zozo_(new QCheckBox(QStringLiteral("Lag: Profiler.sos"), this)),
      snitt_(new QCheckBox(QStringLiteral("Statistikk"), this)),
      midt_(new QCheckBox(QStringLiteral("Alle profiler"), this)),
      rapport_(new QCheckBox(QStringLiteral("Rapport"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill"), this)),
      komma_(new QCheckBox(QStringLiteral("Desimalskilletegn (Komma)"), this))
{
    setWindowTitle(QStringLiteral("Dialog"));
    for (int i = 0; i < 3; ++i) {
        tall_[i] = new QLineEdit(this);
        // Two decimals are shown, so 2.5 appears as 2.50. The index is the same in tall_ and
        // Verdier: spacing, width, threshold.
        tall_[i]->setText(QString::number(gruppe->Verdier[static_cast<size_t>(i)], 'f', 2));
    }
    midtlinje_->setText(QString::fromStdU16String(gruppe->Egenskap));
    zozo_->setChecked(gruppe->Flagg[2] != 0);
    midt_->setChecked(gruppe->Flagg[3] != 0);
    // This switch has no place in Flagg: it starts off and onOk does not store it.
    snitt_->setChecked(false);
    rapport_->setChecked(gruppe->Flagg[0] != 0);
    nullstill_->setChecked(gruppe->Flagg[1] != 0);
    komma_->setChecked(gruppe->Flagg[4] != 0);
    auto* lay = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Profilavstand:"), tall_[0]);
    f->addRow(QStringLiteral("Profil bredde:"), tall_[1]);
    f->addRow(QStringLiteral("Profil midtlinje:"), midtlinje_);
    f->addRow(QStringLiteral("Prosentterskel:"), tall_[2]);
    lay->addLayout(f);
    lay->addWidget(zozo_);
    auto* info = new QGroupBox(QStringLiteral("Profilinfo til midtlinje"), this);
    auto* il = new QVBoxLayout(info);
    il->addWidget(snitt_);
    il->addWidget(midt_);
    lay->addWidget(info);
    auto* csv = new QGroupBox(QStringLiteral("CSV-fil"), this);
    auto* cl = new QVBoxLayout(csv);
    cl->addWidget(rapport_);
    cl->addWidget(nullstill_);
    cl->addWidget(komma_);
    lay->addWidget(csv);
    lay->addLayout(ktKnapper(this, "Start", "Avbryt", plat::qt::dialog::Ok, plat::qt::dialog::Cancel));
}

// Gives the switch for a control id, or null for an id that is not one of the six switches.
QCheckBox* dlgKontrollTverrprofil::Bryter(int id) const
{
    switch (id) {
    case tpZozo: return zozo_;
    case tpSnitt: return snitt_;
    case tpMidt: return midt_;
    case tpRapport: return rapport_;
    case tpNullstill: return nullstill_;
    case tpKomma: return komma_;
    default: return nullptr;
    }
}

void dlgKontrollTverrprofil::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The index order of tall_ differs from the order on the form, where the midline field stands
    // before the threshold; the ids tie each field to its name.
    Registrer(tall_[0], tpLengde, u"KtrProfilLengde");
    Registrer(tall_[1], tpBredde, u"KtrProfilBredde");
    Registrer(tall_[2], tpProsent, u"KtrProfilProsent");
    Registrer(midt_, tpMidt, u"KtrProfilMidt");
    Registrer(snitt_, tpSnitt, u"KtrProfilSnitt");
    Registrer(komma_, tpKomma, u"KtrProfilKomma");
    Registrer(rapport_, tpRapport, u"RapportArbeidsliste");
    Registrer(zozo_, tpZozo, u"RapportZozo");
    Registrer(nullstill_, tpNullstill, u"NullstillArbeidsliste");
    Registrer(midtlinje_, tpMidtlinje, u"KtrProfilMidtlinje");
    // Both midline switches are greyed out, but onOk still reads midt_, so its state goes back
    // into Flagg[3] although the user can't click it.
    enableItem(tpMidt, false);
    enableItem(tpSnitt, false);
    SpillAvKontroller();
}

void dlgKontrollTverrprofil::onOk()
{
    // All three numbers are parsed into v before any is stored, so an error in the third field
    // does not leave the first two changed.
    double v[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!ktLesTall(tall_[i], &v[i])) {
            Tallfeil(tall_[i]);
            return;
        }
    for (int i = 0; i < 3; ++i)
        gruppe_->Verdier[static_cast<size_t>(i)] = v[i];
    gruppe_->Egenskap = midtlinje_->text().toStdU16String();
    // The order is that of the indexes read in the constructor: report 0, reset 1, Profiler.sos 2,
    // all profiles 3, comma 4. A new flag must get the same index in both places.
    gruppe_->Flagg = {rapport_->isChecked(), nullstill_->isChecked(), zozo_->isChecked(), midt_->isChecked(),
                      komma_->isChecked()};
    cKovlaDialog::onOk();
}

// Writes to the caller's struct already here: SplittKP becomes 0 even if the dialog is cancelled
// later. The other values change only in onOk.
dlgMredLikGeometri::dlgMredLikGeometri(MredVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), toleranse_(new QLineEdit(this)),
      splitt_(new QCheckBox(QStringLiteral("Splitte grupper ved KP"), this)),
      logg_(new QCheckBox(QStringLiteral("Logg gruppe ikke funnet"), this))
{
    setWindowTitle(QString::fromUtf8("Lik geometri på grupper"));
    // The node split is not offered: it always starts off.
    verdier_->SplittKP = 0;
    auto* lay = new QVBoxLayout(this);
    auto* modus = new QGroupBox(QStringLiteral("Arbeidsmodus"), this);
    auto* ml = new QVBoxLayout(modus);
    const char* modusTekst[] = {"Lage arbeidsliste over avvik", "Velge en side, og bytte ut geometri",
                                "Velge begge sidene, og beregne ny i mellom"};
    for (int i = 0; i < 3; ++i) {
        // The box is the parent, which makes these three exclude each other without affecting the
        // two method buttons in their own box.
        modus_[i] = new QRadioButton(QString::fromUtf8(modusTekst[i]), modus);
        // Only the first mode can be picked by hand.
        modus_[i]->setEnabled(i == 0);
        ml->addWidget(modus_[i]);
    }
    // A stored mode outside 0 to 2 is pulled to the nearest end, so 7 checks the third button
    // instead of reading past the array.
    modus_[std::clamp(verdier_->Arbeidsmodus, 0, 2)]->setChecked(true);
    lay->addWidget(modus);
    auto* f = new QFormLayout;
    toleranse_->setText(QString::number(verdier_->Toleranse, 'f', 3));
    f->addRow(QStringLiteral("Toleranse:"), toleranse_);
    lay->addLayout(f);
    splitt_->setChecked(false);
    splitt_->setEnabled(false);
    logg_->setChecked(verdier_->LoggIkkeFunnet != 0);
    lay->addWidget(splitt_);
    lay->addWidget(logg_);
    auto* metode = new QGroupBox(QStringLiteral("Metode"), this);
    auto* mel = new QVBoxLayout(metode);
    metode_[0] = new QRadioButton(QStringLiteral("Eksakt lik geometri"), metode);
    metode_[1] = new QRadioButton(QStringLiteral("Konnektert lik geometri"), metode);
    // Only the low half selects the method, and any value but 0 there means connected. With Metode
    // 0x00020001, m is 1 and the second button is checked; choosing exact makes onOk store
    // 0x00020000.
    const int16_t m = static_cast<int16_t>(verdier_->Metode & 0xFFFF);
    metode_[m == 0 ? 0 : 1]->setChecked(true);
    mel->addWidget(metode_[0]);
    mel->addWidget(metode_[1]);
    lay->addWidget(metode);
    lay->addLayout(ktKnapper(this, "Start", "Avbryt", plat::qt::dialog::Ok, plat::qt::dialog::Cancel));
    // These two are not passed to Registrer, so they get their ids here; OnInitDialog needs the
    // one for splitt_ to grey it out.
    setItemId(splitt_, mrSplitt);
    setItemId(logg_, mrLogg);
}

void dlgMredLikGeometri::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(toleranse_, mrToleranse, u"Toleranse");
    enableItem(mrSplitt, false);
    SpillAvKontroller();
}

void dlgMredLikGeometri::onOk()
{
    // The tolerance is the only input that can fail, so it is parsed before the first write to
    // verdier_.
    double t = 0;
    if (!ktLesTall(toleranse_, &t)) {
        Tallfeil(toleranse_);
        return;
    }
    verdier_->Toleranse = t;
    verdier_->Toleranse2 = 0.015;
    for (int i = 0; i < 3; ++i)
        if (modus_[i]->isChecked())
            verdier_->Arbeidsmodus = i;
    // The upper half of the word is kept.
    verdier_->Metode = static_cast<int32_t>((static_cast<uint32_t>(verdier_->Metode) & 0xFFFF0000u) |
                                            (metode_[1]->isChecked() ? 1u : 0u));
    verdier_->SplittKP = splitt_->isChecked();
    verdier_->LoggIkkeFunnet = logg_->isChecked();
    cKovlaDialog::onOk();
}

dlgKtrlLokalId::dlgKtrlLokalId(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Kontroller LOKALID"));
    auto* lay = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("Kontrollerer at:"), this);
    auto* gl = new QVBoxLayout(g);
    for (const char* t : {"- Alle grupper har ...LOKALID", "- Ingen grupper har flere enn én ...LOKALID",
                          "- Alle ...LOKALID er gyldige", "- Alle ...LOKALID er unike"})
        gl->addWidget(new QLabel(QString::fromUtf8(t), g));
    lay->addWidget(g);
    lay->addLayout(ktKnapper(this, "OK", "Avbryt", liOk, liAvbryt));
}

// The buttons carry ids of this dialog, so they are led to the base class's OK and Cancel here;
// without these branches they would reach the base only as unfamiliar commands. Other commands
// pass on unchanged.
void dlgKtrlLokalId::onCommand(int id, int varsel)
{
    if (id == liOk) {
        cKovlaDialog::onOk();
        return;
    }
    if (id == liAvbryt) {
        cKovlaDialog::onCancel();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}
