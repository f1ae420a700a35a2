#pragma once
// The names a ZOZO file had when the base last held it (Lenker.Idx in its
// index folder, one line: "LENKER device inode count"): the count is the
// links the base takes as the file's own, those it had when the base first
// met it. A further link the file has at a later opening was given it by
// another program meanwhile (a snapshot backup's cp -al or rsync
// --link-dest between two sessions), and the first write makes the file its
// own, as it does for one given while the file is open. The record outlives
// the index: an opening that deletes the index, to build it anew or because
// it fails, puts it back, and a close that keeps the index folder but not
// the index keeps it; it goes when a close deletes the index.
#include <cstdint>
#include <string>

struct LI_LENKER {
    uint64_t dev = 0;
    uint64_t ino = 0;
    uint64_t antall = 0;  // 0: none recorded
    bool operator==(const LI_LENKER&) const = default;
};

// The record of the index folder (ending in '/', whose last egne folders are
// the file base's); false when there is none that can be read.
bool LI_LesLenker(const std::u16string& katalog, LI_LENKER* l, int egne = 1);
// Written beside and renamed into place, so that a snapshot's link to the
// record keeps the old one; false when it could not be.
bool LI_SkrivLenker(const std::u16string& katalog, const LI_LENKER& l, int egne = 1);
