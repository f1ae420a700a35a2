/*
 * Lets the user set up a comparison of data files and choose which property names to overlook or
 * to use alone. The settings travel from the caller's struct through vis() to the controls, and
 * back in onOk once the tolerance and the number of names have passed. The names live as free text
 * in one field, and SamOrd and SamTekst convert between that text and a word list. LeggTilLinjer
 * opens a second dialog, which appends picked names to a copy of the text. Nothing but onOk writes
 * to the struct, which must outlive the dialog.
 */
#include "dlgKtrlSamSFiler.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "cEditTall.h"
#include "HL_Melding.h"
#include "KontrollMeldinger.h"
#include "UT_Tekst.h"

namespace {

constexpr int samInfo = 13340;
constexpr int samGinfo = 13337, samPinfo = 13335, samKp = 13336, samHoyde = 13338, samDybde = 13339;
constexpr int samAnf = 13331, samNull = 13332, samStjerne = 13333, samTre = 13334;
constexpr int samToleranse = 13828, samOverse = 13375, samBrukKun = 13376, samLinjer = 13733;
constexpr int samLeggTil = 13734, samNullstill = 13351, samListe = 13737;

QString samQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

bool samTall(QLineEdit* e, double* v)
{
    return LesFeltDesimal(e->text(), *v);
}

} // namespace

// Runs of blanks, tabs and line breaks count as one separator, so no empty words come out. For "AB
// CD\r\n" the first word is 0 to 2 and the second 4 to 6; the search from 6 finds only separators
// and ends the loop. Empty text gives an empty list.
std::vector<std::u16string> SamOrd(std::u16string_view tekst)
{
    std::vector<std::u16string> ord;
    size_t i = 0;
    while (i < tekst.size()) {
        const size_t a = tekst.find_first_not_of(u" \r\n\t", i);
        if (a == tekst.npos)
            break;
        const size_t b = tekst.find_first_of(u" \r\n\t", a);
        ord.emplace_back(tekst.substr(a, b == tekst.npos ? tekst.npos : b - a));
        i = b == tekst.npos ? tekst.size() : b;
    }
    return ord;
}

// Puts a line break after every word, the last one included, so that more lines can be appended
// directly. SamOrd gives the same words back as long as none is empty or contains white space.
std::u16string SamTekst(const std::vector<std::u16string>& ord)
{
    std::u16string s;
    for (const auto& o : ord)
        s += o + u"\r\n";
    return s;
}

// The comparison is turned round for descending order. Names that UT_SammenlignI finds equal keep
// their order and are not merged.
void SamSorterSynkende(std::vector<std::u16string>& linjer)
{
    std::stable_sort(linjer.begin(), linjer.end(),
                     [](const std::u16string& a, const std::u16string& b) { return UT_SammenlignI(a, b) > 0; });
}

// The names in funnet that are not yet words of the text, in their original order. The match is
// exact, so "kp" is still offered when the text holds "KP".
std::vector<std::u16string> SamNyeNavn(const std::vector<std::u16string>& funnet, std::u16string_view tekst)
{
    const std::vector<std::u16string> har = SamOrd(tekst);
    std::vector<std::u16string> ut;
    for (const auto& n : funnet)
        if (std::find(har.begin(), har.end(), n) == har.end())
            ut.push_back(n);
    return ut;
}

dlgKtrlSamSFiler::dlgKtrlSamSFiler(cSammenligning* gruppe, std::function<std::vector<std::u16string>()> hentNavn,
                                   QWidget* forelder)
    : cKovlaDialog(forelder), gruppe_(gruppe), hentNavn_(std::move(hentNavn)),
      info_(new QCheckBox(QStringLiteral("Legg inn info om endringer i framgrunnsfila (ENDRET E/N/S)"), this)),
      anf_(new QCheckBox(QString::fromUtf8("Anførseltegn i gruppeinformasjonen  \"   \""), this)),
      null_(new QCheckBox(QStringLiteral("Null bakerst etter komma  (  .560)"), this)),
      stjerne_(new QCheckBox(QStringLiteral("Siste stjerne i KVALITET"), this)),
      tre_(new QCheckBox(QString::fromUtf8("Bruk kun 3 koordinater for å sammenligne \ngrupper (første, midtre og siste koord)."), this)),
      toleranse_(new QLineEdit(this)),
      overse_(new QRadioButton(QStringLiteral("Overse disse egenskapstypene"), this)),
      brukKun_(new QRadioButton(QStringLiteral("Bruk kun disse egenskapstypene"), this)),
      linjer_(new QPlainTextEdit(this))
{
    // Adds the message texts to the table; repeated calls do nothing, so every dialog can make it.
    KontrollMeldinger();
    setWindowTitle(QStringLiteral("Sammenlign datafiler"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QString::fromUtf8(
        "\n     Kommandoen trenger minst en fil i bakgrunn og en fil i framgrunn.\n     Informasjon om endringer "
        "kan legges i framgrunnsfila eller vises\n     med kommandoen  'Vis/Arbeidsliste' - Kontroll-sammenlign "
        "datafiler"), this));
    lay->addWidget(info_);
    auto* midt = new QHBoxLayout;
    auto* kontr = new QGroupBox(QStringLiteral("Kontroller"), this);
    auto* kl = new QVBoxLayout(kontr);
    // The order of these five fixes the indexes in kontroller_. The arrays in vis() and
    // OnInitDialog and the assignments in onOk rely on it, so a new check must be added in all of
    // them.
    for (const char* t : {"Gruppeinformasjon", "Punktinformasjon", "Knutepunkt (KP)", "Høyde", "Dybde"}) {
        kontroller_.push_back(new QCheckBox(QString::fromUtf8(t), kontr));
        kl->addWidget(kontroller_.back());
    }
    midt->addWidget(kontr);
    auto* overse = new QGroupBox(QStringLiteral("Overse"), this);
    auto* ol = new QVBoxLayout(overse);
    ol->addWidget(anf_);
    ol->addWidget(null_);
    ol->addWidget(stjerne_);
    midt->addWidget(overse);
    lay->addLayout(midt);
    lay->addWidget(tre_);
    auto* tl = new QHBoxLayout;
    tl->addWidget(new QLabel(QStringLiteral("Toleranse koordinat:"), this));
    tl->addWidget(toleranse_);
    tl->addWidget(new QLabel(QStringLiteral("m"), this));
    tl->addStretch();
    lay->addLayout(tl);
    auto* gi = new QGroupBox(QStringLiteral("Gruppeinformasjon"), this);
    auto* gl = new QGridLayout(gi);
    // Adding them to the grid makes gi the parent of both radio buttons, so they exclude each
    // other there.
    gl->addWidget(overse_, 0, 0);
    gl->addWidget(brukKun_, 1, 0);
    auto* leggTil = new QPushButton(QStringLiteral("Legg til linjer"), gi);
    gl->addWidget(leggTil, 2, 0, Qt::AlignTop);
    gl->addWidget(linjer_, 0, 1, 3, 1);
    lay->addWidget(gi);
    auto* knapper = new QHBoxLayout;
    auto* nullstill = new QPushButton(QStringLiteral("Nullstill brytere"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    knapper->addWidget(nullstill);
    knapper->addStretch();
    knapper->addWidget(ok);
    knapper->addWidget(avbryt);
    lay->addLayout(knapper);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(leggTil, samLeggTil);
    bindCommand(nullstill, samNullstill);
    // The text field has no override of its own for losing focus, so the dialog listens in
    // eventFilter.
    linjer_->installEventFilter(this);
}

// Fills the controls from the struct and leaves the struct untouched. The array below must follow
// the order in which the constructor filled kontroller_.
void dlgKtrlSamSFiler::vis()
{
    const cSammenligning& g = *gruppe_;
    info_->setChecked(g.InfoEndringer != 0);
    const int32_t k[] = {g.KontrollerGinfo, g.KontrollerPinfo, g.KontrollerKp, g.KontrollerHoyde, g.KontrollerDybde};
    for (size_t i = 0; i < kontroller_.size(); ++i)
        kontroller_[i]->setChecked(k[i] != 0);
    anf_->setChecked(g.OverseAnfTegn != 0);
    null_->setChecked(g.OverseNullEtterKomma != 0);
    stjerne_->setChecked(g.OverseSisteStjerne != 0);
    tre_->setChecked(g.BrukTreKoord != 0);
    (g.BrukAvGiLin ? brukKun_ : overse_)->setChecked(true);
    toleranse_->setText(QString::number(g.Toleranse));
    // The stored count is limited before it is used as a range: -1 shows no names, and a count
    // above kMaksOverseGi stops at that limit.
    std::vector<std::u16string> l(g.OverseGi.begin(), g.OverseGi.begin() + std::clamp<int16_t>(g.AntOverseGi, 0, kMaksOverseGi));
    linjer_->setPlainText(samQ(SamTekst(l)));
}

void dlgKtrlSamSFiler::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The stored settings are in the controls before SpillAvKontroller runs, so whatever that call
    // sets is not overwritten by them.
    vis();
    Registrer(info_, samInfo, u"InfoEndringer");
    Registrer(anf_, samAnf, u"OverseAnforselTegn");
    Registrer(null_, samNull, u"OverseNullEtterKomma");
    Registrer(stjerne_, samStjerne, u"OverseSisteStjerne");
    const int ider[] = {samGinfo, samPinfo, samKp, samHoyde, samDybde};
    const char16_t* navn[] = {u"KontrollerGinfo", u"KontrollerPinfo", u"KontrollerKp", u"KontrollerHøyde", u"KontrollerDybde"};
    for (size_t i = 0; i < kontroller_.size(); ++i)
        Registrer(kontroller_[i], ider[i], navn[i]);
    Registrer(tre_, samTre, u"BrukTreKoord");
    Registrer(overse_, samOverse, u"OverseGiLin");
    Registrer(brukKun_, samBrukKun, u"BrukKunGiLin");
    Registrer(linjer_, samLinjer, u"OverseGi");
    Registrer(toleranse_, samToleranse, u"Toleranse");
    SpillAvKontroller();
}

// Rewrites the field with one name per line: "AB CD" becomes two lines, and blank lines disappear.
// The text then ends with a line break, which LeggTilLinjer builds on.
void dlgKtrlSamSFiler::Ordne()
{
    linjer_->setPlainText(samQ(SamTekst(SamOrd(linjer_->toPlainText().toStdU16String()))));
}

bool dlgKtrlSamSFiler::eventFilter(QObject* o, QEvent* e)
{
    // The event is only observed; it still goes to the base class, so the field handles its loss
    // of focus as usual.
    if (o == linjer_ && e->type() == QEvent::FocusOut)
        Ordne();
    return cKovlaDialog::eventFilter(o, e);
}

// Works on a local copy that the inner dialog extends on OK; after Cancel the same text is put
// back. The copy must be empty or end with a line break, or the first picked name would join the
// last word. Ordne leaves it that way when the field loses focus.
void dlgKtrlSamSFiler::LeggTilLinjer()
{
    std::u16string tekst = linjer_->toPlainText().toStdU16String();
    // The callback may be empty, and then the list to pick from is empty too.
    std::vector<std::u16string> navn = hentNavn_ ? hentNavn_() : std::vector<std::u16string>{};
    dlgGinfoLinjer d(&tekst, SamNyeNavn(navn, tekst), nullptr);
    d.exec();
    linjer_->setPlainText(samQ(tekst));
}

// Changes the controls only, so Cancel still keeps the stored settings. The three-coordinate
// switch, the tolerance and the choice between overlooking and using the names are left as they
// are.
void dlgKtrlSamSFiler::Nullstill()
{
    anf_->setChecked(true);
    null_->setChecked(true);
    stjerne_->setChecked(true);
    info_->setChecked(false);
    for (QCheckBox* k : kontroller_)
        k->setChecked(true);
    linjer_->clear();
}

// Handles the two buttons that belong to this dialog; OK and Cancel are bound to the standard ids
// and go to the base class.
void dlgKtrlSamSFiler::onCommand(int id, int varsel)
{
    if (id == samLeggTil) {
        LeggTilLinjer();
        return;
    }
    if (id == samNullstill) {
        Nullstill();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgKtrlSamSFiler::onOk()
{
    double tol = 0;
    if (!samTall(toleranse_, &tol)) {
        Tallfeil(toleranse_);
        return;
    }
    std::vector<std::u16string> ord = SamOrd(linjer_->toPlainText().toStdU16String());
    // Too many names stops the OK with the dialog still open and the text intact. The limit in the
    // message is a literal, so it does not follow a change of kMaksOverseGi.
    if (ord.size() > static_cast<size_t>(kMaksOverseGi)) {
        HL_ModulMelding(u"KONTROLL", 6, u"", u"20");
        return;
    }
    // Starts from a copy, so members without a control keep their values, and the caller's struct
    // is replaced in one assignment at the end.
    cSammenligning g = *gruppe_;
    g.InfoEndringer = info_->isChecked();
    g.OverseAnfTegn = anf_->isChecked();
    g.OverseNullEtterKomma = null_->isChecked();
    g.OverseSisteStjerne = stjerne_->isChecked();
    g.KontrollerGinfo = kontroller_[0]->isChecked();
    g.KontrollerPinfo = kontroller_[1]->isChecked();
    g.KontrollerKp = kontroller_[2]->isChecked();
    g.KontrollerHoyde = kontroller_[3]->isChecked();
    g.KontrollerDybde = kontroller_[4]->isChecked();
    g.BrukTreKoord = tre_->isChecked();
    g.BrukAvGiLin = brukKun_->isChecked();
    g.Toleranse = tol;
    // When quotation marks are to be overlooked, they are removed from the names as well: "AB" in
    // quotes is stored as AB. This comes before the sorting, since a leading mark would otherwise
    // affect the order.
    if (g.OverseAnfTegn)
        for (auto& o : ord)
            std::erase(o, u'"');
    SamSorterSynkende(ord);
    g.AntOverseGi = static_cast<int16_t>(ord.size());
    // Slots past the last name are emptied, so names from an earlier, longer list don't linger.
    // With two names, index 2 and up become empty strings.
    for (size_t i = 0; i < g.OverseGi.size(); ++i)
        g.OverseGi[i] = i < ord.size() ? ord[i] : std::u16string();
    *gruppe_ = g;
    cKovlaDialog::onOk();
}

// Keeps a pointer to the caller's text, which must live until the dialog has closed.
dlgGinfoLinjer::dlgGinfoLinjer(std::u16string* tekst, std::vector<std::u16string> navn, QWidget* forelder)
    : cKovlaDialog(forelder), tekst_(tekst), liste_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Velg egenskaper"));
    // Each click marks or unmarks a line without touching the others.
    liste_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const auto& n : navn)
        liste_->addItem(samQ(n));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QString::fromUtf8("Merk linjer for å legge til egenskaper"), this));
    lay->addWidget(liste_);
    lay->addWidget(LagOkAvbryt(true));
}

void dlgGinfoLinjer::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(liste_, samListe, u"VisGiLin");
    SpillAvKontroller();
}

void dlgGinfoLinjer::onOk()
{
    // Marked names are appended in list order, not in the order they were clicked, each with its
    // own line break. With none marked the text stays the same.
    for (int i = 0; i < liste_->count(); ++i)
        if (liste_->item(i)->isSelected())
            *tekst_ += liste_->item(i)->text().toStdU16String() + u"\r\n";
    cKovlaDialog::onOk();
}
