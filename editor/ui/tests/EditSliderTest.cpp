// The numeric edit with slider: typing, the range, NEN_CHANGED to the
// parent with and without live update, and its values in macros.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include "CKovlaEditSlider.h"
#include "DialogMakro.h"
#include "KovlaStatisk.h"
#include "cKovlaDialog.h"

namespace {

class SliderForelder : public cKovlaDialog {
public:
    SliderForelder(uint32_t stil = NES_POPUPBUTTON | NES_SPIN | NES_TRACKBAR)
    {
        KovlaStatiskOppsett();
        skyv = new CKovlaEditSlider(this, stil);
        (new QVBoxLayout(this))->addWidget(skyv);
        skyv->resize(120, 40);
        Registrer(skyv, 301, u"Synlighet");
        Registrer(skyv->OppNed(), 302, u"Steg");
    }
    intptr_t onMessage(uint32_t m, uintptr_t w, intptr_t l) override
    {
        if (m == NemMeldinger().Endret && m != 0) {
            ++endret;
            siste = static_cast<int>(l);
            return 0;
        }
        return cKovlaDialog::onMessage(m, w, l);
    }
    CKovlaEditSlider* skyv;
    int endret = 0;
    int siste = -1;
};

void skriv(QWidget* w, const QString& tekst)
{
    for (QChar c : tekst) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &e);
    }
}

TEST(EditSliderTest, TastingKlemmesTilOmraadet)
{
    SliderForelder f;
    skriv(f.skyv->Felt(), QStringLiteral("250"));
    EXPECT_EQ(f.skyv->Felt()->text(), QStringLiteral("100"));
    EXPECT_EQ(f.skyv->GetPos(), 100);
    EXPECT_GE(f.endret, 3); // one per change
    EXPECT_EQ(f.siste, 100);
    const int n = f.endret;
    // More digits at the maximum: still the maximum in the field.
    skriv(f.skyv->Felt(), QStringLiteral("0"));
    EXPECT_EQ(f.skyv->Felt()->text(), QStringLiteral("100"));
    // Letters and minus are refused.
    skriv(f.skyv->Felt(), QStringLiteral("a-"));
    EXPECT_EQ(f.skyv->Felt()->text(), QStringLiteral("100"));
    // The same position sends nothing; above the maximum gives the maximum.
    f.skyv->SetPos(100);
    f.skyv->SetPos(500);
    EXPECT_EQ(f.endret, n);
    // A new range moves a position above it down, without a notification.
    f.skyv->SetRange(0, 50);
    EXPECT_EQ(f.skyv->GetPos(), 50);
    EXPECT_EQ(f.skyv->Felt()->text(), QStringLiteral("50"));
    EXPECT_EQ(f.endret, n);
    // Equal bounds do not divide by zero.
    f.skyv->SetRange(7, 7);
    EXPECT_EQ(f.skyv->GetPos(), 7);
    f.skyv->resize(100, 40);
}

// A dialog that keeps a second slider in step with the first from its
// notification handler: the second one moves (each slider guards only its
// own position).
TEST(EditSliderTest, ForelderKanFlytteEnAnnenIVarselet)
{
    SliderForelder f;
    auto* andre = new CKovlaEditSlider(&f, NES_TRACKBAR);
    f.layout()->addWidget(andre);
    int andreVarsler = 0;
    andre->VedEndring = [&](int) { ++andreVarsler; };
    f.skyv->VedEndring = [&](int pos) { andre->SetPos(pos); };
    f.skyv->SetPos(40);
    EXPECT_EQ(f.skyv->GetPos(), 40);
    EXPECT_EQ(andre->GetPos(), 40);
    EXPECT_EQ(andre->Felt()->text(), QStringLiteral("40"));
    EXPECT_EQ(andreVarsler, 1);
    // The first one's own guard still stops a handler that sets it again.
    f.skyv->VedEndring = [&](int pos) { f.skyv->SetPos(pos + 1); };
    f.skyv->SetPos(60);
    EXPECT_EQ(f.skyv->GetPos(), 60);
}

TEST(EditSliderTest, SprettoppVarslerForstVedLukking)
{
    for (const bool live : {false, true}) {
        SliderForelder f(NES_POPUPBUTTON | (live ? NES_LIVEUPDATE : 0));
        f.show();
        f.skyv->VisSprettopp();
        auto* skyv = f.skyv->Sprettopp()->findChild<QSlider*>();
        ASSERT_NE(skyv, nullptr);
        skyv->setValue(10);
        skyv->setValue(20);
        skyv->setValue(30);
        EXPECT_EQ(f.endret, live ? 3 : 0);
        f.skyv->Sprettopp()->hide();
        EXPECT_EQ(f.endret, live ? 4 : 1);
        EXPECT_EQ(f.siste, 30);
        EXPECT_FALSE(f.skyv->Sporer());
    }
}

TEST(EditSliderTest, OppNedOgMakroverdier)
{
    SliderForelder f;
    f.skyv->SetPos(40);
    EXPECT_EQ(MakroVerdierForKontroll(f.skyv), std::vector<std::u16string>{u"40"});
    EXPECT_TRUE(MakroVerdierForKontroll(f.skyv->OppNed()).empty());
    EXPECT_EQ(MakroKlassenavn(f.skyv->OppNed()), u"CSpinButtonCtrl");
    // A spin value of -3: three steps down.
    EXPECT_TRUE(f.skyv->OppNed()->SettMakroVerdi(u"-3"));
    EXPECT_EQ(f.skyv->GetPos(), 37);
    QKeyEvent opp(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(f.skyv->Felt(), &opp);
    EXPECT_EQ(f.skyv->GetPos(), 38);
    f.skyv->SetPos(100);
    QApplication::sendEvent(f.skyv->Felt(), &opp);
    EXPECT_EQ(f.skyv->GetPos(), 100);
}

} // namespace
