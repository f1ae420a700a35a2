#pragma once
// A window that shows a window-sized picture: drawing outside a paint event
// draws into the picture (from any thread, holding lock()), and the paint
// event copies the invalidated part of it to the screen. Mouse, wheel, key
// and size events reach the window's message handler as messages.
//
//   classic                      here
//   ---------------------------  ------------------------------------------
//   GetDC(view) / ReleaseDC      lock() + surface()
//   InvalidateRect, UpdateWindow invalidate (any thread)
//   WM_SIZE                      msg::Size, lParam makeLParam(width, height)
//   WM_LBUTTONDOWN ... WM_MOUSEMOVE  msg::LButtonDown ..., wParam mk:: flags,
//                                lParam makeLParam(x, y) in window pixels
//   WM_MOUSEWHEEL                msg::MouseWheel, wParam high word delta,
//                                lParam the position in window (client) pixels
//   WM_KEYDOWN, WM_KEYUP         msg::KeyDown/KeyUp, wParam virtual key
//                                (Keys.h), lParam bit 30 set for a repeat
#include <QtWidgets/QWidget>

#include <memory>
#include <mutex>

#include "DrawTypes.h"
#include "ImageBuffer.h"
#include "Window.h"
#include "platform_qt_export.h"

namespace plat::qt {

class Surface;

class PLATFORM_QT_EXPORT Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr, ColorRef background = 0xFFFFFF);
    ~Canvas() override;

    WindowId id() const { return id_; }
    void setMessageHandler(MessageHandler handler);

    // Held while the picture is drawn on, resized or shown.
    std::recursive_mutex& lock() { return mutex_; }
    // The picture and a surface on it; use them holding lock(). A resize
    // replaces both.
    ImageBuffer& picture() { return picture_; }
    Surface& surface() { return *surface_; }

    // Any thread.
    void invalidate();
    void invalidate(const Rect& r);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    intptr_t dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void mouseMessage(QMouseEvent* e, uint32_t base);

    std::recursive_mutex mutex_;
    ImageBuffer picture_;
    std::unique_ptr<Surface> surface_;
    ColorRef background_;
    MessageHandler handler_;
    WindowId id_ = WindowId::None;
};

} // namespace plat::qt
