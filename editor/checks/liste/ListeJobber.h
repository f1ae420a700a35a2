#pragma once
// The List menu's listings of the groups in view: the job frame (search
// window widened to whole units, the selection test, per-file headings,
// counting in the status bar, the output to the list window or the list
// file, the stop request) and the listings: group names, GINFO lines,
// property names and object types with counts, areas with ..GID, lengths,
// directions and distances, all GINFO to the file, LokalID values, point
// information and node points, and the choice of property names.
#include <cstdint>
#include <functional>

#include "ListeMiljo.h"
#include "ListeOppsett.h"

// The list kinds.
inline constexpr int kListeNavn = 1;
inline constexpr int kListeGinfo = 2;
inline constexpr int kListeEgenskapsnavn = 3;
inline constexpr int kListePinfo = 4;
inline constexpr int kListeKp = 5;
inline constexpr int kListeAreal = 8;
inline constexpr int kListeLengde = 9;
inline constexpr int kListeRetning = 10;
inline constexpr int kListeObjekttype = 16;
inline constexpr int kListeLokalId = 18;

// What a listing did: the items it listed and whether it was stopped.
struct ListeUtfall {
    int64_t antall = 0;
    bool avbrutt = false;
    bool skrivefeil = false;  // the list file could not be written whole
};

// The search window of the frame: the view's corners brought to whole
// units (halves away from zero) and widened by one unit on every side.
void ListeSokevindu(const ListeMiljo& m, double* minA, double* minN, double* maxA, double* maxN);

ListeUtfall ListGinfoTyper(const ListeMiljo& m, int kind);
ListeUtfall ListAreal(const ListeMiljo& m);
ListeUtfall ListLengder(const ListeMiljo& m);
ListeUtfall ListRetningAvstand(const ListeMiljo& m);
ListeUtfall ListAllGinfo(const ListeMiljo& m);
ListeUtfall ListLokalId(const ListeMiljo& m);
ListeUtfall ListPinfoKp(const ListeMiljo& m, int kind);
// The filter commands: mode 1 clears the names; modes 2 and 3 open the
// filter text for editing (kind 15 or 14) and take its names on OK.
void ListVelgEgenskaper(const ListeMiljo& m, int kind);

// One hit of a walk, read into the buffer: its reference, group name
// number, GINFO line count, point count and info word.
struct ListeTreff {
    LC_BGR bgr;
    int16_t type = 0;
    int16_t ngi = 0;
    int32_t npt = 0;
    uint16_t info = 0;
};
// Walks the hits of the rectangle that pass the test (unset: all), each
// read into the buffer and handed to f, which returns false to end the
// walk. True when a stop request ended it.
bool ListeGaaTreff(const ListeMiljo& m, double minA, double minN, double maxA, double maxN,
                   const std::function<bool(const LC_BGR&)>& test, const std::function<bool(const ListeTreff&)>& f);

// Whether the surface group in the buffer meets the rectangle; the group is
// read into the buffer again afterwards.
bool ListeFlateIVindu(CTirbo& b, const LC_BGR& bgr, double minA, double minN, double maxA, double maxN);

// The decimals of an area for the group's coordinate unit.
int ListeArealDesimaler(double enhet);
