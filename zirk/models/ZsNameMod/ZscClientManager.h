#pragma once
// ZscClientManager: the process's two server lists, the common one of the installation
// and the user's personal one. Created by the first instance() and deleted when the
// library unloads; it owns the sets installed in it.
//
// instance() and the accessors may be called from several threads (the logon dialog on
// the UI thread, the access facade on worker threads). Sets are replaced whole: a
// pointer obtained from a getter is valid until the set is replaced, so a caller that
// replaces sets on one thread must not let another read the old one.
#include <mutex>

#include "ZdcNameObject.h"

class ZscClientManagerDestroyer;

class ZSNAMEMOD_EXPORT ZscClientManager {
public:
    static ZscClientManager* instance();

    ZscClientManager(const ZscClientManager&) = delete;
    ZscClientManager& operator=(const ZscClientManager&) = delete;

    ZdcNameObjectSet* getPersonalServerSet() const;
    ZdcNameObjectSet* getCommonServerSet() const;
    // The same set again changes nothing; otherwise the set held before is deleted and
    // the manager owns the new one.
    void setPersonalServerSet(ZdcNameObjectSet* set);
    void setCommonServerSet(ZdcNameObjectSet* set);

    void accept(ZdvNameVisitor* visitor) { visitor->visit_ZscClientManager(this); }

protected:
    ZscClientManager();
    virtual ~ZscClientManager();

private:
    friend class ZscClientManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZscClientManager* theClientManager_;
    static ZscClientManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdcNameObjectSet, ZsOwned> personalServerSet_;
    ZsRef<ZdcNameObjectSet, ZsOwned> commonServerSet_;
};

// Deletes the manager, and with it both sets, when the library unloads.
class ZSNAMEMOD_EXPORT ZscClientManagerDestroyer {
public:
    ZscClientManagerDestroyer() = default;
    ZscClientManagerDestroyer(const ZscClientManagerDestroyer&) = delete;
    ZscClientManagerDestroyer& operator=(const ZscClientManagerDestroyer&) = delete;
    ~ZscClientManagerDestroyer();
};
