// Debug printing as golden texts, and the SVG map of a generated set read by xmllint.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "CheckModel.h"
#include "DRGdmDebug.h"
#include "NoDisplay.h"
#include "NotifyBoxes.h"
#include "Process.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQueryOperands.h"
#include "ZdiSurfaceShapes.h"

using namespace checktest;

namespace {

using notifytest::NoDisplay;

// Builds small models by hand, passes them to DRGdmDebug and compares the result with golden text,
// so a change in layout, number format or line order fails here. Text reaches the tests in three
// ways: through a string or stream argument, or through the notifications that a notifytest::Boxes
// object collects in shown while it is alive. For the map, the first notification tells where the
// SVG file was written, and that file goes to xmllint through two helpers. These return text even
// when xmllint fails, so the reason appears in the failed assertion.
TEST(Debug, AFeatureInABox)
{
    Map m;
    ZdiFeatureType* type = m.featureType("Vegkant");
    ZdiFeature* f = m.add(17, {curve(polyline({{100.5, 200.25}, {110, 205}}), m.spatialType("KURVE"))}, type);
    f->addAttribute(new ZdiStringAttribute("NAVN", nullptr, "Storgata"));
    // The attribute's own name is empty, yet the expected text says BREDDE: the name is taken from
    // the attribute type. NAVN above is the opposite case, with a name and no type.
    f->addAttribute(new ZdiRealAttribute("", m.types.real("BREDDE"), 6.5));
    notifytest::Boxes boxes;
    // Without a caption the title falls back to "Debug info".
    DRGdmDebug().debug(f, nullptr, false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Debug info");
    // The heading word is the name of the spatial type, KURVE. Coordinates come out north first
    // with five decimals, so the position (100.5, 200.25) reads "200.25000 100.50000".
    EXPECT_EQ(boxes.shown[0].text, ".KURVE 17: ! " + f->getUUIDAsString() +
                                       "\n"
                                       "..OBJTYPE Vegkant ( from type )\n"
                                       "..NAVN Storgata\n"
                                       "..BREDDE 6.50000\n"
                                       "..N\u00d8(H)\n"
                                       "200.25000 100.50000\n"
                                       "205.00000 110.00000\n");
    // To the debug output, after the caption.
    DRGdmDebug().debug(f, "Veg", true);
    // The same Boxes object is still collecting, so the debug output is counted as the second
    // entry.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, plat::NotifyKind::Debug);
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a prefix test. The caption is here a line of the text itself.
    EXPECT_EQ(boxes.shown[1].text.rfind("\nVeg\n.KURVE 17: ! ", 0), 0u) << boxes.shown[1].text;
}

TEST(Debug, ShowPlainAndVerbose)
{
    Map m;
    // No feature type and no spatial type is given, so the verbose heading further down falls back
    // to the geometry's class, CurveSegment.
    ZdiFeature* f = m.add(5, {curve(polyline({{0, 0}, {1, 1}}))});
    f->addAttribute(new ZdiStructAttribute("ADRESSE", nullptr));
    dynamic_cast<ZdiStructAttribute*>(f->getAttribute(0))->addAttribute(new ZdiStringAttribute("GATENAVN", nullptr, "Strandveien"));
    f->addAttribute(new ZdiIntegerAttribute("PTEMA", nullptr, 4101));
    f->addAttribute(new ZdiBoolAttribute("SKRA", nullptr, true));
    auto* list = new ZdiListAttribute("NUMRE", nullptr);
    list->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 1));
    list->addAttribute(new ZdiIntegerAttribute("NR", nullptr, 2));
    f->addAttribute(list);
    // The start value must be gone from the expected text, which shows that show() replaces the
    // string and does not append to it.
    std::string text = "untouched";
    DRGdmDebug debug;
    debug.show(f, text, false);
    // In the plain form a struct member carries its struct's name as a prefix, while list elements
    // appear under their own name, without NUMRE. PTEMA is written a second time as TEMA, and a
    // true boolean as 1.
    EXPECT_EQ(text, "ADRESSE= JA\n"
                    "ADRESSE.GATENAVN=Strandveien\n"
                    "PTEMA=4101\n"
                    "TEMA=4101\n"
                    "SKRA=1\n"
                    "NR=1\n"
                    "NR=2\n");
    debug.show(f, text, true);
    // In the verbose form depth is shown by dots: a struct member gets three, but list elements
    // stay at two under the line that opens the list. There is no extra TEMA line, and no
    // coordinates follow as they do from debug().
    EXPECT_EQ(text, "." + std::string("CurveSegment 5: ! ") + f->getUUIDAsString() +
                        "\n"
                        "..ADRESSE *\n"
                        "...GATENAVN Strandveien\n"
                        "..PTEMA 4101\n"
                        "..SKRA 1\n"
                        "..NUMRE ( List attributes starts )\n"
                        "..NR 1\n"
                        "..NR 2\n");
    // Objects other than features and spatials leave the text alone.
    ZdiGeodataSet other;
    debug.show(&other, text, true);
    // The string still holds the verbose text of the previous call, so finding its heading shows
    // that nothing was overwritten.
    EXPECT_EQ(text.rfind(".CurveSegment", 0), 0u);
}

TEST(Debug, SpatialsAndShapes)
{
    Map m;
    ZdiCurveSegment* a = curve(polyline({{0, 0}, {1, 0}}));
    ZdiCurveSegment* b = curve(polyline({{1, 0}, {0, 0}}));
    // Longer than eight digits on purpose: the output keeps the last eight, so 1234567890123 is
    // printed as 67890123, while 42 is printed as it is.
    a->setPersistentID(1234567890123);
    b->setPersistentID(42);
    auto* path = new ZdiPath();
    path->appendCurve(new ZdiCurveDirection(false, a));
    // The flag true marks the curve as reversed, which the output shows as a minus sign: -42.
    path->appendCurve(new ZdiCurveDirection(true, b));
    auto* boundary = new ZdiBoundary();
    boundary->appendCurve(new ZdiCurveDirection(true, a));
    // Expected as north, east, height, "2.00000 1.00000 3.00000", with the attribute on the same
    // line and the KP on a line of its own.
    auto* position = new ZdiPosition3DWAttributes(1, 2, 3, new ZdiKP(1));
    position->addAttribute(new ZdiStringAttribute("HREF", nullptr, "x"));
    ZdiFeature* f = m.add(8, {path, new ZdiComplexSurface(nullptr, nullptr, boundary),
                              new ZdiSinglePoint(nullptr, nullptr, position),
                              new ZdiMultiPoint()});
    std::ostringstream out;
    DRGdmDebug debug;
    for (int i = 0; i < f->numSpatials(); ++i)
        debug.printSpatial(out, f->getSpatial(static_cast<std::uint32_t>(i)));
    EXPECT_EQ(out.str(), "..Path\n 67890123 -42"
                         "..ComplexSurface\n"
                         "..Boundary\n..Ref\n -67890123\n"
                         "..N\xD8(H)\n"
                         "2.00000 1.00000 3.00000 ...HREF x\n...KP 1\n"
                         "MultiPoint er ikke implementert.\n");

    notifytest::Boxes boxes;
    // The centre is printed and the radius 5 is not, hence the single line "8.00000 7.00000".
    ZdiCircle circle(5, new ZdiPosition2D(7, 8));
    debug.debugShape(&circle, nullptr);
    // Start and end are printed; the middle position (1, 1) does not appear in the expected text.
    ZdiArc arc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 1), new ZdiPosition2D(2, 0));
    debug.debugShape(&arc, "Bue");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, "Debug info (Shape)");
    EXPECT_EQ(boxes.shown[0].text, "8.00000 7.00000\n");
    EXPECT_EQ(boxes.shown[1].title, "Bue");
    EXPECT_EQ(boxes.shown[1].text, "0.00000 0.00000\n0.00000 2.00000\n");
}

TEST(Debug, Predicates)
{
    t::Types types;
    ZdiIntegerAttributeType* felt = types.integer("FELT");
    ZdiStringAttributeType* navn = types.string("NAVN");
    auto accessor = [](const char* attribute) {
        // The accessor owns its source and attribute type.
        auto* type = new ZdiIntegerAttributeType("T", attribute, "", false, 0, 1, nullptr);
        // Each call makes a new feature type and attribute type, because accessors that shared
        // them would both own the same objects.
        return new ZdiQueryAttributeType(new ZdiFeatureType("Vegkant", "", false, 0), type);
    };
    ZdiBooleanExpression both(AND,
                              new ZdiComparison(ZsQuery::EQ, accessor("NAVN"),
                                                new ZdiQueryValue(new ZdiStringAttribute("NAVN", navn, "Storgata"))),
                              new ZdiComparison(ZsQuery::LE, accessor("FELT"),
                                                new ZdiQueryValue(new ZdiIntegerAttribute("FELT", felt, 2))));
    // A negation has one operand, so the second is null and must not be followed when printing.
    ZdiBooleanExpression negation(NOT, new ZdiComparison(ZsQuery::NE, accessor("FELT"),
                                                         new ZdiQueryValue(new ZdiRealAttribute("X", nullptr, 1))),
                                  nullptr);
    notifytest::Boxes boxes;
    DRGdmDebug debug;
    debug.debugPredicate(&both, nullptr);
    debug.debugPredicate(&negation, "Ikke");
    debug.debugPredicate(nullptr, nullptr);
    // The null predicate counts too: it gives a box with "<NULL>".
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].title, "Debug info (Predicate)");
    // An accessor prints as feature type, dollar sign and attribute name. The name is the second
    // constructor argument, not the first, "T".
    EXPECT_EQ(boxes.shown[0].text, "(\n"
                                   "  Vegkant$NAVN == NAVN(Storgata)\n"
                                   "  &&\n"
                                   "  Vegkant$FELT <= FELT(2)\n"
                                   "\n"
                                   ")\n");
    // The attribute X has no type, and its own name is not used as a substitute. A real value has
    // no printed form here, so a fixed text stands where the value would be.
    EXPECT_EQ(boxes.shown[1].text, "(\n"
                                   "  !  Vegkant$FELT != <AttributeType Missing>(RealAttribute not implemented )\n"
                                   "\n"
                                   ")\n");
    EXPECT_EQ(boxes.shown[2].text, "<NULL>");
}

// The number of elements of a kind in an SVG document, by xmllint.
std::string xmllint(const std::filesystem::path& file, const std::vector<std::string>& arguments)
{
    plat::SpawnOptions options;
    options.searchPath = true;
    // Both output files lie beside the document, so removing its folder removes them too.
    options.stdoutFile = file.string() + ".out";
    options.stderrFile = file.string() + ".err";
    // The option --nonet keeps xmllint from fetching anything over the network.
    std::vector<std::string> argv{"xmllint", "--nonet"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(file.string());
    std::string error;
    auto process = plat::Process::spawn(argv, options, &error);
    if (!process)
        return "xmllint did not start: " + error;
    const auto code = process->wait();
    // An empty exit code counts as failure, like a nonzero one. The error file is then read, so
    // that the returned text tells what went wrong.
    std::ifstream in(code && *code == 0 ? options.stdoutFile : options.stderrFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The output ends with a newline, which would make a comparison with "60" fail.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return (code && *code == 0 ? "" : "failed: ") + text;
}

std::string count(const std::filesystem::path& file, const char* element)
{
    // SVG elements belong to a namespace, so a plain //circle would match nothing; local-name()
    // compares the name without it.
    return xmllint(file, {"--xpath", std::string("count(//*[local-name()='") + element + "'])"});
}

TEST(Debug, SvgMapOfAGeneratedSet)
{
    // Points, lines (some with an arc) and surfaces with holes, spread at random.
    Map m;
    // The fixed seed gives the same set on each run.
    std::mt19937 random(112);
    std::uniform_real_distribution<double> at(6500000.0, 6510000.0);
    for (int i = 0; i < 30; ++i) {
        // Northings lie between 6500000 and 6510000, and the subtraction brings eastings to
        // between 500000 and 510000.
        const double x = at(random) - 6000000.0;
        const double y = at(random);
        m.add(i, {new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(x, y))});
        auto* line = polyline({{x, y}, {x + 50, y + 20}});
        // The radius must be at least half the chord. From (x + 50, y + 20) to (x + 100, y) the
        // chord is about 53.9, so 60 is enough.
        line->appendPosition(arcEnd(x + 100, y, 60));
        m.add(100 + i, {curve(line)});
        // The reference point, 1 from the corner, lies inside the shell and outside the hole,
        // which begins 10 from it. Identifiers run from 0, 100 and 200, and with 30 of each kind
        // they don't collide.
        m.surface(200 + i, ring({curve({{x, y}, {x + 80, y}, {x + 80, y + 80}, {x, y + 80}, {x, y}})}),
                  {ring({curve({{x + 10, y + 10}, {x + 20, y + 10}, {x + 20, y + 20}, {x + 10, y + 10}})})}, {x + 1, y + 1});
    }
    NoDisplay noDisplay;
    notifytest::Boxes boxes;
    // The caption in capitals draws the map too; the text shown is then empty.
    DRGdmDebug().debug(&m.set, "SVG", false);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "");
    const std::string told = boxes.shown[0].text;
    ASSERT_EQ(told.rfind("SVG-kart: ", 0), 0u) << told;
    // The prefix "SVG-kart: " is ten characters long and was asserted above, so the rest is the
    // path.
    const std::filesystem::path file = told.substr(10);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.filename(), "my_map.svg");
    // A folder of its own, that no other user can read or write.
    struct stat folder {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &folder), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // With --noout a well-formed document prints nothing, while a parse error comes back as text
    // beginning with "failed: ".
    EXPECT_EQ(xmllint(file, {"--noout"}), "");
    // One element per geometry: a circle per point (the surfaces' reference points
    // too), a polyline per line and a path per surface, its hole included.
    EXPECT_EQ(count(file, "circle"), "60");
    EXPECT_EQ(count(file, "polyline"), "30");
    EXPECT_EQ(count(file, "path"), "30");
    EXPECT_EQ(count(file, "svg"), "1");
    std::filesystem::remove_all(file.parent_path());
}

TEST(Debug, SvgMapOfOnePointOrNothing)
{
    // With no point or a single one the extent has neither width nor height, so scaling by it
    // could divide by zero.
    for (const int points : {0, 1}) {
        SCOPED_TRACE(points);
        std::vector<DRGdmSvgGeometry> geometries;
        if (points == 1)
            geometries.emplace_back(BoostPosition(nullptr, 10, 20));
        std::ostringstream out;
        DRGdmDebug::writeSvgMap(out, geometries);
        const std::string svg = out.str();
        // Well-formed, with finite coordinates.
        EXPECT_NE(svg.find("<svg "), std::string::npos);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
        // Streams write non-finite numbers as "nan" and "inf". The whole document is searched, so
        // an element name or text containing these letters would fail as well.
        EXPECT_EQ(svg.find("nan"), std::string::npos) << svg;
        EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
    }
}

} // namespace
