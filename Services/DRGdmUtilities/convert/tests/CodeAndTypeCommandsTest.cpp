// The area-plan, name-code, value-split, feature-type, geometry-type and position
// attribute commands on small sets: changed ids, reports and the attributes after.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "DRGdmConvert.h"
#include "DRGdmTypeRegistryExports.h"
#include "TestModel.h"
#include "ZdiTypeRegistry.h"

namespace {

// Runs conversion commands on a small feature set and compares the changed ids, the reports and
// the attributes left behind. A test adds features, which are numbered from 1 in the order they
// are added, calls run with the command lines, and reads the result through value, end and texts.
// The features stay in the set between runs, so a later run in the same test sees what an earlier
// one did, while the reports are those of the last run. GoogleTest makes a new fixture for each
// test, so nothing carries over between tests.
class TypeCommands : public ::testing::Test {
protected:
    // The id is the number of features in the set plus one, so it starts at 1 again after
    // clearComposites. The smart pointer lets go once the set has the feature, and the returned
    // pointer is for reading it later.
    ZdiFeature* add(std::initializer_list<ZdiAttribute*> attributes,
                    std::initializer_list<ZdiSpatialPropertyObject*> spatials = {}, ZdiSpatialObjectType* type = nullptr)
    {
        auto f = t::feature(attributes, spatials, type);
        f->setPersistentID(set.numComposites() + 1);
        set.addComposite(f.get());
        return f.release();
    }

    std::set<std::int64_t> run(const DRGdmConvert::Lines& lines)
    {
        // Without this the reports of an earlier run would still be in texts().
        conflicts.clearConflicts();
        return drgdm::runConversion(&set, {{nullptr, lines}}, &conflicts);
    }

    std::vector<std::string> texts() const { return t::texts(conflicts); }

    // A missing attribute gives "-", which lets tests join several values in one string: "X--" is
    // a value followed by two missing ones. A "$" in the path steps into a record.
    std::string value(ZdiBase* holder, const char* path)
    {
        DRGdmAttribute access;
        ZdiAttribute* a = access.findAttributeIn(holder, path, 0);
        return a == nullptr ? "-" : access.valueToString(a);
    }

    // A line of two positions with attributes at both ends.
    static ZdiCurveSegment* line(std::initializer_list<ZdiAttribute*> first, std::initializer_list<ZdiAttribute*> last,
                                 double x0 = 0, double x1 = 10)
    {
        auto* shape = new ZdiPolyline();
        auto* a = new ZdiPosition2DWAttributes(x0, 0, nullptr);
        for (auto* attribute : first)
            a->addAttribute(attribute);
        auto* b = new ZdiPosition2DWAttributes(x1, 0, nullptr);
        for (auto* attribute : last)
            b->addAttribute(attribute);
        shape->appendPosition(a);
        shape->appendPosition(b);
        return t::curve(shape);
    }

    // An index below zero means the last position. The casts are unchecked, so the feature's first
    // spatial has to be a curve segment with a polyline shape.
    std::string end(ZdiFeature* f, int index, const char* path)
    {
        auto* segment = static_cast<ZdiCurveSegment*>(f->getSpatial(0));
        auto* shape = static_cast<ZdiPolyline*>(segment->getShape());
        return value(shape->getPosition(index < 0 ? shape->numPositions() - 1 : index), path);
    }

    // The registry owns its feature types; the set only refers to it.
    ZdiFeatureType* registered(const std::string& name)
    {
        // Made on first use, so tests that don't call this run without a type registry on the set.
        if (!registry) {
            registry = std::make_unique<ZdiFeatureTypeRegistry>();
            set.setTypeRegistry(registry.get());
        }
        auto* type = new ZdiFeatureType(name, "", false, 0);
        registry->addFeatureType(type);
        return type;
    }

    // Members are destroyed in reverse order, so the set goes before the registry and the types
    // that it and its features refer to. Keep this order.
    t::Types types;
    std::unique_ptr<ZdiFeatureTypeRegistry> registry;
    ZdiGeodataSet set;
    ZdiConflictSet conflicts;
};

} // namespace

TEST_F(TypeCommands, AreaPlanNamespaceFollowsOnlyAChangedMunicipality)
{
    auto* changed = add({t::str("KOMM", "0301"), t::record("IDENT", {t::str("NAVNEROM", "NO_0301_A")})});
    // The namespace holds 0301 here too, but KOMM is 0219 and does not match, so neither may
    // change.
    auto* other = add({t::str("KOMM", "0219"), t::record("IDENT", {t::str("NAVNEROM", "NO_0301_B")})});
    EXPECT_EQ(run({"BYTT-KODE-AREALPLAN KOMM 0301 0302"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(value(changed, "KOMM"), "0302");
    EXPECT_EQ(value(changed, "IDENT$NAVNEROM"), "NO_0302_A");
    EXPECT_EQ(value(other, "KOMM"), "0219");
    EXPECT_EQ(value(other, "IDENT$NAVNEROM"), "NO_0301_B");
    // The count is 1 although two attributes were rewritten; the namespace that follows along is
    // not counted.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper med ny verdi: 1 (KOMM)"}));
}

TEST_F(TypeCommands, AreaPlanRecordsEarlierValuesByStatus)
{
    // The literal is split because "d" and "e" are hex digits and would otherwise be read as part
    // of the escape.
    auto* type = types.feature("RpOmr\xE5" "de", {types.string("OPPRINNELIGPLANID"),
                                                 types.string("OPPRINNELIGADMINISTRATIVENHET")});
    struct Case {
        const char* status; // null: no PLANSTAT
        const char* earlierPlan;
        const char* earlierMunicipality;
    };
    // Status 3 records the old plan id A1 and the municipality 0301 that stands beside it in the
    // record. With 1, 10 or no status the plan id still becomes B2 but nothing is recorded; 10
    // also shows that the status is not judged by its first digit.
    const Case cases[] = {{"3", "A1", "0301"}, {"1", "-", "-"}, {"10", "-", "-"}, {nullptr, "-", "-"}};
    for (const auto& c : cases) {
        // Empties the set so that the row's feature gets id 1 again.
        set.clearComposites();
        auto* f = add({t::record("NASJONALAREALPLANID", {t::str("KOMM", "0301"), t::str("PLANID", "A1")})}, {}, type);
        if (c.status != nullptr)
            f->addAttribute(t::str("PLANSTAT", c.status));
        EXPECT_EQ(run({"BYTT-KODE-AREALPLAN NASJONALAREALPLANID$PLANID A1 B2"}), (std::set<std::int64_t>{1}));
        EXPECT_EQ(value(f, "NASJONALAREALPLANID$PLANID"), "B2");
        EXPECT_EQ(value(f, "OPPRINNELIGPLANID"), c.earlierPlan) << (c.status ? c.status : "none");
        EXPECT_EQ(value(f, "OPPRINNELIGADMINISTRATIVENHET"), c.earlierMunicipality);
    }
}

TEST_F(TypeCommands, NameCodeTable)
{
    struct Case {
        const char* line;
        // Raw pointers that are handed to the row's feature, so a row can be used for one run
        // only.
        std::vector<ZdiAttribute*> attributes;
        std::string a;
        std::string b;
        std::vector<std::string> reports;
        bool changed;
    };
    // After the two names come pairs of old and new value. With "1 x 2 y" an A of 2 is removed and
    // B becomes y. "* *" moves any value as it is, so 7 stays 7, but a "*" after a plain old value
    // is written literally. A value without a pair stays in A and is reported, and a feature that
    // has no A is left alone without a report.
    const Case cases[] = {
        {"BYTT-NAVN-KODE A B 1 x 2 y", {t::str("A", "2")}, "-", "y", {}, true},
        {"BYTT-NAVN-KODE A B * *", {t::str("A", "7")}, "-", "7", {}, true},
        {"BYTT-NAVN-KODE A B 1 *", {t::str("A", "1")}, "-", "*", {}, true},
        {"BYTT-NAVN-KODE A B 1 x", {t::str("A", "3")}, "3", "-",
         {"Feil ved konvertering av egenskapsnavn og verdi :A - B , 3."}, false},
        // The same name twice changes the value where it stands.
        {"BYTT-NAVN-KODE A A 1 9", {t::str("A", "1")}, "9", "-", {}, true},
        {"BYTT-NAVN-KODE A B", {t::str("B", "1")}, "-", "1", {}, false},
    };
    for (const auto& c : cases) {
        set.clearComposites();
        // Built by hand because add() takes an initializer list, which the row's vector cannot be
        // passed as.
        auto f = t::feature({});
        for (auto* a : c.attributes)
            f->addAttribute(a);
        f->setPersistentID(4);
        set.addComposite(f.get());
        ZdiFeature* feature = f.release();
        const auto ids = run({c.line});
        EXPECT_EQ(value(feature, "A"), c.a) << c.line;
        EXPECT_EQ(value(feature, "B"), c.b) << c.line;
        EXPECT_EQ(texts(), c.reports) << c.line;
        EXPECT_EQ(ids.count(4), c.changed ? 1u : 0u) << c.line;
    }
}

TEST_F(TypeCommands, NameCodePassesACompositeFeatureByAndGoesOn)
{
    add({t::str("A", "1")});
    add({t::record("A", {t::str("X", "1")})});
    auto* last = add({t::str("A", "1")});
    // Feature 2 has a record under the name A, so it is reported and skipped, and feature 3 must
    // still be converted.
    EXPECT_EQ(run({"BYTT-NAVN-KODE A B 1 2"}), (std::set<std::int64_t>{1, 3}));
    EXPECT_EQ(value(last, "B"), "2");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Egenskap er en sammensatt egenskap. ( A )"}));
}

TEST_F(TypeCommands, SplitValue)
{
    auto* words = add({t::str("TEKST", "en to tre")});
    // List elements go to the targets one by one, and the integer 5 arrives as text.
    auto* list = add({t::list("tekst", {t::str("", "x"), t::integer("", 5)})});
    add({t::str("ANNET", "z")});
    // The attribute name matches whatever its letter case, so both TEKST and tekst are split.
    // Words beyond the targets are dropped: "en to tre" gives A and B the first two, and the
    // source keeps all three. Feature 3 has no such attribute and is not among the ids.
    EXPECT_EQ(run({"SPLITT-EGENSKAP tekst A B"}), (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(value(words, "A") + "|" + value(words, "B"), "en|to");
    EXPECT_EQ(value(words, "TEKST"), "en to tre");
    EXPECT_EQ(value(list, "A") + "|" + value(list, "B"), "x|5");
    // Spare targets stay unset.
    run({"SPLITT-EGENSKAP TEKST P Q R S"});
    EXPECT_EQ(value(words, "S"), "-");
    EXPECT_EQ(value(words, "R"), "tre");
}

TEST_F(TypeCommands, SetAndChangeFeatureTypes)
{
    auto* veg = registered("Veg");
    auto* kurve = types.spatial("KURVE");
    veg->addSpatialType(kurve);
    veg->addSpatialType(types.spatial("LINJE"));
    auto* punkt = types.spatial("PUNKT");
    auto* a = add({}, {t::curve(t::polyline({{0, 0}, {1, 1}}), kurve)});
    auto* b = add({}, {t::point(new ZdiPosition2D(0, 0), punkt)});
    // The type name is found regardless of letter case, and the geometry type after it limits the
    // change to feature 1; the PUNKT feature stays without a type.
    EXPECT_EQ(run({"SET-OBJTYPE vEG KURVE"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(a->getSpatialObjectType(), veg);
    EXPECT_EQ(b->getSpatialObjectType(), nullptr);
    // A type that is not in the registry changes no feature and gives a report instead.
    EXPECT_TRUE(run({"SET-OBJTYPE Finnes"}).empty());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Objekttypen finnes ikke. - Finnes"}));
    // Geometry type names, each spatial looked up once.
    EXPECT_EQ(run({"BYTT-GEOMETRITYPE KURVE LINJE LINJE KURVE"}), (std::set<std::int64_t>{1}));
    // Applying both pairs in turn would have brought the curve back to KURVE.
    EXPECT_EQ(DRGDM::getSpatialPropertyType(a), "LINJE");
}

TEST_F(TypeCommands, PositionPairBecomesOneAndKeepsUnmatchedPairs)
{
    auto* matched = add({}, {line({t::str("A", "1"), t::str("B", "2")}, {t::str("A", "1"), t::str("B", "3")})});
    // Two source names and a target are followed by groups of three: both old values and the new
    // one. The pair 1 2 is listed twice and the first match wins, so T becomes X and not Y, and A
    // and B are removed.
    EXPECT_EQ(run({"PUNKTEGENSKAP-PTEMA A B T 1 2 X 1 2 Y"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(end(matched, 0, "T") + end(matched, 0, "A") + end(matched, 0, "B"), "X--");
    // No pair: both values stay.
    EXPECT_EQ(end(matched, -1, "T") + end(matched, -1, "A") + end(matched, -1, "B"), "-13");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Konvertering PUNKTEGENSKAP-PTEMA: Kodepar mangler1,3)"}));
}

TEST_F(TypeCommands, PositionAttributeToFeature)
{
    auto* f = add({}, {line({}, {t::str("H\xD8YDE", "5")})});
    auto* own = add({t::str("H\xD8YDE", "7")}, {line({}, {t::str("H\xD8YDE", "5")})});
    // The leading dots are not part of the name. A feature that already has the attribute keeps
    // its own value, 7 here, and is not counted as changed.
    EXPECT_EQ(run({"PUNKTEGENSKAP-TIL-OBJEKT ...H\xD8YDE"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(value(f, "H\xD8YDE"), "5");
    EXPECT_EQ(value(own, "H\xD8YDE"), "7");
}

TEST_F(TypeCommands, PositionsToPointsStripOnlyConvertedEnds)
{
    registered("Kum");
    // Two ends share the value 1; one end has no NR.
    auto* first = add({}, {line({t::str("NR", "1")}, {t::str("NR", "1")}, 0, 10)});
    // With no NR at either end this line gives no point, keeps its attributes and stays out of the
    // changed ids.
    auto* second = add({}, {line({t::str("ANNET", "a")}, {}, 20, 30)});
    const auto ids = run({"KONVERTER-PUNKTEGENSKAP-TIL-PUNKT Kum NR"});
    // An assertion, since the next check reads the new point at index 2, after the two lines.
    ASSERT_EQ(set.numComposites(), 3); // one point for the value 1
    // The new point counts as changed along with the line it came from.
    EXPECT_EQ(ids, (std::set<std::int64_t>{1, set.getComposite(2)->getPersistentID()}));
    EXPECT_EQ(end(first, 0, "NR") + end(first, -1, "NR"), "--");
    EXPECT_EQ(end(second, 0, "ANNET"), "a");
}

TEST_F(TypeCommands, AreaPlanEdgeCases)
{
    auto* type = types.feature("Plan", {types.string("OPPRINNELIGPLANID"), types.string("OPPRINNELIGADMINISTRATIVENHET")});
    // An empty new value removes the attribute and records nothing earlier.
    auto* removed = add({t::str("PLANID", "A1"), t::str("PLANSTAT", "3")}, {}, type);
    // A municipality already recorded is kept; the one from the pair is written every time.
    auto* kept = add({t::record("NASJONALAREALPLANID", {t::str("KOMM", "0301"), t::str("PLANID", "P")}),
                      t::str("PLANSTAT", "4"), t::str("OPPRINNELIGPLANID", "gammel")},
                     {}, type);
    // No new value follows A1, so PLANID goes away. Status 3 would otherwise have led to a
    // recorded plan id. The second feature's PLANID sits inside a record and is not reached by the
    // plain name.
    EXPECT_EQ(run({"BYTT-KODE-AREALPLAN PLANID A1"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(value(removed, "PLANID") + value(removed, "OPPRINNELIGPLANID"), "--");
    EXPECT_EQ(run({"BYTT-KODE-AREALPLAN NASJONALAREALPLANID$KOMM 0301 0302"}), (std::set<std::int64_t>{2}));
    // Changing KOMM from 0301 to 0302 records the old municipality under status 4 as well, while
    // the plan id recorded before stays.
    EXPECT_EQ(value(kept, "OPPRINNELIGADMINISTRATIVENHET"), "0301");
    EXPECT_EQ(value(kept, "OPPRINNELIGPLANID"), "gammel");
    // A name with neither KOMM nor PLANID records nothing.
    auto* other = add({t::str("NAVN", "x"), t::str("PLANSTAT", "3")}, {}, type);
    run({"BYTT-KODE-AREALPLAN NAVN x y"});
    EXPECT_EQ(value(other, "NAVN") + value(other, "OPPRINNELIGPLANID") + value(other, "OPPRINNELIGADMINISTRATIVENHET"),
              "y--");
}

TEST_F(TypeCommands, SplitDateElementAndPointPairEdges)
{
    auto* dates = add({t::list("D", {new ZdiDateAttribute("", nullptr, 0)})});
    run({"SPLITT-EGENSKAP D A"});
    // A date attribute made with 0 comes out as this text, year first and without separators.
    EXPECT_EQ(value(dates, "A"), "10000101");

    // A line of one position is converted once; a feature with two spatials is passed by.
    auto* shape = new ZdiPolyline();
    auto* only = new ZdiPosition2DWAttributes(0, 0, nullptr);
    only->addAttribute(t::str("A", "1"));
    only->addAttribute(t::str("B", "2"));
    shape->appendPosition(only);
    auto* single = add({}, {t::curve(shape)});
    auto* two = add({}, {line({t::str("A", "1"), t::str("B", "2")}, {}), line({}, {})});
    // The ids follow the order of adding, so the dates feature is 1 and the single position is 2.
    // That position is both first and last; handling it twice would find A and B already gone.
    EXPECT_EQ(run({"PUNKTEGENSKAP-PTEMA A B T 1 2 X"}), (std::set<std::int64_t>{2}));
    EXPECT_EQ(end(single, 0, "T"), "X");
    EXPECT_TRUE(texts().empty());
    // The first line has the matching pair 1 2, so it is the second spatial that keeps this
    // feature from being converted.
    EXPECT_EQ(end(two, 0, "A"), "1");
}

TEST_F(TypeCommands, PositionsToPointsByPlace)
{
    registered("Kum");
    // Two lines meet at x = 10: one point there; the second end there loses its attributes.
    auto* first = add({}, {line({}, {t::str("NR", "1")}, 0, 10)});
    auto* second = add({}, {line({t::str("NR", "2")}, {}, 10, 20)});
    // POSITION in place of an attribute name groups by place and not by value: NR is 1 and 2 where
    // the lines meet, yet one point is made.
    run({"KONVERTER-PUNKTEGENSKAP-TIL-PUNKT Kum POSITION"});
    // Points at 0, 10 and 20.
    EXPECT_EQ(set.numComposites(), 5);
    EXPECT_EQ(end(first, -1, "NR") + end(second, 0, "NR"), "--");
}
