#pragma once
// Inside the library: what each level of a query-model class holds in the model XML files,
// told once for the writer and the reader (see XMLModelKit.h), and the level chain.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "XMLModelKit.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

// The level chain of every class in the files: each class's own base. LEVEL(Class, Below)
// for every class above the root, ROOT(Class) for the root, in the order of the visitor.
#define ZDI_QUERY_XML_LEVELS(LEVEL, ROOT)                      \
    LEVEL(ZdiAOIUpdateEvent, ZdiNotificationEvent)             \
    LEVEL(ZdiNotificationEvent, ZdiQueryBase)                  \
    LEVEL(ZdiFeatureUpdateEvent, ZdiNotificationEvent)         \
    LEVEL(ZdiTypeRegistryUpdateEvent, ZdiNotificationEvent)    \
    LEVEL(ZdiSpatialAreaUpdateEvent, ZdiNotificationEvent)     \
    LEVEL(ZdiErrorResult, ZdiResult)                           \
    LEVEL(ZdiGeodataResult, ZdiResult)                         \
    LEVEL(ZdiTypeRegistryResult, ZdiResult)                    \
    LEVEL(ZdiGeodataRequest, ZdiRequest)                       \
    LEVEL(ZdiNotificationID, ZdiQueryBase)                     \
    LEVEL(ZdiNotificationRequest, ZdiRequest)                  \
    LEVEL(ZdiTypeRegistryRequest, ZdiRequest)                  \
    LEVEL(ZdiShapeRequest, ZdiRequest)                         \
    LEVEL(ZdiAttributeRequest, ZdiRequest)                     \
    LEVEL(ZdiQuery, ZdiQueryBase)                              \
    LEVEL(ZdiRequest, ZdiQueryBase)                            \
    LEVEL(ZdiResult, ZdiQueryBase)                             \
    ROOT(ZdiQueryBase)                                         \
    LEVEL(ZdiConflictSet, ZdiQueryBase)                        \
    LEVEL(ZdiConflict, ZdiQueryBase)                           \
    LEVEL(ZdiPredicate, ZdiQueryBase)                          \
    LEVEL(ZdiBooleanExpression, ZdiPredicate)                  \
    LEVEL(ZdiStatement, ZdiPredicate)                          \
    LEVEL(ZdiComparison, ZdiStatement)                         \
    LEVEL(ZdiPrimitive, ZdiStatement)                          \
    LEVEL(ZdiAccessor, ZdiPrimitive)                           \
    LEVEL(ZdiQueryValue, ZdiPrimitive)                         \
    LEVEL(ZdiQueryShape, ZdiPrimitive)                         \
    LEVEL(ZdiSpatialOperator, ZdiAccessor)                     \
    LEVEL(ZdiRelationship, ZdiAccessor)                        \
    LEVEL(ZdiQueryAttributeType, ZdiAccessor)                  \
    LEVEL(ZdiQueryPersistentID, ZdiPrimitive)                  \
    LEVEL(ZdiQueryPersistentIDs, ZdiPrimitive)                 \
    LEVEL(ZdiQueryUUIDs, ZdiPrimitive)                         \
    LEVEL(ZdiUserReferenceSystem, ZdiQueryBase)

// The two cached binary data classes have no visit operation and are written as their
// bases; files of earlier builds hold elements of their own, which are still read.
#define ZDI_QUERY_XML_READ_ONLY_LEVELS(LEVEL)                  \
    LEVEL(ZdiCachedBinaryDataRequest, ZdiGeodataRequest)       \
    LEVEL(ZdiCachedBinaryDataResult, ZdiResult)

namespace zdiqueryxml {

using H = XMLHold;

struct NoOwn {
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

template <class C>
struct Own : NoOwn {
};

// Hexadecimal digits of bytes, and back; false for text of another form.
inline std::string hexOf(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0xF]);
    }
    return text;
}

inline bool bytesOf(std::string_view text, std::string& bytes)
{
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

// The words of a text, split at white space.
inline std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && xmlIsBlank(static_cast<unsigned char>(text[i])))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !xmlIsBlank(static_cast<unsigned char>(text[i])))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Notification events

template <>
struct Own<ZdiAOIUpdateEvent> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiAOIUpdateEvent* o)
    {
        XMLKIT_SINGLE(f, ZdiQuery, "refAOI", H::Shared, o, &ZdiAOIUpdateEvent::getAOI,
                      &ZdiAOIUpdateEvent::setAOI);
    }
};

template <>
struct Own<ZdiSpatialAreaUpdateEvent> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiSpatialAreaUpdateEvent* o)
    {
        XMLKIT_SINGLE(f, ZdiRectangle, "refRectangle", H::Shared, o,
                      &ZdiSpatialAreaUpdateEvent::getRectangle,
                      &ZdiSpatialAreaUpdateEvent::setRectangle);
    }
};

// Results

template <>
struct Own<ZdiResult> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiResult* o)
    {
        XMLKIT_SINGLE(f, ZdiConflictSet, "refConflictSet", H::Owned, o, &ZdiResult::getConflictSet,
                      &ZdiResult::setConflictSet);
    }
    template <class F>
    static void children(F& f, ZdiResult* o)
    {
        f.child(o->getConflictSet());
    }
};

template <>
struct Own<ZdiErrorResult> : NoOwn {
    template <class F>
    static void values(F& f, ZdiErrorResult* o)
    {
        f.text("errorMsg", o, &ZdiErrorResult::getErrorMsg, &ZdiErrorResult::setErrorMsg);
    }
};

template <>
struct Own<ZdiGeodataResult> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiGeodataResult* o)
    {
        XMLKIT_SINGLE(f, ZdiGeodataSet, "refGeodataSet", H::Shared, o,
                      &ZdiGeodataResult::getGeodataSet, &ZdiGeodataResult::setGeodataSet);
    }
};

template <>
struct Own<ZdiTypeRegistryResult> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiTypeRegistryResult* o)
    {
        XMLKIT_SINGLE(f, ZdiTypeRegistry, "refTypeRegistry", H::Shared, o,
                      &ZdiTypeRegistryResult::getTypeRegistry,
                      &ZdiTypeRegistryResult::setTypeRegistry);
    }
};

// The features of a cached binary data result as hexadecimal words ("-" for an empty
// one), and its three optional values, each empty while unset.
template <>
struct Own<ZdiCachedBinaryDataResult> : NoOwn {
    template <class F>
    static void values(F& f, ZdiCachedBinaryDataResult* o)
    {
        using R = ZdiCachedBinaryDataResult;
        f.custom(
            "portionSize", o,
            [](R* r) { return r->getPortionSize() ? std::to_string(*r->getPortionSize()) : ""; },
            [](R* r, const std::string& text, auto error) {
                std::int32_t value = 0;
                if (text.empty())
                    return;
                if (xmlParseInt32(text, value))
                    r->setPortionSize(value);
                else
                    error("\"" + text + "\" is not a whole number of 32 bits");
            });
        f.custom(
            "unLockKey", o,
            [](R* r) { return r->getUnLockKey() ? std::to_string(*r->getUnLockKey()) : ""; },
            [](R* r, const std::string& text, auto error) {
                std::int32_t value = 0;
                if (text.empty())
                    return;
                if (xmlParseInt32(text, value))
                    r->setUnLockKey(value);
                else
                    error("\"" + text + "\" is not a whole number of 32 bits");
            });
        f.custom(
            "lastPersistentId", o,
            [](R* r) {
                return r->getLastPersistentId() ? std::to_string(*r->getLastPersistentId()) : "";
            },
            [](R* r, const std::string& text, auto error) {
                std::int64_t value = 0;
                if (text.empty())
                    return;
                if (xmlParseInt64(text, value))
                    r->setLastPersistentId(value);
                else
                    error("\"" + text + "\" is not a whole number of 64 bits");
            });
        f.custom(
            "features", o,
            [](R* r) {
                std::string text;
                for (const std::string& feature : r->getFeatures())
                    text += (feature.empty() ? std::string("-") : hexOf(feature)) + " ";
                return text;
            },
            [](R* r, const std::string& text, auto error) {
                std::vector<std::string> features;
                for (const std::string_view word : words(text)) {
                    std::string bytes;
                    if (word != "-" && !bytesOf(word, bytes)) {
                        error("a feature of a cached binary data result is not in hexadecimal "
                              "digits");
                        return;
                    }
                    features.push_back(std::move(bytes));
                }
                r->setFeatures(std::move(features));
            });
    }
};

// Requests

template <>
struct Own<ZdiGeodataRequest> : NoOwn {
    template <class F>
    static void values(F& f, ZdiGeodataRequest* o)
    {
        f.boolean("readOnly", o, &ZdiGeodataRequest::isReadOnly, &ZdiGeodataRequest::setReadOnly);
    }
    template <class F>
    static void refs(F& f, ZdiGeodataRequest* o)
    {
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &ZdiGeodataRequest::getQuery,
                      &ZdiGeodataRequest::setQuery);
    }
    template <class F>
    static void children(F& f, ZdiGeodataRequest* o)
    {
        f.child(o->getQuery());
    }
};

template <>
struct Own<ZdiNotificationID> : NoOwn {
    template <class F>
    static void values(F& f, ZdiNotificationID* o)
    {
        f.int64("id", o, &ZdiNotificationID::getId, &ZdiNotificationID::setId);
    }
};

template <>
struct Own<ZdiNotificationRequest> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiNotificationRequest* o)
    {
        XMLKIT_SINGLE(f, ZdiNotificationID, "refNotificationID", H::Shared, o,
                      &ZdiNotificationRequest::getNotificationID,
                      &ZdiNotificationRequest::setNotificationID);
        XMLKIT_SINGLE(f, ZdiNotificationEvent, "refNotificationEvent", H::Shared, o,
                      &ZdiNotificationRequest::getNotificationEvent,
                      &ZdiNotificationRequest::setNotificationEvent);
    }
};

template <>
struct Own<ZdiTypeRegistryRequest> : NoOwn {
    template <class F>
    static void values(F& f, ZdiTypeRegistryRequest* o)
    {
        f.text("name", o, &ZdiTypeRegistryRequest::getName, &ZdiTypeRegistryRequest::setName);
        f.int32("version", o, &ZdiTypeRegistryRequest::getVersion,
                &ZdiTypeRegistryRequest::setVersion);
    }
};

template <>
struct Own<ZdiShapeRequest> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiShapeRequest* o)
    {
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &ZdiShapeRequest::getQuery,
                      &ZdiShapeRequest::setQuery);
    }
    template <class F>
    static void children(F& f, ZdiShapeRequest* o)
    {
        f.child(o->getQuery());
    }
};

template <>
struct Own<ZdiAttributeRequest> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiAttributeRequest* o)
    {
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &ZdiAttributeRequest::getQuery,
                      &ZdiAttributeRequest::setQuery);
    }
    template <class F>
    static void children(F& f, ZdiAttributeRequest* o)
    {
        f.child(o->getQuery());
    }
};

// Queries. The extent codes are written as signed 32-bit decimals followed by -1, the
// end of the list, as a peer reads them (the task codes are negative); the one code
// that would read as the end mark, 4294967295, is written unsigned. Either form reads
// back. A line end follows the attribute.

template <>
struct Own<ZdiQuery> : NoOwn {
    template <class F>
    static void values(F& f, ZdiQuery* o)
    {
        f.custom(
            "extents", o,
            [](ZdiQuery* q) {
                std::string text;
                for (int i = 0; i < q->numExtents(); ++i) {
                    const std::uint32_t e = q->getExtent(static_cast<std::uint32_t>(i));
                    text += (e == 0xFFFFFFFFu ? std::to_string(e) : std::to_string(static_cast<std::int32_t>(e))) + " ";
                }
                return text + "-1";
            },
            [](ZdiQuery* q, const std::string& text, auto error) {
                for (const std::string_view word : words(text)) {
                    std::int64_t value = 0;
                    if (!xmlParseInt64(word, value) || value < INT32_MIN || value > 0xFFFFFFFFll) {
                        error("\"" + std::string(word) + "\" is no extent code");
                        return;
                    }
                    if (value == -1)
                        return;
                    q->addExtent(static_cast<std::uint32_t>(value));
                }
            },
            true);
    }
    template <class F>
    static void refs(F& f, ZdiQuery* o)
    {
        XMLKIT_LIST(f, ZdiSpatialPropertyObject, "refSpatials", H::Counted, o, &ZdiQuery::numSpatials,
                    &ZdiQuery::getSpatial, &ZdiQuery::addSpatial);
        XMLKIT_SINGLE(f, ZdiPredicate, "refWhere", H::Owned, o, &ZdiQuery::getWhere,
                      &ZdiQuery::setWhere);
        XMLKIT_SINGLE(f, ZdiUserReferenceSystem, "refUserReferenceSystem", H::Owned, o,
                      &ZdiQuery::getUserReferenceSystem, &ZdiQuery::setUserReferenceSystem);
        // Not in the files of old writers: written only when there are meta objects.
        XMLKIT_OPTIONAL_LIST(f, ZdiSpatialObject, "refMetaObjects", H::Owned, o,
                             &ZdiQuery::numMetaObjects, &ZdiQuery::getMetaObject,
                             &ZdiQuery::addMetaObject);
    }
    template <class F>
    static void children(F& f, ZdiQuery* o)
    {
        f.list(o, &ZdiQuery::numSpatials, &ZdiQuery::getSpatial);
        f.child(o->getWhere());
        f.child(o->getUserReferenceSystem());
        f.list(o, &ZdiQuery::numMetaObjects, &ZdiQuery::getMetaObject);
    }
};

template <>
struct Own<ZdiUserReferenceSystem> : NoOwn {
    template <class F>
    static void values(F& f, ZdiUserReferenceSystem* o)
    {
        f.int32("coordsys", o, &ZdiUserReferenceSystem::getCoordsys,
                &ZdiUserReferenceSystem::setCoordsys);
    }
};

// Conflicts

template <>
struct Own<ZdiConflictSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiConflictSet* o)
    {
        XMLKIT_LIST(f, ZdiConflict, "refConflicts", H::Owned, o, &ZdiConflictSet::numConflicts,
                    &ZdiConflictSet::getConflict, &ZdiConflictSet::addConflict);
    }
    template <class F>
    static void children(F& f, ZdiConflictSet* o)
    {
        f.list(o, &ZdiConflictSet::numConflicts, &ZdiConflictSet::getConflict);
    }
};

template <>
struct Own<ZdiConflict> : NoOwn {
    template <class F>
    static void values(F& f, ZdiConflict* o)
    {
        f.text("description", o, &ZdiConflict::getDescription, &ZdiConflict::setDescription);
        f.int32("level", o, &ZdiConflict::getLevel, &ZdiConflict::setLevel);
        f.int32("eCode", o, &ZdiConflict::getECode, &ZdiConflict::setECode);
        f.int64("featureId", o, &ZdiConflict::getFeatureId, &ZdiConflict::setFeatureId);
        f.custom(
            "featureUuid", o, [](ZdiConflict* c) { return c->getUUIDAsString(); },
            [](ZdiConflict* c, const std::string& text, auto error) {
                try {
                    c->setUUID(text);
                } catch (const std::runtime_error&) {
                    error("\"" + text + "\" is not a UUID");
                }
            });
    }
    template <class F>
    static void refs(F& f, ZdiConflict* o)
    {
        XMLKIT_SINGLE(f, ZdiAttribute, "refAttribute", H::Owned, o, &ZdiConflict::getAttribute,
                      &ZdiConflict::setAttribute);
    }
    template <class F>
    static void children(F& f, ZdiConflict* o)
    {
        f.child(o->getAttribute());
    }
};

// Where clauses. The operator of a boolean expression, a comparison and a spatial
// operator is carried as its number ("value").

template <>
struct Own<ZdiBooleanExpression> : NoOwn {
    template <class F>
    static void values(F& f, ZdiBooleanExpression* o)
    {
        f.int32(
            "value", o, [](ZdiBooleanExpression* e) { return static_cast<std::int32_t>(e->getValue()); },
            [](ZdiBooleanExpression* e, std::int32_t v) { e->setValue(static_cast<booleanExpression>(v)); });
    }
    template <class F>
    static void refs(F& f, ZdiBooleanExpression* o)
    {
        XMLKIT_SINGLE(f, ZdiPredicate, "refFirst", H::Owned, o, &ZdiBooleanExpression::getFirst,
                      &ZdiBooleanExpression::setFirst);
        XMLKIT_SINGLE(f, ZdiPredicate, "refSecond", H::Owned, o, &ZdiBooleanExpression::getSecond,
                      &ZdiBooleanExpression::setSecond);
    }
    template <class F>
    static void children(F& f, ZdiBooleanExpression* o)
    {
        f.child(o->getFirst());
        f.child(o->getSecond());
    }
};

template <>
struct Own<ZdiComparison> : NoOwn {
    template <class F>
    static void values(F& f, ZdiComparison* o)
    {
        f.int32(
            "value", o, [](ZdiComparison* c) { return static_cast<std::int32_t>(c->getValue()); },
            [](ZdiComparison* c, std::int32_t v) { c->setValue(static_cast<ZsQuery::comparision>(v)); });
    }
    template <class F>
    static void refs(F& f, ZdiComparison* o)
    {
        XMLKIT_SINGLE(f, ZdiPrimitive, "refValue1", H::Owned, o, &ZdiComparison::getValue1,
                      &ZdiComparison::setValue1);
        XMLKIT_SINGLE(f, ZdiPrimitive, "refValue2", H::Owned, o, &ZdiComparison::getValue2,
                      &ZdiComparison::setValue2);
    }
    template <class F>
    static void children(F& f, ZdiComparison* o)
    {
        f.child(o->getValue1());
        f.child(o->getValue2());
    }
};

template <>
struct Own<ZdiAccessor> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiAccessor* o)
    {
        XMLKIT_SINGLE(f, ZdiFeatureType, "refSource", H::Owned, o, &ZdiAccessor::getSource,
                      &ZdiAccessor::setSource);
    }
    template <class F>
    static void children(F& f, ZdiAccessor* o)
    {
        f.child(o->getSource());
    }
};

template <>
struct Own<ZdiQueryValue> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiQueryValue* o)
    {
        XMLKIT_SINGLE(f, ZdiAttribute, "refAttribute", H::Owned, o, &ZdiQueryValue::getAttribute,
                      &ZdiQueryValue::setAttribute);
    }
    template <class F>
    static void children(F& f, ZdiQueryValue* o)
    {
        f.child(o->getAttribute());
    }
};

template <>
struct Own<ZdiQueryShape> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiQueryShape* o)
    {
        XMLKIT_SINGLE(f, ZdiShape, "refShape", H::Owned, o, &ZdiQueryShape::getShape,
                      &ZdiQueryShape::setShape);
    }
    template <class F>
    static void children(F& f, ZdiQueryShape* o)
    {
        f.child(o->getShape());
    }
};

template <>
struct Own<ZdiSpatialOperator> : NoOwn {
    template <class F>
    static void values(F& f, ZdiSpatialOperator* o)
    {
        f.int32(
            "value", o, [](ZdiSpatialOperator* s) { return static_cast<std::int32_t>(s->getValue()); },
            [](ZdiSpatialOperator* s, std::int32_t v) {
                s->setValue(static_cast<ZsQuery::spatialOperator>(v));
            });
    }
    template <class F>
    static void refs(F& f, ZdiSpatialOperator* o)
    {
        XMLKIT_SINGLE(f, ZdiFeatureType, "refTarget", H::Owned, o, &ZdiSpatialOperator::getTarget,
                      &ZdiSpatialOperator::setTarget);
    }
    template <class F>
    static void children(F& f, ZdiSpatialOperator* o)
    {
        f.child(o->getTarget());
    }
};

// The attribute type is written with the remaining objects (the type it names may be
// held by a registry of the file); the operand owns it, and its element and member types,
// from the end of the read on.
template <>
struct Own<ZdiQueryAttributeType> : NoOwn {
    template <class F>
    static void refs(F& f, ZdiQueryAttributeType* o)
    {
        XMLKIT_SINGLE(f, ZdiAttributeType, "refAttributeType", H::Owned, o,
                      &ZdiQueryAttributeType::getAttributeType,
                      &ZdiQueryAttributeType::setAttributeType);
    }
};

template <>
struct Own<ZdiQueryPersistentID> : NoOwn {
    template <class F>
    static void values(F& f, ZdiQueryPersistentID* o)
    {
        f.int64("value", o, &ZdiQueryPersistentID::getValue, &ZdiQueryPersistentID::setValue);
    }
};

// The identifiers joined by commas ("12,13,14").
template <>
struct Own<ZdiQueryPersistentIDs> : NoOwn {
    template <class F>
    static void values(F& f, ZdiQueryPersistentIDs* o)
    {
        f.custom(
            "value", o,
            [](ZdiQueryPersistentIDs* p) {
                std::string text;
                for (const std::int64_t id : p->getValues())
                    text += (text.empty() ? "" : ",") + std::to_string(id);
                return text;
            },
            [](ZdiQueryPersistentIDs* p, const std::string& text, auto error) {
                std::vector<std::int64_t> values;
                std::size_t start = 0;
                while (start <= text.size() && !text.empty()) {
                    std::size_t comma = text.find(',', start);
                    if (comma == std::string::npos)
                        comma = text.size();
                    std::int64_t value = 0;
                    const std::string piece = text.substr(start, comma - start);
                    if (xmlParseInt64(piece, value))
                        values.push_back(value);
                    else
                        error("\"" + piece + "\" is not a persistent identifier");
                    start = comma + 1;
                }
                p->setValues(std::move(values));
            });
    }
};

template <>
struct Own<ZdiQueryUUIDs> : NoOwn {
    template <class F>
    static void values(F& f, ZdiQueryUUIDs* o)
    {
        f.text("value", o, &ZdiQueryUUIDs::getStringValues, &ZdiQueryUUIDs::setStringValues);
    }
};

} // namespace zdiqueryxml
