/*
 * Drives the reader of extra points through small text files and checks the status, the table in
 * the shared state and the mode it leaves behind. The fixture writes each file to a temporary
 * folder, switches the points on through paa, and looks at t.ekstra and t.felles afterwards.
 * Coordinates are made with the library's own projection, so a point read back should give the
 * degrees it began with. The last test follows the points on into the common-point transformation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "Avvik.h"
#include "Ekstrapunkt.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Tekst.h"
#include "Tilstand.h"
#include "TmComplex.h"

namespace rvt {
namespace {

using test::kRad;

// Degrees from Greenwich to the Oslo meridian, the central meridian used here for NGO axis 3.
constexpr double kOslo = 10.72291666667;

// A point as the extra-point file holds it: EUREF89 UTM zone 32 and NGO1948
// axis 3, from geographic coordinates.
struct Rutenett {
    double eurN, eurE, ngoN, ngoE;
};
// Takes all longitudes in degrees from Greenwich and gives TmComplex the difference from the
// central meridian in radians: 10.0020 becomes 1.0020 degrees in zone 32, and NGO 10.0 becomes
// about -0.7229. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value.
Rutenett rutenett(double eurLat, double eurLon, double ngoLat, double ngoLon)
{
    Rutenett r{};
    EXPECT_EQ(TmComplex(kEurefUtm, 1, eurLat * kRad, (eurLon - 9.0) * kRad, r.eurN, r.eurE), 0);
    EXPECT_EQ(TmComplex(kNgoAkse, 1, ngoLat * kRad, (ngoLon - kOslo) * kRad, r.ngoN, r.ngoE), 0);
    return r;
}

// The tab between the two pairs makes the reader take tabs as well as blanks between words.
std::string rad(const std::string& navn, const Rutenett& r)
{
    return navn + " " + test::tall(r.eurN) + " " + test::tall(r.eurE) + "\t" + test::tall(r.ngoN) + " " +
           test::tall(r.ngoE);
}

class Ekstrapunkt_ : public ::testing::Test {
protected:
    // Each call overwrites the same file. The stream is a temporary, so it is closed and flushed
    // before the path is handed on.
    std::string skriv(const std::string& innhold)
    {
        const auto fil = mappe / "ekstra.txt";
        std::ofstream(fil, std::ios::binary) << innhold;
        return fil.string();
    }
    int16_t paa(const std::string& navn, int16_t modus = kFilOgEkstra)
    {
        return EkstrapktOn(t, navn, static_cast<int16_t>(navn.size()), modus);
    }
    // Copies exactly 8 characters, trailing blanks included, so expected names must be padded. A
    // row that does not exist throws.
    std::string navn(std::size_t i) const { return std::string(t.ekstra.rader.at(i).navn.data(), 8); }

    test::TempMappe mappe;
    Rvt2lan1Tilstand t;
    // Ends in a blank so that a test can append the column order directly.
    const std::string hode = "EKSTRAPUNKTER EUREF89 SONE 32 NGO AKSE 3 ";
    // The EUREF89 position is 0.0015 degrees north and 0.0020 degrees east of the NGO one; the
    // tests find these shifts again as dLat and dLon.
    const Rutenett a = rutenett(60.0015, 10.0020, 60.0, 10.0);
    const Rutenett b = rutenett(60.1015, 10.1020, 60.1, 10.1);
};

// The state is kept between cases, so a refused header must also empty the table: zone 36 leaves
// one row, and zone 29 right after it must leave none.
TEST_F(Ekstrapunkt_, ReadsTheHeader)
{
    struct Tilfelle {
        const char* hva;
        std::string hode;
        int32_t status;
    };
    const Tilfelle tilfeller[] = {
        {"zone 32, axis 3", hode + "P,N,E", 0},
        {"letters in small case, carriage return", "ekstra euref89 sone 32 ngo akse 3 P,N,E\r", 0},
        {"zone 36", "EUREF89 SONE 36 NGO AKSE 3 P,N,E", 0},
        {"zone 29", "EUREF89 SONE 29 NGO AKSE 3 P,N,E", kEkstraSoneAkse},
        {"zone digits not a number", "EUREF89 SONE x2 NGO AKSE 3 P,N,E", kEkstraSoneAkse},
        {"axis 9", "EUREF89 SONE 32 NGO AKSE 9 P,N,E", kEkstraSoneAkse},
        {"no zone letters", "EUREF89 Z 32 NGO AKSE 3 P,N,E", kEkstraFormat},
        {"no axis letters after the zone", "NGO AKSE 3 EUREF89 SONE 32 P,N,E", kEkstraFormat},
        {"zone letters only at column 70", std::string(69, ' ') + "SO AKSE 3 P,N,E", kEkstraFormat},
        {"no column order", hode + "N;E", kEkstraFormat},
    };
    for (const Tilfelle& c : tilfeller) {
        const std::string fil = skriv(c.hode + "\n" + rad("A", a) + "\n");
        EXPECT_EQ(paa(fil), c.status) << c.hva;
        EXPECT_EQ(t.ekstra.rader.size(), c.status == 0 ? 1u : 0u) << c.hva;
    }
    EXPECT_EQ(paa(skriv("")), kEkstraTom);
}

TEST_F(Ekstrapunkt_, ReadsTheRecordsInTheirOrder)
{
    // Names first, names last, no names.
    ASSERT_EQ(paa(skriv(hode + "P,N,E\n" + rad("PUNKT-A-LANGT", a) + " x y\n" + rad("B", b) + "\n")), 0);
    ASSERT_EQ(t.ekstra.rader.size(), 2u);
    EXPECT_EQ(navn(0), "PUNKT-A-");
    EXPECT_EQ(navn(1), "B       ");
    // Refers into the table, so it must not be used after the next call of paa.
    const FpPunkt& p = t.ekstra.rader[0];
    EXPECT_NEAR(p.ngoLat, 60.0, 1e-8);
    EXPECT_NEAR(p.ngoLon, 10.0, 1e-8);
    // The table holds the shift EUREF89 minus NGO1948 in degrees: 60.0015 - 60.0.
    EXPECT_NEAR(p.dLat, 0.0015, 1e-8);
    EXPECT_NEAR(p.dLon, 0.0020, 1e-8);
    EXPECT_EQ(p.klasse, 1);

    const std::string baklengs = test::tall(a.eurN) + " " + test::tall(a.eurE) + " " + test::tall(a.ngoN) + " " +
                                 test::tall(a.ngoE) + " SIST";
    ASSERT_EQ(paa(skriv(hode + "N,E,P\r\n" + baklengs + "\r\n")), 0);
    EXPECT_EQ(navn(0), "SIST    ");
    const std::string uten = test::tall(a.eurN) + " " + test::tall(a.eurE) + " " + test::tall(a.ngoN) + " " +
                             test::tall(a.ngoE);
    // Two identical records both stay in the table; the reading itself drops no repeats.
    ASSERT_EQ(paa(skriv(hode + "N,E\n" + uten + "\n" + uten + "\n")), 0);
    EXPECT_EQ(t.ekstra.rader.size(), 2u);
    EXPECT_EQ(navn(1), "        ");
}

TEST_F(Ekstrapunkt_, SkipsStopsAndFails)
{
    // A record that begins with a blank is skipped, a north of 0 ends the data.
    ASSERT_EQ(paa(skriv(hode + "P,N,E\n " + rad("A", a) + "\n\n" + rad("B", b) + "\nC 0.0 1 2 3\n" + rad("D", a) + "\n")),
              0);
    // Only B counts: A begins with a blank, the empty line is passed over, and D comes after the
    // record that ends the data.
    ASSERT_EQ(t.ekstra.rader.size(), 1u);
    EXPECT_EQ(navn(0), "B       ");
    // A number that cannot be read: the rows before it stay.
    EXPECT_EQ(paa(skriv(hode + "P,N,E\n" + rad("A", a) + "\nB 1.0x 2 3 4\n" + rad("C", b) + "\n")), kEkstraFormat);
    EXPECT_EQ(t.ekstra.rader.size(), 1u);
    // A record with too few words.
    EXPECT_EQ(paa(skriv(hode + "P,N,E\nA 6650000 500000\n")), kEkstraFormat);
}

// The 2501st record gives the status for a full table, but the 2500 already read are kept.
TEST_F(Ekstrapunkt_, HoldsAtMost2500Points)
{
    std::string innhold = hode + "P,N,E\n";
    for (int i = 0; i < 2501; ++i)
        innhold += rad("P" + std::to_string(i), a) + "\n";
    EXPECT_EQ(paa(skriv(innhold)), kEkstraFull);
    EXPECT_EQ(t.ekstra.rader.size(), 2500u);
}

TEST_F(Ekstrapunkt_, NamesModesAndMissingFiles)
{
    const std::string fil = skriv(hode + "P,N,E\n" + rad("A", a) + "\n");
    // A name length of 256 is refused, whatever the real length of the name is.
    EXPECT_EQ(EkstrapktOn(t, fil, 256, 1), 1);
    EXPECT_EQ(paa((mappe / "mangler.txt").string()), 5);
    // A file that does not open must not leave its name in the state.
    EXPECT_EQ(utenHaleblanke({t.ekstra.navn.data(), t.ekstra.navn.size()}), "");
    EXPECT_EQ(paa(fil, 3), kEkstraModus);
    // Neither the missing file nor the unknown mode 3 may change the mode in force.
    EXPECT_EQ(t.felles.modus, kBareFil);
    // Mode 0 names the file and reads nothing.
    EXPECT_EQ(paa(fil, kBareFil), 0);
    EXPECT_TRUE(t.ekstra.rader.empty());
    EXPECT_EQ(paa(fil, kBareEkstra), 0);
    EXPECT_EQ(t.felles.modus, kBareEkstra);
    // The working set has to be built again, or the transformation would go on with points chosen
    // under the earlier mode.
    EXPECT_FALSE(t.felles.bygget);
    EkstrapktOff(t);
    EXPECT_EQ(t.felles.modus, kBareFil);
    EXPECT_EQ(t.ekstra.rader.size(), 1u);   // the table stays until the next reading
}

// The extra points join the national points, or serve alone.
TEST_F(Ekstrapunkt_, ServeTheCommonPointTransformation)
{
    // The national points cover 59.5 to 61 N and the extra ones 62 to 63 N, so 60.0 N and 62.5 N
    // each have points from one source only. Status -4 then tells that points were used, -7 that
    // the Helmert was.
    const auto nasjonale = test::lagFellesPunkter(59.5, 61.0, 0.05, 9.5, 11.5, 0.07);
    test::skrivFellesPunktFil(mappe / "lan1_fellesp.bin", nasjonale);
    skrivBlankfylt(t.fellesPunktFil.data(), t.fellesPunktFil.size(), (mappe / "lan1_fellesp.bin").string());
    std::string innhold = hode + "P,N,E\n";
    for (const auto& p : test::lagFellesPunkter(62.0, 63.0, 0.05, 9.7, 11.0, 0.07))
        innhold += rad("E", rutenett(p.eurLat, p.eurLon, p.ngoLat, p.ngoLon)) + "\n";
    const std::string fil = skriv(innhold);

    auto status = [&](double lat, double lon) {
        double la = 0, lo = 0;
        int32_t hjelp = 1;
        return FellesPunktTrans(t, 0, lat * kRad, lon * kRad, la, lo, hjelp);
    };
    EXPECT_EQ(status(62.5, 10.3), -7);
    EXPECT_EQ(status(60.0, 10.3), -4);
    ASSERT_EQ(paa(fil, kFilOgEkstra), 0);
    EXPECT_EQ(status(62.5, 10.3), -4);
    EXPECT_EQ(status(60.0, 10.3), -4);
    ASSERT_EQ(paa(fil, kBareEkstra), 0);
    EXPECT_EQ(status(62.5, 10.3), -4);
    EXPECT_EQ(status(60.0, 10.3), -7);
    EkstrapktOff(t);
    EXPECT_EQ(status(62.5, 10.3), -7);
    EXPECT_EQ(status(60.0, 10.3), -4);
    // Extra points alone, and none in the file: the Helmert everywhere.
    ASSERT_EQ(paa(skriv(hode + "P,N,E\n"), kBareEkstra), 0);
    // The national file is still named, yet 60.0 N gets no points from it in this mode.
    EXPECT_EQ(status(60.0, 10.3), -7);
}

} // namespace
} // namespace rvt
