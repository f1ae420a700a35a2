#pragma once
// ProtobufSerializer: writes a graph of model objects as the object stream. One belongs
// to each serialize context, beside its record writer.
//
// Every object goes out through one of three record templates: to_buffer writes its full
// record (status, size, wire code, message, child items, end marker); to_buffer_maybe
// writes the full record the first time the object's persistent identifier is met in the
// current root and an empty record afterwards; to_buffer_add writes the full record and
// records the identifier. The message and the child items always follow the object's
// exact class, found by its class code; the template's T only names the caller in an
// error. The features of a geodata set are written by a thread pool, each as one feature
// block.
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>

#include <boost/current_function.hpp>

#include "ObjectStream.h"
#include "ProtobufWriter.h"
#include "ProtobufZirkException.h"
#include "ZirkProtobuf_export.h"
#include "ZsActionClasses.h"
#include "ZsArchiveClasses.h"
#include "ZsGeodataClasses.h"
#include "ZsQueryClasses.h"

namespace google::protobuf {
class Message;
}

struct ZAdmUser;
struct ZAdmUserSet;
class ArchiveMetadata;

// The classes whose child items a writer of their own produces; the other serializable
// classes either share one of these or have no child items.
#define ZIRK_ATTACH_CLASSES(X) \
    X(ZdiGeoObject) \
    X(ZdiSpatialObject) \
    X(ZdiSpatialPropertyObject) \
    X(ZdiFeature) \
    X(ZdiCurveSegment) \
    X(ZdiPath) \
    X(ZdiBoundary) \
    X(ZdiSinglePoint) \
    X(ZdiMultiPoint) \
    X(ZdiComplexSurface) \
    X(ZdiGeometrySurface) \
    X(ZdiCurveDirection) \
    X(ZdiGeodataSet) \
    X(ZdiPolyline) \
    X(ZdiArc) \
    X(ZdiCircle) \
    X(ZdiPolygon) \
    X(ZdiRectangle) \
    X(ZdiPosition2DWAttributes) \
    X(ZdiPosition3DWAttributes) \
    X(ZdiAttribute) \
    X(ZdiStructAttribute) \
    X(ZdiListAttribute) \
    X(ZdiAttributeType) \
    X(ZdiPrimitiveAttributeType) \
    X(ZdiCodeListAttributeType) \
    X(ZdiStructAttributeType) \
    X(ZdiListAttributeType) \
    X(ZdiSpatialObjectType) \
    X(ZdiFeatureType) \
    X(ZdiRoleType) \
    X(ZdiTypeRegistry) \
    X(ZdiComposedTypeRegistry) \
    X(ZdiAttributeTypeRegistry) \
    X(ZdiSpatialPropertyTypeRegistry) \
    X(ZdiFeatureTypeRegistry) \
    X(ZdiComposedFeatureTypeGroup) \
    X(ZdiSingleFeatureTypeGroup) \
    X(ZdiConstraintOperator) \
    X(ZdiConstraintComparison) \
    X(ZdiQuery) \
    X(ZdiBooleanExpression) \
    X(ZdiComparison) \
    X(ZdiAccessor) \
    X(ZdiQueryAttributeType) \
    X(ZdiSpatialOperator) \
    X(ZdiQueryShape) \
    X(ZdiQueryValue) \
    X(ZdiConflict) \
    X(ZdiConflictSet) \
    X(ZdiResult) \
    X(ZdiGeodataResult) \
    X(ZdiTypeRegistryResult) \
    X(ZdiGeodataRequest) \
    X(ZdiAttributeRequest) \
    X(ZdiShapeRequest) \
    X(ZdiAOIUpdateEvent) \
    X(ZdiSpatialAreaUpdateEvent) \
    X(ZdiNotificationRequest) \
    X(ZdiAction) \
    X(ZdiActionSequence) \
    X(ZdiCreate) \
    X(ZdiCreateType) \
    X(ZdiErase) \
    X(ZdiEraseType) \
    X(ZdiReplace) \
    X(ZdiReplaceType) \
    X(ZdiModify) \
    X(ZdiReindex) \
    X(ZdiFeatureSet) \
    X(ZdiCompositeSelectionSet) \
    X(ZdiQuerySet) \
    X(ZdaAccessCode) \
    X(ZdaAccessModeSet) \
    X(ZdaSingleArchive) \
    X(ZdaAvailableArchive) \
    X(ZdaPrivateArchive) \
    X(ZdaComposedArchive) \
    X(ZdaComposedAreaOfInterest) \
    X(ZdaSingleAreaOfInterest) \
    X(ZdaPhysicalArchive) \
    X(ZdaPortal) \
    X(ZdaServer) \
    X(ZdaServerSet) \
    X(ZAdmUserSet) \
    X(ArchiveMetadata)

class ZIRKPROTOBUF_EXPORT ProtobufSerializer {
public:
    enum SpatialObjectMetaObjectsPolicy {
        keepMetaObjects = 0,  // meta objects of spatial objects travel
        removeMetaObjects = 1 // they do not: no identifiers, no records
    };

    static constexpr int newestVersion = 5;
    static constexpr int numLocks = 32;

    explicit ProtobufSerializer(SpatialObjectMetaObjectsPolicy policy = keepMetaObjects);
    ProtobufSerializer(const ProtobufSerializer&) = delete;
    ProtobufSerializer& operator=(const ProtobufSerializer&) = delete;
    ~ProtobufSerializer();

    int getVersionMajor() const { return newestVersion; }
    int getVersionMinor() const { return 0; }
    static int getMinimumSupportedProtobufVersion() { return 3; }

    // 0 or less: 5; 3, 4 and 5 as they are; anything else is refused and the version
    // stays.
    void setTargetProtobufVersion(int version);
    int getTargetProtobufVersion() const { return targetVersion_; }
    bool keepsMetaObjects() const { return keepMetaObjects_; }
    bool isTypeRegistryKnown() const;

    // The registry's types count as already sent for the next root, and references to
    // types are written as empty records from now on. Null changes nothing.
    void importTyperegistry(const ZdiComposedTypeRegistry* registry);

    // Writes the metadata record if the writer has none yet, then the root with its
    // children; empties the set of identifiers sent once the root is complete. T is one
    // of the root classes of the exported interface.
    template <class T>
    void serialize(const T* root, ProtobufWriter* writer);

    // The message in protobuf text format on standard output; a debugging aid.
    static void printMsg(const google::protobuf::Message& message);

    template <class T>
    void to_buffer(T* object, ProtobufWriter* writer)
    {
        if (object == nullptr)
            ZIRK_RAISE("Tried sending nullptr");
        emitRecord(object, writer, BOOST_CURRENT_FUNCTION);
    }

    template <class T>
    void to_buffer_maybe(T* object, ProtobufWriter* writer)
    {
        if (object == nullptr)
            ZIRK_RAISE("Tried sending nullptr");
        if (fetch_then_insert(object->getPersistentID()))
            writer->writeByte(ZirkStatus::empty);
        else
            to_buffer(object, writer);
    }

    template <class T>
    void to_buffer_add(T* object, ProtobufWriter* writer)
    {
        if (object == nullptr)
            ZIRK_RAISE("Tried sending nullptr");
        fetch_then_insert(object->getPersistentID());
        to_buffer(object, writer);
    }

    // The child items of the object's exact class.
    template <class T>
    void attach_any(T* object, ProtobufWriter* writer)
    {
        attachByClass(object, writer, BOOST_CURRENT_FUNCTION);
    }

    // True when the identifier was sent already in this root; otherwise records it and
    // returns false. Among threads asking for one identifier at once, exactly one gets
    // false.
    bool fetch_then_insert(std::int64_t id);
    // The lock stripe of an identifier.
    std::mutex* getLock(std::int64_t id);
    // The calling thread's memory writer while the features of a geodata set are written.
    ProtobufMemoryWriter* getThreadData();

private:
    struct State;

    void setTypeRegistryKnown();
    void fillMetadata(ProtobufWriter* writer);
    void writeMetadata(ProtobufWriter* writer);
    void clearSentIds();

    // Record head and message bytes: everything is built and converted before the first
    // byte goes out.
    void writeHead(std::unique_ptr<google::protobuf::Message> message, std::int64_t classCode,
                   ProtobufWriter* writer);

    void emitRecord(const ZdiBase* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZdiConstraintNode* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZdiQueryBase* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZdiActionBase* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZdaArchiveBase* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZAdmUser* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ZAdmUserSet* object, ProtobufWriter* writer, const char* function);
    void emitRecord(const ArchiveMetadata* object, ProtobufWriter* writer, const char* function);

    void attachByClass(const ZdiBase* object, ProtobufWriter* writer, const char* function);
    void attachByClass(const ZdiConstraintNode* object, ProtobufWriter* writer,
                       const char* function);
    void attachByClass(const ZdiQueryBase* object, ProtobufWriter* writer, const char* function);
    void attachByClass(const ZdiActionBase* object, ProtobufWriter* writer, const char* function);
    void attachByClass(const ZdaArchiveBase* object, ProtobufWriter* writer, const char* function);
    // This library's own record classes, whose class code is fixed.
    void attachByClass(const ZAdmUser* object, ProtobufWriter* writer, const char* function);
    void attachByClass(const ZAdmUserSet* object, ProtobufWriter* writer, const char* function);
    void attachByClass(const ArchiveMetadata* object, ProtobufWriter* writer, const char* function);

#define ZIRK_DECLARE_ATTACH(Class) void attach(const Class* object, ProtobufWriter* writer);
    ZIRK_ATTACH_CLASSES(ZIRK_DECLARE_ATTACH)
#undef ZIRK_DECLARE_ATTACH

    // The type reference of an attribute or a spatial object: an empty record once a
    // type registry is known, else the type through to_buffer_maybe.
    template <class Type>
    void writeTypeReference(Type* type, ProtobufWriter* writer);
    // One empty record per index; the elements are not looked at.
    static void writeEmpties(int count, ProtobufWriter* writer);
    void writeFeature(ProtobufWriter* output, const ZdiGeoObject* feature);

    std::unordered_map<std::thread::id, std::unique_ptr<ProtobufMemoryWriter>> threadWriters_;
    std::unique_ptr<State> state_; // identifiers sent, their lock stripes, the registry flag
    bool keepMetaObjects_;
    int targetVersion_ = newestVersion;
};
