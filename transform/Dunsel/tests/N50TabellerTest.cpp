// The 1:50 000 tables as text files beside the library.
#include <gtest/gtest.h>

#include <fstream>

#include "DunselTestHjelp.h"
#include "N50Tabeller.h"

namespace dunsel {
namespace {

namespace fs = std::filesystem;

// Gives n ascending numbers, each with a blank in front, so the result can be appended straight to
// a row's zone: n = 2 gives " 1000 1001". The table of faulty files uses n = 62, which makes 31
// points.
std::string tallrekke(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(1000 + i);
    return s;
}

// Gives a test its own temporary folder and builds the tables from text: les() writes all three
// files and reads them back through the library, so the parser sees real files.
class N50TabellerTest : public ::testing::Test {
protected:
    // Binary mode keeps the \r\n of a test's text as written. The unnamed stream is destroyed at
    // the end of its statement, so the file is flushed and closed before its path is handed on.
    fs::path fil(const std::string& navn, const std::string& innhold)
    {
        std::ofstream(mappe / navn, std::ios::binary) << innhold;
        return mappe / navn;
    }
    // A second call in the same test overwrites the three files, which lets a loop use one folder
    // for its cases.
    N50Tabeller les(const std::string& blad, const std::string& ramme, const std::string& spesial)
    {
        return N50Tabeller::les(fil("blad.txt", blad), fil("ramme.txt", ramme), fil("spesial.txt", spesial));
    }

    rvt::test::TempMappe mappe;
};

TEST_F(N50TabellerTest, TheShippedTablesHoldTheDocumentedRows)
{
    const N50Tabeller t = N50Tabeller::les(test::dataMappe());
    EXPECT_TRUE(t.feil().empty()) << t.feil().front();
    EXPECT_EQ(t.antallBlad(), 3u);
    ASSERT_NE(t.blad("1814-1"), nullptr);
    EXPECT_EQ(t.blad("1814-1")->sone, 32);
    EXPECT_EQ(t.blad("1814-1")->nord[3], 6624769);
    EXPECT_EQ(t.ramme("1016-1"), nullptr);   // the frames are not shipped
    const auto& spesial = t.spesialblad();
    // An ASSERT, because the indexing below would read outside a shorter list. The last rows also
    // show that a name may stand twice here with different types, which the sheet table refuses.
    ASSERT_EQ(spesial.size(), 81u);
    EXPECT_EQ(spesial.front().navn, "1031-2");
    EXPECT_EQ(spesial.front().type, 'B');
    EXPECT_EQ(spesial[77].navn, "2435-4");
    EXPECT_EQ(spesial[77].type, 'E');
    EXPECT_EQ(spesial.back().navn, "2435-4");
    EXPECT_EQ(spesial.back().type, 'B');
}

TEST_F(N50TabellerTest, RowsInAnyOrderAreFoundByExactName)
{
    const N50Tabeller t = les("# sheets\r\n2000-1 33 1 2 3 4 5 6 7 8\r\n\r\n1000-4 32 1 2 3 4 5 6 7 8 # last\r\n",
                              "1000-4 8 32 10 20 30 10 100 200 300 100\n", "1000-4 A\n2000-1 E\n");
    EXPECT_TRUE(t.feil().empty());
    ASSERT_NE(t.blad("1000-4"), nullptr);
    EXPECT_EQ(t.blad("2000-1")->sone, 33);
    // A sheet row lists its corners as east, north pairs, so the last pair "7 8" is ost[3] = 7 and
    // nord[3] = 8.
    EXPECT_EQ(t.blad("2000-1")->ost[3], 7);
    EXPECT_EQ(t.blad("2000-1")->nord[3], 8);
    EXPECT_EQ(t.blad("1000-"), nullptr);
    EXPECT_EQ(t.blad("1000-4 "), nullptr);
    const N50Ramme* r = t.ramme("1000-4");
    ASSERT_NE(r, nullptr);
    // The second field of a frame row counts coordinates, not points: 8 means four points. All
    // norths come first and then all easts, unlike the pairs of a sheet row.
    EXPECT_EQ(r->punkter(), 4u);
    EXPECT_EQ(r->nord(1), 20);
    EXPECT_EQ(r->ost(1), 200);
    EXPECT_EQ(t.spesialblad().size(), 2u);
}

TEST_F(N50TabellerTest, AFaultyFileIsDroppedWholeWithItsReason)
{
    const std::string godtBlad = "1000-4 32 1 2 3 4 5 6 7 8\n";
    const std::string godRamme = "1000-4 8 32 10 20 30 10 100 200 300 100\n";
    const struct {
        // feil is only the start of the expected reason. It names the file, with the row number
        // where a single row is at fault.
        std::string blad, ramme, spesial, feil;
    } tilfeller[] = {
        {"1000-4 32 1 2 3 4 5 6 7\n", godRamme, "", "blad.txt:1:"},
        {"1000-4 37 1 2 3 4 5 6 7 8\n", godRamme, "", "blad.txt:1:"},
        {"1000-41 32 1 2 3 4 5 6 7 8\n", godRamme, "", "blad.txt:1:"},
        {godtBlad + "1000-4 32 1 2 3 4 5 6 7 8\n", godRamme, "", "blad.txt: 1000-4 stands twice"},
        {godtBlad + "2000-1 32 1 2 3 4 5 6 7 x\n", godRamme, "", "blad.txt:2:"},
        {godtBlad, "1000-4 9 32 10 20 30 10 100 200 300 100 5\n", "", "ramme.txt:1:"},
        {godtBlad, "1000-4 8 32 10 20 30 10 100 200 300\n", "", "ramme.txt:1:"},
        {godtBlad, "1000-4 62 32" + tallrekke(62) + "\n", "", "ramme.txt:1:"},   // more than 30 points
        {godtBlad, "1000-4 8 33 10 20 30 10 100 200 300 100\n", "", "ramme.txt: 1000-4 has another zone"},
        {godtBlad, godRamme, "1000-4 D\n", "spesial.txt:1:"},
        {godtBlad, godRamme, "1000-4\n", "spesial.txt:1:"},
    };
    for (const auto& tf : tilfeller) {
        const N50Tabeller t = les(tf.blad, tf.ramme, tf.spesial);
        ASSERT_EQ(t.feil().size(), 1u) << tf.feil;
        EXPECT_EQ(t.feil().front().rfind(tf.feil, 0), 0u) << t.feil().front();
        // rfind(x, 0) == 0 means "starts with x". For a fault in spesial.txt both flags are false,
        // so the sheet and the frame must both survive.
        const bool bladFeil = tf.feil.rfind("blad", 0) == 0, rammeFeil = tf.feil.rfind("ramme", 0) == 0;
        // Rows such as the repeated 1000-4 begin with a good line; that line must vanish too,
        // while the other file's table stays usable.
        EXPECT_EQ(t.blad("1000-4") == nullptr, bladFeil) << tf.feil;
        EXPECT_EQ(t.ramme("1000-4") == nullptr, rammeFeil) << tf.feil;
    }
}

TEST_F(N50TabellerTest, MissingFilesLeaveEmptyTables)
{
    const N50Tabeller t = N50Tabeller::les(mappe.sti());
    EXPECT_EQ(t.antallBlad(), 0u);
    EXPECT_TRUE(t.spesialblad().empty());
    // One reason for each of the three absent files, and no exception.
    EXPECT_EQ(t.feil().size(), 3u);
}

} // namespace
} // namespace dunsel
