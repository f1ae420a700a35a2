#pragma once
// "Åpne WMS / WMTS": a map-image layer from a WMS or WMTS service of the
// user's list, or the properties of such a layer. The dialog loads the
// chosen service into clients of its own; OK hands the client to a new
// layer, or swaps it into the layer being changed; Cancel frees them and
// the layer keeps its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLagAdmin.h"
#include "CWebTjeneste.h"
#include "TjenesteInfo.h"
#include "cKovlaDialog.h"

class CKovlaEditSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class cEditFarge;

// Where the dialog finds the list and keeps fetched capabilities.
struct cWmsDialogMapper {
    std::filesystem::path tjenesteliste;
    std::filesystem::path capabilities;
};

class dlgFilWmsAapne : public cKovlaDialog {
public:
    // lag: null for a new layer (set by OK), else the layer to change.
    dlgFilWmsAapne(CLagAdmin& admin, LagPeker& lag, QWidget* forelder, cWmsDialogMapper mapper);
    ~dlgFilWmsAapne() override;

    void FyllTjenester();
    bool VelgTjeneste();
    void FyllLag();
    bool ErProsjektIKartutsnitt(const std::u16string& etikett);

    // For tests and screenshots.
    QComboBox* Tjenesteliste() const { return tjenester_; }
    QListWidget* Lagliste() const { return lagListe_; }
    QComboBox* Dataformater() const { return dataformat_; }
    QLineEdit* Lagnavn() const { return lagnavn_; }
    QLineEdit* Filter() const { return filter_; }
    const std::shared_ptr<CWMSTjeneste>& Wms() const { return wms_; }
    const std::shared_ptr<CWMTSTjeneste>& Wmts() const { return wmts_; }
    bool Redigerer() const { return redigering_; }
    QPushButton* RedigerKnapp() const { return rediger_; }
    QPushButton* OkKnapp() const { return ok_; }
    // The list editor runs through this (tests answer it).
    std::function<int(cKovlaDialog&)> kjor;

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void fyllFormater();
    void visWmsKontroller(bool vis);
    void aktiver();
    void foreslaNavn();
    void lagEndret();
    void filterEndret();
    void settListevalg();
    void sjekkKoordsys(const WmsLag* l);
    void tidEndret(int type);
    void visUrl();
    void redigerTjenester();
    void overtaFraLag();
    int32_t epsg() const;

    CLagAdmin& admin_;
    LagPeker& lag_;
    cWmsDialogMapper mapper_;
    std::vector<cTjenesteInfo> tjenesteInfo_;
    const cTjenesteInfo* valgt_ = nullptr;
    std::shared_ptr<CWMSTjeneste> wms_;
    std::shared_ptr<CWMTSTjeneste> wmts_;
    bool redigering_ = false;
    bool fyller_ = false;
    int32_t synlighet_ = 100;
    std::vector<std::u16string> prosjekter_;

    QComboBox* tjenester_ = nullptr;
    QCheckBox* tegn_ = nullptr;
    CKovlaEditSlider* synlig_ = nullptr;
    QPushButton* rediger_ = nullptr;
    QListWidget* lagListe_ = nullptr;
    QComboBox* dataformat_ = nullptr;
    QLabel* fargeEtikett_ = nullptr;
    cEditFarge* farge_ = nullptr;
    QPushButton* fargeKnapp_ = nullptr;
    QCheckBox* transparent_ = nullptr;
    QLabel* infoEtikett_ = nullptr;
    QComboBox* infoformat_ = nullptr;
    QLabel* tidEtikett_ = nullptr;
    std::vector<QRadioButton*> tidValg_;
    QLineEdit* tidsverdi_ = nullptr;
    QLineEdit* lagnavn_ = nullptr;
    QPushButton* visUrl_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QCheckBox* iKartutsnitt_ = nullptr;
    QPushButton* tomFilter_ = nullptr;
    QPushButton* ok_ = nullptr;
};
