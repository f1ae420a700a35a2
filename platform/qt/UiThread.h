#pragma once
// Work that must run on the UI thread (widgets, dialogs, message boxes) asked
// for from any thread, and the start of shutdown.
//
// The UI thread is the thread of the QCoreApplication object. A request from
// the UI thread itself runs at once; from another thread it is queued to the
// UI thread and the caller waits for it, handling meanwhile what is sent to
// its own thread. A request answers Cancel (false, nothing, dialog::Cancel)
// without running when shutdown has started before the UI thread took it;
// beginShutdown also ends the open dialogs with dialog::Cancel, so workers
// waiting on them are let go as soon as the UI thread returns to its loop.
// A request that is already running is waited for: its body may use the
// waiting thread's data.
//
//   classic pattern                                here
//   ---------------------------------------------  -------------------------------
//   DoModal on a worker thread                     runModal([&] { ...exec... })
//   MessageBox on a worker thread                  plat::notify (installNotifyHook)
//   IDOK, IDCANCEL                                 dialog::Ok, dialog::Cancel
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform_qt_export.h"

class QDialog;

namespace plat::qt {

namespace dialog {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
} // namespace dialog

// True on the UI thread, and on any thread when there is no application
// object (a program without a user interface).
PLATFORM_QT_EXPORT bool isUiThread();

// Runs body on the UI thread and waits for it. False (Cancel) when shutdown
// had started before it ran; body then never runs.
PLATFORM_QT_EXPORT bool runOnUiThread(const std::function<void()>& body);

// Queues body to the UI thread without waiting (runs it at once on the UI
// thread). Dropped once shutdown has started.
PLATFORM_QT_EXPORT void postToUiThread(std::function<void()> body);

// The same with a result; nothing for Cancel.
template <class F>
auto callOnUiThread(F&& body) -> std::optional<std::invoke_result_t<F&>> {
    std::optional<std::invoke_result_t<F&>> result;
    runOnUiThread([&] { result.emplace(body()); });
    return result;
}

// Shows a modal dialog from any thread: body runs on the UI thread, makes and
// executes the dialog (execDialog), reads what it needs and returns the
// result. dialog::Cancel when shutdown had started.
PLATFORM_QT_EXPORT int runModal(const std::function<int()>& body);

// From the UI thread while it runs the body of another thread's runModal
// (a dialog's "Apply"): body runs on that thread, which waits for the
// dialog, and the UI thread goes on with its events (the user's input held
// back) until body has run. False, without running body, when no such thread
// waits or shutdown has started.
PLATFORM_QT_EXPORT bool runOnModalCaller(const std::function<void()>& body);

// QDialog::exec with the results normalised: Accepted gives dialog::Ok,
// Rejected dialog::Cancel, any other result stays (12877 ...).
PLATFORM_QT_EXPORT int execDialog(QDialog& dialog);

// Starts shutdown: queued and later requests answer Cancel, waiting sends give
// up, and open dialogs are ended with dialog::Cancel (on the UI thread). Any
// thread; calling it again does nothing.
PLATFORM_QT_EXPORT void beginShutdown();
// Ends the open dialogs and message boxes with dialog::Cancel and closes open
// popup menus, as a user's cancel would; nothing else changes (the UI thread
// at once, any other thread queues it).
PLATFORM_QT_EXPORT void cancelOpenDialogs();
PLATFORM_QT_EXPORT bool shutdownStarted();
// Undoes beginShutdown (a shutdown that the user called off; tests).
PLATFORM_QT_EXPORT void cancelShutdown();

// Makes plat::notify show its message boxes (QMessageBox) on the UI thread
// from any thread; after shutdown has started it answers Cancel.
PLATFORM_QT_EXPORT void installNotifyHook();

} // namespace plat::qt
