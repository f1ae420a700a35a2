#pragma once
// Cross profiles along centre lines: profiles laid across every chosen
// centre line at a fixed spacing measure the distance to the nearest other
// line on either side; each profile is drawn in the colour of the result and
// optionally written to a CSV report per data file, to "Profiler.sos" and as
// ..TVERRPROFIL lines into the centre line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTirbo;

inline constexpr uint32_t TP_BLAA = 0x00BFF5;    // RGB: no crossing on either side
inline constexpr uint32_t TP_ROED = 0xFF0000;    // a crossing on one side only
inline constexpr uint32_t TP_ORANSJE = 0xFFA500; // ratio at or above the threshold
inline constexpr uint32_t TP_GROENN = 0x00C100;  // ratio below the threshold

struct TP_VALG {
    double avstand = 2.0;          // spacing along the centre line
    double bredde = 15.0;          // whole width of a profile
    double prosent = 10.0;         // threshold in percent
    std::u16string midtlinje = u"..RPJURLINJE 1221";
    bool rapport = true;           // CSV beside each data file
    bool nullstill = true;         // empty the CSV files first
    bool profilfil = false;        // "Profiler.sos"
    bool alleProfiler = false;     // ..TVERRPROFIL into the centre line
    bool statistikk = false;
    bool komma = true;             // decimal comma in the CSV
    double minOst = 0.0, minNord = 0.0, maxOst = 0.0, maxNord = 0.0;  // work area
    std::u16string dataKatalog;    // where "Profiler.sos" goes
    std::function<bool(const LC_BGR&)> gruppeErMed;
    std::function<bool()> avbrutt;
    std::function<void(double ost1, double nord1, double ost2, double nord2, uint32_t rgb)> tegnLinje;
    std::function<void(double ost, double nord, int32_t storrelse, uint32_t rgb)> tegnMarkor;
    std::function<void(double prosent)> fremdrift;
};

struct TP_RESULTAT {
    int32_t profiler = 0;
    bool avbrutt = false;
    std::u16string tekst;  // the result text of the status bar and the log
};

// The selector split into the name to look up and the value its first word
// must equal; both kept whole.
void TP_DelMidtlinje(std::u16string_view tekst, std::u16string* navn, std::u16string* verdi);
// The colour of a profile; false when it is not drawn (crossings on both
// sides at the same distance).
bool TP_Farge(double d1, double d2, double terskel, uint32_t* rgb);
// One CSV row with its line feed.
std::u16string TP_CsvRad(int32_t nr, double d1, double d2, bool komma);
inline constexpr char16_t TP_CSV_HODE[] = u"Profil_nr;Avst_1;Avst_2;Differanse_1-2;Prosent_Diff\n";

TP_RESULTAT TP_Tverrprofil(CTirbo& f, const TP_VALG& valg);
