#pragma once
// The file-information pane ("FilInfo"): one open data file's name, area,
// versions, group count, ZOZO version and level, character set and whether
// it is the output file, in a read-only two-column list with a description
// line. The values are read once the running file or drawing job is done.
#include <QtWidgets/QTreeWidget>

#include <string>
#include <vector>

#include "CKovlaDockablePane.h"

class QLabel;
class QToolBar;
class QAction;

// The text of a character-set code of a file ("UKJENT" for any code not
// known).
std::u16string FilInfoTegnsett(int32_t kode);
// The ZOZO version stored in hundredths, as shown ("4.50").
std::u16string FilInfoZozoVersjon(int32_t hundredeler);

// What the pane shows of one file.
struct FilInfoVerdier {
    std::u16string navn, type, sti;
    double minN = 0, minA = 0, maxN = 0, maxA = 0;
    int32_t antallGrupper = 0;
    int32_t zozoVersjon = 0;
    int32_t zozoNiva = 0;
    std::u16string baseversjon, indeksversjon;
    int32_t tegnsett = 0;
    bool utfil = false;
};

// The values of an open file (under the base lock; on the worker). False
// when no layer has it open.
bool LesFilInfo(const std::u16string& sti, FilInfoVerdier& v);

class CFilInfoWnd : public CKovlaDockablePane {
public:
    explicit CFilInfoWnd(QWidget* forelder = nullptr);

    // Shows the file's information once the running job is done; an empty
    // path clears the pane.
    void VisFilInfo(const std::u16string& sti);
    // Clears the pane when the shown file is no longer open.
    void SjekkFilInfo();
    // Fills the list with the values (1090 carries them from the job).
    void Fyll(const FilInfoVerdier& v);
    void Tom();
    const std::u16string& VistFil() const { return vistFil_; }
    // The value of a property ("Navn", "Tegnsett" ...), as shown.
    QString Verdi(const QString& egenskap) const;
    bool ErTom() const;
    QTreeWidget* Liste() const { return liste_; }
    QAction* Alfabetisk() const { return alfabetisk_; }

    void PanelVist() override;

protected:
    intptr_t PanelMelding(uint32_t m, uintptr_t w, intptr_t l) override;

private:
    QTreeWidgetItem* egenskap(QTreeWidgetItem* gruppe, const QString& navn, const QString& beskrivelse);
    void sorter(bool alfabetisk);
    // A group is shown while it has a file's values (or is being filled).
    static void settGruppeSynlig(QTreeWidgetItem* gruppe, bool synlig);
    void oppdaterSynlighet();

    // Every property with its group, in the order they were made in.
    struct Post {
        QTreeWidgetItem* verdi;
        QTreeWidgetItem* gruppe;
    };
    std::vector<Post> poster_;
    bool alfabetiskVist_ = false;

    QToolBar* bar_ = nullptr;
    QAction* alfabetisk_ = nullptr;
    QTreeWidget* liste_ = nullptr;
    QLabel* beskrivelse_ = nullptr;
    std::u16string vistFil_;
};
