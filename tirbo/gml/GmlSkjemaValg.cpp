/*
 * Decides whether a document can be opened with schema support by looking only at the start of its
 * file. The root's start tag is cut out as text, its schemaLocation value is split into namespace
 * and location pairs, and each location is put to a test. The two public checks share that path
 * and differ in the test: one wants the file at hand, the other also accepts a web address when
 * there is a cache folder. GmlValgForDokument uses the wider check to switch schema support off.
 */
#include "GmlSkjemaValg.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "TbXerces.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// The root element of a document lies in its first bytes.
constexpr std::streamsize kSkjemaValgLesGrense = 1 << 16;

// The start tag of the root element (without "<" and ">"), or empty.
std::string skjemaValgRotTagg(const std::string& tekst)
{
    // Comments, processing instructions and "<!" declarations are stepped over; the first other
    // "<" begins the root element.
    size_t i = 0;
    while ((i = tekst.find('<', i)) != std::string::npos) {
        if (tekst.compare(i, 4, "<!--") == 0) {
            const size_t slutt = tekst.find("-->", i + 4);
            if (slutt == std::string::npos)
                return {};
            i = slutt + 3;
        } else if (i + 1 < tekst.size() && (tekst[i + 1] == '?' || tekst[i + 1] == '!')) {
            const size_t slutt = tekst.find('>', i + 2);
            if (slutt == std::string::npos)
                return {};
            i = slutt + 1;
        } else {
            const size_t slutt = XmlTaggSlutt(tekst, i);
            // slutt is taken as the position just after ">". With "<a b>" at 0 it is 5, so three
            // characters, "a b", are returned.
            return slutt == std::string::npos ? std::string() : tekst.substr(i + 1, slutt - i - 2);
        }
    }
    return {};
}

// The value of the root's schemaLocation attribute (any prefix).
std::string skjemaValgPlassering(const std::string& tagg)
{
    const std::string navn = ":schemaLocation";
    // The colon in the search text keeps noNamespaceSchemaLocation from matching. A hit that is
    // not followed by "=" and a quote is passed over and the search goes on.
    for (size_t i = tagg.find(navn); i != std::string::npos; i = tagg.find(navn, i + 1)) {
        size_t j = i + navn.size();
        while (j < tagg.size() && (tagg[j] == ' ' || tagg[j] == '\t' || tagg[j] == '\r' || tagg[j] == '\n'))
            ++j;
        if (j >= tagg.size() || tagg[j] != '=')
            continue;
        ++j;
        while (j < tagg.size() && (tagg[j] == ' ' || tagg[j] == '\t' || tagg[j] == '\r' || tagg[j] == '\n'))
            ++j;
        if (j >= tagg.size() || (tagg[j] != '"' && tagg[j] != '\''))
            continue;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const size_t slutt = tagg.find(tagg[j], j + 1);
        if (slutt == std::string::npos)
            return {};
        return tagg.substr(j + 1, slutt - j - 1);
    }
    return {};
}

bool skjemaValgLokalFil(const fs::path& sti)
{
    // The error_code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(sti, ec);
}

// The resolver reads local schemas from the document's folder only.
bool skjemaValgIKatalog(const fs::path& sti, const fs::path& katalog)
{
    return skjemaValgLokalFil(sti) && CTbSkjemaCache::LiggerUnder(UT_FraPath(sti), UT_FraPath(katalog));
}

// A location the pre-read fetches into the cache.
bool skjemaValgNettadresse(const std::string& lokasjon)
{
    const size_t skille = lokasjon.find("://");
    if (skille == std::string::npos)
        return false;
    const std::string skjema = lokasjon.substr(0, skille);
    return skjema == "http" || skjema == "https";
}

// A location is at hand when its file exists locally without a download.
bool skjemaValgTilgjengelig(const std::string& lokasjon, const fs::path& dokumentKatalog,
                            const CTbSkjemaHandler& h)
{
    const size_t skille = lokasjon.find("://");
    if (skille == std::string::npos) {
        // A relative or absolute local path; no other scheme is read.
        if (lokasjon.find(':') != std::string::npos)
            return false;
        const fs::path p = UT_TilPath(UT_DekodLinje(lokasjon));
        // An absolute path is accepted too, but it must still lie under the document's folder.
        return skjemaValgIKatalog(p.is_absolute() ? p : dokumentKatalog / p, dokumentKatalog);
    }
    const std::string skjema = lokasjon.substr(0, skille);
    if (skjema == "file")
        return skjemaValgIKatalog(UT_TilPath(UT_DekodLinje(lokasjon.substr(skille + 3))), dokumentKatalog);
    if (skjema != "http" && skjema != "https")
        return false;
    const std::u16string katalog = h.GetSkjemaKatalog();
    if (katalog.empty())
        return false;
    const std::u16string url = CTbSkjemaCache::NormaliserUrl(UT_DekodLinje(lokasjon));
    const size_t s = url.find(u"://");
    const std::u16string del = CTbSkjemaCache::CacheDelsti(std::u16string_view(url).substr(s + 3));
    if (del.empty())
        return false;
    const std::u16string kopi = katalog + u'/' + del;
    // The path is built from text in the document, so the copy must both lie under the cache
    // folder and exist.
    return CTbSkjemaCache::LiggerUnder(kopi, katalog) && skjemaValgLokalFil(UT_TilPath(kopi));
}

} // namespace

namespace {

// Whether every schema location of the document's root passes the test.
template <class Test>
bool skjemaValgHverPlassering(std::u16string_view dokument, const Test& test)
{
    const fs::path sti = UT_TilPath(UT_UtvidSti(dokument));
    std::ifstream inn(sti, std::ios::binary);
    if (!inn)
        return false;
    std::string start(static_cast<size_t>(kSkjemaValgLesGrense), '\0');
    inn.read(start.data(), kSkjemaValgLesGrense);
    // A file shorter than the limit ends the read early; gcount tells how much of the buffer is
    // real.
    start.resize(static_cast<size_t>(inn.gcount()));
    const std::string plassering = skjemaValgPlassering(skjemaValgRotTagg(start));
    // Pairs of namespace and location.
    std::vector<std::string> ord;
    // Runs of blanks and line breaks separate the words: "n1 a.xsd  n2 b.xsd" gives four, and the
    // locations are at index 1 and 3.
    size_t i = 0;
    while (i < plassering.size()) {
        const size_t a = plassering.find_first_not_of(" \t\r\n", i);
        if (a == std::string::npos)
            break;
        const size_t b = plassering.find_first_of(" \t\r\n", a);
        ord.push_back(plassering.substr(a, b == std::string::npos ? std::string::npos : b - a));
        i = b == std::string::npos ? plassering.size() : b;
    }
    // No location at all, or a namespace without its location, fails the check whatever the test
    // is.
    if (ord.empty() || ord.size() % 2 != 0)
        return false;
    const fs::path katalog = sti.parent_path();
    for (size_t k = 1; k < ord.size(); k += 2)
        if (!test(ord[k], katalog))
            return false;
    return true;
}

} // namespace

bool GmlSkjemaErTilgjengelig(std::u16string_view dokument, const CTbSkjemaHandler& h)
{
    return skjemaValgHverPlassering(dokument, [&](const std::string& lokasjon, const fs::path& katalog) {
        return skjemaValgTilgjengelig(lokasjon, katalog, h);
    });
}

bool GmlSkjemaKanHentes(std::u16string_view dokument, const CTbSkjemaHandler& h)
{
    // Without a schema folder nothing fetched could be kept.
    const bool cache = !h.GetSkjemaKatalog().empty();
    // Without a cache folder a web address falls through to the second test, which refuses it for
    // the same reason.
    return skjemaValgHverPlassering(dokument, [&](const std::string& lokasjon, const fs::path& katalog) {
        return (cache && skjemaValgNettadresse(lokasjon)) || skjemaValgTilgjengelig(lokasjon, katalog, h);
    });
}

GmlValg GmlValgForDokument(std::u16string_view dokument, const CTbSkjemaHandler& h)
{
    GmlValg valg = HentGmlValgTabell();
    // This can only turn schema support off. When the table already has it off, the document is
    // not opened here.
    valg.DoSchema = valg.DoSchema && GmlSkjemaKanHentes(dokument, h);
    return valg;
}
