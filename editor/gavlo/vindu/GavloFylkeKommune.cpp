/*
 * Builds the county and municipality trees and the question between two counties, and reads the
 * answer back from the widgets. A tree item carries its number as item data under one shared role,
 * so its text can be formatted freely and is not parsed for the number. The dialogs copy the
 * choice into members when OK is pressed; until then the getters give empty or 0. The cadastre
 * tree fetches a table of its own, from an installed source or else the portal, while the tree
 * dialog is given one by its caller.
 */
#include "GavloFylkeKommune.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "GavloQtHjelp.h"
#include "GavloTreBilder.h"
#include "Portal.h"
#include "UT_Tekst.h"

namespace {

constexpr int kFylkeNummerRolle = Qt::UserRole + 3;  // item data of the trees

FylkeKommuneKilde& fkKilde()
{
    // Created at the first call, so the source can be set at whatever point of the program's
    // start. Empty until then, which means the portal.
    static FylkeKommuneKilde kilde;
    return kilde;
}

// Dialog units of the dialog's font to pixels.
QSize fkStorrelse(const QWidget* w, int bredde, int hoyde)
{
    // Four horizontal units make one average character width, eight vertical units one font
    // height. Multiplying first keeps the fraction to the end: 161 units at a width of 6 give 966
    // / 4 = 241 pixels, while 161 / 4 * 6 would give 240.
    const QFontMetrics fm(w->font());
    return QSize(bredde * fm.averageCharWidth() / 4, hoyde * fm.height() / 8);
}

// OK (the default) and the cancel button at the right.
QHBoxLayout* fkKnapperad(plat::qt::Dialog* d, const QString& avbryt)
{
    // Has no parent yet; the caller must add it to a layout, which then takes ownership.
    auto* rad = new QHBoxLayout;
    rad->addStretch(1);
    const std::pair<QString, int> knapper[] = {{QStringLiteral("OK"), plat::qt::dialog::Ok},
                                               {avbryt, plat::qt::dialog::Cancel}};
    for (const auto& [tekst, id] : knapper) {
        auto* k = new QPushButton(tekst, d);
        d->bindCommand(k, id);
        d->setItemId(k, id);
        k->setDefault(id == plat::qt::dialog::Ok);
        rad->addWidget(k);
    }
    return rad;
}

} // namespace

dlgFilGavloFylkKomm::dlgFilGavloFylkKomm(const cFylkeKommuneListe& tabell, QWidget* parent)
    : plat::qt::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Velg fylke og/eller kommune"));
    resize(fkStorrelse(this, 161, 398));
    auto* lag = new QVBoxLayout(this);
    m_tre = new QTreeWidget(this);
    m_tre->setHeaderHidden(true);
    setItemId(m_tre, IDC_TRE);
    lag->addWidget(m_tre, 1);
    lag->addLayout(fkKnapperad(this, QStringLiteral("Avbryt")));
    for (const cFylke& f : tabell.fylker) {
        // The number can come in the short or the four-digit form, so both are tested.
        if (f.fylkesnummer == 99 || f.fylkesnummer == 9900)
            continue;
        auto* fylke = new QTreeWidgetItem(m_tre, QStringList(TilQString(f.fylkesnavn)));
        fylke->setData(0, kFylkeNummerRolle, f.fylkesnummer);
        for (const cKommune& k : f.kommuner) {
            auto* kommune = new QTreeWidgetItem(fylke, QStringList(TilQString(k.kommunenavn)));
            kommune->setData(0, kFylkeNummerRolle, k.kommunenummer);
        }
    }
}

// In Qt an item can be current without being selected, so both are asked before the choice is
// taken. Otherwise name and number stay empty and 0, and the dialog still closes with OK.
void dlgFilGavloFylkKomm::onOk()
{
    if (const QTreeWidgetItem* i = m_tre->currentItem(); i && i->isSelected()) {
        m_navn = GavloTilU(i->text(0));
        m_nummer = i->data(0, kFylkeNummerRolle).toInt();
    }
    plat::qt::Dialog::onOk();
}

// The county names are kept as copies, because the views need not be valid any more when onOk
// reads them.
dlgFilGavloFylkVelg::dlgFilGavloFylkVelg(std::u16string_view kommune, std::u16string_view fylke1,
                                         std::u16string_view fylke2, int valg, QWidget* parent)
    : plat::qt::Dialog(parent), m_fylkenavn1(fylke1), m_fylkenavn2(fylke2)
{
    setWindowTitle(QStringLiteral("Velg fylke"));
    setMinimumSize(fkStorrelse(this, 214, 61));
    auto* lag = new QVBoxLayout(this);
    m_gruppe = new QGroupBox(QStringLiteral("Valg av fylke for ") + TilQString(kommune) + QStringLiteral(" kommune"), this);
    setItemId(m_gruppe, IDC_GRUPPE);
    auto* g = new QVBoxLayout(m_gruppe);
    m_fylke1 = new QRadioButton(TilQString(fylke1), m_gruppe);
    m_fylke2 = new QRadioButton(TilQString(fylke2), m_gruppe);
    setItemId(m_fylke1, IDC_FYLKE1);
    setItemId(m_fylke2, IDC_FYLKE2);
    g->addWidget(m_fylke1);
    g->addWidget(m_fylke2);
    // Any other choice (-1) leaves both open: OK then chooses no county.
    if (valg == 0 || valg == 1)
        (valg == 1 ? m_fylke2 : m_fylke1)->setChecked(true);
    lag->addWidget(m_gruppe);
    lag->addLayout(fkKnapperad(this, QStringLiteral("Avbryt")));
}

void dlgFilGavloFylkVelg::onOk()
{
    m_valgt = m_fylke2->isChecked() ? m_fylkenavn2 : m_fylke1->isChecked() ? m_fylkenavn1 : std::u16string();
    plat::qt::Dialog::onOk();
}

std::u16string dlgFilGavloFylkVelg::HentValgtFylke()
{
    m_valgt = UT_StoreBokstaverStreng(m_valgt);
    return m_valgt;
}

// An empty function brings back the look-up through the portal.
void SettFylkeKommuneKilde(FylkeKommuneKilde kilde)
{
    fkKilde() = std::move(kilde);
}

// Short numbers are scaled up, four-digit ones stay: 3 becomes 300, and both 46 and 4600 end as
// 4600. FyllFylkeKommuneTre can therefore leave out counties by testing one form only.
int32_t FylkeTreNummer(int32_t fylkesnummer)
{
    return fylkesnummer < 100 ? fylkesnummer * 100 : fylkesnummer;
}

bool FyllFylkeKommuneTre(QTreeWidget* tre)
{
    GavloVent vent;
    cFylkeKommuneListe tabell;
    // The returned count is not used: a table that stays empty simply adds no items below.
    if (fkKilde())
        fkKilde()(tabell);
    else
        HentFylkerKommuner(tabell);
    const qreal skala = GavloBildeskala(tre);
    const QIcon fylkeBilde = GavloOppgaveBilde(0, skala), kommuneBilde = GavloOppgaveBilde(2, skala);
    for (const cFylke& f : tabell.fylker) {
        const int32_t nr = FylkeTreNummer(f.fylkesnummer);
        if (nr == 2100 || nr == 9900)
            continue;
        auto* fylke = new QTreeWidgetItem(tre, QStringList(TilQString(f.fylkesnavn)));
        fylke->setIcon(0, fylkeBilde);
        fylke->setData(0, kFylkeNummerRolle, nr);
        for (const cKommune& k : f.kommuner) {
            // Four digits before the hyphen: "0301-Oslo".
            const QString tekst = QStringLiteral("%1-%2").arg(k.kommunenummer, 4, 10, QLatin1Char('0')).arg(TilQString(k.kommunenavn));
            auto* kommune = new QTreeWidgetItem(fylke, QStringList(tekst));
            kommune->setIcon(0, kommuneBilde);
            kommune->setData(0, kFylkeNummerRolle, k.kommunenummer);
        }
    }
    return true;
}
