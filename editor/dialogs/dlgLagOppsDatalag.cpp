/*
 * Shows and edits a data layer's drawing setup: command file, visibility, reference scale and two
 * groups of drawing options. It either edits existing layers picked from a list (modus_ 0) or
 * collects settings for a new layer, which is created at OK (modus_ 1). Values travel from the
 * layer to members (lesFraLag), to controls (tilKontroller), back to members (fraKontroller) and
 * into the layer (lagreTilLag). The members are therefore current only after fraKontroller has
 * succeeded, and comparing or storing must follow it. The flag fyller_ is set while code fills
 * controls, so that the change handlers ignore those updates.
 */
#include "dlgLagOppsDatalag.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "AppVerktoy.h"
#include "CKovlaEditSlider.h"
#include "CLagAdmin.h"
#include "DialogMakro.h"
#include "LagDialogFelles.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "cAapneFilDialog.h"
#include "cEditFarge.h"

namespace {

// The length is passed explicitly because a string view need not end in a null character.
QString doQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The ids of the two groups' controls (first group, second group).
struct DoIder {
    // The table below fills these fields by position, so a field added, removed or moved here
    // needs the same change in both rows.
    int boks, tegn, med, uten, brukMed, fargeMedKnapp, fargeMed, brukUten, fargeUtenKnapp, fargeUten, strekEtikett,
        strek, pktEtikett, pkt, pil, kp, kpEtikett, kpMstk, alle, alleEtikett, alleMstk, flater, skraverEtikett,
        skraver;
};
// The two rows are not a constant distance apart: the "tegn" ids are 14146 and 14147, but the
// "boks" ids are 14186 and 14185, and "fargeUtenKnapp" has 14141 and 14143. An id for the second
// group must be looked up here, not calculated from the first.
constexpr DoIder kDoIder[2] = {
    {14186, 14146, 14148, 14150, 14152, 14137, 14139, 14154, 14141, 14142, 14181, 14156, 14183, 14158, 14160, 14162,
     14168, 14172, 14164, 14170, 14174, 14166, 14179, 14176},
    {14185, 14147, 14149, 14151, 14153, 14138, 14140, 14155, 14143, 14144, 14182, 14157, 14184, 14159, 14161, 14163,
     14169, 14173, 14165, 14171, 14175, 14167, 14178, 14177},
};
// onCommand tests several of these in its switch before it searches the two groups, so an id here
// must not also occur in the table above.
constexpr int kDoLagListe = 14134, kDoNavn = 14187, kDoKomfil = 14135, kDoBla = 14136, kDoSynlighet = 14222,
              kDoRefMstk = 14145, kDoGavlo = 14188, kDoLagre = 14180, kDoBruk = 4;

// The leading spaces leave room for the check box that byggGruppe places on the title line. Titles
// set elsewhere for these boxes need the same indent.
const QString kDoAktivTittel = QStringLiteral("         Tegn aktive data");

} // namespace

// A null layer is accepted here: fyllLagListe then picks the first LT_FRAMGRUNN layer as the one
// to edit.
dlgLagOppsDatalag::dlgLagOppsDatalag(CLagAdmin& admin, std::shared_ptr<cDatalag> lag, QWidget* forelder)
    : cKovlaDialog(forelder), admin_(admin), lag_(std::move(lag)), modus_(0)
{
    bygg();
}

// lag_ stays null in this mode until onOk creates the layer, so code that runs earlier has to
// allow for a null layer.
dlgLagOppsDatalag::dlgLagOppsDatalag(CLagAdmin& admin, QWidget* forelder)
    : cKovlaDialog(forelder), admin_(admin), modus_(1)
{
    bygg();
}

// Creates, places and wires the controls for both modes. No layer is read here; values, and the
// choice between name field and layer list, wait for OnInitDialog.
void dlgLagOppsDatalag::bygg()
{
    setWindowTitle(QStringLiteral("Tegneoppsett for datalag"));
    auto* hoved = new QVBoxLayout(this);
    auto* topp = new QGridLayout;
    lagListe_ = new QComboBox(this);
    navn_ = new QLineEdit(this);
    komfil_ = new QLineEdit(this);
    bla_ = new QPushButton(QStringLiteral("..."), this);
    bla_->setFixedWidth(32);
    synlighet_ = new CKovlaEditSlider(this, NES_POPUPBUTTON);
    synlighet_->setMinimumWidth(120);
    synlighet_->SetRange(0, 100);
    refMstk_ = new QLineEdit(this);
    gavlo_ = new QCheckBox(QStringLiteral("GAVLO Område"), this);
    topp->addWidget(new QLabel(QStringLiteral("Datalag:"), this), 0, 0);
    // The name field lies over the layer list; one of them shows.
    topp->addWidget(lagListe_, 0, 1, 1, 2);
    topp->addWidget(navn_, 0, 1, 1, 2);
    topp->addWidget(new QLabel(QStringLiteral("Kommandofil (.KOM):"), this), 1, 0);
    topp->addWidget(komfil_, 1, 1);
    topp->addWidget(bla_, 1, 2);
    topp->addWidget(new QLabel(QStringLiteral("Synlighet:"), this), 2, 0);
    topp->addWidget(synlighet_, 2, 1, 1, 2);
    topp->addWidget(new QLabel(QStringLiteral("Ref. målestokk:"), this), 3, 0);
    topp->addWidget(refMstk_, 3, 1);
    topp->addWidget(gavlo_, 3, 2);
    hoved->addLayout(topp);
    auto* grupper = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        byggGruppe(i);
        grupper->addWidget(gruppe_[static_cast<size_t>(i)].boks);
    }
    hoved->addLayout(grupper);
    auto* knapper = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    lagre_ = new QPushButton(QStringLiteral("Lagre"), this);
    avbryt_ = new QPushButton(QStringLiteral("Avbryt"), this);
    bruk_ = new QPushButton(QStringLiteral("Bruk"), this);
    ok_->setDefault(true);
    knapper->addStretch();
    for (QPushButton* k : {ok_, lagre_, avbryt_, bruk_})
        knapper->addWidget(k);
    hoved->addLayout(knapper);

    setItemId(lagListe_, kDoLagListe);
    setItemId(navn_, kDoNavn);
    setItemId(komfil_, kDoKomfil);
    setItemId(synlighet_, kDoSynlighet);
    setItemId(refMstk_, kDoRefMstk);
    setItemId(gavlo_, kDoGavlo);
    bindCommand(bla_, kDoBla);
    bindCommand(ok_, plat::qt::dialog::Ok);
    bindCommand(lagre_, kDoLagre);
    bindCommand(avbryt_, plat::qt::dialog::Cancel);
    bindCommand(bruk_, kDoBruk);
    // textEdited fires for typing only, not for setText. Filling the field from code thus leaves
    // the radio buttons alone, and the browse command has to call komfilEndret itself.
    QObject::connect(komfil_, &QLineEdit::textEdited, this, [this] { Varsle(kDoKomfil, kVarselEditEndret); });
    // activated is sent when the user picks an entry, not when setCurrentIndex selects one during
    // filling.
    QObject::connect(lagListe_, &QComboBox::activated, this, [this] { Varsle(kDoLagListe, kVarselValgEndret); });
    // A move of the slider goes straight into the member, unlike the other fields, which wait for
    // fraKontroller. The guard keeps positions set by code from being taken as user input.
    synlighet_->VedEndring = [this](int pos) {
        if (!fyller_)
            synlighetProsent_ = pos;
    };
}

// Builds one group; i is 0 or 1 and selects both the Gruppe record and the row of ids. The
// controls become children of the group box, so hiding the box hides them all.
void dlgLagOppsDatalag::byggGruppe(int i)
{
    Gruppe& g = gruppe_[static_cast<size_t>(i)];
    const DoIder& id = kDoIder[i];
    g.boks = new QGroupBox(i == 0 ? kDoAktivTittel : QStringLiteral("         Tegn IKKE aktive data"), this);
    g.tegnData = new QCheckBox(g.boks);
    // Qt makes radio buttons with the same parent exclusive. As both choices have this box as
    // parent, a choice in one group does not disturb the other group.
    g.medKom = new QRadioButton(QStringLiteral("Med kommandofil"), g.boks);
    g.brukFastMed = new QCheckBox(QStringLiteral("Bruk fast farge"), g.boks);
    g.fargeMedKnapp = new QPushButton(QStringLiteral("Farge..."), g.boks);
    g.fargeMed = new cEditFarge(g.boks);
    g.fargeMed->setMaximumWidth(60);
    g.utenKom = new QRadioButton(QStringLiteral("Uten kommandofil"), g.boks);
    g.brukFastUten = new QCheckBox(QStringLiteral("Bruk fast farge"), g.boks);
    g.fargeUtenKnapp = new QPushButton(QStringLiteral("Farge..."), g.boks);
    g.fargeUten = new cEditFarge(g.boks);
    g.fargeUten->setMaximumWidth(60);
    g.strekEtikett = new QLabel(QStringLiteral("Strekbredde:"), g.boks);
    g.strek = new QLineEdit(g.boks);
    g.pktEtikett = new QLabel(QStringLiteral("Punktdimensjon:"), g.boks);
    g.pktDim = new QLineEdit(g.boks);
    g.objektpil = new QCheckBox(QStringLiteral("Objektpil"), g.boks);
    g.kp = new QCheckBox(QStringLiteral("KP"), g.boks);
    g.kpEtikett = new QLabel(QStringLiteral("Mstk:"), g.boks);
    g.kpMstk = new QLineEdit(g.boks);
    g.allePkt = new QCheckBox(QStringLiteral("Alle pkt."), g.boks);
    g.allePktEtikett = new QLabel(QStringLiteral("Mstk:"), g.boks);
    g.allePktMstk = new QLineEdit(g.boks);
    g.flater = new QCheckBox(QStringLiteral("Flater"), g.boks);
    g.skraverEtikett = new QLabel(QStringLiteral("Skraver:"), g.boks);
    g.skraver = new QCheckBox(g.boks);
    MerkRadiogruppe(g.medKom);

    auto* l = new QGridLayout(g.boks);
    // The check box sits on the group's title line.
    g.tegnData->move(10, 0);
    // The larger top margin keeps the first row clear of the title line, where tegnData is placed
    // by hand outside the layout.
    l->setContentsMargins(10, 20, 10, 10);
    l->addWidget(g.medKom, 0, 0, 1, 3);
    l->addWidget(g.brukFastMed, 1, 0);
    l->addWidget(g.fargeMedKnapp, 1, 1);
    l->addWidget(g.fargeMed, 1, 2);
    l->addWidget(g.utenKom, 2, 0, 1, 3);
    l->addWidget(g.brukFastUten, 3, 0);
    l->addWidget(g.fargeUtenKnapp, 3, 1);
    l->addWidget(g.fargeUten, 3, 2);
    l->addWidget(g.strekEtikett, 4, 0);
    l->addWidget(g.strek, 4, 1, 1, 2);
    l->addWidget(g.pktEtikett, 5, 0);
    l->addWidget(g.pktDim, 5, 1, 1, 2);
    l->addWidget(g.flater, 6, 0);
    l->addWidget(g.skraverEtikett, 6, 1);
    l->addWidget(g.skraver, 6, 2);
    l->addWidget(g.objektpil, 7, 0);
    l->addWidget(g.kp, 8, 0);
    l->addWidget(g.kpEtikett, 8, 1);
    l->addWidget(g.kpMstk, 8, 2);
    l->addWidget(g.allePkt, 9, 0);
    l->addWidget(g.allePktEtikett, 9, 1);
    l->addWidget(g.allePktMstk, 9, 2);

    const std::pair<QWidget*, int> ider[] = {
        {g.boks, id.boks},           {g.tegnData, id.tegn},       {g.medKom, id.med},
        {g.utenKom, id.uten},        {g.brukFastMed, id.brukMed}, {g.fargeMedKnapp, id.fargeMedKnapp},
        {g.fargeMed, id.fargeMed},   {g.brukFastUten, id.brukUten}, {g.fargeUtenKnapp, id.fargeUtenKnapp},
        {g.fargeUten, id.fargeUten}, {g.strekEtikett, id.strekEtikett}, {g.strek, id.strek},
        {g.pktEtikett, id.pktEtikett}, {g.pktDim, id.pkt},       {g.objektpil, id.pil},
        {g.kp, id.kp},               {g.kpEtikett, id.kpEtikett}, {g.kpMstk, id.kpMstk},
        {g.allePkt, id.alle},        {g.allePktEtikett, id.alleEtikett}, {g.allePktMstk, id.alleMstk},
        {g.flater, id.flater},       {g.skraverEtikett, id.skraverEtikett}, {g.skraver, id.skraver},
    };
    // Ids must be set before the loop below, which reads them back with itemId to bind the
    // commands.
    for (const auto& [w, n] : ider)
        setItemId(w, n);
    // Bound are the buttons that open a colour choice or change which other controls are enabled.
    // objektpil and skraver control nothing else, so their state is simply read by fraKontroller.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             g.tegnData, g.medKom, g.utenKom, g.brukFastMed, g.brukFastUten, g.kp, g.allePkt, g.flater,
             g.fargeMedKnapp, g.fargeUtenKnapp})
        bindCommand(b, itemId(b));
}

// Tests isHidden rather than isVisible, because a child of a dialog that is not yet on screen
// counts as not visible even when it is meant to show.
bool dlgLagOppsDatalag::AndreGruppeVises() const
{
    return !gruppe_[1].boks->isHidden();
}

// Registers the controls by name, then fills them. The order matters: the layer list may choose
// lag_, lesFraLag reads that layer, and only then can the controls be filled and enabled.
// SpillAvKontroller comes last so that the filling cannot overwrite what it sets.
void dlgLagOppsDatalag::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The name field and the layer list share the registered name "Datalag", so only the one used
    // in this mode may be registered.
    if (modus_ == 1) {
        LeggTilDialogKontroll(kDoNavn, u"Datalag");
        lagListe_->hide();
    } else {
        LeggTilDialogKontroll(kDoLagListe, u"Datalag");
        navn_->hide();
    }
    // 162: a file that must be readable, may be empty; F4 browses.
    LeggTilDialogKontrollParam(kDoKomfil, u"KommandoFil", 162, kDoBla);
    LeggTilDialogKontroll(kDoSynlighet, u"Synlighet");
    LeggTilDialogKontroll(kDoRefMstk, u"RefMstokk");
    LeggTilDialogKontroll(kDoGavlo, u"GavloOmrade");
    for (int i = 0; i < 2; ++i) {
        const DoIder& id = kDoIder[i];
        const std::u16string v = i == 0 ? u"_v1" : u"_v2";
        const std::pair<int, const char16_t*> navn[] = {
            {id.tegn, u"TegnData"},         {id.med, u"MedKom"},
            {id.brukMed, u"BrukFastFargeMedKom"}, {id.fargeMed, u"FastFargeMedKom"},
            {id.uten, u"UtenKom"},          {id.brukUten, u"BrukFastFargeUtenKom"},
            {id.fargeUten, u"FastFargeUtenKom"}, {id.strek, u"StrekBredde"},
            {id.pkt, u"PktDim"},            {id.pil, u"Objektpil"},
            {id.kp, u"Kp"},                 {id.kpMstk, u"KpMstk"},
            {id.alle, u"AllePkt"},          {id.alleMstk, u"AllePktMstk"},
            {id.flater, u"Flater"},         {id.skraver, u"FlaterSkraver"},
        };
        // The suffix keeps the groups' names apart: the line width is registered as StrekBredde_v1
        // in the first group and StrekBredde_v2 in the second.
        for (const auto& [n, tekst] : navn)
            LeggTilDialogKontroll(n, std::u16string(tekst) + v);
    }
    if (modus_ == 1) {
        std::u16string n = u"Datalag";
        // The name is passed as a variable and read back afterwards, so the field shows whatever
        // the call left in it.
        admin_.LagUnikNavn(n);
        navn_->setText(doQ(n));
    } else {
        fyllLagListe();
        // The hidden name field needs some text, since fraKontroller rejects an empty name in both
        // modes. The text itself is not used when an existing layer is edited.
        navn_->setText(QStringLiteral("X"));
    }
    lesFraLag();
    // Interactive use creates plain data layers; a parameter file may say
    // otherwise.
    gavlo_->setVisible(MakroKjorer());
    tilKontroller();
    oppdaterKontroller();
    SpillAvKontroller();
}

// Lists the layers that can be edited here and selects the current one. Entries carry raw
// pointers, which lagEndret matches against the layer list to get the shared pointer back.
void dlgLagOppsDatalag::fyllLagListe()
{
    fyller_ = true;
    lagListe_->clear();
    for (const LagPeker& l : admin_.AlleLag()) {
        const int32_t t = l->Type();
        if (!(l->ErDatalag() || t == LT_WFS || t == 9))
            continue;
        lagListe_->addItem(doQ(l->HentVisningsnavn()), QVariant::fromValue(static_cast<void*>(l.get())));
        // Chooses the default before the comparison below, so the same pass also selects it. Once
        // lag_ is set, later layers of this type no longer replace it.
        if (!lag_ && t == LT_FRAMGRUNN)
            lag_ = l;
        if (l == lag_)
            lagListe_->setCurrentIndex(lagListe_->count() - 1);
    }
    fyller_ = false;
}

// Loads the members from the layer, or with defaults for a new one, and adapts the dialog to the
// layer's type. Apart from the slider the controls keep their old values, so tilKontroller and
// oppdaterKontroller must follow.
void dlgLagOppsDatalag::lesFraLag()
{
    if (modus_ == 1) {
        komfilSti_.clear();
        refMstkVerdi_ = 0;
        oppsett_[0].SettStandard();
        oppsett_[1].SettStandard();
    } else if (lag_) {
        komfilSti_ = lag_->Komfil();
        refMstkVerdi_ = lag_->RefMaalestokk();
        lag_->HentTegneoppsett(oppsett_[0], oppsett_[1]);
        synlighetProsent_ = SynlighetTilProsent(lag_->Synlighet());
    }
    fyller_ = true;
    synlighet_->SetPos(synlighetProsent_);
    fyller_ = false;
    // Only an LT_FRAMGRUNN layer distinguishes active from other data. Other layers, and a new
    // one, show a single group under a neutral title; the hidden group still keeps its values in
    // oppsett_[1].
    const bool begge = lag_ && lag_->Type() == LT_FRAMGRUNN;
    gruppe_[1].boks->setVisible(begge);
    gruppe_[0].boks->setTitle(begge ? kDoAktivTittel : QStringLiteral("         Tegn data"));
    // Fits the window again after the second group has appeared or gone.
    adjustSize();
}

// Copies the members to the controls without touching which are enabled, so a call to
// oppdaterKontroller has to follow.
void dlgLagOppsDatalag::tilKontroller()
{
    fyller_ = true;
    komfil_->setText(doQ(komfilSti_));
    refMstk_->setText(QString::number(refMstkVerdi_));
    synlighet_->SetPos(synlighetProsent_);
    for (size_t i = 0; i < 2; ++i) {
        const Gruppe& g = gruppe_[i];
        const cLagTegneoppsett& o = oppsett_[i];
        g.tegnData->setChecked(o.TegnData);
        (o.MedKom ? g.medKom : g.utenKom)->setChecked(true);
        g.brukFastMed->setChecked(o.BrukFastFargeMedKom);
        g.fargeMed->SettFarge(o.FastFargeMedKom);
        g.brukFastUten->setChecked(o.BrukFastFargeUtenKom);
        g.fargeUten->SettFarge(o.FastFargeUtenKom);
        g.strek->setText(LagDesimalTekst(o.StrekBredde, 2));
        g.pktDim->setText(LagDesimalTekst(o.PktDim, 2));
        g.objektpil->setChecked(o.Objektpil);
        g.kp->setChecked(o.Kp);
        g.kpMstk->setText(QString::number(o.KpMstk));
        g.allePkt->setChecked(o.AllePkt);
        g.allePktMstk->setText(QString::number(o.AllePktMstk));
        g.flater->setChecked(o.Flater);
        g.skraver->setChecked(o.FlaterSkraver);
    }
    fyller_ = false;
}

// Reads the controls into the members, all or nothing: on the first invalid field it returns false
// and the members keep their earlier values. The second group is checked even while hidden; its
// fields then hold what tilKontroller put there.
bool dlgLagOppsDatalag::fraKontroller()
{
    if (navn_->text().trimmed().isEmpty())
        return LagValideringsfeil(navn_, u"For få tegn gitt!");
    // The || means that the error report runs only when the text could not be parsed, and its
    // result then becomes the result of the check.
    const auto tall = [](QLineEdit* f, int32_t& v) {
        return LagTilHeltall(f->text(), v) || LagValideringsfeil(f, u"Skriv inn et heltall.");
    };
    const auto desimal = [](QLineEdit* f, double& v) {
        return LagTilDesimal(f->text(), v) || LagValideringsfeil(f, u"Skriv inn et tall.");
    };
    // Works on a copy, so that an error in the second group does not leave the first group's new
    // values in oppsett_.
    std::array<cLagTegneoppsett, 2> o = oppsett_;
    int32_t ref = 0;
    if (!tall(refMstk_, ref))
        return false;
    for (size_t i = 0; i < 2; ++i) {
        const Gruppe& g = gruppe_[i];
        cLagTegneoppsett& x = o[i];
        x.TegnData = g.tegnData->isChecked();
        x.MedKom = g.medKom->isChecked();
        x.BrukFastFargeMedKom = g.brukFastMed->isChecked();
        x.FastFargeMedKom = g.fargeMed->HentFarge();
        x.BrukFastFargeUtenKom = g.brukFastUten->isChecked();
        x.FastFargeUtenKom = g.fargeUten->HentFarge();
        x.Objektpil = g.objektpil->isChecked();
        x.Kp = g.kp->isChecked();
        x.AllePkt = g.allePkt->isChecked();
        x.Flater = g.flater->isChecked();
        x.FlaterSkraver = g.skraver->isChecked();
        if (!desimal(g.strek, x.StrekBredde) || !desimal(g.pktDim, x.PktDim) || !tall(g.kpMstk, x.KpMstk) ||
            !tall(g.allePktMstk, x.AllePktMstk))
            return false;
    }
    // All fields have passed by now; nothing below can fail.
    oppsett_ = o;
    refMstkVerdi_ = ref;
    komfilSti_ = komfil_->text().toStdU16String();
    synlighetProsent_ = synlighet_->GetPos();
    return true;
}

// Enables the controls that have an effect with the current choices; paa is the state of the
// group's own check box. For example, with a file given, medKom chosen and brukFastMed off,
// brukFastMed is enabled, but both colour buttons, line width, point size and flater are not.
void dlgLagOppsDatalag::oppdaterGruppe(const Gruppe& g, bool paa)
{
    // tegnData is left out of this list on purpose of use: were it disabled with the rest, the
    // group could not be switched on again.
    QWidget* under[] = {g.medKom,        g.utenKom,   g.brukFastMed, g.fargeMedKnapp, g.fargeMed,
                        g.brukFastUten,  g.fargeUtenKnapp, g.fargeUten, g.strekEtikett, g.strek,
                        g.pktEtikett,    g.pktDim,    g.objektpil,   g.kp,          g.kpEtikett,
                        g.kpMstk,        g.allePkt,   g.allePktEtikett, g.allePktMstk, g.flater,
                        g.skraverEtikett, g.skraver};
    if (!paa) {
        for (QWidget* w : under)
            w->setEnabled(false);
        return;
    }
    const bool harKomfil = !komfil_->text().trimmed().isEmpty();
    g.utenKom->setEnabled(true);
    g.medKom->setEnabled(harKomfil);
    // medKom can still be checked when the file field is empty. It then counts as not chosen, and
    // the controls for drawing without a command file are enabled.
    const bool med = harKomfil && g.medKom->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(g.brukFastUten), static_cast<QWidget*>(g.flater),
                       static_cast<QWidget*>(g.strekEtikett), static_cast<QWidget*>(g.strek),
                       static_cast<QWidget*>(g.pktEtikett), static_cast<QWidget*>(g.pktDim)})
        w->setEnabled(!med);
    g.fargeUtenKnapp->setEnabled(!med && g.brukFastUten->isChecked());
    g.fargeUten->setEnabled(!med && g.brukFastUten->isChecked());
    g.skraverEtikett->setEnabled(!med && g.flater->isChecked());
    g.skraver->setEnabled(!med && g.flater->isChecked());
    g.brukFastMed->setEnabled(med);
    g.fargeMedKnapp->setEnabled(med && g.brukFastMed->isChecked());
    g.fargeMed->setEnabled(med && g.brukFastMed->isChecked());
    // Point marks.
    g.objektpil->setEnabled(true);
    g.kp->setEnabled(true);
    g.allePkt->setEnabled(true);
    g.kpEtikett->setEnabled(g.kp->isChecked());
    g.kpMstk->setEnabled(g.kp->isChecked());
    g.allePktEtikett->setEnabled(g.allePkt->isChecked());
    g.allePktMstk->setEnabled(g.allePkt->isChecked());
}

// Must run after any change of a check box, a radio button, the command file or the layer, since
// the enabled state is not updated by the controls themselves.
void dlgLagOppsDatalag::oppdaterKontroller()
{
    if (modus_ == 1) {
        setWindowTitle(QStringLiteral("Nytt datalag"));
        // A new layer does not exist until OK, so there is nothing yet that these buttons could
        // store to.
        lagre_->hide();
        bruk_->hide();
    }
    // For other layer types the second group is hidden, and its enabled state does not matter.
    if (lag_ && lag_->Type() == LT_FRAMGRUNN)
        oppdaterGruppe(gruppe_[1], gruppe_[1].tegnData->isChecked());
    oppdaterGruppe(gruppe_[0], gruppe_[0].tegnData->isChecked());
}

// Compares the members, not the controls, with the layer, so fraKontroller must have succeeded
// first. Without a layer there is nothing to differ from and the answer is false.
bool dlgLagOppsDatalag::harEndringer() const
{
    if (!lag_)
        return false;
    cLagTegneoppsett a, p;
    lag_->HentTegneoppsett(a, p);
    // Visibility is compared in the layer's own unit, after the same conversion that lagreTilLag
    // uses, so a difference that would vanish when stored is not reported as a change.
    return ProsentTilSynlighet(synlighetProsent_) != lag_->Synlighet() ||
           UT_SammenlignI(komfilSti_, lag_->Komfil()) != 0 || refMstkVerdi_ != lag_->RefMaalestokk() ||
           !(a == oppsett_[0]) || !(p == oppsett_[1]);
}

// Writes the members to the layer; call it after fraKontroller. The command file is changed before
// the drawing setups are written, because that change can affect the MedKom values that go into
// them.
void dlgLagOppsDatalag::lagreTilLag()
{
    if (!lag_)
        return;
    cDatalag& l = *lag_;
    l.SettSynlighet(ProsentTilSynlighet(synlighetProsent_));
    // With an unchanged path the whole step is skipped: the rules are not read again, and a layer
    // that follows the default file goes on doing so.
    if (UT_SammenlignI(komfilSti_, l.Komfil()) != 0) {
        // The layer stops its drawing, reads a complete new rule set and
        // swaps it in; a chosen file ends the default file for the layer.
        l.SettFolgerStandardKomfil(false);
        const bool ok = l.ByttKommandofil(komfilSti_);
        // When the file was not taken, or was removed, the layer's own MedKom values apply. They
        // are fetched before the setups are written below, which would otherwise put the dialog's
        // old choice back, and the controls are refreshed to match.
        if (!ok || komfilSti_.empty()) {
            cLagTegneoppsett a, p;
            l.HentTegneoppsett(a, p);
            oppsett_[0].MedKom = a.MedKom;
            oppsett_[1].MedKom = p.MedKom;
            tilKontroller();
            oppdaterKontroller();
        }
    }
    l.SettRefMaalestokk(refMstkVerdi_);
    l.SettTegneoppsettAktive(oppsett_[0]);
    l.SettTegneoppsettPassive(oppsett_[1]);
    LagOppdaterDatapaneler();
}

void dlgLagOppsDatalag::Lagre()
{
    if (fraKontroller())
        lagreTilLag();
}

// Switches to the layer picked in the list, after offering to store changes to the one being left.
// Picking the same layer again returns early, so unsaved edits stay in the controls.
void dlgLagOppsDatalag::lagEndret()
{
    if (modus_ != 0 || fyller_)
        return;
    const int i = lagListe_->currentIndex();
    auto* valgt = i >= 0 ? static_cast<cDatalag*>(lagListe_->itemData(i).value<void*>()) : nullptr;
    if (lag_ && valgt == lag_.get())
        return;
    // The order of the tests matters: fraKontroller moves the input into the members that
    // harEndringer compares. lag_ still points to the old layer here, so the changes are stored
    // where they belong.
    if (lag_ && fraKontroller() && harEndringer()) {
        if (LagBekreftJaNei(UT_Fmt(u"Tegneparametrene for \"%s\" er endret.\nLagre endringene?",
                                   lag_->HentVisningsnavn())))
            lagreTilLag();
    }
    // The pointer from the list is only compared, not followed. If the layer is no longer among
    // the existing ones, lag_ stays null.
    lag_ = nullptr;
    for (const LagPeker& l : admin_.AlleLag())
        if (l.get() == valgt)
            lag_ = l;
    lesFraLag();
    tilKontroller();
    oppdaterKontroller();
}

// Lets the radio buttons follow the file field at each edit: the first character typed selects
// medKom in the first group, and clearing the field selects utenKom. An earlier choice by the user
// is replaced.
void dlgLagOppsDatalag::komfilEndret()
{
    if (fyller_)
        return;
    const bool tom = komfil_->text().trimmed().isEmpty();
    (tom ? gruppe_[0].utenKom : gruppe_[0].medKom)->setChecked(true);
    // The second group goes to drawing without a command file whether or not a path is given; the
    // user can choose medKom there afterwards.
    gruppe_[1].utenKom->setChecked(true);
    oppdaterKontroller();
}

// Handles the commands with fixed ids first, then looks for the control among both groups.
// Anything not found goes to the base class.
void dlgLagOppsDatalag::onCommand(int id, int varsel)
{
    switch (id) {
    case kDoLagListe:
        lagEndret();
        return;
    case kDoKomfil:
        komfilEndret();
        return;
    case kDoBla: {
        const QString valgt = cAapneFilDialog::HentFilnavn(
            this, QStringLiteral("Finn KOM-fil"),
            komfil_->text().isEmpty() ? doQ(HentArbeidskatalog()) : komfil_->text(),
            QStringLiteral("KOM-filer (*.kom *.KOM);;Alle filer (*)"));
        // An empty result means that no file was chosen; the path and the radio buttons then stay
        // as they are.
        if (!valgt.isEmpty()) {
            komfil_->setText(valgt);
            komfilEndret();
        }
        return;
    }
    case kDoLagre:
        Lagre();
        return;
    case kDoBruk:
        // Stores and draws at once but leaves the dialog open, whereas kDoLagre stores without
        // asking for a redraw here. Invalid input stops both.
        if (fraKontroller()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            lagreTilLag();
            LagTegnNaa(nullptr);
            QApplication::restoreOverrideCursor();
        }
        return;
    default:
        break;
    }
    for (const Gruppe& g : gruppe_) {
        if (id == itemId(g.fargeMedKnapp)) {
            g.fargeMed->SettFarge(VelgFarge(this, g.fargeMed->HentFarge()));
            return;
        }
        if (id == itemId(g.fargeUtenKnapp)) {
            g.fargeUten->SettFarge(VelgFarge(this, g.fargeUten->HentFarge()));
            return;
        }
        // These only change what is enabled. Their new state reaches oppsett_ when fraKontroller
        // next reads the controls.
        if (id == itemId(g.tegnData) || id == itemId(g.medKom) || id == itemId(g.utenKom) ||
            id == itemId(g.brukFastMed) || id == itemId(g.brukFastUten) || id == itemId(g.kp) ||
            id == itemId(g.allePkt) || id == itemId(g.flater)) {
            oppdaterKontroller();
            return;
        }
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Returning early on invalid input skips the base class call, so the dialog stays open for
// correction.
void dlgLagOppsDatalag::onOk()
{
    if (!fraKontroller())
        return;
    if (modus_ == 1) {
        std::u16string navn = navn_->text().trimmed().toStdU16String();
        // The layer must be created before lagreTilLag, which does nothing while lag_ is null.
        // Creating it only after the input has passed means that neither Cancel nor a bad number
        // leaves an empty layer behind.
        lag_ = admin_.NyttLag(gavlo_->isChecked() ? LT_GAVLO_OMRAADE : LT_DATA, navn);
        // A new layer starts from its kind's defaults; the dialog's values
        // are what the user chose.
    }
    lagreTilLag();
    LagTegnPaaNytt(lag_.get());
    cKovlaDialog::onOk();
}
