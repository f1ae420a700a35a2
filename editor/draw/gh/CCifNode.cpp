/*
 * Builds a tree node that owns its entries through unique pointers, so the pointer LeggTil returns
 * survives growth of the vector.
 */
#include "CCifNode.h"

CCifNode::CCifNode() = default;

CCifNode::CCifNode(CCifNode* parent) : parent(parent) { items.reserve(10); }

// Children are deleted depth-first through their own destructors.
CCifNode::~CCifNode() = default;

CCifPost* CCifNode::LeggTil(double senterX, double senterY, double halvBredde, double halvHoyde, void* data) {
    items.push_back(std::make_unique<CCifPost>(CCifPost{this, senterX, senterY, halvBredde, halvHoyde, data}));
    return items.back().get();
}

// Ties count as the greater side, so the centre point itself gives 1.
int CCifNode::Kvadrant(double x, double y, double senterX, double senterY) {
    if (y >= senterY)
        return x < senterX ? 0 : 1;
    return x < senterX ? 2 : 3;
}
