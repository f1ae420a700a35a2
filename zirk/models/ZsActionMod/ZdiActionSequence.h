#pragma once
// ZdiActionSequence: the ordered list of actions on one geodata set that travels to the
// server as one unit. The sequence owns its actions and refers to its geodata set (which
// it never deletes); it neither checks nor changes the geodata sets of its actions.
#include <cstdint>

#include "ZdiActionBase.h"

class ZdiGeodataSet;

class ZSACTIONMOD_EXPORT ZdiActionSequence : public ZdiActionBase {
    ZS_MODEL_CLASS(ZdiActionSequence, 0x36F10D990304, "ActionSequence")

public:
    using Actions = ZsList<ZdiAction, ZsOwned>;

    ZdiActionSequence();
    explicit ZdiActionSequence(ZdiGeodataSet* geodataSet);
    ZdiActionSequence(const ZdiActionSequence& other);
    // Deletes the actions from the last to the first; the geodata set is left alone.
    ~ZdiActionSequence() override;
    // The source's geodata set, then clones of its actions in its order.
    ZdiActionSequence& operator=(const ZdiActionSequence& other);

    using ZdiActionBase::equal;
    // The geodata sets, then the actions by the matching rule, each through its
    // ZdiAction-level equal (class, historic flag and geodata set; order does not matter).
    bool equal(const ZdiActionSequence& other) const;

    ZdiGeodataSet* getGeodataSet() const { return geodataSet_.get(); }

    void setGeodataSet(ZdiGeodataSet* geodataSet) { geodataSet_.set(geodataSet); }

    // Adding or setting an action hands it to the sequence.
    int addAction(ZdiAction* action);
    int setAction(std::uint32_t index, ZdiAction* action);
    ZdiAction* getAction(std::uint32_t index) const;
    int numActions() const;
    void removeAction(std::uint32_t index);
    void clearActions();
    void action_push(ZdiAction* action);
    Actions::iterator action_erase(Actions::iterator position);
    Actions::Items& actions();
    const Actions::Items& actions() const;
    void actions_clear();

private:
    ZsRef<ZdiGeodataSet, ZsShared> geodataSet_;
    Actions actions_;
};
