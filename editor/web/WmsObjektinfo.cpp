/*
 * Turns a point of the map view into a GetFeatureInfo request, fetches the answer and reduces it
 * to plain text. HentWmsObjektinfo drives it: LagWmsInfoUrl finds the pixel through WmsPiksel and
 * builds the address, the ticket is appended, and a client with reports switched off fetches into
 * memory. WmsInfoTekst then decodes the bytes, strips the markup if the answer looks like HTML,
 * and cuts the length. The functions share no state; the outcome travels in the return value and
 * in tekst, which holds either the answer or the reason for the failure.
 */
#include "WmsObjektinfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "CWebClient.h"
#include "Utf.h"

namespace {

// Folds A to Z and nothing else, so Æ, Ø and Å keep their case. That is enough for tag names and
// media types, which are ASCII.
char16_t woLiten(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Only t is folded, so ord must be given in lower case or it cannot match. i may equal t.size()
// but not pass it, because the unsigned subtraction below would wrap to a huge length.
bool woStarterMed(std::u16string_view t, size_t i, std::u16string_view ord)
{
    if (t.size() - i < ord.size())
        return false;
    for (size_t k = 0; k < ord.size(); ++k)
        if (woLiten(t[i + k]) != ord[k])
            return false;
    return true;
}

bool woInneholder(std::u16string_view t, std::u16string_view ord)
{
    for (size_t i = 0; i + ord.size() <= t.size(); ++i)
        if (woStarterMed(t, i, ord))
            return true;
    return false;
}

std::u16string woDekod(std::string_view svar)
{
    std::u16string t = plat::fromUtf8(svar);
    // A U+FFFD in the result that the bytes do not spell out themselves (EF BF BD) is taken as the
    // sign of bytes that are not UTF-8. An answer that really contains the character therefore
    // stays UTF-8.
    if (t.find(u'\uFFFD') != std::u16string::npos && svar.find("\xEF\xBF\xBD") == std::string_view::npos)
    {
        // Latin-1: each byte its code point.
        t.clear();
        // The step through unsigned char matters where char is signed: byte 0xE6 must become
        // U+00E6 (æ), not the sign-extended 0xFFE6.
        for (const char c : svar)
            t += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return t;
}

// Appends one code point as UTF-16. Zero, lone surrogates and values above 0x10FFFF become U+FFFD,
// so a numeric reference cannot put broken UTF-16 into the text. Above 0xFFFF a pair is made:
// 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200
// give 0xDE00.
void woLeggTilKodepunkt(std::u16string& ut, uint32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ut += u'\uFFFD';
    } else if (c >= 0x10000) {
        c -= 0x10000;
        ut += static_cast<char16_t>(0xD800 + (c >> 10));
        ut += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        ut += static_cast<char16_t>(c);
    }
}

// A character reference at t[i] ('&'); the characters it took (0: none).
size_t woReferanse(std::u16string_view t, size_t i, std::u16string& ut)
{
    const size_t slutt = t.find(u';', i);
    // At most nine characters may stand between '&' and ';'. A bare ampersand in running text with
    // a semicolon far off is thus no reference, and the caller writes it out as it stands.
    if (slutt == std::u16string_view::npos || slutt - i > 10)
        return 0;
    const std::u16string_view navn = t.substr(i + 1, slutt - i - 1);
    static const std::pair<std::u16string_view, char16_t> navngitte[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u' '},
        {u"aelig", u'æ'}, {u"oslash", u'ø'}, {u"aring", u'å'}, {u"AElig", u'Æ'}, {u"Oslash", u'Ø'}, {u"Aring", u'Å'}};
    for (const auto& [n, c] : navngitte)
        if (navn == n) {
            ut += c;
            return slutt - i + 1;
        }
    if (navn.size() < 2 || navn[0] != u'#')
        return 0;
    const bool hex = navn[1] == u'x' || navn[1] == u'X';
    std::string siffer;
    // Characters outside ASCII are refused before the narrowing cast, which could otherwise turn
    // them into digits: U+0131 would become 0x31, '1'.
    for (char16_t c : navn.substr(hex ? 2 : 1)) {
        if (c > 0x7F)
            return 0;
        siffer += static_cast<char>(c);
    }
    uint32_t v = 0;
    const auto [p, feil] = std::from_chars(siffer.data(), siffer.data() + siffer.size(), v, hex ? 16 : 10);
    // The whole string has to be a number. "&#xE6;" gives "E6" in base 16, 230, which is æ;
    // "&#12a;" stops at the 'a' and is left as text.
    if (feil != std::errc() || p != siffer.data() + siffer.size() || siffer.empty())
        return 0;
    woLeggTilKodepunkt(ut, v);
    return slutt - i + 1;
}

// The text of an HTML answer: tags dropped (a line break for those that end
// a block, a tab between cells), script and style contents and comments
// dropped, references read, blank runs at line ends and empty line runs cut.
std::u16string woHtmlTilTekst(std::u16string_view t)
{
    std::u16string ut;
    size_t i = 0;
    // Each branch either moves i forward or leaves the loop, which is what makes the scan end on
    // malformed input too.
    while (i < t.size()) {
        const char16_t c = t[i];
        if (c == u'&') {
            const size_t n = woReferanse(t, i, ut);
            if (n > 0) {
                i += n;
                continue;
            }
            ut += c;
            ++i;
            continue;
        }
        if (c != u'<') {
            // Line breaks and tabs in the source are mere blanks here; lines and columns in the
            // result come from the tags.
            ut += c == u'\r' || c == u'\n' || c == u'\t' ? u' ' : c;
            ++i;
            continue;
        }
        if (woStarterMed(t, i, u"<!--")) {
            // A comment that is not closed takes the rest of the answer with it.
            const size_t s = t.find(u"-->", i + 4);
            i = s == std::u16string_view::npos ? t.size() : s + 3;
            continue;
        }
        bool hoppet = false;
        // The contents may hold '<' and '>' of their own, so the skip goes to the matching end tag
        // and not to the next '>'. Without an end tag everything that remains is dropped.
        for (std::u16string_view blokk : {std::u16string_view(u"script"), std::u16string_view(u"style")}) {
            if (woStarterMed(t, i + 1, blokk)) {
                const std::u16string slutt = u"</" + std::u16string(blokk);
                size_t s = i + 1;
                while (s < t.size() && !woStarterMed(t, s, slutt))
                    ++s;
                const size_t gt = t.find(u'>', s);
                i = gt == std::u16string_view::npos ? t.size() : gt + 1;
                hoppet = true;
                break;
            }
        }
        if (hoppet)
            continue;
        const size_t gt = t.find(u'>', i);
        if (gt == std::u16string_view::npos)
            break;
        const std::u16string_view tagg = t.substr(i + 1, gt - i - 1);
        // a steps past the slash of an end tag, so "/tr" and "tr" both give the name "tr" while a
        // still tells which of them it was.
        const size_t a = tagg.empty() || tagg[0] != u'/' ? 0 : 1;
        size_t b = a;
        while (b < tagg.size() && ((tagg[b] >= u'a' && tagg[b] <= u'z') || (tagg[b] >= u'A' && tagg[b] <= u'Z') ||
                                   (tagg[b] >= u'0' && tagg[b] <= u'9')))
            ++b;
        std::u16string navn;
        for (char16_t k : tagg.substr(a, b - a))
            navn += woLiten(k);
        static const std::u16string_view linjeskift[] = {u"br", u"p", u"div", u"tr", u"li", u"table", u"h1", u"h2",
                                                         u"h3", u"h4", u"h5", u"h6", u"hr", u"pre", u"ul", u"ol"};
        // The tab goes before a cell unless the cell is first on its line:
        // <tr><td>A</td><td>B</td></tr> becomes a line break, "A", tab, "B", line break. Start and
        // end tags of blocks both break the line; the empty lines this makes are removed below.
        if (navn == u"td" || navn == u"th") {
            if (a == 0 && !ut.empty() && ut.back() != u'\n')
                ut += u'\t';
        } else if (std::find(std::begin(linjeskift), std::end(linjeskift), navn) != std::end(linjeskift)) {
            ut += u'\n';
        }
        i = gt + 1;
    }
    // Blanks at line ends and empty lines go.
    std::u16string rent;
    size_t start = 0;
    // The test is <= so that a last line without a line break is handled too; nl is then
    // ut.size(), and start ends one past it.
    while (start <= ut.size()) {
        size_t nl = ut.find(u'\n', start);
        if (nl == std::u16string::npos)
            nl = ut.size();
        std::u16string_view linje(ut.data() + start, nl - start);
        const size_t f = linje.find_first_not_of(u" \t");
        const size_t l = linje.find_last_not_of(u" \t");
        if (f != std::u16string_view::npos) {
            if (!rent.empty())
                rent += u'\n';
            rent.append(linje.substr(f, l - f + 1));
        }
        start = nl + 1;
    }
    return rent;
}

bool woErHtml(std::u16string_view tekst, std::u16string_view format)
{
    if (woInneholder(format, u"html"))
        return true;
    // The stated format settles it when it contains "html". Otherwise the first visible characters
    // decide, after any blanks and a byte order mark.
    const size_t f = tekst.find_first_not_of(u" \t\r\n\uFEFF");
    return f != std::u16string_view::npos && (woStarterMed(tekst, f, u"<html") || woStarterMed(tekst, f, u"<!doctype html"));
}

} // namespace

std::optional<std::pair<int32_t, int32_t>> WmsPiksel(const cWebUtsnitt& u, double ost, double nord)
{
    const cWebBildeomraade& b = u.omraade;
    // Written as !(o > v) so that a NaN edge is refused along with an empty or reversed extent,
    // before anything is divided by the width.
    if (b.bredde <= 0 || b.hoyde <= 0 || !(b.o > b.v) || !(b.n > b.s))
        return std::nullopt;
    // With v = 0, o = 1000 and a width of 500 pixels, ost = 250 gives column 125. Rows count
    // downwards, so they are measured from the north edge.
    const double x = std::floor((ost - b.v) / (b.o - b.v) * b.bredde);
    const double y = std::floor((b.n - nord) / (b.n - b.s) * b.hoyde);
    // The east and north edges belong to the last pixel.
    const double kol = x == b.bredde && ost == b.o ? b.bredde - 1 : x;
    const double rad = y == b.hoyde && nord == b.s ? b.hoyde - 1 : y;
    // The negated form also catches NaN coordinates, which fail every comparison, and so keeps
    // them from the integer casts below.
    if (!(kol >= 0 && kol < b.bredde && rad >= 0 && rad < b.hoyde))
        return std::nullopt;
    return std::pair{static_cast<int32_t>(kol), static_cast<int32_t>(rad)};
}

std::u16string LagWmsInfoUrl(const CWMSTjeneste& wms, const cWebUtsnitt& u, double ost, double nord)
{
    const auto p = WmsPiksel(u, ost, nord);
    std::u16string url = p ? wms.LagGetFeatureInfo(u.epsg) : std::u16string();
    if (url.empty())
        return url;
    const cWebBildeomraade& b = u.omraade;
    // Extent and size have to be those WmsPiksel used, since X and Y mean something only within
    // that picture.
    url += LagBboxParameter(b.koordinatType, b.v, b.s, b.o, b.n);
    url += LagStorrelseParameter(b.bredde, b.hoyde);
    url += u"&X=" + plat::fromUtf8(std::to_string(p->first)) + u"&Y=" + plat::fromUtf8(std::to_string(p->second));
    return url;
}

std::u16string WmsInfoTekst(std::string_view svar, std::u16string_view format)
{
    std::u16string t = woDekod(svar);
    if (woErHtml(t, format)) {
        t = woHtmlTilTekst(t);
    } else {
        // For other formats CR LF becomes LF; a CR standing alone is kept.
        std::u16string u;
        for (size_t i = 0; i < t.size(); ++i)
            if (!(t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n'))
                u += t[i];
        t = std::move(u);
    }
    if (t.size() > kWmsInfoMaksTegn) {
        size_t n = kWmsInfoMaksTegn;
        if (t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF)
            --n; // not half a pair
        t.resize(n);
        t += u"\n…";
    }
    return t;
}

bool HentWmsObjektinfo(CWMSTjeneste& wms, const cWebUtsnitt& u, double ost, double nord, std::u16string& tekst,
                       std::atomic<uint8_t>* avbrudd)
{
    std::u16string url = LagWmsInfoUrl(wms, u, ost, nord);
    if (url.empty()) {
        // An empty address has two causes, so the pixel is worked out again to tell a point
        // outside the view from a service without information.
        tekst = WmsPiksel(u, ost, nord) ? u"Tjenesten gir ikke objektinformasjon for de valgte kartlagene."
                                        : u"Punktet ligger utenfor kartvinduet.";
        return false;
    }
    url += wms.HentBillett(url);
    CWebClient k;
    k.SettRapporter(false);
    k.SettTidsgrense(15.0);
    k.SettAvbrudd(avbrudd);
    std::unique_ptr<WebResultat> r;
    const std::u16string navn = wms.Tjeneste() ? wms.Tjeneste()->Title : std::u16string(u"WMS");
    if (k.HentDataTilMinne(navn, u"Objektinformasjon", url, r, false) && r) {
        tekst = WmsInfoTekst(r->svar, wms.Sporreformat());
        return true;
    }
    // The order of the tests picks the reason: an exception report sent with status 200, then any
    // other HTTP status, then a 200 without a report, which is told as an empty answer. What is
    // left is a failure without a status, where the system's message is added if there is one.
    std::u16string unntak;
    if (r && r->httpStatus == 200 && CWebClient::ErUnntaksrapport(r->svar, navn, unntak))
        tekst = u"Tjenesten svarte med en feilmelding:\n" + unntak;
    else if (r && r->httpStatus != 0 && r->httpStatus != 200)
        tekst = u"Tjenesten svarte med HTTP-status " + plat::fromUtf8(std::to_string(r->httpStatus)) + u".";
    else if (r && r->httpStatus == 200)
        tekst = u"Tjenesten ga et tomt svar.";
    else
        tekst = u"Fikk ikke kontakt med tjenesten" + (r && !r->systemmelding.empty() ? u": " + r->systemmelding : u".");
    return false;
}
