#pragma once
// The program-wide states of macros that the shell reads: whether a macro
// runs (and shows its dialogs), whether one is being recorded and the lines
// recorded so far, the stop flag of the running macro, and the two command
// ids of the macro player. The macro player and the recording commands set
// them; every thread may read them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool MakroKjorer();
void SettMakroKjorer(bool paa);
// A running macro still shows its dialogs.
bool MakroMedDialoger();
void SettMakroMedDialoger(bool paa);

bool MakroInnspillingPaa();
void SettMakroInnspilling(bool paa);
// The lines of the recording, in order (each "\r\n." and a command name, as
// the macro file holds them).
void LeggTilMakroLinje(std::u16string_view linje);
std::vector<std::u16string> HentMakroLinjer();
void TomMakroLinjer();

// Set when the running jobs are aborted while a macro runs; the macro player
// stops at its next command and clears it.
bool MakroStoppet();
void SettMakroStopp(bool paa);

// The id of the command a running macro is about to run, and the one id that
// the availability check lets through while a macro runs (0: none).
uint32_t HentMakroKommandoId();
void SettMakroKommandoId(uint32_t id);
uint32_t HentTillattMakroKommandoId();
void SettTillattMakroKommandoId(uint32_t id);

// Dialogs and macros. The number of open counted dialogs (also the nesting
// level of a dialog's macro lines).
int32_t AntallDialoger();
void EndreAntallDialoger(int32_t endring);
// The registered name of the control last under the mouse while recording.
std::u16string HentAktivtFeltnavn();
void SettAktivtFeltnavn(std::u16string navn);
// Recorded lines of dialogs opened from within a dialog, gathered until the
// top-level dialog is confirmed.
std::vector<std::u16string> HentMakroLinjerNestet();
void SettMakroLinjerNestet(std::vector<std::u16string> linjer);
void LeggTilMakroLinjeNestet(std::u16string_view linje);
// The recorded lines from position fra on are removed (a cancelled dialog
// takes back its own lines).
size_t AntallMakroLinjer();
void KuttMakroLinjer(size_t fra);

// A value line for a dialog control: key, value and level (dots), in file
// order. The player fills the list before each command; dialogs take their
// lines from the front.
struct MakroParameter {
    std::u16string nokkel;
    std::u16string verdi;
    int32_t nivaa = 0;
};
void SettMakroParametere(std::vector<MakroParameter> param);
std::vector<MakroParameter> HentMakroParametere();
// The first n lines (at most two); empty when none.
std::vector<MakroParameter> KikkMakroParametere(size_t n);
void FjernForsteMakroParameter();

// The player's event (manual reset): a command's work has ended.
// SignalerMakro lets the waiting player go on; returns whether a macro runs.
int SignalerMakro();
void NullstillMakroSignal();
// Each macro line's command gets a new number; a job records the number of
// the line that queued it, so that only that line's jobs let the player go.
uint64_t NyMakroKommando();
uint64_t MakroKommandoNr();
void VentPaaMakroSignal();

// The local time as the macro log writes it ("2024-05-01 12:00:00").
std::u16string MakroTidNaa();

// Secrets in what the macro log and messages show. A key that names a
// secret ("Passord", "Password", "Token" ...) has its value shown as
// "********"; a password in an address ("scheme://user:password@host") is
// masked in any value.
bool ErHemmeligMakronokkel(std::u16string_view nokkel);
std::u16string MaskerMakroverdi(std::u16string_view nokkel, std::u16string_view verdi);
inline constexpr char16_t kMaskertVerdi[] = u"********";
