#pragma once
// Copying the marked groups of the other files of the base into one target
// file: LOKALID kept unique in the target, the references of copied surfaces
// renumbered to the copies' serial numbers, ..ZOZO-NIVÅ raised to what the
// copies need.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "LC_Typer.h"

class CTirbo;

struct RED_KOPI {
    LC_FILADM* mal = nullptr;         // the file that receives the copies (open in the base)
    bool fjernKvalitet = false;       // copies of boundary curves (bit 17) lose ..KVALITET
    int16_t utvalgBit = 1;            // the groups to copy carry this bit
};

// Copies every group with the order's bit outside the target, and the
// groups that such surfaces refer to. Surfaces (.FLATE and .MULTIFLATE) come
// after the other groups of their file, so that every boundary has its new
// serial number when they are renumbered. Returns the number of copies;
// stops at an abort request (what is copied stays).
int32_t RED_KopierGrupper(CTirbo& base, const RED_KOPI& kopi);
