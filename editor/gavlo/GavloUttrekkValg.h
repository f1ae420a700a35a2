#pragma once
// What the extract pane decides from its tabs, without windows: the archive
// modes of the content tab and the lines they give the request, the history
// timestamp, and the texts of the area kinds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An archive's two 4-bit codes, as the content tab keeps them: the chosen
// mode in bits 0-3, the mode the task grants in bits 4-7.
enum GavloArkivmodus : int { kGavloSkriv = 0, kGavloLes = 1, kGavloArkivlogg = 2, kGavloUtelat = 3 };
inline int GavloValgtModus(uint32_t data) { return static_cast<int>(data & 0x0Fu); }
inline int GavloTildeltModus(uint32_t data) { return static_cast<int>((data >> 4) & 0x0Fu); }
inline uint32_t GavloMedModus(uint32_t data, int modus) { return (data & ~0x0Fu) | (static_cast<uint32_t>(modus) & 0x0Fu); }
// The item data an archive starts with, by the task's access mode (1 update,
// 0 read, anything else left out).
uint32_t GavloStartdata(int tilgangsmodus);

struct GavloArkivRad {
    std::u16string navn;
    uint32_t data = 0;
};

// The request's archive lines: every archive whose chosen mode differs from
// the granted one, the name followed by ",R", ",I" or ",X" (the bare name
// when set to update).
std::vector<std::u16string> GavloArkivlinjer(const std::vector<GavloArkivRad>& rader);

// What the chosen modes fetch: archive logs and data together are refused.
enum class GavloHenting { Data, KunArkivlogg, Blandet };
GavloHenting GavloVurderHenting(const std::vector<GavloArkivRad>& rader);

// The history timestamp YYYYMMDDhhmmss from the date "YYYY-MM-DD" and the time
// "HH:MM:SS" (blanks around them ignored). False for anything that is not a
// real date and time in those forms.
bool GavloHistoriskTidspunkt(std::u16string_view dato, std::u16string_view tid, std::u16string& tidspunkt);

// The request's area-kind text of kinds 0-15 (empty for others); kind 1 with
// the centre gets " (sentrum)".
std::u16string GavloAvgrensningstekst(int type, bool sentrum = false);
// Whether a kind takes its area's points (kinds 0-10).
inline bool GavloTypeHarPunkter(int type) { return type >= 0 && type <= 10; }
