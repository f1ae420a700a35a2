#pragma once
// "Flytt fil til lag": moves open data files between the layers' file
// bases. Every move happens at once; "Ferdig" only closes the dialog.
#include <functional>
#include <string>

#include "CLagAdmin.h"
#include "cKovlaDialog.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

// Moves one data file from one layer's base to another's: a digitising file
// stops being it, the file is written back and unlinked from the source and
// linked into the target (its draw priorities cleared). Then, with no
// digitising file, the foreground layer (source tried first) that holds
// exactly one file gets it as digitising file. Refused (false) when source
// and target are the same layer.
bool FlyttDatafilTilLag(CLagAdmin& admin, LC_FILADM* fil, cDatalag& fra, cDatalag& til);

struct cFlyttFilMottak {
    // Does the move under the caller's locks (default: FlyttDatafilTilLag).
    std::function<bool(LC_FILADM* fil, cDatalag& fra, cDatalag& til)> flytt;
    // After the moves of one press: the data panes brought up to date.
    std::function<void()> etterFlytting;
};

class dlgFilLag : public cKovlaDialog {
public:
    dlgFilLag(CLagAdmin& admin, QWidget* forelder, cFlyttFilMottak mottak = {});

    QComboBox* Lagliste(bool hoyre) const { return hoyre ? hoyreLag_ : venstreLag_; }
    QListWidget* Filliste(bool hoyre) const { return hoyre ? hoyreFiler_ : venstreFiler_; }
    QPushButton* Flytteknapp(bool tilHoyre) const { return tilHoyre ? tilHoyre_ : tilVenstre_; }
    QCheckBox* Alle(bool hoyre) const { return hoyre ? hoyreAlle_ : venstreAlle_; }
    // Moves the selected lines of one side to the other (the buttons).
    void Flytt(bool fraVenstre);

protected:
    void OnInitDialog() override;
    void onCommand(int id, int varsel) override;

private:
    cDatalag* lagFor(bool hoyre) const;
    void fyllFiler(bool hoyre);
    void utvalgEndret(bool hoyre);
    void alleKlikket(bool hoyre);
    void nullstillSide(bool hoyre);
    void oppdaterKnapper();

    CLagAdmin& admin_;
    cFlyttFilMottak mottak_;
    QComboBox* venstreLag_;
    QComboBox* hoyreLag_;
    QListWidget* venstreFiler_;
    QListWidget* hoyreFiler_;
    QPushButton* tilHoyre_;
    QPushButton* tilVenstre_;
    QCheckBox* venstreAlle_;
    QCheckBox* hoyreAlle_;
    bool fyller_ = false;
    // The boxes' states before the user's click.
    Qt::CheckState forrige_[2] = {Qt::Unchecked, Qt::Unchecked};
};
