/*
 * Turns values into the text of web map requests and turns answers into names and files on disk.
 * The request builders return fragments that begin with "&", which LeggTilForesporsel can join to
 * a service address. WebVert reduces an address to scheme and host, and the https and access
 * checks rest on it. Ids from a service become file or folder names by filtering or hashing, while
 * BeregnBildeomraade fixes the area and coordinate type that LagBboxParameter later writes. The
 * functions keep no state between calls.
 */
#include "WebParametre.h"

#include <pugixml.hpp>


#include <cmath>
#include <fstream>
#include <system_error>

#include "DurableFile.h"
#include "Epsg.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

bool wpAlnum(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::u16string wpHash(std::u16string_view s)
{
    // FNV-1a over the UTF-16 units: stable across runs.
    uint64_t h = 1469598103934665603ULL;
    for (char16_t c : s) {
        h ^= static_cast<uint64_t>(c);
        h *= 1099511628211ULL;
    }
    return UT_Fmt(u"h%016llx", static_cast<unsigned long long>(h));
}

// Only A-Z change; letters such as Æ stay as they are, and the length is kept.
std::u16string wpSmaa(std::u16string_view s)
{
    std::u16string t(s);
    for (char16_t& c : t)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return t;
}

} // namespace

int32_t WebEpsg(const EpsgKatalog& katalog, int16_t koordsys)
{
    // The catalogue says 0xFFFF for none.
    const uint16_t e = katalog.HorisontalEpsg(koordsys);
    // The code is unsigned until here, so values above 32767 stay positive when widened.
    return e == 0xFFFF ? kWebIngenEpsg : static_cast<int32_t>(e);
}

std::u16string LagSrsParameter(int32_t lagtype, int32_t epsg)
{
    return UT_Fmt(lagtype == 7 ? u"&SRSNAME=EPSG:%d" : u"&SRS=EPSG:%d", static_cast<int>(epsg));
}

std::u16string LagBboxParameter(int32_t k, double v, double s, double o, double n)
{
    // Arc seconds go out as degrees: 36000 becomes 10.00000000. The order is west, south, east,
    // north.
    if (k == kWebBuesekunder)
        return UT_Fmt(u"&BBOX=%.8f,%.8f,%.8f,%.8f", v / 3600.0, s / 3600.0, o / 3600.0, n / 3600.0);
    if (k == kWebGrader)
        return UT_Fmt(u"&BBOX=%.8f,%.8f,%.8f,%.8f", v, s, o, n);
    return UT_Fmt(u"&BBOX=%.3f,%.3f,%.3f,%.3f", v, s, o, n);
}

std::u16string LagStorrelseParameter(int32_t b, int32_t h)
{
    return UT_Fmt(u"&WIDTH=%d&HEIGHT=%d", b, h);
}

// "image/png; mode=8bit" gives "png". Only ASCII letters and digits are kept, so the result can
// end a file name without bringing in a separator.
std::u16string FilendelseFraFormat(std::u16string_view format)
{
    const size_t i = format.find(u"image/");
    if (i == std::u16string_view::npos)
        return u"txt";
    std::u16string e;
    for (char16_t c : format.substr(i + 6)) {
        if (c == u';' || c == u' ')
            break;
        if (wpAlnum(c))
            e += c;
    }
    return e.empty() ? u"txt" : e;
}

void NoderTilTekster(const pugi::xpath_node_set& noder, std::vector<std::u16string>& tekster)
{
    // No match leaves the caller's earlier texts untouched instead of clearing them.
    if (noder.empty())
        return;
    tekster.clear();
    for (const pugi::xpath_node& n : noder)
        tekster.push_back(plat::fromUtf8(n.node() ? n.node().text().get() : ""));
}

std::u16string WebSamletTekst(std::string_view tekst)
{
    std::u16string t = plat::fromUtf8(tekst);
    UT_KomprimerBlanke(t.data());
    // The blanks are squeezed inside the buffer, which leaves the string's own size unchanged, so
    // it is cut at the terminator.
    t.resize(std::char_traits<char16_t>::length(t.c_str()));
    return t;
}

std::u16string ProsentKod(std::u16string_view verdi)
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    std::u16string ut;
    // Works on UTF-8 bytes, not UTF-16 units: "å" becomes "%C3%A5". The unsigned type keeps both
    // hex indexes within 0-15.
    for (unsigned char b : plat::toUtf8(verdi)) {
        const char16_t c = b;
        if (wpAlnum(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~') {
            ut += c;
        } else {
            ut += u'%';
            ut += hex[b >> 4];
            ut += hex[b & 15];
        }
    }
    return ut;
}

std::u16string WebParam(std::u16string_view nokkel, std::u16string_view verdi)
{
    return u"&" + std::u16string(nokkel) + u"=" + ProsentKod(verdi);
}

// Joins keys to an address by how it ends: after "?" directly, after existing parameters with "&",
// otherwise with "?". An address that already holds "REQUEST=" and does not end in "?" comes back
// unchanged.
std::u16string LeggTilForesporsel(std::u16string_view a, std::u16string_view nokler)
{
    std::u16string ut(a);
    if (!a.empty() && a.back() == u'?') {
        ut += nokler;
    } else if (a.find(u"REQUEST=") == std::u16string_view::npos) {
        if (a.find(u'=') != std::u16string_view::npos) {
            if (a.empty() || a.back() != u'&')
                ut += u'&';
        } else {
            ut += u'?';
        }
        ut += nokler;
    }
    return ut;
}

std::u16string WebVert(std::u16string_view url)
{
    const std::u16string s = wpSmaa(url);
    size_t start = 0;
    if (s.rfind(u"https://", 0) == 0)
        start = 8;
    else if (s.rfind(u"http://", 0) == 0)
        start = 7;
    else
        return {};
    // The host is cut off before "@" is looked for, so an "@" in the path or query cannot be taken
    // for a user part. A port stays in the result.
    size_t slutt = s.find_first_of(u"/?#", start);
    if (slutt == std::u16string::npos)
        slutt = s.size();
    std::u16string vert = s.substr(start, slutt - start);
    // No user part: "https://vert@annen" names the other host.
    if (const size_t at = vert.rfind(u'@'); at != std::u16string::npos)
        vert = vert.substr(at + 1);
    if (vert.empty())
        return {};
    return s.substr(0, start) + vert;
}

bool WebErHttps(std::u16string_view url)
{
    return wpSmaa(url.substr(0, 8)) == u"https://" && !WebVert(url).empty();
}

bool TilgangTillatt(std::u16string_view tjenesteUrl, std::u16string_view maalUrl)
{
    // Scheme, host and port must agree as text. Addresses without a host fail the first two tests,
    // so two empty results never count as equal.
    return WebErHttps(tjenesteUrl) && WebErHttps(maalUrl) && WebVert(tjenesteUrl) == WebVert(maalUrl);
}

std::u16string SikkertFilnavn(std::u16string_view id)
{
    bool ok = !id.empty() && id.size() <= 100;
    for (char16_t c : id)
        ok = ok && (wpAlnum(c) || c == u'-');
    // An unfit id is hashed whole, not stripped, so "a/b" does not turn into the name of "ab".
    return ok ? std::u16string(id) : wpHash(id);
}

std::u16string SikkerMappedel(std::u16string_view id)
{
    // Unlike SikkertFilnavn, this drops unfit characters and keeps the rest readable. The checks
    // run on the filtered text, since dropping a character can create "..": "./." is caught that
    // way and hashed from the original id.
    std::u16string ut;
    for (char16_t c : id)
        if (wpAlnum(c) || c == u'.' || c == u'_' || c == u'-')
            ut += c;
    if (ut.empty() || ut.find(u"..") != std::u16string::npos || ut == u"." || ut.size() > 100)
        return wpHash(id);
    return ut;
}

bool ErBildedata(std::string_view d)
{
    const auto starter = [&](std::string_view m) { return d.substr(0, m.size()) == m; };
    // The TIFF marks contain a zero byte, so their length is given explicitly. The size test
    // before "WEBP" keeps substr from throwing on a short answer.
    return starter("\x89PNG\r\n\x1a\n") || starter("\xFF\xD8\xFF") || starter("GIF87a") || starter("GIF89a") ||
           starter(std::string_view("II*\0", 4)) || starter(std::string_view("MM\0*", 4)) || starter("BM") ||
           (starter("RIFF") && d.size() >= 12 && d.substr(8, 4) == "WEBP");
}

bool SkrivHeleFil(const fs::path& fil, std::string_view data)
{
    // Two fetches may write one file: each has a new file of its own.
    return !plat::writeFileDurably(fil, data);
}

std::optional<cWebBildeomraade> BeregnBildeomraade(int16_t koordsys, int32_t geokoord, double v, double s, double o,
                                                   double n, int32_t bredde, int32_t hoyde)
{
    cWebBildeomraade b{v, s, o, n, bredde, hoyde, geokoord};
    // Written as !(o > v) so that NaN is refused along with empty and reversed areas.
    if (bredde <= 0 || hoyde <= 0 || !(o > v) || !(n > s) || !std::isfinite(o - v) || !std::isfinite(n - s))
        return std::nullopt;
    // With this system and geokoord 0 the unit is judged from the edges: all within 180 and 90
    // means degrees, otherwise arc seconds.
    if (koordsys == 84 && geokoord == 0)
        b.koordinatType = std::fabs(v) <= 180 && std::fabs(o) <= 180 && std::fabs(s) <= 90 && std::fabs(n) <= 90
                              ? kWebGrader
                              : kWebBuesekunder;
    // Makes pixels square by growing the area north or east, with the south-west corner and pixel
    // counts fixed. For 1000 by 500 units on 100 by 100 pixels, rx is 10 and ry 5, so n becomes s
    // + 1000.
    const double rx = (o - v) / bredde, ry = (n - s) / hoyde;
    if (rx > ry)
        b.n = s + hoyde * rx;
    else
        b.o = v + bredde * ry;
    return b;
}
