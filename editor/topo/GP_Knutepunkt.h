#pragma once
// Node-point computation: the settings, the weighted-mean accumulator and
// the table of point attributes merged from the points that meet at a node.
// Process-wide and unguarded: used on the long-job worker thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "GP_Oppsett.h"
#include "LC_Typer.h"

// Accuracies are whole hundredths of the terrain unit; this means not given.
inline constexpr int32_t GP_NOYAKTIGHET_UKJENT = 999999;

// Weighted mean of positions, weighted by accuracy.
struct GP_MIDDEL {
    int32_t minNoyaktighet = GP_NOYAKTIGHET_UKJENT;
    int16_t antall = 0;
    double refOst = 0.0;
    double refNord = 0.0;
    double sumVekt = 0.0;
    double sumOst = 0.0;
    double sumNord = 0.0;
};
void GP_MiddelInit(GP_MIDDEL* middel);
// False (nothing added) for an accuracy below 1 while weighting is on: it
// would get an infinite weight.
bool GP_MiddelLeggTil(double ost, double nord, int32_t noyaktighet, GP_MIDDEL* middel);
// 0 when nothing was added.
int16_t GP_MiddelResultat(const GP_MIDDEL* middel, double* ost, double* nord, int32_t* noyaktighet);

// The accuracy at a distance along a segment between two accuracies.
int32_t GP_InterpolerNoyaktighet(int32_t noyaktighet1, int32_t noyaktighet2, double avstand, double lengde);

// Removes consecutive double points (equal at the resolution) from the
// buffer group and writes it; a last point equal to its predecessor takes
// its place, so the end keeps its own node point. Returns the new count.
class CTirbo;
int32_t FjernDoblePunkt(CTirbo& base, int16_t type, int32_t* antPkt, double opplosning);

// The point-attribute table: entry 0 the ...KVALITET attribute, entries 1 to
// 9 the others.
inline constexpr int GP_MAKS_PINFO = 9;
inline constexpr size_t GP_PINFO_NAVN_TEGN = 50;
inline constexpr size_t GP_PINFO_VERDI_TEGN = 2048;
struct GP_PINFO {
    std::u16string navn;
    std::u16string verdi;
    uint8_t konflikt = 0;
};
void GP_NullstillPinfo();
int16_t GP_AntallPinfo();
// Entry nr (0 the ...KVALITET attribute); null outside the entries in use.
const GP_PINFO* GP_HentPinfo(int16_t nr);
void GP_LagrePinfo(std::u16string_view navn, std::u16string_view verdi);
// 1 when the attribute agrees with the table.
int16_t GP_SjekkPinfo(std::u16string_view navn, std::u16string_view verdi, bool leggTil);
// 0 when an attribute of the PINFO text conflicts with the table.
int16_t GP_LeggTilPinfo(std::u16string_view pinfo, bool nullstill);
// One point of a stretch of the node structure.
struct GP_PUNKT {
    double nord = 0.0;
    double ost = 0.0;
    double hoyde = -99999.0;
    std::u16string metode;
    int32_t noyaktighet = GP_NOYAKTIGHET_UKJENT;
    std::u16string synbarhet;
    std::u16string hMetode;
    int32_t hNoyaktighet = GP_NOYAKTIGHET_UKJENT;
};

// One line of the node structure: the part of a group that lies at the node.
struct GP_LINJE {
    LC_BGR bgr;
    int16_t type = 0;
    int32_t antPkt = 0;
    int16_t zozoVersjon = 0;
    double enhet = 0.0;
    double enhetH = 0.0;
    double enhetD = 0.0;
    int32_t forstePnr = 0;  // equal to the last point number: runs backwards
    std::vector<GP_PUNKT> punkt;
    int16_t art = 0;        // 2 a point lies within the radius, 1 the line passes
    int16_t gjennom = 0;    // 1 the line passes through the node
    int16_t medvirker = 1;  // 0 an edge group
    int16_t sokeArt = 1;    // 1 active, 2 passive, 3 background
    int16_t kantHjelpepunkt = 0;
    int16_t kvalitetArt = 0;
};

inline constexpr int16_t GP_MAKS_LINJER = 24;
// The node structure of the node point being computed.
std::vector<GP_LINJE>& GP_Linjer();
// Empties the structure and frees the stretches.
void GP_TomStruktur();
// The nearest position on the stretch of line nr: the foot on the nearest
// segment with its accuracy interpolated (the segment's first and nearer
// point numbers in the group's numbering), else the nearest stretch point
// with its own accuracy. 0 for a line that is not there.
int16_t GP_NaermestePaaLinje(int16_t linje, double ost, double nord, int32_t* segmentPnr, int32_t* naermestePnr,
                             double* utOst, double* utNord, int32_t* noyaktighet);
// The first crossing of the stretches of two lines, with the larger of the
// accuracies interpolated along the two segments; 0 when they do not cross.
int16_t GP_SkjaerLinjer(int16_t linje1, int16_t linje2, double* ost, double* nord, int32_t* noyaktighet);
// The number of lines of the node structure (the attribute table is reset
// only for the first line of a new structure).
int16_t GP_AntallLinjer();

class CTirbo;

// What the node-point routines search: the foreground and background bases
// and the group filter of the view (unset admits every group). Set by the
// job before it computes node points.
struct GP_MILJO {
    CTirbo* forgrunn = nullptr;
    CTirbo* bakgrunn = nullptr;
    std::function<bool(CTirbo& base, const LC_BGR& bgr)> gruppeErMed;
};
GP_MILJO& GP_Miljo();
// The base a line of the structure was read from.
CTirbo* GP_LinjeBase(const GP_LINJE& linje);

// A refusal: message TBKP nr with its tag when Feilvisning is 2, else the
// log line.
void GP_Feil(int32_t nr, std::u16string_view etikett, std::u16string_view tekst, std::u16string_view logglinje);

// Collects the groups around the position into the node structure (search
// kind 1 active, 2 passive, 3 background), only groups of fil when given.
// 1 go on, 0 stop (nothing found, or a registration refused). In
// connection mode with kind 1 the result is 1 only when a second group of
// equal attributes has joined the first.
int16_t GP_FiGr(double faktor, double ost, double nord, int16_t sokeArt, LC_FILADM* fil = nullptr);
// Registers the parts of the group (read into the buffer) that lie at the
// node; GP_FiPk2 the end point in connection mode.
int16_t GP_FiPk(double ost, double nord, int16_t type, CTirbo& base, const LC_BGR& bgr, int16_t sokeArt);
int16_t GP_FiPk2(double ost, double nord, int16_t type, CTirbo& base, const LC_BGR& bgr, int16_t sokeArt);
// Appends one line; 0 when the structure is full or an accuracy is 0 while
// weighting.
int16_t GP_Tab(CTirbo& base, const LC_BGR& bgr, int16_t type, int32_t antPkt, int32_t forstePnr, int32_t lengde,
               int16_t gjennom, int16_t art, int16_t medvirker, double ost, double nord, int16_t sokeArt);
// The node point from the structure: position in, position and accuracy out.
int16_t GP_UtKp(double* ost, double* nord, int32_t* noyaktighet);
// The node point's height (-99999 when no line has heights); 0 when the
// heights spread more than twice the height tolerance.
int16_t GP_Knut(double ost, double nord, double* hoyde, int32_t* hNoyaktighet);
// Snaps the node point to the nearest edge line and drops the edge lines
// that do not reach it.
void GP_BerKant(double* ost, double* nord);
// Moves the node point onto the nearest passive or background line; 1 when
// it moved.
int16_t GP_FestTilLinje(double* ost, double* nord, double* hoyde);
// The nearest position on a line's stretch with the height interpolated
// there and its height accuracy.
int16_t GP_NaermesteHoyde(int16_t linje, double ost, double nord, double* hoyde, int32_t* hNoyaktighet);

// Placing a node point: every end moved onto it, through lines given a new
// point there, the changed points given its height, node-point number and
// merged point info. 1 placed; 0 refused, and then nothing has changed.
int16_t GP_LeggInnKp(double ost, double nord, int32_t noyaktighet, double hoyde, LC_FILADM* fil);
// 1 when moving point pnr of the buffer group there keeps within the move
// factor times its accuracy (plan and height).
int16_t GP_PuKp(CTirbo& base, int32_t pnr, double ost, double nord, double hoyde);
// Sets one point of the buffer group for line nr of the structure.
void GP_SettPunkt(CTirbo& base, int16_t nyttPunkt, int32_t pnr, double ost, double nord, double hoyde,
                  int32_t noyaktighet, int16_t medvirker, int16_t linje);
// After antall points were inserted on line nr: its group's point count and
// the first point numbers of the group's later stretches move up.
void GP_JusterPunktnr(int16_t linje, int32_t antall);
// Appends the point's own values of the attributes that conflict at the node
// ("name value ") to *ut.
void GP_BeholdPinfo(std::u16string* ut, std::u16string_view pinfo);
// In the groups of the file with the search mark at the position, every
// boundary reference to snr gives way to the listed serial numbers; returns
// the number of groups changed.
int16_t ErstattRefIPunkt(CTirbo& base, LC_FILADM* fil, double ost, double nord, int32_t snr, const int32_t* liste,
                         int32_t antall);
