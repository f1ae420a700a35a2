#pragma once
// The tree-list window: draws the rows of its TreeListCore under a header,
// with tree lines, plus and minus buttons, alternate row colours and "..."
// where a text does not fit its column. A click on a button expands or
// collapses, a click on a row selects it.
#include <QtCore/QRect>
#include <QtWidgets/QAbstractScrollArea>

#include <memory>

#include "TreeListCore.h"

class QHeaderView;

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

    // Hit-test flags.
    static constexpr uint32_t kPaKnapp = 0x10, kPaTekst = 0x4, kPaRad = 0x8, kUtenfor = 0x1;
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
    // Repaint after changes made through Data().
    void Oppdater();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void synkHode();
    void oppdaterRulling();
    intptr_t varsle(int kode, kovla::ui::TlItem item, int kolonne);
    int sisteKolonne_ = -1;
    std::unique_ptr<kovla::ui::TreeListCore> kjerne_;
    QHeaderView* hode_ = nullptr;
    int radHoyde_ = 18;
    static constexpr int kInnrykk = 19;
};
