// Child items of the geodata model's classes, their dispatch by class code, and the
// features of a geodata set written in parallel.
#include "ProtobufSerializer.h"

#include "ProtobufSerializerDispatch.h"

#include "ThreadPool.h"
#include "TypeCodeMapper.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

using zirk_protobuf::indexAt;

namespace {

// Lowest target version that gets placeholders for a feature's compositions: version 3 still gets
// them in full, version 4 gets empty records.
constexpr int firstVersionWithCompositionsByReference = 4;

} // namespace

// Refers to the type of an object or attribute in one of three ways: a null type writes nothing, a
// known registry reduces the reference to a single empty byte, and otherwise the type goes through
// to_buffer_maybe. The registry overloads below set the flag, so what this writes depends on
// whether a registry was attached earlier.
template <class Type>
void ProtobufSerializer::writeTypeReference(Type* type, ProtobufWriter* writer)
{
    if (type == nullptr)
        return;
    if (isTypeRegistryKnown())
        writer->writeByte(ZirkStatus::empty);
    else
        to_buffer_maybe(type, writer);
}

// --- objects -------------------------------------------------------------------------

void ProtobufSerializer::attach(const ZdiGeoObject* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numAttributes(); ++i)
        to_buffer(o->getAttribute(indexAt(i)), w);
}

// Common start of features and, through ZdiSpatialPropertyObject, of points, curves and surfaces:
// attributes first, then the type reference, then the meta objects. Derived overloads call it
// before adding their own items, which keeps this order the same for them.
void ProtobufSerializer::attach(const ZdiSpatialObject* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiGeoObject*>(o), w);
    writeTypeReference(o->getSpatialObjectType(), w);
    // With the policy off nothing is written, not even placeholders. With it on, two meta objects
    // give two empty records; their content is passed on by geodata sets and queries.
    if (keepMetaObjects_)
        writeEmpties(o->numMetaObjects(), w);
}

// Also the child items of every curve.
void ProtobufSerializer::attach(const ZdiSpatialPropertyObject* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialObject*>(o), w);
    if (ZdiSpatialReferenceSystem* srs = o->getSpatialReferenceSystem())
        to_buffer_maybe(srs, w);
}

void ProtobufSerializer::attach(const ZdiFeature* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialObject*>(o), w);
    writeEmpties(o->numAggregations(), w);
    for (int i = 0; i < o->numSpatials(); ++i)
        to_buffer_maybe(o->getSpatial(indexAt(i)), w);
    // Compositions come last, and their form depends on the target version. A feature with three
    // of them yields three to_buffer calls at version 3, but three empty records and no nested
    // content at version 4.
    if (targetVersion_ < firstVersionWithCompositionsByReference) {
        for (int i = 0; i < o->numCompositions(); ++i)
            to_buffer(o->getComposition(indexAt(i)), w);
    } else {
        writeEmpties(o->numCompositions(), w);
    }
}

void ProtobufSerializer::attach(const ZdiCurveSegment* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    to_buffer(o->getShape(), w);
}

void ProtobufSerializer::attach(const ZdiPath* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    for (int i = 0; i < o->numCurves(); ++i)
        to_buffer(o->getCurve(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiBoundary* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    for (int i = 0; i < o->numCurves(); ++i)
        to_buffer(o->getCurve(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiSinglePoint* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    if (ZdiPosition* position = o->getPosition())
        to_buffer(position, w);
}

void ProtobufSerializer::attach(const ZdiMultiPoint* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    for (int i = 0; i < o->numPoints(); ++i)
        to_buffer(o->getPoint(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiComplexSurface* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    if (ZdiSimpleSurface* exterior = o->getExterior())
        to_buffer_maybe(exterior, w);
    for (int i = 0; i < o->numInteriors(); ++i)
        to_buffer_maybe(o->getInterior(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiGeometrySurface* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialPropertyObject*>(o), w);
    to_buffer(o->getShape(), w);
}

// Starts without a spatial-object part: a direction adds no attributes, type or reference system,
// just its curve. Because of to_buffer_maybe, a curve reached through several directions need not
// be repeated in full.
void ProtobufSerializer::attach(const ZdiCurveDirection* o, ProtobufWriter* w)
{
    to_buffer_maybe(o->getCurve(), w);
}

// --- shapes: no persistent identifier, always in full -----------------------------------

void ProtobufSerializer::attach(const ZdiPolyline* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numPositions(); ++i)
        to_buffer(o->getPosition(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiArc* o, ProtobufWriter* w)
{
    // Start, middle and end must stay in this order, since nothing here marks which position is
    // which.
    to_buffer(o->getStartPosition(), w);
    to_buffer(o->getMidPosition(), w);
    to_buffer(o->getEndPosition(), w);
}

void ProtobufSerializer::attach(const ZdiCircle* o, ProtobufWriter* w)
{
    to_buffer(o->getCenter(), w);
}

void ProtobufSerializer::attach(const ZdiPolygon* o, ProtobufWriter* w)
{
    to_buffer(o->getBoundary(), w);
}

void ProtobufSerializer::attach(const ZdiRectangle* o, ProtobufWriter* w)
{
    // Corners go side by side: lower left, upper left, lower right, upper right. Null ones are
    // skipped, so a rectangle with just the two left corners gives two records.
    for (ZdiPosition2D* corner :
         {o->getLowerLeft(), o->getUpperLeft(), o->getLowerRight(), o->getUpperRight()}) {
        if (corner != nullptr)
            to_buffer(corner, w);
    }
}

void ProtobufSerializer::attach(const ZdiPosition2DWAttributes* o, ProtobufWriter* w)
{
    if (ZdiKP* kp = o->getKP())
        to_buffer(kp, w);
    for (int i = 0; i < o->numAttributes(); ++i)
        to_buffer(o->getAttribute(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiPosition3DWAttributes* o, ProtobufWriter* w)
{
    if (ZdiKP* kp = o->getKP())
        to_buffer(kp, w);
    for (int i = 0; i < o->numAttributes(); ++i)
        to_buffer(o->getAttribute(indexAt(i)), w);
}

// --- attributes ----------------------------------------------------------------------

void ProtobufSerializer::attach(const ZdiAttribute* o, ProtobufWriter* w)
{
    writeTypeReference(o->getAttributeType(), w);
}

// The attribute's own type reference comes before its members. With the registry known, a struct
// of three members gives one empty byte and then three nested records, whose child items start
// with their own type references.
void ProtobufSerializer::attach(const ZdiStructAttribute* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAttribute*>(o), w);
    for (int i = 0; i < o->numAttributes(); ++i)
        to_buffer(o->getAttribute(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiListAttribute* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAttribute*>(o), w);
    for (int i = 0; i < o->numAttributes(); ++i)
        to_buffer(o->getAttribute(indexAt(i)), w);
}

// --- types and type registries ---------------------------------------------------------

void ProtobufSerializer::attach(const ZdiAttributeType* o, ProtobufWriter* w)
{
    // Reached directly for ZdiEnumAttributeType, which therefore gets no constraint, and as the
    // first part of the primitive, struct and list types.
    if (ZdiAttributeType* defaultType = o->getDefaultAttributeType())
        to_buffer_maybe(defaultType, w);
}

void ProtobufSerializer::attach(const ZdiPrimitiveAttributeType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAttributeType*>(o), w);
    if (ZdiConstraintNode* constraint = o->getConstraint())
        to_buffer(constraint, w);
}

void ProtobufSerializer::attach(const ZdiCodeListAttributeType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiPrimitiveAttributeType*>(o), w);
    // Codes that are not private to the type are left out altogether, without placeholders.
    if (o->hasPrivateCodeTypes()) {
        for (int i = 0; i < o->numCodeTypes(); ++i)
            to_buffer(o->getCodeType(indexAt(i)), w);
    }
}

void ProtobufSerializer::attach(const ZdiStructAttributeType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAttributeType*>(o), w);
    writeEmpties(o->numAttributeTypes(), w);
}

void ProtobufSerializer::attach(const ZdiListAttributeType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiAttributeType*>(o), w);
    writeEmpties(1, w); // the element type, always
}

void ProtobufSerializer::attach(const ZdiSpatialObjectType* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numAttributeTypes(); ++i)
        to_buffer_maybe(o->getAttributeType(indexAt(i)), w);
    for (int i = 0; i < o->numRoleTypes(); ++i)
        to_buffer(o->getRoleType(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiFeatureType* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiSpatialObjectType*>(o), w);
    writeEmpties(o->numSpatialTypes(), w);
}

void ProtobufSerializer::attach(const ZdiRoleType*, ProtobufWriter* w)
{
    writeEmpties(1, w); // the target type
}

void ProtobufSerializer::attach(const ZdiTypeRegistry*, ProtobufWriter*)
{
    // Writes nothing. Its effect is on later calls: writeTypeReference answers with the empty byte
    // from here on.
    setTypeRegistryKnown();
}

// The flag is set before the first child, so that the attribute-type reference of a
// constraint's value inside the registry is already an empty record.
void ProtobufSerializer::attach(const ZdiComposedTypeRegistry* o, ProtobufWriter* w)
{
    setTypeRegistryKnown();
    // Attribute types come first because the object types in the other two registries refer to
    // them through to_buffer_maybe.
    if (ZdiAttributeTypeRegistry* attributes = o->getAttributeTypeRegistry())
        to_buffer(attributes, w);
    if (ZdiSpatialPropertyTypeRegistry* spatial = o->getSpatialPropertyTypeRegistry())
        to_buffer(spatial, w);
    if (ZdiFeatureTypeRegistry* features = o->getFeatureTypeRegistry())
        to_buffer(features, w);
}

// Defaults go before the other attribute types, so a type that names its default in its own attach
// does so after that default has been handed to to_buffer_add. Setting the flag here as well
// covers a registry written on its own, outside a composed one.
void ProtobufSerializer::attach(const ZdiAttributeTypeRegistry* o, ProtobufWriter* w)
{
    setTypeRegistryKnown();
    for (int i = 0; i < o->numDefaultAttributeTypes(); ++i)
        to_buffer_add(o->getDefaultAttributeType(indexAt(i)), w);
    for (int i = 0; i < o->numAttributeTypes(); ++i)
        to_buffer_add(o->getAttributeType(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiSpatialPropertyTypeRegistry* o, ProtobufWriter* w)
{
    setTypeRegistryKnown();
    for (int i = 0; i < o->numSpatialPropertyTypes(); ++i)
        to_buffer_add(o->getSpatialPropertyType(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiFeatureTypeRegistry* o, ProtobufWriter* w)
{
    setTypeRegistryKnown();
    for (int i = 0; i < o->numFeatureTypes(); ++i)
        to_buffer_add(o->getFeatureType(indexAt(i)), w);
    // The group goes last: a single group writes just an empty record for its feature type, so the
    // types themselves are already out by then.
    if (ZdiFeatureTypeGroup* group = o->getFeatureTypeGroup())
        to_buffer(group, w);
}

void ProtobufSerializer::attach(const ZdiComposedFeatureTypeGroup* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numFeatureTypeGroups(); ++i)
        to_buffer(o->getFeatureTypeGroup(indexAt(i)), w);
}

void ProtobufSerializer::attach(const ZdiSingleFeatureTypeGroup*, ProtobufWriter* w)
{
    writeEmpties(1, w); // the feature type
}

// --- constraints ---------------------------------------------------------------------

void ProtobufSerializer::attach(const ZdiConstraintOperator* o, ProtobufWriter* w)
{
    // Left before right, so a tree is written depth first. For an AND over two comparisons, the
    // left comparison and its value are complete before the right one starts.
    to_buffer(o->getLeftChild(), w);
    to_buffer(o->getRightChild(), w);
}

void ProtobufSerializer::attach(const ZdiConstraintComparison* o, ProtobufWriter* w)
{
    to_buffer(o->getValue(), w);
}

// --- the geodata set -------------------------------------------------------------------

namespace {

// Frees the per-thread writers of a set once its pool has ended, on every path.
struct ThreadWritersRelease {
    // Held by reference, so the destructor clears the serializer's own map and not a copy.
    std::unordered_map<std::thread::id, std::unique_ptr<ProtobufMemoryWriter>>& writers;
    ~ThreadWritersRelease() { writers.clear(); }
};

} // namespace

// Writes the set's shared parts on the calling thread and then its features, on pool threads where
// there are any. The registry must precede the features: once it is known, a feature with two
// attributes spends three empty bytes on types, two for the attributes and one for itself. Without
// a registry these types travel with the features through to_buffer_maybe.
void ProtobufSerializer::attach(const ZdiGeodataSet* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdiGeoObject*>(o), w);
    if (ZdiTypeRegistry* registry = o->getTypeRegistry())
        to_buffer_maybe(registry, w);
    if (ZdiSpatialReferenceSystem* srs = o->getSpatialReferenceSystem())
        to_buffer(srs, w);
    // Here the meta objects are passed on themselves, where a spatial object writes just a
    // placeholder for each.
    if (keepMetaObjects_) {
        for (int i = 0; i < o->numMetaObjects(); ++i)
            to_buffer(o->getMetaObject(indexAt(i)), w);
    }

    // Declared before the pool, so that the workers have ended when their writers go.
    ThreadWritersRelease release{threadWriters_};
    ThreadPool pool;
    // Gives each worker its own buffer before the first dispatch. Inserting later would change the
    // unordered_map while other threads might be looking up theirs, which is a data race.
    for (const std::thread::id& id : pool.getThreadIDs()) {
        auto writer = std::make_unique<ProtobufMemoryWriter>();
        writer->createBuffer(featureBufferSize);
        threadWriters_[id] = std::move(writer);
    }
    // A pool can come up without threads. The features are then written one after another in index
    // order; with workers their order in the output depends on which finishes first.
    const bool onThisThread = pool.getNumThreads() <= 0;
    for (int i = 0; i < o->numComposites(); ++i) {
        // The pointer is copied into the task, so the next round of the loop cannot change it
        // under a running worker. The feature, the serializer and the output writer have to stay
        // alive until the join.
        const ZdiGeoObject* feature = o->getComposite(indexAt(i));
        if (onThisThread)
            writeFeature(w, feature);
        else
            pool.dispatch([this, w, feature] { writeFeature(w, feature); });
    }
    // Waits for the dispatched features, so that whatever the caller writes after this set does
    // not land among them. Skipped when there are no threads to wait for.
    if (pool.getNumThreads() != 0)
        pool.join();
}

// Builds one feature in the thread's own buffer and hands it to the output in a single write.
// Writing nested records straight to the shared output would let pieces of different features mix.
void ProtobufSerializer::writeFeature(ProtobufWriter* output, const ZdiGeoObject* feature)
{
    ProtobufMemoryWriter* mine = getThreadData();
    // Clears whatever a failed earlier feature left behind: if to_buffer throws, the clearing at
    // the end of the method is skipped.
    mine->empty();
    to_buffer(feature, mine);
    output->write(mine);
    mine->empty();
}

// --- dispatch by class code ------------------------------------------------------------

// X(class, writer): the entries of the geodata root and the writer each one calls.
#define ZIRK_GEODATA_ATTACH(X) \
    X(ZdiArc, ZdiArc) \
    X(ZdiAttributeTypeRegistry, ZdiAttributeTypeRegistry) \
    X(ZdiBoundary, ZdiBoundary) \
    X(ZdiCircle, ZdiCircle) \
    X(ZdiCodeListAttributeType, ZdiCodeListAttributeType) \
    X(ZdiComplexSurface, ZdiComplexSurface) \
    X(ZdiComposedFeatureTypeGroup, ZdiComposedFeatureTypeGroup) \
    X(ZdiComposedTypeRegistry, ZdiComposedTypeRegistry) \
    X(ZdiCurveDirection, ZdiCurveDirection) \
    X(ZdiCurveSegment, ZdiCurveSegment) \
    X(ZdiFeature, ZdiFeature) \
    X(ZdiFeatureType, ZdiFeatureType) \
    X(ZdiFeatureTypeRegistry, ZdiFeatureTypeRegistry) \
    X(ZdiGeodataSet, ZdiGeodataSet) \
    X(ZdiGeometrySurface, ZdiGeometrySurface) \
    X(ZdiListAttribute, ZdiListAttribute) \
    X(ZdiListAttributeType, ZdiListAttributeType) \
    X(ZdiMultiPoint, ZdiMultiPoint) \
    X(ZdiPath, ZdiPath) \
    X(ZdiPolygon, ZdiPolygon) \
    X(ZdiPolyline, ZdiPolyline) \
    X(ZdiPosition2DWAttributes, ZdiPosition2DWAttributes) \
    X(ZdiPosition3DWAttributes, ZdiPosition3DWAttributes) \
    X(ZdiRectangle, ZdiRectangle) \
    X(ZdiRoleType, ZdiRoleType) \
    X(ZdiSingleFeatureTypeGroup, ZdiSingleFeatureTypeGroup) \
    X(ZdiSinglePoint, ZdiSinglePoint) \
    X(ZdiSpatialPropertyTypeRegistry, ZdiSpatialPropertyTypeRegistry) \
    X(ZdiStructAttribute, ZdiStructAttribute) \
    X(ZdiStructAttributeType, ZdiStructAttributeType) \
    X(ZdiBlobAttribute, ZdiAttribute) \
    X(ZdiBoolAttribute, ZdiAttribute) \
    X(ZdiCharAttribute, ZdiAttribute) \
    X(ZdiCodeListAttribute, ZdiAttribute) \
    X(ZdiDateAttribute, ZdiAttribute) \
    X(ZdiDateTimeAttribute, ZdiAttribute) \
    X(ZdiEnumAttribute, ZdiAttribute) \
    X(ZdiInteger64Attribute, ZdiAttribute) \
    X(ZdiIntegerAttribute, ZdiAttribute) \
    X(ZdiLocalizedStringAttribute, ZdiAttribute) \
    X(ZdiRealAttribute, ZdiAttribute) \
    X(ZdiStringAttribute, ZdiAttribute) \
    X(ZdiTimeAttribute, ZdiAttribute) \
    X(ZdiWStringAttribute, ZdiAttribute) \
    X(ZdiBlobAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiBoolAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiCharAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiDateAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiDateTimeAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiInteger64AttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiIntegerAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiLocalizedStringAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiRealAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiStringAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiTimeAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiWStringAttributeType, ZdiPrimitiveAttributeType) \
    X(ZdiEnumAttributeType, ZdiAttributeType) \
    X(ZdiBoundaryType, ZdiSpatialObjectType) \
    X(ZdiComplexSurfaceType, ZdiSpatialObjectType) \
    X(ZdiCurveSegmentType, ZdiSpatialObjectType) \
    X(ZdiGeometrySurfaceType, ZdiSpatialObjectType) \
    X(ZdiMultiPointType, ZdiSpatialObjectType) \
    X(ZdiPathType, ZdiSpatialObjectType) \
    X(ZdiSinglePointType, ZdiSpatialObjectType)

// The geodata classes without child items.
#define ZIRK_GEODATA_NO_CHILDREN(X) \
    X(ZdiCodeType) \
    X(ZdiCoordinateReferenceSystem) \
    X(ZdiKP) \
    X(ZdiPosition2D) \
    X(ZdiPosition3D) \
    X(ZdiSpline)

// Constraint nodes have their own root class and so their own table and switch. The six
// comparisons share one writer, which adds the value; AND and OR share the one for two children.
#define ZIRK_CONSTRAINT_ATTACH(X) \
    X(ZdiConstraintOperator, ZdiConstraintOperator) \
    X(ZdiAND, ZdiConstraintOperator) \
    X(ZdiOR, ZdiConstraintOperator) \
    X(ZdiEqual, ZdiConstraintComparison) \
    X(ZdiNotEqual, ZdiConstraintComparison) \
    X(ZdiGreaterThan, ZdiConstraintComparison) \
    X(ZdiGreaterThanOrEqual, ZdiConstraintComparison) \
    X(ZdiLessThan, ZdiConstraintComparison) \
    X(ZdiLessThanOrEqual, ZdiConstraintComparison)

namespace zirk_protobuf {

// Shared by the default branches of the action, archive, geodata and query switches. It has to end
// by raising: returning from a noreturn function is undefined behaviour.
[[noreturn]] void raiseNoAttach(std::int64_t classCode, const char* function)
{
    // Naming a class code without a wire code fails first, with the type-code error.
    const std::string name = ConvertTypeCodeToString(classCode);
    ZIRK_RAISE_IN(function, "Attach not implemented for type (" + name + ") in ProtobufSerializer");
}

} // namespace zirk_protobuf

// Turns a run-time class code into a compile-time choice of overload. For a ZdiBoolAttribute the
// matching case casts to ZdiBoolAttribute, then to ZdiAttribute, and so calls the attach that
// writes the type reference. The casts are unchecked; the code must match the real class.
void ProtobufSerializer::attachByClass(const ZdiBase* object, ProtobufWriter* writer,
                                       const char* function)
{
    switch (object->type_code()) {
        ZIRK_GEODATA_ATTACH(ZIRK_ATTACH_CASE)
        ZIRK_GEODATA_NO_CHILDREN(ZIRK_NO_CHILDREN_CASE)
    default:
        zirk_protobuf::raiseNoAttach(object->type_code(), function);
    }
}

void ProtobufSerializer::attachByClass(const ZdiConstraintNode* object, ProtobufWriter* writer,
                                       const char* function)
{
    switch (object->type_code()) {
        ZIRK_CONSTRAINT_ATTACH(ZIRK_ATTACH_CASE)
    default:
        zirk_protobuf::raiseNoAttach(object->type_code(), function);
    }
}
