#pragma once
// The process-wide holders of the archive side: the current private archive and the
// access-mode set. Each is created by its first instance() and deleted, with what it
// holds, when the library unloads. A manager owns what is set in it: setting another
// object deletes the one before (the same one again changes nothing).
//
// instance() and the accessors may be called from several threads. A pointer obtained
// from a getter stays valid until the object is replaced, so whoever replaces it must
// keep other threads off the old one.
#include <mutex>

#include "ZdaAccessMode.h"
#include "ZdaArchive.h"

class ZsaArchiveManagerDestroyer;
class ZsaAccessModeManagerDestroyer;

class ZSARCHIVEMOD_EXPORT ZsaArchiveManager {
public:
    static ZsaArchiveManager* instance();

    ZsaArchiveManager(const ZsaArchiveManager&) = delete;
    ZsaArchiveManager& operator=(const ZsaArchiveManager&) = delete;

    ZdaPrivateArchive* getPrivateArchive() const;
    void setPrivateArchive(ZdaPrivateArchive* archive);

    // Visits the manager only; the visitor reaches the archive through the getter.
    void accept(ZdvArchiveVisitor* visitor) { visitor->visit_ZsaArchiveManager(this); }

protected:
    ZsaArchiveManager();
    virtual ~ZsaArchiveManager();

private:
    friend class ZsaArchiveManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZsaArchiveManager* theArchiveManager_;
    static ZsaArchiveManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdaPrivateArchive, ZsOwned> privateArchive_;
};

class ZSARCHIVEMOD_EXPORT ZsaAccessModeManager {
public:
    static ZsaAccessModeManager* instance();

    ZsaAccessModeManager(const ZsaAccessModeManager&) = delete;
    ZsaAccessModeManager& operator=(const ZsaAccessModeManager&) = delete;

    ZdaAccessModeSet* getAccessModeSet() const;
    // Deleting the set before releases each of its modes once.
    void setAccessModeSet(ZdaAccessModeSet* set);

    void accept(ZdvArchiveVisitor* visitor) { visitor->visit_ZsaAccessModeManager(this); }

protected:
    ZsaAccessModeManager();
    virtual ~ZsaAccessModeManager();

private:
    friend class ZsaAccessModeManagerDestroyer;

    static std::mutex instanceMutex_;
    static ZsaAccessModeManager* theAccessTypeManager_;
    static ZsaAccessModeManagerDestroyer destroyer_;

    mutable std::mutex mutex_;
    ZsRef<ZdaAccessModeSet, ZsOwned> accessModeSet_;
};

// Each deletes its manager when the library unloads (the archive manager first).
class ZSARCHIVEMOD_EXPORT ZsaArchiveManagerDestroyer {
public:
    ZsaArchiveManagerDestroyer() = default;
    ZsaArchiveManagerDestroyer(const ZsaArchiveManagerDestroyer&) = delete;
    ZsaArchiveManagerDestroyer& operator=(const ZsaArchiveManagerDestroyer&) = delete;
    ~ZsaArchiveManagerDestroyer();
};

class ZSARCHIVEMOD_EXPORT ZsaAccessModeManagerDestroyer {
public:
    ZsaAccessModeManagerDestroyer() = default;
    ZsaAccessModeManagerDestroyer(const ZsaAccessModeManagerDestroyer&) = delete;
    ZsaAccessModeManagerDestroyer& operator=(const ZsaAccessModeManagerDestroyer&) = delete;
    ~ZsaAccessModeManagerDestroyer();
};
