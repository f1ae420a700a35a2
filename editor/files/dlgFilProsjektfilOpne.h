#pragma once
// "Åpne prosjektfil" / "Lagre prosjektfil": the project file to open (it
// must be readable) or to save (an existing one is replaced only when the
// user agrees).
#include <string>

#include "FilDialogFelt.h"

class cOppsett;

class dlgFilProsjektfilOpne : public cFilFeltDialog {
public:
    // modus 1 opens, 0 saves.
    dlgFilProsjektfilOpne(int modus, cOppsett* oppsett, std::u16string arbeidskatalog, QWidget* forelder);
    int Modus() const { return modus_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    int modus_;
    cOppsett* oppsett_;
};
