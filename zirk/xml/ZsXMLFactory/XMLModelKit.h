#pragma once
// Inside the model XML libraries (query, archive, portal, action, name): what their
// readers, writers and factories do alike, as templates over the model's own classes.
// Included by their .cpp files only.
//
// A model library describes each class level once, for its writer and its reader
// (Own<Class> in its fields header, as the geodata library does):
//   values(f, object)    its value attributes, in their order;
//   refs(f, object)      its reference attributes, in their order;
//   children(f, object)  the objects it writes as child elements, in their order.
// f is one of the adapters below. A reference names the class its targets must have and
// how the holder keeps them (XMLHold); getters and setters are member functions or
// callables taking the object.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLElementReader.h"
#include "XMLIDTable.h"
#include "XMLReadLedger.h"
#include "XMLText.h"
#include "XMLTokenWriter.h"
#include "XMLVisitorsFactory.h"

namespace xmlkit {

// The visitors that a model's factory hands out: one read and one write visitor per file
// name and per helper. A visitor made for a file name belongs to its user; one made for a
// helper belongs to the registry, which destroys it when it is unregistered.
template <class Reader, class Writer>
class Registry {
public:
    Reader* reader(const std::string& fileName)
    {
        return lookUp(fileReaders_, fileName, [&] {
            return new Reader(fileName, XMLVisitorsFactory::getFileReadIDTable(fileName),
                              XMLVisitorsFactory::getFileReadHelper(fileName));
        });
    }
    Reader* reader(ReadHelper* helper)
    {
        return lookUp(helperReaders_, helper, [&] {
            return new Reader(XMLVisitorsFactory::getReadHelperIDTable(helper), helper);
        });
    }
    Writer* writer(const std::string& fileName)
    {
        return lookUp(fileWriters_, fileName, [&] {
            return new Writer(fileName, XMLVisitorsFactory::getFileWriteIDTable(fileName),
                              XMLVisitorsFactory::getFileWriteHelper(fileName));
        });
    }
    Writer* writer(WriteHelper* helper)
    {
        return lookUp(helperWriters_, helper, [&] {
            return new Writer(XMLVisitorsFactory::getWriteHelperIDTable(helper), helper);
        });
    }

    // Releases the helpers and tables of the name and of the helper, forgets the visitor of
    // the name and destroys the one of the helper, unless it is the caller.
    void unregisterReader(const std::string& fileName, ReadHelper* helper, const void* caller)
    {
        XMLVisitorsFactory::unregisterXMLReadVisitor(fileName, helper);
        fileReaders_.erase(fileName);
        Reader* visitor = take(helperReaders_, helper);
        if (visitor != caller)
            delete visitor;
    }
    void unregisterWriter(const std::string& fileName, WriteHelper* helper, const void* caller)
    {
        XMLVisitorsFactory::unregisterXMLWriteVisitor(fileName, helper);
        fileWriters_.erase(fileName);
        Writer* visitor = take(helperWriters_, helper);
        if (visitor != caller)
            delete visitor;
    }

private:
    template <class Map, class Key, class Make>
    static auto lookUp(Map& map, const Key& key, Make make)
    {
        const auto found = map.find(key);
        if (found != map.end())
            return found->second;
        auto* visitor = make();
        map.emplace(key, visitor);
        return visitor;
    }
    template <class Map, class Key>
    static auto take(Map& map, const Key& key) -> typename Map::mapped_type
    {
        const auto found = map.find(key);
        if (found == map.end())
            return nullptr;
        auto visitor = found->second;
        map.erase(found);
        return visitor;
    }

    std::map<std::string, Reader*> fileReaders_;
    std::map<const ReadHelper*, Reader*> helperReaders_;
    std::map<std::string, Writer*> fileWriters_;
    std::map<const WriteHelper*, Writer*> helperWriters_;
};

// ---------------------------------------------------------------------------------------
// Writing

// The value attributes of one level. W has writeHelper_ and lineEnds (a line end after
// every attribute).
template <class W>
struct WriteValues {
    W& w;

    void end(bool lineEnd = false)
    {
        if (lineEnd || W::lineEnds)
            w.writeHelper_->writeChar('\n');
    }

    template <class C, class G, class S>
    void text(const char* name, C* o, G get, S)
    {
        xmlWriteTextAttribute(w.writeHelper_, name, std::invoke(get, o));
        end();
    }
    template <class C, class G, class S>
    void boolean(const char* name, C* o, G get, S)
    {
        xmlWriteBoolAttribute(w.writeHelper_, name, std::invoke(get, o));
        end();
    }
    template <class C, class G, class S>
    void int32(const char* name, C* o, G get, S)
    {
        xmlWriteIntAttribute(w.writeHelper_, name, static_cast<std::int32_t>(std::invoke(get, o)));
        end();
    }
    template <class C, class G, class S>
    void uint32(const char* name, C* o, G get, S)
    {
        xmlWriteInt64Attribute(w.writeHelper_, name, static_cast<std::uint32_t>(std::invoke(get, o)));
        end();
    }
    template <class C, class G, class S>
    void int64(const char* name, C* o, G get, S)
    {
        xmlWriteInt64Attribute(w.writeHelper_, name, std::invoke(get, o));
        end();
    }
    template <class C, class G, class S>
    void real(const char* name, C* o, G get, S)
    {
        xmlWriteDoubleAttribute(w.writeHelper_, name, std::invoke(get, o));
        end();
    }
    template <class C>
    void changed(const char* name, C* o)
    {
        xmlWriteBoolAttribute(w.writeHelper_, name, o->isChanged());
        end();
    }
    // A value of a form of its own: format gives the text, written as a text is;
    // lineEnd: a line end follows the attribute in every model.
    template <class C, class Format, class Parse>
    void custom(const char* name, C* o, Format format, Parse, bool lineEnd = false)
    {
        xmlWriteTextAttribute(w.writeHelper_, name, format(o));
        end(lineEnd);
    }
};

// The reference attributes of one level: each target numbered by the writer of its model,
// and queued there when it got its number now (its element is then written later, as a
// child or with the remaining objects of the top element). A null target is "ID-1".
template <class W>
struct WriteRefs {
    W& w;

    void open(const char* name)
    {
        w.writeHelper_->writeChar(' ');
        w.writeHelper_->writeString(name);
        w.writeHelper_->writeString("=\"");
    }
    void close()
    {
        w.writeHelper_->writeChar('"');
        if (W::lineEnds)
            w.writeHelper_->writeChar('\n');
    }

    template <class T, class C, class G, class S>
    void single(const char* name, XMLHold, C* o, G get, S, const char* = nullptr)
    {
        open(name);
        w.template numberTarget<T>(std::invoke(get, o));
        close();
    }

    template <class T, class C, class N, class G, class A>
    void list(const char* name, XMLHold, C* o, N count, G get, A, const char* = nullptr,
              bool omitWhenEmpty = false)
    {
        const int n = std::invoke(count, o);
        if (omitWhenEmpty && n <= 0)
            return;
        open(name);
        for (int i = 0; i < n; ++i) {
            w.template numberTarget<T>(std::invoke(get, o, static_cast<std::uint32_t>(i)));
            w.writeHelper_->writeChar(' ');
        }
        close();
    }
};

// The child elements of one level, each written by the writer of its model.
template <class W>
struct WriteChildren {
    W& w;

    template <class T>
    void child(T* object)
    {
        if (object != nullptr)
            w.writeChild(object);
    }

    template <class C, class N, class G>
    void list(C* o, N count, G get)
    {
        const int n = std::invoke(count, o);
        for (int i = 0; i < n; ++i)
            child(std::invoke(get, o, static_cast<std::uint32_t>(i)));
    }
};

// Writes "ID" and the object's number through writer (a model's write visitor), and
// queues it there with a pending write of class Pending when it got its number now.
template <class Pending, class Writer, class T>
void numberAndQueue(Writer* writer, T* target)
{
    if (writer->writeID(target) && target != nullptr)
        writer->addNotWrittenObject(new Pending(target));
}

// ---------------------------------------------------------------------------------------
// Reading

// The object registered under id as a T, or null.
template <class T>
T* target(const XMLReadLedger& ledger, void* raw)
{
    return ledger.find(raw).template as<T>();
}

// Binds the target registered under id to the holder through member, when the rules of
// the ledger allow it; reports why not otherwise.
template <class T, class C, class M>
void bind(XMLElementReader& elements, C* holder, const std::string& holderName, M member,
          std::int32_t id, XMLHold how, const char* attribute, const char* targetName,
          std::int64_t line)
{
    XMLRead_IDTable* table = elements.table();
    const auto report = [&](const std::string& what) {
        table->addError("line " + std::to_string(line) + ": " + attribute + " of a " + holderName +
                        ": ID" + std::to_string(id) + " " + what);
    };
    void* raw = table->findObj(id);
    if (raw == nullptr) {
        report("names no element of the file");
        return;
    }
    XMLReadLedger& ledger = table->ledger();
    T* object = target<T>(ledger, raw);
    if (object == nullptr) {
        const std::string found = ledger.find(raw).className();
        report("is a " + (found.empty() ? std::string("object of no model") : found) + ", not a " +
               targetName);
        return;
    }
    const void* holderKey = static_cast<const void*>(holder);
    std::string why;
    if (!ledger.admit(holderKey, raw, how, why)) {
        report(why);
        return;
    }
    int result = 0;
    if constexpr (std::is_void_v<std::invoke_result_t<M, C*, T*>>)
        std::invoke(member, holder, object);
    else
        result = static_cast<int>(std::invoke(member, holder, object));
    if (result >= 0)
        ledger.commit(holderKey, raw, how);
    else
        report("is refused by the " + holderName);
}

// A binding that waits for the end of the file: Base is the model's deferred-setter root
// (with perform(Reader*)), Reader the model's read visitor.
template <class Base, class Reader, class C, class T, class M>
class ConcreteMethod : public Base {
public:
    ConcreteMethod(C* object, M member, std::int32_t id, XMLHold how, const char* attribute,
                   const char* holderName, const char* targetName, std::int64_t line)
        : object_(object), method_(member), id_(id), how_(how), attribute_(attribute),
          holderName_(holderName), targetName_(targetName), line_(line)
    {
    }

    void perform(Reader* reader) override
    {
        bind<T>(reader->elements_, object_, holderName_, method_, id_, how_, attribute_,
                targetName_, line_);
    }

    void setID(std::int32_t id) { id_ = id; }

private:
    C* object_;
    M method_;
    std::int32_t id_;
    XMLHold how_;
    const char* attribute_;
    const char* holderName_;
    const char* targetName_;
    std::int64_t line_;
};

// The adapter of the field descriptions that reads one attribute, when its name is among
// the level's. Reader has elements_ (its XMLElementReader), methods_ (its deferred
// setters), afterRead_ (what runs after its deferred setters) and the typedef Method.
template <class Reader>
struct ReadFields {
    Reader& r;
    const std::string& name;
    const char* holderName;
    bool taken = false;

    bool match(const char* wanted)
    {
        if (taken || !xmlNamesEqual(name, wanted))
            return false;
        taken = true;
        return true;
    }

    XMLTokenReader& tokens() { return r.elements_.tokens(); }

    template <class C, class G, class S>
    void text(const char* wanted, C* o, G, S set)
    {
        std::string value;
        if (match(wanted) && tokens().getTextAttribute(value))
            std::invoke(set, o, std::move(value));
    }
    template <class C, class G, class S>
    void boolean(const char* wanted, C* o, G, S set)
    {
        bool value = false;
        if (match(wanted) && tokens().getBoolAttribute(value))
            std::invoke(set, o, value);
    }
    template <class C, class G, class S>
    void int32(const char* wanted, C* o, G, S set)
    {
        std::int32_t value = 0;
        if (match(wanted) && tokens().getIntAttribute(value))
            std::invoke(set, o, value);
    }
    template <class C, class G, class S>
    void uint32(const char* wanted, C* o, G, S set)
    {
        std::int64_t value = 0;
        if (!match(wanted) || !tokens().getInt64Attribute(value))
            return;
        if (value < 0 || value > 0xFFFFFFFFll) {
            tokens().error(std::to_string(value) + " is not a whole number of 32 bits without sign");
            return;
        }
        std::invoke(set, o, static_cast<std::uint32_t>(value));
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
    // parse(o, text, error) takes the text read; error(message) reports a problem.
    template <class C, class Format, class Parse>
    void custom(const char* wanted, C* o, Format, Parse parse, bool = false)
    {
        std::string value;
        if (match(wanted) && tokens().getTextAttribute(value))
            parse(o, value, [this](const std::string& message) { tokens().error(message); });
    }

    template <class T, class C, class M>
    void reference(C* o, M member, std::int32_t id, XMLHold how, const char* attribute,
                   const char* targetName)
    {
        const std::int64_t line = tokens().line();
        if (r.elements_.table()->findObj(id) != nullptr) {
            bind<T>(r.elements_, o, holderName, member, id, how, attribute, targetName, line);
        } else {
            r.methods_.push_back(std::make_unique<
                                 ConcreteMethod<typename Reader::Method, Reader, C, T, M>>(
                o, member, id, how, attribute, holderName, targetName, line));
        }
    }

    // A single reference: ID-1 (or an empty value) binds null at once.
    template <class T, class C, class G, class S>
    void single(const char* wanted, XMLHold how, C* o, G, S set, const char* targetName)
    {
        std::int32_t id = -1;
        if (!match(wanted) || !tokens().getRefID(id))
            return;
        if (id == -1)
            std::invoke(set, o, static_cast<T*>(nullptr));
        else
            reference<T>(o, set, id, how, wanted, targetName);
    }

    template <class T, class C, class N, class G, class A>
    void list(const char* wanted, XMLHold how, C* o, N, G, A add, const char* targetName,
              bool = false)
    {
        std::vector<std::int32_t> ids;
        if (!match(wanted) || !tokens().getRefIDs(ids))
            return;
        for (const std::int32_t id : ids)
            reference<T>(o, add, id, how, wanted, targetName);
    }

    // A changed flag: set now, and set again after the deferred setters, which mark their
    // holders changed.
    template <class C>
    void changed(const char* wanted, C* o)
    {
        bool value = false;
        if (!match(wanted) || !tokens().getBoolAttribute(value))
            return;
        o->setChanged(value);
        r.afterRead_.push_back([o, value] { o->setChanged(value); });
    }
};

// A single-reference or list description needs the name of its target class for messages.
#define XMLKIT_SINGLE(f, T, name, how, o, get, set) \
    f.template single<T>(name, how, o, get, set, #T)
#define XMLKIT_LIST(f, T, name, how, o, count, get, add) \
    f.template list<T>(name, how, o, count, get, add, #T)
// A list that is not written at all when it is empty.
#define XMLKIT_OPTIONAL_LIST(f, T, name, how, o, count, get, add) \
    f.template list<T>(name, how, o, count, get, add, #T, true)

} // namespace xmlkit

#include "XMLReadDocument.h"

namespace xmlkit {

// A whole read pass over the file of visitor (a model's read visitor, made for the file
// name), which it destroys at the end: open, clear the table, make the top element,
// bind, collect, close.
template <class Reader>
XMLReadDocument readFile(Reader* visitor, const std::string& fileName)
{
    XMLReadDocument document;
    if (visitor->readHelper_->openStream() == 0) {
        document.addError(fileName + ": cannot be opened for reading");
        delete visitor;
        return document;
    }
    XMLRead_IDTable* table = visitor->idTable_;
    table->clearTable();
    const std::string tag = visitor->getStartOrEndTag();
    void* top = visitor->makeObject(tag);
    if (top != nullptr && !visitor->getStartOrEndTag().empty())
        table->addError("the file goes on after the end of its top element; the rest is not read");
    visitor->performMethods();
    document.setTop(table->ledger().find(top));
    document.setUnheld(table->ledger().takeUnheld());
    for (const std::string& error : table->errors())
        document.addError(fileName + ": " + error);
    if (table->numErrors() > XMLRead_IDTable::maxErrors) {
        document.addError(fileName + ": " +
                          std::to_string(table->numErrors() - XMLRead_IDTable::maxErrors) +
                          " more problems");
    }
    if (!document.top()) {
        document.addError(fileName + (tag.empty() ? std::string(": holds no element")
                                                  : ": " + tag + " is no element that can be read here"));
    }
    visitor->readHelper_->closeStream();
    delete visitor;
    return document;
}

// A whole write pass of object (accept(visitor) writes it) into the file of visitor,
// which it destroys at the end. False, with the reason in *error when given, when the
// file cannot be made or written.
template <class Writer, class Object>
bool writeFile(Writer* visitor, const std::string& fileName, Object* object, std::string* error)
{
    std::string reason;
    bool written = false;
    if (object == nullptr) {
        reason = "no object to write to " + fileName;
    } else {
        visitor->idTable_->clearTable();
        if (visitor->writeHelper_->openStream() != 0) {
            visitor->topObject_ = object;
            try {
                object->accept(visitor);
            } catch (...) {
                // The file stays as it was, and its name is free for the next write.
                if (auto* file = dynamic_cast<FileWriteHelper*>(visitor->writeHelper_))
                    file->discardStream();
                delete visitor;
                throw;
            }
            visitor->writeHelper_->closeStream();
            written = visitor->writeHelper_->isGood();
        }
        if (!written) {
            const auto* file = dynamic_cast<const FileWriteHelper*>(visitor->writeHelper_);
            reason = file != nullptr && !file->errorText().empty() ? file->errorText()
                                                                   : "cannot write " + fileName;
        }
    }
    delete visitor;
    if (error != nullptr)
        *error = reason;
    return written;
}

} // namespace xmlkit

namespace xmlkit {

// The ASCII letters of a text in lower case (element names compare without case).
inline std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Three blanks per nesting level of the writer w (for the models whose files indent).
template <class W>
void writeIndentation(W& w)
{
    w.indent_.assign(static_cast<std::size_t>(w.depth_ > 0 ? w.depth_ : 0) * 3, ' ');
    w.writeHelper_->writeString(w.indent_);
}

// The element of one object, as every model writer writes it: its pending write dropped,
// the start tag with the identifier, the value and the reference attributes, the child
// elements, the remaining objects when it is the top object, the end tag. An object inside
// its own element is not written again: its reference names the enclosing element.
template <class W, class C>
void writeElement(W& w, C* object, const char* name, void (W::*attributes)(C*),
                  void (W::*idrefs)(C*), void (W::*compositions)(C*))
{
    const void* key = object;
    if (std::find(w.active_.begin(), w.active_.end(), key) != w.active_.end())
        return;
    w.removeNotWrittenObject(key);
    if constexpr (W::indents)
        writeIndentation(w);
    w.writeHelper_->writeChar('<');
    w.writeHelper_->writeString(name);
    w.writeHelper_->writeString(" Id=\"");
    w.writeID(key);
    w.writeHelper_->writeChar('"');
    (w.*attributes)(object);
    (w.*idrefs)(object);
    w.writeHelper_->writeString(">\n");
    w.active_.push_back(key);
    (w.*compositions)(object);
    w.active_.pop_back();
    if (key == w.topObject_)
        w.writeRemainingObjects();
    if constexpr (W::indents)
        writeIndentation(w);
    w.writeHelper_->writeString("</");
    w.writeHelper_->writeString(name);
    w.writeHelper_->writeString(">\n");
}

// The attributes and child elements of the element being read by r into object.
template <class R, class C>
void readElement(R& r, C* object, const char* name, bool (R::*attributes)(C*, const std::string&),
                 bool (R::*idrefs)(C*, const std::string&))
{
    r.elements_.readAttributes(
        name,
        [&](const std::string& attribute) {
            return (r.*attributes)(object, attribute) || (r.*idrefs)(object, attribute);
        },
        r.makeStep_);
}

// Runs and destroys the deferred setters of reader r, in the order they were made.
template <class R>
void performOwn(R& r)
{
    auto pending = std::move(r.methods_);
    r.methods_.clear();
    for (auto& method : pending) {
        method->perform(&r);
        method.reset();
    }
}

} // namespace xmlkit
