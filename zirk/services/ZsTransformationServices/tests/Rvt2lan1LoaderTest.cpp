// The loader with the national transformation library built here, checked
// against PROJ.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <proj.h>

#include "Folders.h"
#include "zsGAVLOTrans.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDeg = M_PI / 180.0;
const fs::path kRvtrans = fs::path(ZS_BINDIR) / "RVTRANS";

// EUREF89 geographic (degrees) to EUREF89 UTM zone 32 (east, north) by PROJ.
class ProjUtm32 {
public:
    ProjUtm32()
    {
        ctx_ = proj_context_create();
        proj_log_level(ctx_, PJ_LOG_NONE);
        // Without network access the result depends only on the PROJ data installed locally.
        proj_context_set_enable_network(ctx_, 0);
        PJ* raw = proj_create_crs_to_crs(ctx_, "EPSG:4258", "EPSG:25832", nullptr);
        // EPSG:4258 has latitude first; normalising gives longitude, latitude in and east, north
        // out. It returns a new object, so raw is destroyed separately.
        pj_ = raw ? proj_normalize_for_visualization(ctx_, raw) : nullptr;
        proj_destroy(raw);
        if (!pj_)
            throw std::runtime_error("PROJ has no EPSG:4258 -> EPSG:25832");
    }
    ~ProjUtm32()
    {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    // (north, east) of latitude and longitude in degrees.
    std::pair<double, double> utm(double lat, double lon) const
    {
        // Longitude goes in first, and the result is turned round to north, east, the order that
        // Trans uses.
        const PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(lon, lat, 0, 0));
        return {c.xy.y, c.xy.x};
    }

private:
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

class RealLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        work_ = plat::makeTempFolder("zsrvt");
        // Small files made for each test: the setters need files that exist, and the point file
        // starts with the date that the first test reads back.
        std::ofstream(work_ / "HREF.bin", std::ios::binary) << "geoid";
        std::ofstream(work_ / "lan1_fellesp.bin", std::ios::binary) << "20081014" << std::string(32, '\0');
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
    std::unique_ptr<zsGAVLOTrans> loader(int from, int to, const std::string& library)
    {
        auto t = std::make_unique<zsGAVLOTrans>();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // one to return.
        EXPECT_EQ(t->SetFromSys(from), 0);
        EXPECT_EQ(t->SetToSys(to), 0);
        char routine[] = "RVTRANS";
        EXPECT_EQ(t->SetTransRutineName(routine), 0);
        EXPECT_EQ(t->SetDllPathName(library.c_str()), 0);
        EXPECT_EQ(t->SetPointFile((work_ / "lan1_fellesp.bin").c_str()), 0);
        EXPECT_EQ(t->SetHrefFile((work_ / "HREF.bin").c_str()), 0);
        return t;
    }
    // Given without "lib" and ".so", so the loader's search for the decorated name is tested too.
    std::string library() const { return (kRvtrans / "RVT2LAN1_64").string(); }

    fs::path work_;
    const ProjUtm32 proj_;
};

TEST_F(RealLibrary, LoadsAndTellsItsVersionAndPointFileDate)
{
    auto t = loader(84, 22, library());
    EXPECT_TRUE(t->IsRvtDllOK());
    EXPECT_TRUE(t->IsDefined());
    // Larger than the 256 characters that the call may fill.
    char date[300];
    EXPECT_EQ(t->GetPointFileVersion(date), 1);
    EXPECT_STREQ(date, "20081014");
    double version = 0;
    std::string text;
    EXPECT_EQ(t->GetVersion(&version, &text), 0);
    EXPECT_EQ(version, 1.459);
    // The text names the file that was found, not the shorter name that was set.
    EXPECT_EQ(text, (kRvtrans / "libRVT2LAN1_64.so").string());
}

TEST_F(RealLibrary, TheProgramsRvtransFolderServesWhenNoFolderIsSet)
{
    // A name without a folder leaves only the program's own folders to search.
    auto t = loader(84, 22, "RVT2LAN1_64");
    EXPECT_TRUE(t->IsDefined());
    double version = 0;
    std::string text;
    t->GetVersion(&version, &text);
    EXPECT_EQ(fs::path(text), fs::path(ZS_BINDIR) / "RVTRANS" / "libRVT2LAN1_64.so");
}

TEST_F(RealLibrary, EurefGeographicToUtmAndBackAgreesWithProj)
{
    auto forward = loader(84, 22, library());
    auto back = loader(22, 84, library());
    double worst = 0, worstBack = 0;
    for (double lat = 58.0; lat <= 71.0; lat += 1.3)
        for (double lon = 5.0; lon <= 12.0; lon += 0.9) {
            // The note starts at -1, so the check for 0 shows that Trans sets it.
            double n = lat * kDeg, e = lon * kDeg, h = 25.0, note = -1;
            ASSERT_EQ(forward->Trans(&n, &e, &h, &note), 0) << lat << " " << lon;
            EXPECT_EQ(note, 0);
            EXPECT_EQ(h, 25.0);
            const auto [pn, pe] = proj_.utm(lat, lon);
            worst = std::max(worst, std::hypot(n - pn, e - pe));
            // n and e now hold the metres from the forward call, so this is a true round trip and
            // has to come after the comparison with PROJ.
            ASSERT_EQ(back->Trans(&n, &e, &h, &note), 0);
            // A degree of longitude shrinks with the cosine of the latitude; scaling by it makes
            // both differences comparable as distances.
            worstBack = std::max(worstBack, std::hypot(n / kDeg - lat, (e / kDeg - lon) * std::cos(lat * kDeg)));
        }
    EXPECT_LT(worst, 0.001);            // metres
    EXPECT_LT(worstBack, 1e-8);         // degrees, about 1 mm
}

TEST_F(RealLibrary, TheLibrarysFailuresComeBackNegated)
{
    // Toward ED50 far outside the area where ED50 and EUREF89 are joined (90).
    auto t = loader(84, 32, library());
    // Latitude 10, longitude 100: a failure of the library itself, not one found by the loader
    // beforehand.
    double n = 10 * kDeg, e = 100 * kDeg, h = 0, note = -1;
    const int status = t->Trans(&n, &e, &h, &note);
    EXPECT_EQ(status, -90);
    EXPECT_EQ(note, 0);
}

TEST_F(RealLibrary, LoadersOnSeveralThreadsAgreeWithProj)
{
    constexpr int kThreads = 4;
    constexpr int kPoints = 200;
    struct Point {
        double lat, lon, north, east;
    };
    // Zone 31 + i: the same positions as in zone 32, shifted by the difference
    // of the central meridians.
    std::vector<std::vector<Point>> points(kThreads);
    std::vector<std::unique_ptr<zsGAVLOTrans>> loaders;
    for (int i = 0; i < kThreads; ++i) {
        // Code 21 + i is zone 31 + i, so the loaders differ in target zone while sharing one
        // library and its files.
        loaders.push_back(loader(84, 21 + i, library()));
        const double centre = 3.0 + 6.0 * i;
        for (int j = 0; j < kPoints; ++j) {
            const double lat = 58.0 + 0.05 * j, lon = centre - 2.0 + 0.02 * j;
            // Example for i = 2: zone 33 has its centre at 15, so longitude 13 is looked up at 13
            // - 6 = 7, equally far west of zone 32's centre at 9. Both zones give the same east
            // and north there.
            const auto [pn, pe] = proj_.utm(lat, lon - (centre - 9.0));
            points[static_cast<std::size_t>(i)].push_back({lat, lon, pn, pe});
        }
    }
    // One slot per thread, sized before the threads start, so they need no lock of their own.
    std::vector<double> worst(kThreads, 0.0);
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Failures are counted here and checked after the join, which keeps the test's
            // assertions on the main thread.
            const auto k = static_cast<std::size_t>(i);
            for (const Point& p : points[k]) {
                double n = p.lat * kDeg, e = p.lon * kDeg, h = 0, note = 0;
                if (loaders[k]->Trans(&n, &e, &h, &note) != 0)
                    ++failures[k];
                else
                    worst[k] = std::max(worst[k], std::hypot(n - p.north, e - p.east));
            }
        });
    // The threads hold references to local variables, so they must finish before the results are
    // read and the function ends.
    for (std::thread& th : threads)
        th.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(failures[static_cast<std::size_t>(i)], 0) << i;
        EXPECT_LT(worst[static_cast<std::size_t>(i)], 0.001) << i;
    }
}

} // namespace
