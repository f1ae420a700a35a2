// Child items of the archive model's classes and of this library's own records, and
// their dispatch by class code. Lists are walked without the children marked deleted.
#include "ProtobufSerializer.h"

#include "ArchiveMetadata.h"
#include "ProtobufSerializerDispatch.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiQuery.h"

using zirk_protobuf::indexAt;

namespace {

// Passed to the count and to the getter alike, so that both speak of the same filtered list. With
// three permissions of which the second is deleted, the count is 2 and index 1 yields the third;
// mixing the two settings would shift the indexes.
constexpr bool includeDeleted = false;

} // namespace

void ProtobufSerializer::attach(const ZdaAccessCode* o, ProtobufWriter* w)
{
    // An unset mode leaves no record at all, not an empty one.
    if (ZdaAccessMode* mode = o->getAccessMode())
        to_buffer(mode, w);
}

void ProtobufSerializer::attach(const ZdaAccessModeSet* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numAccessModes(includeDeleted); ++i)
        to_buffer(o->getAccessMode(indexAt(i), includeDeleted), w);
}

// Shared first part of available and private archives, which call it through a cast to this base.
// ZdaSingleArchive has no entry of its own in the dispatch table.
void ProtobufSerializer::attach(const ZdaSingleArchive* o, ProtobufWriter* w)
{
    if (ZdaAreaOfInterest* area = o->getAreaOfInterest())
        to_buffer(area, w);
    for (int i = 0; i < o->numOptionalClientReferenceSystems(includeDeleted); ++i)
        to_buffer(o->getOptionalClientReferenceSystem(indexAt(i), includeDeleted), w);
    if (ZdaStorageCoordinateSystem* system = o->getStorageCoordinateSystem())
        to_buffer(system, w);
}

// Without the cast the call would choose this overload again and never end. The permissions follow
// the part shared with private archives.
void ProtobufSerializer::attach(const ZdaAvailableArchive* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdaSingleArchive*>(o), w);
    for (int i = 0; i < o->numPermissions(includeDeleted); ++i)
        to_buffer(o->getPermission(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaPrivateArchive* o, ProtobufWriter* w)
{
    attach(static_cast<const ZdaSingleArchive*>(o), w);
    for (int i = 0; i < o->numPortals(includeDeleted); ++i)
        to_buffer(o->getPortal(indexAt(i), includeDeleted), w);
    if (ZdaTypeCatalog* catalog = o->getTypeCatalog())
        to_buffer(catalog, w);
}

// Writes no single-archive part: a composed archive contributes its member archives and nothing
// else.
void ProtobufSerializer::attach(const ZdaComposedArchive* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numArchives(includeDeleted); ++i)
        to_buffer(o->getArchive(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaComposedAreaOfInterest* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numAreaOfInterests(includeDeleted); ++i)
        to_buffer(o->getAreaOfInterest(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaSingleAreaOfInterest* o, ProtobufWriter* w)
{
    if (ZdiQuery* query = o->getQuery())
        to_buffer(query, w);
}

void ProtobufSerializer::attach(const ZdaPhysicalArchive* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numConnectString(includeDeleted); ++i)
        to_buffer(o->getConnectStringByIndex(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaPortal* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numPermissions(includeDeleted); ++i)
        to_buffer(o->getPermission(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaServer* o, ProtobufWriter* w)
{
    // The physical archive precedes the connections and is skipped when null, so a server with two
    // live connections and no archive has two child items.
    if (ZdaPhysicalArchive* archive = o->getPhysicalArchive())
        to_buffer(archive, w);
    for (int i = 0; i < o->numDcfConnections(includeDeleted); ++i)
        to_buffer(o->getDcfConnection(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZdaServerSet* o, ProtobufWriter* w)
{
    for (int i = 0; i < o->numServers(includeDeleted); ++i)
        to_buffer(o->getServer(indexAt(i), includeDeleted), w);
}

void ProtobufSerializer::attach(const ZAdmUserSet* o, ProtobufWriter* w)
{
    // The loop binds by reference, so the address handed on is that of the element in the set and
    // not of a temporary copy that ends with the iteration.
    for (const ZAdmUser& user : o->users)
        to_buffer(&user, w);
}

// The copy carries the held archive's identifiers; the held archive is not touched.
void ProtobufSerializer::attach(const ArchiveMetadata* o, ProtobufWriter* w)
{
    // The unique_ptr declared in the condition owns the copy until the if statement ends, which
    // covers the to_buffer call; the raw pointer must not be used after that.
    if (std::unique_ptr<ZdaPrivateArchive> copy = o->getPrivateArchiveCopy())
        to_buffer(copy.get(), w);
}

#define ZIRK_ARCHIVE_ATTACH(X) \
    X(ZdaAccessCode, ZdaAccessCode) \
    X(ZdaAccessModeSet, ZdaAccessModeSet) \
    X(ZdaAvailableArchive, ZdaAvailableArchive) \
    X(ZdaComposedArchive, ZdaComposedArchive) \
    X(ZdaComposedAreaOfInterest, ZdaComposedAreaOfInterest) \
    X(ZdaPhysicalArchive, ZdaPhysicalArchive) \
    X(ZdaPortal, ZdaPortal) \
    X(ZdaPrivateArchive, ZdaPrivateArchive) \
    X(ZdaServer, ZdaServer) \
    X(ZdaServerSet, ZdaServerSet) \
    X(ZdaSingleAreaOfInterest, ZdaSingleAreaOfInterest)

#define ZIRK_ARCHIVE_NO_CHILDREN(X) \
    X(ZdaAccessMode) \
    X(ZdaConnectString) \
    X(ZdaDcfConnection) \
    X(ZdaOptionalClientReferenceSystem) \
    X(ZdaStorageCoordinateSystem) \
    X(ZdaTypeCatalog)

// The switch compares exact class codes, so a new archive class needs an entry in one of the two
// tables above, even if its base has one. Otherwise it reaches raiseNoAttach, which reports the
// failure under the given function name.
void ProtobufSerializer::attachByClass(const ZdaArchiveBase* object, ProtobufWriter* writer,
                                       const char* function)
{
    switch (object->type_code()) {
        ZIRK_ARCHIVE_ATTACH(ZIRK_ATTACH_CASE)
        ZIRK_ARCHIVE_NO_CHILDREN(ZIRK_NO_CHILDREN_CASE)
    default:
        zirk_protobuf::raiseNoAttach(object->type_code(), function);
    }
}

// A user has no child items.
void ProtobufSerializer::attachByClass(const ZAdmUser*, ProtobufWriter*, const char*) {}

// One class arrives here, so no switch on a class code is needed and the function name stays
// unused.
void ProtobufSerializer::attachByClass(const ZAdmUserSet* object, ProtobufWriter* writer,
                                       const char*)
{
    attach(object, writer);
}

void ProtobufSerializer::attachByClass(const ArchiveMetadata* object, ProtobufWriter* writer,
                                       const char*)
{
    attach(object, writer);
}
