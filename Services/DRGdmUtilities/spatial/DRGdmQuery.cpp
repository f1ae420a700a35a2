/*
 * Decides which features meet a query and collects them, as clones in a new geodata set or as they
 * are in a feature set. checkWhere walks the predicate tree; a comparison goes on to
 * compareValues, which opens structs and lists until compareScalar picks a method by the type of
 * the feature's value, and that method picks a conversion by the type of the query's value. If the
 * feature lacks the attribute, compareDerived may work it out from geometry, feature codes or
 * positions. Pairs that cannot be compared are reported as conflicts and count as false.
 */
#include "DRGdmQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "DRGdmAttribute.h"
#include "DRGdmCalcKinds.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmMessages.h"
#include "DRGdmNames.h"
#include "DRGdmRelations.h"
#include "DRGdmText.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// ZdiComparison::getValue() is used as one of these without translation, so the numbers must not
// change. EQ to NE must also stay together, since range checks use them as the limits of the
// ordering operators.
enum Op : int { EQ = 0, GT = 1, LE = 2, LT = 3, GE = 4, NE = 5, LIKE = 6, DIV_BY = 7, NOT_DIV_BY = 8 };

// a op b for ordered values; LIKE and unknown operators never hold.
template <class T>
bool relate(T a, int op, T b)
{
    switch (op) {
    case EQ:
        // Equality is exact for reals too: a sum of 0.1 and 0.2 does not equal 0.3.
        return a == b;
    case GT:
        return a > b;
    case LE:
        return a <= b;
    case LT:
        return a < b;
    case GE:
        return a >= b;
    case NE:
        return a != b;
    default:
        return false;
    }
}

// DIV_BY and NOT_DIV_BY on the doubled operands as 32-bit integers. A divisor of 0
// divides nothing and is divided by nothing: both answer false.
bool divisible(std::int32_t a2, int op, std::int32_t b2)
{
    if (b2 == 0)
        return false;
    // Widened to 64 bits because the smallest 32-bit integer % -1 overflows. The doubling lets
    // halves take part: 7.5 by 2.5 becomes 15 % 5, which is 0, so it divides.
    const bool divides = static_cast<std::int64_t>(a2) % static_cast<std::int64_t>(b2) == 0;
    return op == DIV_BY ? divides : !divides;
}

// Keeps the low 32 bits, so large values wrap instead of stopping at the limit: 3000000000 becomes
// -1294967296.
std::int32_t low32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

std::int32_t doubledInt(std::int32_t v)
{
    return low32(2 * static_cast<std::int64_t>(v));
}

// Multiplied unsigned, because overflow of a signed product would be undefined.
std::int32_t doubledInt64(std::int64_t v)
{
    return low32(static_cast<std::int64_t>(static_cast<std::uint64_t>(v) * 2u));
}

// Keeps a resolution of one half: 2.75 doubles to 5.5 and is cut to 5.
std::int32_t doubledReal(double v)
{
    const double d = std::trunc(2.0 * v);
    // Written as a negation so that NaN lands here as well as values out of range, for which the
    // cast would be undefined. The resulting 0 divides nothing as a divisor, but as a dividend it
    // is divisible by everything except 0.
    if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(d);
}

bool isDiv(int op)
{
    return op == DIV_BY || op == NOT_DIV_BY;
}

// Ordering uses all 64 bits, while divisibility looks at the low 32 bits of the doubled values.
bool numberOp(std::int64_t a, int op, std::int64_t b)
{
    return isDiv(op) ? divisible(doubledInt64(a), op, doubledInt64(b)) : relate(a, op, b);
}

bool intOp(std::int32_t a, int op, std::int32_t b)
{
    return isDiv(op) ? divisible(doubledInt(a), op, doubledInt(b)) : relate(a, op, b);
}

bool realOp(double a, int op, double b)
{
    return isDiv(op) ? divisible(doubledReal(a), op, doubledReal(b)) : relate(a, op, b);
}

// 2 and 0 are the doubled forms of 1 and 0. Otherwise false orders before true.
bool boolOp(bool a, int op, bool b)
{
    return isDiv(op) ? divisible(a ? 2 : 0, op, b ? 2 : 0) : relate(static_cast<int>(a), op, static_cast<int>(b));
}

bool charOp(char a, int op, char b)
{
    return isDiv(op) ? divisible(doubledInt(a), op, doubledInt(b)) : relate(a, op, b);
}

// The first character alone decides: "Ja", "yes" and "10" are true, while "0", an empty text and a
// text with a leading blank are false.
bool textIsTrue(const std::string& text)
{
    return !text.empty() && std::string("JjYy1").find(text.front()) != std::string::npos;
}

bool isText(const ZdiBase* a)
{
    return is<ZdiStringAttribute>(a) || is<ZdiCodeListAttribute>(a) || is<ZdiWStringAttribute>(a);
}

// Must cover the same types as isText, since callers test with that first; any other type gives an
// empty text here.
std::string textOf(const ZdiBase* a)
{
    if (auto* s = as<ZdiStringAttribute>(a))
        return s->getValue();
    if (auto* c = as<ZdiCodeListAttribute>(a))
        return c->getValue();
    if (auto* w = as<ZdiWStringAttribute>(a))
        return w->getValue();
    return {};
}

// Lower case under the Western European rule (the counterpart of DRGdmText::upper).
unsigned char lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    // 0xD7 lies among the capitals but is no letter, so it stays as it is. The capital 0xC5
    // becomes 0xE5.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

// Returns false so that a comparison can report and answer in one statement. fault does the same
// but passes 20 in place of the first 0.
bool unknown(ZdiConflictSet* conflicts, const std::string& text)
{
    drgdm::addPlainConflict(conflicts, text, 0, 0, 0);
    return false;
}

bool fault(ZdiConflictSet* conflicts, const char* text)
{
    drgdm::addPlainConflict(conflicts, text, 20, 0, 0);
    return false;
}

// Flattens a type into the names of its leaves. Lists are peeled off and a struct adds its members
// but not its own name, so a list of structs with leaves A and B gives A and B.
void neededNames(ZdiAttributeType* type, std::vector<std::string>& names)
{
    while (auto* list = as<ZdiListAttributeType>(type))
        type = list->getAttributeType();
    if (type == nullptr)
        return;
    if (auto* s = as<ZdiStructAttributeType>(type)) {
        for (int i = 0; i < s->numAttributeTypes(); ++i)
            neededNames(s->getAttributeType(static_cast<std::uint32_t>(i)), names);
        return;
    }
    names.push_back(type->getZOZOName());
}

// The counterpart of neededNames for a value. A list is represented by its first element; an empty
// list provides nothing, so whatever was needed stays unmet.
void providedNames(ZdiAttribute* attribute, std::vector<std::string>& names)
{
    if (auto* list = as<ZdiListAttribute>(attribute)) {
        if (list->numAttributes() > 0)
            providedNames(list->getAttribute(0), names);
        return;
    }
    if (auto* s = as<ZdiStructAttribute>(attribute)) {
        for (int i = 0; i < s->numAttributes(); ++i)
            providedNames(s->getAttribute(static_cast<std::uint32_t>(i)), names);
        return;
    }
    if (attribute != nullptr)
        names.push_back(DRGdmAttribute().getZOZOName(attribute));
}

// Mirrors the operator when the operands change places: 5 < x becomes x > 5. EQ and NE read the
// same both ways.
int turned(int op)
{
    switch (op) {
    case GT:
        return LT;
    case LE:
        return GE;
    case LT:
        return GT;
    case GE:
        return LE;
    default:
        return op;
    }
}

// Area for a comparison: that of a surface, or that enclosed by a closed line. The caller must
// make sure that the feature has at least one spatial, as the first one is read unchecked.
double areaOf(ZdiFeature* feature)
{
    if (DRGdmIterateSpatial::isSurface(feature))
        return DRGDM::getArea(feature);
    ZdiSpatialObject* first = feature->getSpatial(0);
    if (auto* curve = as<ZdiCurveSegment>(first)) {
        auto* line = as<ZdiPolyline>(curve->getShape());
        if (line == nullptr || line->numPositions() == 0)
            return 0.0;
        const ZdiPosition* a = line->getPosition(0);
        const ZdiPosition* b = line->getPosition(static_cast<std::uint32_t>(line->numPositions() - 1));
        // A line counts as closed when its ends differ by less than 0.0001 in both X and Y. An
        // open line has area 0.
        if (a != nullptr && b != nullptr && std::fabs(a->getX() - b->getX()) < 1e-4 &&
            std::fabs(a->getY() - b->getY()) < 1e-4)
            return DRGDM::getArea(feature);
        return 0.0;
    }
    if (is<ZdiComplexSurface>(first) || is<ZdiGeometrySurface>(first) || is<ZdiBoundary>(first))
        return DRGDM::getArea(feature);
    return 0.0;
}

} // namespace

DRGdmQuery::DRGdmQuery() = default;

DRGdmQuery::~DRGdmQuery() = default;

// ---------------------------------------------------------------------------------------
// Selections and the whole query

ZdiGeodataSet* DRGdmQuery::queryGeodataSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    // The caller owns the returned set. Matching features are cloned into it, composites that are
    // not features are skipped, and a query without a where part takes every feature. A null query
    // or set gives null, not an empty set.
    if (query == nullptr || set == nullptr)
        return nullptr;
    auto result = std::make_unique<ZdiGeodataSet>(set->getTypeRegistry(), set->getSpatialReferenceSystem());
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature != nullptr && (query->getWhere() == nullptr || checkWhere(query->getWhere(), feature, conflicts)))
            result->addComposite(feature->clone());
    }
    return result.release();
}

// Selects as queryGeodataSet does, but puts the feature itself in the result and no clone. The
// caller owns the returned set.
ZdiFeatureSet* DRGdmQuery::queryFeatureSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts)
{
    if (query == nullptr || set == nullptr)
        return nullptr;
    auto result = std::make_unique<ZdiFeatureSet>();
    for (int i = 0; i < set->numComposites(); ++i) {
        auto* feature = as<ZdiFeature>(set->getComposite(static_cast<std::uint32_t>(i)));
        if (feature != nullptr && (query->getWhere() == nullptr || checkWhere(query->getWhere(), feature, conflicts)))
            result->addFeature(feature);
    }
    return result.release();
}

// Tests one feature, with each half of the query switched on by its own flag. Unlike the set
// queries, a missing query or feature counts as a match.
bool DRGdmQuery::checkQuery(bool useWhere, bool useSpatial, ZdiQuery* query, ZdiFeature* feature,
                            ZdiConflictSet* conflicts)
{
    if (query == nullptr || feature == nullptr)
        return true;
    bool result = true;
    if (useSpatial) {
        result = false;
        DRGdmRelations relations;
        // One related pair is enough, and both loops stop at the first. If the query has geometry
        // and the feature has none, no pair exists and the answer stays false.
        for (int q = 0; q < query->numSpatials() && !result; ++q) {
            ZdiSpatialPropertyObject* a = query->getSpatial(static_cast<std::uint32_t>(q));
            for (int f = 0; f < feature->numSpatials() && !result; ++f) {
                ZdiSpatialPropertyObject* b = feature->getSpatial(static_cast<std::uint32_t>(f));
                // A null on either side counts as a hit, so it cannot rule the feature out.
                result = a == nullptr || b == nullptr || relations.getRelation(a, 69, b);
            }
        }
        // A query without geometry sets no spatial condition.
        if (query->numSpatials() == 0)
            result = true;
    }
    // The predicate is evaluated only when the geometry has passed, so a feature outside the area
    // adds no conflicts from it.
    if (query->getWhere() != nullptr && result && useWhere)
        result = checkWhere(query->getWhere(), feature, conflicts);
    return result;
}

// ---------------------------------------------------------------------------------------
// Predicates

bool DRGdmQuery::checkWhere(ZdiPredicate* predicate, ZdiGeoObject* object, ZdiConflictSet* conflicts)
{
    // A missing predicate sets no condition. As the operand of a negation it therefore gives
    // false.
    if (predicate == nullptr)
        return true;
    if (auto* b = as<ZdiBooleanExpression>(predicate)) {
        // 0 is and, 1 is or, 2 is not. And and or stop as soon as the answer is known, so
        // conflicts from the second operand may not be reported.
        switch (b->getValue()) {
        case 0:
            return checkWhere(b->getFirst(), object, conflicts) && checkWhere(b->getSecond(), object, conflicts);
        case 1:
            return checkWhere(b->getFirst(), object, conflicts) || checkWhere(b->getSecond(), object, conflicts);
        case 2:
            // Only the first operand is used. A comparison that failed and was reported also
            // answers false, so negation turns it into a match.
            return !checkWhere(b->getFirst(), object, conflicts);
        default:
            return false;
        }
    }
    if (auto* c = as<ZdiComparison>(predicate))
        return checkComparison(c, object, conflicts);
    if (auto* a = as<ZdiAccessor>(predicate))
        return matchesFeatureType(a, object);
    if (auto* q = as<ZdiQueryAttributeType>(predicate))
        return hasAttribute(q, object);
    if (auto* id = as<ZdiQueryPersistentID>(predicate)) {
        auto* p = dynamic_cast<ZdiPersistentObject*>(object);
        return p != nullptr && p->getPersistentID() == id->getValue();
    }
    if (auto* uuids = as<ZdiQueryUUIDs>(predicate)) {
        auto* p = dynamic_cast<ZdiPersistentObject*>(object);
        if (p == nullptr)
            return false;
        const std::string uuid = p->getUUIDAsString();
        const auto& values = uuids->getValues();
        // The UUIDs are compared as exact text, so their form and letter case must be those of
        // getUUIDAsString.
        return std::find(values.begin(), values.end(), uuid) != values.end();
    }
    return fault(conflicts, "Unknown pPredicate in DRGdmQuery::checkWhere.");
}

// The type as text for objects without a type object: the value of OBJTYPE if present, else the
// first feature code in decimal, else empty.
std::string DRGdmQuery::typeText(ZdiGeoObject* object)
{
    DRGdmAttribute attributes;
    if (auto* text = as<ZdiStringAttribute>(attributes.findAttributeIn(object, "OBJTYPE", 0)))
        return text->getValue();
    const auto codes = attributes.getFeatureCodes(object);
    return codes.empty() ? std::string() : std::to_string(codes.front());
}

// Tells whether the object is of the feature type that the accessor names. Without a source any
// object fits. Otherwise the name must agree, ignoring case, and if both sides have geometry at
// least one spatial must fit one of the listed spatial types.
bool DRGdmQuery::matchesFeatureType(ZdiAccessor* accessor, ZdiGeoObject* object)
{
    ZdiFeatureType* source = accessor != nullptr ? accessor->getSource() : nullptr;
    if (source == nullptr)
        return true;
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    ZdiSpatialObjectType* type = spatial != nullptr ? spatial->getSpatialObjectType() : nullptr;
    // Without a type object only the text can be compared; an object that has none never matches.
    if (type == nullptr) {
        const std::string text = typeText(object);
        return !text.empty() && drgdm::equalNoCase(text, source->getName());
    }
    // A source without a name accepts any type name and leaves the decision to the spatial types.
    if (!source->getName().empty() && !drgdm::equalNoCase(source->getName(), type->getName()))
        return false;
    auto* feature = as<ZdiFeature>(object);
    const int spatials = feature != nullptr ? feature->numSpatials() : 0;
    if (source->numSpatialTypes() == 0 || spatials == 0)
        return true;
    const std::string firstClass = feature->getSpatial(0)->type_str();
    for (int i = 0; i < spatials; ++i) {
        ZdiSpatialObject* s = feature->getSpatial(static_cast<std::uint32_t>(i));
        ZdiSpatialObjectType* st = s->getSpatialObjectType();
        for (int k = 0; k < source->numSpatialTypes(); ++k) {
            ZdiSpatialPropertyType* t = source->getSpatialType(static_cast<std::uint32_t>(k));
            if (t == nullptr)
                continue;
            const bool match = st != nullptr ? st->type_code() == t->type_code() || st->getName() == t->getName()
                                             : t->type_str().find(firstClass) != std::string::npos;
            // A point type counts only when the feature has a single spatial. A surface that also
            // carries a point is thus not matched by its point alone.
            if (match && (spatials == 1 || !is<ZdiSinglePointType>(t)))
                return true;
        }
    }
    return false;
}

// Searches the object's own attributes and not the members of structs. The first with the name
// wins, ignoring case.
ZdiAttribute* DRGdmQuery::findQueriedAttribute(ZdiQueryAttributeType* operand, ZdiGeoObject* object)
{
    if (operand == nullptr || operand->getAttributeType() == nullptr || object == nullptr)
        return nullptr;
    const std::string name = operand->getAttributeType()->getZOZOName();
    DRGdmAttribute attributes;
    for (int i = 0; i < object->numAttributes(); ++i) {
        ZdiAttribute* a = object->getAttribute(static_cast<std::uint32_t>(i));
        if (a != nullptr && drgdm::equalNoCase(attributes.getZOZOName(a), name))
            return a;
    }
    return nullptr;
}

// True when the object has the attribute with every leaf that the queried type asks for; the
// values do not matter. Without an attribute type, the check of the feature type's name decides
// alone.
bool DRGdmQuery::hasAttribute(ZdiQueryAttributeType* operand, ZdiGeoObject* object)
{
    auto* spatial = dynamic_cast<ZdiSpatialObject*>(object);
    ZdiSpatialObjectType* type = spatial != nullptr ? spatial->getSpatialObjectType() : nullptr;
    if (operand->getSource() != nullptr && type != nullptr &&
        !drgdm::equalNoCase(operand->getSource()->getName(), type->getName()))
        return false;
    if (operand->getAttributeType() == nullptr)
        return true;
    ZdiAttribute* found = findQueriedAttribute(operand, object);
    if (found == nullptr)
        return false;
    std::vector<std::string> needed;
    neededNames(operand->getAttributeType(), needed);
    std::vector<std::string> provided;
    providedNames(found, provided);
    // Strikes out what is provided; anything left over is missing. Needing A and B when A and C
    // are provided leaves B, so the answer is false. Extra names do no harm, and here letter case
    // counts.
    for (const std::string& name : provided)
        needed.erase(std::remove(needed.begin(), needed.end(), name), needed.end());
    return needed.empty();
}

// ---------------------------------------------------------------------------------------
// Comparisons

bool DRGdmQuery::checkComparison(ZdiComparison* comparison, ZdiGeoObject* feature, ZdiConflictSet* conflicts)
{
    ZdiPrimitive* first = comparison->getValue1();
    ZdiPrimitive* second = comparison->getValue2();
    // An incomplete comparison sets no condition.
    if (first == nullptr || second == nullptr)
        return true;
    const int op = comparison->getValue();
    if (auto* attribute = as<ZdiQueryAttributeType>(first))
        if (auto* value = as<ZdiQueryValue>(second))
            return checkAttributeComparison(attribute, op, value, feature, conflicts);
    if (auto* value = as<ZdiQueryValue>(first)) {
        if (auto* attribute = as<ZdiQueryAttributeType>(second)) {
            // With the value on the left the operator has to be turned round. That works for the
            // six ordering operators; LIKE and the two divisions have no mirrored form and are
            // reported.
            if (op < EQ || op > NE)
                return fault(conflicts, "Unhandled Comparison type in DRGdmQuery::checkComparison.");
            return checkAttributeComparison(attribute, turned(op), value, feature, conflicts);
        }
    }
    // What remains is a pair of two attributes, two values or other operands, which is reported
    // and does not match.
    return fault(conflicts, "Unhandled Comparison in DRGdmQuery::checkComparison.");
}

bool DRGdmQuery::checkAttributeComparison(ZdiQueryAttributeType* operand, int op, ZdiQueryValue* valueOperand,
                                          ZdiGeoObject* feature, ZdiConflictSet* conflicts)
{
    if (!matchesFeatureType(operand, feature))
        return false;
    ZdiAttribute* value = valueOperand->getAttribute();
    if (value == nullptr)
        return false;
    // Blobs are not compared; the right feature type is enough.
    if (is<ZdiBlobAttribute>(value))
        return true;
    if (ZdiAttribute* found = findQueriedAttribute(operand, feature))
        return compareValues(found, op, value, conflicts);
    // A missing attribute differs from any value. This comes before the derived values, so NE
    // holds here without computing a length or an area.
    if (op == NE)
        return true;
    return compareDerived(operand, op, value, feature, conflicts);
}

// Stands in for attributes that the feature does not store. The name is put in upper case first,
// so the query may write it in any case. Names not listed here never match.
bool DRGdmQuery::compareDerived(ZdiQueryAttributeType* operand, int op, ZdiAttribute* value, ZdiGeoObject* object,
                                ZdiConflictSet* conflicts)
{
    if (operand->getAttributeType() == nullptr)
        return false;
    const std::string name = DRGdmText::toUpper(operand->getAttributeType()->getZOZOName());
    auto* feature = as<ZdiFeature>(object);
    // The string lies inside a text attribute, so both kinds of text are tried and one match is
    // enough.
    if (name == "STRENG")
        return compareTextAttribute("TEKST", object, op, value, conflicts) ||
               compareTextAttribute("EDIT-TEKST", object, op, value, conflicts);
    if (name == "LENGDE") {
        // Without geometry there is nothing to measure, and the condition counts as met.
        if (feature == nullptr || feature->numSpatials() == 0)
            return true;
        return compareReal(DRGDM::getLength(feature), op, value, conflicts);
    }
    if (name == "AREAL") {
        if (feature == nullptr || feature->numSpatials() == 0)
            return true;
        return compareReal(areaOf(feature), op, value, conflicts);
    }
    if (name == "TEMA") {
        // An object may have several feature codes, and one that satisfies the operator is enough.
        // With codes 1 and 5, "greater than 3" holds because of 5.
        for (std::int32_t code : DRGdmAttribute().getFeatureCodes(object))
            if (compareLong(code, op, value, conflicts))
                return true;
        return false;
    }
    if (name == "KVALITET") {
        if (feature == nullptr)
            return op == NE;
        // The quality is taken from the positions and handed over as a new attribute, which must
        // be deleted after the comparison.
        std::unique_ptr<ZdiAttribute> quality(DRGdmAttribute().getAttributeFromPosition(feature, "KVALITET", conflicts));
        if (quality == nullptr)
            return op == NE;
        return compareValues(quality.get(), op, value, conflicts);
    }
    return false;
}

// Compares the STRENG member of the named attribute, which may be one struct or a list of them; in
// a list one matching element is enough. An attribute of the wrong form, or without that member,
// does not match.
bool DRGdmQuery::compareTextAttribute(const std::string& name, ZdiGeoObject* object, int op, ZdiAttribute* value,
                                      ZdiConflictSet* conflicts)
{
    DRGdmAttribute attributes;
    ZdiAttribute* found = nullptr;
    for (int i = 0; i < object->numAttributes() && found == nullptr; ++i) {
        ZdiAttribute* a = object->getAttribute(static_cast<std::uint32_t>(i));
        if (a != nullptr && drgdm::equalNoCase(attributes.getZOZOName(a), name))
            found = a;
    }
    auto streng = [&](ZdiStructAttribute* s) -> ZdiAttribute* {
        for (int i = 0; i < s->numAttributes(); ++i) {
            ZdiAttribute* m = s->getAttribute(static_cast<std::uint32_t>(i));
            if (m != nullptr && attributes.getZOZOName(m) == "STRENG")
                return m;
        }
        return nullptr;
    };
    if (auto* list = as<ZdiListAttribute>(found)) {
        for (int i = 0; i < list->numAttributes(); ++i)
            if (auto* s = as<ZdiStructAttribute>(list->getAttribute(static_cast<std::uint32_t>(i))))
                if (ZdiAttribute* m = streng(s); m != nullptr && compareValues(m, op, value, conflicts))
                    return true;
        return false;
    }
    if (auto* s = as<ZdiStructAttribute>(found)) {
        ZdiAttribute* m = streng(s);
        return m != nullptr && compareValues(m, op, value, conflicts);
    }
    return false;
}

// Compares two attributes of any form. Two structs must agree in every member that the query
// gives; for lists one matching element or pair is enough. That holds for NE too: a list of 1 and
// 2 is "not equal to 1" because of the 2.
bool DRGdmQuery::compareValues(ZdiAttribute* attribute, int op, ZdiAttribute* value, ZdiConflictSet* conflicts)
{
    if (attribute == nullptr || value == nullptr)
        return false;
    auto* structA = as<ZdiStructAttribute>(attribute);
    auto* structV = as<ZdiStructAttribute>(value);
    if (structA != nullptr && structV != nullptr) {
        for (int i = 0; i < structV->numAttributes(); ++i) {
            ZdiAttribute* v = structV->getAttribute(static_cast<std::uint32_t>(i));
            ZdiAttribute* m = findMember(v->getAttributeType(), attribute);
            if (m == nullptr && v->getAttributeType() == nullptr) {
                // A member value without type is matched by its own name.
                DRGdmAttribute attributes;
                for (int k = 0; k < structA->numAttributes() && m == nullptr; ++k) {
                    ZdiAttribute* c = structA->getAttribute(static_cast<std::uint32_t>(k));
                    if (c != nullptr && drgdm::equalNoCase(attributes.getZOZOName(c), attributes.getZOZOName(v)))
                        m = c;
                }
            }
            // Members that the feature has but the query does not mention are ignored, and a query
            // struct without members always matches.
            if (m == nullptr || !compareValues(m, op, v, conflicts))
                return false;
        }
        return true;
    }
    auto* listA = as<ZdiListAttribute>(attribute);
    auto* listV = as<ZdiListAttribute>(value);
    if (listA != nullptr && listV != nullptr) {
        for (int i = 0; i < listA->numAttributes(); ++i)
            for (int k = 0; k < listV->numAttributes(); ++k)
                if (compareValues(listA->getAttribute(static_cast<std::uint32_t>(i)), op,
                                  listV->getAttribute(static_cast<std::uint32_t>(k)), conflicts))
                    return true;
        return false;
    }
    if (attribute->type_code() == value->type_code())
        return compareScalar(attribute, op, value, conflicts);
    // Reached when only one side is a list or the types differ. A list of structs against one
    // struct is opened here, and each element then goes through the struct rule above.
    if (listA != nullptr) {
        for (int i = 0; i < listA->numAttributes(); ++i)
            if (compareValues(listA->getAttribute(static_cast<std::uint32_t>(i)), op, value, conflicts))
                return true;
        return false;
    }
    if (listV != nullptr) {
        for (int k = 0; k < listV->numAttributes(); ++k)
            if (compareValues(attribute, op, listV->getAttribute(static_cast<std::uint32_t>(k)), conflicts))
                return true;
        return false;
    }
    return compareScalar(attribute, op, value, conflicts);
}

// Looks for the named type in the attribute itself and then depth first in its members. A list is
// returned whole under its own name, and its elements are not searched. Without a type the result
// is null, which compareValues meets by comparing names.
ZdiAttribute* DRGdmQuery::findMember(ZdiAttributeType* type, ZdiAttribute* attribute)
{
    if (type == nullptr || attribute == nullptr)
        return nullptr;
    DRGdmAttribute attributes;
    const bool same = drgdm::equalNoCase(attributes.getZOZOName(attribute), type->getZOZOName());
    if (is<ZdiListAttribute>(attribute))
        return same ? attribute : nullptr;
    if (auto* s = as<ZdiStructAttribute>(attribute)) {
        if (same)
            return attribute;
        if (is<ZdiStructAttributeType>(type))
            return nullptr;
        for (int i = 0; i < s->numAttributes(); ++i)
            if (ZdiAttribute* m = findMember(type, s->getAttribute(static_cast<std::uint32_t>(i))))
                return m;
        return nullptr;
    }
    return same ? attribute : nullptr;
}

// The type of the feature's value chooses the method, so the two sides are not interchangeable.
// Dates and times are compared as 32-bit numbers, a date with time as a 64-bit number.
bool DRGdmQuery::compareScalar(ZdiAttribute* a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts)
{
    if (auto* i = as<ZdiIntegerAttribute>(a))
        return compareInt(i->getValue(), op, value, conflicts);
    if (auto* d = as<ZdiDateAttribute>(a))
        return compareInt(d->getValue(), op, value, conflicts);
    if (auto* t = as<ZdiTimeAttribute>(a))
        return compareInt(t->getValue(), op, value, conflicts);
    if (auto* l = as<ZdiInteger64Attribute>(a))
        return compareInt64(l->getValue(), op, value, conflicts);
    if (auto* dt = as<ZdiDateTimeAttribute>(a))
        return compareInt64(dt->getValue(), op, value, conflicts);
    if (auto* r = as<ZdiRealAttribute>(a))
        return compareReal(r->getValue(), op, value, conflicts);
    if (isText(a))
        return compareText(textOf(a), op, value, conflicts);
    if (auto* b = as<ZdiBoolAttribute>(a))
        return compareBool(b->getValue(), op, value, conflicts);
    if (auto* c = as<ZdiCharAttribute>(a))
        return compareChar(c->getValue(), op, value, conflicts);
    return unknown(conflicts, "Attribute has unknown type_code. (" + a->type_str() + " )");
}

// Converts the query's value to suit a 32-bit number on the left. Against a real, the integer is
// widened, so 3 is less than 3.5.
bool DRGdmQuery::intComparison(std::int32_t a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts, const char* what)
{
    if (auto* i = as<ZdiIntegerAttribute>(v))
        return intOp(a, op, i->getValue());
    if (auto* r = as<ZdiRealAttribute>(v))
        return realOp(a, op, r->getValue());
    if (isText(v))
        return intOp(a, op, DRGdmText::leadingInt(textOf(v)));
    if (auto* t = as<ZdiTimeAttribute>(v))
        return intOp(a, op, t->getValue());
    if (auto* d = as<ZdiDateAttribute>(v))
        return intOp(a, op, d->getValue());
    // Only the date part takes part, so a date equals any time on the same day.
    if (auto* dt = as<ZdiDateTimeAttribute>(v))
        return intOp(a, op, dt->getDate());
    // Widened to 64 bits, so a large value on the right is not cut before it is ordered.
    if (auto* l = as<ZdiInteger64Attribute>(v))
        return numberOp(a, op, l->getValue());
    return unknown(conflicts, std::string("Attribute has unknown type_code.  Comparing ") + what + " and " +
                                  v->type_str());
}

bool DRGdmQuery::compareInt(std::int32_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts)
{
    return intComparison(a, op, value, conflicts, "int");
}

// Differs from compareInt only in the word used in the conflict text.
bool DRGdmQuery::compareLong(std::int32_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts)
{
    return intComparison(a, op, value, conflicts, "long");
}

bool DRGdmQuery::compareInt64(std::int64_t a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts)
{
    if (auto* i = as<ZdiIntegerAttribute>(v))
        return numberOp(a, op, i->getValue());
    if (isText(v))
        return numberOp(a, op, DRGdmText::leadingInt64(textOf(v)));
    // Makes room for six digits of time, so a date stands for the start of its day: the value 123
    // becomes 123000000. It is widened first, as the product would not fit 32 bits. A later time
    // on the same day is therefore greater than the date, unlike in intComparison.
    if (auto* d = as<ZdiDateAttribute>(v))
        return numberOp(a, op, static_cast<std::int64_t>(d->getValue()) * 1000000);
    if (auto* dt = as<ZdiDateTimeAttribute>(v))
        return numberOp(a, op, dt->getValue());
    if (auto* l = as<ZdiInteger64Attribute>(v))
        return numberOp(a, op, l->getValue());
    return unknown(conflicts, "Attribute has unknown type_code.  Comparing int64 and " + v->type_str());
}

// Takes a real or a text on the right. An integer there is reported and does not match, though
// intComparison accepts a real.
bool DRGdmQuery::compareReal(double a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts)
{
    if (auto* r = as<ZdiRealAttribute>(v))
        return realOp(a, op, r->getValue());
    if (isText(v))
        return realOp(a, op, DRGdmText::leadingDouble(textOf(v)));
    return unknown(conflicts, "Attribute has unknown type_code.  Comparing double and " + v->type_str());
}

bool DRGdmQuery::compareBool(bool a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts)
{
    if (auto* b = as<ZdiBoolAttribute>(v))
        return boolOp(a, op, b->getValue());
    // Any integer other than 0 counts as true.
    if (auto* i = as<ZdiIntegerAttribute>(v))
        return boolOp(a, op, i->getValue() != 0);
    if (is<ZdiStringAttribute>(v) || is<ZdiCodeListAttribute>(v))
        return boolOp(a, op, textIsTrue(textOf(v)));
    return unknown(conflicts, "Attribute has illegal type_code. Comparing bool and " + v->type_str() + ".");
}

bool DRGdmQuery::compareChar(char a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts)
{
    if (auto* c = as<ZdiCharAttribute>(v))
        return charOp(a, op, c->getValue());
    if (is<ZdiStringAttribute>(v) || is<ZdiCodeListAttribute>(v)) {
        // An empty text stands for the character 0.
        const std::string text = textOf(v);
        return charOp(a, op, text.empty() ? '\0' : text.front());
    }
    return unknown(conflicts, "Attribute has unknown type_code.  Comparing char and " + v->type_str());
}

// Converts the feature's text to the type of the query's value. As texts, "9" comes after "10",
// but against the integer 10 it is read as 9 and is less.
bool DRGdmQuery::compareText(const std::string& a, int op, ZdiAttribute* v, ZdiConflictSet* conflicts)
{
    // An empty text matches nothing, not even with NE. The test also makes sure that front() below
    // has a character to read.
    if (a.empty())
        return false;
    if (isText(v))
        return compareTexts(a, op, textOf(v));
    if (auto* i = as<ZdiIntegerAttribute>(v))
        return intOp(DRGdmText::leadingInt(a), op, i->getValue());
    if (auto* t = as<ZdiTimeAttribute>(v))
        return intOp(DRGdmText::leadingInt(a), op, t->getValue());
    if (auto* d = as<ZdiDateAttribute>(v))
        return intOp(DRGdmText::leadingInt(a), op, d->getValue());
    if (auto* l = as<ZdiInteger64Attribute>(v))
        return numberOp(DRGdmText::leadingInt64(a), op, l->getValue());
    if (auto* dt = as<ZdiDateTimeAttribute>(v))
        return numberOp(DRGdmText::leadingInt64(a), op, dt->getValue());
    if (auto* r = as<ZdiRealAttribute>(v))
        return realOp(DRGdmText::leadingDouble(a), op, r->getValue());
    if (auto* b = as<ZdiBoolAttribute>(v))
        return boolOp(textIsTrue(a), op, b->getValue());
    if (auto* c = as<ZdiCharAttribute>(v))
        return charOp(a.front(), op, c->getValue());
    return unknown(conflicts, "Attribute has unknown type_code.  Comparing string and " + v->type_str());
}

// Compares without regard to letter case. LIKE asks whether b occurs anywhere in a, with no
// wildcards: "Storgata" is like "gata".
bool DRGdmQuery::compareTexts(const std::string& a, int op, const std::string& b)
{
    if (op == LIKE) {
        // An empty b would be found in every text, so it is ruled out first.
        if (a.empty() || b.empty())
            return false;
        return DRGdmText::toUpper(a).find(DRGdmText::toUpper(b)) != std::string::npos;
    }
    // Divisibility has no meaning between two texts and does not match.
    if (op < EQ || op > NE)
        return false;
    int order = 0;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n && order == 0; ++i) {
        // Unsigned, so that letters above 127 sort after the plain ones and do not turn negative.
        const unsigned char x = lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = lower(static_cast<unsigned char>(b[i]));
        if (x != y)
            order = x < y ? -1 : 1;
    }
    // When one text begins with the other, the shorter comes first: "ab" against "abc" gives -1.
    if (order == 0 && a.size() != b.size())
        order = a.size() < b.size() ? -1 : 1;
    // The order is -1, 0 or 1, so relating it to 0 serves all six operators: for "ab" LT "abc" it
    // tests -1 < 0.
    return relate(order, op, 0);
}
