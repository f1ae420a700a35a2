/*
 * Runs the dialogs that maintain a list of map services: the list editor, the form for one entry,
 * the catalogue import and the clean-up choice. The editor works on its own copy, and each
 * sub-dialog changes or feeds that copy. The copy replaces the caller's list only when the editor
 * is accepted. After each action the table is rebuilt from the copy, so a table row number is also
 * an index into it, and the code that looks up the selected entry depends on that. Sub-dialogs are
 * started through a replaceable runner, and buttons reach their actions through numeric command
 * ids.
 */
#include "dlgFilWmsRedAdr.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "CTirboTjenester.h"
#include "HL_Status.h"
#include "PaskoTilgang.h"
#include "Portal.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Tekst.h"
#include "UiThread.h"

namespace {

// Ids need to be unique only within one dialog, since each dialog handles its own commands. The
// value 14123 is used twice, as kRaVask in the editor and as kImSok in the import dialog.
constexpr int kRaListe = 14020, kRaAdresse = 14195, kRaNy = 14118, kRaImport = 14119, kRaVask = 14123,
              kRaRediger = 14120, kRaFjern = 14121, kRaOpp = 14116, kRaNed = 14117;
constexpr int kImSok = 14123, kImSokKnapp = 14124, kImListe = 14122;
constexpr int kVaListe = 14342;

// The length is passed along, so the view need not be zero-terminated. The QString holds its own
// copy of the text.
QString raQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string raU(const QString& s)
{
    return s.toStdU16String();
}

// Line feeds of a stored Abstract are "/n".
QString raTips(std::u16string_view abstrakt)
{
    // Real line feeds already in the text pass through unchanged, so both forms display the same.
    return raQ(abstrakt).replace(QStringLiteral("/n"), QStringLiteral("\n"));
}

// Shows the wait cursor for the lifetime of a scope, early returns included. Qt keeps override
// cursors on a stack, so nested use, as when Sok calls fyll, removes one level at a time and the
// cursor returns to normal after the outermost scope.
struct RaVent {
    RaVent() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RaVent() { QGuiApplication::restoreOverrideCursor(); }
};

// Makes a selectable cell that can't be edited. The caller passes it to setItem, and the table
// then owns it.
QTableWidgetItem* raCelle(const QString& tekst, const QString& tips = {})
{
    auto* i = new QTableWidgetItem(tekst);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!tips.isEmpty())
        i->setToolTip(tips);
    return i;
}

// A cell of the catalogue list that sorts by its key's text, ignoring case.
class RaSortCelle : public QTableWidgetItem {
public:
    RaSortCelle(const QString& tekst, std::u16string nokkel) : QTableWidgetItem(tekst), nokkel_(std::move(nokkel))
    {
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    // Compares the stored keys, not the shown text, so a column may display one thing and sort by
    // another. A cell of another class has no key, and the comparison falls back to Qt's own.
    bool operator<(const QTableWidgetItem& annen) const override
    {
        const auto* a = dynamic_cast<const RaSortCelle*>(&annen);
        return a ? UT_SammenlignI(nokkel_, a->nokkel_) < 0 : QTableWidgetItem::operator<(annen);
    }

private:
    std::u16string nokkel_;
};

// Uses the runner if one is set, otherwise the modal default. An empty std::function would throw
// when called, hence the test.
int raKjor(const ListeDialogKjorer& kjor, cKovlaDialog& d)
{
    return kjor ? kjor(d) : plat::qt::execDialog(d);
}

} // namespace

// ---- cAndelTabell ----

cAndelTabell::cAndelTabell(QWidget* forelder, const std::vector<std::pair<QString, double>>& kolonner)
    : QTableWidget(forelder)
{
    setColumnCount(static_cast<int>(kolonner.size()));
    QStringList titler;
    for (const auto& [t, a] : kolonner) {
        titler << t;
        // Shares are kept in column order, since TilpassKolonner uses the position in this vector
        // as the column number.
        andeler_.push_back(a);
    }
    setHorizontalHeaderLabels(titler);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A stretched last section would ignore the share given for that column.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setMouseTracking(true);
}

// Gives each column its share of the visible width, rounded down to whole pixels. With a 505 pixel
// viewport, shares 0.69 and 0.30 give 348 and 151, leaving 6 pixels free. Shares that add up to
// just under 1 keep the columns from needing a horizontal scroll bar.
void cAndelTabell::TilpassKolonner()
{
    const int b = viewport()->width();
    for (size_t i = 0; i < andeler_.size(); ++i)
        setColumnWidth(static_cast<int>(i), static_cast<int>(b * andeler_[i]));
}

void cAndelTabell::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    TilpassKolonner();
}

// ---- dlgFilWmsAdrNy ----

dlgFilWmsAdrNy::dlgFilWmsAdrNy(int32_t modus, std::vector<cTjenesteInfo>& liste, cTjenesteInfo* post,
                               QWidget* forelder)
    : cKovlaDialog(forelder), modus_(modus), liste_(liste), post_(post)
{
    setWindowTitle(QStringLiteral("Ny tjeneste"));
    navn_ = new QLineEdit(this);
    beskrivelse_ = new QPlainTextEdit(this);
    beskrivelse_->setFixedHeight(70);
    eier_ = new QLineEdit(this);
    protokoll_ = new QComboBox(this);
    // Editable so that a protocol outside the offered choices can be shown and kept. NoInsert
    // stops typed text from being added to the choices.
    protokoll_->setEditable(true);
    protokoll_->setInsertPolicy(QComboBox::NoInsert);
    url_ = new QLineEdit(this);
    url_->setMinimumWidth(380);
    aapen_ = new QCheckBox(this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Navn:"), navn_);
    f->addRow(QStringLiteral("Beskrivelse:"), beskrivelse_);
    f->addRow(QStringLiteral("Eier:"), eier_);
    f->addRow(QStringLiteral("Protokoll:"), protokoll_);
    f->addRow(QStringLiteral("GetCapabilities URL:"), url_);
    f->addRow(QStringLiteral("Åpen tjeneste:"), aapen_);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(f);
    hoved->addWidget(LagOkAvbryt(true));
    const std::pair<QWidget*, int> ider[] = {{navn_, 14196}, {beskrivelse_, 13882}, {eier_, 14197},
                                             {protokoll_, 14198}, {url_, 14200},     {aapen_, 14199}};
    for (const auto& [w, id] : ider)
        setItemId(w, id);
    if (post_) {
        navn_->setText(raQ(post_->Title));
        beskrivelse_->setPlainText(raTips(post_->Abstract));
        eier_->setText(raQ(post_->Organization));
        url_->setText(raQ(post_->GetCapabilitiesUrl));
        // The flag is stored as text. Only the exact value "true" ticks the box; anything else
        // shows as unticked and is written back as "false" on OK.
        aapen_->setChecked(post_->IsOpenData == u"true");
    } else {
        aapen_->setChecked(true);
    }
}

void dlgFilWmsAdrNy::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    if (post_)
        setWindowTitle(QStringLiteral("Rediger tjeneste"));
    // Mode 1 offers a single protocol and preselects it. In the other mode the first item added
    // would become current by itself, so the index is set to -1 to leave the field blank until the
    // user chooses.
    if (modus_ == 1) {
        protokoll_->addItem(QStringLiteral("OGC:WFS"));
        protokoll_->setCurrentIndex(0);
    } else {
        protokoll_->addItems({QStringLiteral("OGC:WMS"), QStringLiteral("OGC:WMTS")});
        protokoll_->setCurrentIndex(-1);
    }
    // Must come after the items are added and the index set, as those steps would overwrite the
    // text.
    if (post_)
        protokoll_->setCurrentText(raQ(post_->DistributionProtocol));
}

void dlgFilWmsAdrNy::onOk()
{
    // Starting from the existing entry preserves the fields the form doesn't show, such as Uuid
    // and FraKatalog. The list or entry is written only here, so a cancelled form changes nothing.
    cTjenesteInfo t = post_ ? *post_ : cTjenesteInfo{};
    t.Title = raU(navn_->text());
    // Line breaks are stored by the list file as "/n".
    t.Abstract = raU(beskrivelse_->toPlainText());
    t.Organization = raU(eier_->text());
    t.DistributionProtocol = raU(protokoll_->currentText());
    t.GetCapabilitiesUrl = raU(url_->text().trimmed());
    t.IsOpenData = aapen_->isChecked() ? u"true" : u"false";
    if (post_) {
        *post_ = std::move(t);
    } else {
        // A new entry needs a Uuid of its own, because the editor finds entries by it when
        // removing or moving them. An edited entry keeps the one it has.
        t.Uuid = UT_NyUuid();
        t.FraKatalog = 0;
        liste_.push_back(std::move(t));
    }
    cKovlaDialog::onOk();
}

// ---- dlgFilWmsImport ----

dlgFilWmsImport::dlgFilWmsImport(int32_t modus, std::vector<cTjenesteInfo>& ut, QWidget* forelder)
    : cKovlaDialog(forelder), modus_(modus), ut_(ut)
{
    setWindowTitle(QStringLiteral("Import fra Plimsby tjenestekatalog"));
    sok_ = new QLineEdit(raQ(modus == 1 ? u"WFS" : u"WMS,WMTS"), this);
    auto* sokKnapp = new QPushButton(QStringLiteral("Søk"), this);
    liste_ = new cAndelTabell(this, {{QStringLiteral("Tjenestenavn"), 0.41},
                                     {QStringLiteral("Eier"), 0.26},
                                     {QStringLiteral("Tema"), 0.15},
                                     {QStringLiteral("Protokoll"), 0.10},
                                     {QStringLiteral("Åpen"), 0.05}});
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setMinimumSize(700, 360);
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(QStringLiteral("Søketekst:"), this));
    rad->addWidget(sok_, 1);
    rad->addWidget(sokKnapp);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(rad);
    hoved->addWidget(new QLabel(QStringLiteral("Velg tjenester:"), this));
    hoved->addWidget(liste_, 1);
    hoved->addWidget(LagOkAvbryt(true));
    setItemId(sok_, kImSok);
    setItemId(sokKnapp, kImSokKnapp);
    setItemId(liste_, kImListe);
    // The click arrives in onCommand under this id, which starts the search.
    bindCommand(sokKnapp, kImSokKnapp);
    // Sorting by a column: ascending every time.
    QObject::connect(liste_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int k) { liste_->sortItems(k, Qt::AscendingOrder); });
}

void dlgFilWmsImport::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Sok();
}

// Replaces rader_ and refills the table at once. The two must go together, because the table cells
// hold indexes into rader_.
void dlgFilWmsImport::Sok()
{
    RaVent vent;
    SokTjenestekatalog(raU(sok_->text()), KatalogNokler(), rader_);
    fyll();
}

void dlgFilWmsImport::fyll()
{
    RaVent vent;
    liste_->setUpdatesEnabled(false);
    // With sorting on, setting a cell could move the row while its other cells are still being
    // filled. Header clicks sort once through sortItems instead.
    liste_->setSortingEnabled(false);
    liste_->setRowCount(0);
    for (const size_t i : KatalogRaderForModus(rader_, modus_)) {
        const KatalogRad& r = rader_[i];
        const int rad = liste_->rowCount();
        liste_->insertRow(rad);
        for (int k = 0; k < 5; ++k) {
            const std::u16string_view nokkel = KatalogKolonneNokkel(k);
            const std::u16string verdi = KatalogVerdi(r, nokkel);
            // Column 4 shows a display text but sorts by the raw catalogue value; in the other
            // columns the two are the same.
            auto* c = new RaSortCelle(raQ(k == 4 ? KatalogAapenTekst(r) : verdi), verdi);
            const std::u16string a = KatalogVerdi(r, u"Abstract");
            c->setToolTip(a.empty() ? QStringLiteral("---") : raQ(a).left(1024));
            // Remembers which catalogue row this is. Sorting moves the cells, so the table row
            // can't be used for it: the entry from rader_[7] still carries 7 after being sorted to
            // the top.
            if (k == 0)
                c->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(i));
            liste_->setItem(rad, k, c);
        }
    }
    liste_->setUpdatesEnabled(true);
    liste_->TilpassKolonner();
}

void dlgFilWmsImport::onCommand(int id, int varsel)
{
    if (id == kImSokKnapp) {
        Sok();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Goes through the rows in their displayed order, so a sort also decides the order in which
// entries are appended to ut_. Whole rows are selected, so testing the first column is enough. The
// message about no choice is skipped when the search gave no rows to choose from.
void dlgFilWmsImport::onOk()
{
    for (int r = 0; r < liste_->rowCount(); ++r) {
        QTableWidgetItem* c = liste_->item(r, 0);
        if (!c || !c->isSelected())
            continue;
        const size_t i = static_cast<size_t>(c->data(Qt::UserRole).toULongLong());
        if (i < rader_.size())
            ut_.push_back(TjenesteFraKatalog(rader_[i]));
    }
    if (liste_->rowCount() > 0 && ut_.empty())
        VisWebMelding(u"Import fra Plimsby tjenestekatalog", u"Ingen tjenester ble valgt for innlegging",
                      plat::NotifyKind::Info);
    cKovlaDialog::onOk();
}

// ---- dlgFilWmsVask ----

dlgFilWmsVask::dlgFilWmsVask(const std::vector<cTjenesteInfo>& kandidater, QWidget* forelder)
    : cKovlaDialog(forelder), kandidater_(kandidater)
{
    setWindowTitle(QStringLiteral("Vask tjenesteliste"));
    liste_ = new cAndelTabell(this, {{QStringLiteral("Tjenestenavn"), 0.69}, {QStringLiteral("Eier"), 0.30}});
    // In this mode a click toggles one row and leaves the others alone, so the user can unmark the
    // services to keep.
    liste_->setSelectionMode(QAbstractItemView::MultiSelection);
    liste_->setMinimumSize(460, 220);
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(
        QStringLiteral("Disse tjenestene ble ikke funnet på tjenestekatalog, velg de du ønsker å slette:"), this));
    hoved->addWidget(liste_, 1);
    hoved->addWidget(LagOkAvbryt(true));
    setItemId(liste_, kVaListe);
}

void dlgFilWmsVask::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    RaVent vent;
    liste_->setRowCount(0);
    for (const cTjenesteInfo& t : kandidater_) {
        const int r = liste_->rowCount();
        liste_->insertRow(r);
        liste_->setItem(r, 0, raCelle(raQ(t.Title)));
        liste_->setItem(r, 1, raCelle(raQ(t.Organization)));
    }
    // Everything starts out selected, so OK without further clicks returns all candidates.
    liste_->selectAll();
}

void dlgFilWmsVask::onOk()
{
    // Rows were added in the order of kandidater_ and this table isn't sorted, so the row number
    // is the index. Clearing first keeps an earlier result from being included.
    valgte_.clear();
    for (int r = 0; r < liste_->rowCount(); ++r)
        if (liste_->item(r, 0)->isSelected() && static_cast<size_t>(r) < kandidater_.size())
            valgte_.push_back(kandidater_[static_cast<size_t>(r)].Uuid);
    cKovlaDialog::onOk();
}

// ---- dlgFilWmsRedAdr ----

dlgFilWmsRedAdr::dlgFilWmsRedAdr(int32_t modus, std::vector<cTjenesteInfo>& liste, QWidget* forelder)
    : cKovlaDialog(forelder), modus_(modus), liste_(liste), kopi_(liste)
{
    setWindowTitle(QStringLiteral("Rediger tjenesteliste"));
    tabell_ = new cAndelTabell(this, {{QStringLiteral("Tjenestenavn"), 0.69}, {QStringLiteral("Eier"), 0.30}});
    tabell_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabell_->setMinimumSize(520, 300);
    adresse_ = new QLineEdit(this);
    adresse_->setReadOnly(true);
    auto* ny = new QPushButton(QStringLiteral("Ny"), this);
    auto* imp = new QPushButton(QStringLiteral("Import fra tjenestekatalog"), this);
    auto* vask = new QPushButton(QStringLiteral("Vask mot tjenestekatalog"), this);
    auto* red = new QPushButton(QStringLiteral("Rediger"), this);
    auto* fjern = new QPushButton(QStringLiteral("Fjern"), this);
    auto* opp = new QToolButton(this);
    opp->setArrowType(Qt::UpArrow);
    auto* ned = new QToolButton(this);
    ned->setArrowType(Qt::DownArrow);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Tjeneste:"), this), 0, 0, Qt::AlignTop);
    g->addWidget(tabell_, 0, 1, 6, 1);
    auto* flytt = new QHBoxLayout;
    flytt->addWidget(new QLabel(QStringLiteral("Flytt tjeneste"), this));
    flytt->addWidget(opp);
    flytt->addWidget(ned);
    g->addWidget(ny, 0, 2);
    g->addWidget(imp, 1, 2);
    g->addWidget(vask, 2, 2);
    g->addWidget(red, 3, 2);
    g->addWidget(fjern, 4, 2);
    g->addLayout(flytt, 5, 2, Qt::AlignTop);
    g->addWidget(new QLabel(QStringLiteral("Adresse:"), this), 6, 0);
    g->addWidget(adresse_, 6, 1, 1, 2);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    hoved->addWidget(LagOkAvbryt(true));
    const std::pair<QWidget*, int> ider[] = {{tabell_, kRaListe}, {adresse_, kRaAdresse}, {ny, kRaNy},
                                             {imp, kRaImport},    {vask, kRaVask},        {red, kRaRediger},
                                             {fjern, kRaFjern},   {opp, kRaOpp},          {ned, kRaNed}};
    for (const auto& [w, id] : ider)
        setItemId(w, id);
    // The ids must already be set by the loop above, because itemId reads them back here. The
    // explicit list type is needed since the buttons are of two different classes.
    for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{ny, imp, vask, red, fjern, opp, ned})
        bindCommand(k, itemId(k));
    QObject::connect(tabell_, &QTableWidget::itemSelectionChanged, this, [this] { visAdresse(); });
}

void dlgFilWmsRedAdr::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    FyllListe();
}

// Rebuilds the table from kopi_ and ends with nothing selected. A caller that wants a row selected
// must do so afterwards, as Flytt does.
void dlgFilWmsRedAdr::FyllListe()
{
    RaVent vent;
    tabell_->setUpdatesEnabled(false);
    tabell_->clearSelection();
    tabell_->setRowCount(0);
    for (size_t i = 0; i < kopi_.size(); ++i) {
        const cTjenesteInfo& t = kopi_[i];
        tabell_->insertRow(static_cast<int>(i));
        tabell_->setItem(static_cast<int>(i), 0, raCelle(raQ(t.Title), raTips(t.Abstract)));
        tabell_->setItem(static_cast<int>(i), 1, raCelle(raQ(t.Organization), raTips(t.Abstract)));
    }
    tabell_->setCurrentCell(-1, -1);
    tabell_->clearSelection();
    tabell_->setUpdatesEnabled(true);
    tabell_->TilpassKolonner();
    // Called directly so the address field is emptied even if no selection signal was sent.
    visAdresse();
}

// Returns a pointer into kopi_, or null without a selection. It is valid only until kopi_ gains,
// loses or reorders entries, so use it before such a change.
cTjenesteInfo* dlgFilWmsRedAdr::valgt()
{
    const QList<QTableWidgetItem*> v = tabell_->selectedItems();
    if (v.isEmpty())
        return nullptr;
    const size_t r = static_cast<size_t>(v.front()->row());
    return r < kopi_.size() ? &kopi_[r] : nullptr;
}

void dlgFilWmsRedAdr::visAdresse()
{
    const cTjenesteInfo* t = valgt();
    adresse_->setText(t ? raQ(t->GetCapabilitiesUrl) : QString());
}

// The result code isn't needed: the form appends to kopi_ only on OK, and after Cancel the refill
// shows the same entries.
void dlgFilWmsRedAdr::Ny()
{
    dlgFilWmsAdrNy d(modus_, kopi_, nullptr, this);
    raKjor(kjor, d);
    FyllListe();
}

void dlgFilWmsRedAdr::Rediger()
{
    if (cTjenesteInfo* t = valgt()) {
        // The form writes through t. That is sound because an edit never appends to kopi_, so the
        // entry stays in place while the form is open.
        dlgFilWmsAdrNy d(modus_, kopi_, t, this);
        raKjor(kjor, d);
    }
    FyllListe();
}

void dlgFilWmsRedAdr::Fjern()
{
    const cTjenesteInfo* t = valgt();
    if (!t)
        return;
    const std::u16string uuid = t->Uuid;
    const auto it = std::find_if(kopi_.begin(), kopi_.end(), [&](const cTjenesteInfo& e) { return e.Uuid == uuid; });
    if (it != kopi_.end())
        kopi_.erase(it);
    // Removal shifts later entries down by one, so the rows must be rebuilt to match the indexes
    // again.
    FyllListe();
}

void dlgFilWmsRedAdr::Flytt(int32_t steg)
{
    const cTjenesteInfo* t = valgt();
    if (!t)
        return;
    // The Uuid is passed as a copy because t points into the list being reordered. A step of -1
    // moves towards the top, 1 towards the bottom.
    const int32_t ny = FlyttTjeneste(kopi_, std::u16string(t->Uuid), steg);
    FyllListe();
    // The refill cleared the selection. Selecting the entry at its new place lets repeated clicks
    // on an arrow keep moving the same service.
    if (ny >= 0)
        tabell_->selectRow(ny);
}

void dlgFilWmsRedAdr::Importer()
{
    RaVent vent;
    // Declared before the dialog, which holds a reference to it and so must be destroyed first.
    std::vector<cTjenesteInfo> ut;
    dlgFilWmsImport d(modus_, ut, this);
    if (raKjor(kjor, d) != plat::qt::dialog::Ok)
        return;
    ImporterTjenester(kopi_, ut);
    FyllListe();
    const std::u16string tekst = UT_Fmt(u"%d WMS-tjeneste(r) er endret/lagt til", static_cast<int>(ut.size()));
    HL_StatusFeil(tekst, false);
    VisWebMelding(u"Import fra tjenestekatalog", tekst, plat::NotifyKind::Info);
}

// VaskMotKatalog drives the clean-up through two callbacks: one searches the catalogue, the other
// lets the user choose among the candidates.
void dlgFilWmsRedAdr::Vask()
{
    RaVent vent;
    const cVaskResultat r = VaskMotKatalog(
        kopi_,
        [](std::u16string_view uuid, std::vector<KatalogRad>& rader) {
            return SokTjenestekatalog(uuid, KatalogNokler(), rader);
        },
        [this](const std::vector<cTjenesteInfo>& k) -> std::optional<std::vector<std::u16string>> {
            dlgFilWmsVask d(k, this);
            if (raKjor(kjor, d) != plat::qt::dialog::Ok)
                return std::nullopt;
            return d.Valgte();
        });
    HL_Logg(r.rapport + u"\r\n");
    FyllListe();
    HL_StatusFeil(u"Ferdig!", false);
}

void dlgFilWmsRedAdr::onCommand(int id, int varsel)
{
    switch (id) {
    case kRaNy: Ny(); return;
    case kRaRediger: Rediger(); return;
    case kRaFjern: Fjern(); return;
    case kRaOpp: Flytt(-1); return;
    case kRaNed: Flytt(1); return;
    case kRaImport: Importer(); return;
    case kRaVask: Vask(); return;
    default: break;
    }
    // Ids not handled here, such as those of the standard buttons, go on to the base class.
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilWmsRedAdr::onOk()
{
    // The whole list is replaced, so pointers the caller holds into it may no longer refer to the
    // same entry and must be looked up again.
    liste_ = kopi_;
    cKovlaDialog::onOk();
}
