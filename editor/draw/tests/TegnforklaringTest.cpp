// Legend definitions of a command file.
#include <gtest/gtest.h>

#include "LesTegneregler.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace {

// Ordinary drawing rules come first, then a legend with two groups of two elements each, then the
// legend's own cell, frame, heading and layout settings. The four-dot lines belong to the element
// above them, and the five-dot lines are conditions on it.
const char* kFil = ".DEF-TEGNEREGEL Flate\n..TEGN-FLATE\n"
                   ".DEF-TEGNEREGEL Tekst\n..TEGN-TEKST\n"
                   ".DEF-TEGNEREGEL PunktK\n..TEGN-PUNKT\n...PLASSERING K\n"
                   ".DEF-TEGNEREGEL PunktF\n..TEGN-PUNKT\n...PLASSERING F\n"
                   ".DEF-TEGNEREGEL Strek\n..TEGN-STREK\n"
                   ".DEF-TEGNFORKLARING \"Kart over byen\"\n"
                   "..DEF-TEGNFORKLARING-GRUPPE Bygg\n"
                   "...DEF-TEGNFORKLARING-ELEMENT \"Bolig og hytte\"\n"
                   "....BRUK-REGEL Flate\n"
                   "....BRUK-REGEL Tekst\n"
                   ".....OBJTYPE Bolig\n"
                   "....OG .....BYGGSTAT IG\n"
                   "...DEF-TEGNFORKLARING-ELEMENT Udefinert\n"
                   "....BRUK-REGEL Mangler\n"
                   "....BRUK-REGEL Strek\n"
                   "....BRUK-REGEL PunktK\n"
                   "..DEF-TEGNFORKLARING-GRUPPE Punkter\n"
                   "...DEF-TEGNFORKLARING-ELEMENT F\n"
                   "....BRUK-REGEL PunktF\n"
                   "...DEF-TEGNFORKLARING-ELEMENT T\n"
                   "....BRUK-REGEL Tekst\n"
                   ".DEF-TEGNFORKLARING-CELLE\n..TEGN-FLATE\n...DIMENSJON 5.0 10.0\n...MØNSTER SKR 2\n"
                   ".DEF-TEGNFORKLARING-RAMME\n..TEGN-STREK\n...STREK-BREDDE 0.5\n"
                   ".DEF-TEGNFORKLARING-OVERSKRIFT\n..TEGN-TEKST\n...DIMENSJON 6\n...TEGNAVSTAND 3\n"
                   ".DEF-TEGNFORKLARING-OPPSETT\n..LINJEAVSTAND 2.5\n..MARG-OPPE 10\n..ANNET 4\n"
                   "..ELEMENT-FORKLARINGSTEKST-LENGDE 40\n";

// Reads one command file in two passes over the same handle: the drawing rules, then the legend.
// The order matters, because an element's kind is derived from the rules it names, and a rule not
// yet loaded would count as undefined.
TEST(Tegnforklaring, GrupperElementerOgTyper)
{
    BoksOpptak bokser;
    const auto sti = SkrivFil("forklaring.kom", std::string(".ENHET 10\n") + kFil);
    // Reading needs neither a base nor a drawing surface, so all four pointers can be null.
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    ApenFil fil(sti);
    ASSERT_EQ(LesTegneregler(r, fil.f, U16(sti)), 1);
    // Distinct start values show which slots the reader touches: length 40 goes to index 0, line
    // spacing 2.5 to index 3 and top margin 10 to index 5.
    std::array<double, 9> oppsett{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(LesTegnforklaringDef(r, fil.f, &oppsett), 0);

    EXPECT_EQ(r.HentTegnforklaringTittel(), u"Kart over byen");
    const auto& g = r.HentTegnforklaringGrupper();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].Navn, u"Bygg");
    ASSERT_EQ(g[0].Element.size(), 2u);
    // Flate comes before Tekst and gives the area kind, which the later text rule does not
    // replace. The condition name comes back with two leading dots where the file has five.
    const auto& e0 = g[0].Element[0];
    EXPECT_EQ(e0.Forklaring, u"Bolig og hytte");
    EXPECT_EQ(e0.Regler, (std::vector<std::u16string>{u"Flate", u"Tekst"}));
    EXPECT_EQ(e0.lType, TF_TYPE_FLATE);
    // The last condition line counts.
    EXPECT_EQ(e0.BetingelseNavn, u"..BYGGSTAT");
    EXPECT_EQ(e0.BetingelseVerdi, u"IG");
    // An undefined rule and a line leave the kind open for a later point rule.
    EXPECT_EQ(g[0].Element[1].lType, TF_TYPE_PUNKT);
    // PunktF differs from PunktK in its placement alone, yet F gives the line kind where K gives
    // the point kind.
    EXPECT_EQ(g[1].Element[0].lType, TF_TYPE_LINJE);
    EXPECT_EQ(g[1].Element[1].lType, TF_TYPE_TEKST);

    int16_t status = 0;
    // The legend's own settings are stored as drawing rules under fixed names, so the ordinary
    // look-up finds them.
    const Tegneregel* celle = r.FinnTegneregel(&status, u"TEGNFORKLARINGELEMENTCELLE");
    ASSERT_NE(celle, nullptr);
    EXPECT_EQ(celle->sType, TR_FLATE);
    EXPECT_EQ(celle->Flate.lDim1, 500); // the unit of the file does not apply
    EXPECT_EQ(celle->Flate.lDim2, 1000);
    EXPECT_EQ(celle->Flate.lFyllType, 1); // only the size is read
    const Tegneregel* ramme = r.FinnTegneregel(&status, u"TEGNFORKLARINGELEMENTRAMME");
    ASSERT_NE(ramme, nullptr);
    // Sizes are held in hundredths: 0.5 becomes 50 here, and the heading's 6 becomes 600.
    EXPECT_EQ(ramme->Strek.lBredde, 50);
    const Tegneregel* overskrift = r.FinnTegneregel(&status, u"TEGNFORKLARINGOVERSKRIFT");
    ASSERT_NE(overskrift, nullptr);
    EXPECT_EQ(overskrift->Tekst.lDim1, 600);

    // "...TEGNAVSTAND" is not a legend text keyword.
    ASSERT_EQ(r.Lesefeil().size(), 1u);
    // This is the single entry, so neither the undefined rule Mangler nor the layout line "..ANNET
    // 4" is reported as a reading fault.
    EXPECT_EQ(r.Lesefeil()[0].nr, 12);
    EXPECT_EQ(r.Lesefeil()[0].tekst, u"(TEGNFORKLARINGOVERSKRIFT)  ...TEGNAVSTAND 3");

    // Values 2 and 3 stay; the missing lines give 0.
    EXPECT_EQ(oppsett, (std::array<double, 9>{40, 2, 3, 2.5, 0, 10, 0, 0, 0}));

    // A second reading re-uses the legend elements.
    ApenFil fil2(sti);
    // A fresh handle starts at the top of the file, and a null layout array is accepted when the
    // caller does not want those values.
    LesTegnforklaringDef(r, fil2.f, nullptr);
    auto [fra, til] = r.HentRegler(u"TEGNFORKLARINGELEMENTCELLE");
    // One cell rule and two groups remain, not two and four: the second reading replaces what the
    // first left.
    EXPECT_EQ(std::distance(fra, til), 1);
    EXPECT_EQ(r.HentTegnforklaringGrupper().size(), 2u);
    SlettTegnforklaring(r);
    EXPECT_TRUE(r.HentTegnforklaringGrupper().empty());
}

} // namespace
