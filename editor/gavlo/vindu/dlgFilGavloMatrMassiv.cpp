/*
 * Holds what the two mass-run dialogs share: the status table, the message list and the worker
 * thread. The constructor publishes a view and the window handle, and the worker reports through
 * them; view calls from other threads are posted over to the dialog's thread. Progress codes
 * arrive in onMessage and go on to the derived AppMelding, which calls TraadSlutt on a final code.
 * A derived constructor must build the columns and set m_arbeid before the dialog shows, since
 * showEvent starts the worker just once.
 */
#include "dlgFilGavloMatrMassiv.h"

#include <algorithm>
#include <system_error>

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "HL_Melding.h"
#include "UiThread.h"
#include "Window.h"

namespace {

QString matrQ(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The published view: on the dialog's thread at once, from others posted; the
// dialog may be gone by then.
class MatrMassivVisning final : public MassivVisning {
public:
    // The handle is read here and kept, so Ferdig can post its code without going through the
    // dialog object.
    explicit MatrMassivVisning(cMatrMassivDialog* d) : m_d(d), m_id(d->id()) {}
    void LeggTilRad(std::u16string_view navn) override
    {
        // The text is copied into the lambda because the posted call may run after the caller's
        // buffer is gone. Celle and Melding do the same.
        kjor([n = std::u16string(navn)](cMatrMassivDialog& d) { d.LeggTilRad(n); });
    }
    void Celle(int rad, int kolonne, std::u16string_view tekst) override
    {
        kjor([rad, kolonne, t = std::u16string(tekst)](cMatrMassivDialog& d) { d.SettCelle(rad, kolonne, t); });
    }
    void Melding(std::u16string_view tekst) override
    {
        kjor([t = std::u16string(tekst)](cMatrMassivDialog& d) { d.LeggTilMeldingslinje(t); });
    }
    // Goes through the message queue from any thread, unlike the calls above, so the final code is
    // handled in onMessage and not inside the caller. The code travels as the last parameter, with
    // 0 as the value.
    void Ferdig(intptr_t kode) override { plat::qt::postMessage(m_id, kMassivAppMelding, 0, kode); }

private:
    // The posted lambda carries its own copy of the pointer, since this view may be released
    // before the lambda runs. The pointer is tested on the dialog's thread, where the dialog is
    // also destroyed, so it cannot vanish between the test and the call.
    template <class F>
    void kjor(F&& f)
    {
        if (plat::qt::isUiThread()) {
            if (m_d)
                f(*m_d);
            return;
        }
        plat::qt::postToUiThread([d = m_d, f = std::forward<F>(f)]() {
            if (d)
                f(*d);
        });
    }
    QPointer<cMatrMassivDialog> m_d;
    plat::qt::WindowId m_id;
};

} // namespace

cMatrMassivDialog::cMatrMassivDialog(QWidget* parent, const QString& tittel, int bredde, int hoyde,
                                     const QString& statusTekst)
    : plat::qt::Dialog(parent)
{
    setWindowTitle(tittel);
    const QFontMetrics fm(font());
    m_ex = fm.averageCharWidth() / 4.0;
    m_ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    setFixedSize(px(bredde, m_ex), px(hoyde, m_ey));
    // The status table gets three fifths of the height left after 80 units. For a height of 299
    // that is 219 * 3 / 5 = 131, which puts the message list at 198 with a height of 74. The list
    // always ends 27 units above the bottom edge, here at 272, clear of the buttons the derived
    // dialogs place 20 units above it.
    const int listeHoyde = (hoyde - 80) * 3 / 5;
    auto* st = new QLabel(statusTekst, this);
    st->setGeometry(px(7, m_ex), px(40, m_ey), px(120, m_ex), px(10, m_ey));
    m_status = new QTableWidget(0, 0, this);
    m_status->setGeometry(px(7, m_ex), px(51, m_ey), px(bredde - 14, m_ex), px(listeHoyde, m_ey));
    m_status->verticalHeader()->hide();
    m_status->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_status->setSelectionMode(QAbstractItemView::NoSelection);
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemId(m_status, IDC_STATUS);
    auto* mt = new QLabel(QStringLiteral("Meldinger:"), this);
    mt->setGeometry(px(7, m_ex), px(56 + listeHoyde, m_ey), px(100, m_ex), px(10, m_ey));
    m_meldinger = new QListWidget(this);
    m_meldinger->setGeometry(px(7, m_ex), px(67 + listeHoyde, m_ey), px(bredde - 14, m_ex),
                             px(hoyde - 94 - listeHoyde, m_ey));
    setItemId(m_meldinger, IDC_MELDINGER);

    // Handle and view are in place before showEvent starts the worker, so its first report has
    // somewhere to go.
    Massiv_SettDialogVindu(static_cast<uint64_t>(id()));
    Massiv_PubliserVisning(std::make_shared<MatrMassivVisning>(this));
    setCursor(Qt::BusyCursor);
}

// Withdraws the view and the handle first, then ends a worker that is still running. The abort
// flag must be set before the join, or the join would wait for the whole run. Without the join,
// destroying a joinable std::thread would terminate the program.
cMatrMassivDialog::~cMatrMassivDialog()
{
    Massiv_PubliserVisning(nullptr);
    Massiv_SettDialogVindu(0);
    if (m_traad.joinable()) {
        Massiv_SettAvbrutt(true);
        m_traad.join();
    }
}

// The label sits 2 units lower than the field, to line up with the text inside it. The field
// starts where the label's width ends: x = 7 with a label of 66 puts it at 73. The dialog owns
// both widgets, so the returned pointer must not be deleted.
QLineEdit* cMatrMassivDialog::LagFelt(int id, const QString& etikett, int x, int y, int etikettBredde,
                                      int feltBredde, const std::u16string& tekst)
{
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    auto* l = new QLabel(etikett, this);
    l->setGeometry(px(x, m_ex), px(y + 2, m_ey), px(etikettBredde, m_ex), px(10, m_ey));
    auto* f = new QLineEdit(matrQ(tekst), this);
    f->setReadOnly(true);
    f->setGeometry(px(x + etikettBredde, m_ex), px(y, m_ey), px(feltBredde, m_ex), px(13, m_ey));
    setItemId(f, id);
    return f;
}

QPushButton* cMatrMassivDialog::LagKnapp(const QString& tekst, int id, int x, int y, int b)
{
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    auto* k = new QPushButton(tekst, this);
    k->setGeometry(px(x, m_ex), px(y, m_ey), px(b, m_ex), px(14, m_ey));
    bindCommand(k, id);
    setItemId(k, id);
    return k;
}

// Must run before the worker starts, as it also records which column each kind of cell belongs to.
// Returns the joined names that FyllStatusRader gives back.
std::u16string cMatrMassivDialog::ByggStatusliste(const std::vector<Kolonne>& kolonner)
{
    m_status->setColumnCount(static_cast<int>(kolonner.size()));
    QStringList titler;
    const int w = m_status->viewport()->width() > 0 ? m_status->width() - 4 : 400;
    // Clears all eight kinds first, so a kind this dialog has no column for maps to -1 and not to
    // a column registered earlier.
    for (int art = 1; art <= 8; ++art)
        Massiv_SettKolonne(art, -1);
    for (size_t i = 0; i < kolonner.size(); ++i) {
        const Kolonne& k = kolonner[i];
        titler << matrQ(k.tekst);
        // Never narrower than the column's title.
        const int tittel = m_status->horizontalHeader()->fontMetrics().horizontalAdvance(matrQ(k.tekst)) + 12;
        // Multiplies before dividing, as integer division would turn a fraction such as 1/8 into
        // 0. With w = 400 a share of 1/8 gives 50 pixels and 7/24 gives 116, unless the title
        // needs more.
        m_status->setColumnWidth(static_cast<int>(i), std::max(w * k.brokTeller / k.brokNevner, tittel));
        Massiv_SettKolonne(k.art, static_cast<int>(i));
    }
    m_status->setHorizontalHeaderLabels(titler);
    // "Melding" takes what the others leave.
    m_status->horizontalHeader()->setStretchLastSection(true);
    // Set before the rows are filled in, because LeggTilRad looks up the alignment of each column
    // here.
    m_hoyreJustert.clear();
    for (const Kolonne& k : kolonner)
        m_hoyreJustert.push_back(k.hoyre);
    std::u16string navnene;
    FyllStatusRader(&navnene);
    return navnene;
}

// Every column gets an item, blank ones too, because SettCelle writes only to cells that already
// have one.
void cMatrMassivDialog::LeggTilRad(const std::u16string& navn)
{
    const int rad = m_status->rowCount();
    m_status->insertRow(rad);
    for (int k = 0; k < m_status->columnCount(); ++k) {
        auto* celle = new QTableWidgetItem(k == 0 ? matrQ(navn) : QString());
        if (k < static_cast<int>(m_hoyreJustert.size()) && m_hoyreJustert[static_cast<size_t>(k)])
            celle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_status->setItem(rad, k, celle);
    }
}

// item() returns null for a row or column outside the table, including a column of -1, and such an
// update is dropped.
void cMatrMassivDialog::SettCelle(int rad, int kolonne, const std::u16string& tekst)
{
    if (QTableWidgetItem* c = m_status->item(rad, kolonne))
        c->setText(matrQ(tekst));
}

void cMatrMassivDialog::LeggTilMeldingslinje(const std::u16string& tekst)
{
    m_meldinger->addItem(matrQ(tekst));
    m_meldinger->scrollToBottom();
}

// A dialog can be shown more than once, and assigning to a std::thread that is still joinable
// would terminate the program, so m_startet lets the start happen only the first time.
void cMatrMassivDialog::showEvent(QShowEvent* e)
{
    plat::qt::Dialog::showEvent(e);
    if (m_startet || !m_arbeid)
        return;
    m_startet = true;
    try {
        m_traad = std::thread(m_arbeid);
    } catch (const std::system_error&) {
        // Reached when the system cannot create the thread. The result 0 makes the fetch return 0
        // and the store return false.
        HL_ModulMelding(u"KOVLA", 21, u"(AfxBeginThread)", u"");
        // Ended from the dialog's loop, which has not started yet.
        QMetaObject::invokeMethod(this, [this] { endDialog(0); }, Qt::QueuedConnection);
    }
}

// The message carries the value in wParam and the code in lParam, while AppMelding takes the code
// first; hence the swapped order.
intptr_t cMatrMassivDialog::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kMassivAppMelding) {
        AppMelding(lParam, wParam);
        return 0;
    }
    return plat::qt::Dialog::onMessage(message, wParam, lParam);
}

// Called from AppMelding on a final code. The join waits for whatever the worker does after
// posting that code. From here on m_ferdig makes onCancel in the derived dialogs close the window
// instead of asking for an abort.
void cMatrMassivDialog::TraadSlutt()
{
    if (m_traad.joinable())
        m_traad.join();
    m_ferdig = true;
    m_optatt = false;
    unsetCursor();
}
