#pragma once
// The record of a switch (Bytte) as a text file in the updater's folder: a
// head line, one line per field and per step, paths relative and escaped
// (bytes that would part fields or lines as %XX), and a last line that says
// it is whole; it is always written whole by a rename.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace oppdatering {

// The record in the program folder's "Oppdatering" folder, and the start
// of the names of the private folders there.
inline constexpr const char* kJournalNavn = "kxOppdater.journal";
inline constexpr std::string_view kPrivatPrefiks = ".kxOppdater-";
std::filesystem::path JournalSti(const std::filesystem::path& programKatalog);

// A step: an entry comes in where there was none, goes aside, or is
// swapped for its new content.
enum class ByttType : uint8_t { Inn, Ut, Bytt };
struct ByttSteg {
    ByttType type = ByttType::Inn;
    std::filesystem::path offentlig;  // relative to the program folder
    std::filesystem::path privat;     // relative to the private folder (not for Ut)
    uint64_t gammel = 0;              // inode of the entry that goes
    uint64_t ny = 0;                  // inode of the entry that comes
};

struct ByttJournal {
    std::string fase;               // forbereder, bytter, tilbake, ferdig
    std::filesystem::path privat;   // the private folder, relative to the program folder
    std::filesystem::path backup;   // the backup folder a run makes (relative), or empty
    std::filesystem::path statusfil;  // the status file it makes (relative), or empty
    bool backupLaget = false;
    std::vector<ByttSteg> steg;
};

std::string ByttJournalTekst(const ByttJournal& j);
// False with the reason for a record that is not whole or not one of ours.
bool LesByttJournal(const std::string& tekst, ByttJournal& j, std::string& feil);

// A relative path that stays below its folder (no "..", no ".").
bool ErNedover(const std::filesystem::path& p);
std::string TallTekst(uint64_t v);

} // namespace oppdatering
