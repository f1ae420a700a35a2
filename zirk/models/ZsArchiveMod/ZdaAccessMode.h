#pragma once
// Access modes (a mode number such as read or write, shared by reference counting), the
// access-mode set that the access-mode manager holds, and access codes (a permission:
// a code text bound to one access mode, which the code owns outright).
#include <cstdint>
#include <memory>
#include <string>

#include "ZdaArchiveBase.h"

class ZSARCHIVEMOD_EXPORT ZdaAccessMode : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaAccessMode, 0x38F43172038E, "AccessMode")

public:
    ZdaAccessMode();
    ZdaAccessMode(bool changed, bool deleted, int mode);
    // The count is never copied: a copy starts with no holders.
    ZdaAccessMode(const ZdaAccessMode& other);
    ~ZdaAccessMode() override;
    ZdaAccessMode& operator=(const ZdaAccessMode& other);

    using ZdaArchivePersistent::equal;
    // Flags and mode.
    bool equal(const ZdaAccessMode& other) const;

    // The mode number; the access facade reads 1 as write access and 0 as none.
    int getMode() const { return mode_; }

    void setMode(int mode)
    {
        mode_ = mode;
        setChanged(true);
    }

    void addRef() { refs_.add(); }

    // Gives back one reference; the last one deletes the mode. A release at count 0
    // leaves -1 and deletes nothing.
    void release();

    int getRef() const { return refs_.get(); }

private:
    int mode_ = 0;
    ZsRefCount refs_;
};

class ZSARCHIVEMOD_EXPORT ZdaAccessModeSet : public ZdaArchiveBase {
    ZS_MODEL_CLASS(ZdaAccessModeSet, 0x3915D59901D6, "AccessModeSet")

public:
    using AccessModes = ZsSoftList<ZdaAccessMode, ZsCounted>;

    ZdaAccessModeSet();
    ZdaAccessModeSet(bool changed, bool deleted);
    ZdaAccessModeSet(const ZdaAccessModeSet& other);
    // Releases every mode once, marked ones included.
    ~ZdaAccessModeSet() override;
    // The flags; the old modes marked deleted; then clones of the source's modes, each
    // counted once by this set.
    ZdaAccessModeSet& operator=(const ZdaAccessModeSet& other);

    using ZdaArchiveBase::equal;
    // The flags; the modes are not compared.
    bool equal(const ZdaAccessModeSet& other) const;

    // The list comes into being with the first add. Soft removal releases nothing.
    int addAccessMode(ZdaAccessMode* mode);
    void clearAccessModes();
    void removeAccessMode(std::uint32_t index, bool includeDeleted);
    ZdaAccessMode* getAccessMode(std::uint32_t index, bool includeDeleted) const;
    int numAccessModes(bool includeDeleted) const;

private:
    AccessModes accessModes_{ZsListBirth::OnFirstAdd};
};

class ZSARCHIVEMOD_EXPORT ZdaAccessCode : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaAccessCode, 0x38F3709002DA, "AccessCode")

public:
    ZdaAccessCode();
    ZdaAccessCode(bool changed, bool deleted, std::string code,
                  std::unique_ptr<ZdaAccessMode> accessMode);
    ZdaAccessCode(const ZdaAccessCode& other);
    ~ZdaAccessCode() override;
    ZdaAccessCode& operator=(const ZdaAccessCode& other);

    using ZdaArchivePersistent::equal;
    // Flags, code, then the modes by ZdaAccessMode's equal (two missing ones are equal).
    bool equal(const ZdaAccessCode& other) const;

    std::string getCode() const { return code_; }

    void setCode(std::string code)
    {
        code_ = std::move(code);
        setChanged(true);
    }

    // Still owned by the code; null when it has none.
    ZdaAccessMode* getAccessMode() const { return accessMode_.get(); }

    // Takes the new mode over and deletes the one before (outright: a mode held by a
    // code is not counted); an empty pointer leaves the code without a mode. Marks the
    // code changed.
    void setAccessMode(std::unique_ptr<ZdaAccessMode> accessMode);

private:
    std::string code_;
    ZsRef<ZdaAccessMode, ZsOwned> accessMode_;
};
