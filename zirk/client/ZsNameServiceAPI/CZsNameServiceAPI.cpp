#include "CZsNameServiceAPI.h"

#include <exception>

#include "CZsNameServiceAPI_Callback.h"
#include "NameServiceSettings.h"
#include "ZdaServer.h"
#include "ZqCryptString.h"
#include "ZqRegQuery.h"
#include "ZqServerType.h"

CZsNameServiceAPI::CZsNameServiceAPI(const std::string& host, int port)
{
    Initialize(host, port);
}

CZsNameServiceAPI::CZsNameServiceAPI(const ZdaServer* server)
{
    PrepareInitialization(server);
}

CZsNameServiceAPI::CZsNameServiceAPI(const ZdaServer* server, int& result)
{
    result = PrepareInitialization(server);
}

CZsNameServiceAPI::~CZsNameServiceAPI() = default;  // the callback says goodbye

int CZsNameServiceAPI::Initialize(const std::string& host, int port)
{
    // The identity is a setting that client and name service share; it goes
    // out only in its scrambled form.
    std::string scrambled;
    try {
        ZqCryptString identity;
        identity.SetString(ZqRegQuery().GetNameServiceIdentity());
        scrambled = identity.GetCryptedString();
    } catch (const std::exception&) {
        // A setting that looks scrambled but is not: nothing to present.
        return -1;
    }
    int result = 0;
    m_callback.reset(new CZsNameServiceAPI_Callback(host, port, scrambled, result));
    return result;
}

int CZsNameServiceAPI::PrepareInitialization(const ZdaServer* server)
{
    if (!server)
        return 0;
    const ZdaDcfConnection* first = server->getDcfConnection(0, false);
    if (!first)
        return 0;
    ZqServerType::ZqServerTypeId type = ZqServerType::SrvNone;
    ZqServerType::TypeId(server->getType(), type);
    if (type == ZqServerType::SrvNameServer)
        return Initialize(first->getHostName(), first->getPortNumber());
    // Any other server names its name service in its second connection.
    const ZdaDcfConnection* nameService = server->getDcfConnection(1, false);
    if (!nameService)
        return 0;
    return Initialize(nameService->getHostName(), nameService->getPortNumber());
}

bool CZsNameServiceAPI::isConnected()
{
    return m_callback && m_callback->isConnected();
}

int CZsNameServiceAPI::getAddressOfServer(const std::string& name, std::string& host, int& port)
{
    if (!isConnected())
        return -1;
    return m_callback->getAddressOfServer(name, host, port);
}

int CZsNameServiceAPI::getAllExistingServers(std::list<std::string>* list)
{
    if (!isConnected())
        return -1;
    return m_callback->getAllExistingServers(list);
}

int CZsNameServiceAPI::getProcessId()
{
    if (!isConnected())
        return -2;
    return m_callback->getProcessId();
}

int CZsNameServiceAPI::informServerExistence(const std::string& name, int port)
{
    std::string machine = zsns::machineName();
    if (machine.empty()) {
        std::string address;
        CZsClientCommunication::GetHostInfo(machine, address);
    }
    if (!isConnected())
        return -1;
    std::string host, address;
    if (!CZsClientCommunication::GetHostInfo(host, address))
        return -1;
    if (m_callback->send(CZsNameServiceAPI_Callback::kInformServerExistence) != 0 ||
        m_callback->send(name) != 0 || m_callback->send(machine) != 0 || m_callback->send(port) != 0)
        return -1;
    return 0;
}

int CZsNameServiceAPI::informServerStop(const std::string& name)
{
    if (!isConnected())
        return -1;
    if (m_callback->send(CZsNameServiceAPI_Callback::kInformServerStop) != 0 || m_callback->send(name) != 0)
        return -1;
    return 0;
}

int CZsNameServiceAPI::stopNameService()
{
    if (!isConnected() || m_callback->send(CZsNameServiceAPI_Callback::kStopNameService) != 0)
        return -1;
    return 0;
}

int CZsNameServiceAPI::ResendServiceMessages()
{
    if (!isConnected())
        return -1;
    return m_callback->send(CZsNameServiceAPI_Callback::kResendServiceMessages);
}

void CZsNameServiceAPI::Abort()
{
    if (m_callback)
        m_callback->Abort();
}
