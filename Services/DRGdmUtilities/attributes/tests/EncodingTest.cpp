// Conversion of model texts from the suite's 8-bit set to UTF-8, checked against glibc's
// iconv and against the client libraries' converter.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <iterator>

#include "DRGdmEncoding.h"
#include "TestModel.h"
#include "ZqStringConvert.h"

namespace {

// One byte converted by iconv; empty when iconv cannot convert it.
std::string iconvLatin6(unsigned char byte)
{
    // iconv_open takes the target set first and the source set second. A failed open returns its
    // own text, so that it is not mistaken for a byte that cannot be converted.
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-10");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "(no converter)";
    // No terminating zero is needed, since iconv goes by the counts it is given.
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    // iconv moves these pointers forward and counts the sizes down, so it needs variables of its
    // own beside the arrays. Afterwards outPtr stands just past the last byte written, which gives
    // the length of the result.
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so that both ways out release the converter.
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        return {};
    return std::string(out, outPtr);
}

} // namespace

// The suite's 8-bit set is ISO 8859-10 but for these three.
struct OwnByte {
    // Unsigned, so that 0xD1 compares as 209 with the int counter of the test. In a signed char it
    // would be negative and never match.
    unsigned char byte;
    const char* utf8;
};
constexpr OwnByte ownBytes[] = {
    {0xD1, "\u0143"}, // N with acute, not N with cedilla
    {0xF1, "\u0144"}, // n with acute, not n with cedilla
    {0xFF, "\u00FF"}, // y with diaeresis, not kra
};

TEST(Encoding, EveryByteAgainstIconvButTheSuitesOwn)
{
    // The counter is an int because an unsigned char can never reach 256, and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Built from a count and a character, so that byte 0 gives a string of length one and not
        // an empty one.
        const std::string ours = DRGdmEncoding::convertString(std::string(1, static_cast<char>(byte)));
        const auto* own = std::find_if(std::begin(ownBytes), std::end(ownBytes),
                                       [&](const OwnByte& o) { return o.byte == byte; });
        // The order of the branches matters. 0x80 to 0x9E hold no character and become "?", while
        // 0x9F becomes Y with diaeresis; iconv would pass both as control characters. The suite's
        // own three bytes must also be taken out before the last branch, since iconv gives other
        // letters for them.
        if (byte >= 0x80 && byte < 0x9F)
            EXPECT_EQ(ours, "?");
        else if (byte == 0x9F)
            EXPECT_EQ(ours, "\u0178");
        else if (byte == 0)
            EXPECT_EQ(ours, std::string(1, '\0'));
        else if (own != std::end(ownBytes))
            EXPECT_EQ(ours, own->utf8);
        else
            EXPECT_EQ(ours, iconvLatin6(static_cast<unsigned char>(byte)));
    }
    // 0xD8 is U+00D8, which takes the two bytes C3 98 in UTF-8. The Y after the escape is no hex
    // digit and so ends it; a letter from A to F there would be read as part of the number.
    EXPECT_EQ(DRGdmEncoding::convertString("H\xD8YDE"), "H\xC3\x98YDE");
    // 0xBF is the letter eng, U+014B, or C5 8B. 0xFF next to it must give y with diaeresis, or C3
    // BF.
    EXPECT_EQ(DRGdmEncoding::convertString("\xBF\xFF"), "\xC5\x8B\xC3\xBF");
    EXPECT_EQ(DRGdmEncoding::convertString(""), "");
}

TEST(Encoding, BackThroughTheClientConverter)
{
    // Every byte that holds a character comes back from the client libraries'
    // converter as it went in.
    std::string all;
    // Leaves out 0x80 to 0x9E, which all turn into "?" and could not be told apart on the way
    // back. Zero is left out too.
    for (int byte = 1; byte < 256; ++byte)
        if (byte < 0x80 || byte >= 0x9F)
            all += static_cast<char>(byte);
    // The text is converted in one piece, so characters of one, two and three bytes have to be
    // split correctly where they meet.
    EXPECT_EQ(convert_string_from_UTF8(DRGdmEncoding::convertString(all)), all);
    EXPECT_EQ(convert_string_from_UTF8(DRGdmEncoding::convertString("\xD1\xF1\xFF\xE6")), "\xD1\xF1\xFF\xE6");
    // The two tables agree but at 0xFF, which the client's reads as kra.
    for (const char byte : all) {
        SCOPED_TRACE(static_cast<unsigned char>(byte));
        const std::string one(1, byte);
        // Both sides are plain char, so the comparison holds whether char is signed or not.
        // Against the number 0xFF it would fail where char is signed.
        if (byte == '\xFF')
            EXPECT_EQ(convert_string_to_UTF8(one), "\u0138");
        else
            EXPECT_EQ(DRGdmEncoding::convertString(one), convert_string_to_UTF8(one));
    }
}

TEST(Encoding, GeodataSetWithSharedCurves)
{
    // The curve is reached through a ring in each of the two features below. Its text must be
    // converted once only: a second pass would take the bytes C3 and A6 for two letters and
    // convert each of them again.
    const auto [shared, position] = t::curveWithPositionText("NAVN", "\xE6");
    auto* ring1 = new ZdiBoundary();
    ring1->appendCurve(new ZdiCurveDirection(false, shared));
    auto* ring2 = new ZdiBoundary();
    ring2->appendCurve(new ZdiCurveDirection(true, shared));
    ZdiGeodataSet set;
    set.addAttribute(t::str("S\xC5", "\xF8"));
    set.addComposite(t::feature({t::record("T\xC6", {t::str("M", "\xE5")}), new ZdiWStringAttribute("W", nullptr, "\xE5")},
                                {new ZdiComplexSurface(nullptr, nullptr, ring1)})
                         .release());
    set.addComposite(t::feature({}, {ring2}).release());
    DRGdmEncoding().isoToUtf(&set);
    // Names are converted as well as values, on the set itself and, further down, inside structs.
    EXPECT_EQ(set.getAttribute(0)->getName(), "S\xC3\x85");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(set.getAttribute(0))->getValue(), "\xC3\xB8");
    auto* first = static_cast<ZdiFeature*>(set.getComposite(0));
    auto* record = static_cast<ZdiStructAttribute*>(first->getAttribute(0));
    EXPECT_EQ(record->getName(), "T\xC3\x86");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(record->getAttribute(0))->getValue(), "\xC3\xA5");
    // Wide strings are left alone; the shared curve's position is converted once.
    EXPECT_EQ(static_cast<ZdiWStringAttribute*>(first->getAttribute(1))->getValue(), "\xE5");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(position->getAttribute(0))->getValue(), "\xC3\xA6");
}

TEST(Encoding, FeatureAloneKeepsItsPositions)
{
    const auto [curve, position] = t::curveWithPositionText("NAVN", "\xE6");
    auto feature = t::feature({t::str("A", "\xE6")}, {curve});
    // Given one feature, the conversion covers its attributes but leaves texts on the positions of
    // its curves as they were. The call for a whole set, tested above, converts those too.
    DRGdmEncoding().isoToUtf(feature.get());
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(feature->getAttribute(0))->getValue(), "\xC3\xA6");
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(position->getAttribute(0))->getValue(), "\xE6");
}

TEST(Encoding, CurveMetThreeTimesInASet)
{
    const auto [shared, position] = t::curveWithPositionText("NAVN", "\xE6");
    auto* ring = new ZdiBoundary();
    ring->appendCurve(new ZdiCurveDirection(false, shared));
    ring->appendCurve(new ZdiCurveDirection(true, shared));
    ZdiGeodataSet set;
    // The same curve is a geometry of the feature in its own right and also occurs twice in the
    // ring, so repeats within one feature are covered here, not only those between features.
    set.addComposite(t::feature({t::str("A", "\xE6")}, {shared, ring}).release());
    DRGdmEncoding().isoToUtf(&set);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(static_cast<ZdiFeature*>(set.getComposite(0))->getAttribute(0))
                  ->getValue(),
              "\xC3\xA6");
    // Met three times, converted once.
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(position->getAttribute(0))->getValue(), "\xC3\xA6");
}

TEST(Encoding, TypeRegistry)
{
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    // The letter V after the escape is no hex digit, so the escape ends at C5. Keep this in mind
    // when changing the names here.
    auto* base = new ZdiStringAttributeType("N\xC5VN", "N\xC5VN", "d\xE6", false, 0, 1, nullptr);
    attributes->addDefaultAttributeType(base);
    auto* codes = new ZdiCodeListAttributeType("K\xD8", "K\xD8", "", false, 0, 1, nullptr);
    // A code has a name and a value, and both are expected in UTF-8 afterwards.
    codes->addCodeType(new ZdiCodeType("n\xE6", "", "v\xE6"));
    attributes->addDefaultAttributeType(codes);
    // Refines the default with the same texts, shared by two feature types.
    auto* refined = new ZdiStringAttributeType("N\xC5VN", "N\xC5VN", "", false, 0, 1, nullptr);
    refined->setDefaultAttributeType(base);
    // Unlike the refinement above, this one has a name that differs from its default's, so the two
    // cover both cases.
    auto* own = new ZdiStringAttributeType("EGEN\xC6", "EGEN\xC6", "", false, 0, 1, nullptr);
    own->setDefaultAttributeType(base);
    attributes->addAttributeType(refined);
    attributes->addAttributeType(own);
    auto* features = new ZdiFeatureTypeRegistry("F", 1, 0, new ZdiComposedFeatureTypeGroup("G\xC6", ""));
    // Both feature types refer to the same two attribute types, which the registry also holds.
    // Each is thus met three times, and converting one again would spoil its name.
    for (const char* name : {"V\xC6G", "BR\xD8"}) {
        auto* type = new ZdiFeatureType(name, "", false, 0);
        type->addAttributeType(refined);
        type->addAttributeType(own);
        features->addFeatureType(type);
    }
    ZdiComposedTypeRegistry registry("R\xC6", 1, 0, "", "", new ZdiSpatialPropertyTypeRegistry("S", 1, 0), attributes,
                                     features);
    DRGdmEncoding().isoToUtfTypeRegistry(&registry);
    EXPECT_EQ(registry.getName(), "R\xC3\x86");
    EXPECT_EQ(base->getZOZOName(), "N\xC3\x85VN");
    EXPECT_EQ(base->getDescription(), "d\xC3\xA6");
    EXPECT_EQ(codes->getCodeType(0)->getName(), "n\xC3\xA6");
    EXPECT_EQ(codes->getCodeType(0)->getValue(), "v\xC3\xA6");
    // A refinement that matched its default's old texts is converted too, and only once.
    EXPECT_EQ(refined->ZdiType::getName(), "N\xC3\x85VN");
    EXPECT_EQ(own->ZdiType::getName(), "EGEN\xC3\x86");
    EXPECT_EQ(features->getFeatureType(1)->getName(), "BR\xC3\x98");
    // The group is reached through the feature type registry, not through the feature types
    // themselves.
    EXPECT_EQ(features->getFeatureTypeGroup()->getName(), "G\xC3\x86");
}
