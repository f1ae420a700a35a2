#pragma once
// Surfaces of .FLATE and .MULTIFLATE groups as objects: a surface is an
// outer ring and its islands, a multi-surface the surfaces of one group (one
// per reference block). Read from and written to the reference lines of the
// group in the file base's buffer.
#include <cstdint>
#include <memory>
#include <vector>

#include "CTirboGeometri.h"

class CTirboGeometriFlate : public CTirboGeometri {
public:
    explicit CTirboGeometriFlate(CTirbo* tirbo);
    ~CTirboGeometriFlate() override;

    // The outer ring; never null.
    CTirboGeometriRing* Ytre() const { return m_pYtre.get(); }
    const std::vector<std::unique_ptr<CTirboGeometriRing>>& Oyer() const { return m_Oyer; }

    // The first reference block of the buffer group.
    bool Les();
    // One reference block from GINFO line start; *neste is where the next
    // block begins. True when a ":" was met.
    bool LesRef(int16_t start, int16_t* neste);
    void Tom();
    // Replaces the buffer group's reference lines by this surface's; the
    // GINFO line count.
    int16_t SkrivRef();
    void LeggTilOy(std::unique_ptr<CTirboGeometriRing> oy);
    void FjernOy(const CTirboGeometriRing* oy);
    void SetYtre(std::unique_ptr<CTirboGeometriRing> ytre);
    bool BeregnRepPunkt(double* ost, double* nord);
    // 0 outside, 1 inside, 2 on a boundary; tolerance a tenth of the base's
    // unit. With medOyer false the islands are not looked at.
    int PunktIFlate(double ost, double nord, bool medOyer = true);
    double Areal();
    double LengdeYtre();
    double LengdeIndre();

private:
    friend class CTirboGeometriMultiFlate;
    // Appends this surface's block to the buffer group's GINFO.
    void SkrivBlokk();

    std::unique_ptr<CTirboGeometriRing> m_pYtre;
    std::vector<std::unique_ptr<CTirboGeometriRing>> m_Oyer;
};

class CTirboGeometriMultiFlate : public CTirboGeometri {
public:
    explicit CTirboGeometriMultiFlate(CTirbo* tirbo);
    ~CTirboGeometriMultiFlate() override;

    CTirboGeometriFlate* Flate(int64_t i) const { return static_cast<CTirboGeometriFlate*>(GetElement(i)); }
    void LeggTilFlate(std::unique_ptr<CTirboGeometriFlate> flate);
    // Every reference block of the buffer group as a surface; false when
    // none was read or no group is in the buffer.
    bool Les();
    void Tom();
    int16_t SkrivRef();
    int PunktIFlate(double ost, double nord);
    int PunktIYtre(double ost, double nord);
    void GetOmr(double* minA, double* minN, double* maxA, double* maxN);
    double Areal();
    double LengdeYtre();
    double LengdeIndre();
    double LengdeAvgrens();
};

// Turns the rings of the buffer surface group that run the wrong way (outer
// rings counter-clockwise, islands clockwise afterwards) and writes the group
// back when anything was turned. The counters may be null.
void LC_SnuFlateRinger(CTirbo* tirbo, int32_t* antYtre, int32_t* antOyer);
// In the buffer surface group, every element with serial number snr gives
// way to elements for the serial numbers of the array, in order, each in the
// direction of the element it stands for. True when anything changed; the
// caller writes the group back.
bool LC_POL_ErstattRef(CTirbo* tirbo, int32_t snr, const int32_t* nye, int32_t antall);
