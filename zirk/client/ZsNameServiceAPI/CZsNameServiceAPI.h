#pragma once
// The client of the name service, the directory where model servers announce
// themselves and where clients look up where a server runs.
//
// A facade connects in its constructor only; a lost connection needs a new
// facade. Results: 0 success, -1 not connected (getProcessId: -2), -9 the
// request or its reply failed, or a code of the name service's own. One thread
// uses a facade at a time; Abort may come from any thread.
#include <list>
#include <memory>
#include <string>

#include "ZsNameServiceAPI_export.h"

class CZsNameServiceAPI_Callback;
class ZdaServer;

class ZSNAMESERVICEAPI_EXPORT CZsNameServiceAPI {
public:
    // Connects to the name service at host and port.
    CZsNameServiceAPI(const std::string& host, int port);
    // Connects to the name service of a server: the server's first connection
    // for a server of type "NAME_SERVER", else its second one (connections
    // marked deleted do not count). Without that connection the facade stays
    // unconnected and result is 0; otherwise result is 0 when connected, -5
    // for a name service of another communication version, -1 when it could
    // not be reached.
    explicit CZsNameServiceAPI(const ZdaServer* server);
    CZsNameServiceAPI(const ZdaServer* server, int& result);
    ~CZsNameServiceAPI();
    CZsNameServiceAPI(const CZsNameServiceAPI&) = delete;
    CZsNameServiceAPI& operator=(const CZsNameServiceAPI&) = delete;

    bool isConnected();

    // Where a server runs, by its composite name or bare UUID: 0 with host and
    // port; else the name service's code (999: the server is not running) or
    // -9, with an empty host and port 0.
    int getAddressOfServer(const std::string& name, std::string& host, int& port);
    // Appends the composite names of all servers to the caller's list (what it
    // holds stays). -9 when the reply failed; the list is then as it was.
    int getAllExistingServers(std::list<std::string>* list);
    // The name service's process id; -2 when not connected, -9 when the reply
    // failed, -1 when it held no number.
    int getProcessId();

    // Announces a server of this machine (the machine's "Machinename" setting,
    // else the local host name) at the port.
    int informServerExistence(const std::string& name, int port);
    int informServerStop(const std::string& name);
    int stopNameService();
    // 0, -9 when the reply failed.
    int ResendServiceMessages();

    // Ends a waiting request from another thread (for shutdown); the facade
    // can do nothing more afterwards.
    void Abort();

private:
    int Initialize(const std::string& host, int port);
    int PrepareInitialization(const ZdaServer* server);

    std::unique_ptr<CZsNameServiceAPI_Callback> m_callback;
};
