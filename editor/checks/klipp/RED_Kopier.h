#pragma once
// Copying the marked groups of the other files of the base into one target
// file: LOKALID kept unique in the target, the references of copied surfaces
// renumbered to the copies' serial numbers, ..ZOZO-NIVÅ raised to what the
// copies need.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "LC_Typer.h"

class CTirbo;

struct RED_KOPI {
    LC_FILADM* mal = nullptr;         // the file that receives the copies (open in the base)
    bool fjernKvalitet = false;       // copies of boundary curves (bit 17) lose ..KVALITET
    int16_t utvalgBit = 1;            // the groups to copy carry this bit
    // Draws each copy; unset draws none.
    std::function<void(CTirbo& base, const LC_BGR& kopi)> tegn;
};

// Copies every group with the order's bit outside the target, and the
// groups that such surfaces refer to. Surfaces (.FLATE and .MULTIFLATE) come
// after the other groups of their file, so that every boundary has its new
// serial number when they are renumbered. Returns the number of copies;
// stops at an abort request (what is copied stays).
int32_t RED_KopierGrupper(CTirbo& base, const RED_KOPI& kopi);

// A copy from a GML file into a ZOZO file: the head line of every compound
// element (a line whose level, its number of leading dots, is lower than
// the next line's) of the group in the buffer is cut to the element's name,
// from line 2 on. Returns the number of lines cut.
int16_t RED_KortInnElementhoder(CTirbo& base);
