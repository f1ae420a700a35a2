// The seven simple area-limit pages on Qt's offscreen platform, against a
// stand-in pane: the typed rectangle's refusals, ring and centre circle and a
// transformation failing a corner; the typed sheet with stand-in map-sheet
// and transformation entries; the series and scale lists; and the value
// pages' texts, letter case and OK conditions.
#include <gtest/gtest.h>

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTimeEdit>

#include <ogr_geometry.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "CTirboTransformasjon.h"
#include "GavloAvgrensSider.h"
#include "GavloKoordsys.h"
#include "GavloTestRing.h"
#include "HL_Melding.h"
#include "Hjelpekoordinater.h"
#include "Notify.h"
#include "cEditTall.h"
#include "cRegion.h"

namespace {

// The pane's side as the pages see it.
class SiderTestPanel : public IGavloAvgrensMottaker {
public:
    void SettAvgrensning(const cRegion& region) override
    {
        // A new region for each handover, so nothing from the one before can remain. It is null
        // until the first call, which is why the tests assert satt before they look at omraade.
        omraade = std::make_unique<cRegion>();
        omraade->Kopier(region);
        ++satt;
    }
    void AvgrensningEndret() override { ++endret; }
    int HentArbeidsKoordsys() const override { return arbeid; }
    void HentPektKartblad(unsigned& s, unsigned& m) const override { s = 1, m = 50; }
    void SettTastetKartblad(const QString& k) override { kartblad = k; }

    std::unique_ptr<cRegion> omraade;
    int satt = 0;
    int endret = 0;
    // The tests change this to move the pane to another system; -9999 means that it has none.
    int arbeid = 23;
    QString kartblad;
};

// Message boxes are only counted (the transformation reports its own).
class SiderBokser {
public:
    SiderBokser()
    {
        // The lambda holds the address of this object, so the hook may not outlive it; the
        // destructor puts the former hook back. Answering with the default keeps a box from
        // waiting for a user.
        forrige_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                ++antall;
            return r.defaultAnswer;
        });
    }
    ~SiderBokser() { plat::setNotifyHook(forrige_); }
    int antall = 0;

private:
    plat::NotifyHook forrige_;
};

void siderSkriv(QWidget* felt, const QString& tekst)
{
    for (QChar c : tekst) {
        // Key code 0 leaves only the text to carry the character. Going through key events makes
        // the field's own input checks and case changes apply as in real typing, one event per
        // character.
        QKeyEvent ned(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(felt, &ned);
    }
}

// A transformation that adds 1000 x (to - from) to east and fails for the
// point whose north is feilNord.
double siderFeilNord = -1;
int siderLandsformel(int16_t fra, double nord, double ost, double, int16_t til, double* un, double* ue, double* uh)
{
    // An exact comparison is enough, since the tests use whole metres, which a double holds
    // exactly. A value other than 0 means failure, and the results are then left unwritten.
    if (nord == siderFeilNord)
        return 5;
    *un = nord;
    *ue = ost + 1000.0 * (til - fra);
    *uh = 0;
    return 0;
}

class TastRektTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The failing point and the formula are shared by the whole process, so each test starts
        // with a north that none of them uses.
        siderFeilNord = -1;
        Gavlo_SettLandsformel(&siderLandsformel);
        HL_NullstillHoyesteNivaa();
    }
    void TearDown() override { Gavlo_SettLandsformel({}); }
    // Takes north before east, as the fields are laid out, while the rings read back below are
    // pairs of east and north.
    void fyll(double mn, double me, double xn, double xe, int kode, bool sentrum = false, int buffer = 100)
    {
        side.minNord->setText(QString::number(mn, 'f', 2));
        side.minOst->setText(QString::number(me, 'f', 2));
        side.maksNord->setText(QString::number(xn, 'f', 2));
        side.maksOst->setText(QString::number(xe, 'f', 2));
        // The code is looked up in the data of the items, so -1 picks the prompt at the top,
        // meaning that no system is chosen.
        side.koordsys->setCurrentIndex(side.koordsys->findData(kode));
        side.sentrum->setChecked(sentrum);
        // setChecked does not send clicked, so the handler that switches the fields is called
        // directly.
        side.OnSentrum();
        side.buffer->setText(QString::number(buffer));
    }

    // The page holds a reference to the pane, so the pane has to be declared first; it is then
    // made before the page and destroyed after it.
    SiderTestPanel panel;
    CDlgGAVLOAvgrensTastRekt side{panel, nullptr};
    SiderBokser bokser;
};

} // namespace

TEST_F(TastRektTest, StartverdierOgKoordinatsystemliste)
{
    // The prompt and the 15 codes below.
    ASSERT_EQ(side.koordsys->count(), 16);
    EXPECT_EQ(side.koordsys->currentIndex(), 0);
    EXPECT_EQ(side.koordsys->itemText(0), QStringLiteral("-1 - Velg koordinatsystem"));
    EXPECT_EQ(side.koordsys->itemData(0).toInt(), -1);
    const int koder[] = {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 84};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(side.koordsys->itemData(i + 1).toInt(), koder[i]);
        EXPECT_TRUE(side.koordsys->itemText(i + 1).startsWith(QString::number(koder[i]) + QStringLiteral(" - ")));
    }
    EXPECT_EQ(side.koordsys->itemText(11), QStringLiteral("23 - EUREF89 UTM-sone 33"));
    EXPECT_EQ(side.minNord->text(), QStringLiteral("0.00"));
    EXPECT_EQ(side.ErSentrum(), 0);
    EXPECT_EQ(side.HentBuffer(), 100);
    // The centre check switches the "Max:" row against the buffer.
    EXPECT_TRUE(side.maksNord->isEnabled());
    EXPECT_FALSE(side.buffer->isEnabled());
    EXPECT_FALSE(side.bufferEtikett->isEnabled());
    // click() sends the signal that a user's click does, so the fields switch here without a call
    // to OnSentrum.
    side.sentrum->click();
    EXPECT_FALSE(side.maksNord->isEnabled());
    EXPECT_FALSE(side.maksOst->isEnabled());
    EXPECT_TRUE(side.buffer->isEnabled());
    EXPECT_TRUE(side.bufferEtikett->isEnabled());
    EXPECT_EQ(side.ErSentrum(), 1);
}

TEST_F(TastRektTest, UlovligeRektanglerGirMelding89OgIntetOmraade)
{
    // Equal limits are refused as well as reversed ones, since either leaves no area. With the
    // centre checked the "Max:" row plays no part, so 0 and 0 under a minimum of 200 is accepted,
    // but a system is still needed.
    const struct {
        const char* navn;
        double mn, me, xn, xe;
        int kode;
        bool sentrum;
        bool godtatt;
    } tabell[] = {
        {"ingen system", 100, 100, 200, 200, -1, false, false},
        {"lik øst", 100, 100, 200, 100, 23, false, false},
        {"lik nord", 100, 100, 100, 200, 23, false, false},
        {"maks under min", 200, 200, 100, 100, 23, false, false},
        {"sentrum ser bort fra maks", 200, 200, 0, 0, 23, true, true},
        {"sentrum uten system", 200, 200, 0, 0, -1, true, false},
        {"riktig", 100, 100, 200, 300, 23, false, true},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.navn);
        fyll(t.mn, t.me, t.xn, t.xe, t.kode, t.sentrum);
        // Reset after the fields are filled, so the level read below comes from the click alone.
        HL_NullstillHoyesteNivaa();
        // The pane is shared by all the rows, so its count is compared with the value before each
        // click.
        const int for_ = panel.satt;
        side.vis->click();
        EXPECT_EQ(panel.satt, for_ + (t.godtatt ? 1 : 0));
        // A refusal leaves level 2, and an accepted area leaves no message at all.
        EXPECT_EQ(HL_HoyesteNivaa(), t.godtatt ? 0 : 2);
    }
    EXPECT_NE(HL_HentMeldingstekst(89, u"").find(u"Ulovlig område-angivelse !"), std::u16string::npos);
}

TEST_F(TastRektTest, SammeSystemGirRingFraNordvestMedSolen)
{
    fyll(6600000, 500000, 6600100, 500200, 23);
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, 23);
    // Four corners as east and north, clockwise from the north-west, with the first one repeated
    // to close the ring.
    const std::vector<std::pair<double, double>> ventet = {
        {500000, 6600100}, {500200, 6600100}, {500200, 6600000}, {500000, 6600000}, {500000, 6600100}};
    EXPECT_EQ(GavloTestRing(*panel.omraade), ventet);
}

TEST_F(TastRektTest, SentrumMedBuffer250GirSirkelRundtMinPunktet)
{
    // The 1 and 1 of the "Max:" row would be refused for a rectangle; the circle uses only the
    // minimum point and the buffer.
    fyll(6600000, 500000, 1, 1, 23, true, 250);
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    const auto ring = GavloTestRing(*panel.omraade);
    // 36 points with 10 degrees between them, and the first one again to close the ring.
    ASSERT_EQ(ring.size(), 37u);
    for (auto [o, n] : ring)
        EXPECT_NEAR(std::hypot(o - 500000, n - 6600000), 250.0, 1e-6);
    // The circle starts due north of the centre: 6600000 + 250.
    EXPECT_NEAR(ring.front().second, 6600250.0, 1e-6);
}

TEST_F(TastRektTest, AnnetSystemTransformeresHjornForHjorne)
{
    // The page was made while the pane was in system 23, so this works only because the page asks
    // for the system later than in its constructor.
    panel.arbeid = 22;
    fyll(6600000, 500000, 6600100, 500200, 23);
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, 22);
    const auto ring = GavloTestRing(*panel.omraade);
    ASSERT_EQ(ring.size(), 5u);
    // Going from 23 to 22 moves each corner 1000 to the west and leaves north alone: 500000
    // becomes 499000, and in the opposite corner 500200 becomes 499200.
    EXPECT_EQ(ring[0], std::make_pair(499000.0, 6600100.0));
    EXPECT_EQ(ring[2], std::make_pair(499200.0, 6600000.0));
}

TEST_F(TastRektTest, HjornetTransformasjonenFeilerPaaAvvises)
{
    panel.arbeid = 22;
    // The "Max:" row fails; so does the centre alone.
    for (bool sentrum : {false, true}) {
        // A rectangle fails on its upper corners at north 6600100. A centre has only the point at
        // 6600000, so that is the north that has to fail for it.
        siderFeilNord = sentrum ? 6600000 : 6600100;
        fyll(6600000, 500000, 6600100, 500200, 23, sentrum);
        HL_NullstillHoyesteNivaa();
        side.vis->click();
        // No part of an area may reach the pane when one corner fails; the count stays 0 through
        // both rounds.
        EXPECT_EQ(panel.satt, 0) << sentrum;
        EXPECT_EQ(HL_HoyesteNivaa(), 2) << sentrum;
    }
    // Without a working system the area stays in the typed system.
    siderFeilNord = 6600100;
    // The failing north is still one of the typed values, so an accepted area also shows that no
    // transformation was tried.
    panel.arbeid = -9999;
    fyll(6600000, 500000, 6600100, 500200, 23);
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    EXPECT_EQ(panel.omraade->koordsys, 23);
    EXPECT_EQ(GavloTestRing(*panel.omraade)[0], std::make_pair(500000.0, 6600100.0));
}

TEST_F(TastRektTest, TomtFeltViser0NaarDetForlates)
{
    side.minOst->setText(QString());
    // The event is sent straight to the field, so the test does not depend on which window has the
    // focus.
    QFocusEvent ut(QEvent::FocusOut);
    QApplication::sendEvent(side.minOst, &ut);
    EXPECT_EQ(side.minOst->text(), QStringLiteral("0.00"));
    // A comma reads as a decimal point.
    fyll(1, 1, 1, 1, 23);
    side.minNord->setText(QStringLiteral("100,5"));
    side.minOst->setText(QStringLiteral("10"));
    side.maksNord->setText(QStringLiteral("200,25"));
    side.maksOst->setText(QStringLiteral("20"));
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    // The first point of the ring is the north-west corner, that is the least east (10) and the
    // greatest north (200.25).
    EXPECT_EQ(GavloTestRing(*panel.omraade)[0], std::make_pair(10.0, 200.25));
}

namespace {

// A stand-in corners entry: sheet "CS062-5-1" in system 23; anything else
// unknown.
int32_t siderHjorner(const char* navn, int16_t* system, char*, double* ost, double* nord, char*, int32_t)
{
    // The name must match exactly, so the page has to strip the blanks round a typed name before
    // it asks. A return of 0 means an unknown sheet.
    if (std::strcmp(navn, "CS062-5-1") != 0)
        return 0;
    *system = 23;
    // The corners come row by row: north-west, north-east, south-west, south-east. That is not the
    // order of a ring, so the page has to swap the last two to avoid a crossing outline.
    const double o[4] = {100, 200, 100, 200}, n[4] = {2000, 2000, 1000, 1000};
    // Copies all four values, so the caller has to provide room for four in each array.
    std::memcpy(ost, o, sizeof o);
    std::memcpy(nord, n, sizeof n);
    return 1;
}

// Shared by the whole process, so the test that sets it also sets it back.
bool siderTransFeiler = false;
// The shift is the same as in siderLandsformel, but everything goes through pointers and a failure
// is told by the status alone. The results are written even then, so a caller that ignored the
// status would get a believable but refused point.
void siderTrans(int16_t* fra, double* nord, double* ost, double*, int16_t* til, double* un, double* ue, double*,
                int16_t* status)
{
    *status = siderTransFeiler ? 7 : 0;
    *un = *nord;
    *ue = *ost + 1000.0 * (*til - *fra);
}

// Adds nothing to its base; it gives the test an object to carry siderTrans.
class SiderStubTrans final : public CZozoTransHolder {};

} // namespace

TEST(GavloAvgrensTastKart, KartbladetsRammeISittSystem)
{
    SiderTestPanel panel;
    SiderBokser bokser;
    SiderStubTrans trans;
    trans.SettZozoTrans(&siderTrans);
    // The source is kept outside the test but points to the local object trans, so it has to be
    // emptied before the test ends.
    SettKartbladKilde(cKartbladKilde{&siderHjorner, &trans});
    CDlgGAVLOAvgrensTastKart side(panel, nullptr);

    // An empty name ends silently.
    side.kartblad->setText(QStringLiteral("   "));
    HL_NullstillHoyesteNivaa();
    side.vis->click();
    EXPECT_EQ(panel.satt, 0);
    EXPECT_EQ(HL_HoyesteNivaa(), 0);

    // No working system: the sheet's own system.
    panel.arbeid = -9999;
    side.kartblad->setText(QStringLiteral("  CS062-5-1 "));
    side.vis->click();
    ASSERT_EQ(panel.satt, 1);
    // The stripped name is also written back to the field.
    EXPECT_EQ(side.kartblad->text(), QStringLiteral("CS062-5-1"));
    EXPECT_EQ(panel.omraade->koordsys, 23);
    OGREnvelope boks;
    panel.omraade->HentGeometri()->getEnvelope(&boks);
    EXPECT_EQ(boks.MinX, 100);
    EXPECT_EQ(boks.MaxX, 200);
    // The area shows that the corners were put in ring order; taken as delivered, the outline
    // would cross itself and its two halves would cancel out.
    EXPECT_NEAR(panel.omraade->HentGeometri()->get_Area(), 100.0 * 1000.0, 1e-6);

    // Into the working system.
    panel.arbeid = 22;
    side.vis->click();
    ASSERT_EQ(panel.satt, 2);
    EXPECT_EQ(panel.omraade->koordsys, 22);
    panel.omraade->HentGeometri()->getEnvelope(&boks);
    // 100 + 1000 x (22 - 23) = -900.
    EXPECT_EQ(boks.MinX, -900);

    // A corner the transformation fails, and an unknown sheet: message 89.
    siderTransFeiler = true;
    HL_NullstillHoyesteNivaa();
    side.vis->click();
    EXPECT_EQ(panel.satt, 2);
    // At least 2, not exactly 2, because the transformation may add a message of its own.
    EXPECT_GE(HL_HoyesteNivaa(), 2);
    siderTransFeiler = false;
    side.kartblad->setText(QStringLiteral("XX999"));
    HL_NullstillHoyesteNivaa();
    side.vis->click();
    EXPECT_EQ(panel.satt, 2);
    EXPECT_EQ(HL_HoyesteNivaa(), 2);

    // The pointer tool's sheet, and the parameters.
    side.SettKartblad(QStringLiteral(" CS062-5-2"));
    // p2 starts with a text so that the check below proves the page empties it and does not merely
    // leave it alone.
    QString p1, p2 = QStringLiteral("x");
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, QStringLiteral("CS062-5-2"));
    EXPECT_TRUE(p2.isEmpty());
    // The source must let go of trans before the local object disappears.
    SettKartbladKilde({});
}

TEST(GavloAvgrensPekKart, SerieOgMalestokk)
{
    SiderTestPanel panel;
    CDlgGAVLOAvgrensPekKart side(panel, nullptr);
    ASSERT_EQ(side.kartserie->count(), 3);
    EXPECT_EQ(side.kartserie->itemText(0), QStringLiteral("NGO - ØK og teknisk kart"));
    EXPECT_EQ(side.kartserie->itemText(2), QStringLiteral("N50"));
    unsigned s = 0, m = 0;
    // The first series comes with scale 50, that is 1:5000, which is not the first in its list.
    side.HentSerieOgMalestokk(s, m);
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(m, 50u);
    EXPECT_EQ(side.malestokk->count(), 6);
    EXPECT_EQ(side.malestokk->currentText(), QStringLiteral("1:5000"));

    // The index in the list is not the series number: indexes 0, 1 and 2 give series 1, 3 and 2.
    // The series with a single scale is taken first, so the two after it show that the list is
    // filled again and that 50 is chosen anew.
    const struct {
        int indeks;
        unsigned serie;
        int antall;
        unsigned valgt;
        unsigned forste;
    } tabell[] = {{2, 2, 1, 500, 500}, {1, 3, 6, 50, 5}, {0, 1, 6, 50, 5}};
    for (const auto& t : tabell) {
        side.kartserie->setCurrentIndex(t.indeks);
        side.HentSerieOgMalestokk(s, m);
        EXPECT_EQ(s, t.serie);
        EXPECT_EQ(side.malestokk->count(), t.antall);
        EXPECT_EQ(m, t.valgt);
        EXPECT_EQ(side.malestokk->itemData(0).toUInt(), t.forste);
    }
    // The table's scales are the denominators divided by 100.
    for (int i = 0; i < side.malestokk->count(); ++i)
        EXPECT_EQ(side.malestokk->itemText(i).mid(2).toUInt() / 100, side.malestokk->itemData(i).toUInt());
}

TEST(GavloAvgrensKopidata, TomtFeltBlir0OgPanelenVarsles)
{
    SiderTestPanel panel;
    CDlgGAVLOAvgrensKopidata side(panel, nullptr);
    EXPECT_EQ(side.HentOmradeId(), 0);
    side.omradeId->setText(QStringLiteral("4711"));
    EXPECT_EQ(side.HentOmradeId(), 4711);
    // The pane is told once for a new text. Clearing the field below also counts only once,
    // although the empty text is replaced by "0" on the way.
    EXPECT_EQ(panel.endret, 1);
    QString p1, p2;
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, QStringLiteral("4711"));
    side.omradeId->clear();
    EXPECT_EQ(side.omradeId->text(), QStringLiteral("0"));
    EXPECT_EQ(side.HentOmradeId(), 0);
    EXPECT_EQ(panel.endret, 2);
    // Only digits can be typed.
    side.omradeId->clear();
    siderSkriv(side.omradeId, QStringLiteral("x7"));
    // The cleared field already holds "0", the x is refused and the 7 is added after the zero. The
    // number is read as 7 all the same.
    EXPECT_EQ(side.omradeId->text(), QStringLiteral("07"));
    EXPECT_EQ(side.HentOmradeId(), 7);
}

TEST(GavloAvgrensOppdateringsdato, DatoMedOgUtenTid)
{
    SiderTestPanel panel;
    CDlgGAVLOAvgrensOppdateringsdato side(panel, nullptr);
    ASSERT_EQ(side.operatorValg->count(), 3);
    EXPECT_EQ(side.operatorValg->currentText(), QStringLiteral("="));
    EXPECT_EQ(side.operatorValg->itemText(1), QStringLiteral("<"));
    EXPECT_EQ(side.operatorValg->itemText(2), QStringLiteral(">"));
    EXPECT_EQ(side.dato->date(), QDate::currentDate());

    side.dato->setDate(QDate(2024, 3, 5));
    side.tid->setTime(QTime(7, 8, 9));
    side.operatorValg->setCurrentIndex(1);
    QString op, dato;
    side.HentParametre(op, dato);
    EXPECT_EQ(op, QStringLiteral("<"));
    // Year, month, day, hour, minute and second without separators, each padded with zeros, so
    // 7:08:09 becomes 070809.
    EXPECT_EQ(dato, QStringLiteral("20240305070809"));
    // Without the time, the six last digits are left out and not set to zero.
    side.medTid->setChecked(false);
    EXPECT_FALSE(side.tid->isEnabled());
    side.HentParametre(op, dato);
    EXPECT_EQ(dato, QStringLiteral("20240305"));
    // A typed operator is taken as it stands.
    side.operatorValg->setEditText(QStringLiteral(">="));
    side.HentParametre(op, dato);
    EXPECT_EQ(op, QStringLiteral(">="));
}

TEST(GavloAvgrensProsjektNr, StoreBokstaverOgUtrimmetNummer)
{
    SiderTestPanel panel;
    CDlgGAVLOAvgrensProsjektNr side(panel, nullptr);
    // Typed key by key, since the change to capitals has to work while the user writes. The blank
    // in front is part of the number and stays.
    siderSkriv(side.prosjektnummer, QStringLiteral(" ab-1ø"));
    EXPECT_EQ(side.prosjektnummer->text(), QStringLiteral(" AB-1Ø"));
    EXPECT_EQ(side.HentProsjektnummer(), QStringLiteral(" AB-1Ø"));
    // Six characters give six notices, so changing a letter to a capital does not tell the pane a
    // second time.
    EXPECT_EQ(panel.endret, 6);
    QString p1, p2;
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, QStringLiteral(" AB-1Ø"));
    EXPECT_TRUE(p2.isEmpty());
}

TEST(GavloAvgrensLokalid, UtfyltFra36TegnOgListeUtenKommentarer)
{
    SiderTestPanel panel;
    CDlgGAVLOAvgrensLokalid side(panel, nullptr);
    const QString id = QStringLiteral("0a1b2c3d-0000-1111-2222-333344445555");
    ASSERT_EQ(id.size(), 36);
    // One character short of the 36 of a full id.
    side.lokalid->setPlainText(id.left(35));
    EXPECT_FALSE(side.ErUtfylt());
    side.lokalid->setPlainText(id);
    EXPECT_TRUE(side.ErUtfylt());
    // The whole text counts, comment lines and line breaks too.
    side.lokalid->setPlainText(QStringLiteral("! en kommentar som er lang nok her\n\n  x"));
    // The comment line has 34 characters, the two line breaks count as 2 and "  x" as 3, which
    // makes 39. The limit is thus on the length of the text, not on whether it holds a valid id.
    EXPECT_TRUE(side.ErUtfylt());
    QString p1, p2 = QStringLiteral("x");
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, QStringLiteral("x"));
    EXPECT_TRUE(p2.isEmpty());

    side.lokalid->setPlainText(QStringLiteral("! hentes\n  a1 \n\n\tb2\r\n!c3\nc3  \n   \n"));
    side.HentParametre(p1, p2);
    // Each line is stripped of blanks and tabs, and lines that are empty or start with "!" are
    // dropped, so "!c3" goes while the "c3" after it stays.
    EXPECT_EQ(p1, QStringLiteral("a1,b2,c3"));

    // Typed and pasted letters become lower case; the pane hears of every
    // change.
    side.lokalid->clear();
    // Setting and clearing the text above has already sent notices, so only those after this point
    // are counted.
    const int for_ = panel.endret;
    siderSkriv(side.lokalid, QStringLiteral("AbC"));
    EXPECT_EQ(side.lokalid->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(panel.endret, for_ + 3);
    // Text put in this way does not pass through key events, so lower case has to be applied to
    // the text itself and not just to typing.
    side.lokalid->insertPlainText(QStringLiteral("\nDEF-Æ"));
    EXPECT_EQ(side.lokalid->toPlainText(), QStringLiteral("abc\ndef-æ"));
}

TEST(GavloAvgrensSide, FabrikkenLagerSidenForHverEnkleType)
{
    SiderTestPanel panel;
    const struct {
        // The class name serves only as text when a check fails; the type number picks the
        // expected class.
        int type;
        const char* klasse;
    } tabell[] = {{1, "TastRekt"}, {5, "TastKart"}, {6, "PekKart"},  {11, "Kopidata"},
                  {12, "Dato"},    {13, "Prosjekt"}, {14, "Lokalid"}};
    for (const auto& t : tabell) {
        auto side = LagAvgrensSide(t.type, panel, nullptr);
        ASSERT_NE(side, nullptr) << t.klasse;
        CDlgGAVLOAvgrensSide* s = side.get();
        // Each cast is tied to its number, so a page of another class in the list still fails.
        const bool riktig = (t.type == 1 && dynamic_cast<CDlgGAVLOAvgrensTastRekt*>(s)) ||
                            (t.type == 5 && dynamic_cast<CDlgGAVLOAvgrensTastKart*>(s)) ||
                            (t.type == 6 && dynamic_cast<CDlgGAVLOAvgrensPekKart*>(s)) ||
                            (t.type == 11 && dynamic_cast<CDlgGAVLOAvgrensKopidata*>(s)) ||
                            (t.type == 12 && dynamic_cast<CDlgGAVLOAvgrensOppdateringsdato*>(s)) ||
                            (t.type == 13 && dynamic_cast<CDlgGAVLOAvgrensProsjektNr*>(s)) ||
                            (t.type == 14 && dynamic_cast<CDlgGAVLOAvgrensLokalid*>(s));
        EXPECT_TRUE(riktig) << t.klasse;
    }
    // Numbers without a page, within the range and outside it, give null, which a caller has to
    // check for.
    for (int type : {0, 2, 7, 15, 99})
        EXPECT_EQ(LagAvgrensSide(type, panel, nullptr), nullptr) << type;
}
