/*
 * Lists the link values of one property and opens the selected ones on OK; OnInitDialog also has
 * datamappe_ filled in, which onOk needs, so it must run first.
 */
#include "dlgVisLink.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <vector>

#include "Lenkedokument.h"

namespace {

QString vlQ(std::u16string_view t)
{
    // The length is passed because a view need not end in a null character.
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace

dlgVisLink::dlgVisLink(std::u16string egenskap, QWidget* forelder)
    : cKovlaDialog(forelder), egenskap_(std::move(egenskap))
{
    setWindowTitle(QStringLiteral("Åpne tilknyttet dokument"));
    auto* lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Egenskapsnavn:"), this), 0, 0);
    egenskapFelt_ = new QLabel(this);
    lay->addWidget(egenskapFelt_, 0, 1);
    liste_ = new QListWidget(this);
    liste_->setSortingEnabled(true);
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setMinimumSize(420, 180);
    lay->addWidget(liste_, 1, 0, 1, 2);
    auto* knapper = LagOkAvbryt(false);
    lay->addWidget(knapper, 2, 0, 1, 2);
}

void dlgVisLink::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(liste_, 11290, u"VisTilknyttetDokument");
    egenskapFelt_->setText(vlQ(egenskap_));
    liste_->clear();
    for (const std::u16string& v : ViHentLenkeverdier(egenskap_, &datamappe_))
        liste_->addItem(vlQ(v));
    SpillAvKontroller();
}

void dlgVisLink::onOk()
{
    std::vector<std::u16string> valgt;
    // Sorting detaches rows from the fetch order, so the item's text itself is the value to open.
    for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->isSelected())
            valgt.push_back(liste_->item(i)->text().toStdU16String());
    bool alle = true;
    for (const std::u16string& v : valgt)
        alle = ViAapneLenkedokument(v, datamappe_) && alle;
    // With nothing selected alle stays true and the base onOk runs.
    if (alle)
        cKovlaDialog::onOk();
}
