#pragma once
// The two dialogs in front of macros: the choice of a macro to run from a
// tree of the folders that may hold macros (the work folder, the macro
// folder and the program's "Proff" folder), with the chosen macro's INFO
// line; and the file a recording is written into.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cKovlaDialog.h"

class cOppsett;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class dlgFilMakro : public cKovlaDialog {
public:
    // The INFO line of a macro file (the macro reader's).
    using InfoLeser = std::function<std::u16string(std::u16string_view sti)>;
    dlgFilMakro(cOppsett* oppsett, QWidget* forelder, InfoLeser info);

    // The macro folders below a folder, at most this deep; links are not
    // followed, so a loop ends.
    static constexpr int kMaksDybde = 12;
    QTreeWidget* Tre() const { return tre_; }
    QLabel* Infolinje() const { return info_; }
    QPushButton* OkKnapp() const { return ok_; }
    const std::vector<std::u16string>& Stier() const { return stier_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    bool leggTilGren(QTreeWidgetItem* forelder, const std::u16string& katalog, int dybde);
    void valgEndret();

    cOppsett* oppsett_;
    InfoLeser infoLeser_;
    QTreeWidget* tre_;
    QLabel* info_;
    QPushButton* ok_;
    std::vector<std::u16string> stier_;
};

class dlgFilMakroInnspilling : public cKovlaDialog {
public:
    dlgFilMakroInnspilling(cOppsett* oppsett, QWidget* forelder);
    QLineEdit* Filnavn() const { return fil_; }
    QRadioButton* Arbeid() const { return arbeid_; }
    QRadioButton* Makro() const { return makro_; }
    // The path the text names with the folder choice (".mko" added, a
    // relative path put in the folder, normalised); empty without a name.
    static std::u16string FullSti(std::u16string_view tekst, std::u16string_view katalog);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void velgKatalog(bool makro);
    cOppsett* oppsett_;
    QLineEdit* fil_;
    QRadioButton* arbeid_;
    QRadioButton* makro_;
};
