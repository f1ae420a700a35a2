/*
 * Copies and compares nodes and edges. Each level passes the inherited part up towards
 * ZdiGeoObject, and the edge adds two node pointers that it never deletes. The copy constructors
 * of ZdiNode and ZdiEdge default-construct first and then run operator=, so what operator= leaves
 * alone stays as in a new object.
 */
#include "ZdiTopology.h"

// ZdiTopologyObject

ZdiTopologyObject::ZdiTopologyObject() = default;

ZdiTopologyObject::~ZdiTopologyObject() = default;

ZdiTopologyObject& ZdiTopologyObject::operator=(const ZdiTopologyObject& other)
{
    ZdiGeoObject::operator=(other);
    return *this;
}

bool ZdiTopologyObject::equal(const ZdiTopologyObject& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiGeoObject::equal(other);
}

// ZdiNode

ZdiNode::ZdiNode() = default;

ZdiNode::ZdiNode(const ZdiNode& other) : ZdiNode()
{
    *this = other;
}

ZdiNode::~ZdiNode() = default;

ZdiNode& ZdiNode::operator=(const ZdiNode& other)
{
    ZdiTopologyObject::operator=(other);
    return *this;
}

bool ZdiNode::equal(const ZdiNode& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiTopologyObject::equal(other);
}

// ZdiEdge

ZdiEdge::ZdiEdge() = default;

ZdiEdge::ZdiEdge(ZdiNode* startNode, ZdiNode* endNode) : startNode_(startNode), endNode_(endNode)
{
}

ZdiEdge::ZdiEdge(const ZdiEdge& other) : ZdiEdge()
{
    *this = other;
}

ZdiEdge::~ZdiEdge() = default;

ZdiEdge& ZdiEdge::operator=(const ZdiEdge& other)
{
    if (this == &other)
        return *this;
    ZdiTopologyObject::operator=(other);
    // Just the pointer is stored, so the nodes must outlive the copy as well as the source.
    setStartNode(other.getStartNode());
    setEndNode(other.getEndNode());
    return *this;
}

bool ZdiEdge::equal(const ZdiEdge& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiTopologyObject::equal(other))
        return false;
    const auto same = [](const ZdiNode& a, const ZdiNode& b) { return a.equal(b); };
    // Nodes are compared by ZdiNode's equal, not by address; a missing node matches only another
    // missing node.
    return zsEqualPtr(getStartNode(), other.getStartNode(), same) &&
           zsEqualPtr(getEndNode(), other.getEndNode(), same);
}
