#pragma once
// ZdaArchiveBase: the root of the archive model; ZdaArchivePersistent adds the server's
// identifier. See ZsModel.h for how a model class is written. What the archive model
// adds to that protocol:
//   - every object carries a changed and a deleted flag. Every setter and every add,
//     clear and remove marks the holder changed, also when the value does not change;
//     setting a single owned child to the pointer already held does nothing at all.
//     Only setChanged(false) clears the flag.
//   - child lists remove softly (ZsSoftList): entries are marked deleted and stay until
//     the holder goes; get and count take includeDeleted.
//   - assignment copies both flags and then runs the class's setters and list
//     operations with the source's values, so a copy is normally marked changed;
//     owned lists are cleared softly and then receive clones (deleted ones included).
//   - equal compares the flags too, but never the persistent identifier, and never
//     child lists; single children by their own equal (two missing ones are equal).
//   - new persistent objects take temporary identifiers -1, -2, ... from a counter of
//     this library, independent of the other models' counters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvArchiveVisitor.h"
#include "ZsArchiveMod_export.h"
#include "ZsModel.h"
#include "ZsSoftList.h"

class ZSARCHIVEMOD_EXPORT ZdaArchiveBase {
public:
    using Root = ZdaArchiveBase;
    using Visitor = ZdvArchiveVisitor;

    ZdaArchiveBase() = default;
    ZdaArchiveBase(bool changed, bool deleted);
    // Copies both flags.
    ZdaArchiveBase& operator=(const ZdaArchiveBase&) = default;
    virtual ~ZdaArchiveBase();

    virtual std::int64_t type_code() const = 0;
    virtual std::string type_str() const = 0;
    virtual ZdaArchiveBase* clone() const = 0;
    // Compatible, and the same object or both flags equal.
    virtual bool equal(const ZdaArchiveBase& other) const;

    virtual void accept(ZdvArchiveVisitor* visitor) { visitor->visit_ZdaArchiveBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdaArchiveBase& other) const = 0;

    bool isCompatible(const ZdaArchiveBase& other) const { return other.type_code() == type_code(); }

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
    ZdaArchiveBase(const ZdaArchiveBase&) = default;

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

class ZSARCHIVEMOD_EXPORT ZdaArchivePersistent : public ZdaArchiveBase {
public:
    // Both draw a new temporary identifier.
    ZdaArchivePersistent();
    ZdaArchivePersistent(bool changed, bool deleted);
    ~ZdaArchivePersistent() override;
    // The flags only: the target keeps its identifier.
    ZdaArchivePersistent& operator=(const ZdaArchivePersistent& other);

    using ZdaArchiveBase::equal;
    // The root's comparison; identifiers are not compared.
    virtual bool equal(const ZdaArchivePersistent& other) const;
    // Identifier 0: undefined.
    virtual void IDUndefined();

    void accept(ZdvArchiveVisitor* visitor) override { visitor->visit_ZdaArchivePersistent(this); }

    std::int64_t getPersistentID() const { return persistentID_; }

    void setPersistentID(std::int64_t id) { persistentID_ = id; }

protected:
    // Member by member, identifier included: a building block for derived classes only.
    ZdaArchivePersistent(const ZdaArchivePersistent& other);

private:
    std::int64_t persistentID_;
};
