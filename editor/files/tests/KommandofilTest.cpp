// Command files into layers with their version conditions, and the words of
// the start-up command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "Kommandofil.h"
#include "KovlaTestHjelp.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// One selection group and the drawing rule it names, both Veg: a small rule set that the install
// test and the command line test both load into layers.
const char* kKfRegler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n...STREK-BREDDE 1\n";

// Each test gets a folder of its own, named by the process id so that test processes running at
// the same time do not share files, and a fresh layer administrator.
class KommandofilTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("kommandofil-" + std::to_string(::getpid()));
        // A killed run can leave its folder behind and process ids are reused, so old content goes
        // before the folder is made.
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
    }
    void TearDown() override { fs::remove_all(mappe); }
    // Binary mode keeps each line end as the test wrote it. The stream is a temporary that closes
    // at the end of its statement, so the content is in the file before the path is returned. A
    // file of the same name is overwritten, which the version table relies on for v.kom.
    std::u16string skriv(const std::string& navn, const std::string& innhold)
    {
        std::ofstream(mappe / navn, std::ios::binary) << innhold;
        return UT_FraPath(mappe / navn);
    }

    fs::path mappe;
    CLagAdmin admin;
};

} // namespace

// The keyword is matched in any case, and an unknown operator such as ~ lets the file through. A
// condition counts only as a command with one dot: after "!", with two dots or inside a pause
// block even ">= L9" is passed over. The row of 300 x shows that a long line does not hide the
// condition after it.
TEST_F(KommandofilTest, VersjonskravPaaHeleLinjer)
{
    struct T {
        std::string linje;
        bool ventet;
    };
    // The program is "L1.00".
    const T tabell[] = {
        {".KovlaVersjon >= L1.01", false},
        {".kovlaversjon <= L1.01", true},
        {".KOVLAVERSJON < L1.10", true},
        {".KovlaVersjon > L1.9", false},
        {".KovlaVersjon >= L1.0", true},
        {".KovlaVersjon ~ L9", true},
        {"! .KovlaVersjon >= L9", true},
        {"..KovlaVersjon >= L9", true},
        {"#START_PAUSE_LES a\n.KovlaVersjon >= L9\n#SLUTT_PAUSE_LES a", true},
        {std::string(300, 'x') + "\n.KovlaVersjon >= L1.00.1", false},
    };
    // The first line is a plain "!", so no condition stands at the top of its file. The first row
    // becomes "!", then ".KovlaVersjon >= L1.01", and fails because L1.00 is lower.
    for (const T& t : tabell) {
        const std::u16string f = skriv("v.kom", "!\n" + t.linje + "\n");
        EXPECT_EQ(SjekkKommandofilVersjon(f, u"L1.00"), t.ventet) << t.linje;
    }
    // A file that cannot be found fails the check; it is not taken as a file without conditions.
    EXPECT_FALSE(SjekkKommandofilVersjon(UT_FraPath(mappe / "mangler.kom"), u"L1.00"));
}

TEST_F(KommandofilTest, OpenKommInstallererEllerAvviser)
{
    OpptakUi ui;
    BoksOpptak bokser;
    // Set before the first call, because the messages are looked up by window 7 below.
    SettHovedvinduHandle(7);
    const LagPeker fg = admin.Framgrunn();
    const std::u16string regler = skriv("regler.kom", kKfRegler);
    // Without extension: ".kom" added.
    ASSERT_TRUE(OpenKommandofil(UT_FraPath(mappe / "regler"), fg));
    // The layer keeps the completed path with its extension, not the text the caller gave.
    EXPECT_EQ(fg->Komfil(), regler);
    cLagTegneoppsett a, p;
    fg->HentTegneoppsett(a, p);
    EXPECT_TRUE(a.MedKom);
    EXPECT_TRUE(a.TegnData);
    // The recorder is not emptied in this test, so the counts add up: one message after the
    // install, still one after the refused file, two after the removal.
    auto knapp = ui.Meldinger(7, kmsg::KnappUtseende);
    ASSERT_EQ(knapp.size(), 1u);
    EXPECT_EQ(knapp[0].w, 12479u);
    EXPECT_EQ(knapp[0].l, 1);
    EXPECT_EQ(ui.Meldinger(7, kmsg::WM_USER + 52).size(), 1u);

    // A failed version condition: message 35, nothing changed.
    const std::u16string ny = skriv("ny.kom", std::string(".KovlaVersjon >= L1.10\n") + kKfRegler);
    // No version is passed here, so the condition in ny.kom must stay above the program's own
    // version for the file to be refused.
    EXPECT_FALSE(OpenKommandofil(ny, fg));
    EXPECT_EQ(fg->Komfil(), regler);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_NE(bokser.Bokser()[0].tekst.find(ny), std::u16string::npos);
    EXPECT_EQ(ui.Meldinger(7, kmsg::KnappUtseende).size(), 1u);

    // An empty path removes it; the button is released.
    EXPECT_TRUE(OpenKommandofil(u"", fg));
    EXPECT_TRUE(fg->Komfil().empty());
    fg->HentTegneoppsett(a, p);
    EXPECT_FALSE(a.MedKom);
    EXPECT_FALSE(p.MedKom);
    knapp = ui.Meldinger(7, kmsg::KnappUtseende);
    ASSERT_EQ(knapp.size(), 2u);
    EXPECT_EQ(knapp[1].l, 0);

    // The background layer: no button.
    EXPECT_TRUE(OpenKommandofil(regler, admin.Bakgrunn()));
    EXPECT_EQ(ui.Meldinger(7, kmsg::KnappUtseende).size(), 2u);
    SettHovedvinduHandle(kIngenVindu);
}

// The extension decides, in any case. Without one the word is a folder, and a dot earlier in the
// path does not count: "/sti.med.punkt/fil" is a Katalog.
TEST_F(KommandofilTest, Kommandolinjeord)
{
    struct T {
        const char16_t* ord;
        Kommandolinjeord type;
    };
    const T tabell[] = {
        {u"a.sos", Kommandolinjeord::Datafil},       {u"/d/A.SOS", Kommandolinjeord::Datafil},
        {u"b.Gml", Kommandolinjeord::Datafil},       {u"c.las", Kommandolinjeord::Datafil},
        {u"c.LAZ", Kommandolinjeord::Datafil},       {u"l.par", Kommandolinjeord::Filliste},
        {u"r.KOM", Kommandolinjeord::Kommandofil},   {u"m.mko", Kommandolinjeord::Makro},
        {u"p.PRO", Kommandolinjeord::Prosjekt},      {u"/hjem/arbeid", Kommandolinjeord::Katalog},
        {u"notat.txt", Kommandolinjeord::Ukjent},    {u"v.GeoJSON", Kommandolinjeord::Datafil},    {u"/sti.med.punkt/fil", Kommandolinjeord::Katalog},
    };
    for (const T& t : tabell)
        EXPECT_EQ(KommandolinjeordType(t.ord), t.type) << UT_TilPath(t.ord).string();
}

TEST_F(KommandofilTest, KommandolinjeJobben)
{
    OpptakUi ui;
    BoksOpptak bokser;
    const std::u16string regler = skriv("regler.kom", kKfRegler);
    std::ofstream(mappe / "a.sos") << ".SLUTT\n";
    std::ofstream(mappe / "b.sos") << ".SLUTT\n";
    const std::u16string liste = skriv("liste.par", "a F\nb Ekstra\n");
    const std::u16string bare = skriv("bare.par", "regler.kom Ekstra\n");
    std::vector<std::pair<std::u16string, LagPeker>> apnet;
    cKommandolinjeMottak m;
    m.datafil = [&](const std::u16string& s, const LagPeker& l) { apnet.emplace_back(s, l); };
    // Files from a list land in the same vector as single files, so one count covers both ways in.
    m.filliste.indekser = [&](auto&& f, bool) {
        for (auto& e : f)
            apnet.push_back(e);
    };
    const std::u16string a = UT_FraPath(mappe / "a.sos"), b = UT_FraPath(mappe / "b.sos");

    // Order matters for zoom: {a, regler} gives false, while the same words as {regler, a} give
    // true.
    struct T {
        std::vector<std::u16string> ord;
        bool zoom;
        size_t apnet;
        size_t bokser; // a word of a kind it cannot open: a box naming it
    };
    const T tabell[] = {
        {{a}, true, 1, 0},
        {{a, b}, true, 2, 0},
        {{liste}, true, 2, 0},
        {{a, regler}, false, 1, 0},
        {{a, bare}, false, 1, 0},
        {{u"notat.txt"}, false, 0, 1},
        {{regler, a}, true, 1, 0},
    };
    for (const T& t : tabell) {
        apnet.clear();
        ui.Tom();
        // The boxes are never emptied between rows, so each row compares with the count before it:
        // the last row starts at 1, left by notat.txt, and must stay there.
        const size_t for_ = bokser.Bokser().size();
        EXPECT_EQ(LJ_Kommandolinje(t.ord, admin, m), t.zoom);
        EXPECT_EQ(apnet.size(), t.apnet);
        const auto b = bokser.Bokser();
        ASSERT_EQ(b.size(), for_ + t.bokser);
        if (t.bokser > 0) {
            EXPECT_NE(b.back().tekst.find(t.ord.front()), std::u16string::npos);
        }
        for (const auto& [sti, lag] : apnet)
            if (sti == a) {
                EXPECT_EQ(lag, admin.Framgrunn());
            }
    }
    // The rows share one administrator, so the rules are still installed in the foreground layer
    // after the last row.
    EXPECT_EQ(admin.Framgrunn()->Komfil(), regler);
}
