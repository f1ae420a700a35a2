// The index files: their folder, saving and reading them back, the tests of
// a current index, the ring-buffer chain, deletion and locking.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_Lagring.h"
#include "LI_IdxMerke.h"
#include "LI_RbKart.h"
#include "Process.h"
#include "TirboTestHjelp.h"
#include "UT_Tekst.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

const std::string FIL =
    "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
    "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100 100\r\n"
    ".KURVE 2:\r\n..NØ\r\n100 200\r\n300 400\r\n"
    ".TEKST 5:\r\n..STRENG \"uten punkter\"\r\n"
    ".PUNKT 9:\r\n..NØ\r\n500 600\r\n"
    ".SLUTT\r\n";

class Indeks : public ::testing::Test {
protected:
    void SetUp() override
    {
        fil = tmp / "Veg.sos";
        skrivFil(fil, FIL);
    }
    // A record for the file as the opening code makes one, without reading.
    LC_FILADM* nyPost(CTirbo& t)
    {
        LC_FILADM* f = t.LC_NyFilAdm(t.LC_GetBase());
        f->Navn = u16(fil);
        UT_KopierTekst(f->szVersjon, t.LC_GetVersjon(), 50);
        f->sTegnsett = TS_UTF8;
        return f;
    }
    // Reads the file, saves its index and closes it.
    void byggOgLagre()
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        t.LI_SaveAdm(f);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    fs::path idx() const { return tmp / "_idx_Veg_sos"; }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
};

TEST_F(Indeks, Katalog)
{
    CTirbo t;
    std::u16string k;
    t.LI_LagIdxKatalog(k, u"/d/kart/Veg.sos", false);
    EXPECT_EQ(k, u"/d/kart/_idx_Veg_sos/");
    t.LI_LagIdxKatalog(k, u"/d/kart/Veg.GML", false);
    EXPECT_EQ(k, u"/d/kart/_idx_Veg_GML/_idx_Veg_sos/");
    t.LI_LagIdxKatalog(k, u"/d/kart/Veg.GML", true);
    EXPECT_EQ(k, u"/d/kart/_idx_Veg_GML/");
    t.LI_LagIdxKatalog(k, u"\\d\\kart\\Veg.xml", false);
    EXPECT_EQ(k, u"/d/kart/_idx_Veg_xml/_idx_Veg_sos/");
    ASSERT_EQ(t.LC_SetIdxPath(u16(tmp.sti() / "idx")), 1);
    t.LI_LagIdxKatalog(k, u"/d/kart/Veg.sos", false);
    EXPECT_EQ(k, u16(tmp.sti()) + u"/idx/_idx_Veg_sos/");
}

TEST_F(Indeks, LagresOgLesesTilbake)
{
    std::vector<uint32_t> bitord{0x00000006u, 0xF8000001u, 0x08000000u, 0x7FFFFFFEu};
    LC_NAVNETABELL navn;
    {
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        ASSERT_EQ(f->lAntGr, 4);
        for (int32_t i = 0; i < 4; ++i)
            t.LI_PutBt(f, i, bitord[i]);
        navn = f->Navnetabell;
        EXPECT_TRUE(t.LI_SaveAdm(f));
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    for (const char* n : {"Adm.Idx", "Rb.Idx", "Grt.Idx", "Snr.Idx", "Bt.Idx", "Geo.Idx"})
        EXPECT_TRUE(fs::exists(idx() / n)) << n;
    // Each table with a record a group, and the administration record, and
    // past them the mark of their end, of the text and of their records.
    struct stat tekst {};
    ASSERT_EQ(::stat(fil.c_str(), &tekst), 0);
    const struct {
        const char* navn;
        LI_MERKET_TABELL tabell;
        const char* start;
        uint64_t slutt;
    } merkede[] = {{"Adm.Idx", LI_MERKET_TABELL::Adm, "ADMMERK2", 53064u},
                   {"Grt.Idx", LI_MERKET_TABELL::Grt, "GRTMERK2", 4u * 136},
                   {"Bt.Idx", LI_MERKET_TABELL::Bt, "BTMERKE2", 16u},
                   {"Geo.Idx", LI_MERKET_TABELL::Geo, "GEOMERK2", 4u * 32}};
    for (const auto& m : merkede) {
        const std::string b = lesFil(idx() / m.navn);
        ASSERT_EQ(b.size(), m.slutt + LI_IDX_MERKE_STORRELSE) << m.navn;
        const auto* merke = reinterpret_cast<const uint8_t*>(b.data()) + m.slutt;
        EXPECT_EQ(b.substr(m.slutt, 8), m.start) << m.navn;
        EXPECT_EQ(LC_GetU64(merke + 8), m.slutt) << m.navn;
        EXPECT_EQ(LC_GetI64(merke + 16), static_cast<int64_t>(FIL.size())) << m.navn;
        EXPECT_EQ(LC_GetU64(merke + 40), static_cast<uint64_t>(tekst.st_ino)) << m.navn;
        EXPECT_EQ(LC_GetI64(merke + 48),
                  static_cast<int64_t>(tekst.st_ctim.tv_sec) * 1000000000 + tekst.st_ctim.tv_nsec)
            << m.navn;
        // The records' sum (the serial numbers' in that of the record): the
        // mark made anew from them is the same, and another for a record
        // changed.
        const std::string snr = m.tabell == LI_MERKET_TABELL::Adm ? lesFil(idx() / "Snr.Idx") : "";
        std::string igjen = b;
        ASSERT_TRUE(LI_MerkIgjen(igjen, m.tabell, snr)) << m.navn;
        EXPECT_EQ(igjen, b) << m.navn;
        igjen[3] = static_cast<char>(igjen[3] ^ 1);
        ASSERT_TRUE(LI_MerkIgjen(igjen, m.tabell, snr)) << m.navn;
        EXPECT_NE(igjen.substr(m.slutt), b.substr(m.slutt)) << m.navn;
    }
    // Serial numbers 0..9: groups for 2, 5 and 9, and the head (which has
    // no number in its name line) under 0.
    const std::string snr = lesFil(idx() / "Snr.Idx");
    ASSERT_EQ(snr.size(), 40u);
    auto snrVerdi = [&](int s) { return LC_GetI32(reinterpret_cast<const uint8_t*>(snr.data()) + 4 * s); };
    EXPECT_EQ(snrVerdi(0), 0);
    EXPECT_EQ(snrVerdi(1), -1);
    EXPECT_EQ(snrVerdi(2), 1);
    EXPECT_EQ(snrVerdi(3), -1);
    EXPECT_EQ(snrVerdi(5), 2);
    EXPECT_EQ(snrVerdi(9), 3);
    // The group without points has the no-entry record.
    const std::string geo = lesFil(idx() / "Geo.Idx");
    const auto* g2 = reinterpret_cast<const uint8_t*>(geo.data()) + 2 * 32;
    EXPECT_EQ(LC_GetF64(g2 + 16), 2147483647.0);
    EXPECT_EQ(LC_GetF64(g2), 0.0);
    // The saved record is closed.
    const std::string adm = lesFil(idx() / "Adm.Idx");
    EXPECT_EQ(LC_GetI16(reinterpret_cast<const uint8_t*>(adm.data()) + 114), 0);
    EXPECT_EQ(LC_GetU32(reinterpret_cast<const uint8_t*>(adm.data()) + 116), 0u);
    EXPECT_EQ(LC_GetU64(reinterpret_cast<const uint8_t*>(adm.data()) + 384), FIL.size());

    CTirbo t;
    EXPECT_TRUE(t.LI_SjekkIdxFiler(u16(fil), true));
    LC_FILADM* f = nyPost(t);
    ASSERT_EQ(t.LI_OpenRead(f), 0);
    EXPECT_EQ(f->lAntGr, 4);
    EXPECT_EQ(f->TransPar.Koordsys, 22);
    EXPECT_EQ(f->sIdxOpen, 1);
    EXPECT_EQ(f->ulPid, static_cast<uint32_t>(plat::currentProcessId()));
    EXPECT_EQ(f->Navnetabell.sAntNavn, navn.sAntNavn);
    for (int i = 0; i < navn.sAntNavn; ++i) {
        EXPECT_EQ(std::u16string(f->Navnetabell.Navn[i].szNavn), std::u16string(navn.Navn[i].szNavn));
        EXPECT_EQ(f->Navnetabell.Navn[i].ucBrukt, navn.Navn[i].ucBrukt) << i;
    }
    // User bits come back cleared, bits 0 and 27..31 as they were.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.LI_GetBt(f, i), bitord[i] & 0xF8000001u) << i;
    EXPECT_EQ(t.LI_GetSnr(f, 5), 2);
    EXPECT_EQ(t.LI_GetSnr(f, 4), -1);
    EXPECT_EQ(t.LI_GetGeo(f, 2), nullptr);
    ASSERT_NE(t.LI_GetGeo(f, 1), nullptr);
    EXPECT_DOUBLE_EQ(t.LI_GetGeo(f, 1)->dOmr[0], 1.99);
    les(t, f, 1);
    EXPECT_EQ(t.LC_GetGi(1), u".KURVE 2:");
    EXPECT_DOUBLE_EQ(t.Ost()[1], 4.0);
    les(t, f, 2);
    EXPECT_EQ(t.LC_GetGi(2), u"..STRENG \"uten punkter\"");
    // The record on disk says "open" again, by this process.
    const std::string adm2 = lesFil(idx() / "Adm.Idx");
    EXPECT_EQ(LC_GetI16(reinterpret_cast<const uint8_t*>(adm2.data()) + 114), 1);
    EXPECT_TRUE(opptak.Meldinger().empty());
}

// The sum a mark holds of a table's bytes is the same however the table is
// cut into pieces (at whole words, as the reopen's threads and the close's
// pieces cut it), word by word or whole, and another for a word changed, two
// words swapped, or the bytes moved by a word.
TEST(IdxSum, LikIBiterOgUlikForEndring)
{
    std::mt19937_64 tilfeldig(129);
    const auto sum = [](const std::string& b, const std::vector<size_t>& kutt) {
        LI_IDX_SUM s;
        size_t fra = 0;
        for (const size_t til : kutt) {
            s.Legg(b.data() + fra, til - fra, fra);
            fra = til;
        }
        s.Legg(b.data() + fra, b.size() - fra, fra);
        return s.Verdi();
    };
    for (const size_t lengde : {size_t{0}, size_t{5}, size_t{8}, size_t{31}, size_t{64}, size_t{1000}, size_t{4099}}) {
        std::string b(lengde, '\0');
        for (char& c : b)
            c = static_cast<char>(tilfeldig());
        const uint64_t hel = sum(b, {});
        std::vector<size_t> ordVis;
        for (size_t k = 8; k < lengde; k += 8)
            ordVis.push_back(k);
        EXPECT_EQ(sum(b, ordVis), hel) << lengde;
        for (int runde = 0; runde < 20 && lengde >= 16; ++runde) {
            std::vector<size_t> kutt;
            for (size_t k = 8; k < lengde; k += 8)
                if (tilfeldig() % 5 == 0)
                    kutt.push_back(k);
            EXPECT_EQ(sum(b, kutt), hel) << lengde;
        }
        if (lengde < 16)
            continue;
        std::string endret = b;
        endret[lengde / 2] = static_cast<char>(endret[lengde / 2] ^ 0x10);
        EXPECT_NE(sum(endret, {}), hel) << lengde;
        std::string byttet = b;
        std::swap_ranges(byttet.begin(), byttet.begin() + 8, byttet.begin() + 8);
        ASSERT_NE(byttet, b);
        EXPECT_NE(sum(byttet, {}), hel) << lengde;
        EXPECT_NE(sum(std::string(8, '\0') + b.substr(0, lengde - 8), {}), hel) << lengde;
    }
}

// The marks a save wrote are what the marks of the tables' bytes are made
// to be (LI_MerkIgjen, which tests and the fuzz target use): for a file of
// more groups than the sums of the group table and the rectangles take,
// and for the tables summed whole.
TEST(IdxSum, MerkeneSomLagret)
{
    TempKatalog tmp;
    const fs::path fil = tmp / "Stor.sos";
    lagZozoFil(fil, 3000);
    {
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &st));
        ASSERT_GT(f->lAntGr, static_cast<int32_t>(LI_IDX_UTVALG));
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    const fs::path idx = tmp / "_idx_Stor_sos";
    const std::string snr = lesFil(idx / "Snr.Idx");
    for (const auto& [navn, tabell] : LI_MERKEDE_FILER) {
        const std::string lagret = lesFil(idx / navn);
        std::string igjen = lagret;
        ASSERT_TRUE(LI_MerkIgjen(igjen, tabell, tabell == LI_MERKET_TABELL::Adm ? snr : "")) << navn;
        EXPECT_EQ(igjen, lagret) << navn;
    }
}

TEST_F(Indeks, GjeldendeIndeks)
{
    byggOgLagre();
    auto kode = [&] {
        CTirbo t;
        LC_FILADM* f = nyPost(t);
        return t.LI_ReadAdm(f);
    };
    EXPECT_EQ(kode(), 0);
    byggOgLagre();
    // Same size, new time.
    fs::last_write_time(fil, fs::last_write_time(fil) + std::chrono::hours(2));
    EXPECT_EQ(kode(), -5);
    // Another size.
    byggOgLagre();
    skrivFil(fil, FIL + "\r\n");
    EXPECT_EQ(kode(), -4);
}

TEST_F(Indeks, AnnetKoordinatsystem)
{
    byggOgLagre();
    CTirbo t;
    t.LC_SetFellesKoordsys(true, 23, 1);
    EXPECT_FALSE(t.LI_SjekkIdxFiler(u16(fil), true));
    EXPECT_TRUE(t.LI_SjekkIdxFiler(u16(fil), false));
    LC_FILADM* f = nyPost(t);
    EXPECT_EQ(t.LI_ReadAdm(f), -3);
}

TEST_F(Indeks, FeilFormatmerke)
{
    byggOgLagre();
    std::string adm = lesFil(idx() / "Adm.Idx");
    adm[110] = '3';  // "L64003"
    skrivFil(idx() / "Adm.Idx", adm);
    CTirbo t;
    LC_FILADM* f = nyPost(t);
    EXPECT_EQ(t.LI_ReadAdm(f), -3);
    // The live record is left alone.
    EXPECT_EQ(f->lAntGr, 0);
}

TEST_F(Indeks, ApenIndeksEtterKrasjBygges)
{
    byggOgLagre();
    // A program that died with the index open.
    auto p = plat::Process::spawn({"/bin/true"});
    ASSERT_TRUE(p);
    const int32_t dod = p->pid();
    p->wait();
    ASSERT_FALSE(plat::processAlive(dod));
    std::string adm = lesFil(idx() / "Adm.Idx");
    auto* b = reinterpret_cast<uint8_t*>(adm.data());
    LC_PutI16(b + 114, 1);
    LC_PutU32(b + 116, static_cast<uint32_t>(dod));
    skrivFil(idx() / "Adm.Idx", adm);
    {
        CTirbo t;
        LC_FILADM* f = nyPost(t);
        EXPECT_EQ(t.LI_ReadAdm(f), -6);
    }
    // Held by a live program, it is what that program uses. (The base above
    // deleted the index when it closed, as a base does with files still open.)
    byggOgLagre();
    adm = lesFil(idx() / "Adm.Idx");
    b = reinterpret_cast<uint8_t*>(adm.data());
    LC_PutI16(b + 114, 1);
    LC_PutU32(b + 116, static_cast<uint32_t>(plat::currentProcessId()));
    skrivFil(idx() / "Adm.Idx", adm);
    CTirbo t;
    LC_FILADM* f = nyPost(t);
    EXPECT_EQ(t.LI_ReadAdm(f), 0);
}

TEST_F(Indeks, IndeksstiGjenbrukesAldri)
{
    const fs::path sti = tmp / "idx";
    {
        CTirbo t;
        ASSERT_EQ(t.LC_SetIdxPath(u16(sti)), 1);
        LC_FILADM* f = inkluder(t, fil);
        EXPECT_EQ(t.LC_SetIdxPath(u16(tmp / "annen")), 0);  // a file is open
        EXPECT_EQ(t.LC_GetIdxPath(), u16(sti) + u"/");
        EXPECT_TRUE(fs::exists(sti / "_idx_Veg_sos" / "Adm.Idx"));
        EXPECT_FALSE(t.LI_SjekkIdxFiler(u16(fil), false));
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }
    EXPECT_FALSE(fs::exists(sti / "_idx_Veg_sos"));
}

TEST_F(Indeks, MislyktLagringSletterIndeksen)
{
    // The tables are written side by side: any one of them failing fails
    // the save.
    for (const char* navn : {"Grt.Idx", "Bt.Idx", "Snr.Idx", "Geo.Idx"}) {
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        // A folder where the table should go makes its writing fail.
        fs::remove(idx() / navn);
        fs::create_directory(idx() / navn);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        const auto m = opptak.Meldinger();
        ASSERT_FALSE(m.empty()) << navn;
        EXPECT_EQ(m.back().nr, 1112) << navn;
        EXPECT_EQ(m.back().etikett, u"(LI_Close)") << navn;
        EXPECT_FALSE(fs::exists(idx() / "Adm.Idx")) << navn;
        EXPECT_FALSE(fs::exists(idx() / "Akt.Idx")) << navn;
        EXPECT_FALSE(t.LI_SjekkIdxFiler(u16(fil), false)) << navn;
        std::error_code ec;
        fs::remove_all(idx() / navn, ec);
    }
}

TEST_F(Indeks, RingbufferKjede)
{
    CTirbo t;
    LC_FILADM* f = inkluder(t, fil);
    const int64_t slutt = static_cast<int64_t>(f->n64NesteLedigRbPos);
    // Group 1 grows: it moves to the end and becomes the tail.
    les(t, f, 1);
    const int64_t gammel = t.LI_GetGrt(f, 1)->n64RbPos;
    const int16_t l = t.LC_AppGiL();
    t.LC_PutGi(l, u"..INFO lengre");
    t.LC_SkrivRbGruppe();
    LC_GRTAB_LINJE* g1 = t.LI_GetGrt(f, 1);
    EXPECT_EQ(g1->n64RbPos, slutt);
    EXPECT_EQ(f->ulSisteRbGr, 1u);
    EXPECT_EQ(g1->lForrigeRbGr, 3);
    EXPECT_EQ(g1->lNesteRbGr, -1);
    EXPECT_EQ(t.LI_GetGrt(f, 0)->lNesteRbGr, 2);
    EXPECT_EQ(t.LI_GetGrt(f, 2)->lForrigeRbGr, 0);
    // Group 0 may now grow into the room group 1 left.
    les(t, f, 0);
    const int64_t pos0 = t.LI_GetGrt(f, 0)->n64RbPos;
    const int16_t l0 = t.LC_AppGiL();
    t.LC_PutGi(l0, u"..INFO x");
    t.LC_SkrivRbGruppe();
    EXPECT_EQ(t.LI_GetGrt(f, 0)->n64RbPos, pos0);
    EXPECT_LT(pos0, gammel);
    // Both read back.
    t.LC_TomBuffer();
    les(t, f, 1);
    EXPECT_EQ(t.LC_GetGi(t.LC_AntGi()), u"..INFO lengre");
    les(t, f, 0);
    EXPECT_EQ(t.LC_GetGi(t.LC_AntGi()), u"..INFO x");
}

TEST_F(Indeks, BlankSistIFilnavnet)
{
    CTirbo t;
    LC_FILADM* f = nyPost(t);
    f->Navn = u16(tmp / "Veg.sos ");
    EXPECT_EQ(t.LI_OpenInit(f), 0);
    ASSERT_EQ(opptak.Meldinger().size(), 1u);
    EXPECT_EQ(opptak.Meldinger()[0].nr, 1120);
    EXPECT_EQ(opptak.Meldinger()[0].etikett, u"(LI_OpenInit)");
}

TEST_F(Indeks, SlettIdxForGml)
{
    CTirbo t;
    const fs::path gml = tmp / "Veg.gml";
    const fs::path enkel = tmp / "_idx_Veg_gml";
    const fs::path indre = enkel / "_idx_Veg_sos";
    fs::create_directories(indre);
    for (const char* n : {"Adm.Idx", "Rb.Idx", "Inf.Idx", "Grt.Idx", "Snr.Idx", "Bt.Idx", "Geo.Idx"})
        skrivFil(indre / n, "x");
    for (const char* n : {"Veg.sos", "Veg.fml", "Veg.idx"})
        skrivFil(enkel / n, "x");
    t.LI_SlettIdx(u16(gml));
    EXPECT_FALSE(fs::exists(enkel));
}

TEST_F(Indeks, IndeksfilerLaases)
{
    CTirbo a;
    LC_FILADM* fa = inkluder(a, fil);
    // The first base holds the ring buffer open for update; a second base
    // that wants the same index waits and is refused.
    CTirbo b;
    LC_FILADM* fb = nyPost(b);
    try {
        b.LI_SetPosRb(fb, 0, 1);
        ADD_FAILURE() << "no fault";
    } catch (const CTirboFilFeil& e) {
        EXPECT_EQ(e.nr, 1006);
    }
    a.LC_CloseDatafil(fa, LC_IDX_SLETT, 1);
}

// A first open gathers the ring-buffer records into large writes and lets the
// rectangles wait for the tree until a search needs it; the plain way writes
// every record at once and builds the tree as the groups come. Both must give
// the same index files and the same hits in the same order, also after a
// group is deleted and after the index is read back.
class IndeksSomEnkel : public ::testing::Test {
protected:
    using Vindu = std::array<double, 4>;  // min east, min north, max east, max north
    // The whole area, a few small windows, one beside it all.
    const std::vector<Vindu> vinduer{{500000, 6600000, 600000, 6700000}, {520000, 6620000, 530000, 6630000},
                                     {550000, 6650000, 550400, 6650400}, {589000, 6689000, 600000, 6700000},
                                     {0, 0, 10, 10}};

    std::vector<std::vector<int32_t>> treff(CTirbo& t, LC_FILADM* f)
    {
        std::vector<std::vector<int32_t>> alle;
        for (const Vindu& v : vinduer) {
            std::vector<int32_t> nr;
            LC_GEOSOK sok;
            t.LC_SokOmr(&sok, v[0], v[1], v[2], v[3]);
            LC_BGR b{};
            for (int16_t ok = t.LC_SokFoersteFil(&sok, f, &b); ok; ok = t.LC_SokNesteFil(&sok, f, &b))
                nr.push_back(b.lNr);
            alle.push_back(nr);
        }
        return alle;
    }

    struct Utfall {
        std::vector<std::vector<int32_t>> etterSletting, etterGjenaapning;
        std::map<std::string, std::string> filer;
    };

    Utfall aapne(const fs::path& fil, bool enkel)
    {
        Utfall u;
        {
            CTirbo t;
            t.LI_SetEnkelIndeks(enkel);
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            EXPECT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status));
            if (!f)
                return u;
            // Deleted before any search has built the tree.
            const LC_BGR b{f, 37};
            t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            EXPECT_TRUE(t.LC_DelGr());
            u.etterSletting = treff(t, f);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        // The marks of the tables hold the identity of each file's text.
        for (const char* n : {"Grt.Idx", "Snr.Idx", "Bt.Idx", "Geo.Idx", "Rb.Idx"})
            u.filer[n] = utenIdxMerke(lesFil(fil.parent_path() / "_idx_Stor_sos" / n));
        CTirbo t;
        t.LI_SetEnkelIndeks(enkel);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status));
        if (f) {
            u.etterGjenaapning = treff(t, f);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        return u;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
};

TEST_F(IndeksSomEnkel, SammeFilerOgTreff)
{
    fs::create_directories(tmp / "enkel");
    fs::create_directories(tmp / "ny");
    lagZozoFil(tmp / "enkel" / "Stor.sos", 3000);
    fs::copy_file(tmp / "enkel" / "Stor.sos", tmp / "ny" / "Stor.sos");
    const Utfall enkel = aapne(tmp / "enkel" / "Stor.sos", true);
    const Utfall ny = aapne(tmp / "ny" / "Stor.sos", false);

    ASSERT_EQ(enkel.etterSletting.size(), vinduer.size());
    EXPECT_GT(enkel.etterSletting[0].size(), 2900u);
    EXPECT_EQ(std::count(enkel.etterSletting[0].begin(), enkel.etterSletting[0].end(), 37), 0);
    EXPECT_EQ(std::count(enkel.etterSletting[0].begin(), enkel.etterSletting[0].end(), 38), 1);
    EXPECT_FALSE(enkel.etterSletting[1].empty());
    EXPECT_TRUE(enkel.etterSletting[4].empty());
    EXPECT_EQ(ny.etterSletting, enkel.etterSletting);
    EXPECT_EQ(ny.etterGjenaapning, enkel.etterGjenaapning);
    // Read back, the tree is built in group order: the same groups, in
    // another order.
    ASSERT_EQ(ny.etterGjenaapning.size(), ny.etterSletting.size());
    for (size_t i = 0; i < ny.etterSletting.size(); ++i) {
        auto a = ny.etterGjenaapning[i], b = ny.etterSletting[i];
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "window " << i;
    }
    for (const auto& [navn, innhold] : enkel.filer) {
        EXPECT_FALSE(innhold.empty()) << navn;
        EXPECT_TRUE(ny.filer.at(navn) == innhold) << navn << " differs";
    }
}

// Ring-buffer records read ahead in blocks, or from the ring buffer mapped
// (every file's, however small), give what reading them one by one gives:
// two files in one base (the stream goes from one to the other), groups read
// in order, backwards and at random, changed (in place or moved past the
// mapped end) and added between the reads, and read again after the index
// was saved and opened.
TEST_F(IndeksSomEnkel, LesingForutSomEnOgEn)
{
    const auto kjoring = [&](const fs::path& mappe, bool forut, bool kart) {
        LI_RbKart::Sett(kart ? 1 : UINT64_MAX);
        std::vector<std::string> lest;
        const auto kjor = [&](CTirbo& t, const std::vector<LC_FILADM*>& filer, bool endre) {
            for (LC_FILADM* f : filer)
                for (int32_t nr = 1; nr < f->lAntGr; ++nr)
                    lest.push_back(gruppeTekst(t, f, nr));
            for (int32_t nr = filer[0]->lAntGr - 1; nr > 0; nr -= 7)
                lest.push_back(gruppeTekst(t, filer[0], nr));
            uint32_t tilf = 17;
            for (int k = 0; k < 400; ++k) {
                tilf = tilf * 1103515245u + 12345u;
                LC_FILADM* f = filer[(tilf >> 8) % filer.size()];
                const int32_t nr = 1 + static_cast<int32_t>((tilf >> 12) % static_cast<uint32_t>(f->lAntGr - 1));
                lest.push_back(gruppeTekst(t, f, nr));
                if (endre && k % 5 == 0 && t.LC_AntPkt() > 0) {
                    double e = 0, n = 0;
                    t.LC_GetTK(1, &e, &n);
                    t.LC_PutTK(1, e + 1.5, n - 2.25);
                    EXPECT_TRUE(t.LC_WxGr(k % 10 == 0 ? LC_SKRIV_NAA : LC_SKRIV_VENT));
                    // Read again from just before it.
                    if (nr > 1)
                        lest.push_back(gruppeTekst(t, f, nr - 1));
                    lest.push_back(gruppeTekst(t, f, nr));
                }
                if (endre && k % 50 == 0) {
                    EXPECT_TRUE(nyttPunkt(t, f, 550000.0 + k, 6650000.0 + k));
                }
                // The next few in order after it.
                for (int32_t d = 1; d <= 3 && nr + d < f->lAntGr; ++d)
                    lest.push_back(gruppeTekst(t, f, nr + d));
            }
        };
        std::vector<fs::path> stier{mappe / "A.sos", mappe / "B.sos"};
        {
            CTirbo t;
            t.LI_SetRbLesForut(forut);
            std::vector<LC_FILADM*> filer;
            for (const fs::path& sti : stier) {
                LC_FILADM* f = nullptr;
                int16_t status = 0;
                EXPECT_TRUE(t.LC_OpenSos(u16(sti), LC_IDX_BYGG, 0, &f, &status));
                filer.push_back(f);
            }
            kjor(t, filer, true);
            for (LC_FILADM* f : filer)
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 0);
        }
        CTirbo t;
        t.LI_SetRbLesForut(forut);
        std::vector<LC_FILADM*> filer;
        for (const fs::path& sti : stier) {
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            EXPECT_TRUE(t.LC_OpenSos(u16(sti), LC_IDX_GJENBRUK, 0, &f, &status));
            filer.push_back(f);
        }
        kjor(t, filer, false);
        for (LC_FILADM* f : filer)
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        LI_RbKart::Sett(0);
        return lest;
    };
    for (const char* m : {"en", "forut", "kart"}) {
        fs::create_directories(tmp / m);
        lagZozoFil(tmp / m / "A.sos", 2000);
        lagZozoFil(tmp / m / "B.sos", 700);
    }
    const std::vector<std::string> enOgEn = kjoring(tmp / "en", false, false);
    ASSERT_GT(enOgEn.size(), 8000u);
    EXPECT_EQ(std::count(enOgEn.begin(), enOgEn.end(), "<ingen>"), 0);
    for (const auto& [m, kart] : {std::pair{"forut", false}, std::pair{"kart", true}}) {
        const std::vector<std::string> andre = kjoring(tmp / m, true, kart);
        ASSERT_EQ(andre.size(), enOgEn.size()) << m;
        for (size_t i = 0; i < andre.size(); ++i)
            ASSERT_EQ(andre[i], enOgEn[i]) << m << ", read " << i;
    }
}

// A close that saves the index writes only the tables whose files do not
// hold them already. After a reopen with nothing changed (groups read,
// areas searched) the group table, bit words and serial numbers are the
// same files, untouched, and every table file holds the bytes it held; after
// a change each file holds what writing them all anew gives (the index
// files removed before the close of a copy with the same change).
TEST_F(IndeksSomEnkel, LukkingSkriverBareEndredeTabeller)
{
    const char* tabeller[] = {"Grt.Idx", "Bt.Idx", "Snr.Idx", "Geo.Idx"};
    const auto aapne = [&](const fs::path& fil, int16_t modus, const std::function<void(CTirbo&, LC_FILADM*)>& gjor,
                           const std::function<void()>& forLukking = {}) {
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(fil), modus, 0, &f, &status));
        ASSERT_EQ(status, 0);
        gjor(t, f);
        if (forLukking)
            forLukking();
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    };
    const auto indeks = [](const fs::path& fil) { return fil.parent_path() / ("_idx_" + fil.stem().string() + "_sos"); };
    const auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const auto lesOgSok = [&](CTirbo& t, LC_FILADM* f) {
        for (int32_t nr = 1; nr < f->lAntGr; nr += 3)
            gruppeTekst(t, f, nr);
        treff(t, f);
    };
    const fs::path a = tmp / "a" / "Stor.sos", b = tmp / "b" / "Stor.sos";
    fs::create_directories(a.parent_path());
    lagZozoFil(a, 3000);
    aapne(a, LC_IDX_BYGG, lesOgSok);
    fs::copy(a.parent_path(), b.parent_path(), fs::copy_options::recursive);

    std::map<std::string, std::string> for_;
    std::map<std::string, ino_t> inoder;
    for (const char* n : tabeller) {
        for_[n] = lesFil(indeks(a) / n);
        inoder[n] = inode(indeks(a) / n);
    }
    aapne(a, LC_IDX_GJENBRUK, lesOgSok);
    for (const char* n : tabeller)
        EXPECT_EQ(lesFil(indeks(a) / n), for_[n]) << n;
    for (const char* n : tabeller)
        EXPECT_EQ(inode(indeks(a) / n), inoder[n]) << n << " was written anew";
    // Still the current index of its file.
    aapne(a, LC_IDX_GJENBRUK, [&](CTirbo& t, LC_FILADM* f) { EXPECT_GT(f->lAntGr, 3000); lesOgSok(t, f); });

    // The same change in both copies, one of them left to write every table.
    fs::remove_all(b.parent_path());
    fs::copy(a.parent_path(), b.parent_path(), fs::copy_options::recursive);
    const auto endre = [&](CTirbo& t, LC_FILADM* f) {
        const LC_BGR g{f, 100};
        ASSERT_GE(t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        double e = 0, n = 0;
        t.LC_GetTK(1, &e, &n);
        t.LC_PutTK(1, e + 2000.0, n - 3000.0);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        LC_BGR ny;
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(f, u".PUNKT", &ny, &snr), 0);
        ASSERT_TRUE(t.LC_InsKoL(1, 1));
        t.LC_PutTK(1, 555000.0, 6655000.0);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
        lesOgSok(t, f);
    };
    aapne(a, LC_IDX_GJENBRUK, endre);
    aapne(b, LC_IDX_GJENBRUK, endre, [&] {
        for (const char* n : tabeller)
            fs::remove(indeks(b) / n);
    });
    // The copies' marks of their texts differ.
    for (const char* n : tabeller)
        EXPECT_EQ(utenIdxMerke(lesFil(indeks(a) / n)), utenIdxMerke(lesFil(indeks(b) / n))) << n;
    EXPECT_NE(lesFil(indeks(a) / "Grt.Idx"), for_["Grt.Idx"]);
    EXPECT_EQ(lesFil(a), lesFil(b));
    // While open, a mapped table is kept aside under a name of its own; one
    // that a program which died left there goes when the index is built anew.
    aapne(a, LC_IDX_GJENBRUK, [&](CTirbo&, LC_FILADM*) {
        EXPECT_TRUE(fs::exists(indeks(a) / "GrtKart.Idx"));
        EXPECT_FALSE(fs::exists(indeks(a) / "Grt.Idx"));
    });
    EXPECT_FALSE(fs::exists(indeks(a) / "GrtKart.Idx"));
    skrivFil(indeks(a) / "GrtKart.Idx", "igjen");
    aapne(a, LC_IDX_BYGG, lesOgSok);
    EXPECT_FALSE(fs::exists(indeks(a) / "GrtKart.Idx"));
}

} // namespace
