// Metadata of a portion: attributes of the meta objects that the model server
// puts into a geodata set (portion count and size, resolutions, the
// transformation, lock keys, the vertical datum, the archive's area), found
// by their exact names.
#include <functional>

#include "FeatureMapper.h"
#include "FeatureMapperIntern.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiShape.h"
#include "ZdiPosition.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"

using gavlo::erKlasse;
using gavlo::vid;

namespace {

// The first attribute with exactly this name wins, and upper and lower case differ. A null object
// gives null, so callers can pass on an object they haven't tested.
const ZdiAttribute* finnAttributt(const ZdiGeoObject* objekt, std::string_view navn)
{
    if (!objekt)
        return nullptr;
    for (int i = 0; i < objekt->numAttributes(); ++i) {
        const ZdiAttribute* a = objekt->getAttribute(static_cast<uint32_t>(i));
        if (a && a->getName() == navn)
            return a;
    }
    return nullptr;
}

// Takes both integer classes and widens to 64 bits. A null attribute or one of another class gives
// false and leaves the output untouched, so the result of finnAttributt can be passed straight in.
bool heltall(const ZdiAttribute* a, int64_t* verdi)
{
    if (erKlasse(a, ZdiIntegerAttribute::classCode)) {
        *verdi = static_cast<const ZdiIntegerAttribute*>(a)->getValue();
        return true;
    }
    if (erKlasse(a, ZdiInteger64Attribute::classCode)) {
        *verdi = static_cast<const ZdiInteger64Attribute*>(a)->getValue();
        return true;
    }
    return false;
}

// Null and an attribute that isn't a string both give an empty text; a caller that must tell them
// apart tests the class first.
std::u16string tekst(const ZdiAttribute* a)
{
    return erKlasse(a, ZdiStringAttribute::classCode) ? vid(static_cast<const ZdiStringAttribute*>(a)->getValue())
                                                       : std::u16string();
}

// The attribute must not be null when a log is given, since its class code and class name are
// printed. Without a log the fault goes unreported here.
void feilArt(std::FILE* logg, std::u16string_view navn, std::u16string_view art, const ZdiAttribute* a)
{
    if (logg)
        UT_SkrivLinje(logg, UT_Fmt(u"Metadataegenskapen \"%s\" skal være %s, funnet: %lld \"%s\"", navn, art,
                                   static_cast<long long>(a->type_code()), vid(a->type_str())));
}

// A null set gives no calls and null entries are skipped. The function can't stop the walk, so a
// caller that wants the first hit has to remember that it has one.
template <class F>
void forHvertMetaobjekt(const ZdiGeodataSet* sett, F&& gjor)
{
    if (!sett)
        return;
    for (int i = 0; i < sett->numMetaObjects(); ++i)
        if (const ZdiSpatialObject* m = sett->getMetaObject(static_cast<uint32_t>(i)))
            gjor(*m);
}

} // namespace

// The first meta object with an integer portioncount decides. Without one the result is false and
// the output keeps the caller's value.
bool readPortionCount(const ZdiGeodataSet* sett, int32_t* antall)
{
    bool funnet = false;
    forHvertMetaobjekt(sett, [&](const ZdiSpatialObject& m) {
        int64_t v = 0;
        // Testing funnet first keeps a later meta object from overwriting the value, as the walk
        // goes on to the end.
        if (!funnet && heltall(finnAttributt(&m, "portioncount"), &v)) {
            *antall = static_cast<int32_t>(v);
            funnet = true;
        }
    });
    return funnet;
}

// A missing attribute is no fault: the default size is set first and the result is true. An
// attribute of the wrong class is logged and gives false, with the default still in the output.
bool readPortionSize(std::FILE* logg, const ZdiSpatialObject* objekt, int32_t* storrelse)
{
    *storrelse = FeatureMapper::kPortionSize;
    const ZdiAttribute* a = finnAttributt(objekt, "portionsize");
    if (!a)
        return true;
    int64_t v = 0;
    if (!heltall(a, &v)) {
        feilArt(logg, u"portionsize", u"ZdiIntegerAttribute", a);
        return false;
    }
    *storrelse = static_cast<int32_t>(v);
    return true;
}

// False covers both a missing attribute and one of the wrong class, but just the latter is logged.
// The output is written on success only, so a default set by the caller survives.
bool readRealMetadata(std::FILE* logg, const ZdiSpatialObject* objekt, double* verdi, const std::string& navn)
{
    const ZdiAttribute* a = finnAttributt(objekt, navn);
    if (!a)
        return false;
    if (!erKlasse(a, ZdiRealAttribute::classCode)) {
        feilArt(logg, vid(navn), u"ZdiRealAttribute", a);
        return false;
    }
    *verdi = static_cast<const ZdiRealAttribute*>(a)->getValue();
    return true;
}

// The four values may be spread over several meta objects, and when a name occurs twice the last
// one wins. A value that isn't found leaves its output as it was, so the caller must set the
// defaults beforehand.
void readTransformationInfo(const ZdiGeodataSet* sett, std::u16string* bibliotek, double* versjon, int32_t* fra,
                            int32_t* til)
{
    forHvertMetaobjekt(sett, [&](const ZdiSpatialObject& m) {
        // The class test does more than pick the type: without it, a missing or foreign attribute
        // would overwrite a library name already found with an empty text.
        if (const ZdiAttribute* a = finnAttributt(&m, "TransformationDll"); erKlasse(a, ZdiStringAttribute::classCode))
            *bibliotek = tekst(a);
        if (const ZdiAttribute* a = finnAttributt(&m, "TransformationVersion"); erKlasse(a, ZdiRealAttribute::classCode))
            *versjon = static_cast<const ZdiRealAttribute*>(a)->getValue();
        int64_t v = 0;
        if (heltall(finnAttributt(&m, "CoordinateSystemFrom"), &v))
            *fra = static_cast<int32_t>(v);
        if (heltall(finnAttributt(&m, "CoordinateSystemTo"), &v))
            *til = static_cast<int32_t>(v);
    });
}

// The result tells whether an integer UnLockKey was found. The other outputs may be filled even
// when it is false, and the date text is then replaced as well.
bool readLockInfo(const ZdiSpatialObject* objekt, int64_t* nokkel, std::u16string* bruker, int32_t* antall,
                  std::u16string* datoTid)
{
    if (!objekt)
        return false;
    bool funnet = false;
    // The attributes can come in any order, so date and time are gathered apart and joined after
    // the loop with the date first.
    std::u16string dato, tid;
    for (int i = 0; i < objekt->numAttributes(); ++i) {
        const ZdiAttribute* a = objekt->getAttribute(static_cast<uint32_t>(i));
        if (!a)
            continue;
        const std::string navn = a->getName();
        int64_t v = 0;
        if (navn == "UnLockKey" && heltall(a, &v)) {
            *nokkel = v;
            funnet = true;
        } else if (navn == "Username" || navn == "UserName") {
            *bruker = tekst(a);
        } else if (navn == "NumLockedFeatures" && heltall(a, &v)) {
            *antall = static_cast<int32_t>(v);
        } else if (navn == "Date" && erKlasse(a, ZdiDateAttribute::classCode)) {
            dato = FeatureMapper::dateAttributeText(static_cast<const ZdiDateAttribute*>(a));
        } else if (navn == "Time" && erKlasse(a, ZdiTimeAttribute::classCode)) {
            tid = FeatureMapper::timeAttributeText(static_cast<const ZdiTimeAttribute*>(a));
        }
    }
    *datoTid = dato + tid;
    return funnet;
}

// The last string attribute wins, and one of another class is logged without erasing an earlier
// value. An empty string counts as no datum, since the result is whether any text was left.
bool readVerticalDatum(std::FILE* logg, const ZdiGeodataSet* sett, std::u16string* verdi)
{
    verdi->clear();
    forHvertMetaobjekt(sett, [&](const ZdiSpatialObject& m) {
        const ZdiAttribute* a = finnAttributt(&m, "verticaldatum");
        if (!a)
            return;
        if (!erKlasse(a, ZdiStringAttribute::classCode))
            feilArt(logg, u"HØYDE-REF", u"ZdiStringAttribute", a);
        else
            *verdi = tekst(a);
    });
    return !verdi->empty();
}

// Gives the rectangle as a closed ring of five points: lower left, lower right, upper right, upper
// left and the first again. Lower left (0,0) and upper right (10,5) give (0,0), (10,0), (10,5),
// (0,5), (0,0).
bool readOracleArea(const ZdiSpatialObject* objekt, int32_t* koordsys, double ost[5], double nord[5])
{
    if (!finnAttributt(objekt, "OracleArea") || !erKlasse(objekt, ZdiGeometrySurface::classCode))
        return false;
    const auto* flate = static_cast<const ZdiGeometrySurface*>(objekt);
    const ZdiSurfaceShape* form = flate->getShape();
    if (!erKlasse(form, ZdiRectangle::classCode))
        return false;
    const auto* r = static_cast<const ZdiRectangle*>(form);
    const ZdiPosition2D* ll = r->getLowerLeft();
    const ZdiPosition2D* ur = r->getUpperRight();
    if (!ll || !ur)
        return false;
    // Without a coordinate reference system of this class the output keeps the caller's value, and
    // the area is still returned.
    if (const ZdiSpatialReferenceSystem* srs = flate->getSpatialReferenceSystem();
        erKlasse(srs, ZdiCoordinateReferenceSystem::classCode))
        *koordsys = static_cast<const ZdiCoordinateReferenceSystem*>(srs)->getCoordsys();
    // These two corners may be null; each coordinate is then taken from the two corners tested
    // above.
    const ZdiPosition2D* lr = r->getLowerRight();
    const ZdiPosition2D* ul = r->getUpperLeft();
    ost[0] = ll->getX();
    nord[0] = ll->getY();
    ost[1] = lr ? lr->getX() : ur->getX();
    nord[1] = lr ? lr->getY() : ll->getY();
    ost[2] = ur->getX();
    nord[2] = ur->getY();
    ost[3] = ul ? ul->getX() : ll->getX();
    nord[3] = ul ? ul->getY() : ur->getY();
    ost[4] = ost[0];
    nord[4] = nord[0];
    return true;
}

// True as soon as one spatial is of a class built from other curves or rings. The classes are
// matched exactly, so a plain curve segment or point doesn't count.
bool hasCompositeSpatial(const ZdiFeature* objekt)
{
    if (!objekt)
        return false;
    for (int i = 0; i < objekt->numSpatials(); ++i) {
        const ZdiSpatialPropertyObject* s = objekt->getSpatial(static_cast<uint32_t>(i));
        if (erKlasse(s, ZdiPath::classCode) || erKlasse(s, ZdiComplexSurface::classCode) ||
            erKlasse(s, ZdiBoundary::classCode))
            return true;
    }
    return false;
}
