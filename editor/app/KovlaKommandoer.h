#pragma once
// The editor's command handlers and the one way a command id reaches its
// handler (menus, toolbar, the view's keys and context menu, WM_COMMAND to
// the main frame or the view). Commands whose work belongs to parts of the
// editor that are not in this build are registered without a handler and
// say so when chosen.
#include <cstdint>
#include <string>

#include "Kommandoregister.h"
#include "KovlaBackupKommandoer.h"

// The toolbar's "Avbryt" and "Pek" buttons, which run outside the registry.
inline constexpr uint32_t kKommandoAvbryt = 33079;
inline constexpr uint32_t kKommandoPek = 33080;
inline constexpr uint32_t kKommandoTegnNytt = 32842;

// The handler of the id for the registry; null when it has none here.
KommandoFunk KovlaHandlerFor(uint32_t id);

// The handlers of menu commands that have no registry entry.
KommandoFunk KovlaUregistrertHandler(uint32_t id);

// Runs the command: "Avbryt" and "Pek" directly, the rest through
// UtforKommando when it is available now; a refusal or a missing handler is
// reported in the status bar and the log. Remembers it as the last command.
void KjorKommando(uint32_t id);
// F1 on a menu item or toolbar button: opens the command's help page (by its
// registry name, else the item's text without "&" and the shortcut) and
// shows in the status bar whether macros may record it. Returns that text.
std::u16string VisKommandoHjelp(int64_t id, std::u16string_view tekst);
// F11: the last command again.
void GjentaSisteKommando();
uint32_t HentSisteKommando();

// The wheel's zoom at the pointer (position from the view).
void HjulZoomInn();
void HjulZoomUt();
// The file dropped on the view; Fil/Datafil then opens it without a dialog.
void SettSlippFil(std::u16string sti);

// The file the running macro recording is written to (set by the recording
// command's dialog).
void SettInnspillingsfil(std::u16string sti);

// Opens the names as the command line's job does: data files into the
// foreground; zooms to all data afterwards. On the worker.
void AapneFilerJobb(const std::vector<std::u16string>& filer);

// The properties of the WMS or WMTS layer of the id (the data-source pane),
// in a job.
void KjorWebEgenskaperKommando(const std::u16string& lagId);

// The previous run's settings in full (Fil/Forrige/Innstillinger): the three
// records read again on the worker, handed over on the UI thread, and the
// main window told. In a job.
void HentForrigeOppsett();
