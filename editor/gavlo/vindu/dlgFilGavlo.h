#pragma once
// Dialog 12185 "Uttrekk fra Gavlo": the extracts below the extract root with
// state icon, date, size and task, sortable by any column, and the buttons
// the selection allows. Write-back, undo and delete run here; opening the files, the
// quality control and a new extract are the program's (given as functions).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialog.h"
#include "UttrekkListe.h"

class QPushButton;
class QTreeWidget;

class dlgFilGavlo : public plat::qt::Dialog {
public:
    enum : int {
        IDD = 12185,
        IDC_LISTE = 11222,
        IDC_NYTT = 10007,
        IDC_AAPNE = 10006,
        IDC_HENT = 13410,
        IDC_KONTROLL = 10005,
        IDC_LAGRE = 10004,
        IDC_ANGRE = 10011,
        IDC_SLETT = 10010,
        IDC_STATUS = 10014,
        IDC_KATALOG = 10013,
        IDC_LOGG_UT = 10009,
        IDC_LOGG_INN = 10008,
        IDC_AVSLUTT = 2,
    };
    // What the program does for the dialog; an empty function leaves the
    // button without effect beyond its message.
    struct Handlinger {
        // Opens the extract's files; true when any file was opened (the
        // dialog then ends with OK).
        std::function<bool(const UttrekkElement&)> aapne;
        // Replaces the quality control of the extracts (N_KontrollerUttrekk,
        // with the window hidden meanwhile); given the extract folders.
        std::function<void(const std::vector<std::filesystem::path>&)> kontroll;
        // Shows a log file.
        std::function<void(const std::filesystem::path&)> visLogg;
        // The new-extract command (the dialog ends with 0 after it).
        std::function<void()> nytt;
        // The write-back of a cadastre extract (the store).
        std::function<void(const UttrekkElement&)> lagreMatrikkel;
        // The compaction-rules file a write-back reads (none: empty).
        std::function<std::u16string()> kompaktifiseringsregler;
        // Runs a command's body as a long job of that name, off the UI
        // thread (none: the body runs at once).
        std::function<void(const std::u16string& navn, std::function<void()> kropp)> jobb;
        // Closes the files of the extract folders that are open in the
        // editor, writing back what was changed; true when any was closed.
        // Runs in the command's job before write-back, undo, delete and
        // check.
        std::function<bool(const std::vector<std::filesystem::path>&)> stengFiler;
    };

    dlgFilGavlo(std::filesystem::path rot, Handlinger h, QWidget* parent = nullptr);
    ~dlgFilGavlo() override;

    QTreeWidget* Liste() const { return m_liste; }
    const std::filesystem::path& Rot() const { return m_rot; }
    // Fills the list again from the root.
    void LesUttrekk();
    // Enables the buttons by the selection (false: all off).
    void OppdaterKnapper(bool paa);
    // Recomputes every row's icon from the records in memory.
    void OppdaterBilder();
    // The elements of the selected rows, top to bottom.
    std::vector<UttrekkElement*> Valgte() const;

    // Whether a command's job runs (the buttons are off meanwhile).
    bool JobbKjorer() const { return m_jobbKjorer; }

    // The command bodies behind the buttons. Write-back, undo, delete and
    // check run as a job: the window answers meanwhile, and the list is read
    // again when the job has ended.
    void Aapne();
    void Angre();
    void Lagre();
    void Slett();
    void VisLoggfil(int type);
    void Kontroller();
    void VisObjektkatalog();
    void VisArkivloggForValgte();
    void RedigerStatus();
    // "Hent": one ordered extract (transfer status 5) ends the dialog with
    // Cancel and leaves its folder for the caller's fetch.
    void Hent();
    // The folder "Hent" chose; empty otherwise. The current folder is never
    // changed, so the caller gets it from here.
    const std::filesystem::path& HentMappe() const { return m_hentMappe; }

    // How the delete confirmation is asked: one of kSlettJa ... kSlettAvbryt.
    // Replaceable for tests; the default is the dialog "Bekreft sletting av
    // uttrekk.".
    std::function<int(const std::u16string&)> bekreftSletting;
    // A double click in the archive-log window: the current group to the
    // serial number of the archive's data file; false when it is not open.
    std::function<bool(const std::filesystem::path&, int32_t)> gaaTilGruppe;

protected:
    void onCommand(int id, int notification) override;
    void onCancel() override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    int RadBilde(const UttrekkElement& e);
    UttrekkElement* Element(int rad) const;
    // The selected extracts as they are now (the job works on copies).
    std::vector<UttrekkElement> ValgteKopier() const;
    // The body through the program's job (or at once), its folders' files
    // closed first; then, on the UI thread, etter and the list read again.
    void KjorJobb(const std::u16string& navn, const std::vector<UttrekkElement>& valgte,
                  std::function<void(std::vector<UttrekkElement>&)> kropp, std::function<void()> etter = {});

    std::filesystem::path m_rot;
    Handlinger m_h;
    QTreeWidget* m_liste = nullptr;
    std::vector<std::unique_ptr<UttrekkElement>> m_elementer;
    std::filesystem::path m_hentMappe;
    bool m_jobbKjorer = false;
};

// The 16 by 16 state image with the index (0 to 14).
class QIcon;
QIcon UttrekkIkon(int indeks);
