#pragma once
// The process-wide holders of the portal model: the user set and the users logged on,
// the task set, the outline-map set and the archive set. Each manager is created by its
// first instance() and deleted, with what it holds, when the library unloads. A manager
// owns the set installed in it: setting another deletes the one before (the same one
// again changes nothing).
//
// instance() and the accessors may be called from several threads. A pointer obtained
// from a getter stays valid until the set is replaced, so whoever replaces it must keep
// other threads off the old one.
#include <cstdint>
#include <mutex>

#include "ZdaArchiveSet.h"
#include "ZdpOutlineMap.h"
#include "ZdpTask.h"
#include "ZdpUser.h"

class ZspUserManagerDestroyer;
class ZspTaskManagerDestroyer;
class ZspOutlineMapManagerDestroyer;
class ZspPortalArchiveManagerDestroyer;

class ZSPORTALMOD_EXPORT ZspUserManager {
public:
    static ZspUserManager* instance();

    ZspUserManager(const ZspUserManager&) = delete;
    ZspUserManager& operator=(const ZspUserManager&) = delete;

    ZdpUserSet* getUserSet() const;
    void setUserSet(ZdpUserSet* set);

    // The users logged on: a shared list (nothing counted or freed), which comes into
    // being with the first add. A logged-on user stays valid only while another holder
    // keeps it alive.
    int addLoggedOnUser(ZdpSingleUser* user);
    void clearLoggedOnUsers();
    // Past the end (every entry counted): std::out_of_range.
    void removeLoggedOnUser(std::uint32_t index);
    ZdpSingleUser* getLoggedOnUser(std::uint32_t index, bool includeDeleted) const;
    int numLoggedOnUsers(bool includeDeleted) const;

    void accept(ZdvPortalVisitor* visitor) { visitor->visit_ZspUserManager(this); }

protected:
    ZspUserManager();
    virtual ~ZspUserManager();

private:
    friend class ZspUserManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZspUserManager* theUserManager_;
    static ZspUserManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsSoftList<ZdpSingleUser, ZsShared> loggedOnUsers_{ZsListBirth::OnFirstAdd};
    ZsRef<ZdpUserSet, ZsOwned> userSet_;
};

class ZSPORTALMOD_EXPORT ZspTaskManager {
public:
    static ZspTaskManager* instance();

    ZspTaskManager(const ZspTaskManager&) = delete;
    ZspTaskManager& operator=(const ZspTaskManager&) = delete;

    ZdpTaskSet* getTaskSet() const;
    void setTaskSet(ZdpTaskSet* set);

    void accept(ZdvPortalVisitor* visitor) { visitor->visit_ZspTaskManager(this); }

protected:
    ZspTaskManager();
    virtual ~ZspTaskManager();

private:
    friend class ZspTaskManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZspTaskManager* theTaskManager_;
    static ZspTaskManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdpTaskSet, ZsOwned> taskSet_;
};

class ZSPORTALMOD_EXPORT ZspOutlineMapManager {
public:
    static ZspOutlineMapManager* instance();

    ZspOutlineMapManager(const ZspOutlineMapManager&) = delete;
    ZspOutlineMapManager& operator=(const ZspOutlineMapManager&) = delete;

    ZdpOutlineMapSet* getOutlineMapSet() const;
    void setOutlineMapSet(ZdpOutlineMapSet* set);

    void accept(ZdvPortalVisitor* visitor) { visitor->visit_ZspOutlineMapManager(this); }

protected:
    ZspOutlineMapManager();
    virtual ~ZspOutlineMapManager();

private:
    friend class ZspOutlineMapManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZspOutlineMapManager* theZspOutlineMapManager_;
    static ZspOutlineMapManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdpOutlineMapSet, ZsOwned> outlineMapSet_;
};

class ZSPORTALMOD_EXPORT ZspPortalArchiveManager {
public:
    static ZspPortalArchiveManager* instance();

    ZspPortalArchiveManager(const ZspPortalArchiveManager&) = delete;
    ZspPortalArchiveManager& operator=(const ZspPortalArchiveManager&) = delete;

    ZdaArchiveSet* getArchiveSet() const;
    void setArchiveSet(ZdaArchiveSet* set);

    void accept(ZdvPortalVisitor* visitor) { visitor->visit_ZspPortalArchiveManager(this); }

protected:
    ZspPortalArchiveManager();
    virtual ~ZspPortalArchiveManager();

private:
    friend class ZspPortalArchiveManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZspPortalArchiveManager* thePortalArchiveManager_;
    static ZspPortalArchiveManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdaArchiveSet, ZsOwned> archiveSet_;
};

// Each deletes its manager when the library unloads: the user manager first, then the
// task, portal archive and outline-map managers.
#define ZSP_DECLARE_DESTROYER(Destroyer)                        \
    class ZSPORTALMOD_EXPORT Destroyer {                        \
    public:                                                     \
        Destroyer() = default;                                  \
        Destroyer(const Destroyer&) = delete;                   \
        Destroyer& operator=(const Destroyer&) = delete;        \
        ~Destroyer();                                           \
    };
ZSP_DECLARE_DESTROYER(ZspUserManagerDestroyer)
ZSP_DECLARE_DESTROYER(ZspTaskManagerDestroyer)
ZSP_DECLARE_DESTROYER(ZspOutlineMapManagerDestroyer)
ZSP_DECLARE_DESTROYER(ZspPortalArchiveManagerDestroyer)
#undef ZSP_DECLARE_DESTROYER
