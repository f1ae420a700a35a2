#pragma once
// The fetch of an extract: the fetch thread's work (query, portion sizes, the
// query itself), the progress callback that queues each finished portion,
// the queue of at most three waiting portions, and the mapper thread that
// writes the portions of each archive through its FeatureMapper into the
// archive's files of the extract folder, in a file base of its own.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GavloUttrekk.h"

class CZozoObjDef;
class ZdiComplexTransaction;
class ZdiFeature;
class ZdiPredicate;
class ZdiQuery;
class ZdiSingleTransaction;

// What a fetch leaves for the job.
struct GavloHentUtfall {
    bool feilet = false;
    bool avbrutt = false;
    // The lock keys received (display name -> key), also those that could not
    // be stored, so that a failed extract's locks can still be released; and
    // the archives' server names.
    std::map<std::u16string, int64_t> nokler;
    std::map<std::u16string, std::string> arkivnavn;
};

// Runs the fetch on the calling thread (the status dialog starts it on a
// thread of its own) and tells the open status dialog when it ends. The
// folder is the extract's, named absolutely.
GavloHentUtfall GavloHentTrd(cGavloUttrekk& uttrekk, const std::filesystem::path& mappe);

// The where clause of a query without area points (first match wins): the
// copy-data area id, the project number, the update date (by the request's
// operator "<", ">" or equal), the LokalIds of the first area parameter
// (each word that is no UUID logged and left out); null when none applies
// (the query then takes the whole task area).
ZdiPredicate* Gavlo_HentHvor(const cGavloUttrekk& u, std::FILE* logg);
// The query's meta object asking for history: a struct "historic_query"
// with "transaction_timestamp_at" from the date (YYYYMMDDhhmmss).
ZdiFeature* Gavlo_HistorikkObjekt(std::u16string_view historikkdato);

// The clip of an archive's file against the area (the checks library's
// RED_KlippPolygon): from the temporary file into the archive's file; false
// when it failed. The program installs it; without one, a fetch with
// clipping fails and keeps the temporary file.
using GavloKlipp = std::function<bool(const std::filesystem::path& inn, const std::filesystem::path& ut,
                                      const std::vector<double>& ost, const std::vector<double>& nord)>;
void Gavlo_SettKlipp(GavloKlipp klipp);

// Frees a transaction the access library handed over, with the portion's
// set and its registry; null does nothing.
void Gavlo_FrigiEnkel(ZdiSingleTransaction* t);
// Frees a complex transaction, its single transactions and what their action
// sequences point to; the holder becomes null.
void FrigiTransaksjoner(ZdiComplexTransaction*& holder);

// An area file: a .KURVE "KantUtsnitt" through the points and a .FLATE
// "Utsnitt" bounded by it, unit 0.001, ZOZO level 4.
bool Gavlo_SkrivUtsnitt(const std::filesystem::path& fil, int16_t koordsys, const std::vector<double>& ost,
                        const std::vector<double>& nord);

// The task area's spatial objects (the spatials of the query of the task's
// first access-mode connection) added to an area file as groups of
// "..OBJTYPE Oppgave"; false when there are none or the file does not open.
bool GavloSkrivOppgaveomraade(const std::filesystem::path& fil, const ZdiQuery& sporring,
                              const CZozoObjDef* objdef = nullptr);
