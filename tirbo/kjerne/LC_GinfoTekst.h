#pragma once
// A text typed as the GINFO of a group or of a file's head, taken as GINFO
// lines only when every line is one, as the buffer group holds it and the
// file gives it back: the dialogs and anything else that puts a typed text
// into a group ask here, so that they take and refuse the same.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TirboFelles.h"

// Where a text is not GINFO lines: its first line that is not (1-based,
// counted in the text as typed, empty lines too; 0 for the text as a
// whole), that line trimmed, and why.
struct LC_GINFO_AVVIST {
    size_t linje = 0;
    std::u16string tekst;
    std::u16string grunn;
};

// The longest line a written file gives back whole, in UTF-8 bytes (in a
// file of another character set a character is one byte or one unit).
inline constexpr size_t LC_GINFO_MAKS_LINJE = 2038;

// The lines of the text (split at LF, CR dropped, trimmed at both ends,
// empty lines left out) when each is a GINFO line of a group (hode: of a
// head): line 1 its name line (".KURVE 12:"; ".HODE"), every other line a
// property of two or more dots, a comment ("!"), or (not in a head) a
// reference block (a line "..REF" or "..", and the lines without dots after
// it), whose text is serial numbers (":12", ":-12") and islands in
// parentheses. Coordinates ("..NØ", "..NØH", "..NØD"), a second name line,
// a line without dots outside a reference, a reference that is not one,
// and more than the buffer group or a file line can hold are not GINFO
// lines, nor is a line with a character the file's character set (tegnsett,
// a TS_ code) cannot hold: false, with avvist (when given) telling the first
// such line.
bool LC_ErGinfoTekst(std::u16string_view tekst, bool hode, std::vector<std::u16string>& linjer,
                     LC_GINFO_AVVIST* avvist = nullptr, int16_t tegnsett = TS_UTF8);
