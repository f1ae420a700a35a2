#pragma once
// The progress of a run shown in a dialog's list: lines are added on the
// dialog's thread and the worker waits for that; removals and the end of the
// run are posted.
#include <QtCore/QPointer>

#include "OppdateringBase.h"
#include "Window.h"

class QListWidget;

// The message that ends a run at the dialog; wParam is the result.
inline constexpr uint32_t kKjoringFerdig = plat::qt::msg::User + 1;

class DialogFremdrift : public Fremdrift {
public:
    // With bareMedData the count is that of the lines that carry item data
    // (the restore's backup lines, first in the list, which the worker
    // removes by index); the progress lines come after them.
    DialogFremdrift(QListWidget* liste, plat::qt::WindowId dialog, bool bareMedData = false);
    ~DialogFremdrift() override;

    void LeggTilLinje(std::u16string_view linje) override;
    int AntallLinjer() override;
    void FjernLinje(int indeks) override;
    void Ferdig(int resultat) override;

private:
    QPointer<QListWidget> liste_;
    plat::qt::WindowId dialog_;
    bool bareMedData_;
};
