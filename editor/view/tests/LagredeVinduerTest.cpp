// Saved screen windows: lines, names, files with bad lines, systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LagredeVinduer.h"
#include "NumericLocale.h"
#include "UT_Sti.h"

namespace {

// Four corners as east, north pairs, clockwise from the upper left.
const ViHjorner kH = {100.5, 200.25, 300, 200.25, 300, 100, 100.5, 100};

// The process number in the name keeps test runs that go on at the same time from sharing a file.
std::filesystem::path lvTemp(const char* navn)
{
    return std::filesystem::temp_directory_path() / (std::string("kovlavis-") + std::to_string(::getpid()) + navn);
}

} // namespace

// A line is the name, eight numbers with six decimals, the system and "#" as end mark. A semicolon
// would split the name in two fields, so it is stored as an underscore and is not restored on
// reading.
TEST(LagredeVinduer, LinjeformatOgSemikolonINavn)
{
    const std::u16string l = cVindusliste::LagLinje(u"Sentrum;Nord", kH, 22);
    EXPECT_EQ(l, u"Sentrum_Nord;100.500000;200.250000;300.000000;200.250000;300.000000;100.000000;100.500000;"
                 u"100.000000;22;#");
    const auto v = cVindusliste::Tolk(l);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->navn, u"Sentrum_Nord");
    EXPECT_EQ(v->hjorner, kH);
    EXPECT_EQ(v->koordsys, 22);
}

// A file written under the Norwegian user's locale (decimal comma) reads
// back under "C", and the other way: the numbers have a point either way.
TEST(LagredeVinduer, FilRundturPaaTversAvLocale)
{
    using zs_test::NumericLocale;
    // None of the values needs more than six decimals, so the exact comparison after the round
    // trip can hold. 1e-6 is the smallest step the format can carry.
    const ViHjorner h = {-123456.789012, 6543210.5, 1e-6, 7.25, 600000.125, -0.5, 42.0, 1234567.875};
    const std::pair<const char*, const char*> par[] = {{NumericLocale::kNorsk, "C"}, {"C", NumericLocale::kNorsk}};
    for (const auto& [skrivUnder, lesUnder] : par) {
        SCOPED_TRACE(std::string(skrivUnder) + " -> " + lesUnder);
        const auto fil = lvTemp("locale.sdv");
        {
            // The block confines the writing locale to the writing, before the reading one is set
            // further down.
            NumericLocale l(skrivUnder);
            ASSERT_TRUE(l.ok()) << skrivUnder;
            cVindusliste liste;
            liste.Lagre(u"Sentrum", h, 23);
            ASSERT_TRUE(liste.Skriv(UT_FraPath(fil)));
        }
        // Read as binary so that the "\r\n" is seen as it was written.
        std::ifstream inn(fil, std::ios::binary);
        const std::string alt((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        // The same bytes are expected in both passes, whichever locale was set while writing.
        EXPECT_EQ(alt, "Sentrum;-123456.789012;6543210.500000;0.000001;7.250000;600000.125000;-0.500000;"
                       "42.000000;1234567.875000;23;#\r\n");
        NumericLocale l(lesUnder);
        ASSERT_TRUE(l.ok()) << lesUnder;
        cVindusliste igjen;
        ASSERT_TRUE(igjen.Les(UT_FraPath(fil)));
        const auto v = igjen.Finn(u"Sentrum");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->hjorner, h);
        EXPECT_EQ(v->koordsys, 23);
        std::filesystem::remove(fil);
    }
}

TEST(LagredeVinduer, LedigNavnUtenHensynTilStore)
{
    cVindusliste liste;
    EXPECT_EQ(liste.NyttNavn(), u"Vindu_001");
    liste.Lagre(u"VINDU_001", kH, 22);
    liste.Lagre(u"Vindu_003", kH, 22);
    // The lowest free number is taken, not the one after the highest: 001 and 003 are in use, and
    // 001 counts although it was saved in capitals.
    EXPECT_EQ(liste.NyttNavn(), u"Vindu_002");
    EXPECT_TRUE(liste.Finnes(u"vindu_003"));
    // Slett returns how many windows it removed; 001 is then free and comes before 002.
    EXPECT_EQ(liste.Slett(u"vindu_001"), 1);
    EXPECT_EQ(liste.NyttNavn(), u"Vindu_001");
}

TEST(LagredeVinduer, FilRundturMedDaarligeLinjer)
{
    const auto fil = lvTemp("rundtur.sdv");
    {
        // Binary, so that the line ends and the UTF-8 bytes reach the file unchanged.
        std::ofstream ut(fil, std::ios::binary);
        ut << "A;1;2;3;4;5;6;7;8;22;#\r\n"
           << "tull\r\n"
           << "B;1;2;3;4;5;6;7;x;22;#\r\n"    // not a number
           << "C;1;2;3;4;5;6;7;8;22\r\n"      // no end mark
           << "\r\n"
           << "\xC3\x98st;1;2;3;4;5;6;7;8;-9999;#\r\n";
    }
    cVindusliste liste;
    // Bad lines are skipped one by one and do not make the reading fail: two of the six lines are
    // kept, one of them with the negative system -9999.
    ASSERT_TRUE(liste.Les(UT_FraPath(fil)));
    ASSERT_EQ(liste.Hent().size(), 2U);
    EXPECT_TRUE(liste.Finnes(u"A"));
    EXPECT_TRUE(liste.Finnes(u"Øst"));
    EXPECT_FALSE(liste.Finnes(u"B"));

    const auto ut = lvTemp("ut.sdv");
    ASSERT_TRUE(liste.Skriv(UT_FraPath(ut)));
    cVindusliste igjen;
    ASSERT_TRUE(igjen.Les(UT_FraPath(ut)));
    // What was skipped is not written out again, so the second list equals the first.
    EXPECT_EQ(igjen.Hent(), liste.Hent());
    std::ifstream inn(ut, std::ios::binary);
    std::string alt((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    EXPECT_NE(alt.find("#\r\n"), std::string::npos);
    std::filesystem::remove(fil);
    std::filesystem::remove(ut);
    // A file that cannot be opened gives false, unlike a file with bad lines.
    EXPECT_FALSE(igjen.Les(u"/finnes/ikke/her.sdv"));
}

TEST(LagredeVinduer, VinduISystem22TegnesI23)
{
    cVindusliste liste;
    liste.Lagre(u"V", kH, 22);
    // Saved as "V" and found as "v": the lookup ignores case.
    auto v = liste.Finn(u"v");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->koordsys, 22);
    int kall = 0;
    // The callback gets north first although the corners are stored east first; swapped arguments
    // would show in the checks below.
    Vi_TransformerVindu(v->hjorner, 22, 23, [&](double& nord, double& ost, int32_t fra, int32_t til) {
        EXPECT_EQ(fra, 22);
        EXPECT_EQ(til, 23);
        ++kall;
        if (kall == 2)
            return false; // kept
        nord += 1000;
        ost -= 500;
        return true;
    });
    // One call per corner: the refusal at the second does not stop the other two.
    EXPECT_EQ(kall, 4);
    // 100.5 - 500 = -399.5 east and 200.25 + 1000 = 1200.25 north.
    EXPECT_DOUBLE_EQ(v->hjorner[0], kH[0] - 500);
    EXPECT_DOUBLE_EQ(v->hjorner[1], kH[1] + 1000);
    EXPECT_DOUBLE_EQ(v->hjorner[2], kH[2]); // the failed corner
    EXPECT_DOUBLE_EQ(v->hjorner[3], kH[3]);
}
