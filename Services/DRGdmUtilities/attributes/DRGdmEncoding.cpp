/*
 * Rewrites the texts of features, geodata sets and type registries in place from an 8-bit Latin-6
 * set to UTF-8. The public entry points walk down the object trees, and convertString does the
 * work byte by byte. A text must pass through only once, since a second pass would read the UTF-8
 * bytes as single letters. Shared objects therefore need care: curve segments are gathered in
 * segments_ and converted after duplicates are removed, and attribute types already handled are
 * remembered in convertedTypes_.
 */
#include "DRGdmEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "DRGdmModel.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

using drgdm::as;

namespace {

// Code points of the bytes 0xA0 to 0xFF: ISO 8859-10, but for the suite's own three
// (0xD1 and 0xF1 are N with acute, 0xFF is y with diaeresis), so that a text comes back
// whole through the client libraries' 8-bit set and the file base's.
constexpr std::array<std::uint16_t, 96> latin6 = {
    0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7, // A0
    0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD, 0x016A, 0x014A, // A8
    0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7, // B0
    0x013C, 0x0111, 0x0161, 0x0167, 0x017E, 0x2015, 0x016B, 0x014B, // B8
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF, // C8
    0x00D0, 0x0143, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168, // D0
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, // D8
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF, // E8
    0x00F0, 0x0144, 0x014D, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0169, // F0
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF, // F8
};

// ASCII stays as it is and 0x80 to 0x9E become a question mark, which cannot be undone. From 0xA0
// on, the byte less 0xA0 is an index from 0 to 95, exactly the size of the table.
std::uint16_t codePoint(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    // The control range carries no letters; 0x9F is the Y with diaeresis of the
    // Windows code page, which data mislabelled as Latin-6 brings along.
    if (byte < 0x9F)
        return '?';
    if (byte == 0x9F)
        return 0x0178;
    return latin6[byte - 0xA0];
}

// Writes one to three bytes. 0x00E6 becomes C3 A6: the upper bits, 3, go into the first byte and
// the lower six, 0x26, into the second. Of the table's values only 0x2015 needs three bytes, E2 80
// 95. Sixteen bits never need a fourth.
void appendUtf8(std::string& out, std::uint16_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only the two position kinds that carry attributes are handled; other positions have no texts to
// convert.
void convertPositionAttributes(DRGdmEncoding& encoding, ZdiPosition* position)
{
    drgdm::Holder holder = drgdm::Holder::of(position);
    if (holder.kind() != drgdm::Holder::Kind::Position2D &&
        holder.kind() != drgdm::Holder::Kind::Position3D)
        return;
    for (int i = 0; i < holder.size(); ++i)
        encoding.convertAttribute(holder.get(i));
}

// A template because the types it serves are used only through these four name and description
// methods. There is no guard against a second call on the same object, so callers must see to
// that.
template <class T>
void convertNameAndDescription(T* object)
{
    object->setName(DRGdmEncoding::convertString(object->getName()));
    object->setDescription(DRGdmEncoding::convertString(object->getDescription()));
}

} // namespace

DRGdmEncoding::DRGdmEncoding() = default;

DRGdmEncoding::~DRGdmEncoding() = default;

// Not repeatable: the byte E6 becomes C3 A6, and a second pass would turn that into C3 83 C4 B6.
// Pure ASCII text comes through unchanged however often it is converted.
std::string DRGdmEncoding::convertString(const std::string& text)
{
    std::string out;
    // A guess at the growth that spares reallocations; the string still grows beyond it when many
    // letters need two bytes.
    out.reserve(text.size() + text.size() / 4);
    // The cast to unsigned char matters where char is signed: E6 would otherwise be negative and
    // fail the range tests of codePoint.
    for (const char c : text)
        appendUtf8(out, codePoint(static_cast<unsigned char>(c)));
    return out;
}

// Converts the name and then, depending on the kind, the elements, members or text value. For
// other kinds, such as integers, only the name changes.
void DRGdmEncoding::convertAttribute(ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return;
    if (!attribute->getName().empty())
        attribute->setName(convertString(attribute->getName()));
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        for (int i = 0; i < list->numAttributes(); ++i)
            convertAttribute(list->getAttribute(static_cast<std::uint32_t>(i)));
    } else if (auto* record = as<ZdiStructAttribute>(attribute)) {
        for (int i = 0; i < record->numAttributes(); ++i)
            convertAttribute(record->getAttribute(static_cast<std::uint32_t>(i)));
    } else if (auto* text = as<ZdiStringAttribute>(attribute)) {
        text->setValue(convertString(text->getValue()));
    } else if (auto* code = as<ZdiCodeListAttribute>(attribute)) {
        code->setValue(convertString(code->getValue()));
    }
}

// Follows paths, boundaries and surfaces down to their curve segments and only notes these in
// segments_. Converting on the spot would convert a boundary curve twice when two neighbouring
// surfaces refer to it.
void DRGdmEncoding::gather(ZdiSpatialPropertyObject* spatial)
{
    if (auto* segment = as<ZdiCurveSegment>(spatial)) {
        segments_.push_back(segment);
    } else if (auto* path = as<ZdiPath>(spatial)) {
        for (int i = 0; i < path->numCurves(); ++i) {
            if (ZdiCurveDirection* direction = path->getCurve(static_cast<std::uint32_t>(i)))
                gather(direction->getCurve());
        }
    } else if (auto* boundary = as<ZdiBoundary>(spatial)) {
        for (int i = 0; i < boundary->numCurves(); ++i) {
            if (ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i)))
                gather(direction->getCurve());
        }
    } else if (auto* surface = as<ZdiComplexSurface>(spatial)) {
        gather(surface->getExterior());
        for (int i = 0; i < surface->numInteriors(); ++i)
            gather(surface->getInterior(static_cast<std::uint32_t>(i)));
    }
}

// A single feature gets only its attributes converted. For a set, the set's own attributes, those
// of its features and finally those on the curve positions are converted.
void DRGdmEncoding::isoToUtf(ZdiGeoObject* object)
{
    if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numAttributes(); ++i)
            convertAttribute(feature->getAttribute(static_cast<std::uint32_t>(i)));
        return;
    }
    auto* set = as<ZdiGeodataSet>(object);
    if (set == nullptr)
        return;
    // Pointers from an earlier set must not be left, as they may no longer be valid.
    segments_.clear();
    for (int i = 0; i < set->numAttributes(); ++i)
        convertAttribute(set->getAttribute(static_cast<std::uint32_t>(i)));
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature == nullptr)
            continue;
        for (int j = 0; j < feature->numAttributes(); ++j)
            convertAttribute(feature->getAttribute(static_cast<std::uint32_t>(j)));
        for (int j = 0; j < feature->numSpatials(); ++j)
            gather(feature->getSpatial(static_cast<std::uint32_t>(j)));
    }
    // Must wait until the loop has visited the whole set, because only then are the duplicates
    // among the segments known.
    convertSegments();
}

void DRGdmEncoding::convertSegments()
{
    // A curve shared by several features is converted once.
    std::sort(segments_.begin(), segments_.end());
    // unique removes only equal neighbours, hence the sort by address before it. Segments gathered
    // as a, b, a are sorted to a, a, b and reduced to a, b.
    segments_.erase(std::unique(segments_.begin(), segments_.end()), segments_.end());
    for (ZdiCurveSegment* segment : segments_) {
        ZdiCurveShape* shape = segment->getShape();
        if (auto* line = as<ZdiPolyline>(shape)) {
            for (int i = 0; i < line->numPositions(); ++i)
                convertPositionAttributes(*this, line->getPosition(static_cast<std::uint32_t>(i)));
        } else if (auto* arc = as<ZdiArc>(shape)) {
            convertPositionAttributes(*this, arc->getStartPosition());
            convertPositionAttributes(*this, arc->getMidPosition());
            convertPositionAttributes(*this, arc->getEndPosition());
        }
    }
    // The pointers are borrowed from the set, so they are not kept beyond this call.
    segments_.clear();
}

// Converts a type with its item, member or code types. convertedTypes_ is not cleared here, so a
// type stays marked across registries handled by the same object. The mark is set before the
// recursion, which also ends it for types that refer back to themselves.
void DRGdmEncoding::convertType(ZdiAttributeType* type)
{
    // A type that several feature types or structs share is converted once.
    if (type == nullptr || !convertedTypes_.insert(type).second)
        return;
    const ZdiAttributeType* fallback = type->getDefaultAttributeType();
    // The qualified calls read name and description through ZdiType itself, bypassing overrides in
    // the attribute type classes.
    const std::string name = type->ZdiType::getName();
    const std::string zozo = type->getZOZOName();
    const std::string description = type->ZdiType::getDescription();
    if (fallback == nullptr) {
        type->setName(convertString(name));
        type->setZOZOName(convertString(zozo));
        type->setDescription(convertString(description));
    } else {
        // A text equal to that of the default type is not written, so the type gets no new text of
        // its own there. If the default type is already converted, this also keeps a text taken
        // over from it from being converted a second time.
        if (!name.empty() && name != fallback->getName())
            type->setName(convertString(name));
        if (!zozo.empty() && zozo != fallback->getZOZOName())
            type->setZOZOName(convertString(zozo));
        if (!description.empty() && description != fallback->getDescription())
            type->setDescription(convertString(description));
    }
    if (auto* list = as<ZdiListAttributeType>(type)) {
        convertType(list->getAttributeType());
        return;
    }
    if (auto* record = as<ZdiStructAttributeType>(type)) {
        for (int i = 0; i < record->numAttributeTypes(); ++i)
            convertType(record->getAttributeType(static_cast<std::uint32_t>(i)));
        return;
    }
    // The codes are converted only for a code list type without a default type.
    if (auto* codes = as<ZdiCodeListAttributeType>(type); codes != nullptr && fallback == nullptr) {
        for (int i = 0; i < codes->numCodeTypes(); ++i) {
            ZdiCodeType* code = codes->getCodeType(static_cast<std::uint32_t>(i));
            if (code == nullptr)
                continue;
            code->setName(convertString(code->getName()));
            if (!code->getDefinition().empty())
                code->setDefinition(convertString(code->getDefinition()));
            code->setValue(convertString(code->getValue()));
        }
    }
}

// Goes down through composed groups to their subgroups. Converted groups are not remembered as
// attribute types are, so a group should be reachable by one way only.
void DRGdmEncoding::convertFeatureTypeGroup(ZdiFeatureTypeGroup* group)
{
    if (group == nullptr)
        return;
    convertNameAndDescription(group);
    if (auto* composed = as<ZdiComposedFeatureTypeGroup>(group)) {
        for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
            convertFeatureTypeGroup(composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)));
    }
}

// Picks the conversion by the kind of registry. Names of registries, feature types and groups are
// converted again on a repeated call, so a registry should be passed in once.
void DRGdmEncoding::isoToUtfTypeRegistry(ZdiTypeRegistry* registry)
{
    if (registry == nullptr)
        return;
    registry->setName(convertString(registry->getName()));
    if (auto* spatial = as<ZdiSpatialPropertyTypeRegistry>(registry)) {
        for (int i = 0; i < spatial->numSpatialPropertyTypes(); ++i) {
            if (ZdiSpatialPropertyType* type = spatial->getSpatialPropertyType(static_cast<std::uint32_t>(i)))
                convertNameAndDescription(type);
        }
    } else if (auto* attributes = as<ZdiAttributeTypeRegistry>(registry)) {
        // Default types are handled like others and marked in convertedTypes_, so a feature type
        // that refers to the same object later does not convert it again.
        for (int i = 0; i < attributes->numDefaultAttributeTypes(); ++i)
            convertType(attributes->getDefaultAttributeType(static_cast<std::uint32_t>(i)));
    } else if (auto* features = as<ZdiFeatureTypeRegistry>(registry)) {
        for (int i = 0; i < features->numFeatureTypes(); ++i) {
            ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i));
            if (type == nullptr)
                continue;
            convertNameAndDescription(type);
            for (int j = 0; j < type->numAttributeTypes(); ++j)
                convertType(type->getAttributeType(static_cast<std::uint32_t>(j)));
        }
        if (ZdiFeatureTypeGroup* group = features->getFeatureTypeGroup()) {
            // The top group is converted here and its subgroups through convertFeatureTypeGroup,
            // so its own name and description are changed once.
            convertNameAndDescription(group);
            if (auto* composed = as<ZdiComposedFeatureTypeGroup>(group)) {
                for (int i = 0; i < composed->numFeatureTypeGroups(); ++i)
                    convertFeatureTypeGroup(composed->getFeatureTypeGroup(static_cast<std::uint32_t>(i)));
            }
        }
    } else if (auto* composed = as<ZdiComposedTypeRegistry>(registry)) {
        // Attribute types go first, so the default types are already converted when convertType
        // compares the feature types' attribute types with them.
        isoToUtfTypeRegistry(composed->getAttributeTypeRegistry());
        isoToUtfTypeRegistry(composed->getFeatureTypeRegistry());
        isoToUtfTypeRegistry(composed->getSpatialPropertyTypeRegistry());
    }
}
