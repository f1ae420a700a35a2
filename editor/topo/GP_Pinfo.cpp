/*
 * Merges the point info of the points that meet into one shared table. GP_LeggTilPinfo splits a
 * text into names and values and hands them to GP_SjekkPinfo, which stores new names through
 * GP_LagrePinfo and marks a name whose values differ. The marks and values are read back through
 * GP_HentPinfo, so the texts must be added before the merged info is built.
 */
#include <array>
#include <charconv>
#include <string>

#include "GP_Knutepunkt.h"

namespace {

struct Tabell {
    // Entry 0 is kept for the quality and is not counted in antall; an empty name there means no
    // quality yet.
    std::array<GP_PINFO, GP_MAKS_PINFO + 1> linje;
    int16_t antall = 0;  // entries 1..antall in use
};

Tabell& tabell()
{
    static Tabell t;
    return t;
}

constexpr std::u16string_view kKvalitet = u"...KVALITET";
constexpr std::u16string_view kDato = u"...DATO";

std::u16string kutt(std::u16string_view s, size_t maks)
{
    return std::u16string(s.substr(0, maks));
}

// The numbers of a ...KVALITET value: method, then accuracy (not given when
// absent).
void tolkKvalitet(std::u16string_view verdi, int32_t* metode, int32_t* noyaktighet)
{
    // from_chars works on char. A character outside ASCII becomes '?', which ends the reading of
    // numbers.
    std::string a;
    for (char16_t c : verdi)
        a += c < 0x80 ? static_cast<char>(c) : '?';
    *metode = GP_NOYAKTIGHET_UKJENT;
    *noyaktighet = GP_NOYAKTIGHET_UKJENT;
    int32_t* mal[2] = {metode, noyaktighet};
    const char* p = a.data();
    const char* slutt = a.data() + a.size();
    for (int i = 0; i < 2; ++i) {
        while (p < slutt && *p == ' ')
            ++p;
        int32_t v = 0;
        const auto r = std::from_chars(p, slutt, v);
        // Whatever is not yet read stays unknown: "55 20" gives method 55 and accuracy 20, while
        // "55" gives only the method.
        if (r.ec != std::errc())
            return;
        *mal[i] = v;
        p = r.ptr;
    }
}

int finn(std::u16string_view navn)
{
    const Tabell& t = tabell();
    for (int i = 1; i <= t.antall; ++i)
        if (t.linje[static_cast<size_t>(i)].navn == navn)
            return i;
    // 0 can mean not found because the search starts at 1.
    return 0;
}

} // namespace

void GP_NullstillPinfo()
{
    tabell() = Tabell{};
}

int16_t GP_AntallPinfo()
{
    return tabell().antall;
}

const GP_PINFO* GP_HentPinfo(int16_t nr)
{
    const Tabell& t = tabell();
    if (nr < 0 || nr > t.antall)
        return nullptr;
    // Points into the shared table, so later changes and a reset show through it.
    return &t.linje[static_cast<size_t>(nr)];
}

void GP_LagrePinfo(std::u16string_view navn, std::u16string_view verdi)
{
    Tabell& t = tabell();
    if (navn == kKvalitet) {
        GP_PINFO& k = t.linje[0];
        bool bytt = k.navn.empty();
        if (!bytt) {
            int32_t m1 = 0, n1 = 0, m2 = 0, n2 = 0;
            tolkKvalitet(k.verdi, &m1, &n1);
            tolkKvalitet(verdi, &m2, &n2);
            // The lower accuracy number wins, then the lower method number: "56 10" replaces "55
            // 20".
            bytt = n2 < n1 || (n2 == n1 && m2 < m1);
        }
        if (bytt) {
            k.navn = kutt(navn, GP_PINFO_NAVN_TEGN);
            k.verdi = kutt(verdi, GP_PINFO_VERDI_TEGN);
        }
        return;
    }
    // A name already held keeps its first value, and a new name is dropped without notice when the
    // table is full.
    if (finn(navn) || t.antall >= GP_MAKS_PINFO)
        return;
    GP_PINFO& ny = t.linje[static_cast<size_t>(++t.antall)];
    ny.navn = kutt(navn, GP_PINFO_NAVN_TEGN);
    ny.verdi = kutt(verdi, GP_PINFO_VERDI_TEGN);
    ny.konflikt = 0;
}

int16_t GP_SjekkPinfo(std::u16string_view navn, std::u16string_view verdi, bool leggTil)
{
    if (navn == kKvalitet) {
        // Always compatible; the best quality is kept.
        if (leggTil)
            GP_LagrePinfo(navn, verdi);
        return 1;
    }
    const int i = finn(navn);
    if (!i) {
        if (!leggTil)
            return 0;
        GP_LagrePinfo(navn, verdi);
        return 1;
    }
    GP_PINFO& p = tabell().linje[static_cast<size_t>(i)];
    if (navn == kDato) {
        // The later date wins.
        if (verdi > std::u16string_view(p.verdi))
            p.verdi = kutt(verdi, GP_PINFO_VERDI_TEGN);
        return 1;
    }
    if (verdi != std::u16string_view(p.verdi)) {
        // The first value stays, and a later equal value does not clear the mark. It is set also
        // when leggTil is false.
        p.konflikt = 1;
        return 0;
    }
    return 1;
}

int16_t GP_LeggTilPinfo(std::u16string_view pinfo, bool nullstill)
{
    // The reset works only while the line list is empty, so the first line's info must be added
    // before the line itself.
    if (nullstill && GP_AntallLinjer() == 0)
        GP_NullstillPinfo();
    int16_t resultat = 1;
    size_t pos = pinfo.find(u"...");
    while (pos != std::u16string_view::npos) {
        const size_t blank = pinfo.find(u' ', pos);
        const std::u16string_view navn = pinfo.substr(pos, blank == std::u16string_view::npos ? pinfo.npos : blank - pos);
        size_t neste = blank == std::u16string_view::npos ? pinfo.npos : pinfo.find(u"...", blank);
        std::u16string_view verdi;
        if (blank != std::u16string_view::npos) {
            const size_t fra = blank + 1;
            size_t til = neste == std::u16string_view::npos ? pinfo.size() : neste;
            // The value ends before the blank that precedes the next name.
            if (neste != std::u16string_view::npos && til > fra && pinfo[til - 1] == u' ')
                --til;
            verdi = fra <= til ? pinfo.substr(fra, til - fra) : std::u16string_view{};
        }
        // A bare "..." is skipped. After a conflict the loop goes on, so the remaining pairs still
        // reach the table.
        if (navn.size() > 3 && !GP_SjekkPinfo(navn, verdi, true))
            resultat = 0;
        pos = neste;
    }
    return resultat;
}
