#pragma once
// "Tegn/Søk": a place name, an address or a cadastre unit typed, the hits of
// the portal listed ("Valg av sted"), and the chosen place with a scale as
// the zoom target. A hit that cannot be moved into the working system is
// reported and the search stays open.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class QLineEdit;
class cAndelTabell;

// The zoom target: the point in the working system and the scale.
struct cSokMaal {
    double nord = 0, ost = 0;
    int32_t maalestokk = 1000;
};

// The hits: the columns (title, share of the width) and one row of texts
// per hit.
class dlgTegnSokRes : public cKovlaDialog {
public:
    dlgTegnSokRes(const std::vector<std::pair<QString, double>>& kolonner,
                  const std::vector<std::vector<QString>>& rader, cSokMaal& maal, QWidget* forelder);
    // The chosen line (-1: none).
    int32_t Valgt() const { return valgt_; }
    cAndelTabell* Liste() const { return liste_; }
    QLineEdit* Maalestokk() const { return maalestokk_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cSokMaal& maal_;
    int32_t valgt_ = -1;
    cAndelTabell* liste_ = nullptr;
    QLineEdit* maalestokk_ = nullptr;
    std::vector<std::vector<QString>> rader_;
};

class dlgTegnSok : public cKovlaDialog {
public:
    dlgTegnSok(cSokMaal& maal, QWidget* forelder);

    // Runs the search of the text; true when a place was taken (the dialog
    // then closes with OK).
    bool Sok();
    QLineEdit* Soketekst() const { return tekst_; }
    // The hit dialog runs through this (tests answer it).
    std::function<int(dlgTegnSokRes&)> kjorTreff;
    // The working system's KOORDSYS (default: the layer administration's).
    std::function<int16_t()> arbeidssystem;

protected:
    void onCommand(int id, int varsel) override;
    void onOk() override;

private:
    bool taTreff(int32_t koordsys, double nord, double ost);
    int kjor(dlgTegnSokRes& d);

    cSokMaal& maal_;
    QLineEdit* tekst_ = nullptr;
};
