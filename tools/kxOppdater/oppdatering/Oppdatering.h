#pragma once
// The update run: backs up the packages the update drops or replaces,
// unpacks and checks the packages it brings, and then switches the old
// files for the new all at once (Bytte), the complete backup first; a run
// that fails, or dies, leaves the program as it was or as the update makes
// it, never between.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Arkiv.h"
#include "Bytte.h"
#include "OppdateringBase.h"
#include "PakkeListe.h"

class cOppdatering : public cOppdateringBase {
public:
    // Throws OppdateringsFeil with the reason when a folder is not usable.
    cOppdatering(std::filesystem::path programKatalog, std::filesystem::path oppdateringsKatalog,
                 std::filesystem::path backupKatalog, Fremdrift* vindu);
    ~cOppdatering() override;

    bool LagStatusfil();
    bool LesPakkelisteLokal();
    bool FjernPakker();
    bool LesPakkelisteServer();
    bool InstallerPakker();
    bool KopierPakkelisteServer();
    bool KopierPakkelisterTilBackup();
    // Carries out the switch prepared by the steps before, which ends with
    // the status file's removal.
    bool ByttFiler();
    bool SlettStatusfil();
    // Packs the package's installed folder into an archive that is to be
    // the backup folder's: made in the private folder during a run (false
    // outside one) and moved in with the switch.
    bool TaBackup(const PakkeInfo& pakke);

    // All steps in order; true when the update is installed. After a failure
    // nothing of the run is left.
    bool Kjor();
    // The editor's way to bring the updater up to date from its downloaded
    // package before it starts it: the package is checked, unpacked and its
    // updater started (to answer for its version) where it lies, the updater
    // as installed is packed (ForrigeOppdatererArkiv), and then its files are
    // switched for the package's all at once, under the lock of the runs.
    // The version file stays. False with the reason; the updater is then the
    // one that was, or the record of the switch is left for the next start.
    bool OppdaterOppdaterer(const PakkeInfo& pakke, std::string& feil);
    // Drops what this run prepared; true when nothing of it is left.
    bool Tilbakestill();

    const PakkeListe& LokalListe() const { return lokalListe_; }
    const PakkeListe& ServerListe() const { return serverListe_; }

private:
    std::filesystem::path Statusfil() const;
    // Lets go of what comes in; it stays when the record still names it.
    void SlippUtpakkinger();
    // A copy of the file in the private folder, put at til by the switch.
    bool KopierVedBytte(const std::filesystem::path& fra, const std::filesystem::path& til, std::string& feil);

    std::filesystem::path oppdateringsKatalog_;
    std::filesystem::path backupKatalog_;
    PakkeListe lokalListe_;
    PakkeListe serverListe_;

    bool backupKatalogLaget_ = false;  // the backup folder is the run's to make
    std::unique_ptr<oppdatering::Bytte> bytte_;
    std::vector<std::unique_ptr<Utpakking>> utpakkinger_;  // what comes in, until the switch
    std::set<std::filesystem::path> backupTatt_;  // the folders backed up in this run
};

// The archive of the updater as it was before the editor brought it up to
// date: it waits in the update folder until the update that follows moves
// it into its backup folder with the lists, so that a backup folder is whole
// or not there.
std::filesystem::path ForrigeOppdatererArkiv(const std::filesystem::path& oppdateringsKatalog);

// The update thread: runs the update, reports the end (1 or -1) and deletes it.
void Oppdatering_trd(std::unique_ptr<cOppdatering> oppdatering);
