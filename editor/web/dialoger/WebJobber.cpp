/*
 * Runs the dialogs for WMS, WFS and place search and puts the chosen layer on the map. Each
 * command checks its preconditions, builds the dialog inside a lambda given to runModal and lets
 * the caller's kjor run it. The layer pointer is the link between the two: the dialog holds a
 * reference to it, and after Ok wjTegn prepares and redraws what it points to. Nothing is kept
 * between calls.
 */
#include "WebJobber.h"

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "LagTegneKrok.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "WebLag.h"
#include "WfsLag.h"

cWmsDialogMapper StandardWmsMapper()
{
    cWmsDialogMapper m;
    m.tjenesteliste = UT_TilPath(HentTjenesteParamkatalog()) / "TjenesterKartbilde.lst";
    m.capabilities = UT_TilPath(HentTempKatalog());
    return m;
}

cWfsDialogMapper StandardWfsMapper()
{
    cWfsDialogMapper m;
    m.tjenesteliste = UT_TilPath(HentTjenesteParamkatalog()) / "TjenesterVektor.lst";
    m.capabilities = UT_TilPath(HentTempKatalog());
    return m;
}

// The shipped lists under the program folder are the source; the user's own parameter folder is
// the target.
void OppdaterBrukersTjenesteliste()
{
    OppdaterTjenesteliste(UT_TilPath(HentProgramkatalogSti()) / "KartTjenester" / "Param",
                          UT_TilPath(HentTjenesteParamkatalog()));
}

namespace {

// A new or changed web layer: its result file and its drawing.
void wjTegn(CLagAdmin& admin, const LagPeker& lag)
{
    // A WFS layer gets no result file here. Emptying its client is enough, as the features are
    // fetched again under the new choices.
    if (const auto del = std::dynamic_pointer_cast<cWfsLag>(lag->WebDel())) {
        // The answer of the old choices goes at the next drawing.
        if (const auto k = del->Klient())
            k->TomHentet();
    } else if (const auto del = std::dynamic_pointer_cast<cWebLag>(lag->WebDel())) {
        // No drawing of the layer writes into the file while it is made anew.
        auto stopp = lag->AvbrytTegning();
        // stopp has to live until this call is done. It goes out of scope at the end of the block,
        // before the redraw below is asked for.
        del->LagResultatfil(*lag, admin.HentKoordsys());
    }
    LagOppdaterDatapaneler();
    LagTegnPaaNytt(lag.get());
}

} // namespace

int KjorWmsBakgrunn(CLagAdmin& admin, QWidget* forelder, const WebDialogKjorer& kjor,
                    const std::function<void()>& oversikt)
{
    if (admin.AntallFiler() == 0) {
        if (oversikt)
            oversikt();
        // Cancel is returned although the overview may have run, so the caller sees that no layer
        // was made.
        return plat::qt::dialog::Cancel;
    }
    // Starts empty, which tells the dialog to make a new layer. It is tested after Ok as well,
    // since wjTegn dereferences it.
    LagPeker lag;
    const cWmsDialogMapper mapper = StandardWmsMapper();
    const int svar = plat::qt::runModal([&] {
        dlgFilWmsAapne d(admin, lag, forelder, mapper);
        return kjor(d);
    });
    if (svar == plat::qt::dialog::Ok && lag)
        wjTegn(admin, lag);
    return svar;
}

int KjorWebEgenskaper(CLagAdmin& admin, QWidget* forelder, const std::u16string& lagId, const WebDialogKjorer& kjor)
{
    LagPeker lag = admin.FinnLagMedNavn(lagId);
    if (!lag || !lag->ErBildeLag())
        return plat::qt::dialog::Cancel;
    const cWmsDialogMapper mapper = StandardWmsMapper();
    const int svar = plat::qt::runModal([&] {
        dlgFilWmsAapne d(admin, lag, forelder, mapper);
        return kjor(d);
    });
    if (svar == plat::qt::dialog::Ok)
        wjTegn(admin, lag);
    return svar;
}

int KjorAapneWfs(CLagAdmin& admin, QWidget* forelder, const WebDialogKjorer& kjor, const cWfsDialogMapper& mapper,
                 const std::function<void()>& oversikt)
{
    if (admin.AntallFiler() == 0) {
        if (oversikt)
            oversikt();
        return plat::qt::dialog::Cancel;
    }
    // The layer is made by OK: a cancelled dialog leaves none.
    LagPeker lag;
    const int svar = plat::qt::runModal([&] {
        dlgFilWfsAapne d(admin, lag, forelder, mapper);
        return kjor(d);
    });
    if (svar == plat::qt::dialog::Ok && lag)
        wjTegn(admin, lag);
    return svar;
}

int KjorWfsEgenskaper(CLagAdmin& admin, QWidget* forelder, const std::u16string& lagId, const WebDialogKjorer& kjor,
                      const cWfsDialogMapper& mapper)
{
    LagPeker lag = admin.FinnLagMedNavn(lagId);
    // An id from the pane may name a layer that is gone or of another kind, so both are checked
    // before the dialog is built.
    if (!lag || lag->Type() != LT_WFS)
        return plat::qt::dialog::Cancel;
    const int svar = plat::qt::runModal([&] {
        dlgFilWfsAapne d(admin, lag, forelder, mapper);
        return kjor(d);
    });
    if (svar == plat::qt::dialog::Ok)
        wjTegn(admin, lag);
    return svar;
}

int KjorTegnSok(cSokMaal& maal, QWidget* forelder, const WebDialogKjorer& kjor)
{
    return plat::qt::runModal([&] {
        // The dialog is created and destroyed inside the lambda because widgets must live on the
        // UI thread.
        dlgTegnSok d(maal, forelder);
        return kjor(d);
    });
}
