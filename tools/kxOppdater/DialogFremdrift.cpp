/*
 * Carries a worker's progress to a list widget that only the UI thread may touch. The list is held
 * by a QPointer and tested on the UI thread, so calls after the widget is gone do nothing.
 */
#include "DialogFremdrift.h"

#include <QtWidgets/QListWidget>

#include "UiThread.h"

DialogFremdrift::DialogFremdrift(QListWidget* liste, plat::qt::WindowId dialog, bool bareMedData)
    : liste_(liste), dialog_(dialog), bareMedData_(bareMedData) {}

DialogFremdrift::~DialogFremdrift() = default;

void DialogFremdrift::LeggTilLinje(std::u16string_view linje) {
    const QString tekst = QString::fromStdU16String(std::u16string(linje));
    // Capturing by reference works only because this call waits until the lambda has run.
    plat::qt::runOnUiThread([&] {
        if (!liste_)
            return;
        liste_->addItem(tekst);
        // The new line at the top of the view, as the classic list box shows it.
        liste_->scrollToItem(liste_->item(liste_->count() - 1), QAbstractItemView::PositionAtTop);
    });
}

int DialogFremdrift::AntallLinjer() {
    return plat::qt::callOnUiThread([&] {
               if (!liste_)
                   return 0;
               int n = 0;
               // Counts from the top and stops at the first line without data: three backup lines
               // followed by five progress lines give 3.
               while (n < liste_->count() && (!bareMedData_ || liste_->item(n)->data(Qt::UserRole).isValid()))
                   ++n;
               return n;
           })
        .value_or(0);
}

void DialogFremdrift::FjernLinje(int indeks) {
    // The posted lambda may run after this object is gone, so it holds its own copy of the pointer
    // and not this.
    QPointer<QListWidget> liste = liste_;
    plat::qt::postToUiThread([liste, indeks] {
        if (liste && indeks >= 0 && indeks < liste->count())
            delete liste->takeItem(indeks);
    });
}

void DialogFremdrift::Ferdig(int resultat) {
    plat::qt::postMessage(dialog_, kKjoringFerdig, static_cast<uintptr_t>(static_cast<intptr_t>(resultat)));
}
