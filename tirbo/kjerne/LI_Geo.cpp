// The geographical index: an R-tree of group rectangles with at most three
// children a node. The order of children and the split rule decide the order
// in which searches meet the groups. The seeds, the order of the children and
// the choice of a child follow the file base's rules; the split departs from
// them where a node would keep its seed alone: it takes the last candidate
// too (see splitt), so that rectangles in a row do not grow the tree a level
// for every other group. Searches then meet such groups in another order
// than the rules alone would give.
#include <algorithm>
#include <array>
#include <cstring>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "LI_Geo.h"
#include "LI_StorMinne.h"

namespace {

void tomOmr(double* r)
{
    r[0] = r[1] = LC_OMR_TOM_MIN;
    r[2] = r[3] = LC_OMR_TOM_MAX;
}

void utvid(double* r, const double* s)
{
    r[0] = std::min(r[0], s[0]);
    r[1] = std::min(r[1], s[1]);
    r[2] = std::max(r[2], s[2]);
    r[3] = std::max(r[3], s[3]);
}

double arealUnion(const double* a, const double* b)
{
    const double minA = std::min(a[0], b[0]), minN = std::min(a[1], b[1]);
    const double maxA = std::max(a[2], b[2]), maxN = std::max(a[3], b[3]);
    return (maxA - minA) * (maxN - minN);
}

struct Deling {
    int froe1;
    int froe2;
    std::array<bool, 4> gammel;  // true: the candidate stays in the old node
};

// The split of a full node: candidates 0..2 are the old children, 3 the new
// one.
Deling splitt(const std::array<const double*, 4>& r, bool nyKanVaereFroe2)
{
    // First seed: the greatest min east; the new one only when strictly greater.
    int froe1 = 0;
    for (int i = 1; i < 3; ++i)
        if (r[i][0] > r[froe1][0])
            froe1 = i;
    if (r[3][0] > r[froe1][0])
        froe1 = 3;
    // Second seed: the smallest max east among the other old ones.
    int froe2 = -1;
    for (int i = 0; i < 3; ++i)
        if (i != froe1 && (froe2 < 0 || r[i][2] < r[froe2][2]))
            froe2 = i;
    if (nyKanVaereFroe2 && froe1 != 3 && r[3][2] < r[froe2][2])
        froe2 = 3;

    std::array<bool, 4> gammel{};
    double omrGammel[4], omrNy[4];
    std::memcpy(omrGammel, r[froe1], sizeof omrGammel);
    std::memcpy(omrNy, r[froe2], sizeof omrNy);
    gammel[froe1] = true;
    gammel[froe2] = false;
    int antGammel = 1, sist = -1;
    for (int i = 0; i < 4; ++i) {
        if (i == froe1 || i == froe2)
            continue;
        if (arealUnion(omrNy, r[i]) > arealUnion(omrGammel, r[i])) {
            gammel[i] = true;
            utvid(omrGammel, r[i]);
            ++antGammel;
        } else {
            gammel[i] = false;
            utvid(omrNy, r[i]);
        }
        sist = i;
    }
    // A node left with its seed alone makes rectangles in a row (equal min
    // east, say) split the same way at every insertion: the tree then grows a
    // level for every other group. The last candidate goes with the lone
    // seed instead, so that each node keeps two.
    if (antGammel == 1 || antGammel == 3)
        gammel[sist] = !gammel[sist];
    return {froe1, froe2, gammel};
}

// Each node gets its seed first, then the other candidates in order.
std::array<int, 4> rekkefolge(const Deling& d)
{
    std::array<int, 4> r{d.froe1, d.froe2, 0, 0};
    size_t n = 2;
    for (int i = 0; i < 4; ++i)
        if (i != d.froe1 && i != d.froe2)
            r[n++] = i;
    return r;
}

void beregnNodeOmr(LI_GEO_NODE* n)
{
    tomOmr(n->dOmr);
    for (int i = 0; i < n->sAnt; ++i)
        utvid(n->dOmr, n->bBlad ? n->Element[i]->dOmr : n->Barn[i]->dOmr);
}

// Inserts below the node; returns the node's new sibling when it split.
std::unique_ptr<LI_GEO_NODE> settInn(LI_GEO_NODE* node, const double* omr, int32_t lNr,
                                     LI_GEO_ELEMENT** nyttEl)
{
    if (node->bBlad) {
        auto el = std::make_unique<LI_GEO_ELEMENT>();
        std::memcpy(el->dOmr, omr, sizeof el->dOmr);
        el->lNr = lNr;
        *nyttEl = el.get();
        if (node->sAnt < LI_GEO_MAX) {
            el->pNode = node;
            node->Element[node->sAnt++] = std::move(el);
            utvid(node->dOmr, omr);
            return nullptr;
        }
        std::array<std::unique_ptr<LI_GEO_ELEMENT>, 4> kand;
        for (int i = 0; i < 3; ++i)
            kand[i] = std::move(node->Element[i]);
        kand[3] = std::move(el);
        const Deling d = splitt({kand[0]->dOmr, kand[1]->dOmr, kand[2]->dOmr, kand[3]->dOmr}, true);
        auto ny = std::make_unique<LI_GEO_NODE>();
        ny->bBlad = true;
        ny->pForelder = node->pForelder;
        node->sAnt = 0;
        for (int i : rekkefolge(d)) {
            LI_GEO_NODE* mal = d.gammel[i] ? node : ny.get();
            kand[i]->pNode = mal;
            mal->Element[mal->sAnt++] = std::move(kand[i]);
        }
        beregnNodeOmr(node);
        beregnNodeOmr(ny.get());
        return ny;
    }

    // Choose the child whose rectangle grows to the smallest area.
    int valgt = 0;
    double best = arealUnion(node->Barn[0]->dOmr, omr);
    for (int i = 1; i < node->sAnt; ++i) {
        const double a = arealUnion(node->Barn[i]->dOmr, omr);
        if (a < best) {
            best = a;
            valgt = i;
        }
    }
    auto sosken = settInn(node->Barn[valgt].get(), omr, lNr, nyttEl);
    if (!sosken) {
        utvid(node->dOmr, omr);
        return nullptr;
    }
    if (node->sAnt < LI_GEO_MAX) {
        sosken->pForelder = node;
        node->Barn[node->sAnt++] = std::move(sosken);
        utvid(node->dOmr, omr);
        return nullptr;
    }
    std::array<std::unique_ptr<LI_GEO_NODE>, 4> kand;
    for (int i = 0; i < 3; ++i)
        kand[i] = std::move(node->Barn[i]);
    kand[3] = std::move(sosken);
    const Deling d = splitt({kand[0]->dOmr, kand[1]->dOmr, kand[2]->dOmr, kand[3]->dOmr}, false);
    auto ny = std::make_unique<LI_GEO_NODE>();
    ny->bBlad = false;
    ny->pForelder = node->pForelder;
    node->sAnt = 0;
    for (int i : rekkefolge(d)) {
        LI_GEO_NODE* mal = d.gammel[i] ? node : ny.get();
        kand[i]->pForelder = mal;
        mal->Barn[mal->sAnt++] = std::move(kand[i]);
    }
    beregnNodeOmr(node);
    beregnNodeOmr(ny.get());
    return ny;
}

bool overlapper(const double* a, const double* b)
{
    return a[0] <= b[2] && a[2] >= b[0] && a[1] <= b[3] && a[3] >= b[1];
}

void finn(const LI_GEO_NODE* n, const double* omr, std::vector<int32_t>& treff)
{
    if (!overlapper(n->dOmr, omr))
        return;
    for (int i = 0; i < n->sAnt; ++i) {
        if (n->bBlad) {
            if (overlapper(n->Element[i]->dOmr, omr))
                treff.push_back(n->Element[i]->lNr);
        } else {
            finn(n->Barn[i].get(), omr, treff);
        }
    }
}

LI_GEO_ELEMENT* settInnGeo(LC_FILADM* pFil, int32_t lNr, const double* omr)
{
    ++pFil->ulGeoEndring;
    if (!pFil->pGeoRN) {
        pFil->pGeoRN = std::make_unique<LI_GEO_NODE>();
        tomOmr(pFil->pGeoRN->dOmr);
    }
    LI_GEO_ELEMENT* el = nullptr;
    auto sosken = settInn(pFil->pGeoRN.get(), omr, lNr, &el);
    if (sosken) {
        auto rot = std::make_unique<LI_GEO_NODE>();
        rot->bBlad = false;
        std::unique_ptr<LI_GEO_NODE> gammel = std::move(pFil->pGeoRN);
        gammel->pForelder = rot.get();
        sosken->pForelder = rot.get();
        rot->Barn[0] = std::move(gammel);
        rot->Barn[1] = std::move(sosken);
        rot->sAnt = 2;
        beregnNodeOmr(rot.get());
        pFil->pGeoRN = std::move(rot);
    }
    return el;
}

void fjernGeo(LC_FILADM* pFil, LI_GEO_ELEMENT* el)
{
    if (!el)
        return;
    ++pFil->ulGeoEndring;
    if (el->lNr >= 0 && pFil->pIdx && el->lNr < static_cast<int32_t>(pFil->pIdx->Grt.size())) {
        LC_GRTAB_LINJE& g = pFil->pIdx->Grt[el->lNr];
        if (g.pGeo == el)
            g.pGeo = nullptr;
    }
    LI_GEO_NODE* node = el->pNode;
    int i = 0;
    while (i < node->sAnt && node->Element[i].get() != el)
        ++i;
    if (i == node->sAnt)
        throw std::logic_error("geographical element is not in its leaf");
    for (; i + 1 < node->sAnt; ++i)
        node->Element[i] = std::move(node->Element[i + 1]);
    node->Element[--node->sAnt].reset();

    while (node->sAnt == 0) {
        LI_GEO_NODE* forelder = node->pForelder;
        if (!forelder) {
            node->bBlad = true;
            tomOmr(node->dOmr);
            return;
        }
        int j = 0;
        while (j < forelder->sAnt && forelder->Barn[j].get() != node)
            ++j;
        for (; j + 1 < forelder->sAnt; ++j)
            forelder->Barn[j] = std::move(forelder->Barn[j + 1]);
        forelder->Barn[--forelder->sAnt].reset();
        node = forelder;
    }
    beregnNodeOmr(node);
}


} // namespace

const double* LI_VentendeOmr(const LC_FILADM* pFil, int32_t lNr)
{
    if (!pFil->GeoFil.empty()) {
        // A reopen's rectangles: nothing else waits.
        const size_t k = static_cast<size_t>(lNr) * 4;
        if (lNr < 0 || k >= pFil->GeoFil.size())
            return nullptr;
        const double* o = &pFil->GeoFil[k];
        return o[2] != LI_GEO_INGEN ? o : nullptr;
    }
    if (lNr < 0 || static_cast<size_t>(lNr) >= pFil->GeoVentSiste.size())
        return nullptr;
    const int32_t k = pFil->GeoVentSiste[static_cast<size_t>(lNr)];
    return k >= 0 ? pFil->GeoVent[static_cast<size_t>(k)].dOmr : nullptr;
}

void LI_ByggGeo(LC_FILADM* pFil)
{
    if (!pFil->GeoFil.empty()) {
        // Straight from a reopen's rectangles, in group order as they would
        // have waited; there is no tree yet.
        const auto fil = std::move(pFil->GeoFil);
        pFil->GeoFil = {};
        if (!pFil->pIdx)
            return;
        auto& grt = pFil->pIdx->Grt;
        const size_t ant = grt.size();
        LI_GeoPoster(fil, [&](int32_t i, const double* o) {
            if (static_cast<size_t>(i) < ant)
                grt[static_cast<size_t>(i)].pGeo = settInnGeo(pFil, i, o);
        });
        // Stand-ins of a lost page stay with the file when the mapping goes.
        pFil->bKartFeil |= fil.KartFeilet();
        return;
    }
    if (pFil->GeoVent.empty())
        return;
    const auto vent = std::move(pFil->GeoVent);
    pFil->GeoVent = {};
    pFil->GeoVentSiste = {};
    const int32_t ant = pFil->pIdx ? static_cast<int32_t>(pFil->pIdx->Grt.size()) : 0;
    for (const LI_GEO_VENT& v : vent) {
        if (v.lNr < 0 || v.lNr >= ant)
            continue;
        LC_GRTAB_LINJE& g = pFil->pIdx->Grt[static_cast<size_t>(v.lNr)];
        fjernGeo(pFil, g.pGeo);
        g.pGeo = settInnGeo(pFil, v.lNr, v.dOmr);
    }
}

void LI_VentGeo(LC_FILADM* pFil, int32_t lNr, const double* omr)
{
    if (lNr < 0)
        return;
    // Called once a group as a file is first read, when there is no file.
    if (!pFil->GeoFil.empty())
        LI_LesGeoFil(pFil);
    ++pFil->ulGeoEndring;
    auto& siste = pFil->GeoVentSiste;
    if (static_cast<size_t>(lNr) >= siste.size()) {
        const size_t n = static_cast<size_t>(lNr) + 1;
        siste.resize(LI_VoksIPlassen(n, std::max(n, 2 * siste.size()), siste.capacity()), -1);
    }
    pFil->GeoVentSiste[static_cast<size_t>(lNr)] = static_cast<int32_t>(pFil->GeoVent.size());
    LI_GEO_VENT v;
    v.lNr = lNr;
    std::memcpy(v.dOmr, omr, sizeof v.dOmr);
    pFil->GeoVent.push_back(v);
}

bool LI_HarGeo(LC_FILADM* pFil)
{
    for (size_t k = 2; k < pFil->GeoFil.size(); k += 4)
        if (pFil->GeoFil[k] != LI_GEO_INGEN)
            return true;
    // None in a reopen's: as when they are noted, which is nothing.
    LI_LesGeoFil(pFil);
    return pFil->pGeoRN || !pFil->GeoVent.empty();
}

void LI_FinnGeo(LC_FILADM* pFil, const double* omr, std::vector<int32_t>& treff)
{
    LI_ByggGeo(pFil);
    if (pFil->pGeoRN)
        finn(pFil->pGeoRN.get(), omr, treff);
}

LI_GEO_ELEMENT* CTirbo::LI_GetGeo(LC_FILADM* pFil, int32_t lNr)
{
    LI_ByggGeo(pFil);
    return LI_GetGrt(pFil, lNr)->pGeo;
}

const double* CTirbo::LI_GetGeoOmr(LC_FILADM* pFil, int32_t lNr)
{
    if (const double* omr = LI_VentendeOmr(pFil, lNr))
        return omr;
    const LI_GEO_ELEMENT* el = LI_GetGrt(pFil, lNr)->pGeo;
    return el ? el->dOmr : nullptr;
}

LI_GEO_ELEMENT* CTirbo::LI_InsertGeo(LC_FILADM* pFil, int32_t lNr, const double* omr)
{
    LI_ByggGeo(pFil);
    return settInnGeo(pFil, lNr, omr);
}

void CTirbo::LI_FjernGeo(LC_FILADM* pFil, LI_GEO_ELEMENT* el)
{
    fjernGeo(pFil, el);
}

void CTirbo::LI_FrigiGeo(std::unique_ptr<LI_GEO_NODE>& node)
{
    node.reset();
}

bool CTirbo::LI_BeregnGeo(double* omr)
{
    const int32_t ant = LC_AntPkt();
    if (ant <= 0)
        return false;
    const int16_t navn = m_pAktGrt->sGrNavn;
    bool bue = false;
    if (navn == L_BUE || navn == L_BUEP || navn == L_SIRKEL || navn == L_SIRKELP) {
        double ce, cn, r, s, sv;
        int16_t feil = 0;
        if (LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil)) {
            GM_BueOmr(ce, cn, r, s, sv, &omr[0], &omr[1], &omr[2], &omr[3]);
            bue = true;
        } else if (navn == L_BUE) {
            HL_Logg(UT_Fmt(u"Ulovlig forhold mellom koordinater og radius i: %s : %s\n", m_AktBgr.pFil->Navn,
                           LC_GetGiPeker(1)));
        }
    }
    if (!bue) {
        tomOmr(omr);
        const double* a = m_pOst.get();
        const double* n = m_pNord.get();
        for (int32_t i = 0; i < ant; ++i) {
            omr[0] = std::min(omr[0], a[i]);
            omr[1] = std::min(omr[1], n[i]);
            omr[2] = std::max(omr[2], a[i]);
            omr[3] = std::max(omr[3], n[i]);
        }
    }
    const double enhet = m_AktBgr.pFil->TransPar.Enhet;
    omr[0] -= enhet;
    omr[1] -= enhet;
    omr[2] += enhet;
    omr[3] += enhet;
    return true;
}

void CTirbo::LI_OppdaterGeo()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* grt = m_pAktGrt;
    double omr[4];
    if (m_bGeoVent && !grt->pGeo) {
        // A group read for the first time: its rectangle waits for the tree.
        if (!((grt->usInfo & GI_SLETTA) && grt->sAntGi == 0) && LI_BeregnGeo(omr))
            LI_VentGeo(pFil, m_AktBgr.lNr, omr);
        return;
    }
    LI_ByggGeo(pFil);
    if ((grt->usInfo & GI_SLETTA) && grt->sAntGi == 0) {
        LI_FjernGeo(pFil, grt->pGeo);
        return;
    }
    if (!LI_BeregnGeo(omr)) {
        LI_FjernGeo(pFil, grt->pGeo);
        return;
    }
    if (grt->pGeo && std::memcmp(grt->pGeo->dOmr, omr, sizeof omr) == 0)
        return;
    LI_FjernGeo(pFil, grt->pGeo);
    grt->pGeo = LI_InsertGeo(pFil, m_AktBgr.lNr, omr);
}

void CTirbo::flateStartOmr(LC_FILADM* pFil, int32_t nr, double* omr)
{
    if (const double* naa = LI_GetGeoOmr(pFil, nr)) {
        std::memcpy(omr, naa, 4 * sizeof(double));
    } else if (pFil->Omr[0] > pFil->Omr[2] || pFil->Omr[1] > pFil->Omr[3]) {
        // A file whose groups give its area has none yet: turned round, its
        // stand-ins would be the whole plane.
        tomOmr(omr);
    } else {
        omr[0] = pFil->Omr[2];
        omr[1] = pFil->Omr[3];
        omr[2] = pFil->Omr[0];
        omr[3] = pFil->Omr[1];
    }
}

void CTirbo::LI_OppdaterFlateGeo()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* grt = m_pAktGrt;
    const bool flate = grt->sGrNavn == L_FLATE || grt->sGrNavn == L_MULTIFLATE;
    if (!flate || (!(grt->usInfo & GI_REF) && grt->lAntPkt == 0)) {
        if (pFil->pIdx)
            LI_ClrBtNr(pFil, m_AktBgr.lNr, 27);
        return;
    }
    if (!m_bGeoVent)
        LI_ByggGeo(pFil);
    double omr[4];
    flateStartOmr(pFil, m_AktBgr.lNr, omr);
    // Reading the boundaries reads other groups into the buffer and back,
    // which leaves the buffer's table entry where it was.
    CTirboGeometriMultiFlate mf(this);
    bool lest = mf.Les();
    if (lest) {
        double o[4];
        mf.GetOmr(&o[0], &o[1], &o[2], &o[3]);
        // Boundaries of which no group could be found give no rectangle.
        lest = o[0] <= o[2] && o[1] <= o[3];
        if (lest)
            std::memcpy(omr, o, sizeof omr);
    }
    if (m_AktBgr.lNr < 0 || m_pAktGrt != grt)
        return;
    if (m_bGeoVent) {
        LI_VentGeo(pFil, m_AktBgr.lNr, omr);
    } else {
        LI_FjernGeo(pFil, grt->pGeo);
        grt->pGeo = LI_InsertGeo(pFil, m_AktBgr.lNr, omr);
    }
    if (lest)
        LI_SetBtNr(pFil, m_AktBgr.lNr, 27);
    else
        LI_ClrBtNr(pFil, m_AktBgr.lNr, 27);
}
