#pragma once
// A generated ZOZO file (unit 0.01, coordinate system 22) in a private
// temporary folder for the clip tests.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "RED_Klipp.h"
#include "UT_Sti.h"

// The reference array of the surface group in the buffer.
inline std::vector<int32_t> KlippLesRef(CTirbo& t)
{
    std::vector<int32_t> r(static_cast<size_t>(std::max(t.LC_AntallRef(), 0)));
    int16_t linje = 1, pos = 0;
    r.resize(static_cast<size_t>(t.LC_GetRef(r.data(), static_cast<int32_t>(r.size()), &linje, &pos)));
    return r;
}

// The length of the part of the line inside the polygon, by OGR.
inline double KlippLengdeInni(const OGRGeometry& linje, const OGRPolygon& pol)
{
    const std::unique_ptr<OGRGeometry> snitt(linje.Intersection(&pol));
    if (snitt && wkbFlatten(snitt->getGeometryType()) == wkbLineString)
        return snitt->toLineString()->get_Length();
    if (snitt && wkbFlatten(snitt->getGeometryType()) == wkbMultiLineString)
        return snitt->toMultiLineString()->get_Length();
    return 0.0;
}

// The polygon of the points (closed).
inline OGRPolygon KlippPolygon(const double* x, const double* y, int antall)
{
    OGRLinearRing r;
    for (int i = 0; i <= antall; ++i)
        r.addPoint(x[i % antall], y[i % antall]);
    OGRPolygon p;
    p.addRing(&r);
    return p;
}

// The area of the part of the surface inside the polygon, by OGR.
inline double KlippArealInni(const OGRGeometry& flate, const OGRPolygon& pol)
{
    const std::unique_ptr<OGRGeometry> snitt(flate.Intersection(&pol));
    if (snitt && wkbFlatten(snitt->getGeometryType()) == wkbPolygon)
        return snitt->toPolygon()->get_Area();
    if (snitt && wkbFlatten(snitt->getGeometryType()) == wkbMultiPolygon)
        return snitt->toMultiPolygon()->get_Area();
    return 0.0;
}

class KlippTestFil : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string mal = (std::filesystem::temp_directory_path() / "kmktestXXXXXX").string();
        ASSERT_NE(mkdtemp(mal.data()), nullptr);
        dir = mal;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Opens a new base with one file of the groups (ZOZO text, coordinates
    // in hundredths).
    LC_FILADM* apne(CTirbo& t, const std::string& grupper)
    {
        std::ofstream f(dir / "k.sos", std::ios::binary);
        f << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
             "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 -100 -100\r\n...MAX-N\xC3\x98 100 100\r\n"
          << grupper << ".SLUTT\r\n";
        f.close();
        t.LC_OpenBase();
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(UT_FraPath(dir / "k.sos"), LC_IDX_BYGG, 0, &fil, &status));
        return fil;
    }
    // Clips the file to the polygon into dir/ut.sos expecting the outcome,
    // closes the file and opens the output (null when it does not open).
    LC_FILADM* klippOgApne(CTirbo& t, LC_FILADM* fil, const double* x, const double* y, int32_t antall,
                           RED_KLIPP_UTFALL forventet = RED_KLIPP_UTFALL::Ferdig)
    {
        const std::u16string utfil = UT_FraPath(dir / "ut.sos");
        EXPECT_EQ(RED_KlippPolygon(t, fil, utfil, x, y, antall), forventet);
        t.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
        LC_FILADM* ut = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(utfil, LC_IDX_BYGG, 0, &ut, &status));
        return ut;
    }
    // With KMK_VIS set, the output file to stderr.
    void visUtfil() const
    {
        if (getenv("KMK_VIS")) {
            std::ifstream f(dir / "ut.sos", std::ios::binary);
            std::cerr << f.rdbuf();
        }
    }
    std::filesystem::path dir;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};
