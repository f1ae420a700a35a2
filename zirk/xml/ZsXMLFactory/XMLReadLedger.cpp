/*
 * Keeps one record per object address and judges each new hold against the records. A reader adds
 * an object, asks admit before a holder takes it, and calls commit once it has; commit updates the
 * owner, the count, the holders and the heights that the next admit relies on. At the end
 * takeUnheld picks out what has neither owner nor count.
 */
#include "XMLReadLedger.h"

#include <algorithm>
#include <utility>

std::string XMLReadObject::className() const
{
    return kind != nullptr && object != nullptr ? kind->className(object) : std::string();
}

void XMLReadObject::destroy()
{
    if (object != nullptr && kind != nullptr && kind->destroy != nullptr)
        kind->destroy(object);
    // The pointer is dropped even when the kind has no destroy function, so a second call does
    // nothing.
    object = nullptr;
}

void XMLReadLedger::add(void* object, const XMLObjectKind* kind)
{
    if (object == nullptr)
        return;
    // The first record of an address wins: adding it again, even with another kind or at another
    // depth, changes neither its top mark nor its place in order_.
    auto [it, made] = records_.try_emplace(object);
    if (!made)
        return;
    it->second.object = XMLReadObject{object, kind};
    it->second.top = depth == 0;
    order_.push_back(object);
}

XMLReadLedger::Record* XMLReadLedger::record(const void* object)
{
    const auto found = records_.find(object);
    return found == records_.end() ? nullptr : &found->second;
}

const XMLObjectKind* XMLReadLedger::kindOf(const void* object) const
{
    const auto found = records_.find(object);
    return found == records_.end() ? nullptr : found->second.object.kind;
}

XMLReadObject XMLReadLedger::find(const void* object) const
{
    const auto found = records_.find(object);
    return found == records_.end() ? XMLReadObject{} : found->second.object;
}

bool XMLReadLedger::isTop(const void* object) const
{
    const auto found = records_.find(object);
    return found != records_.end() && found->second.top;
}

// The longest chain of holders above key; cycle when child is among them.
int XMLReadLedger::longestUp(const void* key, const void* child, bool& cycle,
                             std::unordered_map<const void*, int>& memo)
{
    // The search climbs from the would-be holder, so meeting the child here means that the child
    // already holds it.
    if (key == child) {
        cycle = true;
        return 0;
    }
    // Objects with several holders can be reached by many paths; the memo has each one worked out
    // once.
    const auto known = memo.find(key);
    if (known != memo.end())
        return known->second;
    int best = 0;
    if (Record* r = record(key)) {
        // An object without holders gives 0. If A holds B and B holds C, B gives 1 and C gives 2.
        for (const void* holder : r->holders) {
            best = std::max(best, 1 + longestUp(holder, child, cycle, memo));
            if (cycle)
                return 0;
        }
    }
    memo.emplace(key, best);
    return best;
}

bool XMLReadLedger::admit(const void* holder, const void* object, XMLHold how, std::string& why)
{
    // Shared pointers are not recorded as holds, so objects may refer to each other in circles
    // this way.
    if (how == XMLHold::Shared)
        return true;
    Record* c = record(object);
    if (c == nullptr) {
        why = "was not read from the file";
        return false;
    }
    if (holder == object) {
        why = "is the object itself";
        return false;
    }
    if (c->top) {
        why = "is the object that the reader hands out, which nothing in the file may hold";
        return false;
    }
    if (c->object.kind != nullptr && c->object.kind->destroy == nullptr) {
        why = "is a process-wide object, which nothing in the file may hold";
        return false;
    }
    // Nested passes the owner and count checks: an object written as a child element may still
    // have an owner elsewhere.
    if (how == XMLHold::Owned && c->owner != nullptr) {
        why = "has an owner already";
        return false;
    }
    if (how == XMLHold::Owned && c->counted > 0) {
        why = "is held by a reference count already and cannot have an owner";
        return false;
    }
    if (how == XMLHold::Counted && c->owner != nullptr) {
        why = "has an owner already and cannot be held by a reference count";
        return false;
    }
    // Most holders have one holder above them at most: no long search is needed then.
    bool cycle = false;
    int above = 0;
    Record* h = record(holder);
    // A holder that nothing holds cannot have the object above it, so there is no cycle to look
    // for and above stays 0.
    if (h != nullptr && !h->holders.empty()) {
        std::unordered_map<const void*, int> memo;
        above = longestUp(holder, object, cycle, memo);
    }
    if (cycle) {
        why = "holds, directly or through others, the object that would hold it";
        return false;
    }
    // Counts the links of the longest chain through the new hold. With 2 above the holder and 3
    // below the object it is 2 + 1 + 3 = 6; a total of 512 still passes, 513 does not.
    if (above + 1 + c->height > maxDepth) {
        why = "would make objects hold each other deeper than " + std::to_string(maxDepth) +
              " levels";
        return false;
    }
    return true;
}

void XMLReadLedger::commit(const void* holder, const void* object, XMLHold how)
{
    if (how == XMLHold::Shared)
        return;
    Record* c = record(object);
    if (c == nullptr)
        return;
    c->holders.push_back(holder);
    if (how == XMLHold::Owned)
        c->owner = holder;
    else if (how == XMLHold::Counted)
        ++c->counted;
    // Raises the heights upwards from the holder, stopping where a record is already as high. An
    // object of height 0 gives its holder 1 and that one's holder 2. This ends only because admit
    // has refused cycles: in a ring the heights would keep growing.
    std::vector<std::pair<const void*, int>> work{{holder, c->height + 1}};
    while (!work.empty()) {
        const auto [key, height] = work.back();
        work.pop_back();
        Record* r = record(key);
        if (r == nullptr || r->height >= height)
            continue;
        r->height = height;
        for (const void* up : r->holders)
            work.emplace_back(up, height + 1);
    }
}

std::vector<XMLReadObject> XMLReadLedger::takeUnheld()
{
    std::vector<XMLReadObject> unheld;
    // Goes by order_ because the map has no fixed order; the objects come out in the order they
    // were added.
    for (const void* key : order_) {
        Record* r = record(key);
        // A nested hold alone does not count here, since such a holder does not own the object: it
        // is still handed out.
        if (r == nullptr || r->handedOut || r->top || r->owner != nullptr || r->counted > 0 ||
            r->object.kind == nullptr || r->object.kind->destroy == nullptr)
            continue;
        r->handedOut = true;
        unheld.push_back(r->object);
    }
    return unheld;
}

void XMLReadLedger::clear()
{
    records_.clear();
    order_.clear();
    // With the depth back at 0, the next object added is a top object again.
    depth = 0;
    openElements.clear();
    pendingTag.clear();
    unknownNames.clear();
}
