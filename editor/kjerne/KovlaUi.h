#pragma once
// What the application shell needs of the windows: posting and sending window
// messages to the main frame and the map view, the self-closing notice, the
// beeps and opening a document with the desktop. The shell itself has no
// windows; the program installs the Qt implementation (KovlaUiQt.h) at start,
// tests install a recorder. Until one is installed a quiet implementation
// serves: messages go nowhere, notices and beeps are dropped, documents are
// not opened.
//
// Message boxes go through plat::notify (platform/base/Notify.h), which the
// program routes to its UI thread.
#include <cstdint>
#include <optional>
#include <string_view>

// A window handle as the platform's window table gives it (plat::qt::WindowId's
// number); 0 for none.
using VinduId = uint64_t;
inline constexpr VinduId kIngenVindu = 0;

// Private window messages of the shell.
namespace kmsg {
inline constexpr uint32_t WM_USER = 0x0400;
inline constexpr uint32_t KommandoStartet = WM_USER + 9;  // to the map view, 0, 0
inline constexpr uint32_t JobbFerdig = WM_USER + 25;      // to the map view, 0, 0
inline constexpr uint32_t KnappUtseende = WM_USER + 44;   // to the frame: button id, 1 pressed / 0
inline constexpr uint32_t KnappTilstand = WM_USER + 45;   // to the frame: button id, 1 enabled / 0
// The framework's set-message-string message, with the status-bar requests of
// the shell in wParam.
inline constexpr uint32_t SettMeldingstekst = 0x0362;
inline constexpr uintptr_t StatusFelt = 1035;             // lParam: pane 0-4
inline constexpr uintptr_t FremdriftOmraade = 1025;       // lParam: range, -1 removes the bar
inline constexpr uintptr_t FremdriftPosisjon = 1026;      // lParam: position
} // namespace kmsg

enum class PipType { Informasjon, Advarsel, Feil };

class cKovlaUi {
public:
    virtual ~cKovlaUi();

    // Any thread. False when the window is gone or there is none.
    virtual bool PostMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l) = 0;
    // Any thread; waits at most tidMs (0: for ever). Nothing when the window
    // is gone, the time ran out or shutdown has begun.
    virtual std::optional<intptr_t> SendMelding(VinduId vindu, uint32_t melding, uintptr_t w,
                                                intptr_t l, uint32_t tidMs) = 0;
    // The modal notice that closes itself after 1.5 s, owned by the window.
    // Any thread; returns when it has closed.
    virtual void VisNotis(VinduId eier, std::u16string_view tekst) = 0;
    // The system's message sound of the kind.
    virtual void Pip(PipType type) = 0;
    // Opens a file or address with the desktop's program for it; false when
    // that could not be started.
    virtual bool AapneDokument(std::u16string_view sti) = 0;
};

// Installs the implementation (not owned; it must outlive its installation);
// null restores the quiet one. Returns the previous one (null for the quiet).
cKovlaUi* SettKovlaUi(cKovlaUi* ui);
cKovlaUi& HentKovlaUi();

// The two windows the shell talks to; set by the program when they exist,
// cleared when they are gone.
void SettHovedvinduHandle(VinduId vindu);
VinduId HentHovedvinduHandle();
void SettKartvinduHandle(VinduId vindu);
VinduId HentKartvinduHandle();

// While one lives on a thread, that thread's notices to the windows (status
// panes, pane refreshes) are posted rather than sent: a job that shows
// something while the UI thread may be waiting for that very job (the exit)
// must never wait for the UI thread in turn.
class cPostTilUi {
public:
    cPostTilUi();
    ~cPostTilUi();
    cPostTilUi(const cPostTilUi&) = delete;
    cPostTilUi& operator=(const cPostTilUi&) = delete;

private:
    bool forrige_;
};
// Whether this thread posts rather than sends.
bool PosterTilUi();
