// The fetch's clip through the checks library: the adapter opens the
// unclipped file in a base of its own and reports success only when the clip
// entry ended "ferdig".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CTirbo.h"
#include "GavloHent.h"
#include "KovlaGavlo.h"
#include "Folders.h"
#include "RED_Klipp.h"

namespace fs = std::filesystem;

namespace {

struct GavloKlippFixtur : ::testing::Test {
    fs::path mappe;
    // A folder of its own: other runs of the test on the machine use theirs.
    void SetUp() override { mappe = plat::makeTempFolder("gavloklipp-"); }
    void TearDown() override { fs::remove_all(mappe); }
    // An extract file: a square surface of 0..1000.
    fs::path Inn()
    {
        const fs::path f = mappe / "a__temp.SOS";
        EXPECT_TRUE(Gavlo_SkrivUtsnitt(f, 22, {0, 1000, 1000, 0, 0}, {0, 0, 1000, 1000, 0}));
        return f;
    }
    // What the clip entry itself says of the same file and polygon.
    static RED_KLIPP_UTFALL Direkte(const fs::path& inn, const fs::path& ut, const std::vector<double>& ost,
                                    const std::vector<double>& nord)
    {
        CTirbo base;
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        if (!base.LC_OpenSos(inn.u16string(), LC_IDX_BYGG, 0, &fil, &status) || !fil)
            return RED_KLIPP_UTFALL::UtfilIkkeLaget;
        const auto u =
            RED_KlippPolygon(base, fil, ut.u16string(), ost.data(), nord.data(), static_cast<int32_t>(ost.size()));
        base.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
        return u;
    }
};

} // namespace

TEST_F(GavloKlippFixtur, UtfallFolgerKlippet)
{
    const fs::path inn = Inn();
    const std::vector<double> ost{100, 600, 600, 100, 100}, nord{100, 100, 600, 600, 100};
    const bool ok = GavloKlippFil(inn, mappe / "a.SOS", ost, nord);
    ASSERT_TRUE(fs::exists(mappe / "a.SOS"));
    std::stringstream s;
    s << std::ifstream(mappe / "a.SOS", std::ios::binary).rdbuf();
    EXPECT_EQ(s.str().rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(s.str().find(".HODE"), std::string::npos);
    // Success exactly when the entry reports "ferdig", so a clip that only
    // wrote the head never passes for a clipped extract.
    EXPECT_EQ(ok, Direkte(inn, mappe / "b.SOS", ost, nord) == RED_KLIPP_UTFALL::Ferdig);
    EXPECT_TRUE(fs::exists(inn));
}

TEST_F(GavloKlippFixtur, FeilTabell)
{
    const fs::path inn = Inn();
    struct Tilfelle {
        const char* navn;
        fs::path inn;
        std::vector<double> ost, nord;
    };
    const Tilfelle tabell[] = {
        {"to punkt", inn, {0, 10}, {0, 10}},
        {"ulik lengde", inn, {0, 10, 10, 0}, {0, 10, 10}},
        {"ingen innfil", mappe / "finnes_ikke.SOS", {0, 10, 10, 0}, {0, 0, 10, 10}},
    };
    for (const Tilfelle& t : tabell) {
        const fs::path ut = mappe / (std::string(t.navn) + ".SOS");
        EXPECT_FALSE(GavloKlippFil(t.inn, ut, t.ost, t.nord)) << t.navn;
        EXPECT_FALSE(fs::exists(mappe / "finnes_ikke.SOS")) << t.navn;
    }
}
