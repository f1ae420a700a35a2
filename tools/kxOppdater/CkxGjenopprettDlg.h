#pragma once
// The restore dialog, "Hent tilbake tidligere versjon": lists the complete
// backups of the program folder oldest first, and after them a line for each
// incomplete one, which cannot be chosen; "Hent" restores the chosen backup
// and every newer one, newest first, in a worker thread. "Hent" refuses, as
// the start does, while another program of the program folder runs (one
// started while the dialog was open); the dialog stays for another try.
#include <QtCore/QString>

#include <filesystem>
#include <memory>
#include <thread>

#include "Dialog.h"

class QListWidget;
class DialogFremdrift;

class CkxGjenopprettDlg : public plat::qt::Dialog {
public:
    enum : int { IDC_VERSJONER = 1000 };

    explicit CkxGjenopprettDlg(std::filesystem::path programFil, QWidget* parent = nullptr);
    ~CkxGjenopprettDlg() override;

    QListWidget* Liste() const { return m_liste; }
    bool Opptatt() const { return m_opptatt; }
    // The last restore tried failed (the updater's exit code says it).
    bool Feilet() const { return m_feilet; }

protected:
    intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void onOk() override;      // "Hent"
    void onCancel() override;  // "Lukk"

private:
    void ListBackuper();
    // resultat: 0 restored, -1 a backup could not be put back.
    void OnGjenopprettingFerdig(intptr_t resultat);
    void SettOpptatt(bool opptatt);

    std::filesystem::path m_programFil;
    QListWidget* m_liste = nullptr;
    std::unique_ptr<DialogFremdrift> m_fremdrift;
    std::thread m_trad;
    bool m_opptatt = false;
    bool m_feilet = false;
};
