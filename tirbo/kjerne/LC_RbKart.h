#pragma once
// The ring-buffer file mapped read-only, for reads of its records where
// they lie instead of copied blocks. It covers the file as it was when
// mapped (records written later are mapped anew when first read) and is
// let go with the stream it was made from.
#include <cstddef>
#include <cstdint>

class LC_RbKart {
public:
    LC_RbKart() = default;
    ~LC_RbKart() { Slipp(); }
    LC_RbKart(const LC_RbKart&) = delete;
    LC_RbKart& operator=(const LC_RbKart&) = delete;

    // The bytes [pos, pos + storrelse) of the file of fd, mapped anew when
    // the mapping does not reach them; null when the file does not hold
    // them or cannot be mapped (the caller reads them then).
    const uint8_t* Hent(int fd, uint64_t pos, uint64_t storrelse);
    void Slipp();

private:
    void* adr_ = nullptr;
    size_t lengde_ = 0;
    int fd_ = -1;
    // A file that cannot be mapped is not tried again until let go.
    bool feilet_ = false;
};
