/*
 * Imports one catalogue for each test and converts features with foreign or missing types to the
 * types of that registry. Conversion finds a feature type by name, then carries over attributes,
 * spatial objects and position attributes, changing an attribute's class where the new type needs
 * another. Some tests convert in place, others ask for a sequence of create, replace and erase
 * actions, and the last one detaches a converted set again. Features, attributes and curves refer
 * to their types by plain pointers, so the fixture's registry and old types must outlive the
 * features made in a test body.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DRGdmType.h"
#include "DRGdmTypeRegistryExports.h"
#include "TypeRegTest.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace {

using Registry = std::unique_ptr<ZdiComposedTypeRegistry>;

// The expected results rest on the differences between these types. KOMM is an Integer and BUE a
// Real, unlike in the old types; XZ is missing. TEKST belongs to Veg but not to Sti, LAG is a
// default that no object type uses, and Omrade takes FLATE only, so a curve does not fit it.
const char* const catalogue =
    "OBJEKTKATALOG;4;5;s;v;n\nOKTXT-VERSJON;3\n"
    "GEOMETRITYPE;PUNKT;p\nGEOMETRITYPE;KURVE;k\nGEOMETRITYPE;FLATE;f\n"
    "NY-EGENSKAP;Integer;KOMM;KOMM;0;0;1;\"k\"\n"
    "NY-EGENSKAP;String;STRENG;STRENG;0;0;1;\"s\"\n"
    "NY-EGENSKAP;Struct;TEKST;TEKST;0;0;1;\"t\"\n\tSTRENG;STRENG;\n"
    "NY-EGENSKAP;String;LAG;LAG;0;0;1;\"\"\n"
    "NY-EGENSKAP;Real;BUE;BUE;0;0;1;3;\"\"\n"
    "OBJTYPE;Veg\n\tEGENSKAP;Integer;KOMM;KOMM;0;0;1;\"\"\n\tEGENSKAP;Struct;TEKST;TEKST;0;0;1;\"\"\n"
    "\tGEOMETRITYPER;KURVE\n"
    "OBJTYPE;Sti\n\tEGENSKAP;Integer;KOMM;KOMM;0;0;1;\"\"\n\tGEOMETRITYPER;KURVE\n"
    "OBJTYPE;Omrade\n\tGEOMETRITYPER;FLATE\n";

// Holds the new registry beside a few old types. Old and new are paired by ZOZO name: KOMM goes
// from String to Integer, BUE from Integer to Real, and XZ has no counterpart.
class Conversion : public testing::Test {
protected:
    void SetUp() override
    {
        // The directory is local to SetUp, so the registry has to stand on its own once the import
        // is done.
        TempDir dir;
        ZdiConflictSet conflicts;
        registry.reset(DRGDM::importTypeRegistry("", dir.write("k.txt", catalogue), conflicts, ""));
        ASSERT_TRUE(registry);
        // Types of an older registry that the features carry before the conversion.
        oldKomm = std::make_unique<ZdiStringAttributeType>("Kommune", "KOMM", "", false, 0, 1, nullptr);
        oldX = std::make_unique<ZdiIntegerAttributeType>("X", "XZ", "", false, 0, 1, nullptr);
        oldBue = std::make_unique<ZdiIntegerAttributeType>("Bue", "BUE", "", false, 0, 1, nullptr);
        oldType = std::make_unique<ZdiFeatureType>("Veg", "", false, 0);
        oldKurve = std::make_unique<ZdiCurveSegmentType>("KURVE", "", false);
    }

    ZdiFeatureType* type(const char* name) { return DRGDM::findFeatureType(registry.get(), name); }

    // Linear search with an exact comparison of names; null if the registry has no such spatial
    // type.
    ZdiSpatialPropertyType* spatialType(const std::string& name)
    {
        ZdiSpatialPropertyTypeRegistry* s = registry->getSpatialPropertyTypeRegistry();
        for (int i = 0; i < s->numSpatialPropertyTypes(); ++i) {
            if (s->getSpatialPropertyType(i)->getName() == name)
                return s->getSpatialPropertyType(i);
        }
        return nullptr;
    }

    // A feature of the old type with a curve of two positions; the second carries BUE.
    ZdiFeature* curveFeature(const char* objtype, std::int64_t id = -1)
    {
        auto* feature = new ZdiFeature(oldType.get());
        feature->setPersistentID(id);
        // Clears the type passed to the constructor, so that the OBJTYPE attribute is what tells
        // the feature's type.
        feature->setSpatialObjectType(nullptr);
        auto* line = new ZdiPolyline;
        line->appendPosition(new ZdiPosition2D(0, 0));
        auto* marked = new ZdiPosition2DWAttributes(1, 1, nullptr);
        marked->addAttribute(new ZdiIntegerAttribute("", oldBue.get(), 5));
        marked->addAttribute(new ZdiIntegerAttribute("UKJENT", oldX.get(), 1));
        line->appendPosition(marked);
        feature->addSpatial(new ZdiCurveSegment(oldKurve.get(), nullptr, line));
        feature->addAttribute(new ZdiStringAttribute("OBJTYPE", nullptr, objtype));
        // A text that can be read as a number, since the new KOMM is an Integer and the value must
        // survive the change.
        feature->addAttribute(new ZdiStringAttribute("", oldKomm.get(), "301"));
        feature->addAttribute(new ZdiIntegerAttribute("", oldX.get(), 9));
        feature->addAttribute(new ZdiStringAttribute("LAG", nullptr, "l"));
        return feature;
    }

    Registry registry;
    std::unique_ptr<ZdiStringAttributeType> oldKomm;
    std::unique_ptr<ZdiIntegerAttributeType> oldX;
    std::unique_ptr<ZdiIntegerAttributeType> oldBue;
    std::unique_ptr<ZdiFeatureType> oldType;
    std::unique_ptr<ZdiCurveSegmentType> oldKurve;
};

// Lists the attributes in order, with a star on those that have a type. A typed attribute without
// a name of its own shows as a bare star, while a detached XZ shows its name.
std::vector<std::string> names(const ZdiGeoObject* object)
{
    std::vector<std::string> result;
    for (int i = 0; i < object->numAttributes(); ++i)
        result.push_back(object->getAttribute(i)->getName() +
                         (object->getAttribute(i)->getAttributeType() != nullptr ? "*" : ""));
    return result;
}

TEST_F(Conversion, FeatureTakesTheTypeOfItsName)
{
    std::unique_ptr<ZdiFeature> feature(curveFeature("Veg", 17));
    std::string name;
    ZdiConflictSet conflicts;
    // This short form neither drops unknown attributes nor keeps the id: 17 becomes -17.
    ASSERT_TRUE(DRGDM::setNewFeatureType(feature.get(), name, registry.get(), &conflicts));
    EXPECT_EQ(feature->getSpatialObjectType(), type("Veg"));
    EXPECT_EQ(feature->getPersistentID(), -17);
    EXPECT_EQ(feature->getSpatial(0)->getSpatialObjectType(), spatialType("KURVE"));
    // OBJTYPE goes, KOMM is mapped, the unknown attribute stays detached.
    EXPECT_EQ(names(feature.get()), (std::vector<std::string>{"*", "XZ", "LAG"}));
    // KOMM has moved to index 0 because OBJTYPE was removed. The cast proves that the attribute
    // was rebuilt as another class, and the value that the text 301 was turned into a number.
    auto* komm = dynamic_cast<ZdiIntegerAttribute*>(feature->getAttribute(0));
    ASSERT_NE(komm, nullptr);
    EXPECT_EQ(komm->getValue(), 301);
    // The position attribute takes the new registry's default type; the unknown one is detached.
    auto* line = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(feature->getSpatial(0))->getShape());
    auto* marked = static_cast<ZdiPosition2DWAttributes*>(line->getPosition(1));
    EXPECT_EQ(marked->getAttribute(0)->type_str(), "RealAttribute");
    EXPECT_EQ(marked->getAttribute(0)->getAttributeType()->getZOZOName(), "BUE");
    EXPECT_EQ(marked->getAttribute(1)->getAttributeType(), nullptr);
    EXPECT_EQ(marked->getAttribute(1)->getName(), "XZ");
}

// Strict conversion removes XZ, which had a type without a counterpart, but leaves LAG, which
// never had a type.
TEST_F(Conversion, StrictDropsUnknownAttributes)
{
    std::unique_ptr<ZdiFeature> feature(curveFeature("Veg"));
    feature->addAttribute(new ZdiStructAttribute("TEKST", nullptr));
    std::string name = "Veg";
    ZdiConflictSet conflicts;
    ASSERT_TRUE(DRGDM::setNewFeatureType(feature.get(), name, registry.get(), true, &conflicts));
    // LAG stays detached; TEKST stays untouched since Veg leads to STRENG.
    EXPECT_EQ(names(feature.get()), (std::vector<std::string>{"*", "LAG", "TEKST"}));

    std::unique_ptr<ZdiFeature> sti(curveFeature("Sti"));
    sti->addAttribute(new ZdiStructAttribute("TEKST", nullptr));
    // Emptied so that Veg from the call before does not carry over; OBJTYPE alone asks for Sti.
    name.clear();
    ASSERT_TRUE(DRGDM::setNewFeatureType(sti.get(), name, registry.get(), true, &conflicts));
    // Sti does not hold TEKST, so here the struct is dropped, whereas Veg left it in place.
    EXPECT_EQ(names(sti.get()), (std::vector<std::string>{"*", "LAG"}));
}

TEST_F(Conversion, IdentifiersTurnNegativeOnce)
{
    // Only a positive id changes sign: 17 becomes -17, while -4 and 0 stay. Converting a feature
    // again therefore does not make its id positive.
    for (const auto& [before, after] : {std::pair<std::int64_t, std::int64_t>{17, -17}, {-4, -4}, {0, 0}}) {
        std::unique_ptr<ZdiFeature> feature(curveFeature("Veg", before));
        // The spatial object has an id of its own, which follows the same rule as the feature's.
        feature->getSpatial(0)->setPersistentID(before);
        std::string name;
        ASSERT_TRUE(DRGDM::setNewFeatureType(feature.get(), name, registry.get(), false, true, nullptr));
        EXPECT_EQ(feature->getPersistentID(), after);
        EXPECT_EQ(feature->getSpatial(0)->getPersistentID(), after);
    }
    std::unique_ptr<ZdiFeature> kept(curveFeature("Veg", 17));
    std::string name;
    // The fifth argument turns the change of sign off; the one before it is the strict flag.
    ASSERT_TRUE(DRGDM::setNewFeatureType(kept.get(), name, registry.get(), false, false, nullptr));
    EXPECT_EQ(kept->getPersistentID(), 17);
}

TEST_F(Conversion, SpatialTypesTheNewTypeLacksStay)
{
    std::unique_ptr<ZdiFeature> feature(curveFeature("Veg"));
    feature->getSpatial(0)->setSpatialObjectType(spatialType("KURVE"));
    // Omrade allows FLATE only, yet the call succeeds and the curve keeps its KURVE type. This
    // overload is given the type itself instead of a name to look up.
    EXPECT_TRUE(DRGDM::setNewFeatureType(feature.get(), type("Omrade"), false, nullptr));
    EXPECT_EQ(feature->getSpatial(0)->getSpatialObjectType(), spatialType("KURVE"));
}

TEST_F(Conversion, EveryFeatureOfASetTakesItsOwnType)
{
    ZdiGeodataSet set;
    set.addComposite(curveFeature("Veg"));
    set.addComposite(curveFeature("Sti"));
    // A name that fits neither feature: each one's OBJTYPE goes before the name passed for the
    // set.
    std::string name = "Omrade";
    EXPECT_TRUE(DRGDM::setNewFeatureType(&set, name, registry.get(), nullptr));
    EXPECT_EQ(set.getTypeRegistry(), registry.get());
    EXPECT_EQ(static_cast<ZdiFeature*>(set.getComposite(0))->getSpatialObjectType(), type("Veg"));
    EXPECT_EQ(static_cast<ZdiFeature*>(set.getComposite(1))->getSpatialObjectType(), type("Sti"));
    // A set nested in the set is not a feature that can be converted, and it makes the whole call
    // return false.
    set.addComposite(new ZdiGeodataSet);
    EXPECT_FALSE(DRGDM::setNewFeatureType(&set, name, registry.get(), nullptr));
}

TEST_F(Conversion, UnknownCompositionStopsTheFeature)
{
    std::unique_ptr<ZdiFeature> part(curveFeature("Ukjent"));
    std::unique_ptr<ZdiFeature> feature(curveFeature("Veg"));
    // The composition does not own its part: both features are held by a unique_ptr here.
    feature->addComposition(part.get());
    std::string name;
    EXPECT_FALSE(DRGDM::setNewFeatureType(feature.get(), name, registry.get(), nullptr));
    // The unknown part is found before the feature itself is touched: it still has no type and
    // keeps all four attributes, OBJTYPE included.
    EXPECT_EQ(feature->getSpatialObjectType(), nullptr);
    EXPECT_EQ(feature->numAttributes(), 4);
    // A ring of compositions ends.
    std::unique_ptr<ZdiFeature> a(curveFeature("Veg"));
    std::unique_ptr<ZdiFeature> b(curveFeature("Sti"));
    a->addComposition(b.get());
    // Closes the ring a, b, a. The conversion must notice a feature it has already met, or it
    // would never return; b is still converted on the way.
    b->addComposition(a.get());
    EXPECT_TRUE(DRGDM::setNewFeatureType(a.get(), name, registry.get(), nullptr));
    EXPECT_EQ(b->getSpatialObjectType(), type("Sti"));
}

TEST_F(Conversion, ByNameWithCompositionsTheFeatureTakesTheCallersName)
{
    std::unique_ptr<ZdiFeature> part(curveFeature("Sti"));
    std::unique_ptr<ZdiFeature> feature(curveFeature("Sti"));
    feature->addComposition(part.get());
    // Differs from the feature's own OBJTYPE, Sti, and in case from the catalogue's Veg. The name
    // wins for the feature that has compositions, its part keeps to its own OBJTYPE, and the
    // caller's string is left as it was.
    std::string name = "veg";
    EXPECT_TRUE(DRGDM::setNewFeatureType(feature.get(), name, registry.get(), nullptr));
    EXPECT_EQ(feature->getSpatialObjectType(), type("Veg"));
    EXPECT_EQ(part->getSpatialObjectType(), type("Sti"));
    EXPECT_EQ(name, "veg");
}

TEST_F(Conversion, PositionAttributesWithAFeatureTypeRegistry)
{
    auto* grense = new ZdiFeatureType("GrensePunkt", "", false, 0);
    auto* first = new ZdiStringAttributeType("Merke", "MERKE", "", false, 0, 1, nullptr);
    grense->addAttributeType(first);
    ZdiFeatureTypeRegistry features("f", 1, 0, nullptr);
    // Placed first and without attribute types, so the type that gets used cannot simply be the
    // registry's first feature type.
    features.addFeatureType(new ZdiFeatureType("Annet", "", false, 0));
    features.addFeatureType(grense);
    ZdiAttributeTypeRegistry holder("a", 1, 0);
    holder.addAttributeType(first);
    ZdiPosition2DWAttributes position(0, 0, nullptr);
    position.addAttribute(new ZdiIntegerAttribute("", oldBue.get(), 5));
    DRGdmType toolkit;
    EXPECT_TRUE(toolkit.convertShapePositionAttributes(&position, &features, false, nullptr));
    // The attribute was an Integer called BUE, which GrensePunkt does not have. It takes that
    // type's first attribute type all the same, and its class changes to String with it.
    EXPECT_EQ(position.getAttribute(0)->getAttributeType(), first);
    EXPECT_EQ(position.getAttribute(0)->type_str(), "StringAttribute");

    // The middle position of an arc keeps its attributes.
    auto* start = new ZdiPosition2DWAttributes(0, 0, nullptr);
    auto* mid = new ZdiPosition2DWAttributes(1, 1, nullptr);
    auto* end = new ZdiPosition2DWAttributes(2, 0, nullptr);
    // All three positions start out alike, so any difference afterwards comes from their place in
    // the arc.
    for (auto* p : {start, mid, end})
        p->addAttribute(new ZdiIntegerAttribute("", oldBue.get(), 1));
    ZdiArc arc(start, mid, end);
    EXPECT_TRUE(DRGdmType().convertShapePositionAttributes(&arc, registry.get(), false, nullptr));
    EXPECT_EQ(start->getAttribute(0)->type_str(), "RealAttribute");
    EXPECT_EQ(mid->getAttribute(0)->getAttributeType(), oldBue.get());
    EXPECT_EQ(end->getAttribute(0)->type_str(), "RealAttribute");
}

// A null action gives an empty list, so a failed cast at the caller shows up as a mismatch and not
// as a crash.
std::vector<std::int64_t> ids(const ZdiReplace* action)
{
    std::vector<std::int64_t> result;
    for (int i = 0; action != nullptr && i < action->numFeatures(); ++i)
        result.push_back(action->getFeature(i)->getPersistentID());
    return result;
}

// The last argument limits how many features are looked at, here 3 of 4. Of these, a and b are
// copied to the new type and c is passed over because it already has it; d lies beyond the limit
// and ends up in the replace action.
TEST_F(Conversion, TypeChangeAsActions)
{
    ZdiGeodataSet set(registry.get(), nullptr);
    auto* a = curveFeature("Veg", 812);
    auto* ident = new ZdiStructAttribute("IDENT", nullptr);
    ident->addAttribute(new ZdiStringAttribute("LOKALID", nullptr, "1"));
    ident->addAttribute(new ZdiStringAttribute("NAVNEROM", nullptr, "n"));
    ident->addAttribute(new ZdiStringAttribute("VERSJONID", nullptr, "v"));
    a->addAttribute(ident);
    a->getSpatial(0)->setPersistentID(40);
    auto* b = curveFeature("Sti", 813);
    auto* c = curveFeature("Sti", 814);
    // Has the wanted type already, which b lacks even though its OBJTYPE says Sti. So b is
    // converted and c is not, and the report reads 2 of 3.
    c->setSpatialObjectType(type("Sti"));
    auto* d = curveFeature("Veg", 815);
    for (ZdiFeature* f : {a, b, c, d})
        set.addComposite(f);
    ZdiConflictSet conflicts;
    std::string name = "Sti";
    std::unique_ptr<ZdiActionSequence> actions(
        DRGDM::setNewFeatureType(&set, name, 5, nullptr, nullptr, false, &conflicts, 3));
    ASSERT_TRUE(actions);
    // The order is fixed: create for the copies, replace for the features left over, erase for the
    // originals.
    ASSERT_EQ(actions->numActions(), 3);
    auto* create = dynamic_cast<ZdiCreate*>(actions->getAction(0));
    auto* replace = dynamic_cast<ZdiReplace*>(actions->getAction(1));
    auto* erase = dynamic_cast<ZdiErase*>(actions->getAction(2));
    ASSERT_TRUE(create && replace && erase);
    ASSERT_EQ(create->numFeatures(), 2);
    EXPECT_EQ(ids(replace), std::vector<std::int64_t>{815});
    auto* erased = dynamic_cast<ZdiFeatureSet*>(erase->getSelectionSet());
    ASSERT_NE(erased, nullptr);
    ASSERT_EQ(erased->numFeatures(), 2);
    // The erase action refers to the original objects themselves, not to copies of them.
    EXPECT_EQ(erased->getFeature(0), a);
    EXPECT_EQ(erased->getFeature(1), b);
    EXPECT_EQ(texts(conflicts), std::vector<std::string>{"2 av 3 er konvertert.\n"});
    // The four originals are still in the set, and the two copies have been added to it.
    EXPECT_EQ(set.numComposites(), 6);

    auto* copy = static_cast<ZdiFeature*>(create->getFeature(0));
    // A copy gets a negative id, while its original keeps 812 so that it can be erased by it. The
    // original's curve does change, from 40 to -40.
    EXPECT_LT(copy->getPersistentID(), 0);
    EXPECT_EQ(copy->getSpatialObjectType(), type("Sti"));
    EXPECT_EQ(a->getPersistentID(), 812);
    EXPECT_EQ(a->getSpatial(0)->getPersistentID(), -40);
    // IDENT is at index 3 in the copy but 4 in the original, since OBJTYPE is gone from the copy.
    // LOKALID and VERSJONID, which would tie the copy to its original, are left out of it; the
    // original keeps all three members.
    auto* copiedIdent = dynamic_cast<ZdiStructAttribute*>(copy->getAttribute(3));
    ASSERT_NE(copiedIdent, nullptr);
    ASSERT_EQ(copiedIdent->numAttributes(), 1);
    EXPECT_EQ(copiedIdent->getAttribute(0)->getName(), "NAVNEROM");
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(a->getAttribute(4))->numAttributes(), 3);
    // The code is the copy's theme code.
    bool themed = false;
    for (int i = 0; i < copy->numAttributes(); ++i)
        themed = themed || copy->getAttribute(i)->getName() == "LTEMA";
    EXPECT_TRUE(themed);
}

TEST_F(Conversion, TypeChangeEdgeCases)
{
    ZdiGeodataSet set(registry.get(), nullptr);
    for (int i = 0; i < 5; ++i)
        set.addComposite(curveFeature("Veg", 100 + i));
    std::string name = "Veg";
    ZdiConflictSet conflicts;
    // With a limit of 0 nothing is converted or reported, and all five features go into a single
    // replace action. The sequence is still returned, not null.
    std::unique_ptr<ZdiActionSequence> none(DRGDM::setNewFeatureType(&set, name, 5, nullptr, nullptr, false, &conflicts, 0));
    ASSERT_TRUE(none);
    ASSERT_EQ(none->numActions(), 1);
    EXPECT_EQ(ids(dynamic_cast<ZdiReplace*>(none->getAction(0))).size(), 5u);
    EXPECT_EQ(conflicts.numConflicts(), 0);

    // A curve cannot become an area; code 0 is refused for each copy.
    name = "Omrade";
    std::unique_ptr<ZdiActionSequence> area(DRGDM::setNewFeatureType(&set, name, 0, nullptr, nullptr, false, &conflicts, 1));
    ASSERT_TRUE(area);
    // Only the replace action is left: with no feature converted there is neither a create nor an
    // erase action.
    EXPECT_EQ(area->numActions(), 1);
    EXPECT_EQ(count(conflicts, "0 av 1 er konvertert.", 1), 1);
    name = "Sti";
    std::unique_ptr<ZdiActionSequence> zero(DRGDM::setNewFeatureType(&set, name, 0, nullptr, nullptr, false, &conflicts, 1));
    EXPECT_EQ(count(conflicts, L("Ulovlig temakode. Temakode må være større enn null."), 21), 1);
    // The name finds its type without regard to case, and then a feature whose type is
    // written in another case is converted too.
    auto* typed = static_cast<ZdiFeature*>(set.getComposite(4));
    typed->setSpatialObjectType(type("Veg"));
    name = "veg";
    std::unique_ptr<ZdiActionSequence> again(DRGDM::setNewFeatureType(&set, name, 5, nullptr, nullptr, false, &conflicts, 5));
    ASSERT_TRUE(again);
    // Five, not four: had the name been written Veg, the typed feature would have been passed over
    // as c was in the test above.
    EXPECT_EQ(dynamic_cast<ZdiCreate*>(again->getAction(0))->numFeatures(), 5);
    name = "Ingen";
    // An unknown type name gives null, unlike the refused conversions above, which still gave a
    // sequence.
    EXPECT_EQ(DRGDM::setNewFeatureType(&set, name, 5, nullptr, nullptr, false, &conflicts, 1), nullptr);
    ZdiGeodataSet noRegistry;
    EXPECT_EQ(DRGDM::setNewFeatureType(&noRegistry, name, 5, nullptr, nullptr, false, &conflicts, 0), nullptr);
}

TEST_F(Conversion, DetachingFromTheRegistry)
{
    ZdiGeodataSet set(registry.get(), nullptr);
    std::string name;
    set.addComposite(curveFeature("Veg"));
    set.addComposite(curveFeature("Veg"));
    // Converts first, so that the set, its features and their attributes all point into the
    // registry when they are detached.
    ASSERT_TRUE(DRGDM::setNewFeatureType(&set, name, registry.get(), nullptr));
    auto* first = static_cast<ZdiFeature*>(set.getComposite(0));
    // Remembered for the comparison below: detaching leaves the type on the spatial object, so the
    // registry must still outlive the set.
    ZdiSpatialObjectType* kurve = first->getSpatial(0)->getSpatialObjectType();
    DRGDM::removeReferencesToTypereg(&set);
    EXPECT_EQ(set.getTypeRegistry(), nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* feature = static_cast<ZdiFeature*>(set.getComposite(i));
        EXPECT_EQ(feature->getSpatialObjectType(), nullptr);
        const std::vector<std::string> attributes = names(feature);
        // While it had a type, this attribute had no name of its own; it takes over the type's
        // ZOZO name before the link is cut. Without that, KOMM could no longer be recognised.
        EXPECT_EQ(attributes.front(), "KOMM");
        EXPECT_EQ(attributes.size(), 4u);
        // The type's name is written back as an OBJTYPE attribute at the end. With KOMM, XZ and
        // LAG that makes four, the same number as before the conversion, though in another order.
        EXPECT_EQ(attributes.back(), "OBJTYPE");
        auto* objtype = dynamic_cast<ZdiStringAttribute*>(feature->getAttribute(feature->numAttributes() - 1));
        ASSERT_NE(objtype, nullptr);
        EXPECT_EQ(objtype->getValue(), "Veg");
    }
    EXPECT_EQ(first->getSpatial(0)->getSpatialObjectType(), kurve);
    auto* line = static_cast<ZdiPolyline*>(static_cast<ZdiCurveSegment*>(first->getSpatial(0))->getShape());
    auto* marked = static_cast<ZdiPosition2DWAttributes*>(line->getPosition(1));
    // Attributes on positions are detached too, and named in the same way.
    EXPECT_EQ(marked->getAttribute(0)->getAttributeType(), nullptr);
    EXPECT_EQ(marked->getAttribute(0)->getName(), "BUE");
    // A null set must be accepted without effect.
    DRGDM::removeReferencesToTypereg(nullptr);
}

} // namespace
