#pragma once
// Mapping between the groups of the file base and GDAL/OGR: the buffer group
// as an OGR geometry, OGR features as new groups with their fields as GINFO,
// transformation of OGR geometries between two KOORDSYS codes, and thinning.
// OGR X is east, Y north, Z the height; -99999 is no height.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class CTirboGeometriFlate;
class CTirboGeometriTrase;
class GruppeRefListe;
class OGRFeature;
class OGRGeometry;
class OGRLineString;
class OGRPolygon;

class CTirboOgrMapping {
public:
    explicit CTirboOgrMapping(CTirbo* tirbo = nullptr);
    ~CTirboOgrMapping();

    // The buffer group as a new OGR geometry; null without a group. With
    // bare2D no 3D geometry is made.
    std::unique_ptr<OGRGeometry> MapTilOgr(bool bare2D);
    // Writes the geometry as new groups of the data file, each with the GINFO
    // texts, appended to the list when one is given; the buffer group is put
    // back afterwards.
    void MapFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil, const std::vector<std::u16string>& ginfo,
                   GruppeRefListe* liste);
    // The same without putting the buffer group back.
    void MapGeometriFraOgr(const OGRGeometry* geometri, LC_FILADM* pFil, const std::vector<std::u16string>& ginfo,
                           GruppeRefListe* liste);
    // One GINFO text per value of a field the feature has, set and not null
    // (the list is emptied).
    void FormaterOgrEgenskaper(const OGRFeature* feature, bool utf8, std::vector<std::u16string>& liste);
    // False when there is no geometry or the systems are equal; else whether
    // every point was transformed.
    bool Transformer(OGRGeometry* geometri, int16_t fraKoordsys, int16_t tilKoordsys, double opplosning);
    bool TransformerHjelper(OGRGeometry* geometri, int16_t fraKoordsys, int16_t tilKoordsys, double opplosning);
    // Thins every line and ring in place (X and Y; heights follow the kept
    // points).
    void ForenkleOgrGeometri(OGRGeometry* geometri, double maksLengde, double toleranse);

    CTirbo* tirbo;
    // A multi-polygon becomes one .FLATE per polygon (else one .MULTIFLATE).
    bool enFlatePerDel = true;

private:
    struct Skriving;
    std::unique_ptr<OGRGeometry> FlateTilOgr(bool bare2D);
    std::unique_ptr<OGRGeometry> MultiFlateTilOgr(bool bare2D);
    std::unique_ptr<OGRGeometry> TraseTilOgr(bool bare2D);
    // The element groups of a chain as points in chain order.
    void KjedeTilLinje(const CTirboGeometriTrase& kjede, bool d3, OGRLineString& linje);
    std::unique_ptr<OGRPolygon> FlateTilPolygon(const CTirboGeometriFlate& flate, bool d3);
    bool HarHoyder(const CTirboGeometriFlate& flate);
    // Reports a polygon that GDAL finds invalid (it is used all the same).
    void SjekkPolygon(const OGRGeometry& g, const char16_t* format);
    bool TransformerPunkt(double& x, double& y, int16_t fra, int16_t til, double opplosning);
};
