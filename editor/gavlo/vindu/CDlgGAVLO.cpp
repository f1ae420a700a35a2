/*
 * Builds the panel where the user sets up an extract, and turns the choices into a cGavloUttrekk
 * for the host. The constructor creates three pages whose callbacks lead back to OppdaterOk, which
 * decides whether the start button is enabled and then lets OppdaterKontroller adjust the option
 * fields. OnOK gathers the values, refuses unusable combinations, and hands the finished order to
 * the host through vert_, whose callbacks may each be unset. The chosen area lives in omraade_,
 * while the map draws from a separate copy behind a lock.
 */
#include "CDlgGAVLO.h"

#include "GH_Tegner.h"
#include "cAapneFilDialog.h"
#include "cTegneflate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <mutex>

#include <ogr_geometry.h>

#include "GavloOppgaver.h"
#include "HL_Melding.h"
#include "Number.h"

namespace {

// The length is passed along because a string view need not end in a zero character.
QString panelQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

std::u16string panelTall(double v)
{
    // Copying byte by byte into UTF-16 is correct for ASCII only, which is enough for a formatted
    // number.
    const std::string b = plat::formatFixed(v, 1);
    return std::u16string(b.begin(), b.end());
}

// The leading number of a text ("23 - EUREF89 UTM-sone 33" gives 23).
int panelLedendeTall(const QString& t)
{
    bool ok = false;
    const int v = t.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    // Text without a leading number, an empty one included, gives 0.
    return ok ? v : 0;
}

// The area the map draws: a copy, so that the drawing never reads the
// dialog's own while the user changes it.
std::mutex panelTegnLaas;
// The region behind the pointer is const and gets replaced, not changed, so a drawing that already
// holds it can finish with the old one.
std::shared_ptr<const cRegion> panelTegnOmraade;

// A null or empty region clears the drawn area. The copy is made before the lock is taken, so a
// drawing does not wait for it.
void panelSettTegnOmraade(const cRegion* r)
{
    std::shared_ptr<cRegion> kopi;
    if (r && !r->ErTom()) {
        kopi = std::make_shared<cRegion>();
        kopi->Kopier(*r);
    }
    const std::lock_guard laas(panelTegnLaas);
    panelTegnOmraade = std::move(kopi);
}

} // namespace

void TegnGavloAvgrensning(cTegneflate& flate)
{
    // Only the pointer is fetched under the lock. The shared ownership keeps the region alive
    // through the drawing even if the panel replaces it or is destroyed meanwhile.
    std::shared_ptr<const cRegion> r;
    {
        const std::lock_guard laas(panelTegnLaas);
        r = panelTegnOmraade;
    }
    if (GH_Tegner* m = flate.HentTegner(); r && m)
        r->TegnMed(*m, 0xE0C0E0);
}

CDlgGAVLO::CDlgGAVLO(GavloPanelVert vert, GavloSidefabrikk fabrikk, QWidget* forelder)
    : QWidget(forelder), vert_(std::move(vert))
{
    // Object names are the control numbers as text, so a control can be looked up by its number;
    // the start button has "1".
    setObjectName(QString::number(IDD));
    auto* lay = new QVBoxLayout(this);
    auto* topp = new QFormLayout;
    portal_ = new QLabel(QStringLiteral("-"), this);
    oppgave_ = new QLabel(QStringLiteral("-"), this);
    oppgave_->setObjectName(QString::number(IDC_OPPGAVE));
    navn_ = new QLabel(QStringLiteral("-"), this);
    topp->addRow(QStringLiteral("Portal:"), portal_);
    topp->addRow(QStringLiteral("Oppgave:"), oppgave_);
    topp->addRow(QStringLiteral("Uttrekk:"), navn_);
    lay->addLayout(topp);

    faner_ = new QTabWidget(this);
    faner_->setObjectName(QString::number(IDC_FANER));
    CDlgGAVLOGeografisk::Vert gv;
    // The host callbacks are tested when called, not here. An unset one does nothing, and an unset
    // lukkes counts as false.
    gv.verktoy = [this](int n) { if (vert_.verktoy) vert_.verktoy(n); };
    gv.tegn = [this] { if (vert_.tegn) vert_.tegn(); };
    gv.statusInfo = [this](std::u16string_view t) { if (vert_.statusInfo) vert_.statusInfo(t); };
    gv.lukkes = [this] { return vert_.lukkes && vert_.lukkes(); };
    geo_ = new CDlgGAVLOGeografisk(*this, std::move(fabrikk), std::move(gv), faner_);
    innhold_ = new CDlgGAVLOInnhold([this] { OppdaterOk(); }, [this] { return matrikkel(); }, faner_);
    hist_ = new CDlgGAVLOHistorisk([this] { OppdaterOk(); }, faner_);
    // The order here gives the tab indices that VelgFane takes: 0 area, 1 contents, 2 history. The
    // casts give the list a single element type.
    for (QWidget* s : {static_cast<QWidget*>(geo_), static_cast<QWidget*>(innhold_), static_cast<QWidget*>(hist_)})
        faner_->addTab(s, s->windowTitle());
    lay->addWidget(faner_, 1);

    auto* ks = new QFormLayout;
    koordsys_ = new QComboBox(this);
    koordsys_->setObjectName(QString::number(IDC_KOORDSYS));
    ks->addRow(QStringLiteral("Koordinatsystem:"), koordsys_);
    lay->addLayout(ks);
    utelat_ = new QCheckBox(QStringLiteral("Utelat udefinerte egenskaper"), this);
    klipp_ = new QCheckBox(QStringLiteral("Klipp data mot geografisk avgrensning"), this);
    lay->addWidget(utelat_);
    lay->addWidget(klipp_);
    idEtikett_ = new QLabel(QStringLiteral("Fil med utvalgte Matrikkel-ID'er:"), this);
    auto* idRad = new QHBoxLayout;
    idFil_ = new QLineEdit(this);
    idKnapp_ = new QPushButton(QStringLiteral("..."), this);
    idKnapp_->setObjectName(QString::number(IDC_IDFIL_KNAPP));
    idRad->addWidget(idFil_, 1);
    idRad->addWidget(idKnapp_);
    lay->addWidget(idEtikett_);
    lay->addLayout(idRad);

    auto* knapper = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("Start uttrekk"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    avbryt_ = new QPushButton(QStringLiteral("Avbryt"), this);
    avbryt_->setObjectName(QString::number(IDC_AVBRYT));
    knapper->addWidget(ok_);
    knapper->addWidget(avbryt_);
    lay->addLayout(knapper);

    connect(faner_, &QTabWidget::currentChanged, this, [this] { OppdaterKontroller(); });
    connect(koordsys_, &QComboBox::currentIndexChanged, this, [this] { OppdaterOk(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(avbryt_, &QPushButton::clicked, this, [this] { OnAvbryt(); });
    connect(idKnapp_, &QPushButton::clicked, this, [this] { velgIdFil(); });
    OppdaterKontroller();
    OppdaterOk();
    // Registered last, so that an area cannot be delivered to a half-built panel.
    SettGavloAvgrensMottaker(this);
}

CDlgGAVLO::~CDlgGAVLO()
{
    // Another panel may have registered since; then both the registration and the drawn area
    // belong to it and must be left alone.
    if (GavloAvgrensMottaker() == this) {
        SettGavloAvgrensMottaker(nullptr);
        panelSettTegnOmraade(nullptr);
    }
}

// Without a host callback the mode is 64, the ordinary one; 16 is the mode that matrikkel() tests
// for.
int CDlgGAVLO::modus() const { return vert_.modus ? vert_.modus() : 64; }

bool CDlgGAVLO::matrikkel() const { return modus() == 16; }

QString CDlgGAVLO::Tekst(int felt) const
{
    const QLabel* l = felt == 0 ? portal_ : felt == 1 ? oppgave_ : navn_;
    return l->text();
}

// The drawing copy must be replaced before the host is asked to redraw, or the map would show the
// previous area.
void CDlgGAVLO::SettAvgrensning(const cRegion& region)
{
    omraade_.Kopier(region);
    panelSettTegnOmraade(&omraade_);
    OppdaterOk();
    if (vert_.tegn)
        vert_.tegn();
}

// The value -9999 stands for no answer, when the host has not set the callback.
int CDlgGAVLO::HentArbeidsKoordsys() const { return vert_.arbeidsKoordsys ? vert_.arbeidsKoordsys() : -9999; }

void CDlgGAVLO::HentPektKartblad(unsigned& serie, unsigned& malestokk) const
{
    LesPektKartblad(geo_->HentSide(6), serie, malestokk);
}

void CDlgGAVLO::SettTastetKartblad(const QString& kartblad) { SkrivTastetKartblad(geo_->HentSide(5), kartblad); }

void CDlgGAVLO::OppdaterOppgave(std::u16string_view portal, std::u16string_view oppgave, std::u16string_view navn)
{
    oppgaveTekst_ = HentOppgaveDel(oppgave);
    portal_->setText(panelQ(portal));
    oppgave_->setText(panelQ(oppgaveTekst_));
    // The tooltip is cut to 79 characters; the label keeps the whole text.
    oppgave_->setToolTip(panelQ(oppgaveTekst_).left(79));
    navn_->setText(panelQ(navn));
    hist_->SettHentHistorisk(0);
    OppdaterKontroller();
}

void CDlgGAVLO::FyllKoordsysListe(const std::vector<std::pair<std::u16string, int>>& valg)
{
    // Clearing and filling may change the current index and so run OppdaterOk along the way. The
    // explicit call at the end also covers a list that stays empty, where the index is -1 and
    // start is disabled.
    koordsys_->clear();
    for (const auto& [tekst, kode] : valg)
        koordsys_->addItem(panelQ(tekst), kode);
    koordsys_->setCurrentIndex(koordsys_->count() > 0 ? 0 : -1);
    OppdaterOk();
}

void CDlgGAVLO::Gavlo_FyllArkivliste()
{
    std::vector<GavloArkivRad> rader;
    for (const GavloArkiv& a : Gavlo_Arkiver())
        if (a.tilgangsmodus >= 0)
            rader.push_back({a.visningsnavn, GavloStartdata(a.tilgangsmodus)});
    innhold_->Fyll(rader);
}

void CDlgGAVLO::VelgFane(int indeks)
{
    // An index outside the tabs leaves the current tab as it is.
    if (indeks >= 0 && indeks < faner_->count())
        faner_->setCurrentIndex(indeks);
    OppdaterKontroller();
}

void CDlgGAVLO::OppdaterKontroller()
{
    if (!idEtikett_)
        return;
    // The ID file row is hidden first and shown again in matrikkel mode alone, where the two
    // option boxes are hidden in its place. They are also unchecked, so a hidden choice does not
    // linger.
    idEtikett_->setVisible(false);
    idFil_->setVisible(false);
    idKnapp_->setVisible(false);
    if (matrikkel()) {
        utelat_->setChecked(false);
        klipp_->setChecked(false);
        utelat_->setVisible(false);
        klipp_->setVisible(false);
        idEtikett_->setVisible(true);
        idFil_->setVisible(true);
        idKnapp_->setVisible(true);
        return;
    }
    utelat_->setVisible(true);
    klipp_->setVisible(true);
    // Both options need at least one included archive and none chosen for writing. One writing
    // archive therefore disables and unchecks them for the whole extract; OnOK applies the writing
    // rule again.
    const bool kan = innhold_->FinnesInkludert() && !innhold_->FinnesSkriv();
    utelat_->setEnabled(kan);
    klipp_->setEnabled(kan);
    if (!kan) {
        utelat_->setChecked(false);
        klipp_->setChecked(false);
    }
}

void CDlgGAVLO::OppdaterOk()
{
    // The pages are given callbacks to this method before the start button exists, so a call
    // during construction must end here.
    if (!innhold_ || !geo_ || !hist_ || !ok_)
        return;
    bool paa = false;
    // An entry with code -1 can be shown in the list but cannot start an extract.
    if (innhold_->FinnesInkludert() && koordsys_->currentIndex() >= 0 && koordsys_->currentData().toInt() != -1) {
        const int type = geo_->HentAvgrensningstype();
        const GavloSideVerdier v = LesSideVerdier(type, geo_->HentSide(type));
        switch (type) {
        // Type 3 needs both a chosen polygon and an area that is not empty.
        case 3: paa = v.polygonValgt && !omraade_.ErTom(); break;
        case 7:
        case 12:
        // These types start without a stored area; for type 7 OnOK asks the host for the window.
        case 15: paa = true; break;
        case 8:
        case 9:
        // The point is missing only when both coordinates are 0: north 0 with east 500 is
        // accepted, given a size and a coordinate system.
        case 10: paa = v.sokStorrelse > 0 && v.sokKoordsys > 0 && (v.sokNord != 0 || v.sokOst != 0); break;
        case 11: paa = v.omradeId != 0; break;
        // A project number of nothing but spaces counts as empty.
        case 13: paa = !QString::fromStdU16String(v.prosjektnummer).trimmed().isEmpty(); break;
        case 14: paa = v.lokalidUtfylt; break;
        default: paa = !omraade_.ErTom(); break;
        }
    }
    ok_->setEnabled(paa);
    OppdaterKontroller();
}

// Each return other than Startet comes before the host callbacks at the end, so the order built so
// far is dropped and the panel's mode goes on.
CDlgGAVLO::OkUtfall CDlgGAVLO::OnOK()
{
    if (koordsys_->currentIndex() < 0)
        return OkUtfall::Ingenting;
    const int type = geo_->HentAvgrensningstype();
    auto u = std::make_unique<cGavloUttrekk>();
    // The code is read from the shown text: "23 - EUREF89 UTM-sone 33" gives 23.
    u->koordsysUttrekk = static_cast<int16_t>(panelLedendeTall(koordsys_->currentText()));
    u->koordsysSporring = static_cast<int16_t>(HentArbeidsKoordsys());
    if (!hist_->HentTidspunkt(u->historikkdato)) {
        HL_ModulMelding(u"GAVLO", 96, u"(OnStartUttrekk)",
                        (hist_->Dato()->text() + QLatin1Char(' ') + hist_->Tid()->text()).toStdU16String());
        return OkUtfall::UgyldigTid;
    }
    const std::vector<GavloArkivRad> rader = innhold_->Rader();
    const bool skriv = innhold_->FinnesSkriv();
    if (matrikkel() || skriv) {
        u->utelatUdefinerte = false;
        u->klipp = false;
    } else {
        u->utelatUdefinerte = utelat_->isChecked();
        u->klipp = klipp_->isChecked();
    }
    // The rows must agree on what they ask for. A mix is refused, while rows that only want the
    // archive log turn off data fetching and both options.
    switch (GavloVurderHenting(rader)) {
    case GavloHenting::Blandet:
        HL_ModulMelding(u"GAVLO", 26, u"(OnStartUttrekk)", u"");
        return OkUtfall::Blandet;
    case GavloHenting::KunArkivlogg:
        u->utelatUdefinerte = false;
        u->klipp = false;
        u->arkivlogg = true;
        u->hentData = false;
        break;
    case GavloHenting::Data: u->hentData = true; break;
    }
    u->arkivvalg = GavloArkivlinjer(rader);

    // The area: kind, parameters, buffer text.
    const GavloSideVerdier v = LesSideVerdier(type, geo_->HentSide(type));
    QString p1, p2;
    geo_->HentParametre(p1, p2);
    u->parameter1 = p1.toStdU16String();
    u->parameter2 = p2.toStdU16String();
    u->avgrensning = GavloAvgrensningstekst(type, type == 1 && v.sentrum);
    // The window must be fetched before the points are read below, so that the order gets the view
    // as it is at start.
    if (type == 7 && vert_.skjermvindu) {
        cRegion vindu;
        if (vert_.skjermvindu(vindu))
            omraade_.Kopier(vindu);
    }
    if (GavloTypeHarPunkter(type)) {
        // The points go out in the system they were made in; an area
        // without a known one would be read in the wrong place.
        if (omraade_.ErTom() || omraade_.koordsys <= 0) {
            HL_ModulMelding(u"GAVLO", 97, u"(OnStartUttrekk)", u"");
            return OkUtfall::UkjentKoordsys;
        }
        omraade_.HentPunkter(u->ost, u->nord);
        u->koordsysSporring = omraade_.koordsys;
    } else {
        // Without points there is nothing tied to another system, so the query uses the system of
        // the extract.
        u->koordsysSporring = u->koordsysUttrekk;
    }
    switch (type) {
    case 1:
        if (v.sentrum)
            u->buffer = panelTall(v.sentrumBuffer);
        break;
    case 3:
    case 4: u->buffer = panelTall(v.buffer); break;
    case 8:
    case 9:
    // The shape goes in front of the size in the same text, as in "Sirkel, " followed by the
    // number. The other types put just the number in the buffer.
    case 10: u->buffer = (v.kvadrat ? u"Kvadrat, " : u"Sirkel, ") + panelTall(v.sokStorrelse); break;
    case 11: u->kopidataOmraadeId = v.omradeId; break;
    case 12:
        // For type 12 the two general parameters are the operator and the date, and they are
        // repeated in fields of their own.
        u->oppdateringsOperator = u->parameter1;
        u->oppdateringsdato = u->parameter2;
        break;
    case 13: u->prosjektnummer = v.prosjektnummer; break;
    default: break;
    }
    if (matrikkel())
        u->idFil = idFil_->text().toStdU16String();

    const int m = modus();
    // An order in any other mode is discarded without telling the host. The mode is read once, so
    // the value tested is also the one handed over.
    if (m != 64 && m != 16)
        return OkUtfall::Forkastet;
    if (vert_.startUttrekk)
        vert_.startUttrekk(std::move(u), m);
    if (vert_.nullstillGruppe)
        vert_.nullstillGruppe();
    if (vert_.avsluttModus)
        vert_.avsluttModus();
    return OkUtfall::Startet;
}

void CDlgGAVLO::OnAvbryt()
{
    // The host hears of the cancellation before the mode is ended, the same order as in OnOK,
    // where ending the mode also comes last.
    if (vert_.avbryt)
        vert_.avbryt();
    if (vert_.avsluttModus)
        vert_.avsluttModus();
}

void CDlgGAVLO::velgIdFil()
{
    const QString rot = vert_.uttrekksrot ? panelQ(vert_.uttrekksrot()) : QString();
    const QString f = cAapneFilDialog::HentFilnavn(this, QStringLiteral("ID-fil"), rot,
                                                   QStringLiteral("ID-filer (*.id);;Alle filer (*)"));
    // An empty answer keeps the file name already in the field.
    if (!f.isEmpty())
        idFil_->setText(f);
}
