/*
 * Walks centre lines at a fixed spacing, measures on either side the distance to the nearest
 * crossing line, and reports how unequal the two distances are. A job object first marks the lines
 * in the work area, then joins centre lines end to end into chains and steps along them, so the
 * spacing carries on from one line to the next. Its distances go through one routine to the
 * drawing callbacks, a CSV report, a SOSI file and lines written back on the centre line. The
 * marks must be complete before the first chain is walked. Reading a group replaces the one
 * current in the base, so the group needed is read again after a nested search.
 */
#include "TP_Tverrprofil.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "KT_Ginfo.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

constexpr uint8_t tpMidt = 0x8;    // centre line not yet walked
constexpr uint8_t tpAnnen = 0x4;   // other line: candidate for crossings
constexpr uint8_t tpRett = 0x2;    // .LINJE or .KURVE
constexpr uint8_t tpBue = 0x1;     // an arc that can be computed
constexpr uint32_t tpMarkorFarge = 0x960000;

// Gives a view into the caller's text, so that text must outlive the result. Blank or empty input
// gives an empty view.
std::u16string_view tpTrim(std::u16string_view s)
{
    const size_t a = s.find_first_not_of(u" \t");
    if (a == s.npos)
        return {};
    return s.substr(a, s.find_last_not_of(u" \t") - a + 1);
}

struct TpPkt {
    double e = 0, n = 0;
};

// State for one run. The options are held by reference and must outlive the object; the two halves
// of the centre line text are split out once, in the constructor.
class TpJobb {
public:
    TpJobb(CTirbo& f, const TP_VALG& v) : f_(f), v_(v), h_(v.bredde * 0.5), T_(v.prosent / 100.0)
    {
        TP_DelMidtlinje(v.midtlinje, &navn_, &verdi_);
    }
    TP_RESULTAT Kjor();

private:
    using Nokkel = std::pair<LC_FILADM*, int32_t>;
    uint8_t& merke(const LC_BGR& b) { return merker_[{b.pFil, b.lNr}]; }
    // Looks up without inserting, so a group that was never marked reads as 0 and fails every bit
    // test.
    uint8_t merkeAv(const LC_BGR& b) const
    {
        const auto i = merker_.find({b.pFil, b.lNr});
        return i == merker_.end() ? 0 : i->second;
    }
    // Latches: once the callback has answered true it is not asked again, and the loops at each
    // level stop on the same answer.
    bool avbrutt()
    {
        if (!res_.avbrutt && v_.avbrutt && v_.avbrutt())
            res_.avbrutt = true;
        return res_.avbrutt;
    }
    bool iArbeid(double e, double n) const
    {
        return e >= v_.minOst && e <= v_.maxOst && n >= v_.minNord && n <= v_.maxNord;
    }
    void markor(const TpPkt& p, int32_t s, uint32_t rgb) const
    {
        if (v_.tegnMarkor)
            v_.tegnMarkor(p.e, p.n, s, rgb);
    }
    void merkGrupper();
    bool apneCsv(LC_FILADM* fil);
    bool apneProfilfil();
    std::vector<TpPkt> punkter(const LC_BGR& b);
    double enhet(LC_FILADM* fil);
    // An unwalked centre line with its first (1) or last (2) point at p.
    int finnNeste(const TpPkt& p, double q, LC_BGR* linje);
    void kjede(const LC_BGR& linje);
    void langsLinje(const LC_BGR& linje, bool bakover);
    bool profil(const TpPkt& p, const TpPkt& q1, const TpPkt& q2);
    std::optional<double> kryssing(const TpPkt& ende, const TpPkt& p);
    void leggTilTverrprofil(const LC_BGR& linje);

    CTirbo& f_;
    const TP_VALG& v_;
    double h_, T_;
    std::u16string navn_, verdi_;
    std::map<Nokkel, uint8_t> merker_;
    TP_RESULTAT res_;
    // Distance from the start of the next segment to the next profile; reset for each chain,
    // carried across segments and lines within it.
    double offset_ = 0.0;
    // Where the last walked line ended, seen in the walking direction; the next line of the chain
    // is searched for here.
    TpPkt ende_;
    CRapportFil csv_;
    std::ofstream profilfil_;
    double profilEnhet_ = 0.01;
    // The GINFO line of the latest profile, empty when that profile was not made, so nothing is
    // then added to the centre line.
    std::u16string sisteTekst_;
    // Runs on through all chains and files, so a profile has the same number in the CSV, the SOSI
    // file and the GINFO line.
    int32_t nr_ = 1;
};

// Falls back to 0.01 when the base gives no positive unit, since the result is used both as a
// search tolerance and as a divisor.
double TpJobb::enhet(LC_FILADM* fil)
{
    int16_t hvor = 0;
    double e = 0.0;
    f_.LC_GetCurEnhet(fil, &hvor, &e, nullptr, nullptr);
    return e > 0 ? e : 0.01;
}

// Copies the points out, so the result survives later reads; the group itself becomes the current
// one as a side effect. Point numbers in the base start at 1, the vector at 0.
std::vector<TpPkt> TpJobb::punkter(const LC_BGR& b)
{
    int32_t ant = 0;
    f_.LC_RxGr(&b, LC_LES_RB, nullptr, &ant, nullptr);
    std::vector<TpPkt> p(static_cast<size_t>(std::max(ant, 0)));
    for (int32_t i = 1; i <= ant; ++i)
        f_.LC_GetTK(i, &p[static_cast<size_t>(i - 1)].e, &p[static_cast<size_t>(i - 1)].n);
    return p;
}

// Gives each usable line in the work area a role bit (centre or other) and, where possible, a
// shape bit. Deleted groups, groups with fewer than two points and types outside the line range
// get no entry, and so take no part later.
void TpJobb::merkGrupper()
{
    LC_GEOSOK s;
    f_.LC_SokOmr(&s, v_.minOst, v_.minNord, v_.maxOst, v_.maxNord);
    LC_BGR b;
    for (int16_t ok = f_.LC_SokFoerste(&s, &b); ok; ok = f_.LC_SokNeste(&s, &b)) {
        if (b.lNr <= 0 || (v_.gruppeErMed && !v_.gruppeErMed(b)))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = f_.LC_RxGr(&b, LC_LES_RB, &antGi, &antPkt, &info);
        if ((info & GI_SLETTA) || antGi < 1 || antPkt < 2 || type < L_LINJE || type > L_BUEP)
            continue;
        uint8_t m = 0;
        const std::optional<std::u16string> verdi = KT_HentGiVerdi(f_, navn_);
        if (verdi) {
            const std::u16string_view ord = tpTrim(*verdi);
            // Only the first word of the group's value counts: with "Veg" asked for, a value of
            // "Veg 2" is still a centre line.
            m = ord.substr(0, ord.find(u' ')) == verdi_ ? tpMidt : tpAnnen;
        } else {
            m = tpAnnen;
        }
        if (type == L_LINJE || type == L_KURVE) {
            m |= tpRett;
        } else {
            double ce = 0, cn = 0, r = 0, st = 0, sv = 0;
            int16_t feil = 0;
            // An arc that cannot be computed gets no shape bit: it gives no crossings, and as a
            // centre line no profiles, though a chain still passes through it.
            if (f_.LC_BeregnBue(0, &ce, &cn, &r, &st, &sv, &feil))
                m |= tpBue;
        }
        merke(b) = m;
    }
    f_.LC_AvsluttSok(&s);
}

// Switches the report to the given file's own CSV, closing the one before; false means it could
// not be made or opened, and the run then stops.
bool TpJobb::apneCsv(LC_FILADM* fil)
{
    csv_.Lukk();
    const std::u16string navn = f_.LC_GetFiNa(fil);
    // A missing report is made here, not refused.
    if (!LagRapportFil(navn, u".csv", false))
        return false;
    csv_ = AapneRapfil(navn, u".csv");
    if (!csv_.Aapen())
        return false;
    csv_.Skriv(TP_CSV_HODE);
    return true;
}

bool TpJobb::apneProfilfil()
{
    LC_FILADM* forste = nullptr;
    f_.LC_InitNextFil(&forste);
    if (!f_.LC_NextFil(&forste, false))
        return false;
    profilEnhet_ = enhet(forste);
    const std::filesystem::path sti = UT_TilPath(v_.dataKatalog) / "Profiler.sos";
    profilfil_.open(sti, std::ios::binary | std::ios::trunc);
    if (!profilfil_)
        return false;
    // The head of the foreground's first file, in UTF-8.
    int16_t antGi = 0;
    // Group 0 is the file head, which is why the marking skips numbers of 0 and below.
    const LC_BGR hode{forste, 0};
    f_.LC_RxGr(&hode, LC_LES_RB, &antGi, nullptr, nullptr);
    std::u16string s = u"\xFEFF";
    for (int16_t l = 1; l <= antGi; ++l) {
        const std::u16string linje = f_.LC_GetGi(l);
        // The text is written as UTF-8 whatever the source uses, so a copied character set line
        // would be wrong and is replaced.
        s += tpTrim(linje).rfind(u"..TEGNSETT", 0) == 0 ? u"..TEGNSETT UTF-8" : linje;
        s += u"\r\n";
    }
    profilfil_ << UT_TilUtf8(s);
    return static_cast<bool>(profilfil_);
}

// Returns 0 when nothing is found. Walked lines have lost their centre bit and cannot be found
// again, which is what brings a chain to an end.
int TpJobb::finnNeste(const TpPkt& p, double q, LC_BGR* linje)
{
    LC_GEOSOK s;
    f_.LC_SokOmr(&s, p.e - q, p.n - q, p.e + q, p.n + q);
    LC_BGR b;
    int funn = 0;
    for (int16_t ok = f_.LC_SokFoerste(&s, &b); ok && !funn; ok = f_.LC_SokNeste(&s, &b)) {
        if (!(merkeAv(b) & tpMidt))
            continue;
        const auto pk = punkter(b);
        if (pk.empty())
            continue;
        if (GM_LikeKoordinater(pk.front().e, pk.front().n, p.e, p.n, q))
            funn = 1;
        else if (GM_LikeKoordinater(pk.back().e, pk.back().n, p.e, p.n, q))
            funn = 2;
        // Copied out at once, because the loop step moves b on before the condition ends the
        // search.
        if (funn)
            *linje = b;
    }
    f_.LC_AvsluttSok(&s);
    return funn;
}

// Walks a whole chain if this line is one of its ends, otherwise leaves it for later. The
// tolerance is one unit of the first line's file and is kept for the entire chain.
void TpJobb::kjede(const LC_BGR& linje)
{
    offset_ = 0.0;
    const auto pk = punkter(linje);
    const double q = enhet(linje.pFil);
    // Cleared first so the line is not found as its own neighbour. Only the centre bit goes; the
    // shape bits are still needed for the walk.
    merke(linje) &= static_cast<uint8_t>(~tpMidt);
    LC_BGR annen;
    if (finnNeste(pk.front(), q, &annen)) {
        if (finnNeste(pk.back(), q, &annen)) {
            merke(linje) |= tpMidt;  // inside a chain: walked from its end
            return;
        }
        markor(pk.back(), 2000, tpMarkorFarge);
        // The front has a neighbour and the back is free, so the walk starts at the back and runs
        // towards the front.
        langsLinje(linje, true);
    } else {
        markor(pk.front(), 2000, tpMarkorFarge);
        langsLinje(linje, false);
    }
    LC_BGR neste;
    for (int r = finnNeste(ende_, q, &neste); r && !avbrutt(); r = finnNeste(ende_, q, &neste)) {
        merke(neste) &= static_cast<uint8_t>(~tpMidt);
        markor(ende_, 1000, tpMarkorFarge);
        // A hit on the neighbour's last point means it is entered from behind and must be walked
        // in reverse.
        langsLinje(neste, r == 2);
    }
}

// The crossing searches have made other groups current, so the centre line is read again before
// the line is appended.
void TpJobb::leggTilTverrprofil(const LC_BGR& linje)
{
    if (!v_.alleProfiler || sisteTekst_.empty())
        return;
    f_.LC_RxGr(&linje, LC_LES_RB, nullptr, nullptr, nullptr);
    const int16_t l = f_.LC_AppGiL();
    if (l >= 2) {
        f_.LC_PutGi(l, sisteTekst_);
        f_.LC_WxGr(LC_SKRIV_VENT);
    }
}

// Makes the profiles of one line and leaves offset_ and ende_ ready for the next line in the
// chain.
void TpJobb::langsLinje(const LC_BGR& linje, bool bakover)
{
    if (v_.alleProfiler) {
        f_.LC_RxGr(&linje, LC_LES_RB, nullptr, nullptr, nullptr);
        // Lines from an earlier run are removed before new ones are added; otherwise they would
        // pile up.
        if (KT_SlettGiLinjer(f_, u"..TVERRPROFIL") > 0)
            f_.LC_WxGr(LC_SKRIV_VENT);
    }
    auto pk = punkter(linje);
    if (bakover)
        std::reverse(pk.begin(), pk.end());
    const double s = v_.avstand;
    if (merkeAv(linje) & tpRett) {
        for (size_t i = 1; i < pk.size() && !avbrutt(); ++i) {
            const TpPkt a = pk[i - 1], b = pk[i];
            const double dE = b.e - a.e, dN = b.n - a.n, L = std::hypot(dE, dN);
            // A segment of no length has no direction and would divide by zero; the offset is left
            // as it is.
            if (L <= 0)
                continue;
            // -1 means no profile on this segment; 0 cannot be used, as it is a valid position at
            // the start.
            double siste = -1;
            // A spacing of zero or less gives no profiles; without that test the loop would never
            // end.
            for (double d = offset_; d <= L && s > 0; d += s) {
                const double t = d / L, k = h_ / L;
                const TpPkt p{a.e + t * dE, a.n + t * dN};
                // The direction is turned a quarter and scaled to half the width. Walking due
                // east, side 1 ends to the north (left) and side 2 to the south.
                profil(p, {p.e - dN * k, p.n + dE * k}, {p.e + dN * k, p.n - dE * k});
                leggTilTverrprofil(linje);
                siste = d;
            }
            // Spacing 10 on a segment of 25 from offset 0 gives profiles at 0, 10 and 20, and the
            // next offset is 10 - (25 - 20) = 5. A following segment of 3 is too short for any and
            // leaves 5 - 3 = 2.
            offset_ = siste >= 0 ? s - (L - siste) : offset_ - L;
        }
    } else if (merkeAv(linje) & tpBue) {
        // The arc is computed from the current group, so this line must be the one read last.
        f_.LC_RxGr(&linje, LC_LES_RB, nullptr, nullptr, nullptr);
        double ce = 0, cn = 0, R = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        if (f_.LC_BeregnBue(bakover ? 1 : 0, &ce, &cn, &R, &start, &sveip, &feil) && R > 0) {
            // The sweep is in radians, so length is radius times sweep: radius 50 and sweep 1.2
            // give 60. Its sign gives the turning direction, and d / R turns a distance along the
            // arc into an angle.
            const double lengde = R * std::fabs(sveip), fortegn = sveip < 0 ? -1.0 : 1.0;
            double siste = -1;
            for (double d = offset_; d <= lengde && s > 0 && !avbrutt(); d += s) {
                const double a = start + fortegn * d / R, c = std::cos(a), si = std::sin(a);
                const TpPkt p{ce + R * c, cn + R * si};
                const TpPkt inn{ce + (R - h_) * c, cn + (R - h_) * si}, ut{ce + (R + h_) * c, cn + (R + h_) * si};
                if (iArbeid(inn.e, inn.n) && iArbeid(ut.e, ut.n))
                    markor(p, 300, TP_GROENN);
                // Side 1 toward the centre, side 2 away from it.
                profil(p, inn, ut);
                leggTilTverrprofil(linje);
                siste = d;
            }
            offset_ = siste >= 0 ? s - (lengde - siste) : offset_ - lengde;
        }
    }
    // The points were reversed for a backward walk, so the last one is where the walk stopped in
    // both cases.
    if (!pk.empty())
        ende_ = pk.back();
}

// Distance from p on the centre line to the nearest crossing on the way out to q, or nothing if no
// line crosses. Only lines marked as other are candidates, so centre lines, walked or not, never
// count.
std::optional<double> TpJobb::kryssing(const TpPkt& q, const TpPkt& p)
{
    const double minE = std::min(q.e, p.e), maxE = std::max(q.e, p.e);
    const double minN = std::min(q.n, p.n), maxN = std::max(q.n, p.n);
    auto iRekt = [&](double e, double n) {
        // A profile running due north or east makes a rectangle without width or height; the small
        // margin keeps rounding from rejecting points on it.
        const double eps = 1e-9;
        return e >= minE - eps && e <= maxE + eps && n >= minN - eps && n <= maxN + eps;
    };
    LC_GEOSOK s;
    f_.LC_SokOmr(&s, minE, minN, maxE, maxN);
    LC_BGR b;
    double best = 99999999999.0;
    std::optional<TpPkt> funn;
    for (int16_t ok = f_.LC_SokFoerste(&s, &b); ok; ok = f_.LC_SokNeste(&s, &b)) {
        const uint8_t m = merkeAv(b);
        if (!(m & tpAnnen) || (v_.gruppeErMed && !v_.gruppeErMed(b)))
            continue;
        std::optional<TpPkt> k;
        if (m & tpRett) {
            const auto pk = punkter(b);
            for (size_t i = 1; i < pk.size() && !k; ++i) {
                double x = 0, y = 0;
                if (GM_SkjaeringSegmenter(pk[i - 1].e, pk[i - 1].n, pk[i].e, pk[i].n, q.e, q.n, p.e, p.n, &x, &y))
                    k = TpPkt{x, y};
            }
        } else if (m & tpBue) {
            f_.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            GM_BUE bue{};
            int16_t feil = 0;
            if (f_.LC_BeregnBue(0, &bue.sentrumOst, &bue.sentrumNord, &bue.radius, &bue.start, &bue.sveip, &feil)) {
                double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
                const int ant = GM_SkjaeringSirkelLinje(bue, q.e, q.n, p.e, p.n, &e1, &n1, &e2, &n2);
                // The circle's crossings are accepted only inside the rectangle spanned by p and
                // q, which for points on their common line means between the two.
                if (ant == 1 && iRekt(e1, n1))
                    k = TpPkt{e1, n1};
                else if (ant == 2) {
                    const bool forst = GM_Avstand(e1, n1, p.e, p.n) <= GM_Avstand(e2, n2, p.e, p.n);
                    const TpPkt naer = forst ? TpPkt{e1, n1} : TpPkt{e2, n2};
                    if (iRekt(naer.e, naer.n))
                        k = naer;
                }
            }
        }
        if (k) {
            const double d = GM_Avstand(k->e, k->n, p.e, p.n);
            if (d < best) {
                best = d;
                funn = k;
            }
        }
    }
    f_.LC_AvsluttSok(&s);
    if (!funn)
        return std::nullopt;
    markor(*funn, 400, 0xFF00FF);
    return best;
}

// Makes one profile from p out to q1 and q2. If either end is outside the work area nothing is
// output and no number is used, but the caller's stepping goes on unchanged.
bool TpJobb::profil(const TpPkt& p, const TpPkt& q1, const TpPkt& q2)
{
    sisteTekst_.clear();
    if (!iArbeid(q1.e, q1.n) || !iArbeid(q2.e, q2.n))
        return false;
    const std::optional<double> k1 = kryssing(q1, p), k2 = kryssing(q2, p);
    const double d1 = k1.value_or(0.0), d2 = k2.value_or(0.0);
    // Distances 4 and 6 give 2 / 10 = 0.2. With a crossing on one side only the ratio is 1, with
    // none it is set to 0.
    const double sum = d1 + d2, ratio = sum > 0 ? std::fabs(d2 - d1) / sum : 0.0;
    uint32_t rgb = 0;
    if (TP_Farge(k1 ? d1 : 0.0, k2 ? d2 : 0.0, T_, &rgb) && v_.tegnLinje) {
        v_.tegnLinje(p.e, p.n, q2.e, q2.n, rgb);
        v_.tegnLinje(p.e, p.n, q1.e, q1.n, rgb);
    }
    if (profilfil_.is_open()) {
        auto koord = [this](const TpPkt& x) {
            // SOSI puts north before east, as whole numbers of the file's unit: 1234.56 with unit
            // 0.01 becomes 123456.
            return UT_Fmt(u"..NØ\r\n%.0f %.0f\r\n", x.n / profilEnhet_, x.e / profilEnhet_);
        };
        profilfil_ << UT_TilUtf8(UT_Fmt(u".KURVE %ld:\r\n..OBJTYPE Profil\r\n..PROFILNR %ld\r\n..PROSENTDIFF %.3f\r\n",
                                        static_cast<long>(nr_), static_cast<long>(nr_), ratio) +
                                 koord(q2) + koord(q1));
    }
    if (csv_.Aapen() && v_.rapport)
        csv_.Skriv(TP_CsvRad(nr_, d1, d2, v_.komma));
    if (v_.alleProfiler)
        sisteTekst_ = UT_Fmt(u"..TVERRPROFIL %ld %.3f", static_cast<long>(nr_), ratio);
    ++nr_;
    ++res_.profiler;
    return true;
}

TP_RESULTAT TpJobb::Kjor()
{
    CTirboMasseEndring serie(f_);
    // Resetting comes before any report is opened, so it cannot hit one already in use by this
    // run.
    if (v_.rapport && v_.nullstill)
        LagRapportFiler(f_, u".csv", true);
    merkGrupper();
    if (v_.fremdrift)
        v_.fremdrift(0.0);
    LC_FILADM* aktuell = nullptr;
    {
        LC_BGR forste;
        f_.LC_InitNextBgr(&forste);
        if (f_.LC_NextBgr(&forste, false))
            aktuell = forste.pFil;
    }
    std::optional<std::u16string> stopp;
    // The first file's report is tried before any line is walked, so a locked CSV stops the run
    // before groups are changed.
    if (v_.rapport && aktuell && !apneCsv(aktuell))
        stopp = u"Beregne tverrprofiler, Avbrutt CSV-fil er Åpen ";
    if (!stopp && v_.profilfil && !apneProfilfil())
        stopp = UT_Fmt(u"Beregne tverrprofiler, Avbrutt %s er Åpen ", u"Profiler.sos");
    size_t antMidt = 0, gjort = 0;
    for (const auto& [_, m] : merker_)
        antMidt += (m & tpMidt) ? 1 : 0;
    if (!stopp) {
        LC_BGR b;
        f_.LC_InitNextBgr(&b);
        while (f_.LC_NextBgr(&b, false)) {
            if (merkeAv(b) & tpMidt) {
                // The report follows the file of the line that starts the chain; lines joined from
                // other files are reported there too.
                if (v_.rapport && b.pFil != aktuell && !apneCsv(b.pFil)) {
                    stopp = u"Beregne tverrprofiler, Avbrutt CSV-fil er Åpen ";
                    break;
                }
                aktuell = b.pFil;
                kjede(b);
                ++gjort;
                if (v_.fremdrift && antMidt > 0)
                    v_.fremdrift(100.0 * static_cast<double>(gjort) / static_cast<double>(antMidt));
            }
            if (avbrutt())
                break;
        }
    }
    csv_.Lukk();
    if (profilfil_.is_open()) {
        profilfil_ << ".SLUTT\r\n";
        profilfil_.close();
    }
    // Lines taken into a chain are not counted one by one, so the share may end below 100 and is
    // completed here.
    if (v_.fremdrift)
        v_.fremdrift(100.0);
    // A file that could not be opened takes precedence over a cancel in the result text.
    if (stopp)
        res_.tekst = *stopp;
    else if (res_.avbrutt)
        res_.tekst = u"Beregnet tverrprofiler,  - AVBRUTT";
    else
        res_.tekst = UT_Fmt(u"Beregnet tverrprofiler,  antall: %ld,  - OK", static_cast<long>(res_.profiler));
    serie.Avslutt();
    return res_;
}

} // namespace

// Splits at the first space: " objtype Veg" gives "OBJTYPE" and "Veg". Only the name is put in
// capitals; without a space the value is empty.
void TP_DelMidtlinje(std::u16string_view tekst, std::u16string* navn, std::u16string* verdi)
{
    const std::u16string_view t = tpTrim(tekst);
    const size_t b = t.find(u' ');
    std::u16string n(tpTrim(t.substr(0, b)));
    for (char16_t& c : n)
        c = UT_StorBokstav(c);
    *navn = n;
    *verdi = b == t.npos ? std::u16string() : std::u16string(tpTrim(t.substr(b + 1)));
}

// Zero or less means no crossing on that side. False, with rgb untouched, means the distances are
// exactly equal and the caller draws nothing. With 4 and 6 the ratio is 0.2, orange at a threshold
// of 0.1 and green at 0.25.
bool TP_Farge(double d1, double d2, double terskel, uint32_t* rgb)
{
    const bool k1 = d1 > 0, k2 = d2 > 0;
    if (!k1 && !k2) {
        *rgb = TP_BLAA;
        return true;
    }
    if (k1 != k2) {
        *rgb = TP_ROED;
        return true;
    }
    const double ratio = std::fabs(d2 - d1) / (d1 + d2);
    if (ratio == 0.0)
        return false;
    *rgb = ratio >= terskel ? TP_ORANSJE : TP_GROENN;
    return true;
}

std::u16string TP_CsvRad(int32_t nr, double d1, double d2, bool komma)
{
    const double diff = std::fabs(d2 - d1), sum = d1 + d2;
    std::u16string r = UT_Fmt(u"%ld;%.3f;%.3f;%.3f;%.3f", static_cast<long>(nr), d1, d2, diff, sum > 0 ? diff / sum : 0.0);
    // Fields are separated by semicolons, so every point can be swapped: number 3 with 4 and 6
    // becomes "3;4,000;6,000;2,000;0,200".
    if (komma)
        std::replace(r.begin(), r.end(), u'.', u',');
    return r + u"\n";
}

// Each call uses a new job, so marks are rebuilt and numbering starts at 1 again.
TP_RESULTAT TP_Tverrprofil(CTirbo& f, const TP_VALG& valg)
{
    TpJobb jobb(f, valg);
    return jobb.Kjor();
}
