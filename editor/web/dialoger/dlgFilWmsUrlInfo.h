#pragma once
// "URL - info": the request a web layer would send for the current map
// view (GetMap; for WMTS the middle tile and the number of tiles), plain or
// percent-encoded. No ticket is added; a token in a tile request is shown
// masked until "Vis token" is pressed.
#include <memory>
#include <string>

#include "CWebTjeneste.h"
#include "WfsTjeneste.h"
#include "cKovlaDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class dlgFilWmsUrlInfo : public cKovlaDialog {
public:
    dlgFilWmsUrlInfo(QWidget* forelder, std::shared_ptr<CWMSTjeneste> wms, std::shared_ptr<CWMTSTjeneste> wmts,
                     std::u16string format, uint32_t farge, bool transparent);

    // A WFS layer's GetFeature with its filter (the filter shown as XML).
    void SettWfs(std::shared_ptr<CWFSTjeneste> wfs) { wfs_ = std::move(wfs); }

    const std::u16string& Foresporsel() const { return foresporsel_; }
    QCheckBox* Kodet() const { return kodet_; }
    QPushButton* VisToken() const { return visToken_; }
    QPlainTextEdit* Url() const { return url_; }

protected:
    void OnInitDialog() override;
    void onCommand(int id, int varsel) override;

private:
    void vis();

    std::shared_ptr<CWMSTjeneste> wms_;
    std::shared_ptr<CWMTSTjeneste> wmts_;
    std::shared_ptr<CWFSTjeneste> wfs_;
    std::u16string format_;
    uint32_t farge_;
    bool transparent_;
    std::u16string foresporsel_ = u"Ikke tilgjengelig";
    QPlainTextEdit* url_ = nullptr;
    QLineEdit* felt_[4] = {};
    QCheckBox* kodet_ = nullptr;
    QPushButton* visToken_ = nullptr;
};

// The request with the values of "gkt=" and "ticket=" masked.
std::u16string MaskerTilgang(std::u16string_view url);
