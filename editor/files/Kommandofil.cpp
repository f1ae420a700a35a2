#include "Kommandofil.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include "AppVerktoy.h"
#include "CTirboTjenester.h"
#include "FilVerktoy.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaUi.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Versjon.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

constexpr uintptr_t kKomfilMedKommandofilKnapp = 12479;

struct KomfilLukker {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file the name means: ".kom" added when it has no extension, looked
// up without regard to letter case.
fs::path komfilMedEndelse(std::u16string_view sti)
{
    fs::path p = UT_TilPath(sti);
    if (!p.has_extension())
        p += ".kom";
    return UT_TilPath(UT_FinnUansettStorrelse(UT_FraPath(p)));
}

} // namespace

bool SjekkKommandofilVersjon(std::u16string_view sti, std::u16string_view versjon)
{
    const fs::path p = komfilMedEndelse(sti);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return false;
    std::unique_ptr<std::FILE, KomfilLukker> f(std::fopen(p.c_str(), "rb"));
    if (!f)
        return false;
    std::u16string linje;
    while (UT_LesLinjePauseStreng(f.get(), linje) == 0 && !LJ_ErAvbrutt()) {
        std::u16string ord, op, krav;
        int64_t neste = 0;
        UT_HentOrdStreng(linje, 0, &neste, ord);
        if (UT_SammenlignI(ord, u".KovlaVersjon") != 0)
            continue;
        UT_HentOrdStreng(linje, neste, &neste, op);
        UT_HentOrdStreng(linje, neste, &neste, krav);
        if (!SjekkVersjonsKrav(versjon, op, krav))
            return false;
    }
    return true;
}

bool LJ_OpenKomm(const cKommandofilForesporsel& f)
{
    if (!f.lag)
        return false;
    std::u16string sti;
    if (!f.sti.empty()) {
        sti = UT_FraPath(komfilMedEndelse(f.sti));
        if (!SjekkKommandofilVersjon(sti, HentVersjon())) {
            HL_ModulMelding(u"KOVLA", 35, u"(LJ_OpenKomm)", sti);
            return false;
        }
    }
    // A file chosen for the layer ends its following of the program's
    // default file, which the next drawing would put back otherwise.
    f.lag->SettFolgerStandardKomfil(false);
    const bool ok = f.lag->ByttKommandofil(sti);
    if (ok) {
        cLagTegneoppsett aktive, passive;
        f.lag->HentTegneoppsett(aktive, passive);
        const std::shared_ptr<cTegneregler> regler = f.lag->Regler();
        const bool utvalg = !sti.empty() && regler && regler->HentUtvalgBlokk() != nullptr;
        if (utvalg) {
            aktive.TegnData = true;
            aktive.MedKom = true;
        } else {
            aktive.MedKom = false;
            passive.MedKom = false;
            f.lag->SettTegneoppsettPassive(passive);
        }
        f.lag->SettTegneoppsettAktive(aktive);
        if (f.lag->Type() == LT_FRAMGRUNN)
            HentKovlaUi().SendMelding(HentHovedvinduHandle(), kmsg::KnappUtseende, kKomfilMedKommandofilKnapp,
                                      utvalg ? 1 : 0, 0);
    }
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
    return ok;
}

bool OpenKommandofil(std::u16string_view sti, const LagPeker& lag)
{
    return LJ_OpenKomm({std::u16string(sti), lag});
}

Kommandolinjeord KommandolinjeordType(std::u16string_view ord)
{
    const fs::path p = UT_TilPath(ord);
    if (!p.has_extension())
        return Kommandolinjeord::Katalog;
    const std::u16string e = UT_FraPath(p.extension());
    auto er = [&](std::u16string_view x) { return UT_SammenlignI(e, x) == 0; };
    if (er(u".sos") || er(u".gml") || er(u".xml") || er(u".las") || er(u".laz") || er(u".json") ||
        er(u".geojson") || er(u".gpx") || er(u".shp"))
        return Kommandolinjeord::Datafil;
    if (er(u".par"))
        return Kommandolinjeord::Filliste;
    if (er(u".kom"))
        return Kommandolinjeord::Kommandofil;
    if (er(u".mko"))
        return Kommandolinjeord::Makro;
    if (er(u".pro"))
        return Kommandolinjeord::Prosjekt;
    return Kommandolinjeord::Ukjent;
}

void RegistrerKommandolinjeMeldinger()
{
    static constexpr HL_Tekst kTekster[] = {
        {23, u"3,Kommandolinje: ukjent filtype, filen er ikke åpnet:\n<T>"},
    };
    static std::once_flag gjort;
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
}

bool LJ_Kommandolinje(const std::vector<std::u16string>& ord, CLagAdmin& admin, const cKommandolinjeMottak& mottak)
{
    bool zoom = false;
    for (const std::u16string& o : ord) {
        if (LJ_ErAvbrutt())
            break;
        const LagPeker fg = admin.Framgrunn();
        switch (KommandolinjeordType(o)) {
        case Kommandolinjeord::Datafil:
            if (mottak.datafil && fg)
                mottak.datafil(o, fg);
            zoom = true;
            break;
        case Kommandolinjeord::Filliste:
            zoom = FilOpen(o, fg, false, admin, mottak.filliste) == 1;
            break;
        case Kommandolinjeord::Kommandofil:
            LJ_OpenKomm({o, fg});
            zoom = false;
            break;
        default:
            // Told like every file that does not open, in a box and the log.
            RegistrerKommandolinjeMeldinger();
            HL_ModulMelding(u"KOVLA", 23, u"(LJ_Kommandolinje)", o);
            zoom = false;
            break;
        }
    }
    return zoom;
}
