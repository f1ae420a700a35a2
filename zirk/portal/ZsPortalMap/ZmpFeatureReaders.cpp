// Value readers of portal features: an attribute found by the name of its type.
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZmpPortalMap.h"

namespace {

// The last attribute of class A whose attribute type has the name.
template <class A>
const A* lastNamed(const ZdiFeature* feature, const std::string& name)
{
    if (feature == nullptr)
        return nullptr;
    for (int i = feature->numAttributes() - 1; i >= 0; --i) {
        const ZdiAttribute* attribute = feature->getAttribute(static_cast<std::uint32_t>(i));
        if (attribute == nullptr || attribute->type_code() != A::classCode ||
            attribute->getAttributeType() == nullptr)
            continue;
        if (attribute->getAttributeType()->getName() == name)
            return static_cast<const A*>(attribute);
    }
    return nullptr;
}

} // namespace

bool ZmpPortalMap::GetBoolValueFromFeature(const ZdiFeature* feature, const std::string& name)
{
    const auto* attribute = lastNamed<ZdiBoolAttribute>(feature, name);
    return attribute != nullptr && attribute->getValue();
}

std::int32_t ZmpPortalMap::GetLongValueFromFeature(const ZdiFeature* feature,
                                                   const std::string& name)
{
    const auto* attribute = lastNamed<ZdiIntegerAttribute>(feature, name);
    return attribute != nullptr ? attribute->getValue() : -1;
}

std::string ZmpPortalMap::GetStringValueFromFeature(const ZdiFeature* feature,
                                                    const std::string& name)
{
    const auto* attribute = lastNamed<ZdiStringAttribute>(feature, name);
    return attribute != nullptr ? attribute->getValue() : std::string();
}
