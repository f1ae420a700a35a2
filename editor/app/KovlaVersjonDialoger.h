#pragma once
// The update dialog of "Hjelp/Versjonskontroll" and the question before
// "Hjelp/HentGammelVersjon". The update dialog shows the installed and the
// offered version, keeps the months the updater keeps its backups, and on
// "Start oppdatering" downloads the marked packages on a thread of its own,
// checks each against the check sum the offered list gives, brings the
// updater itself up to date when its own package changed, and then starts
// the updater with three arguments and asks the editor to close. The thread
// is stopped and joined when the dialog closes.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cKovlaDialog.h"

class PakkeListe;
struct PakkeInfo;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class cOppsett;

// Where the update works.
struct cVersjonStier {
    std::filesystem::path programkatalog;  // the editor's folder
    std::filesystem::path programfil;      // the editor's program file
    std::filesystem::path oppdateringsmappe; // the lists and the downloads
    std::u16string pakkekilde;             // "<update address>/Pakker/"
};
// The editor's own paths (HentOppdateringsmappe, HentOppdateringsUrl).
cVersjonStier HentVersjonStier();

// One download and self-update as the thread runs it, apart from the window.
struct cVersjonKjoring {
    cVersjonStier stier;
    std::function<void(const std::u16string&)> linje;
    std::function<void(double)> fremdrift;
    std::atomic<uint8_t>* stopp = nullptr; // 1: stop
    bool stoppet() const { return stopp && stopp->load() != 0; }
};

// Downloads the marked packages of the offered list into the update folder;
// a package whose SHA-256 (and size, when the list gives it) differs from
// the list's is deleted and fails the step. False on any failure or stop.
bool LastNedPakker(const cVersjonKjoring& k, const PakkeListe& tilbudt);
// The updater's own package of the offered list when it changed against the
// local list; null when none.
const PakkeInfo* FinnOppdateringsPakke(const PakkeListe& tilbudt, const PakkeListe& lokal);
// Brings the updater up to date from its downloaded package, all at once
// under the lock of the updater's runs (cOppdatering::OppdaterOppdaterer): a
// kill at any step leaves the old updater or the new, or a record that the
// next start of the editor or the updater plays. The backup folder is only
// checked here: the archive of the old updater goes into it with the update
// that follows. False with the reason in feil.
bool OppdaterOppdaterer(const cVersjonKjoring& k, const PakkeInfo& pakke, const std::filesystem::path& backup,
                        std::u16string& feil);
// The updater's command line: the program, then the editor's program file,
// the update folder and the backup folder.
std::vector<std::u16string> OppdatererKommando(const cVersjonStier& s, const std::u16string& backup);
// The updater program of the program folder.
std::filesystem::path OppdatererProgram(const std::filesystem::path& programkatalog);

class dlgHjelpVersjonStart : public cKovlaDialog {
public:
    // starter runs the updater (the command line given); by default it is
    // started without waiting. True when it started.
    using Starter = std::function<bool(const std::vector<std::u16string>&)>;
    dlgHjelpVersjonStart(cOppsett* oppsett, cVersjonStier stier, QWidget* forelder, Starter starter = {});
    ~dlgHjelpVersjonStart() override;

    QListWidget* Fremdrift() const { return liste_; }
    QPushButton* StartKnapp() const { return start_; }
    QComboBox* Maaneder() const { return maaneder_; }
    QLineEdit* DinVersjon() const { return din_; }
    QLineEdit* NyVersjon() const { return ny_; }
    bool Kjorer() const { return kjorer_.load(); }
    // Whether the update thread has been joined (or never ran).
    bool TraadFerdig() const { return !traad_.joinable(); }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int varsel) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void startOppdatering();
    void traad();
    void leggTil(const std::u16string& linje);
    void stoppTraad();

    cOppsett* oppsett_;
    cVersjonStier stier_;
    Starter starter_;
    QListWidget* liste_;
    QProgressBar* bar_;
    QPushButton* start_;
    QPushButton* lagre_;
    QComboBox* maaneder_;
    QLineEdit* din_;
    QLineEdit* ny_;
    std::atomic<bool> kjorer_{false};
    std::atomic<uint8_t> stopp_{0};
    std::u16string backup_;
    std::thread traad_;
};

// "Hent tilbake tidligere versjon": "Start" ends with OK.
class dlgHjelpHentTilbakeVersjon : public cKovlaDialog {
public:
    explicit dlgHjelpHentTilbakeVersjon(QWidget* forelder);
};
