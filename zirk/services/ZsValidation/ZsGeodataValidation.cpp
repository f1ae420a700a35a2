/*
 * Runs one validation call and puts what it finds into the caller's conflict set.
 * ZsGeodataValidation forwards to its implementation, which attaches that set to a visitor, lets
 * the visitor check the features and then, for a geodata set only, runs the set-wide checks chosen
 * by the bits of kind. The result is the visitor's status, so the type registry and the other
 * settings must be in place before validate is called. A static object at the end installs a maker
 * of such checkers in the utilities library.
 */
#include "ZsGeodataValidation.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "AR5CombinationTable.h"
#include "DRGdmGeodataChecker.h"
#include "Folders.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiTypeRegistry.h"
#include "ZsUtilityCalls.h"

namespace {

// Detaches the caller's conflict set from the visitor on every way out of a run.
class AttachedSet {
public:
    explicit AttachedSet(ZsGeodataValidationVisitor& visitor) : visitor(visitor) {}
    // The visitor holds a bare pointer. If it stayed set, the next validate would take the
    // caller's set for one the visitor had made itself and delete it.
    ~AttachedSet() { visitor.setConflictSet(nullptr); }
    AttachedSet(const AttachedSet&) = delete;
    AttachedSet& operator=(const AttachedSet&) = delete;

private:
    ZsGeodataValidationVisitor& visitor;
};

// The combination table as a file of its own, in a private temporary folder that goes
// with it; both are removed at the end whatever happened.
class TableFile {
public:
    TableFile() : folder(plat::makeTempFolder("ZsValidation-"))
    {
        // No destructor runs for an object whose constructor throws, so the folder has to be
        // removed here before the exception goes on.
        try {
            path = plat::makeTempFile(folder, "", ".tmp");
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            throw;
        }
        // A table that cannot be written is reported by the reader as a missing file.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        // The stream closes when the constructor ends, so the text is flushed to the file before a
        // reader gets the path.
        file << AR5CombinationTable();
    }
    ~TableFile()
    {
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the program when done from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A copy would remove the folder while the other object still hands out its path.
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const std::filesystem::path folder;
    std::filesystem::path path;
};

} // namespace

ZsGeodataValidationImpl::~ZsGeodataValidationImpl() = default;

void ZsGeodataValidationImpl::setTypeRegistry(ZdiTypeRegistry* registry)
{
    // The visitor builds its map of registry objects and ids during this call, so a registry that
    // is changed afterwards has to be set again to be seen by the persistent-id check.
    visitor.setTypeRegistry(registry);
}

void ZsGeodataValidationImpl::setResolution(double resolution)
{
    visitor.setResolution(resolution);
}

void ZsGeodataValidationImpl::setHeightsAllowed(bool allowed)
{
    visitor.setHeightsAllowed(allowed);
}

void ZsGeodataValidationImpl::setMinimumAllowedHeight(double height)
{
    visitor.setMinimumAllowedHeight(height);
}

void ZsGeodataValidationImpl::setMaximumAllowedHeight(double height)
{
    visitor.setMaximumAllowedHeight(height);
}

void ZsGeodataValidationImpl::setExcludeFromValidation(ZdiSelectionSet* selection)
{
    visitor.setExludeFromValidation(selection);
}

int ZsGeodataValidationImpl::getVersion() const
{
    return 23;
}

bool ZsGeodataValidationImpl::validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind)
{
    // Comes before the argument checks so that errors 413 and 414 have a set to go to even when
    // the caller passed a null pointer.
    if (conflicts == nullptr)
        conflicts = new ZdiConflictSet();
    if (object == nullptr) {
        conflicts->addConflict(new ZdiConflict("Error 413: Invalid pointer to geodata object", 20, 5));
        return false;
    }
    if (visitor.getTypeRegistry() == nullptr) {
        conflicts->addConflict(new ZdiConflict(
            "Error 414: No pointer to the typeregistry. Can't perform validation.", 20, 23));
        return false;
    }
    // A set the visitor made itself (a conflict added while none was attached) goes now.
    if (ZdiConflictSet* own = visitor.getConflictSet(); own != nullptr && own != conflicts)
        delete own;
    // The comparison above spares a set that the caller hands back in: it is attached again and
    // added to.
    visitor.setConflictSet(conflicts);
    // Has to be a named object that lives until run has returned; an unnamed one would detach the
    // set at once.
    AttachedSet attached(visitor);
    return run(object, conflicts, kind);
}

// A feature gets the feature checks alone, a geodata set gets them for each of its features and
// then the set-wide checks, and anything else is walked by the visitor. Findings do not stop the
// run.
bool ZsGeodataValidationImpl::run(ZdiBase* object, ZdiConflictSet* conflicts, int kind)
{
    visitor.setValidationType(kind);
    // Status and visited objects survive from the previous call. Without these resets an old
    // failure would carry over and arcs seen then would be skipped.
    visitor.setStatus(true);
    visitor.resetVisitedObjectMap();

    // Turns an exception into a conflict that names the feature. False means that the check broke
    // off, not that the feature has findings.
    auto checkFeature = [&](ZdiFeature* feature) {
        try {
            visitor.validate_ZdiFeature(feature);
            return true;
        } catch (...) {
            conflicts->addConflict(new ZdiConflict("Error 415: Catch - validate_ZdiFeature.", 20, 1,
                                                   feature->getPersistentID(), feature->getUUID(),
                                                   nullptr));
            return false;
        }
    };

    if (auto* feature = dynamic_cast<ZdiFeature*>(object)) {
        if (!checkFeature(feature))
            return false;
        return visitor.getStatus();
    }
    auto* set = dynamic_cast<ZdiGeodataSet*>(object);
    if (set == nullptr) {
        visitor.walk(object);
        return visitor.getStatus();
    }
    // A composite that is null or no feature fails the cast and is passed over. The first
    // exception ends the run before the set-wide checks.
    for (int i = 0; i < set->numComposites(); ++i)
        if (auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i))))
            if (!checkFeature(feature))
                return false;

    // Filled by addConflictUUIDs when a check first has findings, then shared by the later ones,
    // so that the set need not be indexed for each check.
    IdentifierMap identifiers;
    // The bits are independent: SelfIntersections | Holes runs the first and third command and
    // skips the second. The K after \xD8 is no hex digit, so the escape ends there.
    if ((kind & SelfIntersections) != 0)
        commandCheck(set, "SJEKK-EGENKRYSNING FLATE RAPPORTER-L\xD8KKE", identifiers);
    if ((kind & OverlappingVectors) != 0)
        commandCheck(set, "SJEKK-OVERLAPPENDE-VEKTORER 0.0001", identifiers);
    if ((kind & Holes) != 0)
        commandCheck(set, "SJEKK-HULL", identifiers);
    if ((kind & PersistentIds) != 0)
        visitor.validatePersistentIds(set);
    if ((kind & AttributeConstraints) != 0)
        combinationCheck(set, identifiers);
    return visitor.getStatus();
}

void ZsGeodataValidationImpl::commandCheck(ZdiGeodataSet* set, const char* line,
                                           IdentifierMap& identifiers)
{
    ZdiConflictSet found;
    zsv::runCommand(set, line, &found);
    // Must come before the findings are cloned into the visitor's set, or the clones would keep
    // their empty UUIDs.
    addConflictUUIDs(set, &found, identifiers);
    // Findings about features that are being erased must not block the update: they go
    // the way of the combination check's.
    if (found.numConflicts() > 0)
        visitor.addExternalConflicts(&found);
}

void ZsGeodataValidationImpl::combinationCheck(ZdiGeodataSet* set, IdentifierMap& identifiers)
{
    // The registry is the set's own, not the visitor's. Without a composed one there is no version
    // to test, and the check ends without a finding.
    auto* registry = dynamic_cast<ZdiComposedTypeRegistry*>(set->getTypeRegistry());
    if (registry == nullptr)
        return;
    const std::string version = registry->getVersion();
    // "FKB-AR5" has 7 characters, so a shorter text such as "FKB-AR" cannot contain it. The name
    // may stand anywhere in the version.
    if (version.size() < 7 || version.find("FKB-AR5") == std::string::npos)
        return;
    // Has to outlive validateAttributes, which is given only the path; the file is gone when this
    // method returns.
    const TableFile table;
    ZdiConflictSet found;
    zsv::validateAttributes(set, table.path.string(), &found);
    addConflictUUIDs(set, &found, identifiers);
    if (found.numConflicts() > 0)
        visitor.addExternalConflicts(&found);
}

// Completes findings that know their feature by id only: one with id 42 and an empty UUID gets the
// UUID of the composite whose persistent id is 42. Without a match it stays as it is.
void ZsGeodataValidationImpl::addConflictUUIDs(ZdiGeodataSet* set, ZdiConflictSet* conflicts,
                                               IdentifierMap& identifiers)
{
    if (conflicts->numConflicts() == 0)
        return;
    // emplace does not replace an entry, so among composites that share an id the first in the set
    // supplies the UUID.
    if (identifiers.empty())
        for (int i = 0; i < set->numComposites(); ++i)
            if (ZdiGeoObject* composite = set->getComposite(static_cast<std::uint32_t>(i)))
                identifiers.emplace(composite->getPersistentID(), composite);
    for (int i = 0; i < conflicts->numConflicts(); ++i) {
        ZdiConflict* conflict = conflicts->getConflict(static_cast<std::uint32_t>(i));
        if (!is_empty_uuid(conflict->getUUID()) || conflict->getFeatureId() == 0)
            continue;
        const auto found = identifiers.find(conflict->getFeatureId());
        if (found != identifiers.end())
            conflict->setUUID(found->second->getUUID());
    }
}

ZsGeodataValidation::ZsGeodataValidation()
    : impl(new ZsGeodataValidationImpl())
{
}

// The new implementation still points to the same type registry as the other one, since the
// visitor copies that pointer and not the registry.
ZsGeodataValidation::ZsGeodataValidation(const ZsGeodataValidation& other)
    : impl(new ZsGeodataValidationImpl(*other.impl))
{
}

ZsGeodataValidation& ZsGeodataValidation::operator=(const ZsGeodataValidation& other)
{
    if (this != &other)
        *impl = *other.impl;
    return *this;
}

ZsGeodataValidation::~ZsGeodataValidation()
{
    delete impl;
}

void ZsGeodataValidation::setTypeRegistry(ZdiTypeRegistry* registry)
{
    impl->setTypeRegistry(registry);
}

void ZsGeodataValidation::setResolution(double resolution)
{
    impl->setResolution(resolution);
}

void ZsGeodataValidation::setHeightsAllowed(bool allowed)
{
    impl->setHeightsAllowed(allowed);
}

void ZsGeodataValidation::setMinimumAllowedHeight(double height)
{
    impl->setMinimumAllowedHeight(height);
}

void ZsGeodataValidation::setMaximumAllowedHeight(double height)
{
    impl->setMaximumAllowedHeight(height);
}

void ZsGeodataValidation::setExcludeFromValidation(ZdiSelectionSet* selection)
{
    impl->setExcludeFromValidation(selection);
}

int ZsGeodataValidation::getVersion() const
{
    return impl->getVersion();
}

bool ZsGeodataValidation::validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind)
{
    return impl->validate(object, conflicts, kind);
}

namespace {

// What the utilities' validation runner runs: this library's checks, installed there
// while the library is loaded (the utilities library cannot link this one, which links
// it).
class InstalledChecker final : public DRGdmGeodataChecker {
public:
    // Three settings are passed on. Height rules stay at the visitor's defaults: heights allowed,
    // no minimum and no maximum set.
    void setTypeRegistry(ZdiTypeRegistry* registry) override { checks.setTypeRegistry(registry); }
    void setResolution(double resolution) override { checks.setResolution(resolution); }
    void setExcludeFromValidation(ZdiSelectionSet* selection) override { checks.setExcludeFromValidation(selection); }
    bool validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind) override
    {
        return checks.validate(object, conflicts, kind);
    }

private:
    ZsGeodataValidation checks;
};

// Each call gives a fresh checker without a registry, so setTypeRegistry must come before
// validate, or the run ends with error 414. The function's address also tells CheckerInstallation
// whether the installed maker is this one.
std::unique_ptr<DRGdmGeodataChecker> makeInstalledChecker()
{
    return std::make_unique<InstalledChecker>();
}

struct CheckerInstallation {
    CheckerInstallation() { DRGDM::installGeodataChecker(&makeInstalledChecker); }
    // The maker is code of this library; left installed after unloading, it would be a pointer to
    // code that is gone.
    ~CheckerInstallation()
    {
        // Another maker installed since stays.
        const DRGDM::GeodataCheckerMaker before = DRGDM::installGeodataChecker(nullptr);
        // Installing null gives back the maker that was in place: this library's own stays
        // removed, a different one is put back.
        if (before != &makeInstalledChecker)
            DRGDM::installGeodataChecker(before);
    }
    CheckerInstallation(const CheckerInstallation&) = delete;
    CheckerInstallation& operator=(const CheckerInstallation&) = delete;
};

// Nothing refers to this object by name; it is here for its constructor and destructor, which run
// when the library is loaded and unloaded.
const CheckerInstallation checkerInstallation;

} // namespace
