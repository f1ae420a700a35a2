#pragma once
// Number reading, formatting, rounding and sorting of the file base. Readers
// skip leading white space and write back the 16-bit position after what they
// read. Nothing depends on the process locale.
#include <cmath>
#include <cstddef>
#include <cstdint>

// Read one decimal integer field (at most 6, 11, 11 and 19 characters). 0 and
// value 0 when nothing but white space is left; a value beyond the type's
// range is held at its limit.
int UT_LesShort(const char16_t* tekst, int16_t start, int16_t* neste, int16_t* verdi);
int UT_LesInt(const char16_t* tekst, int16_t start, int16_t* neste, int32_t* verdi);
int UT_LesLong(const char16_t* tekst, int16_t start, int16_t* neste, int32_t* verdi);
int UT_LesHeltall64(const char16_t* tekst, int16_t start, int16_t* neste, int64_t* verdi);
// Reads a decimal number field (at most 30 characters). With ',' as decimal
// character the comma is the decimal point and the semicolon a separator;
// otherwise the comma separates and '.' is the point.
int UT_LesDesimaltall(const char16_t* tekst, int16_t start, int16_t* neste, char16_t desimalTegn,
                      double* verdi);
// The first decimal number field of a text, '.' as the point; 0 when there is
// none.
double UT_Desimaltall(const char16_t* tekst);
// Reads the whole text as a decimal number; returns 1.
int UT_TekstTilDesimaltall(const char16_t* tekst, char16_t desimalTegn, double* verdi);

// "%.*f" with the decimal character in place of the point, fitted into a
// field of bredde - 1 characters (0 when it had to be cut). A value too large
// for its decimals becomes asterisks.
int UT_FormaterTall(double verdi, int16_t desimaler, char16_t desimalTegn, int16_t bredde,
                    char16_t* mal);
int UT_FormaterHeltall(int16_t verdi, int16_t bredde, char16_t* mal);
// The value with a blank between groups of three digits ("-1 234 567"); the
// plain digits when that does not fit, else "***".
void UT_TallMedSkille(char16_t* mal, size_t malStorrelse, int64_t verdi);

// std::floor, by the integer conversion where that is exact (below 2^52):
// every coordinate of a group written is rounded, and floor is a call.
inline double UT_Gulv(double y)
{
    if (y > -4503599627370496.0 && y < 4503599627370496.0) {
        const double t = static_cast<double>(static_cast<int64_t>(y));
        // The sign keeps -0 as floor gives it.
        return std::copysign(t > y ? t - 1.0 : t, y);
    }
    return std::floor(y);
}

// Halves upwards.
double UT_Round(double x);
// Halves away from zero.
double UT_RoundDD(double x);
// Halves away from zero into the type. A value outside the type's range (or
// not a number) is reported in the log and held at the nearest limit (0 for
// not a number).
int32_t UT_RoundDI(double x);
int32_t UT_RoundDL(double x);
int16_t UT_RoundDS(double x);

// Sorts ascending (comb sort).
void UT_SortDouble(double* verdier, int16_t antall);
