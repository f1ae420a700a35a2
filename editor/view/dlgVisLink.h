#pragma once
// "Åpne tilknyttet dokument": the link values of the current group, sorted,
// several to be chosen; OK opens the chosen ones (each checked and
// confirmed) and stays open when any of them failed.
#include <filesystem>
#include <string>

#include "cKovlaDialog.h"

class QLabel;
class QListWidget;

class dlgVisLink : public cKovlaDialog {
public:
    dlgVisLink(std::u16string egenskap, QWidget* forelder);

    QListWidget* Liste() const { return liste_; }
    QLabel* Egenskap() const { return egenskapFelt_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    std::u16string egenskap_;
    std::filesystem::path datamappe_;
    QListWidget* liste_ = nullptr;
    QLabel* egenskapFelt_ = nullptr;
};
