/*
 * Builds the extract dialog inside a resizable scroll area and makes that area the pane's content.
 */
#include "CDockWndGAVLO.h"

#include <QtWidgets/QScrollArea>

#include "CDlgGAVLO.h"

CDockWndGAVLO::CDockWndGAVLO(GavloPanelVert vert, QWidget* forelder) : CKovlaDockablePane(forelder)
{
    setObjectName(QStringLiteral("GavloUttrekk"));
    setWindowTitle(QStringLiteral("Gavlo uttrekk"));
    // Without the closable flag the pane has no close button; it can only be moved or floated.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    rulle_ = new QScrollArea(this);
    rulle_->setWidgetResizable(true);
    rulle_->setFrameShape(QFrame::StyledPanel);
    dlg_ = new CDlgGAVLO(std::move(vert), &LagAvgrensSide, rulle_);
    rulle_->setWidget(dlg_);
    rulle_->setMinimumWidth(dlg_->sizeHint().width() + 20);
    setWidget(rulle_);
}

CDockWndGAVLO::~CDockWndGAVLO() = default;
