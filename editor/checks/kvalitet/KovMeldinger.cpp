/*
 * Reads the message file beside each data file, splits its lines into errors and warnings, and
 * serves the viewer with references, sorting and counters. LesKovRapport starts a block in both
 * lists with a header beginning with "=", and SorterPaaMelding and KovTell find the block borders
 * again by those headers. The line functions share one notion of a line: an optional quoted path,
 * numbers in parentheses, a kind letter and the message.
 */
#include "KovMeldinger.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Utf.h"

namespace {

// Blanks and quotes are stripped in any mix, so a quoted path followed by a blank loses both,
// while blanks inside the path remain.
std::u16string_view kmTrim(std::u16string_view t)
{
    while (!t.empty() && (t.front() == u' ' || t.front() == u'"'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == u' ' || t.back() == u'"'))
        t.remove_suffix(1);
    return t;
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "12 x"
// gives 12. Text without a number, or one too large for 32 bits, gives 0.
int32_t kmTall(std::u16string_view t)
{
    const std::string s = plat::toUtf8(t);
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return 0;
    int32_t v = 0;
    const auto r = std::from_chars(s.data() + a, s.data() + s.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// The sort key is the text after the first " : ". Without that separator the first two characters
// are dropped instead, and a line of two or fewer has an empty key.
std::u16string_view kmNokkel(std::u16string_view l)
{
    const size_t p = l.find(u" : ");
    if (p != std::u16string_view::npos)
        return l.substr(p + 3);
    return l.size() > 2 ? l.substr(2) : std::u16string_view();
}

} // namespace

int KovFinnTegnUtenforAnforsel(std::u16string_view linje, char16_t c)
{
    if (linje.starts_with(u'='))
        return -1;
    const size_t q1 = linje.find(u'"');
    size_t fra = 0;
    for (;;) {
        const size_t p = linje.find(c, fra);
        if (p == std::u16string_view::npos)
            return -1;
        // A hit inside the first quoted part moves the search past the closing quote. In
        // "a(1).sos" (12,3), quotes included, the "(" at 2 is passed over and the one at 11
        // returned. This jump happens at most once, since fra then lies beyond q1. If the quote is
        // never closed, the hit counts.
        if (q1 != std::u16string_view::npos && p >= q1 && fra <= q1) {
            const size_t q2 = linje.find(u'"', q1 + 1);
            if (q2 != std::u16string_view::npos && p <= q2) {
                fra = q2 + 1;
                continue;
            }
        }
        return static_cast<int>(p);
    }
}

int KovSluttAnforsel(std::u16string_view linje)
{
    if (linje.starts_with(u'='))
        return -1;
    const size_t q1 = linje.find(u'"');
    if (q1 == std::u16string_view::npos)
        return -1;
    const size_t q2 = linje.find(u'"', q1 + 1);
    return q2 == std::u16string_view::npos ? -1 : static_cast<int>(q2);
}

bool KovErAdvarsel(std::u16string_view linje)
{
    const int e = KovFinnTegnUtenforAnforsel(linje, u')');
    // Without a ")" outside the quotes e is -1, so the six characters are taken from the start of
    // the line. The first A or F met decides, in either case.
    const size_t fra = static_cast<size_t>(e + 1);
    for (size_t i = fra; i < linje.size() && i < fra + 6; ++i) {
        const char16_t c = linje[i];
        if (c == u'A' || c == u'a')
            return true;
        if (c == u'F' || c == u'f')
            return false;
    }
    return false;
}

std::u16string KovVisTekst(std::u16string_view linje)
{
    const int slutt = KovSluttAnforsel(linje);
    return std::u16string(slutt < 0 ? linje : linje.substr(static_cast<size_t>(slutt) + 1));
}

bool MeldingErMindre(std::u16string_view a, std::u16string_view b)
{
    return kmNokkel(a) < kmNokkel(b);
}

std::optional<KovReferanse> KovLesReferanse(std::u16string_view linje)
{
    const int apne = KovFinnTegnUtenforAnforsel(linje, u'(');
    const int lukke = KovFinnTegnUtenforAnforsel(linje, u')');
    // A reference needs both parentheses in order and a complete quoted part; a header fails here
    // because all three searches return -1 for it.
    if (apne < 0 || lukke < apne || KovSluttAnforsel(linje) < 0)
        return std::nullopt;
    KovReferanse r;
    r.sti = std::u16string(kmTrim(linje.substr(0, static_cast<size_t>(apne))));
    if (r.sti.empty())
        return std::nullopt;
    const std::u16string_view tall = linje.substr(static_cast<size_t>(apne) + 1, static_cast<size_t>(lukke - apne - 1));
    const size_t komma = tall.find(u',');
    // Without a comma, komma is npos and the whole content is read as snr, while pnr stays 0. With
    // "12,3" snr is 12 and pnr 3.
    r.snr = kmTall(tall.substr(0, komma));
    if (komma != std::u16string_view::npos)
        r.pnr = kmTall(tall.substr(komma + 1));
    return r;
}

std::u16string KovFilFor(std::u16string_view datafil)
{
    const size_t skille = datafil.find_last_of(u'/');
    const size_t punkt = datafil.find_last_of(u'.');
    std::u16string s(datafil);
    // A dot counts only after the last slash: "/d.x/fil" becomes "/d.x/fil.kov", not "/d.kov".
    if (punkt != std::u16string_view::npos && (skille == std::u16string_view::npos || punkt > skille))
        s.resize(punkt);
    return s + u".kov";
}

KovRapport LesKovRapport(const std::vector<KovDatafil>& filer)
{
    KovRapport r;
    for (const KovDatafil& f : filer) {
        const std::string kov = plat::toUtf8(KovFilFor(f.sti));
        // A folder of the message file's name opens, but is none.
        std::error_code ec;
        std::ifstream inn;
        if (std::filesystem::is_regular_file(kov, ec))
            inn.open(kov, std::ios::binary);
        if (!inn.is_open()) {
            r.utenKov.push_back(f.sti);
            continue;
        }
        const std::string navn = plat::toUtf8(f.navn);
        // Both lists get a header even when the file turns out to have no lines of that kind, so
        // their blocks match file by file.
        r.feil.push_back(plat::fromUtf8("===  Feil på " + navn + "  ========================================"));
        r.advarsler.push_back(
            plat::fromUtf8("===  Advarsler på " + navn + "  ==================================="));
        std::string linje;
        bool forste = true;
        while (std::getline(inn, linje)) {
            // A UTF-8 byte order mark is dropped from the first line only, so that it does not end
            // up in front of that message's text.
            if (forste && linje.starts_with("\xEF\xBB\xBF"))
                linje.erase(0, 3);
            forste = false;
            if (!linje.empty() && linje.back() == '\r')
                linje.pop_back();
            std::u16string l = plat::fromUtf8(linje);
            (KovErAdvarsel(l) ? r.advarsler : r.feil).push_back(std::move(l));
        }
    }
    return r;
}

void SorterPaaMelding(std::vector<std::u16string>& linjer)
{
    auto start = linjer.begin();
    while (start != linjer.end()) {
        auto hode = std::find_if(start, linjer.end(), [](const std::u16string& l) { return l.starts_with(u'='); });
        if (hode == linjer.end())
            break;
        auto neste = std::find_if(hode + 1, linjer.end(), [](const std::u16string& l) { return l.starts_with(u'='); });
        // The stable sort keeps messages with equal keys in file order. Lines ahead of the first
        // header are not moved.
        std::stable_sort(hode + 1, neste,
                         [](const std::u16string& a, const std::u16string& b) { return MeldingErMindre(a, b); });
        start = neste;
    }
}

// For the list header, a, b, header, c, position 4 gives p = 1, e = 1, q = 3 and s = 3. A header
// or a position outside the list leaves p, e and q at 0, but s is still counted.
KovTeller KovTell(const std::vector<std::u16string>& linjer, int pos)
{
    KovTeller t;
    int blokk = 0;
    bool iBlokk = false;
    for (int i = 0; i < static_cast<int>(linjer.size()); ++i) {
        if (KovErHode(linjer[i])) {
            // Stopping at the header after the wanted line leaves blokk as the full count of that
            // line's block, which becomes e.
            if (iBlokk)
                break;
            blokk = 0;
            continue;
        }
        ++t.s;
        ++blokk;
        if (i == pos) {
            t.p = blokk;
            t.q = t.s;
            iBlokk = true;
        }
    }
    if (iBlokk)
        t.e = blokk;
    // s counts every message line of the list.
    t.s = 0;
    for (const auto& l : linjer)
        t.s += KovErHode(l) ? 0 : 1;
    return t;
}
