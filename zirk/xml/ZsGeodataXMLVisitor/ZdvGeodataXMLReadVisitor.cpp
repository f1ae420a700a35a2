/*
 * Turns geodata elements into objects. The tag name picks a creator, the new object accepts the
 * visitor, and its visit method hands each attribute to a chain of read functions, one pair per
 * class level, until a level takes the name or the root returns false. Child elements come back
 * through makeStep into makeElement, so nesting is recursion. A reference is bound at once when
 * its target has been read; otherwise it waits in methods for performMethods, which has to run
 * after the last element. The ledger of the identifier table records who holds which object, and
 * that decides what takeUnheldObjects returns.
 */
#include "ZdvGeodataXMLReadVisitor.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "GeodataXMLFields.h"
#include "GeodataXMLLevels.h"
#include "ReadHelper.h"
#include "XMLIDTable.h"
#include "XMLText.h"
#include "ZdvGeodataXMLFactory.h"

GeodataMethod::~GeodataMethod() = default;

// The address is that of the ZdiBase or ZdiConstraintNode pointer, not of the derived class. It is
// what goes to readObject, and madeObject and the deleters cast it back to the same root class, so
// a pointer to another subobject must not be used in its place.
void* GeodataXMLObject::get() const
{
    return base != nullptr ? static_cast<void*>(base) : static_cast<void*>(node);
}

// Both pointers can be deleted without a test, as deleting null does nothing. Setting them to null
// makes a second call on the same wrapper harmless, but copies of the wrapper keep the old
// address.
void GeodataXMLObject::destroy()
{
    delete base;
    delete node;
    base = nullptr;
    node = nullptr;
}

namespace zdixml {

std::string describe(const ZdiBase* object)
{
    return "Zdi" + object->type_str();
}

std::string describe(const ZdiConstraintNode* object)
{
    return "Zdi" + object->type_str();
}

// SetMember would fall into the default and count as Shared, so apply settles that kind as Counted
// or Owned before it calls this.
XMLHold hold(BindKind kind)
{
    switch (kind) {
    case BindKind::Owned: return XMLHold::Owned;
    case BindKind::Counted: return XMLHold::Counted;
    case BindKind::Nested: return XMLHold::Nested;
    default: return XMLHold::Shared;
    }
}

// The root class of T decides which pointer is looked at. If the object is of the other root, that
// pointer is null and the cast gives null, the same result as for a wrong class.
template <class T>
T* as(const GeodataXMLObject& object)
{
    if constexpr (std::is_base_of_v<ZdiConstraintNode, T>)
        return dynamic_cast<T*>(object.node);
    else
        return dynamic_cast<T*>(object.base);
}

// Holds the binding steps in one place, for references met while reading and for those that
// waited.
struct ReadAccess {
    using R = ZdvGeodataXMLReadVisitor;

    static XMLTokenReader& tokens(R& r) { return r.elements.tokens(); }

    static void report(R& r, std::int64_t line, const std::string& message)
    {
        r.idTable->addError("line " + std::to_string(line) + ": " + message);
    }

    // Binds the target registered under id to the holder through member, when the rules
    // allow it.
    template <class T, BindKind kind, class C, class M>
    static void apply(R& r, C* holder, M member, std::int32_t id, const char* attribute,
                      std::int64_t line)
    {
        // Starts each message the same way. For id 7 it ends in "ID7 ", and an unknown target
        // makes that "ID7 names no element of the file".
        const auto where = [&] {
            return std::string(attribute) + " of a " + describe(holder) + ": ID" +
                   std::to_string(id) + " ";
        };
        void* raw = r.idTable->findObj(id);
        if (raw == nullptr) {
            report(r, line, where() + "names no element of the file");
            return;
        }
        // Empty when the ID belongs to an object that was not registered with a geodata kind. Such
        // an object must not be cast, so the message takes its class name from the ledger.
        const GeodataXMLObject found = r.madeObject(raw);
        if (!found) {
            const std::string what = r.idTable->ledger().find(raw).className();
            report(r, line, where() + (what.empty() ? "is no geodata object" : "is a " + what +
                                                                                  ", not a " +
                                                                                  className<T>()));
            return;
        }
        T* target = as<T>(found);
        if (target == nullptr) {
            const std::string what = found.base ? describe(found.base) : describe(found.node);
            report(r, line, where() + "is a " + what + ", not a " + className<T>());
            return;
        }
        BindKind how = kind;
        // The kind of hold depends on the target for a set member: spatial property objects are
        // counted, other targets are owned by the set.
        if constexpr (kind == BindKind::SetMember) {
            how = dynamic_cast<ZdiSpatialPropertyObject*>(target) ? BindKind::Counted
                                                                  : BindKind::Owned;
        }
        const void* holderKey = static_cast<const void*>(holder);
        XMLReadLedger& ledger = r.idTable->ledger();
        std::string why;
        // Asked before the holder's method is called. When the ledger refuses, the holder is left
        // unchanged and the reason goes into the error list.
        if (!ledger.admit(holderKey, raw, hold(how), why)) {
            report(r, line, where() + why);
            return;
        }
        // A method that returns void counts as having accepted, since the result stays 0.
        int result = 0;
        if constexpr (std::is_void_v<std::invoke_result_t<M, C*, T*>>)
            std::invoke(member, holder, target);
        else
            result = std::invoke(member, holder, target);
        // A negative result means that the holder did not take the target. Recording a hold then
        // would keep the target off the unheld list, and nobody would destroy it.
        if (result >= 0)
            ledger.commit(holderKey, raw, hold(how));
    }

    template <class T, BindKind kind, class C, class M>
    static void reference(R& r, C* holder, M member, std::int32_t id, const char* attribute);
};

// A binding that waits for the end of the file.
template <class C, class T, class M, BindKind kind>
class GeodataConcreteMethod : public GeodataMethod {
public:
    // Keeps the holder and the attribute name as plain pointers, so both must stay valid until
    // perform runs. The line is stored because the reader has moved on by then.
    GeodataConcreteMethod(C* object, M member, std::int32_t id, const char* attribute,
                          std::int64_t line)
        : object(object), member(member), id(id), attribute(attribute), line(line)
    {
    }

    void perform(ZdvGeodataXMLReadVisitor* visitor) override
    {
        ReadAccess::apply<T, kind>(*visitor, object, member, id, attribute, line);
    }

    void setID(std::int32_t value) { id = value; }

private:
    C* object;
    M member;
    std::int32_t id;
    const char* attribute;
    std::int64_t line;
};

// Binds now or later, depending on whether the target is known. With ID3 already read and ID9
// further down the file, 3 is applied here and 9 is queued. An ID that never turns up is reported
// when the queue is performed, not here.
template <class T, BindKind kind, class C, class M>
void ReadAccess::reference(R& r, C* holder, M member, std::int32_t id, const char* attribute)
{
    // The value -1 stands for no reference, so nothing is bound and nothing is reported.
    if (id == -1)
        return;
    const std::int64_t line = r.elements.tokens().line();
    if (r.idTable->findObj(id) != nullptr)
        apply<T, kind>(r, holder, member, id, attribute, line);
    else
        r.methods.push_back(
            std::make_unique<GeodataConcreteMethod<C, T, M, kind>>(holder, member, id, attribute,
                                                                   line));
}

// The adapter of the field descriptions that reads one attribute, when its name is among
// the level's.
struct ReadFields {
    ZdvGeodataXMLReadVisitor& r;
    // Refers to the caller's string, so the adapter must not outlive the call that made it.
    const std::string& name;
    bool taken = false;

    // The first field that matches wins, and later fields of the same level are passed over. The
    // name counts as taken even if its value then cannot be read, so it is not offered to the
    // levels below and the value is not read a second time.
    bool match(const char* wanted)
    {
        if (taken || !xmlNamesEqual(name, wanted))
            return false;
        taken = true;
        return true;
    }

    XMLTokenReader& tokens() { return ReadAccess::tokens(r); }

    // The pattern of all the value readers: match first, because the token reader must not consume
    // a value meant for another field, then read, and call the setter only on success. After a bad
    // value the object keeps what it had. The getter in the field description is not needed for
    // reading, so its parameter has no name.
    template <class C, class G, class S>
    void text(const char* wanted, C* o, G, S set)
    {
        std::string value;
        if (match(wanted) && tokens().getTextAttribute(value))
            std::invoke(set, o, std::move(value));
    }

    template <class C, class G, class S>
    void escapedText(const char* wanted, C* o, G, S set)
    {
        std::string value;
        if (match(wanted) && tokens().getEscapedTextAttribute(value))
            std::invoke(set, o, std::move(value));
    }

    void uuid(const char* wanted, ZdiPersistentObject* o)
    {
        std::string value;
        if (!match(wanted) || !tokens().getTextAttribute(value))
            return;
        // setUUID throws on text it cannot accept. Catching it here turns one bad value into a
        // reported problem, and the rest of the file is still read.
        try {
            o->setUUID(value);
        } catch (const std::runtime_error&) {
            tokens().error("\"" + value + "\" is not a UUID");
        }
    }

    template <class C, class G, class S>
    void int32(const char* wanted, C* o, G, S set)
    {
        std::int32_t value = 0;
        if (match(wanted) && tokens().getIntAttribute(value))
            std::invoke(set, o, value);
    }

    template <class C, class G, class S>
    void int64(const char* wanted, C* o, G, S set)
    {
        std::int64_t value = 0;
        if (match(wanted) && tokens().getInt64Attribute(value))
            std::invoke(set, o, value);
    }

    template <class C, class G, class S>
    void real(const char* wanted, C* o, G, S set)
    {
        double value = 0.0;
        if (match(wanted) && tokens().getDoubleAttribute(value))
            std::invoke(set, o, value);
    }

    template <class C, class G, class S>
    void boolean(const char* wanted, C* o, G, S set)
    {
        bool value = false;
        if (match(wanted) && tokens().getBoolAttribute(value))
            std::invoke(set, o, value);
    }

    template <class C, class G, class S>
    void character(const char* wanted, C* o, G, S set)
    {
        char value = '\0';
        if (match(wanted) && tokens().getCharAttribute(value))
            std::invoke(set, o, value);
    }

    // Reads two hexadecimal digits per byte, in either case. The text "1aF0" gives 1 * 16 + 10 =
    // 26 and 15 * 16 + 0 = 240, so two bytes. Empty text passes and sets a blob of length 0.
    void blob(const char* wanted, ZdiBlobAttribute* o)
    {
        std::string text;
        if (!match(wanted) || !tokens().getRawValue(text))
            return;
        const auto digit = [](char c) {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        std::vector<unsigned char> bytes;
        bytes.reserve(text.size() / 2);
        // An odd number of digits is refused before the loop starts, which also keeps text[i + 1]
        // within the text.
        bool good = text.size() % 2 == 0;
        for (std::size_t i = 0; good && i < text.size(); i += 2) {
            const int high = digit(text[i]);
            const int low = digit(text[i + 1]);
            good = high >= 0 && low >= 0;
            // A bad digit still pushes one meaningless byte here, but good is then false, the loop
            // ends, and the bytes are dropped below.
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
        // The length is passed on as a 32-bit signed number, so more than 2147483647 bytes would
        // not fit. That case shares the message about the digits.
        if (!good || bytes.size() > 0x7FFFFFFFu) {
            tokens().error("the data of a blob attribute is not in hexadecimal digits");
            return;
        }
        // Reached only with complete data, so a faulty attribute leaves the blob as it was.
        o->setBlob(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    // The name goes along with the ID, for use in a message that may come only at the end of the
    // file.
    template <class T, BindKind kind, class C, class G, class S>
    void single(const char* wanted, C* o, G, S set)
    {
        std::int32_t id = -1;
        if (match(wanted) && tokens().getRefID(id))
            ReadAccess::reference<T, kind>(r, o, set, id, wanted);
    }

    // Each ID is bound or queued by itself, so one bad reference does not stop the others in the
    // list.
    template <class T, BindKind kind, class C, class N, class G, class A>
    void list(const char* wanted, C* o, N, G, A add, bool = false)
    {
        std::vector<std::int32_t> ids;
        if (!match(wanted) || !tokens().getRefIDs(ids))
            return;
        for (const std::int32_t id : ids)
            ReadAccess::reference<T, kind>(r, o, add, id, wanted);
    }
};

} // namespace zdixml

namespace {

using Creator = GeodataXMLObject (*)();

// Sets the pointer that fits the root class of T and leaves the other alone; makeElement later
// tells the two families apart by which one is set. The new object has no owner until the ledger
// learns of one.
template <class T>
GeodataXMLObject create()
{
    GeodataXMLObject made;
    if constexpr (std::is_base_of_v<ZdiConstraintNode, T>)
        made.node = new T();
    else
        made.base = new T();
    return made;
}

// Changes the letters A to Z and nothing else, whatever the locale. Table keys and looked-up names
// both pass through here, so "SinglePoint" and "singlepoint" find the same creator.
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The element names that make objects (the class name without its prefix).
const std::unordered_map<std::string, Creator>& creators()
{
    // Filled once, on the first lookup, and constant afterwards.
    static const std::unordered_map<std::string, Creator> table = [] {
        std::unordered_map<std::string, Creator> t;
// Path becomes the key "path" with the function create<ZdiPath>. A class that should be readable
// as an element needs a line in this list, because makeElement does not recognise a name without a
// creator.
#define ZDV_XML_CREATOR(Name) t.emplace(lowerCase(#Name), &create<Zdi##Name>);
        ZDV_XML_CREATOR(Path)
        ZDV_XML_CREATOR(CurveSegment)
        ZDV_XML_CREATOR(SinglePoint)
        ZDV_XML_CREATOR(ComplexSurface)
        ZDV_XML_CREATOR(GeometrySurface)
        ZDV_XML_CREATOR(Boundary)
        ZDV_XML_CREATOR(MultiPoint)
        ZDV_XML_CREATOR(CurveDirection)
        ZDV_XML_CREATOR(CoordinateReferenceSystem)
        ZDV_XML_CREATOR(Polyline)
        ZDV_XML_CREATOR(Spline)
        ZDV_XML_CREATOR(Arc)
        ZDV_XML_CREATOR(Polygon)
        ZDV_XML_CREATOR(Rectangle)
        ZDV_XML_CREATOR(Circle)
        ZDV_XML_CREATOR(Position2D)
        ZDV_XML_CREATOR(Position3D)
        ZDV_XML_CREATOR(Position3DWAttributes)
        ZDV_XML_CREATOR(Position2DWAttributes)
        ZDV_XML_CREATOR(KP)
        ZDV_XML_CREATOR(GeodataSet)
        ZDV_XML_CREATOR(Feature)
        ZDV_XML_CREATOR(ListAttribute)
        ZDV_XML_CREATOR(EnumAttribute)
        ZDV_XML_CREATOR(StructAttribute)
        ZDV_XML_CREATOR(CodeListAttribute)
        ZDV_XML_CREATOR(CodeType)
        ZDV_XML_CREATOR(FeatureType)
        ZDV_XML_CREATOR(ListAttributeType)
        ZDV_XML_CREATOR(EnumAttributeType)
        ZDV_XML_CREATOR(StructAttributeType)
        ZDV_XML_CREATOR(CodeListAttributeType)
        ZDV_XML_CREATOR(TimeAttributeType)
        ZDV_XML_CREATOR(BoolAttributeType)
        ZDV_XML_CREATOR(CharAttributeType)
        ZDV_XML_CREATOR(DateAttributeType)
        ZDV_XML_CREATOR(DateTimeAttributeType)
        ZDV_XML_CREATOR(IntegerAttributeType)
        ZDV_XML_CREATOR(Integer64AttributeType)
        ZDV_XML_CREATOR(RealAttributeType)
        ZDV_XML_CREATOR(StringAttributeType)
        ZDV_XML_CREATOR(LocalizedStringAttributeType)
        ZDV_XML_CREATOR(WStringAttributeType)
        ZDV_XML_CREATOR(BlobAttributeType)
        ZDV_XML_CREATOR(PathType)
        ZDV_XML_CREATOR(CurveSegmentType)
        ZDV_XML_CREATOR(ComplexSurfaceType)
        ZDV_XML_CREATOR(BoundaryType)
        ZDV_XML_CREATOR(GeometrySurfaceType)
        ZDV_XML_CREATOR(MultiPointType)
        ZDV_XML_CREATOR(SinglePointType)
        ZDV_XML_CREATOR(DateAttribute)
        ZDV_XML_CREATOR(DateTimeAttribute)
        ZDV_XML_CREATOR(TimeAttribute)
        ZDV_XML_CREATOR(WStringAttribute)
        ZDV_XML_CREATOR(StringAttribute)
        ZDV_XML_CREATOR(LocalizedStringAttribute)
        ZDV_XML_CREATOR(RealAttribute)
        ZDV_XML_CREATOR(IntegerAttribute)
        ZDV_XML_CREATOR(Integer64Attribute)
        ZDV_XML_CREATOR(CharAttribute)
        ZDV_XML_CREATOR(BoolAttribute)
        ZDV_XML_CREATOR(BlobAttribute)
        ZDV_XML_CREATOR(SpatialPropertyTypeRegistry)
        ZDV_XML_CREATOR(AttributeTypeRegistry)
        ZDV_XML_CREATOR(FeatureTypeRegistry)
        ZDV_XML_CREATOR(ComposedTypeRegistry)
        ZDV_XML_CREATOR(SingleFeatureTypeGroup)
        ZDV_XML_CREATOR(ComposedFeatureTypeGroup)
        ZDV_XML_CREATOR(Node)
        ZDV_XML_CREATOR(Edge)
        ZDV_XML_CREATOR(ConstraintOperator)
        ZDV_XML_CREATOR(OR)
        ZDV_XML_CREATOR(AND)
        ZDV_XML_CREATOR(Equal)
        ZDV_XML_CREATOR(NotEqual)
        ZDV_XML_CREATOR(GreaterThan)
        ZDV_XML_CREATOR(LessThan)
        ZDV_XML_CREATOR(GreaterThanOrEqual)
        ZDV_XML_CREATOR(LessThanOrEqual)
        // Role types, which the spatial-object types own and write as child elements.
        ZDV_XML_CREATOR(RoleType)
#undef ZDV_XML_CREATOR
        return t;
    }();
    return table;
}

} // namespace

// The address of this one static object identifies the family: madeObject compares the pointers,
// not the contents. The two functions let the ledger name and delete an object that it knows only
// as void*.
const XMLObjectKind* XMLKindOf<ZdiBase>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) { return zdixml::describe(static_cast<const ZdiBase*>(o)); },
        [](void* o) { delete static_cast<ZdiBase*>(o); }};
    return &kind;
}

const XMLObjectKind* XMLKindOf<ZdiConstraintNode>::get()
{
    static const XMLObjectKind kind{
        [](const void* o) { return zdixml::describe(static_cast<const ZdiConstraintNode*>(o)); },
        [](void* o) { delete static_cast<ZdiConstraintNode*>(o); }};
    return &kind;
}

// Sets forHelper after the other constructor has run; the destructor needs it to tell the stand-by
// name from a real file name.
ZdvGeodataXMLReadVisitor::ZdvGeodataXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : ZdvGeodataXMLReadVisitor("xml.out", table, helper)
{
    forHelper = true;
}

// The step function captures this, so it works for this visitor alone; a copy of it in another
// visitor would still call the first one.
ZdvGeodataXMLReadVisitor::ZdvGeodataXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                                   ReadHelper* helper)
    : idTable(table), helper(helper), fileName(std::move(fileName)), elements(table, helper),
      makeStep([this](const std::string& tag) { return makeElement(tag); })
{
}

ZdvGeodataXMLReadVisitor::~ZdvGeodataXMLReadVisitor()
{
    // Bindings still waiting are dropped without being performed, so performMethods has to be
    // called before the visitor is deleted.
    methods.clear();
    // A visitor made for a helper has no file name of its own to give up.
    ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(forHelper ? std::string() : fileName,
                                                          helper, this);
}

std::string ZdvGeodataXMLReadVisitor::getStartOrEndTag()
{
    return elements.nextTag();
}

// Null can mean an unknown element or a known one that could not be started; makeElement keeps the
// two apart.
void* ZdvGeodataXMLReadVisitor::makeObject(std::string tag)
{
    return makeElement(tag).object;
}

// A tag that is no known element gives a default Made. A known element that cannot be started
// gives a null object with the flag true, which tells the step's caller that the tag was a geodata
// element all the same.
XMLElementReader::Made ZdvGeodataXMLReadVisitor::makeElement(const std::string& tag)
{
    std::string name;
    bool complete = false;
    if (!XMLElementReader::elementName(tag, name, complete))
        return {};
    const auto creator = creators().find(lowerCase(name));
    if (creator == creators().end())
        return {};
    std::int32_t id = -1;
    // Done before the object is created, so a failure leaves nothing to delete.
    if (!elements.startElement(tag, id))
        return {nullptr, true};
    const GeodataXMLObject object = creator->second();
    // Must match the pointer that get() returns, as the kind is later used to cast that address
    // back.
    const XMLObjectKind* kind =
        object.base != nullptr ? XMLKindOf<ZdiBase>::get() : XMLKindOf<ZdiConstraintNode>::get();
    // The accept call comes back to the visit method of the object's class, which reads the
    // attributes and children. It runs inside readObject, which has the ID, address and kind by
    // then.
    elements.readObject(id, object.get(), kind, [&] {
        if (object.base != nullptr)
            object.base->accept(this);
        else
            object.node->accept(this);
    });
    return {object.get(), true};
}

// The two member pointers are the entry points of the class's own level, and each works its way
// down to the root by itself.
template <class C>
void ZdvGeodataXMLReadVisitor::readElement(
    C* object, const char* name, bool (ZdvGeodataXMLReadVisitor::*attributes)(C*, const std::string&),
    bool (ZdvGeodataXMLReadVisitor::*idrefs)(C*, const std::string&))
{
    // The values are tried first and the references second; the second chain is not entered once
    // the first has taken the name. False from both tells the element reader that no level knows
    // the attribute.
    elements.readAttributes(
        name,
        [&](const std::string& attribute) {
            return (this->*attributes)(object, attribute) || (this->*idrefs)(object, attribute);
        },
        makeStep);
}

// Performs the bindings in the order in which they were met. A second call finds an empty list and
// does nothing.
void ZdvGeodataXMLReadVisitor::performMethods()
{
    // A binding may not add bindings, but take the list first all the same.
    std::vector<std::unique_ptr<GeodataMethod>> pending;
    pending.swap(methods);
    for (auto& method : pending) {
        method->perform(this);
        method.reset();
    }
}

int ZdvGeodataXMLReadVisitor::numObjectsRead() const
{
    return idTable->numObjectsRead();
}

void* ZdvGeodataXMLReadVisitor::tableFindObj(std::int32_t id) const
{
    return idTable->findObj(id);
}

// An unknown ID gives an empty object, because madeObject accepts the null that the table returns.
GeodataXMLObject ZdvGeodataXMLReadVisitor::findGeodataObject(std::int32_t id) const
{
    return madeObject(idTable->findObj(id));
}

// Gives a raw address its type back through the kind that the ledger noted for it. Null, or an
// object of a different kind, gives an empty result, which apply reports as no geodata object.
GeodataXMLObject ZdvGeodataXMLReadVisitor::madeObject(const void* object) const
{
    GeodataXMLObject made;
    if (object == nullptr)
        return made;
    const XMLObjectKind* kind = idTable->ledger().kindOf(object);
    void* raw = const_cast<void*>(object);
    if (kind == XMLKindOf<ZdiBase>::get())
        made.base = static_cast<ZdiBase*>(raw);
    else if (kind == XMLKindOf<ZdiConstraintNode>::get())
        made.node = static_cast<ZdiConstraintNode*>(raw);
    return made;
}

// Hands over the objects that no recorded hold covers. It belongs after performMethods, since
// before that an object may look unheld although a waiting binding is about to give it a holder.
std::vector<GeodataXMLObject> ZdvGeodataXMLReadVisitor::takeUnheldObjects()
{
    std::vector<GeodataXMLObject> unheld;
    for (XMLReadObject& object : idTable->ledger().takeUnheld()) {
        // A GeodataXMLObject cannot carry an object of another kind, so such an object is
        // destroyed here instead of being lost.
        const GeodataXMLObject made = madeObject(object.object);
        if (made)
            unheld.push_back(made);
        else
            object.destroy();
    }
    return unheld;
}

// Refers to the table's own list, so copy the strings if they must outlast the table.
const std::vector<std::string>& ZdvGeodataXMLReadVisitor::errors() const
{
    return idTable->errors();
}

// Makes one visit method per class. With ZdiPath as Class it is visit_ZdiPath, which passes the
// name "ZdiPath" and the two read functions of that class to readElement.
#define ZDV_XML_READ_VISIT(Class)                                                     \
    void ZdvGeodataXMLReadVisitor::visit_##Class(Class* object)                       \
    {                                                                                 \
        readElement(object, #Class, &ZdvGeodataXMLReadVisitor::read_##Class##_attributes, \
                    &ZdvGeodataXMLReadVisitor::read_##Class##_IDREFS);                \
    }
// The class list and the level list must agree: a class visited here needs its pair of read
// functions, which the level macros below define.
ZDI_GEODATA_CLASSES(ZDV_XML_READ_VISIT)
#undef ZDV_XML_READ_VISIT

// Each level takes its own names and passes the others to the level below.
#define ZDV_XML_READ_LEVEL(Class, Below)                                                      \
    bool ZdvGeodataXMLReadVisitor::read_##Class##_attributes(Class* object,                   \
                                                             const std::string& name)         \
    {                                                                                         \
        zdixml::ReadFields f{*this, name};                                                    \
        zdixml::Own<Class>::values(f, object);                                                \
        return f.taken || read_##Below##_attributes(object, name);                            \
    }                                                                                         \
    bool ZdvGeodataXMLReadVisitor::read_##Class##_IDREFS(Class* object, const std::string& name) \
    {                                                                                         \
        zdixml::ReadFields f{*this, name};                                                    \
        zdixml::Own<Class>::refs(f, object);                                                  \
        return f.taken || read_##Below##_IDREFS(object, name);                                \
    }

#define ZDV_XML_READ_ROOT(Class)                                                       \
    bool ZdvGeodataXMLReadVisitor::read_##Class##_attributes(Class*, const std::string&) \
    {                                                                                  \
        return false;                                                                  \
    }                                                                                  \
    bool ZdvGeodataXMLReadVisitor::read_##Class##_IDREFS(Class*, const std::string&)   \
    {                                                                                  \
        return false;                                                                  \
    }

ZDI_XML_LEVELS(ZDV_XML_READ_LEVEL, ZDV_XML_READ_ROOT)
#undef ZDV_XML_READ_LEVEL
#undef ZDV_XML_READ_ROOT
