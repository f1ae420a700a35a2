// Group bits and priorities, serial-number searches, backup copies and the
// temporary record file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LI_SnrTabell.h"
#include "TirboTestHjelp.h"
#include "UT_Format.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

class BitOgSnr : public ::testing::Test {
protected:
    LC_FILADM* aapne(const std::vector<std::string>& grupper, const char* navn = "S.sos")
    {
        skrivFil(tmp / navn, zozo(grupper));
        return inkluder(t, tmp / navn);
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
    CTirbo t;
};

const std::vector<std::string> SNR_125 = {".PUNKT 1:", "..NØ", "1 1", ".PUNKT 2:", "..NØ", "2 2",
                                          ".PUNKT 5:", "..NØ", "5 5"};

TEST_F(BitOgSnr, BitsEnkeltvis)
{
    LC_FILADM* f = aapne(SNR_125);
    const LC_BGR g{f, 1};
    for (int16_t bit : {0, 27, 31, -1, 40})
        t.LC_SetBt(&g, bit);
    EXPECT_EQ(t.LI_GetBt(f, 1), 0u);
    t.LC_SetBt(&g, 1);
    t.LC_SetBt(&g, 26);
    EXPECT_EQ(t.LI_GetBt(f, 1), (1u << 1) | (1u << 26));
    t.LI_SetBtNr(f, 1, 31);
    EXPECT_EQ(t.LC_GetBt(&g, 31), 1);
    EXPECT_EQ(t.LC_GetBt(&g, 32), 0);
    t.LC_ClrBt(&g, 26);
    EXPECT_EQ(t.LC_GetBt(&g, 26), 0);
    EXPECT_TRUE(meldinger().empty());
    const LC_BGR utenfor{f, 9};
    t.LC_SetBt(&utenfor, 3);
    EXPECT_EQ(t.LC_GetBt(&utenfor, 3), 0);
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1072, 1072}));
}

TEST_F(BitOgSnr, BitsForHeleBasen)
{
    LC_FILADM* f = aapne(SNR_125);
    for (int32_t nr = 0; nr < 4; ++nr)
        t.LI_PutBt(f, nr, 0xFFFFFFFFu);
    t.LC_ClrBtAlle(0, 40);
    EXPECT_EQ(t.LI_GetBt(f, 2), 0xF8000001u);
    t.LC_ClrSysBtAlle(29, 29);
    EXPECT_EQ(t.LI_GetBt(f, 0), 0xD8000001u);
    t.LC_ClrSysBtAlle(5, 4);
    EXPECT_EQ(t.LI_GetBt(f, 0), 0xD8000001u);

    // Combining: B from A by mode, the heads left alone.
    struct Tilfelle {
        int16_t a, b, modus;
        uint32_t foer, etter;
    };
    const Tilfelle tabell[] = {
        {3, 4, 4, 0b01000u, 0b10000u},          // swap
        {3, 4, 0, 0b11000u, 0b11000u},          // and
        {3, 4, 0, 0b10000u, 0b00000u},
        {3, 4, 1, 0b01000u, 0b11000u},          // or
        {3, 4, 3, 0b01000u, 0b01000u},          // not
        {3, 4, 3, 0b00000u, 0b10000u},
        {31, 5, 2, 1u << 31, (1u << 31) | 32u}, // copy
        {3, 40, 0, 1u << 26, 0u},               // B clamped to 26
        {1, 1, 3, 0b00010u, 0b00000u},          // one bit inverted in place
        {1, 1, 3, 0b00000u, 0b00010u},
        {4, 4, 3, 0b10010u, 0b00010u},
    };
    for (const auto& tf : tabell) {
        for (int32_t nr = 0; nr < 4; ++nr)
            t.LI_PutBt(f, nr, tf.foer);
        t.LC_KombinerBt(tf.a, tf.b, tf.modus);
        EXPECT_EQ(t.LI_GetBt(f, 1), tf.etter) << tf.a << " " << tf.b << " " << tf.modus;
        EXPECT_EQ(t.LI_GetBt(f, 0), tf.foer);
    }
}

TEST_F(BitOgSnr, MerkingMedReferanser)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..NØ", "0 0", "0 100", ".KURVE 2:", "..NØ", "0 100", "100 100",
                          ".KURVE 3:", "..NØ", "10 10", "20 20", ".FLATE 4:", "..REF :1 :-2 (:3)", "..NØ", "50 50"});
    const LC_BGR flate{f, 4};
    t.LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_EQ(t.LC_SetBtGrRef(30, 1), 1);
    t.MerkRefGrupper = true;
    EXPECT_EQ(t.LC_SetBtGrRef(30, 1), 4);
    for (int32_t nr = 1; nr <= 4; ++nr)
        EXPECT_EQ(t.LI_GetBtNr(f, nr, 30), 1) << nr;
    EXPECT_EQ(t.LC_SetBtGrRef(30, 0), 4);
    EXPECT_EQ(t.LI_GetBtNr(f, 3, 30), 0);
    EXPECT_EQ(t.LC_SetBtGrRef(32, 1), 0);
}

TEST_F(BitOgSnr, Prioriteter)
{
    LC_FILADM* f = aapne(SNR_125);
    LC_GRTAB_LINJE* g = t.LI_GetGrt(f, 2);
    g->ulPrior[3] = 1u << 31;
    const LC_BGR b{f, 2};
    EXPECT_TRUE(t.LC_InqPrioritet(&b, 127));
    EXPECT_FALSE(t.LC_InqPrioritet(&b, 126));
    EXPECT_FALSE(t.LC_InqPrioritet(&b, 128));
    t.LC_EraseAllPrioritet(f);
    EXPECT_FALSE(t.LC_InqPrioritet(&b, 127));
    EXPECT_TRUE(meldinger().empty());
}

TEST_F(BitOgSnr, Serienummersok)
{
    LC_FILADM* f = aapne(SNR_125);
    LC_SNRSOK sok;
    LC_BGR b;
    t.LC_SBSn(&sok, f, 0, 100);
    auto gruppeSnr = [&]() {
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        return t.LC_GetSn();
    };
    ASSERT_EQ(t.LC_FFSn(&sok, &b), 1);
    EXPECT_EQ(b.lNr, 0);  // the head is entered under 0
    t.LC_SBSn(&sok, f, 1, 100);
    ASSERT_EQ(t.LC_FFSn(&sok, &b), 1);
    EXPECT_EQ(gruppeSnr(), 1);
    ASSERT_EQ(t.LC_FNSn(&sok, &b), 1);
    EXPECT_EQ(gruppeSnr(), 2);
    ASSERT_EQ(t.LC_FNSn(&sok, &b), 1);
    EXPECT_EQ(gruppeSnr(), 5);
    EXPECT_EQ(t.LC_FNSn(&sok, &b), 0);
    EXPECT_EQ(sok.lAktSnr, 5);
    ASSERT_EQ(t.LC_FPSn(&sok, &b), 1);
    EXPECT_EQ(gruppeSnr(), 2);
    // The last one is the file's highest, not the end of the range.
    ASSERT_EQ(t.LC_FLSn(&sok, &b), 1);
    EXPECT_EQ(sok.lAktSnr, 5);
    EXPECT_EQ(t.LC_MoveSn(&sok, 4, &b), 0);
    EXPECT_EQ(b.lNr, -1);
    EXPECT_EQ(sok.lAktSnr, 5);
    EXPECT_EQ(t.LC_MoveSn(&sok, 1, &b), 1);
    EXPECT_EQ(sok.lAktSnr, 1);
    // With a bit: only the marked groups.
    t.LI_SetBtNr(f, 3, 30);
    ASSERT_EQ(t.LC_FFSnBt(&sok, 30, &b, 1), 1);
    EXPECT_EQ(b.lNr, 3);
    ASSERT_EQ(t.LC_FFSnBt(&sok, 30, &b, 0), 1);
    EXPECT_EQ(b.lNr, 1);
    EXPECT_EQ(t.LC_FFSn(&sok, nullptr), 0);
    // Marking a range: bit 29, the buffer group kept.
    const LC_BGR g2{f, 2};
    t.LC_RxGr(&g2, LC_LES_RB, nullptr, nullptr, nullptr);
    t.LC_SBSn(&sok, f, 2, 9);
    EXPECT_EQ(t.LC_FASn(&sok), 2);
    EXPECT_EQ(t.LI_GetBtNr(f, 1, 29), 0);
    EXPECT_EQ(t.LI_GetBtNr(f, 2, 29), 1);
    EXPECT_EQ(t.LI_GetBtNr(f, 3, 29), 1);
    LC_BGR naa;
    ASSERT_TRUE(t.LC_GetCurBgr(&naa));
    EXPECT_EQ(naa, g2);
    // A deleted group's number is free.
    EXPECT_TRUE(t.LC_DelGr());
    EXPECT_EQ(t.LC_FiSn(f, 2, &b), 0);
    EXPECT_EQ(b.lNr, -1);
    // A negative number is not entered.
    t.LS_PutSnGr(f, 1, -4);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1061});
}

TEST_F(BitOgSnr, Sikkerhetskopier)
{
    LC_FILADM* f = aapne(SNR_125, "Kopi.sos");
    const fs::path bak = tmp / "Backup";
    // Without a prefix: .b00, .b01, ...
    EXPECT_EQ(t.LC_Backup(f, u"", nullptr, 3, 0), 1);
    EXPECT_EQ(t.LC_Backup(f, u"", nullptr, 3, 0), 1);
    EXPECT_TRUE(fs::exists(bak / "Kopi.b00"));
    EXPECT_TRUE(fs::exists(bak / "Kopi.b01"));
    // With a prefix: nothing when the file has not changed since the last.
    const fs::path egen = tmp / "egen";
    const auto prefiks = [](int i) { return UT_Fmt(u"bkp.20240101-00000%d-", i); };
    EXPECT_EQ(t.LC_Backup(f, u16(egen), prefiks(1).c_str(), 3, 1), 1);
    EXPECT_EQ(t.LC_Backup(f, u16(egen), prefiks(2).c_str(), 3, 1), 0);
    EXPECT_EQ(lesFil(egen / "bkp.20240101-000001-Kopi.sos"), lesFil(tmp / "Kopi.sos"));
    // The copy keeps the data file's time.
    EXPECT_EQ(fs::last_write_time(egen / "bkp.20240101-000001-Kopi.sos"), fs::last_write_time(tmp / "Kopi.sos"));
    // Copies of another file whose name ends the same are no copies of this one.
    for (const char* fremmed : {"bkp.20230101-000000-AKopi.sos", "bkp.x-Kopi.sos"})
        std::ofstream(egen / fremmed) << "x";
    // Changed each time: at the maximum the second oldest goes.
    for (int i = 2; i <= 4; ++i) {
        const LC_BGR b{f, 1};
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        t.LC_PutGP(u"..OBJTYPE", UT_Fmt(u"V%d", i), nullptr);
        t.LC_WxGr(LC_SKRIV_NAA);
        // The last copy older than the file (a write within the same second
        // as the copy gives the file its time): the data file itself is not
        // touched, which would be another program's change of it.
        const fs::path sist = egen / UT_TilPath(prefiks(i - 1) + u"Kopi.sos");
        if (fs::exists(sist))
            fs::last_write_time(sist, fs::last_write_time(tmp / "Kopi.sos") - std::chrono::seconds(2));
        EXPECT_EQ(t.LC_Backup(f, u16(egen), prefiks(i).c_str(), 3, 1), 1);
    }
    std::vector<std::string> navn;
    for (const auto& e : fs::directory_iterator(egen))
        navn.push_back(e.path().filename().string());
    std::sort(navn.begin(), navn.end());
    EXPECT_EQ(navn, (std::vector<std::string>{"bkp.20230101-000000-AKopi.sos", "bkp.20240101-000001-Kopi.sos",
                                              "bkp.20240101-000003-Kopi.sos", "bkp.20240101-000004-Kopi.sos",
                                              "bkp.x-Kopi.sos"}));
    // The buffer group is read back.
    LC_BGR b;
    ASSERT_TRUE(t.LC_GetCurBgr(&b));
    EXPECT_EQ(b.lNr, 1);
}

TEST_F(BitOgSnr, Postfil)
{
    const fs::path data = tmp / "data.sos";
    const char start[4] = {'a', 'b', 'c', 'd'};
    CTirbo andre;
    ASSERT_EQ(t.LC_OpprettTabell(u16(data), 10, 4, start), 0);
    ASSERT_EQ(andre.LC_OpprettTabell(u16(data), 2, 4, start), 0);
    // Two jobs in one folder keep files of their own.
    EXPECT_NE(t.LC_GetTabellSti(), andre.LC_GetTabellSti());
    EXPECT_EQ(fs::path(UT_TilPath(t.LC_GetTabellSti())).parent_path(), tmp.sti());
    EXPECT_EQ(t.LC_OpprettTabell(u16(data), 1, 4, start), -1);
    char post[4];
    ASSERT_EQ(t.LC_SkrivTabell(3, "wxyz"), 0);
    ASSERT_EQ(t.LC_SkrivTabell(4, "WXYZ"), 0);
    for (int32_t nr : {3, 4, 2, 9}) {
        ASSERT_EQ(t.LC_LesTabell(nr, post), 0);
        EXPECT_EQ(std::string(post, 4), nr == 3 ? "wxyz" : nr == 4 ? "WXYZ" : "abcd");
    }
    EXPECT_EQ(t.LC_LesTabell(10, post), -1);
    andre.LC_SlettTabell();
    EXPECT_TRUE(fs::exists(UT_TilPath(t.LC_GetTabellSti())));
    const std::u16string sti = t.LC_GetTabellSti();
    t.LC_SlettTabell();
    EXPECT_FALSE(fs::exists(UT_TilPath(sti)));
    EXPECT_EQ(t.LC_LesTabell(0, post), -1);
}

// A table given room beforehand grows within it rather than past it: it
// finds the same groups, holds the same numbers and counts them the same as
// one given none, whatever comes (numbers in order, with gaps, repeated,
// without a group, negative, far beyond the others, past the room).
TEST(SnrTabell, RoomGivenBeforehandChangesNothingFound)
{
    std::vector<std::pair<int32_t, int32_t>> inn;
    for (int32_t s = 0; s < 70000; ++s)
        inn.emplace_back(s % 7 == 3 ? s + 3 : s, s % 11 == 0 ? -1 : s / 2);
    inn.insert(inn.end(), {{5, 9}, {-4, 1}, {2000000000, 2}, {69999, 3}, {140000, 4}, {300000, 5}});
    auto innhold = [](const LI_SNR_TABELL& t) {
        std::vector<std::pair<int32_t, int32_t>> v;
        t.ForHver([&](int32_t s, int32_t nr) { v.emplace_back(s, nr); });
        std::sort(v.begin(), v.end());
        return v;
    };
    LI_SNR_TABELL uten;
    for (const auto& [s, nr] : inn)
        uten.Sett(s, nr);
    for (const size_t plass : {size_t{1}, size_t{4095}, size_t{4096}, size_t{5000}, size_t{65536}, size_t{70001},
                               size_t{100000}, size_t{1} << 20}) {
        LI_SNR_TABELL med;
        med.Reserver(plass);
        for (const auto& [s, nr] : inn)
            med.Sett(s, nr);
        EXPECT_EQ(med.Antall(), uten.Antall()) << plass;
        EXPECT_EQ(innhold(med), innhold(uten)) << plass;
        for (int32_t s = -5; s < 310000; ++s)
            ASSERT_EQ(med.Finn(s), uten.Finn(s)) << plass << ": " << s;
        EXPECT_EQ(med.Finn(2000000000), 2) << plass;
    }
}

} // namespace
