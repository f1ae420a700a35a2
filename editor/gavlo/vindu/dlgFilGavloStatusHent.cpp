#include "dlgFilGavloStatusHent.h"

#include <QtCore/QPointer>

#include <system_error>
#include <vector>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "GavloFlagg.h"
#include "GavloOppgaver.h"
#include "GavloStatus.h"
#include "HL_Melding.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "UiThread.h"
#include "Window.h"

namespace {

QString statusQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The write-back dialog's columns.
int statusKolonneTilbake(GavloKolonne k)
{
    switch (k) {
    case GavloKolonne::Ny:
        return 1;
    case GavloKolonne::Endret:
        return 2;
    case GavloKolonne::Slettet:
        return 3;
    case GavloKolonne::Kontroll:
        return 4;
    case GavloKolonne::LoggPaa:
        return 5;
    case GavloKolonne::SosUt:
        return 6;
    case GavloKolonne::BaseUt:
        return 7;
    case GavloKolonne::Melding:
        return 8;
    default:
        return -1;
    }
}

// The fetch dialog's columns.
int statusKolonne(GavloKolonne k, bool tilbake)
{
    if (tilbake)
        return statusKolonneTilbake(k);
    switch (k) {
    case GavloKolonne::LoggPaa:
        return 1;
    case GavloKolonne::Base:
        return 2;
    case GavloKolonne::Overfort:
        return 3;
    case GavloKolonne::TilZozo:
        return 4;
    case GavloKolonne::Ferdig:
        return 5;
    case GavloKolonne::Melding:
        return 6;
    default:
        return -1;
    }
}

// The published view: every call is posted to the dialog, which may be gone.
class StatusHentVisning final : public GavloStatusVisning {
public:
    StatusHentVisning(dlgFilGavloStatusHent* d, bool tilbake) : m_d(d), m_tilbake(tilbake) {}
    void Rader(const std::vector<std::u16string>& arkiver) override
    {
        post([a = arkiver](dlgFilGavloStatusHent& d) { d.SettRader(a); });
    }
    void Celle(std::u16string_view arkiv, GavloKolonne k, std::u16string_view tekst) override
    {
        const int kol = statusKolonne(k, m_tilbake);
        if (kol < 0)
            return;
        post([a = std::u16string(arkiv), kol, t = std::u16string(tekst)](dlgFilGavloStatusHent& d) {
            d.SettCelle(a, kol, t);
        });
    }
    void TomHvis(std::u16string_view arkiv, GavloKolonne k, std::u16string_view hvis) override
    {
        const int kol = statusKolonne(k, m_tilbake);
        if (kol >= 0)
            post([a = std::u16string(arkiv), kol, h = std::u16string(hvis)](dlgFilGavloStatusHent& d) {
                d.TomHvis(a, kol, h);
            });
    }
    void Melding(std::u16string_view tekst) override
    {
        post([t = std::u16string(tekst)](dlgFilGavloStatusHent& d) { d.LeggTilMelding(t); });
    }
    void DataHentet() override
    {
        post([](dlgFilGavloStatusHent& d) { d.DataHentet(); });
    }
    void Ferdig(bool feilet) override
    {
        post([feilet](dlgFilGavloStatusHent& d) { d.TraadFerdig(feilet); });
    }
    void SisteporsjonPaagaar() override
    {
        post([](dlgFilGavloStatusHent& d) { d.SisteporsjonPaagaar(); });
    }

private:
    template <class F>
    void post(F&& f)
    {
        plat::qt::postToUiThread([d = m_d, f = std::forward<F>(f)]() {
            if (d)
                f(*d);
        });
    }
    QPointer<dlgFilGavloStatusHent> m_d;
    bool m_tilbake;
};

} // namespace

dlgFilGavloStatusHent::dlgFilGavloStatusHent(std::function<void()> arbeid, QWidget* parent, bool tilbake)
    : plat::qt::Dialog(parent), m_arbeid(std::move(arbeid)), m_tilbake(tilbake)
{
    setWindowTitle(tilbake ? QStringLiteral("Overfører data til Gavlo") : QStringLiteral("Overfører data fra Gavlo"));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    setFixedSize(px(420, ex), px(250, ey));

    auto* oppgaveTekst = new QLabel(QStringLiteral("Oppgave / Profil :"), this);
    oppgaveTekst->setGeometry(px(7, ex), px(9, ey), px(75, ex), px(10, ey));
    auto* oppgave = new QLineEdit(this);
    oppgave->setReadOnly(true);
    oppgave->setGeometry(px(85, ex), px(7, ey), px(280, ex), px(13, ey));
    std::u16string navn;
    if (HentOppgavenavn(&navn))
        oppgave->setText(statusQ(navn));
    setItemId(oppgave, IDC_OPPGAVE);

    auto* statusTekst = new QLabel(QStringLiteral("Overføringsstatus:"), this);
    statusTekst->setGeometry(px(7, ex), px(26, ey), px(100, ex), px(10, ey));
    const int kolonner = tilbake ? 9 : 7;
    m_status = new QTableWidget(0, kolonner, this);
    m_status->setGeometry(px(7, ex), px(37, ey), px(406, ex), px(100, ey));
    if (tilbake)
        m_status->setHorizontalHeaderLabels({QStringLiteral("Arkiv"), QStringLiteral("Ny"), QStringLiteral("Endret"),
                                             QStringLiteral("Slettet"), QStringLiteral("Kontroll"),
                                             QStringLiteral("Logg på"), QStringLiteral("SOS=>"), QStringLiteral("Base"),
                                             QStringLiteral("Melding")});
    else
        m_status->setHorizontalHeaderLabels({QStringLiteral("Arkiv"), QStringLiteral("Logg på"),
                                             QStringLiteral("Base"), QStringLiteral("Overført"),
                                             QStringLiteral("==>ZOZO"), QStringLiteral("Ferdig"),
                                             QStringLiteral("Melding")});
    m_status->verticalHeader()->hide();
    m_status->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int w = m_status->viewport()->width() > 0 ? px(404, ex) : 400;
    const std::vector<int> bredder = tilbake ? std::vector<int>{w / 6, w / 12, w / 12, w / 12, w / 12, w / 12, w / 12,
                                                                w / 12, w / 4}
                                             : std::vector<int>{w / 6, w / 10, w / 12, w / 12, w / 8, w / 12, w / 3};
    for (int i = 0; i < kolonner; ++i)
        m_status->setColumnWidth(i, bredder[static_cast<size_t>(i)]);
    setItemId(m_status, IDC_STATUS);
    // One row per archive of the task.
    std::vector<std::u16string> arkiver;
    for (const GavloArkiv& a : Gavlo_Arkiver())
        arkiver.push_back(a.visningsnavn);
    SettRader(arkiver);

    auto* meldTekst = new QLabel(QStringLiteral("Meldinger:"), this);
    meldTekst->setGeometry(px(7, ex), px(142, ey), px(100, ex), px(10, ey));
    m_meldinger = new QListWidget(this);
    m_meldinger->setGeometry(px(7, ex), px(153, ey), px(406, ex), px(70, ey));
    setItemId(m_meldinger, IDC_MELDINGER);

    m_aapne = new QPushButton(tilbake ? QStringLiteral("Ferdig") : QStringLiteral("Åpne uttrekk"), this);
    m_aapne->setGeometry(px(200, ex), px(229, ey), px(66, ex), px(14, ey));
    m_aapne->setDefault(true);
    m_aapne->setEnabled(false);
    bindCommand(m_aapne, plat::qt::dialog::Ok);
    m_avslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    m_avslutt->setGeometry(px(272, ex), px(229, ey), px(66, ex), px(14, ey));
    m_avslutt->setEnabled(false);
    bindCommand(m_avslutt, IDC_AVSLUTT);
    m_avslutt->setVisible(!tilbake);
    m_avbryt = new QPushButton(QStringLiteral("Avbryt overføring"), this);
    m_avbryt->setGeometry(px(344, ex), px(229, ey), px(69, ex), px(14, ey));
    bindCommand(m_avbryt, plat::qt::dialog::Cancel);

    Gavlo_SettStatusErTilbake(tilbake);
    Gavlo_SettAvbrudd(false);
    Gavlo_SettFeil(false);
    Gavlo_PubliserStatus(std::make_shared<StatusHentVisning>(this, tilbake));
    setCursor(Qt::BusyCursor);
}

dlgFilGavloStatusHent::~dlgFilGavloStatusHent()
{
    Gavlo_PubliserStatus(nullptr);
    if (m_traad.joinable()) {
        Gavlo_SettAvbrudd(true);
        m_traad.join();
    }
}

void dlgFilGavloStatusHent::showEvent(QShowEvent* e)
{
    plat::qt::Dialog::showEvent(e);
    if (m_startet || !m_arbeid)
        return;
    m_startet = true;
    try {
        m_traad = LagTraad(m_arbeid);
    } catch (const std::system_error&) {
        HL_ModulMelding(u"KOVLA", 21, u"(AfxBeginThread)", u"");
        // Ended from the dialog's loop: ended here, before the loop runs,
        // the loop would wait for ever.
        QMetaObject::invokeMethod(this, [this] { endDialog(kFeilet); }, Qt::QueuedConnection);
    }
}

std::thread dlgFilGavloStatusHent::LagTraad(std::function<void()> arbeid)
{
    return std::thread(std::move(arbeid));
}

void dlgFilGavloStatusHent::SettRader(const std::vector<std::u16string>& arkiver)
{
    m_status->setRowCount(0);
    m_rader.clear();
    std::u16string oppgave;
    if (HentOppgavenavn(&oppgave))
        if (auto* felt = findChild<QLineEdit*>())
            felt->setText(statusQ(oppgave));
    const int kolonner = m_status->columnCount();
    for (const std::u16string& navn : arkiver) {
        const int rad = m_status->rowCount();
        m_status->insertRow(rad);
        m_status->setItem(rad, 0, new QTableWidgetItem(statusQ(navn)));
        for (int k = 1; k < kolonner; ++k) {
            auto* celle = new QTableWidgetItem();
            if (m_tilbake ? (k <= 4 || k == 6) : (k >= 3 && k <= 5))
                celle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_status->setItem(rad, k, celle);
        }
        // A repeated name keeps its last row.
        m_rader[navn] = rad;
    }
}

void dlgFilGavloStatusHent::SettCelle(const std::u16string& arkiv, int kolonne, const std::u16string& tekst)
{
    const auto r = m_rader.find(arkiv);
    if (r != m_rader.end())
        m_status->item(r->second, kolonne)->setText(statusQ(tekst));
}

void dlgFilGavloStatusHent::TomHvis(const std::u16string& arkiv, int kolonne, const std::u16string& hvis)
{
    const auto r = m_rader.find(arkiv);
    if (r != m_rader.end() && m_status->item(r->second, kolonne)->text() == statusQ(hvis))
        m_status->item(r->second, kolonne)->setText(QString());
}

void dlgFilGavloStatusHent::LeggTilMelding(const std::u16string& tekst)
{
    m_meldinger->addItem(statusQ(tekst));
    m_meldinger->scrollToBottom();
}

void dlgFilGavloStatusHent::TraadFerdig(bool feilet)
{
    if (m_traad.joinable())
        m_traad.join();
    m_ferdig = true;
    m_feilet = feilet;
    m_avbryt->hide();
    // The extract opens only when it fetched data.
    m_aapne->setEnabled(m_tilbake || (!feilet && m_data));
    m_avslutt->setEnabled(true);
    unsetCursor();
    if (MakroKjorer())
        onCommand(feilet && !m_tilbake ? IDC_AVSLUTT : plat::qt::dialog::Ok, 0);
}

void dlgFilGavloStatusHent::SisteporsjonPaagaar()
{
    // The last portion carries the commit: it is not to be interrupted.
    m_avbryt->setEnabled(false);
}

void dlgFilGavloStatusHent::onOk()
{
    if (!m_ferdig)
        return;
    if (m_tilbake)
        endDialog(m_feilet || m_avbrutt ? kFeilet : 1);
    else
        endDialog(m_avbrutt ? kFeilet : 1);
}

void dlgFilGavloStatusHent::onCancel()
{
    // Escape and the close box once the thread has reported: "Avbryt
    // overføring" is gone, the window closes as its closing button does. As
    // a failure it would have the extract undone and its locks given away.
    if (m_ferdig) {
        if (m_tilbake)
            onOk();
        else
            onCommand(IDC_AVSLUTT, 0);
        return;
    }
    // The last portion carries the commit: Escape does not interrupt it
    // either.
    if (!m_avbryt->isEnabled())
        return;
    // The thread decides when to stop; it always reports.
    m_avbrutt = true;
    Gavlo_SettAvbrudd(true);
    LeggTilMelding(m_tilbake ? u"Avbryter tilbakelagring / venter på forbindelse med tjener..."
                             : u"Avbryter uttrekk / venter på forbindelse med tjener...");
}

void dlgFilGavloStatusHent::onCommand(int id, int notification)
{
    if (id == IDC_AVSLUTT) {
        if (m_ferdig)
            endDialog(m_feilet ? kFeilet : kAvsluttet);
        return;
    }
    plat::qt::Dialog::onCommand(id, notification);
}

void Gavlo_KjorLagreStatusdialog(const std::function<void()>& arbeid)
{
    plat::qt::runModal([&] {
        QWidget* eier = QApplication::activeModalWidget();
        if (!eier)
            eier = qobject_cast<QWidget*>(
                plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
        dlgFilGavloStatusHent dlg(arbeid, eier, true);
        return plat::qt::execDialog(dlg);
    });
}

int Gavlo_KjorStatusdialog(const std::function<void()>& arbeid)
{
    return plat::qt::runModal([&] {
        QWidget* eier =
            qobject_cast<QWidget*>(plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
        dlgFilGavloStatusHent dlg(arbeid, eier);
        const int r = plat::qt::execDialog(dlg);
        return r == 1 ? 1 : r == dlgFilGavloStatusHent::kAvsluttet ? 2 : 0;
    });
}
