// A new central-database extract in the running program: "Nytt uttrekk..."
// makes the folder, puts the overview map in and shows the extract pane;
// "Avbryt uttrekk" takes the folder and the overview layers away again and
// leaves everything else in the extract root and the layers as it was.
#include <gtest/gtest.h>

#include <optional>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CDlgGAVLO.h"
#include "CDockWndGAVLO.h"
#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "cRegion.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "AppVerktoy.h"
#include "HL_Logg.h"
#include "KovlaNyttUttrekk.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "Window.h"
#include "VinduTestHjelp.h"
#include "Window.h"
#include "dlgFilGavloNyttUt.h"

namespace fs = std::filesystem;

namespace {

class UttrekkPanelTest : public testing::Test {
protected:
    void TearDown() override
    {
        AvsluttProgram(app);
        gavlo.reset();
    }
    BoksOpptak bokser;
    std::optional<GavloInnstillinger> gavlo;
    std::unique_ptr<CKovlaApp> app;
};

bool upHarLag(CLagAdmin& a, std::u16string_view navn)
{
    for (const LagPeker& l : a.AlleLag())
        if (l->Navn() == navn)
            return true;
    return false;
}

} // namespace

// Without usable central-database settings neither the new extract nor the
// extract list opens: message 25 says what to fill in, and no folder is made.
TEST_F(UttrekkPanelTest, UtenGavloInnstillingerMelding25)
{
    ASSERT_TRUE(StartProgram(app, {}, 0));
    for (const uint32_t id : {10222u, 32777u}) {
        SCOPED_TRACE(id);
        const size_t foer = bokser.Bokser().size();
        plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, id, 0);
        ASSERT_TRUE(SpinnTil([&] { return bokser.Bokser().size() > foer; }));
        const std::u16string tekst = bokser.Bokser().back().tekst;
        EXPECT_NE(tekst.find(u"Du må fylle ut GAVLO-innstillingene i Fil/Oppsett"), std::u16string::npos)
            << plat::toUtf8(tekst);
        // The log names the command's tag.
        const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
        EXPECT_NE(logg.find(id == 10222 ? "(OnFilGavloNytt) Du må fylle ut" : "(OnFilGavlo) Du må fylle ut"),
                  std::string::npos);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(UttrekkPanelTest, NyttUttrekkOgAvbryt)
{
    gavlo.emplace(NyMappe("uttrekkpanel-gavlo"));
    ASSERT_TRUE(StartProgram(app, {}, 0));
    CMainFrame* f = app->Hovedvindu();
    CLagAdmin& admin = app->Dokument()->LagAdmin();
    const fs::path rot = UT_TilPath(HentUttrekkKatalogSti());
    ASSERT_FALSE(rot.empty());
    fs::create_directories(rot / "Annet");
    std::ofstream(rot / "Annet" / "_uttrekk") << "x";
    std::ofstream(rot / "los.txt") << "y";
    // The overview map the new extract shows while no file is open.
    fs::copy_file(KopierEksempel(NyMappe("uttrekksoversikt"), "Oslo.sos"),
                  UT_TilPath(HentTempKatalog() + u"Oversikt.sos"), fs::copy_options::overwrite_existing);
    const size_t lagFoer = admin.AntallLag();

    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilGavloNyttUt>(*app, 10222, [](dlgFilGavloNyttUt& d) {
        d.Navn()->setText(QStringLiteral("UtPanel"));
        d.Installasjon()->setCurrentItem(d.Node(u"WFS"));
        d.Oppgaver()->setCurrentItem(new QTreeWidgetItem(d.Oppgaver(), QStringList{QStringLiteral("Lag")}));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([&] { return f->GavloModus(); }));
    EXPECT_TRUE(fs::exists(rot / "UtPanel" / "_uttrekk"));
    EXPECT_TRUE(upHarLag(admin, u"Gavlo Oversiktskart")) << "no file was open";
    ASSERT_NE(f->HentUttrekkPanel(), nullptr);
    EXPECT_TRUE(f->HentUttrekkPanel()->isVisible());
    CDlgGAVLO* dlg = HentGavloDialog(f->HentUttrekkPanel());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Tekst(2), QStringLiteral("UtPanel"));
    EXPECT_EQ(GavloAvgrensMottaker(), dlg);
    EXPECT_TRUE(UttrekksmodusPaa());
    // An area in the middle of the window, drawn over the map.
    CKovlaView* view = f->View();
    ASSERT_NE(view, nullptr);
    cRegion r;
    MidtIVinduet(*view, admin.HentKoordsys(), r);
    dlg->SettAvgrensning(r);
    EXPECT_TRUE(dlg->StartKnapp()->isEnabled() || dlg->Innhold()->Liste()->count() == 0);
    ASSERT_TRUE(SpinnTil([] { return !LJ_JobbKjorer(); }));
    // The region's orange outline, once the redraw has come through.
    const auto omriss = [](const QImage& b) {
        int rode = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const QColor c = b.pixelColor(x, y);
                rode += c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60 ? 1 : 0;
            }
        return rode;
    };
    EXPECT_TRUE(SpinnTil([&] { return omriss(view->HentBilde()) > 0; })) << "the area's outline over the map";
    Spinn(5);
    const QImage bilde = view->HentBilde();
    // Light purple through the map inside the area (the middle of the window).
    const QColor midt = bilde.pixelColor(bilde.width() / 2, bilde.height() / 2);
    EXPECT_EQ(midt.rgb() & 0xFFFFFF, 0xE0C0E0u & midt.rgb() & 0xFFFFFF) << "masked by the fill colour";
    EXPECT_LT(midt.green(), 0xC1) << "the fill reaches the map";
    // A picture of the frame for a look, where one is asked for.
    const char* bildemappe = std::getenv("KOVLA_TEST_BILDEMAPPE");
    f->grab().save(QString::fromStdString(
        ((bildemappe ? fs::path(bildemappe) : TestMappe()) / "uttrekkspanel.png").string()));

    // "Avbryt uttrekk".
    plat::qt::sendMessage(f->Handle(), plat::qt::msg::Command, 33064, 0);
    ASSERT_TRUE(SpinnTil([&] { return !LJ_JobbKjorer() && !fs::exists(rot / "UtPanel"); }));
    EXPECT_FALSE(f->GavloModus());
    EXPECT_FALSE(UttrekksmodusPaa());
    EXPECT_FALSE(f->HentUttrekkPanel()->isVisible());
    EXPECT_FALSE(upHarLag(admin, u"Gavlo Oversiktskart"));
    EXPECT_FALSE(upHarLag(admin, u"Gavlo WEB Oversiktskart"));
    EXPECT_EQ(admin.AntallLag(), lagFoer);
    EXPECT_TRUE(fs::exists(rot / "Annet" / "_uttrekk"));
    EXPECT_TRUE(fs::exists(rot / "los.txt"));
}
