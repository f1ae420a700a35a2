/*
 * Turns a pointer position into status-line text, either as coordinates with a map sheet or as the
 * red, green and blue of the pixel drawn there. A mouse move is snapped, transformed if the
 * display system differs from the working system, and looked up in the map-sheet source before the
 * text is shown and the snap mark drawn. The display choice is one shared value that is read anew
 * at each move. The coordinate tool needs its start call first, since that takes the picture copy
 * which later moves restore and a left click releases.
 */
#include "Koordinatavlesning.h"

#include <cmath>

#include "CLagAdmin.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "DelteVerdier.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "Hjelpekoordinater.h"
#include "Maaleverktoy.h"
#include "Naermeste.h"
#include "Strikk.h"
#include "Surface.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "cTegneflate.h"

namespace {

cDelt<ViKoordinatvisning>& kaVisning()
{
    static cDelt<ViKoordinatvisning> v;
    return v;
}

const char16_t* kaSnapptekst(bool autoSnapp)
{
    return autoSnapp ? u"([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=ikke snapp)"
                     : u"([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=snapp framgrunn)";
}

int16_t kaArbeidssystem()
{
    CLagAdmin* admin = HentLagAdmin();
    // -9999 stands for "no layer administration"; Vi_KoordinatMus tests for it and ignores the
    // mouse.
    return admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999);
}

void kaMerke(VI_PEKEVERKTOY* slot, bool snappet, int32_t kp)
{
    // The picture is restored before the new mark is drawn, or the mark from the previous move
    // would stay behind.
    ViStrikkGjenopprett();
    Vi_TegnSnappmerke(slot->sisteX, slot->sisteY, kp, snappet);
    slot->strikkTegnet ^= 1;
}

} // namespace

void ViSettKoordinatvisning(const ViKoordinatvisning& v)
{
    kaVisning().Sett(v);
}

ViKoordinatvisning ViHentKoordinatvisning()
{
    return kaVisning().Hent();
}

bool ViGeografiskKoordsys(int16_t k)
{
    return k == 9 || k == 50 || k == 84 || k == 87 || k == 184;
}

std::optional<std::u16string> ViKoordinatTekst(const cKartbladKilde& kilde, int16_t arbeid,
                                               const ViKoordinatvisning& visning, double ost, double nord,
                                               bool autoSnapp)
{
    // With koordsys 0 and working system 22, maal is 22, so no transformation runs and the prefix
    // stays a single space.
    const int16_t maal = visning.koordsys != 0 ? visning.koordsys : arbeid;
    // Only 22 to 25 are shifted for the lookup, so 23 is passed as 33 while 84 stays 84.
    const int16_t sone = (maal >= 22 && maal <= 25) ? static_cast<int16_t>(maal + 10) : maal;
    std::u16string prefiks = u" ";
    if (maal != arbeid) {
        int16_t til = maal, status = 0;
        double n = 0, e = 0;
        // Without a transformation the position would pass for one in the
        // display system.
        if (kilde.trans && kilde.trans->HarZozoTrans())
            kilde.trans->TransZozo2D(arbeid, nord, ost, &til, &n, &e, &status);
        else
            status = 1;
        // Only a status above zero refuses the position. The caller then gets no text, so the
        // message set here is left standing.
        if (status > 0) {
            HL_StatusInfo(UT_Fmt(u"Transformasjonsrutine støtter ikke KOORDSYS %d ved visning av koordinater",
                                 static_cast<int>(maal)));
            return std::nullopt;
        }
        // From here on both the lookup and the text use display-system values, and the prefix
        // names that system.
        nord = n;
        ost = e;
        prefiks = (visning.etikett.empty() ? UT_Fmt(u"KOORDSYS %d", static_cast<int>(maal)) : visning.etikett) + u": ";
    }
    // The buffer is zeroed and one byte longer than the 50 passed along, so a name filling all 50
    // bytes still ends in a zero.
    char navn[51] = {};
    int16_t status = 0;
    // An unset lookup function counts as "not found", so the position is still shown, with a
    // reason in place of the sheet name.
    const bool funnet = kilde.kart && kilde.kart(maal, nord, ost, visning.serie, visning.mstk, sone, 50, navn, &status) == 1;
    if (funnet) {
        std::u16string t = UT_Fmt(u"%sn%.2f  ø%.2f (%s) %s", prefiks, nord, ost,
                                  UT_TegnsettTilWString(std::string_view(navn)), kaSnapptekst(autoSnapp));
        if (t.size() > 512)
            t.resize(512);
        return t;
    }
    std::u16string feil;
    if (kilde.kartFeil) {
        char tekst[257] = {};
        kilde.kartFeil(status, tekst, 256);
        feil = UT_TegnsettTilWString(std::string_view(tekst));
    } else {
        feil = u"kartbladbiblioteket er ikke lastet";
    }
    std::u16string t;
    // Only this branch, without a map sheet, splits degrees: a north value of 60.5 reads as 60 30
    // 0.00.
    if (ViGeografiskKoordsys(maal)) {
        int16_t gn = 0, mn = 0, ge = 0, me = 0;
        double sn = 0, se = 0;
        GM_GraderTilGMS(nord, ost, &gn, &mn, &sn, &ge, &me, &se);
        t = UT_Fmt(u"%sNord(%d %d %.2f) Øst(%d %d %.2f) (Kartblad kan ikke beregnes - %s) %s", prefiks,
                   static_cast<int>(gn), static_cast<int>(mn), sn, static_cast<int>(ge), static_cast<int>(me), se, feil,
                   kaSnapptekst(autoSnapp));
    } else {
        t = UT_Fmt(u"%sn%.2f  ø%.2f (Kartblad kan ikke beregnes - %s) %s", prefiks, nord, ost, feil,
                   kaSnapptekst(autoSnapp));
    }
    if (t.size() > 512)
        t.resize(512);
    return t;
}

void Vi_KoordinatStart(VI_PEKEVERKTOY* slot)
{
    if (!slot || !HentLagAdmin())
        return;
    slot->strikkTegnet = 0;
    HL_StatusInfo(PekeInnstillinger().Hent().AutoSnapp ? u"- ([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=ikke snapp)"
                                                       : u"- ([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=snapp framgrunn)");
    // The copy is taken before any mark is drawn, so restoring it gives a picture without marks.
    ViStrikkTaKopi();
}

int Vi_KoordinatMus(VinduId, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    const int16_t arbeid = kaArbeidssystem();
    if (arbeid == -9999)
        return 0;
    switch (melding) {
    case VI_MUS_FLYTT: {
        bool snappet = false;
        int32_t kp = 0;
        // Snapping changes x and y in place, so the text, the mark and the remembered position all
        // agree.
        ViSnappPosisjon(slot, x, y, snappet, kp);
        slot->sisteX = x;
        slot->sisteY = y;
        const auto t = ViKoordinatTekst(KartbladKilde(), arbeid, ViHentKoordinatvisning(), x, y,
                                        PekeInnstillinger().Hent().AutoSnapp);
        if (!t)
            return 0;
        HL_StatusInfo(*t);
        kaMerke(slot, snappet, kp);
        return 1;
    }
    case VI_VENSTRE_NED:
        Vi_NullstillPekeverktoy();
        // The restore must come before the release, because it needs the copy.
        ViStrikkGjenopprett();
        ViStrikkSlippKopi();
        return 1;
    default:
        // Other messages redraw the mark at the last remembered position, as not snapped.
        kaMerke(slot, false, 0);
        return 0;
    }
}

std::optional<uint32_t> ViFargeVed(double ost, double nord)
{
    cTegneflate* f = ViStrikkFlate();
    GH_Tegner* m = f ? f->HentTegner() : nullptr;
    if (!m)
        return std::nullopt;
    double px = 0, py = 0;
    if (!f->TerrengTilPikselDobbel(ost, nord, &px, &py))
        return std::nullopt;
    // Rounds to the nearest pixel, so 10.6 becomes 11 and -0.4 still counts as column 0.
    const int x = static_cast<int>(std::lround(px)), y = static_cast<int>(std::lround(py));
    // Held until the function returns, so that the buffer is tested and read under one lock.
    std::lock_guard lock(m->Laas());
    plat::qt::Surface* dc = m->HentTegneDc();
    const plat::qt::ImageBuffer* b = dc ? dc->buffer() : nullptr;
    if (!b || b->isNull() || x < 0 || y < 0 || x >= b->image().width() || y >= b->image().height())
        return std::nullopt;
    const QRgb p = b->image().pixel(x, y);
    // Red 255, green 128 and blue 0 give 33023 (0x0080FF); ViFargeTekst takes the bytes apart in
    // the same order.
    return static_cast<uint32_t>(qRed(p)) | static_cast<uint32_t>(qGreen(p)) << 8 |
           static_cast<uint32_t>(qBlue(p)) << 16;
}

std::u16string ViFargeTekst(uint32_t farge)
{
    return UT_Fmt(u"R: %hd G: %hd B: %hd ", static_cast<int16_t>(farge & 0xff),
                  static_cast<int16_t>((farge >> 8) & 0xff), static_cast<int16_t>((farge >> 16) & 0xff));
}

int Vi_FargeMus(VinduId, uint32_t melding, VI_PEKEVERKTOY*, double x, double y)
{
    if (melding != VI_MUS_FLYTT && melding != VI_VENSTRE_NED)
        return 0;
    if (melding == VI_VENSTRE_NED)
        Vi_NullstillPekeverktoy();
    // A position outside the picture leaves the status text as it was, and the message still
    // counts as handled.
    if (const auto farge = ViFargeVed(x, y))
        HL_StatusInfo(ViFargeTekst(*farge));
    return 1;
}
