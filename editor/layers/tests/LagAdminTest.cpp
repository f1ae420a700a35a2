// The layer administration: unique names, the order of the layers, the
// coordinate system and extent of the data layers, and deleting.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "TegneTestHjelp.h"

namespace {

// Joins the names in list order without a separator, so layers named by one letter read as the
// order itself, "ACBD". Each UTF-16 unit is cut down to a char, which holds for the ASCII names
// used here.
std::string rekkefolge(const CLagAdmin& a)
{
    std::string s;
    for (const LagPeker& l : a.AlleLag())
        for (char16_t c : l->Navn())
            s += static_cast<char>(c);
    return s;
}

// Layers named A, B, C, D in that order (no default layers).
struct FireLag {
    FireLag()
    {
        for (const char16_t* n : {u"A", u"B", u"C", u"D"})
            lag.push_back(admin.NyttLag(LT_DATA, n));
    }
    // The index is the place in lag, which keeps the order of creation: 'C' - 'A' = 2 is C
    // wherever the administration has moved it. A letter outside A to D throws from at().
    const cDatalag* operator[](char c) const { return lag.at(static_cast<size_t>(c - 'A')).get(); }
    CLagAdmin admin;
    std::vector<LagPeker> lag;
};

TEST(LagAdmin, UnikeNavn)
{
    CLagAdmin a;
    a.LagStandardlag();
    ASSERT_EQ(rekkefolge(a), "Datalag-1Datalag-2");
    a.NyttLag(LT_DATA, u"Veg");
    struct Tilfelle {
        std::u16string inn;
        std::u16string ut;
    } tilfeller[] = {
        {u"Datalag", u"Datalag-3"},     // "Datalag" always gets a suffix
        {u"Veg", u"Veg-1"},             // taken
        {u"Elv", u"Elv"},               // free
        {u"", u""},                     // empty stays empty
        {u"Nytt rutenett", u"Nytt rutenett"},
        {u"datalag-1", u"datalag-1"},   // case counts
    };
    for (const auto& t : tilfeller) {
        // LagUnikNavn writes the result into its argument, hence a copy. No layer is added in the
        // loop, so one case's answer does not take a name from the next. "Datalag" becomes
        // "Datalag-3" since the two default layers hold -1 and -2.
        std::u16string n = t.inn;
        EXPECT_TRUE(a.LagUnikNavn(n));
        EXPECT_EQ(n, t.ut);
    }
    // A grid layer goes on top; the second one of the name gets "-1".
    a.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    const LagPeker g2 = a.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    EXPECT_EQ(g2->Navn(), u"Nytt rutenett-1");
    EXPECT_EQ(a.HentLag(0), g2);
    EXPECT_EQ(a.HentLag(a.AntallLag()), nullptr);
    EXPECT_EQ(a.Framgrunn()->HentVisningsnavn(), u"Datalag-1 (Framgrunn)");
    EXPECT_EQ(a.Bakgrunn()->HentVisningsnavn(), u"Datalag-2 (Bakgrunn)");
}

TEST(LagAdmin, Rekkefolge)
{
    struct Tilfelle {
        const char* hva;
        std::string fasit;
    };
    // Worked from ABCD: taking B out leaves ACD, and putting it in before D gives ACBD. OrdneLag
    // puts the named layers first in the order given and keeps the rest as they were: D, B and
    // then A, C.
    const Tilfelle tilfeller[] = {
        {"TaUt B foran D", "ACBD"}, {"TaUt A til slutt", "BCDA"}, {"TaUt D foran A", "DABC"},
        {"Opp A", "ABCD"},          {"Opp C", "ACBD"},            {"Ned D", "ABCD"},
        {"Ned B", "ACBD"},          {"Ordne CA", "CABD"},         {"Ordne DB", "DBAC"},
        {"Ordne tom", "ABCD"},      {"Ordne C", "CABD"},
    };
    for (const auto& t : tilfeller) {
        // A new set of layers for each case, so no case sees the moves of the one before. The text
        // must match a branch exactly, as a text without a branch leaves ABCD.
        FireLag f;
        const std::string hva = t.hva;
        if (hva == "TaUt B foran D")
            f.admin.TaUtLag(f['B'], f['D']);
        else if (hva == "TaUt A til slutt")
            f.admin.TaUtLag(f['A'], nullptr);
        else if (hva == "TaUt D foran A")
            f.admin.TaUtLag(f['D'], f['A']);
        else if (hva == "Opp A")
            f.admin.FlyttOpp(f['A']);
        else if (hva == "Opp C")
            f.admin.FlyttOpp(f['C']);
        else if (hva == "Ned D")
            f.admin.FlyttNed(f['D']);
        else if (hva == "Ned B")
            f.admin.FlyttNed(f['B']);
        else if (hva == "Ordne CA")
            f.admin.OrdneLag({f['C'], f['A']});
        else if (hva == "Ordne DB")
            f.admin.OrdneLag({f['D'], f['B']});
        else if (hva == "Ordne tom")
            f.admin.OrdneLag({});
        else if (hva == "Ordne C") {
            cDatalag fremmed(LT_DATA, u"X"); // not in the list: skipped
            f.admin.OrdneLag({f['C'], &fremmed});
        }
        EXPECT_EQ(rekkefolge(f.admin), t.fasit) << hva;
    }
}

TEST(LagAdmin, SlettLagNekterFramOgBakgrunn)
{
    CLagAdmin a;
    a.LagStandardlag();
    const LagPeker g = a.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    EXPECT_FALSE(a.SlettLag(a.Framgrunn().get()));
    EXPECT_FALSE(a.SlettLag(a.Bakgrunn().get()));
    EXPECT_EQ(a.AntallLag(), 3u);
    EXPECT_TRUE(a.SlettLag(g.get()));
    EXPECT_EQ(a.AntallLag(), 2u);
    // The layer is no longer in the list, so a second delete is refused. The pointer itself is
    // still good because g shares the ownership.
    EXPECT_FALSE(a.SlettLag(g.get()));
    // Still usable by whoever holds it.
    EXPECT_EQ(g->Navn(), u"Nytt rutenett");
}

TEST(LagAdmin, FinnLag)
{
    CLagAdmin a;
    a.LagStandardlag();
    const LagPeker l = a.NyttLag(LT_DATA, u"Veg");
    // The search key here is the layer's Id(), not its Navn().
    EXPECT_EQ(a.FinnLagMedNavn(l->Id()), l);
    EXPECT_EQ(a.FinnLagMedNavn(u""), nullptr);
    EXPECT_EQ(a.FinnLagMedVisningsnavn(u"Veg"), l);
    EXPECT_EQ(a.FinnLagMedVisningsnavn(u"veg"), nullptr);
    EXPECT_EQ(a.FinnLagForBase(l->BasePeker()), l);
    EXPECT_EQ(a.HentLagAvType(LT_BAKGRUNN).size(), 1u);
}

// A file of KOORDSYS 22 with one road, 200 x 200 m.
constexpr const char* kKoordsys22 = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                    "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n"
                                    ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n10000 2000\n10000 18000\n.SLUTT\n";

TEST(LagAdmin, KoordsysGeokoordOgOmraade)
{
    CLagAdmin a;
    a.NyttLag(LT_RUTENETT, u"G");
    const LagPeker tom = a.NyttLag(LT_DATA, u"Tom");
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    // Only empty and grid layers: nothing, and the start values stay.
    EXPECT_FALSE(a.HentOmraade(a0, n0, a1, n1));
    // HentOmraade overwrites the zeros even when it returns false. The start values are the
    // largest and the smallest 32-bit integer, the low limit above the high one, so a caller must
    // look at the return value before using the box.
    EXPECT_EQ(a0, 2147483647.0);
    EXPECT_EQ(a1, -2147483648.0);
    EXPECT_EQ(a.HentKoordsys(), -9999);
    EXPECT_EQ(a.HentGeokoord(), 0);
    EXPECT_EQ(a.AntallFiler(), 0);

    // A grid layer's system is skipped; the first data layer's is used.
    a.HentLag(0)->Base().LC_GetBase()->sFellesKoordsys = 23;
    a.HentLag(0)->Base().LC_GetBase()->ulFellesGeokoord = 7;
    EXPECT_EQ(a.HentKoordsys(), -9999);
    EXPECT_EQ(a.HentGeokoord(), 0);

    const auto sos = SkrivFil("admin/data.sos", kKoordsys22);
    const LagPeker d = a.NyttLag(LT_DATA, u"Data");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_TRUE(d->Base().LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status));
    EXPECT_EQ(a.AntallFiler(), 1);
    ASSERT_TRUE(a.HentOmraade(a0, n0, a1, n1));
    // The file's unit is 0.01, so 2000 and 18000 are east 20 and 180. Inequalities let a box wider
    // than the line pass, such as the 0 to 200 of the file's head.
    EXPECT_LE(a0, 20.0);
    EXPECT_GE(a1, 180.0);
    // The empty layer Tom was added before this one, so a data layer without files does not end
    // the search.
    EXPECT_EQ(a.HentKoordsys(), 22);
    EXPECT_EQ(a.HentTirbo(fil), d->BasePeker());

    // The common system wins whenever it is on, even as -9999.
    a.SettFellesKoordsys(-9999, 1);
    a.SettFellesKoordsysFlagg(true);
    // The file still says 22, so -9999 here shows that the flag decides and not whether the common
    // value looks set.
    EXPECT_EQ(a.HentKoordsys(), -9999);
    EXPECT_EQ(a.HentGeokoord(), 1);
    (void)tom;
}

// A print puts its legend layer first; its file's KOORDSYS 0 (a layout on
// paper) is not the map's system, which stays the data's.
TEST(LagAdmin, TegnforklaringForstGirIkkeKoordsys)
{
    CLagAdmin a;
    const auto sos = SkrivFil("admin/kart.sos", kKoordsys22);
    const LagPeker d = a.NyttLag(LT_DATA, u"Data");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_TRUE(d->Base().LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status));
    d->Base().LC_GetBase()->ulFellesGeokoord = 1;
    const LagPeker tf = a.NyttLag(LT_TEGNFORKLARING, u"Tegnforklaring");
    a.TaUtLag(tf.get(), d.get());
    ASSERT_EQ(a.HentLag(0), tf);
    tf->Base().LC_GetBase()->sFellesKoordsys = 0;
    tf->Base().LC_GetBase()->ulFellesGeokoord = 5;
    // Zero is an answer of its own, unlike the -9999 for no system, so the legend must be passed
    // over for what it is and not for lacking a value. The 5 and the 1 tell the two layers apart
    // in the next check.
    EXPECT_EQ(a.HentKoordsys(), 22);
    EXPECT_EQ(a.HentGeokoord(), 1);
}

TEST(LagAdmin, HentTirboUtenFilVarsler)
{
    BoksOpptak bokser;
    CLagAdmin a;
    a.LagStandardlag();
    EXPECT_EQ(a.HentTirbo(nullptr), nullptr);
    EXPECT_TRUE(bokser.Har(u"CLagAdmin::HentTirbo(): Finner ikke filens lag."));
}

TEST(LagAdmin, Synlighetsprosent)
{
    // Rounded to the nearest: 223 * 100 / 255 = 87.45 gives 87, and 2 gives 0.78, so 1.
    const std::pair<int, int> tilProsent[] = {{255, 100}, {128, 50}, {223, 87}, {0, 0}, {1, 0}, {2, 1}};
    for (const auto& [s, p] : tilProsent)
        EXPECT_EQ(SynlighetTilProsent(s), p) << s;
    // The way back is rounded too, 87 * 255 / 100 = 221.85 to 222, so 223 does not survive a round
    // trip. The 150 is held at 255.
    const std::pair<int, int> tilSynlighet[] = {{100, 255}, {50, 128}, {87, 222}, {0, 0}, {150, 255}};
    for (const auto& [p, s] : tilSynlighet)
        EXPECT_EQ(ProsentTilSynlighet(p), s) << p;
}

} // namespace

namespace {

// Three data layers with a file each, and the threads that polled the abort
// of a run.
struct TreDatalag {
    TreDatalag()
    {
        const std::string innhold = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n"
                                                   "...ORIGO-NØ 0 0\n...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n"
                                                   "...MAX-NØ 200 200\n.KURVE 1:\n..OBJTYPE Veg\n..NØ\n"
                                                   "10000 2000\n10000 18000\n.SLUTT\n";
        for (const char16_t* n : {u"A", u"B", u"C"}) {
            const auto sos = SkrivFil("admin/tre-" + std::string(1, static_cast<char>(n[0])) + ".sos", innhold);
            const LagPeker l = admin.NyttLag(LT_DATA, n);
            int16_t status = 0;
            LC_FILADM* fil = nullptr;
            EXPECT_TRUE(l->Base().LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status));
            lag[static_cast<char>(n[0])] = l;
        }
        // A legend layer is never drawn by a run.
        lag['T'] = admin.NyttLag(LT_TEGNFORKLARING, u"Tegnforklaring");
    }
    // The abort function captures this, so the request must not be used after the struct is gone.
    // stopp is the fixed answer to each poll.
    cLagTegneoppdrag oppdrag(bool stopp)
    {
        cLagTegneoppdrag o;
        o.hjorner = {0, 200, 200, 200, 200, 0, 0, 0};
        o.bredde = o.hoyde = 100;
        o.avbrutt = [this, stopp] {
            // Layers drawn in parallel poll from their own threads, and a std::set takes no
            // concurrent inserts.
            std::lock_guard lock(laas);
            traader.insert(std::this_thread::get_id());
            return stopp;
        };
        return o;
    }
    CLagAdmin admin;
    std::map<char, LagPeker> lag;
    std::mutex laas;
    std::set<std::thread::id> traader;
};

} // namespace

TEST(LagAdmin, EnTraadPerLagOgAltSammenfoyesEtterpaa)
{
    TreDatalag t;
    ASSERT_TRUE(t.admin.TegnAlleLag(t.oppdrag(false)));
    // The run itself asks once more after the join.
    t.traader.erase(std::this_thread::get_id());
    // One thread for each of A, B and C. The set is read without the lock because TegnAlleLag has
    // joined its threads before it returns.
    EXPECT_EQ(t.traader.size(), 3U);
    for (char n : {'A', 'B', 'C'})
        EXPECT_FALSE(t.lag[n]->Bilde().isNull());
    EXPECT_TRUE(t.lag['T']->Bilde().isNull());
}

TEST(LagAdmin, UtenTraaderPaaKallerensTraad)
{
    TreDatalag t;
    t.admin.SettTegnITraader(false);
    ASSERT_TRUE(t.admin.TegnAlleLag(t.oppdrag(false)));
    // The three layers and the final poll all come from the caller, which leaves one id. It is an
    // ASSERT because begin() of an empty set must not be dereferenced.
    ASSERT_EQ(t.traader.size(), 1U);
    EXPECT_EQ(*t.traader.begin(), std::this_thread::get_id());
}

TEST(LagAdmin, AvbruddFoerKjoringenTegnerIngenting)
{
    TreDatalag t;
    EXPECT_FALSE(t.admin.TegnAlleLag(t.oppdrag(true)));
    for (char n : {'A', 'B', 'C'})
        EXPECT_TRUE(t.lag[n]->Bilde().isNull());
}

TEST(LagAdmin, EttEnesteLag)
{
    TreDatalag t;
    t.admin.SettEnesteLag(t.lag['B'].get());
    ASSERT_TRUE(t.admin.TegnAlleLag(t.oppdrag(false)));
    t.traader.erase(std::this_thread::get_id());
    // With the caller's final poll removed, the one id left is the thread that drew B.
    EXPECT_EQ(t.traader.size(), 1U);
    EXPECT_TRUE(t.lag['A']->Bilde().isNull());
    EXPECT_FALSE(t.lag['B']->Bilde().isNull());
    t.admin.SettEnesteLag(nullptr);
}
