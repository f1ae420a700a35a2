#pragma once
// "Backup": how backups are taken (manual or every so many minutes, copies
// per file, days kept, comment, folder, which open files). "Start" stores
// the settings and asks for a run, "Lukk" stores them only.
#include <string>
#include <vector>

#include "cKovlaDialog.h"
#include "cOppsett.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QLabel;

class dlgFilBackup : public cKovlaDialog {
public:
    // The open data files (full paths) go into the list; the values come
    // from the settings given.
    dlgFilBackup(const cBackupOppsett& oppsett, std::vector<std::u16string> filer, QWidget* forelder);

    // After "Start" or "Lukk": the settings to store.
    const cBackupOppsett& Oppsett() const { return oppsett_; }

    QRadioButton* Automatisk() const { return auto_; }
    QLineEdit* Intervall() const { return intervall_; }
    QLineEdit* AntallKopier() const { return antall_; }
    QCheckBox* IkkeSlettEldste() const { return eldste_; }
    QLineEdit* Dager() const { return dager_; }
    QLineEdit* Katalog() const { return katalog_; }
    QListWidget* Filer() const { return liste_; }
    QCheckBox* HeleBasen() const { return hele_; }
    QPushButton* Start() const { return start_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void oppdaterValg();
    void oppdaterMetode();
    // Reads the fields; false (with a message) when one is out of range.
    bool lesVerdier();

    cBackupOppsett oppsett_;
    std::vector<std::u16string> filer_;
    QRadioButton* manuell_;
    QRadioButton* auto_;
    QLineEdit* intervall_;
    QLabel* minutter_;
    QLineEdit* antall_;
    QCheckBox* eldste_;
    QLineEdit* dager_;
    QLineEdit* kommentar_;
    QLineEdit* katalog_;
    QListWidget* liste_;
    QCheckBox* hele_;
    QLabel* velg_;
    QPushButton* alle_;
    QPushButton* ingen_;
    QPushButton* start_;
};
