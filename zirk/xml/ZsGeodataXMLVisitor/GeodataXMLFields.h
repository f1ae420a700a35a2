/*
 * Maps the geodata classes to XML attributes and child elements at compile time, with one traits
 * struct per class level and no state of its own. A writer or reader hands its adapter and an
 * object to a level's static functions, which make one adapter call per attribute, reference or
 * group of children. A level without a specialisation, or a function that a specialisation leaves
 * out, falls back to the empty versions in NoOwn. The references carry the setters that attach a
 * target, while the child calls carry none, so what is nested must also be named as a reference,
 * in the same order.
 */
#pragma once
// Inside the library: what each level of a geodata class holds in the model XML files,
// told once for the writer and the reader. Own<Class> gives, for the class's own level
// only (the levels below add theirs):
//   values(f, object)    its value attributes, in their order;
//   refs(f, object)      its reference attributes, in their order;
//   children(f, object)  the objects it writes as child elements, in their order.
// f is the writer's or the reader's adapter. A reference names the declared class of its
// targets and how the holder keeps them (BindKind). Getters and setters are member
// functions or callables taking the object. A text is written as it is but for the
// double quote (text), except the texts of the type elements, which a peer escapes
// (escapedText).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

namespace zdixml {

// How a holder keeps the target of a reference.
enum class BindKind {
    // The kind is passed as a template argument, so the adapter can choose its handling at compile
    // time. It tells who keeps the target alive, not where the element stands: a ZdiPolygon
    // boundary is Owned yet not a child, while the points of a ZdiMultiPoint are Counted and are
    // children. Whether an element is nested is decided by children().
    Shared,   // points to it; someone else owns it
    Owned,    // owns it: deletes it with itself (one owner only)
    Counted,  // holds a reference count on it (several holders)
    Nested,   // points to it and writes it as a child element (a feature's compositions)
    SetMember // a geodata set's composite or meta object: counted geometry, owned otherwise
};

// The class name of every geodata class, for messages.
template <class C>
constexpr const char* className();
// The # operator turns the macro argument into a string literal, so an entry Foo in the class list
// gives a className<Foo>() that returns "Foo". The primary template above is only declared; using
// it for a class outside the list therefore fails to build instead of giving a wrong name.
#define ZDI_XML_CLASS_NAME(Class)                  \
    template <>                                    \
    constexpr const char* className<Class>()       \
    {                                              \
        return #Class;                             \
    }
// One expansion makes the specialisations for the entire list, so a class added to the list gets
// its name without a change here. The helper macro is undefined straight after, to keep it out of
// the files that include this one.
ZDI_GEODATA_CLASSES(ZDI_XML_CLASS_NAME)
#undef ZDI_XML_CLASS_NAME

// A level with nothing of its own.
struct NoOwn {
    // The three empty templates accept any adapter and any object, so a caller can call values,
    // refs and children on every level without asking whether the level has them. A specialisation
    // that declares one of these names hides the empty version and inherits the others.
    template <class F, class C>
    static void values(F&, C*)
    {
    }
    template <class F, class C>
    static void refs(F&, C*)
    {
    }
    template <class F, class C>
    static void children(F&, C*)
    {
    }
};

// The fallback for classes without a specialisation. It compiles silently, so an attribute added
// to such a class is neither written nor read until a specialisation names it. A specialisation
// has to be declared before the first use that would instantiate this template for the same class.
// Because the levels of one object end up on one element, and XML forbids the same attribute twice
// on an element, a level must not reuse an attribute name of its base levels.
template <class C>
struct Own : NoOwn {
};

using K = BindKind;

// Geometry, features and sets

template <>
struct Own<ZdiPersistentObject> : NoOwn {
    template <class F>
    static void values(F& f, ZdiPersistentObject* o)
    {
        // The getter and the setter travel together, so one line serves both directions: the
        // writer needs the first and the reader the second. The attribute name is part of the file
        // format and case-sensitive, so renaming the string breaks existing files while renaming
        // the accessors does not.
        f.int64("persistentID", o, &ZdiPersistentObject::getPersistentID,
                &ZdiPersistentObject::setPersistentID);
        // No accessors are passed here, unlike in the line before: the adapter's uuid() has to get
        // and set the value on the object by itself.
        f.uuid("UUID", o);
    }
};

template <>
struct Own<ZdiGeoObject> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiGeoObject* o)
    {
        // The template keyword is needed because the type of f is a template parameter; without it
        // the compiler would read the angle bracket as a less-than sign. The arguments are the
        // count, the getter by index and the function that adds one target.
        f.template list<ZdiAttribute, K::Owned>("refAttributes", o, &ZdiGeoObject::numAttributes,
                                                &ZdiGeoObject::getAttribute,
                                                &ZdiGeoObject::addAttribute);
    }
    template <class F>
    static void children(F& f, ZdiGeoObject* o)
    {
        // Walks the same count and getter as refAttributes, so the nested elements follow in the
        // order of the references. With three attributes, the references name numbers 0, 1 and 2
        // and the child elements come as 0, 1 and 2. There is no adder here: attaching an
        // attribute to its object is left to refs().
        f.list(o, &ZdiGeoObject::numAttributes, &ZdiGeoObject::getAttribute);
    }
};

// Both references are Shared and neither is a child, so the object only points at its type and its
// meta objects. The geodata set lists meta objects as well, but as SetMember, which is where their
// ownership lies.
template <>
struct Own<ZdiSpatialObject> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSpatialObject* o)
    {
        f.template single<ZdiSpatialObjectType, K::Shared>(
            "refSpatialObjectType", o, &ZdiSpatialObject::getSpatialObjectType,
            &ZdiSpatialObject::setSpatialObjectType);
        f.template list<ZdiSpatialObject, K::Shared>("refMetaObjects", o,
                                                     &ZdiSpatialObject::numMetaObjects,
                                                     &ZdiSpatialObject::getMetaObject,
                                                     &ZdiSpatialObject::addMetaObject);
    }
};

template <>
struct Own<ZdiSpatialPropertyObject> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSpatialPropertyObject* o)
    {
        // Counted, because one reference system can serve many geometry objects and the geodata
        // set too, which also holds it as Counted. It is not a child, so its element is not nested
        // in each geometry that uses it.
        f.template single<ZdiSpatialReferenceSystem, K::Counted>(
            "refSpatialReferenceSystem", o, &ZdiSpatialPropertyObject::getSpatialReferenceSystem,
            &ZdiSpatialPropertyObject::setSpatialReferenceSystem);
    }
};

// The three lists differ in kind. Spatials are counted, since several features can hold the same
// geometry; compositions are written inside the feature; aggregations are only pointed to. For a
// feature with two spatials, one composition and one aggregation, refs() names all four objects
// but children() yields just the composition. Since a composition is a feature again, nesting
// repeats level by level.
template <>
struct Own<ZdiFeature> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiFeature* o)
    {
        f.template list<ZdiSpatialPropertyObject, K::Counted>(
            "refSpatials", o, &ZdiFeature::numSpatials, &ZdiFeature::getSpatial,
            &ZdiFeature::addSpatial);
        f.template list<ZdiFeature, K::Nested>("refCompositions", o, &ZdiFeature::numCompositions,
                                               &ZdiFeature::getComposition,
                                               &ZdiFeature::addComposition);
        f.template list<ZdiFeature, K::Shared>("refAggregations", o, &ZdiFeature::numAggregations,
                                               &ZdiFeature::getAggregation,
                                               &ZdiFeature::addAggregation);
    }
    template <class F>
    static void children(F& f, ZdiFeature* o)
    {
        f.list(o, &ZdiFeature::numCompositions, &ZdiFeature::getComposition);
    }
};

// The set refers to its type registry and reference system without nesting them, and nests its
// composites and meta objects.
template <>
struct Own<ZdiGeodataSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiGeodataSet* o)
    {
        f.template single<ZdiTypeRegistry, K::Shared>("refTypeRegistry", o,
                                                      &ZdiGeodataSet::getTypeRegistry,
                                                      &ZdiGeodataSet::setTypeRegistry);
        f.template single<ZdiSpatialReferenceSystem, K::Counted>(
            "refSpatialReferenceSystem", o, &ZdiGeodataSet::getSpatialReferenceSystem,
            &ZdiGeodataSet::setSpatialReferenceSystem);
        // The declared class is the wide ZdiGeoObject, so a composite may be geometry or a
        // feature. SetMember lets the adapter decide by the actual object: geometry is counted,
        // since features may hold it too, and the rest is owned. Treating geometry as plainly
        // owned would delete it under its other holders.
        f.template list<ZdiGeoObject, K::SetMember>("refComposites", o,
                                                    &ZdiGeodataSet::numComposites,
                                                    &ZdiGeodataSet::getComposite,
                                                    &ZdiGeodataSet::addComposite);
        f.template list<ZdiSpatialObject, K::SetMember>("refMetaObjects", o,
                                                        &ZdiGeodataSet::numMetaObjects,
                                                        &ZdiGeodataSet::getMetaObject,
                                                        &ZdiGeodataSet::addMetaObject);
    }
    template <class F>
    static void children(F& f, ZdiGeodataSet* o)
    {
        // Composites come before meta objects, as in refs(). With three composites and one meta
        // object the children are the three composites followed by the meta object.
        f.list(o, &ZdiGeodataSet::numComposites, &ZdiGeodataSet::getComposite);
        f.list(o, &ZdiGeodataSet::numMetaObjects, &ZdiGeodataSet::getMetaObject);
    }
};

// An edge points at its nodes without owning or nesting them, so edges that meet can name the same
// node. The two calls take the same classes, so exchanged accessors would still compile and would
// turn the edge around.
template <>
struct Own<ZdiEdge> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiEdge* o)
    {
        f.template single<ZdiNode, K::Shared>("refStartNode", o, &ZdiEdge::getStartNode,
                                              &ZdiEdge::setStartNode);
        f.template single<ZdiNode, K::Shared>("refEndNode", o, &ZdiEdge::getEndNode,
                                              &ZdiEdge::setEndNode);
    }
};

// The path owns its ZdiCurveDirection entries, not the curves: each entry in turn holds its curve
// as Counted. The order of the entries is the course of the path, and appendCurve adds at the end,
// so the references must be processed from first to last.
template <>
struct Own<ZdiPath> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiPath* o)
    {
        f.template list<ZdiCurveDirection, K::Owned>("refCurves", o, &ZdiPath::numCurves,
                                                     &ZdiPath::getCurve, &ZdiPath::appendCurve);
    }
    template <class F>
    static void children(F& f, ZdiPath* o)
    {
        f.list(o, &ZdiPath::numCurves, &ZdiPath::getCurve);
    }
};

// Built like ZdiPath. Since Signed is stored on the entry and the curve is only counted, two
// boundaries can share one curve and run through it in different senses, each with an entry of its
// own.
template <>
struct Own<ZdiBoundary> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiBoundary* o)
    {
        f.template list<ZdiCurveDirection, K::Owned>("refCurves", o, &ZdiBoundary::numCurves,
                                                     &ZdiBoundary::getCurve,
                                                     &ZdiBoundary::appendCurve);
    }
    template <class F>
    static void children(F& f, ZdiBoundary* o)
    {
        f.list(o, &ZdiBoundary::numCurves, &ZdiBoundary::getCurve);
    }
};

template <>
struct Own<ZdiCurveSegment> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiCurveSegment* o)
    {
        f.template single<ZdiCurveShape, K::Owned>("refShape", o, &ZdiCurveSegment::getShape,
                                                   &ZdiCurveSegment::setShape);
    }
    template <class F>
    static void children(F& f, ZdiCurveSegment* o)
    {
        // The getter's result goes to child() as it is. Where a holder has no shape and the getter
        // gives null, it is the adapter that has to leave the element out; the same goes for the
        // other child() calls below.
        f.child(o->getShape());
    }
};

// Same pattern as ZdiCurveSegment, with a ZdiSurfaceShape. The surface is the single owner of its
// shape, so a shape must not be attached to a second surface.
template <>
struct Own<ZdiGeometrySurface> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiGeometrySurface* o)
    {
        f.template single<ZdiSurfaceShape, K::Owned>("refShape", o, &ZdiGeometrySurface::getShape,
                                                     &ZdiGeometrySurface::setShape);
    }
    template <class F>
    static void children(F& f, ZdiGeometrySurface* o)
    {
        f.child(o->getShape());
    }
};

// The target is declared as ZdiPosition, the general class, and the adapter sees the pointer with
// that type. Which levels make up the element depends on the actual class of the position.
template <>
struct Own<ZdiSinglePoint> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSinglePoint* o)
    {
        f.template single<ZdiPosition, K::Owned>("refPosition", o, &ZdiSinglePoint::getPosition,
                                                 &ZdiSinglePoint::setPosition);
    }
    template <class F>
    static void children(F& f, ZdiSinglePoint* o)
    {
        f.child(o->getPosition());
    }
};

// The points are nested although they are only counted: a point may have other holders besides
// this one. Compare the spatials of ZdiFeature, which are counted as well but are not children.
template <>
struct Own<ZdiMultiPoint> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiMultiPoint* o)
    {
        f.template list<ZdiSinglePoint, K::Counted>("refPoints", o, &ZdiMultiPoint::numPoints,
                                                    &ZdiMultiPoint::getPoint,
                                                    &ZdiMultiPoint::addPoint);
    }
    template <class F>
    static void children(F& f, ZdiMultiPoint* o)
    {
        f.list(o, &ZdiMultiPoint::numPoints, &ZdiMultiPoint::getPoint);
    }
};

// Exterior and interiors are counted and not nested, so a simple surface can be used by several
// complex surfaces. The exterior is a single reference under its own name, which keeps it apart
// from the interiors even though the class is the same.
template <>
struct Own<ZdiComplexSurface> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiComplexSurface* o)
    {
        f.template single<ZdiSimpleSurface, K::Counted>("refExterior", o,
                                                        &ZdiComplexSurface::getExterior,
                                                        &ZdiComplexSurface::setExterior);
        f.template list<ZdiSimpleSurface, K::Counted>("refInteriors", o,
                                                      &ZdiComplexSurface::numInteriors,
                                                      &ZdiComplexSurface::getInterior,
                                                      &ZdiComplexSurface::addInterior);
    }
};

// Pairs a counted curve with the sense in which it is used. The curve is not a child, so the same
// curve can be named by several entries without its element being repeated. The attribute name
// starts with a capital S and must stay so, as XML names are case-sensitive.
template <>
struct Own<ZdiCurveDirection> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCurveDirection* o)
    {
        f.boolean("Signed", o, &ZdiCurveDirection::isSigned, &ZdiCurveDirection::setSigned);
    }
    template <class F>
    static void refs(F& f, ZdiCurveDirection* o)
    {
        f.template single<ZdiCurve, K::Counted>("refCurve", o, &ZdiCurveDirection::getCurve,
                                                &ZdiCurveDirection::setCurve);
    }
};

template <>
struct Own<ZdiCoordinateReferenceSystem> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCoordinateReferenceSystem* o)
    {
        f.int32("coordsys", o, &ZdiCoordinateReferenceSystem::getCoordsys,
                &ZdiCoordinateReferenceSystem::setCoordsys);
    }
};

// Shapes and positions

template <>
struct Own<ZdiPosition> : NoOwn {
    template <class F>
    static void values(F& f, ZdiPosition* o)
    {
        f.real("x", o, &ZdiPosition::getX, &ZdiPosition::setX);
        f.real("y", o, &ZdiPosition::getY, &ZdiPosition::setY);
    }
};

template <>
struct Own<ZdiPosition3D> : NoOwn {
    // Gives z alone, since x and y belong to the ZdiPosition level. Naming them here again would
    // put them on the element twice.
    template <class F>
    static void values(F& f, ZdiPosition3D* o)
    {
        f.real("z", o, &ZdiPosition3D::getZ, &ZdiPosition3D::setZ);
    }
};

// The order of the positions is the shape of the line, so references, children and appendPosition
// must all keep it. For the positions (0,0), (1,0), (1,1), the second reference and the second
// child element are both (1,0); exchanging two of them would draw another line.
template <>
struct Own<ZdiPolyline> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiPolyline* o)
    {
        f.template list<ZdiPosition, K::Owned>("refPositions", o, &ZdiPolyline::numPositions,
                                               &ZdiPolyline::getPosition,
                                               &ZdiPolyline::appendPosition);
    }
    template <class F>
    static void children(F& f, ZdiPolyline* o)
    {
        f.list(o, &ZdiPolyline::numPositions, &ZdiPolyline::getPosition);
    }
};

// Three positions of one class, told apart by the reference name only. A getter paired with the
// setter of another position would compile and move the points on reading, so each line must use
// matching accessors. The children repeat the order start, mid, end.
template <>
struct Own<ZdiArc> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiArc* o)
    {
        f.template single<ZdiPosition, K::Owned>("refStartPosition", o, &ZdiArc::getStartPosition,
                                                 &ZdiArc::setStartPosition);
        f.template single<ZdiPosition, K::Owned>("refMidPosition", o, &ZdiArc::getMidPosition,
                                                 &ZdiArc::setMidPosition);
        f.template single<ZdiPosition, K::Owned>("refEndPosition", o, &ZdiArc::getEndPosition,
                                                 &ZdiArc::setEndPosition);
    }
    template <class F>
    static void children(F& f, ZdiArc* o)
    {
        f.child(o->getStartPosition());
        f.child(o->getMidPosition());
        f.child(o->getEndPosition());
    }
};

template <>
struct Own<ZdiPolygon> : NoOwn {
    // The boundary is owned but queued, not nested: it follows as a queued element.
    template <class F>
    static void refs(F& f, ZdiPolygon* o)
    {
        // There is no children() in this level, so the empty one of NoOwn applies and the boundary
        // reaches the file through this reference alone. It is still Owned: the polygon deletes
        // it.
        f.template single<ZdiPolyline, K::Owned>("refBoundary", o, &ZdiPolygon::getBoundary,
                                                 &ZdiPolygon::setBoundary);
    }
};

// The corners are declared as ZdiPosition2D, where arcs and circles take any ZdiPosition. They run
// from lower left by lower right and upper right to upper left, in refs() and children() alike.
// All four share one class, so a mix-up of corners is not caught by the compiler.
template <>
struct Own<ZdiRectangle> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiRectangle* o)
    {
        f.template single<ZdiPosition2D, K::Owned>("refLowerLeft", o, &ZdiRectangle::getLowerLeft,
                                                   &ZdiRectangle::setLowerLeft);
        f.template single<ZdiPosition2D, K::Owned>(
            "refLowerRight", o, &ZdiRectangle::getLowerRight, &ZdiRectangle::setLowerRight);
        f.template single<ZdiPosition2D, K::Owned>(
            "refUpperRight", o, &ZdiRectangle::getUpperRight, &ZdiRectangle::setUpperRight);
        f.template single<ZdiPosition2D, K::Owned>("refUpperLeft", o, &ZdiRectangle::getUpperLeft,
                                                   &ZdiRectangle::setUpperLeft);
    }
    template <class F>
    static void children(F& f, ZdiRectangle* o)
    {
        f.child(o->getLowerLeft());
        f.child(o->getLowerRight());
        f.child(o->getUpperRight());
        f.child(o->getUpperLeft());
    }
};

// The radius is a plain value on the circle's own element, while the centre is a position object:
// owned, referred to and nested.
template <>
struct Own<ZdiCircle> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCircle* o)
    {
        f.real("radius", o, &ZdiCircle::getRadius, &ZdiCircle::setRadius);
    }
    template <class F>
    static void refs(F& f, ZdiCircle* o)
    {
        f.template single<ZdiPosition, K::Owned>("refCenter", o, &ZdiCircle::getCenter,
                                                 &ZdiCircle::setCenter);
    }
    template <class F>
    static void children(F& f, ZdiCircle* o)
    {
        f.child(o->getCenter());
    }
};

// One table for the two position classes that carry attributes. P must be the class itself,
// because the accessors are taken as members of P. Attributes come before the ZdiKP object in both
// functions, and both are owned by the position.
template <class P>
struct OwnPositionAttributes : NoOwn {
    template <class F>
    static void refs(F& f, P* o)
    {
        f.template list<ZdiAttribute, K::Owned>("refAttributes", o, &P::numAttributes,
                                                &P::getAttribute, &P::addAttribute);
        f.template single<ZdiKP, K::Owned>("refKP", o, &P::getKP, &P::setKP);
    }
    template <class F>
    static void children(F& f, P* o)
    {
        f.list(o, &P::numAttributes, &P::getAttribute);
        f.child(o->getKP());
    }
};

// Empty on purpose of the language rules: the inherited table is used only because this
// specialisation names it. Without it the primary template would match, and the attributes of this
// class would be skipped without an error.
template <>
struct Own<ZdiPosition2DWAttributes> : OwnPositionAttributes<ZdiPosition2DWAttributes> {
};

template <>
struct Own<ZdiPosition3DWAttributes> : OwnPositionAttributes<ZdiPosition3DWAttributes> {
};

template <>
struct Own<ZdiKP> : NoOwn {
    template <class F>
    static void values(F& f, ZdiKP* o)
    {
        f.int32("code", o, &ZdiKP::getCode, &ZdiKP::setCode);
    }
};

// Attribute values

template <>
struct Own<ZdiAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiAttribute* o)
    {
        // Goes through text() and not escapedText(), as do the attribute values below. The two
        // calls encode characters differently in the file, so changing one for the other changes
        // how existing files are read.
        f.text("name", o, &ZdiAttribute::getName, &ZdiAttribute::setName);
    }
    template <class F>
    static void refs(F& f, ZdiAttribute* o)
    {
        // Shared, since many attributes have the same type and ZdiAttributeTypeRegistry owns the
        // attribute types.
        f.template single<ZdiAttributeType, K::Shared>(
            "refAttributeType", o, &ZdiAttribute::getAttributeType, &ZdiAttribute::setAttributeType);
    }
};

// The elements are declared as ZdiSingleAttribute. The name refAttributes also occurs in
// ZdiStructAttribute and in the positions with attributes, but with ZdiAttribute as target, so the
// name alone does not tell the class of the targets; the holder's level does.
template <>
struct Own<ZdiListAttribute> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiListAttribute* o)
    {
        f.template list<ZdiSingleAttribute, K::Owned>("refAttributes", o,
                                                      &ZdiListAttribute::numAttributes,
                                                      &ZdiListAttribute::getAttribute,
                                                      &ZdiListAttribute::addAttribute);
    }
    template <class F>
    static void children(F& f, ZdiListAttribute* o)
    {
        f.list(o, &ZdiListAttribute::numAttributes, &ZdiListAttribute::getAttribute);
    }
};

// Members are declared as ZdiAttribute, the class on which the attribute levels build, rather than
// the ZdiSingleAttribute of a list. The struct owns them and nests them in member order.
template <>
struct Own<ZdiStructAttribute> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiStructAttribute* o)
    {
        f.template list<ZdiAttribute, K::Owned>("refAttributes", o,
                                                &ZdiStructAttribute::numAttributes,
                                                &ZdiStructAttribute::getAttribute,
                                                &ZdiStructAttribute::addAttribute);
    }
    template <class F>
    static void children(F& f, ZdiStructAttribute* o)
    {
        f.list(o, &ZdiStructAttribute::numAttributes, &ZdiStructAttribute::getAttribute);
    }
};

template <>
struct Own<ZdiDateAttribute> : NoOwn {
    // The date is handed over as the number the object holds. Any conversion to calendar terms
    // would have to be done outside this table.
    template <class F>
    static void values(F& f, ZdiDateAttribute* o)
    {
        f.int32("value", o, &ZdiDateAttribute::getValue, &ZdiDateAttribute::setValue);
    }
};

template <>
struct Own<ZdiTimeAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiTimeAttribute* o)
    {
        f.int32("value", o, &ZdiTimeAttribute::getValue, &ZdiTimeAttribute::setValue);
    }
};

template <>
struct Own<ZdiDateTimeAttribute> : NoOwn {
    // Needs the 64-bit call, unlike the date and the time. A number such as 3000000000 fits here,
    // but is above 2147483647, the largest that int32 can hold.
    template <class F>
    static void values(F& f, ZdiDateTimeAttribute* o)
    {
        f.int64("value", o, &ZdiDateTimeAttribute::getValue, &ZdiDateTimeAttribute::setValue);
    }
};

// Uses the same text() call as ZdiStringAttribute, so the adapter has to cope with the string type
// of both getters and setters.
template <>
struct Own<ZdiWStringAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiWStringAttribute* o)
    {
        f.text("value", o, &ZdiWStringAttribute::getValue, &ZdiWStringAttribute::setValue);
    }
};

template <>
struct Own<ZdiStringAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiStringAttribute* o)
    {
        f.text("value", o, &ZdiStringAttribute::getValue, &ZdiStringAttribute::setValue);
    }
};

// Adds the locale only. The string itself is not part of this level, so it must come from a base
// level.
template <>
struct Own<ZdiLocalizedStringAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiLocalizedStringAttribute* o)
    {
        f.text("locale", o, &ZdiLocalizedStringAttribute::getLocale,
               &ZdiLocalizedStringAttribute::setLocale);
    }
};

template <>
struct Own<ZdiRealAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiRealAttribute* o)
    {
        f.real("value", o, &ZdiRealAttribute::getValue, &ZdiRealAttribute::setValue);
    }
};

template <>
struct Own<ZdiIntegerAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiIntegerAttribute* o)
    {
        f.int32("value", o, &ZdiIntegerAttribute::getValue, &ZdiIntegerAttribute::setValue);
    }
};

template <>
struct Own<ZdiInteger64Attribute> : NoOwn {
    // The attribute is named value as in ZdiIntegerAttribute, but is read at 64 bits. Using int32
    // here would not hold numbers beyond 2147483647.
    template <class F>
    static void values(F& f, ZdiInteger64Attribute* o)
    {
        f.int64("value", o, &ZdiInteger64Attribute::getValue, &ZdiInteger64Attribute::setValue);
    }
};

template <>
struct Own<ZdiCharAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCharAttribute* o)
    {
        f.character("value", o, &ZdiCharAttribute::getValue, &ZdiCharAttribute::setValue);
    }
};

template <>
struct Own<ZdiBoolAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiBoolAttribute* o)
    {
        f.boolean("value", o, &ZdiBoolAttribute::getValue, &ZdiBoolAttribute::setValue);
    }
};

template <>
struct Own<ZdiBlobAttribute> : NoOwn {
    template <class F>
    static void values(F& f, ZdiBlobAttribute* o)
    {
        // As with the UUID, no accessors are given: the adapter's blob() has to know how to get
        // the bytes from a ZdiBlobAttribute and how to put them back.
        f.blob("blob", o);
    }
};

// Types, attribute types, code types and role types

template <>
struct Own<ZdiType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiType* o)
    {
        // Both texts use the escaped form, which has to match what the peer reads and writes. With
        // text() instead, a special character in a name would come out in another form than the
        // peer expects.
        f.escapedText("name", o, &ZdiType::getName, &ZdiType::setName);
        f.escapedText("description", o, &ZdiType::getDescription, &ZdiType::setDescription);
    }
};

template <>
struct Own<ZdiSpatialObjectType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiSpatialObjectType* o)
    {
        f.boolean("meta", o, &ZdiSpatialObjectType::isMeta, &ZdiSpatialObjectType::setMeta);
    }
    template <class F>
    static void refs(F& f, ZdiSpatialObjectType* o)
    {
        // Shared, because ZdiAttributeTypeRegistry owns the attribute types and several object
        // types can list the same one. This reference does not pass the final flag that the role
        // types pass below, and neither does any other list in these tables.
        f.template list<ZdiAttributeType, K::Shared>("refAttributeTypes", o,
                                                     &ZdiSpatialObjectType::numAttributeTypes,
                                                     &ZdiSpatialObjectType::getAttributeType,
                                                     &ZdiSpatialObjectType::addAttributeType);
        // The role types, which the type owns, only where there are any.
        f.template list<ZdiRoleType, K::Owned>(
            "refRoleTypes", o, &ZdiSpatialObjectType::numRoleTypes,
            &ZdiSpatialObjectType::getRoleType, &ZdiSpatialObjectType::addRoleType, true);
    }
    template <class F>
    static void children(F& f, ZdiSpatialObjectType* o)
    {
        f.list(o, &ZdiSpatialObjectType::numRoleTypes, &ZdiSpatialObjectType::getRoleType);
    }
};

// The spatial types are Shared: ZdiSpatialPropertyTypeRegistry owns and nests them, and feature
// types just refer to them. The attribute types of a feature type are not named here; they belong
// to the ZdiSpatialObjectType level.
template <>
struct Own<ZdiFeatureType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiFeatureType* o)
    {
        f.int32("build", o, &ZdiFeatureType::getBuild, &ZdiFeatureType::setBuild);
    }
    template <class F>
    static void refs(F& f, ZdiFeatureType* o)
    {
        f.template list<ZdiSpatialPropertyType, K::Shared>(
            "refSpatialTypes", o, &ZdiFeatureType::numSpatialTypes, &ZdiFeatureType::getSpatialType,
            &ZdiFeatureType::addSpatialType);
    }
};

template <>
struct Own<ZdiAttributeType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiAttributeType* o)
    {
        // Minimum and maximum are passed as they are, without a check that one is below the other.
        // The name that follows can be inherited: if a type has none and its default type has "A",
        // then "A" is written, and a reader that passes it to setZOZOName makes it the type's own.
        f.boolean("readOnly", o, &ZdiAttributeType::isReadOnly, &ZdiAttributeType::setReadOnly);
        f.int32("multiplicityMin", o, &ZdiAttributeType::getMultiplicityMin,
                &ZdiAttributeType::setMultiplicityMin);
        f.int32("multiplicityMax", o, &ZdiAttributeType::getMultiplicityMax,
                &ZdiAttributeType::setMultiplicityMax);
        // With the default type's name when the type has none of its own.
        f.escapedText("ZOZOname", o, &ZdiAttributeType::getZOZOName, &ZdiAttributeType::setZOZOName);
    }
    template <class F>
    static void refs(F& f, ZdiAttributeType* o)
    {
        // The attribute is called refAttributeType, but its target is the default type, an object
        // of the same class as the holder. It is Shared because the registry owns the default
        // types in a list of their own.
        f.template single<ZdiAttributeType, K::Shared>("refAttributeType", o,
                                                       &ZdiAttributeType::getDefaultAttributeType,
                                                       &ZdiAttributeType::setDefaultAttributeType);
    }
};

// The element type of the list is called refSingleAttributeType, which keeps it apart from
// refAttributeType, the default type named by the ZdiAttributeType level.
template <>
struct Own<ZdiListAttributeType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiListAttributeType* o)
    {
        f.template single<ZdiSingleAttributeType, K::Shared>(
            "refSingleAttributeType", o, &ZdiListAttributeType::getAttributeType,
            &ZdiListAttributeType::setAttributeType);
    }
};

// The constraint is the root of a tree that this type owns. Only the root is named here; the nodes
// below it follow through ZdiConstraintOperator.
template <>
struct Own<ZdiPrimitiveAttributeType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiPrimitiveAttributeType* o)
    {
        f.template single<ZdiConstraintNode, K::Owned>("refConstraint", o,
                                                       &ZdiPrimitiveAttributeType::getConstraint,
                                                       &ZdiPrimitiveAttributeType::setConstraint);
    }
    template <class F>
    static void children(F& f, ZdiPrimitiveAttributeType* o)
    {
        f.child(o->getConstraint());
    }
};

// A struct type points at its member types and does not nest them, so several struct types can use
// one member type. The order of the list is the order in which the members are added again.
template <>
struct Own<ZdiStructAttributeType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiStructAttributeType* o)
    {
        f.template list<ZdiAttributeType, K::Shared>("refAttributeTypes", o,
                                                     &ZdiStructAttributeType::numAttributeTypes,
                                                     &ZdiStructAttributeType::getAttributeType,
                                                     &ZdiStructAttributeType::addAttributeType);
    }
};

template <>
struct Own<ZdiRealAttributeType> : NoOwn {
    // As with ZOZOname, the number can come from the default type. For a type without its own
    // number and a default of 2, the file gets 2, and passing that to setNumDecimals fixes it on
    // the type itself.
    template <class F>
    static void values(F& f, ZdiRealAttributeType* o)
    {
        // With the default type's number when the type has none of its own.
        f.int32("numDecimals", o, &ZdiRealAttributeType::getNumDecimals,
                &ZdiRealAttributeType::setNumDecimals);
    }
};

// Counts the codes directly in the container, so that codes held elsewhere do not slip into the
// list. std::as_const makes the call go to the const code_types(), so counting cannot go through a
// variant that may change the object. The result is cast to int because that is the type returned
// as the count.
inline int numOwnCodeTypes(ZdiCodeListAttributeType* o)
{
    return static_cast<int>(std::as_const(*o).code_types().size());
}

// Looks up one code in the container that numOwnCodeTypes counts, so the two must keep using the
// same one. The pointer is borrowed; the code list stays the owner.
inline ZdiCodeType* ownCodeType(ZdiCodeListAttributeType* o, std::uint32_t index)
{
    const auto& codes = std::as_const(*o).code_types();
    // An index past the end gives null instead of reading outside the container. With three codes,
    // 0 to 2 give a code and 3 gives null; a -1 converted to the unsigned index becomes 4294967295
    // and gives null too.
    return index < codes.size() ? codes[index] : nullptr;
}

template <>
struct Own<ZdiCodeListAttributeType> : NoOwn {
    // The code list's own codes only; they are queued, not nested.
    template <class F>
    static void refs(F& f, ZdiCodeListAttributeType* o)
    {
        // Count and getter are free functions while the adder is a member function, so the adapter
        // must be able to call both forms, as std::invoke does.
        f.template list<ZdiCodeType, K::Owned>("refCodeTypes", o, &numOwnCodeTypes,
                                               &ownCodeType,
                                               &ZdiCodeListAttributeType::addCodeType);
    }
};

// Stands by itself with its own name, and has a definition where ZdiType has a description. The
// value is a text even if it looks like a number, so "01" and "1" remain different codes.
template <>
struct Own<ZdiCodeType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCodeType* o)
    {
        f.escapedText("name", o, &ZdiCodeType::getName, &ZdiCodeType::setName);
        f.escapedText("definition", o, &ZdiCodeType::getDefinition, &ZdiCodeType::setDefinition);
        f.escapedText("value", o, &ZdiCodeType::getValue, &ZdiCodeType::setValue);
    }
};

// Turns the enumerator into its number for int32(), as the table has no call for enumerations. The
// file thus holds the number and not the name, so renumbering ZDI::AssociationType would change
// the meaning of existing files.
inline std::int32_t associationOf(ZdiRoleType* o)
{
    return static_cast<std::int32_t>(o->getAssociationType());
}

// The inverse of associationOf: an enumerator written as 2 comes back as the enumerator whose
// number is 2. The cast itself does not look the number up among the enumerators.
inline void setAssociation(ZdiRoleType* o, std::int32_t value)
{
    o->setAssociationType(static_cast<ZDI::AssociationType>(value));
}

template <>
struct Own<ZdiRoleType> : NoOwn {
    template <class F>
    static void values(F& f, ZdiRoleType* o)
    {
        f.int32("multiplicityMin", o, &ZdiRoleType::getMultiplicityMin,
                &ZdiRoleType::setMultiplicityMin);
        f.int32("multiplicityMax", o, &ZdiRoleType::getMultiplicityMax,
                &ZdiRoleType::setMultiplicityMax);
        f.boolean("navigable", o, &ZdiRoleType::getNavigable, &ZdiRoleType::setNavigable);
        f.int32("associationType", o, &associationOf, &setAssociation);
        f.escapedText("stereotype", o, &ZdiRoleType::getStereotype, &ZdiRoleType::setStereotype);
    }
    template <class F>
    static void refs(F& f, ZdiRoleType* o)
    {
        // Only referred to, never nested: a role type is itself a child of an object type, and two
        // object types whose roles target each other would otherwise nest in each other without
        // end.
        f.template single<ZdiSpatialObjectType, K::Shared>(
            "refTargetType", o, &ZdiRoleType::getTargetType, &ZdiRoleType::setTargetType);
    }
};

// Registries, feature-type groups and constraints

template <>
struct Own<ZdiTypeRegistry> : NoOwn {
    template <class F>
    static void values(F& f, ZdiTypeRegistry* o)
    {
        // Name, major and minor are separate attributes, and the version parts are numbers. The
        // name goes through text(), while the name of a ZdiType is escaped.
        f.text("name", o, &ZdiTypeRegistry::getName, &ZdiTypeRegistry::setName);
        f.int32("major", o, &ZdiTypeRegistry::getMajor, &ZdiTypeRegistry::setMajor);
        f.int32("minor", o, &ZdiTypeRegistry::getMinor, &ZdiTypeRegistry::setMinor);
    }
};

// This registry is the owner of the spatial property types: it deletes them and nests their
// elements. The Shared references to them in ZdiFeatureType depend on it, so it must outlive the
// feature types that use them.
template <>
struct Own<ZdiSpatialPropertyTypeRegistry> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSpatialPropertyTypeRegistry* o)
    {
        f.template list<ZdiSpatialPropertyType, K::Owned>(
            "refSpatialPropertyTypes", o, &ZdiSpatialPropertyTypeRegistry::numSpatialPropertyTypes,
            &ZdiSpatialPropertyTypeRegistry::getSpatialPropertyType,
            &ZdiSpatialPropertyTypeRegistry::addSpatialPropertyType);
    }
    template <class F>
    static void children(F& f, ZdiSpatialPropertyTypeRegistry* o)
    {
        f.list(o, &ZdiSpatialPropertyTypeRegistry::numSpatialPropertyTypes,
               &ZdiSpatialPropertyTypeRegistry::getSpatialPropertyType);
    }
};

// Default types and other types are two owned lists of the same class. A type belongs in one of
// them only, since an entry in both would be owned twice and handed to the writer twice.
template <>
struct Own<ZdiAttributeTypeRegistry> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiAttributeTypeRegistry* o)
    {
        f.template list<ZdiAttributeType, K::Owned>(
            "refDefaultAttributeTypes", o, &ZdiAttributeTypeRegistry::numDefaultAttributeTypes,
            &ZdiAttributeTypeRegistry::getDefaultAttributeType,
            &ZdiAttributeTypeRegistry::addDefaultAttributeType);
        f.template list<ZdiAttributeType, K::Owned>("refAttributeTypes", o,
                                                    &ZdiAttributeTypeRegistry::numAttributeTypes,
                                                    &ZdiAttributeTypeRegistry::getAttributeType,
                                                    &ZdiAttributeTypeRegistry::addAttributeType);
    }
    template <class F>
    static void children(F& f, ZdiAttributeTypeRegistry* o)
    {
        // Default types come first, as in refs(). With two default types and five others, the
        // seven children start with the two defaults.
        f.list(o, &ZdiAttributeTypeRegistry::numDefaultAttributeTypes,
               &ZdiAttributeTypeRegistry::getDefaultAttributeType);
        f.list(o, &ZdiAttributeTypeRegistry::numAttributeTypes,
               &ZdiAttributeTypeRegistry::getAttributeType);
    }
};

template <>
struct Own<ZdiFeatureTypeRegistry> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiFeatureTypeRegistry* o)
    {
        f.template list<ZdiFeatureType, K::Owned>("refFeatureTypes", o,
                                                  &ZdiFeatureTypeRegistry::numFeatureTypes,
                                                  &ZdiFeatureTypeRegistry::getFeatureType,
                                                  &ZdiFeatureTypeRegistry::addFeatureType);
        f.template single<ZdiFeatureTypeGroup, K::Owned>(
            "refFeatureTypeGroup", o, &ZdiFeatureTypeRegistry::getFeatureTypeGroup,
            &ZdiFeatureTypeRegistry::setFeatureTypeGroup);
    }
    template <class F>
    static void children(F& f, ZdiFeatureTypeRegistry* o)
    {
        // The feature types come before the group tree, whose ZdiSingleFeatureTypeGroup nodes
        // refer to them, so in the file the element of a feature type precedes such a reference.
        // The tree has a single root, passed to child().
        f.list(o, &ZdiFeatureTypeRegistry::numFeatureTypes, &ZdiFeatureTypeRegistry::getFeatureType);
        f.child(o->getFeatureTypeGroup());
    }
};

// Owns one registry of each sort and nests all three. The standard goes through text() and the
// version through escapedText(); the choice is made for each attribute, and both directions use
// it, so it cannot be changed for one side alone.
template <>
struct Own<ZdiComposedTypeRegistry> : NoOwn {
    template <class F>
    static void values(F& f, ZdiComposedTypeRegistry* o)
    {
        f.text("standard", o, &ZdiComposedTypeRegistry::getStandard,
               &ZdiComposedTypeRegistry::setStandard);
        f.escapedText("version", o, &ZdiComposedTypeRegistry::getVersion,
                      &ZdiComposedTypeRegistry::setVersion);
    }
    template <class F>
    static void refs(F& f, ZdiComposedTypeRegistry* o)
    {
        f.template single<ZdiSpatialPropertyTypeRegistry, K::Owned>(
            "refSpatialPropertyTypeRegistry", o,
            &ZdiComposedTypeRegistry::getSpatialPropertyTypeRegistry,
            &ZdiComposedTypeRegistry::setSpatialPropertyTypeRegistry);
        f.template single<ZdiAttributeTypeRegistry, K::Owned>(
            "refAttributeTypeRegistry", o, &ZdiComposedTypeRegistry::getAttributeTypeRegistry,
            &ZdiComposedTypeRegistry::setAttributeTypeRegistry);
        f.template single<ZdiFeatureTypeRegistry, K::Owned>(
            "refFeatureTypeRegistry", o, &ZdiComposedTypeRegistry::getFeatureTypeRegistry,
            &ZdiComposedTypeRegistry::setFeatureTypeRegistry);
    }
    template <class F>
    static void children(F& f, ZdiComposedTypeRegistry* o)
    {
        // The feature types come last. They refer to spatial property types and attribute types,
        // whose registries are written before them in this order.
        f.child(o->getSpatialPropertyTypeRegistry());
        f.child(o->getAttributeTypeRegistry());
        f.child(o->getFeatureTypeRegistry());
    }
};

template <>
struct Own<ZdiFeatureTypeGroup> : NoOwn {
    template <class F>
    static void values(F& f, ZdiFeatureTypeGroup* o)
    {
        f.escapedText("name", o, &ZdiFeatureTypeGroup::getName, &ZdiFeatureTypeGroup::setName);
        f.escapedText("description", o, &ZdiFeatureTypeGroup::getDescription,
                      &ZdiFeatureTypeGroup::setDescription);
    }
};

// Points at its feature type without owning it, since ZdiFeatureTypeRegistry is the owner.
// Deleting a group therefore has to leave the feature type in place.
template <>
struct Own<ZdiSingleFeatureTypeGroup> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSingleFeatureTypeGroup* o)
    {
        f.template single<ZdiFeatureType, K::Shared>("refFeatureType", o,
                                                     &ZdiSingleFeatureTypeGroup::getFeatureType,
                                                     &ZdiSingleFeatureTypeGroup::setFeatureType);
    }
};

// Owns its subgroups, declared as the general ZdiFeatureTypeGroup, so a subgroup can be single or
// composed and the tree can have any depth. Being owned, a group can have one parent only.
template <>
struct Own<ZdiComposedFeatureTypeGroup> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiComposedFeatureTypeGroup* o)
    {
        f.template list<ZdiFeatureTypeGroup, K::Owned>(
            "refFeatureTypeGroups", o, &ZdiComposedFeatureTypeGroup::numFeatureTypeGroups,
            &ZdiComposedFeatureTypeGroup::getFeatureTypeGroup,
            &ZdiComposedFeatureTypeGroup::addFeatureTypeGroup);
    }
    template <class F>
    static void children(F& f, ZdiComposedFeatureTypeGroup* o)
    {
        f.list(o, &ZdiComposedFeatureTypeGroup::numFeatureTypeGroups,
               &ZdiComposedFeatureTypeGroup::getFeatureTypeGroup);
    }
};

// The right child comes before the left, in refs() and in children(). For an operator with A on
// the left and B on the right, B is handed over first and A second. The names keep the sides
// apart, so the order is no reason to exchange the accessors.
template <>
struct Own<ZdiConstraintOperator> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiConstraintOperator* o)
    {
        f.template single<ZdiConstraintNode, K::Owned>("refRightChild", o,
                                                       &ZdiConstraintOperator::getRightChild,
                                                       &ZdiConstraintOperator::setRightChild);
        f.template single<ZdiConstraintNode, K::Owned>("refLeftChild", o,
                                                       &ZdiConstraintOperator::getLeftChild,
                                                       &ZdiConstraintOperator::setLeftChild);
    }
    template <class F>
    static void children(F& f, ZdiConstraintOperator* o)
    {
        f.child(o->getRightChild());
        f.child(o->getLeftChild());
    }
};

// Holds the value to compare with as a ZdiPrimitiveAttribute object that the comparison owns and
// nests, so the value's own type decides how it is written. Only ignoreCase is a plain value of
// this level.
template <>
struct Own<ZdiConstraintComparison> : NoOwn {
    template <class F>
    static void values(F& f, ZdiConstraintComparison* o)
    {
        f.boolean("ignoreCase", o, &ZdiConstraintComparison::isIgnoreCase,
                  &ZdiConstraintComparison::setIgnoreCase);
    }
    template <class F>
    static void refs(F& f, ZdiConstraintComparison* o)
    {
        f.template single<ZdiPrimitiveAttribute, K::Owned>("refValue", o,
                                                           &ZdiConstraintComparison::getValue,
                                                           &ZdiConstraintComparison::setValue);
    }
    template <class F>
    static void children(F& f, ZdiConstraintComparison* o)
    {
        f.child(o->getValue());
    }
};

} // namespace zdixml
