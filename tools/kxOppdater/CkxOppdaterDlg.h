#pragma once
// The update dialog, "Kovla versjonsoppdatering": runs the update in a worker
// thread as soon as it is shown, lists its progress lines, and starts the
// program again after a successful run, which ends the dialog. "Lukk" stays
// disabled while the run works.
#include <QtCore/QString>

#include <filesystem>
#include <memory>
#include <thread>

#include "Dialog.h"

class QListWidget;
class QPushButton;
class DialogFremdrift;

class CkxOppdaterDlg : public plat::qt::Dialog {
public:
    enum : int { IDC_FREMDRIFT = 1000 };

    CkxOppdaterDlg(std::filesystem::path programFil, std::filesystem::path oppdateringsKatalog,
                   std::filesystem::path backupKatalog, QWidget* parent = nullptr);
    ~CkxOppdaterDlg() override;

    QListWidget* Liste() const { return m_liste; }
    bool Opptatt() const { return m_opptatt; }

protected:
    void showEvent(QShowEvent* e) override;
    intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void onCancel() override;

private:
    void Start();
    void OnOppdateringFerdig(intptr_t resultat);
    void SettOpptatt(bool opptatt);

    std::filesystem::path m_programFil;
    std::filesystem::path m_oppdateringsKatalog;
    std::filesystem::path m_backupKatalog;
    QListWidget* m_liste = nullptr;
    QPushButton* m_lukk = nullptr;
    std::unique_ptr<DialogFremdrift> m_fremdrift;
    std::thread m_trad;
    bool m_startet = false;
    bool m_opptatt = false;
};
