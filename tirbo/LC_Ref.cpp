// Reference lines of the buffer group (..REF and the older ".."): telling
// them, removing them, the serial numbers they name, and whether a group of
// the same file refers to the buffer group.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CTirbo.h"
#include "UT_Tekst.h"

namespace {

bool starterMed(std::u16string_view s, std::u16string_view p)
{
    return s.substr(0, p.size()) == p;
}

// The references of a text: each ":" with an optional "-" and digits; an
// island is marked by the numbers between "(" and ")".
struct RefLeser {
    bool iOy = false;
    void Les(std::u16string_view t, std::vector<int32_t>& ytre, std::vector<int32_t>* oyer)
    {
        for (size_t i = 0; i < t.size(); ++i) {
            const char16_t c = t[i];
            if (c == u'(') {
                iOy = true;
            } else if (c == u')') {
                iOy = false;
            } else if (c == u':') {
                size_t j = i + 1;
                bool neg = false;
                if (j < t.size() && t[j] == u'-') {
                    neg = true;
                    ++j;
                }
                if (j >= t.size() || t[j] < u'0' || t[j] > u'9')
                    continue;
                int64_t v = 0;
                while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') {
                    v = std::min<int64_t>(v * 10 + (t[j] - u'0'), INT32_MAX);
                    ++j;
                }
                const int32_t snr = static_cast<int32_t>(neg ? -v : v);
                if (!iOy)
                    ytre.push_back(snr);
                else if (oyer)
                    oyer->push_back(snr);
                i = j - 1;
            }
        }
    }
};

// The GINFO lines of a group's record, without touching the buffer.
std::vector<std::u16string> lesGinfo(CTirbo& t, LC_FILADM* pFil, int32_t nr)
{
    std::vector<std::u16string> linjer;
    const LC_GRTAB_LINJE* g = t.LI_GetGrt(pFil, nr);
    if (g->sAntGi == 0 || g->n64RbPos < 0)
        return linjer;
    const int32_t n = std::max(g->lAntPkt, 0);
    std::vector<char16_t> gi(g->ulAntTegnGi + 1u);
    std::vector<double> ost(static_cast<size_t>(n) + 1), nord(static_cast<size_t>(n) + 1);
    std::vector<LC_PUNKT> pkt(static_cast<size_t>(n) + 1);
    std::vector<char16_t> pi(static_cast<size_t>(std::max(g->lAntTegnPi, 0)) + 1);
    t.LI_ReadRb(pFil, static_cast<uint64_t>(g->n64RbPos), gi.data(), g->ulAntTegnGi, ost.data(), nord.data(),
                pkt.data(), n, pi.data(), g->lAntTegnPi);
    size_t pos = 0;
    for (int16_t l = 0; l < g->sAntGi && pos < g->ulAntTegnGi; ++l) {
        const std::u16string_view s(&gi[pos]);
        linjer.emplace_back(s);
        pos += s.size() + 1;
    }
    return linjer;
}

// The references of a list of GINFO lines (line 1 is the name line).
void lesRef(const std::vector<std::u16string>& linjer, std::vector<int32_t>& ytre, std::vector<int32_t>* oyer)
{
    RefLeser r;
    bool forrige = false;
    for (size_t l = 1; l < linjer.size(); ++l) {
        const bool ref = CTirbo::LC_ErRefLinje(linjer[l], forrige);
        if (ref)
            r.Les(linjer[l], ytre, oyer);
        forrige = ref;
    }
}

} // namespace

bool CTirbo::LC_ErRefLinje(std::u16string_view linje, bool forrigeVarRef)
{
    if (starterMed(linje, u".. ") || starterMed(linje, u"..REF ") || linje == u".." || linje == u"..REF")
        return true;
    return forrigeVarRef && !linje.empty() && linje[0] != u'.';
}

int16_t CTirbo::LC_DelRef()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0;
    int16_t l = 2;
    while (l <= LC_AntGi()) {
        if (!LC_ErRefLinje(LC_GetGiPeker(l), false)) {
            ++l;
            continue;
        }
        int16_t m = static_cast<int16_t>(l + 1);
        while (m <= LC_AntGi()) {
            const char16_t* t = LC_GetGiPeker(m);
            if (t[0] == u'.' && !LC_ErRefLinje(t, false))
                break;
            ++m;
        }
        LC_DelGiL(l, static_cast<int16_t>(m - l));
    }
    m_pAktGrt->usInfo &= static_cast<uint16_t>(~(GI_REF | GI_OY_REF));
    return LC_AntGi();
}

void CTirbo::LesRefSnr(std::vector<int32_t>& snr, bool medOyer)
{
    snr.clear();
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    std::vector<std::u16string> linjer;
    for (int16_t l = 1; l <= LC_AntGi(); ++l)
        linjer.emplace_back(LC_GetGiPeker(l));
    std::vector<int32_t> oyer;
    lesRef(linjer, snr, medOyer ? &oyer : nullptr);
    LC_FILADM* pFil = m_AktBgr.pFil;
    for (int32_t s : oyer) {
        // A surface in an island stands for its outer boundary.
        const int32_t nr = LI_GetSnr(pFil, std::abs(s));
        if (nr >= 0 && nr < pFil->lAntGr && LI_GetGrt(pFil, nr)->sGrNavn == L_FLATE) {
            std::vector<int32_t> ytre;
            lesRef(lesGinfo(*this, pFil, nr), ytre, nullptr);
            snr.insert(snr.end(), ytre.begin(), ytre.end());
        } else {
            snr.push_back(s);
        }
    }
}

bool CTirbo::LC_ErReferert()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->lAntPkt <= 0)
        return false;
    const int32_t snr = LC_GetSn();
    if (snr < 0)
        return false;
    // Every group of the file with references is looked at: the surfaces'
    // rectangles are not known from their boundaries yet, so a search by
    // area round the first point would miss them.
    LC_FILADM* pFil = m_AktBgr.pFil;
    for (int32_t nr = 0; nr < pFil->lAntGr; ++nr) {
        if (nr == m_AktBgr.lNr || !(LI_GetGrt(pFil, nr)->usInfo & GI_REF))
            continue;
        std::vector<int32_t> ref, oyer;
        lesRef(lesGinfo(*this, pFil, nr), ref, &oyer);
        ref.insert(ref.end(), oyer.begin(), oyer.end());
        for (int32_t r : ref)
            if (std::abs(r) == snr)
                return true;
    }
    return false;
}
