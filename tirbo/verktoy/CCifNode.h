#pragma once
// A node of the quad tree CQuadTre: its parent, its four quadrants (created
// on demand by the tree) and the items stored at it. Deleting a node deletes
// its subtree and every item record in it; the caller's data that the
// records point to is not freed.
#include <array>
#include <memory>
#include <vector>

class CCifNode;

// An item: the node that holds it, its box (centre x, centre y, half width,
// half height) and the caller's data.
struct CCifPost {
    CCifNode* node = nullptr;
    double senterX = 0, senterY = 0, halvBredde = 0, halvHoyde = 0;
    void* data = nullptr;
};

class CCifNode {
public:
    CCifNode();
    explicit CCifNode(CCifNode* parent);
    virtual ~CCifNode();
    CCifNode(const CCifNode&) = delete;
    CCifNode& operator=(const CCifNode&) = delete;

    CCifNode* parent = nullptr;
    // First x below the centre and y at or above it, second x and y at or
    // above it, third x and y below it, fourth x at or above it and y below.
    std::array<std::unique_ptr<CCifNode>, 4> children;
    std::vector<std::unique_ptr<CCifPost>> items;

    // Adds an item record held by this node; null only when memory runs out.
    CCifPost* LeggTil(double senterX, double senterY, double halvBredde, double halvHoyde, void* data);
    // The quadrant (0 to 3) of a point relative to a centre.
    static int Kvadrant(double x, double y, double senterX, double senterY);
    // True when the node holds no item and has no child.
    bool Tom() const;
};
