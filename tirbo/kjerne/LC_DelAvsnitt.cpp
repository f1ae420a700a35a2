// Cutting a line group into two groups, keeping arcs arcs where they still
// are, and the surfaces that use the group consistent.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "GM_Geometri.h"

namespace {

// The name line with another group name, the serial number kept.
std::u16string nyttNavn(std::u16string_view linje, std::u16string_view navn)
{
    const size_t p = linje.find(u' ');
    std::u16string t(navn);
    if (p != std::u16string_view::npos)
        t += linje.substr(p);
    return t;
}

} // namespace

namespace {

struct HelBue {
    bool har = false;
    bool stor = false;
    GM_BUE bue{};
};

// A .BUE part of a large arc may have become a small one: when its chord
// crosses the segment between the two centres, it is no longer large.
void sjekkStorBue(CTirbo& t, const HelBue& hel)
{
    double a1, n1, a2, n2, r;
    int16_t stor = 0;
    if (!hel.har || !hel.stor || !t.LC_GetBuePar(0, &a1, &n1, &a2, &n2, &r, &stor))
        return;
    double ce, cn, s, sv;
    if (!GM_BueSentrum(a1, n1, a2, n2, r, stor, &ce, &cn, &s, &sv))
        return;
    double x, y;
    if (GM_SkjaeringSegmenter(a1, n1, a2, n2, hel.bue.sentrumOst, hel.bue.sentrumNord, ce, cn, &x, &y))
        t.LC_PutGP(u"..STORBUE", u"0", nullptr);
}

// A .BUEP part with only its ends gets a middle point on the whole arc (at
// the angle given relative to the whole arc's start).
void settInnMidtpunkt(CTirbo& t, const HelBue& hel, double midtVinkel)
{
    if (t.LC_AntPkt() == 2 && hel.har) {
        const double v = hel.bue.start + midtVinkel;
        t.LC_InsKoL(2, 1);
        t.LC_PutTK(2, std::cos(v) * hel.bue.radius + hel.bue.sentrumOst,
                   std::sin(v) * hel.bue.radius + hel.bue.sentrumNord);
    }
}

// Whether a .BUEP part still is an arc that turns the way the whole arc did
// and bulges by at least one unit; else it becomes a .KURVE.
void sjekkBuep(CTirbo& t, const HelBue& hel)
{
    LC_FILADM* pFil = nullptr;
    t.LC_GetCurFil(&pFil);
    bool kurve = false;
    double ce, cn, r, s, sv;
    int16_t feil;
    if (!t.LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil) || sv * hel.bue.sveip < 0.0) {
        kurve = true;
    } else {
        double a1, n1, am, nm, a2, n2;
        t.LC_GetBuepPunkter(0, &a1, &n1, &am, &nm, &a2, &n2);
        double fe, fn;
        GM_Normalpunkt(a1, n1, a2, n2, am, nm, &fe, &fn);
        int16_t hvor = 2;
        double enhet = 0.0;
        t.LC_GetCurEnhet(pFil, &hvor, &enhet, nullptr, nullptr);
        kurve = GM_Avstand(am, nm, fe, fn) < enhet;
    }
    if (kurve)
        t.LC_PutGi(1, nyttNavn(t.LC_GetGiPeker(1), u".KURVE"));
}

} // namespace

bool CTirbo::LC_DelAvsnitt(int32_t a, int32_t b, LC_BGR* pNyBgr)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return false;
    const int32_t ant = LC_AntPkt();
    if (ant <= 0 || a < 2 || b >= ant || LC_RefererendeFlaggRH())
        return false;
    // Refused before the copy is made, not when the cut group is written.
    if (AvvisDelvisLest(u"(LC_DelAvsnitt)"))
        return false;

    // 1. What is cut, and its whole arc.
    const LC_BGR hel = m_AktBgr;
    LC_FILADM* pFil = hel.pFil;
    const int32_t snr = LC_GetSn();
    double omr[4];
    LC_GetGrWin(&hel, &omr[0], &omr[1], &omr[2], &omr[3]);
    const int16_t navn = m_pAktGrt->sGrNavn;
    HelBue bue;
    if (navn == L_BUE || navn == L_BUEP || navn == L_SIRKELP) {
        int16_t feil;
        bue.har = LC_BeregnBue(0, &bue.bue.sentrumOst, &bue.bue.sentrumNord, &bue.bue.radius, &bue.bue.start,
                               &bue.bue.sveip, &feil);
        bue.stor = bue.har && std::fabs(bue.bue.sveip) > std::numbers::pi;
        // A circle is computed turning counter-clockwise whatever way its
        // points run; its parts follow the points, so the whole circle must
        // too, or a part would take the rest of the circle.
        double p[6];
        if (bue.har && navn == L_SIRKELP && LC_GetSirkelpPunkter(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]) &&
            (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]) < 0.0)
            bue.bue.sveip = -bue.bue.sveip;
    }
    const uint32_t brukerBit = LI_GetBt(pFil, hel.lNr) & 0x07FFFFFEu;

    // 2. The copy: a new group with all of it.
    LC_BGR ny;
    int32_t nySnr = 0;
    if (LC_NyGr(pFil, u".LINJE", &ny, &nySnr) < 0)
        return false;
    int16_t antGi;
    int32_t antPkt;
    uint16_t info;
    LC_CopyGr(this, &hel, false, false, &antGi, &antPkt, &info);
    for (int16_t bit = 1; bit <= 26; ++bit)
        if (brukerBit & (1u << bit))
            LI_SetBtNr(pFil, ny.lNr, bit);
    nySnr = LC_GetSn();

    // 3. A circle becomes an arc that closes on its first point.
    if (navn == L_SIRKELP) {
        LC_PutGi(1, nyttNavn(LC_GetGiPeker(1), u".BUEP"));
        double e, n;
        LC_GetTK(1, &e, &n);
        const int16_t kp = LC_GetKp(1);
        const int32_t siste = LC_AppKoL();
        LC_PutTK(siste, e, n);
        if (kp)
            LC_PutKp(siste, kp);
    }

    // 4. The copy keeps b (or a, when b is not above it) to the last point.
    const int32_t fra = b > a ? b : a;
    if (fra > 1)
        LC_DelKoL(1, fra - 1);

    // 5 and 6. Arc parts.
    if (navn == L_BUE)
        sjekkStorBue(*this, bue);
    if (navn == L_BUEP || navn == L_SIRKELP) {
        double v1 = 0.0;
        double e, n;
        LC_GetTK(1, &e, &n);
        if (bue.har)
            GM_VinkelIBue(bue.bue.sentrumOst, bue.bue.sentrumNord, bue.bue.start, bue.bue.sveip, e, n, &v1);
        settInnMidtpunkt(*this, bue, (v1 + bue.bue.sveip) / 2.0);
        KlargjorKoordinater();
        sjekkBuep(*this, bue);
    }

    // 7.
    LC_WxGr(LC_SKRIV_VENT);
    *pNyBgr = ny;

    // 8. The surfaces of the file that use the group get the new part beside
    // it, in the same sense.
    if (snr > 0) {
        LC_GEOSOK sok;
        LC_SokOmrHeltall(&sok, omr[0], omr[1], omr[2], omr[3]);
        std::vector<LC_BGR> flater;
        LC_BGR g;
        for (int16_t ok = LC_SokFoersteMerket(&sok, &g); ok; ok = LC_SokNesteMerket(&sok, &g))
            if (g.pFil == pFil)
                flater.push_back(g);
        LC_AvsluttSok(&sok);
        for (const LC_BGR& f : flater) {
            if (LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            CTirboGeometriMultiFlate mf(this);
            if (!mf.Les())
                continue;
            bool endret = false;
            auto ring = [&](CTirboGeometriTrase& r) {
                for (int64_t i = 0; i < r.AntallElementer(); ++i) {
                    const CTirboGeometriElement* el = r.Element(i);
                    if (el->Snr != snr)
                        continue;
                    const int32_t retning = el->Retning;
                    auto nytt = std::make_unique<CTirboGeometriElement>(this, &ny, retning, nySnr);
                    r.SettInnElement(nytt, retning ? i : i + 1);
                    ++i;
                    endret = true;
                }
            };
            for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
                ring(*mf.Flate(i)->Ytre());
                for (const auto& oy : mf.Flate(i)->Oyer())
                    ring(*oy);
            }
            if (endret) {
                mf.SkrivRef();
                LC_WxGr(LC_SKRIV_VENT);
            }
        }
    }

    // 9. The group cut keeps its points to a.
    LC_RxGr(&hel, LC_LES_RB, nullptr, nullptr, nullptr);
    if (LC_AntPkt() > a)
        LC_DelKoL(a + 1, LC_AntPkt() - a);
    if (navn == L_SIRKELP)
        LC_PutGi(1, nyttNavn(LC_GetGiPeker(1), u".BUEP"));
    if (navn == L_BUE)
        sjekkStorBue(*this, bue);
    if (navn == L_BUEP || navn == L_SIRKELP) {
        double v2 = 0.0;
        if (bue.har && LC_AntPkt() >= 2) {
            double e, n;
            LC_GetTK(2, &e, &n);
            GM_VinkelIBue(bue.bue.sentrumOst, bue.bue.sentrumNord, bue.bue.start, bue.bue.sveip, e, n, &v2);
        }
        settInnMidtpunkt(*this, bue, v2 / 2.0);
        KlargjorKoordinater();
        sjekkBuep(*this, bue);
    }
    return true;
}
