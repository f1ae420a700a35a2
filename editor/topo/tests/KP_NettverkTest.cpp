// The node network: node forming by rounded position and node-point number,
// the network's marks on the base, the walks and the removal of dangling
// chains, checked on hand-made fixtures and against brute force on random
// line sets; the report files of the network count and the free-end check.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "KP_Nettverk.h"
#include "TopoTestHjelp.h"

using namespace topotest;

namespace {

// With kp 0 no KP is written to the file at all.
struct Pkt {
    long ost;   // in file units
    long nord;
    int kp = 0;
};

// A group of the kind with one ..NØ line per point (north first).
std::string gruppe(const char* type, int snr, const std::vector<Pkt>& pkt, const std::string& ekstra = "")
{
    // The text in ekstra comes before the coordinates, which is where a group's own ..ENHET has to
    // stand. It must bring its own line end.
    std::string s = std::string(".") + type + " " + std::to_string(snr) + ":\r\n..OBJTYPE Test" +
                    std::to_string(snr) + "\r\n" + ekstra + "..NØ\r\n";
    bool nyNo = false;
    for (const auto& p : pkt) {
        // Values after a point's ...KP continue it: the next point needs a
        // coordinate line of its own.
        if (nyNo)
            s += "..NØ\r\n";
        // North is written first, the reverse of the order in Pkt.
        s += std::to_string(p.nord) + " " + std::to_string(p.ost);
        nyNo = p.kp != 0;
        if (nyNo)
            s += " ...KP " + std::to_string(p.kp);
        s += "\r\n";
    }
    s.resize(s.size() - 2);
    return s;
}

std::string linje(int snr, const std::vector<Pkt>& pkt)
{
    return gruppe("LINJE", snr, pkt);
}

// Serial numbers of the groups in each node, node by node.
std::vector<std::multiset<int32_t>> noder(const KP_NETTVERK& nett)
{
    // A multiset keeps a closed line twice in its node, once for each end. The nodes are sorted
    // before they are returned, so tests can compare them without depending on the order in which
    // the network holds them.
    std::vector<std::multiset<int32_t>> v;
    for (const auto& n : nett.Noder()) {
        std::multiset<int32_t> s;
        for (const auto* e : n->ender)
            s.insert(e->gruppe->serienr);
        v.push_back(s);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Members are built in the order declared and destroyed in reverse. inst is made from opptak and
// must therefore stand after it, so that opptak outlives the installation.
class Nettverk : public ::testing::Test {
protected:
    TestBase b;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};

TEST_F(Nettverk, BaseUtenLinjerGirIngenNoderOgTommeRapporter)
{
    LC_FILADM* f = b.Aapne("p.sos", {gruppe("PUNKT", 1, {{100, 100}})});
    ASSERT_NE(f, nullptr);
    // A report left from before is emptied.
    { std::ofstream(b.Sti("p.fkn")) << "gammelt"; }
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    EXPECT_TRUE(nett.Noder().empty());
    // The first argument asks for the report and the second empties it beforehand. With nothing to
    // count the old text must still go.
    EXPECT_EQ(nett.TellNettverk(true, true), 0);
    EXPECT_EQ(nett.SjekkEnder(1.0, true, true), 0);
    EXPECT_EQ(LesFil(b.Sti("p.fkn")), "");
    EXPECT_EQ(LesFil(b.Sti("p.fke")), "");
    // The point group was visited without entering: it carries the mark.
    const auto g = b.Grupper();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(b.t.LC_GetBt(&g[0], KP_NETTVERK::MERKE_BIT), 1);
}

TEST_F(Nettverk, NoderEtterPosisjonOgKp)
{
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        std::vector<std::multiset<int32_t>> noder;
    };
    // A point without KP counts as KP 1, so the second row joins, while KP 2 and 3 at one position
    // stay two nodes. In the row with ..ENHET 0.1 the value 50 is 5.0, the same place as 500 in
    // units of 0.01. The arc and the curve share both ends, which gives two nodes with both groups
    // in each.
    const std::vector<Tilfelle> tilfeller = {
        {"lukket linje", {linje(1, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}})}, {{1, 1}}},
        {"KP 1 og uten KP møtes",
         {linje(1, {{0, 0}, {500, 500, 1}}), linje(2, {{500, 500}, {1000, 0}})},
         {{1}, {1, 2}, {2}}},
        {"ulike KP møtes ikke",
         {linje(1, {{0, 0}, {500, 500, 2}}), linje(2, {{500, 500, 3}, {1000, 0}})},
         {{1}, {1}, {2}, {2}}},
        {"gruppens egen enhet",
         {linje(1, {{0, 0}, {500, 500}}), gruppe("LINJE", 2, {{50, 50}, {100, 0}}, "..ENHET 0.1\r\n")},
         {{1}, {1, 2}, {2}}},
        {"bue og kurve",
         {gruppe("BUEP", 1, {{10000, 0}, {7071, 7071}, {0, 10000}}), gruppe("KURVE", 2, {{0, 10000}, {0, 0}, {10000, 0}})},
         {{1, 2}, {1, 2}}},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        // A base for each case, since all of them use the same file name.
        TestBase base;
        ASSERT_NE(base.Aapne("a.sos", t.grupper), nullptr);
        KP_NETTVERK nett(base.t);
        nett.Bygg(0, true);
        EXPECT_EQ(noder(nett), t.noder);

        // What holds in a node after Bygg: each end points back to it, and all its ends have the
        // same position and KP. This includes the row where one end has KP 1 and the other none,
        // so the end stores the value used for grouping.
        for (const auto& n : nett.Noder()) {
            ASSERT_FALSE(n->ender.empty());
            for (const auto* e : n->ender) {
                EXPECT_EQ(e->node, n.get());
                EXPECT_EQ(e->ost, n->ender.front()->ost);
                EXPECT_EQ(e->nord, n->ender.front()->nord);
                EXPECT_EQ(e->kp, n->ender.front()->kp);
            }
            // Ends lie by falling direction, and equal directions are accepted. ForrigeEnde steps
            // through this same list.
            EXPECT_TRUE(std::is_sorted(n->ender.begin(), n->ender.end(),
                                       [](auto* a, auto* c) { return a->retning > c->retning; }));
        }
    }
}

TEST_F(Nettverk, SorteringPerFil)
{
    const std::vector<std::string> grupper = {linje(1, {{0, 0}, {100, 0}}), linje(2, {{100, 0}, {200, 50}})};
    ASSERT_NE(b.Aapne("a.sos", grupper), nullptr);
    ASSERT_NE(b.Aapne("b.sos", grupper), nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    // By position only, the files meet: three nodes of two, four and two ends.
    EXPECT_EQ(nett.Noder().size(), 3u);
    nett.Bygg(1, true);
    // Per file first: the ends of one file lie together.
    std::vector<LC_FILADM*> filer;
    // A file is noted each time it differs from the one before. Two entries mean that the ends of
    // each file lie in one run; mixed ends would give more.
    for (const auto& e : nett.Ender())
        if (filer.empty() || filer.back() != e->gruppe->bgr.pFil)
            filer.push_back(e->gruppe->bgr.pFil);
    EXPECT_EQ(filer.size(), 2u);
    // Three nodes for each file: with this sorting, lines in different files do not meet even at
    // the same position.
    EXPECT_EQ(nett.Noder().size(), 6u);
}

TEST_F(Nettverk, KortGruppeHoldesUteOgMerkes)
{
    ASSERT_NE(b.Aapne("k.sos", {linje(1, {{0, 0}, {0, 0}, {0, 0}}), linje(2, {{0, 0}, {100, 0}})}), nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    ASSERT_EQ(nett.Grupper().size(), 1u);
    EXPECT_EQ(nett.Grupper()[0]->serienr, 2);
    EXPECT_EQ(nett.Ender().size(), 2u);
    const auto g = b.Grupper();
    // The mark is set on a group that is left out and clear on one that takes part.
    EXPECT_EQ(b.t.LC_GetBt(&g[0], KP_NETTVERK::MERKE_BIT), 1);
    EXPECT_EQ(b.t.LC_GetBt(&g[1], KP_NETTVERK::MERKE_BIT), 0);
    EXPECT_NE(opptak.LoggTekst().find("Kort gruppe: "), std::string::npos);
    EXPECT_NE(opptak.LoggTekst().find("har mindre enn"), std::string::npos);
}

TEST_F(Nettverk, UtvalgetBestemmerGruppene)
{
    ASSERT_NE(b.Aapne("u.sos", {linje(1, {{0, 0}, {100, 0}}), linje(2, {{100, 0}, {200, 0}})}), nullptr);
    KP_NETTVERK nett(b.t);
    // The group number alone identifies the group here, because one file is open.
    nett.GruppeErIUtvalg = [&](const LC_BGR& bgr) { return bgr.lNr == b.Grupper()[1].lNr; };
    nett.Bygg(0, false);
    ASSERT_EQ(nett.Grupper().size(), 1u);
    EXPECT_EQ(nett.Grupper()[0]->serienr, 2);
    // The flag takes in all groups past the selection. Building again replaces the former content:
    // two groups are expected, not three.
    nett.Bygg(0, true);
    EXPECT_EQ(nett.Grupper().size(), 2u);
}

TEST_F(Nettverk, TFormFjernesHelt)
{
    ASSERT_NE(b.Aapne("t.sos", {linje(1, {{0, 0}, {500, 0}}), linje(2, {{1000, 0}, {500, 0}}),
                                linje(3, {{500, 500}, {500, 0}}), linje(4, {{0, 2000}, {100, 2000}, {0, 2000}})}),
              nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    nett.FjernLoseEnder();
    // Only the closed line is left.
    ASSERT_EQ(nett.Grupper().size(), 1u);
    EXPECT_EQ(nett.Grupper()[0]->serienr, 4);
    EXPECT_EQ(nett.Ender().size(), 2u);
    EXPECT_EQ(noder(nett), (std::vector<std::multiset<int32_t>>{{4, 4}}));
    const auto g = b.Grupper();
    // Removal also sets the mark in the base, as for a group that never came in.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.t.LC_GetBt(&g[static_cast<size_t>(i)], KP_NETTVERK::MERKE_BIT), 1);
    EXPECT_EQ(b.t.LC_GetBt(&g[3], KP_NETTVERK::MERKE_BIT), 0);
}

TEST_F(Nettverk, VelgNettverkMerkerEnGang)
{
    ASSERT_NE(b.Aapne("v.sos", {linje(1, {{0, 0}, {100, 0}}), linje(2, {{1000, 0}, {1100, 0}}),
                                linje(3, {{1100, 0}, {1200, 100}})}),
              nullptr);
    const auto g = b.Grupper();
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    // The value returned is the number of groups newly selected, so the same call a little further
    // down gives 0.
    EXPECT_EQ(nett.VelgNettverk(g[0]), 1);
    EXPECT_EQ(b.t.LC_GetBt(&g[0], KP_NETTVERK::VALG_BIT), 1);
    EXPECT_EQ(b.t.LC_GetBt(&g[1], KP_NETTVERK::VALG_BIT), 0);
    EXPECT_EQ(nett.VelgNettverk(g[0]), 0);
    EXPECT_EQ(nett.VelgNettverk(g[2]), 2);
    EXPECT_EQ(b.t.LC_GetBt(&g[1], KP_NETTVERK::VALG_BIT), 1);
    // An empty group reference is not in the network and selects nothing.
    EXPECT_EQ(nett.VelgNettverk(LC_BGR{}), 0);
}

TEST_F(Nettverk, FjernNodeLaterIngenEndePekeTilDen)
{
    ASSERT_NE(b.Aapne("n.sos", {linje(1, {{0, 0}, {100, 0}}), linje(2, {{100, 0}, {200, 0}})}), nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    ASSERT_EQ(nett.Noder().size(), 3u);
    // The node at (100, 0), the one place where two ends meet.
    KP_NODE* midt = nullptr;
    for (const auto& n : nett.Noder())
        if (n->ender.size() == 2)
            midt = n.get();
    ASSERT_NE(midt, nullptr);
    // midt must not be used after this call, as the network's node list owns the object.
    nett.FjernNode(midt);
    EXPECT_EQ(nett.Noder().size(), 2u);
    // An end may have no node or one that is still in the list. A pointer to the removed node
    // would be read by later walks.
    for (const auto& e : nett.Ender()) {
        const bool kjent = !e->node || std::any_of(nett.Noder().begin(), nett.Noder().end(),
                                                   [&](const auto& n) { return n.get() == e->node; });
        EXPECT_TRUE(kjent) << "end " << e->pnr << " of group " << e->gruppe->serienr;
    }
}

TEST_F(Nettverk, ForrigeEndeGaarRundt)
{
    // Nodes hold plain pointers to their ends, so local objects will do here without a base.
    KP_NODE node;
    KP_NETTENDE a, c, d;
    KP_NETTENDE* r = nullptr;
    // An end alone in its node has no other to go to, and the answer is false.
    node.ender = {&a};
    EXPECT_FALSE(node.ForrigeEnde(&a, &r));
    node.ender = {&a, &c, &d};
    // The step before the first end is the last one: in {a, c, d} it goes from a to d, and from d
    // to c.
    ASSERT_TRUE(node.ForrigeEnde(&a, &r));
    EXPECT_EQ(r, &d);
    ASSERT_TRUE(node.ForrigeEnde(&d, &r));
    EXPECT_EQ(r, &c);
    // An end that is not in the node's list gives false as well.
    KP_NETTENDE fremmed;
    EXPECT_FALSE(node.ForrigeEnde(&fremmed, &r));
}

TEST_F(Nettverk, TellNettverkSkriverEnLinjePerNettverk)
{
    ASSERT_NE(b.Aapne("n.sos", {linje(1, {{0, 0}, {100, 0}}), linje(2, {{100, 0}, {200, 0}}),
                                linje(3, {{5000, 0}, {5100, 0}})}),
              nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    EXPECT_EQ(nett.TellNettverk(true, true), 2);
    const std::string navn = b.Sti("n.sos").string();
    EXPECT_EQ(LesFil(b.Sti("n.fkn")),
              "\xEF\xBB\xBF\"" + navn + "\"(1) : 2\r\n\"" + navn + "\"(3) : 1\r\n");
    // Without the clear flag the next report is appended.
    KP_NETTVERK nett2(b.t);
    // Built afresh on the same base, the network must again count two, whatever the first walk
    // left behind.
    nett2.Bygg(0, true);
    EXPECT_EQ(nett2.TellNettverk(true, false), 2);
    const std::string linjer = "\"" + navn + "\"(1) : 2\r\n\"" + navn + "\"(3) : 1\r\n";
    // The second report follows straight after the first, without another byte order mark in the
    // middle.
    EXPECT_EQ(LesFil(b.Sti("n.fkn")), "\xEF\xBB\xBF" + linjer + linjer);
}

TEST_F(Nettverk, SjekkEnderFinnerLinjerInnenforToleransen)
{
    // Line 1 ends 5 cm short of line 2 (unit 0.01); line 3 ends 50 cm away.
    ASSERT_NE(b.Aapne("e.sos", {linje(1, {{0, 0}, {995, 0}}), linje(2, {{1000, -500}, {1000, 500}}),
                                linje(3, {{1050, 550}, {2000, 550}})}),
              nullptr);
    KP_NETTVERK nett(b.t);
    std::vector<std::pair<double, double>> markert;
    // Collects the positions handed over for marking, which come in terrain units: 995 in the file
    // becomes 9.95.
    nett.TegnMarkering = [&](double e, double n) { markert.emplace_back(e, n); };
    nett.Bygg(0, true);
    EXPECT_EQ(nett.SjekkEnder(0.1, true, true), 1);
    ASSERT_EQ(markert.size(), 1u);
    EXPECT_DOUBLE_EQ(markert[0].first, 9.95);
    EXPECT_DOUBLE_EQ(markert[0].second, 0.0);
    const std::string navn = b.Sti("e.sos").string();
    EXPECT_EQ(LesFil(b.Sti("e.fke")),
              "\xEF\xBB\xBF\"" + navn + "\"(1) : Ende (Kp) for nær .LINJE 2: i punkt 2\r\n");
    // With a tolerance of a metre, line 3's start end also finds line 2 and
    // line 2's end finds line 3.
    EXPECT_EQ(nett.SjekkEnder(1.0, false, false), 3);
}

TEST_F(Nettverk, SjekkEnderStopperVedAvbrudd)
{
    ASSERT_NE(b.Aapne("s.sos", {linje(1, {{0, 0}, {995, 0}}), linje(2, {{1000, -500}, {1000, 500}})}), nullptr);
    KP_NETTVERK nett(b.t);
    nett.Bygg(0, true);
    opptak.SettAvbrutt(1);
    // The first node is checked, then the job stops.
    EXPECT_LE(nett.SjekkEnder(0.1, false, false), 1);
}

// Random line sets on a coarse grid, so that many ends meet, against a
// brute-force grouping, union-find networks and a peeling of free ends.
TEST_F(Nettverk, TilfeldigeLinjerMotBruteForce)
{
    // A fixed seed, so that a failing round can be run again with the same lines. The generator
    // goes on from round to round.
    std::mt19937 rng(4711);
    for (int runde = 0; runde < 8; ++runde) {
        SCOPED_TRACE(runde);
        // Coordinates fall on 25 grid positions, and KP 0 and 1 count as one value, so the 80 ends
        // of 40 lines share about 50 possible nodes at most. Interior points are shifted 7 to the
        // east and cannot coincide with an end on the grid.
        std::uniform_int_distribution<int> koord(0, 4), kp(0, 2), ant(2, 4);
        const int n = 40;
        std::vector<std::vector<Pkt>> linjer;
        std::vector<std::string> tekst;
        for (int i = 0; i < n; ++i) {
            std::vector<Pkt> p;
            const int a = ant(rng);
            for (int j = 0; j < a; ++j)
                p.push_back({koord(rng) * 100L + (j > 0 && j < a - 1 ? 7 : 0), koord(rng) * 100L, kp(rng)});
            // A line needs a direction at both ends.
            if (p.front().ost == p[1].ost && p.front().nord == p[1].nord)
                p[1].ost += 3;
            if (p.back().ost == p[p.size() - 2].ost && p.back().nord == p[p.size() - 2].nord)
                p[p.size() - 2].nord += 3;
            // Stored after the adjustment above, so the brute force works on the same coordinates
            // as the file text made on the next line.
            linjer.push_back(p);
            tekst.push_back(linje(i + 1, p));
        }
        TestBase base;
        ASSERT_NE(base.Aapne("r.sos", tekst), nullptr);
        KP_NETTVERK nett(base.t);
        // Alternates between the two sortings. With a single file both must give the same nodes.
        nett.Bygg(static_cast<uint8_t>(runde % 2), true);
        ASSERT_EQ(nett.Grupper().size(), static_cast<size_t>(n));

        // Nodes by brute force: key (east, north, KP or 1).
        using Nokkel = std::tuple<long, long, int>;
        // Keyed by position and KP, with the groups that have an end there. A closed line is
        // inserted twice, as in the nodes of the network.
        std::map<Nokkel, std::multiset<int32_t>> fasit;
        auto nokkel = [](const Pkt& p) { return Nokkel{p.ost, p.nord, p.kp ? p.kp : 1}; };
        for (int i = 0; i < n; ++i) {
            fasit[nokkel(linjer[i].front())].insert(i + 1);
            fasit[nokkel(linjer[i].back())].insert(i + 1);
        }
        std::vector<std::multiset<int32_t>> forventet;
        for (const auto& [k, s] : fasit)
            forventet.push_back(s);
        std::sort(forventet.begin(), forventet.end());
        EXPECT_EQ(noder(nett), forventet);

        // Networks by union-find over the nodes.
        std::vector<int> forelder(n);
        std::iota(forelder.begin(), forelder.end(), 0);
        // Finds the root of a group and hangs the groups passed on the way directly under it. A
        // std::function is used because the lambda has to call itself by name.
        std::function<int(int)> rot = [&](int x) { return forelder[x] == x ? x : forelder[x] = rot(forelder[x]); };
        // Ties the groups of a node to the first one in it. Serial numbers count from 1 and
        // forelder from 0, hence the subtraction.
        for (const auto& [k, s] : fasit)
            for (int32_t g : s)
                forelder[rot(g - 1)] = rot(*s.begin() - 1);
        // Groups that hang together end at one root, so the number of different roots is the
        // number of networks.
        std::set<int> roter;
        for (int i = 0; i < n; ++i)
            roter.insert(rot(i));
        // A second object does the counting, and nett stays as built for the removal below. Both
        // work on the same base and its marks.
        KP_NETTVERK telle(base.t);
        telle.Bygg(0, true);
        EXPECT_EQ(telle.TellNettverk(false, false), static_cast<int32_t>(roter.size()));

        // Dangling chains: peel groups with an end alone in its node.
        std::set<int32_t> igjen;
        for (int i = 1; i <= n; ++i)
            igjen.insert(i);
        // Repeats until a pass removes nothing. In a chain of three lines that starts at a closed
        // loop, the outermost goes in the first pass, which frees the next one for the second.
        for (bool endret = true; endret;) {
            endret = false;
            // Counted anew for each pass and not changed during it, so a line freed by a removal
            // waits for the next pass. The final set is the same in either case. A closed line
            // adds two to its own node and never has an end alone.
            std::map<Nokkel, int> grad;
            for (int32_t g : igjen) {
                ++grad[nokkel(linjer[g - 1].front())];
                ++grad[nokkel(linjer[g - 1].back())];
            }
            for (auto it = igjen.begin(); it != igjen.end();) {
                const auto& l = linjer[*it - 1];
                if (grad[nokkel(l.front())] == 1 || grad[nokkel(l.back())] == 1) {
                    // erase gives the next position; stepping on from the erased one would not be
                    // valid.
                    it = igjen.erase(it);
                    endret = true;
                } else {
                    ++it;
                }
            }
        }
        nett.FjernLoseEnder();
        std::set<int32_t> faktisk;
        for (const auto& g : nett.Grupper())
            faktisk.insert(g->serienr);
        EXPECT_EQ(faktisk, igjen);
        // The rest keep their order, and the index follows the removals.
        EXPECT_TRUE(std::is_sorted(nett.Grupper().begin(), nett.Grupper().end(),
                                   [](const auto& a, const auto& c) { return a->serienr < c->serienr; }));
        // Looks up each group of the base, including those removed. The group is read first
        // because LC_GetSn takes no argument and answers for the group last read.
        for (const auto& bgr : base.Grupper()) {
            base.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            const KP_NETTGRUPPE* funnet = nett.FinnGruppe(bgr);
            EXPECT_EQ(funnet != nullptr, igjen.count(base.t.LC_GetSn()) == 1);
            if (funnet) {
                EXPECT_EQ(funnet->serienr, base.t.LC_GetSn());
            }
        }
        for (const auto& e : nett.Ender())
            EXPECT_TRUE(std::any_of(nett.Noder().begin(), nett.Noder().end(),
                                    [&](const auto& nd) { return nd.get() == e->node; }));
        // Two ends for each group left, so the removed groups have taken their ends with them.
        EXPECT_EQ(nett.Ender().size(), 2 * igjen.size());
        // This is the condition removal stops at: a node with a single end would mean a dangling
        // line still there.
        for (const auto& node : nett.Noder())
            EXPECT_GE(node->ender.size(), 2u);
        const auto g = base.Grupper();
        for (const auto& bgr : g) {
            base.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            // The marks in the base must tell the same as the peeling: clear on the groups that
            // are left and set on those removed.
            EXPECT_EQ(base.t.LC_GetBt(&bgr, KP_NETTVERK::MERKE_BIT), igjen.count(base.t.LC_GetSn()) ? 0 : 1);
        }
    }
}

} // namespace
