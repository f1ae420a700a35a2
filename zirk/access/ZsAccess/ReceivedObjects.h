#pragma once
// Ownership helpers for what a server sends. A geodata set read from a file
// is the reader's together with its type registry (the set does not delete
// it), and so are the set of a geodata result and the registry of a
// type-registry result: freeing them here frees all of it.
#include <memory>
#include <string>
#include <vector>

class ZdiConflictSet;
class ZdiGeodataSet;
class ZdiQueryBase;
class ZdiSingleTransaction;

namespace zsaccess {

struct GeodataSetDeleter {
    void operator()(ZdiGeodataSet* set) const noexcept;
};
using GeodataSetPtr = std::unique_ptr<ZdiGeodataSet, GeodataSetDeleter>;

struct ReceivedDeleter {
    void operator()(ZdiQueryBase* object) const noexcept;
};
using ReceivedPtr = std::unique_ptr<ZdiQueryBase, ReceivedDeleter>;

// A transaction holding a portion: its result refers to the portion's set,
// which goes with it.
struct TransactionDeleter {
    void operator()(ZdiSingleTransaction* transaction) const noexcept;
};
using TransactionPtr = std::unique_ptr<ZdiSingleTransaction, TransactionDeleter>;

// Moves the composites and meta objects of every set, in order, into target
// and frees the emptied sets. The sets must share target's type registry (or
// have none): features refer to the types of their own registry, which no
// other registry can stand for. When they do not, nothing is moved and the
// answer is false.
bool joinGeodataSets(ZdiGeodataSet& target, std::vector<GeodataSetPtr>& sets);

// A new conflict set holding one new conflict.
ZdiConflictSet* conflictSetWith(const std::string& text, int level);
// Moves the conflicts of source to the end of target.
void moveConflicts(ZdiConflictSet& target, ZdiConflictSet& source);

}  // namespace zsaccess
