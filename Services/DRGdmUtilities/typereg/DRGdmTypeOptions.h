#pragma once
// Option enumerations of the type toolkit's listing operations.
namespace DRGDM {

// Bits of the attribute-type listing (any combination).
enum GetAttributeNamesAsList : int {
    // The computed names and the names of the attributes present on the feature.
    IncludeComputedAndPresent = 1,
    // List and struct attribute types get entries of their own, besides their leaves.
    IncludeGroups = 2,
    // Struct members are joined to the struct's name with "$" instead of ".".
    DollarSeparator = 4,
    // The entries of all named feature types merged; without it only the common paths.
    UnionOfTypes = 8
};

// Which list of internal attribute names to answer.
enum InternalAttributeTypeFilter : int { ComputedAttributes = 0, SystemAttributes = 1, AllAttributes = 2 };

} // namespace DRGDM
