#pragma once
// "ZOZO-Pruvik": the editor's front-end to the quality-control library. The
// user picks files, the set-up method, product group, product, controls and
// options, and runs the check. The dialog lives on the UI thread; each file's
// DQC_Kontroll runs through the given runner on another thread (the long-job
// worker), and the library's progress reaches the dialog as queued calls
// through its window handle, so nothing is dispatched inside a check.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PruvikKontrolliste.h"
#include "cKovlaDialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class dlgListZozoPruvik : public cKovlaDialog {
public:
    // Runs a check body off the UI thread.
    using Utforer = std::function<void(std::function<void()>)>;

    dlgListZozoPruvik(std::u16string filliste, std::u16string programKatalog, QWidget* forelder, Utforer utforer);
    ~dlgListZozoPruvik() override;

    // Check box "Vis rapportdialog etter avslutning" as it stood at closing.
    bool RapportOnsket() const { return rapportflagg_; }
    // The files the runs of this dialog were to check (chosen at "Utfør").
    const std::vector<std::u16string>& KjorteFiler() const { return kjorteFiler_; }
    // Where the library keeps its set-up file (none: its own default).
    void SettOppsettKatalog(std::u16string k) { oppsettKatalog_ = std::move(k); }
    // The HTML help file that "Hjelp" opens.
    void SettHjelpefil(std::u16string f) { hjelpefil_ = std::move(f); }
    // Shows a module message of "KONTROLL" (default: the program's message box).
    void SettMeldingsvisning(std::function<void(int nr)> f) { melding_ = std::move(f); }
    // Called when a run has ended (tests wait for it).
    void SettKjoringFerdig(std::function<void()> f) { ferdig_ = std::move(f); }

    bool Kjorer() const { return kjorer_; }
    // Handles a progress message as the callback would on the UI thread.
    void Fremdrift(const std::u16string& tekst, int type, double prosent);

    // Controls, for tests and macros.
    QListWidget* Filliste() const { return filer_; }
    QListWidget* Feilliste() const { return feil_; }
    QListWidget* Advarselliste() const { return advarsler_; }
    QListWidget* Infoliste() const { return info_; }
    QListWidget* Statuslinje() const { return status_; }
    QListWidget* Kontrolliste() const { return kontroller_; }
    QListWidget* Produktgrupper() const { return grupper_; }
    QListWidget* Produkter() const { return produkter_; }
    QListWidget* Opsjoner() const { return opsjoner_; }
    QRadioButton* FrittValg() const { return fritt_; }
    QRadioButton* Produktspek() const { return prodSpek_; }
    QPushButton* UtforKnapp() const { return utfor_; }
    QPushButton* AvbrytKnapp() const { return avbryt_; }
    QRadioButton* KontrollBrukerdef() const { return kBruker_; }
    const PruvikKontrolliste& Kontrollmodell() const { return *modell_; }
    void KlikkKontroll(int rad);
    void DobbelklikkKontroll(int rad);

    void UtforKontroll();
    void LukkDialog();

    // The library's progress callback; its data is the dialog's window handle.
    static void fremdriftMelding(void* data, const char16_t* tekst, int type, double prosent);

    // A macro's OK runs the checks and closes the dialog after them.
    bool VenterPaaArbeid() const override { return lukkEtterKjoring_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int varsel) override;

private:
    void lesOppsett();
    void fyllProduktgrupper();
    void produktgruppeValgt();
    void fyllProdukter();
    void produktValgt();
    void opsjonEndret(int rad);
    void nullstillBibliotek();
    void filvalgEndret();
    void alleKlikket();
    void oppdaterOppsettmetode(int valgte);
    bool sjekkProduktspek();
    void leggTilManglerSpek();
    void velgFrittOppsett();
    void velgProduktspekOppsett();
    void brukProduktspekFraFil();
    void visProduktspek();
    void velgDefKatalog();
    void hjelp();
    bool lagreOppsett();
    void radioKontroll(int id);
    void produktstyrtValg();
    void visKontroller();
    void nesteFil();
    void filFerdig();
    void kjoringSlutt();
    void settInnstillingerAktive(bool paa);
    std::u16string produktspekTekst() const;
    bool lesTall(double& toleranse, double& radius, int32_t& maks) const;
    int antallValgteFiler() const;

    std::u16string filliste_;
    std::u16string programKatalog_;
    std::u16string oppsettKatalog_;
    std::u16string hjelpefil_;
    Utforer utforer_;
    std::function<void(int)> melding_;
    std::function<void()> ferdig_;

    std::vector<std::u16string> stier_;
    std::vector<std::u16string> gruppeKataloger_;
    std::unique_ptr<PruvikKontrolliste> modell_;
    bool produktspekModus_ = false;
    std::u16string defKatalog_;
    std::u16string gjeldendeFil_;
    std::array<bool, 10> opsjon_{};
    std::array<bool, 10> lagretOpsjon_{};
    double lagretToleranse_ = 0, lagretRadius_ = 0;
    int32_t lagretMaks_ = 0;
    bool starter_ = false;
    std::u16string sisteMelding_;
    bool rapportflagg_ = false;
    bool synker_ = false;

    // The run under way: the selected files' positions and the next one.
    bool kjorer_ = false;
    bool lukkEtterKjoring_ = false;
    std::vector<int> kjoreliste_;
    std::vector<std::u16string> kjorteFiler_;
    size_t kjoreIndeks_ = 0;
    std::u16string forrigeProdukt_;

    QRadioButton* fritt_;
    QRadioButton* prodSpek_;
    QCheckBox* alle_;
    QListWidget* filer_;
    QLabel* prodSpekEtikett_;
    QLineEdit* prodSpekTekst_;
    QLineEdit* defKat_;
    QPushButton* defKnapp_;
    QListWidget* grupper_;
    QListWidget* produkter_;
    QListWidget* kontroller_;
    QRadioButton* kProdukt_;
    QRadioButton* kBruker_;
    QRadioButton* kAlle_;
    QListWidget* opsjoner_;
    QLineEdit* toleranse_;
    QLineEdit* sokeradius_;
    QLineEdit* maxPkt_;
    QPushButton* utfor_;
    QPushButton* avbryt_;
    QPushButton* hjelp_;
    QPushButton* avslutt_;
    QCheckBox* rapport_;
    QLineEdit* versjon_;
    QListWidget* info_;
    QProgressBar* fremdrift_;
    QListWidget* trinn_;
    QListWidget* status_;
    QListWidget* feil_;
    QListWidget* advarsler_;
};
