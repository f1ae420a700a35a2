// The selection in the running program: the property selection through the
// "Utvalg/Egenskap" command (its dialog in the job), the map drawn with the
// groups outside the selection in the inactive set-up, the count in the
// status bar, and the filter toggled by "Utvalg/Union" and "Utvalg/Snitt".
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

#include <cstdlib>
#include <filesystem>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "GruppeFilter.h"
#include "HL_Status.h"
#include "Kommandoregister.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "Window.h"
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

} // namespace
