#pragma once
// The areas of interest of tasks: a named list of access-mode connections, each saying
// through which access mode (counted), with which query (owned), which archives
// (counted) are reached.
#include <cstdint>
#include <string>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdpPortalBase.h"

class ZdiQuery;

class ZSPORTALMOD_EXPORT ZdpAccessModeConnection : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpAccessModeConnection, 0x38f370a90262, "AccessModeConnection")

public:
    using Archives = ZsSoftList<ZdaArchive, ZsCounted>;

    ZdpAccessModeConnection();
    // Takes a reference on the access mode and the query over (either may be null).
    ZdpAccessModeConnection(bool changed, bool deleted, ZdaAccessMode* accessMode,
                            ZdiQuery* query);
    ZdpAccessModeConnection(const ZdpAccessModeConnection& other);
    // Gives back the access mode, frees the query, releases every archive.
    ~ZdpAccessModeConnection() override;
    // Flags; the source's archives and access mode, counted again; a clone of its query.
    ZdpAccessModeConnection& operator=(const ZdpAccessModeConnection& other);

    using ZdpPortalPersistent::equal;
    // Flags, the access modes by their own equal and the queries by theirs (two missing
    // ones are equal); the archives are not compared.
    bool equal(const ZdpAccessModeConnection& other) const;

    // Counted archives: add takes a reference; clear and remove take archives out and
    // release them. removeArchive past the end (every entry counted): std::out_of_range.
    int addArchive(ZdaArchive* archive);
    void clearArchives();
    void removeArchive(std::uint32_t index);
    ZdaArchive* getArchive(std::uint32_t index, bool includeDeleted) const;
    int numArchives(bool includeDeleted) const;

    ZdaAccessMode* getAccessMode() const { return accessMode_.get(); }

    // Takes a reference on the new mode before giving back the one held; marks changed.
    void setAccessMode(ZdaAccessMode* accessMode);

    ZdiQuery* getQuery() const { return query_.get(); }

    // Owned: another query frees the one before and marks changed; the same one does
    // nothing.
    void setQuery(ZdiQuery* query);

private:
    Archives archives_;
    ZsRef<ZdaAccessMode, ZsCounted> accessMode_;
    ZsRef<ZdiQuery, ZsOwned> query_;
};

class ZSPORTALMOD_EXPORT ZdpTaskAreaOfInterest : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpTaskAreaOfInterest, 0x393292db038d, "TaskAreaOfInterest")

public:
    using Connections = ZsSoftList<ZdpAccessModeConnection, ZsOwned>;

    ZdpTaskAreaOfInterest();
    ZdpTaskAreaOfInterest(bool changed, bool deleted, std::string name);
    ZdpTaskAreaOfInterest(const ZdpTaskAreaOfInterest& other);
    ~ZdpTaskAreaOfInterest() override;
    ZdpTaskAreaOfInterest& operator=(const ZdpTaskAreaOfInterest& other);

    using ZdpPortalPersistent::equal;
    // Flags and name; the connections are not compared.
    bool equal(const ZdpTaskAreaOfInterest& other) const;

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    // The connections, an owned list with soft removal.
    int addArchive(ZdpAccessModeConnection* connection);
    void clearArchives();
    void removeArchive(std::uint32_t index, bool includeDeleted);
    ZdpAccessModeConnection* getArchive(std::uint32_t index, bool includeDeleted) const;
    int numArchives(bool includeDeleted) const;

private:
    std::string name_;
    Connections connections_;
};
