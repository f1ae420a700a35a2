#pragma once
// The connection to the name service. Its receive hooks collect the values of
// the name service's replies; the state says which value is expected next,
// so a value is taken in whichever reply of a command it comes.
//
// Used by CZsNameServiceAPI only; made and freed with the class allocation of
// CZsClientBase.
#include <list>
#include <string>

#include "CZsClientCommunication.h"
#include "ZsNameServiceAPI_export.h"

class ZSNAMESERVICEAPI_EXPORT CZsNameServiceAPI_Callback : public CZsClientCommunication {
public:
    // Commands of the name service.
    static constexpr int kInformServerExistence = 100;
    static constexpr int kInformServerStop = 200;
    static constexpr int kGetAddressOfServer = 300;
    static constexpr int kGetAllExistingServers = 400;
    static constexpr int kStopNameService = 500;
    static constexpr int kResendServiceMessages = 600;
    static constexpr int kGetProcessId = 700;

    // Connects to the name service with the given (scrambled) identity; result
    // as CZsClientCommunication::Connect. Waits for the name service are bounded
    // by the name-service request time limit (setting NAMESERVICE_TIMEOUT_MS).
    CZsNameServiceAPI_Callback(const std::string& host, int port, const std::string& identity, int& result);
    ~CZsNameServiceAPI_Callback() override;
    CZsNameServiceAPI_Callback(const CZsNameServiceAPI_Callback&) = delete;
    CZsNameServiceAPI_Callback& operator=(const CZsNameServiceAPI_Callback&) = delete;

    // Asks where a server runs. The name is a composite server name, of which
    // only the UUID is sent, or a bare UUID. 0 with host and port; the name
    // service's code (999: not running) or -9 (no complete answer) with an empty
    // host and port 0.
    int getAddressOfServer(const std::string& name, std::string& host, int& port);
    // Appends the composite names of all servers to the list; 0. On a failed
    // reply -9, and the list is as it was. A null list: -1, nothing sent.
    int getAllExistingServers(std::list<std::string>* names);
    // The name service's process id; -9 when the reply failed, -1 when it held
    // no number.
    int getProcessId();

protected:
    using CZsClientCommunication::onReceive;
    void onReceive(std::string& text) override;
    void onReceive(int value) override;

private:
    enum State : int {
        Idle = 0,
        AddressOrCode = 300,
        Port = 301,
        ServerCount = 400,
        ServerNames = 401,
        ProcessId = 600,
    };

    int m_result = 0;                        // the name service's code for an address request
    int m_state = Idle;
    std::string m_address;                   // host of an address answer
    int m_value = 0;                         // port of an address answer, or the process id
    std::list<std::string>* m_list = nullptr; // the caller's, while names are collected
    int m_count = 0;                         // number of servers the name service announced
    bool m_valueArrived = false;             // m_value belongs to the running request
};
