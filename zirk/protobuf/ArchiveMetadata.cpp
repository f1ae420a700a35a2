#include "ArchiveMetadata.h"

#include <utility>

#include "ZdaArchive.h"

ArchiveMetadata::ArchiveMetadata() = default;

ArchiveMetadata::ArchiveMetadata(const ArchiveMetadata& other)
{
    *this = other;
}

ArchiveMetadata& ArchiveMetadata::operator=(const ArchiveMetadata& other)
{
    if (this == &other)
        return *this;
    portionSize = other.portionSize;
    saveZBinary = other.saveZBinary;
    saveUnknown = other.saveUnknown;
    nameSpace = other.nameSpace;
    isLooseGeometryCheckDisabled = other.isLooseGeometryCheckDisabled;
    minimum_allowed_height = other.minimum_allowed_height;
    maximum_allowed_height = other.maximum_allowed_height;
    privateArchiveReceived = other.privateArchiveReceived;
    privateArchive_.reset(other.privateArchive_ != nullptr ? other.privateArchive_->clone()
                                                            : nullptr);
    return *this;
}

ArchiveMetadata::ArchiveMetadata(ArchiveMetadata&& other) noexcept = default;

ArchiveMetadata& ArchiveMetadata::operator=(ArchiveMetadata&& other) noexcept = default;

ArchiveMetadata::~ArchiveMetadata() = default;

std::unique_ptr<ZdaPrivateArchive> ArchiveMetadata::getPrivateArchiveCopy() const
{
    if (privateArchive_ == nullptr)
        return nullptr;
    // A clone draws new temporary identifiers; the copy must name the same objects.
    std::unique_ptr<ZdaPrivateArchive> copy(privateArchive_->clone());
    const int portals = privateArchive_->numPortals(false);
    for (int i = 0; i < portals; ++i) {
        const ZdaPortal* held = privateArchive_->getPortal(static_cast<std::uint32_t>(i), false);
        ZdaPortal* copied = copy->getPortal(static_cast<std::uint32_t>(i), false);
        if (held == nullptr || copied == nullptr)
            continue;
        copied->setPersistentID(held->getPersistentID());
        const int permissions = held->numPermissions(false);
        for (int j = 0; j < permissions; ++j) {
            const ZdaAccessCode* heldCode = held->getPermission(static_cast<std::uint32_t>(j), false);
            ZdaAccessCode* copiedCode = copied->getPermission(static_cast<std::uint32_t>(j), false);
            if (heldCode != nullptr && copiedCode != nullptr)
                copiedCode->setPersistentID(heldCode->getPersistentID());
        }
    }
    return copy;
}

void ArchiveMetadata::setPrivateArchive(std::unique_ptr<ZdaPrivateArchive> archive)
{
    privateArchive_ = std::move(archive);
}
