/*
 * Makes free-standing copies of features, so that an operation can change the copy and leave the
 * source alone. The feature is cloned first, then its spatials are swapped one by one for copies,
 * and last the attributes that must not follow along are stripped. Only a complex surface, and
 * only on request, goes through the recursive copy, which also duplicates the curves its
 * boundaries run along. Nothing is added to a geodata set or recorded in an action here;
 * deleteVector, for one, does both itself.
 */
#include "DRGdmEdit.h"

#include "DRGdmEditHelpers.h"
#include "ZdiAttribute.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

ZdiFeature* DRGdmEdit::clone(ZdiFeature* source, bool copySurfaceCurves)
{
    if (source == nullptr)
        return nullptr;
    ZdiFeature* copy = source->clone();
    attribute.deleteAttributeOfObject(copy, "IDENT$VERSJONID", 0);
    attribute.deleteAttributeOfObject(copy, "IDENT$LOKALID", 0);

    // The copy shares its source's geometry at first: every spatial gets its own.
    bool hasCurve = false;
    // hasCurve is taken from the spatial being replaced; it decides further down whether
    // OBJEKTKODE may stay.
    for (int i = 0; i < copy->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* spatial = copy->getSpatial(i);
        ZdiSpatialPropertyObject* replacement = nullptr;
        if (copySurfaceCurves && is<ZdiComplexSurface>(spatial))
            replacement = copySurfaceWithCurves(spatial);
        else
            replacement = static_cast<ZdiSpatialPropertyObject*>(spatial->clone());
        hasCurve = hasCurve || is<ZdiCurveSegment>(spatial);
        if (replacement != nullptr)
            copy->setSpatial(i, replacement);
    }

    if (attribute.findAttributeIn(copy, "NVDB-RO", 0) != nullptr)
        return copy;
    if (!hasCurve) {
        attribute.deleteAttributeOfObject(copy, "OBJEKTKODE", 0);
        return copy;
    }
    // A line-type object code ties the copy to its source's line.
    if (ZdiAttribute* code = attribute.findAttributeIn(copy, "OBJEKTKODE", 0)) {
        // The code goes only when text follows the prefix: "LINJE_7" is removed, a bare "LINJE_"
        // stays.
        const std::string text = attribute.valueToString(code);
        if (text.size() > 6 && text.compare(0, 6, "LINJE_") == 0)
            attribute.deleteAttributeOfObject(copy, "OBJEKTKODE", 0);
    }
    return copy;
}

// Recurses from surface to boundary to curve; points and curves end the recursion with a plain
// clone. Null means a kind that is not handled here.
ZdiSpatialPropertyObject* DRGdmEdit::copySurfaceWithCurves(ZdiSpatialPropertyObject* spatial)
{
    if (is<ZdiSinglePoint>(spatial) || is<ZdiCurveSegment>(spatial))
        return static_cast<ZdiSpatialPropertyObject*>(spatial->clone());
    if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        auto* copy = new ZdiComplexSurface(surface->getSpatialObjectType(),
                                           surface->getSpatialReferenceSystem(), nullptr);
        // Narrows a copy to the type setExterior and addInterior take.
        auto asSimple = [](ZdiSpatialPropertyObject* s) -> ZdiSimpleSurface* {
            if (is<ZdiBoundary>(s))
                return static_cast<ZdiBoundary*>(s);
            if (is<ZdiGeometrySurface>(s))
                return static_cast<ZdiGeometrySurface*>(s);
            if (s != nullptr)
                s->release(); // a kind a surface cannot hold
            return nullptr;
        };
        if (surface->getExterior() != nullptr)
            copy->setExterior(asSimple(copySurfaceWithCurves(surface->getExterior())));
        for (int i = 0; i < surface->numInteriors(); ++i)
            if (ZdiSimpleSurface* interior = asSimple(copySurfaceWithCurves(surface->getInterior(i))))
                copy->addInterior(interior);
        return copy;
    }
    if (auto* boundary = as<ZdiBoundary>(spatial)) {
        auto* copy = new ZdiBoundary(boundary->getSpatialObjectType(),
                                     boundary->getSpatialReferenceSystem());
        for (int i = 0; i < boundary->numCurves(); ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(i);
            // The new direction keeps the sign of the old one, so the copied boundary runs the
            // same way round over its own curves.
            auto* curve = static_cast<ZdiCurve*>(as<ZdiCurveSegment>(
                copySurfaceWithCurves(direction->getCurve())));
            copy->appendCurve(new ZdiCurveDirection(direction->isSigned(), curve));
        }
        return copy;
    }
    return nullptr;
}
