/*
 * Runs three settings dialogs for surface checks. Each constructor fills its controls from values
 * the caller points to, OnInitDialog registers the controls by name and then calls
 * SpillAvKontroller, and onOk writes the values back; until then the caller's data is unchanged.
 * The pointed-to values must therefore outlive the dialog. In the largest dialog one index, 0 to
 * 6, stands for an error kind through all the tables and control arrays.
 */
#include "dlgPolFeilvisning.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "cEditFarge.h"

namespace {

constexpr int kPfTegn = 13053;
constexpr int kPfRapport = 13054;
constexpr int kPfHoyde = 13065;
// The error lines: check box, colour field, "Farge..." button.
constexpr int kPfVis[7] = {13048, 13049, 13050, 13051, 13052, 13066, 13069};
// The id tables run in step with kPfVis: index 2 has check box 13050, colour field 13058 and
// button 13062. The distance between the ids varies from kind to kind, so the kind has to be
// looked up in the table, not worked out by subtraction.
constexpr int kPfFarge[7] = {13055, 13057, 13058, 13059, 13060, 13067, 13070};
constexpr int kPfKnapp[7] = {13056, 13061, 13062, 13063, 13064, 13068, 13071};
constexpr const char16_t* kPfVisNavn[7] = {u"1-feil", u"2-feil", u"3-feil", u"4-feil",
                                           u"5-feil", u"RepPktUtenfor", u"ØyTangent"};
constexpr const char16_t* kPfFargeNavn[7] = {u"Farge1", u"Farge2",       u"Farge3",        u"Farge4",
                                             u"Farge5", u"FargeUtenfor", u"FargeØytangent"};
// Plain char strings read with fromUtf8, so the Ø in the last one needs them compiled as UTF-8.
constexpr const char* kPfTekst[7] = {"Grupper ikke brukt       (1-feil)", "Grupper brukt for lite   (2-feil)",
                                     "Grupper brukt for mye (3-feil)",     "Rep.pkt. ikke brukt      (4-feil)",
                                     "Flateavgrensningsfeil     (5-feil)", "Reppkt utenfor flater   (6-feil)",
                                     "Øy tangerer periferi   (7-feil)"};

constexpr int kPaHoyde = 11290;
constexpr int kPaNullstill = 14017;
constexpr int kPrRett = 13624;

// "&Start" (default) and "&Avbryt" on a row of their own.
QHBoxLayout* pfStartAvbryt(cKovlaDialog& d)
{
    // The buttons belong to the dialog from the start, while the layout has no parent until the
    // caller adds it to its own layout, which then owns it.
    auto* start = new QPushButton(QStringLiteral("&Start"), &d);
    auto* avbryt = new QPushButton(QStringLiteral("&Avbryt"), &d);
    start->setDefault(true);
    d.bindCommand(start, plat::qt::dialog::Ok);
    d.bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* l = new QHBoxLayout;
    l->addStretch();
    l->addWidget(start);
    l->addWidget(avbryt);
    return l;
}

} // namespace

dlgPolFeilvisning::dlgPolFeilvisning(cFeilvisningOppsett* verdier, PolFeilTillegg* tillegg, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), tillegg_(tillegg),
      tegn_(new QCheckBox(QStringLiteral("Tegne opp grupper med feil"), this)),
      rapport_(new QCheckBox(QStringLiteral("Lage feilrapport for blaing"), this)),
      hoyde_(new QCheckBox(QString::fromUtf8("&Inklusiv høyde"), this))
{
    setWindowTitle(QStringLiteral("Vise feilsituasjoner i flater"));
    auto* hoved = new QVBoxLayout(this);
    auto* aksjon = new QGroupBox(QStringLiteral("Aksjon"), this);
    auto* al = new QVBoxLayout(aksjon);
    al->addWidget(tegn_);
    al->addWidget(rapport_);
    hoved->addWidget(aksjon);
    setItemId(tegn_, kPfTegn);
    setItemId(rapport_, kPfRapport);
    // The check box also sends a command, so that onCommand can run tegneregel when it is clicked.
    bindCommand(tegn_, kPfTegn);

    auto* valg = new QGroupBox(QStringLiteral("Valg av feil for tegning/feilrapport"), this);
    auto* g = new QGridLayout(valg);
    // Gathers the kinds in table order: five from the settings' arrays, then the outside kind from
    // its own field, then the island kind from tillegg. onOk spreads them out again in the same
    // way, so the two must be changed together.
    const std::array<int32_t, 7> vis{verdier->VisFeil[0], verdier->VisFeil[1], verdier->VisFeil[2],
                                     verdier->VisFeil[3], verdier->VisFeil[4], verdier->VisUtenfor,
                                     tillegg->OyTangent};
    const std::array<uint32_t, 7> farger{verdier->FargeFeil[0], verdier->FargeFeil[1], verdier->FargeFeil[2],
                                         verdier->FargeFeil[3], verdier->FargeFeil[4], verdier->FargeUtenfor,
                                         tillegg->FargeOytangent};
    // The row is counted apart from i because the height box takes a row of its own: kinds 0 to 4
    // are in rows 0 to 4, the height box in row 5, and kinds 5 and 6 in rows 6 and 7.
    int rad = 0;
    for (size_t i = 0; i < 7; ++i) {
        vis_[i] = new QCheckBox(QString::fromUtf8(kPfTekst[i]), valg);
        vis_[i]->setChecked(vis[i] != 0);
        setItemId(vis_[i], kPfVis[i]);
        farge_[i] = new cEditFarge(valg);
        farge_[i]->setMaximumWidth(60);
        // The colour without redrawing; the brush is made at opening.
        farge_[i]->SettFargeverdi(farger[i]);
        setItemId(farge_[i], kPfFarge[i]);
        knapp_[i] = new QPushButton(QStringLiteral("Farge..."), valg);
        bindCommand(knapp_[i], kPfKnapp[i]);
        setItemId(knapp_[i], kPfKnapp[i]);
        g->addWidget(vis_[i], rad, 0);
        g->addWidget(farge_[i], rad, 1);
        g->addWidget(knapp_[i], rad, 2);
        ++rad;
        if (i == 4) {
            auto* inn = new QHBoxLayout;
            // The indent shows that the height box depends on the fifth kind just above it.
            inn->addSpacing(20);
            inn->addWidget(hoyde_);
            g->addLayout(inn, rad++, 0);
        }
    }
    // Only this one of the seven check boxes sends a command, since the height box is enabled by
    // it.
    bindCommand(vis_[4], kPfVis[4]);
    setItemId(hoyde_, kPfHoyde);
    hoved->addWidget(valg);
    tegn_->setChecked(verdier->TegnGrupper != 0);
    rapport_->setChecked(verdier->LagFeilrapport != 0);
    hoyde_->setChecked(tillegg->InklusivHoyde != 0);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    hoved->addLayout(kl);
}

void dlgPolFeilvisning::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    for (cEditFarge* f : farge_)
        f->LagPensel();
    // Both rules are run once here to match the starting values; afterwards onCommand runs them on
    // a change. They find the controls by id, so the ids must have been set.
    tegneregel();
    femregel();
    LeggTilDialogKontroll(kPfRapport, u"LagFeilrapport");
    LeggTilDialogKontroll(kPfTegn, u"VisFeil");
    // Registered in the order shown on screen, with the height box between the fifth and sixth
    // kinds; that is why the loop stops at five and the last two are added singly.
    for (size_t i = 0; i < 5; ++i)
        LeggTilDialogKontroll(kPfVis[i], kPfVisNavn[i]);
    LeggTilDialogKontroll(kPfHoyde, u"InklusivHøyde");
    LeggTilDialogKontroll(kPfVis[5], kPfVisNavn[5]);
    LeggTilDialogKontroll(kPfVis[6], kPfVisNavn[6]);
    for (size_t i = 0; i < 7; ++i)
        LeggTilDialogKontroll(kPfFarge[i], kPfFargeNavn[i]);
    // Comes last, when all the controls have been registered and have their starting state.
    SpillAvKontroller();
}

void dlgPolFeilvisning::tegneregel()
{
    // Colours matter only for drawing. The seven check boxes stay enabled, because they choose the
    // kinds for the error report too.
    const bool paa = tegn_->isChecked();
    for (size_t i = 0; i < 7; ++i) {
        enableItem(kPfFarge[i], paa);
        enableItem(kPfKnapp[i], paa);
    }
}

void dlgPolFeilvisning::femregel()
{
    // Only the enabling changes here; the check mark is left alone, and onOk stores it even when
    // the box is disabled.
    enableItem(kPfHoyde, vis_[4]->isChecked());
}

void dlgPolFeilvisning::onCommand(int id, int varsel)
{
    if (id == kPfTegn) {
        tegneregel();
        return;
    }
    if (id == kPfVis[4]) {
        femregel();
        return;
    }
    for (size_t i = 0; i < 7; ++i)
        if (id == kPfKnapp[i]) {
            // The new colour stays in the field, and the settings get it first in onOk.
            farge_[i]->SettFarge(VelgFarge(this, farge_[i]->HentFarge()));
            return;
        }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgPolFeilvisning::onOk()
{
    verdier_->TegnGrupper = tegn_->isChecked();
    verdier_->LagFeilrapport = rapport_->isChecked();
    // The loop covers just the kinds kept in the settings' arrays; index 5 has its own fields and
    // index 6 goes to tillegg. A check box is stored as 0 or 1, whatever nonzero value was there
    // before.
    for (size_t i = 0; i < 5; ++i) {
        verdier_->VisFeil[i] = vis_[i]->isChecked();
        verdier_->FargeFeil[i] = farge_[i]->HentFarge();
    }
    verdier_->VisUtenfor = vis_[5]->isChecked();
    verdier_->FargeUtenfor = farge_[5]->HentFarge();
    tillegg_->InklusivHoyde = hoyde_->isChecked();
    tillegg_->OyTangent = vis_[6]->isChecked();
    tillegg_->FargeOytangent = farge_[6]->HentFarge();
    // The base class comes after the values are stored, so they are in place when the dialog ends.
    cKovlaDialog::onOk();
}

dlgPolAvgrensingsfeil::dlgPolAvgrensingsfeil(int32_t* hoyde, int32_t* nullstill, QWidget* forelder)
    : cKovlaDialog(forelder), hoydeVerdi_(hoyde), nullstillVerdi_(nullstill),
      hoyde_(new QCheckBox(QString::fromUtf8("&Inklusiv gap i høyde"), this)),
      nullstill_(new QCheckBox(QStringLiteral("&Nullstill arbeidsliste"), this))
{
    setWindowTitle(QStringLiteral("Avgrensingsfeil"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(hoyde_);
    l->addWidget(nullstill_);
    // Start carries the Ok command, so starting the check goes the same way as OK in the dialog
    // above.
    l->addLayout(pfStartAvbryt(*this));
    // Both pointers are read at once and must not be null; any nonzero value shows as checked.
    hoyde_->setChecked(*hoyde != 0);
    nullstill_->setChecked(*nullstill != 0);
}

void dlgPolAvgrensingsfeil::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Registrer takes the widget, its id and its name together, so the constructor sets no ids
    // here.
    Registrer(hoyde_, kPaHoyde, u"Høyde");
    Registrer(nullstill_, kPaNullstill, u"NullstillArbeidsliste");
    SpillAvKontroller();
}

void dlgPolAvgrensingsfeil::onOk()
{
    *hoydeVerdi_ = hoyde_->isChecked();
    *nullstillVerdi_ = nullstill_->isChecked();
    cKovlaDialog::onOk();
}

dlgPolRepFeil::dlgPolRepFeil(int32_t* rett, QWidget* forelder)
    : cKovlaDialog(forelder), rettVerdi_(rett),
      rett_(new QCheckBox(QStringLiteral("Flytt rep.punkt med feil inn i flate"), this))
{
    setWindowTitle(QStringLiteral("Flatekontroll repr.punkt"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(rett_);
    l->addLayout(pfStartAvbryt(*this));
    // The one number is both start value and result: it is read here and overwritten with 0 or 1
    // in onOk.
    rett_->setChecked(*rett != 0);
}

void dlgPolRepFeil::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(rett_, kPrRett, u"RettRepPkt");
    SpillAvKontroller();
}

void dlgPolRepFeil::onOk()
{
    *rettVerdi_ = rett_->isChecked();
    cKovlaDialog::onOk();
}
