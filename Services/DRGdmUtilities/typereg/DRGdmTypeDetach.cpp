// Detaching geodata from its type registry: every reference into the registry is cut,
// and what it told is kept in the attribute names and in an OBJTYPE attribute.
#include "DRGdmAttribute.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSpatialObjectType.h"

namespace {

// Detaches the attributes of every position with attributes that the walk offers.
class DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes
    : public DRGdmIterateShapeMethodInterface {
public:
    explicit DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes(DRGdmType& types)
        : types_(types)
    {
    }
    virtual ~DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes() = default;

    // Visits only the two position classes that carry attributes; other shapes are left as they
    // are. The attributes stay on the position and lose just their reference to the type.
    bool apply(ZdiShape* shape) override
    {
        if (auto* p2 = drgdm::as<ZdiPosition2DWAttributes>(shape))
            detachAll(p2);
        else if (auto* p3 = drgdm::as<ZdiPosition3DWAttributes>(shape))
            detachAll(p3);
        return false;
    }

private:
    template <class Position>
    void detachAll(Position* position)
    {
        for (int i = 0; i < position->numAttributes(); ++i)
            types_.removeTypeReference(position->getAttribute(i));
    }

    // Held by reference, so the DRGdmType must live as long as this object;
    // removeReferencesToTypereg creates it on the stack and passes itself.
    DRGdmType& types_;
};

} // namespace

// A set first lets go of its registry and then recurses into its members. For a feature the order
// matters: the type name is saved while the type can still be reached, then the type, the
// attributes and the position attributes are detached. Null and other kinds of object are ignored.
void DRGdmType::removeReferencesToTypereg(ZdiGeoObject* object)
{
    if (object == nullptr)
        return;
    if (auto* set = drgdm::as<ZdiGeodataSet>(object)) {
        set->setTypeRegistry(nullptr);
        for (int i = 0; i < set->numComposites(); ++i)
            removeReferencesToTypereg(set->getComposite(i));
        return;
    }
    auto* feature = drgdm::as<ZdiFeature>(object);
    if (feature == nullptr)
        return;
    if (ZdiSpatialObjectType* type = feature->getSpatialObjectType()) {
        ZdiConflictSet dropped;
        // A feature without type gets no new OBJTYPE. Conflicts from this step go to a local set
        // that ends with the block, so the caller does not hear of them. As the attribute is
        // written before the loop below, it is detached with the others.
        DRGdmAttribute().setAttributeFromText(feature, "OBJTYPE", type->getName().c_str(), 0, &dropped);
        feature->setSpatialObjectType(nullptr);
    }
    for (int i = 0; i < feature->numAttributes(); ++i)
        removeTypeReference(feature->getAttribute(i));
    DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes positions(*this);
    DRGdmIterateShape shapes(&positions);
    DRGdmIgnore everything;
    DRGdmIterateSpatial(&everything, &shapes).iterate(feature, false);
}
