// Surfaces and multi-surfaces: reading and writing their reference blocks,
// point in surface, representation point, areas and boundary lengths.
#include "CTirboGeometriFlate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "LC_RefTekst.h"
#include "UT_Tall.h"

namespace {

// GetOmr starts from these int32 limits turned inside out, so that the first member's box replaces
// both. With no members the box stays inverted.
constexpr double MIN_START = 2147483647.0;
constexpr double MAX_START = -2147483648.0;

bool starterMedRef(std::u16string_view linje)
{
    return linje.substr(0, 3) == u"..R";
}

// The sign carries the direction: an element for 5 running forwards and one for 7 running
// backwards give {5, -7}.
std::vector<int32_t> snrListe(const CTirboGeometriTrase& ring)
{
    std::vector<int32_t> v;
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        v.push_back(el->Retning ? -el->Snr : el->Snr);
    }
    return v;
}

} // namespace

// ---- CTirboGeometriFlate ----

CTirboGeometriFlate::CTirboGeometriFlate(CTirbo* tirbo)
    : CTirboGeometri(tirbo, GEO_FLATE), m_pYtre(std::make_unique<CTirboGeometriRing>(tirbo))
{
}

CTirboGeometriFlate::~CTirboGeometriFlate() = default;

// The outer ring is emptied in place, so pointers from Ytre() stay valid, while the islands are
// destroyed.
void CTirboGeometriFlate::Tom()
{
    m_pYtre->Tom();
    m_Oyer.clear();
}

bool CTirboGeometriFlate::Les()
{
    Tom();
    LC_BGR akt;
    if (!m_pTirbo->LC_GetCurBgr(&akt))
        return false;
    int16_t neste = 0;
    return LesRef(2, &neste);
}

// Adds to the rings the surface already holds. Lines ahead of the first reference are skipped;
// after it the block ends at a line that is no reference line, or at a new "..R" line. Bad
// references are reported and passed over. The result tells that a reference was met, not that an
// element was added.
bool CTirboGeometriFlate::LesRef(int16_t start, int16_t* neste)
{
    CTirbo& t = *m_pTirbo;
    *neste = start;
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt) || t.LC_AntGi() < start)
        return false;
    LC_FILADM* pFil = akt.pFil;
    // A deleted group may refer to other deleted groups without a message.
    const bool selvSlettet = (t.LC_GetCurGrt()->usInfo & GI_SLETTA) != 0;
    auto meld = [&](std::u16string_view tekst) { LC_MeldRefFeil(t, pFil, tekst); };

    bool kolon = false;
    bool forsteRefLinje = true;
    bool forrige = false;
    std::unique_ptr<CTirboGeometriRing> oy;
    std::vector<LC_REF_DEL> deler;
    deler.reserve(16);
    // A reference line is copied into one buffer for them all: a surface in
    // an island reads its group into the buffer, which the line must outlive.
    std::u16string linje;
    int16_t l = start;
    for (; l <= t.LC_AntGi(); ++l) {
        const std::u16string_view gi = std::u16string_view(t.LC_GetGiPeker(l)).substr(0, LC_REF_MAKS_LINJE);
        forrige = CTirbo::LC_ErRefLinje(gi, forrige);
        if (!forrige) {
            if (kolon)
                break;
            continue;
        }
        linje.assign(gi);
        // A new "..REF " line starts the next surface of a multi-surface.
        if (starterMedRef(linje) && !forsteRefLinje)
            break;
        forsteRefLinje = false;
        LC_DelRefTekst(linje, deler);
        // The outer ring's elements come mostly from its first line.
        if (!oy)
            m_pYtre->ReserverElementer(static_cast<size_t>(m_pYtre->AntallElementer()) + deler.size());
        for (const LC_REF_DEL& d : deler) {
            if (d.type == LC_REF_DEL::START) {
                // A nested "(" is reported but opens nothing; the references after it go on into
                // the island already open.
                if (oy)
                    meld(UT_Fmt(u"Øy i øy i gruppe \"%s : %s\"\n", pFil->Navn, t.LC_GetGiPeker(1)));
                else
                    oy = std::make_unique<CTirboGeometriRing>(m_pTirbo);
                continue;
            }
            if (d.type == LC_REF_DEL::SLUTT) {
                if (!oy) {
                    meld(UT_Fmt(u"Øy i øy i gruppe \"%s : %s\"\n", pFil->Navn, t.LC_GetGiPeker(1)));
                } else if (oy->AntallElementer() == 0) {
                    meld(UT_Fmt(u"Tom øy i gruppe \"()\" \"%s : %s\"\n", pFil->Navn, t.LC_GetGiPeker(1)));
                    oy.reset();
                } else {
                    // Moving leaves oy null, which sends the references after ")" back to the
                    // outer ring.
                    m_Oyer.push_back(std::move(oy));
                }
                continue;
            }
            // Set before the checks below, so that an illegal or unknown reference still counts
            // and the next plain line ends the block.
            kolon = true;
            if (!d.harTall) {
                meld(UT_Fmt(u"Ulovlig referanse \"%s\" i \"%s : %s\"\n", linje, pFil->Navn, t.LC_GetGiPeker(1)));
                continue;
            }
            const int32_t nr = t.LI_GetSnr(pFil, d.snr);
            if (nr < 0 || nr >= pFil->lAntGr) {
                meld(UT_Fmt(u"Snr. %ld er referert i \"%s : %s\", finnes ikke!\n", d.snr, pFil->Navn,
                            t.LC_GetGiPeker(1)));
                continue;
            }
            const LC_BGR bgr{pFil, nr};
            LC_GR_PARA para;
            t.LC_GetGrParaBgrRec(&bgr, &para);
            // Reported only: the deleted group is still used below.
            if ((para.usInfo & GI_SLETTA) && !selvSlettet)
                meld(UT_Fmt(u"Snr. %ld er referert i \"%s : %s\", gruppen er slettet!\n", d.snr, pFil->Navn,
                            t.LC_GetGiPeker(1)));
            if (oy && para.sGrNavn == L_FLATE) {
                // A surface in an island stands for its outer boundary.
                if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                    oy->Les();
                // Reading the island's surface put another group in the buffer. The current group
                // must be back before the loop asks for its next line.
                t.LC_RxGr(&akt, LC_LES_RB, nullptr, nullptr, nullptr);
                continue;
            }
            // A minus in the text becomes direction 1, which snrListe turns back into a minus when
            // the block is written.
            auto el = std::make_unique<CTirboGeometriElement>(m_pTirbo, &bgr, d.minus ? 1 : 0, d.snr);
            if (oy)
                oy->LeggTilElement(std::move(el));
            else
                m_pYtre->LeggTilElement(std::move(el));
        }
    }
    *neste = l;
    return kolon;
}

// Works on the text alone: gi holds antGi lines, each ended by a zero, within antTegn characters.
// Each surface becomes a FLATE entry with number 0 followed by its references, so two outer
// references and an island of one give FLATE, YTRE, YTRE, OY. Where LesRef reports bad syntax and
// goes on, this returns false with ut as it was.
bool LC_FlateRef(const char16_t* gi, uint32_t antTegn, int16_t antGi, std::vector<LC_FLATE_REF>& ut)
{
    // The lines as the buffer gives them once the record is read. The room
    // is the thread's, as the surfaces of a reading come one after another.
    thread_local std::vector<std::u16string_view> linjer;
    thread_local std::vector<LC_REF_DEL> deler;
    linjer.clear();
    // With "AB", zero, "C", zero and antTegn 5, slutt stops at 2 and then at 4, giving the lines
    // AB and C. Text that runs out before antGi zeros are found is turned down.
    for (uint32_t pos = 0; static_cast<int16_t>(linjer.size()) < antGi;) {
        uint32_t slutt = pos;
        while (slutt < antTegn && gi[slutt] != 0)
            ++slutt;
        if (slutt >= antTegn)
            return false;
        linjer.emplace_back(gi + pos, slutt - pos);
        pos = slutt + 1;
    }
    const size_t forUt = ut.size();
    auto avvis = [&] {
        ut.resize(forUt);
        return false;
    };
    // As CTirboGeometriMultiFlate::Les and CTirboGeometriFlate::LesRef go
    // through the lines.
    int16_t l = 2;
    while (l <= antGi) {
        const int16_t start = l;
        const size_t medlem = ut.size();
        // The marker goes in before the references are known, and is taken out again below when
        // the block had none.
        ut.push_back({LC_FLATE_REF::FLATE, 0});
        bool kolon = false, forsteRefLinje = true, forrige = false, iOy = false;
        size_t iOyAnt = 0;
        for (; l <= antGi; ++l) {
            const std::u16string_view linje = linjer[static_cast<size_t>(l - 1)].substr(0, LC_REF_MAKS_LINJE);
            forrige = CTirbo::LC_ErRefLinje(linje, forrige);
            if (!forrige) {
                if (kolon)
                    break;
                continue;
            }
            if (starterMedRef(linje) && !forsteRefLinje)
                break;
            forsteRefLinje = false;
            LC_DelRefTekst(linje, deler);
            for (const LC_REF_DEL& d : deler) {
                if (d.type == LC_REF_DEL::START) {
                    if (iOy)
                        return avvis();
                    iOy = true;
                    iOyAnt = 0;
                } else if (d.type == LC_REF_DEL::SLUTT) {
                    if (!iOy || iOyAnt == 0)
                        return avvis();
                    iOy = false;
                } else {
                    kolon = true;
                    if (!d.harTall)
                        return avvis();
                    ut.push_back({iOy ? LC_FLATE_REF::OY : LC_FLATE_REF::YTRE, d.snr});
                    iOyAnt += iOy ? 1 : 0;
                }
            }
        }
        if (!kolon)
            ut.resize(medlem);
        // At least one line is used up per round, so the loop is sure to end.
        l = std::max<int16_t>(l, static_cast<int16_t>(start + 1));
    }
    return true;
}

// Only appends, so the caller clears the old references first. With an empty outer ring nothing is
// written, islands included.
void CTirboGeometriFlate::SkrivBlokk()
{
    if (m_pYtre->AntallElementer() == 0)
        return;
    std::vector<std::vector<int32_t>> oyer;
    for (const auto& oy : m_Oyer)
        oyer.push_back(snrListe(*oy));
    // A line is written out before an element or "(" only when it holds
    // more than 70 characters.
    LC_SkrivRefBlokk(*m_pTirbo, snrListe(*m_pYtre), oyer, LC_REF_GRENSER{71, 71, 71});
}

// The old lines go before the new block is added, so a surface with an empty outer ring leaves the
// group without a new block. Returns 0 when no group is current.
int16_t CTirboGeometriFlate::SkrivRef()
{
    LC_BGR akt;
    if (!m_pTirbo->LC_GetCurBgr(&akt))
        return 0;
    m_pTirbo->LC_DelRef();
    SkrivBlokk();
    return m_pTirbo->LC_AntGi();
}

void CTirboGeometriFlate::LeggTilOy(std::unique_ptr<CTirboGeometriRing> oy)
{
    if (oy)
        m_Oyer.push_back(std::move(oy));
}

// Found by address, not by content. The island is destroyed here, so the caller's pointer is dead
// afterwards.
void CTirboGeometriFlate::FjernOy(const CTirboGeometriRing* oy)
{
    const auto it = std::find_if(m_Oyer.begin(), m_Oyer.end(), [oy](const auto& o) { return o.get() == oy; });
    if (it != m_Oyer.end())
        m_Oyer.erase(it);
}

void CTirboGeometriFlate::SetYtre(std::unique_ptr<CTirboGeometriRing> ytre)
{
    if (ytre)
        m_pYtre = std::move(ytre);
}

// Tests the outer ring's box, then the ring, then the islands. Inside an island counts as outside
// the surface, on an island's edge as on a boundary.
int CTirboGeometriFlate::PunktIFlate(double ost, double nord, bool medOyer)
{
    double enhet = 1.0;
    m_pTirbo->LC_GetBaseEnhet(&enhet);
    // A unit of 0.01 widens the box by 0.001 on each side.
    const double tol = enhet / 10.0;
    double omr[4];
    m_pYtre->GetOmr(&omr[0], &omr[1], &omr[2], &omr[3]);
    if (ost < omr[0] - tol || ost > omr[2] + tol || nord < omr[1] - tol || nord > omr[3] + tol)
        return 0;
    // Outside or on the outer boundary is final; islands can only change the answer for a point
    // inside.
    const int ytre = m_pYtre->PunktInni(ost, nord);
    if (ytre != 1 || !medOyer)
        return ytre;
    for (const auto& oy : m_Oyer) {
        const int i = oy->PunktInni(ost, nord);
        if (i == 2)
            return 2;
        if (i == 1)
            return 0;
    }
    return 1;
}

double CTirboGeometriFlate::Areal()
{
    double a = m_pYtre->Areal();
    for (const auto& oy : m_Oyer)
        a -= oy->Areal();
    return a;
}

double CTirboGeometriFlate::LengdeYtre()
{
    return m_pYtre->Lengde();
}

double CTirboGeometriFlate::LengdeIndre()
{
    double l = 0.0;
    for (const auto& oy : m_Oyer)
        l += oy->Lengde();
    return l;
}

// Scans along lines of constant north, from the middle of the box upwards and then downwards, and
// takes the midpoint between the two westmost crossings. The first crossing enters the surface and
// the second leaves it, outwards or into an island. Outer 0 to 10 with an island 2 to 4 gives
// crossings 0, 2, 4, 10 and east 1. False leaves ost and nord untouched.
bool CTirboGeometriFlate::BeregnRepPunkt(double* ost, double* nord)
{
    if (m_pYtre->AntallElementer() == 0)
        return false;
    CTirbo& t = *m_pTirbo;
    CTirboHuskBgr husk(t);
    const CTirboGeometriElement* forste = m_pYtre->Element(0);
    const double u = forste->Bgr.pFil ? forste->Bgr.pFil->TransPar.Enhet : 1.0;
    double minA, minN, maxA, maxN;
    m_pYtre->GetOmr(&minA, &minN, &maxA, &maxN);
    auto rund = [u](double v) { return UT_Round(v / u) * u; };
    // The scan line reaches a unit past the box on both sides, so that it crosses the outermost
    // edges instead of ending on them.
    const double fraA = minA - u, tilA = maxA + u;

    std::vector<const CTirboGeometriTrase*> ringer{m_pYtre.get()};
    for (const auto& oy : m_Oyer)
        ringer.push_back(oy.get());

    // The crossings of the scan line at north y with every boundary group:
    // the count and the two smallest east values.
    auto prov = [&](double y, double* resultat) {
        // Nudged a hundredth of a unit so that boundary points on whole units do not fall on the
        // line, where a corner could count for two segments. The point returned keeps the
        // unshifted y.
        const double ty = y + u / 100.0;
        int32_t antall = 0;
        double k1 = 1e300, k2 = 1e300;
        // Keeps the two smallest values in any order of arrival: 10, 2, 4, 0 leaves k1 = 0 and k2
        // = 2.
        auto kryss = [&](double e) {
            ++antall;
            if (e < k1) {
                k2 = k1;
                k1 = e;
            } else if (e < k2) {
                k2 = e;
            }
        };
        for (const CTirboGeometriTrase* ring : ringer) {
            for (int64_t i = 0; i < ring->AntallElementer(); ++i) {
                const LC_BGR& bgr = ring->Element(i)->Bgr;
                if (!bgr.pFil || bgr.lNr < 0 || t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                    continue;
                const int16_t navn = t.LC_GetCurGrt()->sGrNavn;
                if (navn == L_BUE || navn == L_BUEP || navn == L_SIRKEL || navn == L_SIRKELP) {
                    GM_BUE b{};
                    int16_t feil;
                    if (t.LC_BeregnBue(0, &b.sentrumOst, &b.sentrumNord, &b.radius, &b.start, &b.sveip, &feil)) {
                        double e1, n1, e2, n2;
                        const int n = GM_SkjaeringSirkelLinje(b, fraA, ty, tilA, ty, &e1, &n1, &e2, &n2);
                        if (n >= 1)
                            kryss(e1);
                        if (n >= 2)
                            kryss(e2);
                    }
                    continue;
                }
                double *a = nullptr, *n = nullptr;
                const int32_t ant = t.LC_GetKoordPeker(1, &a, &n);
                for (int32_t p = 1; p < ant; ++p) {
                    double ke, kn;
                    if (GM_KryssLinje(u, a[p - 1], n[p - 1], a[p], n[p], fraA, ty, tilA, ty, &ke, &kn))
                        kryss(ke);
                }
            }
        }
        if (antall < 2)
            return false;
        const double kandidat = rund((k1 + k2) / 2.0);
        // Rounding can move the midpoint onto a crossing. With u = 1, crossings 3.0 and 3.5 give
        // 3.25, rounded to 3, and the line is turned down.
        if (kandidat - k1 > u / 100.0 && k2 - kandidat > u / 100.0) {
            *resultat = kandidat;
            return true;
        }
        return false;
    };

    const double midt = rund((minN + maxN) / 2.0);
    // For a box from 0 to 10 north and u = 1 this tries 5 to 9, and the loop after it 4 down to 1.
    for (double y = midt; y < maxN; y += u) {
        if (prov(y, ost)) {
            *nord = y;
            return true;
        }
    }
    for (double y = midt - u; y > minN; y -= u) {
        if (prov(y, ost)) {
            *nord = y;
            return true;
        }
    }
    // No line gave a point: the first point of the first boundary group.
    if (forste->Bgr.pFil && forste->Bgr.lNr >= 0 &&
        t.LC_RxGr(&forste->Bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0 && t.LC_AntPkt() > 0) {
        // This point lies on the boundary, not inside, yet the result is still true.
        t.LC_GetTK(1, ost, nord);
        return true;
    }
    return false;
}

// ---- CTirboGeometriMultiFlate ----

CTirboGeometriMultiFlate::CTirboGeometriMultiFlate(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_MULTIFLATE) {}

CTirboGeometriMultiFlate::~CTirboGeometriMultiFlate() = default;

void CTirboGeometriMultiFlate::LeggTilFlate(std::unique_ptr<CTirboGeometriFlate> flate)
{
    if (flate)
        m_Medlemmer.push_back(std::move(flate));
}

void CTirboGeometriMultiFlate::Tom()
{
    m_Medlemmer.clear();
}

bool CTirboGeometriMultiFlate::Les()
{
    Tom();
    LC_BGR akt;
    if (!m_pTirbo->LC_GetCurBgr(&akt))
        return false;
    int16_t l = 2;
    while (l <= m_pTirbo->LC_AntGi()) {
        auto flate = std::make_unique<CTirboGeometriFlate>(m_pTirbo);
        int16_t neste = l;
        // A block without references is thrown away together with its surface object.
        const bool lest = flate->LesRef(l, &neste);
        if (lest)
            m_Medlemmer.push_back(std::move(flate));
        // LesRef leaves neste at l when it finds no current group; stepping at least one line
        // keeps the loop from standing still.
        l = std::max<int16_t>(neste, static_cast<int16_t>(l + 1));
    }
    return !m_Medlemmer.empty();
}

int16_t CTirboGeometriMultiFlate::SkrivRef()
{
    LC_BGR akt;
    if (!m_pTirbo->LC_GetCurBgr(&akt))
        return 0;
    // Cleared once, ahead of all the blocks. Calling SkrivRef on each member instead would delete
    // the blocks written before it.
    m_pTirbo->LC_DelRef();
    for (int64_t i = 0; i < AntallElementer(); ++i)
        Flate(i)->SkrivBlokk();
    return m_pTirbo->LC_AntGi();
}

// The first member that does not answer 0 decides, so 2 from an earlier member hides 1 from a
// later one.
int CTirboGeometriMultiFlate::PunktIFlate(double ost, double nord)
{
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const int r = Flate(i)->PunktIFlate(ost, nord);
        if (r != 0)
            return r;
    }
    return 0;
}

int CTirboGeometriMultiFlate::PunktIYtre(double ost, double nord)
{
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const int r = Flate(i)->PunktIFlate(ost, nord, false);
        if (r != 0)
            return r;
    }
    return 0;
}

// Only the outer rings are asked, as islands lie within them.
void CTirboGeometriMultiFlate::GetOmr(double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = *minN = MIN_START;
    *maxA = *maxN = MAX_START;
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        double o[4];
        Flate(i)->Ytre()->GetOmr(&o[0], &o[1], &o[2], &o[3]);
        *minA = std::min(*minA, o[0]);
        *minN = std::min(*minN, o[1]);
        *maxA = std::max(*maxA, o[2]);
        *maxN = std::max(*maxN, o[3]);
    }
}

double CTirboGeometriMultiFlate::Areal()
{
    double a = 0.0;
    for (int64_t i = 0; i < AntallElementer(); ++i)
        a += Flate(i)->Areal();
    return a;
}

double CTirboGeometriMultiFlate::LengdeYtre()
{
    double l = 0.0;
    for (int64_t i = 0; i < AntallElementer(); ++i)
        l += Flate(i)->LengdeYtre();
    return l;
}

double CTirboGeometriMultiFlate::LengdeIndre()
{
    double l = 0.0;
    for (int64_t i = 0; i < AntallElementer(); ++i)
        l += Flate(i)->LengdeIndre();
    return l;
}

double CTirboGeometriMultiFlate::LengdeAvgrens()
{
    return LengdeYtre() + LengdeIndre();
}

// ---- Operations on the buffer surface group ----

void LC_SnuFlateRinger(CTirbo* tirbo, int32_t* antYtre, int32_t* antOyer)
{
    if (antYtre)
        *antYtre = 0;
    if (antOyer)
        *antOyer = 0;
    CTirboGeometriMultiFlate mf(tirbo);
    if (!mf.Les())
        return;
    bool snudd = false;
    for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
        CTirboGeometriFlate* f = mf.Flate(i);
        // Outer rings are turned when ErMotUrs is true and islands when it is false, so the two
        // kinds end up running opposite ways.
        if (f->Ytre()->AntallElementer() > 0 && f->Ytre()->ErMotUrs()) {
            f->Ytre()->Snu();
            snudd = true;
            if (antYtre)
                ++*antYtre;
        }
        for (const auto& oy : f->Oyer()) {
            if (!oy->ErMotUrs()) {
                oy->Snu();
                snudd = true;
                if (antOyer)
                    ++*antOyer;
            }
        }
    }
    // SkrivRef changes the buffer and LC_WxGr then writes the group, so the order matters. Neither
    // runs when nothing was turned.
    if (snudd) {
        mf.SkrivRef();
        tirbo->LC_WxGr(LC_SKRIV_VENT);
    }
}

bool LC_POL_ErstattRef(CTirbo* tirbo, int32_t snr, const int32_t* nye, int32_t antall)
{
    if (antall <= 0 || !nye)
        return false;
    CTirboGeometriMultiFlate mf(tirbo);
    if (!mf.Les())
        return false;
    bool endret = false;
    // The element keeps its place and the new ones follow it in ring order:
    // after it when it runs forwards, before it (reversed) when it runs
    // backwards, so that the ring still walks the parts end to end.
    auto erstatt = [&](CTirboGeometriTrase& ring) {
        for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
            const CTirboGeometriElement* el = ring.Element(i);
            if (el->Snr != snr)
                continue;
            const int32_t retning = el->Retning;
            for (int32_t k = 0; k < antall; ++k) {
                std::unique_ptr<CTirboGeometriElement> ny =
                    std::make_unique<CTirboGeometriElement>(tirbo, nullptr, retning, nye[k]);
                // With nye {8, 9} a forward 5 becomes 5, 8, 9, each new one placed a step further
                // on. A backward -5 becomes -9, -8, -5, as each insertion at i pushes the former
                // ones along.
                ring.SettInnElement(ny, retning ? i : i + 1 + k);
            }
            // Steps past the new elements, so that a new number equal to snr is not expanded
            // again.
            i += antall;
            endret = true;
        }
    };
    for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
        CTirboGeometriFlate* f = mf.Flate(i);
        erstatt(*f->Ytre());
        for (const auto& oy : f->Oyer())
            erstatt(*oy);
    }
    if (endret)
        mf.SkrivRef();
    return endret;
}
