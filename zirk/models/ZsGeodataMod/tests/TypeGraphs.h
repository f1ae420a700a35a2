#pragma once
// Struct types that hold each other, as a peer or a file may deliver them, for the tests
// of everything that copies, clones or compares attribute types: rings of one, two and
// four structs, a ring through a list, a deep chain without a ring and a struct held
// twice side by side. Each case runs in a child process, so that one that overflows the
// stack or never ends fails alone; and shapeOf tells whether a copy holds the source's
// rings as rings of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttributeType.h"

namespace zs_test {

// The types of a case and the one to start at. The types are the graph's until a
// holder (a registry, a query) takes them with release.
struct TypeGraph {
    std::vector<std::unique_ptr<ZdiAttributeType>> types;
    ZdiAttributeType* entry = nullptr;

    template <class T>
    T* add(const std::string& name)
    {
        auto* type = new T();
        types.emplace_back(type);
        type->setName(name);
        type->setZOZOName(name);
        type->setPersistentID(static_cast<std::int64_t>(types.size()));
        return type;
    }

    ZdiStructAttributeType* addStruct(const std::string& name)
    {
        return add<ZdiStructAttributeType>(name);
    }

    std::vector<ZdiAttributeType*> release()
    {
        std::vector<ZdiAttributeType*> out;
        for (auto& type : types)
            out.push_back(type.release());
        types.clear();
        return out;
    }

    // Released in the order a registry that is copied from the entry lists them: the lists
    // first (a registry clone takes the list clones made before a struct), then the entry,
    // then the others, the last made first (so that a chain is listed outermost first).
    std::vector<ZdiAttributeType*> releaseEntryFirst()
    {
        std::vector<ZdiAttributeType*> out;
        for (auto& type : types)
            if (type.get() != entry && type->type_code() == ZdiListAttributeType::classCode)
                out.push_back(type.release());
        out.push_back(entry);
        for (auto type = types.rbegin(); type != types.rend(); ++type)
            if (*type != nullptr && type->get() != entry)
                out.push_back(type->release());
        for (auto& type : types)
            type.release();
        types.clear();
        return out;
    }
};

struct TypeGraphCase {
    const char* name;
    std::function<void(TypeGraph&)> build;
    bool ring;
    // The types a copy makes: once per way down to a type outside a ring.
    int copiesMade;
    // The types below the entry, each counted once.
    int distinctTypes;
};

inline constexpr int deepChain = 100000;

inline const std::vector<TypeGraphCase>& typeGraphCases()
{
    static const std::vector<TypeGraphCase> cases = {
        {"a struct that holds itself",
         [](TypeGraph& g) {
             ZdiStructAttributeType* self = g.addStruct("S");
             self->addAttributeType(self);
             self->addAttributeType(g.add<ZdiIntegerAttributeType>("I"));
             g.entry = self;
         },
         true, 2, 2},
        {"two structs that hold each other",
         [](TypeGraph& g) {
             ZdiStructAttributeType* a = g.addStruct("A");
             ZdiStructAttributeType* b = g.addStruct("B");
             a->addAttributeType(b);
             a->addAttributeType(g.add<ZdiStringAttributeType>("AS"));
             b->addAttributeType(a);
             g.entry = a;
         },
         true, 3, 3},
        {"a ring of four entered in the middle",
         [](TypeGraph& g) {
             std::vector<ZdiStructAttributeType*> ring;
             for (int i = 0; i < 4; ++i)
                 ring.push_back(g.addStruct("R" + std::to_string(i)));
             for (int i = 0; i < 4; ++i)
                 ring[i]->addAttributeType(ring[(i + 1) % 4]);
             ring[3]->addAttributeType(g.add<ZdiDateAttributeType>("D"));
             ZdiStructAttributeType* outer = g.addStruct("X");
             outer->addAttributeType(ring[2]);
             g.entry = outer;
         },
         true, 6, 6},
        {"a struct that holds itself through a list",
         [](TypeGraph& g) {
             ZdiStructAttributeType* record = g.addStruct("S");
             auto* list = g.add<ZdiListAttributeType>("L");
             list->setAttributeType(record);
             record->addAttributeType(list);
             g.entry = record;
         },
         true, 2, 2},
        {"a deep chain without a ring",
         [](TypeGraph& g) {
             ZdiStructAttributeType* below = nullptr;
             for (int i = 0; i < deepChain; ++i) {
                 ZdiStructAttributeType* type = g.addStruct("C" + std::to_string(i));
                 if (below != nullptr)
                     type->addAttributeType(below);
                 below = type;
             }
             g.entry = below;
         },
         false, deepChain, deepChain},
        {"a struct held twice side by side",
         [](TypeGraph& g) {
             ZdiStructAttributeType* part = g.addStruct("P");
             part->addAttributeType(g.add<ZdiRealAttributeType>("V"));
             ZdiStructAttributeType* pair = g.addStruct("S");
             pair->addAttributeType(part);
             pair->addAttributeType(part);
             g.entry = pair;
         },
         false, 5, 3},
    };
    return cases;
}

// Runs check in a child process, which ends with what check returns: empty when all is
// well, else the complaint, shown with the failure.
inline void expectInChild(const std::function<std::string()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string wrong = check();
            std::fputs(wrong.c_str(), stderr);
            std::exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

inline std::vector<ZdiAttributeType*> partsOf(const ZdiAttributeType* type)
{
    if (const auto* list = dynamic_cast<const ZdiListAttributeType*>(type))
        return {list->getAttributeType()};
    if (const auto* record = dynamic_cast<const ZdiStructAttributeType*>(type))
        return record->attribute_types();
    return {};
}

// The first of types of like's class and name, or null: the copy of like among copies
// that are registered in an order of their own.
inline ZdiAttributeType* sameKindAndName(const std::vector<ZdiAttributeType*>& types, const ZdiAttributeType& like)
{
    for (ZdiAttributeType* type : types)
        if (type->type_code() == like.type_code() && type->getName() == like.getName())
            return type;
    return nullptr;
}

// What is wrong with copy as a deep copy of source, or empty. Every type of the copy is
// new, of its source's class and name, and holds the copies of its source's parts
// (reversed: in reverse order). A part met again on the way down must be linked to the
// copy under way; one met again elsewhere to the copy made before when copyOnce, and to
// a new copy otherwise.
inline std::string shapeOf(const ZdiAttributeType* source, const ZdiAttributeType* copy, bool reversed,
                           bool copyOnce)
{
    struct Step {
        const ZdiAttributeType* source;
        const ZdiAttributeType* copy;
        std::size_t next;
    };
    std::vector<Step> path{{source, copy, 0}};
    std::map<const ZdiAttributeType*, const ZdiAttributeType*> known{{source, copy}};
    std::set<const ZdiAttributeType*> copies{copy};
    const std::set<const ZdiAttributeType*> sources = [&] {
        std::set<const ZdiAttributeType*> all;
        std::vector<const ZdiAttributeType*> open{source};
        while (!open.empty()) {
            const ZdiAttributeType* type = open.back();
            open.pop_back();
            if (type != nullptr && all.insert(type).second)
                for (const ZdiAttributeType* part : partsOf(type))
                    open.push_back(part);
        }
        return all;
    }();
    while (!path.empty()) {
        Step& step = path.back();
        if (step.copy == nullptr)
            return "no copy of " + step.source->getName();
        if (sources.count(step.copy) != 0)
            return "the copy of " + step.source->getName() + " is a source type";
        if (step.copy->type_str() != step.source->type_str() ||
            step.copy->getName() != step.source->getName())
            return step.source->getName() + " copied as " + step.copy->type_str() + " " +
                   step.copy->getName();
        const std::vector<ZdiAttributeType*> parts = partsOf(step.source);
        const std::vector<ZdiAttributeType*> copiedParts = partsOf(step.copy);
        if (parts.size() != copiedParts.size())
            return step.source->getName() + " has a copy with another number of parts";
        if (step.next == parts.size()) {
            if (!copyOnce)
                known.erase(step.source);
            path.pop_back();
            continue;
        }
        const std::size_t i = step.next++;
        const ZdiAttributeType* part = parts[i];
        const ZdiAttributeType* copiedPart = copiedParts[reversed ? parts.size() - 1 - i : i];
        const std::string where = step.source->getName() + " part " + std::to_string(i);
        if (const auto found = known.find(part); found != known.end()) {
            if (copiedPart != found->second)
                return where + " is not linked to the copy of " + part->getName();
            continue;
        }
        if (!copies.insert(copiedPart).second)
            return where + " shares a copy made for another";
        known.emplace(part, copiedPart);
        path.push_back({part, copiedPart, 0});
    }
    return {};
}

} // namespace zs_test
