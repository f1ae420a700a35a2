#pragma once
// "Palett-redigering": the named colours of a palette file, changed in RGB or
// CMYK or with the colour chooser, added and deleted; saved on the user's
// yes when the dialog closes with OK or another file is chosen.
#include <functional>
#include <string>

#include "Palettfil.h"
#include "cKovlaDialog.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class dlgTegnPalett : public cKovlaDialog {
public:
    dlgTegnPalett(std::u16string arbeidskatalog, QWidget* forelder);

    // Opens the palette file (an empty list when it cannot be read).
    void AapneFil(const std::u16string& sti);
    // Saves; false with a message when it fails.
    bool Lagre();
    const cPalettfil& Palett() const { return palett_; }
    QListWidget* Liste() const { return liste_; }
    QLineEdit* NyttNavn() const { return nyttNavn_; }
    QSpinBox* Figur(int i) const { return spin_[i]; }
    QButtonGroup* Modell() const { return modell_; }
    QButtonGroup* Modus() const { return modus_; }
    QLabel* Prove() const { return prove_; }
    void LagreNy();
    void Slett();
    void VelgFarge(int rad);

    std::function<bool(std::u16string_view)> SporJaNei;
    std::function<void(std::u16string_view)> VisFeil;

protected:
    void onOk() override;

private:
    void anvend();
    void vis(const PalettFarge& f);
    void visFigurer();
    void oppdaterModus();
    bool sporLagre();

    std::u16string katalog_;
    std::u16string sti_;
    cPalettfil palett_;
    int aktuell_ = -1;
    PalettFarge felt_;
    bool fyller_ = false;

    QComboBox* fil_ = nullptr;
    QListWidget* liste_ = nullptr;
    QLineEdit* nyttNavn_ = nullptr;
    QPushButton* slett_ = nullptr;
    QPushButton* lagre_ = nullptr;
    QLabel* prove_ = nullptr;
    QSpinBox* spin_[7] = {};
    QButtonGroup* modell_ = nullptr;
    QButtonGroup* modus_ = nullptr;
};
