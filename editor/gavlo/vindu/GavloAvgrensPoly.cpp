/*
 * Lets the user limit the extract by polygons read from a file, either from a list of polygon
 * types or from a file, property and value given by hand. Both pages copy their controls into
 * members with LesKontroller, read the matching surfaces with a buffer in the pane's working
 * coordinate system, and hand the result to the pane through polyGiOmraade. On the first page the
 * type decides the file and attribute, which must be in place before the polygon list is filled
 * and a region made. The second page fills its lists when they are opened and marks them outdated
 * when what they depend on changes.
 */
#include "GavloAvgrensPoly.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <ogr_geometry.h>

#include <algorithm>

#include "AppVerktoy.h"
#include "GavloOmraade.h"
#include "GavloQtHjelp.h"
#include "GavloPolygonfil.h"
#include "SorterStrengTabell.h"
#include "cAapneFilDialog.h"
#include "cRegion.h"

namespace {

// Used both by the field's validator and by polyLesBuffer. It fits in an int, so the casts in the
// HentBuffer methods lose nothing.
constexpr long kPolyMaksBuffer = 9999999;

// A combo box that tells before its list opens.
class GavloPolyKombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs before the list is shown, so it can still replace the entries. May be left empty.
    std::function<void()> foerApning;
    void showPopup() override
    {
        if (foerApning)
            foerApning();
        QComboBox::showPopup();
    }
};

QLineEdit* polyBufferFelt(QWidget* forelder)
{
    auto* e = new QLineEdit(QStringLiteral("0"), forelder);
    // A validator lets unfinished input such as an empty field stand, so polyLesBuffer limits the
    // value once more.
    e->setValidator(new QIntValidator(0, static_cast<int>(kPolyMaksBuffer), e));
    return e;
}

long polyLesBuffer(const QLineEdit* e)
{
    // Text that is not a number reads as 0. Otherwise -5 becomes 0 and 12000000 becomes 9999999.
    return std::clamp(e->text().trimmed().toLong(), 0L, kPolyMaksBuffer);
}

// Hull when several surfaces were found, the rectangle on request, then to
// the pane; the number of surfaces found.
int polyGiOmraade(IGavloAvgrensMottaker& panel, cRegion& region, bool rektangel)
{
    // Counted before the hull is made, since that reshapes the region: with three surfaces the
    // pane gets their hull and the caller still gets 3. A region without geometry counts as 0 and
    // is handed over all the same.
    const OGRMultiPolygon* g = region.HentGeometri();
    const int antall = g ? g->getNumGeometries() : 0;
    if (antall > 1)
        GjorKonveks(region);
    if (rektangel)
        GjorRektangel(region);
    panel.SettAvgrensning(region);
    return antall;
}

// Replaces a combo box's list, keeping what is typed in it.
void polyFyllKombo(QComboBox* kombo, const std::vector<std::u16string>& tekster)
{
    // Refilling would otherwise signal text and index changes, and on the second page those mark
    // the value list as outdated although the user changed nothing.
    const QSignalBlocker blokk(kombo);
    const QString tekst = kombo->currentText();
    kombo->clear();
    for (const std::u16string& t : tekster)
        kombo->addItem(TilQString(t));
    // Adding to an empty combo box makes its first entry current, so the choice is removed before
    // the typed text is put back.
    kombo->setCurrentIndex(-1);
    kombo->setEditText(tekst);
}

} // namespace

// ---------------------------------------------------------------- "Velg polygon"

CDlgGAVLOAvgrensListePoly::CDlgGAVLOAvgrensListePoly(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    m_typer = new QComboBox(this);
    m_polygoner = new QListWidget(this);
    m_polygoner->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_bufferFelt = polyBufferFelt(this);
    m_omskrevetBoks = new QCheckBox(QStringLiteral("Omskrevet"), this);
    auto etikett = [this](const QString& tekst, QWidget* til) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(til);
        return l;
    };
    grid->addWidget(etikett(QStringLiteral("Type polygon:"), m_typer), 0, 0);
    grid->addWidget(m_typer, 0, 1);
    grid->addWidget(etikett(QStringLiteral("Polygon(er):"), m_polygoner), 1, 0, Qt::AlignTop);
    grid->addWidget(m_polygoner, 1, 1);
    grid->addWidget(etikett(QStringLiteral("Buffersone (meter):"), m_bufferFelt), 2, 0);
    grid->addWidget(m_bufferFelt, 2, 1);
    grid->addWidget(m_omskrevetBoks, 3, 1);
    grid->setRowStretch(1, 1);

    // activated comes from the user's choice only, so setting the index from LesPolygontyper does
    // not run the handler.
    QObject::connect(m_typer, &QComboBox::activated, this, [this] { OnTypeValgt(); });
    // The order matters: LagRegion works from m_buffer and m_valgte, not from the controls, so
    // both must be refreshed first.
    QObject::connect(m_polygoner, &QListWidget::itemSelectionChanged, this, [this] {
        LesKontroller();
        ByggValgte();
        LagRegion();
    });
    QObject::connect(m_omskrevetBoks, &QCheckBox::clicked, this, [this] { OnOmskrevet(); });
    QObject::connect(m_bufferFelt, &QLineEdit::editingFinished, this, [this] {
        if (m_bufferFelt->text().trimmed().isEmpty())
            m_bufferFelt->setText(QStringLiteral("0"));
        LesKontroller();
        ByggValgte();
        LagRegion();
    });
}

void CDlgGAVLOAvgrensListePoly::LesKontroller()
{
    m_buffer = polyLesBuffer(m_bufferFelt);
    m_omskrevet = m_omskrevetBoks->isChecked() ? 1 : 0;
    // An empty type list (the file could not be read) keeps the chosen type.
    if (m_typer->currentIndex() >= 0)
        m_type = GavloTilU(m_typer->currentText());
}

bool CDlgGAVLOAvgrensListePoly::FinnValgtType(bool fyllTypeliste)
{
    // Emptied first, so that an unreadable type file or an unknown type does not leave the
    // previous type's polygon file in use. FyllPolygonliste then shows an empty list.
    m_polygonfil.clear();
    std::vector<std::u16string> oppforinger;
    if (!LesPolygontypefil(m_typefil, oppforinger))
        return false;
    const std::vector<Polygontype> typer = TolkPolygontyper(oppforinger);
    // Entries are added to what the combo box holds, so the caller must have emptied it.
    if (fyllTypeliste) {
        const QSignalBlocker blokk(m_typer);
        for (const Polygontype& t : typer)
            m_typer->addItem(TilQString(t.type));
    }
    if (const Polygontype* t = FinnPolygontype(typer, m_type)) {
        m_attributt = t->attributt;
        if (!t->seksjon.empty())
            m_polygonfil = KlargjorPolygonfil(t->seksjon);
    }
    // True says that the type file was read, not that m_type was found in it.
    return true;
}

// Reloads the types and polygons and selects the remembered names again. It makes no region and
// does not call the pane.
void CDlgGAVLOAvgrensListePoly::LesPolygontyper()
{
    GavloVent vent;
    m_typefil = HentKartTjenesterKatalog() + kPolygontypefil;
    {
        const QSignalBlocker blokk(m_typer);
        // With no current entry left, LesKontroller keeps m_type, so the chosen type survives even
        // if the file cannot be read.
        m_typer->clear();
    }
    if (!FinnValgtType(true))
        return;
    {
        const QSignalBlocker blokk(m_typer);
        // Gives -1, and so no current entry, when no type in the list starts with the remembered
        // one.
        m_typer->setCurrentIndex(m_typer->findText(TilQString(m_type), Qt::MatchStartsWith));
    }
    if (m_type.empty() || m_attributt.empty())
        return;
    FyllPolygonliste();
    // Selecting rows would otherwise run the selection handler, whose ByggValgte empties m_valgte
    // while the loop below is going through it.
    const QSignalBlocker blokk(m_polygoner);
    QListWidgetItem* forste = nullptr;
    for (const std::u16string& navn : m_valgte) {
        const QString n = TilQString(navn);
        for (int i = 0; i < m_polygoner->count(); ++i) {
            QListWidgetItem* item = m_polygoner->item(i);
            if (item->text().compare(n, Qt::CaseInsensitive) == 0) {
                item->setSelected(true);
                // Holds the row found for the first name in m_valgte, where ByggValgte puts the
                // name of the lowest selected row.
                if (!forste)
                    forste = item;
                // Of several rows with the same name only the first is selected.
                break;
            }
        }
    }
    if (forste)
        m_polygoner->scrollToItem(forste, QAbstractItemView::PositionAtTop);
}

// Returns -1 when the file or the attribute is missing, otherwise what LesPolygonVerdier reports.
// The old names are removed in either case.
int CDlgGAVLOAvgrensListePoly::FyllPolygonliste()
{
    int koordsys = -1;
    std::vector<std::u16string> navn;
    if (!m_polygonfil.empty() && !m_attributt.empty()) {
        GavloVent vent;
        koordsys = LesPolygonVerdier(m_polygonfil, m_attributt, navn);
    }
    // Emptying the list also drops its selection. The handler must not see that, since it would
    // clear the names that LesPolygontyper restores afterwards.
    const QSignalBlocker blokk(m_polygoner);
    m_polygoner->clear();
    for (const std::u16string& n : navn)
        m_polygoner->addItem(TilQString(n));
    return koordsys;
}

int CDlgGAVLOAvgrensListePoly::AntallValgte() const
{
    // Asks the list and not m_valgte, which can still hold names after the list has been refilled
    // without a selection.
    return static_cast<int>(m_polygoner->selectedItems().size());
}

int CDlgGAVLOAvgrensListePoly::HentBuffer()
{
    LesKontroller();
    return static_cast<int>(m_buffer);
}

void CDlgGAVLOAvgrensListePoly::HentParametre(QString& parameter1, QString& parameter2)
{
    LesKontroller();
    parameter1 = TilQString(m_type);
    std::u16string navn;
    for (const std::u16string& n : m_valgte)
        navn += (navn.empty() ? u"" : u", L") + UtenStjerner(n);
    parameter2 = TilQString(navn);
}

void CDlgGAVLOAvgrensListePoly::OnTypeValgt()
{
    GavloVent vent;
    LesKontroller();
    if (m_typer->currentIndex() >= 0)
        m_type = GavloTilU(m_typer->currentText());
    // The type list is already filled; passing true would add all the types a second time.
    FinnValgtType(false);
    FyllPolygonliste();
    // The refilled list has nothing selected, so the pane must test its OK again even though no
    // new area is made.
    panel_.AvgrensningEndret();
}

void CDlgGAVLOAvgrensListePoly::ByggValgte()
{
    // From the last selected to the first.
    std::vector<int> rader;
    for (const QListWidgetItem* i : m_polygoner->selectedItems())
        rader.push_back(m_polygoner->row(i));
    // The order of selectedItems is not relied on. Sorting through the reverse iterators gives
    // falling row numbers: rows 2, 7 and 4 become 7, 4, 2.
    std::sort(rader.rbegin(), rader.rend());
    m_valgte.clear();
    for (int r : rader)
        m_valgte.push_back(GavloTilU(m_polygoner->item(r)->text()));
}

void CDlgGAVLOAvgrensListePoly::LagRegion()
{
    std::vector<std::u16string> navn;
    for (const std::u16string& n : m_valgte)
        navn.push_back(UtenStjerner(n));
    cRegion region;
    if (!LesPolygonerFraFil(m_polygonfil, m_attributt, navn, static_cast<double>(m_buffer), region,
                            panel_.HentArbeidsKoordsys())) {
        // The pane keeps its area; its OK test follows the selection.
        panel_.AvgrensningEndret();
        return;
    }
    polyGiOmraade(panel_, region, m_omskrevetIKraft != 0);
}

void CDlgGAVLOAvgrensListePoly::OnOmskrevet()
{
    LesKontroller();
    // LagRegion uses this value and not the check box, so it has to be set before the region is
    // made again.
    m_omskrevetIKraft = m_omskrevet;
    LagRegion();
}

// ---------------------------------------------------------------- "Polygon fra fil"

CDlgGAVLOAvgrensFilPoly::CDlgGAVLOAvgrensFilPoly(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder), m_startmappe(TilQString(HentArbeidskatalog()))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    m_bufferFelt = polyBufferFelt(this);
    m_filnavnFelt = new QLineEdit(this);
    auto* finn = new QPushButton(QStringLiteral(". . ."), this);
    finn->setMaximumWidth(finn->fontMetrics().horizontalAdvance(finn->text()) + 16);
    auto* egenskap = new GavloPolyKombo(this);
    auto* verdi = new GavloPolyKombo(this);
    m_egenskap = egenskap;
    m_verdi = verdi;
    for (QComboBox* k : {m_egenskap, m_verdi}) {
        k->setEditable(true);
        // Text confirmed with Enter stays in the field without being added to the list, which
        // holds what was read from the file.
        k->setInsertPolicy(QComboBox::NoInsert);
    }
    m_vis = new QPushButton(QStringLiteral("Vis"), this);
    m_resultatTekst = new QLabel(this);
    m_omskrevetBoks = new QCheckBox(QStringLiteral("Omskrevet"), this);

    auto etikett = [this](const QString& tekst, QWidget* til) {
        auto* l = new QLabel(tekst, this);
        l->setBuddy(til);
        return l;
    };
    auto* filrad = new QHBoxLayout;
    filrad->addWidget(m_filnavnFelt, 1);
    filrad->addWidget(finn);
    grid->addWidget(etikett(QStringLiteral("Filnavn:"), m_filnavnFelt), 0, 0);
    grid->addLayout(filrad, 0, 1);
    grid->addWidget(etikett(QStringLiteral("Egenskap:"), m_egenskap), 1, 0);
    grid->addWidget(m_egenskap, 1, 1);
    grid->addWidget(etikett(QStringLiteral("Verdi:"), m_verdi), 2, 0);
    grid->addWidget(m_verdi, 2, 1);
    grid->addWidget(etikett(QStringLiteral("Buffer (m):"), m_bufferFelt), 3, 0);
    grid->addWidget(m_bufferFelt, 3, 1);
    grid->addWidget(m_omskrevetBoks, 4, 1);
    auto* visrad = new QHBoxLayout;
    visrad->addWidget(m_vis);
    visrad->addWidget(m_resultatTekst, 1);
    grid->addLayout(visrad, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);

    // Starts at the file already named, or in the start folder when there is none. OnFinnFil takes
    // an empty answer as no choice made.
    m_filvalg = [this](const QString& tittel, const QString& filter, const QString& fil, const QString& mappe) {
        return cAapneFilDialog::HentFilnavn(this, tittel, fil.isEmpty() ? mappe : fil, filter, nullptr,
                                            QFileDialog::ReadOnly);
    };
    egenskap->foerApning = [this] { OnEgenskapListe(); };
    verdi->foerApning = [this] { OnVerdiListe(); };
    QObject::connect(finn, &QPushButton::clicked, this, [this] { OnFinnFil(); });
    QObject::connect(m_vis, &QPushButton::clicked, this, [this] { OnVis(); });
    // The rectangle setting is taken over before OnVis, which hands that member on when it builds
    // the area.
    QObject::connect(m_omskrevetBoks, &QCheckBox::clicked, this, [this] {
        LesKontroller();
        m_omskrevetIKraft = m_omskrevet;
        OnVis();
    });
    // Another file makes both lists outdated, while another property below affects only the
    // values. The lists are read again the next time they are opened.
    QObject::connect(m_filnavnFelt, &QLineEdit::textChanged, this, [this] {
        m_egenskaperLest = false;
        m_verdierLest = false;
    });
    QObject::connect(m_egenskap, &QComboBox::editTextChanged, this, [this] { m_verdierLest = false; });
    QObject::connect(m_egenskap, &QComboBox::currentIndexChanged, this, [this] { m_verdierLest = false; });
}

void CDlgGAVLOAvgrensFilPoly::LesKontroller()
{
    m_buffer = polyLesBuffer(m_bufferFelt);
    m_filnavn = m_filnavnFelt->text();
    m_attributt = m_egenskap->currentText();
    m_verdiTekst = m_verdi->currentText();
    m_omskrevet = m_omskrevetBoks->isChecked() ? 1 : 0;
}

void CDlgGAVLOAvgrensFilPoly::SkrivKontroller()
{
    // Writes the limited number back, so a field showing 0050 becomes 50.
    m_bufferFelt->setText(QString::number(m_buffer));
    // Setting a text moves the cursor to the end and clears the undo history, so fields that
    // already match are left untouched.
    if (m_filnavnFelt->text() != m_filnavn)
        m_filnavnFelt->setText(m_filnavn);
    if (m_egenskap->currentText() != m_attributt)
        m_egenskap->setEditText(m_attributt);
    if (m_verdi->currentText() != m_verdiTekst)
        m_verdi->setEditText(m_verdiTekst);
    m_resultatTekst->setText(m_resultat);
    m_omskrevetBoks->setChecked(m_omskrevet != 0);
}

int CDlgGAVLOAvgrensFilPoly::HentBuffer()
{
    LesKontroller();
    return static_cast<int>(m_buffer);
}

void CDlgGAVLOAvgrensFilPoly::HentParametre(QString& parameter1, QString& parameter2)
{
    LesKontroller();
    parameter1 = m_filnavn;
    // Property and value are joined by one space: "A" and "12" give "A 12". The space is there
    // even when both are empty.
    parameter2 = m_attributt + QLatin1Char(' ') + m_verdiTekst;
}

void CDlgGAVLOAvgrensFilPoly::OnFinnFil()
{
    LesKontroller();
    const QString valgt = m_filvalg(QStringLiteral("Finn ZOZO-fil"),
                                    QStringLiteral("ZOZO-filer (*.sos *.SOS);; GML-filer (*.gml *.xml *.GML *.XML);;"
                                                   "Alle filer (*)"),
                                    m_filnavn, m_startmappe);
    if (!valgt.isEmpty())
        m_filnavn = valgt;
    SkrivKontroller();
    // Reset even when the same file is picked again. The text does not change then and gives no
    // signal, yet the content of the file may be different.
    m_egenskaperLest = false;
    m_verdierLest = false;
}

void CDlgGAVLOAvgrensFilPoly::OnEgenskapListe()
{
    LesKontroller();
    if (m_egenskaperLest || m_filnavn.isEmpty())
        return;
    GavloVent vent;
    std::vector<std::u16string> navn;
    const bool lest = ListFilerIKatalog(GavloTilU(m_filnavn), navn);
    polyFyllKombo(m_egenskap, navn);
    // Stays false after a failed read, so the next opening tries again. The list has then still
    // been replaced by whatever was found.
    m_egenskaperLest = lest;
}

void CDlgGAVLOAvgrensFilPoly::OnVerdiListe()
{
    LesKontroller();
    // The values depend on both file and property, so with either one empty the list is left as it
    // is.
    if (m_verdierLest || m_filnavn.isEmpty() || m_attributt.isEmpty())
        return;
    GavloVent vent;
    std::vector<std::u16string> verdier;
    const bool lest = ListFilerMedMonster(GavloTilU(m_filnavn), GavloTilU(m_attributt), verdier);
    // A sorted list; repeats stay.
    SorterStrengTabell(verdier);
    polyFyllKombo(m_verdi, verdier);
    m_verdierLest = lest;
}

void CDlgGAVLOAvgrensFilPoly::OnVis()
{
    LesKontroller();
    // Reset first, so an empty file name or a failed read shows 0 and not the previous count. The
    // pane is not called in those cases and keeps its area.
    m_antall = 0;
    if (!m_filnavn.isEmpty()) {
        GavloVent vent;
        cRegion region;
        if (LesPolygonerFraFil(GavloTilU(m_filnavn), GavloTilU(m_attributt), {GavloTilU(m_verdiTekst)},
                               static_cast<double>(m_buffer), region, panel_.HentArbeidsKoordsys()))
            m_antall = polyGiOmraade(panel_, region, m_omskrevetIKraft != 0);
    }
    // Shows the number of surfaces found, not the number left after they are joined in a hull.
    m_resultat = QStringLiteral("Antall flater med tilslag: %1").arg(m_antall);
    SkrivKontroller();
}
