#pragma once
// Number fields that many dialogs use: decimal numbers with an "empty"
// value and whole numbers with an "empty" value.
#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <string>
#include <string_view>

class cEditDesimalTall : public QLineEdit {
public:
    explicit cEditDesimalTall(QWidget* forelder = nullptr);
    ~cEditDesimalTall() override;

    // Commas read as points; the number with the field's decimals (0-10).
    void Formater();
    // Kinds 1-3: a text equal to the kind's value empties the field.
    void Valider();
    // Kinds 1-4: an empty field gets the kind's text (before reading it).
    void FyllTomVerdi();
    void SettAntallDesimaler(int32_t desimaler);
    void SettFormat(int32_t desimaler, int32_t tomType);
    int32_t Desimaler() const { return desimaler_; }
    int32_t TomType() const { return tomType_; }

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    int32_t desimaler_ = 0;
    int32_t tomType_ = 0;
};

class cEditHelTall : public QLineEdit {
public:
    explicit cEditHelTall(QWidget* forelder = nullptr);
    ~cEditHelTall() override;

    // An empty field gets the empty value (before reading it).
    void FyllTomVerdi();
    // The empty value shows as an empty field.
    void SkjulTomVerdi();
    int32_t tomVerdi = -1;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// A decimal number typed into a field: the whole text, blanks around it
// allowed, with the user's decimal comma or a point; false (verdi as it
// was) when the text is no number.
bool LesFeltDesimal(const QString& tekst, double& verdi);

// The text rules of the decimal field, for any text; a text that is no
// number is left as it is.
std::u16string DesimalFormater(std::u16string_view tekst, int32_t desimaler);
bool DesimalErTomVerdi(std::u16string_view tekst, int32_t tomType);
std::u16string DesimalTomTekst(int32_t tomType);
