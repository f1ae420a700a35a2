// The quad-tree node, and area searches of the quad tree against brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CCifNode.h"
#include "CQuadTre.h"

// Checks that destroying a node takes its subtree but leaves the callers' data alone, and that a
// tree search returns exactly the boxes a linear scan finds. The node tests link nodes by hand;
// the last test fills a CQuadTre from a fixed seed, so a failing search can be repeated.
TEST(CifNode, RotUtenBarnOgPoster) {
    auto rot = std::make_unique<CCifNode>();
    EXPECT_EQ(rot->parent, nullptr);
    for (const auto& b : rot->children)
        EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(rot->items.empty());
    rot.reset();
}

TEST(CifNode, SletterHeleTreetMenIkkeDataene) {
    int data[3] = {1, 2, 3};
    {
        CCifNode rot;
        rot.children[1] = std::make_unique<CCifNode>(&rot);
        CCifNode* barn = rot.children[1].get();
        barn->children[2] = std::make_unique<CCifNode>(barn);
        CCifNode* barnebarn = barn->children[2].get();
        EXPECT_EQ(barnebarn->parent, barn);
        CCifPost* p = barnebarn->LeggTil(1, 2, 3, 4, &data[0]);
        EXPECT_EQ(p->node, barnebarn);
        barnebarn->LeggTil(1, 2, 3, 4, &data[1]);
        rot.LeggTil(0, 0, 1, 1, &data[2]);
    }
    // The tree and its records are gone (checked by the leak checker); the
    // caller's data is untouched.
    EXPECT_EQ(data[0] + data[1] + data[2], 6);
}

// The results pin the ties: a point on a centre line counts as right and upper, so (0, 0) about
// (0, 0) gives 1 and (0, -1) gives 3.
TEST(CifNode, Kvadranter) {
    EXPECT_EQ(CCifNode::Kvadrant(-1, 0, 0, 0), 0);
    EXPECT_EQ(CCifNode::Kvadrant(0, 0, 0, 0), 1);
    EXPECT_EQ(CCifNode::Kvadrant(-1, -1, 0, 0), 2);
    EXPECT_EQ(CCifNode::Kvadrant(0, -1, 0, 0), 3);
}

TEST(CifNode, TreetsSokMotRaaKraft) {
    std::mt19937 rng(42);
    // Positions run 50 past the tree's area on each side, so boxes partly or wholly outside it
    // must be stored and found too.
    std::uniform_real_distribution<double> pos(-50, 1050), str(0, 40);
    struct Boks {
        double a, b, c, d;
    };
    std::vector<Boks> bokser;
    CQuadTre tre;
    tre.SettOmraade(0, 0, 1000, 1000);
    for (int i = 0; i < 2000; ++i) {
        const double x = pos(rng), y = pos(rng);
        bokser.push_back({x, y, x + str(rng), y + str(rng)});
    }
    // Inserted only once the vector is full: the tree is handed element addresses, which a growing
    // push_back would invalidate.
    for (auto& b : bokser)
        ASSERT_NE(tre.LeggTil(b.a, b.b, b.c, b.d, &b), nullptr);
    for (int s = 0; s < 200; ++s) {
        const double x = pos(rng), y = pos(rng), w = str(rng) * 3, h = str(rng) * 3;
        std::vector<void*> treff;
        tre.Sok(x, y, x + w, y + h, treff);
        std::vector<void*> fasit;
        const double t = CQuadTre::kToleranse;
        // Edges are inclusive and only the boxes are widened by the tolerance, not the search
        // rectangle.
        for (auto& b : bokser)
            if (b.a - t <= x + w && b.c + t >= x && b.b - t <= y + h && b.d + t >= y)
                fasit.push_back(&b);
        // Sorting by address removes the visiting order; a box reported twice still fails the
        // comparison.
        std::sort(treff.begin(), treff.end());
        std::sort(fasit.begin(), fasit.end());
        EXPECT_EQ(treff, fasit) << "search " << s;
        EXPECT_EQ(tre.SokOmraade(x, y, x + w, y + h), !fasit.empty());
    }
}
