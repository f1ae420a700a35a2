#pragma once
// Browsing the groups and points of the current group's data ("Vis/..."):
// first, previous, next and last group by serial number across the files of
// the base (or within the current file), a group by its serial number, the
// points of the current group, the next group with given GINFO values, and
// showing the current group. The bodies run as long jobs.
#include <cstdint>
#include <string>

class CTirbo;

// Group modes.
enum : int32_t { VI_GR_FORSTE = 0, VI_GR_FORRIGE = 1, VI_GR_NESTE = 2, VI_GR_SISTE = 3, VI_GR_SNR = 4 };
// Point modes (a positive value selects that point).
enum : int32_t { VI_PKT_FORSTE = 0, VI_PKT_FORRIGE = -1, VI_PKT_NESTE = -2, VI_PKT_SISTE = -3 };

void VisNesteForrigeGruppe(int32_t modus);
void VisGruppeValg(int32_t modus, int32_t snr);
void VisPunkt(int32_t modus);

// The GINFO jump: an element name and up to three values, kept whole.
struct ViHoppPost {
    std::u16string navn;
    std::u16string verdi1, verdi2, verdi3;
};
// The selection lines of a jump; false (and a message) when a value cannot
// be written into a selection line (it holds both kinds of quote).
bool ViHoppLinjer(const ViHoppPost& post, std::u16string linjer[3], int* antall);
void HoppTilGinfo(const ViHoppPost& post);
// The last jump's name and values (program-wide).
ViHoppPost ViSisteHopp();
void VisAktuellGruppe();

// Shows a group reached by browsing: current (point 1), zoomed when "Zoom"
// is on, refreshed, highlighted and read out.
void ViVisGruppe(CTirbo* base, const void* bgr);

// The messages of browsing, for tests.
inline constexpr char16_t kViIngenAktiv[] = u"Ingen gruppe er aktiv -\nKan ikke vise neste/forrige gruppe.";
inline constexpr char16_t kViSistePassert[] = u"Siste gruppe er passert -\nBegynner fra første gruppe.";
inline constexpr char16_t kViForstePassert[] = u"Første gruppe er passert -\nBegynner fra siste gruppe.";
