// The weighted mean of node points, accuracy interpolation and the merging
// of point attributes at a node.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GP_Knutepunkt.h"

namespace {

class Knutepunkt : public ::testing::Test {
protected:
    void SetUp() override
    {
        GP_Oppsett() = GP_OPPSETT{};
        GP_TomStruktur();
        GP_NullstillPinfo();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Knutepunkt, VektetMiddel)
{
    GP_MIDDEL m;
    GP_MiddelInit(&m);
    double e = 0.0, n = 0.0;
    int32_t noy = 0;
    EXPECT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 0);

    // Accuracies 10 and 20: weights 10^6 and 2.5 * 10^5, four times closer
    // to the first point.
    ASSERT_TRUE(GP_MiddelLeggTil(1000.0, 2000.0, 10, &m));
    ASSERT_TRUE(GP_MiddelLeggTil(1000.5, 2000.0, 20, &m));
    ASSERT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 1);
    EXPECT_NEAR(e - 1000.0, 0.1, 1e-9);
    EXPECT_NEAR(1000.5 - e, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(n, 2000.0);
    EXPECT_EQ(m.minNoyaktighet, 10);
    EXPECT_EQ(noy, std::lround(std::sqrt(1e8 / 1.25e6)));

    // Weighting off: the plain mean.
    GP_Oppsett().vekting = false;
    GP_MiddelInit(&m);
    GP_MiddelLeggTil(0.0, 0.0, 10, &m);
    GP_MiddelLeggTil(3.0, 6.0, 20, &m);
    GP_MiddelLeggTil(3.0, 0.0, 0, &m);
    ASSERT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 1);
    EXPECT_DOUBLE_EQ(e, 2.0);
    EXPECT_DOUBLE_EQ(n, 2.0);

    // Weighting on: an accuracy of 0 is refused, not given infinite weight.
    GP_Oppsett().vekting = true;
    GP_MiddelInit(&m);
    EXPECT_FALSE(GP_MiddelLeggTil(1.0, 1.0, 0, &m));
    EXPECT_EQ(GP_MiddelResultat(&m, &e, &n, &noy), 0);
}

TEST_F(Knutepunkt, InterpolertNoyaktighet)
{
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, 30, 2.5, 10.0), 15);
    EXPECT_EQ(GP_InterpolerNoyaktighet(30, 10, 2.5, 10.0), 25);
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, GP_NOYAKTIGHET_UKJENT, 1.0, 10.0), GP_NOYAKTIGHET_UKJENT);
    EXPECT_EQ(GP_InterpolerNoyaktighet(10, 30, 0.0, 0.0), 10);
}

TEST_F(Knutepunkt, PinfoSlaasSammen)
{
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 82 200 ...DATO 20200101 ...MERKE A", true), 1);
    EXPECT_EQ(GP_AntallPinfo(), 2);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"82 200");
    EXPECT_EQ(GP_HentPinfo(1)->navn, u"...DATO");
    EXPECT_EQ(GP_HentPinfo(2)->verdi, u"A");

    // Better quality replaces; the later date wins; a new attribute joins.
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 82 100 ...DATO 20210101 ...ANNET x y", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"82 100");
    EXPECT_EQ(GP_HentPinfo(1)->verdi, u"20210101");
    EXPECT_EQ(GP_HentPinfo(3)->verdi, u"x y");
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 81 100 ...DATO 20190101", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"81 100");
    EXPECT_EQ(GP_HentPinfo(1)->verdi, u"20210101");
    EXPECT_EQ(GP_LeggTilPinfo(u"...KVALITET 80", false), 1);
    EXPECT_EQ(GP_HentPinfo(0)->verdi, u"81 100");

    // A differing value is a conflict.
    EXPECT_EQ(GP_LeggTilPinfo(u"...MERKE B", false), 0);
    EXPECT_EQ(GP_HentPinfo(2)->konflikt, 1);
    EXPECT_EQ(GP_SjekkPinfo(u"...NY", u"1", false), 0);
    EXPECT_EQ(GP_SjekkPinfo(u"...MERKE", u"A", false), 1);

    // Reset only for the first line of a new structure.
    GP_Linjer().emplace_back();
    GP_LeggTilPinfo(u"...MERKE A", true);
    EXPECT_EQ(GP_AntallPinfo(), 3);
    GP_TomStruktur();
    GP_LeggTilPinfo(u"...MERKE A", true);
    EXPECT_EQ(GP_AntallPinfo(), 1);
}

TEST_F(Knutepunkt, HoyestNiAttributter)
{
    std::u16string p;
    for (int i = 0; i < 11; ++i)
        p += u"...A" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u" 1 ";
    EXPECT_EQ(GP_LeggTilPinfo(p, true), 1);
    EXPECT_EQ(GP_AntallPinfo(), GP_MAKS_PINFO);
    EXPECT_EQ(GP_HentPinfo(GP_MAKS_PINFO)->navn, u"...Ai");
    EXPECT_EQ(GP_HentPinfo(GP_MAKS_PINFO + 1), nullptr);
}

} // namespace
