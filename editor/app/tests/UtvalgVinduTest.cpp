// The selection in the running program: the property selection through the
// "Utvalg/Egenskap" command (its dialog in the job), the map drawn with the
// groups outside the selection in the inactive set-up, the count in the
// status bar, and the filter toggled by "Utvalg/Union" and "Utvalg/Snitt".
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>

#include <cstdlib>
#include <filesystem>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "AppVerktoy.h"
#include "Kommandoregister.h"
#include "KartRegelTegning.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "Hoydevisning.h"
#include "Utf.h"
#include "cKovlaDialog.h"
#include "dlgUtvEgenskap.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class UtvalgVinduTest : public testing::Test {
protected:
    void SetUp() override { mappe = NyMappe("utvalgvindu"); }
    void TearDown() override
    {
        AvsluttProgram(app);
        SettUtvalgAktivt(0);
    }
    bool kommando(std::u16string_view navn)
    {
        const uint32_t id = FinnKommandoId(HentKommandoregister(), navn);
        if (id == 0)
            return false;
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, id, 0);
        return SpinnTil([] { return LJ_Ledig(); });
    }
    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(UtvalgVinduTest, PropertySelectionDrawnWithTheCountAndTheFilterToggled)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {u"/W", UT_FraPath(oslo)}, 1));
    const int svartFor = TellFarge(app->View()->HentBilde(), kLinje);
    bool sett = false;
    QTimer svar;
    QObject::connect(&svar, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgUtvEgenskap*>(QApplication::activeModalWidget());
        if (!d || sett)
            return;
        sett = true;
        d->SettTekst(u"VELG ..OBJTYPE = Veglenke\r\nELLER ..OBJTYPE = Bygning");
        d->GaaTilLinje(2);
        if (auto* tegn = qobject_cast<QCheckBox*>(d->item(13630)))
            tegn->setChecked(true);
        d->Varsle(1, 0);
    });
    svar.start(20);
    ASSERT_TRUE(kommando(u"Utvalg/Egenskap"));
    svar.stop();
    EXPECT_TRUE(sett);
    EXPECT_NE(UtvalgAktivt(), 0);
    const std::u16string status = HL_HentStatusfelt(2).tekst;
    EXPECT_NE(status.find(u"81 av 489 grupper er i utvalget. I 1 filer"), std::u16string::npos)
        << std::string(status.begin(), status.end());
    ASSERT_TRUE(SpinnTil([&] { return !LJ_JobbKjorer(); }));
    Spinn(40);
    // The groups outside the selection are grey now, fewer lines black.
    const QImage bilde = app->View()->HentBilde();
    EXPECT_GT(TellFarge(bilde, qRgb(192, 192, 192)), 100);
    EXPECT_LT(TellFarge(bilde, kLinje), svartFor);
    if (const char* bilder = std::getenv("KOVLA_SKJERMBILDER"))
        app->Hovedvindu()->grab().save(QString::fromUtf8(bilder) + QStringLiteral("/s4i38-kart-utvalg.png"));

    // Union and Snitt toggle the same filter.
    ASSERT_TRUE(kommando(u"Utvalg/Union"));
    EXPECT_EQ(UtvalgAktivt(), 0);
    ASSERT_TRUE(kommando(u"Utvalg/Snitt"));
    EXPECT_NE(UtvalgAktivt(), 0);
    // Inverting keeps the count whole.
    ASSERT_TRUE(kommando(u"Utvalg/Motsatt"));
    EXPECT_NE(HL_HentStatusfelt(2).tekst.find(u"408 av 489 grupper er i utvalget"), std::u16string::npos);
}

// With the sample's rules too: the groups outside a selection of buildings
// are drawn in the inactive set-up's grey, the buildings in their colour.
TEST_F(UtvalgVinduTest, UtvalgMedReglerTegnerResten)
{
    InstallerRegelTegning(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"));
    struct Tilbake {
        ~Tilbake() { InstallerRegelTegning({}); }
    } tilbake;
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, {u"/W", UT_FraPath(oslo)}, 1));
    constexpr QRgb kSkog = qRgb(214, 232, 196);
    const int skogFor = TellFarge(app->View()->HentBilde(), kSkog);
    const int bygningFor = TellFarge(app->View()->HentBilde(), kBygning);
    ASSERT_GT(skogFor, 1000);
    ASSERT_GT(bygningFor, 100);
    ASSERT_TRUE(VelgEgenskap(*app, u"VELG ..OBJTYPE = Bygning"));
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig(); }));
    Spinn(40);
    const QImage bilde = app->View()->HentBilde();
    if (const char* bilder = std::getenv("KOVLA_SKJERMBILDER"))
        app->Hovedvindu()->grab().save(QString::fromUtf8(bilder) + QStringLiteral("/utvalg-med-regler.png"));
    EXPECT_LT(TellFarge(bilde, kSkog), skogFor / 10) << "the forest is outside the selection";
    EXPECT_GT(TellFarge(bilde, qRgb(192, 192, 192)), 1000);
    EXPECT_GT(TellFarge(bilde, kBygning), bygningFor / 2) << "the buildings keep their colour";
}

// "Vis/HøydeSide" on the sample map. With the selection filter on and
// nothing selected there are no heights: the box says why and the window
// stays; pressed again the command closes that window as any other. After
// the selection is reset to all, it opens the window again with the heights
// of the terrain points and contours; then it closes the window, and opens
// it once more.
TEST_F(UtvalgVinduTest, HoydeFraSidenPaaEksempelet)
{
    // The five sample files drawn by the sample's rules, as the README runs
    // the program.
    InstallerRegelTegning(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"));
    struct Tilbake {
        ~Tilbake() { InstallerRegelTegning({}); }
    } tilbake;
    std::vector<std::u16string> arg{u"/W"};
    for (const char* f : {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"})
        arg.push_back(UT_FraPath(KopierEksempel(mappe, f)));
    ASSERT_TRUE(StartProgram(app, arg, 5));
    const auto nullstill = [&](int knapp) {
        ASSERT_TRUE(KjorKommandoMedDialog(*app, FinnKommandoId(HentKommandoregister(), u"Utvalg/Nullstill"),
                                          [knapp](QWidget& d) {
                                              if (auto* b = qobject_cast<QAbstractButton*>(
                                                      static_cast<cKovlaDialog&>(d).item(knapp)))
                                                  b->click();
                                              static_cast<QDialog&>(d).accept();
                                          }));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    };
    const auto hoyder = [] { return ViHoydevindu() && HoydeVisning().Sideomraade().harHoyder; };

    // "Tom": nothing selected, the filter on.
    nullstill(11661);
    ASSERT_NE(UtvalgAktivt(), 0);
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty(); }));
    EXPECT_EQ(bokser.Bokser().back().tekst.rfind(u"Høyder mangler", 0), 0u);
    EXPECT_NE(bokser.Bokser().back().tekst.find(u"Utvalgsfilteret er på"), std::u16string::npos);
    ASSERT_TRUE(ViHoydevindu());
    EXPECT_FALSE(hoyder());

    // Pressed again: the window without heights closes.
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    EXPECT_TRUE(SpinnTil([] { return !ViHoydevindu(); }));
    EXPECT_EQ(HoydeVisning().Modus(), ViHoydemodus::Ingen);

    // "Full": opened again, it finds the heights.
    nullstill(11662);
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    ASSERT_TRUE(SpinnTil(hoyder));
    EXPECT_TRUE(ViHoydevindu()->isVisible());
    const ViSideomraade o = HoydeVisning().Sideomraade();
    EXPECT_LT(o.minH, 10);
    EXPECT_GT(o.maxH, 60);
    if (const char* bilder = std::getenv("KOVLA_SKJERMBILDER")) {
        Spinn(40);
        ViHoydevindu()->grab().save(QString::fromUtf8(bilder) + QStringLiteral("/hoyde-fra-siden.png"));
    }
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    EXPECT_TRUE(SpinnTil([] { return !ViHoydevindu(); }));
    ASSERT_TRUE(kommando(u"Vis/HøydeSide"));
    EXPECT_TRUE(SpinnTil(hoyder));
}

} // namespace
