#pragma once
// XMLReadLedger: what the readers of one model XML file know in common about the objects
// they make, whatever the model: the kind of every object (so that a reference can be
// checked against the class it takes), who holds it (so that an object gets one owner at
// most, is never held by itself or by what it holds, and chains of holders stay short),
// and where the elements being read stand (their nesting, their end tags, a tag read too
// far). One ledger per file; it lives in the file's XMLRead_IDTable, so the readers of
// every model of the file share it. It owns no object.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZsXMLFactory_export.h"

// How a holder keeps an object that a reference attribute gives it.
enum class XMLHold {
    Shared,  // points to it; someone else owns it
    Owned,   // owns it and deletes it with itself: one owner, and no counting holder
    Counted, // holds a reference count on it: any number of such holders, no owner
    Nested   // points to it and writes it as a child element, without owning it
};

// The objects of one model root: how to name and to destroy them. Each model XML library
// defines one per root and makes it known through XMLKindOf.
struct XMLObjectKind {
    // The element name of the object's class ("ZdiQuery").
    std::string (*className)(const void* object);
    // Destroys the object (and what it owns); null for objects no read may destroy (the
    // process-wide managers).
    void (*destroy)(void* object);
};

// XMLKindOf<Root>::get(): the kind of the objects of that model root. Specialised in the
// header of the root's XML library.
template <class Root>
struct XMLKindOf;

// An object made by a read, with its kind.
struct ZSXMLFACTORY_EXPORT XMLReadObject {
    void* object = nullptr;
    const XMLObjectKind* kind = nullptr;

    explicit operator bool() const { return object != nullptr; }
    // The object as T, or null when it is no T (T a class of a model, complete here).
    template <class T>
    T* as() const
    {
        using Root = typename T::Root;
        if (object == nullptr || kind != XMLKindOf<Root>::get())
            return nullptr;
        return dynamic_cast<T*>(static_cast<Root*>(object));
    }
    std::string className() const;
    // Destroys the object (when its kind allows) and forgets it.
    void destroy();
};

class ZSXMLFACTORY_EXPORT XMLReadLedger {
public:
    // How deep elements may nest in a file, and objects hold each other.
    static constexpr int maxDepth = 512;

    // Records an object that a reader of the file made (or took: a manager). The object
    // made while no element is open is the top object: the caller of the read owns it and
    // nothing in the file may hold it.
    void add(void* object, const XMLObjectKind* kind);
    // The kind of an object recorded, or null.
    const XMLObjectKind* kindOf(const void* object) const;
    XMLReadObject find(const void* object) const;
    bool isTop(const void* object) const;

    // Whether the holder may keep the object the way given; why not in why. The object
    // must have been recorded. Shared is always allowed.
    bool admit(const void* holder, const void* object, XMLHold how, std::string& why);
    // Records that the holder keeps the object (after admit, once the model took it).
    void commit(const void* holder, const void* object, XMLHold how);

    // The objects recorded that nothing holds (no owner, no count) apart from the top
    // object and the objects that cannot be destroyed; each is handed out once. The
    // caller owns them from then on.
    std::vector<XMLReadObject> takeUnheld();

    // Forgets every object and every open element.
    void clear();

    // The elements being read, by the readers of every model of the file.
    int depth = 0;
    // The end tags of the open elements, innermost last.
    std::vector<std::string> openElements;
    // A tag read too far: the end tag of an enclosing element met where a child was
    // expected; the reader of that element takes it next.
    std::string pendingTag;
    // The names of unknown elements reported so far (each is reported once).
    std::vector<std::string> unknownNames;

private:
    struct Record {
        XMLReadObject object;
        const void* owner = nullptr;
        bool top = false;
        bool handedOut = false;
        int counted = 0;
        // The longest chain of held objects below this one.
        int height = 0;
        // Every holder that owns, counts or nests it: nearly always one.
        std::vector<const void*> holders;
    };

    Record* record(const void* object);
    int longestUp(const void* key, const void* child, bool& cycle,
                  std::unordered_map<const void*, int>& memo);

    std::unordered_map<const void*, Record> records_;
    std::vector<const void*> order_;
};
