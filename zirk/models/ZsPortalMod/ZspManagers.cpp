/*
 * Creates the four process-wide managers on demand, deletes them at unload and serialises access
 * to what they hold. Two locks are at work: the static instanceMutex_ guards a manager's creation
 * and deletion, and each manager's own mutex_ guards its contents. A lock lasts for one call, so
 * using a returned pointer is outside its protection.
 */
#include "ZspManagers.h"

// The managers' statics live in this file, so that their destroyers run in a known
// order at unload: made in the order outline-map, portal archive, task, user manager,
// they run the other way round.
#define ZSP_DEFINE_STATICS(Manager, pointer)       \
    std::mutex Manager::instanceMutex_;            \
    Manager* Manager::pointer = nullptr;           \
    Manager##Destroyer Manager::destroyer_;

// The order of these four lines sets the order of deletion. Within each one the mutex is defined
// before the destroyer, so it still exists when the destroyer locks it.
ZSP_DEFINE_STATICS(ZspOutlineMapManager, theZspOutlineMapManager_)
ZSP_DEFINE_STATICS(ZspPortalArchiveManager, thePortalArchiveManager_)
ZSP_DEFINE_STATICS(ZspTaskManager, theTaskManager_)
ZSP_DEFINE_STATICS(ZspUserManager, theUserManager_)
#undef ZSP_DEFINE_STATICS

// instance() creates the manager once, whichever thread asks first; the destroyer
// clears the pointer, so that a late instance() gets a fresh manager rather than a
// deleted one.
#define ZSP_DEFINE_LIFETIME(Manager, pointer)          \
    Manager* Manager::instance()                       \
    {                                                  \
        std::lock_guard lock(instanceMutex_);          \
        if (pointer == nullptr)                        \
            pointer = new Manager;                     \
        return pointer;                                \
    }                                                  \
    Manager::Manager() = default;                      \
    Manager::~Manager() = default;                     \
    Manager##Destroyer::~Manager##Destroyer()          \
    {                                                  \
        std::lock_guard lock(Manager::instanceMutex_); \
        delete Manager::pointer;                       \
        Manager::pointer = nullptr;                    \
    }

ZSP_DEFINE_LIFETIME(ZspUserManager, theUserManager_)
ZSP_DEFINE_LIFETIME(ZspTaskManager, theTaskManager_)
ZSP_DEFINE_LIFETIME(ZspOutlineMapManager, theZspOutlineMapManager_)
ZSP_DEFINE_LIFETIME(ZspPortalArchiveManager, thePortalArchiveManager_)
#undef ZSP_DEFINE_LIFETIME

// ZspTaskManager

ZdpTaskSet* ZspTaskManager::getTaskSet() const
{
    // mutex_ is mutable, which lets a const getter lock it.
    std::lock_guard lock(mutex_);
    return taskSet_.get();
}

void ZspTaskManager::setTaskSet(ZdpTaskSet* set)
{
    std::lock_guard lock(mutex_);
    // A replaced set is deleted while mutex_ is held. std::mutex is not recursive, so nothing run
    // by that deletion may call back into this manager; the other set setters work the same way.
    taskSet_.set(set);
}

// ZspOutlineMapManager

ZdpOutlineMapSet* ZspOutlineMapManager::getOutlineMapSet() const
{
    std::lock_guard lock(mutex_);
    return outlineMapSet_.get();
}

void ZspOutlineMapManager::setOutlineMapSet(ZdpOutlineMapSet* set)
{
    std::lock_guard lock(mutex_);
    outlineMapSet_.set(set);
}

// ZspPortalArchiveManager

ZdaArchiveSet* ZspPortalArchiveManager::getArchiveSet() const
{
    std::lock_guard lock(mutex_);
    return archiveSet_.get();
}

void ZspPortalArchiveManager::setArchiveSet(ZdaArchiveSet* set)
{
    std::lock_guard lock(mutex_);
    archiveSet_.set(set);
}

// ZspUserManager

ZdpUserSet* ZspUserManager::getUserSet() const
{
    std::lock_guard lock(mutex_);
    return userSet_.get();
}

void ZspUserManager::setUserSet(ZdpUserSet* set)
{
    std::lock_guard lock(mutex_);
    userSet_.set(set);
}

// Does not look for the user among those already logged on, and returns 0 in every case.
int ZspUserManager::addLoggedOnUser(ZdpSingleUser* user)
{
    std::lock_guard lock(mutex_);
    loggedOnUsers_.add(user);
    return 0;
}

void ZspUserManager::clearLoggedOnUsers()
{
    std::lock_guard lock(mutex_);
    loggedOnUsers_.takeAllOut();
}

void ZspUserManager::removeLoggedOnUser(std::uint32_t index)
{
    std::lock_guard lock(mutex_);
    // If the index is past the end, the exception leaves through the lock guard, which unlocks
    // mutex_.
    loggedOnUsers_.takeOut(index);
}

ZdpSingleUser* ZspUserManager::getLoggedOnUser(std::uint32_t index, bool includeDeleted) const
{
    std::lock_guard lock(mutex_);
    return loggedOnUsers_.get(index, includeDeleted);
}

// The count can be out of date by the next call, because another thread may remove a user in
// between; a loop over the indexes needs its own coordination.
int ZspUserManager::numLoggedOnUsers(bool includeDeleted) const
{
    std::lock_guard lock(mutex_);
    return loggedOnUsers_.count(includeDeleted);
}
