#pragma once
// "Visningsoppsett": the pointer read-out (map series, scale, coordinate
// system), how the chosen group is highlighted and zoomed to, the property
// on the status line, the link property, deleted Gavlo groups and the pane
// font.
#include <string>

#include "KovlaFont.h"
#include "cKovlaDialog.h"
#include "cRegister.h"

class EpsgKatalog;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class cOppsett;
class cParamDoc;

// The scales of a map series (item data = scale number / 100); empty for
// an unknown series.
std::vector<std::pair<std::u16string, int32_t>> VisOppsettMaalestokker(int32_t serie);
// Property names live in 50-character buffers: 49 characters at most.
inline constexpr size_t kVisEgenskapMaks = 49;

class dlgVisOppsett : public cKovlaDialog {
public:
    dlgVisOppsett(cParamDoc* doc, cOppsett* oppsett, const EpsgKatalog* katalog, int16_t gavloModus,
                  QWidget* forelder);

    QComboBox* Serie() const { return serie_; }
    QComboBox* Maalestokk() const { return mstk_; }
    QComboBox* Koordsys() const { return koordsys_; }
    QLineEdit* Link() const { return link_; }
    QLineEdit* Statuslinje() const { return status_; }
    QLineEdit* Sekunder() const { return sekunder_; }
    QLineEdit* ZoomMstk() const { return zoomMstk_; }
    QCheckBox* Zoom() const { return zoom_; }
    QRadioButton* Varig() const { return varig_; }
    QRadioButton* GittTid() const { return gittTid_; }
    QCheckBox* Gavlo() const { return gavlo_; }
    const std::u16string& KoordsysEtikett() const { return etikett_; }
    // After OK: the Gavlo mode chosen and whether it changed.
    int16_t GavloModus() const { return gavlo_ ? (gavloValgt_ ? 1 : 0) : 0; }
    bool GavloEndret() const { return gavloValgt_ != gavloStart_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void serieEndret();
    void koordsysEndret();

    cParamDoc* doc_;
    cOppsett* oppsett_;
    const EpsgKatalog* katalog_;
    bool gavloStart_;
    bool gavloValgt_;
    int32_t sistSerieIndeks_ = 1;
    int32_t sistMstkIndeks_ = 3;
    std::u16string etikett_;
    cLogFont font_;
    QComboBox* serie_ = nullptr;
    QComboBox* mstk_ = nullptr;
    QComboBox* koordsys_ = nullptr;
    QLineEdit* koordNavn_ = nullptr;
    QRadioButton* varig_ = nullptr;
    QRadioButton* gittTid_ = nullptr;
    QLineEdit* sekunder_ = nullptr;
    QCheckBox* flate_ = nullptr;
    QCheckBox* zoom_ = nullptr;
    QLineEdit* zoomMstk_ = nullptr;
    QCheckBox* panorer_ = nullptr;
    QCheckBox* husk_ = nullptr;
    QLineEdit* status_ = nullptr;
    QCheckBox* visNavn_ = nullptr;
    QCheckBox* gavlo_ = nullptr;
    QLineEdit* link_ = nullptr;
};
