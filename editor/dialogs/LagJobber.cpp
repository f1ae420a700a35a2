/*
 * Opens the layer dialogs modally and returns the dialog's answer. Each job builds its dialog
 * inside the runModal callback and hands it to kjor, so the dialog is gone before the follow-up
 * work on layers or drawing begins.
 */
#include "LagJobber.h"

#include "CLagAdmin.h"
#include "KovlaUi.h"
#include "LagDialogFelles.h"
#include "UiThread.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"
#include "dlgTegnUtvalg.h"

int LagKjorModalt(cKovlaDialog& d)
{
    return plat::qt::execDialog(d);
}

int KjorNyttDatalag(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor)
{
    return plat::qt::runModal([&] {
        dlgLagOppsDatalag d(admin, forelder);
        return kjor(d);
    });
}

int KjorOppsettDatalag(CLagAdmin& admin, QWidget* forelder, const std::u16string& id, const LagDialogKjorer& kjor)
{
    LagPeker lag = admin.FinnLagMedNavn(id);
    // A layer of another kind is treated like an unknown name: the dialog still opens, but with a
    // null layer.
    if (lag && !(lag->ErDatalag() || lag->Type() == LT_WFS))
        lag = nullptr;
    return plat::qt::runModal([&] {
        dlgLagOppsDatalag d(admin, lag, forelder);
        return kjor(d);
    });
}

int KjorNyttRutenettlag(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor)
{
    // The layer is created first because the dialog works on an existing one; any answer but Ok
    // deletes it again below.
    const LagPeker lag = admin.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    const int svar = plat::qt::runModal([&] {
        dlgLagOppsettRutenett d(admin, forelder, lag, 1);
        return kjor(d);
    });
    if (svar != plat::qt::dialog::Ok)
        admin.SlettLag(lag.get());
    return svar;
}

int KjorOppsettRutenett(CLagAdmin& admin, QWidget* forelder, const std::u16string& id, const LagDialogKjorer& kjor)
{
    LagPeker lag = admin.FinnLagMedNavn(id);
    // An unknown name or a layer of another type falls back to the first grid layer, and with no
    // grid at all the job turns into creating one.
    if (!lag || lag->Type() != LT_RUTENETT) {
        const auto grid = admin.HentLagAvType(LT_RUTENETT);
        lag = grid.empty() ? nullptr : grid.front();
    }
    if (!lag)
        return KjorNyttRutenettlag(admin, forelder, kjor);
    const int svar = plat::qt::runModal([&] {
        dlgLagOppsettRutenett d(admin, forelder, lag, 0);
        return kjor(d);
    });
    // The pane refills, draws the grid anew and selects the layer.
    if (svar == plat::qt::dialog::Ok)
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 1100,
                                  reinterpret_cast<intptr_t>(lag.get()));
    return svar;
}

int KjorTegnSjikt(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor)
{
    const int svar = plat::qt::runModal([&] {
        dlgTegnUtvalg d(admin, forelder);
        return kjor(d);
    });
    // Done whatever the answer, so a cancelled dialog also leads to a redraw.
    LagTegnPaaNytt(nullptr);
    return svar;
}
