// The points of the buffer group: adding, inserting and deleting them, their
// coordinates, heights, depths and node-point numbers, their point
// information (PINFO) with its name/value split and searches, and the values
// of point-cloud points.
#include <algorithm>
#include <cstring>

#include "CTirbo.h"
#include "GM_Geometri.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"

namespace {

bool blank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Returns a view into s, not a copy, so the text behind s must outlive the result. A text of
// blanks only gives an empty view.
std::u16string_view trimmetPunkt(std::u16string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Word n (1-based) of a value, blanks separating; empty when there is none.
std::u16string_view ordNr(std::u16string_view v, int32_t n)
{
    // Only u' ' separates words here, and a run of them counts as one: word 2 of "a  b" is "b".
    // With n below 1 no word ever matches, and the result is empty.
    size_t i = 0;
    for (int32_t k = 1;; ++k) {
        while (i < v.size() && v[i] == u' ')
            ++i;
        if (i >= v.size())
            return {};
        const size_t start = i;
        while (i < v.size() && v[i] != u' ')
            ++i;
        if (k == n)
            return v.substr(start, i - start);
    }
}

} // namespace

// True means outside, and the error has then already been reported; callers just return their
// empty answer. Point numbers run from 1, while the arrays are indexed from 0.
bool CTirbo::PnrUtenfor(int32_t pnr, std::u16string_view etikett)
{
    if (pnr >= 1 && pnr <= LC_AntPkt())
        return false;
    LC_Error(1051, etikett,
             LC_Melding(u"(\"%s\" : %s) %ld", m_AktBgr.pFil ? LC_GetZozoNavn(m_AktBgr.pFil) : u"",
                        LC_GetGiPeker(1), pnr));
    return true;
}

namespace {

// True when no group can be worked on. It must be asked before m_pAktGrt is read.
bool tomBuffer(const LC_BGR& bgr, const LC_GRTAB_LINJE* g)
{
    return bgr.lNr < 0 || !g;
}

} // namespace

// Returns the number of points afterwards. A count that has not grown by antall is how a caller
// sees that nothing was added, as when the group is full.
int32_t CTirbo::LC_AppKoL(int32_t antall)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_AppKoL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    // Other counts go through LC_InsKoL as an insertion after the last point; zero or less changes
    // nothing there.
    if (antall != 1)
        return LC_InsKoL(g->lAntPkt + 1, antall);
    if (g->lAntPkt >= LC_MAX_PKT) {
        LC_Error(1162, u"(LC_AppKoL)", LC_GetGiPeker(1));
        return g->lAntPkt;
    }
    // The old count is the index of the new slot: with 5 points, index 5 is filled and 6 is
    // returned. The slot is reset because it may hold values from before.
    const int32_t i = g->lAntPkt++;
    m_pOst[i] = 0.0;
    m_pNord[i] = 0.0;
    m_pPunkt[i] = LC_PUNKT{};
    m_sEndret = 2;
    return g->lAntPkt;
}

int32_t CTirbo::LC_AppKoordinater(const double* ost, const double* nord, int32_t antall)
{
    const int32_t har = LC_AntPkt();
    const int32_t ny = LC_AppKoL(antall);
    // Copies only when all the points were made: 10 points and 3 new must give 13. If the limit
    // stopped the call, the count is still 10 and no coordinate is written.
    if (antall > 0 && ny == har + antall) {
        std::copy_n(ost, antall, &m_pOst[har]);
        std::copy_n(nord, antall, &m_pNord[har]);
    }
    return ny;
}

int32_t CTirbo::LC_InsKoL(int32_t pnr, int32_t antall)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_InsKoL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (antall < 1)
        return g->lAntPkt;
    // Added in 64 bits, so a very large antall cannot overflow and slip past the limit.
    if (static_cast<int64_t>(g->lAntPkt) + antall > LC_MAX_PKT) {
        LC_Error(1162, u"(LC_InsKoL)", LC_GetGiPeker(1));
        return g->lAntPkt;
    }
    // One past the last point is allowed and means append.
    if (pnr < 1 || pnr > g->lAntPkt + 1) {
        LC_Error(1041, u"(LC_InsKoL)", LC_Melding(u" %ld", pnr));
        return g->lAntPkt;
    }
    // Inserting 2 points at number 3 among 5 gives fra 2 and flytt 3: old points 3 to 5 become 5
    // to 7, and indexes 2 and 3 are cleared.
    const int32_t fra = pnr - 1;
    const int32_t flytt = g->lAntPkt - fra;
    std::memmove(&m_pOst[fra + antall], &m_pOst[fra], static_cast<size_t>(flytt) * sizeof(double));
    std::memmove(&m_pNord[fra + antall], &m_pNord[fra], static_cast<size_t>(flytt) * sizeof(double));
    // Source and target overlap and the target lies higher, so the records are moved from the
    // back; from the front, some would be overwritten before they were moved. The PINFO starts go
    // with their points, so the texts can stay where they are.
    std::move_backward(&m_pPunkt[fra], &m_pPunkt[fra + flytt], &m_pPunkt[fra + flytt + antall]);
    for (int32_t i = fra; i < fra + antall; ++i) {
        m_pOst[i] = 0.0;
        m_pNord[i] = 0.0;
        // Without the reset a new point would keep the text start of the point that stood here,
        // and two points would share one text.
        m_pPunkt[i] = LC_PUNKT{};
    }
    g->lAntPkt += antall;
    m_sEndret = 2;
    // The split PINFO is kept under its point number, which is no longer right for points at or
    // after the insertion.
    if (m_sPinfoTilstand != 0 && m_pPinfo->lPnr >= pnr)
        m_sPinfoTilstand = 0;
    return g->lAntPkt;
}

int32_t CTirbo::LC_DelKoL(int32_t pnr, int32_t antall)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_DelKoL)", u"");
        return 0;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    // The range is clipped to the group without an error. Point 4 with antall 10 among 6 points
    // deletes 4 to 6; point 0 with antall 3 ends at point 2 and deletes 1 and 2.
    const int32_t fra = std::max(pnr, 1) - 1;
    const int32_t til = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(pnr) + antall - 1, g->lAntPkt));
    if (antall < 1 || til <= fra)
        return g->lAntPkt;
    LC_PUNKT* pkt = m_pPunkt.get();
    // The texts lie in m_pPi in point order, each ended by a zero. The deleted points' texts are
    // therefore one unbroken piece, from the first of their starts to the first start among the
    // later points.
    if (g->lAntTegnPi > 0) {
        // The texts of the deleted points go; the later ones move down.
        int32_t kutt = -1;
        for (int32_t i = fra; i < til && kutt < 0; ++i)
            if (pkt[i].lPiStart >= 0)
                kutt = pkt[i].lPiStart;
        if (kutt >= 0) {
            int32_t neste = -1;
            for (int32_t i = til; i < g->lAntPkt && neste < 0; ++i)
                if (pkt[i].lPiStart >= 0)
                    neste = pkt[i].lPiStart;
            if (neste < 0) {
                // No later point has a text, so the store simply ends where the deleted texts
                // began.
                g->lAntTegnPi = kutt;
            } else {
                // With kutt 10, neste 25 and 40 characters in use, the last 15 move down by 15, 25
                // remain, and each later start is lowered by 15.
                const int32_t diff = neste - kutt;
                std::memmove(&m_pPi[kutt], &m_pPi[neste],
                             static_cast<size_t>(g->lAntTegnPi - neste) * sizeof(char16_t));
                g->lAntTegnPi -= diff;
                // Points without a text have a negative start, which must stay negative and is not
                // shifted.
                for (int32_t i = til; i < g->lAntPkt; ++i)
                    if (pkt[i].lPiStart >= 0)
                        pkt[i].lPiStart -= diff;
            }
            if (g->lAntTegnPi == 0)
                g->usInfo &= static_cast<uint16_t>(~GI_PINFO);
        }
    }
    const int32_t n = til - fra;
    const int32_t rest = g->lAntPkt - til;
    std::memmove(&m_pOst[fra], &m_pOst[til], static_cast<size_t>(rest) * sizeof(double));
    std::memmove(&m_pNord[fra], &m_pNord[til], static_cast<size_t>(rest) * sizeof(double));
    std::move(&pkt[til], &pkt[til + rest], &pkt[fra]);
    g->lAntPkt -= n;
    m_sEndret = 2;
    // The kept split may belong to a deleted or renumbered point, so it is dropped whatever its
    // number.
    m_sPinfoTilstand = 0;
    return g->lAntPkt;
}

// For a point outside the group, ost and nord keep the values the caller had in them.
void CTirbo::LC_GetTK(int32_t pnr, double* ost, double* nord)
{
    if (PnrUtenfor(pnr, u"(LC_GetTK)"))
        return;
    *ost = m_pOst[pnr - 1];
    *nord = m_pNord[pnr - 1];
}

// The split PINFO can stay, since coordinates are not part of a point's text.
void CTirbo::LC_PutTK(int32_t pnr, double ost, double nord)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_PutTK)", u"");
        return;
    }
    if (PnrUtenfor(pnr, u"(LC_PutTK)"))
        return;
    m_pOst[pnr - 1] = ost;
    m_pNord[pnr - 1] = nord;
    m_sEndret = 2;
}

// dHoyde serves both heights and depths, and the group's flag tells which it holds. Here it is a
// height only with GI_NAH; LC_GetTD reads the same field under GI_NAD. The group's common height
// is not consulted, as it is in LC_GetHoyde.
double CTirbo::LC_GetTH(int32_t pnr)
{
    if (PnrUtenfor(pnr, u"(LC_GetTH)"))
        return LC_INGEN_VERDI;
    return (m_pAktGrt->usInfo & GI_NAH) ? m_pPunkt[pnr - 1].dHoyde : LC_INGEN_VERDI;
}

double CTirbo::LC_GetTD(int32_t pnr)
{
    if (PnrUtenfor(pnr, u"(LC_GetTD)"))
        return LC_INGEN_VERDI;
    return (m_pAktGrt->usInfo & GI_NAD) ? m_pPunkt[pnr - 1].dHoyde : LC_INGEN_VERDI;
}

void CTirbo::LC_PutTH(int32_t pnr, double hoyde)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_PutTH)", u"");
        return;
    }
    LC_GRTAB_LINJE* g = m_pAktGrt;
    // Storing a height in a group with depths would overwrite the depth in the shared field, so it
    // is refused. Passing LC_INGEN_VERDI asks for nothing and returns without an error.
    if (g->usInfo & GI_NAD) {
        if (hoyde != LC_INGEN_VERDI)
            LC_Error(1132, u"(LC_PutTH)", LC_GetGiPeker(1));
        return;
    }
    if (pnr < 1 || pnr > g->lAntPkt) {
        LC_Error(1051, u"(LC_PutTH)", LC_Melding(u"(%s) %ld", LC_GetGiPeker(1), pnr));
        return;
    }
    // LC_INGEN_VERDI clears the point's height but leaves the flag as it is, since other points
    // may still have theirs.
    if (hoyde != LC_INGEN_VERDI)
        g->usInfo |= GI_NAH;
    m_pPunkt[pnr - 1].dHoyde = hoyde;
    m_sEndret = 2;
    if (m_sPinfoTilstand != 0 && m_pPinfo->lPnr >= pnr)
        m_sPinfoTilstand = 0;
}

double CTirbo::LC_GetHoyde(int32_t pnr)
{
    double h = LC_INGEN_VERDI;
    LC_GetHoyder(pnr, 1, &h);
    return h;
}

// Each point gets its own height, or else the group's ..HØYDE, or else LC_INGEN_VERDI. A number
// outside the group is reported and gets LC_INGEN_VERDI, while the rest are still filled.
void CTirbo::LC_GetHoyder(int32_t fra, int32_t antall, double* hoyder)
{
    bool gruppeLest = false;
    double gruppe = LC_INGEN_VERDI;
    for (int32_t i = 0; i < antall; ++i) {
        const int32_t pnr = fra + i;
        double& h = hoyder[i];
        if (PnrUtenfor(pnr, u"(LC_GetHoyde)")) {
            h = LC_INGEN_VERDI;
        } else if ((m_pAktGrt->usInfo & GI_NAH) && m_pPunkt[pnr - 1].dHoyde != LC_INGEN_VERDI) {
            h = m_pPunkt[pnr - 1].dHoyde;
        } else {
            // The group value is looked up at most once per call, and only when some point lacks a
            // height of its own.
            if (!gruppeLest) {
                const char16_t* v = LC_FinnGP(u"..HØYDE");
                gruppe = v ? UT_Desimaltall(v) : LC_INGEN_VERDI;
                gruppeLest = true;
            }
            h = gruppe;
        }
    }
}

// A point's own depth goes before the group's ..DYBDE, just as heights do in LC_GetHoyder.
double CTirbo::LC_GetDybde(int32_t pnr)
{
    if (PnrUtenfor(pnr, u"(LC_GetHoyde)"))
        return LC_INGEN_VERDI;
    if ((m_pAktGrt->usInfo & GI_NAD) && m_pPunkt[pnr - 1].dHoyde != LC_INGEN_VERDI)
        return m_pPunkt[pnr - 1].dHoyde;
    if (const char16_t* v = LC_FinnGP(u"..DYBDE"))
        return UT_Desimaltall(v);
    return LC_INGEN_VERDI;
}

// Fills verdier with the same choice of height as LC_GetHoyder, but clips the range instead of
// reporting it. The return value and antFylt are the number filled, which may be below antall.
int32_t CTirbo::LC_GetHoydeTab(int16_t bakover, int32_t antall, int32_t start, double* verdier, int32_t* antFylt)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        if (antFylt)
            *antFylt = 0;
        return 0;
    }
    double felles = LC_INGEN_VERDI;
    if (const char16_t* v = LC_FinnGP(u"..HØYDE"))
        felles = UT_Desimaltall(v);
    const bool egne = (m_pAktGrt->usInfo & GI_NAH) != 0;
    const int32_t ant = m_pAktGrt->lAntPkt;
    int32_t n = 0;
    auto verdi = [&](int32_t i) {
        const double h = m_pPunkt[i].dHoyde;
        return egne && h != LC_INGEN_VERDI ? h : felles;
    };
    if (!bakover) {
        for (int32_t i = std::max(start, 1) - 1; i < ant && n < antall; ++i)
            verdier[n++] = verdi(i);
    } else {
        // Backwards from start 99 with antall 3 in a group of 5 points gives points 5, 4 and 3, in
        // that order.
        for (int32_t i = std::min(start, ant) - 1; i >= 0 && n < antall; --i)
            verdier[n++] = verdi(i);
    }
    if (antFylt)
        *antFylt = n;
    return n;
}

// Hands out pointers into the buffer's own arrays, not copies, and returns how many points follow
// from there: point 8 of 10 gives 3. Inserting or deleting points shifts what they show. Writing
// through them does not set m_sEndret.
int32_t CTirbo::LC_GetKoordPeker(int32_t pnr, double** ost, double** nord)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt))
        return 0;
    pnr = std::max(pnr, 1);
    const int32_t rest = m_pAktGrt->lAntPkt - pnr + 1;
    // On 0 the two pointers are not set, so the count must be tested first.
    if (rest <= 0)
        return 0;
    *ost = &m_pOst[pnr - 1];
    *nord = &m_pNord[pnr - 1];
    return rest;
}

// Copies to the caller's arrays, which need room for maks values each. With bakover set, the
// points come in falling order from start. With no group in the buffer the call returns 0 and
// antKopiert is not written.
int32_t CTirbo::LC_GetKoordTab(int16_t bakover, int32_t maks, int32_t start, double* ost, double* nord,
                               int32_t* antKopiert)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt))
        return 0;
    const int32_t ant = m_pAktGrt->lAntPkt;
    int32_t n = 0;
    if (!bakover) {
        for (int32_t i = std::max(start, 1) - 1; i < ant && n < maks; ++i, ++n) {
            ost[n] = m_pOst[i];
            nord[n] = m_pNord[i];
        }
    } else {
        for (int32_t i = std::min(start, ant) - 1; i >= 0 && n < maks; --i, ++n) {
            ost[n] = m_pOst[i];
            nord[n] = m_pNord[i];
        }
    }
    if (antKopiert)
        *antKopiert = n;
    return n;
}

int16_t CTirbo::LC_GetKp(int32_t pnr)
{
    if (PnrUtenfor(pnr, u"(LC_GetKp)"))
        return 0;
    // Point-cloud points have no node-point number.
    if (m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS)
        return 0;
    return m_pPunkt[pnr - 1].sKp;
}

void CTirbo::LC_PutKp(int32_t pnr, int32_t kp)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_PutKp)", u"");
        return;
    }
    // Silently ignored for point clouds, matching the 0 that LC_GetKp gives for them.
    if (m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS)
        return;
    if (pnr < 1 || pnr > m_pAktGrt->lAntPkt) {
        LC_Error(1051, u"(LC_PutKp)", LC_Melding(u"(%s) %ld", LC_GetGiPeker(1), pnr));
        return;
    }
    // The upper bound also makes the narrowing to int16_t below lossless.
    if (kp < 0 || kp > 32766) {
        LC_Error(1053, u"(LC_PutKp)", LC_Melding(u" %d", kp));
        return;
    }
    // 0 removes the number from this point only; the flag stays, as other points may still have
    // one.
    if (kp != 0)
        m_pAktGrt->usInfo |= GI_KP;
    m_pPunkt[pnr - 1].sKp = static_cast<int16_t>(kp);
    m_sEndret = 2;
    // A node-point number needs at least level 3 in the file; a higher level already recorded is
    // kept.
    if (kp > 0)
        m_AktBgr.pFil->sZozoNivaBehov = std::max<int16_t>(m_AktBgr.pFil->sZozoNivaBehov, 3);
    if (m_sPinfoTilstand != 0 && m_pPinfo->lPnr >= pnr)
        m_sPinfoTilstand = 0;
}

// Looks from *pnr itself up to siste, so a caller that wants the next hit must pass the last one
// plus 1. Without a hit, pnr and kp are unchanged.
bool CTirbo::LC_FinnKp(int32_t* pnr, int32_t siste, int16_t* kp)
{
    // The group flag saves going through the points when none has been given a number.
    if (tomBuffer(m_AktBgr, m_pAktGrt) || m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS ||
        !(m_pAktGrt->usInfo & GI_KP))
        return false;
    const int32_t til = std::min(siste, m_pAktGrt->lAntPkt);
    for (int32_t p = std::max(*pnr, 1); p <= til; ++p)
        if (m_pPunkt[p - 1].sKp != 0) {
            *pnr = p;
            *kp = m_pPunkt[p - 1].sKp;
            return true;
        }
    return false;
}

// The answer lies in m_szResultat, which later calls reuse, so it has to be copied if it is kept.
// An empty text, not nullptr, is the answer for a missing PINFO or a point outside.
const char16_t* CTirbo::LC_GetPi(int32_t pnr)
{
    m_szResultat[0] = 0;
    const bool las = m_AktBgr.lNr >= 0 && m_AktBgr.pFil && m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS;
    if (PnrUtenfor(pnr, las ? u"(LC_GetTH)" : u"(LC_GetPi)"))
        return m_szResultat;
    const LC_PUNKT& p = m_pPunkt[pnr - 1];
    if (las) {
        // A point cloud stores no PINFO text, so one is built from the point's values with the
        // same "..." names, and the splitting and searching below can treat it like any other.
        const std::u16string t =
            UT_Fmt(u"   ...RETUR %u  ...KLASSE %u  ...INTENSITET %u  ...RGB %u %u %u %u", unsigned{p.ucRetur},
                   unsigned{p.ucKlasse}, unsigned{p.usIntensitet}, unsigned{p.usFarge[0]}, unsigned{p.usFarge[1]},
                   unsigned{p.usFarge[2]}, unsigned{p.usFarge[3]});
        UT_KopierTekst(m_szResultat, t.c_str(), LC_RESULTAT_TEGN - 1);
        return m_szResultat;
    }
    if (p.lPiStart >= 0 && p.lPiStart < m_pAktGrt->lAntTegnPi)
        UT_KopierTekst(m_szResultat, &m_pPi[p.lPiStart], LC_RESULTAT_TEGN - 1);
    return m_szResultat;
}

// Returns true only when a text has been stored. Removing a text by passing an empty one also
// returns false, as does a text there is no room for.
bool CTirbo::LC_PutPi(int32_t pnr, std::u16string_view inn)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt)) {
        LC_Error(1049, u"(LC_PutPi)", u"");
        return false;
    }
    const uint32_t type = m_AktBgr.pFil->ulFilType;
    if (type == LC_FILTYPE_LAS || type == LC_FILTYPE_OGR)
        return false;
    if (PnrUtenfor(pnr, u"(LC_PutPi)"))
        return false;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    LC_PUNKT* pkt = m_pPunkt.get();
    char16_t* pi = m_pPi.get();
    const std::u16string_view tekst = trimmetPunkt(inn);
    const int32_t ant = g->lAntPkt;
    const int32_t i = pnr - 1;
    m_sEndret = 2;
    if (m_sPinfoTilstand != 0 && m_pPinfo->lPnr >= pnr)
        m_sPinfoTilstand = 0;

    // Moves the texts from pos by d and the starts of the later points.
    auto flytt = [&](int32_t pos, int32_t d) {
        // Moved before the count changes, as the old count gives the length to move.
        std::memmove(&pi[pos + d], &pi[pos], static_cast<size_t>(g->lAntTegnPi - pos) * sizeof(char16_t));
        g->lAntTegnPi += d;
        // Only points after this one are adjusted, which is right because texts lie in point
        // order; earlier ones are in front of pos.
        for (int32_t j = i + 1; j < ant; ++j)
            if (pkt[j].lPiStart >= 0)
                pkt[j].lPiStart += d;
    };
    const int32_t start = pkt[i].lPiStart;
    const int32_t gammel = start >= 0 ? static_cast<int32_t>(std::u16string_view(&pi[start]).size()) : -1;
    if (tekst.empty()) {
        if (start >= 0) {
            // With start 10 and an old length of 4, the text and its zero fill 10 to 14, so all
            // from 15 moves down by 5.
            flytt(start + gammel + 1, -(gammel + 1));
            pkt[i].lPiStart = -1;
            if (g->lAntTegnPi == 0)
                g->usInfo &= static_cast<uint16_t>(~GI_PINFO);
        }
        return false;
    }
    const int32_t n = static_cast<int32_t>(tekst.size());
    // A replacement changes the total by the difference in length, as the ending zero is already
    // there; a new text needs its length plus 1 for the zero.
    const int64_t ny = static_cast<int64_t>(g->lAntTegnPi) + (start >= 0 ? n - gammel : n + 1);
    if (ny >= LC_MAX_PINFO_TEGN)
        return false;
    if (start >= 0) {
        // The texts behind must be moved before the copy, or a longer text would run over the next
        // one. Going from 4 to 7 characters moves them up by 3.
        if (n != gammel)
            flytt(start + gammel + 1, n - gammel);
        std::copy(tekst.begin(), tekst.end(), &pi[start]);
        pi[start + n] = 0;
    } else {
        // A new text goes right after the nearest earlier point that has one, or at 0 if there is
        // none. This keeps the point order that LC_DelKoL relies on when it cuts out a range.
        int32_t pos = 0;
        for (int32_t j = i - 1; j >= 0; --j)
            if (pkt[j].lPiStart >= 0) {
                pos = pkt[j].lPiStart + static_cast<int32_t>(std::u16string_view(&pi[pkt[j].lPiStart]).size()) + 1;
                break;
            }
        flytt(pos, n + 1);
        std::copy(tekst.begin(), tekst.end(), &pi[pos]);
        pi[pos + n] = 0;
        pkt[i].lPiStart = pos;
    }
    g->usInfo |= GI_PINFO;
    return true;
}

// A node-point number counts as point information even without a text, and every point of a point
// cloud has some.
bool CTirbo::LC_TestPi(int32_t pnr)
{
    if (PnrUtenfor(pnr, u"(LC_TestPi)"))
        return false;
    if (m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS)
        return true;
    return m_pPunkt[pnr - 1].lPiStart >= 0 || m_pPunkt[pnr - 1].sKp != 0;
}

void CTirbo::FyllPinfo(int32_t pnr)
{
    PinfoBuffer& c = *m_pPinfo;
    c.lPnr = pnr;
    c.sAntall = 0;
    UT_KopierTekst(c.szTekst, LC_GetPi(pnr), 2048);
    char16_t* t = c.szTekst;
    // The view's length is fixed before any zero is written, so the search carries on past the
    // zeros that end earlier names and values.
    const std::u16string_view s(t);
    const size_t n = s.size();
    size_t i = s.find(u"...");
    while (i != std::u16string_view::npos) {
        size_t navnSlutt = i;
        while (navnSlutt < n && !blank(t[navnSlutt]))
            ++navnSlutt;
        size_t k = navnSlutt;
        while (k < n && blank(t[k]))
            ++k;
        size_t vStart = k, vSlutt;
        size_t neste;
        if (k < n && t[k] == u'"') {
            vStart = k + 1;
            // A quoted value runs to the closing quote, so it may hold " ..." without being split;
            // without a closing quote it takes the rest of the text.
            const size_t q = s.find(u'"', vStart);
            vSlutt = q == std::u16string_view::npos ? n : q;
            const size_t p = vSlutt < n ? s.find(u" ...", vSlutt + 1) : std::u16string_view::npos;
            neste = p == std::u16string_view::npos ? p : p + 1;
        } else {
            const size_t p = s.find(u" ...", k);
            if (p != std::u16string_view::npos) {
                vSlutt = p;
                neste = p + 1;
            } else {
                // Only the last unquoted value is cut at a "!", as this is tried when no further
                // name follows.
                const size_t utrop = s.find(u'!', k);
                vSlutt = utrop == std::u16string_view::npos ? n : utrop;
                neste = std::u16string_view::npos;
            }
            while (vSlutt > vStart && blank(t[vSlutt - 1]))
                --vSlutt;
        }
        if (c.sAntall == 50) {
            // State 2 means more than 50 names, which LC_GetPiVerdi reports as an error. State 1
            // is a usable split, and 0 asks for a new one.
            m_sPinfoTilstand = 2;
            return;
        }
        c.pNavn[c.sAntall] = t + i;
        c.pVerdi[c.sAntall] = t + std::min(vStart, vSlutt);
        ++c.sAntall;
        t[vSlutt] = 0;
        if (navnSlutt < n)
            t[navnSlutt] = 0;
        i = neste;
        if (i != std::u16string_view::npos)
            i = s.find(u"...", i);
    }
    m_sPinfoTilstand = 1;
}

namespace {

// The height unit that holds for the buffer group.
double hoydeEnhet(CTirbo& t)
{
    LC_FILADM* pFil = nullptr;
    t.LC_GetCurFil(&pFil);
    if (const char16_t* v = t.LC_FinnGP(u"..ENHET-H")) {
        const double d = UT_Desimaltall(v);
        // A unit of 0 would be no use for finding decimals, so the file's unit is taken instead,
        // or 1.0 when there is no file.
        if (d != 0.0)
            return d;
    }
    return pFil ? pFil->TransPar.Enhet_h : 1.0;
}

std::u16string formaterHoyde(CTirbo& t, double h)
{
    const int16_t des = UT_AntDesimaler(hoydeEnhet(t));
    // The inner call makes the format and the outer one uses it: with 2 decimals the format is
    // "%.2f", and 12.5 becomes "12.50".
    return UT_Fmt(UT_Fmt(u"%%.%df", static_cast<int>(des)), h);
}

} // namespace

// Looks among the PINFO names from *posisjon on, then tries ...KP, HØYDE and KVALITET as three
// extra positions after them. *posisjon comes back as the place of the hit, so passing it plus 1
// continues the search. nullptr means no hit; the text found lies in m_szResultat.
const char16_t* CTirbo::LC_GetPiVerdi(std::u16string_view navnInn, int32_t pnr, int16_t* posisjon)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt))
        return nullptr;
    if (PnrUtenfor(pnr, u"(LC_GetPiVerdi)"))
        return nullptr;
    // The split is reused while the same point is asked for, which is why methods that change or
    // renumber points set the state to 0.
    if (m_sPinfoTilstand == 0 || m_pPinfo->lPnr != pnr)
        FyllPinfo(pnr);
    if (m_sPinfoTilstand == 2) {
        LC_Error(1055, u"(LC_GetPiVerdi)", LC_Melding(u" \"%s\"  pnr: %ld", LC_GetGiPeker(1), pnr));
        return nullptr;
    }
    if (*posisjon < 1)
        *posisjon = 1;

    // Up to three modifiers: # word, ^ blank, [ from and to.
    const std::u16string_view kopi = navnInn.substr(0, 49);
    const size_t m = kopi.find_first_of(u"#^[");
    const std::u16string_view navn = kopi.substr(0, m);
    int32_t ord = 0, fra = 0, til = 0;
    bool harOrd = false, harDel = false, harBlank = false;
    char16_t blankTegn = u' ';
    if (m != std::u16string_view::npos) {
        const std::u16string_view mod = kopi.substr(m);
        size_t i = 0;
        auto tall = [&](int32_t& v) {
            bool neg = false;
            if (i < mod.size() && mod[i] == u'-') {
                neg = true;
                ++i;
            }
            int32_t x = 0;
            while (i < mod.size() && mod[i] >= u'0' && mod[i] <= u'9')
                x = std::min(x * 10 + (mod[i++] - u'0'), 1000000);
            v = neg ? -x : x;
        };
        for (int k = 0; k < 3 && i < mod.size(); ++k) {
            const char16_t c = mod[i++];
            if (c == u'#') {
                tall(ord);
                harOrd = ord != 0;
            } else if (c == u'^' && i < mod.size()) {
                harBlank = true;
                blankTegn = mod[i++];
            } else if (c == u'[') {
                tall(fra);
                // Skips one character between the two numbers, whatever it is; the closing "]" may
                // be left out.
                if (i < mod.size())
                    ++i;
                tall(til);
                if (i < mod.size() && mod[i] == u']')
                    ++i;
                harDel = true;
            }
        }
    }

    const PinfoBuffer& c = *m_pPinfo;
    std::u16string verdi;
    bool funnet = false;
    int32_t pos = *posisjon;
    for (; pos <= c.sAntall; ++pos)
        if (navn == std::u16string_view(c.pNavn[pos - 1])) {
            verdi = c.pVerdi[pos - 1];
            funnet = true;
            break;
        }
    // With 2 names in the text, ...KP has position 3, HØYDE 4 and KVALITET 5. Each failed try
    // moves pos one on, and a caller starting further out skips the earlier ones.
    if (!funnet && pos == c.sAntall + 1) {
        if (navn == u"...KP" && m_pPunkt[pnr - 1].sKp != 0 && m_AktBgr.pFil->ulFilType != LC_FILTYPE_LAS) {
            verdi = UT_Fmt(u"%hd", m_pPunkt[pnr - 1].sKp);
            funnet = true;
        } else {
            ++pos;
        }
    }
    if (!funnet && pos == c.sAntall + 2) {
        const double h = LC_GetHoyde(pnr);
        if (navn == u"HØYDE" && h != LC_INGEN_VERDI) {
            verdi = formaterHoyde(*this, h);
            funnet = true;
        } else {
            ++pos;
        }
    }
    if (!funnet && pos == c.sAntall + 3) {
        if (navn == u"KVALITET") {
            char16_t metode[15], synbarhet[35], hMetode[15];
            int32_t noy = 0, hNoy = 0;
            int16_t hvor = 3;
            if (LC_GetCurKvalitet(m_AktBgr.pFil, &hvor, pnr, metode, &noy, synbarhet, hMetode, &hNoy)) {
                LC_FormaterVerdi(verdi, metode, noy, synbarhet, hMetode, hNoy);
                funnet = true;
            }
        }
        if (!funnet)
            ++pos;
    }
    *posisjon = static_cast<int16_t>(std::min<int32_t>(pos, INT16_MAX));
    if (!funnet)
        return nullptr;

    // The modifiers work in a fixed order, whatever order they were written in: the word, then the
    // part, then the blanks. "#2" on "10 20 30" gives "20".
    if (harOrd)
        verdi = std::u16string(ordNr(verdi, ord));
    if (harDel && !verdi.empty()) {
        // Positions count from 1 and include the end: "[2;4]" on "ABCDE" gives "BCD". An end of 0
        // or less means the rest of the text, and a start past the end is moved to the last
        // character, so "[5;9]" on "ABC" gives "C".
        size_t a = static_cast<size_t>(std::max(fra, 1)) - 1;
        if (a >= verdi.size())
            a = verdi.size() - 1;
        size_t b = til <= 0 ? verdi.size() : std::min<size_t>(static_cast<size_t>(til), verdi.size());
        verdi = b > a ? verdi.substr(a, b - a) : verdi.substr(a, 1);
    }
    // A whole run of blanks becomes one blankTegn: "A  B" with "^_" gives "A_B".
    if (harBlank) {
        std::u16string ut;
        bool iBlank = false;
        for (char16_t ch : verdi) {
            if (ch == u' ') {
                if (!iBlank)
                    ut += blankTegn;
                iBlank = true;
            } else {
                ut += ch;
                iBlank = false;
            }
        }
        verdi = ut;
    }
    UT_KopierTekst(m_szResultat, verdi.c_str(), LC_RESULTAT_TEGN);
    return m_szResultat;
}

// Prepares sok for LC_SokPiNeste. Only the first word of navn counts, in capitals and at most 49
// characters.
int32_t CTirbo::LC_InitSokPi(std::u16string_view navn, int32_t forste, int32_t siste, LC_PI_SOK* sok)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt))
        return 0;
    std::u16string_view ordet = trimmetPunkt(navn);
    ordet = ordet.substr(0, std::min(ordet.find(u' '), ordet.size()));
    const std::u16string stor = UT_StoreBokstaverStreng(ordet.substr(0, 49));
    UT_KopierTekst(sok->szPinfoNavn, stor.c_str(), 50);
    // One past the last point to look at, clipped to the group.
    sok->lSluttPnr = std::min(siste, m_pAktGrt->lAntPkt) + 1;
    forste = std::max(forste, 1);
    if (stor == u"...KP")
        sok->sType = LC_PI_KP;
    else if (stor == u"HØYDE")
        sok->sType = LC_PI_HOYDE;
    else if (stor == u"KVALITET")
        sok->sType = LC_PI_KVALITET;
    else
        sok->sType = LC_PI_NAVN;
    sok->lPiPos = 0;
    // For ...KP, HØYDE and KVALITET, lPnr is the last point already looked at; for other names it
    // is the point to look at next. Starting at point 3, it is therefore 2 or 3.
    sok->lPnr = sok->sType == LC_PI_NAVN ? forste : forste - 1;
    return sok->lPnr;
}

// Gives one hit per call and keeps its place in sok, so it is called until it returns nullptr. The
// buffer must hold the same group as when LC_InitSokPi was called, as the stored numbers refer to
// its points.
const char16_t* CTirbo::LC_SokPiNeste(int32_t* pnr, LC_PI_SOK* sok)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt))
        return nullptr;
    const bool las = m_AktBgr.pFil->ulFilType == LC_FILTYPE_LAS;
    auto svar = [&](const std::u16string& v) {
        *pnr = sok->lPnr;
        UT_KopierTekst(m_szResultat, v.c_str(), LC_RESULTAT_TEGN);
        return static_cast<const char16_t*>(m_szResultat);
    };
    switch (sok->sType) {
    case LC_PI_KP:
        if (las || !(m_pAktGrt->usInfo & GI_KP))
            return nullptr;
        for (int32_t p = sok->lPnr + 1; p < sok->lSluttPnr; ++p)
            if (m_pPunkt[p - 1].sKp != 0) {
                sok->lPnr = p;
                return svar(UT_Fmt(u"%hd", m_pPunkt[p - 1].sKp));
            }
        return nullptr;
    case LC_PI_HOYDE:
        for (int32_t p = sok->lPnr + 1; p < sok->lSluttPnr; ++p) {
            const double h = LC_GetHoyde(p);
            if (h != LC_INGEN_VERDI) {
                sok->lPnr = p;
                return svar(formaterHoyde(*this, h));
            }
        }
        return nullptr;
    case LC_PI_KVALITET:
        for (int32_t p = sok->lPnr + 1; p < sok->lSluttPnr; ++p) {
            char16_t metode[15], synbarhet[35], hMetode[15];
            int32_t noy = 0, hNoy = 0;
            int16_t hvor = 3;
            if (LC_GetCurKvalitet(m_AktBgr.pFil, &hvor, p, metode, &noy, synbarhet, hMetode, &hNoy)) {
                sok->lPnr = p;
                std::u16string v;
                LC_FormaterVerdi(v, metode, noy, synbarhet, hMetode, hNoy);
                return svar(v);
            }
        }
        return nullptr;
    default:
        break;
    }

    const std::u16string_view navn(sok->szPinfoNavn);
    while (sok->lPnr < sok->lSluttPnr) {
        // A negative position means that the last hit used up this point's text, so the search
        // goes on with the next point.
        if (sok->lPiPos < 0) {
            ++sok->lPnr;
            sok->lPiPos = 0;
            continue;
        }
        // A point cloud has no stored start, but LC_GetPi builds a text for it, so its points are
        // not skipped.
        if (sok->lPnr < 1 || (!las && m_pPunkt[sok->lPnr - 1].lPiStart < 0)) {
            ++sok->lPnr;
            sok->lPiPos = 0;
            continue;
        }
        // Copied, because LC_GetPi answers in m_szResultat, the buffer that svar writes the result
        // to.
        const std::u16string tekst = LC_GetPi(sok->lPnr);
        char16_t ordBuf[2048];
        int16_t neste = 0;
        UT_HentOrd(tekst.c_str(), static_cast<int16_t>(sok->lPiPos), &neste, 2048, ordBuf);
        if (ordBuf[0] == 0) {
            ++sok->lPnr;
            sok->lPiPos = 0;
            continue;
        }
        const std::u16string_view t(tekst);
        if (UT_SammenlignI(ordBuf, navn) == 0) {
            size_t v = static_cast<size_t>(neste);
            while (v < t.size() && blank(t[v]))
                ++v;
            if (v < t.size() && (t[v] == u'"' || t[v] == u'\'')) {
                char16_t verdi[2048];
                int16_t etter = 0;
                UT_HentOrd(tekst.c_str(), static_cast<int16_t>(v), &etter, 2048, verdi);
                // Set to just after the name; the next call then meets the value as a word and
                // goes on from there to the next " ..".
                sok->lPiPos = neste;
                return svar(verdi);
            }
            // The value ends where a new name begins. Looking for ...B in "...A 12 ...B 7", the
            // first word does not match and the position moves to 8; there the name matches, and
            // the value is 7.
            const size_t p = t.find(u" ..", v);
            if (p != std::u16string_view::npos) {
                sok->lPiPos = static_cast<int32_t>(p + 1);
                return svar(std::u16string(trimmetPunkt(t.substr(v, p - v))));
            }
            const size_t u = t.find(u'!', v);
            const std::u16string_view verdi = trimmetPunkt(t.substr(v, u == std::u16string_view::npos ? u : u - v));
            // This was the last name in the text, so the next call must leave this point.
            sok->lPiPos = -1;
            return svar(std::u16string(verdi));
        }
        const size_t p = t.find(u" ..", static_cast<size_t>(neste));
        if (p != std::u16string_view::npos) {
            sok->lPiPos = static_cast<int32_t>(p + 1);
        } else {
            ++sok->lPnr;
            sok->lPiPos = 0;
        }
    }
    return nullptr;
}

// Fills the one m_LasPunkt and returns its address, so the next call overwrites the values. Groups
// that are not from a point cloud give nullptr without an error, while a point number outside the
// group is also reported.
const LC_LAS_PUNKT* CTirbo::LC_GetLasPunkt(int32_t pnr)
{
    if (tomBuffer(m_AktBgr, m_pAktGrt) || m_AktBgr.pFil->ulFilType != LC_FILTYPE_LAS)
        return nullptr;
    if (PnrUtenfor(pnr, u"(LC_GetTH)"))
        return nullptr;
    const LC_PUNKT& p = m_pPunkt[pnr - 1];
    m_LasPunkt.ucRetur = p.ucRetur;
    m_LasPunkt.ucKlasse = p.ucKlasse;
    m_LasPunkt.usIntensitet = p.usIntensitet;
    std::copy(std::begin(p.usFarge), std::end(p.usFarge), m_LasPunkt.usFarge);
    return &m_LasPunkt;
}
