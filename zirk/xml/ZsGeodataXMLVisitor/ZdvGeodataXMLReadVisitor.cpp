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

void* GeodataXMLObject::get() const
{
    return base != nullptr ? static_cast<void*>(base) : static_cast<void*>(node);
}

void GeodataXMLObject::destroy()
{
    delete base;
    delete node;
    base = nullptr;
    node = nullptr;
}

namespace zdixml {

namespace {

// The owner of an object that a reader of another model took over.
const char externalOwner = 0;

std::string describe(const ZdiBase* object)
{
    return "Zdi" + object->type_str();
}

std::string describe(const ZdiConstraintNode* object)
{
    return "Zdi" + object->type_str();
}

} // namespace

// What the reader knows of each object it made: how it is held.
struct Record {
    GeodataXMLObject object;
    const void* owner = nullptr;
    bool callerOwned = false;
    bool handedOut = false;
    int counted = 0;
    // The longest chain of held objects below this one.
    int height = 0;
    // Every holder that owns, counts or nests it: nearly always one, kept in place.
    const void* firstHolder = nullptr;
    std::vector<const void*> moreHolders;

    template <class F>
    void forHolders(F f) const
    {
        if (firstHolder != nullptr)
            f(firstHolder);
        for (const void* holder : moreHolders)
            f(holder);
    }

    void addHolder(const void* holder)
    {
        if (firstHolder == nullptr)
            firstHolder = holder;
        else
            moreHolders.push_back(holder);
    }
};

struct ReadState {
    std::unordered_map<const void*, Record> records;
    std::vector<const void*> order;

    Record* find(const void* key)
    {
        const auto found = records.find(key);
        return found == records.end() ? nullptr : &found->second;
    }

    void add(GeodataXMLObject object, bool callerOwned)
    {
        const void* key = object.get();
        Record& record = records[key];
        record.object = object;
        record.callerOwned = callerOwned;
        order.push_back(key);
    }

    // The longest chain of holders above key; cycle when child is among them.
    int longestUp(const void* key, const void* child, bool& cycle,
                  std::unordered_map<const void*, int>& memo)
    {
        if (key == child) {
            cycle = true;
            return 0;
        }
        const auto known = memo.find(key);
        if (known != memo.end())
            return known->second;
        int best = 0;
        if (Record* record = find(key)) {
            record->forHolders([&](const void* holder) {
                if (!cycle)
                    best = std::max(best, 1 + longestUp(holder, child, cycle, memo));
            });
            if (cycle)
                return 0;
        }
        memo.emplace(key, best);
        return best;
    }

    bool admit(const void* holder, const void* child, Record& c, BindKind kind, std::string& why)
    {
        if (holder == child) {
            why = "is the object itself";
            return false;
        }
        if (c.callerOwned) {
            why = "is the object that the reader hands out, which nothing in the file may hold";
            return false;
        }
        if (kind == BindKind::Owned && c.owner != nullptr) {
            why = "has an owner already";
            return false;
        }
        // Most holders have one holder above them at most: no search is needed then.
        bool cycle = false;
        int above = 0;
        Record* h = find(holder);
        if (h != nullptr && h->firstHolder != nullptr) {
            std::unordered_map<const void*, int> memo;
            above = longestUp(holder, child, cycle, memo);
        }
        if (cycle) {
            why = "holds, directly or through others, the object that would hold it";
            return false;
        }
        if (above + 1 + c.height > ZdvGeodataXMLReadVisitor::maxDepth) {
            why = "would make objects hold each other deeper than " +
                  std::to_string(ZdvGeodataXMLReadVisitor::maxDepth) + " levels";
            return false;
        }
        return true;
    }

    void commit(const void* holder, Record& c, BindKind kind)
    {
        c.addHolder(holder);
        if (kind == BindKind::Owned)
            c.owner = holder;
        else if (kind == BindKind::Counted)
            ++c.counted;
        std::vector<std::pair<const void*, int>> work{{holder, c.height + 1}};
        while (!work.empty()) {
            const auto [key, height] = work.back();
            work.pop_back();
            Record* record = find(key);
            if (record == nullptr || record->height >= height)
                continue;
            record->height = height;
            record->forHolders([&](const void* up) { work.emplace_back(up, height + 1); });
        }
    }
};

template <class T>
T* as(const GeodataXMLObject& object)
{
    if constexpr (std::is_base_of_v<ZdiConstraintNode, T>)
        return dynamic_cast<T*>(object.node);
    else
        return dynamic_cast<T*>(object.base);
}

struct ReadAccess {
    using R = ZdvGeodataXMLReadVisitor;

    static XMLTokenReader& tokens(R& r) { return r.tokens; }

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
        const auto where = [&] {
            return std::string(attribute) + " of a " + describe(holder) + ": ID" +
                   std::to_string(id) + " ";
        };
        void* raw = r.idTable->findObj(id);
        if (raw == nullptr) {
            report(r, line, where() + "names no element of the file");
            return;
        }
        Record* record = r.state->find(raw);
        if (record == nullptr) {
            report(r, line, where() + "is no geodata object");
            return;
        }
        T* target = as<T>(record->object);
        if (target == nullptr) {
            const std::string found = record->object.base ? describe(record->object.base)
                                                           : describe(record->object.node);
            report(r, line, where() + "is a " + found + ", not a " + className<T>());
            return;
        }
        BindKind how = kind;
        if constexpr (kind == BindKind::SetMember) {
            how = dynamic_cast<ZdiSpatialPropertyObject*>(target) ? BindKind::Counted
                                                                  : BindKind::Owned;
        }
        const void* holderKey = static_cast<const void*>(holder);
        if (how != BindKind::Shared) {
            std::string why;
            if (!r.state->admit(holderKey, raw, *record, how, why)) {
                report(r, line, where() + why);
                return;
            }
        }
        int result = 0;
        if constexpr (std::is_void_v<std::invoke_result_t<M, C*, T*>>)
            std::invoke(member, holder, target);
        else
            result = std::invoke(member, holder, target);
        if (result >= 0 && how != BindKind::Shared)
            r.state->commit(holderKey, *record, how);
    }

    template <class T, BindKind kind, class C, class M>
    static void reference(R& r, C* holder, M member, std::int32_t id, const char* attribute);
};

// A binding that waits for the end of the file.
template <class C, class T, class M, BindKind kind>
class GeodataConcreteMethod : public GeodataMethod {
public:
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

template <class T, BindKind kind, class C, class M>
void ReadAccess::reference(R& r, C* holder, M member, std::int32_t id, const char* attribute)
{
    if (id == -1)
        return;
    const std::int64_t line = r.tokens.line();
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
    const std::string& name;
    bool taken = false;

    bool match(const char* wanted)
    {
        if (taken || !xmlNamesEqual(name, wanted))
            return false;
        taken = true;
        return true;
    }

    XMLTokenReader& tokens() { return ReadAccess::tokens(r); }

    template <class C, class G, class S>
    void text(const char* wanted, C* o, G, S set)
    {
        std::string value;
        if (match(wanted) && tokens().getTextAttribute(value))
            std::invoke(set, o, std::move(value));
    }

    void uuid(const char* wanted, ZdiPersistentObject* o)
    {
        std::string value;
        if (!match(wanted) || !tokens().getTextAttribute(value))
            return;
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
        bool good = text.size() % 2 == 0;
        for (std::size_t i = 0; good && i < text.size(); i += 2) {
            const int high = digit(text[i]);
            const int low = digit(text[i + 1]);
            good = high >= 0 && low >= 0;
            bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        }
        if (!good || bytes.size() > 0x7FFFFFFFu) {
            tokens().error("the data of a blob attribute is not in hexadecimal digits");
            return;
        }
        o->setBlob(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    template <class T, BindKind kind, class C, class G, class S>
    void single(const char* wanted, C* o, G, S set)
    {
        std::int32_t id = -1;
        if (match(wanted) && tokens().getRefID(id))
            ReadAccess::reference<T, kind>(r, o, set, id, wanted);
    }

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
    static const std::unordered_map<std::string, Creator> table = [] {
        std::unordered_map<std::string, Creator> t;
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

// Undoes a change of a counter when the scope ends, however it ends.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --depth_; }

private:
    int& depth_;
};

} // namespace

ZdvGeodataXMLReadVisitor::ZdvGeodataXMLReadVisitor(XMLRead_IDTable* table, ReadHelper* helper)
    : ZdvGeodataXMLReadVisitor("xml.out", table, helper)
{
}

ZdvGeodataXMLReadVisitor::ZdvGeodataXMLReadVisitor(std::string fileName, XMLRead_IDTable* table,
                                                   ReadHelper* helper)
    : idTable(table), helper(helper), fileName(std::move(fileName)), tokens(helper, table),
      state(std::make_unique<zdixml::ReadState>())
{
}

ZdvGeodataXMLReadVisitor::~ZdvGeodataXMLReadVisitor()
{
    methods.clear();
    ZdvGeodataXMLFactory::unregisterGeodataXMLReadVisitor(fileName, helper, this);
}

std::string ZdvGeodataXMLReadVisitor::nextTag()
{
    if (!pendingTag.empty())
        return std::exchange(pendingTag, std::string());
    return tokens.getStartOrEndTag();
}

std::string ZdvGeodataXMLReadVisitor::getStartOrEndTag()
{
    return nextTag();
}

void* ZdvGeodataXMLReadVisitor::makeObject(std::string tag)
{
    return make(tag).object;
}

ZdvGeodataXMLReadVisitor::Made ZdvGeodataXMLReadVisitor::make(const std::string& tag)
{
    if (tag.size() < 5 || tag[0] != '<' || tag[1] == '/')
        return {};
    std::string_view name = std::string_view(tag).substr(4);
    const bool bare = tag.back() == '>';
    if (bare)
        name.remove_suffix(name.size() >= 2 && name.substr(name.size() - 2) == "/>" ? 2 : 1);
    const auto creator = creators().find(lowerCase(name));
    if (creator == creators().end())
        return {};

    if (bare) {
        tokens.error("the element " + tag + " has no identifier");
        tokens.skipElement(tag);
        return {nullptr, true};
    }
    if (depth >= maxDepth) {
        tokens.error("elements nest deeper than " + std::to_string(maxDepth) + " levels");
        tokens.skipElement(tag);
        return {nullptr, true};
    }

    // The identifier: the first attribute, whatever its name.
    const std::string first = tokens.getAttributeName();
    if (first.empty())
        return {nullptr, true};
    if (first == ">" || first == "/>") {
        tokens.error("the element " + tag + " has no identifier");
        if (first == ">")
            tokens.skipElement(tag + ">");
        return {nullptr, true};
    }
    std::string value;
    std::int32_t id = -1;
    const bool hasValue = tokens.getRawValue(value);
    const bool identified = hasValue && xmlParseID(value, id) && id > 0;
    if (!identified) {
        tokens.error("\"" + value + "\" is no identifier of the element " + tag);
    } else if (idTable->findObj(id) != nullptr) {
        // Written once more (an object nested in two holders): the first element stands.
        tokens.skipElement(tag);
        return {nullptr, true};
    }

    const GeodataXMLObject object = creator->second();
    state->add(object, depth == 0);
    if (identified)
        idTable->insertObj(id, object.get());
    {
        DepthGuard guard(depth);
        if (object.base != nullptr)
            object.base->accept(this);
        else
            object.node->accept(this);
    }
    return {object.get(), true};
}

template <class C>
void ZdvGeodataXMLReadVisitor::readElement(
    C* object, const char* name, bool (ZdvGeodataXMLReadVisitor::*attributes)(C*, const std::string&),
    bool (ZdvGeodataXMLReadVisitor::*idrefs)(C*, const std::string&))
{
    std::vector<std::string> seen;
    for (;;) {
        const std::string attribute = tokens.getAttributeName();
        if (attribute.empty() || attribute == "/>")
            return;
        if (attribute == ">") {
            readComposites(std::string("</") + name + ">");
            return;
        }
        const bool again = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
            return xmlNamesEqual(s, attribute);
        });
        if (again) {
            tokens.error("the attribute " + attribute + " stands twice in a " + name);
            tokens.skipValue();
            continue;
        }
        seen.push_back(attribute);
        if (!(this->*attributes)(object, attribute) && !(this->*idrefs)(object, attribute)) {
            tokens.error("a " + std::string(name) + " has no attribute " + attribute);
            tokens.skipValue();
        }
    }
}

void ZdvGeodataXMLReadVisitor::readComposites(const std::string& endTag)
{
    openElements.push_back(endTag);
    for (;;) {
        const std::string tag = nextTag();
        if (tag.empty()) {
            tokens.error("the end tag " + endTag + " is missing");
            break;
        }
        if (xmlNamesEqual(tag, endTag))
            break;
        if (tag.compare(0, 2, "</") == 0) {
            // The end tag of an element around this one: this one's end tag is missing.
            const bool outer = std::any_of(openElements.begin(), openElements.end() - 1,
                                           [&](const std::string& e) { return xmlNamesEqual(e, tag); });
            if (outer) {
                tokens.error("the end tag " + endTag + " is missing before " + tag);
                pendingTag = tag;
                break;
            }
            tokens.error("the end tag " + tag + " closes no open element");
            continue;
        }
        if (!make(tag).known)
            readUnknownElement(tag);
    }
    openElements.pop_back();
}

// An element that is no geodata class: reported, its attributes passed over, and the
// elements in it read (they are made, but bound to nothing unless referred to).
void ZdvGeodataXMLReadVisitor::readUnknownElement(const std::string& tag)
{
    std::string name = tag.substr(1);
    if (!name.empty() && name.back() == '>')
        name.pop_back();
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    const bool reported = std::any_of(unknownNames.begin(), unknownNames.end(),
                                      [&](const std::string& n) { return xmlNamesEqual(n, name); });
    if (!reported && unknownNames.size() < 100) {
        tokens.error("unknown element <" + name + ">");
        unknownNames.push_back(name);
    }
    bool content = false;
    if (tag.size() >= 2 && tag.substr(tag.size() - 2) == "/>") {
        return;
    } else if (tag.back() == '>') {
        content = true;
    } else {
        for (;;) {
            const std::string attribute = tokens.getAttributeName();
            if (attribute.empty() || attribute == "/>")
                return;
            if (attribute == ">") {
                content = true;
                break;
            }
            tokens.skipValue();
        }
    }
    if (!content)
        return;
    if (depth >= maxDepth) {
        tokens.error("elements nest deeper than " + std::to_string(maxDepth) + " levels");
        tokens.skipElement("<" + name + ">");
        return;
    }
    DepthGuard guard(depth);
    readComposites("</" + name + ">");
}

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

GeodataXMLObject ZdvGeodataXMLReadVisitor::findGeodataObject(std::int32_t id) const
{
    return madeObject(idTable->findObj(id));
}

GeodataXMLObject ZdvGeodataXMLReadVisitor::madeObject(const void* object) const
{
    if (object == nullptr)
        return {};
    zdixml::Record* record = state->find(object);
    return record != nullptr ? record->object : GeodataXMLObject{};
}

bool ZdvGeodataXMLReadVisitor::claimObject(const void* object)
{
    zdixml::Record* record = state->find(object);
    if (record == nullptr)
        return true;
    if (record->owner != nullptr || record->callerOwned)
        return false;
    record->owner = &zdixml::externalOwner;
    return true;
}

std::vector<GeodataXMLObject> ZdvGeodataXMLReadVisitor::takeUnheldObjects()
{
    std::vector<GeodataXMLObject> unheld;
    for (const void* key : state->order) {
        zdixml::Record* record = state->find(key);
        if (record == nullptr || record->handedOut || record->callerOwned ||
            record->owner != nullptr || record->counted > 0)
            continue;
        record->handedOut = true;
        unheld.push_back(record->object);
    }
    return unheld;
}

const std::vector<std::string>& ZdvGeodataXMLReadVisitor::errors() const
{
    return idTable->errors();
}

#define ZDV_XML_READ_VISIT(Class)                                                     \
    void ZdvGeodataXMLReadVisitor::visit_##Class(Class* object)                       \
    {                                                                                 \
        readElement(object, #Class, &ZdvGeodataXMLReadVisitor::read_##Class##_attributes, \
                    &ZdvGeodataXMLReadVisitor::read_##Class##_IDREFS);                \
    }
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
