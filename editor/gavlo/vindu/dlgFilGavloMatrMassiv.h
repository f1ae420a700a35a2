#pragma once
// The two dialogs of a cadastre mass-address run: dialog 20380 "Henter data
// fra Matrikkelen" (the fetch of addresses and roads) and dialog 20349
// "Overfører data til Matrikkelen" (the store of edited addresses). Each
// shows one row per selected dataset, starts its thread once it shows, turns
// the progress codes of the thread and of the cadastre library (msg::App to
// its window handle) into cells and log lines, and lets the user abort.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Dialog.h"
#include "Matrikkel.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
struct cGavloUttrekk;

// What both dialogs share: the status and message lists, the published view,
// the handle the library posts to, the thread and the busy cursor.
class cMatrMassivDialog : public plat::qt::Dialog {
public:
    enum : int { IDC_STATUS = 13672, IDC_MELDINGER = 13382, IDC_KOMMUNE = 13381 };
    ~cMatrMassivDialog() override;

    QTableWidget* Status() const { return m_status; }
    QListWidget* Meldinger() const { return m_meldinger; }
    bool Ferdig() const { return m_ferdig; }

    // The view's work, on the dialog's thread.
    void LeggTilRad(const std::u16string& navn);
    void SettCelle(int rad, int kolonne, const std::u16string& tekst);
    void LeggTilMeldingslinje(const std::u16string& tekst);

protected:
    struct Kolonne {
        const char16_t* tekst;
        int art;       // cell kind, 1 for the dataset name
        int brokTeller;
        int brokNevner;  // width = w * teller / nevner
        bool hoyre;
    };
    cMatrMassivDialog(QWidget* parent, const QString& tittel, int bredde, int hoyde, const QString& statusTekst);
    // The columns, then the rows of the selected datasets (their joined names).
    std::u16string ByggStatusliste(const std::vector<Kolonne>& kolonner);
    // Starts the thread once the dialog shows.
    void showEvent(QShowEvent* e) override;
    intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // A progress code of the thread or the library.
    virtual void AppMelding(intptr_t kode, uintptr_t verdi) = 0;
    // The thread has ended: join it, drop the busy cursor.
    void TraadSlutt();
    QLineEdit* LagFelt(int id, const QString& etikett, int x, int y, int etikettBredde, int feltBredde,
                       const std::u16string& tekst);
    QPushButton* LagKnapp(const QString& tekst, int id, int x, int y, int b);

    std::function<void()> m_arbeid;
    QTableWidget* m_status = nullptr;
    QListWidget* m_meldinger = nullptr;
    double m_ex = 1, m_ey = 1;
    bool m_ferdig = false;
    bool m_optatt = true;

private:
    std::thread m_traad;
    std::vector<bool> m_hoyreJustert;
    bool m_startet = false;
};

class dlgFilGavloMatrMassivHent final : public cMatrMassivDialog {
public:
    enum : int { IDD = 20380, IDC_UTTREKKSNAVN = 13383, IDC_AVSLUTT = 12966 };
    // Internal results (0 and 2 belong to the dialog mechanics).
    static constexpr int kAvsluttet = 101;
    static constexpr int kAvbrutt = 100;
    dlgFilGavloMatrMassivHent(cGavloUttrekk& u, const MatrikkelKjoring& k, std::u16string oppgave,
                              std::u16string navn, QWidget* parent = nullptr);

protected:
    void AppMelding(intptr_t kode, uintptr_t verdi) override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int notification) override;

private:
    cGavloUttrekk& m_u;
    MatrikkelKjoring m_k;
    QPushButton* m_aapne = nullptr;
    QPushButton* m_avslutt = nullptr;
    QPushButton* m_avbryt = nullptr;
};

class dlgFilGavloMatrMassivLagre final : public cMatrMassivDialog {
public:
    enum : int { IDD = 20349 };
    static constexpr int kFerdig = 1;
    static constexpr int kIkkeLagret = 100;
    // k.logg is the open write-back log (the caller's).
    explicit dlgFilGavloMatrMassivLagre(const MatrikkelKjoring& k, QWidget* parent = nullptr);

protected:
    void AppMelding(intptr_t kode, uintptr_t verdi) override;
    void onOk() override;
    void onCancel() override;

private:
    MatrikkelKjoring m_k;
    QPushButton* m_ferdigKnapp = nullptr;
    QPushButton* m_avbryt = nullptr;
};

// Modal over the main window from any thread. Fetch: 1 "Åpne uttrekk", 2
// "Avslutt" after a fetch that was not aborted, else 0.
int VisMatrMassivHentDialog(cGavloUttrekk& u, const MatrikkelKjoring& k, std::u16string_view oppgave,
                            std::u16string_view navn);
// Store: true when "Ferdig" closed a store that was neither aborted nor failed.
bool VisMatrMassivLagreDialog(const MatrikkelKjoring& k);
