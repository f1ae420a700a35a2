#pragma once
// The extract pane: a dockable pane holding the extract dialog in a scroll
// area, so that the whole dialog can be reached in a low window. The main
// frame makes it when the extract mode first begins and shows it only while
// the mode is on.
#include "CKovlaDockablePane.h"

class CDlgGAVLO;
class QScrollArea;
struct GavloPanelVert;

class CDockWndGAVLO : public CKovlaDockablePane {
public:
    CDockWndGAVLO(GavloPanelVert vert, QWidget* forelder);
    ~CDockWndGAVLO() override;

    CDlgGAVLO* Dialog() const { return dlg_; }

private:
    QScrollArea* rulle_ = nullptr;
    CDlgGAVLO* dlg_ = nullptr;
};

inline CDlgGAVLO* HentGavloDialog(const CDockWndGAVLO* panel) { return panel ? panel->Dialog() : nullptr; }
