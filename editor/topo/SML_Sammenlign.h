#pragma once
// Comparison of two ZOZO file bases: every group of the background base (B)
// is matched with the group of the foreground base (F) at the same place and
// the differences go to a ".fss" work list; groups without a partner are
// reported too. Optionally the result is written into the foreground files
// as ..ENDRET E/N/S with ..ENDRET-INFO, which Sml_StrykEndret removes again.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LC_Typer.h"

class CTirbo;

inline constexpr uint32_t SML_GROENN = 0x00FF00;  // RGB: equal
inline constexpr uint32_t SML_BLAA = 0x0000FF;    // different
inline constexpr uint32_t SML_ROED = 0xFF0000;    // no partner

struct SML_VINDU {
    double minOst = 0.0, minNord = 0.0, maxOst = 0.0, maxNord = 0.0;
};

struct SML_VALG {
    double toleranse = 0.005;
    bool overseAnfTegn = true;
    bool overseNullEtterKomma = true;
    bool overseSisteStjerne = true;
    bool infoEndringer = false;
    bool kontrollerGinfo = true;
    bool kontrollerPinfo = true;
    bool kontrollerKp = true;
    bool kontrollerHoyde = true;
    bool kontrollerDybde = true;
    bool brukTreKoord = false;
    bool brukAvGiLin = false;
    std::vector<std::u16string> giListe;  // at most 20 are used
    SML_VINDU vindu;
    std::function<bool(const LC_BGR&)> gruppeErMed;  // F side with infoEndringer; unset admits all
    std::function<bool()> avbrutt;
    // A B group highlighted in an RGB colour (the group is in the B base).
    std::function<void(const LC_BGR&, uint32_t rgb)> tegn;
    std::function<void(int64_t)> antall;  // every 100 B entries
    std::function<LC_FILADM*()> nyFil;    // receives the copies; unset: the last foreground file
};

// One point of a group as compared.
struct SML_PUNKT {
    double ost = 0.0, nord = 0.0;
    double hoyde = -99999.0, dybde = -99999.0;
    int16_t kp = 0;
    std::u16string pinfo;
};

// A group read for the comparison.
struct SML_DATA {
    int16_t navn = 0;
    std::u16string navnLinje;
    std::vector<std::u16string> ginfo;  // without the name line
    std::vector<SML_PUNKT> punkt;
    std::u16string fil;
    int32_t snr = 0;
};

// One entry of the comparison table.
struct SML_GRUPPE {
    double n1 = 0, e1 = 0, nm = 0, em = 0, n2 = 0, e2 = 0;
    LC_BGR bgr;
    int32_t snr = 0;
    int32_t partner = -1;  // index of the partner entry, -1 none
    int32_t merke = -1;    // -1 no partner yet; -n one of n geographically equal groups
    bool snudd = false;
    int16_t tilstand = -1;  // 1 equal, 2 different, 3 only in F, 4 only in B
    int8_t side = 1;        // 1 foreground, 2 background
};

struct SML_RESULTAT {
    // The groups of the window that took part, by side: only those are
    // compared, which the caller tells the user.
    int32_t antallF = 0, antallB = 0;
    int32_t like = 0, ulike = 0, bareF = 0, bareB = 0;
    int32_t merket = 0;  // groups given ..ENDRET
    bool avbrutt = false;
    std::u16string rapportfil;  // the ".fss" written
};

// Reads the buffer group of the base (already read) into data.
SML_DATA Sml_LesData(CTirbo& base, const LC_BGR& bgr);

// 1 when the groups agree in every compared part; otherwise 0 with the
// report text, and sammeSted true when their positions agree (always with
// brukTreKoord). snudd: B runs the other way.
int Sml_SammenlignGruppe(const SML_DATA& f, const SML_DATA& b, bool snudd, const SML_VALG& valg,
                         std::u16string* tekst, bool* sammeSted);

// The GINFO difference text of two line lists (normalised, filtered).
std::u16string Sml_SammenlignGinfo(const std::vector<std::u16string>& f, const std::vector<std::u16string>& b,
                                   const SML_VALG& valg);
std::u16string Sml_NormaliserGinfo(std::u16string_view linje, const SML_VALG& valg);
std::u16string Sml_NormaliserPinfo(std::u16string_view pinfo, const SML_VALG& valg);

// The report lines of a text: one line up to 249 characters, else pieces
// under the common head (each without the line end).
std::vector<std::u16string> Sml_DelRapportlinje(std::u16string_view tekst);

// The table order: middle north, middle east, first north, B before F on a
// full tie. Exact keys: the tolerance is applied in the scan.
bool Sml_SammenlignMidtpunkt(const SML_GRUPPE& a, const SML_GRUPPE& b);

// The whole comparison of the groups of the window (the job body without its
// dialog). The report is the ".fss" beside the last foreground file.
SML_RESULTAT Sml_SammenlignZozoFiler(CTirbo& f, CTirbo& b, const SML_VALG& valg);

// Removes the change marking of the foreground groups that touch the window
// (corners rounded and widened by 1): groups marked "S" are deleted (areas
// first), other ..ENDRET and ..ENDRET-INFO lines removed. The number of
// removals.
int32_t Sml_StrykEndret(CTirbo& f, const SML_VINDU& vindu, const std::function<bool()>& avbrutt);
