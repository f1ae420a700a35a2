/*
 * Turns a file into list entries, either for a window of lines around a given number or for the
 * file's tail. Both entry points open the file in binary mode and return an empty result with maal
 * and topp at -1 when that fails. Each raw line is then decoded by gfTekst and cut into numbered
 * pieces by gfLeggTilBiter. No state is kept between calls.
 */
#include "GmlForhandsvisning.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "UT_Tegnsett.h"
#include "Utf.h"

namespace {

struct GfLukk {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using GfFil = std::unique_ptr<std::FILE, GfLukk>;

GfFil gfAapne(std::u16string_view fil)
{
    return GfFil(std::fopen(plat::toUtf8(fil).c_str(), "rb"));
}

// One raw line without its line end; false at the end of the file.
bool gfLesLinje(std::FILE* f, std::string& linje)
{
    linje.clear();
    int c;
    // Tells an empty line from the end of the file: a lone line feed gives true with empty text,
    // while EOF at once gives false. A last line without a line feed is still returned.
    bool noe = false;
    while ((c = std::getc(f)) != EOF) {
        noe = true;
        if (c == '\n')
            break;
        linje.push_back(static_cast<char>(c));
    }
    if (!linje.empty() && linje.back() == '\r')
        linje.pop_back();
    return noe;
}

// Bytes that are not UTF-8 become one code unit each with the same value, which reads them as
// Latin-1.
std::u16string gfTekst(std::string_view s)
{
    if (UT_ErUtf8(s))
        return plat::fromUtf8(s);
    std::u16string t;
    t.reserve(s.size());
    for (char c : s)
        t.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return t;
}

void gfLeggTilBiter(GmlForhandsvisning& v, int64_t nr, const std::u16string& tekst)
{
    size_t fra = 0;
    // The body runs at least once so that an empty line still gets its numbered entry. A line of
    // 5000 units gives pieces of 2047, 2047 and 906.
    do {
        v.linjer.push_back(GmlListeTekst(nr, std::u16string_view(tekst).substr(fra, kGmlBit)));
        fra += kGmlBit;
    } while (fra < tekst.size());
}

} // namespace

std::u16string GmlListeTekst(int64_t nr, std::u16string_view tekst)
{
    std::u16string ut;
    if (nr != 0)
        ut = plat::fromUtf8(std::to_string(nr) + ".  ");
    ut.append(tekst);
    std::replace(ut.begin() + static_cast<std::ptrdiff_t>(ut.size() - tekst.size()), ut.end(), u'\t', u' ');
    return ut;
}

GmlForhandsvisning GmlLinjerRundt(std::u16string_view fil, int64_t n, int64_t rundt, int toppAvstand)
{
    GmlForhandsvisning v;
    GfFil f = gfAapne(fil);
    if (!f)
        return v;
    n = std::max<int64_t>(n, 1);
    const int64_t forste = std::max<int64_t>(1, n - rundt);
    std::string raa;
    int64_t lest = 0;
    // Lines ahead of the window are only counted: with n = 500 and rundt = 100, forste is 400 and
    // 399 lines are skipped. If the file ends sooner, lest is its line count.
    while (lest < forste - 1 && gfLesLinje(f.get(), raa))
        ++lest;
    if (lest < forste - 1) {
        v.linjer.push_back(GmlListeTekst(lest, u" [Siste linjenummer i fil]"));
        return v;
    }
    int64_t nr = forste;
    for (; nr <= n + rundt && gfLesLinje(f.get(), raa); ++nr) {
        // Taken before the pieces are added, so it is the index of the line's first piece.
        if (nr == n)
            v.maal = static_cast<int>(v.linjer.size());
        gfLeggTilBiter(v, nr, gfTekst(raa));
    }
    if (nr <= n + rundt && v.maal < 0) {
        if (v.linjer.empty()) {
            v.linjer.push_back(GmlListeTekst(nr - 1, u" [Siste linjenummer i fil]"));
            return v;
        }
        v.maal = static_cast<int>(v.linjer.size()) - 1;
    }
    if (v.maal >= 0)
        v.topp = std::max(0, v.maal - toppAvstand);
    return v;
}

GmlForhandsvisning GmlSlutten(std::u16string_view fil)
{
    GmlForhandsvisning v;
    GfFil f = gfAapne(fil);
    if (!f)
        return v;
    long storrelse = -1;
    if (std::fseek(f.get(), 0, SEEK_END) == 0)
        storrelse = std::ftell(f.get());
    if (storrelse < 0) {
        v.linjer.push_back(plat::fromUtf8("errno: " + std::to_string(errno)));
        return v;
    }
    // A tail cut out of a longer file can start in the middle of a line and its line numbers are
    // unknown, so its entries get number 0, which GmlListeTekst leaves out.
    const bool hel = storrelse < 2048;
    std::fseek(f.get(), hel ? 0 : storrelse - 2048, SEEK_SET);
    std::string raa;
    int64_t nr = 1;
    while (gfLesLinje(f.get(), raa))
        gfLeggTilBiter(v, hel ? nr++ : 0, gfTekst(raa));
    v.maal = static_cast<int>(v.linjer.size()) - 1;
    return v;
}
