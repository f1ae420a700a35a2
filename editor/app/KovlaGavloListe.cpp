#include "KovlaGavloListe.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <optional>

#include "CKovlaApp.h"
#include "KovlaArbeidsliste.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "Dialog.h"
#include "KovlaGavlo.h"
#include "KovlaUi.h"
#include "MatrikkelUttrekk.h"
#include "AppVerktoy.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UiThread.h"
#include "dlgFilGavlo.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

constexpr uint32_t kGavloListeNytt = 10222;

void gavloListeAdministrer()
{
    if (!GavloInnstillingerOk(u"(OnFilGavlo)"))
        return;
    const fs::path rot = GavloUttrekksrot();
    // The files are opened here, on the command's thread, after the dialog
    // has closed.
    std::optional<UttrekkElement> valgt;
    pq::runModal([&] {
        dlgFilGavlo::Handlinger h;
        h.aapne = [&](const UttrekkElement& e) {
            valgt = e;
            return true;
        };
        h.visLogg = [](const fs::path& fil) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fil.string())));
        };
        h.kompaktifiseringsregler = &LesGavloObjdefSti;
        h.nytt = [] { HentKovlaUi().PostMelding(HentHovedvinduHandle(), 0x0111, kGavloListeNytt, 0); };
        h.lagreMatrikkel = [](const UttrekkElement& e) { N_LagreMatrikkelUttrekk(e.mappe); };
        dlgFilGavlo d(rot, std::move(h), KovlaApp().Hovedvindu());
        d.gaaTilGruppe = &GavloArkivloggGaaTil;
        return pq::execDialog(d);
    });
    if (!valgt)
        return;
    StengAapneFilerForUttrekk();
    if (AapneUttrekksfiler(valgt->mappe, valgt->post.navn))
        if (CKovlaView* v = KovlaApp().View())
            v->TegnIJobb();
}

} // namespace

bool GavloArkivloggGaaTil(const fs::path& datafil, int32_t serienummer)
{
    return GaaTilSerienummer(UT_FraPath(datafil), serienummer, u"Flytt til gruppe");
}

fs::path GavloUttrekksrot()
{
    return fs::absolute(UT_TilPath(HentUttrekkKatalogSti()));
}

KommandoFunk KovlaGavloListeHandler(uint32_t id)
{
    return id == 32777 ? &gavloListeAdministrer : nullptr;
}
