#include "ZdaTypeCatalog.h"

ZdaTypeCatalog::ZdaTypeCatalog() = default;

ZdaTypeCatalog::ZdaTypeCatalog(bool changed, bool deleted, std::string name,
                               std::string description)
    : ZdaArchivePersistent(changed, deleted), name_(std::move(name)),
      description_(std::move(description))
{
}

ZdaTypeCatalog::ZdaTypeCatalog(const ZdaTypeCatalog& other) : ZdaTypeCatalog()
{
    *this = other;
}

ZdaTypeCatalog::~ZdaTypeCatalog() = default;

ZdaTypeCatalog& ZdaTypeCatalog::operator=(const ZdaTypeCatalog& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setName(other.name_);
    setDescription(other.description_);
    return *this;
}

bool ZdaTypeCatalog::equal(const ZdaTypeCatalog& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return name_ == other.name_ && description_ == other.description_;
}
