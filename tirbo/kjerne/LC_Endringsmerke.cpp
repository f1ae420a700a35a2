#include "LC_Endringsmerke.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>

#include "LI_Aktuell.h"
#include "UT_Journal.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

constexpr std::string_view MAGI = "ENDRET1";

// The fields of a line after its name, each a whole number.
template <class... T>
bool felt(std::string_view linje, std::string_view navn, T&... v)
{
    if (linje.substr(0, navn.size()) != navn || linje.size() <= navn.size() || linje[navn.size()] != ' ')
        return false;
    const char* p = linje.data() + navn.size();
    const char* slutt = linje.data() + linje.size();
    bool ok = true;
    const auto ett = [&](auto& x) {
        if (!ok || p >= slutt || *p != ' ') {
            ok = false;
            return;
        }
        const auto r = std::from_chars(p + 1, slutt, x);
        ok = r.ec == std::errc() && r.ptr != p + 1;
        p = r.ptr;
    };
    (ett(v), ...);
    return ok && p == slutt;
}

} // namespace

std::u16string LC_EndringsmerkeSti(std::u16string_view zozo)
{
    return std::u16string(zozo) + u".endret";
}

std::vector<std::u16string> LC_GmlSidefiler(std::u16string_view zozo)
{
    // The work file is the work folder, the document's name and ".sos".
    std::u16string navn(zozo.substr(0, zozo.size() >= 4 ? zozo.size() - 4 : 0));
    return {navn + u".fml", navn + u".idx", navn + u".gid", navn + u".kld"};
}

bool LC_SammeTilstand(const UT_FILSTAT& a, const UT_FILSTAT& b)
{
    return a.storrelse >= 0 && a.storrelse == b.storrelse && a.mtidNs == b.mtidNs && a.dev == b.dev &&
           a.ino == b.ino;
}

bool LC_LesEndringsmerke(const std::u16string& zozo, LC_ENDRINGSMERKE* m)
{
    *m = LC_ENDRINGSMERKE{};
    const int fd = UT_AapneSidefil(LC_EndringsmerkeSti(zozo), 1, UT_SIDEFIL::Les, nullptr);
    if (fd < 0)
        return false;
    std::string t;
    char b[1 << 14];
    for (ssize_t n; (n = ::read(fd, b, sizeof b)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        t.append(b, static_cast<size_t>(n));
    }
    ::close(fd);
    if (t.empty() || t.back() != '\n')
        return false;
    size_t linjeNr = 0;
    bool ferdig = false;
    for (size_t p = 0; p < t.size();) {
        const size_t e = t.find('\n', p);
        const std::string_view l(t.data() + p, e - p);
        p = e + 1;
        if (ferdig)
            return false;
        switch (linjeNr++) {
        case 0:
            if (l != MAGI)
                return false;
            continue;
        case 1:
            if (!LI_LesTilstandLinje(l, "GML", &m->dokument))
                return false;
            continue;
        case 2:
            if (!LI_LesTilstandLinje(l, "KART", &m->kart))
                return false;
            continue;
        default:
            break;
        }
        LC_SNR_REKKE r;
        size_t antall = 0;
        if (felt(l, "R", r.nr, r.snr, r.antall) && r.antall > 0 && r.nr >= 0 && r.snr >= 0 &&
            (m->snr.empty() || r.snr >= m->snr.back().snr + m->snr.back().antall))
            m->snr.push_back(r);
        else if (felt(l, "SLUTT", antall) && antall == m->snr.size())
            ferdig = true;
        else
            return false;
    }
    return ferdig;
}

int LC_SkrivEndringsmerke(const std::u16string& zozo, const LC_ENDRINGSMERKE& m)
{
    std::string t(MAGI);
    t += '\n';
    t += LI_TilstandLinje("GML", m.dokument);
    t += LI_TilstandLinje("KART", m.kart);
    char b[96];
    for (const LC_SNR_REKKE& r : m.snr) {
        std::snprintf(b, sizeof b, "R %d %d %d\n", static_cast<int>(r.nr), static_cast<int>(r.snr),
                      static_cast<int>(r.antall));
        t += b;
    }
    std::snprintf(b, sizeof b, "SLUTT %zu\n", m.snr.size());
    t += b;
    const std::u16string sti = LC_EndringsmerkeSti(zozo), ny = sti + u".ny";
    int feil = 0;
    const int fd = UT_AapneSidefil(ny, 1, UT_SIDEFIL::Ny, &feil);
    if (fd < 0)
        return feil;
    int e = UT_SkrivSteg(fd, t.data(), t.size(), 0);
    if (e == 0)
        e = UT_SynkSteg(fd);
    if (::close(fd) != 0 && e == 0)
        e = errno;
    if (e == 0)
        e = UT_GiSidefilNavn(ny, sti, 1);
    if (e != 0) {
        UT_FjernSidefil(ny, 1);
        return e;
    }
    return UT_SynkMappeSteg(UT_TilPath(sti).parent_path());
}

void LC_FjernEndringsmerke(const std::u16string& zozo)
{
    UT_FjernSidefil(LC_EndringsmerkeSti(zozo), 1);
}

std::vector<LC_SNR_REKKE> LC_SnrRekker(const std::vector<int32_t>& nrAvSnr)
{
    std::vector<LC_SNR_REKKE> r;
    for (size_t snr = 0; snr < nrAvSnr.size(); ++snr) {
        const int32_t nr = nrAvSnr[snr];
        if (nr < 0)
            continue;
        if (!r.empty() && r.back().snr + r.back().antall == static_cast<int32_t>(snr) &&
            r.back().nr + r.back().antall == nr) {
            ++r.back().antall;
            continue;
        }
        r.push_back(LC_SNR_REKKE{nr, static_cast<int32_t>(snr), 1});
    }
    return r;
}

std::vector<int32_t> LC_NrAvSnr(const std::vector<LC_SNR_REKKE>& rekker)
{
    std::vector<int32_t> nr;
    for (const LC_SNR_REKKE& r : rekker) {
        nr.resize(static_cast<size_t>(r.snr), -1);
        for (int32_t i = 0; i < r.antall; ++i)
            nr.push_back(r.nr + i);
    }
    return nr;
}
