#pragma once
// Surface groups from the rings of area building: the surfaces of a point
// or surface group near a position, new surfaces on the unused sides of
// candidate boundaries, the side-use bits rebuilt from the existing
// surfaces, the auxiliary surface around a data file, and the conversions
// between surface and point groups.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "LC_Typer.h"
#include "POL_Flate.h"

class CTirbo;
class CTirboGeometriMultiFlate;

// The links of the group-writing routines besides those of area building.
struct POL_GRUPPE_KONTEKST {
    POL_KONTEKST pol;
    // The search square's half side when the caller gives none (the view's
    // scale factor x 3 / 2000 in the program).
    double standardRadius = 1.0;
    // The rectangle of the current map view (min east, min north, max east,
    // max north); the existing surfaces in it set the side-use bits.
    double vindu[4] = {-1e12, -1e12, 1e12, 1e12};
    // Asks whether the surface is right (the group's name line); unset
    // accepts.
    std::function<bool(const std::u16string& navn)> bekreft;
    // Draws a new surface group filled in the colour (0x00BBGGRR); unset
    // draws nothing.
    std::function<void(const LC_BGR& bgr, uint32_t farge)> tegnFlate;
    // Status texts; unset writes none.
    std::function<void(const std::u16string& tekst)> status;
    // A boundary group of a ring highlighted (magenta at the pen width, in
    // hundredths of a millimetre) or its drawing restored; unset draws none.
    std::function<void(const LC_BGR& bgr, bool markert, int32_t bredde)> tegnElement;
};

// Random fill colours of new surfaces, seeded per run so that a run can be
// repeated.
class POL_Farger {
public:
    explicit POL_Farger(uint32_t startverdi = std::random_device{}()) : m_rng(startverdi) {}
    // Each channel 32 + 223 x value / 2^32; never the avoided colour (the
    // button face).
    uint32_t Neste(uint32_t unngaa = 0xF0F0F0);

private:
    std::mt19937 m_rng;
};
uint32_t POL_TilfeldigFarge(POL_Farger& farger);

void POL_NullstillBruk(CTirbo& base);
// Rebuilds bits 13 to 15 from the surfaces in the view; true when they were
// consistent.
bool POL_InitBrukTabell(CTirbo& base, const POL_GRUPPE_KONTEKST& k, bool fremdrift);
// Makes the group the surface group of the multi-surface and writes it.
void POL_SkrivFlate(CTirbo& base, const LC_BGR& bgr, CTirboGeometriMultiFlate& multi);
// The surface group in the buffer becomes a point group; 1 when it did.
int16_t POL_FlateTilPunkt(CTirbo& base);
void POL_FjernFlateMerking(CTirbo& base);
void POL_MerkAvgrensning(CTirbo& base, const LC_BGR& bgr);
// True when a surface group of the group's file other than it contains the
// point; POL_PunktIFlategruppe: that group contains it (not in an island).
bool POL_PunktIAnnenFlate(CTirbo& base, const LC_BGR& bgr, double ost, double nord);
bool POL_PunktIFlategruppe(CTirbo& base, const LC_BGR& bgr, double ost, double nord);
// The surfaces of the point or surface group near the position: 1, a
// failure code of POL_BeregnFlate, -2, or 0 when no group was taken.
int16_t POL_SentIgs(CTirbo& base, KP_NETTVERK& nett, double ost, double nord, const POL_GRUPPE_KONTEKST& k,
                    bool bekreft, double radius, bool hoppKandidater, POL_Farger& farger);
// New surfaces on every unused side of the candidates (bit 17), carried by
// copies of the template group.
void POL_LagNyeFlater(CTirbo& base, KP_NETTVERK& nett, const LC_BGR& mal, bool merk, bool hoppKandidater,
                      bool kjorForst, const POL_GRUPPE_KONTEKST& k, POL_Farger& farger);
// Builds a network of the selected groups and the surface at the point.
int16_t POL_FlateRundtPunkt(CTirbo& base, double ost, double nord, const POL_GRUPPE_KONTEKST& k,
                            POL_Farger& farger);

// Highlights every boundary group of every ring of the surfaces (markert)
// or restores their drawing.
void POL_TegnFlate(CTirboGeometriMultiFlate& multi, const POL_GRUPPE_KONTEKST& k, bool markert);

// The surface groups of the group's file that refer to the group, at most
// two, first found first; the use: 1 the outer boundary is the group alone,
// 2 the outer boundary has more groups, 3 an island of the group alone, 4 an
// island with more groups.
struct POL_FLATEBRUK {
    LC_BGR flate;
    int16_t bruk = 0;
};
int16_t POL_FinnFlaterForGruppe(CTirbo& base, const LC_BGR& bgr, POL_FLATEBRUK funnet[2]);

// Another line group of the group's file (arcs and circles left out) with
// the same geometry at the tolerance (the file's unit when not positive):
// both ends shared and every point of each on the other. With enEnde it is
// enough that the group runs from an end of the other along it, its own
// extra points lying on the other's segments. True with the other group.
bool POL_FinnSammenfallende(CTirbo& base, const LC_BGR& bgr, LC_BGR* funnet, double toleranse, bool enEnde,
                            const POL_GRUPPE_KONTEKST& k);

// Whether the rectangle reaches outside the map view (min east, min north,
// max east, max north) on any side.
bool POL_UtenforVindu(const double vindu[4], double minA, double minN, double maxA, double maxN);

// The auxiliary frame .KURVE and its surface around the one open data file;
// both groups are deleted again when the object goes (or at Fjern), whatever
// happened in between, so they never stay in the user's file.
class POL_Hjelpeflate {
public:
    POL_Hjelpeflate(CTirbo& base, const POL_GRUPPE_KONTEKST& k);
    ~POL_Hjelpeflate();
    POL_Hjelpeflate(const POL_Hjelpeflate&) = delete;
    POL_Hjelpeflate& operator=(const POL_Hjelpeflate&) = delete;
    // Group number -1 when not built.
    const LC_BGR& Ramme() const { return m_ramme; }
    const LC_BGR& Flate() const { return m_flate; }
    bool Bygd() const { return m_flate.lNr >= 0; }
    void Fjern();

private:
    CTirbo& m_base;
    LC_BGR m_ramme;
    LC_BGR m_flate;
};
