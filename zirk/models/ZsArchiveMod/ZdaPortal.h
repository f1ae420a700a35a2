#pragma once
// ZdaPortal: a portal of a private archive, with its permissions (access codes).
#include <cstdint>
#include <string>

#include "ZdaAccessMode.h"

class ZSARCHIVEMOD_EXPORT ZdaPortal : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaPortal, 0x38F396AD03C0, "Portal")

public:
    using Permissions = ZsSoftList<ZdaAccessCode, ZsOwned>;

    ZdaPortal();
    ZdaPortal(bool changed, bool deleted, std::string name, std::string description,
              bool accessible);
    ZdaPortal(const ZdaPortal& other);
    ~ZdaPortal() override;
    ZdaPortal& operator=(const ZdaPortal& other);

    using ZdaArchivePersistent::equal;
    // Flags, name, description and accessible; the permissions are not compared.
    bool equal(const ZdaPortal& other) const;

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

    bool isAccessible() const { return accessible_; }

    void setAccessible(bool accessible)
    {
        accessible_ = accessible;
        setChanged(true);
    }

    int addPermission(ZdaAccessCode* permission);
    void clearPermissions();
    void removePermission(std::uint32_t index, bool includeDeleted);
    ZdaAccessCode* getPermission(std::uint32_t index, bool includeDeleted) const;
    int numPermissions(bool includeDeleted) const;

private:
    std::string name_;
    std::string description_;
    bool accessible_ = true;
    Permissions permissions_;
};
