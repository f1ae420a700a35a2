// Packing and unpacking through 7-Zip, checked with 7-Zip itself; archives
// that try to write outside their target are made with Python's zipfile.
#include <gtest/gtest.h>

#include "Arkiv.h"
#include "OppdateringTestHjelp.h"
#include "RegStore.h"

using namespace oppdateringtest;

namespace {

const fs::path k7za = "/usr/bin/7za";

// GoogleTest builds a new fixture object for each test, so bokser and tmp are made anew every
// time.
class Arkiv : public ::testing::Test {
protected:
    Bokser bokser;
    TempMappe tmp;
};

TEST_F(Arkiv, PacksTheFolderContentRelativeToIt) {
    skrivFil(tmp / "kilde" / "a.txt", "a");
    skrivFil(tmp / "kilde" / "under" / "b.txt", "b");
    ASSERT_TRUE(PakkArkiv(k7za, tmp / "kilde", tmp / "alt.zip", true, kFormatZip, false));
    // No name begins with "kilde/", and the subfolder is a member of its own.
    EXPECT_EQ(medlemmer(tmp / "alt.zip"), (std::vector<std::string>{"a.txt", "under", "under/b.txt"}));
    EXPECT_FALSE(kryptert(tmp / "alt.zip"));

    // Without recursion only the files directly in the folder.
    ASSERT_TRUE(PakkArkiv(k7za, tmp / "kilde", tmp / "topp.zip", false, kFormatZip, false));
    EXPECT_EQ(medlemmer(tmp / "topp.zip"), (std::vector<std::string>{"a.txt"}));

    // With the password: 7-Zip opens it with that password only.
    ASSERT_TRUE(PakkArkiv(k7za, tmp / "kilde", tmp / "hemmelig.7z", true, kFormat7z, true));
    EXPECT_TRUE(kryptert(tmp / "hemmelig.7z"));
    std::string ut;
    // Running 7-Zip's own test shows which password opens the archive; exit code 0 means it did.
    // The "--" ends the switches, so the path after it cannot be taken for one.
    EXPECT_EQ(kjor({k7za.string(), "t", std::string("-p") + kPassord, "--", (tmp / "hemmelig.7z").string()}, {}, &ut),
              0)
        << ut;
    // A wrong password has to fail, or the run above would prove nothing about the password.
    EXPECT_NE(kjor({k7za.string(), "t", "-pfeil", "--", (tmp / "hemmelig.7z").string()}, {}, &ut), 0);
}

// A source that is a file, a missing source and a missing archiver give false, while an unknown
// format throws. The last checks see that no output file was left behind.
TEST_F(Arkiv, RefusesWhatItCannotPackWithoutRunningAnything) {
    skrivFil(tmp / "fil.txt", "x");
    EXPECT_FALSE(PakkArkiv(k7za, tmp / "fil.txt", tmp / "a.zip", true, kFormatZip, false));
    EXPECT_FALSE(PakkArkiv(k7za, tmp / "mangler", tmp / "a.zip", true, kFormatZip, false));
    EXPECT_FALSE(PakkArkiv(tmp / "ingen7za", tmp.sti(), tmp / "a.zip", true, kFormatZip, false));
    try {
        PakkArkiv(k7za, tmp.sti(), tmp / "a.rar", true, 2, false);
        ADD_FAILURE() << "format 2 was taken";
    } catch (const OppdateringsFeil& e) {
        EXPECT_STREQ(e.what(), "Angitt pakkeformat ikke implementert");
    }
    EXPECT_FALSE(fs::exists(tmp / "a.zip"));
    EXPECT_FALSE(fs::exists(tmp / "a.rar"));
}

TEST_F(Arkiv, UnpacksOverWhatIsThere) {
    skrivFil(tmp / "kilde" / "a.txt", "ny a");
    skrivFil(tmp / "kilde" / "under" / "b.txt", "ny b");
    // The last argument asks for a password; the open archive further down is made with false.
    lagZip(tmp / "kilde", tmp / "pakke.zip", true);
    skrivFil(tmp / "mal" / "a.txt", "gammel a");
    skrivFil(tmp / "mal" / "c.txt", "c");
    std::string feil;
    ASSERT_TRUE(PakkUtArkiv(k7za, tmp / "mal", tmp / "pakke.zip", true, &feil)) << feil;
    // a.txt is overwritten, c.txt is kept although the archive lacks it, and under is added.
    EXPECT_EQ(innhold(tmp / "mal"),
              (std::vector<std::string>{"a.txt=ny a", "c.txt=c", "under/", "under/b.txt=ny b"}));

    // Another password in the settings: the archive does not open, nothing changes.
    ASSERT_TRUE(plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser,
                                                    u"Software\\Jorvang\\ZozoSkimra\\L\\Oppdatering",
                                                    u"ArkivPassord", plat::RegValue::string(u"annet")));
    // Confirms that the setting has taken effect; otherwise the refusal below could have another
    // cause.
    EXPECT_EQ(ArkivPassord(), u"annet");
    // The content differs from what was unpacked before, so an archive that opened after all would
    // show as "nyere a" in place of "ny a".
    skrivFil(tmp / "kilde" / "a.txt", "nyere a");
    lagZip(tmp / "kilde", tmp / "pakke2.zip", true);
    EXPECT_FALSE(PakkUtArkiv(k7za, tmp / "mal", tmp / "pakke2.zip", true, &feil));
    EXPECT_EQ(lesFil(tmp / "mal" / "a.txt"), "ny a");

    // An archive without a password unpacks with the password switch as well.
    lagZip(tmp / "kilde", tmp / "aapen.zip", false);
    // The same content now unpacks, so it was the password that stopped pakke2.zip.
    EXPECT_TRUE(PakkUtArkiv(k7za, tmp / "mal", tmp / "aapen.zip", true, &feil)) << feil;
    EXPECT_EQ(lesFil(tmp / "mal" / "a.txt"), "nyere a");
}

TEST_F(Arkiv, NeverWritesOutsideItsTarget) {
    struct Tilfelle {
        const char* hva;
        // For a link the second field is its target and the third is true.
        std::vector<ZipMedlem> medlemmer;
    };
    // Paths are counted from rot/mal. "a/../../utenfor.txt" cancels a and then climbs to rot, the
    // link lenke leads to rot as well, and "../../utenfor.txt" seen from mal/a is again
    // rot/utenfor.txt, which is where the checks below look.
    const Tilfelle tilfeller[] = {
        {"a member with ..", {{"ok.txt", "ok"}, {"../utenfor.txt", "ut"}}},
        {"a member with .. inside", {{"a/../../utenfor.txt", "ut"}}},
        {"an absolute member", {{"/tmp/kxOppdaterTest-absolutt.txt", "ut"}}},
        {"a link out and a member through it",
         {{"lenke", "..", true}, {"lenke/utenfor.txt", "ut"}}},
        {"a link to an absolute target", {{"lenke", "/etc/passwd", true}}},
        {"a link that climbs out", {{"a/lenke", "../../utenfor.txt", true}}},
    };
    for (const Tilfelle& t : tilfeller) {
        // Rebuilt for every case, so that rot holds just mal and ondt.zip; the count of 2 at the
        // end of the loop relies on it.
        const fs::path rot = tmp / "rot";
        fs::remove_all(rot);
        skrivFil(rot / "mal" / "beholdes.txt", "b");
        const fs::path arkiv = rot / "ondt.zip";
        lagPythonZip(arkiv, t.medlemmer);
        std::string feil;
        EXPECT_FALSE(PakkUtArkiv(k7za, rot / "mal", arkiv, false, &feil)) << t.hva;
        EXPECT_FALSE(feil.empty()) << t.hva;
        // The archive is refused as a whole: ok.txt from the first case must not appear either.
        EXPECT_EQ(innhold(rot / "mal"), (std::vector<std::string>{"beholdes.txt=b"})) << t.hva;
        EXPECT_FALSE(fs::exists(rot / "utenfor.txt")) << t.hva;
        EXPECT_FALSE(fs::exists("/tmp/kxOppdaterTest-absolutt.txt")) << t.hva;
        // Nothing is left of the private folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(rot), fs::directory_iterator()), 2) << t.hva;
    }

    // A link that stays inside the package is kept as a link.
    const fs::path rot = tmp / "rot";
    fs::remove_all(rot);
    fs::create_directories(rot);
    // rot/mal does not exist yet, so this case also shows that unpacking creates the target.
    lagPythonZip(rot / "godt.zip", {{"data/fil.txt", "x"}, {"lenke", "data/fil.txt", true}});
    std::string feil;
    ASSERT_TRUE(PakkUtArkiv(k7za, rot / "mal", rot / "godt.zip", false, &feil)) << feil;
    EXPECT_TRUE(fs::is_symlink(rot / "mal" / "lenke"));
    EXPECT_EQ(lesFil(rot / "mal" / "lenke"), "x");
}

// A file that is no archive, a missing archive and a missing archiver must each leave the target
// as it was.
TEST_F(Arkiv, ABrokenArchiveChangesNothing) {
    skrivFil(tmp / "mal" / "a.txt", "a");
    skrivFil(tmp / "tull.zip", "ikke et arkiv");
    std::string feil;
    EXPECT_FALSE(PakkUtArkiv(k7za, tmp / "mal", tmp / "tull.zip", true, &feil));
    EXPECT_FALSE(PakkUtArkiv(k7za, tmp / "mal", tmp / "mangler.zip", true, &feil));
    EXPECT_FALSE(PakkUtArkiv(tmp / "ingen7za", tmp / "mal", tmp / "tull.zip", true, &feil));
    EXPECT_EQ(innhold(tmp / "mal"), (std::vector<std::string>{"a.txt=a"}));
}

} // namespace
