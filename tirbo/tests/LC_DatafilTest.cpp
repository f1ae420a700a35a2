// Opening data files into a base: the first reading and the index, reopening
// from a current index and the cases that force a rebuild, cancelling, the
// statuses of the open, closing, moving files between bases on threads, and
// point clouds read into groups.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "CTirboTransformasjon.h"
#include "LI_Kataloger.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterOpptak.h"
#include "LO_Parallell.h"
#include "LasTestSkriver.h"
#include "LitenDisk.h"
#include "LazTestSkriver.h"
#include "TbXmlTirbo.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Counts the cancel questions (the first reading asks once a group) and
// answers yes at the one asked for.
class Avbryter : public CTirboMsgHandler {
public:
    Avbryter() { m_ucCancel = 1; }
    int16_t Cancel() override { return ++kall == avbrytVed ? 1 : 0; }
    int kall = 0;
    int avbrytVed = -1;
};

const std::vector<std::string> GRUPPER = {
    ".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØH", "1000 2000 150",
    ".KURVE 2:", "..OBJTYPE Veg", "..NAVN \"Storgata øst\"", "..NØ", "1000 2000", "1100 2100 ...KP 1",
    "..NØ", "1200 2300 ...VINKEL 12 ...KVALITET 82",
    ".KURVE 3:", "..OBJTYPE Veg", "..NØ", "1200 2300", "1300 2200", "1000 2000",
    ".FLATE 4:", "..OBJTYPE Bygning", "..REF :2 :3", "..NØ", "1100 2150",
    ".TEKST 7:", "..OBJTYPE Stedsnavn", "..STRENG \"Åre\"", "..NØ", "1500 2500",
    ".LINJE 8:", "..OBJTYPE Gjerde", "..NØD", "1700 2700 -120", "1800 2800 -130",
};

// What a base holds of a file: the group table, the bits, the serial
// numbers, the rectangles and every group's text and points.
struct Innhold {
    std::vector<std::u16string> grupper;
    std::vector<uint32_t> bits;
    std::vector<std::vector<double>> rekt;
    std::vector<std::u16string> navn;
    std::vector<int32_t> snr;
    bool operator==(const Innhold&) const = default;
};

Innhold innhold(CTirbo& t, LC_FILADM* f)
{
    Innhold i;
    for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
        const LC_GRTAB_LINJE* g = t.LI_GetGrt(f, nr);
        std::u16string s = UT_Fmt(u"%hd %hd %ld %hu %s|", g->sGrNavn, g->sAntGi, g->lAntPkt, g->usInfo, g->szObjtype);
        const LC_BGR bgr{f, nr};
        if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
            for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
                s += t.LC_GetGi(l) + u"|";
            for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
                double a = 0, n = 0;
                t.LC_GetTK(p, &a, &n);
                s += UT_Fmt(u"%.2f %.2f %.2f %hd %s|", n, a, t.Punkt()[p - 1].dHoyde, t.LC_GetKp(p), t.LC_GetPi(p));
            }
        }
        i.grupper.push_back(s);
        i.bits.push_back(t.LI_GetBt(f, nr));
        const LI_GEO_ELEMENT* el = t.LI_GetGeo(f, nr);
        i.rekt.push_back(el ? std::vector<double>(el->dOmr, el->dOmr + 4) : std::vector<double>{});
    }
    for (int16_t n = 0; n < f->Navnetabell.sAntNavn; ++n)
        i.navn.emplace_back(f->Navnetabell.Navn[n].szNavn);
    for (int32_t s = 0; s <= f->lMaxSnr; ++s)
        i.snr.push_back(t.LI_GetSnr(f, s));
    return i;
}

class Datafil : public ::testing::Test {
protected:
    void SetUp() override
    {
        fil = tmp / "Data.sos";
        skrivFil(fil, zozo(GRUPPER));
    }
    // Opens in mode 0 and tells whether the file was read (the first
    // reading asks the cancel question once a group).
    LC_FILADM* aapne(CTirbo& t, bool* lest = nullptr, int16_t* status = nullptr)
    {
        Avbryter a;
        t.LC_SetMsgHandler(&a);
        LC_FILADM* f = nullptr;
        int16_t st = 99;
        const int16_t ok = t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
        t.LC_SetMsgHandler(nullptr);
        if (lest)
            *lest = a.kall > 0;
        if (status)
            *status = st;
        return ok ? f : nullptr;
    }
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
};

TEST_F(Datafil, AapneIndekserLukkOgGjenaapne)
{
    Innhold forst;
    {
        CTirbo t;
        bool lest = false;
        LC_FILADM* f = aapne(t, &lest);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(lest);
        EXPECT_EQ(f->lAntGr, 7);
        EXPECT_EQ(t.LC_AntallFiler(), 1);
        EXPECT_EQ(f->lMaxSnr, 8);
        EXPECT_EQ(f->TransPar.Koordsys, 22);
        forst = innhold(t, f);
        // User bits do not outlive the session; the library's own do.
        const LC_BGR g2{f, 2};
        t.LC_SetBt(&g2, 5);
        t.LI_SetBtNr(f, 3, 31);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_EQ(t.LC_AntallFiler(), 0);
    }
    EXPECT_TRUE(fs::exists(tmp / "_idx_Data_sos" / "Adm.Idx"));
    CTirbo t;
    bool lest = true;
    int16_t status = 99;
    LC_FILADM* f = aapne(t, &lest, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(lest);
    EXPECT_EQ(status, 0);
    Innhold igjen = innhold(t, f);
    EXPECT_EQ(igjen.bits[2], 0u);
    EXPECT_EQ(igjen.bits[3], 1u << 31);
    igjen.bits[3] = 0;
    EXPECT_EQ(igjen, forst);
    EXPECT_TRUE(meldinger().empty()) << meldinger()[0];
}

// The index holds the file's coordinates and names: a file that group or
// others may not read gets an index folder they cannot enter, made anew or
// found from before; a readable file's folder is left as the mask made it.
TEST_F(Datafil, IndeksenLeserIngenSomFilenIkkeLarLese)
{
    const fs::path mappe = tmp / "_idx_Data_sos";
    const struct {
        mode_t fil;
        mode_t stengt;
    } rader[] = {{0600, 0077}, {0640, 0007}, {0604, 0070}, {0644, 0}};
    for (const auto& r : rader) {
        SCOPED_TRACE(r.fil);
        fs::remove_all(mappe);
        // A folder left open from an earlier session is closed as well.
        for (bool fraFoer : {false, true}) {
            ASSERT_EQ(::chmod(fil.c_str(), r.fil), 0);
            if (fraFoer) {
                ASSERT_EQ(::chmod(mappe.c_str(), 0755), 0);
            }
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr);
            struct stat st {};
            ASSERT_EQ(::stat(mappe.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & r.stengt, 0u) << fraFoer;
            // Never wider than it was, and the owner keeps every right.
            EXPECT_EQ(st.st_mode & 0700, 0700u);
            if (fraFoer) {
                EXPECT_EQ(st.st_mode & 0077, 0055u & ~r.stengt);
            }
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
    }
}

TEST_F(Datafil, EndretOgAvkortetFilByggesPaaNytt)
{
    {
        CTirbo t;
        t.LC_CloseDatafil(aapne(t), LC_IDX_LAGRE, 1);
    }
    // A newer time with the same size.
    fs::last_write_time(fil, fs::last_write_time(fil) + std::chrono::seconds(5));
    {
        CTirbo t;
        bool lest = false;
        LC_FILADM* f = aapne(t, &lest);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(lest);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    // A shorter file.
    std::vector<std::string> kortere(GRUPPER.begin(), GRUPPER.begin() + 12);
    skrivFil(fil, zozo(kortere));
    {
        CTirbo t;
        bool lest = false;
        LC_FILADM* f = aapne(t, &lest);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(lest);
        EXPECT_EQ(f->lAntGr, 3);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    CTirbo t;
    bool lest = true;
    LC_FILADM* f = aapne(t, &lest);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(lest);
    EXPECT_EQ(f->lAntGr, 3);
}

TEST_F(Datafil, DreptProsessEtterEndringerGirNyIndeks)
{
    {
        CTirbo t;
        t.LC_CloseDatafil(aapne(t), LC_IDX_LAGRE, 1);
    }
    const std::string foer = lesFil(fil);
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        // Edits held back in the index, then killed before any is written.
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
        CTirboMasseEndring serie(t);
        for (int32_t nr = 1; f && nr < f->lAntGr; ++nr) {
            const LC_BGR bgr{f, nr};
            t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            t.LC_PutGP(u"..OBJTYPE", u"Endret", nullptr);
            t.LC_WxGr(LC_SKRIV_VENT);
        }
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(barn, &status, 0), barn);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(lesFil(fil), foer);
    CTirbo t;
    bool lest = false;
    LC_FILADM* f = aapne(t, &lest);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(lest);
    for (int32_t nr = 1; nr < f->lAntGr; ++nr)
        EXPECT_NE(std::u16string(t.LI_GetGrt(f, nr)->szObjtype), u"Endret");
}

TEST_F(Datafil, AvbruddVedGruppeK)
{
    const std::string foer = lesFil(fil);
    for (int k : {1, 3, 7}) {
        SCOPED_TRACE(k);
        opptak.Tom();
        CTirbo t;
        Avbryter a;
        a.avbrytVed = k;
        t.LC_SetMsgHandler(&a);
        LC_FILADM* f = reinterpret_cast<LC_FILADM*>(1);
        int16_t status = 0;
        EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status), 0);
        t.LC_SetMsgHandler(nullptr);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(t.LC_AntallFiler(), 0);
        EXPECT_EQ(meldinger(), std::vector<int32_t>{1010});
        EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos"));
        EXPECT_EQ(lesFil(fil), foer);
    }
}

TEST_F(Datafil, Aapningsstatus)
{
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 99;
    // No extension: ".sos" is added.
    ASSERT_EQ(t.LC_OpenSos(u16(tmp / "Data"), LC_IDX_GJENBRUK, 0, &f, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f->Navn, u16(fil));
    // The same file again.
    LC_FILADM* igjen = nullptr;
    EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &igjen, &status), 0);
    EXPECT_EQ(status, LC_APNE_APEN);
    EXPECT_EQ(igjen, f);
    // In another letter case: the same file, not a new one beside it.
    EXPECT_EQ(t.LC_OpenSos(u16(tmp / "DATA.SOS"), LC_IDX_GJENBRUK, 0, &igjen, &status), 0);
    EXPECT_EQ(status, LC_APNE_APEN);
    EXPECT_EQ(igjen, f);
    EXPECT_FALSE(fs::exists(tmp / "DATA.SOS"));
    fs::copy_file(fil, tmp / "Kopi.sos");
    LC_FILADM* kopi = nullptr;
    ASSERT_EQ(t.LC_OpenSos(u16(tmp / "KOPI"), LC_IDX_GJENBRUK, 0, &kopi, &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kopi->Navn, u16(tmp / "Kopi.sos"));
    EXPECT_EQ(kopi->lAntGr, f->lAntGr);
    EXPECT_FALSE(fs::exists(tmp / "KOPI.sos"));
    t.LC_CloseDatafil(kopi, LC_IDX_SLETT, 1);
    // A name that does not exist: a new, empty file.
    LC_FILADM* ny = nullptr;
    ASSERT_EQ(t.LC_OpenSos(u16(tmp / "Ny.sos"), LC_IDX_GJENBRUK, 0, &ny, &status), 1);
    EXPECT_EQ(status, LC_APNE_NY);
    EXPECT_TRUE(fs::exists(tmp / "Ny.sos"));
    EXPECT_EQ(ny->lAntGr, 0);
    EXPECT_EQ(t.LC_AntallFiler(), 2);
    // Not a ZOZO file.
    skrivFil(tmp / "tekst.sos", "noe helt annet\r\n");
    LC_FILADM* annen = reinterpret_cast<LC_FILADM*>(1);
    EXPECT_EQ(t.LC_OpenSos(u16(tmp / "tekst.sos"), LC_IDX_GJENBRUK, 0, &annen, &status), 0);
    EXPECT_EQ(status, LC_APNE_IKKE_ZOZO);
    EXPECT_EQ(annen, nullptr);
    // A name that ends in a blank.
    EXPECT_EQ(t.LC_OpenSos(u16(tmp / "blank.sos "), LC_IDX_GJENBRUK, 0, &annen, &status), 0);
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1103, 1120}));
    EXPECT_EQ(t.LC_AntallFiler(), 2);
    // A vector file that does not exist.
    opptak.Tom();
    EXPECT_EQ(t.LC_OpenOgr(u16(tmp / "kart.shp"), LC_IDX_GJENBRUK, 0, &annen, &status), 0);
    EXPECT_EQ(status, LC_APNE_MANGLER);
    EXPECT_TRUE(meldinger().empty());
    // Without reading: no groups, no index.
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    ASSERT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_INGEN, 0, &f, &status), 1);
    EXPECT_EQ(f->lAntGr, 0);
    EXPECT_EQ(f->pIdx, nullptr);
}

TEST_F(Datafil, FeilVedLesingSkriverIkkeTilbake)
{
    std::vector<std::string> g = GRUPPER;
    g.push_back(".PUNKT 20:");
    g.push_back("..INFO " + std::string(2100, 'x'));
    g.push_back("..NØ");
    g.push_back("1 1");
    skrivFil(fil, zozo(g));
    const std::string foer = lesFil(fil);
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status), 0);
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    // Refused with the reader's stop as the reason, the program not ended.
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1101});
    EXPECT_EQ(avvistVed(opptak), 1164);
    EXPECT_EQ(lesFil(fil), foer);
    EXPECT_EQ(t.LC_AntallFiler(), 0);
}

TEST_F(Datafil, LukkingSkriverZozoNivaa)
{
    {
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        const LC_BGR bgr{f, 3};
        t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        t.LC_PutKp(2, 7);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    const std::string s = lesFil(fil);
    EXPECT_NE(s.find("..ZOZO-NIVÅ 3\r\n"), std::string::npos);
    EXPECT_NE(s.find("1300 2200 ...KP 7\r\n"), std::string::npos);
    CTirbo t;
    LC_FILADM* f = aapne(t);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sZozoNiva, 3);
}

TEST_F(Datafil, FlyttesMellomBaserFraTraader)
{
    constexpr int N = 4;
    std::vector<fs::path> filer;
    for (int i = 0; i < N; ++i) {
        filer.push_back(tmp / ("F" + std::to_string(i) + ".sos"));
        std::vector<std::string> g = GRUPPER;
        g.push_back(".PUNKT 30:");
        g.push_back("..OBJTYPE Fil" + std::to_string(i));
        g.push_back("..NØ");
        g.push_back("10 10");
        skrivFil(filer.back(), zozo(g));
    }
    // Each thread reads a file into a base of its own and detaches it; the
    // target base takes them when the threads are done.
    std::vector<LC_FILADM*> lest(N, nullptr);
    {
        std::vector<std::thread> traader;
        for (int i = 0; i < N; ++i)
            traader.emplace_back([&, i] {
                CTirbo privat;
                LC_FILADM* f = nullptr;
                int16_t status = 0;
                if (privat.LC_OpenSos(u16(filer[i]), LC_IDX_BYGG, 0, &f, &status)) {
                    privat.LC_FlyttDatafil_Start(f);
                    lest[i] = f;
                }
            });
        for (auto& tr : traader)
            tr.join();
    }
    CTirbo mal;
    for (LC_FILADM* f : lest) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pBase, nullptr);
        mal.LC_FlyttDatafil_Avslutt(f);
    }
    EXPECT_EQ(mal.LC_AntallFiler(), N);
    int i = 0;
    LC_FILADM* f = nullptr;
    mal.LC_InitNextFil(&f);
    while (mal.LC_NextFil(&f, false)) {
        const LC_BGR bgr{f, f->lAntGr - 1};
        mal.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        EXPECT_EQ(std::u16string(mal.LC_FinnGP(u"..OBJTYPE")), UT_Fmt(u"Fil%d", i));
        // The moved file is changed and saved in its new base.
        mal.LC_PutGP(u"..OBJTYPE", u"Flyttet", nullptr);
        mal.LC_WxGr(LC_SKRIV_NAA);
        ++i;
    }
    EXPECT_EQ(i, N);
    mal.LC_CloseBase(LC_IDX_LAGRE);
    for (const auto& p : filer)
        EXPECT_NE(lesFil(p).find("..OBJTYPE Flyttet"), std::string::npos);
}

TEST_F(Datafil, XmlSidenGaarGjennomFilbasen)
{
    CTirbo t;
    Avbryter a;
    a.avbrytVed = 1;
    t.LC_SetMsgHandler(&a);
    EXPECT_EQ(TbXml_Cancel(&t), 1);
    EXPECT_EQ(TbXml_Cancel(&t), 0);
    t.LC_SetMsgHandler(nullptr);
    EXPECT_EQ(TbXml_GrammatikkFil(&t, tmp / "Veg.gml"), tmp.sti() / "_idx_Veg_gml" / "Veg.fml");
    ASSERT_EQ(t.LC_SetIdxPath(u16(tmp / "idx")), 1);
    EXPECT_EQ(TbXml_GrammatikkFil(&t, tmp / "Veg.gml"), tmp.sti() / "idx" / "_idx_Veg_gml" / "Veg.fml");
    TbXml_StartMess(&t, u"x");
    EXPECT_EQ(opptak.Status(), std::vector<std::u16string>{u"start x"});
}

// ---------------------------------------------------------------------------
// Point clouds.

class Punktsky : public Datafil {
protected:
    fs::path las(const TLas& l, const char* navn = "sky.las")
    {
        const fs::path p = tmp / navn;
        const auto b = lagLas(l);
        skrivFil(p, std::string(b.begin(), b.end()));
        return p;
    }
    static TLas sky(size_t antall, uint8_t format = 3, uint8_t minor = 2)
    {
        TLas l;
        l.minor = minor;
        l.formatByte = format;
        for (size_t i = 0; i < antall; ++i)
            l.punkter.push_back(lagPunkt(i, format, l));
        return l;
    }
    static TVlr wkt(const std::string& tekst) { return TVlr{"LASF_Projection", 2112, vlrData(tekst)}; }
    // East, north and height of the points of a group.
    static std::vector<std::array<double, 3>> punkter(CTirbo& t, LC_FILADM* f, int32_t gruppe)
    {
        const LC_BGR bgr{f, gruppe};
        int16_t gi = 0;
        int32_t pkt = 0;
        uint16_t info = 0;
        std::vector<std::array<double, 3>> p;
        if (t.LC_RxGr(&bgr, LC_LES_RB, &gi, &pkt, &info) != L_SVERM)
            return p;
        for (int32_t i = 1; i <= pkt; ++i) {
            double a = 0, n = 0;
            t.LC_GetTK(i, &a, &n);
            p.push_back({a, n, t.LC_GetTH(i)});
        }
        return p;
    }
};

// The index folders a run makes are noted (not those that were there), and
// the exit that deletes index files takes every one away, also of a file
// closed with its index kept and of one that failed to open.
TEST_F(Datafil, IndekskatalogeneKjoringenLagetSlettes)
{
    LI_SlettLagedeKataloger();
    const fs::path fra = tmp / "fra_for.sos";
    fs::copy_file(fil, fra);
    fs::create_directories(tmp / "_idx_fra_for_sos");
    const fs::path feil = tmp / "feil.sos";
    // Text that is no property: the reading fails after the index was begun.
    skrivFil(feil, ".HODE\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xd8 0 0\r\n...ENHET 0.01\r\n"
                   ".PUNKT 3:\r\nX\r\n.SLUTT\r\n");
    {
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        int16_t st = 0;
        ASSERT_EQ(t.LC_OpenSos(u16(fra), LC_IDX_BYGG, 0, &f, &st), 1);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_EQ(t.LC_OpenSos(u16(feil), LC_IDX_BYGG, 0, &f, &st), 0);
    }
    EXPECT_TRUE(fs::exists(tmp / "_idx_Data_sos" / "Adm.Idx"));
    const std::vector<std::u16string> laget = LI_LagedeKataloger();
    ASSERT_EQ(laget.size(), 2u);
    EXPECT_EQ(laget[0], u16(tmp / "_idx_Data_sos") + u"/");
    EXPECT_EQ(laget[1], u16(tmp / "_idx_feil_sos") + u"/");
    LI_SlettLagedeKataloger();
    EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos"));
    EXPECT_FALSE(fs::exists(tmp / "_idx_feil_sos"));
    EXPECT_TRUE(fs::exists(tmp / "_idx_fra_for_sos" / "Adm.Idx"));
    EXPECT_TRUE(fs::exists(fil));
    EXPECT_TRUE(LI_LagedeKataloger().empty());
}

// A folder deleted with its index and made again by the next opening is
// noted once, however often that happens.
TEST_F(Datafil, IndekskatalogLagetPaaNyttNoteresEnGang)
{
    LI_SlettLagedeKataloger();
    {
        CTirbo t;
        for (int i = 0; i < 3; ++i) {
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
            ASSERT_FALSE(fs::exists(tmp / "_idx_Data_sos"));
        }
    }
    const std::vector<std::u16string> laget = LI_LagedeKataloger();
    ASSERT_EQ(laget.size(), 1u);
    EXPECT_EQ(laget[0], u16(tmp / "_idx_Data_sos") + u"/");
    LI_SlettLagedeKataloger();
}

// An index whose ring buffer is large leaves its name at closing at once and
// is emptied meanwhile: the folder is gone under its name, the next opening
// builds a new one beside it, a child forked meanwhile is not held up, and
// nothing is left by the base's end. A small one is deleted on the spot.
TEST_F(Datafil, StorIndeksSlettesIBakgrunnen)
{
    std::vector<std::string> grupper;
    for (int i = 1; i <= 12000; ++i) {
        grupper.push_back(".KURVE " + std::to_string(i) + ":");
        grupper.push_back("..OBJTYPE Veg");
        grupper.push_back("..NØ");
        for (int p = 0; p < 20; ++p)
            grupper.push_back(std::to_string(1000 + i) + " " + std::to_string(2000 + p));
    }
    const fs::path stor = tmp / "Stor.sos";
    skrivFil(stor, zozo(grupper));
    auto restene = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(tmp.sti()))
            n += e.path().filename().string().find("~slettes") != std::string::npos;
        return n;
    };
    {
        CTirbo t;
        for (int i = 0; i < 2; ++i) {
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_EQ(t.LC_OpenSos(u16(stor), LC_IDX_BYGG, 0, &f, &st), 1);
            ASSERT_GE(fs::file_size(tmp / "_idx_Stor_sos" / "Rb.Idx"), std::uintmax_t{4} << 20);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
            EXPECT_FALSE(fs::exists(tmp / "_idx_Stor_sos")) << i;
        }
        // A child forked while a deletion runs does not wait for the
        // parent's thread.
        const pid_t barn = ::fork();
        if (barn == 0) {
            ::alarm(20);
            LI_VentPaaSletting();
            ::_exit(0);
        }
        ASSERT_GT(barn, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(barn, &status, 0), barn);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        LI_VentPaaSletting();
        EXPECT_EQ(restene(), 0);
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos"));
        EXPECT_EQ(restene(), 0);
    }
    EXPECT_EQ(restene(), 0);
    EXPECT_TRUE(fs::exists(stor));
}

TEST_F(Punktsky, GrupperAv8192Punkter)
{
    const TLas l = sky(20000);
    const fs::path p = las(l);
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 99;
    ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_GJENBRUK, 0, &f, &status, 0), 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f->ulFilType, LC_FILTYPE_LAS);
    ASSERT_EQ(f->lAntGr, 4);
    const int32_t antall[3] = {8192, 8192, 3616};
    for (int32_t nr = 1; nr <= 3; ++nr) {
        const LC_BGR bgr{f, nr};
        int16_t gi = 0;
        int32_t pkt = 0;
        uint16_t info = 0;
        ASSERT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, &gi, &pkt, &info), L_SVERM);
        EXPECT_EQ(pkt, antall[nr - 1]);
        EXPECT_EQ(t.LC_GetGi(2), u"..OBJTYPE LAS");
        EXPECT_TRUE(info & GI_NAH);
        // Spot checks of the first point of the group.
        const LasPunkt& q = l.punkter[static_cast<size_t>(8192 * (nr - 1))];
        double a = 0, n = 0;
        t.LC_GetTK(1, &a, &n);
        EXPECT_NEAR(a, q.x, 0.0006);
        EXPECT_NEAR(n, q.y, 0.0006);
        EXPECT_NEAR(t.LC_GetTH(1), q.z, 0.0006);
        const LC_LAS_PUNKT* lp = t.LC_GetLasPunkt(1);
        ASSERT_NE(lp, nullptr);
        EXPECT_EQ(lp->ucKlasse, q.klasse);
        EXPECT_EQ(lp->ucRetur, q.returnr);
        EXPECT_EQ(lp->usIntensitet, q.intensitet);
        EXPECT_EQ(lp->usFarge[0], q.rod);
        EXPECT_EQ(std::u16string(t.LC_GetPi(1)),
                  UT_Fmt(u"   ...RETUR %u  ...KLASSE %u  ...INTENSITET %u  ...RGB %u %u %u %u", unsigned{q.returnr},
                         unsigned{q.klasse}, unsigned{q.intensitet}, unsigned{q.rod}, unsigned{q.gronn},
                         unsigned{q.blaa}, 0u));
    }
    // The head: the area and heights of the header.
    const LC_BGR hode{f, 0};
    ASSERT_EQ(t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr), L_HODE);
    double minA, minN, maxA, maxN;
    t.LC_GetOmrDatafil(&minA, &minN, &maxA, &maxN);
    double lavA = 1e300, hoyA = -1e300;
    for (const auto& q : l.punkter) {
        lavA = std::min(lavA, q.x);
        hoyA = std::max(hoyA, q.x);
    }
    EXPECT_NEAR(minA, lavA, 1.0);
    EXPECT_NEAR(maxA, hoyA, 1.0);
    EXPECT_DOUBLE_EQ(f->TransPar.Enhet, 0.001);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    EXPECT_FALSE(fs::exists(tmp / "sky.sos"));
    // Reopened from its index.
    ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_GJENBRUK, 0, &f, &status, 0), 1);
    EXPECT_EQ(f->lAntGr, 4);
    EXPECT_TRUE(meldinger().empty());
}

TEST_F(Punktsky, Koordinatsystem)
{
    struct Tilfelle {
        const char* navn;
        std::vector<TVlr> vlrer;
        int16_t koordsys;
        double enhet;
        int32_t geokoord;
        const char16_t* datum;
        double skala = 0.0; // not 0: the plane scale of the file
    };
    const std::string wgs84 =
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";
    const std::string utm32 =
        "PROJCS[\"ETRS89 / UTM zone 32N\",GEOGCS[\"ETRS89\",DATUM[\"European_Terrestrial_Reference_System_1989\","
        "SPHEROID[\"GRS 1980\",6378137,298.257222101]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],"
        "AUTHORITY[\"EPSG\",\"4258\"]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],"
        "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\",500000],"
        "PARAMETER[\"false_northing\",0],UNIT[\"metre\",1],AUTHORITY[\"EPSG\",\"25832\"]]";
    const std::vector<Tilfelle> tilfeller = {
        {"WKT WGS 84 geografisk", {wkt(wgs84)}, 84, 0.000001, 2, u""},
        {"WKT UTM 32", {wkt(utm32)}, 22, 0.001, 0, u""},
        {"WKT som ikke kan leses", {wkt("PROJCS[ikke")}, 0, 0.001, 0, u""},
        {"geonøkler UTM 33 og NN2000",
         {TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}, {4096, 0, 1, 5941}})}}, 23, 0.001, 0,
         u"NN2000"},
        {"uten projeksjon", {}, 0, 0.001, 0, u""},
        // A geographic system given by GeoTIFF keys alone is in degrees, and
        // the unit follows a finer scale of the file.
        {"geonøkler 4326 alene",
         {TVlr{"LASF_Projection", 34735, geoKatalog({{1024, 0, 1, 2}, {2048, 0, 1, 4326}})}}, 84, 0.000001, 2, u""},
        {"geonøkler 4326 med skala 1e-7",
         {TVlr{"LASF_Projection", 34735, geoKatalog({{2048, 0, 1, 4326}})}}, 84, 1e-7, 2, u"", 1e-7},
        {"WKT geografisk uten EPSG-kode",
         {wkt("GEOGCS[\"lokal\",DATUM[\"D\",SPHEROID[\"GRS 1980\",6378137,298.257222101]],PRIMEM[\"Greenwich\",0],"
              "UNIT[\"degree\",0.0174532925199433]]")},
         0, 0.000001, 2, u""},
        {"UTM 33 med skala 0.0001", {TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})}}, 23, 0.0001,
         0, u"", 0.0001},
        // A scale the head cannot carry as written gives the power of ten
        // that it is a whole number of.
        {"UTM 33 med skala 0.00025", {TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})}}, 23, 0.00001,
         0, u"", 0.00025},
        {"UTM 33 med skala 0.0005", {TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})}}, 23, 0.0005,
         0, u"", 0.0005},
        {"geonøkler 4326 med skala 2.5e-8", {TVlr{"LASF_Projection", 34735, geoKatalog({{2048, 0, 1, 4326}})}}, 84,
         1e-9, 2, u"", 2.5e-8},
        {"UTM 33 med grovere skala enn 0.001", {TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})}},
         23, 0.001, 0, u"", 0.01},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        TLas l;
        if (tf.skala > 0.0) {
            l.skala[0] = l.skala[1] = tf.skala;
            l.offset[0] = l.offset[1] = 10.0;
        }
        for (size_t i = 0; i < 10; ++i)
            l.punkter.push_back(lagPunkt(i, 3, l));
        l.formatByte = 3;
        l.vlrer = tf.vlrer;
        const fs::path p = las(l, "k.las");
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, 0), 1);
        EXPECT_EQ(f->TransPar.Koordsys, tf.koordsys);
        EXPECT_DOUBLE_EQ(f->TransPar.Enhet, tf.enhet);
        if (tf.geokoord == 2) {
            EXPECT_EQ(f->TransPar.Geokoord, 2);
        }
        EXPECT_EQ(std::u16string(f->TransPar.VertDatum1), tf.datum);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

// A cloud whose steps the head's unit cannot carry as written (a scale of
// 0.00025, or a thousandth of a foot) keeps every coordinate and
// height where the file puts it, also after the base is reopened from its
// index.
TEST_F(Punktsky, FinSkalaFlytterIngenPunkter)
{
    for (const double skala : {0.00025, 0.0003048}) {
        SCOPED_TRACE(skala);
        TLas l;
        l.skala[0] = l.skala[1] = l.skala[2] = skala;
        l.formatByte = 3;
        for (size_t i = 0; i < 50; ++i)
            l.punkter.push_back(lagPunkt(i, 3, l));
        const fs::path p = las(l, "fin.las");
        CTirbo t;
        for (const int16_t idx : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            ASSERT_EQ(t.LC_OpenLas(u16(p), idx, 0, &f, &status, 0), 1);
            EXPECT_LE(f->TransPar.Enhet, skala);
            const auto pkt = punkter(t, f, 1);
            ASSERT_EQ(pkt.size(), 50u);
            for (size_t i = 0; i < pkt.size(); ++i) {
                const LasPunkt& q = l.punkter[i];
                // Within the rounding of the doubles, far below a step.
                EXPECT_NEAR(pkt[i][0], q.x, 1e-8) << i;
                EXPECT_NEAR(pkt[i][1], q.y, 1e-8) << i;
                EXPECT_NEAR(pkt[i][2], q.z, 1e-8) << i;
            }
            t.LC_CloseDatafil(f, idx == LC_IDX_BYGG ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
        }
    }
}

// The base stores a coordinate as a whole number of units, exactly up to
// 2^53. A cloud whose scale and offset could give points past that in the
// unit its points lie on takes the finest unit that holds them, rounds to
// it and logs what that costs; only a cloud that no unit the head can write
// holds is refused, with a message that says so.
TEST_F(Punktsky, SkalaSomGirForStoreKoordinaterAvvises)
{
    const struct {
        const char* navn;
        double skala[3];
        double offset[3];
        double enhet;  // 0: refused
        double enhetH; // 0: as the plane unit
        bool avrundet;
    } tilfeller[] = {
        {"skala 1e-9 med nordlig forskyvning", {1e-9, 1e-9, 0.001}, {500000.0, 6600000.0, -10.0}, 1e-9, 0, false},
        {"skala 5e-10 med nordlig forskyvning", {5e-10, 5e-10, 0.001}, {500000.0, 6600000.0, -10.0}, 1e-9, 0, true},
        {"skala 1e-300", {1e-300, 1e-300, 0.001}, {500000.0, 6600000.0, -10.0}, 1e-9, 0, true},
        // Y on 0.01 reaches further than 1e-9 holds.
        {"skala 1e-300 bare i øst", {1e-300, 0.01, 0.001}, {500000.0, 6600000.0, -10.0}, 1e-8, 0, true},
        {"grov skala 4000", {4000, 4000, 0.001}, {500000.0, 6600000.0, -10.0}, 0.001, 0, false},
        // Points on 0.01 that 0.001 cannot hold keep the coarser unit.
        {"grov skala 5000", {5000, 5000, 0.001}, {500000.0, 6600000.0, -10.0}, 0.01, 0.001, false},
        {"høydeskala 1e-300", {0.01, 0.01, 1e-300}, {500000.0, 6600000.0, -10.0}, 0.001, 1e-14, true},
        {"skala 1e30", {1e30, 1e30, 0.001}, {500000.0, 6600000.0, -10.0}, 0, 0, false},
        {"forskyvning 1e38", {0.01, 0.01, 0.001}, {1e38, 6600000.0, -10.0}, 0, 0, false},
        {"høydeskala 1e30", {0.01, 0.01, 1e30}, {500000.0, 6600000.0, -10.0}, 0, 0, false},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        TLas l;
        std::copy(std::begin(tf.skala), std::end(tf.skala), l.skala);
        std::copy(std::begin(tf.offset), std::end(tf.offset), l.offset);
        l.formatByte = 3;
        for (size_t i = 0; i < 10; ++i)
            l.punkter.push_back(lagPunkt(i, 3, l));
        const fs::path p = las(l, "skala.las");
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        const int16_t ok = t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, 0);
        if (tf.enhet == 0) {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(status, LC_APNE_LESEFEIL);
            EXPECT_EQ(t.LC_AntallFiler(), 0);
            ASSERT_EQ(meldinger(), std::vector<int32_t>{1101});
            const std::u16string tekst = opptak.Meldinger()[0].tekst;
            EXPECT_NE(tekst.find(u"kan ikke holdes"), std::u16string::npos) << u8(tekst);
            EXPECT_EQ(tekst.find(u"Skadet"), std::u16string::npos) << u8(tekst);
            continue;
        }
        ASSERT_EQ(ok, 1);
        EXPECT_DOUBLE_EQ(f->TransPar.Enhet, tf.enhet);
        EXPECT_DOUBLE_EQ(f->TransPar.Enhet_h, tf.enhetH != 0 ? tf.enhetH : tf.enhet);
        EXPECT_TRUE(meldinger().empty());
        EXPECT_EQ(opptak.LoggTekst().find("avrundes") != std::string::npos, tf.avrundet) << opptak.LoggTekst();
        // The cost told is the rounding's alone; the double's own step comes on top.
        if (tf.avrundet) {
            EXPECT_NE(opptak.LoggTekst().find("som alene flytter"), std::string::npos) << opptak.LoggTekst();
            EXPECT_NE(opptak.LoggTekst().find("Flyttallets eget steg kommer i tillegg."), std::string::npos);
        }
        // Every point within half a unit of where the file puts it.
        const auto pkt = punkter(t, f, 1);
        ASSERT_EQ(pkt.size(), 10u);
        for (size_t i = 0; i < pkt.size(); ++i) {
            const LasPunkt& q = l.punkter[i];
            const auto grense = [](double v, double enhet) { return enhet / 2 + std::fabs(v) * 4e-16; };
            EXPECT_NEAR(pkt[i][0], q.x, grense(q.x, f->TransPar.Enhet)) << i;
            EXPECT_NEAR(pkt[i][1], q.y, grense(q.y, f->TransPar.Enhet)) << i;
            EXPECT_NEAR(pkt[i][2], q.z, grense(q.z, f->TransPar.Enhet_h)) << i;
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

// A geographic system named over projected coordinates (EPSG:4326 over UTM
// values) gives latitudes past the poles: the reading warns once, with the
// count and the first, as the GML reader does. Degrees, and the same values
// in a projected system, give no warning.
TEST_F(Punktsky, GeografiskSystemOverProjiserteKoordinaterVarsles)
{
    const std::string wgs84 =
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]";
    const TVlr geo4326{"LASF_Projection", 34735, geoKatalog({{1024, 0, 1, 2}, {2048, 0, 1, 4326}})};
    const TVlr utm33{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})};
    const struct {
        const char* navn;
        TVlr vlr;
        bool grader; // the points in degrees
        bool varsel;
    } tilfeller[] = {
        {"geonøkler 4326 over UTM-verdier", geo4326, false, true},
        {"WKT WGS 84 over UTM-verdier", wkt(wgs84), false, true},
        {"geonøkler 4326 over grader", geo4326, true, false},
        {"UTM 33 over UTM-verdier", utm33, false, false},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        TLas l;
        if (tf.grader) {
            l.skala[0] = l.skala[1] = 1e-7;
            l.offset[0] = 10.0;
            l.offset[1] = 59.0;
        }
        l.formatByte = 3;
        for (size_t i = 0; i < 20; ++i)
            l.punkter.push_back(lagPunkt(i, 3, l));
        l.vlrer = {tf.vlr};
        const fs::path p = las(l, "geo.las");
        CTirbo t;
        for (const uint32_t maske : {0u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(maske);
            opptak.Tom();
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, maske), 1);
            if (!tf.varsel) {
                EXPECT_TRUE(meldinger().empty());
            } else {
                EXPECT_EQ(f->TransPar.Geokoord, 2);
                ASSERT_EQ(meldinger(), std::vector<int32_t>{1168});
                const std::u16string tekst = opptak.Meldinger()[0].tekst;
                EXPECT_NE(tekst.find(u"20 punkt(er) med breddegrad utenfor ±90°, første er punkt 1 ("),
                          std::u16string::npos)
                    << u8(tekst);
                EXPECT_NE(tekst.find(u"geo.las"), std::u16string::npos) << u8(tekst);
            }
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
    }
}

TEST_F(Punktsky, LazOgSkadetFilGirMislyktAapning)
{
    // A LAZ file this reader does not decode: compressed, but without the
    // compressor's record.
    TLas uten = sky(10);
    uten.formatByte = 0x80 | 3;
    const fs::path laz = las(uten, "sky.laz");
    skrivFil(tmp / "kort.las", "LASF");
    for (const fs::path& p : {laz, tmp / "kort.las", tmp / "mangler.las"}) {
        SCOPED_TRACE(p.filename().string());
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = reinterpret_cast<LC_FILADM*>(1);
        int16_t status = 0;
        EXPECT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, 0), 0);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(t.LC_AntallFiler(), 0);
        ASSERT_EQ(meldinger(), std::vector<int32_t>{1101});
        EXPECT_NE(opptak.Meldinger()[0].tekst.find(u16(p)), std::u16string::npos);
    }
    // With index mode 0 a missing file is status -2.
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    EXPECT_EQ(t.LC_OpenLas(u16(tmp / "mangler.las"), LC_IDX_GJENBRUK, 0, &f, &status, 0), 0);
    EXPECT_EQ(status, LC_APNE_MANGLER);
}

TEST_F(Punktsky, LazAapnesSomLasTvillingen)
{
    // The same cloud as LAS and as LAZ (several blocks, the last uneven):
    // the same groups, points, point information, coordinate system, area
    // and heights, and the LAZ file reopens from its index.
    for (uint8_t format : {uint8_t(3), uint8_t(7)}) {
        SCOPED_TRACE(static_cast<int>(format));
        TLas l = lagSky(format, 20000, format);
        l.vlrer.push_back(TVlr{"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25832}, {4096, 0, 1, 5941}})});
        LazValg v;
        v.blokkStorrelse = 6000;
        const auto tv = lagTvilling(l, v);
        skrivFil(tmp / "tvilling.las", std::string(tv.las.begin(), tv.las.end()));
        skrivFil(tmp / "tvilling.laz", std::string(tv.laz.begin(), tv.laz.end()));
        CTirbo t;
        LC_FILADM *fa = nullptr, *fb = nullptr;
        int16_t status = 0;
        ASSERT_EQ(t.LC_OpenLas(u16(tmp / "tvilling.las"), LC_IDX_BYGG, 0, &fa, &status, 0), 1);
        ASSERT_EQ(t.LC_OpenLas(u16(tmp / "tvilling.laz"), LC_IDX_BYGG, 0, &fb, &status, 0), 1);
        EXPECT_TRUE(meldinger().empty());
        ASSERT_EQ(fb->lAntGr, fa->lAntGr);
        EXPECT_EQ(fa->lAntGr, 4);
        EXPECT_EQ(fb->TransPar.Koordsys, 22);
        EXPECT_EQ(fb->TransPar.Koordsys, fa->TransPar.Koordsys);
        EXPECT_EQ(std::u16string(fb->TransPar.VertDatum1), u"NN2000");
        EXPECT_EQ(fb->Hoyde[0], fa->Hoyde[0]);
        EXPECT_EQ(fb->Hoyde[1], fa->Hoyde[1]);
        // A group as text, with the point information of its points.
        const auto punkter = [&](LC_FILADM* f, int32_t nr) {
            std::string ut = gruppeTekst(t, f, nr);
            for (int32_t i = 1; i <= t.LC_AntPkt(); ++i)
                if (const LC_LAS_PUNKT* p = t.LC_GetLasPunkt(i))
                    ut += u8(UT_Fmt(u" %u/%u/%u/%u.%u.%u.%u", unsigned{p->ucKlasse}, unsigned{p->ucRetur},
                                    unsigned{p->usIntensitet}, unsigned{p->usFarge[0]}, unsigned{p->usFarge[1]},
                                    unsigned{p->usFarge[2]}, unsigned{p->usFarge[3]}));
            return ut;
        };
        for (int32_t nr = 0; nr < fa->lAntGr; ++nr)
            ASSERT_EQ(punkter(fb, nr), punkter(fa, nr)) << "group " << nr;
        t.LC_CloseDatafil(fb, LC_IDX_LAGRE, 1);
        ASSERT_EQ(t.LC_OpenLas(u16(tmp / "tvilling.laz"), LC_IDX_GJENBRUK, 0, &fb, &status, 0), 1);
        EXPECT_EQ(fb->lAntGr, fa->lAntGr);
        EXPECT_EQ(punkter(fb, 3), punkter(fa, 3));
        t.LC_CloseDatafil(fb, LC_IDX_SLETT, 1);
        t.LC_CloseDatafil(fa, LC_IDX_SLETT, 1);
        // Classes picked by the mask, as from the LAS file.
        const auto maskert = [&](const char* navn) {
            LC_FILADM* f = nullptr;
            std::vector<std::string> grupper;
            if (t.LC_OpenLas(u16(tmp / navn), LC_IDX_BYGG, 0, &f, &status, 1u << 2) != 1)
                return grupper;
            for (int32_t nr = 0; nr < f->lAntGr; ++nr)
                grupper.push_back(punkter(f, nr));
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
            return grupper;
        };
        const auto fraLas = maskert("tvilling.las");
        EXPECT_GT(fraLas.size(), 1u);
        EXPECT_EQ(maskert("tvilling.laz"), fraLas);
        EXPECT_TRUE(meldinger().empty());
    }
}

TEST_F(Punktsky, SkadetLazBlokkGirMislyktAapning)
{
    // The second of three blocks is noise: the reading fails with its
    // message, and nothing of the file is left open.
    LazValg v;
    v.blokkStorrelse = 9000;
    LazPlan plan;
    auto tv = lagTvilling(lagSky(1, 25000, 2), v, &plan);
    for (size_t i = plan.blokkStart[1] + 100; i < plan.blokkStart[2]; ++i)
        tv.laz[i] = static_cast<uint8_t>(i * 7919);
    skrivFil(tmp / "skadet.laz", std::string(tv.laz.begin(), tv.laz.end()));
    CTirbo t;
    LC_FILADM* f = reinterpret_cast<LC_FILADM*>(1);
    int16_t status = 0;
    EXPECT_EQ(t.LC_OpenLas(u16(tmp / "skadet.laz"), LC_IDX_BYGG, 0, &f, &status, 0), 0);
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(t.LC_AntallFiler(), 0);
    ASSERT_EQ(meldinger(), std::vector<int32_t>{1043});
    EXPECT_NE(opptak.Meldinger()[0].tekst.find(u"blokk 2 av 3"), std::u16string::npos);
}

TEST_F(Punktsky, KlassemaskeOgNyeFormater)
{
    // 1.4 format 6: classes up to 255 and the 32-bit count left 0.
    const TLas l = sky(9000, 6, 4);
    const fs::path p = las(l);
    uint32_t maske = (1u << 2) | (1u << 31);
    size_t ventet = 0;
    for (const auto& q : l.punkter)
        ventet += q.klasse < 32 && ((maske >> q.klasse) & 1u);
    CTirbo t;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, maske), 1);
    ASSERT_EQ(f->lAntGr, 3);
    size_t funnet = 0;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const LC_BGR bgr{f, nr};
        int16_t gi = 0;
        int32_t pkt = 0;
        uint16_t info = 0;
        t.LC_RxGr(&bgr, LC_LES_RB, &gi, &pkt, &info);
        for (int32_t i = 1; i <= pkt; ++i) {
            const uint8_t k = t.LC_GetLasPunkt(i)->ucKlasse;
            EXPECT_TRUE(k == 2 || k == 31) << int(k);
            EXPECT_EQ(t.LC_GetLasPunkt(i)->usIntensitet, 0);
        }
        funnet += static_cast<size_t>(pkt);
    }
    EXPECT_EQ(funnet, ventet);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    // Every point, with return numbers and classes above the old ranges.
    ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, 0), 1);
    const LC_BGR bgr{f, 1};
    int16_t gi = 0;
    int32_t pkt = 0;
    uint16_t info = 0;
    t.LC_RxGr(&bgr, LC_LES_RB, &gi, &pkt, &info);
    ASSERT_EQ(pkt, 8192);
    EXPECT_EQ(t.LC_GetLasPunkt(10)->ucRetur, l.punkter[9].returnr);
    EXPECT_EQ(t.LC_GetLasPunkt(10)->ucKlasse, l.punkter[9].klasse);
    EXPECT_GT(l.punkter[9].returnr, 7);
    EXPECT_GT(l.punkter[9].klasse, 31);
}

// A point cloud without a coordinate system in a base of another common
// system, whose transformations all fail: the log says so once per file and
// error, not once per point.
TEST_F(Punktsky, TransformasjonsfeilLoggesEnGangPerFil)
{
    class Feiler : public CTirboTransformasjon {
    public:
        void TransZozo2D(int16_t, double, double, int16_t*, double*, double*, int16_t* feil) override { *feil = 35; }
    } feiler;
    const fs::path p = las(sky(3600));
    CTirbo t;
    t.LC_SetTransformasjon(&feiler);
    t.LC_SetFellesKoordsys(true, 23, 1);
    LC_FILADM* f = nullptr;
    int16_t status = 99;
    ASSERT_EQ(t.LC_OpenLas(u16(p), LC_IDX_BYGG, 0, &f, &status, 0), 1);
    ASSERT_GE(f->lAntGr, 2);
    const std::string logg = opptak.LoggTekst();
    size_t antall = 0;
    for (size_t i = logg.find("Feil ved bruk av RVTRANS"); i != std::string::npos;
         i = logg.find("Feil ved bruk av RVTRANS", i + 1))
        ++antall;
    EXPECT_EQ(antall, 1u) << logg.substr(0, 2000);
    EXPECT_NE(logg.find(p.string()), std::string::npos) << logg.substr(0, 2000);
}

} // namespace

// A tab separates a name from its value, and one value from the next, as a
// blank does: in the head (the character set, the unit) and in a group (the
// object type, a name, coordinates, point information), one tab, several,
// or tabs among blanks. A quoted value keeps its tab; the file reads the
// same from its index.
TEST(DatafilTab, TabSkillerSomBlank)
{
    for (const char* skille : {"\t", "\t\t\t", "\t  \t ", " \t"}) {
        SCOPED_TRACE(std::string("skille \"") + skille + "\"");
        const std::string s = skille;
        std::string tekst;
        for (const std::string& l : std::vector<std::string>{".HODE", "..TEGNSETT" + s + "UTF-8", "..TRANSPAR", "...KOORDSYS" + s + "22", "...ORIGO-NØ 0" + s + "0",
              "...ENHET" + s + "0.01", "..OMRÅDE", "...MIN-NØ 0 0", "...MAX-NØ 100 100", ".PUNKT 1:",
              "..OBJTYPE" + s + "Fastmerke", "..NØ", "1000" + s + "2000", ".KURVE" + s + "2:", "..OBJTYPE" + s + "Veg",
              "..NAVN" + s + "\"Storgata\tøst\"", "!merknad\tmed" + s + "tab", "..NØ" + s + "1000" + s + "2000", "1100" + s + "2100" + s + "...KP" + s + "1",
              std::string(".SLUTT")})
            tekst += l + "\r\n";
        TempKatalog tmp;
        const fs::path fil = tmp / "tab.sos";
        skrivFil(fil, tekst);
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst{opptak};
        for (const int16_t modus : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 99;
            ASSERT_EQ(t.LC_OpenSos(u16(fil), modus, 0, &f, &st), 1) << meldinger(opptak);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(f->sTegnsett, TS_UTF8);
            EXPECT_EQ(f->TransPar.Koordsys, 22);
            EXPECT_EQ(f->TransPar.Enhet, 0.01);
            ASSERT_EQ(f->lAntGr, 3);
            EXPECT_EQ(gruppeTekst(t, f, 1), ".PUNKT 1:|..OBJTYPE Fastmerke|20.000 10.000|");
            EXPECT_EQ(gruppeTekst(t, f, 2),
                      ".KURVE 2:|..OBJTYPE Veg|..NAVN \"Storgata\tøst\"|!merknad\tmed" + s +
                          "tab|20.000 10.000|21.000 11.000|");
            EXPECT_EQ(u8(t.LI_GetGrt(f, 2)->szObjtype), "Veg");
            EXPECT_EQ(t.LC_GetKp(2), 1);
            // A line the program writes is split the same way.
            t.LC_PutGi(t.LC_AppGiL(), u"..INFO\t\"Ny\tlinje\"");
            EXPECT_EQ(u8(t.LC_GetGi(t.LC_AntGi())), "..INFO \"Ny\tlinje\"");
            const char16_t* info = t.LC_FinnGP(u"..INFO");
            EXPECT_EQ(info ? u8(info) : std::string(), "Ny\tlinje");
            t.LC_TomBuffer();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        EXPECT_EQ(meldinger(opptak), "");
        EXPECT_EQ(lesFil(fil), tekst);
    }
}

namespace {

// A file of points each with a name of its own (..E0, ..E1, ...); the line
// of each name in navnLinje.
std::string mangeNavn(int antall, std::vector<int>* navnLinje = nullptr)
{
    std::vector<std::string> g;
    for (int i = 0; i < antall; ++i) {
        g.push_back(".PUNKT " + std::to_string(i + 1) + ":");
        g.push_back("..E" + std::to_string(i) + " " + std::to_string(i));
        g.push_back("..NØ");
        g.push_back(std::to_string(100 + i) + " 200");
    }
    const std::string tekst = zozo(g);
    if (navnLinje) {
        navnLinje->clear();
        int linje = 1;
        for (size_t p = 0; p < tekst.size(); ++p) {
            if (tekst.compare(p, 3, "..E") == 0 && (p == 0 || tekst[p - 1] == '\n'))
                navnLinje->push_back(linje);
            linje += tekst[p] == '\n';
        }
    }
    return tekst;
}

// Opens the file anew in the base, which must refuse it (status -3) with
// the one message nr under etikett: its text, empty when it did not.
std::string avvistMed(CTirbo& t, CTirboTjenesterOpptak& opptak, const fs::path& fil, int16_t nr,
                      std::u16string_view etikett)
{
    opptak.Tom();
    LC_FILADM* f = reinterpret_cast<LC_FILADM*>(1);
    int16_t status = 0;
    EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status), 0);
    EXPECT_EQ(status, LC_APNE_LESEFEIL);
    EXPECT_EQ(f, nullptr);
    const auto alle = opptak.Meldinger();
    if (alle.size() != 1 || alle[0].nr != nr || alle[0].etikett != etikett) {
        ADD_FAILURE() << "not refused with " << nr << " alone:\n" << tirbotest::meldinger(opptak);
        return {};
    }
    return u8(alle[0].tekst);
}

} // namespace

// A file with more names than its name table holds is refused at its
// opening, read by one thread or by the pieces' threads: one message names
// the file, the limit, the first name that does not fit and its line; the
// base and the file opened before it stay, and the next file opens. A file
// whose names fill the table to its last entry opens.
TEST_F(Datafil, FlereNavnEnnTabellenHolderAvvisesVedAapning)
{
    struct Maate {
        const char* navn;
        int32_t traader;
    };
    for (const Maate m : {Maate{"one thread", -1}, Maate{"pieces on threads", 3}}) {
        SCOPED_TRACE(m.navn);
        if (m.traader > 0)
            LO_Parallellleser::Sett(m.traader, 4096, 0);
        CTirbo t;
        LC_FILADM* forst = aapne(t);
        ASSERT_NE(forst, nullptr);
        std::vector<int> linjer;
        const fs::path mange = tmp / "Mange.sos";
        const std::string tekst = mangeNavn(600, &linjer);
        skrivFil(mange, tekst);
        const std::string m8 = avvistMed(t, opptak, mange, 1021, u"(LN_PakkNavn)");
        const std::string fullt = u8(u16(mange)) + ": filen har flere ulike navn enn de 500 en fil i basen kan holde; \"..E";
        const size_t a = m8.find(fullt);
        ASSERT_NE(a, std::string::npos) << m8;
        const int forste = std::stoi(m8.substr(a + fullt.size()));
        ASSERT_GT(forste, 400);
        ASSERT_LT(forste, 500);
        EXPECT_NE(m8.find("\"..E" + std::to_string(forste) + "\" (linje " +
                          std::to_string(linjer[static_cast<size_t>(forste)]) + ") får ikke plass. Filen åpnes ikke."),
                  std::string::npos)
            << m8;
        EXPECT_EQ(lesFil(mange), tekst);
        EXPECT_FALSE(fs::exists(tmp / "_idx_Mange_sos" / "Adm.Idx"));
        // The base goes on: the file before it reads, the next one opens.
        EXPECT_EQ(t.LC_AntallFiler(), 1);
        const LC_BGR bgr{forst, 2};
        EXPECT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
        // As many names as fit: the table is full, the file open.
        skrivFil(mange, mangeNavn(forste));
        opptak.Tom();
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_EQ(t.LC_OpenSos(u16(mange), LC_IDX_BYGG, 0, &f, &status), 1) << tirbotest::meldinger(opptak);
        EXPECT_EQ(f->Navnetabell.sAntNavn, LN_MAX_NAVN);
        EXPECT_EQ(f->lAntGr, forste + 1);
        EXPECT_EQ(tirbotest::meldinger(opptak), "");
        EXPECT_EQ(t.LC_AntallFiler(), 2);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        t.LC_CloseDatafil(forst, LC_IDX_SLETT, 1);
        LO_Parallellleser::Sett(0, 0, int64_t{4} << 20);
    }
}

// An edit that gives a group of a file whose name table is full a line of a
// name the file does not have is refused where it is written, naming the
// name and the limit: the file keeps every byte and the group is as the
// file has it. So is a new group whose identity takes names the file lacks,
// while a line of a name the file has is written.
TEST_F(Datafil, NyttNavnIFullTabellAvvisesVedSkriving)
{
    CTirbo t;
    // As many names as fill the table: found by filling it.
    int antall = 0;
    {
        skrivFil(fil, mangeNavn(600));
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &st), 0);
        const std::string m8 = tirbotest::meldinger(opptak);
        const size_t a = m8.find("\"..E");
        ASSERT_NE(a, std::string::npos) << m8;
        antall = std::stoi(m8.substr(a + 4));
    }
    skrivFil(fil, mangeNavn(antall));
    const std::string tekst = lesFil(fil);
    LC_FILADM* f = nullptr;
    int16_t st = 0;
    ASSERT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &st), 1);
    ASSERT_EQ(f->Navnetabell.sAntNavn, LN_MAX_NAVN);
    opptak.Tom();
    const LC_BGR bgr{f, 3};
    ASSERT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), L_PUNKT);
    const int16_t antGi = t.LC_AntGi();
    t.LC_PutGi(t.LC_AppGiL(), u"..NYTTNAVN 1");
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
    const auto alle = opptak.Meldinger();
    ASSERT_EQ(alle.size(), 1u) << tirbotest::meldinger(opptak);
    EXPECT_EQ(alle[0].nr, 1166);
    EXPECT_EQ(alle[0].etikett, u"(LC_WxGr)");
    EXPECT_NE(u8(alle[0].tekst).find(".PUNKT 3 kan ikke få navnet ..NYTTNAVN: filen har alle de 500 ulike navnene"),
              std::string::npos)
        << u8(alle[0].tekst);
    EXPECT_EQ(t.LC_AntGi(), antGi);
    EXPECT_EQ(lesFil(fil), tekst);
    // A new group whose identity lines are new names.
    opptak.Tom();
    t.LC_SetNyIdentitet(true);
    LC_BGR ny;
    int32_t snr = 0;
    ASSERT_EQ(t.LC_NyGr(f, u"PUNKT", &ny, &snr), L_PUNKT);
    t.LC_AppKoL();
    t.LC_PutTK(1, 5.0, 5.0);
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 0);
    ASSERT_EQ(opptak.Meldinger().size(), 1u) << tirbotest::meldinger(opptak);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1166);
    EXPECT_EQ(lesFil(fil), tekst);
    // A name the file has is no new one.
    opptak.Tom();
    ASSERT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), L_PUNKT);
    t.LC_PutGi(t.LC_AppGiL(), u"..E7 8");
    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << tirbotest::meldinger(opptak);
    EXPECT_EQ(tirbotest::meldinger(opptak), "");
    const std::string etter = lesFil(fil);
    EXPECT_NE(etter.find(".PUNKT 3:\r\n..E2 2\r\n..E7 8\r\n"), std::string::npos) << etter.substr(etter.size() - 200);
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
}

// A file read on a disk of the test's own with 600 KB, 50 KB or none left,
// by one thread or by pieces: the opening is refused saying, in Norwegian,
// that the index files in their folder could not be written whole or made,
// with the room the disk has left, never with the index's own numbers or
// the system's English words; the file keeps every byte, no index is left,
// the base and the file opened before it stay, and once there is room the
// file opens in the same base.
TEST_F(Datafil, FullDiskAvviserFilenMedGrunnen)
{
    LitenDisk disk(tmp / "disk", 8192);
    if (!disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    std::vector<std::string> g;
    for (int i = 0; i < 5000; ++i) {
        g.push_back(".KURVE " + std::to_string(i + 1) + ":");
        g.push_back("..OBJTYPE Veg");
        g.push_back("..NØ");
        for (int k = 0; k < 10; ++k)
            g.push_back(std::to_string(1000 + i + k) + " " + std::to_string(2000 + 2 * i + k));
    }
    const std::string tekst = zozo(g);
    const fs::path stor = tmp / "disk" / "Stor.sos";
    struct Maate {
        const char* navn;
        int32_t traader;
    };
    for (const Maate m : {Maate{"one thread", -1}, Maate{"pieces on threads", 3}}) {
        if (m.traader > 0)
            LO_Parallellleser::Sett(m.traader, 64 * 1024, 0);
        CTirbo t;
        LC_FILADM* forst = aapne(t);
        ASSERT_NE(forst, nullptr);
        std::u16string katalog;
        t.LI_LagIdxKatalog(katalog, u16(stor), false);
        for (const size_t kb : {600, 50, 0}) {
            SCOPED_TRACE(std::string(m.navn) + ", " + std::to_string(kb) + " KB ledig");
            skrivFil(stor, tekst);
            disk.fyll(kb);
            const std::string m8 = avvistMed(t, opptak, stor, 1101, u"(LC_OpenSos)");
            // Written in part, or not made at all (nothing fits).
            const std::string grunn = " " + u8(u16(stor)) + " - indeksfilene i " + u8(katalog) + " kunne ikke ";
            EXPECT_TRUE(m8.find(grunn + "skrives ferdig (disken der de ligger har ") != std::string::npos ||
                        (kb == 0 && m8.find(grunn + "lages (disken der de ligger har ") != std::string::npos))
                << m8;
            EXPECT_NE(m8.find(" KB ledig); filen åpnes ikke"), std::string::npos) << m8;
            EXPECT_EQ(m8.find(u8(UT_StrError(ENOSPC))), std::string::npos) << m8;
            EXPECT_EQ(lesFil(stor), tekst);
            EXPECT_FALSE(fs::exists(fs::path(u8(katalog)) / "Adm.Idx"));
            EXPECT_EQ(t.LC_AntallFiler(), 1);
            const LC_BGR bgr{forst, 2};
            EXPECT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
            disk.tom();
        }
        opptak.Tom();
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_EQ(t.LC_OpenSos(u16(stor), LC_IDX_BYGG, 0, &f, &status), 1) << tirbotest::meldinger(opptak);
        EXPECT_EQ(f->lAntGr, 5001);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        t.LC_CloseDatafil(forst, LC_IDX_SLETT, 1);
        LO_Parallellleser::Sett(0, 0, int64_t{4} << 20);
    }
}
