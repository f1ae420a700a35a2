/*
 * Turns the elements of a query-model XML file into objects. The element name picks a creator, the
 * new object is entered under its identifier and accepts the visitor, and the visit method offers
 * each attribute to the levels of the class from the most derived one down to the root. Names
 * missing from the creator table go to the geodata reader of the same file or helper. References
 * that cannot be bound at once wait for performMethods, which has to run after the top element is
 * read and which ends by settling who owns the parts of types; accessors_ collects the operands
 * for that last step.
 */
#include "ZdvQueryXMLReadVisitor.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "QueryXMLFields.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvQueryXMLFactory.h"

QueryMethod::~QueryMethod() = default;

// Both functions get a bare address and cast it to ZdiQueryBase, so an object must be entered
// through a ZdiQueryBase pointer; an address taken from a derived pointer need not be the same.
// The static gives every call the same kind object.
const XMLObjectKind* XMLKindOf<ZdiQueryBase>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) { return "Zdi" + static_cast<const ZdiQueryBase*>(o)->type_str(); },
        [](void* o) { delete static_cast<ZdiQueryBase*>(o); }};
    return &kind;
}

namespace {


// Holds a plain function pointer, so that classes with different constructors can stand in one
// table.
struct Creator {
    ZdiQueryBase* (*make)();
};

// Each instance has the same signature whatever T is. T needs a constructor without arguments, and
// the object belongs to whoever calls.
template <class T>
ZdiQueryBase* create()
{
    return new T();
}

// The element names that make objects (the class name without its prefix). The request
// is abstract: its element makes nothing. A result element is what a cached binary data
// result is written as, the only one of the abstract result's classes so written.
const std::unordered_map<std::string, Creator>& creators()
{
    static const std::unordered_map<std::string, Creator> table = [] {
        std::unordered_map<std::string, Creator> t;
// The key is the bare class name in lower case: Query is stored as "query". makeElement lowers the
// name of the tag in the same way, which is why ZdiQuery and ZDIQUERY find the same creator.
#define ZDV_QUERY_XML_CREATOR(Name) t.emplace(xmlkit::lowerCase(#Name), Creator{&create<Zdi##Name>});
        ZDV_QUERY_XML_CREATOR(AOIUpdateEvent)
        ZDV_QUERY_XML_CREATOR(NotificationEvent)
        ZDV_QUERY_XML_CREATOR(FeatureUpdateEvent)
        ZDV_QUERY_XML_CREATOR(TypeRegistryUpdateEvent)
        ZDV_QUERY_XML_CREATOR(SpatialAreaUpdateEvent)
        ZDV_QUERY_XML_CREATOR(ErrorResult)
        ZDV_QUERY_XML_CREATOR(GeodataResult)
        ZDV_QUERY_XML_CREATOR(TypeRegistryResult)
        ZDV_QUERY_XML_CREATOR(GeodataRequest)
        ZDV_QUERY_XML_CREATOR(NotificationID)
        ZDV_QUERY_XML_CREATOR(NotificationRequest)
        ZDV_QUERY_XML_CREATOR(TypeRegistryRequest)
        ZDV_QUERY_XML_CREATOR(ShapeRequest)
        ZDV_QUERY_XML_CREATOR(AttributeRequest)
        ZDV_QUERY_XML_CREATOR(Query)
        ZDV_QUERY_XML_CREATOR(QueryBase)
        ZDV_QUERY_XML_CREATOR(ConflictSet)
        ZDV_QUERY_XML_CREATOR(Conflict)
        ZDV_QUERY_XML_CREATOR(Predicate)
        ZDV_QUERY_XML_CREATOR(BooleanExpression)
        ZDV_QUERY_XML_CREATOR(Statement)
        ZDV_QUERY_XML_CREATOR(Comparison)
        ZDV_QUERY_XML_CREATOR(Primitive)
        ZDV_QUERY_XML_CREATOR(Accessor)
        ZDV_QUERY_XML_CREATOR(QueryValue)
        ZDV_QUERY_XML_CREATOR(QueryShape)
        ZDV_QUERY_XML_CREATOR(SpatialOperator)
        ZDV_QUERY_XML_CREATOR(Relationship)
        ZDV_QUERY_XML_CREATOR(QueryAttributeType)
        ZDV_QUERY_XML_CREATOR(QueryPersistentID)
        ZDV_QUERY_XML_CREATOR(QueryPersistentIDs)
        ZDV_QUERY_XML_CREATOR(QueryUUIDs)
        ZDV_QUERY_XML_CREATOR(UserReferenceSystem)
        ZDV_QUERY_XML_CREATOR(CachedBinaryDataRequest)
        ZDV_QUERY_XML_CREATOR(CachedBinaryDataResult)
#undef ZDV_QUERY_XML_CREATOR
        t.emplace("result", Creator{&create<ZdiCachedBinaryDataResult>});
        return t;
    }();
    return table;
}

// The element and member types that an attribute type of a query operand owns with it:
// those of a list type and of a struct type, each object once.
void ownedParts(ZdiAttributeType* type, std::set<ZdiAttributeType*>& seen,
                std::vector<std::pair<ZdiAttributeType*, ZdiAttributeType*>>& parts)
{
    // The set ends the recursion when types contain each other. A list that is its own element
    // type gives the one pair (list, list), and the nested call then returns here.
    if (type == nullptr || !seen.insert(type).second)
        return;
    if (type->type_code() == ZdiListAttributeType::classCode) {
        ZdiAttributeType* element = static_cast<ZdiListAttributeType*>(type)->getAttributeType();
        if (element != nullptr) {
            // The pair is noted before the recursion and without asking the set, so a part is
            // listed once for each place that names it. The caller sorts out the repeats.
            parts.emplace_back(type, element);
            ownedParts(element, seen, parts);
        }
    } else if (type->type_code() == ZdiStructAttributeType::classCode) {
        auto* members = static_cast<ZdiStructAttributeType*>(type);
        for (int i = 0; i < members->numAttributeTypes(); ++i) {
            ZdiAttributeType* member = members->getAttributeType(static_cast<std::uint32_t>(i));
            if (member != nullptr) {
                parts.emplace_back(type, member);
                ownedParts(member, seen, parts);
            }
        }
    }
}

} // namespace

// The name is a placeholder: with forHelper_ set, geodata() and the destructor go by the helper
// and not by the name.
ZdvQueryXMLReadVisitor::ZdvQueryXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : XMLReadVisitorBase("xml.out", table, helper, true)
{
}

ZdvQueryXMLReadVisitor::ZdvQueryXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                               ReadHelper* helper)
    : XMLReadVisitorBase(std::move(fileName), table, helper, false)
{
}

ZdvQueryXMLReadVisitor::~ZdvQueryXMLReadVisitor()
{
    // Bindings still waiting are dropped unperformed, while the geodata reader is still there.
    methods_.clear();
    // The geodata reader of the file goes with this one.
    if (forHelper_) {
        ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(std::string(), readHelper_);
        ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(std::string(), readHelper_, this);
    } else {
        // The geodata reader is looked up under the same name that geodata() uses; a different key
        // here would end another file's reader and leave this one's behind.
        delete ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
        ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor(fileName_, readHelper_, this);
    }
}

// Looked up at each call and not kept, so no pointer can outlast the geodata reader. The choice
// between helper and name must stay the same as in the destructor.
ZdvGeodataXMLReadVisitor* ZdvQueryXMLReadVisitor::geodata()
{
    return forHelper_ ? ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(readHelper_)
                      : ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName_);
}

// The flag in the result tells an unknown name from a failed element: a null object with true
// means that the name is known but nothing could be made of this element, so no other reader
// should be tried.
XMLElementReader::Made ZdvQueryXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    const auto creator = creators().find(xmlkit::lowerCase(name));
    // Passed on before startElement is called, so that the element is opened once, by the reader
    // that makes its object.
    if (creator == creators().end())
        return geodata()->makeElement(tag);
    std::int32_t id = -1;
    // Asked before the object is made, so a refused element leaves nothing to destroy.
    if (!elements_.startElement(tag, id))
        return {nullptr, true};
    ZdiQueryBase* object = creator->second.make();
    // Only noted here, since the source or attribute type of an operand may be bound as late as
    // performMethods. The list does not own the operands.
    if (auto* accessor = dynamic_cast<ZdiAccessor*>(object))
        accessors_.push_back(accessor);
    // The cached binary data classes are visited as their base: under their own
    // element names (files of earlier builds) they read themselves.
    const bool ownElement = creator->first != "result";
    elements_.readObject(id, object, XMLKindOf<ZdiQueryBase>::get(), [&] {
        auto* request = dynamic_cast<ZdiCachedBinaryDataRequest*>(object);
        auto* result = dynamic_cast<ZdiCachedBinaryDataResult*>(object);
        // Three ways to read. A cached request can only come from its own element name, so it is
        // read with its own fields. A cached result is made for two names: from
        // ZdiCachedBinaryDataResult it is read with its own fields, while from ZdiResult
        // ownElement is false and it accepts the visitor, which reads the fields of the base only.
        if (request != nullptr)
            xmlkit::readElement(*this, request, "ZdiCachedBinaryDataRequest",
                        &ZdvQueryXMLReadVisitor::read_ZdiCachedBinaryDataRequest_attributes,
                        &ZdvQueryXMLReadVisitor::read_ZdiCachedBinaryDataRequest_IDREFS);
        else if (result != nullptr && ownElement)
            xmlkit::readElement(*this, result, "ZdiCachedBinaryDataResult",
                        &ZdvQueryXMLReadVisitor::read_ZdiCachedBinaryDataResult_attributes,
                        &ZdvQueryXMLReadVisitor::read_ZdiCachedBinaryDataResult_IDREFS);
        else
            object->accept(this);
    });
    return {object, true};
}

// The order matters: claimOwnedParts walks sources, list elements and struct members, which exist
// only once both readers have bound their references. It also comes last so that owners named in
// the file are entered first and an operand gets only what is left.
void ZdvQueryXMLReadVisitor::performMethods()
{
    xmlkit::performOwn(*this);
    geodata()->performMethods();
    claimOwnedParts();
}

// Ownership that no reference in the file states: an operand also owns parts of the types it
// refers to. Each such part is offered to the ledger; one that has another owner is reported and
// cut out of the list, since two owners would both destroy it.
void ZdvQueryXMLReadVisitor::claimOwnedParts()
{
    XMLReadLedger& ledger = idTable_->ledger();
    // Only reports; taking the part out of its holder is left to the place that calls it.
    const auto refuse = [&](const char* what, const std::string& why) {
        idTable_->addError(std::string(what) + " of a query operand " + why +
                           "; the operand does not take it");
    };
    for (ZdiAccessor* accessor : accessors_) {
        // An accessor owns the spatial types listed in its source from the source's
        // binding on.
        if (ZdiFeatureType* source = accessor->getSource()) {
            // Counted down so that a removal does not shift the indices still to come: after index
            // 1 of three is removed, index 0 is still the right one.
            for (int i = source->numSpatialTypes() - 1; i >= 0; --i) {
                ZdiSpatialPropertyType* type = source->getSpatialType(static_cast<std::uint32_t>(i));
                std::string why;
                // A type the ledger does not know has no recorded owner to compare with, so it
                // stays as it is.
                if (ledger.kindOf(type) == nullptr)
                    continue;
                // admit only asks and fills in the reason for a refusal; the ownership counts from
                // commit on.
                if (ledger.admit(accessor, type, XMLHold::Owned, why)) {
                    ledger.commit(accessor, type, XMLHold::Owned);
                } else {
                    refuse("a spatial type of the source", why);
                    source->removeSpatialType(static_cast<std::uint32_t>(i));
                }
            }
        }
        // An attribute-type operand owns the element and member types of its type.
        auto* operand = dynamic_cast<ZdiQueryAttributeType*>(accessor);
        if (operand == nullptr)
            continue;
        std::set<ZdiAttributeType*> seen;
        std::vector<std::pair<ZdiAttributeType*, ZdiAttributeType*>> parts;
        ownedParts(operand->getAttributeType(), seen, parts);
        std::set<ZdiAttributeType*> claimed;
        for (const auto& [holder, part] : parts) {
            // The ledger would refuse a part on its second mention, because the first has given it
            // an owner. For a struct that lists ID3 twice, the first pair is committed and the
            // second skipped, so both members stay and no error is reported.
            if (ledger.kindOf(part) == nullptr || !claimed.insert(part).second)
                continue;
            std::string why;
            if (ledger.admit(operand, part, XMLHold::Owned, why)) {
                ledger.commit(operand, part, XMLHold::Owned);
                continue;
            }
            refuse("an element or member type of the attribute type", why);
            // The refused part is unlinked from the holder it was reached through: a list has one
            // place for it, a struct may name it in several, so each member is compared, again
            // from the end.
            if (auto* list = dynamic_cast<ZdiListAttributeType*>(holder)) {
                list->setAttributeType(nullptr);
            } else if (auto* record = dynamic_cast<ZdiStructAttributeType*>(holder)) {
                for (int i = record->numAttributeTypes() - 1; i >= 0; --i) {
                    if (record->getAttributeType(static_cast<std::uint32_t>(i)) == part)
                        record->removeAttributeType(static_cast<std::uint32_t>(i));
                }
            }
        }
    }
    // Emptied so that a second call claims nothing twice and no pointer is left to objects that
    // the caller may destroy.
    accessors_.clear();
}

// The class name also goes along as text, for the messages about its attributes. The two member
// functions are the entry to the chain of levels of that class.
#define ZDV_QUERY_XML_READ_VISIT(Class)                                                  \
    void ZdvQueryXMLReadVisitor::visit_##Class(Class* object)                            \
    {                                                                                    \
        xmlkit::readElement(*this, object, #Class,                                       \
                            &ZdvQueryXMLReadVisitor::read_##Class##_attributes,          \
                    &ZdvQueryXMLReadVisitor::read_##Class##_IDREFS);                     \
    }
// The header declares the overrides from this same list, so a class added there gets its
// declaration and its body together.
ZDI_QUERY_CLASSES(ZDV_QUERY_XML_READ_VISIT)
#undef ZDV_QUERY_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below.
#define ZDV_QUERY_XML_READ_LEVEL(Class, Below)                                                 \
    bool ZdvQueryXMLReadVisitor::read_##Class##_attributes(Class* object,                      \
                                                           const std::string& name)            \
    {                                                                                          \
        xmlkit::ReadFields<ZdvQueryXMLReadVisitor> f{*this, name, #Class};                     \
        zdiqueryxml::Own<Class>::values(f, object);                                            \
        return f.taken || read_##Below##_attributes(object, name);                             \
    }                                                                                          \
    bool ZdvQueryXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name) \
    {                                                                                          \
        xmlkit::ReadFields<ZdvQueryXMLReadVisitor> f{*this, name, #Class};                     \
        zdiqueryxml::Own<Class>::refs(f, object);                                              \
        return f.taken || read_##Below##_IDREFS(object, name);                                 \
    }

#define ZDV_QUERY_XML_READ_ROOT(Class)                                                      \
    bool ZdvQueryXMLReadVisitor::read_##Class##_attributes(Class*, const std::string&)      \
    {                                                                                       \
        return false;                                                                       \
    }                                                                                       \
    bool ZdvQueryXMLReadVisitor::read_##Class##_IDREFS(Class*, const std::string&)          \
    {                                                                                       \
        return false;                                                                       \
    }

ZDI_QUERY_XML_LEVELS(ZDV_QUERY_XML_READ_LEVEL, ZDV_QUERY_XML_READ_ROOT)
ZDI_QUERY_XML_READ_ONLY_LEVELS(ZDV_QUERY_XML_READ_LEVEL)
#undef ZDV_QUERY_XML_READ_LEVEL
#undef ZDV_QUERY_XML_READ_ROOT
