/*
 * Shows the work lists of one kind in a table and lets the user sort them, step through them and
 * turn chosen lines into a selection. fyll reads the lines into elementer_ and visRekkefolge draws
 * them in the order held by rekkefolge_, so sorting rearranges indices and leaves the elements
 * where they are. A table row is therefore an index into rekkefolge_, and Element does that
 * translation. The marked line is the table's current row, which is separate from the selected
 * rows. Stepping goes through merk and then GaaTilLinje, which asks the host callbacks in vert_ to
 * move the map.
 */
#include "dlgFeilRapport.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "QtTekst.h"
#include "UT_Format.h"

namespace {

// The comparison ignores case but follows character codes, not the Norwegian alphabet: "å" comes
// before "æ".
int feilRapportSammenlign(std::u16string_view a, std::u16string_view b)
{
    return TilQString(a).compare(TilQString(b), Qt::CaseInsensitive);
}

} // namespace

// The order of the steps matters: the widgets are built first, then the kind is settled and the
// list filled, and only then are the stored sorting and line put back.
dlgFeilRapport::dlgFeilRapport(const FeilRapportTilstand& tilstand, FeilRapportVert vert,
                               std::function<void(const FeilRapportTilstand&)> lagre, QWidget* parent)
    : QDialog(parent), vert_(std::move(vert)), lagre_(std::move(lagre)), kolonne_(-1)
{
    setWindowTitle(QStringLiteral("Arbeidsliste"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);

    auto* topp = new QHBoxLayout;
    topp->addWidget(new QLabel(QStringLiteral("Velg arbeidsliste:"), this));
    typer_ = new QComboBox(this);
    for (const ArbeidslisteType& t : ArbeidslisteTyper())
        typer_->addItem(TilQString(t.navn), t.type);
    topp->addWidget(typer_);
    topp->addSpacing(12);
    topp->addWidget(new QLabel(QStringLiteral("Merking for utvalg:"), this));
    // Makes a button that runs a member function and then hands the focus back to the main window.
    // The text goes through fromUtf8 because captions such as "Første" are not plain ASCII.
    const auto knapp = [this](QBoxLayout* l, const char* tekst, auto fn) {
        auto* k = new QPushButton(QString::fromUtf8(tekst), this);
        // Push buttons in a QDialog are auto-default, so Enter would otherwise press whichever of
        // them had the focus last instead of "Avslutt".
        k->setAutoDefault(false);
        connect(k, &QPushButton::clicked, this, [this, fn] {
            (this->*fn)();
            if (vert_.aktiverHoved)
                vert_.aktiverHoved();
        });
        l->addWidget(k);
        return k;
    };
    knapp(topp, "Alle", &dlgFeilRapport::Alle);
    knapp(topp, "Motsatt", &dlgFeilRapport::Motsatt);
    knapp(topp, "Ingen", &dlgFeilRapport::Ingen);
    topp->addStretch();
    knapp(topp, "Lag utvalg", &dlgFeilRapport::LagUtvalg);

    tabell_ = new QTableWidget(this);
    tabell_->setColumnCount(3);
    tabell_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode a click toggles one row and leaves the others, so a choice can be gathered line
    // by line.
    tabell_->setSelectionMode(QAbstractItemView::MultiSelection);
    tabell_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabell_->verticalHeader()->setVisible(false);
    tabell_->horizontalHeader()->setStretchLastSection(true);
    tabell_->horizontalHeader()->setSectionsClickable(true);
    tabell_->horizontalHeader()->setSortIndicatorShown(false);
    // Header clicks go to Sorter and not to the table's own sorting, which would move the items
    // without changing rekkefolge_ and break the link from row to element.
    connect(tabell_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int kolonne) { Sorter(kolonne); });
    connect(tabell_, &QTableWidget::cellDoubleClicked, this, [this](int rad, int) {
        GaaTilLinje(rad);
        if (vert_.aktiverHoved)
            vert_.aktiverHoved();
    });

    auto* bla = new QHBoxLayout;
    bla->addWidget(new QLabel(QStringLiteral("Bla i linjer :"), this));
    knapp(bla, "Første", &dlgFeilRapport::Forste);
    knapp(bla, "Forrige", &dlgFeilRapport::Forrige);
    knapp(bla, "Neste", &dlgFeilRapport::Neste);
    knapp(bla, "Siste", &dlgFeilRapport::Siste);
    bla->addStretch();
    auto* avslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    avslutt->setDefault(true);
    connect(avslutt, &QPushButton::clicked, this, &QDialog::close);
    bla->addWidget(avslutt);

    status_ = new QLineEdit(this);
    status_->setReadOnly(true);

    auto* l = new QVBoxLayout(this);
    l->addLayout(topp);
    l->addWidget(tabell_, 1);
    l->addLayout(bla);
    l->addWidget(status_);
    resize(640, 360);

    // The kind of the newest list on disk, else the one shown last.
    type_ = tilstand.arbeidsliste;
    // A result of -1 keeps the stored kind; 0 or more replaces it.
    if (vert_.nyesteType) {
        const int32_t nyeste = vert_.nyesteType();
        if (nyeste >= 0)
            type_ = nyeste;
    }
    // A kind the box does not know gives -1 and falls back to the first entry. type_ is then read
    // back from the box, so that the two agree.
    int idx = typer_->findData(type_);
    if (idx < 0)
        idx = 0;
    typer_->setCurrentIndex(idx);
    type_ = typer_->currentData().toInt();
    lagKolonner();
    fyll();
    // Connected only after the index is set, otherwise the choice above would already fill the
    // list and activate the main window.
    connect(typer_, &QComboBox::currentIndexChanged, this, [this](int) {
        VelgType(typer_->currentData().toInt());
        if (vert_.aktiverHoved)
            vert_.aktiverHoved();
    });
    // The stored line number counts rows in the sorted order, so the sorting must come before the
    // marking.
    if (tilstand.kolonneSortert >= 0)
        Sorter(tilstand.kolonneSortert);
    // The list may have become shorter since the number was stored. merk alone is used, so opening
    // the window does not move the map.
    if (tilstand.linjeValgt >= 0 && tilstand.linjeValgt < AntallLinjer())
        merk(tilstand.linjeValgt);

    // The handler captures this, so the destructor has to take the registration away again.
    id_ = plat::qt::registerWindow(this, [this](uint32_t m, uintptr_t, intptr_t) -> intptr_t {
        if (m == kFeilRapportNeste)
            Neste();
        else if (m == kFeilRapportForrige)
            Forrige();
        return 0;
    });
}

dlgFeilRapport::~dlgFeilRapport()
{
    plat::qt::unregisterWindow(id_);
}

// Only the third heading depends on the kind. With the least width of 560 the first two columns
// get 112 and 84 pixels, and the last one stretches over the rest.
void dlgFeilRapport::lagKolonner()
{
    const QString tredje = type_ == kArbeidslisteUtvalg     ? QStringLiteral("OBJTYPE")
                           : type_ == kArbeidslisteNettverk ? QStringLiteral("Antall grupper i nett")
                                                            : QStringLiteral("Feilmelding");
    tabell_->setHorizontalHeaderLabels({QStringLiteral("   Filnavn"), QStringLiteral("Gruppe nr"), tredje});
    // Before the first showing the viewport has no width yet.
    const int b = std::max(560, tabell_->viewport()->width());
    tabell_->setColumnWidth(0, b * 20 / 100);
    tabell_->setColumnWidth(1, b * 15 / 100);
}

void dlgFeilRapport::fyll()
{
    // Without a reader the list is simply empty. The old indices mean nothing for the new
    // elements, so the order is built afresh from 0 upwards.
    elementer_ = vert_.les ? vert_.les(ArbeidslisteEndelse(type_)) : std::vector<ArbeidslisteElement>{};
    rekkefolge_.resize(elementer_.size());
    for (size_t i = 0; i < rekkefolge_.size(); ++i)
        rekkefolge_[i] = i;
    // The list keeps its lines in the order of their file names.
    std::stable_sort(rekkefolge_.begin(), rekkefolge_.end(), [this](size_t a, size_t b) {
        return feilRapportSammenlign(elementer_[a].filnavn, elementer_[b].filnavn) < 0;
    });
    visRekkefolge();
}

void dlgFeilRapport::visRekkefolge()
{
    tabell_->setUpdatesEnabled(false);
    // The selection belongs to row numbers and would otherwise end up on other elements. Sorter
    // saves it beforehand and puts it back afterwards.
    tabell_->clearSelection();
    tabell_->setRowCount(static_cast<int>(rekkefolge_.size()));
    for (int rad = 0; rad < static_cast<int>(rekkefolge_.size()); ++rad) {
        const ArbeidslisteElement& e = elementer_[rekkefolge_[static_cast<size_t>(rad)]];
        tabell_->setItem(rad, 0, new QTableWidgetItem(TilQString(e.filnavn)));
        auto* nr = new QTableWidgetItem(QString::number(e.snr));
        nr->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabell_->setItem(rad, 1, nr);
        tabell_->setItem(rad, 2, new QTableWidgetItem(TilQString(e.melding)));
    }
    tabell_->setUpdatesEnabled(true);
}

// Reads the lists again even when the kind is unchanged, so it also serves as a refresh. The
// headings and widths are reset only for a new kind, which keeps columns the user has resized.
void dlgFeilRapport::VelgType(int32_t type)
{
    const int idx = typer_->findData(type);
    if (idx >= 0 && idx != typer_->currentIndex()) {
        // Without the blocker the change of index would call this method a second time through the
        // signal.
        QSignalBlocker b(typer_);
        typer_->setCurrentIndex(idx);
    }
    const bool ny = type != type_;
    type_ = type;
    if (ny)
        lagKolonner();
    fyll();
}

void dlgFeilRapport::Sorter(int32_t kolonne)
{
    if (kolonne < 0 || kolonne > 2)
        return;
    kolonne_ = kolonne;
    // The marked and selected lines are remembered as element indices, since row numbers change.
    // If row 2 shows element 7 and the sort moves it to row 0, row 0 becomes the marked one.
    // SIZE_MAX matches no element.
    const int32_t merket = Merket();
    const size_t element = merket >= 0 ? rekkefolge_[static_cast<size_t>(merket)] : SIZE_MAX;
    std::vector<size_t> valgte;
    for (int32_t rad = 0; rad < AntallLinjer(); ++rad)
        if (erValgt(rad))
            valgte.push_back(rekkefolge_[static_cast<size_t>(rad)]);
    // The sort is stable and starts from the present order, so sorting by column 2 and then by
    // column 0 keeps the messages in order within each file. Column 0 compares sti, although the
    // cell shows filnavn.
    std::stable_sort(rekkefolge_.begin(), rekkefolge_.end(), [this, kolonne](size_t a, size_t b) {
        const ArbeidslisteElement& x = elementer_[a];
        const ArbeidslisteElement& y = elementer_[b];
        if (kolonne == 0)
            return feilRapportSammenlign(x.sti, y.sti) < 0;
        if (kolonne == 1)
            return x.snr < y.snr;
        return feilRapportSammenlign(x.melding, y.melding) < 0;
    });
    visRekkefolge();
    for (int32_t rad = 0; rad < AntallLinjer(); ++rad) {
        const size_t e = rekkefolge_[static_cast<size_t>(rad)];
        if (std::find(valgte.begin(), valgte.end(), e) != valgte.end())
            velgRad(rad, true);
        if (e == element) {
            // NoUpdate moves the current cell without touching the selection just restored.
            tabell_->setCurrentCell(rad, 0, QItemSelectionModel::NoUpdate);
            tabell_->scrollToItem(tabell_->item(rad, 0));
        }
    }
}

int32_t dlgFeilRapport::Merket() const
{
    const int rad = tabell_->currentRow();
    return rad >= 0 && rad < AntallLinjer() ? rad : -1;
}

int32_t dlgFeilRapport::AntallLinjer() const
{
    return static_cast<int32_t>(rekkefolge_.size());
}

// The pointer leads into elementer_ and is valid only until fyll replaces the vector. A line
// outside the list gives nullptr.
const ArbeidslisteElement* dlgFeilRapport::Element(int32_t linje) const
{
    if (linje < 0 || linje >= AntallLinjer())
        return nullptr;
    return &elementer_[rekkefolge_[static_cast<size_t>(linje)]];
}

QString dlgFeilRapport::Statuslinje() const
{
    return status_->text();
}

void dlgFeilRapport::velgRad(int32_t rad, bool valgt)
{
    tabell_->selectionModel()->select(tabell_->model()->index(rad, 0),
                                      (valgt ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                          QItemSelectionModel::Rows);
}

bool dlgFeilRapport::erValgt(int32_t rad) const
{
    return tabell_->selectionModel()->isRowSelected(rad, QModelIndex());
}

// Expects a line within the list; the callers check this.
void dlgFeilRapport::merk(int32_t linje)
{
    // The marked line is deselected; other selected lines stay.
    if (const int32_t gammel = Merket(); gammel >= 0)
        velgRad(gammel, false);
    tabell_->setCurrentCell(linje, 0, QItemSelectionModel::NoUpdate);
    velgRad(linje, true);
    tabell_->scrollToItem(tabell_->item(linje, 0));
}

// Does not mark the line; the stepping methods call merk first. Index 4 of 10 lines gives "Feil 5
// av totalt 10", while a failed or absent gaaTil gives only the total.
void dlgFeilRapport::GaaTilLinje(int32_t linje)
{
    const ArbeidslisteElement* e = Element(linje);
    if (!e)
        return;
    if (!vert_.gaaTil || !vert_.gaaTil(*e)) {
        status_->setText(TilQString(UT_Fmt(u"Totalt er det %d feil på datasettet", AntallLinjer())));
        return;
    }
    status_->setText(TilQString(UT_Fmt(u"Feil %d av totalt %d på datasettet", linje + 1, AntallLinjer())));
}

// Does nothing when the first line is already marked, so the map is not moved again.
void dlgFeilRapport::Forste()
{
    if (AntallLinjer() > 0 && Merket() != 0) {
        merk(0);
        GaaTilLinje(0);
    }
}

void dlgFeilRapport::Forrige()
{
    const int32_t m = Merket();
    if (m > 0) {
        merk(m - 1);
        GaaTilLinje(m - 1);
    }
}

// Needs a marked line to start from. With 3 lines it steps from 0 and 1 and stays put on 2.
void dlgFeilRapport::Neste()
{
    const int32_t m = Merket();
    if (m >= 0 && m < AntallLinjer() - 1) {
        merk(m + 1);
        GaaTilLinje(m + 1);
    }
}

void dlgFeilRapport::Siste()
{
    const int32_t n = AntallLinjer();
    if (n > 0 && Merket() != n - 1) {
        merk(n - 1);
        GaaTilLinje(n - 1);
    }
}

void dlgFeilRapport::Alle()
{
    tabell_->selectAll();
}

void dlgFeilRapport::Ingen()
{
    tabell_->clearSelection();
}

void dlgFeilRapport::Motsatt()
{
    for (int32_t rad = 0; rad < AntallLinjer(); ++rad)
        velgRad(rad, !erValgt(rad));
}

// Hands over copies in the order shown, also when nothing is selected. The flag tells the host
// that the lines come from the network list.
int32_t dlgFeilRapport::LagUtvalg()
{
    std::vector<ArbeidslisteElement> valgte;
    for (int32_t rad = 0; rad < AntallLinjer(); ++rad)
        if (erValgt(rad))
            valgte.push_back(*Element(rad));
    return vert_.lagUtvalg ? vert_.lagUtvalg(valgte, type_ == kArbeidslisteNettverk) : 0;
}

void dlgFeilRapport::reject()
{
    close();
}

void dlgFeilRapport::closeEvent(QCloseEvent* e)
{
    // The line number only has meaning together with the sort column, so both are handed over,
    // before the base class handles the event.
    if (lagre_)
        lagre_(FeilRapportTilstand{type_, Merket(), kolonne_});
    QDialog::closeEvent(e);
}
