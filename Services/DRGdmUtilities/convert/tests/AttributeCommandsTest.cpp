// The attribute and code commands on small geodata sets: values before and after.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "DRGdmConvert.h"
#include "TestModel.h"

namespace {

// GoogleTest builds a new fixture for each test, so the sets start empty and identifiers start at
// 1. The expected identifier sets follow from the order in which a test adds its features.
class Commands : public ::testing::Test {
protected:
    ZdiFeature* add(std::initializer_list<ZdiAttribute*> attributes,
                    std::initializer_list<ZdiSpatialPropertyObject*> spatials = {})
    {
        auto f = t::feature(attributes, spatials);
        // The identifier is the count before the feature is added plus one, so the first feature
        // gets 1 and the second 2.
        f->setPersistentID(set.numComposites() + 1);
        set.addComposite(f.get());
        // The feature stays in the set after this call, so the smart pointer has to let go of it;
        // otherwise it would be deleted on return while the set still refers to it.
        return f.release();
    }

    // Runs the lines over every feature; the changed identifiers.
    std::set<std::int64_t> run(const DRGdmConvert::Lines& lines)
    {
        // Clearing first means that texts() tells about the latest run alone, even when a test
        // runs several commands in a row.
        conflicts.clearConflicts();
        return drgdm::runConversion(&set, {{nullptr, lines}}, &conflicts);
    }

    std::vector<std::string> texts() const { return t::texts(conflicts); }

    // name=value of the feature's attributes, in order (lists as name[values]).
    static std::string show(ZdiFeature* f)
    {
        DRGdmAttribute access;
        std::string out;
        for (auto* a : f->attributes()) {
            if (!out.empty())
                out += ' ';
            if (auto* list = dynamic_cast<ZdiListAttribute*>(a)) {
                out += a->getName() + "[";
                for (auto* e : list->attributes())
                    out += e->getName() + "=" + access.valueToString(e) + ";";
                out += "]";
            } else {
                // A record is shown by its name and an equals sign, without its members. Tests
                // that change members therefore look them up separately.
                out += a->getName() + "=" + access.valueToString(a);
            }
        }
        return out;
    }

    ZdiGeodataSet set;
    ZdiConflictSet conflicts;
};

} // namespace

TEST_F(Commands, DeleteOneTopLevelAttributeALine)
{
    auto* twice = add({t::str("A", "1"), t::str("B", "2"), t::str("A", "3")});
    auto* none = add({t::str("B", "4")});
    auto* bare = add({});
    // One line removes the first "A" of a feature and leaves the second, so the count is 1. The
    // STRYK line below acts the same way and takes the one that is left.
    EXPECT_EQ(run({"SLETT A"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(show(twice), "B=2 A=3");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper slettet: 1"}));
    run({"STRYK A"});
    EXPECT_EQ(show(twice), "B=2");
    EXPECT_EQ(show(none), "B=4");
    EXPECT_EQ(show(bare), "");
}

TEST_F(Commands, DeleteAListAndAMember)
{
    auto* f = add({t::list("NAVN", {t::str("NAVN", "a"), t::str("NAVN", "b")}),
                   t::record("TEKST", {t::str("STRENG", "s"), t::integer("ANTALL", 2)})});
    run({"SLETT NAVN", "SLETT TEKST$STRENG"});
    // The list goes as a whole, while the record stays when one member is removed. The text would
    // be the same with either member gone, hence the two lookups below.
    EXPECT_EQ(show(f), "TEKST=");
    DRGdmAttribute access;
    EXPECT_EQ(access.findAttributeIn(f, "TEKST$STRENG", 0), nullptr);
    EXPECT_NE(access.findAttributeIn(f, "TEKST$ANTALL", 0), nullptr);
}

TEST_F(Commands, EmptyParametersDoNothing)
{
    auto* f = add({t::str("A", "1")});
    // Without parameters the commands stop before their closing count, so not even a report of 0
    // is expected.
    for (const char* line : {"SLETT", "LEGG-TIL", "BYTT-NAVN", "BYTT-KODE"}) {
        EXPECT_TRUE(run({line}).empty()) << line;
        EXPECT_TRUE(texts().empty()) << line;
    }
    EXPECT_EQ(show(f), "A=1");
}

TEST_F(Commands, DeletePositionAttributes)
{
    auto* line = t::polyline({{0, 0}, {1, 0}, {2, 0}});
    auto* f = add({}, {t::curve(line)});
    DRGdmAttribute access;
    ZdiConflictSet scratch;
    for (int i = 0; i < 3; ++i)
        access.setAttributeOfFeaturePosition(f, i, nullptr, "KODE", t::str("", "k"), -1, &scratch);
    // The radius makes position 1 an arc position. It is there to show that the wildcard run below
    // spares it.
    access.setAttributeOfFeaturePosition(f, 1, nullptr, "BUE$RADIUS", t::real("", 5.0), -1, &scratch);
    auto* two = add({}, {t::curve(t::polyline({{0, 0}, {1, 1}})), t::curve(t::polyline({{0, 0}, {1, 1}}))});
    (void)two;

    EXPECT_EQ(run({"PUNKTEGENSKAP-SLETT KODE"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(texts().back(), "Antall egenskaper slettet: 3");
    EXPECT_EQ(access.getAttributeOfSpatial(f, 2, "KODE", 0), nullptr);

    access.setAttributeOfFeaturePosition(f, 0, nullptr, "KODE", t::str("", "k"), -1, &scratch);
    // The wildcard takes KODE without naming it but keeps BUE$RADIUS, so the arc survives. Feature
    // 2 counts as changed too, although no position attribute was set on it.
    EXPECT_EQ(run({"PUNKTEGENSKAP-SLETT *"}), (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(texts().back(), "Antall egenskaper slettet: 2");
    EXPECT_EQ(access.getAttributeOfSpatial(f, 0, "KODE", 0), nullptr);
    EXPECT_NE(access.getAttributeOfSpatial(f, 1, "BUE$RADIUS", 0), nullptr);
}

TEST_F(Commands, AddAndAddMissing)
{
    auto* has = add({t::str("A", "old")});
    auto* lacks = add({});
    // The name ends at the first blank and the rest is the value, so "ny verdi" keeps its inner
    // blank and loses the one at the end. A feature that already has the attribute is left alone.
    EXPECT_EQ(run({"LEGG-TIL-MANGLENDE A ny verdi "}), (std::set<std::int64_t>{2}));
    EXPECT_EQ(show(has), "A=old");
    EXPECT_EQ(show(lacks), "A=ny verdi");
    // The leading dot is not part of the name, and this form overwrites an existing value, so both
    // features count.
    run({"LEGG-TIL .A x"});
    EXPECT_EQ(show(has), "A=x");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper lagt til/endret: 2"}));
    // A name without a value changes nothing but still gives the count of 0, unlike a line with no
    // parameters.
    EXPECT_TRUE(run({"LEGG-TIL B"}).empty());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper lagt til/endret: 0"}));
}

TEST_F(Commands, AddDerivedHeight)
{
    // The heights differ by 0.002 and are accepted as one; the value written is 10.006, with four
    // decimals. The 0.5 between the heights of the next feature is too much.
    auto* flat = add({}, {t::curve(t::polyline3D({{0, 0, 10.004}, {1, 0, 10.006}}))});
    auto* steep = add({}, {t::curve(t::polyline3D({{0, 0, 10}, {1, 0, 10.5}}))});
    auto* plane = add({}, {t::curve(t::polyline({{0, 0}, {1, 0}}))});
    EXPECT_EQ(run({"LEGG-TIL ..H\xD8YDE"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(show(flat), "H\xD8YDE=10.0060");
    EXPECT_EQ(show(steep), "");
    EXPECT_EQ(show(plane), "");
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           t::L("Høyde kan ikke avledes, alle punkter har ikke samme høyde. 10.5 - 10"),
                           t::L("Høyde kan ikke avledes, høyde mangler."),
                           "Antall egenskaper lagt til/endret: 1"}));
    EXPECT_EQ(conflicts.getConflict(0)->getFeatureId(), 2);
    // The missing-only form still derives, and reports, before it skips.
    run({"LEGG-TIL-MANGLENDE H\xD8YDE"});
    EXPECT_EQ(texts().size(), 3u);
}

TEST_F(Commands, RenameAndCopy)
{
    // Each top-level attribute answers for its first occurrence only: the second "A" is
    // not copied, but the rename removes it with the first.
    auto* f = add({t::str("A", "v"), t::str("A", "w"), t::str("N", "1")});
    EXPECT_EQ(run({"KOPIER-EGENSKAP A B"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(show(f), "A=v A=w N=1 B=v");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper med nytt navn: 1"}));
    run({"BYTT-NAVN A C"});
    // The new attribute goes to the end and has the value of the first "A"; the value "w" is gone.
    EXPECT_EQ(show(f), "N=1 B=v C=v");
}

TEST_F(Commands, RenameValueForms)
{
    auto* longDate = add({t::str("D", "20200131123456")});
    auto* shortDate = add({t::str("D", "2020")});
    auto* three = add({t::str("K", "301")});
    auto* four = add({t::str("K", "1301")});
    // Renaming to DATO fits the value to eight digits: the long one is cut to 20200131 and 2020 is
    // filled up to 20200000. XKOMM fills 301 up to 0301 and leaves 1301 as it is.
    run({"BYTT-NAVN D DATO", "BYTT-NAVN K XKOMM"});
    EXPECT_EQ(show(longDate), "DATO=20200131");
    EXPECT_EQ(show(shortDate), "DATO=20200000");
    EXPECT_EQ(show(three), "XKOMM=0301");
    EXPECT_EQ(show(four), "XKOMM=1301");
    auto* inside = add({t::str("K", "301")});
    // The same value under the name KOMMUNE keeps its three digits, so the filling depends on the
    // new name.
    run({"BYTT-NAVN K KOMMUNE"});
    EXPECT_EQ(show(inside), "KOMMUNE=301");
}

TEST_F(Commands, RenameWithBlankNamesEnds)
{
    auto* f = add({t::str("A", "v")});
    // The names consist of blanks alone; the run has to return and leave the feature as it was.
    EXPECT_TRUE(run({"BYTT-NAVN   "}).empty());
    EXPECT_EQ(show(f), "A=v");
}

TEST_F(Commands, RenameIntoOwnMemberKeepsTheSource)
{
    auto* f = add({t::str("A", "v")});
    // The target lies inside the source, so deleting the source after the copy would take the new
    // member with it.
    run({"BYTT-NAVN A A$B"});
    EXPECT_NE(show(f).find("A="), std::string::npos);
    auto* g = add({t::str("X", "v")});
    // XY begins with X but is not a member of it, as there is no $ after the name. The source is
    // therefore removed as usual.
    run({"BYTT-NAVN X XY"});
    EXPECT_EQ(show(g), "XY=v");
}

TEST_F(Commands, RenameOfAnUntypedList)
{
    auto* f = add({t::list("A", {t::str("A", "1"), t::str("A", "2")})});
    run({"BYTT-NAVN A B"});
    // The elements take the new name together with their list, and the report counts the two
    // elements, not the one list.
    EXPECT_EQ(show(f), "B[B=1;B=2;]");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper med nytt navn: 2"}));
}

TEST_F(Commands, RenamePositionAttributesAtTheEnds)
{
    auto* f = add({}, {t::curve(t::polyline({{0, 0}, {1, 0}, {2, 0}}))});
    DRGdmAttribute access;
    ZdiConflictSet scratch;
    for (int i = 0; i < 3; ++i)
        access.setAttributeOfFeaturePosition(f, i, nullptr, "P", t::str("", "x"), -1, &scratch);
    // Only the first and last positions are renamed, which gives the count of 2; the middle one
    // keeps P.
    EXPECT_EQ(run({"PUNKTEGENSKAP-BYTT-NAVN P Q"}), (std::set<std::int64_t>{1}));
    EXPECT_EQ(texts().back(), "Antall egenskaper med nytt navn: 2");
    EXPECT_NE(access.getAttributeOfSpatial(f, 0, "Q", 0), nullptr);
    EXPECT_NE(access.getAttributeOfSpatial(f, 1, "P", 0), nullptr);
    EXPECT_NE(access.getAttributeOfSpatial(f, 2, "Q", 0), nullptr);
}

TEST_F(Commands, ChangeCodeTable)
{
    auto* a = add({t::str("K", "1"), t::str("K", "x y"), t::str("K", "9")});
    auto* b = add({t::str("K", "it's")});
    // Quotes hold a value with a blank together, and a doubled quote inside them stands for one,
    // so 'it''s' matches it's. The pairs are split over two strings but form one table. The 9
    // matches no pair and is reported.
    EXPECT_EQ(run({"BYTT-KODE K 1 10 'x y' xy", "  'it''s' \"\"   1 11"}), (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(show(a), "K=10 K=xy K=9");
    EXPECT_EQ(show(b), "");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Kode mangler. egenskap = K 9", "Antall egenskaper med ny verdi: 3"}));
    // One pair: no report of what it does not match.
    run({"BYTT-KODE K 10 1"});
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper med ny verdi: 1"}));
    // The star matches whatever value is there, so the 9 that the table passed over is changed as
    // well.
    run({"BYTT-KODE K * z"});
    EXPECT_EQ(show(a), "K=z K=z K=z");
    run({"BYTT-KODE K * ''"});
    EXPECT_EQ(show(a), "");
}

TEST_F(Commands, ChangeCodeOfRealsAndDates)
{
    auto* f = add({t::real("R", 2.5), t::real("R", 2.5000001), t::real("R", 2.50001)});
    // The match has a tolerance: 2.5000001 counts as 2.5 and 2.50001 does not. The latter is still
    // shown as 2.500 because reals are written with three decimals.
    run({"BYTT-KODE R 2.5 7"});
    EXPECT_EQ(show(f), "R=7.000 R=7.000 R=2.500");
    // For reals the star matches nothing, unlike for the strings above, so the count is 0.
    run({"BYTT-KODE R * 8"});
    EXPECT_EQ(show(f), "R=7.000 R=7.000 R=2.500");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Antall egenskaper med ny verdi: 0"}));

    auto* d = add({new ZdiDateAttribute("D", nullptr, 20200131)});
    // The old value is written as day.month.year and still matches the stored 20200131, while the
    // new one is given as year, month and day without dots.
    EXPECT_EQ(run({"BYTT-KODE D 31.01.2020 20210101"}), (std::set<std::int64_t>{2}));
    EXPECT_EQ(show(d), "D=20210101");
}
