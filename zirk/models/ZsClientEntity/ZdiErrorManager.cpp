/*
 * Keeps error records in one list built on demand and walks them with an integer cursor.
 * addErrorCode() wraps three values in a record and hands it to addError(), which appends it
 * through errors(), the accessor that creates the list when needed. Reading, removing and clearing
 * test the list pointer first, so they work before anything was added. The cursor is only an index
 * and removal leaves it alone, so getErrorCode() has to cope with a cursor past the end.
 */
#include "ZdiErrorManager.h"

// ZdiErrorObject

ZdiErrorObject::ZdiErrorObject() = default;

ZdiErrorObject::ZdiErrorObject(int error, std::string objectName, int objectID)
    : error_(error), objectName_(std::move(objectName)), objectID_(objectID)
{
}

ZdiErrorObject::ZdiErrorObject(const ZdiErrorObject& other) : ZdiErrorObject()
{
    *this = other;
}

ZdiErrorObject::~ZdiErrorObject() = default;

ZdiErrorObject& ZdiErrorObject::operator=(const ZdiErrorObject& other)
{
    if (this == &other)
        return *this;
    error_ = other.error_;
    objectName_ = other.objectName_;
    objectID_ = other.objectID_;
    return *this;
}

ZdiErrorObject* ZdiErrorObject::clone() const
{
    return new ZdiErrorObject(*this);
}

bool ZdiErrorObject::equal(const ZdiErrorObject& other) const
{
    if (this == &other)
        return true;
    return error_ == other.error_ && objectName_ == other.objectName_
        && objectID_ == other.objectID_;
}

// ZdiErrorManager

ZdiErrorManager* ZdiErrorManager::instance_ = nullptr;
// Holds no data; its destructor, run at static destruction, is what frees the manager.
ZdiErrorManagerDestroyer ZdiErrorManager::destroyer_;

ZdiErrorManagerDestroyer::~ZdiErrorManagerDestroyer()
{
    delete ZdiErrorManager::instance_;
    // Cleared so that instance() cannot hand out the deleted object.
    ZdiErrorManager::instance_ = nullptr;
}

ZdiErrorManager* ZdiErrorManager::instance()
{
    if (instance_ == nullptr)
        instance_ = new ZdiErrorManager;
    return instance_;
}

ZdiErrorManager::ZdiErrorManager() = default;

ZdiErrorManager::ZdiErrorManager(const ZdiErrorManager& other) = default;

ZdiErrorManager& ZdiErrorManager::operator=(const ZdiErrorManager& other) = default;

ZdiErrorManager::~ZdiErrorManager() = default;

ZdiErrorManager::Errors& ZdiErrorManager::errors()
{
    if (!errors_)
        errors_ = std::make_shared<Errors>();
    return *errors_;
}

int ZdiErrorManager::addError(ZdiErrorObject* error)
{
    return errors().add(error);
}

int ZdiErrorManager::addErrorCode(int error, std::string objectName, int objectID)
{
    return addError(new ZdiErrorObject(error, std::move(objectName), objectID));
}

int ZdiErrorManager::setError(std::uint32_t index, ZdiErrorObject* error)
{
    return errors().set(index, error);
}

ZdiErrorObject* ZdiErrorManager::getError(std::uint32_t index) const
{
    return errors_ ? errors_->get(index) : nullptr;
}

int ZdiErrorManager::numErrors() const
{
    return errors_ ? errors_->size() : 0;
}

void ZdiErrorManager::removeError(std::uint32_t index)
{
    if (errors_)
        errors_->remove(index);
}

void ZdiErrorManager::clearErrors()
{
    if (errors_)
        errors_->clear();
}

bool ZdiErrorManager::first()
{
    cursor_ = 0;
    return numErrors() > 0;
}

bool ZdiErrorManager::last()
{
    const int count = numErrors();
    // An empty list gives 0, not -1, so an error added later sits at the cursor; three errors give
    // 2.
    cursor_ = count > 0 ? count - 1 : 0;
    return count > 0;
}

bool ZdiErrorManager::next()
{
    // With an empty list the right side is -1, so cursor 0 already stops here; with three errors
    // the last step goes from 1 to 2.
    if (cursor_ >= numErrors() - 1)
        return false;
    ++cursor_;
    return true;
}

bool ZdiErrorManager::prev()
{
    if (cursor_ <= 0)
        return false;
    --cursor_;
    return true;
}

void ZdiErrorManager::getErrorCode(int& error, std::string& objectName, int& objectID) const
{
    objectName.clear();
    // A cursor of 2 with one error left yields null here, and the numbers keep the caller's
    // values.
    const ZdiErrorObject* current
        = cursor_ >= 0 ? getError(static_cast<std::uint32_t>(cursor_)) : nullptr;
    if (current == nullptr)
        return;
    error = current->getError();
    objectName = current->getObjectName();
    objectID = current->getObjectID();
}
