#pragma once
// ZsModel.h: the common protocol of the model libraries (ZsGeodataMod, ZsQueryMod,
// ZsArchiveMod ...). Header only, so that models that link no other library can use it
// (CMake target ZsModelCommon).
//
// How a model class is written
// ============================
// Each model library has one root class (ZdiBase here; ZdiQueryBase, ZdaArchiveBase ...
// elsewhere) with the virtual destructor, type_code, type_str, clone, equal(const Root&),
// accept(Visitor*) and, last, equalConcrete(const Root&). The root names two types that
// the macro below relies on:
//     using Root = ZdiBase;
//     using Visitor = ZdvGeodataVisitor;
//
// Adding a concrete class
//   1. Give it a class code: a constant below 2^48, unique in the whole system. The object
//      stream carries it (mapped to a 16-bit wire code), so a code never changes. Enter it
//      in the library's golden table of class codes (goldenClasses in tests/Samples.cpp).
//   2. Open the class body with
//          ZS_MODEL_CLASS(ZdiFeature, 0x3577CFC502A7, "Feature")
//      and write `public:` after it. It declares classCode and the fixed overrides:
//      type_code, type_str (a fixed text; never derive it from typeid, whose names differ
//      between compilers), clone (a copy through the copy constructor), equalConcrete
//      (the class's own equal, whatever reference the caller holds) and accept (calls
//      visitor->visit_ZdiFeature(this)). A root without a visitor uses
//      ZS_MODEL_CLASS_NO_VISITOR.
//   3. Write by hand, out of line in the .cpp file:
//      - the destructor. It is the key function: it puts vtable and type information in
//        this library only, so dynamic_cast and typeid work across libraries;
//      - the default and argument constructors (every field starts at a defined value);
//      - the copy constructor as default construction followed by operator=, so that a
//        copy gets a fresh identity:  ZdiX::ZdiX(const ZdiX& o) : ZdiX() { *this = o; }
//      - operator=: return at once on self-assignment, call the base's operator=, then
//        copy the own members (owned children as clones, shared ones as the same pointers,
//        counted ones with a new reference: ZsList::assign and ZsRef::assign do this);
//      - a non-virtual equal(const ZdiX&) that follows the equality protocol below, and
//        `using Base::equal;` so that the equal of every level stays callable.
//   4. Add the class to the library's class list (ZDI_GEODATA_CLASSES in
//      ZsGeodataClasses.h) at its place in the visitor order: the visitor interface and
//      the forward declarations are made from that list.
//   5. Add a sample to the test factory (samples() in tests/Samples.cpp): a filled object
//      and a change to it. The table-driven suite then checks code, name, clone, equal,
//      accept and deletion under the sanitizers.
//
// Adding an abstract level: no macro. Override accept to call the level's own visit
// operation, add `virtual bool equal(const Level&) const` and `using Base::equal;`. Its
// copy constructor is protected and copies member by member; where the level owns
// something (an owned list or child) it is deleted, so that no class can share owned
// children with its source by accident.
//
// Equality protocol. Every equal runs, stopping at the first decision:
//   1. !isCompatible(other) (class codes differ): not equal;
//   2. this == &other: equal;
//   3. the next base's equal, called non-virtually (Base::equal(other)), is false: not equal;
//   4. the own members: values by value; an optional child through zsEqualPtr (two nulls
//      are equal, one null is not); lists through ZsList::matches.
// Through a base reference, equal compares only what that level declares; equalConcrete
// reaches the concrete class's own equal.
//
// Matching rule of lists: two lists match when they are equally long and every entry of
// the one can be paired with an entry of the other of its own (order does not matter; an
// entry of the other list is used up by the pairing). So the rule is symmetric: [A, A]
// neither matches [A, B] nor is matched by it when B differs from A. The same position is
// tried first, so lists in the same order compare in linear time.
//
// Ownership kinds (types, used as template arguments):
//   ZsOwned    the holder deletes what it drops; copying clones the entries
//   ZsShared   the holder never deletes; copying copies the pointers
//   ZsCounted  the holder takes a reference (addRef) on what it stores and releases it
//              when it drops it; copying copies the pointers with a new reference
// ZsList<Item, Kind> holds a std::vector<Item*>; the class writes the named operation
// family of each list as thin forwarders in its .cpp file:
//   addX -> add   setX -> set   getX -> get   numXs -> size   removeX -> remove
//   clearXs -> clear   x_push -> push   x_erase -> erase   xs() -> items()
//   xs_clear -> items().clear()   operator= -> assign
// Where a class makes addX virtual, its setX handles zsAppend itself by calling addX.
// ZsRef<T, Kind> is the single reference of the same three kinds (get, set, assign).
// Counted objects hold a ZsRefCount (atomic: geometry is made and cloned on several
// threads) and forward addRef, release and getRef to it.
//
// Allocation: a root may declare class-level operator new and delete; they forward to the
// global ones (one heap per process here). Objects are freed only through their virtual
// destructor or release.
//
// Texts are std::string in the suite's 8-bit character set: compare them byte for byte,
// and never hand a plain char to tolower and friends (bytes above 127 are negative).
//
// Keep headers lean: class headers include this file and forward-declare what they only
// point to; list operations and constructors live in the .cpp files, so the templates
// are instantiated inside the model library.
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#define ZS_MODEL_CLASS_NO_VISITOR(Class, Code, Name)                                  \
public:                                                                              \
    static constexpr std::int64_t classCode = Code;                                  \
    std::int64_t type_code() const override { return classCode; }                    \
    std::string type_str() const override { return Name; }                          \
    Class* clone() const override { return new Class(*this); }                       \
    bool equalConcrete(const Root& other) const override                             \
    {                                                                                \
        return isCompatible(other) && equal(static_cast<const Class&>(other));       \
    }

#define ZS_MODEL_CLASS(Class, Code, Name)                                             \
    ZS_MODEL_CLASS_NO_VISITOR(Class, Code, Name)                                      \
    void accept(Visitor* visitor) override { visitor->visit_##Class(this); }

struct ZsOwned {};
struct ZsShared {};
struct ZsCounted {};

// The index that set operations read as "append".
inline constexpr std::uint32_t zsAppend = 0xFFFFFFFFu;

[[noreturn]] inline void zsThrowSubscript()
{
    throw std::out_of_range("invalid vector subscript");
}

// Compares two optional children: two nulls are equal, one null is not, otherwise eq.
template <class A, class B, class Eq>
bool zsEqualPtr(const A* a, const B* b, Eq eq)
{
    if (a == nullptr || b == nullptr)
        return a == nullptr && b == nullptr;
    return eq(*a, *b);
}

// The matching rule of lists (see above) over two vectors of pointers.
template <class A, class B, class Eq>
bool zsListsMatch(const std::vector<A*>& mine, const std::vector<B*>& other, Eq eq)
{
    const std::size_t n = mine.size();
    if (n != other.size())
        return false;
    std::vector<bool> used(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t found = n;
        if (!used[i] && zsEqualPtr(mine[i], other[i], eq)) {
            found = i;
        } else {
            for (std::size_t j = 0; j < n; ++j) {
                if (!used[j] && zsEqualPtr(mine[i], other[j], eq)) {
                    found = j;
                    break;
                }
            }
        }
        if (found == n)
            return false;
        used[found] = true;
    }
    return true;
}

// Follows a chain of fallbacks (start, next(start), ...) and returns the first node for
// which stop holds, or null when the chain ends or runs into a loop without one.
template <class T, class Next, class Stop>
const T* zsFindInChain(const T* node, Next next, Stop stop)
{
    const T* hare = node;
    while (node != nullptr) {
        if (stop(node))
            return node;
        node = next(node);
        for (int i = 0; i < 2 && hare != nullptr; ++i)
            hare = next(hare);
        if (node != nullptr && node == hare) {
            // A loop: everything before it has been tested; test the loop once round.
            const T* first = node;
            do {
                if (stop(node))
                    return node;
                node = next(node);
            } while (node != first);
            return nullptr;
        }
    }
    return nullptr;
}

// The reference count of a counted model object. A copy starts with no holders.
class ZsRefCount {
public:
    ZsRefCount() noexcept = default;
    ZsRefCount(const ZsRefCount&) noexcept {}
    ZsRefCount& operator=(const ZsRefCount&) noexcept { return *this; }

    void add() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    // True when this drop took the count from 1 to 0: the object is then to be deleted.
    // A drop at 0 leaves -1 and deletes nothing.
    bool drop() noexcept { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    int get() const noexcept { return count_.load(std::memory_order_acquire); }

private:
    std::atomic<int> count_{0};
};

namespace zs_detail {

template <class Kind>
struct Policy;

template <>
struct Policy<ZsOwned> {
    template <class T> static void take(T*) {}
    template <class T> static void drop(T* item) { delete item; }
    template <class T> static T* copy(const T* item) { return static_cast<T*>(item->clone()); }
};

template <>
struct Policy<ZsShared> {
    template <class T> static void take(T*) {}
    template <class T> static void drop(T*) {}
    template <class T> static T* copy(T* item) { return item; }
};

template <>
struct Policy<ZsCounted> {
    template <class T> static void take(T* item) { item->addRef(); }
    template <class T> static void drop(T* item) { item->release(); }
    template <class T> static T* copy(T* item) { return item; }
};

} // namespace zs_detail

// A list of model objects of one ownership kind. Only a shared list can be copied as a
// member; owned and counted lists are copied with assign.
template <class T, class Kind>
class ZsList {
    using P = zs_detail::Policy<Kind>;

public:
    using Items = std::vector<T*>;
    using iterator = typename Items::iterator;

    ZsList() = default;
    ZsList(const ZsList& other)
        requires std::is_same_v<Kind, ZsShared>
    = default;
    ZsList& operator=(const ZsList&) = delete;
    ~ZsList() { clear(); }

    // Null: -1, nothing stored. Else appends (taking a reference on a counted item), 0.
    int add(T* item)
    {
        if (item == nullptr)
            return -1;
        items_.push_back(item);
        P::take(item);
        return 0;
    }

    // Null: -1. zsAppend: add. Past the end: std::out_of_range. Owned: the item already
    // stored there gives -1, else the old entry is deleted. Shared: stores without
    // touching the old entry. Counted: the new item is taken before the old is released.
    int set(std::uint32_t index, T* item)
    {
        if (item == nullptr)
            return -1;
        if (index == zsAppend)
            return add(item);
        if (index >= items_.size())
            zsThrowSubscript();
        T* old = items_[index];
        if constexpr (std::is_same_v<Kind, ZsOwned>) {
            if (old == item)
                return -1;
        }
        P::take(item);
        items_[index] = item;
        if (old != nullptr)
            P::drop(old);
        return 0;
    }

    T* get(std::uint32_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    int size() const { return static_cast<int>(items_.size()); }

    // Past the end: std::out_of_range and no change. Else drops the entry (owned:
    // deletes, counted: releases) and closes the gap.
    void remove(std::uint32_t index)
    {
        if (index >= items_.size())
            zsThrowSubscript();
        T* old = items_[index];
        items_.erase(items_.begin() + index);
        if (old != nullptr)
            P::drop(old);
    }

    // Drops every entry, from the last to the first, and empties the list.
    void clear()
    {
        Items old;
        old.swap(items_);
        for (auto it = old.rbegin(); it != old.rend(); ++it) {
            if (*it != nullptr)
                P::drop(*it);
        }
    }

    // Clears, then adds each entry of the source as its kind copies it (owned: a clone;
    // shared: the pointer; counted: the pointer with a new reference). Null entries are
    // skipped, as add refuses them.
    void assign(const ZsList& source)
    {
        if (&source == this)
            return;
        clear();
        for (T* item : source.items_) {
            if (item == nullptr)
                continue;
            T* copy = P::copy(item);
            try {
                add(copy);
            } catch (...) {
                if constexpr (std::is_same_v<Kind, ZsOwned>)
                    delete copy;
                throw;
            }
        }
    }

    // True when the lists match by the matching rule; eq compares two entries.
    template <class Other, class Eq>
    bool matches(const Other& other, Eq eq) const
    {
        return zsListsMatch(items_, other.items(), eq);
    }

    // Raw access: no tests and no ownership actions.
    void push(T* item) { items_.push_back(item); }
    iterator erase(iterator position) { return items_.erase(position); }
    Items& items() { return items_; }
    const Items& items() const { return items_; }

private:
    Items items_;
};

// A single reference of one ownership kind. Setting the object already held changes
// nothing; otherwise the new one is taken (counted: addRef) and the old one dropped.
template <class T, class Kind>
class ZsRef {
    using P = zs_detail::Policy<Kind>;

public:
    ZsRef() = default;
    // Takes the object over (owned) or a reference on it (counted).
    explicit ZsRef(T* object) : object_(object)
    {
        if (object_ != nullptr)
            P::take(object_);
    }
    ZsRef(const ZsRef& other)
        requires std::is_same_v<Kind, ZsShared>
    = default;
    ZsRef& operator=(const ZsRef&) = delete;
    ~ZsRef()
    {
        if (object_ != nullptr)
            P::drop(object_);
    }

    T* get() const { return object_; }

    // Hands the object back without dropping it; the reference is then empty.
    T* detach()
    {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

    void set(T* object)
    {
        if (object == object_)
            return;
        if (object != nullptr)
            P::take(object);
        T* old = object_;
        object_ = object;
        if (old != nullptr)
            P::drop(old);
    }

    // Takes the source's object as its kind copies it (owned: a clone; null stays null).
    void assign(const ZsRef& source)
    {
        if (&source == this)
            return;
        if (source.object_ == nullptr)
            set(nullptr);
        else
            set(P::copy(source.object_));
    }

private:
    T* object_ = nullptr;
};
