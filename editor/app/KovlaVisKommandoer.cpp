#include "KovlaVisKommandoer.h"

#include <vector>

#include <QtCore/QPointer>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CKovlaDockablePane.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "Epsg.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "Koordinatavlesning.h"
#include "Hoydevisning.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "Maaleverktoy.h"
#include "Pekeverktoy.h"
#include "MakroTilstand.h"
#include "UiThread.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "dlgVisBrukerknapper.h"
#include "dlgVisLink.h"
#include "dlgVisOppsett.h"
#include "dlgVisVerktoyOppsett.h"

namespace pq = plat::qt;

namespace {

// Vis/Oppsett.
void visOppsett()
{
    CMainFrame* hoved = KovlaApp().Hovedvindu();
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!hoved || !doc) {
        SignalerMakro();
        return;
    }
    // The mode as the menus show it: a drawing or a job may hold the bases
    // while this runs on the UI thread.
    const int16_t modus = doc->ForgrunnGavloModus();
    bool endret = false, jobbForMakro = false;
    int16_t ny = modus;
    pq::runModal([&] {
        dlgVisOppsett d(HentParamDoc(), HentOppsett(), &EpsgKatalog::Felles(), modus, hoved);
        const int svar = pq::execDialog(d);
        if (svar == pq::dialog::Ok) {
            endret = d.GavloEndret();
            ny = d.GavloModus();
            // The panes take the font.
            pq::postMessage(hoved->Handle(), kmsg::WM_USER + 50, 0, 0);
        }
        return svar;
    });
    if (ny != modus) {
        const auto sett = [doc, ny] {
            {
                auto laas = doc->LaasBaser();
                doc->Forgrunn().LC_SetGavloModus(ny);
            }
            // The menus follow.
            doc->OppdaterTilstand();
        };
        // The UI thread does not wait for the bases: set in a job there. A
        // macro goes on once it is set: the mode lets its next line in.
        if (pq::isUiThread()) {
            AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
            const int32_t makro = MakroJobbFlagg();
            StartLangJobb(u"GAVLO-modus", LJ_VANLIG, kIngenVindu, sett, makro);
            jobbForMakro = makro != 0;
        } else {
            sett();
        }
    }
    if (endret) {
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        if (CKovlaView* v = KovlaApp().View())
            pq::postToUiThread([meg = QPointer<CKovlaView>(v)] {
                if (meg)
                    meg->KoTegning();
            });
    }
    // The job lets the macro go when it has set the mode.
    if (!jobbForMakro)
        SignalerMakro();
}

// Vis/VerktoyOppsett.
void visVerktoyOppsett()
{
    CMainFrame* hoved = KovlaApp().Hovedvindu();
    if (!hoved) {
        SignalerMakro();
        return;
    }
    pq::runModal([&] {
        std::vector<pq::WindowId> paneler;
        for (CKovlaDockablePane* p : hoved->Paneler())
            paneler.push_back(p->Handle());
        dlgVisVerktoyOppsett d(HentOppsett(), paneler, hoved->StandardverktoylinjeVises(), hoved->Handle(), hoved);
        return pq::execDialog(d);
    });
    SignalerMakro();
}

// Vis/Brukerknapp.
void visBrukerknapp()
{
    CMainFrame* hoved = KovlaApp().Hovedvindu();
    pq::runModal([&] {
        std::vector<std::u16string> navn;
        ListKommandonavn(HentKommandoregister(), navn);
        std::vector<std::u16string> kataloger;
        if (const cOppsett* o = HentOppsett()) {
            kataloger.push_back(o->KatalogArbeid);
            if (!o->KatalogMko.empty())
                kataloger.push_back(ErstattKatalogMakro(o->KatalogMko));
            if (FinnesProffKatalog(o->KatalogProgram))
                kataloger.push_back(ErstattKatalogMakro(u"*PROGRAM-KATALOG*/Proff"));
        }
        dlgVisBrukerknapper d(HentOppsett(), navn, kataloger, hoved);
        return pq::execDialog(d);
    });
    SignalerMakro();
}

// Vis/Ginfo: the group-information pane on and off.
void visGinfo()
{
    if (CMainFrame* hoved = KovlaApp().Hovedvindu())
        pq::postMessage(hoved->Handle(), pq::msg::Command, 60501, 0);
}

// Vis/Lengde, Vis/Radius and Vis/Areal: the current group measured on the
// worker.
template <void (*Kropp)()> void visMaalJobb(std::u16string_view navn)
{
    StartLangJobb(navn, LJ_VANLIG, kIngenVindu, [] { Kropp(); }, MakroJobbFlagg());
}
void visLengde() { visMaalJobb<&VisLengde>(u"Vis lengde"); }
void visRadius() { visMaalJobb<&VisRadius>(u"Vis radius"); }
void visAreal() { visMaalJobb<&VisArealAktuell>(u"Vis areal"); }

// The pointer tools of the menu.
template <int32_t N> void visVerktoy()
{
    Vi_VelgPekeverktoy(N);
}

// Vis/Tilknyttet: the linked documents of the current group.
void visTilknyttet()
{
    const cParamDoc* p = HentParamDoc();
    std::u16string egenskap = p && !p->LinkEgenskapsnavn.empty() ? p->LinkEgenskapsnavn : u"..LINK";
    StartLangJobb(u"Vis link", LJ_VANLIG, kIngenVindu, [egenskap] {
        pq::runModal([&] {
            dlgVisLink d(egenskap, KovlaApp().Hovedvindu());
            return pq::execDialog(d);
        });
    }, MakroJobbFlagg());
}

// Vis/KoordMus: the read-out in the document settings' system and map
// series.
void visKoordMus()
{
    if (const cParamDoc* p = HentParamDoc()) {
        ViKoordinatvisning v;
        v.koordsys = p->Koordsys;
        v.etikett = p->KoordsysEtikett;
        v.serie = p->TrcSerie;
        v.mstk = p->TrcMstk;
        ViSettKoordinatvisning(v);
    }
    Vi_VelgPekeverktoy(4);
}

// Vis/HøydeProfil, Vis/HøydeSnitt, Vis/HøydeSide: the height window belongs
// to the main frame.
template <void (*Kommando)()> void visHoyde()
{
    ViSettHoydevinduForelder(KovlaApp().Hovedvindu());
    Kommando();
}

// Vis/Standard: the entry exists so that macros may name it.
void visStandard() {}

} // namespace

KommandoFunk KovlaVisHandlerFor(uint32_t id)
{
    switch (id) {
    case 32816: return &visOppsett;
    case 33550: return &visVerktoyOppsett;
    case 32817: return &visBrukerknapp;
    case 12206: return &visGinfo;
    case 59392: return &visStandard;
    case 32834: return &visLengde;
    case 33500: return &visRadius;
    case 32829: return &visAreal;
    case 32830: return &visVerktoy<5>;
    case 33181: return &visVerktoy<66>;
    case 32821: return &visTilknyttet;
    case 32831: return &visHoyde<&ViKommandoHoydeProfil>;
    case 32832: return &visHoyde<&ViKommandoHoydeSnitt>;
    case 33175: return &visHoyde<&ViKommandoHoydeSide>;
    case 32833: return &visKoordMus;
    case 33198: return &visVerktoy<67>;
    case 33445: return &visVerktoy<41>;
    case 33630: return &visVerktoy<42>;
    default: return nullptr;
    }
}
