/*
 * Finds and removes the lines that blanking left behind in a .sos file. rensLinjer splits a text
 * into lines and rensErFyll judges each one; both public functions build on this pair, so they
 * agree on what counts as filler. HarFyllLinjer reads block by block and stops at the first hit,
 * while RensZozoFil holds the whole file in memory and replaces it only when a line was dropped.
 */
#include "ZozoRens.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <unistd.h>

#include "DurableFile.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

std::u16string rensFeiltekst(int feil)
{
    char buf[128] = {};
    // This form of strerror_r returns the text, which need not lie in buf, so the returned pointer
    // is used first.
    const char* t = strerror_r(feil, buf, sizeof buf);
    return plat::fromUtf8(t ? t : buf);
}

// A line the blanking wrote: "!" (an empty comment) and then blanks, or
// only blanks (the short last piece of a blanked stretch).
bool rensErFyll(std::string_view innhold)
{
    if (innhold.empty())
        return false;
    // Several "!" in a row count too: "!!  " and "   " are filler, while "!! a" and "! !" are not.
    // An empty line was turned down above and stays in the file.
    const size_t etterUtrop = innhold.find_first_not_of('!');
    return etterUtrop == std::string_view::npos || innhold.find_first_not_of(' ', etterUtrop) == std::string_view::npos;
}

} // namespace

// Hands each line of the text (its content and its end) to ta; stops when
// ta says so.
template <class Ta>
void rensLinjer(std::string_view data, Ta ta)
{
    // For "ab", CR LF, "cd" the callback gets "ab" both without and with its CR LF, then "cd"
    // twice. The second arguments joined give the text back unchanged, so RensZozoFil can keep
    // each line with its own line end.
    for (size_t pos = 0; pos < data.size();) {
        size_t slutt = data.find_first_of("\r\n", pos);
        const size_t innholdSlutt = slutt == std::string_view::npos ? data.size() : slutt;
        if (slutt != std::string_view::npos)
            slutt = data[slutt] == '\r' && slutt + 1 < data.size() && data[slutt + 1] == '\n' ? slutt + 2 : slutt + 1;
        else
            slutt = data.size();
        if (!ta(data.substr(pos, innholdSlutt - pos), data.substr(pos, slutt - pos)))
            return;
        pos = slutt;
    }
}

bool HarFyllLinjer(const std::filesystem::path& fil)
{
    if (UT_SammenlignI(UT_FraPath(fil.extension()), u".sos") != 0)
        return false;
    std::ifstream inn(fil, std::ios::binary);
    if (!inn)
        return false;
    // A block at a time; a line cut at a block's end is seen whole in the
    // next block, which starts with the last line end's successor.
    constexpr size_t kBlokk = size_t{1} << 20;
    std::string data;
    std::string rest;
    bool funnet = false;
    while (!funnet && inn) {
        data = rest;
        const size_t start = data.size();
        data.resize(start + kBlokk);
        inn.read(data.data() + start, static_cast<std::streamsize>(kBlokk));
        data.resize(start + static_cast<size_t>(inn.gcount()));
        const bool slutt = !inn;
        // Before the end of the file only the text up to the last CR or LF is judged; at the end
        // the remainder counts as a line even without one. A CR LF split between two blocks leaves
        // a lone LF, an empty line, which is not filler.
        size_t siste = slutt ? data.size() : data.find_last_of("\r\n");
        if (siste == std::string::npos) {
            rest = std::move(data);
            continue;
        }
        if (!slutt)
            ++siste;
        rensLinjer(std::string_view(data).substr(0, siste), [&](std::string_view innhold, std::string_view) {
            funnet = rensErFyll(innhold);
            return !funnet;
        });
        rest = data.substr(siste);
    }
    return funnet;
}

RensUtfall RensZozoFil(const std::filesystem::path& fil, std::u16string* feil)
{
    const auto svikt = [&](std::u16string tekst) {
        if (feil)
            *feil = std::move(tekst);
        return RensUtfall::Feil;
    };
    if (UT_SammenlignI(UT_FraPath(fil.extension()), u".sos") != 0)
        return RensUtfall::Urort;
    const int inn = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC);
    if (inn < 0)
        return svikt(rensFeiltekst(errno));
    struct stat st {};
    if (::fstat(inn, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(inn);
        return svikt(e ? rensFeiltekst(e) : u"ikke en vanlig fil");
    }
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t lest = 0;
    while (lest < data.size()) {
        const ssize_t n = ::read(inn, data.data() + lest, data.size() - lest);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        lest += static_cast<size_t>(n);
    }
    const int lesFeil = errno;
    ::close(inn);
    // A file that gave fewer bytes than fstat told is refused: data would still end in the zero
    // bytes that resize put there, and they would be written back.
    if (lest != data.size())
        return svikt(rensFeiltekst(lesFeil ? lesFeil : EIO));

    std::string ren;
    ren.reserve(data.size());
    bool fjernet = false;
    rensLinjer(data, [&](std::string_view innhold, std::string_view linje) {
        if (rensErFyll(innhold))
            fjernet = true;
        else
            ren.append(linje);
        return true;
    });
    // Without a dropped line nothing is written, so the offsets in the file stay as they were.
    if (!fjernet)
        return RensUtfall::Urort;

    // The cleaned file keeps the old one's rights.
    if (const std::error_code e = plat::writeFileDurably(fil, ren, static_cast<int>(st.st_mode & 07777)))
        return svikt(rensFeiltekst(e.value()));
    return RensUtfall::Renset;
}
