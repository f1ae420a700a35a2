#pragma once
// "Hent tilbake backup": one row per backup copy named by the backup logs,
// sortable by every column. OK only hands back the chosen rows (the job
// restores them by a checked plan); "Slett backup" deletes copies.
#include <string>
#include <vector>

#include "BackupHent.h"
#include "cKovlaDialog.h"

class cBackup;
class CLagAdmin;
class QPushButton;
class QTableWidget;

// One copy shown.
struct BackupRad {
    std::u16string IBase, Loggfil, Filnavn, Tidspunkt, Lagres, FilKatalog, BackupKatalog, Kommentar;
    std::u16string Kopi() const;
    std::u16string Datafil() const;
};

// "2024-04-14 14:30:12": the run time plus the days, "-" for "0".
std::u16string BackupUtgaar(std::u16string_view dato, std::u16string_view tid, std::u16string_view lagres);

class dlgFilBackupHent : public cKovlaDialog {
public:
    dlgFilBackupHent(cBackup& motor, CLagAdmin& admin, QWidget* forelder);

    QTableWidget* Liste() const { return liste_; }
    const std::vector<BackupRad>& Rader() const { return rader_; }
    // After OK: the chosen copies.
    const std::vector<cBackupValg>& Valgt() const { return valgt_; }
    // Sorts by the column as a click on its header does.
    void Sorter(int kolonne);
    void SlettValgte();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void fyll();
    void visRader();
    void oppdaterKnapper();

    cBackup& motor_;
    CLagAdmin& admin_;
    QTableWidget* liste_;
    QPushButton* ok_;
    QPushButton* slett_;
    std::vector<BackupRad> rader_;
    std::vector<cBackupValg> valgt_;
    int sortKolonne_ = -1;
    bool stigende_ = true;
};
