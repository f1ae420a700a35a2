#include "KovlaOppsettKommandoer.h"

#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <optional>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaToolBar.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Epsg.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "KovlaFilKommandoer.h"
#include "KovlaKommandoer.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "PaskoTilgang.h"
#include "Passord.h"
#include "UT_Tekst.h"
#include "UiThread.h"
#include "Versjon.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cRegister.h"
#include "dlgFilOppsett.h"
#include "dlgFilOppsettLogg.h"
#include "dlgFilPASKOLogin.h"

namespace pq = plat::qt;

namespace {

constexpr uint32_t kOkFilOppsett = 32771;
constexpr uint32_t kOkTekstfil = 33414;
constexpr uint32_t kOkPasko = 33555;

// What OK changes beyond the record, in the dialog's order.
void okEtterOppsett(const dlgFilOppsett& d, cOppsett& o, const std::u16string& loggFor)
{
    CKovlaApp& app = KovlaApp();
    // The file is read here; the bases get the catalogue in the job below.
    CZozoObjDef* const objDef =
        UT_SammenlignI(d.Objdefsti(), app.ObjdefSti()) != 0 ? app.ByttObjDef(d.Objdefsti()) : nullptr;
    if (cRegister* reg = app.Register())
        reg->SkrivWString(cRegister::Rot::CurrentUser, u"\\Gavlo", u"GavloObjdef", d.Objdefsti());
    if (CKovlaDoc* doc = app.Dokument()) {
        const auto sett = [&app, objDef, doc, a = cArbeidsoppsett::Fra(o, d.IdxEndret()), ident = o.LagIdent != 0] {
            if (objDef)
                app.GiBaseneObjDef(objDef);
            auto laas = doc->LaasBaser();
            GiBaseneArbeidsoppsett(*doc, a);
            doc->Forgrunn().LC_SetNyIdentitet(ident);
            doc->Bakgrunn().LC_SetNyIdentitet(ident);
        };
        // The UI thread does not wait for the bases: set in a job there,
        // ahead of the job that fits the files to the working system (and
        // of the macro's next line, which waits for that one).
        if (pq::isUiThread())
            StartLangJobb(u"Filoppsett", LJ_VANLIG, kIngenVindu, sett, 0);
        else
            sett();
    } else if (objDef) {
        app.GiBaseneObjDef(objDef);
    }
    // Relative names are completed against the working folder; the
    // process's current folder is left alone.
    cKovlaDialog::SettArbeidskatalog(o.KatalogArbeid);
    if (o.KatalogLog != loggFor) {
        if (HL_AapneLoggfil(o.KatalogLog, u"a", u"ZOZO-Skimra", HentVersjonstekst()))
            HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 63, 0, 0);
        else
            plat::notify({plat::NotifyKind::Error, u"", u"Feil ved reåpning av logfil!", plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
    }
}

// Fil/Oppsett: on the UI thread, so that the schema job of the GML set-up
// can run while it is open.
void filOppsett()
{
    bool ok = false;
    bool transformasjonEndret = false;
    pq::runOnUiThread([&ok, &transformasjonEndret] {
        cOppsett* o = HentOppsett();
        CKovlaApp& app = KovlaApp();
        if (!o || !app.Hovedvindu())
            return;
        const std::u16string bibliotekFor = o->RvtrfDllFilnavn, fellespunktFor = o->RvtrfFellespktFilnavn;
        cFilOppsettMiljo m;
        m.programkatalog = HentProgramkatalog();
        m.objdefSti = app.ObjdefSti();
        m.antallFiler = [] { return KovlaApp().Dokument() ? KovlaApp().Dokument()->AntallFiler() : 0; };
        m.tempKatalog = HentTempKatalog();
        m.koordsys = &EpsgKatalog::Felles();
        const std::u16string loggFor = o->KatalogLog;
        dlgFilOppsett d(o, std::move(m), app.Hovedvindu());
        if (pq::execDialog(d) != pq::dialog::Ok)
            return;
        okEtterOppsett(d, *o, loggFor);
        app.Hovedvindu()->OppdaterTransformasjon();
        transformasjonEndret = o->RvtrfDllFilnavn != bibliotekFor || o->RvtrfFellespktFilnavn != fellespunktFor;
        ok = true;
    });
    if (ok)
        StartTilpassArbeidskoordsys(transformasjonEndret);
    else
        SignalerMakro();
}

void filTekstfil()
{
    pq::runModal([] {
        dlgFilTekst d(KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
    SignalerMakro();
}

// "Sett PASKO bruker..."; true after OK.
bool kjorPaskoLogin()
{
    const int svar = pq::runModal([] {
        cOppsett* o = HentOppsett();
        if (!o)
            return 0;
        dlgFilPASKOLogin d(o, HentTjenesteParamkatalog(), KovlaApp().Hovedvindu());
        return pq::execDialog(d);
    });
    InstallerPaskoBruker();
    OppdaterPaskoKnapp();
    return svar == pq::dialog::Ok;
}

void paskoBruker()
{
    kjorPaskoLogin();
}

// Offered by the web layers when a closed service needs a user. A request
// thread never opens a dialog: it leaves the command to the main frame.
bool paskoInnlogging()
{
    if (!pq::isUiThread()) {
        pq::postToUiThread([] { KjorKommando(kOkPasko); });
        return false;
    }
    return kjorPaskoLogin();
}

} // namespace

cArbeidsoppsett cArbeidsoppsett::Fra(const cOppsett& o, bool medIdxKatalog)
{
    return {medIdxKatalog ? std::optional(o.KatalogIdx) : std::nullopt, o.BrukArbeidskoordsys == 1,
            o.Arbeidskoordsys};
}

void GiBaseneArbeidsoppsett(CKovlaDoc& doc, const cArbeidsoppsett& a)
{
    auto laas = doc.LaasBaser();
    if (a.idxKatalog)
        doc.LagAdmin().SettIdxKatalog(*a.idxKatalog);
    // The files may be opened again in the working system: no current group
    // is left pointing into them.
    if (a.brukArbeidskoordsys)
        AktGruppe().Nullstill();
    doc.SettArbeidskoordsys(a.brukArbeidskoordsys, a.arbeidskoordsys);
}

KommandoFunk KovlaOppsettHandler(uint32_t id)
{
    switch (id) {
    case kOkFilOppsett: return &filOppsett;
    case kOkTekstfil: return &filTekstfil;
    case kOkPasko: return &paskoBruker;
    default: return nullptr;
    }
}

void InstallerPaskoBruker()
{
    const cOppsett* o = HentOppsett();
    if (!o)
        return;
    // A copy: request threads read it while the dialog may change the record.
    const cPaskoBruker b{DekrypterPassord(o->PaskoBruker), DekrypterPassord(o->PaskoPassord)};
    SettPaskoBrukerFunk([b] { return b; });
    SettPaskoInnloggingFunk(&paskoInnlogging);
}

void OppdaterPaskoKnapp()
{
    pq::postToUiThread([] {
        CKovlaApp* app = KovlaAppHvisFinnes();
        CMainFrame* f = app ? app->Hovedvindu() : nullptr;
        const cOppsett* o = HentOppsett();
        if (!f || !o || !f->Brukerverktoylinje())
            return;
        QToolButton* knapp = HentMenyknapp(f->Brukerverktoylinje(), f->BrukerMenyknapp());
        if (!knapp)
            return;
        const PaskoKnapp k = HentPaskoKnapp(o->PaskoBruker);
        const bool inne = k.kommando == kPaskoInnlogget;
        knapp->setIcon(f->style()->standardIcon(inne ? QStyle::SP_DialogApplyButton : QStyle::SP_DirHomeIcon));
        knapp->setText(QString::fromStdU16String(k.tekst));
        knapp->setToolTip(inne ? QStringLiteral("Innlogget Pasko") : QStringLiteral("Ikke innlogget Pasko"));
        knapp->setToolButtonStyle(inne ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // The bar's holder takes the button's new width before it is placed.
        CKovlaToolBar* bar = f->Brukerverktoylinje();
        bar->updateGeometry();
        if (QWidget* holder = bar->parentWidget()) {
            if (holder->layout())
                holder->layout()->activate();
            holder->adjustSize();
        }
        f->PlasserBrukerverktoylinje();
    });
}
