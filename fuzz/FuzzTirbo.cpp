/*
 * Walks the groups of a file opened in one base that lasts as long as the process. An Okt borrows
 * that base and zeroes its error count; its end closes and reopens the base, so the next input
 * starts with nothing open.
 */
#include "FuzzTirbo.h"

#include <cstdio>
#include <cstdlib>

#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fuzz {

Stille::Stille()
{
    m_ucError = m_ucStartMess = m_ucShowMess = m_ucEndMess = m_ucCancel = m_ucShowText = 1;
}

void Stille::Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    ++feil;
    // ZS_FUZZ_VIS shows the messages, to see what an input does.
    static const bool vis = std::getenv("ZS_FUZZ_VIS") != nullptr;
    if (vis)
        std::fprintf(stderr, "%d %s %s\n", nr, UT_TilUtf8(etikett).c_str(), UT_TilUtf8(tekst).c_str());
}

int32_t lesAlle(CTirbo& t, LC_FILADM* fil)
{
    int32_t antall = 0;
    LC_BGR b{fil, 0};
    t.LC_InitNextBgr(&b);
    while (t.LC_NextBgr(&b, false)) {
        if (b.pFil != fil)
            continue;
        int16_t gi = 0;
        int32_t pkt = 0;
        uint16_t info = 0;
        // A throw skips only the rest of this group. The count rises before the second read, so a
        // group that fails there still counts.
        try {
            if (t.LC_RxGr(&b, LC_LES_RB, &gi, &pkt, &info) >= 0) {
                for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
                    t.LC_GetGi(i);
                ++antall;
            }
            t.LC_RxGr(&b, LC_LES_ZOZO, &gi, &pkt, &info);
        } catch (const CTirboFilFeil&) {
            // Reported through the handler.
        }
    }
    return antall;
}

namespace {

// The handler is declared before the base, so it is destroyed after it and can still take messages
// while the base closes.
struct Base {
    Base() { t.LC_SetMsgHandler(&stille); }
    Stille stille;
    CTirbo t;
};

Base& base()
{
    static Base b;
    return b;
}

} // namespace

Okt::Okt() : t(base().t)
{
    base().stille.feil = 0;
}

void Okt::lukk()
{
    t.LC_CloseBase(LC_IDX_SLETT);
    t.LC_OpenBase();
}

void lesToGanger(const std::filesystem::path& fil, const Aapner& aapne)
{
    Okt okt;
    for (const int16_t modus : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        // A failed first opening also skips the second, which needs the indexes the first leaves.
        if (!aapne(okt.t, UT_FraPath(fil), modus, &f, &status) || f == nullptr)
            break;
        lesAlle(okt.t, f);
        // The index is kept for the second opening only.
        okt.t.LC_CloseDatafil(f, modus == LC_IDX_BYGG ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
    }
}

} // namespace fuzz
