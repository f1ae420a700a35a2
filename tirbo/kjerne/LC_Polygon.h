#pragma once
// Polygon descriptions of surface groups: the outer boundary and each island
// as a linked list of group references resolved in the buffer group's data
// file, read from and written to the group's reference lines. The records
// belong to the caller; their elements are freed with the functions here.
#include <cstdint>
#include <functional>

#include "LC_Typer.h"

class CTirbo;

struct LC_POL_ELEMENT {
    LC_BGR Bgr;
    int16_t sRetning = 0;  // 1: the group is used against its direction
    int32_t lSnr = 0;      // as written, without sign
    LC_POL_ELEMENT* pNeste = nullptr;
    LC_POL_ELEMENT* pForrige = nullptr;
};

struct LC_POL_OMKRETS {
    LC_POL_ELEMENT* pForsteElement = nullptr;
    LC_POL_ELEMENT* pSisteElement = nullptr;
    LC_POL_OMKRETS* pNesteOy = nullptr;
    LC_POL_OMKRETS* pForrigeOy = nullptr;
};

struct LC_POLYGON {
    LC_POL_OMKRETS HovedPO;
    LC_POL_OMKRETS* pForsteOy = nullptr;
    LC_POL_OMKRETS* pSisteOy = nullptr;
};

struct LC_BGR_NODE {
    LC_BGR Bgr;
    LC_BGR_NODE* pNeste = nullptr;
    LC_BGR_NODE* pForrige = nullptr;
};

struct LC_BGR_LISTE {
    LC_BGR_NODE* pForste = nullptr;
    LC_BGR_NODE* pSiste = nullptr;
};

void LC_POL_InitPolygon(CTirbo* tirbo, LC_POLYGON* pol);
void LC_InitBgrListe(CTirbo* tirbo, LC_BGR_LISTE* liste);
LC_POL_ELEMENT* LC_POL_LeggTilElement(CTirbo* tirbo, LC_POL_OMKRETS* omkrets, const LC_BGR* pBgr,
                                      int16_t retning, int32_t snr);
void LC_AppBgrListe(CTirbo* tirbo, LC_BGR_LISTE* liste, const LC_BGR* pBgr);
// Frees every node of the list and empties it.
void LC_FrigiBgrListe(CTirbo* tirbo, LC_BGR_LISTE* liste);
void LC_POL_FjernElement(CTirbo* tirbo, LC_POL_OMKRETS* omkrets, LC_POL_ELEMENT* element);
void LC_FrigiListe(CTirbo* tirbo, LC_POL_OMKRETS* omkrets);
void LC_POL_FrigiPolygon(CTirbo* tirbo, LC_POLYGON* pol);
// Reads every reference line of the buffer group, adding to the polygon.
void LC_POL_GetRef(CTirbo* tirbo, LC_POLYGON* pol);
// The outer boundary only (up to the first "("); the list is emptied first.
void LC_LesRefListe(CTirbo* tirbo, LC_POL_OMKRETS* omkrets);
// Walks the buffer group's references up to the first "(" and hands each
// referred group (retning 1 for a minus sign) to the caller; illegal
// references and missing serial numbers are logged and marked on the file.
void LC_ForHverYtreRef(CTirbo* tirbo,
                       const std::function<void(const LC_BGR& bgr, int16_t retning, int32_t snr)>& gjor);
// Replaces the reference lines of the buffer group; the GINFO line count.
int16_t LC_POL_PutRef(CTirbo* tirbo, const LC_POLYGON* pol);
// 1 when the point lies inside the outer boundary (islands are not looked
// at), else 0.
int16_t LC_POL_PunktIPolygon(CTirbo* tirbo, const LC_POLYGON* pol, double ost, double nord);
