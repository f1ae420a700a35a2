#pragma once
// "Sammenlign datafiler": what the comparison of the foreground and the
// background files compares and ignores, its tolerance and the list of
// property names to ignore or to use alone; "Velg egenskaper" offers the
// names found in the map window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cKovlaDialog.h"
#include "cOppsett.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// The words of a property text (split at blanks, CR, LF and tabs).
std::vector<std::u16string> SamOrd(std::u16string_view tekst);
// One word a line, each ended by CR LF.
std::u16string SamTekst(const std::vector<std::u16string>& ord);
// Descending order without regard to case.
void SamSorterSynkende(std::vector<std::u16string>& linjer);
// The found names the text does not already hold as a whole word.
std::vector<std::u16string> SamNyeNavn(const std::vector<std::u16string>& funnet, std::u16string_view tekst);

class dlgKtrlSamSFiler : public cKovlaDialog {
public:
    // hentNavn gives the property names of the map window for "Legg til linjer".
    dlgKtrlSamSFiler(cSammenligning* gruppe, std::function<std::vector<std::u16string>()> hentNavn,
                     QWidget* forelder);
    QPlainTextEdit* Linjer() const { return linjer_; }
    void LeggTilLinjer();
    void Nullstill();
    void Ordne();  // the text one word a line

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void vis();
    cSammenligning* gruppe_;
    std::function<std::vector<std::u16string>()> hentNavn_;
    QCheckBox* info_;
    std::vector<QCheckBox*> kontroller_;  // #4 .. #8
    QCheckBox* anf_;
    QCheckBox* null_;
    QCheckBox* stjerne_;
    QCheckBox* tre_;
    QLineEdit* toleranse_;
    QRadioButton* overse_;
    QRadioButton* brukKun_;
    QPlainTextEdit* linjer_;
};

class dlgGinfoLinjer : public cKovlaDialog {
public:
    dlgGinfoLinjer(std::u16string* tekst, std::vector<std::u16string> navn, QWidget* forelder);
    QListWidget* Liste() const { return liste_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    std::u16string* tekst_;
    QListWidget* liste_;
};
