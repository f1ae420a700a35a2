/*
 * Makes and owns the item records of one quad tree node and picks the quadrant of a point; the
 * descent itself is left to CQuadTre.
 */
#include "CCifNode.h"

#include <algorithm>
#include <new>

CCifNode::CCifNode() : CCifNode(nullptr) {}

CCifNode::CCifNode(CCifNode* parent) : parent(parent) { items.reserve(10); }

// The item records go first, then the children, each deleting its own
// subtree.
CCifNode::~CCifNode() = default;

CCifPost* CCifNode::LeggTil(double senterX, double senterY, double halvBredde, double halvHoyde, void* data)
{
    try {
        // Each record is a heap object of its own, so the returned pointer stays valid when the
        // vector grows.
        items.push_back(std::make_unique<CCifPost>(CCifPost{this, senterX, senterY, halvBredde, halvHoyde, data}));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return items.back().get();
}

int CCifNode::Kvadrant(double x, double y, double senterX, double senterY)
{
    if (y >= senterY)
        return x < senterX ? 0 : 1;
    return x < senterX ? 2 : 3;
}

bool CCifNode::Tom() const
{
    return items.empty() && std::all_of(children.begin(), children.end(), [](const auto& b) { return !b; });
}
