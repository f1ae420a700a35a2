/*
 * Carries messages from code without a user interface to a single process-wide hook, or to
 * standard error when no hook is set. notify() hands a request straight to callHook() or, while
 * the calling thread has a deferral alive, copies it into that thread's list. The outermost
 * deferral to end sends the list through callHook() in the order it came. A mutex guards the hook;
 * the depth and the list are thread-local and need no lock.
 */
#include "Notify.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Utf.h"

namespace plat {

namespace {

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

NotifyHook& currentHook() {
    static NotifyHook hook;
    return hook;
}

const char* kindLabel(NotifyKind kind) {
    switch (kind) {
    case NotifyKind::Info: return "info";
    case NotifyKind::Warning: return "warning";
    case NotifyKind::Error: return "error";
    case NotifyKind::Question: return "question";
    case NotifyKind::Debug: return "debug";
    }
    return "";
}

NotifyAnswer writeToStderr(const NotifyRequest& request) {
    std::string line = kindLabel(request.kind);
    line += ": ";
    if (!request.title.empty()) {
        line += toUtf8(request.title);
        line += ": ";
    }
    line += toUtf8(request.text);
    if (line.back() != '\n')
        line += '\n';
    // One write, so that lines from several threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return request.defaultAnswer;
}

// The boxes kept back on this thread while a deferral lives.
struct Deferred {
    NotifyKind kind;
    // Owned copies: a request holds only views, and the caller's text may be gone by the time the
    // list is shown.
    std::u16string title;
    std::u16string text;
};
thread_local int t_deferDepth = 0;
thread_local std::vector<Deferred> t_deferred;

NotifyAnswer callHook(const NotifyRequest& request) {
    NotifyHook hook;
    {
        std::lock_guard lock(hookMutex());
        hook = currentHook();
    }
    // Called outside the lock: a hook may wait for the UI thread, which may notify too.
    return hook ? hook(request) : writeToStderr(request);
}

} // namespace

NotifyDeferral::NotifyDeferral() {
    ++t_deferDepth;
}

NotifyDeferral::~NotifyDeferral() {
    if (--t_deferDepth > 0)
        return;
    std::vector<Deferred> kept;
    // The list is emptied before any hook runs, so a hook that opens and ends its own deferral on
    // this thread neither shows these boxes again nor changes the vector being walked.
    kept.swap(t_deferred);
    for (const Deferred& d : kept) {
        NotifyRequest r;
        r.kind = d.kind;
        r.title = d.title;
        r.text = d.text;
        callHook(r);
    }
}

NotifyHook setNotifyHook(NotifyHook hook) {
    std::lock_guard lock(hookMutex());
    NotifyHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

NotifyAnswer notify(const NotifyRequest& request) {
    if (t_deferDepth > 0 && request.buttons == NotifyButtons::Ok && request.kind != NotifyKind::Debug) {
        t_deferred.push_back({request.kind, std::u16string(request.title), std::u16string(request.text)});
        return request.defaultAnswer;
    }
    return callHook(request);
}

void debugOutput(std::u16string_view text) {
    NotifyRequest request;
    request.kind = NotifyKind::Debug;
    request.text = text;
    notify(request);
}

} // namespace plat
