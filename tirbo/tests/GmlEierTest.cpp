// A GML document's changes have one owner and are kept until the document
// holds them: a second process that opens the document while a first has
// it open for change is refused, saying why; a close on a nearly full disk,
// a failed write-back after a status change, a new index or a rebuild never
// removes the work file that holds them; a work file that is not this
// document's (another's, an older one, one with a foreign mark) or whose
// document another program changed is never taken, nor written over the
// document: it is set aside beside the document, and the message says
// where. Each road a table of cases; after each, the document holds every
// change, or the changes are kept aside and the message says where.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "Filgrense.h"
#include "FilesUnder.h"
#include "GmlEndringHjelp.h"
#include "LitenDisk.h"
#include "LC_Endringsmerke.h"
#include "UT_Journal.h"

namespace gmleier {
namespace {

using namespace gmlendring;
using tirbotest::LitenDisk;

// Points fra .. fra + antall - 1 get a new name ("Endret Punkt i").
void endreMange(Aapnet& a, int fra, int antall)
{
    for (int i = fra; i < fra + antall; ++i)
        endre(a, VERDI, ("Punkt " + std::to_string(i)).c_str());
}

// Opens the document in a child, renames those points and kills the child.
void endreMangeOgDrep(const fs::path& sti, int fra, int antall)
{
    ASSERT_EQ(iBarn([&] {
                  Aapnet a(sti);
                  if (!a.ok)
                      return 2;
                  endreMange(a, fra, antall);
                  ::raise(SIGKILL);
                  return 3;
              }),
              128 + SIGKILL);
}

// What a document written back holds: its features by gml:id (a feature
// twice counts twice) and the points whose name was changed.
struct Innhold {
    int antall = 0;
    int doble = 0;
    std::set<int> endret;
};

Innhold innhold(const fs::path& sti)
{
    const std::string d = somUtf8(lesFil(sti));
    Innhold i;
    std::multiset<std::string> ider;
    for (const std::string& m : medlemmer(d)) {
        const size_t p = m.find("gml:id=\"");
        ider.insert(m.substr(p, m.find('"', p + 8) - p));
    }
    i.antall = static_cast<int>(ider.size());
    i.doble = i.antall - static_cast<int>(std::set<std::string>(ider.begin(), ider.end()).size());
    for (size_t p = d.find(">Endret Punkt "); p != std::string::npos; p = d.find(">Endret Punkt ", p + 1))
        i.endret.insert(std::stoi(d.substr(p + 14)));
    return i;
}

std::set<int> fraTil(int fra, int til)
{
    std::set<int> s;
    for (int i = fra; i < til; ++i)
        s.insert(i);
    return s;
}

// The path a message gives after the text before it, up to its end.
std::string stiEtter(const std::string& meldinger, const std::string& foran)
{
    const size_t p = meldinger.find(foran);
    if (p == std::string::npos)
        return {};
    const size_t fra = p + foran.size();
    size_t til = meldinger.find_first_of(";\n", fra);
    if (til == std::string::npos)
        til = meldinger.size();
    std::string s = meldinger.substr(fra, til - fra);
    while (!s.empty() && (s.back() == '.' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Where a message says changes were set aside: the file there, with its text.
std::string lagtTilSide(const std::string& meldinger)
{
    const std::string sti = stiEtter(meldinger, "er lagt til side som ");
    EXPECT_FALSE(sti.empty()) << meldinger;
    EXPECT_TRUE(!sti.empty() && fs::exists(sti)) << sti;
    return sti.empty() || !fs::exists(sti) ? std::string() : lesFil(sti);
}

// A base that only reads opens a document another holds for change with a
// change pending, in this process and in another: it reads the document as
// it stands on disk, says, as a notice, why it cannot change it (1177), refuses a change
// (1034), writes nothing into the document or the holder's folder, and its
// close leaves no folder of its own. A reader of its files (a drawing's)
// reads its copy, not the holder's. The holder's close then writes its
// change as ever; a base that reads and finds no holder opens the
// document as every base does.
TEST(GmlEierKrasj, BareLesingAvHoldtDokument)
{
    TempKatalog tmp;
    const fs::path sti = tmp / "d.gml";
    const std::string original = dokument(200);
    skrivFil(sti, original);
    const std::map<int32_t, std::string> somPaaDisken = etterEndring(original, 0);
    {
        Aapnet a(sti);
        ASSERT_TRUE(a.ok);
        endre(a, VERDI);
        const std::map<std::string, std::string> holderens = zs_test::FilesUnder(tmp.sti());
        ASSERT_FALSE(holderens.empty());
        {
            Aapnet b(sti, LC_IDX_GJENBRUK, 0, {}, true);
            ASSERT_TRUE(b.ok) << b.meldinger();
            EXPECT_EQ(b.status, 0);
            EXPECT_EQ(b.grupper(), somPaaDisken);
            const std::vector<CTirboTjenesterOpptak::Melding> m = b.opptak.Meldinger();
            ASSERT_EQ(m.size(), 1u) << b.meldinger();
            EXPECT_EQ(m[0].nr, 1177);
            EXPECT_NE(u8(m[0].tekst).find("åpnet for endring i et annet program eller en annen filbase; det er lest "
                                          "slik det står på disken og kan ikke endres her"),
                      std::string::npos)
                << u8(m[0].tekst);
            const fs::path privat = UT_TilPath(b.fil->PrivatMappe);
            EXPECT_TRUE(fs::is_directory(privat));
            EXPECT_NE(privat.parent_path(), tmp.sti());
            // A drawing's reader takes the records of the copy.
            {
                const std::unique_ptr<CTirbo> leser = b.t.LC_LagLeser();
                ASSERT_NE(leser, nullptr);
                for (int32_t nr = 1; nr < b.fil->lAntGr; ++nr)
                    EXPECT_EQ(gruppeTekst(*leser, b.fil, nr), gruppeTekst(b.t, b.fil, nr)) << nr;
            }
            const LC_BGR g{b.fil, b.finn("..navn \"Punkt 5\"")};
            ASSERT_GE(b.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            b.t.LC_PutGP(u"..navn", u"\"Endret her\"", nullptr);
            b.opptak.Tom();
            EXPECT_EQ(b.t.LC_WxGr(LC_SKRIV_NAA), 0);
            EXPECT_EQ(b.opptak.Meldingsnumre(), std::vector<int32_t>{1034});
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            EXPECT_FALSE(fs::exists(privat));
        }
        EXPECT_EQ(iBarn([&] {
                      Aapnet b(sti, LC_IDX_GJENBRUK, 0, {}, true);
                      if (!b.ok)
                          return 10;
                      if (b.grupper() != somPaaDisken)
                          return 11;
                      const fs::path privat = UT_TilPath(b.fil->PrivatMappe);
                      b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
                      return fs::exists(privat) || b.opptak.Meldingsnumre() != std::vector<int32_t>{1177} ? 12 : 0;
                  }),
                  0);
        EXPECT_EQ(lesFil(sti), original);
        EXPECT_TRUE(zs_test::FilesUnder(tmp.sti()) == holderens) << "the holder's folder as the holder left it";
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(a.meldinger(), "");
    }
    sjekkSkrevet(sti, original, VERDI);
    // Nobody holds it: opened as ever, its index reused, its lock taken.
    Aapnet b(sti, LC_IDX_GJENBRUK, 0, {}, true);
    ASSERT_TRUE(b.ok) << b.meldinger();
    EXPECT_EQ(b.meldinger(), "");
    EXPECT_TRUE(b.fil->PrivatMappe.empty());
    EXPECT_EQ(iBarn([&] { return Aapnet(sti).status == EACCES ? 0 : 1; }), 0);
    b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
}

// A close whose write-back fails (no file may grow past a few KB while it
// runs: the document written anew, the index tables), leaving the changes
// in the work file.
void lukkMedFeil(Aapnet& a, int16_t modus = LC_IDX_LAGRE, int16_t tilbake = 1)
{
    Filgrense grense(4096);
    a.t.LC_CloseDatafil(a.fil, modus, tilbake);
}

// A tool run as another program runs it (cp, mv, touch, chmod, chown, ln).
void verktoy(const std::vector<std::string>& argv, const fs::path& mappe)
{
    const fs::path ut = mappe / "verktoy.txt";
    ASSERT_EQ(kjor(argv, ut), 0) << argv[0] << ": " << lesFil(ut.string() + ".err");
}

// What another program does to a document, each with the real tool.
enum AnnetProgram {
    TOUCH,
    CHMOD,
    CHOWN,
    LENKE,                      // ln to another name
    CP_AL,                      // cp -al of the document's folder, as a snapshot backup
    FJERNET_OG_KOPIERT_TILBAKE, // rm, and cp -p back
    ANNET_KOPIERT_OVER,         // cp -p of another document of the same size over it
    REDIGERT_MED_TIDEN,         // one coordinate edited in place, the time put back with touch -r
    MV,                         // mv of another document over it
    FJERNET,                    // rm
    SED_I,                      // sed -i of one name, as a text editor saves it (a new file at its name)
};

// Its name, and whether only the document's status moves.
struct AnnetProgramTilfelle {
    const char* navn;
    AnnetProgram hva;
    bool bareStatus;
};
AnnetProgramTilfelle tilfelle(AnnetProgram hva)
{
    static constexpr std::pair<const char*, bool> ART[] = {
        {"touch", true},
        {"chmod 600", true},
        {"chown", true},
        {"ln", true},
        {"cp -al av mappen", true},
        {"rm og cp -p tilbake", false},
        {"cp -p av et annet dokument like stort", false},
        {"redigert på stedet og touch -r", false},
        {"mv av et annet dokument", false},
        {"rm", false},
        {"sed -i", false},
    };
    return {ART[hva].first, hva, ART[hva].second};
}

// Runs it on the document at sti (the test's folder tmp; a document with
// the point "500007.25 " and "Punkt 1"): the bytes the document holds then
// (none when removed), and in lenke another name of the document it made.
std::string annetProgram(AnnetProgram hva, const fs::path& sti, const fs::path& tmp, fs::path& lenke)
{
    const std::string s = sti.string();
    lenke.clear();
    switch (hva) {
    case TOUCH:
        verktoy({"touch", s}, tmp);
        break;
    case CHMOD:
        verktoy({"chmod", "600", s}, tmp);
        break;
    case CHOWN:
        verktoy({"chown", "1234:1234", s}, tmp);
        break;
    case LENKE:
        lenke = tmp / "lenke.gml";
        verktoy({"ln", s, lenke.string()}, tmp);
        break;
    case CP_AL:
        lenke = tmp / "natt" / sti.filename();
        verktoy({"cp", "-al", sti.parent_path().string(), (tmp / "natt").string()}, tmp);
        break;
    case FJERNET_OG_KOPIERT_TILBAKE:
        verktoy({"cp", "-p", s, (tmp / "kopi.gml").string()}, tmp);
        verktoy({"rm", s}, tmp);
        verktoy({"cp", "-p", (tmp / "kopi.gml").string(), s}, tmp);
        break;
    case ANNET_KOPIERT_OVER: {
        std::string annet = lesFil(sti);
        annet.replace(annet.find(">Punkt 1<"), 9, ">Punkt Q<");
        skrivFil(tmp / "annet.gml", annet);
        verktoy({"touch", "-r", s, (tmp / "annet.gml").string()}, tmp);
        verktoy({"cp", "-p", (tmp / "annet.gml").string(), s}, tmp);
        break;
    }
    case REDIGERT_MED_TIDEN: {
        verktoy({"touch", "-r", s, (tmp / "tid").string()}, tmp);
        const size_t p = lesFil(sti).find("<gml:pos>500007.25 ");
        EXPECT_NE(p, std::string::npos);
        std::fstream f(sti, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(p + 9 + 5));
        f.put('9');
        f.close();
        verktoy({"touch", "-r", (tmp / "tid").string(), s}, tmp);
        break;
    }
    case MV:
        skrivFil(tmp / "ny.gml", dokument(301));
        verktoy({"mv", (tmp / "ny.gml").string(), s}, tmp);
        break;
    case FJERNET:
        verktoy({"rm", s}, tmp);
        break;
    case SED_I:
        verktoy({"sed", "-i", "s/>Punkt 1</>Punkt S</", s}, tmp);
        break;
    }
    return hva == FJERNET ? std::string() : lesFil(sti);
}

// The files beside the document that changes were set aside in.
std::vector<fs::path> tilSide(const fs::path& mappe)
{
    std::vector<fs::path> f;
    for (const auto& e : fs::directory_iterator(mappe))
        if (e.path().filename().string().find(".endringer") != std::string::npos &&
            e.path().extension() == ".sos")
            f.push_back(e.path());
    return f;
}

// The members of a document but those of the points given (changed or not).
std::set<std::string> uendrede(const std::string& d, const std::set<int>& punkter)
{
    std::set<std::string> m;
    for (std::string& x : medlemmer(d)) {
        bool endret = false;
        for (const int p : punkter)
            endret = endret || x.find("Punkt " + std::to_string(p) + "<") != std::string::npos;
        if (!endret)
            m.insert(std::move(x));
    }
    return m;
}

// Opens the document and closes it again: what the opening and the close
// said (an opening that fails is a failure of the test).
std::string aapnetOgLukket(const fs::path& sti)
{
    Aapnet a(sti);
    EXPECT_TRUE(a.ok) << a.meldinger();
    if (!a.ok)
        return a.meldinger();
    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
    return a.meldinger();
}

// The document holds the points fra .. til - 1 renamed and every other
// feature of the original byte for byte, each of them once.
void sjekkEndrede(const fs::path& sti, const std::string& original, int fra, int til)
{
    const Innhold i = innhold(sti);
    EXPECT_EQ(i.antall, static_cast<int>(medlemmer(original).size()));
    EXPECT_EQ(i.doble, 0);
    EXPECT_EQ(i.endret, fraTil(fra, til));
    EXPECT_TRUE(uendrede(lesFil(sti), fraTil(fra, til)) == uendrede(original, fraTil(fra, til)));
}

// Two processes with one document: the one that opens it second while the
// first has it open for change is refused, with a message that says why,
// whichever of them (the test or a child) is first; after the first has
// closed, the second opens it and its changes join the first's. Every
// feature stays, once.
TEST(GmlEierKrasj, ToProsesserMedEttDokument)
{
    for (const bool barnetForst : {false, true}) {
        SCOPED_TRACE(barnetForst ? "barnet åpner først" : "testen åpner først");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, dokument(1000));
        // The second opener while the first holds it: 0 refused as it should be.
        const auto nektes = [&] {
            Aapnet b(sti);
            if (b.ok)
                return 10;
            if (b.status != EACCES)
                return 11;
            return b.meldinger().find("åpnet for endring i et annet program") == std::string::npos ? 12 : 0;
        };
        if (!barnetForst) {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok);
            endreMange(a, 0, 3);
            EXPECT_EQ(iBarn(nektes), 0);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(iBarn([&] {
                          Aapnet b(sti);
                          if (!b.ok)
                              return 20;
                          endreMange(b, 3, 5);
                          b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
                          return b.meldinger().empty() ? 0 : 21;
                      }),
                      0);
        } else {
            int tilTest[2], tilBarn[2];
            ASSERT_EQ(::pipe(tilTest), 0);
            ASSERT_EQ(::pipe(tilBarn), 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                int r = 0;
                {
                    Aapnet a(sti);
                    if (!a.ok)
                        ::_exit(30);
                    endreMange(a, 0, 3);
                    char c = 'k';
                    if (::write(tilTest[1], &c, 1) != 1 || ::read(tilBarn[0], &c, 1) != 1)
                        r = 31;
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                }
                ::_exit(r);
            }
            char c = 0;
            ASSERT_EQ(::read(tilTest[0], &c, 1), 1);
            EXPECT_EQ(nektes(), 0);
            ASSERT_EQ(::write(tilBarn[1], &c, 1), 1);
            int st = 0;
            ::waitpid(pid, &st, 0);
            for (const int fd : {tilTest[0], tilTest[1], tilBarn[0], tilBarn[1]})
                ::close(fd);
            ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
            Aapnet b(sti);
            ASSERT_TRUE(b.ok) << b.meldinger();
            endreMange(b, 3, 5);
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(b.meldinger(), "");
        }
        const Innhold i = innhold(sti);
        EXPECT_EQ(i.antall, 2000);
        EXPECT_EQ(i.doble, 0);
        EXPECT_EQ(i.endret, fraTil(0, 8));
    }
}

// A close with 10, 100 and 280 KB left on the disk, after 1 and 200
// changes, of a document in UTF-8, windows-1252 and UTF-16: the document
// holds them, or the message says they are kept in the work file, which is
// there; the next opening, with room on the disk, writes them all into the
// document.
void lukkingPaaNestenFullDisk(const std::string& tegnsett)
{
    const std::string original = iTegnsett(dokument(200), tegnsett);
    for (const size_t ledig : {10u, 100u, 280u}) {
        for (const int antall : {1, 200}) {
            SCOPED_TRACE(std::to_string(ledig) + " KB ledig, " + std::to_string(antall) + " endringer");
            TempKatalog tmp;
            LitenDisk disk(tmp / "disk", 2048);
            const fs::path mappe = disk.ok() ? tmp / "disk" : tmp.sti();
            const fs::path sti = mappe / "d.gml";
            skrivFil(sti, original);
            std::string meldinger;
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok) << a.meldinger();
                endreMange(a, 0, antall);
                if (disk.ok()) {
                    disk.fyll(ledig);
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                } else {
                    // The file size limit stands in for the full disk.
                    Filgrense grense(ledig * 1024);
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                }
                meldinger = a.meldinger() + a.opptak.LoggTekst();
            }
            disk.tom();
            const Innhold etter = innhold(sti);
            if (etter.endret != fraTil(0, antall)) {
                // Not written: the document as it was, the changes where the message says.
                EXPECT_EQ(lesFil(sti), original);
                const std::string arbeid = stiEtter(meldinger, "Endringene er tatt vare på i arbeidsfilen ");
                ASSERT_FALSE(arbeid.empty()) << meldinger;
                EXPECT_TRUE(fs::exists(arbeid)) << arbeid;
            }
            Aapnet b(sti);
            ASSERT_TRUE(b.ok) << b.meldinger();
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            const Innhold i = innhold(sti);
            EXPECT_EQ(i.antall, 400);
            EXPECT_EQ(i.doble, 0);
            EXPECT_EQ(i.endret, fraTil(0, antall));
        }
    }
}

TEST(GmlEierKrasj, LukkingPaaNestenFullDisk)
{
    for (const char* tegnsett : {"", "WINDOWS-1252", "UTF-16LE"}) {
        SCOPED_TRACE(tegnsett);
        lukkingPaaNestenFullDisk(tegnsett);
    }
}

// The write-back fails after the work file's status changed while it was
// open (a backup tool's chmod), in each of the four close modes: the work
// file, its mark and journal stay, the message that says so is true, and
// the next opening writes the change.
TEST(GmlEierKrasj, FeiletTilbakeskrivingEtterStatusendring)
{
    const std::string original = dokument(30);
    for (const int16_t modus : {LC_IDX_LAGRE, LC_IDX_SLETT}) {
        for (const int16_t tilbake : {int16_t{1}, int16_t{0}}) {
            SCOPED_TRACE("modus " + std::to_string(modus) + ", tilbake " + std::to_string(tilbake));
            TempKatalog tmp;
            const fs::path sti = tmp / "d.gml";
            skrivFil(sti, original);
            const fs::path arbeid = arbeidsmappe(sti) / "d.sos";
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok);
                endre(a, VERDI);
                ASSERT_EQ(::chmod(arbeid.c_str(), 0600), 0);
                a.opptak.Tom();
                lukkMedFeil(a, modus, tilbake);
                EXPECT_NE(a.meldinger().find("Endringene er tatt vare på i arbeidsfilen " + arbeid.string() + "."),
                          std::string::npos)
                    << a.meldinger();
            }
            EXPECT_EQ(lesFil(sti), original);
            EXPECT_TRUE(fs::exists(arbeid));
            EXPECT_TRUE(fs::exists(arbeid.string() + ".endret"));
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok) << a.meldinger();
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger(), tattOpp(sti));
            }
            sjekkSkrevet(sti, original, VERDI);
        }
    }
}

// An opening with a new index while changes are pending (kept by a crash,
// or by a close whose write-back failed) builds the index from the work
// file's text: the changes are there, and the close writes them.
TEST(GmlEierKrasj, NyIndeksMedVentendeEndringer)
{
    const std::string original = dokument(30);
    for (const bool krasj : {true, false}) {
        SCOPED_TRACE(krasj ? "etter en krasj" : "etter en lukking som ikke fikk skrive");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        if (krasj) {
            endreOgDrep(sti, ALLE);
        } else {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok);
            endre(a, ALLE);
            lukkMedFeil(a);
        }
        Aapnet a(sti, LC_IDX_BYGG);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.grupper(), etterEndring(original, ALLE));
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(a.meldinger(), tattOpp(sti));
        sjekkSkrevet(sti, original, ALLE);
    }
}

// A work file an earlier version built, its unit a thousandth of a metre
// for a document of four decimals: taken while the document is the one it
// was made from, with its own unit, whether changes wait in it (a close
// that failed: the opening says it takes them, and its close writes them)
// or not; an index built anew with no changes waiting reads the document
// again, to its four decimals.
TEST(GmlEierKrasj, EldreArbeidsfilMedGrovereEnhetTas)
{
    const std::string original = dokument(30);
    for (const bool ventende : {true, false}) {
        SCOPED_TRACE(ventende ? "med ventende endringer" : "uten endringer");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        {
            Aapnet a(sti, LC_IDX_BYGG, 0, {}, false, 0.001);
            ASSERT_TRUE(a.ok) << a.meldinger();
            EXPECT_EQ(a.fil->TransPar.Enhet, 0.001);
            if (ventende) {
                endre(a, VERDI);
                lukkMedFeil(a);
            } else {
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            }
        }
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            EXPECT_EQ(a.fil->TransPar.Enhet, 0.001);
            EXPECT_EQ(a.grupper(), etterEndring(original, ventende ? unsigned{VERDI} : 0u));
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), ventende ? tattOpp(sti) : "");
        }
        if (ventende)
            sjekkSkrevet(sti, original, VERDI);
        else
            EXPECT_EQ(lesFil(sti), original);
        Aapnet a(sti, LC_IDX_BYGG);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.fil->TransPar.Enhet, 0.0001);
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
    }
}

// Another document's work file, an older one put back from a backup, and
// another document's mark: never taken. The opening sets the work file
// aside beside the document and says where (it holds what it held), the
// document is read as it is, and its close writes nothing of another's.
TEST(GmlEierKrasj, FremmedEllerEldreArbeidsfilTasIkke)
{
    const std::string original = dokument(30);
    enum Hva { ANNENS_KOPIERT_OVER, ANNENS_I_STEDET, MAPPE_FRA_KOPI, ARBEIDSFIL_FRA_KOPI, KOPI_FRA_OKTEN, ANNENS_MERKE };
    struct Tilfelle {
        const char* navn;
        Hva hva;
        bool krasj;  // the changes pending after a crash, else after a close that failed
    };
    const Tilfelle tilfeller[] = {
        {"en annens arbeidsfil kopiert over", ANNENS_KOPIERT_OVER, false},
        {"en annens arbeidsfil kopiert over etter en krasj", ANNENS_KOPIERT_OVER, true},
        {"en annens arbeidsfil lagt i stedet", ANNENS_I_STEDET, false},
        {"en annens arbeidsfil lagt i stedet etter en krasj", ANNENS_I_STEDET, true},
        {"mappen fra en sikkerhetskopi", MAPPE_FRA_KOPI, false},
        {"mappen fra en sikkerhetskopi etter en krasj", MAPPE_FRA_KOPI, true},
        {"arbeidsfilen fra en sikkerhetskopi på stedet", ARBEIDSFIL_FRA_KOPI, false},
        {"arbeidsfilen fra en sikkerhetskopi på stedet etter en krasj", ARBEIDSFIL_FRA_KOPI, true},
        {"arbeidsfilen fra en kopi etter 2 av 6 endringer, etter en krasj", KOPI_FRA_OKTEN, true},
        {"en annens merke", ANNENS_MERKE, false},
        {"en annens merke etter en krasj", ANNENS_MERKE, true},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        TempKatalog tmp;
        const fs::path x = tmp / "x.gml", y = tmp / "y.gml";
        skrivFil(x, original);
        skrivFil(y, original);
        const fs::path xa = arbeidsmappe(x) / "x.sos", ya = arbeidsmappe(y) / "y.sos";
        // Pending changes: the one point of each given.
        const auto vent = [&](const fs::path& sti, const char* punkt) {
            if (tf.krasj) {
                endreOgDrep(sti, VERDI, punkt);
                return;
            }
            Aapnet a(sti);
            ASSERT_TRUE(a.ok);
            endre(a, VERDI, punkt);
            lukkMedFeil(a);
        };
        vent(y, "Punkt 5");
        std::string forventet = "Endret Punkt 5";
        if (tf.hva == KOPI_FRA_OKTEN) {
            // A backup tool copies the work file after the first 2 changes;
            // 4 more follow, the process dies, and the copy is put back.
            const int r = iBarn([&] {
                Aapnet a(x);
                if (!a.ok)
                    return 2;
                endreMange(a, 0, 2);
                if (kjor({"cp", "-p", xa.string(), (tmp / "kopi.sos").string()}) != 0)
                    return 4;
                endreMange(a, 2, 4);
                ::raise(SIGKILL);
                return 3;
            });
            ASSERT_EQ(r, 128 + SIGKILL);
            verktoy({"cp", (tmp / "kopi.sos").string(), xa.string()}, tmp.sti());
            forventet = "Endret Punkt 1";
        } else if (tf.hva == MAPPE_FRA_KOPI || tf.hva == ARBEIDSFIL_FRA_KOPI) {
            // The backup holds the first change; a second one follows it.
            vent(x, "Punkt 3");
            fs::copy(arbeidsmappe(x), tmp / "kopi", fs::copy_options::recursive);
            vent(x, "Punkt 4");
            forventet = "Endret Punkt 3";
            if (tf.hva == MAPPE_FRA_KOPI) {
                fs::remove_all(arbeidsmappe(x));
                fs::copy(tmp / "kopi", arbeidsmappe(x), fs::copy_options::recursive);
            } else {
                // cp over a file keeps its inode and birth time.
                verktoy({"cp", (tmp / "kopi" / "x.sos").string(), xa.string()}, tmp.sti());
            }
        } else {
            vent(x, "Punkt 3");
            if (tf.hva == ANNENS_KOPIERT_OVER) {
                verktoy({"cp", ya.string(), xa.string()}, tmp.sti());
            } else if (tf.hva == ANNENS_I_STEDET) {
                fs::remove(xa);
                fs::copy_file(ya, xa);
            } else {
                forventet = "Endret Punkt 3";
                fs::copy_file(ya.string() + ".endret", xa.string() + ".endret", fs::copy_options::overwrite_existing);
            }
        }
        Aapnet a(x);
        ASSERT_TRUE(a.ok) << a.meldinger();
        const std::string meldinger = a.meldinger();
        EXPECT_NE(lagtTilSide(meldinger).find(forventet), std::string::npos) << meldinger;
        EXPECT_EQ(a.opptak.LoggTekst().find("er tatt vare på og skrives"), std::string::npos);
        EXPECT_EQ(a.grupper(), etterEndring(original, 0));
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(x), original);
    }
}

// What another program does to the document between two sessions, while
// changes wait in the work file (kept by a crash, or by a close whose
// write-back failed), each with the real tool. Where only its status moved
// (touch, chmod, chown, a hard link, a backup's cp -al of the folder, which
// links the work folder's files too) and its bytes are those read, the next
// opening takes the changes, saying so (1179), and its close writes them, the
// document keeping its rights and owner, and a link made before keeps the
// version before. Where its bytes changed or another file stands at its
// name (rm and cp -p back, cp -p of another document of the same size, an
// edit in place with touch -r, mv), the changes are never dropped without a
// word nor written over the document as it is now: the work file is set
// aside beside it (1168), the message says where, and the document stays as
// the other program left it.
TEST(GmlEierKrasj, DokumentEndretAvEtAnnetProgram)
{
    const std::string original = dokument(300);
    const AnnetProgram tilfeller[] = {TOUCH, CHMOD, CHOWN, LENKE, CP_AL, FJERNET_OG_KOPIERT_TILBAKE,
                                      ANNET_KOPIERT_OVER, REDIGERT_MED_TIDEN, MV};
    int hoppet = 0;
    for (const bool krasj : {true, false}) {
        for (const AnnetProgram hva : tilfeller) {
            const AnnetProgramTilfelle tf = tilfelle(hva);
            SCOPED_TRACE(std::string(krasj ? "krasj, " : "lukking som feilet, ") + tf.navn);
            if (tf.hva == CHOWN && ::geteuid() != 0) {
                ++hoppet;
                continue;
            }
            TempKatalog tmp;
            const fs::path mappe = tmp / "data";
            fs::create_directories(mappe);
            const fs::path sti = mappe / "d.gml";
            skrivFil(sti, original);
            ASSERT_EQ(::chmod(sti.c_str(), 0644), 0);
            if (krasj) {
                endreMangeOgDrep(sti, 0, 3);
            } else {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok);
                endreMange(a, 0, 3);
                lukkMedFeil(a);
            }
            ASSERT_TRUE(LC_HarEndringer(u16(arbeidsmappe(sti) / "d.sos")));
            fs::path lenke;
            const std::string nytt = annetProgram(tf.hva, sti, tmp.sti(), lenke);
            if (tf.hva == CP_AL) {
                // The work folder's files are linked as well.
                EXPECT_GT(fs::hard_link_count(arbeidsmappe(sti) / "d.sos"), 1u);
            }
            struct stat foer {};
            ASSERT_EQ(::stat(sti.c_str(), &foer), 0);
            std::string meldinger;
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok) << a.meldinger();
                meldinger = a.meldinger();
                if (tf.bareStatus) {
                    EXPECT_EQ(meldinger, tattOpp(sti));
                } else {
                    EXPECT_NE(meldinger.find("1168:"), std::string::npos) << meldinger;
                    const std::string satt = lagtTilSide(meldinger);
                    for (int i = 0; i < 3; ++i)
                        EXPECT_NE(satt.find("\"Endret Punkt " + std::to_string(i) + "\""), std::string::npos) << i;
                }
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger(), meldinger);
            }
            struct stat st {};
            ASSERT_EQ(::stat(sti.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, foer.st_mode & 07777);
            EXPECT_EQ(st.st_uid, foer.st_uid);
            EXPECT_EQ(st.st_gid, foer.st_gid);
            if (tf.bareStatus) {
                sjekkEndrede(sti, original, 0, 3);
                EXPECT_TRUE(tilSide(mappe).empty());
                // A link made before keeps the version before.
                if (!lenke.empty()) {
                    EXPECT_EQ(lesFil(lenke), original);
                }
                EXPECT_NE(st.st_ino, foer.st_ino);
            } else {
                EXPECT_EQ(lesFil(sti), nytt);
                EXPECT_EQ(tilSide(mappe).size(), 1u);
            }
            // The next opening has nothing more to take, and says nothing.
            const std::string naa = lesFil(sti);
            Aapnet b(sti);
            ASSERT_TRUE(b.ok) << b.meldinger();
            EXPECT_EQ(b.meldinger(), "");
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(lesFil(sti), naa);
            if (HasFailure())
                break;
        }
    }
    if (hoppet > 0)
        GTEST_SKIP() << hoppet << " case(s) give an owner, which needs root";
}

// What another program does to a document a base holds open with three
// pending changes, each with the real tool: it touches it, removes it and
// puts it back with cp -p, copies another document of the same size over
// it with its time kept, moves another document into its place, edits one
// feature's coordinates in place and puts the time back with touch -r,
// saves it as a text editor does (sed -i), chmods or chowns it, makes a hard
// link to it or a snapshot of its folder, or removes it; after the changes,
// or in the last moment of the close, between its last look at the
// document and its replacement (the hook's step there): on the disk of the
// test's folder and on a tmpfs, which swap two names in one step, and as
// on one that cannot (a plain rename after one more look). Where its bytes
// changed (or it is another file, or none), the close writes nothing: the
// document is byte for byte what the other program left, the changes are
// set aside once, beside it, the message says so and where, and nothing
// else is left beside it; the next opening reads the document as it
// stands. Where only its status moved, the changes are patched into it as
// usual, and it keeps the rights and owner it has then (a chmod or chown
// in the last moment stays); a later change is saved too.
TEST(GmlEierKrasj, DokumentEndretMensDetErAapent)
{
    const std::string original = dokument(300);
    const AnnetProgram tilfeller[] = {TOUCH, FJERNET_OG_KOPIERT_TILBAKE, ANNET_KOPIERT_OVER, MV, REDIGERT_MED_TIDEN,
                                      SED_I, CHMOD, CHOWN, LENKE, CP_AL, FJERNET};
    enum Naar { FOER_LUKKINGEN, SISTE_OYEBLIKK, SISTE_OYEBLIKK_TMPFS, SISTE_OYEBLIKK_UTEN_OMBYTTING };
    static const char* const NAAR[] = {"før lukkingen, ", "i lukkingens siste øyeblikk, ",
                                       "i lukkingens siste øyeblikk på tmpfs, ",
                                       "i lukkingens siste øyeblikk uten ombytting, "};
    int hoppet = 0;
    for (const Naar naar : {FOER_LUKKINGEN, SISTE_OYEBLIKK, SISTE_OYEBLIKK_TMPFS, SISTE_OYEBLIKK_UTEN_OMBYTTING}) {
        UT_SettUtenOmbytting(naar == SISTE_OYEBLIKK_UTEN_OMBYTTING);
        for (const AnnetProgram hva : tilfeller) {
            const AnnetProgramTilfelle tf = tilfelle(hva);
            SCOPED_TRACE(NAAR[naar] + std::string(tf.navn));
            if (tf.hva == CHOWN && ::geteuid() != 0) {
                ++hoppet;
                continue;
            }
            TempKatalog katalog;
            std::optional<LitenDisk> liten;
            if (naar == SISTE_OYEBLIKK_TMPFS) {
                liten.emplace(katalog / "tmpfs", 65536);
                if (!liten->ok()) {
                    ++hoppet;
                    break;
                }
            }
            const fs::path tmp = liten ? katalog / "tmpfs" : katalog.sti();
            const fs::path mappe = tmp / "data";
            fs::create_directories(mappe);
            const fs::path sti = mappe / "d.gml";
            skrivFil(sti, original);
            ASSERT_EQ(::chmod(sti.c_str(), 0644), 0);
            std::string etter, meldinger;
            fs::path lenke;
            bool kjort = false;
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok) << a.meldinger();
                endreMange(a, 0, 3);
                const auto annet = [&] {
                    kjort = true;
                    etter = annetProgram(tf.hva, sti, tmp, lenke);
                };
                if (naar == FOER_LUKKINGEN)
                    annet();
                else
                    UT_SettSkrivekrok(1, UT_STEG_NAVN, annet);
                a.opptak.Tom();
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                UT_SettSkrivefeil({});
                meldinger = a.meldinger();
            }
            ASSERT_TRUE(kjort);
            EXPECT_EQ(etter.size() == original.size(), tf.hva != MV && tf.hva != FJERNET);
            EXPECT_FALSE(fs::exists(fs::symlink_status(mappe / "d_tmp.gml")));
            if (!tf.bareStatus) {
                // Removed, it is not made again.
                EXPECT_EQ(fs::exists(sti), tf.hva != FJERNET);
                EXPECT_EQ(tf.hva == FJERNET ? std::string() : lesFil(sti), etter);
                EXPECT_NE(meldinger.find("1168:"), std::string::npos) << meldinger;
                EXPECT_NE(meldinger.find(sti.string() + " er endret av et annet program mens det var åpent"),
                          std::string::npos)
                    << meldinger;
                const std::string satt = lagtTilSide(meldinger);
                for (int i = 0; i < 3; ++i)
                    EXPECT_NE(satt.find("\"Endret Punkt " + std::to_string(i) + "\""), std::string::npos) << i;
                EXPECT_EQ(tilSide(mappe).size(), 1u);
            } else {
                EXPECT_EQ(meldinger, "");
                sjekkEndrede(sti, original, 0, 3);
                EXPECT_TRUE(tilSide(mappe).empty());
                struct stat st {};
                ASSERT_EQ(::stat(sti.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, tf.hva == CHMOD ? 0600u : 0644u);
                if (tf.hva == CHOWN) {
                    EXPECT_EQ(st.st_uid, 1234u);
                    EXPECT_EQ(st.st_gid, 1234u);
                }
                // A link made before keeps the version before.
                if (!lenke.empty()) {
                    EXPECT_EQ(lesFil(lenke), original);
                }
            }
            if (tf.hva == FJERNET)
                continue;
            // The next opening reads the document as it stands, and says nothing.
            const std::string naa = lesFil(sti);
            {
                Aapnet b(sti);
                ASSERT_TRUE(b.ok) << b.meldinger();
                EXPECT_EQ(b.meldinger(), "");
                if (tf.bareStatus)
                    endreMange(b, 3, 1);
                b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(b.meldinger(), "");
            }
            if (tf.bareStatus)
                EXPECT_EQ(innhold(sti).endret, fraTil(0, 4));
            else
                EXPECT_EQ(lesFil(sti), naa);
            EXPECT_EQ(tilSide(mappe).size(), tf.bareStatus ? 0u : 1u);
            if (HasFailure())
                break;
        }
    }
    UT_SettUtenOmbytting(false);
    if (hoppet > 0)
        GTEST_SKIP() << hoppet << " case(s) give an owner or mount a tmpfs, which needs root";
}

// Renames point i ("Endret Punkt i"), written in the mode given: what
// LC_WxGr answers.
int16_t endrePunkt(Aapnet& a, int i, int16_t modus)
{
    const LC_BGR b{a.fil, a.finn("..navn \"Punkt " + std::to_string(i) + "\"")};
    EXPECT_GE(a.t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    a.t.LC_PutGP(u"..navn", u"\"Endret Punkt " + u16(std::to_string(i)) + u"\"", nullptr);
    return a.t.LC_WxGr(modus);
}

// Another program changes an open document (its bytes, its file or its
// removal, each with the real tool), and then the user changes a group,
// written at once or held as the GINFO dialog writes it, with a change
// made before and without: the change is told at once (1166, the reason,
// and where), and it and the change before go aside into one file beside
// the document; the document takes no more (a further change and a
// deletion are refused, saying so); the close writes nothing and says no
// more, the document stays what the other program made of it, and the
// next opening reads it as it stands. Inside a job the change is refused
// and the job stops; the change before is set aside at the close. Where
// only its status moved (touch, chmod, a link) the changes are taken as
// ever.
TEST(GmlEierKrasj, AnnetProgramsEndringMeldesVedNesteEndring)
{
    const std::string original = dokument(300);
    struct Tilfelle {
        AnnetProgram hva;
        int16_t modus;
        bool endretFoer; // a change made before the other program
        bool jobb = false;
    };
    std::vector<Tilfelle> tilfeller;
    for (const AnnetProgram hva : {SED_I, REDIGERT_MED_TIDEN, ANNET_KOPIERT_OVER, MV, FJERNET,
                                   FJERNET_OG_KOPIERT_TILBAKE, TOUCH, CHMOD, LENKE})
        for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT})
            tilfeller.push_back({hva, modus, true});
    tilfeller.push_back({SED_I, LC_SKRIV_VENT, false});
    tilfeller.push_back({SED_I, LC_SKRIV_NAA, true, true});
    for (const Tilfelle& tf : tilfeller) {
        const AnnetProgramTilfelle at = tilfelle(tf.hva);
        SCOPED_TRACE(std::string(at.navn) + (tf.modus == LC_SKRIV_NAA ? ", skrevet straks" : ", holdt") +
                     (tf.endretFoer ? ", med en endring før" : "") + (tf.jobb ? ", i en jobb" : ""));
        TempKatalog tmp;
        const fs::path mappe = tmp / "data";
        fs::create_directories(mappe);
        const fs::path sti = mappe / "d.gml";
        skrivFil(sti, original);
        std::string etter;
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            if (tf.endretFoer) {
                EXPECT_EQ(endrePunkt(a, 0, tf.modus), 1);
            }
            fs::path lenke;
            etter = annetProgram(tf.hva, sti, tmp.sti(), lenke);
            if (at.bareStatus) {
                EXPECT_EQ(endrePunkt(a, 1, tf.modus), 1);
                EXPECT_EQ(endrePunkt(a, 2, tf.modus), 1);
                EXPECT_EQ(a.meldinger(), "");
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger(), "");
                EXPECT_EQ(innhold(sti).endret, fraTil(tf.endretFoer ? 0 : 1, 3));
                EXPECT_TRUE(tilSide(mappe).empty());
                continue;
            }
            if (tf.jobb) {
                CTirboJobbSkriving jobb(a.t);
                EXPECT_THROW(endrePunkt(a, 1, tf.modus), CTirboFilFeil);
            } else {
                EXPECT_EQ(endrePunkt(a, 1, tf.modus), 0);
            }
            const std::string meldinger = a.meldinger();
            EXPECT_NE(meldinger.find("1166:"), std::string::npos) << meldinger;
            EXPECT_NE(meldinger.find(sti.string() + " er endret av et annet program mens det var åpent"),
                      std::string::npos)
                << meldinger;
            a.opptak.Tom();
            if (tf.jobb) {
                EXPECT_NE(meldinger.find("Endringen er ikke lagret"), std::string::npos) << meldinger;
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_NE(a.meldinger().find("1168:"), std::string::npos) << a.meldinger();
                const std::string satt = lagtTilSide(a.meldinger());
                EXPECT_NE(satt.find("\"Endret Punkt 0\""), std::string::npos);
                EXPECT_EQ(satt.find("\"Endret Punkt 1\""), std::string::npos);
            } else {
                const std::string satt = lagtTilSide(meldinger);
                EXPECT_NE(satt.find("\"Endret Punkt 1\""), std::string::npos);
                EXPECT_EQ(satt.find("\"Endret Punkt 0\"") != std::string::npos, tf.endretFoer);
                // No more: told again, with where the others are.
                EXPECT_EQ(endrePunkt(a, 2, tf.modus), 0);
                EXPECT_NE(a.meldinger().find("tar ingen flere endringer"), std::string::npos) << a.meldinger();
                EXPECT_NE(a.meldinger().find("Endringen er ikke lagret, og gruppen er som i filen."),
                          std::string::npos);
                EXPECT_NE(a.t.LC_GetGi(2), std::u16string(u"..navn \"Endret Punkt 2\""));
                a.opptak.Tom();
                const LC_BGR linje{a.fil, a.finn("..navn \"Linje 3\"")};
                ASSERT_GE(a.t.LC_RxGr(&linje, LC_LES_RB, nullptr, nullptr, nullptr), 0);
                EXPECT_FALSE(a.t.LC_DelGr());
                EXPECT_NE(a.meldinger().find("Gruppen er ikke slettet."), std::string::npos) << a.meldinger();
                EXPECT_TRUE(lagtTilSide(a.meldinger()) == satt) << "the set-aside file changed";
                a.opptak.Tom();
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger(), "");
            }
        }
        EXPECT_EQ(fs::exists(sti), tf.hva != FJERNET);
        EXPECT_EQ(tf.hva == FJERNET ? std::string() : lesFil(sti), etter);
        EXPECT_EQ(tilSide(mappe).size(), 1u);
        if (tf.hva == FJERNET)
            continue;
        {
            Aapnet b(sti);
            ASSERT_TRUE(b.ok) << b.meldinger();
            EXPECT_EQ(b.meldinger(), "");
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(b.meldinger(), "");
        }
        EXPECT_EQ(lesFil(sti), etter);
        if (HasFailure())
            break;
    }
}

// Another program at the new version's name in the last moment of a close
// (the hook's step there), with the real tool: it moves a file of its own
// there, removes the new version, or plants a link to a file of the test's
// own; on a file system that swaps two names and as on one that cannot.
// Nothing of it takes the document's place: the document stays as it was,
// the message says why and that the changes are kept in the work file,
// what the other program put there stays as it put it, and the next
// opening takes them up, saying so (1179), and writes them into the document.
TEST(GmlEierKrasj, NyVersjonByttetUtISisteOyeblikk)
{
    const std::string original = dokument(30);
    enum Hva { MV_OVER, RM, LENKE_PLANTET };
    static const char* const NAVN[] = {"mv over den", "rm", "ln -s til en fil i testens mappe"};
    for (const bool ombytting : {true, false}) {
        UT_SettUtenOmbytting(!ombytting);
        for (const Hva hva : {MV_OVER, RM, LENKE_PLANTET}) {
            SCOPED_TRACE(std::string(ombytting ? "ombytting, " : "uten ombytting, ") + NAVN[hva]);
            TempKatalog tmp;
            const fs::path mappe = tmp / "data";
            fs::create_directories(mappe);
            const fs::path sti = mappe / "d.gml", ny = mappe / "d_tmp.gml", egen = tmp / "egen.txt";
            skrivFil(sti, original);
            skrivFil(egen, "testens egen\n");
            bool kjort = false;
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok) << a.meldinger();
                endreMange(a, 0, 2);
                UT_SettSkrivekrok(1, UT_STEG_NAVN, [&] {
                    kjort = true;
                    if (hva == MV_OVER) {
                        skrivFil(tmp / "annen.gml", "annen\n");
                        verktoy({"mv", (tmp / "annen.gml").string(), ny.string()}, tmp.sti());
                    } else if (hva == RM) {
                        verktoy({"rm", ny.string()}, tmp.sti());
                    } else {
                        verktoy({"rm", ny.string()}, tmp.sti());
                        verktoy({"ln", "-s", egen.string(), ny.string()}, tmp.sti());
                    }
                });
                a.opptak.Tom();
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                UT_SettSkrivefeil({});
                EXPECT_NE(a.meldinger().find("er byttet ut av et annet program; " + sti.string() +
                                             " er ikke erstattet"),
                          std::string::npos)
                    << a.meldinger();
                EXPECT_NE(a.meldinger().find("Endringene er tatt vare på i arbeidsfilen"), std::string::npos)
                    << a.meldinger();
            }
            ASSERT_TRUE(kjort);
            EXPECT_EQ(lesFil(sti), original);
            EXPECT_EQ(lesFil(egen), "testens egen\n");
            if (hva == MV_OVER) {
                EXPECT_EQ(lesFil(ny), "annen\n");
            } else if (hva == RM) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(ny)));
            } else {
                EXPECT_TRUE(fs::is_symlink(ny));
            }
            fs::remove(ny);
            {
                Aapnet b(sti);
                ASSERT_TRUE(b.ok) << b.meldinger();
                b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(b.meldinger(), tattOpp(sti));
            }
            EXPECT_EQ(innhold(sti).endret, fraTil(0, 2));
            EXPECT_TRUE(tilSide(mappe).empty());
            if (HasFailure())
                break;
        }
    }
    UT_SettUtenOmbytting(false);
}

// A document opened through a symbolic link another program made (ln -s,
// beside it and from another folder): each close writes the changes into
// the file the link leads to, whose rights stay, the link stays that
// link, and the backup copy lies beside the file, never a link of the link;
// the next session through the link takes its changes as the first did.
TEST(GmlEierKrasj, DokumentGjennomSymbolskLenke)
{
    const std::string original = dokument(300);
    for (const bool annenMappe : {false, true}) {
        SCOPED_TRACE(annenMappe ? "ln -s from another folder" : "ln -s beside it");
        TempKatalog tmp;
        const fs::path sti = tmp / "ekte" / "d.gml";
        fs::create_directories(sti.parent_path());
        skrivFil(sti, original);
        ASSERT_EQ(::chmod(sti.c_str(), 0640), 0);
        const fs::path lenke = tmp / (annenMappe ? "andre" : "ekte") / "lenke.gml";
        fs::create_directories(lenke.parent_path());
        verktoy({"ln", "-s", annenMappe ? "../ekte/d.gml" : "d.gml", lenke.string()}, tmp.sti());
        for (int okt = 0; okt < 2; ++okt) {
            SCOPED_TRACE(okt);
            {
                Aapnet a(lenke);
                ASSERT_TRUE(a.ok) << a.meldinger();
                endreMange(a, 3 * okt, 3);
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger(), "");
            }
            EXPECT_TRUE(fs::is_symlink(lenke));
            EXPECT_EQ(fs::canonical(lenke), fs::canonical(sti));
            const Innhold i = innhold(sti);
            EXPECT_EQ(i.antall, 600);
            EXPECT_EQ(i.endret, fraTil(0, 3 * (okt + 1)));
            struct stat st {};
            ASSERT_EQ(::stat(sti.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            EXPECT_TRUE(tilSide(sti.parent_path()).empty());
            EXPECT_TRUE(tilSide(lenke.parent_path()).empty());
            EXPECT_FALSE(fs::exists(fs::symlink_status(lenke.parent_path() / "lenke_cpy.gml")));
            const fs::path kopi = sti.parent_path() / "d_cpy.gml";
            if (fs::exists(fs::symlink_status(kopi))) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kopi)));
            }
        }
    }
}

// Another program removes the mark of the changes while two changes wait
// in the work file (a clean-up of the work folder): the next change is
// written as ever, and the close writes every change into the document
// (directly after the removal, or after one more change); a line of the
// log says the mark was made anew. The next opening says nothing and finds
// the document holding them.
TEST(GmlEierKrasj, EndringsmerkeFjernetMensDetErAapent)
{
    const std::string original = dokument(300);
    for (const bool enTil : {false, true}) {
        SCOPED_TRACE(enTil ? "one more change" : "closed at once");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            endreMange(a, 0, 2);
            const fs::path merke = UT_TilPath(LC_EndringsmerkeSti(a.t.LC_GetZozoNavn(a.fil)));
            ASSERT_TRUE(fs::exists(merke));
            verktoy({"rm", merke.string()}, tmp.sti());
            a.opptak.Tom();
            if (enTil) {
                EXPECT_NO_THROW(endreMange(a, 2, 1));
            }
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), "");
            EXPECT_NE(a.opptak.LoggTekst().find("var fjernet av et annet program"), std::string::npos)
                << a.opptak.LoggTekst();
        }
        const std::set<int> endret = fraTil(0, enTil ? 3 : 2);
        const Innhold i = innhold(sti);
        EXPECT_EQ(i.antall, 600);
        EXPECT_EQ(i.endret, endret);
        EXPECT_TRUE(uendrede(lesFil(sti), endret) == uendrede(original, endret));
        EXPECT_TRUE(tilSide(tmp.sti()).empty());
        const std::string naa = lesFil(sti);
        {
            Aapnet b(sti);
            ASSERT_TRUE(b.ok) << b.meldinger();
            b.t.LC_CloseDatafil(b.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(b.meldinger(), "");
        }
        EXPECT_EQ(lesFil(sti), naa);
    }
}

// The reads of a file's bytes while it is watched (inotify), by any process.
class Lesninger {
public:
    explicit Lesninger(const fs::path& fil) : m_Fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_Fd, 0);
        EXPECT_GE(::inotify_add_watch(m_Fd, fil.c_str(), IN_ACCESS), 0);
    }
    ~Lesninger() { ::close(m_Fd); }
    Lesninger(const Lesninger&) = delete;
    Lesninger& operator=(const Lesninger&) = delete;
    int antall()
    {
        alignas(inotify_event) char b[4096];
        for (ssize_t n; (n = ::read(m_Fd, b, sizeof b)) > 0;)
            for (ssize_t p = 0; p < n; p += static_cast<ssize_t>(sizeof(inotify_event) +
                                                                  reinterpret_cast<inotify_event*>(b + p)->len))
                ++m_Antall;
        return m_Antall;
    }

private:
    int m_Fd;
    int m_Antall = 0;
};

// The opening after a crash reads the document's bytes only where its
// status moved: untouched, the pending changes are taken without a read of
// it; touched, its bytes are read to tell that they are those read before.
TEST(GmlEierKrasj, DokumentetLesesBareNaarStatusenFlyttet)
{
    const std::string original = dokument(300);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "uendret");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        endreOgDrep(sti, VERDI);
        if (touch)
            verktoy({"touch", sti.string()}, tmp.sti());
        Lesninger lesninger(sti);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            EXPECT_EQ(a.meldinger(), tattOpp(sti));
            EXPECT_EQ(lesninger.antall() > 0, touch);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        }
        sjekkSkrevet(sti, original, VERDI);
    }
}

// Another program changes only the document's status (touch, touch -a,
// chmod, chown, a hard link, each with the real tool) at each step of an
// opening (the hook's steps: its folders made and removed, its side files
// renamed and removed, on the opening's thread or beside it), in each kind
// of opening: the first, one that takes the work file and index a close
// saved (whose tables move to their own names), and one with a common
// coordinate system (which closes and opens the work file again). The
// document's bytes are those read: the first change is taken without a
// word, and the close writes it into the document.
TEST(GmlEierKrasj, BareStatusEndretIHvertStegAvAapningen)
{
    const std::string original = dokument(30);
    const struct {
        const char* navn;
        int16_t felles;
        bool lagret;
    } aapninger[] = {{"den første åpningen", 0, false},
                     {"fra en lagret indeks", 0, true},
                     {"med felles system", 22, false}};
    const struct {
        const char* navn;
        std::vector<std::string> argv;
        bool rot;
    } verktoyene[] = {{"touch", {"touch"}, false},
                      {"touch -a", {"touch", "-a"}, false},
                      {"chmod 600", {"chmod", "600"}, false},
                      {"chown", {"chown", "1234:1234"}, true},
                      {"ln", {"ln"}, false}};
    for (const auto& ap : aapninger) {
        for (const auto& v : verktoyene) {
            if (v.rot && ::geteuid() != 0)
                continue;
            for (int32_t n = 1;; ++n) {
                const std::string hvor = std::string(ap.navn) + ", " + v.navn + " i steg " + std::to_string(n);
                SCOPED_TRACE(hvor);
                TempKatalog tmp;
                const fs::path sti = tmp / "d.gml";
                skrivFil(sti, original);
                if (ap.lagret) {
                    Aapnet a(sti);
                    ASSERT_TRUE(a.ok) << a.meldinger();
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                }
                // The step may be on the thread that writes the side files.
                std::atomic<bool> kjort{false};
                std::vector<std::string> argv = v.argv;
                argv.push_back(sti.string());
                if (v.navn == std::string("ln"))
                    argv.push_back((tmp / "lenke.gml").string());
                UT_SettSkrivekrok(n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN | UT_STEG_KATALOG), [&] {
                    kjort = true;
                    verktoy(argv, tmp.sti());
                });
                {
                    Aapnet a(sti, LC_IDX_GJENBRUK, ap.felles);
                    UT_SettSkrivefeil({});
                    ASSERT_TRUE(a.ok) << a.meldinger();
                    EXPECT_EQ(a.meldinger(), "");
                    if (!kjort) {
                        // Past the opening's last step: every one was tried.
                        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                        EXPECT_GT(n, 3);
                        break;
                    }
                    endre(a, VERDI);
                    EXPECT_EQ(a.meldinger(), "") << "the first change after the status moved";
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                    EXPECT_EQ(a.meldinger(), "");
                }
                sjekkSkrevet(sti, original, VERDI);
                EXPECT_TRUE(tilSide(tmp.sti()).empty());
                if (HasFailure())
                    return;
                ASSERT_LT(n, 500) << "the opening has no end of steps";
            }
        }
    }
}

// A GML document opened with an index folder set for the base (as the
// editor's set-up gives it), with and without a common coordinate system,
// beside a ZOZO file of the same name in another folder, with a link
// planted where its work folder goes, and with a long name: it opens with
// its work file and index in its own folder under the index folder (the
// ZOZO file's index apart from them), a change is written at the close and
// is there at the next opening; changes pending after a crash are taken by
// the next opening and written by its close. The planted link is removed,
// never followed.
TEST(GmlEierKrasj, MedIndekskatalog)
{
    const std::string original = dokument(30);
    struct Tilfelle {
        const char* navn;
        int16_t felles;
        std::string stamme;
        bool lenke;
    };
    const Tilfelle tilfeller[] = {
        {"uten felles system", 0, "d", false},
        {"med felles system", 22, "d", false},
        {"med en lenke der arbeidsmappen skal være", 22, "d", true},
        {"med et langt navn", 22, std::string(20, 'x') + "æøå" + std::string(194, 'y'), false},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        TempKatalog tmp;
        const fs::path idx = tmp / "idx", sti = tmp / "data" / (tf.stamme + ".gml");
        const fs::path zozoFil = tmp / "zozo" / (tf.stamme + ".sos");
        fs::create_directories(sti.parent_path());
        fs::create_directories(zozoFil.parent_path());
        skrivFil(sti, original);
        skrivFil(zozoFil, zozo({".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØ", "5000 5000"}));
        const fs::path arbeidsmappe = idx / ("_idx_" + tf.stamme + "_gml");
        const fs::path arbeid = arbeidsmappe / (tf.stamme + ".sos");
        const fs::path ute = tmp / "ute";
        if (tf.lenke) {
            fs::create_directories(ute);
            fs::create_directories(idx);
            plantLenke(idx, arbeidsmappe.filename().string(), ute);
        }
        const auto aapne = [&](Aapnet& a) {
            ASSERT_TRUE(a.ok) << a.meldinger() << " status " << a.status;
            EXPECT_EQ(a.fil->ArbeidsNavn, u16(arbeid));
            EXPECT_TRUE(fs::is_regular_file(arbeid));
            EXPECT_TRUE(fs::is_regular_file(arbeidsmappe / ("_idx_" + tf.stamme + "_sos") / "Adm.Idx"));
        };
        {
            Aapnet a(sti, LC_IDX_GJENBRUK, tf.felles, idx);
            aapne(a);
            // The ZOZO file of the same name beside it has an index of its own.
            LC_FILADM* z = nullptr;
            int16_t st = 0;
            ASSERT_EQ(a.t.LC_OpenSos(u16(zozoFil), LC_IDX_GJENBRUK, 0, &z, &st), 1);
            ASSERT_EQ(st, 0);
            ASSERT_EQ(z->lAntGr, 2);
            EXPECT_NE(gruppeTekst(a.t, z, 1).find("Fastmerke"), std::string::npos);
            EXPECT_EQ(a.grupper(), etterEndring(original, 0));
            endre(a, VERDI);
            EXPECT_NE(gruppeTekst(a.t, z, 1).find("Fastmerke"), std::string::npos);
            a.t.LC_CloseDatafil(z, LC_IDX_LAGRE, 1);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), "");
        }
        sjekkSkrevet(sti, original, VERDI);
        EXPECT_EQ(lesFil(zozoFil), zozo({".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØ", "5000 5000"}));
        if (tf.lenke) {
            EXPECT_TRUE(fs::is_empty(ute));
        }
        // Reopened: the change is there; another one is pending when the
        // process is killed, and the next opening takes it.
        ASSERT_EQ(iBarn([&] {
                      Aapnet a(sti, LC_IDX_GJENBRUK, tf.felles, idx);
                      if (!a.ok || a.fil->ArbeidsNavn != u16(arbeid))
                          return 2;
                      if (a.finn("..navn \"Endret Punkt 3\"") < 1)
                          return 4;
                      endre(a, VERDI, "Punkt 4");
                      ::raise(SIGKILL);
                      return 3;
                  }),
                  128 + SIGKILL);
        {
            Aapnet a(sti, LC_IDX_GJENBRUK, tf.felles, idx);
            aapne(a);
            EXPECT_EQ(a.meldinger(), tattOpp(sti));
            EXPECT_GE(a.finn("..navn \"Endret Punkt 4\""), 1);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), tattOpp(sti));
        }
        const std::string d = lesFil(sti);
        EXPECT_NE(d.find(">Endret Punkt 3<"), std::string::npos);
        EXPECT_NE(d.find(">Endret Punkt 4<"), std::string::npos);
        EXPECT_EQ(medlemmer(d).size(), medlemmer(original).size());
        EXPECT_TRUE(tilSide(sti.parent_path()).empty());
        // Nothing of the document's beside the index folder's own folders.
        for (const auto& e : fs::directory_iterator(idx))
            EXPECT_TRUE(e.path() == arbeidsmappe || e.path().filename() == "_idx_" + tf.stamme + "_sos") << e.path();
        if (tf.lenke) {
            EXPECT_TRUE(fs::is_empty(ute));
        }
        if (HasFailure())
            break;
    }
}

// A document's rights and owner through a write-back: mode 600 stays 600,
// and the owner stays (as root: 1234, given before the opening or by chown
// while the document is open), where the new file would take the process's
// mask and owner. The work folder, which holds the document's text, lets
// no one else in either, nor do changes set aside beside the document.
TEST(GmlEierKrasj, RettigheterOgEierBeholdes)
{
    const std::string original = dokument(30);
    struct Tilfelle {
        const char* navn;
        uid_t eier;       // given before the opening (root only; -1: none)
        uid_t chownAapen; // given while it is open (root only; -1: none)
    };
    const Tilfelle tilfeller[] = {
        {"600", static_cast<uid_t>(-1), static_cast<uid_t>(-1)},
        {"600 og eier 1234", 1234, static_cast<uid_t>(-1)},
        {"chown mens det er åpent", static_cast<uid_t>(-1), 1234},
    };
    int hoppet = 0;
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        if ((tf.eier != static_cast<uid_t>(-1) || tf.chownAapen != static_cast<uid_t>(-1)) && ::geteuid() != 0) {
            ++hoppet;
            continue;
        }
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        ASSERT_EQ(::chmod(sti.c_str(), 0600), 0);
        if (tf.eier != static_cast<uid_t>(-1)) {
            ASSERT_EQ(::chown(sti.c_str(), tf.eier, tf.eier), 0);
        }
        struct stat foer {};
        ASSERT_EQ(::stat(sti.c_str(), &foer), 0);
        for (int runde = 0; runde < 2; ++runde) {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            endreMange(a, runde, 1);
            if (runde == 0 && tf.chownAapen != static_cast<uid_t>(-1)) {
                verktoy({"chown", std::to_string(tf.chownAapen) + ":" + std::to_string(tf.chownAapen), sti.string()},
                        tmp.sti());
                foer.st_uid = foer.st_gid = tf.chownAapen;
            }
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), "");
            EXPECT_EQ(innhold(sti).endret, fraTil(0, runde + 1));
            struct stat st {};
            ASSERT_EQ(::stat(sti.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(st.st_uid, foer.st_uid);
            EXPECT_EQ(st.st_gid, foer.st_gid);
            struct stat mappe {};
            ASSERT_EQ(::stat((tmp / "_idx_d_gml").c_str(), &mappe), 0);
            EXPECT_EQ(mappe.st_mode & 0077, 0u);
        }
    }
    {
        // Changes set aside beside a private document are as private.
        SCOPED_TRACE("lagt til side");
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, dokument(300));
        ASSERT_EQ(::chmod(sti.c_str(), 0600), 0);
        Aapnet a(sti);
        ASSERT_TRUE(a.ok) << a.meldinger();
        endreMange(a, 0, 1);
        fs::path lenke;
        annetProgram(REDIGERT_MED_TIDEN, sti, tmp.sti(), lenke);
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        const std::vector<fs::path> satt = tilSide(tmp.sti());
        ASSERT_EQ(satt.size(), 1u) << a.meldinger();
        struct stat st {};
        ASSERT_EQ(::stat(satt[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0077, 0u);
    }
    if (hoppet > 0)
        GTEST_SKIP() << hoppet << " case(s) give an owner, which needs root";
}

// The rename that puts the written document in its place refused, after the
// base's own backup link (which moves the document's status change time)
// and without it: the document stays as it was, the message says the
// changes are kept, and the next opening takes them, saying so (1179, no
// 1168), and writes them; nothing is set aside.
TEST(GmlEierKrasj, NektetOmdopingEtterKopilenken)
{
    const std::string original = dokument(30);
    for (const bool kopi : {true, false}) {
        SCOPED_TRACE(kopi ? "med kopi" : "uten kopi");
        SettGmlValg(u"Lagrekopi", kopi);
        TempKatalog tmp;
        const fs::path sti = tmp / "d.gml";
        skrivFil(sti, original);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok);
            endre(a, VERDI);
            UT_SettSkrivefeil({1, UT_STEG_NAVN, false, EACCES});
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            UT_SettSkrivefeil({});
            EXPECT_NE(a.meldinger().find("Kan ikke erstatte"), std::string::npos) << a.meldinger();
            EXPECT_NE(a.meldinger().find("Endringene er tatt vare på i arbeidsfilen"), std::string::npos)
                << a.meldinger();
        }
        EXPECT_EQ(lesFil(sti), original);
        EXPECT_EQ(fs::exists(tmp / "d_cpy.gml"), kopi);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            EXPECT_EQ(a.meldinger(), tattOpp(sti));
            EXPECT_EQ(a.grupper(), etterEndring(original, VERDI));
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), tattOpp(sti));
        }
        sjekkSkrevet(sti, original, VERDI);
        EXPECT_TRUE(tilSide(tmp.sti()).empty());
    }
    SettGmlValg(u"Lagrekopi", true);
}

// The writer killed at every step of a close (the work file's flush, the
// backup link and the mark's note of the file to come, the rename, the
// folder's flush, the side files and the index after it), with the backup
// copy and without it: nothing is lost and nothing set aside; the next
// opening takes the changes, or finds them in the document, and its close
// leaves the document with them. Killed at every step of a close that sets
// the changes aside (the document changed by another program while open)
// and of an opening after a crash that does so: they are set aside once.
// Killed at every step of a close whose line grew (its group went to the
// end of the text), and then in a session with a new index built from the
// text that changes another feature: the next close writes each change into
// its own feature, whatever the base's backup link did to the document's
// status. Killed at every step of the close of an opening that took three
// changes a crash left pending in a document touched, chmod'ed or linked
// since (its status alone moved): each of the next three openings ends
// with the changes in the document, says nothing, and leaves no temporary
// beside it.
TEST(GmlEierKrasj, DreptIHvertStegAvLukkingen)
{
    const std::string original = dokument(30);
    std::string annet = original;
    annet.replace(annet.find(">Punkt 1<"), 9, ">Punkt Q<");
    enum Hva { LUKKING, LUKKING_SOM_LEGGER_TIL_SIDE, AAPNING_SOM_LEGGER_TIL_SIDE, TO_OKTER, BERORT_MED_VENTENDE };
    struct Tilfelle {
        const char* navn;
        Hva hva;
        bool kopi;
        AnnetProgram status = TOUCH; // what moved the touched document's status
    };
    const Tilfelle tilfeller[] = {
        {"lukking med kopi", LUKKING, true},
        {"lukking uten kopi", LUKKING, false},
        {"lukking som legger til side", LUKKING_SOM_LEGGER_TIL_SIDE, true},
        {"åpning som legger til side", AAPNING_SOM_LEGGER_TIL_SIDE, true},
        {"lukking med en linje som vokser, så en økt med ny indeks, drept", TO_OKTER, true},
        {"ventende endringer i et berørt dokument, med kopi", BERORT_MED_VENTENDE, true},
        {"ventende endringer i et berørt dokument, uten kopi", BERORT_MED_VENTENDE, false},
        {"ventende endringer i et dokument med chmod, med kopi", BERORT_MED_VENTENDE, true, CHMOD},
        {"ventende endringer i et dokument med en lenke, uten kopi", BERORT_MED_VENTENDE, false, LENKE},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        SettGmlValg(u"Lagrekopi", tf.kopi);
        // The work killed at step n: the child's exit status (with n 0, the
        // number of steps it took).
        const auto kjorTil = [&](const fs::path& sti, int32_t n) {
            if (tf.hva == AAPNING_SOM_LEGGER_TIL_SIDE) {
                endreOgDrep(sti, VERDI);
                std::ofstream(sti, std::ios::binary | std::ios::trunc) << annet;
            }
            if (tf.hva == BERORT_MED_VENTENDE) {
                endreMangeOgDrep(sti, 0, 3);
                fs::path lenke;
                annetProgram(tf.status, sti, sti.parent_path(), lenke);
            }
            return iBarn([&] {
                if (tf.hva == AAPNING_SOM_LEGGER_TIL_SIDE)
                    UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                Aapnet a(sti);
                if (!a.ok)
                    return 2;
                if (tf.hva == BERORT_MED_VENTENDE) {
                    UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                } else if (tf.hva != AAPNING_SOM_LEGGER_TIL_SIDE) {
                    endre(a, tf.hva == TO_OKTER ? VERDI | VOKSER : VERDI);
                    if (tf.hva == LUKKING_SOM_LEGGER_TIL_SIDE)
                        std::ofstream(sti, std::ios::binary | std::ios::trunc) << annet;
                    UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                }
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                return n == 0 ? std::min(UT_AntSkrivesteg(), 120) : 3;
            });
        };
        int32_t steg = 0;
        {
            TempKatalog tmp;
            skrivFil(tmp / "d.gml", original);
            steg = kjorTil(tmp / "d.gml", 0);
        }
        ASSERT_GE(steg, tf.hva == LUKKING ? 5 : 1);
        for (int32_t n = 1; n <= steg; ++n) {
            SCOPED_TRACE("drept i steg " + std::to_string(n));
            TempKatalog tmp;
            const fs::path sti = tmp / "d.gml";
            skrivFil(sti, original);
            const int r = kjorTil(sti, n);
            ASSERT_TRUE(r == 128 + SIGKILL || r == 3) << r;
            if (tf.hva == TO_OKTER) {
                // The grown line's group went to the end of the text; the
                // next session's index is built from the text, and it
                // changes another feature before it is killed.
                ASSERT_EQ(iBarn([&] {
                              Aapnet a(sti, LC_IDX_BYGG);
                              if (!a.ok)
                                  return 2;
                              endre(a, VERDI, "Punkt 5");
                              ::raise(SIGKILL);
                              return 3;
                          }),
                          128 + SIGKILL);
            }
            if (tf.hva == BERORT_MED_VENTENDE) {
                // Changes the killed close had not yet written are taken up
                // by the first opening, which says so.
                const bool ventet = innhold(sti).endret != fraTil(0, 3);
                for (int aapning = 1; aapning <= 3; ++aapning) {
                    SCOPED_TRACE("åpning " + std::to_string(aapning));
                    EXPECT_EQ(aapnetOgLukket(sti), aapning == 1 && ventet ? tattOpp(sti) : "");
                    sjekkEndrede(sti, original, 0, 3);
                    EXPECT_TRUE(tilSide(tmp.sti()).empty());
                    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp / "d_tmp.gml")));
                }
                if (HasFailure())
                    break;
                continue;
            }
            const std::string meldinger = aapnetOgLukket(sti);
            const std::vector<fs::path> satt = tilSide(tmp.sti());
            if (tf.hva == LUKKING) {
                EXPECT_EQ(meldinger.find("1168"), std::string::npos) << meldinger;
                EXPECT_TRUE(satt.empty());
                sjekkSkrevet(sti, original, VERDI);
            } else if (tf.hva == TO_OKTER) {
                // Each session's changes in their own features.
                EXPECT_EQ(meldinger, tattOpp(sti));
                EXPECT_TRUE(satt.empty());
                const std::string ny = lesFil(sti);
                const std::vector<std::string> naa = medlemmer(ny);
                EXPECT_EQ(naa.size(), medlemmer(original).size());
                const std::set<std::string> nye(naa.begin(), naa.end());
                for (const std::string& m : medlemmer(original)) {
                    const bool endret = m.find(">Punkt 3<") != std::string::npos ||
                                        m.find(">Punkt 5<") != std::string::npos ||
                                        m.find(">Linje 2<") != std::string::npos;
                    EXPECT_EQ(nye.count(m), endret ? 0u : 1u) << m;
                }
                for (const char* endret : {">Endret Punkt 3<", ">Endret Punkt 5<", " 510045 6610045<"})
                    EXPECT_NE(ny.find(endret), std::string::npos) << endret;
            } else {
                EXPECT_EQ(lesFil(sti), annet);
                ASSERT_EQ(satt.size(), 1u);
                EXPECT_NE(lesFil(satt[0]).find("..navn \"Endret Punkt 3\""), std::string::npos);
            }
            if (HasFailure())
                break;
        }
    }
    SettGmlValg(u"Lagrekopi", true);
}

// The change that finds the document changed by another program (sed -i)
// killed at every step of its write and of the setting aside it then
// makes, held or written at once, with a change made before: the next
// opening reads the document as the other program saved it, and the
// changes are set aside once, with the change before in them, and the
// message of the opening says where when that one set them aside.
TEST(GmlEierKrasj, DreptIHvertStegAvEndringEtterAnnetProgram)
{
    const std::string original = dokument(30);
    for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT}) {
        SCOPED_TRACE(modus == LC_SKRIV_NAA ? "skrevet straks" : "holdt");
        const auto kjorTil = [&](const fs::path& sti, int32_t n) {
            return iBarn([&] {
                Aapnet a(sti);
                if (!a.ok)
                    return 2;
                if (endrePunkt(a, 0, LC_SKRIV_NAA) != 1)
                    return 2;
                fs::path lenke;
                annetProgram(SED_I, sti, sti.parent_path().parent_path(), lenke);
                UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                if (endrePunkt(a, 1, modus) != 0)
                    return 2;
                return n == 0 ? std::min(UT_AntSkrivesteg(), 120) : 3;
            });
        };
        int32_t steg = 0;
        {
            TempKatalog tmp;
            fs::create_directories(tmp / "data");
            skrivFil(tmp / "data" / "d.gml", original);
            steg = kjorTil(tmp / "data" / "d.gml", 0);
        }
        ASSERT_GE(steg, 3);
        for (int32_t n = 1; n <= steg; ++n) {
            SCOPED_TRACE("drept i steg " + std::to_string(n));
            TempKatalog tmp;
            const fs::path mappe = tmp / "data";
            fs::create_directories(mappe);
            const fs::path sti = mappe / "d.gml";
            skrivFil(sti, original);
            const int r = kjorTil(sti, n);
            ASSERT_TRUE(r == 128 + SIGKILL || r == 3) << r;
            const std::string lagret = lesFil(sti);
            ASSERT_NE(lagret.find(">Punkt S<"), std::string::npos);
            const std::string meldinger = aapnetOgLukket(sti);
            EXPECT_TRUE(lesFil(sti) == lagret) << "the other program's save was written over";
            const std::vector<fs::path> satt = tilSide(mappe);
            ASSERT_EQ(satt.size(), 1u) << meldinger;
            EXPECT_NE(lesFil(satt[0]).find("..navn \"Endret Punkt 0\""), std::string::npos);
            if (!meldinger.empty()) {
                EXPECT_NE(meldinger.find("1168:"), std::string::npos) << meldinger;
                EXPECT_EQ(fs::path(stiEtter(meldinger, "er lagt til side som ")), satt[0]) << meldinger;
            }
            EXPECT_FALSE(fs::exists(fs::symlink_status(mappe / "d_tmp.gml")));
            if (HasFailure())
                break;
        }
    }
}

// The work folder on another disk than the document (the base's index
// folder on a small disk of the test's own): the changes are set aside by a
// copy, which takes its name whole, and a close killed at each step of it
// sets them aside once.
TEST(GmlEierKrasj, TilSideFraAnnenDisk)
{
    TempKatalog tmp;
    LitenDisk disk(tmp / "disk", 4096);
    if (!disk.ok())
        GTEST_SKIP() << "no mount of a disk of the test's own here";
    const std::string original = dokument(30);
    std::string annet = original;
    annet.replace(annet.find(">Punkt 1<"), 9, ">Punkt Q<");
    const auto lukk = [&](const fs::path& sti, int32_t n) {
        return iBarn([&] {
            Aapnet a(sti, LC_IDX_GJENBRUK, 0, tmp / "disk" / "idx");
            if (!a.ok)
                return 2;
            endre(a, VERDI);
            std::ofstream(sti, std::ios::binary | std::ios::trunc) << annet;
            UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            return n == 0 ? std::min(UT_AntSkrivesteg(), 120) : 3;
        });
    };
    int32_t steg = 0;
    for (int32_t n = 0; n <= steg; ++n) {
        SCOPED_TRACE("drept i steg " + std::to_string(n));
        const fs::path mappe = tmp / ("d" + std::to_string(n));
        fs::create_directories(mappe);
        fs::remove_all(tmp / "disk" / "idx");
        const fs::path sti = mappe / "d.gml";
        skrivFil(sti, original);
        const int r = lukk(sti, n);
        if (n == 0) {
            steg = r;
            ASSERT_GE(steg, 1);
        } else {
            ASSERT_TRUE(r == 128 + SIGKILL || r == 3) << r;
        }
        {
            Aapnet a(sti, LC_IDX_GJENBRUK, 0, tmp / "disk" / "idx");
            ASSERT_TRUE(a.ok) << a.meldinger();
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        }
        EXPECT_EQ(lesFil(sti), annet);
        const std::vector<fs::path> satt = tilSide(mappe);
        ASSERT_EQ(satt.size(), 1u);
        EXPECT_NE(lesFil(satt[0]).find("..navn \"Endret Punkt 3\""), std::string::npos);
        // A copy, not a link to the work file on the other disk.
        struct stat st {};
        ASSERT_EQ(::stat(satt[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 1u);
        if (HasFailure())
            break;
    }
}

// The first change refused at each step of its write (a failed write, as a
// full disk gives it), written at once or held for a later write: the close
// has no change to write back and says nothing of changes, the next opening
// has none to tell of, and the document stays as it was, the same file.
TEST(GmlEierKrasj, NektetForsteEndringGirIngenVentendeEndringer)
{
    const std::string original = dokument(30);
    struct Tilfelle {
        const char* navn;
        int16_t modus;
    };
    for (const Tilfelle& t : {Tilfelle{"skrevet straks", LC_SKRIV_NAA}, Tilfelle{"skrevet senere", LC_SKRIV_VENT}}) {
        SCOPED_TRACE(t.navn);
        // The write: the change, and a held one written with the others.
        auto skriv = [&t](Aapnet& a) {
            const LC_BGR b{a.fil, a.finn("..navn \"Punkt 3\"")};
            a.t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            a.t.LC_PutGP(u"..navn", u"\"Endret Punkt 3\"", nullptr);
            const int16_t r = a.t.LC_WxGr(t.modus);
            if (t.modus == LC_SKRIV_VENT)
                a.t.LC_SkrivEndrede();
            return r != 0;
        };
        int32_t steg = 0;
        {
            TempKatalog tmp;
            skrivFil(tmp / "d.gml", original);
            Aapnet a(tmp / "d.gml");
            ASSERT_TRUE(a.ok);
            UT_SettSkrivefeil({});
            skriv(a);
            steg = UT_AntSkrivesteg();
            a.t.LC_CloseDatafil(a.fil, LC_IDX_SLETT, 0);
        }
        ASSERT_GE(steg, 5);
        for (int32_t n = 1; n <= steg; ++n) {
            SCOPED_TRACE("feilet steg " + std::to_string(n));
            TempKatalog tmp;
            const fs::path sti = tmp / "d.gml";
            skrivFil(sti, original);
            struct stat foer {};
            ASSERT_EQ(::stat(sti.c_str(), &foer), 0);
            {
                Aapnet a(sti);
                ASSERT_TRUE(a.ok);
                UT_SettSkrivefeil({n, UT_STEG_ALLE, false, ENOSPC});
                bool skrevet = false;
                try {
                    skrevet = skriv(a);
                } catch (const CTirboFilFeil&) {
                }
                UT_SettSkrivefeil({});
                if (skrevet)
                    continue;
                a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                EXPECT_EQ(a.meldinger().find("Endringene er ikke skrevet til dokumentet"), std::string::npos)
                    << a.meldinger();
            }
            EXPECT_EQ(lesFil(sti), original);
            // Not written back: the document is the file it was.
            struct stat etter {};
            ASSERT_EQ(::stat(sti.c_str(), &etter), 0);
            EXPECT_EQ(etter.st_ino, foer.st_ino);
            EXPECT_EQ(etter.st_mtim.tv_sec, foer.st_mtim.tv_sec);
            EXPECT_EQ(etter.st_mtim.tv_nsec, foer.st_mtim.tv_nsec);
            Aapnet a(sti);
            ASSERT_TRUE(a.ok);
            EXPECT_EQ(a.opptak.LoggTekst().find("har endringer som ikke er skrevet"), std::string::npos)
                << a.opptak.LoggTekst();
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(lesFil(sti), original);
        }
    }
}

// tirbovis on a full disk: --endre with a small temporary disk, and --logg
// to a full one, end with a message and a non-zero exit; what it says it
// kept is there afterwards, and it changes no original. Without a mount
// the file size limit stands in for the full disk (a child of the test
// inherits it, with the signal it would send ignored).
TEST(GmlEierKrasj, TirbovisPaaFullDisk)
{
    const std::string tirbovis = std::string(ZS_BINDIR) + "/tirbovis";
    ASSERT_TRUE(fs::exists(tirbovis));
    TempKatalog tmp;
    const fs::path original = tmp / "d.gml";
    const std::string innhold = dokument(1000);
    skrivFil(original, innhold);
    for (const size_t kb : {300u, 1600u, 2000u, 3200u}) {
        SCOPED_TRACE(std::to_string(kb) + " KB");
        LitenDisk disk(tmp / ("disk" + std::to_string(kb)), kb);
        const fs::path ut = tmp / "ut.txt";
        int r = 0;
        {
            std::optional<Filgrense> grense;
            if (disk.ok())
                ::setenv("TMPDIR", (tmp / ("disk" + std::to_string(kb))).c_str(), 1);
            else
                grense.emplace(kb * 1024);
            r = kjor({tirbovis, "--endre", original.string()}, ut);
            ::unsetenv("TMPDIR");
        }
        const std::string tekst = lesFil(ut) + lesFil(ut.string() + ".err");
        EXPECT_EQ(lesFil(original), innhold);
        // A write-back is tried only for changes held, which are kept.
        EXPECT_EQ(tekst.find("Endringene er ikke skrevet til dokumentet"), std::string::npos) << tekst;
        EXPECT_GE(r, 0) << tekst;
        if (tekst.find("med endringen") == std::string::npos) {
            EXPECT_NE(r, 0) << tekst;
        }
        // What it says it kept is there; otherwise its folder is gone.
        const std::string kept = stiEtter(tekst, "er tatt vare på i ");
        if (!kept.empty()) {
            EXPECT_TRUE(fs::exists(kept)) << tekst;
        }
        if (disk.ok() && kept.empty()) {
            for (const auto& f : fs::directory_iterator(tmp / ("disk" + std::to_string(kb))))
                ADD_FAILURE() << f.path() << " left behind\n" << tekst;
        }
    }
    // A log that cannot be written: a message and a non-zero exit.
    const fs::path ut = tmp / "logg.txt";
    const int r = kjor({tirbovis, "--logg", "/dev/full", ZS_TESTDATA "/gmlmelding/Geodetisk.gml"}, ut);
    EXPECT_NE(r, 0);
    EXPECT_NE(lesFil(ut.string() + ".err").find("loggen kunne ikke skrives"), std::string::npos);
}

// tirbovis --endre stopped by SIGTERM, SIGHUP or SIGINT while it works on
// its copies: it ends with a non-zero exit and takes its folder of copies
// with it (each run left one as large as its files); the original is as it
// was. The child is held (SIGSTOP) once its folder is there, so that the
// signal always comes while it works.
TEST(GmlEierKrasj, TirbovisAvbruttAvSignalTarMedSegKopiene)
{
    const std::string tirbovis = std::string(ZS_BINDIR) + "/tirbovis";
    ASSERT_TRUE(fs::exists(tirbovis));
    TempKatalog tmp;
    std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                        "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100000 100000\r\n";
    for (int i = 1; i <= 200000; ++i) {
        const std::string x = std::to_string(i % 90000);
        tekst += ".KURVE " + std::to_string(i) + ":\r\n..OBJTYPE Veg\r\n..NØ\r\n" + x + " 1000\r\n" + x + " 5000\r\n" +
                 x + " 9000\r\n";
    }
    tekst += ".SLUTT\r\n";
    const fs::path original = tmp / "stor.sos";
    skrivFil(original, tekst);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path arbeid = tmp / ("tmp" + std::to_string(signal));
        fs::create_directories(arbeid);
        ::setenv("TMPDIR", arbeid.c_str(), 1);
        const std::string ut = (tmp / "ut.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, ut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, (ut + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argv = {tirbovis, "--endre", original.string()};
        std::vector<char*> a;
        for (auto& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        pid_t pid = 0;
        const int r = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        ::unsetenv("TMPDIR");
        ASSERT_EQ(r, 0);
        int st = 0;
        bool ute = false;
        for (int i = 0; i < 60000 && !ute; ++i) {
            if (::waitpid(pid, &st, WNOHANG) == pid)
                break;
            ute = !fs::is_empty(arbeid);
            if (!ute)
                ::usleep(1000);
        }
        ASSERT_TRUE(ute) << "no folder of copies: " << lesFil(ut + ".err");
        ::kill(pid, SIGSTOP);
        ASSERT_EQ(::waitpid(pid, &st, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(st)) << "ended before the signal: " << lesFil(ut);
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &st, 0), pid);
        const std::string utskrift = lesFil(ut) + lesFil(ut + ".err");
        ASSERT_TRUE(WIFEXITED(st)) << "killed by the signal: " << utskrift;
        EXPECT_NE(WEXITSTATUS(st), 0) << utskrift;
        for (const auto& f : fs::directory_iterator(arbeid))
            ADD_FAILURE() << f.path() << " left behind\n" << utskrift;
        EXPECT_EQ(lesFil(original), tekst);
    }
}

} // namespace
} // namespace gmleier
