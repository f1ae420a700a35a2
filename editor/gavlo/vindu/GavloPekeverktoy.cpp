/*
 * Mouse tools that turn pointing in the map into an area for the area-limit pane: a dragged
 * rectangle, a clicked polygon and the map sheet under the mouse. They are installed as functions
 * in the tool table and get their slot with each message. The rectangle and polygon tools keep
 * their points in the slot's data between messages, and strikkTegnet tells whether their outline
 * is on screen. A message first takes away the old outline, then changes points, then draws again.
 * A finished area goes to the registered pane in one call.
 */
#include "GavloPekeverktoy.h"

#include "CLagAdmin.h"
#include "CTirboTjenester.h"
#include "GavloAvgrensSide.h"
#include "Hjelpekoordinater.h"
#include "LC_Typer.h"
#include "Naermeste.h"
#include "Notify.h"
#include "Strikk.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "VinduVerktoy.h"
#include "cAktGruppe.h"
#include "cRegion.h"

#include <QString>

#include <array>
#include <string>

namespace {

// The polygon tool's points; the last one follows the mouse.
struct GavloPolygondata : ViVerktoydata {
    // Points 0 to antall - 1 are in use; the arrays have a fixed size, so the tool must close the
    // polygon before they run full.
    std::array<double, kGavloPolygonMaks> ost{};
    std::array<double, kGavloPolygonMaks> nord{};
    int16_t antall = 0;
    // Set once point 0 has a real position, by a mouse move or the first click; until then it is
    // only the 0, 0 of the reset.
    bool startet = false;
};

// The view's terrain is in the working system; an area without one carries
// -9999, which the pane refuses.
int16_t gavloPekArbeidsKoordsys()
{
    CLagAdmin* admin = HentLagAdmin();
    return admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999);
}

// The pane is looked up anew for each area; without one the area is dropped.
void gavloPekHandOver(const cRegion& region)
{
    if (IGavloAvgrensMottaker* panel = GavloAvgrensMottaker())
        panel->SettAvgrensning(region);
}

// One point is in use from the start, so that the first mouse move has a point to place.
void gavloPolygonNullstill(GavloPolygondata& d)
{
    d.antall = 1;
    d.ost[0] = d.nord[0] = 0.0;
    d.startet = false;
}

// Drawing the same points a second time removes the line, which is why the flag is toggled. The
// points must not change between the two calls.
void gavloPolygonTegn(VI_PEKEVERKTOY* slot, const GavloPolygondata& d)
{
    if (d.antall <= 0)
        return;
    ViStrikkLinje(d.ost.data(), d.nord.data(), d.antall, true);
    slot->strikkTegnet ^= 1;
}

// Hands the polygon over and makes the tool ready for the next one.
int gavloPolygonFerdig(GavloPolygondata& d)
{
    cRegion region;
    region.SettPolygon(d.antall, d.ost.data(), d.nord.data(), gavloPekArbeidsKoordsys());
    gavloPekHandOver(region);
    gavloPolygonNullstill(d);
    return 0;
}

// An exact comparison is enough, because a closing point is a copy of point 0.
bool gavloPolygonUlikStart(const GavloPolygondata& d, int16_t i) { return d.ost[i] != d.ost[0] || d.nord[i] != d.nord[0]; }

// The sheet at the position: its name, or the library's error text.
bool gavloKartbladVed(int16_t koordsys, int16_t sone, double nord, double ost, unsigned serie, unsigned mstk,
                      std::u16string& navn, std::u16string& feil)
{
    // Gives the name on true and the error text on false, leaving the other string as it was. The
    // buffers are one character longer than the lengths passed, and start zeroed, so the texts
    // stay terminated.
    const cKartbladKilde kilde = KartbladKilde();
    char tekst[51] = {};
    int16_t status = 0;
    if (kilde.kart && kilde.kart(koordsys, nord, ost, static_cast<int32_t>(serie), static_cast<int32_t>(mstk), sone, 50,
                                 tekst, &status) == 1) {
        navn = UT_TegnsettTilWString(std::string_view(tekst));
        return true;
    }
    if (kilde.kartFeil) {
        char f[257] = {};
        kilde.kartFeil(status, f, 256);
        feil = UT_TegnsettTilWString(std::string_view(f));
    } else {
        feil = u"kartbladbiblioteket er ikke lastet";
    }
    return false;
}

void gavloKartbladFeil(const std::u16string& tekst)
{
    plat::notify({plat::NotifyKind::Error, u"KOVLA, Pek kartblad", tekst, plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
}

} // namespace

void GavloInstallerPekeverktoy()
{
    cPekeverktoyTabell& t = ViVerktoy();
    // Held until the slots are filled, so that others who take the lock do not meet a
    // half-installed set of tools.
    std::lock_guard lock(t.Laas());
    if (VI_PEKEVERKTOY* s = t.Slot(kGavloVinduVerktoy)) {
        s->start = &Vi_StartVinduVerktoy;
        s->mus = &GavloVindu_Mus;
        s->slutt = &Vi_FrigiVerktoydata;
    }
    if (VI_PEKEVERKTOY* s = t.Slot(kGavloKartbladVerktoy)) {
        // The sheet tool works from the single message and keeps no data, so it needs neither
        // start nor end function.
        s->start = nullptr;
        s->mus = &GavloKartblad_Mus;
        s->slutt = nullptr;
    }
    if (VI_PEKEVERKTOY* s = t.Slot(kGavloPolygonVerktoy)) {
        s->start = &GavloPolygon_Start;
        s->mus = &GavloPolygon_Mus;
        s->slutt = &GavloPolygon_Slutt;
    }
}

int GavloVindu_Mus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    // Gives nullptr for an empty slot as well as for data of another tool; the message is then not
    // taken.
    auto* d = dynamic_cast<ViToHjorner*>(slot->data.get());
    if (!d)
        return 0;
    if (slot->strikkTegnet)
        Vi_TegnVindusramme(vindu, slot);
    switch (melding) {
    case VI_VENSTRE_NED:
        d->antall = 0;
        // Added twice so that the frame has both its corners from the press on; moves then only
        // overwrite the second one.
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_LeggTilHjorne(vindu, slot, x, y);
        Vi_KlippMarkor(vindu);
        if (cVerktoyVert* v = ViVerktoy().Vert())
            v->AktiverVindu(vindu);
        slot->fanget = 1;
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_MUS_FLYTT:
        if (d->antall == 2) {
            d->x[1] = x;
            d->y[1] = y;
            Vi_TegnVindusramme(vindu, slot);
        }
        return 1;
    case VI_VENSTRE_OPP: {
        // The cursor and the capture are released before the rectangle is tested, so a drag that
        // gives no area does not leave the mouse caught.
        Vi_FrigiMarkor();
        slot->fanget = 0;
        ViZoomResultat r;
        // Upper-left, upper-right, lower-right, lower-left on screen; the ring
        // runs right-top, right-bottom, left-bottom, left-top, so that it
        // stays upright on screen in a rotated view.
        if (slot->venstreNed && Vi_VerktoyRektangel(*d, r)) {
            const double ost[5] = {r.x[1], r.x[2], r.x[3], r.x[0], r.x[1]};
            const double nord[5] = {r.y[1], r.y[2], r.y[3], r.y[0], r.y[1]};
            cRegion region;
            region.SettPolygon(5, ost, nord, gavloPekArbeidsKoordsys());
            gavloPekHandOver(region);
        }
        // Without corners, moves draw no frame until the button is pressed again.
        d->antall = 0;
        return 1;
    }
    default:
        return 0;
    }
}

void GavloPolygon_Start(VI_PEKEVERKTOY* slot)
{
    auto d = std::make_unique<GavloPolygondata>();
    gavloPolygonNullstill(*d);
    slot->data = std::move(d);
    slot->strikkTegnet = 0;
    HL_StatusInfo(u"Pek på startpunkt for søkepolygon.");
}

int GavloPolygon_Mus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<GavloPolygondata*>(slot->data.get());
    if (!d)
        return 0;
    // Must come before the switch: the line can only be removed with the points it was drawn with.
    if (slot->strikkTegnet)
        gavloPolygonTegn(slot, *d);
    int16_t& n = d->antall;
    switch (melding) {
    case VI_MUS_FLYTT:
        if (n > 0) {
            d->startet = true;
            d->ost[n - 1] = x;
            d->nord[n - 1] = y;
            gavloPolygonTegn(slot, *d);
        }
        return 1;
    case VI_VENSTRE_NED: {
        if (n <= 0)
            return 0;
        // Shift closes from the last point, which already lies at the mouse after a move. The
        // start is appended unless the last point equals it.
        if (slot->shift) {
            if (gavloPolygonUlikStart(*d, n - 1) && n < kGavloPolygonMaks) {
                d->ost[n] = d->ost[0];
                d->nord[n] = d->nord[0];
                ++n;
            }
            return gavloPolygonFerdig(*d);
        }
        // One place is left, and the closing point needs it. The click therefore finishes the
        // polygon instead of adding a corner.
        if (n == kGavloPolygonMaks - 1) {
            if (gavloPolygonUlikStart(*d, n - 1)) {
                d->ost[n] = d->ost[0];
                d->nord[n] = d->nord[0];
                ++n;
            }
            return gavloPolygonFerdig(*d);
        }
        // The catch distance around the start follows the scale: at 5000 it is 15. A last point 8
        // east and 6 north of the start gives 64 + 36 = 100, below 225, and closes.
        const double t = 0.003 * ViMaalestokk();
        const double de = d->ost[n - 1] - d->ost[0], dn = d->nord[n - 1] - d->nord[0];
        if (n >= 3 && de * de + dn * dn < t * t) {
            // The point at the mouse is moved onto the start rather than a new one added: with
            // three fixed corners and the fourth at the mouse, the area gets four points, the last
            // equal to the first.
            d->ost[n - 1] = d->ost[0];
            d->nord[n - 1] = d->nord[0];
            HL_StatusInfo(u"");
            return gavloPolygonFerdig(*d);
        }
        // A click without a move before it must place point 0 itself.
        if (!d->startet) {
            d->ost[0] = x;
            d->nord[0] = y;
            d->startet = true;
        }
        if (n < kGavloPolygonMaks) {
            // The new point starts at the click and follows the mouse, while the one before it is
            // now fixed.
            d->ost[n] = x;
            d->nord[n] = y;
            ++n;
        }
        HL_StatusInfo(UT_Fmt(u"Gi neste punkt. (%hd/%hd)  [Shift]+[V-mus]=lukk", n, kGavloPolygonMaks));
        gavloPolygonTegn(slot, *d);
        return 1;
    }
    default:
        // The line was removed above, so it is drawn again for messages the tool does not use.
        if (n > 0)
            gavloPolygonTegn(slot, *d);
        return 0;
    }
}

// The line is removed while the points still exist; after the reset it could not be drawn over.
void GavloPolygon_Slutt(VinduId, VI_PEKEVERKTOY* slot)
{
    if (slot->strikkTegnet)
        if (auto* d = dynamic_cast<GavloPolygondata*>(slot->data.get()))
            gavloPolygonTegn(slot, *d);
    slot->data.reset();
}

int GavloKartblad_Mus(VinduId, uint32_t melding, VI_PEKEVERKTOY*, double x, double y)
{
    if (melding != VI_MUS_FLYTT && melding != VI_VENSTRE_NED)
        return 0;
    CTirbo* base = nullptr;
    LC_BGR bgr{};
    LC_FILADM* fil = AktGruppe().Hent(&base, &bgr) ? AktGruppe().HentFil() : nullptr;
    if (!fil)
        return 0;
    // Without a pane both keep this value, which gavloKartbladVed casts to -1 for the library.
    unsigned serie = static_cast<unsigned>(-1), mstk = static_cast<unsigned>(-1);
    if (IGavloAvgrensMottaker* panel = GavloAvgrensMottaker())
        panel->HentPektKartblad(serie, mstk);
    const int16_t filSys = fil->TransPar.Koordsys;
    const double nord = y, ost = x;
    std::u16string navn, feil;
    // A move only informs: a sheet that cannot be found is reported in the status line, while a
    // click shows an error message.
    if (melding == VI_MUS_FLYTT) {
        if (gavloKartbladVed(filSys, 0, nord, ost, serie, mstk, navn, feil))
            HL_StatusInfo(UT_Fmt(u"n%.0f  ø%.0f (%s) ", nord, ost, navn));
        else
            HL_StatusInfo(UT_Fmt(u"n%.0f  ø%.0f (Kartblad kan ikke beregnes - %s) ", nord, ost, feil));
        return 1;
    }
    // The EUREF89 UTM zones 32-35 are searched as the ED50 codes of the same
    // zones.
    const int16_t sone = (filSys >= 22 && filSys <= 25) ? static_cast<int16_t>(filSys + 10) : filSys;
    if (!gavloKartbladVed(filSys, sone, nord, ost, serie, mstk, navn, feil)) {
        gavloKartbladFeil(UT_Fmt(u"Klarer ikke å beregne kartblad.\n(%s)\nUtenfor kartseriens dekningsområde?\nAvbryter!",
                                 feil));
        return 1;
    }
    HL_StatusInfo(UT_Fmt(u"n%.0f  ø%.0f (%s) ", nord, ost, navn));
    std::array<double, 4> hjOst{}, hjNord{};
    // Starts as the system the sheet was searched in, 33 for a file in 23. A value of 0 or less
    // after the call counts as failure.
    int16_t koordsys = sone;
    if (!ViHjelpekoordinater(navn, koordsys, nullptr, hjOst, hjNord) || koordsys <= 0) {
        gavloKartbladFeil(UT_Fmt(u"Klarer ikke å beregne hjørnekoordinater for kartblad: %s \nAvbryter!", navn));
        return 1;
    }
    // The last two corners change places in both arrays alike, so that the outline runs round the
    // sheet instead of crossing itself.
    std::swap(hjOst[2], hjOst[3]);
    std::swap(hjNord[2], hjNord[3]);
    // The corners are in the system they were computed in.
    cRegion region;
    region.SettPolygon(4, hjOst.data(), hjNord.data(), koordsys);
    gavloPekHandOver(region);
    if (IGavloAvgrensMottaker* panel = GavloAvgrensMottaker())
        panel->SettTastetKartblad(QString::fromStdU16String(navn));
    return 1;
}
