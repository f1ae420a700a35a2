#pragma once
// The database behind a server: a physical archive with its mapper name and its typed
// connect strings.
#include <cstdint>
#include <string>

#include "ZdaArchiveBase.h"

// The kind of a connect string. The object stream carries the same numbers under the
// same names; never renumber.
enum ConnectStringType : int {
    _CONNECTSTRING_SERVER = 0,
    _CONNECTSTRING_USER_NAME = 1,
    _CONNECTSTRING_PASSWORD = 2,
    _CONNECTSTRING_SERVER_TYPE = 3,
    _CONNECTSTRING_SYSTEM_USER_NAME = 4,
    _CONNECTSTRING_SYSTEM_PASSWORD = 5,
    _CONNECTSTRING_SCRIPT = 6,
    _CONNECTSTRING_TABLE_SPACE = 7,
    _CONNECTSTRING_DATABASE_TYPE = 8,
    _CONNECTSTRING_DATABASE_NAME = 9,
    _CONNECTSTRING_PORT = 10,
    _CONNECTSTRING_LOG_CATALOG = 11,
    _CONNECTSTRING_DATA_CATALOG = 12,
    _CONNECTSTRING_RESERVED1 = 13,
    _CONNECTSTRING_RESERVED2 = 14,
    _CONNECTSTRING_MOLVIN_TYPEREG_NAME = 15,
    _CONNECTSTRING_MOLVIN_ACCESS = 16,
    _CONNECTSTRING_DORVANE_COMMOM_PATH = 17,
    // No kind given yet.
    _CONNECTSTRING_UNDEFINED = 9999,
};

class ZSARCHIVEMOD_EXPORT ZdaConnectString : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaConnectString, 0x3B1CD66802EE, "ConnectString")

public:
    ZdaConnectString();
    ZdaConnectString(bool changed, bool deleted, std::string value);
    ZdaConnectString(bool changed, bool deleted, ConnectStringType type, std::string value);
    ZdaConnectString(const ZdaConnectString& other);
    ~ZdaConnectString() override;
    ZdaConnectString& operator=(const ZdaConnectString& other);

    using ZdaArchivePersistent::equal;
    // Flags, value and kind.
    bool equal(const ZdaConnectString& other) const;

    ConnectStringType getType() const { return type_; }

    void setType(ConnectStringType type)
    {
        type_ = type;
        setChanged(true);
    }

    std::string getValue() const { return value_; }

    void setValue(std::string value)
    {
        value_ = std::move(value);
        setChanged(true);
    }

private:
    std::string value_;
    ConnectStringType type_ = _CONNECTSTRING_UNDEFINED;
};

class ZSARCHIVEMOD_EXPORT ZdaPhysicalArchive : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaPhysicalArchive, 0x38F4EA62021C, "PhysicalArchive")

public:
    using ConnectStrings = ZsSoftList<ZdaConnectString, ZsOwned>;

    ZdaPhysicalArchive();
    ZdaPhysicalArchive(bool changed, bool deleted, std::string mapperName);
    ZdaPhysicalArchive(const ZdaPhysicalArchive& other);
    ~ZdaPhysicalArchive() override;
    ZdaPhysicalArchive& operator=(const ZdaPhysicalArchive& other);

    using ZdaArchivePersistent::equal;
    // Flags and mapper name; the connect strings are not compared.
    bool equal(const ZdaPhysicalArchive& other) const;

    std::string getMapperName() const { return mapperName_; }

    void setMapperName(std::string name)
    {
        mapperName_ = std::move(name);
        setChanged(true);
    }

    // The list comes into being with the first add. A connect string without a kind
    // gets the kind equal to its position (every entry counted, marked ones included):
    // server, user name, password, ...
    int addConnectString(ZdaConnectString* connectString);
    void clearConnectString();
    // Marks the first entry of the kind deleted (marked already or not); marks the
    // archive changed once the list exists, also when no entry has the kind.
    void removeConnectString(ConnectStringType type);
    ZdaConnectString* getConnectStringByIndex(std::uint32_t index, bool includeDeleted) const;
    int numConnectString(bool includeDeleted) const;
    // The first entry of the kind (without includeDeleted: the first one not marked).
    ZdaConnectString* getConnectStringByType(ConnectStringType type, bool includeDeleted) const;

    void connect_string_push(ZdaConnectString* connectString);
    ConnectStrings::iterator connect_string_erase(ConnectStrings::iterator position);
    ConnectStrings::Items& connect_strings();
    const ConnectStrings::Items& connect_strings() const;
    void connect_strings_clear();

private:
    std::string mapperName_;
    ConnectStrings connectStrings_{ZsListBirth::OnFirstAdd};
};
