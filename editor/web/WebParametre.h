#pragma once
// The small pieces of OGC requests that the clients, the fetch job and the
// URL dialog share, and the rules that keep what comes from a service or a
// service list from doing harm here: every query value percent-encoded,
// file and folder names from remote identifiers reduced to safe characters,
// access parts only for the entry's own HTTPS host, fetched images checked
// before they are kept.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xpath_node_set;
}

// Coordinate kinds of a bounding box.
inline constexpr int32_t kWebGrader = 2;
inline constexpr int32_t kWebBuesekunder = 3;
// An EPSG code is held in 32 bits on every side of the web layers (codes
// such as 102100 are codes too); 0, which names no system, means none.
inline constexpr int32_t kWebIngenEpsg = 0;
// The EPSG code of the horizontal system of a KOORDSYS, by the catalogue;
// kWebIngenEpsg when the catalogue has none.
class EpsgKatalog;
int32_t WebEpsg(const EpsgKatalog& katalog, int16_t koordsys);

// "&SRSNAME=EPSG:%d" for layer kind 7 (WFS), else "&SRS=EPSG:%d".
std::u16string LagSrsParameter(int32_t lagtype, int32_t epsg);
// West, south, east, north: eight decimals for degrees (seconds of arc
// divided by 3600 first), else three.
std::u16string LagBboxParameter(int32_t koordinatType, double v, double s, double o, double n);
std::u16string LagStorrelseParameter(int32_t bredde, int32_t hoyde);
// "image/png" gives "png", "image/png; mode=8bit" also "png" (the subtype up
// to ";", kept to [A-Za-z0-9]); any other format "txt".
std::u16string FilendelseFraFormat(std::u16string_view format);
// The node texts; the list is left as it was when the set is empty.
void NoderTilTekster(const pugi::xpath_node_set& noder, std::vector<std::u16string>& tekster);
// A system name or an address from a capabilities document (UTF-8), with the
// white space that producers wrap around it (line ends, tabs, indents)
// dropped at its ends and inner runs made one blank, as the schemas read
// such texts.
std::u16string WebSamletTekst(std::string_view tekst);

// A query value: UTF-8, every byte but the unreserved ones (A-Z a-z 0-9
// - . _ ~) as %XX.
std::u16string ProsentKod(std::u16string_view verdi);
// "&" + key + "=" + the encoded value.
std::u16string WebParam(std::u16string_view nokkel, std::u16string_view verdi);
// The separator and the request keys after a service address: nothing when
// it holds "REQUEST=", the keys straight after a final "?", else "&" (it has
// "=" and no final "&") or "?" (no "=") before them.
std::u16string LeggTilForesporsel(std::u16string_view adresse, std::u16string_view nokler);

// The scheme and host (with port) of an http or https URL, in small
// letters; empty when the text is not one.
std::u16string WebVert(std::u16string_view url);
bool WebErHttps(std::u16string_view url);
// An access part may go to the address: both are https and on the same
// host as the service entry's address.
bool TilgangTillatt(std::u16string_view tjenesteUrl, std::u16string_view maalUrl);

// A file-name part from a remote or listed identifier: [0-9A-Za-z-] only;
// anything else (and an empty or over-long text) gives a hash in hex.
std::u16string SikkertFilnavn(std::u16string_view id);
// A folder-name part: [A-Za-z0-9._-], others dropped; "", "." and ".." and
// names with ".." become a hash.
std::u16string SikkerMappedel(std::u16string_view id);

// The bytes begin like a PNG, JPEG, GIF, TIFF, BMP or WebP picture.
bool ErBildedata(std::string_view data);
// Writes the bytes to a new file of its own beside the file (plat::DurableFile)
// and renames it over the file; false (nothing left behind) when that fails.
bool SkrivHeleFil(const std::filesystem::path& fil, std::string_view data);

// The request area of a view: the box (west, south, east, north) grown on
// its north or east side so that its pixels are square. None for a window
// of no pixels or no extent.
struct cWebBildeomraade {
    double v = 0, s = 0, o = 0, n = 0;
    int32_t bredde = 0, hoyde = 0;
    int32_t koordinatType = 0;
};
std::optional<cWebBildeomraade> BeregnBildeomraade(int16_t koordsys, int32_t geokoord, double v, double s, double o,
                                                   double n, int32_t bredde, int32_t hoyde);
