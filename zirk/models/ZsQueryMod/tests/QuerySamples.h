#pragma once
// The test factory of ZsQueryMod: the golden table of class codes and, per concrete
// class, a filled sample, a change to it and the visit operation its accept reaches.
// The table-driven suite (QueryClassTableTest.cpp) runs every check over every row.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZdiQueryBase.h"

class ZdiFeatureType;
class ZdiStringAttributeType;
class ZdiQuery;

using QueryModel = std::unique_ptr<ZdiQueryBase>;

struct QueryGoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// Every concrete class of the library with the class code the object stream relies on.
const std::vector<QueryGoldenClass>& queryGoldenClasses();

struct QuerySample {
    std::string name;
    std::int64_t code;
    std::function<QueryModel()> make;
    // Changes the sample so that it no longer equals a clone made before; where the class
    // owns children the change deletes some. Empty for classes without content.
    std::function<void(ZdiQueryBase&)> change;
    // The visit operation that accept reaches ("visit_" + name unless a class is
    // visited as its base).
    std::string visit;
};

inline void PrintTo(const QuerySample& sample, std::ostream* out)
{
    *out << sample.name;
}

const std::vector<QuerySample>& querySamples();
const QuerySample* querySampleFor(std::int64_t code);

// Gives the persistent objects inside `to` (a clone of `from`: feature types, attribute
// types, spatials ...) the identities of their counterparts in `from`, so that the two
// compare equal.
void adoptQueryIdentities(const ZdiQueryBase& from, ZdiQueryBase& to);

// Building blocks shared by the suites. Every object is new and owned by the caller,
// except the string type, which lives to the end of the program.
ZdiStringAttributeType* sharedStringType();
// A feature type with no geometry types listed.
ZdiFeatureType* newFeatureType(const char* name);
// A query with two extents, two spatials, a where clause, a user reference system and a
// meta object.
ZdiQuery* newFilledQuery();
