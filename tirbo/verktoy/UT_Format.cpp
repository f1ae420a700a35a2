/*
 * Turns a printf-style format and a list of typed arguments into UTF-16 text. UT_Formater reads
 * each % specification into a Spes, takes arguments from the list strictly from left to right, and
 * picks a formatter by the conversion and by the type the argument carries. heltallFormat and
 * flyttall build a sign or base prefix and a body, and fyll pads the two to the width. The as...
 * methods of UT_FmtArg convert between kinds of number, so a conversion that does not fit the
 * argument still has a defined value to print.
 */
#include "UT_Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "UT_Tegnsett.h"

char16_t UT_FmtArg::tegnFra8bit(unsigned char c)
{
    return UT_TegnFra8bit(c);
}

// An unsigned value above INT64_MAX wraps to a negative one, so 2^64-1 comes out as -1.
int64_t UT_FmtArg::asSigned() const
{
    switch (type_) {
    case Type::Signed: return i_;
    case Type::Unsigned:
    case Type::Char: return static_cast<int64_t>(u_);
    case Type::Double:
        if (std::isnan(d_))
            return 0;
        // The limits lie a little inside the range of int64_t (about 9.223e18), since casting a
        // double outside that range is undefined. Doubles from 9.2e18 up therefore all give
        // INT64_MAX.
        if (d_ >= 9.2e18)
            return INT64_MAX;
        if (d_ <= -9.2e18)
            return INT64_MIN;
        return static_cast<int64_t>(d_);
    default: return 0;
    }
}

uint64_t UT_FmtArg::asUnsigned() const
{
    // A double goes by way of asSigned, so -1.5 becomes -1 and then 2^64-1, and large values stop
    // at INT64_MAX.
    return type_ == Type::Unsigned || type_ == Type::Char ? u_ : static_cast<uint64_t>(asSigned());
}

double UT_FmtArg::asDouble() const
{
    switch (type_) {
    case Type::Double: return d_;
    case Type::Signed: return static_cast<double>(i_);
    case Type::Unsigned:
    case Type::Char: return static_cast<double>(u_);
    default: return 0.0;
    }
}

// Numbers give an empty text here, so callers check the type first. The argument holds only a view
// of its text, which must live until this copy is made.
std::u16string UT_FmtArg::asText() const
{
    if (type_ == Type::Text16)
        return std::u16string(t16_);
    if (type_ == Type::Text8) {
        if (UT_ErUtf8(t8_)) {
            std::u16string t;
            UT_Utf8TilUnicode(t8_, t);
            return t;
        }
        return UT_TegnsettTilWString(t8_);
    }
    return {};
}

namespace {

// UT_Formater also fills this by position (Spes{...}) for %d of a double and for %p, so the order
// of the fields must not change.
struct Spes {
    bool venstre = false, pluss = false, blank = false, alt = false, null = false;
    int bredde = -1;
    // -1 means not given, which differs from 0: "%f" writes six decimals, "%.0f" none.
    int presisjon = -1;
    int kort = 0;       // 1: h, 2: hh
    bool lang64 = false; // ll, I64, j, z, t
};

void asciiFormat(std::u16string& ut, const char* b, const char* e)
{
    for (; b < e; ++b)
        ut.push_back(static_cast<char16_t>(static_cast<unsigned char>(*b)));
}

// Pads the formatted body to the width. Zero padding goes between the sign
// (or 0x prefix) and the digits.
void fyll(std::u16string& ut, const Spes& s, std::u16string kropp, size_t prefiksLengde,
          bool tallNull)
{
    const size_t bredde = s.bredde > 0 ? static_cast<size_t>(s.bredde) : 0;
    // The width is a minimum: a longer body is never cut.
    if (kropp.size() >= bredde) {
        ut += kropp;
        return;
    }
    const size_t mangler = bredde - kropp.size();
    // Left alignment wins over the zero flag, since zeros after the digits would change the
    // number.
    if (s.venstre) {
        ut += kropp;
        ut.append(mangler, u' ');
    } else if (tallNull) {
        // "%06d" of -42: the body "-42" has a prefix of 1 and lacks 3, which gives "-00042".
        ut.append(kropp, 0, prefiksLengde);
        ut.append(mangler, u'0');
        ut.append(kropp, prefiksLengde, std::u16string::npos);
    } else {
        ut.append(mangler, u' ');
        ut += kropp;
    }
}

void heltallFormat(std::u16string& ut, const Spes& s, char konv, const UT_FmtArg& a)
{
    bool negativ = false;
    uint64_t verdi;
    if (konv == 'd' || konv == 'i') {
        int64_t v = a.asSigned();
        if (s.kort == 1)
            v = static_cast<int16_t>(v);
        else if (s.kort == 2)
            v = static_cast<int8_t>(v);
        negativ = v < 0;
        // Negated as unsigned, because -INT64_MIN does not fit in int64_t; this way it gives 2^63.
        verdi = negativ ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        uint64_t v = a.asUnsigned();
        // The constructors widen an int to 64 bits with its sign. Cut back to 32 bits, -1 prints
        // as ffffffff with %x; with %llx it keeps all sixteen digits.
        const bool negativKilde = a.type() == UT_FmtArg::Type::Signed && a.asSigned() < 0;
        if (s.kort == 1)
            v = static_cast<uint16_t>(v);
        else if (s.kort == 2)
            v = static_cast<uint8_t>(v);
        else if (negativKilde && !s.lang64)
            v = static_cast<uint32_t>(v);
        verdi = v;
    }
    const int base = (konv == 'x' || konv == 'X') ? 16 : konv == 'o' ? 8 : 10;
    // The longest text is a 64-bit value in octal, 22 digits, so to_chars cannot run out of room
    // and its error code needs no check.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, verdi, base);
    std::u16string siffer;
    // Precision 0 prints the value 0 as no digits at all, as printf does.
    if (!(s.presisjon == 0 && verdi == 0))
        asciiFormat(siffer, buf, r.ptr);
    if (konv == 'X')
        for (auto& c : siffer)
            if (c >= u'a' && c <= u'f')
                c = static_cast<char16_t>(c - u'a' + u'A');
    // Precision counts digits without the sign: "%.5d" of -42 gives "-00042".
    if (s.presisjon > 0 && siffer.size() < static_cast<size_t>(s.presisjon))
        siffer.insert(0, static_cast<size_t>(s.presisjon) - siffer.size(), u'0');
    std::u16string prefiks;
    if (negativ)
        prefiks = u"-";
    else if ((konv == 'd' || konv == 'i') && s.pluss)
        prefiks = u"+";
    else if ((konv == 'd' || konv == 'i') && s.blank)
        prefiks = u" ";
    if (s.alt && verdi != 0) {
        if (konv == 'x')
            prefiks += u"0x";
        else if (konv == 'X')
            prefiks += u"0X";
        else if (konv == 'o' && (siffer.empty() || siffer[0] != u'0'))
            prefiks += u"0";
    }
    // A given precision turns the zero flag off: "%08.3d" of 5 gives five blanks and "005".
    fyll(ut, s, prefiks + siffer, prefiks.size(), s.null && s.presisjon < 0);
}

void flyttall(std::u16string& ut, const Spes& s, char konv, const UT_FmtArg& a)
{
    const double v = a.asDouble();
    const bool stor = konv == 'F' || konv == 'E' || konv == 'G';
    std::u16string prefiks;
    // signbit also catches negative zero, which prints as "-0.000000". A NaN gets no minus.
    if (std::signbit(v) && !std::isnan(v))
        prefiks = u"-";
    else if (s.pluss)
        prefiks = u"+";
    else if (s.blank)
        prefiks = u" ";
    const double m = std::fabs(v);
    std::u16string kropp;
    // Infinity and NaN are padded with blanks even under the zero flag.
    if (std::isnan(m) || std::isinf(m)) {
        kropp = std::isnan(m) ? (stor ? u"NAN" : u"nan") : (stor ? u"INF" : u"inf");
        Spes t = s;
        t.null = false;
        fyll(ut, t, prefiks + kropp, prefiks.size(), false);
        return;
    }
    const int pres = s.presisjon < 0 ? 6 : s.presisjon;
    char buf[400];
    std::to_chars_result r;
    const char k = static_cast<char>(konv | 0x20);
    if (k == 'f') {
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::fixed, pres);
    } else if (k == 'e') {
        r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, pres);
    } else {
        // %g: precision counts significant digits; trailing zeros go unless #.
        const int p = pres == 0 ? 1 : pres;
        int eksp = 0;
        if (m != 0.0) {
            char tmp[64];
            // The exponent is read from the rounded text, as rounding can raise it. With "%g",
            // 9.9999999 becomes 1.00000e+01, so the exponent is 1, four decimals are asked for,
            // and "10.0000" is stripped to "10".
            auto rr = std::to_chars(tmp, tmp + sizeof tmp, m, std::chars_format::scientific, p - 1);
            const std::string_view sv(tmp, static_cast<size_t>(rr.ptr - tmp));
            const auto e = sv.find('e');
            // from_chars accepts a minus but not a plus, so a plus is stepped over.
            std::from_chars(sv.data() + e + (sv[e + 1] == '+' ? 2 : 1), rr.ptr, eksp);
        }
        // 0.0001 has exponent -4 and stays fixed; 0.00001 has -5 and becomes "1e-05".
        if (eksp < -4 || eksp >= p)
            r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, p - 1);
        else
            r = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::fixed, p - 1 - eksp);
        if (!s.alt) {
            std::string t(buf, r.ptr);
            const auto e = t.find('e');
            std::string mant = t.substr(0, e), rest = e == std::string::npos ? "" : t.substr(e);
            // Zeros are stripped only after a decimal point, otherwise 100000 would shrink to 1.
            if (mant.find('.') != std::string::npos) {
                while (!mant.empty() && mant.back() == '0')
                    mant.pop_back();
                if (!mant.empty() && mant.back() == '.')
                    mant.pop_back();
            }
            t = mant + rest;
            std::copy(t.begin(), t.end(), buf);
            r.ptr = buf + t.size();
        }
    }
    // Reached when the text does not fit in buf: 1e200 with "%.300f" needs 502 characters. The
    // stars still get the sign and the width.
    if (r.ec != std::errc()) {
        kropp = u"***";
    } else {
        std::string t(buf, r.ptr);
        // Exponents get at least two digits, as printf writes them.
        const auto e = t.find('e');
        if (e != std::string::npos && t.size() - e == 3)
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(e) + 2, '0');
        if (s.alt && pres == 0 && k == 'f')
            t += '.';
        asciiFormat(kropp, t.data(), t.data() + t.size());
        if (stor)
            for (auto& c : kropp)
                if (c == u'e')
                    c = u'E';
    }
    fyll(ut, s, prefiks + kropp, prefiks.size(), s.null);
}

} // namespace

std::u16string UT_Formater(std::u16string_view f, std::initializer_list<UT_FmtArg> args)
{
    std::u16string ut;
    ut.reserve(f.size() + 16 * args.size());
    auto neste = args.begin();
    // Gives null once the arguments are used up. A * for width or precision takes its argument
    // before the value does, so "%*d" with 5 and 42 prints 42 in five places.
    auto hent = [&]() -> const UT_FmtArg* { return neste == args.end() ? nullptr : &*neste++; };
    auto tall = [](std::u16string_view t, size_t& i) {
        int v = 0;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
            // Further digits are read but no longer added, so v stays below 1000000 and cannot
            // overflow.
            if (v < 100000)
                v = v * 10 + (t[i] - u'0');
            ++i;
        }
        return v;
    };
    for (size_t i = 0; i < f.size();) {
        if (f[i] != u'%') {
            ut.push_back(f[i++]);
            continue;
        }
        const size_t start = i++;
        Spes s;
        // Flags may come in any order. A leading 0 is taken here, so "%05d" is the zero flag and
        // width 5.
        for (; i < f.size(); ++i) {
            const char16_t c = f[i];
            if (c == u'-')
                s.venstre = true;
            else if (c == u'+')
                s.pluss = true;
            else if (c == u' ')
                s.blank = true;
            else if (c == u'#')
                s.alt = true;
            else if (c == u'0')
                s.null = true;
            else
                break;
        }
        if (i < f.size() && f[i] == u'*') {
            ++i;
            if (const auto* a = hent()) {
                // A negative width from an argument means left alignment: -8 is the same as
                // "%-8d".
                const int64_t w = a->asSigned();
                if (w < 0)
                    s.venstre = true;
                s.bredde = static_cast<int>(std::min<int64_t>(w < 0 ? -w : w, 100000));
            }
        } else {
            s.bredde = tall(f, i);
        }
        if (i < f.size() && f[i] == u'.') {
            ++i;
            if (i < f.size() && f[i] == u'*') {
                ++i;
                if (const auto* a = hent()) {
                    const int64_t p = a->asSigned();
                    // A negative precision from an argument counts as not given.
                    s.presisjon = p < 0 ? -1 : static_cast<int>(std::min<int64_t>(p, 300));
                }
            } else {
                // A point with no digits after it gives precision 0.
                s.presisjon = std::min(tall(f, i), 300);
            }
        }
        for (; i < f.size(); ++i) {
            const char16_t c = f[i];
            if (c == u'h') {
                s.kort = s.kort == 1 ? 2 : 1;
            } else if (c == u'l' || c == u'L' || c == u'w') {
                // A single l leaves lang64 off, so a negative number under %lx is cut to 32 bits.
                if (c == u'l' && i + 1 < f.size() && f[i + 1] == u'l') {
                    s.lang64 = true;
                    ++i;
                }
            } else if (c == u'j' || c == u'z' || c == u't' || c == u'q') {
                s.lang64 = true;
            } else if (c == u'I') {
                // Steps over the two digits; the loop's own ++i steps over the I. Since i is below
                // the size, substr cannot start past the end.
                if (f.substr(i + 1, 2) == u"64") {
                    s.lang64 = true;
                    i += 2;
                } else if (f.substr(i + 1, 2) == u"32") {
                    i += 2;
                } else {
                    s.lang64 = true;
                }
            } else {
                break;
            }
        }
        // The format ended inside a specification: "100%" is written as it stands.
        if (i >= f.size()) {
            ut.append(f.substr(start));
            break;
        }
        const char16_t konv = f[i++];
        if (konv == u'%') {
            ut.push_back(u'%');
            continue;
        }
        const UT_FmtArg* a = hent();
        // The specification is dropped, and the rest of the format is still written.
        if (!a)
            continue;
        const bool erTekst = a->type() == UT_FmtArg::Type::Text16 || a->type() == UT_FmtArg::Type::Text8;
        switch (konv) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
            // A text keeps its width but ignores the precision. A double is rounded, not cut: 2.7
            // under %d prints "3".
            if (erTekst)
                fyll(ut, s, a->asText(), 0, false);
            else if (a->type() == UT_FmtArg::Type::Double)
                flyttall(ut, Spes{s.venstre, s.pluss, s.blank, false, s.null, s.bredde, 0}, 'f', *a);
            else
                heltallFormat(ut, s, static_cast<char>(konv), *a);
            break;
        // %a and %A are written in decimal, as %e and %E.
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            if (erTekst)
                fyll(ut, s, a->asText(), 0, false);
            else
                flyttall(ut, s, konv == u'a' ? 'e' : konv == u'A' ? 'E' : static_cast<char>(konv), *a);
            break;
        // A number is taken as a UTF-16 code unit, so 65 prints "A"; of a text only the first unit
        // is written.
        case u'c': case u'C':
            if (erTekst)
                fyll(ut, s, a->asText().substr(0, 1), 0, false);
            else
                fyll(ut, s, std::u16string(1, static_cast<char16_t>(a->asUnsigned())), 0, false);
            break;
        // A number is first formatted by the conversion of its own type. That inner call has one
        // argument and no %s, so it goes no deeper. The precision then cuts the result: "%.2s" of
        // 12345 gives "12".
        case u's': case u'S': {
            std::u16string t;
            if (erTekst)
                t = a->asText();
            else if (a->type() == UT_FmtArg::Type::Char)
                t = std::u16string(1, static_cast<char16_t>(a->asUnsigned()));
            else if (a->type() == UT_FmtArg::Type::Double)
                t = UT_Formater(u"%g", {*a});
            else
                t = UT_Formater(a->type() == UT_FmtArg::Type::Signed ? u"%lld" : u"%llu", {*a});
            if (s.presisjon >= 0 && t.size() > static_cast<size_t>(s.presisjon))
                t.resize(static_cast<size_t>(s.presisjon));
            fyll(ut, s, t, 0, false);
            break;
        }
        case u'p':
            // Only the width is kept from the format. The value gets 0x and its full 64 bits, but
            // zero prints as a plain "0".
            heltallFormat(ut, Spes{false, false, false, true, false, s.bredde, -1, 0, true}, 'x', *a);
            break;
        // Takes its argument and writes nothing, neither to the text nor through the argument.
        case u'n':
            break;
        // The argument is already taken here, so the next conversion gets the one after it.
        default:
            // Unknown conversion: written as it stands.
            ut.append(f.substr(start, i - start));
            break;
        }
    }
    return ut;
}

std::u16string UT_Antall(int64_t antall, std::u16string_view entall, std::u16string_view flertall)
{
    // Only exactly 1 takes the singular; -1 takes the plural.
    return UT_Fmt(u"%lld %s", static_cast<long long>(antall), antall == 1 ? entall : flertall);
}
