#pragma once
// "ZOZO-Pruvik rapportvindu": the quality-control library's messages for the
// foreground base's files, errors and warnings in two lists. Stepping
// through the lines jumps the map to the group and point a line names, and
// "Lag utvalg" selects the groups of the chosen lines. Modeless, one at a
// time; what it needs of the program comes through PruvRappTjenester.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QtWidgets/QDialog>

#include "KovMeldinger.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

struct PruvRappTjenester {
    // The foreground base's data files in base order.
    std::function<std::vector<KovDatafil>()> filer;
    // Whether an open file has the path (or, failing that, its name).
    std::function<bool(const std::u16string& sti)> finnesFil;
    // Queues the jumps to the group and, when pnr > 0, the point.
    std::function<void(const std::u16string& sti, int32_t snr, int32_t pnr)> hopp;
    // Clears the selection of the foreground base and selects the named
    // groups (and a surface's references); the number of groups selected.
    std::function<int32_t(const std::vector<std::pair<std::u16string, int32_t>>& grupper)> lagUtvalg;
    std::function<void(const std::u16string& tekst)> statusFeil;
    std::function<void()> aktiverHovedvindu;
    // The message box about files without a message file.
    std::function<void()> manglerKov;
    // Whether a data file was one the last quality-control run was to
    // check: only those are missed without a message file (none given:
    // every file is).
    std::function<bool(const std::u16string& sti)> iKjoringen;
};

class dlgListZozoPruvRapp : public QDialog {
public:
    dlgListZozoPruvRapp(PruvRappTjenester tjenester, QWidget* forelder);

    void Forste();
    void Forrige();
    void Neste();
    void Siste();
    void LagUtvalg();
    void SorterPaaMelding();
    // Double-click on an entry of list 0 (errors) or 1 (warnings).
    void Dobbeltklikk(int liste, int rad);
    void VelgListe(int liste);

    QListWidget* Feilliste() const { return lister_[0]; }
    QListWidget* Advarselliste() const { return lister_[1]; }
    QString Teller() const;
    int AktivListe() const { return aktiv_; }
    QPushButton* SorterKnapp() const { return sorter_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fyll();
    void visLinje(int pos);
    std::vector<std::u16string>& linjer(int liste) { return liste == 0 ? feil_ : advarsler_; }
    void aktiverHoved();

    PruvRappTjenester tj_;
    std::vector<std::u16string> feil_;
    std::vector<std::u16string> advarsler_;
    int posisjon_[2] = {0, 0};
    int aktiv_ = 0;
    bool synker_ = false;
    QListWidget* lister_[2];
    QLineEdit* teller_;
    QLabel* aktivEtikett_;
    QPushButton* sorter_;
    std::vector<QWidget*> hoyre_;
};
