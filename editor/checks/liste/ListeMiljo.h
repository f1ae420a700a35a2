#pragma once
// What the List jobs reach outside the file base: the view window, the
// selection tests, the stop request, the status bar, the list window, the
// message boxes and the log. The program fills it from its document and
// windows; tests fill it with their own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTirbo;

struct ListeMiljo {
    CTirbo* base = nullptr;
    // The current view window.
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    // The folder relative file names are completed against.
    std::u16string arbeidskatalog;
    // A group of the foreground base that passes the active selection
    // (GruppeErIUtvalg), and one that is also neither removed nor hidden
    // (GruppeErMed). Unset: every group.
    std::function<bool(const LC_BGR&)> iUtvalg;
    std::function<bool(const LC_BGR&)> erMed;
    std::function<bool()> avbrutt;
    std::function<void(std::u16string_view)> statusInfo;
    std::function<void(std::u16string_view)> statusFeil;
    std::function<void(int64_t)> statusAntall;
    std::function<void(int32_t)> fremdrift;
    // The list window with a text and a list kind (modal).
    std::function<void(const std::u16string& tekst, int kind)> visListe;
    // The list window in edit mode (the filter): the edited text, or false
    // when cancelled.
    std::function<bool(std::u16string& tekst, int kind)> redigerListe;
    // A message box, and a line to the program's log.
    std::function<void(std::u16string_view)> melding;
    std::function<void(std::u16string_view)> logg;
    // The current-group read-out refreshed after a job used the buffer.
    std::function<void()> visInfo;

    bool Avbrutt() const { return avbrutt && avbrutt(); }
    void Info(std::u16string_view t) const { if (statusInfo) statusInfo(t); }
    void Feil(std::u16string_view t) const { if (statusFeil) statusFeil(t); }
    void Teller(int64_t n) const { if (statusAntall) statusAntall(n); }
    void Melding(std::u16string_view t) const { if (melding) melding(t); }
    void Logg(std::u16string_view t) const { if (logg) logg(t); }
    void VisInfo() const { if (visInfo) visInfo(); }
};
