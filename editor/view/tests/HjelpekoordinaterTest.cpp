// Map-sheet corners by name: a stand-in corners entry and transformation for
// the correction table, the failures and the transformation error; the real
// map-sheet library and transformation library of the build tree against
// PROJ.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "DynLib.h"
#include "Hjelpekoordinater.h"
#include "KovlaTestHjelp.h"
#include "ProjReferanse.h"
#include "Utf.h"
#include "cTransDll.h"

namespace {

// What the stand-in corners entry answers.
struct HjkStubSvar {
    int16_t koordsys = 23;
    int32_t svar = 1;
    std::string melding;
    std::string sistNavn;
};
HjkStubSvar hjkStub;

constexpr std::array<double, 4> kStubOst{400000, 410000, 400000, 410000};
constexpr std::array<double, 4> kStubNord{7550000, 7550000, 7540000, 7540000};

int32_t hjkStubHjorner(const char* name, int16_t* system, char* cornerNames, double* east, double* north,
                       char* message, int32_t messageSize)
{
    hjkStub.sistNavn = name;
    if (hjkStub.svar != 1) {
        std::strncpy(message, hjkStub.melding.c_str(), static_cast<size_t>(messageSize) - 1);
        return hjkStub.svar;
    }
    *system = hjkStub.koordsys;
    const char* navn[] = {"\xd8V.hj", "\xd8H.hj", "NV.hj", "NH.hj"};
    for (int i = 0; i < 4; ++i) {
        if (cornerNames)
            std::strcpy(cornerNames + 6 * i, navn[i]);
        east[i] = kStubOst[static_cast<size_t>(i)];
        north[i] = kStubNord[static_cast<size_t>(i)];
    }
    return 1;
}

// A transformation that adds the target system to east and fails with
// status 7 on the call `feilVed` (1-based; 0 never).
int hjkTransKall = 0;
int hjkTransFeilVed = 0;
void hjkStubTrans(int16_t* fraSys, double* nord, double* ost, double*, int16_t* tilSys, double* utNord, double* utOst,
                  double*, int16_t* status)
{
    ++hjkTransKall;
    if (hjkTransKall == hjkTransFeilVed) {
        *status = 7;
        return;
    }
    *utNord = *nord + 1.0;
    *utOst = *ost + 1000.0 * (*tilSys - *fraSys);
    *status = 0;
}

class StubTrans final : public CZozoTransHolder {};

class HjelpekoordinaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        hjkStub = {};
        hjkTransKall = 0;
        hjkTransFeilVed = 0;
        trans.SettZozoTrans(&hjkStubTrans);
        ost.fill(-1);
        nord.fill(-1);
    }
    bool kall(std::u16string_view navn, int16_t& sys, cHjorneEtiketter* etiketter = nullptr)
    {
        return ViHjelpekoordinater(cKartbladKilde{&hjkStubHjorner, &trans}, navn, sys, etiketter, ost, nord);
    }

    StubTrans trans;
    std::array<double, 4> ost{}, nord{};
    BoksOpptak bokser;
};

TEST_F(HjelpekoordinaterTest, RettingstabellenGjelderBareRiktigSystem)
{
    const struct {
        const char16_t* navn;
        int16_t returnert;
        bool rettet;
        size_t hjorne;
        double ost, nord;
    } tabell[] = {
        {u"1031-2", 23, true, 2, 425505, 7543930},
        {u"1031-2", 22, false, 2, 0, 0},
        {u"1532-3", 24, true, 3, 427126, 7599665},
        {u"2535-4", 26, true, 2, 410209, 7795524},
        {u"2535-4", 23, false, 2, 0, 0},
        // Not in the table, and no "-" at the fifth place: the table is skipped.
        {u"1031-3", 23, false, 2, 0, 0},
        {u"10312", 23, false, 2, 0, 0},
        {u"1031", 23, false, 2, 0, 0},
    };
    for (const auto& t : tabell) {
        hjkStub.koordsys = t.returnert;
        int16_t sys = 0;
        ASSERT_TRUE(kall(t.navn, sys)) << plat::toUtf8(t.navn);
        EXPECT_EQ(sys, t.returnert);
        for (size_t i = 0; i < 4; ++i) {
            const bool denne = t.rettet && i == t.hjorne;
            EXPECT_EQ(ost[i], denne ? t.ost : kStubOst[i]) << plat::toUtf8(t.navn) << " " << i;
            EXPECT_EQ(nord[i], denne ? t.nord : kStubNord[i]) << plat::toUtf8(t.navn) << " " << i;
        }
    }
    EXPECT_EQ(hjkTransKall, 0);
    EXPECT_EQ(KartbladRettinger().size(), 10u);
}

TEST_F(HjelpekoordinaterTest, EtiketterOgNavnSomAatteBitersTekst)
{
    cHjorneEtiketter etiketter;
    int16_t sys = 0;
    ASSERT_TRUE(kall(u"CØ123-5-2", sys, &etiketter));
    EXPECT_EQ(hjkStub.sistNavn, "C\xd8" "123-5-2");
    EXPECT_EQ(etiketter, (cHjorneEtiketter{u"ØV.hj", u"ØH.hj", u"NV.hj", u"NH.hj"}));
}

TEST_F(HjelpekoordinaterTest, TransformererTilOnsketSystem)
{
    // Wanted equal to the sheet's own: nothing transformed.
    int16_t sys = 23;
    ASSERT_TRUE(kall(u"1031-2", sys));
    EXPECT_EQ(sys, 23);
    EXPECT_EQ(hjkTransKall, 0);
    // Another system: the four corners, the corrected one included.
    sys = 25;
    ASSERT_TRUE(kall(u"1031-2", sys));
    EXPECT_EQ(sys, 25);
    EXPECT_EQ(hjkTransKall, 4);
    EXPECT_EQ(ost[2], 425505 + 2000.0);
    EXPECT_EQ(nord[2], 7543930 + 1.0);
    EXPECT_EQ(ost[0], kStubOst[0] + 2000.0);
    EXPECT_TRUE(bokser.Bokser().empty());
}

TEST_F(HjelpekoordinaterTest, TransformasjonsfeilStopperOgMeldesEnGang)
{
    hjkTransFeilVed = 2;
    int16_t sys = 22;
    EXPECT_FALSE(kall(u"1233-3", sys));
    EXPECT_EQ(sys, 22);
    EXPECT_EQ(hjkTransKall, 2);
    EXPECT_EQ(ost[0], kStubOst[0] - 1000.0); // the first one done
    EXPECT_EQ(ost[1], kStubOst[1]);          // the failing one and the rest not
    EXPECT_EQ(ost[3], kStubOst[3]);
    const auto b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u);
    // The library's status, in the text the table has for it.
    EXPECT_NE(b[0].tekst.find(u"RVTRANS: feil nr. 7"), std::u16string::npos) << plat::toUtf8(b[0].tekst);
    EXPECT_EQ(b[0].tekst.find(u"Hjelpetekst mangler"), std::u16string::npos) << plat::toUtf8(b[0].tekst);
    EXPECT_NE(b[0].tekst.find(u"(Feil ved bruk av RVTRANS)"), std::u16string::npos);
}

TEST_F(HjelpekoordinaterTest, UtenTransformasjonErSvaretNei)
{
    // Corners in the sheet's system must not pass for the wanted one.
    StubTrans tom;
    int16_t sys = 22;
    EXPECT_FALSE(ViHjelpekoordinater(cKartbladKilde{&hjkStubHjorner, &tom}, u"1031-2", sys, nullptr, ost, nord));
    sys = 22;
    EXPECT_FALSE(ViHjelpekoordinater(cKartbladKilde{&hjkStubHjorner, nullptr}, u"1031-2", sys, nullptr, ost, nord));
    // Without the map-sheet library nothing is found.
    sys = 0;
    EXPECT_FALSE(ViHjelpekoordinater(cKartbladKilde{}, u"1031-2", sys, nullptr, ost, nord));
    EXPECT_EQ(sys, 0);
}

TEST_F(HjelpekoordinaterTest, UkjentBladSkrivesTilFeilstrommen)
{
    hjkStub.svar = 0;
    hjkStub.melding = "Ukjent kartblad";
    int16_t sys = 23;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kall(u"9999-9", sys));
    const std::string feil = testing::internal::GetCapturedStderr();
    EXPECT_EQ(feil, "\nFeil i hjørnekoordinatberegning for kartblad \"9999-9\":  \"Ukjent kartblad\"\n");
    EXPECT_EQ(sys, 0);
    // Without a text from the library nothing is written.
    hjkStub.melding.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kall(u"9999-9", sys));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(HjelpekoordinaterTest, ProgrammetsKildeBrukes)
{
    SettKartbladKilde({&hjkStubHjorner, &trans});
    int16_t sys = 0;
    EXPECT_TRUE(ViHjelpekoordinater(u"1031-2", sys, nullptr, ost, nord));
    EXPECT_EQ(sys, 23);
    SettKartbladKilde({});
    EXPECT_FALSE(ViHjelpekoordinater(u"1031-2", sys, nullptr, ost, nord));
}

// The real libraries: a sheet of the shipped tables in its own zone 32
// (system 22), and its corners transformed to zone 33 agree with PROJ.
TEST(HjelpekoordinaterEkte, DunselOgRvtransMotProj)
{
    TestMappe();
    const auto dunsel = plat::DynLib::open(plat::DynLib::find(ZS_BINDIR, "Dunsel_Release"));
    ASSERT_NE(dunsel, nullptr);
    auto* hjorner = dunsel->function<dunsel::GetCorners*>("TRC_GetCorners");
    ASSERT_NE(hjorner, nullptr);
    cTransDll trans;
    ASSERT_TRUE(trans.LastFra(ZS_BINDIR, u"RVT2LAN1_64", cTransDll::kDatafil, u"Fellespunkt.txt"));

    std::array<double, 4> ost32{}, nord32{}, ost33{}, nord33{};
    int16_t sys = 0;
    cHjorneEtiketter etiketter;
    ASSERT_TRUE(ViHjelpekoordinater({hjorner, &trans}, u"1814-1", sys, &etiketter, ost32, nord32));
    EXPECT_EQ(sys, 22);
    EXPECT_EQ(etiketter[0], u"ØV.hj");
    // Upper left is north-west of lower right.
    EXPECT_LT(ost32[0], ost32[3]);
    EXPECT_GT(nord32[0], nord32[3]);

    sys = 23;
    ASSERT_TRUE(ViHjelpekoordinater({hjorner, &trans}, u"1814-1", sys, nullptr, ost33, nord33));
    EXPECT_EQ(sys, 23);
    const rvt::test::ProjReferanse proj("EPSG:25832", "EPSG:25833");
    for (size_t i = 0; i < 4; ++i) {
        const auto p = proj.forover(ost32[i], nord32[i]);
        EXPECT_NEAR(ost33[i], p.x, 0.01) << i;
        EXPECT_NEAR(nord33[i], p.y, 0.01) << i;
    }
    // Unknown sheets fail.
    sys = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ViHjelpekoordinater({hjorner, &trans}, u"9999-9", sys, nullptr, ost33, nord33));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("9999-9"), std::string::npos);
}

} // namespace
