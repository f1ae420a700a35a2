#pragma once
// "Zoom inn på områdebegrensning på fil": a data file and an attribute name
// and value that pick the area to zoom to. The lists are read from the file
// when they are opened. Relative file names are taken against the work
// folder; the process's current folder is never changed.
#include <string>

#include "cKovlaDialog.h"
#include "cParamView.h"

class QComboBox;
class QLineEdit;

class dlgTegnPoly : public cKovlaDialog {
public:
    dlgTegnPoly(cParamView& param, std::u16string arbeidskatalog, QWidget* forelder);

    QLineEdit* Datafil() const { return fil_; }
    QComboBox* Navn() const { return navn_; }
    QComboBox* Verdi() const { return verdi_; }
    // Fill the lists as opening them does.
    void FyllNavn();
    void FyllVerdier();
    bool NavnLaget() const { return navnLaget_; }
    bool VerdierLaget() const { return verdierLaget_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    std::u16string filSti() const;

    cParamView& param_;
    std::u16string arbeid_;
    QLineEdit* fil_ = nullptr;
    QComboBox* navn_ = nullptr;
    QComboBox* verdi_ = nullptr;
    bool navnLaget_ = false;
    bool verdierLaget_ = false;
};
