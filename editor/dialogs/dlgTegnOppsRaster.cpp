/*
 * Edits the raster settings in param_.Raster. The constructor fills the controls, aktivering
 * switches two groups on and off according to the four boxes at the top, and onOk checks the
 * numbers and stores everything. The check boxes are not kept as members but found by item id
 * through Boks, so an id must be set before anything asks for it. Colours picked in onCommand stay
 * in their fields until OK.
 */
#include "dlgTegnOppsRaster.h"

#include <QtWidgets/QCheckBox>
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

// Both the constructor and kRoNedre depend on these ids: a new control in the lower group must be
// added to that list too, or it will not follow the information boxes.
constexpr int kRoGrense = 13419, kRoBildeStor = 13403, kRoBildeLiten = 13404, kRoInfoStor = 13412,
              kRoInfoLiten = 13413, kRoMinne = 13451, kRoInterpGruppe = 12703, kRoSkraver = 1601, kRoSkravurKnapp = 1609,
              kRoSkravurFarge = 1610, kRoMonster = 1615, kRoOmriss = 1602, kRoOmrissKnapp = 1604,
              kRoOmrissFarge = 1605, kRoLinjetype = 1608, kRoEgenskap = 1603, kRoEgenskapKnapp = 1606,
              kRoEgenskapFarge = 1607, kRoNavn = 1611, kRoHoyde = 1614;
// The position is the stored Interpolering value: 0 none, 1 bilinear, 2 bicubic.
constexpr int kRoInterp[3] = {1595, 1596, 1597};
// The position is the stored TransparentFarge value: 0 none, 1 white, 2 black.
constexpr int kRoTransp[3] = {13651, 13652, 13653};
// The controls of the lower group, enabled together.
constexpr int kRoNedre[] = {1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1614, 1615};

} // namespace

dlgTegnOppsRaster::dlgTegnOppsRaster(cParamView& param, QWidget* forelder) : cKovlaDialog(forelder), param_(param)
{
    setWindowTitle(QStringLiteral("Rasteroppsett"));
    const cRasterOppsett& r = param_.Raster;
    auto* hoved = new QVBoxLayout(this);

    auto* tegning = new QGroupBox(QStringLiteral("Tegning av raster"), this);
    auto* tg = new QGridLayout(tegning);
    tg->addWidget(new QLabel(QStringLiteral("Stor målestokk når nevneren er <"), tegning), 0, 0);
    grense_ = new QLineEdit(QString::number(r.Mstkt), tegning);
    tg->addWidget(grense_, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("(mindre tall gir større målestokk)"), tegning), 0, 2);
    tg->addWidget(new QLabel(QStringLiteral("Ved stor målestokk:"), tegning), 1, 0);
    tg->addWidget(new QLabel(QStringLiteral("Ved liten målestokk:"), tegning), 2, 0);
    // Each pair is an item id and a grid row. The column comes from the index: the first two boxes
    // draw the image, the last two show information, so kRoInfoLiten at index 3 lands on row 2,
    // column 2.
    const std::pair<int, int> bokser[4] = {{kRoBildeStor, 1}, {kRoBildeLiten, 2}, {kRoInfoStor, 1}, {kRoInfoLiten, 2}};
    // Must list the values in the same order as bokser, since the two are read with one index.
    const int32_t verdier[4] = {r.BildeStor, r.BildeLiten, r.InfoStor, r.InfoLiten};
    for (size_t i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(i < 2 ? QStringLiteral("Tegn rasterbilde") : QStringLiteral("Vis informasjon"), tegning);
        c->setChecked(verdier[i] != 0);
        setItemId(c, bokser[i].first);
        // The binding brings a change in one of these boxes to onCommand, which then runs
        // aktivering.
        bindCommand(c, bokser[i].first);
        tg->addWidget(c, bokser[i].second, i < 2 ? 1 : 2);
    }
    auto* minneEtikett = new QLabel(QStringLiteral("Begrens minnebruken til ca."), tegning);
    minne_ = new QLineEdit(QString::number(r.MinneMB), tegning);
    auto* mb = new QLabel(QStringLiteral("MB"), tegning);
    tg->addWidget(minneEtikett, 3, 0);
    tg->addWidget(minne_, 3, 1);
    tg->addWidget(mb, 3, 2);
    // The memory limit is hidden from the user, but the field still exists and holds the stored
    // value. onOk reads it back, so the setting is carried through; removing the widget would mean
    // changing onOk and OnInitDialog as well.
    for (QWidget* w : std::initializer_list<QWidget*>{minneEtikett, minne_, mb})
        w->hide();
    hoved->addWidget(tegning);

    auto* transp = new QGroupBox(QStringLiteral("Transparenthet dersom ingen farger er utelatt via KOM-fil"), this);
    auto* trl = new QVBoxLayout(transp);
    const char* tt[3] = {"Ingen farge transparent", "Hvit farge transparent", "Svart farge transparent"};
    for (size_t i = 0; i < 3; ++i) {
        transp_[i] = new QRadioButton(QString::fromUtf8(tt[i]), transp);
        setItemId(transp_[i], kRoTransp[i]);
        trl->addWidget(transp_[i]);
    }
    // An out-of-range value is pulled to the nearest choice, so the index stays inside the array
    // and one button is checked from the start; 5 gives "Svart farge transparent".
    transp_[static_cast<size_t>(std::clamp(r.TransparentFarge, 0, 2))]->setChecked(true);
    hoved->addWidget(transp);

    interpGruppe_ = new QGroupBox(QStringLiteral("Interpolering (resampling) ved endring av opprinnelig størrelse"), this);
    // The group itself has an id, though aktivering reaches it through the member pointer.
    setItemId(interpGruppe_, kRoInterpGruppe);
    auto* il = new QVBoxLayout(interpGruppe_);
    const char* it[3] = {"I&ngen interpolering (raskeste metode)", "Bi&lineær interpolering",
                         "Bi&kubisk interpolering"};
    for (size_t i = 0; i < 3; ++i) {
        interp_[i] = new QRadioButton(QString::fromUtf8(it[i]), interpGruppe_);
        setItemId(interp_[i], kRoInterp[i]);
        il->addWidget(interp_[i]);
    }
    interp_[static_cast<size_t>(std::clamp(r.Interpolering, 0, 2))]->setChecked(true);
    hoved->addWidget(interpGruppe_);

    auto* vis = new QGroupBox(QStringLiteral("Rasterbilder - visning av områdeavgrensing og egenskapsinformasjon "), this);
    auto* vg = new QGridLayout(vis);
    // The box is not stored anywhere; its id is the way back to it, through Boks.
    auto boks = [&](int id, const char* tekst, int32_t v, int rad) {
        auto* c = new QCheckBox(QString::fromUtf8(tekst), vis);
        c->setChecked(v != 0);
        setItemId(c, id);
        vg->addWidget(c, rad, 0);
    };
    // The button gets an item id as well as a command binding, because aktivering enables it by
    // id. The field pointer is a reference so that the new widget ends up in the member.
    auto farge = [&](int knappId, cEditFarge*& felt, int feltId, uint32_t v, int rad) {
        auto* k = new QPushButton(QStringLiteral("Farge..."), vis);
        setItemId(k, knappId);
        bindCommand(k, knappId);
        felt = new cEditFarge(vis);
        felt->setMaximumWidth(60);
        felt->SettFarge(v);
        setItemId(felt, feltId);
        vg->addWidget(k, rad, 1);
        vg->addWidget(felt, rad, 2);
    };
    auto verdi = [&](QLineEdit*& felt, int id, const char* etikett, const QString& tekst, const char* hint, int rad) {
        auto* e = new QLabel(QString::fromUtf8(etikett), vis);
        vg->addWidget(e, rad, 3);
        felt = new QLineEdit(tekst, vis);
        // Gives the "&" shortcut in the label a field to move the focus to.
        e->setBuddy(felt);
        setItemId(felt, id);
        vg->addWidget(felt, rad, 4);
        vg->addWidget(new QLabel(QString::fromUtf8(hint), vis), rad, 5);
    };
    boks(kRoSkraver, "&Skraver dekningsområde", r.Skravur, 0);
    farge(kRoSkravurKnapp, skravurFarge_, kRoSkravurFarge, r.SkravurFarge, 0);
    verdi(monster_, kRoMonster, "&Mønster:", QString::number(r.SkravurMonster), "(0-5)", 0);
    boks(kRoOmriss, "Tegn &omriss for rasterbilder", r.Omriss, 1);
    farge(kRoOmrissKnapp, omrissFarge_, kRoOmrissFarge, r.OmrissFarge, 1);
    verdi(linjetype_, kRoLinjetype, "&Linjetype:", QString::number(r.OmrissLinjetype), "(0-4)", 1);
    boks(kRoEgenskap, "Skriv bilde-&egenskap", r.Egenskap, 2);
    farge(kRoEgenskapKnapp, egenskapFarge_, kRoEgenskapFarge, r.EgenskapFarge, 2);
    verdi(hoyde_, kRoHoyde, "Tekst&høyde:", LagDesimalTekst(r.EgenskapTekstHoyde, 2), "mm", 2);
    auto* navnEtikett = new QLabel(QStringLiteral("Egen&skapsnavn:"), vis);
    vg->addWidget(navnEtikett, 3, 0);
    // An empty stored name is shown as the default. onOk stores whatever the field holds, so
    // pressing OK without editing writes that default to the settings.
    navn_ = new QLineEdit(QString::fromStdU16String(r.EgenskapZozoNavn.empty() ? u"...BILDE-FIL" : r.EgenskapZozoNavn),
                          vis);
    navnEtikett->setBuddy(navn_);
    setItemId(navn_, kRoNavn);
    vg->addWidget(navn_, 3, 1, 1, 2);
    hoved->addWidget(vis);

    hoved->addLayout(TdOkAvbryt(*this));
    setItemId(grense_, kRoGrense);
    setItemId(minne_, kRoMinne);
    // Has to come after the ids are set: aktivering dereferences what Boks finds for the four
    // upper boxes and enables the lower controls by id.
    aktivering();
}

// The cast gives null for an id that belongs to no check box. The calls in this class use the
// result directly, so they must pass ids registered on check boxes.
QCheckBox* dlgTegnOppsRaster::Boks(int id) const { return qobject_cast<QCheckBox*>(item(id)); }

// Registers the controls that carry a value, each under a fixed name. The colour buttons are
// absent because the field beside each holds the colour.
void dlgTegnOppsRaster::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const std::pair<int, const char16_t*> navn[] = {
        {kRoGrense, u"StorMålestokk"},
        {kRoBildeStor, u"TegnBildeStor"},
        {kRoBildeLiten, u"TegnBildeLiten"},
        {kRoInfoStor, u"VisInfoStor"},
        {kRoInfoLiten, u"VisInfoLiten"},
        {kRoMinne, u"MinneMB"},
        {kRoInterp[0], u"IngenInterpolering"},
        {kRoInterp[1], u"BilineærInterpolering"},
        {kRoInterp[2], u"BikubiskInterpolering"},
        {kRoTransp[0], u"TransparentIngen"},
        {kRoTransp[1], u"TransparentHvit"},
        {kRoTransp[2], u"TransparentSvart"},
        {kRoSkraver, u"SkraverRasterområde"},
        {kRoSkravurFarge, u"RasterSkravurFarge"},
        {kRoMonster, u"RasterSkravurMønster"},
        {kRoOmriss, u"VisRasterOmriss"},
        {kRoOmrissFarge, u"RasterOmrissFarge"},
        {kRoLinjetype, u"RasterOmrissLinjetype"},
        {kRoEgenskap, u"VisRasterBildefilEgenskap"},
        {kRoEgenskapFarge, u"RasterBildefilEgenskapFarge"},
        {kRoNavn, u"Egenskapsnavn"},
        {kRoHoyde, u"TekstHøyde"},
    };
    for (const auto& [id, n] : navn)
        LeggTilDialogKontroll(id, n);
    // Works out the enabled state from the boxes as they are when the dialog opens, before
    // SpillAvKontroller runs.
    aktivering();
    SpillAvKontroller();
}

// Either scale is enough to keep a group open. With both image boxes off and "Vis informasjon"
// ticked for small scale alone, interpolation is disabled while the whole lower group is enabled.
void dlgTegnOppsRaster::aktivering()
{
    const bool bilde = Boks(kRoBildeStor)->isChecked() || Boks(kRoBildeLiten)->isChecked();
    const bool info = Boks(kRoInfoStor)->isChecked() || Boks(kRoInfoLiten)->isChecked();
    interpGruppe_->setEnabled(bilde);
    // A button that was disabled on its own stays disabled when its group is enabled again, so the
    // buttons must be switched along with the group.
    for (QRadioButton* r : interp_)
        r->setEnabled(bilde);
    for (int id : kRoNedre)
        enableItem(id, info);
}

// Handles the four upper boxes and the three colour buttons; other ids go to the base class.
void dlgTegnOppsRaster::onCommand(int id, int varsel)
{
    if (id == kRoBildeStor || id == kRoBildeLiten || id == kRoInfoStor || id == kRoInfoLiten) {
        aktivering();
        return;
    }
    // Null means that the command did not come from a colour button.
    cEditFarge* felt = id == kRoSkravurKnapp ? skravurFarge_
                       : id == kRoOmrissKnapp ? omrissFarge_
                       : id == kRoEgenskapKnapp ? egenskapFarge_
                                                : nullptr;
    if (felt) {
        felt->SettFarge(VelgFarge(this, felt->HentFarge()));
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Reads all numbers into locals before the first setting is written, so a refused field leaves
// param_.Raster as it was. The fields are passed to the checks whether or not their group is
// enabled.
void dlgTegnOppsRaster::onOk()
{
    int32_t grense = 0, minne = 0, monster = 0, linjetype = 0;
    double hoyde = 0;
    if (!TdHeltall(grense_, 1, 100000000, grense) || !TdHeltall(minne_, 0, 100000, minne) ||
        !TdHeltall(monster_, 0, 99, monster) || !TdHeltall(linjetype_, 0, 99, linjetype) ||
        !TdDesimal(hoyde_, 0.0, 9999.99, hoyde))
        return;
    cRasterOppsett& r = param_.Raster;
    r.Mstkt = grense;
    r.BildeStor = Boks(kRoBildeStor)->isChecked() ? 1 : 0;
    r.BildeLiten = Boks(kRoBildeLiten)->isChecked() ? 1 : 0;
    r.InfoStor = Boks(kRoInfoStor)->isChecked() ? 1 : 0;
    r.InfoLiten = Boks(kRoInfoLiten)->isChecked() ? 1 : 0;
    r.MinneMB = minne;
    // Both button sets have three choices whose index is the stored value, so one loop serves
    // them. A set with nothing checked would keep its old setting.
    for (size_t i = 0; i < 3; ++i) {
        if (interp_[i]->isChecked())
            r.Interpolering = static_cast<int32_t>(i);
        if (transp_[i]->isChecked())
            r.TransparentFarge = static_cast<int32_t>(i);
    }
    r.Skravur = Boks(kRoSkraver)->isChecked() ? 1 : 0;
    r.SkravurFarge = skravurFarge_->HentFarge();
    // The check above limits the pattern to 0-99, so it fits in int16_t; the same holds for the
    // line type.
    r.SkravurMonster = static_cast<int16_t>(monster);
    r.Omriss = Boks(kRoOmriss)->isChecked() ? 1 : 0;
    r.OmrissFarge = omrissFarge_->HentFarge();
    r.OmrissLinjetype = static_cast<int16_t>(linjetype);
    r.Egenskap = Boks(kRoEgenskap)->isChecked() ? 1 : 0;
    r.EgenskapFarge = egenskapFarge_->HentFarge();
    r.EgenskapZozoNavn = navn_->text().toStdU16String();
    r.EgenskapTekstHoyde = hoyde;
    // Comes after the last field is written and before the base class ends the dialog, so the
    // settings are complete when it runs.
    param_.AktiverRaster();
    cKovlaDialog::onOk();
}
