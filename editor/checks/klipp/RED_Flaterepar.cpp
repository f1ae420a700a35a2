/*
 * Repairs flagged surfaces in a scratch file, either by merging duplicate two-point lines that
 * follow each other in a surface's reference list, or by turning the surface into a point group
 * and building the area again from its lines. All the work goes through the one group buffer in
 * CTirbo: a group is read into it, changed there and written back. A helper that reads another
 * group replaces the buffer, so callers copy what they need first and read their group again
 * before changing it. Group lists are gathered before the work starts, so a group in them may be
 * gone when its turn comes.
 */
#include "RED_Flaterepar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "KP_Nettverk.h"
#include "KP_Parallelle.h"
#include "POL_Flategrupper.h"
#include "RED_Resultat.h"

namespace {

// frpBitUtvalg marks the groups that belong to the surface being built, and frpBitHuskUtvalg keeps
// its former state meanwhile. The other two bits are only read here and must be set beforehand.
constexpr int16_t frpBitUtvalg = 1;
constexpr int16_t frpBitByggFlate = 5;
constexpr int16_t frpBitKantkurve = 17;
constexpr int16_t frpBitHuskUtvalg = 21;

using FrpPunkt = std::pair<double, double>;

std::vector<FrpPunkt> frpPunkter(CTirbo& t)
{
    // Copies the points of the group in the buffer, from numbers starting at 1 to indexes starting
    // at 0. A group without points gives an empty vector, so front() and back() need a check
    // first.
    std::vector<FrpPunkt> p(static_cast<size_t>(std::max(t.LC_AntPkt(), 0)));
    for (int32_t i = 1; i <= t.LC_AntPkt(); ++i)
        t.LC_GetTK(i, &p[static_cast<size_t>(i - 1)].first, &p[static_cast<size_t>(i - 1)].second);
    return p;
}

std::vector<LC_BGR> frpGrupperNaer(CTirbo& t, LC_FILADM* fil, double x, double y, double r)
{
    LC_GEOSOK sok;
    // The area is a square reaching r to each side of the point. A hit only means that a group is
    // near; the callers test for themselves whether it concerns them.
    t.LC_SokOmr(&sok, x - r, y - r, x + r, y + r);
    std::vector<LC_BGR> ut;
    LC_BGR g;
    for (int16_t ok = t.LC_SokFoersteFil(&sok, fil, &g); ok; ok = t.LC_SokNesteFil(&sok, fil, &g))
        ut.push_back(g);
    // The search is run to its end and closed before the list is returned, so callers can rewrite
    // and delete groups while they go through it.
    t.LC_AvsluttSok(&sok);
    return ut;
}

// The reference array of the surface in the buffer.
std::vector<int32_t> frpLesRef(CTirbo& t)
{
    const int32_t ant = t.LC_AntallRef();
    // Room for at least one entry, so that data() can be passed even when there are no references.
    // A negative count from LC_GetRef gives an empty list.
    std::vector<int32_t> ref(static_cast<size_t>(std::max(ant, 1)));
    int16_t linje = 1, pos = 0;
    ref.resize(static_cast<size_t>(std::max(t.LC_GetRef(ref.data(), ant, &linje, &pos), 0)));
    return ref;
}

bool frpErMerke(int32_t r)
{
    // Island marks stand in the same array as the signed serial numbers, so an entry must be
    // tested here before its absolute value is taken as a serial number.
    return r == LC_REF_START || r == LC_REF_SLUTT;
}

// Groups of the file with the bit (the head left out), of the kind when given.
std::vector<LC_BGR> frpMedBit(CTirbo& t, LC_FILADM* fil, int16_t bit, int16_t navn)
{
    // Group numbers run from 1 up to and including the last. A navn of 0 takes every kind, and
    // groups with a negative kind are passed over.
    std::vector<LC_BGR> ut;
    for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
        const LC_BGR b{fil, n};
        if (!t.LC_GetBt(&b, bit))
            continue;
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || para.sGrNavn == L_HODE)
            continue;
        if (navn == 0 || para.sGrNavn == navn)
            ut.push_back(b);
    }
    return ut;
}

// Node joining at a point over the scratch file's groups alone, with the
// resolution as tolerance; the user's node settings are given back.
class FrpKnute {
public:
    // The settings are global, so they are copied in the initialiser list before the body changes
    // them. They stay changed as long as this object lives, which takes in the area building done
    // by FrpReparasjon.
    FrpKnute(CTirbo& t, LC_FILADM* kladd, double opp) : oppsett_(GP_Oppsett()), miljo_(GP_Miljo())
    {
        GP_OPPSETT& o = GP_Oppsett();
        o.toleranse = opp;
        o.toleranseKvadrat = opp * opp;
        o.beregningsModus = 0;
        GP_MILJO& m = GP_Miljo();
        m.forgrunn = &t;
        m.bakgrunn = nullptr;
        m.gruppeErMed = [kladd](CTirbo&, const LC_BGR& b) { return b.pFil == kladd; };
    }
    ~FrpKnute()
    {
        GP_Oppsett() = oppsett_;
        GP_Miljo() = miljo_;
    }
    // A copy would put the old settings back a second time when destroyed, perhaps over newer
    // ones.
    FrpKnute(const FrpKnute&) = delete;
    FrpKnute& operator=(const FrpKnute&) = delete;

    bool Knytt(double x, double y) { return KP_BeregnKnutepunkt(x, y); }

private:
    GP_OPPSETT oppsett_;
    GP_MILJO miljo_;
};

// Carries one run of rebuilding. kortLukket and midtpunkt work on whatever group is in the buffer,
// while methods that take a point or a group id read groups themselves and leave another one
// there.
class FrpReparasjon {
public:
    // A resolution that is zero or negative is replaced by 0.01, as it serves both as tolerance
    // and as search distance.
    FrpReparasjon(CTirbo& b, LC_FILADM* f, double o) : t(b), kladd(f), opp(o > 0.0 ? o : 0.01), knute(b, f, opp) {}

    bool lik(const FrpPunkt& a, const FrpPunkt& b) const
    {
        return GM_LikeKoordinater(a.first, a.second, b.first, b.second, opp);
    }

    std::vector<LC_BGR> medBit(int16_t bit, int16_t navn = 0) { return frpMedBit(t, kladd, bit, navn); }

    // A line in the buffer shorter than the resolution with equal ends.
    bool kortLukket()
    {
        if (t.LC_AntPkt() < 2)
            return false;
        const std::vector<FrpPunkt> p = frpPunkter(t);
        return t.LC_BeregnLengde() < opp && lik(p.front(), p.back());
    }

    // Every reference to the serial number (either sign) goes from the
    // surfaces near the point; a deleted group must not stay referred to.
    void fjernRef(int32_t snr, double x, double y)
    {
        for (const LC_BGR& f : RED_FlaterSomBruker(t, kladd, snr, x, y)) {
            if (t.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            std::vector<int32_t> ref = frpLesRef(t);
            // With serial number 12, the list 5, START, -12, SLUTT first becomes 5, START, SLUTT,
            // and the loop below then leaves only 5. After an erase i stays where it is, because
            // the following entries have moved down to it.
            std::erase_if(ref, [snr](int32_t r) { return !frpErMerke(r) && std::abs(r) == snr; });
            // An island left empty goes too.
            for (size_t i = 0; i + 1 < ref.size();)
                if (ref[i] == LC_REF_START && ref[i + 1] == LC_REF_SLUTT)
                    ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(i), ref.begin() + static_cast<std::ptrdiff_t>(i) + 2);
                else
                    ++i;
            t.LC_PutRef(ref.data(), static_cast<int32_t>(ref.size()));
            t.LC_WxGr(LC_SKRIV_VENT);
        }
    }

    // Short closed curves at the point lose their references and go.
    void fjernKorteLukkede(double x, double y)
    {
        for (const LC_BGR& b : frpGrupperNaer(t, kladd, x, y, opp)) {
            LC_GR_PARA para;
            if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || para.lAntPkt < 2 || !kortLukket())
                continue;
            // Taken now, because fjernRef fills the buffer with surfaces.
            const int32_t snr = t.LC_GetSn();
            fjernRef(snr, x, y);
            // LC_DelGr deletes the group in the buffer, so the curve must be read in again;
            // otherwise a surface just rewritten could go instead.
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                t.LC_DelGr();
        }
    }

    // Line ends that equal the point are set exactly onto it.
    void flyttEnder(double x, double y)
    {
        for (const LC_BGR& b : frpGrupperNaer(t, kladd, x, y, opp)) {
            LC_GR_PARA para;
            if (!t.LC_RxGrRec(&b, LC_LES_RB, &para) || para.sGrNavn < 0 || para.lAntPkt < 2)
                continue;
            bool endret = false;
            for (int32_t i : {1, t.LC_AntPkt()}) {
                double px, py;
                t.LC_GetTK(i, &px, &py);
                // An end already exactly on the point is not counted as a change, so untouched
                // groups are not written.
                if (lik({px, py}, {x, y}) && (px != x || py != y)) {
                    t.LC_PutTK(i, x, y);
                    endret = true;
                }
            }
            if (endret)
                t.LC_WxGr(LC_SKRIV_VENT);
        }
    }

    void knutepunkt(double x, double y)
    {
        // Goes in steps, each used only if the one before fails: join the node, remove short
        // closed curves and join again, and at last just move the line ends together.
        if (knute.Knytt(x, y))
            return;
        fjernKorteLukkede(x, y);
        if (!knute.Knytt(x, y))
            flyttEnder(x, y);
    }

    // The middle vertex of the line in the buffer.
    FrpPunkt midtpunkt()
    {
        FrpPunkt p;
        // Point numbers start at 1: five points give number 3, four give number 2. The group must
        // have at least one point.
        t.LC_GetTK((t.LC_AntPkt() + 1) / 2, &p.first, &p.second);
        return p;
    }

    void ryddKantkurver()
    {
        for (const LC_BGR& b : medBit(frpBitKantkurve)) {
            if (LJ_ErAvbrutt())
                return;
            // A node made for an earlier curve may have deleted this one, so a failed read just
            // moves on.
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || t.LC_AntPkt() < 1)
                continue;
            if (kortLukket()) {
                // The point is fetched while the curve is still in the buffer; the node is made
                // after the deletion, so the curve takes no part in it.
                const FrpPunkt m = midtpunkt();
                t.LC_DelGr();
                knutepunkt(m.first, m.second);
            } else {
                double x, y;
                t.LC_GetTK(1, &x, &y);
                fjernKorteLukkede(x, y);
                flyttEnder(x, y);
            }
        }
    }

    bool byggFlate(const LC_BGR& flate, const RED_FLATE_KONTEKST& k)
    {
        LC_GR_PARA para;
        // Unreadable, read-only and other kinds of groups are turned away before any bit is
        // changed.
        if (!t.LC_RxGrRec(&flate, LC_LES_RB, &para) || para.sGrNavn != L_FLATE || (para.usInfo & GI_READ_ONLY))
            return false;
        // The selection bit is borrowed for this surface, so its state is put aside before the
        // clearing below. The matching call at the end of the method brings it back.
        t.LC_KombinerBt(frpBitUtvalg, frpBitHuskUtvalg, 2);
        t.LC_ClrBtAlle(frpBitUtvalg, frpBitUtvalg);
        t.LC_ClrBtAlle(POL_BIT_VENSTRE, POL_BIT_HOYRE);

        // The surface, its boundaries, and the boundary curves through it.
        t.LC_SetBt(&flate, frpBitUtvalg);
        double omr[4] = {0, 0, 0, 0};
        {
            t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr);
            CTirboGeometriMultiFlate multi(&t);
            if (!multi.Les())
                return false;
            // The extent is kept outside the block, since it is needed for the window after the
            // surface has become a point group.
            multi.GetOmr(&omr[0], &omr[1], &omr[2], &omr[3]);
            for (int64_t i = 0; i < multi.AntallElementer(); ++i) {
                CTirboGeometriFlate* fl = multi.Flate(i);
                // The outer boundary and the islands are treated alike: the groups of their
                // elements are selected, and elements with a negative group number are passed
                // over.
                std::vector<CTirboGeometriTrase*> ringer{fl->Ytre()};
                for (const auto& oy : fl->Oyer())
                    ringer.push_back(oy.get());
                for (CTirboGeometriTrase* r : ringer)
                    for (int64_t e = 0; e < r->AntallElementer(); ++e)
                        if (r->Element(e)->Bgr.lNr >= 0)
                            t.LC_SetBt(&r->Element(e)->Bgr, frpBitUtvalg);
            }
            for (const LC_BGR& kurve : medBit(frpBitKantkurve)) {
                // Curves already selected as part of the boundary need no test.
                if (t.LC_GetBt(&kurve, frpBitUtvalg) || t.LC_RxGr(&kurve, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                    continue;
                const std::vector<FrpPunkt> p = frpPunkter(t);
                bool inni = p.size() >= 2;
                // A two-point line has no inner vertex, so its midpoint is tested: (0,0) to (10,4)
                // is tested at (5,2).
                if (p.size() == 2)
                    inni = multi.PunktIFlate((p[0].first + p[1].first) / 2, (p[0].second + p[1].second) / 2) == 1;
                // The end points are left out, as a curve through the surface may end on its
                // boundary. With five points, the second, third and fourth must all be inside.
                for (size_t i = 1; inni && i + 1 < p.size(); ++i)
                    inni = multi.PunktIFlate(p[i].first, p[i].second) == 1;
                if (inni)
                    t.LC_SetBt(&kurve, frpBitUtvalg);
            }
        }

        // The old surface becomes the point group that carries its attributes.
        t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr);
        double repX, repY;
        t.LC_GetTK(1, &repX, &repY);
        // The test needs the group while it is still a surface, so it comes before the conversion.
        // The answer decides at the end whether the point group is kept.
        const int16_t rep = t.LC_PunktIFlate(repX, repY);
        if (!POL_FlateTilPunkt(t))
            return false;

        // Short closed lines among the selected go, a node at their middle.
        for (const LC_BGR& b : medBit(frpBitUtvalg)) {
            LC_GR_PARA lp;
            // The point group that carries the attributes is itself selected, hence the test for
            // L_PUNKT.
            if (!t.LC_RxGrRec(&b, LC_LES_RB, &lp) || lp.lAntPkt < 2 || lp.sGrNavn == L_PUNKT || !kortLukket())
                continue;
            // The middle, the first point and the serial number are all fetched before fjernRef
            // replaces the buffer.
            const FrpPunkt m = midtpunkt();
            double x, y;
            t.LC_GetTK(1, &x, &y);
            const int32_t snr = t.LC_GetSn();
            fjernRef(snr, x, y);
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                t.LC_DelGr();
            knutepunkt(m.first, m.second);
        }

        // Area building over the selected lines, carried by the point group.
        const auto erValgt = [this](const LC_BGR& b) { return t.LC_GetBt(&b, frpBitUtvalg) != 0; };
        KP_NETTVERK nett(t);
        // Must be set before Bygg, which is to see the selected groups only. The filter reads the
        // bits at each call, so the selection has to stay in place until the new surfaces are
        // made.
        nett.GruppeErIUtvalg = erValgt;
        nett.Bygg(0, false);
        // A line with a loose end cannot close an area, so such lines leave the network before the
        // surfaces are built.
        nett.FjernLoseEnder();
        // The window is the extent widened by the resolution: 0 to 100 with 0.01 becomes -0.01 to
        // 100.01, so lines on the very edge are inside.
        POL_GRUPPE_KONTEKST gk;
        gk.pol.gruppeErIUtvalg = erValgt;
        gk.pol.oppsett.VisningsModus = 0;
        gk.standardRadius = opp;
        // The surface's own extent, not the view's.
        gk.vindu[0] = omr[0] - opp;
        gk.vindu[1] = omr[1] - opp;
        gk.vindu[2] = omr[2] + opp;
        gk.vindu[3] = omr[3] + opp;
        gk.tegnFlate = k.tegnFlate;
        // Made anew for each surface, so each starts from the same k.fargeFro.
        POL_Farger farger(k.fargeFro);
        POL_LagNyeFlater(t, nett, flate, false, false, true, gk, farger);

        // The old point was not inside its surface, so the point group goes once it has served the
        // building.
        if (rep == 0 && t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            t.LC_DelGr();
        t.LC_KombinerBt(frpBitHuskUtvalg, frpBitUtvalg, 1);
        return true;
    }

    // Members are initialised in this order, and knute is built from opp, so opp must stay before
    // it.
    CTirbo& t;
    LC_FILADM* kladd;
    double opp;
    FrpKnute knute;
};

// The two points of a two-point line, when it is one.
bool frpToPunkter(CTirbo& t, int32_t snr, LC_FILADM* fil, LC_BGR* bgr, FrpPunkt p[2])
{
    // Looks the line up by serial number; a negative answer means there is none. On success the
    // line is left in the buffer, and p is filled only then.
    const int32_t nr = t.LI_GetSnr(fil, snr);
    if (nr < 0)
        return false;
    *bgr = LC_BGR{fil, nr};
    LC_GR_PARA para;
    if (!t.LC_RxGrRec(bgr, LC_LES_RB, &para) || para.sGrNavn < 0 || para.lAntPkt != 2)
        return false;
    t.LC_GetTK(1, &p[0].first, &p[0].second);
    t.LC_GetTK(2, &p[1].first, &p[1].second);
    return true;
}

// Merges duplicates for one surface at a time. flate finds the pairs with duplikat, and slaaSammen
// moves the references and deletes lines, using harFriEnde and fjernPar to get rid of a line left
// hanging.
class FrpSammenslaing {
public:
    FrpSammenslaing(CTirbo& b, LC_FILADM* f, double o) : t(b), kladd(f), opp(o > 0.0 ? o : 0.01) {}

    bool lik(const FrpPunkt& a, const FrpPunkt& b) const
    {
        return GM_LikeKoordinater(a.first, a.second, b.first, b.second, opp);
    }

    // 1 same direction, -1 opposite, 0 not duplicates.
    int duplikat(int32_t snrA, int32_t snrB)
    {
        // The same line used twice in a list is no duplicate; merging it with itself would end in
        // deleting it.
        if (snrA == snrB)
            return 0;
        LC_BGR a, b;
        FrpPunkt pa[2], pb[2];
        if (!frpToPunkter(t, snrA, kladd, &a, pa) || !frpToPunkter(t, snrB, kladd, &b, pb))
            return 0;
        // Lines (0,0)-(10,0) and (0,0)-(10,0) give 1, while (0,0)-(10,0) and (10,0)-(0,0) give -1.
        // The sign decides how references are turned in slaaSammen.
        if (lik(pa[0], pb[0]) && lik(pa[1], pb[1]))
            return 1;
        if (lik(pa[0], pb[1]) && lik(pa[1], pb[0]))
            return -1;
        return 0;
    }

    // Whether B has a free end, A left out of the count.
    bool harFriEnde(const LC_BGR& a, const LC_BGR& b)
    {
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return false;
        // Copied out, because the search below reads the neighbours into the same buffer.
        const std::vector<FrpPunkt> pb = frpPunkter(t);
        for (const FrpPunkt& ende : {pb.front(), pb.back()}) {
            int antall = 0;
            for (const LC_BGR& g : frpGrupperNaer(t, kladd, ende.first, ende.second, kladd->TransPar.Enhet)) {
                LC_GR_PARA para;
                if (g == a || !t.LC_RxGrRec(&g, LC_LES_RB, &para) || para.sGrNavn < 0 || para.lAntPkt < 1 ||
                    para.sGrNavn == L_FLATE || para.sGrNavn == L_MULTIFLATE)
                    continue;
                const std::vector<FrpPunkt> p = frpPunkter(t);
                antall += lik(p.front(), ende) + (p.size() > 1 && lik(p.back(), ende));
            }
            // B is itself found at its end and counts one, so a count of exactly 1 means that
            // nothing else but perhaps A meets there.
            if (antall == 1)
                return true;
        }
        return false;
    }

    // Redirects A's references to B in the surfaces around A; true when a
    // pair of B's was removed from the last description treated.
    bool slaaSammen(int32_t snrA, int32_t snrB, bool sammeRetning)
    {
        const LC_BGR a{kladd, t.LI_GetSnr(kladd, snrA)}, b{kladd, t.LI_GetSnr(kladd, snrB)};
        if (t.LC_RxGr(&a, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return false;
        double x, y;
        t.LC_GetTK(1, &x, &y);
        bool parFjernet = false;
        for (const LC_BGR& f : frpGrupperNaer(t, kladd, x, y, kladd->TransPar.Enhet)) {
            LC_GR_PARA para;
            if (!t.LC_RxGrRec(&f, LC_LES_RB, &para) || !(para.usInfo & GI_REF))
                continue;
            std::vector<int32_t> ref = frpLesRef(t);
            bool endret = false;
            for (int32_t& r : ref)
                if (!frpErMerke(r) && std::abs(r) == snrA) {
                    // The sign tells the direction of use and must still fit the line. With snrB
                    // 9, a reference of -7 becomes -9 for equal directions and 9 for opposite
                    // ones; 7 becomes 9 and -9.
                    r = (r < 0) == sammeRetning ? -snrB : snrB;
                    endret = true;
                }
            if (!endret)
                continue;
            parFjernet = false;
            // With A gone, B would hang loose at the free end, and two neighbouring references to
            // it would only run out and back, so they are taken out of the list.
            if (harFriEnde(a, b))
                parFjernet = fjernPar(ref, snrB);
            // harFriEnde has replaced the buffer, so the surface is read again before its new
            // references are put in.
            t.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr);
            t.LC_PutRef(ref.data(), static_cast<int32_t>(ref.size()));
            t.LC_WxGr(LC_SKRIV_VENT);
        }
        // A goes only after the surfaces found around it have been redirected to B.
        if (t.LC_RxGr(&a, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            t.LC_DelGr();
        if (parFjernet && t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            t.LC_DelGr();
        return parFjernet;
    }

    // Removes one pair of neighbouring references to snr within a list
    // (the last and the first count as neighbours).
    static bool fjernPar(std::vector<int32_t>& ref, int32_t snr)
    {
        size_t start = 0;
        // Marks divide the array into lists, and neighbours are compared only within one list.
        while (start < ref.size()) {
            size_t slutt = start;
            while (slutt < ref.size() && !frpErMerke(ref[slutt]))
                ++slutt;
            const size_t n = slutt - start;
            for (size_t i = 0; n >= 2 && i < n; ++i) {
                size_t j = i + 1;
                // The last entry is compared with the first, so 9, 4, 5, -9 loses both its nines.
                // With two entries that pair has already been compared.
                if (j == n) {
                    if (n <= 2)
                        break;
                    j = 0;
                }
                if (std::abs(ref[start + i]) == snr && std::abs(ref[start + j]) == snr) {
                    // The higher position is erased first, so that the lower one is still right.
                    const size_t p = start + std::max(i, j), q = start + std::min(i, j);
                    ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(p));
                    ref.erase(ref.begin() + static_cast<std::ptrdiff_t>(q));
                    return true;
                }
            }
            start = slutt + 1;
        }
        return false;
    }

    // The reference lists (outer boundary, islands) of the surface.
    static std::vector<std::vector<int32_t>> lister(const std::vector<int32_t>& ref)
    {
        // The first list is the outer boundary, present even when empty. Signs are dropped: 3, -4,
        // START, 6, SLUTT gives the lists 3, 4 and 6.
        std::vector<std::vector<int32_t>> ut(1);
        for (int32_t r : ref) {
            if (r == LC_REF_START)
                ut.emplace_back();
            else if (r != LC_REF_SLUTT)
                ut.back().push_back(std::abs(r));
        }
        return ut;
    }

    int32_t flate(const LC_BGR& f)
    {
        int32_t antall = 0;
        // Each round reads the references anew, as a merge rewrites them. The limit ends the work
        // even if every round asked for another.
        for (int omganger = 0; omganger < 1000; ++omganger) {
            if (t.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                return antall;
            bool startPaaNytt = false;
            // The lists are copies of their own, so they survive the groups that duplikat and
            // slaaSammen read into the buffer.
            for (const std::vector<int32_t>& liste : lister(frpLesRef(t))) {
                for (size_t i = 1; i < liste.size() && !startPaaNytt; ++i) {
                    const int retning = duplikat(liste[i - 1], liste[i]);
                    if (retning == 0)
                        continue;
                    ++antall;
                    startPaaNytt = slaaSammen(liste[i - 1], liste[i], retning > 0);
                    if (!startPaaNytt)
                        break;  // the list read is stale; the rest waits for the next round
                }
                if (startPaaNytt)
                    break;
                // A ring closes from its last line to its first, so that pair is tested too. With
                // two lines the loop above has already compared them.
                if (liste.size() > 2) {
                    const int retning = duplikat(liste.back(), liste.front());
                    if (retning != 0) {
                        ++antall;
                        slaaSammen(liste.back(), liste.front(), retning > 0);
                    }
                }
            }
            if (!startPaaNytt)
                return antall;
        }
        return antall;
    }

    CTirbo& t;
    LC_FILADM* kladd;
    double opp;
};

} // namespace

int32_t RED_SlaaSammenToPunktslinjer(CTirbo& base, LC_FILADM* kladd, double opplosning)
{
    if (!kladd)
        return 0;
    FrpSammenslaing s(base, kladd, opplosning);
    int32_t antall = 0;
    for (const LC_BGR& f : frpMedBit(base, kladd, frpBitByggFlate, L_FLATE)) {
        // Stopping keeps the merges already made, and the count returned covers just those.
        if (LJ_ErAvbrutt())
            break;
        antall += s.flate(f);
    }
    return antall;
}

int32_t RED_ByggFlaterPaaNytt(CTirbo& base, LC_FILADM* kladd, double opplosning, const RED_FLATE_KONTEKST& k)
{
    if (!kladd)
        return 0;
    // Lives until the function returns, and its destructor then gives the user's node settings
    // back, also after a stop.
    FrpReparasjon r(base, kladd, opplosning);
    // Short closed curves go before any surface is rebuilt, so that they do not enter the
    // networks.
    r.ryddKantkurver();
    int32_t antall = 0;
    for (const LC_BGR& f : r.medBit(frpBitByggFlate, L_FLATE)) {
        if (LJ_ErAvbrutt())
            break;
        // Counts the flagged surfaces that were rebuilt, not the new surfaces that came out of
        // them.
        antall += r.byggFlate(f, k) ? 1 : 0;
    }
    return antall;
}
