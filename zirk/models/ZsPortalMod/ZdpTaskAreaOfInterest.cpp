/*
 * Implements two levels of change-tracked objects: a connection that reaches archives through an
 * access mode and a query, and a named area that holds such connections. Edits on both pass
 * through setChanged() or markChangedIf(). Copying follows ownership: a copied connection shares
 * the counted archives and access mode but clones its query, and a copied area clones whole
 * connections. Clearing differs too: a connection takes its archives out, while an area marks its
 * connections deleted and keeps them in the list.
 */
#include "ZdpTaskAreaOfInterest.h"

#include "ZdiQuery.h"

// ZdpAccessModeConnection

ZdpAccessModeConnection::ZdpAccessModeConnection() = default;

ZdpAccessModeConnection::ZdpAccessModeConnection(bool changed, bool deleted,
                                                 ZdaAccessMode* accessMode, ZdiQuery* query)
    : ZdpPortalPersistent(changed, deleted), accessMode_(accessMode), query_(query)
{
}

// Once the delegated default constructor has finished, the destructor runs even if the assignment
// throws, so archives already added are released.
ZdpAccessModeConnection::ZdpAccessModeConnection(const ZdpAccessModeConnection& other)
    : ZdpAccessModeConnection()
{
    *this = other;
}

ZdpAccessModeConnection::~ZdpAccessModeConnection()
{
    // Works on the members directly, so no changed flag is touched. Left to member destruction,
    // the order would be query, access mode, archives.
    accessMode_.set(nullptr);
    query_.set(nullptr);
    archives_.takeAllOut();
}

ZdpAccessModeConnection& ZdpAccessModeConnection::operator=(const ZdpAccessModeConnection& other)
{
    // Without this test clearArchives() would empty the very list that is copied next.
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    clearArchives();
    for (ZdaArchive* archive : other.archives_.items())
        addArchive(archive);
    setAccessMode(other.getAccessMode());
    const ZdiQuery* query = other.getQuery();
    // Each connection frees its own query, so sharing the pointer would free it twice.
    setQuery(query != nullptr ? query->clone() : nullptr);
    return *this;
}

bool ZdpAccessModeConnection::equal(const ZdpAccessModeConnection& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    if (!zsEqualPtr(getAccessMode(), other.getAccessMode(),
                    [](const ZdaAccessMode& a, const ZdaAccessMode& b) { return a.equal(b); }))
        return false;
    // Compared by content, because a copied connection holds a clone and the pointers would
    // differ.
    return zsEqualPtr(getQuery(), other.getQuery(),
                      [](const ZdiQuery& a, const ZdiQuery& b) { return a.equal(b); });
}

int ZdpAccessModeConnection::addArchive(ZdaArchive* archive)
{
    archives_.add(archive);
    setChanged(true);
    return 0;
}

void ZdpAccessModeConnection::clearArchives()
{
    markChangedIf(archives_.takeAllOut());
}

void ZdpAccessModeConnection::removeArchive(std::uint32_t index)
{
    markChangedIf(archives_.takeOut(index));
}

ZdaArchive* ZdpAccessModeConnection::getArchive(std::uint32_t index, bool includeDeleted) const
{
    return archives_.get(index, includeDeleted);
}

int ZdpAccessModeConnection::numArchives(bool includeDeleted) const
{
    return archives_.count(includeDeleted);
}

void ZdpAccessModeConnection::setAccessMode(ZdaAccessMode* accessMode)
{
    accessMode_.set(accessMode);
    setChanged(true);
}

void ZdpAccessModeConnection::setQuery(ZdiQuery* query)
{
    // Unlike setAccessMode(), which marks the connection changed even when given the mode it
    // already holds.
    if (query == query_.get())
        return;
    query_.set(query);
    setChanged(true);
}

// ZdpTaskAreaOfInterest

ZdpTaskAreaOfInterest::ZdpTaskAreaOfInterest() = default;

ZdpTaskAreaOfInterest::ZdpTaskAreaOfInterest(bool changed, bool deleted, std::string name)
    : ZdpPortalPersistent(changed, deleted), name_(std::move(name))
{
}

ZdpTaskAreaOfInterest::ZdpTaskAreaOfInterest(const ZdpTaskAreaOfInterest& other)
    : ZdpTaskAreaOfInterest()
{
    *this = other;
}

ZdpTaskAreaOfInterest::~ZdpTaskAreaOfInterest() = default;

ZdpTaskAreaOfInterest& ZdpTaskAreaOfInterest::operator=(const ZdpTaskAreaOfInterest& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    setName(other.name_);
    clearArchives();
    // The old connections stay in the list, marked: an area with 2 assigned from one with 3 ends
    // up with 5 entries.
    zsAddClones(other.connections_.items(),
                [this](ZdpAccessModeConnection* connection) { addArchive(connection); });
    return *this;
}

bool ZdpTaskAreaOfInterest::equal(const ZdpTaskAreaOfInterest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    return name_ == other.name_;
}

// Takes a connection, not an archive, and the area owns it from here on.
int ZdpTaskAreaOfInterest::addArchive(ZdpAccessModeConnection* connection)
{
    connections_.add(connection);
    setChanged(true);
    return 0;
}

void ZdpTaskAreaOfInterest::clearArchives()
{
    markChangedIf(connections_.markAllDeleted());
}

void ZdpTaskAreaOfInterest::removeArchive(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(connections_.markDeleted(index, includeDeleted));
}

ZdpAccessModeConnection* ZdpTaskAreaOfInterest::getArchive(std::uint32_t index,
                                                           bool includeDeleted) const
{
    return connections_.get(index, includeDeleted);
}

int ZdpTaskAreaOfInterest::numArchives(bool includeDeleted) const
{
    return connections_.count(includeDeleted);
}
