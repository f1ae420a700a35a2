#pragma once
// The points of the group in the file base's group buffer as text lines of
// an .xyz export.
#include <cstdint>
#include <cstdio>
#include <string_view>

class CTirbo;

// One line per point, north, east and height through formatWithHeight, or
// north and east through formatWithoutHeight when the point has no height;
// counts the lines of each kind. The formats take conversions of numbers
// only ("%.2f", "%10.3lf", "%g" ...), filled in order, and "%%".
// includeFirst false skips the first point written (forward the first,
// reversed the last). False when a line cannot be written.
bool SkrivXyzPunkter(CTirbo& base, bool includeFirst, bool reversed, std::u16string_view formatWithHeight,
                     int32_t* withHeight, std::u16string_view formatWithoutHeight, int32_t* withoutHeight,
                     std::FILE* file);

// The format with the numbers put in; unknown conversions stay as they are.
std::u16string FormaterXyzLinje(std::u16string_view format, const double* values, int count);
