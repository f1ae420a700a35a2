#pragma once
// ZdaTypeCatalog: the named type catalog of a private archive.
#include <string>

#include "ZdaArchiveBase.h"

class ZSARCHIVEMOD_EXPORT ZdaTypeCatalog : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaTypeCatalog, 0x38F4EA250208, "TypeCatalog")

public:
    ZdaTypeCatalog();
    ZdaTypeCatalog(bool changed, bool deleted, std::string name, std::string description);
    ZdaTypeCatalog(const ZdaTypeCatalog& other);
    ~ZdaTypeCatalog() override;
    ZdaTypeCatalog& operator=(const ZdaTypeCatalog& other);

    using ZdaArchivePersistent::equal;
    // Flags, name and description.
    bool equal(const ZdaTypeCatalog& other) const;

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

private:
    std::string name_;
    std::string description_;
};
