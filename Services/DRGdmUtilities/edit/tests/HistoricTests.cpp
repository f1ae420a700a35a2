// The coordinate history of point features and the register-form conversion.
#include "EditModel.h"

#include "DRGdmHistoric.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialReferenceSystem.h"

using namespace edittest;

namespace {

// The arguments come as north, then east, the reverse of the x, y order of a position. The height
// is a pointer so that a missing H can be told from a height of 0. The escape in \xD8ST needs no
// split, since S is not a hex digit.
ZdiStructAttribute* coordinates(double north, double east, const double* height = nullptr)
{
    auto* k = new ZdiStructAttribute("KOORDINATER", nullptr);
    k->addAttribute(new ZdiRealAttribute("NORD", nullptr, north));
    k->addAttribute(new ZdiRealAttribute("\xD8ST", nullptr, east));
    if (height != nullptr)
        k->addAttribute(new ZdiRealAttribute("H", nullptr, *height));
    return k;
}

// The code attribute is passed in ready made, so a test can choose its type: text, real or
// integer. The attributes are added in the order code, quality, coordinates, the same order that
// saveHistoric gives its entries. A null quality leaves KVALITET out altogether.
ZdiStructAttribute* entry(ZdiAttribute* code, double north, double east, const char* quality)
{
    auto* e = new ZdiStructAttribute("HISTORIKK", nullptr);
    e->addAttribute(code);
    if (quality != nullptr)
        e->addAttribute(new ZdiStringAttribute("KVALITET", nullptr, quality));
    e->addAttribute(coordinates(north, east));
    return e;
}

class EditHistoricTest : public EditFixture {
protected:
    // Anything that is not a struct attribute, null included, gives an empty list, so a wrong type
    // shows up as a failed comparison and not as a crash.
    std::vector<std::string> names(ZdiAttribute* a)
    {
        std::vector<std::string> out;
        if (auto* s = dynamic_cast<ZdiStructAttribute*>(a))
            for (int i = 0; i < s->numAttributes(); ++i)
                out.push_back(s->getAttribute(i)->getName());
        return out;
    }

    // The cast is not checked: the first spatial of the feature must be a single point, so this
    // may not be called for a curve.
    ZdiPosition* positionOf(ZdiFeature* f) { return static_cast<ZdiSinglePoint*>(f->getSpatial(0))->getPosition(); }

    DRGdmAttribute attributes;
    DRGdmHistoric historic;
};

// Each call adds an entry to the HISTORIKK list of the target and leaves the earlier ones, so
// saving the same source twice gives two entries. The code 23 comes from the reference system of
// the point and KVALITET from the attributes of the source.
TEST_F(EditHistoricTest, SaveHistoricAppendsEntries)
{
    auto* point = new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(100, 200));
    point->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(23));
    ZdiFeature* source = add(point, 1);
    source->addAttribute(new ZdiStringAttribute("KVALITET", nullptr, "82"));
    ZdiFeature* target = addPoint(2, new ZdiPosition2D(0, 0));
    ASSERT_TRUE(historic.saveHistoric(source, target, &conflicts, 0));
    ASSERT_TRUE(historic.saveHistoric(source, target, &conflicts, 0));
    auto* list = dynamic_cast<ZdiListAttribute*>(attributes.findAttributeIn(target, "HISTORIKK", 0));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numAttributes(), 2);
    EXPECT_EQ(names(list->getAttribute(0)), (std::vector<std::string>{"SYSKODE", "KVALITET", "KOORDINATER"}));
    EXPECT_EQ(attributes.valueToString(attributes.findAttribute(list->getAttribute(1), "HISTORIKK$SYSKODE", 0)), "23");
    // North is the y value of the position: the point (100, 200) gives NORD 200, and a real is
    // written with three decimals.
    EXPECT_EQ(attributes.valueToString(attributes.findAttribute(list->getAttribute(0), "HISTORIKK$KOORDINATER$NORD", 0)),
              "200.000");

    // Without a reference system there is no code.
    ZdiFeature* plain = addPoint(3, new ZdiPosition2D(1, 1));
    ASSERT_TRUE(historic.saveHistoric(plain, target, &conflicts, 0));
    EXPECT_EQ(names(list->getAttribute(2)), (std::vector<std::string>{"KOORDINATER"}));
    // The same two features were accepted just above; the missing conflict set alone makes the
    // call fail.
    EXPECT_FALSE(historic.saveHistoric(plain, target, nullptr, 0));
}

// The code asked for is matched against the text of SYSKODE. The first entry holds 23 as a real,
// which reads as 23.000 and is passed over, so the second entry is used: NORD 10 becomes y and 20
// becomes x. Code 32 has no entry, and the call answers false.
TEST_F(EditHistoricTest, PositionFromHistoryComparesCodeTexts)
{
    ZdiFeature* f = addPoint(1, new ZdiPosition3D(0, 0, 5));
    auto* list = new ZdiListAttribute("HISTORIKK", nullptr);
    list->addAttribute(entry(new ZdiRealAttribute("SYSKODE", nullptr, 23), 1, 2, nullptr));
    list->addAttribute(entry(new ZdiStringAttribute("SYSKODE", nullptr, "23"), 10, 20, nullptr));
    f->addAttribute(list);
    ASSERT_TRUE(historic.updatePositionFromAttributes(f, &conflicts, 23));
    EXPECT_EQ(positionOf(f)->getX(), 20);
    EXPECT_EQ(positionOf(f)->getY(), 10);
    EXPECT_NE(dynamic_cast<ZdiPosition2D*>(positionOf(f)), nullptr) << "no H: the position becomes 2D";
    EXPECT_FALSE(historic.updatePositionFromAttributes(f, &conflicts, 32));
}

// A coordinate held as text is read as far as it is a number, so 12.5abc gives 12.5. The H
// attribute turns the 2D position into a 3D one. Code 0 takes the feature's own KOORDINATER and
// needs no history.
TEST_F(EditHistoricTest, TextCoordinatesAndPartialUpdates)
{
    ZdiFeature* f = addPoint(1, new ZdiPosition2D(0, 0));
    auto* k = new ZdiStructAttribute("KOORDINATER", nullptr);
    k->addAttribute(new ZdiStringAttribute("NORD", nullptr, "12.5abc"));
    k->addAttribute(new ZdiRealAttribute("\xD8ST", nullptr, 3));
    k->addAttribute(new ZdiRealAttribute("H", nullptr, 7));
    f->addAttribute(k);
    ASSERT_TRUE(historic.updatePositionFromAttributes(f, &conflicts, 0));
    EXPECT_EQ(positionOf(f)->getY(), 12.5);
    // The cast to a 3D position holds only because H was present in the attributes; without it the
    // position would have been 2D.
    EXPECT_EQ(static_cast<ZdiPosition3D*>(positionOf(f))->getZ(), 7);

    // Position into attributes: a 2D position leaves H as it was.
    static_cast<ZdiSinglePoint*>(f->getSpatial(0))->setPosition(new ZdiPosition2D(4, 6));
    // The new position (4, 6) goes back as NORD 6 and east 4. It has no height to give, so the old
    // H of 7 is neither cleared nor set to 0.
    ASSERT_TRUE(historic.updateAttributesFromPosition(f, &conflicts));
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(f, "KOORDINATER$NORD", 0)), "6.000");
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(f, "KOORDINATER$\xD8ST", 0)), "4.000");
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(f, "KOORDINATER$H", 0)), "7.000");
}

// The curve in the middle has no single position and fails. The point after it must still be
// updated, while the answer for the whole set becomes false. A false answer therefore does not
// mean that nothing was changed.
TEST_F(EditHistoricTest, SetGoesOnPastFeaturesThatFail)
{
    ZdiFeature* p1 = addPoint(1, new ZdiPosition2D(0, 0));
    addCurve(2, {{0, 0}, {1, 1}});
    ZdiFeature* p3 = addPoint(3, new ZdiPosition2D(0, 0));
    p1->addAttribute(coordinates(1, 2));
    p3->addAttribute(coordinates(3, 4));
    EXPECT_FALSE(historic.updatePositionFromAttributes(&set, &conflicts, 0));
    EXPECT_EQ(positionOf(p1)->getX(), 2);
    EXPECT_EQ(positionOf(p3)->getX(), 4);
    EXPECT_FALSE(historic.updateAttributesFromPosition(&set, &conflicts));
}

// KVALITET in the target is replaced, but the two MERKE of the source must both arrive. If every
// copied attribute simply replaced the one of the same name, b would overwrite a and only one
// would be left.
TEST_F(EditHistoricTest, SaveToFeatureReplacesByKeyAndSharesGeometry)
{
    ZdiFeature* source = addPoint(1, new ZdiPosition2D(5, 6));
    source->addAttribute(new ZdiStringAttribute("MERKE", nullptr, "a"));
    source->addAttribute(new ZdiStringAttribute("MERKE", nullptr, "b"));
    source->addAttribute(new ZdiStringAttribute("KVALITET", nullptr, "new"));
    ZdiFeature* target = addPoint(2, new ZdiPosition2D(0, 0));
    target->addAttribute(new ZdiStringAttribute("KVALITET", nullptr, "old"));
    ASSERT_TRUE(historic.saveToFeature(source, target, &conflicts));
    // The pointers are equal: both features hold the same spatial object, so a later change to its
    // position shows in both.
    EXPECT_EQ(target->getSpatial(0), source->getSpatial(0));
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(target, "KVALITET", 0)), "new");
    int marks = 0;
    for (int i = 0; i < target->numAttributes(); ++i)
        marks += target->getAttribute(i)->getName() == "MERKE";
    EXPECT_EQ(marks, 2);
    // Neither feature had KOORDINATER before; the value is written from the position (5, 6) taken
    // over from the source.
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(target, "KOORDINATER$NORD", 0)), "6.000");
}

// The history must be written before the new values are copied, or the old ones are lost. The
// entry gets NORD 9 from the target's KOORDINATER attribute, not the 0 of its position, and the
// current NORD then becomes 6 from the source.
TEST_F(EditHistoricTest, SaveToFeatureSaveHistoricKeepsTheOldValues)
{
    ZdiFeature* source = addPoint(1, new ZdiPosition2D(5, 6));
    ZdiFeature* target = addPoint(2, new ZdiPosition2D(0, 0));
    target->addAttribute(coordinates(9, 8));
    ASSERT_TRUE(historic.saveToFeatureSaveHistoric(source, target, &conflicts, 23));
    EXPECT_EQ(attributes.valueToString(attributes.getAttribute(target, "HISTORIKK#HISTORIKK$KOORDINATER$NORD", 0)),
              "9.000");
    EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(target, "KOORDINATER$NORD", 0)), "6.000");
}

// ---- Register form ---------------------------------------------------------------------------

class RegisterFormTest : public EditHistoricTest {
protected:
    // The current values belong to code 22, and the history has entries for 22, 23 and 24. Two
    // entries are special: the code of the second has a leading blank, and the third has no
    // quality.
    ZdiFeature* registerPoint()
    {
        ZdiFeature* f = addPoint(1, new ZdiPosition2D(0, 0));
        f->addAttribute(new ZdiStringAttribute("SYSKODE", nullptr, "22"));
        f->addAttribute(new ZdiStringAttribute("KVALITET", nullptr, "old"));
        f->addAttribute(coordinates(1, 1));
        auto* list = new ZdiListAttribute("HISTORIKK", nullptr);
        list->addAttribute(entry(new ZdiStringAttribute("SYSKODE", nullptr, "22"), 1, 1, "q22"));
        // The blank before 23 is intended. A conversion to 23 must still find this entry, so
        // blanks around the code may not count in the comparison.
        list->addAttribute(entry(new ZdiStringAttribute("SYSKODE", nullptr, " 23"), 100, 200, "q23"));
        list->addAttribute(entry(new ZdiStringAttribute("SYSKODE", nullptr, "24"), 5, 5, nullptr));
        f->addAttribute(list);
        return f;
    }
};

// Both modes move the position to the entry for 23, take over its quality and remove SYSKODE. Mode
// 0 also removes HISTORIKK and KOORDINATER, while mode 1 keeps them and brings KOORDINATER up to
// date. The feature is built anew for each mode because the conversion changes it in place.
TEST_F(RegisterFormTest, EntryBecomesCurrent)
{
    for (int mode : {0, 1}) {
        set.clearComposites();
        ZdiFeature* f = registerPoint();
        ASSERT_TRUE(historic.convertFMRegToZozo(mode, &set, &conflicts, 23));
        EXPECT_EQ(positionOf(f)->getX(), 200);
        EXPECT_EQ(positionOf(f)->getY(), 100);
        EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(f, "KVALITET", 0)), "q23");
        EXPECT_EQ(attributes.findAttributeIn(f, "SYSKODE", 0), nullptr);
        EXPECT_EQ(attributes.findAttributeIn(f, "HISTORIKK", 0) != nullptr, mode == 1);
        EXPECT_EQ(attributes.findAttributeIn(f, "KOORDINATER", 0) != nullptr, mode == 1);
        if (mode == 1) {
            EXPECT_EQ(attributes.valueToString(attributes.findAttributeIn(f, "KOORDINATER$NORD", 0)), "100.000");
        }
    }
}

// The entry for 24 has no quality, so the old KVALITET is removed; kept, it would describe
// coordinates that are no longer there. The second feature has HISTORIKK as a plain struct with an
// integer code, and that struct serves as the only entry.
TEST_F(RegisterFormTest, MissingValueIsRemovedAndStructEntryServes)
{
    ZdiFeature* f = registerPoint();
    ASSERT_TRUE(historic.convertFMRegToZozo(0, f, &conflicts, 24));
    EXPECT_EQ(attributes.findAttributeIn(f, "KVALITET", 0), nullptr);
    EXPECT_EQ(positionOf(f)->getX(), 5);

    ZdiFeature* g = addPoint(2, new ZdiPosition2D(0, 0));
    g->addAttribute(entry(new ZdiIntegerAttribute("SYSKODE", nullptr, 23), 7, 8, nullptr));
    ASSERT_TRUE(historic.convertFMRegToZozo(0, g, &conflicts, 23));
    EXPECT_EQ(positionOf(g)->getX(), 8);
}

// The look-up of the history and the clean-up treat names differently. A list named in mixed case
// is not taken as the history, so x becomes 4 from KOORDINATER and not 200 from the entry. The
// clean-up of mode 0 does remove it, and no attribute is left.
TEST_F(RegisterFormTest, UntypedOtherCaseIsNotTheListButIsRemoved)
{
    ZdiFeature* f = addPoint(1, new ZdiPosition2D(0, 0));
    f->addAttribute(coordinates(3, 4));
    auto* list = new ZdiListAttribute("Historikk", nullptr);
    list->addAttribute(entry(new ZdiStringAttribute("SYSKODE", nullptr, "23"), 100, 200, nullptr));
    f->addAttribute(list);
    EXPECT_TRUE(historic.convertFMRegToZozo(0, f, &conflicts, 23));
    EXPECT_EQ(positionOf(f)->getX(), 4) << "from the current coordinates";
    EXPECT_EQ(f->numAttributes(), 0);
}

// The same point without coordinates or history fails when converted alone, but the set that holds
// it answers true. This differs from updatePositionFromAttributes, where one failing feature makes
// the answer for the set false.
TEST_F(RegisterFormTest, FailuresAndNulls)
{
    ZdiFeature* bare = addPoint(1, new ZdiPosition2D(0, 0));
    EXPECT_FALSE(historic.convertFMRegToZozo(0, bare, &conflicts, 23));
    EXPECT_TRUE(historic.convertFMRegToZozo(0, &set, &conflicts, 23)) << "a set answers true";
    EXPECT_FALSE(historic.convertFMRegToZozo(0, &set, nullptr, 23));
    EXPECT_FALSE(historic.convertFMRegToZozo(0, nullptr, &conflicts, 23));
}

} // namespace
