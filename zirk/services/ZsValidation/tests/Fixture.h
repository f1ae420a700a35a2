/*
 * Builds type catalogues and features in memory and reads the conflicts of a validation run back
 * as texts or bare numbers. A test first adds attribute and spatial types to the registry, then a
 * feature type that lists them, and hands those types to the free builders. These work from the
 * inside out: positions go into a line, the line into a curve, the curve into a ring, the ring
 * into a surface. The inner builders return raw pointers for the next object to take in; only the
 * finished feature comes back in a unique_ptr.
 */
#pragma once
// Small model fixtures built in code for the validation tests: a composed type registry
// with feature, attribute and spatial types, features with attributes and geometry, and
// helpers that read conflicts back.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

namespace zsvtest {

// Hands back the pointer with its own type T, so that a builder can create, name and register a
// type and still return the derived class.
template <class T>
T* named(T* type, const std::string& name, std::int64_t id)
{
    type->setName(name);
    type->setPersistentID(id);
    return type;
}

// A composed registry with its three sub-registries; types are added through it.
class Registry {
public:
    // The composed registry is the one object a validation is given, so the three sub-registries
    // are linked into it before any type is added. The registries take the persistent ids 1 to 4.
    Registry()
        : composed(std::make_unique<ZdiComposedTypeRegistry>()),
          features(new ZdiFeatureTypeRegistry("FTR", 1, 0, nullptr)),
          attributes(new ZdiAttributeTypeRegistry("ATR", 1, 0)),
          spatials(new ZdiSpatialPropertyTypeRegistry("SPTR", 1, 0))
    {
        composed->setFeatureTypeRegistry(features);
        composed->setAttributeTypeRegistry(attributes);
        composed->setSpatialPropertyTypeRegistry(spatials);
        composed->setName("Katalog");
        composed->setPersistentID(1);
        features->setPersistentID(2);
        attributes->setPersistentID(3);
        spatials->setPersistentID(4);
    }

    // Without the last argument the ZOZO name equals the name. The mandatory flag sits on the
    // attribute type itself, so feature types that list the same attribute type share it.
    template <class T>
    T* attribute(const std::string& name, std::int64_t id, bool mandatory = false,
                 const std::string& zozo = {})
    {
        T* type = named(new T(), name, id);
        type->setZOZOName(zozo.empty() ? name : zozo);
        type->setMandatory(mandatory);
        attributes->addAttributeType(type);
        return type;
    }

    template <class T>
    T* spatial(const std::string& name, std::int64_t id)
    {
        T* type = named(new T(), name, id);
        spatials->addSpatialPropertyType(type);
        return type;
    }

    // Takes types that exist already, so attribute() and spatial() have to run first. With the
    // last list left out, the feature type has no spatial types.
    ZdiFeatureType* feature(const std::string& name, std::int64_t id,
                            std::initializer_list<ZdiAttributeType*> types,
                            std::initializer_list<ZdiSpatialPropertyType*> spatialTypes = {})
    {
        auto* type = named(new ZdiFeatureType(), name, id);
        for (ZdiAttributeType* t : types)
            type->addAttributeType(t);
        for (ZdiSpatialPropertyType* t : spatialTypes)
            type->addSpatialType(t);
        features->addFeatureType(type);
        return type;
    }

    // The one smart pointer here; Registry itself never deletes the three plain pointers below,
    // which serve for adding types.
    std::unique_ptr<ZdiComposedTypeRegistry> composed;
    ZdiFeatureTypeRegistry* features;
    ZdiAttributeTypeRegistry* attributes;
    ZdiSpatialPropertyTypeRegistry* spatials;
};

inline ZdiPosition2D* pos(double x, double y)
{
    return new ZdiPosition2D(x, y);
}

inline ZdiPosition3D* pos3(double x, double y, double z)
{
    return new ZdiPosition3D(x, y, z);
}

struct XY {
    double x;
    double y;
};

// A braced list picks this overload, because C++ prefers the initializer_list over building a
// vector from the braces.
inline ZdiPolyline* line(std::initializer_list<XY> points)
{
    auto* l = new ZdiPolyline();
    for (const XY& p : points)
        l->appendPosition(pos(p.x, p.y));
    return l;
}

inline ZdiPolyline* line(const std::vector<XY>& points)
{
    auto* l = new ZdiPolyline();
    for (const XY& p : points)
        l->appendPosition(pos(p.x, p.y));
    return l;
}

// The shape may be a polyline or an arc. The type may be null, which ring() relies on for curves
// that are part of a boundary.
inline ZdiCurveSegment* curve(ZdiSpatialObjectType* type, ZdiCurveShape* shape, std::int64_t id = -1)
{
    auto* c = new ZdiCurveSegment(type, nullptr, shape);
    c->setPersistentID(id);
    return c;
}

inline ZdiSinglePoint* point(ZdiSpatialObjectType* type, ZdiPosition* p, std::int64_t id = -1)
{
    auto* s = new ZdiSinglePoint(type, nullptr, p);
    s->setPersistentID(id);
    return s;
}

// A closed ring as one boundary of one curve.
inline ZdiBoundary* ring(const std::vector<XY>& points, std::int64_t id = -1)
{
    // Nothing closes the ring here: the caller has to repeat the first position at the end, as
    // square() does. The boundary and its curve get the same id.
    auto* b = new ZdiBoundary(nullptr, nullptr);
    b->setPersistentID(id);
    b->appendCurve(new ZdiCurveDirection(false, curve(nullptr, line(points), id)));
    return b;
}

inline ZdiComplexSurface* surface(ZdiSpatialObjectType* type, const std::vector<XY>& exterior,
                                  std::initializer_list<std::vector<XY>> holes = {}, std::int64_t id = -1)
{
    // Surface, exterior and holes share one id. Directions are kept as given, so a clockwise hole
    // has to be passed in clockwise.
    auto* s = new ZdiComplexSurface(type, nullptr, ring(exterior, id));
    s->setPersistentID(id);
    for (const auto& h : holes)
        s->addInterior(ring(h, id));
    return s;
}

// Closed squares; counter-clockwise unless asked otherwise.
inline std::vector<XY> square(double x0, double y0, double size, bool clockwise = false)
{
    // Five positions, the last repeating the first, so the reversed list is closed too: square(2,
    // 2, 2, true) gives (2,2), (2,4), (4,4), (4,2), (2,2).
    std::vector<XY> ccw{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0}};
    if (clockwise)
        return {ccw.rbegin(), ccw.rend()};
    return ccw;
}

inline std::unique_ptr<ZdiFeature> feature(ZdiSpatialObjectType* type, std::int64_t id,
                                           std::initializer_list<ZdiAttribute*> attributes = {},
                                           std::initializer_list<ZdiSpatialPropertyObject*> spatials = {})
{
    auto f = std::make_unique<ZdiFeature>(type);
    f->setPersistentID(id);
    ZdiUuid uuid{};
    // Only the low eight bits of the id are used, so ids 1 and 257 get the same UUID. The constant
    // in byte 15 keeps the UUID from being all zero when those bits are 0, as for id 256.
    uuid[0] = static_cast<unsigned char>(id & 0xFF);
    uuid[15] = 0x5A;
    f->setUUID(uuid);
    for (ZdiAttribute* a : attributes)
        f->addAttribute(a);
    for (ZdiSpatialPropertyObject* s : spatials)
        f->addSpatial(s);
    return f;
}

inline std::vector<std::string> texts(const ZdiConflictSet* conflicts)
{
    std::vector<std::string> out;
    // A null set reads as one without conflicts.
    if (conflicts == nullptr)
        return out;
    for (int i = 0; i < conflicts->numConflicts(); ++i)
        out.push_back(conflicts->getConflict(static_cast<std::uint32_t>(i))->getDescription());
    return out;
}

// The message number of a text "Error N: ..." (-1 when it has none).
inline int number(const std::string& text)
{
    // Searching backwards from position 0 can match only at the very start. For "Error 1158: ..."
    // the six characters of the prefix are skipped and atoi stops at the colon, which gives 1158.
    if (text.rfind("Error ", 0) != 0)
        return -1;
    return std::atoi(text.c_str() + 6);
}

inline std::vector<int> numbers(const ZdiConflictSet* conflicts)
{
    std::vector<int> out;
    for (const std::string& t : texts(conflicts))
        out.push_back(number(t));
    return out;
}

// Latin-1 from a UTF-8 literal, for comparing message texts.
inline std::string latin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Joins the five low bits of the lead byte with the six of the next: 0xC3 0x98 becomes
            // 0xC0 | 0x18 = 0xD8. The result must fit one byte, so the input has to stay below
            // U+0100; bytes of longer sequences are dropped.
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return out;
}

} // namespace zsvtest
