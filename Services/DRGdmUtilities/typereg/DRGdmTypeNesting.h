#pragma once
// How deep the toolkit follows attribute types into each other (struct members, list
// elements). A registry from a peer may nest them without end, or hold a struct in
// itself; the walks stop at this depth and say so.
#include <string>

namespace drgdm {

// How deep the object catalogue nests structs, for its reader and its writer alike (as
// deep as its constraints go): the reader refuses a catalogue whose structs go deeper and
// the writer writes none deeper; the walks that verify, compare and list a registry
// follow as deep. They keep a stack of their own.
inline constexpr int maxCatalogueNesting = 4096;

// "Attribute types nested deeper than 4096 levels", the start of every such report.
inline std::string typeNestingText(int limit = maxCatalogueNesting)
{
    return "Attribute types nested deeper than " + std::to_string(limit) + " levels";
}

} // namespace drgdm
