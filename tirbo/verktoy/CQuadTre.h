#pragma once
// A quad tree of axis-aligned rectangles: items are inserted with their
// boxes and later searched by a box. An item lies in the deepest node (at
// most six levels below the root) whose area holds it without being cut by
// that node's centre lines; an item outside the tree's area stays in the
// root. Boxes touching at an edge meet; every inserted box is widened by the
// tolerance 0.0001 on each side. Nodes are never split or rebalanced.
#include <memory>
#include <vector>

#include "CCifNode.h"

class CQuadTre {
public:
    CQuadTre();
    virtual ~CQuadTre();
    CQuadTre(const CQuadTre&) = delete;
    CQuadTre& operator=(const CQuadTre&) = delete;

    // The tree's area; set before the first insertion.
    void SettOmraade(double min1, double min2, double maks1, double maks2);
    // The item's record, the handle that Fjern takes; null only when memory
    // runs out.
    CCifPost* LeggTil(double min1, double min2, double maks1, double maks2, void* data);
    // Removes the item and the nodes that are left empty (never the root).
    void Fjern(CCifPost* post);
    // Empties the list and appends the data of every item whose box meets
    // the search box (a node's items before its children, children 0 to 3);
    // true when the list is not empty.
    bool Sok(double min1, double min2, double maks1, double maks2, std::vector<void*>& liste) const;
    // True as soon as one item's box meets the search box.
    bool SokOmraade(double min1, double min2, double maks1, double maks2) const;
    // Deletes the whole tree.
    void Tom();

    bool HarRot() const { return rot_ != nullptr; }
    static constexpr double kToleranse = 0.0001;
    static constexpr int kMaksDybde = 6;

    const CCifNode* Rot() const { return rot_.get(); }

private:
    std::unique_ptr<CCifNode> rot_;
    double toleranse_ = kToleranse;
    double senter_[2] = {};
    double halv_[2] = {};
};
