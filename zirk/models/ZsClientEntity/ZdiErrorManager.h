#pragma once
// The process-wide error manager: a list of numbered error records with a cursor.
// ZdiErrorObject is one record (error code, object name, object identifier), a root of
// its own whose only virtual operation is its destructor.
//
// The manager is created by the first instance() call and deleted when the library
// unloads. It takes no locks: the first instance() call must not race with another, and
// callers confine the manager to one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "ZsClientEntity_export.h"
#include "ZsModel.h"

class ZSCLIENTENTITY_EXPORT ZdiErrorObject {
public:
    static constexpr std::int64_t classCode = 0x39D4763A01F3;

    ZdiErrorObject();
    ZdiErrorObject(int error, std::string objectName, int objectID);
    ZdiErrorObject(const ZdiErrorObject& other);
    virtual ~ZdiErrorObject();
    ZdiErrorObject& operator=(const ZdiErrorObject& other);

    std::int64_t type_code() const { return classCode; }

    std::string type_str() const { return "ErrorObject"; }

    ZdiErrorObject* clone() const;
    // The same error code, object name (byte for byte) and object identifier.
    bool equal(const ZdiErrorObject& other) const;

    // Error objects are all of one kind.
    bool isCompatible(const ZdiErrorObject&) const { return true; }

    int getError() const { return error_; }

    void setError(int error) { error_ = error; }

    std::string getObjectName() const { return objectName_; }

    void setObjectName(std::string objectName) { objectName_ = std::move(objectName); }

    int getObjectID() const { return objectID_; }

    void setObjectID(int objectID) { objectID_ = objectID; }

private:
    int error_ = 0;
    std::string objectName_;
    int objectID_ = 0;
};

class ZdiErrorManager;

// Deletes the manager when the library unloads.
class ZSCLIENTENTITY_EXPORT ZdiErrorManagerDestroyer {
public:
    ZdiErrorManagerDestroyer() = default;
    ZdiErrorManagerDestroyer(const ZdiErrorManagerDestroyer&) = delete;
    ZdiErrorManagerDestroyer& operator=(const ZdiErrorManagerDestroyer&) = delete;
    ~ZdiErrorManagerDestroyer();
};

class ZSCLIENTENTITY_EXPORT ZdiErrorManager {
public:
    using Errors = ZsList<ZdiErrorObject, ZsOwned>;

    // The one manager of the process, made on the first call.
    static ZdiErrorManager* instance();

    // A copy has the cursor of its source and shares its list of errors.
    ZdiErrorManager(const ZdiErrorManager& other);
    ZdiErrorManager& operator=(const ZdiErrorManager& other);

    // Null: -1. Else appends and takes the error over, 0.
    int addError(ZdiErrorObject* error);
    // Adds a new error made from the three values.
    int addErrorCode(int error, std::string objectName, int objectID);
    // Null or the error already stored there: -1. zsAppend: addError. Past the end:
    // std::out_of_range. Else deletes the error at the index and stores the new one, 0.
    int setError(std::uint32_t index, ZdiErrorObject* error);
    // Null past the end.
    ZdiErrorObject* getError(std::uint32_t index) const;
    int numErrors() const;
    // Past the end: std::out_of_range. Else deletes the error and closes the gap.
    void removeError(std::uint32_t index);
    // Deletes every error; the cursor stays where it is.
    void clearErrors();

    // Cursor: each returns false (the cursor unchanged, except first and last, which
    // reset it) when there is nothing to move to.
    bool first();
    bool last();
    bool next();
    bool prev();
    // Empties objectName; when there is an error at the cursor, hands back its code,
    // object name and object identifier (the numbers are left alone otherwise).
    void getErrorCode(int& error, std::string& objectName, int& objectID) const;

protected:
    ZdiErrorManager();
    // Deletes the errors, unless a copy still shares them.
    virtual ~ZdiErrorManager();

private:
    friend class ZdiErrorManagerDestroyer;

    Errors& errors();

    int cursor_ = 0;
    // Made on the first addError or setError.
    std::shared_ptr<Errors> errors_;

    static ZdiErrorManager* instance_;
    static ZdiErrorManagerDestroyer destroyer_;
};
