#pragma once
// The panes of the main window's status bar, from any thread. Each routine
// fills the pane's record in a shared table and sends the frame the
// set-message-string message (kmsg::SettMeldingstekst, wParam
// kmsg::StatusFelt, lParam the pane), waiting at most 50 ms; the frame then
// copies the record (HL_HentStatusfelt) into its bar. The progress bar of
// pane 1 is driven by the same message with kmsg::FremdriftOmraade and
// kmsg::FremdriftPosisjon. Nothing is sent until the frame has said that its
// bar exists (HL_SettStatuslinjeKlar).
//
// Panes: 0 the current group's layer and file, 1 a short read-out and the
// progress bar, 2 running information, errors and normal texts, 3 the current
// group's read-out line, 4 counts and percentages.
//
// The file base's four routines (HL_StatusInfo, HL_NullstillStatus,
// HL_StatusLesStart, HL_StatusLesFremdrift) are declared in
// CTirboTjenester.h; the installed services route them to hl:: below.
#include <cstdint>
#include <string>
#include <string_view>

// Colours are 24-bit values (red in the low byte). A value with the system
// bit set names a system colour by its number, resolved by the frame.
inline constexpr uint32_t HL_FARGE_SYSTEM = 0x80000000u;
inline constexpr uint32_t HL_FARGE_VINDUSTEKST = HL_FARGE_SYSTEM | 8u;
inline constexpr uint32_t HL_FARGE_KNAPPEFLATE = HL_FARGE_SYSTEM | 15u;
inline constexpr uint32_t HL_FARGE_MORKEBLAA = 0x800000u;
inline constexpr uint32_t HL_FARGE_MORKEROD = 0x000080u;

inline constexpr int16_t HL_ANTALL_FELT = 5;
inline constexpr size_t HL_STATUSTEKST_MAKS = 300;

struct HL_STATUSFELT {
    uint32_t bakgrunn = HL_FARGE_KNAPPEFLATE;
    uint32_t tekstfarge = HL_FARGE_VINDUSTEKST;
    int16_t felt = 0;
    std::u16string tekst; // at most 300 characters
};

// Set by the frame once its status bar exists; cleared when it goes.
void HL_SettStatuslinjeKlar(bool klar);
// A copy of the pane's record (an empty record for a pane outside 0-4).
HL_STATUSFELT HL_HentStatusfelt(int16_t felt);

void HL_StatusTekst(uint32_t bakgrunn, uint32_t tekstfarge, std::u16string_view tekst, int16_t felt);
// Pane 2: normal, error (dark red; with logg also " <text>\n" to the log).
void HL_StatusNormal(std::u16string_view tekst);
void HL_StatusFeil(std::u16string_view tekst, bool logg);
// Pane 0: "layer\name" (or only the name) of the file, without folder and
// extension.
void HL_StatusFil(std::u16string_view lag, std::u16string_view fil);
std::u16string HL_LagFilTekst(std::u16string_view prefiks, std::u16string_view fil);
// Pane 1: the text ("() " before it with klammer), cut to 37 characters and
// "..." when longer than 39.
void HL_StatusKort(std::u16string_view tekst, bool klammer);
void HL_StatusKortSlett();
void HL_StatusTekst3(std::u16string_view tekst);
// Pane 4: del as a percentage of hel with 0, 1 or 2 decimals; nothing when
// hel is below del.
void HL_StatusProsent(double hel, double del, int32_t desimaler);
void HL_StatusAntall(int64_t antall);
// The progress bar of pane 1: shown (range 100, position 1), moved.
void HL_StartFremdrift();
void HL_Fremdrift(int32_t posisjon);

namespace hl {
// Pane 2 in dark blue.
void StatusInfo(std::u16string_view tekst);
// Removes the progress bar (waits at most 500 ms).
void NullstillStatus();
// Start of reading a file: its name in pane 0, pane 1 emptied, "1. les:" in
// pane 2, the progress bar from 1.
void StatusLesStart(std::u16string_view sti);
// The progress of a read; a value below the last one marks the second pass
// ("2. les:").
void StatusLesFremdrift(double prosent);
} // namespace hl
