/*
 * Reads and writes lists of service entries as text files, and merges a newly shipped list into
 * the user's own. Writing folds line breaks inside the texts into two-character marks, so that an
 * entry fills exactly eight lines; reading relies on this and counts lines in eights. The update
 * works with three files: the shipped variant, the user's copy of the variant last handled, and
 * the list the user edits. The copy is the base that tells a shipped change from the user's own,
 * so an existing one is overwritten only after the merge has read it.
 */
#include "TjenesteInfo.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "HL_Melding.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"
#include "WebParametre.h"

namespace fs = std::filesystem;

namespace {

// "liste" becomes "liste.lst", while a path with another extension is kept as it is.
fs::path tiMedEndelse(const fs::path& sti)
{
    fs::path p = sti;
    if (!p.has_extension())
        p += ".lst";
    return p;
}

void tiApningsfeil(std::u16string_view etikett, const fs::path& sti, int feil)
{
    HL_ModulMelding(u"KOVLA", 53, etikett,
                    u" " + UT_FraPath(sti) + u" - " + plat::fromUtf8(std::strerror(feil)));
}

// A line break of a text as the file can hold it.
std::string tiUtLinje(std::u16string_view tekst)
{
    std::u16string t;
    t.reserve(tekst.size());
    for (size_t i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i];
        // The CR of a CR LF pair is dropped and its LF gives the mark, so the pair becomes one
        // "/n" and not "/r/n".
        if (c == u'\r' && i + 1 < tekst.size() && tekst[i + 1] == u'\n')
            continue;
        if (c == u'\n')
            t += u"/n";
        else if (c == u'\r')
            t += u"/r";
        else
            t += c;
    }
    return plat::toUtf8(t);
}

std::u16string tiInnLinje(std::string_view linje)
{
    std::u16string t;
    UT_Utf8TilUnicode(linje, t);
    for (char16_t& c : t)
        if (c == 0)
            c = u' ';
    return t;
}

// Leading blanks and a sign, then digits up to the first non-digit.
int32_t tiHeltall(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        neg = s[i++] == u'-';
    int64_t v = 0;
    // The cap is applied at each digit, so v stays far inside 64 bits however long the number is:
    // "99999999999" gives 2147483647.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (s[i] - u'0'), INT32_MAX);
    return static_cast<int32_t>(neg ? -v : v);
}

// An error on either file counts as unlike, which sends the update on to the merge instead of
// ending it early.
bool tiFilstatusLik(const fs::path& a, const fs::path& b)
{
    std::error_code e1, e2, e3, e4;
    const auto sa = fs::file_size(a, e1), sb = fs::file_size(b, e2);
    const auto ta = fs::last_write_time(a, e3), tb = fs::last_write_time(b, e4);
    return !e1 && !e2 && !e3 && !e4 && sa == sb && ta == tb;
}

void tiKopier(const fs::path& fra, const fs::path& til)
{
    std::error_code ec;
    fs::copy_file(fra, til, fs::copy_options::overwrite_existing, ec);
}

bool tiFinnes(const std::vector<cTjenesteInfo>& liste, const std::u16string& uuid)
{
    for (const cTjenesteInfo& t : liste)
        if (t.Uuid == uuid)
            return true;
    return false;
}

} // namespace

bool LesTjenesteInfo(const fs::path& stiInn, std::vector<cTjenesteInfo>& liste, bool tom)
{
    // Emptied before the file is opened, so a failed read leaves an empty vector here and not the
    // old entries.
    if (tom)
        liste.clear();
    const fs::path sti = tiMedEndelse(stiInn);
    std::error_code ec;
    if (!fs::exists(sti, ec)) {
        std::ofstream lag(sti, std::ios::binary);
        if (!lag) {
            tiApningsfeil(u"LesTjenesteInfo", sti, errno);
            return false;
        }
        return true;
    }
    std::ifstream inn(sti, std::ios::binary);
    if (!inn) {
        tiApningsfeil(u"LesTjenesteInfo", sti, errno);
        return false;
    }
    std::string data((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    if (inn.bad())
        return false;
    // A byte-order mark would otherwise become part of the first Uuid, which then would match no
    // other. Searching backwards from position 0 can only match at the start.
    size_t pos = data.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    std::vector<std::u16string> linjer;
    while (pos < data.size()) {
        // CR LF, LF and CR each end a line. Empty lines are kept, since an empty text still takes
        // its place among the eight; a break at the very end adds no line.
        const size_t slutt = data.find_first_of("\r\n", pos);
        if (slutt == std::string::npos) {
            linjer.push_back(tiInnLinje(std::string_view(data).substr(pos)));
            break;
        }
        linjer.push_back(tiInnLinje(std::string_view(data).substr(pos, slutt - pos)));
        pos = slutt + 1;
        if (data[slutt] == '\r' && pos < data.size() && data[pos] == '\n')
            ++pos;
    }
    // Only whole groups are taken: 17 lines give two entries, and the last line is dropped.
    for (size_t i = 0; i + 8 <= linjer.size(); i += 8) {
        cTjenesteInfo t;
        t.Uuid = linjer[i];
        t.Title = linjer[i + 1];
        t.Abstract = linjer[i + 2];
        t.Organization = linjer[i + 3];
        t.DistributionProtocol = linjer[i + 4];
        t.GetCapabilitiesUrl = linjer[i + 5];
        t.IsOpenData = linjer[i + 6];
        t.FraKatalog = tiHeltall(linjer[i + 7]);
        liste.push_back(std::move(t));
    }
    return true;
}

bool SkrivTjenesteInfo(const fs::path& stiInn, std::vector<cTjenesteInfo>& liste)
{
    const fs::path sti = tiMedEndelse(stiInn);
    std::string data;
    for (cTjenesteInfo& t : liste) {
        // The entry keeps the form it was written in.
        t.Abstract = plat::fromUtf8(tiUtLinje(t.Abstract));
        // Abstract passes through tiUtLinje a second time here and stays the same, since the marks
        // contain no line breaks.
        for (const std::u16string* f : {&t.Uuid, &t.Title, &t.Abstract, &t.Organization, &t.DistributionProtocol,
                                        &t.GetCapabilitiesUrl, &t.IsOpenData})
            data += tiUtLinje(*f) + "\r\n";
        data += std::to_string(t.FraKatalog) + "\r\n";
    }
    if (SkrivHeleFil(sti, data))
        return true;
    tiApningsfeil(u"SkrivTjenesteInfo", sti, errno);
    return false;
}

std::u16string TjenestelisteVariant(const fs::path& programParam)
{
    // The program folder is two levels above its service folder.
    std::error_code ec;
    fs::path param = programParam;
    // A path ending in a separator has an empty last part that would count as a level: "/a/b/c/"
    // must first become "/a/b/c" to give "/a" below.
    if (!param.has_filename())
        param = param.parent_path();
    const fs::path program = param.parent_path().parent_path();
    return fs::is_directory(program / "PROFF", ec) ? u"TjenesterKartbilde.lst_proff"
                                                  : u"TjenesterKartbilde.lst_standard";
}

void OppdaterTjenesteliste(const fs::path& P, const fs::path& U)
{
    const fs::path V = UT_TilPath(TjenestelisteVariant(P));
    const fs::path pv = P / V, uv = U / V, ul = U / "TjenesterKartbilde.lst";
    std::error_code ec;
    if (!fs::exists(pv, ec))
        return;
    fs::create_directories(U, ec);
    if (fs::exists(uv, ec) && tiFilstatusLik(pv, uv)) {
        if (!fs::exists(ul, ec))
            tiKopier(uv, ul);
        return;
    }
    // Without a base the shipped variant becomes its own base; the merge then finds no differences
    // and adds or removes nothing in an existing user's list.
    if (!fs::exists(uv, ec)) {
        tiKopier(pv, uv);
        if (!fs::exists(ul, ec))
            tiKopier(uv, ul);
    }
    std::vector<cTjenesteInfo> a, b, c;
    LesTjenesteInfo(pv, a, true);
    LesTjenesteInfo(uv, b, true);
    if (LesTjenesteInfo(ul, c, true)) {
        // With a = {1, 2, 4}, b = {1, 2, 3} and c = {2, 3, 9}, entry 3 is withdrawn and 4 is new,
        // so c becomes {2, 9, 4}. Entry 1, which the user removed, stays away, and the user's own
        // 9 is kept.
        for (const cTjenesteInfo& t : b) {
            if (tiFinnes(a, t.Uuid))
                continue;
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it->Uuid == t.Uuid) {
                    c.erase(it);
                    break;
                }
        }
        for (const cTjenesteInfo& t : a)
            if (!tiFinnes(b, t.Uuid))
                c.push_back(t);
        SkrivTjenesteInfo(ul, c);
    } else {
        tiKopier(pv, ul);
    }
    // Same size and time as the shipped variant, for the next start's test.
    tiKopier(pv, uv);
    // The copy need not carry the file time over, and with another time the next start would merge
    // again.
    const auto tid = fs::last_write_time(pv, ec);
    if (!ec)
        fs::last_write_time(uv, tid, ec);
}
