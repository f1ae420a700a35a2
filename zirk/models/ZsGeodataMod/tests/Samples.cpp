/*
 * Builds example objects of the geodata model classes for tests, and keeps a table of class names,
 * codes and type strings to compare them with. Each sample pairs a function that makes a new
 * object with one that changes it, so a test can clone, compare, alter and compare again. The
 * objects link to types, features and nodes in one fixture that is created on first use and
 * outlives them. Clones get new identities, and adoptIdentities copies the source's identities
 * over them by walking both trees in step.
 */
#include "Samples.h"

#include <set>

#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPersistentObject.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

// Model

std::int64_t Model::code() const
{
    // A Model holds its object in either base or node, and base is asked first. One of them must
    // be set: after reset both are empty, and this call would go through a null pointer.
    return base ? base->type_code() : node->type_code();
}

std::string Model::typeStr() const
{
    return base ? base->type_str() : node->type_str();
}

// Copies through the virtual clone, so the new Model holds an object of the same concrete class,
// in the same one of the two pointers.
Model Model::clone() const
{
    return base ? Model(base->clone()) : Model(node->clone());
}

// Two models are equal only if they use the same pointer. One that holds a base and one that holds
// a node give false without a comparison. The equalConcrete call gets the root type and leaves the
// choice of comparison to the object.
bool Model::equals(const Model& other) const
{
    if (base)
        return other.base && base->equalConcrete(*other.base);
    return other.node && node->equalConcrete(*other.node);
}

void Model::accept(ZdvGeodataVisitor* visitor)
{
    if (base)
        base->accept(visitor);
    else
        node->accept(visitor);
}

// Gives nullptr for a model that holds a node, for an empty one, and for a base object without a
// persistent identity. The pointer is still owned by the Model.
ZdiPersistentObject* Model::persistent() const
{
    return dynamic_cast<ZdiPersistentObject*>(base.get());
}

void Model::reset()
{
    base.reset();
    node.reset();
}

// Golden table

const std::vector<GoldenClass>& goldenClasses()
{
    // The codes are written as literals and not taken from Class::classCode as in the samples, so
    // a comparison of the two can notice a changed constant. The rows are sorted by class name,
    // and the third column is the name without its Zdi prefix.
    static const std::vector<GoldenClass> table = {
        {"ZdiAND", 0x3BF265E602F5, "AND"},
        {"ZdiArc", 0x3577CD850045, "Arc"},
        {"ZdiAttributeTypeRegistry", 0x357A6BF6035B, "AttributeTypeRegistry"},
        {"ZdiBlobAttribute", 0x39D361940033, "BlobAttribute"},
        {"ZdiBlobAttributeType", 0x39DDFF7E03AF, "BlobAttributeType"},
        {"ZdiBoolAttribute", 0x3577DA270038, "BoolAttribute"},
        {"ZdiBoolAttributeType", 0x3577EE53038F, "BoolAttributeType"},
        {"ZdiBoundary", 0x3577CB78034F, "Boundary"},
        {"ZdiBoundaryType", 0x3577F0B60269, "BoundaryType"},
        {"ZdiCharAttribute", 0x3577DA3A021D, "CharAttribute"},
        {"ZdiCharAttributeType", 0x357BA6EB0252, "CharAttributeType"},
        {"ZdiCircle", 0x3577CDBA0052, "Circle"},
        {"ZdiCodeListAttribute", 0xAECEDAF00388, "CodeListAttribute"},
        {"ZdiCodeListAttributeType", 0xAEBEDAF00388, "CodeListAttributeType"},
        {"ZdiCodeType", 0xAEAEDAF00388, "CodeType"},
        {"ZdiComplexSurface", 0x3577CA260191, "ComplexSurface"},
        {"ZdiComplexSurfaceType", 0x3577F07F01BB, "ComplexSurfaceType"},
        {"ZdiComposedFeatureTypeGroup", 0x38160A220118, "ComposedFeatureTypeGroup"},
        {"ZdiComposedTypeRegistry", 0x35ACA7BC0319, "ComposedTypeRegistry"},
        {"ZdiConstraintOperator", 0x3BF25D200223, "ConstraintOperator"},
        {"ZdiCoordinateReferenceSystem", 0x39DDD4E101D2, "CoordinateReferenceSystem"},
        {"ZdiCurveDirection", 0x380DAF4E005E, "CurveDirection"},
        {"ZdiCurveSegment", 0x35770EFE0144, "CurveSegment"},
        {"ZdiCurveSegmentType", 0x3577F06B0025, "CurveSegmentType"},
        {"ZdiDateAttribute", 0x3577DB7203BC, "DateAttribute"},
        {"ZdiDateAttributeType", 0x357BA6FF0257, "DateAttributeType"},
        {"ZdiDateTimeAttribute", 0xAE77DB7203BC, "DateTimeAttribute"},
        {"ZdiDateTimeAttributeType", 0xAE7BA6FF0257, "DateTimeAttributeType"},
        {"ZdiEdge", 0x363DA33D038E, "Edge"},
        {"ZdiEnumAttribute", 0x3577D9FE006B, "EnumAttribute"},
        {"ZdiEnumAttributeType", 0x3577EEA800C0, "EnumAttributeType"},
        {"ZdiEqual", 0x3BF265F500A7, "Equal"},
        {"ZdiFeature", 0x3577CFC502A7, "Feature"},
        {"ZdiFeatureType", 0x3577ED7A0397, "FeatureType"},
        {"ZdiFeatureTypeRegistry", 0x357BA2BE011F, "FeatureTypeRegistry"},
        {"ZdiGeodataSet", 0x3577CF0402E7, "GeodataSet"},
        {"ZdiGeometrySurface", 0x3577CB680310, "GeometrySurface"},
        {"ZdiGeometrySurfaceType", 0x3577F0C0018E, "GeometrySurfaceType"},
        {"ZdiGreaterThan", 0x3BF2660E02F2, "GreaterThan"},
        {"ZdiGreaterThanOrEqual", 0x3BF2669501FC, "GreaterThanOrEqual"},
        {"ZdiInteger64Attribute", 0xAE77DF540152, "Integer64Attribute"},
        {"ZdiInteger64AttributeType", 0xAE7BA775019D, "Integer64AttributeType"},
        {"ZdiIntegerAttribute", 0x3577DA540152, "IntegerAttribute"},
        {"ZdiIntegerAttributeType", 0x357BA775019D, "IntegerAttributeType"},
        {"ZdiKP", 0x39609B6C00D0, "KP"},
        {"ZdiLessThan", 0x3BF2668A0322, "LessThan"},
        {"ZdiLessThanOrEqual", 0x3BF266AD02B5, "LessThanOrEqual"},
        {"ZdiListAttribute", 0x3577D93E0395, "ListAttribute"},
        {"ZdiListAttributeType", 0x3577EDCC02B2, "ListAttributeType"},
        {"ZdiLocalizedStringAttribute", 0xAE77DAF00388, "LocalizedStringAttribute"},
        {"ZdiLocalizedStringAttributeType", 0xAE7BA7A20356, "LocalizedStringAttributeType"},
        {"ZdiMultiPoint", 0x37FB2F8E01A4, "MultiPoint"},
        {"ZdiMultiPointType", 0x37FB307F02F5, "MultiPointType"},
        {"ZdiNode", 0x363DA32F022F, "Node"},
        {"ZdiNotEqual", 0x3BF2660001DA, "NotEqual"},
        {"ZdiOR", 0x3BF265DB037B, "OR"},
        {"ZdiPath", 0x35770F120192, "Path"},
        {"ZdiPathType", 0x3577F0620390, "PathType"},
        {"ZdiPolygon", 0x3577CDA700EE, "Polygon"},
        {"ZdiPolyline", 0x3577CD7303CF, "Polyline"},
        {"ZdiPosition2D", 0x36B5AD620313, "Position2D"},
        {"ZdiPosition2DWAttributes", 0x37FD120202C6, "Position2DWAttributes"},
        {"ZdiPosition3D", 0x36B5AD7501F8, "Position3D"},
        {"ZdiPosition3DWAttributes", 0x37FB30B601B3, "Position3DWAttributes"},
        {"ZdiRealAttribute", 0x3577DA770183, "RealAttribute"},
        {"ZdiRealAttributeType", 0x357BA78203A4, "RealAttributeType"},
        {"ZdiRectangle", 0x3577CDAF010E, "Rectangle"},
        {"ZdiRoleType", 0xAEF266AD02B5, "RoleType"},
        {"ZdiSingleFeatureTypeGroup", 0x381609FD0280, "SingleFeatureTypeGroup"},
        {"ZdiSinglePoint", 0x3577027B024B, "SinglePoint"},
        {"ZdiSinglePointType", 0x37FD108200B4, "SinglePointType"},
        {"ZdiSpatialPropertyTypeRegistry", 0x357A6BE70167, "SpatialPropertyTypeRegistry"},
        {"ZdiSpline", 0x3577CD7C0101, "Spline"},
        {"ZdiStringAttribute", 0x3577DAF00388, "StringAttribute"},
        {"ZdiStringAttributeType", 0x357BA7A20356, "StringAttributeType"},
        {"ZdiStructAttribute", 0x3577DA13031A, "StructAttribute"},
        {"ZdiStructAttributeType", 0x3577EEBD0331, "StructAttributeType"},
        {"ZdiTimeAttribute", 0x3577DB6903AC, "TimeAttribute"},
        {"ZdiTimeAttributeType", 0x3577EE68022D, "TimeAttributeType"},
        {"ZdiWStringAttribute", 0x3577DAFF006B, "WStringAttribute"},
        {"ZdiWStringAttributeType", 0x357BA7B70337, "WStringAttributeType"},
    };
    return table;
}

// Shared objects that samples link to (types of values, super types, ...). They live
// until the end of the program, longer than any sample.

namespace {

// Types are declared before the members that link to them, such as realType before listType and
// featureType before part. Members are built in this order and destroyed in reverse, so a link
// does not outlive its target. Samples share these objects, so a change made here by one sample
// would show in others.
struct Fixture {
    ZdiStringAttributeType stringType{"navn", "NAVN", "a name", false, 0, 1, nullptr};
    ZdiIntegerAttributeType integerType{"antall", "ANTALL", "a count", false, 0, 1, nullptr};
    ZdiRealAttributeType realType{"hoyde", "HOYDE", "a height", false, 0, 1, nullptr, 2};
    ZdiEnumAttributeType enumType{"farge", "FARGE", "a colour", false, 0, 1};
    ZdiStructAttributeType structType{"adresse", "ADRESSE", "an address", false, 0, 1};
    ZdiListAttributeType listType{"hoyder", "HOYDER", "heights", false, 0, 1, &realType};
    ZdiFeatureType superType{"bygning", "a building", false, 1};
    ZdiSinglePointType pointType{"punkt", "a point", false};
    ZdiCurveSegmentType curveType{"kurve", "a curve", false};
    ZdiFeatureType featureType{"hus", "a house", false, 2};
    ZdiBoundaryType boundaryType{"grense", "a boundary", false};
    ZdiGeometrySurfaceType surfaceType{"flate", "a surface", false};
    ZdiAttributeTypeRegistry registry{"egenskaper", 1, 0};
    // Features and nodes that samples refer to without owning them.
    ZdiFeature part{&featureType};
    ZdiFeature member{&featureType};
    ZdiNode start;
    ZdiNode end;

    // The struct type only links to its member type. stringType is itself a member of the fixture
    // and is destroyed with it.
    Fixture() { structType.addAttributeType(&stringType); }
};

// Created at the first call. makeSamples calls this before the static list in samples() is
// complete, so the list is destroyed first and its functions do not outlast the objects they refer
// to.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Counts up from the seed, and the cast wraps at 256: seed 250 gives 250 to 255 for the first six
// bytes, then 0, 1 and so on. The same seed gives the same UUID in every run.
ZdiUuid someUuid(unsigned char seed)
{
    ZdiUuid uuid{};
    for (std::size_t i = 0; i < uuid.size(); ++i)
        uuid[i] = static_cast<unsigned char>(seed + i);
    return uuid;
}

// A persistent object with a server identity, as readers leave it.
template <class T>
T* identified(T* object, std::int64_t id)
{
    // The UUID is derived from the low byte of the identifier, so identifiers 256 apart share one:
    // 204 and 460 both give the seed 204. The identifier is what tells such objects apart.
    object->setPersistentID(id);
    object->setUUID(someUuid(static_cast<unsigned char>(id)));
    return object;
}

// Chooses the pointer to look in from the type asked for, at compile time. The model must hold an
// object there. If that object is of another class, the reference cast throws std::bad_cast, so a
// mistake in a sample shows at once.
template <class T>
T& as(Model& m)
{
    if constexpr (std::is_base_of_v<ZdiBase, T>)
        return dynamic_cast<T&>(*m.base);
    else
        return dynamic_cast<T&>(*m.node);
}

// Requires the value to equal 1 and to be less than 9. Each call builds new nodes, so no two types
// or operators share a subtree.
ZdiAND* andTree()
{
    return new ZdiAND(
        new ZdiEqual(false, new ZdiIntegerAttribute("v", &fixture().integerType, 1)),
        new ZdiLessThan(false, new ZdiIntegerAttribute("v", &fixture().integerType, 9)));
}

// Every type made here must accept these seven arguments. ZdiRealAttributeType takes an eighth in
// the fixture, and its sample sets the decimals afterwards. The flag, limits and constraint are
// given real values so that the change functions have something to clear or replace.
template <class T>
Model primitiveType(std::int64_t id)
{
    return Model(identified(new T("t", "T", "a type", true, 1, 3, andTree()), id));
}

// Gives each geometry type one attribute type and one role type, so that clearing either list is a
// visible change. The attribute type is a link into the fixture, while the role type is made anew
// for each object.
template <class T>
Model geometryType(std::int64_t id)
{
    auto* type = identified(new T("geometri", "a geometry type", false), id);
    type->addAttributeType(&fixture().stringType);
    type->addRoleType(new ZdiRoleType("rolle", "", 0, 1, true, ZDI::association, "", nullptr));
    return Model(type);
}

// No sample starts with this name, so the call changes the object wherever it is used.
void renameType(Model& m)
{
    as<ZdiType>(m).setName("changed");
}

// The identical operand type for all the operators leaves the class and the value as the
// differences between samples. The result sits in the node pointer of the Model, from which
// operator samples release it.
template <class T>
Model comparison(std::int32_t value)
{
    return Model(new T(true, new ZdiIntegerAttribute("v", &fixture().integerType, value)));
}

// The samples that use this start from 5, so 4711 makes them differ. The operator class and its
// flag stay as they were.
void replaceValue(Model& m)
{
    as<ZdiConstraintComparison>(m).setValue(
        new ZdiIntegerAttribute("v", &fixture().integerType, 4711));
}

// Builds 300 with the children 301 and 302, where 302 holds 303. The second level is there so that
// code which copies or walks groups has to recurse. The single groups link to feature types in the
// fixture.
ZdiComposedFeatureTypeGroup* groupTree()
{
    auto* root = identified(new ZdiComposedFeatureTypeGroup("alle", "all types"), 300);
    root->addFeatureTypeGroup(
        identified(new ZdiSingleFeatureTypeGroup("hus", "", &fixture().featureType), 301));
    auto* inner = identified(new ZdiComposedFeatureTypeGroup("indre", ""), 302);
    inner->addFeatureTypeGroup(
        identified(new ZdiSingleFeatureTypeGroup("bygning", "", &fixture().superType), 303));
    root->addFeatureTypeGroup(inner);
    return root;
}

// Fills both the default list and the ordinary list, which adoptChildren handles separately. The
// registry and its attribute types get fixed identities, but the code type keeps the one its
// constructor gave it.
ZdiAttributeTypeRegistry* attributeRegistry()
{
    auto* registry = identified(new ZdiAttributeTypeRegistry("egenskaper", 1, 2), 310);
    registry->addDefaultAttributeType(
        identified(new ZdiStringAttributeType("id", "IDENT", "", false, 1, 1, andTree()), 311));
    registry->addAttributeType(
        identified(new ZdiIntegerAttributeType("n", "N", "", false, 0, 1, nullptr), 312));
    auto* codes =
        identified(new ZdiCodeListAttributeType("kode", "KODE", "", false, 0, 1, nullptr), 313);
    codes->addCodeType(new ZdiCodeType("a", "first", "A"));
    registry->addAttributeType(codes);
    return registry;
}

// Holds two different classes of spatial type in one list, so a copy has to keep the concrete
// class of each entry as well as the order.
ZdiSpatialPropertyTypeRegistry* spatialRegistry()
{
    auto* registry = identified(new ZdiSpatialPropertyTypeRegistry("geometri", 1, 0), 320);
    registry->addSpatialPropertyType(identified(new ZdiSinglePointType("p", "", false), 321));
    registry->addSpatialPropertyType(identified(new ZdiBoundaryType("b", "", false), 322));
    return registry;
}

// The group tree and the new type are made for this registry, while the super type and the spatial
// type are links to the fixture. The group tree also refers to feature types that are not in the
// registry's own list.
ZdiFeatureTypeRegistry* featureRegistry()
{
    auto* registry = identified(new ZdiFeatureTypeRegistry("objekter", 3, 1, groupTree()), 330);
    auto* type = identified(new ZdiFeatureType("veg", "a road", false, 7), 331);
    type->setSuperType(&fixture().superType);
    type->addSpatialType(&fixture().curveType);
    registry->addFeatureType(type);
    return registry;
}


// Geometry samples

ZdiCoordinateReferenceSystem* utm32()
{
    // Makes a new object at each call, so that no two geometries are given the same one.
    return new ZdiCoordinateReferenceSystem(25832);
}

// Appends the positions in the order given, which sets the direction of the line. An empty list
// gives a polyline without positions.
ZdiPolyline* polyline(std::initializer_list<std::pair<double, double>> xy)
{
    auto* line = new ZdiPolyline;
    for (const auto& [x, y] : xy)
        line->appendPosition(new ZdiPosition2D(x, y));
    return line;
}

// Wraps the points in a curve segment with a fixed identity. Two calls with the same identifier
// and other points give segments that differ in shape alone.
ZdiCurveSegment* segmentSamples(std::int64_t id, std::initializer_list<std::pair<double, double>> xy)
{
    return identified(new ZdiCurveSegment(&fixture().curveType, utm32(), polyline(xy)), id);
}

// Uses a position with height, and an attribute, so a sample built on it covers a child of each
// kind. Only the point gets a fixed identity.
ZdiSinglePoint* singlePoint(std::int64_t id, double x, double y, double z)
{
    auto* point = identified(
        new ZdiSinglePoint(&fixture().pointType, utm32(), new ZdiPosition3D(x, y, z)), id);
    point->addAttribute(new ZdiStringAttribute("navn", &fixture().stringType, "topp"));
    return point;
}

ZdiGeometrySurface* polygonSurface(std::int64_t id)
{
    // The first position is repeated at the end, so the ring is closed: a triangle with sides 4
    // and 3 along the axes.
    auto* ring = polyline({{0, 0}, {4, 0}, {4, 3}, {0, 0}});
    return identified(
        new ZdiGeometrySurface(&fixture().surfaceType, utm32(), new ZdiPolygon(ring)), id);
}

// Uses two identifiers, the given one for the feature and the next for its point. Callers must
// therefore leave a gap: house(482) also takes 483, so the next house starts at 484.
ZdiFeature* house(std::int64_t id)
{
    auto* feature = identified(new ZdiFeature(&fixture().featureType), id);
    feature->addAttribute(new ZdiStringAttribute("navn", &fixture().stringType, "Huset"));
    feature->addSpatial(singlePoint(id + 1, 10, 20, 30));
    return feature;
}

// Gathers the cases that make copying a set hard: features that refer to each other, a topology
// node among the features, and a meta object reached from two places. The identifiers run from 480
// to 489, two for each house, and leave 481 and 487 unused.
ZdiGeodataSet* geodataSet()
{
    auto* set = identified(new ZdiGeodataSet(&fixture().registry, utm32()), 480);
    set->addAttribute(new ZdiIntegerAttribute("antall", &fixture().integerType, 2));
    ZdiFeature* whole = house(482);
    ZdiFeature* part = house(484);
    // whole and part point at each other, so code that followed these links without a check would
    // go round for ever. Both are also added to the set as composites below.
    whole->addComposition(part);
    part->addAggregation(whole);
    set->addComposite(whole);
    set->addComposite(part);
    set->addComposite(identified(new ZdiNode, 486));
    set->addMetaObject(house(488));
    // The set must have its meta object before this line, which fetches it back. The feature then
    // refers to the same object as the set and not to a second one.
    whole->addMetaObject(set->getMetaObject(0));
    return set;
}

// Writes the class name once for the text, the code and the sample. The functions come in as
// variable arguments because the preprocessor splits at commas inside braces, and __VA_ARGS__
// joins the pieces again with their commas.
#define SAMPLE(Class, ...)                                                                         \
    Sample                                                                                         \
    {                                                                                              \
#Class, Class::classCode, __VA_ARGS__                                                      \
    }

// Each entry has a function that builds a new object per call and one that makes a detectable
// change to it. The captured f refers to the static fixture and so remains valid after this
// function returns. ZdiSpline has no change function but a null entry, which users of the list
// must check for.
std::vector<Sample> makeSamples()
{
    Fixture& f = fixture();
    return {
        // Attribute values
        SAMPLE(
            ZdiListAttribute,
            [&f] {
                // Two entries with different values make a lost, doubled or swapped element
                // visible. The change empties the list and leaves its name and type.
                auto* list = new ZdiListAttribute("hoyder", &f.listType);
                list->addAttribute(new ZdiRealAttribute("h", &f.realType, 1.5));
                list->addAttribute(new ZdiRealAttribute("h2", &f.realType, 2.5));
                return Model(list);
            },
            [](Model& m) { as<ZdiListAttribute>(m).clearAttributes(); }),
        SAMPLE(
            ZdiEnumAttribute, [&f] { return Model(new ZdiEnumAttribute("rod", &f.enumType)); },
            [](Model& m) { as<ZdiAttribute>(m).setName("gronn"); }),
        SAMPLE(
            ZdiStructAttribute,
            [&f] {
                // Mixes a plain value with a list inside the struct, so copying and comparing must
                // go two levels down.
                auto* record = new ZdiStructAttribute("adresse", &f.structType);
                record->addAttribute(new ZdiStringAttribute("gate", &f.stringType, "Storgata"));
                auto* inner = new ZdiListAttribute("hoyder", &f.listType);
                inner->addAttribute(new ZdiRealAttribute("h", &f.realType, 3.0));
                record->addAttribute(inner);
                return Model(record);
            },
            [](Model& m) { as<ZdiStructAttribute>(m).clearAttributes(); }),
        SAMPLE(
            ZdiStringAttribute,
            [&f] { return Model(new ZdiStringAttribute("navn", &f.stringType, "Asgard")); },
            [](Model& m) { as<ZdiStringAttribute>(m).setValue("As"); }),
        SAMPLE(
            ZdiLocalizedStringAttribute,
            [&f] {
                return Model(new ZdiLocalizedStringAttribute("navn", &f.stringType, "Oslo", "nb"));
            },
            [](Model& m) { as<ZdiLocalizedStringAttribute>(m).setLocale("se"); }),
        SAMPLE(
            ZdiCodeListAttribute,
            [&f] { return Model(new ZdiCodeListAttribute("kode", &f.stringType, "A")); },
            [](Model& m) { as<ZdiCodeListAttribute>(m).setValue("B"); }),
        SAMPLE(
            ZdiWStringAttribute,
            [&f] { return Model(new ZdiWStringAttribute("navn", &f.stringType, "Boe")); },
            [](Model& m) { as<ZdiWStringAttribute>(m).setValue("Bo"); }),
        SAMPLE(
            ZdiIntegerAttribute,
            [&f] { return Model(new ZdiIntegerAttribute("antall", &f.integerType, 42)); },
            [](Model& m) { as<ZdiIntegerAttribute>(m).setValue(43); }),
        SAMPLE(
            ZdiInteger64Attribute,
            [&f] { return Model(new ZdiInteger64Attribute("antall", &f.integerType, 1LL << 40)); },
            [](Model& m) { as<ZdiInteger64Attribute>(m).setValue(-1); }),
        SAMPLE(
            ZdiRealAttribute,
            [&f] { return Model(new ZdiRealAttribute("hoyde", &f.realType, 12.25)); },
            [](Model& m) { as<ZdiRealAttribute>(m).setValue(12.5); }),
        SAMPLE(
            ZdiBoolAttribute,
            [&f] { return Model(new ZdiBoolAttribute("flagg", &f.stringType, true)); },
            [](Model& m) { as<ZdiBoolAttribute>(m).setValue(false); }),
        SAMPLE(
            ZdiCharAttribute,
            [&f] { return Model(new ZdiCharAttribute("tegn", &f.stringType, 'x')); },
            [](Model& m) { as<ZdiCharAttribute>(m).setValue('y'); }),
        SAMPLE(
            ZdiDateAttribute,
            [&f] { return Model(new ZdiDateAttribute("dato", &f.stringType, 20240229)); },
            [](Model& m) { as<ZdiDateAttribute>(m).setDay(28); }),
        SAMPLE(
            ZdiTimeAttribute,
            [&f] { return Model(new ZdiTimeAttribute("tid", &f.stringType, 83000)); },
            [](Model& m) { as<ZdiTimeAttribute>(m).setSecond(1); }),
        SAMPLE(
            ZdiDateTimeAttribute,
            [&f] {
                // The value has 14 digits and does not fit in 32 bits, so it shows whether the
                // full width is kept.
                return Model(new ZdiDateTimeAttribute("tidspunkt", &f.stringType, 20240229083000));
            },
            [](Model& m) { as<ZdiDateTimeAttribute>(m).setSec(1); }),
        SAMPLE(
            ZdiBlobAttribute,
            [&f] {
                // The zero byte comes first and 0xFF last. Code that looked for a terminator would
                // see a length of 0 and not 4, and code using signed bytes would misread the last
                // one.
                const unsigned char bytes[] = {0, 1, 2, 0xFF};
                return Model(new ZdiBlobAttribute("data", &f.stringType, bytes, 4));
            },
            [](Model& m) {
                const unsigned char bytes[] = {9};
                as<ZdiBlobAttribute>(m).setBlob(bytes, 1);
            }),

        // Attribute types
        SAMPLE(
            ZdiListAttributeType,
            [&f] {
                // Links to an element type and a different default type, so mixing up the two
                // would be noticed. Both belong to the fixture.
                auto* type = identified(
                    new ZdiListAttributeType("l", "L", "a list", false, 0, 5, &f.realType), 100);
                type->setDefaultAttributeType(&f.stringType);
                return Model(type);
            },
            renameType),
        SAMPLE(
            ZdiEnumAttributeType,
            [] {
                return Model(identified(new ZdiEnumAttributeType("e", "E", "", false, 0, 1), 101));
            },
            renameType),
        SAMPLE(
            ZdiStructAttributeType,
            [&f] {
                // Holds two linked member types. Clearing them in the change function removes the
                // links and leaves the fixture's types as they are.
                auto* type = identified(new ZdiStructAttributeType("s", "S", "", false, 0, 1), 102);
                type->addAttributeType(&f.stringType);
                type->addAttributeType(&f.integerType);
                return Model(type);
            },
            [](Model& m) { as<ZdiStructAttributeType>(m).clearAttributeTypes(); }),
        SAMPLE(
            ZdiStringAttributeType, [] { return primitiveType<ZdiStringAttributeType>(103); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiLocalizedStringAttributeType,
            [] { return primitiveType<ZdiLocalizedStringAttributeType>(104); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(nullptr); }),
        SAMPLE(
            ZdiCodeListAttributeType,
            [] {
                // Two codes are added so that removing the first leaves a list that is not empty,
                // and the remaining code has moved from index 1 to 0.
                Model m = primitiveType<ZdiCodeListAttributeType>(105);
                as<ZdiCodeListAttributeType>(m).addCodeType(new ZdiCodeType("a", "first", "A"));
                as<ZdiCodeListAttributeType>(m).addCodeType(new ZdiCodeType("b", "second", "B"));
                return m;
            },
            [](Model& m) { as<ZdiCodeListAttributeType>(m).removeCodeType(0); }),
        SAMPLE(
            ZdiWStringAttributeType, [] { return primitiveType<ZdiWStringAttributeType>(106); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiIntegerAttributeType, [] { return primitiveType<ZdiIntegerAttributeType>(107); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiInteger64AttributeType, [] { return primitiveType<ZdiInteger64AttributeType>(108); },
            [](Model& m) { as<ZdiAttributeType>(m).setMandatory(false); }),
        SAMPLE(
            ZdiRealAttributeType,
            [] {
                // Sets 3 decimals so that the change to 4 is a change from a known value, not from
                // the constructor's default.
                Model m = primitiveType<ZdiRealAttributeType>(109);
                as<ZdiRealAttributeType>(m).setNumDecimals(3);
                return m;
            },
            [](Model& m) { as<ZdiRealAttributeType>(m).setNumDecimals(4); }),
        SAMPLE(
            ZdiBoolAttributeType, [] { return primitiveType<ZdiBoolAttributeType>(110); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiCharAttributeType, [] { return primitiveType<ZdiCharAttributeType>(111); },
            [](Model& m) { as<ZdiAttributeType>(m).setZOZOName("TEGN"); }),
        SAMPLE(
            ZdiDateAttributeType, [] { return primitiveType<ZdiDateAttributeType>(112); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiTimeAttributeType, [] { return primitiveType<ZdiTimeAttributeType>(113); },
            [](Model& m) { as<ZdiAttributeType>(m).setReadOnly(false); }),
        SAMPLE(
            ZdiDateTimeAttributeType, [] { return primitiveType<ZdiDateTimeAttributeType>(114); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiBlobAttributeType, [] { return primitiveType<ZdiBlobAttributeType>(115); },
            [](Model& m) { as<ZdiPrimitiveAttributeType>(m).setConstraint(new ZdiOR); }),
        SAMPLE(
            ZdiCodeType,
            [] { return Model(identified(new ZdiCodeType("a", "the first", "A"), 116)); },
            [](Model& m) { as<ZdiCodeType>(m).setDefinition("changed"); }),

        // Constraint trees
        SAMPLE(
            ZdiConstraintOperator,
            [] {
                // The temporary Model owns the comparison, so release has to hand it over to the
                // operator. Without it the Model would delete the node at the end of the statement
                // while the operator still pointed to it.
                return Model(
                    new ZdiConstraintOperator(andTree(), comparison<ZdiEqual>(3).node.release()));
            },
            [](Model& m) { as<ZdiConstraintOperator>(m).setRightChild(nullptr); }),
        SAMPLE(
            ZdiAND, [] { return Model(andTree()); },
            [](Model& m) { as<ZdiConstraintOperator>(m).setLeftChild(new ZdiOR); }),
        SAMPLE(
            ZdiOR,
            [] { return Model(new ZdiOR(andTree(), comparison<ZdiNotEqual>(1).node.release())); },
            [](Model& m) { as<ZdiConstraintOperator>(m).setLeftChild(nullptr); }),
        SAMPLE(
            ZdiEqual, [] { return comparison<ZdiEqual>(5); }, replaceValue),
        SAMPLE(
            ZdiNotEqual, [] { return comparison<ZdiNotEqual>(5); }, replaceValue),
        SAMPLE(
            ZdiGreaterThan, [] { return comparison<ZdiGreaterThan>(5); }, replaceValue),
        SAMPLE(
            ZdiLessThan, [] { return comparison<ZdiLessThan>(5); }, replaceValue),
        SAMPLE(
            ZdiGreaterThanOrEqual, [] { return comparison<ZdiGreaterThanOrEqual>(5); },
            replaceValue),
        SAMPLE(
            ZdiLessThanOrEqual, [] { return comparison<ZdiLessThanOrEqual>(5); },
            [](Model& m) { as<ZdiConstraintComparison>(m).setIgnoreCase(false); }),

        // Types
        SAMPLE(
            ZdiFeatureType,
            [&f] {
                // Fills every kind of reference used here: super type, spatial types, an attribute
                // type and a role. The role is new for each object and the others are links to the
                // fixture.
                auto* type = identified(new ZdiFeatureType("veg", "a road", false, 7), 200);
                type->setSuperType(&f.superType);
                type->addSpatialType(&f.curveType);
                type->addSpatialType(&f.pointType);
                type->addAttributeType(&f.stringType);
                type->addRoleType(
                    new ZdiRoleType("del", "", 0, 5, true, ZDI::composition, "part", &f.superType));
                return Model(type);
            },
            [](Model& m) {
                // Makes two changes, the build number from 7 to 8 and the removal of the only
                // role.
                as<ZdiFeatureType>(m).setBuild(8);
                as<ZdiFeatureType>(m).clearRoleTypes();
            }),
        SAMPLE(
            ZdiRoleType,
            [&f] {
                // Minimum 1 and maximum 5 are both nonzero and differ, so swapping them would
                // show. The change sets the maximum to 0.
                return Model(identified(new ZdiRoleType("del", "a part", 1, 5, true,
                                                        ZDI::aggregation, "part", &f.featureType),
                                        201));
            },
            [](Model& m) { as<ZdiRoleType>(m).setMultiplicityMax(0); }),
        SAMPLE(
            ZdiSinglePointType, [] { return geometryType<ZdiSinglePointType>(202); }, renameType),
        SAMPLE(
            ZdiMultiPointType, [] { return geometryType<ZdiMultiPointType>(203); },
            [](Model& m) { as<ZdiSpatialObjectType>(m).clearAttributeTypes(); }),
        SAMPLE(
            ZdiPathType, [] { return geometryType<ZdiPathType>(204); }, renameType),
        SAMPLE(
            ZdiCurveSegmentType, [] { return geometryType<ZdiCurveSegmentType>(205); },
            [](Model& m) { as<ZdiSpatialObjectType>(m).setMeta(true); }),
        SAMPLE(
            ZdiComplexSurfaceType, [] { return geometryType<ZdiComplexSurfaceType>(206); },
            renameType),
        SAMPLE(
            ZdiGeometrySurfaceType, [] { return geometryType<ZdiGeometrySurfaceType>(207); },
            renameType),
        SAMPLE(
            ZdiBoundaryType, [] { return geometryType<ZdiBoundaryType>(208); },
            [](Model& m) {
                // Clears the roles first and then renames, so this sample ends with two
                // differences.
                as<ZdiSpatialObjectType>(m).clearRoleTypes();
                renameType(m);
            }),

        // Registries and feature-type groups
        SAMPLE(
            ZdiAttributeTypeRegistry, [] { return Model(attributeRegistry()); },
            [](Model& m) { as<ZdiAttributeTypeRegistry>(m).clearAttributeTypes(); }),
        SAMPLE(
            ZdiSpatialPropertyTypeRegistry, [] { return Model(spatialRegistry()); },
            [](Model& m) { as<ZdiSpatialPropertyTypeRegistry>(m).removeSpatialPropertyType(0); }),
        SAMPLE(
            ZdiFeatureTypeRegistry, [] { return Model(featureRegistry()); },
            [](Model& m) { as<ZdiFeatureTypeRegistry>(m).setFeatureTypeGroup(nullptr); }),
        SAMPLE(
            ZdiComposedTypeRegistry,
            [] {
                // Nests all three kinds of registry in one. C++ does not fix the order in which
                // the three arguments are built, but the identities set explicitly, such as 310,
                // 320 and 330, do not depend on it.
                return Model(identified(
                    new ZdiComposedTypeRegistry("katalog", 4, 5, "SOSI", "4.5", spatialRegistry(),
                                                attributeRegistry(), featureRegistry()),
                    340));
            },
            [](Model& m) { as<ZdiComposedTypeRegistry>(m).setAttributeTypeRegistry(nullptr); }),
        SAMPLE(
            ZdiComposedFeatureTypeGroup, [] { return Model(groupTree()); },
            [](Model& m) { as<ZdiComposedFeatureTypeGroup>(m).clearFeatureTypeGroups(); }),
        SAMPLE(
            ZdiSingleFeatureTypeGroup,
            [&f] {
                // Links to a feature type in the fixture. The change points the group to
                // superType, so it tests that the linked type counts in the comparison.
                return Model(identified(
                    new ZdiSingleFeatureTypeGroup("hus", "houses", &f.featureType), 350));
            },
            [&f](Model& m) { as<ZdiSingleFeatureTypeGroup>(m).setFeatureType(&f.superType); }),

        // Reference systems, shapes and positions
        SAMPLE(
            ZdiCoordinateReferenceSystem,
            [] { return Model(identified(new ZdiCoordinateReferenceSystem(25832), 400)); },
            [](Model& m) { as<ZdiCoordinateReferenceSystem>(m).setCoordsys(5972); }),
        SAMPLE(
            ZdiPosition2D, [] { return Model(new ZdiPosition2D(1.5, 2.5)); },
            [](Model& m) { as<ZdiPosition>(m).setX(3.0); }),
        SAMPLE(
            ZdiPosition3D, [] { return Model(new ZdiPosition3D(1.5, 2.5, 3.5)); },
            [](Model& m) { as<ZdiPosition3D>(m).setZ(3.25); }),
        SAMPLE(
            ZdiPosition2DWAttributes,
            [&f] {
                // Has both a KP and an attribute. Here the change clears the attributes and keeps
                // the KP, while the 3D sample below does the opposite.
                auto* position = new ZdiPosition2DWAttributes(1.0, 2.0, new ZdiKP(5));
                position->addAttribute(new ZdiRealAttribute("kvalitet", &f.realType, 0.5));
                return Model(position);
            },
            [](Model& m) { as<ZdiPosition2DWAttributes>(m).clearAttributes(); }),
        SAMPLE(
            ZdiPosition3DWAttributes,
            [&f] {
                auto* position = new ZdiPosition3DWAttributes(1.0, 2.0, 3.0, new ZdiKP(5));
                position->addAttribute(new ZdiRealAttribute("kvalitet", &f.realType, 0.5));
                return Model(position);
            },
            [](Model& m) { as<ZdiPosition3DWAttributes>(m).setKP(nullptr); }),
        SAMPLE(
            ZdiKP, [] { return Model(new ZdiKP(7)); },
            [](Model& m) { as<ZdiKP>(m).setCode(8); }),
        SAMPLE(
            ZdiRectangle,
            [] {
                // The corners go round counterclockwise from the origin, for a rectangle 2 wide
                // and 1 high. As the sides differ in length, exchanged corners can be told apart.
                // The change leaves one corner null, which comparison has to cope with.
                return Model(new ZdiRectangle(new ZdiPosition2D(0, 0), new ZdiPosition2D(2, 0),
                                              new ZdiPosition2D(2, 1), new ZdiPosition2D(0, 1)));
            },
            [](Model& m) { as<ZdiRectangle>(m).setUpperLeft(nullptr); }),
        SAMPLE(
            ZdiPolyline, [] { return Model(polyline({{0, 0}, {1, 0}, {1, 1}})); },
            [](Model& m) { as<ZdiPolyline>(m).removePosition(1); }),
        SAMPLE(ZdiSpline, [] { return Model(new ZdiSpline); }, nullptr),
        SAMPLE(
            ZdiArc,
            [] {
                // The arc goes from (0, 0) over (1, 1) to (2, 0). The change moves only the middle
                // to (1, -1), so the ends agree and the curve bends to the other side.
                return Model(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1),
                                        new ZdiPosition2D(2, 0)));
            },
            [](Model& m) { as<ZdiArc>(m).setMidPosition(new ZdiPosition2D(1, -1)); }),
        SAMPLE(
            ZdiCircle, [] { return Model(new ZdiCircle(2.0, new ZdiPosition3D(1, 1, 5))); },
            [](Model& m) { as<ZdiCircle>(m).setCenter(new ZdiPosition3D(1, 1, 6)); }),
        SAMPLE(
            ZdiPolygon, [] { return Model(new ZdiPolygon(polyline({{0, 0}, {1, 0}, {0, 0}}))); },
            [](Model& m) { as<ZdiPolygon>(m).setBoundary(new ZdiPolyline); }),

        // Geometry
        SAMPLE(
            ZdiSinglePoint, [] { return Model(singlePoint(410, 1, 2, 3)); },
            [](Model& m) { as<ZdiSinglePoint>(m).setPosition(new ZdiPosition3D(1, 2, 4)); }),
        SAMPLE(
            ZdiMultiPoint,
            [&f] {
                // The two points have identities of their own, which a clone does not keep.
                // adoptChildren therefore goes through the points of a ZdiMultiPoint as well.
                auto* points = identified(new ZdiMultiPoint(&f.pointType, utm32()), 412);
                points->addPoint(singlePoint(413, 1, 2, 3));
                points->addPoint(singlePoint(414, 4, 5, 6));
                return Model(points);
            },
            [](Model& m) { as<ZdiMultiPoint>(m).removePoint(0); }),
        SAMPLE(
            ZdiCurveSegment, [] { return Model(segmentSamples(416, {{0, 0}, {1, 0}, {1, 1}})); },
            [](Model& m) { as<ZdiCurveSegment>(m).setShape(new ZdiSpline); }),
        SAMPLE(
            ZdiCurveDirection,
            [] {
                // The replacement curve in the change function has the same identifier 418 but
                // ends at (2, 0) instead of (1, 0). The difference thus lies in the shape and not
                // in the identity.
                return Model(
                    identified(new ZdiCurveDirection(true, segmentSamples(418, {{0, 0}, {1, 0}})), 419));
            },
            [](Model& m) { as<ZdiCurveDirection>(m).setCurve(segmentSamples(418, {{0, 0}, {2, 0}})); }),
        SAMPLE(
            ZdiPath,
            [&f] {
                // The curves join at (1, 0), and one direction is made with false and the other
                // with true, so a lost flag shows. Segments have odd identifiers, each followed by
                // its direction: 421 in 422 and 423 in 424.
                auto* path = identified(new ZdiPath(&f.curveType, utm32()), 420);
                path->appendCurve(
                    identified(new ZdiCurveDirection(false, segmentSamples(421, {{0, 0}, {1, 0}})), 422));
                path->appendCurve(
                    identified(new ZdiCurveDirection(true, segmentSamples(423, {{1, 0}, {2, 0}})), 424));
                return Model(path);
            },
            [](Model& m) { as<ZdiPath>(m).removeCurve(0); }),
        SAMPLE(
            ZdiGeometrySurface, [] { return Model(polygonSurface(430)); },
            [](Model& m) {
                // Replaces the polygon with a circle, so comparing has to handle two shapes of
                // different classes.
                as<ZdiGeometrySurface>(m).setShape(new ZdiCircle(1.0, new ZdiPosition2D(0, 0)));
            }),
        SAMPLE(
            ZdiBoundary,
            [&f] {
                // The second curve starts at (1, 1), where the first ends, and returns to (0, 0),
                // so the two form a closed ring. The change removes the second one.
                auto* ring = identified(new ZdiBoundary(&f.boundaryType, utm32()), 432);
                ring->appendCurve(identified(
                    new ZdiCurveDirection(false, segmentSamples(433, {{0, 0}, {1, 0}, {1, 1}})), 434));
                ring->appendCurve(
                    identified(new ZdiCurveDirection(false, segmentSamples(435, {{1, 1}, {0, 0}})), 436));
                return Model(ring);
            },
            [](Model& m) { as<ZdiBoundary>(m).removeCurve(1); }),
        SAMPLE(
            ZdiComplexSurface,
            [&f] {
                // The exterior and the interior have the same shape and differ by identifier, 440
                // and 442. The change sets an exterior with that shape and identifier 443, so only
                // the identity of a child tells the surfaces apart.
                auto* surface = identified(
                    new ZdiComplexSurface(&f.surfaceType, utm32(), polygonSurface(440)), 441);
                surface->addInterior(polygonSurface(442));
                return Model(surface);
            },
            [](Model& m) { as<ZdiComplexSurface>(m).setExterior(polygonSurface(443)); }),

        // Features, the geodata set and topology
        SAMPLE(
            ZdiFeature,
            [&f] {
                // The house takes 460 and 461, so the curve gets 462. The part and the member are
                // only links to the fixture. Removing the first spatial object leaves the curve,
                // now at index 0.
                ZdiFeature* feature = house(460);
                feature->addSpatial(segmentSamples(462, {{0, 0}, {5, 5}}));
                feature->addComposition(&f.part);
                feature->addAggregation(&f.member);
                return Model(feature);
            },
            [](Model& m) { as<ZdiFeature>(m).removeSpatial(0); }),
        SAMPLE(
            ZdiGeodataSet, [] { return Model(geodataSet()); },
            [](Model& m) { as<ZdiGeodataSet>(m).removeComposite(0); }),
        SAMPLE(
            ZdiNode,
            [&f] {
                auto* node = identified(new ZdiNode, 490);
                node->addAttribute(new ZdiStringAttribute("navn", &f.stringType, "knute"));
                return Model(node);
            },
            [](Model& m) { as<ZdiNode>(m).clearAttributes(); }),
        SAMPLE(
            ZdiEdge,
            [&f] {
                // The edge links to two nodes of the fixture. The change makes it end where it
                // starts, without touching the nodes.
                auto* edge = identified(new ZdiEdge(&f.start, &f.end), 492);
                edge->addAttribute(new ZdiStringAttribute("navn", &f.stringType, "kant"));
                return Model(edge);
            },
            [&f](Model& m) { as<ZdiEdge>(m).setEndNode(&f.start); }),
    };
}

#undef SAMPLE

// Declared ahead because adoptList and adoptChildren call each other.
void adoptChildren(const ZdiBase& from, ZdiBase& to);

// Pairs the entries by position and stops at the end of the shorter list: with 3 against 2, only
// entries 0 and 1 are handled. The entries must not be null, and both lists must be in the same
// order for the identities to reach the right objects.
template <class List>
void adoptList(const List& from, List& to)
{
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        adoptChildren(*from[i], *to[i]);
}

// Copies the identity of the object itself, then goes down into the lists that the class of the
// source holds. The target must be of the same class, or the reference cast throws std::bad_cast.
// A class without a branch here, such as ZdiFeature or ZdiCurveDirection, has only its own
// identity copied, and its inner objects keep theirs.
void adoptChildren(const ZdiBase& from, ZdiBase& to)
{
    const auto* source = dynamic_cast<const ZdiPersistentObject*>(&from);
    auto* target = dynamic_cast<ZdiPersistentObject*>(&to);
    // Both sides must be persistent. Otherwise this step is left out, and the children are still
    // visited.
    if (source && target)
        copy_persistentid_and_uuid(*source, *target);

    // The branches form one chain, so an object is handled by the first class that fits. The
    // default types and the ordinary types are separate lists and each is paired with its own
    // counterpart.
    if (auto* s = dynamic_cast<const ZdiAttributeTypeRegistry*>(&from)) {
        auto& t = dynamic_cast<ZdiAttributeTypeRegistry&>(to);
        adoptList(s->default_attribute_types(), t.default_attribute_types());
        adoptList(s->attribute_types(), t.attribute_types());
    } else if (auto* s = dynamic_cast<const ZdiSpatialPropertyTypeRegistry*>(&from)) {
        adoptList(s->spatial_property_types(),
                  dynamic_cast<ZdiSpatialPropertyTypeRegistry&>(to).spatial_property_types());
    } else if (auto* s = dynamic_cast<const ZdiFeatureTypeRegistry*>(&from)) {
        auto& t = dynamic_cast<ZdiFeatureTypeRegistry&>(to);
        adoptList(s->feature_types(), t.feature_types());
        // The group tree is optional, so it is entered only when both registries have one.
        if (s->getFeatureTypeGroup() && t.getFeatureTypeGroup())
            adoptChildren(*s->getFeatureTypeGroup(), *t.getFeatureTypeGroup());
    } else if (auto* s = dynamic_cast<const ZdiComposedTypeRegistry*>(&from)) {
        auto& t = dynamic_cast<ZdiComposedTypeRegistry&>(to);
        // Each of the three registries can be absent on its own, as a sample's change function
        // shows by setting one to null. They are tested separately so that one missing does not
        // stop the others.
        if (s->getSpatialPropertyTypeRegistry() && t.getSpatialPropertyTypeRegistry())
            adoptChildren(*s->getSpatialPropertyTypeRegistry(),
                          *t.getSpatialPropertyTypeRegistry());
        if (s->getAttributeTypeRegistry() && t.getAttributeTypeRegistry())
            adoptChildren(*s->getAttributeTypeRegistry(), *t.getAttributeTypeRegistry());
        if (s->getFeatureTypeRegistry() && t.getFeatureTypeRegistry())
            adoptChildren(*s->getFeatureTypeRegistry(), *t.getFeatureTypeRegistry());
    } else if (auto* s = dynamic_cast<const ZdiComposedFeatureTypeGroup*>(&from)) {
        // A group can hold further groups, so this recursion follows the nesting. In groupTree it
        // goes from 300 to 302 and on to 303.
        adoptList(s->feature_type_groups(),
                  dynamic_cast<ZdiComposedFeatureTypeGroup&>(to).feature_type_groups());
    } else if (auto* s = dynamic_cast<const ZdiMultiPoint*>(&from)) {
        adoptList(s->points(), dynamic_cast<ZdiMultiPoint&>(to).points());
    } else if (auto* s = dynamic_cast<const ZdiPath*>(&from)) {
        // Reaches the directions of the path but not the segments inside them.
        adoptList(s->curves(), dynamic_cast<ZdiPath&>(to).curves());
    } else if (auto* s = dynamic_cast<const ZdiBoundary*>(&from)) {
        adoptList(s->curves(), dynamic_cast<ZdiBoundary&>(to).curves());
    } else if (auto* s = dynamic_cast<const ZdiGeodataSet*>(&from)) {
        // Enters the set's own lists and does not follow the links between features, so the mutual
        // references of whole and part cannot cause endless recursion.
        auto& t = dynamic_cast<ZdiGeodataSet&>(to);
        adoptList(s->composites(), t.composites());
        adoptList(s->meta_objects(), t.meta_objects());
    }
}

} // namespace

// Built once, at the first call. The list holds functions and not finished objects, so each test
// makes its own instances and cannot disturb another through them.
const std::vector<Sample>& samples()
{
    static const std::vector<Sample> all = makeSamples();
    return all;
}

// Searches the list from the start and gives nullptr for a code without a sample. The pointer
// stays valid because the list is static and const.
const Sample* sampleFor(std::int64_t code)
{
    for (const Sample& s : samples()) {
        if (s.code == code)
            return &s;
    }
    return nullptr;
}

// Meant for a copy and its source: equality includes the identity, and a copy starts with a new
// one, so the two differ until this has run. Models that hold a node are left as they are, and so
// is a pair where only one side holds a base.
void adoptIdentities(const Model& from, Model& to)
{
    if (from.base && to.base)
        adoptChildren(*from.base, *to.base);
}
