#pragma once
// DRGdmTyperegistryCompare: compares two composed type registries and reports each
// difference as a conflict whose text names the registries by two labels ("første" and
// "andre" unless the options give others). On request it also returns the pairs of
// persistent identifiers of the objects it matched.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ZdiAttributeType;
class ZdiBase;
class ZdiCodeListAttributeType;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiFeatureType;
class ZdiFeatureTypeGroup;
class ZdiFeatureTypeRegistry;
class ZdiRoleType;
class ZdiStructAttributeType;

class DRGdmTyperegistryCompare {
public:
    using IdPairs = std::vector<std::pair<long long, long long>>;

    // Option bits.
    enum : std::uint32_t {
        CompareDescriptions = 1,
        CompareZozoName = 2,
        CompareConstraints = 4,
        CompareRoleTypes = 8,
        CompareFeatureTypes1 = 16,
        CompareFeatureTypes2 = 32,
        CompareVersion = 64,
        CompareMultiplicityMax = 128,
        CompareListAttributeTypes = 256,
        CompareMatchZozoNameOnly = 512
    };

    DRGdmTyperegistryCompare();
    virtual ~DRGdmTyperegistryCompare();

    void setOptions(const std::string& text);
    std::uint32_t getOptions() const { return options; }
    const std::string& getFirstLabel() const { return firstLabel; }
    const std::string& getSecondLabel() const { return secondLabel; }

    void compareComposedTypeRegistry(std::string options, ZdiComposedTypeRegistry* first,
                                     ZdiComposedTypeRegistry* second, ZdiConflictSet* conflicts, IdPairs* idPairs);
    void compareFeatureTypeRegistry(ZdiFeatureTypeRegistry* first, ZdiFeatureTypeRegistry* second, IdPairs* idPairs,
                                    ZdiConflictSet* conflicts);
    void compareFeatureTypeGroups(ZdiFeatureTypeGroup* first, ZdiFeatureTypeGroup* second, IdPairs* idPairs,
                                  ZdiConflictSet* conflicts);
    // Adds the text of the id with its placeholders filled (level 20).
    void report(int id, std::string archive, std::string feature, std::string attribute, std::string value1,
                std::string value2, ZdiConflictSet* conflicts);

    // The members of a pair of feature types. The holders are feature types or struct
    // attribute types.
    void compareAttributeTypeLists(ZdiFeatureType* owner, ZdiBase* first, ZdiBase* second, IdPairs* idPairs,
                                   ZdiConflictSet* conflicts);
    void compareAttributeType(ZdiFeatureType* owner, ZdiAttributeType* first, ZdiAttributeType* second,
                              IdPairs* idPairs, ZdiConflictSet* conflicts);
    void compareCodeLists(ZdiFeatureType* owner, ZdiCodeListAttributeType* first, ZdiCodeListAttributeType* second,
                          IdPairs* idPairs, ZdiConflictSet* conflicts);
    void compareRoleTypes(ZdiFeatureType* first, ZdiFeatureType* second, IdPairs* idPairs, ZdiConflictSet* conflicts);
    void compareSpatialTypes(ZdiFeatureType* first, ZdiFeatureType* second, IdPairs* idPairs,
                             ZdiConflictSet* conflicts);
    std::string constraintText(const ZdiAttributeType* type);

private:
    bool on(std::uint32_t bit) const { return (options & bit) != 0; }
    // The checks of one pair of attribute types, their list elements followed; the pair
    // of structs whose members are to be compared next, or none.
    std::pair<ZdiStructAttributeType*, ZdiStructAttributeType*>
    compareAttributePair(ZdiFeatureType* owner, ZdiAttributeType* first, ZdiAttributeType* second, IdPairs* idPairs,
                         ZdiConflictSet* conflicts);

    std::uint32_t options = 0xFFFFFFFFu;
    std::string firstLabel;
    std::string secondLabel;
};

// Orders role types by name, association type, largest and smallest multiplicity,
// navigability, stereotype and target type name.
bool roleTypeLess(const ZdiRoleType* a, const ZdiRoleType* b);
