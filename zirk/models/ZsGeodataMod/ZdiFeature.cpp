/*
 * Implements a feature as three lists, its spatials, compositions and aggregations, on top of the
 * spatial object base. Most methods hand straight over to the list concerned, whose ownership
 * policy decides what adding or removing an entry means. The real logic lies in equal, which walks
 * the relations recursively and uses a per-thread stack of feature pairs to stop at cycles. Copy
 * construction goes through operator=, so both copy the same parts.
 */
#include "ZdiFeature.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The pairs of features whose relations this thread is comparing. Compositions may
// point both ways (a part knows its whole), so a comparison that meets a pair again
// takes it as equal instead of recursing without end.
thread_local std::vector<std::pair<const ZdiFeature*, const ZdiFeature*>> comparing;

// Scope guard for one entry of comparing: the constructor pushes the pair and the destructor pops
// it, also when an exception leaves the comparison. Guards must end in reverse order of creation,
// which holds while they are plain local variables.
class ComparingPair {
public:
    ComparingPair(const ZdiFeature* a, const ZdiFeature* b)
    {
        comparing.emplace_back(a, b);
    }

    // A copy would pop a second time and remove the pair of an outer comparison.
    ComparingPair(const ComparingPair&) = delete;
    ComparingPair& operator=(const ComparingPair&) = delete;

    ~ComparingPair() { comparing.pop_back(); }

    // The pair is ordered, so (a, b) does not match an entry (b, a). The search is linear over the
    // pairs on the current recursion path, not over all pairs compared so far.
    static bool active(const ZdiFeature* a, const ZdiFeature* b)
    {
        return std::find(comparing.begin(), comparing.end(), std::make_pair(a, b)) !=
               comparing.end();
    }
};

} // namespace

ZdiFeature::ZdiFeature() = default;

ZdiFeature::ZdiFeature(ZdiSpatialObjectType* type) : ZdiSpatialObject(type) {}

// The delegated default constructor gives operator= empty lists to assign into.
ZdiFeature::ZdiFeature(const ZdiFeature& other) : ZdiFeature()
{
    *this = other;
}

ZdiFeature::~ZdiFeature() = default;

ZdiFeature& ZdiFeature::operator=(const ZdiFeature& other)
{
    if (this == &other)
        return *this;
    // The base goes first, then each list by its own policy. A list added to the class needs its
    // line here and in equal.
    ZdiSpatialObject::operator=(other);
    spatials_.assign(other.spatials_);
    compositions_.assign(other.compositions_);
    aggregations_.assign(other.aggregations_);
    return *this;
}

// Checks run from the feature's own data to its relations. Take A composed of B, with B pointing
// back to A, against a like pair C and D: comparing A with C enters (A, C), then compares B with
// D, enters (B, D), meets (A, C) again and gets true from the active test, so the recursion ends.
bool ZdiFeature::equal(const ZdiFeature& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Taking the pair as equal decides nothing too early: its own data already matched before it
    // was entered, and the outer call still compares its relations.
    if (ComparingPair::active(this, &other))
        return true;
    if (!ZdiSpatialObject::equal(other))
        return false;
    if (!spatials_.matches(other.spatials_,
                           [](const ZdiSpatialPropertyObject& a, const ZdiSpatialPropertyObject& b) {
                               return a.equalConcrete(b);
                           }))
        return false;
    // Must be a named variable placed before the matching below; an unnamed temporary would be
    // destroyed at once and cycles would no longer be detected.
    ComparingPair guard(this, &other);
    const auto sameFeature = [](const ZdiFeature& a, const ZdiFeature& b) { return a.equal(b); };
    return compositions_.matches(other.compositions_, sameFeature) &&
           aggregations_.matches(other.aggregations_, sameFeature);
}

// The box is neither created nor reset here, so it accumulates over calls, and a feature without
// spatials leaves it unchanged.
void ZdiFeature::computeBbox(ZdiRectangle* box)
{
    for (ZdiSpatialPropertyObject* spatial : spatials_.items()) {
        // The non-const spatials() hands out the list for direct editing, so a null entry cannot
        // be ruled out here.
        if (spatial != nullptr)
            spatial->computeBbox(box);
    }
}

// Spatials

int ZdiFeature::addSpatial(ZdiSpatialPropertyObject* spatial)
{
    return spatials_.add(spatial);
}

int ZdiFeature::setSpatial(std::uint32_t index, ZdiSpatialPropertyObject* spatial)
{
    return spatials_.set(index, spatial);
}

ZdiSpatialPropertyObject* ZdiFeature::getSpatial(std::uint32_t index) const
{
    return spatials_.get(index);
}

int ZdiFeature::numSpatials() const
{
    return spatials_.size();
}

void ZdiFeature::removeSpatial(std::uint32_t index)
{
    spatials_.remove(index);
}

void ZdiFeature::clearSpatials()
{
    spatials_.clear();
}

void ZdiFeature::spatial_push(ZdiSpatialPropertyObject* spatial)
{
    spatials_.push(spatial);
}

ZdiFeature::Spatials::iterator ZdiFeature::spatial_erase(Spatials::iterator position)
{
    return spatials_.erase(position);
}

// Gives direct access to the stored entries; changes made through the reference do not pass
// through the list's add, set or remove.
ZdiFeature::Spatials::Items& ZdiFeature::spatials()
{
    return spatials_.items();
}

const ZdiFeature::Spatials::Items& ZdiFeature::spatials() const
{
    return spatials_.items();
}

// Clears the item container itself, whereas clearSpatials calls the list's own clear. They are
// separate paths, so a change to one does not reach the other.
void ZdiFeature::spatials_clear()
{
    spatials_.items().clear();
}

// Aggregations

int ZdiFeature::addAggregation(ZdiFeature* feature)
{
    return aggregations_.add(feature);
}

int ZdiFeature::setAggregation(std::uint32_t index, ZdiFeature* feature)
{
    return aggregations_.set(index, feature);
}

ZdiFeature* ZdiFeature::getAggregation(std::uint32_t index) const
{
    return aggregations_.get(index);
}

int ZdiFeature::numAggregations() const
{
    return aggregations_.size();
}

void ZdiFeature::removeAggregation(std::uint32_t index)
{
    aggregations_.remove(index);
}

void ZdiFeature::clearAggregations()
{
    aggregations_.clear();
}

void ZdiFeature::aggregation_push(ZdiFeature* feature)
{
    aggregations_.push(feature);
}

ZdiFeature::Features::iterator ZdiFeature::aggregation_erase(Features::iterator position)
{
    return aggregations_.erase(position);
}

// Both iterators must come from this feature's aggregations(), not from its compositions, although
// the two lists share one iterator type.
ZdiFeature::Features::iterator ZdiFeature::aggregations_erase(Features::iterator first,
                                                              Features::iterator last)
{
    return aggregations_.items().erase(first, last);
}

ZdiFeature::Features::Items& ZdiFeature::aggregations()
{
    return aggregations_.items();
}

const ZdiFeature::Features::Items& ZdiFeature::aggregations() const
{
    return aggregations_.items();
}

void ZdiFeature::aggregations_clear()
{
    aggregations_.items().clear();
}

// Compositions

int ZdiFeature::addComposition(ZdiFeature* feature)
{
    return compositions_.add(feature);
}

int ZdiFeature::setComposition(std::uint32_t index, ZdiFeature* feature)
{
    return compositions_.set(index, feature);
}

ZdiFeature* ZdiFeature::getComposition(std::uint32_t index) const
{
    return compositions_.get(index);
}

int ZdiFeature::numCompositions() const
{
    return compositions_.size();
}

void ZdiFeature::removeComposition(std::uint32_t index)
{
    compositions_.remove(index);
}

void ZdiFeature::clearCompositions()
{
    compositions_.clear();
}

void ZdiFeature::composition_push(ZdiFeature* feature)
{
    compositions_.push(feature);
}

ZdiFeature::Features::iterator ZdiFeature::composition_erase(Features::iterator position)
{
    return compositions_.erase(position);
}

// Counterpart of aggregations_erase for the compositions; the iterators must come from
// compositions() of this same feature.
ZdiFeature::Features::iterator ZdiFeature::compositions_erase(Features::iterator first,
                                                              Features::iterator last)
{
    return compositions_.items().erase(first, last);
}

ZdiFeature::Features::Items& ZdiFeature::compositions()
{
    return compositions_.items();
}

const ZdiFeature::Features::Items& ZdiFeature::compositions() const
{
    return compositions_.items();
}

void ZdiFeature::compositions_clear()
{
    compositions_.items().clear();
}
