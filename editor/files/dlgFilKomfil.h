#pragma once
// "Åpne kommandofil": a draw-rule command file and the data layer it is to
// draw. A layer name typed into the layer field that names no listed layer
// makes a new data layer of that name on OK.
#include <string>

#include "CLagAdmin.h"
#include "FilDialogFelt.h"

class cParamView;
class QComboBox;

class dlgFilKomfil : public cFilFeltDialog {
public:
    dlgFilKomfil(cParamView* paramView, CLagAdmin& admin, std::u16string arbeidskatalog, QWidget* forelder);

    // After OK: the command file (complete path; empty removes the layer's
    // command file) and the layer.
    void HentValg(std::u16string& sti, LagPeker& lag) const;
    QComboBox* Lagliste() const { return lag_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cParamView* paramView_;
    CLagAdmin& admin_;
    QComboBox* lag_;
    std::u16string valgtSti_;
    LagPeker valgtLag_;
};
