/*
 * Turns a typed text into a zoom target. dlgTegnSok lets the text decide which portal search to
 * run, then lists the hits in dlgTegnSokRes, whose chosen row number indexes the hits of the
 * answer. Both dialogs hold a reference to the same cSokMaal, which the caller must keep alive:
 * the hit dialog writes the scale first, and taTreff writes the point afterwards. A failed search,
 * a cancelled list or a point that cannot be converted leaves the search dialog open.
 */
#include "dlgTegnSok.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "CLagAdmin.h"
#include "Landsformel.h"
#include "PaskoTilgang.h"
#include "Portal.h"
#include "Soketekst.h"
#include "UT_Format.h"
#include "UiThread.h"
#include "dlgFilWmsRedAdr.h"

namespace {

constexpr int kTsTekst = 14000, kTsSok = 14001, kTsListe = 14003, kTsMaalestokk = 14002;

QString tsQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

void tsMelding(std::u16string_view tekst)
{
    VisWebMelding(u"Søk", tekst, plat::NotifyKind::Warning);
}

// Accepts 1-8, 21-26, 31-36, 50, 53, 54 and 84; 0 or 27, for instance, is refused. Only the
// address search asks this; the property search has its own test on the coordinates.
bool tsKjentSystem(int32_t k)
{
    return (k >= 1 && k <= 8) || (k >= 21 && k <= 26) || (k >= 31 && k <= 36) || k == 50 || k == 53 || k == 54 ||
           k == 84;
}

} // namespace

// ---- dlgTegnSokRes ----

dlgTegnSokRes::dlgTegnSokRes(const std::vector<std::pair<QString, double>>& kolonner,
                             const std::vector<std::vector<QString>>& rader, cSokMaal& maal, QWidget* forelder)
    : cKovlaDialog(forelder), maal_(maal), rader_(rader)
{
    setWindowTitle(QStringLiteral("Valg av sted"));
    liste_ = new cAndelTabell(this, kolonner);
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setMinimumSize(560, 220);
    // Starts from the scale already in the target, which is 1000 unless the caller has set
    // another.
    maalestokk_ = new QLineEdit(QString::number(maal.maalestokk), this);
    maalestokk_->setMaximumWidth(90);
    auto* bruk = new QPushButton(QStringLiteral("Bruk"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bruk->setDefault(true);
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(QStringLiteral("Målestokk: 1:"), this));
    rad->addWidget(maalestokk_);
    rad->addStretch();
    rad->addWidget(bruk);
    rad->addWidget(avbryt);
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(liste_, 1);
    hoved->addLayout(rad);
    setItemId(liste_, kTsListe);
    setItemId(maalestokk_, kTsMaalestokk);
    bindCommand(bruk, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
}

void dlgTegnSokRes::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Table row n has to be rader_[n], as Valgt() is used to index the hits; emptying the table
    // first keeps the two in step.
    liste_->setRowCount(0);
    for (const auto& r : rader_) {
        const int n = liste_->rowCount();
        liste_->insertRow(n);
        for (size_t k = 0; k < r.size(); ++k) {
            auto* c = new QTableWidgetItem(r[k]);
            // Leaving out ItemIsEditable keeps the hits from being typed over.
            c->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            liste_->setItem(n, static_cast<int>(k), c);
        }
    }
    liste_->TilpassKolonner();
}

// Several rows can be marked, but one place is taken: the last marked row wins, so rows 2 and 5
// give 5. Only column 0 is looked at.
void dlgTegnSokRes::onOk()
{
    int32_t sist = -1;
    for (int r = 0; r < liste_->rowCount(); ++r)
        if (liste_->item(r, 0) && liste_->item(r, 0)->isSelected())
            sist = r;
    // Returning without the base class's onOk keeps the list open and leaves valgt_ at -1.
    if (sist < 0) {
        tsMelding(u"Velg et sted - så går dette fint..");
        return;
    }
    valgt_ = sist;
    // The digits at the start; what follows them is left.
    const std::string m = maalestokk_->text().trimmed().toStdString();
    maal_.maalestokk = std::atoi(m.c_str());
    cKovlaDialog::onOk();
}

// ---- dlgTegnSok ----

dlgTegnSok::dlgTegnSok(cSokMaal& maal, QWidget* forelder) : cKovlaDialog(forelder), maal_(maal)
{
    setWindowTitle(QStringLiteral("Søk"));
    tekst_ = new QLineEdit(this);
    tekst_->setMinimumWidth(230);
    auto* sok = new QPushButton(QStringLiteral("Søk"), this);
    sok->setDefault(true);
    auto* rad = new QHBoxLayout;
    rad->addWidget(tekst_, 1);
    rad->addWidget(sok);
    auto* hoved = new QVBoxLayout(this);
    hoved->addLayout(rad);
    hoved->addWidget(new QLabel(QStringLiteral("Eks: Hamar, Grensen 8 eller 3802-429/1/18"), this));
    setItemId(tekst_, kTsTekst);
    setItemId(sok, kTsSok);
    bindCommand(sok, kTsSok);
}

// A function in kjorTreff replaces the modal run. It has to return the same codes as execDialog,
// since Sok compares the result with Ok.
int dlgTegnSok::kjor(dlgTegnSokRes& d)
{
    return kjorTreff ? kjorTreff(d) : plat::qt::execDialog(d);
}

bool dlgTegnSok::taTreff(int32_t koordsys, double nord, double ost)
{
    const CLagAdmin* admin = HentLagAdmin();
    // The target system comes from arbeidssystem when it is set, then from the layer
    // administration; with neither, the hit's own system is used and source and target are the
    // same.
    const int16_t til = arbeidssystem ? arbeidssystem() : admin ? admin->HentKoordsys() : static_cast<int16_t>(koordsys);
    // Works on copies, so maal_ keeps its old point when the conversion fails. The conversion
    // takes east before north and returns an empty text on success.
    double n = nord, o = ost;
    // A point that cannot be moved is reported there; the search stays.
    if (!TransformerMedLandsformel(&o, &n, nullptr, 1, static_cast<int16_t>(koordsys), til).empty())
        return false;
    maal_.nord = n;
    maal_.ost = o;
    return true;
}

bool dlgTegnSok::Sok()
{
    const cSoketekst s = TolkSoketekst(tekst_->text().toStdU16String());
    switch (s.type) {
    case SokType::Stedsnavn: {
        const cStedsnavnSvar svar = SokStedsnavn(s.tekst, u"");
        // Only a negative count ends the search here; with zero hits the list is still opened.
        if (svar.antall() < 0)
            return false;
        std::vector<std::vector<QString>> rader;
        for (const auto& t : svar.treff)
            rader.push_back({tsQ(t.skrivemaate), tsQ(t.kommunenavn), tsQ(t.navneobjekttype)});
        // Text k of a row lands in column k, so the titles must follow the order in which the row
        // texts were pushed.
        dlgTegnSokRes d({{QStringLiteral("Navn"), 1.0 / 3}, {QStringLiteral("Kommune"), 1.0 / 3},
                         {QStringLiteral("Navnetype"), 1.0 / 3}},
                        rader, maal_, this);
        // Both tests are needed: kjorTreff may answer Ok without a row being chosen, and -1 cast
        // to size_t would index far outside the hits.
        if (kjor(d) != plat::qt::dialog::Ok || d.Valgt() < 0)
            return false;
        const cStedsnavnTreff& t = svar.treff[static_cast<size_t>(d.Valgt())];
        if (!taTreff(t.koordsys, t.nord, t.ost))
            return false;
        break;
    }
    case SokType::Adresse: {
        const cAdresseSvar svar = SokAdresse(s.tekst, s.husnummer, 0);
        if (svar.antall() < 0)
            return false;
        std::vector<std::vector<QString>> rader;
        for (const auto& t : svar.treff)
            rader.push_back({tsQ(t.kommunenavn), tsQ(t.adressenavn), QString::number(t.nummer), tsQ(t.bokstav)});
        dlgTegnSokRes d({{QStringLiteral("Kommune"), 0.25}, {QStringLiteral("Gatenavn"), 0.25},
                         {QStringLiteral("Husnummer"), 0.25}, {QStringLiteral("Husbokstav"), 0.25}},
                        rader, maal_, this);
        if (kjor(d) != plat::qt::dialog::Ok || d.Valgt() < 0)
            return false;
        const cAdresseTreff& t = svar.treff[static_cast<size_t>(d.Valgt())];
        // An unlisted system number is reported with its value and never reaches the conversion.
        if (!tsKjentSystem(t.koordsys)) {
            tsMelding(UT_Fmt(u"Ukjent koordinatsystem %d", t.koordsys));
            return false;
        }
        if (!taTreff(t.koordsys, t.nord, t.ost))
            return false;
        break;
    }
    case SokType::Eiendom: {
        const auto& m = s.matrikkel;
        const cEiendomSvar svar = SokEiendom(m[0], m[1], m[2], m[3], m[4]);
        if (svar.antall() < 0)
            return false;
        std::vector<std::vector<QString>> rader;
        for (const auto& t : svar.treff)
            rader.push_back({tsQ(t.kommunenummer), QString::number(t.gardsnummer), QString::number(t.bruksnummer),
                             QString::number(t.festenummer), QString::number(t.seksjonsnummer),
                             t.hovedomraade ? QStringLiteral("Ja") : QStringLiteral("Nei"), tsQ(t.objekttype)});
        dlgTegnSokRes d({{QStringLiteral("Kommunenr"), 0.164}, {QStringLiteral("Gårdsnr"), 0.112},
                         {QStringLiteral("Bruksnr"), 0.112}, {QStringLiteral("Festenr"), 0.112},
                         {QStringLiteral("Seksjonnr"), 0.138}, {QStringLiteral("Hovedområde"), 0.175},
                         {QStringLiteral("Objtype"), 0.263}},
                        rader, maal_, this);
        if (kjor(d) != plat::qt::dialog::Ok || d.Valgt() < 0)
            return false;
        const cEiendomTreff& t = svar.treff[static_cast<size_t>(d.Valgt())];
        // Only both coordinates being 0 counts as a missing point: north 0 with east 500 passes. A
        // system number of 0 or below is refused as well.
        if ((t.nord == 0 && t.ost == 0) || t.koordsys <= 0) {
            tsMelding(u"Valgt eiendom har feil i koordinat");
            return false;
        }
        if (!taTreff(t.koordsys, t.nord, t.ost))
            return false;
        break;
    }
    }
    // Calls the base class directly, because this class's own onOk would start the search once
    // more.
    cKovlaDialog::onOk();
    return true;
}

void dlgTegnSok::onCommand(int id, int varsel)
{
    // The result of Sok can be dropped here, since it closes the dialog itself on success.
    if (id == kTsSok) {
        Sok();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Enter in the field is the search; the dialog closes only with a place.
void dlgTegnSok::onOk()
{
    Sok();
}
