#pragma once
// The editor's main window: menu bar, the Standard toolbar, the five-pane
// status bar with its progress bar, and the MDI area with the one child
// frame of the map view. It takes the window messages of the shell (button
// states, status texts, the final close, menus on and off, the start
// picture's questions) and runs the exit.
#include <QtWidgets/QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QByteArray>
#include <QtGui/QKeySequence>

#include "Vindusplassering.h"
#include "Window.h"

class CDockWndGAVLO;
class CFilInfoWnd;
class CFilListe;
class CKovlaDockablePane;
class CKovlaDoc;
class CKovlaFrame;
class CKovlaToolBar;
class CKovlaToolBarBruker;
class COutputWnd;
class cRegister;
class cRegisterBatch;
struct PanelStatus;
class CKovlaView;
class cOppsett;
class cTransDll;
namespace plat {
class DynLib;
}
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;

class CMainFrame final : public QMainWindow {
public:
    explicit CMainFrame(CKovlaDoc& doc);
    ~CMainFrame() override;

    plat::qt::WindowId Handle() const { return id_; }
    CKovlaView* View() const { return view_; }
    CKovlaFrame* Barnevindu() const { return barn_; }

    // The set-up after the program settings: GDAL and PROJ, the program's
    // and the user's folders, shipped files restored, the log, the
    // transformation and map-sheet libraries, the status bar's font. False
    // (only when the log cannot be had) ends the start.
    bool Initier();
    // The transformation library the settings name and the map-sheet
    // library bound to it, loaded anew (after the settings change): into a
    // new holder, swapped in only on success, so that a failure leaves the
    // library in use. False when the named library cannot be used.
    bool OppdaterTransformasjon();
    // The map-sheet library; null when it could not be loaded.
    const plat::DynLib* Kartbladbibliotek() const { return kartblad_.get(); }
    // Menu bar and toolbar finished.
    bool FullforRammen();
    // May be shown from now on.
    void TillatVisning();

    // The exit: aborts drawing and queues the exit job (asks with bekreft).
    void StartAvslutning(bool bekreft);
    // The end of the session (SIGTERM, log-out): nobody is there to answer.
    // The running macro and every job are stopped, open dialogs and boxes
    // are cancelled (and so are those that open while the program ends), and
    // the exit runs without asking: files are closed as at a normal exit.
    void AvsluttUtenBruker();
    bool AvslutterUtenBruker() const { return utenBruker_ != nullptr; }
    bool Lukker() const { return lukker_; }
    bool MenyerPaa() const { return menyerPaa_; }

    // The letters that open a top menu when typed in the map view; none in
    // central-database mode.
    static QString Menybokstaver();
    // Refreshes the enabled and checked states of the actions.
    void OppdaterKommandotilstander();
    QAction* Handling(uint32_t id) const;
    // The Standard toolbar's "Utvalg" or "Snitt" button (12171, 33513); null
    // for another id.
    QAction* Utvalgsknapp(uint32_t id) const;
    // The Standard toolbar's selection button for the combination (union or
    // intersection) shown, the other hidden; checked while the selection
    // filter is on.
    void OppdaterVerktoylinje();
    // The text of a status pane (0-4) as shown.
    QString Statustekst(int felt) const;
    int Fremdrift() const;
    bool FremdriftVises() const { return fremdriftVises_; }
    std::array<int32_t, 5> SettStatuslinjeBredder();

    cTransDll& Transformasjon() { return *trans_; }
    void VisStandardverktoylinje(bool vis);
    bool StandardverktoylinjeVises() const;

    // The dockable panes: the group-information pane (a tab target until it
    // is filled), the data sources, the output and the file information, in
    // this order.
    const std::vector<CKovlaDockablePane*>& Paneler() const { return paneler_; }
    CKovlaDockablePane* Panel(int32_t panelId) const;
    CFilListe* Datakilder() const { return filliste_; }
    COutputWnd* Output() const { return output_; }
    CFilInfoWnd* FilInfo() const { return filinfo_; }
    CKovlaToolBarBruker* Brukerverktoylinje() const { return brukerbar_; }
    int BrukerMenyknapp() const { return brukerMenyknapp_; }
    // At start: the saved layout and the panes' start-up settings (nothing
    // read without a register), then each pane shown as they say; a
    // minimised start shows none and saves nothing at exit.
    void StartPaneler(cRegister* reg, bool minimert);
    // Each pane of the list shown or hidden by its remembered or its
    // start-up visibility.
    void OppdaterPanelSynlighet(bool forste, bool minimert);
    void VisPanel(CKovlaDockablePane* p, bool vis);
    // A pane, docked or floating, that lies wholly off every screen's work
    // area goes back to its default place; true when it was moved.
    bool SjekkPanelPlassering(CKovlaDockablePane* p);
    // Shows a hidden pane, hides a shown one (60500-60508; not the extract
    // pane).
    void VekslePanel(int32_t panelId);
    // The layout as the frame closes (not after a minimised start).
    void HuskPanelLayout();
    // That layout and each pane's start-up settings into the exit's batch.
    void LagrePaneler(cRegisterBatch& b) const;
    // Every pane of the list taken out and made again as at first, shown
    // as it was.
    void GjenopprettPaneler();
    // The records of 1034 for each pane of the list; the number of panes.
    int HentPanelTilstander(PanelStatus* poster, int antall);
    // Central-database mode on (WM_USER+5) or off (WM_USER+6): the panes
    // hidden and shown again as they were, the buttons of its list hidden,
    // the shortcuts off.
    void SettGavloModus(bool paa);
    bool GavloModus() const { return gavloModus_; }
    // The extract pane once the extract mode has first begun, else null.
    CDockWndGAVLO* HentUttrekkPanel() const { return uttrekk_; }
    // The user tool bar over the right end of the bar line.
    void PlasserBrukerverktoylinje();
    // The keyboard shortcuts on or off.
    void SettAkseleratorer(bool paa);
    bool Akseleratorer() const { return akseleratorer_; }
    // The pane font of the document settings to every pane.
    void SettPanelFont();
    // User button 1-3 (12463-12465): its macro, else the command its text
    // names.
    void KjorBrukerknapp(int knapp);

    void setVisible(bool synlig) override;
    // Keeps the frame inside the work area of its screen.
    void HoldPaaSkjermen();
    // The normal (not maximised) rectangle: a stored one fitted to the work
    // area of its screen, else one that fits the screen; minimised starts
    // restore to the middle 90 % of the work area.
    void SettNormalPlassering(const std::optional<QRect>& lagret, bool minimert);
    // What the window looked like when it closed (nothing before that, or
    // when it was never shown): kept at exit.
    const std::optional<cVindusplassering>& SluttPlassering() const { return sluttPlassering_; }

protected:
    // F1 on a dropped-down menu item: the command's help.
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The pane docked at the place its creation record gives.
    void dokkPaaStandardplass(CKovlaDockablePane* p);
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);
    void lagMenyer();
    void lagVerktoylinje();
    void lagStatuslinje();
    void lagPaneler();
    void lagBrukerverktoylinje();
    void lagPanelKommandoer();
    void oppdaterPanelMerker();
    // The check mark of a command that has one: the display modes, drawing
    // with the command file.
    std::optional<bool> kommandomerke(uint32_t id) const;
    intptr_t panelMelding(uint32_t m, uintptr_t w, intptr_t l, bool& tatt);
    // The extract pane shown and filled, or hidden and taken out.
    void visUttrekkPanel(bool paa);
    void visStatusfelt(int16_t felt);
    void endeligLukking();
    void lagKataloger(cOppsett& oppsett);
    void lastKartblad(const std::u16string& transformasjon);

    CKovlaDoc& doc_;
    plat::qt::WindowId id_ = plat::qt::WindowId::None;
    QMdiArea* mdi_ = nullptr;
    CKovlaFrame* barn_ = nullptr;
    CKovlaView* view_ = nullptr;
    QToolBar* standard_ = nullptr;
    std::array<QLabel*, 5> felt_{};
    QProgressBar* fremdrift_ = nullptr;
    QTimer* oppdatering_ = nullptr;
    // Cancels the dialogs that open after the end of the session began.
    QTimer* utenBruker_ = nullptr;
    std::map<uint32_t, QAction*> handlinger_;
    // The toolbar's own "Utvalg" and "Snitt": one of them is hidden there,
    // while both menu items stay.
    std::array<QAction*, 2> utvalgsknapper_{};
    std::map<uint32_t, QKeySequence> snarveier_;
    std::vector<CKovlaDockablePane*> paneler_;
    CKovlaDockablePane* ginfo_ = nullptr;
    CFilListe* filliste_ = nullptr;
    COutputWnd* output_ = nullptr;
    CFilInfoWnd* filinfo_ = nullptr;
    CKovlaToolBarBruker* brukerbar_ = nullptr;
    int brukerMenyknapp_ = -1;
    QWidget* brukerHolder_ = nullptr;
    bool gavloModus_ = false;
    CDockWndGAVLO* uttrekk_ = nullptr;
    bool ginfoVarSynlig_ = false;
    QByteArray sluttLayout_;
    bool panelerStartet_ = false;
    std::unique_ptr<cTransDll> trans_;
    std::unique_ptr<plat::DynLib> kartblad_;
    std::optional<cVindusplassering> sluttPlassering_;
    bool initiert_ = false;
    bool lukker_ = false;
    bool holdSkjult_ = true;
    bool menyerPaa_ = true;
    bool fremdriftVises_ = false;
    bool akseleratorer_ = false;
};
