/*
 * Implements copying and comparison for the requests, where the main difference between the
 * classes is who owns what they point to. Requests with a query own it, so copying one clones the
 * query through ZsRef's assign, while the setters take over the pointer they are given. A
 * notification request only refers to its identifier and event, so its copies share both objects.
 * Copy constructors of the concrete classes build an empty request and then assign, and each
 * assignment passes the base part up the class chain before it handles its own fields.
 */
#include "ZdiRequest.h"

#include "ZdiNotificationEvent.h"
#include "ZdiQuery.h"

namespace {

// Shared by the three request classes that hold a query, so that they treat a missing query alike.
// The lambda's parameter types select the comparison at ZdiQuery level.
bool sameQuery(const ZdiQuery* a, const ZdiQuery* b)
{
    return zsEqualPtr(a, b, [](const ZdiQuery& x, const ZdiQuery& y) { return x.equal(y); });
}

} // namespace

// ZdiRequest

ZdiRequest::ZdiRequest() = default;

// This class adds no fields, so a member-wise copy is enough here. The derived classes with an
// owned query must not rely on one and go through their operator= instead.
ZdiRequest::ZdiRequest(const ZdiRequest& other) = default;

ZdiRequest::~ZdiRequest() = default;

// There is no self-assignment test because there is nothing of its own to copy; the base operator
// decides what happens.
ZdiRequest& ZdiRequest::operator=(const ZdiRequest& other)
{
    ZdiQueryBase::operator=(other);
    return *this;
}

bool ZdiRequest::equal(const ZdiRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiQueryBase::equal(other);
}

// ZdiGeodataRequest

ZdiGeodataRequest::ZdiGeodataRequest() = default;

ZdiGeodataRequest::ZdiGeodataRequest(bool readOnly, ZdiQuery* query)
    : readOnly_(readOnly), query_(query)
{
}

// The query starts out null and is then filled by the assignment, so the copy never holds the
// source's own query object.
ZdiGeodataRequest::ZdiGeodataRequest(const ZdiGeodataRequest& other) : ZdiGeodataRequest()
{
    *this = other;
}

// Defined here, where ZdiQuery is a complete type, because destroying the owning reference deletes
// the query.
ZdiGeodataRequest::~ZdiGeodataRequest() = default;

ZdiGeodataRequest& ZdiGeodataRequest::operator=(const ZdiGeodataRequest& other)
{
    if (this == &other)
        return *this;
    ZdiRequest::operator=(other);
    readOnly_ = other.readOnly_;
    // This has to be assign, which clones. Calling set with the source's pointer would leave two
    // requests owning one query, and both would delete it.
    query_.assign(other.query_);
    return *this;
}

bool ZdiGeodataRequest::equal(const ZdiGeodataRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiRequest::equal(other))
        return false;
    // The flag is compared first because it is cheap and can spare the comparison of the queries.
    if (readOnly_ != other.readOnly_)
        return false;
    return sameQuery(getQuery(), other.getQuery());
}

// A query handed over here belongs to this request from now on, so the caller must neither delete
// it nor give it to a second owner.
void ZdiGeodataRequest::setQuery(ZdiQuery* query)
{
    query_.set(query);
}

// ZdiCachedBinaryDataRequest

ZdiCachedBinaryDataRequest::ZdiCachedBinaryDataRequest() = default;

ZdiCachedBinaryDataRequest::ZdiCachedBinaryDataRequest(bool readOnly, ZdiQuery* query)
    : ZdiGeodataRequest(readOnly, query)
{
}

ZdiCachedBinaryDataRequest::ZdiCachedBinaryDataRequest(const ZdiCachedBinaryDataRequest& other)
    : ZdiCachedBinaryDataRequest()
{
    *this = other;
}

ZdiCachedBinaryDataRequest::~ZdiCachedBinaryDataRequest() = default;

// The class has no fields of its own, so the geodata assignment does everything, including the
// self-assignment test. Comparison is inherited from ZdiGeodataRequest in the same way; a field
// added here would need both extended.
ZdiCachedBinaryDataRequest&
ZdiCachedBinaryDataRequest::operator=(const ZdiCachedBinaryDataRequest& other)
{
    ZdiGeodataRequest::operator=(other);
    return *this;
}

// ZdiTypeRegistryRequest

ZdiTypeRegistryRequest::ZdiTypeRegistryRequest() = default;

// Neither value is checked: an empty name and a negative version are stored as they are.
ZdiTypeRegistryRequest::ZdiTypeRegistryRequest(std::string name, int version)
    : name_(std::move(name)), version_(version)
{
}

ZdiTypeRegistryRequest::ZdiTypeRegistryRequest(const ZdiTypeRegistryRequest& other)
    : ZdiTypeRegistryRequest()
{
    *this = other;
}

ZdiTypeRegistryRequest::~ZdiTypeRegistryRequest() = default;

ZdiTypeRegistryRequest& ZdiTypeRegistryRequest::operator=(const ZdiTypeRegistryRequest& other)
{
    if (this == &other)
        return *this;
    ZdiRequest::operator=(other);
    name_ = other.name_;
    version_ = other.version_;
    return *this;
}

bool ZdiTypeRegistryRequest::equal(const ZdiTypeRegistryRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiRequest::equal(other))
        return false;
    // Version -1 is compared like any other number: a request with -1 equals one of the same name
    // with -1, but not one with version 3.
    return name_ == other.name_ && version_ == other.version_;
}

// ZdiShapeRequest

ZdiShapeRequest::ZdiShapeRequest() = default;

ZdiShapeRequest::ZdiShapeRequest(ZdiQuery* query) : query_(query) { }

ZdiShapeRequest::ZdiShapeRequest(const ZdiShapeRequest& other) : ZdiShapeRequest()
{
    *this = other;
}

ZdiShapeRequest::~ZdiShapeRequest() = default;

ZdiShapeRequest& ZdiShapeRequest::operator=(const ZdiShapeRequest& other)
{
    if (this == &other)
        return *this;
    ZdiRequest::operator=(other);
    // Clones the query, so later changes to the source's query do not show in this request.
    query_.assign(other.query_);
    return *this;
}

bool ZdiShapeRequest::equal(const ZdiShapeRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiRequest::equal(other))
        return false;
    return sameQuery(getQuery(), other.getQuery());
}

// Null is a possible argument and leaves the request in the state that the default constructor
// gives it, without a query.
void ZdiShapeRequest::setQuery(ZdiQuery* query)
{
    query_.set(query);
}

// ZdiAttributeRequest

ZdiAttributeRequest::ZdiAttributeRequest() = default;

ZdiAttributeRequest::ZdiAttributeRequest(ZdiQuery* query) : query_(query) { }

ZdiAttributeRequest::ZdiAttributeRequest(const ZdiAttributeRequest& other) : ZdiAttributeRequest()
{
    *this = other;
}

// As with the other query holders, the owned query is deleted with the request, so a pointer
// obtained from getQuery must not outlive it.
ZdiAttributeRequest::~ZdiAttributeRequest() = default;

ZdiAttributeRequest& ZdiAttributeRequest::operator=(const ZdiAttributeRequest& other)
{
    if (this == &other)
        return *this;
    ZdiRequest::operator=(other);
    // Clones as the shape request does; the two classes keep separate code, so a change to the
    // copy rule has to be made in both.
    query_.assign(other.query_);
    return *this;
}

bool ZdiAttributeRequest::equal(const ZdiAttributeRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiRequest::equal(other))
        return false;
    return sameQuery(getQuery(), other.getQuery());
}

void ZdiAttributeRequest::setQuery(ZdiQuery* query)
{
    query_.set(query);
}

// ZdiNotificationID

ZdiNotificationID::ZdiNotificationID() = default;

ZdiNotificationID::ZdiNotificationID(std::int64_t id) : id_(id) { }

ZdiNotificationID::ZdiNotificationID(const ZdiNotificationID& other) : ZdiNotificationID()
{
    *this = other;
}

ZdiNotificationID::~ZdiNotificationID() = default;

// The identifier is not a request itself, so the base part goes straight to ZdiQueryBase.
ZdiNotificationID& ZdiNotificationID::operator=(const ZdiNotificationID& other)
{
    if (this == &other)
        return *this;
    ZdiQueryBase::operator=(other);
    id_ = other.id_;
    return *this;
}

bool ZdiNotificationID::equal(const ZdiNotificationID& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiQueryBase::equal(other))
        return false;
    // An identifier that was not set holds 0 and therefore equals one set to 0 explicitly.
    return id_ == other.id_;
}

// ZdiNotificationRequest

ZdiNotificationRequest::ZdiNotificationRequest() = default;

ZdiNotificationRequest::ZdiNotificationRequest(ZdiNotificationID* notificationID,
                                               ZdiNotificationEvent* notificationEvent)
    : notificationID_(notificationID), notificationEvent_(notificationEvent)
{
}

ZdiNotificationRequest::ZdiNotificationRequest(const ZdiNotificationRequest& other)
    : ZdiNotificationRequest()
{
    *this = other;
}

// Neither the identifier nor the event is freed here, since both references are shared ones.
ZdiNotificationRequest::~ZdiNotificationRequest() = default;

ZdiNotificationRequest& ZdiNotificationRequest::operator=(const ZdiNotificationRequest& other)
{
    if (this == &other)
        return *this;
    ZdiRequest::operator=(other);
    // Only the pointers are copied. If the source's identifier is 7 and setId(9) is called through
    // the copy, the source reads 9 as well. Both objects must therefore outlive the copies too.
    notificationID_.set(other.getNotificationID());
    notificationEvent_.set(other.getNotificationEvent());
    return *this;
}

bool ZdiNotificationRequest::equal(const ZdiNotificationRequest& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiRequest::equal(other))
        return false;
    // Compares contents, not addresses: two separate identifier objects that both hold 7 are equal
    // here, and the decision passes on to the events.
    if (!zsEqualPtr(
            getNotificationID(), other.getNotificationID(),
            [](const ZdiNotificationID& a, const ZdiNotificationID& b) { return a.equal(b); }))
        return false;
    return zsEqualPtr(
        getNotificationEvent(), other.getNotificationEvent(),
        [](const ZdiNotificationEvent& a, const ZdiNotificationEvent& b) { return a.equal(b); });
}
