/*
 * Queues file backups from a dialog or from a timer, and queues fetching files back out of a
 * backup. The menu handlers only start long jobs; each job body shows its dialog through runModal
 * and does the file work after the dialog has closed. The timer belongs to the UI thread and does
 * no copying itself: it queues a job and starts its own next round. What dialog, timer and jobs
 * share is the Backup part of the settings, which the jobs read as copies and the backup dialog
 * writes back.
 */
#include "KovlaBackupKommandoer.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>

#include "BackupHent.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KovlaMakro.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UiThread.h"
#include "cBackup.h"
#include "cDatalag.h"
#include "cOppsett.h"
#include "dlgFilBackup.h"
#include "dlgFilBackupHent.h"

namespace {

constexpr uint32_t kBackupTa = 33461;
constexpr uint32_t kBackupHent = 33462;

// The current backup settings, copied on the UI thread that owns them.
cBackupOppsett backupOppsettNaa()
{
    // With no settings object the caller gets a default-constructed cBackupOppsett.
    cBackupOppsett o;
    plat::qt::runOnUiThread([&o] {
        if (const cOppsett* s = HentOppsett())
            o = s->Backup;
    });
    return o;
}

CLagAdmin& backupLagAdmin()
{
    return KovlaApp().Dokument()->LagAdmin();
}

// Lives on the UI thread with the main window (made again for a new one).
QTimer* backupTimer()
{
    // The main window owns the timer and deletes it with itself. The QPointer then turns null, so
    // the next call makes a timer under the window of that time instead of using a dangling
    // pointer.
    static QPointer<QTimer> t;
    if (t)
        return t;
    auto* timer = new QTimer(KovlaApp().Hovedvindu());
    // Single shot, because each round sets its own wait: one second while something else runs,
    // otherwise the interval as the settings have it at that moment.
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        // A macro or another job busy: tried again after a second.
        if (MakroKjorer() || LJ_JobbKjorer()) {
            timer->start(1000);
            return;
        }
        StartLangJobb(u"BackupTidsstyrt", LJ_VANLIG, VinduId{}, [] {
            const LagPeker fg = backupLagAdmin().Framgrunn();
            // Without a foreground layer, or with no files in it, this round ends quietly. The
            // timer has its next round regardless, since it is started outside the job.
            if (!fg || DatalagFiler(fg->Base()).empty())
                return;
            cBackupOppsett o = backupOppsettNaa();
            cBackup b(&o);
            KjorBackup(b, o);
        }, 0);
        // The interval is in minutes: 5 gives 300000 ms. Zero or a negative value is raised to 1,
        // thus 60000 ms, as a timer started with 0 would fire again at once.
        timer->start(std::max(1, backupOppsettNaa().Intervall) * 60000);
    });
    t = timer;
    return timer;
}

void taBackupJobb()
{
    cBackupOppsett o = backupOppsettNaa();
    // Kept from before the dialog, to tell afterwards whether the user changed the method.
    const int32_t metodeFor = o.Metode;
    // Method 1 is the timed one; its timer stands still while the dialog is open.
    if (metodeFor == 1)
        Backup_StoppTimer();
    cBackup motor(&o);
    std::vector<std::u16string> filer;
    if (const LagPeker fg = backupLagAdmin().Framgrunn())
        for (LC_FILADM* f : DatalagFiler(fg->Base()))
            filer.push_back(f->Navn);
    const int svar = plat::qt::runModal([&] {
        dlgFilBackup d(o, filer, KovlaApp().Hovedvindu());
        const int r = plat::qt::execDialog(d);
        // "Start" and "Lukk" store the settings.
        if ((r == plat::qt::dialog::Ok || r == kKommandoLukk) && HentOppsett())
            HentOppsett()->Backup = d.Oppsett();
        return r;
    });
    // The dialog's answer went into the settings and not into this copy, so the copy is read again
    // before it is compared and used. After a cancel it holds the old values and the method counts
    // as unchanged.
    o = backupOppsettNaa();
    if (o.Metode != metodeFor)
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 43, 0, 0);
    if (svar == plat::qt::dialog::Ok) {
        cBackup b(&o);
        KjorBackup(b, o);
    }
    // A new full period begins here, after the backup above has returned, and only when the stored
    // method is 1.
    if ((svar == plat::qt::dialog::Ok || svar == kKommandoLukk) && o.Metode == 1)
        Backup_StartTimer(std::max(1, o.Intervall) * 60000);
}

void hentBackupJobb()
{
    cBackupOppsett o = backupOppsettNaa();
    cBackup motor(&o);
    CLagAdmin& admin = backupLagAdmin();
    std::vector<cBackupValg> valgt;
    const int svar = plat::qt::runModal([&] {
        dlgFilBackupHent d(motor, admin, KovlaApp().Hovedvindu());
        const int r = plat::qt::execDialog(d);
        // Copied out here because the dialog is destroyed when the lambda returns.
        valgt = d.Valgt();
        return r;
    });
    if (svar != plat::qt::dialog::Ok || valgt.empty())
        return;
    // The dialog has checked the choice before it closed.
    const cGjenopprettPlan plan = LagGjenopprettPlan(valgt);
    const cGjenopprettResultat r = GjenopprettFraBackup(plan, admin, motor, o);
    HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 52, 0, 0);
    if (!r.ikkeHentet.empty())
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", GjenopprettIkkeHentetTekst(r.ikkeHentet)});
    if (CKovlaView* v = KovlaApp().View())
        v->TegnIJobb();
}

void kommandoTaBackup()
{
    StartLangJobb(u"Backup", LJ_FIL, VinduId{}, &taBackupJobb, MakroJobbFlagg());
}

void kommandoHentBackup()
{
    StartLangJobb(u"BackupHent", LJ_FIL, VinduId{}, &hentBackupJobb, MakroJobbFlagg());
}

} // namespace

KommandoFunk KovlaBackupHandler(uint32_t id)
{
    switch (id) {
    // The menu's and the two buttons' ids.
    case kBackupTa:
    case 33611:
    case 33612: return &kommandoTaBackup;
    case kBackupHent: return &kommandoHentBackup;
    default: return nullptr;
    }
}

void Backup_StartTimer(int millisekunder)
{
    plat::qt::runOnUiThread([millisekunder] { backupTimer()->start(millisekunder); });
}

void Backup_StoppTimer()
{
    plat::qt::runOnUiThread([] { backupTimer()->stop(); });
}

bool Backup_TimerGaar()
{
    bool gaar = false;
    // The result comes back through a reference to a local, so this relies on runOnUiThread
    // returning only after the lambda has run. Asking makes the timer if there is none yet, and a
    // new one answers false.
    plat::qt::runOnUiThread([&gaar] { gaar = backupTimer()->isActive(); });
    return gaar;
}
