// The Fil menu's file-list, project, command-file and close commands run in
// the program: as macro lines (what a recording of their dialogs holds) and
// through their dialogs; the previous base written at exit.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

#include <filesystem>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "HL_Logg.h"
#include "Kommandoregister.h"
#include "KovlaFilKommandoer.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "Kommandofil.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "Innstillinger.h"
#include "cOppsett.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

bool fkTomKo()
{
    return LJ_Ledig();
}

class FilKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("filkommando");
        data = SkrivKvadratfil(mappe);
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({UT_FraPath(data)}));
        ASSERT_TRUE(SpinnTil([&] { return doc().AntallFiler() == 1 && fkTomKo(); }));
    }
    void TearDown() override
    {
        app->ExitInstance();
        app.reset();
        pq::cancelShutdown();
    }
    CKovlaDoc& doc() { return *app->Dokument(); }
    CLagAdmin& admin() { return doc().LagAdmin(); }
    bool kjor(const std::string& tekst, const char* navn = "test.MKO")
    {
        const fs::path fil = mappe / navn;
        SkrivFil(fil, "UTFØR\r\n" + tekst);
        if (!OpenMakro({UT_FraPath(fil)}, HentHovedvinduHandle()))
            return false;
        const bool ferdig = SpinnTil([] { return !MakroKjorer(); });
        VentPaaMakro(false);
        return ferdig && SpinnTil(fkTomKo);
    }
    // Presses OK in the next modal dialog (after the test's changes).
    void svarOk(std::function<void(QDialog&)> endre = {})
    {
        QTimer::singleShot(150, [endre] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (endre)
                    endre(*d);
                d->accept();
            }
        });
    }

    fs::path mappe;
    fs::path data;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(FilKommandoTest, FillisteLagresOgApnesIBakgrunnen)
{
    const fs::path par = mappe / "liste.par";
    ASSERT_TRUE(kjor(".Fil/Filliste/Lagre\r\n..Parameterfil " + par.string() + "\r\n..BrukRelativ 1\r\n"));
    const std::string tekst = LesFil(par);
    EXPECT_NE(tekst.find("\"" + data.filename().string() + "\" \"F\"\r\n"), std::string::npos) << tekst;

    EXPECT_EQ(HentOppsett()->FillisteNavn, UT_FraPath(par));

    // Played back after the files were closed: they come back where the
    // list puts them.
    doc().StengAlleFiler(true);
    ASSERT_TRUE(kjor(".Fil/Filliste/Åpne\r\n..FilListe " + par.string() +
                     "\r\n..Steng 1\r\n..Bakgrunn 1\r\n..NyIndeks 0\r\n"));
    ASSERT_TRUE(SpinnTil([&] { return doc().AntallFiler() == 1; }));
    EXPECT_EQ(admin().Framgrunn()->AntallFiler(), 1);

    // A line without a tag goes where the dialog says: the background,
    // after the open files were closed.
    SkrivFil(par, "\"" + data.filename().string() + "\"\r\n");
    ASSERT_TRUE(kjor(".Fil/Filliste/Åpne\r\n..FilListe " + par.string() +
                     "\r\n..Steng 1\r\n..Bakgrunn 1\r\n..NyIndeks 0\r\n"));
    ASSERT_TRUE(SpinnTil([&] { return admin().Bakgrunn()->AntallFiler() == 1; }));
    EXPECT_EQ(admin().Framgrunn()->AntallFiler(), 0);
}

TEST_F(FilKommandoTest, KommandofilTilEtLag)
{
    const fs::path kom = mappe / "regler.kom";
    SkrivFil(kom, ".DEF-TEGNEREGEL A\r\n..TEGN-STREK\r\n");
    ASSERT_TRUE(kjor(".Fil/Kommandofil\r\n..KommandoFil " + kom.string() + "\r\n..Datalag Veger\r\n"));
    const LagPeker lag = admin().FinnLagMedVisningsnavn(u"Veger");
    ASSERT_TRUE(lag);
    EXPECT_EQ(lag->Type(), LT_DATA);
    EXPECT_EQ(lag->Komfil(), UT_FraPath(kom));

    // The foreground layer, which follows the program's default file until
    // one is chosen for it: the drawing after the choice keeps it.
    const LagPeker fg = admin().Framgrunn();
    ASSERT_TRUE(fg && fg->FolgerStandardKomfil());
    ASSERT_TRUE(kjor(".Fil/Kommandofil\r\n..KommandoFil " + kom.string() + "\r\n"));
    EXPECT_EQ(fg->Komfil(), UT_FraPath(kom));
    EXPECT_FALSE(fg->FolgerStandardKomfil());
}

// Drawing with the command file switched on where the layer has none asks
// for one: in a macro the command-file dialog plays the macro's values and
// the macro waits for the file, as often as it is run.
TEST_F(FilKommandoTest, MedKommandofilUtenFilSporIMakroen)
{
    const fs::path kom = mappe / "regler.kom";
    SkrivFil(kom, ".DEF-TEGNEREGEL A\r\n..TEGN-STREK\r\n");
    const LagPeker fg = admin().Framgrunn();
    ASSERT_TRUE(fg);
    ASSERT_TRUE(fg->Komfil().empty());
    for (int runde = 0; runde < 3; ++runde) {
        ASSERT_TRUE(kjor(".Tegn/MedKommandofil\r\n..KommandoFil " + kom.string() + "\r\n"));
        EXPECT_EQ(fg->Komfil(), UT_FraPath(kom)) << runde;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << runde;
        // Without the file again for the next round.
        ASSERT_TRUE(OpenKommandofil(u"", fg));
        ASSERT_TRUE(SpinnTil(fkTomKo));
        ASSERT_TRUE(fg->Komfil().empty());
    }
}

TEST_F(FilKommandoTest, ProsjektLagresMedDialogblokkerOgApnesIgjen)
{
    const fs::path pro = mappe / "prosjekt.pro";
    admin().NyttLag(LT_DATA, u"Ekstra");
    // Not a macro command: through its dialog.
    HentOppsett()->Prosjektfil = UT_FraPath(pro);
    svarOk();
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Prosjekt/Lagre"));
    ASSERT_TRUE(SpinnTil([&] { return fkTomKo() && fs::exists(pro); }));
    const std::string tekst = LesFil(pro);
    // Block 5 for the new layer, block 8 (the layer dialog's own values) for
    // each, the layer administration's list, and the file list beside it.
    EXPECT_NE(tekst.find(".Lag/NyttDatalag\r\n..Datalag \"Ekstra\"\r\n"), std::string::npos) << tekst;
    size_t blokk8 = 0;
    for (size_t p = tekst.find(".Lag/OppsettDatalag\r\n"); p != std::string::npos;
         p = tekst.find(".Lag/OppsettDatalag\r\n", p + 1))
        ++blokk8;
    EXPECT_GE(blokk8, 2u + 2u);
    EXPECT_NE(tekst.find(".Lag/Administrasjon\r\n..Lagliste"), std::string::npos) << tekst;
    EXPECT_NE(LesFil(mappe / "prosjekt.par").find(data.filename().string()), std::string::npos);
    EXPECT_TRUE(HentMakroLinjer().empty());

    // Opened through its dialog: the "..FilListe" line names the list beside
    // it by its full path, and the project runs as a macro.
    HentOppsett()->Prosjektfil = UT_FraPath(pro);
    svarOk();
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Prosjekt/Åpne"));
    ASSERT_TRUE(SpinnTil([&] {
        return LesFil(UT_TilPath(HL_HentAapenLogg())).find("Startet makro: \"" + pro.string()) != std::string::npos;
    }));
    SpinnTil([] { return !MakroKjorer() && fkTomKo(); });
    VentPaaMakro(false);
    EXPECT_NE(LesFil(pro).find("..FilListe " + (mappe / "prosjekt.par").string() + "\r\n"), std::string::npos);
}

TEST_F(FilKommandoTest, ProsjektkommandoerPiperUnderInnspilling)
{
    TomMakroLinjer();
    SettMakroInnspilling(true);
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Prosjekt/Lagre"));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Prosjekt/Åpne"));
    EXPECT_EQ(LJ_AntallIKo(), 0);
    EXPECT_EQ(HentMakroLinjer().size(), 0u);
    SettMakroInnspilling(false);
}

TEST_F(FilKommandoTest, ForrigeBaseVedAvslutning)
{
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    const fs::path pro = UT_TilPath(katalog) / "ForrigeBase.pro";
    std::error_code ec;
    fs::remove(pro, ec);
    // While a macro plays nothing is written.
    SettMakroKjorer(true);
    SkrivForrigeBase();
    SettMakroKjorer(false);
    EXPECT_FALSE(fs::exists(pro));
    SkrivForrigeBase();
    ASSERT_TRUE(fs::exists(pro));
    const std::string tekst = LesFil(pro);
    EXPECT_NE(tekst.find("..FilListe " + (UT_TilPath(katalog) / "ForrigeBase.par").string()), std::string::npos)
        << tekst;
    EXPECT_NE(LesFil(UT_TilPath(katalog) / "ForrigeBase.par").find(data.filename().string()), std::string::npos);
    // With no file open the last one stays.
    SkrivFil(pro, "UTFØR\r\n.Tegn/Nytt\r\n");
    doc().StengAlleFiler(true);
    SkrivForrigeBase();
    EXPECT_EQ(LesFil(pro), "UTFØR\r\n.Tegn/Nytt\r\n");

    // "Forrige > Base" runs it.
    SkrivFil(pro, tekst);
    KjorKommando(32778);
    ASSERT_TRUE(SpinnTil([&] {
        return LesFil(UT_TilPath(HL_HentAapenLogg())).find("Startet makro: \"" + pro.string()) != std::string::npos;
    }));
    SpinnTil([] { return !MakroKjorer() && fkTomKo(); });
    VentPaaMakro(false);
    fs::remove(pro, ec);
}

TEST_F(FilKommandoTest, UtelatLukkerDeAvkryssedeFilene)
{
    bool tre = false;
    svarOk([&](QDialog& d) {
        // Every layer is listed; only the foreground holds a file.
        auto* t = d.findChild<QTreeWidget*>();
        if (!t)
            return;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* lag = t->topLevelItem(i);
            if (lag->childCount() == 0)
                continue;
            if (tre || lag->childCount() != 1)
                return;
            tre = true;
            lag->child(0)->setCheckState(0, Qt::Checked);
        }
    });
    KjorKommando(32782);
    ASSERT_TRUE(SpinnTil([&] { return fkTomKo() && doc().AntallFiler() == 0; }));
    EXPECT_TRUE(tre);
}

// The layers by display name and type with their files, in layer order.
std::vector<std::u16string> fkLagOgFiler(CKovlaDoc& d)
{
    std::vector<std::u16string> ut;
    auto lock = d.LaasBaser();
    for (const LagPeker& l : d.LagAdmin().AlleLag()) {
        ut.push_back(l->HentVisningsnavn() + u" " + std::u16string(1, char16_t(u'0' + l->Type())));
        if (l->BasePeker())
            for (const LC_FILADM* f : DatalagFiler(l->Base()))
                ut.push_back(u"  " + f->Navn);
    }
    return ut;
}

TEST_F(FilKommandoTest, ProsjektTilbakeGirSammeLagOgFiler)
{
    // A second file in a layer of its own, a third in the background.
    const LagPeker ekstra = admin().NyttLag(LT_DATA, u"Ekstra");
    ASSERT_TRUE(kjor(".Fil/Datafil\r\n..Datafil " + KopierEksempel(mappe, "Fjorden.sos").string() +
                     "\r\n..Datalag Ekstra\r\n..Steng 0\r\n..NyIndeks 0\r\n"));
    ASSERT_TRUE(doc().AapneDatafil(UT_FraPath(KopierEksempel(mappe, "Oslo.sos")), true, false));
    ASSERT_EQ(doc().AntallFiler(), 3);
    EXPECT_EQ(ekstra->AntallFiler(), 1);
    const std::vector<std::u16string> for_ = fkLagOgFiler(doc());

    const fs::path pro = mappe / "tilbake.pro";
    ASSERT_TRUE(SkrivProsjekt(UT_FraPath(pro)));
    // The project begins by closing everything through "Utelat".
    EXPECT_EQ(LesFil(pro).find(".Lag/Utelat\r\n..AlleLag 1\r\n"), LesFil(pro).find(".Lag/Utelat")) << LesFil(pro);
    doc().StengAlleFiler(true);
    ASSERT_EQ(doc().AntallFiler(), 0);
    EXPECT_NE(fkLagOgFiler(doc()), for_);

    // Opened through its dialog twice: the second run's "Utelat" closes
    // what the first opened.
    for (int gang = 0; gang < 2; ++gang) {
        HentOppsett()->Prosjektfil = UT_FraPath(pro);
        svarOk();
        KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Prosjekt/Åpne"));
        ASSERT_TRUE(SpinnTil([] { return MakroKjorer(); }));
        ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && fkTomKo(); }));
        VentPaaMakro(false);
        EXPECT_EQ(fkLagOgFiler(doc()), for_) << gang;
    }
}

TEST_F(FilKommandoTest, GjenapningEtterOppsettBareForAndreKoordsys)
{
    const auto lesKoordsys = [&] {
        auto lock = doc().LaasBaser();
        return DatalagFiler(admin().Framgrunn()->Base()).front()->sIdxKoordsys;
    };
    const int16_t har = lesKoordsys();
    {
        auto lock = doc().LaasBaser();
        EXPECT_TRUE(FilerMedAnnetKoordsys(admin(), false, 0).empty());
        EXPECT_TRUE(FilerMedAnnetKoordsys(admin(), true, har).empty());
        const auto annet = FilerMedAnnetKoordsys(admin(), true, static_cast<int16_t>(har + 1));
        ASSERT_EQ(annet.size(), 1u);
        EXPECT_EQ(annet[0].first, UT_FraPath(fs::absolute(data)));
        EXPECT_EQ(annet[0].second, admin().Framgrunn());
    }
    // Nothing differs: nothing is closed or opened.
    HentOppsett()->BrukArbeidskoordsys = 0;
    StartTilpassArbeidskoordsys();
    ASSERT_TRUE(SpinnTil(fkTomKo));
    EXPECT_EQ(doc().AntallFiler(), 1);
}

} // namespace
