/*
 * Builds the input pages for an extract's area limit and turns what is entered into a region or
 * into parameter texts. The typed rectangle and the typed sheet work out their corners when "Vis"
 * is pressed, settle on one coordinate system and hand a cRegion to the pane. The pointed sheet
 * only keeps a series and a scale for others to read. The other pages send no region: their values
 * leave as texts through HentParametre, and those for area id, project number and LokalId also
 * tell the pane about edits. Starting values are set before the signals are connected, so building
 * a page does not call the pane.
 */
#include "GavloAvgrensSider.h"

#include "FilVerktoy.h"
#include "GavloKoordsys.h"
#include "GavloOmraade.h"
#include "HL_Melding.h"
#include "Hjelpekoordinater.h"
#include "cEditTall.h"
#include "cRegion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <ogr_geometry.h>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kAvgrensMelding = 89;

// Only shows the message, with the page's label in it; the caller must still return by itself
// before any region reaches the pane.
void avgrensSideUlovlig(std::u16string_view etikett) { HL_ModulMelding(u"KOVLA", kAvgrensMelding, etikett, u""); }

// A field the data exchange cannot read: the page stops and says so.
void avgrensSideLesefeil(QWidget* felt, std::u16string_view tekst)
{
    // The notice comes first and the focus moves afterwards, to the field that has to be
    // corrected. A null field gets the notice alone.
    HL_VisNotis(tekst);
    if (felt)
        felt->setFocus();
}

// A decimal field: a comma reads as a point, empty is 0.
bool avgrensSideLesDesimal(cEditDesimalTall* felt, double& verdi)
{
    // Tested before the parser is asked, so a field of blanks alone also gives 0 without a notice.
    if (felt->text().trimmed().isEmpty()) {
        verdi = 0.0;
        return true;
    }
    if (!LesFeltDesimal(felt->text(), verdi)) {
        avgrensSideLesefeil(felt, u"Skriv inn et tall.");
        return false;
    }
    return true;
}

// A whole-number field within [min, max].
bool avgrensSideLesHeltall(QLineEdit* felt, long long min, long long maks, long long& verdi)
{
    // Unlike the decimal fields, an empty field is refused here: toLongLong clears ok for empty
    // text, for letters and for numbers too large for 64 bits. verdi is overwritten even then, so
    // callers may use it only after true.
    bool ok = false;
    verdi = felt->text().trimmed().toLongLong(&ok);
    if (!ok || verdi < min || verdi > maks) {
        avgrensSideLesefeil(felt,
                            QStringLiteral("Skriv inn et heltall mellom %1 og %2.").arg(min).arg(maks).toStdU16String());
        return false;
    }
    return true;
}

// The control number becomes the object name, which lets findChild look the widget up by it; the
// parent owns the label.
QLabel* avgrensSideEtikett(int id, const QString& tekst, QWidget* forelder)
{
    auto* l = new QLabel(tekst, forelder);
    l->setObjectName(QString::number(id));
    return l;
}

// T needs a constructor that takes just the parent widget. The parent owns the control, so the
// pages keep plain pointers and delete nothing.
template <class T>
T* avgrensSideKontroll(int id, QWidget* forelder)
{
    auto* k = new T(forelder);
    k->setObjectName(QString::number(id));
    return k;
}

// The systems a rectangle may be typed in.
constexpr std::array<int, 15> kTastRektKoordsys = {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 84};

// The scale items of a map series: text and item data (denominator / 100).
struct AvgrensMalestokk {
    const char* tekst;
    unsigned data;
};
// OnKartserieValgt preselects the row with data 50 (1:5000). Without that row findData gives -1
// and no scale would be chosen.
constexpr AvgrensMalestokk kOkonomiskMalestokk[] = {{"1:500", 5},    {"1:1000", 10},   {"1:2000", 20},
                                                    {"1:5000", 50},  {"1:10000", 100}, {"1:20000", 200}};

} // namespace

// ---------------------------------------------------------------- typed rectangle

CDlgGAVLOAvgrensTastRekt::CDlgGAVLOAvgrensTastRekt(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(avgrensSideEtikett(12969, QStringLiteral("Nord"), this), 0, 1);
    g->addWidget(avgrensSideEtikett(12970, QStringLiteral("Øst"), this), 0, 2);
    minNord = avgrensSideKontroll<cEditDesimalTall>(1627, this);
    minOst = avgrensSideKontroll<cEditDesimalTall>(1629, this);
    maksNord = avgrensSideKontroll<cEditDesimalTall>(1626, this);
    maksOst = avgrensSideKontroll<cEditDesimalTall>(1628, this);
    g->addWidget(new QLabel(QStringLiteral("Min:"), this), 1, 0);
    g->addWidget(minNord, 1, 1);
    g->addWidget(minOst, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Max:"), this), 2, 0);
    g->addWidget(maksNord, 2, 1);
    g->addWidget(maksOst, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Koordinatsystem:"), this), 3, 0);
    koordsys = avgrensSideKontroll<QComboBox>(12980, this);
    g->addWidget(koordsys, 3, 1, 1, 2);
    sentrum = avgrensSideKontroll<QCheckBox>(14086, this);
    sentrum->setText(QStringLiteral("Sentrumskoordinat"));
    g->addWidget(sentrum, 4, 0, 1, 3);
    bufferEtikett = avgrensSideEtikett(14088, QStringLiteral("Buffer (m):"), this);
    buffer = avgrensSideKontroll<QLineEdit>(14087, this);
    buffer->setText(QStringLiteral("100"));
    g->addWidget(bufferEtikett, 5, 0);
    g->addWidget(buffer, 5, 1);
    vis = avgrensSideKontroll<QPushButton>(12981, this);
    vis->setText(QStringLiteral("Vis"));
    g->addWidget(vis, 6, 2);
    g->setRowStretch(7, 1);

    for (cEditDesimalTall* f : {minNord, minOst, maksNord, maksOst}) {
        f->setText(QStringLiteral("0"));
        f->SettFormat(2, 4);
    }
    // This entry keeps a system from being chosen by default. OnVis reads the number from the
    // text, here "-1", and refuses it, so each entry's text must begin with its code followed by a
    // blank.
    koordsys->addItem(QStringLiteral("-1 - Velg koordinatsystem"), -1);
    for (int kode : kTastRektKoordsys)
        koordsys->addItem(QString::fromStdU16String(KoordsysTekst(kode)), kode);
    koordsys->setCurrentIndex(0);
    // Called by hand because the box starts unchecked and no click has happened yet; it greys out
    // the buffer and leaves the max fields open.
    OnSentrum();

    connect(vis, &QPushButton::clicked, this, [this] { OnVis(); });
    // clicked comes from the user only. Code that calls setChecked must call OnSentrum itself, or
    // the enabled fields no longer match the mode.
    connect(sentrum, &QCheckBox::clicked, this, [this] { OnSentrum(); });
}

int CDlgGAVLOAvgrensTastRekt::ErSentrum() const { return sentrum->isChecked() ? 1 : 0; }

int CDlgGAVLOAvgrensTastRekt::HentBuffer() const
{
    // Gives 0 for whatever is not a whole number from 1 to the largest int, without a notice:
    // "abc", "0", "-5" and "3000000000" all come back as 0. The check is made in 64 bits, so the
    // cast cannot overflow.
    bool ok = false;
    const long long v = buffer->text().trimmed().toLongLong(&ok);
    return ok && v >= 1 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
}

void CDlgGAVLOAvgrensTastRekt::OnSentrum()
{
    // The min fields stay enabled in both modes, since they hold the centre when the box is
    // checked.
    const bool paa = sentrum->isChecked();
    maksNord->setEnabled(!paa);
    maksOst->setEnabled(!paa);
    buffer->setEnabled(paa);
    bufferEtikett->setEnabled(paa);
}

void CDlgGAVLOAvgrensTastRekt::OnVis()
{
    double mn = 0, me = 0, xn = 0, xe = 0;
    long long radius = 0;
    const bool medSentrum = sentrum->isChecked();
    // All five fields are read in either mode, the greyed ones too. The first one that cannot be
    // read has already shown its notice, and the || chain stops there, so the user gets one notice
    // at a time.
    if (!avgrensSideLesDesimal(minNord, mn) || !avgrensSideLesDesimal(minOst, me) ||
        !avgrensSideLesDesimal(maksNord, xn) || !avgrensSideLesDesimal(maksOst, xe) ||
        !avgrensSideLesHeltall(buffer, 1, std::numeric_limits<int>::max(), radius))
        return;
    // The number at the start of the chosen text.
    const int fra = koordsys->currentText().section(QLatin1Char(' '), 0, 0).toInt();
    // A rectangle must have a real extent on both axes: min 100 and max 100 is refused as well as
    // min above max. In centre mode the max fields are ignored and only the coordinate system can
    // fail.
    if (fra <= 0 || (!medSentrum && !(xe > me && xn > mn))) {
        avgrensSideUlovlig(u"(GAVLO_AVGRENS_TAST_REKT)");
        return;
    }
    // Without a working system the area stays in the typed one, which it
    // then carries (as a sheet keeps its own).
    const int arbeid = panel_.HentArbeidsKoordsys();
    // -9999 means no working system; til then equals fra, which also skips the transformation
    // below.
    const int til = arbeid == -9999 ? fra : arbeid;
    // Corners (min n, min e), (max n, min e), (max n, max e), (min n, max e).
    double nord[4] = {mn, xn, xn, mn};
    double ost[4] = {me, me, xe, xe};
    // In centre mode only index 0, the min corner, is transformed; the other three array entries
    // are not used after this.
    const int antall = medSentrum ? 1 : 4;
    // A corner left in the input system would put the area in two systems.
    if (fra != til && !TransformerMedLandsformel(ost, nord, nullptr, antall, static_cast<int16_t>(fra),
                                                 static_cast<int16_t>(til))) {
        avgrensSideUlovlig(u"(GAVLO_AVGRENS_TAST_REKT)");
        return;
    }
    cRegion region;
    region.koordsys = static_cast<int16_t>(til);
    if (medSentrum) {
        // North goes before east here, the opposite of addPoint below. The cast loses nothing, as
        // the radius was limited to int when it was read.
        LagPunktbuffer(region, false, nord[0], ost[0], til, static_cast<int>(radius));
    } else {
        // North-west, then clockwise, closed; kept as typed.
        auto ring = std::make_unique<OGRLinearRing>();
        // addPoint takes x, which is east, first. With min north 10, min east 20, max north 30 and
        // max east 40 the ring is (20,30), (40,30), (40,10), (20,10), (20,30).
        for (int i : {1, 2, 3, 0, 1})
            ring->addPoint(ost[i], nord[i]);
        OGRPolygon polygon;
        // The polygon takes over the ring and deletes it, so the unique_ptr has to release it;
        // keeping both would free it twice.
        polygon.addRingDirectly(ring.release());
        region.Tom();
        region.LeggTilGeometri(&polygon);
    }
    panel_.SettAvgrensning(region);
}

// ---------------------------------------------------------------- typed map sheet

CDlgGAVLOAvgrensTastKart::CDlgGAVLOAvgrensTastKart(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(avgrensSideEtikett(12973, QStringLiteral("Kartblad: (f. eks. CS062-5-1)     :"), this), 0, 0);
    kartblad = avgrensSideKontroll<QLineEdit>(1631, this);
    g->addWidget(kartblad, 0, 1);
    vis = avgrensSideKontroll<QPushButton>(12981, this);
    vis->setText(QStringLiteral("Vis"));
    g->addWidget(vis, 1, 1);
    g->setRowStretch(2, 1);
    connect(vis, &QPushButton::clicked, this, [this] { OnVis(); });
}

QString CDlgGAVLOAvgrensTastKart::HentKartblad()
{
    // Writes the trimmed name back so the field shows what is used. It does so only when something
    // was trimmed, because setText moves the cursor to the end and clears the undo history.
    const QString t = kartblad->text().trimmed();
    if (t != kartblad->text())
        kartblad->setText(t);
    return t;
}

void CDlgGAVLOAvgrensTastKart::SettKartblad(const QString& navn) { kartblad->setText(navn); }

void CDlgGAVLOAvgrensTastKart::HentParametre(QString& parameter1, QString& parameter2)
{
    parameter1 = HentKartblad();
    parameter2.clear();
}

void CDlgGAVLOAvgrensTastKart::OnVis()
{
    const QString navn = HentKartblad();
    if (navn.isEmpty())
        return;
    const int arbeid = panel_.HentArbeidsKoordsys();
    // Without a working system the lookup starts from 0. The check below then demands a positive
    // koordsys, so a region is not handed over without a system.
    int16_t koordsys = arbeid == -9999 ? 0 : static_cast<int16_t>(arbeid);
    std::array<double, 4> ost{}, nord{};
    if (!ViHjelpekoordinater(navn.toStdU16String(), koordsys, nullptr, ost, nord) || koordsys <= 0) {
        avgrensSideUlovlig(u"(GAVLO_AVGRENS_TAST_KART)");
        return;
    }
    // The last two corners change places before they go to SettPolygon. Both arrays must be
    // swapped alike, or an east value would be paired with another corner's north.
    std::swap(ost[2], ost[3]);
    std::swap(nord[2], nord[3]);
    cRegion region;
    region.SettPolygon(4, ost.data(), nord.data(), koordsys);
    panel_.SettAvgrensning(region);
}

// ---------------------------------------------------------------- pointed map sheet

CDlgGAVLOAvgrensPekKart::CDlgGAVLOAvgrensPekKart(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Kartserie:"), this), 0, 0);
    kartserie = avgrensSideKontroll<QComboBox>(12916, this);
    g->addWidget(kartserie, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Målestokk:"), this), 1, 0);
    malestokk = avgrensSideKontroll<QComboBox>(12917, this);
    g->addWidget(malestokk, 1, 1);
    g->setRowStretch(2, 1);
    // The item data, not the position in the list, identifies the series: the second entry is 3
    // and the third is 2.
    kartserie->addItem(QStringLiteral("NGO - ØK og teknisk kart"), 1u);
    kartserie->addItem(QStringLiteral("EUREF89 - ØK og teknisk kart"), 3u);
    kartserie->addItem(QStringLiteral("N50"), 2u);
    kartserie->setCurrentIndex(0);
    // Fills the scale list for the first series; the signal is connected only on the next line and
    // would not do it.
    OnKartserieValgt();
    connect(kartserie, &QComboBox::currentIndexChanged, this, [this] { OnKartserieValgt(); });
}

void CDlgGAVLOAvgrensPekKart::HentSerieOgMalestokk(unsigned& serie, unsigned& mstk) const
{
    // -1 as unsigned is the largest unsigned value, so "none chosen" cannot be mixed up with a
    // series or scale in these lists. Callers must compare with the same cast.
    constexpr unsigned kIngen = static_cast<unsigned>(-1);
    serie = kartserie->currentIndex() >= 0 ? kartserie->currentData().toUInt() : kIngen;
    mstk = malestokk->currentIndex() >= 0 ? malestokk->currentData().toUInt() : kIngen;
}

void CDlgGAVLOAvgrensPekKart::OnKartserieValgt()
{
    // The old scales go before the series is looked at, so an unknown or missing series leaves an
    // empty list and the scale reads as none chosen.
    malestokk->clear();
    const unsigned serie = kartserie->currentIndex() >= 0 ? kartserie->currentData().toUInt() : 0u;
    if (serie == 1 || serie == 3) {
        for (const AvgrensMalestokk& m : kOkonomiskMalestokk)
            malestokk->addItem(QString::fromLatin1(m.tekst), m.data);
        malestokk->setCurrentIndex(malestokk->findData(50u));
    } else if (serie == 2) {
        malestokk->addItem(QStringLiteral("1:50000"), 500u);
        malestokk->setCurrentIndex(0);
    }
}

// ---------------------------------------------------------------- copy data

CDlgGAVLOAvgrensKopidata::CDlgGAVLOAvgrensKopidata(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(avgrensSideEtikett(13046, QStringLiteral("Område-ID:"), this), 0, 0);
    omradeId = avgrensSideKontroll<QLineEdit>(13003, this);
    // Lets through digits only, but also an empty text and numbers of any length; OnOmradeIdEndret
    // deals with those two.
    omradeId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), omradeId));
    omradeId->setText(QStringLiteral("0"));
    g->addWidget(omradeId, 0, 1);
    g->setRowStretch(1, 1);
    connect(omradeId, &QLineEdit::textChanged, this, [this] { OnOmradeIdEndret(); });
}

int CDlgGAVLOAvgrensKopidata::HentOmradeId() const
{
    // Reads without a notice, so it can be called at any time; a number above the int range, such
    // as 2147483648, gives 0.
    bool ok = false;
    const long long v = omradeId->text().trimmed().toLongLong(&ok);
    return ok && v >= 0 && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : 0;
}

void CDlgGAVLOAvgrensKopidata::HentParametre(QString& parameter1, QString& parameter2)
{
    parameter1 = QString::number(HentOmradeId());
    parameter2.clear();
}

void CDlgGAVLOAvgrensKopidata::OnOmradeIdEndret()
{
    // An emptied field becomes "0" with its signals blocked, as setText would otherwise call this
    // method again from within. The blocker ends with the block, and the new 0 is then read and
    // reported below like a typed one.
    if (omradeId->text().isEmpty()) {
        const QSignalBlocker stille(omradeId);
        omradeId->setText(QStringLiteral("0"));
    }
    // Re-read from the field because the text may just have been replaced. A number outside the
    // range shows the notice, and the pane is not told of that edit.
    long long v = 0;
    if (avgrensSideLesHeltall(omradeId, 0, std::numeric_limits<int>::max(), v))
        panel_.AvgrensningEndret();
}

// ---------------------------------------------------------------- update date

CDlgGAVLOAvgrensOppdateringsdato::CDlgGAVLOAvgrensOppdateringsdato(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(avgrensSideEtikett(12974, QStringLiteral("Oppdateringsdato:"), this), 0, 0, 1, 2);
    g->addWidget(avgrensSideEtikett(12975, QStringLiteral("Operator:"), this), 1, 0);
    operatorValg = avgrensSideKontroll<QComboBox>(13637, this);
    // Editable, so HentParametre takes the current text, which need not be one of the three listed
    // operators.
    operatorValg->setEditable(true);
    g->addWidget(operatorValg, 1, 1);
    g->addWidget(avgrensSideEtikett(12976, QStringLiteral("Dato:"), this), 2, 0);
    dato = avgrensSideKontroll<QDateEdit>(13635, this);
    dato->setCalendarPopup(true);
    dato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    g->addWidget(dato, 2, 1);
    g->addWidget(avgrensSideEtikett(12977, QStringLiteral("Tid:"), this), 3, 0);
    medTid = new QCheckBox(this);
    tid = avgrensSideKontroll<QTimeEdit>(13636, this);
    tid->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* tidRad = new QHBoxLayout;
    tidRad->addWidget(medTid);
    tidRad->addWidget(tid, 1);
    g->addLayout(tidRad, 3, 1);
    g->setRowStretch(4, 1);
    g->setColumnStretch(2, 1);

    for (const char* op : {"=", "<", ">"})
        operatorValg->addItem(QString::fromLatin1(op));
    operatorValg->setCurrentIndex(0);
    // One reading of the clock serves both fields; two readings around midnight could join one
    // day's date with the next day's time.
    const QDateTime naa = QDateTime::currentDateTime();
    dato->setDate(naa.date());
    tid->setTime(naa.time());
    medTid->setChecked(true);
    // The box is checked already and a new time field is enabled, so the two agree before the
    // first toggle.
    connect(medTid, &QCheckBox::toggled, tid, &QWidget::setEnabled);
}

void CDlgGAVLOAvgrensOppdateringsdato::HentParametre(QString& operatortekst, QString& datotekst)
{
    operatortekst = operatorValg->currentText();
    const QDate d = dato->date();
    // Month and day are padded with zeros to keep the text at eight digits: month 3, day 5 ends in
    // "0305".
    datotekst = QString::asprintf("%4d%02d%02d", d.year(), d.month(), d.day());
    // The time adds six digits, 07:08:09 as "070809", making fourteen. With the box unchecked the
    // text stops after the date.
    if (medTid->isChecked() && tid->time().isValid()) {
        const QTime t = tid->time();
        datotekst += QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second());
    }
}

// ---------------------------------------------------------------- project number

CDlgGAVLOAvgrensProsjektNr::CDlgGAVLOAvgrensProsjektNr(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* g = new QGridLayout(this);
    g->addWidget(avgrensSideEtikett(13758, QStringLiteral("Prosjektnummer:"), this), 0, 0);
    prosjektnummer = avgrensSideKontroll<QLineEdit>(13006, this);
    g->addWidget(prosjektnummer, 0, 1);
    g->setRowStretch(1, 1);
    // Letters become capitals as they are typed or pasted.
    connect(prosjektnummer, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QString stor = t.toUpper();
        if (stor != t) {
            // setText moves the cursor to the end, so its place is saved and put back; otherwise a
            // letter typed in the middle would send the user to the end of the field.
            const int pos = prosjektnummer->cursorPosition();
            // Keeps setText from starting this handler again. It lasts to the end of the block and
            // silences the field's other signals too.
            const QSignalBlocker stille(prosjektnummer);
            prosjektnummer->setText(stor);
            prosjektnummer->setCursorPosition(pos);
        }
        // Reached once for each edit, changed or not, and after the capitals are in place, so the
        // pane reads the final text.
        OnEndret();
    });
}

// Blanks around the number are kept, unlike those around a typed sheet name.
QString CDlgGAVLOAvgrensProsjektNr::HentProsjektnummer() const { return prosjektnummer->text(); }

void CDlgGAVLOAvgrensProsjektNr::HentParametre(QString& parameter1, QString& parameter2)
{
    parameter1 = HentProsjektnummer();
    parameter2.clear();
}

void CDlgGAVLOAvgrensProsjektNr::OnEndret() { panel_.AvgrensningEndret(); }

// ---------------------------------------------------------------- LokalId

CDlgGAVLOAvgrensLokalid::CDlgGAVLOAvgrensLokalid(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
    auto* l = new QVBoxLayout(this);
    l->addWidget(avgrensSideEtikett(13077, QStringLiteral("LOKALID:"), this));
    lokalid = avgrensSideKontroll<QPlainTextEdit>(14069, this);
    lokalid->setLineWrapMode(QPlainTextEdit::NoWrap);
    lokalid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lokalid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->addWidget(lokalid, 1);
    // Letters become lower case as they are typed or pasted; the changed
    // letters are replaced one by one, so the cursor stays where it was. The
    // replacement comes back here and tells the pane.
    connect(lokalid, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = lokalid->toPlainText();
        // A cursor of its own on the document, so the user's visible cursor and selection are not
        // used for the replacing.
        QTextCursor c(lokalid->document());
        bool endret = false;
        for (int i = 0; i < t.size(); ++i) {
            // QChar::toLower gives one character for one, so the positions in t still fit the
            // document after earlier letters have been replaced.
            const QChar liten = t[i].toLower();
            if (liten == t[i])
                continue;
            // The edit block gathers all replacements into one change and one undo step. It is
            // opened at the first capital only, so text already in lower case causes no edit and
            // the handler does not go on triggering itself.
            if (!endret)
                c.beginEditBlock();
            endret = true;
            c.setPosition(i);
            c.setPosition(i + 1, QTextCursor::KeepAnchor);
            c.insertText(QString(liten));
        }
        if (endret) {
            // Ending the block sends textChanged again, and that round finds nothing to replace
            // and reaches OnEndret. Returning here keeps the pane from being told twice.
            c.endEditBlock();
            return;
        }
        OnEndret();
    });
}

// At least 36 characters are needed; 35 are too few. Blanks and line breaks count, and the content
// itself is not examined.
bool CDlgGAVLOAvgrensLokalid::ErUtfylt() const { return lokalid->toPlainText().size() > 35; }

void CDlgGAVLOAvgrensLokalid::HentParametre(QString& parameter1, QString& parameter2)
{
    // The lines are joined by commas without blanks: "a" and "b" on two lines become "a,b".
    std::vector<std::u16string> linjer;
    DelTekstILinjer(lokalid->toPlainText().toStdU16String(), linjer, true);
    QStringList deler;
    for (const std::u16string& l : linjer)
        deler << QString::fromStdU16String(l);
    parameter1 = deler.join(QLatin1Char(','));
    parameter2.clear();
}

void CDlgGAVLOAvgrensLokalid::OnEndret() { panel_.AvgrensningEndret(); }
