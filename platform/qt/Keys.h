#pragma once
// Keys: virtual key numbers (the classic VK_ values) for Qt keys, and key
// hooks that see every key event of the program before its window does (what
// a thread keyboard hook was).
#include <cstdint>
#include <functional>

#include "platform_qt_export.h"

class QKeyEvent;
class QObject;

namespace plat::qt {

namespace vk {
inline constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                          Pause = 0x13, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
                          Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D,
                          Delete = 0x2E, F1 = 0x70, Add = 0x6B, Subtract = 0x6D;
// '0'...'9' and 'A'...'Z' are their ASCII codes; F1 ... F24 follow each other.
} // namespace vk

// The virtual key of a Qt key (Qt::Key), 0 for keys without one.
PLATFORM_QT_EXPORT uint32_t virtualKeyOf(int qtKey);

struct KeyInfo {
    uint32_t virtualKey = 0;
    bool down = true;
    bool autoRepeat = false;
    bool shift = false, control = false, alt = false;
    QObject* target = nullptr; // the object the key goes to (the focus)
};

// A hook returns true to swallow the key. Hooks run on the UI thread, newest
// first; add and remove them there.
using KeyHook = std::function<bool(const KeyInfo&)>;
PLATFORM_QT_EXPORT int addKeyHook(KeyHook hook);
PLATFORM_QT_EXPORT void removeKeyHook(int id);

} // namespace plat::qt
