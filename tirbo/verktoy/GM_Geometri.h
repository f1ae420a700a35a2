#pragma once
// Plane geometry of the file base. Points are east then north; rectangles
// min east, min north, max east, max north. Arc and circle angles are in
// radians from east, counter-clockwise, with a signed sweep (negative turns
// clockwise); surveying directions are in gon (0 north, 100 east, clockwise).
// Functions without state, safe on any thread.
#include <cstdint>

// An arc: centre, radius, start angle and sweep.
struct GM_BUE {
    double sentrumOst;
    double sentrumNord;
    double radius;
    double start;
    double sveip;
};

// Directions, distances, angles.
double GM_Avstand(double e1, double n1, double e2, double n2);
double GM_AvstandKvadrat(double e1, double n1, double e2, double n2);
// Radians 0..2 pi; 0 for coinciding points.
double GM_RetningRad(double e1, double n1, double e2, double n2);
// Gon 0..400; 0 for coinciding points.
double GM_RetningGon(double e1, double n1, double e2, double n2);
void GM_RetningOgAvstand(double e1, double n1, double e2, double n2, double* retningGon,
                         double* avstand);
// Moves the point by a direction in gon and a distance; returns the new east.
double GM_PolarPunkt(double* ost, double* nord, double retningGon, double avstand);
double GM_NormaliserVinkel(double vinkel);
// Angle 2 - angle 1 brought into 0..2 pi.
double GM_VinkelDiff(double vinkel1, double vinkel2);
double GM_SekTilGrader(double a, double b, double* utA, double* utB);
double GM_GraderTilSek(double a, double b, double* utA, double* utB);
// Seconds into degrees, minutes and seconds (values below 0 give every part
// with the minus sign).
void GM_GraderTilGMS(double a, double b, int16_t* gradA, int16_t* minA, double* sekA,
                     int16_t* gradB, int16_t* minB, double* sekB);

// Points, rectangles, lines.
bool GM_LikePunkt(double e1, double n1, double e2, double n2, double enhet);
bool GM_LikeKoordinater(double e1, double n1, double e2, double n2, double opplosning);
bool GM_NormaliserVindu(double* minOst, double* minNord, double* maxOst, double* maxNord);
double GM_PolygonAreal(const double* ost, const double* nord, int32_t antall);
// The line a x + b y + c = 0 through two points, with a^2 + b^2 = 1.
bool GM_LinjeLikning(double e1, double n1, double e2, double n2, double* a, double* b, double* c);
bool GM_SkjaeringLinjer(double a1, double b1, double c1, double a2, double b2, double c2,
                        double* x, double* y);
bool GM_LinjeSkjaering(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                       double n4, double* x, double* y);
bool GM_SkjaeringSegmenter(double e1, double n1, double e2, double n2, double e3, double n3,
                           double e4, double n4, double* x, double* y);
// Foot of the perpendicular; 2 when it falls on the segment, else 1.
int GM_Fotpunkt(double e1, double n1, double e2, double n2, double pe, double pn, double* fe,
                double* fn);
int GM_Normalpunkt(double e1, double n1, double e2, double n2, double pe, double pn, double* fe,
                   double* fn);
// 0 apart, 1 sharing an end point, 2 overlapping along a line, 3 the same
// rectangle.
int GM_SegmentOverlapp(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                       double n4);
// The classification of two boundary segments by the surface checks: the
// codes of GM_SegmentOverlapp (3 the same segment, 2 collinear with an end of
// one on the other, 1 a shared end point, 0 otherwise or apart), except that
// two segments that cross (the two diagonals of one rectangle among them) are
// 0, so that the caller finds their crossing point.
int GM_LinjerKrysser(double e1, double n1, double e2, double n2, double e3, double n3, double e4,
                     double n4);
// The segment moved sideways: right of its direction for a positive offset.
int GM_ParallellLinje(double e1, double n1, double e2, double n2, double avstand, double* ue1,
                      double* un1, double* ue2, double* un2);
// 1 when the horizontal ray crosses the segment: exactly one end lies above
// the ray and the segment is not horizontal within a hundredth of the unit.
int GM_KryssLinje(double enhet, double e1, double n1, double e2, double n2, double straaleStartOst,
                  double straaleNord, double straaleSluttOst, double straaleSluttNord,
                  double* kryssOst, double* kryssNord);
bool GM_SegmentIVindu(double enhet, double e1, double n1, double e2, double n2, double minOst,
                      double minNord, double maxOst, double maxNord);
bool GM_PunktIFirkant(double enhet, double pe, double pn, const double ost[4], const double nord[4]);

// Arcs and circles.
int GM_FullSirkel(double* start, double* sveip);
// The arc of a .BUE from two points, a radius and a side.
int GM_BueSentrum(double e1, double n1, double e2, double n2, double radius, int16_t side,
                  double* sentrumOst, double* sentrumNord, double* start, double* sveip);
// The arc through three points (.BUEP).
int GM_BuepSentrum(double e1, double n1, double em, double nm, double e2, double n2,
                   double* sentrumOst, double* sentrumNord, double* radius, double* start,
                   double* sveip);
// The circle through three points (.SIRKELP).
int GM_SirkelpSentrum(double e1, double n1, double e2, double n2, double e3, double n3,
                      double* sentrumOst, double* sentrumNord, double* radius, double* start,
                      double* sveip);
// The arc as points, at most maksAntall of them (0 when fewer than 3 fit);
// returns their number.
int32_t GM_BueTilPunkter(double sentrumOst, double sentrumNord, double radius, double start,
                         double sveip, double maksSteg, int32_t maksAntall, double* ost,
                         double* nord);
void GM_BueOmr(double sentrumOst, double sentrumNord, double radius, double start, double sveip,
               double* minOst, double* minNord, double* maxOst, double* maxNord);
bool GM_PunktIBueSektor(double sentrumOst, double sentrumNord, double start, double sveip,
                        double pe, double pn);
bool GM_VinkelIBue(double sentrumOst, double sentrumNord, double start, double sveip, double pe,
                   double pn, double* vinkel);
// The tangent direction at a point; true when the point lies on the arc.
bool GM_TangentVinkel(double sentrumOst, double sentrumNord, double start, double sveip,
                      double radius, double pe, double pn, double* retning);
// Intersections on both arcs: 0, 1 or 2, the valid points first.
int GM_SkjaeringToSirkler(const GM_BUE& bue1, const GM_BUE& bue2, double* e1, double* n1,
                          double* e2, double* n2);
int GM_SkjaeringSirkelLinje(const GM_BUE& bue, double se1, double sn1, double se2, double sn2,
                            double* e1, double* n1, double* e2, double* n2);
// The whole circle and the unbounded line through two points.
int GM_SirkelLinje(double sentrumOst, double sentrumNord, double radius, double le1, double ln1,
                   double le2, double ln2, double* e1, double* n1, double* e2, double* n2);
bool GM_BueIVindu(const GM_BUE& bue, double minOst, double minNord, double maxOst, double maxNord);
// Turns a rectangle (corners upper left, upper right, lower right, lower left)
// about a reference point 1..9 (numbered as a numeric keypad) by an angle in
// gon; gives the new extent.
void GM_RoterRektangel(double vinkelGon, int16_t referanse, double ost[4], double nord[4],
                       double* minOst, double* minNord, double* maxOst, double* maxNord);
// Thins a line in place; returns the new point count.
int32_t GM_ForenkleLinje(double maksLengde, double toleranse, int32_t* antall, double* ost,
                         double* nord);

// Decimals for writing values in a unit (0.01 gives 2; at least 1).
int16_t UT_AntDesimaler(double enhet);
