/*
 * Wraps one PROJ transformation as a reference against which other results can be compared. The
 * constructor makes a context and a transformation that the object owns, the transform methods and
 * faktorer read them, and the destructor frees both. itrf2008TilEuref89 touches no PROJ object: it
 * composes a pipeline string that fits the constructor when `til` is empty, and the point's epoch
 * is already worked into that string.
 */
#include "ProjReferanse.h"

#include <proj.h>

#include <stdexcept>

#include "Avvik.h"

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
            // Normalising returns a second PJ, with east before north whatever order the authority
            // defines, so the raw one is freed here. If it fails, pj_ stays null and the check
            // below throws.
            pj_ = proj_normalize_for_visualization(ctx_, raw);
            proj_destroy(raw);
        }
    }
    if (pj_ == nullptr) {
        // The destructor does not run for an object whose constructor throws, so the context must
        // be freed here.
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

std::string itrf2008TilEuref89(double epoke, const std::string& fartOstNord, const std::string& fartOpp)
{
    const auto fart = [&](double aar) -> std::string {
        if (fartOstNord.empty())
            return {};
        // Without grids the step drops out. With them, epoch 2014.0 gives +dt=-4.42 in the first
        // step (2009.58 - 2014.0), and the second has +dt=-14.58 whatever the epoch.
        return " +step +proj=deformation +xy_grids=" + fartOstNord + " +z_grids=" + fartOpp + " +dt=" + tall(aar) +
               " +ellps=GRS80";
    };
    return "+proj=pipeline"
           " +step +proj=helmert +x=-0.002 +y=-0.0009 +z=-0.0047 +s=0.00094 +dx=0.0003 +t_epoch=2000"
           " +convention=position_vector" +
           fart(2009.58 - epoke) +
           " +step +proj=helmert +x=0.0001 +y=-0.0008 +z=-0.0058 +s=0.0004 +dx=-0.0002 +dy=0.0001 +dz=-0.0018"
           " +ds=0.00008 +t_epoch=2000 +convention=position_vector"
           " +step +proj=helmert +drx=0.000081 +dry=0.00049 +drz=-0.000792 +t_epoch=2009.58"
           " +convention=position_vector"
           // ITRF2000 back to ITRF2005 at the plate model's epoch 2009.58.
           " +step +inv +proj=helmert +x=-0.001816 +y=0.000158 +z=-0.023044 +s=0.0011664"
           " +convention=position_vector" +
           fart(1995.0 - 2009.58) +
           " +step +proj=helmert +x=0.125 +y=-0.0325 +z=0.07 +s=0.0045 +rx=0.0012 +ry=-0.0007 +rz=0.0024"
           " +convention=coordinate_frame";
}

} // namespace rvt::test
