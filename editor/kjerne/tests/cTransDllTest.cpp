// The transformation-library holder with stand-in libraries (RvtStub.cpp) in
// a program folder of the test, and with the suite's own library: load and
// its failures, the texts kept, the calls serialised under the lock.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <fstream>
#include <thread>
#include <vector>

#include "KovlaTestHjelp.h"
#include "cTransDll.h"

namespace fs = std::filesystem;

namespace {

class TransDllTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        ::unsetenv("RVTSTUB_INIT");
        ::unsetenv("RVTSTUB_FP");
        ::unsetenv("RVTSTUB_DATO");
    }
    bool last(const char16_t* navn)
    {
        return trans.LastFra(RVTSTUB_PROGRAM, navn, cTransDll::kDatafil, u"Fellespunkt.txt");
    }
    template <class F> F stubFunksjon(const char* navn)
    {
        void* h = ::dlopen(fs::path(UT_TilUtf8Sti(trans.Bibliotekssti())).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!h)
            return nullptr;
        auto* f = reinterpret_cast<F>(::dlsym(h, navn));
        ::dlclose(h);
        return f;
    }
    static std::string UT_TilUtf8Sti(const std::u16string& s) { return fs::path(s).string(); }
    static bool erLastet(const fs::path& bibliotek)
    {
        void* h = ::dlopen(bibliotek.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h)
            ::dlclose(h);
        return h != nullptr;
    }

    cTransDll trans;
    BoksOpptak bokser;
};

TEST_F(TransDllTest, LasterOgHolderTekstene)
{
    ASSERT_TRUE(last(u"RvtStub"));
    EXPECT_TRUE(bokser.Bokser().empty());
    const fs::path rvtrans = fs::path(RVTSTUB_PROGRAM) / "RVTRANS";
    EXPECT_EQ(fs::path(trans.Bibliotekssti()), rvtrans / "libRvtStub.so");
    EXPECT_EQ(trans.Versjon(), u"3.7");
    EXPECT_EQ(trans.Informasjon(), u"RVTRANS stedfortreder æøå");
    EXPECT_TRUE(trans.HarFellespunkt());
    EXPECT_EQ(trans.FellespunktDato(), u"2023-01-15");
    EXPECT_EQ(trans.Versjonslinjer(), (std::vector<std::u16string>{u"RVTRANS versjon 3.7",
                                                                   u"     - RVTRANS stedfortreder æøå",
                                                                   u"     - Fellespunktfil versjon: 2023-01-15"}));
    using Tekst = const char* (*)();
    ASSERT_NE(stubFunksjon<Tekst>("RvtStubData"), nullptr);
    EXPECT_EQ(fs::path(stubFunksjon<Tekst>("RvtStubData")()), rvtrans / "HREF2018B_NN2000_EUREF89.bin");
    EXPECT_EQ(fs::path(stubFunksjon<Tekst>("RvtStubFellespunkt")()), rvtrans / "Fellespunkt.txt");
    // A ".DLL" from the settings is passed over.
    EXPECT_TRUE(last(u"RvtStub.DLL"));
}

TEST_F(TransDllTest, UtenFellespunktErDatoenTom)
{
    ASSERT_TRUE(last(u"RvtStubUtenFP"));
    EXPECT_FALSE(trans.HarFellespunkt());
    EXPECT_EQ(trans.FellespunktDato(), u"");
    EXPECT_EQ(trans.Versjonslinjer().size(), 2u);
}

TEST_F(TransDllTest, ForLangDato)
{
    ::setenv("RVTSTUB_DATO", std::string(51, '9').c_str(), 1);
    ASSERT_TRUE(last(u"RvtStub"));
    EXPECT_EQ(trans.FellespunktDato(), u"Rvtrf:GetDato feil: For kort streng.");
    ::setenv("RVTSTUB_DATO", std::string(50, '9').c_str(), 1);
    ASSERT_TRUE(last(u"RvtStub"));
    EXPECT_EQ(trans.FellespunktDato(), std::u16string(50, u'9'));
}

TEST_F(TransDllTest, StatusVedInitieringVises)
{
    struct T {
        const char* variabel;
        const char* status;
        const char16_t* tekst;
    };
    const T tilfeller[] = {
        {"RVTSTUB_INIT", "-2", u"Feil nr.152 ved initiering av RVTRANS !"},
        {"RVTSTUB_INIT", "-1", u"Feil nr.151 ved initiering av RVTRANS !"},
        {"RVTSTUB_INIT", "7", u"Feil nr.7 ved initiering av RVTRANS !"},
        {"RVTSTUB_FP", "1", u"Feil nr. 151 ved lesing av fellespunktfil for RVTRANS!"},
        {"RVTSTUB_FP", "5", u"Feil nr. 152 ved lesing av fellespunktfil for RVTRANS!"},
    };
    // Status 5 of a file that is there (one it cannot read) is an error; a
    // file that is not there is only logged.
    const fs::path fp = fs::path(RVTSTUB_PROGRAM) / "RVTRANS" / "Fellespunkt.txt";
    if (!fs::exists(fp))
        std::ofstream(fp.string()) << "ulesbar\n";
    size_t n = 0;
    for (const T& t : tilfeller) {
        ::setenv(t.variabel, t.status, 1);
        EXPECT_FALSE(last(u"RvtStub"));
        ::unsetenv(t.variabel);
        ASSERT_EQ(bokser.Bokser().size(), ++n);
        EXPECT_EQ(bokser.Bokser().back().tekst, t.tekst);
        EXPECT_EQ(bokser.Bokser().back().tittel, u"KOVLA - advarsel");
    }
    // A library that failed to initialise does not transform.
    EXPECT_FALSE(trans.HarZozoTrans());
}

TEST_F(TransDllTest, ManglendeInngangOgManglendeBibliotek)
{
    EXPECT_FALSE(last(u"RvtStubUtenGdec"));
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Feil ved initiering av transformasjonsrutinene.\nKlarte ikke å hente "
                                        u"beregnings-funksjonene i\n" +
                                            trans.Bibliotekssti());
    EXPECT_TRUE(trans.ErLastet());

    EXPECT_FALSE(last(u"FinnesIkke"));
    ASSERT_EQ(bokser.Bokser().size(), 2u);
    EXPECT_EQ(bokser.Bokser()[1].tekst.rfind(u"Feil ved initiering av transformasjons-dll!\nFeil i LoadLibrary \"", 0),
              0u);
    EXPECT_FALSE(trans.ErLastet());
}

TEST_F(TransDllTest, NyLastingFrigirDetForsteBiblioteket)
{
    const fs::path rvtrans = fs::path(RVTSTUB_PROGRAM) / "RVTRANS";
    ASSERT_TRUE(last(u"RvtStubUtenFP"));
    EXPECT_TRUE(erLastet(rvtrans / "libRvtStubUtenFP.so"));
    ASSERT_TRUE(last(u"RvtStub"));
    EXPECT_FALSE(erLastet(rvtrans / "libRvtStubUtenFP.so"));
    EXPECT_TRUE(erLastet(rvtrans / "libRvtStub.so"));
    trans.Frigi();
    EXPECT_FALSE(erLastet(rvtrans / "libRvtStub.so"));
    EXPECT_FALSE(trans.ErLastet());
    // Without the library nothing is called and nothing changes.
    double n = 5, o = 6, h = 7;
    int16_t til = 22, st = -9;
    trans.ZozoTrans(22, 1, 2, 3, &til, &n, &o, &h, &st);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(st, -9);
}

// A reload goes into a new holder; only a success is swapped in, so that the
// working library stays when the new one cannot be used.
TEST_F(TransDllTest, NyHolderByttesInnBareVedSuksess)
{
    const fs::path rvtrans = fs::path(RVTSTUB_PROGRAM) / "RVTRANS";
    ASSERT_TRUE(last(u"RvtStub"));
    {
        cTransDll ny;
        EXPECT_FALSE(ny.LastFra(RVTSTUB_PROGRAM, u"FinnesIkke", cTransDll::kDatafil, u"Fellespunkt.txt"));
    }
    EXPECT_TRUE(trans.HarZozoTrans());
    EXPECT_TRUE(trans.HarFellespunkt());
    {
        cTransDll ny;
        ASSERT_TRUE(ny.LastFra(RVTSTUB_PROGRAM, u"RvtStubUtenFP", cTransDll::kDatafil, u"Fellespunkt.txt"));
        trans.Bytt(ny);
        EXPECT_TRUE(ny.HarFellespunkt());
        EXPECT_EQ(fs::path(ny.Bibliotekssti()), rvtrans / "libRvtStub.so");
    }
    // The old library went with the holder that took it.
    EXPECT_FALSE(erLastet(rvtrans / "libRvtStub.so"));
    EXPECT_TRUE(trans.HarZozoTrans());
    EXPECT_FALSE(trans.HarFellespunkt());
    EXPECT_EQ(fs::path(trans.Bibliotekssti()), rvtrans / "libRvtStubUtenFP.so");
}

TEST_F(TransDllTest, KallSerialiseresUnderLaasen)
{
    ASSERT_TRUE(last(u"RvtStub"));
    std::vector<std::thread> traader;
    for (int t = 0; t < 4; ++t)
        traader.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                double n = 0, o = 0, h = 0;
                int16_t til = 22, st = -1;
                if (t % 2) {
                    trans.ZozoTrans(22, i, 2 * i, 0, &til, &n, &o, &h, &st);
                } else {
                    int16_t feil = -1;
                    trans.TransZozo2D(22, i, 2 * i, &til, &n, &o, &feil);
                    st = feil;
                }
                ASSERT_EQ(n, i + 1.0);
                ASSERT_EQ(o, 2 * i + 2.0);
                ASSERT_EQ(st, 0);
            }
        });
    for (auto& t : traader)
        t.join();
    using Tall = int (*)();
    ASSERT_NE(stubFunksjon<Tall>("RvtStubMaksInne"), nullptr);
    EXPECT_EQ(stubFunksjon<Tall>("RvtStubMaksInne")(), 1);
}

TEST_F(TransDllTest, SuitensEgetBibliotekUtenDatafil)
{
    // The library of the build tree, whose RVTRANS folder holds no data
    // files: it serves all the same (UTM to UTM needs none of them); the
    // missing files are logged, not shown.
    EXPECT_TRUE(trans.LastFra(ZS_BINDIR, u"RVT2LAN1_64", cTransDll::kDatafil, u"Fellespunkt.txt"));
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_TRUE(trans.ErLastet());
    EXPECT_TRUE(trans.HarZozoTrans());
    EXPECT_EQ(trans.FellespunktDato(), u"");
    // UTM zone 32 to zone 33 (systems 22 and 23) through the library.
    int16_t til = 23, status = -1;
    double n = 0, a = 0, h = 0;
    trans.ZozoTrans(22, 6650000.0, 597000.0, 0.0, &til, &n, &a, &h, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(a, 262000.0, 2000.0);
    EXPECT_EQ(fs::path(trans.Bibliotekssti()), fs::path(ZS_BINDIR) / "RVTRANS" / "libRVT2LAN1_64.so");
}

} // namespace
