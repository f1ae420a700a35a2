// The opening of a ZOZO file against another program and the file system.
// A cp of another text over a large file at moments through its reading
// (placed by the hook at the groups the reading takes): each opening gives
// the file as one of the two texts whole, or refuses it with the reason,
// never a mix of them and never the end of the program. A file the user may
// only read (its rights, a read-only file system) is refused at once, with
// why in words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AvbruttSkriving.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_Lenker.h"
#include "TirboTestHjelp.h"
#include "UT_Journal.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

std::string erstattSiste(std::string s, const std::string& fra, const std::string& til)
{
    const size_t p = s.rfind(fra);
    return p == std::string::npos ? s : s.replace(p, fra.size(), til);
}

// Another program started and not waited for.
pid_t start(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, a[0], nullptr, nullptr, a.data(), environ) == 0 ? pid : -1;
}

int vent(pid_t pid)
{
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

class Aapning : public ::testing::Test {
protected:
    void TearDown() override { UT_SettSkrivefeil({}); }

    // The base's groups as a base that opened the text alone reads them.
    Tekst lestAlene(const std::string& tekst, const std::string& navn)
    {
        const fs::path p = tmp / "alene" / navn;
        fs::create_directories(p.parent_path());
        skrivFil(p, tekst);
        CTirbo b;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        EXPECT_EQ(b.LC_OpenSos(u16(p), LC_IDX_BYGG, 0, &f, &status), 1) << navn;
        if (!f)
            return {};
        Tekst t = lesBase(b, f);
        b.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        return t;
    }
    // The messages that would have ended the program.
    std::string fatale() const
    {
        std::string s;
        for (const auto& m : opptak.Meldinger()) {
            const char16_t* t = nullptr;
            if (m.nr > 1000 && m.nr < 2000 && LC_GetFeilmelding(static_cast<int16_t>(m.nr - 1000), &t) == 4)
                s += std::to_string(m.nr) + " " + u8(m.etikett) + u8(m.tekst) + "\n";
        }
        return s;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil = tmp / "Kart.sos";
};

TEST_F(Aapning, KopiUnderAapningenGirEnAvTekstene)
{
    lagZozoFil(tmp / "A.sos", 40000);
    const std::string a = lesFil(tmp / "A.sos");
    // Another text of the same size, its groups where A has them, and a
    // shorter one.
    std::string b = a;
    for (size_t p = 0; (p = b.find("Veglenke", p)) != std::string::npos; p += 8)
        b.replace(p, 8, "Traktorv");
    lagZozoFil(tmp / "C.sos", 15000);
    const std::string c = lesFil(tmp / "C.sos");
    ASSERT_EQ(b.size(), a.size());
    ASSERT_LT(c.size(), a.size() / 2);
    fs::create_directories(tmp / "andre");
    skrivFil(tmp / "andre" / "B.sos", b);
    skrivFil(tmp / "andre" / "C.sos", c);
    const Tekst tA = lestAlene(a, "A.sos"), tB = lestAlene(b, "B.sos"), tC = lestAlene(c, "C.sos");
    ASSERT_EQ(tA.grupper.size(), 40001u);
    ASSERT_NE(tA.grupper, tB.grupper);

    // What an opening of A gives while the other program copies at moment n
    // (waiting for it there, or letting it run beside the reading): true
    // when the file opened.
    int32_t tatt = 0;  // the moments the last opening met
    const auto aapne = [&](const fs::path& annen, int32_t n, bool venter, Tekst* lest) {
        std::error_code ec;
        fs::remove_all(tmp / "_idx_Kart_sos", ec);
        fs::remove(tmp / ".idx_Kart_sos.lenker", ec);
        skrivFil(fil, a);
        opptak.Tom();
        pid_t pid = -1;
        UT_SettSkrivekrok(n, UT_STEG_LES, [&] {
            const std::vector<std::string> cp = {"cp", annen.string(), fil.string()};
            if (venter)
                EXPECT_EQ(kjor(cp), 0);
            else
                pid = start(cp);
        });
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        const bool ok = t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status) == 1;
        tatt = UT_AntValgteSteg();
        UT_SettSkrivefeil({});
        if (pid > 0) {
            EXPECT_EQ(vent(pid), 0);
        }
        if (ok) {
            *lest = lesBase(t, f);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        } else {
            EXPECT_EQ(status, LC_APNE_LESEFEIL);
            EXPECT_EQ(f, nullptr);
        }
        return ok;
    };

    // Alone, the reading takes every group: its moments.
    Tekst alene;
    ASSERT_TRUE(aapne(tmp / "andre" / "B.sos", INT32_MAX, true, &alene));
    const int32_t steg = tatt;
    ASSERT_GE(steg, 40000);
    EXPECT_EQ(alene.grupper, tA.grupper);

    const struct {
        const char* navn;
        fs::path fil;
        const Tekst* tekst;
    } andre[] = {{"another text of the same size", tmp / "andre" / "B.sos", &tB},
                 {"a shorter text", tmp / "andre" / "C.sos", &tC}};
    for (const auto& annen : andre) {
        for (const int32_t n : {1, 2, steg / 4, steg / 2, 3 * steg / 4, steg - 1, steg}) {
            for (const bool venter : {true, false}) {
                SCOPED_TRACE(std::string(annen.navn) + " copied at moment " + std::to_string(n) + " of " +
                             std::to_string(steg) + (venter ? "" : ", running beside the reading"));
                Tekst lest;
                const bool ok = aapne(annen.fil, n, venter, &lest);
                EXPECT_EQ(fatale(), "") << meldinger(opptak);
                if (ok) {
                    // Whole: one text or the other, never a mix.
                    EXPECT_TRUE(lest.grupper == tA.grupper || lest.grupper == annen.tekst->grupper);
                    // A copy made while the reading went on is always seen.
                    EXPECT_FALSE(venter) << "opened although the file changed while it was read";
                } else {
                    const auto m = opptak.Meldinger();
                    ASSERT_FALSE(m.empty());
                    EXPECT_EQ(m.back().nr, 1180) << meldinger(opptak);
                    EXPECT_NE(u8(m.back().tekst).find(" - endret av et annet program mens den ble åpnet"),
                              std::string::npos)
                        << meldinger(opptak);
                    // Nothing of it is kept: no index, no record of its links.
                    EXPECT_FALSE(fs::exists(tmp / "_idx_Kart_sos"));
                    EXPECT_FALSE(fs::exists(tmp / ".idx_Kart_sos.lenker"));
                }
                EXPECT_TRUE(lesFil(fil) == lesFil(annen.fil)) << "the other program's text stands";
                if (HasFailure())
                    return;
            }
        }
    }
}

// A damaged text is refused with the reader's stop as the reason, and the
// base goes on with its other files.
TEST_F(Aapning, SkadetFilAvvisesMedGrunnen)
{
    skrivFil(tmp / "God.sos", zozo({".PUNKT 1:", "..NØ", "1 1"}));
    CTirbo t;
    LC_FILADM* god = nullptr;
    int16_t status = 0;
    ASSERT_EQ(t.LC_OpenSos(u16(tmp / "God.sos"), LC_IDX_BYGG, 0, &god, &status), 1);
    const struct {
        const char* navn;
        std::string tekst;
        int32_t stopp;
    } tilfeller[] = {
        // The .SLUTT the test of a ZOZO file finds lies in a block the
        // reader passes by.
        {"no .SLUTT the reader reads", erstattSiste(zozo({".PUNKT 1:", "..NØ", "1 1"}), ".SLUTT", "#START_PAUSE_LES x\r\n.SLUTT\r\n#SLUTT_PAUSE_LES x"), 1042},
        {"a line too long", zozo({".PUNKT 1:", "..INFO " + std::string(3000, 'x'), "..NØ", "1 1"}), 1164},
        {"text at the level of a group name", zozo({".PUNKT 1:", "..NØ", "1 1", ".KURVE 2:", "X"}), 1047},
        {"a serial number that is none", zozo({".PUNKT 1x:", "..NØ", "1 1"}), 1061},
    };
    for (const auto& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        skrivFil(fil, c.tekst);
        opptak.Tom();
        LC_FILADM* f = nullptr;
        EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status), 0);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
        EXPECT_EQ(fatale(), "") << meldinger(opptak);
        EXPECT_EQ(avvistVed(opptak), c.stopp) << meldinger(opptak);
        EXPECT_EQ(t.LC_AntallFiler(), 1);
        EXPECT_FALSE(fs::exists(tmp / "_idx_Kart_sos"));
    }
    // The other file is as it was.
    const LC_BGR b{god, 1};
    EXPECT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    t.LC_CloseDatafil(god, LC_IDX_SLETT, 1);
}

// A file another user may only read (mode 444), or may write in a folder he
// may not (where a change's journal goes): the file base run as that user
// (the file base's test program under setpriv, since root may write
// anything) refuses it at once, saying why, and writes nothing beside it.
TEST_F(Aapning, BareLesbarFilAvvisesStraks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is taken with setpriv, which needs root";
    if (kjor({"setpriv", "--version"}, tmp / "setpriv.txt") != 0)
        GTEST_SKIP() << "no setpriv (util-linux) here";
    const std::string tekst = zozo({".PUNKT 1:", "..NØ", "1 1"});
    const struct {
        const char* navn;
        fs::perms fil, mappe;
        const char* hvorfor;
    } tilfeller[] = {
        {"the file read only", fs::perms(0444), fs::perms(0755), "filen kan ikke skrives av denne brukeren"},
        {"its folder read only", fs::perms(0666), fs::perms(0555), "katalogen den ligger i kan ikke skrives av denne "
                                                                     "brukeren"},
    };
    fs::permissions(tmp.sti(), fs::perms(0755));
    for (const auto& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        const fs::path mappe = tmp / "data";
        const fs::path f = mappe / "Kart.sos";
        fs::create_directories(mappe);
        fs::permissions(mappe, fs::perms(0755));
        skrivFil(f, tekst);
        fs::permissions(f, c.fil);
        fs::permissions(mappe, c.mappe);
        const fs::path ut = tmp / "ut.txt";
        const int kode = kjor({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                               std::string(ZS_BINDIR) + "/tirbovis", f.string()},
                              ut);
        const std::string svar = lesFil(ut) + lesFil(ut.string() + ".err");
        EXPECT_NE(kode, 0) << svar;
        EXPECT_NE(svar.find("kan ikke åpnes (status 13)"), std::string::npos) << svar;
        EXPECT_NE(svar.find("Åpningsfeil på: " + f.string() + " - "), std::string::npos) << svar;
        EXPECT_NE(svar.find(std::string("(status 13): ") + c.hvorfor + ", og ZOZO-filer åpnes bare for å redigeres"),
                  std::string::npos)
            << svar;
        // Not locked: no waits for it.
        EXPECT_EQ(svar.find("Venter 0.1 sek"), std::string::npos) << svar;
        EXPECT_EQ(lesFil(f), tekst);
        EXPECT_FALSE(fs::exists(mappe / "_idx_Kart_sos"));
        EXPECT_FALSE(fs::exists(mappe / ".idx_Kart_sos.lenker"));
        fs::permissions(mappe, fs::perms(0755));
    }
}

// A file on a file system mounted for reading (a tmpfs of a mount namespace
// of a child process, remounted read-only): refused at once, saying why.
TEST_F(Aapning, FilPaaLesefilsystemAvvisesStraks)
{
    const fs::path disk = tmp / "disk";
    const fs::path svar = tmp / "svar.txt";
    fs::create_directories(disk);
    const std::string tekst = zozo({".PUNKT 1:", "..NØ", "1 1"});
    const int r = iBarn([&] {
        const auto skriv = [](const char* f, const std::string& t) {
            std::ofstream o(f);
            o << t;
            return static_cast<bool>(o.flush());
        };
        const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !skriv("/proc/self/setgroups", "deny") ||
                !skriv("/proc/self/uid_map", "0 " + uid + " 1") || !skriv("/proc/self/gid_map", "0 " + gid + " 1"))
                return 77;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
            return 77;
        skrivFil(disk / "Kart.sos", tekst);
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            return 77;
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        const int16_t ok = t.LC_OpenSos(u16(disk / "Kart.sos"), LC_IDX_GJENBRUK, 0, &f, &status);
        std::ofstream(svar) << ok << ' ' << status << '\n'
                            << meldinger(opptak) << "logg:\n"
                            << opptak.LoggTekst() << (fs::exists(disk / "_idx_Kart_sos") ? "indeks\n" : "");
        return 0;
    });
    if (r == 77)
        GTEST_SKIP() << "the system gives no mount namespace of its own for the test here";
    ASSERT_EQ(r, 0);
    const std::string s = lesFil(svar);
    EXPECT_EQ(s.rfind("0 30\n", 0), 0u) << s;
    EXPECT_NE(s.find("1101:(LC_OpenSos) " + (disk / "Kart.sos").string() + " - "), std::string::npos) << s;
    EXPECT_NE(s.find("(status 30): filen ligger på et filsystem som bare kan leses, og ZOZO-filer åpnes bare for å "
                     "redigeres"),
              std::string::npos)
        << s;
    EXPECT_EQ(s.find("Venter 0.1 sek"), std::string::npos) << s;
    EXPECT_EQ(s.find("indeks\n"), std::string::npos) << s;
}

} // namespace
