/*
 * Places rectangles in a tree of quadrants and finds those that meet a search box. The nodes do
 * not store their areas: LeggTil and sokNode both start from the tree's centre and half widths and
 * work out each child's area with barnOmraade on the way down. Changing the area while items are
 * stored would therefore make searches look in the wrong quadrants. Corners become centre and half
 * width in fraHjorner before anything is compared.
 */
#include "CQuadTre.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

struct Boks {
    double senter[2];
    double halv[2];
};

Boks fraHjorner(double min1, double min2, double maks1, double maks2)
{
    Boks b{};
    b.halv[0] = (maks1 - min1) / 2.0;
    b.halv[1] = (maks2 - min2) / 2.0;
    b.senter[0] = min1 + b.halv[0];
    b.senter[1] = min2 + b.halv[1];
    return b;
}

Boks fraPost(const CCifPost& p)
{
    return {{p.senterX, p.senterY}, {p.halvBredde, p.halvHoyde}};
}

// Compares with <= so that touching boxes meet: on one axis, centres 0 and 3 with half widths 1
// and 2 do.
bool moter(const double* s1, const double* h1, const double* s2, const double* h2)
{
    return std::fabs(s1[0] - s2[0]) <= h1[0] + h2[0] && std::fabs(s1[1] - s2[1]) <= h1[1] + h2[1];
}

// The area of the node's child nr (quadrants as CCifNode numbers them).
void barnOmraade(int nr, const double* senter, const double* halv, double* barnSenter, double* barnHalv)
{
    barnHalv[0] = halv[0] / 2.0;
    barnHalv[1] = halv[1] / 2.0;
    // Bit 0 of the number means right, bit 1 means below: child 2 of centre (50, 50) with half
    // widths 50 gets centre (25, 25).
    barnSenter[0] = senter[0] + ((nr & 1) ? barnHalv[0] : -barnHalv[0]);
    barnSenter[1] = senter[1] + ((nr & 2) ? -barnHalv[1] : barnHalv[1]);
}

// Returning true from besok ends the whole search at once; false lets it go on.
template <class Besok>
bool sokNode(const CCifNode& node, const double* senter, const double* halv, const Boks& sok, Besok& besok)
{
    // Items are tested before any area check, so those the root holds from outside the area are
    // found too.
    for (const auto& p : node.items) {
        const Boks b = fraPost(*p);
        if (moter(b.senter, b.halv, sok.senter, sok.halv) && besok(*p))
            return true;
    }
    for (int i = 0; i < 4; ++i) {
        const CCifNode* b = node.children[static_cast<size_t>(i)].get();
        if (!b)
            continue;
        double bs[2], bh[2];
        barnOmraade(i, senter, halv, bs, bh);
        if (moter(bs, bh, sok.senter, sok.halv) && sokNode(*b, bs, bh, sok, besok))
            return true;
    }
    return false;
}

} // namespace

CQuadTre::CQuadTre() = default;

CQuadTre::~CQuadTre() = default;

void CQuadTre::SettOmraade(double min1, double min2, double maks1, double maks2)
{
    const Boks b = fraHjorner(min1, min2, maks1, maks2);
    senter_[0] = b.senter[0];
    senter_[1] = b.senter[1];
    halv_[0] = b.halv[0];
    halv_[1] = b.halv[1];
}

CCifPost* CQuadTre::LeggTil(double min1, double min2, double maks1, double maks2, void* data)
{
    try {
        if (!rot_)
            rot_ = std::make_unique<CCifNode>();
        Boks b = fraHjorner(min1, min2, maks1, maks2);
        b.halv[0] += toleranse_;
        b.halv[1] += toleranse_;

        const double pMin[2] = {b.senter[0] - b.halv[0], b.senter[1] - b.halv[1]};
        const double pMaks[2] = {b.senter[0] + b.halv[0], b.senter[1] + b.halv[1]};
        CCifNode* node = rot_.get();
        double s[2] = {senter_[0], senter_[1]};
        double h[2] = {halv_[0], halv_[1]};
        // The widened box must fit inside the area to go below the root, or a search could skip
        // the child that holds it.
        const bool inni = pMin[0] >= s[0] - h[0] && pMaks[0] <= s[0] + h[0] && pMin[1] >= s[1] - h[1] &&
                          pMaks[1] <= s[1] + h[1];
        if (inni) {
            for (int niva = 0; niva < kMaksDybde; ++niva) {
                // An edge lying on a centre line counts as cut. With area 0 to 100 on both axes, a
                // box from 10 to 20 passes 50 and 25 and stops at 12.5, two levels down.
                const bool kuttet = (s[0] >= pMin[0] && s[0] <= pMaks[0]) || (s[1] >= pMin[1] && s[1] <= pMaks[1]);
                if (kuttet)
                    break;
                const int nr = CCifNode::Kvadrant(b.senter[0], b.senter[1], s[0], s[1]);
                auto& barn = node->children[static_cast<size_t>(nr)];
                if (!barn)
                    barn = std::make_unique<CCifNode>(node);
                double bs[2], bh[2];
                barnOmraade(nr, s, h, bs, bh);
                s[0] = bs[0];
                s[1] = bs[1];
                h[0] = bh[0];
                h[1] = bh[1];
                node = barn.get();
            }
        }
        return node->LeggTil(b.senter[0], b.senter[1], b.halv[0], b.halv[1], data);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CQuadTre::Fjern(CCifPost* post)
{
    if (!post || !post->node)
        return;
    // Read before the erase, which frees post.
    CCifNode* node = post->node;
    std::erase_if(node->items, [post](const std::unique_ptr<CCifPost>& p) { return p.get() == post; });
    while (node && node != rot_.get() && node->Tom()) {
        // The parent is fetched first because reset deletes node.
        CCifNode* forelder = node->parent;
        for (auto& b : forelder->children)
            if (b.get() == node) {
                b.reset();
                break;
            }
        node = forelder;
    }
}

bool CQuadTre::Sok(double min1, double min2, double maks1, double maks2, std::vector<void*>& liste) const
{
    liste.clear();
    if (!rot_)
        return false;
    const Boks sok = fraHjorner(min1, min2, maks1, maks2);
    auto samle = [&liste](const CCifPost& p) {
        liste.push_back(p.data);
        return false;
    };
    sokNode(*rot_, senter_, halv_, sok, samle);
    return !liste.empty();
}

bool CQuadTre::SokOmraade(double min1, double min2, double maks1, double maks2) const
{
    if (!rot_)
        return false;
    const Boks sok = fraHjorner(min1, min2, maks1, maks2);
    auto forste = [](const CCifPost&) { return true; };
    return sokNode(*rot_, senter_, halv_, sok, forste);
}

void CQuadTre::Tom()
{
    // Frees every record as well, so handles from LeggTil are dead after this; the area stays set.
    rot_.reset();
}
