// Arcs of the buffer group (.BUE, .BUEP, .SIRKEL, .SIRKELP), the lengths of
// groups and the area contributions of boundary groups.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "UT_Tall.h"

namespace {

// Each format takes two texts, which LC_MeldGeometriFeil fills in: the file's name and what
// LC_GetGiPeker(1) gives for the group.
constexpr char16_t FAA_KOORD[] = u"Ulovlig bue: \"%s : %s\" - for få koordinater\n";
constexpr char16_t MANGLER_RADIUS[] = u"Ulovlig bue: \"%s : %s\" - mangler ..RADIUS\n";
constexpr char16_t MANGLER_KOORD[] = u"Ulovlig bue: \"%s : %s\" - mangler koordinat\n";

// False means only that the text was not there, and then *v keeps its value. Callers use this to
// set a default beforehand.
bool lesTallBue(const char16_t* t, double* v)
{
    if (!t)
        return false;
    *v = UT_Desimaltall(t);
    return true;
}

} // namespace

// Logs the fault and adds the flag to the file's sLeseFlagg, keeping the flags already there. It
// needs a current group, since both the texts and the file come from it.
void CTirbo::LC_MeldGeometriFeil(std::u16string_view format, int16_t flagg)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    HL_Logg(UT_Fmt(format, m_AktBgr.pFil->Navn, LC_GetGiPeker(1)));
    m_AktBgr.pFil->sLeseFlagg |= flagg;
}

// Gives the ends, radius and large-arc flag of a .BUE. Read backwards, the ends change places and
// the radius changes sign, so that the same arc is described from its other end: radius 10 from
// first to last point becomes -10 from last to first.
bool CTirbo::LC_GetBuePar(int16_t bakover, double* startA, double* startN, double* sluttA, double* sluttN,
                          double* radius, int16_t* storBue)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_BUE)
        return false;
    const int32_t ant = LC_AntPkt();
    if (ant < 2) {
        LC_MeldGeometriFeil(FAA_KOORD, LES_ULOVLIG_BUE);
        return false;
    }
    const int32_t a = bakover ? ant - 1 : 0, b = bakover ? 0 : ant - 1;
    *startA = m_pOst[a];
    *startN = m_pNord[a];
    *sluttA = m_pOst[b];
    *sluttN = m_pNord[b];
    double r = 0.0;
    // The ends are already written when the radius turns out to be missing, so the outputs count
    // only when the result is true.
    if (!lesTallBue(LC_FinnGP(u"..RADIUS"), &r)) {
        LC_MeldGeometriFeil(MANGLER_RADIUS, LES_ULOVLIG_BUE);
        return false;
    }
    *radius = bakover ? -r : r;
    // ..STORBUE may be left out; the value then stays 0.
    double stor = 0.0;
    lesTallBue(LC_FinnGP(u"..STORBUE"), &stor);
    *storBue = static_cast<int16_t>(stor);
    return true;
}

bool CTirbo::LC_GetBuepPunkter(int16_t bakover, double* startA, double* startN, double* midtA, double* midtN,
                               double* sluttA, double* sluttN)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_BUEP)
        return false;
    const int32_t ant = LC_AntPkt();
    if (ant < 3) {
        LC_MeldGeometriFeil(FAA_KOORD, LES_ULOVLIG_BUE);
        return false;
    }
    // The middle point is the same in both directions: index 1 of 3 or 4 points, index 2 of 5.
    // With at least 3 points it is never one of the ends.
    const int32_t a = bakover ? ant - 1 : 0, b = bakover ? 0 : ant - 1, m = (ant + 1) / 2 - 1;
    *startA = m_pOst[a];
    *startN = m_pNord[a];
    *midtA = m_pOst[m];
    *midtN = m_pNord[m];
    *sluttA = m_pOst[b];
    *sluttN = m_pNord[b];
    return true;
}

bool CTirbo::LC_GetSirkelPar(double* sentrumA, double* sentrumN, double* radius)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_SIRKEL)
        return false;
    if (LC_AntPkt() < 1) {
        LC_MeldGeometriFeil(MANGLER_KOORD, LES_ULOVLIG_BUE);
        return false;
    }
    *sentrumA = m_pOst[0];
    *sentrumN = m_pNord[0];
    // The radius is passed on with the sign it has in the text; LC_BeregnBue takes the absolute
    // value.
    if (!lesTallBue(LC_FinnGP(u"..RADIUS"), radius)) {
        LC_MeldGeometriFeil(MANGLER_RADIUS, LES_ULOVLIG_BUE);
        return false;
    }
    return true;
}

bool CTirbo::LC_GetSirkelpPunkter(double* a1, double* n1, double* a2, double* n2, double* a3, double* n3)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_SIRKELP)
        return false;
    const int32_t ant = LC_AntPkt();
    if (ant < 3) {
        LC_MeldGeometriFeil(FAA_KOORD, LES_ULOVLIG_BUE);
        return false;
    }
    // First, middle and last point are used, with the middle chosen as for .BUEP; points between
    // them do not count.
    const int32_t m = (ant + 1) / 2 - 1;
    *a1 = m_pOst[0];
    *n1 = m_pNord[0];
    *a2 = m_pOst[m];
    *n2 = m_pNord[m];
    *a3 = m_pOst[ant - 1];
    *n3 = m_pNord[ant - 1];
    return true;
}

// Finds centre, radius, start and sweep for any of the four arc groups. On false, *feil is 1 when
// there is no current group or it is no arc, and 2 when its points give no arc. It stays 0 when
// the parameters could not be read, so the result must be tested and not *feil alone.
bool CTirbo::LC_BeregnBue(int16_t bakover, double* sentrumA, double* sentrumN, double* radius, double* start,
                          double* sveip, int16_t* feil)
{
    *feil = 0;
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        *feil = 1;
        return false;
    }
    double r = 0.0;
    switch (m_pAktGrt->sGrNavn) {
    case L_BUE: {
        double a1, n1, a2, n2;
        int16_t stor = 0;
        if (!LC_GetBuePar(bakover, &a1, &n1, &a2, &n2, &r, &stor))
            return false;
        if (!GM_BueSentrum(a1, n1, a2, n2, r, stor, sentrumA, sentrumN, start, sveip)) {
            *feil = 2;
            LC_MeldGeometriFeil(u"Ulovlig bue: \"%s : %s\" - mer enn 2*radius mellom endepunktene\n",
                                LES_ULOVLIG_BUE);
            return false;
        }
        break;
    }
    case L_BUEP: {
        double a1, n1, am, nm, a2, n2;
        if (!LC_GetBuepPunkter(bakover, &a1, &n1, &am, &nm, &a2, &n2))
            return false;
        if (!GM_BuepSentrum(a1, n1, am, nm, a2, n2, sentrumA, sentrumN, &r, start, sveip)) {
            *feil = 2;
            LC_MeldGeometriFeil(u"Ulovlig bue: \"%s : %s\" - punktene ligger på rett linje\n", LES_ULOVLIG_BUE);
            return false;
        }
        break;
    }
    case L_SIRKEL:
        if (!LC_GetSirkelPar(sentrumA, sentrumN, &r))
            return false;
        // A .SIRKEL has no end points to take angles from, so start and sweep are those of a full
        // circle.
        GM_FullSirkel(start, sveip);
        break;
    case L_SIRKELP: {
        double a1, n1, a2, n2, a3, n3;
        if (!LC_GetSirkelpPunkter(&a1, &n1, &a2, &n2, &a3, &n3))
            return false;
        if (!GM_SirkelpSentrum(a1, n1, a2, n2, a3, n3, sentrumA, sentrumN, &r, start, sveip)) {
            *feil = 2;
            LC_MeldGeometriFeil(u"Ulovlig bue: \"%s : %s\"\n", LES_ULOVLIG_BUE);
            return false;
        }
        break;
    }
    default:
        *feil = 1;
        return false;
    }
    *radius = std::fabs(r);
    return true;
}

// Plane length of the current group: the sum of the segments for .LINJE and .KURVE, radius times
// sweep for arcs. Other groups and arcs that cannot be computed give 0.0.
double CTirbo::LC_BeregnLengde()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0.0;
    const int16_t navn = m_pAktGrt->sGrNavn;
    const int32_t ant = LC_AntPkt();
    if (navn == L_LINJE || navn == L_KURVE) {
        double sum = 0.0;
        for (int32_t i = 1; i < ant; ++i)
            sum += GM_Avstand(m_pOst[i - 1], m_pNord[i - 1], m_pOst[i], m_pNord[i]);
        return sum;
    }
    if (navn == L_BUE || navn == L_BUEP || navn == L_SIRKEL || navn == L_SIRKELP) {
        double ce, cn, r, s, sv;
        int16_t feil;
        // The sweep is signed and in radians, hence the absolute value: radius 10 and a sweep of
        // -pi/2 give about 15.7.
        if (LC_BeregnBue(0, &ce, &cn, &r, &s, &sv, &feil))
            return std::fabs(r * sv);
    }
    return 0.0;
}

bool CTirbo::LC_BeregnLengde3D(double* lengde)
{
    *lengde = 0.0;
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return false;
    const int16_t navn = m_pAktGrt->sGrNavn;
    const uint16_t info = m_pAktGrt->usInfo;
    if ((navn != L_LINJE && navn != L_KURVE) || !(info & (GI_NAH | GI_NAD)))
        return false;
    // Heights are preferred when the group has both; depths are used only when there are no
    // heights.
    const bool dybde = !(info & GI_NAH);
    auto z = [&](int32_t pnr) { return dybde ? LC_GetDybde(pnr) : LC_GetHoyde(pnr); };
    const int32_t ant = LC_AntPkt();
    double sum = 0.0;
    for (int32_t i = 2; i <= ant; ++i) {
        // Point numbers for z begin at 1 while the coordinate arrays begin at 0, so points i - 1
        // and i have the indices i - 2 and i - 1.
        const double z1 = z(i - 1), z2 = z(i);
        // One point with this value makes the whole length fail; *lengde is still 0.0 then, not a
        // partial sum.
        if (z1 == -99999.0 || z2 == -99999.0)
            return false;
        const double d2 = GM_AvstandKvadrat(m_pOst[i - 2], m_pNord[i - 2], m_pOst[i - 1], m_pNord[i - 1]);
        // From (0, 0, 0) to (3, 4, 12), d2 is 25 and the length is the root of 25 + 144, which is
        // 13.
        sum += std::sqrt(d2 + (z2 - z1) * (z2 - z1));
    }
    *lengde = sum;
    return true;
}

double CTirbo::LC_BeregnFlateareal()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0.0;
    CTirboGeometriMultiFlate flate(this);
    if (!flate.Les())
        return 0.0;
    return flate.Areal();
}

// Gives the group's part of the area of a boundary, as twice the signed area, so a caller adds up
// the parts and halves the sum. Counterclockwise counts as positive, with east as a and north as
// n. The group is read into the buffer and is the current one afterwards.
double CTirbo::LC_BeregnArealBidrag(const LC_BGR* pBgr, int16_t bakover)
{
    if (LC_RxGr(pBgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return 0.0;
    const int32_t ant = LC_AntPkt();
    if (ant <= 0)
        return 0.0;
    // One term of the shoelace sum. Swapping the points changes its sign, which is how bakover
    // turns the contribution. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 0 + 2 + 0 = 2, twice
    // its area.
    auto korde = [](double a1, double n1, double a2, double n2) { return (a1 - a2) * (n1 + n2); };
    const int16_t navn = m_pAktGrt->sGrNavn;
    switch (navn) {
    case L_BUE:
    case L_BUEP: {
        double a1, n1, a2, n2, ce, cn, r, s, sv;
        int16_t feil;
        if (navn == L_BUE) {
            int16_t stor;
            if (!LC_GetBuePar(bakover, &a1, &n1, &a2, &n2, &r, &stor))
                return 0.0;
        } else {
            double am, nm;
            if (!LC_GetBuepPunkter(bakover, &a1, &n1, &am, &nm, &a2, &n2))
                return 0.0;
        }
        double sum = korde(a1, n1, a2, n2);
        // Adds twice the area between chord and arc, with the sign of the sweep. If the arc cannot
        // be computed, the chord alone counts.
        if (LC_BeregnBue(bakover, &ce, &cn, &r, &s, &sv, &feil))
            sum += (sv - std::sin(sv)) * r * r;
        return sum;
    }
    case L_SIRKEL:
    case L_SIRKELP: {
        double ce, cn, r, s, sv;
        int16_t feil;
        // A circle closes on itself and gives twice its whole area, positive in either direction.
        if (LC_BeregnBue(bakover, &ce, &cn, &r, &s, &sv, &feil))
            return 2.0 * std::numbers::pi * r * r;
        return 0.0;
    }
    default:
        break;
    }
    // Runs of 50 points, each starting at the last point of the run before.
    double sum = 0.0;
    double a[50], n[50];
    int32_t start = bakover ? ant : 1;
    for (;;) {
        int32_t kopiert = 0;
        LC_GetKoordTab(bakover, 50, start, a, n, &kopiert);
        for (int32_t i = 1; i < kopiert; ++i)
            sum += korde(a[i - 1], n[i - 1], a[i], n[i]);
        if (kopiert < 50)
            break;
        // Steps one less than the points taken, so that the segment between two runs is not lost.
        // Forwards the runs start at 1, 50 and 99; backwards from 120 they start at 120, 71 and
        // 22. A last run of a single point adds nothing.
        start += bakover ? -(kopiert - 1) : kopiert - 1;
    }
    return sum;
}
