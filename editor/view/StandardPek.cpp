/*
 * Turns clicks and drags on the map into a search for a group and makes the hit the current group.
 * Vi_PekeMus collects two corners in the slot's record and on left release passes a ViPekeJobb to
 * the queue function, by default a long job running Vi_UtforPek, which searches, selects and
 * marks. The middle button uses the same corners to pan. The last search box is guarded by spLaas.
 * Vi_PekPaaGruppe instead searches the foreground base directly around a given position.
 */
#include "StandardPek.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Hoydevisning.h"
#include "LangJobb.h"
#include "Naermeste.h"
#include "Pekesok.h"
#include "UT_Format.h"
#include "VinduVerktoy.h"
#include "cAktGruppe.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"

namespace {

std::mutex& spLaas()
{
    static std::mutex m;
    return m;
}
// Min first, min second, max first, max second; kept between presses so that nearby clicks can
// share one box.
std::array<double, 4> g_spBoks{};

void spKoStandard(const ViPekeJobb& jobb)
{
    // The job may run after the caller's object is gone, so it captures a copy.
    ViPekeJobb kopi = jobb;
    StartLangJobb(u"UtforPek", 4, kIngenVindu, [kopi] { Vi_UtforPek(kopi); }, 0);
}

void (*g_spKo)(const ViPekeJobb&) = &spKoStandard;

bool spOverlapper(const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    return a[0] <= b[2] && a[2] >= b[0] && a[1] <= b[3] && a[3] >= b[1];
}

// The search box of a pointing that found nothing, dotted on the map.
void spTegnBoks(const std::array<double, 4>& b)
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* f = admin ? admin->Skjermflate() : nullptr;
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return;
    const double xs[5] = {b[0], b[2], b[2], b[0], b[0]};
    const double ys[5] = {b[1], b[1], b[3], b[3], b[1]};
    {
        std::lock_guard lock(m->Laas());
        m->GH_SettRop2(13);
        // Dotted: style 5 would be the null pen and draw nothing.
        m->GH_VelgPenn(1, 0x000080, static_cast<int16_t>(plat::qt::PenStyle::Dot));
        m->GH_TegnLinjer(5, xs, ys);
    }
    SkjermTegnet();
}

} // namespace

std::array<double, 4> ViHentPekeboks()
{
    std::lock_guard l(spLaas());
    return g_spBoks;
}

void ViSettPekeJobbKo(void (*ko)(const ViPekeJobb&)) { g_spKo = ko ? ko : &spKoStandard; }

void Vi_TegnGummistrikk(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    auto* d = slot ? dynamic_cast<ViPekedata*>(slot->data.get()) : nullptr;
    cVerktoyVert* v = ViVerktoy().Vert();
    if (!d || d->antall < 2 || !v)
        return;
    const double xs[5] = {d->x[0], d->x[1], d->x[1], d->x[0], d->x[0]};
    const double ys[5] = {d->y[0], d->y[0], d->y[1], d->y[1], d->y[0]};
    // Inverting makes a second draw with the same corners erase the first, so the slot's
    // strikkTegnet must tell whether a band is on screen.
    v->TegnInvertert(vindu, xs, ys, 5);
}

int Vi_PekeMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViPekedata*>(slot->data.get());
    if (!d)
        return 0;
    // The old band has to go before a move or press changes the corners, or it could no longer be
    // erased.
    if (slot->strikkTegnet) {
        Vi_TegnGummistrikk(vindu, slot);
        slot->strikkTegnet = 0;
    }
    cVerktoyVert* v = ViVerktoy().Vert();
    const auto omraade = [&] {
        if (v)
            v->HentOmraade(d->omraade[0], d->omraade[1], d->omraade[2], d->omraade[3]);
    };
    // A press: corner 1, the cursor held in the view, corner 2.
    const auto fang = [&] {
        // Both corners start at the pressed point; a move then overwrites only the second.
        d->antall = 0;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        omraade();
        Vi_KlippMarkor(vindu);
        if (v)
            v->AktiverVindu(vindu);
        slot->fanget = 1;
        Vi_LeggTilHjorne(vindu, slot, x, y);
        omraade();
    };
    switch (melding) {
    case VI_VENSTRE_NED:
        fang();
        Vi_TegnGummistrikk(vindu, slot);
        slot->strikkTegnet = 1;
        return 1;
    case VI_MUS_FLYTT:
        if (d->antall > 0) {
            d->x[d->antall - 1] = x;
            d->y[d->antall - 1] = y;
        }
        if (slot->venstreNed) {
            Vi_TegnGummistrikk(vindu, slot);
            slot->strikkTegnet = 1;
        } else if (slot->midtreNed) {
            Vi_ForhandsvisPanorering(vindu, slot);
        }
        return 1;
    case VI_VENSTRE_OPP:
        Vi_FrigiMarkor();
        slot->fanget = 0;
        if (slot->venstreNed) {
            CLagAdmin* admin = HentLagAdmin();
            if (d->antall > 0 && !LJ_JobbKjorer() && admin) {
                double a1 = d->x[0], n1 = d->y[0], a2 = d->x[d->antall - 1], n2 = d->y[d->antall - 1];
                GM_NormaliserVindu(&a1, &n1, &a2, &n2);
                // Half the side of a click's box in terrain units: scale 5000 and 2 mm give 10, so
                // a drag under 20 in both directions counts as a click.
                const double b = ViMaalestokk() * PekeInnstillinger().Hent().PekeToleranseMm / 1000.0;
                ViPekeJobb jobb;
                {
                    std::lock_guard l(spLaas());
                    if (a2 - a1 < 2 * b && n2 - n1 < 2 * b) {
                        const std::array<double, 4> r{a1, n1, a2, n2};
                        // A click that overlaps the stored box keeps it. With b = 10, a click at
                        // (100, 200) stores 90, 190, 110, 210; one at (108, 205) reuses that box,
                        // while one at (130, 200) gets a new box around itself. jobb.x and jobb.y
                        // still carry the real corners.
                        if (!spOverlapper(r, g_spBoks)) {
                            const double ca = (a1 + a2) / 2, cn = (n1 + n2) / 2;
                            g_spBoks = {ca - b, cn - b, ca + b, cn + b};
                        }
                    } else {
                        g_spBoks = {a1, n1, a2, n2};
                    }
                    jobb.boks = g_spBoks;
                }
                d->ctrlVedSlipp = slot->control != 0;
                jobb.x = {a1, a2};
                jobb.y = {n1, n2};
                jobb.antall = d->antall;
                jobb.ctrl = d->ctrlVedSlipp;
                jobb.tegningAvbrutt = d->tegningAvbrutt;
                g_spKo(jobb);
            }
            slot->strikkTegnet = 0;
            d->antall = 0;
        }
        return 1;
    case VI_MIDTRE_NED:
        // Drawing is stopped before the snapshot, and whether one was cut short goes along in the
        // record to KoPlasser.
        d->tegningAvbrutt = v && v->AvbrytTegning();
        if (v)
            v->LagSkjermkopi();
        fang();
        return 1;
    case VI_MIDTRE_OPP:
        Vi_FrigiMarkor();
        slot->fanget = 0;
        if (slot->midtreNed && v && d->antall == 2)
            v->KoPlasser(*d); // the job gets its own copy
        d->antall = 0;
        return 1;
    default:
        return 0;
    }
}

void Vi_UtforPek(const ViPekeJobb& jobb)
{
    CLagAdmin* admin = HentLagAdmin();
    if (!admin || jobb.antall <= 0)
        return;
    std::optional<Treff> t = Pekesok().NesteTreff(jobb.x[0], jobb.y[0], jobb.x[1], jobb.y[1], jobb.ctrl ? 1 : 0);
    cAktGruppe& akt = AktGruppe();
    // A miss leaves the current group as it was, marked again only if the setting asks for it, and
    // shows the box searched.
    if (!t) {
        if (PekeInnstillinger().Hent().MarkerAlltid)
            akt.Marker();
        spTegnBoks(Pekesok().Sokeboks());
        HL_StatusFeil(u"Ingen funnet!", false);
        return;
    }
    if (akt.SettGruppe(t->base, &t->bgr, 1) && akt.LesGruppe()) {
        // The point is chosen from the centre of the box, which for a repeated click is that of
        // the earlier one.
        const double ca = (jobb.boks[0] + jobb.boks[2]) / 2, cn = (jobb.boks[1] + jobb.boks[3]) / 2;
        akt.SettPunktNr(Vi_NaermestePunkt(t->base, ca, cn));
        // A map picture's group: the group-information pane asks the
        // service about the pointed spot.
        if (t->lagType == LT_WMS)
            akt.SettPekepunkt(t->ost, t->nord);
    }
    akt.Oppdater();
    akt.Marker();
    akt.VisInfo(false);
    ViHoydeEtterGruppebytte();
}

bool Vi_PekPaaGruppe(double toleranseMm, double x, double y)
{
    CTirbo* fg = GF_Framgrunnsbase();
    if (!fg)
        return false;
    // Half the tolerance on each side: scale 5000 and 2 mm give d = 5, a box 10 wide.
    const double d = ViMaalestokk() * toleranseMm / 2000.0;
    LC_GEOSOK sok;
    fg->LC_SokOmr(&sok, x - d, y - d, x + d, y + d);
    // Of the groups that touch the box, the one whose nearest point is
    // nearest the position (the first on a tie): a line of another file
    // through the point clicked does not take it over.
    LC_BGR g, kandidat;
    bool funnet = false;
    double beste = 0;
    for (bool har = ForsteGyldigeGruppe(&sok, &kandidat); har; har = NesteGyldigeGruppe(&sok, &kandidat)) {
        LC_GR_PARA para;
        if (!fg->LC_RxGrRec(&kandidat, LC_LES_RB, &para) || !fg->LC_GrBerorerVindu(x - d, y - d, x + d, y + d))
            continue;
        const int32_t pnr = Vi_NaermestePunkt(fg, x, y);
        double a = x, n = y;
        if (pnr > 0)
            fg->LC_GetTK(pnr, &a, &n);
        // Squared distances order the same as real ones. A group without a nearest point gets
        // infinity, so a later one with a point beats it.
        const double avstand = pnr > 0 ? GM_AvstandKvadrat(x, y, a, n) : std::numeric_limits<double>::infinity();
        if (!funnet || avstand < beste) {
            funnet = true;
            beste = avstand;
            g = kandidat;
        }
    }
    fg->LC_AvsluttSok(&sok);
    cAktGruppe& akt = AktGruppe();
    if (funnet)
        akt.SettGruppe(fg, &g, 1);
    // The loop leaves the last candidate read in the buffer, not necessarily the nearest, so the
    // group is read again. When nothing was found this is the earlier current group, whose nearest
    // point is still updated.
    if (akt.LesGruppe()) {
        CTirbo* base = nullptr;
        akt.Hent(&base, nullptr);
        akt.SettPunktNr(Vi_NaermestePunkt(base, x, y));
    }
    akt.VisFilnavn();
    akt.VisLengdeAreal();
    return funnet;
}

std::u16string ViArealTekst(double a)
{
    // Each larger unit starts at 10: 9999 shows as 9999.0 m2, 10000 as 10.0 da and 10000000 as
    // 10.0 km2.
    if (a < 10000)
        return UT_Fmt(u"Areal: %.1lf m2.", a);
    if (a < 10000000)
        return UT_Fmt(u"Areal: %.1lf da.", a / 1000);
    return UT_Fmt(u"Areal: %.1lf km2.", a / 1000000);
}

void Vi_VisAreal(bool merk)
{
    cAktGruppe& akt = AktGruppe();
    int16_t navn = 0;
    std::u16string tekst;
    if (!akt.HentNavneNr(&navn)) {
        tekst = u"Ingen aktuell gruppe";
    } else if (navn != L_FLATE && navn != L_MULTIFLATE) {
        tekst = u"Aktuell gruppe er ikke flate";
    } else if (akt.LesGruppe()) {
        // The area is computed from the group just read into the base, so both it and the fill
        // depend on LesGruppe succeeding.
        CTirbo* base = nullptr;
        akt.Hent(&base, nullptr);
        tekst = ViArealTekst(base->LC_BeregnFlateareal());
        // The map draws the remembered marker point over the fill.
        if (merk)
            akt.FyllFlate();
    }
    HL_StatusFeil(tekst, false);
}
