#pragma once
// ZdcNameObject: one entry of a server list (server name, address, port, description);
// ZdcNameObjectSet: a server list. Nothing here checks texts or ports: they are stored
// as given.
#include <cstdint>
#include <string>

#include "ZdiNameBase.h"

class ZSNAMEMOD_EXPORT ZdcNameObject : public ZdiNameBase {
    ZS_MODEL_CLASS(ZdcNameObject, 0x38EDAFC8026C, "NameObject")

public:
    ZdcNameObject();
    ZdcNameObject(std::string serverName, std::string IPaddress, int port,
                  std::string description);
    ZdcNameObject(const ZdcNameObject& other);
    ~ZdcNameObject() override;
    ZdcNameObject& operator=(const ZdcNameObject& other);

    using ZdiNameBase::equal;
    // Server name, address, port and description, texts byte for byte.
    bool equal(const ZdcNameObject& other) const;

    std::string getServerName() const { return serverName_; }

    void setServerName(std::string name) { serverName_ = std::move(name); }

    std::string getIPaddress() const { return IPaddress_; }

    void setIPaddress(std::string address) { IPaddress_ = std::move(address); }

    int getPort() const { return port_; }

    void setPort(int port) { port_ = port; }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description) { description_ = std::move(description); }

private:
    std::string serverName_;
    std::string IPaddress_;
    int port_ = 0;
    std::string description_;
};

class ZSNAMEMOD_EXPORT ZdcNameObjectSet : public ZdiNameBase {
    ZS_MODEL_CLASS(ZdcNameObjectSet, 0x38EDAFF80384, "NameObjectSet")

public:
    using NameObjects = ZsList<ZdcNameObject, ZsOwned>;

    ZdcNameObjectSet();
    ZdcNameObjectSet(const ZdcNameObjectSet& other);
    ~ZdcNameObjectSet() override;
    // Clones of the source's entries, in order.
    ZdcNameObjectSet& operator=(const ZdcNameObjectSet& other);

    using ZdiNameBase::equal;
    // The entries by the matching rule, each by ZdcNameObject's own equal.
    bool equal(const ZdcNameObjectSet& other) const;

    // The owned-list family. There is no search: callers iterate getNameObject.
    int addNameObject(ZdcNameObject* entry);
    int setNameObject(std::uint32_t index, ZdcNameObject* entry);
    ZdcNameObject* getNameObject(std::uint32_t index) const;
    int numNameObjects() const;
    void removeNameObject(std::uint32_t index);
    void clearNameObjects();

private:
    NameObjects nameObjects_;
};
