/*
 * Keeps the portal's archives in a list where clearing and removing only mark entries as deleted,
 * so they remain reachable with includeDeleted. Adding sets the set's changed flag; the marking
 * calls pass the list's result to markChangedIf.
 */
#include "ZdaArchiveSet.h"

ZdaArchiveSet::ZdaArchiveSet() = default;

ZdaArchiveSet::ZdaArchiveSet(bool changed, bool deleted) : ZdpPortalPersistent(changed, deleted) {}

ZdaArchiveSet::ZdaArchiveSet(const ZdaArchiveSet& other) : ZdaArchiveSet()
{
    *this = other;
}

ZdaArchiveSet::~ZdaArchiveSet() = default;

ZdaArchiveSet& ZdaArchiveSet::operator=(const ZdaArchiveSet& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    // Must run before the clones are added, or they would be marked deleted along with the old
    // archives.
    clearArchives();
    zsAddClones(other.archives_.items(), [this](ZdaArchive* archive) { addArchive(archive); });
    return *this;
}

bool ZdaArchiveSet::equal(const ZdaArchiveSet& other) const
{
    if (!isCompatible(other))
        return false;
    // Two sets with equal flags are equal even when they list different archives.
    return this == &other || ZdpPortalPersistent::equal(other);
}

int ZdaArchiveSet::addArchive(ZdaArchive* archive)
{
    archives_.add(archive);
    setChanged(true);
    return 0;
}

void ZdaArchiveSet::clearArchives()
{
    markChangedIf(archives_.markAllDeleted());
}

void ZdaArchiveSet::removeArchive(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(archives_.markDeleted(index, includeDeleted));
}

ZdaArchive* ZdaArchiveSet::getArchive(std::uint32_t index, bool includeDeleted) const
{
    return archives_.get(index, includeDeleted);
}

int ZdaArchiveSet::numArchives(bool includeDeleted) const
{
    return archives_.count(includeDeleted);
}
