/*
 * Builds the extract pane's tabs, which keep their state in their own controls and report changes
 * back through callbacks or the receiver interface. On the area tab the checked radio button is
 * the kind; changing it swaps the page, switches the pointer tool and makes the pane test its OK
 * again. The archive tab keeps a row's modes as one number on its list item, and its handlers end
 * in OppdaterKnapper, which also notifies the pane. The archive and history tabs notify already
 * during construction, so the receiver must cope with a tab it holds no pointer to yet.
 */
#include "CDlgGAVLOFaner.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct FanerType {
    // Becomes the button's object name only. The kind is the position in the table, so 12958 at
    // index 2 is kind 2; moving a row changes what the kind number means to the pages and the
    // pane.
    int radio;
    const char16_t* tekst;
};
// The radio buttons in kind order.
constexpr std::array<FanerType, CDlgGAVLOGeografisk::kAntallTyper> kFanerTyper{{
    {12956, u"Pek rektangel"}, {12957, u"Tast rektangel"}, {12958, u"Pek polygon"}, {12959, u"Velg polygon"},
    {12966, u"Polygon fra fil"}, {12960, u"Tast kartblad"}, {12921, u"Pek kartblad"}, {12955, u"Skjermvindu"},
    {12961, u"Stedsnavn"}, {12922, u"Adresse"}, {12962, u"Gnr/Bnr/Fnr"}, {12963, u"Kopidata"},
    {12964, u"Oppdateringsdato"}, {12924, u"GEOREF prosjektnr"}, {12965, u"LokalId"}, {12923, u"Alle data"}}};

QString fanerQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The mode pictures: a coloured square with the mode's letter.
QIcon fanerModusbilde(int modus)
{
    // Indexed directly by the mode without a range check, so callers must pass 0 to 3, in the same
    // order as the mode numbers of the archive tab's buttons.
    static constexpr std::array<std::pair<char, QRgb>, 4> bilder{
        {{'S', 0xff2e7d32}, {'L', 0xff1565c0}, {'I', 0xffef6c00}, {'U', 0xff9e9e9e}}};
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    m.setBrush(QColor(bilder[static_cast<size_t>(modus)].second));
    m.setPen(Qt::NoPen);
    m.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    m.setPen(Qt::white);
    QFont f = m.font();
    f.setBold(true);
    f.setPixelSize(11);
    m.setFont(f);
    m.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(bilder[static_cast<size_t>(modus)].first)));
    return QIcon(p);
}

// Both the chosen and the granted mode are read out of this one number, so it must be changed
// through GavloMedModus and not overwritten with a bare mode.
uint32_t fanerData(const QListWidgetItem* i) { return i->data(Qt::UserRole).toUInt(); }

} // namespace

// The 0 for the other kinds is passed on like a real tool number, so going from "Pek polygon" to
// "Adresse" replaces tool 61 and the user does not go on pointing for a kind that is no longer
// chosen.
int GavloPekeverktoyFor(int type)
{
    switch (type) {
    case 0: return 59;
    case 2: return 61;
    case 6: return 60;
    default: return 0;
    }
}

// ---- Geografisk ----

CDlgGAVLOGeografisk::CDlgGAVLOGeografisk(IGavloAvgrensMottaker& panel, GavloSidefabrikk fabrikk, Vert vert,
                                         QWidget* forelder)
    : QWidget(forelder), panel_(panel), vert_(std::move(vert))
{
    setWindowTitle(QStringLiteral("Geografisk"));
    setObjectName(QStringLiteral("Geografisk"));
    auto* lay = new QVBoxLayout(this);
    auto* typer = new QGroupBox(QStringLiteral("Avgrensning"), this);
    auto* grid = new QGridLayout(typer);
    gruppe_ = new QButtonGroup(this);
    for (int t = 0; t < kAntallTyper; ++t) {
        auto* k = new QRadioButton(fanerQ(kFanerTyper[static_cast<size_t>(t)].tekst), typer);
        k->setObjectName(QString::number(kFanerTyper[static_cast<size_t>(t)].radio));
        gruppe_->addButton(k, t);
        // Two columns of eight, filled downwards: kind 9 gets row 1, column 1.
        grid->addWidget(k, t % 8, t / 8);
        knapper_[static_cast<size_t>(t)] = k;
    }
    knapper_[0]->setChecked(true);
    lay->addWidget(typer);
    auto* detaljer = new QGroupBox(QStringLiteral("Avgrensningsdetaljer"), this);
    detaljer->setObjectName(QString::number(IDC_DETALJER));
    auto* dl = new QVBoxLayout(detaljer);
    sider_ = new QStackedWidget(detaljer);
    // Must be added first, since VisAktivSide falls back to the widget at index 0.
    sider_->addWidget(new QWidget(sider_));  // the kinds without a page
    for (int t = 0; t < kAntallTyper; ++t) {
        // Both an empty factory and a null answer mean that the kind has no page. It then gets no
        // entry in side_, and HentSide gives null for it.
        std::unique_ptr<CDlgGAVLOAvgrensSide> s = fabrikk ? fabrikk(t, panel_, sider_) : nullptr;
        if (!s)
            continue;
        side_[t] = s.get();
        // The stack takes over ownership here; side_ keeps a plain pointer that is valid as long
        // as the stack holds the page.
        sider_->addWidget(s.release());
    }
    dl->addWidget(sider_);
    lay->addWidget(detaljer, 1);
    // idClicked comes from clicks and not from setChecked, which is why SettAvgrensningstype calls
    // the handler itself.
    connect(gruppe_, &QButtonGroup::idClicked, this, [this](int) { OnAvgrensningstype(); });
    // Only the page is shown here. The tool, redraw and pane callbacks wait until the tab is shown
    // or a kind is chosen, so the pane is not called while this object is being built.
    VisAktivSide();
}

// checkedId is -1 when no button is checked; that is read as kind 0.
int CDlgGAVLOGeografisk::HentAvgrensningstype() const { return std::max(0, gruppe_->checkedId()); }

void CDlgGAVLOGeografisk::SettAvgrensningstype(int type)
{
    // An unknown kind leaves the current choice alone and triggers no callbacks.
    if (type < 0 || type >= kAntallTyper)
        return;
    knapper_[static_cast<size_t>(type)]->setChecked(true);
    OnAvgrensningstype();
}

CDlgGAVLOAvgrensSide* CDlgGAVLOGeografisk::HentSide(int type) const
{
    const auto i = side_.find(type);
    return i == side_.end() ? nullptr : i->second;
}

void CDlgGAVLOGeografisk::HentParametre(QString& parameter1, QString& parameter2) const
{
    // Cleared first so that a kind without a page gives two empty texts and not what the caller
    // had in them.
    parameter1.clear();
    parameter2.clear();
    const int type = HentAvgrensningstype();
    // The pointed sheet is written into the typed-sheet page, which gives
    // both kinds their parameter.
    if (CDlgGAVLOAvgrensSide* s = HentSide(type == 6 ? 5 : type))
        s->HentParametre(parameter1, parameter2);
}

void CDlgGAVLOGeografisk::VisAktivSide()
{
    CDlgGAVLOAvgrensSide* s = HentSide(HentAvgrensningstype());
    sider_->setCurrentWidget(s ? static_cast<QWidget*>(s) : sider_->widget(0));
}

// Runs on a click, on a choice made by code and each time the tab is shown. The pane is told last,
// when the page and the tool already match the new kind.
void CDlgGAVLOGeografisk::OnAvgrensningstype()
{
    VisAktivSide();
    if (vert_.statusInfo)
        vert_.statusInfo(u"");
    if (vert_.verktoy)
        vert_.verktoy(GavloPekeverktoyFor(HentAvgrensningstype()));
    if (vert_.tegn)
        vert_.tegn();
    panel_.AvgrensningEndret();
}

// Showing the tab repeats the whole kind change, so the tool that hiding took away comes back for
// the kind still checked.
void CDlgGAVLOGeografisk::AktiverPekeverktoy(bool vist)
{
    if (vist) {
        OnAvgrensningstype();
        return;
    }
    // No extract pointer tool stays active while the tab is out of sight.
    if (vert_.lukkes && vert_.lukkes())
        return;
    if (vert_.verktoy)
        vert_.verktoy(0);
}

void CDlgGAVLOGeografisk::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    AktiverPekeverktoy(true);
}

void CDlgGAVLOGeografisk::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    AktiverPekeverktoy(false);
}

// ---- Innhold ----

CDlgGAVLOInnhold::CDlgGAVLOInnhold(std::function<void()> endret, std::function<bool()> matrikkel, QWidget* forelder)
    : QWidget(forelder), endret_(std::move(endret)), matrikkel_(std::move(matrikkel))
{
    setWindowTitle(QStringLiteral("Innhold"));
    setObjectName(QStringLiteral("Innhold"));
    auto* lay = new QHBoxLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName(QString::number(IDC_LISTE));
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are placed by name as they are added, so row numbers do not follow the order given to
    // Fyll, and Rader returns them in the list's order.
    liste_->setSortingEnabled(true);
    // Without this policy customContextMenuRequested is not emitted and the menu never opens.
    liste_->setContextMenuPolicy(Qt::CustomContextMenu);
    liste_->setToolTip(QStringLiteral("   Arkivnavn"));
    lay->addWidget(liste_, 1);
    auto* kol = new QVBoxLayout;
    struct FanerKnapp {
        int id;
        const char* tekst;
        const char* tips;
        int modus;
    };
    static constexpr std::array<FanerKnapp, 7> knapper{{{IDC_SKRIV, "&S", "Skriv", 0},
                                                        {IDC_LES, "&L", "Les", 1},
                                                        {IDC_LOGG, "&I", "Arkivlogg", 2},
                                                        {IDC_UTELAT, "&U", "Utelat", 3},
                                                        {IDC_ALLE, "Alle", "", -1},
                                                        {IDC_INGEN, "Ingen", "", -1},
                                                        {IDC_MOTSATT, "Mots.", "", -1}}};
    for (const FanerKnapp& k : knapper) {
        auto* b = new QPushButton(QString::fromUtf8(k.tekst), this);
        b->setObjectName(QString::number(k.id));
        // The selection buttons carry mode -1: they get no picture or mode handler here and are
        // connected by id after the loop.
        if (k.modus >= 0) {
            b->setIcon(fanerModusbilde(k.modus));
            b->setToolTip(QString::fromUtf8(k.tips));
            const int modus = k.modus;
            connect(b, &QPushButton::clicked, this, [this, modus] { SettModus(modus); });
        }
        if (k.modus == 3)
            kol->addSpacing(8);
        kol->addWidget(b);
        knapper_[k.id] = b;
    }
    kol->addStretch(1);
    lay->addLayout(kol);
    connect(knapper_[IDC_ALLE], &QPushButton::clicked, this, [this] { VelgAlle(); });
    connect(knapper_[IDC_INGEN], &QPushButton::clicked, this, [this] { VelgIngen(); });
    connect(knapper_[IDC_MOTSATT], &QPushButton::clicked, this, [this] { VelgMotsatt(); });
    connect(liste_, &QListWidget::itemSelectionChanged, this, [this] { OppdaterKnapper(); });
    connect(liste_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { kontekstmeny(p); });
    // The list is still empty, so this greys out the four mode buttons from the start.
    OppdaterKnapper();
}

QPushButton* CDlgGAVLOInnhold::Knapp(int id) const
{
    const auto i = knapper_.find(id);
    return i == knapper_.end() ? nullptr : i->second;
}

// Replaces the whole list, and with it any modes the user has set. The picture shows the chosen
// mode, while the item data also holds the granted one.
void CDlgGAVLOInnhold::Fyll(const std::vector<GavloArkivRad>& rader)
{
    liste_->clear();
    for (const GavloArkivRad& r : rader) {
        auto* i = new QListWidgetItem(fanerModusbilde(GavloValgtModus(r.data)), fanerQ(r.navn));
        i->setData(Qt::UserRole, r.data);
        liste_->addItem(i);
    }
    OppdaterKnapper();
}

// Gives the modes as they stand now, including changes made through SettModus.
std::vector<GavloArkivRad> CDlgGAVLOInnhold::Rader() const
{
    std::vector<GavloArkivRad> ut;
    for (int r = 0; r < liste_->count(); ++r)
        ut.push_back({liste_->item(r)->text().toStdU16String(), fanerData(liste_->item(r))});
    return ut;
}

// Relies on kGavloUtelat being the highest mode: with the buttons' numbers, 0, 1 and 2 count as
// included and 3 does not. An empty list gives false.
bool CDlgGAVLOInnhold::FinnesInkludert() const
{
    for (int r = 0; r < liste_->count(); ++r)
        if (GavloValgtModus(fanerData(liste_->item(r))) < kGavloUtelat)
            return true;
    return false;
}

// Looks at the chosen mode of all rows, unlike KanSkriveValgte, which looks at the granted mode of
// the selected rows.
bool CDlgGAVLOInnhold::FinnesSkriv() const
{
    for (int r = 0; r < liste_->count(); ++r)
        if (GavloValgtModus(fanerData(liste_->item(r))) == kGavloSkriv)
            return true;
    return false;
}

// One granted archive in the selection is enough. With two selected and one of them granted,
// "Skriv" is enabled and SettModus changes just that one.
bool CDlgGAVLOInnhold::KanSkriveValgte() const
{
    for (const QListWidgetItem* i : liste_->selectedItems())
        if (GavloTildeltModus(fanerData(i)) == kGavloSkriv)
            return true;
    return false;
}

void CDlgGAVLOInnhold::SettModus(int modus)
{
    // The archive log is refused here as well as in the button and the menu, so a direct call in
    // cadastre mode cannot set it either.
    if (modus < kGavloSkriv || modus > kGavloUtelat || (modus == kGavloArkivlogg && matrikkel_ && matrikkel_()))
        return;
    for (QListWidgetItem* i : liste_->selectedItems()) {
        const uint32_t d = fanerData(i);
        // An archive granted for reading only is never fetched for update.
        if (modus == kGavloSkriv && GavloTildeltModus(d) != kGavloSkriv)
            continue;
        i->setData(Qt::UserRole, GavloMedModus(d, modus));
        i->setIcon(fanerModusbilde(modus));
    }
    liste_->setFocus();
    // Changing modes leaves the selection as it was and so sends no signal; without this call the
    // pane would not learn that the included archives have changed.
    OppdaterKnapper();
}

void CDlgGAVLOInnhold::VelgAlle()
{
    liste_->selectAll();
    liste_->setFocus();
    OppdaterKnapper();
}

void CDlgGAVLOInnhold::VelgIngen()
{
    liste_->clearSelection();
    liste_->setFocus();
    OppdaterKnapper();
}

void CDlgGAVLOInnhold::VelgMotsatt()
{
    // A flip may itself signal a selection change and refresh the buttons along the way. The call
    // at the end also covers an empty list, where nothing is signalled.
    for (int r = 0; r < liste_->count(); ++r)
        liste_->item(r)->setSelected(!liste_->item(r)->isSelected());
    liste_->setFocus();
    OppdaterKnapper();
}

// Also serves as the tab's change notice to the pane, so it must run after changes to modes and
// not just to the selection. The four buttons have to be in knapper_ beforehand, as the lookup
// does not test for a missing one.
void CDlgGAVLOInnhold::OppdaterKnapper()
{
    const bool valgt = !liste_->selectedItems().isEmpty();
    const bool matrikkel = matrikkel_ && matrikkel_();
    knapper_[IDC_SKRIV]->setEnabled(KanSkriveValgte());
    knapper_[IDC_LOGG]->setEnabled(valgt && !matrikkel);
    knapper_[IDC_LES]->setEnabled(valgt);
    knapper_[IDC_UTELAT]->setEnabled(valgt);
    if (endret_)
        endret_();
}

std::vector<std::pair<int, QString>> CDlgGAVLOInnhold::Menyvalg() const
{
    std::vector<std::pair<int, QString>> ut;
    if (KanSkriveValgte())
        ut.emplace_back(1, QStringLiteral("Skriv"));
    // Offered even without a selection; choosing it then changes nothing, because SettModus goes
    // through the selected rows only.
    ut.emplace_back(2, QStringLiteral("Les"));
    if (!(matrikkel_ && matrikkel_()))
        ut.emplace_back(3, QStringLiteral("Arkivlogg"));
    if (!liste_->selectedItems().isEmpty())
        ut.emplace_back(4, QStringLiteral("Utelat"));
    return ut;
}

void CDlgGAVLOInnhold::kontekstmeny(const QPoint& pos)
{
    QMenu meny(this);
    for (const auto& [kommando, tekst] : Menyvalg())
        meny.addAction(tekst)->setData(kommando);
    // exec gives null when the menu is dismissed. The commands are the modes plus one, so 3
    // "Arkivlogg" becomes mode 2.
    if (QAction* a = meny.exec(liste_->viewport()->mapToGlobal(pos)))
        SettModus(a->data().toInt() - 1);
    OppdaterKnapper();
}

// ---- Historisk ----

CDlgGAVLOHistorisk::CDlgGAVLOHistorisk(std::function<void()> endret, QWidget* forelder)
    : QWidget(forelder), endret_(std::move(endret))
{
    setWindowTitle(QStringLiteral("Historisk"));
    setObjectName(QStringLiteral("Historisk"));
    auto* lay = new QGridLayout(this);
    hent_ = new QCheckBox(QStringLiteral("Hent historiske data"), this);
    hent_->setObjectName(QString::number(IDC_HENT));
    datoEtikett_ = new QLabel(QStringLiteral("Dato (ÅÅÅÅ-MM-DD):"), this);
    tidEtikett_ = new QLabel(QStringLiteral("Tid (TT:MM:SS):"), this);
    // Read once for both fields, so that date and time belong to the same moment even around
    // midnight.
    const QDateTime naa = QDateTime::currentDateTime();
    dato_ = new QLineEdit(naa.toString(QStringLiteral("yyyy-MM-dd")), this);
    dato_->setObjectName(QString::number(IDC_DATO));
    tid_ = new QLineEdit(naa.toString(QStringLiteral("HH:mm:ss")), this);
    tid_->setObjectName(QString::number(IDC_TID));
    lay->addWidget(hent_, 0, 0, 1, 2);
    lay->addWidget(datoEtikett_, 1, 0);
    lay->addWidget(dato_, 1, 1);
    lay->addWidget(tidEtikett_, 2, 0);
    lay->addWidget(tid_, 2, 1);
    lay->setRowStretch(3, 1);
    connect(hent_, &QCheckBox::toggled, this, [this] { OnHentHistorisk(); });
    // Fires on each keystroke, so the pane also meets half-typed dates, which HentTidspunkt has to
    // judge.
    connect(dato_, &QLineEdit::textChanged, this, [this] { if (endret_) endret_(); });
    connect(tid_, &QLineEdit::textChanged, this, [this] { if (endret_) endret_(); });
    OnHentHistorisk();
}

bool CDlgGAVLOHistorisk::HentTidspunkt(std::u16string& tidspunkt) const
{
    tidspunkt.clear();
    // Callers must test the returned value and not the text: an unchecked box gives an empty text
    // together with true.
    if (!hent_->isChecked())
        return true;
    return GavloHistoriskTidspunkt(dato_->text().toStdU16String(), tid_->text().toStdU16String(), tidspunkt);
}

void CDlgGAVLOHistorisk::SettHentHistorisk(int verdi)
{
    hent_->setChecked(verdi != 0);
    // toggled stays silent when the check already had this value, so the handler is called
    // directly. When the value does change it runs twice, with the same result.
    OnHentHistorisk();
}

void CDlgGAVLOHistorisk::OnHentHistorisk()
{
    // The fields are only disabled, so what was typed is still there when the check is set again.
    const bool paa = hent_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(datoEtikett_), static_cast<QWidget*>(tidEtikett_),
                       static_cast<QWidget*>(dato_), static_cast<QWidget*>(tid_)})
        w->setEnabled(paa);
    if (endret_)
        endret_();
}
