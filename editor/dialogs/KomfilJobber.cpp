/*
 * Runs the command-file editor and the palette modally, with the caller's kjor deciding how the
 * built dialog is executed. The editor is given the current group and the last accepted view
 * choices, which live in two atomics shared by later runs.
 */
#include "KomfilJobber.h"

#include <atomic>

#include "CTirbo.h"
#include "Notify.h"
#include "UiThread.h"
#include "cAktGruppe.h"
#include "dlgKommandofilEditor.h"
#include "dlgTegnPalett.h"

namespace {

// "Aktuell gruppe" (0) and "Vise regler" (1) until the user chooses others.
std::atomic<int> g_keOmfang{0};
std::atomic<int> g_keModus{1};

} // namespace

void KE_Advarsel(std::u16string_view tittel, std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Warning;
    r.title = tittel;
    r.text = tekst;
    plat::notify(r);
}

int KjorKommandofilEditor(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor)
{
    KE_AktGruppe akt;
    // Both a successful lookup and a non-null base are needed; otherwise the editor is opened with
    // null instead of a half-filled group.
    const bool harAkt = AktGruppe().Hent(&akt.base, &akt.bgr, nullptr, &akt.pnr) && akt.base;
    const int svar = plat::qt::runModal([&] {
        dlgKommandofilEditor d(admin, harAkt ? &akt : nullptr, g_keOmfang.load(), g_keModus.load(), forelder);
        const int r = kjor(d);
        // Read while the dialog still exists; any other answer leaves the earlier choices
        // standing.
        if (r == plat::qt::dialog::Ok) {
            g_keOmfang = d.Omfang();
            g_keModus = d.Visningsmodus();
        }
        return r;
    });
    LagTegnPaaNytt(nullptr);
    return svar;
}

int KjorPalett(const std::u16string& arbeidskatalog, QWidget* forelder, const LagDialogKjorer& kjor)
{
    return plat::qt::runModal([&] {
        dlgTegnPalett d(arbeidskatalog, forelder);
        return kjor(d);
    });
}
