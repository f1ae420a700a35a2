#pragma once
// Backups made by update runs and putting them back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OppdateringBase.h"

// True when the updater's folder holds a backup folder.
bool FinnesBackup(const std::filesystem::path& oppdatererSti);
// A complete backup: both lists, the archives of the removed packages, and
// no status file left by an unfinished run.
bool KontrollerBackup(const std::filesystem::path& backupKatalog);
bool KontrollerPakkeliste(const std::filesystem::path& listeFil, bool merke);

class cGjenoppretting : public cOppdateringBase {
public:
    // backupNavn: folder names under "Oppdatering", newest first.
    cGjenoppretting(std::filesystem::path programKatalog, std::vector<std::string> backupNavn,
                    Fremdrift* vindu);
    ~cGjenoppretting() override;

    bool KontrollerBackuper() const;
    bool Gjenopprett();

    bool GjenopprettBackup(const std::filesystem::path& backupKatalog);
    bool GjenopprettPakker(const std::filesystem::path& listeFil, bool merke);
    bool FjernNyePakker(const std::filesystem::path& backupKatalog);

private:
    std::vector<std::string> backupNavn_;
};

// The restore thread: runs the restore, reports the end (0) and deletes it.
void Gjenoppretting_trd(std::unique_ptr<cGjenoppretting> gjenoppretting);
