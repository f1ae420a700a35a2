#include "AapneDatafiler.h"

#include <algorithm>
#include <filesystem>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "Datafilaapning.h"
#include "FilIndeksering.h"
#include "FilListe.h"
#include "Kommandofil.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "cDatalag.h"
#include "dlgFilIndekserDatafiler.h"

namespace {

// The files of the layer's base, open now.
std::vector<LC_FILADM*> aapneFiler(const LagPeker& lag)
{
    if (!lag || !lag->BasePeker())
        return {};
    auto laas = LaasDatafilBaser();
    return DatalagFiler(lag->Base());
}

// The first file of the list that the road opened into the layer (none
// when none did).
LC_FILADM* forsteNyeFil(const cDatafilListe& liste, const LagPeker& lag, const std::vector<LC_FILADM*>& for_)
{
    if (!lag || !lag->BasePeker())
        return nullptr;
    auto laas = LaasDatafilBaser();
    for (const auto& [sti, _] : liste) {
        std::error_code ec;
        const std::filesystem::path absolutt = std::filesystem::absolute(UT_TilPath(sti), ec);
        LC_FILADM* f = lag->Base().LC_FinnAapenFil(ec ? sti : UT_FraPath(absolutt.lexically_normal()));
        if (f && std::find(for_.begin(), for_.end(), f) == for_.end())
            return f;
    }
    return nullptr;
}

// The checks and the current group that end every open road: the file the
// road opened is the current file (its last group the current group); when
// it opened none, the first file. A road that changed nothing (every file
// refused) leaves the current group where the user had it: it once jumped
// to the first file's last group, which the next edit then changed.
void etterAapningsvei(LC_FILADM* ny, const LagPeker& lag, bool endret)
{
    KoordsysKontroll();
    VertdatumKontroll();
    if (!endret)
        return;
    const cDatafilMiljo miljo = HentDatafilMiljo();
    if (ny && miljo.aktGruppeSett)
        miljo.aktGruppeSett(ny, lag->BasePeker());
    else if (miljo.aktGruppeSettForsteFil)
        miljo.aktGruppeSettForsteFil();
    OppdaterAktGruppe();
}

} // namespace

cAapningsresultat AapneValgteDatafiler(CLagAdmin& admin, const std::vector<std::u16string>& filer, bool bakgrunn,
                                       bool stengFor, bool nyIndeks)
{
    cAapningsresultat r;
    r.lag = bakgrunn ? admin.Bakgrunn() : admin.Framgrunn();
    const int16_t antallFor = admin.AntallFiler();
    if (stengFor)
        StengAlleFiler(admin, STENG_IDX_OPPSETT);
    const bool filerFor = admin.AntallFiler() > 0;
    cDatafilListe liste;
    // A file list that opened data counts as files chosen: the map shows
    // them as it shows the others.
    bool fraFilliste = false;
    for (const std::u16string& valgt : filer) {
        if (LJ_ErAvbrutt())
            break;
        // Looked up once here, so that what follows has the name as found.
        const std::u16string f = UT_FinnUansettStorrelse(valgt);
        if (HarEndelseI(f, u".kom"))
            OpenKommandofil(f, r.lag);
        else if (HarEndelseI(f, u".par"))
            fraFilliste = FilOpen(f, r.lag, nyIndeks, admin) == 1 || fraFilliste;
        else
            liste.emplace_back(f, r.lag);
    }
    const std::vector<LC_FILADM*> for_ = aapneFiler(r.lag);
    IndekserDatafiler(liste, nyIndeks);
    LC_FILADM* ny = forsteNyeFil(liste, r.lag, for_);
    etterAapningsvei(ny, r.lag, ny || admin.AntallFiler() != antallFor);
    r.avbrutt = LJ_ErAvbrutt() != 0;
    const bool data = admin.AntallFiler() > 0;
    if (!r.avbrutt && (!liste.empty() || fraFilliste) && data)
        r.tegning = filerFor ? Etteraapning::TegnLag : Etteraapning::ZoomAlle;
    else if (r.avbrutt && data)
        r.tegning = filerFor ? Etteraapning::TegnKart : Etteraapning::ZoomAlle;
    return r;
}

cAapningsresultat AapneDatafilForesporsel(CLagAdmin& admin, const cDatafilForesporsel& f)
{
    cAapningsresultat r;
    const int16_t antallFor = admin.AntallFiler();
    if (f.stengAlle)
        StengAlleFiler(admin, STENG_IDX_OPPSETT);
    const bool filerFor = admin.AntallFiler() > 0;
    r.lag = f.lag ? f.lag : admin.NyttLag(LT_DATA, f.nyttLag);
    OpenDatafil(f.datafil, r.lag, f.nyIndeks, true);
    KoordsysKontroll();
    VertdatumKontroll();
    r.avbrutt = LJ_ErAvbrutt() != 0;
    const bool data = admin.AntallFiler() > 0;
    if (!r.avbrutt && data) {
        r.tegning = (f.stengAlle || !filerFor) ? Etteraapning::ZoomAlle : Etteraapning::TegnLag;
    } else if (r.avbrutt && !data) {
        if (filerFor)
            r.tegning = Etteraapning::TegnKart;
        admin.SettDigitaliseringsFil(nullptr);
        r.ingenGruppe = true;
    }
    // A refused file leaves the current group where it was.
    if (admin.AntallFiler() != antallFor)
        OppdaterAktGruppe();
    return r;
}
