#pragma once
// "Tegn området fra hode - velg en fil": a data file of the foreground or the
// background layer whose head area the map is zoomed to.
#include <string>
#include <utility>
#include <vector>

#include "cKovlaDialog.h"

class QListWidget;
struct LC_FILADM;

class dlgTegnHode : public cKovlaDialog {
public:
    // Each list: the files of one base by path.
    using Filer = std::vector<std::pair<std::u16string, LC_FILADM*>>;
    dlgTegnHode(Filer forgrunn, Filer bakgrunn, QWidget* forelder);

    QListWidget* Forgrunn() const { return lister_[0]; }
    QListWidget* Bakgrunn() const { return lister_[1]; }
    // After OK: the chosen file and whether it is the background's; none
    // when no line was selected.
    LC_FILADM* Valgt() const { return valgt_; }
    bool ValgtBakgrunn() const { return valgtBakgrunn_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    void valgt(int liste);

    Filer filer_[2];
    QListWidget* lister_[2];
    int sisteListe_ = -1;
    int sisteLinje_ = -1;
    LC_FILADM* valgt_ = nullptr;
    bool valgtBakgrunn_ = false;
};
