#include "ArchiveSamples.h"

#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"

namespace {

template <class T>
ArchiveModel model(T* object)
{
    return ArchiveModel(object);
}

ZdaSingleAreaOfInterest* area(const char* name, unsigned extent)
{
    return new ZdaSingleAreaOfInterest(false, false, name, newAreaQuery(extent));
}

ZdaAccessCode* permission(const char* code, int mode)
{
    auto* p = new ZdaAccessCode(false, false, code, std::make_unique<ZdaAccessMode>(false, false, mode));
    p->setPersistentID(300 + mode);
    return p;
}

ZdaOptionalClientReferenceSystem* system(int coordsys, bool deleted)
{
    auto* s = new ZdaOptionalClientReferenceSystem(false, deleted, coordsys, true);
    s->setPersistentID(coordsys);
    return s;
}

ZdaPrivateArchive* privateArchive()
{
    auto* a = new ZdaPrivateArchive(false, false, "privat", "mitt \"eget\" <arkiv> & mer",
                                    area("omr", 7),
                                    new ZdaStorageCoordinateSystem(false, false, 25833, "NN2000"),
                                    true, false, true, 0.5, new ZdaTypeCatalog(false, false, "kat", "d"));
    a->setPersistentID(11);
    auto* portal = new ZdaPortal(false, false, "portal", "p", true);
    portal->addPermission(permission("les", 0));
    portal->addPermission(permission("skriv", 1));
    a->addPortal(portal);
    a->addOptionalClientReferenceSystem(system(4258, false));
    a->addOptionalClientReferenceSystem(system(4326, true));
    a->addOptionalClientReferenceSystem(system(25832, false));
    return a;
}

// Single archives that composed archives list; they outlive every sample.
ZdaAvailableArchive& sharedArchive()
{
    static ZdaAvailableArchive archive(false, false, "delt", "shared", nullptr, nullptr, false,
                                       false, true, "");
    return archive;
}

ZdaPrivateArchive& sharedPrivateArchive()
{
    static ZdaPrivateArchive* archive = privateArchive();
    return *archive;
}

std::vector<ArchiveSample> makeSamples()
{
    return {
        {"ZdaComposedArchive",
         [] {
             auto* a = new ZdaComposedArchive(false, false, "samlet", "two in one");
             a->setPersistentID(21);
             a->addArchive(&sharedArchive());
             a->addArchive(&sharedPrivateArchive());
             return model(a);
         }},
        {"ZdaPrivateArchive", [] { return model(privateArchive()); }},
        {"ZdaAvailableArchive",
         [] {
             auto* composed = new ZdaComposedAreaOfInterest(false, false, "samlet");
             composed->addAreaOfInterest(area("x", 1));
             composed->addAreaOfInterest(area("y", 2));
             auto* a = new ZdaAvailableArchive(false, false, "tilgj", "offered", composed, nullptr,
                                               false, true, true, "note");
             a->addPermission(permission("skriv", 1));
             a->addPermission(permission("les", 0));
             a->getPermission(1, false)->setDeleted(true);
             return model(a);
         }},
        {"ZdaPortal",
         [] {
             auto* p = new ZdaPortal(false, false, "p", "d", false);
             p->addPermission(permission("k", 2));
             return model(p);
         }},
        {"ZdaTypeCatalog", [] { return model(new ZdaTypeCatalog(false, false, "n", "d")); }},
        {"ZdaStorageCoordinateSystem",
         [] { return model(new ZdaStorageCoordinateSystem(false, true, 25833, "NN2000")); }},
        {"ZdaOptionalClientReferenceSystem", [] { return model(system(4258, false)); }},
        {"ZdaComposedAreaOfInterest",
         [] {
             auto* a = new ZdaComposedAreaOfInterest(false, false, "c");
             a->addAreaOfInterest(area("x", 3));
             a->addAreaOfInterest(area("y", 4));
             return model(a);
         }},
        {"ZdaSingleAreaOfInterest", [] { return model(area("s", 5)); }},
        {"ZdaAccessCode", [] { return model(permission("kode", 1)); }},
        {"ZdaAccessMode", [] { return model(new ZdaAccessMode(false, false, 1)); }},
        {"ZdaAccessModeSet",
         [] {
             auto* s = new ZdaAccessModeSet(false, false);
             s->addAccessMode(new ZdaAccessMode(false, false, 1));
             s->addAccessMode(new ZdaAccessMode(false, false, 0));
             return model(s);
         }},
        {"ZdaServerSet",
         [] {
             auto* s = new ZdaServerSet(false, false);
             s->addServer(new ZdaServer(false, false, "u1", false, true, false, "t", "a", "r", "i",
                                        1, "en", 2, nullptr, "role"));
             s->addServer(new ZdaServer);
             return model(s);
         }},
        {"ZdaServer",
         [] {
             auto* physical = new ZdaPhysicalArchive(false, false, "mapper");
             physical->addConnectString(new ZdaConnectString(false, false, "db.example"));
             physical->addConnectString(new ZdaConnectString(false, false, "bruker"));
             auto* s = new ZdaServer(false, false, "uuid", true, false, true, "type", "logisk", "rw",
                                     "tolk", 3, "nb", 4, physical, "rolle");
             s->addDcfConnection(new ZdaDcfConnection(false, false, "localhost", 4711));
             s->addDcfConnection(new ZdaDcfConnection(false, false, "127.0.0.1", 4712));
             return model(s);
         }},
        {"ZdaPhysicalArchive",
         [] {
             auto* a = new ZdaPhysicalArchive(false, false, "mapper");
             a->addConnectString(new ZdaConnectString(false, false, "db"));
             a->addConnectString(new ZdaConnectString(false, false, _CONNECTSTRING_PORT, "5432"));
             return model(a);
         }},
        {"ZdaConnectString",
         [] { return model(new ZdaConnectString(false, false, _CONNECTSTRING_PORT, "5432")); }},
        {"ZdaDcfConnection", [] { return model(new ZdaDcfConnection(false, false, "h", 1)); }},
    };
}

} // namespace

ZdiQuery* newAreaQuery(unsigned extent)
{
    auto* query = new ZdiQuery(new ZdiQueryPersistentIDs({extent, extent + 1}), nullptr);
    query->addExtent(extent);
    query->addSpatial(new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(extent, 2.5)));
    return query;
}

const std::vector<ArchiveSample>& archiveSamples()
{
    static const std::vector<ArchiveSample> table = makeSamples();
    return table;
}
