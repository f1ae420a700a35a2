#include "dlgFilOpneDatafil.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "AppVerktoy.h"
#include "CAutoCombo.h"
#include "QtTekst.h"
#include "CLagAdmin.h"
#include "cAapneFilDialog.h"

namespace {

constexpr int kOdKatalog = 11174;
constexpr int kOdFil = 11125;
constexpr int kOdBla = 12608;
constexpr int kOdLag = 14100;
constexpr int kOdSteng = 11122;
constexpr int kOdNyIndeks = 11124;

} // namespace

dlgFilOpneDatafil::dlgFilOpneDatafil(cDatafilForesporsel* foresporsel, CLagAdmin& admin,
                                     std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), foresporsel_(foresporsel), admin_(admin), arbeidskatalog_(std::move(arbeidskatalog)),
      katalog_(new QLabel(this)), fil_(new QLineEdit(this)), lag_(new CComboBoxEdit(this)),
      steng_(new QCheckBox(QStringLiteral("Steng alle åpne datafiler"), this)),
      nyIndeks_(new QCheckBox(QStringLiteral("&Tvungen ny indeksoppbygging"), this))
{
    setWindowTitle(QStringLiteral("Åpne datafil"));
    auto* bla = new QPushButton(QStringLiteral(". . ."), this);
    bla->setFixedWidth(40);
    // A typed name is a new layer; macros record and play it as typed.
    lag_->setEditable(true);
    auto* knapper = LagOkAvbryt(true);
    bindCommand(bla, kOdBla);
    setItemId(katalog_, kOdKatalog);
    auto* lay = new QGridLayout(this);
    lay->addWidget(katalog_, 0, 0, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("Filnavn:"), this), 1, 0);
    lay->addWidget(fil_, 1, 1);
    lay->addWidget(bla, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Datalag:"), this), 2, 0);
    lay->addWidget(lag_, 2, 1, 1, 2);
    lay->addWidget(steng_, 3, 0, 1, 3);
    lay->addWidget(nyIndeks_, 4, 0, 1, 3);
    lay->addWidget(knapper, 5, 0, 1, 3);
    resize(480, 210);
    Registrer(fil_, kOdFil, u"Datafil", kKontrollFil | kKontrollFilLesbar, kOdBla);
    Registrer(lag_, kOdLag, u"Datalag");
    Registrer(steng_, kOdSteng, u"Steng");
    Registrer(nyIndeks_, kOdNyIndeks, u"NyIndeks");
}

void dlgFilOpneDatafil::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The work folder is shown and relative names resolve against it; the
    // process's current directory is left alone.
    katalog_->setText(TilQString(arbeidskatalog_));
    cKovlaDialog::SettArbeidskatalog(arbeidskatalog_);
    if (foresporsel_) {
        fil_->setText(TilQString(foresporsel_->datafil));
        steng_->setChecked(foresporsel_->stengAlle);
        nyIndeks_->setChecked(foresporsel_->nyIndeks);
    }
    lag_->clear();
    const LagPeker fg = admin_.Framgrunn();
    for (const LagPeker& l : admin_.AlleLag()) {
        if (l->Type() < LT_FRAMGRUNN || l->Type() > LT_DATA)
            continue;
        lag_->addItem(TilQString(l->HentVisningsnavn()), TilQString(l->Id()));
        if (l == fg)
            lag_->setCurrentIndex(lag_->count() - 1);
    }
    SpillAvKontroller();
}

void dlgFilOpneDatafil::onCommand(int id, int varsel)
{
    if (id == kOdBla) {
        cAapneFilDialog d(this, QStringLiteral("Finn datafil"), TilQString(FilDialogMappe(arbeidskatalog_)),
                          QStringLiteral("KOVLA-filer (*.sos *.SOS *.gml *.json *.las *.laz);;ZOZO-filer (*.sos "
                                         "*.SOS);;GML-filer (*.gml);;JSON-filer (*.json);;LAS-filer (*.las *.laz);;"
                                         "Alle filer (*)"));
        d.setFileMode(QFileDialog::ExistingFile);
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        if (!fil_->text().isEmpty())
            d.selectFile(fil_->text());
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
            fil_->setText(d.selectedFiles().front());
            HuskFilDialogValg(d.selectedFiles().front().toStdU16String());
        }
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilOpneDatafil::onOk()
{
    std::u16string sti = fil_->text().toStdU16String();
    // A data file another program holds is the file base's to judge: it
    // refuses an open for change with its own reason, and a layer that only
    // reads takes the file as it stands.
    if (!SjekkFelt(kOdFil, sti, u"sos", false))
        return;
    if (foresporsel_) {
        foresporsel_->datafil = sti;
        foresporsel_->stengAlle = steng_->isChecked();
        foresporsel_->nyIndeks = nyIndeks_->isChecked();
        const int i = lag_->currentIndex();
        const bool valgt = i >= 0 && lag_->itemText(i) == lag_->currentText();
        foresporsel_->lag = valgt ? admin_.FinnLagMedNavn(lag_->itemData(i).toString().toStdU16String()) : nullptr;
        foresporsel_->nyttLag = valgt ? std::u16string() : lag_->currentText().trimmed().toStdU16String();
        if (!foresporsel_->lag && foresporsel_->nyttLag.empty())
            foresporsel_->nyttLag = u"Datalag";
    }
    fil_->setText(TilQString(sti));
    cKovlaDialog::onOk();
}
