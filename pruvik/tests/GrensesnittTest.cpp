/*
 * Checks the exported DQC_ functions through their return codes and the values read back, and for
 * control selection through the shared state in pruvik::tilstand(). That state outlives a single
 * test, so the selection test clears the flags before each case and again at its end. The folder
 * and option tests start by reading defaults, which hold only while nothing has set those values
 * earlier in the same process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Folders.h"
#include "Pruvik.h"
#include "Utf.h"
#include "PV_Tilstand.h"

namespace {

// Gives the indices in ascending order, so the expected lists must be sorted the same way to
// compare equal.
std::vector<int> valgteFlagg() {
    std::vector<int> v;
    for (int i = 0; i < pruvik::ANT_KONTROLLFLAGG; ++i)
        if (pruvik::tilstand().kontrollValg[i])
            v.push_back(i);
    return v;
}

TEST(PruvikGrensesnitt, FolderDefaultsFollowTheProgramFolder) {
    const std::u16string prog = plat::fromUtf8(plat::programFolder().string());
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), prog + u"/def");
    EXPECT_EQ(std::u16string(DQC_getProduktKatalog()), prog + u"/def/zozo");
    EXPECT_EQ(std::u16string(DQC_getKxTellKatalog()), prog + u"/def");
    // A bracketed placeholder counts as success and gives the default, while an empty text returns
    // -1 although the next read gives the default too.
    EXPECT_EQ(DQC_setDefKatalog(u"[DEF_KATALOG]"), 0);
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), prog + u"/def");
    EXPECT_EQ(DQC_setDefKatalog(u""), -1);
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), prog + u"/def");   // refilled lazily
    EXPECT_EQ(DQC_setDefKatalog(u"/x/y"), 0);
    EXPECT_EQ(std::u16string(DQC_getDefKatalog()), u"/x/y");

    // This field has no default to fall back on, so the placeholder leaves it empty.
    EXPECT_EQ(DQC_setZozoFil(u"[ZOZOFIL]"), 0);
    EXPECT_EQ(std::u16string(DQC_getZozoFil()), u"");
    EXPECT_EQ(DQC_setZozoFil(u""), -1);
    // A path is never cut: a longer one is refused and clears the field.
    EXPECT_EQ(DQC_setZozoFil(std::u16string(259, u'a').c_str()), 0);
    EXPECT_EQ(std::u16string(DQC_getZozoFil()).size(), 259u);
    EXPECT_EQ(DQC_setZozoFil(std::u16string(400, u'a').c_str()), -1);
    EXPECT_EQ(std::u16string(DQC_getZozoFil()), u"");

    // A real name is stored first, so the empty result below shows that the placeholder clears an
    // earlier value.
    EXPECT_EQ(DQC_setProduktgruppeFil(u"PG.TXT"), 0);
    EXPECT_EQ(DQC_setProduktgruppeFil(u"[PRODUKTGRUPPE]"), 0);
    EXPECT_EQ(std::u16string(DQC_getProduktgruppeFil()), u"");
    EXPECT_EQ(DQC_setOppsettKatalog(u""), -1);
    EXPECT_NE(std::u16string(DQC_getOppsettKatalog()).find(u"ZOZO-Pruvik"), std::u16string::npos);
}

TEST(PruvikGrensesnitt, SelectionByNameAndCode) {
    struct Tilfelle {
        const char16_t* navn;
        std::vector<int> flagg;
        int16_t knute, flate;
    };
    // Flags 0 to 38, 39 in all.
    std::vector<int> alle;
    for (int i = 0; i <= 38; ++i)
        alle.push_back(i);
    // A chapter and its parts differ: "4 FLATEKONTROLL" gives flags 17 to 20 and flate 1, but "4.2
    // Flater" gives flag 19 alone and flate 0. The (-) or (+) in front makes no difference. An
    // unknown or empty name still returns 0 and selects everything.
    const Tilfelle tilfeller[] = {
        {u"   2.5 Høydeinformasjon", {11, 35, 36, 37, 38}, 0, 0},
        {u"(-) 4 FLATEKONTROLL", {17, 18, 19, 20}, 0, 1},
        {u"(+) 4 FLATEKONTROLL", {17, 18, 19, 20}, 0, 1},
        {u"   4.2 Flater", {19}, 0, 0},
        {u"   3.3 Knyttbare punkter", {16}, 1, 0},
        {u"(-) 6 STATISTIKK", {27, 28, 29, 30, 31, 32, 33}, 0, 0},
        {u"XYZ", alle, 1, 1},
        {u"", alle, 1, 1},
        {u"   4.2 flater", alle, 1, 1},   // case counts
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(plat::toUtf8(t.navn));
        ASSERT_EQ(DQC_resetKontroll(0), 0);
        EXPECT_EQ(DQC_setKontrollbyNavn(t.navn), 0);
        EXPECT_EQ(valgteFlagg(), t.flagg);
        EXPECT_EQ(pruvik::tilstand().knutepunktValgt, t.knute);
        EXPECT_EQ(pruvik::tilstand().flatekontrollValgt, t.flate);
    }
    DQC_resetKontroll(0);
    // 35 is a valid flag index but not a valid code; the two numberings are separate.
    EXPECT_EQ(DQC_setKontrollbyKode(35), -1);
    EXPECT_EQ(DQC_setKontrollbyKode(-1), -1);
    EXPECT_TRUE(valgteFlagg().empty());
    EXPECT_EQ(DQC_resetKontroll(8), -1);
    DQC_setKontrollbyKode(0);
    EXPECT_EQ(DQC_resetKontroll(2), 0);
    // Resetting group 2 must remove flags 6 to 12 and 35 to 38; the loop looks only at flags still
    // set.
    for (int f : valgteFlagg())
        EXPECT_TRUE(f < 6 || (f > 12 && f < 35)) << f;
    DQC_resetKontroll(0);
}

TEST(PruvikGrensesnitt, ControlNames) {
    EXPECT_EQ(std::u16string(DQC_getSubKontrollNavn(2, 5)), u"   2.5 Høydeinformasjon");
    // Out-of-range numbers give a null pointer, so these are compared as pointers and not turned
    // into a string, which null does not allow.
    EXPECT_EQ(DQC_getSubKontrollNavn(7, 1), nullptr);
    EXPECT_EQ(std::u16string(DQC_getSubKontrollNavn(0, 0)), u"ALLE KONTROLLER");
    EXPECT_EQ(std::u16string(DQC_getSubKontrollNavn(6, 6)), u"   6.6 Kvalitetskoder");
    EXPECT_EQ(DQC_getSubKontrollNavn(6, 7), nullptr);
    EXPECT_EQ(DQC_getSubKontrollNavn(3, -1), nullptr);
    EXPECT_EQ(std::u16string(DQC_getKontrollNavn(7)), u"7 RAPPORTERING");
    EXPECT_EQ(DQC_getKontrollNavn(8), nullptr);
}

TEST(PruvikGrensesnitt, OptionsAndNumbers) {
    EXPECT_EQ(DQC_getOpsjon(9), 1);   // "Ikke lagre indekser" on at load
    EXPECT_EQ(DQC_getOpsjon(10), -1);
    EXPECT_EQ(DQC_resetOpsjon(9), 0);
    EXPECT_EQ(DQC_getOpsjon(9), 0);
    EXPECT_EQ(DQC_setOpsjon(9), 0);
    EXPECT_EQ(DQC_getOpsjon(9), 1);
    EXPECT_EQ(DQC_setOpsjon(4), 0);
    // Option 4 and this pair of functions share one setting: a change through either is read
    // through the other.
    EXPECT_EQ(DQC_getDeaktiverBlindnode(), 1);
    EXPECT_EQ(DQC_setDeaktiverBlindnode(0), 0);
    EXPECT_EQ(DQC_getOpsjon(4), 0);
    EXPECT_EQ(DQC_resetOpsjon(-3), -1);
    EXPECT_EQ(DQC_getOpsjonNavn(10), nullptr);
    EXPECT_EQ(std::u16string(DQC_getOpsjonNavn(8)), u"Slå av AVGRENSER i flateavgr.(5.5)");

    DQC_setRkForKontroller(3);
    EXPECT_EQ(DQC_getRkForKontroller(), 3);
    // Values outside the range become 1, not the nearest limit: 4 gives 1, not 3.
    DQC_setRkForKontroller(0);
    EXPECT_EQ(DQC_getRkForKontroller(), 1);
    DQC_setRkForKontroller(4);
    EXPECT_EQ(DQC_getRkForKontroller(), 1);
    DQC_setSokeradiusKnutepktkontroll(std::nan(""));
    // NaN equals nothing, itself included, so this passes only if it was replaced by zero.
    EXPECT_EQ(DQC_getSokeradiusKnutepktkontroll(), 0.0);
    EXPECT_EQ(DQC_getMakspkt(), 20000);

    // An unknown status gives an empty text rather than null, unlike the name functions.
    EXPECT_EQ(std::u16string(DQC_getStatusTxt(10)), u"");
    EXPECT_EQ(std::u16string(DQC_getStatusTxt(-1)), u"FEIL, KONTROLLER IKKE UTFØRT ! .......");
    EXPECT_EQ(std::u16string(DQC_getVer()).size(), 24u);
}

} // namespace
