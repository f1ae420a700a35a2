// A group's record from a saved index checked against the group's text at
// its place before a write-back uses it: another file's records with this
// file's mark spliced onto them pass the mark's sums where they differ only
// in groups no sampled piece takes, and the other file's points would be
// written into this one. Once a file's status moved behind the base's back
// (a chmod, a chown, a new link), its whole text is checked so before the
// base writes into it again.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "UT_Journal.h"

namespace {

// Takes every message of the reading: the text was read, and told, when the
// index was made.
class Stille : public CTirboMsgHandler {
public:
    Stille() { m_ucError = 1; }
    void Error(int16_t, std::u16string_view, std::u16string_view) override {}
};

bool sammeBytes(const void* a, const void* b, size_t n)
{
    return n == 0 || std::memcmp(a, b, n) == 0;
}

// A line of GINFO or PINFO as a reading of the text written from it gives it
// back, blanks aside: the reader takes one blank after a name, whatever the
// text has, and drops the blanks at the ends and a line of blanks and "!"
// alone. Empty for such a line.
std::u16string somLest(std::u16string_view linje)
{
    std::u16string ut;
    for (const char16_t c : linje) {
        if (c == u' ' || c == u'\t') {
            if (!ut.empty() && ut.back() != u' ')
                ut.push_back(u' ');
        } else {
            ut.push_back(c);
        }
    }
    if (!ut.empty() && ut.back() == u' ')
        ut.pop_back();
    if (ut.find_first_not_of(u"! ") == std::u16string::npos)
        ut.clear();
    return ut;
}

// The lines of n GINFO characters at gi (each ended by a zero), as read.
std::vector<std::u16string> giSomLest(const char16_t* gi, size_t n)
{
    std::vector<std::u16string> linjer;
    for (size_t i = 0; i < n;) {
        const size_t slutt = static_cast<size_t>(std::find(gi + i, gi + n, u'\0') - gi);
        if (std::u16string l = somLest(std::u16string_view(gi + i, slutt - i)); !l.empty())
            linjer.push_back(std::move(l));
        i = slutt + 1;
    }
    return linjer;
}

// A point's PINFO (none: empty), as read.
std::u16string piSomLest(const char16_t* pi, size_t n, int32_t start)
{
    if (start < 0 || static_cast<size_t>(start) >= n)
        return {};
    const char16_t* p = pi + start;
    return somLest(std::u16string_view(p, static_cast<size_t>(std::find(p, pi + n, u'\0') - p)));
}

} // namespace

bool CTirbo::LB_PostErTekstens(LC_FILADM* pFil, const uint8_t* postBytes, int64_t* nesteGruppe,
                               uint16_t* tekstInfo)
{
    const LC_GRTAB_LINJE lagret = m_GrtLagret;
    const size_t antGi = lagret.ulAntTegnGi;
    const int32_t antPkt = std::max(lagret.lAntPkt, 0);
    const size_t n = static_cast<size_t>(antPkt);
    const size_t antPi = antPkt > 0 ? static_cast<size_t>(std::max(lagret.lAntTegnPi, 0)) : 0;
    if (!m_pSjekkRom) {
        auto r = std::make_unique<Leserom>();
        r->gi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_GINFO_TEGN);
        r->giStart = std::make_unique_for_overwrite<uint32_t[]>(LC_MAX_GINFO_LINJER);
        r->ost = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
        r->nord = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
        r->punkt = LagPunktrom(false);
        r->pi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_PINFO_TEGN);
        m_pSjekkRom = std::move(r);
    }
    Leserom& rom = *m_pSjekkRom;
    std::vector<char16_t>& gi = rom.postGi;
    std::vector<char16_t>& pi = rom.postPi;
    std::vector<double>& ost = rom.postOst;
    std::vector<double>& nord = rom.postNord;
    std::vector<LC_PUNKT>& pkt = rom.postPkt;
    gi.resize(antGi);
    pi.resize(antPi);
    ost.resize(n);
    nord.resize(n);
    pkt.resize(n);
    if (postBytes)
        LI_TolkRbPost(postBytes, pFil->ulFilType, gi.data(), lagret.ulAntTegnGi, ost.data(), nord.data(), pkt.data(),
                      antPkt, pi.data(), static_cast<int32_t>(antPi));
    else
        LI_ReadRb(pFil, static_cast<uint64_t>(lagret.n64RbPos), gi.data(), lagret.ulAntTegnGi, ost.data(),
                  nord.data(), pkt.data(), antPkt, pi.data(), static_cast<int32_t>(antPi), lagret.sAntGi);

    // The text read into the room beside the buffer, as the buffer group;
    // the buffer and what the reading sets are given back after it.
    LC_GRTAB_LINJE tekst = lagret;
    Stille stille;
    struct Laan {
        CTirbo& t;
        LC_GRTAB_LINJE* grt;
        LC_BGR lestBgr;
        LB_GRUPPEID lestId;
        double enhet[3];
        bool gavlo;
        CTirboMsgHandler* meldinger;
        Laan(CTirbo& t, LC_GRTAB_LINJE* g, CTirboMsgHandler* m)
            : t(t), grt(t.m_pAktGrt), lestBgr(t.m_LestBgr), lestId(t.m_LestId),
              enhet{t.m_dGrEnhet, t.m_dGrEnhetH, t.m_dGrEnhetD}, gavlo(t.m_bLestGavloFlagg), meldinger(t.m_pMsgHandler)
        {
            bytt();
            t.m_pAktGrt = g;
            t.m_pMsgHandler = m;
            t.m_bSjekkLesing = true;
        }
        ~Laan()
        {
            bytt();
            t.m_pAktGrt = grt;
            t.m_LestBgr = lestBgr;
            t.m_LestId = lestId;
            t.m_dGrEnhet = enhet[0];
            t.m_dGrEnhetH = enhet[1];
            t.m_dGrEnhetD = enhet[2];
            t.m_bLestGavloFlagg = gavlo;
            t.m_pMsgHandler = meldinger;
            t.m_bSjekkLesing = false;
        }
        void bytt()
        {
            Leserom& r = *t.m_pSjekkRom;
            std::swap(t.m_pGi, r.gi);
            std::swap(t.m_pGiStart, r.giStart);
            std::swap(t.m_pOst, r.ost);
            std::swap(t.m_pNord, r.nord);
            std::swap(t.m_pPunkt, r.punkt);
            std::swap(t.m_pPi, r.pi);
        }
        Laan(const Laan&) = delete;
        Laan& operator=(const Laan&) = delete;
    } laan(*this, &tekst, &stille);
    try {
        int64_t neste = 0;
        if (LB_RGru(pFil, lagret.n64SosPos, &neste) != 0)
            return false;
        if (nesteGruppe)
            *nesteGruppe = neste;
        if (tekstInfo)
            *tekstInfo = tekst.usInfo;
    } catch (const CTirboFilFeil&) {
        // No group stands there.
        return false;
    }
    // The points to the bit (a reading gives the same doubles as the
    // record the base wrote or read), the lines as a reading gives them.
    if (tekst.sGrNavn != lagret.sGrNavn || tekst.lAntPkt != antPkt ||
        !sammeBytes(m_pOst.get(), ost.data(), n * sizeof(double)) ||
        !sammeBytes(m_pNord.get(), nord.data(), n * sizeof(double)))
        return false;
    const size_t tekstPi = antPkt > 0 ? static_cast<size_t>(std::max(tekst.lAntTegnPi, 0)) : 0;
    for (size_t i = 0; i < n; ++i) {
        const LC_PUNKT& a = m_pPunkt[i];
        const LC_PUNKT& b = pkt[i];
        if (!sammeBytes(&a.dHoyde, &b.dHoyde, sizeof a.dHoyde) || a.sKp != b.sKp)
            return false;
    }
    // The lines as they stand first (nearly always the same), then as read.
    if (tekstPi != antPi || !sammeBytes(m_pPi.get(), pi.data(), antPi * sizeof(char16_t)) ||
        !std::equal(pkt.begin(), pkt.end(), m_pPunkt.get(),
                    [](const LC_PUNKT& b, const LC_PUNKT& a) { return a.lPiStart == b.lPiStart; })) {
        for (size_t i = 0; i < n; ++i)
            if (piSomLest(m_pPi.get(), tekstPi, m_pPunkt[i].lPiStart) != piSomLest(pi.data(), antPi, pkt[i].lPiStart))
                return false;
    }
    if (tekst.ulAntTegnGi == antGi && sammeBytes(m_pGi.get(), gi.data(), antGi * sizeof(char16_t)))
        return true;
    // A line too long for the text was cut where it was written, with a mark.
    const auto somSkrevet = [](const std::u16string& lest, const std::u16string& post) {
        constexpr std::u16string_view kuttet = u"_?????";
        return lest == post || (lest.ends_with(kuttet) && post.size() > lest.size() &&
                                post.starts_with(std::u16string_view(lest).substr(0, lest.size() - kuttet.size())));
    };
    const std::vector<std::u16string> lest = giSomLest(m_pGi.get(), tekst.ulAntTegnGi);
    const std::vector<std::u16string> post = giSomLest(gi.data(), antGi);
    return std::equal(lest.begin(), lest.end(), post.begin(), post.end(), somSkrevet);
}

bool CTirbo::LB_TekstErPostenes(LC_FILADM* pFil, const LC_SKRIVING* s)
{
    if (!m_pBase || !pFil->pIdx)
        return false;
    const TekstFoer foer = LC_TekstFoerSkriving(pFil, s);
    LC_LukkDatastrom();
    // The file's own bytes, read without a lock (a write in progress holds
    // it, through the same file).
    int16_t feil = 0;
    LC_Strom strom(foer.journal ? foer.journal->FilensStrom()
                                : UT_OpenFile(LC_GetZozoNavn(pFil), nullptr, 0, 1, &feil));
    if (!strom)
        return false;
    m_pBase->Data = std::move(strom);
    m_pBase->pDataEier = pFil;
    LB_Ugyldig(&m_pBase->Leser);
    struct Tilbake {
        CTirbo& t;
        LC_GRTAB_LINJE lagret;
        ~Tilbake()
        {
            t.m_GrtLagret = lagret;
            t.LC_LukkDatastrom();
        }
    } tilbake{*this, m_GrtLagret};
    LI_TABELLER& tab = *pFil->pIdx;
    const int32_t ant = std::min<int32_t>(pFil->lAntGr, static_cast<int32_t>(tab.Grt.size()));
    struct Gruppe {
        int32_t nr;
        LC_GRTAB_LINJE g;
        const uint8_t* post;
    };
    std::vector<Gruppe> grupper;
    // Where the groups the base knows begin in the text.
    std::vector<int64_t> starter;
    grupper.reserve(static_cast<size_t>(std::max(ant, 0)));
    starter.reserve(static_cast<size_t>(std::max(ant, 0)));
    for (int32_t nr = 0; nr < ant; ++nr) {
        const LC_GRTAB_LINJE* grt = LI_GetGrt(pFil, nr);
        const auto flyttet = foer.pos.find(nr);
        const int64_t pos = flyttet != foer.pos.end() ? flyttet->second : grt->n64SosPos;
        if (pos < 0)
            continue;
        LC_GRTAB_LINJE g;
        const uint8_t* post = nullptr;
        if (const auto tp = tab.Tekstposter.find(nr); tp != tab.Tekstposter.end()) {
            // The stored record is ahead of the text: the text's is kept.
            g = tp->second.grt;
            post = tp->second.post.data();
            if (tp->second.post.empty()) {
                starter.push_back(pos);
                continue;
            }
        } else {
            // The buffer group's record is the one stored, whatever the
            // buffer holds now; a group the write deleted is in the file.
            const auto slettet = foer.slettet.find(nr);
            g = slettet != foer.slettet.end()                      ? slettet->second
                : m_AktBgr.pFil == pFil && m_AktBgr.lNr == nr ? tilbake.lagret
                                                                   : *grt;
            if (g.sAntGi <= 0)
                continue;
            // Waiting to be written since before a reopen: its record is
            // ahead of its text, and nothing tells what the text was.
            if (static_cast<size_t>(nr) < tab.Bt.size() && (tab.Bt[static_cast<size_t>(nr)] & 1u)) {
                starter.push_back(pos);
                continue;
            }
        }
        if (g.sAntGi <= 0)
            continue;
        starter.push_back(pos);
        if (g.n64RbPos < 0 && !post)
            continue;
        g.n64SosPos = pos;
        grupper.push_back({nr, g, post});
    }
    std::sort(starter.begin(), starter.end());
    for (const Gruppe& gr : grupper) {
        m_GrtLagret = gr.g;
        int64_t neste = -1;
        uint16_t lest = 0;
        if (!LB_PostErTekstens(pFil, gr.post, &neste, &lest))
            return false;
        // Nothing but blank lines up to the next group the base knows: a
        // group or text another program put among the blanks is no one's
        // the base may write over.
        if (neste != foer.slutt && !std::binary_search(starter.begin(), starter.end(), neste))
            return false;
        if (!gr.post && static_cast<size_t>(gr.nr) < tab.Uprovd.size() && tab.Uprovd[static_cast<size_t>(gr.nr)]) {
            // Found to be its text's: what that reading left out is known.
            LC_SettLestDelvis(*LI_GetGrt(pFil, gr.nr), lest);
            if (m_AktBgr.pFil == pFil && m_AktBgr.lNr == gr.nr)
                LC_SettLestDelvis(tilbake.lagret, lest);
            tab.Uprovd[static_cast<size_t>(gr.nr)] = false;
        }
    }
    return LB_SluttVed(pFil, foer.slutt);
}

bool CTirbo::LB_SluttVed(LC_FILADM* pFil, int64_t pos)
{
    if (pos < 0)
        return false;
    Stille stille;
    CTirboMsgHandler* meldinger = m_pMsgHandler;
    m_pMsgHandler = &stille;
    struct Tilbake {
        CTirbo& t;
        CTirboMsgHandler* m;
        ~Tilbake() { t.m_pMsgHandler = m; }
    } tilbake{*this, meldinger};
    try {
        LO_ReopenSos(pFil);
        LB_LESER* les = &m_pBase->Leser;
        if (les->sTegnsett != pFil->sTegnsett) {
            les->sTegnsett = pFil->sTegnsett;
            les->bBufGyldig = false;
        }
        FILE* fil = m_pBase->Data.get();
        LB_SokLes(fil, les, pos);
        les->sNiva = 0;
        const int16_t kode = LB_LesElement(fil, les, &pFil->Navnetabell);
        return les->sNiva == 1 && kode == L_SLUTT && les->n64NavnPos == pos;
    } catch (const CTirboFilFeil&) {
        return false;
    }
}
