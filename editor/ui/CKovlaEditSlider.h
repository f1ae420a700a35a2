#pragma once
// The editor's whole-number input: a digits-only edit in a frame, with an
// optional up-down, a button that drops down a popup slider, and an inline
// bar under the edit that shows the value and can be dragged. The parent
// hears of changes through NEN_CHANGED (a registered message, to the
// parent's window handle) and the callback VedEndring; while the user drags
// the bar or the popup is open, changes are held back until the end unless
// NES_LIVEUPDATE is set.
#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>

#include "Window.h"
#include "cKovlaDialog.h"

class QLineEdit;
class QToolButton;
class cEditSliderFelt;
class cEditSliderSprettopp;

inline constexpr uint32_t NES_SPIN = 0x0001;
inline constexpr uint32_t NES_POPUPBUTTON = 0x0002;
inline constexpr uint32_t NES_TRACKBAR = 0x0004;
inline constexpr uint32_t NES_LIVEUPDATE = 0x0008;

// The up-down: each press steps the owner by one. Its macro value is a
// number of steps (negative downwards).
class cOppNedKnapp : public QWidget, public iMakroKontroll {
public:
    explicit cOppNedKnapp(QWidget* forelder = nullptr);
    std::function<void(int delta)> Steg;
    std::u16string MakroKlasse() const override { return u"CSpinButtonCtrl"; }
    bool SettMakroVerdi(std::u16string_view verdi) override;
};

class CKovlaEditSlider : public QWidget, public iMakroKontroll {
public:
    explicit CKovlaEditSlider(QWidget* forelder = nullptr, uint32_t stil = NES_POPUPBUTTON);
    ~CKovlaEditSlider() override;

    void SetRange(int minimum, int maksimum);
    void SetPos(int verdi);
    int GetPos() const { return pos_; }
    int Minimum() const { return min_; }
    int Maksimum() const { return max_; }
    void SettStil(uint32_t stil);
    uint32_t Stil() const { return stil_; }
    void SettSkrivebeskyttet(bool paa);
    // Opens the popup slider (the button does it).
    void VisSprettopp();
    bool Sporer() const { return sporer_; }

    plat::qt::WindowId Handle() const { return handle_; }
    QLineEdit* Felt() const;
    cOppNedKnapp* OppNed() const { return oppNed_; }
    QToolButton* Knapp() const { return knapp_; }
    QWidget* Sprettopp() const;
    std::function<void(int posisjon)> VedEndring;

    std::u16string MakroKlasse() const override { return u"CKovlaEditSlider"; }
    std::u16string MakroVerdi() const override;
    bool SettMakroVerdi(std::u16string_view verdi) override;

    // The popup's state (NEM_POPUPSTATECHANGE): 0 opened or pressed, 2
    // released, 1 closed.
    void SprettoppTilstand(int tilstand);
    // What the edit hands on (NEM_SETPOS from the edit, clamped).
    void FeltEndret(const QString& tekst);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    QSize sizeHint() const override;

private:
    void legg();
    void varsle();
    int posisjonVed(int x) const;
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    bool drar_ = false;
    bool sporer_ = false;
    // One guard per control: a parent that sets another control from its
    // NEN_CHANGED reaches that control.
    bool iSettPos_ = false;
    uint32_t stil_ = 0;
    QRect bar_;
    double skala_ = 0;
    cEditSliderFelt* felt_ = nullptr;
    QToolButton* knapp_ = nullptr;
    cOppNedKnapp* oppNed_ = nullptr;
    cEditSliderSprettopp* sprettopp_ = nullptr;
    plat::qt::WindowId handle_ = plat::qt::WindowId::None;
};
