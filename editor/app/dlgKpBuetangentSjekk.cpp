/*
 * Shows the settings of the arc tangent check and hands them back through the caller's struct. The
 * constructor fills the controls from it, OnInitDialog registers them by id and name, and onOk is
 * the one place that writes to it. The dialog keeps only a pointer, so the struct must outlive it.
 */
#include "dlgKpBuetangentSjekk.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QVBoxLayout>

#include "KovlaKontroller.h"
#include "dlgKpFelles.h"

namespace {
constexpr int kBtVinkel = 13750;
constexpr int kBtRapport = 13045;
constexpr int kBtZozo = 13717;
constexpr int kBtNullstill = 13692;
constexpr int kBtDesimaler = 6;
} // namespace

dlgKpBuetangentSjekk::dlgKpBuetangentSjekk(KpBuetangentVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), vinkel_(new cEditDesimalTall(this)),
      rapport_(new QCheckBox(QStringLiteral("Feilrapport til Arbeidsliste"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill Arbeidsliste"), this)),
      zozo_(new QCheckBox(QStringLiteral("Resultat til KpBuetangent_Res.sos"), this))
{
    setWindowTitle(QStringLiteral("Buetangent - sjekk"));
    vinkel_->SettAntallDesimaler(kBtDesimaler);
    // Fixed notation with six decimals: the default 0.5 shows as 0.500000.
    vinkel_->setText(QString::number(verdier_->MaksVinkel, 'f', kBtDesimaler));
    rapport_->setChecked(verdier_->RapportArbeidsliste != 0);
    nullstill_->setChecked(verdier_->NullstillArbeidsliste != 0);
    zozo_->setChecked(verdier_->RapportZozo != 0);

    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Toleranse (gon) :"), vinkel_);
    lay->addLayout(form);
    lay->addWidget(rapport_);
    lay->addWidget(nullstill_);
    lay->addWidget(zozo_);
    lay->addLayout(KpKnapperad(*this, QStringLiteral("Start"), QStringLiteral("Avbryt")));
}

void dlgKpBuetangentSjekk::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(vinkel_, kBtVinkel, u"BueTolVinkel");
    Registrer(rapport_, kBtRapport, u"RapportArbeidsliste");
    Registrer(zozo_, kBtZozo, u"RapportZozo");
    Registrer(nullstill_, kBtNullstill, u"NullstillArbeidsliste");
    SpillAvKontroller();
}

void dlgKpBuetangentSjekk::onOk()
{
    double v = 0.0;
    // Read before anything is stored, so a field without a number leaves the struct as it was, and
    // the base class's onOk is not called.
    if (!KpLesTall(*vinkel_, v)) {
        Tallfeil(vinkel_);
        return;
    }
    // v has been read by now, so the stored tolerance comes from the text as typed and not from
    // the formatted text.
    vinkel_->Formater();
    verdier_->MaksVinkel = v;
    verdier_->RapportArbeidsliste = rapport_->isChecked();
    verdier_->NullstillArbeidsliste = nullstill_->isChecked();
    verdier_->RapportZozo = zozo_->isChecked();
    cKovlaDialog::onOk();
}
