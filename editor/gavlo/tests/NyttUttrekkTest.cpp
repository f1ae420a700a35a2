// The new extract's name, default name and unit, its folder, and the
// cancelled extract's removal.
#include <gtest/gtest.h>

#include <fstream>

#include "GavloTestHjelp.h"
#include "NyttUttrekk.h"
#include "Uttrekksmappe.h"

namespace fs = std::filesystem;

// RensUttrekksnavn changes its argument in place and returns whether the name can be used, so each
// row checks both. Separators and blanks become '_' and Norwegian letters fold to one ASCII
// letter: "Øst/Vest Ås" gives "Ost_Vest_As". The refused names in the table come back unchanged.
TEST(NyttUttrekk, RensUttrekksnavnTabell)
{
    struct Tilfelle {
        std::u16string inn;
        bool godtatt;
        std::u16string ut;
    };
    // The row with an embedded NUL passes the length 3, since a string built from the pointer
    // alone would end after "a".
    const Tilfelle tabell[] = {
        {u"Øst/Vest Ås", true, u"Ost_Vest_As"},
        {u"Bø\\Hå", true, u"Bo_Ha"},
        {u"Ææ", true, u"Ee"},
        {u"Ut01", true, u"Ut01"},
        {u"a-b.c", true, u"a-b.c"},
        {u"..", false, u".."},
        {u".", false, u"."},
        {u"../x", true, u".._x"},  // one folder name, below the root
        {u"", false, u""},
        {u"-rf", false, u"-rf"},
        {u"a\nb", false, u"a\nb"},
        {u"a\tb", false, u"a\tb"},
        {std::u16string(u"a\0b", 3), false, std::u16string(u"a\0b", 3)},
        {u"a\x7f", false, u"a\x7f"},
    };
    for (const Tilfelle& t : tabell) {
        std::u16string n = t.inn;
        EXPECT_EQ(RensUttrekksnavn(n), t.godtatt) << fs::path(t.inn).string();
        EXPECT_EQ(n, t.ut) << fs::path(t.inn).string();
    }
}

TEST(NyttUttrekk, StandardnavnHopperOverDetSomFinnes)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    fs::create_directories(rot / "Ut01");
    fs::create_directories(rot / "Ut02");
    std::ofstream(rot / "Ut04");
    // The first gap is wanted, not one past the highest: 01 and 02 are taken and 04 exists, so the
    // answer is 03.
    EXPECT_EQ(StandardUttrekksnavn(rot, u"Ut"), u"Ut03");
    // Fills X01 to X99, the digits built by hand (i = 7 gives '0' and '7'). With no number free
    // the answer is still X99, so a default name may already exist.
    for (int i = 1; i <= 99; ++i)
        fs::create_directories(rot / (std::string("X") + char('0' + i / 10) + char('0' + i % 10)));
    EXPECT_EQ(StandardUttrekksnavn(rot, u"X"), u"X99");
}

TEST(NyttUttrekk, EnhetMedKommaOgFeil)
{
    struct Tilfelle {
        std::u16string tekst;
        bool ok;
        double verdi;
    };
    const Tilfelle tabell[] = {
        {u"0", true, 0}, {u"0,01", true, 0.01}, {u"0.5 ", true, 0.5}, {u"1e-3", true, 0.001},
        {u"0,01m", false, 0}, {u"", false, 0}, {u"abc", false, 0}, {u"1,2,3", false, 0},
    };
    for (const Tilfelle& t : tabell) {
        // -1 is no row's value, so a successful call that leaves v untouched fails below. On
        // refused rows v is not checked.
        double v = -1;
        EXPECT_EQ(LesUttrekksenhet(t.tekst, v), t.ok) << fs::path(t.tekst).string();
        if (t.ok) {
            EXPECT_DOUBLE_EQ(v, t.verdi);
        }
    }
}

TEST(NyttUttrekk, NyttOgAvbruttRorerIkkeAnnetIRoten)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    fs::create_directories(rot / "Annet");
    std::ofstream(rot / "Annet" / "data.sos") << "x";
    std::ofstream(rot / "fil.txt") << "y";
    ASSERT_TRUE(N_LagNyttUttrekk(rot, u"Ut01", u"Portal\\Oppgave", 64));
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(rot / "Ut01", post));
    EXPECT_EQ(post.navn, u"Ut01");
    EXPECT_EQ(post.oppgave, u"Portal\\Oppgave");
    EXPECT_EQ(post.typeOgTilstand, 64);
    EXPECT_EQ(post.overforingsstatus, 4);
    EXPECT_EQ(post.uttrekksdato.size(), 16u);
    EXPECT_TRUE(fs::is_regular_file(rot / "Ut01" / "DBAUT.LOG"));
    // A file added after the creation: the removal must take the folder with all its content.
    std::ofstream(rot / "Ut01" / "A.sos") << "z";

    // The current directory is not what is deleted.
    const fs::path forrige = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before the checks that
    // follow.
    fs::current_path(rot / "Annet");
    EXPECT_TRUE(N_AvbrytNyttUttrekk(rot, u"Ut01"));
    fs::current_path(forrige);
    EXPECT_FALSE(fs::exists(rot / "Ut01"));
    EXPECT_TRUE(fs::is_regular_file(rot / "Annet" / "data.sos"));
    EXPECT_TRUE(fs::is_regular_file(rot / "fil.txt"));

    // A folder without "_uttrekk", the root itself and names leaving it: refused.
    EXPECT_FALSE(N_AvbrytNyttUttrekk(rot, u"Annet"));
    EXPECT_FALSE(N_AvbrytNyttUttrekk(rot, u".."));
    EXPECT_FALSE(N_AvbrytNyttUttrekk(rot, u"."));
    EXPECT_FALSE(N_AvbrytNyttUttrekk(rot, u"Annet/../Annet"));
    EXPECT_FALSE(N_AvbrytNyttUttrekk(rot, u""));
    // A false return is not enough; the refused calls must also have left the content in place.
    EXPECT_TRUE(fs::is_regular_file(rot / "Annet" / "data.sos"));
    EXPECT_TRUE(fs::is_directory(rot));
}

TEST(NyttUttrekk, MappeSomIkkeKanLagesGirFalse)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    // Only the parent is created, and a plain file then takes the root's own path, so no folder
    // can be made below it.
    fs::create_directories(rot.parent_path());
    std::ofstream(rot) << "en fil, ikke en mappe";
    EXPECT_FALSE(N_LagNyttUttrekk(rot, u"Ut01", u"", 64));
}
