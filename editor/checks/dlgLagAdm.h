#pragma once
// "Administrasjon av datalag": the layers in a new order, by dragging an
// entry onto another or by "Opp" and "Ned". After OK the caller reads the
// order; nothing changes in the layers before.
#include <functional>
#include <vector>

#include "cKovlaDialog.h"

class CLagAdmin;
class CLagListeViewTree;
class QPushButton;
class cDatalag;

class dlgLagAdm : public cKovlaDialog {
public:
    dlgLagAdm(CLagAdmin& admin, QWidget* forelder);

    const std::vector<const cDatalag*>& Rekkefolge() const { return rekkefolge_; }
    CLagListeViewTree* Tre() const { return tre_; }
    // Moves layer p before q (none: last), then chooses p.
    void Flytt(const cDatalag* p, const cDatalag* q);
    void Opp();
    void Ned();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void byggRekkefolge();
    void fyll();
    void velg(const cDatalag* p);

    CLagAdmin& admin_;
    CLagListeViewTree* tre_ = nullptr;
    std::vector<const cDatalag*> rekkefolge_;
};

// "Lag/Administrasjon": the dialog (runner as for the other layer jobs); on
// OK the layers take its order. Returns the dialog's result.
int KjorLagAdministrasjon(CLagAdmin& admin, QWidget* forelder, const std::function<int(cKovlaDialog&)>& kjor);
