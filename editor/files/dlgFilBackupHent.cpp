/*
 * Lists the backup copies named by the engine's logs and lets the user choose copies to restore,
 * or delete them on the spot. On opening, fyll turns the logs into rows in rader_, Sorter orders
 * that vector, and visRader rebuilds the table from it. Table cells carry the index of their row
 * in rader_, and both onOk and SlettValgte use it to get from the selection back to the data. The
 * table must therefore be redrawn whenever rader_ is reordered or shortened, before a selection is
 * read again.
 */
#include "dlgFilBackupHent.h"

#include <algorithm>
#include <ctime>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Notify.h"
#include "QtTekst.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cBackup.h"
#include "cDatalag.h"

namespace {

constexpr int kBhListe = 14020;
constexpr int kBhSlett = 14055;

// Accepts both kinds of separator. A path without one gives an empty folder, and so does a file
// directly under "/".
std::u16string bhMappe(std::u16string_view sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    return p == std::u16string_view::npos ? std::u16string() : std::u16string(sti.substr(0, p));
}

std::u16string bhNavn(std::u16string_view sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    return std::u16string(p == std::u16string_view::npos ? sti : sti.substr(p + 1));
}

// Reads at most n digits and stops quietly at the end of the text, so "20240414" from 4 for 2
// gives 4, while empty text gives 0. Only a character that is not a digit gives -1, so callers
// must check the length themselves.
int bhTall(std::u16string_view t, size_t fra, size_t n)
{
    int v = 0;
    for (size_t i = fra; i < fra + n && i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return -1;
        v = v * 10 + (t[i] - u'0');
    }
    return v;
}

// Fifteen characters means date, dash and time: "20240414-143012" becomes "2024-04-14 14:30:12",
// with the dash at position 8 skipped. Text of another length is shown as it stands.
std::u16string bhVisTid(const std::u16string& t)
{
    if (t.size() != 15)
        return t;
    return t.substr(0, 4) + u"-" + t.substr(4, 2) + u"-" + t.substr(6, 2) + u" " + t.substr(9, 2) + u":" +
           t.substr(11, 2) + u":" + t.substr(13, 2);
}

// Returns a reference into the row, so sorting copies no strings. The time is written year first,
// which lets a plain text comparison put it in time order. Column 0 is handled by the default
// case.
const std::u16string& bhNokkel(const BackupRad& r, int kolonne)
{
    switch (kolonne) {
    case 1: return r.IBase;
    case 2: return r.Tidspunkt;
    case 3: return r.Lagres;
    case 4: return r.FilKatalog;
    case 5: return r.BackupKatalog;
    case 6: return r.Kommentar;
    default: return r.Filnavn;
    }
}

} // namespace

// Rebuilds the path from the parts stored in the row: folder "/b", time "20240414-143012" and name
// "a.sos" give "/b/bkp.20240414-143012-a.sos". Tidspunkt must therefore be the time in the copy's
// name, not just a time to display.
std::u16string BackupRad::Kopi() const
{
    return BackupKatalog + u"/bkp." + Tidspunkt + u"-" + Filnavn;
}

std::u16string BackupRad::Datafil() const
{
    return FilKatalog + u"/" + Filnavn;
}

// Works in local time: "20240414", "143012" and "7" give "2024-04-21 14:30:12". Text that cannot
// be read as a time gives "-" instead of an error.
std::u16string BackupUtgaar(std::u16string_view dato, std::u16string_view tid, std::u16string_view lagres)
{
    if (lagres == u"0")
        return u"-";
    std::tm t{};
    // tm counts years from 1900 and months from 0, so April 2024 is stored as 124 and 3.
    t.tm_year = bhTall(dato, 0, 4) - 1900;
    t.tm_mon = bhTall(dato, 4, 2) - 1;
    t.tm_mday = bhTall(dato, 6, 2);
    t.tm_hour = bhTall(tid, 0, 2);
    t.tm_min = bhTall(tid, 2, 2);
    t.tm_sec = bhTall(tid, 4, 2);
    // -1 makes mktime work out whether summer time applies. With 0, a time in summer would come
    // out an hour off.
    t.tm_isdst = -1;
    const int dager = bhTall(lagres, 0, lagres.size());
    // The length checks catch short or empty text, which bhTall reads as a number and not as -1.
    // Month "00" ends up as -1 here and is turned down too.
    if (dato.size() != 8 || tid.size() != 6 || dager < 0 || t.tm_mon < 0 || t.tm_hour < 0 || t.tm_min < 0 ||
        t.tm_sec < 0)
        return u"-";
    std::time_t s = std::mktime(&t);
    if (s == static_cast<std::time_t>(-1))
        return u"-";
    s += static_cast<std::time_t>(dager) * 86400;
    std::tm ut{};
    if (!::localtime_r(&s, &ut))
        return u"-";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &ut);
    return UT_FraPath(buf);
}

dlgFilBackupHent::dlgFilBackupHent(cBackup& motor, CLagAdmin& admin, QWidget* forelder)
    : cKovlaDialog(forelder), motor_(motor), admin_(admin), liste_(new QTableWidget(0, 7, this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)), slett_(new QPushButton(QStringLiteral("Slett backup"), this))
{
    setWindowTitle(QStringLiteral("Hent tilbake backup"));
    liste_->setHorizontalHeaderLabels({QStringLiteral("Filnavn"), QStringLiteral("I base"),
                                       QStringLiteral("Backup tidspunkt"), QStringLiteral("Utgår"),
                                       QStringLiteral("Original katalog"), QStringLiteral("Backup katalog"),
                                       QStringLiteral("Kommentar")});
    liste_->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignCenter);
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->verticalHeader()->hide();
    liste_->horizontalHeader()->setSortIndicatorShown(true);
    auto* h = liste_->horizontalHeader();
    for (int k : {0, 4, 5, 6})
        h->setSectionResizeMode(k, QHeaderView::Stretch);
    for (int k : {1, 2, 3})
        h->setSectionResizeMode(k, QHeaderView::Fixed);
    // The fixed widths are scaled for the screen, and never narrower than a
    // time in this font.
    const double dpi = logicalDpiX() / 96.0;
    const int tidBredde = std::max(static_cast<int>(120 * dpi),
                                   fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16);
    liste_->setColumnWidth(1, static_cast<int>(50 * dpi));
    liste_->setColumnWidth(2, tidBredde);
    liste_->setColumnWidth(3, tidBredde);
    liste_->setWordWrap(false);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok_->setDefault(true);
    bindCommand(ok_, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(slett_, kBhSlett);
    setItemId(liste_, kBhListe);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(liste_);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(ok_);
    knapper->addWidget(avbryt);
    knapper->addSpacing(ok_->sizeHint().width());
    knapper->addWidget(slett_);
    knapper->addStretch();
    lay->addLayout(knapper);
    resize(1040, 320);
    // The table's own sorting is not switched on. Header clicks sort rader_ instead, so that the
    // vector and the table keep the same order.
    QObject::connect(h, &QHeaderView::sectionClicked, this, [this](int k) { Sorter(k); });
    QObject::connect(liste_, &QTableWidget::itemSelectionChanged, this, [this] { oppdaterKnapper(); });
}

// Filling the list also tidies the logs: a log without files is deleted, and a file whose copy is
// gone is taken out of its log. Rows are cleared first, so a failed search leaves an empty list
// and not old rows.
void dlgFilBackupHent::fyll()
{
    rader_.clear();
    std::vector<std::u16string> logger;
    if (!motor_.FinnLogger(logger)) {
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", u"Feil ved henting av backup-logg"});
        return;
    }
    for (const auto& sti : logger) {
        cBackupLogg l;
        // A log that cannot be read is passed over and left in place, unlike an empty one.
        if (!cBackup::LesLogg(sti, l))
            continue;
        if (l.filer.empty()) {
            motor_.SlettLogg(sti);
            continue;
        }
        // Stands in as the time only when the date or time inside the log does not have its full
        // length.
        const std::u16string tidspunkt = bhNavn(sti).substr(0, 15);
        for (const auto& fil : l.filer) {
            const std::u16string kopi = cBackup::BackupFilnavn(l.katalog, l.dato, l.tid, fil);
            // l.filer was read into memory, so changing the log on disk does not disturb this
            // loop.
            if (fil.empty() || !UT_FinnesStreng(kopi)) {
                motor_.FjernFilFraLogg(sti, fil);
                continue;
            }
            BackupRad r;
            r.IBase = admin_.FinnBaseForFil(fil) ? u"Ja" : u"Nei";
            r.Loggfil = sti;
            r.Filnavn = bhNavn(fil);
            r.Tidspunkt = tidspunkt;
            r.Lagres = l.lagres;
            r.FilKatalog = bhMappe(fil);
            r.BackupKatalog = bhMappe(kopi);
            r.Kommentar = l.kommentar;
            // The copy's own time, when the log's name was made unique.
            if (l.dato.size() == 8 && l.tid.size() == 6)
                r.Tidspunkt = l.dato + u"-" + l.tid;
            rader_.push_back(std::move(r));
        }
    }
}

void dlgFilBackupHent::visRader()
{
    liste_->clearContents();
    liste_->setRowCount(static_cast<int>(rader_.size()));
    for (size_t i = 0; i < rader_.size(); ++i) {
        const BackupRad& r = rader_[i];
        // substr(9) throws on text shorter than nine characters, hence the length test. An empty
        // time makes BackupUtgaar answer "-".
        const std::u16string tekster[7] = {r.Filnavn,
                                           r.IBase,
                                           bhVisTid(r.Tidspunkt),
                                           BackupUtgaar(r.Tidspunkt.substr(0, 8),
                                                        r.Tidspunkt.size() == 15 ? r.Tidspunkt.substr(9) : u"",
                                                        r.Lagres),
                                           r.FilKatalog,
                                           r.BackupKatalog,
                                           r.Kommentar};
        for (int k = 0; k < 7; ++k) {
            auto* it = new QTableWidgetItem(TilQString(tekster[k]));
            if (k == 1)
                it->setTextAlignment(Qt::AlignCenter);
            // Ties the cell to rader_[i]. The number is valid only until the vector is next sorted
            // or erased from.
            it->setData(Qt::UserRole, static_cast<qulonglong>(i));
            liste_->setItem(static_cast<int>(i), k, it);
        }
    }
    oppdaterKnapper();
}

// A repeated column turns the direction round. A new column starts ascending, except the time,
// which starts with the newest copy.
void dlgFilBackupHent::Sorter(int kolonne)
{
    if (kolonne == sortKolonne_)
        stigende_ = !stigende_;
    else
        stigende_ = kolonne != 2;
    sortKolonne_ = kolonne;
    // Ties are settled by file name and then newest first, whichever direction is chosen. Equal
    // rows must compare as false both ways, as stable_sort requires.
    std::stable_sort(rader_.begin(), rader_.end(), [kolonne, this](const BackupRad& a, const BackupRad& b) {
        const int c = bhNokkel(a, kolonne).compare(bhNokkel(b, kolonne));
        if (c != 0)
            return stigende_ ? c < 0 : c > 0;
        if (kolonne != 0 && a.Filnavn != b.Filnavn)
            return a.Filnavn < b.Filnavn;
        if (kolonne != 2)
            return a.Tidspunkt > b.Tidspunkt;
        return false;
    });
    liste_->horizontalHeader()->setSortIndicator(kolonne, stigende_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    visRader();
}

void dlgFilBackupHent::oppdaterKnapper()
{
    const bool valgt = !liste_->selectionModel()->selectedRows().isEmpty();
    ok_->setEnabled(valgt);
    slett_->setEnabled(valgt);
}

void dlgFilBackupHent::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    fyll();
    // Makes Sorter(1) see a new column and sort ascending, so "Ja" comes before "Nei". If column 1
    // were already current, the call would reverse the order. Sorter also draws the table for the
    // first time.
    sortKolonne_ = -1;
    Sorter(1);
    ok_->setFocus();
    SpillAvKontroller();
}

void dlgFilBackupHent::onOk()
{
    // An earlier OK that was turned down may have left choices here.
    valgt_.clear();
    for (const QModelIndex& i : liste_->selectionModel()->selectedRows()) {
        const size_t nr = static_cast<size_t>(i.data(Qt::UserRole).toULongLong());
        if (nr >= rader_.size()) {
            plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra",
                          UT_Fmt(u"Problemer med å hente fil på rad %d fra backup", i.row() + 1)});
            return;
        }
        valgt_.push_back({rader_[nr].Datafil(), rader_[nr].Kopi()});
    }
    const cGjenopprettPlan plan = LagGjenopprettPlan(valgt_);
    if (!plan.flereValgt.empty() &&
        plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", GjenopprettFlereValgtTekst(plan.flereValgt),
                      plat::NotifyButtons::OkCancel, plat::NotifyAnswer::Ok}) != plat::NotifyAnswer::Ok) {
        liste_->setFocus();
        return;
    }
    // A file that cannot or should not be restored keeps the dialog open,
    // so that the user can choose again.
    const cGjenopprettSpor spor{
        [](const std::u16string& t) { plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", t}); },
        [](const std::u16string& t) {
            return plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", t, plat::NotifyButtons::OkCancel,
                                 plat::NotifyAnswer::Ok}) == plat::NotifyAnswer::Ok;
        }};
    if (!SjekkGjenopprettPlan(plan, admin_, spor)) {
        liste_->setFocus();
        return;
    }
    cKovlaDialog::onOk();
}

// Copies are deleted at once, so closing with "Avbryt" afterwards does not bring them back.
void dlgFilBackupHent::SlettValgte()
{
    std::vector<size_t> slett;
    for (const QModelIndex& i : liste_->selectionModel()->selectedRows()) {
        const size_t nr = static_cast<size_t>(i.data(Qt::UserRole).toULongLong());
        if (nr >= rader_.size()) {
            plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra",
                          UT_Fmt(u"Problemer med å slette backup på rad %d", i.row() + 1)});
            // Leaves the loop but not the method: copies already deleted must still be removed
            // from rader_ and the table.
            break;
        }
        const BackupRad& r = rader_[nr];
        // A copy that is already gone counts as deleted. One that still exists after a failed
        // delete keeps both its log entry and its row.
        if (cBackup::SlettBackupFil(r.Kopi()) || !UT_FinnesStreng(r.Kopi())) {
            motor_.FjernFilFraLogg(r.Loggfil, r.Datafil());
            slett.push_back(nr);
        }
    }
    // Sorting through reverse iterators puts the highest index first. With 2 and 5 chosen, 5 is
    // erased first; the other way round, old row 5 would have moved to 4 and the wrong row would
    // go.
    std::sort(slett.rbegin(), slett.rend());
    for (size_t nr : slett)
        rader_.erase(rader_.begin() + static_cast<std::ptrdiff_t>(nr));
    visRader();
}

void dlgFilBackupHent::onCommand(int id, int varsel)
{
    if (id == kBhSlett) {
        SlettValgte();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}
