#pragma once
// The base of the editor's dockable panes: the creation record by which the
// main frame makes, sizes and docks each pane; the two start-up settings
// ("VisOppstart", "VisOppstartHusk") kept in the registry beside the main
// window's own layout; the visibility record the tool set-up dialog reads
// (1034) and applies (1035); the shown and hidden hooks; the pane font handed
// to the child windows; and the guards that keep a pane hidden until the map
// view exists and that stop a minimised start from saving its layout.
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QDockWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Window.h"

class cRegister;
class cRegisterBatch;
struct cLogFont;

// The exchange block of 1034 and 1035.
struct PanelStatus {
    plat::qt::WindowId vindu = plat::qt::WindowId::None;
    int32_t panelId = 0;
    std::u16string navn;
    int32_t synlig = 0;
    int32_t husk = 0;     // "VisOppstartHusk"
    int32_t oppstart = 0; // "VisOppstart"
};

// The creation record.
struct PanelOpprettData {
    int32_t panelId = 0;
    int32_t tittelId = 0;
    QRect rektangel;
    int32_t dokkModus = 0; // 0 added only, 1 docked at its side, 2 tab on the first pane
    uint32_t vindusstil = 0;
    uint32_t tabstil = 0;
    uint32_t stil = 0; // 1 may float, 2 may auto-hide, 4 may be resized, 8 may be closed
};

inline constexpr uint32_t kPanelKanFlyte = 1;
inline constexpr uint32_t kPanelKanSkjules = 2;
inline constexpr uint32_t kPanelKanEndreStorrelse = 4;
inline constexpr uint32_t kPanelKanLukkes = 8;

// Window-style side bits of the creation records.
inline constexpr uint32_t kStilVenstre = 0x1000;
inline constexpr uint32_t kStilHoyre = 0x4000;
inline constexpr uint32_t kStilBunn = 0x8000;

class CKovlaDockablePane : public QDockWidget {
public:
    explicit CKovlaDockablePane(QWidget* forelder = nullptr);
    ~CKovlaDockablePane() override;

    plat::qt::WindowId Handle() const { return handle_; }

    void SettOpprettData(const PanelOpprettData& data);
    bool HentOpprettData(PanelOpprettData& data) const;
    int32_t HentPanelId() const { return data_.panelId; }
    int32_t HentVisOppstart() const { return visOppstart_; }
    int32_t HentVisOppstartHusk() const { return visOppstartHusk_; }
    void SettOppstartUtfort() { oppstartUtfort_ = true; }
    bool ErOppstartUtfort() const { return oppstartUtfort_; }
    void SettLagretSynlighet(int32_t s) { lagretSynlighet_ = s; }
    int32_t HentLagretSynlighet() const { return lagretSynlighet_; }
    void SettFokusTilHovedvindu(bool paa) { fokusTilHovedvindu_ = paa; }
    void LeggTilFontvindu(QWidget* w);
    bool FlytterPaa() const { return flyter_; }

    // The pane font: made from the description and set on the font windows,
    // each then laid out again.
    virtual void SettFont(const cLogFont& font);
    // After the main frame has shown or hidden the pane.
    virtual void PanelVist() {}
    virtual void PanelSkjult() {}
    virtual void SettIkkeLagre(int32_t ikke) { ikkeLagre_ = ikke; }
    int32_t IkkeLagre() const { return ikkeLagre_; }
    // The layout hook; derived panes place their children here.
    virtual void TilpassLayout() {}

    // Visible as the framework, the style or the screen sees it.
    bool ErSynlig() const;
    // Shows or hides the pane, only while the map view exists.
    void ShowPane(bool vis);
    // 1034: fills the record; null does nothing.
    void Rapporter(PanelStatus* status) const;
    // 1035: applies the record; null does nothing.
    void Bruk(const PanelStatus* status);

    // The pane's two start-up values under "<profil>Panes\Pane-<id>" (index
    // -1) or "...Pane-<id><index in hex>", added to the batch the program
    // writes at exit in one transaction. Skip saving adds nothing. Reading
    // fails when the key is missing.
    void LagreTilstand(cRegisterBatch& batch, std::u16string_view profil, int indeks = -1) const;
    bool LesTilstand(cRegister& reg, std::u16string_view profil, int indeks = -1);
    static std::u16string TilstandNokkel(std::u16string_view profil, int32_t panelId, int indeks);

    // Whether the map view's window exists (set by the program once).
    static void SettKartvisningFinnes(std::function<bool()> f);
    static bool KartvisningFinnes();
    // Where the keyboard goes back to (the main frame).
    static void SettHovedvindu(QWidget* w);
    static void SendFokusTilHovedvindu();

protected:
    // The pane's own window messages (those the base does not take).
    virtual intptr_t PanelMelding(uint32_t, uintptr_t, intptr_t) { return 0; }
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);

    plat::qt::WindowId handle_ = plat::qt::WindowId::None;
    PanelOpprettData data_;
    bool dataGyldig_ = false;
    bool oppstartUtfort_ = false;
    int32_t lagretSynlighet_ = 0;
    int32_t visOppstart_ = 0;
    int32_t visOppstartHusk_ = 0;
    bool flyter_ = false;
    bool fokusTilHovedvindu_ = false;
    int32_t ikkeLagre_ = 0;
    std::vector<QPointer<QWidget>> fontvinduer_;
};
