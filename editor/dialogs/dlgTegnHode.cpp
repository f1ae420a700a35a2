/*
 * Shows the foreground and background files in two sorted lists and hands back the one file
 * chosen. Both lists act as one choice: selecting in one clears the other, and valgt notes the
 * list and file index. onOk turns these into the file pointer, which the dialog passes on without
 * using it.
 */
#include "dlgTegnHode.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>

#include "TegneDialogKjerne.h"
#include "UT_Sti.h"

namespace {
constexpr int kThListe[2] = {11779, 11780};
}

dlgTegnHode::dlgTegnHode(Filer forgrunn, Filer bakgrunn, QWidget* forelder)
    : cKovlaDialog(forelder), filer_{std::move(forgrunn), std::move(bakgrunn)}
{
    setWindowTitle(QStringLiteral("Tegn området fra hode - velg en fil"));
    auto* g = new QGridLayout(this);
    const char* etikett[2] = {"Framgrunnsfiler:", "Bakgrunnsfiler:"};
    for (int i = 0; i < 2; ++i) {
        lister_[i] = new QListWidget(this);
        lister_[i]->setSortingEnabled(true);
        setItemId(lister_[i], kThListe[i]);
        g->addWidget(new QLabel(QString::fromUtf8(etikett[i]), this), 0, i);
        g->addWidget(lister_[i], 1, i);
        QObject::connect(lister_[i], &QListWidget::itemSelectionChanged, this, [this, i] { valgt(i); });
    }
    g->addLayout(TdOkAvbryt(*this), 2, 0, 1, 2);
    resize(560, 280);
}

void dlgTegnHode::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    for (int i = 0; i < 2; ++i) {
        // Refilling must not reach valgt, so the list's signals are held back for this round.
        const QSignalBlocker b(lister_[i]);
        lister_[i]->clear();
        for (size_t n = 0; n < filer_[i].size(); ++n) {
            // The name without folder and extension; the line keeps its file.
            auto* linje = new QListWidgetItem(
                QString::fromStdU16String(UT_FraPath(UT_TilPath(filer_[i][n].first).stem())));
            // The list sorts its lines by name, so a row number says nothing about the place in
            // filer_. The index is therefore stored with the line.
            linje->setData(Qt::UserRole, static_cast<qulonglong>(n));
            lister_[i]->addItem(linje);
        }
    }
    SpillAvKontroller();
}

void dlgTegnHode::valgt(int liste)
{
    QListWidget* l = lister_[liste];
    if (l->selectedItems().isEmpty())
        return;
    QListWidget* annen = lister_[1 - liste];
    {
        // Blocked so that clearing the other list does not call valgt in turn.
        const QSignalBlocker b(annen);
        annen->clearSelection();
    }
    sisteListe_ = liste;
    sisteLinje_ = static_cast<int>(l->selectedItems().front()->data(Qt::UserRole).toULongLong());
}

void dlgTegnHode::onOk()
{
    // Both start at -1, so OK without a choice closes the dialog with valgt_ still null.
    if (sisteListe_ >= 0 && sisteLinje_ >= 0 &&
        static_cast<size_t>(sisteLinje_) < filer_[sisteListe_].size()) {
        valgt_ = filer_[sisteListe_][static_cast<size_t>(sisteLinje_)].second;
        valgtBakgrunn_ = sisteListe_ == 1;
    }
    cKovlaDialog::onOk();
}
