#pragma once
// The mark beside a GML document's work file once it holds the user's
// changes (<work file>.endret): the work file is then on the disk, and an
// opening after a crash takes it, with its changes, rather than making it
// again from the document, as long as the document is still the one it was
// made from. It holds that document's state, the state of the map of the
// document's bytes it knew (<name>.kld) and the serial numbers of the
// groups in the order of the group table when it was written, which is the
// order the map names them in: an index built anew from the text numbers
// them by their places in it, and the map is told the new numbers.
//
// Written beside its place, flushed and renamed, its folder flushed (the
// build's mark, gone first, goes to the disk with it); a mark cut short has
// no last line and is not taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UT_Fil.h"

// Groups nr .. nr + antall - 1 have the serial numbers snr .. snr + antall - 1.
struct LC_SNR_REKKE {
    int32_t nr = 0;
    int32_t snr = 0;
    int32_t antall = 0;
    bool operator==(const LC_SNR_REKKE&) const = default;
};

struct LC_ENDRINGSMERKE {
    UT_FILSTAT dokument;
    UT_FILSTAT kart;  // unknown (size -1) when there was no map
    std::vector<LC_SNR_REKKE> snr;
};

std::u16string LC_EndringsmerkeSti(std::u16string_view zozo);
// The files beside a work file that the GML side keeps for its document:
// the grammar, the feature offsets, the id table and the map of the
// document's bytes, in that order.
enum : size_t { LC_GML_GRAMMATIKK, LC_GML_POSISJONER, LC_GML_IDER, LC_GML_KART };
std::vector<std::u16string> LC_GmlSidefiler(std::u16string_view zozo);
// False when there is none that is whole.
bool LC_LesEndringsmerke(const std::u16string& zozo, LC_ENDRINGSMERKE* merke);
// 0, or the error number (the mark as it was).
int LC_SkrivEndringsmerke(const std::u16string& zozo, const LC_ENDRINGSMERKE& merke);
void LC_FjernEndringsmerke(const std::u16string& zozo);
// The state the mark compares: size, time to the nanosecond and identity.
bool LC_SammeTilstand(const UT_FILSTAT& a, const UT_FILSTAT& b);
// The runs of group numbers by serial number (from a table snr -> nr, -1
// where a serial number has no group), in the order of the serial numbers.
std::vector<LC_SNR_REKKE> LC_SnrRekker(const std::vector<int32_t>& nrAvSnr);
// The group number each serial number of the runs had (-1 where none).
std::vector<int32_t> LC_NrAvSnr(const std::vector<LC_SNR_REKKE>& rekker);
