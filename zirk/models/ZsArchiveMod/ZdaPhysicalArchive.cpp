#include "ZdaPhysicalArchive.h"

// ZdaConnectString

ZdaConnectString::ZdaConnectString() = default;

ZdaConnectString::ZdaConnectString(bool changed, bool deleted, std::string value)
    : ZdaArchivePersistent(changed, deleted), value_(std::move(value))
{
}

ZdaConnectString::ZdaConnectString(bool changed, bool deleted, ConnectStringType type,
                                   std::string value)
    : ZdaArchivePersistent(changed, deleted), value_(std::move(value)), type_(type)
{
}

ZdaConnectString::ZdaConnectString(const ZdaConnectString& other) : ZdaConnectString()
{
    *this = other;
}

ZdaConnectString::~ZdaConnectString() = default;

ZdaConnectString& ZdaConnectString::operator=(const ZdaConnectString& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setValue(other.value_);
    setType(other.type_);
    return *this;
}

bool ZdaConnectString::equal(const ZdaConnectString& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return value_ == other.value_ && type_ == other.type_;
}

// ZdaPhysicalArchive

ZdaPhysicalArchive::ZdaPhysicalArchive() = default;

ZdaPhysicalArchive::ZdaPhysicalArchive(bool changed, bool deleted, std::string mapperName)
    : ZdaArchivePersistent(changed, deleted), mapperName_(std::move(mapperName))
{
}

ZdaPhysicalArchive::ZdaPhysicalArchive(const ZdaPhysicalArchive& other) : ZdaPhysicalArchive()
{
    *this = other;
}

ZdaPhysicalArchive::~ZdaPhysicalArchive() = default;

ZdaPhysicalArchive& ZdaPhysicalArchive::operator=(const ZdaPhysicalArchive& other)
{
    if (this == &other)
        return *this;
    ZdaArchivePersistent::operator=(other);
    setMapperName(other.mapperName_);
    clearConnectString();
    zsAddClones(other.connectStrings_.items(),
                [this](ZdaConnectString* connectString) { addConnectString(connectString); });
    return *this;
}

bool ZdaPhysicalArchive::equal(const ZdaPhysicalArchive& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchivePersistent::equal(other))
        return false;
    return mapperName_ == other.mapperName_;
}

int ZdaPhysicalArchive::addConnectString(ZdaConnectString* connectString)
{
    if (connectString != nullptr && connectString->getType() == _CONNECTSTRING_UNDEFINED)
        connectString->setType(static_cast<ConnectStringType>(connectStrings_.count(true)));
    connectStrings_.add(connectString);
    setChanged(true);
    return 0;
}

void ZdaPhysicalArchive::clearConnectString()
{
    markChangedIf(connectStrings_.markAllDeleted());
}

void ZdaPhysicalArchive::removeConnectString(ConnectStringType type)
{
    if (!connectStrings_.exists())
        return;
    if (ZdaConnectString* found = getConnectStringByType(type, true))
        found->setDeleted(true);
    setChanged(true);
}

ZdaConnectString* ZdaPhysicalArchive::getConnectStringByIndex(std::uint32_t index,
                                                              bool includeDeleted) const
{
    return connectStrings_.get(index, includeDeleted);
}

int ZdaPhysicalArchive::numConnectString(bool includeDeleted) const
{
    return connectStrings_.count(includeDeleted);
}

ZdaConnectString* ZdaPhysicalArchive::getConnectStringByType(ConnectStringType type,
                                                             bool includeDeleted) const
{
    for (ZdaConnectString* entry : connectStrings_.items()) {
        if (entry == nullptr || (!includeDeleted && entry->isDeleted()))
            continue;
        if (entry->getType() == type)
            return entry;
    }
    return nullptr;
}

void ZdaPhysicalArchive::connect_string_push(ZdaConnectString* connectString)
{
    connectStrings_.push(connectString);
}

ZdaPhysicalArchive::ConnectStrings::iterator
ZdaPhysicalArchive::connect_string_erase(ConnectStrings::iterator position)
{
    return connectStrings_.erase(position);
}

ZdaPhysicalArchive::ConnectStrings::Items& ZdaPhysicalArchive::connect_strings()
{
    return connectStrings_.items();
}

const ZdaPhysicalArchive::ConnectStrings::Items& ZdaPhysicalArchive::connect_strings() const
{
    return connectStrings_.items();
}

void ZdaPhysicalArchive::connect_strings_clear()
{
    connectStrings_.items().clear();
}
