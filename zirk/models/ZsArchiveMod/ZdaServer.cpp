#include "ZdaServer.h"

// ZdaDcfConnection

ZdaDcfConnection::ZdaDcfConnection() = default;

ZdaDcfConnection::ZdaDcfConnection(bool changed, bool deleted, std::string hostName,
                                   int portNumber)
    : ZdaArchiveBase(changed, deleted), hostName_(std::move(hostName)), portNumber_(portNumber)
{
}

ZdaDcfConnection::ZdaDcfConnection(const ZdaDcfConnection& other) : ZdaDcfConnection()
{
    *this = other;
}

ZdaDcfConnection::~ZdaDcfConnection() = default;

ZdaDcfConnection& ZdaDcfConnection::operator=(const ZdaDcfConnection& other)
{
    if (this == &other)
        return *this;
    ZdaArchiveBase::operator=(other);
    setHostName(other.hostName_);
    setPortNumber(other.portNumber_);
    return *this;
}

bool ZdaDcfConnection::equal(const ZdaDcfConnection& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchiveBase::equal(other))
        return false;
    return hostName_ == other.hostName_ && portNumber_ == other.portNumber_;
}

// ZdaServer

ZdaServer::ZdaServer() = default;

ZdaServer::ZdaServer(bool changed, bool deleted, std::string uuid, bool automaticStart,
                     bool activate, bool history, std::string type, std::string logicalName,
                     std::string accessMode, std::string interpreterName,
                     int monitorMessageLevels, std::string serverMessageLanguage,
                     int logFileMessageLevels, ZdaPhysicalArchive* physicalArchive,
                     std::string role)
    : ZdaArchiveBase(changed, deleted), uuid_(std::move(uuid)), automaticStart_(automaticStart),
      activate_(activate), history_(history), type_(std::move(type)), role_(std::move(role)),
      logicalName_(std::move(logicalName)), accessMode_(std::move(accessMode)),
      interpreterName_(std::move(interpreterName)), monitorMessageLevels_(monitorMessageLevels),
      serverMessageLanguage_(std::move(serverMessageLanguage)),
      logFileMessageLevels_(logFileMessageLevels), physicalArchive_(physicalArchive)
{
}

ZdaServer::ZdaServer(const ZdaServer& other) : ZdaServer()
{
    *this = other;
}

ZdaServer::~ZdaServer() = default;

ZdaServer& ZdaServer::operator=(const ZdaServer& other)
{
    if (this == &other)
        return *this;
    ZdaArchiveBase::operator=(other);
    setUuid(other.uuid_);
    setAutomaticStart(other.automaticStart_);
    setActivate(other.activate_);
    setHistory(other.history_);
    setType(other.type_);
    setRole(other.role_);
    setLogicalName(other.logicalName_);
    setAccessMode(other.accessMode_);
    setInterpreterName(other.interpreterName_);
    setMonitorMessageLevels(other.monitorMessageLevels_);
    setServerMessageLanguage(other.serverMessageLanguage_);
    setLogFileMessageLevels(other.logFileMessageLevels_);
    const ZdaPhysicalArchive* archive = other.getPhysicalArchive();
    setPhysicalArchive(archive != nullptr ? archive->clone() : nullptr);
    clearDcfConnections();
    zsAddClones(other.connections_.items(),
                [this](ZdaDcfConnection* connection) { addDcfConnection(connection); });
    return *this;
}

bool ZdaServer::equal(const ZdaServer& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaArchiveBase::equal(other))
        return false;
    if (uuid_ != other.uuid_ || automaticStart_ != other.automaticStart_ ||
        activate_ != other.activate_ || history_ != other.history_ || type_ != other.type_ ||
        logicalName_ != other.logicalName_ || accessMode_ != other.accessMode_ ||
        interpreterName_ != other.interpreterName_ ||
        monitorMessageLevels_ != other.monitorMessageLevels_ ||
        serverMessageLanguage_ != other.serverMessageLanguage_ ||
        logFileMessageLevels_ != other.logFileMessageLevels_)
        return false;
    return zsEqualPtr(getPhysicalArchive(), other.getPhysicalArchive(),
                      [](const ZdaPhysicalArchive& a, const ZdaPhysicalArchive& b) {
                          return a.equal(b);
                      });
}

void ZdaServer::setPhysicalArchive(ZdaPhysicalArchive* archive)
{
    if (archive == physicalArchive_.get())
        return;
    physicalArchive_.set(archive);
    setChanged(true);
}

int ZdaServer::addDcfConnection(ZdaDcfConnection* connection)
{
    connections_.add(connection);
    setChanged(true);
    return 0;
}

void ZdaServer::clearDcfConnections()
{
    markChangedIf(connections_.markAllDeleted());
}

void ZdaServer::removeDcfConnection(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(connections_.markDeleted(index, includeDeleted));
}

ZdaDcfConnection* ZdaServer::getDcfConnection(std::uint32_t index, bool includeDeleted) const
{
    return connections_.get(index, includeDeleted);
}

int ZdaServer::numDcfConnections(bool includeDeleted) const
{
    return connections_.count(includeDeleted);
}

// ZdaServerSet

ZdaServerSet::ZdaServerSet() = default;

ZdaServerSet::ZdaServerSet(bool changed, bool deleted) : ZdaArchiveBase(changed, deleted) {}

ZdaServerSet::ZdaServerSet(const ZdaServerSet& other) : ZdaServerSet()
{
    *this = other;
}

ZdaServerSet::~ZdaServerSet() = default;

ZdaServerSet& ZdaServerSet::operator=(const ZdaServerSet& other)
{
    if (this == &other)
        return *this;
    ZdaArchiveBase::operator=(other);
    clearServers();
    zsAddClones(other.servers_.items(), [this](ZdaServer* server) { addServer(server); });
    return *this;
}

bool ZdaServerSet::equal(const ZdaServerSet& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdaArchiveBase::equal(other);
}

int ZdaServerSet::addServer(ZdaServer* server)
{
    servers_.add(server);
    setChanged(true);
    return 0;
}

void ZdaServerSet::clearServers()
{
    markChangedIf(servers_.markAllDeleted());
}

void ZdaServerSet::removeServer(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(servers_.markDeleted(index, includeDeleted));
}

ZdaServer* ZdaServerSet::getServer(std::uint32_t index, bool includeDeleted) const
{
    return servers_.get(index, includeDeleted);
}

int ZdaServerSet::numServers(bool includeDeleted) const
{
    return servers_.count(includeDeleted);
}
