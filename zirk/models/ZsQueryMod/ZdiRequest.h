#pragma once
// Requests: what the client asks of the model server. Geodata, shape and attribute
// requests own the query that says which data are wanted; a cached binary data request
// is a geodata request answered as cached binary data (and visited as a geodata
// request); a type-registry request names a registry and a version; a notification
// request refers to an identifier and an event that its caller keeps alive.
#include <cstdint>
#include <string>
#include <utility>

#include "ZdiQueryBase.h"

class ZSQUERYMOD_EXPORT ZdiRequest : public ZdiQueryBase {
public:
    ZdiRequest();
    ~ZdiRequest() override;
    ZdiRequest& operator=(const ZdiRequest& other);

    std::int64_t type_code() const override = 0;
    std::string type_str() const override = 0;
    bool equalConcrete(const ZdiQueryBase& other) const override = 0;

    using ZdiQueryBase::equal;
    // Class codes only.
    virtual bool equal(const ZdiRequest& other) const;

    void accept(ZdvQueryVisitor* visitor) override { visitor->visit_ZdiRequest(this); }

protected:
    ZdiRequest(const ZdiRequest& other);
};

class ZSQUERYMOD_EXPORT ZdiGeodataRequest : public ZdiRequest {
    ZS_MODEL_CLASS(ZdiGeodataRequest, 0x36E91C1B0257, "GeodataRequest")

public:
    ZdiGeodataRequest();
    // Takes the query over.
    ZdiGeodataRequest(bool readOnly, ZdiQuery* query);
    ZdiGeodataRequest(const ZdiGeodataRequest& other);
    ~ZdiGeodataRequest() override;
    // The read-only flag and a clone of the source's query.
    ZdiGeodataRequest& operator=(const ZdiGeodataRequest& other);

    using ZdiRequest::equal;
    // The read-only flags, then the queries (a missing query equals only a missing one).
    bool equal(const ZdiGeodataRequest& other) const;

    bool isReadOnly() const { return readOnly_; }

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    ZdiQuery* getQuery() const { return query_.get(); }

    // Owned: the query held before is deleted, unless it is the same one.
    void setQuery(ZdiQuery* query);

private:
    bool readOnly_ = false;
    ZsRef<ZdiQuery, ZsOwned> query_;
};

class ZSQUERYMOD_EXPORT ZdiCachedBinaryDataRequest : public ZdiGeodataRequest {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiCachedBinaryDataRequest, 0x36E91C1B0258, "CachedBinaryDataRequest")

public:
    ZdiCachedBinaryDataRequest();
    ZdiCachedBinaryDataRequest(bool readOnly, ZdiQuery* query);
    ZdiCachedBinaryDataRequest(const ZdiCachedBinaryDataRequest& other);
    ~ZdiCachedBinaryDataRequest() override;
    ZdiCachedBinaryDataRequest& operator=(const ZdiCachedBinaryDataRequest& other);
};

class ZSQUERYMOD_EXPORT ZdiTypeRegistryRequest : public ZdiRequest {
    ZS_MODEL_CLASS(ZdiTypeRegistryRequest, 0x36FB590D007A, "TypeRegistryRequest")

public:
    ZdiTypeRegistryRequest();
    ZdiTypeRegistryRequest(std::string name, int version);
    ZdiTypeRegistryRequest(const ZdiTypeRegistryRequest& other);
    ~ZdiTypeRegistryRequest() override;
    ZdiTypeRegistryRequest& operator=(const ZdiTypeRegistryRequest& other);

    using ZdiRequest::equal;
    // Names byte for byte, then versions.
    bool equal(const ZdiTypeRegistryRequest& other) const;

    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    // -1: no particular version.
    int getVersion() const { return version_; }

    void setVersion(int version) { version_ = version; }

private:
    std::string name_;
    int version_ = -1;
};

class ZSQUERYMOD_EXPORT ZdiShapeRequest : public ZdiRequest {
    ZS_MODEL_CLASS(ZdiShapeRequest, 0x36FB5B8B0032, "ShapeRequest")

public:
    ZdiShapeRequest();
    explicit ZdiShapeRequest(ZdiQuery* query);
    ZdiShapeRequest(const ZdiShapeRequest& other);
    ~ZdiShapeRequest() override;
    ZdiShapeRequest& operator=(const ZdiShapeRequest& other);

    using ZdiRequest::equal;
    bool equal(const ZdiShapeRequest& other) const;

    ZdiQuery* getQuery() const { return query_.get(); }

    void setQuery(ZdiQuery* query);

private:
    ZsRef<ZdiQuery, ZsOwned> query_;
};

class ZSQUERYMOD_EXPORT ZdiAttributeRequest : public ZdiRequest {
    ZS_MODEL_CLASS(ZdiAttributeRequest, 0x3919556E03B0, "AttributeRequest")

public:
    ZdiAttributeRequest();
    explicit ZdiAttributeRequest(ZdiQuery* query);
    ZdiAttributeRequest(const ZdiAttributeRequest& other);
    ~ZdiAttributeRequest() override;
    ZdiAttributeRequest& operator=(const ZdiAttributeRequest& other);

    using ZdiRequest::equal;
    bool equal(const ZdiAttributeRequest& other) const;

    ZdiQuery* getQuery() const { return query_.get(); }

    void setQuery(ZdiQuery* query);

private:
    ZsRef<ZdiQuery, ZsOwned> query_;
};

// The identifier that a notification request carries.
class ZSQUERYMOD_EXPORT ZdiNotificationID : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiNotificationID, 0x36E91D280362, "NotificationID")

public:
    ZdiNotificationID();
    explicit ZdiNotificationID(std::int64_t id);
    ZdiNotificationID(const ZdiNotificationID& other);
    ~ZdiNotificationID() override;
    ZdiNotificationID& operator=(const ZdiNotificationID& other);

    using ZdiQueryBase::equal;
    bool equal(const ZdiNotificationID& other) const;

    std::int64_t getId() const { return id_; }

    void setId(std::int64_t id) { id_ = id; }

private:
    std::int64_t id_ = 0;
};

class ZSQUERYMOD_EXPORT ZdiNotificationRequest : public ZdiRequest {
    ZS_MODEL_CLASS(ZdiNotificationRequest, 0x36F78CB20029, "NotificationRequest")

public:
    ZdiNotificationRequest();
    // Refers to both; the caller keeps them alive and frees them.
    ZdiNotificationRequest(ZdiNotificationID* notificationID,
                           ZdiNotificationEvent* notificationEvent);
    ZdiNotificationRequest(const ZdiNotificationRequest& other);
    ~ZdiNotificationRequest() override;
    // The same identifier and event objects as the source.
    ZdiNotificationRequest& operator=(const ZdiNotificationRequest& other);

    using ZdiRequest::equal;
    // The identifiers by ZdiNotificationID's equal, then the events by their
    // ZdiNotificationEvent-level equal.
    bool equal(const ZdiNotificationRequest& other) const;

    ZdiNotificationID* getNotificationID() const { return notificationID_.get(); }

    void setNotificationID(ZdiNotificationID* id) { notificationID_.set(id); }

    ZdiNotificationEvent* getNotificationEvent() const { return notificationEvent_.get(); }

    void setNotificationEvent(ZdiNotificationEvent* event) { notificationEvent_.set(event); }

private:
    ZsRef<ZdiNotificationID, ZsShared> notificationID_;
    ZsRef<ZdiNotificationEvent, ZsShared> notificationEvent_;
};
