/*
 * Edits the general drawing settings and the map rotation. The rotation can be given in three
 * ways, as an angle, as a line between two points or as a map sheet, and aktivering opens the
 * fields of the chosen way while the others are disabled. onOk checks the numbers, then stores and
 * activates the drawing settings first and the rotation after them. The values of all three ways
 * are stored, so switching between them loses nothing.
 */
#include "dlgTegnOppsett.h"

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
#include "Notify.h"
#include "TegneDialogKjerne.h"

namespace {

constexpr int kToZoom = 13660, kToLinjal = 12819, kToNordpil = 12818, kToRoter = 11710, kToRoterFlate = 11718,
              kToRoterTekst = 11716, kToRoterSymbol = 11717, kToGon = 11711, kToSone = 11589, kToKartId = 11588;
// East 1, east 2, north 1, north 2.
constexpr int kToPkt[4] = {11714, 11586, 11713, 11585};
// The position is the stored Radio value: 0 angle, 1 two points, 2 map sheet.
constexpr int kToDef[3] = {11581, 11712, 11715};

// Fixed notation keeps large coordinates free of exponents: 6650000 becomes "6650000.000". onOk
// reads the text back, so a value saved from this dialog has at most the decimals shown or typed.
QString toTall(double v) { return QString::number(v, 'f', 3); }

} // namespace

dlgTegnOppsett::dlgTegnOppsett(cParamView& param, QWidget* forelder) : cKovlaDialog(forelder), param_(param)
{
    setWindowTitle(QStringLiteral("Tegneoppsett"));
    const cRotasjonOppsett& r = param_.Rotasjon;
    auto* hoved = new QVBoxLayout(this);

    auto* topp = new QGridLayout;
    topp->addWidget(new QLabel(QStringLiteral("Klikkzoomfaktor:"), this), 0, 0);
    zoom_ = new QLineEdit(QString::number(param_.KlikkzoomFaktor), this);
    topp->addWidget(zoom_, 0, 1);
    linjal_ = new QCheckBox(QStringLiteral("Målestokklinjal"), this);
    nordpil_ = new QCheckBox(QStringLiteral("Nordpil"), this);
    linjal_->setChecked(param_.MstkLinjal != 0);
    nordpil_->setChecked(param_.Nordpil != 0);
    topp->addWidget(linjal_, 1, 0);
    topp->addWidget(nordpil_, 1, 1);
    hoved->addLayout(topp);

    auto* rot = new QGroupBox(this);
    auto* rl = new QGridLayout(rot);
    roter_ = new QCheckBox(QStringLiteral("    Rotert kartbilde"), rot);
    roter_->setChecked(r.Roter != 0);
    rl->addWidget(roter_, 0, 0, 1, 5);
    rl->addWidget(new QLabel(QStringLiteral("Rotasjon:"), rot), 1, 0);
    def_[0] = new QRadioButton(QStringLiteral("Antall grader"), rot);
    def_[1] = new QRadioButton(QStringLiteral("Linje fra pkt 1 til pkt 2 blir horisontal retning"), rot);
    def_[2] = new QRadioButton(QStringLiteral("Kartid"), rot);
    gon_ = new QLineEdit(toTall(r.GonTast), rot);
    auto* gonEtikett = new QLabel(QStringLiteral("(Rotasjon i gon)"), rot);
    // The label has an id so that aktivering can grey it together with the angle field.
    setItemId(gonEtikett, 12706);
    rl->addWidget(def_[0], 2, 0);
    rl->addWidget(gon_, 2, 1);
    rl->addWidget(gonEtikett, 2, 2);
    rl->addWidget(def_[1], 3, 0, 1, 5);
    const char* pktTekst[2] = {"Pkt 1:", "Pkt 2:"};
    // Lays out one row per point, north before east, while pkt_ holds the easts first. For i = 0
    // the row gets pkt_[2] and pkt_[0]; for i = 1 it gets pkt_[3] and pkt_[1]. The label ids come
    // out as 12707 to 12712 without gaps, which the loop in aktivering relies on.
    for (int i = 0; i < 2; ++i) {
        auto* e = new QLabel(QString::fromUtf8(pktTekst[i]), rot);
        auto* n = new QLabel(QStringLiteral("N"), rot);
        auto* o = new QLabel(QStringLiteral("Ø"), rot);
        setItemId(e, 12707 + i);
        setItemId(n, 12709 + i);
        setItemId(o, 12711 + i);
        rl->addWidget(e, 4 + i, 0, Qt::AlignRight);
        rl->addWidget(n, 4 + i, 1);
        rl->addWidget(pkt_[static_cast<size_t>(2 + i)] = new QLineEdit(rot), 4 + i, 2);
        rl->addWidget(o, 4 + i, 3);
        rl->addWidget(pkt_[static_cast<size_t>(i)] = new QLineEdit(rot), 4 + i, 4);
    }
    // ToPunkt holds east 1, east 2, north 1, north 2.
    for (size_t i = 0; i < 4; ++i)
        pkt_[i]->setText(toTall(r.ToPunkt[i]));
    rl->addWidget(def_[2], 6, 0);
    auto* kartEtikett = new QLabel(QStringLiteral("Kartblad: (f. eks. 1723-3) :"), rot);
    auto* soneEtikett = new QLabel(QStringLiteral("Kartsone for søket (1,3,4,5,6,7,8,32,33,34,,,) :"), rot);
    setItemId(kartEtikett, 12713);
    setItemId(soneEtikett, 12714);
    kartId_ = new QLineEdit(QString::fromStdU16String(r.KartId), rot);
    sone_ = new QLineEdit(QString::number(r.KartIdSone), rot);
    rl->addWidget(kartEtikett, 7, 0, 1, 2, Qt::AlignRight);
    rl->addWidget(kartId_, 7, 2, 1, 3);
    rl->addWidget(soneEtikett, 8, 0, 1, 2, Qt::AlignRight);
    rl->addWidget(sone_, 8, 2, 1, 3);
    // Keeps the index inside the array if the stored choice is out of range; 3 would select the
    // map sheet.
    def_[static_cast<size_t>(std::clamp(r.Radio, 0, 2))]->setChecked(true);
    hoved->addWidget(rot);

    auto* spes = new QGroupBox(QStringLiteral("Spesialhåndtering"), this);
    auto* sl = new QVBoxLayout(spes);
    roterFlate_ = new QCheckBox(QStringLiteral("Roter flatemønster"), spes);
    roterTekst_ = new QCheckBox(QStringLiteral("Roter tekst uten retningsangivelse"), spes);
    roterSymbol_ = new QCheckBox(QStringLiteral("Roter BDS/font-symbol uten retning"), spes);
    roterFlate_->setChecked(r.FlateMonster != 0);
    roterTekst_->setChecked(r.TxtUtenRetning != 0);
    roterSymbol_->setChecked(r.SymbolUtenRetning != 0);
    for (QCheckBox* c : {roterFlate_, roterTekst_, roterSymbol_})
        sl->addWidget(c);
    hoved->addWidget(spes);

    hoved->addLayout(TdOkAvbryt(*this));

    // The ids must be in place before aktivering is called at the end, since it reaches the
    // controls by id.
    setItemId(zoom_, kToZoom);
    setItemId(linjal_, kToLinjal);
    setItemId(nordpil_, kToNordpil);
    setItemId(roter_, kToRoter);
    setItemId(roterFlate_, kToRoterFlate);
    setItemId(roterTekst_, kToRoterTekst);
    setItemId(roterSymbol_, kToRoterSymbol);
    setItemId(gon_, kToGon);
    setItemId(sone_, kToSone);
    setItemId(kartId_, kToKartId);
    for (size_t i = 0; i < 4; ++i)
        setItemId(pkt_[i], kToPkt[i]);
    for (size_t i = 0; i < 3; ++i) {
        setItemId(def_[i], kToDef[i]);
        // The three rotation choices are the controls bound here, because they are what decides
        // which fields are open.
        bindCommand(def_[i], kToDef[i]);
    }
    aktivering();
}

// Gives each value-carrying control a fixed name, then calls SpillAvKontroller when the list is
// complete. The kToPkt names follow the array order, both easts before both norths.
void dlgTegnOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    aktivering();
    LeggTilDialogKontroll(kToZoom, u"KlikkzoomFaktor");
    LeggTilDialogKontroll(kToLinjal, u"MstokkLinjal");
    LeggTilDialogKontroll(kToNordpil, u"Nordpil");
    LeggTilDialogKontroll(kToRoter, u"BrukRotasjonsoppsett");
    LeggTilDialogKontroll(kToRoterFlate, u"RoterFlate");
    LeggTilDialogKontroll(kToRoterTekst, u"RoterTekst");
    LeggTilDialogKontroll(kToRoterSymbol, u"RoterSymbol");
    LeggTilDialogKontroll(kToPkt[0], u"AustPkt1");
    LeggTilDialogKontroll(kToPkt[1], u"AustPkt2");
    LeggTilDialogKontroll(kToPkt[2], u"NordPkt1");
    LeggTilDialogKontroll(kToPkt[3], u"NordPkt2");
    LeggTilDialogKontroll(kToDef[0], u"DefRotasjonGon");
    LeggTilDialogKontroll(kToDef[1], u"DefRotasjonTast2pkt");
    LeggTilDialogKontroll(kToDef[2], u"DefKartId");
    LeggTilDialogKontroll(kToGon, u"RotasjonGon");
    LeggTilDialogKontroll(kToSone, u"Sone");
    LeggTilDialogKontroll(kToKartId, u"KartId");
    SpillAvKontroller();
}

// Enables the fields and labels that belong to the checked choice and disables the rest. The
// "Rotert kartbilde" box is not consulted, so a rotation can be filled in while it is switched
// off.
void dlgTegnOppsett::aktivering()
{
    // With no button checked this falls back to 0, the angle; onOk uses the same rule for Radio.
    const int d = def_[1]->isChecked() ? 1 : def_[2]->isChecked() ? 2 : 0;
    enableItem(kToGon, d == 0);
    enableItem(12706, d == 0);
    for (size_t i = 0; i < 4; ++i)
        enableItem(kToPkt[i], d == 1);
    // Covers the point labels and the N and Ø labels of both rows.
    for (int id = 12707; id <= 12712; ++id)
        enableItem(id, d == 1);
    for (int id : {kToKartId, kToSone, 12713, 12714})
        enableItem(id, d == 2);
}

void dlgTegnOppsett::onCommand(int id, int varsel)
{
    if (id == kToDef[0] || id == kToDef[1] || id == kToDef[2]) {
        aktivering();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Nothing is stored until all checks have passed. The fields of the choices not selected are
// checked as well, because their values are stored too.
void dlgTegnOppsett::onOk()
{
    int32_t zoom = 0, sone = 0;
    std::array<double, 4> pkt{};
    double gon = 0;
    // The full int32_t range is let through here so that 0 and negative numbers reach the more
    // specific message further down.
    if (!TdHeltall(zoom_, INT32_MIN, INT32_MAX, zoom))
        return;
    for (size_t i = 0; i < 4; ++i)
        if (!TdDesimal(pkt_[i], -1e12, 1e12, pkt[i]))
            return;
    if (!TdDesimal(gon_, -1e12, 1e12, gon) || !TdHeltall(sone_, -32768, 32767, sone))
        return;
    // A typed 0 or -5 passes the number check and is stopped here; the dialog stays open with the
    // settings untouched.
    if (zoom <= 0) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Klikkzoomfaktor må være større enn 0",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    param_.KlikkzoomFaktor = zoom;
    param_.MstkLinjal = linjal_->isChecked() ? 1 : 0;
    param_.Nordpil = nordpil_->isChecked() ? 1 : 0;
    // The drawing settings are complete at this point; the rotation has its own activation below.
    param_.AktiverTegning();
    cRotasjonOppsett& r = param_.Rotasjon;
    r.Roter = roter_->isChecked() ? 1 : 0;
    r.FlateMonster = roterFlate_->isChecked() ? 1 : 0;
    r.TxtUtenRetning = roterTekst_->isChecked() ? 1 : 0;
    r.SymbolUtenRetning = roterSymbol_->isChecked() ? 1 : 0;
    // The whole array can be copied because pkt has the same order as ToPunkt.
    r.ToPunkt = pkt;
    r.Radio = def_[1]->isChecked() ? 1 : def_[2]->isChecked() ? 2 : 0;
    r.GonTast = gon;
    // The zone was limited to the int16_t range above, so the cast keeps its value.
    r.KartIdSone = static_cast<int16_t>(sone);
    // The map sheet is stored just as typed; no check is made on it here.
    r.KartId = kartId_->text().toStdU16String();
    param_.AktiverRotasjon();
    cKovlaDialog::onOk();
}
