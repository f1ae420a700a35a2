#pragma once
// "Oppsett for verktøylinjer og vindu": whether the Standard tool bar shows,
// and for each dockable pane whether it shows now, whether it starts as it
// was left, and whether it always shows at start; "Tilbakestill alle vindu"
// puts every pane back in its first place.
#include <vector>

#include "CKovlaDockablePane.h"
#include "cKovlaDialog.h"

class QCheckBox;
class QGroupBox;
class cOppsett;

class dlgVisVerktoyOppsett : public cKovlaDialog {
public:
    // The panes answer 1034 for their rows and take 1035 on apply; the main
    // frame gets WM_USER+55 (reset) and WM_USER+20 (tool bar).
    dlgVisVerktoyOppsett(cOppsett* oppsett, std::vector<plat::qt::WindowId> paneler, bool standardVises,
                         plat::qt::WindowId hoved, QWidget* forelder);

    // Apply ("Bruk" and the first step of OK).
    void Bruk();
    int AntallRader() const { return static_cast<int>(status_.size()); }
    QCheckBox* Rad(int i, int kolonne) const;
    QCheckBox* Standard() const { return standard_; }
    QCheckBox* Tilbakestill() const { return tilbakestill_; }
    const PanelStatus& Status(int i) const { return status_.at(static_cast<size_t>(i)); }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cOppsett* oppsett_;
    std::vector<plat::qt::WindowId> paneler_;
    std::vector<PanelStatus> status_;
    std::vector<QCheckBox*> rader_; // three per pane
    plat::qt::WindowId hoved_;
    bool standardVar_;
    QCheckBox* standard_ = nullptr;
    QCheckBox* storeIkoner_ = nullptr;
    QCheckBox* tilbakestill_ = nullptr;
    QGroupBox* vinduer_ = nullptr;
    // The hidden fixed rows: cadastre and road-network menus.
    std::vector<QCheckBox*> faste_;
};
