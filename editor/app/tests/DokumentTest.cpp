// The document opens data files into its bases, closes them one by one or
// all together, and carries the exit's confirmation.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "CKovlaDoc.h"
#include "KovlaKommandoer.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

class DokumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        mappe = NyMappe("dokument");
    }
    fs::path mappe;
    BoksOpptak bokser;
};

TEST_F(DokumentTest, AapnerOgStengerFiler)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path kvadrat = SkrivKvadratfil(mappe);
    CKovlaDoc doc;
    EXPECT_EQ(doc.AntallFiler(), 0);
    double a0, n0, a1, n1;
    EXPECT_FALSE(doc.HentOmraade(a0, n0, a1, n1));

    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(oslo), false, false));
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(kvadrat), true, false));
    EXPECT_EQ(doc.AntallFiler(), 2);
    const auto filer = doc.Filer();
    ASSERT_EQ(filer.size(), 2u);
    EXPECT_TRUE(fs::equivalent(UT_TilPath(filer[0].navn), oslo));
    EXPECT_FALSE(filer[0].bakgrunn);
    EXPECT_TRUE(fs::equivalent(UT_TilPath(filer[1].navn), kvadrat));
    EXPECT_TRUE(filer[1].bakgrunn);
    // The extent of both heads' areas.
    ASSERT_TRUE(doc.HentOmraade(a0, n0, a1, n1));
    EXPECT_DOUBLE_EQ(a0, 0);
    EXPECT_DOUBLE_EQ(n0, 0);
    EXPECT_DOUBLE_EQ(a1, 598400);
    EXPECT_DOUBLE_EQ(n1, 6650500);

    // Opening an open file again keeps one of it.
    EXPECT_TRUE(doc.AapneDatafil(UT_FraPath(oslo), false, false));
    EXPECT_EQ(doc.AntallFiler(), 2);

    EXPECT_TRUE(doc.StengDatafil(UT_FraPath(oslo), true));
    EXPECT_FALSE(doc.StengDatafil(UT_FraPath(oslo), true));
    EXPECT_EQ(doc.AntallFiler(), 1);
    ASSERT_TRUE(doc.HentOmraade(a0, n0, a1, n1));
    EXPECT_DOUBLE_EQ(a1, 1000);
    // The index is kept beside the file for the next open.
    EXPECT_TRUE(fs::exists(mappe / "_idx_Oslo_sos"));

    doc.StengAlleFiler(false);
    EXPECT_EQ(doc.AntallFiler(), 0);
    EXPECT_TRUE(bokser.Bokser().empty());
}

// A GML document opens through the file base's own reader (its ZOZO work
// file beside the index), so that it can be written back as GML.
TEST_F(DokumentTest, GmlAapnesMedFilbasensLeser)
{
    const fs::path gml = KopierEksempel(mappe, "Hytter.gml");
    CKovlaDoc doc;
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(gml), false, false));
    EXPECT_EQ(doc.AntallFiler(), 1);
    EXPECT_TRUE(fs::exists(mappe / "_idx_Hytter_gml" / "Hytter.sos"));
    doc.StengAlleFiler(false);
    EXPECT_EQ(doc.AntallFiler(), 0);
    EXPECT_TRUE(bokser.Bokser().empty());
}

TEST_F(DokumentTest, ManglendeFilLagesIkke)
{
    CKovlaDoc doc;
    const fs::path mangler = mappe / "Finnes ikke.sos";
    EXPECT_FALSE(doc.AapneDatafil(UT_FraPath(mangler), false, false));
    EXPECT_FALSE(fs::exists(mangler));
    EXPECT_EQ(doc.AntallFiler(), 0);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_NE(bokser.Bokser()[0].tekst.find(u"Finnes ikke.sos"), std::u16string::npos);
}

TEST_F(DokumentTest, BekreftAvslutning)
{
    CKovlaDoc doc;
    // No files: yes at once, nothing asked.
    EXPECT_TRUE(doc.BekreftAvslutning(true));
    EXPECT_TRUE(bokser.Bokser().empty());

    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(SkrivKvadratfil(mappe)), false, false));
    {
        // The user says no: nothing is closed.
        const auto forrige = plat::setNotifyHook([](const plat::NotifyRequest&) { return plat::NotifyAnswer::No; });
        EXPECT_FALSE(doc.BekreftAvslutning(true));
        plat::setNotifyHook(forrige);
    }
    EXPECT_EQ(doc.AntallFiler(), 1);
    // Without asking, the files are closed.
    EXPECT_TRUE(doc.BekreftAvslutning(false));
    EXPECT_EQ(doc.AntallFiler(), 0);
}

} // namespace

namespace {

TEST_F(DokumentTest, StengAlleMedVentemarkorIKartvinduet)
{
    OpptakUi ui;
    constexpr VinduId kKart = 7;
    SettKartvinduHandle(kKart);
    CKovlaDoc doc;
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(SkrivKvadratfil(mappe)), false, false));
    doc.StengAlleFilerVentemarkor(true);
    EXPECT_EQ(doc.AntallFiler(), 0);
    const auto m = ui.Meldinger(kKart, kmsg::WM_USER + 10);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].w, 32514u); // the wait cursor, then the tool's own again
    EXPECT_EQ(m[1].w, 0u);
    SettKartvinduHandle(kIngenVindu);
}

TEST_F(DokumentTest, KommandoeneGaarGjennomRegisteret)
{
    // Every document command has the registry entry of its name, or, for
    // a menu item without one ("&3D", "&Indeks (kartblad)..."), a handler
    // of the program's own.
    const auto k = CKovlaDoc::Kommandoer();
    EXPECT_EQ(k.size(), 79u);
    std::set<uint32_t> sett;
    Kommandoregister reg;
    FyllKommandoregister(reg, &KovlaHandlerFor);
    for (const cDokumentKommando& d : k) {
        SCOPED_TRACE(d.id);
        EXPECT_TRUE(sett.insert(d.id).second) << "twice";
        if (d.navn.empty()) {
            EXPECT_TRUE(HentKommandonavnForId(reg, d.id).empty());
            EXPECT_NE(KovlaUregistrertHandler(d.id), nullptr);
        } else {
            EXPECT_EQ(HentKommandonavnForId(reg, d.id), d.navn);
        }
    }
    EXPECT_FALSE(CKovlaDoc::UtforDokumentKommando(32840)) << "Tegn/Zoom is the view's";
}

} // namespace
