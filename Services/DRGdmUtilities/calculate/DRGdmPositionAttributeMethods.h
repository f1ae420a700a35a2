#pragma once
// Shape method objects over the attributes of positions. The arc group "BUE" is always
// kept and allowed; attributes are named by their ZOZO name, compared byte for byte.
#include <set>
#include <string>
#include <vector>

#include "DRGdmIterate.h"

class ZdiConflictSet;

class DRGdmShapeDeletePositionAttributes : public DRGdmIterateShapeMethodInterface {
public:
    DRGdmShapeDeletePositionAttributes();
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeDeletePositionAttributes();

    std::set<std::string> kept;
};

class DRGdmShapeValidatePositionAttributes : public DRGdmIterateShapeMethodInterface {
public:
    DRGdmShapeValidatePositionAttributes(const std::vector<std::string>& names, ZdiConflictSet* conflicts);
    // Without a conflict set it answers true and does nothing.
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeValidatePositionAttributes();

    std::set<std::string> allowed;
    ZdiConflictSet* conflicts;
};

class DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes : public DRGdmIterateShapeMethodInterface {
public:
    bool apply(ZdiShape* shape) override;
    virtual ~DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes();
};
