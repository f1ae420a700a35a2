/*
 * Reads an archive log byte by byte into records and finds the log and data files that belong to
 * given archives. Tabs alone decide where fields and records end; text is converted from UTF-8
 * when a record is complete. File names are compared without regard to case, and folder errors end
 * a search quietly with what was found so far.
 */
#include "ArkivloggLeser.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

std::u16string arkivloggTekst(const std::string& utf8)
{
    std::u16string t;
    UT_Utf8TilUnicode(std::string_view(utf8), t);
    return t;
}

// Skips leading blanks and line ends, takes an optional minus and stops at the first other
// character: " -12x" gives -12 and an empty field gives 0. The value is capped at INT32_MAX after
// each digit, so a long run of digits cannot overflow.
int32_t arkivloggTall(const std::string& felt)
{
    int64_t v = 0;
    size_t i = 0;
    while (i < felt.size() && (felt[i] == ' ' || felt[i] == '\r' || felt[i] == '\n'))
        ++i;
    const bool minus = i < felt.size() && felt[i] == '-';
    if (minus)
        ++i;
    for (; i < felt.size() && felt[i] >= '0' && felt[i] <= '9'; ++i)
        v = std::min<int64_t>(v * 10 + (felt[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(minus ? -v : v);
}

bool arkivloggLikUtenStore(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && UT_SammenlignI(a, b) == 0;
}

} // namespace

std::optional<std::vector<ArkivloggPost>> LesArkivloggFil(const fs::path& fil)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(fil.c_str(), "rb"), &std::fclose);
    if (!f)
        return std::nullopt;
    std::vector<ArkivloggPost> poster;
    std::array<std::string, 10> felt;
    size_t nr = 0;
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(f.get())) != EOF;) {
        if (c == '\t') {
            // The first nine tabs move on to the next field; the tenth completes the record. A
            // line end after it is then dropped, because field 0 is current again.
            if (nr < 9) {
                ++nr;
                continue;
            }
            ArkivloggPost p;
            p.serienummer = arkivloggTall(felt[0]);
            // Fields 1 to 8 fill kolonner[0] to [7]; field 0 is the serial number and field 9 the
            // comment.
            for (size_t i = 0; i < 8; ++i)
                p.kolonner[i] = arkivloggTekst(felt[i + 1]);
            p.kommentar = arkivloggTekst(felt[9]);
            poster.push_back(std::move(p));
            for (std::string& s : felt)
                s.clear();
            nr = 0;
            continue;
        }
        // Line ends belong to the comment only.
        if ((c == '\r' || c == '\n') && nr != 9)
            continue;
        felt[nr].push_back(static_cast<char>(c));
    }
    return poster;
}

std::vector<ArkivloggFil> ArkivloggFiler(const fs::path& mappe, const std::vector<std::u16string>& arkiver)
{
    std::vector<ArkivloggFil> filer;
    std::error_code ec;
    for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || !arkivloggLikUtenStore(p.extension().u16string(), u".LOG"))
            continue;
        const std::u16string stamme = p.stem().u16string();
        for (const std::u16string& a : arkiver)
            if (arkivloggLikUtenStore(stamme, a)) {
                // Keeps the archive's name as the caller spelled it, not as the file has it. The
                // break stops a name listed twice from giving the same file twice.
                filer.push_back({a, p});
                break;
            }
    }
    return filer;
}

fs::path ArkivloggDatafil(const fs::path& logg)
{
    fs::path sos = logg;
    sos.replace_extension(".sos");
    std::error_code ec;
    // An exact match is preferred; the folder is searched only when there is none.
    if (fs::exists(sos, ec))
        return sos;
    // The fetch names the data file in capitals; on Linux letter case counts.
    const std::u16string navn = sos.filename().u16string();
    for (fs::directory_iterator it(sos.parent_path(), ec), slutt; !ec && it != slutt; it.increment(ec))
        if (arkivloggLikUtenStore(it->path().filename().u16string(), navn))
            return it->path();
    // Nothing was found, so the caller gets a path that may not exist.
    return sos;
}
