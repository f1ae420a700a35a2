/*
 * Builds a dialog around one file field and runs the chooser that fills it. The constructor lays
 * out the controls from the ids and texts in a Felt, and a click on the chooser button comes back
 * through onCommand to VelgFilTilFelt, which writes the path into the field. Derived dialogs add
 * controls with LeggTil and get the checked path from SjekkFilfelt.
 */
#include "FilDialogFelt.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "AppVerktoy.h"
#include "UiThread.h"

QString FilDialogTekst(std::u16string_view s)
{
    // The length is passed along because a view need not end in a null character.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QGroupBox* LagArbeidskatalogBoks(QWidget* eier, std::u16string_view katalog, QLabel** etikett)
{
    auto* boks = new QGroupBox(QStringLiteral("Arbeidskatalog:"), eier);
    auto* l = new QLabel(FilDialogTekst(katalog), boks);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* lay = new QVBoxLayout(boks);
    lay->addWidget(l);
    if (etikett)
        *etikett = l;
    return boks;
}

bool VelgFilTilFelt(QWidget* eier, QLineEdit* felt, const QString& tittel, const QString& filter,
                    std::u16string_view katalog)
{
    // The chooser starts in the work folder, or where the user chose last;
    // the current directory is never changed for it.
    QFileDialog d(eier, tittel, FilDialogTekst(FilDialogMappe(katalog)), filter);
    // A name that does not exist yet is accepted too.
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite);
    if (!felt->text().isEmpty())
        d.selectFile(felt->text());
    // Cancelling leaves both the field and the remembered choice as they were.
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok || d.selectedFiles().isEmpty())
        return false;
    felt->setText(d.selectedFiles().front());
    HuskFilDialogValg(d.selectedFiles().front().toStdU16String());
    return true;
}

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>

cFilFeltDialog::cFilFeltDialog(QWidget* forelder, const QString& tittel, std::u16string arbeidskatalog, Felt f)
    : cKovlaDialog(forelder), arbeid_(std::move(arbeidskatalog)), feltOppsett_(std::move(f))
{
    setWindowTitle(tittel);
    QLabel* katalog = nullptr;
    QGroupBox* boks = LagArbeidskatalogBoks(this, arbeid_, &katalog);
    setItemId(katalog, feltOppsett_.katalogId);
    felt_ = new QLineEdit(this);
    setItemId(felt_, feltOppsett_.feltId);
    auto* velg = new QPushButton(QStringLiteral(". . ."), this);
    velg->setFixedWidth(40);
    bindCommand(velg, feltOppsett_.velgId);
    lay_ = new QGridLayout(this);
    // The box takes row 0 and the label row 1; field and button share row 2, so LeggTil starts at
    // row 3.
    lay_->addWidget(boks, rad_++, 0, 1, 2);
    lay_->addWidget(new QLabel(feltOppsett_.etikett, this), rad_++, 0, 1, 2);
    lay_->addWidget(felt_, rad_, 0);
    lay_->addWidget(velg, rad_++, 1);
    auto* knapper = LagOkAvbryt(true);
    // Free room goes below the controls, never between them.
    lay_->setRowStretch(49, 1);
    // The fixed row 50 keeps the buttons last, with rows 3 to 48 free for LeggTil above the
    // stretch row.
    lay_->addWidget(knapper, 50, 0, 1, 2);
    resize(480, 200);
}

void cFilFeltDialog::LeggTil(QWidget* kontroll)
{
    lay_->addWidget(kontroll, rad_++, 0, 1, 2);
}

void cFilFeltDialog::onCommand(int id, int varsel)
{
    if (id == feltOppsett_.velgId) {
        VelgFilTilFelt(this, felt_, feltOppsett_.velgTittel, feltOppsett_.filter, arbeid_);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

bool cFilFeltDialog::SjekkFilfelt(std::u16string& sti, std::u16string_view endelse)
{
    // The caller's string is overwritten even when the check fails.
    sti = felt_->text().trimmed().toStdU16String();
    if (!SjekkFelt(feltOppsett_.feltId, sti, endelse))
        return false;
    // Shows the user the path as SjekkFelt left it.
    felt_->setText(FilDialogTekst(sti));
    return true;
}
