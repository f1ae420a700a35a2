#pragma once
// How deep the toolkit follows attribute types into each other (struct members, list
// elements). A registry from a peer may nest them without end, or hold a struct in
// itself; the walks that recurse stop at this depth and say so.
#include <string>

namespace drgdm {

inline constexpr int maxTypeNesting = 64;

// How deep the object catalogue nests structs, for its reader and its writer alike (as
// deep as its constraints go): the reader refuses a catalogue whose structs go deeper and
// the writer writes none deeper. Their walks keep a stack of their own.
inline constexpr int maxCatalogueNesting = 4096;

// One level of a walk for the life of the object, counted in the walk's own counter.
class TypeNestingLevel {
public:
    explicit TypeNestingLevel(int& depth) : depth_(depth) { ++depth_; }
    TypeNestingLevel(const TypeNestingLevel&) = delete;
    TypeNestingLevel& operator=(const TypeNestingLevel&) = delete;
    ~TypeNestingLevel() { --depth_; }

    bool tooDeep() const { return depth_ > maxTypeNesting; }

private:
    int& depth_;
};

// "Attribute types nested deeper than 64 levels", the start of every such report.
inline std::string typeNestingText(int limit = maxTypeNesting)
{
    return "Attribute types nested deeper than " + std::to_string(limit) + " levels";
}

} // namespace drgdm
