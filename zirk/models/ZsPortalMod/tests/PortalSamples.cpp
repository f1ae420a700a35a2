/*
 * Builds filled object trees of the portal model, one row per concrete class, and hands them out
 * through portalSamples(). Small helpers make the parts (users, geodata, queries, connections,
 * areas), and larger ones such as singleTask combine them. The rows hold factories and not
 * objects, so every make() gives the caller a new tree to own. Profiles merely refer to their map
 * and user, so those two come from shared objects that stay alive until the program ends. The
 * samples are built with the changed flag false, and some list entries are marked deleted after
 * they are added.
 */
#include "PortalSamples.h"

#include "ZdaArchive.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZspManagers.h"

namespace {

// Wraps the pointer as the root type, so every lambda in the table returns the same type. The tree
// is later deleted through that root.
template <class T>
PortalModel model(T* object)
{
    return PortalModel(object);
}

ZdpSingleUser* user(const char* name, std::uint32_t id)
{
    auto* u = new ZdpSingleUser(false, false, name, id, "bruker " + std::string(name),
                                std::string("Full ") + name, "hemmelig", std::string(name) + "@x.no");
    u->setPersistentID(100 + id);
    return u;
}

ZdiGeodataSet* geodataSet(const char* value)
{
    // The set has one feature with one string attribute, whose value is the name of the map when
    // called from outlineMap. Two maps thus differ in their geodata as well as in their names.
    auto* set = new ZdiGeodataSet(nullptr, nullptr);
    auto* feature = new ZdiFeature;
    feature->addAttribute(new ZdiStringAttribute("navn", nullptr, value));
    set->addComposite(feature);
    return set;
}

ZdpOutlineMap* outlineMap(const char* name)
{
    auto* map = new ZdpOutlineMap(false, false, name, geodataSet(name));
    // A fixed id gives the same value in every run. All maps made here share it, so tell them
    // apart by name.
    map->setPersistentID(77);
    return map;
}

ZdiQuery* query(unsigned extent)
{
    // The extent runs through every part of the query: query(3) asks for persistent id 3, has
    // extent 3 and a point at (1, 3). Connections with different extents therefore differ in all
    // three places.
    auto* q = new ZdiQuery(new ZdiQueryPersistentID(extent), nullptr);
    q->addExtent(extent);
    q->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1, extent)));
    return q;
}

ZdpAccessModeConnection* connection(unsigned extent)
{
    auto* c = new ZdpAccessModeConnection(false, false, new ZdaAccessMode(false, false, 1), query(extent));
    auto* archive = new ZdaPrivateArchive;
    archive->setName("arkiv");
    c->addArchive(archive);
    c->addArchive(new ZdaComposedArchive(false, false, "samlet", ""));
    return c;
}

ZdpTaskAreaOfInterest* area(const char* name)
{
    auto* a = new ZdpTaskAreaOfInterest(false, false, name);
    a->addArchive(connection(3));
    a->addArchive(connection(4));
    // The second connection, the one with extent 4, is marked after it is added, so the area has
    // two entries of which one is visible.
    a->getArchive(1, true)->setDeleted(true);
    return a;
}

// Objects that profiles refer to without holding them; they outlive every sample.
ZdpSingleUser& sharedUser()
{
    static ZdpSingleUser* u = [] {
        ZdpSingleUser* made = user("delt", 9);
        // The static pointer is not deleted at exit and this hold is not given back, so the user
        // outlives the samples whatever order static objects are destroyed in.
        made->addRef();
        return made;
    }();
    return *u;
}

ZdpOutlineMap& sharedMap()
{
    static ZdpOutlineMap* m = [] {
        ZdpOutlineMap* made = outlineMap("oversikt");
        // As with the shared user, this hold keeps the map from being freed when some other holder
        // takes and releases it.
        made->addRef();
        return made;
    }();
    return *m;
}

// Fills every list of a task: two single users and a group, two profiles and one client reference
// system. Users, areas and the task's own map are new on each call.
ZdpSingleTask* singleTask(const char* name)
{
    auto* t = new ZdpSingleTask(false, false, name, "oppgave", outlineMap("kart"), area("standard"));
    t->setPersistentID(5);
    t->addUser(user("ola", 1));
    t->addUser(user("kari", 2));
    auto* group = new ZdpUserGroup(false, false, "gruppe", 3, "g");
    group->addSingleUser(user("per", 4));
    t->addUser(group);
    // The profile refers to the shared map and not to the task's own "kart", so a reader that
    // confuses the two gets the wrong name.
    t->addProfile(new ZdpCommonProfile(false, false, "felles", area("profil"), &sharedMap()));
    // This profile has neither area nor map, so a walk or a writer also meets null children.
    t->addProfile(new ZdpUserProfile(false, false, "min", nullptr, nullptr, &sharedUser()));
    t->addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem(false, false, 4258, true));
    return t;
}

std::vector<PortalSample> makeSamples()
{
    return {
        {"ZdpUserGroup",
         [] {
             auto* g = new ZdpUserGroup(false, false, "gruppe", 3, "g");
             g->addSingleUser(user("a", 1));
             g->addSingleUser(user("b", 2));
             return model(g);
         }},
        {"ZdpSingleUser", [] { return model(user("ola", 1)); }},
        {"ZdpUserSet",
         [] {
             auto* s = new ZdpUserSet(false, false);
             s->addUser(user("a", 1));
             auto* group = new ZdpUserGroup(false, false, "g", 2, "");
             group->addSingleUser(user("c", 3));
             s->addUser(group);
             s->addUser(user("d", 4));
             // Index 2 is the last user added, "d". The set keeps three entries, and two of them
             // are visible.
             s->getUser(2, true)->setDeleted(true);
             return model(s);
         }},
        {"ZdpComposedTask",
         [] {
             auto* t = new ZdpComposedTask(false, false, "samlet", "d");
             t->addTask(singleTask("en"));
             t->addTask(new ZdpComposedTask(false, false, "tom", ""));
             return model(t);
         }},
        {"ZdpSingleTask", [] { return model(singleTask("oppgave")); }},
        {"ZdpTaskSet",
         [] {
             auto* s = new ZdpTaskSet(false, false);
             s->addTask(singleTask("a"));
             s->addTask(singleTask("b"));
             return model(s);
         }},
        {"ZdaArchiveSet",
         [] {
             auto* s = new ZdaArchiveSet(false, false);
             s->addArchive(new ZdaPrivateArchive);
             s->addArchive(new ZdaComposedArchive(false, false, "c", "d"));
             return model(s);
         }},
        {"ZdpCommonProfile",
         [] { return model(new ZdpCommonProfile(false, false, "felles", area("a"), &sharedMap())); }},
        {"ZdpUserProfile",
         [] {
             // The one row whose top object is itself marked deleted; in the others the mark
             // appears on list entries at most.
             return model(
                 new ZdpUserProfile(false, true, "egen", area("b"), &sharedMap(), &sharedUser()));
         }},
        {"ZdpAccessModeConnection", [] { return model(connection(8)); }},
        {"ZdpTaskAreaOfInterest", [] { return model(area("omr")); }},
        {"ZdpOutlineMap", [] { return model(outlineMap("kart")); }},
        {"ZdpOutlineMapSet",
         [] {
             auto* s = new ZdpOutlineMapSet(false, false);
             s->addOutlineMap(outlineMap("a"));
             s->addOutlineMap(outlineMap("b"));
             return model(s);
         }},
    };
}

} // namespace

const std::vector<PortalSample>& portalSamples()
{
    // Built on the first call and kept until exit, so callers may hold on to the reference.
    // Building it makes only the factories; no portal object exists before a make() runs.
    static const std::vector<PortalSample> table = makeSamples();
    return table;
}
