/*
 * Keeps an ordered list of actions beside a reference to one geodata set and passes the list
 * operations straight to the list. Copying runs through assignment, which clones the actions but
 * shares the geodata set. Comparison settles class and geodata set before it matches the lists.
 */
#include "ZdiActionSequence.h"

#include "ZdiAction.h"

ZdiActionSequence::ZdiActionSequence() = default;

ZdiActionSequence::ZdiActionSequence(ZdiGeodataSet* geodataSet) : geodataSet_(geodataSet) { }

// Delegating first completes the object, so if cloning an action throws, the destructor still
// runs.
ZdiActionSequence::ZdiActionSequence(const ZdiActionSequence& other) : ZdiActionSequence()
{
    *this = other;
}

ZdiActionSequence::~ZdiActionSequence() = default;

ZdiActionSequence& ZdiActionSequence::operator=(const ZdiActionSequence& other)
{
    if (this == &other)
        return *this;
    ZdiActionBase::operator=(other);
    geodataSet_.set(other.getGeodataSet());
    actions_.assign(other.actions_);
    return *this;
}

bool ZdiActionSequence::equal(const ZdiActionSequence& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiActionBase::equal(other))
        return false;
    if (!zdi_detail::sameGeodataSet(getGeodataSet(), other.getGeodataSet()))
        return false;
    // Two ZdiReplace actions with the same historic flag and geodata set match here even if their
    // features differ.
    return actions_.matches(other.actions_,
                            [](const ZdiAction& a, const ZdiAction& b) { return a.equal(b); });
}

int ZdiActionSequence::addAction(ZdiAction* action)
{
    return actions_.add(action);
}

int ZdiActionSequence::setAction(std::uint32_t index, ZdiAction* action)
{
    return actions_.set(index, action);
}

ZdiAction* ZdiActionSequence::getAction(std::uint32_t index) const
{
    return actions_.get(index);
}

int ZdiActionSequence::numActions() const
{
    return actions_.size();
}

void ZdiActionSequence::removeAction(std::uint32_t index)
{
    actions_.remove(index);
}

void ZdiActionSequence::clearActions()
{
    actions_.clear();
}

void ZdiActionSequence::action_push(ZdiAction* action)
{
    actions_.push(action);
}

ZdiActionSequence::Actions::iterator ZdiActionSequence::action_erase(Actions::iterator position)
{
    return actions_.erase(position);
}

ZdiActionSequence::Actions::Items& ZdiActionSequence::actions()
{
    return actions_.items();
}

const ZdiActionSequence::Actions::Items& ZdiActionSequence::actions() const
{
    return actions_.items();
}

void ZdiActionSequence::actions_clear()
{
    // Works on the container from items(), whereas clearActions goes through the list's own clear.
    actions_.items().clear();
}
