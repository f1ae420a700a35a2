#include "KovlaNyttUttrekk.h"

#include <filesystem>
#include <string>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "GavloUttrekk.h"
#include "MatrikkelUttrekk.h"
#include "Notify.h"
#include "CMainFrame.h"
#include "GavloTilgang.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "NyttUttrekk.h"
#include "UiThread.h"
#include "Window.h"
#include "cAktGruppe.h"
#include "dlgFilGavloNyttUt.h"

namespace {

constexpr uint32_t kNyttUttrekk = 10222;
constexpr uint32_t kAvbrytUttrekk = 33064;

std::filesystem::path nyRot()
{
    return std::filesystem::path(HentUttrekkKatalogSti());
}

// The portals of the server lists in the extract root, unless two share a
// short name (then none).
dlgFilGavloNyttUt::Portalkilde nyPortaler(const std::filesystem::path& rot)
{
    return [rot] {
        std::vector<dlgFilGavloNyttUt::Portal> ut;
        if (!LesPortalerFraNavnetjenere(rot, nullptr) || !KontrollUnikePortalnavn())
            return ut;
        for (auto& [kort, server] : Gavlo_Portalliste())
            ut.push_back({std::move(kort), std::move(server)});
        return ut;
    };
}

// A cadastre entry: the service's credentials, then the folder and the
// fetch of the municipality's addresses and roads in the layers' working
// coordinate system.
void nyMatrikkel(const std::filesystem::path& rot, const GavloNyttUttrekk& ny)
{
    LoggPaaMatrikkel(ny.portalnavn);
    CKovlaDoc* doc = KovlaApp().Dokument();
    const int16_t koordsys = doc ? doc->LagAdmin().HentKoordsys() : 0;
    if (koordsys <= 0) {
        plat::notify({plat::NotifyKind::Error, u"KOVLA, Matrikkel massiv omadressering",
                      u"Uttrekkets koordinatsystem er ikke kjent. Åpne en fil i ønsket koordinatsystem først."});
        return;
    }
    StartLangJobb(u"Matrikkel uttrekk", LJ_VANLIG, HentHovedvinduHandle(), [rot, ny, koordsys] {
        if (!N_LagNyttUttrekk(rot, ny.navn, ny.kildesti, 16))
            return;
        auto u = std::make_unique<cGavloUttrekk>();
        u->koordsysSporring = u->koordsysUttrekk = koordsys;
        u->prefiks = ny.prefiks;
        StartMatrikkelMassivUttrekk(std::move(u), rot, ny.navn, ny.kildesti);
    }, MakroJobbFlagg());
}

// "Fil/Gavlo/Nytt": the dialog on the UI thread; on OK the job that makes
// the folder with its record and log.
void filGavloNytt()
{
    const std::filesystem::path rot = nyRot();
    const int svar = plat::qt::runModal([&] {
        dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", rot, nyPortaler(rot), KovlaApp().Hovedvindu());
        return plat::qt::execDialog(d);
    });
    if (svar != plat::qt::dialog::Ok)
        return;
    const GavloNyttUttrekk ny = HentNyttUttrekk();
    const int32_t modus = ny.kilde == kNyttKildeMatrikkel ? 16 : 64;
    if (modus == 16) {
        nyMatrikkel(rot, ny);
        return;
    }
    StartLangJobb(u"Nytt Gavlo uttrekk", LJ_VANLIG, HentHovedvinduHandle(),
                  [rot, ny, modus] { N_LagNyttUttrekk(rot, ny.navn, ny.kildesti, modus); }, MakroJobbFlagg());
}

// "Gavlo/Avslutt" ("Avbryt uttrekk"): the current group let go, then the
// pending extract's folder deleted.
void gavloAvbryt()
{
    AktGruppe().Nullstill();
    const std::u16string navn = HentNyttUttrekk().navn;
    if (navn.empty())
        return;
    const std::filesystem::path rot = nyRot();
    StartLangJobb(u"GAVLO", LJ_VANLIG, HentHovedvinduHandle(), [rot, navn] {
        if (N_AvbrytNyttUttrekk(rot, navn))
            HentNyttUttrekk().navn.clear();
    }, MakroJobbFlagg());
}

} // namespace

KommandoFunk NyttUttrekkHandlerFor(uint32_t id)
{
    switch (id) {
    case kNyttUttrekk: return &filGavloNytt;
    case kAvbrytUttrekk: return &gavloAvbryt;
    default: return nullptr;
    }
}
