// The quad tree against a brute-force search over the same boxes, and its
// edge cases: items outside the area, touching boxes, the tolerance, removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "CQuadTre.h"

namespace {

struct Boks {
    double min1, min2, maks1, maks2;
};

// Two boxes meet when they overlap or touch; every inserted box is widened
// by the tolerance on each side.
bool moter(const Boks& a, const Boks& sok)
{
    const double t = CQuadTre::kToleranse;
    return a.min1 - t <= sok.maks1 && sok.min1 <= a.maks1 + t && a.min2 - t <= sok.maks2 && sok.min2 <= a.maks2 + t;
}

Boks tilfeldig(std::mt19937& g, double min, double maks, double storst)
{
    std::uniform_real_distribution<double> pos(min, maks), str(0.0, storst);
    const double a = pos(g), b = pos(g);
    return {a, b, a + str(g), b + str(g)};
}

int dybde(const CCifNode* n)
{
    int d = 0;
    for (const auto& b : n->children)
        if (b)
            d = std::max(d, 1 + dybde(b.get()));
    return d;
}

TEST(CQuadTre, SokGirDetSammeSomBruteForce)
{
    std::mt19937 g(12345);
    CQuadTre tre;
    tre.SettOmraade(0, 0, 1000, 500);
    std::vector<Boks> bokser;
    std::vector<int> id(3000);
    for (int i = 0; i < 3000; ++i) {
        // Most inside, some straddling the edge, some far outside.
        const Boks b = i % 10 == 0 ? tilfeldig(g, -300, 1300, 200) : tilfeldig(g, 0, 990, i % 3 ? 5 : 60);
        bokser.push_back(b);
        id[i] = i;
        ASSERT_NE(tre.LeggTil(b.min1, b.min2, b.maks1, b.maks2, &id[i]), nullptr);
    }
    EXPECT_LE(dybde(tre.Rot()), CQuadTre::kMaksDybde);
    EXPECT_GT(dybde(tre.Rot()), 2);
    for (int s = 0; s < 400; ++s) {
        const Boks sok = s % 50 == 0 ? Boks{400, 200, 400, 200} : tilfeldig(g, -100, 1100, s % 2 ? 20 : 300);
        std::vector<int> ventet;
        for (int i = 0; i < 3000; ++i)
            if (moter(bokser[i], sok))
                ventet.push_back(i);
        std::vector<void*> funnet;
        EXPECT_EQ(tre.Sok(sok.min1, sok.min2, sok.maks1, sok.maks2, funnet), !ventet.empty());
        std::vector<int> fant;
        for (void* p : funnet)
            fant.push_back(*static_cast<int*>(p));
        std::sort(fant.begin(), fant.end());
        ASSERT_EQ(fant, ventet) << "søk " << s;
        EXPECT_EQ(tre.SokOmraade(sok.min1, sok.min2, sok.maks1, sok.maks2), !ventet.empty());
    }
}

TEST(CQuadTre, FjerningGirDetSammeSomBruteForce)
{
    std::mt19937 g(777);
    CQuadTre tre;
    tre.SettOmraade(-50, -50, 50, 50);
    std::vector<Boks> bokser;
    std::vector<CCifPost*> poster;
    std::vector<int> id(500);
    for (int i = 0; i < 500; ++i) {
        bokser.push_back(tilfeldig(g, -50, 49, 3));
        id[i] = i;
        poster.push_back(tre.LeggTil(bokser[i].min1, bokser[i].min2, bokser[i].maks1, bokser[i].maks2, &id[i]));
    }
    std::vector<bool> med(500, true);
    for (int i = 0; i < 500; i += 2) {
        tre.Fjern(poster[i]);
        med[i] = false;
    }
    for (int s = 0; s < 100; ++s) {
        const Boks sok = tilfeldig(g, -60, 60, 30);
        std::vector<int> ventet;
        for (int i = 0; i < 500; ++i)
            if (med[i] && moter(bokser[i], sok))
                ventet.push_back(i);
        std::vector<void*> funnet;
        tre.Sok(sok.min1, sok.min2, sok.maks1, sok.maks2, funnet);
        std::vector<int> fant;
        for (void* p : funnet)
            fant.push_back(*static_cast<int*>(p));
        std::sort(fant.begin(), fant.end());
        ASSERT_EQ(fant, ventet);
    }
}

TEST(CQuadTre, ElementUtenforOmraadetLiggerIRotenOgFinnes)
{
    CQuadTre tre;
    tre.SettOmraade(0, 0, 100, 100);
    int data = 1;
    CCifPost* p = tre.LeggTil(150, 150, 160, 160, &data);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->node, tre.Rot());
    std::vector<void*> funnet;
    EXPECT_TRUE(tre.Sok(155, 155, 156, 156, funnet));
    EXPECT_EQ(funnet, std::vector<void*>{&data});
}

int nivaa(const CCifPost* p)
{
    int n = 0;
    for (const CCifNode* node = p->node; node->parent; node = node->parent)
        ++n;
    return n;
}

TEST(CQuadTre, ElementLiggerDypestMuligUtenAaKuttes)
{
    CQuadTre tre;
    tre.SettOmraade(0, 0, 100, 100);
    int a = 0;
    // Cut by the root's centre line.
    const CCifPost* midt = tre.LeggTil(40, 10, 60, 20, &a);
    EXPECT_EQ(midt->node, tre.Rot());
    // Cut by the centre line at 1.5625, five levels down.
    EXPECT_EQ(nivaa(tre.LeggTil(1, 1, 2, 2, &a)), 5);
    // Small enough for the depth limit.
    EXPECT_EQ(nivaa(tre.LeggTil(0.1, 0.1, 0.2, 0.2, &a)), CQuadTre::kMaksDybde);
    // Child 1 is right of and above the centre.
    const CCifPost* p = tre.LeggTil(70, 70, 71, 71, &a);
    EXPECT_EQ(p->node == nullptr, false);
    const CCifNode* n = p->node;
    while (n->parent != tre.Rot())
        n = n->parent;
    EXPECT_EQ(n, tre.Rot()->children[1].get());
}

TEST(CQuadTre, KanterOgToleranse)
{
    CQuadTre tre;
    tre.SettOmraade(0, 0, 100, 100);
    int a = 0;
    tre.LeggTil(10, 10, 20, 20, &a);
    EXPECT_TRUE(tre.SokOmraade(20, 10, 30, 20));           // shares an edge
    EXPECT_TRUE(tre.SokOmraade(20.00005, 10, 30, 20));     // within the tolerance
    EXPECT_FALSE(tre.SokOmraade(20.0002, 10, 30, 20));     // beyond it
    EXPECT_TRUE(tre.SokOmraade(15, 15, 15, 15));           // a point inside
}

TEST(CQuadTre, FjerningAvSisteElementLaTomRot)
{
    CQuadTre tre;
    EXPECT_FALSE(tre.SokOmraade(0, 0, 1, 1));
    std::vector<void*> funnet{nullptr};
    EXPECT_FALSE(tre.Sok(0, 0, 1, 1, funnet));
    EXPECT_TRUE(funnet.empty());

    tre.SettOmraade(0, 0, 100, 100);
    int a = 0;
    CCifPost* p = tre.LeggTil(1, 1, 2, 2, &a);
    ASSERT_NE(p->node, tre.Rot());
    tre.Fjern(p);
    ASSERT_TRUE(tre.HarRot());
    EXPECT_TRUE(tre.Rot()->items.empty());
    EXPECT_TRUE(std::all_of(tre.Rot()->children.begin(), tre.Rot()->children.end(), [](const auto& b) { return !b; }));
    EXPECT_FALSE(tre.SokOmraade(0, 0, 100, 100));
    tre.LeggTil(5, 5, 6, 6, &a);
    EXPECT_TRUE(tre.SokOmraade(5.5, 5.5, 5.5, 5.5));
    tre.Tom();
    EXPECT_FALSE(tre.HarRot());
    EXPECT_FALSE(tre.SokOmraade(5.5, 5.5, 5.5, 5.5));
}

// The tree keeps its items as its node's records: the box as centre and half
// sizes (widened by the tolerance), held by the node whose parents lead to
// the root; deleting the tree frees them (the leak checker sees to it).
TEST(CQuadTre, PostenLiggerINoden)
{
    CQuadTre tre;
    tre.SettOmraade(0, 0, 100, 100);
    int a = 0;
    CCifPost* p = tre.LeggTil(52, 52.5, 54, 53.5, &a);
    ASSERT_NE(p, nullptr);
    const double t = CQuadTre::kToleranse;
    EXPECT_DOUBLE_EQ(p->senterX, 53);
    EXPECT_DOUBLE_EQ(p->senterY, 53);
    EXPECT_DOUBLE_EQ(p->halvBredde, 1 + t);
    EXPECT_DOUBLE_EQ(p->halvHoyde, 0.5 + t);
    EXPECT_EQ(p->data, &a);
    ASSERT_EQ(p->node->items.size(), 1u);
    EXPECT_EQ(p->node->items.front().get(), p);
    // Each node is a child of its parent, up to the root; the box lies right
    // of and above the root's centre.
    const CCifNode* n = p->node;
    int nivaaer = 0;
    for (; n->parent; n = n->parent, ++nivaaer) {
        const auto& c = n->parent->children;
        EXPECT_NE(std::find_if(c.begin(), c.end(), [n](const auto& b) { return b.get() == n; }), c.end());
    }
    EXPECT_EQ(n, tre.Rot());
    EXPECT_EQ(nivaaer, 4); // cut by the centre line at 53.125
    EXPECT_NE(tre.Rot()->children[1], nullptr);
}

} // namespace
