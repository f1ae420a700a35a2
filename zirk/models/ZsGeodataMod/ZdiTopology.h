#pragma once
// Topology objects: nodes joined by edges, both geo objects without geometry of their
// own. An edge only refers to its two nodes; whoever holds the nodes (a geodata set,
// when they are its composites) deletes them.
#include "ZdiGeoObject.h"

class ZSGEODATAMOD_EXPORT ZdiTopologyObject : public ZdiGeoObject {
public:
    ZdiTopologyObject();
    ~ZdiTopologyObject() override;
    ZdiTopologyObject& operator=(const ZdiTopologyObject& other);

    using ZdiGeoObject::equal;
    // ZdiGeoObject's comparison: identity and attributes.
    virtual bool equal(const ZdiTopologyObject& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiTopologyObject(this); }

protected:
    ZdiTopologyObject(const ZdiTopologyObject& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiNode : public ZdiTopologyObject {
    ZS_MODEL_CLASS(ZdiNode, 0x363DA32F022F, "Node")

public:
    ZdiNode();
    ZdiNode(const ZdiNode& other);
    ~ZdiNode() override;
    ZdiNode& operator=(const ZdiNode& other);

    using ZdiTopologyObject::equal;
    bool equal(const ZdiNode& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiEdge : public ZdiTopologyObject {
    ZS_MODEL_CLASS(ZdiEdge, 0x363DA33D038E, "Edge")

public:
    ZdiEdge();
    // The nodes are referred to, not owned.
    ZdiEdge(ZdiNode* startNode, ZdiNode* endNode);
    ZdiEdge(const ZdiEdge& other);
    ~ZdiEdge() override;
    // The base's part; the copy joins the same node objects.
    ZdiEdge& operator=(const ZdiEdge& other);

    using ZdiTopologyObject::equal;
    // The base's comparison, then start with start and end with end by ZdiNode's equal:
    // an edge and its reverse are not equal.
    bool equal(const ZdiEdge& other) const;

    ZdiNode* getStartNode() const { return startNode_.get(); }

    ZdiNode* getEndNode() const { return endNode_.get(); }

    void setStartNode(ZdiNode* node) { startNode_.set(node); }

    void setEndNode(ZdiNode* node) { endNode_.set(node); }

private:
    ZsRef<ZdiNode, ZsShared> startNode_;
    ZsRef<ZdiNode, ZsShared> endNode_;
};
