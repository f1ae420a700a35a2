// Drawing the group in the layer base's buffer by the draw rules, in one
// colour or in theme colours: the rule painters of lines, points and areas
// and the extras (all points, node points, object arrow).
#include <QtGui/QImage>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <numbers>
#include <tuple>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "TegneFarger.h"
#include "TegneTolk.h"
#include "UT_Tall.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

using std::numbers::pi;

namespace {

// This holds only while the arc types have consecutive numbers from L_BUE to L_SIRKELP; a type
// numbered between them counts as an arc here and is sent to LC_BeregnBue by the painters below.
bool erBue(int16_t t)
{
    return t >= L_BUE && t <= L_SIRKELP;
}

bool erFlate(int16_t t)
{
    return t == L_FLATE || t == L_MULTIFLATE;
}

// Pieces of polylines are drawn at most this long.
constexpr int32_t kBit = 1024;

// Reads points fra to til, numbered from 1 and both included, into a (east) and n (north). Old
// content is cleared first, so a range with til below fra leaves both vectors empty, and callers
// take the point count from a.size().
void lesPunkter(CTirbo& t, int32_t fra, int32_t til, std::vector<double>& a, std::vector<double>& n)
{
    a.clear();
    n.clear();
    // Point 1 lies at index 0. A range of 3 to 5 therefore copies indexes 2, 3 and 4, which is
    // three points.
    if (fra >= 1 && fra <= til && til <= t.LC_AntPkt()) {
        // All in the buffer: copied at once.
        a.assign(t.Ost() + fra - 1, t.Ost() + til);
        n.assign(t.Nord() + fra - 1, t.Nord() + til);
        return;
    }
    for (int32_t p = fra; p <= til; ++p) {
        double e = 0, no = 0;
        t.LC_GetTK(p, &e, &no);
        a.push_back(e);
        n.push_back(no);
    }
}

// A decimal pair of a GINFO name of the buffer group (from line 2).
bool lesPar(CTirbo& t, std::u16string_view navn, int16_t antGi, double* a, double* b, bool* harB = nullptr)
{
    int16_t linje = 2;
    const char16_t* v = t.LC_GetGP(navn, &linje, antGi);
    if (!v)
        return false;
    TR_Ordleser les(v);
    les.Les(*a);
    const bool b2 = les.Les(*b);
    // The return value only says that the name was found. Whether a second number followed it is
    // told through harB, so a caller that can do without the second number has to ask for it.
    if (harB)
        *harB = b2;
    return true;
}

const char16_t* finnGP(CTirbo& t, std::u16string_view navn, int16_t antGi)
{
    int16_t linje = 2;
    return t.LC_GetGP(navn, &linje, antGi);
}

} // namespace

// A surface set directly goes before the one held by the engine. With neither, 1000 is returned,
// so the divisions by the scale in the painters still have a usable number.
double cTegneregler::Maalestokk() const
{
    const cTegneflate* f = m_pFlate ? m_pFlate : (m_pMotor ? m_pMotor->HentFlate() : nullptr);
    return f ? f->HentMaalestokkfaktor() : 1000.0;
}

// Gives the upright rectangle round the possibly turned view, in map coordinates. On false the
// four outputs are left untouched; the point painters rely on this, as they fill them beforehand
// with limits so wide that nothing is left out.
bool cTegneregler::Vindu(double* minA, double* minN, double* maxA, double* maxN) const
{
    const cTegneflate* f = m_pFlate ? m_pFlate : (m_pMotor ? m_pMotor->HentFlate() : nullptr);
    if (!f)
        return false;
    double x[4], y[4];
    f->HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    // The rotation is held in radians and handed over in gon, so pi / 2 becomes 100.
    GM_RoterRektangel(f->HentRotasjon() * 200.0 / pi, 5, x, y, minA, minN, maxA, maxN);
    // The margin is one twentieth of the extent on each side, taken before an edge is moved so
    // that both sides get the same. A width of 2000 gives 100 on each side and 2200 in all.
    const double dx = (*maxA - *minA) / 20.0, dy = (*maxN - *minN) / 20.0;
    *minA -= dx;
    *maxA += dx;
    *minN -= dy;
    *maxN += dy;
    return true;
}

// Returns the background mode and colour as a pair. Mode 2 is chosen only when the background
// carries the TR_FARGE_SATT flag; without the flag the result is mode 1 with white.
std::pair<int16_t, uint32_t> cTegneregler::Bakgrunn(uint32_t bakgrunn, uint32_t farge)
{
    const bool satt = (bakgrunn & TR_FARGE_SATT) != 0;
    if ((farge & TR_FARGE_RGB) == TR_HVIT && farge < TR_EGEN_FARGE)
        return {satt ? 2 : 1, TR_HVIT};
    return {satt ? 2 : 1, satt ? (bakgrunn & TR_FARGE_RGB) : TR_HVIT};
}

void cTegneregler::SettBakgrunn(uint32_t bakgrunn, uint32_t farge)
{
    if (!m_pMotor)
        return;
    const auto [modus, b] = Bakgrunn(bakgrunn, farge);
    m_pMotor->GH_SettBakgrunnsmodus(modus);
    m_pMotor->GH_SettBakgrunnsfarge(b);
}

// Returns the lookup key of a rule name and remembers the latest names, since the same few tend to
// come again for group after group. The reference points into the cache and holds only until its
// slot is reused, so use it at once and do not store it.
const std::u16string& cTegneregler::RegelNokkel(std::u16string_view regelnavn)
{
    for (const KjentNokkel& k : m_KjenteNokler)
        if (k.brukt && k.navn == regelnavn)
            return k.nokkel;
    // The slots are reused in a ring, which means the oldest name gives way. Names are compared as
    // they were written, so two spellings of one rule take a slot each even when their keys are
    // equal.
    KjentNokkel& ny = m_KjenteNokler[m_NesteNokkel];
    m_NesteNokkel = (m_NesteNokkel + 1) % m_KjenteNokler.size();
    ny = {true, std::u16string(regelnavn), TR_Store(regelnavn)};
    return ny.nokkel;
}

// Loads type, counts and info of the current group into m_Gr. The painters that read m_Gr depend
// on this having run for the group now in the buffer. On false m_Gr still describes the previous
// group.
bool cTegneregler::LesGruppe(LC_BGR* bgr)
{
    if (!m_pBase->LC_GetCurBgr(bgr) || bgr->lNr < 0)
        return false;
    m_Gr.type = m_pBase->LC_GetGrPara(&m_Gr.antGi, &m_Gr.antPkt, &m_Gr.info);
    return true;
}

// Moves on to the next selection that is switched on and hits the group. status carries the
// position between calls: the caller starts it at 1 and must pass the same variable back untouched
// until false is returned.
bool cTegneregler::nesteUtvalgPaa(LC_UTVALG_BLOKK& blokk, int16_t* status, std::u16string* regelnavn,
                                  LC_GinfoMinne& ginfo)
{
    // The position is checked against the list before it is used as an index. A selection with
    // ucPaa 0 is passed over and the search goes on from there.
    while (m_pBase->LC_GetGrUtvalg(&blokk, m_sPrioritet, status, regelnavn, ginfo) && *status == 0)
        if (blokk.GruppePos < blokk.Gruppe.Utvalg.size() && blokk.Gruppe.Utvalg[blokk.GruppePos]->ucPaa != 0)
            return true;
    return false;
}

// Draws the current group in one of three ways: by the rules of the selections it hits, in theme
// colours, or in one colour. ferdig tells whether the chosen way dealt with the group; only then
// does the group get its drawn mark and the extras on top.
void cTegneregler::TegnGruppe(int16_t hva, uint32_t farge, int32_t forste, int32_t siste)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    LC_BGR bgr;
    if (!LesGruppe(&bgr))
        return;
    // Point numbers start at 1, so a lower start is raised. An area without points ends up with f1
    // = 1 and s1 = 0, an empty range that the fill code still accepts because it works from the
    // boundary groups.
    const int32_t f1 = std::max(forste, 1);
    // The inactive set-up is used only when both switches are on and bit 1 of the group is off;
    // otherwise the active one applies.
    const bool inaktiv = Forgrunnslag && Utvalgsfilter && t.LC_GetBt(&bgr, 1) == 0;
    const Tegneoppsett& o = inaktiv ? Inaktiv : Aktiv;
    if (!o.Tegn)
        return;
    const int32_t s1 = std::min(siste, m_Gr.antPkt);
    const double S = Maalestokk();
    // W decides which rules are within their scale range, while S sizes what is drawn. With a
    // layer reference scale of 5000 and a view at 20000, the rules are picked as for 5000.
    const double W = m_lRefMstkLag > 0 ? m_lRefMstkLag : S;
    const auto iVindu = [W](const Tegneregel& r) { return TR_RegelIVindu(r, W); };
    bool ferdig = false;

    if (o.MedKommandofil) {
        int32_t teller = 0;
        // TegnPunktregel adds each rule's relative shift to these, so that the next rule of the
        // same group starts further out. Without the reset a group would inherit the shifts of the
        // one before it.
        m_SymbForskyv[0] = m_SymbForskyv[1] = 0;
        m_TekstForskyv[0] = m_TekstForskyv[1] = 0;
        // Holds the colour of the last rule met, also when that rule was outside its scale range.
        // It settles below what happens to a group for which no rule drew anything.
        uint32_t aktuell = farge;
        int16_t status = 1;
        std::u16string regelnavn;
        LC_UTVALG_BLOKK* blokk = m_pUtvalg.get();
        // What the tests read of the group's GINFO serves every step; the
        // selections it met in a drawing before are known without it.
        LC_GinfoMinne ginfo(t, m_pUtvalgSvar.get());
        // A change in the buffer not yet written has renewed no stamp (and
        // may be dropped): its selections are tested and not kept.
        TR_Treffminne* minne = blokk && t.LC_GetEndret() == 0 ? m_pTreffminne.get() : nullptr;
        const std::vector<LC_UtvalgTreff>* kjent = minne ? minne->Finn(bgr) : nullptr;
        // Remembered hits are handed over before the first step, so the loop below runs the same
        // way whether they are known or have to be tested.
        if (kjent)
            ginfo.SettTreff(*blokk, kjent);
        while (blokk && nesteUtvalgPaa(*blokk, &status, &regelnavn, ginfo)) {
            auto [fra, til] = ReglerForNavn(regelnavn);
            for (auto it = fra; it != til; ++it) {
                const Tegneregel& r = it->second;
                // The caller's colour goes first, then the fixed colour of the set-up, then the
                // rule's own. The rule's flag bits are masked away before the value is used as a
                // colour.
                const uint32_t egen = o.BrukFastFarge ? o.FastFarge : r.ulFarge;
                const uint32_t D = farge == TR_EGEN_FARGE ? (egen & TR_FARGE_RGB) : farge;
                aktuell = D;
                if (!iVindu(r))
                    continue;
                // The text painter picks among the fixed colour, the caller's colour and the rule
                // itself, and so needs farge in addition to the resolved D.
                TegnRegel(r, hva, D, o, farge, f1, s1, &teller);
            }
        }
        // Only hits found by testing in this call are stored; known ones are there already. A null
        // from Treff means there is no list to keep.
        if (minne && !kjent)
            if (const std::vector<LC_UtvalgTreff>* treff = ginfo.Treff(*blokk))
                minne->Husk(bgr, *treff, m_TreffHusket);
        // Point selections (none to test when the block has none).
        const bool punktutvalg = blokk && !blokk->Punkt.Utvalg.empty();
        // punktutvalg is tested first in the condition, which keeps a null blokk from being used
        // inside. status must be set back to 1 for each point, because the search over the
        // previous point leaves it at its end value.
        for (int32_t p = 1; punktutvalg && p <= m_Gr.antPkt; ++p) {
            status = 1;
            while (t.LC_GetPktUtvalg(blokk, m_sPrioritet, &status, p, &regelnavn) && status == 0) {
                auto [fra, til] = m_Regler.equal_range(RegelNokkel(regelnavn));
                for (auto it = fra; it != til; ++it) {
                    if (!iVindu(it->second))
                        continue;
                    // Only point and text rules can be drawn at a single point. Other rule types
                    // hit by a point selection are passed over and do not count as drawn.
                    if (it->second.sType == TR_PUNKT) {
                        TegnPunktregelIPunkt(it->second, farge, p);
                        ++teller;
                    } else if (it->second.sType == TR_TEKST) {
                        TegnTekstregelIPunkt(it->second, farge, p);
                        ++teller;
                    }
                }
            }
        }
        if (teller > 0) {
            // A group no rule drew is left out unless the last colour was plain white, in which
            // case it is drawn in one colour instead. With own colours and no hit at all, aktuell
            // is still TR_EGEN_FARGE and the group is skipped.
            ferdig = true;
        } else if ((aktuell & TR_FARGE_RGB) != TR_HVIT || aktuell >= TR_EGEN_FARGE) {
            // An area that holds no points has nothing of its own to show, but it gets the drawn
            // mark even when nothing was painted. The one-colour branch below keeps the same rule.
            if (erFlate(m_Gr.type) && m_Gr.antPkt == 0)
                t.LC_SetBt(&bgr, 2);
            return;
        } else {
            if (TegnGruppeEnsfarget(farge, UT_RoundDI(o.Strekbredde * 100), o.Punktdimensjon != 0, f1, s1) == 0)
                return;
            ferdig = true;
        }
    } else if (!o.EnFarge) {
        // An image is no area: drawn once, with the lines.
        if (m_Gr.type == L_RASTER && hva == TR_TEGN_FLATER)
            return;
        int32_t teller = 0;
        TegnGruppeEtterTema(farge, static_cast<int32_t>(o.Strekbredde * 100), o.Punktdimensjon != 0,
                            o.Flater && hva == TR_TEGN_FLATER, o.Skraver, f1, s1, &teller);
        ferdig = true;
    } else {
        const uint32_t c = farge == TR_EGEN_FARGE ? o.EnFargeVerdi : farge;
        if (hva == TR_TEGN_UTEN_FLATER || hva == TR_TEGN_ALT) {
            // The width is passed on times 100, so a set-up width of 0.25 becomes 25.
            if (TegnGruppeEnsfarget(c, static_cast<int32_t>(o.Strekbredde * 100), o.Punktdimensjon != 0, f1, s1) > 0)
                ferdig = true;
        } else if (hva == TR_TEGN_FLATER && o.Flater && erFlate(m_Gr.type)) {
            TegnTekstBakgrunn(TR_HVIT, LysereFarge(c), o.Skraver ? 5 : -1);
            ferdig = true;
        }
        if (!ferdig) {
            if (erFlate(m_Gr.type) && m_Gr.antPkt == 0)
                t.LC_SetBt(&bgr, 2);
            return;
        }
    }
    // The passes that collect or build masks also come through this method. They must not leave a
    // drawn mark or paint extras, or the real drawing pass would be disturbed.
    if (!ferdig || m_MaskePass.samler || m_MaskePass.bygger)
        return;

    // Finish: the drawn mark and the extras in the caller's colour.
    t.LC_SetBt(&bgr, 2);
    // When the group is drawn in its own colours there is no single caller colour to use, so the
    // extras fall back to 0.
    const uint32_t ekstra = farge == TR_EGEN_FARGE ? 0 : farge;
    if (o.Objektpil && (m_Gr.type == L_TEKST || m_Gr.type == L_SYMBOL) && m_Gr.antPkt > 0) {
        std::vector<double> a, n;
        lesPunkter(t, f1, std::max(f1, s1), a, n);
        m_pMotor->GH_LagPenn(2, 0, 0, 0, 0, ekstra, 0, 0, nullptr);
        m_pMotor->GH_TegnLinjer(static_cast<int32_t>(a.size()), a.data(), n.data());
        for (int32_t p = 1; p <= std::min<int32_t>(3, m_Gr.antPkt); ++p) {
            double e = 0, no = 0;
            t.LC_GetTK(p, &e, &no);
            // The half side follows the scale, which keeps the squares equally large on the
            // surface. At S = 3000 it is 2 for the first point and 1.5 for the next two, giving
            // squares 4 and 3 map units wide.
            const double h = S / (p == 1 ? 1500.0 : 2000.0);
            const uint32_t c = farge == TR_EGEN_FARGE ? (p == 1 ? 0x00FF00u : 0x00FFFFu) : farge;
            m_pMotor->GH_FyllRektangel(e - h, no - h, e + h, no + h, c, 0);
        }
    }
    // A limit of 0 means that the points are shown at any scale; otherwise they disappear when S
    // grows past the limit. VisKP below works the same way with its own limit.
    if (o.VisAllePunkter && (o.PunktMaalestokk == 0 || S <= o.PunktMaalestokk) && m_Gr.antPkt >= f1) {
        std::vector<double> a, n;
        lesPunkter(t, f1, m_Gr.antPkt, a, n);
        m_pMotor->GH_LagPenn(0, 0, 0, 0, 0, ekstra, 0, 0, nullptr);
        m_pMotor->GH_LagFyllPensel(2, 5, 0);
        m_pMotor->GH_TegnMerker(static_cast<int32_t>(a.size()), a.data(), n.data(), 1, nullptr, nullptr, false);
    }
    if (o.VisKP && (o.KPMaalestokk == 0 || S <= o.KPMaalestokk)) {
        int32_t p = f1;
        int16_t kp = 0;
        // LC_FinnKp moves p forward to the next node point, at most to s1. The step at the end of
        // the loop is needed, or the same point would be found again without end.
        while (p <= s1 && t.LC_FinnKp(&p, s1, &kp)) {
            uint32_t c = farge;
            uint32_t str = 130;
            if (farge == TR_EGEN_FARGE) {
                // The codes fall into four classes: below 900, 900 to 989, 990 to 998, and above
                // 998. Code 995 gets 0x0000FF and the larger size 155. With a caller's colour the
                // classes look alike.
                c = kp < 900 ? 0xFF0000u : kp < 990 ? 0x808000u : kp <= 998 ? 0x0000FFu : 0x00FF00u;
                if (kp >= 990 && kp <= 998)
                    str = 155;
            }
            double e = 0, no = 0;
            t.LC_GetTK(p, &e, &no);
            m_pMotor->GH_SettTegneparametre(kSymbolFigur, 400, u"", 400, 4, str, str, c, 0, 0, 1.0);
            m_pMotor->GH_TegnSymboler(1, &e, &no, 0);
            ++p;
        }
    }
}

// Translates the line part of a rule into the engine's pen, with widths and dashes scaled for S.
// It only builds the value and changes nothing in the engine; LagStrekpenn selects it.
GH_Linjepenn cTegneregler::Strekpenn(const Tegneregel& r, uint32_t D, double S) const
{
    GH_Linjepenn p;
    // The dash count comes from the rule and is cut to 0 to 12 before it is used as a loop limit.
    // A count of 15 gives 12 dashes, and dashCount reports the cut number too.
    const int32_t antStrek = std::clamp<int32_t>(r.Strek.lAntStrek, 0, 12);
    // Negative lengths become 0 before the cast, since -1 as an unsigned number would be a dash of
    // more than four billion.
    for (int32_t i = 0; i < antStrek; ++i)
        p.dashes[static_cast<size_t>(i)] = static_cast<uint32_t>(std::max(0, SkalerTilRefMstkInt(r.Strek.Strek[i], S)));
    std::tie(p.bkMode, p.bkColour) = Bakgrunn(r.ulBakgrunn, D);
    p.style = r.Strek.lType;
    p.endCap = r.Strek.lEnde;
    p.join = r.Strek.lSkjot;
    p.width = static_cast<uint32_t>(std::max(0, SkalerTilRefMstkInt(r.Strek.lBredde, S)));
    p.brushStyle = r.Strek.lFyllType;
    p.colour = D;
    p.hatch = r.Strek.lFyllNr;
    p.dashCount = static_cast<uint32_t>(antStrek);
    return p;
}

void cTegneregler::LagStrekpenn(const Tegneregel& r, uint32_t D, double S)
{
    if (m_pMotor)
        m_pMotor->GH_VelgLinjepenn(Strekpenn(r, D, S));
}

// Sends one rule to the painter of its type, provided hva asks for that kind: area rules in the
// area round, the others in the round without areas, and all of them with TR_TEGN_ALT. tellerPeker
// must not be null, as it is dereferenced here.
void cTegneregler::TegnRegel(const Tegneregel& r, int16_t hva, uint32_t D, const Tegneoppsett& o, uint32_t farge,
                             int32_t f1, int32_t s1, int32_t* tellerPeker)
{
    // Collecting and building masks take the texts only.
    if ((m_MaskePass.samler || m_MaskePass.bygger) && r.sType != TR_TEKST)
        return;
    if (m_MaskePass.bygger)
        SettMaskeParametre(r);
    // BrukMaskeKlipp stands last, so it is not called unless the other conditions hold. Its answer
    // is kept because the clip it sets has to be taken away again after the rule is drawn.
    const bool maskeKlipp = !r.MaskeNavn.empty() && m_MaskePass.iBruk && m_MaskePass.kanBrukes &&
                            !m_MaskePass.samler && !m_MaskePass.bygger && BrukMaskeKlipp(r.MaskeNavn);
    const double S = Maalestokk();
    int32_t& teller = *tellerPeker;
    const bool ikkeFlate = hva == TR_TEGN_UTEN_FLATER || hva == TR_TEGN_ALT;
    const bool flate = hva == TR_TEGN_FLATER || hva == TR_TEGN_ALT;
    if (r.sType == TR_STREK && ikkeFlate) {
        LagStrekpenn(r, D, S);
        TegnStrekregel(r, f1, s1, &teller);
    } else if (r.sType == TR_PUNKT && ikkeFlate) {
        TegnPunktregel(r, D, f1, s1, &teller);
    } else if (r.sType == TR_TEKST && ikkeFlate) {
        TegnTekstregel(r, o.BrukFastFarge, o.FastFarge, farge, f1, s1, &teller);
    } else if (r.sType == TR_FLATE && flate) {
        SettBakgrunn(r.ulBakgrunn, D);
        // lTransparent 1 gives mode 9, 2 gives 15 and other values 13. Since the mode stays in the
        // engine, 13 is put back after the fill; otherwise the next lines would be mixed with what
        // lies beneath.
        const int16_t rop = r.Flate.lTransparent == 1 ? 9 : r.Flate.lTransparent == 2 ? 15 : 13;
        m_pMotor->GH_SettRop2(rop);
        int16_t art = static_cast<int16_t>(r.Flate.lFyllType);
        int32_t nr = r.Flate.lFyllNr;
        if (art == 4) // the bitmap pattern is drawn by TegnFlate; solid when the bitmap is missing
            art = 1;
        // The fill colour, the brush and the hatch settings must be in place before TegnFlate,
        // which takes them from the members and the engine and not as arguments.
        m_uFyllFarge = D;
        m_pMotor->GH_LagFyllPensel(art, nr, D);
        SettSkravur({r.Flate.sLinjeSkravur != 0, r.Flate.sLinjeSkravur, r.Flate.dSkravurRetning,
                     r.Flate.lSkravurAvstand, r.Flate.lSkravurBredde, D});
        TegnFlate(&r);
        // The hatch belongs to this rule alone and is switched off as soon as the area is filled.
        m_Skravur.paa = false;
        ++teller;
        if (rop != 13)
            m_pMotor->GH_SettRop2(13);
    } else if (r.sType == TR_RASTER && ikkeFlate) {
        m_pMotor->GH_SettRop2(13);
        // A background of 0 in the rule means that none is given, and the leave-out colour of the
        // view settings is used instead.
        TegnRasterregel(D, r.ulBakgrunn != 0 ? r.ulBakgrunn : RasterTransparens);
        ++teller;
    }
    if (maskeKlipp)
        m_pMotor->GH_GjenopprettKlipp();
}

// Draws the current group with the rules of one given name, without testing selections. It does
// nothing unless the active set-up draws by rules, and it sets no drawn mark and paints no extras.
void cTegneregler::TegnGruppeMedRegel(int16_t hva, uint32_t farge, int32_t forste, int32_t siste,
                                      std::u16string_view regelnavn, int32_t refMstk)
{
    if (!m_pBase || !m_pMotor)
        return;
    const Tegneoppsett& o = Aktiv;
    if (!o.Tegn || !o.MedKommandofil)
        return;
    LC_BGR bgr;
    if (!LesGruppe(&bgr))
        return;
    const int32_t f1 = std::max(forste, 1), s1 = std::min(siste, m_Gr.antPkt);
    const int32_t forrigeRef = m_lRefMstkLag;
    // The painters called below read the reference scale from this member, so it is swapped for
    // the duration of the call. The code up to the restore at the end must not return early.
    m_lRefMstkLag = refMstk;
    const double W = m_lRefMstkLag > 0 ? m_lRefMstkLag : Maalestokk();
    m_SymbForskyv[0] = m_SymbForskyv[1] = 0;
    m_TekstForskyv[0] = m_TekstForskyv[1] = 0;
    int32_t teller = 0;
    auto [fra, til] = m_Regler.equal_range(RegelNokkel(regelnavn));
    for (auto it = fra; it != til; ++it) {
        const Tegneregel& r = it->second;
        if (!TR_RegelIVindu(r, W))
            continue;
        const uint32_t egen = o.BrukFastFarge ? o.FastFarge : r.ulFarge;
        TegnRegel(r, hva, farge == TR_EGEN_FARGE ? (egen & TR_FARGE_RGB) : farge, o, farge, f1, s1, &teller);
    }
    m_lRefMstkLag = forrigeRef;
}

// Draws the group in m_Gr in a single colour and returns 1 when something was sent to the engine,
// 0 when not. TegnGruppe uses the answer to decide on the drawn mark. Areas get only their point
// marks here, not a fill.
int32_t cTegneregler::TegnGruppeEnsfarget(uint32_t farge, int32_t strekbredde, bool punkt, int32_t forste,
                                          int32_t siste)
{
    if (!m_pBase || !m_pMotor || siste < forste)
        return 0;
    CTirbo& t = *m_pBase;
    // Point clouds from LAS files have a painter of their own, whose result is passed straight on.
    // Other clouds go down to the plain marks.
    if (m_Gr.type == L_SVERM) {
        LC_BGR bgr;
        if (t.LC_GetCurBgr(&bgr) && bgr.pFil && bgr.pFil->ulFilType == LC_FILTYPE_LAS)
            return TegnPunktsky(farge, forste, siste);
    }
    const uint32_t c = farge & TR_FARGE_RGB;
    std::vector<double> a, n;
    lesPunkter(t, forste, siste, a, n);
    const int32_t antall = static_cast<int32_t>(a.size());
    const auto merker = [&] {
        m_pMotor->GH_LagPenn(0, 0, 0, 0, 0, c, 0, 0, nullptr);
        m_pMotor->GH_LagFyllPensel(2, 5, 0);
        m_pMotor->GH_TegnMerker(antall, a.data(), n.data(), punkt ? 2 : 1, nullptr, nullptr, false);
    };
    // A width of 0 gets flat ends and a wider line round ones. Negative widths are drawn as 0.
    const auto buePenn = [&] {
        m_pMotor->GH_LagPenn(0, strekbredde == 0 ? TR_ENDE_FLAT : TR_ENDE_RUND, TR_SKJOT_SKRAA,
                             static_cast<uint32_t>(std::max(0, strekbredde)), 0, c, 0, 0, nullptr);
    };
    switch (m_Gr.type) {
    case L_PUNKT:
    case L_FLATE:
    case L_MULTIFLATE:
    case L_SVERM:
        merker();
        break;
    case L_TEKST:
    case L_SYMBOL:
        m_pMotor->GH_LagPenn(2, 0, 0, 0, 0, c, 0, 0, nullptr);
        m_pMotor->GH_TegnLinjer(antall, a.data(), n.data());
        merker();
        break;
    case L_BEZIER:
        buePenn();
        m_pMotor->GH_TegnBezier(antall, a.data(), n.data());
        break;
    case L_RASTER:
        // For layer types 5 and 6 the leave-out colour of the grid is used, for other layers that
        // of ordinary images.
        TegnRasterregel(c, (Lagtype == 5 || Lagtype == 6) ? RutenettTransparens : RasterTransparens);
        break;
    default: {
        buePenn();
        double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        // When the arc cannot be computed, its points are joined by straight lines, so the group
        // still shows.
        if (erBue(m_Gr.type) && t.LC_BeregnBue(0, &sa, &sn, &r, &start, &sveip, &feil))
            m_pMotor->GH_TegnBue(sa, sn, r, start, sveip);
        else
            m_pMotor->GH_TegnLinjer(antall, a.data(), n.data());
        break;
    }
    }
    return 1;
}

// Draws the group in the colour of its object type or theme and returns the colour used. When
// there is nothing to draw in an empty range, farge comes back unchanged and teller is not counted
// up.
uint32_t cTegneregler::TegnGruppeEtterTema(uint32_t farge, int32_t strekbredde, bool punkt, bool fyllFlater,
                                           bool skraver, int32_t forste, int32_t siste, int32_t* teller)
{
    if (!m_pBase || !m_pMotor)
        return farge;
    CTirbo& t = *m_pBase;
    // An area may have no points of its own and still be filled from its boundary groups, so siste
    // = 0 is let through for areas only.
    if (siste < forste && !(erFlate(m_Gr.type) && siste == 0))
        return farge;
    const auto temanavn = [this]() -> std::u16string_view {
        switch (m_Gr.type) {
        case L_PUNKT:
        case L_SVERM:
        case L_SYMBOL:
            return u"..PTEMA";
        case L_TEKST:
            return u"..TTEMA";
        case L_FLATE:
        case L_MULTIFLATE:
        case L_RASTER:
            return u"..FTEMA";
        default:
            return u"..LTEMA";
        }
    };
    uint32_t c = farge;
    if (farge == TR_EGEN_FARGE) {
        // The object type goes before the theme, and a group with neither gets 0. The lookup is
        // made only when own colours are asked for; a caller's colour is used as it is.
        if (const char16_t* objtype = finnGP(t, u"..OBJTYPE", m_Gr.antGi))
            c = ObjtypeFarge(ObjtypeTabell, TR_Kutt(TR_Ordleser(objtype).Ord().value_or(u""), 80));
        else if (const char16_t* tema = finnGP(t, temanavn(), m_Gr.antGi))
            c = TemaFarge(TR_Int(TR_Ordleser(tema).Ord().value_or(u"")));
        else
            c = 0;
    }
    c &= TR_FARGE_RGB;
    std::vector<double> a, n;
    if (siste >= forste)
        lesPunkter(t, forste, siste, a, n);
    const int32_t antall = static_cast<int32_t>(a.size());
    if (antall == 0 && !erFlate(m_Gr.type))
        return c;
    const auto merker = [&] {
        m_pMotor->GH_LagPenn(0, 0, 0, 0, 0, c, 0, 0, nullptr);
        m_pMotor->GH_LagFyllPensel(2, 5, 0);
        m_pMotor->GH_TegnMerker(antall, a.data(), n.data(), punkt ? 2 : 1, nullptr, nullptr, false);
    };
    const auto penn = [&] {
        m_pMotor->GH_LagPenn(0, strekbredde == 0 ? TR_ENDE_FLAT : TR_ENDE_RUND, TR_SKJOT_SKRAA,
                             static_cast<uint32_t>(std::max(0, strekbredde)), 0, c, 0, 0, nullptr);
    };
    switch (m_Gr.type) {
    case L_PUNKT:
    case L_SVERM:
        merker();
        break;
    case L_TEKST:
    case L_SYMBOL:
        merker();
        m_pMotor->GH_LagPenn(2, 0, 0, 0, 0, c, 0, 0, nullptr);
        m_pMotor->GH_TegnLinjer(antall, a.data(), n.data());
        break;
    case L_FLATE:
    case L_MULTIFLATE:
        if (fyllFlater) {
            // The tint: x + ((765 - 3x) >> 2) per channel.
            uint32_t lys = 0;
            // Channel 0 becomes 191, 100 becomes 216 and 255 stays 255. As the result cannot pass
            // 255, no channel spills over into the next one.
            for (int sk = 0; sk < 24; sk += 8) {
                const uint32_t x = (c >> sk) & 0xFF;
                lys |= (x + ((765 - 3 * x) >> 2)) << sk;
            }
            TegnTekstBakgrunn(TR_HVIT, lys, skraver ? 5 : -1);
        }
        merker();
        break;
    case L_BEZIER:
        penn();
        m_pMotor->GH_TegnBezier(antall, a.data(), n.data());
        break;
    case L_RASTER:
        // The image itself, with the view settings' leave-out colour.
        TegnRasterregel(c, RasterTransparens);
        break;
    default: {
        penn();
        double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        if (erBue(m_Gr.type) && t.LC_BeregnBue(0, &sa, &sn, &r, &start, &sveip, &feil))
            m_pMotor->GH_TegnBue(sa, sn, r, start, sveip);
        else
            m_pMotor->GH_TegnLinjer(antall, a.data(), n.data());
        break;
    }
    }
    if (teller)
        ++*teller;
    return c;
}

// Fills the area group now in the buffer in one colour, solid or hatched. The null rule makes
// TegnFlate use the brush chosen here instead of a rule's pattern. For other group types TegnFlate
// returns without drawing.
void cTegneregler::TegnTekstBakgrunn(uint32_t bakgrunn, uint32_t fyll, int32_t skravur)
{
    if (!m_pMotor)
        return;
    SettBakgrunn(bakgrunn, fyll);
    // The value -1 means solid; other values are taken as the number of the hatch.
    if (skravur == -1)
        m_pMotor->GH_LagFyllPensel(1, 0, fyll & TR_FARGE_RGB);
    else
        m_pMotor->GH_LagFyllPensel(3, skravur, fyll & TR_FARGE_RGB);
    TegnFlate(nullptr);
    m_pMotor->GH_SettBakgrunnsmodus(2);
}

// Adds the group now in the buffer to the path being built, turned round when bakover is set. The
// caller must have read the group, found at least one point in it and moved the path to the start
// of the ring.
void cTegneregler::LeggGrenseTilSti(bool bakover)
{
    CTirbo& t = *m_pBase;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = t.LC_GetGrPara(&antGi, &antPkt, &info);
    double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
    int16_t feil = 0;
    if (erBue(type) && t.LC_BeregnBue(bakover ? 1 : 0, &sa, &sn, &r, &start, &sveip, &feil)) {
        m_pMotor->GH_TegnBueTil(sa, sn, r, start, sveip);
        return;
    }
    std::vector<double> a, n;
    lesPunkter(t, 1, antPkt, a, n);
    if (bakover) {
        std::reverse(a.begin(), a.end());
        std::reverse(n.begin(), n.end());
    }
    // The path already stands at the curve's first point, so only the ones after it are given: a
    // curve of four points passes three. Straight lines can repeat the first point without harm.
    if (type == L_BEZIER)
        m_pMotor->GH_TegnBezierTil(static_cast<int32_t>(a.size()) - 1, a.data() + 1, n.data() + 1);
    else
        m_pMotor->GH_TegnLinjerTil(static_cast<int32_t>(a.size()), a.data(), n.data());
}

// Gives null when there is no rule, when the fill type is not 4 or when the bitmap is not found.
// TegnFlate then uses the ordinary brush.
const QImage* cTegneregler::monsterBitmap(const Tegneregel* regel) const
{
    return regel && regel->Flate.lFyllType == 4 ? HentBitmap(static_cast<int16_t>(regel->Flate.lFyllNr)) : nullptr;
}

// Builds one path for each part of the area, from its outer ring and its holes, and fills it.
// Brush, hatch and background must be chosen beforehand. Reading the boundary groups replaces the
// group in the buffer, so the area is read back before each fill.
void cTegneregler::TegnFlate(const Tegneregel* regel)
{
    if (!m_pBase || !m_pMotor || !erFlate(m_Gr.type))
        return;
    CTirbo& t = *m_pBase;
    LC_BGR flateBgr;
    t.LC_GetCurBgr(&flateBgr);
    CTirboGeometriMultiFlate multi(&t);
    if (!multi.Les())
        return;
    for (int64_t i = 0; i < multi.AntallElementer(); ++i) {
        const CTirboGeometriFlate* flate = multi.Flate(i);
        if (!flate)
            continue;
        m_pMotor->GH_BeginPath();
        // The outer ring comes first and the holes after it in the same path, so that the fill can
        // leave the holes open.
        std::vector<const CTirboGeometriRing*> ringer{flate->Ytre()};
        for (const auto& oy : flate->Oyer())
            ringer.push_back(oy.get());
        for (size_t ri = 0; ri < ringer.size(); ++ri) {
            // The ring before is closed here, as the next one starts a new figure.
            if (ri > 0)
                m_pMotor->GH_CloseFigure();
            bool startet = false;
            for (int64_t e = 0; e < ringer[ri]->AntallElementer(); ++e) {
                const CTirboGeometriElement* el = ringer[ri]->Element(e);
                if (!el || el->Bgr.lNr < 0)
                    continue;
                int16_t antGi = 0;
                int32_t antPkt = 0;
                uint16_t info = 0;
                t.LC_RxGr(&el->Bgr, LC_LES_RB, &antGi, &antPkt, &info);
                if (antPkt < 1)
                    continue;
                const bool bakover = el->Retning == 1;
                // Only the first usable boundary group of a ring moves the path. A move for each
                // group would break the ring into loose pieces. A group taken backwards starts at
                // its last point.
                if (!startet) {
                    double a = 0, n = 0;
                    t.LC_GetTK(bakover ? antPkt : 1, &a, &n);
                    m_pMotor->GH_FlyttTil(a, n);
                    startet = true;
                }
                LeggGrenseTilSti(bakover);
            }
        }
        // TegnFlatemonster asks for the extent of the current group, so this must come before the
        // fill; otherwise the pattern would cover the extent of the last boundary group.
        t.LC_RxGr(&flateBgr, LC_LES_RB, nullptr, nullptr, nullptr);
        // A symbol pattern goes before a hatch, a hatch before a bitmap, and a plain fill is what
        // remains.
        if (regel && regel->Flate.sSettNr != -1)
            TegnFlatemonster(*regel);
        else if (regel && m_Skravur.paa)
            SkraverFlate();
        else if (const QImage* bmp = monsterBitmap(regel))
            TegnBitmapmonster(*bmp, m_uFyllFarge);
        else
            m_pMotor->GH_FyllSti();
    }
}

// Finds the east step of a pattern whose width is not given in the rule. A character measured as 6
// wide and 12 high with d2 = 10 gives 10 * 6 / 12 = 5. When nothing can be measured, the step
// equals d2 and the grid is square.
double cTegneregler::MonsterStegOst(const Tegneregel& regel, double d2)
{
    const TR_Flate& f = regel.Flate;
    double d1 = 0;
    // A font character keeps its own proportions: the east step follows
    // its width against its height at the north step.
    if (f.sSymbolType == 3 && m_pMotor) {
        const std::u16string* font = HentFontNavn(f.sSettNr);
        const int32_t h = std::max(1, SkalerTilRefMstkInt(f.lDim2, Maalestokk()));
        m_pMotor->GH_LagFont(font ? *font : u"", h, 0, 0, 0, 0, f.sUtheving, 0, regel.ulFarge & TR_FARGE_RGB, 24, 1,
                             HentSymbolfaktor(f.sSettNr));
        // The symbol number is narrowed to eight bits first, so a negative number ends up as a
        // character in 128 to 255 and not far up in the 16-bit range.
        const std::u16string tegn(1, static_cast<char16_t>(static_cast<uint8_t>(f.sSymbolNr)));
        double cx = 0, cy = 0;
        m_pMotor->GH_TekstBredde(&cx, tegn);
        m_pMotor->GH_TekstHoyde(&cy, tegn);
        if (cy != 0)
            d1 = std::fabs(d2 * cx / cy);
    }
    return d1 > 0 ? d1 : d2;
}

// Covers the area with symbols in a grid, clipped to the path TegnFlate has just built. Both the
// path and the area as current group are needed on entry.
void cTegneregler::TegnFlatemonster(const Tegneregel& regel)
{
    CTirbo& t = *m_pBase;
    const TR_Flate& f = regel.Flate;
    KlippFlate(m_MaskePass.iBruk);
    const double S = Maalestokk();
    const int32_t s1 = SkalerTilRefMstkInt(f.lDim1, S), s2 = SkalerTilRefMstkInt(f.lDim2, S);
    const std::u16string* font = f.sSymbolType == 3 ? HentFontNavn(f.sSettNr) : nullptr;
    m_pMotor->GH_SettTegneparametre(f.sSymbolType, f.sSettNr, font ? *font : u"", f.sUtheving, f.sSymbolNr,
                                    static_cast<uint32_t>(std::max(0, s2)), static_cast<uint32_t>(std::max(0, s1)),
                                    regel.ulFarge & TR_FARGE_RGB, 0, 1, HentSymbolfaktor(f.sSettNr));
    // Sizes are in hundredths of a millimetre on the surface, and dividing by 100000 gives map
    // units: 400 at a scale of 1000 is a step of 4.
    const double R2 = m_lRefMstkLag > 0 ? m_lRefMstkLag : S;
    const double d2 = s2 * R2 / 100000.0;
    double d1 = s1 * R2 / 100000.0;
    if (d1 <= 0)
        d1 = MonsterStegOst(regel, d2);
    LC_BGR bgr;
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    // Steps of nothing would never end: no pattern then. Only the visible
    // part is covered, on the area's own grid so that the pattern stands
    // still while the view moves.
    if (d1 > 0 && d2 > 0 && t.LC_GetCurBgr(&bgr) && t.LC_GetGrWin(&bgr, &minA, &minN, &maxA, &maxN)) {
        double nFra = minN, aFra = minA, nTil = maxN + d2, aTil = maxA + d1;
        double vMinA = 0, vMinN = 0, vMaxA = 0, vMaxN = 0;
        if (Vindu(&vMinA, &vMinN, &vMaxA, &vMaxN)) {
            // The start is moved up by whole steps only, so the grid keeps its origin in the
            // area's corner. With minN = 0, d2 = 10 and the view starting at 57, floor(4.7) gives
            // row 40, a little outside the view.
            if (vMinN - d2 > minN)
                nFra = minN + std::floor((vMinN - d2 - minN) / d2) * d2;
            if (vMinA - d1 > minA)
                aFra = minA + std::floor((vMinA - d1 - minA) / d1) * d1;
            nTil = std::min(nTil, vMaxN + d2);
            aTil = std::min(aTil, vMaxA + d1);
        }
        // Positions are computed from the index and not added up, so rounding errors do not grow
        // across a large area. A cancel ends both loops but still reaches the restore of the clip
        // below.
        for (int64_t i = 0; nFra + static_cast<double>(i) * d2 < nTil && !LJ_ErAvbrutt(); ++i) {
            const double n = nFra + static_cast<double>(i) * d2;
            for (int64_t j = 0; aFra + static_cast<double>(j) * d1 < aTil && !LJ_ErAvbrutt(); ++j) {
                double pa = aFra + static_cast<double>(j) * d1, pn = n;
                m_pMotor->GH_TegnSymboler(1, &pa, &pn, 0);
            }
        }
    }
    GjenopprettFlateklipp(m_MaskePass.iBruk);
}

// The clip is set in one of two ways and must be undone by GjenopprettFlateklipp with the same
// flag, as each way has its own restore call.
void cTegneregler::KlippFlate(bool motorKlipp)
{
    if (motorKlipp)
        m_pMotor->GH_SkraveringClipFigure();
    else
        m_pMotor->GH_KlippTilSti();
}

void cTegneregler::GjenopprettFlateklipp(bool motorKlipp)
{
    if (motorKlipp)
        m_pMotor->GH_GjenopprettKlipp();
    else
        m_pMotor->GH_GjenopprettOgSlettKlipp();
}

// Draws points forste to siste, numbered from 1, in pieces of at most kBit points. Points 1 to
// 2000 become 1 to 1024 and 1024 to 2000. Between pieces the user can cancel.
void cTegneregler::TegnLinjebiter(const double* ost, const double* nord, int32_t forste, int32_t siste)
{
    for (int32_t fra = forste; fra <= siste;) {
        const int32_t til = std::min(siste, fra + kBit - 1);
        m_pMotor->GH_TegnLinjer(til - fra + 1, ost + fra - 1, nord + fra - 1);
        if (til >= siste || LJ_ErAvbrutt())
            break;
        // The next piece starts at the last point of this one; starting one further on would leave
        // a gap in the line.
        fra = til;
    }
}

// Draws the line of the current group, moved sideways when the rule asks for it. Without a shift
// the group's own arrays are used directly, provided the whole range is in the buffer.
void cTegneregler::TegnLinjeMedForskyving(const Tegneregel* regel, int32_t forste, int32_t siste, double mstk)
{
    CTirbo& t = *m_pBase;
    const bool forskyv = regel && regel->Strek.lForskyv != 0;
    // Unshifted points are drawn from the group's buffer.
    if (!forskyv && forste >= 1 && siste <= t.LC_AntPkt()) {
        TegnLinjebiter(t.Ost(), t.Nord(), forste, siste);
        return;
    }
    int32_t fra = forste;
    while (fra <= siste) {
        const int32_t til = std::min(siste, fra + kBit - 1);
        // The pieces are copied because ParallellForskyv changes the coordinates in place, and the
        // group in the buffer must stay as it is. They share an end point as in TegnLinjebiter.
        std::vector<double> a, n;
        lesPunkter(t, fra, til, a, n);
        if (forskyv)
            ParallellForskyv(regel->Strek.lForskyv, mstk, static_cast<int32_t>(a.size()), a.data(), n.data());
        m_pMotor->GH_TegnLinjer(static_cast<int32_t>(a.size()), a.data(), n.data());
        if (til >= siste || LJ_ErAvbrutt())
            break;
        fra = til;
    }
}

// Reads the boundary groups of the current area one at a time into the buffer and calls gjor with
// the point count. During the call the buffer holds the boundary group, while m_Gr still describes
// the area unless gjor changes it.
void cTegneregler::ForHverGrensegruppe(const std::function<void(int32_t)>& gjor)
{
    CTirbo& t = *m_pBase;
    LC_BGR flateBgr;
    t.LC_GetCurBgr(&flateBgr);
    CTirboGeometriMultiFlate multi(&t);
    if (multi.Les()) {
        for (int64_t i = 0; i < multi.AntallElementer() && !LJ_ErAvbrutt(); ++i) {
            const CTirboGeometriFlate* flate = multi.Flate(i);
            if (!flate)
                continue;
            std::vector<const CTirboGeometriRing*> ringer{flate->Ytre()};
            for (const auto& oy : flate->Oyer())
                ringer.push_back(oy.get());
            for (const auto* ring : ringer) {
                for (int64_t e = 0; e < ring->AntallElementer(); ++e) {
                    const CTirboGeometriElement* el = ring->Element(e);
                    if (!el || el->Bgr.lNr < 0)
                        continue;
                    int32_t ant = 0;
                    // The group is read before the call, since gjor works on what is in the
                    // buffer. Empty groups are passed over.
                    t.LC_RxGr(&el->Bgr, LC_LES_RB, nullptr, &ant, nullptr);
                    if (ant > 0)
                        gjor(ant);
                }
            }
        }
    }
    // The area is read back also after a cancel or when its geometry could not be read, so the
    // caller finds the group it started with.
    t.LC_RxGr(&flateBgr, LC_LES_RB, nullptr, nullptr, nullptr);
}

// Draws the outline of an area through TegnGruppe, so that with own colours the boundary groups
// follow their own rules or themes and not those of the area. Other group types are ignored.
void cTegneregler::TegnFlateavgrensning(uint32_t farge)
{
    if (!m_pBase || !m_pMotor)
        return;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    if (!erFlate(m_pBase->LC_GetGrPara(&antGi, &antPkt, &info)))
        return;
    // Each boundary group is drawn as a group of its own; the area's own
    // state comes back afterwards.
    const Gruppe flate = m_Gr;
    // TegnGruppe loads each boundary group into m_Gr, which is why the copy above is taken first.
    ForHverGrensegruppe([&](int32_t ant) { TegnGruppe(TR_TEGN_UTEN_FLATER, farge, 1, ant); });
    m_Gr = flate;
}

// Draws the group with the pen already chosen by LagStrekpenn. Areas are drawn by calling the
// method again for each boundary group.
void cTegneregler::TegnStrekregel(const Tegneregel& regel, int32_t forste, int32_t siste, int32_t* teller)
{
    if (!m_pBase || !m_pMotor || siste < forste)
        return;
    CTirbo& t = *m_pBase;
    const double S = Maalestokk();
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    // The type is asked from the buffer and not taken from m_Gr: when the method calls itself for
    // a boundary group, m_Gr still describes the area.
    const int16_t type = t.LC_GetGrPara(&antGi, &antPkt, &info);
    // When TegnGlattLinje answers true, the line is taken as drawn and the other ways are skipped,
    // though the rule is still counted.
    if (TegnGlattLinje(regel, S)) {
    } else if (erBue(type)) {
        double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        if (t.LC_BeregnBue(0, &sa, &sn, &r, &start, &sveip, &feil)) {
            const double d = SkalerTilRefMstk(regel.Strek.lForskyv * S / 100000.0, S);
            // A positive shift brings the radius closer to zero for either sign: with d = 2, a
            // radius of 50 becomes 48 and -50 becomes -48.
            r = r > 0 ? r - d : r + d;
            m_pMotor->GH_TegnBue(sa, sn, r, start, sveip);
        } else {
            TegnLinjeMedForskyving(&regel, forste, std::min(siste, forste + kBit - 1), S);
        }
    } else if (type == L_BEZIER) {
        std::vector<double> a, n;
        lesPunkter(t, forste, std::min(siste, forste + kBit - 1), a, n);
        m_pMotor->GH_TegnBezier(static_cast<int32_t>(a.size()), a.data(), n.data());
    } else if (erFlate(type)) {
        // The inner calls get no counter, so the rule counts once for the area however many
        // boundary groups it has.
        ForHverGrensegruppe([&](int32_t ant) { TegnStrekregel(regel, 1, ant, nullptr); });
    } else {
        TegnLinjeMedForskyving(&regel, forste, std::min(siste, antPkt), S);
    }
    if (teller)
        ++*teller;
}

// Places the rule's symbol on the group. A negative sPlassering names certain points; other values
// place symbols along the line or arc. Size and direction from the group's GINFO go before those
// of the rule at named points.
void cTegneregler::TegnPunktregel(const Tegneregel& regel, uint32_t farge, int32_t forste, int32_t siste,
                                  int32_t* teller)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    const TR_Punkt& p = regel.Punkt;
    const uint32_t D = (farge == TR_EGEN_FARGE ? regel.ulFarge : farge) & TR_FARGE_RGB;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = t.LC_GetGrPara(&antGi, &antPkt, &info);
    if (antPkt < 1)
        return;
    const double S = Maalestokk();
    // These limits stay when there is no surface to give a window, and then no point is left out.
    double minA = -1e300, minN = -1e300, maxA = 1e300, maxN = 1e300;
    Vindu(&minA, &minN, &maxA, &maxN);
    bool rotert = false;
    if (const cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate()) {
        int16_t dreid = 0, iBruk = 0;
        f->HentRotasjonsflagg(&dreid, &iBruk);
        rotert = dreid != 0 && iBruk != 0;
    }
    const char16_t* ref = finnGP(t, u"...REFMSTK", antGi);
    if (!ref)
        ref = finnGP(t, u"..REFMSTK", antGi);
    // The group's own reference scale is set before the sizes are scaled below. It is cleared at
    // the end of the method, so that it applies to this group only.
    if (ref)
        m_lRefMstkGruppe = TR_Int(TR_Ordleser(ref).Ord().value_or(u""));
    bool harRetning = false;
    double symbolRetning = 0;
    {
        double nv = 0, ov = 0;
        if (lesPar(t, u"..SYMBOLRETNING", antGi, &nv, &ov)) {
            // The pair is read with north first, whereas GM_RetningRad wants east first.
            symbolRetning = GM_RetningRad(0, 0, ov, nv);
            harRetning = true;
        }
    }
    int32_t dim1 = SkalerTilRefMstkInt(p.lDim1, S), dim2 = SkalerTilRefMstkInt(p.lDim2, S);
    {
        double a = 0, b = 0;
        bool harB = false;
        if (lesPar(t, u"..DIM", antGi, &a, &b, &harB)) {
            // The first number of ..DIM is turned into hundredths, so 4.5 becomes 450 before
            // scaling. A missing second number gives 0 and not the rule's dim2.
            dim1 = SkalerTilRefMstkInt(UT_RoundDI(a * 100), S);
            dim2 = harB ? SkalerTilRefMstkInt(UT_RoundDI(b * 100), S) : 0;
        } else if (lesPar(t, u"..TDIM", antGi, &a, &b, &harB)) {
            // Here the size is in map units and is converted by the scale: 2 at S = 1000 gives 200
            // hundredths of a millimetre. It shrinks as the view zooms out.
            dim1 = UT_RoundDI(a / S * 1000 * 100);
            dim2 = harB ? UT_RoundDI(b / S * 1000 * 100) : 0;
        }
    }
    SettBakgrunn(regel.ulBakgrunn, D);
    const std::u16string* font = p.sSymbolType == 3 ? HentFontNavn(p.sSettNr) : nullptr;
    const double faktor = HentSymbolfaktor(p.sSettNr);
    if (p.sPlassering < 0) {
        std::vector<int32_t> punkter;
        if (type == L_SYMBOL) {
            // A symbol group is drawn once, at its second point, or at the first when there is no
            // other.
            punkter.push_back(antPkt == 1 ? 1 : 2);
        } else if (p.sPlassering == TR_PLASS_F) {
            punkter.push_back(forste);
        } else if (p.sPlassering == TR_PLASS_M) {
            punkter.push_back((forste + siste) / 2);
        } else if (p.sPlassering == TR_PLASS_L) {
            punkter.push_back(siste);
        } else {
            for (int32_t i = forste; i <= siste; ++i)
                punkter.push_back(i);
        }
        // The first shift is north and the second east. The sums left by earlier rules for the
        // same group are added, so that several symbols can stand beside each other.
        const double fN = SkalerTilRefMstk(p.lForskyv1 * S / 100000.0, S) + m_SymbForskyv[0];
        const double fA = SkalerTilRefMstk(p.lForskyv2 * S / 100000.0, S) + m_SymbForskyv[1];
        for (int32_t i : punkter) {
            if (i < 1 || i > antPkt)
                continue;
            double a = 0, n = 0;
            t.LC_GetTK(i, &a, &n);
            // The test uses the point before the shift. The margin added by Vindu lets symbols
            // near the edge still be drawn.
            if (a < minA || a > maxA || n < minN || n > maxN)
                continue;
            double vinkel = 0;
            // In a symbol group the third point gives the direction as seen from the second. If
            // they lie within 0.001 of each other the angle stays 0, and the rule's own turning is
            // not tried.
            if (type == L_SYMBOL && antPkt > 2) {
                double a2 = 0, n2 = 0, a3 = 0, n3 = 0;
                t.LC_GetTK(2, &a2, &n2);
                t.LC_GetTK(3, &a3, &n3);
                if (GM_Avstand(a2, n2, a3, n3) > 0.001)
                    vinkel = GM_RetningRad(a2, n2, a3, n3);
            } else if (harRetning) {
                vinkel = symbolRetning;
            } else if (p.sDreiing == TR_DREI_T) {
                GetLinjeRetning(type, antPkt, i, &vinkel);
            } else if (p.sDreiing == TR_DREI_D1 || p.sDreiing == TR_DREI_D2) {
                double tab[15] = {};
                int16_t ant = 0;
                double r = 0;
                CTirboHuskBgr husk(t);
                if (GetPunktRetning(a, n, tab, &ant, &r)) {
                    vinkel = GM_NormaliserVinkel(tab[0] + pi / 2);
                    if (p.sDreiing == TR_DREI_D2 && ant == 2) {
                        // With two lines meeting, the symbol follows the first when the angle
                        // between them is within 0.5 radians of a whole number of quarter turns.
                        // Directions 0.1 and 3.2 differ by 3.1, close to pi, so the angle is 0.1
                        // without the added quarter turn.
                        const double d = std::fabs(tab[1] - tab[0]);
                        for (double m : {0.0, pi / 2, pi, 3 * pi / 2, 2 * pi})
                            if (std::fabs(d - m) < 0.5)
                                vinkel = tab[0];
                    } else if (p.sDreiing == TR_DREI_D2 && ant == 1) {
                        vinkel = GM_NormaliserVinkel(tab[0]);
                    }
                }
            } else {
                // The rule gives the turning in gon with the opposite sign: 100 becomes -pi / 2.
                vinkel = -GM_NormaliserVinkel(p.sDreiing * pi / 200.0);
            }
            double pa = a + fA, pn = n + fN;
            // In a turned view a symbol without a direction stands upright
            // unless the set-up turns it with the map.
            const int16_t flagg =
                !rotert ? 0 : (std::fabs(vinkel) < 1e-6 && !RoterSymbolUtenRetning ? 2 : 1);
            m_pMotor->GH_SettTegneparametre(p.sSymbolType, p.sSettNr, font ? *font : u"", p.sUtheving, p.sSymbolNr,
                                            static_cast<uint32_t>(std::max(0, dim2)),
                                            static_cast<uint32_t>(std::max(0, dim1)), D, vinkel, flagg, faktor);
            m_pMotor->GH_TegnSymboler(1, &pa, &pn, 0);
        }
    } else if (!erBue(type)) {
        std::vector<double> a, n;
        lesPunkter(t, forste, std::min(siste, forste + kBit - 1), a, n);
        TegnSymbolerLangsLinje(S, regel, D, static_cast<int32_t>(a.size()), a.data(), n.data());
    } else {
        double sa = 0, sn = 0, r = 0, start = 0, sveip = 0;
        int16_t feil = 0;
        if (t.LC_BeregnBue(0, &sa, &sn, &r, &start, &sveip, &feil))
            TegnSymbolerLangsBue(S, regel, D, sa, sn, r, start, sveip);
    }
    if (teller)
        ++*teller;
    // Prepares the place for the next rule on the same group: a relative shift of 300 at S = 1000
    // moves it 3 map units.
    m_SymbForskyv[0] += p.lRelForskyv1 * S / 100000.0;
    m_SymbForskyv[1] += p.lRelForskyv2 * S / 100000.0;
    m_lRefMstkGruppe = 0;
    m_pMotor->GH_SettBakgrunnsmodus(2);
}

// Sets symbols along a polyline at even steps. m is the distance from the start of the current
// segment to the next symbol, and what is left over is carried round the corners. A height of 0
// becomes 400, and a width of 0 becomes the height.
void cTegneregler::TegnSymbolerLangsLinje(double S, const Tegneregel& regel, uint32_t farge, int32_t antall,
                                          const double* ost, const double* nord)
{
    const TR_Punkt& p = regel.Punkt;
    int32_t h = SkalerTilRefMstkInt(p.lDim1, S), w = SkalerTilRefMstkInt(p.lDim2, S);
    if (h == 0)
        h = 400;
    if (w == 0)
        w = h;
    const double hT = h * S / 100000.0, wT = w * S / 100000.0;
    double hale = std::max(hT, wT) / 3.0;
    const bool folg = p.sDreiing == TR_DREI_T || p.sDreiing == TR_DREI_D1 || p.sDreiing == TR_DREI_D2;
    const double fast = -GM_NormaliserVinkel(p.sDreiing * pi / 200.0);
    // A positive placement is a fixed spacing. With 0 the step is the size of the symbol itself,
    // so that the symbols touch.
    const double avstand = p.sPlassering > 0 ? SkalerTilRefMstk(p.sPlassering * S / 100000.0, S) : 0.0;
    const std::u16string* font = p.sSymbolType == 3 ? HentFontNavn(p.sSettNr) : nullptr;
    const double faktor = HentSymbolfaktor(p.sSettNr);
    // A negative value means that the first symbol has not been placed yet.
    double m = -1;
    for (int32_t i = 1; i < antall; ++i) {
        const double alfa = GM_RetningRad(ost[i - 1], nord[i - 1], ost[i], nord[i]);
        const double L = GM_Avstand(ost[i - 1], nord[i - 1], ost[i], nord[i]);
        double vinkel = fast;
        double A = 0;
        if (folg)
            vinkel = GM_NormaliserVinkel(p.sDreiing == TR_DREI_T ? alfa - pi / 2 : alfa);
        if (avstand > 0) {
            A = avstand;
        } else if (folg) {
            A = p.sDreiing == TR_DREI_T ? wT : hT;
        } else {
            // The remainder by pi makes the direction of the line irrelevant: alfa = 3.2 against
            // fast = 0 gives about 0.06. Below 0.5 the symbol stands along the line and its height
            // is the step; otherwise it is the width.
            const double d = std::fabs(std::remainder(alfa - fast, pi));
            A = d < 0.5 ? hT : wT;
            hale = A / 3.0;
        }
        // A step of 0 would keep m in place and the loop below would never end.
        if (A <= 0)
            return;
        // Touching symbols start half a step in, so the first one begins at the start of the line.
        // With a fixed spacing the first comes a full step in.
        if (m < 0)
            m = avstand > 0 ? A : A / 2;
        // With A = 4, m = 2 and L = 11 the symbols stand at 2, 6 and 10, and m = 14 leaves 3 into
        // the next segment. A segment of length 0 never enters the loop, so the division by L is
        // not reached.
        while (m < L && !LJ_ErAvbrutt()) {
            // Only on the last segment, and only for touching symbols that follow the line: one
            // with less than a third of its size left would stick out past the end, and is
            // dropped.
            if (i == antall - 1 && folg && avstand <= 0 && L - m < hale)
                break;
            double a = ost[i - 1] + (ost[i] - ost[i - 1]) * m / L;
            double n = nord[i - 1] + (nord[i] - nord[i - 1]) * m / L;
            m_pMotor->GH_SettTegneparametre(p.sSymbolType, p.sSettNr, font ? *font : u"", p.sUtheving, p.sSymbolNr,
                                            static_cast<uint32_t>(w), static_cast<uint32_t>(h), farge, vinkel, 1,
                                            faktor);
            m_pMotor->GH_TegnSymboler(1, &a, &n, 0);
            m += A;
        }
        m -= L;
    }
}

// Draws the rule's symbol at one point, for a hit by a point selection. Size and fixed angle come
// from the rule alone; the GINFO sizes and shifts used by TegnPunktregel play no part. m_Gr must
// describe the group in the buffer.
void cTegneregler::TegnPunktregelIPunkt(const Tegneregel& regel, uint32_t farge, int32_t pnr)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    const TR_Punkt& p = regel.Punkt;
    const uint32_t D = (farge == TR_EGEN_FARGE ? regel.ulFarge : farge) & TR_FARGE_RGB;
    double a = 0, n = 0;
    t.LC_GetTK(pnr, &a, &n);
    const double S = Maalestokk();
    double minA = -1e300, minN = -1e300, maxA = 1e300, maxN = 1e300;
    Vindu(&minA, &minN, &maxA, &maxN);
    if (a < minA || a > maxA || n < minN || n > maxN)
        return;
    double vinkel = -GM_NormaliserVinkel(p.sDreiing * pi / 200.0);
    // The fixed angle above is the starting value, and GetLinjeRetning is given it to replace with
    // the direction of the line at the point.
    if (p.sDreiing == TR_DREI_T)
        GetLinjeRetning(m_Gr.type, m_Gr.antPkt, pnr, &vinkel);
    SettBakgrunn(regel.ulBakgrunn, D);
    const std::u16string* font = p.sSymbolType == 3 ? HentFontNavn(p.sSettNr) : nullptr;
    m_pMotor->GH_SettTegneparametre(p.sSymbolType, p.sSettNr, font ? *font : u"", p.sUtheving, p.sSymbolNr,
                                    static_cast<uint32_t>(std::max(0, SkalerTilRefMstkInt(p.lDim2, S))),
                                    static_cast<uint32_t>(std::max(0, SkalerTilRefMstkInt(p.lDim1, S))), D, vinkel,
                                    1, HentSymbolfaktor(p.sSettNr));
    m_pMotor->GH_TegnSymboler(1, &a, &n, 0);
    m_pMotor->GH_SettBakgrunnsmodus(2);
}
