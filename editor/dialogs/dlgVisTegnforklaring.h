#pragma once
// "Generere tegnforklaring": what the legend covers (the active data or the
// whole command file), its reference scale, size factor and column length,
// and the data file a copy of it may be written to.
#include "cKovlaDialog.h"
#include "Tegnforklaringsfil.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class dlgVisTegnforklaring : public cKovlaDialog {
public:
    // valg: read, and written on OK (the layout values untouched);
    // arbeidskatalog: where the data file is proposed and chosen.
    dlgVisTegnforklaring(cTegnforklaringsvalg& valg, std::u16string arbeidskatalog, QWidget* forelder);
    QLineEdit* Datafil() const { return datafil_; }
    QCheckBox* TilFil() const { return tilFil_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void aktivering();

    cTegnforklaringsvalg& valg_;
    std::u16string arbeid_;
    QRadioButton* aktive_;
    QRadioButton* hele_;
    QLineEdit* mstk_;
    QLineEdit* faktor_;
    QLineEdit* elementer_;
    QCheckBox* tilFil_;
    QLineEdit* datafil_;
};
