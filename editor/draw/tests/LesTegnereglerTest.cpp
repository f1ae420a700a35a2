// The command-file reader: command lines to rule records, the rule-level
// running values, the file-level keywords, and errors with their messages and
// lines.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "BdsSymbolsett.h"
#include "CTirbo.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

namespace {

// Feeds short command texts to the reader and checks the records, counters and messages that come
// out. A text is written to a file in the test folder and read into a new rule object, and the
// result is handed back together with the object and the path. Table-driven tests look at one
// element or one error at a time, while the tests after them cover what spans several lines:
// units, repeated names, running values, masks, palettes and a second read. A read with errors
// gives result 0, and the rules must not be used then.
struct Lest {
    std::unique_ptr<cTegneregler> regler = std::make_unique<cTegneregler>(nullptr, nullptr, nullptr, nullptr);
    int16_t resultat = -1;
    std::filesystem::path sti;

    const Tegneregel& Forste(std::u16string_view navn = u"R") const
    {
        // Gives the first part in file order when the name has several. A missing rule throws,
        // which the test library reports as a failure, so the caller never gets a null pointer to
        // follow. The reference leads into this object's rules and must not outlive it.
        int16_t status = 0;
        const Tegneregel* e = regler->FinnTegneregel(&status, navn);
        if (!e)
            throw std::runtime_error("rule missing");
        return *e;
    }
};

Lest LesTekst(const std::string& innhold, const std::string& navn = "regler.kom")
{
    Lest l;
    // The path is kept because error messages contain it. Calls without a name share one file, so
    // a second read in the same test replaces the text of the first. Bitmaps named without a
    // folder are found beside this file.
    l.sti = SkrivFil(navn, innhold);
    ApenFil fil(l.sti);
    l.resultat = LesTegneregler(*l.regler, fil.f, U16(l.sti));
    return l;
}

// Every font counts as installed unless a test says otherwise.
struct AlleFonter {
    // The earlier check is kept and put back when the scope ends, so a test that leaves early does
    // not pass its own check on to the next one.
    AlleFonter() { forrige = TR_SettFontSjekk([](std::u16string_view) { return true; }); }
    ~AlleFonter() { TR_SettFontSjekk(forrige); }
    TR_FontSjekk forrige;
};

struct ElementTilfelle {
    const char* navn;
    const char* linjer; // after ".DEF-TEGNEREGEL R"
    std::function<void(const Tegneregel&)> sjekk;
};

class ElementTest : public ::testing::TestWithParam<ElementTilfelle> {};

TEST_P(ElementTest, LinjerGirFelt)
{
    AlleFonter fonter;
    BoksOpptak bokser;
    const auto& t = GetParam();
    // Font 3 is declared in front of every case, since several cases use it as a symbol set or
    // text font and the reader reports an error for a number that is not declared. The rule must
    // be called R, because that is the name looked up below.
    const Lest l = LesTekst(std::string(".INKLUDER-FONT \"Times New Roman\" 3 1.5\n.DEF-TEGNEREGEL R\n") + t.linjer);
    // Checked before the rule is fetched: a read with errors leaves no rules, and the lookup would
    // throw without naming the case.
    ASSERT_EQ(l.resultat, 1) << t.navn;
    t.sjekk(l.Forste());
}

// Lengths are held as hundredths, so 0.35 is stored as 35. Values outside the range mostly fall
// back quietly and give no error: line type SH 9 becomes 0, and the placement 400, which would be
// 40000, becomes TR_PLASS_K, while 5 is kept as 500.
const ElementTilfelle kElementer[] = {
    {"strek_standard", "..TEGN-STREK\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.sType, TR_STREK);
         // With no further lines the element gets its standard values: a width of 0.10 held as 10,
         // round ends and joins, and -1 for both scale limits and the palette number, where
         // nothing was given.
         EXPECT_EQ(e.Strek.lBredde, 10);
         EXPECT_EQ(e.Strek.lEnde, TR_ENDE_RUND);
         EXPECT_EQ(e.Strek.lSkjot, TR_SKJOT_RUND);
         EXPECT_EQ(e.Strek.lGlatt, 32767);
         EXPECT_EQ(e.lMinMstk, -1);
         EXPECT_EQ(e.lMaksMstk, -1);
         EXPECT_EQ(e.sPalettNr, -1);
     }},
    {"bdl", "..TEGN-STREK\n...STREK-TYPE BDL 2 1 0.5 1\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Strek.lType, 7);
         // Four lengths are read and counted, each times 100. The place after the last one must be
         // 0, so no length from elsewhere is left in the table.
         EXPECT_EQ(e.Strek.lAntStrek, 4);
         EXPECT_EQ(e.Strek.Strek[0], 200);
         EXPECT_EQ(e.Strek.Strek[1], 100);
         EXPECT_EQ(e.Strek.Strek[2], 50);
         EXPECT_EQ(e.Strek.Strek[3], 100);
         EXPECT_EQ(e.Strek.Strek[4], 0);
     }},
    {"sh_3", "..TEGN-STREK\n...STREK-TYPE SH 3\n", [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lType, 3); }},
    {"sh_9", "..TEGN-STREK\n...STREK-TYPE SH 9\n", [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lType, 0); }},
    {"pennform_7", "..TEGN-STREK\n...PENN-FORM 7\n", [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lEnde, TR_ENDE_FLAT); }},
    {"pennform_2", "..TEGN-STREK\n...PENN-FORM 2\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lEnde, TR_ENDE_FIRKANT); }},
    {"sammenheng", "..TEGN-STREK\n...SAMMENHENG 1\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lSkjot, TR_SKJOT_SKRAA); }},
    {"sammenheng_annet", "..TEGN-STREK\n...SAMMENHENG 0\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lSkjot, TR_SKJOT_GJAER); }},
    {"monster_skr", "..TEGN-STREK\n...MØNSTER SKR 2\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Strek.lFyllType, 2);
         // The number is held one higher than it is written here: SKR 2 gives pattern number 3.
         EXPECT_EQ(e.Strek.lFyllNr, 3);
     }},
    {"glatt_tynn_forskyv", "..TEGN-STREK\n...GLATT 2\n...TYNN 0.5\n...FORSKYVING -1.25\n",
     [](const Tegneregel& e) {
         // Each of these settings has a flag beside its value. The flag tells that the line was
         // there, which the value alone would not show, as lGlatt is 32767 without it.
         EXPECT_EQ(e.Strek.sGlatt, 1);
         EXPECT_EQ(e.Strek.lGlatt, 200);
         EXPECT_EQ(e.Strek.sTynn, 1);
         EXPECT_EQ(e.Strek.lTynn, 50);
         EXPECT_EQ(e.Strek.lForskyv, -125);
     }},
    {"farger", "..TEGN-STREK\n...FARGE-RGB 10 20 30\n...BAKGRUNN-RGB 1 2\n",
     [](const Tegneregel& e) {
         // Red is in the lowest byte, then green, then blue.
         EXPECT_EQ(e.ulFarge, 10u + 20u * 256 + 30u * 65536);
         // Two numbers are too few for a colour, and the result is black, not a colour made from
         // the 1 and the 2. The flag is still set, so the background counts as given.
         EXPECT_EQ(e.ulBakgrunn, TR_FARGE_SATT);
     }},
    {"penn_og_bakgrunn", "..TEGN-STREK\n...PENN 12\n...BAKGRUNN 7\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.ulFarge, 0x0000FFu);
         // The flag lies in the same number as the colour, above its 24 bits. Anyone who wants the
         // plain colour has to mask it out first.
         EXPECT_EQ(e.ulBakgrunn, 0xFFFFFFu | TR_FARGE_SATT);
     }},
    {"cmyk", "..TEGN-STREK\n...FARGE-CMYK 100 0 0 0\n...BAKGRUNN-CMYK 0 0 0 100\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.ulFarge, 0xFFFF00u); // (0, 255, 255)
         EXPECT_EQ(e.lFargeCmyk, 1);
         // Full black leaves all colour bits at 0, so only the flag tells a black background from
         // none at all. The CMYK mark beside it remembers which form the file used.
         EXPECT_EQ(e.ulBakgrunn, TR_FARGE_SATT);
         EXPECT_EQ(e.lBakgrunnCmyk, 1);
     }},
    {"flate_std_0", "..TEGN-FLATE\n...MØNSTER STD 0\n",
     [](const Tegneregel& e) {
         // STD 0 is stored as a pattern of type 2 with number 5, so the number in the file cannot
         // be looked for directly in the record. STD 9 in the next case falls back to number 2.
         EXPECT_EQ(e.Flate.lFyllType, 2);
         EXPECT_EQ(e.Flate.lFyllNr, 5);
     }},
    {"flate_std_9", "..TEGN-FLATE\n...MØNSTER STD 9\n", [](const Tegneregel& e) { EXPECT_EQ(e.Flate.lFyllNr, 2); }},
    {"flate_bdf", "..TEGN-FLATE\n...MØNSTER BDF 50 2 0.2 -1\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Flate.lFyllType, 1);
         EXPECT_EQ(e.Flate.sLinjeSkravur, 1);
         EXPECT_DOUBLE_EQ(e.Flate.dSkravurRetning, 50.0);
         // The distance 2 and the width 0.2 are lengths and are held as 200 and 20, while the
         // direction stays a plain decimal number. The last value, -1, comes out as 100.
         EXPECT_EQ(e.Flate.lSkravurAvstand, 200);
         EXPECT_EQ(e.Flate.lSkravurBredde, 20);
         EXPECT_EQ(e.Flate.lSkravurFjerde, 100);
     }},
    {"flate_standard", "..TEGN-FLATE\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Flate.lFyllType, 1);
         EXPECT_EQ(e.Flate.sSettNr, -1);
         EXPECT_EQ(e.Flate.lDim1, 400);
         EXPECT_EQ(e.Flate.lSkravurAvstand, 100);
     }},
    {"flate_symbol", "..TEGN-FLATE\n...SYMBOL 3 65\n...SYMB-DIM 2 3\n...TRANSPARENT 1\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Flate.sSymbolType, 3);
         EXPECT_EQ(e.Flate.sSettNr, 3);
         EXPECT_EQ(e.Flate.sSymbolNr, 65);
         EXPECT_EQ(e.Flate.lDim1, 200);
         EXPECT_EQ(e.Flate.lDim2, 300);
         EXPECT_EQ(e.Flate.lTransparent, 1);
     }},
    {"punkt_font", "..TEGN-PUNKT\n...SYMBOL 3 65\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Punkt.sSymbolType, 3);
         EXPECT_EQ(e.Punkt.sSettNr, 3);
         EXPECT_EQ(e.Punkt.sSymbolNr, 65);
         EXPECT_EQ(e.Punkt.sPlassering, TR_PLASS_K);
     }},
    {"punkt_sg", "..TEGN-PUNKT\n...SYMBOL SG 4\n...DIMENSJON 1.5\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Punkt.sSymbolType, 1);
         EXPECT_EQ(e.Punkt.sSymbolNr, 4);
         EXPECT_EQ(e.Punkt.lDim1, 150);
         // A single number sets the first dimension and leaves the second at 0.
         EXPECT_EQ(e.Punkt.lDim2, 0);
     }},
    {"dreiing_t", "..TEGN-PUNKT\n...DREIING T\n", [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sDreiing, -999); }},
    {"dreiing_50", "..TEGN-PUNKT\n...DREIING 50\n", [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sDreiing, 50); }},
    {"dreiing_d2", "..TEGN-PUNKT\n...DREIING d2\n", [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sDreiing, -997); }},
    {"plassering_m", "..TEGN-PUNKT\n...PLASSERING M\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sPlassering, TR_PLASS_M); }},
    {"plassering_lengde", "..TEGN-PUNKT\n...PLASSERING 5\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sPlassering, 500); }},
    {"plassering_for_lang", "..TEGN-PUNKT\n...PLASSERING 400\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Punkt.sPlassering, TR_PLASS_K); }},
    {"forskyving", "..TEGN-PUNKT\n...FORSKYVING 1 -2\n...RELATIV-FORSKYVING 0.5 0.25\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Punkt.lForskyv1, 100);
         EXPECT_EQ(e.Punkt.lForskyv2, -200);
         // The relative offsets are also multiplied by 100, so 0.5 is held as 50, and they have
         // their own fields beside the offsets given as lengths.
         EXPECT_EQ(e.Punkt.lRelForskyv1, 50);
         EXPECT_EQ(e.Punkt.lRelForskyv2, 25);
     }},
    {"tekst_sitat", "..TEGN-TEKST\n...TEKST \"Hei, du der\" ignorert\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.Tekst, u"\"Hei, du der\""); }},
    {"tekst_navn", "..TEGN-TEKST\n...TEKST ..STRENG\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.Tekst, u"..STRENG"); }},
    {"tekst_49", "..TEGN-TEKST\n...TEKST \"0123456789012345678901234567890123456789012345678901234\"\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.Tekst.size(), 49u); }},
    {"tekst_standard", "..TEGN-TEKST\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Tekst.lDim1, 400);
         EXPECT_EQ(e.Tekst.lInnretting, 24);
         EXPECT_EQ(e.Tekst.Plassering, u'D');
         // These are the values a text has when the file says nothing, so a changed default here
         // changes how existing command files are drawn.
         EXPECT_EQ(e.Tekst.sTegnavstand, -1000);
         EXPECT_EQ(e.Tekst.sMaskeBredde, 18);
         EXPECT_EQ(e.Tekst.sMaskeSiling2, 500);
         EXPECT_EQ(e.Tekst.sMaskeStrompe2, 90);
         EXPECT_EQ(e.sMaske, 0);
     }},
    {"innretting_1_1", "..TEGN-TEKST\n...INNRETTING 1 1\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.lInnretting, 62); }},
    {"innretting_4_3", "..TEGN-TEKST\n...INNRETTING 4 3\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.lInnretting, 24); }},
    {"understrek", "..TEGN-TEKST\n...UNDERSTREK\n", [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.ucUnderstrek, 1); }},
    {"understrek_0", "..TEGN-TEKST\n...UNDERSTREK\n...UNDERSTREK 0\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.ucUnderstrek, 0); }},
    {"sperring_m", "..TEGN-TEKST\n...SPERRING M\n", [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.sSperring, -2); }},
    {"sperring_neg", "..TEGN-TEKST\n...SPERRING -3\n", [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.sSperring, 0); }},
    {"sperring_lengde", "..TEGN-TEKST\n...SPERRING 0.5\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Tekst.sSperring, 50); }},
    {"maske", "..TEGN-TEKST\n...MASKE 1 0.3\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Tekst.sMaskeType, 1);
         EXPECT_EQ(e.Tekst.sMaskeBredde, 30);
         // The mask line gives a type and a width, 0.3 held as 30, and the tube values come out as
         // 0, 90 and 0. It also sets sMaske, which tells that the element has a mask.
         EXPECT_EQ(e.Tekst.sMaskeStrompe1, 0);
         EXPECT_EQ(e.Tekst.sMaskeStrompe2, 90);
         EXPECT_EQ(e.Tekst.sMaskeStrompe3, 0);
         EXPECT_EQ(e.sMaske, 1);
     }},
    {"maske_siling_zozo", "..TEGN-TEKST\n...MASKE-SILING 0.2 3\n...MASKE-ZOZO 4\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Tekst.sMaskeSiling1, 20);
         EXPECT_EQ(e.Tekst.sMaskeSiling2, 300);
         EXPECT_EQ(e.Tekst.sMaskeZozo, 4);
         // These lines store their values but do not switch the mask on; without a mask line
         // sMaske stays 0.
         EXPECT_EQ(e.sMaske, 0);
     }},
    {"boks_omriss", "..TEGN-TEKST\n...TEKST-BOKS 9 0.5\n...OMRISS-RGB 1 2\n...OMRISS-SAMMENHENG 1\n",
     [](const Tegneregel& e) {
         // Pen 9 is looked up as blue, 0xFF0000 with red lowest, and has the flag for boxes added.
         // The margin 0.5 is held as 50. The outline with two numbers turns black in the same way
         // as a background does.
         EXPECT_EQ(e.Tekst.ulBoks, 0xFF0000u | TR_FARGE_BOKS);
         EXPECT_EQ(e.Tekst.sBoksMarg, 50);
         EXPECT_EQ(e.Tekst.ulOmriss, TR_FARGE_OMRISS);
         EXPECT_EQ(e.Tekst.sOmrissSkjot, 4096);
     }},
    {"tekst_font", "..TEGN-TEKST\n...FONT 3\n...PLASSERING FOLG\n...TEGNAVSTAND 12X\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.Tekst.sFont, 3);
         // The first letter decides the placement, so FOLG gives F. The spacing is read up to the
         // first character that is not a digit: 12X gives 12.
         EXPECT_EQ(e.Tekst.Plassering, u'F');
         EXPECT_EQ(e.Tekst.sTegnavstand, 12);
     }},
    {"raster", "..FARGE-RGB 1 1 1\n..TEGN-RASTER\n...UTELAT-RGB 255 255 255\n...KONTRAST 3\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.sType, TR_RASTER);
         EXPECT_EQ(e.ulFarge, 0x010101u);
         // A raster has no background, and the field holds the colour to leave out instead. The
         // type beside it tells how to read the number, here as a colour.
         EXPECT_EQ(e.ulBakgrunn, 0xFFFFFFu | TR_FARGE_SATT);
         EXPECT_EQ(e.Raster.sUtelatType, TR_UTELAT_RGB);
         EXPECT_EQ(e.Raster.lKontrast, 3);
     }},
    {"raster_indeks", "..TEGN-RASTER\n...UTELAT-INDEKS 7\n",
     [](const Tegneregel& e) {
         // Here the same field holds a colour index, 7, with a flag of its own, so it cannot be
         // mixed up with a colour of that value.
         EXPECT_EQ(e.ulBakgrunn, 7u | TR_FARGE_INDEKS);
         EXPECT_EQ(e.Raster.sUtelatType, TR_UTELAT_INDEKS);
     }},
    {"regelverdier", "..MÅLESTOKKTALL 500 20000\n..PENN 9\n..BRUK-MASKE M1\n..TEGN-STREK\n",
     [](const Tegneregel& e) {
         // These values stand at the rule level, before the element, and are copied into the
         // element when it begins.
         EXPECT_EQ(e.lMinMstk, 500);
         EXPECT_EQ(e.lMaksMstk, 20000);
         EXPECT_EQ(e.ulFarge, 0xFF0000u);
         EXPECT_EQ(e.MaskeNavn, u"M1");
     }},
    {"maalestokk_ett_tall", "..MÅLESTOKKTALL 500\n..TEGN-STREK\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.lMinMstk, 500);
         // One number sets the lower limit and gives 0 for the upper one. With no number at all,
         // as in the next case, the lower limit becomes 0 and the upper one stays at -1.
         EXPECT_EQ(e.lMaksMstk, 0);
     }},
    {"maalestokk_uten_tall", "..MÅLESTOKKTALL\n..TEGN-STREK\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.lMinMstk, 0);
         EXPECT_EQ(e.lMaksMstk, -1);
     }},
    {"element_maalestokk", "..TEGN-STREK\n...MÅLESTOKKTALL 1000 5000\n",
     [](const Tegneregel& e) {
         EXPECT_EQ(e.lMinMstk, 1000);
         EXPECT_EQ(e.lMaksMstk, 5000);
     }},
    {"smaa_bokstaver", "..tegn-strek\n...strek-bredde 0.35\n",
     [](const Tegneregel& e) { EXPECT_EQ(e.Strek.lBredde, 35); }},
};

INSTANTIATE_TEST_SUITE_P(Tabell, ElementTest, ::testing::ValuesIn(kElementer),
                         [](const auto& info) { return std::string(info.param.navn); });

TEST(LesTegneregler, EnhetGangerLengder)
{
    BoksOpptak bokser;
    Lest l = LesTekst(".ENHET 10\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 0.4\n"
                      "..TEGN-STREK\n...STREK-BREDDE 0.1\n");
    ASSERT_EQ(l.resultat, 1);
    auto [fra, til] = l.regler->HentRegler(u"R");
    ASSERT_NE(fra, til);
    // 0.4 times the unit 10 is 4.00, held as 400, and 0.1 becomes 100. The unit stays in force for
    // later elements and is not used up by the first.
    EXPECT_EQ(fra->second.Strek.lBredde, 400);
    EXPECT_EQ(std::next(fra)->second.Strek.lBredde, 100);

    // A unit of 0 counts as 1, so 0.4 is held as 40; taken as it stands it would make every length
    // 0. The assignment replaces the rule object, and the iterators above must not be used after
    // it.
    l = LesTekst(".ENHET 0\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n...STREK-BREDDE 0.4\n");
    EXPECT_EQ(l.Forste().Strek.lBredde, 40);
}

TEST(LesTegneregler, SammeNavnToGangerGirEnRegelIFilrekkefolge)
{
    Lest l = LesTekst(".DEF-TEGNEREGEL veg\n..TEGN-STREK\n...STREK-BREDDE 1\n"
                      ".DEF-TEGNEREGEL Annet\n..TEGN-FLATE\n"
                      ".DEF-TEGNEREGEL VEG\n..TEGN-STREK\n...STREK-BREDDE 2\n..TEGN-PUNKT\n");
    ASSERT_EQ(l.resultat, 1);
    // Names are compared without regard to case, so "veg" and "VEG" are one rule with three parts.
    // The rule between them must not break up the order.
    auto [fra, til] = l.regler->HentRegler(u"VEG");
    std::vector<int32_t> bredder;
    std::vector<int16_t> typer;
    for (auto it = fra; it != til; ++it) {
        typer.push_back(it->second.sType);
        bredder.push_back(it->second.Strek.lBredde);
    }
    EXPECT_EQ(typer, (std::vector<int16_t>{TR_STREK, TR_STREK, TR_PUNKT}));
    // Only the first two widths are checked, since the third part is a point and has no line width
    // of its own.
    EXPECT_EQ(bredder[0], 100);
    EXPECT_EQ(bredder[1], 200);
    EXPECT_EQ(&l.Forste(u"VEG"), &fra->second);
    EXPECT_TRUE(l.regler->HarFlateregler());
}

TEST(LesTegneregler, RegelverdierGjelderElementeneEtter)
{
    Lest l = LesTekst(".DEF-TEGNEREGEL R\n..TEGN-STREK\n..FARGE-RGB 255 0 0\n..TEGN-STREK\n"
                      ".DEF-TEGNEREGEL S\n..TEGN-STREK\n");
    ASSERT_EQ(l.resultat, 1);
    auto [fra, til] = l.regler->HentRegler(u"R");
    EXPECT_EQ(fra->second.ulFarge, 0u);
    // The colour reaches the elements that come after its line. The first element keeps black, the
    // second gets red, and the next rule starts from black again.
    EXPECT_EQ(std::next(fra)->second.ulFarge, 0xFFu);
    EXPECT_EQ(l.Forste(u"S").ulFarge, 0u);
}

TEST(LesTegneregler, UtvalgOgKommentarerGaasForbi)
{
    Lest l = LesTekst("! kommentar\n.GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL R\n"
                      ".DEF-TEGNEREGEL R\n..TEGN-STREK\n#START_PAUSE_LES x\n...UKJENT 1\n#SLUTT_PAUSE_LES x\n"
                      "...STREK-BREDDE 1\n.DEF-TEGNFORKLARING Tittel\n..DEF-TEGNFORKLARING-GRUPPE G\n");
    EXPECT_EQ(l.resultat, 1);
    // The width line stands behind the pause block and still belongs to the element opened before
    // it. The unknown line inside the block would have given an error if it had been read.
    EXPECT_EQ(l.Forste().Strek.lBredde, 100);
}

TEST(LesTegneregler, InkluderFontMedSitatOgNummerOgFaktor)
{
    BoksOpptak bokser;
    // One font counts as installed. The name must arrive with its three blanks made into one, or
    // this comparison would fail and the font would be taken for missing.
    auto forrige = TR_SettFontSjekk([](std::u16string_view navn) { return navn == u"Times New Roman"; });
    Lest l = LesTekst(".INKLUDER-FONT \"Times   New Roman\" 3 1.5 ! kommentar\n"
                      ".INKLUDER-FONT Ukjentfont 4\n");
    // Put back at once after the read and before the first ASSERT, which could otherwise leave the
    // test with the check still replaced.
    TR_SettFontSjekk(forrige);
    EXPECT_EQ(l.resultat, 1);
    ASSERT_TRUE(l.regler->HarFont(3));
    EXPECT_EQ(*l.regler->HentFontNavn(3), u"Times New Roman");
    EXPECT_DOUBLE_EQ(l.regler->HentSymbolfaktor(3), 1.5);
    // A missing face is logged once (no box), stored, and is no error.
    EXPECT_TRUE(bokser.bokser.empty());
    // The reader has already reported this font, so a second report returns false. The spelling in
    // capitals shows that case does not count.
    EXPECT_FALSE(TR_MeldManglendeFont(u"UKJENTFONT"));
    EXPECT_EQ(*l.regler->HentFontNavn(4), u"Ukjentfont");
    // Font 0 has a name even though no line declares it, and a font number without a declared
    // factor gets 1.0.
    EXPECT_EQ(*l.regler->HentFontNavn(0), u"Arial");
    EXPECT_DOUBLE_EQ(l.regler->HentSymbolfaktor(7), 1.0);
}

// Errors: message number, extra text and line.
struct FeilTilfelle {
    const char* navn;
    const char* innhold;
    int32_t nr;
    const char16_t* tekst;
    int32_t linje;
};

class FeilTest : public ::testing::TestWithParam<FeilTilfelle> {};

TEST_P(FeilTest, MeldingOgLinje)
{
    AlleFonter fonter;
    BoksOpptak bokser;
    const auto& t = GetParam();
    const Lest l = LesTekst(t.innhold);
    EXPECT_EQ(l.resultat, 0);
    // One error is enough to throw away all rules of the read, also those that were read without
    // trouble.
    EXPECT_TRUE(l.regler->Regler().empty());
    EXPECT_FALSE(l.regler->HarFlateregler());
    ASSERT_EQ(l.regler->Lesefeil().size(), 1u);
    const auto& f = l.regler->Lesefeil().front();
    EXPECT_EQ(f.nr, t.nr);
    EXPECT_EQ(f.tekst, t.tekst);
    EXPECT_EQ(f.linje, t.linje);
    EXPECT_EQ(l.regler->AntallFeil(), 1);
    ASSERT_FALSE(bokser.bokser.empty());
    // The box must carry the same extra text as the stored error, so the user can find the line
    // that is meant.
    EXPECT_NE(bokser.bokser.front().tekst.find(t.tekst), std::u16string::npos);
}

const FeilTilfelle kFeil[] = {
    {"ukjent_elementlinje", ".DEF-TEGNEREGEL R\n..TEGN-STREK\n\n...STREK-FOO 1\n...STREK-BREDDE 1\n", 12,
     u"(R)  ...STREK-FOO 1", 4},
    {"ukjent_regellinje", ".DEF-TEGNEREGEL R\n..TEGN-STREKK\n...STREK-BREDDE 1\n...STREK-FOO 1\n", 12,
     u"(R)  ..TEGN-STREKK", 2},
    {"bakgrunn_i_raster", ".DEF-TEGNEREGEL R\n..TEGN-RASTER\n...BAKGRUNN 3\n", 12, u"(R)  ...BAKGRUNN 3", 3},
    {"penn_utenfor", ".DEF-TEGNEREGEL R\n..TEGN-STREK\r\n...PENN 16\r\n", 12, u"(R)  ...PENN 16", 3},
    {"symbol_ikke_aktivisert", ".DEF-TEGNEREGEL R\n..TEGN-PUNKT\n...SYMBOL 3 65\n", 78, u"3", 3},
    {"symbol_bds_2", ".DEF-TEGNEREGEL R\n..TEGN-PUNKT\n...SYMBOL BDS 65\n", 78, u"2 (BDS)", 3},
    {"tekstfont", ".DEF-TEGNEREGEL R\n..TEGN-TEKST\n...FONT 7\n", 78, u"7", 3},
    {"fontnummer", ".INKLUDER-FONT Arial 50\n", 77, u"Arial", 1},
    {"bitmapnummer", ".INKLUDER-BMP bilde.bmp 25\n", 80, u"bilde.bmp", 1},
    {"bitmap_mangler", "\n.INKLUDER-BMP finnesikke.bmp 2\n", 79, u"finnesikke.bmp", 2},
};

INSTANTIATE_TEST_SUITE_P(Tabell, FeilTest, ::testing::ValuesIn(kFeil),
                         [](const auto& info) { return std::string(info.param.navn); });

TEST(LesTegneregler, ElementUtenRegelnavn)
{
    BoksOpptak bokser;
    const Lest l = LesTekst(".DEF-TEGNEREGEL\n..TEGN-STREK\n...STREK-BREDDE 1\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n");
    EXPECT_EQ(l.resultat, 0);
    // One error for the missing name, and none for the lines below it that have no rule to belong
    // to. The message ends with the path of the file.
    ASSERT_EQ(l.regler->Lesefeil().size(), 1u);
    EXPECT_EQ(l.regler->Lesefeil()[0].tekst,
              u" Feil ved lesing av kommandofil, regelnavn mangler: " + U16(l.sti));
}

TEST(LesTegneregler, KommentarILinjenIkkeEnFeil)
{
    const Lest l = LesTekst(".DEF-TEGNEREGEL R\n..TEGN-STREK\n! midt i\n...STREK-BREDDE 1\n");
    EXPECT_EQ(l.resultat, 1);
    EXPECT_EQ(l.Forste().Strek.lBredde, 100);
}

TEST(LesTegneregler, FemFeilSporOmAaFortsette)
{
    std::string innhold = ".DEF-TEGNEREGEL R\n..TEGN-STREK\n";
    // Five errors within one rule are what brings up the question. It is not asked at the fifth
    // line itself but when the rule has ended.
    for (int i = 0; i < 5; ++i)
        innhold += "...UKJENT\n";
    innhold += ".ENHET 1\n.ENHET 1\n.DEF-TEGNEREGEL S\n..TEGN-STREK\n...UKJENT\n";
    {
        BoksOpptak bokser;
        // One answer is needed for each question. The count of errors is still five at the two
        // unit lines, so the question comes back there although nothing new is wrong.
        bokser.svar = {plat::NotifyAnswer::Ok, plat::NotifyAnswer::Ok, plat::NotifyAnswer::Ok};
        const Lest l = LesTekst(innhold);
        EXPECT_EQ(l.resultat, 0);
        // Asked after the rule and after each of the two ".ENHET" lines; the
        // sixth error comes after them.
        EXPECT_EQ(bokser.AntallSporsmaal(), 3u);
        EXPECT_EQ(l.regler->AntallFeil(), 6);
        ASSERT_FALSE(bokser.bokser.empty());
        for (const auto& b : bokser.bokser) {
            // Error messages are caught in the same list, and their titles are not compared; only
            // the questions are looked at here.
            if (b.type == plat::NotifyKind::Question) {
                EXPECT_EQ(b.tittel, u"KOVLA - (les kommandofil)");
            }
        }
    }
    {
        BoksOpptak bokser;
        bokser.svar = {plat::NotifyAnswer::Cancel};
        const Lest l = LesTekst(innhold);
        EXPECT_EQ(l.resultat, 0);
        EXPECT_EQ(bokser.AntallSporsmaal(), 1u);
        // The answer to the first question stops the reading, so the faulty line in rule S is not
        // reached and the count stays at five, not six.
        EXPECT_EQ(l.regler->AntallFeil(), 5);
    }
}

TEST(LesTegneregler, MaskerMedUtvalg)
{
    std::string innhold = ".MASKE-UTELAT 3\n.DEF-MASKE Veger\n..BRUK-UTVALG Veg\n..ANNET x\n...DYPT y\n"
                          "..BRUK-UTVALG Sti\n.DEF-MASKE Vann\n..BRUK-UTVALG Elv\n";
    const Lest l = LesTekst(innhold);
    EXPECT_EQ(l.resultat, 1);
    EXPECT_EQ(l.regler->MaskeUtelat(), 3);
    ASSERT_EQ(l.regler->AntallMasker(), 2);
    EXPECT_EQ(l.regler->Maske(0).Navn, u"Veger");
    // The two lines the reader does not know inside the mask are passed over without an error, and
    // the selection after them still joins the same mask.
    ASSERT_EQ(l.regler->Maske(0).Utvalg.size(), 2u);
    EXPECT_EQ(l.regler->Maske(0).Utvalg[1].Navn, u"Sti");
    EXPECT_EQ(l.regler->Maske(0).Utvalg[1].sNr, -1);
    EXPECT_EQ(l.regler->Maske(1).Utvalg[0].Navn, u"Elv");
}

TEST(LesTegneregler, For_mangeMaskerStopperLesingen)
{
    BoksOpptak bokser;
    std::string innhold;
    for (int i = 0; i < 26; ++i)
        innhold += ".DEF-MASKE M" + std::to_string(i) + "\n..BRUK-UTVALG U\n";
    const Lest l = LesTekst(innhold);
    EXPECT_EQ(l.resultat, 0);
    // The 26th mask stops the reading, but the first 25 are kept in the object. The result is 0,
    // so a caller can tell that the list is cut short.
    EXPECT_EQ(l.regler->AntallMasker(), 25);
    EXPECT_TRUE(bokser.Har(u"Max: 25 stykker."));

    // A second capture, so that the box from the first read cannot satisfy the check at the end.
    // The limit of 250 selections applies within one mask, and the message starts with the name of
    // that mask.
    BoksOpptak bokser2;
    innhold = ".DEF-MASKE Stor\n";
    for (int i = 0; i < 251; ++i)
        innhold += "..BRUK-UTVALG U" + std::to_string(i) + "\n";
    const Lest l2 = LesTekst(innhold);
    EXPECT_EQ(l2.resultat, 0);
    EXPECT_EQ(l2.regler->Maske(0).Utvalg.size(), 250u);
    EXPECT_TRUE(bokser2.Har(u"Stor.\r\nMax: 250 stykker."));
}

TEST(LesTegneregler, NyLesingNullstillerMenBeholderBitmaper)
{
    BoksOpptak bokser;
    AlleFonter fonter;
    QImage bilde(4, 4, QImage::Format_RGB32);
    // The image memory is not set by the constructor, so it is filled before it is saved.
    bilde.fill(Qt::red);
    ASSERT_TRUE(bilde.save(QString::fromStdString((TestMappe() / "moenster.bmp").string()), "BMP"));
    Lest l = LesTekst(".INKLUDER-FONT Verdana 2\n.INKLUDER-BMP moenster.bmp 3\n.DEF-TEGNEREGEL R\n..TEGN-STREK\n");
    ASSERT_EQ(l.resultat, 1);
    EXPECT_TRUE(l.regler->HarBitmap(3));
    EXPECT_EQ(*l.regler->HentBitmapNavn(3), u"moenster.bmp");
    ASSERT_NE(l.regler->HentBitmap(3), nullptr);
    EXPECT_EQ(l.regler->HentBitmap(3)->width(), 4);
    // A second read through the same object.
    const auto sti = SkrivFil("andre.kom", ".DEF-TEGNEREGEL S\n..TEGN-STREK\n");
    ApenFil fil(sti);
    // The same object is read into again. Fonts and rules from the first file must be gone, while
    // the bitmap stays loaded although the second file does not mention it.
    EXPECT_EQ(LesTegneregler(*l.regler, fil.f, U16(sti)), 1);
    EXPECT_FALSE(l.regler->HarFont(2));
    EXPECT_TRUE(l.regler->HarBitmap(3));
    int16_t status = 0;
    EXPECT_EQ(l.regler->FinnTegneregel(&status, u"R"), nullptr);
    // The status is what tells a missing rule from a found one besides the pointer: -1 when the
    // name is unknown and 0 when it is found.
    EXPECT_EQ(status, -1);
    EXPECT_NE(l.regler->FinnTegneregel(&status, u"S"), nullptr);
    EXPECT_EQ(status, 0);
}

TEST(LesTegneregler, PalettFraKommandofilensMappe)
{
    SkrivFil("pal/farger.pal", "! kommentar\nGRONN RGB 0 200 0\nblaa CMYK 100 100 0 0\nRAR XYZ 1 2 3\n");
    // The palette is named without folder or ending and must be found as farger.pal beside the
    // command file. Palette 3 does not exist, which leaves it unloaded but does not make the read
    // fail.
    const auto sti = SkrivFil("pal/regler.kom",
                              ".INKLUDER-PALETT farger 2\n.INKLUDER-PALETT mangler 3\n.DEF-TEGNEREGEL R\n"
                              "..FARGE-PALETT 2 gronn\n..TEGN-STREK\n..TEGN-STREK\n...FARGE-PALETT 2 Blaa\n"
                              "...BAKGRUNN-PALETT 2 RAR\n..TEGN-STREK\n...FARGE-PALETT 2 INGEN\n");
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    ApenFil fil(sti);
    ASSERT_EQ(LesTegneregler(r, fil.f, U16(sti)), 1);
    EXPECT_TRUE(r.HarPalett(2));
    EXPECT_FALSE(r.HarPalett(3));
    EXPECT_FALSE(r.HarPalett(10));
    EXPECT_EQ(*r.HentPalettNavn(2), U16(TestMappe() / "pal/farger.pal"));
    auto [fra, til] = r.HentRegler(u"R");
    const Tegneregel& a = fra->second;
    const Tegneregel& b = std::next(fra)->second;
    const Tegneregel& c = std::next(fra, 2)->second;
    EXPECT_EQ(a.ulFarge, 200u << 8);
    EXPECT_EQ(a.sPalettNr, -1); // the rule's palette reference is not copied
    // CMYK 100 100 0 0 is (0, 0, 255), which is 0xFF0000 with red lowest. The colour name is
    // stored in upper case and was found although the file writes it in another case.
    EXPECT_EQ(b.ulFarge, 0xFF0000u);
    EXPECT_EQ(b.sPalettNr, 2);
    EXPECT_EQ(b.PalettFarge, u"BLAA");
    // The palette line has a colour model the reader does not know. The colour becomes black, but
    // the background still counts as set and keeps its reference to palette 2.
    EXPECT_EQ(b.ulBakgrunn, TR_FARGE_SATT);
    EXPECT_EQ(b.sBakPalettNr, 2);
    // The name INGEN is not in the palette. The element then gets black and does not fall back on
    // the green it had from the rule level.
    EXPECT_EQ(c.ulFarge, 0u);
}

TEST(SjekkTegnetabell, RegelBruktMenIkkeDefinert)
{
    BoksOpptak bokser;
    const auto sti = SkrivFil("sjekk.kom", ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL VEG\n"
                                           ".GRUPPE-UTVALG Hus\n..VELG ..OBJTYPE = Hus\n..BRUK-REGEL Bygning\n"
                                           ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n");
    CTirbo base;
    auto blokk = base.LC_NyUtvalgBlokk();
    ASSERT_EQ(base.LC_LesUtvalg(blokk.get(), U16(sti)), 1);
    cTegneregler r(&base, nullptr, nullptr, nullptr);
    // The block moves into the rule object, and the local pointer is empty from here on. It must
    // be in place before the check below, which compares the rules the selections use with the
    // rules that were read.
    r.SettUtvalgBlokk(std::move(blokk));
    ApenFil fil(sti);
    ASSERT_EQ(LesTegneregler(r, fil.f, U16(sti)), 1);
    // The read itself succeeds; the missing rule is found only by this check. "VEG" in the
    // selection matches "Veg" in the rule, so one name is left over, and it is reported in upper
    // case.
    EXPECT_EQ(SjekkTegnetabell(r), 0);
    ASSERT_EQ(r.Lesefeil().size(), 1u);
    EXPECT_EQ(r.Lesefeil()[0].nr, 74);
    EXPECT_EQ(r.Lesefeil()[0].tekst, u"BYGNING");
    EXPECT_TRUE(bokser.Har(u"Tegneregel BYGNING er brukt men ikke definert."));
    // Releases the selection block while the base object it was made from is still alive, and the
    // rule object must no longer hand it out afterwards.
    r.Frigi();
    EXPECT_EQ(r.HentUtvalgBlokk(), nullptr);
}

} // namespace
