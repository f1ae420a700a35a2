#pragma once
// Writing draw-rule command files back: the sections of changed rules and
// selections are made anew from the records, every other line stays. Lines
// are written so that the reader reads back the values the records hold
// (lengths at the ".ENHET" in force, CMYK figures as given while the colour
// is unchanged, each section with its own parts, lines the writer does not
// make kept).
#include <string>
#include <string_view>
#include <vector>

#include "Tegneregel.h"

class cTegneregler;
struct LC_UTVALG;
struct LC_UTVALG_BLOKK;
struct LC_UTVALG_ELEMENT;

// A length in hundredths of a millimetre as the file writes it at the unit:
// two decimals, more when two do not read back the same.
std::u16string KS_Lengde(int32_t hundredeler, double enhet);

// The lines of one part of a rule: its head ("..TEGN-STREK" and so on) and
// the element lines the writer makes; lengths at the unit.
std::vector<std::u16string> KS_Regellinjer(const Tegneregel& regel, double enhet);
// Whether the writer makes lines with this keyword (capitals, no dots) for a
// part of the kind; other element lines of a changed part are kept.
bool KS_SkriverNokkel(int16_t type, std::u16string_view nokkel);

// The text of one selection element and its sub-elements (lines joined by
// CR LF): dots to the depth, "VELG " for a selection's first element, else
// "OG " or "ELLER ", the name, the operator with its values (quoted when
// they hold a blank, comma or semicolon) and the type suffix.
std::u16string FormaterUtvalgslinje(const LC_UTVALG_ELEMENT& element, int dybde, bool forste);
// The body lines of a selection: its layers, priority, element lines and
// rule.
std::vector<std::u16string> KS_Utvalgslinjer(const LC_UTVALG& utvalg);

// True when any part held under the name is changed.
bool RegelErEndret(const cTegneregler& regler, std::u16string_view regelnavn);
// True when some rule or selection of the layer is changed.
bool KS_NoeErEndret(const cTegneregler& regler, const LC_UTVALG_BLOKK* blokk);

// The new lines of a command file from its old lines: the sections of
// changed rules and of changed group and point selections are rewritten and
// their flags cleared; every other line is kept (trailing blanks removed).
std::vector<std::u16string> SkrivKommandofil(cTegneregler& regler, LC_UTVALG_BLOKK* blokk,
                                             const std::vector<std::u16string>& gamle);

// Saves the layer's command file: read whole, rewritten, and put in place
// through a temporary file beside it (UTF-8, with the byte-order mark and
// the line ends the file had, so that a change shows as that change);
// the old text stays beside it as "KovlaKom.tmp". False with the reason
// when anything fails; the old file is then untouched and the flags stay
// set.
bool LagreKommandofil(std::u16string_view sti, cTegneregler& regler, LC_UTVALG_BLOKK* blokk,
                      std::u16string* feil);

// The names beside a command file.
std::u16string KS_BackupSti(std::u16string_view sti);   // path + "_backup"
std::u16string KS_BackupTfSti(std::u16string_view sti); // path + "_backuptf"

// The lines of the file with a standard legend section before its first
// draw rule (one element per draw rule); unchanged when it has none.
std::vector<std::u16string> KS_MedTegnforklaringsdel(const std::vector<std::u16string>& linjer);
// Writes the legend section into the command file: the old file is copied to
// "_backup" first, then the new text replaces the file (made beside it, in
// the old file's form).
// False with the reason when a step fails; the steps done are taken back.
bool LagTegnforklaringsdel(std::u16string_view sti, std::u16string* feil);
// Puts the "_backup" copy back; the file with the refused legend is kept as
// "_backuptf". False with the reason when a step fails (then rolled back).
bool GjenopprettKommandofil(std::u16string_view sti, std::u16string* feil);
