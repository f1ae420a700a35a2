/*
 * Measures length, radius, distance and area, on the current group or from clicks in the map, and
 * writes the result to the status line. In the distance tool each accepted click queues a job with
 * a copy of the measurement, and the first job answers on the UI thread to open the second point.
 * The area tool collects its points directly in the mouse calls, and its end function fills and
 * reports a finished polygon. In both tools the last point in the record follows the pointer until
 * a click settles it. Their start calls take a picture copy that redraws restore and the end calls
 * release.
 */
#include "Maaleverktoy.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "Naermeste.h"
#include "StandardPek.h"
#include "Strikk.h"
#include "UT_Format.h"
#include "VisJobb.h"
#include "cAktGruppe.h"

namespace {

// The slot where distanseForsteSvar looks for the running measurement; it must match the distance
// tool's place in the tool table.
constexpr int32_t kMaalDistanseSlot = 5;

// Gives each started measurement its own number, so an answer from an earlier one can be told
// apart.
std::atomic<uint64_t> maalKjoringer{0};

// The highlight of the current group kept while it is drawn, and the marker.
void maalMarkerAktuell()
{
    AktGruppe().Marker(1);
}

void distanseTegnStrikk(VI_PEKEVERKTOY* slot, const ViDistansedata& d, bool snappet, int32_t kp)
{
    ViToPunktStrikk(slot, d, snappet, kp,
                    UT_Fmt(u"Avst.: %.3fm - Pek på andre punkt", GM_Avstand(d.ost[0], d.nord[0], d.ost[1], d.nord[1])));
}

// The group at the point made current (with a left click without Ctrl) and
// the point moved onto its current point; true when moved.
bool distansePlukk(bool velgGruppe, double& ost, double& nord)
{
    // The flag is tested first, so a click with Ctrl does not change the current group.
    if (!velgGruppe || !Vi_PekPaaGruppe(PekeInnstillinger().Hent().PekeToleranseMm, ost, nord))
        return false;
    cAktGruppe& akt = AktGruppe();
    akt.VisInfo(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ViStrikkGjenopprett();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    int32_t pnr = 0;
    // Point numbers count from 1. Without a current point the clicked position is kept, although
    // the group has already been made current.
    if (!akt.Hent(&base, &bgr, nullptr, &pnr) || !base || pnr < 1 || !akt.LesGruppe())
        return false;
    base->LC_GetTK(pnr, &ost, &nord);
    return true;
}

// The first point fixed by the job, written into the tool's record on the UI
// thread when the tool still runs the same measurement.
void distanseForsteSvar(const ViDistansedata& svar)
{
    cPekeverktoyTabell& t = ViVerktoy();
    // The lock is held through both the tests and the writing, so the record is not swapped in
    // between by others who take it.
    std::lock_guard lock(t.Laas());
    if (t.Aktuelt() != kMaalDistanseSlot)
        return;
    VI_PEKEVERKTOY* slot = t.Slot(kMaalDistanseSlot);
    auto* d = slot ? dynamic_cast<ViDistansedata*>(slot->data.get()) : nullptr;
    // The job may answer late. If the tool was restarted as run 8, an answer from run 7 is
    // dropped, as is one arriving when the first point is already settled.
    if (!d || d->kjoring != svar.kjoring || d->antall != 1)
        return;
    // Both points start at the answered position, so the line has no length until the pointer
    // moves.
    d->ost[0] = d->ost[1] = svar.ost[0];
    d->nord[0] = d->nord[1] = svar.nord[0];
    d->snappetForste = svar.snappetForste;
    // From here mouse moves change the second point, and clearing venter lets the next click
    // through.
    d->antall = 2;
    d->venter = false;
    HL_StatusInfo(u"Pek på andre punkt.");
}

} // namespace

std::u16string ViLengdeTekst(double flat, const double* skraa)
{
    if (skraa) {
        // The slope length picks the unit for both numbers: slope 10020 and flat 9990 give
        // "skrå:10.020km flat:9.990km".
        if (*skraa < 10000)
            return UT_Fmt(u"Lengde: skrå:%.3fm flat:%.3fm", *skraa, flat);
        return UT_Fmt(u"Lengde: skrå:%.3fkm flat:%.3fkm", *skraa / 1000, flat / 1000);
    }
    if (flat < 10000)
        return UT_Fmt(u"Lengde: flat:%.3fm", flat);
    return UT_Fmt(u"Lengde: flat:%.3fkm", flat / 1000);
}

std::u16string ViRadiusTekst(double radius)
{
    // The change to kilometres comes at 100000, ten times later than for lengths: 99999 is still
    // shown in metres.
    if (radius < 100000)
        return UT_Fmt(u"Radius: %.3fm", radius);
    return UT_Fmt(u"Radius: %.3fkm", radius / 1000);
}

std::u16string ViDistanseTekst(double retningGon, double avstand, bool snappetForste, bool snappetAndre)
{
    const char16_t* m = snappetForste && snappetAndre ? u"Retn.: %.2fgon, Avst.: %.3fm    (Snappet begge punkt)"
                        : snappetForste               ? u"Retn.: %.2fgon, Avst.: %.3fm    (Snappet første punkt)"
                        : snappetAndre                ? u"Retn.: %.2fgon, Avst.: %.3fm    (Snappet andre punkt)"
                                                      : u"Retn.: %.2fgon, Avst.: %.3fm ";
    std::u16string t = UT_Fmt(m, retningGon, avstand);
    // The text is cut to 79 characters, so a very long distance loses the end of the snap note
    // first.
    if (t.size() > 79)
        t.resize(79);
    return t;
}

std::u16string ViArealFerdigTekst(double areal)
{
    // 9999 is shown as 9999.0 m2, 10000 as 10.0 da and 10000000 as 10.0 km2; each limit itself
    // belongs to the larger unit.
    if (areal < 10000)
        return UT_Fmt(u"Areal: %.1lf m2 - ferdig", areal);
    if (areal < 10000000)
        return UT_Fmt(u"Areal: %.1lf da - ferdig", areal / 1000);
    return UT_Fmt(u"Areal: %.1lf km2 - ferdig", areal / 1000000);
}

void ViSnappPosisjon(VI_PEKEVERKTOY* slot, double& x, double& y, bool& snappet, int32_t& kp)
{
    double h = 0;
    // The results are cleared first, so the caller has defined values even if the snap leaves them
    // alone. x and y are changed in place.
    snappet = false;
    kp = 0;
    Vi_Snapp(nullptr, 0, false, slot->control != 0, slot->shiftOgControl != 0, &x, &y, &snappet, &h, &kp);
}

void ViToPunktStrikk(VI_PEKEVERKTOY* slot, const ViDistansedata& d, bool snappet, int32_t kp,
                     const std::u16string& tekst)
{
    ViStrikkGjenopprett();
    // With one point there is no line to draw and the text is not shown, so the status line keeps
    // its prompt.
    if (d.antall == 2) {
        ViStrikkLinje(d.ost, d.nord, 2, true);
        Vi_TegnSnappmerke(d.ost[1], d.nord[1], kp, snappet);
        HL_StatusInfo(tekst);
    } else {
        Vi_TegnSnappmerke(d.ost[0], d.nord[0], kp, snappet);
    }
    slot->strikkTegnet ^= 1;
}

void VisLengde()
{
    cAktGruppe& akt = AktGruppe();
    if (!akt.LesGruppe())
        return;
    CTirbo* base = nullptr;
    if (!akt.Hent(&base, nullptr) || !base)
        return;
    const double flat = base->LC_BeregnLengde();
    double skraa = 0;
    const bool harSkraa = base->LC_BeregnLengde3D(&skraa);
    // Without a 3D length a null pointer is passed, and the text then gives the flat length alone.
    HL_StatusFeil(ViLengdeTekst(flat, harSkraa ? &skraa : nullptr), false);
    maalMarkerAktuell();
}

void VisRadius()
{
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_GR_PARA para;
    // The order matters: Hent fills para before the geometry type is read from it, and a failed
    // step falls through to the same message.
    if (!akt.LesGruppe() || !akt.Hent(&base, nullptr, &para) || !base ||
        (para.sGrNavn != L_BUEP && para.sGrNavn != L_SIRKELP)) {
        HL_StatusFeil(u"Radiusberegning utføres kun for geometritypene BUEP/SIRKELP.", false);
        return;
    }
    double a = 0, n = 0, r = 0, start = 0, sveip = 0;
    int16_t feil = 0;
    base->LC_BeregnBue(0, &a, &n, &r, &start, &sveip, &feil);
    HL_StatusFeil(ViRadiusTekst(r), false);
    maalMarkerAktuell();
}

void VisArealAktuell()
{
    Vi_VisAreal(true);
}

// ---- the distance tool

void Vi_DistanseStart(VI_PEKEVERKTOY* slot)
{
    auto d = std::make_unique<ViDistansedata>();
    d->kjoring = ++maalKjoringer;
    // Replaces the record of an earlier measurement, whose run number no longer matches from then
    // on.
    slot->data = std::move(d);
    slot->strikkTegnet = 0;
    HL_StatusInfo(u"Pek på første punkt.");
    ViStrikkTaKopi();
}

int Vi_DistanseMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViDistansedata*>(slot->data.get());
    if (!d)
        return 0;
    switch (melding) {
    case VI_MUS_FLYTT: {
        bool snappet = false;
        int32_t kp = 0;
        ViSnappPosisjon(slot, x, y, snappet, kp);
        if (d->antall >= 1) {
            // The index follows the stage: with antall 1 the move changes point 0, with antall 2
            // it changes point 1.
            d->ost[d->antall - 1] = x;
            d->nord[d->antall - 1] = y;
            distanseTegnStrikk(slot, *d, snappet, kp);
        }
        return 1;
    }
    case VI_VENSTRE_NED: {
        // A click while the first point is being worked out is swallowed, or two jobs would answer
        // for the same point.
        if (d->venter)
            return 1;
        // Ctrl means background snapping, so the job then keeps the position instead of picking a
        // group.
        d->velgGruppe = slot->control == 0;
        if (d->antall == 1) {
            // The job works on its own copy and answers on the UI thread.
            d->venter = true;
            ViKoJobb(u"Vise distanse", [kopi = *d] { VisDistanseJobb(kopi); });
        } else {
            // The copy must come first, since the reset deletes what d points to. After it, mouse
            // calls find no record and return 0, which keeps the line from being redrawn while the
            // job finishes.
            const ViDistansedata kopi = *d;
            slot->data.reset();
            ViKoJobb(u"Vise distanse", [kopi] { VisDistanseJobb(kopi); });
        }
        return 1;
    }
    default:
        if (d->antall >= 1)
            distanseTegnStrikk(slot, *d, false, 0);
        return 0;
    }
}

void Vi_DistanseSlutt(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    Vi_AvsluttPanorering(vindu, slot);
    ViStrikkSlippKopi();
}

void VisDistanseJobb(ViDistansedata d)
{
    if (d.antall == 1) {
        // The pick stands on the left so that it is carried out even when the mouse move had
        // already snapped; either one sets the flag.
        d.snappetForste = distansePlukk(d.velgGruppe, d.ost[0], d.nord[0]) || d.snappetForste;
        // The answer is captured by value because this function may have returned before the UI
        // thread runs it.
        ViPaaUi([d] { distanseForsteSvar(d); });
        return;
    }
    d.snappetAndre = distansePlukk(d.velgGruppe, d.ost[1], d.nord[1]) || d.snappetAndre;
    const double avstand = GM_Avstand(d.ost[0], d.nord[0], d.ost[1], d.nord[1]);
    // The direction is taken from the first point to the second, so swapping the clicks changes it
    // while the distance stays the same.
    const double retning = GM_RetningGon(d.ost[0], d.nord[0], d.ost[1], d.nord[1]);
    ViStrikkMerke(d.ost[0], d.nord[0], d.snappetForste);
    ViStrikkMerke(d.ost[1], d.nord[1], d.snappetAndre);
    ViStrikkLinje(d.ost, d.nord, 2, false);
    HL_StatusFeil(ViDistanseTekst(retning, avstand, d.snappetForste, d.snappetAndre), false);
    // Reached only after the second point; the first job returns earlier and leaves the tool
    // running.
    Vi_NullstillPekeverktoy();
}

// ---- the area tool

namespace {

void arealTegnStrikk(VI_PEKEVERKTOY* slot, const ViArealdata& d, bool snappet, int32_t kp)
{
    ViStrikkGjenopprett();
    // Draws all points including the moving one. antall must be at least 1, as the mark below uses
    // index antall - 1.
    ViStrikkLinje(d.ost.data(), d.nord.data(), d.antall, false);
    Vi_TegnSnappmerke(d.ost[static_cast<size_t>(d.antall - 1)], d.nord[static_cast<size_t>(d.antall - 1)], kp,
                      snappet);
    slot->strikkTegnet ^= 1;
}

void arealFerdig(ViArealdata& d)
{
    // Set before the reset, because Vi_ArealSlutt uses it to tell a finished polygon from an
    // aborted one. Callers return at once afterwards and do not touch the record again.
    d.ferdig = true;
    Vi_NullstillPekeverktoy();
}

// Closes the polygon with point 0 unless its last point is point 0.
void arealLukk(ViArealdata& d)
{
    const size_t s = static_cast<size_t>(d.antall - 1);
    // Three points A, B and C become A, B, C, A. A single point equals point 0 and is left alone,
    // as is a list that is already full.
    if (d.antall < kViArealMaks && (d.ost[s] != d.ost[0] || d.nord[s] != d.nord[0])) {
        d.ost[s + 1] = d.ost[0];
        d.nord[s + 1] = d.nord[0];
        ++d.antall;
    }
}

} // namespace

void Vi_ArealStart(VI_PEKEVERKTOY* slot)
{
    slot->data = std::make_unique<ViArealdata>();
    slot->strikkTegnet = 0;
    HL_StatusInfo(PekeInnstillinger().Hent().AutoSnapp
                      ? u"Gi startpunkt arealberegning. ([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=ikke snapp)"
                      : u"Gi startpunkt arealberegning. ([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=snapp framgrunn)");
    ViStrikkTaKopi();
}

int Vi_ArealMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViArealdata*>(slot->data.get());
    if (!d || d->antall < 1)
        return 0;
    const size_t sist = static_cast<size_t>(d->antall - 1);
    switch (melding) {
    case VI_MUS_FLYTT: {
        bool snappet = false;
        int32_t kp = 0;
        ViSnappPosisjon(slot, x, y, snappet, kp);
        // Moves overwrite the last point instead of adding one, so the count grows only on clicks.
        d->ost[sist] = x;
        d->nord[sist] = y;
        arealTegnStrikk(slot, *d, snappet, kp);
        return 1;
    }
    case VI_VENSTRE_NED:
        if (slot->shift) {
            // The moving point is dropped.
            --d->antall;
            // Keeps point 0 in place when Shift is used on the very first click, since arealLukk
            // reads the last point.
            if (d->antall < 1)
                d->antall = 1;
            arealLukk(*d);
            arealFerdig(*d);
            return 0;
        }
        // The last place in the arrays is kept for the closing point, so the polygon is closed
        // while one is still free.
        if (d->antall == kViArealMaks - 1) {
            arealLukk(*d);
            arealFerdig(*d);
            return 0;
        }
        // Closing by a click near the start needs at least three points, counting the moving one.
        if (d->antall >= 3) {
            // A scale value of 1000 gives a limit of 3, compared as 9 against the squared
            // distance, which spares a square root.
            const double grense = ViMaalestokk() * 0.003;
            if (GM_AvstandKvadrat(d->ost[sist], d->nord[sist], d->ost[0], d->nord[0]) < grense * grense) {
                // The point is moved exactly onto point 0, which closes the polygon without adding
                // another.
                d->ost[sist] = d->ost[0];
                d->nord[sist] = d->nord[0];
                arealFerdig(*d);
                return 0;
            }
        }
        if (d->antall < kViArealMaks) {
            // The point being settled keeps the position from the last move, snap included; the
            // click position only starts the next moving point.
            d->ost[sist + 1] = x;
            d->nord[sist + 1] = y;
            ++d->antall;
        }
        // The count includes the moving point, so the first click shows 2.
        HL_StatusInfo(UT_Fmt(PekeInnstillinger().Hent().AutoSnapp
                                 ? u"Gi neste punkt. (%hd/%hd) ([Shift]+[V-mus]=lukk, [Ctrl]=snapp bakgrunn, "
                                   u"[Shift]+[Ctrl]=ikke snapp)"
                                 : u"Gi neste punkt. (%hd/%hd) ([Shift]+[V-mus]=lukk, [Ctrl]=snapp bakgrunn, "
                                   u"[Shift]+[Ctrl]=snapp framgrunn)",
                             d->antall, kViArealMaks));
        arealTegnStrikk(slot, *d, false, 0);
        return 1;
    default:
        arealTegnStrikk(slot, *d, false, 0);
        return 0;
    }
}

void Vi_ArealSlutt(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    auto* d = dynamic_cast<ViArealdata*>(slot->data.get());
    // Removes the moving outline before the finished area is filled or the tool is left.
    ViStrikkGjenopprett();
    if (d && d->ferdig) {
        ViStrikkFyltPolygon(d->ost.data(), d->nord.data(), d->antall);
        HL_StatusFeil(ViArealFerdigTekst(GM_PolygonAreal(d->ost.data(), d->nord.data(), d->antall)), false);
    } else {
        HL_StatusFeil(u"Arealberegning avbrutt", false);
    }
    // The record is freed only after the polygon has been filled and its area computed, as d
    // points into it.
    Vi_FrigiVerktoydata(vindu, slot);
    ViStrikkSlippKopi();
}
