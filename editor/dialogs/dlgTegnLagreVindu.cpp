/*
 * Lets the user edit the suggested name and hands back a cleaned one. onOk puts the typed text
 * through VinduRensNavn and closes through the base class if something is left, after which Navn()
 * holds the result.
 */
#include "dlgTegnLagreVindu.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "Notify.h"
#include "TegneDialogKjerne.h"

namespace {
constexpr int kTlvNavn = 14053;
}

// felt_ is declared before navn_ and is therefore initialised first, so the text is copied into
// the field before forslag is moved from.
dlgTegnLagreVindu::dlgTegnLagreVindu(std::u16string forslag, QWidget* forelder)
    : cKovlaDialog(forelder), felt_(new QLineEdit(QString::fromStdU16String(forslag), this)), navn_(std::move(forslag))
{
    setWindowTitle(QStringLiteral("Lagre vindu"));
    auto* hoved = new QVBoxLayout(this);
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(QStringLiteral("Navn:"), this));
    rad->addWidget(felt_);
    hoved->addLayout(rad);
    hoved->addLayout(TdOkAvbryt(*this));
    setItemId(felt_, kTlvNavn);
    resize(340, sizeHint().height());
}

void dlgTegnLagreVindu::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kTlvNavn, u"Navn");
    felt_->setFocus();
    SpillAvKontroller();
}

void dlgTegnLagreVindu::onOk()
{
    navn_ = VinduRensNavn(felt_->text().toStdU16String());
    // The cleaned text is put back in the field, so the user sees the name that was judged.
    felt_->setText(QString::fromStdU16String(navn_));
    if (navn_.empty()) {
        // The dialog stays open; the user is told why.
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                      u"Vinduet må ha et navn. Skriv navnet det skal lagres under.", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        felt_->setFocus();
        return;
    }
    cKovlaDialog::onOk();
}
