#include "dlgFilParfil.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include "cOppsett.h"
#include "cParamDoc.h"

namespace {
constexpr int kPfKatalog = 11178, kPfFil = 11179, kPfVelg = 11180;
constexpr int kPfSteng = 11166, kPfBakgrunn = 11167, kPfNyIndeks = 11168;
constexpr int kLfKatalog = 14265, kLfFil = 14263, kLfVelg = 14264, kLfRelativ = 14266;
} // namespace

dlgFilParfil::dlgFilParfil(cParamDoc* paramDoc, CLagAdmin& admin, std::u16string arbeidskatalog, QWidget* forelder)
    : cFilFeltDialog(forelder, QStringLiteral("Åpne fil-liste"), std::move(arbeidskatalog),
                     {kPfKatalog, kPfFil, kPfVelg, QStringLiteral("Filliste (*.par):"), QStringLiteral("Finn PAR-fil"),
                      QStringLiteral("PAR-filer (*.par *.PAR);;Alle filer (*)")}),
      paramDoc_(paramDoc), admin_(admin)
{
    steng_ = new QCheckBox(QStringLiteral("Steng alle åpne datafiler"), this);
    bakgrunn_ = new QCheckBox(QStringLiteral("Legg filene i Bakgrunn"), this);
    nyIndeks_ = new QCheckBox(QStringLiteral("Tvungen ny indeksoppbygging"), this);
    setItemId(steng_, kPfSteng);
    setItemId(bakgrunn_, kPfBakgrunn);
    setItemId(nyIndeks_, kPfNyIndeks);
    for (QCheckBox* b : {steng_, bakgrunn_, nyIndeks_})
        LeggTil(b);
    steng_->setChecked(true);
    if (paramDoc_)
        Filfelt()->setText(FilDialogTekst(paramDoc_->ForrigeParFil));
}

void dlgFilParfil::OnInitDialog()
{
    cFilFeltDialog::OnInitDialog();
    LeggTilDialogKontrollParam(kPfFil, u"FilListe", kKontrollFilLesbar | kKontrollFil, kPfVelg);
    LeggTilDialogKontroll(kPfSteng, u"Steng");
    LeggTilDialogKontroll(kPfBakgrunn, u"Bakgrunn");
    LeggTilDialogKontroll(kPfNyIndeks, u"NyIndeks");
    Filfelt()->setFocus();
    SpillAvKontroller();
}

void dlgFilParfil::onOk()
{
    std::u16string sti;
    if (!SjekkFilfelt(sti, u"par"))
        return;
    if (paramDoc_) {
        paramDoc_->ForrigeParFil = sti;
        cAapneForesporsel& f = paramDoc_->FillisteForesporsel;
        f.stengAlle = steng_->isChecked() ? 1 : 0;
        f.nyIndeks = nyIndeks_->isChecked() ? 1 : 0;
        f.lag = (bakgrunn_->isChecked() ? admin_.Bakgrunn() : admin_.Framgrunn()).get();
    }
    cFilFeltDialog::onOk();
}

dlgFilLagFilliste::dlgFilLagFilliste(cOppsett* oppsett, std::u16string arbeidskatalog, QWidget* forelder)
    : cFilFeltDialog(forelder, QStringLiteral("Opprette ny filliste"), std::move(arbeidskatalog),
                     {kLfKatalog, kLfFil, kLfVelg, QStringLiteral("Filnavn (*.PAR):"),
                      QStringLiteral("Finn parameterfil"), QStringLiteral("Filliste (*.par *.PAR);;Alle filer (*)")}),
      oppsett_(oppsett)
{
    relativ_ = new QCheckBox(QStringLiteral("Bruk relativ sti"), this);
    setItemId(relativ_, kLfRelativ);
    LeggTil(relativ_);
    if (oppsett_) {
        Filfelt()->setText(FilDialogTekst(oppsett_->FillisteNavn));
        relativ_->setChecked(oppsett_->FillisteRelativ != 0);
    }
}

void dlgFilLagFilliste::OnInitDialog()
{
    cFilFeltDialog::OnInitDialog();
    // F4 in the field presses its own ". . .".
    LeggTilDialogKontrollParam(kLfFil, u"Parameterfil", kKontrollUtfil | kKontrollFil, kLfVelg);
    LeggTilDialogKontroll(kLfRelativ, u"BrukRelativ");
    Filfelt()->setFocus();
    SpillAvKontroller();
}

void dlgFilLagFilliste::onOk()
{
    std::u16string sti;
    if (!SjekkFilfelt(sti, u"par"))
        return;
    if (oppsett_) {
        oppsett_->FillisteNavn = sti;
        oppsett_->FillisteRelativ = relativ_->isChecked() ? 1 : 0;
    }
    cFilFeltDialog::onOk();
}
