#pragma once
// The geometry of one group, or of one GML geometry before it becomes groups:
// coordinate holders (points, curves, arcs, circles, swarms, multi-curves)
// and chains of boundary elements that refer to line groups of the base
// (CTirboGeometriTrase, closed: CTirboGeometriRing). Surfaces are in
// CTirboGeometriFlate.h.
//
// A geometry belongs to the file-base object it was built with and to that
// object's thread. It owns its id, its coordinate arrays and its members.
// The chain operations that read groups put the caller's buffer group back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class CTirboGeometriElement;

// Kinds of geometry.
enum : int32_t {
    GEO_MULTIFLATE = 0,
    GEO_FLATE = 1,
    GEO_RING = 2,
    GEO_TRASE = 3,
    GEO_ELEMENT = 4,
    GEO_KURVE = 5,
    GEO_BUE = 6,
    GEO_SIRKEL = 7,
    GEO_PUNKT = 8,
    GEO_SVERM = 9,
    GEO_MULTIKURVE = 10,
};

class CTirboGeometri {
public:
    explicit CTirboGeometri(CTirbo* tirbo);
    virtual ~CTirboGeometri();
    CTirboGeometri(const CTirboGeometri&) = delete;
    CTirboGeometri& operator=(const CTirboGeometri&) = delete;

    CTirbo* Tirbo() const { return m_pTirbo; }
    int32_t Type() const { return m_lType; }
    // Kinds below 2 are surfaces.
    bool ErFlate() const { return m_lType < GEO_RING; }

    // The own id (gml:id); null when none.
    const char16_t* GetId() const { return m_bHarId ? m_Id.c_str() : nullptr; }
    void SettId(const char16_t* id);

    // Takes the arrays (heights may be null) and the point count.
    void SettKoordinater(uint64_t antall, std::unique_ptr<double[]> ost, std::unique_ptr<double[]> nord,
                         std::unique_ptr<double[]> hoyde);
    // Stores point idx (0-based); false outside the arrays or without them.
    bool SettPunkt(double ost, double nord, double hoyde, int64_t idx);
    uint64_t AntPkt() const { return m_AntPkt; }
    const double* Ost() const { return m_pOst.get(); }
    const double* Nord() const { return m_pNord.get(); }
    const double* Hoyde() const { return m_pHoyde.get(); }

    // The units that hold for the group: plane unit and the unit of heights
    // (or depths) when it is coarser than the plane unit.
    void SettEnhet(const LC_BGR* pBgr);
    double Enhet() const { return m_dEnhet; }
    double EnhetH() const { return m_dEnhetH; }

    // The member at that position (0-based), null past the end or for a
    // geometry without members.
    CTirboGeometri* GetElement(int64_t posisjon) const;
    int64_t AntallElementer() const { return static_cast<int64_t>(m_Medlemmer.size()); }

    // On a surface or multi-surface: 0 outside, 1 inside, 2 on a boundary.
    int PunktIFlate(double ost, double nord);

protected:
    CTirboGeometri(CTirbo* tirbo, int32_t type);

    CTirbo* m_pTirbo;
    bool m_bHarId = false;
    std::u16string m_Id;
    int32_t m_lType = GEO_PUNKT;
    std::unique_ptr<double[]> m_pOst;
    std::unique_ptr<double[]> m_pNord;
    std::unique_ptr<double[]> m_pHoyde;
    uint64_t m_AntPkt = 0;
    double m_dEnhet = 2.0;
    double m_dEnhetH = 2.0;
    std::vector<std::unique_ptr<CTirboGeometri>> m_Medlemmer;
};

class CTirboGeometriKurve : public CTirboGeometri {
public:
    explicit CTirboGeometriKurve(CTirbo* tirbo);
    ~CTirboGeometriKurve() override;

protected:
    CTirboGeometriKurve(CTirbo* tirbo, int32_t type);
};

// An arc through three points.
class CTirboGeometriBue : public CTirboGeometriKurve {
public:
    explicit CTirboGeometriBue(CTirbo* tirbo);
    ~CTirboGeometriBue() override;
};

// A circle through three points.
class CTirboGeometriSirkel : public CTirboGeometriKurve {
public:
    explicit CTirboGeometriSirkel(CTirbo* tirbo);
    ~CTirboGeometriSirkel() override;
};

// One point; the arrays stay empty and the point count is 1.
class CTirboGeometriPunkt : public CTirboGeometri {
public:
    explicit CTirboGeometriPunkt(CTirbo* tirbo);
    ~CTirboGeometriPunkt() override;
    bool SettPunkt(double ost, double nord, double hoyde);
    double PunktOst() const { return m_dOst; }
    double PunktNord() const { return m_dNord; }
    double PunktHoyde() const { return m_dHoyde; }

private:
    double m_dOst = 0.0;
    double m_dNord = 0.0;
    double m_dHoyde = -99999.0;
};

// A swarm: from a group its points are in the arrays; from GML each point is
// a member.
class CTirboGeometriSverm : public CTirboGeometri {
public:
    explicit CTirboGeometriSverm(CTirbo* tirbo);
    ~CTirboGeometriSverm() override;
    void LeggTilPunkt(std::unique_ptr<CTirboGeometriPunkt> punkt);
};

class CTirboGeometriMultiKurve : public CTirboGeometri {
public:
    explicit CTirboGeometriMultiKurve(CTirbo* tirbo);
    ~CTirboGeometriMultiKurve() override;
    void LeggTilKurve(std::unique_ptr<CTirboGeometriKurve> kurve);
};

// One boundary element: a line group used forwards or against its direction.
class CTirboGeometriElement : public CTirboGeometri {
public:
    // pBgr null: not resolved (no file, group -1).
    CTirboGeometriElement(CTirbo* tirbo, const LC_BGR* pBgr, int32_t retning, int32_t snr);
    ~CTirboGeometriElement() override;

    int32_t Snr = 0;      // as written, without sign
    int32_t Retning = 0;  // 1: against the group's direction
    LC_BGR Bgr;

    // The first and last point of the group (in the group's own direction)
    // when the builder of the chain has stored them.
    void SettEndepunkter(double a1, double n1, double a2, double n2);
    bool HarEndepunkter() const { return m_bEndepunkter; }
    // The end in chain direction.
    void GetSluttpunkt(double* ost, double* nord) const;

private:
    bool m_bEndepunkter = false;
    double m_dEnde[4] = {};
};

// A chain of boundary elements in chain order.
class CTirboGeometriTrase : public CTirboGeometri {
public:
    explicit CTirboGeometriTrase(CTirbo* tirbo);
    ~CTirboGeometriTrase() override;

    CTirboGeometriElement* Element(int64_t i) const;
    void Tom();
    // Rebuilds the chain from the outer references of the buffer group.
    void Les();
    void LeggTilElement(std::unique_ptr<CTirboGeometriElement> element);
    // Room for n elements in all, made at once.
    void ReserverElementer(size_t n) { m_Medlemmer.reserve(n); }
    // Inserts before position pos, appends at pos == count; a larger (or
    // negative) position inserts nothing and leaves the element with the
    // caller. True when it was taken.
    bool SettInnElement(std::unique_ptr<CTirboGeometriElement>& element, int64_t pos);
    void FjernSloyfer();
    // The sub-loops of a traced ring: when a later element ends where an
    // earlier one ends, the elements after the earlier one up to and
    // including the later one go (spurs walked out and back).
    void FjernSlynger() { FjernSloyfer(); }
    // 2 on the boundary, 1 inside, 0 outside.
    int PunktInni(double ost, double nord);
    bool HarGruppe(const LC_BGR* pBgr) const;
    bool HarGruppeRetning(const LC_BGR* pBgr, int32_t retning) const;
    void GetOmr(double* minA, double* minN, double* maxA, double* maxN);
    bool ErMotUrs();
    double Areal();
    double Lengde();
    void Snu();

protected:
    CTirboGeometriTrase(CTirbo* tirbo, int32_t type);
    // Twice the signed area of the chain.
    double ArealSum();
};

// A closed chain: the boundary of a surface.
class CTirboGeometriRing : public CTirboGeometriTrase {
public:
    explicit CTirboGeometriRing(CTirbo* tirbo);
    ~CTirboGeometriRing() override;
};
