#pragma once
// "Utelat": the layers with their command files and data files in a tree
// with check boxes; OK closes what is checked (StengValgte).
#include <string>

#include "CLagAdmin.h"
#include "CViewTree.h"
#include "cKovlaDialog.h"

class QCheckBox;

class QTreeWidgetItem;

class dlgFilSteng : public cKovlaDialog {
public:
    // The layer and the file to check at the start (none: nothing).
    dlgFilSteng(CLagAdmin& admin, LagPeker lag, std::u16string fil, QWidget* forelder);

    CViewTree* Tre() const { return tre_; }
    QCheckBox* Framgrunn() const { return framgrunn_; }
    QCheckBox* Bakgrunn() const { return bakgrunn_; }
    QCheckBox* Alle() const { return alle_; }
    QCheckBox* SlettIndeks() const { return slettIndeks_; }
    QCheckBox* Rens() const { return rens_; }
    // After OK: at least one file or command file was handled (the map is
    // then to be drawn anew).
    bool Endret() const { return endret_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void fyllTre();
    void settLag(const cDatalag* lag, Qt::CheckState s);
    static Qt::CheckState klikketTilstand(QCheckBox* boks);

    CLagAdmin& admin_;
    LagPeker lag_;
    std::u16string fil_;
    CViewTree* tre_;
    QCheckBox* framgrunn_;
    QCheckBox* bakgrunn_;
    QCheckBox* alle_;
    QCheckBox* slettIndeks_;
    QCheckBox* rens_;
    bool husketSlett_ = false;
    bool endret_ = false;
    bool fyller_ = false;
};
