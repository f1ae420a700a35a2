/*
 * Holds one process-wide hook in an atomic and calls it with true, then false, around an object's
 * life, using the copy taken at construction.
 */
#include "WaitCursor.h"

#include <atomic>

namespace {

std::atomic<ZsAccessWaitCursorHook> waitCursorHook{nullptr};

}  // namespace

extern "C" ZsAccessWaitCursorHook ZsAccessSetWaitCursorHook(ZsAccessWaitCursorHook hook)
{
    return waitCursorHook.exchange(hook);
}

namespace zsaccess {

WaitCursor::WaitCursor() : m_hook(waitCursorHook.load())
{
    if (m_hook != nullptr)
        m_hook(true);
}

WaitCursor::~WaitCursor()
{
    if (m_hook != nullptr)
        m_hook(false);
}

}  // namespace zsaccess
