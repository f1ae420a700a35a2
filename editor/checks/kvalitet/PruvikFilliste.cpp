/*
 * Turns paths, lists and folders into the texts and entries the quality-control dialog works with.
 * The functions are independent and keep no state, but most of those that compare text share
 * pfSmaa and pfFinnUtenKasus, so a change to the case folding affects prefix search, display
 * names, folder cutting and the ".ini" match together. The folder scan reports file system errors
 * through an error code and returns what it could read.
 */
#include "PruvikFilliste.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "SorterStrengTabell.h"
#include "Utf.h"

namespace {

// Folds only A to Z and Æ, Ø, Å; other letters, such as É, still differ by case. One unit always
// maps to one unit, so positions found in folded text hold in the original.
char16_t pfSmaa(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c - u'A' + u'a');
    switch (c) {
    case u'Æ': return u'æ';
    case u'Ø': return u'ø';
    case u'Å': return u'å';
    default: return c;
    }
}

size_t pfFinnUtenKasus(std::u16string_view tekst, std::u16string_view hva, size_t fra = 0)
{
    if (hva.size() > tekst.size())
        return std::u16string_view::npos;
    for (size_t i = fra; i + hva.size() <= tekst.size(); ++i) {
        bool lik = true;
        for (size_t j = 0; j < hva.size() && lik; ++j)
            lik = pfSmaa(tekst[i + j]) == pfSmaa(hva[j]);
        if (lik)
            return i;
    }
    return std::u16string_view::npos;
}

std::u16string pfFjernAlle(std::u16string tekst, std::u16string_view hva)
{
    // The search resumes at the gap left by the removal, so adjacent occurrences go too:
    // "a.sos.SOS" becomes "a".
    for (size_t p = pfFinnUtenKasus(tekst, hva); p != std::u16string::npos; p = pfFinnUtenKasus(tekst, hva, p))
        tekst.erase(p, hva.size());
    return tekst;
}

// Directory iteration has no set order, so the paths are sorted by file name in UTF-16 code units.
// This order regards case: "B" comes before "a".
std::vector<std::filesystem::path> pfSortert(std::vector<std::filesystem::path> v)
{
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
        return a.filename().u16string() < b.filename().u16string();
    });
    return v;
}

} // namespace

bool PruvikBegynnerMed(std::u16string_view tekst, std::u16string_view start)
{
    // The text is cut to the length of the start, so the search can match only at position 0 and
    // never scans the rest. An empty start matches any text.
    return start.size() <= tekst.size() && pfFinnUtenKasus(tekst.substr(0, start.size()), start) == 0;
}

std::vector<std::u16string> PruvikLesFilliste(std::u16string_view tekst)
{
    std::vector<std::u16string> filer;
    size_t start = 0;
    // Only text closed by a line feed is taken: "a.sos\r\nb.sos" gives just "a.sos", its CR
    // removed.
    for (size_t lf = tekst.find(u'\n'); lf != std::u16string_view::npos; lf = tekst.find(u'\n', start)) {
        std::u16string_view linje = tekst.substr(start, lf - start);
        if (!linje.empty() && linje.back() == u'\r')
            linje.remove_suffix(1);
        if (!linje.empty())
            filer.emplace_back(linje);
        start = lf + 1;
    }
    SorterStrengTabell(filer);
    return filer;
}

std::u16string PruvikUtenMerker(std::u16string_view sti)
{
    std::u16string s(sti);
    for (std::u16string_view merke : {std::u16string_view(u"_(F)"), std::u16string_view(u"_(B)")})
        for (size_t p = s.find(merke); p != std::u16string::npos; p = s.find(merke, p))
            s.erase(p, merke.size());
    return s;
}

std::u16string PruvikVisningsnavn(std::u16string_view sti)
{
    const size_t skille = sti.find_last_of(u"/\\");
    // The folder is cut off before the removal, so a ".sos" in a folder name plays no part:
    // "/x/kart.SOS_(F)" is shown as "kart_(F)".
    return pfFjernAlle(std::u16string(skille == std::u16string_view::npos ? sti : sti.substr(skille + 1)), u".sos");
}

std::u16string PruvikStatistikkKatalog(std::u16string_view defKatalog)
{
    const size_t p = pfFinnUtenKasus(defKatalog, u"/def");
    if (p == std::u16string_view::npos)
        return std::u16string(defKatalog);
    // The 4 is the length of "/def", which stays in the result: "/x/DEF/v1" gives "/x/DEF".
    return std::u16string(defKatalog.substr(0, p + 4));
}

std::vector<PruvikProduktgruppe> PruvikFinnProduktgrupper(std::u16string_view defKatalog)
{
    namespace fs = std::filesystem;
    std::vector<PruvikProduktgruppe> grupper;
    std::error_code ec;
    const fs::path def = fs::path(plat::toUtf8(defKatalog));
    std::vector<fs::path> mapper;
    // The overloads with an error code do not throw on a file system error, so a DEF folder that
    // is missing or unreadable gives an empty list.
    for (fs::directory_iterator it(def, ec), slutt; !ec && it != slutt; it.increment(ec))
        if (it->is_directory(ec))
            mapper.push_back(it->path());
    for (const fs::path& mappe : pfSortert(std::move(mapper))) {
        std::vector<fs::path> filer;
        for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
            const std::u16string navn = it->path().filename().u16string();
            // The length must exceed 4 because a file called just ".ini" would give a group with
            // an empty name. This also keeps the substr start from wrapping below zero.
            if (navn.size() > 4 && pfFinnUtenKasus(navn.substr(navn.size() - 4), u".ini") == 0 &&
                it->is_regular_file(ec))
                filer.push_back(it->path());
        }
        // An error in one folder does not stop the others, and files found before it are still
        // added.
        ec.clear();
        for (const fs::path& f : pfSortert(std::move(filer))) {
            const std::u16string navn = f.filename().u16string();
            grupper.push_back({navn.substr(0, navn.size() - 4), mappe.u16string()});
        }
    }
    return grupper;
}

std::u16string PruvikVersjonstekst(std::u16string_view ver)
{
    // Without "Dato" find gives npos and the whole version text is kept. With "2.1 Dato x" the cut
    // leaves "Versjon 2.1 ", whose last blank is trimmed below.
    std::u16string t = u"Versjon " + std::u16string(ver.substr(0, ver.find(u"Dato")));
    const size_t forst = t.find_first_not_of(u' ');
    const size_t sist = t.find_last_not_of(u' ');
    return forst == std::u16string::npos ? std::u16string() : t.substr(forst, sist - forst + 1);
}

std::u16string PruvikKlokkeslett()
{
    const std::time_t naa = std::time(nullptr);
    std::tm tid{};
    // Writes into the local tid rather than the shared buffer of localtime, so a call on another
    // thread cannot overwrite it before it is formatted.
    localtime_r(&naa, &tid);
    char buf[16];
    const size_t n = std::strftime(buf, sizeof buf, "%H:%M:%S ", &tid);
    return std::u16string(buf, buf + n);
}
