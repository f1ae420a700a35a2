// Geographical search over the data files of the base (through the R-tree
// for small windows, else by a scan of all groups), the groups of windows in
// group order through a grid, the rectangle of a group, and the spatial tests: point on a group, ray crossings, a group
// touching a rectangle, point in a surface and the neighbours at node points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "GM_Geometri.h"
#include "LI_Geo.h"
#include "LI_RbKart.h"

namespace {

// East end of the horizontal ray that LC_TellKryssGr sends from the point. The ray stops there, so
// coordinates must stay well below this value for the crossings to be counted.
constexpr double STRAALE_SLUTT = 99999999999.0;

// Edges that only touch count as overlap. An empty rectangle, whose minimum is LC_OMR_TOM_MIN and
// above its maximum, meets no ordinary window, and a NaN on either side makes the test false, the
// opposite of moterVindu.
bool overlapperSok(const double* g, const LC_GEOSOK* s)
{
    return g[2] >= s->dMinOst && g[3] >= s->dMinNord && s->dMaxOst >= g[0] && s->dMaxNord >= g[1];
}

bool erBue(int16_t navn)
{
    return navn == L_BUE || navn == L_BUEP || navn == L_SIRKEL || navn == L_SIRKELP;
}

// The arc of the buffer group.
bool beregnBue(CTirbo& t, GM_BUE* b)
{
    int16_t feil = 0;
    return t.LC_BeregnBue(0, &b->sentrumOst, &b->sentrumNord, &b->radius, &b->start, &b->sveip, &feil);
}

} // namespace

// ---------------------------------------------------------------------------
// The search.

namespace {

// A group that a .TRASE group refers to and that the tests follow. Traces
// made of traces are not followed: a file whose trace refers to itself
// would otherwise send the tests round without end.
bool erTraseElement(CTirbo& t, const LC_BGR& r)
{
    // The range test must come first: callers pass the result of LI_GetSnr straight in, and only a
    // number inside the file may reach LI_GetGrt.
    return r.lNr >= 0 && r.lNr < r.pFil->lAntGr && t.LI_GetGrt(r.pFil, r.lNr)->sGrNavn != L_TRASE;
}

// A group is passed over when its sAntGi is 0, or when it is flagged while LC_GetGavloModus is 0.
// The number is held against both lAntGr and the size of Grt, since the table is indexed directly.
bool levende(const CTirbo& t, const LC_FILADM* pFil, int32_t nr)
{
    if (!pFil->pIdx || nr < 0 || nr >= pFil->lAntGr || nr >= static_cast<int32_t>(pFil->pIdx->Grt.size()))
        return false;
    const LC_GRTAB_LINJE& g = pFil->pIdx->Grt[static_cast<size_t>(nr)];
    return g.sAntGi != 0 && !(t.LC_GetGavloModus() == 0 && LC_ErFlaggetS(g));
}

} // namespace

// Only prepares the search: window, cleared hits and choice of method. LC_SokFoerste or one of its
// variants must follow before any group comes out.
void CTirbo::LC_SokOmr(LC_GEOSOK* sok, double minA, double minN, double maxA, double maxN)
{
    GM_NormaliserVindu(&minA, &minN, &maxA, &maxN);
    sok->dMinOst = minA;
    sok->dMinNord = minN;
    sok->dMaxOst = maxA;
    sok->dMaxNord = maxN;
    sok->Treff.clear();
    sok->Pos = 0;
    sok->bIGang = false;
    sok->Bgr = LC_BGR{};
    // The index pays only for windows narrower than a tenth of the base in
    // one direction; a larger one would fill a long hit list.
    sok->sType = LC_SOK_SKANN;
    const double* b = LC_GetBaseOmrHoyde();
    if (b && b[0] <= b[2] && b[1] <= b[3]) {
        // One narrow direction is enough. In a base of 1000 by 1000, a window of 50 by 900 uses
        // the index since 50 < 100, while 200 by 200 is scanned. With no valid base extent the
        // scan stands.
        if (maxA - minA < (b[2] - b[0]) / 10.0 || maxN - minN < (b[3] - b[1]) / 10.0)
            sok->sType = LC_SOK_INDEKS;
    }
}

void CTirbo::LC_SokOmrHeltall(LC_GEOSOK* sok, double minA, double minN, double maxA, double maxN)
{
    GM_NormaliserVindu(&minA, &minN, &maxA, &maxN);
    // Whole 32-bit numbers, held at the limits (not a number counts as 0).
    auto heltall = [](double v) {
        // The clamp comes before the cast because converting a double outside the 32-bit range is
        // undefined. NaN would pass through the clamp, so it is caught first.
        return std::isnan(v) ? 0.0 : static_cast<double>(static_cast<int32_t>(std::clamp(v, LC_OMR_TOM_MAX, LC_OMR_TOM_MIN)));
    };
    auto ned = [&](double v) { return heltall(std::floor(v)); };
    auto opp = [&](double v) { return heltall(std::ceil(v)); };
    // Rounds outwards, so that within the limits the window never shrinks: 10.2 to 20.7 becomes 10
    // to 21, and a minimum of -3.5 becomes -4. This relies on the corners having been put in order
    // above.
    LC_SokOmr(sok, ned(minA), ned(minN), opp(maxA), opp(maxN));
}

namespace {

// The next group of a scan after sok->Bgr that meets the window.
int16_t skannNeste(CTirbo& t, LC_GEOSOK* sok, LC_BGR* pBgr)
{
    // sok->Bgr is the cursor and keeps its place between calls, so each call goes on after the
    // group last returned.
    while (t.LC_NextBgr(&sok->Bgr, false)) {
        // A search in one file starts at that file's own groups, so the first group from another
        // file means the file is done.
        if (sok->pFil && sok->Bgr.pFil != sok->pFil)
            break;
        const double* omr = t.LI_GetGeoOmr(sok->Bgr.pFil, sok->Bgr.lNr);
        if (!omr || !overlapperSok(omr, sok))
            continue;
        // Bit 27 is the mark that the searches for marked groups filter on.
        if (sok->bMerket && !t.LI_GetBtNr(sok->Bgr.pFil, sok->Bgr.lNr, 27))
            continue;
        t.LI_SjekkKart(sok->Bgr.pFil, sok->Bgr.lNr);
        *pBgr = sok->Bgr;
        return 1;
    }
    // Without this a further call to neste would go on from the spent cursor instead of returning
    // 0.
    sok->bIGang = false;
    // The rectangles passed over were the files'.
    if (LI_KartVakt::NoenFeilet()) {
        LC_FILADM* f = nullptr;
        t.LC_InitNextFil(&f);
        while (t.LC_NextFil(&f, false))
            if (!sok->pFil || f == sok->pFil)
                t.LI_SjekkKart(f, -1);
    }
    return 0;
}

// Common start of the searches. The file and mark filters are stored in sok, so a scan can apply
// them again at each later step, while an index search applies them once here and keeps the result
// in Treff.
int16_t forste(CTirbo& t, LC_GEOSOK* sok, LC_FILADM* pFil, bool merket, LC_BGR* pBgr)
{
    sok->pFil = pFil;
    sok->bMerket = merket;
    sok->bIGang = true;
    sok->Treff.clear();
    sok->Pos = 0;
    if (sok->sType == LC_SOK_SKANN) {
        if (pFil) {
            // Number -1 stands before the first group, so the first step of the scan lands on
            // group 0.
            sok->Bgr = {pFil, -1};
        } else {
            t.LC_InitNextBgr(&sok->Bgr);
        }
        return skannNeste(t, sok, pBgr);
    }
    const double omr[4] = {sok->dMinOst, sok->dMinNord, sok->dMaxOst, sok->dMaxNord};
    std::vector<int32_t> nr;
    LC_FILADM* f = nullptr;
    t.LC_InitNextFil(&f);
    while (t.LC_NextFil(&f, false)) {
        if (pFil && f != pFil)
            continue;
        nr.clear();
        LI_FinnGeo(f, omr, nr);
        // The tree's numbers are filtered as they are collected, and neste hands them out without
        // testing again. Treff is therefore a snapshot from the start of the search: later changes
        // to marks or groups do not alter it.
        for (int32_t n : nr)
            if (levende(t, f, n) && (!merket || t.LI_GetBtNr(f, n, 27)))
                sok->Treff.push_back({f, n});
        t.LI_SjekkKart(f, -1);
    }
    if (sok->Treff.empty()) {
        sok->bIGang = false;
        return 0;
    }
    *pBgr = sok->Treff.front();
    return 1;
}

// Returns 0 until forste has found something, and again once the search has run out.
int16_t neste(CTirbo& t, LC_GEOSOK* sok, LC_BGR* pBgr)
{
    if (!sok->bIGang)
        return 0;
    if (sok->sType == LC_SOK_SKANN)
        return skannNeste(t, sok, pBgr);
    // Pos is the index of the hit last returned. With three hits it is 0 after forste, then 1 and
    // 2, and the next call sees 3 >= 3 and ends. Adding to Pos rather than subtracting from the
    // size keeps the test right for an empty list.
    if (sok->Pos + 1 >= sok->Treff.size()) {
        sok->Pos = sok->Treff.size();
        sok->bIGang = false;
        return 0;
    }
    *pBgr = sok->Treff[++sok->Pos];
    return 1;
}

} // namespace

int16_t CTirbo::LC_SokFoerste(LC_GEOSOK* sok, LC_BGR* pBgr)
{
    return forste(*this, sok, nullptr, false, pBgr);
}

int16_t CTirbo::LC_SokNeste(LC_GEOSOK* sok, LC_BGR* pBgr)
{
    return neste(*this, sok, pBgr);
}

int16_t CTirbo::LC_SokFoersteFil(LC_GEOSOK* sok, LC_FILADM* pFil, LC_BGR* pBgr)
{
    if (!LO_TestFilpeker(pFil, u"SokFoersteFil"))
        return 0;
    return forste(*this, sok, pFil, false, pBgr);
}

int16_t CTirbo::LC_SokNesteFil(LC_GEOSOK* sok, LC_FILADM* pFil, LC_BGR* pBgr)
{
    // The file must be the one the search was started with. On a mismatch the search is left
    // untouched and can still be continued with the right file.
    if (sok->pFil != pFil)
        return 0;
    return neste(*this, sok, pBgr);
}

int16_t CTirbo::LC_SokFoersteMerket(LC_GEOSOK* sok, LC_BGR* pBgr)
{
    return forste(*this, sok, nullptr, true, pBgr);
}

int16_t CTirbo::LC_SokNesteMerket(LC_GEOSOK* sok, LC_BGR* pBgr)
{
    // The mark filter already lies in sok or in the collected hits, so this step is the same as
    // LC_SokNeste.
    return neste(*this, sok, pBgr);
}

void CTirbo::LC_AvsluttSok(LC_GEOSOK* sok)
{
    // The window and sType are kept, so the same search can be started again without a new
    // LC_SokOmr.
    sok->Treff.clear();
    sok->Pos = 0;
    sok->bIGang = false;
}

namespace {

// A rectangle counts as meeting the window as the drawing's run over the
// base tests it.
bool moterVindu(const double* g, const std::array<double, 4>& s)
{
    // Written as a negation on purpose of the result: each comparison with NaN is false, so a
    // rectangle or window of NaN counts as meeting. Rewriting it as four positive comparisons
    // would change that.
    return !(g[2] < s[0] || g[0] > s[2] || g[3] < s[1] || g[1] > s[3]);
}

// Cells a group may cover before it goes to the list every search tests.
constexpr int64_t MAKS_CELLER = 64;
// Cells along a side of the grid at most, and the bits of half a cell's
// number: the grid's cells are ordered by a counting sort on each half.
constexpr int32_t MAKS_SIDE = 2048;
constexpr uint32_t HALV = 11;
// Two halves of 11 bits give 22 bits, or 4194304 cell numbers, exactly 2048 * 2048. Raising
// MAKS_SIDE without HALV stops the build here.
static_assert((int64_t{1} << (2 * HALV)) >= int64_t{MAKS_SIDE} * MAKS_SIDE);

// The cell of a coordinate along one axis, held to the grid: a monotone map,
// so that a rectangle meeting a window shares at least one cell with it.
int32_t celle(const LI_GEO_RUTENETT& r, int akse, double v)
{
    const int32_t ant = akse == 0 ? r.lKolonner : r.lRader;
    const double c = std::floor((v - r.dMin[akse]) / r.dCelle[akse]);
    // Clamped as a double before the cast, so far-off and infinite coordinates are handled too;
    // NaN must be kept out by the caller. With dMin 100, cell size 10 and 20 columns, 95 gives 0,
    // 137 gives 3 and 1000 gives 19.
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(ant - 1)));
}

bool endelig(const double* g)
{
    return std::isfinite(g[0]) && std::isfinite(g[1]) && std::isfinite(g[2]) && std::isfinite(g[3]);
}

// Builds the grid for the first ant groups, deleted ones included; LC_SokOmrListe sorts those out
// for each search. It runs over the groups three times: extent and sizes, counts per block, then
// the filling.
std::unique_ptr<LI_GEO_RUTENETT> byggRutenett(CTirbo& t, LC_FILADM* pFil, int32_t ant)
{
    auto r = std::make_unique<LI_GEO_RUTENETT>();
    // Change number and group count at the time of building, which LC_SokOmrListe compares to see
    // whether the grid still holds.
    r->ulEndring = pFil->ulGeoEndring;
    r->lAntGr = pFil->lAntGr;
    double omf[4] = {LC_OMR_TOM_MIN, LC_OMR_TOM_MIN, LC_OMR_TOM_MAX, LC_OMR_TOM_MAX};
    bool noen = false;
    // The widths and heights of some groups spread over the file, counted
    // among those with a rectangle: every one taken may be deleted.
    std::vector<double> maal[2];
    // Keeps the sample to about a thousand: 10000 groups give 10000 / 1024 + 1 = 10, so every
    // tenth is measured.
    const int32_t hver = ant / 1024 + 1;
    int32_t medOmr = 0;
    for (int32_t n = 0; n < ant; ++n) {
        const double* g = t.LI_GetGeoOmr(pFil, n);
        if (!g || !endelig(g))
            continue;
        omf[0] = std::min(omf[0], g[0]), omf[1] = std::min(omf[1], g[1]);
        omf[2] = std::max(omf[2], g[2]), omf[3] = std::max(omf[3], g[3]);
        noen = true;
        // The counter is tested before it is raised, so the first group with a finite rectangle is
        // always measured. Hence maal is not empty when noen is true, which the median below
        // depends on.
        if (medOmr++ % hver == 0)
            for (int a = 0; a < 2; ++a)
                maal[a].push_back(g[a + 2] - g[a]);
    }
    // About two groups a cell, but a cell no narrower than four times a
    // common group: with smaller cells each group would lie in more of them
    // as the file grows, and the grid grow faster than the groups.
    const int32_t side = std::clamp(static_cast<int32_t>(std::sqrt(ant / 2.0)), 1, MAKS_SIDE);
    // For 20000 groups, side is sqrt(10000) = 100 before the widths are considered. With no finite
    // rectangle the grid keeps the measures it was created with.
    if (noen) {
        int32_t antall[2] = {side, side};
        for (int a = 0; a < 2; ++a) {
            std::vector<double>& m = maal[a];
            // Only the middle value is needed, so a partial ordering does instead of a full sort.
            std::nth_element(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(m.size() / 2), m.end());
            const double vanlig = m[m.size() / 2], omfang = omf[a + 2] - omf[a];
            // With an extent of 1000, side 100 and a common width of 5, a cell would be 10 wide,
            // less than 20; the count becomes 1000 / 20 = 50 cells instead.
            if (vanlig > 0 && omfang / side < 4 * vanlig)
                antall[a] = std::clamp(static_cast<int32_t>(omfang / (4 * vanlig)), 1, side);
            r->dMin[a] = omf[a];
            const double d = omfang / antall[a];
            // The extent is 0 when all rectangles share one coordinate, and may overflow for huge
            // ones. A size of 1.0 then keeps celle from dividing by zero or infinity.
            r->dCelle[a] = d > 0 && std::isfinite(d) ? d : 1.0;
        }
        r->lKolonner = antall[0];
        r->lRader = antall[1];
    }
    const size_t celler = static_cast<size_t>(r->lKolonner) * static_cast<size_t>(r->lRader);
    // Calls gjor for each cell the rectangle covers, row by row. Use it only after iCeller has
    // accepted the rectangle, which both bounds the number of cells and keeps NaN away from celle.
    const auto hverCelle = [&](int32_t n, const double* g, auto&& gjor) {
        const int32_t k0 = celle(*r, 0, g[0]), k1 = celle(*r, 0, g[2]);
        const int32_t r0 = celle(*r, 1, g[1]), r1 = celle(*r, 1, g[3]);
        for (int32_t y = r0; y <= r1; ++y)
            for (int32_t x = k0; x <= k1; ++x)
                gjor(static_cast<size_t>(y) * static_cast<size_t>(r->lKolonner) + static_cast<size_t>(x), n);
    };
    const auto iCeller = [&](const double* g) {
        // Rectangles that are not finite go to Alltid and are tested in every search, so they are
        // not lost.
        if (!endelig(g))
            return false;
        const int64_t b = int64_t{celle(*r, 0, g[2])} - celle(*r, 0, g[0]) + 1;
        const int64_t h = int64_t{celle(*r, 1, g[3])} - celle(*r, 1, g[1]) + 1;
        // A group over 8 by 8 cells is still put in the grid; one over 9 by 8, which is 72, goes
        // to Alltid.
        return b * h <= MAKS_CELLER;
    };
    // The groups lie anywhere: counting and filling the cells themselves
    // (millions of them) in group order misses the cache at nearly every
    // entry, and more the larger the file. So each group's cells go first
    // to the block of cells sharing the high half of their number (a few
    // thousand blocks, whose places stay in the cache), in group order;
    // then each block, small enough for the cache, is counted and filled
    // in place. A cell's groups stay in group order.
    struct Par {
        uint32_t celle;
        int32_t nr;
    };
    constexpr size_t BLOKKER = size_t{1} << HALV;
    const auto blokk = [](size_t c) { return c >> HALV; };
    // Block k is counted in place k + 1, so that the running sum leaves the start of block k in
    // place k. Counts of 3, 0 and 2 become 0, 3, 3, 5.
    std::vector<size_t> blokkFra(BLOKKER + 1, 0);
    for (int32_t n = 0; n < ant; ++n) {
        const double* g = t.LI_GetGeoOmr(pFil, n);
        if (!g)
            continue;
        if (iCeller(g))
            hverCelle(n, g, [&](size_t c, int32_t) { ++blokkFra[blokk(c) + 1]; });
        else
            r->Alltid.push_back(n);
    }
    for (size_t k = 1; k <= BLOKKER; ++k)
        blokkFra[k] += blokkFra[k - 1];
    const size_t antPar = blokkFra[BLOKKER];
    // Left uninitialised to save clearing it. The filling pass below must therefore choose groups
    // and cells exactly as the counting pass did, or some entries would be read without having
    // been written.
    auto par = std::make_unique_for_overwrite<Par[]>(antPar);
    {
        // A copy to advance while filling; blokkFra itself is needed unchanged for the block
        // limits afterwards.
        std::vector<size_t> neste(blokkFra.begin(), blokkFra.end() - 1);
        for (int32_t n = 0; n < ant; ++n) {
            const double* g = t.LI_GetGeoOmr(pFil, n);
            if (g && iCeller(g))
                hverCelle(n, g, [&](size_t c, int32_t nr) { par[neste[blokk(c)]++] = {static_cast<uint32_t>(c), nr}; });
        }
    }
    r->Start.assign(celler + 1, 0);
    r->Nr.resize(antPar);
    std::vector<uint32_t> tell(BLOKKER + 1);
    // Stops at the last block that holds cells, since a small grid uses only the first of them.
    for (size_t k = 0; k < BLOKKER && (k << HALV) < celler; ++k) {
        const size_t fra = blokkFra[k], til = blokkFra[k + 1];
        std::fill(tell.begin(), tell.end(), 0u);
        for (size_t i = fra; i < til; ++i)
            ++tell[(par[i].celle & (BLOKKER - 1)) + 1];
        for (size_t c = 1; c <= BLOKKER; ++c)
            tell[c] += tell[c - 1];
        const size_t forste = k << HALV, siste = std::min(celler, forste + BLOKKER);
        // Start must be taken before the filling below, which moves the values in tell forwards.
        for (size_t c = forste; c < siste; ++c)
            r->Start[c] = static_cast<uint32_t>(fra + tell[c - forste]);
        for (size_t i = fra; i < til; ++i)
            r->Nr[fra + tell[par[i].celle & (BLOKKER - 1)]++] = par[i].nr;
    }
    // The extra entry closes the last cell, so the groups of any cell c are found from Start[c] up
    // to Start[c + 1].
    r->Start[celler] = static_cast<uint32_t>(antPar);
    return r;
}

} // namespace

// Gives each group that meets at least one window once, in file order and then group order. The
// windows only pick out cells; the exact test is made on the candidates at the end.
void CTirbo::LC_SokOmrListe(const std::vector<std::array<double, 4>>& vinduer, std::vector<LC_BGR>& treff)
{
    treff.clear();
    std::vector<int32_t> nr;
    LC_FILADM* f = nullptr;
    LC_InitNextFil(&f);
    while (LC_NextFil(&f, false)) {
        if (!f->pIdx)
            continue;
        const int32_t ant = std::min<int32_t>(f->lAntGr, static_cast<int32_t>(f->pIdx->Grt.size()));
        const LI_GEO_RUTENETT* r = f->pGeoRutenett.get();
        // The grid is kept with the file between calls and built again only when the geometry or
        // the number of groups has changed.
        if (!r || r->ulEndring != f->ulGeoEndring || r->lAntGr != f->lAntGr) {
            f->pGeoRutenett = byggRutenett(*this, f, ant);
            r = f->pGeoRutenett.get();
        }
        nr.assign(r->Alltid.begin(), r->Alltid.end());
        for (const std::array<double, 4>& v : vinduer) {
            if (std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3])) {
                // Not a number meets every rectangle in the run's test.
                nr.resize(static_cast<size_t>(ant));
                std::iota(nr.begin(), nr.end(), 0);
                break;
            }
            // Window and rectangles go through the same celle, so parts outside the grid fall in
            // its edge cells on both sides and no meeting group is missed.
            const int32_t k0 = celle(*r, 0, v[0]), k1 = celle(*r, 0, v[2]);
            const int32_t r0 = celle(*r, 1, v[1]), r1 = celle(*r, 1, v[3]);
            for (int32_t y = r0; y <= r1; ++y)
                for (int32_t x = k0; x <= k1; ++x) {
                    const size_t c = static_cast<size_t>(y) * static_cast<size_t>(r->lKolonner) + static_cast<size_t>(x);
                    nr.insert(nr.end(), r->Nr.begin() + r->Start[c], r->Nr.begin() + r->Start[c + 1]);
                }
        }
        // A group may lie in several cells and be found by several windows. Sorting puts the
        // copies side by side for unique and gives the group order.
        std::sort(nr.begin(), nr.end());
        nr.erase(std::unique(nr.begin(), nr.end()), nr.end());
        for (int32_t n : nr) {
            const double* g = LI_GetGeoOmr(f, n);
            // Sharing a cell does not mean overlapping, so the rectangle is tested against the
            // windows themselves. levende is asked now because a group can be deleted, or the mode
            // changed, without the grid being rebuilt.
            if (g && levende(*this, f, n) &&
                std::any_of(vinduer.begin(), vinduer.end(), [&](const std::array<double, 4>& v) { return moterVindu(g, v); }))
                treff.push_back({f, n});
        }
        LI_SjekkKart(f, -1);
    }
}

int32_t CTirbo::LC_SokOgMerk(LC_GEOSOK* sok)
{
    // The loop reads each hit into the buffer, so the current group is noted here and read back at
    // the end.
    LC_BGR husk;
    const bool harHusk = LC_GetCurBgr(&husk);
    // Clears the marks of an earlier run, so that bit 31 afterwards stands only for this search.
    LC_ClrSysBtAlle(31, 31);
    int32_t sum = 0;
    LC_BGR b;
    // The search keeps its place in sok, apart from the buffer group. LC_SetBtGrRef takes no group
    // argument, so the hit has to be read first; a hit that cannot be read is neither marked nor
    // counted.
    for (int16_t r = LC_SokFoerste(sok, &b); r; r = LC_SokNeste(sok, &b))
        if (LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            sum += LC_SetBtGrRef(31, 1);
    LC_AvsluttSok(sok);
    if (harHusk)
        LC_RxGr(&husk, LC_LES_RB, nullptr, nullptr, nullptr);
    return sum;
}

// ---------------------------------------------------------------------------
// Rectangles and spatial tests.

int16_t CTirbo::LC_GetGrWin(const LC_BGR* pBgr, double* minA, double* minN, double* maxA, double* maxN)
{
    // A group without a rectangle still gives 1, with the minimum above the maximum. Callers that
    // compare a point with the result then reject it without a test of their own.
    if (!LO_TestBgrOgFilpeker(pBgr, u"GetGrWin"))
        return 0;
    LC_FILADM* pFil = pBgr->pFil;
    if (!pFil->pIdx || pBgr->lNr < 0 || pBgr->lNr >= pFil->lAntGr) {
        LC_Error(1036, u"(LC_GetGrWin)", LC_Melding(u" %ld", pBgr->lNr));
        return 0;
    }
    if (const double* omr = LI_GetGeoOmr(pFil, pBgr->lNr)) {
        *minA = omr[0];
        *minN = omr[1];
        *maxA = omr[2];
        *maxN = omr[3];
    } else {
        *minA = *minN = LC_OMR_TOM_MIN;
        *maxA = *maxN = LC_OMR_TOM_MAX;
    }
    return 1;
}

// Only hints to the processor; no result depends on it. Step 1 fetches the table entries that the
// next step has to look into, so it should be called some groups ahead, and the second step later.
void CTirbo::LC_VarmGruppe(const LC_BGR* pBgr, int16_t trinn) const
{
    const LC_FILADM* f = pBgr ? pBgr->pFil : nullptr;
    if (!f || !f->pIdx || pBgr->lNr < 0 || pBgr->lNr >= f->lAntGr)
        return;
    const size_t nr = static_cast<size_t>(pBgr->lNr);
    const LI_TABELLER& tab = *f->pIdx;
    if (nr >= tab.Grt.size())
        return;
    // As LI_GetGeoOmr finds the rectangle.
    if (trinn == 1) {
        __builtin_prefetch(&tab.Grt[nr]);
        if (nr < tab.Bt.size())
            __builtin_prefetch(&tab.Bt[nr]);
        if (!f->GeoFil.empty()) {
            // Four numbers per group: group 10 has its rectangle in places 40 to 43.
            if (4 * nr + 3 < f->GeoFil.size())
                __builtin_prefetch(&f->GeoFil[4 * nr]);
        } else if (nr < f->GeoVentSiste.size()) {
            __builtin_prefetch(&f->GeoVentSiste[nr]);
        }
        return;
    }
    // The record's coordinates (as LC_LesKoordinater reads them), where
    // the stream's map holds them.
    const LC_GRTAB_LINJE& g = tab.Grt[nr];
    const LC_BASEBLOKK* base = m_pBase.get();
    // The map belongs to the base's current index owner, so other files are skipped. The
    // coordinates start after the record's text at two bytes a character, and each point takes 16
    // bytes, two doubles.
    if (base && base->pIdxEier == f && base->pRbKart && g.n64RbPos >= 0 && g.lAntPkt > 0)
        base->pRbKart->Varm(static_cast<uint64_t>(g.n64RbPos) + 2 * static_cast<uint64_t>(g.ulAntTegnGi),
                            16 * static_cast<uint64_t>(g.lAntPkt));
    // The rectangle was then already fetched in step 1.
    if (!f->GeoFil.empty())
        return;
    const int32_t k = nr < f->GeoVentSiste.size() ? f->GeoVentSiste[nr] : -1;
    if (k >= 0 && static_cast<size_t>(k) < f->GeoVent.size())
        __builtin_prefetch(f->GeoVent[static_cast<size_t>(k)].dOmr);
    else if (const LI_GEO_ELEMENT* el = g.pGeo)
        __builtin_prefetch(el->dOmr);
}

bool CTirbo::LC_PunktPaaGr(const LC_BGR* pBgr, double ost, double nord)
{
    double omr[4];
    if (!LC_GetGrWin(pBgr, &omr[0], &omr[1], &omr[2], &omr[3]))
        return false;
    // Turns away most points before the costly reading of the group. The rectangle is not widened
    // by the tolerance.
    if (ost < omr[0] || ost > omr[2] || nord < omr[1] || nord > omr[3])
        return false;
    const LC_BGR bgr = *pBgr;
    if (LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || LC_AntPkt() <= 0)
        return false;
    const int16_t navn = m_pAktGrt->sGrNavn;
    if (navn == L_TRASE) {
        std::vector<int32_t> snr;
        // The references are copied out of the buffer first, since testing an element replaces its
        // contents.
        LesRefSnr(snr, true);
        for (int32_t s : snr) {
            const LC_BGR r{bgr.pFil, LI_GetSnr(bgr.pFil, std::abs(s))};
            if (erTraseElement(*this, r) && LC_PunktPaaGr(&r, ost, nord))
                return true;
        }
        // With no hit the trace is read back into the buffer. On a hit the return above leaves the
        // element that was hit there.
        LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        return false;
    }
    // A twentieth of the group's unit: with a unit of 0.01 the tolerance is 0.0005.
    const double tol = GrEnhet() / 20.0;
    GM_BUE bue{};
    // If the arc cannot be computed, the group is tested below as straight lines between its
    // points.
    if (erBue(navn) && beregnBue(*this, &bue)) {
        double vinkel = 0.0;
        // The point must lie within the sweep of the arc and also at the radius from the centre,
        // give or take the tolerance.
        return GM_VinkelIBue(bue.sentrumOst, bue.sentrumNord, bue.start, bue.sveip, ost, nord, &vinkel) &&
               std::fabs(GM_Avstand(bue.sentrumOst, bue.sentrumNord, ost, nord) - bue.radius) < tol;
    }
    const int32_t ant = LC_AntPkt();
    const double* a = m_pOst.get();
    const double* n = m_pNord.get();
    for (int32_t i = 1; i < ant; ++i) {
        double fe = 0.0, fn = 0.0;
        // Comparing squares saves a square root for each segment.
        if (GM_Fotpunkt(a[i - 1], n[i - 1], a[i], n[i], ost, nord, &fe, &fn) == 2 &&
            GM_AvstandKvadrat(fe, fn, ost, nord) < tol * tol)
            return true;
    }
    return false;
}

int32_t CTirbo::LC_TellKryssGr(const LC_BGR* pBgr, double ost, double nord)
{
    double omr[4];
    if (!LC_GetGrWin(pBgr, &omr[0], &omr[1], &omr[2], &omr[3]))
        return 0;
    // The ray runs along one north value, so only that direction can rule the group out here.
    if (nord < omr[1] || nord > omr[3])
        return 0;
    const LC_BGR bgr = *pBgr;
    if (LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || LC_AntPkt() <= 0)
        return 0;
    const int16_t navn = m_pAktGrt->sGrNavn;
    if (navn == L_TRASE) {
        std::vector<int32_t> snr;
        LesRefSnr(snr, true);
        // The crossings of the elements are added up, so a trace counts as one connected line.
        int32_t sum = 0;
        for (int32_t s : snr) {
            const LC_BGR r{bgr.pFil, LI_GetSnr(bgr.pFil, std::abs(s))};
            if (erTraseElement(*this, r))
                sum += LC_TellKryssGr(&r, ost, nord);
        }
        LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        return sum;
    }
    if (erBue(navn)) {
        GM_BUE bue{};
        // An arc that cannot be computed adds no crossings; here there is no fall back to its
        // points.
        if (!beregnBue(*this, &bue))
            return 0;
        double e1, n1, e2, n2;
        return GM_SkjaeringSirkelLinje(bue, ost, nord, STRAALE_SLUTT, nord, &e1, &n1, &e2, &n2);
    }
    const int32_t ant = LC_AntPkt();
    const double* a = m_pOst.get();
    const double* n = m_pNord.get();
    const double enhet = GrEnhet();
    int32_t sum = 0;
    for (int32_t i = 1; i < ant; ++i) {
        double ke = 0.0, kn = 0.0;
        sum += GM_KryssLinje(enhet, a[i - 1], n[i - 1], a[i], n[i], ost, nord, STRAALE_SLUTT, nord, &ke, &kn);
    }
    return sum;
}

// Tests the current group, so the caller must have read it. The window is expected with each
// minimum at or below its maximum.
bool CTirbo::LC_GrBerorerVindu(double minA, double minN, double maxA, double maxN)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || LC_AntPkt() <= 0)
        return false;
    const int16_t navn = m_pAktGrt->sGrNavn;
    GM_BUE bue{};
    if (erBue(navn) && beregnBue(*this, &bue))
        return GM_BueIVindu(bue, minA, minN, maxA, maxN);
    const int32_t ant = LC_AntPkt();
    const double* a = m_pOst.get();
    const double* n = m_pNord.get();
    // These groups have no lines between their points, so a window lying between two points is not
    // touched.
    if (navn == L_PUNKT || navn == L_SVERM) {
        for (int32_t i = 0; i < ant; ++i)
            if (a[i] >= minA && a[i] <= maxA && n[i] >= minN && n[i] <= maxN)
                return true;
        return false;
    }
    if (navn == L_TRASE) {
        // Copied because reading an element makes that element the current group.
        const LC_BGR bgr = m_AktBgr;
        std::vector<int32_t> snr;
        LesRefSnr(snr, true);
        bool berorer = false;
        for (int32_t s : snr) {
            const LC_BGR r{bgr.pFil, LI_GetSnr(bgr.pFil, std::abs(s))};
            // Reading the element makes it current, and the call to this method then tests it. The
            // order of the conditions matters.
            if (erTraseElement(*this, r) && LC_RxGr(&r, LC_LES_RB, nullptr, nullptr, nullptr) >= 0 &&
                LC_GrBerorerVindu(minA, minN, maxA, maxN)) {
                berorer = true;
                break;
            }
        }
        // Done both after a hit and without one, so the caller finds the trace current as before.
        LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        return berorer;
    }
    const double enhet = m_AktBgr.pFil->TransPar.Enhet;
    // A segment from the first point to itself covers groups of a single point, for which the loop
    // below does not run.
    if (GM_SegmentIVindu(enhet, a[0], n[0], a[0], n[0], minA, minN, maxA, maxN))
        return true;
    for (int32_t i = 1; i < ant; ++i)
        if (GM_SegmentIVindu(enhet, a[i - 1], n[i - 1], a[i], n[i], minA, minN, maxA, maxN))
            return true;
    return false;
}

// Works from the current group and makes it current again at the end. A group that meets it at
// several node points is entered once for each match.
void CTirbo::LC_FinnKpNaboer(std::vector<LC_BGR>& naboer)
{
    naboer.clear();
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    auto knute = [](int16_t navn) {
        return navn == L_PUNKT || navn == L_LINJE || navn == L_KURVE || navn == L_BUE || navn == L_BUEP;
    };
    if (!knute(m_pAktGrt->sGrNavn))
        return;
    const LC_BGR husk = m_AktBgr;
    // The node points first: reading the neighbours replaces the buffer.
    struct Kp {
        double ost, nord, hoyde, enhet;
    };
    std::vector<Kp> punkter;
    int32_t pnr = 1;
    int16_t kp = 0;
    // LC_FinnKp moves pnr to the point it finds, so pnr must be raised by hand before the next
    // call or the same point would be found again.
    while (LC_FinnKp(&pnr, LC_AntPkt(), &kp)) {
        if (kp != 900 && kp != 999) {
            Kp p{};
            LC_GetTK(pnr, &p.ost, &p.nord);
            p.hoyde = LC_GetHoyde(pnr);
            p.enhet = husk.pFil->TransPar.Enhet;
            punkter.push_back(p);
        }
        ++pnr;
    }
    LC_GEOSOK sok;
    for (const Kp& p : punkter) {
        const double u = p.enhet;
        std::vector<LC_BGR> treff;
        // The window reaches one unit to each side. It only finds candidates by rectangle; their
        // own node points are compared below.
        LC_SokOmr(&sok, p.ost - u, p.nord - u, p.ost + u, p.nord + u);
        LC_BGR b;
        // The hits are gathered before any is read, so the search is finished by the time the
        // buffer changes. The group itself is left out.
        for (int16_t r = LC_SokFoerste(&sok, &b); r; r = LC_SokNeste(&sok, &b))
            if (!(b == husk))
                treff.push_back(b);
        LC_AvsluttSok(&sok);
        for (const LC_BGR& b : treff) {
            if (!knute(LI_GetGrt(b.pFil, b.lNr)->sGrNavn))
                continue;
            if (LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            int32_t q = 1;
            int16_t k = 0;
            while (LC_FinnKp(&q, LC_AntPkt(), &k)) {
                if (k != 900 && k != 999) {
                    double e = 0.0, n = 0.0;
                    LC_GetTK(q, &e, &n);
                    const double h = LC_GetHoyde(q);
                    // A missing height on either side matches any height; otherwise the two must
                    // differ by less than one unit.
                    const bool likeH = h == LC_INGEN_VERDI || p.hoyde == LC_INGEN_VERDI || std::fabs(h - p.hoyde) < u;
                    if (likeH && GM_LikeKoordinater(e, n, p.ost, p.nord, u))
                        naboer.push_back(b);
                }
                ++q;
            }
        }
    }
    LC_RxGr(&husk, LC_LES_RB, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Point in a surface.

namespace {

// Needs a current group that is a surface or multi-surface; anything else gives 0, the same as no
// current group. The surface is built and read anew in each call, so many points against one
// surface repeat that work.
int16_t punktIFlate(CTirbo& t, double ost, double nord, bool medOyer)
{
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt))
        return 0;
    const int16_t navn = t.LI_GetGrt(akt.pFil, akt.lNr)->sGrNavn;
    if (navn != L_FLATE && navn != L_MULTIFLATE)
        return 0;
    CTirboGeometriMultiFlate mf(&t);
    mf.Les();
    return static_cast<int16_t>(medOyer ? mf.PunktIFlate(ost, nord) : mf.PunktIYtre(ost, nord));
}

} // namespace

int16_t CTirbo::LC_PunktIFlate(double ost, double nord)
{
    return punktIFlate(*this, ost, nord, true);
}

int16_t CTirbo::LC_PunktIYtreAvgrensning(double ost, double nord)
{
    return punktIFlate(*this, ost, nord, false);
}
