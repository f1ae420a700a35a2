#pragma once
// The intersection engine of the crossing check: every place where the line
// and curve groups of a window cross or touch each other or themselves,
// found by a sweep over main strips and narrow sub-strips, cleaned of
// duplicates and classified as a crossing, a self-intersection, a special
// self-intersection, a double point or a spike.
//
// The engine works on groups already read (KPX_GRUPPE); HovedRute reads them
// from a base. A group is identified by its index in the table, so groups
// with equal serial numbers in two files stay two groups.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

inline constexpr double KPX_INGEN_HOYDE = -99999.0;

struct KPX_PUNKT {
    double ost = 0.0;
    double nord = 0.0;
    double hoyde = KPX_INGEN_HOYDE;
    int16_t kp = 0;
};

// One line or curve group taking part.
struct KPX_GRUPPE {
    LC_BGR bgr;
    int32_t serienr = 0;
    std::vector<KPX_PUNKT> punkt;  // point number k is punkt[k - 1]
};

// One entry of the point-route table: a segment in one sub-strip.
struct KPX_PUNKTRUTE {
    int32_t gruppe = -1;   // index in the group table
    int32_t underrute = 0;
    int32_t pnr = -1;      // first point of the segment
};

// One segment of a sub-strip.
struct KPX_LINJEBIT {
    double nord1 = 0.0, ost1 = 0.0, hoyde1 = KPX_INGEN_HOYDE;
    double nord2 = 0.0, ost2 = 0.0, hoyde2 = KPX_INGEN_HOYDE;
    double minNord = 0.0, minOst = 0.0, maxNord = 0.0, maxOst = 0.0;
    int32_t gruppe = -1;
    int32_t pnr = -1;
    int32_t antPkt = 0;
};

struct KPX_SKJAERING {
    double nord = 0.0;
    double ost = 0.0;
    double hoyde1 = KPX_INGEN_HOYDE;  // on the first piece
    double hoyde2 = KPX_INGEN_HOYDE;  // on the second piece
    int32_t gruppe1 = -1;
    int32_t pnr1 = -1;
    int32_t gruppe2 = -1;
    int32_t pnr2 = -1;
};

struct KPX_VINDU {
    double minOst = 0.0, minNord = 0.0, maxOst = 0.0, maxNord = 0.0;
};

enum class KPX_TYPE { Ingen, Skjaering, Egenkryssing, SpesEgenkryssing, Dobbeltpunkt, Spiker };

// The kind of one cleaned entry; for double points the points are K-1 and K,
// for spikes K-2 and K.
struct KPX_FUNN {
    KPX_TYPE type = KPX_TYPE::Ingen;
    int32_t punktA = 0;
    int32_t punktB = 0;
};

struct KPX_PARAMETRE {
    double enhet = 0.01;                      // the base's unit; tolerance 0.4 x unit
    int64_t punktPerHovedrute = 2'500'000;    // counted points per main strip
    std::function<bool()> avbrutt;            // the job's abort poll; unset never aborts
    // The step texts; unset shows none.
    std::function<void(std::u16string_view)> status;
    // The percentage of the duplicate scan.
    std::function<void(double prosent)> fremdrift;
    // The outline of a main strip (green) or sub-strip (blue), as a colour
    // reference (0x00BBGGRR).
    std::function<void(const KPX_VINDU& rute, uint32_t farge)> tegnRute;
};

inline constexpr uint32_t KPX_FARGE_HOVEDRUTE = 0x00FF00;
inline constexpr uint32_t KPX_FARGE_UNDERRUTE = 0xFF0000;

// Height of a point on a segment from the heights of its ends; none when an
// end has none.
double Kpx_InterpolerHoyde(const KPX_LINJEBIT& bit, double ost, double nord);

// The mean of the heights that exist (none when neither does) and their
// difference (none unless both exist).
double Kpx_MiddelHoyde(double h1, double h2);
double Kpx_HoydeDiff(double h1, double h2);

// Every finding of the groups inside the window, cleaned of duplicates and
// sorted by the smaller group index and its point number. Empty when aborted.
std::vector<KPX_SKJAERING> Kpx_FinnAlle(const std::vector<KPX_GRUPPE>& grupper, const KPX_VINDU& vindu,
                                        const KPX_PARAMETRE& param);

// The kind of a cleaned entry.
KPX_FUNN Kpx_Klassifiser(const std::vector<KPX_GRUPPE>& grupper, const KPX_SKJAERING& s, double enhet);
