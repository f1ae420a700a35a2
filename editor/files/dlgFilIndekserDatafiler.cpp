/*
 * Shows a modal table of files being indexed and feeds it from the threads that do the work.
 * IndekserDatafiler builds the row list, starts a coordinator thread once the dialog has a window
 * id, and joins that thread before it returns. Progress reaches the dialog as posted window
 * messages: cIndekseringsPoster sends them, melding stores them in column 1, and the delegate
 * there turns the stored number into a bar. A cancel only asks the work to stop; the coordinator's
 * last message closes the dialog.
 */
#include "dlgFilIndekserDatafiler.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionProgressBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <thread>

#include "QtTekst.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "UiThread.h"

namespace pq = plat::qt;

namespace {

// The row's progress (-1: no bar) in column 1.
constexpr int kIdxFremdriftRolle = Qt::UserRole + 1;

// Draws column 1 as a progress bar while the row has one.
class IdxFremdriftDelegat final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A stored number of 0 or more hides the cell's text behind the bar, so a row that has just
    // started shows 0 and not its text "Startet". With -1 the text is painted again.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QVariant v = i.data(kIdxFremdriftRolle);
        if (!v.isValid() || v.toInt() < 0) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        QStyleOptionProgressBar bar;
        bar.rect = o.rect.adjusted(1, 1, -1, -1);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = v.toInt();
        bar.text = QString::asprintf("%d", v.toInt());
        bar.textVisible = true;
        bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, p);
    }
};

} // namespace

dlgFilIndekserDatafiler::dlgFilIndekserDatafiler(const std::vector<cIndekseringsRad>& rader, QWidget* forelder,
                                                 std::function<void()> avbryt)
    : QDialog(forelder), liste_(new QTableWidget(this)), avbryt_(new QPushButton(QStringLiteral("Avbryt"), this)),
      avbrytFunk_(std::move(avbryt))
{
    // Pushed on the application's cursor stack here and popped in the destructor; the two must
    // stay paired.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Indekserer datafiler"));
    // 338 x 240 dialog units.
    resize(507, 390);
    liste_->setObjectName(QStringLiteral("13922"));
    liste_->setColumnCount(2);
    liste_->setHorizontalHeaderLabels({QStringLiteral("   Datafil"), QStringLiteral("Status")});
    liste_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->setShowGrid(true);
    liste_->verticalHeader()->hide();
    liste_->setItemDelegateForColumn(1, new IdxFremdriftDelegat(liste_));
    // With a scroll bar 16 pixels wide w is 464, and the integer divisions give 154 * 2 = 308
    // pixels for the name and 116 for the state.
    const int w = 480 - liste_->verticalScrollBar()->sizeHint().width();
    liste_->setColumnWidth(0, w / 3 * 2);
    liste_->setColumnWidth(1, w / 4);
    liste_->setRowCount(static_cast<int>(rader.size()));
    for (const cIndekseringsRad& r : rader) {
        auto* navn = new QTableWidgetItem(TilQString(r.tekst));
        navn->setToolTip(TilQString(r.sti));
        navn->setForeground(Qt::black);
        navn->setBackground(Qt::white);
        navn->setData(Qt::UserRole, -1);
        auto* status = new QTableWidgetItem(QString());
        status->setData(kIdxFremdriftRolle, -1);
        // The items go to r.rad, not to the loop's position. The table has rader.size() rows, so
        // rad must lie between 0 and size - 1, and the messages must use the same number.
        liste_->setItem(r.rad, 0, navn);
        liste_->setItem(r.rad, 1, status);
    }
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(avbryt_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(liste_);
    lay->addLayout(knapper);
    connect(avbryt_, &QPushButton::clicked, this, [this] { reject(); });
    // The handler captures this and uses liste_, so it is registered when the table is filled and
    // unregistered first in the destructor.
    vindu_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
}

dlgFilIndekserDatafiler::~dlgFilIndekserDatafiler()
{
    pq::unregisterWindow(vindu_);
    QGuiApplication::restoreOverrideCursor();
}

QString dlgFilIndekserDatafiler::Status(int32_t rad) const
{
    const QTableWidgetItem* i = liste_->item(rad, 1);
    return i ? i->text() : QString();
}

int32_t dlgFilIndekserDatafiler::Fremdrift(int32_t rad) const
{
    const QTableWidgetItem* i = liste_->item(rad, 1);
    return i ? i->data(kIdxFremdriftRolle).toInt() : -1;
}

// QDialog also calls this on Esc and when the window is closed, so neither of them closes the
// dialog before IDX_MSG_FERDIG has set ferdig_.
void dlgFilIndekserDatafiler::reject()
{
    // The dialog stays until the coordinator is done.
    if (ferdig_) {
        QDialog::reject();
        return;
    }
    if (avbrytFunk_)
        avbrytFunk_();
    AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
    avbryt_->setEnabled(false);
}

// A message for a row without an item is dropped, since status is then null. IDX_MSG_FERDIG
// concerns no row and does not look at status.
intptr_t dlgFilIndekserDatafiler::melding(uint32_t m, uintptr_t w, intptr_t l)
{
    const int rad = static_cast<int>(w);
    QTableWidgetItem* status = liste_->item(rad, 1);
    switch (m) {
    case IDX_MSG_FERDIG:
        ferdig_ = true;
        done(Accepted);
        return 0;
    case IDX_MSG_STARTET:
        if (status) {
            liste_->scrollToItem(status);
            status->setText(QStringLiteral("Startet"));
            status->setData(kIdxFremdriftRolle, 0);
        }
        return 0;
    case IDX_MSG_FREMDRIFT:
        // 120 becomes 100 and -5 becomes 0, so a progress message can never store the -1 that
        // removes the bar.
        if (status)
            status->setData(kIdxFremdriftRolle, std::clamp<int>(static_cast<int>(l), 0, 100));
        return 0;
    case IDX_MSG_RAD_FERDIG:
        if (status) {
            status->setData(kIdxFremdriftRolle, -1);
            status->setText(QStringLiteral("Ferdig"));
            liste_->viewport()->update();
        }
        return 0;
    default:
        return 0;
    }
}

void cIndekseringsPoster::RadStartet(int32_t rad)
{
    pq::postMessage(vindu_, IDX_MSG_STARTET, static_cast<uintptr_t>(rad), 0);
}

void cIndekseringsPoster::RadFremdrift(int32_t rad, int32_t prosent)
{
    pq::postMessage(vindu_, IDX_MSG_FREMDRIFT, static_cast<uintptr_t>(rad), prosent);
}

void cIndekseringsPoster::RadFerdig(int32_t rad)
{
    pq::postMessage(vindu_, IDX_MSG_RAD_FERDIG, static_cast<uintptr_t>(rad), 0);
}

void IndekserDatafiler(const cDatafilListe& liste, bool nyIndeks)
{
    if (liste.empty())
        return;
    // The thread and the dialog's callback hold references to this local object, so the function
    // must not return before the join.
    cFilIndeksering indeksering(liste, nyIndeks);
    const std::vector<cIndekseringsRad> rader = indeksering.FyllJobbliste();
    if (rader.empty())
        return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        indeksering.Koordiner(nullptr);
        return;
    }
    // Declared outside the modal call because the thread can outlive the dialog. Destroying a
    // std::thread that is still joinable terminates the program.
    std::thread koordinator;
    pq::runModal([&] {
        QWidget* forelder = qobject_cast<QWidget*>(pq::windowObject(static_cast<pq::WindowId>(HentHovedvinduHandle())));
        dlgFilIndekserDatafiler d(rader, forelder, [&indeksering] { indeksering.Avbryt(); });
        const pq::WindowId vindu = d.Vindu();
        // The thread gets a copy of the window id and not the dialog, which may be destroyed
        // first. IDX_MSG_FERDIG is posted after Koordiner has returned, so the dialog closes
        // itself only when the work is over.
        koordinator = std::thread([&indeksering, vindu] {
            cIndekseringsPoster p(vindu);
            indeksering.Koordiner(&p);
            pq::postMessage(vindu, IDX_MSG_FERDIG, 0, 0);
        });
        return pq::execDialog(d);
    });
    if (koordinator.joinable()) {
        // After a shutdown that ended the dialog early nothing new starts.
        indeksering.Avbryt();
        koordinator.join();
    } else {
        // The dialog never came up (shutdown): nothing new starts, but what
        // opened reaches its layer.
        indeksering.Avbryt();
        indeksering.Koordiner(nullptr);
    }
}
