// Another program's copy over a file while the editor opens it, in the
// program on Qt's offscreen platform, driven by a macro that opens the file
// and then another one: cp (which empties the file and writes it anew) puts
// another text over the first file at a moment of its reading, placed by
// the hook at the groups the reading takes. The first file is refused with
// the reason, the second opens, and the program ends with exit code 0: the
// reader's stop at a text that ends too soon or a line it cannot take once
// ended the program ("Programmet avbrytes!").
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "KovlaTestHjelp.h"
#include "Process.h"
#include "UT_Journal.h"
#include "Ubetjent.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

class AapningBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("aapning");
        // As the program started on Qt's offscreen platform knows: no one
        // sees its windows, so what a box says is told in the log.
        SettUtenSkjerm(true);
    }
    void TearDown() override
    {
        UT_SettSkrivefeil({});
        AvsluttProgram(app);
        SettUtenSkjerm(false);
    }

    // The macro on fresh copies of the texts: the program started, the
    // first file opened and then the second, the program ended. Its exit
    // code; underveis (when set) runs at the n-th group the openings read.
    int aapneBegge(int32_t n, const std::function<void()>& underveis)
    {
        std::error_code ec;
        for (const char* idx : {"_idx_kart_sos", "_idx_annen_sos"})
            fs::remove_all(mappe / idx, ec);
        SkrivFil(fil, tekst);
        SkrivFil(annen, tekst);
        loggStart = ProgramLogg().size();
        if (!StartProgram(app, {}, 0))
            return -1;
        UT_SettSkrivekrok(n, UT_STEG_LES, underveis);
        const bool ferdig =
            SpillMakro(mappe / "aapne.MKO", ".Fil/Datafil\r\n..Datafil " + fil.string() +
                                                "\r\n..Steng 0\r\n..NyIndeks 0\r\n.Fil/Datafil\r\n..Datafil " +
                                                annen.string() + "\r\n..Steng 0\r\n..NyIndeks 0\r\n");
        steg = UT_AntValgteSteg();
        UT_SettSkrivefeil({});
        EXPECT_TRUE(ferdig);
        filer = app->Dokument()->AntallFiler();
        // The exit code the program ends with (a second exit only returns it).
        const int kode = app->ExitInstance();
        AvsluttProgram(app);
        logg = ProgramLogg(loggStart);
        return kode;
    }

    std::unique_ptr<CKovlaApp> app;
    fs::path mappe, fil, annen;
    std::string tekst;
    size_t loggStart = 0;
    std::string logg;
    int32_t steg = 0;
    int filer = 0;
};

TEST_F(AapningBrukerveg, KopiUnderAapningenAvvisesOgNesteFilAapnes)
{
    fil = mappe / "kart.sos";
    annen = mappe / "annen.sos";
    tekst = FlaterMedReppunktUtenfor(3000);
    // Another text of the same size, and a shorter one.
    std::string lik = tekst;
    for (size_t p = 0; (p = lik.find("..OBJTYPE Omr\r\n", p)) != std::string::npos; p += 10)
        lik.replace(p, 13, "..OBJTYPE Rom");
    ASSERT_EQ(lik.size(), tekst.size());
    const std::string kort = FlaterMedReppunktUtenfor(500);
    fs::create_directories(mappe / "andre");
    SkrivFil(mappe / "andre" / "lik.sos", lik);
    SkrivFil(mappe / "andre" / "kort.sos", kort);

    // With no other program: both open, and the first one's groups are the
    // first moments.
    ASSERT_EQ(aapneBegge(INT32_MAX, {}), 0) << logg;
    EXPECT_EQ(filer, 2) << logg;
    ASSERT_GE(steg, 2 * 6000);

    for (const char* kilde : {"lik.sos", "kort.sos"}) {
        for (const int32_t ved : {2, 3000, 5900}) {
            SCOPED_TRACE(std::string(kilde) + " copied over the first file at its group " + std::to_string(ved));
            bool kjort = false;
            const int kode = aapneBegge(ved, [&] {
                plat::SpawnOptions valg;
                valg.searchPath = true;
                auto cp = plat::Process::spawn({"cp", (mappe / "andre" / kilde).string(), fil.string()}, valg);
                kjort = cp && cp->wait() == 0;
            });
            EXPECT_TRUE(kjort);
            EXPECT_EQ(kode, 0) << logg;
            EXPECT_EQ(filer, 1) << "the second file opened: " << logg;
            EXPECT_NE(logg.find(fil.string() + " - endret av et annet program mens den ble åpnet"), std::string::npos)
                << logg;
            EXPECT_NE(logg.find("Åpnet " + annen.string()), std::string::npos) << logg;
            EXPECT_EQ(logg.find("Programmet avbrytes"), std::string::npos) << logg;
            EXPECT_EQ(logg.find("Makro avbrutt"), std::string::npos) << logg;
            EXPECT_TRUE(LesFil(fil) == LesFil(mappe / "andre" / kilde)) << "the other program's text stands";
            if (HasFailure())
                return;
        }
    }
}

} // namespace
