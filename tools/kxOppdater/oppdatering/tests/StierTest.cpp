// The folder and path checks of the update module.
#include <gtest/gtest.h>

#include "Felles.h"
#include "InterruptedWrite.h"
#include "OppdateringTestHjelp.h"
#include "Stier.h"

using namespace oppdateringtest;

namespace {

// Lists, version files and journals are written whole or not at all, and a write that
// must not replace a file leaves one that is there as it is.
TEST(Stier, FilesWrittenWholeOrNotAtAll) {
    TempMappe tmp;
    std::string liste;
    for (int i = 0; liste.size() < (200u << 10); ++i)
        liste += "{\"fil\": \"Program/fil" + std::to_string(i) + ".so\"},\n";
    zs_test::DurableWriter skriver;
    skriver.write = [&](const std::string& sti) {
        std::error_code ec;
        return oppdatering::skrivAtomisk(sti, liste, true, ec);
    };
    skriver.refuse = [&](const std::string& sti) {
        std::error_code ec;
        return oppdatering::skrivAtomisk(sti, liste, false, ec);
    };
    skriver.modeOverOld = 0644;
    skriver.name = "Versjon.json";
    zs_test::checkDurableWriter(skriver, tmp / "varig");
    zs_test::checkFullDisk(skriver, tmp / "varig");
}

TEST(Stier, FolderPaths) {
    TempMappe tmp;
    fs::create_directories(tmp / "finnes");
    fs::create_directories(tmp / "med.punktum");
    const std::string t = tmp.sti().string();
    struct Tilfelle {
        std::string inn;
        bool maaFinnes;
        bool ok;
        std::string ut;  // the path after the check (when ok)
    };
    const Tilfelle tilfeller[] = {
        {"\"" + t + "/finnes\"", true, true, t + "/finnes"},
        {t + "/finnes//", true, true, t + "/finnes"},
        {t + "/finnes\\\\", true, true, t + "/finnes"},
        {t + "/mangler", true, false, ""},
        {t + "/mangler", false, true, t + "/mangler"},
        {t + "/med.punktum", true, false, ""},
        {"/", false, false, ""},
        {"relativ/mappe", false, false, ""},
    };
    for (const Tilfelle& c : tilfeller) {
        fs::path p = c.inn;
        EXPECT_EQ(ErKatalogSti(p, c.maaFinnes), c.ok) << c.inn;
        if (c.ok) {
            EXPECT_EQ(p, fs::path(c.ut)) << c.inn;
        }
    }

    skrivFil(tmp / "fil.txt", "x");
    fs::path f = "\"" + (tmp / "fil.txt").string() + "\"";
    EXPECT_TRUE(ErFilSti(f, true));
    EXPECT_EQ(f, tmp / "fil.txt");
    f = tmp / "ny.tmp";
    EXPECT_TRUE(ErFilSti(f, false));
    EXPECT_FALSE(ErFilSti(f, true));
    f = tmp / "utenEndelse";
    EXPECT_FALSE(ErFilSti(f, false));

    EXPECT_EQ(KatalogForSti("/a/b/Kovla"), fs::path("/a/b"));
    EXPECT_EQ(ProgramKatalogFraOppdaterer("/a/b/Oppdatering/kxOppdater"), fs::path("/a/b"));
}

TEST(Stier, ProgramFolders) {
    TempMappe tmp;
    fs::path prog = tmp / "prog";
    lagProgramKatalog(prog);
    fs::path p = prog;
    EXPECT_TRUE(ErGyldigProgramKatalog(p));
    fs::path fil;
    EXPECT_TRUE(FinnProgramFil(prog, fil));
    EXPECT_EQ(fil, prog / "ZozoSkimra");

    // Two program files: still a program folder, but no one program to restore.
    skrivFil(prog / "Kovla", "gammel");
    EXPECT_TRUE(ErGyldigProgramKatalog(p));
    EXPECT_FALSE(FinnProgramFil(prog, fil));

    // Without its own archiver the folder falls back on the system's.
    fs::remove(prog / "Oppdatering" / "7za");
    EXPECT_TRUE(ErGyldigProgramKatalog(p));

    fs::path uten = tmp / "uten";
    skrivFil(uten / "annet", "x");
    fs::create_directories(uten / "Oppdatering");
    EXPECT_FALSE(ErGyldigProgramKatalog(uten));
    EXPECT_FALSE(FinnProgramFil(uten, fil));
    EXPECT_TRUE(fil.empty());
}

TEST(Stier, UpdateFolders) {
    TempMappe tmp;
    fs::path opp = tmp / "opp";
    skrivFil(opp / "pakkeListeLokal.json", "{}");
    skrivFil(opp / "pakkeListeServer.json", "{}");
    fs::create_directories(opp / "mappe.zip");
    fs::path p = opp;
    EXPECT_FALSE(ErGyldigOppdateringsKatalog(p));  // a folder named .zip does not count
    skrivFil(opp / "Kart.ZIP", "x");
    EXPECT_TRUE(ErGyldigOppdateringsKatalog(p));
    fs::remove(opp / "pakkeListeServer.json");
    EXPECT_FALSE(ErGyldigOppdateringsKatalog(p));

    EXPECT_TRUE(ErBackupNavn("$$Backup20240501101500"));
    EXPECT_TRUE(ErBackupNavn("$$backup20240501101500"));
    EXPECT_FALSE(ErBackupNavn("$$Backup2024050110150"));
    EXPECT_FALSE(ErBackupNavn("Backup2024050110150000"));
}

} // namespace
