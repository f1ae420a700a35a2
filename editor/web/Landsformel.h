#pragma once
// Points moved between coordinate systems by the program's transformation
// holder (the national transformation library), in place.
#include <cstdint>
#include <vector>

class CTirboTransformasjon;

// Transforms the points (east, north, height or null) from one KOORDSYS
// into another; nothing when the count is 0 or the codes are equal. A
// point the holder cannot transform (or every point, without a holder)
// keeps its values, is reported (message of module RVTRANS with its north,
// east and both systems) and its index is returned; empty: all went well.
// holder null: the one new file bases get; rapport false: no messages.
std::vector<int32_t> TransformerMedLandsformel(double* ost, double* nord, double* hoyde, int32_t antall, int16_t fra,
                                               int16_t til, CTirboTransformasjon* holder = nullptr,
                                               bool rapport = true);
