#pragma once
// File lists (.par): one line per data or command file with the layer it
// belongs to. `FilOpen` reads a list and opens what it names, `SkrivFilliste`
// writes one from the open layers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CLagAdmin.h"

// The words of a list line: separated by white space, commas or semicolons;
// a word in double quotes keeps them and loses its quotes.
std::vector<std::u16string> DelFillisteOrd(std::u16string_view linje);

// One taken line: the path as it will be opened and the layer tag as
// written (empty: the caller's layer).
struct cFillisteLinje {
    std::u16string sti;
    std::u16string merke;
    bool kommandofil = false;
};

// Interprets one significant line. A relative path gets ".sos" when it has
// no extension and is made canonical from the list's folder; an absolute one
// is taken as written. Either is looked up without regard to letter case.
// Empty when the line holds no path or the relative path does not resolve
// (feilSti then gets the path tried; the message is left to the caller).
std::optional<cFillisteLinje> TolkFillisteLinje(std::u16string_view linje, const std::filesystem::path& katalog,
                                                std::u16string* feilSti = nullptr);

// What the user is told of a line whose path does not resolve: the path in
// plain form ("Fant ikke /data/kart.sos" when it is not there) and the list
// it stands in. MeldFillisteFeil tells it (a warning, level 3) in a way that
// lets a running macro go on, as a file that opens with a warning does; the
// box comes in a macro too.
inline constexpr int32_t kFillisteMelding = 1174;
std::u16string FillisteFeiltekst(std::u16string_view sti, std::u16string_view liste);
void MeldFillisteFeil(std::u16string_view sti, std::u16string_view liste);

// The layer of a tag: "F"/"W" the foreground, "B"/"R" the background (any
// case), none the given layer, any other text the layer of that name; a
// missing one is made (a Gavlo extract layer when the text begins with
// "Gavlo-område:", else a further data layer).
LagPeker FinnFillisteLag(CLagAdmin& admin, std::u16string_view merke, const LagPeker& standard);

// What FilOpen hands on. Unset members: a command file is read into its
// layer (ByttKommandofil); data files go to the indexing dialog
// (IndekserDatafiler).
struct cFillisteMottak {
    std::function<void(const std::u16string& sti, const LagPeker& lag)> kommandofil;
    // The data files with their layers and the new-index choice (the
    // indexing dialog).
    std::function<void(std::vector<std::pair<std::u16string, LagPeker>>&& filer, bool nyIndeks)> indekser;
};

// Reads the list (".par" added when the name has no extension; the name
// looked up without regard to letter case) and opens what it names. 1 when
// at least one data-file line was taken, 0 when the list cannot be opened
// or read, or names no data file. Command files are installed as their
// lines are met; after a read error nothing is opened.
int16_t FilOpen(std::u16string_view sti, const LagPeker& standardLag, bool nyIndeks, CLagAdmin& admin,
                const cFillisteMottak& mottak = {});

// The list text of the layers in the administration's order: per data layer
// (tag "F", "B" or the layer's name; other kinds skipped) its command file,
// then its files in the base's order; each line `"path" "tag"` ended by CR
// LF. With relativ, paths are relative to the folder; without
// medKommandofiler the layers' command files are left out.
std::u16string LagFillisteTekst(CLagAdmin& admin, const std::filesystem::path& katalog, bool relativ,
                                bool medKommandofiler = true);

// Writes the list; message 53 "(EditFilListe)" and false when it cannot.
bool SkrivFilliste(std::u16string_view sti, bool relativ, CLagAdmin& admin);

// Writes the text as UTF-8 to a temporary file beside the target and renames
// it over the target, but only when the content differs (an unchanged file
// is not touched, so a read-only one stays as it is). 1 written, 0
// unchanged, -1 failed (the target is then as it was).
int SkrivFilHvisEndret(const std::filesystem::path& fil, std::string_view innhold);
