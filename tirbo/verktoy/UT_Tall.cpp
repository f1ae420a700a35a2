/*
 * Turns text fields into numbers and numbers into text, and rounds and sorts doubles. A reader has
 * UT_HentFeltMedSkille put the next field in a local buffer and then converts that copy. Integers
 * and rounded values outside a type's range are held at its limits instead of wrapping. The
 * writers build the whole text first and only then fit it to the caller's buffer. Nothing is kept
 * between calls.
 */
#include "UT_Tall.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "CTirboTjenester.h"
#include "Number.h"
#include "UT_Tekst.h"

namespace {

// The comma separates fields here. kSkilleKomma leaves it out and takes the semicolon instead,
// because there the comma belongs to the number.
constexpr char16_t kSkille[] = u" ,\t\n\v\f\r";
constexpr char16_t kSkilleKomma[] = u" \t\n\v\f\r;";

// The ASCII bytes of a field for std::from_chars; other characters end it.
std::string asciiTall(const char16_t* t)
{
    std::string s;
    for (; *t && *t < 0x80; ++t)
        s.push_back(static_cast<char>(*t));
    return s;
}

// Leading decimal integer of a field (sign, digits), held within [min, max].
int64_t heltallTall(const char16_t* felt, int64_t min, int64_t max)
{
    std::string s = asciiTall(felt);
    size_t i = 0;
    while (i < s.size() && UT_ErBlank8bit(static_cast<unsigned char>(s[i])))
        ++i;
    bool negativ = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negativ = s[i] == '-';
        ++i;
    }
    uint64_t v = 0;
    bool over = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // The bound leaves room for v * 10 + 9, so the sum cannot wrap. Once it is passed, v stays
        // put and the remaining digits are only stepped over.
        if (v > (UINT64_MAX - 9) / 10)
            over = true;
        else
            v = v * 10 + static_cast<uint64_t>(s[i] - '0');
    }
    if (negativ) {
        // The limit is tested on the unsigned magnitude before the sign goes on: for int16_t,
        // "-40000" gives v = 40000 > 32768 and so -32768.
        if (over || v > static_cast<uint64_t>(-min))
            return min;
        return -static_cast<int64_t>(v);
    }
    if (over || v > static_cast<uint64_t>(max))
        return max;
    return static_cast<int64_t>(v);
}

// maks counts the terminator, so the callers' 7 and 12 just hold "-32768" and "-2147483648". verdi
// may be null when only the position matters.
template <class T>
int lesHeltallTall(const char16_t* tekst, int16_t start, int16_t* neste, T* verdi, int16_t maks)
{
    char16_t felt[24];
    const int16_t kode = UT_HentFeltMedSkille(tekst, start, neste, kSkille, maks, felt);
    if (kode == 0) {
        if (verdi)
            *verdi = 0;
        return 0;
    }
    if (verdi)
        *verdi = static_cast<T>(heltallTall(felt, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    return 1;
}

} // namespace

int UT_LesShort(const char16_t* tekst, int16_t start, int16_t* neste, int16_t* verdi)
{
    return lesHeltallTall(tekst, start, neste, verdi, 7);
}

int UT_LesInt(const char16_t* tekst, int16_t start, int16_t* neste, int32_t* verdi)
{
    return lesHeltallTall(tekst, start, neste, verdi, 12);
}

int UT_LesLong(const char16_t* tekst, int16_t start, int16_t* neste, int32_t* verdi)
{
    return lesHeltallTall(tekst, start, neste, verdi, 12);
}

int UT_LesHeltall64(const char16_t* tekst, int16_t start, int16_t* neste, int64_t* verdi)
{
    return lesHeltallTall(tekst, start, neste, verdi, 20);
}

int UT_LesDesimaltall(const char16_t* tekst, int16_t start, int16_t* neste, char16_t desimalTegn,
                      double* verdi)
{
    char16_t felt[32];
    const bool komma = desimalTegn == u',';
    const int16_t kode =
        UT_HentFeltMedSkille(tekst, start, neste, komma ? kSkilleKomma : kSkille, 31, felt);
    if (kode == 0) {
        if (verdi)
            *verdi = 0.0;
        return 0;
    }
    return UT_TekstTilDesimaltall(felt, desimalTegn, verdi);
}

double UT_Desimaltall(const char16_t* tekst)
{
    double v = 0.0;
    int16_t neste = 0;
    UT_LesDesimaltall(tekst, 0, &neste, u'.', &v);
    return v;
}

int UT_TekstTilDesimaltall(const char16_t* tekst, char16_t desimalTegn, double* verdi)
{
    std::u16string t = tekst ? tekst : u"";
    if (desimalTegn == u',') {
        const auto p = t.find(u',');
        if (p != std::u16string::npos)
            t[p] = u'.';
    }
    if (verdi)
        *verdi = plat::leadingDouble(t);
    return 1;
}

int UT_FormaterTall(double verdi, int16_t desimaler, char16_t desimalTegn, int16_t bredde,
                    char16_t* mal)
{
    std::u16string t;
    // 1e30 with 7 decimals gives 30 + 7 > 36 and is starred; with 6 it is written out. Infinity
    // and NaN are starred too, and zero is kept away from log10.
    if (!std::isfinite(verdi) || (verdi != 0.0 && std::log10(std::fabs(verdi)) + desimaler > 36.0)) {
        t.assign(40, u'*');
    } else {
        for (char c : plat::formatFixed(verdi, std::clamp<int>(desimaler, 0, 300)))
            t.push_back(c == '.' ? desimalTegn : static_cast<char16_t>(c));
    }
    return UT_TilFelt(t.c_str(), bredde, mal);
}

int UT_FormaterHeltall(int16_t verdi, int16_t bredde, char16_t* mal)
{
    const std::u16string t = UT_Fmt(u"%hd", verdi);
    return UT_TilFelt(t.c_str(), bredde, mal);
}

void UT_TallMedSkille(char16_t* mal, size_t malStorrelse, int64_t verdi)
{
    if (!mal || malStorrelse == 0)
        return;
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, verdi);
    const std::string tekst(buf, r.ptr);
    const bool negativ = verdi < 0;
    const std::string siffer = negativ ? tekst.substr(1) : tekst;
    const size_t l = siffer.size();
    std::string gruppert;
    for (size_t i = 0; i < l; ++i) {
        // Groups are counted from the right: 1234567 has l = 7, so blanks go in before i = 1 and i
        // = 4. The sign is added afterwards, or -123 would become "- 123".
        if (i > 0 && (l - i) % 3 == 0)
            gruppert.push_back(' ');
        gruppert.push_back(siffer[i]);
    }
    if (negativ)
        gruppert.insert(0, 1, '-');
    const std::string* valgt = &gruppert;
    const std::string stjerner = "***";
    // For -1234567, room for 11 characters or more takes "-1 234 567", 9 or 10 take "-1234567", 4
    // to 8 take the asterisks, and less gives an empty text.
    if (gruppert.size() + 1 > malStorrelse)
        valgt = tekst.size() < malStorrelse ? &tekst : &stjerner;
    if (valgt->size() + 1 > malStorrelse) {
        mal[0] = 0;
        return;
    }
    for (size_t i = 0; i < valgt->size(); ++i)
        mal[i] = static_cast<char16_t>((*valgt)[i]);
    mal[valgt->size()] = 0;
}

// -2.5 gives -2 and 2.5 gives 3, where UT_RoundDD gives -3 and 3.
double UT_Round(double x)
{
    return UT_Gulv(x + 0.5);
}

double UT_RoundDD(double x)
{
    return std::trunc(x < 0 ? x - 0.5 : x + 0.5);
}

namespace {

template <class T>
T rundAv(double x, const char16_t* melding)
{
    constexpr double min = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double max = static_cast<double>(std::numeric_limits<T>::max());
    // NaN needs its own test, since it compares false with both limits. x is tested before
    // rounding, so for int16_t 32767.2 is logged and held. Without these tests the cast at the end
    // would be undefined for values T cannot hold.
    if (std::isnan(x) || x > max || x < min) {
        HL_LoggFormatert(melding, x);
        if (std::isnan(x))
            return 0;
        return x > max ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    // Within the range, x ± 0.5 truncated can still pass it by one half.
    const double r = std::trunc(x < 0 ? x - 0.5 : x + 0.5);
    if (r > max)
        return std::numeric_limits<T>::max();
    if (r < min)
        return std::numeric_limits<T>::min();
    return static_cast<T>(r);
}

} // namespace

int32_t UT_RoundDI(double x)
{
    return rundAv<int32_t>(x, u"UT_RoundDI: Kan ikke avrunde %.3f til int!\n");
}

int32_t UT_RoundDL(double x)
{
    return rundAv<int32_t>(x, u"UT_RoundDL: Kan ikke avrunde %.3f til long!\n");
}

int16_t UT_RoundDS(double x)
{
    return rundAv<int16_t>(x, u"UT_RoundDS: Kan ikke avrunde %.3f til short!\n");
}

void UT_SortDouble(double* verdier, int16_t antall)
{
    if (!verdier || antall < 2)
        return;
    int32_t gap = antall;
    for (;;) {
        // The gap shrinks by 1.3 a pass: 14 values are compared at distances 11 (14 / 1.3 gives
        // 10, raised to 11), 8, 6, 4, 3, 2 and 1.
        gap = static_cast<int32_t>(static_cast<double>(static_cast<float>(gap)) / 1.3);
        if (gap == 0)
            gap = 1;
        else if (gap == 9 || gap == 10)
            gap = 11;
        int32_t bytter = 0;
        for (int32_t i = 0; i + gap < antall; ++i) {
            if (verdier[i] > verdier[i + gap]) {
                std::swap(verdier[i], verdier[i + gap]);
                ++bytter;
            }
        }
        // At gap 1 the passes repeat until one makes no swap; only such a pass shows that all
        // neighbours are in order.
        if (gap <= 1 && bytter == 0)
            return;
    }
}
