// Named selections from definition files, the fields of a selection line,
// the pruning of alternatives, and the expansion of "$UTVALG" references.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TegneTestHjelp.h"
#include "UtvalgDef.h"
#include "UtvalgLinje.h"

namespace fs = std::filesystem;

namespace {

// The folder setting and the definition table are reached through free functions and outlive a
// test object, so the fixture sets the folder before a test and lets go of both afterwards.
class UtvalgDefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name holds the test's name but not its suite. The derived fixture below uses the
        // same prefix, so a test name used in both suites would give them one folder.
        katalog = TestMappe() / ("utvdef_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Definition files left from an earlier run would add names to the table and upset the
        // exact lists and counts expected below.
        fs::remove_all(katalog);
        fs::create_directories(katalog);
        UtvSettKatalog(U16(katalog));
    }
    void TearDown() override
    {
        UtvFrigiTabell();
        UtvSettKatalog({});
    }
    void skriv(const std::string& navn, const std::string& innhold)
    {
        // Binary mode keeps the line ends as written. The temporary stream is closed at the end of
        // the statement, so the content is on disk before the table is built.
        std::ofstream(katalog / navn, std::ios::binary) << innhold;
    }
    fs::path katalog;
    BoksOpptak bokser;
};

TEST_F(UtvalgDefTest, NamesMetTwiceAreKeptByTheirFiles)
{
    // Veg stands in three files. The text from c.def (Sti) ends up under the plain name, while the
    // two earlier ones stay reachable under names that carry their file's name in upper case.
    skriv("A.def", ".DEF-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n.DEF-UTVALG Slutt\n..VELG ..OBJTYPE = X\n");
    skriv("b.def", "! merknad\n.DEF-UTVALG Veg\n..VELG ..OBJTYPE = Vegkant\n.DEF-UTVALG Siste\n..VELG ..A = 1\n");
    skriv("c.def", ".DEF-UTVALG Veg\n..VELG ..OBJTYPE = Sti\n");
    UtvSikreTabell();
    const std::vector<std::u16string> navn = UtvNavneliste();
    // Slutt and Siste are the last definitions of their files, so a definition ended by the end of
    // the file counts as well.
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"Siste", u"Slutt", u"Veg", u"Veg__(A)", u"Veg__(B)"}));
    EXPECT_EQ(HentGruppeUtvalg(u"Veg__(A)"),
              u"Fil:  A.Def\n------------------------------\n.DEF-UTVALG Veg\n..VELG ..OBJTYPE = Veg");
    EXPECT_NE(HentGruppeUtvalg(u"Veg").find(u"Sti"), std::u16string::npos);
    EXPECT_NE(HentGruppeUtvalg(u"Veg__(B)").find(u"Vegkant"), std::u16string::npos);
}

TEST_F(UtvalgDefTest, ACaseCollisionKeepsBothAndNothingIsOverwritten)
{
    skriv("a.def", ".DEF-UTVALG VEG\n..VELG ..OBJTYPE = Stor\n.DEF-UTVALG Annen\n..VELG ..B = 1\n");
    skriv("b.def", ".DEF-UTVALG veg\n..VELG ..OBJTYPE = liten\n");
    // The same name twice in one file.
    skriv("c.def", ".DEF-UTVALG Dobbel\n..VELG ..C = 1\n.DEF-UTVALG Dobbel\n..VELG ..C = 2\n");
    UtvSikreTabell();
    EXPECT_NE(HentGruppeUtvalg(u"VEG").find(u"Stor"), std::u16string::npos);
    EXPECT_NE(HentGruppeUtvalg(u"veg").find(u"liten"), std::u16string::npos);
    EXPECT_NE(HentGruppeUtvalg(u"Dobbel__(C)").find(u"..C = 1"), std::u16string::npos);
    EXPECT_NE(HentGruppeUtvalg(u"Dobbel__(C)(2)").find(u"..C = 2"), std::u16string::npos);
    // The five are VEG, Annen, veg and the two Dobbel entries. Names that differ in case get no
    // suffix, and two equal names in one file leave no plain Dobbel behind.
    EXPECT_EQ(UtvNavneliste().size(), 5u);
}

TEST_F(UtvalgDefTest, ATouchedFileRebuildsTheTable)
{
    skriv("a.def", "! bare merknader\n");
    UtvSikreTabell();
    EXPECT_TRUE(UtvNavneliste().empty());
    // A table without names still counts as up to date; otherwise a folder holding just remarks
    // would be read again on every call.
    EXPECT_FALSE(UtvTabellForeldet());
    // The head word has an extra X and still defines Veg, as the list further down shows.
    skriv("a.def", ".DEF-UTVALGX Veg\n..VELG ..OBJTYPE = Veg\n");
    // Two writes in quick succession can get the same time stamp, so the time is moved five
    // seconds ahead to make the change visible.
    fs::last_write_time(katalog / "a.def", fs::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_TRUE(UtvTabellForeldet());
    UtvSikreTabell();
    EXPECT_EQ(UtvNavneliste(), (std::vector<std::u16string>{u"Veg"}));
    // The new file's time lies before the one just given to a.def, so comparing the newest time
    // alone would not reveal it.
    skriv("b.def", ".DEF-UTVALG Ny\n..VELG ..A = 1\n");
    EXPECT_TRUE(UtvTabellForeldet());
}

TEST_F(UtvalgDefTest, LongDefinitionLinesAreReadWhole)
{
    const std::string lang = "..VELG ..NAVN = " + std::string(300, 'x');
    skriv("a.def", ".DEF-UTVALG Lang\n" + lang + "\n");
    UtvSikreTabell();
    const std::u16string t = HentGruppeUtvalgStille(u"Lang");
    // A heading comes before the definition, so just the part after the last line feed is
    // measured: 16 characters of query and 300 x's, 316 in all.
    EXPECT_EQ(t.substr(t.rfind(u'\n') + 1).size(), lang.size());
}

TEST_F(UtvalgDefTest, TheDialogQueryDropsLoneAlternativesOfMissingTypes)
{
    std::vector<std::u16string> linjer = {u"Fil:  A.Def", u"---", u".DEF-UTVALG V", u"..VELG ..OBJTYPE = Veg",
                                          u".ELLER ..OBJTYPE = Bru", u"..ELLER ..OBJTYPE = Sti"};
    // The three heading lines are left out and the remaining lines lose their first dot. Bru is
    // not among the types but stays here, because a line with two dots follows it.
    EXPECT_EQ(UtvDefinertSporring(linjer, {u"Veg"}), u".VELG ..OBJTYPE = Veg\nELLER ..OBJTYPE = Bru\n.ELLER ..OBJTYPE = Sti\n");
    while (linjer.size() < 11)
        linjer.push_back(u"..ELLER ..OBJTYPE = Veg");
    linjer.push_back(u".ELLER ..OBJTYPE = Bru");
    const std::u16string ut = UtvDefinertSporring(linjer, {u"Veg"});
    // The first Bru has a ".." line after it and stays; the last goes.
    EXPECT_EQ(ut.find(u"Bru"), ut.rfind(u"Bru"));
    // Sti is not among the types either, but its line starts with two dots and is therefore no
    // lone alternative.
    EXPECT_NE(ut.find(u"Sti"), std::u16string::npos);
}

TEST(UtvalgLinjeTest, LinesBuiltFromTheFields)
{
    // With a type code and one value, "*" fills the second value's place. "<>" takes two values,
    // so an empty second one leaves two spaces before the code. "!" takes none: the line ends
    // there, while y stays in the field.
    const struct {
        UtvalgFelt felt;
        std::u16string linje;
        std::u16string verdi2;
    } tabell[] = {
        {{u"VELG", u"..OBJTYPE", u"", u"=", u"Veg", u"", u""}, u"VELG ..OBJTYPE = Veg", u""},
        {{u"VELG", u"..OBJTYPE", u"", u"=", u"Veg", u"", u"A"}, u"VELG ..OBJTYPE = Veg * A", u"*"},
        {{u"VELG", u"..HØYDE", u"", u"<>", u"1", u"5", u""}, u"VELG ..HØYDE <> 1 5", u"5"},
        {{u"VELG", u"..HØYDE", u"", u"<>", u"1", u"", u"T"}, u"VELG ..HØYDE <> 1  T", u""},
        {{u"VELG", u"..NAVN", u"", u"!", u"x", u"y", u"T"}, u"VELG ..NAVN !", u"y"},
        {{u"VELG", u"..HØYDE", u"#2", u"=", u"3", u"", u""}, u"VELG ..HØYDE#2 = 3", u""},
    };
    // The row is copied because UtvalgLagLinje may write the "*" back into the fields, which the
    // second check looks at.
    for (auto t : tabell) {
        EXPECT_EQ(UtvalgLagLinje(t.felt), t.linje);
        EXPECT_EQ(t.felt.verdi2, t.verdi2);
    }
}

TEST(UtvalgLinjeTest, LinesSplitIntoTheFields)
{
    // After "=" the word behind the value is a type code, so the first row gets the "*" that its
    // text lacks. After "<>" the same place holds the second value, 5. Quotes stay part of the
    // value.
    const struct {
        std::u16string linje;
        UtvalgFelt felt;
    } tabell[] = {
        {u"OG ..NAVN = \"Store vann\" A", {u"OG", u"..NAVN", u"", u"=", u"\"Store vann\"", u"*", u"A"}},
        {u"VELG ..HØYDE#3 < 10", {u"VELG", u"..HØYDE", u"#3", u"<", u"10", u"", u""}},
        {u"VELG ..HØYDE <> 1 5 T", {u"VELG", u"..HØYDE", u"", u"<>", u"1", u"5", u"T"}},
        {u"VELG ..OBJTYPE = Veg * A", {u"VELG", u"..OBJTYPE", u"", u"=", u"Veg", u"*", u"A"}},
        {u"VELG ..NAVN[3:5] = ab", {u"VELG", u"..NAVN", u"[3:5]", u"=", u"ab", u"", u""}},
        {u"", {}},
        // Long fields stay whole.
        {u"VELG ..NAVN = " + std::u16string(3000, u'x'), {u"VELG", u"..NAVN", u"", u"=", std::u16string(3000, u'x'), u"", u""}},
    };
    for (const auto& t : tabell)
        EXPECT_EQ(UtvalgTolkLinje(t.linje), t.felt);
    EXPECT_TRUE(UtvalgAktiveVerdifelt(u"<>").verdi2);
    EXPECT_FALSE(UtvalgAktiveVerdifelt(u"FL").typekode);
    EXPECT_FALSE(UtvalgAktiveVerdifelt(u"!").verdi1);
}

TEST(UtvalgLinjeTest, ValuesSortByTheirKind)
{
    std::vector<std::u16string> v = {u"10", u"9", u"100"};
    // Without a type code the values are compared as numbers, with A as text, where "100" comes
    // before "9".
    UtvalgSorterVerdier(v, u"");
    EXPECT_EQ(v, (std::vector<std::u16string>{u"9", u"10", u"100"}));
    UtvalgSorterVerdier(v, u"A");
    EXPECT_EQ(v, (std::vector<std::u16string>{u"10", u"100", u"9"}));
    std::vector<std::u16string> n = {u"..b", u".A", u"..A", u"...c"};
    UtvalgSorterNavn(n);
    // Plain character order would put "...c" first, since a dot sorts before the letters.
    EXPECT_EQ(n, (std::vector<std::u16string>{u".A", u"..A", u"..b", u"...c"}));
    EXPECT_TRUE(UtvalgNavnUtelates(u"..nø"));
    EXPECT_TRUE(UtvalgNavnUtelates(u"!x"));
    EXPECT_FALSE(UtvalgNavnUtelates(u"..OBJTYPE"));
}

TEST(UtvalgLinjeTest, LoneAlternativesOfMissingTypesArePruned)
{
    const std::unordered_set<std::u16string> typer = {u"Veg"};
    // The alternative goes because its type is absent and no line with two dots follows. In the
    // next case ..OG hangs on it, and removing it would leave that condition without its head.
    EXPECT_EQ(UtvalgBeskjaerObjekttyper(u"VELG ..OBJTYPE = Veg\n.ELLER ..OBJTYPE = Bru\n\n", typer),
              u"VELG ..OBJTYPE = Veg\n");
    EXPECT_EQ(UtvalgBeskjaerObjekttyper(u".ELLER ..OBJTYPE = Bru\n..OG ..MEDIUM = L\n", typer),
              u".ELLER ..OBJTYPE = Bru\n..OG ..MEDIUM = L\n");
    EXPECT_EQ(UtvalgBeskjaerObjekttyper(u".ELLER ..OBJTYPE = Veg\n", typer), u".ELLER ..OBJTYPE = Veg\n");
}

// Inherits the folder handling and the box recording unchanged; it just gives the reference tests
// a suite of their own.
class UtvalgReferanseTest : public UtvalgDefTest {};

TEST_F(UtvalgReferanseTest, ReferencesExpandNestedOneLevelDown)
{
    skriv("v.def", ".DEF-UTVALG VEGER\n..VELG ..OBJTYPE = Veg\n..ELLER ..OBJTYPE = Vegkant\n"
                   ".DEF-UTVALG EN\n..VELG ..OBJTYPE = Veg\n"
                   ".DEF-UTVALG SEG\n..VELG $UTVALG = SEG\n..ELLER ..A = 1\n");
    UtvSikreTabell();
    // The first line of the definition takes over the operator and dots of the referring line, and
    // the following lines get one dot more. From "..ELLER" the second line thus becomes
    // "...ELLER".
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(u"VELG $UTVALG = VEGER"),
              u"VELG ..OBJTYPE = Veg\r\n.ELLER ..OBJTYPE = Vegkant");
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(u"VELG ..A = 1\r\n..ELLER $UTVALG = VEGER\r\nOG ..B = 2"),
              u"VELG ..A = 1\r\n..ELLER ..OBJTYPE = Veg\r\n...ELLER ..OBJTYPE = Vegkant\r\nOG ..B = 2");
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(u"VELG $UTVALG = EN"), u"VELG ..OBJTYPE = Veg");
    // The name is the word after "=", not the type code.
    EXPECT_EQ(UtvalgReferansenavn(u"VELG $UTVALG = VEGER * A"), u"VEGER");
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(u"VELG $UTVALG = VEGER * A"),
              u"VELG ..OBJTYPE = Veg\r\n.ELLER ..OBJTYPE = Vegkant");
    // A selection that names itself expands once.
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(u"VELG $UTVALG = SEG"), u"VELG $UTVALG = SEG\r\n.ELLER ..A = 1");
    // One line only, and nothing on a line without "$".
    EXPECT_EQ(UtvalgPakkUtGruppe(u"VELG ..A = 1\r\nELLER $UTVALG = EN", 2), u"VELG ..A = 1\r\nELLER ..OBJTYPE = Veg");
    EXPECT_EQ(UtvalgPakkUtGruppe(u"VELG ..A = 1\r\nELLER $UTVALG = EN", 1), u"VELG ..A = 1\r\nELLER $UTVALG = EN");
}

TEST_F(UtvalgReferanseTest, AnUnknownNameLeavesTheWholeText)
{
    skriv("v.def", ".DEF-UTVALG VEGER\n..VELG ..OBJTYPE = Veg\n");
    UtvSikreTabell();
    // Names are matched by case, so veger is unknown. VEGER on the first line could be expanded,
    // but the result is all or nothing.
    const std::u16string t = u"VELG $UTVALG = VEGER\r\nELLER $UTVALG = veger";
    EXPECT_EQ(UtvalgPakkUtAlleGrupper(t), t);
    size_t antall = 0;
    for (const auto& b : bokser.bokser)
        antall += b.tekst.find(u"Fant ikke gruppen") != std::u16string::npos;
    // The failed name is reported once for the whole text.
    EXPECT_EQ(antall, 1u);
}

} // namespace
