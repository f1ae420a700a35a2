#pragma once
// Coordinate systems of the extract road by their KOORDSYS codes: the names
// the user sees, the choice list of the current task, and the land-formula
// transformation of points between two codes.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// "23 - EUREF89 UTM-sone 33", with " (%d Arkiv)" when arkiver > 0; at most 49
// characters.
std::u16string KoordsysTekst(int kode, int arkiver = 0);

// The entries of the choice list (text, code): "-1 - Velg koordinatsystem"
// first, then the systems the current task allows.
std::vector<std::pair<std::u16string, int>> FyllKoordsysListe();

// The point transformation of the national library: status 0 or below is
// success. The program installs its library holder; without one any pair of
// different codes fails.
using GavloLandsformel = std::function<int(int16_t fra, double nord, double ost, double hoyde, int16_t til,
                                           double* utNord, double* utOst, double* utHoyde)>;
void Gavlo_SettLandsformel(GavloLandsformel f);

// Transforms the points in place. A point that fails is kept and reported
// (module RVTRANS), the others go on; the result is false when any failed,
// so that the caller refuses the area instead of mixing two systems. The
// message goes through plat::notify, so workers may call it.
bool TransformerMedLandsformel(double* ost, double* nord, double* hoyde, int antall, int16_t fra, int16_t til);
bool TransformerPunktMedLandsformel(int16_t fra, int16_t til, double* nord, double* ost);
