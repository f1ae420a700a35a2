#pragma once
// Reading a draw-rule command file ("kom"): the rules and the colours, fonts,
// symbol sets, bitmaps, palettes and masks they use, into the layer's draw
// rules; the check that every rule that a selection names is defined; and the
// legend section of the same file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

class cTegneregler;

// 1 when the file was read without errors and the running job was not
// stopped, else 0 (the rule table is then empty). The file is read from its
// start. Every error is shown as a numbered message and kept in the rules
// object's error list with its line.
int16_t LesTegneregler(cTegneregler& regler, std::FILE* fil, std::u16string_view kommandofil);
// 1 when every rule that the layer's selection block names is defined.
int16_t SjekkTegnetabell(cTegneregler& regler);

// Reads the legend section into the rules object (title, groups, elements and
// the legend drawing elements). The layout values 1, 4, 5, 6, 7, 8 and 9 of
// the document's nine legend values are replaced when the file has a layout
// block (oppsett may be none). Returns 0.
int16_t LesTegnforklaringDef(cTegneregler& regler, std::FILE* fil, std::array<double, 9>* oppsett);
// Every layout block read, whoever reads it, also goes to the receiver the
// program installs (the document settings); any thread, so it must not wait.
void TF_SettOppsettmottaker(std::function<void(const std::array<double, 9>& oppsett)> mottaker);
// The seven values a layout block sets, from one layout into another.
void TF_KopierOppsett(const std::array<double, 9>& fra, std::array<double, 9>& til);
// Reads the one legend drawing element that follows the file position into
// the element stored under the legend name. 1 at the end of the file or at
// the first line that does not begin with two dots, 0 after a read error.
int16_t LesTegnforkTegneregler(cTegneregler& regler, std::FILE* fil, std::u16string_view navn);
// Empties the legend held by the rules object.
void SlettTegnforklaring(cTegneregler& regler);

// Whether a font family of that name is installed. The default asks Qt's
// font database when a GUI application runs (else it cannot tell and says
// yes); a program or test may install its own check.
using TR_FontSjekk = std::function<bool(std::u16string_view)>;
TR_FontSjekk TR_SettFontSjekk(TR_FontSjekk sjekk);
bool FinnesFont(std::u16string_view navn);
// Logs once per process (per name, regardless of case) that the face is
// missing and which one takes its place; true the first time.
bool TR_MeldManglendeFont(std::u16string_view navn);
