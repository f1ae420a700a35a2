// The cadastre calls when the program folder has no usable library: without
// it (a copy in the work folder and in the extract folder is never loaded),
// or with one that lacks an entry. Every step fails; the store ends failed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GavloUttrekk.h"
#include "MatrikkelTestHjelp.h"
#include "MatrikkelUttrekk.h"
#include "Passord.h"

namespace fs = std::filesystem;
using gavlotest::Katalog;

namespace {

class MatrikkelUten : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(kat.Sti("config"));
        ::setenv("XDG_CONFIG_HOME", kat.Sti("config").c_str(), 1);
        ::setenv("ZS_REGISTRY_DIR", kat.Sti("config").c_str(), 1);
        ::setenv("MATRDOBBEL_LOGG", kat.Sti("kall.txt").c_str(), 1);
        ::setenv("MATRDOBBEL_DATA", ZS_TESTDATA "/matrikkel", 1);
        mappe = kat.Sti("rot") / "Omadr01";
        fs::create_directories(mappe);
        cUttrekksfil post;
        post.navn = u"Omadr01";
        ASSERT_TRUE(N_SkrivUttrekksfil(mappe, post));
#ifdef MATR_KOPI_I_ARBEID
        // Planted where a careless loader would look.
        for (const fs::path& m : {fs::current_path(), mappe})
            fs::copy_file(MATR_KOPI_I_ARBEID, m / "libMatrikkelWS_intf_release.so",
                          fs::copy_options::overwrite_existing);
#endif
        matrtest::StartKjoring(vis);
        k.mappe = mappe;
        k.kilde = u"Matrikkelen_Omadressering\\0301";
        u.koordsysSporring = u.koordsysUttrekk = 22;
    }
    void TearDown() override
    {
        Massiv_PubliserVisning(nullptr);
#ifdef MATR_KOPI_I_ARBEID
        std::error_code ec;
        fs::remove(fs::current_path() / "libMatrikkelWS_intf_release.so", ec);
#endif
    }

    Katalog kat;
    fs::path mappe;
    std::shared_ptr<matrtest::Visning> vis = std::make_shared<matrtest::Visning>();
    matrtest::Bokser bokser;
    MatrikkelKjoring k;
    cGavloUttrekk u;
};

TEST_F(MatrikkelUten, HentingFeiler)
{
    FyllStatusRader(&u.datasettliste);
    const intptr_t kode = MatrikkelHentTrd(u, k);
#ifdef MATR_MANGLER_INNGANG
    // The addresses come; the roads' transfer entry is missing.
    EXPECT_EQ(kode, kMassivFerdig);
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), u"Ok");
    EXPECT_EQ(vis->Siste(u"Veg", kMassivMelding), u"Feilet");
    EXPECT_TRUE(bokser.Har(u"Feil ved kobling mot funksjoner for massivredigering av Matrikkelen."));
    EXPECT_EQ(u.datasettliste, u"AdresseObj,Veg:Feilet");
    EXPECT_FALSE(fs::exists(mappe / "Veg.sos"));
#else
    EXPECT_EQ(kode, kMassivAlleFeilet);
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), u"Feilet");
    EXPECT_EQ(vis->Siste(u"Veg", kMassivMelding), u"Feilet");
    EXPECT_EQ(vis->meldinger.back(), u"Alle uttrekk feilet.");
    EXPECT_TRUE(bokser.Har(u"Klarer ikke å laste"));
    // Neither the work folder's nor the extract folder's copy was loaded.
    EXPECT_FALSE(fs::exists(kat.Sti("kall.txt")));
#endif
}

TEST_F(MatrikkelUten, LagringEnderFeilet)
{
    FyllStatusRader(nullptr);
    EXPECT_EQ(MatrikkelLagreTrd(k), 0);
#ifdef MATR_MANGLER_INNGANG
    // The store's own entry is there.
    EXPECT_FALSE(Massiv_LagreFeilet());
    EXPECT_EQ(vis->meldinger.back(), u"Tilbakelagring ferdig.");
#else
    EXPECT_TRUE(Massiv_LagreFeilet());
    EXPECT_EQ(vis->meldinger.back(), u"Tilbakelagring avbrutt av feil.");
    EXPECT_FALSE(fs::exists(kat.Sti("kall.txt")));
#endif
    EXPECT_EQ(vis->ferdig, std::vector<intptr_t>{kMassivFerdig});
}

TEST_F(MatrikkelUten, TilbakelagringMerkesFeilet)
{
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    post.oppgave = k.kilde;
    post.typeOgTilstand = 0x12;
    ASSERT_TRUE(N_SkrivUttrekksfil(mappe, post));
    const bool ok = N_LagreMatrikkelUttrekk(mappe);
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
#ifdef MATR_MANGLER_INNGANG
    EXPECT_TRUE(ok);
    EXPECT_EQ(post.typeOgTilstand, 0x13);
#else
    // Never "Tilbakelagring ferdig." without a library.
    EXPECT_FALSE(ok);
    EXPECT_EQ(post.tilbakestatus, 3);
    EXPECT_EQ(post.typeOgTilstand, 0x12);
#endif
}

} // namespace
