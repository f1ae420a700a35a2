#pragma once
// ArchiveMetadata: metadata of an archive (portion size, switches, a namespace text, the
// allowed heights) and, optionally, a private archive that it owns. It travels as the
// root of a stream (wire code 165); every member that is set becomes one entry of the
// message's key-value map, so unset is not the same as 0 or false.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ZirkProtobuf_export.h"

class ZdaPrivateArchive;

class ZIRKPROTOBUF_EXPORT ArchiveMetadata {
public:
    static constexpr std::int64_t classCode = 0x269444a26321;

    ArchiveMetadata();
    // Copies hold a clone of the private archive.
    ArchiveMetadata(const ArchiveMetadata& other);
    ArchiveMetadata& operator=(const ArchiveMetadata& other);
    ArchiveMetadata(ArchiveMetadata&& other) noexcept;
    ArchiveMetadata& operator=(ArchiveMetadata&& other) noexcept;
    ~ArchiveMetadata();

    std::int64_t type_code() const { return classCode; }

    std::optional<std::int32_t> portionSize;
    std::optional<bool> saveZBinary;
    std::optional<bool> saveUnknown;
    std::optional<std::string> nameSpace; // the map key "namespace"
    std::optional<bool> isLooseGeometryCheckDisabled;
    std::optional<double> minimum_allowed_height;
    std::optional<double> maximum_allowed_height;
    // Set by the reading side when a private archive came with the metadata.
    bool privateArchiveReceived = false;

    bool hasPrivateArchive() const { return privateArchive_ != nullptr; }
    // A clone of the private archive whose portals and their permissions (counted
    // without the ones marked deleted) carry the persistent identifiers of the held
    // archive's; null when none is held. The caller owns it.
    std::unique_ptr<ZdaPrivateArchive> getPrivateArchiveCopy() const;
    // Takes the archive over; one held before is freed.
    void setPrivateArchive(std::unique_ptr<ZdaPrivateArchive> archive);

private:
    std::unique_ptr<ZdaPrivateArchive> privateArchive_;
};
