/*
 * Reports in the log what the end of the session cuts short. LoggSignalAvbrudd gathers its
 * findings in one list, in the order start, jobs, macro and open dialogs, and writes nothing until
 * the list is complete. An empty list gives no log line, no error mark and false back.
 */
#include "SignalAvbrudd.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

#include <atomic>
#include <string>
#include <vector>

#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "HL_Logg.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UT_Format.h"
#include "Ubetjent.h"

namespace {

std::atomic<bool> g_sett{false};

// The dialogs and boxes that wait for an answer, as the user sees them.
std::vector<std::u16string> aapneDialoger()
{
    std::vector<std::u16string> hva;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return hva;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = qobject_cast<QDialog*>(w);
        if (!dlg || !dlg->isVisible())
            continue;
        const std::u16string tittel = dlg->windowTitle().toStdU16String();
        // QMessageBox is itself a QDialog, so it is told apart here. simplified() turns line
        // breaks in the text into spaces, which keeps the report to one log line.
        if (auto* boks = qobject_cast<QMessageBox*>(dlg))
            hva.push_back(UT_Fmt(u"boksen \"%s\" ble ikke besvart (%s)", tittel,
                                 boks->text().simplified().toStdU16String()));
        else
            hva.push_back(UT_Fmt(u"dialogen \"%s\" ble lukket; det som var valgt og skrevet i den, er ikke tatt i bruk",
                                 tittel));
    }
    return hva;
}

} // namespace

bool LoggSignalAvbrudd(std::u16string_view aarsak)
{
    // The exchange tests and sets in one step, so of two calls at once only one goes on. The flag
    // stays set even when that call finds nothing or returns early.
    if (g_sett.exchange(true))
        return false;
    std::vector<std::u16string> hva;
    const CKovlaApp* app = KovlaAppHvisFinnes();
    const CMainFrame* ramme = app ? app->Hovedvindu() : nullptr;
    // An exit under way goes on by itself and ends what the program runs.
    if (ramme && ramme->Lukker())
        return false;
    // Without an application object ramme is null as well, so that case also counts as an
    // unfinished start.
    if (!ramme || !LJ_ArbeiderKjorer())
        hva.push_back(u"oppstarten var ikke ferdig");
    for (const std::u16string& jobb : LJ_UferdigeJobber())
        hva.push_back(UT_Fmt(u"jobben \"%s\" ble avbrutt før den var ferdig", jobb));
    if (MakroKjorer() && !LJ_HarJobb(LJ_AVSLUTT)) {
        const std::u16string makro = KjorendeMakro();
        hva.push_back(UT_Fmt(u"makroen \"%s\" ble stoppet; linjene etter den siste i loggen er ikke kjørt",
                             makro.empty() ? std::u16string(u"?") : makro));
    }
    for (std::u16string& d : aapneDialoger())
        hva.push_back(std::move(d));
    if (hva.empty())
        return false;
    for (const std::u16string& h : hva)
        HL_SkrivLoggLinje(UT_Fmt(u"Avbrutt av %s: %s.", aarsak, h));
    MerkUbetjentFeil();
    return true;
}
