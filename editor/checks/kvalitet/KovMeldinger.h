#pragma once
// The quality-control library's message files (".kov" beside each data
// file) as the report viewer reads them: the line's pieces (the quoted path,
// the group and point between "(" and ")", the kind word, the text after
// " : "), the split into errors and warnings, the sort by message and the
// counters shown while stepping.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The position of the first c that lies outside the first quoted part; -1
// when none, or when the line is a header (begins with "=").
int KovFinnTegnUtenforAnforsel(std::u16string_view linje, char16_t c);
// The position of the closing quote of the first quoted part; -1 for a
// header or a line with fewer than two quotes.
int KovSluttAnforsel(std::u16string_view linje);
// The kind: "A"/"a" among the six characters after the ")" outside the
// quotes gives a warning; "F"/"f", or none, an error.
bool KovErAdvarsel(std::u16string_view linje);
// The text shown: what follows the first quoted part; a header, or a line
// without one, whole.
std::u16string KovVisTekst(std::u16string_view linje);
// Sort order by the text after the first " : " (UTF-16 code units).
bool MeldingErMindre(std::u16string_view a, std::u16string_view b);
inline bool KovErHode(std::u16string_view linje) { return linje.starts_with(u"=="); }

// What a message line names: the data file, the group's serial number and
// the point number (0 when the line names none).
struct KovReferanse {
    std::u16string sti;
    int32_t snr = 0;
    int32_t pnr = 0;
};
std::optional<KovReferanse> KovLesReferanse(std::u16string_view linje);

// The report of the open data files, and those of them that have no
// message file.
struct KovRapport {
    std::vector<std::u16string> feil;
    std::vector<std::u16string> advarsler;
    std::vector<std::u16string> utenKov;
};
struct KovDatafil {
    std::u16string sti;   // the data file
    std::u16string navn;  // as the base names it (the headers)
};
// The message file of a data file: the extension replaced by ".kov".
std::u16string KovFilFor(std::u16string_view datafil);
// Reads each file's message file, whole lines of any length, into the two
// lists after the file's two headers.
KovRapport LesKovRapport(const std::vector<KovDatafil>& filer);
// Sorts each file block (the lines after a header) by message; the
// headers stay first.
void SorterPaaMelding(std::vector<std::u16string>& linjer);

// The counters of a message line at pos: its place among its block's
// message lines (p, from 1), the block's count (e), its place among all
// message lines (q) and their count (s). p = 0 for a header.
struct KovTeller {
    int p = 0, e = 0, q = 0, s = 0;
};
KovTeller KovTell(const std::vector<std::u16string>& linjer, int pos);
