#pragma once
// The file-list dialogs: "Åpne fil-liste" (which list to open, into which
// layer, closing the open files first or not) and "Opprette ny filliste"
// (the list to write from the open layers, with paths relative to it or
// not).
#include <string>

#include "CLagAdmin.h"
#include "FilDialogFelt.h"

class cOppsett;
class cParamDoc;
class QCheckBox;

class dlgFilParfil : public cFilFeltDialog {
public:
    dlgFilParfil(cParamDoc* paramDoc, CLagAdmin& admin, std::u16string arbeidskatalog, QWidget* forelder);
    QCheckBox* Steng() const { return steng_; }
    QCheckBox* Bakgrunn() const { return bakgrunn_; }
    QCheckBox* NyIndeks() const { return nyIndeks_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cParamDoc* paramDoc_;
    CLagAdmin& admin_;
    QCheckBox* steng_;
    QCheckBox* bakgrunn_;
    QCheckBox* nyIndeks_;
};

class dlgFilLagFilliste : public cFilFeltDialog {
public:
    dlgFilLagFilliste(cOppsett* oppsett, std::u16string arbeidskatalog, QWidget* forelder);
    QCheckBox* Relativ() const { return relativ_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cOppsett* oppsett_;
    QCheckBox* relativ_;
};
