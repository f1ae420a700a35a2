#pragma once
// Services of the other parts of the utilities library that the type toolkit uses:
// attribute access by path, theme codes, date-time and constraint
// texts, and the walks over geometry. Each follows the contract of the part that owns
// it (the message table, DRGdmAttribute, DRGdmIterateSpatial); they stand here until
// those parts are in the same library, and then forward to them.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiConflictSet;
class ZdiConstraintNode;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiPosition;

namespace DRGdmTypeSupport {

// Names compared without regard to case by the attribute name fold table.
bool nameEqual(const std::string& a, const std::string& b);

// The ZOZO name of the attribute's type, the type's name when that is empty, the
// attribute's own name when it has no type.
std::string getZOZOName(const ZdiAttribute* attribute);

// The attribute that the path names at or under the attribute, or null.
ZdiAttribute* findAttribute(ZdiAttribute* attribute, const std::string& path, int index);
// The attributes a holder (geo object or position with attributes) carries.
int numAttributes(ZdiBase* holder);
ZdiAttribute* attributeAt(ZdiBase* holder, int index);
// The first attribute of the holder that findAttribute matches; on a feature a missing
// "HØYDE" is derived from its first position.
ZdiAttribute* getAttribute(ZdiBase* holder, const std::string& path, int index,
                           ZdiConflictSet* conflicts);

// Deletes what the path names from the geo object; whether something was deleted.
bool deleteAttribute(ZdiGeoObject* object, const std::string& path, int index);

// Sets the value under a one-component name on a geo object: merges it into the
// first top-level attribute of that name, or stores it in its place, or appends it;
// typed by the feature type's top-level attribute type of that ZOZO name (the
// feature's own type when none is given). Takes the value over; answers what is stored.
ZdiAttribute* setAttribute(ZdiGeoObject* object, ZdiFeatureType* featureType,
                           const std::string& name, ZdiAttribute* value,
                           ZdiConflictSet* conflicts);
// Sets an attribute of a geo object from a text: typed by the object's feature type
// when it declares the name, else the existing attribute takes the text, else a new
// string attribute is set under the name.
ZdiAttribute* setAttributeFromText(ZdiGeoObject* object, const std::string& name,
                                   const std::string& text, ZdiConflictSet* conflicts);

// Theme codes of an attribute, appended.
void getFeatureCodes(ZdiAttribute* attribute, std::vector<long>& codes);
// Gives a feature (or every feature of a geodata set) a theme code.
bool setFeatureCodeAndType(ZdiGeoObject* object, int code, const char* name, bool add,
                           ZdiConflictSet* conflicts);
// The feature's real HØYDE attribute; derives it from the first 3D position when
// missing (and then answers null).
ZdiAttribute* getHeightAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts);
// Appends (path, attribute) for the attributes of the object; lists are invisible with
// another separator than '$'. Answers the list's size.
int getAttributesAsList(ZdiGeoObject* object, bool leavesOnly, char separator,
                        std::vector<std::pair<std::string, ZdiAttribute*>>& list);

// The name of an object: its type's name unless that is "MolvinObject", else its
// OBJTYPE text, else its first theme code, else empty.
std::string getName(ZdiBase* object);

// yyyymmddhhmmss of a date text, -1 when it is no date.
std::int64_t getDateTimeValue(const std::string& text);
// The value-list text of a constraint tree (1,3-5,7).
std::string getConstraintAsString(const ZdiConstraintNode* node);
std::string getConstraintAsString(const ZdiAttributeType* type);

// Geometry: whether the object, a spatial or a composition is or holds a path, complex
// surface, geometry surface or boundary.
bool isSurface(ZdiGeoObject* object);
// Calls visit for every position of the object's geometry (spatials, then
// compositions, down through curves, surfaces and shapes).
void forEachPosition(ZdiGeoObject* object, const std::function<void(ZdiPosition*)>& visit);

} // namespace DRGdmTypeSupport
