#pragma once
// Dialog 20342 "Overfører data fra Gavlo": one row per archive of the task
// with its progress, the messages of the transfer, and Cancel. It runs the
// fetch on a thread of its own. As dialog 20341 "Overfører data til Gavlo"
// (tilbake) it runs a write-back: the columns of the write-back, "Ferdig"
// instead of "Åpne uttrekk" and "Avslutt", and Cancel disabled while the
// last portion is under way; the thread writes through the published
// status view, which posts to the dialog (no thread waits for the UI).
#include <atomic>
#include <map>
#include <string>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Dialog.h"

class QListWidget;
class QPushButton;
class QTableWidget;

class dlgFilGavloStatusHent : public plat::qt::Dialog {
public:
    // The dialog's results: 1 "Åpne uttrekk", kAvsluttet "Avslutt" after
    // success, kFeilet failed or cancelled (0 and 2 are taken by the dialog
    // mechanics).
    static constexpr int kFeilet = 100;
    static constexpr int kAvsluttet = 101;
    enum : int { IDD = 20342, IDC_OPPGAVE = 12911, IDC_STATUS = 12912, IDC_MELDINGER = 12910, IDC_AVSLUTT = 12966 };

    // arbeid: the fetch; run on the dialog's thread once the dialog shows.
    explicit dlgFilGavloStatusHent(std::function<void()> arbeid, QWidget* parent = nullptr, bool tilbake = false);
    ~dlgFilGavloStatusHent() override;

    QTableWidget* Status() const { return m_status; }
    QListWidget* Meldinger() const { return m_meldinger; }
    bool Ferdig() const { return m_ferdig; }

    // The view's work on the UI thread.
    void SettRader(const std::vector<std::u16string>& arkiver);
    void SettCelle(const std::u16string& arkiv, int kolonne, const std::u16string& tekst);
    void TomHvis(const std::u16string& arkiv, int kolonne, const std::u16string& hvis);
    void LeggTilMelding(const std::u16string& tekst);
    void DataHentet() { m_data = true; }
    void TraadFerdig(bool feilet);
    void SisteporsjonPaagaar();

protected:
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int notification) override;
    void showEvent(QShowEvent* e) override;
    // Starts the work's thread; throws std::system_error when none can be
    // started.
    virtual std::thread LagTraad(std::function<void()> arbeid);

private:
    std::function<void()> m_arbeid;
    std::thread m_traad;
    QTableWidget* m_status = nullptr;
    QListWidget* m_meldinger = nullptr;
    QPushButton* m_aapne = nullptr;
    QPushButton* m_avslutt = nullptr;
    QPushButton* m_avbryt = nullptr;
    std::map<std::u16string, int> m_rader;
    bool m_avbrutt = false;
    bool m_feilet = false;
    bool m_ferdig = false;
    bool m_data = false;
    bool m_startet = false;
    bool m_tilbake = false;
};

// The write-back's status dialog: modal over the open modal window (the
// extract list) or the main frame.
void Gavlo_KjorLagreStatusdialog(const std::function<void()>& arbeid);

// The job's status dialog: modal over the main frame from the job's thread.
int Gavlo_KjorStatusdialog(const std::function<void()>& arbeid);
