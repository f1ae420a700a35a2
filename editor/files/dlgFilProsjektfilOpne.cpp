#include "dlgFilProsjektfilOpne.h"

#include <QtWidgets/QLineEdit>

#include "cOppsett.h"

namespace {
constexpr int kPrKatalog = 11174, kPrFil = 11125, kPrVelg = 12608;
} // namespace

dlgFilProsjektfilOpne::dlgFilProsjektfilOpne(int modus, cOppsett* oppsett, std::u16string arbeidskatalog,
                                             QWidget* forelder)
    : cFilFeltDialog(forelder, modus == 1 ? QStringLiteral("Åpne prosjektfil") : QStringLiteral("Lagre prosjektfil"),
                     std::move(arbeidskatalog),
                     {kPrKatalog, kPrFil, kPrVelg, QStringLiteral("Filnavn (*.PRO):"), QStringLiteral("Finn datafil"),
                      QStringLiteral("Prosjektfiler (*.pro *.PRO);;Alle filer (*)")}),
      modus_(modus), oppsett_(oppsett)
{
    if (oppsett_)
        Filfelt()->setText(FilDialogTekst(oppsett_->Prosjektfil));
}

void dlgFilProsjektfilOpne::OnInitDialog()
{
    cFilFeltDialog::OnInitDialog();
    LeggTilDialogKontrollParam(kPrFil, u"Datafil",
                               kKontrollFil | (modus_ == 1 ? kKontrollFilLesbar : kKontrollUtfil), kPrVelg);
    Filfelt()->setFocus();
    SpillAvKontroller();
}

void dlgFilProsjektfilOpne::onOk()
{
    std::u16string sti;
    if (!SjekkFilfelt(sti, u"pro"))
        return;
    if (oppsett_)
        oppsett_->Prosjektfil = sti;
    cFilFeltDialog::onOk();
}
