#include "dlgFilGavloSSRAdrSokRes.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {

QString treffQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace

dlgFilGavloSSRAdrSokRes::dlgFilGavloSSRAdrSokRes(const std::vector<cStedsnavnTreff>& treff, QWidget* parent)
    : plat::qt::Dialog(parent)
{
    Bygg({{u"Navn", 0.2}, {u"Kommune", 0.2}, {u"Navnetype", 0.3}}, static_cast<int>(treff.size()));
    for (int i = 0; i < static_cast<int>(treff.size()); ++i) {
        const cStedsnavnTreff& t = treff[static_cast<size_t>(i)];
        SettCelle(i, 0, treffQ(t.skrivemaate));
        SettCelle(i, 1, treffQ(t.kommunenavn));
        SettCelle(i, 2, treffQ(t.navneobjekttype));
    }
}

dlgFilGavloSSRAdrSokRes::dlgFilGavloSSRAdrSokRes(const std::vector<cAdresseTreff>& treff, QWidget* parent)
    : plat::qt::Dialog(parent)
{
    Bygg({{u"Kommune", 0.2}, {u"Gatenavn", 0.3}, {u"Husnummer", 0.15}, {u"Husbokstav", 0.15}},
         static_cast<int>(treff.size()));
    for (int i = 0; i < static_cast<int>(treff.size()); ++i) {
        const cAdresseTreff& t = treff[static_cast<size_t>(i)];
        SettCelle(i, 0, treffQ(t.kommunenavn));
        SettCelle(i, 1, treffQ(t.adressenavn));
        SettCelle(i, 2, QString::number(t.nummer));
        SettCelle(i, 3, treffQ(t.bokstav));
    }
}

dlgFilGavloSSRAdrSokRes::dlgFilGavloSSRAdrSokRes(const std::vector<cEiendomTreff>& treff, QWidget* parent)
    : plat::qt::Dialog(parent)
{
    Bygg({{u"Kommnr", 0.098},
          {u"GNR", 0.063},
          {u"BNR", 0.063},
          {u"FNR", 0.063},
          {u"SNR", 0.063},
          {u"Ksys", 0.056},
          {u"Nord", 0.094},
          {u"Øst", 0.081},
          {u"Hovedområde", 0.14},
          {u"Objtype", 0.288}},
         static_cast<int>(treff.size()));
    for (int i = 0; i < static_cast<int>(treff.size()); ++i) {
        const cEiendomTreff& t = treff[static_cast<size_t>(i)];
        SettCelle(i, 0, treffQ(t.kommunenummer));
        SettCelle(i, 1, QString::number(t.gardsnummer));
        SettCelle(i, 2, QString::number(t.bruksnummer));
        SettCelle(i, 3, QString::number(t.festenummer));
        SettCelle(i, 4, QString::number(t.seksjonsnummer));
        SettCelle(i, 5, QString::number(t.koordsys));
        SettCelle(i, 6, QString::number(t.nord, 'f', 0));
        SettCelle(i, 7, QString::number(t.ost, 'f', 0));
        SettCelle(i, 8, t.hovedomraade ? QStringLiteral("Ja") : QStringLiteral("Nei"));
        SettCelle(i, 9, treffQ(t.objekttype));
    }
}

void dlgFilGavloSSRAdrSokRes::Bygg(const std::vector<Kolonne>& kolonner, int rader)
{
    setWindowTitle(QStringLiteral("Valg av forekomst"));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    resize(px(420, ex), px(180, ey));

    auto* etikett = new QLabel(QStringLiteral("Søkeresultat:"), this);
    etikett->setGeometry(px(7, ex), px(7, ey), px(100, ex), px(10, ey));
    setItemId(etikett, IDC_ETIKETT);

    m_liste = new QTableWidget(rader, static_cast<int>(kolonner.size()), this);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setShowGrid(true);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    m_liste->setWordWrap(false);
    m_liste->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_liste->horizontalHeader()->setStretchLastSection(false);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemId(m_liste, IDC_LISTE);
    QStringList titler;
    for (const Kolonne& k : kolonner) {
        titler << QString::fromUtf16(k.tittel);
        m_andeler.push_back(k.andel);
    }
    m_liste->setHorizontalHeaderLabels(titler);
    // A double click uses the row.
    QObject::connect(m_liste, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    auto* bruk = new QPushButton(QStringLiteral("Bruk"), this);
    bruk->setDefault(true);
    bindCommand(bruk, plat::qt::dialog::Ok);
    setItemId(bruk, plat::qt::dialog::Ok);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    setItemId(avbryt, plat::qt::dialog::Cancel);
    TilpassBredder();
}

void dlgFilGavloSSRAdrSokRes::SettCelle(int rad, int kolonne, const QString& tekst)
{
    auto* celle = new QTableWidgetItem(tekst);
    celle->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_liste->setItem(rad, kolonne, celle);
}

void dlgFilGavloSSRAdrSokRes::resizeEvent(QResizeEvent* e)
{
    plat::qt::Dialog::resizeEvent(e);
    TilpassBredder();
}

void dlgFilGavloSSRAdrSokRes::TilpassBredder()
{
    if (!m_liste)
        return;
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    const int knappH = px(14, ey), marg = px(7, ex);
    m_liste->setGeometry(marg, px(19, ey), width() - 2 * marg, height() - px(19, ey) - knappH - 2 * marg);
    if (QWidget* bruk = item(plat::qt::dialog::Ok))
        bruk->setGeometry(width() - marg - 2 * px(50, ex) - px(4, ex), height() - marg - knappH, px(50, ex), knappH);
    if (QWidget* avbryt = item(plat::qt::dialog::Cancel))
        avbryt->setGeometry(width() - marg - px(50, ex), height() - marg - knappH, px(50, ex), knappH);
    const int bredde = m_liste->width();
    for (size_t k = 0; k < m_andeler.size(); ++k)
        m_liste->setColumnWidth(static_cast<int>(k), static_cast<int>(bredde * m_andeler[k]));
}

void dlgFilGavloSSRAdrSokRes::onOk()
{
    // The last selected row (single selection: the one).
    m_valgt = -1;
    const QList<QTableWidgetSelectionRange> utvalg = m_liste->selectedRanges();
    if (!utvalg.isEmpty())
        m_valgt = utvalg.back().bottomRow();
    plat::qt::Dialog::onOk();
}
