#pragma once
// Command (draw-rule) files into layers, and the words of the start-up
// command line: what each names and the body of the job that opens them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CLagAdmin.h"
#include "FilListe.h"

// A command file for a layer; an empty path removes the layer's command file.
struct cKommandofilForesporsel {
    std::u16string sti;
    LagPeker lag;
};

// Whether every ".KovlaVersjon <op> <version>" line of the command file holds
// for the version (whole lines; versions compared by their numeric parts).
// False when the file does not open.
bool SjekkKommandofilVersjon(std::u16string_view sti, std::u16string_view versjon);

// Opens the command file into the layer after its version check ("kom" added
// to a name without extension; the name looked up without regard to letter
// case, as for the version check). Refused (message 35): the layer keeps its
// command file and set-ups. Installed: the set-ups follow whether the rules
// hold a draw selection, and for the foreground layer the frame's button of
// "Tegn/MedKommandofil" follows. The frame is told to refresh its data panes
// in every case. True when installed.
bool LJ_OpenKomm(const cKommandofilForesporsel& foresporsel);
bool OpenKommandofil(std::u16string_view sti, const LagPeker& lag);

// What a command-line word names, by its extension (any case).
enum class Kommandolinjeord {
    Datafil,     // .sos, .gml, .xml, .las, .laz, .json, .geojson, .gpx, .shp
    Filliste,    // .par
    Kommandofil, // .kom
    Makro,       // .mko
    Prosjekt,    // .pro
    Katalog,     // no extension
    Ukjent,
};
Kommandolinjeord KommandolinjeordType(std::u16string_view ord);

// What the command line hands on: data files, and the file lists' receiver.
struct cKommandolinjeMottak {
    std::function<void(const std::u16string& sti, const LagPeker& lag)> datafil;
    cFillisteMottak filliste;
};
// Adds the command line's message (23: a word of a kind it cannot open).
void RegistrerKommandolinjeMeldinger();
// Opens what the words name into the foreground layer, in order, until the
// long job is aborted: data files through datafil, file lists by FilOpen,
// command files by LJ_OpenKomm; a word of no known kind gets message 23
// naming it. True when the last word was a data file or a file
// list that named a data file (the caller then zooms to all data).
bool LJ_Kommandolinje(const std::vector<std::u16string>& ord, CLagAdmin& admin, const cKommandolinjeMottak& mottak);
