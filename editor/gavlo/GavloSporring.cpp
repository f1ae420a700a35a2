/*
 * Grows a polygon through OGR and thins the resulting outline, working in local vectors so that
 * the caller's points change only on success.
 */
#include "GavloSporring.h"

#include <memory>

#include <ogr_geometry.h>

#include "GM_Geometri.h"

bool Gavlo_BufferOgSil(std::vector<double>& ost, std::vector<double>& nord, size_t& medBuffer)
{
    // Vectors of unequal length are refused too, since the loop below reads both with the same
    // index.
    if (ost.size() <= 100 || ost.size() != nord.size())
        return false;
    OGRLinearRing ring;
    for (size_t i = 0; i < ost.size(); ++i)
        ring.addPoint(ost[i], nord[i]);
    ring.closeRings();
    OGRPolygon poly;
    poly.addRing(&ring);
    const std::unique_ptr<OGRGeometry> buffer(poly.Buffer(20.0, 30));
    if (!buffer)
        return false;
    const OGRPolygon* forste = nullptr;
    // wkbFlatten drops the Z and M variants of the type, so a polygon with heights still matches.
    if (wkbFlatten(buffer->getGeometryType()) == wkbPolygon)
        forste = buffer->toPolygon();
    else if (wkbFlatten(buffer->getGeometryType()) == wkbMultiPolygon && !buffer->toMultiPolygon()->IsEmpty())
        forste = buffer->toMultiPolygon()->getGeometryRef(0);
    if (!forste || !forste->getExteriorRing())
        return false;
    const OGRLinearRing* ytre = forste->getExteriorRing();
    std::vector<double> o(static_cast<size_t>(ytre->getNumPoints())), n(o.size());
    for (int i = 0; i < ytre->getNumPoints(); ++i) {
        o[static_cast<size_t>(i)] = ytre->getX(i);
        n[static_cast<size_t>(i)] = ytre->getY(i);
    }
    medBuffer = o.size();
    auto antall = static_cast<int32_t>(o.size());
    // The count goes in by address and comes back lowered; the two resizes then cut off the points
    // beyond it.
    GM_ForenkleLinje(1000000.0, 19.95, &antall, o.data(), n.data());
    o.resize(static_cast<size_t>(antall));
    n.resize(static_cast<size_t>(antall));
    ost = std::move(o);
    nord = std::move(n);
    return true;
}
