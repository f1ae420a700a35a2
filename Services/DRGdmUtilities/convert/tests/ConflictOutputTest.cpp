// Conflicts shown in boxes, written to files that cannot be opened, read back with
// 64-bit identifiers, and given the coordinates of the objects they are about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DRGdmConflicts.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessageBox.h"
#include "NotifyBoxes.h"
#include "TestModel.h"
#include "ZdiPosition.h"

namespace {

using notifytest::Boxes;

// A conflict without a message code.
ZdiConflict* plainConflict(const std::string& text, int level, std::int64_t id = 0, ZdiAttribute* attribute = nullptr)
{
    // The zero is the code. A conflict made this way is shown without a Feilkode part.
    return new ZdiConflict(text, level, 0, id, attribute);
}

// Expected values are written north first, while positions are built as x, y, that is east first:
// ZdiPosition2D(1, 2) becomes North{2, 1}.
struct North {
    double north;
    double east;
    std::optional<double> height;
};

// The members of a coordinate attribute.
std::optional<North> coordinates(const ZdiAttribute* attribute)
{
    // A dynamic_cast of null gives null, so a conflict without an attribute ends in the same empty
    // result as one of another kind.
    const auto* record = dynamic_cast<const ZdiStructAttribute*>(attribute);
    if (record == nullptr || record->getName() != "KOORDINAT")
        return std::nullopt;
    // The height starts out empty, not zero, so a test can tell a missing HØYDE from a height of
    // 0.
    North n{0, 0, std::nullopt};
    for (int i = 0; i < record->numAttributes(); ++i) {
        const auto* real = dynamic_cast<const ZdiRealAttribute*>(record->getAttribute(static_cast<std::uint32_t>(i)));
        // The names are compared byte for byte in Latin-1, where \xD8 is Ø. The escape ends by
        // itself because S and Y are not hexadecimal digits.
        if (real->getName() == "NORD")
            n.north = real->getValue();
        else if (real->getName() == "\xD8ST")
            n.east = real->getValue();
        else if (real->getName() == "H\xD8YDE")
            n.height = real->getValue();
    }
    return n;
}

} // namespace

TEST(ConflictBoxes, DebugShowsEveryConflictWithIdentifiers)
{
    Boxes boxes;
    ZdiConflictSet set;
    // 5000000000 does not fit in 32 bits, so a narrowed identifier would show up in the text.
    set.addConflict(plainConflict("Error 466: Feil", 2, 5000000000LL));
    set.addConflict(plainConflict("Error 466: Feil", 2, 6));
    DRGdmConflicts c;
    c.debug(&set, nullptr, 100, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Debug info (ConflictSet)");
    // The leading "Error 466: " is taken off. The two equal texts both stay, as their identifiers
    // make the lines differ.
    EXPECT_EQ(boxes.shown[0].text, "Feil, ID = 5000000000\nFeil, ID = 6\n");
    EXPECT_EQ(boxes.shown[0].kind, plat::NotifyKind::Info);
    c.debug(&set, "Eget", 100, 5);  // nothing at level 5: no box
    // A null set is accepted and shows no box either, so the count below is still 1.
    c.debug(nullptr, "Eget", 100, 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(ConflictBoxes, ShowConflictsOnceEachBetweenHeaderAndFooter)
{
    // The box is answered with No, which must come back from showConflicts as answerNo.
    Boxes boxes(plat::NotifyAnswer::No);
    ZdiConflictSet set;
    // The run of line breaks inside the text shrinks to one, giving "To linjer\nslutt".
    set.addConflict(plainConflict("To linjer\n\n\nslutt", 2, 1));
    set.addConflict(plainConflict("To linjer\n\n\nslutt", 2, 2));
    // Level 0 is below the minimum of 1 in the first call, so this text stays out of the box.
    set.addConflict(plainConflict("Lav", 0, 3));
    DRGdmConflicts c;
    const int answer =
        c.showConflicts(&set, "Sjekk", "Hode", "Fot", drgdm::boxYesNo | drgdm::boxDefaultButton2, 20, 1);
    EXPECT_EQ(answer, drgdm::answerNo);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Sjekk");
    // The two equal texts appear once because this box carries no identifiers. The footer is set
    // off by an empty line, the header is not.
    EXPECT_EQ(boxes.shown[0].text, "Hode\nTo linjer\nslutt\n\nFot");
    EXPECT_EQ(boxes.shown[0].buttons, plat::NotifyButtons::YesNo);
    // boxDefaultButton2 picks the second button of the Yes/No pair.
    EXPECT_EQ(boxes.shown[0].defaultAnswer, plat::NotifyAnswer::No);

    // Without a caption the box is a debug box; nothing of the level shows no box.
    c.showConflicts(&set, nullptr, nullptr, nullptr, drgdm::boxYesNo, 20, 0);
    EXPECT_EQ(boxes.shown.back().title, "Debug info (ConflictSet)");
    // The Yes/No flag in the call is ignored for a debug box, which has only an OK button.
    EXPECT_EQ(boxes.shown.back().buttons, plat::NotifyButtons::Ok);
    // The highest level in the set is 2, so nothing reaches 3. The answer is 0 when no box was
    // shown.
    EXPECT_EQ(c.showConflicts(&set, "x", nullptr, nullptr, drgdm::boxOk, 20, 3), 0);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST(ConflictBoxes, TextsAreShownAsUnicode)
{
    Boxes boxes;
    // The texts go in through t::L and are compared below with plain literals, so messageBox has
    // to convert them on the way.
    EXPECT_EQ(drgdm::messageBox(drgdm::boxOk | drgdm::boxIconError, t::L("Å"), t::L("Feil ved åpning")),
              drgdm::answerOk);
    EXPECT_EQ(boxes.shown[0].title, "Å");
    EXPECT_EQ(boxes.shown[0].text, "Feil ved åpning");
    EXPECT_EQ(boxes.shown[0].kind, plat::NotifyKind::Error);
}

TEST(ConflictFiles, ReportThatCannotBeOpenedIsAFailure)
{
    ZdiConflictSet set;
    set.addConflict(plainConflict("Stopp", 3));
    // The parent directory does not exist, so opening the file for writing fails.
    const std::string missing = (std::filesystem::temp_directory_path() / "drgdm-no-such-dir" / "r.txt").string();
    DRGdmConflicts c;
    EXPECT_EQ(c.writeConflicts(&set, missing.c_str(), false, nullptr, nullptr, 0), -1);
    // The failure is added to the caller's own set, after the conflict that was to be reported.
    // Code that counts conflicts after a failed write must expect one more.
    ASSERT_EQ(set.numConflicts(), 2);
    EXPECT_EQ(set.getConflict(1)->getDescription(), t::L("Feil ved åpning av fil ") + missing);
    EXPECT_EQ(set.getConflict(1)->getLevel(), 20);
}

TEST(ConflictFiles, RoundTripKeepsLevelsIdsAndCoordinates)
{
    // The process number keeps test runs side by side from sharing the file.
    const auto file = std::filesystem::temp_directory_path() / ("drgdm-roundtrip-" + std::to_string(::getpid()));
    ZdiConflictSet set;
    // The arguments are x, y and height: east 6500000.12345 and north 123.4566.
    set.addConflict(plainConflict("Hull", 20, 5000000000LL, DRGDM::getCoordinateAttribute(6500000.12345, 123.4566, 7)));
    // This is -(2^32 + 1). Cut to 32 bits it would come back as -1.
    set.addConflict(plainConflict("Varsel", 2, -4294967297LL));
    set.addConflict(plainConflict("Info", 0, 1));
    DRGdmConflicts c;
    ASSERT_EQ(c.writeErrorFile("", &set, file.c_str(), false, 0), 3);
    // A height written by another tool after "<z=".
    {
        // The temporary stream is closed at the end of the statement, so the line is on disk
        // before the file is read. The identifier is the largest a signed 64-bit number can hold.
        std::ofstream(file, std::ios::app | std::ios::binary)
            << "MELD:       10.000       20.000     Punkt ID = 9223372036854775807 <z=-12.25\n";
    }
    ZdiConflictSet back;
    // Drops the INFO line. Of the three written lines two remain, and with the appended one the
    // set gets 3.
    ASSERT_EQ(c.readErrorFile("IgnoreInfo=J", file.c_str(), &back), 0);
    std::filesystem::remove(file);
    ASSERT_EQ(back.numConflicts(), 3);
    // The blank in front is left over from the gap after the coordinates. Lines without
    // coordinates give none.
    EXPECT_EQ(back.getConflict(0)->getDescription(), " Hull");
    EXPECT_EQ(back.getConflict(0)->getLevel(), 20);
    EXPECT_EQ(back.getConflict(0)->getFeatureId(), 5000000000LL);
    const auto hole = coordinates(back.getConflict(0)->getAttribute());
    ASSERT_TRUE(hole.has_value());
    EXPECT_DOUBLE_EQ(hole->north, 123.457);  // 3 decimals
    EXPECT_DOUBLE_EQ(hole->east, 6500000.123);
    // The height of 7 is lost, as writeErrorFile puts only north and east in the line.
    EXPECT_FALSE(hole->height.has_value());
    // Written at level 2, read back at 1: the file keeps the keyword WARN, not the number.
    EXPECT_EQ(back.getConflict(1)->getLevel(), 1);
    EXPECT_EQ(back.getConflict(1)->getFeatureId(), -4294967297LL);
    EXPECT_EQ(back.getConflict(2)->getDescription(), " Punkt");
    EXPECT_EQ(back.getConflict(2)->getFeatureId(), 9223372036854775807LL);
    const auto point = coordinates(back.getConflict(2)->getAttribute());
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(point->height, -12.25);
}

TEST(ConflictCoordinates, RepresentativePoints)
{
    // Each object is handed over to the loop, which deletes it after its case.
    struct Case {
        const char* name;
        ZdiGeoObject* object;
        std::optional<North> expected;
    };
    auto* surface = new ZdiComplexSurface(nullptr, nullptr, nullptr);
    // Half of the three-position curve is 10 of its 20 units, which ends at the corner (10, 0), so
    // north 0 and east 10. The height survives only for the point in the surface feature; the
    // single point loses its 3.
    const std::vector<Case> cases{
        {"a single point, without its height", t::point(new ZdiPosition3D(1, 2, 3)), North{2, 1, std::nullopt}},
        {"a curve of two positions: the midpoint", t::curve(t::polyline({{0, 0}, {10, 4}})), North{2, 5, std::nullopt}},
        {"a curve of three: half its length", t::curve(t::polyline({{0, 0}, {10, 0}, {10, 10}})),
         North{0, 10, std::nullopt}},
        {"an arc: its middle", t::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(5, 5),
                                                   new ZdiPosition2D(10, 0))),
         North{5, 5, std::nullopt}},
        {"a surface feature: its point with height",
         t::feature({}, {surface, t::point(new ZdiPosition3D(4, 5, 6))}).release(), North{5, 4, 6.0}},
        {"a surface feature without a point", t::feature({}, {new ZdiComplexSurface(nullptr, nullptr, nullptr)}).release(),
         std::nullopt},
        {"a feature of a curve", t::feature({}, {t::curve(t::polyline({{0, 0}, {0, 8}}))}).release(),
         North{4, 0, std::nullopt}},
    };
    for (const Case& c : cases) {
        // The caller owns the returned attribute.
        std::unique_ptr<ZdiAttribute> attribute(DRGDM::getCoordinateAttribute(c.object));
        const auto got = coordinates(attribute.get());
        // Must stop the test on a mismatch, since the block below reads c.expected whenever there
        // is a result.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(got->north, c.expected->north, 1e-9) << c.name;
            EXPECT_NEAR(got->east, c.expected->east, 1e-9) << c.name;
            EXPECT_EQ(got->height, c.expected->height) << c.name;
        }
        delete c.object;
    }
    EXPECT_EQ(DRGDM::getCoordinateAttribute(static_cast<ZdiGeoObject*>(nullptr)), nullptr);
}

TEST(ConflictCoordinates, AddPositionAttributeByFullIdentifier)
{
    ZdiGeodataSet set;
    auto first = t::feature({}, {t::point(new ZdiPosition2D(1, 2))});
    // The two features have different points, so the east value tells which one was found: 1 for
    // identifier 7, 3 for the large one.
    first->setPersistentID(7);
    auto second = t::feature({}, {t::point(new ZdiPosition2D(3, 4))});
    second->setPersistentID(0x100000007LL);  // the same low 32 bits
    set.addComposite(first.release());
    set.addComposite(second.release());
    ZdiConflictSet conflicts;
    conflicts.addConflict(plainConflict("a", 1, 0x100000007LL));
    conflicts.addConflict(plainConflict("b", 1, 7));
    conflicts.addConflict(plainConflict("c", 1, 0));
    // Has a coordinate already and must keep it, although feature 7 exists.
    conflicts.addConflict(plainConflict("d", 1, 7, DRGDM::getCoordinateAttribute(9, 9, -90000)));
    conflicts.addConflict(plainConflict("e", 1, 99));
    DRGdmConflicts c;
    // Counts the conflicts that got a position: a and b. Identifier 0, the one already placed and
    // the unknown 99 are not counted and stay as they were.
    EXPECT_EQ(c.addPositionAttribute(&set, &conflicts), 2);
    EXPECT_EQ(coordinates(conflicts.getConflict(0)->getAttribute())->east, 3.0);
    EXPECT_EQ(coordinates(conflicts.getConflict(1)->getAttribute())->east, 1.0);
    EXPECT_EQ(conflicts.getConflict(2)->getAttribute(), nullptr);
    EXPECT_EQ(coordinates(conflicts.getConflict(3)->getAttribute())->east, 9.0);
    EXPECT_EQ(conflicts.getConflict(4)->getAttribute(), nullptr);
    // A null argument gives -1, which callers can tell from the 0 of an empty set.
    EXPECT_EQ(c.addPositionAttribute(nullptr, &conflicts), -1);
    EXPECT_EQ(c.addPositionAttribute(&set, nullptr), -1);
    ZdiConflictSet empty;
    EXPECT_EQ(c.addPositionAttribute(&set, &empty), 0);
}
