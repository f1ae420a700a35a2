// Selection files and blocks: a table of selection files against the groups
// they pick, reading and its errors, priorities (also more than 128), the
// stepping through selections, point selections and the marking walks.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_Utvalg.h"
#include "TirboTestHjelp.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Nine groups of known content; the expected sets in TABELL and several later tests are worked out
// from these lines. By element name: ..A is in 3, 6 and 9, ..B in 3 and 8, ..C in 6 and 8, and
// ..KOMMENTAR four times in 6. Surface 4 refers to curves 1 and 2 while 5 refers to none, which
// the boundary test needs. Changing or adding a line here can move the expected set of rows that
// don't mention the group.
const std::vector<std::string> GRUPPER = {
    ".KURVE 1:", "..OBJTYPE Veg", "..VEGNR 12.0", "..NAVN \"xx abcdefg\"", "..NØ", "0 0", "1000 0",
    ".KURVE 2:", "..OBJTYPE Veg", "..VEGNR 5", "..NØ", "1000 0", "0 0",
    ".PUNKT 3:", "..OBJTYPE Fastmerke", "..A 1", "..B 1", "..NØH", "500 500 12000",
    ".FLATE 4:", "..OBJTYPE Bygning", "..REF :1 :2", "..NØ", "10 10",
    ".MULTIFLATE 5:", "..OBJTYPE Bygning", "..NØ", "20 20",
    ".PUNKT 6:", "..OBJTYPE Tre", "..A 1", "..C 1", "..KOMMENTAR a", "..KOMMENTAR b", "..KOMMENTAR c",
    "..KOMMENTAR d", "..NØH", "600 600 9000",
    ".TEKST 7:", "..OBJTYPE Tekst", "..STRENG 2147483647", "..NØ", "700 700",
    ".PUNKT 8:", "..OBJTYPE Tre", "..B 1", "..C 1", "..NØ", "800 800 ...ID 7",
    ".PUNKT 9:", "..OBJTYPE Tre", "..A 1", "..NØ", "900 900",
};

// Each test gets its own directory, its own CTirbo and a freshly opened Data.sos, so marks,
// priorities and messages do not carry over from one test to the next. Much of what is tested
// works on the buffer group, the one LC_RxGr read last, so the tests read a group before they ask
// about it.
class Utvalg : public ::testing::Test {
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests can use f without
    // checking it.
    void SetUp() override
    {
        skrivFil(tmp / "Data.sos", zozo(GRUPPER));
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Data.sos"), LC_IDX_BYGG, 0, &f, &status));
        // Messages given while the file was opened are thrown away, so that meldinger() holds only
        // what the test itself brings about.
        opptak.Tom();
    }
    // A block read from the text of a selection file.
    std::unique_ptr<LC_UTVALG_BLOKK> lesBlokk(const std::string& tekst)
    {
        // EXPECT and not ASSERT below, because ASSERT returns without a value and cannot stand in
        // a function that returns one. A text that fails to read still gives a block, and the test
        // goes on with it.
        auto b = t.LC_NyUtvalgBlokk();
        EXPECT_EQ(t.LC_LesUtvalg(b.get(), utvalgsfil(tekst)), 1);
        return b;
    }
    // Writes the text and gives its path in the form LC_LesUtvalg takes. Calls without a name
    // write to the same path, so a text must have been read before the next one is written.
    std::u16string utvalgsfil(const std::string& innhold, const char* navn = "Utvalg.txt")
    {
        skrivFil(tmp / navn, innhold);
        return u16(tmp / navn);
    }
    // The serial numbers of the groups with bit 30.
    std::set<int32_t> merket()
    {
        // Walks the groups and collects those marked by a marking call. The groups are read to get
        // at their serial numbers, so the buffer group is another one afterwards; a test that
        // needs a certain group there must call les() again. Equal serial numbers from two files
        // would fall together in the set.
        std::set<int32_t> s;
        LC_BGR b;
        t.LC_InitNextBgr(&b);
        while (t.LC_NextBgr(&b, false))
            if (b.lNr > 0 && t.LI_GetBtNr(b.pFil, b.lNr, 30)) {
                // LC_GetSn answers for the buffer group, so the group must be read before its
                // number is asked for.
                t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                s.insert(t.LC_GetSn());
            }
        return s;
    }
    void les(int32_t snr) { lesI(f, snr); }
    // Makes group snr of the given file the buffer group. If the group isn't found, ASSERT leaves
    // only this helper: the calling test is marked as failed but runs on with the group that was
    // in the buffer before.
    void lesI(LC_FILADM* fil, int32_t snr)
    {
        LC_BGR b;
        ASSERT_TRUE(t.LC_FiSn(fil, snr, &b));
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
    }
    // The selections that the buffer group meets, step by step, as
    // "name/rule", answered by svar when it is given.
    std::vector<std::u16string> stegMedSvar(LC_UTVALG_BLOKK* b, int16_t prioritet, LC_UtvalgSvar* svar)
    {
        std::vector<std::u16string> v;
        // 1 starts a new walk. LC_GetGrUtvalg then keeps the state of the walk in this variable,
        // so the same one must be passed at each step until null is returned.
        int16_t status = 1;
        std::u16string regel;
        // Belongs to the group that is in the buffer now, and therefore lives for one walk only.
        // Kept past the next les() it would answer with the GINFO of the wrong group. With svar
        // null the selections are tested without kept answers.
        LC_GinfoMinne minne(t, svar);
        while (const char16_t* n = t.LC_GetGrUtvalg(b, prioritet, &status, &regel, minne))
            v.push_back(std::u16string(n) + u"/" + regel);
        return v;
    }
    // The priority set that the block gives group snr of fil.
    std::vector<uint32_t> prioritetSett(LC_FILADM* fil, int32_t snr, LC_UTVALG_BLOKK* b, LC_UtvalgSvar* svar)
    {
        const LC_BGR g{fil, t.LI_GetSnr(fil, snr)};
        // Bits from an earlier call must go first. The tests compare the set found with svar
        // against the set found without it, and leftover bits would hide a priority that one of
        // the two failed to set.
        t.LC_EraseAllPrioritet(fil);
        // LC_BeregnPrioritet works on the buffer group, while LC_GetPrioriteter below is asked by
        // g; both must mean the same group.
        lesI(fil, snr);
        t.LC_BeregnPrioritet(b, svar);
        // Four words of 32 bits hold one bit for each of the priorities 0 to 127.
        uint32_t bits[4] = {};
        t.LC_GetPrioriteter(&g, bits);
        return std::vector<uint32_t>(std::begin(bits), std::end(bits));
    }
    // The message numbers in the order they came, repeats included, so that a comparison also
    // catches a message given twice.
    std::vector<int32_t> meldinger() const
    {
        std::vector<int32_t> v;
        for (const auto& m : opptak.Meldinger())
            v.push_back(m.nr);
        return v;
    }

    CTirboTjenesterOpptak opptak;
    // Takes a reference to opptak and must be declared after it. Members are destroyed in reverse
    // order, so opptak outlives both the installation and t.
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    // Declared after tmp, so it is destroyed before the directory object that its open files lie
    // under.
    CTirbo t;
    LC_FILADM* f = nullptr;
};

// The elements of a that are not in b; elements found only in b have no effect. ALLE - {1} gives
// {2, ..., 9}, which lets a negated row in TABELL name just the groups it leaves out.
std::set<int32_t> operator-(const std::set<int32_t>& a, const std::set<int32_t>& b)
{
    std::set<int32_t> r;
    for (int32_t x : a)
        if (!b.count(x))
            r.insert(x);
    return r;
}

// One row of the table test: hva is printed when the row fails, and the lines are written as they
// stand in a selection file, dots included.
struct Tilfelle {
    const char* hva;
    std::vector<std::string> linjer;  // element lines of one group selection
    // Serial numbers of the groups in GRUPPER that the lines must pick, no more and no fewer.
    std::set<int32_t> velger;
};

// Must stand above TABELL. Objects in one source file are initialised in the order they are
// defined, so TABELL would otherwise be built from an empty set.
const std::set<int32_t> ALLE = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// Lines on one level are combined from the top down: ..A or ..B gives {3, 6, 8, 9}, and ..C then
// leaves {6, 8}. As a sub-element, OG binds to ..B first, giving {8}, and ..A adds 3, 6 and 9. The
// remainder row picks both roads since 12 and 5 each leave 5 when divided by 7. With * the text
// "12.0" comes before "5", as 1 sorts before 5. Word 2 of the name is abcdefg, whose characters 4
// to 6 are def, equal to DEF because case is ignored.
const std::vector<Tilfelle> TABELL = {
    {"sub-element binds to the line above", {"..VELG .FLATE AL", "...ELLER .MULTIFLATE AL"}, {4, 5}},
    {"(A and B) or C", {"..VELG ..A", "..OG ..B", "..ELLER ..C"}, {3, 6, 8}},
    {"(A or B) and C", {"..VELG ..A", "..ELLER ..B", "..OG ..C"}, {6, 8}},
    {"A or (B and C) by a sub-element", {"..VELG ..A", "..ELLER ..B", "...OG ..C"}, {3, 6, 8, 9}},
    {"first line OG", {"..OG ..A"}, {}},
    {"no element lines", {}, {}},
    {"name only means AL", {"..VELG ..VEGNR"}, {1, 2}},
    {"! : name absent", {"..VELG ..A !"}, {1, 2, 4, 5, 7, 8}},
    {"= integer reads 12.0 as 12", {"..VELG ..VEGNR = 12"}, {1}},
    {"= 12.5 is real", {"..VELG ..VEGNR = 12.5"}, {}},
    {"<> integer range", {"..VELG ..VEGNR <> 4 6"}, {2}},
    {">< outside the range", {"..VELG ..VEGNR >< 4 6"}, {1}},
    {"second value * makes < compare texts", {"..VELG ..VEGNR < 5 *"}, {1}},
    {"integer < without it", {"..VELG ..VEGNR < 5"}, {}},
    {"limit value compared as text", {"..VELG ..STRENG = 2147483648"}, {}},
    {"limit value equal as text", {"..VELG ..STRENG = 2147483647"}, {7}},
    {"word 2, characters 4 to 6", {"..VELG ..NAVN = DEF * A#2[4:6]"}, {1}},
    {"() contains", {"..VELG ..NAVN () CDE"}, {1}},
    {"!() true without the name", {"..VELG ..NAVN !() CDE"}, ALLE - std::set<int32_t>{1}},
    {"!= true without the name", {"..VELG ..VEGNR != 5"}, ALLE - std::set<int32_t>{2}},
    {"FL without value: twice or more", {"..VELG ..KOMMENTAR FL"}, {6}},
    {"FL 3: four or more", {"..VELG ..KOMMENTAR FL 3"}, {6}},
    {"FL 5", {"..VELG ..KOMMENTAR FL 5"}, {}},
    {"!FL 3: at most three", {"..VELG ..KOMMENTAR !FL 3"}, ALLE - std::set<int32_t>{6}},
    {"/ remainder", {"..VELG ..VEGNR / 7 5"}, {1, 2}},
    {"!/ not a multiple", {"..VELG ..VEGNR !/ 6"}, {2}},
    {"text comparison in capitals", {"..VELG ..OBJTYPE = veg"}, {1, 2}},
    {"text range", {"..VELG ..OBJTYPE <> T TRE"}, {6, 7, 8, 9}},
    {"group name", {"..VELG .PUNKT", "..OG ..OBJTYPE = TRE"}, {6, 8, 9}},
};

// Each row is tried in two ways that must agree: read from a file and run over all groups by
// LC_MerkUtvalg, and typed in line by line and put to one buffer group at a time by LC_TestUtvalg.
TEST_F(Utvalg, TabellAvUtvalgOgGrupper)
{
    for (const Tilfelle& tf : TABELL) {
        std::string tekst = ".GRUPPE-UTVALG Test\r\n";
        for (const auto& l : tf.linjer)
            tekst += l + "\r\n";
        // The rule is needed for the selection to count when read from a file; the next test has
        // one without it, which is missing from the list of names. Typed lines need no rule.
        tekst += "..BRUK-REGEL R\r\n";
        auto blokk = t.LC_NyUtvalgBlokk();
        ASSERT_EQ(t.LC_LesUtvalg(blokk.get(), utvalgsfil(tekst)), 1) << tf.hva;
        EXPECT_EQ(t.LC_MerkUtvalg(blokk.get()), static_cast<int>(tf.velger.size())) << tf.hva;
        // The count above would not show a wrong group picked in place of a right one. Comparing
        // the whole set also requires the marks from the row before to be gone.
        EXPECT_EQ(merket(), tf.velger) << tf.hva;
        // The same lines typed in by a user (one dot fewer per level).
        auto typet = t.LC_NyUtvalgBlokk();
        // Removing two characters turns "..VELG ..A" into "VELG ..A" and "...OG ..C" into ".OG
        // ..C", so the dot that is left still tells a sub-element from an ordinary line.
        for (const auto& l : tf.linjer)
            ASSERT_EQ(t.LC_AppUtvalgLinje(typet.get(), UT_DekodLinje(l.substr(2)), LU_GRUPPE), 1) << tf.hva;
        for (int32_t snr = 1; snr <= 9; ++snr) {
            // merket() and the rounds before have left another group in the buffer, so each one is
            // read before it is tested.
            les(snr);
            const int forventet = tf.velger.count(snr) ? 1 : 0;
            EXPECT_EQ(t.LC_TestUtvalg(typet.get()), tf.linjer.empty() ? 0 : forventet) << tf.hva << " " << snr;
        }
    }
    // Rows that pick nothing, such as the one that begins with OG or the one without lines, are
    // accepted silently and not reported as errors.
    EXPECT_TRUE(meldinger().empty());
}

// Follows one block through its uses: reading, marking by points, stepping, typed lines and
// priorities. The steps change the block's layer and its on/off switch as they go, so their order
// matters.
TEST_F(Utvalg, LagOgPunktutvalgFraFil)
{
    const std::string tekst = ".DEF-SJIKT\r\n..SJIKT Hoyder\r\n...AKTIV 0\r\n"
                              ".GRUPPE-UTVALG Flater\r\n..VELG .FLATE AL\r\n...ELLER .MULTIFLATE AL\r\n..PRIORITET 5\r\n"
                              "..BRUK-REGEL Flate\r\n"
                              ".PUNKT-UTVALG Hoyde\r\n..SJIKT Hoyder\r\n..VELG HØYDE >= 100\r\n..BRUK-REGEL Punkt\r\n"
                              ".GRUPPE-UTVALG UtenRegel\r\n..VELG ..A\r\n";
    auto blokk = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_LesUtvalg(blokk.get(), utvalgsfil(tekst)), 1);
    std::vector<std::u16string> navn;
    t.LC_GetUtvalgNavn(blokk.get(), navn);
    // UtenRegel is missing: it has element lines but no ..BRUK-REGEL.
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"Flater", u"Hoyde"}));
    // The highest rank and not the highest number in the file: 5 and the 0 of the selection
    // without ..PRIORITET are packed to 1 and 0.
    EXPECT_EQ(t.LC_MaksPrioritet(blokk.get()), 1);
    EXPECT_EQ(blokk->Punkt.ucFlagg, 1);
    ASSERT_EQ(blokk->Sjikt.size(), 1u);
    EXPECT_EQ(blokk->Sjikt[0]->ucAktiv, 0);
    // The file says "Flate"; rule names are kept in capitals.
    EXPECT_EQ(blokk->Gruppe.Utvalg[0]->Regel, u"FLATE");

    // The layer is off: the point selection picks nothing.
    EXPECT_EQ(t.LC_MerkUtvalgPinfo(blokk.get()), 0);
    // The layer is looked up when the selection is tested, so switching it takes effect without
    // reading the file again.
    blokk->Sjikt[0]->ucAktiv = 1;
    // Group 3 has the height 12000 and group 6 has 9000. As raw integers both would pass the limit
    // of 100, so a single hit shows that scaled heights are compared.
    EXPECT_EQ(t.LC_MerkUtvalgPinfo(blokk.get()), 1);
    EXPECT_EQ(merket(), (std::set<int32_t>{3}));

    les(3);
    int16_t status = 1;
    std::u16string regel;
    // Priority -1 takes in selections of every priority.
    const char16_t* hit = t.LC_GetPktUtvalg(blokk.get(), -1, &status, 1, &regel);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(std::u16string(hit), u"Hoyde");
    EXPECT_EQ(regel, u"PUNKT");
    // A hit sets the status to 0. Passing the same variable on makes the next call continue after
    // this selection, and when nothing more is found the result is null and the status -1.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(t.LC_GetPktUtvalg(blokk.get(), -1, &status, 1, &regel), nullptr);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(t.LC_TestPktUtvalg(blokk->Punkt.Utvalg[0].get(), 1), 1);
    blokk->Punkt.Utvalg[0]->ucPaa = 0;
    EXPECT_EQ(t.LC_TestPktUtvalg(blokk->Punkt.Utvalg[0].get(), 1), 0);
    // Switched on again because the priority part further down expects group 3 to be picked by
    // this selection.
    blokk->Punkt.Utvalg[0]->ucPaa = 1;

    // Typed point lines: the name HØYDE asks for every point; "IV" is never
    // true at a point.
    auto typet = t.LC_NyUtvalgBlokk();
    // A typed line without a selection to go into makes one, named Query. The test on ...ID alone
    // does not set ucFlagg; the HØYDE line added below does.
    ASSERT_EQ(t.LC_AppUtvalgLinje(typet.get(), u"VELG ...ID = 7", LU_PUNKT), 1);
    EXPECT_EQ(typet->Punkt.ucFlagg, 0);
    EXPECT_EQ(typet->Punkt.Utvalg[0]->Navn, u"Query");
    les(8);
    EXPECT_EQ(t.LC_TestPktUtvalg(typet->Punkt.Utvalg[0].get(), 1), 1);
    ASSERT_EQ(t.LC_AppUtvalgLinje(typet.get(), u"ELLER HØYDE IV", 7), 1);
    EXPECT_EQ(typet->Punkt.ucFlagg, 1);
    les(9);
    // Group 9 has no ...ID, so the first line is false, and IV adds nothing, so the combination
    // stays 0.
    EXPECT_EQ(t.LC_TestPktUtvalg(typet->Punkt.Utvalg[0].get(), 1), 0);

    // Priorities: 0 (the point selection) and 5 (the surfaces) become 0 and
    // 1; bit 127 is always set; layers do not count here.
    blokk->Sjikt[0]->ucAktiv = 0;
    les(4);
    t.LC_BeregnPrioritet(blokk.get());
    // The priority bits are kept per group and asked for by file and group number, so they can be
    // read also after another group has come into the buffer.
    const LC_BGR flate{f, t.LI_GetSnr(f, 4)};
    EXPECT_TRUE(t.LC_InqPrioritet(&flate, 1));
    EXPECT_FALSE(t.LC_InqPrioritet(&flate, 0));
    EXPECT_TRUE(t.LC_InqPrioritet(&flate, 127));
    les(3);
    t.LC_BeregnPrioritet(blokk.get());
    const LC_BGR punkt{f, t.LI_GetSnr(f, 3)};
    EXPECT_TRUE(t.LC_InqPrioritet(&punkt, 0));
    EXPECT_FALSE(t.LC_InqPrioritet(&punkt, 1));
    // Curve 1 is neither a surface nor a point with height, so no selection picks it and just bit
    // 127 is set.
    les(1);
    t.LC_BeregnPrioritet(blokk.get());
    const LC_BGR kurve{f, t.LI_GetSnr(f, 1)};
    EXPECT_FALSE(t.LC_InqPrioritet(&kurve, 0));
    EXPECT_TRUE(t.LC_InqPrioritet(&kurve, 127));
}

// The numbers from the file are replaced by ranks without gaps, and equal numbers share a rank:
// 10, 5, 10 become 1, 0, 1. The number as written stays in sOrgPrioritet.
TEST_F(Utvalg, PrioriteterOgStegvis)
{
    const std::string tekst = ".GRUPPE-UTVALG Veg\r\n..VELG ..OBJTYPE = Veg\r\n..PRIORITET 10\r\n..BRUK-REGEL V\r\n"
                              ".GRUPPE-UTVALG Tre\r\n..VELG ..OBJTYPE = Tre\r\n..PRIORITET 5\r\n..BRUK-REGEL T\r\n"
                              ".GRUPPE-UTVALG Rest\r\n..VELG ..OBJTYPE IV\r\n..PRIORITET 10\r\n..BRUK-REGEL X\r\n";
    auto blokk = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_LesUtvalg(blokk.get(), utvalgsfil(tekst)), 1);
    const auto& u = blokk->Gruppe.Utvalg;
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[0]->sPrioritet, 1);
    EXPECT_EQ(u[1]->sPrioritet, 0);
    EXPECT_EQ(u[2]->sPrioritet, 1);
    EXPECT_EQ(u[0]->sOrgPrioritet, 10);
    EXPECT_EQ(u[1]->sOrgPrioritet, 5);
    EXPECT_EQ(t.LC_MaksPrioritet(blokk.get()), 1);

    // "IV" placed last picks what no earlier selection picked.
    auto sekvens = [&](int32_t snr, int16_t prioritet) {
        // Each walk reads the group first and starts with status 1, so the walks do not depend on
        // where the one before stopped.
        les(snr);
        std::vector<std::u16string> v;
        int16_t status = 1;
        std::u16string regel;
        while (const char16_t* n = t.LC_GetGrUtvalg(blokk.get(), prioritet, &status, &regel))
            v.push_back(std::u16string(n) + u"/" + regel);
        // The walk must end by itself with -1, and not just give null.
        EXPECT_EQ(status, -1);
        return v;
    };
    EXPECT_EQ(sekvens(1, -1), (std::vector<std::u16string>{u"Veg/V"}));
    EXPECT_EQ(sekvens(6, -1), (std::vector<std::u16string>{u"Tre/T"}));
    EXPECT_EQ(sekvens(3, -1), (std::vector<std::u16string>{u"Rest/X"}));
    // At priority 1 the selection Tre, which has rank 0, is passed over and so does not count as
    // an earlier hit. The IV of Rest therefore picks group 6 here, though it does not at priority
    // -1.
    EXPECT_EQ(sekvens(6, 1), (std::vector<std::u16string>{u"Rest/X"}));
    EXPECT_EQ(sekvens(6, 0), (std::vector<std::u16string>{u"Tre/T"}));
    int16_t status = 1;
    // Without a block there is nothing to step through: the result is null and the status says
    // that the walk is over.
    EXPECT_EQ(t.LC_GetGrUtvalg(nullptr, -1, &status, nullptr), nullptr);
    EXPECT_EQ(status, -1);
}

// A priority set has room for 128 bits, so a block with more different numbers must lose some. The
// test fixes which ones are lost and how often that is told.
TEST_F(Utvalg, MerEnn128Prioriteter)
{
    // 130 selections that all pick every group, numbered 129 down to 0: the
    // first 128 numbers met (129 .. 2) are kept, 1 and 0 are lost.
    std::string tekst;
    // Falling numbers make the order in the file the opposite of the order of priority, which
    // shows that the first numbers met are kept and not the lowest.
    for (int p = 129; p >= 0; --p)
        tekst += ".GRUPPE-UTVALG U" + std::to_string(p) + "\r\n..VELG ..OBJTYPE\r\n..PRIORITET " + std::to_string(p) +
                 "\r\n..BRUK-REGEL R\r\n";
    // A number outside 0..127 that is lost keeps no bit.
    tekst += ".GRUPPE-UTVALG Stor\r\n..VELG ..OBJTYPE\r\n..PRIORITET 300\r\n..BRUK-REGEL R\r\n";
    auto blokk = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_LesUtvalg(blokk.get(), utvalgsfil(tekst)), 1);
    // One message for each number that found no room: 1, 0 and 300.
    EXPECT_EQ(meldinger(), (std::vector<int32_t>{1127, 1127, 1127}));
    EXPECT_EQ(t.LC_MaksPrioritet(blokk.get()), 127);
    const auto& u = blokk->Gruppe.Utvalg;
    // The numbers kept are 2 to 129, and the rank is the count of lower ones kept: 129 becomes 127
    // and 2 becomes 0.
    EXPECT_EQ(u[0]->sPrioritet, 127);  // 129
    EXPECT_EQ(u[127]->sPrioritet, 0);  // 2
    EXPECT_EQ(u[128]->sPrioritet, 1);  // 1, lost and left as it was
    // A lost number is left unchanged, so sPrioritet can lie above 127. Code that turns it into a
    // bit must check the range first.
    EXPECT_EQ(u[130]->sPrioritet, 300);

    // The three messages from reading are cleared, so that those counted below come from
    // LC_BeregnPrioritet alone.
    opptak.Tom();
    // A copy another drawing thread tests by, made before anything was told.
    const std::unique_ptr<LC_UTVALG_BLOKK> kopi = CTirbo::LC_KopierUtvalgBlokk(*blokk);
    les(2);
    t.LC_BeregnPrioritet(blokk.get());
    const LC_BGR g{f, t.LI_GetSnr(f, 2)};
    // Every selection picks the group, so each rank from 0 to 127 must have its bit set.
    for (int16_t p = 0; p < 128; ++p)
        EXPECT_TRUE(t.LC_InqPrioritet(&g, p)) << p;
    // Reported once, not for every group nor for every copy.
    les(3);
    t.LC_BeregnPrioritet(blokk.get());
    t.LC_BeregnPrioritet(kopi.get());
    ASSERT_EQ(meldinger(), std::vector<int32_t>{1127});
    EXPECT_EQ(opptak.Meldinger()[0].etikett, u"(LC_BeregnPrioritet)");
}

// Covers what LC_LesUtvalg returns and reports when a file is missing, empty or wrong, and what is
// left in the block afterwards.
TEST_F(Utvalg, LesefeilOgLangeLinjer)
{
    auto blokk = t.LC_NyUtvalgBlokk();
    EXPECT_EQ(t.LC_LesUtvalg(blokk.get(), u16(tmp / "Finnes.ikke")), 0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1101});
    EXPECT_EQ(t.LC_LesUtvalg(nullptr, utvalgsfil("")), 0);
    // An empty file is no error. The block then has no selections, which LC_MaksPrioritet tells by
    // -1, as 0 is a real rank.
    EXPECT_EQ(t.LC_LesUtvalg(blokk.get(), utvalgsfil("")), 1);
    EXPECT_EQ(t.LC_MaksPrioritet(blokk.get()), -1);

    // Too deep a first line: the selection is dropped, the one before kept.
    opptak.Tom();
    auto b2 = t.LC_NyUtvalgBlokk();
    EXPECT_EQ(t.LC_LesUtvalg(b2.get(), utvalgsfil(".GRUPPE-UTVALG En\r\n..VELG ..A\r\n..BRUK-REGEL R\r\n"
                                                  ".GRUPPE-UTVALG To\r\n....VELG ..B\r\n..BRUK-REGEL R\r\n")),
              0);
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1126});
    std::vector<std::u16string> navn;
    t.LC_GetUtvalgNavn(b2.get(), navn);
    // The return value 0 does not mean that the block is empty: selections completed before the
    // error are still there and in use.
    EXPECT_EQ(navn, std::vector<std::u16string>{u"En"});

    // Lines that do not parse.
    for (const char* linje : {"..HVIS ..A", "..VELG", "..VELG ..A ~ 3", "..VELG ..A = 3 4 X"}) {
        // Cleared for each line, so that exactly one message per faulty line is required.
        opptak.Tom();
        auto b = t.LC_NyUtvalgBlokk();
        // In turn: an unknown word where VELG, OG or ELLER belongs, a line without a name, an
        // unknown operator, and something after the two values that cannot be read as a modifier.
        EXPECT_EQ(t.LC_LesUtvalg(b.get(), utvalgsfil(std::string(".GRUPPE-UTVALG X\r\n") + linje + "\r\n")), 0) << linje;
        EXPECT_EQ(meldinger(), std::vector<int32_t>{1124}) << linje;
        EXPECT_TRUE(b->Gruppe.Utvalg.empty());
    }

    // An element line of 400 bytes is one line: the selection keeps its
    // rule and picks.
    opptak.Tom();
    const std::string lang(390, 'Q');
    auto b3 = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_LesUtvalg(b3.get(), utvalgsfil(".GRUPPE-UTVALG Lang\r\n..VELG ..NAVN !() " + lang +
                                                  "\r\n..BRUK-REGEL R\r\n")),
              1);
    ASSERT_EQ(b3->Gruppe.Utvalg.size(), 1u);
    ASSERT_EQ(b3->Gruppe.Utvalg[0]->Element.size(), 1u);
    // The value must have come through whole, all 390 characters, and not merely as a beginning
    // that happens to parse.
    EXPECT_EQ(b3->Gruppe.Utvalg[0]->Element[0]->Verdi1.size(), lang.size());
    // All nine are picked: the one ..NAVN in the data does not contain the long text, and !() is
    // true for groups without the name.
    EXPECT_EQ(t.LC_MerkUtvalg(b3.get()), 9);
    EXPECT_TRUE(meldinger().empty());
}

// The last argument says how the boundaries must meet the second block: 0 is for none of them
// picked, 1 for at least one, 2 for all.
TEST_F(Utvalg, MerkFlaterEtterGrenser)
{
    // Picks both 4 and 5, so the boundaries alone decide which of them is marked.
    auto flater = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_AppUtvalgLinje(flater.get(), u"VELG ..OBJTYPE = BYGNING", LU_GRUPPE), 1);
    auto veger = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_AppUtvalgLinje(veger.get(), u"VELG ..OBJTYPE = VEG", LU_GRUPPE), 1);
    auto ingen = t.LC_NyUtvalgBlokk();
    ASSERT_EQ(t.LC_AppUtvalgLinje(ingen.get(), u"VELG ..VEGNR = 12", LU_GRUPPE), 1);

    // Surface 4 is bounded by the two roads; the multi-surface 5 has no
    // boundary.
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), veger.get(), 0), 1);
    EXPECT_EQ(merket(), (std::set<int32_t>{5}));
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), veger.get(), 1), 1);
    EXPECT_EQ(merket(), (std::set<int32_t>{4}));
    // Surface 5 is not marked here: having no boundaries does not count as having all of them
    // picked.
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), veger.get(), 2), 1);
    EXPECT_EQ(merket(), (std::set<int32_t>{4}));
    // One of the two boundaries has road number 12.
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), ingen.get(), 1), 1);
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), ingen.get(), 2), 0);
    EXPECT_EQ(t.LC_MerkUtvalgFlate(flater.get(), ingen.get(), 0), 1);
    EXPECT_EQ(merket(), (std::set<int32_t>{5}));
    // -1 keeps a walk that could not be made apart from 0, a walk that marked nothing.
    EXPECT_EQ(t.LC_MerkUtvalgFlate(nullptr, ingen.get(), 0), -1);

    // Cancelled: -1, the buffer group read back.
    les(7);
    opptak.SettAvbrutt(1);
    EXPECT_EQ(t.LC_MerkUtvalg(veger.get()), -1);
    opptak.SettAvbrutt(0);
    EXPECT_EQ(t.LC_GetSn(), 7);
    EXPECT_EQ(t.LC_MerkUtvalg(nullptr), -1);
}

} // namespace

// A copy of a block picks what the block picks, group by group and step by
// step (also with the GINFO read once for all steps of a group), and gives
// the same priorities; its layers and its place are its own.
TEST_F(Utvalg, KopiAvBlokkenVelgerLikt)
{
    // The texts differ in ways a copy could lose: a sub-element, an alternative, a counted name,
    // equal priorities, IV, a layer and a point selection. Curve 1 has road number 12 and meets
    // Veg; curve 2 has 5 and no name, and falls through to Rest.
    const std::string tekst = ".DEF-SJIKT\r\n..SJIKT Veger\r\n...AKTIV 1\r\n"
                              ".GRUPPE-UTVALG Veg\r\n..SJIKT Veger\r\n..VELG ..OBJTYPE = Veg\r\n...OG ..VEGNR > 6\r\n"
                              "..ELLER ..NAVN () ABC\r\n..PRIORITET 10\r\n..BRUK-REGEL V\r\n"
                              ".GRUPPE-UTVALG Tre\r\n..VELG ..OBJTYPE = Tre\r\n..OG ..A AL\r\n..PRIORITET 5\r\n"
                              "..BRUK-REGEL T\r\n"
                              ".GRUPPE-UTVALG Kommentert\r\n..VELG ..KOMMENTAR FL 2\r\n..PRIORITET 5\r\n..BRUK-REGEL K\r\n"
                              ".GRUPPE-UTVALG Rest\r\n..VELG ..OBJTYPE IV\r\n..PRIORITET 10\r\n..BRUK-REGEL X\r\n"
                              ".PUNKT-UTVALG Id\r\n..VELG ...ID = 7\r\n..BRUK-REGEL P\r\n";
    const std::unique_ptr<LC_UTVALG_BLOKK> blokk = lesBlokk(tekst);
    const std::unique_ptr<LC_UTVALG_BLOKK> kopi = CTirbo::LC_KopierUtvalgBlokk(*blokk);
    ASSERT_EQ(kopi->Sjikt.size(), 1u);
    EXPECT_NE(kopi->Sjikt[0].get(), blokk->Sjikt[0].get());
    // The selections of the copy must point to the layers of the copy. If they still pointed to
    // those of the block, switching off the copy's layer further down would change nothing in the
    // copy, and its pointers would dangle once the block was gone.
    EXPECT_EQ(kopi->Gruppe.Utvalg[0]->Sjikt.at(0), kopi->Sjikt[0].get());
    const auto steg = [&](LC_UTVALG_BLOKK* b, int16_t prioritet, bool medMinne) {
        std::vector<std::u16string> v;
        int16_t status = 1;
        std::u16string regel;
        // Made anew for each walk, since it holds the GINFO of the group now in the buffer; it is
        // used only when medMinne is true.
        LC_GinfoMinne minne(t);
        while (const char16_t* n = medMinne ? t.LC_GetGrUtvalg(b, prioritet, &status, &regel, minne)
                                            : t.LC_GetGrUtvalg(b, prioritet, &status, &regel))
            v.push_back(std::u16string(n) + u"/" + regel);
        return v;
    };
    const auto prioriteter = [&](LC_UTVALG_BLOKK* b, int32_t snr) {
        const LC_BGR g{f, t.LI_GetSnr(f, snr)};
        t.LC_EraseAllPrioritet(f);
        les(snr);
        t.LC_BeregnPrioritet(b);
        uint32_t bits[4] = {};
        t.LC_GetPrioriteter(&g, bits);
        return std::vector<uint32_t>(std::begin(bits), std::end(bits));
    };
    // Counts the hits so that the comparisons cannot pass on empty lists alone. All nine groups
    // have ..OBJTYPE, and Rest picks what the others leave, so each gives at least one hit at
    // priority -1.
    size_t treff = 0;
    for (int32_t snr = 1; snr <= 9; ++snr) {
        for (const int16_t p : {int16_t(-1), int16_t(0), int16_t(1)}) {
            les(snr);
            const std::vector<std::u16string> ventet = steg(blokk.get(), p, false);
            treff += ventet.size();
            les(snr);
            EXPECT_EQ(steg(kopi.get(), p, false), ventet) << snr << " " << p;
            les(snr);
            EXPECT_EQ(steg(kopi.get(), p, true), ventet) << snr << " " << p << " with the GINFO kept";
        }
        EXPECT_EQ(prioriteter(kopi.get(), snr), prioriteter(blokk.get(), snr)) << snr;
    }
    EXPECT_GE(treff, 9u);
    // The copy's layer off: the copy no longer picks roads, the block does.
    kopi->Sjikt[0]->ucAktiv = 0;
    les(1);
    EXPECT_EQ(steg(blokk.get(), -1, false), (std::vector<std::u16string>{u"Veg/V"}));
    les(1);
    // With Veg off there is no earlier hit on group 1, so the IV of Rest picks it instead.
    EXPECT_EQ(steg(kopi.get(), -1, false), (std::vector<std::u16string>{u"Rest/X"}));
    // Stepping the copy leaves the block's place.
    les(1);
    int16_t status = 1;
    ASSERT_NE(t.LC_GetGrUtvalg(blokk.get(), -1, &status, nullptr), nullptr);
    // The place is saved in the middle of a walk, after the first hit, where a place shared with
    // the copy would show.
    const size_t plass = blokk->GruppePos;
    steg(kopi.get(), -1, false);
    EXPECT_EQ(blokk->GruppePos, plass);
}

// The answers kept by LC_UtvalgSvar are those of testing every selection:
// groups walked twice in turned orders (the second walk answered from what
// the first kept), step by step at each priority and for the priority set,
// with "IV" after a picked and an unpicked selection, a modified name, counts,
// quotes, a layer switched off and names in other cases. A block that tests
// a computed name is not answered.
TEST_F(Utvalg, KjenteSvarErTestenesSvar)
{
    // Groups that differ from others of the same names in a value only, or
    // in how many values a counted name has.
    skrivFil(tmp / "Like.sos",
             zozo({".KURVE 1:", "..OBJTYPE Veg", "..VEGNR 12", "..NØ", "0 0", "10 0",
                   ".KURVE 2:", "..OBJTYPE Veg", "..VEGNR 5", "..NØ", "0 0", "10 0",
                   ".KURVE 3:", "..OBJTYPE veg", "..VEGNR 7", "..NØ", "0 0", "10 0",
                   ".PUNKT 4:", "..OBJTYPE Tre", "..A 1", "..NØ", "5 5",
                   ".PUNKT 5:", "..OBJTYPE Tre", "..A 2", "..NØ", "5 5",
                   ".PUNKT 6:", "..OBJTYPE Tre", "..C 1", "..NØ", "5 5",
                   ".PUNKT 7:", "..OBJTYPE Tre", "..A 1", "..C 1", "..NØ", "5 5",
                   ".PUNKT 8:", "..OBJTYPE Hus", "..NAVN \"ab c\"", "..KOMMENTAR a", "..NØ", "5 5",
                   ".PUNKT 9:", "..OBJTYPE Hus", "..NAVN \"ab d\"", "..KOMMENTAR a", "..KOMMENTAR b",
                   "..KOMMENTAR c", "..NØ", "5 5",
                   ".PUNKT 10:", "..OBJTYPE Hus", "..NAVN \"ab d\"", "..KOMMENTAR b", "..KOMMENTAR c",
                   "..KOMMENTAR a", "..NØ", "5 5"}));
    // A second file beside f. Both have groups numbered from 1, so a group must be read with its
    // file, and les() would bring the wrong one into the buffer.
    LC_FILADM* like = nullptr;
    int16_t apnet = 0;
    ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Like.sos"), LC_IDX_BYGG, 0, &like, &apnet));
    const auto lesLik = [&](int32_t snr) { lesI(like, snr); };
    // The priorities 1, 3, 5 and 10 become the ranks 0 to 3. The selection Sjikt stands before
    // Etter with its layer off, so the IV of Etter must still reach the Tre groups; a kept answer
    // that counted Sjikt as a hit would show there.
    const std::string tekst =
        ".DEF-SJIKT\r\n..SJIKT Av\r\n...AKTIV 0\r\n"
        ".GRUPPE-UTVALG Veg\r\n..VELG ..OBJTYPE = Veg\r\n...OG ..VEGNR > 6\r\n..PRIORITET 10\r\n..BRUK-REGEL V\r\n"
        ".GRUPPE-UTVALG Ord\r\n..VELG ..NAVN#2 () D\r\n..PRIORITET 3\r\n..BRUK-REGEL O\r\n"
        ".GRUPPE-UTVALG Sjikt\r\n..SJIKT Av\r\n..VELG ..OBJTYPE = Tre\r\n..PRIORITET 5\r\n..BRUK-REGEL S\r\n"
        ".GRUPPE-UTVALG Etter\r\n..VELG ..objtype IV\r\n..OG ..A AL\r\n..PRIORITET 5\r\n..BRUK-REGEL E\r\n"
        ".GRUPPE-UTVALG Tre\r\n..VELG ..OBJTYPE = Tre\r\n..OG ..C AL\r\n..PRIORITET 5\r\n..BRUK-REGEL T\r\n"
        ".GRUPPE-UTVALG Kommentert\r\n..VELG ..KOMMENTAR FL 2\r\n..ELLER .PUNKT AL\r\n...OG ..A AL\r\n"
        "..PRIORITET 3\r\n..BRUK-REGEL K\r\n"
        ".GRUPPE-UTVALG Forste\r\n..VELG ..KOMMENTAR#1 = a\r\n..PRIORITET 1\r\n..BRUK-REGEL F\r\n"
        ".GRUPPE-UTVALG Rest\r\n..VELG ..OBJTYPE IV\r\n..PRIORITET 1\r\n..BRUK-REGEL X\r\n";
    const std::unique_ptr<LC_UTVALG_BLOKK> blokk = lesBlokk(tekst);
    // One object for both walks, bound to the selections of this block. Made anew for each group
    // it would have nothing kept to answer from.
    LC_UtvalgSvar svar(*blokk);
    ASSERT_TRUE(svar.Brukes());
    const auto steg = [&](int16_t prioritet, LC_UtvalgSvar* s) { return stegMedSvar(blokk.get(), prioritet, s); };
    const auto prioriteter = [&](int32_t snr, LC_UtvalgSvar* s) { return prioritetSett(like, snr, blokk.get(), s); };
    std::set<std::u16string> sett;
    for (const bool baklengs : {false, true}) {
        for (int32_t i = 1; i <= 10; ++i) {
            const int32_t snr = baklengs ? 11 - i : i;
            // Goes from -1, all priorities, to 4, one above the highest rank, where both ways must
            // find nothing.
            for (int16_t p = -1; p <= 4; ++p) {
                lesLik(snr);
                const std::vector<std::u16string> ventet = steg(p, nullptr);
                // Gathers what was picked by plain testing, so that the check after the loops can
                // show that the selections really take part.
                sett.insert(ventet.begin(), ventet.end());
                lesLik(snr);
                EXPECT_EQ(steg(p, &svar), ventet) << snr << " " << p;
            }
            EXPECT_EQ(prioriteter(snr, &svar), prioriteter(snr, nullptr)) << snr;
        }
    }
    // Every selection but the one of the layer that is off picks a group.
    for (const std::u16string n : {u"Veg/V", u"Etter/E", u"Tre/T", u"Kommentert/K", u"Forste/F", u"Rest/X"})
        EXPECT_TRUE(sett.count(n)) << n.size() << " " << static_cast<char>(n[0]);
    // The layer that is off must keep its selection out for every group and priority, although
    // three groups or more have OBJTYPE Tre.
    EXPECT_FALSE(sett.count(u"Sjikt/S"));

    const std::unique_ptr<LC_UTVALG_BLOKK> beregnet =
        lesBlokk(".GRUPPE-UTVALG Kort\r\n..VELG NPT < 2\r\n..PRIORITET 1\r\n..BRUK-REGEL K\r\n");
    LC_UtvalgSvar ikke(*beregnet);
    EXPECT_FALSE(ikke.Brukes());
    lesLik(1);
    LC_GinfoMinne minne(t, &ikke);
    // Null says that there are no kept answers to use, and that the selections must be tested one
    // by one.
    EXPECT_EQ(minne.Treff(*beregnet), nullptr);
}

// The name test that LC_UtvalgSvar makes of each GINFO line is that of
// LC_GinfoLinjeHarNavn: names in both cases, with letters that fold, empty,
// with a blank, against generated lines of the same letters.
TEST(GinfoNavn, SomLinjeHarNavn)
{
    // The empty name and names with a blank are edge cases of comparing by word length; the pairs
    // in small and capital letters must fold alike, also for Æ, Ø and Å.
    const std::vector<std::u16string> navn = {u"..OBJTYPE", u"..objtype", u"..HØYDE", u"..høyde", u".FLATE", u"..A",
                                              u"..a",       u"",          u"..A B",   u" ",       u"..ÆØÅ", u"..æøå"};
    const std::u16string bokstaver = u".AaBbØøÆæÅå OBJTYPEHDé1";
    // A fixed seed gives the same lines in each run, so a failure can be repeated.
    std::mt19937 tilf(11);
    std::vector<std::u16string> linjer;
    for (const auto& n : navn)
        for (const std::u16string hale : {u"", u" ", u" 12", u"X", u"  to", u"B"}) {
            // The tail decides the case: "..A 12" has the name ..A, while "..AB" merely begins
            // with it. The halved names below give the opposite case, where the line ends before
            // the name does.
            linjer.push_back(n + hale);
            linjer.push_back(n.substr(0, n.size() / 2) + hale);
        }
    for (int i = 0; i < 20000; ++i) {
        std::u16string l;
        // Lengths 0 to 11, so empty lines occur too.
        const size_t lengde = tilf() % 12;
        for (size_t k = 0; k < lengde; ++k)
            l.push_back(bokstaver[tilf() % bokstaver.size()]);
        linjer.push_back(l);
    }
    size_t treff = 0;
    for (const auto& n : navn) {
        const LC_GinfoNavn raskt(n);
        for (const auto& l : linjer) {
            // LC_GinfoLinjeHarNavn is the yardstick; raskt must give the same answer when it is
            // handed the word length of the line.
            const bool ventet = LC_GinfoLinjeHarNavn(l.c_str(), n);
            treff += ventet;
            ASSERT_EQ(raskt.Har(l.c_str(), LC_GinfoNavn::OrdLengde(l.c_str())), ventet)
                << u8(n) << " | " << u8(l);
        }
    }
    // Two tests that both said no to every line would agree, so a fair number of real hits is
    // required.
    EXPECT_GT(treff, 100u);
}

// Kept answers against tested ones on generated groups: names present,
// absent, repeated, at other levels, in other cases, without a value, as the
// start of a longer name, and selections of every operator combined with
// OG, ELLER and sub-elements, stepped at each priority and for the set.
TEST_F(Utvalg, KjenteSvarPaaGenererteGrupper)
{
    // The fixed seed lets a failure be repeated. The draws share one generator, so an added or
    // removed draw changes all the data after it.
    std::mt19937 tilf(5);
    const auto velg = [&](const auto& v) { return v[tilf() % v.size()]; };
    const std::vector<std::string> verdier = {"1", "5", "12.0", "-3", "abc", "ABC", "2147483647", "7.5", "\"x y\""};
    const std::vector<std::string> navn = {"..A", "..a", "...A", "..B", "..OBJTYPE", "..objtype", "..HØYDE",
                                           "..høyde", "..AB", "..NAVN", "..KOMMENTAR"};
    std::vector<std::string> linjer;
    const int32_t antall = 300;
    for (int32_t g = 1; g <= antall; ++g) {
        // Every third group is a point with one coordinate pair; the others are curves and get a
        // second pair below.
        linjer.push_back((g % 3 ? ".KURVE " : ".PUNKT ") + std::to_string(g) + ":");
        // None to five lines, where the same name can be drawn again; that gives the repeated
        // names that FL counts.
        const size_t n = tilf() % 6;
        for (size_t k = 0; k < n; ++k) {
            const std::string nv = velg(navn);
            // About one line in eight has no value.
            linjer.push_back(tilf() % 8 ? nv + " " + velg(verdier) : nv);
        }
        linjer.push_back("..NØ");
        linjer.push_back("0 0");
        if (g % 3)
            linjer.push_back("10 10");
    }
    skrivFil(tmp / "Generert.sos", zozo(linjer));
    LC_FILADM* fil = nullptr;
    int16_t apnet = 0;
    ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Generert.sos"), LC_IDX_BYGG, 0, &fil, &apnet));
    // A name two levels under the group's is told of (and read).
    EXPECT_EQ(meldinger(), std::vector<int32_t>{1107});
    // The message from opening is removed, so that the last check of the test sees only what came
    // later.
    opptak.Tom();

    const std::vector<std::string> testnavn = {"..A", "...A", "..B", "..OBJTYPE", "..HØYDE", "..AB", "..NAVN#2",
                                               "..KOMMENTAR", "..C", ".KURVE", ".PUNKT"};
    const std::vector<std::string> operatorer = {"",      "AL",     "!",     "= 5",      "!= abc", "< 5",
                                                 "<= 5",  "> 1",    ">= 12", "<> 1 6",   ">< 1 6", "/ 2 1",
                                                 "!/ 2",  "() B",   "!() B", "IV",       "FL",     "!FL 2",
                                                 "= ABC", "< 5 *",  "= 7.5", "= 2147483647"};
    std::string tekst;
    for (int u = 0; u < 40; ++u) {
        tekst += ".GRUPPE-UTVALG U" + std::to_string(u) + "\r\n";
        const size_t n = 1 + tilf() % 3;
        for (size_t k = 0; k < n; ++k) {
            // The first line must be VELG, since a selection that begins with OG picks nothing and
            // would test nothing.
            const char* ord = k == 0 ? "VELG" : tilf() % 2 ? "OG" : "ELLER";
            // A sub-element binds to the line above it, so the first line cannot be one; of the
            // later lines about one in four is.
            const std::string niva = k > 0 && tilf() % 4 == 0 ? "..." : "..";
            tekst += niva + ord + " " + velg(testnavn) + " " + velg(operatorer) + "\r\n";
        }
        // Numbers from 1 to 6 give at most six ranks, 0 to 5, which is as far as the loop over p
        // goes below.
        tekst += "..PRIORITET " + std::to_string(1 + tilf() % 6) + "\r\n..BRUK-REGEL R" + std::to_string(u) + "\r\n";
    }
    const std::unique_ptr<LC_UTVALG_BLOKK> blokk = lesBlokk(tekst);
    // No generated selection may have been dropped in reading, or the rest would cover less than
    // it seems to.
    ASSERT_EQ(blokk->Gruppe.Utvalg.size(), 40u);
    LC_UtvalgSvar svar(*blokk);
    ASSERT_TRUE(svar.Brukes());
    ASSERT_TRUE(svar.PrioriteterGyldige());
    const auto lesGen = [&](int32_t snr) { lesI(fil, snr); };
    const auto steg = [&](int16_t prioritet, LC_UtvalgSvar* s) { return stegMedSvar(blokk.get(), prioritet, s); };
    const auto prioriteter = [&](int32_t snr, LC_UtvalgSvar* s) { return prioritetSett(fil, snr, blokk.get(), s); };
    std::set<std::u16string> valgt;
    std::set<std::vector<uint32_t>> sett;
    for (const bool baklengs : {false, true})
        for (int32_t i = 1; i <= antall; ++i) {
            // The second round goes backwards, 300 down to 1, so the groups meet answers that were
            // kept in another order.
            const int32_t snr = baklengs ? antall + 1 - i : i;
            for (int16_t p = -1; p <= 5; ++p) {
                lesGen(snr);
                const std::vector<std::u16string> ventet = steg(p, nullptr);
                valgt.insert(ventet.begin(), ventet.end());
                lesGen(snr);
                ASSERT_EQ(steg(p, &svar), ventet) << snr << " " << p;
            }
            // The set found by plain testing comes first, and prioritetSett clears the bits before
            // the set with kept answers is found, so the two do not mix.
            const std::vector<uint32_t> ventet = prioriteter(snr, nullptr);
            sett.insert(ventet);
            ASSERT_EQ(prioriteter(snr, &svar), ventet) << snr;
        }
    // The groups are told apart: many selections pick, sets differ.
    EXPECT_GT(valgt.size(), 20u);
    // If nearly all groups had the same priority set, answers kept for the wrong group would go
    // unnoticed.
    EXPECT_GT(sett.size(), 3u);
    EXPECT_TRUE(meldinger().empty());
}
