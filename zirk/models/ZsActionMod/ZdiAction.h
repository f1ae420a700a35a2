#pragma once
// ZdiAction: one change that the client asks the model server to make. Every action
// carries a historic flag, which travels with it to the server, and refers to the
// geodata set whose objects it concerns (never owned; it must outlive the action).
//
// Through a ZdiAction reference two actions compare by class, historic flag and geodata
// set alone; each kind's own content is compared by the equal of its own class.
#include "ZdiActionBase.h"

class ZdiGeodataSet;

class ZSACTIONMOD_EXPORT ZdiAction : public ZdiActionBase {
public:
    // Historic, no geodata set.
    ZdiAction();
    ZdiAction(bool historic, ZdiGeodataSet* geodataSet);
    ~ZdiAction() override;
    ZdiAction& operator=(const ZdiAction& other);

    using ZdiActionBase::equal;
    // The historic flags, then the geodata sets by ZdiGeodataSet's equal (a missing set
    // equals only a missing one).
    virtual bool equal(const ZdiAction& other) const;

    void accept(ZdvActionVisitor* visitor) override { visitor->visit_ZdiAction(this); }

    bool isHistoric() const { return historic_; }

    void setHistoric(bool historic) { historic_ = historic; }

    ZdiGeodataSet* getGeodataSet() const { return geodataSet_.get(); }

    // Stores the pointer; the set held before is not touched.
    void setGeodataSet(ZdiGeodataSet* geodataSet) { geodataSet_.set(geodataSet); }

protected:
    ZdiAction(const ZdiAction& other);

private:
    bool historic_ = true;
    ZsRef<ZdiGeodataSet, ZsShared> geodataSet_;
};

namespace zdi_detail {

// Inside the library: compares two geodata sets by ZdiGeodataSet's equal; a missing set
// equals only a missing one.
bool sameGeodataSet(const ZdiGeodataSet* a, const ZdiGeodataSet* b);

} // namespace zdi_detail
