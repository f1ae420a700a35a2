#include "PV_DobbelGeometri.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "CQuadTre.h"
#include "CTirbo.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Sortering.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

void qc_verdierILinje(std::u16string_view linje, const std::u16string_view* navn, std::u16string* const* verdi,
                      bool* funnet, size_t antall, size_t& igjen) {
    // The names met at the word before, whose value is this word: the words
    // are gone through as they come, without a list of them.
    uint32_t venter = 0;
    qc_forHvertOrd(linje, [&](std::u16string_view o) {
        for (size_t k = 0; venter != 0 && k < antall; ++k)
            if (venter >> k & 1) {
                if (qc_nivaa(o) == 0)
                    verdi[k]->assign(o);
                else
                    verdi[k]->clear();
                venter &= ~(1u << k);
            }
        for (size_t k = 0; k < antall; ++k)
            if (!funnet[k] && o == navn[k]) {
                funnet[k] = true;
                --igjen;
                if (verdi[k])
                    venter |= 1u << k;
            }
    });
    // A name last in the line has no value.
    for (size_t k = 0; venter != 0 && k < antall; ++k)
        if (venter >> k & 1) {
            verdi[k]->clear();
            venter &= ~(1u << k);
        }
}

namespace {

constexpr int32_t MAKS_PUNKT = 6000;

bool& segmentfilterPaa() {
    static bool paa = true;
    return paa;
}
bool segmentfilter() { return segmentfilterPaa(); }

std::vector<bool>& merket() {
    static std::vector<bool> m;
    return m;
}

struct Punkter {
    std::vector<double> n, a, h;
    size_t size() const { return n.size(); }
};

// The points of the group in the buffer, at most 6000; their heights only
// with medHoyder (the first pass looks at the plane alone).
Punkter punkter(CTirbo& t, int32_t antall, bool medHoyder = true) {
    Punkter p;
    const int32_t n = std::min(antall, MAKS_PUNKT);
    if (n <= 0)
        return p;
    p.a.assign(t.Ost(), t.Ost() + n);
    p.n.assign(t.Nord(), t.Nord() + n);
    if (medHoyder) {
        p.h.resize(static_cast<size_t>(n));
        t.LC_GetHoyder(1, n, p.h.data());
    }
    return p;
}

// Whether each element is in the group in the buffer, from one pass over its
// lines, with its first value (into verdi where that is given; empty when the
// element has none).
template <size_t N>
std::array<bool, N> giVerdier(CTirbo& t, int16_t antGi, const std::u16string_view (&navn)[N],
                              std::u16string* const (&verdi)[N]) {
    static_assert(N <= 32);
    std::array<bool, N> funnet{};
    size_t igjen = N;
    for (int16_t i = 1; i <= antGi && igjen > 0; ++i) {
        std::u16string l = t.LC_GetGi(i);
        qc_kuttKommentar(l);
        qc_verdierILinje(l, navn, verdi, funnet.data(), N, igjen);
    }
    return funnet;
}

std::u16string etikett(int16_t type, int32_t serienr) {
    const char16_t* navn = u"";
    switch (type) {
    case L_PUNKT: navn = u".PUNKT:%i"; break;
    case L_LINJE: navn = u".LINJE:%i"; break;
    case L_KURVE: navn = u".KURVE:%i"; break;
    case L_BUE: navn = u".BUE:%i"; break;
    case L_BUEP: navn = u".BUEP:%i"; break;
    case L_SIRKEL: navn = u".SIRKEL:%i"; break;
    case L_SIRKELP: navn = u".SIRKELP:%i"; break;
    case L_SVERM: navn = u".SVERM:%i"; break;
    case L_TEKST: navn = u".TEKST:%i"; break;
    case L_SYMBOL: navn = u".SYMBOL:%i"; break;
    default: return {};
    }
    return UT_Fmt(navn, static_cast<int>(serienr)).substr(0, 19);
}

bool kandidat(int16_t type) {
    switch (type) {
    case L_PUNKT: case L_LINJE: case L_KURVE: case L_BUE: case L_BUEP: case L_SIRKEL:
    case L_SIRKELP: case L_SVERM: case L_TEKST: case L_SYMBOL:
        return true;
    default:
        return false;
    }
}

struct Gruppedata {
    LC_BGR bgr;
    int16_t type = -1;
    int32_t serienr = 0;
    int16_t antGi = 0;
    Punkter p;
    std::u16string objtype, jur, jurLinje, jurPunkt, radius;
    bool harRadius = false, storbue = false;
};

// The first value of each element of the group in the buffer, from one pass
// over its lines.
void lesVerdier(CTirbo& t, Gruppedata& d) {
    std::u16string* verdi[] = {&d.objtype, &d.jurLinje, &d.jurPunkt, &d.radius, nullptr};
    const auto funnet =
        giVerdier(t, d.antGi, {u"..OBJTYPE", u"..RPJURLINJE", u"..RPJURPUNKT", u"..RADIUS", u"..STORBUE"}, verdi);
    d.jur = funnet[1] ? d.jurLinje : funnet[2] ? d.jurPunkt : std::u16string();
    d.harRadius = funnet[3];
    d.storbue = funnet[4];
}

// The group into the buffer, its type and serial number, without its points
// (antPkt gives their number for punkter).
bool lesGruppe(CTirbo& t, const LC_BGR& bgr, Gruppedata& d, int32_t& antPkt) {
    int16_t antGi = 0;
    uint16_t info = 0;
    antPkt = 0;
    d.bgr = bgr;
    d.type = t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    if (d.type < 0 || antGi <= 0 || antPkt <= 0)
        return false;
    d.serienr = t.LC_GetSn();
    d.antGi = antGi;
    return true;
}

// The group's points and element values (the group stays in the buffer).
bool les(CTirbo& t, const LC_BGR& bgr, Gruppedata& d) {
    int32_t antPkt = 0;
    if (!lesGruppe(t, bgr, d, antPkt))
        return false;
    d.p = punkter(t, antPkt);
    lesVerdier(t, d);
    return true;
}

bool like(const Punkter& f, size_t i, const Punkter& g, size_t j, double tol) {
    const double dn = f.n[i] - g.n[j], da = f.a[i] - g.a[j];
    return dn * dn + da * da < tol * tol && std::fabs(f.h[i] - g.h[j]) < tol;
}

bool allePunktLike(const Punkter& g, const Punkter& f, double tol) {
    if (f.size() == 0 || f.size() > g.size())
        return false;
    for (size_t i = 0; i < f.size(); ++i)
        if (!like(f, i, g, i, tol))
            return false;
    return true;
}

// The segments of the tested line, each under the number of its end point
// (2 to n), filled once per tested line when a comparison first needs it.
class Segmentindeks {
public:
    void nullstill() { fylt_ = false; }
    bool fyll(const Punkter& g, double minA, double minN, double maxA, double maxN) {
        if (fylt_)
            return true;
        tre_.Tom();
        tre_.SettOmraade(minA, minN, maxA, maxN);
        for (size_t i = 1; i < g.size(); ++i) {
            void* nr = reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
            if (!tre_.LeggTil(std::min(g.a[i - 1], g.a[i]), std::min(g.n[i - 1], g.n[i]),
                              std::max(g.a[i - 1], g.a[i]), std::max(g.n[i - 1], g.n[i]), nr))
                return false;
        }
        fylt_ = true;
        return true;
    }
    // The end-point numbers of G's segments whose boxes meet the box.
    const std::vector<void*>& sok(double minA, double minN, double maxA, double maxN) {
        tre_.Sok(minA, minN, maxA, maxN, funn_);
        return funn_;
    }

private:
    CQuadTre tre_;
    bool fylt_ = false;
    std::vector<void*> funn_;
};

// The lines and curves that may share a segment with a given one, found
// without comparing every pair whose boxes meet (lines meeting at one node
// all meet each other's boxes). Two segments are doubles only when both
// their ends lie within the tolerance, so their midpoints do too: each
// segment is filed under every cell that the tolerance's square around its
// midpoint touches, and a line's partners are those filed under the cells of
// its own midpoints. A cell is a hash of its two numbers; a collision only
// adds a partner that the comparison then rejects.
class Segmentceller {
public:
    // The square is a little wider than the tolerance, so that the rounding
    // of midpoints of coordinates up to kMaksKoordinat cannot lose a pair;
    // cells of four times that width take one to four entries a segment.
    // Without a tolerance no pair can match and no filter is needed.
    explicit Segmentceller(double toleranse)
        : rom_(toleranse * 1.001 + 1e-6), celle_(4 * rom_),
          brukbar_(toleranse > 0 && toleranse < 1e100) {}

    bool Brukbar() const { return brukbar_; }

    // Files the line's segments, and asks for the cells of its midpoints.
    // The cell of a midpoint is one of those its square touches, so the
    // entry of that cell carries the question as its lowest bit.
    void LeggTil(const Punkter& p, int32_t nr) {
        const size_t start = oppforinger_.size();
        const uint64_t linje = uint64_t{static_cast<uint32_t>(nr)} << 1;
        forHvertMidtpunkt(p, [&](double a, double n) {
            const int64_t a0 = celle(a - rom_), a1 = celle(a + rom_);
            const int64_t n0 = celle(n - rom_), n1 = celle(n + rom_);
            const int64_t ca = celle(a), cn = celle(n);
            for (int64_t x = a0; x <= a1; ++x)
                for (int64_t y = n0; y <= n1; ++y)
                    oppforinger_.push_back(uint64_t{nokkel(x, y)} << 32 | linje | uint64_t{x == ca && y == cn});
        });
        // A line lying on itself files one cell many times: one entry each,
        // asking when any of them asked (the asking one sorts last).
        auto* const v = oppforinger_.data();
        const size_t slutt = oppforinger_.size();
        std::sort(v + start, v + slutt);
        size_t ut = start;
        for (size_t i = start; i < slutt; ++i) {
            if (ut > start && v[ut - 1] >> 1 == v[i] >> 1)
                v[ut - 1] = v[i];
            else
                v[ut++] = v[i];
        }
        // The askers last, each part still by cell: the low halves then rise
        // from group to group, and the sort need only order the cells.
        spoerrende_.clear();
        size_t fri = start;
        for (size_t i = start; i < ut; ++i) {
            if (v[i] & 1)
                spoerrende_.push_back(v[i]);
            else
                v[fri++] = v[i];
        }
        std::copy(spoerrende_.begin(), spoerrende_.end(), v + fri);
        oppforinger_.resize(ut);
    }

    // Every line's partners at once: the entries sorted by cell and each
    // cell's askers paired with the others there, which reads them in order
    // where a look-up per midpoint would wait on memory at every one.
    void Ferdig(int32_t antallGrupper) {
        qc_sorterNokler(oppforinger_);
        std::vector<uint64_t> par;   // line above, partner below
        const auto* const v = oppforinger_.data();
        const size_t antallOppf = oppforinger_.size();
        for (size_t e = 0; e < antallOppf;) {
            const uint64_t k = v[e] >> 32;
            size_t slutt = e + 1;
            while (slutt < antallOppf && (v[slutt] >> 32) == k)
                ++slutt;
            for (size_t q = e; q < slutt; ++q) {
                if (!(v[q] & 1))
                    continue;
                const uint32_t linje = static_cast<uint32_t>(v[q]) >> 1;
                for (size_t i = e; i < slutt; ++i) {
                    const uint32_t f = static_cast<uint32_t>(v[i]) >> 1;
                    if (f != linje)
                        par.push_back(uint64_t{linje} << 32 | f);
                }
            }
            e = slutt;
        }
        std::vector<uint64_t>().swap(oppforinger_);
        qc_sorterNokler(par);
        par.erase(std::unique(par.begin(), par.end()), par.end());
        const size_t antall = static_cast<size_t>(std::max(antallGrupper, 0));
        forste_.assign(antall + 1, 0);
        partnere_.clear();
        partnere_.reserve(par.size());
        for (const uint64_t p : par) {
            const auto linje = static_cast<size_t>(p >> 32);
            const auto f = static_cast<uint32_t>(p);
            if (linje < antall && f < antall) {
                ++forste_[linje + 1];
                partnere_.push_back(static_cast<int32_t>(f));
            }
        }
        for (size_t i = 1; i < forste_.size(); ++i)
            forste_[i] += forste_[i - 1];
    }

    // The groups that may share a segment with the line, by number.
    std::span<const int32_t> Partnere(int32_t nr) const {
        if (nr < 0 || static_cast<size_t>(nr) + 1 >= forste_.size())
            return {};
        return {partnere_.data() + forste_[static_cast<size_t>(nr)],
                forste_[static_cast<size_t>(nr) + 1] - forste_[static_cast<size_t>(nr)]};
    }

    // Whether every point lies where midpoints round well enough (real map
    // coordinates are far inside).
    static bool Innenfor(const Punkter& p) {
        for (size_t i = 0; i < p.size(); ++i)
            if (!(std::fabs(p.a[i]) <= kMaksKoordinat && std::fabs(p.n[i]) <= kMaksKoordinat))
                return false;
        return true;
    }

private:
    static constexpr double kMaksKoordinat = 1e9;

    template <class F>
    static void forHvertMidtpunkt(const Punkter& p, F&& f) {
        for (size_t i = 1; i < p.size(); ++i)
            f(p.a[i - 1] / 2 + p.a[i] / 2, p.n[i - 1] / 2 + p.n[i] / 2);
    }

    int64_t celle(double v) const {
        return static_cast<int64_t>(std::clamp(std::floor(v / celle_), -4e18, 4e18));
    }

    static uint32_t nokkel(int64_t x, int64_t y) {
        uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return static_cast<uint32_t>(h >> 32);
    }

    double rom_, celle_;
    bool brukbar_;
    // Cell key above, group number below it and whether the group asks for
    // the cell (holds a midpoint in it) lowest.
    std::vector<uint64_t> oppforinger_;
    std::vector<uint64_t> spoerrende_;   // one line's asking entries, while they are put last
    std::vector<size_t> forste_;          // each line's first partner
    std::vector<int32_t> partnere_;
};

// F's segment box is widened by the tolerance: segments closer than the
// search radius are found whatever their direction.
bool fellesSegment(Segmentindeks& indeks, const Punkter& g, const Punkter& f, double tol) {
    for (size_t j = 0; j + 1 < f.size(); ++j) {
        const auto& funn = indeks.sok(std::min(f.a[j], f.a[j + 1]) - tol, std::min(f.n[j], f.n[j + 1]) - tol,
                                      std::max(f.a[j], f.a[j + 1]) + tol, std::max(f.n[j], f.n[j + 1]) + tol);
        for (void* v : funn) {
            const auto nr = static_cast<size_t>(reinterpret_cast<intptr_t>(v));
            if (nr < 2 || nr > g.size())
                continue;
            const size_t m = nr - 1;
            if ((like(f, j, g, m - 1, tol) && like(f, j + 1, g, m, tol)) ||
                (like(f, j + 1, g, m - 1, tol) && like(f, j, g, m, tol)))
                return true;
        }
    }
    return false;
}

// 0 no double, 1 double, 2 double with another legal-effect code.
int sammenlign(const Gruppedata& g, const Gruppedata& f, double tol, bool bruk, Segmentindeks& indeks,
                const double* rute) {
    switch (g.type) {
    case L_BUE:
    case L_SIRKEL: {
        if (!g.harRadius || !f.harRadius)
            return 0;
        double rg = 0, rf = 0;
        qc_lesDesimal(g.radius, rg);
        qc_lesDesimal(f.radius, rf);
        if (std::fabs(std::fabs(rg) - std::fabs(rf)) >= 0.1)
            return 0;
        bool dobbel = false;
        if (g.type == L_SIRKEL) {
            dobbel = allePunktLike(g.p, f.p, tol);
        } else {
            if (g.storbue != f.storbue)
                return 0;
            const size_t ge = g.p.size() - 1, fe = f.p.size() - 1;
            const bool sammeFortegn = (rg < 0) == (rf < 0);
            if (like(g.p, 0, f.p, 0, tol) && like(g.p, ge, f.p, fe, tol))
                dobbel = sammeFortegn;
            else if (like(g.p, 0, f.p, fe, tol) && like(g.p, ge, f.p, 0, tol))
                dobbel = !sammeFortegn;
        }
        return dobbel && (!bruk || f.objtype == g.objtype) ? 1 : 0;
    }
    case L_LINJE:
    case L_KURVE:
        if (!indeks.fyll(g.p, rute[0], rute[1], rute[2], rute[3]) || !fellesSegment(indeks, g.p, f.p, tol))
            return 0;
        if (!bruk)
            return 1;
        if (f.objtype != g.objtype)
            return 0;
        return f.jurLinje == g.jur ? 1 : 2;
    default: {
        bool dobbel;
        if (g.type == L_BUEP || g.type == L_SIRKELP) {
            if (g.p.size() < 3 || f.p.size() < 3)
                return 0;
            dobbel = like(g.p, 1, f.p, 1, tol) &&
                     ((like(g.p, 0, f.p, 0, tol) && like(g.p, 2, f.p, 2, tol)) ||
                      (like(g.p, 0, f.p, 2, tol) && like(g.p, 2, f.p, 0, tol)));
        } else {
            dobbel = allePunktLike(g.p, f.p, tol);
        }
        if (!dobbel)
            return 0;
        if (!bruk)
            return 1;
        if (f.objtype != g.objtype)
            return 0;
        if (g.type == L_BUEP && !f.jurLinje.empty())
            return f.jurLinje == g.jur ? 1 : 2;
        if ((g.type == L_PUNKT || g.type == L_SYMBOL) && !f.jurPunkt.empty())
            return f.jurPunkt == g.jur ? 1 : 2;
        return 1;
    }
    }
}

// An arc whose parameters or centre cannot be had takes no part.
bool bueLesbar(CTirbo& t) {
    double a1 = 0, n1 = 0, a2 = 0, n2 = 0, r = 0, ca = 0, cn = 0, start = 0, sveip = 0;
    int16_t stor = 0;
    return t.LC_GetBuePar(0, &a1, &n1, &a2, &n2, &r, &stor) &&
           GM_BueSentrum(a1, n1, a2, n2, r, stor, &ca, &cn, &start, &sveip) != 0;
}

} // namespace

namespace {

// Group nr of the file read into the buffer: its type, with its counts.
int16_t lesNr(CTirbo& t, LC_FILADM& fil, int32_t nr, int16_t& antGi, int32_t& antPkt) {
    LC_BGR bgr{&fil, nr};
    uint16_t info = 0;
    return t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
}

// The first pass over the base: the groups that take part, the lines that
// run back over themselves, and the lines' cells.
struct ForstePass {
    const LC_FILADM* fil = nullptr;
    int32_t antall = 0;
    double toleranse = 0;
    bool filterValgt = true;
    std::vector<bool> kand;
    std::vector<std::pair<int16_t, int32_t>> tilbake;   // type and serial number, in group order
    Segmentceller celler{0};
    bool filtrer = false;
};

ForstePass forstePass(CTirbo& t, LC_FILADM& fil, double toleranse, bool filterValgt) {
    ForstePass f;
    f.fil = &fil;
    f.antall = fil.lAntGr;
    f.toleranse = toleranse;
    f.filterValgt = filterValgt;
    f.kand.assign(static_cast<size_t>(fil.lAntGr), false);
    f.celler = Segmentceller(toleranse);
    f.filtrer = f.celler.Brukbar() && filterValgt;
    for (int32_t nr = 0; nr < fil.lAntGr; ++nr) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        const int16_t type = lesNr(t, fil, nr, antGi, antPkt);
        f.kand[static_cast<size_t>(nr)] = kandidat(type) && (type != L_BUE || bueLesbar(t));
        if ((type == L_LINJE || type == L_KURVE) && antPkt > 1) {
            const Punkter p = punkter(t, antPkt, false);
            const size_t n = p.size();
            const size_t k = n % 2 == 0 ? n / 2 + 1 : (n + 1) / 2;
            bool tilbake = k > 1;
            for (size_t i = 1; tilbake && i < k; ++i)
                tilbake = std::fabs(p.n[i - 1] - p.n[n - i]) <= 1e-6 && std::fabs(p.a[i - 1] - p.a[n - i]) <= 1e-6;
            if (tilbake)
                f.tilbake.emplace_back(type, t.LC_GetSn());
            if (f.filtrer) {
                if (Segmentceller::Innenfor(p))
                    f.celler.LeggTil(p, nr);
                else
                    f.filtrer = false;
            }
        }
    }
    if (f.filtrer)
        f.celler.Ferdig(fil.lAntGr);
    return f;
}

// The marking of unused boundaries, with the progress its two passes send:
// (serial number, percent) for the groups whose progress is shown.
struct Merking {
    const LC_FILADM* fil = nullptr;
    int32_t antall = 0;
    std::vector<bool> merket;
    std::vector<std::pair<int32_t, double>> fremdrift;
};

std::optional<Merking>& merkingForut() {
    static std::optional<Merking> m;
    return m;
}

std::optional<ForstePass>& forut() {
    static std::optional<ForstePass> f;
    return f;
}

} // namespace

void nullstillDobbelGeometri() {
    ventFilbaseEtterarbeid();
    merket().clear();
    forut().reset();
    merkingForut().reset();
    segmentfilterPaa() = true;
}

void qc_settSegmentfilter(bool paa) { segmentfilterPaa() = paa; }

bool qc_avgrensningMerket(int32_t gruppenr) {
    const auto& m = merket();
    return gruppenr >= 0 && static_cast<size_t>(gruppenr) < m.size() && m[static_cast<size_t>(gruppenr)];
}

namespace {

Merking merk(CTirbo& t, LC_FILADM& fil) {
    Merking mk;
    mk.fil = &fil;
    mk.antall = fil.lAntGr;
    auto& m = mk.merket;
    m.assign(static_cast<size_t>(fil.lAntGr), false);
    auto fremdrift = [&](int32_t nr) {
        if (const int32_t snr = t.LC_GetSn(); visFremdrift(snr))
            mk.fremdrift.emplace_back(snr, (nr + 1) * 100.0 / fil.lAntGr);
    };
    for (int32_t nr = 0; nr < fil.lAntGr; ++nr) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        const int16_t type = lesNr(t, fil, nr, antGi, antPkt);
        fremdrift(nr);
        if ((type == L_LINJE || type == L_KURVE || type == L_BUE || type == L_BUEP || type == L_SIRKEL ||
             type == L_SIRKELP) &&
            giVerdier(t, antGi, {u"..OBJTYPE"}, {nullptr})[0])
            m[static_cast<size_t>(nr)] = true;
    }
    for (int32_t nr = 0; nr < fil.lAntGr; ++nr) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        const int16_t type = lesNr(t, fil, nr, antGi, antPkt);
        fremdrift(nr);
        if (type != L_FLATE)
            continue;
        const int32_t n = t.LC_AntallRef();
        std::vector<int32_t> ref(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) {
            int16_t linje = 1, pos = 0;
            ref.resize(static_cast<size_t>(t.LC_GetRef(ref.data(), n, &linje, &pos)));
        }
        for (int32_t r : ref) {
            LC_BGR g;
            if (r != LC_REF_START && r != LC_REF_SLUTT && t.LC_FiSn(&fil, std::abs(r), &g) && g.lNr >= 0 &&
                static_cast<size_t>(g.lNr) < m.size())
                m[static_cast<size_t>(g.lNr)] = false;
        }
    }
    return mk;
}

} // namespace

void qc_merkAvgrensningForut(CTirbo& t, LC_FILADM& fil) { merkingForut() = merk(t, fil); }

int16_t qc_merkAvgrensning() {
    CTirbo* t = filbase();
    LC_FILADM* fil = filbaseFil();
    std::optional<Merking> ahead = std::exchange(merkingForut(), std::nullopt);
    if (!t || !fil) {
        merket().assign(fil ? static_cast<size_t>(fil->lAntGr) : 0, false);
        return 0;
    }
    // The marking done ahead serves when it was of this file; its progress
    // is sent as the passes would have sent it (a stop leaves the marks,
    // which only the stage that stops would have used).
    Merking mk = ahead && ahead->fil == fil && ahead->antall == fil->lAntGr ? std::move(*ahead) : merk(*t, *fil);
    merket() = std::move(mk.merket);
    for (const auto& [snr, prosent] : mk.fremdrift)
        if (sendFremdrift(snr, prosent) < 0)
            return -1;
    return 0;
}


void qc_dobbelGeometriForut(CTirbo& t, LC_FILADM& fil, double toleranse) {
    forut() = forstePass(t, fil, toleranse, segmentfilter());
}

void qc_glemDobbelGeometriForut() {
    ventFilbaseEtterarbeid();
    forut().reset();
    merkingForut().reset();
}

void qc_glemMerkingForut() { merkingForut().reset(); }
void qc_glemDobbelPassForut() { forut().reset(); }

double qc_dobbelToleranse() { return tilstand().sokeradiusDblGeometri + 0.000001; }

int16_t qc_dobbelGeometri(double toleranse, bool bruk) {
    ventFilbaseEtterarbeid();
    CTirbo* t = filbase();
    LC_FILADM* fil = filbaseFil();
    if (!t || !fil) {
        forut().reset();
        return 0;
    }
    // The pass done ahead serves when it was of this file, as it is now.
    std::optional<ForstePass> ahead = std::exchange(forut(), std::nullopt);
    ForstePass forste = ahead && ahead->fil == fil && ahead->antall == fil->lAntGr &&
                                ahead->toleranse == toleranse && ahead->filterValgt == segmentfilter()
                            ? std::move(*ahead)
                            : forstePass(*t, *fil, toleranse, segmentfilter());
    for (const auto& [type, snr] : forste.tilbake)
        qc_registrer(2122, etikett(type, snr), snr, 0, type, 25);
    const std::vector<bool>& kand = forste.kand;
    const Segmentceller& celler = forste.celler;
    const bool filtrer = forste.filtrer;
    Segmentindeks indeks;
    for (int32_t nr = 0; nr < fil->lAntGr; ++nr) {
        if (!kand[static_cast<size_t>(nr)])
            continue;
        LC_BGR gb{fil, nr};
        Gruppedata g;
        int32_t antPkt = 0;
        if (!lesGruppe(*t, gb, g, antPkt))
            continue;
        if (sendFremdrift(g.serienr, (nr + 1) * 100.0 / fil->lAntGr) < 0)
            return -1;
        // A line or curve is compared only with those filed near its segments;
        // one without any is left before its points are copied.
        const bool linje = filtrer && (g.type == L_LINJE || g.type == L_KURVE);
        const std::span<const int32_t> partnere = linje ? celler.Partnere(nr) : std::span<const int32_t>();
        if (linje && partnere.empty())
            continue;
        g.p = punkter(*t, antPkt);
        lesVerdier(*t, g);
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        t->LC_GetGrWin(&gb, &minA, &minN, &maxA, &maxN);
        const double rute[4] = {minA, minN, maxA, maxN};
        indeks.nullstill();
        // Widened by the tolerance, as the segment search is.
        const double vindu[4] = {minA - toleranse, minN - toleranse, maxA + toleranse, maxN + toleranse};
        // The groups of the box search, in the search's order.
        auto sok = [&] {
            std::vector<LC_BGR> funnet;
            LC_GEOSOK s;
            t->LC_SokOmr(&s, vindu[0], vindu[1], vindu[2], vindu[3]);
            LC_BGR b;
            for (int16_t f = t->LC_SokFoerste(&s, &b); f; f = t->LC_SokNeste(&s, &b))
                funnet.push_back(b);
            t->LC_AvsluttSok(&s);
            return funnet;
        };
        struct Funn {
            int32_t nr;
            int r;
            std::u16string etikett;
        };
        std::vector<Funn> funn;
        auto sammenlignMed = [&](const LC_BGR& b) {
            Gruppedata f;
            if (!les(*t, b, f) || f.type != g.type)
                return;
            if (!t->LC_GrBerorerVindu(minA - 0.01, minN - 0.01, maxA + 0.01, maxN + 0.01))
                return;
            if (const int r = sammenlign(g, f, toleranse, bruk, indeks, rute))
                funn.push_back({b.lNr, r, etikett(f.type, f.serienr)});
        };
        if (linje) {
            // Lines meeting at one node all meet each other's boxes: the box
            // search would hand every one of them to every other. The marked
            // groups are those that can share a segment; of them, those whose
            // boxes meet the search's box are the ones it would compare.
            for (const int32_t m : partnere) {
                const double* o = t->LI_GetGeoOmr(fil, m);
                if (!kand[static_cast<size_t>(m)] || m == nr || !o || o[0] > vindu[2] || o[2] < vindu[0] ||
                    o[1] > vindu[3] || o[3] < vindu[1])
                    continue;
                sammenlignMed(LC_BGR{fil, m});
            }
            // Findings keep the order in which the search gives their groups.
            if (funn.size() > 1) {
                std::vector<size_t> rang(kand.size(), 0);
                size_t r = 0;
                for (const auto& b : sok())
                    if (b.pFil == fil && b.lNr >= 0 && static_cast<size_t>(b.lNr) < rang.size())
                        rang[static_cast<size_t>(b.lNr)] = ++r;
                std::stable_sort(funn.begin(), funn.end(), [&](const Funn& a, const Funn& b) {
                    return rang[static_cast<size_t>(a.nr)] < rang[static_cast<size_t>(b.nr)];
                });
            }
        } else {
            for (const auto& b : sok()) {
                if (b.pFil != fil || b.lNr < 0 || static_cast<size_t>(b.lNr) >= kand.size() ||
                    !kand[static_cast<size_t>(b.lNr)] || CTirbo::LC_ErLikBgr(&b, &gb))
                    continue;
                sammenlignMed(b);
            }
        }
        for (const auto& f : funn) {
            if (f.r == 1)
                qc_registrer(2114, f.etikett, g.serienr, 0, g.type, 25);
            else
                qc_registrer(3016, f.etikett, g.serienr, 0, g.type, 39);
        }
    }
    return 0;
}

} // namespace pruvik
