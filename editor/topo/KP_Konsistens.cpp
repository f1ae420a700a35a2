/*
 * Checks that lines agree where they meet. End points and numbered inner points are compared with
 * coincident points for node number, PINFO and height, ends are tested for other nodes too close
 * by, and a last stage counts the lines at each node of a KP_NETTVERK. The base has one group
 * buffer, which a search overwrites with the groups it finds. Each check therefore copies the
 * tested point's values first, and loads its group again before reporting or stamping. PINFO is
 * compared through a list held by the GP_ functions, which must be filled before the search.
 */
#include "KP_Konsistens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CTirbo.h"
#include "GP_Knutepunkt.h"
#include "KP_Nettverk.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

constexpr double kSammeTol = 0.0001;  // coincident points
constexpr double kNodeTol = 0.01;     // the square searched at a node
constexpr double kIngenHoyde = -99999.0;

// An end point with one of these numbers skips the search, and on other points they count neither
// as a line nor as a near node. sjekkIndrePunkt does not ask, so an inner point with 900 still
// needs a match.
bool kpFri(int32_t kp)
{
    return kp == 900 || kp == 999;
}

// The state of one run.
struct KonsJobb {
    CTirbo& base;
    const KP_KONS_VALG& valg;
    KP_KONS_TELLERE& t;
    CRapportFil rapport;

    bool testetType(int16_t type) const
    {
        return (type >= L_LINJE && type <= L_BUEP) || (type == L_PUNKT && valg.knuteMotPunkt);
    }
    bool iRegion(double e, double n) const { return !valg.iKontrollRegion || valg.iKontrollRegion(e, n); }
    int16_t les(const LC_BGR& bgr, int32_t* antPkt = nullptr)
    {
        int16_t antGi = 0;
        int32_t ap = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &ap, &info);
        if (antPkt)
            *antPkt = ap;
        return type;
    }
    // The format must take file name, serial number and point number in that order. The serial
    // number is the buffered group's, so bgr has to be loaded.
    void skriv(const char16_t* format, const LC_BGR& bgr, int32_t pnr)
    {
        if (rapport.Aapen())
            rapport.Skriv(UT_Fmt(format, base.LC_GetFiNa(bgr.pFil), base.LC_GetSn(), pnr) + u"\r\n");
    }
    void merk(double e, double n, int16_t symbol) const
    {
        if (valg.marker)
            valg.marker(e, n, symbol);
    }
    // The buffer group is the tested one; the changed group is written back.
    void stemple(int32_t pnr, int32_t kp)
    {
        if (!valg.merkData)
            return;
        base.LC_PutKp(pnr, kp);
        base.LC_WxGr(LC_SKRIV_VENT);
    }

    // Calls f(bgr, type, antPkt) for the groups found in the square that take
    // part, with the found group read; f returns false to stop the search.
    template <class F>
    void sok(double e, double n, double r, F&& f)
    {
        // The tested group turns up in its own search too; callers know it by b == bgr. While f
        // runs, the buffer holds the found group, not the tested one.
        LC_GEOSOK s;
        base.LC_SokOmr(&s, e - r, n - r, e + r, n + r);
        LC_BGR b;
        for (int16_t funnet = base.LC_SokFoerste(&s, &b); funnet; funnet = base.LC_SokNeste(&s, &b)) {
            if (valg.gruppeErMed && !valg.gruppeErMed(b))
                continue;
            if (!berorer(b, e, n, r))
                continue;
            int32_t antPkt = 0;
            const int16_t type = les(b, &antPkt);
            if (antPkt < 1 || !testetType(type))
                continue;
            // Leaving by break lets the search be closed below in this case too.
            if (!f(b, type, antPkt))
                break;
        }
        base.LC_AvsluttSok(&s);
    }
    bool berorer(const LC_BGR& b, double e, double n, double r)
    {
        double minE = 0, minN = 0, maxE = 0, maxN = 0;
        if (!base.LC_GetGrWin(&b, &minE, &minN, &maxE, &maxN))
            return false;
        return !(maxE < e - r || minE > e + r || maxN < n - r || minN > n + r);
    }

    // Coincident points and near node points of one found group.
    struct Naerhet {
        int32_t like = 0;
        int32_t naereKp = 0;
    };
    // Coincident points count whatever their number, near ones only with a node number that is not
    // free. Callers object only when like is 0, so a group that also meets the tested point is not
    // called too near.
    Naerhet naerhet(bool egen, int32_t pnr, int32_t antPkt, double e, double n)
    {
        Naerhet r;
        for (int32_t p = 1; p <= antPkt; ++p) {
            if (egen && p == pnr)
                continue;
            double pe = 0, pn = 0;
            base.LC_GetTK(p, &pe, &pn);
            const double d = std::hypot(pe - e, pn - n);
            const int16_t kp = base.LC_GetKp(p);
            if (d < kSammeTol)
                ++r.like;
            else if (d < valg.toleranse && kp != 0 && !kpFri(kp))
                ++r.naereKp;
        }
        return r;
    }

    void sjekkEndepunkt(const LC_BGR& bgr, int32_t pnr);
    void sjekkIndrePunkt(const LC_BGR& bgr, int32_t pnr, double e, double n);
    void nabosjekk(const LC_BGR& bgr, int32_t pnr);
};

void KonsJobb::sjekkEndepunkt(const LC_BGR& bgr, int32_t pnr)
{
    const int16_t type = les(bgr);
    double e = 0, n = 0;
    base.LC_GetTK(pnr, &e, &n);
    const int16_t kp = base.LC_GetKp(pnr);
    const double hp = base.LC_GetHoyde(pnr);
    bool konsOk = true, hoydeOk = true, pinfoOk = true, avstandOk = true;
    GP_NullstillPinfo();
    const bool kurve = type == L_KURVE;
    GP_LeggTilPinfo(base.LC_GetPi(pnr) ? std::u16string_view(base.LC_GetPi(pnr)).substr(0, 128) : u"", false);
    if (kurve && GP_AntallPinfo() > 0)
        pinfoOk = false;

    if (kp == 0) {
        konsOk = false;
    } else if (!kpFri(kp)) {
        int32_t linjer = 0;
        sok(e, n, valg.toleranse, [&](const LC_BGR& b, int16_t btype, int32_t antPkt) {
            const bool egen = b == bgr;
            if (egen && antPkt < 2)
                return true;
            const Naerhet nh = naerhet(egen, pnr, antPkt, e, n);
            if (nh.naereKp > 0 && nh.like == 0)
                avstandOk = false;
            // The search reaches as far as toleranse for the sake of near nodes; coincident points
            // need only the small square, so groups farther off skip the point loop.
            if (berorer(b, e, n, kNodeTol)) {
                for (int32_t p = 1; p <= antPkt; ++p) {
                    if (egen && p == pnr)
                        continue;
                    double pe = 0, pn = 0;
                    base.LC_GetTK(p, &pe, &pn);
                    if (std::hypot(pe - e, pn - n) >= kSammeTol)
                        continue;
                    if (!kurve && btype != L_KURVE) {
                        const char16_t* pi = base.LC_GetPi(p);
                        if (!KP_PinfoStemmer(pi ? pi : u""))
                            pinfoOk = false;
                    }
                    const int16_t pkp = base.LC_GetKp(p);
                    if (pkp == 0)
                        konsOk = false;
                    else if (!kpFri(pkp))
                        ++linjer;
                    if (valg.hoydefeil && std::fabs(hp - base.LC_GetHoyde(p)) > kSammeTol)
                        hoydeOk = false;
                }
            }
            // Only a coincident point without a number ends the search. PINFO and height errors
            // let it run on, since a numbering error may still follow. The line count may then be
            // incomplete, but konsOk is already false.
            return konsOk;
        });
        // The tested end is not in the count, though the other end of a closed line is. With a
        // limit of 4, three others pass and four fail, making five in all. Zero means that no
        // other numbered point meets this one.
        if (linjer == 0 || linjer >= valg.antallLovlig)
            konsOk = false;
    }

    // The search left another group in the buffer, while the report and the stamp need the tested
    // one.
    les(bgr);
    if ((konsOk && hoydeOk && pinfoOk && avstandOk) || !iRegion(e, n))
        return;
    // The order decides which number remains, as each stamp replaces the one before: PINFO and
    // height errors together leave 994, and a distance error, coming last, leaves 998.
    if (!pinfoOk) {
        skriv(u"\"%s\"(%d) : Feil i pinfo i punkt %d.", bgr, pnr);
        merk(e, n, 1);
        ++t.pinfo;
        stemple(pnr, 993);
    }
    if (!konsOk) {
        skriv(u"\"%s\"(%d) : Konsistensfeil i punkt %d.", bgr, pnr);
        merk(e, n, 1);
        ++t.konsistens;
        stemple(pnr, 998);
    }
    if (!hoydeOk) {
        skriv(u"\"%s\"(%d) : Høydefeil i punkt %d.", bgr, pnr);
        merk(e, n, 5);
        ++t.hoyde;
        stemple(pnr, 994);
    }
    if (!avstandOk) {
        skriv(u"\"%s\"(%d) : Kp for nært annet Kp i punkt %d.", bgr, pnr);
        merk(e, n, 1);
        stemple(pnr, 998);
    }
}

void KonsJobb::sjekkIndrePunkt(const LC_BGR& bgr, int32_t pnr, double e, double n)
{
    const int16_t type = les(bgr);
    const int16_t kp = base.LC_GetKp(pnr);
    if (kp == 0)
        return;
    const double hp = valg.hoydefeil ? base.LC_GetHoyde(pnr) : kIngenHoyde;
    const char16_t* egenPi = base.LC_GetPi(pnr);
    const bool kurve = type == L_KURVE;
    bool pinfoOk = true, hoydeOk = true, treff = false;
    if (kurve) {
        // A curve must have no PINFO at all, so nothing is put in the list for comparison.
        pinfoOk = !egenPi || !*egenPi;
    } else {
        GP_NullstillPinfo();
        GP_LeggTilPinfo(egenPi ? egenPi : u"", false);
    }
    sok(e, n, kNodeTol, [&](const LC_BGR& b, int16_t btype, int32_t antPkt) {
        const bool egen = b == bgr;
        if (egen && antPkt < 2)
            return true;
        for (int32_t p = 1; p <= antPkt; ++p) {
            if (egen && p == pnr)
                continue;
            double pe = 0, pn = 0;
            base.LC_GetTK(p, &pe, &pn);
            if (std::fabs(pe - e) >= kSammeTol || std::fabs(pn - n) >= kSammeTol)
                continue;
            if (!kurve && btype != L_KURVE) {
                const char16_t* pi = base.LC_GetPi(p);
                if (!KP_PinfoStemmer(pi ? pi : u""))
                    pinfoOk = false;
            }
            // Inner points need a partner with exactly the same number, where ends accept any
            // number but 0. Heights are compared only when both exist, and PINFO is compared above
            // whatever the number.
            if (base.LC_GetKp(p) == kp) {
                treff = true;
                const double h = base.LC_GetHoyde(p);
                if (valg.hoydefeil && hp != kIngenHoyde && h != kIngenHoyde && std::fabs(hp - h) > kSammeTol)
                    hoydeOk = false;
            }
        }
        // The first group with a matching number ends the search, so later groups are not
        // compared.
        return !treff;
    });

    les(bgr);
    if ((pinfoOk && treff && hoydeOk && !valg.feilmeldKpInniGruppe) || !iRegion(e, n))
        return;
    if (!pinfoOk) {
        skriv(u"\"%s\"(%d) : Feil i pinfo i punkt %d.", bgr, pnr);
        merk(e, n, 1);
        ++t.pinfo;
        stemple(pnr, 993);
    }
    // With feilmeldKpInniGruppe set, a number inside a group is reported even when it has a match.
    // Both texts may be written for one point, but it is counted once.
    if (!treff || valg.feilmeldKpInniGruppe) {
        if (valg.feilmeldKpInniGruppe)
            skriv(u"\"%s\"(%d) : KP inni gruppe i punkt %d.", bgr, pnr);
        if (!treff)
            skriv(u"\"%s\"(%d) : Konsistensfeil i punkt %d.", bgr, pnr);
        merk(e, n, 1);
        ++t.konsistens;
        stemple(pnr, 998);
    }
    if (!hoydeOk) {
        skriv(u"\"%s\"(%d) : Høydefeil i punkt %d.", bgr, pnr);
        merk(e, n, 5);
        stemple(pnr, 994);
        ++t.hoyde;
    }
}

void KonsJobb::nabosjekk(const LC_BGR& bgr, int32_t pnr)
{
    les(bgr);
    const int16_t kp = base.LC_GetKp(pnr);
    if (kp == 0 || kpFri(kp))
        return;
    double e = 0, n = 0;
    base.LC_GetTK(pnr, &e, &n);
    bool funn = false;
    sok(e, n, valg.toleranse, [&](const LC_BGR& b, int16_t, int32_t antPkt) {
        const bool egen = b == bgr;
        if (egen && antPkt < 2)
            return true;
        const Naerhet nh = naerhet(egen, pnr, antPkt, e, n);
        // Each group overwrites the result, which works because the search stops at the first
        // finding.
        funn = nh.naereKp > 0 && nh.like == 0;
        return !funn;
    });
    les(bgr);
    if (!funn)
        return;
    skriv(u"\"%s\"(%d) : Kp for nært annet Kp i punkt %d.", bgr, pnr);
    merk(e, n, 1);
    ++t.nabo;
    stemple(pnr, 998);
}

bool iVindu(const KPX_VINDU& v, double e, double n)
{
    return e >= v.minOst && e <= v.maxOst && n >= v.minNord && n <= v.maxNord;
}

} // namespace

// The text is read as names starting with three dots, each followed by a blank and a value. From
// "...HREF 12 ...MEDIUM T" the first pass takes the name "...HREF" and the value "12", dropping
// the blank before the next name. The result depends on the list last filled with GP_LeggTilPinfo.
bool KP_PinfoStemmer(std::u16string_view pinfo)
{
    int16_t antall = 0;
    size_t pos = pinfo.find(u"...");
    while (pos != std::u16string_view::npos) {
        const size_t blank = pinfo.find(u' ', pos);
        const std::u16string_view navn = pinfo.substr(pos, blank == pinfo.npos ? pinfo.npos : blank - pos);
        const size_t neste = blank == pinfo.npos ? pinfo.npos : pinfo.find(u"...", blank);
        std::u16string_view verdi;
        if (blank != pinfo.npos) {
            size_t til = neste == pinfo.npos ? pinfo.size() : neste;
            if (neste != pinfo.npos && til > blank + 1 && pinfo[til - 1] == u' ')
                --til;
            verdi = pinfo.substr(blank + 1, til > blank + 1 ? til - blank - 1 : 0);
        }
        pos = neste;
        if (navn == u"...KVALITET")
            continue;
        ++antall;
        if (navn.size() < 4 || !GP_SjekkPinfo(navn, verdi, false))
            return false;
    }
    // Each element found has matched, so unequal counts mean that the list holds something this
    // text lacks, or the reverse. An empty text agrees only with an empty list.
    return antall == GP_AntallPinfo();
}

std::u16string KP_KonsSammendrag(const KP_KONS_VALG& valg, const KP_KONS_TELLERE& t)
{
    std::u16string s = u"Funnet: ";
    if (valg.konsistenssjekk)
        s += UT_Fmt(u" %ld kons.feil, %ld høydefeil, %ld pinfofeil", t.konsistens, t.hoyde, t.pinfo);
    // The comma depends on whether an earlier part was written: a neighbour check alone with 3
    // findings gives "Funnet: 3 nabofeil - FERDIG".
    if (valg.nabokontroll)
        s += (valg.konsistenssjekk ? u", " : u"") + UT_Fmt(u"%ld nabofeil", t.nabo);
    if (valg.maxAntallLinjer)
        s += (valg.konsistenssjekk || valg.nabokontroll ? u", " : u"") +
             UT_Fmt(u"%ld KP over maks antall linjer", t.linjer);
    s += t.avbrutt ? u" - AVBRUTT" : u" - FERDIG";
    return s;
}

std::u16string KP_Konsistenssjekk(CTirbo& base, const KP_KONS_VALG& innValg, KP_KONS_TELLERE* tellere)
{
    // A copy, so the limit can be adjusted without touching the caller's values. A limit of 1
    // would fail every end point that meets another.
    KP_KONS_VALG valg = innValg;
    valg.antallLovlig = std::clamp<int16_t>(valg.antallLovlig, 2, 25);
    KP_KONS_TELLERE t;
    KonsJobb jobb{base, valg, t, {}};
    // Once true the answer sticks and the poll is not asked again, so the loops, the network stage
    // and the summary all agree.
    auto avbrutt = [&] {
        if (!t.avbrutt && valg.avbrutt && valg.avbrutt())
            t.avbrutt = true;
        return t.avbrutt;
    };
    if (valg.lagRapport)
        LagRapportFiler(base, u".fkk", true);
    // The node numbers stamped reach the files in a few writes, not one each.
    CTirboJobbSkriving skriving(base);

    // The groups are listed before any is tested, because the tests search, load and write groups
    // themselves. The list also gives the total for the percentage.
    std::vector<LC_BGR> grupper;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false))
        if (!valg.gruppeErMed || valg.gruppeErMed(bgr))
            grupper.push_back(bgr);
    if (valg.fremdrift)
        valg.fremdrift(0.0);

    size_t testet = 0;
    for (const LC_BGR& g : grupper) {
        if (avbrutt())
            break;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_RxGr(&g, LC_LES_RB, &antGi, &antPkt, &info);
        if (antGi >= 1 && antPkt >= 1) {
            // The report is changed only when the data file differs from the previous group's, so
            // groups of one file in a row share one opening.
            if (valg.lagRapport && (!jobb.rapport.Aapen() || jobb.rapport.Datafil() != base.LC_GetFiNa(g.pFil)))
                jobb.rapport = AapneRapfil(base.LC_GetFiNa(g.pFil), u".fkk");
            if (jobb.testetType(type)) {
                // Loads the group again before each point, so the coordinates are its own whatever
                // the previous check left in the buffer.
                auto punkt = [&](int32_t p, double* e, double* n) {
                    jobb.les(g);
                    base.LC_GetTK(p, e, n);
                    return iVindu(valg.vindu, *e, *n);
                };
                double e = 0, n = 0;
                if (valg.konsistenssjekk) {
                    if (punkt(1, &e, &n))
                        jobb.sjekkEndepunkt(g, 1);
                    for (int32_t p = 2; p < antPkt; ++p)
                        if (punkt(p, &e, &n))
                            jobb.sjekkIndrePunkt(g, p, e, n);
                    // A group of one point was already tested as point 1, so it is not tested
                    // again as the last.
                    if (antPkt > 1 && punkt(antPkt, &e, &n))
                        jobb.sjekkEndepunkt(g, antPkt);
                }
                if (valg.nabokontroll) {
                    if (punkt(1, &e, &n))
                        jobb.nabosjekk(g, 1);
                    if (antPkt > 1 && punkt(antPkt, &e, &n))
                        jobb.nabosjekk(g, antPkt);
                }
            }
        }
        // Groups passed over count as well, so the percentage reaches 100.
        ++testet;
        if (valg.fremdrift)
            valg.fremdrift(100.0 * static_cast<double>(testet) / static_cast<double>(grupper.size()));
    }

    if (valg.maxAntallLinjer && !t.avbrutt) {
        KP_NETTVERK nett(base);
        nett.GruppeErIUtvalg = valg.gruppeErMed;
        nett.Bygg(1, true);
        for (const auto& node : nett.Noder()) {
            if (avbrutt())
                break;
            // All ends are counted here, so with a limit of 4 a node with 4 ends passes and one
            // with 5 is reported.
            if (node->ender.size() <= static_cast<size_t>(valg.antallLovlig) || node->ender.empty())
                continue;
            const KP_NETTENDE* ende = node->ender.front();
            // The node's own file, not the one of the last group visited.
            if (valg.lagRapport) {
                const std::u16string fil = base.LC_GetFiNa(ende->gruppe->bgr.pFil);
                if (!jobb.rapport.Aapen() || jobb.rapport.Datafil() != fil)
                    jobb.rapport = AapneRapfil(fil, u".fkk");
                // The serial number comes from the network's own record, since LC_GetSn answers
                // for whichever group is in the buffer.
                if (jobb.rapport.Aapen())
                    jobb.rapport.Skriv(UT_Fmt(u"\"%s\"(%d) : For mange linjer inn mot knutepunkt %d.\r\n", fil,
                                              ende->gruppe->serienr, ende->pnr));
            }
            jobb.merk(ende->ost, ende->nord, 1);
            ++t.linjer;
        }
    }
    if (valg.fremdrift)
        valg.fremdrift(100.0);
    // An abort leaves the loops by break and arrives here too, so the report is closed, the stamps
    // already made are completed and the counters are handed over.
    jobb.rapport.Lukk();
    skriving.Fullfor();
    if (tellere)
        *tellere = t;
    return KP_KonsSammendrag(valg, t);
}
