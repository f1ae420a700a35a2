/*
 * Copies and compares the part that derived actions inherit: the historic flag and a geodata set
 * reference, which assignment passes on without cloning the set.
 */
#include "ZdiAction.h"

#include "ZdiGeodataSet.h"

namespace zdi_detail {

bool sameGeodataSet(const ZdiGeodataSet* a, const ZdiGeodataSet* b)
{
    return zsEqualPtr(a, b,
                      [](const ZdiGeodataSet& x, const ZdiGeodataSet& y) { return x.equal(y); });
}

} // namespace zdi_detail

ZdiAction::ZdiAction() = default;

ZdiAction::ZdiAction(bool historic, ZdiGeodataSet* geodataSet)
    : historic_(historic), geodataSet_(geodataSet)
{
}

ZdiAction::ZdiAction(const ZdiAction& other) = default;

ZdiAction::~ZdiAction() = default;

ZdiAction& ZdiAction::operator=(const ZdiAction& other)
{
    if (this == &other)
        return *this;
    ZdiActionBase::operator=(other);
    historic_ = other.historic_;
    geodataSet_.set(other.getGeodataSet());
    return *this;
}

bool ZdiAction::equal(const ZdiAction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiActionBase::equal(other))
        return false;
    if (historic_ != other.historic_)
        return false;
    // The sets are compared by their own equal, so two actions that point at separate but equal
    // geodata sets still match.
    return zdi_detail::sameGeodataSet(getGeodataSet(), other.getGeodataSet());
}
