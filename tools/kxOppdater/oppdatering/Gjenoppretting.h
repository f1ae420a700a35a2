#pragma once
// Backups made by update runs and putting them back. A backup is put back
// all at once (Bytte): its archives are unpacked and checked, and only then
// are the files in place switched for them, the version file with them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Arkiv.h"
#include "Bytte.h"
#include "OppdateringBase.h"

// True when the updater's folder holds a backup folder.
bool FinnesBackup(const std::filesystem::path& oppdatererSti);
// A complete backup: both lists, the archives of the removed packages, and
// no status file left by an unfinished run.
bool KontrollerBackup(const std::filesystem::path& backupKatalog);
// What keeps a backup from being complete, in Bokmål (empty when it is),
// found without a message shown.
std::string BackupMangel(const std::filesystem::path& backupKatalog);
bool KontrollerPakkeliste(const std::filesystem::path& listeFil, bool merke);

class cGjenoppretting : public cOppdateringBase {
public:
    // backupNavn: folder names under "Oppdatering", newest first.
    cGjenoppretting(std::filesystem::path programKatalog, std::vector<std::string> backupNavn,
                    Fremdrift* vindu);
    ~cGjenoppretting() override;

    bool KontrollerBackuper() const;
    // Puts the backups back in their order and removes each one's line;
    // stops at the first that cannot be put back (it stays, with its line).
    bool Gjenopprett();

    bool GjenopprettBackup(const std::filesystem::path& backupKatalog);
    // The parts of GjenopprettBackup: they plan into its switch (false
    // outside it).
    bool GjenopprettPakker(const std::filesystem::path& listeFil, bool merke);
    bool FjernNyePakker(const std::filesystem::path& backupKatalog);

private:
    bool FjernPakke(const PakkeInfo& pakke);

    std::vector<std::string> backupNavn_;
    oppdatering::Bytte* bytte_ = nullptr;
    std::vector<std::unique_ptr<Utpakking>> utpakkinger_;
};

// The restore thread: runs the restore, reports the end (0) and deletes it.
void Gjenoppretting_trd(std::unique_ptr<cGjenoppretting> gjenoppretting);
