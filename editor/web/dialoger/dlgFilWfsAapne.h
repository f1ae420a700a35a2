#pragma once
// "Åpne WFS": a layer of one feature type from a WFS of the user's vector
// list, limited to the view (BBOX) or to the current surface (the other
// operators, DWithin and Beyond with a distance), or the properties of such
// a layer. The dialog loads the service into clients of its own; OK hands
// its client to a new layer or swaps it into the layer being changed;
// Cancel frees them and the layer keeps its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLagAdmin.h"
#include "TjenesteInfo.h"
#include "WfsTjeneste.h"
#include "cKovlaDialog.h"
#include "dlgFilWmsRedAdr.h"

class CKovlaEditSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Where the dialog finds its list and keeps capabilities, and what it asks
// of the program about the current group.
struct cWfsDialogMapper {
    std::filesystem::path tjenesteliste;
    std::filesystem::path capabilities;
    // The current group's name number (L_FLATE ...), -1 without one.
    std::function<int16_t()> aktGruppenavn;
    // The current group's surface into the region (reports when it is
    // none); false when there is none.
    std::function<bool(cRegion&)> lesRegion;
    // Shows the filter region on the map (and the screen composed anew
    // with a null region).
    std::function<void(const cRegion*)> tegnRegion;
};

class dlgFilWfsAapne : public cKovlaDialog {
public:
    // lag: null for a new layer (set by OK), else the layer to change.
    dlgFilWfsAapne(CLagAdmin& admin, LagPeker& lag, QWidget* forelder, cWfsDialogMapper mapper);
    ~dlgFilWfsAapne() override;

    void FyllTjenesteliste();
    bool LastTjeneste();
    void FyllLagliste();
    void FyllFormatliste();
    void FyllFilterliste();

    QComboBox* Tjenesteliste() const { return tjenester_; }
    QListWidget* Lagliste() const { return lagListe_; }
    QComboBox* Formater() const { return format_; }
    QComboBox* Filterliste() const { return filter_; }
    QLineEdit* Avstand() const { return avstand_; }
    QLineEdit* Lagnavn() const { return lagnavn_; }
    QPushButton* OkKnapp() const { return ok_; }
    QPushButton* NyGeom() const { return nyGeom_; }
    const std::shared_ptr<CWFSTjeneste>& Klient() const { return klient_; }
    bool Egenskaper() const { return egenskaper_; }
    // The list editor runs through this (tests answer it).
    ListeDialogKjorer kjor;

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void oppdaterKnapper();
    void oppdaterFilterkontroller();
    void lagLagnavn();
    void merkValgtLag();
    void geoFilterEndret();
    void nyGeometri();
    void redigerTjenester();
    void visUrl();
    bool overforValg();
    void lesRegion();
    int32_t epsg() const;

    CLagAdmin& admin_;
    LagPeker& lag_;
    cWfsDialogMapper mapper_;
    std::vector<cTjenesteInfo> tjenesteInfo_;
    const cTjenesteInfo* valgt_ = nullptr;
    std::shared_ptr<CWFSTjeneste> klient_;
    std::shared_ptr<CWFSTjeneste> lagetsKlient_;
    bool egenskaper_ = false;
    bool fyller_ = false;
    int32_t synlighet_ = 100;

    QComboBox* tjenester_ = nullptr;
    QCheckBox* tegn_ = nullptr;
    CKovlaEditSlider* synlig_ = nullptr;
    QPushButton* rediger_ = nullptr;
    QListWidget* lagListe_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLineEdit* avstand_ = nullptr;
    QLabel* meter_ = nullptr;
    QPushButton* nyGeom_ = nullptr;
    QLineEdit* resolve_ = nullptr;
    QLineEdit* maks_ = nullptr;
    QLineEdit* lagnavn_ = nullptr;
    QPushButton* visUrl_ = nullptr;
    QPushButton* ok_ = nullptr;
};
