#pragma once
// Tasks: a single task names its users (counted), its outline map (counted), its
// profiles, a default area of interest and the optional client reference systems that
// go with it (all owned); a composed task and a task set own their sub-tasks.
#include <cstdint>
#include <string>

#include "ZdaReferenceSystem.h"
#include "ZdpProfile.h"

class ZSPORTALMOD_EXPORT ZdpTask : public ZdpPortalPersistent {
public:
    ZdpTask();
    ZdpTask(bool changed, bool deleted, std::string name, std::string description);
    ~ZdpTask() override;
    ZdpTask& operator=(const ZdpTask& other);

    using ZdpPortalPersistent::equal;
    // Flags, name and description.
    virtual bool equal(const ZdpTask& other) const;

    void accept(ZdvPortalVisitor* visitor) override { visitor->visit_ZdpTask(this); }

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description)
    {
        description_ = std::move(description);
        setChanged(true);
    }

protected:
    ZdpTask(const ZdpTask& other);

private:
    std::string name_;
    std::string description_;
};

// The owned task list of composed tasks and task sets, with its raw family.
using ZdpTasks = ZsSoftList<ZdpTask, ZsOwned>;

class ZSPORTALMOD_EXPORT ZdpComposedTask : public ZdpTask {
    ZS_MODEL_CLASS(ZdpComposedTask, 0x38f36bdc00d2, "ComposedTask")

public:
    ZdpComposedTask();
    ZdpComposedTask(bool changed, bool deleted, std::string name, std::string description);
    ZdpComposedTask(const ZdpComposedTask& other);
    ~ZdpComposedTask() override;
    ZdpComposedTask& operator=(const ZdpComposedTask& other);

    using ZdpTask::equal;
    // The task's level; the sub-tasks are not compared.
    bool equal(const ZdpComposedTask& other) const;

    int addTask(ZdpTask* task);
    void clearTasks();
    void removeTask(std::uint32_t index, bool includeDeleted);
    ZdpTask* getTask(std::uint32_t index, bool includeDeleted) const;
    int numTasks(bool includeDeleted) const;

    ZdpTasks::Items& tasks();
    const ZdpTasks::Items& tasks() const;
    void task_push(ZdpTask* task);
    ZdpTasks::iterator task_erase(ZdpTasks::iterator position);
    void tasks_clear();

private:
    ZdpTasks tasks_;
};

class ZSPORTALMOD_EXPORT ZdpSingleTask : public ZdpTask {
    ZS_MODEL_CLASS(ZdpSingleTask, 0x38f36bed015e, "SingleTask")

public:
    using Users = ZsSoftList<ZdpUser, ZsCounted>;
    using Profiles = ZsSoftList<ZdpProfile, ZsOwned>;
    using ReferenceSystems = ZsSoftList<ZdaOptionalClientReferenceSystem, ZsOwned>;

    ZdpSingleTask();
    // Takes a reference on the map and the area over.
    ZdpSingleTask(bool changed, bool deleted, std::string name, std::string description,
                  ZdpOutlineMap* outlineMap, ZdpTaskAreaOfInterest* defaultAreaOfInterest);
    ZdpSingleTask(const ZdpSingleTask& other);
    // Releases the users, frees the profiles, releases the map, frees the default area
    // and the reference systems.
    ~ZdpSingleTask() override;
    // The task's level; the source's users and map, counted again; clones of its
    // profiles, default area and reference systems (marked ones included).
    ZdpSingleTask& operator=(const ZdpSingleTask& other);

    using ZdpTask::equal;
    // The task's level, the outline maps and the default areas by their own equal (two
    // missing ones are equal); users, profiles and reference systems are not compared.
    bool equal(const ZdpSingleTask& other) const;

    // Counted users; the list comes into being with the first add. Clear and remove take
    // users out and release them; removeUser past the end: std::out_of_range.
    int addUser(ZdpUser* user);
    void clearUsers();
    void removeUser(std::uint32_t index);
    ZdpUser* getUser(std::uint32_t index, bool includeDeleted) const;
    int numUsers(bool includeDeleted) const;

    ZdpOutlineMap* getOutlineMap() const { return outlineMap_.get(); }

    // Takes a reference on the new map before releasing the one held; marks changed.
    void setOutlineMap(ZdpOutlineMap* map);

    // Owned profiles with soft removal; the list comes into being with the first add.
    int addProfile(ZdpProfile* profile);
    void clearProfiles();
    void removeProfile(std::uint32_t index, bool includeDeleted);
    ZdpProfile* getProfile(std::uint32_t index, bool includeDeleted) const;
    int numProfiles(bool includeDeleted) const;

    ZdpTaskAreaOfInterest* getDefaultAreaOfInterest() const { return defaultArea_.get(); }

    // Owned: another area frees the one before and marks changed; the same one does
    // nothing.
    void setDefaultAreaOfInterest(ZdpTaskAreaOfInterest* area);

    // Owned, with soft removal by the archive model's deleted flag.
    int addOptionalClientReferenceSystem(ZdaOptionalClientReferenceSystem* system);
    void clearOptionalClientReferenceSystems();
    void removeOptionalClientReferenceSystem(std::uint32_t index, bool includeDeleted);
    ZdaOptionalClientReferenceSystem* getOptionalClientReferenceSystem(std::uint32_t index,
                                                                       bool includeDeleted) const;
    int numOptionalClientReferenceSystems(bool includeDeleted) const;

private:
    Users users_{ZsListBirth::OnFirstAdd};
    ZsRef<ZdpOutlineMap, ZsCounted> outlineMap_;
    Profiles profiles_{ZsListBirth::OnFirstAdd};
    ZsRef<ZdpTaskAreaOfInterest, ZsOwned> defaultArea_;
    ReferenceSystems referenceSystems_;
};

class ZSPORTALMOD_EXPORT ZdpTaskSet : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpTaskSet, 0x391a821f01f5, "TaskSet")

public:
    ZdpTaskSet();
    ZdpTaskSet(bool changed, bool deleted);
    ZdpTaskSet(const ZdpTaskSet& other);
    ~ZdpTaskSet() override;
    ZdpTaskSet& operator=(const ZdpTaskSet& other);

    using ZdpPortalPersistent::equal;
    // The flags; the tasks are not compared.
    bool equal(const ZdpTaskSet& other) const;

    int addTask(ZdpTask* task);
    void clearTasks();
    void removeTask(std::uint32_t index, bool includeDeleted);
    ZdpTask* getTask(std::uint32_t index, bool includeDeleted) const;
    int numTasks(bool includeDeleted) const;

    ZdpTasks::Items& tasks();
    const ZdpTasks::Items& tasks() const;
    void task_push(ZdpTask* task);
    ZdpTasks::iterator task_erase(ZdpTasks::iterator position);
    void tasks_clear();

private:
    ZdpTasks tasks_;
};
