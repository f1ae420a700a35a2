#pragma once
// The reader's map from gml:id to signed serial number: every feature and
// most geometries of a document have an id, so the map holds hundreds of
// thousands of them. The ids live one after another in one text and the
// table holds only places, so that storing an id costs no allocation of
// its own; the entries keep the order in which their ids were first stored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LI_StorMinne.h"

class GmlIdKart {
public:
    // The number stored for the id, or none.
    const int32_t* Finn(std::u16string_view id) const;
    // Stores the number for the id, over the one it had.
    void Sett(std::u16string_view id, int32_t snr);
    // The number stored for the id; an id not stored is stored with 0
    // (ny tells).
    int32_t& FinnEllerLag(std::u16string_view id, bool& ny);
    // Starts bringing the id's slot into the cache, for a look-up of it a
    // little later: the ids of a large document are spread over megabytes.
    void Forbered(std::u16string_view id) const;
    size_t Antall() const { return poster_.size(); }
    // Room for n ids ahead, so that the entries and their texts do not move
    // as they grow (room not used is never touched).
    void Reserver(size_t n);
    // Counts the stores: an answer found is the map's while it stands.
    uint64_t Versjon() const { return versjon_; }
    // Calls f(id, number) for every entry, in the order the ids came.
    template <class F>
    void ForHver(F f) const
    {
        for (const Post& p : poster_)
            f(std::u16string_view(tekst_).substr(p.start, p.lengde), p.snr);
    }

private:
    struct Post {
        size_t start;
        size_t lengde;
        size_t hash;
        int32_t snr;
    };
    // The slot of the id: the one that holds it, or the free one where it
    // belongs.
    size_t plass(std::u16string_view id, size_t hash) const;
    void vokse();
    size_t filterBit(size_t hash) const { return static_cast<size_t>(static_cast<uint64_t>(hash) >> 32) & (8 * plasser_.size() - 1); }
    bool iFilter(size_t hash) const
    {
        const size_t b = filterBit(hash);
        return (filter_[b >> 6] >> (b & 63)) & 1;
    }
    void settFilter(size_t hash)
    {
        const size_t b = filterBit(hash);
        filter_[b >> 6] |= uint64_t{1} << (b & 63);
    }

    std::vector<Post, LI_STOR_ALLOKATOR<Post>> poster_;
    // Per slot the entry's index plus one (0 is a free slot) and above it
    // the hash's high half, so that an id not stored (as most looked up
    // are) is told apart without the entry's text. Never more than half
    // full.
    std::vector<uint64_t, LI_STOR_ALLOKATOR<uint64_t>> plasser_;
    // A bit per slot's worth of ids from the hash's high half: clear, the id
    // was never stored, and a look-up of it (as most are) reads no slot of a
    // table of megabytes. Eight bits a slot, one filter of the table's size.
    std::vector<uint64_t, LI_STOR_ALLOKATOR<uint64_t>> filter_;
    std::basic_string<char16_t, std::char_traits<char16_t>, LI_STOR_ALLOKATOR<char16_t>> tekst_;
    uint64_t versjon_ = 0;
};
