#pragma once
// Symbol-set files (.bds): 256 vector symbols in a binary file of exactly
// 230920 bytes, little-endian: version 678 (32-bit), a second 32-bit value,
// then 256 records of 902 bytes. The loaded form is the drawing engine's
// library (GH_Bds.h), kept by the rules object and drawn by the engine.
#include <cstdint>
#include <string_view>

#include "GH_Bds.h"

class cTegneregler;

inline constexpr int32_t BDS_VERSJON = 678;
inline constexpr int64_t BDS_FILSTORRELSE = kBdsHodeStorrelse + int64_t{kBdsSymbolerIBibliotek} * kBdsPostStorrelse;

// Loads a symbol set into the rules object's list. True when it was loaded,
// or when the file is found in none of the places or cannot be opened
// (nothing loaded); false when it has the wrong size or version, holds a
// record whose points or figures run past its 150 points, or cannot be read
// to its end. A name without folder is looked for in the command file's
// folder, then in the first and the second fall-back folder; an empty
// extension becomes ".bds".
bool LesBdsFil(cTegneregler& regler, const char16_t* reserve2, const char16_t* reserve1,
               const char16_t* kommandofil, std::u16string_view filnavn, int16_t settNr);
// Frees every loaded set.
void FrigiSymbolsett(cTegneregler& regler);
