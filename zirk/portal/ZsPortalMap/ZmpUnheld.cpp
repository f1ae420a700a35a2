/*
 * Works in two passes over both lists: the first picks the objects to end, the second ends them.
 * Users and outline maps among the portal objects, and archives and access modes among the archive
 * objects, carry a reference count and must have none; the others are picked when they are not
 * held. Each object must appear only once in the lists, as every picked entry is ended.
 */
#include "ZmpUnheld.h"

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdpOutlineMap.h"
#include "ZdpUser.h"

namespace {

template <class T>
bool unreferenced(T* object)
{
    return object->getRef() == 0;
}

// Counted objects end through their count, the others by deletion.
template <class T>
void endCounted(T* object)
{
    // Takes the count from zero to one and back, so that release sees the last reference go. The
    // count must be zero on entry.
    object->addRef();
    object->release();
}

} // namespace

void endUnheld(const std::vector<ZdpPortalBase*>& portals,
               const std::vector<ZdaArchiveBase*>& archives, const std::set<const void*>& held)
{
    std::vector<ZdpPortalBase*> endPortals;
    std::vector<ZdaArchiveBase*> endArchives;
    for (ZdpPortalBase* object : portals) {
        if (object == nullptr || held.count(object) != 0)
            continue;
        if (auto* user = dynamic_cast<ZdpUser*>(object)) {
            if (!unreferenced(user))
                continue;
        } else if (auto* map = dynamic_cast<ZdpOutlineMap*>(object)) {
            if (!unreferenced(map))
                continue;
        }
        endPortals.push_back(object);
    }
    for (ZdaArchiveBase* object : archives) {
        if (object == nullptr || held.count(object) != 0)
            continue;
        if (auto* archive = dynamic_cast<ZdaArchive*>(object)) {
            if (!unreferenced(archive))
                continue;
        } else if (auto* mode = dynamic_cast<ZdaAccessMode*>(object)) {
            if (!unreferenced(mode))
                continue;
        }
        endArchives.push_back(object);
    }
    // No count or held set is consulted from here on; the picks stand.
    for (ZdpPortalBase* object : endPortals) {
        if (auto* user = dynamic_cast<ZdpUser*>(object))
            endCounted(user);
        else if (auto* map = dynamic_cast<ZdpOutlineMap*>(object))
            endCounted(map);
        else
            delete object;
    }
    for (ZdaArchiveBase* object : endArchives) {
        if (auto* archive = dynamic_cast<ZdaArchive*>(object))
            endCounted(archive);
        else if (auto* mode = dynamic_cast<ZdaAccessMode*>(object))
            endCounted(mode);
        else
            delete object;
    }
}
