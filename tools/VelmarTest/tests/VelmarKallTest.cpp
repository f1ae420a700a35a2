// One press of "Finn Høyde" through the real height library of the build,
// loaded by its path, on a grid of known heights; PROJ gives the geographic
// position of a UTM coordinate independently.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

#include "ProjReferanse.h"
#include "VelmarKall.h"
#include "VelmarTestHjelp.h"

namespace {

using velmartest::gridFil;
using velmartest::planHoyde;
using velmartest::velmarSti;

std::string sekstDesimaler(double v)
{
    char t[64];
    const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, 6);
    return std::string(t, r.ptr);
}

VelmarFelt felt(std::string system, std::string sone, std::string x, std::string y)
{
    return {velmarSti(), gridFil(), std::move(system), std::move(sone), std::move(x), std::move(y)};
}

TEST(VelmarKall, GivesTheHeightAtAGeographicPosition)
{
    VelmarKall kall;
    const VelmarSvar s = kall.FinnHoyde(felt("6", "0", "61.3", "9.7"));
    ASSERT_EQ(s.utfall, VelmarSvar::Utfall::Ok) << s.status;
    EXPECT_EQ(s.transStatus, 0);
    EXPECT_NEAR(s.hoyde, planHoyde(61.3, 9.7), 1e-4);
    EXPECT_EQ(s.status, "Lasting status:0. Initier status:0. Trans status:0. Høyde:" + sekstDesimaler(s.hoyde));
    EXPECT_TRUE(s.melding.empty());
}

TEST(VelmarKall, GivesTheHeightAtAUtmPosition)
{
    VelmarKall kall;
    // Blanks around the numbers, a sign, and the user's decimal comma.
    const VelmarSvar s = kall.FinnHoyde(felt(" 7", "33 ", "6600000,0", "+500000"));
    ASSERT_EQ(s.utfall, VelmarSvar::Utfall::Ok) << s.status;
    EXPECT_EQ(s.transStatus, 0);
    const rvt::test::ProjReferanse proj("EPSG:4258", "EPSG:25833");
    const auto p = proj.bakover(500000.0, 6600000.0);
    EXPECT_NEAR(s.hoyde, planHoyde(p.y, p.x), 1e-4);
}

TEST(VelmarKall, PassesOnTheLibrarysStatusOutsideTheGrid)
{
    VelmarKall kall;
    const VelmarSvar ute = kall.FinnHoyde(felt("6", "0", "50", "10"));
    EXPECT_EQ(ute.utfall, VelmarSvar::Utfall::Ok);
    EXPECT_EQ(ute.status, "Lasting status:0. Initier status:0. Trans status:2. Høyde:9999.000000");
    // Code 0 is no code of the library.
    const VelmarSvar ukjent = kall.FinnHoyde(felt("0", "0", "61", "9"));
    EXPECT_EQ(ukjent.transStatus, 30);
}

// A field that holds no number the library can take is refused with the
// field named, before a library is loaded: never passed on as 0 or as what
// its start reads as.
TEST(VelmarKall, RefusesAFieldThatHoldsNoNumber)
{
    struct Tilfelle {
        VelmarFelt f;
        std::string status;
    };
    const std::string heltall = "er ikke et heltall mellom -32768 og 32767.";
    const std::string desimal = "er ikke et tall (desimaler etter komma eller punktum).";
    // A library that does not exist: loading it would fail differently.
    const std::string ingen = "/finnes/ikke/libVelmar.so";
    const Tilfelle tilfeller[] = {
        {{ingen, gridFil(), "abc", "0", "61", "9"}, "System: \"abc\" " + heltall},
        {{ingen, gridFil(), "6.5", "0", "61", "9"}, "System: \"6.5\" " + heltall},
        {{ingen, gridFil(), "65542", "0", "61", "9"}, "System: \"65542\" " + heltall},
        {{ingen, gridFil(), "6", "-7x", "61", "9"}, "FraSone: \"-7x\" " + heltall},
        {{ingen, gridFil(), "6", "32768", "61", "9"}, "FraSone: \"32768\" " + heltall},
        {{ingen, gridFil(), "6", "0", "59,91x", "9"}, "XFra: \"59,91x\" " + desimal},
        {{ingen, gridFil(), "6", "0", "6600000.0m", "9"}, "XFra: \"6600000.0m\" " + desimal},
        {{ingen, gridFil(), "6", "0", "61", "1.000,5"}, "YFra: \"1.000,5\" " + desimal},
        {{ingen, gridFil(), "6", "0", "61", "1e999"}, "YFra: \"1e999\" " + desimal},
    };
    for (const Tilfelle& t : tilfeller) {
        VelmarKall kall;
        const VelmarSvar s = kall.FinnHoyde(t.f);
        EXPECT_EQ(s.utfall, VelmarSvar::Utfall::Tallfeil) << t.status;
        EXPECT_EQ(s.status, t.status);
        EXPECT_EQ(s.melding, t.status);
    }
}

TEST(VelmarKall, EveryFieldMustBeGivenBeforeAnythingIsLoaded)
{
    const std::string tekst = "Dll, høydefil, frasys, sone, x, y må være valgt";
    for (int tom = 0; tom < 6; ++tom) {
        // A library that does not exist: an attempt to load it would fail
        // differently.
        VelmarFelt f{"/finnes/ikke/libVelmar.so", gridFil(), "6", "0", "61", "9"};
        std::string* felter[] = {&f.dll, &f.hoydefil, &f.system, &f.sone, &f.x, &f.y};
        felter[tom]->clear();
        VelmarKall kall;
        const VelmarSvar s = kall.FinnHoyde(f);
        EXPECT_EQ(s.utfall, VelmarSvar::Utfall::ManglerFelt) << tom;
        EXPECT_EQ(s.status, tekst);
        EXPECT_EQ(s.melding, tekst);
    }
}

TEST(VelmarKall, ReportsLibrariesThatDoNotLoad)
{
    struct Tilfelle {
        std::string dll;
        std::string iStatus;  // a part of the status text
    };
    const std::string utenInnganger = plat::DynLib::find(ZS_BINDIR, "platform_base").string();
    const Tilfelle tilfeller[] = {
        {"/finnes/ikke/libVelmar.so", "/finnes/ikke/libVelmar.so"},
        {"libVelmar.so", "stien er ikke absolutt"},
        {gridFil(), "invalid ELF header"},
        {utenInnganger, "finner ikke _InitRvTrans"},
    };
    for (const Tilfelle& t : tilfeller) {
        VelmarKall kall;
        VelmarFelt f = felt("6", "0", "61", "9");
        f.dll = t.dll;
        const VelmarSvar s = kall.FinnHoyde(f);
        EXPECT_EQ(s.utfall, VelmarSvar::Utfall::Lastefeil) << t.dll;
        EXPECT_EQ(s.status.rfind("Feil ved lasting av dll:" + t.dll + ", ", 0), 0u) << s.status;
        EXPECT_NE(s.status.find(t.iStatus), std::string::npos) << s.status;
        EXPECT_EQ(s.melding, "Feil under lasting av dll");
    }
}

TEST(VelmarKall, ReportsHeightFilesThatTheLibraryRefuses)
{
    VelmarKall kall;
    VelmarFelt f = felt("6", "0", "61", "9");
    f.hoydefil = "/finnes/ikke/geoide.bin";
    VelmarSvar s = kall.FinnHoyde(f);
    EXPECT_EQ(s.utfall, VelmarSvar::Utfall::Initfeil);
    EXPECT_EQ(s.status, "Feil under initiering av dll:/finnes/ikke/geoide.bin, 5");
    EXPECT_EQ(s.melding, "Feil under initiering av dll");

    // A name of 128 bytes or more is passed whole; the library refuses it.
    f.hoydefil = "/" + std::string(140, 'a');
    s = kall.FinnHoyde(f);
    EXPECT_EQ(s.status, "Feil under initiering av dll:" + f.hoydefil + ", 1");

    // The library stays loaded, and the next press works.
    EXPECT_EQ(kall.FinnHoyde(felt("6", "0", "61.3", "9.7")).utfall, VelmarSvar::Utfall::Ok);
}

TEST(VelmarKall, CallsALibraryOfTheOldNamesWithSixteenBitNumbers)
{
    VelmarKall kall;
    VelmarFelt f = felt("6", "-1", "1,5e3", "-2.25");
    f.dll = ZS_GAMMEL_VELMAR;
    const VelmarSvar s = kall.FinnHoyde(f);
    ASSERT_EQ(s.utfall, VelmarSvar::Utfall::Ok) << s.status;
    EXPECT_EQ(s.status, "Lasting status:0. Initier status:0. Trans status:4. Høyde:12.500000");

    std::string feil;
    const auto bib = plat::DynLib::open(ZS_GAMMEL_VELMAR, &feil);
    ASSERT_TRUE(bib) << feil;
    using Kall = void(const char**, int16_t*, int16_t*, int16_t*, double*, double*);
    auto* sist = bib->function<Kall*>("gammelVelmarKall");
    ASSERT_TRUE(sist);
    const char* navn = nullptr;
    int16_t lengde = 0, kode = 0, sone = 0;
    double c1 = 0, c2 = 0;
    sist(&navn, &lengde, &kode, &sone, &c1, &c2);
    EXPECT_EQ(std::string(navn), gridFil());
    EXPECT_EQ(lengde, static_cast<int16_t>(gridFil().size()));
    EXPECT_EQ(kode, 6);
    EXPECT_EQ(sone, -1);
    EXPECT_EQ(c1, 1500.0);
    EXPECT_EQ(c2, -2.25);
}

// The fields are read whole: the point and the user's decimal comma alike.
TEST(VelmarKall, ReadsTheWholeFieldAsANumber)
{
    const std::pair<const char*, std::optional<int16_t>> heltall[] = {
        {"33", 33}, {" -7 ", -7}, {"+12", 12}, {"32767", 32767}, {"-32768", -32768},
        {"32768", std::nullopt}, {"65536", std::nullopt}, {"  -7x", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt}, {"--3", std::nullopt}, {"1,0", std::nullopt},
    };
    for (const auto& [tekst, ventet] : heltall)
        EXPECT_EQ(LesHeltall16(tekst), ventet) << tekst;
    const std::pair<const char*, std::optional<double>> desimal[] = {
        {"61.3", 61.3}, {"61,3", 61.3}, {" 59,91 ", 59.91}, {"10,75", 10.75}, {"+1e3", 1000.0},
        {".5", 0.5}, {",5", 0.5}, {" -9.75abc", std::nullopt}, {"x1", std::nullopt}, {"", std::nullopt},
        {"-+1", std::nullopt}, {"1e999", std::nullopt}, {"1,5,5", std::nullopt},
    };
    for (const auto& [tekst, ventet] : desimal)
        EXPECT_EQ(LesDesimaltall(tekst), ventet) << tekst;
}

} // namespace
