/*
 * Walks a graph of geodata objects, their types and their constraint trees depth first, calling
 * hooks per class level. Each visit function goes to visitOne, which brackets the work with
 * beginVisit and endVisit and calls runAction for the entry and exit hooks, then compositions for
 * the children. Constraint operators take a different route through visitConstraintTree, which
 * spreads the same hooks over the steps of a tree walk. Direct children go through child at once,
 * while references go through reference into a queue, drained after the top object's visit or on
 * request. The table at the end generates runAction and compositions for nearly each class.
 */
#include "ZdvGeodataGenericVisitor.h"

#include <cstdint>
#include <type_traits>

#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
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
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

GeodataGenericAbstractMethod::~GeodataGenericAbstractMethod() = default;

ZdvGeodataGenericVisitor::ZdvGeodataGenericVisitor() = default;

// Deferred visits are not taken over, and neither are the marks of visits under way, so a copy
// made in the middle of a walk can visit the objects its source is busy with.
ZdvGeodataGenericVisitor::ZdvGeodataGenericVisitor(const ZdvGeodataGenericVisitor& other)
    : ZdvGeodataVisitor(other), topObject(other.topObject), visitedObjects(other.visitedObjects)
{
}

// Visits already queued in the target stay queued and will still run at its next drain, now
// against the visited set of the other visitor.
ZdvGeodataGenericVisitor& ZdvGeodataGenericVisitor::operator=(const ZdvGeodataGenericVisitor& other)
{
    if (this != &other) {
        topObject = other.topObject;
        visitedObjects = other.visitedObjects;
    }
    return *this;
}

ZdvGeodataGenericVisitor::~ZdvGeodataGenericVisitor() = default;

void ZdvGeodataGenericVisitor::addNotWrittenObject(GeodataGenericAbstractMethod* method)
{
    if (method != nullptr)
        notWrittenObjects.push(method);
}

int ZdvGeodataGenericVisitor::numNotWrittenObjects() const
{
    return notWrittenObjects.size();
}

void ZdvGeodataGenericVisitor::removeNotWrittenObject(const void* object)
{
    notWrittenObjects.removeFirst(object);
}

void ZdvGeodataGenericVisitor::writeRemainingObjects()
{
    // The visit of each object removes (and deletes) its entry first.
    notWrittenObjects.drain([this](GeodataGenericAbstractMethod* method) { method->accept(this); });
}

// Returns false when the object's visit is already under way. Its queue entry is removed and it is
// marked visited even then. After false the caller must not call endVisit, since that would erase
// the mark set by the outer visit and let the object be walked inside itself.
bool ZdvGeodataGenericVisitor::beginVisit(const void* key)
{
    removeNotWrittenObject(key);
    visitedObjects.insert(key);
    return active_.insert(key).second;
}

// Call it once per successful beginVisit, after the last hook. The mark is erased before the
// drain, so the deferred visits start when the top object no longer counts as under way.
void ZdvGeodataGenericVisitor::endVisit(const void* key)
{
    active_.erase(key);
    if (key == topObject)
        writeRemainingObjects();
}

template <class C>
void ZdvGeodataGenericVisitor::visitOne(C* object)
{
    // Applies to ZdiOR, ZdiAND and ZdiConstraintOperator itself. Their table entries have no
    // children, so going on through the general branch would call the hooks but never reach the
    // operands.
    if constexpr (std::is_base_of_v<ZdiConstraintOperator, C>) {
        visitConstraintTree(object);
    } else {
        // Objects are identified by address alone, here and in the queue and visited-set lookups,
        // so a pointer to a base class must yield the same address as one to the object's own
        // class.
        const void* key = object;
        if (!beginVisit(key))
            return;
        runAction(object);
        compositions(object);
        endVisit(key);
    }
}

// Take an AND over two comparisons. On enter, the entry hooks run for ZdiAND,
// ZdiConstraintOperator and ZdiConstraintNode, then the exit hooks in reverse, then the node
// level's compositions hook. The right comparison is visited next and the left one after it. On
// leave the compositions hooks of ZdiConstraintOperator and ZdiAND follow, and the visit ends. A
// nested operator goes through the same steps within its parent's.
void ZdvGeodataGenericVisitor::visitConstraintTree(ZdiConstraintOperator* root)
{
    // Per operator what visitOne does, with the compositions of its levels split around
    // its children: the root level's hook, the children (right first), the operator
    // level's hook, then the AND or OR level's.
    zdiWalkConstraintTree(static_cast<ZdiConstraintNode*>(root), true,
                          [this](ZdiConstraintNode* node, ZdiConstraintStep step) {
        // Has to be tested before the cast below: a leaf is not an operator, and the static_cast
        // would not notice.
        if (step == ZdiConstraintStep::leaf) {
            child(node); // a comparison visits its value, a leaf of its own
            return true;
        }
        auto* op = static_cast<ZdiConstraintOperator*>(node); // enter, between, leave: operators
        switch (step) {
        case ZdiConstraintStep::enter:
            // Stands before the hooks, so an operator that is already under way does not get its
            // entry and exit hooks a second time.
            if (!beginVisit(op))
                return false;
            // The runAction overloads are picked by static type, so passing op itself would start
            // at the operator level and skip the hooks of ZdiOR or ZdiAND. An operator that is
            // neither starts at that level.
            if (auto* orNode = dynamic_cast<ZdiOR*>(op))
                runAction(orNode);
            else if (auto* andNode = dynamic_cast<ZdiAND*>(op))
                runAction(andNode);
            else
                runAction(op);
            // The cast limits this to the root level. The overload for ZdiConstraintOperator would
            // also call the operator's compositions-exit hook, which must wait until the operands
            // have been walked.
            compositions(static_cast<ZdiConstraintNode*>(op));
            return true;
        case ZdiConstraintStep::between:
            return true;
        case ZdiConstraintStep::leave:
            // Lower level first, in the order that the LEVEL macro gives other classes.
            action_ZdiConstraintOperator_compositions_exit(op);
            if (auto* orNode = dynamic_cast<ZdiOR*>(op))
                action_ZdiOR_compositions_exit(orNode);
            else if (auto* andNode = dynamic_cast<ZdiAND*>(op))
                action_ZdiAND_compositions_exit(andNode);
            // Last, because it drains the queue when this operator is the top object, and by then
            // its own hooks must all have been called.
            endVisit(op);
            return true;
        case ZdiConstraintStep::leaf:
            break;
        }
        return true;
    });
}

// Does not look at visitedObjects, so an object that is a direct child in two places is walked at
// both. Only beginVisit stops it, while its visit is still under way.
template <class T>
void ZdvGeodataGenericVisitor::child(T* object)
{
    if (object != nullptr)
        object->accept(this);
}

// Defers the visit instead of nesting it, so references that form a circle come to an end. Say
// features A and B aggregate each other: visiting A queues B, and when B is drained A is already
// in visitedObjects and is not queued again. Only visited objects are skipped; the queue itself is
// not searched for an entry made earlier.
template <class T>
void ZdvGeodataGenericVisitor::reference(T* object)
{
    if (object != nullptr && visitedObjects.find(object) == visitedObjects.end())
        addNotWrittenObject(new GeodataGenericAcceptMethod<T>(object));
}

#define ZDV_GENERIC_VISIT(Class)                                   \
    void ZdvGeodataGenericVisitor::visit_##Class(Class* object)    \
    {                                                              \
        visitOne(object);                                          \
    }
// Each generated function passes a pointer to its own class, which is what lets visitOne select
// the matching overloads at compile time; calling it with a base pointer would lose the hooks of
// the upper levels.
ZDI_GEODATA_CLASSES(ZDV_GENERIC_VISIT)
#undef ZDV_GENERIC_VISIT

// The traversal table: per class, the level below and its own children in their order.
// The level below follows the model's class chain except in three places: ZdiCodeType
// goes on to ZdiBase, and the localized string attribute and its type go on to the basic
// string levels.
//   child(x)        visited at once when not null
//   LIST(T, n, get) each element visited at once
//   reference<T>(x) queued unless visited
//   REFS(T, n, get) each element queued unless visited

#define LIST(n, get)                                 \
    for (int i = 0, count = object->n(); i < count; ++i) \
        child(object->get(static_cast<std::uint32_t>(i)));
#define REFS(T, n, get)                              \
    for (int i = 0, count = object->n(); i < count; ++i) \
        reference<T>(object->get(static_cast<std::uint32_t>(i)));

#define LEVEL(Class, Below, ...)                                       \
    void ZdvGeodataGenericVisitor::runAction(Class* object)            \
    {                                                                  \
        action_##Class##_entry(object);                                \
        runAction(static_cast<Below*>(object));                        \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvGeodataGenericVisitor::compositions(Class* object)         \
    {                                                                  \
        compositions(static_cast<Below*>(object));                     \
        __VA_ARGS__                                                    \
        action_##Class##_compositions_exit(object);                    \
    }

#define ROOT(Class)                                                    \
    void ZdvGeodataGenericVisitor::runAction(Class* object)            \
    {                                                                  \
        action_##Class##_entry(object);                                \
        action_##Class##_exit(object);                                 \
    }                                                                  \
    void ZdvGeodataGenericVisitor::compositions(Class* object)         \
    {                                                                  \
        action_##Class##_compositions_exit(object);                    \
    }

LEVEL(ZdiSimpleSurface, ZdiSurface)
LEVEL(ZdiPath, ZdiCurve, LIST(numCurves, getCurve))
LEVEL(ZdiCurveSegment, ZdiCurve, child(object->getShape());)
LEVEL(ZdiSurface, ZdiSpatialPropertyObject)
LEVEL(ZdiCurve, ZdiSpatialPropertyObject)
LEVEL(ZdiSinglePoint, ZdiPoint, child(object->getPosition());)
LEVEL(ZdiComplexSurface, ZdiSurface,
      reference<ZdiSimpleSurface>(object->getExterior());
      REFS(ZdiSimpleSurface, numInteriors, getInterior))
LEVEL(ZdiGeometrySurface, ZdiSimpleSurface, child(object->getShape());)
LEVEL(ZdiBoundary, ZdiSimpleSurface, LIST(numCurves, getCurve))
LEVEL(ZdiSpatialReferenceSystem, ZdiPersistentObject)
LEVEL(ZdiMultiPoint, ZdiPoint, LIST(numPoints, getPoint))
LEVEL(ZdiPoint, ZdiSpatialPropertyObject)
LEVEL(ZdiCurveDirection, ZdiPersistentObject, reference<ZdiCurve>(object->getCurve());)
LEVEL(ZdiCoordinateReferenceSystem, ZdiSpatialReferenceSystem)
LEVEL(ZdiSurfaceShape, ZdiShape)
LEVEL(ZdiCurveShape, ZdiShape)
LEVEL(ZdiPosition, ZdiShape)
LEVEL(ZdiShape, ZdiBase)
LEVEL(ZdiPolyline, ZdiCurveShape, LIST(numPositions, getPosition))
LEVEL(ZdiSpline, ZdiCurveShape)
LEVEL(ZdiArc, ZdiCurveShape,
      child(object->getStartPosition());
      child(object->getMidPosition());
      child(object->getEndPosition());)
LEVEL(ZdiPolygon, ZdiSurfaceShape, reference<ZdiPolyline>(object->getBoundary());)
LEVEL(ZdiRectangle, ZdiSurfaceShape,
      child(object->getLowerLeft());
      child(object->getLowerRight());
      child(object->getUpperRight());
      child(object->getUpperLeft());)
LEVEL(ZdiCircle, ZdiSurfaceShape, child(object->getCenter());)
LEVEL(ZdiPosition2D, ZdiPosition)
LEVEL(ZdiPosition3D, ZdiPosition)
LEVEL(ZdiPosition3DWAttributes, ZdiPosition3D,
      LIST(numAttributes, getAttribute)
      child(object->getKP());)
LEVEL(ZdiPosition2DWAttributes, ZdiPosition2D,
      LIST(numAttributes, getAttribute)
      child(object->getKP());)
LEVEL(ZdiKP, ZdiBase)
LEVEL(ZdiGeodataSet, ZdiGeoObject,
      if (ZdiTypeRegistry* registry = object->getTypeRegistry()) {
          // The registry is walked first, with all its types, as a composed registry.
          if (auto* composed = dynamic_cast<ZdiComposedTypeRegistry*>(registry))
              visit_ZdiComposedTypeRegistry(composed);
          else
              registry->accept(this);
          // The walk above has already entered the registry in visitedObjects, and reference
          // queues only what is not there, so the registry is not walked a second time during the
          // drain.
          reference<ZdiTypeRegistry>(registry);
      }
      reference<ZdiSpatialReferenceSystem>(object->getSpatialReferenceSystem());
      LIST(numComposites, getComposite)
      LIST(numMetaObjects, getMetaObject))
LEVEL(ZdiSpatialObject, ZdiGeoObject,
      reference<ZdiSpatialObjectType>(object->getSpatialObjectType());
      REFS(ZdiSpatialObject, numMetaObjects, getMetaObject))
LEVEL(ZdiSpatialPropertyObject, ZdiSpatialObject,
      reference<ZdiSpatialReferenceSystem>(object->getSpatialReferenceSystem());)
LEVEL(ZdiFeature, ZdiSpatialObject,
      REFS(ZdiSpatialPropertyObject, numSpatials, getSpatial)
      LIST(numCompositions, getComposition)
      REFS(ZdiFeature, numAggregations, getAggregation))
LEVEL(ZdiAttribute, ZdiBase, reference<ZdiAttributeType>(object->getAttributeType());)
LEVEL(ZdiListAttribute, ZdiAttribute, LIST(numAttributes, getAttribute))
LEVEL(ZdiSingleAttribute, ZdiAttribute)
LEVEL(ZdiPrimitiveAttribute, ZdiSingleAttribute)
LEVEL(ZdiUserDefinedAttribute, ZdiSingleAttribute)
LEVEL(ZdiEnumAttribute, ZdiUserDefinedAttribute)
LEVEL(ZdiStructAttribute, ZdiUserDefinedAttribute, LIST(numAttributes, getAttribute))
LEVEL(ZdiType, ZdiPersistentObject)
LEVEL(ZdiSpatialObjectType, ZdiType,
      REFS(ZdiAttributeType, numAttributeTypes, getAttributeType)
      REFS(ZdiRoleType, numRoleTypes, getRoleType))
LEVEL(ZdiAttributeType, ZdiType)
LEVEL(ZdiFeatureType, ZdiSpatialObjectType,
      REFS(ZdiSpatialPropertyType, numSpatialTypes, getSpatialType))
LEVEL(ZdiSpatialPropertyType, ZdiSpatialObjectType)
LEVEL(ZdiListAttributeType, ZdiAttributeType,
      reference<ZdiSingleAttributeType>(object->getAttributeType());)
LEVEL(ZdiPrimitiveAttributeType, ZdiSingleAttributeType, child(object->getConstraint());)
LEVEL(ZdiUserDefinedAttributeType, ZdiSingleAttributeType)
LEVEL(ZdiEnumAttributeType, ZdiUserDefinedAttributeType)
LEVEL(ZdiStructAttributeType, ZdiUserDefinedAttributeType,
      REFS(ZdiAttributeType, numAttributeTypes, getAttributeType))
LEVEL(ZdiSingleAttributeType, ZdiAttributeType)
LEVEL(ZdiTimeAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiBoolAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiCharAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiDateAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiDateTimeAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiNumberAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiBasicStringAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiIntegerAttributeType, ZdiNumberAttributeType)
LEVEL(ZdiInteger64AttributeType, ZdiNumberAttributeType)
LEVEL(ZdiRealAttributeType, ZdiNumberAttributeType)
LEVEL(ZdiStringAttributeType, ZdiBasicStringAttributeType)
LEVEL(ZdiLocalizedStringAttributeType, ZdiBasicStringAttributeType)
LEVEL(ZdiWStringAttributeType, ZdiBasicStringAttributeType)
LEVEL(ZdiBlobAttributeType, ZdiPrimitiveAttributeType)
LEVEL(ZdiPointType, ZdiSpatialPropertyType)
LEVEL(ZdiCurveType, ZdiSpatialPropertyType)
LEVEL(ZdiSurfaceType, ZdiSpatialPropertyType)
LEVEL(ZdiPathType, ZdiCurveType)
LEVEL(ZdiCurveSegmentType, ZdiCurveType)
LEVEL(ZdiComplexSurfaceType, ZdiSurfaceType)
LEVEL(ZdiSimpleSurfaceType, ZdiSurfaceType)
LEVEL(ZdiBoundaryType, ZdiSimpleSurfaceType)
LEVEL(ZdiGeometrySurfaceType, ZdiSimpleSurfaceType)
LEVEL(ZdiMultiPointType, ZdiPointType)
LEVEL(ZdiSinglePointType, ZdiPointType)
LEVEL(ZdiDateAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiDateTimeAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiTimeAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiWStringAttribute, ZdiBasicStringAttribute)
LEVEL(ZdiStringAttribute, ZdiBasicStringAttribute)
LEVEL(ZdiLocalizedStringAttribute, ZdiBasicStringAttribute)
LEVEL(ZdiNumberAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiBasicStringAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiRealAttribute, ZdiNumberAttribute)
LEVEL(ZdiIntegerAttribute, ZdiNumberAttribute)
LEVEL(ZdiInteger64Attribute, ZdiNumberAttribute)
LEVEL(ZdiCharAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiBoolAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiBlobAttribute, ZdiPrimitiveAttribute)
LEVEL(ZdiSpatialPropertyTypeRegistry, ZdiTypeRegistry,
      LIST(numSpatialPropertyTypes, getSpatialPropertyType))
LEVEL(ZdiAttributeTypeRegistry, ZdiTypeRegistry,
      LIST(numDefaultAttributeTypes, getDefaultAttributeType)
      LIST(numAttributeTypes, getAttributeType))
LEVEL(ZdiTypeRegistry, ZdiPersistentObject)
LEVEL(ZdiFeatureTypeRegistry, ZdiTypeRegistry,
      LIST(numFeatureTypes, getFeatureType)
      child(object->getFeatureTypeGroup());)
LEVEL(ZdiComposedTypeRegistry, ZdiTypeRegistry,
      child(object->getSpatialPropertyTypeRegistry());
      child(object->getAttributeTypeRegistry());
      child(object->getFeatureTypeRegistry());)
LEVEL(ZdiSingleFeatureTypeGroup, ZdiFeatureTypeGroup,
      reference<ZdiFeatureType>(object->getFeatureType());)
LEVEL(ZdiComposedFeatureTypeGroup, ZdiFeatureTypeGroup,
      LIST(numFeatureTypeGroups, getFeatureTypeGroup))
LEVEL(ZdiFeatureTypeGroup, ZdiPersistentObject)
LEVEL(ZdiPersistentObject, ZdiBase)
LEVEL(ZdiGeoObject, ZdiPersistentObject, LIST(numAttributes, getAttribute))
ROOT(ZdiBase)
LEVEL(ZdiTopologyObject, ZdiGeoObject)
LEVEL(ZdiNode, ZdiTopologyObject)
LEVEL(ZdiEdge, ZdiTopologyObject,
      reference<ZdiNode>(object->getStartNode());
      reference<ZdiNode>(object->getEndNode());)
ROOT(ZdiConstraintNode)
// The children of an operator are walked by visitConstraintTree.
LEVEL(ZdiConstraintOperator, ZdiConstraintNode)
LEVEL(ZdiOR, ZdiConstraintOperator)
LEVEL(ZdiAND, ZdiConstraintOperator)
LEVEL(ZdiEqual, ZdiConstraintComparison)
LEVEL(ZdiNotEqual, ZdiConstraintComparison)
LEVEL(ZdiGreaterThan, ZdiConstraintComparison)
LEVEL(ZdiLessThan, ZdiConstraintComparison)
LEVEL(ZdiGreaterThanOrEqual, ZdiConstraintComparison)
LEVEL(ZdiLessThanOrEqual, ZdiConstraintComparison)
LEVEL(ZdiConstraintComparison, ZdiConstraintNode, child(object->getValue());)
LEVEL(ZdiCodeListAttribute, ZdiStringAttribute)
LEVEL(ZdiCodeType, ZdiBase)
LEVEL(ZdiRoleType, ZdiType, reference<ZdiSpatialObjectType>(object->getTargetType());)

// The code-list attribute type's compositions go through the virtual operation, so that a
// derived visitor can replace them whole.
void ZdvGeodataGenericVisitor::runAction(ZdiCodeListAttributeType* object)
{
    // The chain runs on through the string, basic string, primitive, single and plain attribute
    // type levels to ZdiType, ZdiPersistentObject and ZdiBase, and the exit hook of this class is
    // the last of them all.
    action_ZdiCodeListAttributeType_entry(object);
    runAction(static_cast<ZdiStringAttributeType*>(object));
    action_ZdiCodeListAttributeType_exit(object);
}

void ZdvGeodataGenericVisitor::compositions(ZdiCodeListAttributeType* object)
{
    visit_ZdiCodeListAttributeType_compositions(object);
}

// An override that does not call this version takes on its three duties: the compositions of the
// lower levels, which include the constraint of the primitive level, the queueing of the code
// types, and the compositions-exit hook.
void ZdvGeodataGenericVisitor::visit_ZdiCodeListAttributeType_compositions(
    ZdiCodeListAttributeType* object)
{
    // The lower levels come first, as in the table, so the constraint is visited before the first
    // code type is queued.
    compositions(static_cast<ZdiStringAttributeType*>(object));
    // The own list only (not the default type's codes); its size is read anew after
    // each element.
    const auto& codes = object->code_types();
    // Goes by index, so no iterator is held across the calls. With three codes of which the second
    // was visited before, the first and the third are queued in that order; an empty list queues
    // nothing.
    for (std::size_t i = 0; i < codes.size(); ++i)
        reference<ZdiCodeType>(codes[i]);
    // At this point the code types are only queued. Their own hooks come later, during the drain,
    // so a derived visitor cannot count on having seen them here.
    action_ZdiCodeListAttributeType_compositions_exit(object);
}

#undef LEVEL
#undef ROOT
#undef LIST
#undef REFS
