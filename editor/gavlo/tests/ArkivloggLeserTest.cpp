// Reading the archive log back: records of ten tab-ended fields, a comment
// over two lines, a record the file ends inside, the log files of a folder
// matched to the task's archives ignoring case, and the data file beside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ArkivloggLeser.h"
#include "GavloTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Binary mode writes the bytes as given, so the "\r\n" inside a comment stays two characters on
// every platform and can be compared exactly.
void arkivloggSkriv(const fs::path& fil, const std::string& innhold)
{
    std::ofstream ut(fil, std::ios::binary);
    ut << innhold;
}

} // namespace

TEST(ArkivloggLeser, PosterKommentarOverToLinjerOgAvbruttPost)
{
    gavlotest::Katalog k;
    // Ten tabs close a record: the serial number, eight columns and the comment, whose line break
    // is part of the text. The third record has seven tabs, so it is dropped, not returned half
    // filled. The literal is split before "de" because a hex escape would take those letters as
    // digits.
    arkivloggSkriv(k.Sti("FKB.LOG"),
                   "12\tOla\t2024-03-01\t1305\tOppgave A\tOmr\xc3\xa5" "de 1\t1\t2\t3\tF\xc3\xb8rste linje\r\nandre linje\t\r\n"
                   "0\tKari\t2024-03-02\t0800\tB\tC\t0\t0\t0\t--\t\r\n"
                   "7\tPer\t2024-03-03\t0900\tD\tE\t1\t1");
    const auto poster = LesArkivloggFil(k.Sti("FKB.LOG"));
    ASSERT_TRUE(poster);
    ASSERT_EQ(poster->size(), 2u);
    const ArkivloggPost& a = (*poster)[0];
    EXPECT_EQ(a.serienummer, 12);
    const std::array<std::u16string, 8> kolonner = {u"Ola", u"2024-03-01", u"1305", u"Oppgave A",
                                                    u"Område 1", u"1", u"2", u"3"};
    EXPECT_EQ(a.kolonner, kolonner);
    EXPECT_EQ(a.kommentar, u"Første linje\r\nandre linje");
    EXPECT_EQ((*poster)[1].serienummer, 0);
    EXPECT_EQ((*poster)[1].kolonner[0], u"Kari");
    EXPECT_EQ((*poster)[1].kommentar, u"--");

    // A file that can't be opened gives no value, while an empty one gives an empty list; callers
    // can tell the two apart.
    EXPECT_FALSE(LesArkivloggFil(k.Sti("Mangler.LOG")));
    arkivloggSkriv(k.Sti("Tom.LOG"), "");
    ASSERT_TRUE(LesArkivloggFil(k.Sti("Tom.LOG")));
    EXPECT_TRUE(LesArkivloggFil(k.Sti("Tom.LOG"))->empty());
}

TEST(ArkivloggLeser, FilerForOppgavensArkiver)
{
    gavlotest::Katalog k;
    for (const char* navn : {"fkb.log", "Annet.LOG", "Vbase.LOG", "Vbase.CSV", "DBAUT.LOG"})
        arkivloggSkriv(k.Sti(navn), "");
    // A folder with a fitting name, asked for below, must not be taken for a log file.
    fs::create_directory(k.Sti("Mappe.LOG"));
    auto filer = ArkivloggFiler(k.Sti(""), {u"FKB", u"Vbase", u"Mappe"});
    // Sorted here so that the checks don't depend on the order of the result.
    std::sort(filer.begin(), filer.end(), [](const ArkivloggFil& a, const ArkivloggFil& b) { return a.arkiv < b.arkiv; });
    ASSERT_EQ(filer.size(), 2u);
    EXPECT_EQ(filer[0].arkiv, u"FKB");  // the archive's name, not the file's
    EXPECT_EQ(filer[0].fil.filename(), "fkb.log");
    EXPECT_EQ(filer[1].arkiv, u"Vbase");
    EXPECT_TRUE(ArkivloggFiler(k.Sti(""), {}).empty());
    EXPECT_TRUE(ArkivloggFiler(k.Sti("finnes-ikke"), {u"FKB"}).empty());
}

TEST(ArkivloggLeser, DatafilenVedSiden)
{
    gavlotest::Katalog k;
    // With no data file on disk the answer is the name with ".sos"; once "FKB.SOS" exists, its own
    // spelling is returned.
    EXPECT_EQ(ArkivloggDatafil(k.Sti("FKB.LOG")), k.Sti("FKB.sos"));
    arkivloggSkriv(k.Sti("FKB.SOS"), "");
    EXPECT_EQ(ArkivloggDatafil(k.Sti("FKB.LOG")), k.Sti("FKB.SOS"));
}
