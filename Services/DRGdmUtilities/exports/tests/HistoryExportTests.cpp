// The exported saving, history and text conversion functions, through the shared library
// alone; glibc's iconv judges the character conversion.
#include <gtest/gtest.h>

#include <iconv.h>

#include <memory>

#include "../../attributes/tests/TestModel.h"
#include "DRGdmAttributeAccessExports.h"
#include "DRGdmHistoryExports.h"

namespace {

std::string iconvToUtf8(const std::string& text)
{
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-10");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = text;
    std::string out(text.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t left = in.size();
    size_t room = out.size();
    EXPECT_NE(iconv(cd, &src, &left, &dst, &room), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

TEST(HistoryExports, IsoToUtfAgainstIconvOverAllBytes)
{
    // Every byte but the control range 0x80 to 0x9F, which holds no letters here.
    // 0xD1, 0xF1 and 0xFF are the suite's own (N and n with acute, y with diaeresis).
    std::string letters;
    for (int b = 1; b < 256; ++b)
        if ((b < 0x80 || b > 0x9F) && b != 0xD1 && b != 0xF1 && b != 0xFF)
            letters.push_back(static_cast<char>(b));
    std::string controls;
    for (int b = 0x80; b <= 0x9F; ++b)
        controls.push_back(static_cast<char>(b));
    auto f = t::feature({t::str("NAVN", letters), t::str("KONTROLL", controls), t::str("EGNE", "\xD1\xF1\xFF")},
                        {t::curve(t::polyline({{0, 0}, {1, 0}}))});
    DRGDM::isoToUtf(f.get());
    const std::string expected = iconvToUtf8(letters);
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "NAVN", 0), nullptr), expected);
    // The control range: "?" each, and 0x9F as the Y with diaeresis of the Windows code page.
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "KONTROLL", 0), nullptr),
              std::string(31, '?') + "\xC5\xB8");
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(f.get()), "EGNE", 0), nullptr),
              "\u0143\u0144\u00FF");
    DRGDM::isoToUtf(static_cast<ZdiGeoObject*>(nullptr));
    DRGDM::isoToUtf(static_cast<ZdiTypeRegistry*>(nullptr));
}

TEST(HistoryExports, FeaturesSharingACurveConvertedOneByOne)
{
    // The curve belongs to the first feature; the second's boundary runs along it. Its
    // positions are texts of the set: converting the features one at a time leaves
    // them, so that the set's own conversion turns each of them once.
    const auto [shared, position] = t::curveWithPositionText("NAVN", "\xE6");
    auto* ring = new ZdiBoundary();
    ring->appendCurve(new ZdiCurveDirection(true, shared));
    auto second = t::feature({t::str("B", "\xF8")}, {ring});
    auto first = t::feature({t::str("A", "\xE5")}, {shared});
    DRGDM::isoToUtf(first.get());
    DRGDM::isoToUtf(second.get());
    EXPECT_EQ(DRGDM::getString(first->getAttribute(0), nullptr), iconvToUtf8("\xE5"));
    EXPECT_EQ(DRGDM::getString(second->getAttribute(0), nullptr), iconvToUtf8("\xF8"));
    EXPECT_EQ(DRGDM::getString(position->getAttribute(0), nullptr), "\xE6");

    ZdiGeodataSet set;
    set.addComposite(first.release());
    set.addComposite(second.release());
    DRGDM::isoToUtf(&set);
    EXPECT_EQ(DRGDM::getString(position->getAttribute(0), nullptr), iconvToUtf8("\xE6"));
}

TEST(HistoryExports, SavingIntoTheStoredFeature)
{
    auto source = t::feature({t::real(t::L("HØYDE"), 5.0), t::str("NAVN", "Ny")},
                             {t::point(new ZdiPosition2D(1, 2))});
    auto target = t::feature({t::real(t::L("HØYDE"), 1.0), t::real(t::L("HØYDE"), 2.0)},
                             {t::point(new ZdiPosition2D(9, 9))});
    ZdiConflictSet conflicts;
    ASSERT_TRUE(DRGDM::saveToFeature(source.get(), target.get(), &conflicts, 0));
    // The first of the two heights is replaced; the new name is appended.
    EXPECT_EQ(DRGDM::getString(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(target.get()), t::L("HØYDE").c_str(), 0),
                               nullptr),
              "5.000");
    EXPECT_EQ(DRGDM::getString(target->getAttribute(1), nullptr), "2.000");
    EXPECT_NE(DRGDM::getAttribute(static_cast<ZdiGeoObject*>(target.get()), "NAVN", 0), nullptr);
    EXPECT_EQ(target->getSpatial(0), source->getSpatial(0)) << "the geometry is shared";
    EXPECT_FALSE(DRGDM::saveToFeature(source.get(), nullptr, &conflicts, 0));
    EXPECT_FALSE(DRGDM::saveToFeature(source.get(), target.get(), nullptr, 0));
}

TEST(HistoryExports, NullArgumentsAndSets)
{
    ZdiConflictSet conflicts;
    ZdiGeodataSet set;
    EXPECT_TRUE(DRGDM::copyAttributeFromPosition(&set, "KVALITET", &conflicts));
    EXPECT_FALSE(DRGDM::copyAttributeFromPosition(nullptr, "KVALITET", &conflicts));
    EXPECT_EQ(DRGDM::positionToFeature(nullptr, "Punkt", "ID", &conflicts), nullptr);
    EXPECT_EQ(DRGDM::positionToFeature(&set, "", "ID", &conflicts), nullptr);
    EXPECT_EQ(DRGDM::positionToFeature(&set, "Punkt", "ID", nullptr), nullptr);
    EXPECT_FALSE(DRGDM::convertFMRegToZozo(DRGDM::keepRegisterAttributes, &set, nullptr, 0));
    EXPECT_TRUE(DRGDM::convertFMRegToZozo(DRGDM::keepRegisterAttributes, &set, &conflicts, 0));
    EXPECT_FALSE(DRGDM::saveHistoric(nullptr, nullptr, &conflicts, 0));
    EXPECT_EQ(DRGDM::getAttributeFromPosition(nullptr, "KVALITET", &conflicts), nullptr);
}

} // namespace
