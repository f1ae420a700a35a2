#pragma once
// The lines of the property selection dialog: a line split into its seven
// fields and built from them, which value fields an operator uses, the fixed
// lists, the sorting of value lists, the pruning of alternatives whose
// object type the base lacks, and the expansion of references to named
// selections ("$UTVALG").
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct UtvalgFelt {
    std::u16string kommando, navn, del, operator_, verdi1, verdi2, typekode;
    bool operator==(const UtvalgFelt&) const = default;
};

// The fields are taken whole: a field cut to a buffer would change the line
// when it is built again.
UtvalgFelt UtvalgTolkLinje(std::u16string_view linje);
// The line from the fields (value 2 becomes "*" when a one-value operator
// has a type code), trimmed.
std::u16string UtvalgLagLinje(UtvalgFelt& f);

struct UtvalgVerdifelt {
    bool verdi1 = false, verdi2 = false, typekode = false;
};
UtvalgVerdifelt UtvalgAktiveVerdifelt(std::u16string_view op);

std::span<const char16_t* const> UtvalgKommandoer();
std::span<const char16_t* const> UtvalgOperatorer();
std::span<const char16_t* const> UtvalgDelAvVerdi();
std::span<const char16_t* const> UtvalgTypekoder();
std::span<const char16_t* const> UtvalgBeregnedeNavn();
// Whether a property name in use is left out of the name list.
bool UtvalgNavnUtelates(std::u16string_view navn);
// Names sorted: fewer leading dots first, then without regard to case.
void UtvalgSorterNavn(std::vector<std::u16string>& navn);
// Values sorted by the comparison kind ("T" whole numbers, "F" decimal,
// else text without regard to case); an empty kind is judged from the last
// value.
void UtvalgSorterVerdier(std::vector<std::u16string>& verdier, std::u16string_view typekode);

// Leaves out ".ELLER" alternatives that stand alone and name an object type
// that the base lacks; the lines are LF separated, the result ends with LF.
std::u16string UtvalgBeskjaerObjekttyper(std::u16string_view tekst, const std::unordered_set<std::u16string>& typer);

// The selection lines of a named selection one level up (the heading
// gone, every line's first dot gone); empty for an unknown name (message
// 114).
std::vector<std::u16string> UtvalgHentGruppeLinjer(std::u16string_view navn);
// The name a reference line gives: the word after "=" (not the type code
// after it); empty when the line has none.
std::u16string UtvalgReferansenavn(std::u16string_view linje);
// What replaces a reference line from its "$" on: the first line without
// its command (the line's own stays in front), the later lines each after
// CR LF and one dot for every dot of the command, CR LF at the end.
std::u16string UtvalgErstatning(std::u16string_view kommando, const std::vector<std::u16string>& linjer);
// The text (CR LF lines) with the reference on line n (1-based) expanded;
// unchanged without "$" on the line or with an unknown name.
std::u16string UtvalgPakkUtGruppe(std::u16string_view tekst, int32_t linjeNr);
// Every reference expanded; the text unchanged when a name is unknown.
// A reference is expanded once: names a selection brings in stay.
std::u16string UtvalgPakkUtAlleGrupper(std::u16string_view tekst);
// The lines of a CR LF (or LF) text.
std::vector<std::u16string> UtvalgDelLinjer(std::u16string_view tekst);
// A text read from a .utv file as the property dialog takes it (CR LF
// lines): comment lines ("!") left out. A selection file of named group
// selections (".GRUPPE-UTVALG" blocks with their rules and layers) becomes
// the one selection that picks what any of them picks: each block's
// element lines, its first element keeping its level and the rest of the
// block one level under it, so that the block is judged as a whole; the
// blocks after the first begin with "ELLER". Point selections, layer
// definitions, priorities and rules do not pick groups and are left out.
std::u16string UtvalgFraFiltekst(std::u16string_view tekst);
