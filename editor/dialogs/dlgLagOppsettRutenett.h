#pragma once
// "Rutenett oppsett": a grid layer's name, whether it is drawn, its
// visibility and its grid (spacing, line or cross length, offset, line width,
// colour), typed or taken from the fifteen standard grids; "Nytt rutenett"
// for a grid layer just made.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cDatalag.h"
#include "cKovlaDialog.h"
#include "cLagTegneoppsett.h"

class CKovlaEditSlider;
class CLagAdmin;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class cEditFarge;

// One standard grid: north and east spacing, north and east length, north
// and east offset.
struct cStandardRutenett {
    const char16_t* navn;
    double avstandNord, avstandOst, lengdeNord, lengdeOst, offsetNord, offsetOst;
};
// The fifteen entries, "Inntastede verdier" last (its values are the typed
// ones).
const std::array<cStandardRutenett, 15>& StandardRutenett();

class dlgLagOppsettRutenett : public cKovlaDialog {
public:
    // modus 1: a new grid layer (the layer exists already), 0: set-up.
    dlgLagOppsettRutenett(CLagAdmin& admin, QWidget* forelder, std::shared_ptr<cDatalag> lag, int modus);

    const std::shared_ptr<cDatalag>& Lag() const { return lag_; }
    QComboBox* LagListe() const { return lagListe_; }
    QLineEdit* Navn() const { return navn_; }
    QCheckBox* TegnRutenett() const { return tegn_; }
    CKovlaEditSlider* Synlighet() const { return synlighet_; }
    QComboBox* Standard() const { return standard_; }
    // AvstandNord, AvstandØst, LengdeNord, LengdeØst, OffsetNord, OffsetØst.
    QLineEdit* Verdi(int i) const { return verdi_.at(static_cast<size_t>(i)); }
    QLineEdit* Strekbredde() const { return strek_; }
    cEditFarge* Farge() const { return farge_; }
    // The user moves into a value field (the standard becomes the typed one).
    void VerdifeltFokus();

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void lesFraLag();
    void tilKontroller();
    bool fraKontroller();
    void lagreTilLag();
    void fyllLagListe();
    void standardEndret();
    void foreslaNavn();
    void tegnEndret();
    void lagEndret();
    bool harEndringer() const;
    bool navnGitt();

    CLagAdmin& admin_;
    std::shared_ptr<cDatalag> lag_;
    int modus_;
    bool initiert_ = false;
    bool fyller_ = false;
    int32_t synlighetProsent_ = 100;
    cRutenettDef def_;
    std::array<double, 6> inntastet_{};
    bool tegnData_ = true;
    std::u16string navnTekst_;
    QComboBox* lagListe_ = nullptr;
    QLineEdit* navn_ = nullptr;
    QCheckBox* tegn_ = nullptr;
    CKovlaEditSlider* synlighet_ = nullptr;
    QComboBox* standard_ = nullptr;
    std::array<QLineEdit*, 6> verdi_{};
    QLineEdit* strek_ = nullptr;
    QPushButton* fargeKnapp_ = nullptr;
    cEditFarge* farge_ = nullptr;
};
