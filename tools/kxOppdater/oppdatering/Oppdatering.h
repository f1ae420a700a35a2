#pragma once
// The update run: backs up and removes the packages the update drops,
// installs the packages it brings, and leaves a complete backup. A run that
// fails puts back what it changed.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    bool SlettStatusfil();
    // Packs the package's installed folder into the backup folder; the
    // archive's path goes to arkiv.
    bool TaBackup(const PakkeInfo& pakke, std::filesystem::path* arkiv = nullptr);

    // All steps in order; true when the update is installed. After a failure
    // the changes made so far are undone.
    bool Kjor();
    // Undoes the changes of this run; true when everything was put back.
    bool Tilbakestill();

    const PakkeListe& LokalListe() const { return lokalListe_; }
    const PakkeListe& ServerListe() const { return serverListe_; }

private:
    struct Endring {
        PakkeInfo pakke;
        std::filesystem::path backupArkiv;  // empty: the package had no files
    };
    std::filesystem::path Statusfil() const;
    void Husk(const PakkeInfo& pakke, const std::filesystem::path& arkiv);

    std::filesystem::path oppdateringsKatalog_;
    std::filesystem::path backupKatalog_;
    PakkeListe lokalListe_;
    PakkeListe serverListe_;

    bool backupKatalogLaget_ = false;
    std::vector<std::filesystem::path> lagetIBackup_;
    std::vector<Endring> endringer_;
    bool versjonByttet_ = false;
    std::optional<std::string> gammelVersjon_;  // nothing: there was no version file
};

// The update thread: runs the update, reports the end (1 or -1) and deletes it.
void Oppdatering_trd(std::unique_ptr<cOppdatering> oppdatering);
