/*
 * Describes the portal model as data for two users: a writer or a reader comes in as the parameter
 * F, and each Own<Class> tells it the attributes, references and child elements that this one
 * level adds. Inherited content is not repeated; it comes from the levels below, along the chain
 * in ZDP_PORTAL_XML_LEVELS. The calls on F name an attribute together with its getter and setter,
 * so one line serves both directions and the two cannot drift apart. References also state how the
 * target is held, while the children functions decide which targets are nested inside the element.
 */
#pragma once
// Inside the library: what each level of a portal-model class holds in the model XML
// files, told once for the writer and the reader (see XMLModelKit.h), and the level chain.
// Lists are read without the entries marked deleted: those are neither listed nor
// written.
#include <cstdint>
#include <string>

#include "XMLModelKit.h"
#include "ZdaArchive.h"
#include "ZdiGeodataSet.h"
#include "ZdiQuery.h"
#include "ZspManagers.h"

// LEVEL(Class, Below) for every class above the root, ROOT(Class) for the root and
// MANAGER(Class) for the four managers, which are no model objects, in the order of the
// visitor.
#define ZDP_PORTAL_XML_LEVELS(LEVEL, ROOT, MANAGER)             \
    LEVEL(ZdpUser, ZdpPortalPersistent)                         \
    LEVEL(ZdpUserGroup, ZdpUser)                                \
    LEVEL(ZdpSingleUser, ZdpUser)                               \
    MANAGER(ZspUserManager)                                     \
    LEVEL(ZdpUserSet, ZdpPortalPersistent)                      \
    MANAGER(ZspTaskManager)                                     \
    LEVEL(ZdpTask, ZdpPortalPersistent)                         \
    LEVEL(ZdpComposedTask, ZdpTask)                             \
    LEVEL(ZdpSingleTask, ZdpTask)                               \
    LEVEL(ZdpTaskSet, ZdpPortalPersistent)                      \
    MANAGER(ZspPortalArchiveManager)                            \
    LEVEL(ZdaArchiveSet, ZdpPortalPersistent)                   \
    LEVEL(ZdpProfile, ZdpPortalPersistent)                      \
    LEVEL(ZdpCommonProfile, ZdpProfile)                         \
    LEVEL(ZdpUserProfile, ZdpProfile)                           \
    LEVEL(ZdpAccessModeConnection, ZdpPortalPersistent)         \
    LEVEL(ZdpTaskAreaOfInterest, ZdpPortalPersistent)           \
    LEVEL(ZdpOutlineMap, ZdpPortalPersistent)                   \
    MANAGER(ZspOutlineMapManager)                               \
    LEVEL(ZdpOutlineMapSet, ZdpPortalPersistent)                \
    ROOT(ZdpPortalBase)                                         \
    LEVEL(ZdpPortalPersistent, ZdpPortalBase)

namespace zdpportalxml {

using H = XMLHold;

// The count and the member of a list without the entries marked deleted.
#define ZDP_NUM(C, f) [](C* o) { return o->f(false); }
// Both macros pass the same false, and they must agree: the index counts only the entries that the
// count saw. With three entries, one of them marked deleted, the count is 2 and i takes 0 and 1.
// The lambdas capture nothing and get the object as an argument.
#define ZDP_GET(C, f) [](C* o, std::uint32_t i) { return o->f(i, false); }

// Empty defaults for the three steps. A specialisation hides those it needs by declaring a
// function of the same name; nothing is virtual, so a misspelt name still compiles and the empty
// default is used in its place.
struct NoOwn {
    template <class F, class C>
    static void values(F&, C*)
    {
    }
    template <class F, class C>
    static void refs(F&, C*)
    {
    }
    template <class F, class C>
    static void children(F&, C*)
    {
    }
};

// Serves classes that add nothing at their own level, such as ZdpCommonProfile. A new class
// without a specialisation compiles too, and its own members are then silently absent from the
// files.
template <class C>
struct Own : NoOwn {
};

template <>
struct Own<ZdpPortalBase> : NoOwn {
    template <class F>
    static void values(F& f, ZdpPortalBase* o)
    {
        f.changed("changed", o);
        // Only the list macros filter by this mark. An object reached in another way, for example
        // as the top element, can still carry the value true.
        f.boolean("deleted", o, &ZdpPortalBase::isDeleted, &ZdpPortalBase::setDeleted);
    }
};

// Every class in the level list except the root and the managers has this level beneath it, so a
// change here alters the elements of all of them.
template <>
struct Own<ZdpPortalPersistent> : NoOwn {
    template <class F>
    static void values(F& f, ZdpPortalPersistent* o)
    {
        f.int64("persistentID", o, &ZdpPortalPersistent::getPersistentID,
                &ZdpPortalPersistent::setPersistentID);
    }
};

// Users. The user's number follows the description, so that it is not lost.
template <>
struct Own<ZdpUser> : NoOwn {
    template <class F>
    static void values(F& f, ZdpUser* o)
    {
        f.text("name", o, &ZdpUser::getName, &ZdpUser::setName);
        f.text("description", o, &ZdpUser::getDescription, &ZdpUser::setDescription);
        f.uint32("userID", o, &ZdpUser::getUserID, &ZdpUser::setUserID);
    }
};

// A user's password is not put into files: it is written empty. The reader takes whatever
// value a file holds.
template <>
struct Own<ZdpSingleUser> : NoOwn {
    template <class F>
    static void values(F& f, ZdpSingleUser* o)
    {
        using U = ZdpSingleUser;
        f.text("completeName", o, &U::getCompleteName, &U::setCompleteName);
        // The getter ignores the user and returns an empty string, so the attribute is present but
        // the stored password is never asked for. The setter is the real one, so a user read from
        // a file written here gets an empty password.
        f.text("password", o, [](U*) { return std::string(); }, &U::setPassword);
        f.text("email", o, &U::getEmail, &U::setEmail);
    }
};

template <>
struct Own<ZdpUserGroup> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpUserGroup* o)
    {
        // A group only refers to its members; there is no children function. A member that gets
        // its identifier here before its element was written is left to the queue of the writer
        // (PortalAcceptMethod).
        XMLKIT_LIST(f, ZdpSingleUser, "refSingleUsers", H::Counted, o,
                    ZDP_NUM(ZdpUserGroup, numSingleUsers), ZDP_GET(ZdpUserGroup, getSingleUser),
                    &ZdpUserGroup::addSingleUser);
    }
};

template <>
struct Own<ZspUserManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZspUserManager* o)
    {
        // Logged-on users are shared references and are not nested in the manager. Only the user
        // set, which is owned, follows as a child element.
        XMLKIT_LIST(f, ZdpSingleUser, "refLoggedOnUsers", H::Shared, o,
                    ZDP_NUM(ZspUserManager, numLoggedOnUsers), ZDP_GET(ZspUserManager, getLoggedOnUser),
                    &ZspUserManager::addLoggedOnUser);
        XMLKIT_SINGLE(f, ZdpUserSet, "refUserSet", H::Owned, o, &ZspUserManager::getUserSet,
                      &ZspUserManager::setUserSet);
    }
    template <class F>
    static void children(F& f, ZspUserManager* o)
    {
        // The pointer is passed on unchecked; dealing with a manager that has no set is left to
        // child.
        f.child(o->getUserSet());
    }
};

template <>
struct Own<ZdpUserSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpUserSet* o)
    {
        // The entry type is the base class, so groups and single users can stand in one list. They
        // are counted rather than owned, because groups and tasks refer to users as well.
        XMLKIT_LIST(f, ZdpUser, "refUsers", H::Counted, o, ZDP_NUM(ZdpUserSet, numUsers),
                    ZDP_GET(ZdpUserSet, getUser), &ZdpUserSet::addUser);
    }
    template <class F>
    static void children(F& f, ZdpUserSet* o)
    {
        // Has to use the same count and getter as the references above, so that exactly the listed
        // users are nested, in the listed order.
        f.list(o, ZDP_NUM(ZdpUserSet, numUsers), ZDP_GET(ZdpUserSet, getUser));
    }
};

// Tasks

template <>
struct Own<ZspTaskManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZspTaskManager* o)
    {
        XMLKIT_SINGLE(f, ZdpTaskSet, "refTaskSet", H::Owned, o, &ZspTaskManager::getTaskSet,
                      &ZspTaskManager::setTaskSet);
    }
    template <class F>
    static void children(F& f, ZspTaskManager* o)
    {
        // The set is the only content of the manager, which is no model object and therefore has
        // no changed mark, deleted mark or persistent number.
        f.child(o->getTaskSet());
    }
};

template <>
struct Own<ZdpTask> : NoOwn {
    template <class F>
    static void values(F& f, ZdpTask* o)
    {
        f.text("name", o, &ZdpTask::getName, &ZdpTask::setName);
        f.text("description", o, &ZdpTask::getDescription, &ZdpTask::setDescription);
    }
};

template <>
struct Own<ZdpComposedTask> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpComposedTask* o)
    {
        // The entries are of the base class, so a composed task may hold further composed tasks. A
        // task is owned by the one that lists it and belongs in one list only.
        XMLKIT_LIST(f, ZdpTask, "refTasks", H::Owned, o, ZDP_NUM(ZdpComposedTask, numTasks),
                    ZDP_GET(ZdpComposedTask, getTask), &ZdpComposedTask::addTask);
    }
    template <class F>
    static void children(F& f, ZdpComposedTask* o)
    {
        // Nests recursively: a composed task with a composed task that holds a single task gives
        // three elements inside one another.
        f.list(o, ZDP_NUM(ZdpComposedTask, numTasks), ZDP_GET(ZdpComposedTask, getTask));
    }
};

template <>
struct Own<ZdpSingleTask> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpSingleTask* o)
    {
        using T = ZdpSingleTask;
        // Users and the outline map are counted references to objects that other holders use too.
        // They are listed here but left out of the children below.
        XMLKIT_LIST(f, ZdpUser, "refUsers", H::Counted, o, ZDP_NUM(T, numUsers), ZDP_GET(T, getUser),
                    &T::addUser);
        XMLKIT_SINGLE(f, ZdpOutlineMap, "refOutlineMap", H::Counted, o, &T::getOutlineMap,
                      &T::setOutlineMap);
        XMLKIT_LIST(f, ZdpProfile, "refProfiles", H::Owned, o, ZDP_NUM(T, numProfiles),
                    ZDP_GET(T, getProfile), &T::addProfile);
        XMLKIT_SINGLE(f, ZdpTaskAreaOfInterest, "refDefaultAreaOfInterest", H::Owned, o,
                      &T::getDefaultAreaOfInterest, &T::setDefaultAreaOfInterest);
        // This class is not one of the levels listed above, so it is not described here, although
        // the task owns such objects and nests them.
        XMLKIT_LIST(f, ZdaOptionalClientReferenceSystem, "refOptionalClientReferenceSystems",
                    H::Owned, o, ZDP_NUM(T, numOptionalClientReferenceSystems),
                    ZDP_GET(T, getOptionalClientReferenceSystem),
                    &T::addOptionalClientReferenceSystem);
    }
    template <class F>
    static void children(F& f, ZdpSingleTask* o)
    {
        using T = ZdpSingleTask;
        // Just the three owned kinds are nested, in the order of their references: profiles,
        // default area of interest, optional reference systems. An owned member added to refs
        // normally needs its line here too.
        f.list(o, ZDP_NUM(T, numProfiles), ZDP_GET(T, getProfile));
        f.child(o->getDefaultAreaOfInterest());
        f.list(o, ZDP_NUM(T, numOptionalClientReferenceSystems),
               ZDP_GET(T, getOptionalClientReferenceSystem));
    }
};

template <>
struct Own<ZdpTaskSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpTaskSet* o)
    {
        // Holds the tasks of the top level. Those inside a composed task are listed by that task
        // and not again here, since both lists own their entries.
        XMLKIT_LIST(f, ZdpTask, "refTasks", H::Owned, o, ZDP_NUM(ZdpTaskSet, numTasks),
                    ZDP_GET(ZdpTaskSet, getTask), &ZdpTaskSet::addTask);
    }
    template <class F>
    static void children(F& f, ZdpTaskSet* o)
    {
        f.list(o, ZDP_NUM(ZdpTaskSet, numTasks), ZDP_GET(ZdpTaskSet, getTask));
    }
};

// Archives of the portal

template <>
struct Own<ZspPortalArchiveManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZspPortalArchiveManager* o)
    {
        XMLKIT_SINGLE(f, ZdaArchiveSet, "refArchiveSet", H::Owned, o,
                      &ZspPortalArchiveManager::getArchiveSet, &ZspPortalArchiveManager::setArchiveSet);
    }
    template <class F>
    static void children(F& f, ZspPortalArchiveManager* o)
    {
        f.child(o->getArchiveSet());
    }
};

template <>
struct Own<ZdaArchiveSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdaArchiveSet* o)
    {
        // Archives are counted, because access mode connections refer to them too; it is the set
        // that nests their elements.
        XMLKIT_LIST(f, ZdaArchive, "refArchives", H::Counted, o, ZDP_NUM(ZdaArchiveSet, numArchives),
                    ZDP_GET(ZdaArchiveSet, getArchive), &ZdaArchiveSet::addArchive);
    }
    template <class F>
    static void children(F& f, ZdaArchiveSet* o)
    {
        f.list(o, ZDP_NUM(ZdaArchiveSet, numArchives), ZDP_GET(ZdaArchiveSet, getArchive));
    }
};

// Profiles and areas of interest

template <>
struct Own<ZdpProfile> : NoOwn {
    template <class F>
    static void values(F& f, ZdpProfile* o)
    {
        f.text("name", o, &ZdpProfile::getName, &ZdpProfile::setName);
    }
    template <class F>
    static void refs(F& f, ZdpProfile* o)
    {
        // The area belongs to this profile alone and is nested below. A task owns its default area
        // in the same way, so one object cannot serve as both.
        XMLKIT_SINGLE(f, ZdpTaskAreaOfInterest, "refAreaOfInterest", H::Owned, o,
                      &ZdpProfile::getAreaOfInterest, &ZdpProfile::setAreaOfInterest);
        // Only shared here, whereas ZdpSingleTask holds the same class counted. The profile
        // therefore does not nest the map.
        XMLKIT_SINGLE(f, ZdpOutlineMap, "refOutlineMap", H::Shared, o, &ZdpProfile::getOutlineMap,
                      &ZdpProfile::setOutlineMap);
    }
    template <class F>
    static void children(F& f, ZdpProfile* o)
    {
        f.child(o->getAreaOfInterest());
    }
};

template <>
struct Own<ZdpUserProfile> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpUserProfile* o)
    {
        // Adds only the user; name, area of interest and outline map come from the ZdpProfile
        // level.
        XMLKIT_SINGLE(f, ZdpSingleUser, "refSingleUser", H::Shared, o, &ZdpUserProfile::getSingleUser,
                      &ZdpUserProfile::setSingleUser);
    }
};

template <>
struct Own<ZdpAccessModeConnection> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpAccessModeConnection* o)
    {
        using C = ZdpAccessModeConnection;
        XMLKIT_LIST(f, ZdaArchive, "refArchives", H::Counted, o, ZDP_NUM(C, numArchives),
                    ZDP_GET(C, getArchive), &C::addArchive);
        XMLKIT_SINGLE(f, ZdaAccessMode, "refAccessMode", H::Counted, o, &C::getAccessMode,
                      &C::setAccessMode);
        // The query is the one target that the connection owns, and so the only one nested.
        // Archives and access mode remain references.
        XMLKIT_SINGLE(f, ZdiQuery, "refQuery", H::Owned, o, &C::getQuery, &C::setQuery);
    }
    template <class F>
    static void children(F& f, ZdpAccessModeConnection* o)
    {
        f.child(o->getQuery());
    }
};

template <>
struct Own<ZdpTaskAreaOfInterest> : NoOwn {
    template <class F>
    static void values(F& f, ZdpTaskAreaOfInterest* o)
    {
        f.text("name", o, &ZdpTaskAreaOfInterest::getName, &ZdpTaskAreaOfInterest::setName);
    }
    template <class F>
    static void refs(F& f, ZdpTaskAreaOfInterest* o)
    {
        using A = ZdpTaskAreaOfInterest;
        // Despite the attribute name and the getter, the entries are connections, not archives.
        // The same attribute name in a connection does list ZdaArchive objects, so the meaning of
        // refArchives depends on the element it stands in.
        XMLKIT_LIST(f, ZdpAccessModeConnection, "refArchives", H::Owned, o, ZDP_NUM(A, numArchives),
                    ZDP_GET(A, getArchive), &A::addArchive);
    }
    template <class F>
    static void children(F& f, ZdpTaskAreaOfInterest* o)
    {
        using A = ZdpTaskAreaOfInterest;
        f.list(o, ZDP_NUM(A, numArchives), ZDP_GET(A, getArchive));
    }
};

// Outline maps. A map owns its geodata set (written with the remaining objects) and the
// set's type registry.

template <>
struct Own<ZdpOutlineMap> : NoOwn {
    template <class F>
    static void values(F& f, ZdpOutlineMap* o)
    {
        f.text("name", o, &ZdpOutlineMap::getName, &ZdpOutlineMap::setName);
    }
    template <class F>
    static void refs(F& f, ZdpOutlineMap* o)
    {
        // The only owned reference in these descriptions without a matching call in a children
        // function. A child call here would move the geodata set into the element of the map.
        XMLKIT_SINGLE(f, ZdiGeodataSet, "refGeodataset", H::Owned, o, &ZdpOutlineMap::getGeodataset,
                      &ZdpOutlineMap::setGeodataset);
    }
};

template <>
struct Own<ZspOutlineMapManager> : NoOwn {
    template <class F>
    static void refs(F& f, ZspOutlineMapManager* o)
    {
        XMLKIT_SINGLE(f, ZdpOutlineMapSet, "refOutlineMapSet", H::Owned, o,
                      &ZspOutlineMapManager::getOutlineMapSet, &ZspOutlineMapManager::setOutlineMapSet);
    }
    template <class F>
    static void children(F& f, ZspOutlineMapManager* o)
    {
        f.child(o->getOutlineMapSet());
    }
};

template <>
struct Own<ZdpOutlineMapSet> : NoOwn {
    template <class F>
    static void refs(F& f, ZdpOutlineMapSet* o)
    {
        // Maps are counted, since tasks refer to them as well. The set is the place where their
        // elements are nested.
        XMLKIT_LIST(f, ZdpOutlineMap, "refOutlineMaps", H::Counted, o,
                    ZDP_NUM(ZdpOutlineMapSet, numOutlineMaps), ZDP_GET(ZdpOutlineMapSet, getOutlineMap),
                    &ZdpOutlineMapSet::addOutlineMap);
    }
    template <class F>
    static void children(F& f, ZdpOutlineMapSet* o)
    {
        f.list(o, ZDP_NUM(ZdpOutlineMapSet, numOutlineMaps), ZDP_GET(ZdpOutlineMapSet, getOutlineMap));
    }
};

} // namespace zdpportalxml
