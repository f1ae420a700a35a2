// The request pieces: separators after a service address, bounding boxes by
// coordinate kind, sizes, formats, BGCOLOR, the TIME interval, encoding of
// every query value, hosts for access parts, safe names, the image check
// and the square-pixel request area (a window of no size gives none).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "CWebTjeneste.h"
#include "WebParametre.h"

namespace fs = std::filesystem;

// K is joined by '&' when the address already has a query, by '?' when it has none, and by nothing
// after a trailing '?' or '&'. An address that already holds REQUEST= comes back unchanged.
TEST(Foresporsel, SkilletegnEtterTjenesteadressen)
{
    const std::pair<std::u16string, std::u16string> tilfeller[] = {
        {u"http://h/wms?", u"http://h/wms?K"},
        {u"http://h/wms?map=x", u"http://h/wms?map=x&K"},
        {u"http://h/wms?map=x&", u"http://h/wms?map=x&K"},
        {u"http://h/wms", u"http://h/wms?K"},
        {u"http://h/wms?REQUEST=GetMap&x=1", u"http://h/wms?REQUEST=GetMap&x=1"},
    };
    for (const auto& [inn, ut] : tilfeller)
        EXPECT_EQ(LeggTilForesporsel(inn, u"K"), ut);
}

// Plane coordinates get three decimals (1.23456 becomes 1.235) and degrees eight. Seconds of arc
// are divided by 3600 and written as degrees: 18000 gives 5 and 208800 gives 58.
TEST(Foresporsel, BboxStorrelseSrsOgFormat)
{
    EXPECT_EQ(LagBboxParameter(0, 1.23456, 2, 3, 4), u"&BBOX=1.235,2.000,3.000,4.000");
    EXPECT_EQ(LagBboxParameter(kWebGrader, 5, 58, 11, 63), u"&BBOX=5.00000000,58.00000000,11.00000000,63.00000000");
    EXPECT_EQ(LagBboxParameter(kWebBuesekunder, 18000, 208800, 39600, 226800),
              u"&BBOX=5.00000000,58.00000000,11.00000000,63.00000000");
    EXPECT_EQ(LagStorrelseParameter(640, 480), u"&WIDTH=640&HEIGHT=480");
    EXPECT_EQ(LagSrsParameter(5, 25832), u"&SRS=EPSG:25832");
    EXPECT_EQ(LagSrsParameter(7, 102100), u"&SRSNAME=EPSG:102100");
    // The ending is taken from what follows the slash, without parameters after ';' and without
    // path characters, so "image/../../x" gives only "x". With nothing after the slash it falls
    // back to "txt".
    const std::pair<std::u16string, std::u16string> formater[] = {
        {u"image/png", u"png"}, {u"image/jpeg", u"jpeg"}, {u"text/plain", u"txt"},
        {u"image/png; mode=8bit", u"png"}, {u"image/../../x", u"x"}, {u"image/", u"txt"}};
    for (const auto& [f, e] : formater)
        EXPECT_EQ(FilendelseFraFormat(f), e) << std::string(f.begin(), f.end());
    // The colour number has red in its lowest byte while BGCOLOR wants red first, so the bytes
    // swap ends: 0x123456 is written as 563412.
    EXPECT_EQ(WmsBgColor(0x0000FF), u"&BGCOLOR=0xFF0000");
    EXPECT_EQ(WmsBgColor(0x123456), u"&BGCOLOR=0x563412");
}

TEST(Foresporsel, TidsintervallOverManedsskiftet)
{
    // The expected texts are clock times in UTC, so the zone is pinned for the process; tzset
    // makes the C library pick it up.
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm t{};
    t.tm_year = 2025 - 1900;
    // tm_mon counts from 0, so 2 is March.
    t.tm_mon = 2;
    t.tm_mday = 31;
    t.tm_hour = 12;
    const std::time_t naa = timegm(&t);
    // One month back from 31 March is 31 February; with 28 days in February 2025 the three extra
    // days carry over to 3 March.
    EXPECT_EQ(LagTidsintervall(3, naa), u"2025-03-03 12:00:00/2025-03-31 12:00:00");
    EXPECT_EQ(LagTidsintervall(1, naa), u"2025-03-30 12:00:00/2025-03-31 12:00:00");
    EXPECT_EQ(LagTidsintervall(2, naa), u"2025-03-24 12:00:00/2025-03-31 12:00:00");
    EXPECT_EQ(LagTidsintervall(4, naa), u"");
}

// Encoding works on UTF-8 bytes, so ø becomes the two bytes C3 B8, and a space becomes %20, not
// '+'.
TEST(Foresporsel, HverVerdiProsentkodes)
{
    EXPECT_EQ(ProsentKod(u"a b&c=d/ø+%#"), u"a%20b%26c%3Dd%2F%C3%B8%2B%25%23");
    EXPECT_EQ(ProsentKod(u"Az09-._~"), u"Az09-._~");
    EXPECT_EQ(WebParam(u"TIME", u"2025-03-03 12:00:00/x"), u"&TIME=2025-03-03%2012%3A00%3A00%2Fx");
}

TEST(Foresporsel, TilgangBareTilEgenHttpsVert)
{
    const std::u16string egen = u"https://kart.example/wms?x=1";
    struct Tilfelle {
        std::u16string maal;
        bool tillatt;
    };
    const Tilfelle tilfeller[] = {
        {u"https://kart.example/annen?REQUEST=GetMap", true},
        {u"https://KART.example/wms", true},
        {u"http://kart.example/wms", false},
        {u"https://kart.example:8443/wms", false},
        {u"https://annen.example/wms", false},
        {u"https://kart.example@annen.example/wms", false},
        {u"ftp://kart.example/wms", false},
        {u"", false},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(TilgangTillatt(egen, t.maal), t.tillatt) << std::string(t.maal.begin(), t.maal.end());
    // Plain http is refused even when both addresses are identical.
    EXPECT_FALSE(TilgangTillatt(u"http://kart.example/wms", u"http://kart.example/wms"));
}

// A name of plain letters, digits and hyphens is kept. Anything else, the empty name included, is
// replaced by 17 characters drawn from the hex digits and 'h'.
TEST(Foresporsel, TryggeNavn)
{
    EXPECT_EQ(SikkertFilnavn(u"3f2c-11aa-BB"), u"3f2c-11aa-BB");
    for (const std::u16string s : {u"../x", u"", u"a/b", u"a b", u"ø"}) {
        const std::u16string h = SikkertFilnavn(s);
        EXPECT_EQ(h.size(), 17u);
        EXPECT_EQ(h.find_first_not_of(u"0123456789abcdefh"), std::u16string::npos);
    }
    EXPECT_NE(SikkertFilnavn(u"../x"), SikkertFilnavn(u"../y"));
    EXPECT_EQ(SikkerMappedel(u"a:b"), u"ab");
    EXPECT_EQ(SikkerMappedel(u"EPSG:25833:5"), u"EPSG258335");
    // The same input must give the same folder each time, or tiles stored earlier would not be
    // found again.
    EXPECT_EQ(SikkerMappedel(u"urn:x/../y"), SikkerMappedel(u"urn:x/../y"));
    EXPECT_EQ(SikkerMappedel(u"urn:x/../y").front(), u'h');
    EXPECT_EQ(SikkerMappedel(u"..").front(), u'h');
    EXPECT_EQ(SikkerMappedel(u"/").front(), u'h');
}

TEST(Foresporsel, BildeKjennesPaaMagiskeBytes)
{
    EXPECT_TRUE(ErBildedata(std::string("\x89PNG\r\n\x1a\n....", 12)));
    EXPECT_TRUE(ErBildedata("\xFF\xD8\xFF\xE0"));
    // The length is given because the text holds a zero byte, at which a plain literal would be
    // cut.
    EXPECT_TRUE(ErBildedata(std::string("II*\0x", 5)));
    // A service can answer with an XML error report in place of a picture; that must not pass as
    // an image.
    EXPECT_FALSE(ErBildedata("<?xml version=\"1.0\"?><ServiceExceptionReport/>"));
    EXPECT_FALSE(ErBildedata(std::string("\x89PN", 3)));
    EXPECT_FALSE(ErBildedata(""));
    // The process id keeps test runs going on at the same time from sharing the file.
    const fs::path p = fs::temp_directory_path() / ("kovla-fil-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(SkrivHeleFil(p, "abc"));
    std::ifstream f(p);
    std::string s;
    f >> s;
    EXPECT_EQ(s, "abc");
    // After a successful write no helper file may remain, named either as the target plus a suffix
    // or as a dot plus the target's name.
    for (const auto& e : fs::directory_iterator(p.parent_path())) {
        EXPECT_EQ(e.path().string().find(p.string() + "."), std::string::npos) << e.path();
        EXPECT_NE(e.path().filename().string().rfind("." + p.filename().string(), 0), 0u) << e.path();
    }
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(SkrivHeleFil(p.parent_path() / "finnes-ikke" / "x.png", "abc"));
    fs::remove(p);
}

TEST(Foresporsel, KvadratiskePiksler)
{
    // 1000 x 500 units on 200 x 200 pixels: north grows to south + 1000.
    auto b = BeregnBildeomraade(22, 0, 0, 0, 1000, 500, 200, 200);
    // The coarser pixel size applies both ways: 1000 / 200 = 5 against 500 / 200 = 2.5, so 200
    // rows of 5 units cover 1000.
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->n, 1000);
    EXPECT_DOUBLE_EQ(b->o, 1000);
    b = BeregnBildeomraade(22, 0, 0, 0, 500, 1000, 200, 200);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->o, 1000);
    // Degrees and seconds of arc for KOORDSYS 84.
    EXPECT_EQ(BeregnBildeomraade(84, 0, 5, 58, 11, 63, 100, 100)->koordinatType, kWebGrader);
    // The size of the numbers decides the unit: 5 to 63 are taken as degrees, 18000 to 226800 as
    // seconds of arc.
    EXPECT_EQ(BeregnBildeomraade(84, 0, 18000, 208800, 39600, 226800, 100, 100)->koordinatType, kWebBuesekunder);
    // No size, no extent: nothing to fetch.
    EXPECT_FALSE(BeregnBildeomraade(22, 0, 0, 0, 1000, 500, 0, 200));
    EXPECT_FALSE(BeregnBildeomraade(22, 0, 0, 0, 1000, 500, 200, -1));
    EXPECT_FALSE(BeregnBildeomraade(22, 0, 0, 0, 0, 500, 200, 200));
}
