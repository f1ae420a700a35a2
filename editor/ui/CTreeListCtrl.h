#pragma once
// The tree-list window: draws the rows of its TreeListCore under a header,
// with tree lines, plus and minus buttons, alternate row colours and "..."
// where a text does not fit its column. A click on a button expands or
// collapses, a click on a row selects it.
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractScrollArea>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "TlBildeliste.h"
#include "TreeListCore.h"
#include "TreeListMeldinger.h"
#include "Window.h"

class QHeaderView;
class QLineEdit;

// What decides the automatic row height: the font's text height, the
// image heights of the lists that are set (0 for none), the minimum row
// height of setting 10 (0 for none), grid lines, alternate row colours and
// NonEvenHeight.
struct TlRadmaal {
    int tekstHoyde = 0;
    int sjekkolonne = 0, tilstand = 0, celle = 0, normal = 0;
    int minimum = 0;
    bool rutenett = false, vekslende = false, ujevn = false;
};
// At least 8, the check-box and state images, the cell and item images
// with their margin (2 with grid lines or alternate rows, else 1), the text
// height + 3, the minimum (+1 with grid lines); one more when odd under
// NonEvenHeight.
int TlAutoRadHoyde(const TlRadmaal& m);

class CTreeListCtrl : public QAbstractScrollArea {
public:
    explicit CTreeListCtrl(QWidget* forelder = nullptr, uint32_t stil = 0, uint32_t utvidetStil = 0);
    ~CTreeListCtrl() override;

    kovla::ui::TreeListCore& Data() { return *kjerne_; }
    // A negative width makes an automatic column with that weight.
    int InsertColumn(int posisjon, const std::u16string& overskrift, int format, int bredde, int minBredde = 0x8000);
    kovla::ui::TlItem InsertItem(const kovla::ui::TlInsert& ins);
    bool SetItemText(kovla::ui::TlItem item, int kolonne, const std::u16string& tekst);
    uint32_t SetExtendedStyle(uint32_t bits);
    int SetUserDataSize(int64_t bytes);
    // Colour 0xBBGGRR or nullopt to remove; column 255 for every column.
    bool SetItemTextColor(kovla::ui::TlItem item, int kolonne, std::optional<uint32_t> farge);
    int RadHoyde() const { return radHoyde_; }
    void SettRadHoyde(int hoyde);

    // Image lists (TVM_SETIMAGELIST), by index: the icons of the items,
    // their state images (check boxes), the check boxes of check-box
    // columns, the icons of the cells (the item icons unless a list of its
    // own is given) and the header's. The previous list is returned. The
    // control destroys, when it goes, the item and cell lists it holds
    // (unless the extended style shares them) and the check boxes it built.
    static constexpr int kBilderNormal = 0, kBilderTilstand = 2, kBilderSjekkolonne = 3, kBilderCelle = 4,
                         kBilderHode = 5;
    TlBildeliste* SetImageList(int indeks, TlBildeliste* liste);
    // The control's own check boxes as the state list (2) or the check-box
    // columns' list (3).
    TlBildeliste* SettInnebygdeSjekkbokser(int indeks);
    TlBildeliste* GetImageList(int indeks) const;

    // Colour slots (0xBBGGRR), as TVM_SETBKCOLOR numbers them: background,
    // odd and even alternate rows, grid, text, tree lines, button frame, hot
    // text, full-row selection odd and even, insert mark, button fill, the
    // shaded column plain, odd and even, disabled background, the line under
    // the frozen rows, selection without focus. -1 gives a slot its default
    // from the system colours back. The previous colour; -1 for a slot
    // outside 0-17.
    enum Fargeplass : int {
        kFargeBakgrunn = 0, kFargeOddeRader = 1, kFargeJevneRader = 2, kFargeRutenett = 3, kFargeTekst = 4,
        kFargeLinjer = 5, kFargeKnappramme = 6, kFargeHot = 7, kFargeValgtOdde = 8, kFargeValgtJevne = 9,
        kFargeInnsettingsmerke = 10, kFargeKnappfyll = 11, kFargeSkyggelagt = 12, kFargeSkyggelagtOdde = 13,
        kFargeSkyggelagtJevne = 14, kFargeAvslaatt = 15, kFargeFrosneLinje = 16, kFargeValgtUtenFokus = 17,
        kAntallFarger = 18
    };
    intptr_t SetColor(int plass, intptr_t farge);
    intptr_t GetColor(int plass) const;
    // The indent of one level (TVM_SETINDENT), held to 5..64; the previous.
    int SetIndent(int innrykk);
    int GetIndent() const { return innrykk_; }

    // Hit-test flags.
    static constexpr uint32_t kPaKnapp = 0x10, kPaTekst = 0x4, kPaRad = 0x8, kUtenfor = 0x1, kPaSjekk = 0x40,
                              kPaIkon = 0x2;
    // The item at a point of the viewport (0: none), the column under it
    // (-1: none) and where on the row it lies.
    kovla::ui::TlItem HitTest(const QPoint& p, int* kolonne = nullptr, uint32_t* flagg = nullptr) const;
    // The rectangle of the item's row, or of one cell (kolonne >= 0), in
    // viewport coordinates; empty when the item is not on a visible row.
    QRect ItemRect(kovla::ui::TlItem item, int kolonne = -1) const;
    // Scrolls until the item's row is in view (its parents are expanded).
    bool EnsureVisible(kovla::ui::TlItem item);
    kovla::ui::TlItem GetSelectedItem() const { return kjerne_->caret(); }
    // The column of the last click (-1: none).
    int SisteKolonne() const { return sisteKolonne_; }

    // In-place editing of a cell (TVS_EDITLABELS): an edit field (kind 0)
    // or a combo box (1 drop-down, 2 drop-down list, filled from the
    // column's choices). Null when it cannot start or the parent refuses.
    QWidget* EditLabel(kovla::ui::TlItem item, int kolonne = 0, int type = 0);
    // Ends an open edit: cancel or accept.
    bool EndEditLabelNow(bool avbryt);
    QWidget* Editor() const { return editor_; }
    // The first visible row (the vertical scroll position).
    int ForsteRad() const;
    // The control's handle in the window table; its TVM_ and TLM_ messages
    // (TreeListMeldinger.h) arrive there.
    plat::qt::WindowId Handle() const { return handle_; }
    // The queued forms, for any thread: the item's state (selection and
    // expanding included) changes when TLM_RUNQUEUE runs on the control's
    // thread; other bits change at once.
    void SettTilstandKo(kovla::ui::TlItem item, uint32_t tilstand, uint32_t maske);
    void ExpandKo(kovla::ui::TlItem item, uint32_t kode);
    void SlettKo(kovla::ui::TlItem item);
    // The drag image of an item or cell (TVM_CREATEDRAGIMAGE): its icon and
    // text in its font and colour, at most 240 x 32 pixels, the key colour
    // RGB(0x7B, 0x4D, 0x5B) as mask; null for an item that is not there.
    QPixmap CreateDragImage(kovla::ui::TlItem item, int kolonne = 0);
    // Its text: the cell's, "????" for a cell the item lacks.
    std::u16string DragTekst(kovla::ui::TlItem item, int kolonne);
    // TLM_SETAUTOSCROLL: 0 stops the scrolling near the edges, another
    // interval (30..900 ms) starts it.
    void SettAutoRulling(int ms);
    bool AutoRullingGaar() const;
    // Runs the queue now (TLM_RUNQUEUE); false when it was empty.
    bool KjorKo();
    // The incremental search's typed text (kept per control).
    const std::u16string& Soketekst() const { return sok_; }
    // The hot mark (TLM_SETHOTITEM): the column counts under cell selection;
    // item 0 removes it; 0 for an invalid item or column.
    int SetHotItem(kovla::ui::TlItem item, int kolonne);
    kovla::ui::TlItem HotItem() const { return hotItem_; }
    int HotKolonne() const { return hotKolonne_; }
    // The cell tooltip: what it shows (empty: hidden) and the 500 ms ticks
    // left before a delayed one shows. TipsTikk is the tooltip timer's tick.
    const QString& TipsTekst() const { return tipsTekst_; }
    int TipsNedtelling() const { return tipsNedtelling_; }
    void TipsTikk();
    // TLM_SETCOLUMNORDER: the columns' display order (column 0 first, each
    // column once); 1 when taken.
    int SettKolonnerekkefolge(uintptr_t antall, const int* rekkefolge);
    // TLM_SETCOLUMN: 1 done, 0 for a missing column.
    int SettKolonne(int kolonne, const kovla::ui::tlm::TlKolonneMelding& k);
    // Repaint after changes made through Data().
    void Oppdater();
    // TLM_SETTING: the setting (index 1-11) read, or stored with skriv;
    // the previous value (0 for other indexes).
    intptr_t Innstilling(int indeks, bool skriv, intptr_t verdi);
    // The first rows that stay at the top while the rest scrolls.
    int FrosneRader() const;
    // TLM_SETDROPMARK: the marker on the item (tl::Last: after the last
    // row; 0 none), hoyde pixels high (0: the row height); the marked item.
    intptr_t SettSlippmerke(intptr_t item, int hoyde);
    intptr_t Slippmerke() const { return slippItem_; }
    // The window procedure of the control's messages, for any handle.
    static intptr_t Vindusprosedyre(plat::qt::WindowId h, uint32_t m, uintptr_t w, intptr_t l);
    // Settings of TLM_SETTING.
    static constexpr int kUtvidetBildeforskyvning = 1, kDragSperrebiter = 2, kDragRegler = 3, kFrosneRader = 4,
                         kTegneflagg = 5, kAntallValgte = 6, kKlikkRediger = 7, kCelletegning = 8,
                         kCelletegningVerdi = 9, kMinRadHoyde = 10, kVindusprosedyre = 11;
    // Drag rules (setting 3): drops only between rows, the item keeps its
    // level, the item stays under its parent, drops only onto items
    // without children, nothing from or into the frozen rows, only top
    // items dragged.
    static constexpr uint32_t kDragMellom = 0x1, kDragSammeNiva = 0x2, kDragSammeForelder = 0x4,
                              kDragPaaBladnoder = 0x8, kDragIkkeFrosne = 0x10, kDragBareRot = 0x20;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void synkHode();
    void hodeStil();
    void stilEndret();
    void kolonneBreddeEndret(int kol, int gammel, int ny);
    bool synker_ = false;
    void oppdaterRulling();
    kovla::ui::TlNotify notat(int kode, kovla::ui::TlItem item, int kolonne) const;
    intptr_t varsle(int kode, kovla::ui::TlItem item, int kolonne);
    int tekstStart(kovla::ui::TlItem item, int x0) const;
    // Where the parts of an item's first cell begin (x, viewport): its
    // button's middle, its state image, its icon and its text.
    struct Kol0 {
        int knappMidt = 0;
        int tilstand = 0;
        int ikon = 0;
        int tekst = 0;
        bool harTilstand = false;
        bool harIkon = false;
    };
    Kol0 kol0(kovla::ui::TlItem item, int x0) const;
    // The icon an item shows now, in the list it comes from (-1: none).
    int ikonFor(kovla::ui::TlItem item, const TlBildeliste** liste);
    TlBildeliste* tilstandsbilder() const;
    void standardFarger();
    QColor farge(int plass) const;
    intptr_t settItemEx(const kovla::ui::tlm::TlItemMelding& r);
    int synlighet(kovla::ui::TlItem item, int kolonne) const;
    void velgMedMus(kovla::ui::TlItem item, Qt::KeyboardModifiers mod, bool hoyre);
    void flyttCaret(kovla::ui::TlItem ny, Qt::KeyboardModifiers mod, int kolonne = -1);
    int nabokolonne(int kolonne, int steg) const;
    bool sokTegn(char16_t c);
    void avsluttEdit(bool avbryt, bool retur);
    bool pilUtAvEdit(int k, Qt::KeyboardModifiers mod);
    QWidget* redigerCelle(kovla::ui::TlItem item, int kolonne);
    int fulleRader() const;
    void oppdaterTips(const QPoint& p);
    void visTips();
    void skjulTips();
    void folgMus(const QPoint& p);
    void rullTil(int rad);
    // Visual lines and rows with the frozen rows: the row on a line (it
    // may be past the last), and the line of a row (-1: scrolled away).
    int radPaaLinje(int linje) const;
    int linjeForRad(int rad) const;
    bool kanDras(kovla::ui::TlItem item) const;
    // The item's row is one of the frozen rows.
    bool erFrossen(kovla::ui::TlItem item) const;
    bool gyldigSlipp(kovla::ui::TlItem maal, bool paa) const;
    TlRadmaal radmaal() const;
    void beregnRadHoyde();
    void slippDrag(const QPoint& p, bool paa);
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);
    void leggIKo(std::function<void()> jobb);
    plat::qt::WindowId handle_ = plat::qt::WindowId::None;
    std::mutex koLaas_;
    std::deque<std::function<void()>> ko_;
    bool koPostet_ = false;
    int sisteKolonne_ = -1;
    // Incremental search: typed (folded) text and the time of the last key.
    std::u16string sok_;
    qint64 sokTid_ = 0;
    bool sokStoppet_ = false;
    // The open editor.
    QWidget* editor_ = nullptr;
    kovla::ui::TlItem editItem_ = 0;
    int editKolonne_ = 0;
    bool editEndret_ = false;
    bool avslutter_ = false;
    // Multi-selection anchor, the pending click, the drag.
    kovla::ui::TlItem anker_ = 0;
    kovla::ui::TlItem ventendeKlikk_ = 0;
    kovla::ui::TlItem dragItem_ = 0;
    QPoint trykkPunkt_;
    bool drar_ = false;
    QPixmap* dragBilde_ = nullptr;
    QPoint dragPos_;
    class QTimer* rulleTimer_ = nullptr;
    // The cell tooltip and the hot mark.
    class QTimer* tipsTimer_ = nullptr;
    kovla::ui::TlItem tipsItem_ = 0;
    int tipsKolonne_ = -1;
    int tipsNedtelling_ = 0;
    QString tipsTekst_;
    QString ventendeTips_;
    QRect tipsRute_;
    QPoint sistMus_;
    bool musInne_ = false;
    kovla::ui::TlItem hotItem_ = 0;
    int hotKolonne_ = 0;
    // TLM_SETTING values by index, the drop marker, the fixed row height,
    // the last press (a second within 700 ms while a tooltip shows is a
    // double click).
    std::array<intptr_t, 12> innstilling_{0, 1};
    intptr_t slippItem_ = 0;
    int slippHoyde_ = 0;
    bool fastHoyde_ = false;
    qint64 trykkTid_ = -1;
    QPoint trykkSted_;
    kovla::ui::TlItem merke_ = 0; // insert mark
    bool merkePaa_ = false;       // onto the item (Ctrl) or before it
    std::unique_ptr<kovla::ui::TreeListCore> kjerne_;
    QHeaderView* hode_ = nullptr;
    plat::qt::WindowId hodeHandle_ = plat::qt::WindowId::None;
    int radHoyde_ = 18;
    int innrykk_ = 19;
    // The lists in use; those the control owns are also held here.
    std::array<TlBildeliste*, 6> bilder_{};
    std::array<std::unique_ptr<TlBildeliste>, 6> egneBilder_;
    std::array<uint32_t, kAntallFarger> farger_{};
    std::array<bool, kAntallFarger> fargeSatt_{};
};
