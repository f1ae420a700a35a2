/*
 * Checks whether circular arcs meet the lines and arcs that share their end points without a kink.
 * BT_SjekkBuetangentAll tags the groups in the window with bits 4, 5 and 6 and collects the arcs;
 * BT_SjekkGruppe then takes the tangent at both ends of each arc, and BT_SjekkNabo compares it
 * with the neighbours' directions. The calls share the bits and the current group in the base:
 * LC_RxGr reads a group, and the point and arc calls that follow take no group argument, so they
 * depend on the latest read. Deviations go to markers, a report and a result file.
 */
#include "BT_Buetangent.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "KP_Resultatfil.h"
#include "KP_Typenavn.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// A direction folded into 200..400: a tangent has no sense of direction.
double btBrett(double gon)
{
    // Both bounds are strict, so 200 and 400 stay as they are although they are the same
    // direction; BT_Vinkelavvik gives 0 between them.
    if (gon < 200.0)
        gon += 200.0;
    if (gon > 400.0)
        gon -= 200.0;
    return gon;
}

bool btErBue(int16_t type)
{
    return type == L_BUE || type == L_BUEP;
}

void btSkrivResultat(CTirbo& base, std::vector<KPX_RESULTATPUNKT>* resultat, const LC_BGR& bue, double ost,
                     double nord, int16_t type, int32_t snr, int32_t pnr, double avvik)
{
    // The dots in ginfo give the nesting level of each element. FILNAVN gets the file name without
    // folder and extension, and a null object type becomes an empty text.
    KPX_RESULTATPUNKT r;
    r.ost = ost;
    r.nord = nord;
    const std::u16string fil = base.LC_GetFiNa(bue.pFil);
    const char16_t* objtype = base.LC_GetObjtypeBgr(&bue);
    r.ginfo = {u"..OBJTYPE BuetangentInfo",
               u"..GRUPPE",
               u"...FILNAVN \"" + std::filesystem::path(fil).stem().u16string() + u"\"",
               std::u16string(u"...OBJTYPE ") + (objtype ? objtype : u""),
               std::u16string(u"...GEOMETRITYPE ") + KP_TypeNavn(type),
               UT_Fmt(u"...SERIENR %ld", snr),
               UT_Fmt(u"...PUNKTNR %ld", pnr),
               UT_Fmt(u"..INFORMASJON \"%ld %s: Tangent i punkt(%ld) avvik(%.4f gon) \"", snr, KP_TypeNavn(type), pnr,
                      avvik)};
    resultat->push_back(std::move(r));
}

} // namespace

double BT_Vinkelavvik(double a, double b)
{
    // Modulo 200 gon: 200.4 and 399.8 lie 0.6 apart.
    double d = std::fmod(std::fabs(a - b), 200.0);
    // The result lies in 0..100 gon, where 100 is a right angle: 250 and 350 give 100, while 210
    // and 390 give 180 and then 20.
    return std::min(d, 200.0 - d);
}

// Works on the current group, so the arc must have been read with LC_RxGr first. On failure it
// returns false and leaves -1 in retning, a value outside the folded range.
bool BT_Tangentretning(CTirbo& base, double ost, double nord, double* retning)
{
    *retning = -1.0;
    double ce = 0.0, cn = 0.0, r = 0.0, start = 0.0, sveip = 0.0, rad = 0.0;
    int16_t feil = 0;
    if (!base.LC_BeregnBue(0, &ce, &cn, &r, &start, &sveip, &feil))
        return false;
    GM_TangentVinkel(ce, cn, start, sveip, r, ost, nord, &rad);
    // From east counter-clockwise in radians to an azimuth in gon.
    double gon = std::fmod(100.0 - rad * 200.0 / std::numbers::pi, 400.0);
    if (gon < 0.0)
        gon += 400.0;
    *retning = btBrett(gon);
    return true;
}

bool BT_SjekkNabo(CTirbo& base, double ost, double nord, const LC_BGR& bue, double h, double t, double maksVinkel,
                  const std::function<bool(const LC_BGR&)>& gruppeErMed, double* maksAvvik, bool* ingenPartner)
{
    bool ok = true, moett = false;
    // The hits are copied and the search closed before any group is read, so the reads below do
    // not take place inside a running search.
    std::vector<LC_BGR> funnet;
    {
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, ost - h, nord - h, ost + h, nord + h);
        LC_BGR b;
        for (int16_t f = base.LC_SokFoerste(&sok, &b); f; f = base.LC_SokNeste(&sok, &b))
            if (!gruppeErMed || gruppeErMed(b))
                funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    for (const LC_BGR& b : funnet) {
        // Bit 6 marks the candidates. The caller has cleared it on the arc under test, which would
        // otherwise match its own end point.
        if (b.pFil != bue.pFil || !base.LC_GetBt(&b, 6))
            continue;
        int32_t antPkt = 0;
        base.LC_RxGr(&b, LC_LES_RB, nullptr, &antPkt, nullptr);
        if (antPkt < 2)
            continue;
        double e1 = 0.0, n1 = 0.0, en = 0.0, nn = 0.0;
        base.LC_GetTK(1, &e1, &n1);
        base.LC_GetTK(antPkt, &en, &nn);
        int32_t nabo = 0;
        // The box only finds candidates; an end must have exactly the same coordinates to count.
        // nabo is the point next to the shared end: 2 from the start, antPkt - 1 from the end, and
        // 0 means that neither end matches.
        if (e1 == ost && n1 == nord)
            nabo = 2;
        else if (en == ost && nn == nord)
            nabo = antPkt - 1;
        if (!nabo)
            continue;
        moett = true;
        double f = -1.0;
        if (base.LC_GetBt(&b, 5)) {
            double e = 0.0, n = 0.0;
            base.LC_GetTK(nabo, &e, &n);
            // A line's direction is that of its outermost segment, from the shared point to the
            // nearest point inside the line.
            f = btBrett(GM_RetningGon(ost, nord, e, n));
        } else if (base.LC_GetBt(&b, 4)) {
            // Uses the neighbour's arc, since b is the group read last.
            if (!BT_Tangentretning(base, ost, nord, &f))
                continue;
        } else {
            continue;
        }
        const double avvik = BT_Vinkelavvik(t, f);
        // A deviation equal to the limit fails: with a limit of 1.0, 0.9 passes and 1.0 does not.
        // The negated test also makes a NaN fail. maksAvvik grows only on failures, so the caller
        // must set it beforehand.
        if (!(avvik < maksVinkel)) {
            ok = false;
            *maksAvvik = std::max(*maksAvvik, avvik);
        }
    }
    *ingenPartner = !moett;
    return ok;
}

void BT_SjekkGruppe(CTirbo& base, const LC_BGR& bue, CRapportFil* rapport, std::vector<KPX_RESULTATPUNKT>* resultat,
                    int32_t* feil, const BT_VALG& valg)
{
    int32_t antPkt = 0;
    const int16_t type = base.LC_RxGr(&bue, LC_LES_RB, nullptr, &antPkt, nullptr);
    if (antPkt < 2)
        return;
    const int32_t snr = base.LC_GetSn();
    int16_t hvor = 2;
    // The unit of the data file becomes half the side of the search box around each end point.
    double u = 0.01;
    base.LC_GetCurEnhet(bue.pFil, &hvor, &u, nullptr, nullptr);
    struct Ende {
        int32_t pnr;
        double e, n, t;
        bool harT;
    } ender[2];
    ender[0].pnr = 1;
    ender[1].pnr = antPkt;
    // Points and tangents for both ends are stored before the neighbour check, because
    // BT_SjekkNabo reads other groups and so replaces the current one.
    for (Ende& en : ender) {
        base.LC_GetTK(en.pnr, &en.e, &en.n);
        en.harT = BT_Tangentretning(base, en.e, en.n, &en.t);
    }
    if (!ender[0].harT && !ender[1].harT)
        return;
    const std::u16string fil = base.LC_GetFiNa(bue.pFil);
    for (const Ende& en : ender) {
        if (!en.harT)
            continue;
        double avvik = 0.0;
        bool ingen = false;
        const bool ok = BT_SjekkNabo(base, en.e, en.n, bue, u, en.t, valg.maksVinkel, valg.gruppeErMed, &avvik, &ingen);
        if (!ok) {
            // Counts per end, not per neighbour: two bad neighbours at one end add 1 and report
            // the larger deviation, so an arc adds at most 2.
            ++*feil;
            if (valg.marker)
                valg.marker(en.e, en.n, BT_FARGE_FEIL, en.t);
            if (rapport && rapport->Aapen() && valg.rapportArbeidsliste)
                rapport->Skriv(UT_Fmt(u"\"%s\"(%ld)  %s: Tangent i punkt %ld avvik: %.4f gon\r\n", fil, snr,
                                      KP_TypeNavn(type), en.pnr, avvik));
            if (resultat && valg.rapportZozo)
                btSkrivResultat(base, resultat, bue, en.e, en.n, type, snr, en.pnr, avvik);
        } else if (!ingen && valg.marker) {
            valg.marker(en.e, en.n, BT_FARGE_OK, -1.0);
        }
    }
    // Makes the arc the current group again after the neighbour reads.
    base.LC_RxGr(&bue, LC_LES_RB, nullptr, nullptr, nullptr);
}

BT_RESULTAT BT_SjekkBuetangentAll(CTirbo& base, const BT_VALG& valg)
{
    BT_RESULTAT res;
    if (valg.rapportArbeidsliste)
        LagRapportFiler(base, u".fkb", valg.nullstillArbeidsliste);
    HL_StatusInfo(u"Sjekk, buetangent-skjæring  [Esc]=Avbryt");

    // The groups of the window: lines get bits 5 and 6, arcs 6 and 4.
    base.LC_ClrBtAlle(4, 5);
    std::vector<LC_BGR> buer;
    {
        const KPX_VINDU& v = valg.vindu;
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, v.minOst, v.minNord, v.maxOst, v.maxNord);
        LC_BGR b;
        std::vector<LC_BGR> funnet;
        for (int16_t f = base.LC_SokFoerste(&sok, &b); f; f = base.LC_SokNeste(&sok, &b))
            funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
        for (const LC_BGR& g : funnet) {
            if (valg.gruppeErMed && !valg.gruppeErMed(g))
                continue;
            int16_t antGi = 0;
            int32_t antPkt = 0;
            const int16_t type = base.LC_RxGr(&g, LC_LES_RB, &antGi, &antPkt, nullptr);
            if (antGi < 1 || antPkt < 2)
                continue;
            if (type == L_LINJE || type == L_KURVE) {
                base.LC_SetBt(&g, 5);
                base.LC_SetBt(&g, 6);
            } else if (btErBue(type)) {
                double ce, cn, r, s, sv;
                int16_t feil = 0;
                // An arc that cannot be computed is not put in buer, so its ends are not tested.
                if (base.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil)) {
                    base.LC_SetBt(&g, 6);
                    base.LC_SetBt(&g, 4);
                    buer.push_back(g);
                }
            }
        }
    }
    res.buer = static_cast<int32_t>(buer.size());
    if (valg.fremdrift)
        valg.fremdrift(0.0);

    // The result file beside the first arc's data file; the current folder
    // is never changed. One that is open in the base stops the test.
    std::u16string resSti;
    if (valg.rapportZozo && !buer.empty()) {
        resSti = KP_ResultatfilSti(base, buer.front().pFil, u"KpBuetangent_Res.sos");
        // Tested before the arcs are checked, so a blocked result file costs no run; the caller
        // still gets the number of arcs.
        if (base.LC_ErFilAapen(resSti)) {
            res.melding = UT_Fmt(u"Buetangent - sjekk: Avbrutt %s er åpen ", resSti);
            return res;
        }
    }
    std::vector<KPX_RESULTATPUNKT> resultat;
    CRapportFil rapport;
    int32_t testet = 0;
    for (const LC_BGR& b : buer) {
        // Polled before each arc. Breaking out keeps the deviations found so far, and they are
        // still written to the result file below.
        if (valg.avbrutt && valg.avbrutt()) {
            res.avbrutt = true;
            break;
        }
        // The report follows the arc's data file, so it is closed and opened anew each time the
        // file changes between two arcs.
        if (valg.rapportArbeidsliste && (!rapport.Aapen() || rapport.Datafil() != base.LC_GetFiNa(b.pFil))) {
            rapport.Lukk();
            rapport = AapneRapfil(base.LC_GetFiNa(b.pFil), u".fkb");
            HL_Logg(u"\nBT_SjekkBuetangentAll: RapFil " + std::u16string(base.LC_GetFiNa(b.pFil)));
        }
        // The bit is not set again, so a pair of arcs meeting at a point is compared once, when
        // the first of them is tested.
        base.LC_ClrBt(&b, 6);
        BT_SjekkGruppe(base, b, &rapport, &resultat, &res.feil, valg);
        // Reports every 20th arc: with 50 arcs, 40 percent after 20 and 80 after 40.
        if (++testet % 20 == 0 && valg.fremdrift)
            valg.fremdrift(100.0 * testet / static_cast<double>(buer.size()));
    }
    // The lower bound of 1 avoids dividing by zero when no arcs were found.
    if (valg.fremdrift)
        valg.fremdrift(100.0 * testet / std::max<double>(1.0, static_cast<double>(buer.size())));
    res.melding = res.avbrutt ? UT_Fmt(u"Buetangent - sjekk: Avbrutt av bruker;  %ld feil funnet.", res.feil)
                              : UT_Fmt(u"Buetangent - sjekk: Ferdig;  %ld feil funnet.", res.feil);
    rapport.Lukk();

    // A non-empty path implies at least one arc, which makes buer.front() valid here. The path is
    // returned in res only when the write succeeds; otherwise the message replaces the summary
    // above.
    if (!resSti.empty()) {
        std::u16string feil;
        if (KP_SkrivResultatfil(base, buer.front().pFil, resSti, resultat, &feil))
            res.resultatfil = resSti;
        else
            res.melding = UT_Fmt(u"Buetangent - sjekk: Avbrutt %s er åpen ", resSti);
    }
    return res;
}
