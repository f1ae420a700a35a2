/*
 * Formats dates and times, and rewrites ISO date-times with a zone as Norwegian local time. The
 * conversion runs from text to digits, to a tm record, to seconds since 1970, through the zone
 * rules, and back to as many digits as came in. The two day-number functions are inverses of each
 * other and carry all calendar arithmetic, so the conversion needs nothing from the machine's time
 * zone. UT_TolkDatoTid picks the zone marker and hands the text to UT_TolkDatoTidMedSone, or just
 * strips the separators when there is none.
 */
#include "UT_Dato.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "CTirboTjenester.h"
#include "UT_Format.h"

std::u16string UT_DatoStreng(const std::tm& t)
{
    return UT_Fmt(u"%4d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::u16string UT_KlokkeStreng(const std::tm& t)
{
    return UT_Fmt(u"%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
}

std::u16string UT_tmStructTilIsoStreng(const std::tm& t)
{
    return UT_Fmt(u"%4d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
}

std::u16string UT_SystemTidStreng(const UT_SYSTEMTID& t)
{
    return UT_Fmt(u"%4d-%02d-%02d %02d:%02d:%02d:%03d", t.aar, t.maaned, t.dag, t.time, t.minutt,
                  t.sekund, t.millisekund);
}

namespace {

// The current time in the process's own local zone, unlike UT_NorskUtcAvvik, which computes the
// Norwegian rules itself.
std::tm naa()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
int64_t dagerFraSivil(int64_t y, int64_t m, int64_t d)
{
    // January and February count to the year before, so the year starts in March and a leap day
    // falls last in it.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year, 1 March being 0. For 1 April: (153 * 1 + 2) / 5 + 1 - 1 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make 400 years. 2000-03-01 has era 5 and doe 0, giving 730485 - 719468 = 11017.
    return era * 146097 + doe - 719468;
}

void sivilFraDager(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so that 365 divides evenly. Day 1460, the leap day closing
    // the fourth year, gives (1460 - 1) / 365 = 3 and not 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// 01:00 UTC on the last Sunday of the month.
int64_t sisteSondag(int64_t aar, int64_t maaned)
{
    const int64_t nesteMaaned = maaned == 12 ? dagerFraSivil(aar + 1, 1, 1) : dagerFraSivil(aar, maaned + 1, 1);
    int64_t dag = nesteMaaned - 1;
    // 1970-01-01 was a Thursday (4); Sunday is 0.
    const int64_t ukedag = ((dag % 7) + 7 + 4) % 7;
    // Steps back from the month's last day. 31 October 2024 is day 20027, weekday 4, so the result
    // is day 20023, the 27th.
    dag -= ukedag;
    return dag * 86400 + 3600;
}

} // namespace

int32_t UT_NorskUtcAvvik(int64_t utc)
{
    int64_t y, m, d;
    // Division rounded down, so that second -1 belongs to 1969-12-31 and not to day 0.
    sivilFraDager(utc >= 0 ? utc / 86400 : (utc - 86399) / 86400, y, m, d);
    int64_t start = 0, slutt = 0;
    if (y < 1980) {
        return 3600;
    } else if (y == 1980) {
        start = dagerFraSivil(1980, 4, 6) * 86400 + 3600;
        slutt = dagerFraSivil(1980, 9, 28) * 86400 + 3600;
    } else if (y <= 1995) {
        start = sisteSondag(y, 3);
        slutt = sisteSondag(y, 9);
    } else {
        start = sisteSondag(y, 3);
        slutt = sisteSondag(y, 10);
    }
    // The start belongs to summer time and the end does not: at 01:00 UTC in March the local clock
    // goes from 01:59:59 to 03:00:00.
    return utc >= start && utc < slutt ? 7200 : 3600;
}

std::u16string UT_DagensDato()
{
    return UT_DatoStreng(naa());
}

std::u16string UT_DagensDatoTid()
{
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const std::tm t = naa();
    return UT_DatoStreng(t) + UT_KlokkeStreng(t);
}

bool UT_DatoTilIso(const char16_t* kilde, char16_t* mal, size_t malStorrelse, int16_t type)
{
    if (!kilde || !mal)
        return false;
    const std::u16string_view k(kilde);
    if (k.size() < 8)
        return true;
    if (malStorrelse < 11)
        return false;
    std::u16string ut;
    // A field: up to n non-blank characters from pos; empty when missing.
    auto felt = [&](size_t pos, size_t n) {
        std::u16string f;
        for (size_t i = pos; i < k.size() && i < pos + n && k[i] != u' '; ++i)
            f.push_back(k[i]);
        return f;
    };
    // The first empty field ends the text, and later fields are dropped. "20240131 " with type 2
    // gives "2024-01-31" without a "T".
    bool ferdig = false;
    auto leggTil = [&](const char16_t* skille, size_t pos, size_t n) {
        if (ferdig)
            return;
        const std::u16string f = felt(pos, n);
        if (f.empty()) {
            ferdig = true;
            return;
        }
        ut += skille;
        ut += f;
    };
    leggTil(u"", 0, 4);
    leggTil(u"-", 4, 2);
    leggTil(u"-", 6, 2);
    if (type == 2 && k.size() > 8) {
        // Room for 19 characters and the zero. A fraction needs up to four more, which the check
        // on the finished text catches.
        if (malStorrelse < 20)
            return false;
        leggTil(u"T", 8, 2);
        leggTil(u":", 10, 2);
        leggTil(u":", 12, 2);
        leggTil(u".", 14, 3);
    }
    if (ut.size() + 1 > malStorrelse)
        return false;
    std::copy(ut.begin(), ut.end(), mal);
    mal[ut.size()] = 0;
    return true;
}

namespace {

// The digits of a date-time text ("-", "T", ":" and "." dropped). False at
// any other character, with the illegal-character line in the log.
bool tilSiffer(std::u16string_view del, std::u16string_view helTekst, std::u16string& siffer)
{
    siffer.clear();
    for (char16_t c : del) {
        if (c >= u'0' && c <= u'9') {
            siffer.push_back(c);
        } else if (c != u'-' && c != u'T' && c != u':' && c != u'.') {
            HL_LoggFormatert(u"Ulovlig tegn i datetime %s - '%s'\r\n", helTekst, std::u16string(1, c));
            return false;
        }
    }
    return true;
}

// Callers have checked that the characters are digits and pass at most four, so the sum cannot
// overflow.
int tallDato(std::u16string_view s)
{
    int v = 0;
    for (char16_t c : s)
        v = v * 10 + (c - u'0');
    return v;
}

} // namespace

bool UT_TolkUtcAvvik(std::u16string avvik, int* timer, int* minutter)
{
    const auto kolon = avvik.find(u':');
    if (kolon != std::u16string::npos)
        avvik.erase(kolon, 1);
    // With the colon gone, "05:30" is "0530" and gives 5 and 30, while "05" gives 5 and 0.
    if (avvik.size() < 2)
        return false;
    for (size_t i = 0; i < avvik.size() && i < 4; ++i)
        if (avvik[i] < u'0' || avvik[i] > u'9')
            return false;
    if (timer)
        *timer = tallDato(avvik.substr(0, 2));
    if (minutter)
        *minutter = avvik.size() == 4 ? tallDato(avvik.substr(2, 2)) : 0;
    return true;
}

bool UT_DatoTidStrengTilTmStruct(std::u16string_view siffer, std::tm& tid, std::u16string& brok)
{
    const size_t n = siffer.size();
    brok.clear();
    if (n < 4 || (n >= 5 && n <= 11 && n % 2 == 1))
        return false;
    for (char16_t c : siffer)
        if (c < u'0' || c > u'9')
            return false;
    // Thirteen digits are twelve of fields and one of fraction. With fifteen, the fields take
    // fourteen and the last digit goes to brok.
    const size_t felter = n == 13 ? 12 : std::min<size_t>(n, 14);
    // Fields are added to what the record holds, so the caller starts from a zeroed one. A missing
    // day leaves tm_mday at 0, which is no valid date.
    tid.tm_year += tallDato(siffer.substr(0, 4)) - 1900;
    if (felter >= 6)
        tid.tm_mon += tallDato(siffer.substr(4, 2)) - 1;
    if (felter >= 8)
        tid.tm_mday += tallDato(siffer.substr(6, 2));
    if (felter >= 10)
        tid.tm_hour += tallDato(siffer.substr(8, 2));
    if (felter >= 12)
        tid.tm_min += tallDato(siffer.substr(10, 2));
    if (felter >= 14)
        tid.tm_sec += tallDato(siffer.substr(12, 2));
    brok.assign(siffer.substr(felter));
    return true;
}

bool UT_tmStructTilDatoTidStreng(const std::tm& tid, std::u16string_view brok, std::u16string& mal,
                                 size_t antSiffer)
{
    const size_t felter = antSiffer == 13 ? 12 : std::min<size_t>(antSiffer, 14);
    std::u16string ut = UT_Fmt(u"%d", tid.tm_year + 1900);
    const int verdier[] = {tid.tm_mon + 1, tid.tm_mday, tid.tm_hour, tid.tm_min, tid.tm_sec};
    // Field i is written only when the digits reach its end: antSiffer 8 gives month and day and
    // stops before the hour.
    for (size_t i = 0; i < 5 && 6 + 2 * i <= felter; ++i)
        ut += UT_Fmt(u"%02d", verdier[i]);
    ut += brok;
    mal = ut;
    return ut.size() == antSiffer;
}

bool UT_TolkDatoTidMedSone(std::u16string& tekst, char16_t sone)
{
    const std::u16string original = tekst;
    const auto markor = tekst.rfind(sone);
    if (markor == std::u16string::npos)
        return false;
    int avvikTimer = 0, avvikMin = 0, fortegn = 0;
    if (sone == u'+' || sone == u'-') {
        if (!UT_TolkUtcAvvik(tekst.substr(markor + 1), &avvikTimer, &avvikMin)) {
            HL_LoggFormatert(u"Feil under behandling av UTC-avvik for %s\r\n", original);
            return false;
        }
        fortegn = sone == u'+' ? 1 : -1;
    }
    std::u16string siffer;
    if (!tilSiffer(std::u16string_view(tekst).substr(0, markor), original, siffer))
        return false;
    std::tm tid{};
    std::u16string brok;
    if (!UT_DatoTidStrengTilTmStruct(siffer, tid, brok)) {
        HL_LoggFormatert(u"Behandling av datetime %s feilet under kopiering til tm-struct\r\n", original);
        return false;
    }

    const int64_t aar = tid.tm_year + 1900;
    const size_t felter = siffer.size() == 13 ? 12 : std::min<size_t>(siffer.size(), 14);
    // Without an hour there is no instant to convert; the offset has been read, but the date stays
    // as given.
    const bool harTime = felter >= 10;
    if (harTime) {
        // The instant in UTC, then Norwegian local time at that instant; the
        // date follows the clock.
        const int64_t dag = dagerFraSivil(aar, felter >= 6 ? tid.tm_mon + 1 : 1,
                                          felter >= 8 ? tid.tm_mday : 1);
        const int64_t gitt = dag * 86400 + tid.tm_hour * 3600 + tid.tm_min * 60 + tid.tm_sec;
        // A positive offset is ahead of UTC and is subtracted. 2024-01-01T00:30+02:00 is 22:30 UTC
        // the day before, and 23:30 Norwegian time, so the date becomes 2023-12-31.
        const int64_t utc = gitt - fortegn * (avvikTimer * 3600 + avvikMin * 60);
        const int64_t lokal = utc + (aar < 1970 ? 3600 : UT_NorskUtcAvvik(utc));
        const int64_t lokalDag = lokal >= 0 ? lokal / 86400 : (lokal - 86399) / 86400;
        const int64_t sek = lokal - lokalDag * 86400;
        int64_t y, m, d;
        sivilFraDager(lokalDag, y, m, d);
        const bool nyDato = lokalDag != dag;
        tid.tm_year = static_cast<int>(y - 1900);
        tid.tm_mon = static_cast<int>(m - 1);
        tid.tm_mday = static_cast<int>(d);
        tid.tm_hour = static_cast<int>(sek / 3600);
        tid.tm_min = static_cast<int>(sek / 60 % 60);
        tid.tm_sec = static_cast<int>(sek % 60);
        if (aar < 1970)
            HL_LoggFormatert(u"Advarsel! ZOZO-dato for DateTime %s er usikker på grunn av "
                             u"sommertidsberegning (årstall tidligere enn 1970) \r\n",
                             original);
        else if (fortegn == 0 || nyDato)
            HL_LoggFormatert(u"Advarsel! Justering av klokkeslett med hensyn til tidssone kan ha "
                             u"gitt ugyldig klokkeslett og dato for %s \r\n",
                             original);
    }
    // The source's digit count decides the length written, so a text without seconds comes back
    // without seconds.
    if (!UT_tmStructTilDatoTidStreng(tid, brok, tekst, siffer.size()))
        HL_LoggFormatert(u"Skriving av %s feilet i UT_tmStructTilDatoTidStreng\r\n", original);
    return true;
}

bool UT_TolkDatoTid(std::u16string& tekst)
{
    char16_t sone = 0;
    const auto minus = tekst.rfind(u'-');
    // The last hyphen of "2024-01-31" stands at index 7, so only a later one can start an offset,
    // as index 16 in "2024-01-31T12:00-05:00".
    if (minus != std::u16string::npos && minus > 7)
        sone = u'-';
    else if (tekst.find(u'+') != std::u16string::npos)
        sone = u'+';
    else if (tekst.find(u'Z') != std::u16string::npos)
        sone = u'Z';
    else if (tekst.find(u'z') != std::u16string::npos)
        sone = u'z';
    if (sone)
        return UT_TolkDatoTidMedSone(tekst, sone);
    std::u16string siffer;
    if (!tilSiffer(tekst, tekst, siffer))
        return false;
    tekst = siffer;
    return true;
}

bool UT_TolkDatoTid(char16_t* tekst, size_t malStorrelse)
{
    if (!tekst)
        return false;
    // Works on a copy, so the caller's buffer keeps its text when reading fails or the result is
    // too long.
    std::u16string t(tekst);
    if (!UT_TolkDatoTid(t))
        return false;
    if (t.size() + 1 > malStorrelse)
        return false;
    std::copy(t.begin(), t.end(), tekst);
    tekst[t.size()] = 0;
    return true;
}
