#pragma once
// Window handles and messages.
//
// A window is any QObject (as a rule a QWidget) that registers itself with a
// message handler; it then has an opaque number, its WindowId, that other
// threads may keep and pass around. Messages are (number, wParam, lParam)
// triples as the system's code gives them; they arrive as Qt events on the
// thread the window lives on and are handed to its handler there.
//
//   classic call                 here
//   ---------------------------  ---------------------------------------------
//   HWND                         WindowId (WindowId::None for none)
//   IsWindow(h)                  isWindow(id)
//   PostMessage(h, m, w, l)      postMessage(id, m, w, l)        -> bool
//   SendMessage(h, m, w, l)      sendMessage(id, m, w, l)        -> optional
//   SendMessageTimeout(...)      sendMessageTimeout(id, m, w, l, ms)
//   RegisterWindowMessage(name)  registerMessage(name)
//   SetTimer(h, id, ms, 0)       setTimer(id, timerId, ms)  (msg::Timer arrives)
//   KillTimer(h, id)             killTimer(id, timerId)
//   WM_USER, WM_APP, WM_TIMER..  msg::User, msg::App, msg::Timer ...
//   MAKELPARAM, LOWORD, HIWORD   makeLParam, lowWord, highWord
//
// Sending from the window's own thread calls the handler at once. Sending from
// another thread waits until the window's thread has handled the message;
// while a thread waits it handles the messages and calls that are sent to it,
// so two threads that send to each other do not lock up. A message to a
// handle whose window has gone fails: post returns false, send returns
// nothing. Once shutdown has started (see UiThread.h) a waiting send returns
// nothing too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform_qt_export.h"

class QObject;

namespace plat::qt {

enum class WindowId : uint64_t { None = 0 };

// The handler returns the message's result (what send gives back).
using MessageHandler = std::function<intptr_t(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

// Message numbers that the layer delivers itself; they keep the classic values
// so that numbers written as WM_USER + n keep their meaning.
namespace msg {
inline constexpr uint32_t Size = 0x0005;
inline constexpr uint32_t KeyDown = 0x0100;
inline constexpr uint32_t KeyUp = 0x0101;
inline constexpr uint32_t Command = 0x0111;       // wParam: low word id, high word notification
inline constexpr uint32_t Timer = 0x0113;         // wParam: timer id
inline constexpr uint32_t MouseMove = 0x0200;     // wParam: mouse key flags, lParam: makeLParam(x, y)
inline constexpr uint32_t LButtonDown = 0x0201;
inline constexpr uint32_t LButtonUp = 0x0202;
inline constexpr uint32_t LButtonDblClk = 0x0203;
inline constexpr uint32_t RButtonDown = 0x0204;
inline constexpr uint32_t RButtonUp = 0x0205;
inline constexpr uint32_t RButtonDblClk = 0x0206;
inline constexpr uint32_t MButtonDown = 0x0207;
inline constexpr uint32_t MButtonUp = 0x0208;
inline constexpr uint32_t MButtonDblClk = 0x0209;
inline constexpr uint32_t MouseWheel = 0x020A;    // wParam: high word delta (120 a notch), low word flags
inline constexpr uint32_t User = 0x0400;
inline constexpr uint32_t App = 0x8000;
inline constexpr uint32_t FirstRegistered = 0xC000;
inline constexpr uint32_t LastRegistered = 0xFFFF;
} // namespace msg

// Mouse key flags in wParam of mouse messages.
namespace mk {
inline constexpr uintptr_t LButton = 0x0001;
inline constexpr uintptr_t RButton = 0x0002;
inline constexpr uintptr_t Shift = 0x0004;
inline constexpr uintptr_t Control = 0x0008;
inline constexpr uintptr_t MButton = 0x0010;
} // namespace mk

constexpr intptr_t makeLParam(int32_t low, int32_t high) {
    return static_cast<intptr_t>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                                       (static_cast<uint32_t>(high) << 16)));
}
constexpr uint16_t lowWord(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFFu); }
constexpr uint16_t highWord(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFFu); }
// The signed coordinates packed by makeLParam.
constexpr int32_t xOfLParam(intptr_t l) { return static_cast<int16_t>(lowWord(static_cast<uintptr_t>(l))); }
constexpr int32_t yOfLParam(intptr_t l) { return static_cast<int16_t>(highWord(static_cast<uintptr_t>(l))); }

// Registers target, which must live on the calling thread, as a window. The
// handle dies with the target (or with unregisterWindow); handle numbers are
// never used twice in a process. Registering a registered target again
// replaces its handler and keeps its handle.
PLATFORM_QT_EXPORT WindowId registerWindow(QObject* target, MessageHandler handler);
// Any thread. Pending posted messages of the window are dropped.
PLATFORM_QT_EXPORT void unregisterWindow(WindowId id);
PLATFORM_QT_EXPORT bool isWindow(WindowId id);
// The registered object, or null. Use it only on the window's thread.
PLATFORM_QT_EXPORT QObject* windowObject(WindowId id);
PLATFORM_QT_EXPORT WindowId windowIdOf(const QObject* target);

PLATFORM_QT_EXPORT bool postMessage(WindowId id, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
PLATFORM_QT_EXPORT std::optional<intptr_t> sendMessage(WindowId id, uint32_t message, uintptr_t wParam = 0,
                                                       intptr_t lParam = 0);
// As sendMessage, but gives up (returning nothing) after timeoutMs; a message
// given up on before its window took it is not delivered.
PLATFORM_QT_EXPORT std::optional<intptr_t> sendMessageTimeout(WindowId id, uint32_t message, uintptr_t wParam,
                                                              intptr_t lParam, uint32_t timeoutMs);

// The same number for the same name (compared without regard to ASCII case)
// for the life of the process, from msg::FirstRegistered up; 0 for an empty
// name or when the range is used up.
PLATFORM_QT_EXPORT uint32_t registerMessage(std::string_view name);

// Window timers: msg::Timer with wParam = timerId reaches the window every
// intervalMs until killed. Setting a running timer again restarts it with the
// new interval. Any thread; false when the window is gone.
PLATFORM_QT_EXPORT bool setTimer(WindowId id, uint32_t timerId, uint32_t intervalMs);
PLATFORM_QT_EXPORT bool killTimer(WindowId id, uint32_t timerId);

} // namespace plat::qt
