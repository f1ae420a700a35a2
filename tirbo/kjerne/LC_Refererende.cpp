// The groups of the same file that refer to the buffer group. There is no
// index from a group to the surfaces that use it: a surface that uses the
// group has the group's first point on its boundary, so a small search round
// that point among the surfaces finds them all.
#include <cstdlib>
#include <vector>

#include "CTirbo.h"

void CTirbo::LC_FinnRefererende(std::vector<int32_t>& liste)
{
    liste.clear();
    LC_BGR akt;
    if (!LC_GetCurBgr(&akt) || LC_AntPkt() <= 0)
        return;
    const int32_t snr = LC_GetSn();
    if (snr < 0)
        return;
    double a = 0.0, n = 0.0;
    LC_GetTK(1, &a, &n);
    LC_GEOSOK sok;
    LC_SokOmrHeltall(&sok, a - 0.1, n - 0.1, a + 0.1, n + 0.1);
    // The hits first: reading groups does not disturb the search, but the
    // list of hits is clearer to walk on its own.
    std::vector<LC_BGR> treff;
    LC_BGR bgr;
    for (int16_t ok = LC_SokFoersteMerket(&sok, &bgr); ok; ok = LC_SokNesteMerket(&sok, &bgr))
        if (bgr.pFil == akt.pFil)
            treff.push_back(bgr);
    LC_AvsluttSok(&sok);

    std::vector<int32_t> ref;
    for (const LC_BGR& g : treff) {
        LC_GR_PARA para;
        if (!LC_RxGrRec(&g, LC_LES_RB, &para))
            continue;
        const int32_t antall = LC_AntallRef();
        if (antall <= 0)
            continue;
        ref.assign(static_cast<size_t>(antall), 0);
        int16_t linje = 2, pos = 0;
        const int32_t lest = LC_GetRef(ref.data(), antall, &linje, &pos);
        for (int32_t i = 0; i < lest; ++i)
            if (ref[i] != LC_REF_START && ref[i] != LC_REF_SLUTT && std::abs(ref[i]) == snr)
                liste.push_back(g.lNr);
    }
    LC_GR_PARA para;
    LC_RxGrRec(&akt, LC_LES_RB, &para);
}

bool CTirbo::LC_ErReferert()
{
    std::vector<int32_t> liste;
    LC_FinnRefererende(liste);
    return !liste.empty();
}

int32_t CTirbo::LC_AntallRefererende()
{
    std::vector<int32_t> liste;
    LC_FinnRefererende(liste);
    return static_cast<int32_t>(liste.size());
}

bool CTirbo::LC_RefererendeFlaggRH()
{
    LC_BGR akt;
    if (!LC_GetCurBgr(&akt))
        return false;
    std::vector<int32_t> liste;
    LC_FinnRefererende(liste);
    for (int32_t nr : liste) {
        const LC_BGR g{akt.pFil, nr};
        LC_GR_PARA para;
        if (LC_GetGrParaBgrRec(&g, &para) && (para.usInfo & GI_READ_ONLY))
            return true;
    }
    return false;
}
