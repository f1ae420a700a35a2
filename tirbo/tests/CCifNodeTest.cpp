// The quad tree's node: its links, and what its deletion frees.
#include <gtest/gtest.h>

#include <memory>

#include "CCifNode.h"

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

TEST(CifNode, Kvadranter) {
    EXPECT_EQ(CCifNode::Kvadrant(-1, 0, 0, 0), 0);
    EXPECT_EQ(CCifNode::Kvadrant(0, 0, 0, 0), 1);
    EXPECT_EQ(CCifNode::Kvadrant(-1, -1, 0, 0), 2);
    EXPECT_EQ(CCifNode::Kvadrant(0, -1, 0, 0), 3);
}
