// The geometry checks of one feature: geometry types and combinations, arcs, double
// positions, gaps, ring direction, zero areas, reference points and heights.
#include <functional>

#include "Fixture.h"
#include "ZsGeodataValidation.h"

using namespace zsvtest;

namespace {

// The catalogue and the validation that the cases share in form but not in state: each test makes
// its own, so settings such as height bounds do not leak from one to the next.
struct TypesGeometryCheckTest {
    TypesGeometryCheckTest()
    {
        // KURVE, BUEP, TEKST and FREMMED have the same class and differ only in name and id. The
        // arc cases depend on this: the same arc is reported on KURVE and accepted on BUEP.
        kurve = reg.spatial<ZdiCurveSegmentType>("KURVE", 30);
        buep = reg.spatial<ZdiCurveSegmentType>("BUEP", 31);
        punkt = reg.spatial<ZdiSinglePointType>("PUNKT", 32);
        flate = reg.spatial<ZdiComplexSurfaceType>("FLATE", 33);
        tekst = reg.spatial<ZdiCurveSegmentType>("TEKST", 34);
        // Registered, but listed by none of the feature types below, which is what the case for
        // message 479 needs.
        fremmed = reg.spatial<ZdiCurveSegmentType>("FREMMED", 35);
        alt = reg.feature("Alt", 100, {}, {kurve, buep, punkt, flate});
        // A feature type without spatial types, so a feature of it may lack geometry without
        // message 1158.
        tom = reg.feature("Tom", 101, {});
        tekstType = reg.feature("Tekst", 102, {}, {tekst});
        validation.setTypeRegistry(reg.composed.get());
    }

    // Declared before the validation, which holds a plain pointer into it; members are destroyed
    // in reverse order, so the registry goes last.
    Registry reg;
    ZdiCurveSegmentType* kurve;
    ZdiCurveSegmentType* buep;
    ZdiSinglePointType* punkt;
    ZdiComplexSurfaceType* flate;
    ZdiCurveSegmentType* tekst;
    ZdiCurveSegmentType* fremmed;
    ZdiFeatureType* alt;
    ZdiFeatureType* tom;
    ZdiFeatureType* tekstType;
    ZsGeodataValidation validation;
};

using Build = std::function<std::unique_ptr<ZdiFeature>(TypesGeometryCheckTest&)>;

struct CaseGeometryCheckTest {
    const char* name;
    int kind;
    // Run inside the test and not when the table is made, because the spatial types it uses exist
    // only once the fixture has been built.
    Build build;
    // Compared as a vector, so order and repeats count; empty also means that validate() has to
    // return true.
    std::vector<int> expected;
};

// A feature of type Alt with the given geometries. It points at types inside the fixture, so the
// fixture has to outlive it.
std::unique_ptr<ZdiFeature> alt(TypesGeometryCheckTest& t, std::initializer_list<ZdiSpatialPropertyObject*> spatials)
{
    return feature(t.alt, 5, {}, spatials);
}

// Covers (0,0) to (10,10), so the point (5,5) used with it lies inside and (15,5) outside.
ZdiComplexSurface* square10(TypesGeometryCheckTest& t, bool clockwise = false)
{
    return surface(t.flate, square(0, 0, 10, clockwise));
}

// Start, a position on the arc, and end; the middle one decides the height of the arc over its
// chord.
ZdiArc* arc(XY s, XY m, XY e)
{
    return new ZdiArc(pos(s.x, s.y), pos(m.x, m.y), pos(e.x, e.y));
}

// No case sets a resolution, and the area cases put it at 0.001: a square of side 0.001 has area
// 0.000001, equal to its square, and is reported, while side 0.0011 gives 0.00000121 and passes.
// The flat arc is 0.0015 high, under twice the resolution, 0.002. The collinear and the short arc
// are lower still, yet expect only 473 and 474, so an arc gets one message and not several.
// Positions 0.0005 apart count as double.
const std::vector<CaseGeometryCheckTest> casesGeometryCheckTest = {
    {"no geometry where the type has some", GeometryOnFeature, [](TypesGeometryCheckTest& t) { return alt(t, {}); }, {1158}},
    {"no geometry, no spatial types", GeometryOnFeature, [](TypesGeometryCheckTest& t) { return feature(t.tom, 5); }, {}},
    {"one curve", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.kurve, line({{0, 0}, {1, 1}}))}); }, {}},
    {"surface and point", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {square10(t), point(t.punkt, pos(5, 5))}); }, {}},
    {"point and surface", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {point(t.punkt, pos(5, 5)), square10(t)}); }, {}},
    {"surface without its point", GeometryOnFeature, [](TypesGeometryCheckTest& t) { return alt(t, {square10(t)}); }, {1157}},
    {"point and curve", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {point(t.punkt, pos(5, 5)), curve(t.kurve, line({{0, 0}, {1, 1}}))}); },
     {1125}},
    {"two points", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {point(t.punkt, pos(5, 5)), point(t.punkt, pos(6, 6))}); }, {1125}},
    {"three surfaces", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {square10(t), square10(t), square10(t)}); }, {1124, 1157}},
    {"spatial without type", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(nullptr, line({{0, 0}, {1, 1}}))}); }, {478}},
    {"spatial type not allowed", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.fremmed, line({{0, 0}, {1, 1}}))}); }, {479}},
    {"surface type on a boundary", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) {
         // A bare boundary is used as the feature's geometry while carrying the surface type. The
         // type is allowed on Alt, so the finding is about the mismatch with the object (1155) and
         // not about a foreign type (479).
         ZdiBoundary* b = ring(square(0, 0, 10));
         b->setSpatialObjectType(t.flate);
         return alt(t, {b});
     },
     {1155}},
    {"arc named KURVE", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.kurve, arc({0, 0}, {1, 1}, {2, 0}))}); }, {1152}},
    {"arc named BUEP", GeometryOnFeature,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.buep, arc({0, 0}, {1, 1}, {2, 0}))}); }, {}},
    {"good arc", Arcs, [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.buep, arc({0, 0}, {1, 1}, {2, 0}))}); }, {}},
    {"collinear arc", Arcs, [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.buep, arc({0, 0}, {1, 0}, {2, 0}))}); },
     {473}},
    {"arc too short", Arcs,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.buep, arc({0, 0}, {0.0002, 0.0002}, {0.0004, 0}))}); }, {474}},
    {"arc too flat", Arcs,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.buep, arc({0, 0}, {50, 0.0015}, {100, 0}))}); }, {475}},
    {"double position", DoublePositions,
     [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.kurve, line({{0, 0}, {0.0005, 0}, {1, 0}}))}); }, {477}},
    {"double position apart in height", DoublePositions,
     [](TypesGeometryCheckTest& t) {
         // The first two positions are 0.0005 apart in plan, which alone would give 477, but 0.02
         // apart in height. The case shows that the height keeps them distinct.
         auto* l = new ZdiPolyline();
         l->appendPosition(pos3(0, 0, 1));
         l->appendPosition(pos3(0.0005, 0, 1.02));
         l->appendPosition(pos3(1, 0, 1));
         return alt(t, {curve(t.kurve, l)});
     },
     {}},
    {"line of one position", DoublePositions, [](TypesGeometryCheckTest& t) { return alt(t, {curve(t.kurve, line({{0, 0}}))}); },
     {476}},
    {"text anchor pair not tested", DoublePositions,
     [](TypesGeometryCheckTest& t) { return feature(t.tekstType, 5, {}, {curve(t.tekst, line({{0, 0}, {0.0005, 0}, {1, 0}}))}); },
     {}},
    {"text later pair tested", DoublePositions,
     [](TypesGeometryCheckTest& t) {
         // Here the close pair is the second one, (1,0) and (1.0005,0). The case before has the
         // same distance in the first pair of a text line and expects nothing, so only that first
         // pair is exempt.
         return feature(t.tekstType, 5, {}, {curve(t.tekst, line({{0, 0}, {1, 0}, {1.0005, 0}}))});
     },
     {477}},
    {"clockwise exterior", BoundaryDirection, [](TypesGeometryCheckTest& t) { return alt(t, {square10(t, true)}); }, {1123}},
    {"counter-clockwise exterior", BoundaryDirection, [](TypesGeometryCheckTest& t) { return alt(t, {square10(t)}); }, {}},
    {"counter-clockwise hole", BoundaryDirection,
     [](TypesGeometryCheckTest& t) { return alt(t, {surface(t.flate, square(0, 0, 10), {square(2, 2, 2)})}); }, {1123}},
    {"clockwise hole", BoundaryDirection,
     [](TypesGeometryCheckTest& t) { return alt(t, {surface(t.flate, square(0, 0, 10), {square(2, 2, 2, true)})}); }, {}},
    {"area equal to resolution squared", ZeroArea,
     [](TypesGeometryCheckTest& t) { return alt(t, {surface(t.flate, square(0, 0, 0.001))}); }, {1126}},
    {"area above resolution squared", ZeroArea,
     [](TypesGeometryCheckTest& t) { return alt(t, {surface(t.flate, square(0, 0, 0.0011))}); }, {}},
    {"hole without area", ZeroArea,
     [](TypesGeometryCheckTest& t) {
         // The hole runs from (2,3) to (4,3) and back. It is closed but encloses nothing, so 1127
         // is expected for the hole and no 1126 for the exterior.
         return alt(t, {surface(t.flate, square(0, 0, 10), {{{2, 3}, {4, 3}, {2, 3}}})});
     },
     {1127}},
    {"reference point outside", ReferencePointInSurface,
     [](TypesGeometryCheckTest& t) { return alt(t, {square10(t), point(t.punkt, pos(15, 5))}); }, {1057}},
    {"reference point inside", ReferencePointInSurface,
     [](TypesGeometryCheckTest& t) { return alt(t, {point(t.punkt, pos(5, 5)), square10(t)}); }, {}},
    {"reference point in the hole", ReferencePointInSurface,
     [](TypesGeometryCheckTest& t) {
         // The hole covers (2,2) to (6,6), so (4,4) is within the exterior ring but not in the
         // surface. It is wound clockwise, as a hole should be.
         return alt(t, {surface(t.flate, square(0, 0, 10), {square(2, 2, 4, true)}), point(t.punkt, pos(4, 4))});
     },
     {1057}},
};

// Test names show the case, not its bytes.
void PrintTo(const CaseGeometryCheckTest& c, std::ostream* os)
{
    *os << c.name;
}

class GeometryChecks : public ::testing::TestWithParam<CaseGeometryCheckTest> {};

TEST_P(GeometryChecks, ReportsItsMessages)
{
    TypesGeometryCheckTest t;
    // Declared after the fixture and so destroyed before it, while the types it points at still
    // exist.
    auto f = GetParam().build(t);
    auto conflicts = std::make_unique<ZdiConflictSet>();
    ZdiConflictSet* c = conflicts.get();
    // The kind selects which checks run, so a case sees findings of its own group only. The double
    // position cases, for instance, have no 1157 or 1158 to account for.
    const bool ok = t.validation.validate(f.get(), c, GetParam().kind);
    // Compares numbers but prints the full texts on failure, since a bare number does not show
    // which geometry was meant.
    EXPECT_EQ(numbers(c), GetParam().expected) << ::testing::PrintToString(texts(c));
    EXPECT_EQ(ok, GetParam().expected.empty());
}

INSTANTIATE_TEST_SUITE_P(All, GeometryChecks, ::testing::ValuesIn(casesGeometryCheckTest), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores here and wants unique names. "arc
    // named KURVE" becomes "arc_named_KURVE"; two cases that differ only in punctuation would
    // clash.
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// Gives the messages of one run as strings. They are copied out before the local conflict set goes
// away, and the result of validate() is dropped.
std::vector<std::string> run(TypesGeometryCheckTest& t, ZdiFeature* f, int kind)
{
    ZdiConflictSet c;
    ZdiConflictSet* p = &c;
    t.validation.validate(f, p, kind);
    return texts(&c);
}

double real(ZdiAttribute* a)
{
    // The cast is unchecked, so the caller has to know that the attribute holds a real value.
    return static_cast<ZdiRealAttribute*>(a)->getValue();
}

TEST(GeometryCheckTexts, ArcsAndLines)
{
    TypesGeometryCheckTest t;
    auto flat = alt(t, {curve(t.buep, arc({0, 0}, {50, 0.0015}, {100, 0}))});
    auto texts1 = run(t, flat.get(), Arcs);
    ASSERT_EQ(texts1.size(), 1u);
    // The texts are Latin-1, hence the byte escapes. The middle position lies 0.0015 above the
    // chord from (0,0) to (100,0), which is the height in the message; the coordinates are those
    // of the arc's start.
    EXPECT_EQ(texts1[0], "Error 475: Buen p\xE5 objektet av type Alt har pilh\xF8yde (0.001500 m) mindre enn to "
                         "ganger basens oppl\xF8sning. Koordinater: 0.000000, 0.000000");

    auto doubled = alt(t, {curve(t.kurve, line({{0, 0}, {0.0005, 0}, {1, 0}}))});
    ZdiConflictSet c;
    ZdiConflictSet* p = &c;
    t.validation.validate(doubled.get(), p, DoublePositions);
    ASSERT_EQ(c.numConflicts(), 1);
    EXPECT_EQ(c.getConflict(0)->getDescription(),
              "Error 477: Linjen p\xE5 objektet av type Alt er ulovlig. Dobbeltpunkt i linje. ");
    EXPECT_EQ(c.getConflict(0)->getECode(), 31);
    auto* where = dynamic_cast<ZdiStructAttribute*>(c.getConflict(0)->getAttribute());
    // Stops the test here, as the lines below would otherwise go through a null pointer.
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->getName(), "KOORDINAT");
    ASSERT_EQ(where->numAttributes(), 2);
    // North comes first and holds y, east second and holds x. The values 0.0 and 0.0005 therefore
    // name the position (0.0005, 0), the second of the close pair.
    EXPECT_EQ(where->getAttribute(0)->getName(), "Nord");
    EXPECT_EQ(real(where->getAttribute(0)), 0.0);
    EXPECT_EQ(where->getAttribute(1)->getName(), "\xD8st");
    EXPECT_EQ(real(where->getAttribute(1)), 0.0005);
}

TEST(GeometryCheckTexts, HolesAndTypes)
{
    TypesGeometryCheckTest t;
    // The hole is a line there and back. Its first position (2.5, 3.126) appears in the text with
    // y as N and x as Ø, rounded to two decimals: 3.13 and 2.50.
    auto holed = alt(t, {surface(t.flate, square(0, 0, 10), {{{2.5, 3.126}, {4, 3.126}, {2.5, 3.126}}})});
    EXPECT_EQ(run(t, holed.get(), ZeroArea),
              std::vector<std::string>{"Error 1127: Hull har ikke areal. Koordinat for hull: N = 3.13 \xD8 = 2.50"});
    auto three = alt(t, {square10(t), square10(t), square10(t)});
    // Three surfaces give a single 1124, followed by 1157 because no point is among them.
    EXPECT_EQ(run(t, three.get(), GeometryOnFeature),
              (std::vector<std::string>{
                  "Error 1124: Geometrien 2 p\xE5 objekt av type Alt har lovlig geometritype (FLATE), men "
                  "objektet har flere geometrier enn tillatt.",
                  "Error 1157: Objektet av type Alt har flategeometri, men mangler flatepunkt."}));
    // The untyped curve is the second geometry and the text calls it [1], so that index counts
    // from zero.
    auto untyped = alt(t, {curve(t.kurve, line({{0, 0}, {1, 1}})), curve(nullptr, line({{0, 0}, {1, 1}}))});
    EXPECT_EQ(run(t, untyped.get(), GeometryOnFeature),
              std::vector<std::string>{"Error 478: Geometrien [1] p\xE5 objekt av type Alt har ingen geometritype."});
}

TEST(GeometryHeights, BoundsAndAllowance)
{
    // One curve with the heights -5 and 50, used against different bounds in the four blocks
    // below.
    auto curveFrom = [](TypesGeometryCheckTest& t) {
        auto* l = new ZdiPolyline();
        l->appendPosition(pos3(0, 0, -5));
        l->appendPosition(pos3(10, 0, 50));
        return alt(t, {curve(t.kurve, l)});
    };
    {
        TypesGeometryCheckTest t;
        t.validation.setMinimumAllowedHeight(0);
        t.validation.setMaximumAllowedHeight(100);
        auto f = curveFrom(t);
        ZdiConflictSet c;
        ZdiConflictSet* p = &c;
        EXPECT_FALSE(t.validation.validate(f.get(), p, Heights));
        // With the bounds 0 and 100 only -5 is outside.
        ASSERT_EQ(c.numConflicts(), 1);
        EXPECT_EQ(c.getConflict(0)->getDescription(),
                  "Error 1156: Objektet har en eller flere h\xF8ydeverdier utenfor tillatt intervall (0.00 til 100.00).");
        EXPECT_NE(c.getConflict(0)->getAttribute(), nullptr);
    }
    {
        TypesGeometryCheckTest t;
        // Only the upper bound is set, so 50 is the height at fault. The lower bound is shown as *
        // in the text and does not limit anything.
        t.validation.setMaximumAllowedHeight(10);
        auto f = curveFrom(t);
        EXPECT_EQ(run(t, f.get(), Heights),
                  std::vector<std::string>{
                      "Error 1156: Objektet har en eller flere h\xF8ydeverdier utenfor tillatt intervall (* til 10.00)."});
    }
    {
        TypesGeometryCheckTest t;
        t.validation.setMaximumAllowedHeight(10);
        // Same bound and same curve as in the block before; turning heights off is the only
        // difference and removes the finding.
        t.validation.setHeightsAllowed(false);
        auto f = curveFrom(t);
        EXPECT_EQ(run(t, f.get(), Heights), std::vector<std::string>{});
    }
    {
        // Without bounds no height is out of range.
        TypesGeometryCheckTest t;
        auto f = curveFrom(t);
        EXPECT_EQ(run(t, f.get(), Heights), std::vector<std::string>{});
    }
}

TEST(GeometryCounts, SpatialOverLimitIsReportedAndSkipped)
{
    TypesGeometryCheckTest t;
    std::vector<XY> many;
    many.reserve(300001);
    // The positions are 1 apart, so none is a double position and 614 is the only number to expect
    // from the two kinds asked for.
    for (int i = 0; i < 300001; ++i)
        many.push_back({static_cast<double>(i), 0.0});
    auto f = alt(t, {curve(t.kurve, line(many))});
    ZdiConflictSet c;
    ZdiConflictSet* p = &c;
    EXPECT_FALSE(t.validation.validate(f.get(), p, GeometryOnFeature | DoublePositions));
    EXPECT_EQ(numbers(&c), std::vector<int>{614});
}

TEST(GeometryGaps, GapReportedOnTheFeature)
{
    TypesGeometryCheckTest t;
    // Exterior of two curves with a 0.02 gap at one junction.
    auto* b = new ZdiBoundary(nullptr, nullptr);
    // Built by hand because ring() makes a boundary of one curve. The first curve ends at (10,10)
    // and the second starts at (10,10.02), which is the 0.020 in the text; the other junction, at
    // (0,0), fits exactly.
    b->appendCurve(new ZdiCurveDirection(false, curve(nullptr, line({{0, 0}, {10, 0}, {10, 10}}))));
    b->appendCurve(new ZdiCurveDirection(false, curve(nullptr, line({{10, 10.02}, {0, 10}, {0, 0}}))));
    auto f = alt(t, {new ZdiComplexSurface(t.flate, nullptr, b)});
    ZdiConflictSet c;
    ZdiConflictSet* p = &c;
    EXPECT_FALSE(t.validation.validate(f.get(), p, SurfaceGaps));
    ASSERT_EQ(c.numConflicts(), 1);
    EXPECT_EQ(c.getConflict(0)->getDescription(), "Error 3000: Gap i flate. ( 0.020 )");
    EXPECT_EQ(c.getConflict(0)->getLevel(), 2);
    // The finding carries the feature's UUID, though the gap lies in the boundary of its surface.
    EXPECT_EQ(c.getConflict(0)->getUUID(), f->getUUID());
    // The place of the gap: the midpoint of its two ends.
    auto* where = dynamic_cast<ZdiStructAttribute*>(c.getConflict(0)->getAttribute());
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->getName(), "KOORDINAT");
    auto closed = alt(t, {square10(t)});
    ZdiConflictSet d;
    // Points to a fresh set, so the gap found above does not mix with the result for the closed
    // square.
    p = &d;
    EXPECT_TRUE(t.validation.validate(closed.get(), p, SurfaceGaps));
}

} // namespace
