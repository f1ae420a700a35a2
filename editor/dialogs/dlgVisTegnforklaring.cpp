/*
 * Lets the user set the legend's coverage, scale, size factor, column length and optional data
 * file, and hands the choices back through the caller's cTegnforklaringsvalg. The constructor
 * fills the controls from that struct and gives them their ids; OnInitDialog registers them under
 * names for macros and then plays values back. onCommand reacts to the tick box and the browse
 * button, and onOk checks the numbers before it writes anything, so a cancelled or refused dialog
 * leaves the struct as it was.
 */
#include "dlgVisTegnforklaring.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"
#include "UT_Sti.h"

namespace {
// The same ids tie a control to its macro name, to enableItem and to its branch in onCommand, so a
// changed number must follow through all three.
constexpr int kVtAktive = 13878, kVtHele = 13879, kVtMstk = 14027, kVtFaktor = 13959, kVtElementer = 13882,
              kVtTilFil = 13857, kVtEtikett = 13921, kVtDatafil = 13920, kVtVelg = 14037;
}

// valg is kept as a reference and written in onOk, so the caller's struct must outlive the dialog.
dlgVisTegnforklaring::dlgVisTegnforklaring(cTegnforklaringsvalg& valg, std::u16string arbeidskatalog,
                                           QWidget* forelder)
    : cKovlaDialog(forelder), valg_(valg), arbeid_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("Generere tegnforklaring"));
    auto* hoved = new QVBoxLayout(this);
    auto* utforming = new QGroupBox(QStringLiteral("Utforming"), this);
    auto* ug = new QGridLayout(utforming);
    aktive_ = new QRadioButton(QStringLiteral("Lag tegnforklaring av aktive data"), utforming);
    hele_ = new QRadioButton(QStringLiteral("Lag tegnforklaring av hele kommandofilen"), utforming);
    (valg_.Modus == 1 ? hele_ : aktive_)->setChecked(true);
    mstk_ = new QLineEdit(QString::number(valg_.RefMaalestokk), utforming);
    faktor_ = new QLineEdit(LagDesimalTekst(valg_.StorrFaktor, 2), utforming);
    elementer_ = new QLineEdit(QString::number(valg_.Elementer), utforming);
    ug->addWidget(aktive_, 0, 0, 1, 2);
    ug->addWidget(hele_, 1, 0, 1, 2);
    ug->addWidget(new QLabel(QStringLiteral("Referansemålestokk:"), utforming), 2, 0);
    ug->addWidget(mstk_, 2, 1);
    ug->addWidget(new QLabel(QStringLiteral("Justeringsfaktor - størrelse:"), utforming), 3, 0);
    ug->addWidget(faktor_, 3, 1);
    ug->addWidget(new QLabel(QStringLiteral("Maks. antall elementer pr. kolonne:"), utforming), 4, 0);
    ug->addWidget(elementer_, 4, 1);
    hoved->addWidget(utforming);
    auto* resultat = new QGroupBox(QStringLiteral("Resultat"), this);
    auto* rg = new QGridLayout(resultat);
    tilFil_ = new QCheckBox(QStringLiteral("Skriv tegnforklaring til datafil"), resultat);
    tilFil_->setChecked(valg_.TilDatafil != 0);
    auto* etikett = new QLabel(QStringLiteral("Datafil med tegnforklaring:"), resultat);
    std::u16string fil = valg_.Datafil;
    // With no file chosen earlier, a name in the working folder is proposed.
    if (fil.empty())
        fil = UT_FraPath(UT_TilPath(arbeid_) / "Tegnfork_dynamisk.sos");
    datafil_ = new QLineEdit(QString::fromStdU16String(fil), resultat);
    auto* velg = new QPushButton(QStringLiteral("..."), resultat);
    rg->addWidget(tilFil_, 0, 0, 1, 2);
    rg->addWidget(etikett, 1, 0, 1, 2);
    rg->addWidget(datafil_, 2, 0);
    rg->addWidget(velg, 2, 1);
    hoved->addWidget(resultat);
    hoved->addLayout(TdOkAvbryt(*this, u"Start"));
    setItemId(aktive_, kVtAktive);
    setItemId(hele_, kVtHele);
    setItemId(mstk_, kVtMstk);
    setItemId(faktor_, kVtFaktor);
    setItemId(elementer_, kVtElementer);
    setItemId(tilFil_, kVtTilFil);
    setItemId(etikett, kVtEtikett);
    setItemId(datafil_, kVtDatafil);
    setItemId(velg, kVtVelg);
    bindCommand(tilFil_, kVtTilFil);
    bindCommand(velg, kVtVelg);
    // Comes after the setItemId calls, since enableItem finds the controls by id.
    aktivering();
    resize(460, sizeHint().height());
}

void dlgVisTegnforklaring::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kVtAktive, u"Aktive");
    LeggTilDialogKontroll(kVtHele, u"Hele");
    LeggTilDialogKontroll(kVtMstk, u"Målestokk");
    LeggTilDialogKontroll(kVtFaktor, u"StorrFaktor");
    LeggTilDialogKontroll(kVtElementer, u"Elementer");
    LeggTilDialogKontroll(kVtTilFil, u"TilFil");
    // The data file field is registered together with the id of its browse button.
    LeggTilDialogKontrollParam(kVtDatafil, u"DataFil", 18, kVtVelg);
    aktivering();
    // Playback comes last, when the names it fills are registered.
    SpillAvKontroller();
}

// The file field and its label follow the tick box. The browse button stays enabled.
void dlgVisTegnforklaring::aktivering()
{
    enableItem(kVtDatafil, tilFil_->isChecked());
    enableItem(kVtEtikett, tilFil_->isChecked());
}

void dlgVisTegnforklaring::onCommand(int id, int varsel)
{
    if (id == kVtTilFil) {
        aktivering();
        return;
    }
    if (id == kVtVelg) {
        QFileDialog d(this, QStringLiteral("Ny ZOZO-fil"), QString::fromStdU16String(arbeid_),
                      QStringLiteral("ZOZO-filer (*.sos);;Alle filer (*)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.selectFile(datafil_->text());
        // Cancelling the file dialog leaves the typed name alone.
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            datafil_->setText(d.selectedFiles().front());
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgVisTegnforklaring::onOk()
{
    int32_t mstk = 0, elementer = 0;
    double faktor = 0;
    // The fields are tested in order and the first refusal returns with the dialog still open and
    // valg_ untouched. The factor's lower limit, 0.01, is also the least the legend window divides
    // by.
    if (!TdHeltall(mstk_, 1, 2147483647, mstk) || !TdDesimal(faktor_, 0.01, 9999.99, faktor) ||
        !TdHeltall(elementer_, 1, 2147483647, elementer))
        return;
    valg_.Modus = hele_->isChecked() ? 1 : 0;
    valg_.RefMaalestokk = mstk;
    valg_.StorrFaktor = faktor;
    valg_.Elementer = elementer;
    valg_.TilDatafil = tilFil_->isChecked() ? 1 : 0;
    // A name of blanks alone becomes empty; the legend window then writes no copy even with the
    // box ticked, and the next dialog proposes the default name again.
    valg_.Datafil = datafil_->text().trimmed().toStdU16String();
    cKovlaDialog::onOk();
}
