/*
 * Cuts the bytes of a common-point file into pieces, checks them and turns them into a version and
 * points. LesLinje() delivers a piece, TolkFellesPunkt() reads its fields leniently, with 0 for a
 * bad number, and PostFeil() judges the same bytes strictly. A caller therefore has to ask
 * PostFeil() before it uses a parsed point. TolkFellesPunkt() comes first all the same, since its
 * false marks a blank line, which PostFeil() would report as lacking coordinates.
 */
#include "FellesPunktFil.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <vector>

#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kNavnTegn = 29;
constexpr size_t kTypeTegn = 9;

// A number in the C library's loose way: what stands first in the field, 0
// when nothing does. Infinities and NaNs are no coordinates.
double tall(const char16_t* felt)
{
    double v = 0.0;
    UT_TekstTilDesimaltall(felt, u'.', &v);
    return std::isfinite(v) ? v : 0.0;
}

constexpr const char16_t* kSkille = u" ,\t\n\v\f\r";

// The fields of a line (at most `maks`), as the C library's strtok finds them.
std::vector<std::u16string> felter(std::string_view linje, size_t maks)
{
    // The tokenizer writes terminators into this local text, so each field is copied out before
    // the text goes away. A run of separators counts as one: "A,,60" gives two fields, not three.
    std::u16string tekst = UT_DekodLinje(linje);
    std::vector<std::u16string> felt;
    char16_t* kontekst = nullptr;
    for (char16_t* f = UT_StrTok(tekst.data(), kSkille, &kontekst); f && felt.size() < maks;
         f = UT_StrTok(nullptr, kSkille, &kontekst))
        felt.emplace_back(f);
    return felt;
}

// A field that is a number as a whole (digits, sign, point, exponent), and
// finite.
bool heltTall(std::u16string_view felt, double& v)
{
    std::string a;
    for (const char16_t c : felt) {
        if (c > 0x7F)
            return false;
        a.push_back(static_cast<char>(c));
    }
    const char* forst = a.data();
    const char* sist = forst + a.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over. "60.5N" fails
    // below because the number ends before the field does.
    if (forst != sist && *forst == '+')
        ++forst;
    const auto [slutt, ec] = std::from_chars(forst, sist, v);
    return ec == std::errc() && slutt == sist && forst != sist && std::isfinite(v);
}

bool erBlank(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

bool FellesPunktLeser::LesLinje(size_t maks, std::string& linje)
{
    linje.clear();
    if (slutt_ || maks == 0)
        return false;
    size_t lest = 0;
    // Tells an empty line, which is delivered as an empty text, from the end of the file. An
    // 8-character version fills its piece, so the line feed after it comes out as such an empty
    // line.
    bool noe = false;
    while (lest < maks) {
        int c = std::getc(fil_);
        if (c == EOF)
            break;
        noe = true;
        ++lest;
        if (c == '\r') {
            // CR LF is one line end; a lone CR stays in the text.
            const int d = std::getc(fil_);
            if (d == '\n')
                c = '\n';
            else if (d != EOF)
                std::ungetc(d, fil_);
        }
        if (c == '\n')
            break;
        linje.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    if (std::ferror(fil_)) {
        feil_ = std::error_code(errno ? errno : EIO, std::generic_category());
        slutt_ = true;
        return false;
    }
    if (!noe || (!linje.empty() && linje.front() == kCtrlZ)) {
        slutt_ = true;
        return false;
    }
    return true;
}

bool TolkFellesPunkt(std::string_view linje, FellesPunkt& punkt)
{
    // Six fields reach the type at index 5; those at 3 and 4 are passed over. "P1 60.5 10.25 0 0
    // 2" gives type 2, and "P1 60.5 10.25" gives type 1.
    const std::vector<std::u16string> felt = felter(linje, 6);
    if (felt.empty())
        return false;
    punkt = FellesPunkt{};
    punkt.navn = std::u16string_view(felt[0]).substr(0, kNavnTegn);
    punkt.bredde = felt.size() > 1 ? tall(felt[1].c_str()) : 0.0;
    punkt.lengde = felt.size() > 2 ? tall(felt[2].c_str()) : 0.0;
    punkt.type = felt.size() > 5 ? std::u16string(std::u16string_view(felt[5]).substr(0, kTypeTegn)) : u"1";
    return true;
}

std::u16string TolkVersjon(std::string_view linje) { return UT_DekodLinje(linje); }

std::u16string_view TrimmetVersjon(std::u16string_view versjon)
{
    while (!versjon.empty() && erBlank(versjon.front()))
        versjon.remove_prefix(1);
    while (!versjon.empty() && erBlank(versjon.back()))
        versjon.remove_suffix(1);
    return versjon;
}

std::u16string VersjonFeil(std::u16string_view versjon)
{
    const std::u16string_view v = TrimmetVersjon(versjon);
    if (v.empty())
        return u"versjonen (første linje) er tom";
    if (v.front() == u'.')
        return u"versjonen (første linje) begynner med punktum";
    for (const char16_t c : v) {
        // A tab inside the version stops here as a control character, before the test for blanks;
        // tabs at its ends are already trimmed.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return u"versjonen (første linje) har kontrolltegn";
        if (erBlank(c))
            return u"versjonen (første linje) har blanke";
        if (c == u'/' || c == u'\\')
            return u"versjonen (første linje) har skilletegn for mapper";
    }
    return {};
}

std::u16string PostFeil(std::string_view linje)
{
    for (const char c : linje) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, as names may hold letters in UTF-8 or an 8-bit set.
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\v' && b != '\f' && b != '\r') || b == 0x7F)
            return u"har kontrolltegn";
    }
    // Five fields only: the type that would come sixth is text and need not be a number.
    const std::vector<std::u16string> felt = felter(linje, 5);
    if (felt.size() < 3)
        return u"mangler bredde og lengde";
    double v = 0.0;
    if (!heltTall(felt[1], v) || std::fabs(v) > 90.0)
        return u"har ingen bredde i grader: \"" + felt[1] + u"\"";
    if (!heltTall(felt[2], v) || std::fabs(v) > 180.0)
        return u"har ingen lengde i grader: \"" + felt[2] + u"\"";
    for (size_t i = 3; i < felt.size(); ++i)
        if (!heltTall(felt[i], v))
            return u"har et felt som ikke er et tall: \"" + felt[i] + u"\"";
    return {};
}
