// Group bits (the user's marks 1 to 26 and the library's own) and the
// priority sets of the groups.
#include <algorithm>
#include <vector>

#include "CTirbo.h"

namespace {

// The mask of the bits fra..til, clamped to lav..hoy; 0 for an empty range.
uint32_t bitMaske(int16_t fra, int16_t til, int16_t lav, int16_t hoy)
{
    // The limits are clamped first, so fra 0 and til 3 with lav 1 and hoy 26 give the bits 1 to 3,
    // the mask 14. When fra ends up above til the loop never runs and the mask stays 0, and the
    // callers, who invert it, then clear nothing.
    fra = std::max(fra, lav);
    til = std::min(til, hoy);
    uint32_t m = 0;
    for (int16_t b = fra; b <= til; ++b)
        m |= 1u << b;
    return m;
}

} // namespace

namespace {

// The checks that the bit operations share: a valid reference whose group
// lies in the file's table.
bool gyldig(CTirbo& t, const LC_BGR* pBgr, const char16_t* etikett, const char16_t* melding)
{
    // This test must come first: the lines below read through pBgr and its file pointer.
    if (!t.LO_TestBgrOgFilpeker(pBgr, etikett))
        return false;
    LC_FILADM* pFil = pBgr->pFil;
    // Group numbers run from 0 to lAntGr - 1, and a file without an index has no table to look in.
    if (!pFil->pIdx || pBgr->lNr < 0 || pBgr->lNr >= pFil->lAntGr) {
        t.LC_Error(1072, melding, t.LC_Melding(u" %ld", pBgr->lNr));
        return false;
    }
    return true;
}

} // namespace

void CTirbo::LC_SetBt(const LC_BGR* pBgr, int16_t bit)
{
    // A bit outside 1 to 26 is ignored without a message; the library's own bits cannot be set
    // this way.
    if (!gyldig(*this, pBgr, u"SetBt", u"(LC_SetBt)") || bit < 1 || bit > 26)
        return;
    LI_SetBtNr(pBgr->pFil, pBgr->lNr, bit);
}

void CTirbo::LC_ClrBt(const LC_BGR* pBgr, int16_t bit)
{
    if (!gyldig(*this, pBgr, u"ClrBt", u"(LC_ClrBt)") || bit < 1 || bit > 26)
        return;
    LI_ClrBtNr(pBgr->pFil, pBgr->lNr, bit);
}

int16_t CTirbo::LC_GetBt(const LC_BGR* pBgr, int16_t bit)
{
    // Reading is open to all 32 bits, unlike setting and clearing. The answer 0 covers both a bit
    // that is off and a reference or bit number that was refused.
    if (!gyldig(*this, pBgr, u"GetBt", u"(LC_GetBt)") || bit < 0 || bit > 31)
        return 0;
    return LI_GetBtNr(pBgr->pFil, pBgr->lNr, bit);
}

void CTirbo::LC_ClrBtAlle(int16_t fra, int16_t til)
{
    // The inverted mask keeps every bit outside the range. It is laid over the words of all files
    // that have an index, without a call per group.
    const uint32_t maske = ~bitMaske(fra, til, 1, 26);
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
        if (f->pIdx)
            for (uint32_t& ord : f->pIdx->Bt)
                ord &= maske;
}

void CTirbo::LC_ClrSysBtAlle(int16_t fra, int16_t til)
{
    const uint32_t maske = ~bitMaske(fra, til, 0, 31);
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
        if (f->pIdx)
            for (uint32_t& ord : f->pIdx->Bt)
                ord &= maske;
}

// Combines bit A into bit B for the groups of every indexed file: modus 0 gives B and A, 1 gives B
// or A, 3 gives not A, 4 swaps the two, and any other value copies A to B. Group 0 is left out.
void CTirbo::LC_KombinerBt(int16_t bitA, int16_t bitB, int16_t modus)
{
    bitA = std::clamp<int16_t>(bitA, 0, 31);
    bitB = std::clamp<int16_t>(bitB, 0, 26);
    const uint32_t mA = 1u << bitA, mB = 1u << bitB;
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil) {
        if (!f->pIdx)
            continue;
        const int32_t ant = std::min<int32_t>(f->lAntGr, static_cast<int32_t>(f->pIdx->Bt.size()));
        for (int32_t nr = 1; nr < ant; ++nr) {
            uint32_t& ord = f->pIdx->Bt[static_cast<size_t>(nr)];
            // Both bits are read before the word is changed, since the swap needs the old value of
            // each.
            const bool a = (ord & mA) != 0, b = (ord & mB) != 0;
            bool nyB = a;
            bool nyA = a;
            switch (modus) {
            case 0:
                nyB = b && a;
                break;
            case 1:
                nyB = b || a;
                break;
            case 3:
                nyB = !a;
                break;
            case 4:
                nyB = a;
                nyA = b;
                break;
            default:
                nyB = a;
                break;
            }
            const uint32_t foer = ord;
            ord = nyB ? (ord | mB) : (ord & ~mB);
            // Only the swap writes A: with A and B the same bit (the
            // selection's inversion) a rewrite of A would undo B.
            if (modus == 4)
                ord = nyA ? (ord | mA) : (ord & ~mA);
            // A group whose bit 0 goes from off to on here is also entered in the file's Ventende
            // list; one that had it on already is not entered again.
            if ((ord & 1u) && !(foer & 1u))
                f->pIdx->Ventende.push_back(nr);
        }
    }
}

// Sets (sett not 0) or clears the bit on the current group and, as MerkRefGrupper and MerkKpNaboer
// say, on the groups it refers to and its KP neighbours. The result counts the markings made, and
// is 0 when there is no current group or the bit is out of range.
int32_t CTirbo::LC_SetBtGrRef(int16_t bit, int16_t sett)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || bit < 0 || bit > 31)
        return 0;
    LC_FILADM* pFil = m_AktBgr.pFil;
    auto merk = [&](int32_t nr) {
        if (sett)
            LI_SetBtNr(pFil, nr, bit);
        else
            LI_ClrBtNr(pFil, nr, bit);
    };
    merk(m_AktBgr.lNr);
    int32_t antall = 1;
    if (MerkRefGrupper && (m_pAktGrt->usInfo & GI_REF)) {
        std::vector<int32_t> snr;
        LesRefSnr(snr, true);
        for (int32_t s : snr) {
            // A reference may carry a minus sign, so -17 and 17 look up the same serial number.
            // One that leads to no group in the table is passed over and not counted.
            const int32_t nr = LI_GetSnr(pFil, s < 0 ? -s : s);
            if (nr >= 0 && nr < pFil->lAntGr) {
                merk(nr);
                ++antall;
            }
        }
    }
    if (MerkKpNaboer) {
        std::vector<LC_BGR> naboer;
        LC_FinnKpNaboer(naboer);
        for (const LC_BGR& b : naboer) {
            // A neighbour is marked through its own file pointer, not through pFil as merk does.
            if (sett)
                LI_SetBtNr(b.pFil, b.lNr, bit);
            else
                LI_ClrBtNr(b.pFil, b.lNr, bit);
            ++antall;
        }
    }
    return antall;
}

bool CTirbo::LC_InqPrioritet(const LC_BGR* pBgr, int16_t prioritet)
{
    uint32_t bits[4];
    if (!LC_GetPrioriteter(pBgr, bits) || prioritet < 0 || prioritet > 127)
        return false;
    // The set is four words of 32 bits: priority 70 is bit 6 of word 2.
    return (bits[prioritet / 32] >> (prioritet % 32)) & 1u;
}

// Copies the whole set out, so the caller holds no pointer into the group table. On false, bits is
// left as it was.
bool CTirbo::LC_GetPrioriteter(const LC_BGR* pBgr, uint32_t (&bits)[4])
{
    if (!gyldig(*this, pBgr, u"InqPrioritet", u"(LC_InqPrioritet)"))
        return false;
    const LC_GRTAB_LINJE* g = LI_GetGrt(pBgr->pFil, pBgr->lNr);
    std::copy(std::begin(g->ulPrior), std::end(g->ulPrior), bits);
    return true;
}

void CTirbo::LC_EraseAllPrioritet(LC_FILADM* pFil)
{
    if (!LO_TestFilpeker(pFil, u"EraseAllPrioritet") || !pFil->pIdx)
        return;
    auto& grt = pFil->pIdx->Grt;
    // The group table lies in several pieces, each with its own start and length, so it is cleared
    // piece by piece.
    for (size_t k = 0; k < grt.AntBiter(); ++k) {
        const auto [g, n] = grt.Bit(k);
        for (size_t i = 0; i < n; ++i)
            std::fill(std::begin(g[i].ulPrior), std::end(g[i].ulPrior), 0u);
    }
}
