// An index is trusted only while it describes its file: a file that another
// program empties, cuts or changes (also within the second the index was
// saved in) is read anew at the next opening, and a file cut or emptied
// behind the base's back is not written into.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_RbKart.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

const std::vector<std::string> AKTUELL_GRUPPER = {
    ".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØ", "1000 2000",
    ".KURVE 2:", "..OBJTYPE Veg", "..NØ", "1000 2000", "1100 2100", "1200 2300",
    ".KURVE 3:", "..OBJTYPE Veg", "..NØ", "1200 2300", "1300 2200",
};

// The same number of bytes with another first coordinate of group 1.
std::string sammeStorrelse(std::string s)
{
    const size_t p = s.find("1000 2000");
    s.replace(p, 9, "1009 2009");
    return s;
}

// The modification time put back to its second, in another nanosecond: what
// a change within the same second looks like.
void sammeSekund(const fs::path& fil, const struct timespec& tid)
{
    struct timespec t[2] = {tid, tid};
    t[1].tv_nsec = (tid.tv_nsec + 500000) % 1000000000;
    ::utimensat(AT_FDCWD, fil.c_str(), t, 0);
}

struct timespec mtid(const fs::path& fil)
{
    struct stat st {};
    ::stat(fil.c_str(), &st);
    return st.st_mtim;
}

class Aktuell : public ::testing::Test {
protected:
    void SetUp() override
    {
        fil = tmp / "Data.sos";
        original = zozo(AKTUELL_GRUPPER);
        skrivFil(fil, original);
    }
    LC_FILADM* aapne(CTirbo& t, int16_t* status = nullptr)
    {
        LC_FILADM* f = nullptr;
        int16_t st = 99;
        const int16_t ok = t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
        if (status)
            *status = st;
        return ok ? f : nullptr;
    }
    // A file of 3000 curves, opened once so that its index is saved.
    bool mangeGrupperMedIndeks()
    {
        std::vector<std::string> l;
        for (int s = 1; s <= 3000; ++s) {
            l.push_back(".KURVE " + std::to_string(s) + ":");
            l.push_back("..OBJTYPE Veg");
            l.push_back("..NØ");
            l.push_back(std::to_string(1000 + s) + " " + std::to_string(2000 + s));
            l.push_back(std::to_string(1100 + s) + " " + std::to_string(2100 + s));
        }
        skrivFil(fil, zozo(l));
        CTirbo t;
        LC_FILADM* f = aapne(t);
        if (!f)
            return false;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        return true;
    }
    // Group 1's first point (east, north), or none.
    std::string punkt(CTirbo& t, LC_FILADM* f)
    {
        const LC_BGR b{f, 1};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return "<ingen>";
        double e = 0, n = 0;
        t.LC_GetTK(1, &e, &n);
        return std::to_string(std::lround(n * 100)) + " " + std::to_string(std::lround(e * 100));
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
    std::string original;
};

// Changed while the base has the file open: the index saved at close must
// not be taken for the changed file's.
TEST_F(Aktuell, EndretMensBasenHarFilenAapen)
{
    struct Sak {
        const char* navn;
        std::function<void()> endre;
        int16_t status;     // of the next opening
        int32_t grupper;    // the groups it finds
        const char* punkt;  // group 1's first point then
    };
    const std::vector<Sak> saker = {
        {"emptied", [&] { fs::resize_file(fil, 0); }, LC_APNE_NY, 0, "<ingen>"},
        {"cut", [&] { fs::resize_file(fil, original.size() / 2); }, LC_APNE_IKKE_ZOZO, -1, ""},
        {"the same size, the same second",
         [&] {
             const struct timespec t = mtid(fil);
             skrivFil(fil, sammeStorrelse(original));
             sammeSekund(fil, t);
         },
         0, 4, "1009 2009"},
    };
    for (const Sak& s : saker) {
        skrivFil(fil, original);
        fs::remove_all(tmp / "_idx_Data_sos");
        {
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << s.navn;
            ASSERT_EQ(punkt(t, f), "1000 2000") << s.navn;
            s.endre();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        CTirbo t;
        int16_t st = 99;
        LC_FILADM* f = aapne(t, &st);
        EXPECT_EQ(st, s.status) << s.navn;
        if (s.grupper < 0) {
            EXPECT_EQ(f, nullptr) << s.navn;
            continue;
        }
        ASSERT_NE(f, nullptr) << s.navn;
        EXPECT_EQ(f->lAntGr, s.grupper) << s.navn;
        EXPECT_EQ(punkt(t, f), s.punkt) << s.navn;
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
}

// Changed after the index was saved, in the same second: the index is not current.
TEST_F(Aktuell, EndretISammeSekundSomIndeksenBleLagret)
{
    {
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    ASSERT_TRUE(fs::exists(tmp / "_idx_Data_sos" / "Akt.Idx"));
    const struct timespec tid = mtid(fil);
    skrivFil(fil, sammeStorrelse(original));
    sammeSekund(fil, tid);
    CTirbo t;
    LC_FILADM* f = aapne(t);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(punkt(t, f), "1009 2009");
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    // Unchanged, the next opening takes the index.
    opptak.Tom();
    CTirbo b;
    LC_FILADM* g = aapne(b);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(punkt(b, g), "1009 2009");
    EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos" / "Akt.Idx")) << "an index in use is not one a close saved";
    b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
    EXPECT_TRUE(fs::exists(tmp / "_idx_Data_sos" / "Akt.Idx"));
}

// A file cut or emptied behind the base's back is not written into (the
// base's places of its groups are no longer the file's); the refusal is
// reported, the file left as the other program left it.
TEST_F(Aktuell, SkriverIkkeIFilSomErKuttetUtenfor)
{
    for (const size_t lengde : {size_t{0}, original.size() / 2}) {
        skrivFil(fil, original);
        fs::remove_all(tmp / "_idx_Data_sos");
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        fs::resize_file(fil, lengde);
        const std::string etter = lesFil(fil);
        const LC_BGR b{f, 2};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..OBJTYPE", u"Vegkant med et lengre navn", nullptr);
        opptak.Tom();
        // Refused where the group's old text is looked for (the end of the
        // file comes first) or where the write is completed (1092).
        bool kastet = false;
        try {
            t.LC_WxGr(LC_SKRIV_NAA);
        } catch (const CTirboFilFeil&) {
            kastet = true;
        }
        EXPECT_TRUE(kastet) << lengde;
        EXPECT_FALSE(opptak.Meldinger().empty()) << lengde;
        EXPECT_EQ(lesFil(fil), etter) << lengde;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(fil), etter) << lengde;
        EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos" / "Akt.Idx")) << lengde;
    }
}

// Another program cuts the index files of a base reopened from its index
// (whose tables may be mapped from them): reading on gives the file base's
// error or the groups, never a signal. Run in a child, whose end shows it.
TEST_F(Aktuell, IndeksfilKuttetMensBasenErGjenaapnet)
{
    ASSERT_TRUE(mangeGrupperMedIndeks());
    const fs::path idx = tmp / "_idx_Data_sos";
    for (const char* navn : {"Grt.Idx", "Bt.Idx", "Snr.Idx", "Geo.Idx", "Rb.Idx", "Adm.Idx"}) {
        // A fresh copy of the saved index for each file cut.
        const fs::path kopi = tmp / "kopi";
        fs::remove_all(kopi);
        fs::copy(idx, kopi);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                CTirbo t;
                LC_FILADM* f = aapne(t);
                if (!f)
                    ::_exit(2);
                for (const auto& e : fs::directory_iterator(idx))
                    if (e.path().filename() == navn)
                        fs::resize_file(e.path(), 0);
                for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
                    const LC_BGR b{f, nr};
                    t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                    t.LI_GetBtNr(f, nr, 3);
                }
                t.LI_GetSnr(f, 1500);
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            } catch (const CTirboFilFeil&) {
                // The file base's error (reported): as good as the groups.
            }
            ::_exit(0);
        }
        int st = 0;
        ::waitpid(pid, &st, 0);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
            << navn << " cut: " << (WIFSIGNALED(st) ? strsignal(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st)));
        fs::remove_all(idx);
        fs::rename(kopi, idx);
    }
}

// The ring buffer of a reopened base, read from its map, cut by another
// program after the first read: the groups after it give the file base's
// error, never a signal.
TEST_F(Aktuell, RingbufferKuttetUnderKartet)
{
    ASSERT_TRUE(mangeGrupperMedIndeks());
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool feilet = false;
        try {
            LI_RbKart::Sett(1);
            CTirbo t;
            LC_FILADM* f = aapne(t);
            if (!f)
                ::_exit(2);
            const LC_BGR forste{f, 0};
            t.LC_RxGr(&forste, LC_LES_RB, nullptr, nullptr, nullptr);
            fs::resize_file(tmp / "_idx_Data_sos" / "Rb.Idx", 0);
            for (int32_t nr = f->lAntGr - 1; nr > 0; --nr) {
                const LC_BGR b{f, nr};
                t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            }
        } catch (const CTirboFilFeil&) {
            feilet = true;
        }
        ::_exit(feilet ? 0 : 3);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << (WIFSIGNALED(st) ? strsignal(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st)));
}

} // namespace
