/*
 * Turns a file into lines through one buffer of fixed size: har() makes sure that bytes are
 * waiting at pos_, and les() takes them one at a time until the line ends. End of file, a read
 * error and Ctrl-Z are kept as flags, so every later call meets them again until aapne() resets
 * the state.
 */
#include "LinjeLeser.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferStorrelse = 1 << 16;
constexpr char kCtrlZ = 26;

std::error_code systemFeil(int nr) { return {nr, std::generic_category()}; }

} // namespace

LinjeLeser::~LinjeLeser() { lukk(); }

bool LinjeLeser::aapne(const std::string& sti, std::error_code& ec)
{
    lukk();
    fd_ = ::open(sti.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        ec = systemFeil(errno);
        return false;
    }
    // A folder opens, but reading it fails: say so at once.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        lukk();
        ec = systemFeil(EISDIR);
        return false;
    }
    buf_.resize(kBufferStorrelse);
    pos_ = slutt_ = 0;
    filslutt_ = ctrlZ_ = foerFilslutt_ = false;
    nul_ = 0;
    feil_.clear();
    ec.clear();
    return true;
}

void LinjeLeser::lukk()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool LinjeLeser::har(size_t n)
{
    while (slutt_ - pos_ < n) {
        if (filslutt_ || feil_ || fd_ < 0)
            return false;
        // Moving the unread bytes to the front leaves room behind them. Callers ask for at most 2
        // bytes, so read() never gets a length of zero, whose answer would look like the end of
        // the file.
        if (pos_ > 0) {
            std::memmove(buf_.data(), buf_.data() + pos_, slutt_ - pos_);
            slutt_ -= pos_;
            pos_ = 0;
        }
        const ssize_t lest = ::read(fd_, buf_.data() + slutt_, buf_.size() - slutt_);
        if (lest < 0) {
            if (errno == EINTR)
                continue;
            feil_ = systemFeil(errno);
            return false;
        }
        if (lest == 0)
            filslutt_ = true;
        slutt_ += static_cast<size_t>(lest);
    }
    return true;
}

LinjeLeser::Resultat LinjeLeser::les(std::string& linje, size_t maks)
{
    linje.clear();
    if (ctrlZ_)
        return Resultat::Slutt;
    if (!har(1))
        return feil_ ? Resultat::Feil : Resultat::Slutt;
    if (buf_[pos_] == kCtrlZ) {
        ctrlZ_ = true;
        foerFilslutt_ = har(2);
        return Resultat::Slutt;
    }
    for (;;) {
        if (!har(1))
            return feil_ ? Resultat::Feil : Resultat::Linje; // last line without line end
        const char c = buf_[pos_++];
        if (c == '\n')
            return Resultat::Linje;
        if (c == '\r') {
            // The line feed may lie beyond what is buffered, so har() fetches it first; a carriage
            // return without one falls through and is kept as text.
            if (har(1) && buf_[pos_] == '\n') {
                ++pos_;
                return Resultat::Linje;
            }
            if (feil_)
                return Resultat::Feil;
        }
        if (linje.size() == maks)
            return Resultat::ForLang;
        if (c == '\0')
            ++nul_;
        linje.push_back(c == '\0' ? ' ' : c);
    }
}
