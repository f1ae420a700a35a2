#pragma once
// An index table's mark of the text it belongs to: a save of the index
// writes it past the end of the table's records (the ring buffer's used part
// as Adm.Idx keeps it, the rectangles of Geo.Idx one a group), holding that
// end and the identity of the text (size, modification time in nanoseconds,
// device, inode) the index's record of its files (Akt.Idx) holds. A table of
// another file of the same size and layout (a folder copied from a sibling,
// a backup restored into the wrong folder) carries that file's mark. The
// records keep their places; a ring-buffer record written at the end covers
// the mark, which the next save writes again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "UT_Fil.h"

inline constexpr size_t LI_IDX_MERKE_STORRELSE = 48;

// The tables that carry a mark, each with first bytes of its own.
enum class LI_MERKET_TABELL : uint8_t {
    Rb,   // "RBMERKE1"
    Geo,  // "GEOMERK1"
};

enum class LI_IDX_MERKE : uint8_t {
    Passer,   // the mark of this end and this text
    Mangler,  // the file ends before a mark's room (an index saved without one, or cut)
    Annen,    // another mark, or bytes that are none
};

// The mark's first bytes.
std::string_view LI_IdxMerkeStart(LI_MERKET_TABELL tabell);
// The mark of the table's open file fd, whose records end at slutt, against
// the text's identity.
LI_IDX_MERKE LI_SjekkIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst);
// Writes the mark at slutt unless it stands there already; false when it
// could not be written.
bool LI_SkrivIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst);
// Whether the bytes of a table's file end in a mark of that table (of any
// end and text).
bool LI_EndesMedIdxMerke(std::string_view innhold, LI_MERKET_TABELL tabell);
