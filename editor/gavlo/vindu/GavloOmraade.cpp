#include "GavloOmraade.h"

#include "cRegion.h"

#include <ogr_geometry.h>

#include <cmath>
#include <numbers>

namespace {

// Replaces the region's geometry by the one polygon, keeping its system.
void gavloOmraadeSettEnPolygon(cRegion& region, std::unique_ptr<OGRGeometry> polygon)
{
    const int16_t koordsys = region.koordsys;
    region.Tom();
    if (polygon && !polygon->IsEmpty())
        region.LeggTilGeometri(polygon.get());
    region.koordsys = koordsys;
}

} // namespace

void LagPunktbuffer(cRegion& region, bool kvadrat, double nord, double ost, int /*koordsys*/, int radius)
{
    auto ring = std::make_unique<OGRLinearRing>();
    const double r = radius;
    if (kvadrat) {
        // The corners at 45, 135, 225, 315 degrees, closed by the first again;
        // written as the exact corners so the square is axis-parallel.
        const double hjorner[5][2] = {{r, r}, {r, -r}, {-r, -r}, {-r, r}, {r, r}};
        for (const auto& h : hjorner)
            ring->addPoint(ost + h[0], nord + h[1]);
    } else {
        for (int vinkel = 0; vinkel <= 360; vinkel += 10) {
            const double v = vinkel * std::numbers::pi / 180.0;
            ring->addPoint(ost + r * std::sin(v), nord + r * std::cos(v));
        }
        ring->closeRings();
    }
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    gavloOmraadeSettEnPolygon(region, std::move(polygon));
}

void GjorKonveks(cRegion& region)
{
    const OGRMultiPolygon* geometri = region.HentGeometri();
    if (!geometri || geometri->IsEmpty())
        return;
    gavloOmraadeSettEnPolygon(region, std::unique_ptr<OGRGeometry>(geometri->ConvexHull()));
}

void GjorRektangel(cRegion& region)
{
    const OGRMultiPolygon* geometri = region.HentGeometri();
    if (!geometri || geometri->IsEmpty())
        return;
    OGREnvelope boks;
    geometri->getEnvelope(&boks);
    auto ring = std::make_unique<OGRLinearRing>();
    ring->addPoint(boks.MinX, boks.MinY);
    ring->addPoint(boks.MaxX, boks.MinY);
    ring->addPoint(boks.MaxX, boks.MaxY);
    ring->addPoint(boks.MinX, boks.MaxY);
    ring->addPoint(boks.MinX, boks.MinY);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    gavloOmraadeSettEnPolygon(region, std::move(polygon));
}
