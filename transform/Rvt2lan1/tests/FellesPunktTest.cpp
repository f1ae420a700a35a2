/*
 * Tests the transformation between NGO1948 and EUREF89 by common points, and below it the file
 * reader, the working set and the search. The fixture writes synthetic points to a temporary
 * folder, names that file in the state and calls through trans, which converts units and checks
 * what every call must keep. Zero or negative statuses are results: -4, -5 and -6 came from
 * points, -7 from the fixed Helmert alone. Positive ones are failures that write nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Avvik.h"
#include "FellesPunkt.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "ProjReferanse.h"
#include "Tekst.h"
#include "Tilstand.h"

namespace rvt {
namespace {

using test::FellesPunktPost;
using test::kRad;

// Degrees from Greenwich to Oslo. The file holds NGO longitudes from Oslo, while the tests think
// in degrees from Greenwich.
constexpr double kOsloFellesPunktTest = 10.722916666667;

class FellesPunktTrans_ : public ::testing::Test {
protected:
    // The RVTRANS folder is not created; it gives the state a place inside the temporary folder
    // from which neighbouring folders can be looked up.
    void SetUp() override { t.mappe = mappe.sti() / "RVTRANS"; }

    // Writes the points as the common-point file and names it.
    std::filesystem::path fil(const std::vector<FellesPunktPost>& punkter, const std::string& navn = "lan1_fellesp.bin")
    {
        const auto sti = mappe / navn;
        test::skrivFellesPunktFil(sti, punkter);
        navngi(sti.string());
        return sti;
    }
    void navngi(const std::string& navn)
    {
        skrivBlankfylt(t.fellesPunktFil.data(), t.fellesPunktFil.size(), navn);
        // Forces the next call to read the file; otherwise the working set from the file named
        // before would stay in use.
        t.felles.bygget = false;
    }
    struct Svar {
        double lat = 0, lon = 0;   // degrees
        int32_t status = 0;
    };
    // Direction 0 goes from NGO1948 to EUREF89, 1 the other way. Degrees go in and come out. The
    // start values 77 and -1 reveal a write: a result must set hjelp to 0, while a failure must
    // leave hjelp and la alone and makes this return -1 for both coordinates.
    Svar trans(int32_t retning, double lat, double lon)
    {
        Svar s{-1, -1, 0};
        double la = -1, lo = -1;
        int32_t hjelp = 77;
        s.status = FellesPunktTrans(t, retning, lat * kRad, lon * kRad, la, lo, hjelp);
        if (s.status <= 0) {
            EXPECT_EQ(hjelp, 0);
            s.lat = la / kRad;
            s.lon = lo / kRad;
        } else {
            EXPECT_EQ(hjelp, 77);
            EXPECT_EQ(la, -1);
        }
        return s;
    }
    // A lattice of points between 59.5 and 61 degrees north, 9.5 and 11.5 east.
    static const std::vector<FellesPunktPost>& gitter()
    {
        // Built once for all tests, since each build starts a cct process. The lattice has 31 rows
        // of 30 points, 930 in all, and must not be changed by a test; those that need other
        // classes take a copy.
        static const std::vector<FellesPunktPost> punkter = test::lagFellesPunkter(59.5, 61.0, 0.05, 9.5, 11.5, 0.07);
        return punkter;
    }

    test::TempMappe mappe;
    Rvt2lan1Tilstand t;
};

TEST_F(FellesPunktTrans_, InterpolatesBetweenThePointsAndReturns)
{
    fil(gitter());
    const test::FellesPunktFasit fasit;
    test::Tilfeldig tilfeldig(17);
    test::StorstAvvik fram, tilbake;
    for (int i = 0; i < 200; ++i) {
        // Kept at least 0.2 degrees inside the lattice, so that points lie on all sides.
        const double lat = tilfeldig.mellom(59.7, 60.8), lon = tilfeldig.mellom(9.8, 11.2);
        const Svar e = trans(0, lat, lon);
        ASSERT_EQ(e.status, -4);
        double fLat = 0, fLon = 0;
        fasit.euref(lat, lon, fLat, fLon);
        fram.mål(test::bakkeavstand(lat * kRad, (e.lat - fLat) * kRad, (e.lon - fLon) * kRad),
                 test::tall(lat) + " " + test::tall(lon));
        // Starts from the result just computed, so the second figure measures how well the two
        // directions undo each other, whatever error the first one had.
        const Svar n = trans(1, e.lat, e.lon);
        ASSERT_EQ(n.status, -4);
        tilbake.mål(test::bakkeavstand(lat * kRad, (n.lat - lat) * kRad, (n.lon - lon) * kRad),
                    test::tall(lat) + " " + test::tall(lon));
    }
    fram.skriv("NGO1948 to EUREF89 by collocation against the synthetic partners");
    tilbake.skriv("NGO1948 to EUREF89 and back");
    // The distortion reaches about 0.36 m, so the Helmert alone could not stay within 1 cm; the
    // points must have been used.
    EXPECT_LT(fram.verdi, 0.01) << fram.hvor;
    EXPECT_LT(tilbake.verdi, 0.002) << tilbake.hvor;
}

TEST_F(FellesPunktTrans_, PlausibleAgainstTheEpsgHelmert)
{
    // The partners carry up to 0.36 m of distortion; EPSG's NGO1948 to
    // ETRS89 (1) is good to 3 m.
    fil(gitter());
    const test::ProjReferanse epsg("EPSG:4817", "EPSG:4258");
    test::Tilfeldig tilfeldig(23);
    test::StorstAvvik avvik;
    for (int i = 0; i < 100; ++i) {
        const double lat = tilfeldig.mellom(59.6, 60.9), lon = tilfeldig.mellom(9.6, 11.4);
        const Svar e = trans(0, lat, lon);
        ASSERT_EQ(e.status, -4);
        // EPSG:4817 counts its longitudes from Oslo, so the meridian is taken off before the call.
        const auto p = epsg.forover(lon - kOsloFellesPunktTest, lat);
        avvik.mål(test::bakkeavstand(lat * kRad, (e.lat - p.y) * kRad, (e.lon - p.x) * kRad),
                  test::tall(lat) + " " + test::tall(lon));
    }
    avvik.skriv("NGO1948 to EUREF89 by collocation against EPSG's 3 m Helmert");
    EXPECT_LT(avvik.verdi, 3.0) << avvik.hvor;
}

TEST_F(FellesPunktTrans_, ReproducesACommonPoint)
{
    const auto& punkter = gitter();
    fil(punkter);
    // With 30 points to a row, number 400 is row 13, column 10, counted from 0: 60.15 N 10.2 E,
    // well inside the lattice.
    const FellesPunktPost& p = punkter[400];
    const Svar e = trans(0, p.ngoLat, p.ngoLon);
    // 1e-9 degrees is about 0.1 mm, so at a common point its own shift must come back practically
    // unchanged.
    EXPECT_NEAR(e.lat, p.eurLat, 1e-9);
    EXPECT_NEAR(e.lon, p.eurLon, 1e-9);
    const Svar n = trans(1, p.eurLat, p.eurLon);
    EXPECT_NEAR(n.lat, p.ngoLat, 1e-9);
    EXPECT_NEAR(n.lon, p.ngoLon, 1e-9);
}

TEST_F(FellesPunktTrans_, FarFromThePointsFallsBackOnTheHelmert)
{
    fil(gitter());
    const test::ProjReferanse helmert(test::helmertNgoEurefPipeline());
    test::StorstAvvik avvik;
    // All three lie degrees away from the lattice, too far for any point to take part.
    for (const auto& [lat, lon] : {std::pair{66.0, 14.0}, std::pair{59.5, 5.5}, std::pair{70.0, 25.0}}) {
        const Svar e = trans(0, lat, lon);
        EXPECT_EQ(e.status, -7);
        const auto p = helmert.forover(lon, lat);
        avvik.mål(test::bakkeavstand(lat * kRad, (e.lat - p.y) * kRad, (e.lon - p.x) * kRad),
                  test::tall(lat) + " " + test::tall(lon));
        const Svar n = trans(1, e.lat, e.lon);
        // The way back must fall back too; a Helmert in one direction and points in the other
        // would not close to within 1 mm.
        EXPECT_EQ(n.status, -7);
        EXPECT_LT(test::bakkeavstand(lat * kRad, (n.lat - lat) * kRad, (n.lon - lon) * kRad), 0.001);
    }
    avvik.skriv("Helmert fall-back against PROJ's exact Helmert with the same parameters");
    // PROJ turns about one axis after the other as the library does.
    EXPECT_LT(avvik.verdi, 0.00001) << avvik.hvor;
    // Outside the area of the transformation: nothing written.
    EXPECT_EQ(trans(0, 50.0, 10.0).status, 19);
    EXPECT_EQ(trans(1, 60.0, -6.0).status, 19);
}

// A failed opening must not be remembered as a finished build. The file appears under the same
// name between the calls, and nothing resets the state, so the second call succeeds only if it
// tries again by itself.
TEST_F(FellesPunktTrans_, AFileThatDoesNotOpenIsTriedAgain)
{
    navngi((mappe / "mangler.bin").string());
    EXPECT_EQ(trans(0, 60.0, 10.0).status, 75);
    EXPECT_FALSE(t.felles.bygget);
    test::skrivFellesPunktFil(mappe / "mangler.bin", gitter());
    EXPECT_EQ(trans(0, 60.0, 10.0).status, -4);
    // A blank name opens nothing.
    navngi("");
    EXPECT_EQ(trans(0, 60.0, 10.0).status, 75);
}

TEST_F(FellesPunktTrans_, WithoutItsOwnNameTheFileIsLookedForBesideTheGeoid)
{
    std::filesystem::create_directories(mappe / "geo");
    test::skrivFellesPunktFil(mappe / "geo" / kFellesPunktFil, gitter());
    // HREF.bin itself is never made: only the folder in its name matters for the search.
    t.settEnhetNavn(kGeoideEnhet, (mappe / "geo" / "HREF.bin").string());
    EXPECT_EQ(trans(0, 60.0, 10.0).status, -4);

    // No geoid either: the Geoide folder beside the library's folder.
    Rvt2lan1Tilstand fersk;
    fersk.mappe = mappe.sti() / "RVTRANS";
    std::filesystem::create_directories(mappe / "Geoide");
    std::filesystem::copy_file(mappe / "geo" / kFellesPunktFil, mappe / "Geoide" / kFellesPunktFil);
    double la = 0, lo = 0;
    int32_t hjelp = 1;
    EXPECT_EQ(FellesPunktTrans(fersk, 0, 60 * kRad, 10 * kRad, la, lo, hjelp), -4);
}

// The lattice points carry no class and give -4; a class "b" point near the position turns the
// status into -5 and a class "h" point into -6. The third position lies far from both marked
// points and keeps -4.
TEST_F(FellesPunktTrans_, ClassesOfTheLastPassGiveTheStatus)
{
    std::vector<FellesPunktPost> punkter = gitter();
    // A point of class "b" at 60.0 N 9.99 E; one of class "h" at 60.5 N 10.97 E.
    for (FellesPunktPost& p : punkter) {
        // Lattice coordinates come from multiplication, so they are compared with a tolerance and
        // not for equality. 9.99 is column 7: 9.5 + 7 * 0.07.
        if (std::fabs(p.ngoLat - 60.0) < 1e-9 && std::fabs(p.ngoLon - 9.99) < 1e-9)
            p.klasse = "b";
        if (std::fabs(p.ngoLat - 60.5) < 1e-9 && std::fabs(p.ngoLon - 10.97) < 1e-9)
            p.klasse = "h";
    }
    fil(punkter);
    EXPECT_EQ(trans(0, 60.0, 10.0).status, -5);
    EXPECT_EQ(trans(0, 60.5, 10.95).status, -6);
    EXPECT_EQ(trans(0, 60.7, 11.2).status, -4);
}

TEST_F(FellesPunktTrans_, RegionsUseTheirOwnClassWhereTheOutlineSaysSo)
{
    // Class-1 points over 58.5 to 59.6 N, and a second lattice of class 3
    // shifted by 0.5 m north inside region 3.
    std::vector<FellesPunktPost> punkter = test::lagFellesPunkter(58.5, 59.6, 0.05, 9.0, 10.2, 0.07);
    std::vector<FellesPunktPost> klasse3 = test::lagFellesPunkter(59.02, 59.38, 0.05, 9.32, 9.78, 0.07);
    for (FellesPunktPost& p : klasse3) {
        p.klasse = "3";
        // The shift is put on the EUREF89 side only, so a result that uses class 3 lies 0.5 m
        // north of what the synthetic partners say.
        p.eurLat += 0.5 / 111195.0;
        p.navn[0] = 'K';
    }
    for (FellesPunktPost& p : punkter)
        p.klasse = "1";
    punkter.insert(punkter.end(), klasse3.begin(), klasse3.end());
    // The two lattices overlap, so they are merged into one ascending order of latitude; the
    // stable sort keeps class 1 before class 3 at equal latitudes.
    std::stable_sort(punkter.begin(), punkter.end(),
                     [](const FellesPunktPost& a, const FellesPunktPost& b) { return a.ngoLat < b.ngoLat; });
    fil(punkter);

    // Without the outline file the region cannot be told.
    EXPECT_EQ(trans(0, 59.2, 9.55).status, 77);
    // Away from the regions' extents the outline is not needed.
    EXPECT_EQ(trans(0, 59.55, 9.55).status, -4);
    // A file that cannot be read.
    std::ofstream(mappe / kOmrGrenserFil) << "OMRADE 3 2\n59 9.5\n";
    EXPECT_EQ(trans(0, 59.2, 9.55).status, 78);

    // Replaces the broken file. The state is not reset in between, so neither of the two failures
    // may have stuck.
    test::skrivOmrGrenser(mappe.sti());
    const test::FellesPunktFasit fasit;
    double fLat = 0, fLon = 0;
    fasit.euref(59.2, 9.55, fLat, fLon);
    const Svar inne = trans(0, 59.2, 9.55);
    EXPECT_EQ(inne.status, -4);
    // Class 1 points lie around here as well. Had any been mixed in, the difference would fall
    // below 0.5 m.
    EXPECT_NEAR((inne.lat - fLat) * 111195.0, 0.5, 0.01);   // class 3 only
    fasit.euref(59.2, 9.2, fLat, fLon);
    const Svar ute = trans(0, 59.2, 9.2);   // in region 3's extent, outside its outline
    EXPECT_EQ(ute.status, -4);
    // The shift is gone, so the class 3 points close by were left out on this side of the outline.
    EXPECT_NEAR((ute.lat - fLat) * 111195.0, 0.0, 0.05);
}

// Ten records are written and six read. The blank one and the one that begins with a tab are
// skipped, and a EUREF89 latitude of 0 in H ends the reading, so the last record is never reached.
// Leading blanks, by contrast, do no harm to F.
TEST(FellesPunktFil, ReadsItsRecords)
{
    test::TempMappe mappe;
    auto post = [](const std::string& tekst) {
        std::string p = tekst;
        p.resize(95, ' ');
        return p;
    };
    const std::string gyldig = "A 60.001 10.002 60.0 -0.72";
    const std::string innhold = std::string("20240101") + post(gyldig + " 2") +   // class 2
                                post("B 60.1 10.1 60.1 -0.6 x") +             // unknown class: the one before
                                post("C 60.2 10.2 60.2 -0.5 4 extra") +       // seven fields: class 1
                                post("   ") + post("\tD 60.3 10.3 60.3 -0.4") + // skipped
                                post("E 60.4 10.4 60.4 -0.3 b\r") +           // carriage return
                                post("  F 60.5 10.5 60.5 -0.2 h") +           // leading blanks
                                post("G 60.6 10.6 60.6 -0.1 3") + post("H 0.0 10.7 60.7 0.0") + post(gyldig);
    const auto fil = mappe / "f.bin";
    std::ofstream(fil, std::ios::binary) << innhold;
    std::vector<FpPunkt> p;
    ASSERT_TRUE(lesFellesPunktFil(fil, p));
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(std::string(p[0].navn.data(), 8), "A       ");
    EXPECT_EQ(p[0].klasse, 2);
    // Class x is unknown, so B takes over the 2 from A. The carried value lasts only until a
    // record settles its own class.
    EXPECT_EQ(p[1].klasse, 2);
    // C has a 4 in the sixth field, but the seventh makes the class 1.
    EXPECT_EQ(p[2].klasse, 1);
    // The letters are stored as numbers, b as 5 and h as 6.
    EXPECT_EQ(p[3].klasse, 5);
    EXPECT_EQ(p[4].klasse, 6);
    EXPECT_EQ(p[5].klasse, 3);
    EXPECT_DOUBLE_EQ(p[0].ngoLat, 60.0);
    EXPECT_DOUBLE_EQ(p[0].ngoLon, -0.72 + kOsloFellesPunktTest);
    EXPECT_DOUBLE_EQ(p[0].dLat, 60.001 - 60.0);
    // The NGO longitude is moved to Greenwich before the difference is taken: 10.002 -
    // 10.002916666667 is about -0.000917. Without the move it would be more than 10 degrees.
    EXPECT_DOUBLE_EQ(p[0].dLon, 10.002 - (-0.72 + kOsloFellesPunktTest));

    // A number that cannot be read, or the end-of-file character, ends it.
    std::ofstream(fil, std::ios::binary) << std::string("20240101") + post(gyldig) + post("B 60.x 1 2 3") + post(gyldig);
    ASSERT_TRUE(lesFellesPunktFil(fil, p));
    // The good record after the broken one is not read either, yet the reading still counts as a
    // success. The vector held six points before, so it is emptied at each reading.
    EXPECT_EQ(p.size(), 1u);
    std::ofstream(fil, std::ios::binary) << std::string("20240101") + post(gyldig) + post("\x1a") + post(gyldig);
    ASSERT_TRUE(lesFellesPunktFil(fil, p));
    EXPECT_EQ(p.size(), 1u);
    // A short last record is not read.
    std::ofstream(fil, std::ios::binary) << std::string("20240101") + post(gyldig) + gyldig;
    ASSERT_TRUE(lesFellesPunktFil(fil, p));
    EXPECT_EQ(p.size(), 1u);
    EXPECT_FALSE(lesFellesPunktFil(mappe / "ingen.bin", p));
}

// The points past the limit are left out without an error; the reading still returns true. The
// latitudes rise from 60.0 by 1e-5, so none of them is 0 and ends the reading early.
TEST(FellesPunktFil, StopsAtTwentyThousandPoints)
{
    test::TempMappe mappe;
    std::vector<FellesPunktPost> punkter(20005);
    for (std::size_t i = 0; i < punkter.size(); ++i)
        punkter[i] = {"P", 60.0 + i * 1e-5, 10.0, 60.0 + i * 1e-5, 10.0, ""};
    test::skrivFellesPunktFil(mappe / "stor.bin", punkter);
    std::vector<FpPunkt> p;
    ASSERT_TRUE(lesFellesPunktFil(mappe / "stor.bin", p));
    EXPECT_EQ(p.size(), 20000u);
}

// Checks byggArbeidssett, which both thins out repeats and orders the points before the
// transformation uses them.
TEST(FellesPunktFil, DropsPointsThatRepeatTheOneBefore)
{
    auto punkt = [](double lat, double lon, int32_t klasse) {
        FpPunkt p;
        p.ngoLat = lat;
        p.ngoLon = lon;
        p.klasse = klasse;
        return p;
    };
    Arbeidssett s;
    // Three alike in a row leave two; another class or a longitude apart stays.
    byggArbeidssett({punkt(60.0, 10.0, 1), punkt(60.0 + 1e-7, 10.0, 1), punkt(60.0 + 2e-7, 10.0, 1),
                     punkt(60.1, 10.0, 1), punkt(60.1, 10.0, 2), punkt(60.2, 10.0, 1), punkt(60.2, 10.0001, 1)},
                    s);
    // Of the first three the middle one goes. The third lies as close to the second as the second
    // to the first, yet it stays, so a dropped point does not make the next one drop. At 60.1 the
    // class differs and at 60.2 the longitude, so both pairs remain.
    EXPECT_EQ(s.ngoLat, (std::vector<double>{60.0, 60.0 + 2e-7, 60.1, 60.1, 60.2, 60.2}));
    // The working set is ordered by latitude.
    byggArbeidssett({punkt(61.0, 10.0, 1), punkt(60.0, 11.0, 1), punkt(60.5, 12.0, 1)}, s);
    EXPECT_EQ(s.ngoLat, (std::vector<double>{60.0, 60.5, 61.0}));
    // The longitudes must follow their latitudes through the sorting: 11.0 belongs to 60.0.
    // Separate lists that were sorted one by one would fail here.
    EXPECT_EQ(s.ngoLon, (std::vector<double>{11.0, 12.0, 10.0}));
}

// The search gives a starting place and not the exact one: in the ten values, 0.5 ends at 3 and
// 11.0 at 8, each short of the end of the list. A caller must look on from there in both
// directions.
TEST(BinSok, EndsWithinTwoPlacesOfTheValue)
{
    const std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Tilfelle {
        double v;
        int32_t indeks;
    };
    for (const Tilfelle& t : {Tilfelle{0.5, 3}, {3.0, 3}, {3.5, 3}, {7.2, 8}, {11.0, 8}})
        EXPECT_EQ(BinSok(a, t.v), t.indeks) << t.v;
    EXPECT_EQ(BinSok(std::vector<double>{1, 2, 3}, 2.5), 1);
    // An empty list gives 1 too, so the result does not prove that there is an element; the caller
    // has to check the size.
    EXPECT_EQ(BinSok(std::vector<double>{}, 2.5), 1);
}

} // namespace
} // namespace rvt
