#pragma once
// A file-size limit for this process while it lives, as a full disk gives
// it: writes beyond it fail (EFBIG) instead of ending the process.
#include <sys/resource.h>

#include <csignal>

namespace tirbotest {

class Filgrense {
public:
    explicit Filgrense(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_For);
        m_Signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_For;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~Filgrense()
    {
        setrlimit(RLIMIT_FSIZE, &m_For);
        std::signal(SIGXFSZ, m_Signal);
    }
    Filgrense(const Filgrense&) = delete;
    Filgrense& operator=(const Filgrense&) = delete;

private:
    rlimit m_For{};
    void (*m_Signal)(int) = nullptr;
};

} // namespace tirbotest
