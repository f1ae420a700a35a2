/*
 * Lets the user pair a command file with a layer and hands the pair on in two ways: through
 * HentValg and, when there is a cParamView, written straight into it. The base class handles the
 * file field; this class adds an editable layer list, filled in OnInitDialog and resolved to a
 * layer in onOk. Nothing is stored until both the file and the layer are settled.
 */
#include "dlgFilKomfil.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "CAutoCombo.h"
#include "cParamView.h"

namespace {
constexpr int kKfKatalog = 11175, kKfFil = 11176, kKfVelg = 11177, kKfLag = 14125;
} // namespace

dlgFilKomfil::dlgFilKomfil(cParamView* paramView, CLagAdmin& admin, std::u16string arbeidskatalog,
                           QWidget* forelder)
    : cFilFeltDialog(forelder, QStringLiteral("Åpne kommandofil"), std::move(arbeidskatalog),
                     {kKfKatalog, kKfFil, kKfVelg, QStringLiteral("Filnavn (*.kom):"), QStringLiteral("Finn KOM-fil"),
                      QStringLiteral("KOM-filer (*.kom *.KOM *.Kom);;Alle filer (*)")}),
      paramView_(paramView), admin_(admin)
{
    // Its typed text is recorded and played too.
    lag_ = new CComboBoxEdit(this);
    // Otherwise Enter in the field would add the typed text to the list as an entry with no layer
    // pointer behind it.
    lag_->setInsertPolicy(QComboBox::NoInsert);
    setItemId(lag_, kKfLag);
    LeggTil(new QLabel(QStringLiteral("Datalag:"), this));
    LeggTil(lag_);
    if (paramView_)
        Filfelt()->setText(FilDialogTekst(paramView_->Komfil));
}

void dlgFilKomfil::OnInitDialog()
{
    cFilFeltDialog::OnInitDialog();
    LeggTilDialogKontrollParam(kKfFil, u"KommandoFil", kKontrollKanVaereTom | kKontrollFilLesbar | kKontrollFil,
                               kKfVelg);
    LeggTilDialogKontroll(kKfLag, u"Datalag");
    // The list is filled before the controls are played back at the end, because clear() and
    // setCurrentIndex() would overwrite a text put in earlier.
    lag_->clear();
    for (const LagPeker& l : admin_.AlleLag()) {
        if (l->Type() < LT_FRAMGRUNN || l->Type() > LT_GAVLO_OMRAADE)
            continue;
        lag_->addItem(FilDialogTekst(l->HentVisningsnavn()), QVariant::fromValue(static_cast<void*>(l.get())));
        if (l->Type() == LT_FRAMGRUNN)
            lag_->setCurrentIndex(lag_->count() - 1);
    }
    // The work folder is where relative names are completed; the current
    // directory stays as it is.
    SpillAvKontroller();
}

void dlgFilKomfil::onOk()
{
    std::u16string sti;
    if (!SjekkFilfelt(sti, u"kom"))
        return;
    // A chosen entry is the text's entry; any other text names a new layer.
    const int i = lag_->findText(lag_->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    LagPeker lag;
    if (i >= 0) {
        // The stored pointer is only compared, never dereferenced: a layer that has left the list
        // since it was filled gives no match, and the text then names a new layer.
        void* p = lag_->itemData(i).value<void*>();
        for (const LagPeker& l : admin_.AlleLag())
            if (l.get() == p)
                lag = l;
    }
    if (!lag) {
        lag = admin_.NyttLag(LT_DATA, lag_->currentText().trimmed().toStdU16String());
        if (!lag)
            return;
    }
    valgtSti_ = std::move(sti);
    valgtLag_ = lag;
    if (paramView_) {
        paramView_->Komfil = valgtSti_;
        paramView_->Komfillag = lag.get();
    }
    cFilFeltDialog::onOk();
}

void dlgFilKomfil::HentValg(std::u16string& sti, LagPeker& lag) const
{
    sti = valgtSti_;
    lag = valgtLag_;
}
