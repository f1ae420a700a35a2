#pragma once
// "Tegn vindu": the saved windows by name; remove one, read the list from a
// screen-window file (.sdv) or write it to one, and choose the one to draw.
#include <string>

#include "cKovlaDialog.h"

class QListWidget;
class cVindusliste;

class dlgTegnVindu : public cKovlaDialog {
public:
    dlgTegnVindu(cVindusliste& liste, QWidget* forelder);
    QListWidget* Liste() const { return liste_; }
    // The chosen name after OK.
    const std::u16string& Valgt() const { return valgt_; }
    void FyllListe();
    // "Les fra fil..." and "Skriv til fil..." after the file-name dialog;
    // false when nothing was read or written.
    bool LesFil(std::u16string_view fil);
    bool SkrivFil(std::u16string_view fil, bool overskriv);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    std::u16string valgtNavn() const;

    cVindusliste& vinduer_;
    QListWidget* liste_;
    std::u16string valgt_;
};
