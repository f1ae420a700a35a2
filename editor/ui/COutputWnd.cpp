/*
 * Shows the editor's log in a list that lets the user copy lines, or part of a line, and jump to a
 * place on the map. Control comes from the pane: showing it loads the current run, scrolls to the
 * end and starts a timer, and each tick appends what the reader returns; hiding it closes the
 * reader and stops the timer. The base list keeps the open field, the row last clicked and a
 * double-click flag, which together decide what a mouse release does. The log list asks its owner
 * for file name, area and centring through hooks that may be unset.
 */
#include "COutputWnd.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The length is passed along, so the conversion does not look for a terminating null.
QString utQ(const std::u16string& s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Caps the selected lines copied, not the rows searched: of 2000 selected lines the topmost 1024
// are taken.
constexpr int kUtMaksKopier = 1024;

} // namespace

COutputList::COutputList(QWidget* forelder) : QListWidget(forelder)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    // The lines are never edited; the in-place field is the list's own.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Puts a line edit over the current line as a child of the viewport, because visualItemRect gives
// viewport coordinates. Without a current line nothing happens.
void COutputList::AapneFelt()
{
    QListWidgetItem* i = currentItem();
    if (!i)
        return;
    // Closes an earlier field first, so at most one is open.
    LukkFelt();
    felt_ = new QLineEdit(viewport());
    felt_->setFrame(true);
    felt_->setFont(font());
    felt_->setText(i->text());
    // The line's rectangle, two pixels more above and below.
    felt_->setGeometry(visualItemRect(i).adjusted(0, -2, 0, 2));
    felt_->selectAll();
    felt_->show();
    felt_->setFocus();
    feltLinje_ = row(i);
}

// Does nothing without an open field. feltLinje_ is left as it is, so after a scroll has closed
// the field one click on the same line opens it again.
void COutputList::LukkFelt()
{
    if (felt_) {
        // Read before hide(), which takes the focus from the field; the list takes the focus back
        // only if the field had it.
        const bool hadde = felt_->hasFocus();
        felt_->hide();
        // Deleted later, since an event may still be on its way to the field; felt_ is cleared now
        // so that a new one can be made at once.
        felt_->deleteLater();
        felt_ = nullptr;
        if (hadde)
            setFocus();
    }
}

void COutputList::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        LukkFelt();
        // A right click on an unselected line selects only that line.
        if (QListWidgetItem* i = itemAt(e->position().toPoint()); i && !i->isSelected()) {
            clearSelection();
            setCurrentItem(i);
            i->setSelected(true);
        }
    }
    QListWidget::mousePressEvent(e);
}

// Opens the field on the second click on a line. With feltLinje_ -1, a click on row 4 stores 4;
// the next release inside row 4 finds the same row and opens the field.
void COutputList::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // A double click ends with a release of its own. It is used up here, or it would count as the
    // second click and open the field.
    if (dobbeltklikk_) {
        dobbeltklikk_ = false;
        return;
    }
    const int naa = currentRow();
    if (naa < 0 || naa != feltLinje_) {
        LukkFelt();
        feltLinje_ = naa;
    } else if (!felt_ && visualItemRect(item(naa)).contains(e->position().toPoint())) {
        AapneFelt();
    }
}

void COutputList::mouseDoubleClickEvent(QMouseEvent* e)
{
    LukkFelt();
    dobbeltklikk_ = true;
    QListWidget::mouseDoubleClickEvent(e);
}

// The field's place was computed when it opened and does not follow the layout, so a new size
// closes it.
void COutputList::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    LukkFelt();
}

void COutputList::scrollContentsBy(int dx, int dy)
{
    LukkFelt();
    QListWidget::scrollContentsBy(dx, dy);
}

// Goes through the rows from the top, so the text follows the list's order and not the order of
// selection.
QString COutputList::ValgteLinjer() const
{
    QString t;
    int n = 0;
    for (int r = 0; r < count() && n < kUtMaksKopier; ++r)
        if (item(r)->isSelected()) {
            t += item(r)->text() + QStringLiteral("\r\n");
            ++n;
        }
    return t;
}

void COutputList::Kopier()
{
    QGuiApplication::clipboard()->setText(ValgteLinjer());
}

void COutputList::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Insert) {
        AapneFelt();
        return;
    }
    // Handled here because the base list would copy just the current line, not the selection.
    if (e->matches(QKeySequence::Copy)) {
        Kopier();
        return;
    }
    QListWidget::keyPressEvent(e);
}

// On release, plain Home and End reduce the selection to the first or last row. With Shift the
// range built up on the press stays, and an empty list is left out because item(r) would be null.
void COutputList::keyReleaseEvent(QKeyEvent* e)
{
    const bool skift = e->modifiers() & Qt::ShiftModifier;
    const int n = count();
    const auto velgBare = [this](int r) {
        clearSelection();
        setCurrentRow(r);
        item(r)->setSelected(true);
    };
    if (!skift && n > 0) {
        switch (e->key()) {
        case Qt::Key_End: velgBare(n - 1); break;
        case Qt::Key_Home: velgBare(0); break;
        default: break;
        }
    }
    QListWidget::keyReleaseEvent(e);
}

bool COutputList::viewportEvent(QEvent* e)
{
    // A line wider than the list shows whole in a tip.
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        QListWidgetItem* i = itemAt(h->pos());
        // Leaves room for a scroll bar, and the width is raised by 3 percent: a 500-pixel text
        // counts as 515 and gets a tip when 510 pixels are free.
        const int plass = viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (i && i->text() != QLatin1String("\r") && i->text() != QLatin1String("\n") &&
            fontMetrics().horizontalAdvance(i->text()) * 1.03 > plass) {
            QToolTip::showText(h->globalPos() + QPoint(10, -20), i->text(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListWidget::viewportEvent(e);
}

COutputLoggList::COutputLoggList(QWidget* forelder) : COutputList(forelder)
{
    QObject::connect(this, &QListWidget::itemDoubleClicked, this,
                     [this](QListWidgetItem* i) { Dobbeltklikk(row(i)); });
}

// An unset hook gives an empty name. On failure messages are appended and the old lines stay,
// since LesAktuellLogg clears the list only after a successful opening.
bool COutputLoggList::aapne()
{
    const std::u16string navn = Loggfil ? Loggfil() : std::u16string();
    if (leser_.Aapne(navn))
        return true;
    addItem(QStringLiteral("Logfil \"%1\" kan ikke leses!").arg(utQ(navn)));
    addItem(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

void COutputLoggList::leggTil(const std::vector<std::u16string>& linjer)
{
    for (const std::u16string& l : linjer) {
        auto* i = new QListWidgetItem(utQ(l));
        // Dobbeltklikk reads the line back from this role, so message lines added elsewhere
        // without it give an empty string there.
        i->setData(Qt::UserRole, i->text());
        addItem(i);
    }
}

void COutputLoggList::LesAktuellLogg()
{
    if (!aapne())
        return;
    clear();
    leggTil(leser_.LesAktuell());
}

void COutputLoggList::Tikk()
{
    if (!leser_.ErAapen()) {
        addItem(QStringLiteral("Loggfil kan ikke leses!"));
        return;
    }
    auto t = leser_.LesTikk();
    if (!t)
        return;
    // A new start empties the list before its lines are added, and then the view is not scrolled
    // to the end as it is after an ordinary tick.
    if (t->nyStart)
        clear();
    leggTil(t->linjer);
    if (!t->nyStart && count() > 0)
        scrollToBottom();
}

// Needs both hooks, a valid row, a known area and a centre computed from the line's numbers; if
// one is lacking, the map is not moved.
void COutputLoggList::Dobbeltklikk(int rad)
{
    if (rad < 0 || rad >= count() || !Omraade || !Sentrer)
        return;
    LoggOmraade omr;
    if (!Omraade(omr))
        return;
    if (const auto s = LoggSentrum(LoggTall(item(rad)->data(Qt::UserRole).toString().toStdU16String()), omr))
        Sentrer(s->first, s->second);
}

void COutputLoggList::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu m(this);
    m.addAction(QStringLiteral("&Kopier"), this, [this] { Kopier(); })->setStatusTip(QStringLiteral("Kopier valgte linjer"));
    // Empties just the list; the reader is not touched, so later ticks go on from where it stands.
    m.addAction(QStringLiteral("&Blank ut"), this, [this] { clear(); })->setStatusTip(QStringLiteral("Tøm liste"));
    m.addSeparator();
    m.addAction(QStringLiteral("Vis &aktuell"), this, [this] { LesAktuellLogg(); })
        ->setStatusTip(QStringLiteral("Vis aktuell loggfil"));
    QAction* hele = m.addAction(QStringLiteral("Vis &loggfil"), this, [this] {
        if (VisHeleLogg)
            VisHeleLogg();
    });
    // The command is greyed when no hook is set; the check in the action covers a hook removed
    // while the menu is open.
    hele->setEnabled(static_cast<bool>(VisHeleLogg));
    m.exec(e->globalPos());
    setFocus();
}

COutputWnd::COutputWnd(QWidget* forelder) : CKovlaDockablePane(forelder)
{
    setWindowTitle(QStringLiteral("Output"));
    setObjectName(QStringLiteral("Output"));
    faner_ = new QTabWidget(this);
    faner_->setTabPosition(QTabWidget::South);
    faner_->setDocumentMode(true);
    liste_ = new COutputLoggList(faner_);
    faner_->addTab(liste_, QStringLiteral("LOGG"));
    setWidget(faner_);
    LeggTilFontvindu(liste_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    QObject::connect(timer_, &QTimer::timeout, this, [this] {
        liste_->Tikk();
    });
}

COutputWnd::~COutputWnd() = default;

// Also works as a restart: the list is reloaded and a running timer begins its second again. True
// tells that the timer was started, not that the log could be opened.
bool COutputWnd::StartLoggTimer()
{
    liste_->LesAktuellLogg();
    liste_->scrollToBottom();
    timer_->start();
    return true;
}

// Closes the reader as well, so ticking again must go through StartLoggTimer, which opens the log
// anew.
bool COutputWnd::StoppLoggTimer()
{
    liste_->LukkLogg();
    timer_->stop();
    return true;
}

bool COutputWnd::TimerGaar() const
{
    return timer_->isActive();
}

void COutputWnd::OppdaterLogg()
{
    liste_->LesAktuellLogg();
    TilpassBredde();
}

void COutputWnd::TilpassBredde()
{
    // The list's own horizontal scroll follows the widest line.
    liste_->updateGeometry();
}

void COutputWnd::PanelVist()
{
    if (ErSynlig())
        StartLoggTimer();
}

void COutputWnd::PanelSkjult()
{
    StoppLoggTimer();
}

// Skipped during startup and while the pane is being moved. The TimerGaar test avoids a second
// reload when PanelVist has already started the log.
void COutputWnd::showEvent(QShowEvent* e)
{
    CKovlaDockablePane::showEvent(e);
    if (ErOppstartUtfort() && !FlytterPaa() && !TimerGaar())
        StartLoggTimer();
}

void COutputWnd::hideEvent(QHideEvent* e)
{
    CKovlaDockablePane::hideEvent(e);
    if (ErOppstartUtfort() && !FlytterPaa() && !isVisible())
        StoppLoggTimer();
}
