/*
 * Serves reads as pointers straight into one read-only mapping of a whole file. Hent answers from
 * the mapping it holds when that covers the bytes, and otherwise maps the file at its present
 * size. A change of fd goes through Slipp first, which unmaps and also clears an earlier failure.
 */
#include "LC_RbKart.h"

#include <sys/mman.h>
#include <sys/stat.h>

const uint8_t* LC_RbKart::Hent(int fd, uint64_t pos, uint64_t storrelse)
{
    const auto dekker = [&] { return pos <= lengde_ && storrelse <= lengde_ - pos; };
    if (fd != fd_) {
        Slipp();
        fd_ = fd;
    }
    if (adr_ && dekker())
        return static_cast<const uint8_t*>(adr_) + pos;
    if (feilet_ || fd < 0)
        return nullptr;
    // Only what the file holds now is mapped: a page past its end is not
    // to be touched.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0 || static_cast<uint64_t>(st.st_size) < pos + storrelse)
        return nullptr;
    const size_t ny = static_cast<size_t>(st.st_size);
    void* adr = ::mmap(nullptr, ny, PROT_READ, MAP_SHARED, fd, 0);
    if (adr == MAP_FAILED) {
        feilet_ = true;
        return nullptr;
    }
    // The old mapping goes only once the new one stands, and pointers handed out from it end here.
    if (adr_)
        ::munmap(adr_, lengde_);
    adr_ = adr;
    lengde_ = ny;
    return static_cast<const uint8_t*>(adr_) + pos;
}

void LC_RbKart::Slipp()
{
    if (adr_)
        ::munmap(adr_, lengde_);
    adr_ = nullptr;
    lengde_ = 0;
    fd_ = -1;
    feilet_ = false;
}
