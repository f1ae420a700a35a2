/*
 * Follows a growing log by byte position. LesAktuell reads the file from the start, shows the
 * lines from the last run mark on and leaves lesepos_ after the last whole line; LesTikk compares
 * the file size with the last known one and reads on from there. Both go through lesHeleLinjer,
 * which keeps lines as raw bytes so that their lengths add up to file positions. The free
 * functions find numbers in a shown line and pick a coordinate pair among them.
 */
#include "LoggLeser.h"

#include <cstdlib>
#include <cstring>

#include "Number.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace {

constexpr size_t kLoggMaksTegn = 1024;
constexpr char16_t kLoggForLang[] = u"   ---->[For lang linje. Bruk eksternt program for å vise loggfil.]";

bool loggErKjorestart(const std::string& l)
{
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    return l.rfind("====>", 0) == 0;
}

} // namespace

LoggLeser::~LoggLeser()
{
    Lukk();
}

bool LoggLeser::Aapne(const std::u16string& sti)
{
    Lukk();
    if (sti.empty())
        return false;
    // Binary mode keeps the bytes read equal to the bytes in the file, which the position counting
    // relies on.
    fil_ = std::fopen(UT_TilPath(sti).c_str(), "rb");
    return fil_ != nullptr;
}

void LoggLeser::Lukk()
{
    if (fil_)
        std::fclose(fil_);
    fil_ = nullptr;
}

int64_t LoggLeser::storrelse()
{
    // This moves the file position to the end; lesHeleLinjer therefore seeks before it reads.
    if (!fil_ || fseeko(fil_, 0, SEEK_END) != 0)
        return -1;
    return static_cast<int64_t>(ftello(fil_));
}

std::vector<std::string> LoggLeser::lesHeleLinjer(int64_t& pos)
{
    std::vector<std::string> ut;
    if (!fil_ || fseeko(fil_, static_cast<off_t>(pos), SEEK_SET) != 0)
        return ut;
    std::string linje;
    char buf[8192];
    int64_t p = pos;
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, fil_);
        if (n == 0)
            break;
        for (size_t i = 0; i < n; ++i) {
            linje += buf[i];
            ++p;
            // Only a line feed moves the caller's position. From 100, the bytes "ab\ncd" give one
            // line and position 103; "cd" is read again next time.
            if (buf[i] == '\n') {
                ut.push_back(std::move(linje));
                linje.clear();
                pos = p;
            }
        }
    }
    // Takes away the end-of-file mark so that it does not linger into the next read of the growing
    // file.
    std::clearerr(fil_);
    return ut;
}

std::u16string LoggLeser::Visningslinje(const std::string& utf8)
{
    std::string_view s(utf8);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    std::u16string t = plat::fromUtf8(s);
    if (t.size() > kLoggMaksTegn) {
        t.resize(kLoggMaksTegn);
        t += kLoggForLang;
    }
    return t;
}

std::vector<std::u16string> LoggLeser::LesAktuell()
{
    std::vector<std::u16string> ut;
    if (!fil_)
        return ut;
    int64_t pos = 0;
    int64_t start = 0;
    int64_t linjestart = 0;
    std::vector<std::string> alle = lesHeleLinjer(pos);
    std::vector<int64_t> starter;
    starter.reserve(alle.size());
    // Lines of 2, 7 and 2 bytes start at 0, 2 and 9; with the mark on the second, start becomes 2
    // and the last two are shown. Without a mark start stays 0 and the whole log is shown.
    for (const std::string& l : alle) {
        starter.push_back(linjestart);
        if (loggErKjorestart(l))
            start = linjestart;
        linjestart += static_cast<int64_t>(l.size());
    }
    kjorestart_ = start;
    lesepos_ = pos;
    for (size_t i = 0; i < alle.size(); ++i)
        if (starter[i] >= start)
            ut.push_back(Visningslinje(alle[i]));
    return ut;
}

std::optional<LoggLeser::Tikk> LoggLeser::LesTikk()
{
    const int64_t n = storrelse();
    if (n < 0 || n == kjentStorrelse_)
        return std::nullopt;
    Tikk t;
    // The second test also catches a shrunken file before the first tick, when LesAktuell has set
    // lesepos_ but the known size is still 0.
    if (n < kjentStorrelse_ || n < lesepos_) {
        // A new, shorter log: the current run anew.
        kjentStorrelse_ = n;
        t.nyStart = true;
        t.linjer = LesAktuell();
        return t;
    }
    kjentStorrelse_ = n;
    kjorestart_ = lesepos_;
    // The list may be empty: the file grew, but only by part of a line.
    for (const std::string& l : lesHeleLinjer(lesepos_))
        t.linjer.push_back(Visningslinje(l));
    return t;
}

std::vector<double> LoggTall(std::u16string_view linje)
{
    const std::string s = plat::toUtf8(linje);
    std::vector<double> ut;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && !(s[i] >= '0' && s[i] <= '9'))
            ++i;
        if (i >= s.size())
            break;
        // The sign counts whatever stands before it, so "2024-05" gives 2024 and -5.
        const size_t start = i > 0 && s[i - 1] == '-' ? i - 1 : i;
        size_t brukt = 0;
        const double v = plat::leadingDouble(std::string_view(s).substr(start), &brukt);
        const size_t etter = start + brukt;
        // Nothing was read past the digit, so one step is forced to keep the loop moving.
        if (etter <= i) {
            ++i;
            continue;
        }
        ut.push_back(v);
        i = etter;
    }
    return ut;
}

std::optional<std::pair<double, double>> LoggSentrum(const std::vector<double>& tall, const LoggOmraade& omr)
{
    const auto iN = [&](double v) { return v >= omr.minN && v <= omr.maxN; };
    const auto iA = [&](double v) { return v >= omr.minA && v <= omr.maxA; };
    // Pairs overlap: with north 100 to 200 and east 10 to 20, the numbers 7, 150, 15 fail on (7,
    // 150) and match on (150, 15), giving (15, 150). If both orders fit, north first wins.
    for (size_t i = 1; i < tall.size(); ++i) {
        const double forste = tall[i - 1];
        const double andre = tall[i];
        if (iN(forste) && iA(andre))
            return std::pair{andre, forste};
        if (iA(forste) && iN(andre))
            return std::pair{forste, andre};
    }
    return std::nullopt;
}
