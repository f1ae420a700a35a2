#pragma once
// Builders of small geodata models for the attribute tests.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DRGdmAttribute.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

namespace t {

// A text of the source file (UTF-8) in the model's 8-bit character set.
std::string L(std::string_view utf8);

ZdiStringAttribute* str(const std::string& name, const std::string& value, ZdiAttributeType* type = nullptr);
ZdiIntegerAttribute* integer(const std::string& name, int value, ZdiAttributeType* type = nullptr);
ZdiRealAttribute* real(const std::string& name, double value, ZdiAttributeType* type = nullptr);
ZdiStructAttribute* record(const std::string& name, std::initializer_list<ZdiAttribute*> members,
                           ZdiAttributeType* type = nullptr);
ZdiListAttribute* list(const std::string& name, std::initializer_list<ZdiSingleAttribute*> elements,
                       ZdiAttributeType* type = nullptr);

struct XY {
    double x;
    double y;
};
struct XYZ {
    double x;
    double y;
    double z;
};

ZdiPolyline* polyline(std::initializer_list<XY> points);
ZdiPolyline* polyline3D(std::initializer_list<XYZ> points);
ZdiCurveSegment* curve(ZdiCurveShape* shape, ZdiSpatialObjectType* type = nullptr);
ZdiSinglePoint* point(ZdiPosition* position, ZdiSpatialObjectType* type = nullptr);

// A curve of one position that carries the text attribute name = value; the
// position is handed back for the checks.
struct CurveWithText {
    ZdiCurveSegment* curve;
    ZdiPosition2DWAttributes* position;
};
CurveWithText curveWithPositionText(const std::string& name, const std::string& value);

std::unique_ptr<ZdiFeature> feature(std::initializer_list<ZdiAttribute*> attributes,
                                    std::initializer_list<ZdiSpatialPropertyObject*> spatials = {},
                                    ZdiSpatialObjectType* type = nullptr);

// The descriptions of the conflicts of a set, in order.
std::vector<std::string> texts(const ZdiConflictSet& conflicts);

// Owns the types of a test; the model only refers to them.
class Types {
public:
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned_.push_back(std::move(owned));
        return raw;
    }

    ZdiStringAttributeType* string(const std::string& zozo);
    ZdiIntegerAttributeType* integer(const std::string& zozo);
    ZdiRealAttributeType* real(const std::string& zozo, int decimals = -1);
    ZdiListAttributeType* list(const std::string& zozo, ZdiSingleAttributeType* element);
    ZdiStructAttributeType* record(const std::string& zozo, std::initializer_list<ZdiAttributeType*> members);
    ZdiFeatureType* feature(const std::string& name, std::initializer_list<ZdiAttributeType*> attributes);
    ZdiSpatialPropertyType* spatial(const std::string& name);

private:
    std::vector<std::unique_ptr<ZdiBase>> owned_;
};

// The ZOZO names of a feature's attributes, in order.
inline std::vector<std::string> zozoNames(ZdiFeature* feature)
{
    DRGdmAttribute access;
    std::vector<std::string> out;
    for (int i = 0; i < feature->numAttributes(); ++i)
        out.push_back(access.getZOZOName(feature->getAttribute(static_cast<std::uint32_t>(i))));
    return out;
}

} // namespace t
