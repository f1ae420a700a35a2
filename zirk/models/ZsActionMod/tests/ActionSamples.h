#pragma once
// The test factory of ZsActionMod: the golden table of class codes and, per concrete
// class, a filled sample, a change to it and the visit operation its accept reaches.
// The table-driven suite (ActionClassTableTest.cpp) runs every check over every row.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZdiActionBase.h"

class ZdiFeature;
class ZdiGeodataSet;

using ActionModel = std::unique_ptr<ZdiActionBase>;

struct ActionGoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// Every concrete class of the library with the class code the object stream relies on.
const std::vector<ActionGoldenClass>& actionGoldenClasses();

struct ActionSample {
    std::string name;
    std::int64_t code;
    std::function<ActionModel()> make;
    // Changes the sample so that it no longer equals a clone made before; where the class
    // owns children the change deletes some. Empty for classes without content.
    std::function<void(ZdiActionBase&)> change;
    // The visit operation that accept reaches.
    std::string visit;
};

inline void PrintTo(const ActionSample& sample, std::ostream* out)
{
    *out << sample.name;
}

const std::vector<ActionSample>& actionSamples();
const ActionSample* actionSampleFor(std::int64_t code);

// Gives the persistent objects that cloning copied inside `to` (the extremal of a
// reindex) the identities of their counterparts in `from`.
void adoptActionIdentities(const ZdiActionBase& from, ZdiActionBase& to);

// Objects that live to the end of the program: two geodata sets (which differ) and
// three features (with identities of their own).
ZdiGeodataSet* geodataSetA();
ZdiGeodataSet* geodataSetB();
ZdiFeature* feature(int i);
