#pragma once
// The List menu's settings (kept in memory while the program runs) and the
// property-name filter the listings share: where a listing goes (the list
// window or the list file, new or appended, with per-file headings), the
// names of the command, XYZ, definition and report files, and the filter
// mode with its chosen names. The UI thread changes them; a job takes a copy
// when it starts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ListeOppsett {
    int32_t Filvis = 0;  // a three-line heading before each data file's lines
    int32_t Fil = 0;     // 1: to the list file, 0: to the list window
    int32_t NyFil = 1;   // 1: the list file is overwritten, 0: appended to
    std::u16string Filnavn = u"List.log";
    int16_t EgenskapModus = 1;  // 1 all, 2 only the chosen names, 3 all but them
    std::u16string EgenskapTekst = u"! Utkommentert linje.\r\n!..GID\r\n!..STRENG\r\n!..OBJTYPE\r\n..";
    std::u16string KomFilnavn = u"List.kom";
    std::u16string XyzFilnavn;
    int32_t VeglengdeValg = 1;
    std::u16string DefFil;
    std::u16string ResFil;
};

// A copy of the settings, and the settings replaced.
ListeOppsett HentListeOppsett();
void SettListeOppsett(const ListeOppsett& o);

// The chosen names of the filter (capitals; every name kept).
std::vector<std::u16string> HentListeFilternavn();
void SettListeFilternavn(std::vector<std::u16string> navn);

// The chosen names of a filter text: its lines trimmed, those that begin
// with "." in capitals (others, such as "!" comment lines, are not names).
std::vector<std::u16string> ListeFilternavnFraTekst(std::u16string_view tekst);

// Whether the line's first word is none of the names (ignoring case); true
// when no names are chosen.
bool ListNavnUtenforFilter(std::u16string_view linje, const std::vector<std::u16string>& navn);

// The first word of a text (blank-separated), at most maks characters.
std::u16string ListeForsteOrd(std::u16string_view tekst, size_t maks = 49);

// The list window's title for a list kind.
std::u16string ListeTittel(int kind);

// A name completed against the work folder, with the extension added when
// it has none. The process's current folder is never used.
std::u16string ListeFullSti(std::u16string_view navn, std::u16string_view arbeidskatalog,
                            std::u16string_view endelse);
