/*
 * Shows the node check's distance and two work-list switches and writes them back to the caller's
 * values on OK. The constructor fills the fields, OnInitDialog registers them by number and name
 * and then calls SpillAvKontroller, and onOk validates before it writes anything.
 */
#include "dlgKpNodeSjekk.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "KovlaKontroller.h"

namespace {
constexpr int kNsRadius = 14333;
constexpr int kNsSkriv = 14332;
constexpr int kNsNullstill = 14331;
} // namespace

// verdier is kept as a plain pointer, read here and written in onOk, so it must not be null and
// must outlive the dialog.
dlgKpNodeSjekk::dlgKpNodeSjekk(KpNodeSjekkVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), radius_(new cEditDesimalTall(this)),
      skriv_(new QCheckBox(QStringLiteral("Skriv arbeidsliste"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill arbeisliste"), this))
{
    setWindowTitle(QStringLiteral("Nodesjekk"));
    radius_->SettAntallDesimaler(2);
    // Two decimals with a point: 1.5 is shown as 1.50.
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
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
}

void dlgKpNodeSjekk::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(radius_, kNsRadius, u"Minimumsavstand");
    Registrer(skriv_, kNsSkriv, u"SkrivArbeidsliste");
    Registrer(nullstill_, kNsNullstill, u"NullstillArbeidsliste");
    // Called last, when the three fields have been registered.
    SpillAvKontroller();
}

void dlgKpNodeSjekk::onOk()
{
    bool ok = false;
    // A decimal comma is accepted by turning it into a point: "1,25" gives 1.25. An empty field
    // fails the conversion like any other text that is no number.
    const double r = radius_->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return;  // stays open on a field that holds no number
    radius_->Formater();
    // r was parsed before Formater touched the field, so the stored value does not depend on the
    // reformatted text.
    verdier_->Radius = r;
    verdier_->SkrivArbeidsliste = skriv_->isChecked();
    verdier_->NullstillArbeidsliste = nullstill_->isChecked();
    cKovlaDialog::onOk();
}
