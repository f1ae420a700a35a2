#include "ZdpTask.h"

// ZdpTask

ZdpTask::ZdpTask() = default;

ZdpTask::ZdpTask(bool changed, bool deleted, std::string name, std::string description)
    : ZdpPortalPersistent(changed, deleted), name_(std::move(name)),
      description_(std::move(description))
{
}

ZdpTask::ZdpTask(const ZdpTask& other) = default;

ZdpTask::~ZdpTask() = default;

ZdpTask& ZdpTask::operator=(const ZdpTask& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    setName(other.name_);
    setDescription(other.description_);
    return *this;
}

bool ZdpTask::equal(const ZdpTask& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    return name_ == other.name_ && description_ == other.description_;
}

// ZdpComposedTask

ZdpComposedTask::ZdpComposedTask() = default;

ZdpComposedTask::ZdpComposedTask(bool changed, bool deleted, std::string name,
                                 std::string description)
    : ZdpTask(changed, deleted, std::move(name), std::move(description))
{
}

ZdpComposedTask::ZdpComposedTask(const ZdpComposedTask& other) : ZdpComposedTask()
{
    *this = other;
}

ZdpComposedTask::~ZdpComposedTask() = default;

ZdpComposedTask& ZdpComposedTask::operator=(const ZdpComposedTask& other)
{
    if (this == &other)
        return *this;
    ZdpTask::operator=(other);
    clearTasks();
    zsAddClones(other.tasks_.items(), [this](ZdpTask* task) { addTask(task); });
    return *this;
}

bool ZdpComposedTask::equal(const ZdpComposedTask& other) const
{
    return ZdpTask::equal(other);
}

int ZdpComposedTask::addTask(ZdpTask* task)
{
    tasks_.add(task);
    setChanged(true);
    return 0;
}

void ZdpComposedTask::clearTasks()
{
    markChangedIf(tasks_.markAllDeleted());
}

void ZdpComposedTask::removeTask(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(tasks_.markDeleted(index, includeDeleted));
}

ZdpTask* ZdpComposedTask::getTask(std::uint32_t index, bool includeDeleted) const
{
    return tasks_.get(index, includeDeleted);
}

int ZdpComposedTask::numTasks(bool includeDeleted) const
{
    return tasks_.count(includeDeleted);
}

ZdpTasks::Items& ZdpComposedTask::tasks()
{
    return tasks_.items();
}

const ZdpTasks::Items& ZdpComposedTask::tasks() const
{
    return tasks_.items();
}

void ZdpComposedTask::task_push(ZdpTask* task)
{
    tasks_.push(task);
}

ZdpTasks::iterator ZdpComposedTask::task_erase(ZdpTasks::iterator position)
{
    return tasks_.erase(position);
}

void ZdpComposedTask::tasks_clear()
{
    tasks_.items().clear();
}

// ZdpSingleTask

ZdpSingleTask::ZdpSingleTask() = default;

ZdpSingleTask::ZdpSingleTask(bool changed, bool deleted, std::string name,
                             std::string description, ZdpOutlineMap* outlineMap,
                             ZdpTaskAreaOfInterest* defaultAreaOfInterest)
    : ZdpTask(changed, deleted, std::move(name), std::move(description)), outlineMap_(outlineMap),
      defaultArea_(defaultAreaOfInterest)
{
}

ZdpSingleTask::ZdpSingleTask(const ZdpSingleTask& other) : ZdpSingleTask()
{
    *this = other;
}

ZdpSingleTask::~ZdpSingleTask()
{
    users_.takeAllOut();
    profiles_.takeAllOut();
    outlineMap_.set(nullptr);
    defaultArea_.set(nullptr);
    referenceSystems_.takeAllOut();
}

ZdpSingleTask& ZdpSingleTask::operator=(const ZdpSingleTask& other)
{
    if (this == &other)
        return *this;
    ZdpTask::operator=(other);
    clearUsers();
    for (ZdpUser* user : other.users_.items())
        addUser(user);
    setOutlineMap(other.getOutlineMap());
    clearProfiles();
    zsAddClones(other.profiles_.items(), [this](ZdpProfile* profile) { addProfile(profile); });
    const ZdpTaskAreaOfInterest* area = other.getDefaultAreaOfInterest();
    setDefaultAreaOfInterest(area != nullptr ? area->clone() : nullptr);
    clearOptionalClientReferenceSystems();
    zsAddClones(other.referenceSystems_.items(), [this](ZdaOptionalClientReferenceSystem* system) {
        addOptionalClientReferenceSystem(system);
    });
    return *this;
}

bool ZdpSingleTask::equal(const ZdpSingleTask& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpTask::equal(other))
        return false;
    if (!zsEqualPtr(getOutlineMap(), other.getOutlineMap(),
                    [](const ZdpOutlineMap& a, const ZdpOutlineMap& b) { return a.equal(b); }))
        return false;
    return zsEqualPtr(getDefaultAreaOfInterest(), other.getDefaultAreaOfInterest(),
                      [](const ZdpTaskAreaOfInterest& a, const ZdpTaskAreaOfInterest& b) {
                          return a.equal(b);
                      });
}

int ZdpSingleTask::addUser(ZdpUser* user)
{
    users_.add(user);
    setChanged(true);
    return 0;
}

void ZdpSingleTask::clearUsers()
{
    markChangedIf(users_.takeAllOut());
}

void ZdpSingleTask::removeUser(std::uint32_t index)
{
    markChangedIf(users_.takeOut(index));
}

ZdpUser* ZdpSingleTask::getUser(std::uint32_t index, bool includeDeleted) const
{
    return users_.get(index, includeDeleted);
}

int ZdpSingleTask::numUsers(bool includeDeleted) const
{
    return users_.count(includeDeleted);
}

void ZdpSingleTask::setOutlineMap(ZdpOutlineMap* map)
{
    outlineMap_.set(map);
    setChanged(true);
}

int ZdpSingleTask::addProfile(ZdpProfile* profile)
{
    profiles_.add(profile);
    setChanged(true);
    return 0;
}

void ZdpSingleTask::clearProfiles()
{
    markChangedIf(profiles_.markAllDeleted());
}

void ZdpSingleTask::removeProfile(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(profiles_.markDeleted(index, includeDeleted));
}

ZdpProfile* ZdpSingleTask::getProfile(std::uint32_t index, bool includeDeleted) const
{
    return profiles_.get(index, includeDeleted);
}

int ZdpSingleTask::numProfiles(bool includeDeleted) const
{
    return profiles_.count(includeDeleted);
}

void ZdpSingleTask::setDefaultAreaOfInterest(ZdpTaskAreaOfInterest* area)
{
    if (area == defaultArea_.get())
        return;
    defaultArea_.set(area);
    setChanged(true);
}

int ZdpSingleTask::addOptionalClientReferenceSystem(ZdaOptionalClientReferenceSystem* system)
{
    referenceSystems_.add(system);
    setChanged(true);
    return 0;
}

void ZdpSingleTask::clearOptionalClientReferenceSystems()
{
    markChangedIf(referenceSystems_.markAllDeleted());
}

void ZdpSingleTask::removeOptionalClientReferenceSystem(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(referenceSystems_.markDeleted(index, includeDeleted));
}

ZdaOptionalClientReferenceSystem*
ZdpSingleTask::getOptionalClientReferenceSystem(std::uint32_t index, bool includeDeleted) const
{
    return referenceSystems_.get(index, includeDeleted);
}

int ZdpSingleTask::numOptionalClientReferenceSystems(bool includeDeleted) const
{
    return referenceSystems_.count(includeDeleted);
}

// ZdpTaskSet

ZdpTaskSet::ZdpTaskSet() = default;

ZdpTaskSet::ZdpTaskSet(bool changed, bool deleted) : ZdpPortalPersistent(changed, deleted) {}

ZdpTaskSet::ZdpTaskSet(const ZdpTaskSet& other) : ZdpTaskSet()
{
    *this = other;
}

ZdpTaskSet::~ZdpTaskSet() = default;

ZdpTaskSet& ZdpTaskSet::operator=(const ZdpTaskSet& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    clearTasks();
    zsAddClones(other.tasks_.items(), [this](ZdpTask* task) { addTask(task); });
    return *this;
}

bool ZdpTaskSet::equal(const ZdpTaskSet& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdpPortalPersistent::equal(other);
}

int ZdpTaskSet::addTask(ZdpTask* task)
{
    tasks_.add(task);
    setChanged(true);
    return 0;
}

void ZdpTaskSet::clearTasks()
{
    markChangedIf(tasks_.markAllDeleted());
}

void ZdpTaskSet::removeTask(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(tasks_.markDeleted(index, includeDeleted));
}

ZdpTask* ZdpTaskSet::getTask(std::uint32_t index, bool includeDeleted) const
{
    return tasks_.get(index, includeDeleted);
}

int ZdpTaskSet::numTasks(bool includeDeleted) const
{
    return tasks_.count(includeDeleted);
}

ZdpTasks::Items& ZdpTaskSet::tasks()
{
    return tasks_.items();
}

const ZdpTasks::Items& ZdpTaskSet::tasks() const
{
    return tasks_.items();
}

void ZdpTaskSet::task_push(ZdpTask* task)
{
    tasks_.push(task);
}

ZdpTasks::iterator ZdpTaskSet::task_erase(ZdpTasks::iterator position)
{
    return tasks_.erase(position);
}

void ZdpTaskSet::tasks_clear()
{
    tasks_.items().clear();
}
