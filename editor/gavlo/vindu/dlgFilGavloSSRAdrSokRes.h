#pragma once
// Dialog 10325 "Valg av forekomst": the hits of a place-name, address or
// cadastre-unit search in a list with grid lines; "Bruk" hands the chosen
// row's index to the caller (ValgtTreff), -1 when no row is chosen.
#include <vector>

#include "Dialog.h"
#include "Portal.h"

class QTableWidget;

class dlgFilGavloSSRAdrSokRes : public plat::qt::Dialog {
public:
    enum : int { IDD = 10325, IDC_ETIKETT = 13092, IDC_LISTE = 13094 };

    // The hit lists stay the caller's; they must outlive the dialog's
    // initialisation (the constructor).
    dlgFilGavloSSRAdrSokRes(const std::vector<cStedsnavnTreff>& treff, QWidget* parent = nullptr);
    dlgFilGavloSSRAdrSokRes(const std::vector<cAdresseTreff>& treff, QWidget* parent = nullptr);
    dlgFilGavloSSRAdrSokRes(const std::vector<cEiendomTreff>& treff, QWidget* parent = nullptr);

    // The chosen hit's index after "Bruk", -1 when none.
    int ValgtTreff() const { return m_valgt; }
    QTableWidget* Liste() const { return m_liste; }

protected:
    void onOk() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Kolonne {
        const char16_t* tittel;
        double andel; // of the list's width
    };
    void Bygg(const std::vector<Kolonne>& kolonner, int rader);
    void SettCelle(int rad, int kolonne, const QString& tekst);
    void TilpassBredder();

    QTableWidget* m_liste = nullptr;
    std::vector<double> m_andeler;
    int m_valgt = -1;
};
