#pragma once
// The names a ZOZO file had when the base last held it (one line: "LENKER
// device inode count", and the file's status change time when the count is
// more than one): the count is the links the base takes as the file's own,
// those it had when the base first met it. A name the file has gained at a
// later opening was given it by another program meanwhile (a snapshot
// backup's cp -al or rsync --link-dest between two sessions), whatever the
// count was, and the first write makes the file its own, as it does for one
// given while the file is open. Where the base took several names as the
// file's own, a name that went and another gained leave the count as it
// was (a snapshot rotated): a status change time that moved since the base
// let the file go then leaves it only the name it is opened by.
//
// The record lies in the index folder (Lenker.Idx) while the folder stands,
// and beside it while it does not (.idx_<name>_<ext>.lenker, the folder's
// name hidden): whatever removes the folder (a close that deletes the index,
// a rebuild, a failed or stopped opening, the exit that deletes the run's
// index folders) first moves the record out in one rename, and the next
// opening that makes the folder takes it back in. It is written whole,
// flushed before it takes its name, and renamed into place, so that a
// snapshot's link to it keeps the old one; it is never reached through a
// link, and one that does not name the file at the name is none. A record
// can only make the base take fewer names as the file's own than the file
// has (and copy the file at its first write), never more than a first
// meeting would. It is the file's owner's, with the file's rights less the
// writing of the group and of others, whatever the process's mask: a
// record another user could have written (its owner not the file's, or
// others given its writing) is none, and is made anew.
#include <cstdint>
#include <string>

#include "UT_Sidefil.h"

struct LI_LENKER {
    uint64_t dev = 0;
    uint64_t ino = 0;
    uint64_t antall = 0;  // 0: none recorded
    int64_t ctidNs = 0;   // with more than one: the status change time the base left; 0 not known
    bool operator==(const LI_LENKER&) const = default;
};

// Where the record of a file was found or written.
enum class LI_LENKER_STED : uint8_t { Ingen, Katalog, Siden };

// The record beside the index folder katalog (ending in '/').
std::u16string LI_LenkerVedSiden(const std::u16string& katalog);
// The record that names the file dev/ino, owned as fil says (its owner and
// rights): the index folder's (whose last egne folders are the file
// base's), else the one beside it; l gets it, or none.
LI_LENKER_STED LI_LesLenker(const std::u16string& katalog, uint64_t dev, uint64_t ino, const UT_SIDEFIL_EIER& fil,
                            LI_LENKER* l, int egne = 1);
// Written into the folder while it stands (one left beside it then goes),
// else beside it, for the file owned as fil says; Ingen when it could not
// be.
LI_LENKER_STED LI_SkrivLenker(const std::u16string& katalog, const LI_LENKER& l, const UT_SIDEFIL_EIER& fil,
                              int egne = 1);
// Before the folder is removed: its record, where it has one, moved beside it.
void LI_FlyttLenkerUt(const std::u16string& katalog, int egne = 1);
// A record beside a folder that holds one (left by a writer killed as it
// took the record in) goes.
void LI_FjernLenkerVedSiden(const std::u16string& katalog, int egne = 1);
