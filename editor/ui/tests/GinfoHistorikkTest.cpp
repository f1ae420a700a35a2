/*
 * Checks the history of shown groups and the recognition of web links without any window or open
 * file. The tests fill a history through ginfoVis, step with Tilbake and Frem, and read Poster,
 * where the newest entry comes first. Each test builds its own history, so their order does not
 * matter.
 */
#include "GinfoHistorikk.h"

#include <gtest/gtest.h>

namespace {

GinfoHistorikkPost ginfoPost(const std::u16string& fil, int64_t gruppe)
{
    GinfoHistorikkPost p;
    p.filnavn = fil;
    p.gruppe = gruppe;
    return p;
}

void ginfoVis(GinfoHistorikk& h, const std::u16string& fil, int64_t gruppe)
{
    const GinfoHistorikkPost* g = h.Gjeldende();
    // Must be worked out before Husk changes the current entry. An empty history gives a null
    // pointer, and the first operand then makes this false.
    const bool samme = g && g->filnavn == fil && g->gruppe == gruppe;
    h.Husk(ginfoPost(fil, gruppe), samme, false, true);
}

} // namespace

TEST(GinfoHistorikk, HundreOgEnGrupperHolderDeHundreNyeste)
{
    GinfoHistorikk h;
    for (int g = 1; g <= 101; ++g)
        ginfoVis(h, u"a.sos", g);
    // Group 1 is pushed out by the 101st entry, leaving 101 down to 2. The size is asserted first
    // because front and back on an empty vector are undefined.
    ASSERT_EQ(h.Poster().size(), 100u);
    EXPECT_EQ(h.Poster().front().gruppe, 101);
    EXPECT_EQ(h.Poster().back().gruppe, 2);
}

TEST(GinfoHistorikk, TilbakeToGangerOgNyGruppeFjernerDeToNyere)
{
    GinfoHistorikk h;
    for (int g = 1; g <= 5; ++g)
        ginfoVis(h, u"a.sos", g);
    EXPECT_FALSE(h.KanFrem());
    ASSERT_TRUE(h.Tilbake());
    ASSERT_TRUE(h.Tilbake());
    EXPECT_EQ(h.Gjeldende()->gruppe, 3);
    EXPECT_TRUE(h.KanFrem());
    // The position is at 3, so 5 and 4 go and 9 lands in front of 3.
    ginfoVis(h, u"a.sos", 9);
    std::vector<int64_t> grupper;
    for (const auto& p : h.Poster())
        grupper.push_back(p.gruppe);
    EXPECT_EQ(grupper, (std::vector<int64_t>{9, 3, 2, 1}));
    // Stepping stops at both ends.
    EXPECT_FALSE(h.Frem());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(h.Tilbake());
    EXPECT_FALSE(h.Tilbake());
}

TEST(GinfoHistorikk, GjentattGruppeFlyttesFremst)
{
    GinfoHistorikk h;
    ginfoVis(h, u"a.sos", 1);
    ginfoVis(h, u"a.sos", 2);
    ginfoVis(h, u"b.sos", 1);
    // File and group together identify an entry: a.sos 1 moves from last to first, while b.sos 1
    // stays separate.
    ginfoVis(h, u"a.sos", 1);
    ASSERT_EQ(h.Poster().size(), 3u);
    EXPECT_EQ(h.Poster()[0].filnavn, u"a.sos");
    EXPECT_EQ(h.Poster()[0].gruppe, 1);
    EXPECT_EQ(h.Poster()[1].filnavn, u"b.sos");
}

TEST(GinfoHistorikk, LukketFilFjernerSinePosterOgPosisjonenFolger)
{
    GinfoHistorikk h;
    ginfoVis(h, u"a.sos", 1);
    ginfoVis(h, u"b.sos", 2);
    ginfoVis(h, u"a.sos", 3);
    ginfoVis(h, u"b.sos", 4); // b4 a3 b2 a1
    ASSERT_TRUE(h.Tilbake()); // a3
    // The predicate returns true for files to keep, leaving b4 b2 with the position still at index
    // 1.
    h.Rydd([](std::u16string_view f) { return f != u"a.sos"; });
    ASSERT_EQ(h.Poster().size(), 2u);
    EXPECT_EQ(h.Gjeldende()->gruppe, 2); // took a3's place
    h.Rydd([](std::u16string_view) { return false; });
    EXPECT_EQ(h.Gjeldende(), nullptr);
}

TEST(GinfoHistorikk, ZoomGirGjeldendePostNyttVindu)
{
    GinfoHistorikk h;
    ginfoVis(h, u"a.sos", 1);
    GinfoHistorikkPost z = ginfoPost(u"a.sos", 1);
    z.vindu = {1, 2, 3, 4};
    h.Husk(z, false, true, false);
    ASSERT_EQ(h.Poster().size(), 1u);
    EXPECT_EQ(h.Gjeldende()->vindu, (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(GinfoHistorikk, Lenker)
{
    struct Tilfelle {
        std::u16string verdi;
        bool lenke;
        std::u16string adresse;
    };
    // Matching quotes are stripped and inner spaces kept; a bare scheme or one later in the text
    // is no link.
    const Tilfelle tilfeller[] = {
        {u"http://kart.no/a", true, u"http://kart.no/a"},
        {u"\"http://kart.no/a b\"", true, u"http://kart.no/a b"},
        {u"https://kart.no/", true, u"https://kart.no/"},
        {u"'https://kart.no/'", true, u"https://kart.no/"},
        {u"ftp://kart.no/fil", false, u""},
        {u"javascript:alert(1)", false, u""},
        {u"http://", false, u""},
        {u"xxhttp://kart.no", false, u""},
        {u"HTTP-lignende tekst", false, u""},
    };
    for (const Tilfelle& t : tilfeller) {
        EXPECT_EQ(ErLenke(t.verdi), t.lenke) << std::string(t.verdi.begin(), t.verdi.end());
        EXPECT_EQ(LenkeAdresse(t.verdi), t.adresse);
    }
}
