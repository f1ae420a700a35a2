#pragma once
// The undo of an extract: one unlock action per archive of the extract that
// holds a lock key, sent with commit, so the server gives the locks back
// without any data written.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

// The folder is the extract's (named absolutely); the log is open. Keys
// kept in memory by a failed fetch (display name -> key, with the archives'
// server names) are released too, also those no file holds. Logs on to the
// extract's portal (found by its identity in "Bruker.dat") when not logged
// on to it, refuses when the logged-on user is not the extract's, and
// fetches the task anew from the portal for its access codes. True when
// every lock was given back or there was nothing to give back.
bool UndoGavloData(const std::filesystem::path& mappe, std::FILE* logg,
                   const std::map<std::u16string, int64_t>& minneNokler = {},
                   const std::map<std::u16string, std::string>& minneArkiver = {});

class ZdiComplexTransaction;
// Adds a single transaction of the archive that gives the lock back.
void Gavlo_LeggTilOpplaasing(ZdiComplexTransaction& k, const std::string& arkiv, int64_t nokkel);

struct GavloBruker;
// The step before a write-back or an undo: logs on to the extract's portal
// (found by its identity in "Bruker.dat") when not logged on to it, refuses
// when the logged-on user is not the extract's, and fetches the task of
// "Oppgave.xml" anew from the portal for its access codes. The user and the
// portal identity to send with the updates come back in `bruker`.
bool Gavlo_LoggPaaUttrekk(const std::filesystem::path& mappe, std::FILE* logg, GavloBruker& bruker,
                          std::u16string_view tittel, std::u16string_view etikett);

// The whole server name of the portal whose name's third part is the
// identity; empty when the lists have none.
std::u16string Gavlo_PortalMedId(std::u16string_view portalId);
