/*
 * Edits the LAS settings in param_.Las. The constructor builds the controls and fills them from
 * the settings, onCommand keeps dependent controls in step while the user works, and onOk checks
 * the typed numbers and writes everything back. The item ids tie these parts together: the same
 * constants register a control, give it a name in OnInitDialog and identify it in onCommand. Until
 * onOk has accepted the numbers, the edits live in the controls alone.
 */
#include "dlgTegnOppsLas.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"
#include "cEditFarge.h"

namespace {

// Index 0 to 3 runs from detail scale to small scale, the same order as TegnLas, Symbol and Info
// in the settings. OnInitDialog pairs these ids with kLoRadNavn by index, so the tables must be
// reordered together.
constexpr int kLoTegn[4] = {13920, 13902, 13904, 13903};
constexpr int kLoSymbol[4] = {13921, 13915, 13916, 13213};
constexpr int kLoInfo[4] = {13922, 13906, 13907, 13905};
// Four scales have three limits between them: entry i separates scale i from scale i + 1, so entry
// 0 lies between detail and large.
constexpr int kLoGrense[3] = {13923, 13908, 13909};
constexpr int kLoAlle = 13917, kLoMaksIntEtikett = 14097, kLoMaksInt = 13925;
// The position is also the stored value: with the fourth button checked, onOk saves Fargevalg 3,
// colouring by intensity.
constexpr int kLoFarge[5] = {13910, 13911, 13912, 13913, 13914};
constexpr int kLoSkraver = 13891, kLoSkravurKnapp = 13895, kLoSkravurFarge = 13898, kLoMonster = 13899;
constexpr int kLoOmriss = 13890, kLoOmrissKnapp = 13894, kLoOmrissFarge = 13897, kLoLinjetype = 13900;
constexpr int kLoFilnavn = 13892, kLoFilnavnKnapp = 13893, kLoFilnavnFarge = 13896, kLoHoyde = 13901;
constexpr int kLoTegnNytt = 13924;

// The row is the scale; the columns are the draw box, the symbol list and the information box.
const char16_t* const kLoRadNavn[4][3] = {{u"TegnLasDetalj", u"SymbolDetalj", u"TegnInfoDetalj"},
                                          {u"TegnLasStor", u"SymbolStor", u"TegnInfoStor"},
                                          {u"TegnLasMiddels", u"SymbolMiddels", u"TegnInfoMiddels"},
                                          {u"TegnLasLiten", u"SymbolLiten", u"TegnInfoLiten"}};
const char16_t* const kLoGrenseNavn[3] = {u"MstkDetaljStor", u"MstkStorMiddels", u"MstkMiddelsLiten"};
const char16_t* const kLoFargeNavn[5] = {u"FargeTegnOppsett", u"FargeHøyde", u"FargeKlasse", u"FargeIntensitet",
                                         u"FargeRGB"};

QString loQ(const char16_t* s) { return QString::fromUtf16(s); }

} // namespace

dlgTegnOppsLas::dlgTegnOppsLas(cParamView& param, QWidget* forelder) : cKovlaDialog(forelder), param_(param)
{
    setWindowTitle(QStringLiteral("LAS-oppsett"));
    const cLasOppsett& l = param_.Las;
    auto* hoved = new QVBoxLayout(this);

    auto* hovedvalg = new QGroupBox(QStringLiteral("Hovedvalg"), this);
    auto* g = new QGridLayout(hovedvalg);
    const char* rader[4] = {"Detaljmålestokk:", "Stor målestokk:", "Middels målestokk:", "Liten målestokk:"};
    int rad = 0;
    // Scale rows and limit rows alternate, so rad runs ahead of i: the scales land on grid rows 0,
    // 2, 4 and 6 and the limits on 1, 3 and 5. The last scale has no limit after it.
    for (size_t i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(rader[i]), hovedvalg), rad, 0);
        tegn_[i] = new QCheckBox(QStringLiteral("Tegn LAS, symbol:"), hovedvalg);
        symbol_[i] = new QComboBox(hovedvalg);
        for (const char* s : {"1 pixel", "Liten", "Middels", "Stor"})
            symbol_[i]->addItem(QString::fromUtf8(s));
        info_[i] = new QCheckBox(QStringLiteral("Vis informasjon"), hovedvalg);
        g->addWidget(tegn_[i], rad, 1);
        g->addWidget(symbol_[i], rad, 2);
        g->addWidget(info_[i], rad, 3);
        setItemId(tegn_[i], kLoTegn[i]);
        setItemId(symbol_[i], kLoSymbol[i]);
        setItemId(info_[i], kLoInfo[i]);
        tegn_[i]->setChecked(l.TegnLas[i] != 0);
        // The list has four entries, so a stored symbol outside 0-3 is pulled to the nearest one:
        // 7 selects "Stor" and -1 selects "1 pixel".
        symbol_[i]->setCurrentIndex(std::clamp(l.Symbol[i], 0, 3));
        info_[i]->setChecked(l.Info[i] != 0);
        ++rad;
        if (i < 3) {
            g->addWidget(new QLabel(QStringLiteral("Grense:   1:"), hovedvalg), rad, 1, Qt::AlignRight);
            grense_[i] = new QLineEdit(hovedvalg);
            setItemId(grense_[i], kLoGrense[i]);
            g->addWidget(grense_[i], rad, 2);
            ++rad;
        }
    }
    // The limits are separate fields in the settings but an array here; onOk must map the indices
    // back in the same order.
    grense_[0]->setText(QString::number(l.MstkDetaljStor));
    grense_[1]->setText(QString::number(l.MstkStorMiddels));
    grense_[2]->setText(QString::number(l.MstkMiddelsLiten));
    hoved->addWidget(hovedvalg);

    auto* midt = new QHBoxLayout;
    auto* klasser = new QGroupBox(QStringLiteral("Tegn klasser"), this);
    auto* kg = new QGridLayout(klasser);
    alle_ = new QCheckBox(QStringLiteral("Alle klasser"), klasser);
    // The third state shows that some classes are ticked and others not; see alleFraKlasser.
    alle_->setTristate(true);
    setItemId(alle_, kLoAlle);
    bindCommand(alle_, kLoAlle);
    kg->addWidget(alle_, 0, 0, 1, 2);
    // The mask is treated as unsigned bits here and cast back to a signed value in onOk.
    const std::array<bool, 16> b = LasBokserFraMaske(static_cast<uint32_t>(l.Punktvalg));
    for (size_t i = 0; i < 16; ++i) {
        // The position in LasKlassebokser() is the index into klasse_ and into the bool arrays
        // exchanged with the mask functions, so one order has to hold in all of them.
        const LasKlasseboks& k = LasKlassebokser()[i];
        klasse_[i] = new QCheckBox(loQ(k.tekst), klasser);
        klasse_[i]->setChecked(b[i]);
        setItemId(klasse_[i], k.id);
        bindCommand(klasse_[i], k.id);
        // Two columns of eight below the "Alle klasser" box: i = 9 goes to row 1 + 1 = 2, column
        // 1.
        kg->addWidget(klasse_[i], 1 + static_cast<int>(i % 8), static_cast<int>(i / 8));
    }
    midt->addWidget(klasser);

    auto* fargeGr = new QGroupBox(QStringLiteral("Tildel farge ut fra"), this);
    auto* fv = new QVBoxLayout(fargeGr);
    const char* fargeTekst[5] = {"Tegn/Oppsett", "Høyde", "Klassifisering", "Intensitet", "RGB"};
    for (size_t i = 0; i < 5; ++i) {
        farge_[i] = new QRadioButton(QString::fromUtf8(fargeTekst[i]), fargeGr);
        setItemId(farge_[i], kLoFarge[i]);
        bindCommand(farge_[i], kLoFarge[i]);
        fv->addWidget(farge_[i]);
    }
    // Clamping keeps the index inside the array when the stored value is out of range; 9 selects
    // RGB, the last button.
    farge_[static_cast<size_t>(std::clamp(l.Fargevalg, 0, 4))]->setChecked(true);
    auto* mi = new QHBoxLayout;
    maksIntEtikett_ = new QLabel(QStringLiteral("Maks intensitet:"), fargeGr);
    setItemId(maksIntEtikett_, kLoMaksIntEtikett);
    maksInt_ = new QLineEdit(QString::number(l.MaksIntensitet), fargeGr);
    setItemId(maksInt_, kLoMaksInt);
    mi->addWidget(maksIntEtikett_);
    mi->addWidget(maksInt_);
    fv->addLayout(mi);
    fv->addStretch();
    midt->addWidget(fargeGr);
    hoved->addLayout(midt);

    auto* visGr = new QGroupBox(QStringLiteral("Vis informasjon"), this);
    auto* vg = new QGridLayout(visGr);
    // Builds one row of box, colour button, colour field, label, value field and hint. The
    // pointers are taken by reference because the lambda creates the widgets and stores them in
    // the members. The button is bound by its command id, and onCommand finds the matching colour
    // field from that id.
    auto rad3 = [&](int r, QCheckBox*& boks, const char* tekst, int boksId, int knappId, cEditFarge*& felt, int feltId,
                    uint32_t farge, const char* etikett, QLineEdit*& verdi, int verdiId, const char* hint) {
        boks = new QCheckBox(QString::fromUtf8(tekst), visGr);
        setItemId(boks, boksId);
        auto* knapp = new QPushButton(QStringLiteral("Farge..."), visGr);
        bindCommand(knapp, knappId);
        felt = new cEditFarge(visGr);
        felt->setMaximumWidth(60);
        felt->SettFarge(farge);
        setItemId(felt, feltId);
        verdi = new QLineEdit(visGr);
        setItemId(verdi, verdiId);
        vg->addWidget(boks, r, 0);
        vg->addWidget(knapp, r, 1);
        vg->addWidget(felt, r, 2);
        auto* e = new QLabel(QString::fromUtf8(etikett), visGr);
        // The "&" shortcut in the label text needs a buddy to move the focus to.
        e->setBuddy(verdi);
        vg->addWidget(e, r, 3);
        vg->addWidget(verdi, r, 4);
        vg->addWidget(new QLabel(QString::fromUtf8(hint), visGr), r, 5);
    };
    rad3(0, skraver_, "Dekningsområde", kLoSkraver, kLoSkravurKnapp, skravurFarge_, kLoSkravurFarge, l.FargeSkravur,
         "&Mønster:", monster_, kLoMonster, "(0-5)");
    rad3(1, omriss_, "Filomriss", kLoOmriss, kLoOmrissKnapp, omrissFarge_, kLoOmrissFarge, l.FargeOmriss,
         "&Linjetype:", linjetype_, kLoLinjetype, "(0-4)");
    rad3(2, filnavn_, "Filnavn", kLoFilnavn, kLoFilnavnKnapp, filnavnFarge_, kLoFilnavnFarge, l.FargeFilnavn,
         "Tekst&høyde:", hoyde_, kLoHoyde, "mm");
    skraver_->setChecked(l.TegnSkravur != 0);
    monster_->setText(QString::number(l.SkravurMonster));
    omriss_->setChecked(l.TegnOmriss != 0);
    linjetype_->setText(QString::number(l.OmrissLinjetype));
    filnavn_->setChecked(l.TegnFilnavn != 0);
    hoyde_->setText(LagDesimalTekst(l.FilnavnHoyde, 2));
    hoved->addWidget(visGr);

    tegnNytt_ = new QCheckBox(QStringLiteral("Tegn nytt"), this);
    tegnNytt_->setChecked(l.TegnNytt != 0);
    setItemId(tegnNytt_, kLoTegnNytt);
    hoved->addLayout(TdOkAvbryt(*this, u"OK", tegnNytt_));

    // onOk reads the state of alle_ when it builds the mask, so it must be right even if the
    // dialog is accepted without being shown. All klasse_ boxes have to exist by now.
    alleFraKlasser();
    intensitetAktivering();
}

// Registers the value-carrying controls under fixed names. The colour buttons are left out, as the
// chosen colour sits in the field beside them, and so is "Alle klasser", whose state follows from
// the class boxes. SpillAvKontroller comes last, when the whole list is registered.
void dlgTegnOppsLas::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    for (size_t i = 0; i < 4; ++i) {
        LeggTilDialogKontroll(kLoTegn[i], kLoRadNavn[i][0]);
        LeggTilDialogKontroll(kLoSymbol[i], kLoRadNavn[i][1]);
        LeggTilDialogKontroll(kLoInfo[i], kLoRadNavn[i][2]);
        if (i < 3)
            LeggTilDialogKontroll(kLoGrense[i], kLoGrenseNavn[i]);
    }
    for (size_t i = 0; i < 5; ++i)
        LeggTilDialogKontroll(kLoFarge[i], kLoFargeNavn[i]);
    LeggTilDialogKontroll(kLoMaksInt, u"MaksIntensitet");
    for (const LasKlasseboks& k : LasKlassebokser())
        LeggTilDialogKontroll(k.id, k.navn);
    LeggTilDialogKontroll(kLoSkraver, u"SkraverDekning");
    LeggTilDialogKontroll(kLoSkravurFarge, u"SkravurFarge");
    LeggTilDialogKontroll(kLoMonster, u"SkravurMønster");
    LeggTilDialogKontroll(kLoOmriss, u"TegnOmriss");
    LeggTilDialogKontroll(kLoOmrissFarge, u"OmrissFarge");
    LeggTilDialogKontroll(kLoLinjetype, u"OmrissLinjetype");
    LeggTilDialogKontroll(kLoFilnavn, u"TegnFilnavn");
    LeggTilDialogKontroll(kLoFilnavnFarge, u"FilnavnFarge");
    LeggTilDialogKontroll(kLoHoyde, u"FilnavnTeksthøyde");
    LeggTilDialogKontroll(kLoTegnNytt, u"TegnNytt");
    // The accessors let a caller change boxes after construction, so the dependent states are
    // worked out again from the controls as they now stand.
    alleFraKlasser();
    intensitetAktivering();
    SpillAvKontroller();
}

// Derives the "Alle klasser" state from the sixteen boxes: LasAlleTilstand gives 1 for checked, 0
// for unchecked, and other values become partially checked.
void dlgTegnOppsLas::alleFraKlasser()
{
    std::array<bool, 16> b{};
    for (size_t i = 0; i < 16; ++i)
        b[i] = klasse_[i]->isChecked();
    const int t = LasAlleTilstand(b);
    // Signals are held back while the state is set from code, so that the change is not taken for
    // a click on "Alle klasser" and spread to the classes.
    const QSignalBlocker blokk(alle_);
    alle_->setCheckState(t == 1 ? Qt::Checked : t == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
}

// The maximum intensity matters when colouring by intensity, which is index 3 in farge_. The field
// keeps its text while disabled, and onOk still reads it.
void dlgTegnOppsLas::intensitetAktivering()
{
    const bool paa = farge_[3]->isChecked();
    maksIntEtikett_->setEnabled(paa);
    maksInt_->setEnabled(paa);
}

void dlgTegnOppsLas::onCommand(int id, int varsel)
{
    if (id == kLoAlle) {
        const Qt::CheckState s = alle_->checkState();
        // The partial state says nothing about which classes to tick, so the boxes are left as
        // they are. Checked ticks all sixteen and unchecked clears them.
        if (s != Qt::PartiallyChecked)
            for (QCheckBox* k : klasse_) {
                // Without the blocker each box could report its own change and make alleFraKlasser
                // recompute alle_ from a half-updated set.
                const QSignalBlocker blokk(k);
                k->setChecked(s == Qt::Checked);
            }
        return;
    }
    for (const LasKlasseboks& k : LasKlassebokser())
        if (id == k.id) {
            alleFraKlasser();
            return;
        }
    for (int f : kLoFarge)
        if (id == f) {
            intensitetAktivering();
            return;
        }
    // Maps a colour button to the field beside it; an id that is no colour button gives null and
    // goes on to the base class.
    cEditFarge* felt = id == kLoSkravurKnapp ? skravurFarge_
                       : id == kLoOmrissKnapp ? omrissFarge_
                       : id == kLoFilnavnKnapp ? filnavnFarge_
                                               : nullptr;
    if (felt) {
        // The picker starts from the field's present colour. The result stays in the field until
        // onOk copies it to the settings.
        felt->SettFarge(VelgFarge(this, felt->HentFarge()));
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Works in two stages: every number is read into a local first, and the settings are written after
// all have passed. One refused field returns early with param_.Las unchanged and the dialog not
// accepted.
void dlgTegnOppsLas::onOk()
{
    std::array<int32_t, 3> grense{};
    int32_t maksInt = 0, monster = 0, linjetype = 0;
    double hoyde = 0;
    for (size_t i = 0; i < 3; ++i)
        if (!TdHeltall(grense_[i], 1, 100000000, grense[i]))
            return;
    if (!TdHeltall(maksInt_, -32768, 32767, maksInt) || !TdHeltall(monster_, 0, 99, monster) ||
        !TdHeltall(linjetype_, 0, 99, linjetype) || !TdDesimal(hoyde_, 0.0, 9999.99, hoyde))
        return;
    cLasOppsett& l = param_.Las;
    for (size_t i = 0; i < 4; ++i) {
        l.TegnLas[i] = tegn_[i]->isChecked() ? 1 : 0;
        // currentIndex() is -1 when nothing is selected; that is stored as 0.
        l.Symbol[i] = std::max(0, symbol_[i]->currentIndex());
        l.Info[i] = info_[i]->isChecked() ? 1 : 0;
    }
    l.MstkDetaljStor = grense[0];
    l.MstkStorMiddels = grense[1];
    l.MstkMiddelsLiten = grense[2];
    // The buttons share a parent and exclude each other, so at most one index is stored. With none
    // checked the old choice stays.
    for (size_t i = 0; i < 5; ++i)
        if (farge_[i]->isChecked())
            l.Fargevalg = static_cast<int32_t>(i);
    // The range check above matches the limits of int16_t, so the narrowing loses nothing.
    l.MaksIntensitet = static_cast<int16_t>(maksInt);
    l.TegnSkravur = skraver_->isChecked() ? 1 : 0;
    l.FargeSkravur = skravurFarge_->HentFarge();
    l.SkravurMonster = static_cast<int16_t>(monster);
    l.TegnOmriss = omriss_->isChecked() ? 1 : 0;
    l.FargeOmriss = omrissFarge_->HentFarge();
    l.OmrissLinjetype = static_cast<int16_t>(linjetype);
    l.TegnFilnavn = filnavn_->isChecked() ? 1 : 0;
    l.FargeFilnavn = filnavnFarge_->HentFarge();
    l.FilnavnHoyde = hoyde;
    l.TegnNytt = tegnNytt_->isChecked() ? 1 : 0;
    std::array<bool, 16> b{};
    for (size_t i = 0; i < 16; ++i)
        b[i] = klasse_[i]->isChecked();
    // The mask gets both the single boxes and whether "Alle klasser" is fully checked; a partial
    // state counts as not checked.
    l.Punktvalg = static_cast<int32_t>(LasMaskeFraBokser(b, alle_->checkState() == Qt::Checked));
    // Called once all fields are in place, so that it does not work on a mixture of old and new
    // values.
    param_.AktiverLas();
    cKovlaDialog::onOk();
}
