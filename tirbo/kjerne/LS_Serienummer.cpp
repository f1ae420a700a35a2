// Serial numbers: the map from serial number to group number of each data
// file, and the searches through a range of serial numbers.
#include <algorithm>

#include "CTirbo.h"

namespace {

// Tries the numbers fra, fra + steg, ... while they stay within lav..hoy;
// with a bit, only groups whose bit has the value.
int16_t finnSerienummer(CTirbo& t, LC_SNRSOK* sok, int32_t fra, int32_t lav, int32_t hoy, int32_t steg, int16_t bit,
             int16_t verdi, LC_BGR* pBgr)
{
    // The counter is 64 bits wide so that stepping past the end of the int32_t range ends the
    // loop: with hoy at INT32_MAX the last step gives 2147483648, which is above hoy.
    for (int64_t s = fra; s >= lav && s <= hoy; s += steg) {
        const int32_t nr = t.LI_GetSnr(sok->pFil, static_cast<int32_t>(s));
        if (nr < 0)
            continue;
        // A negative bit turns the filter off; bit 0 is tested like the others.
        if (bit >= 0) {
            const LC_BGR bgr{sok->pFil, nr};
            if (t.LC_GetBt(&bgr, bit) != verdi)
                continue;
        }
        // Written only on a hit, so a search that finds nothing leaves pBgr and the position in
        // lAktSnr as they were.
        pBgr->pFil = sok->pFil;
        pBgr->lNr = nr;
        sok->lAktSnr = static_cast<int32_t>(s);
        return 1;
    }
    return 0;
}

// Capped by the file's own highest number, so a wide range costs no lookups beyond it: a range to
// 1000000 in a file whose lMaxSnr is 250 stops at 250. It reads through pFil, so the file pointer
// must be tested first.
int32_t hoyeste(const LC_SNRSOK* sok)
{
    return std::min(sok->lMaxSnr, sok->pFil->lMaxSnr);
}

} // namespace

// Leaves lAktSnr alone: a hit by a first, last or move call has to set it before the next and
// previous calls can step from it.
void CTirbo::LC_SBSn(LC_SNRSOK* sok, LC_FILADM* pFil, int32_t minSnr, int32_t maxSnr)
{
    if (!LO_TestFilpeker(pFil, u"SBSn"))
        return;
    sok->pFil = pFil;
    sok->lMinSnr = minSnr;
    sok->lMaxSnr = maxSnr;
}

int16_t CTirbo::LC_FFSn(LC_SNRSOK* sok, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FFSn"))
        return 0;
    // A range wholly above the file's numbers, such as 300 to 400 with a highest of 250, fails the
    // first loop test and gives 0.
    return finnSerienummer(*this, sok, sok->lMinSnr, sok->lMinSnr, hoyeste(sok), 1, -1, 0, pBgr);
}

int16_t CTirbo::LC_FLSn(LC_SNRSOK* sok, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FLSn"))
        return 0;
    return finnSerienummer(*this, sok, hoyeste(sok), sok->lMinSnr, hoyeste(sok), -1, -1, 0, pBgr);
}

int16_t CTirbo::LC_FNSn(LC_SNRSOK* sok, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FNSn"))
        return 0;
    // The lower limit is open because the start may lie below the range: after LC_MoveSn to 50 in
    // a range of 100 to 200, the next number tried is 51.
    return finnSerienummer(*this, sok, sok->lAktSnr + 1, INT32_MIN, hoyeste(sok), 1, -1, 0, pBgr);
}

int16_t CTirbo::LC_FPSn(LC_SNRSOK* sok, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FPSn"))
        return 0;
    // Here the upper limit is open, so a position above the range walks down into it.
    return finnSerienummer(*this, sok, sok->lAktSnr - 1, sok->lMinSnr, INT32_MAX, -1, -1, 0, pBgr);
}

int16_t CTirbo::LC_FFSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FFSnBt"))
        return 0;
    // A negative bit makes this the same search as LC_FFSn.
    return finnSerienummer(*this, sok, sok->lMinSnr, sok->lMinSnr, hoyeste(sok), 1, bit, verdi, pBgr);
}

int16_t CTirbo::LC_FLSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FLSnBt"))
        return 0;
    return finnSerienummer(*this, sok, hoyeste(sok), sok->lMinSnr, hoyeste(sok), -1, bit, verdi, pBgr);
}

int16_t CTirbo::LC_FNSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FNSnBt"))
        return 0;
    return finnSerienummer(*this, sok, sok->lAktSnr + 1, INT32_MIN, hoyeste(sok), 1, bit, verdi, pBgr);
}

int16_t CTirbo::LC_FPSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"FPSnBt"))
        return 0;
    return finnSerienummer(*this, sok, sok->lAktSnr - 1, sok->lMinSnr, INT32_MAX, -1, bit, verdi, pBgr);
}

int16_t CTirbo::LC_MoveSn(LC_SNRSOK* sok, int32_t snr, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(sok->pFil, u"MoveSn"))
        return 0;
    // pBgr is filled even on a miss, with a negative lNr; only lAktSnr waits for a hit. The range
    // in sok is not consulted.
    pBgr->pFil = sok->pFil;
    pBgr->lNr = LI_GetSnr(sok->pFil, snr);
    if (pBgr->lNr < 0)
        return 0;
    sok->lAktSnr = snr;
    return 1;
}

int16_t CTirbo::LC_FiSn(LC_FILADM* pFil, int32_t snr, LC_BGR* pBgr)
{
    if (!pBgr || !LO_TestFilpeker(pFil, u"FiSn"))
        return 0;
    pBgr->pFil = pFil;
    pBgr->lNr = LI_GetSnr(pFil, snr);
    return pBgr->lNr >= 0 ? 1 : 0;
}

int32_t CTirbo::LC_FASn(LC_SNRSOK* sok)
{
    if (!LO_TestFilpeker(sok->pFil, u"FASn"))
        return 0;
    // The loop reads each group into the buffer, so the current group is remembered here and read
    // back at the end.
    LC_BGR husk;
    const bool harHusk = LC_GetCurBgr(&husk);
    // Cleared before the walk so that marks from an earlier call do not mix with this one's.
    LC_ClrSysBtAlle(29, 29);
    int32_t sum = 0;
    const int32_t hoy = hoyeste(sok);
    for (int64_t s = sok->lMinSnr; s <= hoy; ++s) {
        const int32_t nr = LI_GetSnr(sok->pFil, static_cast<int32_t>(s));
        if (nr < 0)
            continue;
        const LC_BGR bgr{sok->pFil, nr};
        // A group that cannot be read is passed over, neither marked nor counted.
        if (LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            sum += LC_SetBtGrRef(29, 1);
    }
    if (harHusk)
        LC_RxGr(&husk, LC_LES_RB, nullptr, nullptr, nullptr);
    return sum;
}

void CTirbo::LS_PutSn()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    LS_PutSnGr(m_AktBgr.pFil, m_AktBgr.lNr, LC_GetSn());
}

void CTirbo::LS_PutSnGr(LC_FILADM* pFil, int32_t lNr, int32_t snr)
{
    if (!LO_TestFilpeker(pFil, u"PutSn"))
        return;
    // A negative number is reported and never reaches the map.
    if (snr < 0) {
        LC_Error(1061, u"(LS_PutSn)", LC_Melding(u" %ld ", snr));
        return;
    }
    LI_PutSnr(pFil, snr, lNr);
}
