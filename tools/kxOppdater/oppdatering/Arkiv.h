#pragma once
// Package archives, made and unpacked by the 7-Zip command-line program.
//
// Unpacking never lets an archive write outside its target: the archive's
// listing is checked first, it is unpacked into a private folder, every
// entry found there is checked again, and only then is the content moved
// into the target.
#include <filesystem>
#include <memory>
#include <string>

// The archiver: the program folder's "Oppdatering/7za" when it is there,
// else the system's /usr/bin/7za; empty when neither is.
std::filesystem::path FinnArkivprogram(const std::filesystem::path& programKatalog);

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
// between a checked unpacking and the move into place.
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

private:
    std::filesystem::path arbeidsKatalog_;
    std::filesystem::path privat_;  // private folder, removed at the end
};
