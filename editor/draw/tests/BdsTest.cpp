// Symbol-set files: read field by field from files made here, and the places
// a set is looked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "BdsSymbolsett.h"
#include "LesTegneregler.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace {

// Builds symbol-set files byte by byte, has them read back and checks both the fields and what is
// left in the rule set when reading fails. lagBds makes the contents with the two number writers,
// and SkrivFil puts them in the test folder. From there they are loaded either directly by
// LesBdsFil or through a command file read by LesTegneregler.
void skriv16(std::string& ut, int16_t v)
{
    ut.push_back(static_cast<char>(v & 0xFF));
    // The low byte goes first. The unsigned cast makes the shift work on the bit pattern: -1000 is
    // FC18 and is written as 18 FC.
    ut.push_back(static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF));
}

// Four bytes, lowest first: 12345 is 3039 in hex and is written as 39 30 00 00.
void skriv32(std::string& ut, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        ut.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// A set whose symbol s has s % 151 points in figures of ten (the last one
// shorter), with values that tell where they stand.
std::string lagBds(int32_t versjon = BDS_VERSJON, int skadet = -1)
{
    std::string ut;
    skriv32(ut, versjon);
    skriv32(ut, 12345);
    // A record is 2 + 150 + 150 + 600 = 902 bytes whatever its point count, so the file size
    // depends on the number of symbols alone.
    for (int s = 0; s < kBdsSymbolerIBibliotek; ++s) {
        const int n = s % 151;
        // A damaged record claims 151 points, one more than there is room for. Its length is
        // unchanged, so the size of the file does not give it away.
        skriv16(ut, static_cast<int16_t>(s == skadet ? 151 : n));
        // The first byte is 253 to 255, which would come out negative if it were read as signed.
        for (int i = 0; i < 150; ++i)
            ut.push_back(static_cast<char>(i == 0 ? 255 - (s % 3) : i));
        // The first place of a figure holds its point count, with the high bit set on all figures
        // but the first. With 25 points, places 0, 10 and 20 hold 10, 8A and 85 in hex, and the
        // rest hold their own index.
        for (int i = 0; i < 150; ++i) {
            if (i < n && i % 10 == 0)
                ut.push_back(static_cast<char>(std::min(10, n - i) | (i > 0 ? 0x80 : 0)));
            else
                ut.push_back(static_cast<char>(i & 0x7F));
        }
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
    // If the built contents had the wrong size, the reader would refuse the file and the field
    // checks would say nothing.
    ASSERT_EQ(static_cast<int64_t>(innhold.size()), BDS_FILSTORRELSE);
    SkrivFil("bds/sett.bds", innhold);
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    // The name is given without its extension, and the reader must find sett.bds by itself.
    ASSERT_TRUE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/sett"), 7));
    const GH_Symbolbibliotek* sett = r.FinnSymbolsett(7);
    ASSERT_NE(sett, nullptr);
    for (int s = 0; s < kBdsSymbolerIBibliotek; ++s) {
        const GH_Symbol& y = sett->symboler[s];
        ASSERT_EQ(y.antall, s % 151);
        EXPECT_EQ(y.stil[0], 255 - (s % 3));
        EXPECT_EQ(y.stil[149], 149);
        // Place 10 starts a second figure only when there are more than ten points. With 15 points
        // it holds 85 in hex, a count of 5 with the high bit.
        if (y.antall > 10) {
            EXPECT_EQ(y.lop[10], 0x80 | std::min(10, y.antall - 10));
        }
        EXPECT_EQ(y.lop[149], 149 & 0x7F);
        EXPECT_EQ(y.punkt[0][0], -1000 + s * 7);
        // The last place of a table shows that the reader has not slipped by some bytes along the
        // way.
        EXPECT_EQ(y.punkt[149][0], -1000 + s * 7 + 149);
        EXPECT_EQ(y.punkt[149][1], 1000 - s - 149 * 3);
    }
}

TEST(Bds, SkadetPostStopperSettet)
{
    SkrivFil("bds/skadetpost.bds", lagBds(BDS_VERSJON, 3));
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/skadetpost.bds"), 1));
    // The block stays in the list with the records read before.
    ASSERT_EQ(r.Symbolsett().size(), 1u);
    EXPECT_EQ(r.Symbolsett()[0]->symboler[2].antall, 2);
    // The refused count of 151 is not stored, so the symbol stays empty.
    EXPECT_EQ(r.Symbolsett()[0]->symboler[3].antall, 0);
}

TEST(Bds, FeilStorrelseEllerVersjon)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    std::string innhold = lagBds();
    // One byte too few, one too many, and the right size with another version: each must be
    // refused on its own ground.
    SkrivFil("bds/kort.bds", innhold.substr(0, innhold.size() - 1));
    SkrivFil("bds/lang.bds", innhold + "x");
    SkrivFil("bds/v677.bds", lagBds(677));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/kort.bds"), 1));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/lang.bds"), 1));
    EXPECT_FALSE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/v677.bds"), 1));
    // These faults are found before a set is added, unlike a damaged record, which leaves its
    // block behind.
    EXPECT_TRUE(r.Symbolsett().empty());
    // Not found anywhere: nothing loaded, no failure.
    EXPECT_TRUE(LesBdsFil(r, nullptr, nullptr, nullptr, U16(TestMappe() / "bds/finnesikke.bds"), 1));
    EXPECT_TRUE(r.Symbolsett().empty());
}

TEST(Bds, KommandofilensMappeSaaSymbolmappen)
{
    BoksOpptak bokser;
    SkrivFil("kom/her.bds", lagBds());
    // The command file writes this name in lower case, so the search in the symbol folder must
    // disregard case.
    SkrivFil("symboler/Der.BDS", lagBds());
    // The five inclusions give four sets in the order 3, 4, 2, 3: borte is not found, and her
    // without a number becomes set 2. The rule's SYMBOL BDS then points to set 2, and SYMBOL 4 to
    // set 4.
    const auto sti = SkrivFil("kom/regler.kom",
                              ".INKLUDER-BDS her 3 2.5\n.INKLUDER-BDS der 4\n.INKLUDER-BDS borte 5\n"
                              ".INKLUDER-BDS her\n.INKLUDER-BDS her 3\n"
                              ".DEF-TEGNEREGEL R\n..TEGN-PUNKT\n...SYMBOL BDS 10\n"
                              "..TEGN-PUNKT\n...SYMBOL 4 11\n");
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    // The symbol folder must be set before reading, because the sets are looked up while the
    // commands are read.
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
    // The name is kept even though no file was found for it.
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
    // Four bytes are far from a whole set. The file exists but cannot be read, so reading fails,
    // whereas a missing file is passed over.
    SkrivFil("kom2/skadet.bds", "kort");
    const auto sti = SkrivFil("kom2/regler.kom", ".INKLUDER-BDS skadet 3\n");
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    ApenFil fil(sti);
    EXPECT_EQ(LesTegneregler(r, fil.f, U16(sti)), 0);
    ASSERT_EQ(r.Lesefeil().size(), 1u);
    EXPECT_EQ(r.Lesefeil()[0].nr, 75);
    // The message gives the name as written in the command, without folder or extension.
    EXPECT_TRUE(bokser.Har(u"Feil ved åpning av BDS-fil: skadet"));
}

} // namespace
