#pragma once
// The program-wide print and display settings that printing, the map
// drawing, the current group and the group-information pane read. The
// display-settings object cVis gives them their start values; the saved
// settings are handed into them later (the settings records' hand-overs),
// and the settings dialogs copy their values into them. Each group is one
// shared value: read a copy, change it whole (cDelt).
#include <array>
#include <cstdint>
#include <string>

#include "DelteVerdier.h"
#include "cRegister.h"

// Printing and plotting: frames, title, placement and the legend on paper.
// Lengths in millimetres, colours 24-bit (red in the low byte).
struct cUtskriftVariabler {
    // The map frame.
    bool Ramme = true;
    uint32_t RammeFarge = 0;
    double RammeBredde = 0.18;
    // The second (registration) frame.
    bool Innpass = false;
    uint32_t InnpassFarge = 0;
    double InnpassBredde = 0.18;
    // Coordinate labels on the frame (font "Arial", numbers "%ld").
    bool HjKoord = false;
    uint32_t HjKoordFarge = 0;
    double HjKoordHoyde = 2.0;
    // The title: empty text means "Utskrift fra ZozoSkimra" (at most 256
    // characters); the offset is scaled by 0.005 when the title is placed.
    bool Tittel = true;
    double TittelHoyde = 8.0;
    std::u16string Titteltekst;
    int16_t TittelFlagg = 1;
    double TittelForskyvning = 0.0;
    cLogFont TittelFont;
    // Placement of the map on the sheet: offsets, scale adjustment in per
    // cent, and the values the printing keeps for itself.
    double ForskyvN = 35.0;
    double ForskyvA = 35.0;
    double JustNord = 100.0;
    double JustAust = 100.0;
    std::array<double, 2> Plassering{0.0, 0.0};
    std::array<double, 2> Rammehjorner{0.0, 0.0};
    int32_t Utskriftsverdi = 0;
    // What the print settings add: letters as areas, the plot file (at most
    // 260 characters), the print scale, show the print window, and the
    // corners (east, north: upper left, upper right, lower right, lower
    // left) of the print window and of the clip region.
    int32_t BokstaverSomFlater = 1;
    std::u16string PlotteFilNavn;
    double Mstk = 0.0;
    int32_t VisPrintVindu = 0;
    std::array<double, 4> PrintVinduMinMax{};
    std::array<double, 8> PrintVindu{};
    std::array<double, 8> PrintKlipp{};
    // How the print area was chosen: 1 the screen window, 2 dragged in the
    // map, 3 a map sheet, 4 all data, 5 two typed corners, 6 four typed
    // corners; 0 none.
    int32_t Omraadetype = 0;
    // The map sheet of kind 3 (at most 50 characters).
    std::u16string PrintKartblad;
    // Follow the view's rotation when the area is all data.
    int32_t FolgRotasjon = 0;
    // The printer's unprintable margins (pixels), written by the print.
    std::array<int32_t, 2> FysiskForskyvning{0, 0};
    // The legend: drawn only when on and its scale is above 0.
    int32_t Tegnforklaring = 0;
    std::u16string TegnforklaringFil;
    double TfForskyvN = 10.0;
    double TfForskyvA = 35.0;
    double TfMstk = 0.0;
    bool TfRamme = false;
    uint32_t TfRammeFarge = 0;
    double TfRammeBredde = 0.18;
    bool TfBakgrunn = false;
    uint32_t TfBakgrunnFarge = 0xFFFFFF;
    // Placed relative to the sheet (1), else to the map frame.
    int32_t TfTilArket = 1;
    int32_t TfTilKartet = 0;
    int32_t TfForholdTilArk = 0;
};

// The map decorations, the group information and the other display values.
struct cVisningVariabler {
    // The divisor the map interaction applies to a click zoom.
    int32_t KlikkzoomFaktor = 4;
    // Scale-bar variant ("%ld meter", "%ld km" or "%ld mil") and the variant
    // of the north arrow.
    int16_t MstkLinjal = 0;
    int16_t Nordpil = 0;
    // Values the map interaction keeps.
    double HuskVerdi = 0.0;
    struct Post {
        intptr_t peker = 0;
        double a = 0.0;
        double b = 0.0;
    } HuskPost;
    std::array<int32_t, 2> Visningsverdi{0x10000, 0x10000};
    std::array<int16_t, 3> Tegneverdi{0, 0, 0};
    int32_t Flaggpar = 0x10001;
    double Skalafaktor = 1.3;
    // What the group information measures (a ZOZO name, or "AREAL",
    // "LENGDE", "UTVALG", "BOKS"; at most 50 characters) and whether the
    // name goes before the value.
    std::u16string Gruppefelt = u"*";
    int16_t GruppefeltMedNavn = 1;
    // The attribute that links a group to a document (50 characters).
    std::u16string LinkEgenskap;
    // The group the current-group object is asked to show (-1 none).
    int32_t VisGruppeNr = -1;
    // The polygon filter: the region file (260) and the attribute name and
    // value (50 each) that choose its polygons.
    std::u16string Regionfil;
    std::u16string RegionNavn;
    std::u16string RegionVerdi;
    // A text of the main frame's commands (50 characters) and a flag.
    std::u16string Rammetekst;
    uint8_t Flagg = 0;
    // The map-sheet read-out: scale code and series.
    int32_t TrcMstk = 50;
    int32_t TrcSerie = 3;
};

// Highlighting of the current group and browsing to it.
struct cUthevingVariabler {
    int32_t BlinktidMs = 500;
    int16_t Blinking = 1;
    // From the program settings: the cadastre and road-database layers
    // shown, the blink time in hundredths of a second, keep the highlight,
    // remember the options, fill an area, pan to a point, zoom to a group
    // and the scale of that zoom.
    int16_t MatrikkelVis = 0;
    int16_t VbaseVis = 0;
    int16_t Blinktid = 70;
    uint8_t VisVarig = 1;
    uint8_t HuskUtheving = 0;
    uint8_t VisFlateHeldekkende = 0;
    uint8_t PanorerPunkt = 0;
    int16_t Zoom = 1;
    int32_t ZoomMstk = 500;
};

cDelt<cUtskriftVariabler>& UtskriftVariabler();
cDelt<cVisningVariabler>& VisningVariabler();
cDelt<cUthevingVariabler>& UthevingVariabler();
