/*
 * Runs the dialog that picks layers from a WMS or WMTS service and, on OK, makes a map layer of
 * them or gives a changed layer a new client. VelgTjeneste loads the chosen service into wms_ or
 * wmts_, and FyllLag shows its layers as list rows that point straight into that client's tree.
 * User input comes through onCommand, which updates the client, the suggested name and the enabled
 * controls; fyller_ mutes the notifications that the dialog's own filling would cause. Format,
 * colour, time and filter choices stay in the controls until onOk writes them to the client.
 */
#include "dlgFilWmsAapne.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <mutex>

#include "CKovlaEditSlider.h"
#include "CTirbo.h"
#include "DialogMakro.h"
#include "Epsg.h"
#include "HL_Melding.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "Orvista.h"
#include "PaskoTilgang.h"
#include "UT_Tekst.h"
#include "Utf.h"
#include "WebLag.h"
#include "cEditFarge.h"
#include "cLagTegneoppsett.h"
#include "dlgFilWmsRedAdr.h"
#include "dlgFilWmsUrlInfo.h"

namespace {

// The same id ties a control together in three places: setItemId in the constructor, the named
// controls in OnInitDialog and the switch in onCommand. A changed id must stay the same in all of
// them.
constexpr int kWdTjeneste = 14205, kWdTegn = 14221, kWdSynlig = 14222, kWdRediger = 14102, kWdLag = 14134,
              kWdFormat = 14206, kWdFargeEtikett = 14212, kWdFarge = 14207, kWdFargeKnapp = 14208,
              kWdTransparent = 14209, kWdInfoEtikett = 14213, kWdInfo = 14210, kWdTidEtikett = 14214,
              kWdTid = 14211, kWdNavn = 14218, kWdUrl = 14201, kWdFilter = 14291, kWdKartutsnitt = 14315,
              kWdTomFilter = 14302;
// The position in this array is the time mode stored in the client, and it matches the order of
// the radio button labels in the constructor. The ids do not rise with the position, so code must
// look the id up here and not subtract a base from it.
constexpr int kWdTidValg[5] = {13928, 13924, 13925, 13926, 13927};

// The length is passed along, so a view that lacks a terminating zero is read no further than its
// end.
QString wdQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string wdU(const QString& s)
{
    return s.toStdU16String();
}

// Goes through QString because its toLower handles Unicode letters and does not depend on the
// locale.
std::u16string wdSmaa(std::u16string s)
{
    return wdU(wdQ(s).toLower());
}

void wdMeldingstekster()
{
    // The dialog can be opened many times in one run, but the text for message 147 is to be
    // registered once. It must be in place before VelgTjeneste or sjekkKoordsys reports with that
    // number.
    static std::once_flag en;
    std::call_once(en, [] {
        static const HL_Tekst tekster[] = {{147, u"1,Ikke støtte for aktuelt koordinatsystem"}};
        HL_LeggTilTekster(tekster);
    });
}

// Qt keeps override cursors on a stack, so the destructor pairs each set with one restore. That
// covers the early returns in VelgTjeneste and the nested use when FyllLag reaches
// ErProsjektIKartutsnitt.
struct WdVent {
    WdVent() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WdVent() { QGuiApplication::restoreOverrideCursor(); }
};

// The layer's position in its tree, for carrying selections over to a new
// client of the same service.
void wdSamleValgte(const WmsLag& l, const std::u16string& sti, std::vector<std::u16string>& valgte)
{
    // The key holds the whole path, since a name or title alone may occur in several branches. A
    // top layer without a name, titled Kart, gives "/|Kart", and its child veg titled Veger gives
    // "/|Kart/veg|Veger".
    const std::u16string her = sti + u"/" + l.Name + u"|" + l.Title;
    if (l.valgt)
        valgte.push_back(her);
    for (const auto& b : l.barn)
        wdSamleValgte(*b, her, valgte);
}

// Must build its keys exactly as wdSamleValgte does, starting from the same empty path, or nothing
// will match.
void wdSettValgte(WmsLag& l, const std::u16string& sti, const std::vector<std::u16string>& valgte)
{
    const std::u16string her = sti + u"/" + l.Name + u"|" + l.Title;
    // Assigns false as well as true, so a selection the new client already had, such as all layers
    // chosen by VelgTjeneste, is replaced and not added to. Siblings with equal name and title
    // share a key and are chosen together.
    l.valgt = std::find(valgte.begin(), valgte.end(), her) != valgte.end();
    for (auto& b : l.barn)
        wdSettValgte(*b, her, valgte);
}

} // namespace

// Builds the controls, gives them ids and sets their defaults, then takes over name, visibility
// and drawing from an existing layer. Services are not read until OnInitDialog. lag is held by
// reference, so a layer made in onOk reaches the caller through it.
dlgFilWmsAapne::dlgFilWmsAapne(CLagAdmin& admin, LagPeker& lag, QWidget* forelder, cWmsDialogMapper mapper)
    : cKovlaDialog(forelder), admin_(admin), lag_(lag), mapper_(std::move(mapper))
{
    wdMeldingstekster();
    setWindowTitle(QStringLiteral("Åpne WMS / WMTS"));
    tjenester_ = new QComboBox(this);
    tjenester_->setMinimumWidth(360);
    tegn_ = new QCheckBox(QStringLiteral("Tegn tjeneste"), this);
    synlig_ = new CKovlaEditSlider(this, NES_POPUPBUTTON);
    synlig_->SetRange(0, 100);
    synlig_->setMinimumWidth(110);
    rediger_ = new QPushButton(QStringLiteral("Rediger tjenester"), this);
    lagListe_ = new QListWidget(this);
    lagListe_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lagListe_->setMinimumHeight(190);
    dataformat_ = new QComboBox(this);
    fargeEtikett_ = new QLabel(QStringLiteral("Bakgrunnsfarge:"), this);
    farge_ = new cEditFarge(this);
    farge_->setMaximumWidth(70);
    fargeKnapp_ = new QPushButton(QStringLiteral(". . ."), this);
    fargeKnapp_->setMaximumWidth(40);
    transparent_ = new QCheckBox(QStringLiteral("Transparent"), this);
    infoEtikett_ = new QLabel(QStringLiteral("Info format:"), this);
    infoformat_ = new QComboBox(this);
    tidEtikett_ = new QLabel(QStringLiteral("Tidsperiode:"), this);
    // The order decides the time mode: Ingen is 0 and Fra/til is 4, the index that the handler for
    // typed text checks below.
    for (const char* t : {"Ingen", "Siste døgn", "Siste uke", "Siste måned", "Fra/til"})
        tidValg_.push_back(new QRadioButton(QString::fromUtf8(t), this));
    tidsverdi_ = new QLineEdit(this);
    lagnavn_ = new QLineEdit(this);
    visUrl_ = new QPushButton(QStringLiteral("Vis URL"), this);
    filter_ = new QLineEdit(this);
    iKartutsnitt_ = new QCheckBox(QStringLiteral("Innenfor kartutsnitt"), this);
    tomFilter_ = new QPushButton(QStringLiteral("X"), this);
    tomFilter_->setMaximumWidth(28);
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
    g->addWidget(new QLabel(QStringLiteral("Filter:"), this), 2, 0);
    auto* filterRad = new QHBoxLayout;
    filterRad->addWidget(filter_);
    filterRad->addWidget(tomFilter_);
    filterRad->addWidget(iKartutsnitt_);
    g->addLayout(filterRad, 2, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Lag: "), this), 3, 0, Qt::AlignTop);
    g->addWidget(lagListe_, 3, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Dataformat:"), this), 4, 0);
    g->addWidget(dataformat_, 4, 1, 1, 2);
    g->addWidget(transparent_, 4, 3, 1, 2);
    g->addWidget(fargeEtikett_, 5, 0);
    auto* fargeRad = new QHBoxLayout;
    fargeRad->addWidget(farge_);
    fargeRad->addWidget(fargeKnapp_);
    fargeRad->addStretch();
    g->addLayout(fargeRad, 5, 1, 1, 2);
    g->addWidget(infoEtikett_, 6, 0);
    g->addWidget(infoformat_, 6, 1, 1, 2);
    g->addWidget(tidEtikett_, 7, 0);
    auto* tidRad = new QHBoxLayout;
    for (QRadioButton* r : tidValg_)
        tidRad->addWidget(r);
    g->addLayout(tidRad, 7, 1, 1, 4);
    g->addWidget(tidsverdi_, 8, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Datalag navn:"), this), 9, 0);
    g->addWidget(lagnavn_, 9, 1, 1, 4);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(visUrl_);
    knapper->addStretch();
    knapper->addWidget(ok_);
    knapper->addWidget(avbryt);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    hoved->addLayout(knapper);

    const std::pair<QWidget*, int> ider[] = {
        {tjenester_, kWdTjeneste}, {tegn_, kWdTegn},           {synlig_, kWdSynlig},
        {rediger_, kWdRediger},    {lagListe_, kWdLag},        {dataformat_, kWdFormat},
        {fargeEtikett_, kWdFargeEtikett}, {farge_, kWdFarge},  {fargeKnapp_, kWdFargeKnapp},
        {transparent_, kWdTransparent}, {infoEtikett_, kWdInfoEtikett}, {infoformat_, kWdInfo},
        {tidEtikett_, kWdTidEtikett}, {tidsverdi_, kWdTid},    {lagnavn_, kWdNavn},
        {visUrl_, kWdUrl},         {filter_, kWdFilter},       {iKartutsnitt_, kWdKartutsnitt},
        {tomFilter_, kWdTomFilter}};
    for (const auto& [w, id] : ider)
        setItemId(w, id);
    // The radio buttons get their ids from kWdTidValg by index, so that array must have an entry
    // for each label above.
    for (size_t i = 0; i < tidValg_.size(); ++i) {
        setItemId(tidValg_[i], kWdTidValg[i]);
        bindCommand(tidValg_[i], kWdTidValg[i]);
    }
    for (auto* k : {rediger_, fargeKnapp_, visUrl_, tomFilter_})
        bindCommand(k, itemId(k));
    bindCommand(iKartutsnitt_, kWdKartutsnitt);
    bindCommand(ok_, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    // The activated signal comes from the user's choice and not from setCurrentIndex. Code that
    // changes the index itself therefore has to call VelgTjeneste or clear the clients on its own.
    QObject::connect(tjenester_, &QComboBox::activated, this, [this] { Varsle(kWdTjeneste, kVarselValgEndret); });
    // This signal also fires when code selects or clears rows. Without the fyller_ test, filling
    // the list would run lagEndret on a half-built list.
    QObject::connect(lagListe_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fyller_)
            Varsle(kWdLag, kVarselValgEndret);
    });
    QObject::connect(filter_, &QLineEdit::textEdited, this, [this] { Varsle(kWdFilter, 0); });
    // textEdited fires for typing but not for setText. Typed text thus switches to Fra/til, while
    // an interval written by tidEndret leaves the chosen period button alone.
    QObject::connect(tidsverdi_, &QLineEdit::textEdited, this, [this] {
        tidValg_[4]->setChecked(true);
        tidsverdi_->setToolTip(tidsverdi_->text().left(80));
    });
    // synlighet_ holds the percentage that onOk uses. The fyller_ test keeps the first SetPos in
    // OnInitDialog from writing back over it.
    synlig_->VedEndring = [this](int pos) {
        if (!fyller_)
            synlighet_ = pos;
    };
    transparent_->setChecked(true);
    tegn_->setChecked(true);
    tidValg_[0]->setChecked(true);

    // Runs after the defaults above, so the layer's own values win.
    if (lag_) {
        lagnavn_->setText(wdQ(lag_->Navn()));
        synlighet_ = SynlighetTilProsent(lag_->Synlighet());
        tegn_->setChecked(lag_->SkalTegnes());
        const auto del = std::dynamic_pointer_cast<cWebLag>(lag_->WebDel());
        // Layer type and client must agree before the dialog counts as changing a layer;
        // OnInitDialog and overtaFraLag then read the web part without testing it for null.
        if (del && ((lag_->Type() == LT_WMS && del->Wms()) || (lag_->Type() == LT_WMTS && del->Wmts())))
            redigering_ = true;
    }
}

dlgFilWmsAapne::~dlgFilWmsAapne() = default;

// The code comes from the foreground layer's catalogue together with the administration's
// coordinate system. Without a foreground layer the result is kWebIngenEpsg, and the layer checks
// are made against that value.
int32_t dlgFilWmsAapne::epsg() const
{
    const LagPeker f = admin_.Framgrunn();
    if (!f)
        return kWebIngenEpsg;
    return WebEpsg(f->Base().LC_GetEpsgKatalog(), admin_.HentKoordsys());
}

// For a changed layer the service list holds just that layer's own service, and its choices are
// copied over once the service has loaded. For a new layer the list is read from file and starts
// at the heading row.
void dlgFilWmsAapne::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const std::pair<int, std::u16string> navn[] = {
        {kWdTjeneste, u"WMSTjeneste"}, {kWdTegn, u"TegnTjeneste"}, {kWdSynlig, u"Synlighet"},
        {kWdRediger, u"RedigerTjenester"}, {kWdLag, u"Lag"}, {kWdFormat, u"DataFormat"},
        {kWdFarge, u"Bakgrunnsfarge"}, {kWdTransparent, u"Transparent"}, {kWdInfo, u"InfoFormat"},
        {kWdNavn, u"LagNavn"}, {kWdUrl, u"VisURL"}, {14103, u"VelgAlleLag"}};
    for (const auto& [id, n] : navn)
        LeggTilDialogKontroll(id, n);
    fyller_ = true;
    synlig_->SetPos(synlighet_);
    fyller_ = false;
    if (redigering_) {
        rediger_->hide();
        const auto del = std::dynamic_pointer_cast<cWebLag>(lag_->WebDel());
        // The cast gives both branches of the conditional a common pointer type; without it the
        // two client classes would not combine.
        const CWebTjeneste* k = del->Wms() ? static_cast<const CWebTjeneste*>(del->Wms().get()) : del->Wmts().get();
        if (k && k->Tjeneste())
            tjenesteInfo_ = {*k->Tjeneste()};
        FyllTjenester();
        setWindowTitle(QStringLiteral("Egenskaper for WMS/WMTS-lag"));
        // Row 0 is the heading, so a count above 1 means the layer's service was listed, at row 1.
        // When FyllTjenester left it out, no new client is loaded and the layer keeps the one it
        // has.
        if (tjenester_->count() > 1) {
            tjenester_->setCurrentIndex(1);
            if (VelgTjeneste())
                overtaFraLag();
        }
    } else {
        if (LesTjenesteInfo(mapper_.tjenesteliste, tjenesteInfo_, true)) {
            FyllTjenester();
            tjenester_->setCurrentIndex(0);
        }
        // If the list could not be read, the combo box is empty and its index is -1. VelgTjeneste
        // treats that like the heading and leaves the dialog without a client.
        VelgTjeneste();
    }
    if (!wms_)
        visWmsKontroller(false);
    aktiver();
    Tips().Opprett();
    // Comes last, when lists, selections and enabled states are in place for the controls to be
    // played back onto.
    SpillAvKontroller();
}

// The layer's own choices onto the dialog's new client of the same service.
void dlgFilWmsAapne::overtaFraLag()
{
    const auto del = std::dynamic_pointer_cast<cWebLag>(lag_->WebDel());
    // The old client is only read here. Choices go to the new one, so Cancel leaves the layer as
    // it was; layers the service no longer offers simply find no match.
    if (const auto w = del->Wms(); w && wms_) {
        std::vector<std::u16string> valgte;
        for (const auto& l : w->lag)
            wdSamleValgte(*l, u"", valgte);
        for (const auto& l : wms_->lag)
            wdSettValgte(*l, u"", valgte);
        wms_->bakgrunnsfarge = w->bakgrunnsfarge;
        wms_->transparent = w->transparent;
        wms_->tidsmodus = w->tidsmodus;
        wms_->tidsverdi = w->tidsverdi;
        farge_->SettFarge(w->bakgrunnsfarge);
        transparent_->setChecked(w->transparent);
        filter_->setText(wdQ(w->dialogtekst));
        iKartutsnitt_->setChecked(w->dialognummer != 0);
        // A stored mode outside 0 to 4 has no radio button and would index past the vector, so the
        // default button then stays checked.
        if (w->tidsmodus >= 0 && w->tidsmodus < 5)
            tidValg_[static_cast<size_t>(w->tidsmodus)]->setChecked(true);
        tidsverdi_->setText(wdQ(w->tidsverdi));
        // The combo box is not editable, so setCurrentText picks an equal entry or changes
        // nothing. A stored format that is no longer offered leaves the default from fyllFormater.
        dataformat_->setCurrentText(wdQ(w->bildeformat));
        infoformat_->setCurrentText(wdQ(w->infoformat));
        // Must follow the restored filter text and check box, since FyllLag reads both to decide
        // which rows to show.
        FyllLag();
    } else if (const auto t = del->Wmts(); t && wmts_) {
        if (t->ValgtLag())
            for (const auto& l : wmts_->lag)
                if (l->Identifier == t->ValgtLag()->Identifier)
                    wmts_->VelgLag(l.get());
        FyllLag();
        fyllFormater();
        dataformat_->setCurrentText(wdQ(t->format));
    }
    lagnavn_->setText(wdQ(lag_->Navn()));
}

void dlgFilWmsAapne::FyllTjenester()
{
    fyller_ = true;
    tjenester_->clear();
    tjenester_->addItem(QStringLiteral(" --- Velg tjeneste ---"), QVariant::fromValue<qulonglong>(0));
    for (size_t i = 0; i < tjenesteInfo_.size(); ++i) {
        const cTjenesteInfo& t = tjenesteInfo_[i];
        // A WMTS service marked as not open is left out of the list. The rows may therefore be
        // numbered differently from tjenesteInfo_.
        if (t.DistributionProtocol == u"OGC:WMTS" && t.IsOpenData == u"false")
            continue;
        // The row carries the vector index plus one, because 0 is kept for the heading. If entry 0
        // is skipped, entry 1 lands in row 1 with the value 2, and VelgTjeneste reads entry 2 - 1
        // = 1.
        tjenester_->addItem(wdQ(t.Title + (t.IsOpenData == u"true" ? u" (Åpen)" : u" (Lukket)")),
                            QVariant::fromValue<qulonglong>(i + 1));
    }
    lagListe_->clear();
    fyller_ = false;
}

// Fills both format lists from the loaded client and picks defaults. It needs wms_ or wmts_ and
// valgt_ set first, so VelgTjeneste calls it after moving the client into place.
void dlgFilWmsAapne::fyllFormater()
{
    fyller_ = true;
    dataformat_->clear();
    std::vector<std::u16string> formater = wms_ ? wms_->getMapFormater : wmts_ ? wmts_->HentFormater()
                                                                            : std::vector<std::u16string>{};
    // A service that lists no formats still gets two to choose from, so the field is not left
    // empty.
    if (formater.empty())
        formater = {u"image/png", u"image/jpeg"};
    for (const auto& f : formater)
        dataformat_->addItem(wdQ(f));
    infoformat_->clear();
    const std::vector<std::u16string> info =
        wms_ && !wms_->infoFormater.empty() ? wms_->infoFormater : std::vector<std::u16string>{u"text/plain"};
    for (const auto& f : info)
        infoformat_->addItem(wdQ(f));
    const bool orvista = valgt_ && valgt_->Organization == u"Orvista" && valgt_->ErWms();
    if (orvista) {
        dataformat_->setCurrentIndex(dataformat_->findText(QStringLiteral("image/jpeg")));
    } else {
        const int png = dataformat_->findText(QStringLiteral("image/png"));
        dataformat_->setCurrentIndex(png >= 0 ? png : 0);
    }
    // Prefers text/html, then text/plain, then the first entry; max turns a failed search of -1
    // into row 0.
    int i = infoformat_->findText(QStringLiteral("text/html"));
    if (i < 0)
        i = infoformat_->findText(QStringLiteral("text/plain"));
    infoformat_->setCurrentIndex(std::max(i, 0));
    fyller_ = false;
}

void dlgFilWmsAapne::visWmsKontroller(bool vis)
{
    for (QWidget* w : std::initializer_list<QWidget*>{fargeEtikett_, farge_, fargeKnapp_, transparent_, infoEtikett_,
                                                      infoformat_})
        w->setVisible(vis);
}

// Replaces the current client with one for the selected row and returns false when there is none
// to use. Callers that ignore the result depend on wms_ and wmts_ being null after a failure,
// which is what aktiver and onOk test.
bool dlgFilWmsAapne::VelgTjeneste()
{
    WdVent vent;
    fyller_ = true;
    // Rows hold raw pointers into the client's layers, so they are removed before the clients are
    // released below.
    lagListe_->clear();
    fyller_ = false;
    // The service chosen before goes first: OK must not make a layer of it
    // when the new one fails.
    wms_.reset();
    wmts_.reset();
    const qulonglong nr = tjenester_->currentIndex() > 0 ? tjenester_->currentData().toULongLong() : 0;
    // Covers both the heading, 0, and a number beyond the list. The upper limit is inclusive
    // because the numbers start at 1: with three services, 3 is valid and 4 is not.
    if (nr == 0 || nr > tjenesteInfo_.size()) {
        valgt_ = nullptr;
        return false;
    }
    // Points into tjenesteInfo_, so it must be cleared whenever that vector may have changed, as
    // redigerTjenester does.
    valgt_ = &tjenesteInfo_[nr - 1];
    std::filesystem::path cap;
    if (!HentCapabilities(tjenesteInfo_[nr - 1], mapper_.capabilities, cap)) {
        // A batch macro cannot choose the layers of a service it could not
        // read: the command fails as any other does, and waits for no one.
        AvbrytBatchAvspilling(3644, u"(VelgTjeneste)", u" \"" + valgt_->Title + u"\"");
        return false;
    }
    if (valgt_->DistributionProtocol == u"OGC:WMS") {
        auto w = std::make_shared<CWMSTjeneste>();
        w->LesCapabilities(cap);
        w->SettTjeneste(*valgt_);
        // While a macro runs, the layers are not preselected, so its own selection does not start
        // from a full one.
        if (!MakroKjorer())
            w->VelgAlleLag(true);
        // The colour field and the check box start from the client's values.
        farge_->SettFarge(w->bakgrunnsfarge);
        transparent_->setChecked(w->transparent);
        wms_ = std::move(w);
        fyllFormater();
        FyllLag();
        // Checks the current row, or the first when none is current, and only when something is
        // selected. One message then stands for the whole service.
        if (QListWidgetItem* i = lagListe_->currentItem() ? lagListe_->currentItem() : lagListe_->item(0))
            if (!lagListe_->selectedItems().isEmpty())
                sjekkKoordsys(static_cast<const WmsLag*>(i->data(Qt::UserRole).value<void*>()));
        visWmsKontroller(true);
    } else if (valgt_->DistributionProtocol == u"OGC:WMTS") {
        auto t = std::make_shared<CWMTSTjeneste>();
        t->LesCapabilities(cap);
        if (!t->HarKvp()) {
            // Refused once, here: the client speaks KVP only.
            plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                          u"Tjenesten \"" + valgt_->Title +
                              u"\" tilbyr ikke KVP-tilgang (bare fliser etter adressemal, REST), og kan ikke "
                              u"brukes som WMTS-lag.",
                          plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
            valgt_ = nullptr;
            // A macro's other values for it have nothing to go to: the
            // dialog ends without a layer and the macro goes on.
            if (MakroKjorer())
                SettMakroParametere({});
            return false;
        }
        t->SettTjeneste(*valgt_);
        // The first layer is chosen before fyllFormater, which asks the client for its formats,
        // and before FyllLag, which marks the chosen row.
        if (!t->lag.empty())
            t->VelgLag(t->lag.front().get());
        wmts_ = std::move(t);
        fyllFormater();
        FyllLag();
        const int32_t e = epsg();
        // FyllLag leaves out layers that lack the coordinate system. If none supports it the list
        // is empty, and this message tells the user why.
        const bool noen = std::any_of(wmts_->lag.begin(), wmts_->lag.end(),
                                      [e](const auto& l) { return l->StotterKoordsys(e); });
        if (!noen)
            HL_ModulMelding(u"KOVLA", 147, u"(VelgTjeneste)", u"");
        visWmsKontroller(false);
    }
    return true;
}

// Tells whether a layer label names a project inside the map view. The project list is fetched at
// the first question and kept in prosjekter_, so the remaining labels of a filling can reuse it.
bool dlgFilWmsAapne::ErProsjektIKartutsnitt(const std::u16string& etikett)
{
    if (prosjekter_.empty() && iKartutsnitt_->isChecked()) {
        WdVent vent;
        if (const std::optional<cWebKartvindu> v = HentKartvindu()) {
            const auto& h = v->hjorner;
            // The corners are stored as x, y pairs. The first is repeated at the end to close the
            // ring, so four corners give five points.
            const std::vector<double> x{h[0], h[2], h[4], h[6], h[0]}, y{h[1], h[3], h[5], h[7], h[1]};
            prosjekter_ = HentProsjektliste(x, y, admin_.HentKoordsys());
        }
    }
    // FyllLag passes labels indented by depth, and the spaces must go before the names can be
    // compared.
    const QString navn = wdQ(etikett).trimmed();
    return std::any_of(prosjekter_.begin(), prosjekter_.end(),
                       [&](const std::u16string& p) { return navn.compare(wdQ(p), Qt::CaseInsensitive) == 0; });
}

// Rebuilds the rows from the client's layers, the filter text and the map view box, then marks the
// chosen ones. Rows follow the layers' valgt flags, so a caller that wants another selection must
// set those first.
void dlgFilWmsAapne::FyllLag()
{
    fyller_ = true;
    lagListe_->setUpdatesEnabled(false);
    lagListe_->clear();
    const QString filter = filter_->text().trimmed();
    const bool kartutsnitt = iKartutsnitt_->isChecked() && iKartutsnitt_->isEnabled();
    const auto passer = [&](const QString& etikett) {
        return filter.isEmpty() || etikett.contains(filter, Qt::CaseInsensitive);
    };
    if (wms_) {
        std::function<void(WmsLag&, int)> legg = [&](WmsLag& l, int dybde) {
            // Three spaces per level show the tree in a flat list, so a layer at depth 2 is
            // indented by six.
            QString etikett = QString(3 * dybde, QLatin1Char(' ')) + wdQ(l.Title);
            bool med = passer(etikett);
            if (med && kartutsnitt)
                med = ErProsjektIKartutsnitt(wdU(etikett));
            // Each layer is tested by itself and its children are visited either way, so a
            // matching child appears even when its parent does not.
            if (med) {
                // The map view list is sorted by label, and the indentation would otherwise decide
                // the order.
                auto* i = new QListWidgetItem(kartutsnitt ? etikett.trimmed() : etikett, lagListe_);
                i->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&l)));
            }
            for (auto& b : l.barn)
                legg(*b, dybde + 1);
        };
        for (auto& l : wms_->lag)
            legg(*l, 0);
        if (kartutsnitt)
            lagListe_->sortItems();
    } else if (wmts_) {
        const int32_t e = epsg();
        for (auto& l : wmts_->lag) {
            if (!l->StotterKoordsys(e) || !passer(wdQ(l->Title)))
                continue;
            auto* i = new QListWidgetItem(wdQ(l->Title), lagListe_);
            i->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(l.get())));
        }
        if (!wmts_->ValgtLag() && !wmts_->lag.empty())
            wmts_->VelgLag(wmts_->lag.front().get());
    }
    settListevalg();
    lagListe_->setUpdatesEnabled(true);
    fyller_ = false;
}

void dlgFilWmsAapne::settListevalg()
{
    // The old value is put back and not simply set to false, because FyllLag and lagEndret call
    // this while their own filling is still going on.
    const bool var = fyller_;
    fyller_ = true;
    for (int r = 0; r < lagListe_->count(); ++r) {
        QListWidgetItem* i = lagListe_->item(r);
        void* p = i->data(Qt::UserRole).value<void*>();
        i->setSelected(wms_ ? static_cast<WmsLag*>(p)->valgt : static_cast<WmtsLag*>(p)->valgt);
    }
    fyller_ = var;
}

void dlgFilWmsAapne::sjekkKoordsys(const WmsLag* l)
{
    if (l && !WmsLagStotterKoordsys(*l, epsg()))
        HL_ModulMelding(u"KOVLA", 147, u"(VelgTjeneste)", u"");
}

// Brings OK, the time controls and the map view box in line with the loaded client. Run it after
// each change of service or selection.
void dlgFilWmsAapne::aktiver()
{
    const bool okLag = valgt_ && ((wmts_ && wmts_->ValgtLag()) || (wms_ && wms_->HarValgtLag()));
    // A layer being changed whose service is not offered keeps its client.
    ok_->setEnabled(okLag || (redigering_ && tjenester_->count() <= 1));
    const bool tid = valgt_ && wms_ && wms_->HarTidsdimensjon();
    tidEtikett_->setVisible(tid);
    tidsverdi_->setVisible(tid);
    for (QRadioButton* r : tidValg_)
        r->setVisible(tid);
    const std::u16string orvista = HentPaskoOppsett().orvistaUuid;
    iKartutsnitt_->setEnabled(valgt_ && wms_ && wms_->Tjeneste() && !orvista.empty() &&
                              wms_->Tjeneste()->Uuid == orvista);
}

// The suggestion replaces whatever the field held and becomes empty without a service or rows. A
// name already filled in during a macro is kept. WMTS adds the layer, as in "Title: Identifier",
// since one such layer is chosen at a time.
void dlgFilWmsAapne::foreslaNavn()
{
    if (MakroKjorer() && !lagnavn_->text().isEmpty())
        return;
    std::u16string navn;
    if (valgt_ && lagListe_->count() > 0) {
        if (wms_ && wms_->Tjeneste())
            navn = wms_->Tjeneste()->Title;
        else if (wmts_ && wmts_->Tjeneste() && wmts_->ValgtLag())
            navn = wmts_->Tjeneste()->Title + u": " + wmts_->ValgtLag()->Identifier;
    }
    lagnavn_->setText(wdQ(navn));
}

// Copies the list selection into the client, lets the client settle its groups and then marks the
// rows again from the result. fyller_ stays set throughout, or marking the rows would call this
// method again.
void dlgFilWmsAapne::lagEndret()
{
    if (!valgt_)
        return;
    fyller_ = true;
    QListWidgetItem* caret = lagListe_->currentItem();
    if (wms_) {
        for (int r = 0; r < lagListe_->count(); ++r) {
            QListWidgetItem* i = lagListe_->item(r);
            static_cast<WmsLag*>(i->data(Qt::UserRole).value<void*>())->SettValgt(i->isSelected());
        }
        // The current row is applied again after the others, so its state has the last word over
        // the calls in the loop.
        if (caret)
            static_cast<WmsLag*>(caret->data(Qt::UserRole).value<void*>())->SettValgt(caret->isSelected());
        wms_->OppdaterGruppevalg();
        settListevalg();
        if (caret)
            sjekkKoordsys(static_cast<const WmsLag*>(caret->data(Qt::UserRole).value<void*>()));
    } else if (wmts_) {
        if (caret)
            wmts_->VelgLag(static_cast<const WmtsLag*>(caret->data(Qt::UserRole).value<void*>()));
        settListevalg();
    }
    fyller_ = false;
    foreslaNavn();
    aktiver();
}

// Drops the selection before the list is rebuilt, so that a layer hidden by the new filter is not
// left chosen unseen. For WMS the loop calls SettValgt on the top layers only, and the rest of the
// tree depends on that call.
void dlgFilWmsAapne::filterEndret()
{
    if (!valgt_)
        return;
    if (wms_)
        for (auto& l : wms_->lag)
            l->SettValgt(false);
    if (wmts_)
        for (auto& l : wmts_->lag)
            l->valgt = false;
    FyllLag();
    aktiver();
}

// Types 1 to 3 write an interval counted from the present time and 0 empties the field. Type 4,
// Fra/til, keeps the text so the user can edit the interval already there.
void dlgFilWmsAapne::tidEndret(int type)
{
    if (type >= 1 && type <= 3)
        tidsverdi_->setText(wdQ(LagTidsintervall(type, std::time(nullptr))));
    else if (type == 0)
        tidsverdi_->clear();
}

void dlgFilWmsAapne::visUrl()
{
    const std::shared_ptr<CWMSTjeneste> w = wms_;
    const std::shared_ptr<CWMTSTjeneste> t = wmts_;
    // Format, colour and transparency are taken from the controls, because the client does not get
    // them until onOk.
    dlgFilWmsUrlInfo d(this, w, t, wdU(dataformat_->currentText()), farge_->HentFarge(), transparent_->isChecked());
    plat::qt::execDialog(d);
}

// The list is written to file only on OK. The clients and valgt_ are dropped whatever the answer,
// since valgt_ points into the list the editor worked on, and the user chooses a service anew.
void dlgFilWmsAapne::redigerTjenester()
{
    dlgFilWmsRedAdr d(0, tjenesteInfo_, this);
    d.kjor = kjor;
    const int svar = kjor ? kjor(d) : plat::qt::execDialog(d);
    if (svar == plat::qt::dialog::Ok)
        SkrivTjenesteInfo(mapper_.tjenesteliste, tjenesteInfo_);
    wms_.reset();
    wmts_.reset();
    valgt_ = nullptr;
    FyllTjenester();
    tjenester_->setCurrentIndex(0);
    visWmsKontroller(false);
    foreslaNavn();
    aktiver();
}

void dlgFilWmsAapne::onCommand(int id, int varsel)
{
    switch (id) {
    case kWdTjeneste:
        // The order matters: the name is suggested from the client just loaded, and aktiver then
        // judges the finished state. A failed load needs no branch, since both cope with a missing
        // client.
        VelgTjeneste();
        foreslaNavn();
        aktiver();
        return;
    case kWdLag:
        lagEndret();
        return;
    case kWdFilter:
    case kWdKartutsnitt:
        filterEndret();
        return;
    case kWdTomFilter:
        filter_->clear();
        filterEndret();
        return;
    case kWdFargeKnapp:
        farge_->SettFarge(VelgFarge(this, farge_->HentFarge()));
        return;
    case kWdUrl:
        visUrl();
        return;
    case kWdRediger:
        redigerTjenester();
        return;
    default:
        break;
    }
    for (int i = 0; i < 5; ++i)
        if (id == kWdTidValg[i]) {
            tidEndret(i);
            return;
        }
    cKovlaDialog::onCommand(id, varsel);
}

// Writes the controls into the chosen client, hands it to a new or existing layer and then sets
// the properties common to both. Without a client an existing layer keeps its own and gets just
// the common properties; without a layer as well, nothing is made.
void dlgFilWmsAapne::onOk()
{
    const std::u16string navn = wdU(lagnavn_->text().trimmed());
    // The position of the checked button is the time mode. If none is checked, find_if gives the
    // end, 5, which the test further down turns into 0.
    const int periode = static_cast<int>(
        std::find_if(tidValg_.begin(), tidValg_.end(), [](QRadioButton* r) { return r->isChecked(); }) -
        tidValg_.begin());
    const auto utvalg = [this](auto sett) {
        for (int r = 0; r < lagListe_->count(); ++r)
            sett(lagListe_->item(r));
    };
    std::shared_ptr<cWebLag> del = lag_ ? std::dynamic_pointer_cast<cWebLag>(lag_->WebDel()) : nullptr;
    // Must be read before lag_ is assigned below, because after that a new layer looks like a
    // changed one.
    const bool ny = !lag_;
    if (wms_ && valgt_) {
        utvalg([](QListWidgetItem* i) {
            static_cast<WmsLag*>(i->data(Qt::UserRole).value<void*>())->valgt = i->isSelected();
        });
        // Formats are stored in lower case, so "image/PNG" becomes "image/png".
        wms_->bildeformat = wdSmaa(wdU(dataformat_->currentText()));
        wms_->infoformat = wdSmaa(wdU(infoformat_->currentText()));
        wms_->bakgrunnsfarge = farge_->HentFarge();
        wms_->transparent = transparent_->isChecked();
        // The mode counts only when the time field is shown, which aktiver decides from the
        // service's time dimension; otherwise 0, no period, is stored.
        wms_->tidsmodus = tidsverdi_->isVisible() && periode < 5 ? periode : 0;
        wms_->tidsverdi = wdU(tidsverdi_->text());
        wms_->dialogtekst = wdU(filter_->text());
        wms_->dialognummer = iKartutsnitt_->isChecked() ? 1 : 0;
        if (!lag_) {
            lag_ = admin_.NyttLag(LT_WMS, navn);
            del = std::make_shared<cWebLag>(wms_);
            lag_->SettWebDel(del);
        } else if (del) {
            del->SettKlient(wms_);
        }
    } else if (wmts_ && valgt_) {
        wmts_->format = wdSmaa(wdU(dataformat_->currentText()));
        utvalg([](QListWidgetItem* i) {
            static_cast<WmtsLag*>(i->data(Qt::UserRole).value<void*>())->valgt = i->isSelected();
        });
        if (!lag_) {
            lag_ = admin_.NyttLag(LT_WMTS, navn);
            del = std::make_shared<cWebLag>(wmts_);
            lag_->SettWebDel(del);
        } else if (del) {
            del->SettKlient(wmts_);
        }
    }
    if (lag_) {
        // A new layer got its unique name from the administration.
        if (!ny && !navn.empty() && navn != lag_->Navn()) {
            std::u16string unikt = navn;
            if (admin_.LagUnikNavn(unikt))
                lag_->SettNavn(unikt);
        }
        lag_->SettSynlighet(ProsentTilSynlighet(synlighet_));
        cLagTegneoppsett a, p;
        // The current setup is read first so that only TegnData changes and the other drawing
        // settings are written back as they were.
        lag_->HentTegneoppsett(a, p);
        a.TegnData = tegn_->isChecked();
        lag_->SettTegneoppsettAktive(a);
    }
    cKovlaDialog::onOk();
}
