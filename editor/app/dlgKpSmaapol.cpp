/*
 * Edits the modes, limits and report switches of the small-polygon check in the caller's
 * KpSmaapolVerdier. Values travel through whole copies: visVerdier puts a copy into the controls,
 * lesVerdier reads the controls into a copy, and onOk assigns that copy to the caller's values
 * once every number has been read. The search radius also governs the double-point mode, so
 * sokeradiusEndret runs at each keystroke in that field and once from OnInitDialog, after the
 * controls are registered.
 */
#include "dlgKpSmaapol.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "KovlaKontroller.h"
#include "dlgKpFelles.h"

namespace {
// In each of the four arrays the index is the mode: 0 ignores, 1 shows and 2 is the third choice.
// The ids do not all run in sequence, so they are looked up by index and not computed from the
// first one.
constexpr int kSpKryssing[3] = {12604, 12605, 12606};
constexpr int kSpParallell[3] = {12595, 12589, 12590};
constexpr int kSpSpiker[3] = {12596, 12591, 12592};
constexpr int kSpDoble[3] = {12600, 12601, 12602};
constexpr int kSpDist = 12594;
constexpr int kSpTverr = 12597;
constexpr int kSpEgen = 13877;
constexpr int kSpSokeradius = 12607;
constexpr int kSpVinkel = 12593;
constexpr int kSpRapport = 13045;
constexpr int kSpZozo = 13717;
constexpr int kSpUtvalg = 13707;
constexpr int kSpNullstill = 13692;

// A group box of three exclusive choices.
QGroupBox* spRadioGruppe(QWidget* forelder, const char* tittel, const char* tredje, std::array<QRadioButton*, 3>& r)
{
    // The box as common parent makes its three buttons exclude each other while leaving the other
    // groups alone. Its layout must stay a QVBoxLayout, since the constructor casts it back to
    // that type to add more rows.
    auto* g = new QGroupBox(QString::fromUtf8(tittel), forelder);
    auto* l = new QVBoxLayout(g);
    const char* tekster[3] = {"Overse", "Påvis", tredje};
    for (int i = 0; i < 3; ++i) {
        r[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(tekster[i]), g);
        l->addWidget(r[static_cast<size_t>(i)]);
    }
    return g;
}

// The index of the checked button is the mode. A disabled button counts as well, which is how a
// stored mode 2 survives although it cannot be clicked. With no button checked the answer is 0.
int32_t spValgt(const std::array<QRadioButton*, 3>& r)
{
    for (int i = 0; i < 3; ++i)
        if (r[static_cast<size_t>(i)]->isChecked())
            return i;
    return 0;
}

// A mode outside 0 to 2, say 5, selects button 0 instead of indexing past the array. Checking one
// button clears the other two.
void spVelg(const std::array<QRadioButton*, 3>& r, int32_t modus)
{
    r[static_cast<size_t>(modus >= 0 && modus <= 2 ? modus : 0)]->setChecked(true);
}

// Puts a field on one row between its label and an optional unit. The layout makes the new row
// widget the field's parent, so the field is shown, hidden and deleted with that row.
QWidget* spFelt(QWidget* forelder, const char* etikett, QWidget* felt, const char* enhet = nullptr)
{
    auto* w = new QWidget(forelder);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QString::fromUtf8(etikett), w));
    l->addWidget(felt);
    if (enhet)
        l->addWidget(new QLabel(QString::fromUtf8(enhet), w));
    return w;
}
} // namespace

dlgKpSmaapol::dlgKpSmaapol(KpSmaapolVerdier* verdier, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), vinkel_(new cEditDesimalTall(this)),
      dist_(new cEditDesimalTall(this)), tverr_(new cEditDesimalTall(this)), sokeradius_(new cEditDesimalTall(this)),
      egen_(new QCheckBox(QStringLiteral("Kun egenkryssing"), this)),
      rapport_(new QCheckBox(QStringLiteral("Feilrapport til Arbeidsliste"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill Arbeidsliste"), this)),
      zozo_(new QCheckBox(QStringLiteral("Resultat til KpX-Res.sos"), this)),
      utvalg_(new QCheckBox(QStringLiteral("Legg i utvalg"), this))
{
    setWindowTitle(QString::fromUtf8("KP: Sjekk Skjæring/Doble punkt/Parallellitet/Spiker"));
    vinkel_->SettAntallDesimaler(2);
    dist_->SettAntallDesimaler(2);
    // Four decimals are needed here: the default cross deviation of 0.001 would show as 0.00 with
    // two, and be read back as 0.
    tverr_->SettAntallDesimaler(4);
    sokeradius_->SettAntallDesimaler(2);

    auto* g = new QGridLayout(this);
    auto* par = new QGroupBox(QStringLiteral("Parallellitet"), this);
    auto* parL = new QVBoxLayout(par);
    parL->addWidget(spRadioGruppe(par, "Parallelle grupper ut fra KP", "Automatisk retting", parallell_));
    parL->addWidget(spFelt(par, "Maks vinkelavvik for parallellitet:", vinkel_, "gon"));
    g->addWidget(par, 0, 0);
    g->addWidget(spRadioGruppe(this, "\"Spiker\" inne i grupper", "Automatisk retting", spiker_), 0, 1);

    auto* kryss = spRadioGruppe(this, "Kryssende grupper", "Rett bueskjæring", kryssing_);
    // The cast holds because spRadioGruppe gives its box a QVBoxLayout. Widgets added to it move
    // from the dialog to the box.
    auto* kryssL = static_cast<QVBoxLayout*>(kryss->layout());
    kryssL->addWidget(egen_);
    auto* distEtikett = new QLabel(QStringLiteral("Maks avstand:"), kryss);
    auto* tverrEtikett = new QLabel(QStringLiteral("Maks tverravvik:"), kryss);
    setItemId(distEtikett, 13746);
    setItemId(tverrEtikett, 13747);
    auto* dl = new QHBoxLayout;
    dl->addWidget(distEtikett);
    dl->addWidget(dist_);
    kryssL->addLayout(dl);
    auto* tl = new QHBoxLayout;
    tl->addWidget(tverrEtikett);
    tl->addWidget(tverr_);
    kryssL->addLayout(tl);
    g->addWidget(kryss, 1, 0);

    auto* doble = spRadioGruppe(this, "Doble punkt", "Automatisk retting", doble_);
    static_cast<QVBoxLayout*>(doble->layout())->addWidget(spFelt(doble, "Søkeradius:", sokeradius_));
    g->addWidget(doble, 1, 1);

    auto* valg = new QVBoxLayout;
    valg->addWidget(rapport_);
    valg->addWidget(nullstill_);
    valg->addWidget(zozo_);
    valg->addWidget(utvalg_);
    // The hidden box still carries ZozoTilUtvalg from visVerdier to lesVerdier, so a stored choice
    // passes through the dialog even though the user cannot see it.
    utvalg_->setVisible(false);
    utvalg_->setEnabled(false);
    g->addLayout(valg, 2, 0);

    g->addLayout(KpKnapperad(*this, QStringLiteral("Start"), QStringLiteral("Avbryt")), 2, 1);
    // Every keystroke in the search radius reads the fields again.
    connect(sokeradius_, &QLineEdit::textEdited, this, [this] { sokeradiusEndret(); });

    // Setting text from code sends no textEdited, so filling the fields here does not start
    // sokeradiusEndret.
    visVerdier(*verdier_);
}

void dlgKpSmaapol::visVerdier(const KpSmaapolVerdier& v)
{
    spVelg(kryssing_, v.ModusKryssing);
    spVelg(parallell_, v.ModusParallell);
    spVelg(spiker_, v.ModusSpiker);
    spVelg(doble_, v.ModusDoblePkt);
    vinkel_->setText(QString::number(v.MaksVinkel, 'f', 2));
    dist_->setText(QString::number(v.KryssingDist, 'f', 2));
    tverr_->setText(QString::number(v.KryssingTverr, 'f', 4));
    // While the user types in the search radius this method runs at each keystroke; rewriting the
    // field then would turn a typed 1 into 1.00 and disturb the typing.
    if (!sokeradius_->hasFocus())
        sokeradius_->setText(QString::number(v.SokeradiusDoble, 'f', 2));
    egen_->setChecked(v.KunEgenkryssing != 0);
    rapport_->setChecked(v.LagRapport != 0);
    nullstill_->setChecked(v.NullstillArbeidsliste != 0);
    zozo_->setChecked(v.RapportZozo != 0);
    utvalg_->setChecked(v.ZozoTilUtvalg != 0);
}

// Reading stops at the first field without a number, so after false the values may be partly
// filled and must not be used. The modes and switches are read after the four numbers, since they
// cannot fail.
bool dlgKpSmaapol::lesVerdier(KpSmaapolVerdier& v)
{
    // Into the caller's copy, which is dropped when a field holds no number.
    if (!KpLesTall(*vinkel_, v.MaksVinkel) || !KpLesTall(*dist_, v.KryssingDist) ||
        !KpLesTall(*tverr_, v.KryssingTverr) || !KpLesTall(*sokeradius_, v.SokeradiusDoble))
        return false;
    v.ModusKryssing = spValgt(kryssing_);
    v.ModusParallell = spValgt(parallell_);
    v.ModusSpiker = spValgt(spiker_);
    v.ModusDoblePkt = spValgt(doble_);
    v.KunEgenkryssing = egen_->isChecked();
    v.LagRapport = rapport_->isChecked();
    v.NullstillArbeidsliste = nullstill_->isChecked();
    v.RapportZozo = zozo_->isChecked();
    v.ZozoTilUtvalg = utvalg_->isChecked();
    return true;
}

// With a search radius other than 0 double points cannot be removed: the
// removal choice goes off and a mode of 2 becomes 1.
void dlgKpSmaapol::sokeradiusEndret()
{
    // The stored values are not touched here; the changed mode lives in the controls until OK.
    KpSmaapolVerdier v = *verdier_;
    // A half-typed entry that is no number, or a radius of 0, changes nothing. With 0.05 in the
    // field and mode 2, the mode becomes 1 and "Påvis" is checked.
    if (!lesVerdier(v) || v.SokeradiusDoble == 0.0)
        return;
    enableItem(kSpDoble[2], false);
    if (v.ModusDoblePkt == 2)
        v.ModusDoblePkt = 1;
    visVerdier(v);
}

void dlgKpSmaapol::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        static const char16_t* const kryss[3] = {u"KryssingOverses", u"KryssingPåvises", u"KryssingRetting"};
        Registrer(kryssing_[k], kSpKryssing[i], kryss[i]);
    }
    Registrer(dist_, kSpDist, u"KryssingDist");
    Registrer(tverr_, kSpTverr, u"KryssingTverr");
    Registrer(egen_, kSpEgen, u"KunEgenkryssing");
    static const char16_t* const par[3] = {u"ParallelleOverses", u"ParallellePåvises", u"ParallelleRettes"};
    static const char16_t* const spi[3] = {u"SpikerOverses", u"SpikerPåvises", u"SpikerRettes"};
    static const char16_t* const dob[3] = {u"DobleOverses", u"DoblePåvises", u"DobleRettes"};
    for (int i = 0; i < 3; ++i)
        Registrer(parallell_[static_cast<size_t>(i)], kSpParallell[i], par[i]);
    for (int i = 0; i < 3; ++i)
        Registrer(spiker_[static_cast<size_t>(i)], kSpSpiker[i], spi[i]);
    for (int i = 0; i < 3; ++i)
        Registrer(doble_[static_cast<size_t>(i)], kSpDoble[i], dob[i]);
    Registrer(sokeradius_, kSpSokeradius, u"SøkeradiusDoble");
    Registrer(vinkel_, kSpVinkel, u"Vinkel");
    Registrer(rapport_, kSpRapport, u"RapportArbeidsliste");
    Registrer(zozo_, kSpZozo, u"RapportZozo");
    Registrer(utvalg_, kSpUtvalg, u"ZozoTilUtvalg");
    Registrer(nullstill_, kSpNullstill, u"NullstillArbeidsliste");
    // Only "Overse" and "Påvis" can be chosen; a stored mode 2 is shown and
    // kept.
    for (int id : {kSpParallell[2], kSpSpiker[2], kSpDoble[2], kSpKryssing[2], kSpDist, kSpTverr})
        enableItem(id, false);
    // Applies the radius rule to the stored values from the start: a stored mode 2 for double
    // points stays only if the radius is 0.
    sokeradiusEndret();
    SpillAvKontroller();
}

void dlgKpSmaapol::onOk()
{
    // Starting from the stored values and assigning the whole copy at the end keeps a failed read
    // from leaving a mix of old and new.
    KpSmaapolVerdier v = *verdier_;
    if (!lesVerdier(v)) {
        // lesVerdier does not tell which field failed, so no field is passed on.
        Tallfeil(nullptr);
        return;
    }
    // All four fields have been read by now, so formatting them does not affect what is stored.
    for (cEditDesimalTall* f : {vinkel_, dist_, tverr_, sokeradius_})
        f->Formater();
    *verdier_ = v;
    cKovlaDialog::onOk();
}
