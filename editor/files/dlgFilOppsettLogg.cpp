#include "dlgFilOppsettLogg.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "LangJobb.h"
#include "Versjon.h"
#include "dlgFilOppsett.h"

namespace {
constexpr int kLoggTidbruk = 13874;
constexpr int kLoggNullstill = 59148;
} // namespace

dlgFilOppsettLogg::dlgFilOppsettLogg(std::u16string loggkatalog, cOppsett*, QWidget* forelder)
    : cKovlaDialog(forelder), katalog_(std::move(loggkatalog)),
      tidbruk_(new QCheckBox(QStringLiteral("Logg tidbruk for hver utført kommando"), this))
{
    LeggTilFilOppsettTekster();
    setWindowTitle(QStringLiteral("Logginnstillinger"));
    tidbruk_->setChecked(LJ_HentTidtaking());
    auto* nullstill = new QPushButton(QStringLiteral("Nullstill logfil"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    bindCommand(nullstill, kLoggNullstill);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tidbruk_);
    auto* nl = new QHBoxLayout;
    nl->addWidget(nullstill);
    nl->addStretch();
    lay->addLayout(nl);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
}

void dlgFilOppsettLogg::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(tidbruk_, kLoggTidbruk, u"LogTidbruk");
    LeggTilDialogKontroll(kLoggNullstill, u"NullstillLoggfil");
    SpillAvKontroller();
}

void dlgFilOppsettLogg::onOk()
{
    LJ_SettTidtaking(tidbruk_->isChecked());
    cKovlaDialog::onOk();
}

void dlgFilOppsettLogg::onCommand(int id, int varsel)
{
    if (id == kLoggNullstill && varsel == 0) {
        HL_SlettLoggfil(katalog_, HentVersjonstekst());
        HL_ModulMelding(u"KOVLA", 125, u"", u"");
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

dlgFilTekst::dlgFilTekst(QWidget* forelder) : dlgKovlaEditor(true, forelder) {}

void dlgFilTekst::OnInitDialog()
{
    dlgKovlaEditor::OnInitDialog();
    setWindowTitle(QStringLiteral("Skriv tekst til fil."));
    for (int id : {2, 12009})
        if (QWidget* w = item(id))
            w->hide();
    if (QPushButton* ok = Knapp(1))
        ok->setText(QStringLiteral("Avslutt"));
}
