#pragma once
// "Logginnstillinger": whether every command logs the time it used, and a
// button that starts the log file again.
#include <string>

#include "cKovlaDialog.h"

class QCheckBox;
class cOppsett;

class dlgFilOppsettLogg : public cKovlaDialog {
public:
    dlgFilOppsettLogg(std::u16string loggkatalog, cOppsett* oppsett, QWidget* forelder);
    QCheckBox* Tidbruk() const { return tidbruk_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    std::u16string katalog_;
    QCheckBox* tidbruk_;
};

// "Skriv tekst til fil.": the text editor through which a macro writes a
// text into a file ("Fil/Tekstfil").
#include "dlgKovlaEditor.h"

class dlgFilTekst : public dlgKovlaEditor {
public:
    explicit dlgFilTekst(QWidget* forelder);

protected:
    void OnInitDialog() override;
};
