// Every class that the object stream carries, written by the serializer and read back
// by the deserializer: the copy is of the same class, equal by the model's equal both
// ways, and writes the same stream again. Classes without a wire code are refused by
// both sides.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "ArchiveMetadata.h"
#include "RoundTripSupport.h"
#include "TypeCodeMapper.h"
#include "ZAdmUser.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPhysicalArchive.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaServer.h"
#include "ZdaTypeCatalog.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

using roundtrip::Trip;

namespace {

// --- building blocks -------------------------------------------------------------------

ZdiUuid uuidFrom(std::int64_t seed)
{
    // The bytes count upwards from the low byte of seed * 7 and wrap at 256: seed 1000 gives 7000,
    // whose low byte is 88, so the value runs 88, 89, 90 and on. Seeds that differ by a multiple
    // of 256 give the same UUID, so objects are told apart by their persistent id.
    ZdiUuid uuid{};
    for (std::size_t i = 0; i < uuid.size(); ++i)
        uuid[i] = static_cast<unsigned char>(seed * 7 + static_cast<std::int64_t>(i));
    return uuid;
}

// Gives an object both of its identities, the UUID derived from the id, so one number in a sample
// fixes the two. The static type is kept in the return value, which lets the call wrap a new
// expression and still reach the setters of the class.
template <class T>
T* identified(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    object->setUUID(uuidFrom(id));
    return object;
}

// Adds name and description to the identity. The description contains the name but differs from
// it, so a reader that put one in the place of the other would show in the comparison.
template <class T>
T* described(T* type, std::int64_t id, const char* name)
{
    identified(type, id);
    type->setName(name);
    type->setDescription(std::string("description of ") + name);
    return type;
}

// Fills the fields that attribute types share. A type named NAVN gets the second name "..NAVN",
// and the two multiplicity limits differ (1 and 3), so that an exchange of the two cannot pass
// unnoticed.
template <class T>
T* attributeTypeOf(T* type, std::int64_t id, const char* name)
{
    described(type, id, name);
    type->setZOZOName(std::string("..") + name);
    type->setReadOnly(true);
    type->setMultiplicityMin(1);
    type->setMultiplicityMax(3);
    return type;
}

// A type that the sample refers to; it travels in full with the first reference.
ZdiStringAttributeType* textType(Trip& trip, std::int64_t id = 9001)
{
    // A new object comes from each call, although the default id 9001 and the contents repeat. A
    // sample with several attributes therefore has several type objects that describe the same
    // type. The trip frees them, since an attribute refers to its type without owning it.
    return trip.keep(attributeTypeOf(new ZdiStringAttributeType(), id, "NAVN"));
}

// Gives an attribute its name and a string type, whatever the class of the attribute is. The value
// is left to the caller. Because the type is kept by the trip, the trip must outlive the
// attribute.
template <class T>
T* named(T* attribute, Trip& trip, const char* name = "EGENSKAP")
{
    attribute->setName(name);
    attribute->setAttributeType(textType(trip));
    return attribute;
}

// An integer attribute ready to be handed to an owner. The name given here replaces the default of
// named, so integers and texts in one sample carry different names.
ZdiIntegerAttribute* integerValue(Trip& trip, int value)
{
    auto* attribute = named(new ZdiIntegerAttribute(), trip, "HØYDE");
    attribute->setValue(value);
    return attribute;
}

// The text goes in as a C string, so it ends at the first zero byte. Samples that need zero bytes
// inside a value build their attribute themselves.
ZdiStringAttribute* textValue(Trip& trip, const char* value)
{
    auto* attribute = named(new ZdiStringAttribute(), trip, "NAVN");
    attribute->setValue(value);
    return attribute;
}

// Makes a polyline whose x rises and y falls by one per point: line(3) is (100, 200.5), (101,
// 199.5), (102, 198.5). No two positions are equal, so a lost or exchanged point changes the
// result. The polyline takes over the positions, and zero points give an empty one.
ZdiPolyline* line(int points)
{
    auto* polyline = new ZdiPolyline();
    for (int i = 0; i < points; ++i)
        polyline->appendPosition(new ZdiPosition2D(100.0 + i, 200.5 - i));
    return polyline;
}

// Callers that give no id get 7001, so the geometries of one sample have separate system objects
// with equal contents. The result is handed to an owner and is not kept by the trip.
ZdiCoordinateReferenceSystem* system(std::int64_t id = 7001, int coordsys = 25832)
{
    auto* srs = identified(new ZdiCoordinateReferenceSystem(), id);
    srs->setCoordsys(coordsys);
    return srs;
}

// Geometry with its spatial part filled: type, reference system, one attribute.
template <class T>
T* geometry(T* object, Trip& trip, std::int64_t id)
{
    // The id is used three times: for the object itself, plus 50000 for its type, and as the value
    // of its attribute. Geometry 1300 thus has type 51300 and an attribute of 1300. The offset
    // keeps the type ids clear of the small ids that the samples give their objects.
    identified(object, id);
    // The type is a curve segment type for points and surfaces as well, since what is tried here
    // is that the reference to a type survives. The geometry does not own it, so the trip keeps
    // it.
    object->setSpatialObjectType(trip.keep(described(new ZdiCurveSegmentType(), id + 50000, "Kurve")));
    // Unlike the type, the reference system and the attribute belong to the geometry and go with
    // it; keeping them in the trip too would free them twice.
    object->setSpatialReferenceSystem(system());
    object->addAttribute(integerValue(trip, static_cast<int>(id)));
    return object;
}

// A curve with all the parts that geometry fills and a shape of three points. The caller must hand
// it to an owner, such as a feature or a curve direction.
ZdiCurveSegment* segment(Trip& trip, std::int64_t id)
{
    auto* curve = geometry(new ZdiCurveSegment(), trip, id);
    curve->setShape(line(3));
    return curve;
}

// The outline has four points and is handed down twice: the polygon takes the polyline, and the
// surface takes the polygon.
ZdiGeometrySurface* surface(Trip& trip, std::int64_t id)
{
    auto* area = geometry(new ZdiGeometrySurface(), trip, id);
    area->setShape(new ZdiPolygon(line(4)));
    return area;
}

// The three coordinates differ from each other, so an exchange of two axes shows. The position has
// a height, which the points made by line have not.
ZdiSinglePoint* point(Trip& trip, std::int64_t id)
{
    auto* single = geometry(new ZdiSinglePoint(), trip, id);
    single->setPosition(new ZdiPosition3D(1.0, 2.0, 3.5));
    return single;
}

// Uses three ids in a row: the type gets id, its attribute type id + 1 and its role id + 2.
// Callers that need two feature types in one sample must leave room between them, as 2020 and 2030
// do.
ZdiFeatureType* featureType(Trip& trip, std::int64_t id)
{
    auto* type = described(new ZdiFeatureType(), id, "Bygning");
    type->setMeta(true);
    type->setBuild(7);
    // The feature type only refers to its attribute types, so this one is kept by the trip, while
    // the role added below passes into the ownership of the feature type.
    type->addAttributeType(textType(trip, id + 1));
    auto* role = described(new ZdiRoleType(), id + 2, "del");
    role->setStereotype("aggregering");
    role->setMultiplicityMin(0);
    role->setMultiplicityMax(5);
    role->setNavigable(true);
    // The association type is set to a named value here, and the separate role sample uses another
    // one, so two values of the enumeration make the trip.
    role->setAssociationType(ZDI::aggregation);
    type->addRoleType(role);
    return type;
}

// Names the values inside constraints apart from the attributes of the features, which makes them
// easy to find when two streams are printed after a failure.
template <class T>
T* primitiveValue(T* attribute, Trip& trip)
{
    return named(attribute, trip, "GRENSE");
}

// Builds OR(less than -7, equal to "abc"): two leaves of different classes, one with an integer
// and one with a text. Parents own their children and leaves own their values, so deleting the
// returned root frees the tree, and just the attribute types stay with the trip.
ZdiConstraintNode* constraintTree(Trip& trip)
{
    auto* low = new ZdiLessThan();
    // The flag is set on this leaf and left alone on the other, so a reader that gave both leaves
    // the same flag would be noticed.
    low->setIgnoreCase(true);
    auto* lowValue = primitiveValue(new ZdiIntegerAttribute(), trip);
    lowValue->setValue(-7);
    low->setValue(lowValue);
    auto* equal = new ZdiEqual();
    auto* text = primitiveValue(new ZdiStringAttribute(), trip);
    text->setValue("abc");
    equal->setValue(text);
    auto* both = new ZdiOR();
    both->setLeftChild(low);
    both->setRightChild(equal);
    return both;
}

// Adds the constraint tree to an attribute type. The values in the tree refer to the text type
// 9001, so a constrained type brings a second type with it. The types placed in registries are
// made with constrained = false, which keeps that outside type out of the registry's stream.
template <class T>
T* primitiveType(T* type, Trip& trip, std::int64_t id, bool constrained = true)
{
    attributeTypeOf(type, id, "VERDI");
    if (constrained)
        type->setConstraint(constraintTree(trip));
    return type;
}

// A query with its parts filled. Its ids are fixed (3101 and 3102 for the two geometries), so two
// queries in one sample are equal in content. The trip is needed for the types of the geometries;
// the rest belongs to the query.
ZdiQuery* query(Trip& trip)
{
    // The right operand is left null, so the query also tries a comparison with one side missing;
    // the ZdiComparison sample has both sides.
    auto* where = new ZdiComparison(ZsQuery::GE, new ZdiQueryPersistentID(42), nullptr);
    auto* q = new ZdiQuery(where, new ZdiUserReferenceSystem(4258));
    // The extents are neither sorted nor small: the order 3, 1 must survive, and 0xFFFFFFFF is the
    // largest unsigned 32-bit value, which would turn into -1 if it passed through a signed 32-bit
    // field and was widened.
    q->addExtent(3);
    q->addExtent(1);
    q->addExtent(0xFFFFFFFFu);
    q->addSpatial(surface(trip, 3101));
    q->addMetaObject(point(trip, 3102));
    return q;
}

// The first conflict has its optional parts filled and the second has just what the constructor
// takes, so both a present and an absent part are read within one set.
ZdiConflictSet* conflicts(Trip& trip)
{
    auto* set = new ZdiConflictSet();
    auto* conflict = new ZdiConflict("Feil i geometri", 3, 17);
    conflict->setFeatureId(99);
    // Sixteen different bytes in rising order make a shifted, reversed or shortened UUID visible,
    // which a repeated byte would hide.
    conflict->setUUID(ZdiConflict::Uuid{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    conflict->setAttribute(textValue(trip, "x"));
    set->addConflict(conflict);
    set->addConflict(new ZdiConflict("Advarsel", 1, 2));
    return set;
}

// Takes four ids in a row: 1000 gives the set 1000, its reference system 1001, the feature 1002
// and the curve 1003. The curve adds a type of its own at 51003. The feature has no feature type,
// so this sample also covers that case.
ZdiGeodataSet* dataset(Trip& trip, std::int64_t id)
{
    auto* set = identified(new ZdiGeodataSet(), id);
    set->setSpatialReferenceSystem(system(id + 1));
    auto* feature = identified(new ZdiFeature(), id + 2);
    feature->addAttribute(textValue(trip, "Hus"));
    feature->addSpatial(segment(trip, id + 3));
    // From here the set owns the feature and, through it, the attribute and the curve. A caller
    // has one pointer to free.
    set->addComposite(feature);
    return set;
}

// The counterpart of identified for the archive classes: these get a persistent id but no UUID.
// The deleted mark is cleared explicitly, so the object goes into the trip with a known state.
template <class T>
T* archiveObject(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    object->setDeleted(false);
    return object;
}

// Builds an access code with an access mode inside. The mode gets no persistent id of its own,
// unlike the code, so an object without an assigned id is read as part of one that has it.
ZdaAccessCode* permissionRoundTripTest(std::int64_t id)
{
    auto* code = archiveObject(new ZdaAccessCode(), id);
    code->setCode("LES");
    auto mode = std::make_unique<ZdaAccessMode>();
    mode->setMode(2);
    // The access mode passes to the code by move, so mode is empty after this line and must not be
    // used; its value has to be set before.
    code->setAccessMode(std::move(mode));
    return code;
}

// Fills what the private and the available archive have in common; the caller adds what belongs to
// one of them. The parts are passed as plain new objects, so the archive owns them, including the
// query in its area of interest.
template <class T>
T* singleArchive(T* archive, Trip& trip, std::int64_t id)
{
    archiveObject(archive, id);
    archive->setName("Arkiv");
    archive->setDescription("Et arkiv");
    // The query brings geometries with types, which is why this helper needs the trip although the
    // archive itself keeps nothing in it.
    archive->setAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "Område", query(trip)));
    archive->addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem(true, false, 5972, true));
    archive->setStorageCoordinateSystem(new ZdaStorageCoordinateSystem(false, false, 25833, "NN2000"));
    return archive;
}

// Two connect strings of different kinds and values are added, so that a reader that mixed them
// up, or kept just one, would give an unequal copy.
ZdaPhysicalArchive* physical(std::int64_t id)
{
    auto* archive = archiveObject(new ZdaPhysicalArchive(), id);
    archive->setMapperName("Kartlegger");
    archive->addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_SERVER, "tjener"));
    archive->addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_PORT, "1521"));
    return archive;
}

// A server with its fields filled and a physical archive inside, which it owns. Calls give equal
// but separate objects, so the result can go alone into one sample and into a server set in
// another.
ZdaServer* server()
{
    // The constructor takes its arguments by position. Neighbouring texts differ from each other,
    // as do the two numbers, so a pair of fields exchanged on the way is found by the comparison.
    auto* s = new ZdaServer(false, false, "6c1f5e9a-0000-4000-8000-000000000001", true, false, true,
                            "type", "logisk", "full", "tolk", 3, "nb", 5, physical(8101), "primær");
    s->addDcfConnection(new ZdaDcfConnection(false, false, "vert", 2345));
    return s;
}

// --- the samples -----------------------------------------------------------------------

struct Sample {
    // Becomes the last part of the test's name and is also what the coverage test collects. It
    // must therefore be the exact class name and occur once in its table, since GoogleTest refuses
    // repeated names within one instantiation.
    const char* name;
    // Builds the object and checks it when called, so a table holds recipes and no objects. What
    // the object refers to is put in the trip passed in, which must still exist when the check
    // ends.
    std::function<testing::AssertionResult(Trip&)> run;
};

// GoogleTest finds this function through the namespace of Sample and uses it to print the
// parameter of a test. Without it the parameter would be shown as a dump of its bytes.
void PrintTo(const Sample& sample, std::ostream* out)
{
    *out << sample.name;
}

// Hands the object over as its base class Root, which has to be named by the caller while T is
// deduced. Root decides what the deserializer is asked to read; that the copy is of the same
// concrete class is checked in Trip by the type code. The object is gone when this returns, so a
// caller must not use its pointer afterwards.
template <class Root, class T>
testing::AssertionResult as(Trip& trip, T* object, const std::function<void(Root&)>& release = {})
{
    return trip.check<Root>(std::unique_ptr<Root>(object), release);
}

// The body runs in an inner lambda that is called at once, so it can be a single return or a block
// that ends with one. It is taken as variable arguments because the preprocessor would split it at
// a comma outside parentheses. The name is text and is not compared with the class the body
// returns: under ZdiOR the body returns a ZdiConstraintNode pointer. Keep the two in step by hand.
#define GEODATA(Class, ...) \
    {#Class, [](Trip& trip) { return as<ZdiBase>(trip, [&] { __VA_ARGS__ }()); }}
// The macros differ in the root class alone. A sample placed under the wrong one does not compile,
// unless its class also derives from that root.
#define CONSTRAINT(Class, ...) \
    {#Class, [](Trip& trip) { return as<ZdiConstraintNode>(trip, [&] { __VA_ARGS__ }()); }}
// No release function is passed by these macros. A class whose copy leaves children to the caller
// therefore does not fit in a table and needs a test of its own further down.
#define QUERY(Class, ...) \
    {#Class, [](Trip& trip) { return as<ZdiQueryBase>(trip, [&] { __VA_ARGS__ }()); }}
#define ACTION(Class, ...) \
    {#Class, [](Trip& trip) { return as<ZdiActionBase>(trip, [&] { __VA_ARGS__ }()); }}
#define ARCHIVE(Class, ...) \
    {#Class, [](Trip& trip) { return as<ZdaArchiveBase>(trip, [&] { __VA_ARGS__ }()); }}

// Used for attribute classes that have no helper for their value. The enum sample takes the result
// as it is, so an attribute without an assigned value is read back too.
template <class T>
T* attributeSample(T* attribute, Trip& trip)
{
    return named(attribute, trip);
}

// The samples whose root is a ZdiBase. Objects passed straight to a setter belong to their holder,
// and those wrapped in trip.keep do not. In the registry samples one type object is reached by two
// ways: the feature type of ZdiFeatureTypeRegistry stands in the registry and in a group, and in
// ZdiComposedTypeRegistry the feature type uses types that the sibling registries own. These are
// not kept by the trip, as a registry already frees them.
const std::vector<Sample>& samples()
{
    // Several values lie at the edge of what a field holds. The smallest 32-bit integer is written
    // as -2147483647 - 1 because 2147483648 alone does not fit an int; 1 << 40 is lost if cut to
    // 32 bits, and 1e300 if it passes through a float. The wide text and the blob contain zero
    // bytes, so they are given with a length (8 and 5); taken as C strings they would end at the
    // first zero.
    static const std::vector<Sample> table = {
        // Geodata sets, features and reference systems.
        GEODATA(ZdiGeodataSet, return dataset(trip, 1000);),
        GEODATA(ZdiFeature, {
            auto* feature = identified(new ZdiFeature(featureType(trip, 1100)), 1110);
            trip.keep(feature->getSpatialObjectType());
            feature->addAttribute(textValue(trip, "Kirke"));
            feature->addSpatial(point(trip, 1111));
            feature->addSpatial(segment(trip, 1112));
            return feature;
        }),
        GEODATA(ZdiCoordinateReferenceSystem, return system(1200, 5110);),
        // Geometry.
        GEODATA(ZdiSinglePoint, return point(trip, 1300);),
        GEODATA(ZdiMultiPoint, {
            auto* multi = geometry(new ZdiMultiPoint(), trip, 1310);
            multi->addPoint(point(trip, 1311));
            multi->addPoint(point(trip, 1312));
            return multi;
        }),
        GEODATA(ZdiCurveSegment, {
            auto* curve = geometry(new ZdiCurveSegment(), trip, 1320);
            curve->setShape(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1),
                                       new ZdiPosition3D(2, 0, 5)));
            return curve;
        }),
        GEODATA(ZdiPath, {
            auto* path = geometry(new ZdiPath(), trip, 1330);
            path->appendCurve(identified(new ZdiCurveDirection(true, segment(trip, 1331)), 1332));
            path->appendCurve(identified(new ZdiCurveDirection(false, segment(trip, 1333)), 1334));
            return path;
        }),
        GEODATA(ZdiBoundary, {
            auto* boundary = geometry(new ZdiBoundary(), trip, 1340);
            boundary->appendCurve(identified(new ZdiCurveDirection(true, segment(trip, 1341)), 1342));
            return boundary;
        }),
        GEODATA(ZdiGeometrySurface, {
            auto* area = geometry(new ZdiGeometrySurface(), trip, 1350);
            area->setShape(new ZdiCircle(12.5, new ZdiPosition2D(3, 4)));
            return area;
        }),
        GEODATA(ZdiComplexSurface, {
            auto* complex = geometry(new ZdiComplexSurface(), trip, 1360);
            complex->setExterior(surface(trip, 1361));
            auto* hole = geometry(new ZdiBoundary(), trip, 1362);
            hole->appendCurve(identified(new ZdiCurveDirection(true, segment(trip, 1363)), 1364));
            complex->addInterior(hole);
            complex->addInterior(surface(trip, 1365));
            return complex;
        }),
        GEODATA(ZdiCurveDirection, return identified(new ZdiCurveDirection(true, segment(trip, 1370)), 1371);),
        // Shapes and positions.
        GEODATA(ZdiPolyline, {
            auto* polyline = line(2);
            polyline->appendPosition(new ZdiPosition3D(5, 6, 7));
            auto* marked = new ZdiPosition2DWAttributes(8, 9, new ZdiKP(4));
            marked->addAttribute(integerValue(trip, 5));
            polyline->appendPosition(marked);
            return polyline;
        }),
        GEODATA(ZdiArc, return new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition3D(1, 1, 1),
                                          new ZdiPosition2D(2, 0));),
        GEODATA(ZdiSpline, return new ZdiSpline();),
        GEODATA(ZdiPolygon, return new ZdiPolygon(line(5));),
        GEODATA(ZdiRectangle, {
            auto* rectangle = new ZdiRectangle();
            rectangle->setLowerLeft(new ZdiPosition2D(0, 0));
            rectangle->setUpperRight(new ZdiPosition2D(10, 20));
            return rectangle;
        }),
        GEODATA(ZdiCircle, return new ZdiCircle(3.25, new ZdiPosition3D(1, 2, 3));),
        GEODATA(ZdiPosition2D, return new ZdiPosition2D(-1.5, 1e300);),
        GEODATA(ZdiPosition3D, return new ZdiPosition3D(1, 2, -3.75);),
        GEODATA(ZdiPosition2DWAttributes, {
            auto* position = new ZdiPosition2DWAttributes(1, 2, new ZdiKP(-2));
            position->addAttribute(textValue(trip, "a"));
            position->addAttribute(integerValue(trip, 3));
            return position;
        }),
        GEODATA(ZdiPosition3DWAttributes, {
            auto* position = new ZdiPosition3DWAttributes(1, 2, 3, nullptr);
            position->addAttribute(textValue(trip, "b"));
            return position;
        }),
        GEODATA(ZdiKP, return new ZdiKP(12);),
        // Attributes.
        GEODATA(ZdiStringAttribute, return textValue(trip, "Storgata \xE6\xF8\xE5");),
        GEODATA(ZdiCodeListAttribute, {
            auto* code = attributeSample(new ZdiCodeListAttribute(), trip);
            code->setValue("1001");
            return code;
        }),
        GEODATA(ZdiWStringAttribute, {
            auto* wide = attributeSample(new ZdiWStringAttribute(), trip);
            wide->setValue(std::string("w\0i\0d\0e\0", 8));
            return wide;
        }),
        GEODATA(ZdiBoolAttribute, {
            auto* flag = attributeSample(new ZdiBoolAttribute(), trip);
            flag->setValue(true);
            return flag;
        }),
        GEODATA(ZdiIntegerAttribute, return integerValue(trip, -2147483647 - 1);),
        GEODATA(ZdiInteger64Attribute, {
            auto* big = attributeSample(new ZdiInteger64Attribute(), trip);
            big->setValue(std::int64_t{1} << 40);
            return big;
        }),
        GEODATA(ZdiRealAttribute, {
            auto* real = attributeSample(new ZdiRealAttribute(), trip);
            real->setValue(-0.1);
            return real;
        }),
        GEODATA(ZdiCharAttribute, {
            auto* letter = attributeSample(new ZdiCharAttribute(), trip);
            letter->setValue('\xE5');
            return letter;
        }),
        GEODATA(ZdiDateAttribute, {
            auto* date = attributeSample(new ZdiDateAttribute(), trip);
            date->setValue(20240229);
            return date;
        }),
        GEODATA(ZdiDateTimeAttribute, {
            auto* stamp = attributeSample(new ZdiDateTimeAttribute(), trip);
            stamp->setValue(20240229235959);
            return stamp;
        }),
        GEODATA(ZdiTimeAttribute, {
            auto* time = attributeSample(new ZdiTimeAttribute(), trip);
            time->setValue(235959);
            return time;
        }),
        GEODATA(ZdiBlobAttribute, {
            auto* blob = attributeSample(new ZdiBlobAttribute(), trip);
            blob->setBlob("\0\1\2\0\377", 5);
            return blob;
        }),
        GEODATA(ZdiEnumAttribute, return attributeSample(new ZdiEnumAttribute(), trip);),
        GEODATA(ZdiStructAttribute, {
            auto* outer = attributeSample(new ZdiStructAttribute(), trip);
            outer->addAttribute(textValue(trip, "inne"));
            auto* inner = attributeSample(new ZdiStructAttribute(), trip);
            inner->addAttribute(integerValue(trip, 1));
            outer->addAttribute(inner);
            return outer;
        }),
        GEODATA(ZdiListAttribute, {
            auto* list = attributeSample(new ZdiListAttribute(), trip);
            list->addAttribute(integerValue(trip, 1));
            list->addAttribute(textValue(trip, "to"));
            return list;
        }),
        // Attribute types.
        GEODATA(ZdiStringAttributeType, return primitiveType(new ZdiStringAttributeType(), trip, 1400);),
        GEODATA(ZdiWStringAttributeType, return primitiveType(new ZdiWStringAttributeType(), trip, 1401);),
        GEODATA(ZdiBoolAttributeType, return primitiveType(new ZdiBoolAttributeType(), trip, 1402, false);),
        GEODATA(ZdiIntegerAttributeType, return primitiveType(new ZdiIntegerAttributeType(), trip, 1403);),
        GEODATA(ZdiInteger64AttributeType, return primitiveType(new ZdiInteger64AttributeType(), trip, 1404);),
        GEODATA(ZdiTimeAttributeType, return primitiveType(new ZdiTimeAttributeType(), trip, 1405);),
        GEODATA(ZdiDateAttributeType, return primitiveType(new ZdiDateAttributeType(), trip, 1406);),
        GEODATA(ZdiDateTimeAttributeType, return primitiveType(new ZdiDateTimeAttributeType(), trip, 1407);),
        GEODATA(ZdiBlobAttributeType, return primitiveType(new ZdiBlobAttributeType(), trip, 1408);),
        GEODATA(ZdiCharAttributeType, return primitiveType(new ZdiCharAttributeType(), trip, 1409);),
        GEODATA(ZdiRealAttributeType, {
            auto* real = primitiveType(new ZdiRealAttributeType(), trip, 1410);
            real->setNumDecimals(-1);
            return real;
        }),
        GEODATA(ZdiCodeListAttributeType, {
            auto* codes = primitiveType(new ZdiCodeListAttributeType(), trip, 1411);
            codes->addCodeType(identified(new ZdiCodeType("Bolig", "Et hus å bo i", "111"), 1412));
            codes->addCodeType(identified(new ZdiCodeType("Garasje", "", "181"), 1413));
            return codes;
        }),
        GEODATA(ZdiEnumAttributeType, return attributeTypeOf(new ZdiEnumAttributeType(), 1414, "ENUM");),
        GEODATA(ZdiStructAttributeType, return attributeTypeOf(new ZdiStructAttributeType(), 1415, "STRUKT");),
        GEODATA(ZdiListAttributeType, return attributeTypeOf(new ZdiListAttributeType(), 1416, "LISTE");),
        GEODATA(ZdiCodeType, return identified(new ZdiCodeType("Kai", "Anlegg", "832"), 1417);),
        // Spatial object types.
        GEODATA(ZdiFeatureType, return featureType(trip, 1500);),
        GEODATA(ZdiRoleType, {
            auto* role = described(new ZdiRoleType(), 1510, "består av");
            role->setAssociationType(ZDI::composition);
            role->setNavigable(true);
            role->setStereotype("s");
            role->setMultiplicityMax(-1);
            return role;
        }),
        GEODATA(ZdiSinglePointType, return described(new ZdiSinglePointType(), 1520, "Punkt");),
        GEODATA(ZdiMultiPointType, return described(new ZdiMultiPointType(), 1521, "Punkter");),
        GEODATA(ZdiCurveSegmentType, return described(new ZdiCurveSegmentType(), 1522, "Kurve");),
        GEODATA(ZdiPathType, return described(new ZdiPathType(), 1523, "Sti");),
        GEODATA(ZdiGeometrySurfaceType, return described(new ZdiGeometrySurfaceType(), 1524, "Flate");),
        GEODATA(ZdiBoundaryType, return described(new ZdiBoundaryType(), 1525, "Grense");),
        GEODATA(ZdiComplexSurfaceType, {
            auto* type = described(new ZdiComplexSurfaceType(), 1526, "Sammensatt");
            type->setMeta(true);
            type->addAttributeType(textType(trip, 1527));
            return type;
        }),
        // Registries and feature-type groups.
        GEODATA(ZdiAttributeTypeRegistry, {
            auto* registry = identified(new ZdiAttributeTypeRegistry("Egenskaper", 4, 1), 1600);
            registry->addDefaultAttributeType(attributeTypeOf(new ZdiStringAttributeType(), 1601, "IDENT"));
            registry->addAttributeType(primitiveType(new ZdiIntegerAttributeType(), trip, 1602, false));
            return registry;
        }),
        GEODATA(ZdiSpatialPropertyTypeRegistry, {
            auto* registry = identified(new ZdiSpatialPropertyTypeRegistry("Geometri", 1, 2), 1610);
            registry->addSpatialPropertyType(described(new ZdiPathType(), 1611, "Sti"));
            registry->addSpatialPropertyType(described(new ZdiSinglePointType(), 1612, "Punkt"));
            return registry;
        }),
        GEODATA(ZdiFeatureTypeRegistry, {
            auto* registry = identified(new ZdiFeatureTypeRegistry(), 1620);
            registry->setName("Objekter");
            auto* type = described(new ZdiFeatureType(), 1621, "Vei");
            registry->addFeatureType(type);
            auto* group = identified(new ZdiComposedFeatureTypeGroup("Alle", "alt"), 1622);
            auto* single = identified(new ZdiSingleFeatureTypeGroup(), 1623);
            single->setName("Vei");
            single->setFeatureType(type);
            group->addFeatureTypeGroup(single);
            registry->setFeatureTypeGroup(group);
            return registry;
        }),
        GEODATA(ZdiComposedFeatureTypeGroup, {
            auto* group = identified(new ZdiComposedFeatureTypeGroup("Topp", "øverst"), 1630);
            group->addFeatureTypeGroup(identified(new ZdiComposedFeatureTypeGroup("Under", ""), 1631));
            return group;
        }),
        GEODATA(ZdiComposedTypeRegistry, {
            auto* attributes = identified(new ZdiAttributeTypeRegistry("A", 1, 0), 1641);
            attributes->addAttributeType(primitiveType(new ZdiStringAttributeType(), trip, 1642, false));
            auto* spatial = identified(new ZdiSpatialPropertyTypeRegistry("S", 1, 0), 1643);
            auto* pointType = described(new ZdiSinglePointType(), 1644, "Punkt");
            spatial->addSpatialPropertyType(pointType);
            auto* features = identified(new ZdiFeatureTypeRegistry(), 1645);
            auto* type = described(new ZdiFeatureType(), 1646, "Mast");
            type->addAttributeType(attributes->getAttributeType(0));
            type->addSpatialType(pointType);
            features->addFeatureType(type);
            auto* registry = identified(new ZdiComposedTypeRegistry(), 1640);
            registry->setName("Register");
            registry->setStandard("SOSI");
            registry->setVersion("4.5");
            registry->setAttributeTypeRegistry(attributes);
            registry->setSpatialPropertyTypeRegistry(spatial);
            registry->setFeatureTypeRegistry(features);
            return registry;
        }),
    };
    // The table is static, so the reference stays good until the program ends. The coverage test
    // relies on that when it takes the address of the result.
    return table;
}

// Samples with a constraint node as root. The leaves own their values, and the trip keeps the
// types of these values.
const std::vector<Sample>& constraintSamples()
{
    // ZdiAND has a whole OR tree as its left child and a leaf as its right, that is AND(OR(< -7, =
    // "abc"), != 0), so nodes are read at three levels and children of unequal depth. The four
    // ordering comparisons use the values 3, 4, 5 and 6, which tells them apart in a printed
    // stream.
    static const std::vector<Sample> table = {
        CONSTRAINT(ZdiOR, return constraintTree(trip);),
        CONSTRAINT(ZdiAND, {
            auto* both = new ZdiAND();
            both->setLeftChild(constraintTree(trip));
            auto* other = new ZdiNotEqual();
            other->setValue(integerValue(trip, 0));
            both->setRightChild(other);
            return both;
        }),
        CONSTRAINT(ZdiEqual, {
            auto* node = new ZdiEqual();
            node->setValue(textValue(trip, "a"));
            return node;
        }),
        CONSTRAINT(ZdiNotEqual, {
            auto* node = new ZdiNotEqual();
            node->setIgnoreCase(true);
            node->setValue(textValue(trip, "B"));
            return node;
        }),
        CONSTRAINT(ZdiGreaterThan, {
            auto* node = new ZdiGreaterThan();
            node->setValue(integerValue(trip, 3));
            return node;
        }),
        CONSTRAINT(ZdiGreaterThanOrEqual, {
            auto* node = new ZdiGreaterThanOrEqual();
            node->setValue(integerValue(trip, 4));
            return node;
        }),
        CONSTRAINT(ZdiLessThan, {
            auto* node = new ZdiLessThan();
            node->setValue(integerValue(trip, 5));
            return node;
        }),
        CONSTRAINT(ZdiLessThanOrEqual, {
            auto* node = new ZdiLessThanOrEqual();
            node->setValue(integerValue(trip, 6));
            return node;
        }),
    };
    return table;
}

// Turns a function that frees the children of a Result into one that takes the root class, as Trip
// calls it. The cast is not checked at run time, so Result must be the class that the test writes.
// The given function is captured by value because the returned one is called after this call has
// ended.
template <class Result>
std::function<void(ZdiQueryBase&)> freeing(std::function<void(Result&)> free)
{
    return [free](ZdiQueryBase& root) { free(static_cast<Result&>(root)); };
}

// Samples with a ZdiQueryBase as root. The query classes own the feature types, shapes and values
// given to them, so unlike in a feature these are not kept by the trip.
const std::vector<Sample>& querySamples()
{
    // The ids of the feature types are ten apart because each type uses three in a row. The id
    // list mixes a negative number with 1 << 50, which needs more than 32 bits. The second UUID
    // text starts with a zero byte and is built with its length, 2; without the length it would be
    // empty. Statements, predicates and events are taken as constructed, which covers objects with
    // nothing filled in.
    static const std::vector<Sample> table = {
        QUERY(ZdiQuery, return query(trip);),
        QUERY(ZdiUserReferenceSystem, return new ZdiUserReferenceSystem(5973);),
        QUERY(ZdiPredicate, return new ZdiPredicate();),
        QUERY(ZdiStatement, return new ZdiStatement();),
        QUERY(ZdiPrimitive, return new ZdiPrimitive();),
        QUERY(ZdiBooleanExpression, return new ZdiBooleanExpression(OR, new ZdiStatement(), new ZdiPredicate());),
        QUERY(ZdiComparison, return new ZdiComparison(ZsQuery::LIKE, new ZdiQueryPersistentID(1), new ZdiPrimitive());),
        QUERY(ZdiAccessor, return new ZdiAccessor(featureType(trip, 2000));),
        QUERY(ZdiRelationship, return new ZdiRelationship(featureType(trip, 2010));),
        QUERY(ZdiSpatialOperator, return new ZdiSpatialOperator(featureType(trip, 2020), ZsQuery::WITHIN,
                                                                featureType(trip, 2030));),
        QUERY(ZdiQueryAttributeType, return new ZdiQueryAttributeType(
                                         featureType(trip, 2040),
                                         primitiveType(new ZdiIntegerAttributeType(), trip, 2050));),
        QUERY(ZdiQueryValue, return new ZdiQueryValue(integerValue(trip, 9));),
        QUERY(ZdiQueryShape, return new ZdiQueryShape(new ZdiCircle(1, new ZdiPosition2D(0, 0)));),
        QUERY(ZdiQueryPersistentID, return new ZdiQueryPersistentID(-5);),
        QUERY(ZdiQueryPersistentIDs, {
            auto* ids = new ZdiQueryPersistentIDs();
            ids->setValues({1, -2, std::int64_t{1} << 50});
            return ids;
        }),
        QUERY(ZdiQueryUUIDs, {
            auto* uuids = new ZdiQueryUUIDs();
            uuids->setValues({"a", std::string("\0b", 2)});
            return uuids;
        }),
        QUERY(ZdiGeodataRequest, return new ZdiGeodataRequest(true, query(trip));),
        QUERY(ZdiAttributeRequest, {
            auto* request = new ZdiAttributeRequest();
            request->setQuery(query(trip));
            return request;
        }),
        QUERY(ZdiShapeRequest, {
            auto* request = new ZdiShapeRequest();
            request->setQuery(query(trip));
            return request;
        }),
        QUERY(ZdiTypeRegistryRequest, return new ZdiTypeRegistryRequest("SOSI", 45);),
        QUERY(ZdiNotificationID, {
            auto* id = new ZdiNotificationID();
            id->setId(77);
            return id;
        }),
        QUERY(ZdiNotificationEvent, return new ZdiNotificationEvent();),
        QUERY(ZdiFeatureUpdateEvent, return new ZdiFeatureUpdateEvent();),
        QUERY(ZdiTypeRegistryUpdateEvent, return new ZdiTypeRegistryUpdateEvent();),
        QUERY(ZdiConflict, {
            auto* conflict = new ZdiConflict("Overlapp", 2, 5);
            conflict->setFeatureId(-3);
            conflict->setUUID(ZdiConflict::Uuid{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
            conflict->setAttribute(integerValue(trip, 8));
            return conflict;
        }),
        QUERY(ZdiConflictSet, return conflicts(trip);),
        QUERY(ZdiErrorResult, return new ZdiErrorResult(conflicts(trip), "Ingen tilgang");),
    };
    return table;
}

// Samples with a ZdiActionBase as root. The second constructor argument is null, where the
// sequence test below passes its geodata set. The set is not owned by an action, so here it would
// need a release function.
const std::vector<Sample>& actionSamples()
{
    // Two numbers are chosen for their width: 4000000000 is above 2147483647, the largest signed
    // 32-bit integer, and 1 << 33 is 8589934592, above the largest unsigned one.
    static const std::vector<Sample> table = {
        ACTION(ZdiSetAction, return new ZdiSetAction(false, nullptr);),
        ACTION(ZdiFeatureAction, return new ZdiFeatureAction(true, nullptr);),
        ACTION(ZdiExecuteAction, return new ZdiExecuteAction(false, nullptr, "REINDEKS");),
        ACTION(ZdiServerState, return new ZdiServerState(true, nullptr, 3, 4000000000u);),
        ACTION(ZdiEraseNotification, return new ZdiEraseNotification(false, nullptr, 123);),
        ACTION(ZdiUnlock, return new ZdiUnlock(false, nullptr, std::int64_t{1} << 33);),
        ACTION(ZdiReindex, return new ZdiReindex(true, nullptr, 250.5, 6, surface(trip, 4000));),
        ACTION(ZdiErase, return new ZdiErase(false, nullptr, new ZdiSelectionSet());),
        ACTION(ZdiQuerySet, {
            auto* selection = new ZdiQuerySet();
            selection->setQuery(query(trip));
            return selection;
        }),
        ACTION(ZdiSelectionSet, return new ZdiSelectionSet();),
        ACTION(ZdiModifyAction, return new ZdiModifyAction();),
    };
    return table;
}

// Samples with a ZdaArchiveBase as root. Where setChanged(false) is used it comes after the calls
// that fill the object, so that the flag ends as false whatever those calls do to it; keep it last
// when a field is added.
const std::vector<Sample>& archiveSamples()
{
    // Filled and nearly empty objects stand side by side: the server set holds one complete server
    // and one as constructed, and the single area of interest has no query here but has one inside
    // the composed area. Ids in a sample follow its first one, as 5060, 5061 and 5062 in the
    // portal.
    static const std::vector<Sample> table = {
        ARCHIVE(ZdaAccessMode, return archiveObject(new ZdaAccessMode(false, false, 5), 5000);),
        ARCHIVE(ZdaAccessCode, return permissionRoundTripTest(5001);),
        ARCHIVE(ZdaAccessModeSet, {
            auto* set = new ZdaAccessModeSet(false, false);
            set->addAccessMode(new ZdaAccessMode(false, false, 1));
            set->addAccessMode(new ZdaAccessMode(false, false, 2));
            set->setChanged(false);
            return set;
        }),
        ARCHIVE(ZdaPrivateArchive, {
            auto* archive = singleArchive(new ZdaPrivateArchive(), trip, 5010);
            archive->setBoundaryDefined(true);
            archive->setMadeAvailable(true);
            archive->setResolution(0.001);
            auto* portal = archiveObject(new ZdaPortal(false, false, "Portal", "p", true), 5011);
            portal->addPermission(permissionRoundTripTest(5012));
            archive->addPortal(portal);
            archive->setTypeCatalog(archiveObject(new ZdaTypeCatalog(false, false, "Katalog", "k"), 5013));
            archive->setChanged(false);
            return archive;
        }),
        ARCHIVE(ZdaAvailableArchive, {
            auto* archive = singleArchive(new ZdaAvailableArchive(), trip, 5020);
            archive->setNewArchive(true);
            archive->setAccessible(true);
            archive->setNote("merknad");
            archive->addPermission(permissionRoundTripTest(5021));
            return archive;
        }),
        ARCHIVE(ZdaComposedAreaOfInterest, {
            auto* area = archiveObject(new ZdaComposedAreaOfInterest(false, false, "Samlet"), 5030);
            area->addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "Del", query(trip)));
            return area;
        }),
        ARCHIVE(ZdaSingleAreaOfInterest, return new ZdaSingleAreaOfInterest(false, true, "Én", nullptr);),
        ARCHIVE(ZdaConnectString, {
            auto* connect = archiveObject(new ZdaConnectString(false, false, _CONNECTSTRING_UNDEFINED, "x"), 5040);
            connect->setChanged(false);
            return connect;
        }),
        ARCHIVE(ZdaDcfConnection, return new ZdaDcfConnection(true, false, "vert", 80);),
        ARCHIVE(ZdaOptionalClientReferenceSystem, return new ZdaOptionalClientReferenceSystem(false, false, 4326, false);),
        ARCHIVE(ZdaPhysicalArchive, return physical(5050);),
        ARCHIVE(ZdaPortal, {
            auto* portal = archiveObject(new ZdaPortal(false, false, "Portal", "p", false), 5060);
            portal->addPermission(permissionRoundTripTest(5061));
            portal->addPermission(permissionRoundTripTest(5062));
            return portal;
        }),
        ARCHIVE(ZdaServer, return server();),
        ARCHIVE(ZdaServerSet, {
            auto* set = new ZdaServerSet(false, false);
            set->addServer(server());
            set->addServer(new ZdaServer());
            return set;
        }),
        ARCHIVE(ZdaStorageCoordinateSystem, return new ZdaStorageCoordinateSystem(false, false, 25835, "NN54");),
        ARCHIVE(ZdaTypeCatalog, return archiveObject(new ZdaTypeCatalog(false, false, "K", "katalog"), 5070);),
    };
    return table;
}

#undef GEODATA
#undef CONSTRAINT
#undef QUERY
#undef ACTION
#undef ARCHIVE

// The fixture has no state of its own. It exists so that the five tables can share one test body,
// with the sample as parameter.
class RoundTrip : public testing::TestWithParam<Sample> {};

// Runs once for each sample in the tables instantiated below.
TEST_P(RoundTrip, CopyEqualsOriginal)
{
    // Declared outside the check so that it is destroyed after it: the original is deleted inside
    // run, and then the trip frees the types the original referred to, the newest first.
    Trip trip;
    // The result carries a message, so a failure tells whether reading failed, the class differed,
    // the copy was unequal or the second stream was another one.
    EXPECT_TRUE(GetParam().run(trip));
}

// Gives tests readable names, such as Geodata/RoundTrip.CopyEqualsOriginal/ZdiKP, in place of a
// running index that would shift when a sample is inserted. Class names are plain identifiers,
// which GoogleTest needs here.
std::string sampleName(const testing::TestParamInfo<Sample>& info)
{
    return info.param.name;
}

// The first argument becomes the prefix of the test names and must differ between instantiations
// of the same fixture. ValuesIn copies the samples, so the tests do not depend on the order of the
// tables being used.
INSTANTIATE_TEST_SUITE_P(Geodata, RoundTrip, testing::ValuesIn(samples()), sampleName);
INSTANTIATE_TEST_SUITE_P(Constraints, RoundTrip, testing::ValuesIn(constraintSamples()), sampleName);
INSTANTIATE_TEST_SUITE_P(Query, RoundTrip, testing::ValuesIn(querySamples()), sampleName);
INSTANTIATE_TEST_SUITE_P(Action, RoundTrip, testing::ValuesIn(actionSamples()), sampleName);
INSTANTIATE_TEST_SUITE_P(Archive, RoundTrip, testing::ValuesIn(archiveSamples()), sampleName);

// --- classes whose objects refer to others of the stream ---------------------------------

// Children that the holder only refers to are the caller's on both sides.
TEST(RoundTripReferred, ChildrenThatTheHolderOnlyRefersTo)
{
    {
        // The cases stand in blocks of their own, so the objects of one are freed before the next
        // begins and ids may be used again.
        Trip trip;
        // The result owns the conflicts but refers to the dataset. The types of the dataset enter
        // the trip while it is being built, before the dataset itself, so the reverse order of
        // freeing deletes the dataset first and its types after it.
        auto* result = new ZdiGeodataResult(conflicts(trip), trip.keep(dataset(trip, 6000)));
        EXPECT_TRUE(as<ZdiQueryBase>(trip, result, freeing<ZdiGeodataResult>([](ZdiGeodataResult& r) {
                                         // The copy has no trip behind it, so its set has to be
                                         // deleted here. This runs after the comparisons, which
                                         // still need the set.
                                         delete r.getGeodataSet();
                                     })));
    }
    {
        Trip trip;
        // Kept before it is filled, which is fine because the trip stores the pointer. The
        // attribute type added next belongs to the registry and must not be kept as well.
        auto* registry = trip.keep(identified(new ZdiAttributeTypeRegistry("A", 1, 2), 6010));
        registry->addAttributeType(attributeTypeOf(new ZdiBoolAttributeType(), 6011, "FLAGG"));
        // The conflict set is empty here, while the case before has two conflicts, so a result
        // with nothing to report is also read.
        auto* result = new ZdiTypeRegistryResult(new ZdiConflictSet(), registry);
        EXPECT_TRUE(as<ZdiQueryBase>(trip, result,
                                     freeing<ZdiTypeRegistryResult>([](ZdiTypeRegistryResult& r) {
                                         // Frees the attribute type of the copy along with the
                                         // registry that owns it.
                                         delete r.getTypeRegistry();
                                     })));
    }
    {
        Trip trip;
        // This request owns neither of its two parts, so both go into the trip.
        auto* id = trip.keep(new ZdiNotificationID());
        id->setId(5);
        auto* request = new ZdiNotificationRequest(id, trip.keep(new ZdiTypeRegistryUpdateEvent()));
        EXPECT_TRUE(as<ZdiQueryBase>(trip, request,
                                     freeing<ZdiNotificationRequest>([](ZdiNotificationRequest& r) {
                                         // Both parts of the copy are deleted, matching the two
                                         // objects kept for the original.
                                         delete r.getNotificationID();
                                         delete r.getNotificationEvent();
                                     })));
    }
    {
        Trip trip;
        auto* event = new ZdiAOIUpdateEvent();
        // The arguments are evaluated before keep runs, so the types of the query's geometries lie
        // before the query in the trip and outlive it.
        event->setAOI(trip.keep(query(trip)));
        EXPECT_TRUE(as<ZdiQueryBase>(trip, event, freeing<ZdiAOIUpdateEvent>([](ZdiAOIUpdateEvent& e) {
                                         // Deletes the copy's query with the geometries that
                                         // belong to it.
                                         delete e.getAOI();
                                     })));
    }
    {
        Trip trip;
        auto* event = new ZdiSpatialAreaUpdateEvent();
        auto* rectangle = trip.keep(new ZdiRectangle());
        // One corner is set and the others are left out, and it is a corner that the ZdiRectangle
        // sample does not set. A rectangle with missing corners has to come back with the same
        // ones missing.
        rectangle->setUpperLeft(new ZdiPosition2D(1, 2));
        event->setRectangle(rectangle);
        EXPECT_TRUE(as<ZdiQueryBase>(trip, event,
                                     freeing<ZdiSpatialAreaUpdateEvent>([](ZdiSpatialAreaUpdateEvent& e) {
                                         // The position in the corner belongs to the rectangle and
                                         // goes with it.
                                         delete e.getRectangle();
                                     })));
    }
    {
        Trip trip;
        auto* composite = new ZdiCompositeSelectionSet();
        // A composite does not own its members at either level, so the inner composite, the set
        // inside it and the set beside it are all kept separately.
        auto* inner = trip.keep(new ZdiCompositeSelectionSet());
        inner->addSelectionSet(trip.keep(new ZdiSelectionSet()));
        composite->addSelectionSet(inner);
        composite->addSelectionSet(trip.keep(new ZdiSelectionSet()));
        // The lambda takes the root class directly, because freeing is written for query roots and
        // this root is an action.
        EXPECT_TRUE(as<ZdiActionBase>(trip, composite, [](ZdiActionBase& root) {
            auto& outer = static_cast<ZdiCompositeSelectionSet&>(root);
            // The cast relies on members coming back in the order in which they were added: index
            // 0 is the nested composite and index 1 the plain set.
            auto* nested = static_cast<ZdiCompositeSelectionSet*>(outer.getSelectionSet(0));
            // The inner member goes first, since it can be reached just through nested, which is
            // deleted on the next line.
            delete nested->getSelectionSet(0);
            delete nested;
            delete outer.getSelectionSet(1);
        }));
    }
    {
        Trip trip;
        auto* archive = archiveObject(new ZdaComposedArchive(false, false, "Samlet", "s"), 6020);
        // The composed archive refers to its members. One of each single archive class is added,
        // so the reader must make the right class for each member from the stream.
        archive->addArchive(trip.keep(singleArchive(new ZdaPrivateArchive(), trip, 6021)));
        archive->addArchive(trip.keep(singleArchive(new ZdaAvailableArchive(), trip, 6022)));
        EXPECT_TRUE(as<ZdaArchiveBase>(trip, archive, [](ZdaArchiveBase& root) {
            auto& composed = static_cast<ZdaComposedArchive&>(root);
            // The two members correspond to archives 6021 and 6022. They are read through the
            // composed archive, so they must be deleted while it still exists, which is the case
            // when the release function runs.
            delete composed.getArchive(0, true);
            delete composed.getArchive(1, true);
        }));
    }
}

// A sequence whose actions work on its geodata set: the set travels once, in full, and
// the features and types of the actions are those of the set and its registry.
TEST(RoundTripReferred, ActionsOnTheGeodataSetOfTheirSequence)
{
    // Objects go into this trip in an order that matters: the registry before the geodata set, so
    // that the set is freed first and the registry it refers to after it. The sequence is deleted
    // inside the check, before both.
    Trip trip;
    auto* registry = trip.keep(identified(new ZdiComposedTypeRegistry(), 6100));
    auto* attributes = identified(new ZdiAttributeTypeRegistry("A", 1, 0), 6101);
    // This type is not kept by the trip, because the attribute registry takes it over on the next
    // line. The pointer stays in use below as the one type that features and type actions refer
    // to.
    auto* known = attributeTypeOf(new ZdiStringAttributeType(), 6102, "KJENT");
    attributes->addAttributeType(known);
    registry->setAttributeTypeRegistry(attributes);
    // Once the registry has travelled, every type must be one of it.
    auto* set = trip.keep(identified(new ZdiGeodataSet(), 6110));
    // Ties the set to the registry without giving it ownership; both are therefore kept.
    set->setTypeRegistry(registry);
    auto* first = identified(new ZdiFeature(), 6111);
    // Built by hand instead of with textValue, whose type 9001 is not in the registry. Here the
    // type is the registry's own object.
    auto* name = new ZdiStringAttribute("NAVN", known, "Bru");
    first->addAttribute(name);
    // The helper geometry is avoided for the same reason: it would add a type and an attribute
    // type from outside the registry. The curve has just its identity and a shape.
    auto* curve = identified(new ZdiCurveSegment(), 6112);
    curve->setShape(line(2));
    first->addSpatial(curve);
    // The set owns the features from here on. The actions below point at the same objects and must
    // not free them.
    set->addComposite(first);
    // Geometry shared between features goes in full with whichever block is written
    // first, so it is not shared here, where the copy is written again for comparison.
    auto* second = identified(new ZdiFeature(), 6120);
    auto* other = identified(new ZdiCurveSegment(), 6121);
    other->setShape(line(3));
    second->addSpatial(other);
    set->addComposite(second);

    // The sequence owns its actions, which are added as plain new objects. The unique_ptr holds it
    // until it is handed to the check.
    auto sequence = std::make_unique<ZdiActionSequence>();
    // The same pointer is given to the sequence and to the constructor of each action, which is
    // what lets the stream carry the set once.
    sequence->setGeodataSet(set);
    auto* create = new ZdiCreate(true, set);
    // The feature is the set's own first composite, not an equal one. The release function checks
    // that the copy has the same relation.
    create->addFeature(first);
    sequence->addAction(create);
    auto* createType = new ZdiCreateType(false, set);
    // A type that is not yet in the registry, as opposed to the erase and replace actions, which
    // use the known one. Neither the action nor the registry owns it, so the trip does.
    createType->addType(trip.keep(attributeTypeOf(new ZdiIntegerAttributeType(), 6130, "NY")));
    sequence->addAction(createType);
    auto* eraseType = new ZdiEraseType(false, set);
    eraseType->addType(known);
    sequence->addAction(eraseType);
    // This action uses the second feature and the create action the first, so a reader that
    // resolved references to the wrong feature would give an unequal copy.
    auto* replace = new ZdiReplace(false, set);
    replace->addFeature(second);
    sequence->addAction(replace);
    auto* heading = new ZdiReplaceArchiveHeading(false, set);
    heading->addFeature(first);
    sequence->addAction(heading);
    auto* replaceType = new ZdiReplaceType(false, set);
    replaceType->addType(known);
    sequence->addAction(replaceType);
    // Both features are selected here and one in the selection of the erase action, so the length
    // of a feature set is tried with two values.
    auto* selection = new ZdiFeatureSet();
    selection->addFeature(first);
    selection->addFeature(second);
    // The modify action owns its selection but only refers to the modification. The trip frees the
    // original's, and the release function the copy's.
    auto* modification = trip.keep(new ZdiModifyAction());
    // This is the seventh action, so the release function finds it at index 6. An action inserted
    // before it moves that index.
    sequence->addAction(new ZdiModify(false, set, selection, modification));
    // A feature set of its own is needed, because an action deletes its selection and sharing one
    // would delete it twice.
    auto* erased = new ZdiFeatureSet();
    erased->addFeature(second);
    sequence->addAction(new ZdiErase(true, set, erased));

    // Taken before release() empties the unique_ptr. Arguments of one call have no fixed order of
    // evaluation, so reading it inside the call could give null. The object is still alive when
    // the lambda runs, since the check holds it until it returns.
    ZdiActionSequence* original = sequence.get();
    EXPECT_TRUE(as<ZdiActionBase>(trip, sequence.release(), [original](ZdiActionBase& root) {
        auto& copy = static_cast<ZdiActionSequence&>(root);
        // Stops the lambda before an action is fetched by an index that may not exist. ASSERT
        // leaves just this lambda, which is possible because it returns nothing.
        ASSERT_EQ(copy.numActions(), original->numActions());
        ZdiGeodataSet* set = copy.getGeodataSet();
        // The set is dereferenced below, so a null one ends the checks here.
        ASSERT_NE(set, nullptr);
        // Every action works on the one set that came with the sequence.
        for (int i = 0; i < copy.numActions(); ++i)
            EXPECT_EQ(copy.getAction(static_cast<std::uint32_t>(i))->getGeodataSet(), set);
        // Index 0 is the create action, the first one added; the cast depends on that order.
        auto* create = static_cast<ZdiCreate*>(copy.getAction(0));
        // Compares addresses, not contents: the feature of the action must be the very object in
        // the copied set. The model's equal alone could accept a second feature with the same
        // values.
        EXPECT_EQ(create->getFeature(0), set->getComposite(0));
        auto* modify = static_cast<ZdiModify*>(copy.getAction(6));
        // What remains is owned by nobody on the copy's side: first the modification, then the
        // registry, then the set. The registry is reached through the set, so the set has to go
        // last.
        delete modify->getModifyAction();
        delete set->getTypeRegistry();
        delete set;
    }));
}

// These roots are compared field by field instead of through Trip. One deserializer reads three
// roots in a row, so nothing left from one of them may show up in the next.
TEST(RoundTripReferred, AdministrativeUsersAndArchiveMetadata)
{
    ZAdmUserSet users;
    users.users.push_back({4, -1, "ola", "Ola Nordmann", "Leder", "hemmelig", "ola@example.org"});
    // The second user names the first as parent (4) and has its remaining texts empty, while the
    // first has parent -1 and all its texts filled. Empty texts must come back empty and not take
    // over values from the user before.
    users.users.push_back({5, 4, "kari", "", "", "", ""});
    ProtobufDeserializer deserializer;
    // The bytes are a temporary that ends with this statement, so the checks below work on a copy
    // that can no longer lean on the buffer it was read from.
    const std::unique_ptr<ZAdmUserSet> copy =
        roundtrip::readRoot<ZAdmUserSet>(deserializer, roundtrip::written(&users));
    // The loop below indexes two users, so a wrong count has to end the test here.
    ASSERT_EQ(copy->users.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ZAdmUser& a = users.users[i];
        const ZAdmUser& b = copy->users[i];
        // The tied tuples compare the fields in order, and both sides must list them alike. A new
        // field has to be added to both lists or it goes unchecked.
        EXPECT_EQ(std::tie(a.lId, a.lParentId, a.userId, a.fullName, a.description, a.password, a.email),
                  std::tie(b.lId, b.lParentId, b.userId, b.fullName, b.description, b.password, b.email));
    }

    // Declared before the metadata, so it is destroyed later: the archive inside the metadata
    // refers to types that this trip frees.
    Trip trip;
    ArchiveMetadata metadata;
    metadata.portionSize = 500;
    // One flag is set to false and the next to true, so a reader that took a flag as true because
    // it is present would fail.
    metadata.saveZBinary = false;
    metadata.saveUnknown = true;
    // The last character is a single byte above the ASCII range, which must arrive unchanged and
    // not be converted to another encoding.
    metadata.nameSpace = "http://skjema.example/\xE6";
    metadata.isLooseGeometryCheckDisabled = true;
    // The limits have opposite signs and are compared with exact equality further down, which
    // holds because a double is expected back bit for bit.
    metadata.minimum_allowed_height = -50.5;
    metadata.maximum_allowed_height = 2500.0;
    auto* archive = singleArchive(new ZdaPrivateArchive(), trip, 6200);
    archive->addPortal(archiveObject(new ZdaPortal(false, false, "P", "", true), 6201));
    // The metadata takes over the archive, so it is filled completely before this line and the raw
    // pointer is not used after it.
    metadata.setPrivateArchive(std::unique_ptr<ZdaPrivateArchive>(archive));
    const std::unique_ptr<ArchiveMetadata> back =
        roundtrip::readRoot<ArchiveMetadata>(deserializer, roundtrip::written(&metadata));
    EXPECT_EQ(back->portionSize, metadata.portionSize);
    EXPECT_EQ(back->saveZBinary, metadata.saveZBinary);
    EXPECT_EQ(back->saveUnknown, metadata.saveUnknown);
    EXPECT_EQ(back->nameSpace, metadata.nameSpace);
    EXPECT_EQ(back->isLooseGeometryCheckDisabled, metadata.isLooseGeometryCheckDisabled);
    EXPECT_EQ(back->minimum_allowed_height, metadata.minimum_allowed_height);
    EXPECT_EQ(back->maximum_allowed_height, metadata.maximum_allowed_height);
    // Set on the side that reads; the empty metadata at the end shows that it stays false when no
    // archive was in the stream.
    EXPECT_TRUE(back->privateArchiveReceived);
    // The archives are taken from both sides in the same way and compared by the model's equal.
    // The metadata objects keep their own.
    const auto sent = metadata.getPrivateArchiveCopy();
    const auto received = back->getPrivateArchiveCopy();
    // The next lines dereference this pointer, so a missing archive ends the test.
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->equalConcrete(*sent));
    // Names the portal by its id, so a failure tells directly that the nested part was lost or
    // exchanged.
    EXPECT_EQ(received->getPortal(0, false)->getPersistentID(), 6201);

    // Metadata with nothing set must come back with nothing set: an absent number may not turn
    // into zero, nor an absent text into an empty one. That is why has_value is asked and not the
    // value.
    const ArchiveMetadata empty;
    const auto none = roundtrip::readRoot<ArchiveMetadata>(deserializer, roundtrip::written(&empty));
    EXPECT_FALSE(none->portionSize.has_value());
    EXPECT_FALSE(none->nameSpace.has_value());
    EXPECT_FALSE(none->hasPrivateArchive());
    EXPECT_FALSE(none->privateArchiveReceived);
}

// The classes that no wire code names cannot travel: the writer refuses them.
TEST(RoundTripReferred, ClassesWithoutWireCodeAreRefused)
{
    Trip trip;
    // These objects live on the stack, since writing does not take ownership and no copy is ever
    // made of them.
    ZdiLocalizedStringAttribute localized("A", nullptr, "x", "nb");
    ZdiLocalizedStringAttributeType localizedType;
    ZdiConstraintOperator bare;
    // The expected text ends with the class code of the refused class, so the test also shows that
    // the refusal is about this object and not about something written before it. The comparison
    // is exact, so a change of the message has to be made here too.
    EXPECT_EQ(streamtest::thrownText([&] { roundtrip::written(&localized); }),
              "Fant ikke TypeCode_t: " + std::to_string(ZdiLocalizedStringAttribute::classCode));
    EXPECT_EQ(streamtest::thrownText([&] { roundtrip::written(&localizedType); }),
              "Fant ikke TypeCode_t: " + std::to_string(ZdiLocalizedStringAttributeType::classCode));
    EXPECT_EQ(streamtest::thrownText([&] { roundtrip::written(&bare); }),
              "Fant ikke TypeCode_t: " + std::to_string(ZdiConstraintOperator::classCode));
}

// Every class with a wire code (but the topology classes, which nothing reads) is in one
// of the tests of this file.
TEST(RoundTripReferred, EveryClassWithAWireCodeIsCovered)
{
    // Names of classes that are tested without a row in a table. ZAdmUser and
    // ZdiSingleFeatureTypeGroup are here because they travel inside another root, the user set and
    // the feature type registry. The list is kept by hand: a class tested outside the tables must
    // be added, and one that loses its test removed.
    std::set<std::string> covered = {
        "ZdiGeodataResult", "ZdiTypeRegistryResult", "ZdiNotificationRequest", "ZdiAOIUpdateEvent",
        "ZdiSpatialAreaUpdateEvent", "ZdiCompositeSelectionSet", "ZdaComposedArchive",
        "ZdiActionSequence", "ZdiCreate", "ZdiCreateType", "ZdiEraseType", "ZdiReplace",
        "ZdiReplaceArchiveHeading", "ZdiReplaceType", "ZdiModify", "ZdiFeatureSet", "ZAdmUser",
        "ZAdmUserSet", "ArchiveMetadata", "ZdiSingleFeatureTypeGroup"};
    // The tables are listed by address, which avoids copying them. A new table must be added here
    // as well as to the instantiations above.
    for (const auto* table : {&samples(), &constraintSamples(), &querySamples(), &actionSamples(),
                              &archiveSamples()}) {
        for (const Sample& sample : *table)
            covered.insert(sample.name);
    }
    // Holds the names as the wire table spells them, which lack the prefixes of the class names.
    std::set<std::string> wire;
// Expanded once for each row of ZIRK_WIRE_TYPE_CODES. Rows with class code 0 stand for no class
// and are passed over, and Node and Edge are left out by name.
#define WIRE_CLASS(code, name, classCode)                               \
    if (classCode != 0 && std::string(#name) != "Node" && std::string(#name) != "Edge") \
        wire.insert(#name);
    ZIRK_WIRE_TYPE_CODES(WIRE_CLASS)
#undef WIRE_CLASS
    std::set<std::string> coveredNames;
    // Brings class names to the spelling of the wire table. ZdiQuery loses three letters and
    // becomes Query, ZAdmUser loses one and becomes AdmUser, and ArchiveMetadata stays as it is.
    // rfind with position 0 tests for a prefix. Names that become equal by this count as one, so a
    // new class with another kind of prefix needs a case here.
    for (const std::string& name : covered)
        coveredNames.insert(name.rfind("ZAdm", 0) == 0 ? name.substr(1)
                            : name == "ArchiveMetadata" ? name
                                                        : name.substr(3));
    // Works in both directions: a wire class without a test fails, and so does a name in the list
    // or the tables that the wire table does not have.
    EXPECT_EQ(coveredNames, wire);
    // Guards against a change that the comparison above cannot see, such as a class removed from
    // the wire table and from the tests together. When a wire class is added or removed on
    // purpose, this number changes with it.
    EXPECT_EQ(wire.size(), 149u);
}

} // namespace
