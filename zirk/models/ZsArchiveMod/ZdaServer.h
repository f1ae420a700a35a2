#pragma once
// Model servers: a server set (the known servers), a server (identity, role, switches,
// message settings, its physical archive and the connections at which it is reached)
// and a DCF connection (host name and port).
#include <cstdint>
#include <string>

#include "ZdaPhysicalArchive.h"

class ZSARCHIVEMOD_EXPORT ZdaDcfConnection : public ZdaArchiveBase {
    ZS_MODEL_CLASS(ZdaDcfConnection, 0x39BCD15D036C, "DcfConnection")

public:
    ZdaDcfConnection();
    ZdaDcfConnection(bool changed, bool deleted, std::string hostName, int portNumber);
    ZdaDcfConnection(const ZdaDcfConnection& other);
    ~ZdaDcfConnection() override;
    ZdaDcfConnection& operator=(const ZdaDcfConnection& other);

    using ZdaArchiveBase::equal;
    // Flags, host name and port.
    bool equal(const ZdaDcfConnection& other) const;

    std::string getHostName() const { return hostName_; }

    void setHostName(std::string hostName)
    {
        hostName_ = std::move(hostName);
        setChanged(true);
    }

    int getPortNumber() const { return portNumber_; }

    void setPortNumber(int port)
    {
        portNumber_ = port;
        setChanged(true);
    }

private:
    std::string hostName_;
    int portNumber_ = 0;
};

class ZSARCHIVEMOD_EXPORT ZdaServer : public ZdaArchiveBase {
    ZS_MODEL_CLASS(ZdaServer, 0x38F576E901E0, "Server")

public:
    using Connections = ZsSoftList<ZdaDcfConnection, ZsOwned>;

    ZdaServer();
    // Takes the physical archive over. The role comes last.
    ZdaServer(bool changed, bool deleted, std::string uuid, bool automaticStart, bool activate,
              bool history, std::string type, std::string logicalName, std::string accessMode,
              std::string interpreterName, int monitorMessageLevels,
              std::string serverMessageLanguage, int logFileMessageLevels,
              ZdaPhysicalArchive* physicalArchive, std::string role);
    ZdaServer(const ZdaServer& other);
    ~ZdaServer() override;
    ZdaServer& operator=(const ZdaServer& other);

    using ZdaArchiveBase::equal;
    // Flags, uuid, the three switches, type, logical name, access mode, interpreter,
    // message settings and the physical archives (two missing ones are equal). The role
    // and the connections are not compared.
    bool equal(const ZdaServer& other) const;

    // The server's UUID as text; the model does not parse it.
    std::string getUuid() const { return uuid_; }

    void setUuid(std::string uuid) { set(uuid_, std::move(uuid)); }

    bool automaticStart() const { return automaticStart_; }

    void setAutomaticStart(bool value) { set(automaticStart_, value); }

    // "true" or "false".
    std::string automaticStartAsString() const { return automaticStart_ ? "true" : "false"; }

    bool isActivate() const { return activate_; }

    void setActivate(bool value) { set(activate_, value); }

    bool history() const { return history_; }

    void setHistory(bool value) { set(history_, value); }

    std::string historyAsString() const { return history_ ? "true" : "false"; }

    std::string getType() const { return type_; }

    void setType(std::string type) { set(type_, std::move(type)); }

    std::string getRole() const { return role_; }

    void setRole(std::string role) { set(role_, std::move(role)); }

    std::string getLogicalName() const { return logicalName_; }

    void setLogicalName(std::string name) { set(logicalName_, std::move(name)); }

    // The server's access mode as text (not an access-mode object).
    std::string getAccessMode() const { return accessMode_; }

    void setAccessMode(std::string mode) { set(accessMode_, std::move(mode)); }

    std::string getInterpreterName() const { return interpreterName_; }

    void setInterpreterName(std::string name) { set(interpreterName_, std::move(name)); }

    int getMonitorMessageLevels() const { return monitorMessageLevels_; }

    void setMonitorMessageLevels(int levels) { set(monitorMessageLevels_, levels); }

    std::string getServerMessageLanguage() const { return serverMessageLanguage_; }

    void setServerMessageLanguage(std::string language)
    {
        set(serverMessageLanguage_, std::move(language));
    }

    int getLogFileMessageLevels() const { return logFileMessageLevels_; }

    void setLogFileMessageLevels(int levels) { set(logFileMessageLevels_, levels); }

    ZdaPhysicalArchive* getPhysicalArchive() const { return physicalArchive_.get(); }

    // A single owned child: another pointer frees the one before and marks changed; the
    // same one does nothing.
    void setPhysicalArchive(ZdaPhysicalArchive* archive);

    // The list comes into being with the first add.
    int addDcfConnection(ZdaDcfConnection* connection);
    void clearDcfConnections();
    void removeDcfConnection(std::uint32_t index, bool includeDeleted);
    ZdaDcfConnection* getDcfConnection(std::uint32_t index, bool includeDeleted) const;
    int numDcfConnections(bool includeDeleted) const;

private:
    template <class T, class V>
    void set(T& field, V&& value)
    {
        field = std::forward<V>(value);
        setChanged(true);
    }

    std::string uuid_;
    bool automaticStart_ = false;
    bool activate_ = false;
    bool history_ = false;
    std::string type_;
    std::string role_;
    std::string logicalName_;
    std::string accessMode_;
    std::string interpreterName_;
    int monitorMessageLevels_ = 0;
    std::string serverMessageLanguage_;
    int logFileMessageLevels_ = 0;
    ZsRef<ZdaPhysicalArchive, ZsOwned> physicalArchive_;
    Connections connections_{ZsListBirth::OnFirstAdd};
};

class ZSARCHIVEMOD_EXPORT ZdaServerSet : public ZdaArchiveBase {
    ZS_MODEL_CLASS(ZdaServerSet, 0x38F576BF0316, "ServerSet")

public:
    using Servers = ZsSoftList<ZdaServer, ZsOwned>;

    ZdaServerSet();
    ZdaServerSet(bool changed, bool deleted);
    ZdaServerSet(const ZdaServerSet& other);
    ~ZdaServerSet() override;
    ZdaServerSet& operator=(const ZdaServerSet& other);

    using ZdaArchiveBase::equal;
    // The flags; the servers are not compared.
    bool equal(const ZdaServerSet& other) const;

    // The list comes into being with the first add.
    int addServer(ZdaServer* server);
    void clearServers();
    void removeServer(std::uint32_t index, bool includeDeleted);
    ZdaServer* getServer(std::uint32_t index, bool includeDeleted) const;
    int numServers(bool includeDeleted) const;

private:
    Servers servers_{ZsListBirth::OnFirstAdd};
};
