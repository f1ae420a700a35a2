/*
 * Edits the least distance and the two work-list switches of the node check in the caller's
 * KpNodeSjekkVerdier. The constructor shows the stored values, OnInitDialog registers the
 * controls, and onOk writes all three values together once the distance has been read as a number.
 */
#include "dlgKpNodeSjekk.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "KovlaKontroller.h"
#include "dlgKpFelles.h"

namespace {
constexpr int kNsRadius = 14333;
constexpr int kNsSkriv = 14332;
constexpr int kNsNullstill = 14331;
} // namespace

dlgKpNodeSjekk::dlgKpNodeSjekk(KpNodeSjekkVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), radius_(new cEditDesimalTall(this)),
      skriv_(new QCheckBox(QStringLiteral("Skriv arbeidsliste"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill arbeisliste"), this))
{
    setWindowTitle(QStringLiteral("Nodesjekk"));
    radius_->SettAntallDesimaler(2);
    // The field shows two decimals and is read back on OK, so a stored 2.5 appears as 2.50, and a
    // stored 2.456 appears as 2.46.
    radius_->setText(QString::number(verdier_->Radius, 'f', 2));
    skriv_->setChecked(verdier_->SkrivArbeidsliste != 0);
    nullstill_->setChecked(verdier_->NullstillArbeidsliste != 0);

    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Minimumsavstand:"), radius_);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QString::fromUtf8("Dersom det finnes grupper innenfor minimumsavstand "), this));
    lay->addWidget(new QLabel(QString::fromUtf8("fra en endenode blir denne logget."), this));
    lay->addWidget(skriv_);
    lay->addWidget(nullstill_);
    lay->addLayout(KpKnapperad(*this, QStringLiteral("OK"), QStringLiteral("Avbryt")));
}

void dlgKpNodeSjekk::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(radius_, kNsRadius, u"Minimumsavstand");
    Registrer(skriv_, kNsSkriv, u"SkrivArbeidsliste");
    Registrer(nullstill_, kNsNullstill, u"NullstillArbeidsliste");
    // Comes last, when all three controls are registered.
    SpillAvKontroller();
}

void dlgKpNodeSjekk::onOk()
{
    double r = 0.0;
    // Without a number the dialog stays open, and none of the three values has been touched.
    if (!KpLesTall(*radius_, r)) {
        Tallfeil(radius_);
        return;
    }
    // The number is already in r, so what is stored does not depend on how the field is formatted
    // here.
    radius_->Formater();
    verdier_->Radius = r;
    verdier_->SkrivArbeidsliste = skriv_->isChecked();
    verdier_->NullstillArbeidsliste = nullstill_->isChecked();
    cKovlaDialog::onOk();
}
