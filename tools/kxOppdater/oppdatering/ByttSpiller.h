#pragma once
// The steps of a switch (Bytte) taken as its record (ByttJournal) has them,
// forward or back, from whatever state a run that died left them in: each
// step is one rename (or a swap of two names) between the program folder
// and the private folder, and its state is read from the inodes there.
#include <cstdint>
#include <filesystem>
#include <string>

#include "ByttJournal.h"

namespace oppdatering {

// Test-only: the n-th step of the runs (counted from the setting, from 1: a
// record written, a rename, an archive made or unpacked, a removal) fails
// with the error number, with ogSenere every step after it too (a disk that
// broke), or the process is killed there; 0 turns each off. utenOmbytting
// takes the road of a file system that cannot swap two names: the old entry
// aside, then the new one in.
struct Stegfeil {
    int feilVed = 0;
    int drepVed = 0;
    int feil = 5;  // EIO
    bool utenOmbytting = false;
    bool ogSenere = false;
};
void SettStegfeil(const Stegfeil& feil);
// The steps taken since the last SettStegfeil.
int AntallSteg();
// One step of a run: 0, or the error number the test setting gives it.
int TaSteg();

// The inode at the path, the path itself if a link; 0 when nothing is there.
uint64_t InodeAv(const std::filesystem::path& p);
// A folder, not a link to one.
bool ErEkteMappe(const std::filesystem::path& p);
// Each a step; false with the reason.
bool SkrivJournalfil(const std::filesystem::path& programKatalog, const ByttJournal& j, std::string& feil);
bool FjernJournal(const std::filesystem::path& programKatalog, std::string& feil);
bool FjernAlt(const std::filesystem::path& p, std::string& feil);
// What was written on the file system of the folder reaches the disk.
void SyncFilsystem(const std::filesystem::path& mappe);

class ByttSpiller {
public:
    ByttSpiller(const std::filesystem::path& programKatalog, const ByttJournal& j);

    // Every step taken, in order; false at the first that cannot be.
    bool Fram(std::string& feil);
    // Every step undone, the last first.
    bool Tilbake(std::string& feil);
    // Removes what the run made before the switch, and the private folder.
    bool RyddForberedelse(std::string& feil);

private:
    bool melding(size_t i, int e, std::string& feil) const;
    std::filesystem::path til(size_t i) const;
    std::filesystem::path kilde(size_t i) const;
    std::filesystem::path side(size_t i) const;
    // Whether the step is taken, or not begun, as the private side shows
    // it (the public side may lie behind a planted link).
    bool erTatt(size_t i) const;
    bool erUrort(size_t i) const;
    int uventet(size_t i, std::string& feil) const;
    int fram(size_t i, std::string& feil);
    int tilbake(size_t i, std::string& feil);

    std::filesystem::path prog_;
    const ByttJournal& j_;
    std::filesystem::path privat_;
};

} // namespace oppdatering
