// The outlines a data layer draws after its groups: the extents of its
// point-cloud files and the outlines of its .RASTER groups, with fill, frame
// and label by the view settings.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "LC_Typer.h"
#include "UT_Tall.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// Font height (hundredths of a millimetre) of a label height in millimetres.
int32_t rammeEtikettHoyde(double mm)
{
    return UT_RoundDI(mm * 100);
}

} // namespace

// Draws fill, frame and label in that order, so that each lies on top of the one before. The
// outline must be closed by the caller, with the last point equal to the first. A single point
// gets no fill or frame, only its label. The callers have made sure that m_pMotor is set.
void cTegneregler::TegnRamme(const TR_Rammeoppsett& o, int32_t antall, const double* a, const double* n, double ea,
                             double en, std::u16string_view etikett)
{
    if (antall >= 2 && o.fyll) {
        // Only the fill is lightened when the layer is not the foreground one; frame and label
        // keep their colours.
        const uint32_t c = (Forgrunnslag ? o.fyllFarge : LysereFarge(o.fyllFarge)) & TR_FARGE_RGB;
        m_pMotor->GH_SettBakgrunnsmodus(1);
        // A hatch number outside 0 to 5 falls back to 0.
        m_pMotor->GH_LagFyllPensel(3, o.skravur >= 0 && o.skravur <= 5 ? o.skravur : 0, c);
        m_pMotor->GH_BeginPath();
        m_pMotor->GH_FlyttTil(a[0], n[0]);
        m_pMotor->GH_TegnLinjerTil(antall, a, n);
        m_pMotor->GH_FyllSti();
        // Set back so that the frame and label are not drawn in the mode used for the fill.
        m_pMotor->GH_SettBakgrunnsmodus(2);
    }
    if (antall >= 2 && o.ramme) {
        m_pMotor->GH_SettBakgrunnsfarge(TR_HVIT);
        m_pMotor->GH_LagPenn(o.pennStil, 0, 0, 0, 0, o.rammeFarge & TR_FARGE_RGB, 0, 0, nullptr);
        m_pMotor->GH_TegnLinjer(antall, a, n);
    }
    if (o.etikett && !etikett.empty()) {
        const double M = Maalestokk();
        int32_t h = rammeEtikettHoyde(o.etikettHoyde);
        // The group's reference scale goes before the layer's. With one set, the label grows and
        // shrinks with the map: a height of 250 at reference scale 1000 becomes 125 at scale 2000.
        // With neither set, the height is the same at all scales.
        const double R = m_lRefMstkGruppe > 0 ? m_lRefMstkGruppe : m_lRefMstkLag;
        if (R > 0)
            h = static_cast<int32_t>(h * R / M);
        m_pMotor->GH_LagFont(u"Arial", h, 0, 0, 0, 0, 400, 0, o.etikettFarge & TR_FARGE_RGB, 6, 2, 1.0);
        m_pMotor->GH_TegnTekst(ea, en, etikett, 0);
    }
}

// Draws one rectangle for each LAS file in the file base, labelled with the file name without
// folder and extension.
void cTegneregler::TegnPunktskyRammer(const TR_Rammeoppsett& o)
{
    if (!m_pBase || !m_pMotor || !(o.fyll || o.ramme || o.etikett))
        return;
    const double S = std::floor(Maalestokk() + 0.5);
    // Three scale ranges, each with its own switch; a limit belongs to the range below it. With
    // mstkA 1000 and mstkB 5000, scale 5000 goes by visMellom and 5001 by visOver.
    if (!((S > o.mstkB && o.visOver) || (S > o.mstkA && S <= o.mstkB && o.visMellom) || (S <= o.mstkA && o.visOpptil)))
        return;
    CTirbo& t = *m_pBase;
    LC_FILADM* fil = nullptr;
    t.LC_InitNextFil(&fil);
    // Cancelling is tested between files, so a frame once begun is drawn to its end.
    while (t.LC_NextFil(&fil, false) && !LJ_ErAvbrutt()) {
        if (!fil || fil->ulFilType != LC_FILTYPE_LAS)
            continue;
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        t.LC_GetFiOm(fil, &minA, &minN, &maxA, &maxN);
        // The four corners of the extent, with the first repeated to close the ring.
        const double a[5] = {minA, minA, maxA, maxA, minA}, n[5] = {minN, maxN, maxN, minN, minN};
        const char16_t* navn = t.LC_GetFiNa(fil);
        const std::u16string stamme =
            navn ? std::filesystem::path(std::u16string_view{navn}).stem().u16string() : std::u16string();
        TegnRamme(o, 5, a, n, (minA + maxA) / 2, (minN + maxN) / 2, stamme);
    }
}

// Finds the .RASTER groups in the given area and makes a closed ring of five points from whatever
// number of points each group has. attributt names the group attribute whose value becomes the
// label.
void cTegneregler::TegnRasterRammer(const TR_Rammeoppsett& o, std::u16string_view attributt, double minA, double minN,
                                    double maxA, double maxN)
{
    if (!m_pBase || !m_pMotor || !(o.fyll || o.ramme || o.etikett))
        return;
    const double S = std::floor(Maalestokk() + 0.5);
    // There are only two ranges here, split at mstkA; mstkB and visMellom play no part.
    if (!((S > o.mstkA && o.visOver) || (S <= o.mstkA && o.visOpptil)))
        return;
    CTirbo& t = *m_pBase;
    CTirboHuskBgr husk(t);
    LC_GEOSOK sok;
    t.LC_SokOmr(&sok, minA, minN, maxA, maxN);
    LC_BGR bgr;
    for (int16_t funnet = t.LC_SokFoerste(&sok, &bgr); funnet && !LJ_ErAvbrutt(); funnet = t.LC_SokNeste(&sok, &bgr)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) != L_RASTER)
            continue;
        // Which set-up draws the group: on the foreground layer with the
        // selection filter on, unselected groups go by the inactive one.
        const bool valgt = t.LC_GetBt(&bgr, 1) != 0;
        const Tegneoppsett& oppsett = (Forgrunnslag && Utvalgsfilter && !valgt) ? Inaktiv : Aktiv;
        // The arrays below hold five points, so groups with more are passed over.
        if (!oppsett.Tegn || antPkt < 1 || antPkt > 5)
            continue;
        double a[5] = {}, n[5] = {};
        for (int32_t i = 0; i < antPkt; ++i)
            t.LC_GetTK(i + 1, &a[i], &n[i]);
        int32_t ant = 5;
        if (antPkt == 1) {
            ant = 1;
        } else if (antPkt == 2) {
            // Two points are opposite corners in either order; sorting them gives the same ring
            // whichever comes first.
            const double a0 = std::min(a[0], a[1]), a1 = std::max(a[0], a[1]);
            const double n0 = std::min(n[0], n[1]), n1 = std::max(n[0], n[1]);
            const double ra[5] = {a0, a0, a1, a1, a0}, rn[5] = {n0, n1, n1, n0, n0};
            std::copy(ra, ra + 5, a);
            std::copy(rn, rn + 5, n);
        } else if (antPkt == 3) {
            // The fourth corner completes a parallelogram: (0,0), (0,10) and (20,10) give (20 + 0
            // - 0, 10 + 0 - 10) = (20,0).
            a[3] = a[2] + (a[0] - a[1]);
            n[3] = n[2] + (n[0] - n[1]);
            a[4] = a[0];
            n[4] = n[0];
        } else {
            // Closes a ring of four points, and makes the fifth point of a ring of five exactly
            // equal to the first.
            a[4] = a[0];
            n[4] = n[0];
        }
        double ea = a[0], en = n[0];
        if (ant == 5) {
            // The label is placed at the middle of the ring's extent, which also holds for a
            // rotated outline.
            ea = (*std::min_element(a, a + 5) + *std::max_element(a, a + 5)) / 2;
            en = (*std::min_element(n, n + 5) + *std::max_element(n, n + 5)) / 2;
        } else if (o.ramme) {
            // One point: a cross of 1 mm in the frame colour.
            m_pMotor->GH_SettTegneparametre(kSymbolFigur, 400, u"", 400, 3, 100, 100, o.rammeFarge & TR_FARGE_RGB, 0, 0,
                                            1.0);
            m_pMotor->GH_TegnSymboler(1, &a[0], &n[0], 0);
        }
        // Made anew for each group, so a group without the attribute does not take over the label
        // of the one before.
        std::u16string etikett;
        if (o.etikett && !attributt.empty()) {
            int16_t linje = 1;
            if (const char16_t* v = t.LC_GetGP(attributt, &linje, antGi))
                etikett = v;
            // A value of nothing but spaces ends up empty, and TegnRamme then draws no label.
            while (!etikett.empty() && etikett.front() == u' ')
                etikett.erase(0, 1);
        }
        TegnRamme(o, ant, a, n, ea, en, etikett);
    }
}
