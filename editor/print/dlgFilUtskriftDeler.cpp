/*
 * Four small dialogs for parts of a print set-up (the print area by two or four typed corners, the
 * legend, and a percentage adjustment of the scale), with the number and corner helpers they
 * share. A constructor builds the controls and registers them under an id and a name; OnInitDialog
 * fills them from the print variables or the view settings; onOk reads the numbers back and stores
 * them. Numbers are read into locals first, so a field that cannot be read leaves the dialog open
 * and the settings untouched. Corner arrays hold east, north pairs clockwise from the upper left,
 * while the corner fields show north before east, hence the index shuffling between the two.
 */
#include "dlgFilUtskriftDeler.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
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
#include <cmath>
#include <utility>

#include "AppVerktoy.h"
#include "GM_Geometri.h"
#include "Utskrift.h"
#include "cAapneFilDialog.h"
#include "cEditFarge.h"
#include "cEditTall.h"
#include "cParamView.h"

namespace {

// The length goes along with the pointer, so the view need not end in a zero character.
QString udQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// OK and Avbryt under the layout.
void udKnapper(plat::qt::Dialog& d, QVBoxLayout* hoved)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), &d);
    // As the default button, OK also answers the Enter key.
    ok->setDefault(true);
    d.bindCommand(ok, plat::qt::dialog::Ok);
    d.bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(ok);
    k->addWidget(avbryt);
    hoved->addLayout(k);
}

// The fields' numbers, in order; false after the message for the first
// field that holds none.
bool udVerdier(std::initializer_list<QLineEdit*> felt, double* verdier)
{
    // The output pointer moves on with the fields, so the caller's array needs one place per
    // field. When a later field fails, the earlier places are already overwritten; callers
    // therefore pass a local array and copy from it only after true.
    for (QLineEdit* f : felt)
        if (!UtskriftLesTall(f->text(), *verdier++))
            return cKovlaDialog::Tallfeil(f);
    return true;
}

} // namespace

// Decimals for corner coordinates, chosen by the coordinate system code: five for codes up to 0,
// 9-20, 43-50 and 55-100, otherwise two. Thus 8 gives 2, 9 gives 5, 21 gives 2 and 101 gives 2;
// the -9999 a cUtskriftKart starts with gives 5.
int UtskriftHjorneDesimaler(int16_t k)
{
    return (k <= 0 || (k >= 9 && k <= 20) || (k >= 43 && k <= 50) || (k >= 55 && k <= 100)) ? 5 : 2;
}

// Fixed notation, since large coordinates would otherwise turn into exponents: 6543210.126 with
// two decimals becomes "6543210.13". OK reads this text back, so the number of decimals also
// limits the precision of a value that is stored again without being edited.
QString UtskriftTallTekst(double verdi, int desimaler)
{
    return QString::number(verdi, 'f', desimaler);
}

bool UtskriftLesTall(const QString& tekst, double& verdi)
{
    return LesFeltDesimal(tekst, verdi);
}

// Finds the rectangle that encloses four corners, returned in the same corner order as the input.
// Without roter its sides follow the axes; with roter they follow the lower edge, from the fourth
// corner to the third.
std::array<double, 8> UtskriftFireHjorner(const std::array<double, 8>& k, bool roter)
{
    // Corners in the order upper left, upper right, lower right, lower left.
    double a[4] = {k[0], k[2], k[4], k[6]}, n[4] = {k[1], k[3], k[5], k[7]};
    // Corners (0,10), (20,12), (21,0), (1,-1) give east 0 to 21 and north -1 to 12, returned as
    // {0,12, 21,12, 21,-1, 0,-1}.
    if (!roter) {
        const double minA = *std::min_element(a, a + 4), maxA = *std::max_element(a, a + 4);
        const double minN = *std::min_element(n, n + 4), maxN = *std::max_element(n, n + 4);
        return {minA, maxN, maxA, maxN, maxA, minN, minA, minN};
    }
    // Turn about the lower left corner so that the lower edge runs east,
    // take the box there, and turn it back about the same point.
    const double theta = (100 - GM_RetningGon(a[3], n[3], a[2], n[2])) * M_PI / 200;
    // Theta is the lower edge's angle counterclockwise from east, in radians. A direction of 100
    // gon is east and gives 0; 50 gon gives 50 * pi / 200 = pi/4, so c and s are both about 0.707.
    const double c = std::cos(theta), s = std::sin(theta);
    const double oa = a[3], on = n[3];
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const double dx = a[i] - oa, dy = n[i] - on;
        // Turns by minus theta. With theta pi/4, a lower right corner 10 east and 10 north of the
        // lower left lands at x = 14.14, y = 0, so the lower edge lies along the x axis.
        x[i] = dx * c + dy * s;
        y[i] = -dx * s + dy * c;
    }
    // The lower left corner is itself (0,0) here, so x0 and y0 are at most 0. They go below 0 when
    // another corner lies outside it, and the returned lower left corner then differs from the one
    // given.
    const double x0 = *std::min_element(x, x + 4), x1 = *std::max_element(x, x + 4);
    const double y0 = *std::min_element(y, y + 4), y1 = *std::max_element(y, y + 4);
    const double boks[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    std::array<double, 8> ut{};
    for (int i = 0; i < 4; ++i) {
        // The opposite turn, by plus theta, with the origin added back. The signs must mirror
        // those of the first turn; corners that already form such a rectangle then come back
        // unchanged apart from rounding.
        ut[2 * i] = oa + boks[2 * i] * c - boks[2 * i + 1] * s;
        ut[2 * i + 1] = on + boks[2 * i] * s + boks[2 * i + 1] * c;
    }
    return ut;
}

// ---- Two corners ----

dlgFilUtskrift2Hj::dlgFilUtskrift2Hj(cParamView& pv, int16_t koordsys, QWidget* forelder)
    : cKovlaDialog(forelder), pv_(pv), desimaler_(UtskriftHjorneDesimaler(koordsys))
{
    setWindowTitle(QStringLiteral("Utskriftsområde 2 hjørner"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nord"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Øst"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nv:"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Øh:"), this), 2, 0);
    // Ids, names and fields share one index: north before east, lower left before upper right.
    // Index 3 is MaxA, placed in row 2, column 2 of the grid. OnInitDialog, the button and onOk
    // rely on this order.
    static constexpr int kIder[4] = {1588, 1589, 1027, 1028};
    static constexpr const char16_t* kNavn[4] = {u"MinN", u"MinA", u"MaxN", u"MaxA"};
    for (size_t i = 0; i < 4; ++i) {
        felt_[i] = new QLineEdit(this);
        g->addWidget(felt_[i], 1 + static_cast<int>(i / 2), 1 + static_cast<int>(i % 2));
        Registrer(felt_[i], kIder[i], kNavn[i]);
    }
    auto* hent = new QPushButton(QStringLiteral("Verdier fra TegnInntastetOmråde..."), this);
    setItemId(hent, 1586);
    bindCommand(hent, 1586);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    hoved->addWidget(hent);
    udKnapper(*this, hoved);
}

void dlgFilUtskrift2Hj::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Only two opposite corners are shown, which is enough for a box along the axes, the shape
    // onOk builds from them.
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    // Lower left is the fourth clip corner, upper right the second.
    const double v[4] = {u.PrintKlipp[7], u.PrintKlipp[6], u.PrintKlipp[3], u.PrintKlipp[2]};
    for (size_t i = 0; i < 4; ++i)
        felt_[i]->setText(UtskriftTallTekst(v[i], desimaler_));
    // Comes after the fields are filled; the other way round, the stored values would overwrite
    // whatever it puts in them.
    SpillAvKontroller();
}

void dlgFilUtskrift2Hj::onCommand(int id, int varsel)
{
    // Copies the typed area into the fields only; the print area changes first at OK. The window
    // holds east first, so {100, 200, 300, 400} fills the fields with 200, 100, 400, 300.
    if (id == 1586) {
        const auto& t = pv_.TastVindu; // min east, min north, max east, max north
        const double v[4] = {t[1], t[0], t[3], t[2]};
        for (size_t i = 0; i < 4; ++i)
            felt_[i]->setText(UtskriftTallTekst(v[i], desimaler_));
        // The command is fully handled here, so the base class does not get it as well.
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilUtskrift2Hj::onOk()
{
    double v[4] = {};
    if (!udVerdier({felt_[0], felt_[1], felt_[2], felt_[3]}, v))
        return;
    const double minN = v[0], minA = v[1], maxN = v[2], maxA = v[3];
    // Spells out the four corners from the two: north 200 to 400 and east 100 to 300 give
    // {100,400, 300,400, 300,200, 100,200}.
    const std::array<double, 8> k = {minA, maxN, maxA, maxN, maxA, minN, minA, minN};
    // A box along the axes is its own enclosing rectangle, so the same corners serve as both
    // arguments. The last argument is 5 for two corners and 6 for the four-corner dialog.
    SettUtskriftsomraade(k, k, 5);
    cKovlaDialog::onOk();
}

// ---- Four corners ----

dlgFilUtskrift4Hj::dlgFilUtskrift4Hj(cParamView& pv, int16_t koordsys, QWidget* forelder)
    : cKovlaDialog(forelder), pv_(pv), desimaler_(UtskriftHjorneDesimaler(koordsys))
{
    setWindowTitle(QStringLiteral("Utskriftsområde 4 hjørner"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nord"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Øst"), this), 0, 2);
    // Rows run upper left, upper right, lower left, lower right, whereas the corner arrays take
    // lower right before lower left. The two lower rows therefore change places when filled and
    // when read.
    static constexpr const char* kRad[4] = {"Øv:", "Øh:", "Nv:", "Nh:"};
    // Ids count within one dialog: 1586 is a field here but the button in the two-corner dialog.
    static constexpr int kIder[8] = {1586, 1587, 1596, 1597, 1594, 1595, 1029, 1030};
    static constexpr const char16_t* kNavn[8] = {u"ØvN", u"ØvA", u"ØhN", u"ØhA", u"NvN", u"NvA", u"NhN", u"NhA"};
    for (int r = 0; r < 4; ++r)
        g->addWidget(new QLabel(QString::fromUtf8(kRad[r]), this), 1 + r, 0);
    for (size_t i = 0; i < 8; ++i) {
        felt_[i] = new QLineEdit(this);
        g->addWidget(felt_[i], 1 + static_cast<int>(i / 2), 1 + static_cast<int>(i % 2));
        Registrer(felt_[i], kIder[i], kNavn[i]);
    }
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(g);
    udKnapper(*this, hoved);
}

void dlgFilUtskrift4Hj::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const auto& k = UtskriftVariabler().Hent().PrintKlipp;
    // Fields: upper left, upper right, lower left, lower right (north, east).
    const double v[8] = {k[1], k[0], k[3], k[2], k[7], k[6], k[5], k[4]};
    // For instance, field 4, north of the lower left, takes k[7], and field 6, north of the lower
    // right, takes k[5].
    for (size_t i = 0; i < 8; ++i)
        felt_[i]->setText(UtskriftTallTekst(v[i], desimaler_));
    SpillAvKontroller();
}

void dlgFilUtskrift4Hj::onOk()
{
    double v[8] = {};
    if (!udVerdier({felt_[0], felt_[1], felt_[2], felt_[3], felt_[4], felt_[5], felt_[6], felt_[7]}, v))
        return;
    // The same index pattern as in OnInitDialog, since applying it twice gives back the starting
    // order. Changing one without the other would swap corners or axes.
    const std::array<double, 8> klipp = {v[1], v[0], v[3], v[2], v[7], v[6], v[5], v[4]};
    // The typed corners go in as they are, as the first argument; the second is the rectangle
    // around them, turned with the lower edge only when the view's rotation is on.
    SettUtskriftsomraade(klipp, UtskriftFireHjorner(klipp, pv_.Rotasjon.Roter != 0), 6);
    cKovlaDialog::onOk();
}

// ---- The legend ----

dlgFilUtskriftForkl::dlgFilUtskriftForkl(cParamView& pv, QWidget* forelder) : cKovlaDialog(forelder), pv_(pv)
{
    setWindowTitle(QStringLiteral("Tegnforklaring"));
    fil_ = new QLineEdit(this);
    auto* finn = new QPushButton(QStringLiteral(". . ."), this);
    forskyvN_ = new QLineEdit(this);
    forskyvA_ = new QLineEdit(this);
    // The two radio buttons exclude each other because they share a parent widget; there is no
    // button group. Moving one of them to another box would let both be checked.
    tilArket_ = new QRadioButton(QStringLiteral("I forhold til arket"), this);
    tilKartet_ = new QRadioButton(QStringLiteral("I forhold til kartutsnitt"), this);
    mstk_ = new QLineEdit(this);
    ramme_ = new QCheckBox(QStringLiteral("Ramme:"), this);
    rammeFarge_ = new cEditFarge(this);
    auto* rammeFargeKnapp = new QPushButton(QStringLiteral("Farge..."), this);
    rammeBr_ = new QLineEdit(this);
    bakgrunn_ = new QCheckBox(QStringLiteral("Bakgrunn:"), this);
    bakgrunnFarge_ = new cEditFarge(this);
    auto* bakgrunnFargeKnapp = new QPushButton(QStringLiteral("Farge..."), this);

    auto* hoved = new QVBoxLayout(this);
    auto* filRad = new QHBoxLayout;
    filRad->addWidget(new QLabel(QStringLiteral("Datafil(x.sos|x.gml):"), this));
    filRad->addWidget(fil_, 1);
    filRad->addWidget(finn);
    hoved->addLayout(filRad);
    auto* fgr = new QGroupBox(QStringLiteral("Forskyvning (mm):"), this);
    auto* fl = new QGridLayout(fgr);
    fl->addWidget(new QLabel(QStringLiteral("Nord:"), fgr), 0, 0);
    fl->addWidget(forskyvN_, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Øst:"), fgr), 0, 2);
    fl->addWidget(forskyvA_, 0, 3);
    fl->addWidget(tilArket_, 1, 0, 1, 2);
    fl->addWidget(tilKartet_, 1, 2, 1, 2);
    hoved->addWidget(fgr);
    auto* mgr = new QGroupBox(QStringLiteral("Målestokk: "), this);
    auto* ml = new QHBoxLayout(mgr);
    ml->addWidget(new QLabel(QStringLiteral("1 :"), mgr));
    ml->addWidget(mstk_);
    hoved->addWidget(mgr);
    auto* rg = new QGridLayout;
    rg->addWidget(ramme_, 0, 0);
    rg->addWidget(rammeFargeKnapp, 0, 1);
    rg->addWidget(rammeFarge_, 0, 2);
    rg->addWidget(new QLabel(QStringLiteral("Strekbredde (mm):"), this), 0, 3);
    rg->addWidget(rammeBr_, 0, 4);
    rg->addWidget(bakgrunn_, 1, 0);
    rg->addWidget(bakgrunnFargeKnapp, 1, 1);
    rg->addWidget(bakgrunnFarge_, 1, 2);
    hoved->addLayout(rg);
    udKnapper(*this, hoved);

    // 12610 is also the id of the browse button registered below, so the two must change together.
    Registrer(fil_, 11597, u"Fil", 34, 12610);
    setItemId(finn, 12610);
    bindCommand(finn, 12610);
    Registrer(forskyvN_, 11603, u"ForskyvN");
    Registrer(forskyvA_, 11602, u"ForskyvØ");
    Registrer(tilArket_, 11604, u"TilArket");
    Registrer(tilKartet_, 11605, u"TilKartet");
    Registrer(mstk_, 11598, u"Mstk");
    Registrer(ramme_, 11599, u"Ramme");
    Registrer(rammeFarge_, 11111, u"RammeFarve");
    setItemId(rammeFargeKnapp, 11110);
    bindCommand(rammeFargeKnapp, 11110);
    Registrer(rammeBr_, 11600, u"RammeBr");
    Registrer(bakgrunn_, 11601, u"Bakgrunn");
    Registrer(bakgrunnFarge_, 11115, u"InnpassFarve");
    setItemId(bakgrunnFargeKnapp, 11114);
    bindCommand(bakgrunnFargeKnapp, 11114);
}

void dlgFilUtskriftForkl::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const cTegnforklaringOppsett& t = pv_.Tegnforklaring;
    fil_->setText(udQ(t.Fil));
    forskyvN_->setText(UtskriftTallTekst(t.ForskyvN, 2));
    forskyvA_->setText(UtskriftTallTekst(t.ForskyvA, 2));
    (t.TilKartet ? tilKartet_ : tilArket_)->setChecked(true);
    // The scale number is shown without decimals, so 1000.4 appears as 1000.
    mstk_->setText(UtskriftTallTekst(t.Mstk, 0));
    ramme_->setChecked(t.Ramme != 0);
    rammeFarge_->SettFarge(t.RammeFarve);
    rammeBr_->setText(UtskriftTallTekst(t.RammeBr, 2));
    bakgrunn_->setChecked(t.Bakgrunn != 0);
    bakgrunnFarge_->SettFarge(t.BakgrunnFarve);
    SpillAvKontroller();
}

void dlgFilUtskriftForkl::onCommand(int id, int varsel)
{
    if (id == 12610) {
        // The work folder, with the legend file's name to start from.
        QString start = udQ(HentArbeidskatalog());
        // Only the file name is kept from the field; its folder gives way to the work folder. An
        // empty field starts in the work folder with no name suggested.
        const QString navn = QFileInfo(fil_->text().trimmed()).fileName();
        if (!navn.isEmpty())
            start = QDir(start).filePath(navn);
        const QString valgt = cAapneFilDialog::HentFilnavn(this, QStringLiteral("Finn SOS-fil"), start,
                                                           QStringLiteral("SOS-filer (*.SOS *.sos);;Alle filer (*)"));
        // An empty answer leaves the field as it was.
        if (!valgt.isEmpty())
            fil_->setText(valgt);
        return;
    }
    if (id == 11110 || id == 11114) {
        // One path serves both colour buttons. The chosen colour goes into the colour field and
        // reaches the settings only at OK.
        cEditFarge* f = id == 11110 ? rammeFarge_ : bakgrunnFarge_;
        f->SettFarge(VelgFarge(this, f->HentFarge()));
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilUtskriftForkl::onOk()
{
    // Read into locals so that no part of the legend settings changes before all four numbers are
    // valid.
    double n = 0, a = 0, m = 0, br = 0;
    // A field that cannot be read is named and keeps the dialog open.
    for (auto [felt, verdi] : {std::pair{forskyvN_, &n}, {forskyvA_, &a}, {mstk_, &m}, {rammeBr_, &br}})
        if (!UtskriftLesTall(felt->text(), *verdi)) {
            Tallfeil(felt);
            return;
        }
    cTegnforklaringOppsett& t = pv_.Tegnforklaring;
    t.Fil = fil_->text().toStdU16String();
    t.ForskyvN = n;
    t.ForskyvA = a;
    t.Mstk = m;
    t.Ramme = ramme_->isChecked() ? 1 : 0;
    t.RammeFarve = rammeFarge_->HentFarge();
    t.RammeBr = br;
    t.Bakgrunn = bakgrunn_->isChecked() ? 1 : 0;
    t.BakgrunnFarve = bakgrunnFarge_->HentFarge();
    // One choice is kept in three fields that must agree: relative to the map gives ForholdTilArk
    // 1, TilArket 0, TilKartet 1, and relative to the sheet gives 0, 1, 0. OnInitDialog looks at
    // TilKartet alone.
    const bool kart = tilKartet_->isChecked();
    t.ForholdTilArk = kart ? 1 : 0;
    t.TilArket = kart ? 0 : 1;
    t.TilKartet = kart ? 1 : 0;
    // Called after the last assignment so that it works on the complete new settings.
    pv_.AktiverTegnforklaring();
    cKovlaDialog::onOk();
}

// ---- Scale adjustment ----

dlgFilUtskriftJust::dlgFilUtskriftJust(cParamView& pv, QWidget* forelder) : cKovlaDialog(forelder), pv_(pv)
{
    setWindowTitle(QStringLiteral("Justering av målestokkstall"));
    aust_ = new QLineEdit(this);
    nord_ = new QLineEdit(this);
    auto* gr = new QGroupBox(QStringLiteral("Nytt målestokkstall (i % av forrige):"), this);
    auto* g = new QGridLayout(gr);
    g->addWidget(new QLabel(QStringLiteral("Øst:"), gr), 0, 0);
    g->addWidget(aust_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nord:"), gr), 1, 0);
    g->addWidget(nord_, 1, 1);
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(gr);
    udKnapper(*this, hoved);
    Registrer(aust_, 11126, u"mJustAust");
    Registrer(nord_, 11127, u"mJustNord");
}

void dlgFilUtskriftJust::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Percentages of the previous scale number, as the group's title says, so 100.00 means no
    // change.
    aust_->setText(UtskriftTallTekst(pv_.Skriv.JustAust, 2));
    nord_->setText(UtskriftTallTekst(pv_.Skriv.JustNord, 2));
    SpillAvKontroller();
}

void dlgFilUtskriftJust::onOk()
{
    double just[2] = {};
    if (!udVerdier({aust_, nord_}, just))
        return;
    // The adjustment is kept both in the view settings, which OnInitDialog shows, and in the print
    // variables. Both are set here so that they stay equal.
    pv_.Skriv.JustAust = just[0];
    pv_.Skriv.JustNord = just[1];
    const double a = pv_.Skriv.JustAust, n = pv_.Skriv.JustNord;
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) {
        u.JustAust = a;
        u.JustNord = n;
    });
    cKovlaDialog::onOk();
}
