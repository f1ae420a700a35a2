/*
 * Edits the drawing settings of one data layer, either one that exists or one being created;
 * Modus() tells which. The dialog keeps working values (visibility percent, command file path,
 * reference scale and two cLagTegneoppsett) as plain members beside the widgets that show them, so
 * a value can be held without being in the layer yet. Outside code reaches the widgets through the
 * const accessors, which hand out non-const pointers: a caller can change a control but cannot
 * replace it.
 */
#pragma once
// "Tegneoppsett for datalag": how one data layer is drawn (command file,
// visibility, reference scale, the set-ups of its active and inactive data),
// and the same dialog for a new data layer ("Nytt datalag").
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cDatalag.h"
#include "cKovlaDialog.h"
#include "cLagTegneoppsett.h"

// Forward declarations are enough here because these types appear only as pointers or references.
// A member held by value, or an inline body that uses one of them, would need the full header.
class CKovlaEditSlider;
class CLagAdmin;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class cEditFarge;

class dlgLagOppsDatalag : public cKovlaDialog {
public:
    // An existing layer (mode 0; none: the first foreground layer).
    dlgLagOppsDatalag(CLagAdmin& admin, std::shared_ptr<cDatalag> lag, QWidget* forelder);
    // A new layer (mode 1).
    dlgLagOppsDatalag(CLagAdmin& admin, QWidget* forelder);

    int Modus() const { return modus_; }
    // Returns a reference to the dialog's own pointer, not a copy. Copy the shared_ptr to keep the
    // layer beyond the dialog's life, or to hold on to it if lag_ is assigned again.
    const std::shared_ptr<cDatalag>& Lag() const { return lag_; }

    // One group's controls (0: active data, 1: inactive data).
    struct Gruppe {
        // Each pointer here is null until a control is assigned to it, so a Gruppe fetched before
        // the controls are built cannot be dereferenced.
        QGroupBox* boks = nullptr;
        QCheckBox* tegnData = nullptr;
        QRadioButton* medKom = nullptr;
        QRadioButton* utenKom = nullptr;
        QCheckBox* brukFastMed = nullptr;
        QPushButton* fargeMedKnapp = nullptr;
        cEditFarge* fargeMed = nullptr;
        QCheckBox* brukFastUten = nullptr;
        QPushButton* fargeUtenKnapp = nullptr;
        cEditFarge* fargeUten = nullptr;
        QLabel* strekEtikett = nullptr;
        QLineEdit* strek = nullptr;
        QLabel* pktEtikett = nullptr;
        QLineEdit* pktDim = nullptr;
        QCheckBox* objektpil = nullptr;
        QCheckBox* kp = nullptr;
        QLabel* kpEtikett = nullptr;
        QLineEdit* kpMstk = nullptr;
        QCheckBox* allePkt = nullptr;
        QLabel* allePktEtikett = nullptr;
        QLineEdit* allePktMstk = nullptr;
        QCheckBox* flater = nullptr;
        QLabel* skraverEtikett = nullptr;
        QCheckBox* skraver = nullptr;
    };
    // Valid indexes are 0 and 1. at() throws std::out_of_range for others, and -1 is caught too,
    // since the cast turns it into a very large size_t.
    const Gruppe& HentGruppe(int i) const { return gruppe_.at(static_cast<size_t>(i)); }
    QComboBox* LagListe() const { return lagListe_; }
    QLineEdit* NavnFelt() const { return navn_; }
    QLineEdit* KomfilFelt() const { return komfil_; }
    CKovlaEditSlider* Synlighet() const { return synlighet_; }
    QLineEdit* RefMstkFelt() const { return refMstk_; }
    QCheckBox* GavloOmraade() const { return gavlo_; }
    bool AndreGruppeVises() const;

    // "Lagre" (and "Bruk" without the redraw).
    void Lagre();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void bygg();
    void byggGruppe(int i);
    void fyllLagListe();
    void lesFraLag();
    void tilKontroller();
    bool fraKontroller();
    void oppdaterKontroller();
    void oppdaterGruppe(const Gruppe& g, bool paa);
    void lagreTilLag();
    void lagEndret();
    void komfilEndret();
    bool harEndringer() const;

    // Held by reference, so the CLagAdmin must outlive the dialog.
    CLagAdmin& admin_;
    // Shared ownership: the layer stays alive while the dialog holds it, even if its other owners
    // let go.
    std::shared_ptr<cDatalag> lag_;
    int modus_ = 0;
    int32_t synlighetProsent_ = 100;
    std::u16string komfilSti_;
    int32_t refMstkVerdi_ = 0;
    std::array<cLagTegneoppsett, 2> oppsett_{};
    std::array<Gruppe, 2> gruppe_{};
    QComboBox* lagListe_ = nullptr;
    QLineEdit* navn_ = nullptr;
    QLineEdit* komfil_ = nullptr;
    QPushButton* bla_ = nullptr;
    CKovlaEditSlider* synlighet_ = nullptr;
    QLineEdit* refMstk_ = nullptr;
    QCheckBox* gavlo_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* lagre_ = nullptr;
    QPushButton* avbryt_ = nullptr;
    QPushButton* bruk_ = nullptr;
    bool fyller_ = false;
};
