#include "UT_Filvakt.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

UT_Filvakt::UT_Filvakt(const std::filesystem::path& fil, bool flyttSlutter)
    : m_Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_FlyttSlutter(flyttSlutter)
{
    if (m_Fd < 0)
        return;
    // The magic links of /proc lead to the file a descriptor holds: they
    // are the one link followed.
    const bool beskrivelse = fil.native().rfind("/proc/self/fd/", 0) == 0;
    m_Wd = ::inotify_add_watch(m_Fd, fil.c_str(),
                               IN_MODIFY | IN_MOVE_SELF | IN_DELETE_SELF | (beskrivelse ? 0 : IN_DONT_FOLLOW));
}

UT_Filvakt::~UT_Filvakt()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool UT_Filvakt::InnholdEndret()
{
    if (m_Wd < 0)
        return m_Endret;
    alignas(inotify_event) char b[4096];
    for (ssize_t n; !m_Flyttet && (n = ::read(m_Fd, b, sizeof b)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (ssize_t p = 0; p < n && !m_Flyttet;) {
            const auto* h = reinterpret_cast<const inotify_event*>(b + p);
            if (h->mask & IN_MOVE_SELF)
                m_Flyttet = m_FlyttSlutter;
            else if (h->mask & (IN_MODIFY | IN_DELETE_SELF | IN_IGNORED | IN_Q_OVERFLOW))
                m_Endret = true;
            p += static_cast<ssize_t>(sizeof(inotify_event) + h->len);
        }
    }
    return m_Endret;
}
