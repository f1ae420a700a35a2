#pragma once
// Archives: a composed archive lists single archives (shared); a single archive owns its
// area of interest, storage coordinate system and optional client reference systems; a
// private archive adds portals and a type catalog, an available archive (as offered to
// a user) its permissions. Archives are reference-counted: the portal model's
// access-mode connections and archive sets count them.
#include <cstdint>
#include <string>

#include "ZdaAccessMode.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaTypeCatalog.h"

class ZSARCHIVEMOD_EXPORT ZdaArchive : public ZdaArchivePersistent {
public:
    ZdaArchive();
    ZdaArchive(bool changed, bool deleted, std::string name, std::string description);
    ~ZdaArchive() override;
    // Flags, name and description; the reference count is never copied.
    ZdaArchive& operator=(const ZdaArchive& other);

    using ZdaArchivePersistent::equal;
    // Flags, name and description.
    virtual bool equal(const ZdaArchive& other) const;

    void accept(ZdvArchiveVisitor* visitor) override { visitor->visit_ZdaArchive(this); }

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description)
    {
        description_ = std::move(description);
        setChanged(true);
    }

    void addRef() { refs_.add(); }

    // Gives back one reference; the last one deletes the archive. A release at count 0
    // leaves -1 and deletes nothing.
    void release();

    int getRef() const { return refs_.get(); }

protected:
    // Member by member (the count starts at 0): a building block for derived classes.
    ZdaArchive(const ZdaArchive& other);

private:
    std::string name_;
    std::string description_;
    ZsRefCount refs_;
};

class ZSARCHIVEMOD_EXPORT ZdaComposedArchive : public ZdaArchive {
    ZS_MODEL_CLASS(ZdaComposedArchive, 0x38F36D78021C, "ComposedArchive")

public:
    using Archives = ZsSoftList<ZdaSingleArchive, ZsShared>;

    ZdaComposedArchive();
    ZdaComposedArchive(bool changed, bool deleted, std::string name, std::string description);
    ZdaComposedArchive(const ZdaComposedArchive& other);
    ~ZdaComposedArchive() override;
    // The archive's part, then the source's archive pointers: the two composed archives
    // then list the same single archives.
    ZdaComposedArchive& operator=(const ZdaComposedArchive& other);

    using ZdaArchive::equal;
    // The archive's level; the single archives are not compared.
    bool equal(const ZdaComposedArchive& other) const;

    // The single archives are shared: neither counted nor freed here. The list comes
    // into being with the first add; clear and remove take entries out (they are not
    // marked).
    int addArchive(ZdaSingleArchive* archive);
    void clearArchives();
    // Takes the entry at index (counting every entry) out; past the end
    // std::out_of_range.
    void removeArchive(std::uint32_t index);
    ZdaSingleArchive* getArchive(std::uint32_t index, bool includeDeleted) const;
    int numArchives(bool includeDeleted) const;

private:
    Archives archives_{ZsListBirth::OnFirstAdd};
};

class ZSARCHIVEMOD_EXPORT ZdaSingleArchive : public ZdaArchive {
public:
    using ReferenceSystems = ZsSoftList<ZdaOptionalClientReferenceSystem, ZsOwned>;

    ZdaSingleArchive();
    // Takes the area and the storage coordinate system over.
    ZdaSingleArchive(bool changed, bool deleted, std::string name, std::string description,
                     ZdaAreaOfInterest* areaOfInterest,
                     ZdaStorageCoordinateSystem* storageCoordinateSystem);
    ~ZdaSingleArchive() override;
    ZdaSingleArchive& operator=(const ZdaSingleArchive& other);

    using ZdaArchive::equal;
    // The archive's level, the areas of interest by their area level (class code, flags
    // and name) and the storage coordinate systems; two missing children are equal.
    virtual bool equal(const ZdaSingleArchive& other) const;

    void accept(ZdvArchiveVisitor* visitor) override { visitor->visit_ZdaSingleArchive(this); }

    ZdaAreaOfInterest* getAreaOfInterest() const { return areaOfInterest_.get(); }

    // Single owned children: another pointer frees the one before and marks changed;
    // the same one does nothing.
    void setAreaOfInterest(ZdaAreaOfInterest* area);

    ZdaStorageCoordinateSystem* getStorageCoordinateSystem() const
    {
        return storageCoordinateSystem_.get();
    }

    void setStorageCoordinateSystem(ZdaStorageCoordinateSystem* system);

    int addOptionalClientReferenceSystem(ZdaOptionalClientReferenceSystem* system);
    void clearOptionalClientReferenceSystems();
    void removeOptionalClientReferenceSystem(std::uint32_t index, bool includeDeleted);
    ZdaOptionalClientReferenceSystem* getOptionalClientReferenceSystem(std::uint32_t index,
                                                                       bool includeDeleted) const;
    int numOptionalClientReferenceSystems(bool includeDeleted) const;

    void optional_client_reference_system_push(ZdaOptionalClientReferenceSystem* system);
    ReferenceSystems::iterator
    optional_client_reference_system_erase(ReferenceSystems::iterator position);
    ReferenceSystems::Items& optional_client_reference_systems();
    const ReferenceSystems::Items& optional_client_reference_systems() const;
    void optional_client_reference_systems_clear();

protected:
    // No member-wise copy: the level owns its children, and no two objects may own them.
    ZdaSingleArchive(const ZdaSingleArchive& other) = delete;

private:
    ZsRef<ZdaAreaOfInterest, ZsOwned> areaOfInterest_;
    ReferenceSystems optionalClientReferenceSystems_;
    ZsRef<ZdaStorageCoordinateSystem, ZsOwned> storageCoordinateSystem_;
};

class ZSARCHIVEMOD_EXPORT ZdaAvailableArchive : public ZdaSingleArchive {
    ZS_MODEL_CLASS(ZdaAvailableArchive, 0x3915D6E7005A, "AvailableArchive")

public:
    using Permissions = ZsSoftList<ZdaAccessCode, ZsOwned>;

    ZdaAvailableArchive();
    ZdaAvailableArchive(bool changed, bool deleted, std::string name, std::string description,
                        ZdaAreaOfInterest* areaOfInterest,
                        ZdaStorageCoordinateSystem* storageCoordinateSystem, bool newArchive,
                        bool changedArchive, bool accessible, std::string note);
    ZdaAvailableArchive(const ZdaAvailableArchive& other);
    ~ZdaAvailableArchive() override;
    ZdaAvailableArchive& operator=(const ZdaAvailableArchive& other);

    using ZdaSingleArchive::equal;
    // The single archive's level, the three switches and the note; the permissions are
    // not compared.
    bool equal(const ZdaAvailableArchive& other) const;

    bool isNewArchive() const { return newArchive_; }

    void setNewArchive(bool value)
    {
        newArchive_ = value;
        setChanged(true);
    }

    bool isChangedArchive() const { return changedArchive_; }

    void setChangedArchive(bool value)
    {
        changedArchive_ = value;
        setChanged(true);
    }

    bool isAccessible() const { return accessible_; }

    void setAccessible(bool value)
    {
        accessible_ = value;
        setChanged(true);
    }

    std::string getNote() const { return note_; }

    void setNote(std::string note)
    {
        note_ = std::move(note);
        setChanged(true);
    }

    int addPermission(ZdaAccessCode* permission);
    void clearPermissions();
    void removePermission(std::uint32_t index, bool includeDeleted);
    ZdaAccessCode* getPermission(std::uint32_t index, bool includeDeleted) const;
    int numPermissions(bool includeDeleted) const;

private:
    bool newArchive_ = true;
    bool changedArchive_ = false;
    bool accessible_ = true;
    std::string note_;
    Permissions permissions_;
};

class ZSARCHIVEMOD_EXPORT ZdaPrivateArchive : public ZdaSingleArchive {
    ZS_MODEL_CLASS(ZdaPrivateArchive, 0x3915D6D9012C, "PrivateArchive")

public:
    using Portals = ZsSoftList<ZdaPortal, ZsOwned>;

    ZdaPrivateArchive();
    // Takes the area, the storage coordinate system and the type catalog over.
    ZdaPrivateArchive(bool changed, bool deleted, std::string name, std::string description,
                      ZdaAreaOfInterest* areaOfInterest,
                      ZdaStorageCoordinateSystem* storageCoordinateSystem, bool boundaryDefined,
                      bool typeCatalogDefined, bool madeAvailable, double resolution,
                      ZdaTypeCatalog* typeCatalog);
    ZdaPrivateArchive(const ZdaPrivateArchive& other);
    ~ZdaPrivateArchive() override;
    ZdaPrivateArchive& operator=(const ZdaPrivateArchive& other);

    using ZdaSingleArchive::equal;
    // The single archive's level, the three switches, the resolution (a NaN equals
    // nothing) and the type catalogs; the portals are not compared.
    bool equal(const ZdaPrivateArchive& other) const;

    bool isBoundaryDefined() const { return boundaryDefined_; }

    void setBoundaryDefined(bool value)
    {
        boundaryDefined_ = value;
        setChanged(true);
    }

    bool isTypeCatalogDefined() const { return typeCatalogDefined_; }

    void setTypeCatalogDefined(bool value)
    {
        typeCatalogDefined_ = value;
        setChanged(true);
    }

    bool isMadeAvailable() const { return madeAvailable_; }

    void setMadeAvailable(bool value)
    {
        madeAvailable_ = value;
        setChanged(true);
    }

    double getResolution() const { return resolution_; }

    void setResolution(double resolution)
    {
        resolution_ = resolution;
        setChanged(true);
    }

    ZdaTypeCatalog* getTypeCatalog() const { return typeCatalog_.get(); }

    // A single owned child, as setAreaOfInterest.
    void setTypeCatalog(ZdaTypeCatalog* catalog);

    int addPortal(ZdaPortal* portal);
    void clearPortals();
    void removePortal(std::uint32_t index, bool includeDeleted);
    ZdaPortal* getPortal(std::uint32_t index, bool includeDeleted) const;
    int numPortals(bool includeDeleted) const;

    void portal_push(ZdaPortal* portal);
    Portals::iterator portal_erase(Portals::iterator position);
    Portals::Items& portals();
    const Portals::Items& portals() const;
    void portals_clear();

private:
    bool boundaryDefined_ = false;
    bool typeCatalogDefined_ = false;
    bool madeAvailable_ = false;
    double resolution_ = 0.0;
    Portals portals_;
    ZsRef<ZdaTypeCatalog, ZsOwned> typeCatalog_;
};
