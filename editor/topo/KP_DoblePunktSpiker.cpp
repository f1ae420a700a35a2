/*
 * Walks one line group point by point, comparing each point with the one before for double points
 * and with both neighbours for spikes, and reports or deletes what it finds. The point calls act
 * on the group in the base's buffer: KP_SjekkDoblePunktOgSpiker loads it and writes it back after
 * each removal, while KP_FramOgTilbake expects it to be loaded. Removals shift the later points
 * down, so the loop position and *antPkt must change together with the buffer.
 */
#include "KP_DoblePunktSpiker.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

bool dsIVindu(const KPX_VINDU& v, double e, double n)
{
    return e >= v.minOst && e <= v.maxOst && n >= v.minNord && n <= v.maxNord;
}

bool dsIRegion(const KP_DOBSPIK_VALG& valg, double e, double n)
{
    return !valg.iKontrollRegion || valg.iKontrollRegion(e, n);
}

// The serial number is read from the buffer, so the tested group must still be loaded. The file
// name loses its folder and extension here, unlike in the report lines.
KPX_RESULTATPUNKT dsResultat(CTirbo& base, const LC_BGR& bgr, int16_t type, const char16_t* objtype,
                             std::u16string pnrLinje, std::u16string info, double e, double n)
{
    KPX_RESULTATPUNKT r;
    r.ost = e;
    r.nord = n;
    r.ginfo.push_back(std::u16string(u"..OBJTYPE ") + objtype);
    r.ginfo.push_back(u"..GRUPPE_1");
    r.ginfo.push_back(u"...FILNAVN \"" + std::filesystem::path(std::u16string(base.LC_GetFiNa(bgr.pFil))).stem().u16string() +
                      u"\"");
    r.ginfo.push_back(std::u16string(u"...GEOMETRITYPE ") + (type == L_KURVE ? u"KURVE" : u"LINJE"));
    r.ginfo.push_back(UT_Fmt(u"...SERIENR %ld", base.LC_GetSn()));
    r.ginfo.push_back(std::move(pnrLinje));
    r.ginfo.push_back(std::move(info));
    return r;
}

} // namespace

bool KP_FramOgTilbake(CTirbo& base, int32_t antPkt, double enhet, const std::function<bool()>& avbrutt)
{
    // Five points compare 1 with 5 and 2 with 4, leaving the middle one free; four points also
    // need 2 and 3 to be equal.
    for (int32_t i = 1; i < antPkt + 1 - i; ++i) {
        // An abort answers true, the answer that holds back spike removal.
        if (avbrutt && avbrutt())
            return true;
        double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
        base.LC_GetTK(i, &e1, &n1);
        base.LC_GetTK(antPkt + 1 - i, &e2, &n2);
        if (!GM_LikeKoordinater(e1, n1, e2, n2, enhet))
            return false;
    }
    return true;
}

void KP_SjekkDoblePunktOgSpiker(CTirbo& base, const LC_BGR& bgr, int32_t* antPkt, const KP_DOBSPIK_VALG& valg,
                                KP_DOBSPIK_TELLER* teller, CRapportFil* rapport,
                                std::vector<KPX_RESULTATPUNKT>* resultat)
{
    int16_t antGi = 0;
    uint16_t info = 0;
    const int16_t type = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, antPkt, &info);
    int16_t hvor = 2;
    double u = 0.01, uh = 0.01;
    base.LC_GetCurEnhet(bgr.pFil, &hvor, &u, &uh, nullptr);
    const double R = std::fabs(valg.sokeradius);
    // Settled once, before any removal, since deleting points would change which ones pair up.
    const bool framOgTilbake = KP_FramOgTilbake(base, *antPkt, u, valg.avbrutt);
    const std::u16string fil = base.LC_GetFiNa(bgr.pFil);
    const int32_t sn = base.LC_GetSn();
    auto skriv = [&](const std::u16string& linje) {
        if (rapport && rapport->Aapen())
            rapport->Skriv(linje);
    };

    for (int32_t w = 2; w <= *antPkt;) {
        if (valg.avbrutt && valg.avbrutt())
            return;
        double e0 = 0, n0 = 0, e = 0, n = 0;
        base.LC_GetTK(w - 1, &e0, &n0);
        base.LC_GetTK(w, &e, &n);
        if (!dsIVindu(valg.vindu, e, n)) {
            ++w;
            continue;
        }
        // With unit 0.01 and search radius 0.02 each axis must differ by less than 0.025. The same
        // radius widens the height comparison below.
        if (valg.dobbelModus > 0 && std::fabs(e - e0) < u / 2 + R && std::fabs(n - n0) < u / 2 + R &&
            dsIRegion(valg, e, n)) {
            ++teller->dobleFunnet;
            const bool ulikPi = std::u16string(base.LC_GetPi(w)) != std::u16string(base.LC_GetPi(w - 1));
            const bool ulikH = !(std::fabs(base.LC_GetTH(w) - base.LC_GetTH(w - 1)) < uh / 2 + R);
            if (valg.dobbelModus == 2 && !ulikPi && !ulikH) {
                // At the end of the line the point before goes instead, so the line keeps its last
                // point. Elsewhere the next point moves into position w and is compared with the
                // same predecessor, so a run of equal points shrinks one by one.
                base.LC_DelKoL(w == *antPkt ? w - 1 : w, 1);
                --*antPkt;
                ++teller->dobleFjernet;
                base.LC_WxGr(LC_SKRIV_VENT);
                continue;  // the same position again
            }
            if (valg.marker)
                valg.marker(e, n);
            const char16_t* hva = ulikH && ulikPi ? u" (ulik høyde og PINFO)" : ulikH ? u" (ulik høyde)" : ulikPi ? u" (ulik PINFO)" : u"";
            const std::u16string tekst = UT_Fmt(u"Dobbelpunkt, punkt %d og %d%s.", w - 1, w, hva);
            skriv(UT_Fmt(u"\"%s\"(%d) : %s\r\n", fil, sn, tekst));
            if (resultat)
                resultat->push_back(dsResultat(base, bgr, type, u"Dobbeltpunkt", UT_Fmt(u"...PUNKTNR %ld  %ld", w - 1, w),
                                               u"..INFORMASJON \"" + tekst + u"\"", e, n));
        }
        if (valg.spikerModus > 0 && w < *antPkt) {
            double e2 = 0, n2 = 0;
            base.LC_GetTK(w + 1, &e2, &n2);
            const double c = GM_RetningGon(e0, n0, e, n);
            const double d = GM_RetningGon(e, n, e2, n2);
            // The turn is brought into 0 to 400 gon, where 200 is straight back. Directions 350
            // and then 140 give -210, which becomes 190, 10 gon from a full reversal; maksVinkel
            // must be greater than 10 to catch it.
            double delta = d - c;
            if (delta < 0)
                delta += 400.0;
            if (std::fabs(delta - 200.0) < valg.maksVinkel && dsIRegion(valg, e, n)) {
                ++teller->spikerFunnet;
                const int16_t kp = base.LC_GetKp(w);
                if (valg.spikerModus == 2 && (kp == 0 || kp == 997) && !framOgTilbake) {
                    base.LC_DelKoL(w, 1);
                    --*antPkt;
                    double ne = 0, nn = 0;
                    if (w <= *antPkt) {
                        // In A B C B D, deleting C brings the two Bs together, so the second goes
                        // too and the counter rises by one for both. Stepping back then tests the
                        // remaining B against its new neighbour D; the minimum of 2 keeps a
                        // predecessor available.
                        base.LC_GetTK(w, &ne, &nn);
                        if (std::fabs(ne - e0) < 0.00001 && std::fabs(nn - n0) < 0.00001) {
                            base.LC_DelKoL(w, 1);
                            --*antPkt;
                            w = std::max(2, w - 1);
                        }
                    }
                    ++teller->spikerFjernet;
                    base.LC_WxGr(LC_SKRIV_VENT);
                    continue;
                }
                if (valg.marker)
                    valg.marker(e, n);
                if (valg.strek) {
                    double se = e, sn = n;
                    GM_PolarPunkt(&se, &sn, d, valg.markerLengde);
                    valg.strek(e, n, se, sn);
                }
                skriv(framOgTilbake ? UT_Fmt(u"\"%s\"(%d) : Fram og tilbake linje i punkt %d\r\n", fil, sn, w)
                                    : UT_Fmt(u"\"%s\"(%d) : Spiker i punkt %d\r\n", fil, sn, w));
                if (resultat)
                    resultat->push_back(dsResultat(base, bgr, type, u"Spiker", UT_Fmt(u"...PUNKTNR %ld  %ld", w - 1, w),
                                                   UT_Fmt(u"..INFORMASJON \"Spiker, punkt %ld \"", w), e, n));
            }
        }
        ++w;
    }
}
