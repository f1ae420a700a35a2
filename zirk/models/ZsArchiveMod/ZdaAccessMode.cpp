/*
 * Implements access modes, the set that shares them and the access codes that each own one
 * outright. Assignment copies the base part first and then goes through the class's own setters
 * and adders, which mark the target changed. Copy constructors start from an empty object and
 * reuse that assignment. Comparisons check compatibility first, then identity, then the base part
 * and last the class's own fields.
 */
#include "ZdaAccessMode.h"

// ZdaAccessMode

ZdaAccessMode::ZdaAccessMode() = default;

ZdaAccessMode::ZdaAccessMode(bool changed, bool deleted, int mode)
    : ZdaArchivePersistent(changed, deleted), mode_(mode)
{
}

// Starting from the default constructor gives the copy a fresh reference count; the assignment
// then brings over the flags and the mode only.
ZdaAccessMode::ZdaAccessMode(const ZdaAccessMode& other) : ZdaAccessMode()
{
    *this = other;
}

ZdaAccessMode::~ZdaAccessMode() = default;

ZdaAccessMode& ZdaAccessMode::operator=(const ZdaAccessMode& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    // Runs after the flags have been copied, so the target ends up marked changed even if the
    // source was not.
    setMode(other.mode_);
    return *this;
}

bool ZdaAccessMode::equal(const ZdaAccessMode& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return mode_ == other.mode_;
}

void ZdaAccessMode::release()
{
    // The object must have been created with new and must not be touched after this call, since
    // the last release deletes it.
    if (refs_.drop())
        delete this;
}

// ZdaAccessModeSet

ZdaAccessModeSet::ZdaAccessModeSet() = default;

ZdaAccessModeSet::ZdaAccessModeSet(bool changed, bool deleted) : ZdaArchiveBase(changed, deleted) {}

ZdaAccessModeSet::ZdaAccessModeSet(const ZdaAccessModeSet& other) : ZdaAccessModeSet()
{
    *this = other;
}

ZdaAccessModeSet::~ZdaAccessModeSet() = default;

ZdaAccessModeSet& ZdaAccessModeSet::operator=(const ZdaAccessModeSet& other)
{
    if (this == &other)
        return *this;
    ZdaArchiveBase::operator=(other);
    // The self check above matters here: otherwise a set assigned to itself would mark its own
    // modes deleted before cloning them.
    clearAccessModes();
    zsAddClones(other.accessModes_.items(), [this](ZdaAccessMode* mode) { addAccessMode(mode); });
    return *this;
}

bool ZdaAccessModeSet::equal(const ZdaAccessModeSet& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdaArchiveBase::equal(other);
}

// Returns 0 whatever happens, not the index of the new mode.
int ZdaAccessModeSet::addAccessMode(ZdaAccessMode* mode)
{
    accessModes_.add(mode);
    setChanged(true);
    return 0;
}

void ZdaAccessModeSet::clearAccessModes()
{
    markChangedIf(accessModes_.markAllDeleted());
}

void ZdaAccessModeSet::removeAccessMode(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(accessModes_.markDeleted(index, includeDeleted));
}

ZdaAccessMode* ZdaAccessModeSet::getAccessMode(std::uint32_t index, bool includeDeleted) const
{
    return accessModes_.get(index, includeDeleted);
}

int ZdaAccessModeSet::numAccessModes(bool includeDeleted) const
{
    return accessModes_.count(includeDeleted);
}

// ZdaAccessCode

ZdaAccessCode::ZdaAccessCode() = default;

ZdaAccessCode::ZdaAccessCode(bool changed, bool deleted, std::string code,
                             std::unique_ptr<ZdaAccessMode> accessMode)
    : ZdaArchivePersistent(changed, deleted), code_(std::move(code)),
      accessMode_(accessMode.release())
{
}

ZdaAccessCode::ZdaAccessCode(const ZdaAccessCode& other) : ZdaAccessCode()
{
    *this = other;
}

ZdaAccessCode::~ZdaAccessCode() = default;

ZdaAccessCode& ZdaAccessCode::operator=(const ZdaAccessCode& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setCode(other.code_);
    const ZdaAccessMode* mode = other.getAccessMode();
    // The code needs its own clone because it deletes its mode outright; sharing the source's mode
    // would free it twice.
    setAccessMode(std::unique_ptr<ZdaAccessMode>(mode != nullptr ? mode->clone() : nullptr));
    return *this;
}

bool ZdaAccessCode::equal(const ZdaAccessCode& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    if (code_ != other.code_)
        return false;
    // Reached only when the flags and the code text agree.
    return zsEqualPtr(getAccessMode(), other.getAccessMode(),
                      [](const ZdaAccessMode& a, const ZdaAccessMode& b) { return a.equal(b); });
}

void ZdaAccessCode::setAccessMode(std::unique_ptr<ZdaAccessMode> accessMode)
{
    // The mode already held, handed over again, stays as it is (and is not freed twice).
    if (accessMode && accessMode.get() == accessMode_.get())
        accessMode.release();
    else
        accessMode_.set(accessMode.release());
    // Runs in both branches, so even handing back the mode already held marks the code changed.
    setChanged(true);
}
