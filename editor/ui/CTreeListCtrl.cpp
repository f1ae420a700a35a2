#include "CTreeListCtrl.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include <algorithm>

using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;

namespace {

QColor treListeFarge(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

} // namespace

CTreeListCtrl::CTreeListCtrl(QWidget* forelder, uint32_t stil, uint32_t utvidetStil)
    : QAbstractScrollArea(forelder), kjerne_(std::make_unique<kovla::ui::TreeListCore>())
{
    kjerne_->setStyle(stil);
    kjerne_->setExtendedStyle(0, utvidetStil);
    hode_ = new QHeaderView(Qt::Horizontal, this);
    hode_->setModel(new QStandardItemModel(0, 0, hode_));
    hode_->setSectionsMovable(true);
    hode_->setStretchLastSection(false);
    radHoyde_ = std::max(16, fontMetrics().height() + 2);
    connect(hode_, &QHeaderView::sectionMoved, viewport(), [this] { viewport()->update(); });
    setViewportMargins(0, hode_->sizeHint().height(), 0, 0);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

CTreeListCtrl::~CTreeListCtrl() = default;

int CTreeListCtrl::InsertColumn(int posisjon, const std::u16string& overskrift, int format, int bredde, int minBredde)
{
    const int align = format == 1 ? 2 : format == 2 ? 1 : 0; // right, centre
    const int n = kjerne_->insertColumn(posisjon, overskrift, align, bredde, minBredde);
    if (n >= 0)
        synkHode();
    return n;
}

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
    viewport()->update();
    return f;
}

int CTreeListCtrl::SetUserDataSize(int64_t bytes) { return kjerne_->setUserDataSize(bytes); }

bool CTreeListCtrl::SetItemTextColor(TlItem item, int kolonne, std::optional<uint32_t> farge)
{
    const bool ok = kjerne_->setTextColor(item, kolonne, farge);
    viewport()->update();
    return ok;
}

void CTreeListCtrl::Oppdater()
{
    oppdaterRulling();
    viewport()->update();
}

void CTreeListCtrl::synkHode()
{
    auto* modell = static_cast<QStandardItemModel*>(hode_->model());
    const int n = kjerne_->columnCount();
    modell->setColumnCount(n);
    for (int c = 0; c < n; ++c) {
        const auto kol = kjerne_->column(c);
        modell->setHorizontalHeaderItem(c, new QStandardItem(QString::fromStdU16String(kol->heading)));
        hode_->resizeSection(c, std::max(kol->width, kol->minWidth));
    }
    const bool medHode = !(kjerne_->extendedStyle() & 0x01000000);
    hode_->setVisible(medHode);
    const int hoyde = medHode ? hode_->sizeHint().height() : 0;
    if (viewportMargins().top() != hoyde)
        setViewportMargins(0, hoyde, 0, 0);
    hode_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), hoyde);
    viewport()->update();
}

void CTreeListCtrl::oppdaterRulling()
{
    const int rader = static_cast<int>(kjerne_->visibleRows().size());
    const int synlige = std::max(1, viewport()->height() / radHoyde_);
    verticalScrollBar()->setRange(0, std::max(0, rader - synlige));
    verticalScrollBar()->setPageStep(synlige);
}

void CTreeListCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    kjerne_->setClientWidth(viewport()->width());
    synkHode();
    oppdaterRulling();
}

void CTreeListCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette& pal = palette();
    const uint32_t stil = kjerne_->style();
    const uint32_t ut = kjerne_->extendedStyle();
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const int forste = verticalScrollBar()->value();
    const int bredde = viewport()->width();
    const QColor alternativ = pal.color(QPalette::AlternateBase);
    const QColor linjefarge = pal.color(QPalette::Mid);
    const int nKol = std::max(1, kjerne_->columnCount());
    for (int r = forste, y = 0; r < static_cast<int>(rader.size()) && y < viewport()->height(); ++r, y += radHoyde_) {
        const TlItem item = rader[static_cast<size_t>(r)];
        const uint32_t tilstand = kjerne_->state(item);
        const QRect rad(0, y, bredde, radHoyde_);
        if ((ut & tl::ExAlternateRows) && (r % 2) == 1)
            p.fillRect(rad, alternativ);
        const bool valgt = tilstand & tl::Selected;
        for (int v = 0; v < nKol; ++v) {
            const int kol = kjerne_->columnCount() ? hode_->logicalIndex(v) : 0;
            const int x0 = kjerne_->columnCount() ? hode_->sectionViewportPosition(kol) : 0;
            const int w = kjerne_->columnCount() ? hode_->sectionSize(kol) : bredde;
            QRect celle(x0, y, w, radHoyde_);
            int tekstX = x0 + 3;
            if (kol == 0) {
                const int nivaa = kjerne_->level(item) + ((stil & tl::LinesAtRoot) ? 1 : 0);
                tekstX = x0 + nivaa * kInnrykk + 2;
                const int midtY = y + radHoyde_ / 2;
                if (stil & tl::HasLines) {
                    p.setPen(QPen(linjefarge, 1, Qt::DotLine));
                    const int lx = x0 + (nivaa - 1) * kInnrykk + 7;
                    if (nivaa > 0) {
                        p.drawLine(lx, y, lx, kjerne_->nextItem(item, tl::Next) ? y + radHoyde_ : midtY);
                        p.drawLine(lx, midtY, lx + kInnrykk - 8, midtY);
                    }
                }
                const bool harBarn = kjerne_->nextItem(item, tl::Child) != 0;
                if ((stil & tl::HasButtons) && harBarn && nivaa > 0) {
                    const QRect knapp(x0 + (nivaa - 1) * kInnrykk + 3, midtY - 4, 8, 8);
                    p.setPen(linjefarge);
                    p.setBrush(pal.color(QPalette::Base));
                    p.drawRect(knapp);
                    p.setPen(pal.color(QPalette::Text));
                    p.drawLine(knapp.left() + 2, midtY, knapp.right() - 2, midtY);
                    if (!(tilstand & tl::Expanded))
                        p.drawLine(knapp.center().x(), knapp.top() + 2, knapp.center().x(), knapp.bottom() - 2);
                    p.setBrush(Qt::NoBrush);
                }
            }
            const QRect tekstRute(tekstX, y, std::max(0, x0 + w - tekstX - 3), radHoyde_);
            if (valgt && (kol == 0 || (ut & tl::ExCellSelect) == 0 || (stil & tl::FullRowSelect)))
                p.fillRect(kol == 0 ? tekstRute.adjusted(-2, 0, 2, 0) : celle, pal.color(QPalette::Highlight));
            const std::u16string tekst = kjerne_->text(item, kol).value_or(std::u16string());
            const auto farge = kjerne_->textColor(item, kol);
            p.setPen(valgt ? pal.color(QPalette::HighlightedText)
                           : farge ? treListeFarge(*farge) : pal.color(QPalette::Text));
            QFont f = font();
            f.setBold(tilstand & tl::Bold);
            p.setFont(f);
            const QString vist = QFontMetrics(f).elidedText(QString::fromStdU16String(tekst), Qt::ElideRight,
                                                              tekstRute.width());
            const auto kolInfo = kjerne_->column(kol);
            const int justering = !kolInfo ? Qt::AlignLeft
                                  : kolInfo->align == 2 ? Qt::AlignRight
                                  : kolInfo->align == 1 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
            p.drawText(tekstRute, justering | Qt::AlignVCenter, vist);
            if (ut & tl::ExGrid) {
                p.setPen(linjefarge);
                p.drawLine(celle.topRight(), celle.bottomRight());
            }
        }
        if (ut & tl::ExGrid) {
            p.setPen(linjefarge);
            p.drawLine(rad.bottomLeft(), rad.bottomRight());
        }
    }
}

TlItem CTreeListCtrl::HitTest(const QPoint& p, int* kolonne, uint32_t* flagg) const
{
    if (kolonne)
        *kolonne = -1;
    if (flagg)
        *flagg = kUtenfor;
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    if (p.y() < 0 || p.x() < 0 || p.x() >= viewport()->width())
        return 0;
    const int r = verticalScrollBar()->value() + p.y() / radHoyde_;
    if (r < 0 || r >= static_cast<int>(rader.size()))
        return 0;
    const TlItem item = rader[static_cast<size_t>(r)];
    int kol = kjerne_->columnCount() ? hode_->logicalIndexAt(p.x()) : 0;
    if (kjerne_->columnCount() == 0)
        kol = 0;
    uint32_t f = kol >= 0 ? kPaRad : kUtenfor;
    if (kol == 0) {
        const int nivaa = kjerne_->level(item) + ((kjerne_->style() & tl::LinesAtRoot) ? 1 : 0);
        const int x0 = kjerne_->columnCount() ? hode_->sectionViewportPosition(0) : 0;
        const int knappX = x0 + (nivaa - 1) * kInnrykk + 7;
        if (nivaa > 0 && std::abs(p.x() - knappX) <= 7 && kjerne_->nextItem(item, tl::Child))
            f = kPaKnapp;
        else if (p.x() >= x0 + nivaa * kInnrykk)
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

QRect CTreeListCtrl::ItemRect(TlItem item, int kolonne) const
{
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    if (it == rader.end())
        return {};
    const int y = (static_cast<int>(it - rader.begin()) - verticalScrollBar()->value()) * radHoyde_;
    if (kolonne < 0 || kjerne_->columnCount() == 0)
        return QRect(0, y, viewport()->width(), radHoyde_);
    if (kolonne >= kjerne_->columnCount())
        return {};
    return QRect(hode_->sectionViewportPosition(kolonne), y, hode_->sectionSize(kolonne), radHoyde_);
}

bool CTreeListCtrl::EnsureVisible(TlItem item)
{
    if (!item || kjerne_->level(item) < 0)
        return false;
    for (TlItem f = kjerne_->nextItem(item, tl::Parent); f; f = kjerne_->nextItem(f, tl::Parent))
        kjerne_->expand(f, tl::Expand);
    oppdaterRulling();
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const auto it = std::find(rader.begin(), rader.end(), item);
    if (it == rader.end())
        return false;
    const int r = static_cast<int>(it - rader.begin());
    const int synlige = std::max(1, viewport()->height() / radHoyde_);
    QScrollBar* sb = verticalScrollBar();
    if (r < sb->value())
        sb->setValue(r);
    else if (r >= sb->value() + synlige)
        sb->setValue(r - synlige + 1);
    viewport()->update();
    return true;
}

void CTreeListCtrl::SettRadHoyde(int hoyde)
{
    radHoyde_ = std::max(4, hoyde);
    Oppdater();
}

intptr_t CTreeListCtrl::varsle(int kode, TlItem item, int kolonne)
{
    kovla::ui::TlNotify nm;
    nm.code = kode;
    nm.item = item;
    nm.column = kolonne;
    nm.state = item ? kjerne_->state(item) : 0;
    nm.lParam = item ? kjerne_->lParam(item).value_or(0) : 0;
    return kjerne_->sendNotify(nm);
}

void CTreeListCtrl::mousePressEvent(QMouseEvent* e)
{
    int kol = -1;
    uint32_t flagg = 0;
    const TlItem item = HitTest(e->position().toPoint(), &kol, &flagg);
    sisteKolonne_ = item ? kol : -1;
    if (item && e->button() == Qt::LeftButton && flagg == kPaKnapp)
        kjerne_->expand(item, tl::Toggle);
    else if (item)
        kjerne_->selectItem(item);
    Oppdater();
    if (e->button() == Qt::RightButton)
        varsle(tl::RClick, item, sisteKolonne_);
    else if (e->button() == Qt::LeftButton)
        varsle(tl::Click, item, sisteKolonne_);
}

void CTreeListCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    int kol = -1;
    uint32_t flagg = 0;
    const TlItem item = HitTest(e->position().toPoint(), &kol, &flagg);
    sisteKolonne_ = item ? kol : -1;
    if (e->button() != Qt::LeftButton)
        return;
    // The parent may take the double click; else a row with children opens or closes.
    if (varsle(tl::DblClk, item, sisteKolonne_) == 0 && item && flagg != kPaKnapp &&
        kjerne_->nextItem(item, tl::Child)) {
        kjerne_->expand(item, tl::Toggle);
        Oppdater();
    }
}

// A cell's tooltip: the parent is told first (with ExTooltipNotify) and may
// take it over by a nonzero answer; else the cell's whole text shows when
// it does not fit.
bool CTreeListCtrl::viewportEvent(QEvent* e)
{
    if (e->type() != QEvent::ToolTip || (kjerne_->style() & tl::NoTooltips))
        return QAbstractScrollArea::viewportEvent(e);
    auto* he = static_cast<QHelpEvent*>(e);
    int kol = -1;
    const TlItem item = HitTest(he->pos(), &kol);
    if (!item || kol < 0) {
        QToolTip::hideText();
        return true;
    }
    if ((kjerne_->extendedStyle() & tl::ExTooltipNotify) && varsle(tl::CellTooltip, item, kol) != 0)
        return true;
    const QString tekst = QString::fromStdU16String(kjerne_->text(item, kol).value_or(std::u16string()));
    const QRect celle = ItemRect(item, kol);
    if (!tekst.isEmpty() && fontMetrics().horizontalAdvance(tekst) > celle.width() - 8)
        QToolTip::showText(he->globalPos(), tekst, viewport(), celle);
    else
        QToolTip::hideText();
    return true;
}

// A notch (120) scrolls 2 rows, 6 with Shift, 18 with Ctrl.
void CTreeListCtrl::wheelEvent(QWheelEvent* e)
{
    const int hakk = e->angleDelta().y() / 120;
    const int rader = (e->modifiers() & Qt::ControlModifier) ? 18 : (e->modifiers() & Qt::ShiftModifier) ? 6 : 2;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - hakk * rader);
    viewport()->update();
    e->accept();
}

// Up and down move the caret row; right expands, left collapses or goes to
// the parent.
void CTreeListCtrl::keyPressEvent(QKeyEvent* e)
{
    const TlItem caret = kjerne_->caret();
    TlItem ny = 0;
    switch (e->key()) {
    case Qt::Key_Down: ny = caret ? kjerne_->nextItem(caret, tl::NextVisible) : kjerne_->nextItem(tl::Root, tl::FirstVisible); break;
    case Qt::Key_Up: ny = caret ? kjerne_->nextItem(caret, tl::PreviousVisible) : 0; break;
    case Qt::Key_Right:
        if (caret)
            kjerne_->expand(caret, tl::Expand);
        break;
    case Qt::Key_Left:
        if (caret && (kjerne_->state(caret) & tl::Expanded))
            kjerne_->expand(caret, tl::Collapse);
        else if (caret)
            ny = kjerne_->nextItem(caret, tl::Parent);
        break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
    }
    if (ny)
        kjerne_->selectItem(ny);
    Oppdater();
}
