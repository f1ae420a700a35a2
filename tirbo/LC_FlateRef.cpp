// Surfaces of the buffer group read from its reference lines.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "CTirbo.h"
#include "LC_FlateRef.h"

namespace {

// Turns the reference text of the buffer group into surfaces and tests a point against a ring of
// groups. Lines are copied out of the buffer, split into blocks of serial numbers, and the numbers
// are then looked up in the file of the current group. Both entry points use the one shared
// buffer, so they note the current group first and read it again before they finish.
struct Blokk {
    std::vector<int32_t> ytre;
    std::vector<std::vector<int32_t>> oyer;
    bool harRef = false;  // a reference line belongs to the block
    bool harKolon = false;
};

// Splits the reference lines (GINFO lines 2 on) into blocks: a "..REF " line
// after the first of a block, or any other line after a ":", starts the next.
std::vector<Blokk> lesBlokker(const std::vector<std::u16string>& linjer)
{
    std::vector<Blokk> blokker(1);
    bool forrige = false, iOy = false;
    for (size_t l = 1; l < linjer.size(); ++l) {
        const std::u16string& s = linjer[l];
        // Whether a line without a leading dot counts as a reference depends on the line before
        // it, so the lines must be taken in order.
        const bool ref = CTirbo::LC_ErRefLinje(s, forrige);
        forrige = ref;
        Blokk* b = &blokker.back();
        if (!ref) {
            if (b->harKolon) {
                blokker.emplace_back();
                iOy = false;
            }
            continue;
        }
        if (s.rfind(u"..REF", 0) == 0 && b->harRef) {
            blokker.emplace_back();
            // Adding a block can move the vector's storage, so the pointer is fetched again.
            b = &blokker.back();
            iOy = false;
        }
        b->harRef = true;
        for (size_t i = 0; i < s.size(); ++i) {
            const char16_t c = s[i];
            if (c == u'(') {
                iOy = true;
                b->oyer.emplace_back();
            } else if (c == u')') {
                if (iOy && b->oyer.back().empty())
                    b->oyer.pop_back();
                iOy = false;
            } else if (c == u':') {
                b->harKolon = true;
                size_t j = i + 1;
                const bool neg = j < s.size() && s[j] == u'-';
                if (neg)
                    ++j;
                if (j >= s.size() || s[j] < u'0' || s[j] > u'9')
                    continue;
                int64_t v = 0;
                // The cap is applied at every digit, so a long number stops at INT32_MAX and
                // cannot overflow. A minus sign is skipped and not kept: ":-12" gives 12.
                while (j < s.size() && s[j] >= u'0' && s[j] <= u'9')
                    v = std::min<int64_t>(v * 10 + (s[j++] - u'0'), INT32_MAX);
                (iOy ? b->oyer.back() : b->ytre).push_back(static_cast<int32_t>(v));
                // The loop's own increment then lands on the first character after the number,
                // which may be the ")" that closes the island.
                i = j - 1;
            }
        }
        // An island left open at the end of a block is dropped.
    }
    // Removes blocks without numbers, among them the initial one when the group has no references.
    std::erase_if(blokker, [](const Blokk& b) { return b.ytre.empty() && b.oyer.empty(); });
    return blokker;
}

std::vector<std::u16string> ginfo(CTirbo& t)
{
    std::vector<std::u16string> linjer;
    // Lines count from 1. Copies are needed because reading another group replaces the buffer.
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
        linjer.emplace_back(t.LC_GetGiPeker(l));
    return linjer;
}

} // namespace

void LC_LesFlateRef(CTirbo& t, std::vector<LC_FLATE_REF>& flater)
{
    flater.clear();
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt))
        return;
    LC_FILADM* pFil = akt.pFil;
    auto finn = [&](int32_t snr, LC_BGR& bgr) {
        const int32_t nr = t.LI_GetSnr(pFil, snr);
        if (nr < 0 || nr >= pFil->lAntGr)
            return false;
        bgr = {pFil, nr};
        return true;
    };
    bool lestAnnen = false;
    // The blocks are built once, before any island lookup changes the buffer.
    for (const Blokk& b : lesBlokker(ginfo(t))) {
        LC_FLATE_REF f;
        LC_BGR bgr;
        for (int32_t s : b.ytre)
            if (finn(s, bgr))
                f.Ytre.push_back(bgr);
        for (const auto& oy : b.oyer) {
            std::vector<LC_BGR> ring;
            for (int32_t s : oy) {
                if (!finn(s, bgr))
                    continue;
                if (t.LI_GetGrt(pFil, bgr.lNr)->sGrNavn == L_FLATE) {
                    // A surface as an island stands for its outer ring.
                    ring.clear();
                    t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                    lestAnnen = true;
                    const auto under = lesBlokker(ginfo(t));
                    LC_BGR u;
                    if (!under.empty())
                        for (int32_t us : under.front().ytre)
                            if (finn(us, u))
                                ring.push_back(u);
                } else {
                    ring.push_back(bgr);
                }
            }
            if (!ring.empty())
                f.Oyer.push_back(std::move(ring));
        }
        // Added even when no serial number was found, so a surface may have an empty outer ring.
        flater.push_back(std::move(f));
    }
    if (lestAnnen)
        t.LC_RxGr(&akt, LC_LES_RB, nullptr, nullptr, nullptr);
}

int16_t LC_PunktIRing(CTirbo& t, const std::vector<LC_BGR>& ring, double ost, double nord)
{
    if (ring.empty())
        return 0;
    LC_BGR akt;
    const bool harAkt = t.LC_GetCurBgr(&akt);
    int16_t svar = 0;
    int32_t kryss = 0;
    // Crossings are summed over the whole ring and only parity counts: 3 gives inside, 2 gives
    // outside. A hit on a group overrides the count, and the loop is left by break so that the
    // read-back below still runs.
    for (const LC_BGR& b : ring) {
        if (t.LC_PunktPaaGr(&b, ost, nord)) {
            svar = 2;
            break;
        }
        kryss += t.LC_TellKryssGr(&b, ost, nord);
    }
    if (svar == 0 && kryss % 2 == 1)
        svar = 1;
    if (harAkt)
        t.LC_RxGr(&akt, LC_LES_RB, nullptr, nullptr, nullptr);
    return svar;
}
