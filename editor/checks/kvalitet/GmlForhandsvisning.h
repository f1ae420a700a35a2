#pragma once
// The preview of the GML/XML document check: the document's lines around a
// line, or its end, as list entries ("n.  text", tabs made blanks).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GmlForhandsvisning {
    std::vector<std::u16string> linjer;  // the entries
    int maal = -1;                       // the entry to select
    int topp = -1;                       // the entry to scroll to the top
};

// An entry: the number (none when 0), a dot and two blanks, then the text
// with every tab a blank.
std::u16string GmlListeTekst(int64_t nr, std::u16string_view tekst);

// Lines max(1, N - rundt) to N + rundt, each piece of at most 2047
// characters an entry under the line's number; the first piece of line N
// the target, toppAvstand entries above it on top. Past the end: the entry
// " [Siste linjenummer i fil]" under the last line's number, or the last
// line as target when lines were shown. Nothing when the file cannot be read.
GmlForhandsvisning GmlLinjerRundt(std::u16string_view fil, int64_t n, int64_t rundt = 100, int toppAvstand = 6);

// The last 2048 bytes (the whole file when shorter, then numbered from 1),
// the last entry the target; "errno: %d" when the size cannot be told.
GmlForhandsvisning GmlSlutten(std::u16string_view fil);

inline constexpr size_t kGmlBit = 2047;
