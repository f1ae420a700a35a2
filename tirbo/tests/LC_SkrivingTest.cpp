// Writes into a data file's text land whole or not at all: a writer killed
// at random moments, a failure or a stop at every step of a write and of
// the playback of its journal, a full disk; after each, an independent
// reading of the text finds every group in its old or its new version, and
// a base opened on it agrees. A file changed behind the base's back is read
// anew, never through the old index.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_Kataloger.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Journal.h"
#include "AvbruttSkriving.h"
#include "InterruptedWrite.h"
#include "LitenDisk.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// The text's groups without their coordinate name lines, as lesBase has them.
Tekst utenKoordNavn(Tekst t)
{
    for (auto& [k, l] : t.grupper)
        std::erase_if(l, [](const std::string& s) { return s == "..NØ" || s == "..NØH" || s == "..NØD"; });
    return t;
}

// CRC-32 of zip, bit by bit: the journal's checksum, for a journal the test
// writes itself.
uint32_t crc32(const std::string& s)
{
    uint32_t c = ~0u;
    for (const unsigned char b : s) {
        c ^= b;
        for (int i = 0; i < 8; ++i)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// ---------------------------------------------------------------------------
// The generated file and the changes the writer makes.

constexpr int ANT_GRUPPER = 240;
constexpr int SLETTET_SNR = 7;

// Another offset (in hundredths) gives a file of the same size and layout
// with every point moved. blanke: blank lines after each group, as a file
// long edited has them.
std::string lagFil(int antall = ANT_GRUPPER, size_t fyll = 0, int forskyvning = 0, int blanke = 0)
{
    std::vector<std::string> l;
    for (int s = 1; s <= antall; ++s) {
        l.push_back(".KURVE " + std::to_string(s) + ":");
        l.push_back("..OBJTYPE Veg");
        l.push_back("..INFO \"gruppe " + std::to_string(s) + " versjon 0\"");
        l.push_back("..NØ");
        for (int p = 0; p < 3 + s % 7; ++p)
            l.push_back(std::to_string(100000 + forskyvning + s * 10 + p) + " " +
                        std::to_string(200000 + forskyvning + s * 7 - p));
        for (int b = 0; b < blanke; ++b)
            l.push_back(std::string(76, '!'));
    }
    // Room that the text has and the ring buffer has not (blank lines).
    for (size_t n = 0; n < fyll; n += 78)
        l.push_back(std::string(76, '!'));
    return zozo(l);
}

// Group s changed: growing, shrinking, in place, or left as it is.
void endreGruppe(CTirbo& t, int32_t s)
{
    switch (s % 4) {
    case 0: {
        t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld versjon 1 med en mye lengre tekst enn den hadde\"", s), nullptr);
        const int32_t n = t.LC_AntPkt();
        t.LC_AppKoL(4);
        for (int32_t p = 1; p <= 4; ++p)
            t.LC_PutTK(n + p, 3000.0 + s + p, 1000.0 + s - p);
        break;
    }
    case 1:
        t.LC_PutGP(u"..INFO", u"\"kort\"", nullptr);
        t.LC_DelKoL(t.LC_AntPkt(), 1);
        break;
    case 2:
        t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld versjon 2\"", s), nullptr);
        break;
    default:
        break;
    }
}

// What the writer does: every group changed (the head in the middle), a new
// group, one deleted, all written back and the file closed.
void skrivAlt(CTirbo& t, LC_FILADM* f, int16_t modus)
{
    t.LC_SetIdxLagreIntervall(40);
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        les(t, f, nr);
        const int32_t s = t.LC_GetSn();
        if (s == SLETTET_SNR) {
            t.LC_DelGr();
            continue;
        }
        endreGruppe(t, s);
        t.LC_WxGr(modus);
        if (nr == f->lAntGr / 2) {
            les(t, f, 0);
            t.LC_PutGP(u"..MERKNAD", std::u16string(300, u'x'), nullptr);
            t.LC_WxGr(modus);
        }
    }
    LC_BGR ny;
    int32_t snr = 0;
    t.LC_NyGr(f, u".PUNKT", &ny, &snr);
    t.LC_AppKoL(1);
    t.LC_PutTK(1, 1234.0, 5678.0);
    t.LC_WxGr(modus);
    t.LC_SkrivEndrede();
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
}

// Written over the file in place, as an editor that keeps the inode does.
void skrivIPlass(const fs::path& fil, const std::string& bytes)
{
    std::FILE* u = std::fopen(fil.c_str(), "r+b");
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), u), bytes.size());
    std::fclose(u);
}

// The same by a program that puts the file's times back as they were
// (touch -r, through ref): only the status change time tells.
void skrivIPlassMedTidenTilbake(const fs::path& fil, const fs::path& ref, const std::string& bytes)
{
    ASSERT_EQ(kjor({"touch", "-r", fil.string(), ref.string()}), 0);
    skrivIPlass(fil, bytes);
    ASSERT_EQ(kjor({"touch", "-r", ref.string(), fil.string()}), 0);
}

// The record of the file's links beside its index folder, while that is gone.
constexpr const char* LENKER_VED_SIDEN = ".idx_Kart_sos.lenker";

LC_FILADM* aapne(CTirbo& t, const fs::path& fil, int16_t* status = nullptr)
{
    LC_FILADM* f = nullptr;
    int16_t st = 0;
    const int16_t ok = t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
    if (status)
        *status = st;
    return ok ? f : nullptr;
}

class Skriving : public ::testing::Test {
protected:
    void SetUp() override { fil = tmp / "Kart.sos"; }
    // A fresh file of these bytes (and the rights a new file has), with no
    // index or journal.
    void ny(const std::string& innhold)
    {
        std::error_code ec;
        fs::remove_all(tmp / "_idx_Kart_sos", ec);
        fs::remove(tmp / LENKER_VED_SIDEN, ec);
        fs::remove(tmp / "Kart.sos.journal", ec);
        skrivFil(fil, innhold);
        ::chmod(fil.c_str(), 0644);
    }
    std::vector<int32_t> meldinger() const { return opptak.Meldingsnumre(); }
    // A session that only opens the file and closes it, its index saved: the
    // next base reads the groups from that index.
    void lagreIndeks()
    {
        CTirbo t;
        t.LC_CloseDatafil(aapne(t, fil), LC_IDX_LAGRE, 1);
    }
    // A base opened on the file now reads what these bytes hold.
    void nesteLeser(const std::string& bytes, const std::string& hvor)
    {
        CTirbo b;
        LC_FILADM* g = aapne(b, fil);
        ASSERT_NE(g, nullptr) << hvor;
        EXPECT_TRUE(lesBase(b, g).grupper == utenKoordNavn(lesTekst(bytes)).grupper) << hvor;
        b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
    }
    // After the journal is played back, the text is checked on its own, and
    // a base opened on it must hold what the text holds.
    void sjekk(const Tekst& gammel, const Tekst& nyTekst, const std::string& runde)
    {
        std::u16string hva;
        int feil = 0;
        ASSERT_GE(UT_SpillAvJournal(u16(fil), &hva, &feil), 0) << runde;
        const Tekst t = lesTekst(lesFil(fil));
        ASSERT_EQ(gammelEllerNy(t, gammel, nyTekst), "") << runde;
        CTirbo b;
        LC_FILADM* f = aapne(b, fil);
        ASSERT_NE(f, nullptr) << runde;
        EXPECT_EQ(lesBase(b, f).grupper, utenKoordNavn(t).grupper) << runde;
        b.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }

    // A write refused because another program changed the file (its base
    // closed since): the last message is 1092 and says why, the other
    // program's bytes stay, the index is not saved, and the next opening
    // reads them.
    void avvist(const std::string& andres, const std::string& hvor,
                const char* grunn = "er endret av et annet program etter at den ble lest")
    {
        const std::vector<CTirboTjenesterOpptak::Melding> m = opptak.Meldinger();
        ASSERT_FALSE(m.empty()) << hvor;
        EXPECT_EQ(m.back().nr, 1092) << hvor;
        EXPECT_NE(u8(m.back().tekst).find(grunn), std::string::npos)
            << hvor << ": the message says why: " << u8(m.back().tekst);
        EXPECT_TRUE(lesFil(fil) == andres) << hvor;
        EXPECT_FALSE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index not saved";
        nesteLeser(andres, hvor);
    }

    // After a write that failed: no journal is left, the base shows what the
    // file holds (these bytes), the close keeps them, and the next opening is
    // a normal one that agrees.
    void somFilen(CTirbo& t, LC_FILADM* f, const std::string& bytes, const std::string& hvor)
    {
        const Tekst tekst = utenKoordNavn(lesTekst(bytes));
        EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
        EXPECT_EQ(lesBase(t, f).grupper, tekst.grupper) << hvor;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(fil), bytes) << hvor;
        CTirbo b;
        int16_t st = 99;
        LC_FILADM* g = aapne(b, fil, &st);
        ASSERT_NE(g, nullptr) << hvor;
        EXPECT_EQ(st, 0) << hvor;
        EXPECT_EQ(lesBase(b, g).grupper, tekst.grupper) << hvor;
        b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
    }

    // The bytes each write mode gives (by its name), with no other program,
    // when skriv writes a fresh file of these bytes that way.
    template <class Maater, class Skriv>
    std::map<std::string, std::string> utenAndreI(const Maater& maater, const std::string& innhold, const Skriv& skriv)
    {
        std::map<std::string, std::string> bytes;
        for (const auto& sk : maater) {
            ny(innhold);
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            EXPECT_NE(f, nullptr) << sk.navn;
            if (!f)
                return bytes;
            skriv(t, f, sk);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            bytes[sk.navn] = lesFil(fil);
            EXPECT_EQ(tirbotest::meldinger(opptak), "") << sk.navn;
            opptak.Tom();
        }
        return bytes;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
};

// ---------------------------------------------------------------------------

TEST_F(Skriving, DreptVedTilfeldigeTiderGirGammelEllerNyTekst)
{
    const std::string gammelBytes = lagFil();
    const Tekst gammel = lesTekst(gammelBytes);
    ASSERT_EQ(gammel.feil, "");
    const uint32_t frø = 20261230;
    std::mt19937 rng(frø);
    const auto start = std::chrono::steady_clock::now();
    for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT}) {
        // The writer's time uninterrupted, and the text it leaves.
        ny(gammelBytes);
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(iBarn([&] {
                      CTirbo t;
                      skrivAlt(t, aapne(t, fil), modus);
                      return 0;
                  }),
                  0);
        const int64_t varighet =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
        const Tekst nyTekst = lesTekst(lesFil(fil));
        ASSERT_EQ(nyTekst.feil, "");
        ASSERT_EQ(gammelEllerNy(nyTekst, gammel, nyTekst), "");
        ASSERT_FALSE(nyTekst.grupper.count(std::to_string(SLETTET_SNR)));
        ASSERT_NE(nyTekst.grupper.at("HODE"), gammel.grupper.at("HODE"));

        int drept = 0, medJournal = 0;
        for (int runde = 0; runde < 60; ++runde) {
            // A writer timed on a loaded moment can outrun every later kill:
            // the rounds go on past the time limit until one kill landed.
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(25) && runde >= 10 && drept > 0)
                break;
            ny(gammelBytes);
            const int64_t naar = std::uniform_int_distribution<int64_t>(0, varighet)(rng);
            const int r = iBarn(
                [&] {
                    CTirbo t;
                    skrivAlt(t, aapne(t, fil), modus);
                    return 0;
                },
                naar);
            drept += r == 128 + SIGKILL;
            medJournal += fs::exists(tmp / "Kart.sos.journal");
            sjekk(gammel, nyTekst,
                  "seed " + std::to_string(frø) + ", mode " + std::to_string(modus) + ", round " +
                      std::to_string(runde) + ", killed after " + std::to_string(naar) + " us");
            if (HasFatalFailure())
                return;
        }
        EXPECT_GT(drept, 0);
        std::printf("mode %d: %d kills, %d left a journal (writer %lld us)\n", modus, drept, medJournal,
                    static_cast<long long>(varighet));
    }
}

// The writes of the cases, each on a fresh copy of the file.
struct Tilfelle {
    const char* navn;
    std::function<void(CTirbo&, LC_FILADM*)> skriv;
};

const std::vector<Tilfelle>& tilfeller()
{
    static const std::vector<Tilfelle> t = {
        {"a group that grows and moves to the end",
         [](CTirbo& t, LC_FILADM* f) {
             les(t, f, 4);
             endreGruppe(t, 4);
             t.LC_WxGr(LC_SKRIV_NAA);
         }},
        {"a group that shrinks in place",
         [](CTirbo& t, LC_FILADM* f) {
             les(t, f, 5);
             endreGruppe(t, 5);
             t.LC_WxGr(LC_SKRIV_NAA);
         }},
        {"the head grows over the next group",
         [](CTirbo& t, LC_FILADM* f) {
             les(t, f, 0);
             t.LC_PutGP(u"..MERKNAD", std::u16string(300, u'x'), nullptr);
             t.LC_WxGr(LC_SKRIV_NAA);
         }},
        {"a batch of waiting groups and a new one",
         [](CTirbo& t, LC_FILADM* f) {
             t.LC_SetIdxLagreIntervall(1000);
             for (int32_t nr = 1; nr <= 12; ++nr) {
                 les(t, f, nr);
                 endreGruppe(t, nr);
                 t.LC_WxGr(LC_SKRIV_VENT);
             }
             nyttPunkt(t, f, 12.0, 34.0);
             t.LC_SkrivEndrede();
         }},
        {"a deleted group",
         [](CTirbo& t, LC_FILADM* f) {
             les(t, f, 3);
             t.LC_DelGr();
         }},
    };
    return t;
}

// The steps the case's write takes, written once over the file as it is.
int32_t antSteg(const Tilfelle& tf, const fs::path& fil)
{
    CTirbo t;
    LC_FILADM* f = aapne(t, fil);
    UT_SettSkrivefeil({});
    tf.skriv(t, f);
    const int32_t steg = UT_AntSkrivesteg();
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    return steg;
}

// Every step of each write fails in turn: the file is byte for byte as
// before, the failure is reported, the buffer group is as the file has it,
// and the next opening is a normal one.
TEST_F(Skriving, FeilVedHvertStegLaterFilenVaereSomFoer)
{
    const std::string gammelBytes = lagFil(20);
    const Tekst gammel = lesTekst(gammelBytes);
    for (const Tilfelle& tf : tilfeller()) {
        // The number of steps the write takes.
        ny(gammelBytes);
        const int32_t steg = antSteg(tf, fil);
        const std::string nyBytes = lesFil(fil);
        ASSERT_NE(nyBytes, gammelBytes) << tf.navn;
        ASSERT_GE(steg, 3) << tf.navn;
        for (const int feil : {EIO, ENOSPC}) {
            for (int32_t n = 1; n <= steg; ++n) {
                const std::string hvor = std::string(tf.navn) + ", step " + std::to_string(n) + " of " +
                                         std::to_string(steg) + ", error " + std::to_string(feil);
                ny(gammelBytes);
                opptak.Tom();
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr);
                UT_SettSkrivefeil({n, UT_STEG_ALLE, false, feil});
                bool kastet = false;
                try {
                    tf.skriv(t, f);
                } catch (const CTirboFilFeil& e) {
                    kastet = e.nr == 1092;
                }
                UT_SettSkrivefeil({});
                const std::vector<int32_t> m = meldinger();
                EXPECT_TRUE(kastet || std::count(m.begin(), m.end(), 1092) > 0) << hvor;
                EXPECT_EQ(lesFil(fil), gammelBytes) << hvor;
                somFilen(t, f, gammelBytes, hvor);
                if (HasFailure())
                    return;
            }
        }
    }
}

// The writer stops dead at every step in turn, and the opening that plays
// its journal back stops at every step of that too: the file comes back
// byte for byte as it was.
TEST_F(Skriving, StoppVedHvertStegOgIAvspillingen)
{
    const std::string gammelBytes = lagFil(20);
    int avspilt = 0;
    for (const Tilfelle& tf : tilfeller()) {
        ny(gammelBytes);
        const int32_t steg = antSteg(tf, fil);
        const std::string nyBytes = lesFil(fil);
        for (int32_t n = 1; n <= steg; ++n) {
            const std::string hvor = std::string(tf.navn) + ", stopped at step " + std::to_string(n);
            ny(gammelBytes);
            const int r = iBarn([&] {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                UT_SettSkrivefeil({n, UT_STEG_ALLE, true, EIO});
                tf.skriv(t, f);
                return 0;
            });
            ASSERT_EQ(r, 128 + SIGKILL) << hvor;
            if (fs::exists(tmp / "Kart.sos.journal")) {
                // The playback's steps, each stopped in turn, then played whole.
                const fs::path kopi = tmp / "Kopi";
                fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
                const std::string torn = lesFil(fil);
                const std::string journal = lesFil(tmp / "Kart.sos.journal");
                for (int32_t m = 1;; ++m) {
                    skrivFil(fil, torn);
                    skrivFil(tmp / "Kart.sos.journal", journal);
                    const int s = iBarn([&] {
                        UT_SettSkrivefeil({m, UT_STEG_ALLE, true, EIO});
                        CTirbo t;
                        return aapne(t, fil) ? 0 : 1;
                    });
                    if (s != 128 + SIGKILL)
                        break;
                    ASSERT_TRUE(fs::exists(tmp / "Kart.sos.journal")) << hvor << ", playback stopped at " << m;
                    CTirbo t;
                    LC_FILADM* f = aapne(t, fil);
                    ASSERT_NE(f, nullptr) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                    EXPECT_EQ(lesFil(fil), gammelBytes) << hvor << ", playback stopped at " << m;
                    ++avspilt;
                }
            }
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr) << hvor;
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            const std::string etter = lesFil(fil);
            EXPECT_TRUE(etter == gammelBytes || etter == nyBytes) << hvor;
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(avspilt, 0);
}

// Another program's write holds the file's lock from before its journal is
// begun until after it is removed. An opening meanwhile leaves the journal
// alone: one begun (not yet whole) is not removed as torn, and one read while
// the writer still works is not played back over its finished write.
TEST_F(Skriving, JournalEnAnnenSkriverHolderRoresIkke)
{
    const std::string gammelBytes = lagFil(20);
    const Tilfelle& tf = tilfeller().front();
    ny(gammelBytes);
    const int32_t steg = antSteg(tf, fil);
    const std::string nyBytes = lesFil(fil);
    // A whole journal: the writer stopped at its last step.
    std::string journal;
    for (int32_t n = steg; n > 0 && journal.empty(); --n) {
        ny(gammelBytes);
        iBarn([&] {
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            UT_SettSkrivefeil({n, UT_STEG_ALLE, true, EIO});
            tf.skriv(t, f);
            return 0;
        });
        journal = lesFil(tmp / "Kart.sos.journal");
    }
    ASSERT_GE(journal.size(), 48u);
    const fs::path js = tmp / "Kart.sos.journal";
    struct Holder {
        int fd;
        explicit Holder(const fs::path& p) : fd(::open(p.c_str(), O_RDWR)) {}
        ~Holder() { slipp(); }
        bool laas() const { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }
        void slipp()
        {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    };
    {
        // Begun: the head not yet there.
        skrivFil(fil, gammelBytes);
        skrivFil(js, journal.substr(0, 20));
        Holder skriver(fil);
        ASSERT_TRUE(skriver.laas());
        int feil = 0;
        EXPECT_LT(UT_SpillAvJournal(u16(fil), nullptr, &feil), 0);
        EXPECT_EQ(lesFil(js), journal.substr(0, 20));
        EXPECT_EQ(lesFil(fil), gammelBytes);
    }
    {
        // Whole, and the write finishes while the opening waits for the lock.
        skrivFil(fil, nyBytes);
        skrivFil(js, journal);
        Holder skriver(fil);
        ASSERT_TRUE(skriver.laas());
        const int ino = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(ino, 0);
        ASSERT_GE(::inotify_add_watch(ino, js.c_str(), IN_CLOSE_NOWRITE), 0);
        std::atomic<bool> ferdig{false};
        int r = 0;
        std::thread aapning([&] {
            int feil = 0;
            r = UT_SpillAvJournal(u16(fil), nullptr, &feil);
            ferdig = true;
        });
        // Until the opening has read the journal, or has given up.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool lest = false;
        while (!lest && !ferdig && std::chrono::steady_clock::now() < frist) {
            pollfd p{ino, POLLIN, 0};
            lest = ::poll(&p, 1, 20) > 0;
        }
        ::close(ino);
        fs::remove(js);
        skriver.slipp();
        aapning.join();
        EXPECT_LE(r, 0);
        EXPECT_EQ(lesFil(fil), nyBytes);
    }
}

// Another program rewrites the open file in place at the same size: its
// groups shifted by a byte, or one group's name line changed, with a new
// time or with the old time given back (touch -r). No write of the base goes
// over it (1092): not the group written at once or in a batch, not a deleted
// group's blanking, not a job's portion; the other program's bytes stay, and
// the next opening reads them anew.
TEST_F(Skriving, EndretPaaStedetAvAnnetProgramSkrivesIkkeOver)
{
    const std::string gammelBytes = lagFil(20, 400);
    struct Endring {
        const char* navn;
        std::function<std::string(std::string)> gjor;
    };
    const std::vector<Endring> endringer = {
        {"every group after the first shifted by a byte",
         [](std::string t) {
             const size_t info = t.find("..INFO \"gruppe 1 ");
             t.insert(t.find("\r\n", info), " ");
             t.erase(t.rfind('!'), 1);
             return t;
         }},
        {"the serial numbers of groups 4 and 9 swapped",
         [](std::string t) {
             const size_t fire = t.find(".KURVE 4:"), ni = t.find(".KURVE 9:");
             t.replace(fire, 9, ".KURVE 9:");
             t.replace(ni, 9, ".KURVE 4:");
             return t;
         }},
    };
    struct Skriv {
        const char* navn;
        std::function<void(CTirbo&, LC_FILADM*)> gjor;
    };
    const auto voks = [](CTirbo& t, LC_FILADM* f, int32_t nr) {
        les(t, f, nr);
        endreGruppe(t, 4);  // grows: the group goes to the end, its place blanked
    };
    const std::vector<Skriv> skrivinger = {
        {"a group grown, written at once", [&](CTirbo& t, LC_FILADM* f) {
             voks(t, f, 4);
             t.LC_WxGr(LC_SKRIV_NAA);
         }},
        {"a group changed in place, written at once", [&](CTirbo& t, LC_FILADM* f) {
             les(t, f, 4);
             endreGruppe(t, 2);
             t.LC_WxGr(LC_SKRIV_NAA);
         }},
        {"a batch of waiting groups", [&](CTirbo& t, LC_FILADM* f) {
             t.LC_SetIdxLagreIntervall(1000);
             for (int32_t nr = 3; nr <= 6; ++nr) {
                 voks(t, f, nr);
                 t.LC_WxGr(LC_SKRIV_VENT);
             }
             t.LC_SkrivEndrede();
         }},
        {"a deleted group", [&](CTirbo& t, LC_FILADM* f) {
             les(t, f, 4);
             if (!t.LC_DelGr())
                 throw CTirboFilFeil(1092, "not deleted");
         }},
        {"a job's portion", [&](CTirbo& t, LC_FILADM* f) {
             CTirboJobbSkriving jobb(t);
             for (int32_t nr = 3; nr <= 6; ++nr) {
                 voks(t, f, nr);
                 t.LC_WxGr(LC_SKRIV_NAA);
             }
             jobb.Fullfor();
         }},
        // Each deletion refused where the text is found changed, as the
        // other program's change, never as a failed write; the job goes on.
        {"groups deleted in a job's portion", [&](CTirbo& t, LC_FILADM* f) {
             CTirboJobbSkriving jobb(t);
             for (int32_t nr = 3; nr <= 6; ++nr) {
                 les(t, f, nr);
                 t.LC_DelGr();
             }
             jobb.Fullfor();
         }},
    };
    for (const Endring& e : endringer) {
        for (const bool sammeTid : {false, true}) {
            for (const Skriv& sk : skrivinger) {
                const std::string hvor = std::string(e.navn) + (sammeTid ? ", the old time given back, " : ", ") +
                                         sk.navn;
                ny(gammelBytes);
                lagreIndeks();
                opptak.Tom();
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                ASSERT_EQ(kjor({"cp", "-p", fil.string(), (tmp / "Ref.sos").string()}), 0);
                const std::string endret = e.gjor(lesFil(fil));
                ASSERT_EQ(endret.size(), gammelBytes.size()) << hvor;
                skrivIPlass(fil, endret);
                if (sammeTid) {
                    ASSERT_EQ(kjor({"touch", "-r", (tmp / "Ref.sos").string(), fil.string()}), 0);
                }
                bool kastet = false;
                try {
                    sk.gjor(t, f);
                } catch (const CTirboFilFeil& ex) {
                    kastet = ex.nr == 1092;
                }
                const std::vector<int32_t> m = meldinger();
                EXPECT_TRUE(kastet || std::count(m.begin(), m.end(), 1092) > 0) << hvor;
                EXPECT_EQ(tirbotest::meldinger(opptak).find(u8(UT_StrError(EIO))), std::string::npos)
                    << hvor << ": named as another program's change\n" << tirbotest::meldinger(opptak);
                EXPECT_TRUE(lesFil(fil) == endret) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                // Nothing refused is left in the base: its groups are those
                // it read, and the close tries nothing again.
                EXPECT_EQ(lesBase(t, f).grupper, utenKoordNavn(lesTekst(gammelBytes)).grupper) << hvor;
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                EXPECT_EQ(meldinger(), m) << hvor << ": told again at the close";
                EXPECT_TRUE(lesFil(fil) == endret) << hvor;
                // The next opening reads the text the other program left.
                CTirbo b;
                LC_FILADM* g = aapne(b, fil);
                ASSERT_NE(g, nullptr) << hvor;
                EXPECT_EQ(lesBase(b, g).grupper, utenKoordNavn(lesTekst(endret)).grupper) << hvor;
                b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
                if (HasFailure())
                    return;
            }
        }
    }
}

// The ways a job writes the groups it reads back.
struct Skrivemaate {
    const char* navn;
    int16_t modus;
    bool jobb;
};
constexpr Skrivemaate SKRIVEMAATER[] = {
    {"each group written at once", LC_SKRIV_NAA, false},
    {"the pending writes", LC_SKRIV_VENT, false},
    {"a job's portions", LC_SKRIV_NAA, true},
};

// Every group of the file read through the index and written back with its
// ..INFO at version 1 (info, given the serial number), the way sk says;
// underveis runs just before group ved is read, or at the group count before
// the pending writes are written and the job ends. nr is the group in hand
// (the file's group count at the pending writes and the job's end, -1 once
// all is written). Throws what the writes throw.
void skrivAlleTilbake(CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t ved,
                      const std::function<void()>& underveis, int32_t& nr,
                      std::u16string_view info = u"\"gruppe %ld versjon 1\"")
{
    std::optional<CTirboJobbSkriving> jobb;
    if (sk.jobb)
        jobb.emplace(t);
    for (nr = 1; nr < f->lAntGr; ++nr) {
        if (nr == ved)
            underveis();
        les(t, f, nr);
        t.LC_PutGP(u"..INFO", UT_Fmt(info, t.LC_GetSn()), nullptr);
        t.LC_WxGr(sk.modus);
    }
    nr = f->lAntGr;
    if (nr == ved)
        underveis();
    t.LC_SkrivEndrede();
    if (jobb)
        jobb->Fullfor();
    nr = -1;
}

// Refused with 1092 (nr, at kastetVed) at the first write after group ved
// was in hand: that group's, written at once, or the batch's or portion's
// that takes it.
void avvistVedNeste(int32_t nr, int32_t kastetVed, int32_t ved, const Skrivemaate& sk, const std::string& hvor)
{
    EXPECT_EQ(nr, 1092) << hvor;
    EXPECT_GE(kastetVed, ved) << hvor;
    if (sk.modus == LC_SKRIV_NAA && !sk.jobb) {
        EXPECT_EQ(kastetVed, ved) << hvor;
    }
}

// Another program puts a file of the same size and layout (every point
// moved 7 cm) over the open file in place while a job reads every group
// through the index and writes it back: cp -p, tar xf --overwrite, rsync -t
// -I --inplace, and an edit in place whose time touch -r sets back. Inode,
// size and time stay; only the status change time tells. The base refuses
// from the first write after it, with 1092 (a group written at once, the
// pending writes, a job's portion): the other file stays byte for byte, no
// journal is left, the index is not saved, and the next opening reads the
// other file.
TEST_F(Skriving, ErstattetPaaStedetUnderSkrivingSkrivesIkkeOver)
{
    const int antall = 1500;
    const std::string x = lagFil(antall), y = lagFil(antall, 0, 7);
    ASSERT_EQ(x.size(), y.size());
    ASSERT_NE(x, y);
    const fs::path annen = tmp / "Annen.sos";
    // The other file beside, with the open file's time.
    const auto beside = [&](const fs::path& p) {
        fs::create_directories(p.parent_path());
        skrivFil(p, y);
        ASSERT_EQ(kjor({"touch", "-r", fil.string(), p.string()}), 0);
    };
    const struct {
        const char* navn;
        std::function<void()> gjor;
    } erstatninger[] = {
        {"cp -p",
         [&] {
             beside(annen);
             ASSERT_EQ(kjor({"cp", "-p", annen.string(), fil.string()}), 0);
         }},
        {"tar xf --overwrite",
         [&] {
             beside(tmp / "arkiv" / "Kart.sos");
             const std::string a = (tmp / "a.tar").string();
             // The archive keeps the time to the nanosecond.
             ASSERT_EQ(kjor({"tar", "--format=posix", "-cf", a, "-C", (tmp / "arkiv").string(), "Kart.sos"}), 0);
             ASSERT_EQ(kjor({"tar", "-xf", a, "--overwrite", "-C", tmp.sti().string()}), 0);
         }},
        {"rsync -t -I --inplace",
         [&] {
             beside(tmp / "kilde" / "Kart.sos");
             ASSERT_EQ(kjor({"rsync", "-t", "-I", "--inplace", (tmp / "kilde" / "Kart.sos").string(), fil.string()}),
                       0);
         }},
        {"an edit in place of the same size, its time set back with touch -r",
         [&] {
             beside(annen);
             skrivIPlass(fil, y);
             ASSERT_EQ(kjor({"touch", "-r", annen.string(), fil.string()}), 0);
         }},
    };
    constexpr int32_t ERSTATTES = 700;
    for (const auto& e : erstatninger) {
        for (const auto& sk : SKRIVEMAATER) {
            const std::string hvor = std::string(e.navn) + ", " + sk.navn;
            ny(x);
            lagreIndeks();
            opptak.Tom();
            std::string etter;
            int32_t kastetVed = -1, feilnr = 0;
            {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                ASSERT_EQ(f->lAntGr, antall + 1) << hvor;
                t.LC_SetIdxLagreIntervall(100);
                try {
                    skrivAlleTilbake(t, f, sk, ERSTATTES, [&] {
                        struct stat foer {};
                        ASSERT_EQ(::stat(fil.c_str(), &foer), 0);
                        e.gjor();
                        etter = lesFil(fil);
                        struct stat naa {};
                        ASSERT_EQ(::stat(fil.c_str(), &naa), 0);
                        ASSERT_EQ(naa.st_ino, foer.st_ino) << hvor;
                        ASSERT_EQ(naa.st_size, foer.st_size) << hvor;
                        ASSERT_EQ(naa.st_mtim.tv_sec, foer.st_mtim.tv_sec) << hvor;
                        ASSERT_EQ(naa.st_mtim.tv_nsec, foer.st_mtim.tv_nsec) << hvor;
                    }, kastetVed);
                } catch (const CTirboFilFeil& ex) {
                    feilnr = ex.nr;
                }
                if (HasFatalFailure())
                    return;
                avvistVedNeste(feilnr, kastetVed, ERSTATTES, sk, hvor);
                EXPECT_TRUE(lesFil(fil) == y) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            const std::vector<int32_t> m = meldinger();
            EXPECT_GT(std::count(m.begin(), m.end(), 1092), 0) << hvor;
            EXPECT_TRUE(etter == y) << hvor;
            EXPECT_TRUE(lesFil(fil) == y) << hvor;
            EXPECT_FALSE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor;
            // The next opening reads the other file.
            nesteLeser(y, hvor);
            if (HasFailure())
                return;
        }
    }
}

// The text with every group's ..INFO at version v.
std::string medVersjon(std::string t, int v)
{
    for (size_t p = 0; (p = t.find(" versjon 0\"", p)) != std::string::npos; p += 10)
        t[p + 9] = static_cast<char>('0' + v);
    return t;
}

// A snapshot backup's hard link to the open file, into the folder snapshot:
// by ln, by cp -al of the file and its index folder, by rsync -a
// --link-dest of its folder. The snapshot's name of the file.
struct Lenking {
    const char* navn;
    fs::path (*lag)(const fs::path& fil, const fs::path& snapshot);
};
const Lenking LENKINGER[] = {
    {"ln",
     [](const fs::path& fil, const fs::path& snap) {
         fs::create_directories(snap);
         EXPECT_EQ(kjor({"ln", fil.string(), (snap / fil.filename()).string()}), 0);
         return snap / fil.filename();
     }},
    {"cp -al of its folder",
     [](const fs::path& fil, const fs::path& snap) {
         fs::create_directories(snap);
         const fs::path idx = fil.parent_path() / ("_idx_" + fil.stem().string() + "_sos");
         std::vector<std::string> a{"cp", "-al", fil.string()};
         if (fs::exists(idx))
             a.push_back(idx.string());
         a.push_back(snap.string());
         EXPECT_EQ(kjor(a), 0);
         return snap / fil.filename();
     }},
    {"rsync -a --link-dest",
     [](const fs::path& fil, const fs::path& snap) {
         EXPECT_EQ(kjor({"rsync", "-a", "--link-dest=" + fil.parent_path().string(), fil.string(),
                         snap.string() + "/"}),
                   0);
         return snap / fil.filename();
     }},
};

// How many times the log says the file's status was changed by another
// program and its text looked at.
size_t statuslinjer(const CTirboTjenesterOpptak& opptak)
{
    const std::string logg = opptak.LoggTekst();
    size_t n = 0;
    for (size_t p = 0; (p = logg.find("Statusen til", p)) != std::string::npos; ++p)
        ++n;
    return n;
}

// Only the open file's status changes while a job reads its 1,500 groups
// through the index and writes them back: a touch, a chmod, a hard link beside it, a
// snapshot of its folder by cp -al and by rsync --link-dest, a chown (as
// root). Not a byte changed, so every write lands (each group at once, the
// pending writes, a job's portions), the text is looked at once, the file
// keeps the rights and owner the other program gave it (a link is left to
// the snapshot: the file at the name has one name again), and the close
// saves an index the next opening takes. In the base reopened from
// that index the status changes again and a write lands; then another file
// of the same size and time is copied over it (cp -p): that change of the
// bytes is refused with 1092, which says why, and the other file stays.
TEST_F(Skriving, StatusEndretUnderSkrivingSkrivesSomVanlig)
{
    const int antall = 1500;
    const std::string x = lagFil(antall), y = lagFil(antall, 0, 7);
    ASSERT_EQ(x.size(), y.size());
    const auto stat = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(fil.c_str(), &st), 0);
        return st;
    };
    const auto lenker = [&] { return stat().st_nlink; };
    const struct {
        const char* navn;
        bool rot;
        std::function<void(int)> gjor;
        std::function<bool(const struct stat&)> som;
        bool tid = false; // moves the modification time
    } endringer[] = {
        {"touch", false, [&](int) { ASSERT_EQ(kjor({"touch", fil.string()}), 0); },
         [](const struct stat& st) { return (st.st_mode & 07777) == 0644 && st.st_nlink == 1; }, true},
        {"chmod 600", false,
         [&](int gang) { ASSERT_EQ(kjor({"chmod", gang % 2 ? "640" : "600", fil.string()}), 0); },
         [](const struct stat& st) { return (st.st_mode & 07777) == 0600 || (st.st_mode & 07777) == 0640; }},
        {LENKINGER[0].navn, false, [&](int gang) { LENKINGER[0].lag(fil, tmp / ("snap" + std::to_string(gang))); },
         [](const struct stat& st) { return st.st_nlink == 1; }},
        {LENKINGER[1].navn, false, [&](int gang) { LENKINGER[1].lag(fil, tmp / ("snap" + std::to_string(gang))); },
         [](const struct stat& st) { return st.st_nlink == 1; }},
        {LENKINGER[2].navn, false, [&](int gang) { LENKINGER[2].lag(fil, tmp / ("snap" + std::to_string(gang))); },
         [](const struct stat& st) { return st.st_nlink == 1; }},
        {"chown", true, [&](int) { ASSERT_EQ(kjor({"chown", "1234:1234", fil.string()}), 0); },
         [](const struct stat& st) { return st.st_uid == 1234 && st.st_gid == 1234; }},
    };
    constexpr int32_t ENDRES = 700;
    for (const auto& e : endringer) {
        if (e.rot && ::geteuid() != 0)
            GTEST_SKIP() << e.navn << " needs root; the other changes passed";
        // The records read from the text, then taken from the saved index
        // (each looked at before its first write-back).
        for (size_t i = 0; i < 2 * std::size(SKRIVEMAATER); ++i) {
            const Skrivemaate& sk = SKRIVEMAATER[i % std::size(SKRIVEMAATER)];
            const bool fraIndeks = i >= std::size(SKRIVEMAATER);
            const std::string hvor = std::string(e.navn) + ", " + sk.navn + (fraIndeks ? ", from the index" : "");
            ny(x);
            ::chmod(fil.c_str(), 0644);
            for (const char* gammel : {"snap0", "snap1"})
                fs::remove_all(tmp / gammel);
            if (fraIndeks)
                lagreIndeks();
            opptak.Tom();
            {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                ASSERT_EQ(f->lAntGr, antall + 1) << hvor;
                t.LC_SetIdxLagreIntervall(100);
                // Portions small enough that the change comes while one gathers.
                t.LC_SetJobbPorsjon(16384);
                int32_t nr = 0;
                try {
                    skrivAlleTilbake(t, f, sk, ENDRES, [&] {
                        const struct stat foer = stat();
                        e.gjor(0);
                        if (HasFatalFailure())
                            return;
                        const struct stat naa = stat();
                        ASSERT_EQ(naa.st_ino, foer.st_ino) << hvor;
                        ASSERT_EQ(naa.st_size, foer.st_size) << hvor;
                        if (!e.tid) {
                            ASSERT_EQ(naa.st_mtim.tv_nsec, foer.st_mtim.tv_nsec) << hvor;
                        }
                        ASSERT_NE(naa.st_ctim.tv_nsec + naa.st_ctim.tv_sec * 1000000000LL,
                                  foer.st_ctim.tv_nsec + foer.st_ctim.tv_sec * 1000000000LL)
                            << hvor;
                    }, nr);
                } catch (const CTirboFilFeil& ex) {
                    ADD_FAILURE() << hvor << ": group " << nr << " refused with " << ex.nr << "\n"
                                  << tirbotest::meldinger(opptak);
                }
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                EXPECT_EQ(statuslinjer(opptak), 1u) << hvor << ": the text looked at once\n" << opptak.LoggTekst();
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            const Tekst lest = lesTekst(lesFil(fil));
            EXPECT_EQ(lest.feil, "") << hvor;
            EXPECT_TRUE(lest.grupper == lesTekst(medVersjon(x, 1)).grupper) << hvor;
            EXPECT_TRUE(e.som(stat())) << hvor << ": the other program's status kept";
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
            EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index saved";

            // Reopened from that index: the status moves again and a write
            // lands; a copy over it that keeps its time does not.
            opptak.Tom();
            CTirbo b;
            int16_t st = 99;
            LC_FILADM* g = aapne(b, fil, &st);
            ASSERT_NE(g, nullptr) << hvor;
            EXPECT_EQ(st, 0) << hvor;
            EXPECT_TRUE(lesBase(b, g).grupper == utenKoordNavn(lest).grupper) << hvor;
            const nlink_t foerLenker = lenker();
            const struct stat foerEndring = stat();
            e.gjor(1);
            const struct stat etterEndring = stat();
            EXPECT_TRUE(etterEndring.st_ctim.tv_sec != foerEndring.st_ctim.tv_sec ||
                        etterEndring.st_ctim.tv_nsec != foerEndring.st_ctim.tv_nsec)
                << hvor << ": the status moved";
            les(b, g, 1);
            b.LC_PutGP(u"..INFO", u"\"gruppe 1 versjon 2\"", nullptr);
            EXPECT_NO_THROW(b.LC_WxGr(LC_SKRIV_NAA)) << hvor << "\n" << tirbotest::meldinger(opptak);
            EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
            EXPECT_TRUE(e.som(stat())) << hvor;
            EXPECT_GE(lenker(), foerLenker) << hvor;
            EXPECT_NE(lesFil(fil).find("\"gruppe 1 versjon 2\""), std::string::npos) << hvor;
            // Another file of the same size copied over it with its time, or
            // the group about to be written edited in place, its time given
            // back.
            const fs::path annen = tmp / "Annen.sos";
            std::string andres = y;
            if (i % 2) {
                andres = lesFil(fil);
                const size_t p = andres.find("\r\n", andres.find(".KURVE 2:") + 10);
                const size_t tall = andres.find("\r\n", andres.find("..N\xC3\x98", p) + 4) + 2;
                ASSERT_EQ(andres[tall], '1') << hvor;
                andres[tall] = '2';
            }
            skrivFil(annen, andres);
            ASSERT_EQ(kjor({"touch", "-r", fil.string(), annen.string()}), 0);
            if (i % 2) {
                skrivIPlass(fil, andres);
                ASSERT_EQ(kjor({"touch", "-r", annen.string(), fil.string()}), 0);
            } else {
                ASSERT_EQ(kjor({"cp", "-p", annen.string(), fil.string()}), 0);
            }
            int32_t feilnr = 0;
            try {
                les(b, g, 2);
                b.LC_PutGP(u"..INFO", u"\"gruppe 2 versjon 2\"", nullptr);
                b.LC_WxGr(LC_SKRIV_NAA);
            } catch (const CTirboFilFeil& ex) {
                feilnr = ex.nr;
            }
            EXPECT_EQ(feilnr, 1092) << hvor;
            EXPECT_TRUE(lesFil(fil) == andres) << hvor;
            b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
            avvist(andres, hvor);
            if (HasFailure())
                return;
        }
    }
}

// Group nr's ..INFO set to info and written the way sk says: at once, with
// the pending writes, or in a job's portion.
void skrivEn(CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t nr, const std::u16string& info)
{
    std::optional<CTirboJobbSkriving> jobb;
    if (sk.jobb)
        jobb.emplace(t);
    les(t, f, nr);
    t.LC_PutGP(u"..INFO", info, nullptr);
    t.LC_WxGr(sk.modus);
    t.LC_SkrivEndrede();
    if (jobb)
        jobb->Fullfor();
}

// How many times the log says the file was made its own again.
size_t gjortEgen(const CTirboTjenesterOpptak& opptak)
{
    const std::string logg = opptak.LoggTekst();
    size_t n = 0;
    for (size_t p = 0; (p = logg.find("er gjort til sin egen", p)) != std::string::npos; ++p)
        ++n;
    return n;
}

// Whether a copy of the file is left beside it, under a name the durable
// writer gives the files it makes.
bool kopiIgjen(const fs::path& fil)
{
    const std::string start = "." + fil.filename().string() + "~";
    for (const auto& e : fs::directory_iterator(fil.parent_path()))
        if (e.path().filename().string().starts_with(start))
            return true;
    return false;
}

struct stat statAv(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st;
}

// A whole session: the file opened, every group written back the way sk
// says (skrivAlleTilbake), the file closed with its index saved; a write
// refused or a message fails the test. etterAapning runs once it is open.
// How many times the log says the file was made its own in it.
size_t helOkt(const fs::path& fil, CTirboTjenesterOpptak& opptak, const Skrivemaate& sk, const std::string& hvor,
              const std::function<void()>& etterAapning = {})
{
    opptak.Tom();
    CTirbo t;
    LC_FILADM* f = aapne(t, fil);
    EXPECT_NE(f, nullptr) << hvor;
    if (!f)
        return 0;
    if (etterAapning)
        etterAapning();
    t.LC_SetJobbPorsjon(16384);
    int32_t nr = 0;
    try {
        skrivAlleTilbake(t, f, sk, -1, [] {}, nr);
    } catch (const CTirboFilFeil& ex) {
        ADD_FAILURE() << hvor << ": group " << nr << " refused with " << ex.nr << "\n" << tirbotest::meldinger(opptak);
    }
    EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    return gjortEgen(opptak);
}

// A snapshot backup links the open file while a job reads its 1,500 groups
// through the index and writes them back (ln, cp -al of its folder, rsync
// -a --link-dest), between two writes, just before a write's bytes go in
// (its journal on the disk) or after the base's last look before them, in
// each write mode. The file is made its own before the base's next byte
// goes in, once: every write lands in the file at its name, the snapshot
// keeps the file byte for byte as it was at the link (the old file, with
// one name now), or as the write whose bytes were going in left it (the
// link moved no time the base could tell from that write's), the file at
// the name keeps its rights and owner and has one name, no journal or copy
// is left, and the close saves an index the next opening takes. A second
// snapshot in the base reopened from that index is left alone in the same
// way.
TEST_F(Skriving, LenketUnderSkrivingLarLenkenBeholdeFilen)
{
    const int antall = 1500;
    const std::string x = lagFil(antall);
    const struct {
        const char* navn;
        // The step of the write the link comes just before (UT_SettSkrivekrok);
        // none: between two writes.
        uint8_t steg;
        int32_t n;
        // The bytes of the write in progress go into both names.
        bool skrivingenMed;
    } momenter[] = {{"between two writes", 0, 0, false},
                    {"just before a write's bytes go in", UT_STEG_SYNK, 2, false},
                    // The journal's one write, then the first into the file.
                    {"after the last look before a write's first byte", UT_STEG_SKRIV, 2, true}};
    constexpr int32_t LENKES = 700;
    for (const Lenking& l : LENKINGER) {
        for (const Skrivemaate& sk : SKRIVEMAATER) {
            for (const auto& mo : momenter) {
                const std::string hvor = std::string(l.navn) + ", " + sk.navn + ", " + mo.navn;
                ny(x);
                ::chmod(fil.c_str(), 0640);
                fs::remove_all(tmp / "snap");
                fs::remove_all(tmp / "snap2");
                opptak.Tom();
                fs::path kopi;
                std::string vedLenke;
                struct stat foer {};
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t, fil);
                    ASSERT_NE(f, nullptr) << hvor;
                    ASSERT_EQ(f->lAntGr, antall + 1) << hvor;
                    t.LC_SetIdxLagreIntervall(100);
                    // Portions small enough that the link comes while one gathers.
                    t.LC_SetJobbPorsjon(16384);
                    const auto lenk = [&] {
                        foer = statAv(fil);
                        vedLenke = lesFil(fil);
                        kopi = l.lag(fil, tmp / "snap");
                        // The file as the write in progress leaves it, at the
                        // next step that writes (the next write's journal, or
                        // the copy that makes the file its own).
                        if (mo.skrivingenMed)
                            UT_SettSkrivekrok(1, UT_STEG_SKRIV, [&] { vedLenke = lesFil(fil); });
                    };
                    int32_t nr = 0;
                    try {
                        skrivAlleTilbake(t, f, sk, LENKES, [&] {
                            if (mo.steg != 0)
                                UT_SettSkrivekrok(mo.n, mo.steg, lenk);
                            else
                                lenk();
                        }, nr);
                    } catch (const CTirboFilFeil& ex) {
                        ADD_FAILURE() << hvor << ": group " << nr << " refused with " << ex.nr << "\n"
                                      << tirbotest::meldinger(opptak);
                    }
                    UT_SettSkrivefeil({});
                    if (HasFatalFailure())
                        return;
                    ASSERT_FALSE(kopi.empty()) << hvor << ": the snapshot was made";
                    EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                    EXPECT_EQ(gjortEgen(opptak), 1u) << hvor << "\n" << opptak.LoggTekst();
                    // A bit the saved index keeps, and the next opening finds.
                    t.LI_SetBtNr(f, 2, 30);
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                const std::string etter = lesFil(fil);
                const Tekst lest = lesTekst(etter);
                EXPECT_EQ(lest.feil, "") << hvor;
                EXPECT_TRUE(lest.grupper == lesTekst(medVersjon(x, 1)).grupper)
                    << hvor << ": every write in the file at its name";
                EXPECT_TRUE(lesFil(kopi) == vedLenke)
                    << hvor << ": the snapshot as the file was at the link, or as the write going in left it";
                EXPECT_NE(vedLenke, etter) << hvor;
                const struct stat naa = statAv(fil), snapshot = statAv(kopi);
                EXPECT_EQ(snapshot.st_ino, foer.st_ino) << hvor << ": the snapshot's is the old file";
                EXPECT_EQ(snapshot.st_nlink, 1u) << hvor;
                EXPECT_NE(naa.st_ino, foer.st_ino) << hvor;
                EXPECT_EQ(naa.st_nlink, 1u) << hvor;
                EXPECT_EQ(naa.st_mode & 07777, 0640u) << hvor;
                EXPECT_EQ(naa.st_uid, foer.st_uid) << hvor;
                EXPECT_EQ(naa.st_gid, foer.st_gid) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                EXPECT_FALSE(kopiIgjen(fil)) << hvor;
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index saved";

                // Reopened from that index, and a second snapshot.
                opptak.Tom();
                CTirbo b;
                int16_t st = 99;
                LC_FILADM* g = aapne(b, fil, &st);
                ASSERT_NE(g, nullptr) << hvor;
                EXPECT_EQ(st, 0) << hvor;
                EXPECT_NE(b.LI_GetBtNr(g, 2, 30), 0) << hvor << ": the saved index taken";
                EXPECT_TRUE(lesBase(b, g).grupper == utenKoordNavn(lest).grupper) << hvor;
                const fs::path kopi2 = l.lag(fil, tmp / "snap2");
                EXPECT_NO_THROW(skrivEn(b, g, sk, 1, u"\"gruppe 1 versjon 2\""))
                    << hvor << "\n" << tirbotest::meldinger(opptak);
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                EXPECT_EQ(gjortEgen(opptak), 1u) << hvor;
                EXPECT_TRUE(lesFil(kopi2) == etter) << hvor << ": the second snapshot as the file was at it";
                EXPECT_NE(lesFil(fil).find("\"gruppe 1 versjon 2\""), std::string::npos) << hvor;
                EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
                EXPECT_EQ(statAv(fil).st_mode & 07777, 0640u) << hvor;
                b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor;
                EXPECT_FALSE(kopiIgjen(fil)) << hvor;
                if (HasFailure())
                    return;
            }
        }
    }
}

// A file the user had linked already when the base first met it (ln, cp
// -al of its folder, rsync --link-dest) is written through, as the user
// asked, in each write mode: linked before any base opened it, and linked
// beside an index of an earlier version, which holds no record of the
// file's links (cp -al takes that index too). Every write in the one file
// both names show, its links as they were, and the index saved; the next
// session, reopened from that index, writes through as well.
// Another program's touch -a, chmod or chown between two writes is told as
// a moved status and nothing else: a file of one name gets no word of a
// link, and a file with a second name of the user's, which the first write
// after that makes its own (the base cannot tell the user's names from a
// snapshot's then), is told so in words, never as a link another program
// gave it.
TEST_F(Skriving, StatusEndretSiesIkkeSomLenke)
{
    const std::string x = lagFil(50);
    const struct {
        const char* navn;
        std::vector<std::string> argv;
        bool rot;
    } endringer[] = {
        {"touch -a", {"touch", "-a"}, false},
        {"chmod", {"chmod", "600"}, false},
        {"chown", {"chown", "1234:1234"}, true},
    };
    for (const auto& e : endringer) {
        if (e.rot && ::geteuid() != 0)
            continue;
        for (const bool flereNavn : {false, true}) {
            const std::string hvor = std::string(e.navn) + (flereNavn ? ", a second name of the user's" : "");
            ny(x);
            fs::remove(tmp / "Annet.sos");
            if (flereNavn)
                fs::create_hard_link(fil, tmp / "Annet.sos");
            opptak.Tom();
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr) << hvor;
            les(t, f, 1);
            t.LC_PutGP(u"..INFO", u"\"en\"", nullptr);
            t.LC_WxGr(LC_SKRIV_NAA);
            std::vector<std::string> argv = e.argv;
            argv.push_back(fil.string());
            ASSERT_EQ(kjor(argv), 0) << hvor;
            les(t, f, 2);
            t.LC_PutGP(u"..INFO", u"\"to\"", nullptr);
            EXPECT_NO_THROW(t.LC_WxGr(LC_SKRIV_NAA)) << hvor << "\n" << tirbotest::meldinger(opptak);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            const std::string logg = opptak.LoggTekst();
            EXPECT_NE(logg.find("Statusen til"), std::string::npos) << hvor << "\n" << logg;
            EXPECT_EQ(logg.find("lenke til"), std::string::npos) << hvor << ": no link was made\n" << logg;
            EXPECT_EQ(logg.find("har flere navn") != std::string::npos, flereNavn) << hvor << "\n" << logg;
            EXPECT_NE(lesFil(fil).find("\"to\""), std::string::npos) << hvor;
        }
    }
}

TEST_F(Skriving, LenketFoerLesingSkrivesGjennom)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    for (const bool eldreIndeks : {false, true}) {
        for (const Lenking& l : LENKINGER) {
            for (const Skrivemaate& sk : SKRIVEMAATER) {
                const std::string hvor = std::string(l.navn) + ", " + sk.navn +
                                         (eldreIndeks ? ", beside an index of an earlier version" : ", no index");
                ny(x);
                fs::remove_all(tmp / "snap");
                if (eldreIndeks) {
                    lagreIndeks();
                    ASSERT_TRUE(fs::remove(tmp / "_idx_Kart_sos" / "Lenker.Idx")) << hvor;
                }
                const fs::path kopi = l.lag(fil, tmp / "snap");
                const struct stat foer = statAv(fil);
                ASSERT_EQ(foer.st_nlink, 2u) << hvor;
                for (int okt = 1; okt <= 2; ++okt) {
                    const std::string hvorOkt = hvor + ", session " + std::to_string(okt);
                    EXPECT_EQ(helOkt(fil, opptak, sk, hvorOkt), 0u) << hvorOkt;
                    EXPECT_TRUE(lesTekst(lesFil(fil)).grupper == lesTekst(medVersjon(x, 1)).grupper) << hvorOkt;
                    EXPECT_TRUE(lesFil(kopi) == lesFil(fil)) << hvorOkt << ": both names show the change";
                    const struct stat naa = statAv(fil);
                    EXPECT_EQ(naa.st_ino, foer.st_ino) << hvorOkt;
                    EXPECT_EQ(statAv(kopi).st_ino, foer.st_ino) << hvorOkt;
                    EXPECT_EQ(naa.st_nlink, 2u) << hvorOkt;
                    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvorOkt;
                    EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvorOkt;
                    if (HasFailure())
                        return;
                }
            }
        }
    }
}

// A file with a second name of the user's own from before the base first
// met it, in each write mode: a write goes through both names, as the user
// asked; then a snapshot links it while it is open (ln, cp -al of its
// folder, rsync -a --link-dest), and the next write makes the file its own
// (once), though it had more than one name: the write lands at the name,
// and the snapshot and the user's other name keep the file as it was at the
// link. So too where the user's other name was removed before the link (a
// snapshot rotated: the count of names is what it was).
TEST_F(Skriving, EgetNavnOgLenketUnderSkrivingGjoresEgen)
{
    const std::string x = lagFil(300);
    const fs::path egen = tmp / "Eget navn.sos";
    for (const bool borte : {false, true}) {
        for (const Lenking& l : LENKINGER) {
            for (const Skrivemaate& sk : SKRIVEMAATER) {
                const std::string hvor = std::string(l.navn) + ", " + sk.navn +
                                         (borte ? ", the user's name removed before the link" : "");
                ny(x);
                fs::remove(egen);
                fs::remove_all(tmp / "snap");
                fs::create_hard_link(fil, egen);
                opptak.Tom();
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                EXPECT_NO_THROW(skrivEn(t, f, sk, 1, u"\"gruppe 1 versjon 1\"")) << hvor;
                EXPECT_TRUE(lesFil(egen) == lesFil(fil)) << hvor << ": written through";
                const std::string vedLenke = lesFil(fil);
                // Removed, the count is as it was once the snapshot links it.
                if (borte)
                    fs::remove(egen);
                const fs::path kopi = l.lag(fil, tmp / "snap");
                EXPECT_NO_THROW(skrivEn(t, f, sk, 2, u"\"gruppe 2 versjon 1\"")) << hvor;
                EXPECT_NO_THROW(skrivEn(t, f, sk, 3, u"\"gruppe 3 versjon 1\"")) << hvor;
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                EXPECT_EQ(gjortEgen(opptak), 1u) << hvor << "\n" << opptak.LoggTekst();
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                const std::string etter = lesFil(fil);
                EXPECT_NE(etter.find("\"gruppe 3 versjon 1\""), std::string::npos) << hvor;
                EXPECT_TRUE(lesFil(kopi) == vedLenke) << hvor << ": the snapshot as it was at the link";
                EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
                if (!borte) {
                    EXPECT_TRUE(lesFil(egen) == vedLenke) << hvor << ": the user's other name with it";
                    EXPECT_EQ(statAv(kopi).st_ino, statAv(egen).st_ino) << hvor;
                }
                EXPECT_FALSE(kopiIgjen(fil)) << hvor;
                if (HasFailure())
                    return;
            }
        }
    }
}

// The bytes of every file under the folder, by its path there.
std::map<std::string, std::string> innholdAv(const fs::path& mappe)
{
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(mappe))
        if (e.is_regular_file())
            m[fs::relative(e.path(), mappe).string()] = lesFil(e.path());
    return m;
}

// Stops an opening at its reading's first question whether to stop.
struct StoppVedForsteSporsmaal : CTirboMsgHandler {
    StoppVedForsteSporsmaal() { m_ucCancel = 1; }
    int16_t Cancel() override { return 1; }
};

// A snapshot backup links the file between two sessions (ln, cp -al of its
// folder with its index, rsync -a --link-dest), while no base holds it. The
// base that held it last kept the names it had, beside the file across
// whatever removed the index: its index saved; tirbovis's plain look, whose
// end deletes the index (after a session and as the first look); a close
// that deleted the index and the exit's "Slett indeksfiler", which takes
// the run's index folders (of a file closed with its index deleted, and of
// one closed earlier with it kept); a file with a second name of the
// user's own from before the base first met it, whose new name is the
// snapshot's too, also where that name, or a snapshot from before the base
// met the file, was removed before the link (a snapshot rotated: the count
// of names is as the base left it, only the status change time moved). The next session takes the new name for a snapshot's:
// its first write makes the file its own (once), every write of that
// session (each write mode) lands at the name, and the snapshot keeps byte
// for byte what it took, the index files it linked too (the user's own
// other name stays with it); so too after an opening stopped while it built
// the index anew (the link moved the file's status change time, so that the
// index is not taken). The file has one name and its rights, the index is
// saved and taken at the next session, whose write makes no copy; a second
// snapshot before a third session is left alone in the same way.
TEST_F(Skriving, LenketMellomOkterLarLenkenBeholdeFilen)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    const std::string tirbovis = std::string(ZS_BINDIR) + "/tirbovis";
    ASSERT_TRUE(fs::exists(tirbovis));
    const fs::path egen = tmp / "Eget navn.sos";
    enum class Foer { Lagret, Stoppet, Tirbovis, TirbovisForst, SlettIndeks, SlettKjoringens, EgetNavn, EgetNavnBorte,
                      ForrigeBorte };
    const struct {
        const char* navn;
        Foer foer;
    } tilfeller[] = {
        {"its index saved", Foer::Lagret},
        {"after an opening stopped", Foer::Stoppet},
        {"tirbovis after a session", Foer::Tirbovis},
        {"tirbovis as the first look", Foer::TirbovisForst},
        {"closed with Slett indeksfiler", Foer::SlettIndeks},
        {"its index kept, then the exit's Slett indeksfiler", Foer::SlettKjoringens},
        {"a second name of the user's own", Foer::EgetNavn},
        {"a second name of the user's own removed before", Foer::EgetNavnBorte},
        {"a snapshot from before the base met it removed before", Foer::ForrigeBorte},
    };
    for (const auto& tf : tilfeller) {
        for (const Lenking& l : LENKINGER) {
            for (const Skrivemaate& sk : SKRIVEMAATER) {
                const std::string hvor = std::string(l.navn) + ", " + sk.navn + ", " + tf.navn;
                ny(x);
                ::chmod(fil.c_str(), 0640);
                for (const char* gammel : {"snap", "snap2"})
                    fs::remove_all(tmp / gammel);
                fs::remove(egen);
                switch (tf.foer) {
                case Foer::Lagret:
                case Foer::Stoppet:
                    lagreIndeks();
                    break;
                case Foer::Tirbovis:
                    lagreIndeks();
                    [[fallthrough]];
                case Foer::TirbovisForst:
                    ASSERT_EQ(kjor({tirbovis, fil.string()}, tmp / "tirbovis.txt"), 0) << hvor;
                    break;
                case Foer::SlettIndeks:
                case Foer::SlettKjoringens: {
                    LI_SlettLagedeKataloger();
                    CTirbo t;
                    t.LC_CloseDatafil(aapne(t, fil), tf.foer == Foer::SlettIndeks ? LC_IDX_SLETT : LC_IDX_LAGRE, 1);
                    LI_SlettLagedeKataloger();
                    break;
                }
                case Foer::EgetNavn:
                    fs::create_hard_link(fil, egen);
                    lagreIndeks();
                    break;
                case Foer::EgetNavnBorte:
                case Foer::ForrigeBorte:
                    // The count is as the base last saw it: one name gone,
                    // one gained.
                    if (tf.foer == Foer::EgetNavnBorte)
                        fs::create_hard_link(fil, egen);
                    else
                        l.lag(fil, tmp / "snap");
                    lagreIndeks();
                    if (tf.foer == Foer::EgetNavnBorte)
                        fs::remove(egen);
                    else
                        fs::remove_all(tmp / "snap");
                    break;
                }
                const bool slettet = tf.foer != Foer::Lagret && tf.foer != Foer::Stoppet && tf.foer != Foer::EgetNavn &&
                                     tf.foer != Foer::EgetNavnBorte && tf.foer != Foer::ForrigeBorte;
                EXPECT_EQ(fs::exists(tmp / "_idx_Kart_sos"), !slettet) << hvor;
                EXPECT_EQ(fs::exists(tmp / LENKER_VED_SIDEN), slettet) << hvor << ": the record beside it";
                const nlink_t egne = tf.foer == Foer::EgetNavn ? 2 : 1;
                const fs::path kopi = l.lag(fil, tmp / "snap");
                ASSERT_EQ(statAv(fil).st_nlink, egne + 1) << hvor;
                const std::map<std::string, std::string> tatt = innholdAv(tmp / "snap");
                if (tf.foer == Foer::Stoppet) {
                    CTirbo t;
                    StoppVedForsteSporsmaal stopp;
                    t.LC_SetMsgHandler(&stopp);
                    LC_FILADM* f = nullptr;
                    int16_t st = 0;
                    ASSERT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st), 0) << hvor;
                    ASSERT_EQ(st, LC_APNE_LESEFEIL) << hvor;
                    t.LC_SetMsgHandler(nullptr);
                }
                EXPECT_EQ(helOkt(fil, opptak, sk, hvor), 1u) << hvor << ": made its own once\n" << opptak.LoggTekst();
                const std::string etter = lesFil(fil);
                EXPECT_TRUE(lesTekst(etter).grupper == lesTekst(medVersjon(x, 1)).grupper) << hvor;
                EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot keeps its bytes";
                EXPECT_TRUE(innholdAv(tmp / "snap") == tatt) << hvor << ": and every file it took";
                EXPECT_NE(statAv(fil).st_ino, statAv(kopi).st_ino) << hvor;
                EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
                EXPECT_EQ(statAv(kopi).st_nlink, egne) << hvor;
                if (tf.foer == Foer::EgetNavn) {
                    EXPECT_EQ(statAv(egen).st_ino, statAv(kopi).st_ino) << hvor << ": the user's name with it";
                }
                EXPECT_EQ(statAv(fil).st_mode & 07777, 0640u) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                EXPECT_FALSE(kopiIgjen(fil)) << hvor;
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index saved";
                EXPECT_FALSE(fs::exists(tmp / LENKER_VED_SIDEN)) << hvor << ": the record in the index folder";

                // The next session takes the index and writes in place; a second
                // snapshot before the one after is a snapshot's too.
                for (int okt = 3; okt <= 4; ++okt) {
                    const std::string hvorOkt = hvor + ", session " + std::to_string(okt);
                    fs::path kopi2;
                    std::map<std::string, std::string> tatt2;
                    const std::string foer = lesFil(fil);
                    if (okt == 4) {
                        kopi2 = l.lag(fil, tmp / "snap2");
                        tatt2 = innholdAv(tmp / "snap2");
                    }
                    opptak.Tom();
                    CTirbo t;
                    int16_t st = 99;
                    LC_FILADM* f = aapne(t, fil, &st);
                    ASSERT_NE(f, nullptr) << hvorOkt;
                    EXPECT_EQ(st, 0) << hvorOkt;
                    EXPECT_NO_THROW(skrivEn(t, f, sk, okt, UT_Fmt(u"\"gruppe %d versjon %d\"", okt, okt)))
                        << hvorOkt << "\n" << tirbotest::meldinger(opptak);
                    EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvorOkt;
                    EXPECT_EQ(gjortEgen(opptak), okt == 4 ? 1u : 0u) << hvorOkt;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                    EXPECT_NE(lesFil(fil).find(u8(UT_Fmt(u"\"gruppe %d versjon %d\"", okt, okt))), std::string::npos)
                        << hvorOkt;
                    EXPECT_TRUE(lesFil(kopi) == x) << hvorOkt;
                    EXPECT_TRUE(innholdAv(tmp / "snap") == tatt) << hvorOkt;
                    if (okt == 4) {
                        EXPECT_TRUE(lesFil(kopi2) == foer) << hvorOkt;
                        EXPECT_TRUE(innholdAv(tmp / "snap2") == tatt2) << hvorOkt;
                    }
                    EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvorOkt;
                    EXPECT_FALSE(kopiIgjen(fil)) << hvorOkt;
                    if (HasFailure())
                        return;
                }
            }
        }
    }
}

// The first opening after a snapshot linked the file between sessions (ln,
// cp -al of its folder, rsync -a --link-dest, one each step in turn) builds
// the index anew (the link moved the file's status change time); it is
// killed at each step of that (the old index folder's files and the folder
// removed, the new one made, the record of the file's links moved beside
// it and back), and each such step fails in turn (EIO), the write modes in
// turn. The record outlives it: the next session makes the file its own at
// its first write (once), every write lands at the name, the snapshot keeps
// byte for byte what it took, and no record is left beside the index folder.
TEST_F(Skriving, LenketMellomOkterOmbyggingDreptEllerFeiletBeholderLenkene)
{
    const std::string x = lagFil(300);
    const fs::path snap = tmp / "snap";
    // The steps the killed openings took, which the failed ones go through.
    int32_t steg = 0;
    for (const bool drept : {true, false}) {
        for (int32_t n = 1;; ++n) {
            const Lenking& l = LENKINGER[static_cast<size_t>(n) % std::size(LENKINGER)];
            const Skrivemaate& sk = SKRIVEMAATER[static_cast<size_t>(n) % std::size(SKRIVEMAATER)];
            const std::string hvor = std::string(l.navn) + ", " + sk.navn + (drept ? ", killed" : ", failed") +
                                     " at step " + std::to_string(n) + " of the rebuild";
            ny(x);
            fs::remove_all(snap);
            lagreIndeks();
            const fs::path kopi = l.lag(fil, snap);
            const std::map<std::string, std::string> tatt = innholdAv(snap);
            const auto aapning = [&] {
                CTirbo t;
                UT_SettSkrivefeil({n, UT_STEG_KATALOG, drept, EIO});
                LC_FILADM* f = aapne(t, fil);
                UT_SettSkrivefeil({});
                if (f)
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                return 0;
            };
            bool rammet = true;
            if (drept) {
                const int r = iBarn(aapning);
                ASSERT_TRUE(r == 128 + SIGKILL || r == 0) << hvor << ": " << r;
                rammet = r != 0;
            } else {
                opptak.Tom();
                aapning();
                rammet = n <= steg;
            }
            if (!rammet) {
                if (drept)
                    steg = n - 1;
                break;
            }
            EXPECT_EQ(helOkt(fil, opptak, sk, hvor), 1u) << hvor << ": made its own once\n" << opptak.LoggTekst();
            EXPECT_TRUE(lesTekst(lesFil(fil)).grupper == lesTekst(medVersjon(x, 1)).grupper) << hvor;
            EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot keeps its bytes";
            EXPECT_TRUE(innholdAv(snap) == tatt) << hvor << ": and every file it took";
            EXPECT_NE(statAv(fil).st_ino, statAv(kopi).st_ino) << hvor;
            EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
            EXPECT_FALSE(kopiIgjen(fil)) << hvor;
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
            EXPECT_FALSE(fs::exists(tmp / LENKER_VED_SIDEN)) << hvor;
            if (HasFailure())
                return;
            ASSERT_LT(n, 200) << "the rebuild has no end of steps";
        }
        // The old folder's files and the folder, the new one, the record out and in.
        EXPECT_GE(steg, 5) << (drept ? "killed" : "failed");
    }
}

// The copy that makes a linked file its own cannot be made: each step of a
// write just after a snapshot's ln fails in turn (the write-fault hook: the
// copy's write, its flush, its rename, then the folder's flush and the
// journaled write), in each write mode, and the copy runs into a full disk
// (a small tmpfs filled). A failure of the copy refuses the write with
// 1092, which gives the reason: nothing is written, the file and the
// snapshot are byte for byte as they were (one file still), no journal or
// copy is left, and the base shows what the file holds. The next write (the
// disk free again) makes the file its own and lands.
TEST_F(Skriving, LenketKopiSomFeilerAvviserSkrivingen)
{
    const std::string x = lagFil(20);
    const std::u16string info = u"\"gruppe 3 versjon 1\"";
    const fs::path snap = tmp / "snap";
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        // The steps the write takes, and the file it gives.
        int32_t steg = 0;
        ny(x);
        fs::remove_all(snap);
        {
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr);
            LENKINGER[0].lag(fil, snap);
            UT_SettSkrivefeil({});
            skrivEn(t, f, sk, 3, info);
            steg = UT_AntSkrivesteg();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        const std::string nyBytes = lesFil(fil);
        ASSERT_NE(nyBytes, x) << sk.navn;
        ASSERT_GE(steg, 4) << sk.navn;
        int avvistVedKopien = 0;
        for (int32_t n = 1; n <= steg; ++n) {
            const std::string hvor = std::string(sk.navn) + ", step " + std::to_string(n) + " of " +
                                     std::to_string(steg) + " fails";
            ny(x);
            fs::remove_all(snap);
            opptak.Tom();
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr) << hvor;
            const fs::path kopi = LENKINGER[0].lag(fil, snap);
            UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), false, EIO});
            int32_t feilnr = 0;
            try {
                skrivEn(t, f, sk, 3, info);
            } catch (const CTirboFilFeil& ex) {
                feilnr = ex.nr;
            }
            UT_SettSkrivefeil({});
            EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot untouched";
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
            EXPECT_FALSE(kopiIgjen(fil)) << hvor;
            if (feilnr != 0) {
                EXPECT_EQ(feilnr, 1092) << hvor;
                EXPECT_TRUE(lesFil(fil) == x) << hvor;
                const std::vector<CTirboTjenesterOpptak::Melding> m = opptak.Meldinger();
                ASSERT_FALSE(m.empty()) << hvor;
                EXPECT_EQ(m.back().nr, 1092) << hvor;
                if (u8(m.back().tekst).find("kunne ikke gjøres til sin egen") != std::string::npos) {
                    ++avvistVedKopien;
                    EXPECT_NE(u8(m.back().tekst).find(u8(UT_StrError(EIO))), std::string::npos)
                        << hvor << ": " << u8(m.back().tekst);
                    EXPECT_EQ(statAv(fil).st_ino, statAv(kopi).st_ino) << hvor << ": one file still";
                }
                EXPECT_EQ(lesBase(t, f).grupper, utenKoordNavn(lesTekst(x)).grupper) << hvor;
                // Once the disk takes it, the next write lands.
                opptak.Tom();
                EXPECT_NO_THROW(skrivEn(t, f, sk, 3, info)) << hvor << "\n" << tirbotest::meldinger(opptak);
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
            }
            EXPECT_TRUE(lesFil(fil) == nyBytes) << hvor;
            EXPECT_TRUE(lesFil(kopi) == x) << hvor;
            EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            if (HasFailure())
                return;
        }
        EXPECT_EQ(avvistVedKopien, 3) << sk.navn << ": the copy's write, its flush and its rename";
    }

    // A full disk: the file and its snapshot on a tmpfs of their own, the
    // index elsewhere, filled until the copy cannot be made.
    zs_test::SmallDisk disk(tmp / "disk", "2m");
    if (!disk.mounted()) {
        std::printf("the full disk left out: no tmpfs can be mounted here\n");
        return;
    }
    const std::string stor = lagFil(1500);
    const fs::path dfil = disk.folder() / "Kart.sos";
    skrivFil(dfil, stor);
    ::chmod(dfil.c_str(), 0640);
    opptak.Tom();
    CTirbo t;
    ASSERT_EQ(t.LC_SetIdxPath(u16(tmp / "idx")), 1);
    LC_FILADM* f = aapne(t, dfil);
    ASSERT_NE(f, nullptr);
    const fs::path kopi = LENKINGER[0].lag(dfil, disk.folder() / "snap");
    {
        struct statvfs v {};
        ASSERT_EQ(::statvfs(disk.folder().c_str(), &v), 0);
        const uint64_t ledig = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
        ASSERT_GT(ledig, stor.size());
        // Half the file's size left.
        skrivFil(disk.folder() / "fyll", std::string(ledig - stor.size() / 2, 'x'));
    }
    int32_t feilnr = 0;
    try {
        skrivEn(t, f, SKRIVEMAATER[0], 3, info);
    } catch (const CTirboFilFeil& ex) {
        feilnr = ex.nr;
    }
    EXPECT_EQ(feilnr, 1092);
    const std::string melding = opptak.Meldinger().empty() ? "" : u8(opptak.Meldinger().back().tekst);
    EXPECT_NE(melding.find("kunne ikke gjøres til sin egen"), std::string::npos) << melding;
    EXPECT_NE(melding.find(u8(UT_StrError(ENOSPC))), std::string::npos) << melding;
    EXPECT_TRUE(lesFil(dfil) == stor);
    EXPECT_TRUE(lesFil(kopi) == stor);
    EXPECT_EQ(statAv(dfil).st_ino, statAv(kopi).st_ino);
    EXPECT_FALSE(fs::exists(disk.folder() / "Kart.sos.journal"));
    EXPECT_FALSE(kopiIgjen(dfil));
    EXPECT_EQ(lesBase(t, f).grupper, utenKoordNavn(lesTekst(stor)).grupper);
    fs::remove(disk.folder() / "fyll");
    opptak.Tom();
    EXPECT_NO_THROW(skrivEn(t, f, SKRIVEMAATER[0], 3, info)) << tirbotest::meldinger(opptak);
    EXPECT_EQ(tirbotest::meldinger(opptak), "");
    EXPECT_NE(lesFil(dfil).find("\"gruppe 3 versjon 1\""), std::string::npos);
    EXPECT_TRUE(lesFil(kopi) == stor);
    EXPECT_EQ(statAv(dfil).st_nlink, 1u);
    EXPECT_EQ(statAv(dfil).st_mode & 07777, 0640u);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
}

// The writer is killed at each step of a write just after a snapshot's ln,
// in each write mode: the copy's write cut short, its flush, its rename, the
// folder's flush, each step of the journaled write and of the close after
// it. The name holds the old file or the new whole (a copy that took the
// name has the old one's bytes, rights and times), the snapshot is byte for
// byte as it was, and the next opening loses nothing: every group old or
// new, and the base agrees with the text.
TEST_F(Skriving, LenketDreptVedHvertSteg)
{
    const std::string x = lagFil(20);
    const Tekst gammel = lesTekst(x);
    const std::u16string info = u"\"gruppe 3 versjon 1 med en lengre tekst enn den hadde\"";
    const fs::path snap = tmp / "snap";
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        int32_t steg = 0;
        ny(x);
        fs::remove_all(snap);
        {
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr);
            LENKINGER[0].lag(fil, snap);
            UT_SettSkrivefeil({});
            skrivEn(t, f, sk, 3, info);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            steg = UT_AntSkrivesteg();
        }
        const Tekst nyTekst = lesTekst(lesFil(fil));
        ASSERT_EQ(nyTekst.feil, "");
        int foerNavnet = 0, etterNavnet = 0;
        for (int32_t n = 1; n <= steg; ++n) {
            const std::string hvor = std::string(sk.navn) + ", killed at step " + std::to_string(n) + " of " +
                                     std::to_string(steg);
            ny(x);
            ::chmod(fil.c_str(), 0640);
            fs::remove_all(snap);
            const struct stat foer = statAv(fil);
            const int r = iBarn([&] {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                if (!f)
                    return 1;
                LENKINGER[0].lag(fil, snap);
                UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                skrivEn(t, f, sk, 3, info);
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                return 0;
            });
            ASSERT_TRUE(r == 128 + SIGKILL || r == 0) << hvor << ": " << r;
            const fs::path kopi = snap / "Kart.sos";
            EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot untouched";
            const struct stat naa = statAv(fil), snapshot = statAv(kopi);
            const bool egen = naa.st_ino != snapshot.st_ino;
            if (r != 0)
                ++(egen ? etterNavnet : foerNavnet);
            if (egen && !fs::exists(tmp / "Kart.sos.journal") && lesFil(fil) == x) {
                // Its own, not written yet: the old file's rights and times.
                EXPECT_EQ(naa.st_mode & 07777, 0640u) << hvor;
                EXPECT_EQ(naa.st_uid, foer.st_uid) << hvor;
                EXPECT_EQ(naa.st_mtim.tv_sec, foer.st_mtim.tv_sec) << hvor;
                EXPECT_EQ(naa.st_mtim.tv_nsec, foer.st_mtim.tv_nsec) << hvor;
            }
            sjekk(gammel, nyTekst, hvor);
            EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot after the next opening too";
            if (HasFailure())
                return;
        }
        EXPECT_GT(foerNavnet, 0) << sk.navn;
        EXPECT_GT(etterNavnet, 0) << sk.navn;
    }
}

// The writer is killed at each step of the first write of a session after a
// snapshot linked the file between sessions (ln, cp -al of its folder,
// rsync -a --link-dest, one each step in turn), in each write mode: the copy
// that makes the file its own cut short (a file of some megabytes, copied a
// megabyte a write), its flush, its rename, the folder's flush, then the
// journaled write and the close. The next session's opening removes what
// the copy left beside the file, and its decision stands: the file is made
// its own (where the killed session had not made it so), a whole session of
// writes lands at the name, and the snapshot keeps byte for byte what it
// took. No copy, journal or second name is left.
TEST_F(Skriving, LenketMellomOkterDreptIKopienRyddesOgGjoresEgen)
{
    // Blank lines after the groups make the copy take several writes.
    const std::string x = lagFil(60, 2500000);
    const std::u16string info = u"\"gruppe 3 versjon 1\"";
    const fs::path snap = tmp / "snap";
    const auto okt1 = [&] {
        ny(x);
        fs::remove_all(snap);
        lagreIndeks();
    };
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        int32_t steg = 0;
        okt1();
        LENKINGER[0].lag(fil, snap);
        {
            CTirbo t;
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr);
            UT_SettSkrivefeil({});
            skrivEn(t, f, sk, 3, info);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            steg = UT_AntSkrivesteg();
        }
        ASSERT_NE(statAv(fil).st_ino, statAv(snap / "Kart.sos").st_ino) << sk.navn;
        int kopiEtterDrap = 0;
        for (int32_t n = 1; n <= steg; ++n) {
            const Lenking& l = LENKINGER[static_cast<size_t>(n) % std::size(LENKINGER)];
            const std::string hvor = std::string(sk.navn) + ", " + l.navn + ", killed at step " +
                                     std::to_string(n) + " of " + std::to_string(steg);
            okt1();
            const fs::path kopi = l.lag(fil, snap);
            const std::map<std::string, std::string> tatt = innholdAv(snap);
            const int r = iBarn([&] {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                if (!f)
                    return 1;
                UT_SettSkrivefeil({n, static_cast<uint8_t>(UT_STEG_ALLE | UT_STEG_NAVN), true, EIO});
                skrivEn(t, f, sk, 3, info);
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                return 0;
            });
            ASSERT_TRUE(r == 128 + SIGKILL || r == 0) << hvor << ": " << r;
            kopiEtterDrap += kopiIgjen(fil);
            helOkt(fil, opptak, sk, hvor,
                   [&] { EXPECT_FALSE(kopiIgjen(fil)) << hvor << ": the opening removed what the copy left"; });
            EXPECT_TRUE(lesTekst(lesFil(fil)).grupper == lesTekst(medVersjon(x, 1)).grupper) << hvor;
            EXPECT_TRUE(lesFil(kopi) == x) << hvor << ": the snapshot keeps its bytes";
            EXPECT_TRUE(innholdAv(snap) == tatt) << hvor << ": and every file it took";
            EXPECT_NE(statAv(fil).st_ino, statAv(kopi).st_ino) << hvor << ": the file its own";
            EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
            EXPECT_FALSE(kopiIgjen(fil)) << hvor;
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
            if (HasFailure())
                return;
        }
        EXPECT_GT(kopiEtterDrap, 0) << sk.navn << ": some kills left a copy beside the file";
    }
}

// Every group but each third is written back: one of four grows past the
// blanks after it and goes to the end of the data (its old place blanked),
// the others grow into the blanks after them, in place. underveis runs just
// before group ved is read, and at the group count after the last, before
// the pending writes are written or the job ends; the pending writes and
// the job's portion are each one write, completed at the end.
void skrivUtvalgte(CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t ved, const std::function<void()>& underveis)
{
    t.LC_SetIdxLagreIntervall(sk.modus == LC_SKRIV_VENT ? INT32_MAX : 0);
    std::optional<CTirboJobbSkriving> jobb;
    if (sk.jobb)
        jobb.emplace(t);
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        if (nr == ved)
            underveis();
        if (nr % 3 == 0)
            continue;
        les(t, f, nr);
        const int32_t snr = t.LC_GetSn();
        t.LC_PutGP(u"..INFO",
                   nr % 4 == 1 ? UT_Fmt(u"\"gruppe %ld versjon 1 %s\"", snr, std::u16string(200, u'x'))
                               : UT_Fmt(u"\"gruppe %ld versjon 1 med litt mer\"", snr),
                   nullptr);
        t.LC_WxGr(sk.modus);
    }
    if (ved == f->lAntGr)
        underveis();
    t.LC_SkrivEndrede();
    if (jobb)
        jobb->Fullfor();
}

// Where group snr's text begins in the bytes.
size_t gruppeVed(const std::string& t, int32_t snr)
{
    const size_t p = t.find("\r\n.KURVE " + std::to_string(snr) + ":\r\n");
    return p == std::string::npos ? p : p + 2;
}

// The bytes with the first figure of group snr's first point changed (the
// same size); empty when they have no such group.
std::string medPunktEndret(std::string t, int32_t snr)
{
    const size_t g = gruppeVed(t, snr);
    if (g == std::string::npos)
        return {};
    const size_t p = t.find("..N\xC3\x98\r\n", g) + 7;
    t[p] = t[p] == '1' ? '2' : '1';
    return t;
}

// Another program changes a file linked by a snapshot while the base copies
// it to make it its own (the copy's bytes read, before they go in), in each
// write mode, the link made between sessions: a dd of one digit in a group
// the write does not touch is refused with 1092, the copy is not taken, and
// the file at the name keeps the other program's bytes; a touch or a chmod
// there has the text looked at, the copy made anew and every write landed,
// the snapshot as the file was, the rights the other program gave.
TEST_F(Skriving, LenketEndretUnderKopienTasIkkeForFilens)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    enum class Endring { Siffer, Touch, Chmod };
    const struct {
        const char* navn;
        Endring endring;
    } endringer[] = {{"dd of one digit", Endring::Siffer}, {"touch", Endring::Touch}, {"chmod", Endring::Chmod}};
    const fs::path snap = tmp / "snap";
    for (const auto& e : endringer) {
        for (const Skrivemaate& sk : SKRIVEMAATER) {
            const std::string hvor = std::string(e.navn) + " while the file is copied, " + sk.navn;
            SCOPED_TRACE(hvor);
            fs::remove_all(snap);
            ny(x);
            lagreIndeks();
            const fs::path kopi = LENKINGER[0].lag(fil, snap);
            opptak.Tom();
            std::string andres;
            bool iKopien = false;
            int32_t feilnr = 0;
            {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr);
                t.LC_SetIdxLagreIntervall(sk.modus == LC_SKRIV_VENT ? 40 : 0);
                // The copy's first write: its bytes are read.
                const auto vedKopien = [&] { UT_SettSkrivekrok(1, UT_STEG_SKRIV, [&] {
                    iKopien = kopiIgjen(fil);
                    andres = lesFil(fil);
                    // In a tick of the clock of its own.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (e.endring == Endring::Chmod) {
                        ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0);
                    } else if (e.endring == Endring::Touch) {
                        ASSERT_EQ(kjor({"touch", fil.string()}), 0);
                    } else {
                        const size_t p = andres.find("..N\xC3\x98\r\n", gruppeVed(andres, antall)) + 7;
                        andres[p] = andres[p] == '1' ? '2' : '1';
                        skrivFil(tmp / "siffer", andres.substr(p, 1));
                        ASSERT_EQ(kjor({"dd", "if=" + (tmp / "siffer").string(), "of=" + fil.string(), "bs=1",
                                        "count=1", "seek=" + std::to_string(p), "conv=notrunc", "status=none"}),
                                  0);
                    }
                }); };
                try {
                    std::optional<CTirboJobbSkriving> jobb;
                    if (sk.jobb)
                        jobb.emplace(t);
                    for (int32_t nr = 1; nr <= 3; ++nr) {
                        les(t, f, nr);
                        t.LC_PutGP(u"..INFO", u"\"endret\"", nullptr);
                        if (nr == 1 && sk.modus == LC_SKRIV_NAA)
                            vedKopien();
                        t.LC_WxGr(sk.modus);
                    }
                    if (sk.modus == LC_SKRIV_VENT)
                        vedKopien();
                    t.LC_SkrivEndrede();
                    if (jobb)
                        jobb->Fullfor();
                } catch (const CTirboFilFeil& ex) {
                    feilnr = ex.nr;
                }
                UT_SettSkrivefeil({});
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(iKopien) << "the other program ran while the copy was made";
                EXPECT_FALSE(kopiIgjen(fil));
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal"));
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            if (e.endring == Endring::Siffer) {
                EXPECT_EQ(feilnr, 1092) << tirbotest::meldinger(opptak);
                avvist(andres, hvor);
                EXPECT_EQ(statAv(fil).st_ino, statAv(kopi).st_ino) << "one file still";
            } else {
                EXPECT_EQ(feilnr, 0) << tirbotest::meldinger(opptak);
                EXPECT_EQ(tirbotest::meldinger(opptak), "");
                EXPECT_EQ(gjortEgen(opptak), 1u) << opptak.LoggTekst();
                EXPECT_TRUE(lesFil(kopi) == x) << "the snapshot as the file was";
                EXPECT_NE(lesFil(fil).find("\"endret\""), std::string::npos);
                EXPECT_EQ(statAv(fil).st_nlink, 1u);
                if (e.endring == Endring::Chmod) {
                    EXPECT_EQ(statAv(fil).st_mode & 07777, 0640u);
                }
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << "the index saved";
                nesteLeser(lesFil(fil), hvor);
            }
            if (HasFailure())
                return;
        }
    }
}

// The status of the open file moves while a write gathers (rights, or a
// snapshot of its folder by cp -al), and another program may edit its text
// at the same size, the time given back with touch -r: in a group the write
// rewrites (one it moves to the end, one it grows in place), in a group it
// does not write, or among the blank lines after a group it rewrites (a
// group of its own put there). For each write mode, at each moment: before
// the write (before the first write of the pending writes or of a job's
// portion, between two of them, and just before the file is written, after
// the journal is on the disk). An edit is refused with 1092, which says
// why: the other program's bytes are on disk byte for byte, no journal is
// left, the index is not saved, and the next opening reads them. A change
// of the status alone is written as usual, byte for byte as with no other
// program, and the close saves the index.
TEST_F(Skriving, StatusOgTekstEndretUnderSkrivingSkrivesIkkeOver)
{
    const int antall = 60;
    const std::string x = lagFil(antall, 0, 0, 2);
    const fs::path ref = tmp / "Ref.sos";
    // The other program's edits of the bytes as they are: the first figure
    // of a group's first point, or a group put among the blank lines after
    // a group. Same size; empty where it has nothing to change.
    const auto iGruppe = [](int32_t snr) { return [snr](const std::string& t) { return medPunktEndret(t, snr); }; };
    const auto blantBlanke = [](int32_t snr) {
        return [snr](std::string t) {
            const size_t g = gruppeVed(t, snr);
            if (g == std::string::npos)
                return std::string();
            const size_t fra = t.find("\r\n!", g) + 2;
            const size_t til = t.find("\r\n.", fra) + 2;
            std::string ny = ".PUNKT 99999:\r\n..OBJTYPE Annet\r\n..N\xC3\x98\r\n100 200\r\n";
            if (til - fra < ny.size() + 3)
                return std::string();
            ny += std::string(til - fra - ny.size() - 2, '!') + "\r\n";
            t.replace(fra, til - fra, ny);
            return t;
        };
    };
    enum class Hvor { Flyttes, Vokser, Annen, BlankeFlyttet, BlankeVokser };
    const struct {
        const char* navn;
        Hvor hvor;
    } steder[] = {
        {"in a group it moves to the end", Hvor::Flyttes},
        {"in a group it grows in place", Hvor::Vokser},
        {"in a group it does not write", Hvor::Annen},
        {"among the blanks after a group it moves to the end", Hvor::BlankeFlyttet},
        {"among the blanks after a group it grows in place", Hvor::BlankeVokser},
    };
    // The moments: the group read just after it (the group count: before
    // the pending writes are written or the job ends), and whether it comes
    // inside the write that lands, just before the file is written.
    struct Moment {
        const char* navn;
        int32_t ved;
        bool iSkrivingen;
    };
    const int32_t slutt = antall + 1;
    // Written at once, each group is its own write: groups 41 (moved) and 43
    // (in place), the moment that of their own write.
    const Moment hverForSeg[] = {{"before its write", 0, false}, {"just before its bytes go in", 0, true}};
    const Moment samlet[] = {{"before the first write", 1, false},
                             {"between two of its writes", 40, false},
                             {"just before the write lands", slutt, true}};
    const auto momenter = [&](const Skrivemaate& sk) {
        return sk.modus == LC_SKRIV_NAA && !sk.jobb ? std::vector<Moment>(std::begin(hverForSeg), std::end(hverForSeg))
                                                    : std::vector<Moment>(std::begin(samlet), std::end(samlet));
    };
    const struct {
        const char* navn;
        std::function<void()> gjor;
    } statuser[] = {
        {"chmod", [&] { ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0); }},
        {"cp -al of its folder",
         [&] {
             const fs::path snap = tmp / "snap";
             fs::remove_all(snap);
             fs::create_directories(snap);
             ASSERT_EQ(kjor({"cp", "-al", fil.string(), (tmp / "_idx_Kart_sos").string(), snap.string()}), 0);
         }},
    };
    // What each write mode gives with no other program.
    const std::map<std::string, std::string> somVanlig =
        utenAndreI(SKRIVEMAATER, x, [&](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk) {
            ASSERT_EQ(f->lAntGr, slutt);
            skrivUtvalgte(t, f, sk, -1, [] {});
        });
    if (HasFatalFailure())
        return;
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        const bool hver = sk.modus == LC_SKRIV_NAA && !sk.jobb;
        for (const Moment& mo : momenter(sk)) {
            // The status alone: written as usual.
            for (const auto& st : statuser) {
                const std::string hvor = std::string(st.navn) + " alone, " + sk.navn + ", " + mo.navn;
                ny(x);
                opptak.Tom();
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                const auto endre = [&] {
                    if (mo.iSkrivingen)
                        UT_SettSkrivekrok(2, UT_STEG_SYNK, st.gjor);
                    else
                        st.gjor();
                };
                try {
                    skrivUtvalgte(t, f, sk, hver ? 41 : mo.ved, endre);
                } catch (const CTirboFilFeil& ex) {
                    ADD_FAILURE() << hvor << ": refused with " << ex.nr << "\n" << tirbotest::meldinger(opptak);
                }
                UT_SettSkrivefeil({});
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                EXPECT_TRUE(lesFil(fil) == somVanlig.at(sk.navn)) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index saved";
                if (HasFailure())
                    return;
            }
            // The status with an edit of the text: refused.
            for (const auto& sted : steder) {
                const std::string hvor = std::string("an edit ") + sted.navn + ", " + sk.navn + ", " + mo.navn;
                const int32_t flyttes = hver ? 41 : 1, vokser = hver ? 43 : 2;
                std::function<std::string(std::string)> rediger;
                switch (sted.hvor) {
                case Hvor::Flyttes: rediger = iGruppe(flyttes); break;
                case Hvor::Vokser: rediger = iGruppe(vokser); break;
                case Hvor::Annen: rediger = iGruppe(3); break;
                case Hvor::BlankeFlyttet: rediger = blantBlanke(flyttes); break;
                case Hvor::BlankeVokser: rediger = blantBlanke(vokser); break;
                }
                ny(x);
                opptak.Tom();
                std::string andres;
                int32_t feilnr = 0;
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t, fil);
                    ASSERT_NE(f, nullptr) << hvor;
                    const auto endre = [&] {
                        andres = rediger(lesFil(fil));
                        ASSERT_FALSE(andres.empty()) << hvor;
                        skrivIPlassMedTidenTilbake(fil, ref, andres);
                        ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0);
                    };
                    try {
                        skrivUtvalgte(t, f, sk, hver ? (sted.hvor == Hvor::Vokser || sted.hvor == Hvor::BlankeVokser ? vokser : flyttes) : mo.ved,
                                      [&] {
                                          if (mo.iSkrivingen)
                                              UT_SettSkrivekrok(2, UT_STEG_SYNK, endre);
                                          else
                                              endre();
                                      });
                    } catch (const CTirboFilFeil& ex) {
                        feilnr = ex.nr;
                    }
                    UT_SettSkrivefeil({});
                    if (HasFatalFailure())
                        return;
                    ASSERT_FALSE(andres.empty()) << hvor << ": the other program ran";
                    EXPECT_EQ(feilnr, 1092) << hvor;
                    EXPECT_TRUE(lesFil(fil) == andres) << hvor;
                    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                avvist(andres, hvor);
                if (HasFailure())
                    return;
            }
        }
    }
}

// A job writes each group twice in its portion, the second time to wait
// beyond the job: once the portion has landed, the file's text is the first
// write's. The rights changed before the waiting writes land: they land as
// with no other program; the rights changed with an edit in place of a
// group that waits, its time given back: refused, the edit kept.
TEST_F(Skriving, StatusEndretEtterToSkrivingerIEnPorsjon)
{
    const std::string x = lagFil(30, 0, 0, 2);
    std::string somVanlig;
    for (const int runde : {0, 1, 2}) {
        const std::string hvor = runde == 0 ? "no other program" : runde == 1 ? "chmod" : "chmod and an edit";
        ny(x);
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        ASSERT_NE(f, nullptr) << hvor;
        t.LC_SetIdxLagreIntervall(INT32_MAX);
        {
            CTirboJobbSkriving jobb(t);
            for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                les(t, f, nr);
                t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld versjon 1 med litt mer\"", t.LC_GetSn()), nullptr);
                t.LC_WxGr(LC_SKRIV_NAA);
                les(t, f, nr);
                t.LC_PutGP(u"..OBJTYPE", u"Sti", nullptr);
                t.LC_WxGr(LC_SKRIV_VENT);
            }
            jobb.Fullfor();
        }
        const std::string etterJobben = lesFil(fil);
        ASSERT_NE(etterJobben.find("\"gruppe 2 versjon 1 med litt mer\""), std::string::npos) << hvor;
        std::string andres;
        if (runde > 0) {
            const fs::path ref = tmp / "Ref.sos";
            ASSERT_EQ(kjor({"touch", "-r", fil.string(), ref.string()}), 0);
            if (runde == 2) {
                andres = medPunktEndret(etterJobben, 2);
                skrivIPlass(fil, andres);
                ASSERT_EQ(kjor({"touch", "-r", ref.string(), fil.string()}), 0);
            }
            ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0);
        }
        int32_t feilnr = 0;
        try {
            t.LC_SkrivEndrede();
        } catch (const CTirboFilFeil& ex) {
            feilnr = ex.nr;
        }
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
        if (runde < 2) {
            EXPECT_EQ(feilnr, 0) << hvor << "\n" << tirbotest::meldinger(opptak);
            EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
            if (runde == 0)
                somVanlig = lesFil(fil);
            EXPECT_TRUE(lesFil(fil) == somVanlig) << hvor;
            EXPECT_NE(somVanlig.find("..OBJTYPE Sti"), std::string::npos) << hvor;
            EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor;
        } else {
            EXPECT_EQ(feilnr, 1092) << hvor;
            avvist(andres, hvor);
        }
    }
}

// Another program rewrites the open file in place while one of the
// writer's writes waits for the disk to take its bytes (the write-fault hook
// holds the file's flush, its journal on the disk), and puts the file's
// time back with touch -r: a digit of a coordinate swapped in a group the
// writer wrote before, or in one it has not written yet, or its own copy of
// the text from before that write put back over it with a digit swapped
// (the text then ends at the old .SLUTT, before the groups the write moved
// to the end). At the first write, at one half way and at the last, in each
// write mode. The write being flushed lands, and its last look (after the
// flush) sees the other program's change: that write is no success (1092,
// which says that its bytes went in but the file is the other program's
// now), the next is not made, so that the file is byte for byte the other
// program's, no journal is left, the index is not saved, and a fresh read
// of the text agrees with the next opening. A change of the rights alone
// (chmod) at the same moment has the next write look at the text once, and
// every write lands as with no other program.
TEST_F(Skriving, EndretPaaStedetMensSkrivingenVenterPaaDiskenAvvises)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    const fs::path ref = tmp / "Ref.sos";
    enum class Endring { SkrevetFoer, IkkeSkrevet, GammelKopi, Rettigheter };
    const struct {
        const char* navn;
        Endring endring;
    } endringer[] = {
        {"a digit swapped in a group written before", Endring::SkrevetFoer},
        {"a digit swapped in a group not written yet", Endring::IkkeSkrevet},
        {"its copy from before the write put back, a digit swapped", Endring::GammelKopi},
        {"its rights alone changed", Endring::Rettigheter},
    };
    const int32_t slutt = antall + 1;
    // Every group written back longer, so that it goes to the end of the
    // data (its old place blanked, .SLUTT after it); the pending writes land
    // every 40 groups, a job's portions are small.
    const auto vokst = [](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t ved,
                          const std::function<void()>& underveis, int32_t& nr) {
        t.LC_SetIdxLagreIntervall(sk.modus == LC_SKRIV_VENT ? 40 : 0);
        t.LC_SetJobbPorsjon(16384);
        skrivAlleTilbake(t, f, sk, ved, underveis, nr, u"\"gruppe %ld versjon 1 med litt mer\"");
    };
    // What each write mode gives with no other program.
    const std::map<std::string, std::string> somVanlig =
        utenAndreI(SKRIVEMAATER, x, [&](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk) {
            int32_t nr = 0;
            vokst(t, f, sk, -1, [] {}, nr);
        });
    if (HasFatalFailure())
        return;
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        const bool hver = sk.modus == LC_SKRIV_NAA && !sk.jobb;
        const struct {
            const char* navn;
            int32_t ved;
            bool siste;
        } momenter[] = {
            {"the first write", 2, false},
            {"a write half way", antall / 2, false},
            {"the last write", hver ? antall : slutt, true},
        };
        for (const auto& mo : momenter) {
            for (const auto& e : endringer) {
                const std::string hvor = std::string(e.navn) + ", " + sk.navn + ", " + mo.navn;
                ny(x);
                opptak.Tom();
                std::string andres, foerSkrivingen;
                int32_t nr = 0, feilnr = 0, underFlush = 0;
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t, fil);
                    ASSERT_NE(f, nullptr) << hvor;
                    ASSERT_EQ(f->lAntGr, slutt) << hvor;
                    const auto endre = [&] {
                        // The write's journal stands while its flush waits.
                        underFlush = fs::exists(tmp / "Kart.sos.journal") ? nr : -1;
                        if (e.endring == Endring::Rettigheter) {
                            ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0);
                            andres = lesFil(fil);
                            return;
                        }
                        const std::string naa = lesFil(fil);
                        switch (e.endring) {
                        case Endring::SkrevetFoer: andres = medPunktEndret(naa, 1); break;
                        case Endring::IkkeSkrevet: andres = medPunktEndret(naa, antall); break;
                        case Endring::GammelKopi:
                            andres = medPunktEndret(foerSkrivingen, 1);
                            // Written over the start, as the other program
                            // does: what lies beyond it stays.
                            andres += naa.substr(std::min(naa.size(), andres.size()));
                            break;
                        case Endring::Rettigheter: break;
                        }
                        ASSERT_FALSE(andres.empty()) << hvor;
                        ASSERT_EQ(andres.size(), naa.size()) << hvor;
                        skrivIPlassMedTidenTilbake(fil, ref, andres);
                    };
                    try {
                        vokst(t, f, sk, mo.ved, [&] {
                            foerSkrivingen = lesFil(fil);
                            UT_SettSkrivekrok(3, UT_STEG_SYNK, endre);
                        }, nr);
                    } catch (const CTirboFilFeil& ex) {
                        feilnr = ex.nr;
                    }
                    UT_SettSkrivefeil({});
                    if (HasFatalFailure())
                        return;
                    ASSERT_FALSE(andres.empty()) << hvor << ": the other program ran";
                    EXPECT_GT(underFlush, 0) << hvor << ": during the flush of a write";
                    if (e.endring == Endring::Rettigheter) {
                        EXPECT_EQ(feilnr, 0) << hvor << "\n" << tirbotest::meldinger(opptak);
                        EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                        EXPECT_EQ(statuslinjer(opptak), mo.siste ? 0u : 1u) << hvor << ": the text looked at once";
                        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                        EXPECT_TRUE(lesFil(fil) == somVanlig.at(sk.navn)) << hvor;
                        EXPECT_EQ(statAv(fil).st_mode & 07777, 0640u) << hvor;
                        EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                        EXPECT_EQ(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx"), !mo.siste) << hvor;
                        nesteLeser(somVanlig.at(sk.navn), hvor);
                        if (HasFailure())
                            return;
                        continue;
                    }
                    EXPECT_TRUE(lesFil(fil) == andres) << hvor << ": no write landed after the change";
                    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                    // The write whose flush the change came in is no success:
                    // its last look sees it (the last write's too).
                    EXPECT_EQ(feilnr, 1092) << hvor << ": refused at group " << nr;
                    if (hver) {
                        EXPECT_EQ(nr, mo.ved) << hvor << ": at that write";
                    }
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                avvist(andres, hvor, "ble endret av et annet program mens filbasen skrev den, eller rett etter");
                if (HasFailure())
                    return;
            }
        }
    }
}

// The file as the write in progress found it: a copy of it and of its
// journal, the journal played back in the copy.
std::string somFoerSkrivingen(const fs::path& fil, const fs::path& mappe)
{
    fs::create_directories(mappe);
    const fs::path kopi = mappe / fil.filename();
    fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
    fs::copy_file(fil.string() + ".journal", kopi.string() + ".journal", fs::copy_options::overwrite_existing);
    std::u16string hva;
    int feil = 0;
    EXPECT_EQ(UT_SpillAvJournal(u16(kopi), &hva, &feil), UT_JOURNAL_SPILT) << u8(hva);
    return lesFil(kopi);
}

// The bytes with every point moved: the first figure of each coordinate
// line changed (the same size and layout).
std::string alleFlyttet(std::string t)
{
    for (size_t p = 0; p < t.size();) {
        const size_t slutt = std::min(t.find("\r\n", p), t.size());
        const std::string_view linje(t.data() + p, slutt - p);
        if (linje.size() > 2 && linje.find(' ') != std::string_view::npos &&
            linje.find_first_not_of("0123456789 ") == std::string_view::npos)
            t[p] = t[p] == '3' ? '4' : '3';
        p = slutt + 2;
    }
    return t;
}

// Another program changes the open file between the base's last look at it
// and its next write into it (the hook at the look just before each write of
// the file's bytes): a cp -p of a text of the same layout (every point of the
// text as the write found it moved, given the file's time: inode and time
// stay, only the status change time tells) or a dd conv=notrunc of one digit
// in a group the write does not touch. At the first look, one half way
// through the writes (inside a batch or a job's portion: some of the write's
// bytes in), and the last (before the last write's last step), in each write
// mode. The write is refused with 1092, which says why, and none of its bytes
// stays: the file is the other program's copy byte for byte, or the text as
// the write found it with the other's digit; no journal is left, the index
// is not saved, and the next opening reads what the file holds.
TEST_F(Skriving, EndretMellomSisteBlikkOgNesteSkrivingAvvises)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    // Every group written back longer, so that it goes to the end of the
    // data (its old place blanked): the writes take room at the end, blank,
    // and write the groups there. The pending writes land every 40 groups,
    // a job's portions are small.
    const auto vokst = [](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t& nr) {
        t.LC_SetIdxLagreIntervall(sk.modus == LC_SKRIV_VENT ? 40 : 0);
        t.LC_SetJobbPorsjon(16384);
        skrivAlleTilbake(t, f, sk, -1, [] {}, nr, u"\"gruppe %ld versjon 1 med litt mer\"");
    };
    // The looks of each write mode with no other program, and the bytes it
    // gives.
    std::map<std::string, int32_t> blikk;
    std::map<std::string, std::string> somVanlig;
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        ny(x);
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        ASSERT_NE(f, nullptr) << sk.navn;
        UT_SettSkrivekrok(INT32_MAX, UT_STEG_BLIKK, {});
        int32_t nr = 0;
        vokst(t, f, sk, nr);
        blikk[sk.navn] = UT_AntValgteSteg();
        UT_SettSkrivefeil({});
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        ASSERT_GT(blikk[sk.navn], 2) << sk.navn;
        somVanlig[sk.navn] = lesFil(fil);
    }
    const fs::path annen = tmp / "Annen.sos";
    for (const Skrivemaate& sk : SKRIVEMAATER) {
        const int32_t n = blikk[sk.navn];
        const struct {
            const char* navn;
            int32_t ved;
            int32_t snr;  // the group whose digit dd changes: one the write does not touch
        } momenter[] = {
            {"the first look", 1, antall},
            {"a look half way", n / 2, antall},
            {"the last look", n, 1},
        };
        for (const auto& mo : momenter) {
            for (const bool kopi : {true, false}) {
                const std::string hvor = std::string(kopi ? "cp -p of the same layout" : "dd of one digit") + ", " +
                                         sk.navn + ", " + mo.navn;
                SCOPED_TRACE(hvor);
                ny(x);
                opptak.Tom();
                std::string andres;
                int32_t nr = 0, feilnr = 0;
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t, fil);
                    ASSERT_NE(f, nullptr) << hvor;
                    UT_SettSkrivekrok(mo.ved, UT_STEG_BLIKK, [&] {
                        const std::string naa = lesFil(fil);
                        const std::string foer = somFoerSkrivingen(fil, tmp / "foer");
                        // Half way through a batch or a portion, some of its
                        // bytes are in.
                        if (mo.ved == n / 2 && (sk.jobb || sk.modus == LC_SKRIV_VENT)) {
                            EXPECT_NE(naa, foer) << hvor;
                        }
                        // On a file system that times a change only by its
                        // clock's tick, the other program's comes in a tick
                        // of its own, not in the instant of the base's last
                        // write.
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        if (kopi) {
                            andres = alleFlyttet(foer);
                            skrivFil(annen, andres);
                            ASSERT_EQ(kjor({"touch", "-r", fil.string(), annen.string()}), 0);
                            ASSERT_EQ(kjor({"cp", "-p", annen.string(), fil.string()}), 0);
                            return;
                        }
                        const size_t g = gruppeVed(naa, mo.snr);
                        ASSERT_NE(g, std::string::npos) << hvor;
                        const size_t p = naa.find("..N\xC3\x98\r\n", g) + 7;
                        ASSERT_EQ(gruppeVed(foer, mo.snr), g) << hvor << ": the write does not touch it";
                        andres = foer;
                        andres[p] = andres[p] == '1' ? '2' : '1';
                        skrivFil(annen, andres.substr(p, 1));
                        ASSERT_EQ(kjor({"dd", "if=" + annen.string(), "of=" + fil.string(), "bs=1", "count=1",
                                        "seek=" + std::to_string(p), "conv=notrunc", "status=none"}),
                                  0);
                    });
                    try {
                        vokst(t, f, sk, nr);
                    } catch (const CTirboFilFeil& ex) {
                        feilnr = ex.nr;
                    }
                    UT_SettSkrivefeil({});
                    if (HasFatalFailure())
                        return;
                    ASSERT_FALSE(andres.empty()) << hvor << ": the other program ran";
                    EXPECT_EQ(feilnr, 1092) << hvor << "\n" << tirbotest::meldinger(opptak);
                    EXPECT_NE(nr, -1) << hvor << ": not all written";
                    EXPECT_TRUE(lesFil(fil) == andres) << hvor << ": none of the write's bytes stays";
                    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                avvist(andres, hvor);
                if (HasFailure())
                    return;
            }
            // The status alone at that moment (the rights, or a snapshot's
            // link): what the write had put in is taken out again, the text
            // looked at once, and the write lands anew, byte for byte as with
            // no other program; a snapshot keeps the text as the write found
            // it.
            for (const bool lenke : {false, true}) {
                const std::string hvor = std::string(lenke ? "ln of a snapshot" : "chmod") + " alone, " + sk.navn +
                                         ", " + mo.navn;
                SCOPED_TRACE(hvor);
                ny(x);
                opptak.Tom();
                const fs::path snap = tmp / "snap" / fil.filename();
                fs::remove_all(snap.parent_path());
                std::string foer;
                int32_t nr = 0;
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                UT_SettSkrivekrok(mo.ved, UT_STEG_BLIKK, [&] {
                    foer = somFoerSkrivingen(fil, tmp / "foer");
                    if (lenke) {
                        fs::create_directories(snap.parent_path());
                        ASSERT_EQ(kjor({"ln", fil.string(), snap.string()}), 0);
                    } else {
                        ASSERT_EQ(kjor({"chmod", "640", fil.string()}), 0);
                    }
                });
                try {
                    vokst(t, f, sk, nr);
                } catch (const CTirboFilFeil& ex) {
                    ADD_FAILURE() << hvor << ": refused with " << ex.nr << "\n" << tirbotest::meldinger(opptak);
                }
                UT_SettSkrivefeil({});
                if (HasFatalFailure())
                    return;
                ASSERT_FALSE(foer.empty()) << hvor << ": the other program ran";
                EXPECT_EQ(tirbotest::meldinger(opptak), "") << hvor;
                EXPECT_EQ(statuslinjer(opptak), 1u) << hvor << ": the text looked at once";
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                EXPECT_TRUE(lesFil(fil) == somVanlig.at(sk.navn)) << hvor;
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                EXPECT_TRUE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index saved";
                if (lenke) {
                    EXPECT_TRUE(lesFil(snap) == foer) << hvor << ": the snapshot as the write found the file";
                    EXPECT_EQ(statAv(fil).st_nlink, 1u) << hvor;
                } else {
                    EXPECT_EQ(statAv(fil).st_mode & 07777, 0640u) << hvor;
                }
                nesteLeser(somVanlig.at(sk.navn), hvor);
                if (HasFailure())
                    return;
            }
        }
    }
}

// Another program's copy over the open file caught half way (cp empties the
// file and writes it from its start: dd of the other file's first bytes
// stands for it) while a job reads its 1,500 groups through the index and
// writes them back: the file emptied, cut before the group in hand, and cut
// just after that group's name line, and the head grown over the first
// groups (which it moves to the end) with the file cut in them, in each write
// mode (a job's portion and a batch read the groups' old text through the
// write begun over the whole file, as zeros where it is gone). The next
// write is refused with 1092, as
// for any change by another program, never with the reader's stop at a text
// that ends (1042) or holds a line too long (1164), which the editor takes
// for the end of the program. So too where the copy is cut after the last
// group, before the last batch or portion is written: its write finds the
// old bytes it must keep in its journal gone, which is the other program's
// change too, never the write's failure ("Input/output error"). Nothing of
// the base's goes in; once the copy has ended, the next opening reads the
// other file.
TEST_F(Skriving, KopiOverFilenAvbruttHalvveisAvvisesVedNeste)
{
    const int antall = 1500;
    const std::string x = lagFil(antall), y = lagFil(antall, 0, 7);
    constexpr int32_t KUTTES = 700;
    const size_t gruppe = gruppeVed(y, KUTTES), forste = gruppeVed(y, 1), andre = gruppeVed(y, 2);
    ASSERT_NE(gruppe, std::string::npos);
    using Skriv = void (*)(CTirbo&, LC_FILADM*, const Skrivemaate&, int32_t, const std::function<void()>&, int32_t&);
    const Skriv alle = [](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t ved,
                          const std::function<void()>& underveis, int32_t& nr) {
        skrivAlleTilbake(t, f, sk, ved, underveis, nr);
    };
    // A line of 300 letters more: the head moves the groups it grows over.
    const Skriv hode = [](CTirbo& t, LC_FILADM* f, const Skrivemaate& sk, int32_t,
                          const std::function<void()>& underveis, int32_t& nr) {
        std::optional<CTirboJobbSkriving> jobb;
        if (sk.jobb)
            jobb.emplace(t);
        nr = 0;
        underveis();
        les(t, f, 0);
        t.LC_PutGP(u"..MERKNAD", u"\"" + std::u16string(300, u'x') + u"\"", nullptr);
        t.LC_WxGr(sk.modus);
        t.LC_SkrivEndrede();
        if (jobb)
            jobb->Fullfor();
        nr = -1;
    };
    const std::string navnelinje = ".KURVE 1:\r\n";
    const struct {
        const char* navn;
        size_t lengde;
        Skriv skriv;
        int32_t ved;
    } kutt[] = {
        {"emptied", 0, alle, KUTTES},
        {"cut before the group in hand", gruppe - 1, alle, KUTTES},
        {"cut just after the name line of the group in hand", gruppe + navnelinje.size() + 2, alle, KUTTES},
        {"the head grown over the first group, cut in it", forste + navnelinje.size(), hode, 0},
        {"the head grown over the first groups, cut in the second", andre + navnelinje.size(), hode, 0},
        // After the last group, before the last batch or portion is written
        // (read by then, its old bytes are not all there for the journal).
        {"cut half way before the last batch is written", y.size() / 2, alle, antall + 1},
        {"emptied before the last batch is written", 0, alle, antall + 1},
    };
    for (const auto& k : kutt) {
        for (const Skrivemaate& sk : SKRIVEMAATER) {
            // Written at once, nothing is written after the last group.
            if (k.ved > antall && sk.modus == LC_SKRIV_NAA && !sk.jobb)
                continue;
            const std::string hvor = std::string(k.navn) + ", " + sk.navn;
            ny(x);
            lagreIndeks();
            skrivFil(tmp / "Annen.sos", y);
            opptak.Tom();
            std::string halvveis;
            int32_t kastetVed = -1, feilnr = 0;
            {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr) << hvor;
                t.LC_SetIdxLagreIntervall(100);
                t.LC_SetJobbPorsjon(16384);
                try {
                    k.skriv(t, f, sk, k.ved, [&] {
                        ASSERT_EQ(kjor({"dd", "if=" + (tmp / "Annen.sos").string(), "of=" + fil.string(), "bs=4096",
                                        "count=" + std::to_string(k.lengde), "iflag=count_bytes", "status=none"}),
                                  0);
                        halvveis = lesFil(fil);
                        ASSERT_EQ(halvveis.size(), k.lengde) << hvor;
                    }, kastetVed);
                } catch (const CTirboFilFeil& ex) {
                    feilnr = ex.nr;
                }
                if (HasFatalFailure())
                    return;
                avvistVedNeste(feilnr, kastetVed, k.ved, sk, hvor + "\n" + tirbotest::meldinger(opptak));
                for (const int32_t m : meldinger())
                    EXPECT_EQ(m, 1092) << hvor << "\n" << tirbotest::meldinger(opptak);
                const std::string logg = opptak.LoggTekst();
                EXPECT_TRUE(logg.find("er endret utenom filbasen") != std::string::npos ||
                            logg.find("er endret av et annet program") != std::string::npos)
                    << hvor << ": the log says why\n" << logg;
                EXPECT_EQ(logg.find(u8(UT_StrError(EIO))), std::string::npos) << hvor << "\n" << logg;
                EXPECT_TRUE(lesFil(fil) == halvveis) << hvor << ": nothing of the base's went in";
                EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << hvor;
                // The copy ends.
                skrivIPlass(fil, y);
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            EXPECT_TRUE(lesFil(fil) == y) << hvor;
            EXPECT_FALSE(fs::exists(tmp / "_idx_Kart_sos" / "Akt.Idx")) << hvor << ": the index not saved";
            nesteLeser(y, hvor);
            if (HasFailure())
                return;
        }
    }
}

// A full disk: the file may not grow (RLIMIT_FSIZE, the signal ignored) by
// the room a group moved to its end needs. The write fails, reported; the
// old file is whole and the next opening normal.
TEST_F(Skriving, FullDiskLarDenGamleFilenVaereHel)
{
    // Blank lines give the text more room than its ring buffer needs.
    const std::string gammelBytes = lagFil(20, 400000);
    ny(gammelBytes);
    {
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        ASSERT_NE(f, nullptr);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    const rlim_t grense = fs::file_size(fil) + 20;
    const int r = iBarn([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl{grense, grense};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 5;
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        if (!f)
            return 6;
        try {
            les(t, f, 4);
            endreGruppe(t, 4);
            t.LC_WxGr(LC_SKRIV_NAA);
        } catch (const CTirboFilFeil& e) {
            return e.nr == 1092 ? 0 : 7;
        }
        return 8;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(lesFil(fil), gammelBytes);
    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal"));
    CTirbo t;
    int16_t st = 99;
    LC_FILADM* f = aapne(t, fil, &st);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(lesBase(t, f).grupper, utenKoordNavn(lesTekst(gammelBytes)).grupper);
}

// ---------------------------------------------------------------------------
// A job that writes many groups one by one (as the checks and list jobs
// do): every group changed and written (at once, or waiting with the
// editor's interval of 0), the head in the middle, one group deleted and a
// new one made; with a CTirboJobbSkriving around it when samlet. With
// staaPaa the job catches every failure and goes on, as a careless job
// might.
struct JobbUtfall {
    int kast = 0;
    int skrevetEtterFeil = 0;
};

JobbUtfall endreEnEtterEn(CTirbo& t, LC_FILADM* f, int16_t modus, bool samlet, bool staaPaa = false)
{
    JobbUtfall u;
    std::optional<CTirboJobbSkriving> jobb;
    if (samlet)
        jobb.emplace(t);
    auto steg = [&](const std::function<void()>& gjor) {
        if (!staaPaa)
            return gjor();
        const int32_t foer = UT_AntSkrivesteg();
        try {
            gjor();
            if (u.kast > 0 && UT_AntSkrivesteg() != foer)
                ++u.skrevetEtterFeil;
        } catch (const CTirboFilFeil&) {
            ++u.kast;
        }
    };
    const int32_t ant = f->lAntGr;
    for (int32_t nr = 1; nr < ant; ++nr) {
        steg([&] {
            les(t, f, nr);
            const int32_t s = t.LC_GetSn();
            if (s == SLETTET_SNR) {
                t.LC_DelGr();
                return;
            }
            endreGruppe(t, s);
            t.LC_WxGr(modus);
        });
        if (nr == ant / 2)
            steg([&] {
                les(t, f, 0);
                t.LC_PutGP(u"..MERKNAD", std::u16string(300, u'x'), nullptr);
                t.LC_WxGr(modus);
            });
    }
    steg([&] { nyttPunkt(t, f, 1234.0, 5678.0); });
    steg([&] { t.LC_SkrivEndrede(); });
    if (jobb)
        steg([&] { jobb->Fullfor(); });
    return u;
}

// The job batched gives the file the bytes it gets group by group, in one
// portion or in many small ones, in either write mode, for far fewer steps
// (writes and flushes) of the file layer.
TEST_F(Skriving, JobbSamletGirSammeBytesSomEnOgEn)
{
    const std::string gammelBytes = lagFil(100);
    struct Sak {
        const char* navn;
        int16_t modus;
        int64_t porsjon;  // 0: the default
    };
    const Sak saker[] = {
        {"at once, one portion", LC_SKRIV_NAA, 0},
        {"at once, portions of 2 kB", LC_SKRIV_NAA, 2000},
        {"waiting, one portion", LC_SKRIV_VENT, 0},
        {"waiting, portions of 1 byte", LC_SKRIV_VENT, 1},
    };
    for (const Sak& sak : saker) {
        std::string bytes[2];
        int32_t steg[2] = {};
        for (const bool samlet : {false, true}) {
            ny(gammelBytes);
            CTirbo t;
            if (sak.porsjon > 0)
                t.LC_SetJobbPorsjon(sak.porsjon);
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr);
            UT_SettSkrivefeil({});
            endreEnEtterEn(t, f, sak.modus, samlet);
            steg[samlet] = UT_AntSkrivesteg();
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal")) << sak.navn;
            // Written before the close: the close adds nothing here.
            bytes[samlet] = lesFil(fil);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            EXPECT_EQ(lesFil(fil), bytes[samlet]) << sak.navn;
        }
        EXPECT_NE(bytes[0], gammelBytes) << sak.navn;
        EXPECT_TRUE(bytes[1] == bytes[0]) << sak.navn;
        if (sak.porsjon == 0)
            EXPECT_LT(steg[1] * 10, steg[0]) << sak.navn << ": " << steg[1] << " steps against " << steg[0];
        else
            EXPECT_LE(steg[1], steg[0]) << sak.navn;
        // The index saved after the batch describes the file.
        CTirbo b;
        LC_FILADM* g = aapne(b, fil);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(lesBase(b, g).grupper, utenKoordNavn(lesTekst(bytes[1])).grupper) << sak.navn;
        b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
    }
}

// The batched job stopped dead at every step of its writes, in portions:
// every group is old or new, the portions before the stop landed, and the
// next opening plays the journal back and is a normal one.
TEST_F(Skriving, JobbSamletDreptHalvveisGirGammelEllerNy)
{
    const std::string gammelBytes = lagFil(36);
    const Tekst gammel = lesTekst(gammelBytes);
    constexpr int64_t PORSJON = 1500;
    ny(gammelBytes);
    int32_t steg = 0;
    {
        CTirbo t;
        t.LC_SetJobbPorsjon(PORSJON);
        LC_FILADM* f = aapne(t, fil);
        UT_SettSkrivefeil({});
        endreEnEtterEn(t, f, LC_SKRIV_NAA, true);
        steg = UT_AntSkrivesteg();
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    const Tekst nyTekst = lesTekst(lesFil(fil));
    ASSERT_EQ(nyTekst.feil, "");
    ASSERT_GT(steg, 20);
    int landet = 0;
    for (int32_t n = 1; n <= steg; ++n) {
        const std::string hvor = "stopped at step " + std::to_string(n) + " of " + std::to_string(steg);
        ny(gammelBytes);
        const int r = iBarn([&] {
            CTirbo t;
            t.LC_SetJobbPorsjon(PORSJON);
            LC_FILADM* f = aapne(t, fil);
            UT_SettSkrivefeil({n, UT_STEG_ALLE, true, EIO});
            endreEnEtterEn(t, f, LC_SKRIV_NAA, true);
            return 0;
        });
        ASSERT_EQ(r, 128 + SIGKILL) << hvor;
        const Tekst t = lesTekst(lesFil(fil));
        landet += t.feil.empty() && t.grupper != gammel.grupper;
        sjekk(gammel, nyTekst, hvor);
        if (HasFailure())
            return;
    }
    // Stops after the first portion leave what it wrote.
    EXPECT_GT(landet, 0);
}

// A failed write in the batch (every step in turn, or a full disk): 1092
// reported once, the file as it was before the batch, the base showing the
// file's groups (the deleted one again), and the job writes nothing more,
// even one that catches the failure and goes on.
TEST_F(Skriving, JobbSamletFeilRapporteresEnGangOgStopperJobben)
{
    const std::string gammelBytes = lagFil(30);
    const Tekst gammel = lesTekst(gammelBytes);
    ny(gammelBytes);
    int32_t steg = 0;
    {
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        UT_SettSkrivefeil({});
        endreEnEtterEn(t, f, LC_SKRIV_NAA, true);
        steg = UT_AntSkrivesteg();
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    fs::copy_file(fil, tmp / "Ny.sos", fs::copy_options::overwrite_existing);
    ASSERT_GE(steg, 3);
    // In one portion, and, for a job that goes on after a failure, in
    // portions of 1.5 kB, so that the failure falls in the middle of it.
    for (const bool staaPaa : {false, true}) {
        int32_t ant = steg;
        if (staaPaa) {
            ny(gammelBytes);
            CTirbo t;
            t.LC_SetJobbPorsjon(1500);
            LC_FILADM* f = aapne(t, fil);
            UT_SettSkrivefeil({});
            endreEnEtterEn(t, f, LC_SKRIV_NAA, true);
            ant = UT_AntSkrivesteg();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        for (int32_t n = 1; n <= ant; ++n) {
            const std::string hvor = std::string(staaPaa ? "a job that goes on" : "a job") + ", step " +
                                     std::to_string(n) + " of " + std::to_string(ant);
            ny(gammelBytes);
            opptak.Tom();
            CTirbo t;
            if (staaPaa)
                t.LC_SetJobbPorsjon(1500);
            LC_FILADM* f = aapne(t, fil);
            ASSERT_NE(f, nullptr);
            UT_SettSkrivefeil({n, UT_STEG_ALLE, false, ENOSPC});
            JobbUtfall u;
            bool kastet = false;
            try {
                u = endreEnEtterEn(t, f, LC_SKRIV_NAA, true, staaPaa);
            } catch (const CTirboFilFeil& e) {
                kastet = e.nr == 1092;
            }
            UT_SettSkrivefeil({});
            const std::vector<int32_t> m = meldinger();
            EXPECT_EQ(std::count(m.begin(), m.end(), 1092), 1) << hvor;
            EXPECT_TRUE(staaPaa ? u.kast > 0 : kastet) << hvor;
            EXPECT_EQ(u.skrevetEtterFeil, 0) << hvor;
            // The portions before the failure landed; the one that failed did not.
            const std::string etter = lesFil(fil);
            const Tekst tekst = lesTekst(etter);
            if (!staaPaa) {
                EXPECT_EQ(etter, gammelBytes) << hvor;
            }
            EXPECT_EQ(gammelEllerNy(tekst, gammel, lesTekst(lesFil(tmp / "Ny.sos"))), "") << hvor;
            somFilen(t, f, etter, hvor);
            if (HasFailure())
                return;
        }
    }

    // A full disk: the batch needs more room at the end than the file may take.
    ny(lagFil(30, 200000));
    const std::string foer = lesFil(fil);
    const rlim_t grense = fs::file_size(fil) + 100;
    const int r = iBarn([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl{grense, grense};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 5;
        CTirboTjenesterOpptak o;
        CTirboTjenesterOpptak::Installert i{o};
        CTirbo t;
        LC_FILADM* f = aapne(t, fil);
        if (!f)
            return 6;
        const JobbUtfall u = endreEnEtterEn(t, f, LC_SKRIV_NAA, true, true);
        int antall = 0;
        for (const auto& m : o.Meldinger())
            antall += m.nr == 1092;
        return u.kast > 0 && antall == 1 && u.skrevetEtterFeil == 0 ? 0 : 7;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(lesFil(fil), foer);
    EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal"));
}

// The writer killed with its journal beside the file, after which other
// programs copy, replace or change the file and the journal: the next
// opening plays a journal back only into the bytes it was written for (by
// the checksums of each range's old and new bytes, whatever the file's
// inode), keeps any other one aside under a name of its own with message
// 1092, and never writes it over other content. A journal that was never
// whole belongs to a write that never touched the file and goes.
TEST_F(Skriving, JournalSpillesBareAvOverBytesDenBleSkrevetFor)
{
    const std::string gammelBytes = lagFil(20);
    const fs::path js = tmp / "Kart.sos.journal";
    // The writer of nine groups grown long, written in one batch (their old
    // places blanked, some kB at the end of the data), killed at the flush
    // of the file (every byte of it new), in its second write into the file,
    // that of the groups at the end, cut short (the old places blanked, the
    // first pieces of the groups written, the rest of the room taken still
    // zeros), or in the write of its journal, cut short (the file untouched).
    enum Naar { VED_FLUSH, I_SKRIVING, I_JOURNALEN };
    const auto krasj = [&](const fs::path& f, Naar naar) {
        return iBarn([&] {
            CTirbo t;
            LC_FILADM* d = aapne(t, f);
            t.LC_SetIdxLagreIntervall(1000);
            for (int32_t nr = 4; nr <= 12; ++nr) {
                les(t, d, nr);
                const int32_t n = t.LC_AntPkt();
                t.LC_AppKoL(60);
                for (int32_t p = 1; p <= 60; ++p)
                    t.LC_PutTK(n + p, 3000.0 + p, 1000.0 - p);
                t.LC_WxGr(LC_SKRIV_VENT);
            }
            UT_SettSkrivefeil(naar == VED_FLUSH   ? UT_SKRIVEFEIL{3, UT_STEG_SYNK, true, EIO}
                              : naar == I_SKRIVING ? UT_SKRIVEFEIL{3, UT_STEG_SKRIV, true, EIO}
                                                   : UT_SKRIVEFEIL{1, UT_STEG_SKRIV, true, EIO});
            t.LC_SkrivEndrede();
            return 0;
        });
    };
    enum Utfall { SPILT, LAGT_BORT, FJERNET };
    struct Sak {
        const char* navn;
        // What the other program does to the folder; the file opened then.
        std::function<fs::path()> gjor;
        Utfall utfall;
    };
    const std::string annenBytes = lagFil(12);
    const std::vector<Sak> saker = {
        {"the file, its journal and its index copied to another folder (cp -r)",
         [&] {
             fs::create_directories(tmp / "kopi");
             EXPECT_EQ(kjor({"cp", "-r", fil.string(), js.string(), (tmp / "_idx_Kart_sos").string(),
                             (tmp / "kopi").string()}),
                       0);
             return tmp / "kopi" / "Kart.sos";
         },
         SPILT},
        {"the file replaced by a copy of itself (another inode)",
         [&] {
             EXPECT_EQ(kjor({"cp", fil.string(), (tmp / "Ny.sos").string()}), 0);
             fs::rename(tmp / "Ny.sos", fil);
             return fil;
         },
         SPILT},
        {"another file copied over it in place (cp keeps the inode)",
         [&] {
             skrivFil(tmp / "Annen.sos", annenBytes);
             EXPECT_EQ(kjor({"cp", (tmp / "Annen.sos").string(), fil.string()}), 0);
             return fil;
         },
         LAGT_BORT},
        {"the journal of another file of the same size and layout beside it",
         [&] {
             const fs::path annen = tmp / "annen";
             fs::create_directories(annen);
             std::string a = gammelBytes;
             for (size_t i = 0; (i = a.find("versjon 0", i)) != std::string::npos; ++i)
                 a[i + 8] = '9';
             skrivFil(annen / "Kart.sos", a);
             fs::remove(js);
             EXPECT_EQ(krasj(annen / "Kart.sos", VED_FLUSH), 128 + SIGKILL);
             fs::copy_file(annen / "Kart.sos.journal", js);
             skrivFil(fil, gammelBytes);
             return fil;
         },
         LAGT_BORT},
        {"a changed range holding neither its old nor its new bytes",
         [&] {
             // A blank at the start of the group moved away, whose old text
             // the write blanks: the text stays readable, and fits neither.
             std::string t = lesFil(fil);
             const size_t i = gammelBytes.find(".KURVE 4:");
             EXPECT_TRUE(t[i] != ' ');
             t[i] = ' ';
             skrivFil(fil, t);
             return fil;
         },
         LAGT_BORT},
        {"a group added to the file after the crash",
         [&] {
             std::string t = lesFil(fil);
             if (t.ends_with(".SLUTT\r\n"))
                 t.resize(t.size() - 8);
             skrivFil(fil, t + ".PUNKT 999:\r\n..NØ\r\n100 100\r\n.SLUTT\r\n");
             return fil;
         },
         LAGT_BORT},
        {"a journal of the first kind (old bytes only, judged by the inode)",
         [&] {
             // Its head: the magic, version 1, 48 bytes, the file's device
             // and inode, its old length, and the head's checksum.
             struct stat st {};
             EXPECT_EQ(::stat(fil.c_str(), &st), 0);
             std::string h(48, '\0');
             std::memcpy(h.data(), "TBJOURN1", 8);
             const auto put = [&](size_t at, uint64_t v, int n) {
                 for (int i = 0; i < n; ++i)
                     h[at + i] = static_cast<char>(v >> (8 * i));
             };
             put(8, 1, 4);
             put(12, 48, 4);
             put(16, st.st_dev, 8);
             put(24, st.st_ino, 8);
             put(32, gammelBytes.size(), 8);
             put(44, crc32(h.substr(0, 44)), 4);
             skrivFil(js, h);
             return fil;
         },
         LAGT_BORT},
        // Killed while it wrote its journal: the file was never touched.
        {"a head cut short", [&] { fs::resize_file(js, 20); return fil; }, FJERNET},
        {"a journal cut short (never whole)", [&] { return fil; }, FJERNET},
    };
    for (const Naar naar : {VED_FLUSH, I_SKRIVING}) {
        for (const Sak& s : saker) {
            if (s.utfall == FJERNET && naar != VED_FLUSH)
                continue;
            const bool halvveis = naar == I_SKRIVING;
            const std::string hvor = std::string(s.navn) + (halvveis ? ", cut short in a write" : "");
            std::error_code ec;
            fs::remove_all(tmp / "kopi", ec);
            fs::remove_all(tmp / "annen", ec);
            fs::remove(tmp / "Kart.sos.journal.ikke-spilt-1", ec);
            ny(gammelBytes);
            ASSERT_EQ(krasj(fil, s.utfall == FJERNET ? I_JOURNALEN : naar), 128 + SIGKILL) << hvor;
            ASSERT_TRUE(fs::exists(js)) << hvor;
            const fs::path f = s.gjor();
            const fs::path fj = f.string() + ".journal";
            const fs::path fbort = fj.string() + ".ikke-spilt-1";
            const std::string foer = lesFil(f);
            const std::string journal = lesFil(fj);
            if (s.utfall == FJERNET && std::string(s.navn).find("journal cut") != std::string::npos) {
                EXPECT_GT(journal.size(), 64u) << hvor;
            }
            if (halvveis && s.utfall == SPILT) {
                // Torn indeed: neither the old text nor the new.
                const Tekst torn = lesTekst(foer);
                EXPECT_NE(foer.substr(0, gammelBytes.size()), gammelBytes) << hvor;
                EXPECT_NE(torn.feil, "") << hvor;
            }
            opptak.Tom();
            CTirbo t;
            int16_t st = 99;
            LC_FILADM* d = aapne(t, f, &st);
            // A file left torn by a journal that could not be played is not
            // always one the base can read.
            const bool lesbar = !(halvveis && s.utfall == LAGT_BORT) || d;
            if (lesbar) {
                ASSERT_NE(d, nullptr) << hvor;
            }
            std::vector<int32_t> m = meldinger();
            if (!lesbar)
                std::erase_if(m, [](int32_t nr) { return nr != 1092; });
            EXPECT_FALSE(fs::exists(fj)) << hvor;
            switch (s.utfall) {
            case SPILT:
                EXPECT_TRUE(lesFil(f) == gammelBytes) << hvor;
                EXPECT_TRUE(m.empty()) << hvor;
                break;
            case LAGT_BORT: {
                EXPECT_TRUE(lesFil(f) == foer) << hvor;
                ASSERT_EQ(m.size(), 1u) << hvor;
                EXPECT_EQ(m[0], 1092) << hvor;
                EXPECT_NE(opptak.Meldinger().front().tekst.find(u16(fbort)), std::u16string::npos) << hvor;
                // Kept as it was.
                EXPECT_TRUE(lesFil(fbort) == journal) << hvor;
                break;
            }
            case FJERNET:
                EXPECT_TRUE(lesFil(f) == foer && foer == gammelBytes) << hvor;
                EXPECT_TRUE(m.empty()) << hvor;
                EXPECT_FALSE(fs::exists(fbort)) << hvor;
                break;
            }
            if (!lesbar) {
                if (d)
                    t.LC_CloseDatafil(d, LC_IDX_SLETT, 0);
                continue;
            }
            // The base holds what the file holds, and the next opening is a plain one.
            EXPECT_EQ(lesBase(t, d).grupper, utenKoordNavn(lesTekst(lesFil(f))).grupper) << hvor;
            t.LC_CloseDatafil(d, LC_IDX_LAGRE, 1);
            opptak.Tom();
            CTirbo b;
            LC_FILADM* g = aapne(b, f, &st);
            ASSERT_NE(g, nullptr) << hvor;
            EXPECT_EQ(st, 0) << hvor;
            EXPECT_TRUE(meldinger().empty()) << hvor;
            b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
            if (HasFailure())
                return;
        }
    }
}




// Two bases with the same file open, as two programs have it: the second
// opened once the first has written (its data stream closed), so that it
// builds the index anew in the same folder; then the first writes, the
// second writes (refused with 1092: the file changed since it read it),
// and either closes first, saving its index, the other writing once more
// after it or not; in each write mode, with an index saved before or not.
// Neither close stops with the index's write error (1112, which ends the
// program): the first's index, whose folder the second took, is neither
// saved over the second's nor removed. The text is whole and a fresh
// opening, and the one after it from its index, read what a fresh read of
// the text gives. So too where another program removes the index folder
// while the file is open and written.
TEST_F(Skriving, ToBaserPaaSammeFilLukkesUtenStopp)
{
    const int antall = 300;
    const std::string x = lagFil(antall);
    const std::u16string lengre = u"\"gruppe %d versjon 1 med en mye lengre tekst enn den hadde før\"";
    for (int rekke = 0; rekke < 8; ++rekke) {
        const bool forsteLukkerForst = rekke & 1, skriverEtter = rekke & 2, lagret = rekke & 4;
        for (const Skrivemaate& sk : SKRIVEMAATER) {
            const std::string hvor = std::string(forsteLukkerForst ? "the first closes first" : "the second closes first") +
                                     (skriverEtter ? ", the other writes after it" : "") +
                                     (lagret ? ", an index saved before" : "") + ", " + sk.navn;
            SCOPED_TRACE(hvor);
            ny(x);
            if (lagret)
                lagreIndeks();
            opptak.Tom();
            int32_t forsteFeil = 0, andreFeil = 0;
            {
                auto a = std::make_unique<CTirbo>();
                LC_FILADM* fa = aapne(*a, fil);
                ASSERT_NE(fa, nullptr);
                EXPECT_NO_THROW(skrivEn(*a, fa, sk, 5, UT_Fmt(lengre, 5)));
                a->LC_LukkDatastrom();
                auto b = std::make_unique<CTirbo>();
                LC_FILADM* fb = aapne(*b, fil);
                ASSERT_NE(fb, nullptr) << tirbotest::meldinger(opptak);
                b->LC_LukkDatastrom();
                EXPECT_NO_THROW(skrivEn(*a, fa, sk, 6, UT_Fmt(lengre, 6)));
                a->LC_LukkDatastrom();
                try {
                    skrivEn(*b, fb, sk, 7, UT_Fmt(lengre, 7));
                } catch (const CTirboFilFeil& ex) {
                    andreFeil = ex.nr;
                }
                EXPECT_EQ(andreFeil, 1092) << "the second's write after the first's";
                std::unique_ptr<CTirbo>& forst = forsteLukkerForst ? a : b;
                std::unique_ptr<CTirbo>& sist = forsteLukkerForst ? b : a;
                LC_FILADM* ff = forsteLukkerForst ? fa : fb;
                LC_FILADM* fs = forsteLukkerForst ? fb : fa;
                forst->LC_CloseDatafil(ff, LC_IDX_LAGRE, 1);
                forst.reset();
                if (skriverEtter) {
                    try {
                        skrivEn(*sist, fs, sk, 9, UT_Fmt(lengre, 9));
                    } catch (const CTirboFilFeil& ex) {
                        forsteFeil = ex.nr;
                    }
                    // The first writes on; the second has read a file changed since.
                    EXPECT_EQ(forsteFeil, forsteLukkerForst ? 1092 : 0) << tirbotest::meldinger(opptak);
                }
                sist->LC_CloseDatafil(fs, LC_IDX_LAGRE, 1);
            }
            const std::string m = tirbotest::meldinger(opptak);
            EXPECT_EQ(m.find("1112"), std::string::npos) << m;
            const std::vector<int32_t> numre = opptak.Meldingsnumre();
            EXPECT_EQ(std::count(numre.begin(), numre.end(), 1092), 1 + (skriverEtter && forsteLukkerForst ? 1 : 0))
                << m;
            const std::string naa = lesFil(fil);
            EXPECT_EQ(lesTekst(naa).feil, "");
            EXPECT_NE(naa.find(u8(UT_Fmt(lengre, 6))), std::string::npos);
            EXPECT_EQ(naa.find(u8(UT_Fmt(lengre, 7))), std::string::npos);
            EXPECT_FALSE(fs::exists(tmp / "Kart.sos.journal"));
            opptak.Tom();
            nesteLeser(naa, hvor);
            nesteLeser(naa, hvor + ", from its index");
            EXPECT_EQ(tirbotest::meldinger(opptak), "");
            if (HasFailure())
                return;
        }
    }
    // Another program removes the index folder while the file is open: the
    // base reads and writes on with its own, and the close saves nothing.
    for (const bool lagret : {false, true}) {
        for (const Skrivemaate& sk : SKRIVEMAATER) {
            const std::string hvor = std::string("the index folder removed") + (lagret ? ", an index saved before" : "") +
                                     ", " + sk.navn;
            SCOPED_TRACE(hvor);
            ny(x);
            if (lagret)
                lagreIndeks();
            opptak.Tom();
            {
                CTirbo t;
                LC_FILADM* f = aapne(t, fil);
                ASSERT_NE(f, nullptr);
                EXPECT_NO_THROW(skrivEn(t, f, sk, 5, UT_Fmt(lengre, 5)));
                fs::remove_all(tmp / "_idx_Kart_sos");
                EXPECT_NO_THROW(skrivEn(t, f, sk, 6, UT_Fmt(lengre, 6))) << tirbotest::meldinger(opptak);
                EXPECT_TRUE(lesBase(t, f).grupper == utenKoordNavn(lesTekst(lesFil(fil))).grupper);
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
            EXPECT_EQ(tirbotest::meldinger(opptak), "");
            const std::string naa = lesFil(fil);
            EXPECT_NE(naa.find(u8(UT_Fmt(lengre, 5))), std::string::npos);
            EXPECT_NE(naa.find(u8(UT_Fmt(lengre, 6))), std::string::npos);
            nesteLeser(naa, hvor);
            nesteLeser(naa, hvor + ", from its index");
            if (HasFailure())
                return;
        }
    }
}

} // namespace
