#include "DialogFremdrift.h"

#include <QtWidgets/QListWidget>

#include "UiThread.h"

DialogFremdrift::DialogFremdrift(QListWidget* liste, plat::qt::WindowId dialog) : liste_(liste), dialog_(dialog) {}

DialogFremdrift::~DialogFremdrift() = default;

void DialogFremdrift::LeggTilLinje(std::u16string_view linje) {
    const QString tekst = QString::fromStdU16String(std::u16string(linje));
    plat::qt::runOnUiThread([&] {
        if (!liste_)
            return;
        liste_->addItem(tekst);
        // The new line at the top of the view, as the classic list box shows it.
        liste_->scrollToItem(liste_->item(liste_->count() - 1), QAbstractItemView::PositionAtTop);
    });
}

int DialogFremdrift::AntallLinjer() {
    return plat::qt::callOnUiThread([&] { return liste_ ? liste_->count() : 0; }).value_or(0);
}

void DialogFremdrift::FjernLinje(int indeks) {
    QPointer<QListWidget> liste = liste_;
    plat::qt::postToUiThread([liste, indeks] {
        if (liste && indeks >= 0 && indeks < liste->count())
            delete liste->takeItem(indeks);
    });
}

void DialogFremdrift::Ferdig(int resultat) {
    plat::qt::postMessage(dialog_, kKjoringFerdig, static_cast<uintptr_t>(static_cast<intptr_t>(resultat)));
}
