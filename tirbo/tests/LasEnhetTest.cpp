// The units a point cloud gets in the base, from the scales and offsets of
// its header: the points lie on them where the head can write such a unit
// and the base can hold the coordinates in it, else the finest that holds
// them with what rounding costs.
#include <gtest/gtest.h>

#include "LasEnhet.h"

namespace {

LasHode hode(const double (&skala)[3], const double (&offset)[3])
{
    LasHode h;
    h.skalaX = skala[0];
    h.skalaY = skala[1];
    h.skalaZ = skala[2];
    h.offsetX = offset[0];
    h.offsetY = offset[1];
    h.offsetZ = offset[2];
    return h;
}

TEST(LasEnhet, EnhetenPunkteneLiggerPaa)
{
    const struct {
        const char* navn;
        double skala[3];
        double offset[3];
        double system; // the system's unit
        double plan, hoyde, flyttPlan, flyttHoyde;
    } tilfeller[] = {
        {"vanlig UTM", {0.01, 0.01, 0.001}, {500000, 6600000, -10}, 0.001, 0.001, 0.001, 0, 0},
        {"0.0025 på alle akser", {0.0025, 0.0025, 0.0025}, {0, 0, 0}, 0.001, 0.0001, 0.0001, 0, 0},
        {"X 0.0003 og Y 0.0002", {0.0003, 0.0002, 0.001}, {0, 0, 0}, 0.001, 0.0001, 0.0001, 0, 0},
        {"X og Y 0.0003", {0.0003, 0.0003, 0.001}, {0, 0, 0}, 0.001, 0.0003, 0.001, 0, 0},
        {"Z 0.0025 under 0.001", {0.001, 0.001, 0.0025}, {500000, 6600000, -10}, 0.001, 0.001, 0.0001, 0, 0},
        {"Z 0.001 med X og Y 3e-5", {3e-5, 3e-5, 0.001}, {0, 0, 0}, 0.001, 3e-5, 0.001, 0, 0},
        {"Z 0.001 med X og Y 3e-5 og forskyvning", {3e-5, 3e-5, 0.001}, {500000, 6600000, -10}, 0.001, 1e-5, 1e-5,
         0, 0},
        {"forskyvninger på .0005", {0.001, 0.001, 0.001}, {500000.0005, 6600000.0005, 100.0005}, 0.001, 0.0001,
         0.0001, 0, 0},
        {"0.0005", {0.0005, 0.0005, 0.001}, {10, 10, -10}, 0.001, 0.0005, 0.0005, 0, 0},
        {"0.00025", {0.00025, 0.00025, 0.00025}, {500000, 6600000, -10}, 0.001, 1e-5, 1e-5, 0, 0},
        {"tusendels fot", {0.0003048, 0.0003048, 0.0003048}, {500000, 6600000, -10}, 0.001, 1e-7, 1e-7, 0, 0},
        {"skala laget med regning", {0.1 * 0.1, 0.1 * 0.1, 0.001}, {500000, 6600000, -10}, 0.001, 0.001, 0.001, 0,
         0},
        {"geografisk 1e-7", {1e-7, 1e-7, 0.001}, {10, 59, 0}, 1e-6, 1e-7, 1e-7, 0, 0},
        {"geografisk med høyder i mm", {1e-6, 1e-6, 0.001}, {10, 59, 0}, 1e-6, 1e-6, 1e-6, 0, 0},
        {"LAS 1.4 med skala 1.1645e-6",
         {1.16451354e-06, 1.164510015e-06, 1.003143236e-06},
         {1714862.0, 1817234.0, 0},
         0.001,
         1e-9,
         1e-9,
         5e-10,
         5e-10},
        // A height unit within 1e-7 of the plane unit is read back as the
        // plane unit: one unit for all three, the plane's points on it.
        {"høyder finere enn fin planenhet", {1e-9, 1e-9, 1e-10}, {500000, 6600000, 0}, 0.001, 1e-9, 1e-9, 0, 5e-10},
        {"grov skala 5000", {5000, 5000, 0.001}, {500000, 6600000, -10}, 0.001, 0.01, 0.001, 0, 0},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        const LasEnheter e = LasEnhet(hode(tf.skala, tf.offset), tf.system, 0, 0);
        EXPECT_TRUE(e.plan.holdes);
        EXPECT_TRUE(e.hoyde.holdes);
        EXPECT_DOUBLE_EQ(e.plan.enhet, tf.plan);
        EXPECT_DOUBLE_EQ(e.hoyde.enhet, tf.hoyde);
        EXPECT_DOUBLE_EQ(e.plan.flytt, tf.flyttPlan);
        EXPECT_DOUBLE_EQ(e.hoyde.flytt, tf.flyttHoyde);
    }
}

TEST(LasEnhet, KoordinaterIngenEnhetHolder)
{
    const LasEnheter plan = LasEnhet(hode({1e30, 1e30, 0.001}, {0, 0, 0}), 0.001, 0, 0);
    EXPECT_FALSE(plan.plan.holdes);
    const LasEnheter hoyde = LasEnhet(hode({0.01, 0.01, 1e30}, {0, 0, 0}), 0.001, 0, 0);
    EXPECT_TRUE(hoyde.plan.holdes);
    EXPECT_FALSE(hoyde.hoyde.holdes);
    // The origin counts: the base holds coordinates from it.
    EXPECT_DOUBLE_EQ(LasEnhet(hode({1e-9, 1e-9, 0.001}, {0, 0, 0}), 0.001, 1e7, 0).plan.enhet, 1e-8);
}

} // namespace
