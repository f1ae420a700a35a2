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

#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_RbKart.h"
#include "TirboTestHjelp.h"
#include "UT_Journal.h"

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
    // A file of ant curves (curve s from (1000 + s, 2000 + s) hundredths),
    // opened once so that its index is saved.
    bool mangeGrupperMedIndeks(int ant = 3000)
    {
        std::vector<std::string> l;
        for (int s = 1; s <= ant; ++s) {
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

// The base's own writes move the text's status change time, as another
// program's do: the identity saved with the index is taken after the last
// of them, so that an index the base saved over its own writes (a group
// written back at once or with the pending writes at the close, the head,
// a new group, a deleted one, the level the close writes into the head, a
// write that failed and was put back from its journal) is taken again at
// the next opening. A kept bit set before the close tells a reused index
// from one built anew, which has it cleared. A change of the file's rights
// or a rename (the same file again) moves that time too: the index is then
// built once anew, without a message, and taken again after that. A change
// of rights while the file is open moves it as a copy over the file that
// kept its time does, but the text is still the base's: the next write
// lands, the rights stay as they were set, and the index the close saves
// is taken again.
TEST_F(Aktuell, EgneSkrivingerGirGjeldendeIndeks)
{
    const auto endre = [](CTirbo& t, LC_FILADM* f, int32_t nr, int16_t modus) {
        const LC_BGR b{f, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..OBJTYPE", u"Vegkant", nullptr);
        ASSERT_EQ(t.LC_WxGr(modus), 1);
    };
    using Gjor = std::function<void(CTirbo&, LC_FILADM*)>;
    const struct {
        const char* hva;
        Gjor gjor;     // while the file is open
        Gjor mellom;   // after the close, before the next opening
        bool lagret;   // the index saved by the close and taken again
    } tilfeller[] = {
        {"a group written back at once", [&](CTirbo& t, LC_FILADM* f) { endre(t, f, 5, LC_SKRIV_NAA); }, {}, true},
        {"groups written with the pending writes at the close",
         [&](CTirbo& t, LC_FILADM* f) {
             for (int32_t nr = 10; nr < 20; ++nr)
                 endre(t, f, nr, LC_SKRIV_VENT);
         },
         {}, true},
        {"the head written",
         [&](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 0};
             ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
             t.LC_PutGi(t.LC_AppGiL(), u"..INFO \"hodet skrevet\"");
             ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
         },
         {}, true},
        {"a new group", [&](CTirbo& t, LC_FILADM* f) { ASSERT_TRUE(nyttPunkt(t, f, 20.0, 30.0)); }, {}, true},
        {"a group deleted",
         [&](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 7};
             ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
             ASSERT_TRUE(t.LC_DelGr());
         },
         {}, true},
        {"a KP number, whose level the close writes into the head",
         [&](CTirbo& t, LC_FILADM* f) {
             const LC_BGR b{f, 3};
             ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
             t.LC_PutKp(1, 7);
             ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
         },
         {}, true},
        {"a write that failed and was put back from its journal",
         [&](CTirbo& t, LC_FILADM* f) {
             endre(t, f, 5, LC_SKRIV_NAA);
             UT_SettSkrivefeil({2, UT_STEG_SKRIV, false, EIO});
             EXPECT_THROW(endre(t, f, 6, LC_SKRIV_NAA), CTirboFilFeil);
             UT_SettSkrivefeil({});
             EXPECT_FALSE(fs::exists(tmp / "Data.sos.journal"));
         },
         {}, true},
        {"the file's rights changed while it is open",
         [&](CTirbo& t, LC_FILADM* f) {
             const std::string foer = lesFil(fil);
             fs::permissions(fil, fs::perms::others_read, fs::perm_options::remove);
             endre(t, f, 5, LC_SKRIV_NAA);
             EXPECT_NE(lesFil(fil), foer);
             EXPECT_EQ(fs::status(fil).permissions() & fs::perms::others_read, fs::perms::none);
         },
         {}, true},
        {"the file's rights changed after the close", {},
         [&](CTirbo&, LC_FILADM*) { fs::permissions(fil, fs::perms::others_read, fs::perm_options::remove); },
         false},
        {"the file renamed and back after the close", {},
         [&](CTirbo&, LC_FILADM*) {
             fs::rename(fil, tmp / "Annet.sos");
             fs::rename(tmp / "Annet.sos", fil);
         },
         false},
    };
    const auto bit = [](CTirbo& t, LC_FILADM* f) { return t.LI_GetBtNr(f, 2, 30); };
    for (const auto& c : tilfeller) {
        fs::remove_all(tmp / "_idx_Data_sos");
        ASSERT_TRUE(mangeGrupperMedIndeks(300)) << c.hva;
        {
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << c.hva;
            t.LI_SetBtNr(f, 2, 30);
            if (c.gjor)
                c.gjor(t, f);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        if (HasFailure())
            return;
        EXPECT_EQ(fs::exists(tmp / "_idx_Data_sos" / "Akt.Idx"), c.lagret || c.mellom) << c.hva;
        if (c.mellom) {
            CTirbo t;
            c.mellom(t, nullptr);
        }
        // The groups as a base that reads the text gives them.
        Tekst tekst;
        {
            const fs::path kopi = tmp / "frisk" / "Data.sos";
            fs::create_directories(kopi.parent_path());
            fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_TRUE(t.LC_OpenSos(u16(kopi), LC_IDX_BYGG, 0, &f, &st)) << c.hva;
            tekst = lesBase(t, f, true);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        // Opened twice: the first time from the index saved, or built anew;
        // the second always from the index the first saved.
        for (const bool igjen : {false, true}) {
            opptak.Tom();
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << c.hva;
            EXPECT_TRUE(opptak.Meldinger().empty()) << c.hva;
            EXPECT_EQ(bit(t, f), c.lagret || igjen ? 1 : 0) << c.hva << (igjen ? ", again" : "");
            EXPECT_EQ(lesBase(t, f, true).grupper, tekst.grupper) << c.hva;
            t.LI_SetBtNr(f, 2, 30);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        if (HasFailure())
            return;
    }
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
        // file comes first) or where the write is completed: 1092 both, as
        // for any change by another program, never the reader's stop at the
        // end of a text (1042), which the editor takes for the end of the
        // program.
        int16_t kastet = 0;
        try {
            t.LC_WxGr(LC_SKRIV_NAA);
        } catch (const CTirboFilFeil& ex) {
            kastet = ex.nr;
        }
        EXPECT_EQ(kastet, 1092) << lengde;
        EXPECT_FALSE(opptak.Meldinger().empty()) << lengde;
        for (const auto& m : opptak.Meldinger())
            EXPECT_EQ(m.nr, 1092) << lengde;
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

namespace {

// What another program does to a file a base holds mapped: what is left
// of the file, written in place or by a new file renamed over it.
void kuttHalvt(const fs::path& p)
{
    fs::resize_file(p, fs::file_size(p) / 2);
}
void tomFil(const fs::path& p)
{
    fs::resize_file(p, 0);
}
void overskrivISammeStorrelse(const fs::path& p)
{
    const std::string andre(fs::file_size(p), '\xee');
    const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        static_cast<void>(::pwrite(fd, andre.data(), andre.size(), 0));
        ::close(fd);
    }
}
void erstattMedNyFil(const fs::path& p)
{
    const fs::path ny = p.string() + ".ny";
    skrivFil(ny, std::string(fs::file_size(p), '\xee'));
    fs::rename(ny, p);
}

// What reading on after it gives: the groups as the file has them, the file
// base's error, or either (but never a group that is not the file's).
enum class Svar { RIKTIG, FEIL, EN_AV_DEM };
struct Inngrep {
    const char* navn;
    void (*gjor)(const fs::path&);
    Svar svar;
};

constexpr int32_t KART_GRUPPER = 1500;

// Group nr's first point as the test file has it.
bool riktigPunkt(CTirbo& t, int32_t nr)
{
    double e = 0, n = 0;
    t.LC_GetTK(1, &e, &n);
    return std::lround(n * 100) == 1000 + nr && std::lround(e * 100) == 2000 + nr;
}

// Reads of a base, as its users make them; false where a group read is not
// the file's. The file base's error is thrown.
bool lesGrupper(CTirbo& t, LC_FILADM* f)
{
    bool ok = f->lAntGr == KART_GRUPPER + 1;
    for (int32_t nr = 1; nr <= KART_GRUPPER; ++nr) {
        const LC_BGR b{f, nr};
        ok = t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) == L_KURVE && riktigPunkt(t, nr) && ok;
    }
    return ok;
}
bool sok(CTirbo& t, LC_FILADM* f)
{
    LC_GEOSOK sok;
    t.LC_SokOmr(&sok, -1e9, -1e9, 1e9, 1e9);
    int32_t treff = 0;
    LC_BGR b;
    for (int16_t r = t.LC_SokFoerste(&sok, &b); r; r = t.LC_SokNeste(&sok, &b))
        ++treff;
    t.LC_AvsluttSok(&sok);
    bool ok = treff == KART_GRUPPER;
    for (int32_t snr = 1; snr <= KART_GRUPPER; ++snr)
        ok = t.LC_FiSn(f, snr, &b) == 1 && b.lNr == snr && ok;
    return ok;
}
// As a drawing reads: the groups of its windows, read on another thread by
// a reader of the base's files.
bool tegningLeser(CTirbo& t, LC_FILADM*)
{
    std::vector<LC_BGR> treff;
    t.LC_SokOmrListe({{-1e9, -1e9, 1e9, 1e9}}, treff);
    std::unique_ptr<CTirbo> leser = t.LC_LagLeser();
    if (!leser)
        return false;
    bool ok = treff.size() == static_cast<size_t>(KART_GRUPPER);
    std::exception_ptr feil;
    std::thread([&] {
        try {
            for (const LC_BGR& b : treff)
                if (b.lNr > 0)
                    ok = leser->LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) == L_KURVE &&
                         riktigPunkt(*leser, b.lNr) && ok;
        } catch (...) {
            feil = std::current_exception();
        }
    }).join();
    if (feil)
        std::rethrow_exception(feil);
    return ok;
}

// As a redraw reads a plain line: its coordinates alone.
bool koordinater(CTirbo& t, LC_FILADM* f)
{
    bool ok = true;
    std::vector<double> ost, nord;
    for (int32_t nr = 1; nr <= KART_GRUPPER; ++nr)
        ok = t.LC_LesKoordinater({f, nr}, ost, nord) && ost.size() == 2 && std::lround(nord[0] * 100) == 1000 + nr &&
             std::lround(ost[0] * 100) == 2000 + nr && ok;
    return ok;
}

struct Lesing {
    const char* navn;
    bool (*les)(CTirbo&, LC_FILADM*);
};

// The ring buffer read from its map from the first byte on, while it lives.
struct RbKartFraStart {
    RbKartFraStart() { LI_RbKart::Sett(1); }
    ~RbKartFraStart() { LI_RbKart::Sett(0); }
};

// Leases as asked while it lives (LI_KartVakt::SettLeie), taken again
// after it whatever the test's end.
struct Leie {
    explicit Leie(bool paa) { LI_KartVakt::SettLeie(paa); }
    ~Leie() { LI_KartVakt::SettLeie(true); }
    Leie(const Leie&) = delete;
    Leie& operator=(const Leie&) = delete;
};

} // namespace

// Another program cuts, empties or replaces an index file that a base
// reopened from its index holds mapped, under the name it has while the
// file is open: reading on (the groups, a search, a drawing's reads) gives
// the file base's error, never a signal, or groups that are the file's;
// the close saves no index made of what was lost, and the next opening
// reads what the file holds. In this process, which a signal would end.
TEST_F(Aktuell, KartlagtIndeksfilEndretAvAnnetProgram)
{
    ASSERT_TRUE(mangeGrupperMedIndeks(KART_GRUPPER));
    const fs::path idx = tmp / "_idx_Data_sos", lagret = tmp / "lagret";
    fs::copy(idx, lagret);
    const RbKartFraStart rbKart;
    struct Fil {
        const char* navn;
        std::vector<Inngrep> inngrep;
    };
    // With leases the tables are the base's own before the file changes;
    // without (a file system that gives none) a page lost from a table is
    // the file base's error where it is read. Written over in place, a
    // table without a lease would read what another program wrote. The
    // ring buffer is the base's own open file for writing, which no lease
    // is given for: the records it no longer holds are the error, where
    // they are read.
    const std::vector<Fil> medLeie = {
        {"GrtKart.Idx",
         {{"cut", kuttHalvt, Svar::RIKTIG},
          {"emptied", tomFil, Svar::RIKTIG},
          {"written over in place", overskrivISammeStorrelse, Svar::RIKTIG},
          {"replaced by a new file", erstattMedNyFil, Svar::RIKTIG}}},
        {"BtKart.Idx", {{"cut", kuttHalvt, Svar::RIKTIG}, {"written over in place", overskrivISammeStorrelse, Svar::RIKTIG}}},
        {"SnrKart.Idx", {{"emptied", tomFil, Svar::RIKTIG}, {"written over in place", overskrivISammeStorrelse, Svar::RIKTIG}}},
        {"GeoKart.Idx", {{"cut", kuttHalvt, Svar::RIKTIG}, {"written over in place", overskrivISammeStorrelse, Svar::RIKTIG}}},
        {"Rb.Idx", {{"cut", kuttHalvt, Svar::EN_AV_DEM}, {"emptied", tomFil, Svar::EN_AV_DEM}}}};
    const std::vector<Fil> utenLeie = {
        {"GrtKart.Idx", {{"cut", kuttHalvt, Svar::FEIL}, {"emptied", tomFil, Svar::FEIL}}},
        {"BtKart.Idx", {{"cut", kuttHalvt, Svar::EN_AV_DEM}, {"emptied", tomFil, Svar::EN_AV_DEM}}},
        {"SnrKart.Idx", {{"cut", kuttHalvt, Svar::EN_AV_DEM}, {"emptied", tomFil, Svar::EN_AV_DEM}}},
        {"GeoKart.Idx", {{"cut", kuttHalvt, Svar::EN_AV_DEM}, {"emptied", tomFil, Svar::EN_AV_DEM}}}};
    const Lesing lesinger[] = {{"group reads", lesGrupper}, {"a search", sok}, {"a drawing's reads", tegningLeser},
                              {"coordinates alone", koordinater}};
    for (const bool leie : {true, false}) {
        const Leie medEllerUten(leie);
        for (const Fil& fi : leie ? medLeie : utenLeie) {
        for (const Inngrep& inn : fi.inngrep) {
            for (const Lesing& les : lesinger) {
                SCOPED_TRACE(std::string(fi.navn) + " " + inn.navn + ", " + les.navn + (leie ? "" : ", no lease"));
                fs::remove_all(idx);
                fs::copy(lagret, idx);
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr);
                    ASSERT_TRUE(fs::exists(idx / fi.navn)) << "not reopened from the index";
                    // Another program: the base's process is told of it
                    // (or not) while this one waits.
                    const pid_t pid = ::fork();
                    if (pid == 0) {
                        inn.gjor(idx / fi.navn);
                        ::_exit(0);
                    }
                    int st = 0;
                    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
                    bool riktig = false;
                    int16_t feil = 0;
                    try {
                        riktig = les.les(t, f);
                    } catch (const CTirboFilFeil& e) {
                        feil = e.nr;
                    }
                    if (inn.svar == Svar::RIKTIG || (inn.svar == Svar::EN_AV_DEM && feil == 0))
                        EXPECT_TRUE(feil == 0 && riktig) << feil;
                    else
                        EXPECT_TRUE(feil == 1111 || feil == 1073) << feil;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                CTirbo t;
                LC_FILADM* f = aapne(t);
                ASSERT_NE(f, nullptr);
                try {
                    EXPECT_TRUE(lesGrupper(t, f));
                    EXPECT_TRUE(sok(t, f));
                } catch (const CTirboFilFeil& e) {
                    ADD_FAILURE() << "the next opening: " << e.nr;
                }
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
        }
        }
    }
}

// A group changed in a reopened base whose mapped group table then lost a
// page (no lease: the file system gives none) is not written: the places
// the table gives are no longer the file's. The file stays as it was, and
// the next opening reads it anew.
TEST_F(Aktuell, SkriverIkkeEtterTaptSideAvKartetIndeks)
{
    ASSERT_TRUE(mangeGrupperMedIndeks(KART_GRUPPER));
    const std::string for_ = lesFil(fil);
    {
        const Leie uten(false);
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        const LC_BGR b{f, 2};
        ASSERT_EQ(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
        t.LC_PutGP(u"..OBJTYPE", u"Vegkant med et lengre navn", nullptr);
        fs::resize_file(tmp / "_idx_Data_sos" / "GrtKart.Idx", 0);
        int16_t tapt = 0, skrevet = 0;
        // Another group's entry, read past the buffer, which keeps the change.
        std::vector<double> ost, nord;
        try {
            t.LC_LesKoordinater({f, KART_GRUPPER}, ost, nord);
        } catch (const CTirboFilFeil& e) {
            tapt = e.nr;
        }
        try {
            t.LC_WxGr(LC_SKRIV_NAA);
        } catch (const CTirboFilFeil& e) {
            skrevet = e.nr;
        }
        EXPECT_EQ(tapt, 1111);
        // Refused where the write meets the lost entries, or where it is
        // completed.
        EXPECT_TRUE(skrevet == 1111 || skrevet == 1092) << skrevet;
        EXPECT_EQ(lesFil(fil), for_);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    EXPECT_EQ(lesFil(fil), for_);
    CTirbo t;
    LC_FILADM* f = aapne(t);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos" / "GrtKart.Idx"));
    try {
        EXPECT_TRUE(lesGrupper(t, f));
    } catch (const CTirboFilFeil& e) {
        ADD_FAILURE() << "the next opening: " << e.nr;
    }
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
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
