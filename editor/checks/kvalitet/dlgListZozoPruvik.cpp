/*
 * Lets the user pick ZOZO files, a product and checks, runs the DQC_ library on the chosen files
 * one after another, and sorts the messages it sends back into lists. The current settings sit in
 * the library, set by calls that take no handle, so the order of those calls matters as much as
 * the widgets' state. The selected files decide whether the set-up follows the specification in
 * the data file or is chosen freely. A run goes from UtforKontroll to nesteFil, which hands one
 * file to utforer_; filFerdig comes back on the UI thread and calls nesteFil again until
 * kjoringSlutt opens the controls. While synker_ is true, selection changes made by the code do
 * not start the handlers meant for the user's choices.
 */
#include "dlgListZozoPruvik.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "cEditTall.h"
#include "HL_Melding.h"
#include "KvalitetUi.h"
#include "MakroTilstand.h"
#include "Number.h"
#include "Pruvik.h"
#include "PruvikFilliste.h"
#include "UiThread.h"
#include "Utf.h"
#include "Window.h"

namespace pq = plat::qt;

namespace {

// The same number names a control in setItemId, brings its click through bindCommand to onCommand,
// and picks it out in kZpInnstillinger, so a value must stay unique within the dialog. The
// constructor also uses 1020 and 1023 to 1026 as plain numbers; they are taken too.
enum : int {
    kZpOppsettRamme = 1056, kZpFritt = 1050, kZpProdSpek = 1052, kZpAlle = 1300, kZpFiler = 1301,
    kZpProdSpekEtikett = 1059, kZpProdSpekTekst = 13512, kZpDefEtikett = 13515, kZpDefKatalog = 1016,
    kZpDefKnapp = 1014, kZpGruppeEtikett = 1061, kZpGrupper = 1019, kZpProduktEtikett = 13641,
    kZpProdukter = 11310, kZpKontrollRamme = 13642, kZpKontroller = 1022, kZpValgRamme = 13643,
    kZpKProdukt = 13638, kZpKBruker = 13639, kZpKAlle = 13640, kZpOpsjonRamme = 13514, kZpOpsjoner = 1021,
    kZpTolEtikett = 1055, kZpToleranse = 1011, kZpRadEtikett = 13513, kZpSokeradius = 13506,
    kZpMaksEtikett = 1058, kZpMaxPkt = 1012, kZpUtfor = 1046, kZpAvbryt = 3, kZpHjelp = 1045,
    kZpRapport = 1594, kZpVersjon = 1036,
};

// The controls a run disables and enables again.
constexpr int kZpInnstillinger[] = {kZpFritt,         kZpProdSpek,    kZpOppsettRamme, kZpAlle,
                                    kZpFiler,         kZpOpsjoner,    kZpToleranse,    kZpSokeradius,
                                    kZpMaxPkt,        kZpOpsjonRamme, kZpTolEtikett,   kZpRadEtikett,
                                    kZpMaksEtikett,   kZpDefKnapp,    kZpProdSpekEtikett, kZpDefEtikett,
                                    kZpGruppeEtikett, kZpProduktEtikett, kZpKontrollRamme, kZpValgRamme,
                                    pq::dialog::Cancel, kZpProdSpekTekst, kZpDefKatalog, kZpKProdukt,
                                    kZpKBruker,       kZpKAlle};

// "Alle/Ingen:" turns as the three-state box of the original does: unchecked,
// checked, indeterminate.
class ZpTreTilstand : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt's own order for a three-state box goes from unchecked to partially checked first. Here a
    // click on an empty box gives checked at once, which alleKlikket reads as "select everything".
    // A click on a checked box gives partially checked, which alleKlikket turns into unchecked, so
    // the middle state stays visible just when filvalgEndret sets it for a partial selection.
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked
                      : checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
    }
};

// Gives the row of the first selected item, or -1 when nothing is selected. Meant for the
// single-selection lists of groups and products, where the first item is the whole selection.
int zpValgtRad(const QListWidget* l)
{
    const auto valgt = l->selectedItems();
    return valgt.isEmpty() ? -1 : l->row(valgt.front());
}

void zpLeggTil(QListWidget* l, const std::u16string& t)
{
    l->addItem(kvQ(t));
    l->scrollToBottom();
}

// For the lists that show one current line, such as status_ and trinn_: the old text goes away
// instead of scrolling.
void zpErstatt(QListWidget* l, const std::u16string& t)
{
    l->clear();
    l->addItem(kvQ(t));
}

bool zpLesDesimal(const QLineEdit* e, double& v)
{
    return LesFeltDesimal(e->text(), v);
}

// Gives null when the id leads to no object or to one of another type. Callbacks that arrive late
// depend on this, so the result must be tested before use.
dlgListZozoPruvik* zpDialog(pq::WindowId id)
{
    return dynamic_cast<dlgListZozoPruvik*>(pq::windowObject(id));
}

} // namespace

// Builds the widgets and connects the signals; the library itself is set up in OnInitDialog. The
// selection signals are connected last, when the members their handlers use have been created.
dlgListZozoPruvik::dlgListZozoPruvik(std::u16string filliste, std::u16string programKatalog, QWidget* forelder,
                                     Utforer utforer)
    : cKovlaDialog(forelder), filliste_(std::move(filliste)), programKatalog_(std::move(programKatalog)),
      utforer_(std::move(utforer))
{
    setWindowTitle(QStringLiteral("ZOZO-Pruvik"));
    hjelpefil_ = programKatalog_ + u"/ZOZO-Pruvik/ZOZO-PRUVIK.html";
    melding_ = [](int nr) { HL_ModulMelding(u"KONTROLL", nr, u"(ZOZO-Pruvik)", u""); };
    // The model asks for check names through these two functions. A null name from the library
    // becomes an empty optional, and other names are copied at once, so no library pointer is
    // kept.
    modell_ = std::make_unique<PruvikKontrolliste>(PruvikKontrollKilde{
        [](int h) -> std::optional<std::u16string> {
            const char16_t* t = DQC_getKontrollNavn(h);
            return t ? std::optional<std::u16string>(t) : std::nullopt;
        },
        [](int h, int s) -> std::optional<std::u16string> {
            const char16_t* t = DQC_getSubKontrollNavn(h, s);
            return t ? std::optional<std::u16string>(t) : std::nullopt;
        }});

    const KvPlassering p(this);
    auto ramme = [&](int id, const char* tekst, int x, int y, int b, int h) {
        auto* g = new QGroupBox(QString::fromUtf8(tekst), this);
        p(g, x, y, b, h);
        setItemId(g, id);
        return g;
    };
    // An id of 0 leaves the label without one; such a label cannot be reached by number, for
    // instance from kZpInnstillinger.
    auto etikett = [&](int id, const char* tekst, int x, int y, int b, int h) {
        auto* l = new QLabel(QString::fromUtf8(tekst), this);
        p(l, x, y, b, h);
        if (id)
            setItemId(l, id);
        return l;
    };
    auto liste = [&](int id, QAbstractItemView::SelectionMode modus, int x, int y, int b, int h) {
        auto* l = new QListWidget(this);
        l->setSelectionMode(modus);
        p(l, x, y, b, h);
        setItemId(l, id);
        return l;
    };
    auto felt = [&](int id, bool les, int x, int y, int b, int h) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(les);
        p(e, x, y, b, h);
        setItemId(e, id);
        return e;
    };
    auto knapp = [&](int id, const char* tekst, int x, int y, int b, int h) {
        auto* k = new QPushButton(QString::fromUtf8(tekst), this);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in a number
        // field could then press it.
        k->setAutoDefault(false);
        p(k, x, y, b, h);
        setItemId(k, id);
        bindCommand(k, id);
        return k;
    };
    auto radio = [&](int id, const char* tekst, int x, int y, int b, int h) {
        auto* r = new QRadioButton(QString::fromUtf8(tekst), this);
        p(r, x, y, b, h);
        setItemId(r, id);
        bindCommand(r, id);
        return r;
    };

    ramme(kZpOppsettRamme, "Oppsettmetode", 5, 4, 152, 39);
    ramme(kZpKontrollRamme, "Kontroller", 436, 31, 346, 188);
    ramme(kZpValgRamme, "Valg av kontroller", 630, 39, 100, 58);
    ramme(kZpOpsjonRamme, "Opsjoner", 621, 222, 161, 157);
    ramme(0, "Status fremdrift av kontroller", 333, 222, 281, 69);
    fritt_ = radio(kZpFritt, "Fritt valg av kontrollparametre", 9, 16, 140, 10);
    prodSpek_ = radio(kZpProdSpek, "Produktspek/objektkatalog fra datafil", 9, 29, 144, 10);
    // The two set-up radios and the three control radios are separate groups.
    fritt_->setAutoExclusive(false);
    // With auto-exclusion off, Qt no longer clears one of the two when the other is set. Code that
    // checks fritt_ or prodSpek_ must therefore uncheck its partner itself, as lesOppsett,
    // oppdaterOppsettmetode and onCommand do. The three control radios keep Qt's exclusion among
    // themselves.
    prodSpek_->setAutoExclusive(false);
    alle_ = new ZpTreTilstand(QStringLiteral("Alle/Ingen:"), this);
    alle_->setTristate(true);
    p(alle_, 5, 46, 60, 10);
    setItemId(alle_, kZpAlle);
    bindCommand(alle_, kZpAlle);
    filer_ = liste(kZpFiler, QAbstractItemView::ExtendedSelection, 5, 58, 152, 161);
    prodSpekEtikett_ = etikett(kZpProdSpekEtikett, "Produktspek/objektkatalog:", 163, 5, 103, 9);
    prodSpekTekst_ = felt(kZpProdSpekTekst, true, 164, 15, 265, 12);
    etikett(kZpDefEtikett, "Katalog med DEF-filer:", 435, 5, 91, 9);
    defKat_ = felt(kZpDefKatalog, true, 435, 15, 323, 12);
    defKnapp_ = knapp(kZpDefKnapp, "...", 763, 15, 16, 12);
    etikett(kZpGruppeEtikett, "Produktgrupper:", 163, 29, 60, 9);
    grupper_ = liste(kZpGrupper, QAbstractItemView::SingleSelection, 163, 39, 266, 60);
    etikett(kZpProduktEtikett, "Produkt:", 163, 101, 28, 9);
    produkter_ = liste(kZpProdukter, QAbstractItemView::SingleSelection, 163, 111, 266, 108);
    kontroller_ = liste(kZpKontroller, QAbstractItemView::MultiSelection, 446, 41, 175, 172);
    kProdukt_ = radio(kZpKProdukt, "Produkt", 638, 52, 60, 10);
    kBruker_ = radio(kZpKBruker, "Brukerdefinert", 638, 67, 80, 10);
    kAlle_ = radio(kZpKAlle, "Alle", 638, 82, 40, 10);
    opsjoner_ = liste(kZpOpsjoner, QAbstractItemView::MultiSelection, 626, 233, 151, 88);
    etikett(kZpTolEtikett, "Søkeradius knutepunktkontroll (m):", 626, 329, 120, 9);
    toleranse_ = felt(kZpToleranse, false, 747, 327, 30, 12);
    etikett(kZpRadEtikett, "Søkeradius dobbel geometri (m):", 626, 346, 118, 9);
    sokeradius_ = felt(kZpSokeradius, false, 747, 344, 30, 12);
    etikett(kZpMaksEtikett, "Max. punkt i flater:", 626, 363, 80, 9);
    maxPkt_ = felt(kZpMaxPkt, false, 727, 361, 50, 12);
    utfor_ = knapp(kZpUtfor, "Utfør kontroll", 627, 385, 71, 52);
    avbryt_ = knapp(kZpAvbryt, "Avbryt", 627, 440, 71, 17);
    hjelp_ = knapp(kZpHjelp, "Hjelp", 707, 420, 71, 17);
    avslutt_ = knapp(pq::dialog::Cancel, "Avslutt", 707, 440, 71, 17);
    rapport_ = new QCheckBox(QStringLiteral("Vis rapportdialog etter avslutning"), this);
    p(rapport_, 647, 461, 135, 10);
    setItemId(rapport_, kZpRapport);
    versjon_ = felt(kZpVersjon, true, 707, 408, 71, 12);
    versjon_->setAlignment(Qt::AlignCenter);
    etikett(0, "Informasjon:", 5, 221, 159, 9);
    info_ = liste(1020, QAbstractItemView::SingleSelection, 5, 231, 323, 60);
    fremdrift_ = new QProgressBar(this);
    fremdrift_->setTextVisible(false);
    p(fremdrift_, 338, 234, 272, 10);
    trinn_ = liste(1026, QAbstractItemView::NoSelection, 338, 248, 272, 16);
    status_ = liste(1025, QAbstractItemView::NoSelection, 338, 268, 272, 16);
    etikett(0, "Feil:", 5, 293, 24, 9);
    feil_ = liste(1023, QAbstractItemView::SingleSelection, 5, 302, 610, 86);
    etikett(0, "Advarsler:", 5, 389, 40, 9);
    advarsler_ = liste(1024, QAbstractItemView::SingleSelection, 5, 398, 610, 71);
    resize(p.X(787), p.Y(475));

    // itemSelectionChanged is sent for setSelected and selectAll as well as for the user's clicks.
    // Without the synker_ test, filling or adjusting a list in code would run the handler in the
    // middle of the change.
    connect(filer_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!synker_)
            filvalgEndret();
    });
    connect(grupper_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!synker_)
            produktgruppeValgt();
    });
    connect(produkter_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!synker_)
            produktValgt();
    });
    // itemClicked comes from the mouse and not from setSelected, so these handlers need no synker_
    // test. A double click on a check arrives first as a click, so KlikkKontroll has already
    // treated the row when DobbelklikkKontroll gets it.
    connect(opsjoner_, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { opsjonEndret(opsjoner_->row(i)); });
    connect(kontroller_, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { KlikkKontroll(kontroller_->row(i)); });
    connect(kontroller_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { DobbelklikkKontroll(kontroller_->row(i)); });
}

// Defaulted here, where the type held by modell_ is complete, as unique_ptr needs in order to
// delete it.
dlgListZozoPruvik::~dlgListZozoPruvik() = default;

// The order matters: the progress callback comes first, so messages from the set-up calls have
// somewhere to go; then the library's own values, the default folders, the last used set-up, and
// finally the file list. The file selection has the last word on the set-up mode, through
// filvalgEndret near the end.
void dlgListZozoPruvik::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LeggTilDialogKontroll(kZpFritt, u"Fritt");
    LeggTilDialogKontroll(kZpProdSpek, u"ProdSpek");
    LeggTilDialogKontroll(kZpAlle, u"Alle");
    LeggTilDialogKontroll(kZpFiler, u"ZozoFiler");
    LeggTilDialogKontroll(kZpRapport, u"RapportDialog");
    LeggTilDialogKontroll(kZpOpsjoner, u"Opsjoner");
    LeggTilDialogKontroll(kZpToleranse, u"Toleranse");
    LeggTilDialogKontroll(kZpSokeradius, u"SokeRadius");
    LeggTilDialogKontroll(kZpMaxPkt, u"MaxPkt");
    LeggTilDialogKontroll(kZpGrupper, u"ProduktGruppe");
    LeggTilDialogKontroll(kZpProdukter, u"Produkter");
    LeggTilDialogKontroll(kZpKontroller, u"Kontroller");
    LeggTilDialogKontroll(kZpDefKatalog, u"DefKatalog");
    LeggTilDialogKontroll(kZpKProdukt, u"KontrollProdukt");
    LeggTilDialogKontroll(kZpKBruker, u"KontrollBrukerdef");
    LeggTilDialogKontroll(kZpKAlle, u"KontrollAlle");

    // The window handle travels as the callback's data: a message from a
    // check that outlives the window finds no window and is dropped.
    DQC_setFremdrift(&dlgListZozoPruvik::fremdriftMelding,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(id())));
    fremdrift_->setRange(0, 100);
    if (!oppsettKatalog_.empty())
        DQC_setOppsettKatalog(oppsettKatalog_.c_str());
    // The saved values the library reset re-applies start as the library's own.
    for (int i = 0; i < 10; ++i)
        lagretOpsjon_[i] = DQC_getOpsjon(i) > 0;
    lagretToleranse_ = DQC_getSokeradiusKnutepktkontroll();
    lagretRadius_ = DQC_getSokeradiusDblGeometri();
    lagretMaks_ = DQC_getMakspkt();
    // Needs the lagret values read just above, because it writes them back to the library. It also
    // fills the option list, whose rows lesOppsett selects later.
    nullstillBibliotek();

    // Starting folders only. When lesOppsett gets a set-up, it replaces defKatalog_ with the
    // folder the library then reports.
    defKatalog_ = programKatalog_ + u"/ZOZO-Pruvik/def";
    DQC_setDefKatalog(defKatalog_.c_str());
    DQC_setKxTellKatalog(defKatalog_.c_str());
    DQC_setProduktKatalog((defKatalog_ + u"/Zozo").c_str());
    DQC_setProduktgruppeFil(u"Zozo.ini");
    modell_->Start(MakroKjorer());
    visKontroller();
    defKat_->setText(kvQ(defKatalog_));
    // While this is set, Fremdrift drops messages of type 4 and 6, so reading the set-up does not
    // fill the error list. It is cleared before filvalgEndret tries the files' specifications, so
    // messages from that step are shown.
    starter_ = true;
    lesOppsett();

    versjon_->setText(kvQ(PruvikVersjonstekst(kvLib(DQC_getVer()))));
    toleranse_->setText(QString::number(DQC_getSokeradiusKnutepktkontroll()));
    sokeradius_->setText(QString::number(DQC_getSokeradiusDblGeometri()));
    maxPkt_->setText(QString::number(DQC_getMakspkt()));
    produktspekModus_ = DQC_getProduktspek() == 1;
    // Saved a second time, now with the values of the loaded set-up. A later nullstillBibliotek,
    // as after a new definition folder, then returns to these and not to the library's starting
    // values.
    for (int i = 0; i < 10; ++i)
        lagretOpsjon_[i] = DQC_getOpsjon(i) > 0;
    lagretToleranse_ = DQC_getSokeradiusKnutepktkontroll();
    lagretRadius_ = DQC_getSokeradiusDblGeometri();
    lagretMaks_ = DQC_getMakspkt();
    setWindowTitle(kvQ(u"ZOZO-Pruvik " + kvLib(DQC_getVer()) + std::u16string(32, u' ') + kvLib(DQC_getSupportTlf())));

    // Row i of filer_ shows stier_[i], and the rest of the dialog goes from row to path by that
    // index. The list must therefore not be sorted, nor rows added or removed, without the same
    // change in stier_.
    stier_ = PruvikLesFilliste(filliste_);
    filliste_.clear();
    {
        // selectAll would otherwise run filvalgEndret here, while starter_ is still set; it is
        // called once by hand when the start is finished.
        synker_ = true;
        for (const auto& s : stier_)
            filer_->addItem(kvQ(PruvikVisningsnavn(s)));
        filer_->selectAll();
        synker_ = false;
    }
    alle_->setCheckState(Qt::Checked);
    rapport_->setChecked(true);
    modell_->Nullstill(MakroKjorer());
    visKontroller();
    avbryt_->setEnabled(false);
    starter_ = false;
    filvalgEndret();
    QApplication::restoreOverrideCursor();
    SpillAvKontroller();
}

// The library may call this from the thread that runs the check, so widgets are not touched
// directly. The text is copied into the lambda before it is posted, since the library's pointer
// need not outlive the call. The dialog is looked up at delivery, not at sending, because it may
// be closed in between.
void dlgListZozoPruvik::fremdriftMelding(void* data, const char16_t* tekst, int type, double prosent)
{
    const auto id = static_cast<pq::WindowId>(reinterpret_cast<uintptr_t>(data));
    auto lever = [id, t = kvLib(tekst), type, prosent] {
        if (dlgListZozoPruvik* d = zpDialog(id))
            d->Fremdrift(t, type, prosent);
    };
    if (pq::isUiThread())
        lever();
    else
        pq::postToUiThread(std::move(lever));
}

void dlgListZozoPruvik::Fremdrift(const std::u16string& tekst, int type, double prosent)
{
    const std::u16string tidfestet = PruvikKlokkeslett() + tekst;
    switch (type) {
    case 1:
    case 11:
        zpErstatt(status_, tidfestet);
        break;
    case 2:
        zpErstatt(trinn_, tidfestet);
        fremdrift_->setValue(static_cast<int>(prosent));
        break;
    case 7:
    case 10:
        zpLeggTil(advarsler_, tekst);
        break;
    case 9:
        zpLeggTil(feil_, tekst);
        break;
    case 4:
    case 6:
        // Drops a repeat that follows directly on the same text: A, A, B, A is listed as A, B, A.
        // The comparison uses the text without a time, which would make repeats differ.
        // UtforKontroll empties sisteMelding_, so a new run shows the message again.
        if (!starter_ && tekst != sisteMelding_) {
            zpLeggTil(feil_, tekst);
            sisteMelding_ = tekst;
        }
        break;
    case 12:
        // The list itself is the memory of what has been said: a text is added when no row equals
        // it exactly, and may come back after info_ is cleared.
        if (info_->findItems(kvQ(tekst), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            zpLeggTil(info_, tekst);
        break;
    default:
        break;
    }
}

// A negative answer from DQC_getOppsett means no usable set-up. A new set-up file is then created
// and read once more; if that fails too, the method notes it in the error list and leaves the
// lists and fields as they were. Otherwise the widgets are filled from the library's values.
void dlgListZozoPruvik::lesOppsett()
{
    bool standard = false;
    if (DQC_getOppsett(0) < 0) {
        DQC_createOppsettfil();
        standard = true;
        if (DQC_getOppsett(0) < 0) {
            zpLeggTil(feil_, u": INFO: Feil i oppsett");
            return;
        }
    }
    zpLeggTil(feil_, standard ? u": INFO: Standard oppsett er benyttet" : u": INFO: Sist brukte oppsett er benyttet");
    fyllProduktgrupper();
    defKatalog_ = kvLib(DQC_getDefKatalog());
    defKat_->setText(kvQ(defKatalog_));
    if (DQC_getProduktspek() == 1) {
        fritt_->setChecked(false);
        prodSpek_->setChecked(true);
        velgProduktspekOppsett();
    } else {
        prodSpek_->setChecked(false);
        fritt_->setChecked(true);
        velgFrittOppsett();
        const std::u16string produkt = kvLib(DQC_getProdukt());
        for (int i = 0; i < produkter_->count(); ++i)
            if (PruvikBegynnerMed(kvU(produkter_->item(i)->text()), produkt)) {
                // The selection is made silently and produktValgt is then called directly, so the
                // handler runs exactly once for the found product.
                synker_ = true;
                produkter_->item(i)->setSelected(true);
                synker_ = false;
                produktValgt();
                break;
            }
    }
    for (int i = 0; i < 10; ++i) {
        opsjon_[i] = DQC_getOpsjon(i) > 0;
        // item gives null past the last row, so a library with fewer than ten options is no
        // problem; the state is still kept in opsjon_.
        if (QListWidgetItem* it = opsjoner_->item(i))
            it->setSelected(opsjon_[i]);
    }
    toleranse_->setText(QString::number(DQC_getSokeradiusKnutepktkontroll()));
    sokeradius_->setText(QString::number(DQC_getSokeradiusDblGeometri()));
    maxPkt_->setText(QString::number(DQC_getMakspkt()));
    // The numbers 1, 2 and 3 are the ones radioKontroll and lagreOppsett hand to
    // DQC_setRkForKontroller. Another value leaves the three radios and the check list alone.
    switch (DQC_getRkForKontroller()) {
    case 1: kProdukt_->setChecked(true); radioKontroll(kZpKProdukt); break;
    case 2: kBruker_->setChecked(true); radioKontroll(kZpKBruker); break;
    case 3: kAlle_->setChecked(true); radioKontroll(kZpKAlle); break;
    default: break;
    }
}

// gruppeKataloger_ is filled in step with grupper_, so a row number finds both the group's name
// and its folder; the two must change together. produktgruppeValgt is called at the end even when
// no group matched, which empties the product list and resets the checks.
void dlgListZozoPruvik::fyllProduktgrupper()
{
    synker_ = true;
    grupper_->clear();
    gruppeKataloger_.clear();
    for (const PruvikProduktgruppe& g : PruvikFinnProduktgrupper(defKatalog_)) {
        grupper_->addItem(kvQ(g.navn));
        gruppeKataloger_.push_back(g.katalog);
    }
    std::u16string navn = kvLib(DQC_getProduktgruppeFil());
    // Removes a four-character ending: "Zozo.ini" becomes "Zozo". The size test keeps the
    // subtraction from wrapping round for names of three characters or fewer, which stay whole.
    if (navn.size() > 3)
        navn.resize(navn.size() - 4);
    for (int i = 0; i < grupper_->count(); ++i)
        if (PruvikBegynnerMed(kvU(grupper_->item(i)->text()), navn)) {
            grupper_->item(i)->setSelected(true);
            break;
        }
    synker_ = false;
    produktgruppeValgt();
}

// Tells the library the group's file and folder before fyllProdukter asks it for product names;
// group "Zozo" gives the file "Zozo.ini". Without a selected group the product list stays empty.
// The model is reset in both cases.
void dlgListZozoPruvik::produktgruppeValgt()
{
    synker_ = true;
    produkter_->clear();
    synker_ = false;
    const int rad = zpValgtRad(grupper_);
    if (rad >= 0) {
        DQC_setProduktgruppeFil((kvU(grupper_->item(rad)->text()) + u".ini").c_str());
        DQC_setProduktKatalog(gruppeKataloger_[static_cast<size_t>(rad)].c_str());
        fyllProdukter();
    }
    modell_->Nullstill(MakroKjorer());
    visKontroller();
}

void dlgListZozoPruvik::fyllProdukter()
{
    synker_ = true;
    produkter_->clear();
    for (int i = 0;; ++i) {
        char16_t* navn = DQC_getProduktNavn(i);
        if (!navn)
            break;
        produkter_->addItem(kvQ(navn));
        // The caller owns the name DQC_getProduktNavn returns and must release it with free, once
        // its text is in the list. The null that ends the loop needs no release.
        std::free(navn);
    }
    synker_ = false;
}

// When the checks follow the product, a change of product must also bring new checks, so the work
// goes to produktstyrtValg. Otherwise just the library's product is set, and with no row selected
// it keeps the one it has.
void dlgListZozoPruvik::produktValgt()
{
    if (kProdukt_->isChecked()) {
        produktstyrtValg();
        return;
    }
    const int rad = zpValgtRad(produkter_);
    if (rad >= 0)
        DQC_setProdukt(kvU(produkter_->item(rad)->text()).c_str());
}

void dlgListZozoPruvik::produktstyrtValg()
{
    const int rad = zpValgtRad(produkter_);
    std::u16string produkt;
    if (rad >= 0) {
        produkt = kvU(produkter_->item(rad)->text());
        DQC_setProdukt(produkt.c_str());
    }
    // The model fetches the product's checks through the function, whose flag becomes 1 for the
    // first call and 0 for the following ones. Every negative answer is passed on as -1. The
    // function refers to the local produkt and is valid only while this method runs.
    modell_->Produktvalg(
        rad >= 0,
        [&produkt](bool forste) {
            const int p = DQC_getProduktOgKontroller(produkt.c_str(), forste ? 1 : 0);
            return p < 0 ? -1 : p;
        },
        MakroKjorer());
    visKontroller();
    kontroller_->scrollToTop();
}

// opsjon_ has ten places, so clicks on later rows are ignored. The array decides, not the list: if
// opsjon_[3] is false, a click sets option 3 in the library, stores true and then selects the row
// to match.
void dlgListZozoPruvik::opsjonEndret(int rad)
{
    if (rad < 0 || rad >= 10)
        return;
    if (opsjon_[rad])
        DQC_resetOpsjon(rad);
    else
        DQC_setOpsjon(rad);
    opsjon_[rad] = !opsjon_[rad];
    opsjoner_->item(rad)->setSelected(opsjon_[rad]);
}

// Clears the file, the product group and the checks, then writes the lagret values to both the
// library and the widgets. The group rows stay but lose their selection, while the products are
// removed. The option rows must be added before their states can be shown.
void dlgListZozoPruvik::nullstillBibliotek()
{
    DQC_setZozoFil(u"");
    DQC_setProduktgruppeFil(u"");
    synker_ = true;
    produkter_->clear();
    grupper_->clearSelection();
    synker_ = false;
    modell_->Nullstill(MakroKjorer());
    visKontroller();
    opsjoner_->clear();
    for (int i = 0;; ++i) {
        const char16_t* navn = DQC_getOpsjonNavn(i);
        if (!navn)
            break;
        opsjoner_->addItem(kvQ(navn));
    }
    for (int i = 0; i < 10; ++i) {
        opsjon_[i] = lagretOpsjon_[i];
        if (QListWidgetItem* it = opsjoner_->item(i))
            it->setSelected(opsjon_[i]);
        if (opsjon_[i])
            DQC_setOpsjon(i);
        else
            DQC_resetOpsjon(i);
    }
    toleranse_->setText(QString::number(lagretToleranse_));
    sokeradius_->setText(QString::number(lagretRadius_));
    maxPkt_->setText(QString::number(lagretMaks_));
    DQC_setSokeradiusKnutepktkontroll(lagretToleranse_);
    DQC_setSokeradiusDblGeometri(lagretRadius_);
    DQC_setMakspkt(lagretMaks_);
}

int dlgListZozoPruvik::antallValgteFiler() const
{
    return static_cast<int>(filer_->selectedItems().size());
}

void dlgListZozoPruvik::filvalgEndret()
{
    const int f = filer_->count();
    const int s = antallValgteFiler();
    // With 5 files, 0 selected gives unchecked, 5 checked and 3 partially checked. Zero is tested
    // first, so an empty file list, where both counts are 0, shows unchecked.
    alle_->setCheckState(s == 0 ? Qt::Unchecked : s == f ? Qt::Checked : Qt::PartiallyChecked);
    utfor_->setEnabled(s > 0 && !kjorer_);
    oppdaterOppsettmetode(s);
}

void dlgListZozoPruvik::alleKlikket()
{
    // The selection changes below would otherwise start filvalgEndret; the button and the set-up
    // mode are updated once afterwards instead.
    synker_ = true;
    if (alle_->checkState() == Qt::Checked) {
        filer_->selectAll();
    } else {
        filer_->clearSelection();
        alle_->setCheckState(Qt::Unchecked);
    }
    synker_ = false;
    const int s = antallValgteFiler();
    utfor_->setEnabled(s > 0);
    oppdaterOppsettmetode(s);
}

// Specification mode needs at least one selected file and a usable specification in each of them;
// in other cases the radio for it is disabled and free mode takes over. info_ is cleared first
// because sjekkProduktspek may add a message. With nothing selected the check is skipped, and so
// is its message.
void dlgListZozoPruvik::oppdaterOppsettmetode(int valgte)
{
    info_->clear();
    if (valgte > 0 && sjekkProduktspek()) {
        produktspekModus_ = true;
        fritt_->setChecked(false);
        prodSpek_->setEnabled(true);
        prodSpek_->setChecked(true);
        velgProduktspekOppsett();
        visProduktspek();
    } else {
        produktspekModus_ = false;
        prodSpek_->setChecked(false);
        prodSpek_->setEnabled(false);
        fritt_->setChecked(true);
        velgFrittOppsett();
    }
}

void dlgListZozoPruvik::leggTilManglerSpek()
{
    const std::string versjon = plat::toUtf8(kvLib(DQC_getZOZOVersjon()));
    const double v = plat::leadingDouble(versjon);
    zpLeggTil(info_, v >= 4.5 ? u"Objektkatalog mangler. Objektkatalog blir slått av for ZOZO-filen(e)."
                              : u"Produktspesifikasjon mangler. Produktspesifikasjon blir slått av for ZOZO-filen(e).");
}

// Tries the specification of the selected files in turn and stops at the first that fails: if the
// second of three fails, the third is not tried. Each trial is reset at once, so the library is
// left without a specification and velgProduktspekOppsett must load one afterwards.
bool dlgListZozoPruvik::sjekkProduktspek()
{
    bool ok = false;
    for (int i = 0; i < filer_->count(); ++i) {
        if (!filer_->item(i)->isSelected())
            continue;
        ok = true;
        const std::u16string sti = PruvikUtenMerker(stier_[static_cast<size_t>(i)]);
        const int16_t r = DQC_useProduktspek2(sti.c_str(), 1);
        DQC_resetProduktspek();
        if (r < 0) {
            ok = false;
            break;
        }
    }
    if (!ok && antallValgteFiler() > 0)
        leggTilManglerSpek();
    return ok;
}

void dlgListZozoPruvik::velgFrittOppsett()
{
    produktspekModus_ = false;
    DQC_resetProduktspek();
    prodSpekTekst_->clear();
    prodSpekEtikett_->setEnabled(false);
    prodSpekTekst_->setEnabled(false);
    grupper_->setEnabled(true);
    produkter_->setEnabled(true);
    kontroller_->setEnabled(kBruker_->isChecked());
}

// For "/kart/vei.v2.sos" the name part is "vei.v2": the text after the last slash of either kind,
// cut at the last dot. A name without a slash is kept from its start, since npos + 1 is 0.
std::u16string dlgListZozoPruvik::produktspekTekst() const
{
    std::u16string navn = gjeldendeFil_.substr(gjeldendeFil_.find_last_of(u"/\\") + 1);
    const size_t punkt = navn.find_last_of(u'.');
    if (punkt != std::u16string::npos)
        navn.resize(punkt);
    return navn + u": " + kvLib(DQC_getProdspekTekst());
}

void dlgListZozoPruvik::velgProduktspekOppsett()
{
    // Must be set before the next call, as brukProduktspekFraFil returns early when the mode is
    // off.
    produktspekModus_ = true;
    brukProduktspekFraFil();
    prodSpekTekst_->setText(kvQ(produktspekTekst()));
    grupper_->setEnabled(false);
    produkter_->setEnabled(false);
    kontroller_->setEnabled(kBruker_->isChecked());
    prodSpekEtikett_->setEnabled(true);
    prodSpekTekst_->setEnabled(true);
}

// The first selected file decides product and group for the display; nesteFil loads the
// specification again for each file it runs. gjeldendeFil_ is set before the specification is
// tried, so produktspekTekst names this file even if the attempt fails.
void dlgListZozoPruvik::brukProduktspekFraFil()
{
    synker_ = true;
    produkter_->clearSelection();
    synker_ = false;
    produktValgt();
    int forste = -1;
    for (int i = 0; i < filer_->count() && forste < 0; ++i)
        if (filer_->item(i)->isSelected())
            forste = i;
    if (forste < 0 || !produktspekModus_)
        return;
    gjeldendeFil_ = PruvikUtenMerker(stier_[static_cast<size_t>(forste)]);
    if (DQC_useProduktspek(gjeldendeFil_.c_str(), 1, 0) < 0) {
        leggTilManglerSpek();
        return;
    }
    const std::u16string produkt = kvLib(DQC_getProdukt());
    if (DQC_setProdukt(produkt.c_str()) >= 0)
        visProduktspek();
}

void dlgListZozoPruvik::visProduktspek()
{
    std::u16string gruppe = kvLib(DQC_getProduktgruppeFil());
    const size_t punkt = gruppe.find_last_of(u'.');
    if (punkt != std::u16string::npos)
        gruppe.resize(punkt);
    synker_ = true;
    const int n = grupper_->count();
    for (int k = 0; k < n; ++k) {
        // The search starts at row 1 and takes row 0 last: three groups are tried as 1, 2, 0. A
        // single group gives (0 + 1) % 1 = 0, and with no groups the loop does not run, so there
        // is no division by zero.
        const int i = (k + 1) % n;
        if (PruvikBegynnerMed(kvU(grupper_->item(i)->text()), gruppe)) {
            grupper_->item(i)->setSelected(true);
            break;
        }
    }
    synker_ = false;
    // The group was selected silently, so produktgruppeValgt has not run and the library keeps the
    // group file and folder it has. The products must therefore be fetched here before one can be
    // selected.
    fyllProdukter();
    const std::u16string produkt = kvLib(DQC_getProdukt());
    bool funnet = false;
    synker_ = true;
    for (int i = 0; i < produkter_->count() && !funnet; ++i)
        if (PruvikBegynnerMed(kvU(produkter_->item(i)->text()), produkt)) {
            produkter_->item(i)->setSelected(true);
            funnet = true;
        }
    synker_ = false;
    prodSpekTekst_->setText(kvQ(produktspekTekst()));
    if (funnet)
        produktValgt();
}

void dlgListZozoPruvik::velgDefKatalog()
{
    double t, r;
    int32_t m;
    // The three numbers are not used; reading them stops the change of folder while a field is
    // invalid.
    if (!lesTall(t, r, m))
        return;
    const std::u16string katalog = VelgKatalog(this, u"Angi ny katalog for definisjonsfilene", 0);
    if (katalog.empty())
        return;
    defKatalog_ = katalog;
    defKat_->setText(kvQ(katalog));
    DQC_setDefKatalog(katalog.c_str());
    DQC_setKxTellKatalog(katalog.c_str());
    fyllProduktgrupper();
    nullstillBibliotek();
}

void dlgListZozoPruvik::hjelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(kvQ(hjelpefil_)));
}

// Returns false and shows a request for a number if one of the fields cannot be read; empty text
// and an integer too large for int count as failures. The reading stops at the first failed
// decimal field, so callers must not use the values after false.
bool dlgListZozoPruvik::lesTall(double& toleranse, double& radius, int32_t& maks) const
{
    bool ok = false;
    maks = maxPkt_->text().trimmed().toInt(&ok);
    if (!zpLesDesimal(toleranse_, toleranse) || !zpLesDesimal(sokeradius_, radius) || !ok) {
        zpErstatt(status_, u"Skriv inn et tall.");
        return false;
    }
    return true;
}

// Returns false before anything is written if a number is invalid. The options are read from the
// list again, so a selection changed by keyboard counts too, and rows that do not exist count as
// off. DQC_setOppsett comes last, when the library has received the other values.
bool dlgListZozoPruvik::lagreOppsett()
{
    double t, r;
    int32_t m;
    if (!lesTall(t, r, m))
        return false;
    const int rad = zpValgtRad(produkter_);
    DQC_setProdukt(rad >= 0 ? kvU(produkter_->item(rad)->text()).c_str() : u"");
    for (int i = 0; i < 10; ++i) {
        QListWidgetItem* it = opsjoner_->item(i);
        opsjon_[i] = it && it->isSelected();
        if (opsjon_[i])
            DQC_setOpsjon(i);
        else
            DQC_resetOpsjon(i);
    }
    DQC_setSokeradiusKnutepktkontroll(t);
    DQC_setSokeradiusDblGeometri(r);
    DQC_setMakspkt(m);
    if (kProdukt_->isChecked())
        DQC_setRkForKontroller(1);
    else if (kBruker_->isChecked())
        DQC_setRkForKontroller(2);
    else if (kAlle_->isChecked())
        DQC_setRkForKontroller(3);
    DQC_setOppsett();
    return true;
}

// The check list is open to the user only in the user-defined mode, which starts with the marks
// reset. In product mode the marks come from produktstyrtValg. The mode number is also given to
// the library at once, before the set-up is saved.
void dlgListZozoPruvik::radioKontroll(int id)
{
    info_->clear();
    switch (id) {
    case kZpKProdukt:
        zpLeggTil(info_, u"Kontroller utføres etter produktspesifikasjon.");
        kontroller_->setEnabled(false);
        produktstyrtValg();
        DQC_setRkForKontroller(1);
        break;
    case kZpKBruker:
        zpLeggTil(info_, u"Velg kontroller som skal benyttes.");
        modell_->Nullstill(MakroKjorer());
        visKontroller();
        kontroller_->setEnabled(true);
        DQC_setRkForKontroller(2);
        break;
    case kZpKAlle:
        zpLeggTil(info_, u"Fullstendig kontroll vil utføres.");
        modell_->Nullstill(MakroKjorer());
        visKontroller();
        kontroller_->setEnabled(false);
        DQC_setRkForKontroller(3);
        break;
    default:
        break;
    }
}

void dlgListZozoPruvik::visKontroller()
{
    const bool gammel = synker_;
    synker_ = true;
    const auto& linjer = modell_->Linjer();
    // Rows are reused instead of cleared, so the list keeps its scroll position. If the model has
    // 12 lines and the list 15, the last three go; if the list has 10, two are added below.
    // takeItem hands over ownership, hence the delete.
    while (kontroller_->count() > static_cast<int>(linjer.size()))
        delete kontroller_->takeItem(kontroller_->count() - 1);
    for (int i = 0; i < static_cast<int>(linjer.size()); ++i) {
        if (i >= kontroller_->count())
            kontroller_->addItem(QString());
        QListWidgetItem* it = kontroller_->item(i);
        it->setText(kvQ(linjer[static_cast<size_t>(i)]));
        it->setSelected(modell_->ErMerket(i));
    }
    // Puts back the earlier value instead of false, so a caller that had already silenced the
    // signals keeps them silent.
    synker_ = gammel;
}

void dlgListZozoPruvik::KlikkKontroll(int rad)
{
    // The model decides which rows a click marks. visKontroller then overwrites the selection the
    // list made on its own, so the two agree.
    modell_->ValgEndret(rad, MakroKjorer());
    visKontroller();
}

void dlgListZozoPruvik::DobbelklikkKontroll(int rad)
{
    modell_->DobbelKlikk(rad, MakroKjorer());
    visKontroller();
}

// The array leaves out Avbryt and Hjelp, which must work during a run. It also leaves out the
// groups, products and checks, because their state afterwards depends on the set-up mode;
// kjoringSlutt handles them.
void dlgListZozoPruvik::settInnstillingerAktive(bool paa)
{
    if (paa)
        AktiverKontroller(kZpInnstillinger, std::size(kZpInnstillinger));
    else
        DeaktiverKontroller(kZpInnstillinger, std::size(kZpInnstillinger));
}

void dlgListZozoPruvik::UtforKontroll()
{
    double t, r;
    int32_t m;
    if (!lesTall(t, r, m))
        return;
    // The library checks one file at a time. kjorer_ covers this dialog's queue, also between two
    // files, while DQC_Aktiv asks the library itself.
    if (kjorer_ || DQC_Aktiv()) {
        zpErstatt(status_, u"PROGRAM ER AKTIVT ! Kun en ZOZO-fil kan kontrolleres om gangen");
        return;
    }
    info_->clear();
    feil_->clear();
    advarsler_->clear();
    sisteMelding_.clear();
    avbryt_->setEnabled(true);
    utfor_->setEnabled(false);
    grupper_->setEnabled(false);
    produkter_->setEnabled(false);
    kontroller_->setEnabled(false);
    settInnstillingerAktive(false);
    trinn_->clear();
    DQC_setDefinisjonsfil(u"");
    if (!produktspekModus_) {
        status_->clear();
        // The definition file of the product: the last "DEF_<product>.*"
        // of the product folder that the library accepts.
        namespace fs = std::filesystem;
        const std::u16string start = u"DEF_" + kvLib(DQC_getProdukt()) + u".";
        int siste = -1;
        std::error_code ec;
        const fs::path mappe(plat::toUtf8(kvLib(DQC_getProduktKatalog())));
        // With the error_code forms, a missing or unreadable folder ends the loop instead of
        // throwing, and the run goes on as when no file matches.
        for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
            const std::u16string navn = it->path().filename().u16string();
            // The dot at the end of the prefix keeps products apart: for product "Vei" the prefix
            // is "DEF_Vei.", which "DEF_Veinett.def" does not begin with.
            if (!navn.starts_with(start))
                continue;
            siste = DQC_isDefinisjonsfil(navn.c_str()) == 1 ? 1 : 0;
            if (siste == 1)
                DQC_setDefinisjonsfil(navn.c_str());
        }
        if (siste != 1)
            zpLeggTil(info_, u"Benyttet standard ZOZO-versjon fra ZOZO-fil");
    }
    DQC_setKxTellKatalog(PruvikStatistikkKatalog(defKatalog_).c_str());
    // The result can be ignored because the same fields passed lesTall at the top of this method
    // and nothing has changed them since.
    lagreOppsett();
    kjoreliste_.clear();
    for (int i = 0; i < filer_->count(); ++i)
        if (filer_->item(i)->isSelected()) {
            // The queue is fixed here as row numbers, so it is not affected when filFerdig
            // deselects finished files. kjorteFiler_ is not emptied for a new run; it gathers the
            // paths from the dialog's runs, each once.
            kjoreliste_.push_back(i);
            const std::u16string sti = PruvikUtenMerker(stier_[static_cast<size_t>(i)]);
            if (std::find(kjorteFiler_.begin(), kjorteFiler_.end(), sti) == kjorteFiler_.end())
                kjorteFiler_.push_back(sti);
        }
    kjoreIndeks_ = 0;
    forrigeProdukt_.clear();
    // Must be set before nesteFil: filFerdig ignores calls while it is false, and nesteFil may go
    // straight to kjoringSlutt, which clears it again.
    kjorer_ = true;
    nesteFil();
}

// Starts at most one file and returns; the loop goes round again only for files that are skipped.
// If the first of three has too long a path, it is noted, the second is started, and the third
// waits for filFerdig. Skipped files keep their selection, since it is filFerdig that removes it.
void dlgListZozoPruvik::nesteFil()
{
    while (kjoreIndeks_ < kjoreliste_.size()) {
        const size_t rad = static_cast<size_t>(kjoreliste_[kjoreIndeks_]);
        const std::u16string sti = PruvikUtenMerker(stier_[rad]);
        if (sti.size() > kPruvikMaksSti) {
            // The library takes no longer path; the file stays selected.
            zpLeggTil(feil_, u": INFO: Filnavnet er for langt for ZOZO-Pruvik: " + sti);
            ++kjoreIndeks_;
            continue;
        }
        gjeldendeFil_ = sti;
        std::u16string produkt;
        if (produktspekModus_) {
            if (DQC_useProduktspek(sti.c_str(), 1, 0) < 0) {
                ++kjoreIndeks_;
                continue;
            }
            produkt = kvLib(DQC_getProdukt());
        } else {
            const int p = zpValgtRad(produkter_);
            produkt = p >= 0 ? kvU(produkter_->item(p)->text()) : forrigeProdukt_;
        }
        forrigeProdukt_ = produkt;
        // A product the library refuses ends the whole run, not just this file: the break leads to
        // kjoringSlutt.
        if (DQC_setProdukt(produkt.c_str()) < 0) {
            if (melding_)
                melding_(1);
            break;
        }
        if (produktspekModus_)
            visProduktspek();
        // The library's checks are cleared and then set from the model by name. This must follow
        // visProduktspek, which in product mode can give the model new checks for this file's
        // product.
        DQC_resetKontroll(0);
        for (const std::u16string& linje : modell_->ValgteTekster())
            DQC_setKontrollbyNavn(linje.c_str());
        const pq::WindowId vindu = id();
        // The job holds the window id and a copy of the path, not the dialog, which may be gone
        // when DQC_Kontroll returns. The end is posted to the UI thread, where filFerdig may touch
        // the widgets and start the next file.
        utforer_([vindu, sti] {
            DQC_Kontroll(sti.c_str());
            pq::postToUiThread([vindu] {
                if (dlgListZozoPruvik* d = zpDialog(vindu))
                    d->filFerdig();
            });
        });
        return;
    }
    kjoringSlutt();
}

void dlgListZozoPruvik::filFerdig()
{
    if (!kjorer_ || kjoreIndeks_ >= kjoreliste_.size())
        return;
    const std::u16string navn = PruvikVisningsnavn(stier_[static_cast<size_t>(kjoreliste_[kjoreIndeks_])]);
    // If filvalgEndret ran here it would choose the set-up mode anew from the remaining files, in
    // the middle of the run. The "Alle/Ingen:" box is therefore updated by hand below.
    synker_ = true;
    for (int i = 0; i < filer_->count(); ++i)
        if (PruvikBegynnerMed(kvU(filer_->item(i)->text()), navn)) {
            filer_->item(i)->setSelected(false);
            break;
        }
    synker_ = false;
    alle_->setCheckState(Qt::Unchecked);
    ++kjoreIndeks_;
    nesteFil();
}

// kjorer_ is cleared first because LukkDialog refuses to close while it is set. In specification
// mode the groups and products stay disabled, as the file decides them. ferdig_ is called before a
// possible closing, and lukkEtterKjoring_ is reset before LukkDialog so the request is used once.
void dlgListZozoPruvik::kjoringSlutt()
{
    kjorer_ = false;
    utfor_->setEnabled(antallValgteFiler() > 0);
    avbryt_->setEnabled(false);
    if (!produktspekModus_) {
        grupper_->setEnabled(true);
        produkter_->setEnabled(true);
        kontroller_->setEnabled(kBruker_->isChecked());
    }
    settInnstillingerAktive(true);
    trinn_->clear();
    fremdrift_->setValue(0);
    if (ferdig_)
        ferdig_();
    if (lukkEtterKjoring_) {
        lukkEtterKjoring_ = false;
        LukkDialog();
    }
}

// Closing always saves the set-up, and an invalid number keeps the dialog open. Avslutt and
// cancelling also come here, so they end through the base class's onOk and not its onCancel. The
// report choice is copied to rapportflagg_ before that.
void dlgListZozoPruvik::LukkDialog()
{
    if (kjorer_ || DQC_Aktiv()) {
        zpErstatt(status_, u"PROGRAM ER AKTIVT ! Avbryt kontroller før du avslutter");
        return;
    }
    if (!lagreOppsett())
        return;
    rapportflagg_ = rapport_->isChecked();
    cKovlaDialog::onOk();
}

void dlgListZozoPruvik::onOk()
{
    // A macro played without its dialogs closes the dialog after the run.
    const bool lukk = MakroKjorer() && !MakroMedDialoger();
    UtforKontroll();
    // If the run has started, closing must wait for kjoringSlutt. If no file could be started, or
    // the run was refused, kjorer_ is already false and nothing would come back later, so the
    // dialog tries to close now.
    if (lukk && kjorer_)
        lukkEtterKjoring_ = true;
    else if (lukk)
        LukkDialog();
}

void dlgListZozoPruvik::onCancel()
{
    LukkDialog();
}

void dlgListZozoPruvik::onCommand(int id, int varsel)
{
    switch (id) {
    case kZpUtfor: UtforKontroll(); return;
    // Only the library is told to stop. The dialog's own state changes when DQC_Kontroll returns
    // and filFerdig arrives, just as after a completed file.
    case kZpAvbryt: DQC_Stopp(); return;
    case kZpHjelp: hjelp(); return;
    case kZpDefKnapp: velgDefKatalog(); return;
    case kZpAlle: alleKlikket(); return;
    case kZpFritt:
        // A radio button without auto-exclusion is switched off by a second click. Setting it
        // again here keeps the chosen mode marked.
        fritt_->setChecked(true);
        prodSpek_->setChecked(false);
        velgFrittOppsett();
        return;
    case kZpProdSpek:
        prodSpek_->setChecked(true);
        fritt_->setChecked(false);
        velgProduktspekOppsett();
        visProduktspek();
        return;
    case kZpKProdukt:
    case kZpKBruker:
    case kZpKAlle: radioKontroll(id); return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}
