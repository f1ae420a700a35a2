/*
 * Draws and operates a tree with columns on top of a core object that holds the items, columns,
 * selection, styles and notifications. The widget itself keeps what belongs to the screen: header,
 * row height, scroll position, drag, tooltip and in-place editor. Mouse and key events are turned
 * into an item and column, change the core, refresh the scroll range and are reported through
 * sendNotify, whose answer can stop the default action in several places. The core's list of
 * visible rows is fetched anew when painting or hit testing, and screen lines are mapped to rows
 * through the frozen rows and the scroll value. Code that changes the number of visible rows must
 * call Oppdater afterwards.
 */
#include "CTreeListCtrl.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtCore/QDateTime>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include <algorithm>

using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;

namespace {

// The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255. The top byte is ignored.
QColor treListeFarge(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace

// The styles go into the core first, because the row height, the header and the check boxes below
// are derived from them.
CTreeListCtrl::CTreeListCtrl(QWidget* forelder, uint32_t stil, uint32_t utvidetStil)
    : QAbstractScrollArea(forelder), kjerne_(std::make_unique<kovla::ui::TreeListCore>())
{
    kjerne_->setStyle(stil);
    kjerne_->setExtendedStyle(0, utvidetStil);
    hode_ = new QHeaderView(Qt::Horizontal, this);
    hode_->setModel(new QStandardItemModel(0, 0, hode_));
    hode_->setStretchLastSection(false);
    // Set before the viewport is laid out, because the scroll range is found by dividing by the
    // row height.
    radHoyde_ = TlAutoRadHoyde(radmaal());
    // Column 0 stays first: it is not moved, and nothing goes before it.
    connect(hode_, &QHeaderView::sectionMoved, this, [this](int logisk, int fra, int til) {
        if (logisk == 0 || til == 0) {
            // Moving the section back would emit sectionMoved again and call this handler from
            // within itself. A column dragged from place 2 to 0 is moved from 0 back to 2.
            const QSignalBlocker b(hode_);
            hode_->moveSection(til, fra);
        }
        viewport()->update();
    });
    hode_->viewport()->installEventFilter(this);
    connect(hode_, &QHeaderView::sectionResized, this,
            [this](int kol, int gammel, int ny) { kolonneBreddeEndret(kol, gammel, ny); });
    standardFarger();
    if (stil & tl::CheckBoxes)
        SettInnebygdeSjekkbokser(kBilderTilstand);
    setViewportMargins(0, hode_->sizeHint().height(), 0, 0);
    viewport()->setBackgroundRole(QPalette::Base);
    // Without tracking, moves arrive only while a button is held, and tooltips and the hot mark
    // need them at other times too.
    viewport()->setMouseTracking(true);
    tipsTimer_ = new QTimer(this);
    connect(tipsTimer_, &QTimer::timeout, this, [this] { TipsTikk(); });
    viewport()->setAutoFillBackground(true);
    // Messages sent to this handle end up in melding(); the destructor must unregister it, as the
    // handler captures this.
    handle_ = plat::qt::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
    // The header is a window of its own that callers may hold.
    hodeHandle_ = plat::qt::registerWindow(hode_, [](uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
    // Comes last, when header, margins and colours are in place.
    synkHode();
}

// Both handles are unregistered before the members go, so that no message reaches a half-destroyed
// control.
CTreeListCtrl::~CTreeListCtrl()
{
    plat::qt::unregisterWindow(hodeHandle_);
    plat::qt::unregisterWindow(handle_);
    delete dragBilde_;
    // Shared lists stay with their owners.
    if (kjerne_->extendedStyle() & tl::ExSharedImageLists)
        for (int i : {kBilderNormal, kBilderCelle})
            static_cast<void>(egneBilder_[static_cast<size_t>(i)].release());
}

// A negative column counts as column 0. A cell that does not exist gives four question marks,
// while a cell without text gives an empty string.
std::u16string CTreeListCtrl::DragTekst(TlItem item, int kolonne)
{
    const int k = std::max(kolonne, 0);
    if (!kjerne_->hasCell(item, k))
        return u"????";
    return kjerne_->text(item, k).value_or(std::u16string());
}

// Draws icon and text of one cell into a pixmap with a transparent background. An item without a
// cell in column 0 gives a null pixmap, which paintEvent does not draw.
QPixmap CTreeListCtrl::CreateDragImage(TlItem item, int kolonne)
{
    if (!kjerne_->hasCell(item, 0))
        return {};
    const int k = std::max(kolonne, 0);
    const bool mangler = !kjerne_->hasCell(item, k);
    const QString tekst = QString::fromStdU16String(DragTekst(item, k));
    QFont f = font();
    f.setBold(kjerne_->state(item) & tl::Bold);
    const QFontMetrics fm(f);
    // The placeholder for a missing cell gets a fixed width of four row heights, 72 pixels for
    // rows of 18.
    const int tekstBredde = mangler ? 4 * radHoyde_ : fm.horizontalAdvance(tekst);
    const TlBildeliste* ikoner = bilder_[kBilderNormal];
    const int ikon = kjerne_->image(item, k);
    const bool medIkon = ikoner && ikon >= 0 && ikoner->Bilde(ikon);
    const int ikonBredde = medIkon ? ikoner->Storrelse().width() + 2 : 0;
    // With a 16-pixel icon and 100 pixels of text the width is 18 + 100 + 4 = 122. Longer texts
    // are cut at 240 pixels.
    const int bredde = std::min(240, ikonBredde + tekstBredde + 4);
    const int hoyde = std::min(32, std::max(radHoyde_, medIkon ? ikoner->Storrelse().height() : 0));
    // The background is filled with this colour and then masked out, so pixels of exactly this
    // colour become transparent.
    const QColor nokkel(0x7B, 0x4D, 0x5B);
    QPixmap bilde(bredde, hoyde);
    bilde.fill(nokkel);
    {
        // The inner block ends the painter before setMask, which must not be called while the
        // pixmap is being painted on.
        QPainter p(&bilde);
        if (medIkon)
            ikoner->Tegn(p, ikon, QPoint(1, (hoyde - ikoner->Storrelse().height()) / 2));
        const auto egen = kjerne_->textColor(item, k);
        p.setPen(egen ? treListeFarge(*egen) : farge(kFargeTekst));
        p.setFont(f);
        p.drawText(QRect(ikonBredde + 2, 0, bredde - ikonBredde - 2, hoyde), Qt::AlignLeft | Qt::AlignVCenter,
                   tekst);
    }
    bilde.setMask(bilde.createMaskFromColor(nokkel));
    return bilde;
}

// Near the top or bottom edge a drag scrolls one row at each tick.
void CTreeListCtrl::SettAutoRulling(int ms)
{
    // Zero or less stops the scrolling. The timer object is kept and used again by the next drag.
    if (ms <= 0) {
        if (rulleTimer_)
            rulleTimer_->stop();
        return;
    }
    if (!rulleTimer_) {
        rulleTimer_ = new QTimer(this);
        QObject::connect(rulleTimer_, &QTimer::timeout, this, [this] {
            // The pointer is read at each tick, because a mouse held still at the edge sends no
            // move events. Positions beyond the edge count too, and rullTil stops at the ends.
            const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
            const int kant = radHoyde_;
            if (p.y() < kant)
                rullTil(verticalScrollBar()->value() - 1);
            else if (p.y() > viewport()->height() - kant)
                rullTil(verticalScrollBar()->value() + 1);
        });
    }
    // The interval is held between 30 and 900 ms, so a request for 5 ms gives 30.
    rulleTimer_->start(std::clamp(ms, 30, 900));
}

bool CTreeListCtrl::AutoRullingGaar() const { return rulleTimer_ && rulleTimer_->isActive(); }

// Format 1 becomes alignment 2 and format 2 becomes 1; other values give 0, left. The header is
// rebuilt only when the core accepted the column, which a nonnegative index tells.
int CTreeListCtrl::InsertColumn(int posisjon, const std::u16string& overskrift, int format, int bredde, int minBredde)
{
    const int align = format == 1 ? 2 : format == 2 ? 1 : 0; // right, centre
    const int n = kjerne_->insertColumn(posisjon, overskrift, align, bredde, minBredde);
    if (n >= 0)
        synkHode();
    return n;
}

// A new item may add a visible row, so the scroll range is computed again and not just the
// picture.
TlItem CTreeListCtrl::InsertItem(const kovla::ui::TlInsert& ins)
{
    const TlItem i = kjerne_->insertItem(ins);
    Oppdater();
    return i;
}

bool CTreeListCtrl::SetItemText(TlItem item, int kolonne, const std::u16string& tekst)
{
    const bool ok = kjerne_->setText(item, kolonne, tekst);
    viewport()->update();
    return ok;
}

uint32_t CTreeListCtrl::SetExtendedStyle(uint32_t bits)
{
    const uint32_t f = kjerne_->setExtendedStyle(0, bits);
    stilEndret();
    return f;
}

// The header, the row height and the scroll bars follow a new extended style.
void CTreeListCtrl::stilEndret()
{
    // The header comes first, as showing or hiding it changes the viewport height from which the
    // scroll range is computed. Oppdater is called last because beregnRadHoyde does not refresh
    // the range when the height stays the same.
    hodeStil();
    beregnRadHoyde();
    Oppdater();
}

int CTreeListCtrl::SetUserDataSize(int64_t bytes) { return kjerne_->setUserDataSize(bytes); }

bool CTreeListCtrl::SetItemTextColor(TlItem item, int kolonne, std::optional<uint32_t> farge)
{
    const bool ok = kjerne_->setTextColor(item, kolonne, farge);
    viewport()->update();
    return ok;
}

// Computes the scroll range and asks for a repaint. Calling it several times in one event is
// cheap, since Qt merges the repaints.
void CTreeListCtrl::Oppdater()
{
    oppdaterRulling();
    viewport()->update();
}

// Copies headings and widths from the core to the header; the core is the source and what the
// header had is replaced.
void CTreeListCtrl::synkHode()
{
    auto* modell = static_cast<QStandardItemModel*>(hode_->model());
    const int n = kjerne_->columnCount();
    modell->setColumnCount(n);
    // resizeSection emits sectionResized, which leads to kolonneBreddeEndret. The flag makes that
    // method return, so widths set by the program neither shift the neighbours nor reach the
    // parent.
    synker_ = true;
    for (int c = 0; c < n; ++c) {
        const auto kol = kjerne_->column(c);
        modell->setHorizontalHeaderItem(c, new QStandardItem(QString::fromStdU16String(kol->heading)));
        // A column is not shown narrower than its minimum: width 40 with minimum 60 gives 60.
        hode_->resizeSection(c, std::max(kol->width, kol->minWidth));
    }
    synker_ = false;
    hodeStil();
}

// What the extended style says of the header: shown or not, columns that
// the user may move (never the first) and resize.
void CTreeListCtrl::hodeStil()
{
    const uint32_t ut = kjerne_->extendedStyle();
    const bool medHode = !(ut & tl::ExNoHeader);
    hode_->setVisible(medHode);
    hode_->setSectionsMovable(ut & tl::ExColumnDrag);
    hode_->setFirstSectionMovable(false);
    hode_->setSectionResizeMode((ut & tl::ExFixedColumns) ? QHeaderView::Fixed : QHeaderView::Interactive);
    const int hoyde = medHode ? hode_->sizeHint().height() : 0;
    // Set only when it differs. New margins resize the viewport, and resizeEvent comes back here
    // through synkHode; the test ends that circle.
    if (viewportMargins().top() != hoyde)
        setViewportMargins(0, hoyde, 0, 0);
    // The header lies in the top margin, inside the frame and as wide as the viewport, so section
    // positions and viewport x coordinates agree.
    hode_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), hoyde);
    viewport()->update();
}

// The scroll bar counts rows, not pixels: 100 rows in a viewport of 340 pixels with rows of 17
// give 20 on a page and the range 0 to 80.
void CTreeListCtrl::oppdaterRulling()
{
    const int rader = static_cast<int>(kjerne_->visibleRows().size());
    // A viewport lower than one row still counts as one, so the page step is not zero.
    const int synlige = std::max(1, viewport()->height() / radHoyde_);
    verticalScrollBar()->setRange(0, std::max(0, rader - synlige));
    verticalScrollBar()->setPageStep(synlige);
    const uint32_t ut = kjerne_->extendedStyle();
    // Always there, but only in use when the rows do not fit.
    setVerticalScrollBarPolicy((ut & tl::ExVScrollAlways) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setEnabled(rader > synlige);
    if (ut & tl::ExNoHScroll) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        horizontalScrollBar()->setRange(0, 0);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

// A column's width changed in the header: under ExKeepTotalWidth the next
// column that may change takes the difference; under ExColumnNotify the
// parent hears of it.
void CTreeListCtrl::kolonneBreddeEndret(int kol, int gammel, int ny)
{
    // Changes made by synkHode or by the adjustment below are not the user's and end here.
    if (synker_)
        return;
    const uint32_t ut = kjerne_->extendedStyle();
    if ((ut & tl::ExKeepTotalWidth) && ny != gammel) {
        // Goes through the columns to the right in display order. Fixed and zero-width columns are
        // passed over, and the first one left takes the difference.
        for (int v = hode_->visualIndex(kol) + 1; v < hode_->count(); ++v) {
            const int neste = hode_->logicalIndex(v);
            const auto info = kjerne_->column(neste);
            if (!info || info->fixedWidth || hode_->sectionSize(neste) == 0)
                continue;
            // If a column grows from 100 to 120, a neighbour of 80 shrinks to 60; with a minimum
            // of 70 it stops at 70, and the total then grows by 10.
            const int bredde = std::max(info->minWidth, hode_->sectionSize(neste) - (ny - gammel));
            synker_ = true;
            hode_->resizeSection(neste, bredde);
            synker_ = false;
            break;
        }
    }
    if (ut & tl::ExColumnNotify) {
        // Reports the column the user dragged and its new width; the neighbour that was adjusted
        // gets no notice of its own.
        kovla::ui::TlNotify nm;
        nm.code = tl::ColumnChanged;
        nm.column = kol;
        nm.width = ny;
        kjerne_->sendNotify(nm);
    }
    viewport()->update();
}

void CTreeListCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The core learns the new width before synkHode reads the columns back from it.
    kjerne_->setClientWidth(viewport()->width());
    synkHode();
    oppdaterRulling();
}

// Paints from back to front: background, shaded columns, rows, cells, grid, marks and last the
// drag image. Later steps cover earlier ones, so their order decides what wins.
void CTreeListCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    const uint32_t stil = kjerne_->style();
    const uint32_t ut = kjerne_->extendedStyle();
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const int bredde = viewport()->width();
    // Without columns one unnamed column over the whole width is painted, which is why nKol is at
    // least 1 and the header is not asked for positions.
    const bool harKol = kjerne_->columnCount() > 0;
    const int nKol = std::max(1, kjerne_->columnCount());
    // Focus in the in-place editor counts as the control's own, so the selection keeps its colour
    // while a cell is edited.
    const bool fokus = hasFocus() || (editor_ && editor_->hasFocus());
    const bool avslaatt = !isEnabled() && (ut & tl::ExGrayDisabled);
    const bool altRader = ut & tl::ExAlternateRows;
    // Below the last row the plain background, column by column so that a
    // shaded column keeps its colour down to the bottom.
    p.fillRect(viewport()->rect(), farge(avslaatt ? kFargeAvslaatt : kFargeBakgrunn));
    for (int k = 0; k < kjerne_->columnCount(); ++k)
        if (const auto kolInfo = kjerne_->column(k); kolInfo && kolInfo->marked && !avslaatt)
            p.fillRect(QRect(hode_->sectionViewportPosition(k), 0, hode_->sectionSize(k), viewport()->height()),
                       farge(kFargeSkyggelagt));
    // Under cell selection only the caret's cell is marked, and the focused
    // cell gets a dotted frame.
    const bool celleValg = (ut & tl::ExCellSelect) && !(stil & tl::FullRowSelect);
    const TlItem caretItem = kjerne_->caret();
    const int caretKol = kjerne_->caretColumn();
    const TlItem fokusItem = (ut & tl::ExCellSelect) ? kjerne_->focusItem() : 0;
    const int fokusKol = kjerne_->focusColumn();
    const int frosne = FrosneRader();
    const TlBildeliste* tilstandsliste = bilder_[kBilderTilstand];
    for (int linje = 0, y = 0; y < viewport()->height(); ++linje, y += radHoyde_) {
        const int r = radPaaLinje(linje);
        if (r >= static_cast<int>(rader.size()))
            break;
        const TlItem item = rader[static_cast<size_t>(r)];
        const uint32_t tilstand = kjerne_->state(item);
        const QRect rad(0, y, bredde, radHoyde_);
        // Taken from the row and not from the screen line, so the stripes follow the rows when the
        // list scrolls.
        const bool odde = (r % 2) == 1;
        const bool valgt = tilstand & tl::Selected;
        // A selected row under full-row marking takes the selection colours.
        const bool fullRad = (ut & tl::ExFullRowMark) && valgt;
        // The first match wins: disabled, then a fully marked selected row, then alternating rows,
        // then the plain background.
        const QColor radFarge = avslaatt   ? farge(kFargeAvslaatt)
                                : fullRad  ? farge(odde && altRader ? kFargeValgtOdde : kFargeValgtJevne)
                                : altRader ? farge(odde ? kFargeOddeRader : kFargeJevneRader)
                                           : farge(kFargeBakgrunn);
        p.fillRect(rad, radFarge);
        const int midtY = y + radHoyde_ / 2;
        for (int v = 0; v < nKol; ++v) {
            // v is the place on the screen and kol the column's own number; they differ once the
            // user has moved a column.
            const int kol = harKol ? hode_->logicalIndex(v) : 0;
            const int x0 = harKol ? hode_->sectionViewportPosition(kol) : 0;
            const int w = harKol ? hode_->sectionSize(kol) : bredde;
            QRect celle(x0, y, w, radHoyde_);
            const auto kolInfo = kjerne_->column(kol);
            if (kolInfo && kolInfo->marked && !fullRad && !avslaatt)
                p.fillRect(celle, farge(!altRader ? kFargeSkyggelagt
                                        : odde    ? kFargeSkyggelagtOdde
                                                  : kFargeSkyggelagtJevne));
            // Painted after the row colour and the shading, so a cell's own background wins over
            // both, and over full-row marking.
            if (const auto bak = kjerne_->backColor(item, kol))
                p.fillRect(celle, treListeFarge(*bak));
            // The clip keeps text and images from running into the next column. It is lifted by
            // restore() before the grid lines are drawn.
            p.save();
            p.setClipRect(celle);
            int tekstX = x0 + 3;
            if (kol == 0) {
                // The level counts from 0. Lines at the root add one step of indent, and where the
                // sum is 0 neither line nor button is drawn.
                const int nivaa = kjerne_->level(item) + ((stil & tl::LinesAtRoot) ? 1 : 0);
                const Kol0 k = kol0(item, x0);
                tekstX = k.tekst;
                if (stil & tl::HasLines) {
                    p.setPen(QPen(farge(kFargeLinjer), 1, Qt::DotLine));
                    // The line of every ancestor that has a sibling after it.
                    const int rot = (stil & tl::LinesAtRoot) ? 1 : 0;
                    for (TlItem f = kjerne_->nextItem(item, tl::Parent); f; f = kjerne_->nextItem(f, tl::Parent))
                        if (const int n = kjerne_->level(f) + rot; n > 0 && kjerne_->nextItem(f, tl::Next)) {
                            // With an indent of 19, level 1 has its line at x0 + 7 and level 2 at
                            // x0 + 26.
                            const int lx = x0 + (n - 1) * innrykk_ + std::min(7, innrykk_ / 2);
                            p.drawLine(lx, y, lx, y + radHoyde_);
                        }
                    if (nivaa > 0) {
                        // The line runs through the whole row when a sibling follows, and stops at
                        // the middle for the last child.
                        p.drawLine(k.knappMidt, y, k.knappMidt, kjerne_->nextItem(item, tl::Next) ? y + radHoyde_ : midtY);
                        p.drawLine(k.knappMidt, midtY, x0 + nivaa * innrykk_ - 1, midtY);
                    }
                }
                const bool harBarn = kjerne_->nextItem(item, tl::Child) != 0;
                if ((stil & tl::HasButtons) && harBarn && nivaa > 0) {
                    // 9 x 9 round the crossing: frame, inside, and the sign.
                    const QRect knapp(k.knappMidt - 4, midtY - 4, 9, 9);
                    p.fillRect(knapp, farge(kFargeKnappramme));
                    p.fillRect(knapp.adjusted(1, 1, -1, -1), farge(kFargeKnappfyll));
                    p.fillRect(QRect(k.knappMidt - 2, midtY, 5, 1), farge(kFargeTekst));
                    // The upright stroke turns the minus into a plus, so it is left out for an
                    // expanded item.
                    if (!(tilstand & tl::Expanded))
                        p.fillRect(QRect(k.knappMidt, midtY - 2, 1, 5), farge(kFargeTekst));
                }
                // The state image number is stored in the item's state and shifted down 12 bits to
                // become an index into the list.
                if (tilstandsliste && k.harTilstand)
                    tilstandsliste->Tegn(p, static_cast<int>((tilstand & tl::StateImageMask) >> 12),
                                         QPoint(k.tilstand, midtY - tilstandsliste->Storrelse().height() / 2));
                const TlBildeliste* ikoner = nullptr;
                if (const int ikon = ikonFor(item, &ikoner); ikon >= 0 && ikoner) {
                    // Bits 8 to 11 of the state go along as a number of their own: 0x300 gives 3.
                    // The cut flag is passed separately.
                    ikoner->Tegn(p, ikon, QPoint(k.ikon, midtY - ikoner->Storrelse().height() / 2),
                                 static_cast<int>((tilstand >> 8) & 0xF), (tilstand & tl::Cut) != 0);
                }
            } else if (kolInfo && kolInfo->editMode >= 6) {
                // A check-box column: its check box by the cell's state image.
                if (const TlBildeliste* sjekk = bilder_[kBilderSjekkolonne]) {
                    int nr = static_cast<int>((kjerne_->cellState(item, kol) & tl::StateImageMask) >> 12);
                    tekstX = x0 + 2 + sjekk->Storrelse().width();
                    sjekk->Tegn(p, nr, QPoint(x0 + 2, midtY - sjekk->Storrelse().height() / 2));
                }
            } else if (const int bilde = kjerne_->image(item, kol); bilde >= 0) {
                // The text is moved aside only if the list has this image; otherwise it starts at
                // the usual 3 pixels.
                if (const TlBildeliste* celleliste = GetImageList(kBilderCelle); celleliste && celleliste->Bilde(bilde)) {
                    celleliste->Tegn(p, bilde, QPoint(x0 + 2, midtY - celleliste->Storrelse().height() / 2));
                    tekstX = x0 + 4 + celleliste->Storrelse().width();
                }
            }
            // Three pixels stay free on the right. For a cell at 100, 80 wide, with text from 103,
            // the width is 74; a column too narrow gives 0 and not a negative width.
            const QRect tekstRute(tekstX, y, std::max(0, x0 + w - tekstX - 3), radHoyde_);
            // Under cell selection the caret's row is marked in the caret's column, and other
            // selected rows in column 0. Without it, the cells of a selected row are marked alike.
            const bool merket = (valgt || (kol == 0 && (tilstand & tl::DropHilited))) &&
                                (!celleValg || kol == (item == caretItem ? caretKol : 0));
            // In column 0 the mark begins at the text and leaves indent, button and icons free.
            const QRect merkeRute = kol == 0 ? tekstRute.adjusted(-2, 0, 2, 0) : celle;
            // Selected: the highlight while the control has the focus (or
            // for a drop target), else a quieter box; none under full-row
            // marking, whose row colour already shows it.
            const bool medFokus = fokus || (tilstand & tl::DropHilited);
            if (merket && medFokus)
                p.fillRect(merkeRute, pal.color(QPalette::Highlight));
            else if (merket && !fullRad)
                p.fillRect(merkeRute, altRader ? farge(kFargeValgtUtenFokus) : pal.color(QPalette::Button));
            if (fokusItem && item == fokusItem && kol == fokusKol) {
                p.setPen(QPen(farge(kFargeTekst), 1, Qt::DotLine));
                p.drawRect(merkeRute.adjusted(0, 0, -1, -1));
            } else if (fokus && item == caretItem && kol == (celleValg ? caretKol : 0) && !fokusItem) {
                p.setPen(QPen(farge(kFargeTekst), 1, Qt::DotLine));
                p.drawRect(merkeRute.adjusted(0, 0, -1, -1));
            }
            const std::u16string tekst = kjerne_->text(item, kol).value_or(std::u16string());
            const auto egen = kjerne_->textColor(item, kol);
            // The hot cell: its own colour, underlined.
            const bool hot = item == hotItem_ && (!(ut & tl::ExCellSelect) || kol == hotKolonne_) && !merket;
            p.setPen(merket && medFokus ? pal.color(QPalette::HighlightedText)
                     : hot              ? farge(kFargeHot)
                     : egen             ? treListeFarge(*egen)
                                        : farge(kFargeTekst));
            QFont f = font();
            f.setBold(tilstand & tl::Bold);
            f.setUnderline(hot);
            p.setFont(f);
            // Measured with the font just chosen, because bold text is wider and must be cut
            // earlier.
            const QString vist = QFontMetrics(f).elidedText(QString::fromStdU16String(tekst), Qt::ElideRight,
                                                              tekstRute.width());
            const int justering = !kolInfo              ? Qt::AlignLeft
                                  : kolInfo->align == 2 ? Qt::AlignRight
                                  : kolInfo->align == 1 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            p.drawText(tekstRute, justering | Qt::AlignVCenter, vist);
            p.restore();
            if (ut & tl::ExGrid) {
                p.setPen(farge(kFargeRutenett));
                p.drawLine(celle.topRight(), celle.bottomRight());
            }
        }
        if (ut & tl::ExGrid) {
            p.setPen(farge(kFargeRutenett));
            p.drawLine(rad.bottomLeft(), rad.bottomRight());
        }
        // The line under the frozen rows.
        if (frosne > 0 && linje == frosne - 1) {
            // Drawn under the last frozen line only, to show where the scrolling part begins.
            p.setPen(farge(kFargeFrosneLinje));
            p.drawLine(rad.bottomLeft(), rad.bottomRight());
        }
        if (merke_ && item == merke_) {
            // The insert mark: a line 3 pixels high above the row, or the whole row.
            const QColor m = farge(kFargeTekst);
            if (merkePaa_) {
                p.setPen(QPen(m, 1, Qt::DotLine));
                p.drawRect(rad.adjusted(0, 0, -1, -1));
            } else {
                // Reaches from one pixel above the row to two pixels into it, so it reads as a
                // place between rows.
                p.fillRect(QRect(0, y - 1, bredde, 3), m);
            }
        }
    }
    // The drop marker: a band inverted at the top of its row (after the
    // last row for tl::Last).
    if (slippItem_ && !rader.empty()) {
        // Stays -1 when the marker has no place on the screen, and then nothing is drawn.
        int linje = -1;
        if (slippItem_ == tl::Last) {
            const int l = linjeForRad(static_cast<int>(rader.size()) - 1);
            linje = l < 0 ? -1 : l + 1;
        } else if (const auto it = std::find(rader.begin(), rader.end(), static_cast<TlItem>(slippItem_));
                   it != rader.end()) {
            const int r = static_cast<int>(it - rader.begin());
            const int l = linjeForRad(r);
            // A row that has scrolled under the frozen rows would otherwise get its marker on top
            // of a frozen one.
            linje = r >= frosne && l < frosne ? -1 : l;
        }
        if (linje >= 0) {
            p.save();
            // Combined with what is already painted, so the band can be seen on light and dark
            // rows alike.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(QRect(0, linje * radHoyde_, bredde, slippHoyde_), QBrush(Qt::white, Qt::Dense4Pattern));
            p.restore();
        }
    }
    // Drawn last to lie over the rows, a little below and to the right of the pointer.
    if (drar_ && dragBilde_ && !dragBilde_->isNull()) {
        p.setOpacity(0.6);
        p.drawPixmap(dragPos_ + QPoint(8, 4), *dragBilde_);
    }
}

// Finds the item under a viewport point, and the part of it that was hit. Both out-parameters may
// be null; they are reset first, so each early return leaves column -1 and kUtenfor.
TlItem CTreeListCtrl::HitTest(const QPoint& p, int* kolonne, uint32_t* flagg) const
{
    if (kolonne)
        *kolonne = -1;
    if (flagg)
        *flagg = kUtenfor;
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    if (p.y() < 0 || p.x() < 0 || p.x() >= viewport()->width())
        return 0;
    const int r = radPaaLinje(p.y() / radHoyde_);
    if (r < 0 || r >= static_cast<int>(rader.size()))
        return 0;
    const TlItem item = rader[static_cast<size_t>(r)];
    // To the right of the last column the header answers -1. The item is still returned, with
    // column -1 and kUtenfor, so callers must look at the flag and not just at the item.
    int kol = kjerne_->columnCount() ? hode_->logicalIndexAt(p.x()) : 0;
    if (kjerne_->columnCount() == 0)
        kol = 0;
    uint32_t f = kol >= 0 ? kPaRad : kUtenfor;
    if (kol == 0) {
        // Column 0 is divided from left to right with the same kol0 positions as the painting
        // uses, so the two must change together. The button takes hits up to 7 pixels from its
        // middle, more than its drawn half width of 4. A hit on none of the parts keeps kPaRad.
        const int nivaa = kjerne_->level(item) + ((kjerne_->style() & tl::LinesAtRoot) ? 1 : 0);
        const int x0 = kjerne_->columnCount() ? hode_->sectionViewportPosition(0) : 0;
        const Kol0 k = kol0(item, x0);
        if (nivaa > 0 && std::abs(p.x() - k.knappMidt) <= std::min(7, innrykk_ / 2) &&
            kjerne_->nextItem(item, tl::Child))
            f = kPaKnapp;
        else if (k.harTilstand && p.x() >= k.tilstand && p.x() < k.ikon)
            f = kPaSjekk;
        else if (k.harIkon && p.x() >= k.ikon && p.x() < k.tekst)
            f = kPaIkon;
        else if (p.x() >= k.tekst)
            f = kPaTekst;
    } else if (kol > 0) {
        f = kPaTekst;
    }
    if (kolonne)
        *kolonne = kol;
    if (flagg)
        *flagg = f;
    return item;
}

// Gives the cell's rectangle in viewport coordinates, or the whole row for a negative column. It
// is empty for an item that is not among the visible rows, and it may lie below the viewport.
QRect CTreeListCtrl::ItemRect(TlItem item, int kolonne) const
{
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    if (it == rader.end())
        return {};
    const int r = static_cast<int>(it - rader.begin());
    const int linje = linjeForRad(r);
    // Under the frozen rows a row has no place.
    if (r >= FrosneRader() && linje < FrosneRader() && FrosneRader() > 0)
        return {};
    const int y = linje * radHoyde_;
    if (kolonne < 0 || kjerne_->columnCount() == 0)
        return QRect(0, y, viewport()->width(), radHoyde_);
    if (kolonne >= kjerne_->columnCount())
        return {};
    return QRect(hode_->sectionViewportPosition(kolonne), y, hode_->sectionSize(kolonne), radHoyde_);
}

// Opens the item's ancestors and scrolls as little as possible. False means a null item, one with
// a negative level, or one still not among the visible rows.
bool CTreeListCtrl::EnsureVisible(TlItem item)
{
    if (!item || kjerne_->level(item) < 0)
        return false;
    for (TlItem f = kjerne_->nextItem(item, tl::Parent); f; f = kjerne_->nextItem(f, tl::Parent))
        kjerne_->expand(f, tl::Expand);
    // Opening the parents may have added rows. The scroll bar limits values to its range, so the
    // range must be renewed before setValue.
    oppdaterRulling();
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    if (it == rader.end())
        return false;
    const int r = static_cast<int>(it - rader.begin());
    const int synlige = std::max(1, viewport()->height() / radHoyde_);
    QScrollBar* sb = verticalScrollBar();
    // Frozen rows are always in view; a row scrolled under them or below
    // the page scrolls to the nearest edge.
    const int frosne = FrosneRader();
    if (r >= frosne) {
        if (r - sb->value() < frosne)
            sb->setValue(r - frosne);
        else if (r - sb->value() >= synlige)
            sb->setValue(r - synlige + 1);
    }
    viewport()->update();
    return true;
}

// At least 4 pixels, so the divisions by the row height hold. It does not mark the height as
// fixed, so beregnRadHoyde may replace it later.
void CTreeListCtrl::SettRadHoyde(int hoyde)
{
    radHoyde_ = std::max(4, hoyde);
    Oppdater();
}

// Fills a notification with the item's state as it is now, so a notice built after a change shows
// the new state. Without an item, state and lParam are 0.
kovla::ui::TlNotify CTreeListCtrl::notat(int kode, TlItem item, int kolonne) const
{
    kovla::ui::TlNotify nm;
    nm.code = kode;
    nm.item = item;
    nm.column = kolonne;
    nm.state = item ? kjerne_->state(item) : 0;
    nm.lParam = item ? kjerne_->lParam(item).value_or(0) : 0;
    return nm;
}

// Returns the parent's answer. Callers that have a default action carry it out on 0.
intptr_t CTreeListCtrl::varsle(int kode, TlItem item, int kolonne)
{
    kovla::ui::TlNotify nm = notat(kode, item, kolonne);
    return kjerne_->sendNotify(nm);
}

int CTreeListCtrl::tekstStart(TlItem item, int x0) const { return kol0(item, x0).tekst; }

// Ctrl toggles one item, Shift takes the range from the anchor; a click on
// a selected item among several waits for the release (it may start a drag).
void CTreeListCtrl::velgMedMus(TlItem item, Qt::KeyboardModifiers mod, bool hoyre)
{
    // Relies on sisteKolonne_ being set by the press handler; -1, outside the columns, becomes
    // column 0.
    const bool multi = kjerne_->extendedStyle() & tl::ExMultiSelect;
    const bool valgt = kjerne_->state(item) & tl::Selected;
    if (multi && (mod & Qt::ControlModifier) && !(mod & Qt::ShiftModifier)) {
        kjerne_->setState(item, valgt ? 0 : tl::Selected, tl::Selected);
        kjerne_->setCaret(item);
        kjerne_->setFocusCell(item, std::max(0, sisteKolonne_));
        anker_ = item;
    } else if (multi && (mod & Qt::ShiftModifier)) {
        // The anchor is not moved, so several Shift clicks in a row span their ranges from the
        // same item. Without an anchor the range is the item alone.
        kjerne_->selectRange(anker_ ? anker_ : item, item, mod & Qt::ControlModifier);
    } else if (multi && valgt && kjerne_->selectedCount() > 1) {
        // Selecting the item at once would dissolve the group before it could be dragged. The
        // release selects it alone if no drag came; a right press leaves nothing pending.
        if (!hoyre)
            ventendeKlikk_ = item;
        kjerne_->setCaret(item);
    } else {
        kjerne_->selectItem(item, std::max(0, sisteKolonne_));
        if (multi)
            kjerne_->setFocusCell(item, std::max(0, sisteKolonne_));
        anker_ = item;
    }
}

// Handles a press in a fixed order: close the editor, find the cell, change button, check box or
// selection, refresh, notify, and finally perhaps open an editor.
void CTreeListCtrl::mousePressEvent(QMouseEvent* e)
{
    // The tooltip may take the system's double click: while one shows, a
    // second press within 700 ms and 6 pixels is one.
    if (e->button() == Qt::LeftButton) {
        const QPoint hvor = e->position().toPoint();
        const qint64 naa = static_cast<qint64>(e->timestamp());
        const bool dobbel = !tipsTekst_.isEmpty() && trykkTid_ >= 0 && naa - trykkTid_ <= 700 &&
                            (hvor - trykkSted_).manhattanLength() <= 6;
        // The double-click handler sets trykkTid_ to -1, so a third quick press does not count as
        // yet another double click.
        if (dobbel) {
            mouseDoubleClickEvent(e);
            return;
        }
        trykkTid_ = naa;
        trykkSted_ = hvor;
    } else {
        trykkTid_ = -1;
    }
    // Accepts the open edit before the hit test, since the parent's answer to it may change the
    // rows.
    if (editor_)
        EndEditLabelNow(false);
    setFocus();
    int kol = -1;
    uint32_t flagg = 0;
    const TlItem item = HitTest(e->position().toPoint(), &kol, &flagg);
    sisteKolonne_ = item ? kol : -1;
    // A pending click whose release did not come must not select something at the next release.
    ventendeKlikk_ = 0;
    const bool hoyre = e->button() == Qt::RightButton;
    // A plain click on the cell that already has the caret edits it.
    const bool redigerKlikk = (kjerne_->extendedStyle() & tl::ExEditOnClick) && item && !hoyre &&
                              !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
                              (flagg & (kPaTekst | kPaRad)) && item == kjerne_->caret() &&
                              (!(kjerne_->extendedStyle() & tl::ExCellSelect) || kol == kjerne_->caretColumn());
    if (item && !hoyre && flagg == kPaKnapp) {
        // A nonzero answer to the click notice keeps the branch as it is. dragItem_ is not set on
        // this path, so a press on the button cannot begin a drag.
        if (varsle(tl::Click, item, sisteKolonne_) == 0)
            kjerne_->expand(item, tl::Toggle);
        Oppdater();
        return;
    }
    if (item && !hoyre && flagg == kPaSjekk) {
        // The check box changes without touching the selection or preparing a drag.
        kjerne_->toggleCheck(item);
    } else if (item) {
        velgMedMus(item, e->modifiers(), hoyre);
        // Just a candidate; mouseMoveEvent makes it a drag when the mouse has moved far enough
        // with the left button down.
        dragItem_ = item;
        trykkPunkt_ = e->position().toPoint();
    }
    Oppdater();
    varsle(hoyre ? tl::RClick : tl::Click, item, sisteKolonne_);
    // redigerKlikk was found before the selection changed; afterwards the clicked item has the
    // caret in any case, and the first click would open the editor. The caret is tested again
    // because the parent may have moved it in the notice.
    if (redigerKlikk && kjerne_->caret() == item) {
        // The caret goes to the character clicked unless the style says no.
        auto* felt = qobject_cast<QLineEdit*>(redigerCelle(item, std::max(0, kol)));
        if (felt && !(kjerne_->extendedStyle() & tl::ExNoClickCaret)) {
            // The editor opens with its text selected, and this replaces the selection with a
            // caret at the click. A combo box fails the cast and is left as it is.
            felt->deselect();
            felt->setCursorPosition(felt->cursorPositionAt(felt->mapFrom(viewport(), e->position().toPoint())));
        }
    }
}

void CTreeListCtrl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Tooltip and hot mark rest while a drag is going on.
    if (!drar_)
        folgMus(p);
    if (!drar_) {
        // More than 2 pixels in one direction are needed: a move of (2, 2) is still a click, (3,
        // 0) starts the drag.
        if (!dragItem_ || !(e->buttons() & Qt::LeftButton) ||
            (std::abs(p.x() - trykkPunkt_.x()) <= 2 && std::abs(p.y() - trykkPunkt_.y()) <= 2))
            return;
        // The drag rules, then the parent, may refuse (1) the drag.
        if (!kanDras(dragItem_) || varsle(tl::BeginDrag, dragItem_, 0) == 1) {
            dragItem_ = 0;
            return;
        }
        drar_ = true;
        // The drag takes over the press, so the release must not reduce the selection to one item.
        ventendeKlikk_ = 0;
        delete dragBilde_;
        dragBilde_ = new QPixmap(CreateDragImage(dragItem_, 0));
        SettAutoRulling(100);
    }
    dragPos_ = p;
    // Between rows (half a row lower), or onto the item with Ctrl.
    merkePaa_ = (e->modifiers() & Qt::ControlModifier) && !(innstilling_[kDragRegler] & kDragMellom);
    // With rows of 17, y 60 in the lower half of row 3 becomes 68 and hits row 4, so the mark is
    // before row 4; y 52 becomes 60 and stays at row 3.
    const QPoint q = merkePaa_ ? p : p + QPoint(0, radHoyde_ / 2);
    // x is held inside the viewport, so a pointer slightly to the left or right still finds the
    // row.
    const TlItem maal = HitTest(QPoint(std::clamp(q.x(), 0, viewport()->width() - 1), q.y()));
    const bool gyldig = gyldigSlipp(maal, merkePaa_);
    // An invalid target is stored as 0, and slippDrag then moves nothing.
    merke_ = gyldig ? maal : 0;
    viewport()->setCursor(gyldig ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    viewport()->update();
}

void CTreeListCtrl::slippDrag(const QPoint&, bool paa)
{
    // The target is saved before the drag state is reset, since the reset clears merke_. The state
    // goes first so that the notices below find no drag under way.
    const TlItem maal = merke_;
    drar_ = false;
    merke_ = 0;
    SettAutoRulling(0);
    delete dragBilde_;
    dragBilde_ = nullptr;
    viewport()->unsetCursor();
    const bool multi = kjerne_->extendedStyle() & tl::ExMultiSelect;
    // Under multi-selection the whole selection is moved, but if the dragged item is not part of
    // it, the item goes alone.
    std::vector<TlItem> flytt = multi ? kjerne_->selectedItems() : std::vector<TlItem>{dragItem_};
    if (std::find(flytt.begin(), flytt.end(), dragItem_) == flytt.end())
        flytt = {dragItem_};
    dragItem_ = 0;
    if (!maal) {
        viewport()->update();
        return;
    }
    // Onto the item: as its last children; else before the target row.
    int n = 0;
    // The items are placed one by one before the same target and so keep their order: A and then B
    // before X gives A, B, X. A refused move is not counted.
    for (TlItem i : flytt)
        if (kjerne_->moveItem(i, maal, paa ? 3 : 0))
            ++n;
    if (paa && n)
        kjerne_->expand(maal, tl::Expand);
    Oppdater();
    if (n) {
        // Sent once for the whole drop: the first item, the target in oldItem, the way it was
        // dropped in action and the number moved in width. If nothing was moved, no notice goes
        // out.
        kovla::ui::TlNotify nm;
        nm.code = tl::Dropped;
        nm.item = flytt.front();
        nm.oldItem = maal;
        nm.action = paa ? 3u : 0u;
        nm.width = n;
        kjerne_->sendNotify(nm);
    }
}

void CTreeListCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (drar_ && e->button() == Qt::LeftButton) {
        slippDrag(e->position().toPoint(), merkePaa_);
        return;
    }
    // Clears the candidate, so a later move with the button down does not begin to drag an old
    // item.
    dragItem_ = 0;
    if (ventendeKlikk_ && e->button() == Qt::LeftButton) {
        // The press on a selected item in a group ended without a drag, so now that item is
        // selected alone and becomes the anchor.
        kjerne_->selectItem(ventendeKlikk_);
        anker_ = ventendeKlikk_;
        ventendeKlikk_ = 0;
        Oppdater();
    }
    varsle(e->button() == Qt::RightButton ? tl::RButtonUp : tl::LButtonUp, 0, sisteKolonne_);
}

void CTreeListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Ends the pair, so the next press starts a new count.
    trykkTid_ = -1;
    int kol = -1;
    uint32_t flagg = 0;
    const TlItem item = HitTest(e->position().toPoint(), &kol, &flagg);
    sisteKolonne_ = item ? kol : -1;
    if (e->button() == Qt::RightButton) {
        varsle(tl::RDblClk, item, sisteKolonne_);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // The first press has already toggled the box once; the second toggles it again, so two quick
    // clicks count as two.
    if (item && flagg == kPaSjekk) {
        kjerne_->toggleCheck(item);
        Oppdater();
        return;
    }
    // The parent may take the double click; else an editable cell opens its
    // editor, else a row with children opens or closes.
    if (varsle(tl::DblClk, item, sisteKolonne_) != 0 || !item || flagg == kPaKnapp)
        return;
    const auto kolInfo = kjerne_->column(std::max(0, sisteKolonne_));
    if ((kjerne_->style() & tl::EditLabels) && kolInfo && kolInfo->editMode > 0) {
        // A column with choices opens an editable combo box (1), one without a plain text field
        // (0).
        EditLabel(item, std::max(0, sisteKolonne_), kolInfo->choices.empty() ? 0 : 1);
    } else if (kjerne_->nextItem(item, tl::Child)) {
        kjerne_->expand(item, tl::Toggle);
        Oppdater();
    }
}

// A cell's tooltip: the parent is told first (with ExTooltipNotify) and may
// take it over by a nonzero answer; else the cell's whole text shows when
// it does not fit.
bool CTreeListCtrl::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Leave) {
        // Leaving is a move to a point outside the rows.
        folgMus(QPoint(-1, -1));
        return QAbstractScrollArea::viewportEvent(e);
    }
    if (e->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(e);
    // The tooltip is our own; the system's request only runs the same logic.
    if (!(kjerne_->style() & tl::NoTooltips))
        oppdaterTips(static_cast<QHelpEvent*>(e)->pos());
    return true;
}

// The mouse over the viewport: the tooltip logic and the hot mark.
void CTreeListCtrl::folgMus(const QPoint& p)
{
    // Both are kept for TipsTikk, which runs without a mouse event. Leaving the viewport comes in
    // as (-1, -1) and so makes musInne_ false.
    musInne_ = viewport()->rect().contains(p);
    sistMus_ = p;
    if (!(kjerne_->style() & tl::NoTooltips))
        oppdaterTips(p);
    if (kjerne_->style() & tl::TrackSelect) {
        int kol = -1;
        uint32_t flagg = 0;
        const TlItem item = HitTest(p, &kol, &flagg);
        if (item && (flagg & (kPaTekst | kPaRad)))
            SetHotItem(item, std::max(0, kol));
        else
            SetHotItem(0, 0);
    }
}

// Returns 1 when the mark is set or removed, and 0 when item or column is invalid, after the old
// mark has been cleared. The inner call with (0, 0) passes the test, so it does not repeat itself.
int CTreeListCtrl::SetHotItem(TlItem item, int kolonne)
{
    // Without cell selection the whole row is hot, so the column has no meaning and is set to 0.
    if (!(kjerne_->extendedStyle() & tl::ExCellSelect))
        kolonne = 0;
    if ((item && kjerne_->level(item) < 0) || kolonne < 0 || (kolonne && kolonne >= kjerne_->columnCount())) {
        SetHotItem(0, 0);
        return 0;
    }
    // This runs for each mouse move, so the repaint is asked for only when something changed.
    if (item != hotItem_ || kolonne != hotKolonne_) {
        hotItem_ = item;
        hotKolonne_ = item ? kolonne : 0;
        viewport()->update();
    }
    return 1;
}

// Over a cell's text the cell's tooltip: the parent's text when it answers
// the cell-tooltip notice (perhaps after a delay), else the full text of a
// cell that does not fit. The same cell keeps the tooltip shown.
void CTreeListCtrl::oppdaterTips(const QPoint& p)
{
    int kol = -1;
    uint32_t flagg = 0;
    const TlItem item = HitTest(p, &kol, &flagg);
    if (!item || kol < 0 || !(flagg & (kPaTekst | kPaRad)) || (editor_ && item == editItem_ && kol == editKolonne_) ||
        !isEnabled()) {
        skjulTips();
        return;
    }
    // Returning here keeps moves within one cell from asking the parent again or starting the
    // delay over.
    if (item == tipsItem_ && kol == tipsKolonne_)
        return;
    QRect rute = ItemRect(item, kol);
    // The tooltip belongs to the text, so in column 0 the indent and icons are taken off; the
    // right side is limited to what can be seen.
    if (kol == 0)
        rute.setLeft(tekstStart(item, rute.left()));
    rute.setRight(std::min(rute.right(), viewport()->width() - 1));
    QString tekst;
    int forsinkelse = 0;
    if (kjerne_->extendedStyle() & tl::ExTooltipNotify) {
        kovla::ui::TlNotify nm = notat(tl::CellTooltip, item, kol);
        nm.text = kjerne_->text(item, kol).value_or(std::u16string());
        // The parent may write its own text, a delay flag and the delay in ms into nm, which is
        // read after the call. A nonzero answer with an empty text means no tooltip; a zero answer
        // goes on to the test of the cell's width.
        if (kjerne_->sendNotify(nm) != 0) {
            tekst = QString::fromStdU16String(nm.text);
            if ((nm.action & tl::TooltipDelayed) && nm.lParam > 0)
                forsinkelse = static_cast<int>(std::min<int64_t>(nm.lParam, 3600000));
            if (tekst.isEmpty()) {
                skjulTips();
                return;
            }
        }
    }
    // TVS_INFOTIP without the parent's tooltips: the item's text always.
    if (tekst.isEmpty() && !(kjerne_->extendedStyle() & tl::ExTooltipNotify) && (kjerne_->style() & tl::InfoTip)) {
        tekst = QString::fromStdU16String(kjerne_->text(item, 0).value_or(std::u16string())).left(1023);
        if (tekst.isEmpty()) {
            skjulTips();
            return;
        }
    }
    if (tekst.isEmpty()) {
        const QString full = QString::fromStdU16String(kjerne_->text(item, kol).value_or(std::u16string()));
        // The margins count: in a cell 100 wide a text of 89 fits, as 93 is below 94, but a text
        // of 90 does not and gets the tooltip.
        if (full.isEmpty() || fontMetrics().horizontalAdvance(full) + 4 < rute.width() - 6) {
            skjulTips();
            return;
        }
        tekst = full;
    }
    tipsItem_ = item;
    tipsKolonne_ = kol;
    tipsRute_ = rute;
    ventendeTips_ = tekst;
    tipsTekst_.clear();
    // The delay is rounded up to ticks of 500 ms: 700 gives 2 ticks, and 0 gives 0 and shows the
    // tooltip at once.
    tipsNedtelling_ = (forsinkelse + 499) / 500;
    if (tipsNedtelling_ > 0) {
        tipsTimer_->start(500);
    } else {
        visTips();
        // From now on the timer checks every 1500 ms whether the mouse is still over the same
        // cell.
        tipsTimer_->start(1500);
    }
}

// A filled tipsTekst_ means that a tooltip is showing; mousePressEvent depends on this to
// recognise a double click. The rectangle lets Qt hide the tooltip when the mouse leaves the cell.
void CTreeListCtrl::visTips()
{
    tipsTekst_ = ventendeTips_;
    QToolTip::showText(viewport()->mapToGlobal(tipsRute_.topLeft()), tipsTekst_, viewport(), tipsRute_);
}

// Qt has one tooltip for the whole program, so it is hidden only when this control has one shown
// or waiting. Clearing the cell lets the same cell get a tooltip again.
void CTreeListCtrl::skjulTips()
{
    if (tipsItem_ || !tipsTekst_.isEmpty())
        QToolTip::hideText();
    tipsItem_ = 0;
    tipsKolonne_ = -1;
    tipsNedtelling_ = 0;
    tipsTekst_.clear();
    ventendeTips_.clear();
    tipsTimer_->stop();
}

// A tick: hidden when the mouse is elsewhere; a delayed tooltip counts
// down and shows at zero; otherwise the tooltip follows the mouse.
void CTreeListCtrl::TipsTikk()
{
    if (!musInne_) {
        skjulTips();
        return;
    }
    if (tipsNedtelling_ > 0) {
        if (--tipsNedtelling_ == 0) {
            visTips();
            // The timer goes from counting down to the slower check.
            tipsTimer_->start(1500);
        }
        return;
    }
    // The rows may have scrolled under a mouse at rest, so the last position is looked up again.
    oppdaterTips(sistMus_);
}

// A notch (120) scrolls 2 rows, 6 with Shift, 18 with Ctrl.
void CTreeListCtrl::wheelEvent(QWheelEvent* e)
{
    const int hakk = e->angleDelta().y() / 120;
    // Ctrl goes before Shift. An angle of -240 with Shift is two notches of 6, so the list moves
    // 12 rows down.
    const int rader = (e->modifiers() & Qt::ControlModifier) ? 18 : (e->modifiers() & Qt::ShiftModifier) ? 6 : 2;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - hakk * rader);
    viewport()->update();
    e->accept();
}

// Gives the scroll value, which is the row on the top line only while no rows are frozen.
int CTreeListCtrl::ForsteRad() const { return verticalScrollBar()->value(); }

int CTreeListCtrl::FrosneRader() const
{
    // Limited to the rows there are, while the setting itself keeps its value: 5 frozen rows in a
    // list of 3 freeze 3, and the others join when rows are added.
    return static_cast<int>(std::clamp<intptr_t>(innstilling_[kFrosneRader], 0,
                                                 static_cast<intptr_t>(kjerne_->visibleRows().size())));
}

// Turns a screen line into a row: frozen lines are rows of the same number, the others are moved
// by the scroll value. The result may lie past the last row, so callers must test it.
int CTreeListCtrl::radPaaLinje(int linje) const
{
    if (linje < 0)
        return -1;
    return linje < FrosneRader() ? linje : linje + verticalScrollBar()->value();
}

int CTreeListCtrl::linjeForRad(int rad) const
{
    return rad < FrosneRader() ? rad : rad - verticalScrollBar()->value();
}

// Passes the message on to the window registered for the handle; a message without an answer gives
// 0.
intptr_t CTreeListCtrl::Vindusprosedyre(plat::qt::WindowId h, uint32_t m, uintptr_t w, intptr_t l)
{
    return plat::qt::sendMessage(h, m, w, l).value_or(0);
}

// Reads or writes a numbered setting and returns the value from before the write. The count of
// selected items and the procedure's address can only be read, and an unknown number gives 0.
intptr_t CTreeListCtrl::Innstilling(int indeks, bool skriv, intptr_t verdi)
{
    switch (indeks) {
    case kAntallValgte: return static_cast<intptr_t>(kjerne_->selectedCount());
    case kVindusprosedyre: return reinterpret_cast<intptr_t>(&CTreeListCtrl::Vindusprosedyre);
    case kCelletegning: {
        // lParam: the callback (a std::function<void()>*), 0 removes it.
        if (!skriv)
            return innstilling_[kCelletegning];
        const auto* f = reinterpret_cast<const std::function<void()>*>(verdi);
        // The function is copied in this expression, so the caller's pointer needs to be valid
        // only during the call. Null or an empty function removes the callback, and the table just
        // remembers whether one is set.
        const bool hadde = kjerne_->setCustomDrawCallback(f && *f ? *f : std::function<void()>{});
        innstilling_[kCelletegning] = f && *f ? 1 : 0;
        return hadde ? 1 : 0;
    }
    case kCelletegningVerdi: return skriv ? kjerne_->setCustomDrawValue(verdi) : kjerne_->customDrawValue();
    case kUtvidetBildeforskyvning:
    case kDragSperrebiter:
    case kDragRegler:
    case kFrosneRader:
    case kTegneflagg:
    case kKlikkRediger:
    case kMinRadHoyde: {
        const intptr_t gammel = innstilling_[static_cast<size_t>(indeks)];
        if (indeks == kTegneflagg)
            verdi = verdi != 0;
        // Brought into range before the comparison, so writing 300 as minimum height when 256 is
        // already stored counts as no change.
        if (indeks == kFrosneRader || indeks == kMinRadHoyde)
            verdi = std::clamp<intptr_t>(verdi, 0, indeks == kMinRadHoyde ? 256 : 0x7FFFFFFF);
        if (!skriv || gammel == verdi)
            return gammel;
        innstilling_[static_cast<size_t>(indeks)] = verdi;
        // A new minimum may change the row height, and frozen rows affect which row is on which
        // line; the other settings need no more than a repaint.
        if (indeks == kMinRadHoyde)
            beregnRadHoyde();
        else if (indeks == kFrosneRader)
            Oppdater();
        else
            viewport()->update();
        return gammel;
    }
    default: return 0;
    }
}

// Finds the lowest row that holds text, images and the wanted minimum. With text 15 high, normal
// images of 16, no grid and no stripes, the images need 17 and the text 18, so the row becomes 18.
int TlAutoRadHoyde(const TlRadmaal& m)
{
    const int marg = m.rutenett || m.vekslende ? 2 : 1;
    // Check box and state images count with their bare height, cell and normal images with a
    // margin; 8 is the least height before the text is counted.
    int h = std::max({8, m.sjekkolonne, m.tilstand});
    if (m.celle > 0)
        h = std::max(h, m.celle + marg);
    if (m.normal > 0)
        h = std::max(h, m.normal + marg);
    h = std::max(h, m.tekstHoyde + 3);
    if (m.minimum > 0)
        h = std::max(h, m.minimum + (m.rutenett ? 1 : 0));
    if ((h & 1) && m.ujevn)
        ++h;
    return h;
}

// Collects the heights for TlAutoRadHoyde. An image list that is not set counts as 0 and so does
// not affect the result.
TlRadmaal CTreeListCtrl::radmaal() const
{
    const uint32_t ut = kjerne_->extendedStyle();
    const auto hoyde = [this](int i) {
        const TlBildeliste* b = GetImageList(i);
        return b ? b->Storrelse().height() : 0;
    };
    TlRadmaal m;
    m.tekstHoyde = fontMetrics().height();
    m.sjekkolonne = hoyde(kBilderSjekkolonne);
    m.tilstand = hoyde(kBilderTilstand);
    m.celle = hoyde(kBilderCelle);
    m.normal = hoyde(kBilderNormal);
    m.minimum = static_cast<int>(innstilling_[kMinRadHoyde]);
    m.rutenett = (ut & tl::ExGrid) != 0;
    m.vekslende = (ut & tl::ExAlternateRows) != 0;
    m.ujevn = (kjerne_->style() & tl::NonEvenHeight) != 0;
    return m;
}

// The automatic row height; a fixed height stays.
void CTreeListCtrl::beregnRadHoyde()
{
    if (fastHoyde_) {
        viewport()->update();
        return;
    }
    // SettRadHoyde renews the scroll range too, so it is called only for a height that differs.
    if (const int h = TlAutoRadHoyde(radmaal()); h != radHoyde_)
        SettRadHoyde(h);
}

intptr_t CTreeListCtrl::SettSlippmerke(intptr_t item, int hoyde)
{
    // The marker for the end is also accepted as its low 32 bits alone and is then stored as
    // tl::Last, the one form paintEvent compares with.
    const bool sist = item == tl::Last || static_cast<uint32_t>(item) == 0xFFFF0002u;
    // An item with a negative level changes nothing, and the marker in force is returned. Item 0
    // passes and removes the marker.
    if (item && !sist && kjerne_->level(static_cast<TlItem>(item)) < 0)
        return slippItem_;
    const intptr_t ny = sist ? tl::Last : item;
    // Zero or less means the whole row, and a greater height is cut to it: 40 with rows of 18
    // gives 18.
    const int h = std::clamp(hoyde <= 0 ? radHoyde_ : hoyde, 1, radHoyde_);
    if (ny != slippItem_ || h != slippHoyde_) {
        slippItem_ = ny;
        slippHoyde_ = h;
        viewport()->update();
    }
    return slippItem_;
}

// Disabling hides the tooltip, as setting TVS_NOTOOLTIPS does.
void CTreeListCtrl::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange && !isEnabled())
        skjulTips();
    // The defaults follow the system's colours.
    if (e->type() == QEvent::PaletteChange)
        standardFarger();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
        viewport()->update();
    // A new font gives a new text height.
    if (e->type() == QEvent::FontChange)
        beregnRadHoyde();
    QAbstractScrollArea::changeEvent(e);
}

// The item may be dragged: no forbidding state bit (setting 2), and the
// drag rules (setting 3) on frozen rows and top items.
bool CTreeListCtrl::kanDras(TlItem item) const
{
    const uint32_t regler = static_cast<uint32_t>(innstilling_[kDragRegler]);
    // One common bit is enough to refuse.
    if (kjerne_->state(item) & static_cast<uint32_t>(innstilling_[kDragSperrebiter]))
        return false;
    if ((regler & kDragBareRot) && kjerne_->level(item) != 0)
        return false;
    return !((regler & kDragIkkeFrosne) && erFrossen(item));
}

// A drop onto the target (paa) or before it: not into the dragged item's
// own subtree, and as the drag rules allow.
bool CTreeListCtrl::gyldigSlipp(TlItem maal, bool paa) const
{
    if (!maal)
        return false;
    // Starts at the target itself, so dropping an item on itself is refused together with its
    // descendants; otherwise a branch could end up inside itself.
    for (TlItem f = maal; f; f = kjerne_->nextItem(f, tl::Parent))
        if (f == dragItem_)
            return false;
    const uint32_t regler = static_cast<uint32_t>(innstilling_[kDragRegler]);
    // The parent the item would get: the target when dropped onto it, else the target's own
    // parent, which is 0 at the top.
    const TlItem nyForelder = paa ? maal : kjerne_->nextItem(maal, tl::Parent);
    if ((regler & kDragPaaBladnoder) && paa && kjerne_->nextItem(maal, tl::Child))
        return false;
    if ((regler & kDragSammeForelder) && nyForelder != kjerne_->nextItem(dragItem_, tl::Parent))
        return false;
    // Before a top item the new level is 0; onto an item at level 1 it is 2. It must equal the
    // level the dragged item has now.
    if ((regler & kDragSammeNiva) &&
        (nyForelder ? kjerne_->level(nyForelder) + 1 : 0) != kjerne_->level(dragItem_))
        return false;
    return !((regler & kDragIkkeFrosne) && erFrossen(maal));
}

// An item inside a collapsed branch is not among the visible rows and so does not count as frozen.
bool CTreeListCtrl::erFrossen(TlItem item) const
{
    const auto rader = kjerne_->visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    return it != rader.end() && it - rader.begin() < FrosneRader();
}

int CTreeListCtrl::fulleRader() const { return std::max(1, viewport()->height() / radHoyde_); }

// Takes a row beyond either end and stops at the first row or the last full page, so callers can
// pass value - 1 or the row count without testing.
void CTreeListCtrl::rullTil(int rad)
{
    const int rader = static_cast<int>(kjerne_->visibleRows().size());
    verticalScrollBar()->setValue(std::clamp(rad, 0, std::max(0, rader - fulleRader())));
    viewport()->update();
}

// The caret to a new row: with Shift in multi-selection the range from the
// anchor, else the row alone (and it becomes the anchor).
void CTreeListCtrl::flyttCaret(TlItem ny, Qt::KeyboardModifiers mod, int kolonne)
{
    // Null is accepted, so the result of nextItem can be passed straight in; Left on a top item
    // thus does nothing.
    if (!ny)
        return;
    // Under cell selection the caret keeps its column unless told otherwise.
    if (kolonne < 0)
        kolonne = kjerne_->caretColumn();
    if ((kjerne_->extendedStyle() & tl::ExMultiSelect) && (mod & Qt::ShiftModifier)) {
        // anker_ stays, so further Shift moves stretch or shrink the same range.
        kjerne_->selectRange(anker_ ? anker_ : ny, ny, false);
    } else {
        kjerne_->selectItem(ny, kolonne);
        anker_ = ny;
    }
    if (kjerne_->extendedStyle() & tl::ExMultiSelect)
        kjerne_->setFocusCell(ny, kolonne);
    EnsureVisible(ny);
}

// The next column of nonzero width in display order (steg -1 or 1), or -1.
int CTreeListCtrl::nabokolonne(int kolonne, int steg) const
{
    // Goes by the place on the screen, since moved columns no longer stand in the order of their
    // numbers.
    const int n = kjerne_->columnCount();
    for (int v = hode_->visualIndex(kolonne) + steg; v >= 0 && v < n; v += steg) {
        const int k = hode_->logicalIndex(v);
        if (!hode_->isSectionHidden(k) && hode_->sectionSize(k) > 0)
            return k;
    }
    return -1;
}

void CTreeListCtrl::keyPressEvent(QKeyEvent* e)
{
    // Escape during a drag puts back the drag state without moving an item, and the key is neither
    // handled further nor reported.
    if (drar_ && e->key() == Qt::Key_Escape) {
        drar_ = false;
        ventendeKlikk_ = 0;
        dragItem_ = merke_ = 0;
        SettAutoRulling(0);
        delete dragBilde_;
        dragBilde_ = nullptr;
        viewport()->unsetCursor();
        viewport()->update();
        return;
    }
    const Qt::KeyboardModifiers mod = e->modifiers();
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const int n = static_cast<int>(rader.size());
    const TlItem caret = kjerne_->caret();
    const auto pos = std::find(rader.begin(), rader.end(), caret);
    const int r = pos == rader.end() ? -1 : static_cast<int>(pos - rader.begin());
    // Holds the index within the rows and gives 0 for an empty list, which flyttCaret ignores. So
    // the keys below can add and subtract freely.
    const auto radVed = [&](int i) { return n ? rader[static_cast<size_t>(std::clamp(i, 0, n - 1))] : 0; };
    const int side = fulleRader();
    bool behandlet = true;
    // With this style Ctrl+Home and Ctrl+End move the caret like the plain keys instead of
    // scrolling.
    const bool ctrlHjem = (kjerne_->extendedStyle() & tl::ExCtrlHomeEnd) &&
                          (e->key() == Qt::Key_Home || e->key() == Qt::Key_End);
    if ((mod & Qt::ControlModifier) && !(mod & Qt::ShiftModifier) && !ctrlHjem) {
        // Ctrl scrolls and leaves the caret where it is.
        const int v = verticalScrollBar()->value();
        switch (e->key()) {
        case Qt::Key_Up: rullTil(v - 1); break;
        case Qt::Key_Down: rullTil(v + 1); break;
        case Qt::Key_PageUp: rullTil(v - side); break;
        case Qt::Key_PageDown: rullTil(v + side); break;
        case Qt::Key_Home: rullTil(0); break;
        case Qt::Key_End: rullTil(n); break;
        case Qt::Key_Left: horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 16); break;
        case Qt::Key_Right: horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 16); break;
        case Qt::Key_Space:
            if (caret && kjerne_->nextItem(caret, tl::Child))
                kjerne_->expand(caret, tl::Toggle);
            break;
        default: behandlet = false;
        }
    } else {
        switch (e->key()) {
        case Qt::Key_Backspace: {
            const TlItem f = caret ? kjerne_->nextItem(caret, tl::Parent) : 0;
            flyttCaret(f ? f : radVed(0), mod);
            break;
        }
        case Qt::Key_Home: flyttCaret(radVed(0), mod); break;
        case Qt::Key_End: flyttCaret(radVed(n - 1), mod); break;
        // Moves one row less than a page, 19 with 20 full rows, so one row remains as a link
        // between the pages.
        case Qt::Key_PageUp: flyttCaret(radVed(r - std::max(1, side - 1)), mod); break;
        case Qt::Key_PageDown: flyttCaret(radVed(r + std::max(1, side - 1)), mod); break;
        case Qt::Key_Up: flyttCaret(radVed(r < 0 ? 0 : r - 1), mod); break;
        // Without a caret r is -1, and Down then goes to row 0.
        case Qt::Key_Down: flyttCaret(radVed(r + 1), mod); break;
        case Qt::Key_Right:
        case Qt::Key_Left:
            // Cell selection: the caret goes to the neighbouring column; from
            // the first or last column the keys open and close as in a tree.
            if (const int k = caret && (kjerne_->extendedStyle() & tl::ExCellSelect) && kjerne_->columnCount() > 1
                                  ? nabokolonne(kjerne_->caretColumn(), e->key() == Qt::Key_Right ? 1 : -1)
                                  : -1;
                k >= 0) {
                flyttCaret(caret, mod, k);
            } else if (e->key() == Qt::Key_Left) {
                // Left first closes an open item and at the next press goes to its parent.
                if (caret && (kjerne_->state(caret) & tl::Expanded))
                    kjerne_->expand(caret, tl::Collapse);
                else if (caret)
                    flyttCaret(kjerne_->nextItem(caret, tl::Parent), mod);
            } else if (caret && kjerne_->nextItem(caret, tl::Child)) {
                // Right first opens a closed item and at the next press goes to its first child.
                if (kjerne_->state(caret) & tl::Expanded)
                    flyttCaret(kjerne_->nextItem(caret, tl::Child), mod);
                else
                    kjerne_->expand(caret, tl::Expand);
            }
            break;
        case Qt::Key_Space:
            if (caret && (kjerne_->style() & tl::CheckBoxes))
                kjerne_->toggleCheck(caret);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The parent is told before the editor opens; its answer is not used here.
            // redigerCelle does nothing for a missing caret or a column that cannot be edited.
            varsle(tl::Return, caret, kjerne_->caretColumn());
            redigerCelle(caret, kjerne_->caretColumn());
            break;
        }
        default: behandlet = false;
        }
    }
    // Every key is reported; a nonzero answer keeps its character from the search.
    kovla::ui::TlNotify nm;
    nm.code = tl::KeyDown;
    // Read again after the move, so the parent gets the new caret and not the one from before the
    // key.
    nm.item = kjerne_->caret();
    nm.action = static_cast<uint32_t>(e->key());
    sokStoppet_ = kjerne_->sendNotify(nm) != 0;
    if (!behandlet && !sokStoppet_ && !(mod & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString t = e->text();
        // Only one printable character at a time goes to the search; if the search is turned off,
        // the key goes on to the base class.
        if (t.size() == 1 && t[0].unicode() >= 32 && sokTegn(t[0].unicode()))
            behandlet = true;
    }
    Oppdater();
    if (!behandlet)
        QAbstractScrollArea::keyPressEvent(e);
}

namespace {

// Makes a to z and the Latin-1 letters 224 to 254 upper case by taking off 32: 229 becomes 197.
// 247 is the division sign and is left alone, as are other characters.
char16_t treListeFold(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 224 && c <= 254 && c != 247))
        return static_cast<char16_t>(c - 32);
    return c;
}

} // namespace

// Incremental search: a new search after 750 ms (1000 ms after three or
// more characters), after 16 characters, or when the one character typed is
// typed again (then the next row beginning with it).
bool CTreeListCtrl::sokTegn(char16_t c)
{
    if (kjerne_->extendedStyle() & tl::ExNoIncrementalSearch)
        return false;
    const qint64 naa = QDateTime::currentMSecsSinceEpoch();
    // Uses the length before the new character is added, so the longer pause applies from the
    // fourth character.
    const qint64 grense = sok_.size() >= 3 ? 1000 : 750;
    const char16_t f = treListeFold(c);
    bool fortsett = !sok_.empty() && naa - sokTid_ <= grense && sok_.size() < 16;
    // Typing A, A, B quickly gives A, then a new search for A from the next row, then AB.
    if (fortsett && sok_.size() == 1 && sok_[0] == f)
        fortsett = false;
    if (fortsett)
        sok_ += f;
    else
        sok_ = std::u16string(1, f);
    sokTid_ = naa;
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    if (rader.empty())
        return true;
    const auto pos = std::find(rader.begin(), rader.end(), kjerne_->caret());
    // A continued search starts on the caret's own row, which may match the longer text too; a new
    // one starts on the row after.
    const size_t start = pos == rader.end() ? 0 : static_cast<size_t>(pos - rader.begin()) + (fortsett ? 0 : 1);
    for (size_t k = 0; k < rader.size(); ++k) {
        // Wraps round from the last row to the first, so a new search tests the caret's own row
        // last.
        const TlItem i = rader[(start + k) % rader.size()];
        const std::u16string t = kjerne_->text(i, 0).value_or(std::u16string());
        if (t.size() < sok_.size())
            continue;
        bool lik = true;
        for (size_t j = 0; j < sok_.size() && lik; ++j)
            lik = treListeFold(t[j]) == sok_[j];
        if (lik) {
            // Moves the caret without modifiers, so the row found is selected alone and becomes
            // the anchor.
            flyttCaret(i, {});
            break;
        }
    }
    // The character is used up even when no row matches, and it stays in the search text until the
    // pause is over.
    return true;
}

// Editing as Return starts it: only a column with an edit mode opens an
// editor, a combo box when it has choices.
QWidget* CTreeListCtrl::redigerCelle(TlItem item, int kolonne)
{
    // Without columns there is no column info, and no editor opens this way.
    const auto kol = kjerne_->column(kolonne);
    if (!item || !(kjerne_->style() & tl::EditLabels) || !kol || kol->editMode <= 0)
        return nullptr;
    return EditLabel(item, kolonne, kol->choices.empty() ? 0 : 1);
}

// Opens an editor over a cell and returns it, or null when it is not allowed or the parent
// refuses. Type 1 is an editable combo box, 2 one with fixed choices, other values a text field.
// Unlike redigerCelle it does not ask for the column's edit mode.
QWidget* CTreeListCtrl::EditLabel(TlItem item, int kolonne, int type)
{
    if (!(kjerne_->style() & tl::EditLabels) || kjerne_->level(item) < 0 || kolonne < 0 ||
        kolonne >= std::max(1, kjerne_->columnCount()))
        return nullptr;
    // An edit still open is cancelled here, not accepted.
    if (editor_)
        EndEditLabelNow(true);
    if (kjerne_->caret() != item ||
        ((kjerne_->extendedStyle() & tl::ExCellSelect) && kjerne_->caretColumn() != kolonne))
        kjerne_->selectItem(item, kolonne);
    // Scrolls before the cell's rectangle is read, or the editor would be placed where the cell
    // used to be.
    EnsureVisible(item);
    const std::u16string tekst = kjerne_->text(item, kolonne).value_or(std::u16string());
    kovla::ui::TlNotify nm = notat(tl::BeginLabelEdit, item, kolonne);
    nm.text = tekst;
    // A nonzero answer refuses the edit; no widget has been made yet, so there is nothing to clean
    // up.
    if (kjerne_->sendNotify(nm) != 0)
        return nullptr;
    QRect celle = ItemRect(item, kolonne);
    if (kolonne == 0)
        celle.setLeft(tekstStart(item, celle.left()));
    const QString qt = QString::fromStdU16String(tekst);
    QWidget* w = nullptr;
    if (type == 1 || type == 2) {
        auto* c = new QComboBox(viewport());
        c->setEditable(type == 1);
        if (const auto kol = kjerne_->column(kolonne))
            for (const std::u16string& v : kol->choices)
                c->addItem(QString::fromStdU16String(v));
        c->setCurrentText(qt);
        if (c->lineEdit()) {
            c->lineEdit()->setMaxLength(2048);
            c->lineEdit()->installEventFilter(this);
        }
        // Connected after the list and the text are filled in, so that filling does not count as
        // the user's change.
        QObject::connect(c, &QComboBox::currentTextChanged, this, [this] { editEndret_ = true; });
        // The wheel over the open list moves it one entry per notch.
        c->view()->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        c->view()->viewport()->installEventFilter(this);
        w = c;
    } else {
        auto* l = new QLineEdit(qt, viewport());
        l->setMaxLength(2048);
        l->selectAll();
        QObject::connect(l, &QLineEdit::textEdited, this, [this] { editEndret_ = true; });
        w = l;
    }
    const int min = type == 0 ? 48 : 60;
    // A text of 10 characters and 60 pixels asks for 60 + 10 + 10 = 80 pixels. In a cell of 70 the
    // field gets 70, but a text field does not go below 48 or a combo box below 60.
    const int bredde = std::max(min, fontMetrics().horizontalAdvance(qt) + 10 + static_cast<int>(qt.size()));
    w->setGeometry(celle.left() + 2, celle.top() + 1 - (type ? 1 : 0), std::min(bredde, std::max(min, celle.width())),
                   std::max(fontMetrics().height() + 4, radHoyde_ - 1));
    w->installEventFilter(this);
    // Set before show() and setFocus(), because eventFilter compares incoming events with editor_.
    editor_ = w;
    editItem_ = item;
    editKolonne_ = kolonne;
    editEndret_ = false;
    w->show();
    w->setFocus();
    return w;
}

// Ends an open edit from outside, cancelled or accepted; false tells that there was none.
bool CTreeListCtrl::EndEditLabelNow(bool avbryt)
{
    if (!editor_)
        return false;
    avsluttEdit(avbryt, false);
    return true;
}

// Return accepts, Escape cancels, leaving the editor accepts. A right click
// on a header item is told to the parent.
bool CTreeListCtrl::eventFilter(QObject* o, QEvent* e)
{
    if (o == hode_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // Only a release over a section counts; the empty part of the header gives -1.
        if (me->button() == Qt::RightButton && hode_->logicalIndexAt(me->position().toPoint()) >= 0) {
            kovla::ui::TlNotify nm;
            nm.code = tl::HeaderRClick;
            kjerne_->sendNotify(nm);
        }
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor_);
        combo && e->type() == QEvent::Wheel && o == combo->view()->viewport()) {
        const int hakk = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
        QScrollBar* sb = combo->view()->verticalScrollBar();
        sb->setValue(sb->value() - hakk);
        return true;
    }
    // The parent test lets in the line edit inside a combo box, which gets the keys in its place.
    if (editor_ && (o == editor_ || o->parent() == editor_)) {
        if (e->type() == QEvent::KeyPress) {
            const auto* ke = static_cast<QKeyEvent*>(e);
            const int k = ke->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                avsluttEdit(k == Qt::Key_Escape, k != Qt::Key_Escape);
                return true;
            }
            if (pilUtAvEdit(k, ke->modifiers()))
                return true;
        } else if (e->type() == QEvent::FocusOut && o == editor_ && !avslutter_) {
            auto* c = qobject_cast<QComboBox*>(editor_);
            // An open list takes the focus from its combo box; without this test the edit would
            // end as soon as the list opened.
            if (!c || !c->view()->isVisible())
                avsluttEdit(false, false);
        }
    }
    return QAbstractScrollArea::eventFilter(o, e);
}

// An arrow key in the editor: a closed combo list opens on Down; with
// ExEditArrows (and no Shift) a key at the end of the text accepts the edit
// and is passed on to the control, so the caret moves to the next cell.
bool CTreeListCtrl::pilUtAvEdit(int k, Qt::KeyboardModifiers mod)
{
    auto* combo = qobject_cast<QComboBox*>(editor_);
    if (combo && k == Qt::Key_Down && !combo->view()->isVisible()) {
        combo->showPopup();
        return true;
    }
    if (!(kjerne_->extendedStyle() & tl::ExEditArrows) || (mod & Qt::ShiftModifier))
        return false;
    auto* felt = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor_);
    bool ut = false;
    // A new text field has its text selected and the cursor at the end. Left therefore stays in
    // the field until the selection is gone, while Right leaves at once.
    if (k == Qt::Key_Left)
        ut = felt && felt->cursorPosition() == 0 && !felt->hasSelectedText();
    else if (k == Qt::Key_Right)
        ut = felt && felt->cursorPosition() == felt->text().size();
    else if (k == Qt::Key_Up || k == Qt::Key_Down)
        ut = !combo && felt;
    if (!ut)
        return false;
    avsluttEdit(false, false);
    // Posted and not sent, so the key arrives when the editor's own event is finished and the
    // control has the focus. Qt deletes the event.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
    return true;
}

void CTreeListCtrl::avsluttEdit(bool avbryt, bool retur)
{
    // Hiding the editor makes it lose the focus, which calls this method again through
    // eventFilter; avslutter_ stops that second round.
    if (!editor_ || avslutter_)
        return;
    avslutter_ = true;
    QWidget* w = editor_;
    QString tekst;
    // Stays -1 for a text field; a combo box reports the number of its current choice.
    int valg = -1;
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        tekst = l->text();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        tekst = c->currentText();
        valg = c->currentIndex();
    }
    w->hide();
    // Cleared before the notice, so code run by the parent sees that no edit is open.
    editor_ = nullptr;
    kovla::ui::TlNotify nm = notat(tl::EndLabelEdit, editItem_, editKolonne_);
    nm.text = avbryt ? std::u16string() : tekst.toStdU16String();
    // The flags tell how it ended: cancelled, changed by the user, and closed with Return. A
    // cancelled edit sends an empty text.
    nm.action = (avbryt ? tl::EditCancelled : 0u) | (editEndret_ ? tl::EditChanged : 0u) | (retur ? tl::EditReturn : 0u);
    nm.width = valg;
    // The new text is stored only if the parent answers 0 and the edit was not cancelled; with
    // another answer the cell keeps its text.
    if (kjerne_->sendNotify(nm) == 0 && !avbryt)
        kjerne_->setText(editItem_, editKolonne_, tekst.toStdU16String());
    // Deleted later, since this may be running inside an event of the editor itself.
    w->deleteLater();
    avslutter_ = false;
    setFocus();
    Oppdater();
}
