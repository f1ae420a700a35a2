/*
 * Tests finding feature types, attribute types and code lists by name, path or identifier, and
 * reading and setting the geometry type of features. The fixture builds a composed registry for
 * each test and keeps raw pointers to the types inside it, so most lookups are checked by identity
 * and not by equal content. Several names are deliberately shared between types, which makes the
 * order of registration decide some results. The geometry tests build features of their own and
 * look at the returned value as well as at what the call left in the feature.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace {

// A registry with the feature type Veg: KOMM (integer), TEKST (struct of STRENG and
// SKRIFTKODE), NAVN (list of strings) and ADRESSE (struct with POSTNUMMER); the
// geometry types PUNKT, KURVE, FLATE and a second KURVE.
class Lookup : public testing::Test {
protected:
    // Builds the parts from the inside out: spatial types, attribute types, then the feature type
    // that refers to both, and last the composed registry that ties the three registries together.
    void SetUp() override
    {
        auto* spatials = new ZdiSpatialPropertyTypeRegistry("r", 4, 5);
        punkt = new ZdiSinglePointType("PUNKT", "", false);
        kurve = new ZdiCurveSegmentType("KURVE", "", false);
        flate = new ZdiComplexSurfaceType("FLATE", "", false);
        // Has the same name as kurve and differs in its description, so a test can tell which of
        // the two a lookup by name ends up with.
        kurve2 = new ZdiCurveSegmentType("KURVE", "second", false);
        // The casts give the braced list a single element type; without them the loop could not
        // deduce one from the different pointer types.
        for (ZdiSpatialPropertyType* t : {static_cast<ZdiSpatialPropertyType*>(punkt),
                                          static_cast<ZdiSpatialPropertyType*>(kurve),
                                          static_cast<ZdiSpatialPropertyType*>(flate),
                                          static_cast<ZdiSpatialPropertyType*>(kurve2)})
            spatials->addSpatialPropertyType(t);
        auto* attributes = new ZdiAttributeTypeRegistry("r", 4, 5);
        komm = new ZdiIntegerAttributeType("Kommune", "KOMM", "", false, 0, 1, nullptr);
        streng = new ZdiStringAttributeType("Streng", "STRENG", "", false, 0, 1, nullptr);
        skrift = new ZdiIntegerAttributeType("Skrift", "SKRIFTKODE", "", false, 0, 1, nullptr);
        tekst = new ZdiStructAttributeType("Tekst", "TEKST", "", false, 0, 1);
        tekst->addAttributeType(streng);
        tekst->addAttributeType(skrift);
        // The element has the same ZOZO name, STRENG, as the struct member above. A bare STRENG
        // therefore has two candidates, and the order of members in Veg decides between them.
        navnElement = new ZdiStringAttributeType("Navn", "STRENG", "", false, 0, 1, nullptr);
        navn = new ZdiListAttributeType("Navn", "NAVN", "", false, 0, -1, navnElement);
        postnummer = new ZdiIntegerAttributeType("Postnummer", "POSTNUMMER", "", false, 0, 1, nullptr);
        adresse = new ZdiStructAttributeType("Adresse", "ADRESSE", "", false, 0, 1);
        adresse->addAttributeType(postnummer);
        hoyde = new ZdiRealAttributeType("Høyde", L("HØYDE"), "", false, 0, 1, nullptr);
        for (ZdiAttributeType* t : {static_cast<ZdiAttributeType*>(komm), static_cast<ZdiAttributeType*>(streng),
                                    static_cast<ZdiAttributeType*>(skrift), static_cast<ZdiAttributeType*>(tekst),
                                    static_cast<ZdiAttributeType*>(navnElement), static_cast<ZdiAttributeType*>(navn),
                                    static_cast<ZdiAttributeType*>(postnummer),
                                    static_cast<ZdiAttributeType*>(adresse), static_cast<ZdiAttributeType*>(hoyde)})
            attributes->addAttributeType(t);
        codes = new ZdiCodeListAttributeType("Kvalitet", "KVAL", "", false, 0, 1, nullptr);
        codes->addCodeType(new ZdiCodeType("god", "", "1"));
        codes->addCodeType(new ZdiCodeType("middels", "", "2"));
        // The code list goes in among the default attribute types, so finding it shows that the
        // code list lookup covers those too.
        attributes->addDefaultAttributeType(codes);
        // An integer type whose name can be found but which is no code list; it serves the error
        // case. Its ZOZO name KOMM is also that of komm.
        attributes->addDefaultAttributeType(new ZdiIntegerAttributeType("KOMMX", "KOMM", "", false, 0, 1, nullptr));
        auto* features = new ZdiFeatureTypeRegistry("r", 4, 5, nullptr);
        veg = new ZdiFeatureType("Veg", "", false, 0);
        // This order is the search order: TEKST comes before NAVN, so its STRENG is met before the
        // list's element.
        for (ZdiAttributeType* t : {static_cast<ZdiAttributeType*>(komm), static_cast<ZdiAttributeType*>(tekst),
                                    static_cast<ZdiAttributeType*>(navn), static_cast<ZdiAttributeType*>(adresse),
                                    static_cast<ZdiAttributeType*>(hoyde)})
            veg->addAttributeType(t);
        // Veg lists only the first KURVE as its geometry, neither the second one nor PUNKT. The
        // tests that set geometry types depend on this.
        veg->addSpatialType(kurve);
        features->addFeatureType(veg);
        features->addFeatureType(new ZdiFeatureType(L("Bygning"), "", false, 0));
        registry = std::make_unique<ZdiComposedTypeRegistry>("r", 4, 5, "", "", spatials, attributes, features);
    }

    // The raw pointers below refer to types in this registry and are valid only while it lives.
    std::unique_ptr<ZdiComposedTypeRegistry> registry;
    ZdiSinglePointType* punkt = nullptr;
    ZdiCurveSegmentType* kurve = nullptr;
    ZdiComplexSurfaceType* flate = nullptr;
    ZdiCurveSegmentType* kurve2 = nullptr;
    ZdiIntegerAttributeType* komm = nullptr;
    ZdiStringAttributeType* streng = nullptr;
    ZdiIntegerAttributeType* skrift = nullptr;
    ZdiStructAttributeType* tekst = nullptr;
    ZdiStringAttributeType* navnElement = nullptr;
    ZdiListAttributeType* navn = nullptr;
    ZdiIntegerAttributeType* postnummer = nullptr;
    ZdiStructAttributeType* adresse = nullptr;
    ZdiRealAttributeType* hoyde = nullptr;
    ZdiCodeListAttributeType* codes = nullptr;
    ZdiFeatureType* veg = nullptr;
};

TEST_F(Lookup, FeatureTypeByNameFoldsAsciiOnly)
{
    // The search accepts the composed registry or the feature-type registry itself. An attribute
    // registry or a null name gives null and no failure.
    EXPECT_EQ(DRGDM::findFeatureType(registry.get(), "VEG"), veg);
    EXPECT_EQ(DRGDM::findFeatureType(registry->getFeatureTypeRegistry(), "veg"), veg);
    EXPECT_EQ(DRGDM::findFeatureType(registry->getAttributeTypeRegistry(), "Veg"), nullptr);
    EXPECT_EQ(DRGDM::findFeatureType(registry.get(), nullptr), nullptr);
}

TEST_F(Lookup, AttributeTypeByZozoNameAndPath)
{
    struct Case {
        std::string name;
        ZdiAttributeType* expected;
    };
    // For a struct, "$" demands that the part before it match the struct's ZOZO name, while "#"
    // accepts another name there: GATE$POSTNUMMER fails but X#STRENG succeeds. With nothing before
    // the separator both forms fail. Case is ignored.
    const Case cases[] = {
        {"KOMM", komm},
        {"tekst$streng", streng},
        {"STRENG", streng},                // first member of that ZOZO name, depth first
        {"$STRENG", nullptr},
        {"#STRENG", nullptr},
        {"TEKST$", tekst},                 // matches directly
        {"ADRESSE$", adresse},
        {"POSTNUMMER", postnummer},
        {"GATE$POSTNUMMER", nullptr},      // GATE is not the struct's ZOZO name
        // "#" passes through a struct without comparing its name.
        {"X#STRENG", streng},
        {L("høyde"), hoyde},               // Ø folds with ø
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DRGDM::findAttributeType(veg, c.name.c_str()), c.expected) << c.name;
    // For a list the two separators swap roles: "#" compares the list's name, so X#STRENG fails,
    // and "$" passes through without comparing, so X$STRENG finds the element.
    EXPECT_EQ(DRGDM::findAttributeType(navn, "NAVN#STRENG", nullptr), navnElement);
    EXPECT_EQ(DRGDM::findAttributeType(navn, "X#STRENG", nullptr), nullptr);
    EXPECT_EQ(DRGDM::findAttributeType(navn, "X$STRENG", nullptr), navnElement);
}

TEST_F(Lookup, KindCheckAndIdentifiers)
{
    ZdiStringAttribute text("x", nullptr, "v");
    ZdiCodeListAttributeType codeType("K", "KVAL", "", false, 0, 1, nullptr);
    // The attribute passed last must suit the type found: the name KVAL matches both times, but a
    // string attribute is turned down and a code list attribute accepted.
    EXPECT_EQ(DRGDM::findAttributeType(&codeType, "KVAL", &text), nullptr);
    ZdiCodeListAttribute code("x", nullptr, "1");
    EXPECT_EQ(DRGDM::findAttributeType(&codeType, "KVAL", &code), &codeType);
    ZdiIntegerAttribute integer("x", nullptr, 1);
    ZdiInteger64AttributeType wide("W", "W", "", false, 0, 1, nullptr);
    // Integer kinds are not interchangeable: a plain integer attribute does not fit a 64-bit
    // integer type.
    EXPECT_EQ(DRGDM::findAttributeType(&wide, "W", &integer), nullptr);
    // The search by identifier goes down into structs and lists alike: one hit is a member of
    // TEKST, the other the element of NAVN. An unknown identifier gives null.
    EXPECT_EQ(DRGDM::findAttributeType(veg, skrift->getPersistentID()), skrift);
    EXPECT_EQ(DRGDM::findAttributeType(veg, navnElement->getPersistentID()), navnElement);
    EXPECT_EQ(DRGDM::findAttributeType(veg, 123456789LL), nullptr);
    // This lookup returns null for the lower-case name although Veg has KOMM, whereas the path
    // lookup above ignores case.
    EXPECT_EQ(DRGdmType().findAttributeTypeByZozoName(veg, "komm"), nullptr);
}

TEST_F(Lookup, CodeListsAndCodeNames)
{
    ZdiConflictSet conflicts;
    // Either the ZOZO name or the type's name will do, and so will the composed registry or its
    // attribute registry. Success adds no conflict.
    EXPECT_EQ(DRGDM::findCodeListeType("KVAL", registry.get(), &conflicts), codes);
    EXPECT_EQ(DRGDM::findCodeListeType("Kvalitet", registry->getAttributeTypeRegistry(), &conflicts), codes);
    EXPECT_EQ(conflicts.numConflicts(), 0);
    // A type that exists but is of another kind gives null and a conflict that names the kind
    // actually found.
    EXPECT_EQ(DRGDM::findCodeListeType("KOMMX", registry.get(), &conflicts), nullptr);
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(),
              "KOMMX er ikke definert som en kodeliste. (IntegerAttributeType)");
    EXPECT_EQ(conflicts.getConflict(0)->getLevel(), 0);
    EXPECT_EQ(DRGDM::findCodeListeType("", registry.get(), &conflicts), nullptr);
    EXPECT_EQ(count(conflicts, "Illegal parameter in DRGdmType::getCodeListType", 22), 1);
    EXPECT_EQ(DRGDM::findCodeListeType("KVAL", registry->getFeatureTypeRegistry(), &conflicts), nullptr);
    EXPECT_EQ(count(conflicts, "is not ZdiComposedTypeRegistry or ZdiAttributeTypeRegistry", 22), 1);
    // A name that matches nothing gives null without a conflict. The total stays at three: one for
    // KOMMX, one for the illegal parameter and one for the wrong registry.
    EXPECT_EQ(DRGDM::findCodeListeType("nothing", registry.get(), &conflicts), nullptr);
    EXPECT_EQ(conflicts.numConflicts(), 3);

    // The name is looked up in the attribute's own type by code value: 2 is middels, while 9 is
    // not in the list and gives an empty name.
    ZdiCodeListAttribute known("", codes, "2");
    ZdiCodeListAttribute unknown("", codes, "9");
    EXPECT_EQ(DRGDM::getCodeTypeName(&known), "middels");
    EXPECT_EQ(DRGDM::getCodeTypeName(&unknown), "");
}

TEST_F(Lookup, SpatialPropertyTypesKeepTheLaterOfOneName)
{
    DRGdmType type;
    ZdiFeature feature(veg);
    auto* curve = new ZdiCurveSegment(kurve, nullptr, nullptr);
    feature.addSpatial(curve);
    // The types must be loaded before the conversion, which replaces a geometry's type by the
    // loaded one of the same name. Both curves are called KURVE and the later replaces the
    // earlier, so the curve moves from kurve to kurve2.
    type.loadSpatialPropertyTypes(registry.get());
    EXPECT_TRUE(type.convertSpatialTypes(&feature, nullptr));
    EXPECT_EQ(curve->getSpatialObjectType(), kurve2);
}

// Geometry names of features.
TEST_F(Lookup, GeometryNameOfFeature)
{
    // Makes a feature with one curve, typed or not, so that the cases below differ only in the
    // type and in the GEOMETRITYPE attribute.
    auto curveFeature = [](ZdiSpatialObjectType* type) {
        auto feature = std::make_unique<ZdiFeature>();
        feature->addSpatial(new ZdiCurveSegment(type, nullptr, new ZdiPolyline));
        return feature;
    };
    auto plain = curveFeature(nullptr);
    EXPECT_EQ(DRGDM::getSpatialPropertyType(plain.get()), "KURVE");
    // Without a spatial type the attribute decides: 4 turns the default KURVE into LINJE, and 13
    // yields an empty name with no return to KURVE.
    plain->addAttribute(new ZdiIntegerAttribute("GEOMETRITYPE", nullptr, 4));
    EXPECT_EQ(DRGDM::getSpatialPropertyType(plain.get()), "LINJE");
    static_cast<ZdiIntegerAttribute*>(plain->getAttribute(0))->setValue(13);
    EXPECT_EQ(DRGDM::getSpatialPropertyType(plain.get()), "");

    auto typed = curveFeature(kurve);
    // A spatial type on the geometry outranks the attribute: the value 1 belongs to PUNKT, yet the
    // answer stays KURVE.
    typed->addAttribute(new ZdiIntegerAttribute("GEOMETRITYPE", nullptr, 1));
    EXPECT_EQ(DRGDM::getSpatialPropertyType(typed.get()), "KURVE");

    ZdiFeature surface;
    // A boundary answers FLATE even though the type it holds is named KURVE.
    surface.addSpatial(new ZdiBoundary(kurve, nullptr));
    EXPECT_EQ(DRGDM::getSpatialPropertyType(&surface), "FLATE");
    EXPECT_EQ(DRGDM::getSpatialPropertyType(static_cast<ZdiFeature*>(nullptr)), "");
}

TEST_F(Lookup, SettingGeometryTypes)
{
    ZdiFeature feature(veg);
    feature.addSpatial(new ZdiCurveSegment(nullptr, nullptr, new ZdiPolyline));
    feature.addAttribute(new ZdiIntegerAttribute("GEOMETRITYPE", nullptr, 2));
    // The name must match in case here, unlike in the searches for types.
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&feature, "linje"));
    // LINJE has no type of its own in the registry; the curve gets the KURVE type that Veg lists.
    // With the type in place the GEOMETRITYPE attribute is removed.
    EXPECT_TRUE(DRGDM::setSpatialPropertyType(&feature, "LINJE"));
    EXPECT_EQ(feature.getSpatial(0)->getSpatialObjectType(), kurve);
    EXPECT_EQ(feature.numAttributes(), 0);

    ZdiFeature untyped;
    untyped.addSpatial(new ZdiBoundary(nullptr, nullptr));
    untyped.addSpatial(new ZdiBoundary(nullptr, nullptr));
    untyped.addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, 2)));
    // False does not mean that nothing happened. The feature has no type to search, so no spatial
    // type can be set, but both boundaries are removed, the point stays and GEOMETRITYPE is added
    // with the value 1.
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&untyped, "PUNKT"));
    EXPECT_EQ(untyped.numSpatials(), 1);
    ASSERT_EQ(untyped.numAttributes(), 1);
    EXPECT_EQ(untyped.getAttribute(0)->getName(), "GEOMETRITYPE");
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(untyped.getAttribute(0))->getValue(), 1);
    // A second call overwrites the attribute instead of adding another: 1 becomes 10 and the count
    // stays at one.
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&untyped, "FLATE"));
    EXPECT_EQ(untyped.numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiIntegerAttribute*>(untyped.getAttribute(0))->getValue(), 10);

    ZdiFeature noSurface;
    noSurface.addSpatial(new ZdiCurveSegment(nullptr, nullptr, nullptr));
    // With only a curve present, HULL is refused and no GEOMETRITYPE is written.
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&noSurface, "HULL"));
    EXPECT_EQ(noSurface.numAttributes(), 0);
}

TEST_F(Lookup, SettingGeometryTypeOfComposite)
{
    ZdiGeodataSet set(registry.get(), nullptr);
    auto* feature = new ZdiFeature(veg);
    feature->addSpatial(new ZdiBoundary(nullptr, nullptr));
    feature->addSpatial(new ZdiCurveSegment(nullptr, nullptr, nullptr));
    set.addComposite(feature);
    // A nested set at index 1 is a composite but not a feature, so setting a geometry type on it
    // must fail.
    set.addComposite(new ZdiGeodataSet);
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&set, 0, "punkt"));
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&set, 1, "PUNKT"));
    // Veg does not list PUNKT, so the type has to come from the registry of the set. One of the
    // two geometries is left, and it carries that type.
    EXPECT_TRUE(DRGDM::setSpatialPropertyType(&set, 0, "PUNKT"));
    ASSERT_EQ(feature->numSpatials(), 1);
    EXPECT_EQ(feature->getSpatial(0)->getSpatialObjectType(), punkt);
    // Here the set holds the bare spatial registry, not a composed one, and its feature is empty.
    // The call returns false although PUNKT is in that registry.
    ZdiGeodataSet plain(registry->getSpatialPropertyTypeRegistry(), nullptr);
    plain.addComposite(new ZdiFeature);
    EXPECT_FALSE(DRGDM::setSpatialPropertyType(&plain, 0, "PUNKT"));
}

} // namespace
