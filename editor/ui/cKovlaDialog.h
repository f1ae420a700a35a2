#pragma once
// The base of the editor's dialogs: registered controls (the names by which
// macros, the status bar and the field checks know them), the recording of
// their values into a macro on OK and their playback when a macro opens the
// dialog, the program-wide stack of open dialogs with F3 (confirm the top
// dialog) and F4 (press the chooser of the focused field), and the status
// text that names the control under the mouse.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QPointer>

#include "Dialog.h"

struct cLogFont;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QListWidget;

// One registered control.
struct DialogKontroll {
    int32_t Id = 0;
    std::u16string Navn;
    uint16_t Type = 0;
    int32_t Kommando = 0; // the button F4 presses; 0 for none
};

// Kind flags (only the low 8 bits are read).
inline constexpr uint16_t kKontrollKatalog = 0x01;
inline constexpr uint16_t kKontrollFil = 0x02;
inline constexpr uint16_t kKontrollKatalogPaakrevd = 0x04;
inline constexpr uint16_t kKontrollFilMaaFinnes = 0x10;
inline constexpr uint16_t kKontrollFilLesbar = 0x20;
inline constexpr uint16_t kKontrollUtfil = 0x40;
inline constexpr uint16_t kKontrollKanVaereTom = 0x80;

// The close command: ends a dialog with this result, recording like OK.
inline constexpr int kKommandoLukk = 12877;

// Controls of our own declare their class name for macros, and those whose
// value the base cannot read through Qt give it here.
class iMakroKontroll {
public:
    virtual ~iMakroKontroll() = default;
    virtual std::u16string MakroKlasse() const = 0;
    virtual std::u16string MakroVerdi() const { return {}; }
    // Playback; false when the value cannot be used.
    virtual bool SettMakroVerdi(std::u16string_view) { return false; }
};

// The dialog's tooltip control. The base neither creates it nor adds tools;
// a dialog that wants tips does both, and the base then relays the mouse's
// rest on a control to it.
class cTipsKontroll {
public:
    void Opprett() { opprettet_ = true; }
    void Odelegg();
    bool Finnes() const { return opprettet_; }
    // A tool: the control and its tip (a later call replaces the text).
    void LeggTilVerktoy(QWidget* kontroll, std::u16string tekst);
    void FjernVerktoy(QWidget* kontroll);
    // The tip of the control or of the nearest tool among its parents up to
    // the dialog; empty when none.
    std::u16string TekstFor(const QWidget* kontroll, const QWidget* dialog) const;

private:
    bool opprettet_ = false;
    std::vector<std::pair<QPointer<QWidget>, std::u16string>> verktoy_;
};

class cKovlaDialog : public plat::qt::Dialog {
public:
    // A counted dialog takes part in the count of open dialogs (and so in
    // the nesting level of macro lines).
    explicit cKovlaDialog(QWidget* forelder = nullptr, bool tellt = true);
    ~cKovlaDialog() override;

    // Registration, in the order the values are recorded. The control is
    // known by its id (setItemId); Registrer does both.
    void LeggTilDialogKontroll(int id, std::u16string navn);
    void LeggTilDialogKontrollType(int id, std::u16string navn, uint16_t type);
    void LeggTilDialogKontrollParam(int id, std::u16string navn, uint16_t type, int kommando);
    void Registrer(QWidget* kontroll, int id, std::u16string navn, uint16_t type = 0, int kommando = 0);
    void KopierDialogKontroller(std::vector<DialogKontroll>& maal) const;
    uint16_t HentKontrollType(int id) const;
    int HentKontrollKommando(int id) const;
    // Case-insensitive with the Norwegian letters; the first match.
    int HentKontrollId(std::u16string_view navn) const;
    std::u16string HentKontrollNavn(int id) const;

    // Field checks for OnOK: complete the path in place (a file to be read
    // looked up without regard to letter case); false keeps the dialog open.
    // Without delt, a file to be read need not be free of a writer's lock:
    // what reads it judges that (the file base for a data file).
    bool SjekkFelt(int id, std::u16string& sti, std::u16string_view endelse, bool delt = true);
    // A folder field: an empty one as its kind allows, a missing folder
    // offered for creation, a file there refused.
    bool SjekkKatalogFelt(int id, std::u16string& sti);
    // A number field that holds no number: the message of the dialog
    // framework ("Skriv inn et tall.", or "Skriv inn et heltall." for a
    // whole number), the field takes the focus; false, to keep the dialog
    // open.
    static bool Tallfeil(QWidget* felt, bool heltall = false);

    void AktiverKontroll(int id) { enableItem(id, true); }
    void DeaktiverKontroll(int id) { enableItem(id, false); }
    void AktiverKontroller(const int* ider, size_t antall);
    void DeaktiverKontroller(const int* ider, size_t antall);
    // The names of the open data files (folder and extension cut) into a
    // list or combo box; the combo box selects its first entry.
    static void FyllFilListe(QListWidget* liste, const std::vector<std::u16string>& filer, bool tomForst);
    static void FyllFilCombo(QComboBox* combo, const std::vector<std::u16string>& filer, bool tomForst);
    // The same for the files of one layer, each shown as the layer's name,
    // "\" and the file's name (the name alone when the layer has none);
    // no entry is selected. The caller gives no files for a layer without
    // a base.
    static void FyllLagFilListe(QListWidget* liste, std::u16string_view lagnavn,
                                const std::vector<std::u16string>& filer, bool tomForst);
    static void FyllLagFilCombo(QComboBox* combo, std::u16string_view lagnavn, const std::vector<std::u16string>& filer,
                                bool tomForst);

    // The choosers the dialogs share. VelgKatalog: a folder (empty when
    // cancelled or when the choice is no local folder, which is reported);
    // flagg 0x40 allows making a new folder.
    static std::u16string VelgKatalog(QWidget* eier, std::u16string_view tittel, uint32_t flagg);
    // The "OK" and "Avbryt" buttons bound to the dialog's OK and Cancel
    // commands, in a box the caller places (and may add buttons to); OK the
    // default button when asked. `ok` receives the OK button.
    QDialogButtonBox* LagOkAvbryt(bool okStandard, QPushButton** ok = nullptr);
    cTipsKontroll& Tips() { return tips_; }

    // Plays the macro's lines of this dialog once its window runs (derived
    // dialogs call it last in OnInitDialog; the base calls it after
    // OnInitDialog for one that did not).
    void SpillAvKontroller();
    // The close command 12877.
    virtual void AvsluttMakro();

    // Creates the dialog without showing it: init, then OK (the project and
    // parameter-file writers). Returns the result.
    int KjorUtenVisning();

    bool Avspillingsfeil() const { return avspillingsfeil_; }
    void SettAvspillingsfeil() { avspillingsfeil_ = true; }
    bool AvsluttetMedLukk() const { return avsluttetMedLukk_; }
    // A played macro's command that cannot be done for a cause outside the
    // macro (a service that does not answer): the dialog's lines left are
    // dropped and the playback ends the dialog with Cancel instead of
    // leaving it to a user. The caller has given the message that stops
    // the macro.
    void AvbrytAvspilling();
    // The same where a batch macro plays (one that shows no dialogs), with
    // the message that stops it unless a failure was told already; nothing
    // otherwise.
    void AvbrytBatchAvspilling(int32_t melding, std::u16string_view etikett, std::u16string_view tekst);
    bool AvspillingAvbrutt() const { return avspillingAvbrutt_; }
    // The dialog's OK has started work that closes the dialog when it ends:
    // open after the macro's OK, it is not refused.
    virtual bool VenterPaaArbeid() const { return false; }
    bool Tellt() const { return tellt_; }
    // Sends a control's notification to the dialog (WM_COMMAND).
    void Varsle(int id, int kode);

    // The dialogs on the stack, innermost last (the UI thread's).
    static std::vector<cKovlaDialog*> Dialogstabel();
    static cKovlaDialog* ToppDialog();

    // Expands "(NAVN)" from the environment and makes the path absolute
    // against the work folder; false when it cannot.
    static bool UtvidSti(std::u16string& sti);
    // The folder relative paths are completed against (the work folder).
    static void SettArbeidskatalog(std::u16string katalog);

protected:
    // A page of the stacked dialog: neither counted nor stacked.
    struct Side {};
    cKovlaDialog(QWidget* forelder, Side);

    // Runs once, before the window shows. Derived dialogs call the base
    // first and SpillAvKontroller last.
    virtual void OnInitDialog();
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int varsel) override;
    void onTimer(uint32_t timerId) override;
    bool event(QEvent* e) override;

private:
    void initEnGang();
    void paaStabel();
    void avStabel();
    void oppdaterSvevetekst();

    std::vector<DialogKontroll> kontroller_;
    bool tellt_ = true;
    bool side_ = false;
    bool initiert_ = false;
    bool spilt_ = false;
    bool paaStabel_ = false;
    bool avspillingsfeil_ = false;
    bool avsluttetMedLukk_ = false;
    bool avspillingAvbrutt_ = false;
    QWidget* svevet_ = nullptr;
    int32_t sveveTikk_ = 0;
    // The nested lines before this dialog opened: Cancel takes back only
    // what this dialog and the ones it opened added.
    size_t nestetVedStart_ = 0;
    cTipsKontroll tips_;
};

// The colour chooser from a start colour (0x00BBGGRR); the start colour
// when cancelled.
uint32_t VelgFarge(QWidget* forelder, uint32_t start);
// The font chooser from *font, sizes 5 to 26 points; on OK *font becomes the
// choice. Returns a copy of *font (unchanged when cancelled).
cLogFont VelgFont(QWidget* forelder, cLogFont* font);
// The point sizes the font chooser allows.
inline constexpr int kFontMinPunkt = 5;
inline constexpr int kFontMaksPunkt = 26;
