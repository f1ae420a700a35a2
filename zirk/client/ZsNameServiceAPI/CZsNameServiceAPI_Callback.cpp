#include "CZsNameServiceAPI_Callback.h"

#include "NameServiceSettings.h"
#include "ZqServerName.h"

CZsNameServiceAPI_Callback::CZsNameServiceAPI_Callback(const std::string& host, int port,
                                                       const std::string& identity, int& result)
{
    // The limits must be in place before connecting.
    SetSettings(zsns::linkSettings());
    result = Connect(host, port, identity);
}

CZsNameServiceAPI_Callback::~CZsNameServiceAPI_Callback() = default;

int CZsNameServiceAPI_Callback::getAddressOfServer(const std::string& name, std::string& host, int& port)
{
    // A composite name is looked up by its UUID; anything else as it stands.
    std::string wanted = name;
    std::string logicalName, serverType, uuid, nameServiceIP;
    int32_t nameServicePort = 0;
    if (ZqServerName::Decompose(name, logicalName, serverType, uuid, nameServiceIP, nameServicePort) &&
        !uuid.empty())
        wanted = uuid;

    // Nothing from an earlier request may pass for this answer.
    m_result = 0;
    m_address.clear();
    m_value = 0;
    m_valueArrived = false;
    m_state = AddressOrCode;
    if (send(kGetAddressOfServer) == 0)
        send(wanted);
    m_state = Idle;

    host.clear();
    port = 0;
    if (m_result != 0)
        return m_result;
    // Without a host and a port the request failed, whatever the replies said.
    if (!m_valueArrived)
        return -9;
    host = m_address;
    port = m_value;
    return 0;
}

int CZsNameServiceAPI_Callback::getAllExistingServers(std::list<std::string>* names)
{
    if (!names)
        return -1;
    const std::size_t before = names->size();
    m_list = names;
    m_result = 0;
    m_count = 0;
    m_state = ServerCount;
    const int rc = send(kGetAllExistingServers);
    m_state = Idle;
    m_list = nullptr;
    if (rc != 0) {
        // Part of a list would pass for all servers.
        names->resize(before);
        return -9;
    }
    return 0;
}

int CZsNameServiceAPI_Callback::getProcessId()
{
    m_result = 0;
    m_value = 0;
    m_valueArrived = false;
    m_state = ProcessId;
    const int rc = send(kGetProcessId);
    m_state = Idle;
    if (rc != 0)
        return -9;
    if (m_result != 0 || !m_valueArrived)
        return -1;
    return m_value;
}

void CZsNameServiceAPI_Callback::onReceive(int value)
{
    switch (m_state) {
    case AddressOrCode:
        m_result = value;
        m_state = Idle;
        break;
    case Port:
        m_state = Idle;
        m_value = value;
        m_valueArrived = true;
        break;
    case ServerCount:
        m_count = value;
        m_state = ServerNames;
        break;
    case ProcessId:
        m_value = value;
        m_valueArrived = true;
        break;
    default:
        break;
    }
}

void CZsNameServiceAPI_Callback::onReceive(std::string& text)
{
    switch (m_state) {
    case AddressOrCode:
        m_address = text;
        m_state = Port;
        break;
    case ServerNames:
        m_list->push_back(text);
        break;
    default:
        break;
    }
}
