// Every flush to the disk the process asks of the C library, counted: the
// test program defines the library's flushing functions itself (and exports
// them, so that the shared libraries it loads call them too), counts each
// call and passes it on to the library's own. Nothing of the file base is
// asked what it flushed.
#include "SynkTeller.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<long> g_antall{0};

template <class F>
F neste(const char* navn)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, navn));
}

} // namespace

long SynkAntall()
{
    return g_antall.load();
}

extern "C" {

int fsync(int fd)
{
    ++g_antall;
    static const auto f = neste<int (*)(int)>("fsync");
    return f ? f(fd) : (errno = ENOSYS, -1);
}

int fdatasync(int fd)
{
    ++g_antall;
    static const auto f = neste<int (*)(int)>("fdatasync");
    return f ? f(fd) : (errno = ENOSYS, -1);
}

int syncfs(int fd) noexcept
{
    ++g_antall;
    static const auto f = neste<int (*)(int)>("syncfs");
    return f ? f(fd) : (errno = ENOSYS, -1);
}

void sync() noexcept
{
    ++g_antall;
    static const auto f = neste<void (*)()>("sync");
    if (f)
        f();
}

int sync_file_range(int fd, off64_t fra, off64_t antall, unsigned int flagg)
{
    ++g_antall;
    static const auto f = neste<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return f ? f(fd, fra, antall, flagg) : (errno = ENOSYS, -1);
}

int msync(void* adr, size_t lengde, int flagg)
{
    ++g_antall;
    static const auto f = neste<int (*)(void*, size_t, int)>("msync");
    return f ? f(adr, lengde, flagg) : (errno = ENOSYS, -1);
}

} // extern "C"
