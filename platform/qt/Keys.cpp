/*
 * Translates Qt key codes to virtual key numbers and offers key events to registered hooks. A
 * single event filter on the application object holds the hooks; it is created on first use, once
 * an application exists. Each key press or release that reaches a widget is turned into a KeyInfo
 * and passed from hook to hook until one swallows it.
 */
#include "Keys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>

#include <map>

namespace plat::qt {

uint32_t virtualKeyOf(int k) {
    // Qt gives digits and capital letters their ASCII codes, which are also the virtual key
    // numbers.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return static_cast<uint32_t>(k);
    // Both ranges are contiguous, so the offset carries over: F3 is 2 past F1 and gives 0x72.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vk::F1 + static_cast<uint32_t>(k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Minus: return vk::Subtract;
    default: return 0;
    }
}

namespace {

class KeyFilter final : public QObject {
public:
    std::map<int, KeyHook> hooks;
    int next = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        // Widgets only (not their windows); a key event that a widget ignores
        // goes on to its parents: see it once.
        if (!watched->isWidgetType())
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // Qt resends an ignored event to the parent widgets, so the same event at an ancestor of
        // the last target was already offered. A widget is not its own ancestor, so another event
        // for the same widget passes even if it reuses the address.
        if (ke == last_ && lastTarget_ && isAncestor(watched, lastTarget_))
            return false;
        last_ = ke;
        lastTarget_ = watched;
        KeyInfo info;
        info.virtualKey = virtualKeyOf(ke->key());
        info.down = e->type() == QEvent::KeyPress;
        info.autoRepeat = ke->isAutoRepeat();
        info.shift = ke->modifiers() & Qt::ShiftModifier;
        info.control = ke->modifiers() & Qt::ControlModifier;
        info.alt = ke->modifiers() & Qt::AltModifier;
        info.target = watched;
        // Iterating over the copy also keeps a running hook's function object alive. A hook
        // removed by another during this pass can still be called once.
        auto copy = hooks; // a hook may remove itself
        // Ids only grow and the map is sorted by id, so walking backwards starts with the latest
        // hook. Returning true stops the older hooks and the event itself.
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            if (it->second(info))
                return true;
        return false;
    }

private:
    static bool isAncestor(const QObject* a, const QObject* of) {
        for (const QObject* p = of->parent(); p; p = p->parent())
            if (p == a)
                return true;
        return false;
    }
    const QKeyEvent* last_ = nullptr;
    // Becomes null when the widget is destroyed, so the ancestor check never walks from a dead
    // object.
    QPointer<QObject> lastTarget_;
};

KeyFilter* filter() {
    static KeyFilter* f = nullptr;
    if (!f && QCoreApplication::instance()) {
        f = new KeyFilter;
        QCoreApplication::instance()->installEventFilter(f);
    }
    return f;
}

} // namespace

int addKeyHook(KeyHook hook) {
    KeyFilter* f = filter();
    if (!f)
        return 0;
    // Ids start at 1, which leaves 0 to report that there was no application to filter.
    const int id = f->next++;
    f->hooks.emplace(id, std::move(hook));
    return id;
}

void removeKeyHook(int id) {
    if (KeyFilter* f = filter())
        f->hooks.erase(id);
}

} // namespace plat::qt
