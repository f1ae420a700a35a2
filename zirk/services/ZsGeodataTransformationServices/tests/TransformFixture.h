#pragma once
// The national transformation library built here, in a folder of its own beside a
// common-point file and a height-reference file, as the services expect to find them;
// PROJ as the independent reference for EUREF89 geographic <-> UTM.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <proj.h>

#include "Folders.h"
#include "ZdiConflict.h"
#include "ZsGeodataTransformationServices.h"

inline constexpr double kDeg = M_PI / 180.0;

// EUREF89 geographic (degrees) <-> EUREF89 UTM in one zone, by PROJ.
class ProjUtm {
public:
    explicit ProjUtm(int zone)
    {
        ctx_ = proj_context_create();
        proj_log_level(ctx_, PJ_LOG_NONE);
        proj_context_set_enable_network(ctx_, 0);
        const std::string utm = "EPSG:258" + std::to_string(zone);
        PJ* raw = proj_create_crs_to_crs(ctx_, "EPSG:4258", utm.c_str(), nullptr);
        pj_ = raw ? proj_normalize_for_visualization(ctx_, raw) : nullptr;
        proj_destroy(raw);
        if (!pj_)
            throw std::runtime_error("PROJ has no EPSG:4258 -> " + utm);
    }
    ~ProjUtm()
    {
        proj_destroy(pj_);
        proj_context_destroy(ctx_);
    }
    ProjUtm(const ProjUtm&) = delete;
    ProjUtm& operator=(const ProjUtm&) = delete;

    // (east, north) of latitude and longitude in degrees.
    std::pair<double, double> utm(double lat, double lon) const
    {
        const PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(lon, lat, 0, 0));
        return {c.xy.x, c.xy.y};
    }
    // (longitude, latitude) in degrees of east and north.
    std::pair<double, double> geographic(double east, double north) const
    {
        const PJ_COORD c = proj_trans(pj_, PJ_INV, proj_coord(east, north, 0, 0));
        return {c.lp.lam, c.lp.phi};
    }

private:
    PJ_CONTEXT* ctx_ = nullptr;
    PJ* pj_ = nullptr;
};

class GeoTransformFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new std::filesystem::path(plat::makeTempFolder("zsgeotrans"));
        std::filesystem::create_symlink(std::filesystem::path(ZS_BINDIR) / "RVTRANS" / "libRVT2LAN1_64.so",
                                        *folder_ / "libRVT2LAN1_64.so");
        std::ofstream(*folder_ / "href.bin", std::ios::binary) << "geoid";
        std::ofstream(*folder_ / "points.bin", std::ios::binary) << "20081014" << std::string(32, '\0');
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        std::filesystem::remove_all(*folder_, ec);
        delete folder_;
        folder_ = nullptr;
    }

    static std::string folder() { return folder_->string(); }

    // Services set up as the access facade sets them, with this folder.
    static ZsGeodataTransformationServices services()
    {
        ZsGeodataTransformationServices s;
        s.setDLLPath(folder());
        s.setDLLName("RVT2LAN1_64");
        s.setFunctionName("RVTRANS");
        s.setPointFile("points.bin");
        s.setHRefFile("href.bin");
        return s;
    }

    static const ZdiConflict* last(const ZdiConflictSet& set)
    {
        return set.numConflicts() ? set.getConflict(static_cast<std::uint32_t>(set.numConflicts() - 1))
                                  : nullptr;
    }

    inline static std::filesystem::path* folder_ = nullptr;
};
