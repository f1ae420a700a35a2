#pragma once
// The choice of a county or municipality: the tree dialog of the search
// pages ("Velg fylke og/eller kommune"), the choice between two counties
// that both have a municipality of the name ("Velg fylke"), and the county
// and municipality tree of the new-extract dialog in cadastre mode.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Dialog.h"

struct cFylkeKommuneListe;
class QGroupBox;
class QRadioButton;
class QTreeWidget;

class dlgFilGavloFylkKomm : public plat::qt::Dialog {
public:
    enum : int { IDD = 10324, IDC_TRE = 12757 };
    // The table is the caller's and must outlive the dialog's start.
    dlgFilGavloFylkKomm(const cFylkeKommuneListe& tabell, QWidget* parent = nullptr);

    // The chosen item's text and number (a county or a municipality); empty
    // and 0 when nothing was chosen.
    const std::u16string& HentNavn() const { return m_navn; }
    int32_t HentNummer() const { return m_nummer; }
    QTreeWidget* Tre() const { return m_tre; }

protected:
    void onOk() override;

private:
    QTreeWidget* m_tre = nullptr;
    std::u16string m_navn;
    int32_t m_nummer = 0;
};

class dlgFilGavloFylkVelg : public plat::qt::Dialog {
public:
    enum : int { IDD = 10326, IDC_GRUPPE = 13109, IDC_FYLKE1 = 13110, IDC_FYLKE2 = 13111 };
    dlgFilGavloFylkVelg(std::u16string_view kommune, std::u16string_view fylke1, std::u16string_view fylke2, int valg,
                        QWidget* parent = nullptr);

    // The chosen county in capitals; empty when nothing was chosen.
    std::u16string HentValgtFylke();
    QRadioButton* Fylke(int i) const { return i == 0 ? m_fylke1 : m_fylke2; }
    QGroupBox* Gruppe() const { return m_gruppe; }

protected:
    void onOk() override;

private:
    std::u16string m_fylkenavn1, m_fylkenavn2, m_valgt;
    QGroupBox* m_gruppe = nullptr;
    QRadioButton* m_fylke1 = nullptr;
    QRadioButton* m_fylke2 = nullptr;
};

// Where the counties and municipalities come from (the portal's look-up by
// default; tests give their own). The number of counties read.
using FylkeKommuneKilde = std::function<int32_t(cFylkeKommuneListe&)>;
void SettFylkeKommuneKilde(FylkeKommuneKilde kilde);

// The item data of a county in the cadastre tree: a multiple of 100.
int32_t FylkeTreNummer(int32_t fylkesnummer);
// Fills the tree with the counties (not Svalbard nor "other", 21 and 99)
// and below each its municipalities as "0301-Oslo"; the county's item data
// FylkeTreNummer, a municipality's its number. Always true; an empty table
// leaves the tree as it was.
bool FyllFylkeKommuneTre(QTreeWidget* tre);
