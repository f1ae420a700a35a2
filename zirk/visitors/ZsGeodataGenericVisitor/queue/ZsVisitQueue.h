#pragma once
// ZsVisitQueue: the queue of deferred visits (or writes) of a model visitor. It owns its
// entries, keeps them first in, first out, and finds the first entry of an object in
// constant time, so that a visit that removes its own entry costs nothing however long
// the queue is. Entry is a class with a virtual destructor and `void* getObject()`.
// Header only (CMake target ZsVisitQueue), shared by the generic and the XML visitors.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

template <class Entry>
class ZsVisitQueue {
public:
    ZsVisitQueue() = default;
    ZsVisitQueue(const ZsVisitQueue&) = delete;
    ZsVisitQueue& operator=(const ZsVisitQueue&) = delete;

    // Appends the entry and takes it over.
    void push(Entry* entry)
    {
        std::unique_ptr<Entry> owned(entry);
        const void* object = owned->getObject();
        positions_[object].push_back(next_);
        entries_.push_back(std::move(owned));
        ++next_;
        ++live_;
    }

    int size() const { return live_; }

    // The oldest entry and its position, or null.
    Entry* front(std::uint64_t* position = nullptr)
    {
        while (!entries_.empty() && !entries_.front()) {
            entries_.pop_front();
            ++base_;
        }
        if (entries_.empty())
            return nullptr;
        if (position != nullptr)
            *position = base_;
        return entries_.front().get();
    }

    // Deletes the first entry of the object; false when it has none.
    bool removeFirst(const void* object)
    {
        const auto found = positions_.find(object);
        if (found == positions_.end())
            return false;
        const std::uint64_t position = found->second.front();
        found->second.pop_front();
        if (found->second.empty())
            positions_.erase(found);
        --live_;
        // Taken out before it is deleted: its destructor may not see itself queued.
        std::unique_ptr<Entry> entry = std::move(entries_[position - base_]);
        return true;
    }

    // Whether the entry at the position is still queued.
    bool holds(std::uint64_t position) const
    {
        return position >= base_ && position - base_ < entries_.size() &&
               entries_[position - base_] != nullptr;
    }

    // Runs the entries oldest first, run(entry) each, until none is left, those queued
    // meanwhile included. A run normally removes its own entry (the visit or write of its
    // object does); one that does not is removed after it, so the loop always ends.
    template <class Run>
    void drain(Run run)
    {
        while (size() > 0) {
            std::uint64_t position = 0;
            Entry* entry = front(&position);
            if (entry == nullptr)
                break;
            const void* object = entry->getObject();
            run(entry);
            if (holds(position))
                removeFirst(object);
        }
    }

    void clear()
    {
        positions_.clear();
        entries_.clear();
        base_ = next_;
        live_ = 0;
    }

private:
    std::deque<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const void*, std::deque<std::uint64_t>> positions_;
    std::uint64_t base_ = 0;
    std::uint64_t next_ = 0;
    int live_ = 0;
};
