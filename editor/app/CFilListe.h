#pragma once
// The data-source pane ("Datakilder"): the layers as a tree, each layer's
// files and command file below it, a colour bar in each layer's colour, and
// a visibility slider. From it the user switches layers on and off, reorders
// them (by drag or menu), sets foreground and background, excludes files,
// zooms to a file, chooses the output file and opens a file's information.

#include <cstdint>
#include <functional>
#include <string>

#include "CKovlaDockablePane.h"
#include "CLagListeViewTree.h"

class CKovlaEditSlider;
class CLagAdmin;
class QToolBar;
class cDatalag;

// What the command states depend on.
struct FilListeValg {
    bool lag = false;      // a layer item is selected
    bool fil = false;      // a file item (or the command file) is selected
    int32_t lagType = 0;   // the layer of the selection
    bool forste = false;   // the layer is the first top-level item
    bool siste = false;    // ... the last
    bool opptatt = false;  // a long job runs or a macro plays
};
// Whether the pane's command (or the slider, 60110) is enabled.
bool FilListeTilgjengelig(uint32_t id, const FilListeValg& v);

// Kinds of tree items (the layer tree's).
inline constexpr int kFilListeLag = -1;
inline constexpr int kFilListeFil = CLagListeViewTree::kDatafil;
inline constexpr int kFilListeKomfil = CLagListeViewTree::kKommandofil;

// The layer tree in its pane mode, with a bar in each layer's colour.
class cFilListeTre : public CLagListeViewTree {
public:
    explicit cFilListeTre(QWidget* forelder = nullptr);
    void SettFarge(QTreeWidgetItem* lagPost, const QColor& farge);

protected:
    void drawRow(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
};

class CFilListe : public CKovlaDockablePane {
public:
    explicit CFilListe(QWidget* forelder = nullptr);

    // Refill from the layers, selecting the layer selected before.
    void Fyll();
    void FyllFra(CLagAdmin& admin);
    FilListeValg Valg() const;
    // Runs a command of the pane.
    void Kommando(uint32_t id);
    void VelgLag(std::u16string_view id);
    // The slider moved: the selected layer's visibility.
    void SlidderEndret(int prosent);
    // A layer dropped on another (null: to the end).
    void FlyttLag(const std::u16string& dratt, const std::u16string* maal);

    cFilListeTre* Tre() const { return tre_; }
    CKovlaEditSlider* Slidder() const { return slidder_; }
    const std::u16string& ValgtLagId() const { return valgtLag_; }
    // The selection as (layer id, file path) (1105).
    std::pair<std::u16string, std::u16string> HentValg() const;

    // The layer administration the pane shows (the document's by default).
    static void SettLagkilde(std::function<CLagAdmin*()> f);
    // How the pane's jobs run (queued as long jobs by default).
    static void SettJobbkjorer(std::function<void(std::u16string_view navn, std::function<void()> kropp)> f);
    // Where the pane's actions end up (show file information, exclude,
    // zoom, drawing set-up, redraw).
    std::function<void(const std::u16string& sti)> VisFilInfo;
    std::function<void(const std::u16string& lag, const std::u16string& sti)> Utelat;
    std::function<void(const std::u16string& sti)> ZoomTilFil;
    std::function<void(uint32_t kommando)> Hovedkommando;
    // "Egenskaper" of a WMS, WMTS or WFS layer (its id).
    std::function<void(const std::u16string& lagId)> WebEgenskaper;
    std::function<void()> TegnPaaNytt;

    void PanelVist() override;

    // Message 1076 from the grid-layer modules, by its wParam: 1099 queues
    // "OppfriskRutenett" for the grid layer in l, 1100 refills the tree,
    // redraws and selects that layer, 1101 only sets the foreground
    // layer's command-file mark. False for any other wParam.
    bool Rutenettmelding(uintptr_t w, intptr_t l);
    // The foreground layer's command-file item checked as its switch.
    void SjekkForgrunnKomfil();

protected:
    intptr_t PanelMelding(uint32_t m, uintptr_t w, intptr_t l) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    CLagAdmin* admin() const;
    cDatalag* lagFor(const QTreeWidgetItem* i) const;
    QTreeWidgetItem* lagItem(QTreeWidgetItem* i) const;
    void valgEndret();
    void avkrysset(QTreeWidgetItem* i);
    void lagJobb(std::u16string_view navn, std::function<void(CLagAdmin&, cDatalag*)> kropp,
                 std::function<void()> foerst = {});

    cFilListeTre* tre_ = nullptr;
    QToolBar* bar_ = nullptr;
    CKovlaEditSlider* slidder_ = nullptr;
    std::u16string valgtLag_;
    bool fyller_ = false;
    bool slidderFraValg_ = false;  // the slider follows a selection, no change
    bool forsteFylt_ = false;
};
