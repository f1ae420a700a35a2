#pragma once
// Program updates as the editor prepares them: the check at start whether
// the update server offers other packages than the installed ones, the
// clean-up of old backups, the command that prepares an update for the
// updater program and the one that starts it to restore an earlier version.
// The package lists and their file format are the updater's (PakkeListe).
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

class PakkeListe;

// The package lists' JSON errors as message 948 of the program module
// (logged, and raising a running macro's level); at the program's start.
void InstallerOppdateringsmeldinger();
// Fetches a version file; true when it was fetched and read. With rapport
// the fetch's failures are shown.
bool HentVersjonsfil(std::u16string_view adresse, PakkeListe& liste, bool rapport);
// JSON text into the list; a failure is shown ("Versjonsoppdatering").
bool LesPakkelisteTekst(std::u16string_view tekst, PakkeListe& liste);
// Marks new or changed server packages and the local packages the server
// still offers.
void MerkEndredePakker(PakkeListe& server, PakkeListe& lokal);
// Deletes the "$$Backup<YYYYMMDDhhmmss>" folders of the program's
// "Oppdatering" folder older than the keep time (months of 30 days, the
// leading digits of the text); returns how many went.
int SlettGamleBackuper(const std::filesystem::path& programkatalog, std::u16string_view lagringstid,
                       std::chrono::system_clock::time_point naa);

// The check at start on a thread of its own, which also deletes the backups
// older than the keep time of the settings ("Lagringstid");
// VentPaaVersjonskontroll waits for it (at exit).
void VersjonKontroll(std::u16string lagringstid);
void VentPaaVersjonskontroll();

// The per-user update work folder.
std::u16string HentOppdateringsmappe();
// Deletes the folder and all in it when it exists; a failure is shown.
void SlettMappe(std::u16string_view sti);
// "<editor folder>Oppdatering/$$Backup<date><time>"; false when the time
// cannot be had.
bool LagBackupKatalognavn(std::u16string_view editorkatalog, std::u16string& ut);

// The installed package list ("Oppdatering/Versjon.json" of the program
// folder).
std::filesystem::path LokalVersjonsfil();
// Its version text; empty when it is missing or cannot be read (nothing is
// shown).
std::u16string LesLokalVersjonstekst(const std::filesystem::path& fil = LokalVersjonsfil());

// At start, before anything of the program folder is read: an update that
// was cut short is played forward or back (the updater's record), and the
// program must then start again as its folder now is; while an update runs,
// or when the record cannot be played (a box says why), it ends.
enum class OppstartEtterOppdatering { Videre, StartPaaNytt, Avslutt };
OppstartEtterOppdatering FullforAvbruttOppdatering(const std::filesystem::path& programkatalog);

// The bodies of "Hjelp/Versjonskontroll" and "Hjelp/HentGammelVersjon".
void VersjonskontrollJobb();
void StartTilbakehentingJobb();
