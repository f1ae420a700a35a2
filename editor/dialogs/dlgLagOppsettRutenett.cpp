/*
 * Lets the user edit a grid layer: its name, visibility, six spacing, length and offset values,
 * line width and colour. Values travel from the layer to the members (lesFraLag), on to the
 * widgets (tilKontroller), back again (fraKontroller) and into the layer (lagreTilLag), which is
 * the one place here that writes to it. Choosing a standard overwrites the six values, while focus
 * in a value field turns the choice into manual values. fyller_ is raised while code fills the
 * widgets, so that the handlers which test it ignore those changes. The constructor only builds
 * widgets and reads the layer; OnInitDialog must run before the fields show anything.
 */
#include "dlgLagOppsettRutenett.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "CKovlaEditSlider.h"
#include "CLagAdmin.h"
#include "DialogMakro.h"
#include "LagDialogFelles.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "cEditFarge.h"

namespace {

// The length is passed explicitly, so the view need not be null-terminated. The QString owns its
// own copy of the text.
QString ruQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int kRuLagListe = 14134, kRuNavn = 11016, kRuTegn = 11032, kRuSynlighet = 14187, kRuStandard = 11579,
              kRuStrek = 11578, kRuFargeKnapp = 11071, kRuFarge = 11657, kRuBruk = 3;
// AvstandNord, AvstandØst, LengdeNord, LengdeØst, OffsetNord, OffsetØst.
constexpr int kRuVerdiId[6] = {11015, 11035, 11033, 11034, 11036, 11037};
// Same order as kRuVerdiId: element i names the control with id kRuVerdiId[i] when OnInitDialog
// registers the controls.
const char16_t* const kRuVerdiNavn[6] = {u"AvstandNord", u"AvstandØst", u"LengdeNord",
                                         u"LengdeØst",   u"OffsetNord", u"OffsetØst"};
// Serves as a key as well as a label: standardEndret and VerdifeltFokus compare StandardNavn with
// it to tell manual values from a fixed standard.
constexpr const char16_t* kRuInntastet = u"Inntastede verdier";

// The order north, east for spacing, length and offset is shared by verdi_, inntastet_ and
// kRuVerdiId. North values sit at even indexes and east values at odd ones, so a change of order
// must be made in all of them and in ruSettVerdier.
std::array<double, 6> ruVerdier(const cRutenettDef& d)
{
    return {d.AvstandNord, d.AvstandOst, d.LengdeNord, d.LengdeOst, d.OffsetNord, d.OffsetOst};
}

void ruSettVerdier(cRutenettDef& d, const std::array<double, 6>& v)
{
    d.AvstandNord = v[0], d.AvstandOst = v[1], d.LengdeNord = v[2];
    d.LengdeOst = v[3], d.OffsetNord = v[4], d.OffsetOst = v[5];
}

} // namespace

// The order of the entries matters in two ways. VerdifeltFokus takes the last item to be the
// manual entry, and OnInitDialog picks the first item that starts with the stored name. With "1 x
// 1 cm" ahead of "1 x 1 cm avrunding", the stored name "1 x 1 cm" finds index 0; swapped, it would
// find the rounding variant. The zeros of the manual entry are not applied, since standardEndret
// uses inntastet_ for it.
const std::array<cStandardRutenett, 15>& StandardRutenett()
{
    static const std::array<cStandardRutenett, 15> liste = {{
        {u"1 x 1 cm", 0.01, 0.01, 0.005, 0.005, 0, 0},
        {u"1 x 1 cm avrunding", 0.01, 0.01, 0.002, 0.002, 0.005, 0.005},
        {u"100 x 100 m", 100, 100, 100, 100, 0, 0},
        {u"500 x 500 m", 500, 500, 500, 500, 0, 0},
        {u"1000 x 1000 m", 1000, 1000, 1000, 1000, 0, 0},
        {u"Teknisk kart (600 x 800 m)", 600, 800, 600, 800, 0, 0},
        {u"ØK2-kartblad (1200 x 1600 m)", 1200, 1600, 1200, 1600, 0, 0},
        {u"ØK5-kartblad (2400 x 3200 m)", 2400, 3200, 2400, 3200, 0, 0},
        {u"ØK10-kartblad (4800 x 6400 m)", 4800, 6400, 4800, 6400, 0, 0},
        {u"Euref 500-kartblad (300 x 400 m)", 300, 400, 300, 400, 0, 0},
        {u"Euref 1000-kartblad (600 x 800 m)", 600, 800, 600, 800, 0, 0},
        {u"Euref 2000-kartblad (1200 x 1600 m)", 1200, 1600, 1200, 1600, 0, 800},
        {u"Euref 5000-kartblad (2400 x 3200 m)", 2400, 3200, 2400, 3200, 0, 800},
        {u"Euref 10000-kartblad (4800 x 6400 m)", 4800, 6400, 4800, 6400, 0, 800},
        {kRuInntastet, 0, 0, 0, 0, 0, 0},
    }};
    return liste;
}

// The layer may be null: lesFraLag then returns at once and the members keep their initial values.
dlgLagOppsettRutenett::dlgLagOppsettRutenett(CLagAdmin& admin, QWidget* forelder, std::shared_ptr<cDatalag> lag,
                                             int modus)
    : cKovlaDialog(forelder), admin_(admin), lag_(std::move(lag)), modus_(modus)
{
    setWindowTitle(QStringLiteral("Rutenett oppsett"));
    lagListe_ = new QComboBox(this);
    navn_ = new QLineEdit(this);
    tegn_ = new QCheckBox(QStringLiteral("Tegn rutenett"), this);
    synlighet_ = new CKovlaEditSlider(this, NES_POPUPBUTTON);
    synlighet_->setMinimumWidth(120);
    synlighet_->SetRange(0, 100);
    standard_ = new QComboBox(this);
    for (QLineEdit*& f : verdi_)
        f = new QLineEdit(this);
    strek_ = new QLineEdit(this);
    fargeKnapp_ = new QPushButton(QStringLiteral("Farge..."), this);
    farge_ = new cEditFarge(this);
    farge_->setMaximumWidth(60);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    auto* bruk = new QPushButton(QStringLiteral("Bruk"), this);
    ok->setDefault(true);

    auto* g = new QGridLayout;
    auto* lagEtikett = new QLabel(QStringLiteral("Datalag:"), this);
    setItemId(lagEtikett, 14318);
    g->addWidget(lagEtikett, 0, 0);
    g->addWidget(lagListe_, 0, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Nytt navn:"), this), 1, 0);
    g->addWidget(navn_, 1, 1, 1, 4);
    g->addWidget(tegn_, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Synlighet:"), this), 2, 1);
    g->addWidget(synlighet_, 2, 2, 1, 3);
    auto* stdEtikett = new QLabel(QStringLiteral("Standardverdier:"), this);
    g->addWidget(stdEtikett, 3, 0);
    g->addWidget(standard_, 3, 1, 1, 4);
    const char* rader[] = {"Avstand", "Lengde", "Offset"};
    // The labels are collected with their ids so that tegnEndret can enable or disable them by
    // number, just like the input fields. Each row of radIder holds the ids of the row label, "N:"
    // and "Ø:".
    std::vector<std::pair<QWidget*, int>> etiketter{{stdEtikett, 11141}};
    const int radIder[3][3] = {{11135, 11137, 11139}, {11136, 11138, 11140}, {11142, 11143, 11144}};
    for (int r = 0; r < 3; ++r) {
        auto* e = new QLabel(QString::fromUtf8(rader[r]), this);
        auto* n = new QLabel(QStringLiteral("N:"), this);
        auto* o = new QLabel(QStringLiteral("Ø:"), this);
        etiketter.push_back({e, radIder[r][0]});
        etiketter.push_back({n, radIder[r][1]});
        etiketter.push_back({o, radIder[r][2]});
        g->addWidget(e, 4 + r, 0);
        g->addWidget(n, 4 + r, 1);
        // Row r uses elements 2r and 2r + 1: for r = 1 these are verdi_[2] (LengdeNord) and
        // verdi_[3] (LengdeOst), in grid row 5.
        g->addWidget(verdi_[static_cast<size_t>(2 * r)], 4 + r, 2);
        g->addWidget(o, 4 + r, 3);
        g->addWidget(verdi_[static_cast<size_t>(2 * r + 1)], 4 + r, 4);
    }
    auto* strekEtikett = new QLabel(QStringLiteral("Strekbredde:"), this);
    auto* mm = new QLabel(QStringLiteral("mm"), this);
    etiketter.push_back({strekEtikett, 11577});
    etiketter.push_back({mm, 11580});
    g->addWidget(strekEtikett, 7, 0);
    g->addWidget(strek_, 7, 1, 1, 2);
    g->addWidget(mm, 7, 3);
    g->addWidget(fargeKnapp_, 8, 0);
    g->addWidget(farge_, 8, 1, 1, 2);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    for (QPushButton* k : {ok, avbryt, bruk})
        knapper->addWidget(k);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    hoved->addLayout(knapper);

    for (const auto& [w, id] : etiketter)
        setItemId(w, id);
    setItemId(lagListe_, kRuLagListe);
    setItemId(navn_, kRuNavn);
    setItemId(tegn_, kRuTegn);
    setItemId(synlighet_, kRuSynlighet);
    setItemId(standard_, kRuStandard);
    setItemId(strek_, kRuStrek);
    setItemId(farge_, kRuFarge);
    for (size_t i = 0; i < 6; ++i) {
        setItemId(verdi_[i], kRuVerdiId[i]);
        // The filter lets eventFilter see focus entering the field, which QLineEdit has no signal
        // for.
        verdi_[i]->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so showing a standard in the
        // fields does not overwrite the remembered manual values. Text that is not a number, such
        // as a half-typed one, leaves the last good value in place.
        QObject::connect(verdi_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            double v = 0;
            if (LagTilDesimal(t, v))
                inntastet_[i] = v;
        });
    }
    bindCommand(tegn_, kRuTegn);
    bindCommand(fargeKnapp_, kRuFargeKnapp);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(bruk, kRuBruk);
    // activated is emitted when the user picks an item, not when code calls setCurrentIndex, so
    // filling the lists does not raise these notifications.
    QObject::connect(standard_, &QComboBox::activated, this, [this] { Varsle(kRuStandard, kVarselValgEndret); });
    QObject::connect(lagListe_, &QComboBox::activated, this, [this] { Varsle(kRuLagListe, kVarselValgEndret); });
    synlighet_->VedEndring = [this](int pos) {
        if (!fyller_)
            synlighetProsent_ = pos;
    };
    lesFraLag();
}

// Copies the layer's state into the members without touching the widgets; tilKontroller must
// follow for it to be seen. A layer without a grid gets a default cRutenettDef. inntastet_ starts
// as the stored values, so choosing the manual entry later brings these numbers back until the
// user types others.
void dlgLagOppsettRutenett::lesFraLag()
{
    if (!lag_)
        return;
    cLagTegneoppsett a, p;
    lag_->HentTegneoppsett(a, p);
    tegnData_ = a.TegnData;
    synlighetProsent_ = SynlighetTilProsent(lag_->Synlighet());
    navnTekst_ = lag_->Navn();
    def_ = lag_->HentRutenett().value_or(cRutenettDef{});
    inntastet_ = ruVerdier(def_);
}

// fyller_ is set to false at the end, not put back to its earlier value, so a caller cannot rely
// on its own guard still holding after this call. fyllLagListe works the same way.
void dlgLagOppsettRutenett::tilKontroller()
{
    fyller_ = true;
    tegn_->setChecked(tegnData_);
    synlighet_->SetPos(synlighetProsent_);
    navn_->setText(ruQ(navnTekst_));
    const auto v = ruVerdier(def_);
    // Format 'g' with 12 significant digits drops trailing zeros: 0.005 shows as "0.005" and 1200
    // as "1200". Since fraKontroller reads the text back, digits beyond the twelfth are lost on
    // the way.
    for (size_t i = 0; i < 6; ++i)
        verdi_[i]->setText(QString::number(v[i], 'g', 12));
    strek_->setText(LagDesimalTekst(def_.StrekBredde, 2));
    farge_->SettFarge(def_.Farge);
    fyller_ = false;
}

// The numbers are parsed into locals first, and members are assigned only when all seven have
// succeeded. A bad field therefore leaves def_ and the other members as they were. The standard's
// name and index are not read here, and the name may come out empty.
bool dlgLagOppsettRutenett::fraKontroller()
{
    std::array<double, 6> v{};
    for (size_t i = 0; i < 6; ++i) {
        if (!LagTilDesimal(verdi_[i]->text(), v[i]))
            return LagValideringsfeil(verdi_[i], u"Skriv inn et tall.");
    }
    double strek = 0;
    if (!LagTilDesimal(strek_->text(), strek))
        return LagValideringsfeil(strek_, u"Skriv inn et tall.");
    ruSettVerdier(def_, v);
    def_.StrekBredde = strek;
    def_.Farge = farge_->HentFarge();
    tegnData_ = tegn_->isChecked();
    synlighetProsent_ = synlighet_->GetPos();
    navnTekst_ = navn_->text().trimmed().toStdU16String();
    return true;
}

void dlgLagOppsettRutenett::fyllLagListe()
{
    fyller_ = true;
    lagListe_->clear();
    // The raw pointer stored with each item is only an identity to compare with. lagEndret finds
    // the owning pointer again in the list from admin_. In mode 1 the other grid layers are
    // skipped.
    for (const LagPeker& l : admin_.HentLagAvType(LT_RUTENETT)) {
        if (modus_ == 1 && l != lag_)
            continue;
        lagListe_->addItem(ruQ(l->Navn()), QVariant::fromValue(static_cast<void*>(l.get())));
        if (l == lag_)
            lagListe_->setCurrentIndex(lagListe_->count() - 1);
    }
    fyller_ = false;
}

// The order matters: controls are registered and filled first, then the stored standard is
// selected and applied, and initiert_ is set after that so that opening an existing layer does not
// rename it. Playback comes last, when the controls have their names and values.
void dlgLagOppsettRutenett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const std::pair<int, std::u16string> navn[] = {
        {kRuLagListe, u"Datalag"},        {kRuTegn, u"TegnRutenett"},     {kRuVerdiId[0], kRuVerdiNavn[0]},
        {kRuVerdiId[1], kRuVerdiNavn[1]}, {kRuVerdiId[2], kRuVerdiNavn[2]}, {kRuVerdiId[3], kRuVerdiNavn[3]},
        {kRuVerdiId[4], kRuVerdiNavn[4]}, {kRuVerdiId[5], kRuVerdiNavn[5]}, {kRuFarge, u"FargeRutenett"},
        {kRuStrek, u"StrekRutenett"},     {kRuStandard, u"StandardRutenett"}, {kRuSynlighet, u"Synlighet"},
        {kRuNavn, u"Lagnavn"},
    };
    for (const auto& [id, n] : navn) {
        // A new grid layer's list holds only that layer: it carries nothing
        // a replayed parameter file could match (the recorded name is the
        // old layer's, played into "Lagnavn").
        if (id == kRuLagListe && modus_ == 1)
            continue;
        LeggTilDialogKontroll(id, n);
    }
    fyller_ = true;
    standard_->clear();
    for (const cStandardRutenett& s : StandardRutenett())
        standard_->addItem(ruQ(s.navn));
    fyller_ = false;
    tilKontroller();
    // Reads the check box, so it must come after tilKontroller has set it.
    tegnEndret();
    if (modus_ == 1) {
        setWindowTitle(QStringLiteral("Nytt rutenett"));
        enableItem(14318, false);
        lagListe_->setEnabled(false);
    }
    fyllLagListe();
    // The stored standard by prefix; a standard's values replace the stored.
    const QString tekst = ruQ(def_.StandardNavn);
    // The match ignores case and accepts a shortened stored name. An empty name is a prefix of
    // every item and so selects index 0. If nothing matches, -1 leaves the list without a
    // selection, and standardEndret then keeps the stored values.
    int funnet = -1;
    for (int i = 0; i < standard_->count() && funnet < 0; ++i)
        if (standard_->itemText(i).startsWith(tekst, Qt::CaseInsensitive))
            funnet = i;
    fyller_ = true;
    standard_->setCurrentIndex(funnet);
    fyller_ = false;
    // Called directly because the selection above was made with fyller_ raised. It begins by
    // reading the widgets, so tilKontroller must already have filled them.
    standardEndret();
    initiert_ = true;
    // The layer list is not registered in mode 1, so a recorded "Datalag" parameter would have no
    // control to go to. It is looked at first and removed only if it is at the front of the queue.
    if (modus_ == 1 && MakroKjorer()) {
        const auto forste = KikkMakroParametere(1);
        if (!forste.empty() && UT_SammenlignI(forste.front().nokkel, u"Datalag") == 0)
            FjernForsteMakroParameter();
    }
    SpillAvKontroller();
}

void dlgLagOppsettRutenett::standardEndret()
{
    if (fyller_)
        return;
    // Brings in unsaved edits of line width, colour, visibility and name first; otherwise
    // tilKontroller at the end would overwrite them with old values.
    fraKontroller();
    const int i = standard_->currentIndex();
    if (i >= 0) {
        def_.StandardIndeks = i;
        def_.StandardNavn = standard_->itemText(i).toStdU16String();
        // The values are looked up by name, not by index. Choosing "Euref 2000-kartblad (1200 x
        // 1600 m)", for instance, gives spacing 1200 and 1600, length 1200 and 1600, and offset 0
        // and 800.
        for (const cStandardRutenett& s : StandardRutenett()) {
            if (def_.StandardNavn != s.navn)
                continue;
            if (def_.StandardNavn == kRuInntastet)
                ruSettVerdier(def_, inntastet_);
            else
                ruSettVerdier(def_, {s.avstandNord, s.avstandOst, s.lengdeNord, s.lengdeOst, s.offsetNord,
                                     s.offsetOst});
        }
    }
    foreslaNavn();
    tilKontroller();
}

// A new layer is named after its standard from the start, for example "Rutenett 100 x 100 m". An
// existing layer keeps its name while the dialog opens, but a later change of standard replaces
// the name, including one the user has typed.
void dlgLagOppsettRutenett::foreslaNavn()
{
    if (modus_ == 1 || initiert_)
        navnTekst_ = u"Rutenett " + def_.StandardNavn;
}

// Switches to manual values as soon as a value field gets focus, before any typing. The numbers on
// display are kept through fraKontroller, so a standard can be the starting point for the user's
// own. Once the manual entry is chosen, moving between the fields does nothing more.
void dlgLagOppsettRutenett::VerdifeltFokus()
{
    if (fyller_ || def_.StandardNavn == kRuInntastet)
        return;
    fraKontroller();
    def_.StandardNavn = kRuInntastet;
    def_.StandardIndeks = standard_->count() - 1;
    fyller_ = true;
    standard_->setCurrentIndex(def_.StandardIndeks);
    fyller_ = false;
    foreslaNavn();
    tilKontroller();
}

// The filter runs before the field handles the event itself. Passing the event on to the base
// class lets the field still receive its focus.
bool dlgLagOppsettRutenett::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        for (QLineEdit* f : verdi_)
            if (o == f)
                VerdifeltFokus();
    return cKovlaDialog::eventFilter(o, e);
}

// The numbers must match the ids set in the constructor. The layer list and the name are left out,
// so another layer can be chosen and the name changed while drawing is off.
void dlgLagOppsettRutenett::tegnEndret()
{
    const bool paa = tegn_->isChecked();
    const int ider[] = {11015, 11035, 11033, 11034, 11657, 11071, 11578, 11577, 11579, 11141, 11137,
                        11139, 11138, 11140, 11136, 11135, 11037, 11036, 11142, 11143, 11144};
    for (int id : ider)
        enableItem(id, paa);
    synlighet_->setEnabled(paa);
}

// Compares the members, not the widgets, so fraKontroller must run first for recent edits to
// count. Visibility is converted to the layer's own scale before comparing, and a layer without a
// grid is compared as a default cRutenettDef.
bool dlgLagOppsettRutenett::harEndringer() const
{
    if (!lag_)
        return false;
    cLagTegneoppsett a, p;
    lag_->HentTegneoppsett(a, p);
    return ProsentTilSynlighet(synlighetProsent_) != lag_->Synlighet() || tegnData_ != a.TegnData ||
           navnTekst_ != lag_->Navn() || !(def_ == lag_->HentRutenett().value_or(cRutenettDef{}));
}

// Tests the widget's text, since navnTekst_ may be older than what is typed. A name of spaces
// alone counts as empty.
bool dlgLagOppsettRutenett::navnGitt()
{
    if (!navn_->text().trimmed().isEmpty())
        return true;
    return LagValideringsfeil(navn_, u"For få tegn gitt!");
}

void dlgLagOppsettRutenett::lagreTilLag()
{
    if (!lag_)
        return;
    // A name is never empty, and never another layer's.
    std::u16string navn = navnTekst_.empty() ? lag_->Navn() : navnTekst_;
    // The uniqueness step is skipped for an unchanged name, which the layer itself already holds.
    // navnTekst_ takes the final name afterwards, so harEndringer does not report it as a change.
    if (navn != lag_->Navn())
        admin_.LagUnikNavn(navn);
    lag_->SettNavn(navn);
    navnTekst_ = navn;
    cLagTegneoppsett a, p;
    // The active set-up is read back first so that only TegnData changes and its other settings
    // survive.
    lag_->HentTegneoppsett(a, p);
    a.TegnData = tegnData_;
    lag_->SettTegneoppsettAktive(a);
    lag_->SettSynlighet(ProsentTilSynlighet(synlighetProsent_));
    lag_->SettRutenett(def_);
    LagOppdaterDatapaneler();
}

void dlgLagOppsettRutenett::lagEndret()
{
    if (fyller_ || modus_ == 1)
        return;
    const int i = lagListe_->currentIndex();
    auto* valgt = i >= 0 ? static_cast<cDatalag*>(lagListe_->itemData(i).value<void*>()) : nullptr;
    if (lag_ && valgt == lag_.get())
        return;
    // Must run while lag_ and the widgets still belong to the old layer. The order of the
    // conditions matters too: fraKontroller updates the members that harEndringer compares, and
    // the question is asked only when something differs.
    if (lag_ && fraKontroller() && harEndringer() &&
        LagBekreftJaNei(UT_Fmt(u"Tegneparametrene for \"%s\" er endret.\nLagre endringene?", lag_->Navn()))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lagreTilLag();
        LagTegnNaa(lag_.get());
        QApplication::restoreOverrideCursor();
    }
    // Turns the raw pointer from the list into an owning one. If no layer matches, lag_ stays as
    // it was.
    for (const LagPeker& l : admin_.HentLagAvType(LT_RUTENETT))
        if (l.get() == valgt)
            lag_ = l;
    // Comes after lag_ is replaced, so that the list selects the new layer, and after a possible
    // save, so that a changed name is shown.
    fyllLagListe();
    lesFraLag();
    tilKontroller();
    tegnEndret();
}

void dlgLagOppsettRutenett::onCommand(int id, int varsel)
{
    switch (id) {
    case kRuTegn:
        tegnEndret();
        return;
    case kRuStandard:
        standardEndret();
        return;
    case kRuLagListe:
        lagEndret();
        return;
    case kRuFargeKnapp:
        // Only the colour control changes here; def_.Farge follows at the next fraKontroller.
        farge_->SettFarge(VelgFarge(this, farge_->HentFarge()));
        return;
    case kRuBruk:
        if (navnGitt() && fraKontroller()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            lagreTilLag();
            // The saved name can differ from the typed one, so both the list and the fields are
            // refreshed from the members.
            fyllLagListe();
            tilKontroller();
            LagTegnNaa(lag_.get());
            QApplication::restoreOverrideCursor();
        }
        return;
    default:
        cKovlaDialog::onCommand(id, varsel);
    }
}

void dlgLagOppsettRutenett::onOk()
{
    // Returning without calling the base class leaves the dialog open for correction. The name is
    // checked before the numbers, so a missing name is reported first.
    if (!navnGitt() || !fraKontroller())
        return;
    lagreTilLag();
    LagTegnPaaNytt(lag_.get());
    cKovlaDialog::onOk();
}
