/*
 * Edits how the view shows coordinates, the current group, the status line and linked documents,
 * with values from both cParamDoc and cOppsett. The constructor builds the controls and copies the
 * stored values into them, while OnInitDialog fills the lists, restores their choices and
 * registers the controls. A choice in a list travels as a notification to onCommand, which updates
 * the scales or the coordinate system name. Font, label and the last list positions are kept in
 * members meanwhile, and onOk checks the input before it writes anything to the two objects.
 * Either of them may be null, and its part is then skipped.
 */
#include "dlgVisOppsett.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

#include "DialogMakro.h"
#include "Epsg.h"
#include "Notify.h"
#include "cEditTall.h"
#include "cOppsett.h"
#include "cParamDoc.h"

namespace {

QString voppQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Converts one code unit at a time, so the length stays the same and the limit checked on OK still
// holds for the stored name.
std::u16string voppStore(std::u16string s)
{
    for (char16_t& c : s)
        c = QChar(c).toUpper().unicode();
    return s;
}

// Padding to three places makes the text order of the codes agree with their number order up to
// 999: " 62" sorts before "100", where "62" would come after it. Lookups in the list must use the
// same padded form.
QString voppKode(int32_t k)
{
    char b[16];
    std::snprintf(b, sizeof b, "%3d", k);
    return QString::fromLatin1(b);
}

} // namespace

// The second value is the scale's denominator divided by 100, so 1:5000 gives 50. Series 1 and 3
// share one list, which lets a scale keep its position when the user changes between them. An
// unknown series, or -1 for none, gives an empty list.
std::vector<std::pair<std::u16string, int32_t>> VisOppsettMaalestokker(int32_t serie)
{
    if (serie == 1 || serie == 3)
        return {{u"1:500", 5}, {u"1:1000", 10}, {u"1:2000", 20}, {u"1:5000", 50}, {u"1:10000", 100}, {u"1:20000", 200}};
    if (serie == 2)
        return {{u"1:50000", 500}};
    return {};
}

// Both Gavlo members start from the same mode, and gavloValgt_ changes only on OK, so without OK
// it still equals the starting state.
dlgVisOppsett::dlgVisOppsett(cParamDoc* doc, cOppsett* oppsett, const EpsgKatalog* katalog, int16_t gavloModus,
                             QWidget* forelder)
    : cKovlaDialog(forelder), doc_(doc), oppsett_(oppsett), katalog_(katalog), gavloStart_(gavloModus == 1),
      gavloValgt_(gavloModus == 1)
{
    setWindowTitle(QStringLiteral("Visningsoppsett"));
    auto* lay = new QVBoxLayout(this);

    auto* mus = new QGroupBox(QStringLiteral("Koordinat-mus"), this);
    auto* ml = new QGridLayout(mus);
    serie_ = new QComboBox(mus);
    mstk_ = new QComboBox(mus);
    koordsys_ = new QComboBox(mus);
    koordNavn_ = new QLineEdit(mus);
    koordNavn_->setReadOnly(true);
    ml->addWidget(new QLabel(QStringLiteral("Kartserie:"), mus), 0, 0);
    ml->addWidget(serie_, 0, 1, 1, 2);
    ml->addWidget(new QLabel(QStringLiteral("Målestokk:"), mus), 1, 0);
    ml->addWidget(mstk_, 1, 1, 1, 2);
    ml->addWidget(new QLabel(QStringLiteral("Koordinatsystem:"), mus), 2, 0);
    ml->addWidget(koordsys_, 2, 1);
    ml->addWidget(koordNavn_, 2, 2);
    ml->setColumnStretch(2, 1);
    lay->addWidget(mus);

    auto* akt = new QGroupBox(QStringLiteral("Visning av aktuell gruppe:"), this);
    auto* al = new QGridLayout(akt);
    varig_ = new QRadioButton(QStringLiteral("Vis varig"), akt);
    gittTid_ = new QRadioButton(QStringLiteral("Vis gitt tid (sek):"), akt);
    sekunder_ = new QLineEdit(akt);
    // Seconds with a decimal comma or a point, read and checked on OK.
    sekunder_->setMaximumWidth(80);
    flate_ = new QCheckBox(QStringLiteral("Vis flate heldekkende"), akt);
    zoom_ = new QCheckBox(QStringLiteral("Zoom inn på valgt gruppe: Største målestokk:"), akt);
    zoomMstk_ = new QLineEdit(akt);
    // The validator limits what can be typed, but an empty field passes it, so onOk reads the
    // number again.
    zoomMstk_->setValidator(new QIntValidator(1, 100000000, zoomMstk_));
    zoomMstk_->setMaximumWidth(80);
    panorer_ = new QCheckBox(QStringLiteral("Panorer til valgt punkt"), akt);
    husk_ = new QCheckBox(QStringLiteral("Husk valg varig"), akt);
    al->addWidget(varig_, 0, 0);
    al->addWidget(gittTid_, 1, 0);
    al->addWidget(sekunder_, 1, 1);
    al->addWidget(flate_, 2, 0, 1, 2);
    al->addWidget(zoom_, 3, 0);
    al->addWidget(zoomMstk_, 3, 1);
    al->addWidget(panorer_, 4, 0, 1, 2);
    al->addWidget(husk_, 5, 0, 1, 2);
    al->setColumnStretch(2, 1);
    lay->addWidget(akt);

    auto* sl = new QGroupBox(QStringLiteral("Gruppeinformasjon på statuslinjen:"), this);
    auto* sll = new QGridLayout(sl);
    status_ = new QLineEdit(sl);
    visNavn_ = new QCheckBox(QStringLiteral("Vis egenskapsnavnet"), sl);
    sll->addWidget(new QLabel(QStringLiteral("Egenskapsnavn, (* / ..navn):"), sl), 0, 0);
    sll->addWidget(status_, 0, 1);
    sll->addWidget(visNavn_, 1, 0, 1, 2);
    lay->addWidget(sl);

    gavlo_ = new QCheckBox(QStringLiteral("Sletta Gavlo-gruppe er synlig"), this);
    lay->addWidget(gavlo_);

    auto* dok = new QGroupBox(QStringLiteral("Tilknyttet dokument:"), this);
    auto* dl = new QGridLayout(dok);
    link_ = new QLineEdit(dok);
    dl->addWidget(new QLabel(QStringLiteral("Egenskapsnavn for link:"), dok), 0, 0);
    dl->addWidget(link_, 0, 1);
    lay->addWidget(dok);

    auto* knapper = LagOkAvbryt(false);
    // A button with the action role does not close the dialog; it opens the font choice through
    // its own connection.
    auto* font = knapper->addButton(QStringLiteral("&Velg font"), QDialogButtonBox::ActionRole);
    setItemId(font, 10003);
    lay->addWidget(knapper);

    // A choice in a list goes as its notification, as a macro's choice does.
    QObject::connect(serie_, &QComboBox::activated, this, [this] { Varsle(11078, kVarselValgEndret); });
    QObject::connect(mstk_, &QComboBox::activated, this, [this] { Varsle(11077, kVarselValgEndret); });
    QObject::connect(koordsys_, &QComboBox::activated, this, [this] { Varsle(13992, kVarselValgEndret); });
    // Both buttons are connected and both handlers look at gittTid_, so the seconds field follows
    // that button whichever of the two was switched.
    QObject::connect(varig_, &QRadioButton::toggled, sekunder_, [this] { sekunder_->setEnabled(gittTid_->isChecked()); });
    QObject::connect(gittTid_, &QRadioButton::toggled, sekunder_, [this] { sekunder_->setEnabled(gittTid_->isChecked()); });
    QObject::connect(zoom_, &QCheckBox::toggled, zoomMstk_, &QWidget::setEnabled);
    // The font is chosen into the working copy font_ and reaches the document on OK.
    QObject::connect(font, &QPushButton::clicked, this, [this] { VelgFont(this, &font_); });

    // The working values.
    if (doc_) {
        link_->setText(voppQ(doc_->LinkEgenskapsnavn));
        status_->setText(voppQ(doc_->Gruppefelt));
        visNavn_->setChecked(doc_->GruppefeltMedNavn != 0);
        font_ = doc_->Font;
        // These are positions in the lists, not series codes or scales. The lists are still empty
        // here, so the positions wait in the members until OnInitDialog.
        sistSerieIndeks_ = doc_->Kartserie;
        sistMstkIndeks_ = doc_->Maalestokk;
    }
    if (oppsett_) {
        // The connections above are already in place, so checking a button or box here also sets
        // its field, provided the state really changes.
        sekunder_->setText(QString::number(oppsett_->Blinktid));
        (oppsett_->VisVarig ? varig_ : gittTid_)->setChecked(true);
        flate_->setChecked(oppsett_->VisFlateHeldekkende != 0);
        zoom_->setChecked(oppsett_->Zoom != 0);
        zoomMstk_->setText(QString::number(oppsett_->ZoomMstk));
        panorer_->setChecked(oppsett_->PanorerPunkt != 0);
        husk_->setChecked(oppsett_->HuskUtheving != 0);
    }
    gavlo_->setChecked(gavloStart_);
}

// Rebuilds the scale list for the chosen series and picks a scale in it. The two remembered
// positions must still hold the former choice when this runs, so they are updated at the very end.
void dlgVisOppsett::serieEndret()
{
    const int32_t serie = serie_->currentIndex() >= 0 ? serie_->currentData().toInt() : -1;
    mstk_->clear();
    const auto liste = VisOppsettMaalestokker(serie);
    for (const auto& [tekst, data] : liste)
        mstk_->addItem(voppQ(tekst), data);
    // N50, at position 2, has a single scale whose position says nothing in the longer list, so
    // coming from there selects position 3, 1:5000. Between the other two series the scale
    // position is kept: 1:2000 at position 2 stays 1:2000.
    if (serie == 1 || serie == 3)
        mstk_->setCurrentIndex(sistSerieIndeks_ == 2 ? 3 : sistMstkIndeks_);
    else if (serie == 2)
        mstk_->setCurrentIndex(0);
    sistSerieIndeks_ = serie_->currentIndex();
    sistMstkIndeks_ = mstk_->currentIndex();
}

// Looks up the chosen code in the catalogue and shows its name. If the catalogue, the choice or
// the row is lacking, the label and name from before stay as they are.
void dlgVisOppsett::koordsysEndret()
{
    if (!katalog_ || koordsys_->currentIndex() < 0)
        return;
    // The list text is padded with blanks, which are trimmed off before it is read as a number.
    const int32_t kode = koordsys_->currentText().trimmed().toInt();
    int32_t feil = 0;
    EpsgValg* valg = katalog_->LagValg(kode, u"", feil);
    if (!valg)
        return;
    const EpsgOppforing* rad = nullptr;
    if (valg->GetOppforing(rad) && rad) {
        etikett_ = rad->kortnavn;
        QString navn = voppQ(rad->navn);
        navn.remove(QStringLiteral("basert på "));
        koordNavn_->setText(navn);
        // The name's beginning in view, not its end.
        koordNavn_->setCursorPosition(0);
    }
    // Every choice made by LagValg is given back here, after the short name and the name have been
    // copied out of the row.
    EpsgKatalog::SlettValg(valg);
}

void dlgVisOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    serie_->addItem(QStringLiteral("NGO - ØK og teknisk kart"), 1);
    serie_->addItem(QStringLiteral("EUREF89 - ØK og teknisk kart"), 3);
    serie_->addItem(QStringLiteral("N50"), 2);
    // The positions follow the order of the addItem calls above: position 1 holds code 3 and
    // position 2 holds code 2. A stored position outside 0 to 2 shows no series. Changing the
    // order would change what stored positions mean.
    serie_->setCurrentIndex(sistSerieIndeks_ >= 0 && sistSerieIndeks_ < 3 ? sistSerieIndeks_ : -1);
    // Needed besides the connection, because unchecking a box that is already unchecked sends no
    // toggled signal and would leave the field enabled.
    zoomMstk_->setEnabled(zoom_->isChecked());
    {
        // With no series chosen serieEndret sets the remembered position to -1; the stored one is
        // put back in that case.
        const int32_t forrige = sistSerieIndeks_;
        serieEndret();
        if (serie_->currentIndex() < 0)
            sistSerieIndeks_ = forrige;
    }
    koordsys_->clear();
    if (katalog_) {
        size_t pos = 0;
        int16_t kode = 0;
        std::u16string navn;
        int32_t visning = 0;
        katalog_->ForsteOppforing(pos, kode, navn, visning);
        QStringList koder;
        // The first round handles the entry from ForsteOppforing, and NesteOppforing supplies the
        // rest. Entries are kept if visning is 1 or 2 and the code is outside 59 to 66; a code
        // that occurs several times is listed once.
        for (bool mer = true; mer; mer = katalog_->NesteOppforing(pos, kode, navn, visning))
            if ((visning == 1 || visning == 2) && !(kode >= 59 && kode <= 66) && !koder.contains(voppKode(kode)))
                koder << voppKode(kode);
        koder.sort();
        koordsys_->addItems(koder);
    }
    sekunder_->setEnabled(gittTid_->isChecked());
    // The document's own system goes first; the working system from cOppsett steps in when the
    // document has none and its use is switched on.
    int16_t kode = doc_ ? doc_->Koordsys : 0;
    if (kode <= 0 && oppsett_ && oppsett_->BrukArbeidskoordsys)
        kode = oppsett_->Arbeidskoordsys;
    // A code that was left out of the list gives -1 from findText, so nothing is selected and no
    // name is looked up.
    koordsys_->setCurrentIndex(kode > 0 ? koordsys_->findText(voppKode(kode)) : -1);
    if (koordsys_->currentIndex() >= 0)
        koordsysEndret();

    Registrer(mstk_, 11077, u"Målestokk");
    LeggTilDialogKontroll(10003, u"Font");
    Registrer(link_, 11017, u"VisLinkEgenskapsnavn");
    Registrer(status_, 11002, u"Statuslinje");
    Registrer(visNavn_, 11003, u"VisEgenskapsnavn");
    Registrer(zoom_, 11182, u"Zoom");
    Registrer(zoomMstk_, 11183, u"MaksMålestokk");
    Registrer(sekunder_, 11228, u"Utheving");
    Registrer(gittTid_, 13673, u"VisGittTid");
    Registrer(varig_, 13674, u"VisVarig");
    Registrer(flate_, 13711, u"VisFlateHeldekkende");
    Registrer(panorer_, 13713, u"PanorerTilPunkt");
    Registrer(husk_, 13710, u"HuskValgtUtheving");
    Registrer(serie_, 11078, u"Kartserie");
    Registrer(koordsys_, 13992, u"Koordinatsystem");
    Registrer(gavlo_, 13974, u"SlettaGavlogruppeSynlig");
    // Comes after the lists are filled and the controls registered, so that both are in place when
    // it runs.
    SpillAvKontroller();
}

// Handles the changed choice of the three lists and passes everything else on to the base class. A
// new scale is remembered at once, so that serieEndret can keep its position when the series
// changes next.
void dlgVisOppsett::onCommand(int id, int varsel)
{
    if (varsel == kVarselValgEndret && id == 11078)
        serieEndret();
    else if (varsel == kVarselValgEndret && id == 11077)
        sistMstkIndeks_ = mstk_->currentIndex();
    else if (varsel == kVarselValgEndret && id == 13992)
        koordsysEndret();
    else
        cKovlaDialog::onCommand(id, varsel);
}

void dlgVisOppsett::onOk()
{
    // The view keeps the two names in 50-character buffers: a longer name
    // is refused rather than cut.
    for (QLineEdit* f : {link_, status_})
        if (static_cast<size_t>(f->text().size()) > kVisEgenskapMaks) {
            plat::notify({plat::NotifyKind::Warning, u"Visningsoppsett",
                          u"Egenskapsnavnet kan være høyst 49 tegn langt.", plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
            f->setFocus();
            return;
        }
    bool ok2 = false;
    double sek = 0.0;
    // Zero is accepted, and the upper limit is one hour. Text that is no number and a number
    // outside the range lead to the same message.
    const bool ok1 = LesFeltDesimal(sekunder_->text(), sek) && sek >= 0.0 && sek <= 3600.0;
    // The scale must be a number even when the zoom box is off, since ZoomMstk is stored either
    // way.
    const int zm = zoomMstk_->text().toInt(&ok2);
    if (!ok1 || !ok2) {
        plat::notify({plat::NotifyKind::Warning, u"Visningsoppsett", u"Skriv inn et tall.", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        (ok1 ? zoomMstk_ : sekunder_)->setFocus();
        return;
    }
    // All checks are done, so from here on both objects are updated without a way to stop halfway.
    if (doc_) {
        doc_->LinkEgenskapsnavn = voppStore(link_->text().toStdU16String());
        doc_->Gruppefelt = voppStore(status_->text().toStdU16String());
        doc_->GruppefeltMedNavn = visNavn_->isChecked() ? 1 : 0;
        doc_->Kartserie = serie_->currentIndex();
        doc_->Maalestokk = mstk_->currentIndex();
        // With no system selected the document keeps the code it had.
        if (koordsys_->currentIndex() >= 0)
            doc_->Koordsys = static_cast<int16_t>(koordsys_->currentText().trimmed().toInt());
        doc_->KoordsysEtikett = etikett_;
        // Kartserie and Maalestokk above hold list positions, while these two hold the data behind
        // them. The second series with 1:5000 gives positions 1 and 3 but the data 3 and 50; -1
        // stands for no choice.
        doc_->TrcSerie = serie_->currentIndex() >= 0 ? serie_->currentData().toInt() : -1;
        doc_->TrcMstk = mstk_->currentIndex() >= 0 ? mstk_->currentData().toInt() : -1;
        doc_->Font = font_;
        // Called after the new link name and the other document values are in place, as
        // AktiverVisning below is for cOppsett.
        doc_->AktiverLinkVisning();
    }
    if (oppsett_) {
        oppsett_->Blinktid = sek;
        oppsett_->VisVarig = varig_->isChecked() ? 1 : 0;
        oppsett_->VisFlateHeldekkende = flate_->isChecked() ? 1 : 0;
        oppsett_->Zoom = zoom_->isChecked() ? 1 : 0;
        oppsett_->ZoomMstk = zm;
        oppsett_->PanorerPunkt = panorer_->isChecked() ? 1 : 0;
        oppsett_->HuskUtheving = husk_->isChecked() ? 1 : 0;
        oppsett_->AktiverVisning();
    }
    gavloValgt_ = gavlo_->isChecked();
    cKovlaDialog::onOk();
}
