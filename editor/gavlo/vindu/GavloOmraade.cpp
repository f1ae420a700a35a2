#include "GavloOmraade.h"

#include "GavloQtHjelp.h"
#include "HL_Melding.h"
#include "UT_Sti.h"
#include "cRegion.h"

#include <ogr_geometry.h>


#include <cmath>
#include <filesystem>
#include <system_error>
#include <numbers>

namespace {

// Segments per quarter circle of a buffer.
constexpr int kGavloBufferSegmenter = 30;


// Replaces the region's geometry by the one polygon (its system stays).
void gavloOmraadeSettEnPolygon(cRegion& region, std::unique_ptr<OGRGeometry> polygon)
{
    region.Tom();
    if (polygon && !polygon->IsEmpty())
        region.LeggTilGeometri(polygon.get());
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

bool LesPolygonerFraFil(std::u16string_view navn, std::u16string_view attributt,
                        const std::vector<std::u16string>& verdier, double buffer, cRegion& region, int koordsys)
{
    GavloVent vent;
    region.Tom();
    // The file the user named, in whatever letter case.
    const std::u16string fil = UT_FinnUansettStorrelse(navn);
    // The reader would make a missing file as a new one.
    std::error_code ec;
    if (!verdier.empty() && !std::filesystem::is_regular_file(UT_TilPath(fil), ec)) {
        HL_ModulMelding(u"KOVLA", 17, u"(LesPolygonerFraFil)", fil);
        return false;
    }
    cRegion samlet;
    // Without a working system the surfaces keep the file's own.
    int16_t system = static_cast<int16_t>(koordsys);
    bool alle = true;
    for (const std::u16string& verdi : verdier) {
        cRegion del;
        // A value that names no surface counts as not read: the area would
        // silently lack it.
        if (!LesRegionFraFil(del, fil, attributt, verdi, static_cast<int16_t>(koordsys), nullptr, true) ||
            del.ErTom()) {
            alle = false;
            continue;
        }
        samlet.LeggTilGeometri(del.HentGeometri());
        if (system == -9999)
            system = del.koordsys;
    }
    region.koordsys = system;
    if (!alle)
        return false;
    if (const OGRMultiPolygon* g = samlet.HentGeometri(); g && !g->IsEmpty())
        gavloOmraadeSettEnPolygon(region, std::unique_ptr<OGRGeometry>(g->Buffer(buffer, kGavloBufferSegmenter)));
    return true;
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
