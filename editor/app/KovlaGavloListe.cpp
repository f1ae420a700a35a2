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
#include "LangJobb.h"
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
    fs::path hentet;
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
        // Write-back, undo, delete and check run as long jobs, the extracts'
        // open files closed first.
        h.jobb = [](const std::u16string& navn, std::function<void()> kropp) {
            StartLangJobb(navn, navn == u"Gavlo, slett uttrekk" ? LJ_FIL : LJ_VANLIG, kIngenVindu, std::move(kropp), 0);
        };
        h.stengFiler = &StengUttrekksfiler;
        dlgFilGavlo d(rot, std::move(h), KovlaApp().Hovedvindu());
        d.gaaTilGruppe = &GavloArkivloggGaaTil;
        const int svar = pq::execDialog(d);
        hentet = d.HentMappe();
        return svar;
    });
    // "Hent" of an ordered cadastre extract: its files open as those of any
    // fetched extract.
    if (!valgt && !hentet.empty()) {
        UttrekkElement e;
        e.mappe = hentet;
        e.post.navn = hentet.filename().u16string();
        N_LesUttrekksfil(hentet, e.post);
        valgt = std::move(e);
    }
    if (!valgt)
        return;
    StengAapneFilerForUttrekk();
    if (AapneUttrekksfiler(valgt->mappe, valgt->post.navn))
        TegnEtterUttrekk();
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
