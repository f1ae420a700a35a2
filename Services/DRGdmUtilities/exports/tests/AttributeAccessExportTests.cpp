// The exported attribute access, feature lookup and derived values, through the shared
// library alone, over small features built here: paths with "$", lists, structs.
#include <gtest/gtest.h>

#include <memory>

#include "../../attributes/tests/TestModel.h"
#include "DRGdmAttributeAccessExports.h"

namespace {

// In a path "$" steps from a struct to its member and "#" from a list to its elements, where the
// index picks the element.
TEST(AttributeAccessExports, FindingByPath)
{
    auto f = t::feature({t::str("NAVN", "Lia"),
                         t::record("BUE", {t::real("RADIUS", 4.5), t::integer("STORBUE", 1)}),
                         t::list("STRENG", {t::str("STRENG", "a"), t::str("STRENG", "b")})});
    // A null text means that the lookup must find nothing.
    struct Case {
        const char* path;
        int index;
        const char* text;
    };
    // The list holds "a" and "b", so "STRENG#STRENG" gives "b" for index 1 and nothing for index
    // 2. A negative index, an unknown member and an unknown name also give null instead of an
    // error.
    const Case cases[] = {
        {"NAVN", 0, "Lia"}, {"BUE$RADIUS", 0, "4.500"}, {"BUE$STORBUE", 0, "1"}, {"STRENG#STRENG", 1, "b"},
        {"STRENG#STRENG", 0, "a"}, {"STRENG#STRENG", 2, nullptr}, {"BUE$MANGLER", 0, nullptr}, {"NAVN", -1, nullptr}, {"UKJENT", 0, nullptr},
    };
    for (const Case& c : cases) {
        ZdiAttribute* found = DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), c.path, c.index);
        if (c.text == nullptr) {
            EXPECT_EQ(found, nullptr) << c.path << " " << c.index;
        } else {
            // getString turns null into an empty text, so the null check has to come first to tell
            // a failed lookup from a wrong value.
            ASSERT_NE(found, nullptr) << c.path << " " << c.index;
            EXPECT_EQ(DRGDM::getString(found, nullptr), c.text) << c.path;
        }
    }
    EXPECT_EQ(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(nullptr), "NAVN", 0), nullptr);
    // The position class without attributes gives null; the class that carries attributes is
    // searched by the same call.
    ZdiPosition2D plain(0, 0);
    EXPECT_EQ(DRGDM::getAttribute(&plain, "NAVN", 0), nullptr);
    ZdiPosition2DWAttributes carrying(0, 0, nullptr);
    carrying.addAttribute(t::str("NAVN", "Nes"));
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(&carrying, "NAVN", 0), nullptr), "Nes");

    // "HØYDE" from the first position, then carried by the feature.
    auto high = t::feature({}, {t::curve(t::polyline3D({{0, 0, 12.25}, {1, 0, 13}}))});
    // This lookup must come before the one for index 0, which adds an attribute to the feature.
    // Only index 0 is answered from the geometry.
    EXPECT_EQ(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(high.get()), t::L("HØYDE").c_str(), 1), nullptr);
    ZdiAttribute* height = DRGDM::getAttribute(static_cast<ZdiGeoObject*>(high.get()), t::L("HØYDE").c_str(), 0);
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(DRGDM::getString(height, nullptr), "12.250");
    // The feature was built without attributes, so the count of one comes from the lookup itself.
    // A caller must not take getAttribute for a pure read: asking for the height can change the
    // feature.
    EXPECT_EQ(high->numAttributes(), 1);
}

// Reals are written with three decimals and booleans as the Norwegian words. A date value of 0
// comes out as 10000101, while 20210315 passes through unchanged.
TEST(AttributeAccessExports, ValuesAsText)
{
    struct Case {
        std::unique_ptr<ZdiAttribute> attribute;
        const char* text;
    };
    Case cases[] = {
        {std::make_unique<ZdiRealAttribute>("A", nullptr, 2.5), "2.500"},
        {std::make_unique<ZdiBoolAttribute>("B", nullptr, true), "JA"},
        {std::make_unique<ZdiBoolAttribute>("B", nullptr, false), "NEI"},
        {std::make_unique<ZdiDateAttribute>("D", nullptr, 0), "10000101"},
        {std::make_unique<ZdiDateAttribute>("D", nullptr, 20210315), "20210315"},
        {std::make_unique<ZdiIntegerAttribute>("I", nullptr, -7), "-7"},
        {std::unique_ptr<ZdiAttribute>(t::record("S", {t::str("X", "y")})), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DRGDM::getString(c.attribute.get(), nullptr), c.text);
    // Null and a struct both give an empty text, so the text alone does not tell them apart.
    EXPECT_EQ(DRGDM::getString(nullptr, nullptr), "");
}

// The name of the feature type wins, except under "MolvinObject", where the OBJTYPE attribute
// supplies the name. If that is missing too, the name is empty and "MolvinObject" is not returned.
TEST(AttributeAccessExports, FeatureNames)
{
    // Declared before the features, and therefore destroyed after them, as they are built with
    // pointers to its types.
    t::Types types;
    ZdiFeatureType* veg = types.feature("Veg", {});
    auto typed = t::feature({}, {}, veg);
    EXPECT_EQ(DRGDM::getFeatureName(typed.get()), "Veg");
    ZdiFeatureType* root = types.feature("MolvinObject", {});
    auto rooted = t::feature({t::str("OBJTYPE", "Sti")}, {}, root);
    EXPECT_EQ(DRGDM::getFeatureName(rooted.get()), "Sti");
    auto bare = t::feature({}, {}, root);
    EXPECT_EQ(DRGDM::getFeatureName(bare.get()), "");
    EXPECT_EQ(DRGDM::getFeatureName(nullptr), "");
}

TEST(AttributeAccessExports, SettingAttributes)
{
    auto f = t::feature({});
    ZdiConflictSet conflicts;
    // The feature starts empty, so setting "BUE$RADIUS" has to create the BUE struct on the way.
    // The value is handed over with an empty name and is afterwards found under the last part of
    // the path, as "7.000".
    ZdiAttribute* set = DRGDM::setAttribute(static_cast<ZdiGeoObject*>(f.get()), nullptr, "BUE$RADIUS",
                                            t::real("", 7.0), 0, &conflicts);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "BUE$RADIUS", 0), nullptr),
              "7.000");

    // A position without attributes cannot take one: a conflict, and the caller keeps it.
    ZdiPosition3D plain(0, 0, 0);
    std::unique_ptr<ZdiAttribute> mine(t::real("X", 1.0));
    EXPECT_EQ(DRGDM::setAttribute(&plain, nullptr, "X", mine.get(), 0, &conflicts), nullptr);
    mine.release(); // The failed setter has already deleted it: it was handed over.
    // The same conflict set was given to the successful call at the top, so a count of one also
    // shows that the success reported nothing.
    ASSERT_EQ(conflicts.numConflicts(), 1);
    EXPECT_EQ(conflicts.getConflict(0)->getDescription(), "Kan ikke sette egenskap, type = Position3D.");
    std::unique_ptr<ZdiAttribute> kept(t::real("X", 1.0));
    EXPECT_EQ(DRGDM::setAttribute(static_cast<ZdiGeoObject*>(nullptr), nullptr, "X", kept.get(), 0, nullptr),
              nullptr);

    // On a position of a polyline: the plain position becomes one with attributes.
    std::unique_ptr<ZdiPolyline> line(t::polyline({{0, 0}, {1, 0}}));
    // The position object can be replaced by this call, so a pointer to it from before must not be
    // used afterwards. The check below fetches position 1 from the line again.
    ASSERT_NE(DRGDM::setAttribute(line.get(), 1, nullptr, "KP", t::integer("", 3), 0, nullptr), nullptr);
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(line->getPosition(1), "KP", 0), nullptr), "3");
}

TEST(AttributeAccessExports, ListsAndMaps)
{
    auto f = t::feature({t::str("NAVN", "Lia"), t::record("BUE", {t::real("RADIUS", 4.5)})});
    std::vector<std::pair<std::string, ZdiAttribute*>> list;
    EXPECT_GT(DRGDM::getAttributesAsList(f.get(), list, nullptr), 0);
    bool member = false;
    // The list joins struct and member with a dot, "BUE.RADIUS", while the lookup functions take
    // "BUE$RADIUS". A path from the list is therefore not in the form that the lookups above use.
    for (const auto& [path, attribute] : list)
        member = member || path == "BUE.RADIUS";
    EXPECT_TRUE(member);
    std::map<std::string, ZdiAttribute*> map;
    // The result is the size of the filled map, not a success flag.
    const int size = DRGDM::getAttributesAsMap(f.get(), map, nullptr);
    EXPECT_EQ(size, static_cast<int>(map.size()));
    EXPECT_GE(size, 2);
    EXPECT_TRUE(map.count("NAVN"));
    // The map still holds the entries of the call before when it is passed in; the 0 is the
    // returned count, and the map's content is not checked.
    EXPECT_EQ(DRGDM::getAttributesAsMap(nullptr, map, nullptr), 0);
    std::vector<std::string> names{"NAVN"};
    // true keeps only the listed ones, false removes them.
    auto kept = t::feature({t::str("NAVN", "Lia"), t::str("ANNET", "x")});
    DRGDM::attributeFilter(true, kept.get(), names, nullptr);
    EXPECT_EQ(kept->numAttributes(), 1);
    EXPECT_NE(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(kept.get()), "NAVN", 0), nullptr);
    // The filter changes the feature itself. The list and the map filled above hold plain pointers
    // to its attributes, so they must not be followed after this call.
    DRGDM::attributeFilter(false, f.get(), names, nullptr);
    EXPECT_EQ(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "NAVN", 0), nullptr);
    EXPECT_NE(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "BUE", 0), nullptr);
    // Null gives -1 here, unlike getAttributesAsMap, which gives 0.
    EXPECT_EQ(DRGDM::deleteUnknownAttributes(nullptr, nullptr), -1);
}

// The position is both input and output: the search starts there, and a hit writes back the index
// where it was found.
TEST(AttributeAccessExports, FindingFeaturesByName)
{
    t::Types types;
    ZdiFeatureType* veg = types.feature("Veg", {});
    ZdiGeodataSet set;
    // By index the set holds 0 Sti, 1 Veg, 2 a nested set with Bru, and 3 Veg. The positions
    // expected below depend on this order.
    set.addComposite(t::feature({}, {}, types.feature("Sti", {})).release());
    set.addComposite(t::feature({}, {}, veg).release());
    auto* nested = new ZdiGeodataSet;
    nested->addComposite(t::feature({}, {}, types.feature("Bru", {})).release());
    set.addComposite(nested);
    set.addComposite(t::feature({}, {}, veg).release());

    int position = -5;
    // A negative start counts as the beginning of the set.
    EXPECT_EQ(DRGDM::findFeature(&set, "Veg", position), set.getComposite(1));
    EXPECT_EQ(position, 1);
    // The caller steps past the last hit to go on: the search from 2 passes the nested set and
    // finds the second Veg at 3.
    ++position;
    EXPECT_EQ(DRGDM::findFeature(&set, "Veg", position), set.getComposite(3));
    EXPECT_EQ(position, 3);
    position = 0;
    EXPECT_EQ(DRGDM::findFeature(&set, "veg", position), nullptr) << "letter case counts";
    // A miss leaves the position at the number of composites, 4, so a further search from there
    // fails as well until the caller resets it.
    EXPECT_EQ(position, 4);
    EXPECT_EQ(DRGDM::findFeature(&set, "Veg", position), nullptr);
    EXPECT_EQ(position, 4);
    position = 0;
    EXPECT_EQ(DRGDM::findFeature(&set, "Bru", position), nested->getComposite(0));
    // A hit inside a nested set reports the index of that set in the outer one, 2, and not the
    // index 0 that Bru has within it.
    EXPECT_EQ(position, 2);

    struct Case {
        const char* boundary;
        const char* point;
    };
    // Unlike findFeature, this mapping takes the boundary names in different letter cases, such as
    // "TEIGGRENSE" and "eiendomsgrenseomtvistet". A name that is no boundary, like "Veg", gets the
    // general "PunktILinje".
    for (const Case& c : {Case{"TEIGGRENSE", "Teiggrensepunkt"}, Case{"EiendomsGrense", "GrensePunkt"},
                          Case{"eiendomsgrenseomtvistet", "GrensePunkt"},
                          Case{"Anleggsprojeksjonsgrense", "Anleggsprojeksjonspunkt"}, Case{"Veg", "PunktILinje"}})
        EXPECT_EQ(DRGDM::getCommonPositionFeatureType(c.boundary), c.point);
}

TEST(AttributeAccessExports, LockKeysAndDates)
{
    ZdiGeodataSet set;
    // The set deletes its meta objects.
    set.addMetaObject(t::feature({t::integer("UnLockKey", -1)}).release());
    int key = 5;
    EXPECT_FALSE(DRGDM::getLockKey(&set, key, 0));
    // The stored -1 is written to the key although the call returns false, so a caller has to go
    // by the result and not by a changed key.
    EXPECT_EQ(key, -1);
    EXPECT_FALSE(DRGDM::getLockKey(&set, key, 1));
    EXPECT_FALSE(DRGDM::getLockKey(static_cast<ZdiGeodataSet*>(nullptr), key, 0));
    // Null resets the key to 0 instead of leaving the -1 from before.
    EXPECT_EQ(key, 0);
    // Text that is no date gives -1.
    EXPECT_EQ(DRGDM::getDateTimeValue("ikke en dato"), -1);
    EXPECT_EQ(DRGDM::findFeature(nullptr, "Veg", key), nullptr);
}

} // namespace
