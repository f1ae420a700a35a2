/*
 * Looks up and stores ids in an open-addressed hash table with linear probing. A look-up hashes
 * the id, asks its filter bit, then walks the slots and reads an entry's text only when the slot's
 * mark matches. Stores go through FinnEllerLag, which grows the table first, so that a free slot
 * is left to end the walk.
 */
#include "GmlIdKart.h"

#include <cstring>

namespace {

// An id's hash, four units a word with a multiply between: ids are short,
// and a document's features ask for theirs several times each. The slot
// comes from the low bits, the mark from the high ones, so both are mixed.
size_t idHash(std::u16string_view id)
{
    constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
    const char16_t* p = id.data();
    size_t n = id.size();
    uint64_t h = K ^ (n * 0xC2B2AE3D27D4EB4Full);
    for (; n >= 4; n -= 4, p += 4) {
        uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * K;
        h ^= h >> 29;
    }
    if (n > 0) {
        // The last units one by one: a copy of a size not known is a call.
        uint64_t w = p[0];
        if (n > 1)
            w |= static_cast<uint64_t>(p[1]) << 16;
        if (n > 2)
            w |= static_cast<uint64_t>(p[2]) << 32;
        h = (h ^ w) * K;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

uint64_t idMerke(size_t hash)
{
    return static_cast<uint64_t>(hash) >> 32 << 32;
}

uint32_t idIndeks(uint64_t plass)
{
    return static_cast<uint32_t>(plass);
}

} // namespace

size_t GmlIdKart::plass(std::u16string_view id, size_t hash) const
{
    const size_t maske = plasser_.size() - 1;
    const uint64_t m = idMerke(hash);
    // The walk stops only at the id or at a free slot, so the table must be non-empty and never
    // full. The mask wraps correctly only for a power of two, which 1024 doubled keeps.
    for (size_t i = hash & maske;; i = (i + 1) & maske) {
        const uint64_t p = plasser_[i];
        if (p == 0)
            return i;
        if ((p & ~uint64_t{0xFFFFFFFF}) != m)
            continue;
        const Post& post = poster_[idIndeks(p) - 1];
        if (post.hash == hash && std::u16string_view(tekst_).substr(post.start, post.lengde) == id)
            return i;
    }
}

const int32_t* GmlIdKart::Finn(std::u16string_view id) const
{
    // With no slots the mask would wrap round and there is no filter word to read.
    if (plasser_.empty())
        return nullptr;
    const size_t hash = idHash(id);
    if (!iFilter(hash))
        return nullptr;
    const uint32_t p = idIndeks(plasser_[plass(id, hash)]);
    return p ? &poster_[p - 1].snr : nullptr;
}

void GmlIdKart::Forbered(std::u16string_view id) const
{
    if (plasser_.empty())
        return;
    const size_t hash = idHash(id);
    __builtin_prefetch(&filter_[filterBit(hash) >> 6]);
    __builtin_prefetch(&plasser_[hash & (plasser_.size() - 1)]);
}

void GmlIdKart::Reserver(size_t n)
{
    poster_.reserve(n);
    // Most ids are short.
    tekst_.reserve(8 * n);
}

void GmlIdKart::vokse()
{
    std::vector<uint64_t, LI_STOR_ALLOKATOR<uint64_t>> nye(plasser_.empty() ? 1024 : 2 * plasser_.size(), 0);
    const size_t maske = nye.size() - 1;
    // The stored ids all differ and their hashes are kept, so no text is read or compared.
    for (size_t n = 0; n < poster_.size(); ++n) {
        size_t i = poster_[n].hash & maske;
        while (nye[i] != 0)
            i = (i + 1) & maske;
        nye[i] = idMerke(poster_[n].hash) | static_cast<uint32_t>(n + 1);
    }
    plasser_.swap(nye);
    std::vector<uint64_t, LI_STOR_ALLOKATOR<uint64_t>> filter(plasser_.size() / 8, 0);
    filter_.swap(filter);
    // A bit's place depends on the table's size, so the bits are set anew after the swap.
    for (const Post& p : poster_)
        settFilter(p.hash);
}

int32_t& GmlIdKart::FinnEllerLag(std::u16string_view id, bool& ny)
{
    // Counted for an id already stored too, as the caller gets a number it can write to.
    ++versjon_;
    // Growing moves the slots, so it comes before the search. With 512 entries in 1024 slots, 2 *
    // 513 is 1026 and the table doubles.
    if (2 * (poster_.size() + 1) > plasser_.size())
        vokse();
    const size_t hash = idHash(id);
    const size_t i = plass(id, hash);
    ny = plasser_[i] == 0;
    if (ny) {
        settFilter(hash);
        poster_.push_back(Post{tekst_.size(), id.size(), hash, 0});
        tekst_.append(id);
        plasser_[i] = idMerke(hash) | static_cast<uint32_t>(poster_.size());
    }
    // The reference holds only until a later store makes the entries move.
    return poster_[idIndeks(plasser_[i]) - 1].snr;
}

void GmlIdKart::Sett(std::u16string_view id, int32_t snr)
{
    bool ny = false;
    FinnEllerLag(id, ny) = snr;
}
