#pragma once
// The test factory of ZsGeodataMod: the golden table of class codes and, per concrete
// class, a filled sample and a change to it. The table-driven suite
// (ClassTableTest.cpp) runs every check over every row.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ZdiBase.h"
#include "ZdiConstraintNode.h"

class ZdiPersistentObject;

// One object of either root (ZdiBase or ZdiConstraintNode).
struct Model {
    std::unique_ptr<ZdiBase> base;
    std::unique_ptr<ZdiConstraintNode> node;

    Model() = default;

    explicit Model(ZdiBase* object) : base(object) {}

    explicit Model(ZdiConstraintNode* object) : node(object) {}

    std::int64_t code() const;
    std::string typeStr() const;
    Model clone() const;
    // The concrete class's own equal.
    bool equals(const Model& other) const;
    void accept(ZdvGeodataVisitor* visitor);
    // The object as a persistent one, or null.
    ZdiPersistentObject* persistent() const;
    void reset();
};

struct GoldenClass {
    const char* name;
    std::int64_t code;
    const char* typeStr;
};

// Every concrete class of the library with the class code the object stream relies on.
const std::vector<GoldenClass>& goldenClasses();

struct Sample {
    std::string name;
    std::int64_t code;
    std::function<Model()> make;
    // Changes the sample so that it no longer equals a clone made before; where the class
    // owns children the change deletes some, so that a clone sharing them would show.
    // Empty for a class without content (ZdiSpline).
    std::function<void(Model&)> change;
};

// gtest prints a sample by its class name.
inline void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.name;
}

const std::vector<Sample>& samples();
const Sample* sampleFor(std::int64_t code);

// Gives `to` (a clone of `from`) the identities of `from` and of the persistent children
// that cloning gave new ones, so that the two compare equal.
void adoptIdentities(const Model& from, Model& to);
