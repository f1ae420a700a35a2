#include "ZsaManagers.h"

// Both managers' statics live in this file, so that their destroyers run in a known
// order at unload: the access-mode manager's is made first and so runs last.
std::mutex ZsaAccessModeManager::instanceMutex_;
ZsaAccessModeManager* ZsaAccessModeManager::theAccessTypeManager_ = nullptr;
ZsaAccessModeManagerDestroyer ZsaAccessModeManager::destroyer_;

std::mutex ZsaArchiveManager::instanceMutex_;
ZsaArchiveManager* ZsaArchiveManager::theArchiveManager_ = nullptr;
ZsaArchiveManagerDestroyer ZsaArchiveManager::destroyer_;

// ZsaArchiveManager

ZsaArchiveManager* ZsaArchiveManager::instance()
{
    std::lock_guard lock(instanceMutex_);
    if (theArchiveManager_ == nullptr)
        theArchiveManager_ = new ZsaArchiveManager;
    return theArchiveManager_;
}

ZsaArchiveManager::ZsaArchiveManager() = default;

ZsaArchiveManager::~ZsaArchiveManager() = default;

ZdaPrivateArchive* ZsaArchiveManager::getPrivateArchive() const
{
    std::lock_guard lock(mutex_);
    return privateArchive_.get();
}

void ZsaArchiveManager::setPrivateArchive(ZdaPrivateArchive* archive)
{
    std::lock_guard lock(mutex_);
    privateArchive_.set(archive);
}

ZsaArchiveManagerDestroyer::~ZsaArchiveManagerDestroyer()
{
    // The pointer is cleared, so that a late instance() gets a fresh manager rather
    // than a deleted one.
    std::lock_guard lock(ZsaArchiveManager::instanceMutex_);
    delete ZsaArchiveManager::theArchiveManager_;
    ZsaArchiveManager::theArchiveManager_ = nullptr;
}

// ZsaAccessModeManager

ZsaAccessModeManager* ZsaAccessModeManager::instance()
{
    std::lock_guard lock(instanceMutex_);
    if (theAccessTypeManager_ == nullptr)
        theAccessTypeManager_ = new ZsaAccessModeManager;
    return theAccessTypeManager_;
}

ZsaAccessModeManager::ZsaAccessModeManager() = default;

ZsaAccessModeManager::~ZsaAccessModeManager() = default;

ZdaAccessModeSet* ZsaAccessModeManager::getAccessModeSet() const
{
    std::lock_guard lock(mutex_);
    return accessModeSet_.get();
}

void ZsaAccessModeManager::setAccessModeSet(ZdaAccessModeSet* set)
{
    std::lock_guard lock(mutex_);
    accessModeSet_.set(set);
}

ZsaAccessModeManagerDestroyer::~ZsaAccessModeManagerDestroyer()
{
    std::lock_guard lock(ZsaAccessModeManager::instanceMutex_);
    delete ZsaAccessModeManager::theAccessTypeManager_;
    ZsaAccessModeManager::theAccessTypeManager_ = nullptr;
}
