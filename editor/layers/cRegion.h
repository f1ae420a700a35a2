#pragma once
// An area of the map: one or more polygons (an OGR multipolygon) in one
// coordinate system, with a tolerance. Read from a surface group, from the
// surfaces of a file, from a rectangle or a list of points; it marks the
// groups of the foreground base that relate to it, is drawn, reduced to a
// number of points, and answers box tests through a quad tree of its
// polygons' boxes (built on demand, dropped on every change).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CQuadTre;
class GH_Tegner;
class OGRGeometry;
class OGRGeometryCollection;
class OGRMultiPolygon;

class cRegion {
public:
    cRegion();
    ~cRegion();
    cRegion(const cRegion&) = delete;
    cRegion& operator=(const cRegion&) = delete;

    void Frigi();
    cRegion& Kopier(const cRegion& annen);
    void Tom();
    bool ErTom() const;
    OGRMultiPolygon* HentGeometri() const { return geometri_.get(); }
    // Adds every polygon of a (multi)polygon or collection; 0 on success
    // (an OGR error code otherwise).
    int LeggTilGeometri(const OGRGeometry* geometri);
    bool Inneholder(const cRegion* annen) const;
    bool ErLik(const cRegion* annen) const;
    // The outer ring of the first polygon.
    void HentPunkter(std::vector<double>& ost, std::vector<double>& nord) const;
    void LagQuadTre();
    // True when a polygon's box meets the box, or without a quad tree.
    bool Overlapper(double minA, double minN, double maxA, double maxN) const;
    void SettPolygon(int32_t antall, const double* ost, const double* nord, int16_t koordsys);
    void SettRektangel(double a1, double n1, double a2, double n2);
    // The four corners of the map window (from the layer administration's
    // surface); nothing without one.
    void SettVindu();
    // The data extent outside this region.
    std::unique_ptr<cRegion> LagKopi() const;
    // Simplifies the polygons until they have at most maks points (or the
    // round limit is reached).
    void BegrensPunkter(int32_t maks);
    // Marks (user bit) the foreground base's groups that relate to the
    // region; the number marked. Test mode 1: intersects through the quad
    // tree; otherwise a set of relation bits (1 intersects, 2 within a
    // group, 4 touches, 8 contains, 16 crosses, 32 disjoint, 64 equals, 128
    // overlaps).
    int32_t VelgGrupper(int16_t bit, bool ref1, bool ref2, int32_t testmodus, bool punkt);
    // Draws the polygons on the map window's engine (or the foreground
    // layer's draw-rule engine).
    void Tegn(bool iForgrunn, uint32_t fyllfarge, bool flagg);
    // The polygons filled (masking) and outlined on the given engine.
    void TegnMed(GH_Tegner& motor, uint32_t fyllfarge) const;
    // The union (a zero buffer) of the parts added; with a report label the
    // log says when parts merged.
    void LeggTilForent(OGRGeometryCollection& samling, int deler, std::u16string_view rapport);
    // The points of every ring of every polygon.
    int64_t AntallPunkter() const;

    double toleranse = 0.01;
    int16_t koordsys = -9999;

private:
    std::unique_ptr<CQuadTre> quadTre_;
    std::unique_ptr<OGRMultiPolygon> geometri_;
};

// The union of the surfaces of a file that have the attribute (with the
// value when one is given); the file is opened in a base of its own unless a
// layer has it open. False when the file cannot be read or the selection
// line cannot hold the attribute or value.
bool LesRegionFraFil(cRegion& region, std::u16string_view fil, std::u16string_view navn, std::u16string_view verdi,
                     int16_t tilKoordsys, double* enhet, bool rapport);
// The selection line for an attribute and value ("OG %s = \"%s\"", or with
// single quotes when the value holds a double quote); empty when it cannot
// be written (a name with blanks or quotes, a value with both quotes).
std::u16string RegionUtvalgLinje(std::u16string_view navn, std::u16string_view verdi);
