/*
 * Offers cursor, mouse capture, bell and resolution calls that hand their Qt work to the UI
 * thread. Windows are named by id and looked up again when the work runs there, so one closed in
 * the meantime is skipped. The wanted capture is also kept in an atomic, which lets mouseCapture
 * answer without asking Qt.
 */
#include "Desktop.h"

#include <QtCore/QPointer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <cmath>

#include "UiThread.h"

namespace plat::qt {
namespace {

Qt::CursorShape shapeOf(StdCursor c) {
    switch (c) {
    case StdCursor::IBeam: return Qt::IBeamCursor;
    case StdCursor::Wait: return Qt::WaitCursor;
    case StdCursor::Cross: return Qt::CrossCursor;
    case StdCursor::UpArrow: return Qt::UpArrowCursor;
    case StdCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case StdCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case StdCursor::SizeWE: return Qt::SizeHorCursor;
    case StdCursor::SizeNS: return Qt::SizeVerCursor;
    case StdCursor::SizeAll: return Qt::SizeAllCursor;
    case StdCursor::No: return Qt::ForbiddenCursor;
    case StdCursor::Hand: return Qt::PointingHandCursor;
    case StdCursor::AppStarting: return Qt::BusyCursor;
    case StdCursor::Help: return Qt::WhatsThisCursor;
    // Arrow and unknown values both end here.
    default: return Qt::ArrowCursor;
    }
}

QWidget* widgetOf(WindowId id) { return qobject_cast<QWidget*>(windowObject(id)); }

// The id of the window last asked to capture, or 0 after a release.
std::atomic<uint64_t> captured{0};

} // namespace

void setCursor(WindowId window, StdCursor cursor) {
    postToUiThread([window, cursor] {
        if (QWidget* w = widgetOf(window))
            w->setCursor(shapeOf(cursor));
    });
}

void setBusyCursor(bool on) {
    postToUiThread([on] {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // Qt stacks override cursors, so each true needs its own false; a false with an empty
        // stack does nothing.
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
}

bool captureMouse(WindowId window) {
    if (!isWindow(window))
        return false;
    // Set before the grab is handed over, so mouseCapture may name the window slightly before Qt
    // has grabbed the mouse.
    captured = static_cast<uint64_t>(window);
    postToUiThread([window] {
        if (QWidget* w = widgetOf(window))
            w->grabMouse();
    });
    return true;
}

void releaseMouse() {
    captured = 0;
    postToUiThread([] {
        if (QWidget* w = QWidget::mouseGrabber())
            w->releaseMouse();
    });
}

WindowId mouseCapture() {
    const auto id = static_cast<WindowId>(captured.load());
    // A window closed while holding the capture is reported as None.
    return isWindow(id) ? id : WindowId::None;
}

bool confineCursor(WindowId window) { return captureMouse(window); }

void freeCursor() { releaseMouse(); }

void beep() {
    postToUiThread([] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    });
}

int32_t dpiOf(WindowId window) {
    auto dpi = callOnUiThread([window]() -> int32_t {
        if (QWidget* w = widgetOf(window))
            return w->logicalDpiX();
        // Without such a window the primary screen decides, and 0 stands for no answer.
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            if (QScreen* s = app->primaryScreen())
                return static_cast<int32_t>(std::lround(s->logicalDotsPerInchX()));
        return 0;
    });
    return dpi && *dpi > 0 ? *dpi : 96;
}

int32_t scaleForDpi(WindowId window, int32_t length) {
    const int64_t dpi = dpiOf(window);
    // Multiplied in 64 bits, as the product can exceed 32.
    const int64_t v = static_cast<int64_t>(length) * dpi;
    // Rounded half away from zero, as MulDiv does.
    return static_cast<int32_t>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

} // namespace plat::qt
