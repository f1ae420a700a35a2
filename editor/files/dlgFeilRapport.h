#pragma once
// The work-list window: the work lists of one kind for every data file of
// the foreground base as a sortable list, walked group by group in the map,
// and chosen lines made a selection. Modeless; at most one exists.
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "Arbeidsliste.h"
#include "Window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// What the window needs of the program.
struct FeilRapportVert {
    // The lines of the lists with the extension.
    std::function<std::vector<ArbeidslisteElement>(std::u16string_view endelse)> les;
    // The kind of the newest list on disk, -1 when there is none.
    std::function<int32_t()> nyesteType;
    // Goes to the line's group (and point); false when its file is not open.
    std::function<bool(const ArbeidslisteElement&)> gaaTil;
    // The lines into the selection (whole networks for the network list);
    // the number of groups selected.
    std::function<int32_t(const std::vector<ArbeidslisteElement>&, bool nettverk)> lagUtvalg;
    // The main window made active again, so that the keys stay with the map.
    std::function<void()> aktiverHoved;
};

// The state kept between openings (the document settings).
struct FeilRapportTilstand {
    int32_t arbeidsliste = -1;
    int32_t linjeValgt = -1;
    int32_t kolonneSortert = -1;
};

// Messages: WM_USER+40 steps to the next line, WM_USER+41 to the previous.
inline constexpr uint32_t kFeilRapportNeste = 0x0400 + 40;
inline constexpr uint32_t kFeilRapportForrige = 0x0400 + 41;

class dlgFeilRapport : public QDialog {
public:
    // lagre is called with the state when the user closes the window.
    dlgFeilRapport(const FeilRapportTilstand& tilstand, FeilRapportVert vert,
                   std::function<void(const FeilRapportTilstand&)> lagre, QWidget* parent = nullptr);
    ~dlgFeilRapport() override;

    plat::qt::WindowId Id() const { return id_; }
    int32_t Type() const { return type_; }
    int32_t Kolonne() const { return kolonne_; }
    int32_t Merket() const;
    int32_t AntallLinjer() const;
    const ArbeidslisteElement* Element(int32_t linje) const;
    QString Statuslinje() const;

    void VelgType(int32_t type);
    void Sorter(int32_t kolonne);
    void Forste();
    void Forrige();
    void Neste();
    void Siste();
    void GaaTilLinje(int32_t linje);
    void Alle();
    void Motsatt();
    void Ingen();
    int32_t LagUtvalg();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape closes like "Avslutt", with the state kept.
    void reject() override;

private:
    void lagKolonner();
    void fyll();
    void visRekkefolge();
    void merk(int32_t linje);
    void velgRad(int32_t rad, bool valgt);
    bool erValgt(int32_t rad) const;

    FeilRapportVert vert_;
    std::function<void(const FeilRapportTilstand&)> lagre_;
    QComboBox* typer_ = nullptr;
    QTableWidget* tabell_ = nullptr;
    QLineEdit* status_ = nullptr;
    std::vector<ArbeidslisteElement> elementer_;
    std::vector<size_t> rekkefolge_;  // line -> element
    int32_t type_ = -1;
    int32_t kolonne_ = -1;
    plat::qt::WindowId id_ = plat::qt::WindowId::None;
};
