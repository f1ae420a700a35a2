// Symbol-set files: read field by field from files made here, and the places
// a set is looked for.
#include <gtest/gtest.h>

#include <fstream>

#include "BdsSymbolsett.h"
#include "LesTegneregler.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace {

void skriv16(std::string& ut, int16_t v)
{
    ut.push_back(static_cast<char>(v & 0xFF));
    ut.push_back(static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF));
}

void skriv32(std::string& ut, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        ut.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// A set whose symbol i has i % 151 points with values that tell where they
// stand.
std::string lagBds(int32_t versjon = BDS_VERSJON)
{
    std::string ut;
    skriv32(ut, versjon);
    skriv32(ut, 12345);
    for (int s = 0; s < BDS_ANT_SYMBOL; ++s) {
        skriv16(ut, static_cast<int16_t>(s % 151));
        for (int i = 0; i < 150; ++i)
            ut.push_back(static_cast<char>(i == 0 ? 255 - (s % 3) : i));
        for (int i = 0; i < 150; ++i)
            ut.push_back(static_cast<char>(i == 0 ? 0x84 : (s + i) & 0x7F));
        for (int i = 0; i < 150; ++i) {
            skriv16(ut, static_cast<int16_t>(-1000 + s * 7 + i));
            skriv16(ut, static_cast<int16_t>(1000 - s - i * 3));
        }
    }
    return ut;
}

TEST(Bds, LestFeltForFelt)
{
    const std::string innhold = lagBds();
    ASSERT_EQ(static_cast<int64_t>(innhold.size()), BDS_FILSTORRELSE);
    SkrivFil("bds/sett.bds", innhold);
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/sett"), 7));
    const BdsSymbolsett* sett = r.FinnSymbolsett(7);
    ASSERT_NE(sett, nullptr);
    EXPECT_EQ(sett->lReservert, 12345);
    for (int s = 0; s < BDS_ANT_SYMBOL; ++s) {
        const BdsSymbol& y = sett->Symbol[s];
        ASSERT_EQ(y.sAntall, s % 151);
        EXPECT_EQ(y.Stil[0], 255 - (s % 3));
        EXPECT_EQ(y.Stil[149], 149);
        EXPECT_EQ(y.Kode[0], 0x84);
        EXPECT_EQ(y.Kode[10], (s + 10) & 0x7F);
        EXPECT_EQ(y.X[0], -1000 + s * 7);
        EXPECT_EQ(y.X[149], -1000 + s * 7 + 149);
        EXPECT_EQ(y.Y[149], 1000 - s - 149 * 3);
    }
}

TEST(Bds, FeilStorrelseEllerVersjon)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    std::string innhold = lagBds();
    SkrivFil("bds/kort.bds", innhold.substr(0, innhold.size() - 1));
    SkrivFil("bds/lang.bds", innhold + "x");
    SkrivFil("bds/v677.bds", lagBds(677));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/kort.bds"), 1));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/lang.bds"), 1));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/v677.bds"), 1));
    EXPECT_TRUE(r.Symbolsett().empty());
    // Not found anywhere: nothing loaded, no failure.
    EXPECT_TRUE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/finnesikke.bds"), 1));
    EXPECT_TRUE(r.Symbolsett().empty());
}

TEST(Bds, KommandofilensMappeSaaSymbolmappen)
{
    BoksOpptak bokser;
    SkrivFil("kom/her.bds", lagBds());
    SkrivFil("symboler/Der.BDS", lagBds());
    const auto sti = SkrivFil("kom/regler.kom",
                              ".INKLUDER-BDS her 3 2.5\n.INKLUDER-BDS der 4\n.INKLUDER-BDS borte 5\n"
                              ".INKLUDER-BDS her\n.INKLUDER-BDS her 3\n"
                              ".DEF-TEGNEREGEL R\n..TEGN-PUNKT\n...SYMBOL BDS 10\n"
                              "..TEGN-PUNKT\n...SYMBOL 4 11\n");
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    r.Symbolkatalog = U16(TestMappe() / "symboler");
    ApenFil fil(sti);
    ASSERT_EQ(LesTegneregler(r, fil.f, U16(sti)), 1);
    EXPECT_TRUE(bokser.bokser.empty());
    ASSERT_EQ(r.Symbolsett().size(), 4u); // "borte" is nowhere
    EXPECT_NE(r.FinnSymbolsett(3), nullptr);
    EXPECT_NE(r.FinnSymbolsett(4), nullptr);
    EXPECT_EQ(r.FinnSymbolsett(5), nullptr);
    EXPECT_EQ(r.FinnSymbolsett(2), r.Symbolsett()[2].get());
    // Two sets with one number: the first counts.
    EXPECT_EQ(r.FinnSymbolsett(3), r.Symbolsett()[0].get());
    EXPECT_EQ(*r.HentBdsNavn(3), u"her");
    EXPECT_EQ(*r.HentBdsNavn(5), u"borte");
    // A set's factor counts only through a font of its number.
    EXPECT_DOUBLE_EQ(r.HentSymbolfaktor(3), 1.0);
    auto [fra, til] = r.HentRegler(u"R");
    EXPECT_EQ(fra->second.Punkt.sSymbolType, 2);
    EXPECT_EQ(fra->second.Punkt.sSettNr, 2);
    EXPECT_EQ(std::next(fra)->second.Punkt.sSymbolType, 2);
    EXPECT_EQ(std::next(fra)->second.Punkt.sSettNr, 4);
    r.Frigi();
    EXPECT_TRUE(r.Symbolsett().empty());
    EXPECT_EQ(r.HentBdsNavn(3), nullptr);
}

TEST(Bds, FeilFilGirMelding75)
{
    BoksOpptak bokser;
    SkrivFil("kom2/skadet.bds", "kort");
    const auto sti = SkrivFil("kom2/regler.kom", ".INKLUDER-BDS skadet 3\n");
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    ApenFil fil(sti);
    EXPECT_EQ(LesTegneregler(r, fil.f, U16(sti)), 0);
    ASSERT_EQ(r.Lesefeil().size(), 1u);
    EXPECT_EQ(r.Lesefeil()[0].nr, 75);
    EXPECT_TRUE(bokser.Har(u"Feil ved åpning av BDS-fil: skadet"));
}

} // namespace
