#pragma once
// The graph of attribute types that values are made of: a list type links its element
// type, a struct type its member types. Registries from a peer or a file may hold rings
// in it (a struct that holds itself, directly or through others) and chains of any
// depth, so the walks here keep their own stack and never enter a ring twice.
#include <cstdint>
#include <functional>
#include <vector>

#include "ZsGeodataMod_export.h"

class ZdiAttributeType;

// The steps of a deep copy of the graph below one attribute type.
struct ZdiAttributeTypeCopySteps {
    // A copy of source whose links are still to be made, or null: source is then left out
    // of the copy, and nothing below it is walked.
    std::function<ZdiAttributeType*(const ZdiAttributeType& source)> make;
    // Asked, when set, before make for a type that is not under way: a type made before
    // that stands for source as it is, linked without a walk below it; null to go on
    // to make.
    std::function<ZdiAttributeType*(const ZdiAttributeType& source)> known;
    // Links the copy of a holder to the copy of the type at index of the source holder
    // (the element type of a list is index 0); part is null where the source's link is
    // null or the type linked was left out. Unset: a struct copy appends the part (a null
    // one is refused), a list copy takes it as its element type.
    std::function<void(ZdiAttributeType& holder, std::uint32_t index, ZdiAttributeType* part)> link;
    // Called, when set, once every link of copy is made; so a copy is finished after the
    // copies it holds, as a recursive copy would finish them, except where it closes a ring.
    // Gives what stands for the copy from then on, in its holder and as the result: the
    // copy, a type made before that is taken instead, or null for none. Links made to the
    // copy round a ring while it was under way are the caller's to mend. Unset: the copy.
    std::function<ZdiAttributeType*(const ZdiAttributeType& source, ZdiAttributeType& copy)> finish;
    // The links of a holder taken from the last to the first.
    bool lastFirst = false;
    // A type met again anywhere is linked to what stands for its one copy. Otherwise only
    // a type met again below itself (a ring) is, and one held twice side by side is copied
    // twice (unless known tells otherwise).
    bool copyOnce = false;
};

// Copies the graph below source by steps, depth first; null for null. Rings keep their
// shape: a type met again on the way down is linked to its copy under way. Whatever
// known, make, link or finish throws passes through; copies made so far are the caller's.
ZSGEODATAMOD_EXPORT ZdiAttributeType* copyAttributeTypeGraph(const ZdiAttributeType* source,
                                                             const ZdiAttributeTypeCopySteps& steps);

// Every attribute type in the graph below type, type included, each once: the types a
// type holds come before it, except round a ring. Empty for null.
ZSGEODATAMOD_EXPORT std::vector<ZdiAttributeType*> attributeTypesBelow(ZdiAttributeType* type);
