#pragma once
// The ring buffer's mark of the text it belongs to: a save of the index
// writes it past the end of the records (Adm.Idx's end of the used part),
// holding that end and the identity of the text (size, modification time in
// nanoseconds, device, inode) the index's record of its files (Akt.Idx)
// holds. A ring buffer of another file of the same size and layout (a
// folder copied from a sibling, a backup restored into the wrong folder)
// carries that file's mark. The records keep their places; a new record
// written at the end covers the mark, which the next save writes again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "UT_Fil.h"

inline constexpr size_t LI_RB_MERKE_STORRELSE = 48;
// The mark's first bytes.
inline constexpr std::string_view LI_RB_MERKE_START = "RBMERKE1";

enum class LI_RB_MERKE : uint8_t {
    Passer,   // the mark of this end and this text
    Mangler,  // the file ends before a mark's room (an index saved without one, or cut)
    Annen,    // another mark, or bytes that are none
};

// The mark of the open ring buffer fd, whose records end at slutt, against
// the text's identity.
LI_RB_MERKE LI_SjekkRbMerke(int fd, uint64_t slutt, const UT_FILSTAT& tekst);
// Writes the mark at slutt unless it stands there already; false when it
// could not be written.
bool LI_SkrivRbMerke(int fd, uint64_t slutt, const UT_FILSTAT& tekst);
