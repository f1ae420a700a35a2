#include "Notify.h"

#include <cstdio>
#include <mutex>
#include <string>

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

} // namespace

NotifyHook setNotifyHook(NotifyHook hook) {
    std::lock_guard lock(hookMutex());
    NotifyHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

NotifyAnswer notify(const NotifyRequest& request) {
    NotifyHook hook;
    {
        std::lock_guard lock(hookMutex());
        hook = currentHook();
    }
    // Called outside the lock: a hook may wait for the UI thread, which may notify too.
    return hook ? hook(request) : writeToStderr(request);
}

void debugOutput(std::u16string_view text) {
    NotifyRequest request;
    request.kind = NotifyKind::Debug;
    request.text = text;
    notify(request);
}

} // namespace plat
