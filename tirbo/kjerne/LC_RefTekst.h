#pragma once
// The text of reference lines split into its parts: ":" with an optional
// "-" and a decimal number is one boundary element, "(" opens an island and
// ")" closes it; every other character is skipped. Shared by the readers of
// reference lines, which differ in what they make of the parts.
#include <cstdint>
#include <string_view>
#include <vector>

class CTirbo;
struct LC_FILADM;

struct LC_REF_DEL {
    enum Type : uint8_t { REF, START, SLUTT } type = REF;
    bool minus = false;   // "-" after the colon
    bool harTall = false; // digits followed
    int32_t snr = 0;      // the number without sign
    size_t pos = 0;       // where the part begins in the text
};

// Reference lines are read at most this long.
inline constexpr size_t LC_REF_MAKS_LINJE = 2047;

void LC_DelRefTekst(std::u16string_view tekst, std::vector<LC_REF_DEL>& deler, size_t fra = 0);

// A fault of the buffer group's references (a line ending in a line end):
// the file's reading flag for it is set, and the text logged the first time
// the file has it, with the line where the group begins.
void LC_MeldRefFeil(CTirbo& t, LC_FILADM* pFil, std::u16string_view tekst);

// The reference elements of a (multi-)surface as its reading of them takes
// them: a surface of its own starts each member, then the elements of its
// outer boundary and of its islands in their order.
struct LC_FLATE_REF {
    enum Type : uint8_t { FLATE, YTRE, OY } type = FLATE;
    int32_t snr = 0;  // the number without sign
};

// The elements of the GINFO lines of a record (antTegn characters, antGi
// lines each ending in a zero, line 1 the name line) appended to ut; false,
// with ut as it was, where the reading has something to say about the lines
// (an island in an island, an empty one, a reference without a number) or
// they do not end where they should.
bool LC_FlateRef(const char16_t* gi, uint32_t antTegn, int16_t antGi, std::vector<LC_FLATE_REF>& ut);

// Line lengths at which a reference line is written out before the next
// outer element, "(" and island element.
struct LC_REF_GRENSER {
    size_t ytre;
    size_t oyStart;
    size_t oyElement;
};

// Appends one reference block (signed serial numbers; islands in
// parentheses) after the last GINFO line of the buffer group, in the form of
// the file's ZOZO version, and raises the file's needed ZOZO level to 4.
void LC_SkrivRefBlokk(CTirbo& t, const std::vector<int32_t>& ytre, const std::vector<std::vector<int32_t>>& oyer,
                      const LC_REF_GRENSER& grenser);
