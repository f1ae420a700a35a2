#pragma once
// "GML-oppsett": the GML options of the program settings (coordinate system
// for an unknown EPSG code with its dimension, axis order and unit) and the
// reload of the local cache of XML schemas through "Nedlasting av GML
// skjema", which shows one row per schema while the long job "Skjemacaching"
// rebuilds the cache.
#include <functional>
#include <string>

#include "cKovlaDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class cOppsett;
class CXListCtrlRunTime;

class dlgFilGmlOppsettSkjema;
// Starts the rebuild for the dialog; the job reports through LeggTilRad and
// ends it with Ferdig (both on the UI thread).
using SkjemaJobbStarter = std::function<void(dlgFilGmlOppsettSkjema*)>;

class dlgFilGmlOppsettSkjema : public cKovlaDialog {
public:
    // Without a starter the long job "Skjemacaching" is queued.
    explicit dlgFilGmlOppsettSkjema(QWidget* forelder, SkjemaJobbStarter start = {});
    ~dlgFilGmlOppsettSkjema() override;

    // A text of the schema handler: "Henter: " completes the row before.
    void LeggTilRad(const std::u16string& tekst);
    // The job is done.
    void Ferdig();
    CXListCtrlRunTime* Liste() const { return liste_; }
    int Rader() const { return rader_; }
    // The progress of a row (-1 without a bar).
    int Fremdrift(int rad) const;

protected:
    void OnInitDialog() override;
    void onCancel() override;

private:
    SkjemaJobbStarter start_;
    CXListCtrlRunTime* liste_;
    int rader_ = 0;
};

// The body of the job: a private base and schema handler whose texts reach
// the dialog (when it is still open), the cache rebuilt, the status text and
// the end message.
void OppdaterSkjemacacheJobb(dlgFilGmlOppsettSkjema* dialog);

class dlgFilGmlOppsett : public cKovlaDialog {
public:
    dlgFilGmlOppsett(cOppsett* oppsett, QWidget* forelder, SkjemaJobbStarter skjema = {});

    QCheckBox* SettKoordsys() const { return settKoordsys_; }
    QComboBox* Dimensjon() const { return dimensjon_; }
    QComboBox* Rekkefolge() const { return rekkefolge_; }
    QComboBox* Enhet() const { return enhet_; }
    QLabel* Status() const { return status_; }
    // WM_USER+11: the status line (empty for none).
    void SettStatus(const std::u16string& tekst);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void visVerdier();
    void aktiver();
    void tilbakestill();

    cOppsett* oppsett_;
    SkjemaJobbStarter skjema_;
    QCheckBox* settKoordsys_;
    QComboBox* dimensjon_;
    QComboBox* rekkefolge_;
    QComboBox* enhet_;
    QLabel* dimTekst_;
    QLabel* rekkeTekst_;
    QLabel* enhetTekst_;
    QCheckBox* fjernPrefiks_;
    QCheckBox* typenavn_;
    QCheckBox* kopifil_;
    QRadioButton* heleid_;
    QRadioButton* delt_;
    QWidget* lagring_;
    QLabel* status_;
};
