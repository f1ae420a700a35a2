/*
 * Implements the archive classes: a named, reference-counted base, a composed archive that refers
 * to single archives, and single archives with an available and a private kind built on top.
 * Assignment and comparison work up the chain, each level calling its parent before it handles its
 * own fields. A single archive clones the children it takes from a source, whereas a composed
 * archive adds the very same archive pointers. The add, clear and remove methods keep the changed
 * flag up to date; the lower-case list methods work on the lists directly and leave that flag
 * alone.
 */
#include "ZdaArchive.h"

// ZdaArchive

ZdaArchive::ZdaArchive() = default;

// Fills the fields directly instead of through setters, so the changed flag stays as the caller
// passed it.
ZdaArchive::ZdaArchive(bool changed, bool deleted, std::string name, std::string description)
    : ZdaArchivePersistent(changed, deleted), name_(std::move(name)),
      description_(std::move(description))
{
}

ZdaArchive::ZdaArchive(const ZdaArchive& other) = default;

ZdaArchive::~ZdaArchive() = default;

// Leaves the reference count out on purpose of the rule that holders belong to an object, not to
// its value: those who hold the target still hold it afterwards.
ZdaArchive& ZdaArchive::operator=(const ZdaArchive& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setName(other.name_);
    setDescription(other.description_);
    return *this;
}

bool ZdaArchive::equal(const ZdaArchive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    // Both texts are compared exactly, so a difference in upper and lower case is enough to make
    // two archives unequal.
    return name_ == other.name_ && description_ == other.description_;
}

void ZdaArchive::release()
{
    // True only for the last reference. After that the archive is gone, so a caller must drop its
    // pointer along with its reference.
    if (refs_.drop())
        delete this;
}

// ZdaComposedArchive

ZdaComposedArchive::ZdaComposedArchive() = default;

ZdaComposedArchive::ZdaComposedArchive(bool changed, bool deleted, std::string name,
                                       std::string description)
    : ZdaArchive(changed, deleted, std::move(name), std::move(description))
{
}

// Builds an empty archive and then assigns, so that copying and assigning follow one set of rules
// and the new object gets a count of its own.
ZdaComposedArchive::ZdaComposedArchive(const ZdaComposedArchive& other) : ZdaComposedArchive()
{
    *this = other;
}

ZdaComposedArchive::~ZdaComposedArchive() = default;

ZdaComposedArchive& ZdaComposedArchive::operator=(const ZdaComposedArchive& other)
{
    if (this == &other)
        return *this;
    ZdaArchive::operator=(other);
    // Must come before the loop, or the old archives would stay in front of the new ones. For an
    // object assigned to itself it would empty the list about to be read, hence the check at the
    // top.
    clearArchives();
    for (ZdaSingleArchive* archive : other.archives_.items())
        addArchive(archive);
    return *this;
}

// The archives inside are not compared: two compositions with equal flags, name and description
// are equal even if one holds three archives and the other none.
bool ZdaComposedArchive::equal(const ZdaComposedArchive& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdaArchive::equal(other);
}

// The result is 0 every time and says nothing about the position of the archive.
int ZdaComposedArchive::addArchive(ZdaSingleArchive* archive)
{
    archives_.add(archive);
    setChanged(true);
    return 0;
}

void ZdaComposedArchive::clearArchives()
{
    // Takes the entries out of the list, unlike the clear methods of the single archives below,
    // which leave them in place marked as deleted.
    markChangedIf(archives_.takeAllOut());
}

// Needs no includeDeleted switch, because the entry is taken out instead of being marked.
void ZdaComposedArchive::removeArchive(std::uint32_t index)
{
    markChangedIf(archives_.takeOut(index));
}

ZdaSingleArchive* ZdaComposedArchive::getArchive(std::uint32_t index, bool includeDeleted) const
{
    return archives_.get(index, includeDeleted);
}

int ZdaComposedArchive::numArchives(bool includeDeleted) const
{
    return archives_.count(includeDeleted);
}

// ZdaSingleArchive

ZdaSingleArchive::ZdaSingleArchive() = default;

// The area and the coordinate system go straight into their holders, so building an archive from
// them does not mark it changed.
ZdaSingleArchive::ZdaSingleArchive(bool changed, bool deleted, std::string name,
                                   std::string description, ZdaAreaOfInterest* areaOfInterest,
                                   ZdaStorageCoordinateSystem* storageCoordinateSystem)
    : ZdaArchive(changed, deleted, std::move(name), std::move(description)),
      areaOfInterest_(areaOfInterest), storageCoordinateSystem_(storageCoordinateSystem)
{
}

ZdaSingleArchive::~ZdaSingleArchive() = default;

ZdaSingleArchive& ZdaSingleArchive::operator=(const ZdaSingleArchive& other)
{
    if (this == &other)
        return *this;
    ZdaArchive::operator=(other);
    const ZdaAreaOfInterest* area = other.getAreaOfInterest();
    // The clone comes back as a more general type, and the cast is valid because a clone has the
    // class of its source. A source without an area clears the target's area.
    setAreaOfInterest(area != nullptr ? static_cast<ZdaAreaOfInterest*>(area->clone()) : nullptr);
    // Marks the systems held so far as deleted before the clones are added, so the old entries can
    // still be reached with includeDeleted.
    clearOptionalClientReferenceSystems();
    zsAddClones(other.optionalClientReferenceSystems_.items(),
                [this](ZdaOptionalClientReferenceSystem* system) {
                    addOptionalClientReferenceSystem(system);
                });
    const ZdaStorageCoordinateSystem* storage = other.getStorageCoordinateSystem();
    // The target gets a clone of its own, so later edits to one archive's coordinate system do not
    // reach the other.
    setStorageCoordinateSystem(storage != nullptr ? storage->clone() : nullptr);
    return *this;
}

bool ZdaSingleArchive::equal(const ZdaSingleArchive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchive::equal(other))
        return false;
    // The areas through their virtual level: class code, flags and name only.
    if (!zsEqualPtr(getAreaOfInterest(), other.getAreaOfInterest(),
                    [](const ZdaAreaOfInterest& a, const ZdaAreaOfInterest& b) {
                        return a.equal(b);
                    }))
        return false;
    // Last step, reached only if the base part and the areas agree. The optional client reference
    // systems take no part in the comparison.
    return zsEqualPtr(getStorageCoordinateSystem(), other.getStorageCoordinateSystem(),
                      [](const ZdaStorageCoordinateSystem& a, const ZdaStorageCoordinateSystem& b) {
                          return a.equal(b);
                      });
}

void ZdaSingleArchive::setAreaOfInterest(ZdaAreaOfInterest* area)
{
    // Handing back the area already held changes nothing and leaves the changed flag alone. The
    // same goes for null when there is no area.
    if (area == areaOfInterest_.get())
        return;
    areaOfInterest_.set(area);
    setChanged(true);
}

void ZdaSingleArchive::setStorageCoordinateSystem(ZdaStorageCoordinateSystem* system)
{
    // As with the area, only a different pointer replaces the system and marks the archive
    // changed.
    if (system == storageCoordinateSystem_.get())
        return;
    storageCoordinateSystem_.set(system);
    setChanged(true);
}

int ZdaSingleArchive::addOptionalClientReferenceSystem(ZdaOptionalClientReferenceSystem* system)
{
    // From here on the list manages the system; the assignment above passes in fresh clones for
    // that reason.
    optionalClientReferenceSystems_.add(system);
    setChanged(true);
    return 0;
}

void ZdaSingleArchive::clearOptionalClientReferenceSystems()
{
    // The list's answer decides about the changed flag, so clearing does not set it
    // unconditionally.
    markChangedIf(optionalClientReferenceSystems_.markAllDeleted());
}

// The entry stays in the list with a mark, so a caller that still needs to see it can ask with
// includeDeleted.
void ZdaSingleArchive::removeOptionalClientReferenceSystem(std::uint32_t index,
                                                           bool includeDeleted)
{
    markChangedIf(optionalClientReferenceSystems_.markDeleted(index, includeDeleted));
}

ZdaOptionalClientReferenceSystem*
ZdaSingleArchive::getOptionalClientReferenceSystem(std::uint32_t index, bool includeDeleted) const
{
    return optionalClientReferenceSystems_.get(index, includeDeleted);
}

// Loops that use this as the bound for the getter should pass the same includeDeleted to both, or
// the bound and the indexes may not match.
int ZdaSingleArchive::numOptionalClientReferenceSystems(bool includeDeleted) const
{
    return optionalClientReferenceSystems_.count(includeDeleted);
}

// Appends without touching the changed flag, unlike addOptionalClientReferenceSystem. Callers who
// want the edit noted have to set the flag themselves.
void ZdaSingleArchive::optional_client_reference_system_push(
    ZdaOptionalClientReferenceSystem* system)
{
    optionalClientReferenceSystems_.push(system);
}

// Works on an iterator and takes the entry out instead of marking it deleted. A loop should go on
// from the iterator returned.
ZdaSingleArchive::ReferenceSystems::iterator
ZdaSingleArchive::optional_client_reference_system_erase(ReferenceSystems::iterator position)
{
    return optionalClientReferenceSystems_.erase(position);
}

// Gives out the list itself, marked entries included, so edits made through the reference go
// unnoticed by the changed flag.
ZdaSingleArchive::ReferenceSystems::Items& ZdaSingleArchive::optional_client_reference_systems()
{
    return optionalClientReferenceSystems_.items();
}

const ZdaSingleArchive::ReferenceSystems::Items&
ZdaSingleArchive::optional_client_reference_systems() const
{
    return optionalClientReferenceSystems_.items();
}

// Empties the item list instead of marking its entries, so nothing is left to find with
// includeDeleted.
void ZdaSingleArchive::optional_client_reference_systems_clear()
{
    optionalClientReferenceSystems_.items().clear();
}

// ZdaAvailableArchive

ZdaAvailableArchive::ZdaAvailableArchive() = default;

ZdaAvailableArchive::ZdaAvailableArchive(bool changed, bool deleted, std::string name,
                                         std::string description,
                                         ZdaAreaOfInterest* areaOfInterest,
                                         ZdaStorageCoordinateSystem* storageCoordinateSystem,
                                         bool newArchive, bool changedArchive, bool accessible,
                                         std::string note)
    : ZdaSingleArchive(changed, deleted, std::move(name), std::move(description), areaOfInterest,
                       storageCoordinateSystem),
      newArchive_(newArchive), changedArchive_(changedArchive), accessible_(accessible),
      note_(std::move(note))
{
}

// The delegated constructor leaves an empty list of permissions, so the assignment has nothing to
// mark as deleted and only adds clones.
ZdaAvailableArchive::ZdaAvailableArchive(const ZdaAvailableArchive& other) : ZdaAvailableArchive()
{
    *this = other;
}

ZdaAvailableArchive::~ZdaAvailableArchive() = default;

ZdaAvailableArchive& ZdaAvailableArchive::operator=(const ZdaAvailableArchive& other)
{
    if (this == &other)
        return *this;
    ZdaSingleArchive::operator=(other);
    setNewArchive(other.newArchive_);
    setChangedArchive(other.changedArchive_);
    setAccessible(other.accessible_);
    setNote(other.note_);
    // The old permissions are marked first, so only the clones added next count as live.
    clearPermissions();
    // Each permission is cloned together with its access mode, as copying an access code clones
    // the mode it owns.
    zsAddClones(other.permissions_.items(), [this](ZdaAccessCode* code) { addPermission(code); });
    return *this;
}

bool ZdaAvailableArchive::equal(const ZdaAvailableArchive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaSingleArchive::equal(other))
        return false;
    // The permissions are left out: two archives that agree in these four fields and in the base
    // part are equal whatever access codes they hold.
    return newArchive_ == other.newArchive_ && changedArchive_ == other.changedArchive_ &&
           accessible_ == other.accessible_ && note_ == other.note_;
}

// Marks the archive changed on every call and returns a fixed 0.
int ZdaAvailableArchive::addPermission(ZdaAccessCode* permission)
{
    permissions_.add(permission);
    setChanged(true);
    return 0;
}

void ZdaAvailableArchive::clearPermissions()
{
    markChangedIf(permissions_.markAllDeleted());
}

// With includeDeleted the index can also refer to entries that are already marked, so use the
// switch that the index was found with.
void ZdaAvailableArchive::removePermission(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(permissions_.markDeleted(index, includeDeleted));
}

ZdaAccessCode* ZdaAvailableArchive::getPermission(std::uint32_t index, bool includeDeleted) const
{
    return permissions_.get(index, includeDeleted);
}

int ZdaAvailableArchive::numPermissions(bool includeDeleted) const
{
    return permissions_.count(includeDeleted);
}

// ZdaPrivateArchive

ZdaPrivateArchive::ZdaPrivateArchive() = default;

// The type catalog pointer goes directly into its holder, like the area and the coordinate system
// that are passed on to the base class.
ZdaPrivateArchive::ZdaPrivateArchive(bool changed, bool deleted, std::string name,
                                     std::string description, ZdaAreaOfInterest* areaOfInterest,
                                     ZdaStorageCoordinateSystem* storageCoordinateSystem,
                                     bool boundaryDefined, bool typeCatalogDefined,
                                     bool madeAvailable, double resolution,
                                     ZdaTypeCatalog* typeCatalog)
    : ZdaSingleArchive(changed, deleted, std::move(name), std::move(description), areaOfInterest,
                       storageCoordinateSystem),
      boundaryDefined_(boundaryDefined), typeCatalogDefined_(typeCatalogDefined),
      madeAvailable_(madeAvailable), resolution_(resolution), typeCatalog_(typeCatalog)
{
}

ZdaPrivateArchive::ZdaPrivateArchive(const ZdaPrivateArchive& other) : ZdaPrivateArchive()
{
    *this = other;
}

ZdaPrivateArchive::~ZdaPrivateArchive() = default;

ZdaPrivateArchive& ZdaPrivateArchive::operator=(const ZdaPrivateArchive& other)
{
    if (this == &other)
        return *this;
    ZdaSingleArchive::operator=(other);
    setBoundaryDefined(other.boundaryDefined_);
    setTypeCatalogDefined(other.typeCatalogDefined_);
    setMadeAvailable(other.madeAvailable_);
    setResolution(other.resolution_);
    // Comes before the clones, for the same reason as the permissions of an available archive.
    clearPortals();
    zsAddClones(other.portals_.items(), [this](ZdaPortal* portal) { addPortal(portal); });
    const ZdaTypeCatalog* catalog = other.getTypeCatalog();
    // The clone is a new object, so the setter's check for the same pointer cannot skip it. When
    // both sides have no catalog, the setter returns at once.
    setTypeCatalog(catalog != nullptr ? catalog->clone() : nullptr);
    return *this;
}

bool ZdaPrivateArchive::equal(const ZdaPrivateArchive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaSingleArchive::equal(other))
        return false;
    // A NaN resolution makes two separate archives unequal, since NaN does not equal itself. An
    // archive compared with itself never gets this far, because the identity check has already
    // answered true.
    if (boundaryDefined_ != other.boundaryDefined_ ||
        typeCatalogDefined_ != other.typeCatalogDefined_ ||
        madeAvailable_ != other.madeAvailable_ || !(resolution_ == other.resolution_))
        return false;
    // Two missing catalogs count as equal, a missing one and a present one do not. The portals are
    // not compared.
    return zsEqualPtr(getTypeCatalog(), other.getTypeCatalog(),
                      [](const ZdaTypeCatalog& a, const ZdaTypeCatalog& b) { return a.equal(b); });
}

void ZdaPrivateArchive::setTypeCatalog(ZdaTypeCatalog* catalog)
{
    // Skips the change mark when the catalog is already the one held.
    if (catalog == typeCatalog_.get())
        return;
    typeCatalog_.set(catalog);
    setChanged(true);
}

int ZdaPrivateArchive::addPortal(ZdaPortal* portal)
{
    portals_.add(portal);
    setChanged(true);
    return 0;
}

void ZdaPrivateArchive::clearPortals()
{
    // Sets the changed flag according to what the list reports, and keeps the marked portals in
    // the list.
    markChangedIf(portals_.markAllDeleted());
}

void ZdaPrivateArchive::removePortal(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(portals_.markDeleted(index, includeDeleted));
}

ZdaPortal* ZdaPrivateArchive::getPortal(std::uint32_t index, bool includeDeleted) const
{
    return portals_.get(index, includeDeleted);
}

int ZdaPrivateArchive::numPortals(bool includeDeleted) const
{
    return portals_.count(includeDeleted);
}

// The direct way in: the portal joins the list, but the archive is not marked changed as it is by
// addPortal.
void ZdaPrivateArchive::portal_push(ZdaPortal* portal)
{
    portals_.push(portal);
}

ZdaPrivateArchive::Portals::iterator ZdaPrivateArchive::portal_erase(Portals::iterator position)
{
    return portals_.erase(position);
}

// Through this reference a caller sees live and marked portals alike, and has to check for the
// mark itself.
ZdaPrivateArchive::Portals::Items& ZdaPrivateArchive::portals()
{
    return portals_.items();
}

const ZdaPrivateArchive::Portals::Items& ZdaPrivateArchive::portals() const
{
    return portals_.items();
}

// Leaves no marked portals behind, unlike clearPortals, and does not record the change.
void ZdaPrivateArchive::portals_clear()
{
    portals_.items().clear();
}
