// Masks bound to selections: the texts of the groups that a mask's
// selections pick are cut out of the clip while a rule that names the mask
// draws, so lines and symbols break under them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "Surface.h"
#include "TegneMeldinger.h"
#include "TegneTolk.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// Marks an empty box. Minimum starts at plus and maximum at minus infinity, so the first corner
// replaces both, and a box that got no corner fails the test minimum <= maximum.
constexpr double kMaskeIngen = std::numeric_limits<double>::infinity();

// The distinct selection numbers tied to the mask.
std::vector<int16_t> maskeUtvalgsnr(const TR_Maske& m)
{
    // Negative numbers belong to names not tied to a selection and are left out. The numbers 3,
    // -1, 3, 7 give 3, 7.
    std::vector<int16_t> nr;
    for (const auto& u : m.Utvalg)
        if (u.sNr >= 0 && std::find(nr.begin(), nr.end(), u.sNr) == nr.end())
            nr.push_back(u.sNr);
    return nr;
}

// The slot of the mask of that name (ignoring case), -1 when none.
int16_t maskeNr(const std::array<TR_Maske, TR_ANT_MASKER>& masker, std::u16string_view maskenavn)
{
    const std::u16string navn = TR_Store(maskenavn);
    // The table is filled from the front, so the first empty name ends the search.
    for (int16_t m = 0; m < TR_ANT_MASKER && !masker[m].Navn.empty(); ++m)
        if (TR_Store(masker[m].Navn) == navn)
            return m;
    return -1;
}

// Boxes are ordered minA, minN, maxA, maxN. Edges that only touch count as overlap: 0 to 10 and 10
// to 20 meet.
bool maskeOverlapp(const double a[4], double minA, double minN, double maxA, double maxN)
{
    return a[0] <= maxA && a[2] >= minA && a[1] <= maxN && a[3] >= minN;
}

// The position of the selection block's walks, which a nested drawing of
// another group would move.
struct MaskeBlokkpos {
    LC_UTVALG_BLOKK* blokk;
    size_t gruppe = 0, punkt = 0;
    uint8_t valgt = 0;
    explicit MaskeBlokkpos(LC_UTVALG_BLOKK* b) : blokk(b)
    {
        if (blokk) {
            gruppe = blokk->GruppePos;
            punkt = blokk->PunktPos;
            valgt = blokk->ucValgt;
        }
    }
    ~MaskeBlokkpos()
    {
        // Put back when the scope ends, however it is left. Copying is barred so that the position
        // is restored only once.
        if (blokk) {
            blokk->GruppePos = gruppe;
            blokk->PunktPos = punkt;
            blokk->ucValgt = valgt;
        }
    }
    MaskeBlokkpos(const MaskeBlokkpos&) = delete;
    MaskeBlokkpos& operator=(const MaskeBlokkpos&) = delete;
};

} // namespace

// Resets only the state flags; the collected areas stay until FrigiMaskeomraader is called.
void cTegneregler::NullstillMasker()
{
    m_MaskePass.iBruk = false;
    m_MaskePass.samler = false;
    m_MaskePass.bygger = false;
    m_MaskePass.kanBrukes = true;
}

// Ties each selection name in the masks to the priority of the selection with that name, ignoring
// case. Returns whether masks can be used for this drawing.
bool cTegneregler::ViKobleMaskenavnOgNr()
{
    m_MaskePass.iBruk = false;
    LC_UTVALG_BLOKK* blokk = m_pUtvalg.get();
    if (!blokk)
        return false;
    int16_t antall = 0;
    while (antall < TR_ANT_MASKER && !m_Maske[antall].Navn.empty())
        ++antall;
    for (const auto& u : blokk->Gruppe.Utvalg) {
        if (LJ_ErAvbrutt())
            break;
        const std::u16string navn = TR_Store(u->Navn);
        for (int16_t m = 0; m < antall; ++m) {
            m_Maske[m].sNr = m;
            for (auto& mu : m_Maske[m].Utvalg) {
                if (!mu.Navn.empty() && TR_Store(mu.Navn) == navn) {
                    // The selection's priority becomes the number that the later steps use to ask
                    // whether a group is picked by the mask.
                    mu.sNr = u->sPrioritet;
                    m_MaskePass.iBruk = true;
                }
            }
        }
    }
    bool mangler = false;
    for (int16_t m = 0; m < antall && !LJ_ErAvbrutt(); ++m) {
        for (const auto& mu : m_Maske[m].Utvalg) {
            // This pass stops at the first empty name, while the pass above merely skips empty
            // ones.
            if (mu.Navn.empty())
                break;
            const std::u16string navn = TR_Store(mu.Navn);
            const bool finnes = std::any_of(blokk->Gruppe.Utvalg.begin(), blokk->Gruppe.Utvalg.end(),
                                            [&](const auto& u) { return TR_Store(u->Navn) == navn; });
            if (finnes)
                continue;
            mangler = true;
            // Once per name and rules read: the layer is drawn again and again.
            const std::u16string tekst = u"\"" + m_Maske[m].Navn + u", linjen ..BRUK-UTVALG " + mu.Navn + u"\"";
            if (std::find(m_MaskePass.meldt.begin(), m_MaskePass.meldt.end(), tekst) == m_MaskePass.meldt.end()) {
                m_MaskePass.meldt.push_back(tekst);
                TR_Melding(TM_MASKE_UTVALG, u"(ViKobleMaskenavnOgNr)", tekst);
            }
        }
    }
    // One unknown selection name turns off every mask, also those whose names were all found.
    if (m_sMaskeUtelat == 1 || mangler)
        m_MaskePass.iBruk = false;
    return m_MaskePass.iBruk;
}

void cTegneregler::FrigiMaskeomraader()
{
    // The group list and the areas go together, since the list is picked from the areas.
    m_MaskePass.grupper.clear();
    for (auto& o : m_MaskePass.omraader)
        o.clear();
}

// Runs before the layer is drawn: ties the names, collects the text boxes and then remembers the
// clip that BrukMaskeKlipp goes back to. iBruk stays true only when all three succeed, and the
// other steps rely on that flag.
void cTegneregler::ForberedMasker(std::u16string_view navn, double minA, double minN, double maxA, double maxN)
{
    (void)navn;
    FrigiMaskeomraader();
    m_MaskePass.egenKlipp = false;
    m_MaskePass.iBruk = false;
    if (!m_pBase || !m_pMotor || m_sAntMasker <= 0 || !ViKobleMaskenavnOgNr())
        return;
    // With no mask text in the window there is nothing to cut out, so the clip is left untouched.
    if (!SamleMaskeomraader(minA, minN, maxA, maxN)) {
        m_MaskePass.iBruk = false;
        return;
    }
    // The mask figures are cut out of a remembered clip: without one on the
    // surface the drawing window is it.
    const plat::qt::Surface* dc = m_pMotor->HentTegneDc();
    if (dc && !dc->clipRegion()) {
        m_pMotor->GH_KlippFirkant(minA, minN, maxA, minN, maxA, maxN, minA, maxN, false);
        // Remembers that the clip was set here, so that AvsluttMasker removes it and a clip set by
        // others is kept.
        m_MaskePass.egenKlipp = true;
    }
    if (!m_pMotor->GH_HuskClipFigure()) {
        HL_Logg(u"\nFeil i husk klipperegion: " + m_pBase->LC_GetGi(1));
        // AvsluttMasker does nothing once iBruk is false, so the clip set above must be removed
        // here.
        if (m_MaskePass.egenKlipp)
            m_pMotor->GH_FjernKlipp();
        m_MaskePass.egenKlipp = false;
        m_MaskePass.iBruk = false;
        FrigiMaskeomraader();
    }
}

void cTegneregler::AktiverMasker()
{
    if (!m_MaskePass.iBruk)
        return;
    // With both collecting and building off, TekstTilMaske returns false and texts are drawn in
    // the ordinary way.
    m_MaskePass.samler = false;
    m_MaskePass.bygger = false;
    m_MaskePass.kanBrukes = true;
}

void cTegneregler::AvsluttMasker()
{
    if (!m_MaskePass.iBruk)
        return;
    if (m_pMotor) {
        // The remembered clip comes back first, and only then is the window clip from
        // ForberedMasker taken away.
        m_pMotor->GH_GjenopprettOgSlettKlipp();
        if (m_MaskePass.egenKlipp)
            m_pMotor->GH_FjernKlipp();
    }
    m_MaskePass.egenKlipp = false;
    FrigiMaskeomraader();
    m_MaskePass.iBruk = false;
}

// Draws every group that a mask's selections pick within the window, but only to measure its
// texts, and stores one box per group and selection. Returns whether any box was found. The
// current group and priority are put back at the end.
bool cTegneregler::SamleMaskeomraader(double minA, double minN, double maxA, double maxN)
{
    CTirbo& t = *m_pBase;
    LC_UTVALG_BLOKK* blokk = m_pUtvalg.get();
    if (!blokk)
        return false;
    // The search below reads other groups, so the current one is noted and read in again
    // afterwards.
    LC_BGR aktuell;
    const bool harAktuell = t.LC_GetCurBgr(&aktuell) && aktuell.lNr >= 0;
    const int16_t prioritet = m_sPrioritet;
    bool funnet = false;
    for (int16_t m = 0; m < TR_ANT_MASKER && !m_Maske[m].Navn.empty() && m_Maske[m].sNr != -1; ++m) {
        const std::vector<int16_t> nr = maskeUtvalgsnr(m_Maske[m]);
        if (nr.empty())
            continue;
        LC_GEOSOK sok;
        t.LC_SokOmr(&sok, minA, minN, maxA, maxN);
        LC_BGR bgr;
        for (int16_t f = t.LC_SokFoerste(&sok, &bgr); f && !LJ_ErAvbrutt(); f = t.LC_SokNeste(&sok, &bgr)) {
            // A group is inactive only when both the foreground setting and the selection filter
            // are on and its bit 1 is off. Groups whose setup is not drawn, or is drawn without
            // the command file, give no mask text.
            const bool inaktiv = Forgrunnslag && Utvalgsfilter && t.LC_GetBt(&bgr, 1) == 0;
            const Tegneoppsett& o = inaktiv ? Inaktiv : Aktiv;
            if (!o.Tegn || !o.MedKommandofil)
                continue;
            // Bit 127 marks priorities that have been computed.
            if (!t.LC_InqPrioritet(&bgr, 127)) {
                // LC_BeregnPrioritet is given only the block, so the group has to be read in as
                // the current one first.
                t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                t.LC_BeregnPrioritet(blokk);
            }
            // A group picked by several of the mask's selections is measured once for each, as
            // each priority may draw different texts.
            for (int16_t p : nr) {
                if (!t.LC_InqPrioritet(&bgr, p))
                    continue;
                int32_t antPkt = 0;
                if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
                    continue;
                m_sPrioritet = p;
                m_MaskePass.omr[0] = m_MaskePass.omr[1] = kMaskeIngen;
                m_MaskePass.omr[2] = m_MaskePass.omr[3] = -kMaskeIngen;
                // While this is on, TekstTilMaske takes the texts and only widens omr. It is
                // switched off straight after the drawing so that later texts are not swallowed.
                m_MaskePass.samler = true;
                TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, std::max(antPkt, 1));
                m_MaskePass.samler = false;
                // False when the group drew no text, since the box is then still plus to minus
                // infinity.
                if (m_MaskePass.omr[0] <= m_MaskePass.omr[2]) {
                    m_MaskePass.omraader[static_cast<size_t>(m)].push_back({m_MaskePass.omr[0], m_MaskePass.omr[1],
                                                                            m_MaskePass.omr[2], m_MaskePass.omr[3],
                                                                            bgr.pFil, bgr.lNr});
                    funnet = true;
                }
            }
        }
        // The search is closed also when the loop was left because the job was stopped.
        t.LC_AvsluttSok(&sok);
    }
    m_sPrioritet = prioritet;
    if (harAktuell)
        t.LC_RxGr(&aktuell, LC_LES_RB, nullptr, nullptr, nullptr);
    return funnet;
}

// Finds the mask texts that the current group touches and leaves their groups in
// m_MaskePass.grupper, where LagMaske picks them up. The list always describes the latest call.
bool cTegneregler::GruppeErIMaske(std::u16string_view maskenavn)
{
    m_MaskePass.grupper.clear();
    if (!m_pBase)
        return false;
    CTirbo& t = *m_pBase;
    const int16_t m = maskeNr(m_Maske, maskenavn);
    if (m < 0)
        return false;
    LC_BGR bgr;
    if (!LesGruppe(&bgr))
        return false;
    double v[4] = {};
    const bool harVindu = t.LC_GetGrWin(&bgr, &v[0], &v[1], &v[2], &v[3]) != 0;
    const bool flate = m_Gr.type == L_FLATE || m_Gr.type == L_MULTIFLATE;
    for (const TR_Maskeomraade& o : m_MaskePass.omraader[static_cast<size_t>(m)]) {
        if (LJ_ErAvbrutt())
            break;
        bool rorer = false;
        // For areas, overlap between the group's window and the text box is enough. A curve must
        // pass that quick test and then really touch the box, while other types go straight to the
        // touch test.
        if (flate)
            rorer = harVindu && maskeOverlapp(v, o.minA, o.minN, o.maxA, o.maxN);
        else if (m_Gr.type == L_KURVE)
            rorer = harVindu && maskeOverlapp(v, o.minA, o.minN, o.maxA, o.maxN) &&
                    t.LC_GrBerorerVindu(o.minA, o.minN, o.maxA, o.maxN);
        else
            rorer = t.LC_GrBerorerVindu(o.minA, o.minN, o.maxA, o.maxN);
        if (rorer)
            m_MaskePass.grupper.emplace_back(o.fil, o.nr);
    }
    // The working bit marks the groups that run under a mask's texts.
    if (!m_MaskePass.grupper.empty())
        t.LC_SetBt(&bgr, 4);
    return !m_MaskePass.grupper.empty();
}

// Draws the groups found by GruppeErIMaske into the open path, one mask figure per group and
// selection. Drawing them changes the current group, so everything the outer drawing depends on is
// saved first and put back last.
void cTegneregler::LagMaske(std::u16string_view maskenavn)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    const int16_t m = maskeNr(m_Maske, maskenavn);
    if (m < 0)
        return;
    LC_BGR aktuell;
    if (!LesGruppe(&aktuell))
        return;
    // The drawing of the current group goes on afterwards as it was.
    const Gruppe gruppe = m_Gr;
    const int16_t prioritet = m_sPrioritet;
    const Maskeparametre param = m_MaskeParam;
    const double symb[2] = {m_SymbForskyv[0], m_SymbForskyv[1]};
    const double tekst[2] = {m_TekstForskyv[0], m_TekstForskyv[1]};
    const std::vector<int16_t> nr = maskeUtvalgsnr(m_Maske[m]);
    // A copy, because GruppeErIMaske clears the member list and the loop must not run over a list
    // that changes.
    const auto grupper = m_MaskePass.grupper;
    {
        MaskeBlokkpos pos(m_pUtvalg.get());
        bool stopp = false;
        for (const auto& [fil, gnr] : grupper) {
            const LC_BGR bgr{fil, gnr};
            for (int16_t p : nr) {
                // The groups were found for the mask as a whole, so each selection is asked again
                // whether it picks this one.
                if (stopp || LJ_ErAvbrutt() || !t.LC_InqPrioritet(&bgr, p))
                    continue;
                int32_t antPkt = 0;
                if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
                    continue;
                m_sPrioritet = p;
                TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, std::max(antPkt, 1));
                if (!m_pMotor->GH_EndMaskFigure(0, m_MaskeParam.bredde, m_MaskeParam.siling1, m_MaskeParam.siling2,
                                                m_MaskeParam.type == 1 ? 1 : 0, 0)) {
                    HL_Logg(u"VTO1: " + t.LC_GetGi(1) + u",  szMaskeNavn=" + m_Maske[m].Navn + u"\n");
                    // After a failed figure the remaining ones are skipped, but the loops run out
                    // normally so that the restoring below still takes place.
                    stopp = true;
                }
            }
        }
    }
    m_sPrioritet = prioritet;
    m_MaskeParam = param;
    m_SymbForskyv[0] = symb[0];
    m_SymbForskyv[1] = symb[1];
    m_TekstForskyv[0] = tekst[0];
    m_TekstForskyv[1] = tekst[1];
    // The group is read in again before m_Gr is put back, so the copy saved at the start has the
    // last word.
    t.LC_RxGr(&aktuell, LC_LES_RB, nullptr, nullptr, nullptr);
    m_Gr = gruppe;
}

// Sets the clip for the current group under the named mask. Returns false, with the clip
// unchanged, when the group touches none of the mask's texts.
bool cTegneregler::BrukMaskeKlipp(std::u16string_view maskenavn)
{
    if (!GruppeErIMaske(maskenavn))
        return false;
    // Starts from the remembered clip each time; otherwise the holes cut for the previous group
    // would still be there.
    m_pMotor->GH_GjenopprettKlipp();
    m_pMotor->GH_BeginPath();
    // From here the texts drawn by LagMaske become path outlines. The flag must be off again
    // before ordinary drawing goes on.
    m_MaskePass.bygger = true;
    LagMaske(maskenavn);
    m_MaskePass.bygger = false;
    m_pMotor->GH_AvsluttMaske(nullptr);
    return true;
}

// Takes over a text while masks are collected or built. True means the text has been dealt with
// and is not to be drawn, also when it is empty; false leaves it to the caller.
bool cTegneregler::TekstTilMaske(std::u16string_view tekst, double ost, double nord)
{
    if (!m_MaskePass.samler && !m_MaskePass.bygger)
        return false;
    if (tekst.empty() || !m_pMotor)
        return true;
    const cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    double theta = m_pMotor->HentTekstvinkel();
    // The box has to follow the surface's rotation as well as the text's own angle; a rotation
    // within 1e-6 counts as none.
    if (f && std::fabs(f->HentRotasjon()) > 1e-6)
        theta += f->HentRotasjon();
    double xs[5], ys[5];
    if (m_MaskePass.samler) {
        if (m_pMotor->GH_TekstBoks(ost, nord, tekst, theta, xs, ys)) {
            // A slanted text gives an upright box around its four corners: (0,0), (7,7), (5,9) and
            // (-2,2) widen an empty omr to -2, 0, 7, 9.
            for (int i = 0; i < 4; ++i) {
                m_MaskePass.omr[0] = std::min(m_MaskePass.omr[0], xs[i]);
                m_MaskePass.omr[1] = std::min(m_MaskePass.omr[1], ys[i]);
                m_MaskePass.omr[2] = std::max(m_MaskePass.omr[2], xs[i]);
                m_MaskePass.omr[3] = std::max(m_MaskePass.omr[3], ys[i]);
            }
        }
        return true;
    }
    // Building: the letters into the open path, and with mask type 2 the
    // text's box as well.
    m_pMotor->GH_TegnTekst(ost, nord, tekst, 0);
    if (m_MaskeParam.type == 2 && m_pMotor->GH_TekstBoks(ost, nord, tekst, theta, xs, ys)) {
        // GH_TekstBoks is used for four corners; the fifth point repeats the first so that the
        // line returns to its start.
        xs[4] = xs[0];
        ys[4] = ys[0];
        m_pMotor->GH_TegnLinjer(5, xs, ys);
        m_pMotor->GH_CloseFigure();
    }
    return true;
}
