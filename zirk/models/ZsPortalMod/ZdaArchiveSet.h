#pragma once
// ZdaArchiveSet: the archives of the portal (archive-model objects), judged and marked
// by their own deleted flag. It counts its archives like the access-mode connections
// that may list the same ones, so the last holder frees an archive.
#include <cstdint>

#include "ZdaArchive.h"
#include "ZdpPortalBase.h"

class ZSPORTALMOD_EXPORT ZdaArchiveSet : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdaArchiveSet, 0x391fed9203b7, "ArchiveSet")

public:
    using Archives = ZsSoftList<ZdaArchive, ZsCounted>;

    ZdaArchiveSet();
    ZdaArchiveSet(bool changed, bool deleted);
    ZdaArchiveSet(const ZdaArchiveSet& other);
    // Gives back its reference on every archive, marked ones included.
    ~ZdaArchiveSet() override;
    // The flags; the old archives marked deleted; then clones of the source's archives.
    ZdaArchiveSet& operator=(const ZdaArchiveSet& other);

    using ZdpPortalPersistent::equal;
    // The flags; the archives are not compared.
    bool equal(const ZdaArchiveSet& other) const;

    // The list comes into being with the first add; clear and remove only mark.
    int addArchive(ZdaArchive* archive);
    void clearArchives();
    void removeArchive(std::uint32_t index, bool includeDeleted);
    ZdaArchive* getArchive(std::uint32_t index, bool includeDeleted) const;
    int numArchives(bool includeDeleted) const;

private:
    Archives archives_{ZsListBirth::OnFirstAdd};
};
