/*
 * Draws temporary figures with the drawing engine of the screen surface. The surface is looked up
 * anew in each call, so without a layer administration, a surface or an engine the call ends with
 * nothing done. Drawing and copying happen in an inner block that holds the engine's lock, and
 * SkjermTegnet is called once that block has released it. ViStrikkGjenopprett depends on the copy
 * made by ViStrikkTaKopi and given up by ViStrikkSlippKopi.
 */
#include "Strikk.h"

#include <cmath>
#include <mutex>
#include <numbers>

#include "CLagAdmin.h"
#include "GH_Tegner.h"
#include "Naermeste.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"

namespace pq = plat::qt;

namespace {

constexpr int16_t kStrikkNotXor = static_cast<int16_t>(pq::Rop2::NotXorPen);
constexpr int16_t kStrikkKopier = static_cast<int16_t>(pq::Rop2::CopyPen);

GH_Tegner* strikkMotor()
{
    cTegneflate* f = ViStrikkFlate();
    return f ? f->HentTegner() : nullptr;
}

// Solid magenta, 0.5 mm, flat ends, bevelled joins.
void strikkPenn(GH_Tegner& m)
{
    m.GH_LagPenn(static_cast<int32_t>(pq::PenStyle::Solid), static_cast<int32_t>(pq::LineCap::Flat),
                 static_cast<int32_t>(pq::LineJoin::Bevel), 50, 0, kViStrikkFarge, 0, 0, nullptr);
}

} // namespace

cTegneflate* ViStrikkFlate()
{
    CLagAdmin* admin = HentLagAdmin();
    return admin ? admin->Skjermflate() : nullptr;
}

void ViStrikkTaKopi()
{
    cTegneflate* f = ViStrikkFlate();
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return;
    std::lock_guard lock(m->Laas());
    f->LagSkjermkopi();
}

void ViStrikkGjenopprett()
{
    cTegneflate* f = ViStrikkFlate();
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return;
    {
        std::lock_guard lock(m->Laas());
        const pq::ImageBuffer* kopi = f->HentSkjermkopi();
        // Without a usable copy the picture stays as it is, and SkjermTegnet is not called.
        if (!kopi || kopi->isNull())
            return;
        m->GH_KopierInn(0, 0, kopi->width(), kopi->height(), *kopi, 0, 0, pq::BlitRop::SrcCopy);
    }
    SkjermTegnet();
}

void ViStrikkSlippKopi()
{
    cTegneflate* f = ViStrikkFlate();
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return;
    std::lock_guard lock(m->Laas());
    f->SlettSkjermkopi();
}

void ViStrikkLinje(const double* ost, const double* nord, int32_t n, bool inverter)
{
    GH_Tegner* m = strikkMotor();
    if (!m || n < 2)
        return;
    {
        std::lock_guard lock(m->Laas());
        strikkPenn(*m);
        if (inverter)
            m->GH_SettRop2(kStrikkNotXor);
        m->GH_TegnLinjer(n, ost, nord);
        // Back to plain copying after each line, since the mode stays on the engine and would make
        // later drawing invert too.
        m->GH_SettRop2(kStrikkKopier);
    }
    SkjermTegnet();
}

void ViStrikkMerke(double ost, double nord, bool sirkel)
{
    GH_Tegner* m = strikkMotor();
    if (!m)
        return;
    // 4 mm across at the map's scale.
    const double r = 0.002 * ViMaalestokk();
    {
        std::lock_guard lock(m->Laas());
        m->GH_VelgPenn(1, kViStrikkFarge, 0);
        if (sirkel) {
            m->GH_TegnBue(ost, nord, r, 0.0, 2.0 * std::numbers::pi);
        } else {
            // The arms reach r along the diagonals, so the cross fits the circle of the other
            // marker: at scale 1000, r is 2 m and d about 1.41 m.
            const double d = r / std::numbers::sqrt2;
            m->GH_TegnStrek(ost - d, nord - d, ost + d, nord + d);
            m->GH_TegnStrek(ost - d, nord + d, ost + d, nord - d);
        }
    }
    SkjermTegnet();
}

void ViStrikkFyltPolygon(const double* ost, const double* nord, int32_t n)
{
    GH_Tegner* m = strikkMotor();
    if (!m || n < 2)
        return;
    {
        std::lock_guard lock(m->Laas());
        m->GH_SettRop2(kStrikkKopier);
        m->GH_SettBakgrunnsmodus(1);
        m->GH_VelgFyll(0x8080c0, 1, static_cast<int32_t>(pq::Hatch::DiagonalCross));
        strikkPenn(*m);
        m->GH_BeginPath();
        m->GH_FlyttTil(ost[0], nord[0]);
        // The move has used point 0, so n - 1 points follow from index 1. GH_CloseFigure draws the
        // last side, so the caller need not repeat the first point.
        m->GH_TegnLinjerTil(n - 1, ost + 1, nord + 1);
        m->GH_CloseFigure();
        m->GH_StrekOgFyllSti();
    }
    SkjermTegnet();
}
