#pragma once
// ZdpPortalBase: the root of the portal model; ZdpPortalPersistent adds the server's
// identifier. The portal model follows the conventions of the archive model (see
// ZdaArchiveBase.h): changed and deleted flags, every mutation marking the holder
// changed, soft removal in owned lists (ZsSoftList) with includeDeleted, copies made by
// default construction plus the setters, comparisons that include the flags but never
// identifiers or child lists, and temporary identifiers -1, -2, ... from a counter of
// this library.
//
// Users and archives may sit in a user set or archive set and in counting holders
// (groups, tasks, access-mode connections) at once. So that each is freed exactly once
// whatever the order in which the holders go, the user set and the archive set count
// their entries too: the last holder to let go frees the object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvPortalVisitor.h"
#include "ZsModel.h"
#include "ZsPortalMod_export.h"
#include "ZsSoftList.h"

class ZSPORTALMOD_EXPORT ZdpPortalBase {
public:
    using Root = ZdpPortalBase;
    using Visitor = ZdvPortalVisitor;

    ZdpPortalBase() = default;
    ZdpPortalBase(bool changed, bool deleted);
    // Copies both flags.
    ZdpPortalBase& operator=(const ZdpPortalBase&) = default;
    virtual ~ZdpPortalBase();

    virtual std::int64_t type_code() const = 0;
    virtual std::string type_str() const = 0;
    virtual ZdpPortalBase* clone() const = 0;
    // Compatible, and the same object or both flags equal.
    virtual bool equal(const ZdpPortalBase& other) const;

    virtual void accept(ZdvPortalVisitor* visitor) { visitor->visit_ZdpPortalBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdpPortalBase& other) const = 0;

    bool isCompatible(const ZdpPortalBase& other) const { return other.type_code() == type_code(); }

    bool isChanged() const { return changed_; }

    void setChanged(bool changed) { changed_ = changed; }

    bool isDeleted() const { return deleted_; }

    void setDeleted(bool deleted) { deleted_ = deleted; }

    // Class-level allocation; file, line and block type are ignored.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;

protected:
    ZdpPortalBase(const ZdpPortalBase&) = default;

    // Marks this object changed when did is true (what the soft lists report).
    void markChangedIf(bool did)
    {
        if (did)
            changed_ = true;
    }

private:
    bool changed_ = false;
    bool deleted_ = false;
};

class ZSPORTALMOD_EXPORT ZdpPortalPersistent : public ZdpPortalBase {
public:
    // Both draw a new temporary identifier.
    ZdpPortalPersistent();
    ZdpPortalPersistent(bool changed, bool deleted);
    ~ZdpPortalPersistent() override;
    // The flags only: the target keeps its identifier.
    ZdpPortalPersistent& operator=(const ZdpPortalPersistent& other);

    using ZdpPortalBase::equal;
    // The root's comparison; identifiers are not compared.
    virtual bool equal(const ZdpPortalPersistent& other) const;
    // Identifier 0: undefined.
    virtual void IDUndefined();

    void accept(ZdvPortalVisitor* visitor) override { visitor->visit_ZdpPortalPersistent(this); }

    std::int64_t getPersistentID() const { return persistentID_; }

    void setPersistentID(std::int64_t id) { persistentID_ = id; }

protected:
    // Member by member, identifier included: a building block for derived classes only.
    ZdpPortalPersistent(const ZdpPortalPersistent& other);

private:
    std::int64_t persistentID_;
};
