/*
 * Keeps an off-screen picture the size of the widget and turns Qt events into numbered messages
 * for one handler. Drawing code changes the picture under the lock and calls invalidate; the paint
 * event later copies the marked parts to the screen. The recursive mutex guards picture and
 * surface, which a resize replaces together. Input events, and messages sent through the
 * registered window id, all end in dispatch.
 */
#include "Canvas.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "Keys.h"
#include "Surface.h"

namespace plat::qt {

Canvas::Canvas(QWidget* parent, ColorRef background) : QWidget(parent), background_(background) {
    // The picture covers the whole widget, so Qt need not clear the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // At least 1 by 1, so that there is a picture to draw on even for a widget of no size.
    picture_ = ImageBuffer(std::max(1, width()), std::max(1, height()));
    picture_.fill(background_);
    surface_ = std::make_unique<Surface>(picture_);
    id_ = registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return dispatch(m, w, l); });
}

Canvas::~Canvas() {
    // Done first, since the registered function holds a pointer to this object.
    unregisterWindow(id_);
    std::lock_guard lk(mutex_);
    surface_.reset();
}

void Canvas::setMessageHandler(MessageHandler handler) { handler_ = std::move(handler); }

intptr_t Canvas::dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return handler_ ? handler_(message, wParam, lParam) : 0;
}

void Canvas::invalidate() {
    // QWidget::update is thread-safe only through the event loop.
    QMetaObject::invokeMethod(this, [this] { update(); }, Qt::AutoConnection);
}

void Canvas::invalidate(const Rect& r) {
    const QRect q(r.left, r.top, r.width(), r.height());
    // Runs at once on the widget's own thread and is queued from others, hence the rectangle is
    // captured by value.
    QMetaObject::invokeMethod(this, [this, q] { update(q); }, Qt::AutoConnection);
}

void Canvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    std::lock_guard lk(mutex_);
    for (const QRect& r : e->region())
        p.drawImage(r, picture_.image(), r);
}

void Canvas::resizeEvent(QResizeEvent*) {
    {
        std::lock_guard lk(mutex_);
        const int w = std::max(1, width());
        const int h = std::max(1, height());
        // The surface draws on the old picture, so it goes before that is replaced.
        if (w != picture_.width() || h != picture_.height()) {
            // The old picture stays in the upper left; new area gets the background.
            surface_.reset();
            ImageBuffer grown(w, h);
            grown.fill(background_);
            {
                QPainter p(&grown.image());
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(0, 0, picture_.image());
            }
            // Dots per inch become dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
            grown.setDotsPerMeter(static_cast<int32_t>(std::lround(logicalDpiX() / 0.0254)),
                                  static_cast<int32_t>(std::lround(logicalDpiY() / 0.0254)));
            picture_ = std::move(grown);
            surface_ = std::make_unique<Surface>(picture_);
        }
    }
    // Sent after the lock is released, so the handler does not run with the picture locked by this
    // event.
    dispatch(msg::Size, 0, makeLParam(width(), height()));
}

namespace {

uintptr_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uintptr_t f = 0;
    if (buttons & Qt::LeftButton)
        f |= mk::LButton;
    if (buttons & Qt::RightButton)
        f |= mk::RButton;
    if (buttons & Qt::MiddleButton)
        f |= mk::MButton;
    if (mods & Qt::ShiftModifier)
        f |= mk::Shift;
    if (mods & Qt::ControlModifier)
        f |= mk::Control;
    return f;
}

} // namespace

// base: the button's down message; up is base + 1, double click base + 2.
void Canvas::mouseMessage(QMouseEvent* e, uint32_t offset) {
    uint32_t base = 0;
    switch (e->button()) {
    case Qt::LeftButton: base = msg::LButtonDown; break;
    case Qt::RightButton: base = msg::RButtonDown; break;
    case Qt::MiddleButton: base = msg::MButtonDown; break;
    // Other buttons send no message.
    default: return;
    }
    const QPoint p = e->position().toPoint();
    dispatch(base + offset, mouseFlags(e->buttons(), e->modifiers()), makeLParam(p.x(), p.y()));
}

void Canvas::mousePressEvent(QMouseEvent* e) { mouseMessage(e, 0); }
void Canvas::mouseReleaseEvent(QMouseEvent* e) { mouseMessage(e, 1); }
// Qt sends press, release, double click, release, so the handler sees offsets 0, 1, 2, 1.
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) { mouseMessage(e, 2); }

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    dispatch(msg::MouseMove, mouseFlags(e->buttons(), e->modifiers()), makeLParam(p.x(), p.y()));
}

void Canvas::wheelEvent(QWheelEvent* e) {
    const QPoint p = e->position().toPoint();
    // Going through 16 bits keeps the sign out of the higher bits: -120 becomes 0xFF88, and wParam
    // 0xFF880000 plus the flags.
    const auto delta = static_cast<uint16_t>(static_cast<int16_t>(e->angleDelta().y()));
    dispatch(msg::MouseWheel, (static_cast<uintptr_t>(delta) << 16) | mouseFlags(e->buttons(), e->modifiers()),
             makeLParam(p.x(), p.y()));
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    const uint32_t key = virtualKeyOf(e->key());
    if (!key) {
        // The base class ignores keys without a virtual code, so the parent widget can have them.
        QWidget::keyPressEvent(e);
        return;
    }
    // The low bits hold a repeat count of 1; an auto-repeat gives 0x40000001.
    dispatch(msg::KeyDown, key, e->isAutoRepeat() ? (intptr_t{1} << 30) | 1 : 1);
}

void Canvas::keyReleaseEvent(QKeyEvent* e) {
    const uint32_t key = virtualKeyOf(e->key());
    if (!key) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    // Bits 30 and 31 mark a key that was down and is now released: 0xC0000001.
    dispatch(msg::KeyUp, key, (intptr_t{1} << 30) | (intptr_t{1} << 31) | 1);
}

} // namespace plat::qt
