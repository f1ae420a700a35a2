/*
 * Until TillatLukking is called, a close request becomes command 32782 for the main window.
 */
#include "CKovlaFrame.h"

#include <QtGui/QCloseEvent>

#include "KovlaUi.h"
#include "Window.h"

CKovlaFrame::CKovlaFrame(QWidget* forelder)
    : QMdiSubWindow(forelder, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowMinMaxButtonsHint)
{
}

CKovlaFrame::~CKovlaFrame() = default;

void CKovlaFrame::closeEvent(QCloseEvent* e)
{
    if (kanLukkes_) {
        QMdiSubWindow::closeEvent(e);
        return;
    }
    // Qt delivers close events already accepted, so without this the frame would still close.
    e->ignore();
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), plat::qt::msg::Command, 32782, 0);
}
