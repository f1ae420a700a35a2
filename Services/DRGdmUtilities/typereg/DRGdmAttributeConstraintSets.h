#pragma once
// Attribute-combination constraint sets: a constraint file names, per group of object
// types, a few attributes and the allowed rows of their values; objects whose values
// match no row of a set of their object type get a conflict.
//
// File lines: "OBJTYPE;<type>;<type>..." starts a set; the next field line names the
// attributes, every further one is a row of patterns ("-" empty only, "+" any non-empty
// value, "*" anything, else the exact text). "!" starts a comment.
#include <map>
#include <string>
#include <vector>

#include "DRGdm_export.h"

class ZdiBase;
class ZdiConflictSet;

namespace DRGDM {

class DRGDM_EXPORT IAttributeCombinations {
public:
    virtual ~IAttributeCombinations();
    // True when every set of the object's type accepts it (also when there is none);
    // one conflict for each set that rejects it.
    virtual bool validate(ZdiBase* object, bool acceptEmptyValues, ZdiConflictSet* conflicts) = 0;
    // The attribute names and rows of the first set of the object type; false when the
    // type has no set (the out-parameters are then left alone).
    virtual bool getCombinations(std::string objectType, std::vector<std::string>& attributeNames,
                                 std::vector<std::vector<std::string>>& rows) = 0;
};

} // namespace DRGDM

// One set: the object types it applies to, the attribute names and the value rows.
class DRConstraintSet {
public:
    DRConstraintSet();
    virtual ~DRConstraintSet();

    // The next field line: object types, then attribute names, then a row. False for a
    // row with fewer fields than there are attribute names.
    bool addLine(std::string line);
    // True when a row matches the object's values; otherwise one conflict and false.
    bool check(ZdiBase* object, bool acceptEmptyValues, ZdiConflictSet* conflicts);

    std::vector<std::string> objectTypes;
    std::vector<std::string> attributeNames;
    std::vector<std::vector<std::string>> rows;
};

class DRGdmAttributeConstraintSets : public DRGDM::IAttributeCombinations {
public:
    DRGdmAttributeConstraintSets();
    ~DRGdmAttributeConstraintSets() override;
    DRGdmAttributeConstraintSets(const DRGdmAttributeConstraintSets&) = delete;
    DRGdmAttributeConstraintSets& operator=(const DRGdmAttributeConstraintSets&) = delete;

    // Reads the file once, right after construction; true when it is valid and holds at
    // least one set.
    bool readConstraintFile(std::string path);

    bool validate(ZdiBase* object, bool acceptEmptyValues, ZdiConflictSet* conflicts) override;
    bool getCombinations(std::string objectType, std::vector<std::string>& attributeNames,
                         std::vector<std::vector<std::string>>& rows) override;

private:
    std::multimap<std::string, DRConstraintSet*> setsByObjectType;
    std::vector<DRConstraintSet*> sets;
};
