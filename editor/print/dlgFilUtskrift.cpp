/*
 * Runs the print dialog: it builds the controls, keeps the choices in a working copy and paints a
 * preview of the sheet. s_ starts as a copy of pv_.Skriv, is filled from the controls by TaVerdier
 * and goes back in LagreInnstillinger; skriver_ holds the printer's set-up. User actions reach
 * onCommand, which changes s_ or skriver_ and asks for a repaint, and the paint reads the fields
 * again and fits the scale when it stands at 0. While the program fills controls, fyller_ is up,
 * so that TaVerdier and the change handlers leave s_ and skriver_ alone.
 */
#include "dlgFilUtskrift.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <charconv>

#include "CLagAdmin.h"
#include "DialogMakro.h"
#include "HL_Melding.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UiThread.h"
#include "Utskrift.h"
#include "cDatalag.h"
#include "cEditFarge.h"
#include "dlgFilUtskriftDeler.h"

namespace {

QString duQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The constructor hands these ids to Registrer, setItemId and bindCommand, and onCommand switches
// on them, so a control's id has to be the same in both places.
constexpr int kDuSkriver = 11098, kDuPapir = 11099, kDuPortrett = 13271, kDuLandskap = 13272, kDuKopier = 11100,
              kDuOmriss = 11330, kDuTegnforklaring = 11106, kDuTegnforklaringKnapp = 11110, kDuBase = 11029,
              kDuKartblad = 11028, kDuSkjermvindu = 11030, kDuTo = 1031, kDuFire = 1032, kDuMstk = 11027,
              kDuSkaler = 14191, kDuVisOmraade = 11107, kDuForskyvN = 11022, kDuForskyvA = 11596,
              kDuRamme = 11102, kDuRammeFarge = 11036, kDuRammeFargeKnapp = 11105, kDuRammeBr = 11039,
              kDuInnpass = 11103, kDuInnpassFarge = 11037, kDuInnpassFargeKnapp = 11108, kDuInnpassBr = 11040,
              kDuHjKoord = 11104, kDuHjKoordFarge = 11038, kDuHjKoordFargeKnapp = 11109, kDuHjKoordHoyde = 11041,
              kDuTittel = 11129, kDuFont = 12659, kDuTittelHoyde = 11042, kDuPlottefil = 1130,
              kDuOppsett = 10003, kDuJustering = 20224, kDuForhandsvisning = 11097;

// A field's number, or standard when the text cannot be read as one. TaVerdier passes the present
// s_ value, so a half-typed number leaves the old one standing.
double duTall(const QLineEdit* f, double standard)
{
    double v = standard;
    UtskriftLesTall(f->text(), v);
    return v;
}

} // namespace

// Reads the copy count and keeps it within 1 to 999. Leading digits suffice: "12 stk" gives 12,
// "0" gives 1 and "5000" gives 999, while text that starts with no number, such as "abc" or "+3",
// gives 1.
int16_t UtskriftKopier(const QString& tekst)
{
    // Trimmed first, since from_chars skips no leading blanks and would take " 5" for no number.
    const std::string s = tekst.trimmed().toStdString();
    long long v = 1;
    const auto [slutt, feil] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || feil == std::errc::invalid_argument)
        return 1;
    // On overflow from_chars leaves v as it was, so the sign picks the end of the range: twenty
    // nines give 999, the same with a minus sign gives 1.
    if (feil == std::errc::result_out_of_range)
        v = s[0] == '-' ? 1 : 999;
    (void)slutt;
    return static_cast<int16_t>(std::clamp<long long>(v, 1, 999));
}

cForhandsvisningRamme::cForhandsvisningRamme(dlgFilUtskrift& d) : QWidget(&d), d_(d)
{
    setMinimumSize(260, 320);
}

// Draws into an image of the widget's own size and copies that to the screen. TegnForhandsvisning
// does more than draw: it takes in the fields, may set the scale and writes to the print
// variables, so painting changes the dialog's state.
void cForhandsvisningRamme::paintEvent(QPaintEvent*)
{
    QImage bilde(size(), QImage::Format_RGB32);
    d_.TegnForhandsvisning(bilde);
    QPainter p(this);
    p.drawImage(0, 0, bilde);
}

// Builds the controls and leaves the filling to OnInitDialog. The settings are copied into s_ so
// that edits stay apart from pv_.Skriv until LagreInnstillinger.
dlgFilUtskrift::dlgFilUtskrift(cParamView& pv, CLagAdmin& admin, cUtskriftKart kart, QWidget* forelder)
    : cKovlaDialog(forelder), pv_(pv), admin_(admin), kart_(std::move(kart)), s_(pv.Skriv)
{
    setWindowTitle(QStringLiteral("Skriv ut"));
    s_.Mstk = 0; // the first preview fits the scale
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    // An area of kind 2, the kind RED_PekWinLJ stores for a dragged rectangle, takes the place of
    // the area saved in pv_.Skriv, and its outline box starts ticked. For other kinds the saved
    // area stands.
    if (u.Omraadetype == 2) {
        s_.VisPrintVindu = 1;
        s_.PrintVinduMinMax = u.PrintVinduMinMax;
        s_.PrintVindu = u.PrintVindu;
        s_.PrintClipRgn = u.PrintKlipp;
    }

    // The printer.
    auto* skrGr = new QGroupBox(QStringLiteral("Skriver navn"), this);
    skriverListe_ = new QComboBox(skrGr);
    auto* oppsett = new QPushButton(QStringLiteral("Printoppsett..."), skrGr);
    papir_ = new QComboBox(skrGr);
    portrett_ = new QRadioButton(QStringLiteral("Portrett"), skrGr);
    landskap_ = new QRadioButton(QStringLiteral("Landskap"), skrGr);
    kopier_ = new QLineEdit(skrGr);
    auto* sg = new QGridLayout(skrGr);
    sg->addWidget(skriverListe_, 0, 0, 1, 3);
    sg->addWidget(oppsett, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("Papir størrelse"), skrGr), 1, 0);
    sg->addWidget(papir_, 1, 1, 1, 3);
    sg->addWidget(portrett_, 2, 0);
    sg->addWidget(landskap_, 2, 1);
    sg->addWidget(new QLabel(QStringLiteral("Antall kopier"), skrGr), 2, 2);
    sg->addWidget(kopier_, 2, 3);

    // The area and the scale.
    auto* omrGr = new QGroupBox(QStringLiteral("Utskriftsområde"), this);
    auto* base = new QPushButton(QStringLiteral("Base"), omrGr);
    kartblad_ = new QPushButton(QStringLiteral("Kartblad..."), omrGr);
    auto* skjerm = new QPushButton(QStringLiteral("Skjermvindu"), omrGr);
    auto* to = new QPushButton(QStringLiteral("2 hjørner..."), omrGr);
    auto* fire = new QPushButton(QStringLiteral("4 hjørner..."), omrGr);
    // The map-sheet choice is the program's (its dialog and sheet library).
    kartblad_->setEnabled(static_cast<bool>(kart_.kartblad));
    auto* og = new QGridLayout(omrGr);
    og->addWidget(base, 0, 0);
    og->addWidget(kartblad_, 0, 1);
    og->addWidget(skjerm, 0, 2);
    og->addWidget(to, 0, 3);
    og->addWidget(fire, 0, 4);
    static constexpr const char* kOmrEtikett[4] = {"MinN:", "MinØ:", "MaxN:", "MaxØ:"};
    for (size_t i = 0; i < 4; ++i) {
        omraade_[i] = new QLineEdit(omrGr);
        // For display only: visOmraadet writes the extent and TaVerdier does not read it back.
        omraade_[i]->setEnabled(false);
        // Two label-and-field pairs to a row: i = 3 lands in row 1 + 3 / 2 = 2, with its label in
        // column 2 and its field in column 3.
        og->addWidget(new QLabel(QString::fromUtf8(kOmrEtikett[i]), omrGr), 1 + static_cast<int>(i / 2),
                      static_cast<int>(i % 2) * 2);
        og->addWidget(omraade_[i], 1 + static_cast<int>(i / 2), static_cast<int>(i % 2) * 2 + 1);
    }
    mstk_ = new QLineEdit(omrGr);
    auto* skaler = new QPushButton(QStringLiteral("M"), omrGr);
    skaler->setMaximumWidth(30);
    visOmraade_ = new QCheckBox(QStringLiteral("Vis område på skjerm"), omrGr);
    og->addWidget(new QLabel(QStringLiteral("Mstk-tall:"), omrGr), 3, 0);
    og->addWidget(mstk_, 3, 1);
    og->addWidget(skaler, 3, 2);
    og->addWidget(visOmraade_, 3, 3, 1, 2);

    auto* fGr = new QGroupBox(QStringLiteral("Forskyvning (mm):"), this);
    forskyvN_ = new QLineEdit(fGr);
    forskyvA_ = new QLineEdit(fGr);
    auto* fg = new QHBoxLayout(fGr);
    fg->addWidget(new QLabel(QStringLiteral("Nord:"), fGr));
    fg->addWidget(forskyvN_);
    fg->addWidget(new QLabel(QStringLiteral("Øst:"), fGr));
    fg->addWidget(forskyvA_);

    // The decorations.
    auto* pGr = new QGroupBox(QStringLiteral("Tillegg"), this);
    auto* pg = new QGridLayout(pGr);
    // Lays out one decoration's row: tick box, colour button, colour field and measure. The new
    // controls come back through the reference parameters, which sets both the members and the
    // local button pointers.
    const auto pyntRad = [&](int rad, QCheckBox*& sjekk, const char* tekst, cEditFarge*& farge, QPushButton*& knapp,
                             QLineEdit*& verdi, const char* verdiTekst) {
        sjekk = new QCheckBox(QString::fromUtf8(tekst), pGr);
        knapp = new QPushButton(QStringLiteral("Farge..."), pGr);
        farge = new cEditFarge(pGr);
        farge->setMaximumWidth(50);
        verdi = new QLineEdit(pGr);
        verdi->setMinimumWidth(60);
        pg->addWidget(sjekk, rad, 0);
        pg->addWidget(knapp, rad, 1);
        pg->addWidget(farge, rad, 2);
        pg->addWidget(new QLabel(QString::fromUtf8(verdiTekst), pGr), rad, 3);
        pg->addWidget(verdi, rad, 4);
    };
    // Locals, as the colour buttons are needed only further down, where they get their ids and are
    // bound to onCommand.
    QPushButton *rammeKnapp = nullptr, *innpassKnapp = nullptr, *hjKnapp = nullptr;
    pyntRad(0, ramme_s, "Ramme:", rammeFarge_, rammeKnapp, rammeBr_, "Strekbredde (mm):");
    pyntRad(1, innpass_, "Innpassmerker:", innpassFarge_, innpassKnapp, innpassBr_, "Strekbredde (mm):");
    pyntRad(2, hjKoord_, "Hjørnekoordinater:", hjKoordFarge_, hjKnapp, hjKoordHoyde_, "Teksthøyde (mm):");
    tittel_ = new QLineEdit(pGr);
    auto* font = new QPushButton(QStringLiteral("Font..."), pGr);
    tittelHoyde_ = new QLineEdit(pGr);
    tittelHoyde_->setMinimumWidth(60);
    pg->addWidget(new QLabel(QStringLiteral("Tittel:"), pGr), 3, 0);
    pg->addWidget(tittel_, 3, 1);
    pg->addWidget(font, 3, 2);
    pg->addWidget(new QLabel(QStringLiteral("Teksthøyde (mm):"), pGr), 3, 3);
    pg->addWidget(tittelHoyde_, 3, 4);
    omriss_ = new QCheckBox(QStringLiteral("Skriv bokstaver som flater (outline tekst)"), pGr);
    tegnforklaring_ = new QCheckBox(QStringLiteral("Skriv ut tegnforklaring"), pGr);
    auto* tfKnapp = new QPushButton(QStringLiteral("Tegnforklaring..."), pGr);
    pg->addWidget(omriss_, 4, 0, 1, 3);
    pg->addWidget(tegnforklaring_, 5, 0, 1, 2);
    pg->addWidget(tfKnapp, 5, 2);

    auto* plGr = new QGroupBox(QStringLiteral("Plottfilnavn (dersom blank sendes tegning direkte til printer)"), this);
    plottefil_ = new QLineEdit(plGr);
    auto* plL = new QHBoxLayout(plGr);
    plL->addWidget(plottefil_);

    ramme_ = new cForhandsvisningRamme(*this);
    auto* skrivUt = new QPushButton(QStringLiteral("Skriv ut"), this);
    auto* lukk = new QPushButton(QStringLiteral("Lukk"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    auto* just = new QPushButton(QStringLiteral("Justering..."), this);
    skrivUt->setDefault(true);

    auto* venstre = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(skrGr), static_cast<QWidget*>(omrGr), static_cast<QWidget*>(fGr),
                       static_cast<QWidget*>(pGr), static_cast<QWidget*>(plGr)})
        venstre->addWidget(w);
    auto* hoyre = new QVBoxLayout;
    hoyre->addWidget(ramme_, 1);
    for (QPushButton* k : {skrivUt, lukk, avbryt, just})
        hoyre->addWidget(k);
    auto* hoved = new QHBoxLayout(this);
    hoved->addLayout(venstre, 3);
    hoved->addLayout(hoyre, 2);

    // Registered for macros, in the order of the values.
    Registrer(skriverListe_, kDuSkriver, u"SkriverNavn");
    Registrer(papir_, kDuPapir, u"PapirStørrelse");
    Registrer(portrett_, kDuPortrett, u"Portrett");
    Registrer(landskap_, kDuLandskap, u"Landskap");
    Registrer(kopier_, kDuKopier, u"AntKopier");
    Registrer(omriss_, kDuOmriss, u"BokstaverSomFlater");
    Registrer(tegnforklaring_, kDuTegnforklaring, u"Tegnforklaring");
    Registrer(tfKnapp, kDuTegnforklaringKnapp, u"Tegnforklaringsdetaljer");
    Registrer(base, kDuBase, u"Base");
    Registrer(kartblad_, kDuKartblad, u"Kartblad");
    Registrer(skjerm, kDuSkjermvindu, u"Skjermvindu");
    Registrer(to, kDuTo, u"Tast2hjorner");
    Registrer(fire, kDuFire, u"Tast4hjorner");
    // Ids and macro names run parallel to omraade_. The ids do not rise with the index, so they
    // are looked up and not counted up from the first.
    static constexpr int kOmrId[4] = {12666, 12669, 12667, 12668};
    static constexpr const char16_t* kOmrNavn[4] = {u"MinN", u"MinØ", u"MaksN", u"MaksØ"};
    for (size_t i = 0; i < 4; ++i)
        Registrer(omraade_[i], kOmrId[i], kOmrNavn[i]);
    Registrer(mstk_, kDuMstk, u"Mstk");
    Registrer(skaler, kDuSkaler, u"Skaler");
    Registrer(visOmraade_, kDuVisOmraade, u"Tegn");
    Registrer(forskyvN_, kDuForskyvN, u"ForskyvN");
    Registrer(forskyvA_, kDuForskyvA, u"ForskyvØ");
    Registrer(ramme_s, kDuRamme, u"Ramme");
    Registrer(rammeFarge_, kDuRammeFarge, u"RammeFarve");
    Registrer(rammeBr_, kDuRammeBr, u"RammeBr");
    Registrer(innpass_, kDuInnpass, u"Innpass");
    Registrer(innpassFarge_, kDuInnpassFarge, u"InnpassFarve");
    Registrer(innpassBr_, kDuInnpassBr, u"InnpassBr");
    Registrer(hjKoord_, kDuHjKoord, u"HjKoord");
    Registrer(hjKoordFarge_, kDuHjKoordFarge, u"HjKoordFarve");
    Registrer(hjKoordHoyde_, kDuHjKoordHoyde, u"HjKoordHoyde");
    Registrer(tittel_, kDuTittel, u"TittelTekst");
    Registrer(font, kDuFont, u"TittelFont");
    Registrer(tittelHoyde_, kDuTittelHoyde, u"TittelHøyde");
    Registrer(plottefil_, kDuPlottefil, u"PlotteFilNavn", 66);
    Registrer(just, kDuJustering, u"Justering");
    Registrer(lukk, kKommandoLukk, u"Lukk");
    Registrer(avbryt, plat::qt::dialog::Cancel, u"Avbryt");
    setItemId(oppsett, kDuOppsett);
    setItemId(rammeKnapp, kDuRammeFargeKnapp);
    setItemId(innpassKnapp, kDuInnpassFargeKnapp);
    setItemId(hjKnapp, kDuHjKoordFargeKnapp);
    setItemId(ramme_, kDuForhandsvisning);
    // The first pair is written out to fix the list's type; the braces after it are converted to
    // that type, whether they hold a push button, a radio button or a check box.
    for (auto [k, id] : {std::pair<QAbstractButton*, int>{oppsett, kDuOppsett}, {rammeKnapp, kDuRammeFargeKnapp},
                         {innpassKnapp, kDuInnpassFargeKnapp}, {hjKnapp, kDuHjKoordFargeKnapp},
                         {tfKnapp, kDuTegnforklaringKnapp}, {base, kDuBase}, {kartblad_, kDuKartblad},
                         {skjerm, kDuSkjermvindu}, {to, kDuTo}, {fire, kDuFire}, {skaler, kDuSkaler},
                         {font, kDuFont}, {just, kDuJustering}, {skrivUt, plat::qt::dialog::Ok},
                         {lukk, kKommandoLukk}, {avbryt, plat::qt::dialog::Cancel}, {portrett_, kDuPortrett},
                         {landskap_, kDuLandskap}, {tegnforklaring_, kDuTegnforklaring}})
        bindCommand(k, id);
    // activated comes from a choice by the user, not from the clear, addItem and setCurrentIndex
    // calls that fill the lists.
    QObject::connect(skriverListe_, &QComboBox::activated, this, [this] { Varsle(kDuSkriver, kVarselValgEndret); });
    QObject::connect(papir_, &QComboBox::activated, this, [this] { Varsle(kDuPapir, kVarselValgEndret); });
    // textEdited is sent for typing but not for setText, so the program's own fills do not come
    // back as commands. id = id copies the number into the handler, which outlives the loop.
    for (auto [f, id] : {std::pair<QLineEdit*, int>{kopier_, kDuKopier}, {mstk_, kDuMstk}, {forskyvN_, kDuForskyvN},
                         {forskyvA_, kDuForskyvA}})
        QObject::connect(f, &QLineEdit::textEdited, this, [this, id = id] { Varsle(id, kVarselEditEndret); });
    // What moves the legend on the sheet (the title and the decorations
    // round the map) is shown as it is typed, as the print will take it.
    for (QLineEdit* f : {tittel_, tittelHoyde_, hjKoordHoyde_, rammeBr_, innpassBr_})
        QObject::connect(f, &QLineEdit::textEdited, this, [this] { repaint(); });
    // toggled also fires when VisVerdier sets a box, which costs no more than a queued paint.
    // TaVerdier is not called here because the paint does so itself.
    for (QCheckBox* c : {ramme_s, innpass_, hjKoord_})
        QObject::connect(c, &QCheckBox::toggled, this, [this] { repaint(); });
}

dlgFilUtskrift::~dlgFilUtskrift() = default;

// Fills the controls in the order they depend on each other: the printers, the papers of the
// chosen one, the legend's measure, then the values. SpillAvKontroller comes last, so that
// VisVerdier does not write over what it puts in.
void dlgFilUtskrift::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Without a set-up the printer's controls stay unfilled, and the methods that need skriver_
    // return early or skip that part.
    if (Plotteoppsett(skriver_)) {
        fyller_ = true;
        skriverListe_->clear();
        int valgt = 0;
        for (const std::u16string& n : SkriverValg()) {
            // count() before the item is added is the index it will get: a match at the third name
            // finds 2. Without a match the first entry is chosen.
            if (n == skriver_->printer)
                valgt = skriverListe_->count();
            // The printer's real name goes along as item data; skriverEndret reads that and not
            // the text shown.
            skriverListe_->addItem(duQ(SkriverVisningsnavn(n)), duQ(n));
        }
        skriverListe_->setCurrentIndex(valgt);
        // Lowered before fyllPapirliste, which raises and lowers the flag itself. It is a plain
        // switch, not a count, so a nested use would lower it too early.
        fyller_ = false;
        fyllPapirliste();
    }
    hentTegnforklaring(true);
    VisVerdier();
    SpillAvKontroller();
}

// Shows skriver_ in the paper list, the orientation buttons and the copies field. The papers are
// the printer's own, so this has to run again when the printer changes.
void dlgFilUtskrift::fyllPapirliste()
{
    if (!skriver_)
        return;
    fyller_ = true;
    papir_->clear();
    for (const plat::qt::PaperForm& f : plat::qt::paperForms(skriver_->printer))
        papir_->addItem(duQ(f.name));
    // findText gives -1 when no name matches, and max turns that into the first paper.
    const int i = papir_->findText(duQ(skriver_->form), Qt::MatchFixedString);
    papir_->setCurrentIndex(std::max(i, 0));
    (skriver_->orientation == plat::qt::Orientation::Landscape ? landskap_ : portrett_)->setChecked(true);
    kopier_->setText(QString::number(skriver_->copies));
    fyller_ = false;
}

// Tries the chosen printer on a copy, so that a refused one leaves skriver_ as it was. An accepted
// one brings its own papers, and the scale is fitted anew because the sheet may differ.
void dlgFilUtskrift::skriverEndret()
{
    if (!skriver_ || fyller_)
        return;
    const QString navn = skriverListe_->currentData().toString();
    Skriveroppsett s = *skriver_;
    s.printer = navn.toStdU16String();
    // An empty name stands for output to a PDF file, as onOk takes it, so there is no printer to
    // look for.
    if (!s.printer.empty() && !plat::qt::printerExists(s.printer)) {
        LoggSkriverFeil(SkriverFeil::IkkeFunnet, s.printer);
        HL_ModulMelding(u"TBPL", 6, u"(PrinterOk)", s.printer);
        return;
    }
    skriver_ = GyldigSkriveroppsett(std::move(s));
    fyllPapirliste();
    nyMaalestokk();
}

// Asks for the printer's capabilities and leaves the work to the overload below.
// TegnForhandsvisning calls that one directly with the capabilities it already has.
void dlgFilUtskrift::hentTegnforklaring(bool meld)
{
    hentTegnforklaring(meld, skriver_ ? plat::qt::printerCaps(*skriver_) : std::optional<plat::qt::DeviceCaps>());
}

// Measures the legend into tfMaaling_, which stays empty when there is no legend file, no
// capabilities, no positive scale or the file does not open. meld allows a message in the last
// case.
void dlgFilUtskrift::hentTegnforklaring(bool meld, const std::optional<plat::qt::DeviceCaps>& caps)
{
    // Measured when the legend, its scale or the printer changes, and
    // reported then: the preview's painting only draws.
    const cTegnforklaringOppsett& t = pv_.Tegnforklaring;
    // The values that decide whether to measure again; while they are the same the last result
    // stands, an empty one too. They are stored before the attempt, so that a file that does not
    // open is not tried again at each paint.
    const auto lest = std::make_tuple(t.Fil, t.Mstk, caps ? caps->dpiX : 0, s_.JustAust, s_.JustNord);
    if (tfLest_ == lest)
        return;
    tfLest_ = lest;
    // Dropped before the attempt, so that one that fails does not leave the former legend's
    // measure in the preview.
    tfMaaling_.reset();
    // Without a file named, the legend the print makes from the foreground's
    // command file, if it defines one; laid out by the print's own rule.
    const cTegnforklaringskilde kilde = UtskriftensTegnforklaringsfil(admin_, t.Fil);
    if (kilde.fil.empty() || !caps || !(t.Mstk > 0))
        return;
    cDatalag lag(LT_TEGNFORKLARING, u"Tegnforklaring");
    if (!KlargjorTegnforklaringslag(lag, admin_, kilde.fil, t.Mstk)) {
        // Reported only for a file the user named and a legend that is to be printed; a file the
        // program made itself fails without a message.
        if (meld && !t.Fil.empty() && s_.TegnForklaring)
            HL_ModulMelding(u"TBPL", 9, u"", u"");
        return;
    }
    // The adjustments are handed over divided by 100: 98 becomes 0.98. The layer lives only for
    // this call, and the measure is kept behind a shared pointer to const.
    if (auto m = MaalTegnforklaring(lag, *caps, t.Mstk, kilde.oppsett, s_.JustAust / 100.0, s_.JustNord / 100.0, {}))
        tfMaaling_ = std::make_shared<const cTfMaaling>(std::move(*m));
}

// Reads the controls into s_, and the copy count into skriver_. While fyller_ is up they may be
// half filled, so nothing is read. The extent, the title font, the paper and the orientation are
// not read here; their own handlers set them.
void dlgFilUtskrift::TaVerdier()
{
    if (fyller_)
        return;
    s_.BokstaverSomFlater = omriss_->isChecked() ? 1 : 0;
    s_.TegnForklaring = tegnforklaring_->isChecked() ? 1 : 0;
    // The present value is the fallback: with s_.Mstk at 5000 and "abc" in the field, s_.Mstk
    // stays 5000.
    s_.Mstk = duTall(mstk_, s_.Mstk);
    s_.VisPrintVindu = visOmraade_->isChecked() ? 1 : 0;
    s_.ForskyvN = duTall(forskyvN_, s_.ForskyvN);
    s_.ForskyvA = duTall(forskyvA_, s_.ForskyvA);
    s_.Ramme = ramme_s->isChecked() ? 1 : 0;
    s_.RammeFarve = rammeFarge_->HentFarge();
    s_.RammeBr = duTall(rammeBr_, s_.RammeBr);
    s_.Innpass = innpass_->isChecked() ? 1 : 0;
    s_.InnpassFarve = innpassFarge_->HentFarge();
    s_.InnpassBr = duTall(innpassBr_, s_.InnpassBr);
    s_.HjKoord = hjKoord_->isChecked() ? 1 : 0;
    s_.HjKoordFarve = hjKoordFarge_->HentFarge();
    s_.HjKoordHoyde = duTall(hjKoordHoyde_, s_.HjKoordHoyde);
    s_.Titteltekst = tittel_->text().toStdU16String();
    s_.TittelHoyde = duTall(tittelHoyde_, s_.TittelHoyde);
    s_.PlotteFilNavn = plottefil_->text().toStdU16String();
    if (skriver_)
        skriver_->copies = UtskriftKopier(kopier_->text());
}

// The reverse of TaVerdier: shows s_ in the controls. fyller_ is lowered before the last two
// calls, since visOmraadet raises and lowers it itself.
void dlgFilUtskrift::VisVerdier()
{
    fyller_ = true;
    omriss_->setChecked(s_.BokstaverSomFlater != 0);
    tegnforklaring_->setChecked(s_.TegnForklaring != 0);
    mstk_->setText(UtskriftTallTekst(s_.Mstk, 0));
    visOmraade_->setChecked(s_.VisPrintVindu != 0);
    forskyvN_->setText(UtskriftTallTekst(s_.ForskyvN, 1));
    forskyvA_->setText(UtskriftTallTekst(s_.ForskyvA, 1));
    ramme_s->setChecked(s_.Ramme != 0);
    rammeFarge_->SettFarge(s_.RammeFarve);
    rammeBr_->setText(UtskriftTallTekst(s_.RammeBr, 2));
    innpass_->setChecked(s_.Innpass != 0);
    innpassFarge_->SettFarge(s_.InnpassFarve);
    innpassBr_->setText(UtskriftTallTekst(s_.InnpassBr, 2));
    hjKoord_->setChecked(s_.HjKoord != 0);
    hjKoordFarge_->SettFarge(s_.HjKoordFarve);
    hjKoordHoyde_->setText(UtskriftTallTekst(s_.HjKoordHoyde, 1));
    tittel_->setText(duQ(s_.Titteltekst));
    tittelHoyde_->setText(UtskriftTallTekst(s_.TittelHoyde, 1));
    plottefil_->setText(duQ(s_.PlotteFilNavn));
    fyller_ = false;
    visTittelfont();
    visOmraadet();
}

// Only the family is replaced, so the title field keeps its own text size whatever font is chosen
// for the print.
void dlgFilUtskrift::visTittelfont()
{
    if (s_.PrinterTittelFont.skrift.empty())
        return;
    QFont f = tittel_->font();
    f.setFamily(duQ(s_.PrinterTittelFont.skrift));
    tittel_->setFont(f);
}

// Writes the scale alone, so that the other fields keep what the user has typed in them.
void dlgFilUtskrift::visMaalestokk()
{
    fyller_ = true;
    mstk_->setText(UtskriftTallTekst(s_.Mstk, 0));
    fyller_ = false;
}

void dlgFilUtskrift::visOmraadet()
{
    fyller_ = true;
    // MinN, MinØ, MaxN, MaxØ of the extent (min east, min north, max east,
    // max north).
    const auto& e = s_.PrintVinduMinMax;
    // North comes before east in the fields: the extent (100, 200, 300, 400) is shown as 200, 100,
    // 400, 300.
    const double v[4] = {e[1], e[0], e[3], e[2]};
    for (size_t i = 0; i < 4; ++i)
        omraade_[i]->setText(UtskriftTallTekst(v[i], 2));
    fyller_ = false;
    visMaalestokk();
}

// Asks for a new fit, for which a scale of 0 is the mark. The 0 must stand in the field too before
// the paint, because the paint calls TaVerdier, which would otherwise bring the old number back.
void dlgFilUtskrift::nyMaalestokk()
{
    s_.Mstk = 0;
    visMaalestokk();
    repaint();
}

// Takes over the area that the area commands and the corner dialogs leave in the print variables.
// The scale is set to 0 before visOmraadet, which shows it along with the extent, so that the next
// paint fits the new area.
void dlgFilUtskrift::omraadeFraVariabler()
{
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    s_.PrintVinduMinMax = u.PrintVinduMinMax;
    s_.PrintVindu = u.PrintVindu;
    s_.PrintClipRgn = u.PrintKlipp;
    s_.Mstk = 0;
    visOmraadet();
    repaint();
}

// Takes one part of the printer's set-up from its control, then has the scale fitted anew. Without
// a set-up nothing happens.
void dlgFilUtskrift::EndreSkriveroppsett(Skriverendring hva)
{
    if (!skriver_)
        return;
    switch (hva) {
    case Skriverendring::Retning:
        skriver_->orientation =
            landskap_->isChecked() ? plat::qt::Orientation::Landscape : plat::qt::Orientation::Portrait;
        break;
    case Skriverendring::Kopier: skriver_->copies = UtskriftKopier(kopier_->text()); break;
    case Skriverendring::Papir: {
        // Only a paper the printer has.
        const std::u16string navn = papir_->currentText().toStdU16String();
        // The return skips nyMaalestokk, so a name the printer does not have changes neither the
        // set-up nor the scale.
        if (!plat::qt::findPaperForm(skriver_->printer, navn))
            return;
        skriver_->form = navn;
        break;
    }
    }
    nyMaalestokk();
}

// Takes the outline off the screen if the print variables say it is shown. They are asked and not
// s_, which TaVerdier may already have given the new state of the tick box.
void dlgFilUtskrift::utskriftsomraadeAv()
{
    if (kart_.visOmraade && UtskriftVariabler().Hent().VisPrintVindu)
        kart_.visOmraade(false);
}

// update() queues the paint instead of running it at once, so several calls in a row become one
// paint, and the caller can finish its changes to s_ and the fields first.
void dlgFilUtskrift::repaint()
{
    if (ramme_)
        ramme_->update();
}

// Draws the preview from the fields, the printer's capabilities, the legend's measure and the map
// picture, and settles the scale when none is set.
void dlgFilUtskrift::TegnForhandsvisning(QImage& bilde)
{
    std::lock_guard lock(forhandsvisningLaas_);
    // The fields as they stand, as the print takes them: a choice that
    // redraws the preview (the paper turned) after something was typed
    // must not show the sheet without it.
    TaVerdier();
    cForhandsvisningData d;
    if (skriver_)
        d.side = plat::qt::printerCaps(*skriver_);
    d.maalestokk = s_.Mstk;
    d.forskyvA = s_.ForskyvA;
    d.forskyvN = s_.ForskyvN;
    d.vindu = s_.PrintVindu;
    // Where the print puts the legend at the scale the preview takes; the
    // printer's capabilities asked once per paint.
    hentTegnforklaring(false, d.side);
    if (s_.TegnForklaring && tfMaaling_ && d.side) {
        // A copy of the print variables with the dialog's values laid over it, so that the legend
        // is placed by choices not yet stored.
        cUtskriftVariabler v = UtskriftVariabler().Hent();
        SkrivTilUtskrift(s_, v);
        TegnforklaringTilUtskrift(pv_.Tegnforklaring, v);
        d.tegnforklaring = ForhandsvisTegnforklaring(*d.side, v, tfMaaling_);
    }
    if (kart_.bilde)
        d.skjerm = kart_.bilde();
    // The :: is needed: the member of the same name would otherwise hide the free function that
    // draws.
    const double m = ::TegnForhandsvisning(bilde, d);
    // Only a 0 gives way to the fitted scale; another number in the field stands. When m is not
    // positive the 0 stays, and the next paint tries again.
    if (s_.Mstk == 0 && m > 0) {
        s_.Mstk = m;
        visMaalestokk();
    }
    // These four values go to the print variables at each paint, without waiting for
    // LagreInnstillinger.
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) {
        u.Mstk = s_.Mstk;
        u.ForskyvA = s_.ForskyvA;
        u.ForskyvN = s_.ForskyvN;
        u.Tegnforklaring = s_.TegnForklaring;
    });
}

// s_ replaces pv_.Skriv whole, so a value another dialog has put there is lost unless s_ got it
// first, as the kDuJustering case sees to. AktiverUtskrift comes after the copy, so that it finds
// the new values.
void dlgFilUtskrift::LagreInnstillinger()
{
    TaVerdier();
    pv_.Skriv = s_;
    pv_.AktiverUtskrift();
    if (skriver_)
        LagreSkriveroppsett(*skriver_);
}

// Handles the buttons and the changed fields by id. A case returns when it is done; ids without a
// case, Ok and Cancel among them, go on to cKovlaDialog.
void dlgFilUtskrift::onCommand(int id, int varsel)
{
    switch (id) {
    case kDuSkriver: skriverEndret(); return;
    // The paper, orientation and copies change the printer's set-up and the
    // scale; the fields the user typed stay as typed.
    case kDuPapir:
        if (!fyller_)
            EndreSkriveroppsett(Skriverendring::Papir);
        return;
    case kDuPortrett:
    case kDuLandskap:
        if (!fyller_)
            EndreSkriveroppsett(Skriverendring::Retning);
        return;
    case kDuKopier:
        if (!fyller_)
            EndreSkriveroppsett(Skriverendring::Kopier);
        return;
    case kDuMstk:
    case kDuForskyvN:
    case kDuForskyvA:
    case kDuTegnforklaring:
        if (!fyller_) {
            TaVerdier();
            repaint();
        }
        return;
    case kDuSkaler:
        TaVerdier();
        nyMaalestokk();
        return;
    case kDuBase:
    case kDuKartblad:
    case kDuSkjermvindu: {
        // The order counts: the typed values are taken in, the outline goes while the print
        // variables still hold the old area, and only then is the area changed, outlined again and
        // copied to s_.
        TaVerdier();
        utskriftsomraadeAv();
        if (id == kDuBase) {
            UtskriftsomraadeAlleData(admin_, kart_.rotasjon);
        } else if (id == kDuKartblad) {
            if (kart_.kartblad)
                kart_.kartblad(this);
        } else if (kart_.bilde) {
            UtskriftsomraadeSkjermvindu(kart_.bilde().hjorner, kart_.maalestokk ? kart_.maalestokk() : 0);
        }
        if (kart_.visOmraade && UtskriftVariabler().Hent().VisPrintVindu)
            kart_.visOmraade(true);
        omraadeFraVariabler();
        return;
    }
    case kDuTo:
    case kDuFire: {
        TaVerdier();
        utskriftsomraadeAv();
        int svar = 0;
        if (id == kDuTo) {
            dlgFilUtskrift2Hj d(pv_, kart_.koordsys, this);
            svar = plat::qt::execDialog(d);
        } else {
            dlgFilUtskrift4Hj d(pv_, kart_.koordsys, this);
            svar = plat::qt::execDialog(d);
        }
        // Only Ok takes over an area. The outline is put back in either case, since it was taken
        // down before the dialog opened.
        if (svar == plat::qt::dialog::Ok)
            omraadeFraVariabler();
        if (kart_.visOmraade && UtskriftVariabler().Hent().VisPrintVindu)
            kart_.visOmraade(true);
        return;
    }
    case kDuTegnforklaringKnapp: {
        dlgFilUtskriftForkl d(pv_, this);
        if (plat::qt::execDialog(d) == plat::qt::dialog::Ok) {
            // Measured before the repaint, with the message allowed. The paint asks with meld off
            // and would store the same key, after which a file that does not open would go
            // unmentioned.
            hentTegnforklaring(true);
            repaint();
        }
        return;
    }
    case kDuJustering: {
        dlgFilUtskriftJust d(pv_, this);
        if (plat::qt::execDialog(d) == plat::qt::dialog::Ok) {
            // Stored by its dialog; the dialog's copy follows, so that
            // storing the copy keeps it, and the legend is measured by it.
            s_.JustAust = pv_.Skriv.JustAust;
            s_.JustNord = pv_.Skriv.JustNord;
            hentTegnforklaring(false);
            repaint();
        }
        return;
    }
    case kDuRammeFargeKnapp: rammeFarge_->SettFarge(VelgFarge(this, rammeFarge_->HentFarge())); return;
    case kDuInnpassFargeKnapp: innpassFarge_->SettFarge(VelgFarge(this, innpassFarge_->HentFarge())); return;
    case kDuHjKoordFargeKnapp: hjKoordFarge_->SettFarge(VelgFarge(this, hjKoordFarge_->HentFarge())); return;
    case kDuFont:
        // The font goes straight into s_, as TaVerdier reads none from the controls.
        VelgFont(this, &s_.PrinterTittelFont);
        visTittelfont();
        return;
    case kDuOppsett:
        if (skriver_) {
            // Takes the typed copy count into skriver_ before fyllPapirliste writes that field
            // anew from it.
            TaVerdier();
            const bool valgt = VelgSkriver(*skriver_, this);
            fyllPapirliste();
            if (valgt)
                nyMaalestokk();
            repaint();
        }
        return;
    default: break;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Each check that fails returns without reaching the base class's onOk, so the dialog stays open.
// The outline and the settings are dealt with only when all have passed.
void dlgFilUtskrift::onOk()
{
    // A number field that holds no number stops the print (the preview
    // keeps the last value meanwhile).
    for (QLineEdit* f : {mstk_, forskyvN_, forskyvA_, rammeBr_, innpassBr_, hjKoordHoyde_, tittelHoyde_}) {
        // duTall would pass over an unreadable field and keep the older number, and the print
        // would differ from what the field shows. The value read here is thrown away; TaVerdier
        // reads it again.
        double v = 0.0;
        if (!UtskriftLesTall(f->text(), v)) {
            Tallfeil(f);
            return;
        }
    }
    TaVerdier();
    if (!s_.PlotteFilNavn.empty()) {
        // A file there already is replaced only when the user agrees, as in
        // the save dialogs (a macro that shows no dialogs gets no question).
        std::u16string sti = s_.PlotteFilNavn;
        if (!SjekkFelt(kDuPlottefil, sti, u""))
            return;
        // The name goes back through the field, so that the field and s_.PlotteFilNavn both hold
        // what the check left in sti.
        plottefil_->setText(duQ(sti));
        TaVerdier();
    } else if (skriver_ && skriver_->printer.empty()) {
        // PDF output needs a file. A macro that gives none is told so and
        // the dialog stays, as for any value a macro cannot give; no
        // chooser waits for a user.
        if (MakroKjorer() && !MakroMedDialoger()) {
            SettAvspillingsfeil();
            plat::notify({plat::NotifyKind::Error, u"KOVLA makro",
                          u"Ingen skriver er satt opp, og makroen gir ingen plottfil (\"PlotteFilNavn\").",
                          plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
            return;
        }
        // Qt's save dialog itself asks before an existing file is chosen, so SjekkFelt is not
        // called on this path. An empty name means that the user cancelled.
        const QString fil = QFileDialog::getSaveFileName(this, QStringLiteral("Plottfil"), QString(),
                                                         QStringLiteral("PDF-filer (*.pdf);;Alle filer (*)"));
        if (fil.isEmpty())
            return;
        plottefil_->setText(fil);
        TaVerdier();
    }
    omrissVedSlutt();
    LagreInnstillinger();
    cKovlaDialog::onOk();
}

// Stores as onOk does, but without its number and file checks. TaVerdier has to come first,
// because omrissVedSlutt takes VisPrintVindu from s_.
void dlgFilUtskrift::AvsluttMakro()
{
    TaVerdier();
    omrissVedSlutt();
    LagreInnstillinger();
    cKovlaDialog::AvsluttMakro();
}

// Neither pv_.Skriv nor the printer's set-up is stored here. The fields are read all the same,
// because the outline follows its tick box after a cancel too.
void dlgFilUtskrift::onCancel()
{
    TaVerdier();
    omrissVedSlutt();
    cKovlaDialog::onCancel();
}

void dlgFilUtskrift::omrissVedSlutt()
{
    // The outline as the print variables had it goes; the dialog's choice
    // decides whether it is shown again.
    utskriftsomraadeAv();
    // Going from 1 to 0 the outline is taken down and stays down; from 0 to 1 the call above does
    // nothing and the last one shows it; from 1 to 1 it is taken down and put up again.
    const int32_t vis = s_.VisPrintVindu;
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { u.VisPrintVindu = vis; });
    if (kart_.visOmraade && vis)
        kart_.visOmraade(true);
}
