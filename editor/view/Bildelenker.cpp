/*
 * Opens web viewers for street and road images at positions the user points out on the map. A
 * mouse tool gathers one or two points, the host is read from the registry and checked, the
 * position is turned into latitude and longitude, and the finished link goes to the opener. The
 * host check and the conversion return an empty optional on failure, which ends the chain with a
 * message in the status bar. Both tools share the opener, which can be replaced at run time and is
 * therefore guarded by a mutex.
 */
#include "Bildelenker.h"

#include <mutex>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "GM_Geometri.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "Maaleverktoy.h"
#include "Naermeste.h"
#include "RegStore.h"
#include "Strikk.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "WebTekst.h"

namespace {

std::mutex blAapnerLaas;
std::function<bool(std::u16string_view)> blAapner;

// The user's root is asked before the machine's, and the first non-empty text wins. A value that
// exists but is empty, or holds neither kind of string, therefore does not hide the machine's
// setting. An empty result means that neither root had a usable value.
std::u16string blLesVert(std::u16string_view navn)
{
    auto& reg = plat::RegStore::instance();
    for (const plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = reg.getValue(rot, kViBildelenkeNokkel, navn);
        if (!v)
            continue;
        std::u16string s;
        if (const auto* t = std::get_if<std::u16string>(&v->data))
            s = *t;
        else if (const auto* b = std::get_if<std::string>(&v->data))
            s = UT_DekodLinje(*b);
        if (!s.empty())
            return s;
    }
    return {};
}

// The host of the setting, or none with the reason in the status bar.
std::optional<std::u16string> blVert(std::u16string vert, const char16_t* navn)
{
    if (vert.empty()) {
        HL_StatusFeil(UT_Fmt(u"Adressen til bildetjenesten er ikke satt (innstillingen \"%s\").", navn), false);
        return std::nullopt;
    }
    if (!WebErVert(vert)) {
        HL_StatusFeil(UT_Fmt(u"Ugyldig adresse til bildetjenesten i innstillingen \"%s\": \"%s\".", navn, vert),
                      false);
        return std::nullopt;
    }
    return vert;
}

void retningTegnStrikk(VI_PEKEVERKTOY* slot, const ViDistansedata& d, bool snappet, int32_t kp)
{
    ViToPunktStrikk(slot, d, snappet, kp,
                    UT_Fmt(u"Retning (Gon): %.3f - Pek på andre punkt",
                           GM_RetningGon(d.ost[0], d.nord[0], d.ost[1], d.nord[1])));
}

// -9999 stands for no layer administration. ViTilGeografisk tests for the same number, so the two
// must change together.
int16_t blArbeidssystem()
{
    CLagAdmin* admin = HentLagAdmin();
    return admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999);
}

struct VegbildeData : ViVerktoydata {
    double ost = 0;
    double nord = 0;
    // False until a mouse move has stored a position; until then ost and nord are plain zeros, not
    // a place to open.
    bool satt = false;
};

} // namespace

ViBildetjenere ViHentBildetjenere()
{
    return {blLesVert(u"Gatebildetjener"), blLesVert(u"Vegbildetjener")};
}

// Turns the direction from gon, 400 to the full circle, into degrees: 100 gon gives 90.00 and 250
// gon gives 225.00. The host is put into the link as it stands, so it must be checked beforehand;
// the mouse handler does this with blVert.
std::u16string ViGatebildeUrl(std::u16string_view vert, double bredde, double lengde, double retningGon)
{
    return UT_Fmt(u"https://%s/maps?q=&layer=c&cbll=%.7f,%.7f&cbp=11,%.2f,0,0,5", vert, bredde, lengde,
                  retningGon / 400.0 * 360.0);
}

std::u16string ViVegbildeUrl(std::u16string_view vert, double bredde, double lengde)
{
    return UT_Fmt(u"https://%s/?view=image&lat=%.10f&lng=%.10f&radius=50&requester=KOVLA", vert, bredde, lengde);
}

std::optional<std::pair<double, double>> ViTilGeografisk(int16_t koordsys, double ost, double nord)
{
    if (koordsys == -9999) {
        HL_StatusFeil(u"Ingen data med koordinatsystem: posisjonen kan ikke gjøres om til geografiske koordinater.",
                      false);
        return std::nullopt;
    }
    CZozoTransHolder* trans = KartbladKilde().trans;
    if (!trans || !trans->HarZozoTrans()) {
        HL_StatusFeil(u"Koordinattransformasjonen er ikke lastet: posisjonen kan ikke gjøres om til geografiske "
                      u"koordinater.",
                      false);
        return std::nullopt;
    }
    int16_t til = 84;
    int16_t status = 0;
    double n = 0, e = 0;
    // The transformation takes north before east, the reverse of this function's parameters, and
    // answers in the same order. With the answer in seconds of arc, n = 216000 becomes latitude 60
    // degrees below.
    trans->TransZozo2D(koordsys, nord, ost, &til, &n, &e, &status);
    if (status > 0) {
        HL_StatusFeil(UT_Fmt(u"Transformasjonsrutine støtter ikke KOORDSYS %d (feil nr. %d): ingenting åpnes.", 84,
                             static_cast<int>(status)),
                      false);
        return std::nullopt;
    }
    double bredde = 0, lengde = 0;
    GM_SekTilGrader(n, e, &bredde, &lengde);
    return std::pair{bredde, lengde};
}

void ViSettLenkeAapner(std::function<bool(std::u16string_view)> aapner)
{
    std::lock_guard lock(blAapnerLaas);
    blAapner = std::move(aapner);
}

bool ViAapneLenke(std::u16string_view lenke)
{
    // The opener is copied under the lock and called after the lock is released. A slow opener
    // then holds up no other thread, and one that calls ViSettLenkeAapner does not lock the mutex
    // twice, which std::mutex does not allow on one thread.
    std::function<bool(std::u16string_view)> a;
    {
        std::lock_guard lock(blAapnerLaas);
        a = blAapner;
    }
    return a ? a(lenke) : AapneDokument(lenke);
}

// ---- street images

void Vi_StreetViewStart(VI_PEKEVERKTOY* slot)
{
    // The distance tool's record and start.
    Vi_DistanseStart(slot);
}

// antall tells which point follows the cursor: at 1 the start point, at 2 the point to look
// towards. The click at 1 fixes the start and moves on to 2; the next one opens the link. Returns
// 0 when the slot holds another kind of data.
int Vi_StreetViewMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<ViDistansedata*>(slot->data.get());
    if (!d)
        return 0;
    const auto flytt = [&] {
        bool snappet = false;
        int32_t kp = 0;
        ViSnappPosisjon(slot, x, y, snappet, kp);
        if (d->antall >= 1) {
            d->ost[d->antall - 1] = x;
            d->nord[d->antall - 1] = y;
            retningTegnStrikk(slot, *d, snappet, kp);
        }
    };
    switch (melding) {
    case VI_MUS_FLYTT: flytt(); return 1;
    case VI_VENSTRE_NED: {
        if (d->antall == 1) {
            retningTegnStrikk(slot, *d, false, 0);
            d->ost[1] = d->ost[0];
            d->nord[1] = d->nord[0];
            d->antall = 2;
            HL_StatusInfo(u"Pek på andre punkt for å angi retning");
            flytt();
            return 1;
        }
        ViStrikkGjenopprett();
        const double retning = GM_RetningGon(d->ost[0], d->nord[0], d->ost[1], d->nord[1]);
        ViStrikkLinje(d->ost, d->nord, 2, true);
        HL_StatusFeil(u"Åpner punkt i Street view...", false);
        const std::optional<std::u16string> vert = blVert(ViHentBildetjenere().gatebilde, u"Gatebildetjener");
        // Without a host the conversion is not tried, so its message cannot replace the one from
        // blVert.
        const auto geo = vert ? ViTilGeografisk(blArbeidssystem(), d->ost[0], d->nord[0]) : std::nullopt;
        if (geo) {
            ViAapneLenke(ViGatebildeUrl(*vert, geo->first, geo->second, retning));
            HL_StatusFeil(u"Street view åpnet i nettleser...", false);
        }
        Vi_NullstillPekeverktoy();
        return 1;
    }
    default:
        if (d->antall > 0)
            retningTegnStrikk(slot, *d, false, 0);
        return 0;
    }
}

void Vi_StreetViewSlutt(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    Vi_FrigiVerktoydata(vindu, slot);
    ViStrikkSlippKopi();
}

// ---- road images

void Vi_VegbilderStart(VI_PEKEVERKTOY* slot)
{
    // The fresh record has satt false, so a position from an earlier run is not reused.
    slot->data = std::make_unique<VegbildeData>();
    slot->strikkTegnet = 0;
    HL_StatusInfo(u"Pek på punkt, for å starte Vegbilder.");
}

int Vi_VegbilderMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    auto* d = dynamic_cast<VegbildeData*>(slot->data.get());
    if (!d)
        return 0;
    switch (melding) {
    case VI_MUS_FLYTT: {
        bool snappet = false;
        int32_t kp = 0;
        ViSnappPosisjon(slot, x, y, snappet, kp);
        d->ost = x;
        d->nord = y;
        d->satt = true;
        return 1;
    }
    case VI_VENSTRE_NED: {
        // A click without a move before it takes the click's position.
        if (!d->satt) {
            d->ost = x;
            d->nord = y;
        }
        HL_StatusFeil(u"Åpner Vegbilder...", false);
        const std::optional<std::u16string> vert = blVert(ViHentBildetjenere().vegbilde, u"Vegbildetjener");
        const auto geo = vert ? ViTilGeografisk(blArbeidssystem(), d->ost, d->nord) : std::nullopt;
        if (geo) {
            ViAapneLenke(ViVegbildeUrl(*vert, geo->first, geo->second));
            HL_StatusFeil(u"Vegbilder åpnet i nettleser...", false);
        }
        // Reached after a failure as well, so the tool is reset whether or not a link was opened.
        Vi_NullstillPekeverktoy();
        return 1;
    }
    default: return 0;
    }
}

void Vi_VegbilderSlutt(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    Vi_FrigiVerktoydata(vindu, slot);
}
