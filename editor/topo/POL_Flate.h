#pragma once
// Area building: the ring of boundary groups around a point, traced through
// the node network by the sharpest left turn, and the island rings inside it.
// The side of every boundary group that a surface uses is kept in the group
// bits below between calls. Runs on the long-job worker on the base's one
// buffer group; every routine leaves another group in the buffer.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class CTirboGeometriFlate;
class CTirboGeometriRing;
class CTirboGeometriTrase;
class KP_NETTVERK;

// Group bits of area building.
inline constexpr int16_t POL_BIT_VENSTRE = 13;   // a surface on the left side (element forwards)
inline constexpr int16_t POL_BIT_HOYRE = 14;     // a surface on the right side (element reversed)
inline constexpr int16_t POL_BIT_KONFLIKT = 15;  // used twice in one direction
inline constexpr int16_t POL_BIT_RING = 16;      // in the ring being built or an accepted island
inline constexpr int16_t POL_BIT_KANDIDAT = 17;  // candidate boundary of a run (the clip)

// Outcomes of POL_BeregnFlate.
enum : int16_t {
    POL_AVBRUTT = -2,
    POL_KONFLIKT = 0,
    POL_OK = 1,
    POL_INGEN_GRUPPE = 3,
    POL_IKKE_LUKKET = 4,
    POL_FUNNET_IGJEN = 5,
};

// The settings area building reads ("\Flate\Oppsett").
struct POL_OPPSETT {
    int32_t BeregningsModus = 1;
    int32_t TillatOverliggende = 0;
    int32_t TillatOverliggendeSammeGrense = 0;
    int32_t BrukHjelpeflate = 0;
    int32_t VisningsModus = 1;
    double Linjebredde = 0.0;
    double MaksAvstand = 0.0;
};

// The run's settings and its links to the program; unset links let every
// group in and never abort.
struct POL_KONTEKST {
    POL_OPPSETT oppsett;
    std::function<bool(const LC_BGR&)> gruppeErIUtvalg;
    std::function<bool()> avbrutt;

    bool IUtvalg(const LC_BGR& b) const { return !gruppeErIUtvalg || gruppeErIUtvalg(b); }
    bool Avbrutt() const;
};

// The groups whose rectangles meet the rectangle, gathered before the
// caller reads any of them.
std::vector<LC_BGR> POL_GrupperIOmr(CTirbo& base, double minA, double minN, double maxA, double maxN);

// Message nr of the area-building module (its texts registered on first use).
void POL_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);

// The surface around the point into flate (emptied by the caller): 1 built,
// 0 a boundary used twice in one direction, 3 no group to the west, 4 a ring
// not closed, 5 a group met again, -2 aborted.
int16_t POL_BeregnFlate(CTirbo& base, KP_NETTVERK& nett, double ost, double nord, LC_FILADM* pFil,
                        CTirboGeometriFlate& flate, const POL_KONTEKST& k, bool maaInneholde,
                        bool hoppKandidater);
// The nearest boundary group west of the point; 1 with the group, the
// crossing's east written into *ost and the direction to trace it in.
int16_t POL_FinnVenstreGruppe(CTirbo& base, KP_NETTVERK& nett, double* ost, double nord, double vestGrense,
                              LC_FILADM* pFil, const POL_KONTEKST& k, LC_BGR* funnet, int32_t* retning);
// Traces the closed ring that starts with the group in the direction: 1
// closed, 0 failed, 5 a group met again.
int16_t POL_Nost(CTirbo& base, KP_NETTVERK& nett, const LC_BGR& bgr, int32_t retning, CTirboGeometriTrase& ring);
// Marks the direction bits of every element; false on a conflict.
bool POL_MerkGr(CTirbo& base, CTirboGeometriTrase& ring, const POL_OPPSETT& oppsett);
// One group: 0 on a conflict, else 1.
int16_t POL_MerkGr(CTirbo& base, const LC_BGR& bgr, int32_t retning, int32_t visningsModus);
void POL_FjernMerking(CTirbo& base, CTirboGeometriTrase& ring);
// The island rings of the surface's outer ring: 1, 4 a ring failed, -2.
int16_t POL_FinnOyer(CTirbo& base, KP_NETTVERK& nett, LC_FILADM* pFil, CTirboGeometriFlate& flate,
                     const POL_KONTEKST& k, bool streng, bool hoppKandidater);
// A test point on the buffer group for segment k.
bool POL_PunktPaaGruppe(CTirbo& base, int32_t k, double* ost, double* nord);
// The ring's points in travel order (arcs as their end points), for tests
// and drawing.
void POL_RingPunkter(CTirbo& base, CTirboGeometriTrase& ring, std::vector<double>& ost, std::vector<double>& nord);
