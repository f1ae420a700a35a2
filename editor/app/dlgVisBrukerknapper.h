#pragma once
// "Tilordne kommando/makro til brukerdefinerte knapper": a command name or
// a macro file for each of the five user buttons, and whether they are kept
// to the next start.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class QCheckBox;
class QComboBox;
class cOppsett;

// A macro file found for the lists: its entry text and its path.
struct MakroOppforing {
    std::u16string tekst;
    std::u16string sti;
};

// The macro files of the folders, each folder's own sorted by text, then its
// sub-folders depth first (sorted), at most maksDybde levels down; symbolic
// links are not followed. A file whose text another already has shows its
// folder after the name, so that every entry runs its own file.
std::vector<MakroOppforing> SkannMakrofiler(const std::vector<std::u16string>& kataloger, int maksDybde = 8);

class dlgVisBrukerknapper : public cKovlaDialog {
public:
    dlgVisBrukerknapper(cOppsett* oppsett, std::vector<std::u16string> kommandonavn,
                        std::vector<std::u16string> kataloger, QWidget* forelder);

    QComboBox* Liste(int knapp) const { return lister_.at(static_cast<size_t>(knapp)); }
    QCheckBox* Varig() const { return varig_; }
    // The macro path of an entry text; empty for a command name.
    std::u16string MakroFor(const std::u16string& tekst) const;

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    cOppsett* oppsett_;
    std::vector<std::u16string> kommandoer_;
    std::vector<std::u16string> kataloger_;
    std::array<QComboBox*, 5> lister_{};
    QCheckBox* varig_ = nullptr;
    std::map<std::u16string, std::u16string> makroer_;
};
