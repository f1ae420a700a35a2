/*
 * Lets the user pick the parts of the node consistency check and set their limits. The constructor
 * builds three groups with kkGruppe, each with its own switch on top, and fills them from the
 * caller's struct. A command from a switch passes through onCommand to oppdaterDeler, which
 * enables or disables the controls under it. onOk reads both numbers first and stores the settings
 * only when both are good. The struct must outlive the dialog, which keeps only a pointer to it.
 */
#include "dlgKpKonsistens.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "KovlaKontroller.h"
#include "dlgKpFelles.h"

namespace {
constexpr int kHoyde = 1596;
constexpr int kToleranse = 12583;
constexpr int kAntall = 12584;
constexpr int kInni = 12585;
constexpr int kRapport = 13045;
constexpr int kMerk = 13046;
constexpr int kKons = 14301;
constexpr int kNabo = 14220;
constexpr int kMaks = 13863;

// A group box with its switch on top. The switch carries the group's title:
// a box on the frame, as the template has it, cannot be placed there in Qt,
// and a box without text says nothing.
QGroupBox* kkGruppe(QWidget* forelder, const char* tittel, QCheckBox* bryter, QVBoxLayout** innhold)
{
    // The group box is not made checkable, so Qt does not grey its contents along with the switch;
    // oppdaterDeler does that.
    auto* g = new QGroupBox(forelder);
    auto* l = new QVBoxLayout(g);
    bryter->setText(QString::fromUtf8(tittel).trimmed());
    // Adding the switch to this layout makes the group its parent in place of the dialog.
    l->addWidget(bryter);
    *innhold = l;
    return g;
}
} // namespace

dlgKpKonsistens::dlgKpKonsistens(KpKonsistensVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), kons_(new QCheckBox(this)),
      hoyde_(new QCheckBox(QString::fromUtf8("Kontrollér høydefeil"), this)),
      inni_(new QCheckBox(QStringLiteral("Feilmeld KP inni gruppe"), this)), nabo_(new QCheckBox(this)),
      toleranse_(new cEditDesimalTall(this)), maks_(new QCheckBox(this)), antall_(new QLineEdit(this)),
      merk_(new QCheckBox(QStringLiteral("Merk data"), this)),
      rapport_(new QCheckBox(QStringLiteral("Feilrapport til Arbeidsliste"), this))
{
    setWindowTitle(QStringLiteral("Knutepunkt konsistenssjekk"));
    // The report starts on and the marking off, whatever was stored.
    verdier_->LagRapport = 1;
    // Both values go straight into the caller's struct, so they are changed there even if the
    // dialog is then cancelled.
    verdier_->MerkData = 0;
    kons_->setChecked(verdier_->Konsistenssjekk != 0);
    hoyde_->setChecked(verdier_->Hoydefeil != 0);
    inni_->setChecked(verdier_->FeilmeldKpInniGruppe != 0);
    nabo_->setChecked(verdier_->Nabokontroll != 0);
    toleranse_->SettAntallDesimaler(3);
    toleranse_->setText(QString::number(verdier_->Toleranse, 'f', 3));
    maks_->setChecked(verdier_->MaxAntallLinjer != 0);
    // The limits are those of int16_t, the type onOk narrows the count to. The validator does not
    // stop the user from leaving the field empty; toInt in onOk catches that.
    antall_->setValidator(new QIntValidator(-32768, 32767, antall_));
    antall_->setText(QString::number(verdier_->AntallLovlig));
    rapport_->setChecked(true);
    merk_->setChecked(false);
    // The box cannot be clicked, but onOk still reads it, so MerkData stays 0 unless code ticks
    // the box.
    merk_->setEnabled(false);

    auto* lay = new QVBoxLayout(this);
    QVBoxLayout* l = nullptr;
    // l is reused: each kkGruppe call points it at the new group's layout, so a group's rows must
    // be added before the next call.
    lay->addWidget(kkGruppe(this, "   Konsistenssjekk", kons_, &l));
    l->addWidget(hoyde_);
    l->addWidget(inni_);
    lay->addWidget(kkGruppe(this, "   Nabokontroll", nabo_, &l));
    auto* tl = new QFormLayout;
    tl->addRow(QStringLiteral("Nabotoleranse :"), toleranse_);
    l->addLayout(tl);
    l->addWidget(new QLabel(QString::fromUtf8("Minste avstand mellom KP. Hvis det finnes to KP nærmere"), this));
    l->addWidget(new QLabel(QString::fromUtf8("hverandre enn toleransen, merkes begge som feil."), this));
    lay->addWidget(kkGruppe(this, "  Lovlige linjer mot knutepunkt", maks_, &l));
    auto* al = new QFormLayout;
    al->addRow(QStringLiteral("Antall lovlige linjer inn mot KP:"), antall_);
    l->addLayout(al);
    l->addWidget(new QLabel(QString::fromUtf8("Er det flere linjer som går inn mot et KP enn oppgitt antall"), this));
    l->addWidget(new QLabel(QString::fromUtf8("blir alle merket som feil."), this));
    lay->addWidget(merk_);
    lay->addWidget(rapport_);
    lay->addLayout(KpKnapperad(*this, QStringLiteral("Start"), QStringLiteral("Avbryt")));
    // The switches are bound after their starting values are set, so those do not arrive as
    // commands. These three ids are the ones onCommand looks for.
    bindCommand(kons_, kKons);
    bindCommand(nabo_, kNabo);
    bindCommand(maks_, kMaks);
}

void dlgKpKonsistens::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(hoyde_, kHoyde, u"KP994");
    Registrer(toleranse_, kToleranse, u"Toleranse");
    Registrer(antall_, kAntall, u"AntallLovlig");
    Registrer(inni_, kInni, u"InniGruppe");
    Registrer(rapport_, kRapport, u"LagFeilrapport");
    Registrer(merk_, kMerk, u"MerkData");
    Registrer(kons_, kKons, u"Konsistenssjekk");
    Registrer(nabo_, kNabo, u"Nabokontroll");
    Registrer(maks_, kMaks, u"MaxAntallLinjer");
    SpillAvKontroller();
}

void dlgKpKonsistens::oppdaterDeler()
{
    // Only the enabling changes. A greyed option keeps its tick or number, and onOk stores it all
    // the same.
    enableItem(kHoyde, kons_->isChecked());
    enableItem(kInni, kons_->isChecked());
    enableItem(kToleranse, nabo_->isChecked());
    enableItem(kAntall, maks_->isChecked());
}

void dlgKpKonsistens::onCommand(int id, int varsel)
{
    if (id == kKons || id == kNabo || id == kMaks) {
        oppdaterDeler();
        return;
    }
    // Other commands must go on to the base class, which would not see them if they stopped here.
    cKovlaDialog::onCommand(id, varsel);
}

void dlgKpKonsistens::onOk()
{
    // Formatted before it is read, unlike in the arc tangent dialog, so the stored tolerance is
    // the number that the formatted field shows.
    toleranse_->Formater();
    bool okAnt = false;
    double tol = 0.0;
    const bool okTol = KpLesTall(*toleranse_, tol);
    const int ant = antall_->text().toInt(&okAnt);
    // Both fields are tested even when their switch is off, so a greyed field must hold a number
    // too.
    if (!okTol || !okAnt) {
        // When both are wrong the tolerance is reported; the count gets its turn once the
        // tolerance is good. Nothing has been stored at this point.
        Tallfeil(okTol ? static_cast<QWidget*>(antall_) : toleranse_, okTol);
        return;
    }
    verdier_->Toleranse = tol;
    verdier_->AntallLovlig = static_cast<int16_t>(ant);
    verdier_->Hoydefeil = hoyde_->isChecked();
    verdier_->FeilmeldKpInniGruppe = inni_->isChecked();
    verdier_->LagRapport = rapport_->isChecked();
    verdier_->MerkData = merk_->isChecked();
    verdier_->Konsistenssjekk = kons_->isChecked();
    verdier_->Nabokontroll = nabo_->isChecked();
    verdier_->MaxAntallLinjer = maks_->isChecked();
    cKovlaDialog::onOk();
}
