#include "ProjReferanse.h"

#include <proj.h>

#include <stdexcept>

namespace rvt::test {

ProjReferanse::ProjReferanse(const std::string& fra, const std::string& til)
{
    ctx_ = proj_context_create();
    proj_log_level(ctx_, PJ_LOG_NONE);
    proj_context_set_enable_network(ctx_, 0);
    if (til.empty()) {
        pj_ = proj_create(ctx_, fra.c_str());
    } else {
        PJ* raw = proj_create_crs_to_crs(ctx_, fra.c_str(), til.c_str(), nullptr);
        if (raw != nullptr) {
            pj_ = proj_normalize_for_visualization(ctx_, raw);
            proj_destroy(raw);
        }
    }
    if (pj_ == nullptr) {
        proj_context_destroy(ctx_);
        throw std::runtime_error("PROJ cannot make " + fra + " -> " + til);
    }
}

ProjReferanse::~ProjReferanse()
{
    proj_destroy(pj_);
    proj_context_destroy(ctx_);
}

ProjReferanse::Punkt ProjReferanse::forover(double x, double y, double z) const { return forover(x, y, z, 0.0); }

ProjReferanse::Punkt ProjReferanse::bakover(double x, double y, double z) const { return bakover(x, y, z, 0.0); }

ProjReferanse::Punkt ProjReferanse::forover(double x, double y, double z, double t) const
{
    const PJ_COORD c = proj_trans(pj_, PJ_FWD, proj_coord(x, y, z, t));
    return {c.xyzt.x, c.xyzt.y, c.xyzt.z};
}

ProjReferanse::Punkt ProjReferanse::bakover(double x, double y, double z, double t) const
{
    const PJ_COORD c = proj_trans(pj_, PJ_INV, proj_coord(x, y, z, t));
    return {c.xyzt.x, c.xyzt.y, c.xyzt.z};
}

ProjReferanse::Faktorer ProjReferanse::faktorer(double lon, double lat) const
{
    const PJ_FACTORS f = proj_factors(pj_, proj_coord(lon, lat, 0, 0));
    return {f.meridian_convergence, f.meridional_scale};
}

} // namespace rvt::test
