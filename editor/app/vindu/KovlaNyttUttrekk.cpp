#include "KovlaNyttUttrekk.h"

#include <filesystem>
#include <string>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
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
// short name (then none), and the server-list files without a portal.
dlgFilGavloNyttUt::Portalkilde nyPortaler(const std::filesystem::path& rot)
{
    return [rot] {
        std::vector<dlgFilGavloNyttUt::Portal> ut;
        std::vector<std::u16string> filer;
        if (!LesPortalerFraNavnetjenere(rot, &filer) || !KontrollUnikePortalnavn())
            return ut;
        for (auto& [kort, server] : Gavlo_Portalliste())
            ut.push_back({std::move(kort), std::move(server)});
        // Server-list files that gave no portal, by their full paths.
        for (std::u16string& fil : filer)
            ut.push_back({fil, fil, dlgFilGavloNyttUt::kNodeFil});
        return ut;
    };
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
