#pragma once
// Steps shared by the visitors that turn portal and archive objects into features of
// the mapper's result set: typed features and attributes by their fixed IDs, links made
// at once or deferred, and filing into an action by the object's state.
#include <cstdint>
#include <string>

class ZdiAttribute;
class ZdiFeature;
class ZdiQuery;
class ZdiSpatialPropertyObject;
class ZmpPortalMap;

namespace zmp_build {

// Fixed IDs of the portal feature, attribute and surface types.
enum FeatureTypeId : std::int32_t {
    SingleUserType = 10001,
    UserGroupType = 10002,
    SingleTaskType = 10003,
    ComposedTaskType = 10004,
    AccessModeConnectionType = 10005,
    OutlineMapType = 10006,
    CommonProfileType = 10007,
    UserProfileType = 10008,
    AvailableArchiveType = 10009,
    ComposedArchiveType = 10010,
    ComposedAreaOfInterestType = 10011,
    SingleAreaOfInterestType = 10012,
    AccessModeType = 10013,
    AccessCodeType = 10014,
    TaskAreaOfInterestType = 10015,
    PrivateArchiveType = 10016,
    PortalType = 10017,
    OptionalClientReferenceSystemType = 10018,
    TypeCatalogType = 10019,
};

enum AttributeTypeId : std::int64_t {
    NameAttr = 12001,
    UserIdAttr = 12002,
    DescriptionAttr = 12003,
    CompleteNameAttr = 12004,
    PasswordAttr = 12005,
    AccessCodeAttr = 12006,
    AccessModeAttr = 12007,
    ExtentAttr = 12008,
    EmailAttr = 12009,
    NewArchiveAttr = 12010,
    ChangedArchiveAttr = 12011,
    AccessibleAttr = 12012,
    NoteAttr = 12013,
    BoundaryDefinedAttr = 12014,
    TypeCatalogDefinedAttr = 12015,
    MadeAvailableAttr = 12016,
    ResolutionAttr = 12017,
    CoordsysAttr = 12018,
    EditableAttr = 12019,
};

inline constexpr std::int64_t surfaceTypeId = 13001;

// A feature of the feature type with that ID (untyped when the registry has none).
ZdiFeature* newFeature(const ZmpPortalMap& map, std::int32_t typeId, std::int64_t id);

void addString(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
               std::int64_t typeId, std::string value);
void addInteger(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
                std::int64_t typeId, std::int32_t value);
void addBool(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
             std::int64_t typeId, bool value);
void addReal(const ZmpPortalMap& map, ZdiFeature* feature, const char* name,
             std::int64_t typeId, double value);

// "ExtentList" of "Extent" integers (both of type 12008), when the query has extents.
void addExtentList(const ZmpPortalMap& map, ZdiFeature* feature, const ZdiQuery* query);
// Gives a geometry surface the surface type 13001 of the result set.
void typeSurface(const ZmpPortalMap& map, ZdiSpatialPropertyObject* spatial);

// Links feature to the feature of targetId now, or records the link for the pass.
void aggregate(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t targetId);
void compose(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t targetId);

// New and deleted: none; new: create; deleted: erase; changed: replace; else none.
void fileByState(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t id, bool deleted,
                 bool changed);

// A new feature of the type for the object with that ID, or null when the object has its
// feature already.
ZdiFeature* newObjectFeature(const ZmpPortalMap& map, std::int32_t typeId, std::int64_t id);
// Files the object's feature by its state (when fileIt), puts it into the result set, which
// owns every feature (nested ones too), and keeps it under the object's ID.
void addObjectFeature(ZmpPortalMap& map, ZdiFeature* feature, std::int64_t id, bool deleted,
                      bool changed, bool fileIt);

// The first and the last step of mapping a portal or archive object to a feature.
template <class T>
ZdiFeature* beginObject(const ZmpPortalMap& map, const T& object, std::int32_t typeId)
{
    return newObjectFeature(map, typeId, object.getPersistentID());
}

template <class T>
void finishObject(ZmpPortalMap& map, const T& object, ZdiFeature* feature, bool fileIt = true)
{
    addObjectFeature(map, feature, object.getPersistentID(), object.isDeleted(),
                     object.isChanged(), fileIt);
}

} // namespace zmp_build
