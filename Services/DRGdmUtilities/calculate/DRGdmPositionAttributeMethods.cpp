/*
 * Three operations on the attributes of positions: deleting those not kept, reporting those not
 * allowed, and removing type references. Each is a method object whose apply handles one shape and
 * passes over shapes that are not positions with attributes. The DRGdmIterateSpatial functions at
 * the end create such an object for one call and let walk bring it to the shapes of the given
 * object.
 */
#include "DRGdmPositionAttributeMethods.h"

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmMessages.h"
#include "DRGdmType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"

using namespace drgdm::calc;

namespace {

constexpr const char* arcGroup = "BUE";

// Message id of an unknown position attribute.
constexpr int unknownAttributeMessage = 161;

// The operations both position kinds with attributes share, on either.
struct Attributed {
    // When both casts fail both pointers are null, and the other members may be used only after
    // operator bool has answered true.
    ZdiPosition2DWAttributes* two = nullptr;
    ZdiPosition3DWAttributes* three = nullptr;

    explicit Attributed(ZdiShape* shape)
        : two(as<ZdiPosition2DWAttributes>(shape)), three(as<ZdiPosition3DWAttributes>(shape))
    {
    }
    explicit operator bool() const { return two != nullptr || three != nullptr; }
    int size() const { return two ? two->numAttributes() : three->numAttributes(); }
    ZdiAttribute* at(int i) const { return two ? two->getAttribute(i) : three->getAttribute(i); }
    void remove(int i) const { two ? two->removeAttribute(i) : three->removeAttribute(i); }
    // The cast gives the conditional a common type, since the two pointers are of different
    // classes.
    ZdiPosition* position() const { return two ? static_cast<ZdiPosition*>(two) : three; }
};

} // namespace

DRGdmShapeDeletePositionAttributes::DRGdmShapeDeletePositionAttributes() : kept{arcGroup} {}

DRGdmShapeDeletePositionAttributes::~DRGdmShapeDeletePositionAttributes() = default;

bool DRGdmShapeDeletePositionAttributes::apply(ZdiShape* shape)
{
    const Attributed position(shape);
    if (!position)
        return false;
    DRGdmAttribute names;
    // The index moves on only past a kept attribute, because a removal brings the next one into
    // the same place. With A, BUE, B: A goes, BUE is now at 0 and stays, then B goes from 1.
    for (int i = 0; i < position.size();) {
        if (kept.count(names.getZOZOName(position.at(i))) == 0)
            position.remove(i);
        else
            ++i;
    }
    return false;
}

// The names are copied into a set, so duplicates collapse. The conflict set is held as a bare
// pointer and must outlive the object.
DRGdmShapeValidatePositionAttributes::DRGdmShapeValidatePositionAttributes(const std::vector<std::string>& names,
                                                                           ZdiConflictSet* set)
    : allowed(names.begin(), names.end()), conflicts(set)
{
    allowed.insert(arcGroup);
}

DRGdmShapeValidatePositionAttributes::~DRGdmShapeValidatePositionAttributes() = default;

bool DRGdmShapeValidatePositionAttributes::apply(ZdiShape* shape)
{
    if (conflicts == nullptr)
        return true;
    const Attributed position(shape);
    if (!position)
        return false;
    DRGdmAttribute names;
    // Names are gathered first so that the message is formatted only when there is something to
    // report.
    std::vector<std::string> foreign;
    for (int i = 0; i < position.size(); ++i) {
        std::string name = names.getZOZOName(position.at(i));
        if (allowed.count(name) == 0)
            foreign.push_back(std::move(name));
    }
    if (foreign.empty())
        return false;
    const std::string message = drgdm::formatMessage(unknownAttributeMessage).substr(0, 255);
    const ZdiPosition* p = position.position();
    // Each foreign attribute gets its own conflict, repeated names included: A, BUE, A with
    // nothing else allowed gives two. The location uses x and y with noHeight, for 3D positions
    // too.
    for (const std::string& name : foreign)
        conflicts->addConflict(new ZdiConflict(name + " - " + message, 2, 0, 0,
                                               DRGDM::getCoordinateAttribute(p->getX(), p->getY(), noHeight)));
    return false;
}

DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes::~DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes() =
    default;

bool DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes::apply(ZdiShape* shape)
{
    const Attributed position(shape);
    if (!position)
        return false;
    DRGdmType types;
    // The attributes themselves stay, and the arc group gets no exception here.
    for (int i = 0; i < position.size(); ++i)
        types.removeTypeReference(position.at(i));
    return false;
}

namespace {

void walk(ZdiGeoObject* object, DRGdmIterateShapeMethodInterface& method)
{
    // The iterators are given the addresses of the method and of each other, so all of them live
    // on the stack until iterate returns.
    DRGdmIterateShape shapes(&method);
    DRGdmIgnore ignore;
    DRGdmIterateSpatial spatial(&ignore, &shapes);
    spatial.iterate(object, false);
}

} // namespace

void DRGdmIterateSpatial::deletePositionAttributes(ZdiFeature* feature)
{
    DRGdmShapeDeletePositionAttributes method;
    walk(feature, method);
}

void DRGdmIterateSpatial::validatePositionAttributes(ZdiGeoObject* object, const std::vector<std::string>& allowed,
                                                     ZdiConflictSet* conflicts)
{
    // With a null conflict set the walk is still started, but apply returns at once for each shape
    // it gets.
    DRGdmShapeValidatePositionAttributes method(allowed, conflicts);
    walk(object, method);
}

void DRGdmIterateSpatial::removeReferencesToTyperegOnPositionAttributes(ZdiGeoObject* object)
{
    DRGdmShapeRemoveReferencesToTyperegOnPositionAttributes method;
    walk(object, method);
}
