// Groups drawn again by what a drawing learnt of them before: the
// selections each group met are kept (TR_Treffminne), so that a redraw
// finds the rules of a plain line without reading its GINFO, draws it from
// its coordinates alone, and one that falls in one pixel, where a thin line
// leaves no mark, from its rectangle alone.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "KomfilSkriver.h"
#include "LC_Utvalg.h"
#include "cTegneregler.h"

namespace {

std::atomic<bool> g_kjenteGrupper{true};

// The count of groups drawn so, one per thread, written by its thread
// alone: the drawing threads counting in one place would pass it between
// their cores at every group, and a locked add costs as much again. A
// thread's count goes to the common one when it ends.
struct Teller;
struct Tellere {
    std::mutex laas;
    std::vector<const Teller*> levende; // under laas
    size_t ferdigeTalt = 0;             // under laas
};
// Never destroyed: a drawing thread can end during the process's static
// destruction (a global pool joined then) and hand in its count.
Tellere& tellere()
{
    static Tellere* const t = new Tellere;
    return *t;
}

struct alignas(64) Teller {
    std::atomic<size_t> antall{0};
    Teller()
    {
        Tellere& t = tellere();
        std::lock_guard laas(t.laas);
        t.levende.push_back(this);
    }
    ~Teller()
    {
        Tellere& t = tellere();
        std::lock_guard laas(t.laas);
        t.ferdigeTalt += antall.load();
        std::erase(t.levende, this);
    }
    Teller(const Teller&) = delete;
    Teller& operator=(const Teller&) = delete;
    void Tell() { antall.store(antall.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
};
thread_local Teller g_egenTeller;

} // namespace

void cTegneregler::SettKjenteGrupper(bool paa)
{
    g_kjenteGrupper = paa;
}

size_t cTegneregler::AntallKjenteTegnet()
{
    Tellere& t = tellere();
    std::lock_guard laas(t.laas);
    size_t sum = t.ferdigeTalt;
    for (const Teller* l : t.levende)
        sum += l->antall.load();
    return sum;
}

void cTegneregler::ForberedTreffminne()
{
    if (!m_pUtvalg || !m_pBase || !g_kjenteGrupper) {
        m_pTreffminne.reset();
        return;
    }
    if (!m_pTreffminne)
        m_pTreffminne = std::make_shared<TR_Treffminne>();
    // The selections as the command file would hold them: an edit of one
    // in place (the command-file editor) is seen here.
    std::u16string utvalg;
    for (const auto& u : m_pUtvalg->Gruppe.Utvalg) {
        utvalg += u->Navn;
        for (const std::u16string& l : KS_Utvalgslinjer(*u))
            utvalg += u'\n' + l;
        utvalg += u'\x01';
    }
    m_pTreffminne->Forbered(*m_pBase, utvalg);
}

bool cTegneregler::finnKjenteRegler(LC_UTVALG_BLOKK& blokk, const std::vector<LC_UtvalgTreff>* kjent,
                                    const Tegneoppsett& o, int16_t hva, uint32_t farge, double W, double S)
{
    CTirbo& t = *m_pBase;
    const bool ikkeFlate = hva == TR_TEGN_UTEN_FLATER || hva == TR_TEGN_ALT;
    const bool flate = hva == TR_TEGN_FLATER || hva == TR_TEGN_ALT;
    m_KjenteRegler.clear();
    int16_t status = 1;
    LC_GinfoMinne ginfo(t);
    ginfo.SettTreff(blokk, kjent);
    while (nesteUtvalgPaa(blokk, &status, &m_KjentRegelnavn, ginfo)) {
        auto [fra, til] = ReglerForNavn(m_KjentRegelnavn);
        for (auto it = fra; it != til; ++it) {
            const Tegneregel& r = it->second;
            const uint32_t egen = o.BrukFastFarge ? o.FastFarge : r.ulFarge;
            const uint32_t D = farge == TR_EGEN_FARGE ? (egen & TR_FARGE_RGB) : farge;
            if (!TR_RegelIVindu(r, W))
                continue;
            if (r.sType == TR_STREK && ikkeFlate) {
                if (r.Strek.sGlatt || r.Strek.lForskyv != 0)
                    return false;
                m_KjenteRegler.push_back({&r, D, Strekpenn(r, D, S)});
            } else if (!((r.sType == TR_STREK || r.sType == TR_PUNKT || r.sType == TR_TEKST || r.sType == TR_RASTER) &&
                         !ikkeFlate) &&
                       !(r.sType == TR_FLATE && !flate)) {
                return false;
            }
        }
    }
    // Nothing drawn: TegnGruppe's colours for a group without rules.
    return !m_KjenteRegler.empty();
}

void cTegneregler::VarmKjentGruppe(const LC_BGR& bgr, int16_t trinn) const
{
    if (!g_kjenteGrupper || !m_pBase || !m_pTreffminne)
        return;
    if (trinn == 1)
        m_pTreffminne->Varm(bgr);
    m_pBase->LC_VarmGruppe(&bgr, trinn);
}

bool cTegneregler::TegnKjentGruppe(const LC_BGR& bgr, int16_t hva, uint32_t farge)
{
    if (!g_kjenteGrupper || !m_pBase || !m_pMotor || !m_pTreffminne || !m_pUtvalg || !bgr.pFil)
        return false;
    CTirbo& t = *m_pBase;
    LC_UTVALG_BLOKK* blokk = m_pUtvalg.get();
    if (!blokk->Punkt.Utvalg.empty() || m_MaskePass.iBruk || m_MaskePass.samler || m_MaskePass.bygger)
        return false;
    const std::vector<LC_UtvalgTreff>* kjent = m_pTreffminne->Finn(bgr);
    LC_FILADM* pFil = bgr.pFil;
    if (!kjent || pFil->ulFilType == LC_FILTYPE_LAS || !pFil->pIdx || bgr.lNr >= pFil->lAntGr)
        return false;
    // The group as reading it would find it: live, with a record, not
    // flagged, not changed in the buffer; a plain line of points.
    // (A change in the buffer is written when the next group is read.)
    const LC_GRTAB_LINJE* g = t.LI_GetGrt(pFil, bgr.lNr);
    if (g->sAntGi == 0 || g->n64RbPos < 0 || (g->usInfo & GI_SLETTA) || g->lAntPkt < 1 ||
        (g->sGrNavn != L_KURVE && g->sGrNavn != L_LINJE) || t.LC_GetEndret() != 0)
        return false;
    const bool inaktiv = Forgrunnslag && Utvalgsfilter && t.LC_GetBt(&bgr, 1) == 0;
    const Tegneoppsett& o = inaktiv ? Inaktiv : Aktiv;
    if (!o.Tegn || !o.MedKommandofil || o.VisAllePunkter || o.VisKP)
        return false;
    const double S = Maalestokk();
    const double W = m_lRefMstkLag > 0 ? m_lRefMstkLag : S;
    // The rules TegnGruppe would draw, found as it finds them; any that
    // does more than a plain line (or something of that kind that does
    // nothing for this pass) leaves the group to it.
    const auto somDet = [&](const KjentOppslag& k) {
        return k.treff == kjent && k.prioritet == m_sPrioritet && k.hva == hva && k.inaktiv == inaktiv &&
               k.farge == farge && k.W == W && k.S == S && k.refMstkGruppe == m_lRefMstkGruppe;
    };
    const KjentOppslag* oppslag = nullptr;
    if (m_pUtvalgSvar) {
        if (m_SisteKjenteOppslag < m_KjenteOppslag.size() && somDet(m_KjenteOppslag[m_SisteKjenteOppslag]))
            oppslag = &m_KjenteOppslag[m_SisteKjenteOppslag];
        for (size_t i = 0; !oppslag && i < m_KjenteOppslag.size(); ++i)
            if (somDet(m_KjenteOppslag[i])) {
                m_SisteKjenteOppslag = i;
                oppslag = &m_KjenteOppslag[i];
            }
    }
    const std::vector<KjentRegel>* regler = &m_KjenteRegler;
    if (oppslag) {
        if (!oppslag->tegnes)
            return false;
        // As the walk over the selections leaves the block.
        blokk->GruppePos = blokk->Gruppe.Utvalg.size();
        blokk->ucValgt = oppslag->valgt;
        regler = &oppslag->regler;
    } else {
        const bool tegnes = finnKjenteRegler(*blokk, kjent, o, hva, farge, W, S);
        if (m_pUtvalgSvar && m_KjenteOppslag.size() < 64) {
            m_SisteKjenteOppslag = m_KjenteOppslag.size();
            m_KjenteOppslag.push_back({kjent, m_sPrioritet, hva, inaktiv, farge, W, S, m_lRefMstkGruppe, tegnes,
                                       blokk->ucValgt, m_KjenteRegler});
        }
        if (!tegnes)
            return false;
    }

    m_Gr = {g->sGrNavn, g->sAntGi, g->lAntPkt, g->usInfo};
    m_SymbForskyv[0] = m_SymbForskyv[1] = 0;
    m_TekstForskyv[0] = m_TekstForskyv[1] = 0;
    const int32_t antPkt = g->lAntPkt;
    double omr[4] = {};
    const bool harOmr = t.LC_GetGrWin(&bgr, &omr[0], &omr[1], &omr[2], &omr[3]) && omr[0] <= omr[2] && omr[1] <= omr[3];
    bool lest = false;
    for (const KjentRegel& k : *regler) {
        // As TegnRegel sets up a line rule, by the pen kept for it.
        if (m_pMotor->GH_VelgLinjepenn(k.penn, antPkt, harOmr ? omr : nullptr))
            continue;
        if (!lest)
            lest = t.LC_LesKoordinater(bgr, m_KjentOst, m_KjentNord);
        if (lest && m_KjentOst.size() == static_cast<size_t>(antPkt))
            TegnLinjebiter(m_KjentOst.data(), m_KjentNord.data(), 1, antPkt);
    }
    t.LC_SetBt(&bgr, 2);
    g_egenTeller.Tell();
    return true;
}
