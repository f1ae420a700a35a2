// The clip edge: the ring test, inserted nodes kept in the segment index,
// the ring given back; the output file of a clip with the extract's head.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RED_Klipp.h"
#include "UT_Sti.h"
#include "cKlippekant.h"

namespace {

// Tests the clip edge on a closed 10 by 10 square, then runs whole clip jobs on a small file on
// disk. The two edge tests build their own edge from the same ring: one classifies points, the
// other inserts nodes and searches the segments again. The job test writes its input, clips it
// with good and bad arguments, and reads the bytes of the one output that was made.
OGRLinearRing klKvadrat()
{
    OGRLinearRing r;
    r.addPoint(0, 0);
    r.addPoint(10, 0);
    r.addPoint(10, 10);
    r.addPoint(0, 10);
    r.addPoint(0, 0);
    return r;
}

TEST(Klippekant, PunktIRing)
{
    cKlippekant k(22, 0.01, klKvadrat());
    // The closing point counts too, although it repeats the first.
    EXPECT_EQ(k.AntallPunkter(), 5u);
    struct {
        double x, y;
        // 1 is inside, 0 outside and -1 on the ring. The point (9.999, 9.999) is only 0.001 from
        // two sides and still counts as inside, so the 0.01 given to the edge doesn't widen the
        // ring.
        int forventet;
    } tabell[] = {{5, 5, 1}, {15, 5, 0}, {-1, 5, 0}, {0, 0, -1}, {10, 5, -1}, {5, 10, -1},
                  {5, 0, -1}, {0, 5, -1}, {5, 15, 0}, {10, 10, -1}, {9.999, 9.999, 1}};
    for (const auto& t : tabell)
        EXPECT_EQ(k.PunktIRing(t.x, t.y), t.forventet) << t.x << " " << t.y;
}

TEST(Klippekant, SettInnPunktHolderIndeksenOppdatert)
{
    cKlippekant k(22, 0.01, klKvadrat());
    std::vector<cKlippekant::Node> treff;
    ASSERT_TRUE(k.SokSegmenter(4, -1, 6, 1, treff));
    // The node found is the start of its segment, here (0,0), and std::next gives the end.
    ASSERT_EQ(treff.size(), 1u);
    cKlippekant::Node foer = treff[0];
    // Two crossings on the southern side, snapped to the unit grid.
    cKlippekant::Node ny = k.SettInnPunkt(foer, std::next(foer), 3.004, 0.0, true);
    // Starts from ny, since x 7 now lies on the piece from 3 to 10 and no longer on one that
    // begins at foer.
    k.SettInnPunkt(ny, std::next(ny), 7.0, 0.0, true);
    EXPECT_NEAR(ny->X(), 3.0, 1e-12);
    EXPECT_TRUE(ny->Merket());
    EXPECT_FALSE(k.Forste()->Merket());
    // Only the middle piece meets a box around x 5.
    ASSERT_TRUE(k.SokSegmenter(4.9, -0.1, 5.1, 0.1, treff));
    ASSERT_EQ(treff.size(), 1u);
    EXPECT_NEAR(treff[0]->X(), 3.0, 1e-12);
    EXPECT_FALSE(k.Overlapper(20, 20, 30, 30));
    const auto ring = k.LagRing();
    // Five points plus two inserted; along the southern side x runs 0, 3, 7, 10, which puts 7 at
    // index 2.
    ASSERT_EQ(ring->getNumPoints(), 7);
    EXPECT_NEAR(ring->getX(2), 7.0, 1e-12);
}

TEST(Klipp, UtfilFaarHodetOgUtfallet)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    std::string mal = (std::filesystem::temp_directory_path() / "klipptestXXXXXX").string();
    ASSERT_NE(mkdtemp(mal.data()), nullptr);
    const std::filesystem::path dir = mal;
    {
        std::ofstream f(dir / "u.sos", std::ios::binary);
        f << ".HODE\r\n..TEGNSETT ISO8859-1\r\n..GAVLO-LAG \"x\"\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
             "...ORIGO-N\xD8 0 0\r\n...ENHET 0.01\r\n..OMR\xC5" "DE\r\n...MIN-N\xD8 0 0\r\n...MAX-N\xD8 100 100\r\n"
             ".PUNKT 1:\r\n..OBJTYPE P\r\n..N\xD8\r\n100 100\r\n.SLUTT\r\n";  // ISO 8859-1
    }
    {
        CTirbo t;
        t.LC_OpenBase();
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(dir / "u.sos"), LC_IDX_BYGG, 0, &fil, &status));
        {
            // An output file already exists, and the clip has to replace its contents.
            std::ofstream gammel(dir / "ut.sos");
            gammel << "gammel";
        }
        const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
        // The count decides, not the array: two corners are no polygon.
        EXPECT_EQ(RED_KlippPolygon(t, fil, UT_FraPath(dir / "ut.sos"), x, y, 2), RED_KLIPP_UTFALL::UgyldigPolygon);
        EXPECT_EQ(RED_KlippPolygon(t, fil, UT_FraPath(dir / "ut.sos"), x, y, 4), RED_KLIPP_UTFALL::Ferdig);
        // The two failing jobs name other paths, so ut.sos still holds the finished clip when it
        // is read below.
        EXPECT_EQ(RED_KlippPolygon(t, fil, u"", x, y, 4), RED_KLIPP_UTFALL::UtfilIkkeLaget);
        EXPECT_EQ(RED_KlippPolygon(t, fil, UT_FraPath(dir / "mangler" / "ut.sos"), x, y, 4),
                  RED_KLIPP_UTFALL::UtfilIkkeLaget);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    }
    std::ifstream f(dir / "ut.sos", std::ios::binary);
    const std::string innhold((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // rfind with position 0 tests the start of the text: a byte order mark, the new character set,
    // and TRANSPAR directly after it because the GAVLO-LAG line is gone.
    EXPECT_EQ(innhold.rfind("\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR", 0), 0u) << innhold;
    EXPECT_EQ(innhold.find("GAVLO-LAG"), std::string::npos);
    EXPECT_NE(innhold.find("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n"), std::string::npos) << innhold;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
