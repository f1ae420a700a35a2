/*
 * Builds and fills a modeless window that shows the activity records of an extract's archive log
 * files, and keeps at most one such window registered as open. VisArkivlogg takes the archive
 * names from the extract's task and hands them to VisArkivloggVindu, which closes the registered
 * window before creating the next. Inside the window, selection signals carry the data: a new
 * archive row runs VisArkiv, which reads the file and fills the record list, and a new record row
 * runs OppdaterMerknad. Rows of the record list and entries of m_kommentarer share one index, so
 * both must be cleared and filled together.
 */
#include "dlgFilGavloArkivlogg.h"

#include <algorithm>

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QResizeEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "GavloOppgaver.h"
#include "Notify.h"

namespace fs = std::filesystem;

namespace {

QString arkivloggQ(const std::u16string& t)
{
    // The length is passed, so an embedded null character does not cut the text short.
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

constexpr int kArkivloggSnr = Qt::UserRole;

// The QPointer becomes null by itself when the window is destroyed, for instance together with its
// parent, so callers cannot get a dangling pointer.
QPointer<dlgFilGavloArkivlogg>& arkivloggAapent()
{
    static QPointer<dlgFilGavloArkivlogg> vindu;
    return vindu;
}

void arkivloggAktiver(QWidget* w)
{
    if (w)
        w->activateWindow();
}

} // namespace

dlgFilGavloArkivlogg::dlgFilGavloArkivlogg(const fs::path& mappe, const std::vector<std::u16string>& arkiver,
                                           GaaTil gaaTil, QWidget* hovedvindu)
    : QWidget(hovedvindu, Qt::Window), m_gaaTil(std::move(gaaTil)), m_hovedvindu(hovedvindu)
{
    // Closing destroys the window, so no caller may keep its pointer past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Arkivlogg"));
    const QFontMetrics fm(font());
    // Sizes are given in dialog units: a quarter of the average character width across and an
    // eighth of the font height down. With an average width of 7, ex is 1.75 and 5 units give
    // 8.75, which px rounds to 9.
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    resize(px(518, ex), px(279, ey));

    auto* l1 = new QLabel(QStringLiteral("Arkiv:"), this);
    l1->setGeometry(px(5, ex), px(5, ey), px(110, ex), px(9, ey));
    m_arkiv = new QListWidget(this);
    m_arkiv->setGeometry(px(5, ex), px(15, ey), px(110, ex), px(180, ey));
    m_arkiv->setSortingEnabled(true);
    auto* l2 = new QLabel(QStringLiteral("Aktivitet:"), this);
    l2->setGeometry(px(122, ex), px(5, ey), px(389, ex), px(9, ey));
    m_liste = new QTreeWidget(this);
    m_liste->setGeometry(px(122, ex), px(15, ey), px(389, ex), px(180, ey));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setColumnCount(0);
    m_liste->setHeaderHidden(true);
    auto* l3 = new QLabel(QStringLiteral("Kommentar:"), this);
    l3->setGeometry(px(5, ex), px(199, ey), px(200, ex), px(9, ey));
    m_kommentar = new QPlainTextEdit(this);
    m_kommentar->setReadOnly(true);
    m_kommentar->setGeometry(px(5, ex), px(209, ey), px(508, ex), px(38, ey));
    m_avslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    m_avslutt->setGeometry((width() - px(50, ex)) / 2, px(256, ey), px(50, ex), px(14, ey));
    m_avsluttY = m_avslutt->y();

    // The connections must stand before the archive list gets its first current row below, since
    // that signal is what loads the first log.
    connect(m_avslutt, &QPushButton::clicked, this, &QWidget::close);
    connect(m_arkiv, &QListWidget::currentRowChanged, this, [this](int rad) { VisArkiv(rad); });
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, [this] { OppdaterMerknad(); });
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* it) { GaaTilRad(m_liste->indexOfTopLevelItem(it)); });

    // Against the main window's right edge.
    if (hovedvindu) {
        // With the main window's right edge at 1199 and this window 1036 wide, x becomes 163; y
        // lies a sixth of the main window's height below its top.
        const QRect h = hovedvindu->frameGeometry();
        move(h.right() - width(), h.top() + h.height() / 6);
    }

    m_filer = ArkivloggFiler(mappe, arkiver);
    for (size_t i = 0; i < m_filer.size(); ++i) {
        auto* it = new QListWidgetItem(arkivloggQ(m_filer[i].arkiv));
        // The list sorts its items, so a row number is no index into m_filer. If the files come as
        // B, A, row 0 shows A and carries index 1.
        it->setData(Qt::UserRole, static_cast<qulonglong>(i));
        m_arkiv->addItem(it);
    }
    if (m_arkiv->count() > 0)
        m_arkiv->setCurrentRow(0);
    arkivloggAktiver(m_hovedvindu);
}

dlgFilGavloArkivlogg::~dlgFilGavloArkivlogg()
{
    // A closed window is deleted later, from the event loop, when a newer one may already be
    // registered. The comparison keeps the old destructor from clearing the newer entry.
    if (arkivloggAapent() == this)
        arkivloggAapent() = nullptr;
}

void dlgFilGavloArkivlogg::SettModus(Modus m)
{
    // Moving between two logs keeps the mode, so column widths the user has dragged survive. Rows
    // are not cleared on this path; VisArkiv has done that already.
    if (m == m_modus)
        return;
    m_liste->clear();
    m_modus = m;
    const int b = m_liste->width();
    if (m == Modus::Feil) {
        m_liste->setColumnCount(1);
        m_liste->setHeaderLabels({QStringLiteral("Feilmelding")});
        m_liste->setColumnWidth(0, b);
    } else if (m == Modus::Logg) {
        m_liste->setColumnCount(8);
        m_liste->setHeaderLabels({QStringLiteral("Bruker"), QStringLiteral("Dato"), QStringLiteral("Tid"),
                                  QStringLiteral("Oppgave"), QStringLiteral("Område"), QStringLiteral("Ny"),
                                  QStringLiteral("Endret"), QStringLiteral("Slettet")});
        // Shares of the list's width, 0.999 in sum. At 800 pixels the first column gets 89.6, cut
        // to 89.
        const double andel[8] = {0.112, 0.115, 0.065, 0.247, 0.184, 0.092, 0.092, 0.092};
        for (int i = 0; i < 8; ++i)
            m_liste->setColumnWidth(i, static_cast<int>(b * andel[i]));
        // The date whole, also with a wide font.
        const QFontMetrics fm(m_liste->font());
        m_liste->setColumnWidth(1, std::max(m_liste->columnWidth(1),
                                            fm.horizontalAdvance(QStringLiteral("0000-00-00")) + fm.height()));
    } else {
        m_liste->setColumnCount(0);
    }
    m_liste->setHeaderHidden(m == Modus::Ingen);
}

void dlgFilGavloArkivlogg::VisArkiv(int rad)
{
    m_liste->clear();
    m_kommentarer.clear();
    QListWidgetItem* valgt = m_arkiv->item(rad);
    // A row of -1, meaning no current archive, ends here with the comment box emptied and the
    // columns left as they are.
    if (!valgt) {
        OppdaterMerknad();
        return;
    }
    const fs::path& fil = m_filer[valgt->data(Qt::UserRole).toULongLong()].fil;
    const auto poster = LesArkivloggFil(fil);
    // A failed read differs from an empty log: the failure becomes a single message row, while an
    // empty log shows the eight headers without rows.
    if (!poster) {
        SettModus(Modus::Feil);
        auto* it = new QTreeWidgetItem(m_liste);
        it->setText(0, QStringLiteral("Kan ikke åpne/lese: \"%1\"").arg(QString::fromStdString(fil.string())));
        OppdaterMerknad();
        return;
    }
    SettModus(Modus::Logg);
    for (const ArkivloggPost& p : *poster) {
        auto* it = new QTreeWidgetItem(m_liste);
        it->setData(0, kArkivloggSnr, p.serienummer);
        for (int i = 0; i < 8; ++i)
            it->setText(i, arkivloggQ(p.kolonner[static_cast<size_t>(i)]));
        m_kommentarer.push_back(p.kommentar);
    }
    // Selected only after m_kommentarer is filled, because the selection signal looks up the
    // comment at once.
    if (m_liste->topLevelItemCount() > 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(0));
    // Needed for a log without records, where no selection follows to refresh the box.
    OppdaterMerknad();
}

void dlgFilGavloArkivlogg::OppdaterMerknad()
{
    // Cleared first, so the message row and an empty selection both leave the box blank.
    m_kommentar->clear();
    if (m_modus != Modus::Logg)
        return;
    const QList<QTreeWidgetItem*> valgte = m_liste->selectedItems();
    if (valgte.isEmpty())
        return;
    const int rad = m_liste->indexOfTopLevelItem(valgte.front());
    if (rad >= 0 && static_cast<size_t>(rad) < m_kommentarer.size())
        m_kommentar->setPlainText(arkivloggQ(m_kommentarer[static_cast<size_t>(rad)]));
}

void dlgFilGavloArkivlogg::GaaTilRad(int rad)
{
    QTreeWidgetItem* it = m_liste->topLevelItem(rad);
    QListWidgetItem* arkiv = m_arkiv->currentItem();
    // The message row carries no serial number, so a double click on it does nothing.
    if (m_modus != Modus::Logg || !it || !arkiv)
        return;
    const int32_t snr = it->data(0, kArkivloggSnr).toInt();
    const fs::path sos = ArkivloggDatafil(m_filer[arkiv->data(Qt::UserRole).toULongLong()].fil);
    // The result is ignored: the main window is activated whether or not the group was found.
    if (m_gaaTil)
        m_gaaTil(sos, snr);
    arkivloggAktiver(m_hovedvindu);
}

void dlgFilGavloArkivlogg::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Only the button follows a resize, centred at its original height; the null test covers an
    // event before the constructor has created it.
    if (m_avslutt)
        m_avslutt->move((width() - m_avslutt->width()) / 2, m_avsluttY);
}

dlgFilGavloArkivlogg* Gavlo_ArkivloggVindu() { return arkivloggAapent().data(); }

void LukkArkivloggDialog()
{
    if (dlgFilGavloArkivlogg* v = arkivloggAapent().data()) {
        // Unregistered before closing, so Gavlo_ArkivloggVindu gives null although the object
        // lives until its deferred deletion.
        arkivloggAapent() = nullptr;
        v->close();
    }
}

dlgFilGavloArkivlogg* VisArkivloggVindu(const fs::path& mappe, const std::vector<std::u16string>& arkiver,
                                        dlgFilGavloArkivlogg::GaaTil gaaTil, QWidget* hovedvindu)
{
    LukkArkivloggDialog();
    auto* v = new dlgFilGavloArkivlogg(mappe, arkiver, std::move(gaaTil), hovedvindu);
    arkivloggAapent() = v;
    v->show();
    arkivloggAktiver(hovedvindu);
    return v;
}

bool VisArkivlogg(const fs::path& mappe, dlgFilGavloArkivlogg::GaaTil gaaTil, QWidget* hovedvindu)
{
    if (!Gavlo_LesOppgave(mappe, stderr)) {
        plat::notify({plat::NotifyKind::Error, u"Vis arkivlogg", u"Kan ikke vise Arkivloggen for dette uttrekket!",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    // The names are copied out before SlettAktivOppgave, so the window does not depend on the task
    // staying loaded.
    std::vector<std::u16string> arkiver;
    for (const GavloArkiv& a : Gavlo_Arkiver())
        arkiver.push_back(a.visningsnavn);
    SlettAktivOppgave();
    VisArkivloggVindu(mappe, arkiver, std::move(gaaTil), hovedvindu);
    return true;
}
