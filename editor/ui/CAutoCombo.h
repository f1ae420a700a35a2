#pragma once
// Combo boxes that dialogs put in place of plain ones. CAutoCombo keeps its
// own list of items and, while the user types, narrows the list to the items
// that begin with the typed text (capitals ignored) and completes the text
// with the first of them; it can show two columns split at a tab.
// CAutoComboUtv also marks a text that matches nothing red and rebuilds the
// full list on editing keys in an empty field. CComboBoxEdit is a plain
// editable combo box whose typed text macros record and play.
#include <QtWidgets/QComboBox>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class CComboBoxEdit : public QComboBox, public iMakroKontroll {
public:
    explicit CComboBoxEdit(QWidget* forelder = nullptr);
    std::u16string MakroKlasse() const override { return u"CComboBoxEdit"; }
};

struct ItemData {
    std::u16string tekst;
    std::u16string tekst2;
};

// True when the item begins with the typed text, capitals ignored.
bool ErTreff(std::u16string_view element, std::u16string_view skrevet);

class CAutoCombo : public QComboBox, public iMakroKontroll {
public:
    explicit CAutoCombo(QWidget* forelder = nullptr);
    ~CAutoCombo() override;
    std::u16string MakroKlasse() const override { return u"CAutoCombo"; }

    void Init(bool toKolonner, int forskyvning);
    void LeggTil(std::u16string_view tekst);
    void Tom();
    void SettValgt(int posisjon);
    int HentValgt() const;
    // Position -1: the selected line's item.
    void HentTekst(std::u16string& tekst, int posisjon) const;
    const std::vector<ItemData>& Elementer() const { return elementer_; }
    // The items of the lines now shown, in order.
    const std::vector<int>& Posisjonskart() const { return kart_; }

    // The notifications (CBN_ codes) also go to this, besides the dialog.
    std::function<void(int kode)> VedVarsel;

    virtual void TekstEndret();
    virtual void ListeLukket();
    virtual void FokusTapt();
    virtual void FokusFaatt();

protected:
    void hidePopup() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void varsle(int kode);
    // Empties the list and adds every item that matches (all for an empty
    // text); the edit text stays. Returns whether any matched.
    bool gjenoppbygg(std::u16string_view skrevet);
    void filtrer(std::u16string_view skrevet);
    std::u16string redigert() const;
    void settRedigert(const QString& tekst, int markor);

    std::vector<ItemData> elementer_;
    std::vector<int> kart_;
    int forrigeLengde_ = 0;
    int valgt_ = 0;
    bool toKolonner_ = false;
    int forskyvning_ = 0;
    bool iArbeid_ = false;
};

class CAutoComboUtv : public CAutoCombo {
public:
    explicit CAutoComboUtv(QWidget* forelder = nullptr);
    std::u16string MakroKlasse() const override { return u"CAutoCombo"; }
    bool ErAapnetVedSkriving() const { return aapnetVedSkriving_; }
    // Red for no match, the normal field otherwise.
    void MerkTreff(bool ingenTreff);
    bool ErMerket() const { return merket_; }

    void TekstEndret() override;
    void ListeLukket() override;
    void FokusFaatt() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool aapnetVedSkriving_ = false;
    bool gjenoppbyggFlagg_ = false;
    bool merket_ = false;
};
