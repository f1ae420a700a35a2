#pragma once
// Type tables of the server family: server types, manager types and access
// kinds, each mapping a numeric id to its fixed text and back. Id 0 is "no
// type" and has no text. Texts compare exactly (case and spaces count).
// The id types have a fixed underlying int, so that an id read from a file or
// a setting is always a valid value and an unknown one is simply refused.
#include <string>

#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqServerType {
public:
    enum ZqServerTypeId : int {
        SrvNone = 0,
        SrvNameServer = 1,
        SrvPortal = 2,
        SrvArchive = 3,
        SrvCatalog = 4,
        SrvService = 5,
    };

    ZqServerType() = default;
    ZqServerType(const ZqServerType&) = default;
    ZqServerType& operator=(const ZqServerType&) = default;
    virtual ~ZqServerType();

    // Sets id to the type whose text is text; an unknown text gives SrvNone and false.
    static bool TypeId(const std::string& text, ZqServerTypeId& id);
    // Sets text to the id's text; an unknown id (SrvNone too) gives "" and false.
    static bool TypeStr(ZqServerTypeId id, std::string& text);
};

class ZSCOMMON_EXPORT ZqManagerType {
public:
    enum ZqManagerTypeId : int {
        MgrNone = 0,
        MgrName = 1,
        MgrPortal = 2,
        MgrArchive = 3,
        MgrTypeCatalog = 4,
        MgrService = 5,
    };

    ZqManagerType() = default;
    ZqManagerType(const ZqManagerType&) = default;
    ZqManagerType& operator=(const ZqManagerType&) = default;
    virtual ~ZqManagerType();

    static bool TypeId(const std::string& text, ZqManagerTypeId& id);
    static bool TypeStr(ZqManagerTypeId id, std::string& text);
};

class ZSCOMMON_EXPORT ZqAccessType {
public:
    enum ZqAccessTypeId : int {
        AccNone = 0,
        AccRead = 1,
        AccWrite = 2,
    };

    ZqAccessType() = default;
    ZqAccessType(const ZqAccessType&) = default;
    ZqAccessType& operator=(const ZqAccessType&) = default;
    virtual ~ZqAccessType();

    static bool TypeId(const std::string& text, ZqAccessTypeId& id);
    static bool TypeStr(ZqAccessTypeId id, std::string& text);
};
