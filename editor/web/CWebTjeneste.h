#pragma once
// The clients of the OGC image services a web layer draws: CWMSTjeneste
// (GetMap) and CWMTSTjeneste (tiles). Each reads the service's capabilities
// document, keeps the choices of the layer dialog and its service entry, and
// gives the fetch job the pieces of its requests. No Qt here.
//
// Access parts (tickets, tokens) go only to the entry's own HTTPS host:
// an address in the capabilities that points elsewhere gets none, with one
// warning in the log.
#include <functional>
#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TjenesteInfo.h"
#include "WebParametre.h"

namespace pugi {
class xml_document;
class xml_node;
}

// Loads a capabilities file with entity and DTD handling off (pugixml never
// reads external entities); false when it does not parse.
bool LastCapabilities(const std::filesystem::path& fil, pugi::xml_document& dok);
// Gives the elements and attributes of the services' namespaces the prefixes
// the readers look for, whatever prefix the document bound them to: none
// for WMS, WMTS and WFS, "ows", "fes", "ogc", "sld", "xlink" and "ms" for
// the others. LastCapabilities does it to every document it loads.
void WebFastePrefikser(pugi::xml_node dokument);

class CWebTjeneste {
public:
    CWebTjeneste() = default;
    virtual ~CWebTjeneste() = default;
    CWebTjeneste(const CWebTjeneste&) = delete;
    CWebTjeneste& operator=(const CWebTjeneste&) = delete;

    // Reads the document; false when it does not parse (the fields stay).
    virtual bool LesCapabilities(const std::filesystem::path& fil) = 0;
    const cTjenesteInfo* Tjeneste() const { return tjeneste_ ? &*tjeneste_ : nullptr; }
    virtual void SettTjeneste(const cTjenesteInfo& t) { tjeneste_ = t; }

protected:
    // The access part may go to the address (a warning the first time not).
    bool tilgangTil(std::u16string_view url);
    // The ticket part of the next request to the address (the cached one
    // while younger than 3300 s); empty for an open service or another host.
    std::u16string billettFor(std::u16string_view url);
    void glemBillett();

    std::optional<cTjenesteInfo> tjeneste_;
    std::atomic<bool> advart_{false};

private:
    std::mutex billettLaas_;
    std::u16string billett_;
    std::time_t billettTid_ = 0;
};

// One "Layer" of a WMS, a tree.
struct WmsLag {
    std::u16string Title, Name;
    bool queryable = false;
    bool harTid = false;
    std::u16string tidEnheter, tidStandard, tidNaermeste, tidOmfang;
    WmsLag* forelder = nullptr;
    bool valgt = false;
    std::vector<std::unique_ptr<WmsLag>> barn;
    std::vector<std::u16string> crs;

    void SettValgt(bool v);
    bool OppdaterValgt();
    bool HarValgt() const;
    bool HarTid() const;
    WmsLag* HentUnderlag(size_t i) const { return i < barn.size() ? barn[i].get() : nullptr; }
};

// The layer or one of its ancestors lists the EPSG code; CRS texts whose
// code is no number (URN forms: the number after the last ":") are read so.
bool WmsLagStotterKoordsys(const WmsLag& lag, int32_t epsg);
std::u16string LagLayersParameter(const std::vector<std::unique_ptr<WmsLag>>& lag);
// "&QUERY_LAYERS=" with those layers LAYERS names that are queryable;
// empty when none is.
std::u16string LagQueryLayersParameter(const std::vector<std::unique_ptr<WmsLag>>& lag);
void LeggTilValgteLag(std::u16string& tekst, const WmsLag& lag);
// kind 1: the last day, 2: week, 3: month, up to now (local time); "from/to".
std::u16string LagTidsintervall(int32_t type, std::time_t naa);
// "&BGCOLOR=0xRRGGBB" of a colour 0x00BBGGRR.
std::u16string WmsBgColor(uint32_t farge);

class CWMSTjeneste : public CWebTjeneste {
public:
    bool LesCapabilities(const std::filesystem::path& fil) override;
    void SettTjeneste(const cTjenesteInfo& t) override;

    void VelgAlleLag(bool v);
    bool HarValgtLag() const;
    bool HarTidsdimensjon() const;
    void OppdaterGruppevalg();

    // The GetMap request without BBOX, size and ticket, for this EPSG code.
    std::u16string LagGetMap(int32_t epsg) const;
    // The GetFeatureInfo request without BBOX, size, pixel and ticket: the
    // map part as GetMap has it, QUERY_LAYERS, INFO_FORMAT (Sporreformat)
    // and FEATURE_COUNT. Empty when the service has no GetFeatureInfo
    // address or no chosen layer is queryable.
    std::u16string LagGetFeatureInfo(int32_t epsg) const;
    // The info format asked for: the chosen one, else "text/plain",
    // "text/html" or the first the service offers ("text/plain" when it
    // lists none).
    std::u16string Sporreformat() const;
    // The ticket part of the next request to the address (the cached one
    // while younger than 3300 s); empty for an open service or another host.
    std::u16string HentBillett(std::u16string_view url);

    std::u16string versjon, getMapUrl, getFeatureInfoUrl, describeLayerUrl, legendUrl, stilUrl;
    std::vector<std::u16string> getMapFormater, infoFormater;
    std::u16string bildeformat, infoformat;
    std::vector<std::unique_ptr<WmsLag>> lag;
    bool transparent = true;
    uint32_t bakgrunnsfarge = 0xFFFFFF;
    int32_t tidsmodus = 0;
    std::u16string tidsverdi;
    std::u16string dialogtekst;
    int32_t dialognummer = 0;
    // The largest picture the service answers (MaxWidth, MaxHeight; 0 when
    // it does not say).
    int32_t maksBredde = 0, maksHoyde = 0;
};
// The largest picture side asked of a service that gives no limit.
constexpr int32_t kWmsStandardMaks = 4096;

// One zoom level of a WMTS tile matrix set.
struct TileMatrix {
    std::u16string Identifier;
    double ScaleDenominator = 0;
    double topVenstreNord = 0, topVenstreOst = 0;
    int32_t TileWidth = 0, TileHeight = 0, MatrixWidth = 0, MatrixHeight = 0;
};

using WmtsTileMatrix = TileMatrix;

// The screen's horizontal dots per inch for the tile choice; the core has no
// window system, so the program installs the source (none: 96).
void SettTileMatrixDpiKilde(std::function<int()> kilde);
int TileMatrixDpi();

struct TileMatrixSet {
    std::u16string Identifier, SupportedCRS;
    // The number after the last colon of SupportedCRS; codes above 65535
    // (102100 and the like) are codes too. kWebIngenEpsg when it has none.
    int32_t epsg = kWebIngenEpsg;
    // The system's first axis is north (geographic and some projected
    // systems written in the EPSG order): TopLeftCorner then reads north
    // first.
    bool nordForst = false;
    // The ground unit is degrees: a scale's metres per pixel become degrees.
    bool grader = false;
    std::vector<WmtsTileMatrix> matriser;

    // The matrix to fetch for a view groundWidth wide in the set's units on
    // pixelWidth screen pixels, the screen's dpi from the installed source;
    // none for a set without matrices.
    const TileMatrix* VelgMatrix(double groundWidth, int32_t pixelWidth) const;
    // The same with a given dpi (below 1: 96).
    const TileMatrix* VelgMatrix(double groundWidth, int32_t pixelWidth, double dpi) const;
};
using WmtsTileMatrixSet = TileMatrixSet;

// The sets of "/Capabilities/Contents/TileMatrixSet" (the list is replaced).
void LesTileMatrixSets(const pugi::xml_document& dok, std::vector<std::unique_ptr<WmtsTileMatrixSet>>& sett);

struct WmtsStil {
    bool isDefault = false;
    std::u16string Identifier;
};

struct WmtsLag {
    std::u16string Title, Identifier;
    std::vector<std::u16string> formater;
    std::vector<WmtsStil> stiler;
    std::vector<const WmtsTileMatrixSet*> sett;
    bool valgt = false;
    bool StotterKoordsys(int32_t epsg) const;
};

// One picture to fetch: the address, its cache or result file, its edges
// (west, south, east, north) and size in pixels.
struct Flis {
    std::u16string url;
    std::filesystem::path fil;
    double v = 0, s = 0, o = 0, n = 0;
    double avstand = 0;
    int32_t bredde = 0, hoyde = 0;
    int32_t rad = 0, kolonne = 0;
};

// The view a fetch is for (BeregnBildeomraade) and what the tile
// computation needs of it.
struct cWebUtsnitt {
    cWebBildeomraade omraade;
    int16_t koordsys = 0;
    int32_t epsg = kWebIngenEpsg;
    std::u16string filendelse = u"png";
    double dpi = 96.0;
};

// Caps of one computation: tiles a view may have, and rows or columns.
inline constexpr int64_t kWmtsMaksFliser = 4096;

class CWMTSTjeneste : public CWebTjeneste {
public:
    bool LesCapabilities(const std::filesystem::path& fil) override;

    void VelgLag(const WmtsLag* l);
    const WmtsLag* ValgtLag() const { return valgt_; }
    std::vector<std::u16string> HentFormater() const;
    std::pair<int32_t, int32_t> HentAntallFliser() const { return {kolonner_, rader_}; }
    // The service answers KVP GetTile requests, the only ones the client
    // sends: false for a service that offers its tiles only by address
    // templates (REST, ResourceURL) and no KVP encoding.
    bool HarKvp() const { return kvp_; }

    // The GetTile address up to the tile matrix set (the token part
    // included for a closed service on its own host).
    std::u16string LagGetTileGrunnUrl();
    // The tiles of the view, nearest the centre last, with their cache files
    // under the folder. False with a reason (melding) when no tiles can be
    // computed (no set for the system, a refused corner order, too many).
    // With a clip polygon (east, north in the view's system; three points or
    // more) only the tiles that meet it; the counts are the whole view's,
    // columns and rows outside the matrix on its top and left included.
    bool BeregnFliser(const cWebUtsnitt& u, const std::filesystem::path& mappe, std::vector<Flis>& fliser,
                      std::u16string& melding, const std::vector<std::array<double, 2>>* klipp = nullptr);

    std::u16string tittel, sammendrag, tjenestetype, tjenesteversjon;
    std::vector<std::unique_ptr<WmtsLag>> lag;
    std::vector<std::unique_ptr<WmtsTileMatrixSet>> sett;
    std::u16string format;

    // The token part and its expiry (seconds since 1970), for tests.
    std::u16string token;
    std::time_t tokenUtloper = 0;

private:
    static bool harKvp(const pugi::xml_document& d);

    const WmtsLag* valgt_ = nullptr;
    int32_t rader_ = 0, kolonner_ = 0;
    bool kvp_ = true;
    std::mutex tokenLaas_;
};
