// The cadastre extract in the running program, with a double of the
// cadastre's library beside this test program: "Nytt uttrekk..." on a
// re-addressing node enters the cadastre mode, the extract pane lists the
// cadastre's systems and datasets, its OK runs the fetch under the fetch
// dialog, and "Åpne uttrekk" opens the fetched files after the overview has
// gone (and, when files were open, after the user let them go).
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CDlgGAVLO.h"
#include "CDlgGAVLOFaner.h"
#include "CDockWndGAVLO.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "Folders.h"
#include "AppVerktoy.h"
#include "GavloFylkeKommune.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "Portal.h"
#include "UT_Sti.h"
#include "Uttrekksmappe.h"
#include "VinduTestHjelp.h"
#include "cRegion.h"
#include "dlgFilGavloMatrMassiv.h"
#include "dlgFilGavloNyttUt.h"

namespace fs = std::filesystem;

namespace {

bool mpHarLag(CLagAdmin& a, std::u16string_view navn)
{
    for (const LagPeker& l : a.AlleLag())
        if (l->Navn() == navn)
            return true;
    return false;
}

bool mpAapen(CKovlaDoc& doc, const std::string& filnavn)
{
    for (const cApenFil& f : doc.Filer())
        if (UT_TilPath(f.navn).filename() == filnavn)
            return true;
    return false;
}

class MatrikkelProgram : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ::setenv("MATRDOBBEL_DATA", MATR_DATA, 1);
        ::setenv("MATRDOBBEL_LOGG", (NyMappe("matrikkelkall") / "kall.txt").c_str(), 1);
        // The find answers three ids; the id file keeps one of them and one
        // beyond 32 bits.
        ::setenv("MATRDOBBEL_IDER", "101,102,3000000000", 1);
    }
    void TearDown() override
    {
        SettFylkeKommuneKilde({});
        AvsluttProgram(app);
    }
    BoksOpptak bokser;
    GavloInnstillinger gavlo{NyMappe("matrikkel-gavlo")};
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

// Without a file open the overview map is in while the pane shows and gone
// afterwards; with Oslo.sos open the user is asked, says yes, and only the
// extract's files stay open.
TEST_P(MatrikkelProgram, UttrekkFraPaneletAapnesEtterHenting)
{
    const bool filAapen = GetParam();
    // Each run its own extract: the root lives as long as the process.
    const std::string navn = filAapen ? "OmadrMedFil" : "Omadr";
    const std::u16string navn16(navn.begin(), navn.end());
    const fs::path oslo = KopierEksempel(NyMappe("matrikkeldata"), "Oslo.sos");
    ASSERT_TRUE(StartProgram(app, filAapen ? std::vector<std::u16string>{UT_FraPath(oslo)}
                                           : std::vector<std::u16string>{},
                             filAapen ? 1 : 0));
    CMainFrame* f = app->Hovedvindu();
    CKovlaDoc& doc = *app->Dokument();
    CLagAdmin& admin = doc.LagAdmin();
    fs::copy_file(oslo, UT_TilPath(HentTempKatalog() + u"Oversikt.sos"), fs::copy_options::overwrite_existing);
    const fs::path rot = UT_TilPath(HentUttrekkKatalogSti());
    // No root is set: the user's data folder holds the extracts.
    EXPECT_EQ(rot.parent_path(), plat::dataFolder() / "Gavlo");
    SettFylkeKommuneKilde([](cFylkeKommuneListe& l) {
        l.ok = true;
        l.fylker = {{u"Oslo", 3, {{u"Oslo", 301}}}};
        return static_cast<int32_t>(l.fylker.size());
    });
    SettGavloMatrikkelInnlogging([](QWidget*, std::u16string_view) { return true; });

    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilGavloNyttUt>(*app, 10222, [&](dlgFilGavloNyttUt& d) {
        d.Installasjon()->expandAll();
        d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Omadressering"));
        d.Oppgaver()->setCurrentItem(d.Oppgaver()->topLevelItem(0)->child(0));
        d.Navn()->setText(QString::fromStdString(navn));
        d.accept();

    }));
    ASSERT_TRUE(SpinnTil([&] { return f->GavloModus(); }));
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / navn, post));
    EXPECT_EQ(post.typeOgTilstand, 0x10) << "a cadastre extract, not yet fetched";
    EXPECT_EQ(mpHarLag(admin, u"Gavlo Oversiktskart"), !filAapen);

    CDlgGAVLO* dlg = HentGavloDialog(f->HentUttrekkPanel());
    ASSERT_NE(dlg, nullptr);
    // The cadastre's systems, "-1" first, and its datasets.
    QComboBox* ks = dlg->Koordsys();
    ASSERT_EQ(ks->count(), 16);
    EXPECT_EQ(ks->itemText(0), QStringLiteral("-1 - Velg koordinatsystem"));
    QListWidget* innhold = dlg->Innhold()->Liste();
    ASSERT_EQ(innhold->count(), 2);
    EXPECT_EQ(innhold->item(0)->text(), QStringLiteral("AdresseObj"));
    EXPECT_EQ(innhold->item(1)->text(), QStringLiteral("Veg"));
    EXPECT_TRUE(dlg->IdFil()->isVisible());

    // An area in the middle of the window, the extract in system 22.
    cRegion r;
    MidtIVinduet(*f->View(), admin.HentKoordsys(), r);
    dlg->SettAvgrensning(r);
    EXPECT_FALSE(dlg->StartKnapp()->isEnabled()) << "no system chosen";
    ks->setCurrentIndex(ks->findData(22));
    Spinn(5);
    ASSERT_TRUE(dlg->StartKnapp()->isEnabled());
    const fs::path idfil = NyMappe("matrikkelider") / "ider.id";
    SkrivFil(idfil, "3000000000,ny\n 101 \n");
    dlg->IdFil()->setText(QString::fromStdString(idfil.string()));
    if (const char* bildemappe = std::getenv("KOVLA_TEST_BILDEMAPPE"); bildemappe && !filAapen)
        f->grab().save(QString::fromStdString((fs::path(bildemappe) / "matrikkelpanel.png").string()));

    // "Start uttrekk"; the fetch dialog's "Åpne uttrekk" once it is done.
    bool aapnet = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgFilGavloMatrMassivHent*>(QApplication::activeModalWidget());
        if (!d || aapnet || !d->Ferdig())
            return;
        if (QPushButton* b = FinnKnapp(*d, QStringLiteral("Åpne uttrekk")); b && b->isEnabled()) {
            aapnet = true;
            b->click();
        }
    });
    t.start(30);
    dlg->StartKnapp()->click();
    ASSERT_TRUE(SpinnTil([&] { return aapnet && LJ_Ledig(); }));
    t.stop();
    Spinn(10);

    EXPECT_FALSE(f->GavloModus());
    EXPECT_FALSE(mpHarLag(admin, u"Gavlo Oversiktskart"));
    EXPECT_TRUE(mpHarLag(admin, u"Gavlo-område: " + navn16));
    EXPECT_TRUE(mpAapen(doc, "AdresseObj.sos"));
    EXPECT_TRUE(mpAapen(doc, "Veg.sos"));
    EXPECT_FALSE(mpAapen(doc, "Oslo.sos"));
    EXPECT_FALSE(mpAapen(doc, "Oversikt.sos"));
    bool spurt = false;
    for (const Boks& b : bokser.Bokser())
        spurt = spurt || b.tekst.find(u"Det er åpne filer i KOVLA.") != std::u16string::npos;
    EXPECT_EQ(spurt, filAapen);
    ASSERT_TRUE(N_LesUttrekksfil(rot / navn, post));
    EXPECT_EQ(post.overforingsstatus, 1);
    EXPECT_EQ(post.typeOgTilstand, 0x12);
    // The id file narrowed both transfers, its 64-bit id kept.
    const std::string kall = LesFil(fs::path(std::getenv("MATRDOBBEL_LOGG")));
    EXPECT_NE(kall.find("MassivGetAdresseTransfer|"), std::string::npos) << kall;
    EXPECT_NE(kall.find("|22|101,3000000000|"), std::string::npos) << kall;
    EXPECT_EQ(kall.find("102"), std::string::npos) << kall;
    const std::string omr = LesFil(rot / navn / "DBAUT.SOS");
    EXPECT_NE(omr.find("KantUtsnitt"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Filer, MatrikkelProgram, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "FilAapen" : "IngenFil"; });
