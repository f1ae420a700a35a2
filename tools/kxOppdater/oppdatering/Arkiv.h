#pragma once
// Package archives, made and unpacked by the 7-Zip command-line program.
//
// Unpacking never lets an archive write outside its target: the archive's
// listing is checked first, it is unpacked into a private folder, every
// entry found there is checked again, and only then is the content moved
// into the target.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The archiver: always the system's /usr/bin/7za (empty when it is not
// there), never one in the program folder, where a package could put one.
std::filesystem::path FinnArkivprogram();

// Test-only: the free space the unpacking sees (nothing: the disk's own).
void SettLedigPlass(std::optional<uint64_t> byte);

// The password of the update archives: the setting "ArkivPassord" under
// "Software\Jorvang\ZozoSkimra\L\Oppdatering" (user, then machine), else
// the default.
std::u16string ArkivPassord();

// Archive format codes of PakkArkiv.
inline constexpr int kFormat7z = 0;
inline constexpr int kFormatZip = 1;

// Packs the content of kilde into arkiv. Without rekursiv only the files
// directly in kilde are taken. Throws OppdateringsFeil for an unknown
// format. True when the archiver ran and ended with exit code 0.
bool PakkArkiv(const std::filesystem::path& arkivprogram, const std::filesystem::path& kilde,
               const std::filesystem::path& arkiv, bool rekursiv, int format, bool medPassord);

// Unpacks arkiv into mal, overwriting what is there. True when it was
// unpacked in full; a refused or broken archive changes nothing in mal.
bool PakkUtArkiv(const std::filesystem::path& arkivprogram, const std::filesystem::path& mal,
                 const std::filesystem::path& arkiv, bool medPassord, std::string* feil = nullptr);

// Unpacking in two steps, so that the caller can remove the old content
// between a checked unpacking and the move into place. What the archive's
// listing says it unpacks to is checked first against a bound, against its
// own size (a bomb) and against the free space of the work folder.
class Utpakking {
public:
    // arbeidsKatalog holds the private folder; it should lie on the target's
    // file system, so that the content can be moved instead of copied.
    explicit Utpakking(std::filesystem::path arbeidsKatalog);
    ~Utpakking();
    Utpakking(const Utpakking&) = delete;
    Utpakking& operator=(const Utpakking&) = delete;

    // Unpacks and checks; false with the reason in feil.
    bool Forbered(const std::filesystem::path& arkivprogram, const std::filesystem::path& arkiv,
                  bool medPassord, std::string& feil);
    // Moves the checked content into mal (created when missing).
    bool Fullfor(const std::filesystem::path& mal, std::string& feil);
    // The checked content, in the private folder (empty before Forbered).
    std::filesystem::path Innhold() const;
    // The private folder stays when this goes: the record of a switch that
    // the next start plays still names its content.
    void Behold() { privat_.clear(); }

private:
    std::filesystem::path arbeidsKatalog_;
    std::filesystem::path privat_;  // private folder, removed at the end
};
