#pragma once
// Where non-UI code would show a message box or write debug output, it calls
// notify(); a program with a user interface installs a hook that shows the box
// on its UI thread. The default hook writes to standard error and answers with
// the default button.
#include <functional>
#include <string_view>

#include "platform_base_export.h"

namespace plat {

enum class NotifyKind { Info, Warning, Error, Question, Debug };

// Buttons and answers, as the suite's message boxes have them.
enum class NotifyButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class NotifyAnswer { Ok, Cancel, Yes, No, Retry };

struct NotifyRequest {
    NotifyKind kind = NotifyKind::Info;
    std::u16string_view title;
    std::u16string_view text;
    NotifyButtons buttons = NotifyButtons::Ok;
    NotifyAnswer defaultAnswer = NotifyAnswer::Ok;
};

using NotifyHook = std::function<NotifyAnswer(const NotifyRequest&)>;

// Installs a hook (an empty one restores the default); returns the previous one.
PLATFORM_BASE_EXPORT NotifyHook setNotifyHook(NotifyHook hook);
PLATFORM_BASE_EXPORT NotifyAnswer notify(const NotifyRequest& request);
// Debug output (OutputDebugString): goes to the hook as NotifyKind::Debug.
PLATFORM_BASE_EXPORT void debugOutput(std::u16string_view text);

// While one lives on a thread (it goes with a lock the thread holds), boxes
// that only inform (one OK button) are not shown: they are kept and shown
// when the outermost one on the thread ends, after the lock is gone, and the
// call answers with the default button at once. A question still waits for
// its answer. Declare it before the lock guard, so that it ends after it.
class PLATFORM_BASE_EXPORT NotifyDeferral {
public:
    NotifyDeferral();
    ~NotifyDeferral();
    NotifyDeferral(const NotifyDeferral&) = delete;
    NotifyDeferral& operator=(const NotifyDeferral&) = delete;
};

} // namespace plat
