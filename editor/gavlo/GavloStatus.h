#pragma once
// What the fetch, mapper, write-back and undo threads write into the open
// status dialog. The dialog publishes a view while it is open; every writer
// takes its own reference to it, so no lock is held while the view works,
// and a view must never wait for its UI (it posts). Without a published view
// the writers do nothing. Any thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The cells of a row; each dialog places them in its own columns.
enum class GavloKolonne {
    LoggPaa,   // "Logg på"
    Base,      // fetch "Base"
    Overfort,  // fetch "Overført"
    TilZozo,   // "==>ZOZO"
    Ferdig,    // "Ferdig"
    Melding,   // "Melding"
    Kontroll,  // write-back "Kontroll"
    Ny,
    Endret,
    Slettet,
    SosUt,     // write-back "SOS=>"
    BaseUt,    // write-back "Base"
};

class GavloStatusVisning {
public:
    virtual ~GavloStatusVisning() = default;
    // One row per display name, in order (a repeated name keeps its last row).
    virtual void Rader(const std::vector<std::u16string>& arkiver) = 0;
    // A cell of the row of that name; a name without a row changes nothing.
    virtual void Celle(std::u16string_view arkiv, GavloKolonne kolonne, std::u16string_view tekst) = 0;
    // The cell's text when it is exactly hvis, then emptied (write-back "OK").
    virtual void TomHvis(std::u16string_view arkiv, GavloKolonne kolonne, std::u16string_view hvis) = 0;
    // A line at the end of the message list, scrolled into view.
    virtual void Melding(std::u16string_view tekst) = 0;
    // The extract has fetched data, which "Åpne uttrekk" may open; told
    // before Ferdig.
    virtual void DataHentet() {}
    // The thread has ended (failed: aborted or failed).
    virtual void Ferdig(bool feilet) = 0;
    // Whether the last portion is under way: the cancel button is disabled.
    virtual void SisteporsjonPaagaar() {}
};

// Published by the dialog that opens, cleared (with null) when it closes.
void Gavlo_PubliserStatus(std::shared_ptr<GavloStatusVisning> visning);
std::shared_ptr<GavloStatusVisning> Gavlo_HentStatus();

void Gavlo_Melding(std::u16string_view tekst);
// The progress states 0 to 6 of the access library ("***", "Start", "Feil",
// "OK"); kind 2 also raises the process-wide error flag.
void Gavlo_SettArkivstatus(std::u16string_view arkiv, int art);
void Gavlo_SettFerdig(std::u16string_view arkiv, std::u16string_view tekst);
void Gavlo_SettKontroll(std::u16string_view arkiv, int prosent);
// "Overført" in the fetch dialog, "SOS=>" in the write-back dialog.
void Gavlo_SettOverfort(std::u16string_view arkiv, int prosent);
void Gavlo_SettAntall(std::u16string_view arkiv, int ny, int endret, int slettet);
void Gavlo_SettMelding(std::u16string_view arkiv, std::u16string_view tekst);
// Whether the write-back dialog is the one open (its "SOS=>" column).
void Gavlo_SettStatusErTilbake(bool tilbake);
