#pragma once
// The switch of an update or a restore: the old files go aside and the new
// ones in, each by one rename on the program folder's file system (an
// installed name is swapped with its new content where the file system can
// swap two names, so that it is never missing), so that every step is whole
// or not taken. All steps are planned before the first is taken and written
// down in a record in the updater's folder ("Oppdatering/kxOppdater.journal");
// a run that dies midway is played forward, or back when forward cannot be
// done, by the next start of the updater or of the editor. Until the switch
// the program folder is not touched: what goes in is prepared in a private
// folder beside the record ("Oppdatering/.kxOppdater-XXXXXX"), where what
// comes out waits until the switch is done.
//
// A step names its entries by their inode numbers, taken when it was
// planned, so that the state of every step can be read from the folders
// alone, and an entry that someone else put in its place is never moved.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ByttJournal.h"
#include "ByttSpiller.h"

namespace oppdatering {

class Bytte {
public:
    // Takes the program folder's lock and makes the private folder. Throws
    // OppdateringsFeil when another run holds the lock, when the record of
    // a run cut short is still there, or when the folder cannot be made.
    explicit Bytte(std::filesystem::path programKatalog);
    // A switch that was not carried out leaves nothing of itself: the
    // private folder, the record and what Forbered names go.
    ~Bytte();
    Bytte(const Bytte&) = delete;
    Bytte& operator=(const Bytte&) = delete;

    const std::filesystem::path& Privat() const { return privat_; }
    // A new name in the private folder (nothing is made there).
    std::filesystem::path NyttPrivatNavn();

    // What the run makes in the program folder before the switch (the
    // backup folder when laget, a status file in it when statusfil is not
    // empty) is written down before it is made, and removed when the run is
    // undone, whenever that is.
    bool Forbered(const std::filesystem::path& backupKatalog, bool backupLaget,
                  const std::filesystem::path& statusfil, std::string& feil);

    // Plans, touching nothing; false with the reason when refused. sti lies
    // in the program folder, below folders that are no links; ny lies in
    // the private folder.
    // The entry at sti goes (nothing when there is none, or when a step
    // planned before takes it already).
    bool Fjern(const std::filesystem::path& sti, std::string& feil);
    // The entry at sti (a folder or a file, or nothing) is replaced by ny
    // whole; missing folders above it come with it.
    bool Erstatt(const std::filesystem::path& sti, const std::filesystem::path& ny, std::string& feil);
    // The way of the main package and of the updater's own, whose folders
    // hold the folders of others: every entry directly in katalog that is
    // not a folder goes, and the content of ny comes in (ny may be empty:
    // nothing comes in). What stays: in the program folder the uninstaller's
    // files, unless ny brings them; in the updater's folder its version file
    // and what runs keep there, which ny may not bring. ny holds no folders (the backup and the removal
    // take the files of the top level only, so that a folder could not be
    // put back), above all no "Oppdatering": the updater's folder is never
    // the main package's.
    bool Flett(const std::filesystem::path& katalog, const std::filesystem::path& ny, std::string& feil);
    size_t AntallPlanlagt() const { return steg_.size(); }

    // Carries the switch out: true when every step is taken. Otherwise every
    // step taken is undone and the reason is in feil; when even that fails,
    // the record stays for the next start, and Igjen() says so.
    bool Utfor(std::string& feil);
    bool Igjen() const { return igjen_; }
    // Drops a switch that was not carried out (as the destructor does);
    // false when something of it is left for the next start.
    bool Forkast(std::string& feil);

    using Type = ByttType;
    using Steg = ByttSteg;

private:
    bool sjekkOffentlig(const std::filesystem::path& sti, std::filesystem::path& rel, std::string& feil);
    bool planlegg(Steg steg, std::string& feil);
    bool skrivJournal(const char* fase, std::string& feil);

    std::filesystem::path programKatalog_;
    std::filesystem::path privat_;
    int laas_ = -1;
    uint64_t enhet_ = 0;  // the device of the private folder
    std::vector<Steg> steg_;
    std::map<std::string, size_t> planlagt_;  // public path of a step -> its index
    unsigned teller_ = 0;
    std::filesystem::path backupKatalog_, statusfil_;
    bool backupLaget_ = false;
    bool journalSkrevet_ = false;
    bool utfort_ = false;
    bool forkastet_ = false;
    bool igjen_ = false;
};

// What the start found of a run cut short.
enum class Avbrutt { Ingen, Fullfort, Tilbakestilt, Opptatt, Feilet };
// Plays the record of a run cut short forward (back when forward cannot be
// done) and removes what is left of it. hva says what was done or, for
// Feilet, what stands in the way (the record is then kept). Opptatt: a run
// holds the lock, nothing is touched.
Avbrutt SpillAvbruttBytte(const std::filesystem::path& programKatalog, std::string& hva);
// Removes private folders and half written records of runs that left no
// record of a switch (a run killed while it prepared); returns how many.
int FjernGamlePrivatmapper(const std::filesystem::path& programKatalog);

} // namespace oppdatering
