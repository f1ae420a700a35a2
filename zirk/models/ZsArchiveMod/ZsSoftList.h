#pragma once
// ZsSoftList: the child lists of the archive and portal models. Unlike ZsList they
// remove softly: clear and remove mark entries deleted (setDeleted(true)) and leave
// them in place; marked entries are dropped only when the holder goes. get and count
// take includeDeleted: with true they see every entry, with false only the entries not
// marked, in list order.
//
// Some lists come into being on their first add (ZsListBirth::OnFirstAdd): before that,
// clear and remove do nothing at all, and the holder is not marked changed. The
// operations that may change something return whether they did anything to the list,
// so that the holder knows whether to mark itself changed.
//
// The kinds are those of ZsModel.h: an owned list deletes its entries when it goes, a
// counted one takes a reference on add (addRef) and gives it back (release), a shared
// one does neither. Hard removal (takeOut, takeAllOut) drops the entry by the same kind.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "ZsModel.h"

enum class ZsListBirth { AtConstruction, OnFirstAdd };

template <class T, class Kind>
class ZsSoftList {
public:
    using Items = std::vector<T*>;
    using iterator = typename Items::iterator;

    explicit ZsSoftList(ZsListBirth birth = ZsListBirth::AtConstruction)
        : exists_(birth == ZsListBirth::AtConstruction)
    {
    }
    ZsSoftList(const ZsSoftList&) = delete;
    ZsSoftList& operator=(const ZsSoftList&) = delete;
    ~ZsSoftList() { dropAll(); }

    bool exists() const { return exists_; }

    // Brings the list into being and appends a non-null item (counted: with a reference).
    // Null is not appended. There is no duplicate check.
    void add(T* item)
    {
        exists_ = true;
        if (item == nullptr)
            return;
        items_.push_back(item);
        if constexpr (std::is_same_v<Kind, ZsCounted>)
            item->addRef();
    }

    // The index-th entry (of all, or of those not marked deleted); null past the end.
    T* get(std::uint32_t index, bool includeDeleted) const
    {
        if (includeDeleted)
            return index < items_.size() ? items_[index] : nullptr;
        std::uint32_t seen = 0;
        for (T* item : items_) {
            if (item == nullptr || item->isDeleted())
                continue;
            if (seen++ == index)
                return item;
        }
        return nullptr;
    }

    int count(bool includeDeleted) const
    {
        if (includeDeleted)
            return static_cast<int>(items_.size());
        int n = 0;
        for (const T* item : items_)
            n += (item != nullptr && !item->isDeleted()) ? 1 : 0;
        return n;
    }

    // Soft clear: marks every entry deleted. False when the list does not exist yet.
    bool markAllDeleted()
    {
        if (!exists_)
            return false;
        for (T* item : items_) {
            if (item != nullptr)
                item->setDeleted(true);
        }
        return true;
    }

    // Soft removal. With includeDeleted the index counts every entry and must be below
    // the size (std::out_of_range otherwise, nothing changed); without, the index-th
    // entry not yet marked is marked, if there is one. False when the list does not
    // exist yet.
    bool markDeleted(std::uint32_t index, bool includeDeleted)
    {
        if (!exists_)
            return false;
        if (includeDeleted && index >= items_.size())
            zsThrowSubscript();
        if (T* item = get(index, includeDeleted))
            item->setDeleted(true);
        return true;
    }

    // Hard removal of the entry at index (counting every entry): taken out of the list
    // and dropped by the list's kind. Past the end: std::out_of_range, nothing changed.
    // False when the list does not exist yet.
    bool takeOut(std::uint32_t index)
    {
        if (!exists_)
            return false;
        if (index >= items_.size())
            zsThrowSubscript();
        T* item = items_[index];
        items_.erase(items_.begin() + index);
        drop(item);
        return true;
    }

    // Hard clear: every entry taken out and dropped. False when the list does not exist.
    bool takeAllOut()
    {
        if (!exists_)
            return false;
        dropAll();
        return true;
    }

    // Raw access: no tests, no ownership actions, no marks. A push brings the list into
    // being.
    void push(T* item)
    {
        exists_ = true;
        items_.push_back(item);
    }

    iterator erase(iterator position) { return items_.erase(position); }

    Items& items() { return items_; }

    const Items& items() const { return items_; }

private:
    static void drop(T* item)
    {
        if (item == nullptr)
            return;
        if constexpr (std::is_same_v<Kind, ZsOwned>)
            delete item;
        else if constexpr (std::is_same_v<Kind, ZsCounted>)
            item->release();
    }

    void dropAll()
    {
        Items old;
        old.swap(items_);
        for (T* item : old)
            drop(item);
    }

    Items items_;
    bool exists_;
};

// Assignment helper: hands a clone of every non-null source entry, in order, to add
// (the holder's add operation). A clone that add could not take (it threw) is freed.
template <class T, class Add>
void zsAddClones(const std::vector<T*>& source, Add add)
{
    for (const T* item : source) {
        if (item == nullptr)
            continue;
        // clone of an abstract level returns the root: the copy has the item's class.
        T* copy = static_cast<T*>(item->clone());
        try {
            add(copy);
        } catch (...) {
            delete static_cast<typename T::Root*>(copy);
            throw;
        }
    }
}
