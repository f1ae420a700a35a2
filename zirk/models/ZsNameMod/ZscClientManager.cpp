#include "ZscClientManager.h"

std::mutex ZscClientManager::instanceMutex_;
ZscClientManager* ZscClientManager::theClientManager_ = nullptr;
ZscClientManagerDestroyer ZscClientManager::destroyer_;

ZscClientManager* ZscClientManager::instance()
{
    std::lock_guard lock(instanceMutex_);
    if (theClientManager_ == nullptr)
        theClientManager_ = new ZscClientManager;
    return theClientManager_;
}

ZscClientManager::ZscClientManager() = default;

ZscClientManager::~ZscClientManager()
{
    personalServerSet_.set(nullptr);
    commonServerSet_.set(nullptr);
}

ZdcNameObjectSet* ZscClientManager::getPersonalServerSet() const
{
    std::lock_guard lock(mutex_);
    return personalServerSet_.get();
}

ZdcNameObjectSet* ZscClientManager::getCommonServerSet() const
{
    std::lock_guard lock(mutex_);
    return commonServerSet_.get();
}

void ZscClientManager::setPersonalServerSet(ZdcNameObjectSet* set)
{
    std::lock_guard lock(mutex_);
    personalServerSet_.set(set);
}

void ZscClientManager::setCommonServerSet(ZdcNameObjectSet* set)
{
    std::lock_guard lock(mutex_);
    commonServerSet_.set(set);
}

ZscClientManagerDestroyer::~ZscClientManagerDestroyer()
{
    // A manager nobody asked for needs no tearing down. The pointer is cleared, so that
    // a late instance() (from another library's exit code) gets a fresh manager rather
    // than a deleted one.
    std::lock_guard lock(ZscClientManager::instanceMutex_);
    delete ZscClientManager::theClientManager_;
    ZscClientManager::theClientManager_ = nullptr;
}
