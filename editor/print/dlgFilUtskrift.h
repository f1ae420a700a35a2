#pragma once
// "Skriv ut": the printer, paper, orientation and copies; the print area
// (the base, the screen window, two or four typed corners, or the window
// dragged in the map before); the scale number or a fitted scale; the map's
// shift on the sheet; frame, fit marks, corner coordinates, title, outline
// text and legend; the plot file. A preview of the sheet is redrawn with
// every change. The dialog edits a copy of the view settings' print part;
// "Skriv ut" stores it and ends with OK (the print follows), "Lukk" stores
// it and ends with 12877, "Avbryt" stores nothing.
#include <QtWidgets/QWidget>

#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <tuple>

#include "Forhandsvisning.h"
#include "Tegnforklaringsoppsett.h"
#include "Skriveroppsett.h"
#include "cKovlaDialog.h"
#include "cParamView.h"

class CLagAdmin;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class cEditFarge;

// What the dialog needs of the map view.
struct cUtskriftKart {
    // The composed picture and its corners, copied under the layer
    // administration's lock.
    std::function<cSkjermbilde()> bilde;
    // The view's scale number.
    std::function<double()> maalestokk;
    // The view's rotation (radians), for the all-data area.
    double rotasjon = 0;
    // Shows (true) or hides the print area's outline on the map.
    std::function<void(bool)> visOmraade;
    // Lets the user choose a map sheet and makes it the print area (kind 3);
    // Cancel or a failure leaves the area. None: the button is off.
    std::function<void(QWidget* forelder)> kartblad;
    int16_t koordsys = -9999;
};

// Copies read from the copies field: a whole number held within 1-999.
int16_t UtskriftKopier(const QString& tekst);

class dlgFilUtskrift;

// The preview frame (11097).
class cForhandsvisningRamme : public QWidget {
public:
    explicit cForhandsvisningRamme(dlgFilUtskrift& d);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    dlgFilUtskrift& d_;
};

class dlgFilUtskrift : public cKovlaDialog {
public:
    dlgFilUtskrift(cParamView& pv, CLagAdmin& admin, cUtskriftKart kart, QWidget* forelder);
    ~dlgFilUtskrift() override;

    // The chosen printer (none when no printer could be chosen).
    const std::optional<Skriveroppsett>& Skriver() const { return skriver_; }
    // The values as the dialog holds them.
    const cSkrivOppsett& Verdier() const { return s_; }
    double Maalestokk() const { return s_.Mstk; }

    // Controls, for tests and macros.
    QComboBox* SkriverListe() const { return skriverListe_; }
    QComboBox* PapirListe() const { return papir_; }
    QLineEdit* Kopier() const { return kopier_; }
    QLineEdit* MstkFelt() const { return mstk_; }
    QLineEdit* Plottefil() const { return plottefil_; }
    QWidget* Forhandsvisning() const { return ramme_; }
    QPushButton* KartbladKnapp() const { return kartblad_; }

    // Paints the preview (under the preview lock) into the picture.
    void TegnForhandsvisning(QImage& bilde);
    // Takes the controls' values (as the framework's data exchange).
    void TaVerdier();
    // Shows every value; the dialog's start. A choice in the dialog shows
    // only what it changes, so that what the user has typed elsewhere stays.
    void VisVerdier();
    // What one change of the printer's set-up is about.
    enum class Skriverendring { Retning, Kopier, Papir };
    // Applies the dialog's orientation, copies or paper to the chosen
    // printer; the scale is fitted anew.
    void EndreSkriveroppsett(Skriverendring hva);
    // Writes the values into the view settings and hands them to the print
    // variables.
    void LagreInnstillinger();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int varsel) override;
    void AvsluttMakro() override;

private:
    void skriverEndret();
    void fyllPapirliste();
    void omraadeFraVariabler();
    // The scale fitted anew by the next preview: its field shows it.
    void nyMaalestokk();
    void visMaalestokk();
    void visOmraadet();
    void visTittelfont();
    // meld: a legend file that does not open is reported.
    void hentTegnforklaring(bool meld);
    void hentTegnforklaring(bool meld, const std::optional<plat::qt::DeviceCaps>& caps);
    void utskriftsomraadeAv();
    void omrissVedSlutt();
    void repaint();

    cParamView& pv_;
    CLagAdmin& admin_;
    cUtskriftKart kart_;
    cSkrivOppsett s_;
    std::optional<Skriveroppsett> skriver_;
    // The legend as measured for the preview, and what it was measured for
    // (the file named, the legend scale, the printer's resolution, the
    // scale adjustment east and north).
    std::shared_ptr<const cTfMaaling> tfMaaling_;
    std::optional<std::tuple<std::u16string, double, int32_t, double, double>> tfLest_;
    std::mutex forhandsvisningLaas_;
    bool fyller_ = false;

    QComboBox* skriverListe_ = nullptr;
    QComboBox* papir_ = nullptr;
    QRadioButton* portrett_ = nullptr;
    QRadioButton* landskap_ = nullptr;
    QLineEdit* kopier_ = nullptr;
    QCheckBox* omriss_ = nullptr;
    QCheckBox* tegnforklaring_ = nullptr;
    QPushButton* kartblad_ = nullptr;
    std::array<QLineEdit*, 4> omraade_{};
    QLineEdit* mstk_ = nullptr;
    QCheckBox* visOmraade_ = nullptr;
    QLineEdit* forskyvN_ = nullptr;
    QLineEdit* forskyvA_ = nullptr;
    QCheckBox* ramme_s = nullptr;
    cEditFarge* rammeFarge_ = nullptr;
    QLineEdit* rammeBr_ = nullptr;
    QCheckBox* innpass_ = nullptr;
    cEditFarge* innpassFarge_ = nullptr;
    QLineEdit* innpassBr_ = nullptr;
    QCheckBox* hjKoord_ = nullptr;
    cEditFarge* hjKoordFarge_ = nullptr;
    QLineEdit* hjKoordHoyde_ = nullptr;
    QLineEdit* tittel_ = nullptr;
    QLineEdit* tittelHoyde_ = nullptr;
    QLineEdit* plottefil_ = nullptr;
    cForhandsvisningRamme* ramme_ = nullptr;
};
