#pragma once
// "Lag, sjikt og utvalg": the draw layers and group selections of the
// foreground layer's rules, switched on and off with check boxes. The flags
// are stored when the dialog closes, however it closes.
#include <memory>

#include "cKovlaDialog.h"

class CLagAdmin;
class QTreeWidget;
class QTreeWidgetItem;
class cDatalag;
class cTegneregler;

class dlgTegnUtvalg : public cKovlaDialog {
public:
    dlgTegnUtvalg(CLagAdmin& admin, QWidget* forelder);
    QTreeWidget* Tre() const { return tre_; }

    // Item kinds (the item's data).
    enum : int { kLag = -1, kUtvalg = -2, kSjikt = -4 };

protected:
    void OnInitDialog() override;
    void onCancel() override;

private:
    void fyll();
    void lagre(QTreeWidgetItem* post);

    CLagAdmin& admin_;
    std::shared_ptr<cDatalag> lag_;
    std::shared_ptr<cTegneregler> regler_;
    QTreeWidget* tre_ = nullptr;
};
