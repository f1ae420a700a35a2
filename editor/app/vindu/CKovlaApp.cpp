/*
 * Starts the editor in a fixed order and takes it down again. InitInstance registers services and
 * commands, creates the document, builds the frame on a reference to it, starts the job system and
 * at last shows the window. ExitInstance waits for background work before it destroys the frame
 * and then the document. The constructor stores the object in a file-level pointer, which
 * KovlaApp() hands out.
 */
#include "CKovlaApp.h"

#include <QtWidgets/QApplication>

#include <cassert>

#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaOppdatering.h"
#include "KovlaVinduTekster.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UT_Format.h"
#include "cTransDll.h"

namespace {
CKovlaApp* g_app = nullptr;

void signalerMakro()
{
    SignalerMakro();
}
} // namespace

CKovlaApp& KovlaApp()
{
    assert(g_app);
    return *g_app;
}

CKovlaApp::CKovlaApp()
{
    g_app = this;
}

CKovlaApp::~CKovlaApp()
{
    // May be the second call; jobberStartet_ is then false and both pointers are null, so those
    // steps are skipped.
    ExitInstance();
    if (g_app == this)
        g_app = nullptr;
}

CKovlaView* CKovlaApp::View() const
{
    return frame_ ? frame_->View() : nullptr;
}

bool CKovlaApp::InitInstance(const std::vector<std::u16string>& argumenter)
{
    InstallerKovlaTjenester();
    LeggTilVinduTekster();
    FyllKommandoregister(HentKommandoregister(), &KovlaHandlerFor);
    SettMakroKommandoId(0);
    SettTillattMakroKommandoId(0);

    doc_ = std::make_unique<CKovlaDoc>();
    SettKommandoTilstand(doc_.get());
    frame_ = std::make_unique<CMainFrame>(*doc_);
    valg_ = TolkStartargumenter(argumenter);

    InitLangJobb(kKommandoAvbryt, kKommandoPek, &signalerMakro, nullptr);
    jobberStartet_ = true;

    if (!frame_->Initier())
        return false;
    // Must come before a file is opened: AapneDatafilILag reads the flag set here when the base is
    // empty.
    doc_->SettTransformasjon(&frame_->Transformasjon(), frame_->Transformasjon().HarZozoTrans());
    if (!View()->Klargjor() || !frame_->FullforRammen())
        return false;

    if (!valg_.filer.empty()) {
        HL_SkrivLoggLinje(u"Kommandolinje: " + valg_.filer);
        const auto filer = DelKommandolinje(valg_.filer);
        // The lambda holds its own copy of the list, since the job may outlive this function.
        StartLangJobb(u"Kommandolinje", LJ_FIL, HentHovedvinduHandle(), [filer] { AapneFilerJobb(filer); }, 0);
    }

    VersjonKontroll();

    frame_->TillatVisning();
    frame_->setWindowTitle(QStringLiteral("ZOZO-Skimra"));
    switch (valg_.visModus) {
    case VIS_MINIMERT:
        frame_->showMinimized();
        break;
    case VIS_NORMAL:
        frame_->showNormal();
        break;
    default:
        frame_->showMaximized();
        break;
    }
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 62, 1, 0);
    View()->TegnNytt();
    return true;
}

int CKovlaApp::ExitInstance()
{
    VentPaaMakro(true);
    VentPaaVersjonskontroll();
    if (jobberStartet_) {
        AvsluttLangJobb();
        jobberStartet_ = false;
    }
    // The frame refers to the document, so it goes first.
    frame_.reset();
    if (doc_) {
        SettKommandoTilstand(nullptr);
        doc_.reset();
    }
    if (HL_LoggErAapen())
        HL_FlettTempLogg();
    return 0;
}

bool CKovlaApp::BekreftAvslutning(bool spor)
{
    return doc_ ? doc_->BekreftAvslutning(spor) : true;
}
