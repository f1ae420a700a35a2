/*
 * Builds an in-memory graph of line groups by reading each group from the base, rounding its two
 * end points and joining ends with equal position and node-point number into nodes. Bygg fills the
 * arrays and node links that peeling, walking and the free-end check then work on, so it comes
 * first. The arrays own the entries through unique_ptr while groups, ends and nodes refer to each
 * other by raw pointer, so removals must respect that order. Reading a group goes through the
 * base's current-group buffer, which the point, direction and distance helpers then use. Results
 * also go back to the base as group bits and to report files.
 */
#include "KP_Nettverk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "HL_Status.h"
#include "POL_Polylinje.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// A range test, so it depends on the line type constants being ordered from L_LINJE to L_BUEP.
bool erLinjetype(int16_t type)
{
    return type >= L_LINJE && type <= L_BUEP;
}

// Rounds to the nearest multiple of the unit, halves upwards: 12.346 with unit 0.01 gives
// floor(1235.1) = 1235, thus 12.35. Equal multiples of the same unit come out as identical
// doubles, which is what lets Bygg compare positions with plain equality. The unit must be above
// zero.
double rund(double verdi, double enhet)
{
    return std::floor(verdi / enhet + 0.5) * enhet;
}

// Position, then KP ascending, then direction descending.
bool foranPaaPosisjon(const KP_NETTENDE& a, const KP_NETTENDE& b)
{
    if (a.nord != b.nord)
        return a.nord < b.nord;
    if (a.ost != b.ost)
        return a.ost < b.ost;
    // Direction comes last, so it only orders ends that share position and number, that is, the
    // ends inside one node.
    if (a.kp != b.kp)
        return a.kp < b.kp;
    return a.retning > b.retning;
}

// The distance from a point to the buffer group's line or arc; false when
// the group has no geometry to measure.
bool avstandTilGruppe(CTirbo& base, int16_t type, double e, double n, double* avstand)
{
    const int32_t antPkt = base.LC_AntPkt();
    if (antPkt < 1)
        return false;
    // Arcs are measured against the circle; the other types against the straight segments between
    // their points.
    if (type == L_BUE || type == L_BUEP) {
        double se = 0.0, sn = 0.0, r = 0.0, t0 = 0.0, s = 0.0;
        int16_t feil = 0;
        if (!base.LC_BeregnBue(0, &se, &sn, &r, &t0, &s, &feil))
            return false;
        double vinkel = 0.0;
        // Within the sweep the nearest arc point lies on the ray from the centre, so the distance
        // is the difference from the radius: 12 from the centre of an arc with radius 10 gives 2.
        // Outside the sweep the nearest point is one of the two arc ends, computed below from the
        // start angle and the sweep.
        if (GM_VinkelIBue(se, sn, t0, s, e, n, &vinkel)) {
            *avstand = std::fabs(GM_Avstand(se, sn, e, n) - r);
            return true;
        }
        const double a = GM_Avstand(se + r * std::cos(t0), sn + r * std::sin(t0), e, n);
        const double b = GM_Avstand(se + r * std::cos(t0 + s), sn + r * std::sin(t0 + s), e, n);
        *avstand = std::min(a, b);
        return true;
    }
    double e1 = 0.0, n1 = 0.0;
    base.LC_GetTK(1, &e1, &n1);
    // Starting with the first point also gives a one-point group a distance; the loop then
    // measures each later point.
    double best = GM_Avstand(e1, n1, e, n);
    for (int32_t p = 2; p <= antPkt; ++p) {
        double e2 = 0.0, n2 = 0.0;
        base.LC_GetTK(p, &e2, &n2);
        double fe = 0.0, fn = 0.0;
        // A foot point counts only with return value 2; otherwise the segment contributes through
        // its end points alone.
        if (GM_Fotpunkt(e1, n1, e2, n2, e, n, &fe, &fn) == 2)
            best = std::min(best, GM_Avstand(fe, fn, e, n));
        best = std::min(best, GM_Avstand(e2, n2, e, n));
        e1 = e2;
        n1 = n2;
    }
    *avstand = best;
    return true;
}

// Appends report lines to the report file of each line's data file,
// switching files only when the data file changes.
class RapportSkriver {
public:
    RapportSkriver(CTirbo& base, std::u16string_view ekstensjon) : m_base(base), m_ekstensjon(ekstensjon) {}
    // The report is opened at the first line for a data file, so a run without findings opens none
    // here. Lines for the same file should come together, since each change of file opens a report
    // again.
    void Skriv(LC_FILADM* pFil, std::u16string_view linje)
    {
        if (pFil != m_fil) {
            m_rapport = AapneRapfil(m_base.LC_GetFiNa(pFil), m_ekstensjon);
            m_fil = pFil;
        }
        m_rapport.Skriv(linje);
    }

private:
    CTirbo& m_base;
    std::u16string m_ekstensjon;
    LC_FILADM* m_fil = nullptr;
    CRapportFil m_rapport;
};

} // namespace

// The order is cyclic. With directions 300, 200 and 50, the end before 200 is 300 and the end
// before 300 is 50. The output is left untouched when false is returned.
bool KP_NODE::ForrigeEnde(const KP_NETTENDE* ende, KP_NETTENDE** forrige) const
{
    if (ender.size() < 2)
        return false;
    const auto it = std::find(ender.begin(), ender.end(), ende);
    if (it == ender.end())
        return false;
    *forrige = it == ender.begin() ? ender.back() : *(it - 1);
    return true;
}

KP_NETTVERK::KP_NETTVERK(CTirbo& base) : m_base(base) {}

KP_NETTVERK::~KP_NETTVERK() = default;

// Frees every entry, so pointers handed out earlier become invalid. Bits already set on groups in
// the base stay as they are.
void KP_NETTVERK::Tom()
{
    m_noder.clear();
    m_ender.clear();
    m_grupper.clear();
    m_indeks.clear();
}

// Two passes over the base: the first only counts, to size the arrays, and the second adds the
// groups. The ends are then sorted and cut into nodes in one sweep. Starting from empty also
// resets the visited flags that Vandre sets.
void KP_NETTVERK::Bygg(uint8_t sorteringsModus, bool alleGrupper)
{
    Tom();
    m_sortering = sorteringsModus;
    auto iUtvalg = [&](const LC_BGR& bgr) { return alleGrupper || !GruppeErIUtvalg || GruppeErIUtvalg(bgr); };

    LC_BGR bgr;
    size_t antall = 0;
    m_base.LC_InitNextBgr(&bgr);
    while (m_base.LC_NextBgr(&bgr, false)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (iUtvalg(bgr) && erLinjetype(m_base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info)) && antPkt > 1)
            ++antall;
    }
    m_grupper.reserve(antall);
    m_ender.reserve(2 * antall);

    m_base.LC_InitNextBgr(&bgr);
    while (m_base.LC_NextBgr(&bgr, false)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // The tests run left to right, so LeggTilGruppe reads the whole group only once filter,
        // type and point count have passed. It accepts a single point itself, so the demand for
        // two is made here.
        const bool med = iUtvalg(bgr) && erLinjetype(m_base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info)) &&
                         antPkt >= 2 && LeggTilGruppe(bgr);
        // The bit is set on groups left out of the network and cleared on those taken in, which
        // also wipes marks from an earlier build.
        if (med)
            m_base.LC_ClrBt(&bgr, MERKE_BIT);
        else
            m_base.LC_SetBt(&bgr, MERKE_BIT);
    }

    if (m_sortering == 1) {
        std::sort(m_ender.begin(), m_ender.end(), [](const auto& a, const auto& b) {
            const LC_FILADM* fa = a->gruppe->bgr.pFil;
            const LC_FILADM* fb = b->gruppe->bgr.pFil;
            // Plain < on pointers to unrelated objects has no guaranteed order; std::less gives
            // the consistent one std::sort needs. Files are thus ordered by address, not by name.
            if (fa != fb)
                return std::less<const LC_FILADM*>()(fa, fb);
            return foranPaaPosisjon(*a, *b);
        });
    } else {
        std::sort(m_ender.begin(), m_ender.end(),
                  [](const auto& a, const auto& b) { return foranPaaPosisjon(*a, *b); });
    }

    // The first end always opens a node.
    double ost = std::numeric_limits<double>::max();
    double nord = std::numeric_limits<double>::max();
    int32_t kp = -10000;
    KP_NODE* node = nullptr;
    for (const auto& ende : m_ender) {
        // A difference in number alone opens a new node: two ends at the same position with kp 1
        // and 2 do not meet.
        if (!node || ende->ost != ost || ende->nord != nord || ende->kp != kp) {
            m_noder.push_back(std::make_unique<KP_NODE>());
            node = m_noder.back().get();
            ost = ende->ost;
            nord = ende->nord;
            kp = ende->kp;
        }
        // Appending in sorted order gives the node its ends by descending direction, which
        // ForrigeEnde relies on.
        node->ender.push_back(ende.get());
        ende->node = node;
    }
}

// Reads the point from the current group, so it must be called while the group read by
// LeggTilGruppe is still in the buffer. The node link stays null until Bygg sets it.
KP_NETTENDE* KP_NETTVERK::NyEnde(KP_NETTGRUPPE* gruppe, int32_t pnr, int32_t flagg, double enhet, double retning)
{
    auto ende = std::make_unique<KP_NETTENDE>();
    ende->gruppe = gruppe;
    ende->pnr = pnr;
    ende->endeFlagg = flagg;
    double e = 0.0, n = 0.0;
    m_base.LC_GetTK(pnr, &e, &n);
    ende->ost = rund(e, enhet);
    ende->nord = rund(n, enhet);
    const int16_t kp = m_base.LC_GetKp(pnr);
    ende->kp = kp == 0 ? int16_t{1} : kp;
    ende->retning = retning;
    m_ender.push_back(std::move(ende));
    // The pointer survives growth of the array, since only the owning unique_ptr moves.
    return m_ender.back().get();
}

bool KP_NETTVERK::LeggTilGruppe(const LC_BGR& bgr)
{
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = m_base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    if (type < 0 || antPkt < 1)
        return false;
    int16_t hvor = 2;
    double enhet = 0.0;
    m_base.LC_GetCurEnhet(bgr.pFil, &hvor, &enhet, nullptr, nullptr);
    int16_t hvorFil = 1;
    double filEnhet = 0.0;
    m_base.LC_GetCurEnhet(bgr.pFil, &hvorFil, &filEnhet, nullptr, nullptr);
    // Written as a negated comparison so that NaN is refused along with zero and negative units;
    // rund divides by the unit.
    if (!(enhet > 0.0) || !(filEnhet > 0.0))
        return false;

    auto gruppe = std::make_unique<KP_NETTGRUPPE>();
    gruppe->bgr = bgr;
    gruppe->serienr = m_base.LC_GetSn();
    gruppe->navn = m_base.LC_GetGi(1);

    double retning = 0.0;
    // Tested before any end is created, so a failure here leaves the arrays unchanged.
    if (!POL_EndeRetning(m_base, type, filEnhet, 1, &retning))
        return false;
    gruppe->start = NyEnde(gruppe.get(), 1, 0, enhet, retning);
    if (!POL_EndeRetning(m_base, type, filEnhet, antPkt, &retning)) {
        // Cannot happen for a group with a start direction; keep the
        // network whole all the same.
        m_ender.pop_back();
        return false;
    }
    gruppe->slutt = NyEnde(gruppe.get(), antPkt, 1, enhet, retning);
    // Must come before the move below, which empties the local pointer. The entry itself stays at
    // the same address.
    m_indeks[bgr] = gruppe.get();
    m_grupper.push_back(std::move(gruppe));
    return true;
}

KP_NETTGRUPPE* KP_NETTVERK::FinnGruppe(const LC_BGR& bgr) const
{
    const auto it = m_indeks.find(bgr);
    return it == m_indeks.end() ? nullptr : it->second;
}

void KP_NETTVERK::FjernNode(KP_NODE* node)
{
    // The ends must not keep pointing at the freed node.
    for (KP_NETTENDE* e : node->ender)
        if (e->node == node)
            e->node = nullptr;
    // Frees the node, so the caller's pointer is dead afterwards. The ends and their groups remain
    // in the network.
    std::erase_if(m_noder, [node](const auto& n) { return n.get() == node; });
}

// Peels the groups with an end alone in its node until none is left: end
// counts per node and a work list of one-end nodes; removed entries are
// marked and the arrays compacted once, so the rest keep their order.
void KP_NETTVERK::FjernLoseEnder()
{
    std::vector<KP_NODE*> arbeid;
    for (const auto& n : m_noder) {
        n->levende = n->ender.size();
        if (n->ender.size() == 1)
            arbeid.push_back(n.get());
    }
    bool endret = false;
    while (!arbeid.empty()) {
        KP_NODE* node = arbeid.back();
        arbeid.pop_back();
        // A count can fall after the node was listed: a group standing alone lists both its nodes,
        // and removing it through one takes the other to 0.
        if (node->levende != 1)
            continue;
        const auto it = std::find_if(node->ender.begin(), node->ender.end(), [](const KP_NETTENDE* e) { return !e->fjernet; });
        if (it == node->ender.end())
            continue;
        KP_NETTENDE* e = *it;
        KP_NETTGRUPPE* g = e->gruppe;
        KP_NETTENDE* o = e == g->start ? g->slutt : g->start;
        m_base.LC_SetBt(&g->bgr, MERKE_BIT);
        g->fjernet = e->fjernet = o->fjernet = true;
        endret = true;
        node->levende = 0;
        size_t& m = o->node->levende;
        // Only the step down to exactly 1 lists the node, and the test for zero keeps the unsigned
        // count from wrapping.
        if (m > 0 && --m == 1)
            arbeid.push_back(o->node);
    }
    if (!endret)
        return;
    // The order matters: nodes drop their raw pointers while the ends still exist, and the index
    // drops its entries while the groups do. Only then are the owners erased.
    for (const auto& n : m_noder)
        std::erase_if(n->ender, [](const KP_NETTENDE* e) { return e->fjernet; });
    std::erase_if(m_noder, [](const auto& n) { return n->ender.empty(); });
    std::erase_if(m_ender, [](const auto& e) { return e->fjernet; });
    for (const auto& g : m_grupper)
        if (g->fjernet)
            m_indeks.erase(g->bgr);
    std::erase_if(m_grupper, [](const auto& g) { return g->fjernet; });
}

// Uses an explicit stack, so long networks cost no call depth. Groups are flagged as visited when
// found, so one reached from both ends counts once. The flags persist until the next build, and
// the entry group is included in the count.
int32_t KP_NETTVERK::Vandre(KP_NETTGRUPPE* gruppe, bool merk)
{
    gruppe->besokt = true;
    if (merk)
        m_base.LC_SetBt(&gruppe->bgr, VALG_BIT);
    int32_t antall = 1;
    std::vector<KP_NODE*> stabel{gruppe->start->node, gruppe->slutt->node};
    while (!stabel.empty()) {
        KP_NODE* node = stabel.back();
        stabel.pop_back();
        for (KP_NETTENDE* ende : node->ender) {
            KP_NETTGRUPPE* g = ende->gruppe;
            if (g->besokt)
                continue;
            KP_NETTENDE* andre = ende == g->start ? g->slutt : g->start;
            // The node it was found in is already being handled, so only the far end can lead on.
            // A node may be stacked several times; later visits find nothing new.
            stabel.push_back(andre->node);
            g->besokt = true;
            if (merk)
                m_base.LC_SetBt(&g->bgr, VALG_BIT);
            ++antall;
        }
    }
    return antall;
}

// Returns 0 for a group outside the network and for one already walked, so choosing a second group
// of the same network gives 0.
int32_t KP_NETTVERK::VelgNettverk(const LC_BGR& bgr)
{
    KP_NETTGRUPPE* gruppe = FinnGruppe(bgr);
    if (!gruppe || gruppe->besokt)
        return 0;
    return Vandre(gruppe, true);
}

// Each unvisited group starts a new network and the walk flags the rest of it, so the report gets
// one line per network, under the first group met. Networks already walked since the build, for
// instance by VelgNettverk, are not counted.
int32_t KP_NETTVERK::TellNettverk(bool rapport, bool nullstill)
{
    if (rapport)
        LagRapportFiler(m_base, u".fkn", nullstill);
    RapportSkriver skriver(m_base, u".fkn");
    int32_t nettverk = 0;
    for (const auto& g : m_grupper) {
        if (g->besokt)
            continue;
        const int32_t antall = Vandre(g.get(), false);
        ++nettverk;
        if (rapport) {
            skriver.Skriv(g->bgr.pFil, UT_Formater(u"\"%s\"(%d) : %ld\r\n",
                                                   {UT_FmtArg(std::u16string(m_base.LC_GetFiNa(g->bgr.pFil))),
                                                    UT_FmtArg(g->serienr), UT_FmtArg(antall)}));
        }
    }
    return nettverk;
}

int32_t KP_NETTVERK::SjekkEnder(double toleranse, bool rapport, bool nullstill)
{
    if (rapport)
        LagRapportFiler(m_base, u".fke", nullstill);
    RapportSkriver skriver(m_base, u".fke");
    const auto frie = std::count_if(m_noder.begin(), m_noder.end(), [](const auto& n) { return n->ender.size() == 1; });
    HL_StartFremdrift();

    int32_t funn = 0;
    int64_t nr = 0;
    for (const auto& node : m_noder) {
        if (node->ender.size() == 1) {
            const KP_NETTENDE* e = node->ender.front();
            ++nr;
            // The division is reached only inside a free node, so frie is at least 1.
            if (nr % 1000 == 0)
                HL_Fremdrift(static_cast<int32_t>(nr * 100 / frie));
            LC_GEOSOK sok;
            m_base.LC_SokOmr(&sok, e->ost - toleranse, e->nord - toleranse, e->ost + toleranse, e->nord + toleranse);
            std::vector<LC_BGR> treff;
            LC_BGR b;
            // All hits are collected and the search closed before LC_RxGr starts replacing the
            // current group.
            for (int16_t r = m_base.LC_SokFoerste(&sok, &b); r; r = m_base.LC_SokNeste(&sok, &b))
                treff.push_back(b);
            m_base.LC_AvsluttSok(&sok);
            for (const LC_BGR& t : treff) {
                // The end's own group always touches the window and would otherwise be reported
                // against itself.
                if (CTirbo::LC_ErLikBgr(&t, &e->gruppe->bgr) || (GruppeErIUtvalg && !GruppeErIUtvalg(t)))
                    continue;
                int16_t antGi = 0;
                int32_t antPkt = 0;
                uint16_t info = 0;
                const int16_t type = m_base.LC_RxGr(&t, LC_LES_RB, &antGi, &antPkt, &info);
                if (!erLinjetype(type) ||
                    !m_base.LC_GrBerorerVindu(e->ost - toleranse, e->nord - toleranse, e->ost + toleranse,
                                              e->nord + toleranse))
                    continue;
                double d = 0.0;
                // The window is a square and lets corners through: with tolerance 1, an offset of
                // 0.9 both ways is inside it, but the distance is about 1.27 and the hit is
                // dropped. A distance equal to the tolerance is a finding.
                if (!avstandTilGruppe(m_base, type, e->ost, e->nord, &d) || d > toleranse)
                    continue;
                if (rapport) {
                    const LC_BGR& eg = e->gruppe->bgr;
                    // The serial number and point belong to the free end, while LC_GetGi(1) gives
                    // the name line of the hit, which is the current group now.
                    skriver.Skriv(eg.pFil, UT_Formater(u"\"%s\"(%d) : Ende (Kp) for nær %s i punkt %d\r\n",
                                                       {UT_FmtArg(std::u16string(m_base.LC_GetFiNa(eg.pFil))),
                                                        UT_FmtArg(e->gruppe->serienr),
                                                        UT_FmtArg(m_base.LC_GetGi(1)), UT_FmtArg(e->pnr)}));
                }
                if (TegnMarkering)
                    TegnMarkering(e->ost, e->nord);
                // Counts pairs of end and group, so one end close to three groups gives three
                // findings.
                ++funn;
            }
        }
        // Checked once per node; after a break the findings so far are returned and the status
        // line is still reset.
        if (LJ_ErAvbrutt())
            break;
    }
    HL_NullstillStatus();
    return funn;
}
