/*
 * Shows the errors and warnings of a report in two lists and lets the user step through them while
 * the main window follows. The constructor reads the report into feil_ and advarsler_, and fyll
 * puts them into list 0 and list 1, row for row, so a row number is also an index into the lines.
 * aktiv_ tells which list the buttons work on and posisjon_ holds a browsing position for each.
 * Browsing ends in visLinje, which selects the row, calls tj_.hopp and sets the title and counter.
 * synker_ is true while the code itself changes a selection, so that the selection handler ignores
 * it.
 */
#include "dlgListZozoPruvRapp.h"

#include <algorithm>
#include <cstdio>

#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "KvalitetUi.h"
#include "Utf.h"

namespace {

constexpr char kZrTittel[] = "ZOZO-Pruvik rapportvindu";

// Both numbers are passed even when the format uses just one; surplus arguments are ignored.
// Results longer than the buffer are cut off. The formats are UTF-8 and converted at the end.
std::u16string zrFmt(const char* format, int a, int b = 0)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b);
    return plat::fromUtf8(buf);
}

} // namespace

dlgListZozoPruvRapp::dlgListZozoPruvRapp(PruvRappTjenester tjenester, QWidget* forelder)
    : QDialog(forelder), tj_(std::move(tjenester))
{
    setWindowTitle(QString::fromUtf8(kZrTittel));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The window appears without taking the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const KvPlassering p(this);
    for (int i = 0; i < 2; ++i) {
        lister_[i] = new QListWidget(this);
        lister_[i]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(lister_[i], &QListWidget::itemDoubleClicked, this,
                [this, i](QListWidgetItem* it) { Dobbeltklikk(i, lister_[i]->row(it)); });
        connect(lister_[i], &QListWidget::itemSelectionChanged, this, [this, i] {
            // An emptied selection does not make a list the active one, so clearing leaves aktiv_
            // alone.
            if (!synker_ && !lister_[i]->selectedItems().isEmpty())
                VelgListe(i);
        });
    }
    p(lister_[0], 7, 7, 316, 47);
    p(lister_[1], 7, 55, 316, 47);
    // Everything made by knapp and etikett goes into hoyre_, the widgets that resizeEvent moves
    // along with the right edge. A new widget to the right of the lists must be entered there too.
    auto knapp = [&](const char* tekst, int x, int y, int b, int h, auto funk) {
        auto* k = new QPushButton(QString::fromUtf8(tekst), this);
        k->setAutoDefault(false);
        p(k, x, y, b, h);
        connect(k, &QPushButton::clicked, this, funk);
        hoyre_.push_back(k);
        return k;
    };
    auto etikett = [&](const char* tekst, int x, int y, int b, int h) {
        auto* l = new QLabel(QString::fromUtf8(tekst), this);
        p(l, x, y, b, h);
        hoyre_.push_back(l);
        return l;
    };
    etikett("Bla i linjer:", 336, 7, 45, 9);
    knapp("Første", 335, 22, 32, 14, [this] { Forste(); });
    knapp("Forrige", 335, 37, 32, 14, [this] { Forrige(); });
    knapp("Neste", 335, 52, 32, 14, [this] { Neste(); });
    knapp("Siste", 335, 67, 32, 14, [this] { Siste(); });
    etikett("Linjer for utvalg:", 380, 7, 66, 9);
    knapp("Alle", 411, 22, 32, 14, [this] {
        lister_[aktiv_]->selectAll();
        aktiverHoved();
    });
    knapp("Motsatt", 411, 37, 32, 14, [this] {
        QListWidget* l = lister_[aktiv_];
        // Each row that changes here runs the selection handler, which at most chooses the already
        // active list again.
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(!l->item(i)->isSelected());
        aktiverHoved();
    });
    knapp("Ingen", 411, 52, 32, 14, [this] { lister_[aktiv_]->clearSelection(); });
    aktivEtikett_ = etikett("Feil:", 392, 71, 38, 9);
    knapp("Lag utvalg", 392, 81, 51, 14, [this] { LagUtvalg(); });
    auto* avslutt = knapp("Avslutt", 392, 101, 51, 14, [this] { close(); });
    avslutt->setDefault(true);
    teller_ = new QLineEdit(this);
    teller_->setReadOnly(true);
    p(teller_, 7, 104, 164, 12);
    sorter_ = new QPushButton(QString::fromUtf8("Sortér på melding"), this);
    sorter_->setAutoDefault(false);
    p(sorter_, 250, 104, 73, 12);
    connect(sorter_, &QPushButton::clicked, this, [this] { SorterPaaMelding(); });
    resize(p.X(450), p.Y(120));

    QApplication::setOverrideCursor(Qt::WaitCursor);
    KovRapport r = LesKovRapport(tj_.filer ? tj_.filer() : std::vector<KovDatafil>{});
    feil_ = std::move(r.feil);
    advarsler_ = std::move(r.advarsler);
    fyll();
    QApplication::restoreOverrideCursor();
    // A data file without a report counts only if it is part of the run; without iKjoringen every
    // such file counts.
    const bool mangler = std::any_of(r.utenKov.begin(), r.utenKov.end(), [this](const std::u16string& sti) {
        return !tj_.iKjoringen || tj_.iKjoringen(sti);
    });
    if (mangler && tj_.manglerKov)
        tj_.manglerKov();
}

QString dlgListZozoPruvRapp::Teller() const
{
    return teller_->text();
}

void dlgListZozoPruvRapp::aktiverHoved()
{
    if (tj_.aktiverHovedvindu)
        tj_.aktiverHovedvindu();
}

void dlgListZozoPruvRapp::fyll()
{
    // Clearing and refilling must not be taken for a choice made by the user.
    synker_ = true;
    for (int i = 0; i < 2; ++i) {
        lister_[i]->setUpdatesEnabled(false);
        lister_[i]->clear();
        for (const auto& l : linjer(i))
            lister_[i]->addItem(kvQ(KovVisTekst(l)));
        lister_[i]->setUpdatesEnabled(true);
    }
    synker_ = false;
    // The warnings come first only when there are warnings and no errors. If both are empty, no
    // line is shown.
    const int liste = !feil_.empty() || advarsler_.empty() ? 0 : 1;
    if (!linjer(liste).empty()) {
        aktiv_ = liste;
        posisjon_[liste] = 0;
        visLinje(0);
    }
}

void dlgListZozoPruvRapp::visLinje(int pos)
{
    QListWidget* liste = lister_[aktiv_];
    // The guard covers the selection changes only and is lifted before the early return below, so
    // that clicks work again.
    synker_ = true;
    liste->clearSelection();
    if (pos >= 0 && pos < liste->count()) {
        liste->item(pos)->setSelected(true);
        liste->scrollToItem(liste->item(pos));
    }
    synker_ = false;
    // A position outside the list, such as -1 for an empty one, leaves no row selected and keeps
    // the title and counter.
    if (pos < 0 || pos >= liste->count())
        return;
    const auto& l = linjer(aktiv_);
    const KovTeller t = KovTell(l, pos);
    // Header lines are not parsed for a reference. They and lines whose file is not found get just
    // the total, with the plain title.
    const auto ref = KovErHode(l[static_cast<size_t>(pos)]) ? std::nullopt : KovLesReferanse(l[static_cast<size_t>(pos)]);
    if (!ref || !tj_.finnesFil || !tj_.finnesFil(ref->sti)) {
        setWindowTitle(QString::fromUtf8(kZrTittel));
        teller_->setText(kvQ(zrFmt(aktiv_ == 0 ? "Totalt er det %d feil på datasettet"
                                               : "Totalt er det %d advarsler på datasettet",
                                   t.s)));
        return;
    }
    if (tj_.hopp)
        tj_.hopp(ref->sti, ref->snr, ref->pnr);
    // The title counts within the file and the counter within the dataset. With p = 2, e = 5, q =
    // 12 and s = 40 they read "Feil 2 av 5 på" plus the path, and "Feil 12 av totalt 40 på
    // datasettet".
    const std::u16string tittel = zrFmt(aktiv_ == 0 ? "Feil %d av %d på " : "Advarsel %d av %d på ", t.p, t.e);
    setWindowTitle(kvQ(tittel + ref->sti));
    teller_->setText(kvQ(zrFmt(aktiv_ == 0 ? "Feil %d av totalt %d på datasettet"
                                           : "Advarsel %d av totalt %d på datasettet",
                               t.q, t.s)));
}

void dlgListZozoPruvRapp::Forste()
{
    posisjon_[aktiv_] = 0;
    visLinje(0);
    aktiverHoved();
}

void dlgListZozoPruvRapp::Forrige()
{
    // Stops at the first line instead of wrapping round.
    if (posisjon_[aktiv_] > 0)
        --posisjon_[aktiv_];
    visLinje(posisjon_[aktiv_]);
    aktiverHoved();
}

void dlgListZozoPruvRapp::Neste()
{
    // Stops at the last line. In an empty list the count is 0 and the position does not move.
    if (posisjon_[aktiv_] + 1 < lister_[aktiv_]->count())
        ++posisjon_[aktiv_];
    visLinje(posisjon_[aktiv_]);
    aktiverHoved();
}

void dlgListZozoPruvRapp::Siste()
{
    // Gives -1 for an empty list, which visLinje takes as no line.
    posisjon_[aktiv_] = lister_[aktiv_]->count() - 1;
    visLinje(posisjon_[aktiv_]);
    aktiverHoved();
}

void dlgListZozoPruvRapp::Dobbeltklikk(int liste, int rad)
{
    // The list must be made active first, because visLinje works on aktiv_.
    VelgListe(liste);
    posisjon_[liste] = rad;
    visLinje(rad);
}

void dlgListZozoPruvRapp::VelgListe(int liste)
{
    // posisjon_ is left alone, so after a single click in a list the browsing buttons go on from
    // that list's former position, not from the clicked row.
    aktiv_ = liste;
    aktivEtikett_->setText(liste == 0 ? QStringLiteral("Feil:") : QStringLiteral("Advarsler:"));
    synker_ = true;
    // Only one list at a time has selected rows. The guard keeps this clearing from running the
    // selection handler.
    lister_[1 - liste]->clearSelection();
    synker_ = false;
}

void dlgListZozoPruvRapp::LagUtvalg()
{
    // Pairs of file and snr, each entered once in list order. Three selected lines, two of them
    // with the same path and snr, give two pairs.
    std::vector<std::pair<std::u16string, int32_t>> grupper;
    const auto& l = linjer(aktiv_);
    for (int i = 0; i < lister_[aktiv_]->count() && i < static_cast<int>(l.size()); ++i) {
        if (!lister_[aktiv_]->item(i)->isSelected() || KovErHode(l[static_cast<size_t>(i)]))
            continue;
        if (auto ref = KovLesReferanse(l[static_cast<size_t>(i)]))
            if (std::find(grupper.begin(), grupper.end(), std::pair(ref->sti, ref->snr)) == grupper.end())
                grupper.emplace_back(ref->sti, ref->snr);
    }
    // The message uses the number that the service returns, not the number of pairs; without the
    // service it is 0.
    const int32_t antall = tj_.lagUtvalg ? tj_.lagUtvalg(grupper) : 0;
    const char* art = aktiv_ == 0 ? "feil-" : "advarsel-";
    char buf[160];
    // Both formats take the number and then the word, so the arguments fit either. One group gives
    // "1 gruppe er i feil-utvalget!" for list 0.
    std::snprintf(buf, sizeof buf, antall == 1 ? "%d gruppe er i %sutvalget!" : "%d grupper er i %sutvalget!",
                  static_cast<int>(antall), art);
    if (tj_.statusFeil)
        tj_.statusFeil(plat::fromUtf8(buf));
    aktiverHoved();
}

// The leading :: picks the free function that sorts a vector of lines, since the plain name would
// find this method. The rows are then rebuilt, because a row number must go on matching its index
// in the sorted lines.
void dlgListZozoPruvRapp::SorterPaaMelding()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ::SorterPaaMelding(feil_);
    ::SorterPaaMelding(advarsler_);
    synker_ = true;
    for (int i = 0; i < 2; ++i) {
        lister_[i]->clear();
        for (const auto& linje : linjer(i))
            lister_[i]->addItem(kvQ(KovVisTekst(linje)));
    }
    synker_ = false;
    // The old positions point to other lines after sorting, so browsing starts again at the top,
    // with the errors if there are some.
    aktiv_ = feil_.empty() ? 1 : 0;
    posisjon_[aktiv_] = 0;
    visLinje(0);
    // The lines are sorted now, so the button has no more to do.
    sorter_->setEnabled(false);
    QApplication::restoreOverrideCursor();
    aktiverHoved();
}

void dlgListZozoPruvRapp::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const KvPlassering p(this);
    // The lists end at 7 + 316 = 323 of the 450 units set in the constructor, which leaves 127 for
    // the right side. At that width the lists come out at 450 - 127 - 7 = 316.
    const int hoyreBredde = p.X(450 - 323);
    const int bredde = std::max(p.X(100), width() - hoyreBredde - p.X(7));
    // The height is shared by the two lists after 7 units above, 1 between and 15 below for the
    // counter and the sort button. At 120 units each gets about 48.
    const int hoyde = std::max(p.Y(20), (height() - p.Y(7 + 15 + 1)) / 2);
    lister_[0]->setGeometry(p.X(7), p.Y(7), bredde, hoyde);
    lister_[1]->setGeometry(p.X(7), p.Y(7) + hoyde + p.Y(1), bredde, hoyde);
    // The first resize event has no valid old size. The constructor has already placed these
    // widgets for the starting width, so they move only by later differences.
    if (e->oldSize().isValid())
        for (QWidget* w : hoyre_)
            w->move(w->x() + (e->size().width() - e->oldSize().width()), w->y());
    teller_->move(p.X(7), height() - p.Y(13));
    // Keeps the sort button's right edge in line with that of the lists.
    sorter_->move(p.X(7) + bredde - sorter_->width(), height() - p.Y(13));
}
