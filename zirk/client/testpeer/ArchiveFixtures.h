#pragma once
// The archive side of zs_objstream: an archive as a producer meets it, kept
// in a file between the peer's requests. Its content is a geodata set with
// its own type registry (feature types with attributes: buildings as points,
// road links as curves, land-cover surfaces with their boundary curves, one
// boundary that is a feature of its own and shared by two surfaces, two
// boundaries that belong to no feature, one of them shared, and an island).
//
// A fetch hands the content out with lock information on every feature; an
// update applies the action sequences a client sent (create, replace, erase)
// to the content; a dump writes the content feature by feature as text that
// tests compare.
#include <cstdint>
#include <string>
#include <vector>

class ZdiGeodataSet;

namespace objstream {

// The content of the example archive, typed by a registry of its own (the
// caller frees set and registry).
ZdiGeodataSet* exampleArchive();

// Frees a set with the registry it came with (from a file, or the example).
void freeSetAndRegistry(ZdiGeodataSet* set);

// A lock on features of the archive: its key and holder, and the ids it
// holds (empty: all not held by another lock).
struct ArchiveLock {
    std::int64_t key = 0;
    std::string user;
    std::vector<std::int64_t> ids;
};

// The content as a fetch hands it out, in place: every feature gets a meta
// feature with "UnLockKey" (the fetch's key; the holder's key below -1 for a
// feature another lock holds, 0 for a read-only fetch), "UserName" and
// "portioncount" 1, which the set holds as well.
void lockForFetch(ZdiGeodataSet& content, const ArchiveLock& fetch, const std::vector<ArchiveLock>& held,
                  bool readOnly);

// Applies the actions of the uploaded sequences (the object stream of an
// update, in order) to the content: new features get ids above every id of
// the content; replaced features take the place of the old ones and erased
// ones go; a curve that several features share is the newest one written.
// Returns one line per action applied.
std::vector<std::string> applyUploads(ZdiGeodataSet& content, const std::vector<std::string>& uploads);

// The content as text: one line per feature, ordered by id, with its type,
// its attributes and its spatials (each ordered by text; curves by id and
// positions).
std::vector<std::string> dumpContent(const ZdiGeodataSet& content);

}  // namespace objstream
