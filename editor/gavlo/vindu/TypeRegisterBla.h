#pragma once
// Dialog 20338 "Objektkatalog": the type registries of an extract's archives
// as one tree, each type's description as the item's tip.
#include <filesystem>
#include <vector>

#include "Dialog.h"
#include "Objektkatalog.h"

class QPushButton;
class QTreeWidget;

class TypeRegisterBla : public plat::qt::Dialog {
public:
    enum : int { IDD = 20338, IDC_TRE = 1576, IDC_SKRIV = 13195 };

    TypeRegisterBla(const std::vector<KatalogNode>& tre, QWidget* eier = nullptr);
    QTreeWidget* Tre() const { return m_tre; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTreeWidget* m_tre = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_skriv = nullptr;
    int m_hoyreMarg = 0, m_bunnMarg = 0;
};

// The 16 by 16 picture of a tree item (KatalogBilde).
class QIcon;
QIcon KatalogIkon(int bilde);

// Shows the catalogues modally; returns when the dialog ends.
void VisObjektkatalog(QWidget* eier, const std::vector<KatalogOppforing>& liste);

// The catalogues of the extract folder (absolute) shown; an error box when
// the extract's task cannot be read.
void VisObjektkatalogForUttrekk(QWidget* eier, const std::filesystem::path& mappe);
