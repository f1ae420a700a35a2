// A group's record from a saved index checked against the group's text at
// its place before a write-back uses it: another file's records with this
// file's mark spliced onto them pass the mark's sums where they differ only
// in groups no sampled piece takes, and the other file's points would be
// written into this one. Once a file's status moved behind the base's back
// (a chmod, a chown, a new link), its whole text is checked so before the
// base writes into it again. And a group's text checked against what the
// writer gives back for it as read, before the group is first written:
// what a reading folded or left out is not written anew.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "LB_Dekod.h"
#include "LB_Tekstform.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Tekst.h"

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

class CTirbo::Siderom {
public:
    // The room, taken when first needed.
    static Leserom& Rom(CTirbo& t)
    {
        if (!t.m_pSjekkRom) {
            auto r = std::make_unique<Leserom>();
            r->gi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_GINFO_TEGN);
            r->giStart = std::make_unique_for_overwrite<uint32_t[]>(LC_MAX_GINFO_LINJER);
            r->ost = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
            r->nord = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
            r->punkt = LagPunktrom(false);
            r->pi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_PINFO_TEGN);
            t.m_pSjekkRom = std::move(r);
        }
        return *t.m_pSjekkRom;
    }
    // The room in the buffer's place, described by g, the messages to m.
    Siderom(CTirbo& t, LC_GRTAB_LINJE* g, CTirboMsgHandler* m)
        : t(t), grt(t.m_pAktGrt), lestBgr(t.m_LestBgr), lestId(t.m_LestId),
          enhet{t.m_dGrEnhet, t.m_dGrEnhetH, t.m_dGrEnhetD}, gavlo(t.m_bLestGavloFlagg), meldinger(t.m_pMsgHandler)
    {
        Rom(t);
        bytt();
        t.m_pAktGrt = g;
        t.m_pMsgHandler = m;
        t.m_bSjekkLesing = true;
    }
    ~Siderom()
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
    Siderom(const Siderom&) = delete;
    Siderom& operator=(const Siderom&) = delete;

private:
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
    CTirbo& t;
    LC_GRTAB_LINJE* grt;
    LC_BGR lestBgr;
    LB_GRUPPEID lestId;
    double enhet[3];
    bool gavlo;
    CTirboMsgHandler* meldinger;
};

bool CTirbo::LB_PostErTekstens(LC_FILADM* pFil, const uint8_t* postBytes, int64_t* nesteGruppe,
                               uint16_t* tekstInfo)
{
    const LC_GRTAB_LINJE lagret = m_GrtLagret;
    const size_t antGi = lagret.ulAntTegnGi;
    const int32_t antPkt = std::max(lagret.lAntPkt, 0);
    const size_t n = static_cast<size_t>(antPkt);
    const size_t antPi = antPkt > 0 ? static_cast<size_t>(std::max(lagret.lAntTegnPi, 0)) : 0;
    Leserom& rom = Siderom::Rom(*this);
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
    const Siderom laan(*this, &tekst, &stille);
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

namespace {

enum class Mating { Gruppeslutt, Tekstslutt, Mer, Tapt };

// How far the lines of a text are taken into a form, and the pause blocks
// passed on the way.
struct Linjer {
    size_t fra = 0;
    int32_t nr = 0;
    std::vector<std::u16string> pauser;
    std::vector<size_t> start;  // where each line taken began
    void Begynn(size_t f)
    {
        fra = f;
        nr = 0;
        pauser.clear();
        start.clear();
    }
};

// Where the line that begins at a ends: its first CR or LF, or npos.
size_t linjeslutt(std::string_view t, size_t a)
{
    const char* p = t.data() + a;
    const void* lf = std::memchr(p, '\n', t.size() - a);
    const size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : t.size() - a;
    // Most often a CR just before the LF.
    if (n > 0 && p[n - 1] == '\r' && !std::memchr(p, '\r', n - 1))
        return a + n - 1;
    if (const void* cr = std::memchr(p, '\r', n))
        return a + static_cast<size_t>(static_cast<const char*>(cr) - p);
    return lf ? a + n : std::string_view::npos;
}

// The next line of t from a (without its line end) and where the one after
// it begins; false when t ends inside it and more follows (ende false).
bool nesteLinje(std::string_view t, size_t a, bool ende, std::string_view& linje, size_t& neste)
{
    size_t e = linjeslutt(t, a);
    if (e == std::string_view::npos) {
        if (!ende)
            return false;
        e = t.size();
    }
    if (e + 1 == t.size() && t[e] == '\r' && !ende)
        return false;
    linje = t.substr(a, e - a);
    neste = e == t.size() ? e : e + (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n' ? 2 : 1);
    return true;
}

// Whether the writer's line w of a point is the text's line o but for the
// place of the point's KP, which the writer writes last (" ...KP n").
bool sammeUtenomKp(std::string_view o, std::string_view w)
{
    constexpr std::string_view KP = " ...KP ";
    const size_t k = w.rfind(KP);
    if (k == std::string_view::npos || o.size() != w.size())
        return false;
    const std::string_view kp = w.substr(k);
    for (size_t i = o.find(kp); i != std::string_view::npos; i = o.find(kp, i + 1))
        if (i + kp.size() == o.size() || o[i + kp.size()] == ' ')
            return o.substr(0, i) == w.substr(0, i) &&
                   o.substr(i + kp.size()) == w.substr(i, k - i);
    return false;
}

// Takes the lines of t from l.fra into form as the reader reads them: ended
// by CR LF, LF or a lone CR, without the blanks and control characters at
// their end, decoded from the character set, tabs outside quotes as blanks,
// the lines of pause blocks passed over. Mer when t ends inside a line and
// more of it follows (ende false); Tapt for a line no reading takes whole
// (too long, a zero byte in it, or with provTap bytes the decoding does not
// give back).
Mating mat(std::string_view t, bool ende, int16_t tegnsett, bool provTap, LB_Tekstform& form, Linjer& l,
           std::u16string& hjelp)
{
    thread_local std::u16string buf;
    thread_local std::string kodet;
    thread_local std::u16string navn;
    buf.resize(LB_MAX_LINJE + 2);
    const bool ascii = LB_AsciiSomDeEr(tegnsett);
    while (l.fra < t.size()) {
        const size_t a = l.fra;
        std::string_view r;
        size_t neste = 0;
        if (!nesteLinje(t, a, ende, r, neste))
            return Mating::Mer;
        l.start.push_back(a);
        while (!r.empty() && (r.back() == ' ' || (r.back() >= 9 && r.back() <= 13)))
            r.remove_suffix(1);
        if (r.size() >= LB_MAKS_LESELINJE || std::memchr(r.data(), 0, r.size()))
            return Mating::Tapt;
        const size_t n = LB_Dekod(tegnsett, r.data(), r.size(), buf.data(), hjelp);
        if (provTap && (!ascii || LB_AsciiLengde(r.data(), r.size()) < r.size())) {
            LB_Kod(tegnsett, std::u16string_view(buf.data(), n), kodet);
            if (kodet != r)
                return Mating::Tapt;
        }
        if (std::memchr(r.data(), '\t', r.size()))
            UT_TabSomBlank(buf.data(), n);
        const std::u16string_view linje(buf.data(), n);
        l.fra = neste;
        // A pause block is no data (LB_FyllBuffer).
        const size_t forste = std::min(linje.find_first_not_of(u' '), linje.size());
        if (!l.pauser.empty() || (forste < linje.size() && linje[forste] == u'#')) {
            const int merke = UT_PauseMerke(linje, navn);
            if (merke != 0 || !l.pauser.empty()) {
                if (merke == 1)
                    l.pauser.push_back(navn);
                else if (merke == 2 && !l.pauser.empty() && l.pauser.back() == navn)
                    l.pauser.pop_back();
                ++l.nr;
                continue;
            }
        }
        if (!form.Linje(linje, l.nr++))
            return Mating::Gruppeslutt;
    }
    return Mating::Tekstslutt;
}

// The room of the forms, kept from group to group.
struct Former {
    LB_Tekstform tekstens, skriverens;
    Linjer l, s;
};

} // namespace

int CTirbo::LB_TekstErSomSkrevet(LC_FILADM* pFil, int64_t* ulikPos, std::u16string* ulikLinje)
{
    const LC_GRTAB_LINJE lagret = m_GrtLagret;
    const int64_t pos = lagret.n64SosPos;
    if (pos < 0 || lagret.n64RbPos < 0 || lagret.sAntGi <= 0 || pFil->bEndretUtenfra)
        return -1;
    Leserom& rom = Siderom::Rom(*this);
    // The text the writer gives for the record, which the reading of the
    // text gave (or the base wrote).
    std::string& skrevet = rom.skrevet;
    skrevet.clear();
    {
        LI_ReadRb(pFil, static_cast<uint64_t>(lagret.n64RbPos), rom.gi.get(), lagret.ulAntTegnGi, rom.ost.get(),
                  rom.nord.get(), rom.punkt.get(), lagret.lAntPkt, rom.pi.get(), lagret.lAntTegnPi, lagret.sAntGi);
        LC_GRTAB_LINJE post = lagret;
        Stille stille;
        const Siderom siderom(*this, &post, &stille);
        ByggGiStart();
        struct TilTekst {
            CTirbo& t;
            ~TilTekst() { t.m_pSkriveTekst = nullptr; }
        } tilTekst{*this};
        m_pSkriveTekst = &skrevet;
        try {
            LB_WGru(3, 1, post.lAntPkt, pFil, pos, nullptr);
        } catch (const CTirboFilFeil&) {
            // A group the writer cannot write at all (a point no number of
            // the file's system reads as) is the write's to refuse.
            return -1;
        }
    }

    // The text at its place, as much of it as the group may have.
    std::string& tekst = rom.tekst;
    tekst.clear();
    bool ende = false;
    const auto mer = [&](size_t onsket) {
        onsket = std::max<size_t>(onsket, 512);
        const size_t fra = tekst.size();
        LB_TekstBytes(pFil, pos + static_cast<int64_t>(fra), onsket, tekst);
        ende = tekst.size() < fra + onsket;
    };
    mer(skrevet.size() + 512);
    const LC_NAVNETABELL* tab = &pFil->Navnetabell;
    const auto erGruppenavn = [tab](std::u16string_view o) {
        o = o.substr(0, LN_NAVN_LENGDE - 1);
        for (int16_t i = 0; i < tab->sAntNavn; ++i)
            if (tab->Navn[i].ucNiva == 1 && std::u16string_view(tab->Navn[i].szNavn) == o)
                return true;
        return false;
    };
    const int16_t ts = pFil->sTegnsett;
    thread_local Former f;
    // The original's form, with the line of each token where asked.
    const auto tekstensForm = [&](bool medLinjer) {
        f.tekstens.Begynn(erGruppenavn, false, medLinjer);
        f.l.Begynn(0);
        Mating m;
        while ((m = mat(tekst, ende, ts, true, f.tekstens, f.l, m_DekodHjelp)) == Mating::Mer)
            mer(tekst.size());
        return m;
    };

    // Nearly always the text is the writer's line for line (its line ends
    // aside, and the place of a point's KP), and only blank lines follow it
    // up to the next group. The lines before the first byte that differs are
    // alike; the writer's GINFO lines come first, one a line, then its
    // points.
    const char slutt = LB_Linjeslutt(pFil).back();
    const std::string_view sv(skrevet);
    const size_t felles = static_cast<size_t>(
        std::mismatch(sv.begin(), sv.begin() + static_cast<std::ptrdiff_t>(std::min(sv.size(), tekst.size())),
                      tekst.begin())
            .first -
        sv.begin());
    const size_t foran = felles == 0 ? std::string_view::npos : sv.rfind(slutt, felles - 1);
    size_t iTekst = foran == std::string_view::npos ? 0 : foran + 1, iSkrevet = iTekst;
    for (auto nr = static_cast<int32_t>(std::count(sv.begin(), sv.begin() + static_cast<std::ptrdiff_t>(iSkrevet), slutt));
         ; ++nr) {
        std::string_view o, w;
        size_t na = 0, nb = 0;
        if (iSkrevet >= skrevet.size() || !nesteLinje(skrevet, iSkrevet, true, w, nb))
            break;
        while (!nesteLinje(tekst, iTekst, ende, o, na) && !ende)
            mer(tekst.size());
        if (iTekst >= tekst.size() || (o != w && (nr < lagret.sAntGi || !sammeUtenomKp(o, w))))
            break;
        iTekst = na;
        iSkrevet = nb;
    }
    if (iSkrevet >= skrevet.size()) {
        // Most often the next group's name line follows at once, or after
        // lines of blanks and "!".
        for (;;) {
            std::string_view o;
            size_t na = 0;
            while (!nesteLinje(tekst, iTekst, ende, o, na) && !ende)
                mer(tekst.size());
            while (!o.empty() && (o.back() == ' ' || (o.back() >= 9 && o.back() <= 13)))
                o.remove_suffix(1);
            if (o.find_first_not_of(" !\t") != std::string_view::npos || na == iTekst)
                break;
            iTekst = na;
        }
        if (const std::string_view o = std::string_view(tekst).substr(iTekst, 64);
            o.size() > 1 && o[0] == '.' && o[1] != '.') {
            const size_t ord = std::min(o.find_first_of(" \t\r\n"), o.size());
            std::u16string navn(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(ord));
            if (LB_AsciiLengde(o.data(), ord) == ord && LB_AsciiSomDeEr(ts) && erGruppenavn(navn))
                return 1;
        }
        f.tekstens.Begynn(erGruppenavn, true);
        f.l.Begynn(iTekst);
        Mating m;
        while ((m = mat(tekst, ende, ts, false, f.tekstens, f.l, m_DekodHjelp)) == Mating::Mer)
            mer(tekst.size());
        if (m == Mating::Gruppeslutt && f.tekstens.Form().empty())
            return 1;
    }

    const Mating m = tekstensForm(false);
    // A text with no end is no group's.
    if (m == Mating::Tekstslutt)
        return -1;
    const auto ulik = [&](size_t linje) {
        const size_t a = linje < f.l.start.size() ? f.l.start[linje] : 0;
        if (ulikPos)
            *ulikPos = pos + static_cast<int64_t>(a);
        if (ulikLinje) {
            const size_t e = std::min(linjeslutt(tekst, a), tekst.size());
            const std::string_view r = std::string_view(tekst).substr(a, std::min<size_t>(e - a, LB_MAX_LINJE - 1));
            std::u16string buf(LB_MAX_LINJE + 2, u'\0');
            buf.resize(LB_Dekod(ts, r.data(), r.size(), buf.data(), m_DekodHjelp));
            *ulikLinje = std::move(buf);
        }
        // A text another program changed (its status moved, and it is not
        // the base's; or the record is no longer what a reading of it gives)
        // is the write's to refuse.
        UT_FILSTAT naa;
        if ((!LC_FilErSomKjent(pFil, &naa) && !LC_GodtaStatus(pFil, naa)) || !LB_PostErTekstens(pFil))
            return -1;
        return 0;
    };
    if (m == Mating::Tapt)
        return ulik(f.l.start.size() - 1);
    f.skriverens.Begynn(erGruppenavn);
    f.s.Begynn(0);
    mat(skrevet, true, ts, false, f.skriverens, f.s, m_DekodHjelp);
    const std::u16string& b = f.skriverens.Form();
    // The name line first: a text that names another group is another
    // program's change, which the write itself finds.
    const auto navnelinje = [](std::u16string_view form) {
        const size_t forste = form.find(u'\n');
        return form.substr(0, forste == std::u16string_view::npos ? form.size() : form.find(u'\n', forste + 1));
    };
    if (navnelinje(f.tekstens.Form()) != navnelinje(b))
        return -1;
    if (f.tekstens.Form() == b)
        return 1;
    // Where the forms part, with the line each token came from.
    tekstensForm(true);
    const std::u16string& a = f.tekstens.Form();
    const size_t ulikt = static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const size_t token =
        static_cast<size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(ulikt), u'\n'));
    const std::vector<int32_t>& linjer = f.tekstens.Linjer();
    return ulik(token < linjer.size() ? static_cast<size_t>(linjer[token]) : f.l.start.size() - 1);
}
