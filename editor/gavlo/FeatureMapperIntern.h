#pragma once
// What the FeatureMapper's source files share and nobody else needs: the exact
// class test of model objects, the text conversions between the model's 8-bit
// texts and the file base's wide texts, the walk over a file's groups and the
// walk over the boundary elements of a surface.
#include <cstdint>
#include <string>
#include <string_view>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "FeatureMapper.h"
#include "ZdiCurve.h"
#include "ZdiPoint.h"
#include "ZdiSurface.h"

class ZdiBase;

namespace gavlo {

// The object is of exactly that class (a subclass does not match); any model
// root.
template <class T>
bool erKlasse(const T* objekt, int64_t kode)
{
    return objekt && objekt->type_code() == kode;
}
// A point, curve or surface object.
inline bool erSpatial(const ZdiBase* objekt)
{
    if (!objekt)
        return false;
    switch (objekt->type_code()) {
    case ZdiSinglePoint::classCode:
    case ZdiMultiPoint::classCode:
    case ZdiCurveSegment::classCode:
    case ZdiPath::classCode:
    case ZdiComplexSurface::classCode:
    case ZdiGeometrySurface::classCode:
    case ZdiBoundary::classCode:
        return true;
    default:
        return false;
    }
}
std::u16string vid(const std::string& tekst);
std::string smal(std::u16string_view tekst);
std::u16string typenavn(const ZdiSpatialObjectType* type);

// Every element of every outer ring and island of the surfaces.
template <class F>
void forHvertElement(const CTirboGeometriMultiFlate& flater, F&& gjor)
{
    for (int64_t i = 0; i < flater.AntallElementer(); ++i) {
        const CTirboGeometriFlate* flate = flater.Flate(i);
        if (!flate)
            continue;
        for (int64_t j = 0; j < flate->Ytre()->AntallElementer(); ++j)
            gjor(*flate->Ytre()->Element(j));
        for (const auto& oy : flate->Oyer())
            for (int64_t j = 0; j < oy->AntallElementer(); ++j)
                gjor(*oy->Element(j));
    }
}

} // namespace gavlo

// Every live group of the mapper's data file after its head, in file order,
// until the function gives false.
template <class F>
void FeatureMapper::forHverGruppe(F&& gjor)
{
    if (!m_fil)
        return;
    LC_BGR bgr{m_fil, 0};
    while (m_base.LC_NextBgr(&bgr, false) && bgr.pFil == m_fil)
        if (!gjor(static_cast<const LC_BGR&>(bgr)))
            break;
}
