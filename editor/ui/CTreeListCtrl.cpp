#include "CTreeListCtrl.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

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

void CTreeListCtrl::mousePressEvent(QMouseEvent* e)
{
    const std::vector<TlItem> rader = kjerne_->visibleRows();
    const int r = verticalScrollBar()->value() + static_cast<int>(e->position().y()) / radHoyde_;
    if (r < 0 || r >= static_cast<int>(rader.size()))
        return;
    const TlItem item = rader[static_cast<size_t>(r)];
    const int nivaa = kjerne_->level(item) + ((kjerne_->style() & tl::LinesAtRoot) ? 1 : 0);
    const int x0 = kjerne_->columnCount() ? hode_->sectionViewportPosition(0) : 0;
    const int knappX = x0 + (nivaa - 1) * kInnrykk + 7;
    if (nivaa > 0 && std::abs(static_cast<int>(e->position().x()) - knappX) <= 7 &&
        kjerne_->nextItem(item, tl::Child))
        kjerne_->expand(item, tl::Toggle);
    else
        kjerne_->selectItem(item);
    Oppdater();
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
