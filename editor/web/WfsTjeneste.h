#pragma once
// The client of one WFS 2.0 service: reads its capabilities (feature types,
// output formats, spatial operators, the GetFeature address), keeps the
// choices of the WFS layer dialog, decides whether the view needs a new
// fetch and writes the GetFeature request with its FES 2.0 filter. No Qt.
//
// Every value that goes into the request is percent-encoded (the filter is
// XML full of "<", "\"" and "#"); the distance must be a plain number and
// the operator one the service announced (or "BBOX"), else no request is
// made. The regions are shared with the fetch thread and guarded by the
// client's own lock.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CWebTjeneste.h"
#include "cRegion.h"

namespace pugi {
class xml_node;
}

// The namespace MapServer declares in its capabilities ("xmlns:ms").
inline constexpr char kWfsMapServerNs[] = "http://mapserver.gis.umn.edu/mapserver";
// The output format offered when a service announces none.
inline constexpr char16_t kWfsStandardFormat[] = u"text/xml; subtype=gml/3.2.1";

struct WfsObjekttype {
    std::u16string Name, Title;
    std::vector<std::u16string> crs;     // DefaultCRS first, then OtherCRS
    std::vector<std::u16string> formater;
    bool valgt = false;

    // The EPSG code after the last ":" of one of the CRS texts; a text
    // without ":" matches nothing.
    bool StotterKoordsys(int32_t epsg) const;
};

class CWFSTjeneste : public CWebTjeneste {
public:
    CWFSTjeneste() = default;

    bool LesCapabilities(const std::filesystem::path& fil) override;
    void SettTjeneste(const cTjenesteInfo& t) override;

    bool HarValgtObjekttype() const;
    // Marks the one type as selected (null: none).
    void VelgObjekttype(const WfsObjekttype* type);

    // The operator is "BBOX" or one of the announced operators.
    bool GyldigOperator() const;
    // The distance as written into the filter ("50", "12.5"), for DWithin
    // and Beyond; none when the typed text is not a plain number.
    std::optional<std::u16string> NormalisertAvstand() const;

    // Whether the view needs a fetch. For "BBOX" the filter region first
    // becomes the view box (west, south, east, north).
    bool TrengerNyHenting(double v, double s, double o, double n);
    // The FES filter document (not encoded); empty when the choices are not
    // valid (an unknown operator, a distance that is no number, no region).
    std::u16string LagFilterXml(int32_t epsg, int32_t koordinatType) const;
    // "&FILTER=" and the encoded document; empty as above.
    std::u16string LagFilter(int32_t epsg, int32_t koordinatType) const;
    // The request without filter and ticket.
    std::u16string LagWfsForesporsel(int32_t epsg) const;
    // The ticket part of a closed service on its own host (cached 3300 s).
    std::u16string HentBillett(std::u16string_view url);
    void NullstillBillett();

    // The regions, under the client's lock.
    void TomHentet();
    void TomFilter();
    // After a good fetch: the fetched region becomes the filter region.
    void MerkHentet();
    bool HentetErTom() const;
    bool FilterErTom() const;
    void SettFilter(const cRegion& r);
    // Copies for drawing and tests.
    void KopierFilter(cRegion& r) const;

    int32_t vanligFilter = 1; // 0: the property "geo" is named (MapServer)
    std::u16string getFeatureUrl;
    std::vector<std::u16string> formater, srsNavn;
    std::u16string format;
    std::vector<std::unique_ptr<WfsObjekttype>> typer;
    std::vector<std::u16string> operatorer;
    std::u16string operatorNavn, avstand;
    std::u16string resolveDepth = u"*";
    std::u16string maksAntall = u"100000";

private:
    mutable std::mutex laas_;
    cRegion hentet_;
    cRegion filter_;
};

// Reads one "FeatureType" element.
void LesWfsObjekttype(const pugi::xml_node& node, WfsObjekttype& type);
