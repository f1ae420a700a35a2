/*
 * Lets the user choose a WFS service, a feature type, a format and a geographic filter, and makes
 * a layer of them or changes an existing one. LastTjeneste reads the capabilities of the chosen
 * service into klient_, and the Fyll methods fill the lists from it. Commands from the controls
 * arrive in onCommand and update klient_ as the user goes. klient_ belongs to the dialog, so the
 * layer stays as it was until onOk hands the client over. fyller_ is set while the code itself
 * fills controls, so that their signals are not taken for choices by the user.
 */
#include "dlgFilWfsAapne.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIntValidator>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "CKovlaEditSlider.h"
#include "CTirbo.h"
#include "DialogMakro.h"
#include "Epsg.h"
#include "LC_Typer.h"
#include "MakroTilstand.h"
#include "PaskoTilgang.h"
#include "UiThread.h"
#include "Utf.h"
#include "WfsLag.h"
#include "cLagTegneoppsett.h"
#include "dlgFilWmsUrlInfo.h"

namespace {

// The ids link three places: the constructor gives them to the controls, OnInitDialog registers
// names for most of them, and onCommand switches on those that need an action.
constexpr int kWfTjeneste = 14205, kWfTegn = 14221, kWfSynlig = 14222, kWfRediger = 14102, kWfLag = 14134,
              kWfFormat = 14206, kWfFilter = 14207, kWfAvstand = 14280, kWfMeter = 14281, kWfNyGeom = 14202,
              kWfResolve = 14282, kWfMaks = 14283, kWfNavn = 14218, kWfUrl = 14201;

QString wfQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string wfU(const QString& s)
{
    return s.toStdU16String();
}

// Holds the wait cursor for a scope, so that each early return in LastTjeneste restores it.
struct WfVent {
    WfVent() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WfVent() { QGuiApplication::restoreOverrideCursor(); }
};

// The layer's choices onto a new client of the same service.
void wfOvertaValg(const CWFSTjeneste& fra, CWFSTjeneste& til)
{
    // Matched by Name because the new client has type objects of its own. A type the service no
    // longer offers finds no match, and then nothing is selected and OK stays disabled.
    for (auto& t : til.typer)
        t->valgt = std::any_of(fra.typer.begin(), fra.typer.end(),
                               [&](const auto& f) { return f->valgt && f->Name == t->Name; });
    til.format = fra.format;
    til.operatorNavn = fra.operatorNavn;
    til.avstand = fra.avstand;
    til.resolveDepth = fra.resolveDepth;
    til.maksAntall = fra.maksAntall;
    cRegion r;
    fra.KopierFilter(r);
    til.SettFilter(r);
}

} // namespace

// lag is held by reference: empty on entry means a new layer, which onOk stores in the caller's
// variable. A layer with a WFS client switches the dialog to showing properties.
dlgFilWfsAapne::dlgFilWfsAapne(CLagAdmin& admin, LagPeker& lag, QWidget* forelder, cWfsDialogMapper mapper)
    : cKovlaDialog(forelder), admin_(admin), lag_(lag), mapper_(std::move(mapper))
{
    setWindowTitle(QStringLiteral("Åpne WFS"));
    tjenester_ = new QComboBox(this);
    tjenester_->setMinimumWidth(360);
    tegn_ = new QCheckBox(QStringLiteral("Tegn tjeneste"), this);
    synlig_ = new CKovlaEditSlider(this, NES_POPUPBUTTON);
    synlig_->SetRange(0, 100);
    synlig_->setMinimumWidth(110);
    rediger_ = new QPushButton(QStringLiteral("Rediger tjenester"), this);
    lagListe_ = new QListWidget(this);
    lagListe_->setSelectionMode(QAbstractItemView::SingleSelection);
    lagListe_->setMinimumHeight(170);
    format_ = new QComboBox(this);
    filter_ = new QComboBox(this);
    avstand_ = new QLineEdit(this);
    // Up to nine digits, or nothing at all; an empty field gets past the validator and is judged
    // in onOk.
    avstand_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), avstand_));
    avstand_->setMaximumWidth(80);
    meter_ = new QLabel(QStringLiteral("m"), this);
    nyGeom_ = new QPushButton(QStringLiteral("Ny Geom."), this);
    resolve_ = new QLineEdit(this);
    resolve_->setMaximumWidth(80);
    maks_ = new QLineEdit(this);
    maks_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), maks_));
    maks_->setMaximumWidth(100);
    lagnavn_ = new QLineEdit(this);
    visUrl_ = new QPushButton(QStringLiteral("Vis URL"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok_->setDefault(true);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Tjeneste:"), this), 0, 0);
    g->addWidget(tjenester_, 0, 1, 1, 4);
    g->addWidget(tegn_, 1, 1);
    g->addWidget(synlig_, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% synlig"), this), 1, 3);
    g->addWidget(rediger_, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Lag: "), this), 2, 0, Qt::AlignTop);
    g->addWidget(lagListe_, 2, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Dataformat:"), this), 3, 0);
    g->addWidget(format_, 3, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Geografisk filter:"), this), 4, 0);
    auto* filterRad = new QHBoxLayout;
    filterRad->addWidget(filter_, 1);
    filterRad->addWidget(avstand_);
    filterRad->addWidget(meter_);
    filterRad->addWidget(nyGeom_);
    g->addLayout(filterRad, 4, 1, 1, 4);
    auto* tallRad = new QHBoxLayout;
    tallRad->addWidget(new QLabel(QStringLiteral("resolveDepth:"), this));
    tallRad->addWidget(resolve_);
    tallRad->addSpacing(16);
    tallRad->addWidget(new QLabel(QStringLiteral("Maks antall:"), this));
    tallRad->addWidget(maks_);
    tallRad->addStretch();
    g->addLayout(tallRad, 5, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Datalag navn:"), this), 6, 0);
    g->addWidget(lagnavn_, 6, 1, 1, 4);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(visUrl_);
    knapper->addStretch();
    knapper->addWidget(ok_);
    knapper->addWidget(avbryt);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    hoved->addLayout(knapper);

    const std::pair<QWidget*, int> ider[] = {
        {tjenester_, kWfTjeneste}, {tegn_, kWfTegn},       {synlig_, kWfSynlig}, {rediger_, kWfRediger},
        {lagListe_, kWfLag},       {format_, kWfFormat},   {filter_, kWfFilter}, {avstand_, kWfAvstand},
        {meter_, kWfMeter},        {nyGeom_, kWfNyGeom},   {resolve_, kWfResolve}, {maks_, kWfMaks},
        {lagnavn_, kWfNavn},       {visUrl_, kWfUrl}};
    for (const auto& [w, id] : ider)
        setItemId(w, id);
    for (QPushButton* k : {rediger_, nyGeom_, visUrl_})
        bindCommand(k, itemId(k));
    bindCommand(ok_, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    // activated comes from the user's choice and not from setCurrentIndex, so the combo boxes need
    // no guard. The list's itemSelectionChanged also fires when code selects a row, hence the test
    // of fyller_ there.
    QObject::connect(tjenester_, &QComboBox::activated, this, [this] { Varsle(kWfTjeneste, kVarselValgEndret); });
    QObject::connect(filter_, &QComboBox::activated, this, [this] { Varsle(kWfFilter, kVarselValgEndret); });
    QObject::connect(lagListe_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fyller_)
            Varsle(kWfLag, kVarselValgEndret);
    });
    synlig_->VedEndring = [this](int pos) {
        if (!fyller_)
            synlighet_ = pos;
    };
    tegn_->setChecked(true);
    resolve_->setText(QStringLiteral("*"));
    maks_->setText(QStringLiteral("100000"));
    if (lag_) {
        lagnavn_->setText(wfQ(lag_->Navn()));
        synlighet_ = SynlighetTilProsent(lag_->Synlighet());
        tegn_->setChecked(lag_->SkalTegnes());
        // The cast gives null for a layer whose web part is of another kind; the dialog then
        // behaves as for a new layer but still works on the given one.
        if (const auto del = std::dynamic_pointer_cast<cWfsLag>(lag_->WebDel()))
            lagetsKlient_ = del->Klient();
        egenskaper_ = lagetsKlient_ != nullptr;
        if (lagetsKlient_) {
            resolve_->setText(wfQ(lagetsKlient_->resolveDepth));
            maks_->setText(wfQ(lagetsKlient_->maksAntall));
            // Shows the geometry the layer is filtered by, drawn from a copy so that the client's
            // own is not handed out.
            if (!lagetsKlient_->FilterErTom() && mapper_.tegnRegion) {
                cRegion r;
                lagetsKlient_->KopierFilter(r);
                mapper_.tegnRegion(&r);
            }
        }
    }
}

dlgFilWfsAapne::~dlgFilWfsAapne() = default;

int32_t dlgFilWfsAapne::epsg() const
{
    const LagPeker f = admin_.Framgrunn();
    // Without a foreground layer there is no catalogue to look the code up in, and the coordinate
    // system counts as unknown.
    if (!f)
        return kWebIngenEpsg;
    return WebEpsg(f->Base().LC_GetEpsgKatalog(), admin_.HentKoordsys());
}

void dlgFilWfsAapne::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const std::pair<int, std::u16string> navn[] = {
        {kWfTjeneste, u"WFSTjeneste"}, {kWfTegn, u"TegnTjeneste"},   {kWfSynlig, u"Synlighet"},
        {kWfRediger, u"RedigerTjenester"}, {kWfLag, u"Lag"},         {kWfFormat, u"DataFormat"},
        {kWfFilter, u"GeoFilter"},     {kWfAvstand, u"Buffer"},      {kWfResolve, u"ResolveDepth"},
        {kWfMaks, u"MaksAntall"},      {kWfNavn, u"LagNavn"},        {kWfUrl, u"VisURL"}};
    for (const auto& [id, n] : navn)
        LeggTilDialogKontroll(id, n);
    fyller_ = true;
    // SetPos may call VedEndring, and the guard keeps that from counting as a change by the user.
    synlig_->SetPos(synlighet_);
    fyller_ = false;
    if (egenskaper_) {
        // With properties the list holds just the layer's own service, so entry 1, after the
        // prompt, is that service. If the client has no service, the prompt stands alone and
        // nothing is loaded.
        if (const cTjenesteInfo* t = lagetsKlient_->Tjeneste())
            tjenesteInfo_ = {*t};
        FyllTjenesteliste();
        setWindowTitle(QStringLiteral("Egenskaper for WFS-lag"));
        rediger_->hide();
        if (tjenester_->count() > 1) {
            tjenester_->setCurrentIndex(1);
            // A client of the dialog's own, with the layer's choices.
            if (LastTjeneste() && klient_) {
                wfOvertaValg(*lagetsKlient_, *klient_);
                // LastTjeneste filled the lists from a client without choices; they are filled
                // again now that the layer's choices are in it.
                FyllLagliste();
                FyllFormatliste();
                // overforValg stores the format in lower case, and this search ignores case. An
                // unknown format gives -1, which becomes the first entry.
                const int f = format_->findText(wfQ(klient_->format), Qt::MatchStartsWith);
                format_->setCurrentIndex(std::max(f, 0));
                FyllFilterliste();
            }
        }
    } else {
        if (LesTjenesteInfo(mapper_.tjenesteliste, tjenesteInfo_, true)) {
            FyllTjenesteliste();
            tjenester_->setCurrentIndex(0);
        }
        // With the prompt selected this loads nothing but leaves klient_ and valgt_ empty, the
        // state the buttons are set from below.
        LastTjeneste();
    }
    oppdaterFilterkontroller();
    oppdaterKnapper();
    Tips().Opprett();
    // Playback comes last because it needs the lists and names set up above.
    SpillAvKontroller();
}

void dlgFilWfsAapne::FyllTjenesteliste()
{
    fyller_ = true;
    tjenester_->clear();
    tjenester_->addItem(QStringLiteral(" --- Velg tjeneste ---"), QVariant::fromValue<qulonglong>(0));
    for (size_t i = 0; i < tjenesteInfo_.size(); ++i) {
        const cTjenesteInfo& t = tjenesteInfo_[i];
        // The entry carries its index plus one, leaving 0 for the prompt: the third service has
        // the value 3 and is found at tjenesteInfo_[2].
        tjenester_->addItem(wfQ(t.Title + (t.IsOpenData == u"true" ? u" (Åpen)" : u" (Lukket)")),
                            QVariant::fromValue<qulonglong>(i + 1));
    }
    lagListe_->clear();
    fyller_ = false;
}

bool dlgFilWfsAapne::LastTjeneste()
{
    WfVent vent;
    fyller_ = true;
    lagListe_->setUpdatesEnabled(false);
    // The entries point at types owned by the client, so they go before the client is released
    // below.
    lagListe_->clear();
    lagListe_->setUpdatesEnabled(true);
    fyller_ = false;
    // The service chosen before goes first: OK must not make a layer of it
    // when the new one fails.
    klient_.reset();
    const qulonglong nr = tjenester_->currentIndex() > 0 ? tjenester_->currentData().toULongLong() : 0;
    if (nr == 0 || nr > tjenesteInfo_.size()) {
        valgt_ = nullptr;
        return false;
    }
    // Points into the vector, so it is valid only as long as tjenesteInfo_ is not changed;
    // redigerTjenester clears it for that reason.
    valgt_ = &tjenesteInfo_[nr - 1];
    std::filesystem::path cap;
    if (!HentCapabilities(tjenesteInfo_[nr - 1], mapper_.capabilities, cap)) {
        // A batch macro cannot choose the feature types of a service it
        // could not read: the command fails as any other does.
        AvbrytBatchAvspilling(3644, u"(LastTjeneste)", u" \"" + valgt_->Title + u"\"");
        return false;
    }
    // A service of another protocol counts as loaded but gets no client. True therefore does not
    // promise a klient_, and OnInitDialog tests both.
    if (valgt_->DistributionProtocol != u"OGC:WFS")
        return true;
    auto k = std::make_shared<CWFSTjeneste>();
    k->LesCapabilities(cap);
    k->SettTjeneste(*valgt_);
    // Has to be in place before the lists are filled, as all three read from it.
    klient_ = std::move(k);
    FyllFormatliste();
    FyllLagliste();
    FyllFilterliste();
    return true;
}

void dlgFilWfsAapne::FyllFormatliste()
{
    format_->clear();
    if (klient_ && !klient_->formater.empty())
        for (const auto& f : klient_->formater)
            format_->addItem(wfQ(f));
    else
        format_->addItem(wfQ(kWfsStandardFormat));
    format_->setCurrentIndex(0);
}

void dlgFilWfsAapne::FyllLagliste()
{
    fyller_ = true;
    lagListe_->clear();
    if (klient_ && valgt_ && valgt_->DistributionProtocol == u"OGC:WFS") {
        const int32_t e = epsg();
        for (const auto& t : klient_->typer) {
            // Types that cannot be delivered in the map's coordinate system are left out, so the
            // list may be empty for a service that does have types.
            if (!t->StotterKoordsys(e))
                continue;
            // The type's name after its title tells apart types of one title
            // (a macro's title still finds its entry).
            const std::u16string navn =
                t->Name.empty() || t->Name == t->Title ? t->Title : t->Title + u" (" + t->Name + u")";
            auto* i = new QListWidgetItem(wfQ(navn), lagListe_);
            // A bare pointer into klient_->typer. It does not keep the type alive, so the list has
            // to be cleared or refilled whenever the client is replaced.
            i->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(t.get())));
        }
        // A single type needs no choosing. The client is told directly, because the selection
        // signal is held back by fyller_.
        if (lagListe_->count() == 1) {
            lagListe_->item(0)->setSelected(true);
            lagListe_->setCurrentRow(0);
            merkValgtLag();
        } else {
            // With several types the one already marked in the client is shown again; for a
            // freshly read service there may be none.
            for (int r = 0; r < lagListe_->count(); ++r)
                if (static_cast<WfsObjekttype*>(lagListe_->item(r)->data(Qt::UserRole).value<void*>())->valgt) {
                    lagListe_->setCurrentRow(r);
                    lagListe_->item(r)->setSelected(true);
                    break;
                }
        }
    }
    fyller_ = false;
}

void dlgFilWfsAapne::merkValgtLag()
{
    if (!klient_)
        return;
    const QList<QListWidgetItem*> v = lagListe_->selectedItems();
    // An empty selection passes null, so the client is also told when nothing is chosen.
    klient_->VelgObjekttype(v.isEmpty() ? nullptr
                                        : static_cast<const WfsObjekttype*>(v.front()->data(Qt::UserRole).value<void*>()));
}

void dlgFilWfsAapne::FyllFilterliste()
{
    fyller_ = true;
    filter_->clear();
    std::u16string op = klient_ ? klient_->operatorNavn : std::u16string();
    if (klient_)
        avstand_->setText(wfQ(klient_->avstand));
    // A layer that already has a spatial operator gets the full list, whatever the current group
    // is, since its geometry is stored in the client.
    if (egenskaper_ && klient_ && !op.empty() && op != u"BBOX") {
        for (const auto& o : klient_->operatorer)
            filter_->addItem(wfQ(o));
    } else {
        // For the rest the current group decides: a surface opens all the service's operators, any
        // other group just BBOX. Without the hook the value is -1, which means no group and gives
        // BBOX alone.
        const int16_t navn = mapper_.aktGruppenavn ? mapper_.aktGruppenavn() : int16_t{-1};
        if (navn >= 0 && klient_ && !klient_->operatorer.empty()) {
            const bool flate = navn == L_FLATE || navn == L_MULTIFLATE;
            for (const auto& o : klient_->operatorer)
                if (o == u"BBOX" || flate)
                    filter_->addItem(wfQ(o));
        } else {
            filter_->addItem(QStringLiteral("BBOX"));
        }
    }
    const int i = filter_->findText(wfQ(egenskaper_ && !op.empty() ? op : u"BBOX"), Qt::MatchExactly);
    filter_->setCurrentIndex(std::max(i, 0));
    // For a new layer the client follows what the list shows. With properties it keeps its own
    // operator here, and oppdaterFilterkontroller writes the shown one afterwards.
    if (klient_ && !egenskaper_)
        klient_->operatorNavn = wfU(filter_->currentText());
    fyller_ = false;
}

void dlgFilWfsAapne::oppdaterFilterkontroller()
{
    const QString op = filter_->currentText();
    // Only these two operators take a distance, so the field and its unit are hidden for the
    // others.
    const bool avst = op == QStringLiteral("DWithin") || op == QStringLiteral("Beyond");
    avstand_->setVisible(avst);
    meter_->setVisible(avst);
    if (klient_) {
        // This overwrites the client's operator. Code that needs the previous one, such as
        // geoFilterEndret, has to read it before calling here.
        klient_->operatorNavn = wfU(op);
        klient_->avstand = wfU(avstand_->text());
    }
    nyGeom_->setVisible(egenskaper_ && !op.isEmpty() && op != QStringLiteral("BBOX"));
}

void dlgFilWfsAapne::oppdaterKnapper()
{
    // A client alone is not enough: without a selected type there is nothing to ask for, either by
    // OK or in the URL window.
    const bool ok = valgt_ && klient_ && klient_->HarValgtObjekttype();
    ok_->setEnabled(ok);
    visUrl_->setEnabled(ok);
}

void dlgFilWfsAapne::lagLagnavn()
{
    // A name given by a running macro must not be replaced when its later choices of service or
    // type arrive here.
    if (MakroKjorer() && !lagnavn_->text().isEmpty())
        return;
    std::u16string navn;
    if (valgt_) {
        navn = valgt_->Title;
        const QList<QListWidgetItem*> v = lagListe_->selectedItems();
        if (!v.isEmpty()) {
            std::u16string t = static_cast<const WfsObjekttype*>(v.front()->data(Qt::UserRole).value<void*>())->Title;
            // The prefix is dropped for reading: a service "Kart" with the type "app:Vei" gives
            // "Kart: Vei".
            if (t.rfind(u"app:", 0) == 0)
                t.erase(0, 4);
            navn += u": " + t;
        }
    }
    lagnavn_->setText(wfQ(navn));
}

// Takes the geometry from the program through the hooks. klient_ must be set, which both callers
// check. The point limit is applied before the region is stored and drawn, so the user sees the
// same shape the filter holds.
void dlgFilWfsAapne::lesRegion()
{
    cRegion r;
    if (mapper_.lesRegion && mapper_.lesRegion(r)) {
        r.BegrensPunkter(100);
        klient_->SettFilter(r);
        if (mapper_.tegnRegion && !r.ErTom())
            mapper_.tegnRegion(&r);
    }
}

void dlgFilWfsAapne::geoFilterEndret()
{
    if (!klient_)
        return;
    const std::u16string gammel = klient_->operatorNavn;
    const std::u16string ny = wfU(filter_->currentText());
    // A region is read when the filter goes from BBOX to a spatial operator, or when none is
    // stored yet. Changing between two spatial operators keeps the geometry the user already has.
    if (ny != u"BBOX" && (gammel == u"BBOX" || klient_->FilterErTom()))
        lesRegion();
    else if (ny == u"BBOX" && mapper_.tegnRegion)
        mapper_.tegnRegion(nullptr);
    // Features fetched under the old filter no longer fit the new one.
    klient_->TomHentet();
    oppdaterFilterkontroller();
}

void dlgFilWfsAapne::nyGeometri()
{
    if (!klient_)
        return;
    // The old outline goes before the new region is read and drawn, so that the two are not shown
    // together.
    if (mapper_.tegnRegion)
        mapper_.tegnRegion(nullptr);
    lesRegion();
    klient_->TomHentet();
}

void dlgFilWfsAapne::redigerTjenester()
{
    dlgFilWmsRedAdr d(1, tjenesteInfo_, this);
    d.kjor = kjor;
    const int svar = kjor ? kjor(d) : plat::qt::execDialog(d);
    // The file is written on Ok alone, but the reset below runs for any answer because the dialog
    // has been given the list that valgt_ points into.
    if (svar == plat::qt::dialog::Ok)
        SkrivTjenesteInfo(mapper_.tjenesteliste, tjenesteInfo_);
    klient_.reset();
    valgt_ = nullptr;
    FyllTjenesteliste();
    // Back on the prompt with no service chosen; the layer name is emptied with it, unless a macro
    // has set one.
    tjenester_->setCurrentIndex(0);
    lagLagnavn();
    oppdaterKnapper();
}

// Gathers the controls into klient_ for both onOk and visUrl. Looking at the URL thus changes the
// client too, but that is the dialog's own and not the layer's.
bool dlgFilWfsAapne::overforValg()
{
    if (!klient_)
        return false;
    // Lower case is the stored form, which the search in OnInitDialog allows for.
    klient_->format = wfU(format_->currentText().toLower());
    klient_->operatorNavn = wfU(filter_->currentText());
    klient_->avstand = wfU(avstand_->text());
    klient_->resolveDepth = wfU(resolve_->text());
    klient_->maksAntall = wfU(maks_->text());
    klient_->TomHentet();
    // BBOX has no use for a stored geometry, and one left over from an earlier operator would
    // otherwise follow the layer.
    if (klient_->operatorNavn == u"BBOX")
        klient_->TomFilter();
    klient_->NullstillBillett();
    return true;
}

void dlgFilWfsAapne::visUrl()
{
    // Run first so that the window shows the request for what the controls say now, including
    // fields that send no command.
    if (!overforValg())
        return;
    dlgFilWmsUrlInfo d(this, nullptr, nullptr, wfU(format_->currentText()), 0, false);
    d.SettWfs(klient_);
    plat::qt::execDialog(d);
}

void dlgFilWfsAapne::onCommand(int id, int varsel)
{
    switch (id) {
    case kWfTjeneste:
        LastTjeneste();
        // The order matters: the name is made from the service and the selected type, both of
        // which LastTjeneste has just set. The buttons come last, since they depend on the client.
        lagLagnavn();
        oppdaterFilterkontroller();
        oppdaterKnapper();
        return;
    case kWfLag:
        merkValgtLag();
        lagLagnavn();
        oppdaterKnapper();
        return;
    case kWfFilter:
        geoFilterEndret();
        return;
    case kWfNyGeom:
        nyGeometri();
        return;
    case kWfRediger:
        redigerTjenester();
        return;
    case kWfUrl:
        visUrl();
        return;
    // Ids without a case here, OK and Avbryt among them, go on to the base class.
    default:
        break;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilWfsAapne::onOk()
{
    // All checks come before the layer is touched. A refusal returns without ending the dialog,
    // and both the layer and the caller's pointer are as before.
    if (!overforValg() || !klient_->HarValgtObjekttype()) {
        // The user sees what is missing; a macro that gives no service or
        // no feature type is told, so that it does not wait silently.
        if (MakroKjorer() && !MakroMedDialoger()) {
            SettAvspillingsfeil();
            VisWebMelding(u"Åpne WFS", u"Makroen gir ingen tjeneste med en valgt objekttype.",
                          plat::NotifyKind::Warning);
        }
        return;
    }
    // A distance the filter would refuse: said now, not at every drawing.
    if ((klient_->operatorNavn == u"DWithin" || klient_->operatorNavn == u"Beyond") && !klient_->NormalisertAvstand()) {
        VisWebMelding(u"Åpne WFS", u"Avstanden må være et tall (meter).", plat::NotifyKind::Warning);
        return;
    }
    // A spatial operator has nothing to compare with unless a region was read, for instance when
    // the current group gave none.
    if (klient_->operatorNavn != u"BBOX" && klient_->FilterErTom()) {
        VisWebMelding(u"Åpne WFS", u"Filteret trenger en flate: velg en flate som aktuell gruppe.",
                      plat::NotifyKind::Warning);
        return;
    }
    const std::u16string navn = wfU(lagnavn_->text().trimmed());
    // The one place where a new layer is made. Writing to lag_ also fills the caller's pointer,
    // which is drawn from after Ok.
    if (!lag_) {
        lag_ = admin_.NyttLag(LT_WFS, navn);
        lag_->SettWebDel(std::make_shared<cWfsLag>(klient_));
    } else {
        {
            // The client is swapped while stopp is held, so that no drawing reads the old one in
            // the middle of the change. The inner block releases it before the rest of the layer
            // is updated.
            auto stopp = lag_->AvbrytTegning();
            if (const auto del = std::dynamic_pointer_cast<cWfsLag>(lag_->WebDel()))
                del->SettKlient(klient_);
        }
        // Covers a given layer that had no WFS part when the dialog opened: it gets one with the
        // new client.
        if (!std::dynamic_pointer_cast<cWfsLag>(lag_->WebDel()))
            lag_->SettWebDel(std::make_shared<cWfsLag>(klient_));
        // An empty name leaves the old one in place, and an unchanged name is not sent through
        // LagUnikNavn, where the layer itself already holds it.
        if (!navn.empty() && navn != lag_->Navn()) {
            std::u16string unikt = navn;
            if (admin_.LagUnikNavn(unikt))
                lag_->SettNavn(unikt);
        }
    }
    lag_->SettSynlighet(ProsentTilSynlighet(synlighet_));
    cLagTegneoppsett a, p;
    // The present setup is read first so that TegnData is the one setting that changes when it is
    // written back.
    lag_->HentTegneoppsett(a, p);
    a.TegnData = tegn_->isChecked();
    lag_->SettTegneoppsettAktive(a);
    cKovlaDialog::onOk();
}
