#include "FellesPunktFil.h"

#include <cerrno>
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

} // namespace

bool FellesPunktLeser::LesLinje(size_t maks, std::string& linje)
{
    linje.clear();
    if (slutt_ || maks == 0)
        return false;
    size_t lest = 0;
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
    std::u16string tekst = UT_DekodLinje(linje);
    std::vector<const char16_t*> felt;
    char16_t* kontekst = nullptr;
    for (char16_t* f = UT_StrTok(tekst.data(), u" ,\t\n\v\f\r", &kontekst); f && felt.size() < 6;
         f = UT_StrTok(nullptr, u" ,\t\n\v\f\r", &kontekst))
        felt.push_back(f);
    if (felt.empty())
        return false;
    punkt = FellesPunkt{};
    punkt.navn = std::u16string_view(felt[0]).substr(0, kNavnTegn);
    punkt.bredde = felt.size() > 1 ? tall(felt[1]) : 0.0;
    punkt.lengde = felt.size() > 2 ? tall(felt[2]) : 0.0;
    punkt.type = felt.size() > 5 ? std::u16string(std::u16string_view(felt[5]).substr(0, kTypeTegn)) : u"1";
    return true;
}

std::u16string TolkVersjon(std::string_view linje) { return UT_DekodLinje(linje); }
