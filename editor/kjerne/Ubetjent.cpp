/*
 * Keeps process-wide flags for whether anybody can answer a box, and puts a hook before
 * plat::notify that consults them. A box nobody can answer goes from the hook to LoggIkkeVistBoks,
 * which logs it, and on to MerkIkkeVistBoks, which counts it and marks the failure. The flags are
 * atomics, each read on its own and not as one snapshot.
 */
#include "Ubetjent.h"

#include <atomic>
#include <string>

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "MakroTilstand.h"
#include "Notify.h"

namespace {

std::atomic<bool> g_utenSkjerm{false};
std::atomic<bool> g_makroUbetjent{false};
std::atomic<bool> g_ingenSvarer{false};
std::atomic<bool> g_feil{false};
std::atomic<uint64_t> g_ikkeVist{0};

} // namespace

void SettUtenSkjerm(bool paa) { g_utenSkjerm.store(paa); }
void SettMakroUbetjent(bool paa) { g_makroUbetjent.store(paa); }
void SettIngenSvarer(bool paa) { g_ingenSvarer.store(paa); }

bool IngenKanSvare()
{
    // A macro's INPUT part asks its user: that user is there.
    return g_utenSkjerm.load() || g_ingenSvarer.load() ||
           (MakroKjorer() && g_makroUbetjent.load() && !MakroMedDialoger());
}

// A macro running unattended does not count here, unlike in IngenKanSvare.
bool VinduerSees()
{
    return !g_utenSkjerm.load() && !g_ingenSvarer.load();
}

void MerkUbetjentFeil() { g_feil.store(true); }
bool UbetjentFeil() { return g_feil.load(); }
void NullstillUbetjentFeil() { g_feil.store(false); }

void MerkIkkeVistBoks(plat::NotifyKind type)
{
    // Every kind is counted, but only errors and warnings go on to mark a failure.
    ++g_ikkeVist;
    if (type != plat::NotifyKind::Error && type != plat::NotifyKind::Warning)
        return;
    MerkUbetjentFeil();
    // The macro stops after its command.
    if (MakroKjorer())
        HL_HevHoyesteNivaa(3);
}

uint64_t AntallIkkeVisteBokser() { return g_ikkeVist.load(); }

void LoggIkkeVistBoks(plat::NotifyKind type, std::u16string_view tittel, std::u16string_view tekst)
{
    std::u16string linje = u"Ikke vist, ingen kan svare: ";
    linje += tittel;
    linje += u": ";
    linje += tekst;
    HL_SkrivLoggLinje(linje);
    MerkIkkeVistBoks(type);
}

void InstallerUbetjentBokser()
{
    // The first call is there to get hold of the earlier hook, which the new one then wraps.
    plat::NotifyHook vis = plat::setNotifyHook({});
    plat::setNotifyHook([vis](const plat::NotifyRequest& r) {
        // Debug requests go to the earlier hook even when nobody can answer.
        if (r.kind == plat::NotifyKind::Debug || !IngenKanSvare())
            return vis ? vis(r) : r.defaultAnswer;
        LoggIkkeVistBoks(r.kind, r.title, r.text);
        return r.defaultAnswer;
    });
}
