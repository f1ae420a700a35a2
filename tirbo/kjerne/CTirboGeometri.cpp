// The geometry classes: coordinate holders and chains of boundary elements.
#include "CTirboGeometri.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "LC_Polygon.h"
#include "LC_RefTekst.h"

// ---- CTirboGeometri ----

CTirboGeometri::CTirboGeometri(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_PUNKT) {}

CTirboGeometri::CTirboGeometri(CTirbo* tirbo, int32_t type) : m_pTirbo(tirbo), m_lType(type) {}

CTirboGeometri::~CTirboGeometri() = default;

// A null id and an empty one are kept apart: after null GetId returns null, after an empty string
// it returns a pointer to empty text.
void CTirboGeometri::SettId(const char16_t* id)
{
    m_bHarId = id != nullptr;
    m_Id = id ? id : u"";
}

// Ownership of the arrays passes to the geometry and the earlier ones are freed. The count is
// taken on trust: SettPunkt checks its index against it alone, so each array handed over must hold
// at least that many values.
void CTirboGeometri::SettKoordinater(uint64_t antall, std::unique_ptr<double[]> ost, std::unique_ptr<double[]> nord,
                                     std::unique_ptr<double[]> hoyde)
{
    m_pOst = std::move(ost);
    m_pNord = std::move(nord);
    m_pHoyde = std::move(hoyde);
    m_AntPkt = antall;
}

bool CTirboGeometri::SettPunkt(double ost, double nord, double hoyde, int64_t idx)
{
    // The sign is tested before the cast, since a negative index turned unsigned would become a
    // huge number. Heights are not required here; without a height array the height is dropped and
    // the call still returns true.
    if (idx < 0 || static_cast<uint64_t>(idx) >= m_AntPkt || !m_pOst || !m_pNord)
        return false;
    m_pOst[idx] = ost;
    m_pNord[idx] = nord;
    if (m_pHoyde)
        m_pHoyde[idx] = hoyde;
    return true;
}

// On an early return the units keep the values they had before.
void CTirboGeometri::SettEnhet(const LC_BGR* pBgr)
{
    if (!pBgr || !m_pTirbo->LO_TestBgrOgFilpeker(pBgr, u"SettEnhet"))
        return;
    // The group's own unit lines count, so the group must be in the buffer.
    LC_BGR akt;
    const bool iBuffer = m_pTirbo->LC_GetCurBgr(&akt) && akt == *pBgr;
    // Declared outside the if so that it lives until the method returns: the group read below must
    // stay in the buffer while its units are fetched, and only then does the caller's group come
    // back.
    std::unique_ptr<CTirboHuskBgr> husk;
    if (!iBuffer) {
        husk = std::make_unique<CTirboHuskBgr>(*m_pTirbo);
        if (m_pTirbo->LC_RxGr(pBgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return;
    }
    int16_t hvor = 2;
    double e = 0.0, h = 0.0, d = 0.0;
    m_pTirbo->LC_GetCurEnhet(pBgr->pFil, &hvor, &e, &h, &d);
    m_dEnhet = e;
    // The height unit is tried first, then the depth unit, and either counts only when coarser
    // than the plane unit by more than 1e-6. With plane 0.01, height 0.01 and depth 0.05 the
    // result is 0.05; with height 0.001 and depth 0.01 it stays at 0.01.
    if (h - e > 1e-6)
        m_dEnhetH = h;
    else if (d - e > 1e-6)
        m_dEnhetH = d;
    else
        m_dEnhetH = e;
}

// The pointer is borrowed. The member stays owned here and is gone once the member list is cleared
// or the member is erased.
CTirboGeometri* CTirboGeometri::GetElement(int64_t posisjon) const
{
    if (posisjon < 0 || posisjon >= AntallElementer())
        return nullptr;
    return m_Medlemmer[static_cast<size_t>(posisjon)].get();
}

// Dispatches on the type number instead of a virtual call, so the casts hold only as long as a
// class passes its own GEO_ value to the constructor. Kinds that are not surfaces answer 0, the
// same as outside.
int CTirboGeometri::PunktIFlate(double ost, double nord)
{
    if (m_lType == GEO_MULTIFLATE)
        return static_cast<CTirboGeometriMultiFlate*>(this)->PunktIFlate(ost, nord);
    if (m_lType == GEO_FLATE)
        return static_cast<CTirboGeometriFlate*>(this)->PunktIFlate(ost, nord);
    return 0;
}

// ---- Coordinate holders ----

CTirboGeometriKurve::CTirboGeometriKurve(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_KURVE) {}
CTirboGeometriKurve::CTirboGeometriKurve(CTirbo* tirbo, int32_t type) : CTirboGeometri(tirbo, type) {}
CTirboGeometriKurve::~CTirboGeometriKurve() = default;

CTirboGeometriBue::CTirboGeometriBue(CTirbo* tirbo) : CTirboGeometriKurve(tirbo, GEO_BUE) {}
CTirboGeometriBue::~CTirboGeometriBue() = default;

CTirboGeometriSirkel::CTirboGeometriSirkel(CTirbo* tirbo) : CTirboGeometriKurve(tirbo, GEO_SIRKEL) {}
CTirboGeometriSirkel::~CTirboGeometriSirkel() = default;

CTirboGeometriPunkt::CTirboGeometriPunkt(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_PUNKT)
{
    // The count is 1 although there are no arrays, so the indexed SettPunkt of the base class
    // still returns false for index 0 on its array test.
    m_AntPkt = 1;
}
CTirboGeometriPunkt::~CTirboGeometriPunkt() = default;

bool CTirboGeometriPunkt::SettPunkt(double ost, double nord, double hoyde)
{
    m_dOst = ost;
    m_dNord = nord;
    m_dHoyde = hoyde;
    return true;
}

CTirboGeometriSverm::CTirboGeometriSverm(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_SVERM) {}
CTirboGeometriSverm::~CTirboGeometriSverm() = default;

void CTirboGeometriSverm::LeggTilPunkt(std::unique_ptr<CTirboGeometriPunkt> punkt)
{
    if (!punkt)
        return;
    m_Medlemmer.push_back(std::move(punkt));
    // The point count follows the member list here because no arrays are filled; a null point is
    // turned away first so that the two stay equal.
    ++m_AntPkt;
}

CTirboGeometriMultiKurve::CTirboGeometriMultiKurve(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_MULTIKURVE) {}
CTirboGeometriMultiKurve::~CTirboGeometriMultiKurve() = default;

void CTirboGeometriMultiKurve::LeggTilKurve(std::unique_ptr<CTirboGeometriKurve> kurve)
{
    if (kurve)
        m_Medlemmer.push_back(std::move(kurve));
}

// ---- Boundary elements ----

CTirboGeometriElement::CTirboGeometriElement(CTirbo* tirbo, const LC_BGR* pBgr, int32_t retning, int32_t snr)
    : CTirboGeometri(tirbo, GEO_ELEMENT), Snr(snr), Retning(retning)
{
    // Without a group, Bgr keeps its default value. The chain methods test the file pointer and
    // the group number before they use an element, and pass over such unresolved ones.
    if (pBgr)
        Bgr = *pBgr;
}
CTirboGeometriElement::~CTirboGeometriElement() = default;

void CTirboGeometriElement::SettEndepunkter(double a1, double n1, double a2, double n2)
{
    m_dEnde[0] = a1;
    m_dEnde[1] = n1;
    m_dEnde[2] = a2;
    m_dEnde[3] = n2;
    m_bEndepunkter = true;
}

// The ends are stored in the group's own direction, so an element used against it finishes at the
// group's first point: for a group from (0,0) to (10,5), Retning 1 gives (0,0) and Retning 0 gives
// (10,5). Before SettEndepunkter the answer is just zeros, so ask HarEndepunkter first.
void CTirboGeometriElement::GetSluttpunkt(double* ost, double* nord) const
{
    *ost = Retning ? m_dEnde[0] : m_dEnde[2];
    *nord = Retning ? m_dEnde[1] : m_dEnde[3];
}

// ---- Chains ----

CTirboGeometriTrase::CTirboGeometriTrase(CTirbo* tirbo) : CTirboGeometri(tirbo, GEO_TRASE) {}
CTirboGeometriTrase::CTirboGeometriTrase(CTirbo* tirbo, int32_t type) : CTirboGeometri(tirbo, type) {}
CTirboGeometriTrase::~CTirboGeometriTrase() = default;

CTirboGeometriRing::CTirboGeometriRing(CTirbo* tirbo) : CTirboGeometriTrase(tirbo, GEO_RING) {}
CTirboGeometriRing::~CTirboGeometriRing() = default;

CTirboGeometriElement* CTirboGeometriTrase::Element(int64_t i) const
{
    // Only elements are ever put into a chain.
    return static_cast<CTirboGeometriElement*>(GetElement(i));
}

void CTirboGeometriTrase::Tom()
{
    m_Medlemmer.clear();
}

void CTirboGeometriTrase::LeggTilElement(std::unique_ptr<CTirboGeometriElement> element)
{
    if (element)
        m_Medlemmer.push_back(std::move(element));
}

bool CTirboGeometriTrase::SettInnElement(std::unique_ptr<CTirboGeometriElement>& element, int64_t pos)
{
    if (!element || pos < 0 || pos > AntallElementer())
        return false;
    // The position may equal the count, which makes this an append. The move leaves the caller's
    // pointer null, whereas a refused element is still the caller's.
    m_Medlemmer.insert(m_Medlemmer.begin() + pos, std::move(element));
    return true;
}

// Emptying first makes a repeated call replace the chain instead of extending it. No end points
// are stored on these elements, so FjernSloyfer finds nothing to compare in a chain that comes
// straight from here.
void CTirboGeometriTrase::Les()
{
    Tom();
    LC_ForHverYtreRef(m_pTirbo, [this](const LC_BGR& bgr, int16_t retning, int32_t snr) {
        LeggTilElement(std::make_unique<CTirboGeometriElement>(m_pTirbo, &bgr, retning, snr));
    });
}

// Compares the chain-direction end of each element with the ends of all later ones. With ends A,
// B, C, B, D the second element matches the fourth, the third and fourth are erased, and A, B, D
// remain. Elements without stored ends are not compared, but they go too when they lie inside a
// loop.
void CTirboGeometriTrase::FjernSloyfer()
{
    for (size_t i = 0; i < m_Medlemmer.size(); ++i) {
        const CTirboGeometriElement* el = Element(static_cast<int64_t>(i));
        if (!el->HarEndepunkter())
            continue;
        // The unit of the element's file is the tolerance for equal points; without a file it is
        // zero.
        const double enhet = el->Bgr.pFil ? el->Bgr.pFil->TransPar.Enhet : 0.0;
        double a, n;
        el->GetSluttpunkt(&a, &n);
        for (size_t j = i + 1; j < m_Medlemmer.size(); ++j) {
            const CTirboGeometriElement* senere = Element(static_cast<int64_t>(j));
            if (!senere->HarEndepunkter())
                continue;
            double a2, n2;
            senere->GetSluttpunkt(&a2, &n2);
            if (GM_LikePunkt(a, n, a2, n2, enhet)) {
                // The loop runs from the element after this one to the one
                // that comes back to its end.
                m_Medlemmer.erase(m_Medlemmer.begin() + static_cast<ptrdiff_t>(i + 1),
                                  m_Medlemmer.begin() + static_cast<ptrdiff_t>(j + 1));
                // The erase has moved the later elements down, so the search starts again: the
                // loop's increment takes j to i + 1. Element i itself was not erased, so el is
                // still valid and further loops back to the same point are found.
                j = i;
            }
        }
    }
}

// The boundary is tested for the whole chain with the exact point before any crossings are
// counted, because parity can only tell inside from outside. An empty chain answers 0.
int CTirboGeometriTrase::PunktInni(double ost, double nord)
{
    if (m_Medlemmer.empty())
        return 0;
    CTirboHuskBgr husk(*m_pTirbo);
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const LC_BGR& bgr = Element(i)->Bgr;
        if (bgr.pFil && bgr.lNr >= 0 && m_pTirbo->LC_PunktPaaGr(&bgr, ost, nord))
            return 2;
    }
    // The scan line is moved off the point so that it rarely meets a vertex.
    const LC_FILADM* pFil = Element(0)->Bgr.pFil;
    // A hundredth of the unit in the first element's file, so 0.01 gives a shift of 0.0001. The
    // same shift is used for all elements, as the counts must belong to one scan line to be added
    // up.
    const double flytt = pFil ? pFil->TransPar.Enhet / 100.0 : 0.0;
    int64_t kryss = 0;
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const LC_BGR& bgr = Element(i)->Bgr;
        if (bgr.pFil && bgr.lNr >= 0)
            kryss += m_pTirbo->LC_TellKryssGr(&bgr, ost + flytt, nord + flytt);
    }
    // An odd number of crossings means inside: 3 gives 1, while 2 or 0 gives 0.
    return (kryss % 2) ? 1 : 0;
}

// Starts from an inverted box so that the first window found replaces all four values. If no
// element yields a window the box stays inverted, with minimum above maximum, which is how a
// caller can tell that nothing was found.
void CTirboGeometriTrase::GetOmr(double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = *minN = 2147483647.0;
    *maxA = *maxN = -2147483648.0;
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const LC_BGR& bgr = Element(i)->Bgr;
        double o[4];
        if (!bgr.pFil || bgr.lNr < 0 || !m_pTirbo->LC_GetGrWin(&bgr, &o[0], &o[1], &o[2], &o[3]))
            continue;
        *minA = std::min(*minA, o[0]);
        *minN = std::min(*minN, o[1]);
        *maxA = std::max(*maxA, o[2]);
        *maxN = std::max(*maxN, o[3]);
    }
}

bool CTirboGeometriTrase::HarGruppe(const LC_BGR* pBgr) const
{
    for (int64_t i = 0; i < AntallElementer(); ++i)
        if (Element(i)->Bgr == *pBgr)
            return true;
    return false;
}

bool CTirboGeometriTrase::HarGruppeRetning(const LC_BGR* pBgr, int32_t retning) const
{
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const CTirboGeometriElement* el = Element(i);
        // Directions are compared as zero or non-zero, so any two non-zero values match.
        if (el->Bgr == *pBgr && (el->Retning != 0) == (retning != 0))
            return true;
    }
    return false;
}

// The direction goes along with each group because the sign of the sum depends on how the chain
// runs through it. ErMotUrs uses that sign and Areal drops it: a sum of -200 gives true and an
// area of 100.
double CTirboGeometriTrase::ArealSum()
{
    CTirboHuskBgr husk(*m_pTirbo);
    double sum = 0.0;
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const CTirboGeometriElement* el = Element(i);
        if (el->Bgr.pFil && el->Bgr.lNr >= 0)
            sum += m_pTirbo->LC_BeregnArealBidrag(&el->Bgr, static_cast<int16_t>(el->Retning ? 1 : 0));
    }
    return sum;
}

bool CTirboGeometriTrase::ErMotUrs()
{
    // A sum of exactly zero also counts as true, which includes an empty chain.
    return ArealSum() <= 0.0;
}

double CTirboGeometriTrase::Areal()
{
    return std::fabs(ArealSum()) / 2.0;
}

// LC_BeregnLengde takes no group, so each group has to be read into the buffer just before it. A
// group that cannot be read adds nothing to the length.
double CTirboGeometriTrase::Lengde()
{
    CTirboHuskBgr husk(*m_pTirbo);
    double sum = 0.0;
    for (int64_t i = 0; i < AntallElementer(); ++i) {
        const CTirboGeometriElement* el = Element(i);
        if (el->Bgr.pFil && el->Bgr.lNr >= 0 &&
            m_pTirbo->LC_RxGr(&el->Bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            sum += m_pTirbo->LC_BeregnLengde();
    }
    return sum;
}

// Both steps are needed to walk the same line backwards: A forwards then B against becomes B
// forwards then A against. Stored end points need no change, since they follow the group's own
// direction and GetSluttpunkt picks by Retning.
void CTirboGeometriTrase::Snu()
{
    std::reverse(m_Medlemmer.begin(), m_Medlemmer.end());
    for (int64_t i = 0; i < AntallElementer(); ++i)
        Element(i)->Retning = Element(i)->Retning ? 0 : 1;
}
