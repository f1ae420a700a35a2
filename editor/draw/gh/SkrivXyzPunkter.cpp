/*
 * Turns the points of the group in the buffer into text lines and counts them by kind.
 * SkrivXyzPunkter settles the direction and the first point, then builds one line per point with
 * FormaterXyzLinje, which walks the format and hands the number conversions to TallTekst for
 * digits, sign and padding. The format is parsed here and not passed to printf, so a conversion
 * without a value ends up as text in the line.
 */
#include "SkrivXyzPunkter.h"

#include <charconv>
#include <cmath>
#include <string>

#include "CTirbo.h"
#include "UT_Fil.h"

namespace {

constexpr double kIngenHoyde = -99999.0;

// One numeric conversion: flags, width, precision and kind (f, e, g).
std::u16string TallTekst(double v, std::u16string_view flagg, int bredde, int presisjon, char16_t art) {
    char buf[512];
    std::chars_format fmt = std::chars_format::fixed;
    if (art == u'e' || art == u'E')
        fmt = std::chars_format::scientific;
    else if (art == u'g' || art == u'G')
        fmt = std::chars_format::general;
    if (presisjon < 0)
        presisjon = 6;
    if (fmt == std::chars_format::general && presisjon == 0)
        presisjon = 1;
    // A precision of at most 100 keeps the longest fixed number, 309 digits before the point,
    // within the 512 characters of buf. std::to_chars writes a decimal point whatever the locale.
    auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, std::min(presisjon, 100));
    std::string tall(buf, r.ec == std::errc() ? r.ptr : buf);
    if (flagg.find(u'+') != std::u16string_view::npos && !(v < 0) && !std::signbit(v))
        tall.insert(tall.begin(), '+');
    std::u16string ut(tall.begin(), tall.end());
    if (static_cast<int>(ut.size()) < bredde) {
        const auto fyll = static_cast<std::size_t>(bredde) - ut.size();
        if (flagg.find(u'-') != std::u16string_view::npos) {
            ut.append(fyll, u' ');
        } else if (flagg.find(u'0') != std::u16string_view::npos) {
            // Zeros go in after the sign: -3.5 through "%08.2f" is "-3.50", three short of eight,
            // and becomes "-0003.50".
            const std::size_t fortegn = !ut.empty() && (ut[0] == u'-' || ut[0] == u'+') ? 1 : 0;
            ut.insert(fortegn, fyll, u'0');
        } else {
            ut.insert(0, fyll, u' ');
        }
    }
    return ut;
}

} // namespace

std::u16string FormaterXyzLinje(std::u16string_view format, const double* values, int count) {
    std::u16string ut;
    int neste = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != u'%') {
            ut += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            ut += u'%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::u16string_view(u"-+ 0#").find(format[j]) != std::u16string_view::npos)
            ++j;
        const std::u16string_view flagg = format.substr(i + 1, j - i - 1);
        int bredde = 0;
        // The bound of 1000 stops a long row of digits from overflowing the int.
        while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && bredde < 1000)
            bredde = bredde * 10 + (format[j++] - u'0');
        int presisjon = -1;
        if (j < format.size() && format[j] == u'.') {
            presisjon = 0;
            ++j;
            while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && presisjon < 1000)
                presisjon = presisjon * 10 + (format[j++] - u'0');
        }
        if (j < format.size() && format[j] == u'l')
            ++j;
        // With the values used up a conversion counts as text too: only its % is copied below, and
        // the characters after it follow as ordinary text.
        if (j < format.size() && std::u16string_view(u"feEgG").find(format[j]) != std::u16string_view::npos &&
            neste < count) {
            ut += TallTekst(values[neste++], flagg, std::min(bredde, 200), presisjon, format[j]);
            i = j + 1;
        } else {
            // Not a number conversion: written as it stands.
            ut += format[i++];
        }
    }
    return ut;
}

bool SkrivXyzPunkter(CTirbo& base, bool includeFirst, bool reversed, std::u16string_view formatWithHeight,
                     int32_t* withHeight, std::u16string_view formatWithoutHeight, int32_t* withoutHeight,
                     std::FILE* file) {
    double* ost = nullptr;
    double* nord = nullptr;
    const int32_t n = base.LC_GetKoordPeker(1, &ost, &nord);
    if (n <= 0)
        return true;
    int32_t fra = 1, til = n, steg = 1;
    if (reversed) {
        fra = n;
        til = 1;
        steg = -1;
    }
    // With one point and includeFirst false, fra passes til at once (2 against 1, or 0 against 1
    // reversed), so nothing is written.
    if (!includeFirst)
        fra += steg;
    bool ok = true;
    for (int32_t p = fra; n > 0 && (steg > 0 ? p <= til : p >= til); p += steg) {
        const double hoyde = base.LC_GetHoyde(p);
        // Point numbers start at 1, the coordinate arrays at 0.
        const double verdier[3] = {nord[p - 1], ost[p - 1], hoyde};
        std::u16string linje;
        // The counters are added to, not set, so the caller gives them their starting values.
        if (hoyde != kIngenHoyde) {
            linje = FormaterXyzLinje(formatWithHeight, verdier, 3);
            ++*withHeight;
        } else {
            linje = FormaterXyzLinje(formatWithoutHeight, verdier, 2);
            ++*withoutHeight;
        }
        // The write stands first in the expression, so later points are still written after a
        // failed one.
        ok = UT_SkrivLinje(file, linje) >= 0 && ok;
    }
    return ok;
}
