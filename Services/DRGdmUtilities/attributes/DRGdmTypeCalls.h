#pragma once
// The type-registry operations that attribute access asks of the type share of the
// library (the class DRGdmType): attribute mapping onto a type, attribute-type look-up,
// the geometry type name of a feature and the change of a feature's type.
//
// This is the seam to that share. Until DRGdmType is in the library, the functions below
// carry reduced implementations (DRGdmTypeCalls.cpp, see there); when it arrives, this
// file forwards to it and that file goes.
#include <string>

class ZdiAttribute;
class ZdiAttributeType;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureType;
class ZdiSpatialObjectType;

namespace drgdm::types {

// The value converted to the kind that the type declares: the same object when it
// already fits (now of that type), else a new attribute; null when it cannot be
// converted. With keep false a source that is replaced or rejected is deleted.
ZdiAttribute* mapAttribute(int flags, ZdiAttribute* source, ZdiAttributeType* type,
                           ZdiConflictSet* conflicts, bool keep);

// The attribute type (the type itself or a member or element reached by a "$" or "#"
// path) whose ZOZO name matches; with an attribute and checkKind the type's kind must
// fit the attribute's.
ZdiAttributeType* findAttributeType(ZdiAttributeType* type, const char* name,
                                    ZdiAttribute* attribute, bool checkKind);
// The first hit among the attribute types of an owner (a feature type).
ZdiAttributeType* findAttributeType(ZdiSpatialObjectType* owner, const char* name,
                                    ZdiAttribute* attribute);

// The geometry type name of a feature ("PUNKT", "KURVE", "FLATE" ...), empty when it
// cannot be told.
std::string getSpatialPropertyType(ZdiFeature* feature);

// Gives a feature the feature type and fits its attributes to it.
bool setNewFeatureType(ZdiFeature* feature, ZdiFeatureType* type, bool flag,
                       ZdiConflictSet* conflicts);

} // namespace drgdm::types
