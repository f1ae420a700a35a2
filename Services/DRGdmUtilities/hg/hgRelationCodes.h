#pragma once
// The set of relation codes that a chain's pieces give against another
// figure, and the decision that polylines and polyarcs share. Internal.
#include "hgBase.h"

#include <cstdint>
#include <initializer_list>

class hgRectangle2D;

// Whether bounding box a has the larger area; in proportion where the areas
// lie beyond the number range or lose their digits, so that figures scaled
// alike are decided from the same one.
bool hgLargerBox(const hgRectangle2D& a, const hgRectangle2D& b);

class hgRelationCodes {
public:
    void add(int c)
    {
        if (c >= -2 && c <= 9)
            m_bits |= uint32_t(1) << (c + 2);
    }
    bool has(int c) const { return c >= -2 && c <= 9 && ((m_bits >> (c + 2)) & 1u) != 0; }
    bool only(int c) const { return c >= -2 && c <= 9 && m_bits == (uint32_t(1) << (c + 2)); }
    bool empty() const { return m_bits == 0; }
    // Holds these codes and no others.
    bool exactly(std::initializer_list<int> cs) const
    {
        hgRelationCodes o;
        for (int c : cs)
            o.add(c);
        return o.m_bits == m_bits;
    }

private:
    uint32_t m_bits = 0;
};

// A curve (segment or arc) against a chain: from the codes of the chain's
// pieces and where the curve's ends lie (a and b, location codes).
inline int hgDecideCurve(const hgRelationCodes& r, int a, int b)
{
    if (r.has(hgRelInvalid))
        return hgRelInvalid;
    if (r.has(hgRelEqual) || r.has(hgRelOverlap))
        return hgRelOverlap;
    if (r.has(hgRelCrossing))
        return hgRelCrossing;
    if (r.has(hgRelTouching))
        return a == hgRelContains || b == hgRelContains ? hgRelContainsTouching : hgRelTouching;
    if (a == hgRelContains && b == hgRelContains)
        return hgRelContains;
    if (a == hgRelApart && b == hgRelApart)
        return hgRelApart;
    return hgRelUndetermined;
}
