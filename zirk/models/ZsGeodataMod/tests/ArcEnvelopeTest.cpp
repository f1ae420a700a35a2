// The box of arcs checked against GDAL's envelope of the same circular strings. A test
// program of its own, so that only these few cases load GDAL.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include <ogr_geometry.h>

#include "Number.h"
#include "ZdiArc.h"
#include "ZdiPosition.h"

namespace {

struct GeometryDeleter {
    void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};

std::string number(double v)
{
    return plat::format("%.17g", v);
}

// GDAL's envelope of the circular string through the three points.
OGREnvelope gdalEnvelope(const double (&p)[6])
{
    const std::string wkt = "CIRCULARSTRING (" + number(p[0]) + " " + number(p[1]) + "," +
                            number(p[2]) + " " + number(p[3]) + "," + number(p[4]) + " " +
                            number(p[5]) + ")";
    OGRGeometry* raw = nullptr;
    EXPECT_EQ(OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &raw), OGRERR_NONE) << wkt;
    std::unique_ptr<OGRGeometry, GeometryDeleter> geometry(raw);
    OGREnvelope envelope;
    if (geometry)
        geometry->getEnvelope(&envelope);
    return envelope;
}

TEST(GeodataArcEnvelope, BoxesMatchGdalForManyArcs)
{
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        // A spread of centres, radii, starting angles and sweeps of both senses, small
        // and past the half circle.
        const double cx = (i * 37 % 101 - 50) * 13.7;
        const double cy = (i * 53 % 97 - 48) * 7.3 + 6.6e6 * (i % 5 == 0);
        const double r = 0.05 + (i * 29 % 89) * 3.1;
        const double start = (i * 71 % 360) * std::numbers::pi / 180 + 0.013;
        double sweep = (5 + i * 43 % 350) * std::numbers::pi / 180;
        if (i % 2 == 1)
            sweep = -sweep;
        const double angles[3] = {start, start + sweep / 2, start + sweep};
        double p[6];
        for (int k = 0; k < 3; ++k) {
            p[2 * k] = cx + r * std::cos(angles[k]);
            p[2 * k + 1] = cy + r * std::sin(angles[k]);
        }
        ZdiArc arc(new ZdiPosition2D(p[0], p[1]), new ZdiPosition2D(p[2], p[3]),
                   new ZdiPosition2D(p[4], p[5]));
        ZdiRectangle box;
        arc.computeBbox(&box);
        ASSERT_NE(box.getLowerLeft(), nullptr);
        const OGREnvelope expected = gdalEnvelope(p);
        const double tolerance = 1e-9 * (r + std::fabs(cx) + std::fabs(cy));
        EXPECT_NEAR(box.getLowerLeft()->getX(), expected.MinX, tolerance) << i;
        EXPECT_NEAR(box.getLowerLeft()->getY(), expected.MinY, tolerance) << i;
        EXPECT_NEAR(box.getUpperRight()->getX(), expected.MaxX, tolerance) << i;
        EXPECT_NEAR(box.getUpperRight()->getY(), expected.MaxY, tolerance) << i;
        ++checked;
    }
    EXPECT_EQ(checked, 400);
}

} // namespace
