#pragma once
// DRGdmEncoding: rewrites the texts of a geo object (attribute names, string and
// code-list values, also those of positions) or of a type registry (names, ZOZO names,
// descriptions, code lists) from the suite's 8-bit character set (ISO 8859-10) into
// UTF-8, in place. Every text is converted once per call; converting an object that is
// UTF-8 already garbles its non-ASCII letters.
#include <set>
#include <string>
#include <vector>

class ZdiAttribute;
class ZdiAttributeType;
class ZdiCurveSegment;
class ZdiFeatureTypeGroup;
class ZdiGeoObject;
class ZdiSpatialPropertyObject;
class ZdiTypeRegistry;

class DRGdmEncoding {
public:
    DRGdmEncoding();
    virtual ~DRGdmEncoding();

    // A geodata set or a feature; anything else is left alone. A feature alone keeps the
    // texts of its positions: its curves may be shared with other features of its set,
    // and the set's conversion turns each of them once.
    void isoToUtf(ZdiGeoObject* object);
    void isoToUtfTypeRegistry(ZdiTypeRegistry* registry);

    static std::string convertString(const std::string& text);
    void convertAttribute(ZdiAttribute* attribute);
    void convertType(ZdiAttributeType* type);
    void convertFeatureTypeGroup(ZdiFeatureTypeGroup* group);

private:
    void gather(ZdiSpatialPropertyObject* spatial);
    // The position attributes of the gathered curve segments; empties the list.
    void convertSegments();

    std::vector<ZdiCurveSegment*> segments_;
    std::set<const ZdiAttributeType*> convertedTypes_;
};
