#pragma once
// The surface checks: boundary groups no surface uses, or uses too seldom
// or too often (side-use bits of area building), representation points not
// made surfaces or outside their surface, island points on the outer
// boundary, and the area-boundary check of every surface's rings (gaps,
// double points, crossings, touches, overlaps, islands outside or inside
// islands). Findings go to one ".fyf" report per data file, are marked on
// the map through the context's links and are counted. Long-job worker only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "LC_Typer.h"
#include "POL_Flategrupper.h"

class CTirbo;

struct FK_KONTEKST {
    std::function<bool(const LC_BGR&)> gruppeErMed;  // unset admits every group
    std::function<bool()> avbrutt;
    // Marks a point on the map: symbol, its parameter and size in
    // hundredths of a millimetre, colour 0x00BBGGRR.
    std::function<void(double ost, double nord, int16_t symbol, int16_t parameter, int16_t storrelse,
                       uint32_t farge)>
        merkPunkt;
    // Draws a group in a colour and pen width (hundredths of a millimetre).
    std::function<void(const LC_BGR& bgr, uint32_t farge, int16_t bredde)> tegnGruppe;
    std::function<void(const std::u16string& tekst)> status;

    bool Med(const LC_BGR& b) const { return !gruppeErMed || gruppeErMed(b); }
    bool Avbrutt() const { return avbrutt && avbrutt(); }
};

// The settings of the checks ("\Flate\Feilvisning" and the not stored
// switches of the combined check).
struct FK_FEILVISNING {
    int32_t TegnGrupper = 1;
    int32_t LagFeilrapport = 1;
    std::array<int32_t, 5> VisFeil{0, 1, 1, 1, 1};  // checks 1 to 5
    int32_t VisUtenfor = 1;                         // check 6
    int32_t InklusivHoyde = 0;                      // check 5 in the combined run
    int32_t OyTangent = 1;                          // check 7
    std::array<uint32_t, 5> FargeFeil{0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF};
    uint32_t FargeUtenfor = 0xFF00FF;
    uint32_t FargeOytangent = 0xFF00FF;
};

// Counters of the area-boundary check.
struct FK_AVGRENSNING_TELLERE {
    int32_t skjaering = 0;
    int32_t gap = 0;
    int32_t ringUtenfor = 0;
    int32_t doble = 0;
    int32_t tangering = 0;
    int32_t ulovligRef = 0;
    int32_t overlapp = 0;
    int32_t Sum() const { return skjaering + gap + ringUtenfor + doble + tangering + ulovligRef + overlapp; }
};

// The area-boundary check of every surface group; the total of the
// findings. farge is "Farge5Feil"; skrivRapport writes the ".fyf" lines.
int16_t FK_KontrollerAvgrensning(CTirbo& base, const FK_KONTEKST& k, bool nullstill, bool hoyde, uint32_t farge,
                                 bool skrivRapport = true, FK_AVGRENSNING_TELLERE* tellere = nullptr);
// The summary line of the area-boundary check (for the log).
std::u16string FK_AvgrensningSammendrag(const FK_AVGRENSNING_TELLERE& t);

// The checks 1 to 4, 6 and 7; each returns its count.
int32_t FK_UbrukteGrupper(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport);
int32_t FK_BruktForLite(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport);
int32_t FK_BruktForMye(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport);
int32_t FK_RepPunktIkkeFlate(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport);
int32_t FK_RepPunktUtenfor(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport, bool rett);
int32_t FK_OyTangererPeriferi(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport);

// The side-use bits rebuilt for the use checks, with the auxiliary surface
// around the one data file when brukHjelpeflate is set (removed again
// before the checks run, and on every other path).
void FK_ForberedBruk(CTirbo& base, const POL_GRUPPE_KONTEKST& pk, bool brukHjelpeflate);

// The combined check: the chosen checks in order; the result text ending in
// " FERDIG." or " AVBRUTT.".
std::u16string FK_SammensattKontroll(CTirbo& base, const FK_KONTEKST& k, const POL_GRUPPE_KONTEKST& pk,
                                     const FK_FEILVISNING& v, bool brukHjelpeflate);
