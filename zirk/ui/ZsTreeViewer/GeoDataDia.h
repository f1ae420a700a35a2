#pragma once
// The viewer's dialog: one model object as a tree, with the label of the
// diagnostics switch that opened it above the tree.
#include <string>

#include "ResizingDialog.h"

class QLabel;
class QTreeWidget;
class ZdaPrivateArchive;
class ZdiActionSequence;
class ZdiComplexTransaction;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiListAttribute;
class ZdiRequest;
class ZdiResult;

namespace ztv {

class GeoDataDia : public ResizingDialog {
public:
    static constexpr unsigned templateId = 1010;
    static constexpr int treeId = 1002;
    static constexpr int labelId = 1004;

    // The object to show; an entry sets exactly one. Not owned.
    const ZdiGeodataSet* geodataSet = nullptr;
    const ZdiComposedTypeRegistry* typeRegistry = nullptr;
    const ZdiActionSequence* actionSequence = nullptr;
    const ZdiRequest* request = nullptr;
    const ZdiResult* result = nullptr;
    const ZdiConflictSet* conflictSet = nullptr;
    const ZdiComplexTransaction* complexTransaction = nullptr;
    const ZdiListAttribute* listAttribute = nullptr;
    const ZdaPrivateArchive* privateArchive = nullptr;

    // caption may be null (the title stays "GeoData").
    GeoDataDia(QWidget* parent, const char* caption);
    ~GeoDataDia() override;

    // Fills the tree and the label; call once before the dialog runs.
    void initDialog(const std::string& label);

    QTreeWidget* tree() const { return tree_; }

private:
    const char* caption_;
    QTreeWidget* tree_;
    QLabel* label_;
};

} // namespace ztv
