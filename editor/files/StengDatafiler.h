#pragma once
// Closing data files and layers: what was changed is written back, layers no
// longer needed go, and the current group, the digitising file and a Gavlo
// extract's regions stay consistent.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CLagAdmin.h"

// The keep-index value that means: the program setting decides (keep unless
// "SlettIndeks").
inline constexpr int16_t STENG_IDX_OPPSETT = 3;
int16_t StengBeholdIndeks(int16_t beholdIndeks);

// Closes every file: web layers go, other layers are emptied and go unless
// they are the foreground, the background or a grid layer.
void StengAlleFiler(CLagAdmin& admin, int16_t beholdIndeks = STENG_IDX_OPPSETT);
// Closes one file by name wherever it is; nothing when it is not open.
void StengDatafil(CLagAdmin& admin, std::u16string_view fil, int16_t beholdIndeks);
// Closes the file of the layer (by its own name); files of the temporary
// folder without writing back. False when layer or file is not found.
bool StengDatafilILag(CLagAdmin& admin, std::u16string_view fil, std::u16string_view lagnavn, bool slettIndeks);
// Empties the extract and task regions when the file is "DBAUT.SOS" of a
// Gavlo extract layer.
void NullstillUttrekksregioner(const cDatalag& lag, std::u16string_view fil);

// What the user checked in the close dialog's layer tree, per layer in the
// tree's order: the layer itself and the full names of its checked children
// (data files, or its command file).
struct cStengValg {
    LagPeker lag;
    bool lagValgt = false;
    std::vector<std::u16string> valgte;
};
// Closes what was checked: a checked command file is taken from its layer, a
// checked data file closed, a checked layer (never the foreground or the
// background) deleted; with no data file open any more, the layers of other
// kinds go too. True when at least one child was handled or a layer
// went (the map is then drawn anew).
bool StengValgte(CLagAdmin& admin, const std::vector<cStengValg>& valg, bool slettIndeks);
