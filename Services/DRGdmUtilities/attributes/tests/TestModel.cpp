/*
 * Builds small features, attributes and geometry from literals, so that a test can write a whole
 * model as one nested expression. Leaves are created on the heap first and handed as raw pointers
 * to the record, list, line or feature around them; only the finished feature comes back in a
 * unique_ptr. The methods of Types go through make, which keeps each type in owned_, so a type
 * pointer is valid for as long as its Types object. A test therefore declares its Types before the
 * features that refer to it, so that the types are destroyed last.
 */
#include "TestModel.h"

namespace t {

// Turns each one- or two-byte UTF-8 sequence into one byte, which covers characters up to U+00FF.
// Ø is C3 98 in UTF-8: (0x03 << 6) | 0x18 gives 0xD8.
std::string L(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The increment consumes the second byte here, so the loop does not meet it again as a
            // character of its own.
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out += static_cast<char>(((c & 0x1F) << 6) | (next & 0x3F));
        }
    }
    return out;
}

ZdiStringAttribute* str(const std::string& name, const std::string& value, ZdiAttributeType* type)
{
    return new ZdiStringAttribute(name, type, value);
}

ZdiIntegerAttribute* integer(const std::string& name, int value, ZdiAttributeType* type)
{
    return new ZdiIntegerAttribute(name, type, value);
}

ZdiRealAttribute* real(const std::string& name, double value, ZdiAttributeType* type)
{
    return new ZdiRealAttribute(name, type, value);
}

ZdiStructAttribute* record(const std::string& name, std::initializer_list<ZdiAttribute*> members,
                           ZdiAttributeType* type)
{
    auto* made = new ZdiStructAttribute(name, type);
    // Members keep the order of the initializer list, which tests rely on when they fetch them by
    // index.
    for (ZdiAttribute* member : members)
        made->addAttribute(member);
    return made;
}

ZdiListAttribute* list(const std::string& name, std::initializer_list<ZdiSingleAttribute*> elements,
                       ZdiAttributeType* type)
{
    auto* made = new ZdiListAttribute(name, type);
    for (ZdiSingleAttribute* element : elements)
        made->addAttribute(element);
    return made;
}

ZdiPolyline* polyline(std::initializer_list<XY> points)
{
    auto* line = new ZdiPolyline();
    for (const XY& p : points)
        line->appendPosition(new ZdiPosition2D(p.x, p.y));
    return line;
}

ZdiPolyline* polyline3D(std::initializer_list<XYZ> points)
{
    auto* line = new ZdiPolyline();
    for (const XYZ& p : points)
        line->appendPosition(new ZdiPosition3D(p.x, p.y, p.z));
    return line;
}

ZdiCurveSegment* curve(ZdiCurveShape* shape, ZdiSpatialObjectType* type)
{
    return new ZdiCurveSegment(type, nullptr, shape);
}

ZdiSinglePoint* point(ZdiPosition* position, ZdiSpatialObjectType* type)
{
    return new ZdiSinglePoint(type, nullptr, position);
}

CurveWithText curveWithPositionText(const std::string& name, const std::string& value)
{
    // This position ends up at index 1, after the plain one at (0, 0). The pointer returned beside
    // the curve is the very object appended to its line, not a copy.
    auto* position = new ZdiPosition2DWAttributes(1, 0, nullptr);
    position->addAttribute(str(name, value));
    ZdiPolyline* line = polyline({{0, 0}});
    line->appendPosition(position);
    return {curve(line), position};
}

std::unique_ptr<ZdiFeature> feature(std::initializer_list<ZdiAttribute*> attributes,
                                    std::initializer_list<ZdiSpatialPropertyObject*> spatials,
                                    ZdiSpatialObjectType* type)
{
    auto made = std::make_unique<ZdiFeature>(type);
    for (ZdiAttribute* attribute : attributes)
        made->addAttribute(attribute);
    for (ZdiSpatialPropertyObject* spatial : spatials)
        made->addSpatial(spatial);
    return made;
}

std::vector<std::string> texts(const ZdiConflictSet& conflicts)
{
    std::vector<std::string> out;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        out.push_back(conflicts.getConflict(static_cast<std::uint32_t>(i))->getDescription());
    return out;
}

ZdiStringAttributeType* Types::string(const std::string& zozo)
{
    // The two names differ on purpose: "STRENG" gives a type named "STRENGType" whose ZOZO name is
    // "STRENG", and paths are looked up by the latter.
    return make<ZdiStringAttributeType>(zozo + "Type", zozo, "", false, 0, 1, nullptr);
}

ZdiIntegerAttributeType* Types::integer(const std::string& zozo)
{
    return make<ZdiIntegerAttributeType>(zozo + "Type", zozo, "", false, 0, 1, nullptr);
}

ZdiRealAttributeType* Types::real(const std::string& zozo, int decimals)
{
    return make<ZdiRealAttributeType>(zozo + "Type", zozo, "", false, 0, 1, nullptr, decimals);
}

ZdiListAttributeType* Types::list(const std::string& zozo, ZdiSingleAttributeType* element)
{
    return make<ZdiListAttributeType>(zozo + "List", zozo, "", false, 0, -1, element);
}

ZdiStructAttributeType* Types::record(const std::string& zozo,
                                      std::initializer_list<ZdiAttributeType*> members)
{
    auto* made = make<ZdiStructAttributeType>(zozo + "Type", zozo, "", false, 0, 1);
    for (ZdiAttributeType* member : members)
        made->addAttributeType(member);
    return made;
}

ZdiFeatureType* Types::feature(const std::string& name, std::initializer_list<ZdiAttributeType*> attributes)
{
    auto* made = make<ZdiFeatureType>(name, "", false, 0);
    for (ZdiAttributeType* attribute : attributes)
        made->addAttributeType(attribute);
    return made;
}

ZdiSpatialPropertyType* Types::spatial(const std::string& name)
{
    // The class is a curve type whatever the name; tests also give it to points, where the name is
    // what matters.
    return make<ZdiCurveSegmentType>(name, "", false);
}

} // namespace t
