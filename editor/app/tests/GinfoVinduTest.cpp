// The group-information pane in the program over sample/Oslo.sos: the
// current group fills it (message 1073), a REF double click goes to the
// boundary in a job, and the history steps back to the surface.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include <filesystem>
#include <functional>
#include <future>

#include "CGinfoWnd.h"
#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "CTreeListCtrl.h"
#include "CWebTjeneste.h"
#include "GinfoWms.h"
#include "KovlaGinfo.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "WebLag.h"
#include "VinduTestHjelp.h"
#include "cAktGruppe.h"

namespace pq = plat::qt;
namespace fs = std::filesystem;
using kovla::ui::TlItem;

namespace {

class GinfoProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("ginfo");
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
        pane = HentGinfovindu();
        ASSERT_NE(pane, nullptr);
        pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, 60501, 0);
        ASSERT_TRUE(pane->ErSynlig());
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    }
    void TearDown() override { AvsluttProgram(app); }
    bool ferdig()
    {
        return SpinnTil([] { return LJ_Ledig(); });
    }
    // Makes the group with the serial number current, as the view tools do.
    void velg(int32_t snr)
    {
        CTirbo& fg = HentLagAdmin()->Framgrunn()->Base();
        LC_FILADM* fil = fg.LC_FinnAapenFil(UT_FraPath(mappe / "Oslo.sos"));
        ASSERT_NE(fil, nullptr);
        LC_BGR bgr;
        ASSERT_TRUE(fg.LC_FiSn(fil, snr, &bgr));
        ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &bgr, 1));
        AktGruppe().Oppdater();
        AktGruppe().VisInfo(true);
    }
    TlItem rad(const std::u16string& navn, const std::u16string& verdi)
    {
        auto& d = pane->Liste()->Data();
        for (TlItem i : d.visibleRows())
            if (d.text(i, 0) == navn && d.text(i, 1) == verdi)
                return i;
        return 0;
    }

    fs::path mappe;
    std::unique_ptr<CKovlaApp> app;
    CGinfoWnd* pane = nullptr;
};

} // namespace

TEST_F(GinfoProgramTest, CurrentGroupFillsThePaneAndRefsAndHistoryWork)
{
    velg(64);
    ASSERT_TRUE(SpinnTil([&] { return pane->Hode()->text() == QStringLiteral(".FLATE 64:"); }))
        << pane->Hode()->text().toStdString();
    pane->Kommando(CGinfoWnd::kListe);
    ASSERT_NE(rad(u"REF", u"63"), 0u) << "the island";
    const TlItem ref = rad(u"REF", u"59");
    ASSERT_NE(ref, 0u);
    pane->Liste()->Data().selectItem(ref);
    pane->ListeDobbeltklikk(ref, 1);
    ASSERT_TRUE(ferdig());
    ASSERT_TRUE(SpinnTil([&] { return pane->Hode()->text() == QStringLiteral(".KURVE 59:"); }));
    // The group current at the start, the surface and the boundary.
    EXPECT_EQ(pane->Historikk().Poster().size(), 3u);
    EXPECT_EQ(pane->Historikk().Posisjon(), 0u);
    ASSERT_TRUE(pane->KommandoAktiv(CGinfoWnd::kForrige));
    pane->Kommando(CGinfoWnd::kForrige);
    ASSERT_TRUE(ferdig());
    EXPECT_TRUE(SpinnTil([&] { return pane->Hode()->text() == QStringLiteral(".FLATE 64:"); }))
        << pane->Hode()->text().toStdString() << " pos " << pane->Historikk().Posisjon() << " n "
        << pane->Historikk().Poster().size();
    int16_t navn = 0;
    EXPECT_TRUE(AktGruppe().HentNavneNr(&navn));
    EXPECT_EQ(navn, L_FLATE);
    EXPECT_TRUE(pane->KommandoAktiv(CGinfoWnd::kNeste));
    // Hiding the pane clears it.
    pq::sendMessage(app->Hovedvindu()->Handle(), pq::msg::Command, 60501, 0);
    EXPECT_TRUE(pane->Historikk().Poster().empty());
}

// The WMS view's service part: the chosen named layers (their titles), the
// address and format, and GetFeatureInfo only for a queryable chosen layer
// of a service that offers it.
TEST(GinfoWmsTjenesteTest, ChosenLayersAndFeatureInfo)
{
    CWMSTjeneste wms;
    cTjenesteInfo t;
    t.Title = u"Kart <test>";
    wms.SettTjeneste(t);
    wms.getMapUrl = u"http://127.0.0.1:1/wms?";
    wms.bildeformat = u"image/png";
    auto gruppe = std::make_unique<WmsLag>();
    gruppe->Title = u"Gruppe";
    auto vei = std::make_unique<WmsLag>();
    vei->Name = u"vei";
    vei->Title = u"Veger";
    vei->valgt = true;
    auto bygg = std::make_unique<WmsLag>();
    bygg->Name = u"bygg";
    bygg->valgt = true;
    auto flate = std::make_unique<WmsLag>();
    flate->Name = u"flate";
    flate->Title = u"Flater";
    flate->queryable = true;
    gruppe->barn.push_back(std::move(vei));
    gruppe->barn.push_back(std::move(bygg));
    gruppe->barn.push_back(std::move(flate));
    wms.lag.push_back(std::move(gruppe));
    GinfoWmsInfo info;
    GinfoWmsTjeneste(wms, info);
    EXPECT_EQ(info.tjeneste, u"Kart <test>");
    EXPECT_EQ(info.adresse, u"http://127.0.0.1:1/wms?");
    EXPECT_EQ(info.format, u"image/png");
    EXPECT_EQ(info.kartlag, (std::vector<std::u16string>{u"Veger", u"bygg"}));
    EXPECT_EQ(info.objektinfo, 0) << "no GetFeatureInfo address";
    wms.getFeatureInfoUrl = u"http://127.0.0.1:1/wms?";
    GinfoWmsTjeneste(wms, info);
    EXPECT_EQ(info.objektinfo, 0) << "the queryable layer is not chosen";
    wms.lag[0]->barn[2]->valgt = true;
    GinfoWmsTjeneste(wms, info);
    EXPECT_EQ(info.objektinfo, 1);
    EXPECT_EQ(info.kartlag.size(), 3u);
}

// The program's host asks the WMS layer's service about a point of the map
// window on a thread of its own and hands the answer to the UI thread; a
// service that cannot be reached gives the reason, a layer without a
// service says so at once.
TEST_F(GinfoProgramTest, WmsQuestionGoesToTheLayersServiceOffTheUiThread)
{
    CLagAdmin* admin = HentLagAdmin();
    LagPeker lag = admin->NyttLag(5, u"Ortofoto");
    ASSERT_TRUE(lag);
    auto wms = std::make_shared<CWMSTjeneste>();
    wms->getFeatureInfoUrl = u"http://127.0.0.1:1/wms?";
    auto kart = std::make_unique<WmsLag>();
    kart->Name = u"kart";
    kart->queryable = true;
    kart->valgt = true;
    wms->lag.push_back(std::move(kart));
    const std::optional<cWebKartvindu> vindu = HentKartvindu();
    ASSERT_TRUE(vindu);
    const double ost = (vindu->hjorner[0] + vindu->hjorner[4]) / 2, nord = (vindu->hjorner[1] + vindu->hjorner[5]) / 2;

    std::optional<std::pair<std::u16string, bool>> svar;
    const auto sporr = [&](CTirbo* base) {
        svar.reset();
        GinfoProgramVert().WmsObjektinfo(base, ost, nord, [&svar](std::u16string t, bool ok) {
            EXPECT_TRUE(pq::isUiThread());
            svar.emplace(std::move(t), ok);
        });
    };
    sporr(&lag->Base());
    ASSERT_TRUE(svar) << "without a service the answer comes at once";
    EXPECT_FALSE(svar->second);
    EXPECT_EQ(svar->first, u"laget har ingen WMS-tjeneste.");

    lag->SettWebDel(std::make_shared<cWebLag>(wms));
    sporr(&lag->Base());
    EXPECT_FALSE(svar) << "the answer comes later, from the event loop";
    ASSERT_TRUE(SpinnTil([&svar] { return svar.has_value(); }));
    EXPECT_FALSE(svar->second);
    EXPECT_EQ(svar->first.rfind(u"Fikk ikke kontakt med tjenesten", 0), 0u);
    admin->SlettLag(lag.get());
}

// The pane reads the base on the UI thread only when no job runs or waits:
// a refresh asked for there while a job waits in the queue (the worker may
// take it at any moment) is queued behind the job, and the pane shows the
// new current group once the job has run.
TEST_F(GinfoProgramTest, RefreshWaitsBehindAQueuedJob)
{
    velg(64);
    ASSERT_TRUE(SpinnTil([&] { return pane->Hode()->text() == QStringLiteral(".FLATE 64:"); }));
    CTirbo& fg = HentLagAdmin()->Framgrunn()->Base();
    LC_BGR bgr;
    ASSERT_TRUE(fg.LC_FiSn(fg.LC_FinnAapenFil(UT_FraPath(mappe / "Oslo.sos")), 59, &bgr));
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &bgr, 1));

    // The job waits until it is let go; a failed check lets it go too.
    std::promise<void> slipp;
    bool sluppet = false;
    const auto slippJobben = [&] {
        if (!sluppet)
            slipp.set_value();
        sluppet = true;
    };
    struct Vakt {
        std::function<void()> slipp;
        ~Vakt() { slipp(); }
    } vakt{slippJobben};
    StartLangJobb(u"Bruker basen", LJ_VANLIG, kIngenVindu, [f = slipp.get_future().share()] { f.wait(); }, 0);
    Vi_OppdaterGinfovindu();
    EXPECT_EQ(pane->Hode()->text().toStdString(), ".FLATE 64:") << "the pane read the base beside the job";
    slippJobben();
    EXPECT_TRUE(SpinnTil([&] { return LJ_Ledig() && pane->Hode()->text() == QStringLiteral(".KURVE 59:"); }))
        << pane->Hode()->text().toStdString();
}
