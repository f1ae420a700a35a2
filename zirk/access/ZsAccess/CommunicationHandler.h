#pragma once
// One connection of the access library to one model server: the link, the
// server logged on to, the access ticket and the addresses that the name
// service gave. On the link it offers the requests of the library; every
// model object goes as a file, and a request blocks its caller until the
// server's end marker. No thread, no lock: one request at a time.
//
// Parts: CommunicationHandler.cpp (queries, actions, names, tickets),
// CommunicationHandler_LogOn.cpp, CommunicationHandler_PrivateArchive.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CZsClientCommunicationThread;
class ZdaPrivateArchive;
class ZdaServer;
class ZdaTicket;
class ZdiActionSequence;
class ZdiConflictSet;
class ZdiErrorResult;
class ZdiRequest;
class ZdiResult;
class ZinternalAccessImplGeodataPortion;

namespace zsaccess {
class ExchangeFile;
}

class CommunicationHandler {
public:
    static constexpr int kPortal = 0;
    static constexpr int kArchive = 1;

    // Request codes.
    static constexpr int kQueryRequest = 8822;
    static constexpr int kActionRequest = 8823;
    static constexpr int kPrivateArchiveQuery = 8824;
    static constexpr int kPrivateArchiveUpdate = 8825;

    // Ticket classes (class codes of the ticket model).
    static constexpr std::int64_t kPortalAccessTicket = 63641632047315;
    static constexpr std::int64_t kManagerTicket = 63641632178249;
    static constexpr std::int64_t kServerAccessTicket = 63665264657231;

    struct ServerAddress {
        std::string host;
        int port = -1;
    };

    explicit CommunicationHandler(int kind);
    // Disconnects the link if there is one; the server stays its owner's.
    ~CommunicationHandler();
    CommunicationHandler(const CommunicationHandler&) = delete;
    CommunicationHandler& operator=(const CommunicationHandler&) = delete;

    // Sends a request (8822) and returns the answer, which the caller owns
    // (null when the answer is not a result). With a receiver, geodata
    // portions go to it as they come; without one they are joined into the
    // answer's geodata set.
    ZdiResult* HandleQuery(ZdiRequest* request, ZinternalAccessImplGeodataPortion* receiver);
    // Sends an action sequence (8823) and returns the answer's conflict set,
    // which the caller owns (null when the answer held none).
    ZdiConflictSet* HandleAction(ZdiActionSequence* sequence);

    // Makes a new link and logs on with a ticket of the class; null on
    // success, else a new error result. The server stays the caller's; the
    // handler keeps a copy of it for the names it gives.
    ZdiErrorResult* logOn(std::int64_t ticketClass, ZdaServer* server, std::string userName, std::string secret,
                          std::string language, std::string portalId);

    // The private archive of the server (8824) and its update (8825): the
    // server's result code, or -1 when the exchange did not run. The
    // out-parameters receive new objects (those held before are freed).
    int privateArchiveQuery(ZdaPrivateArchive** archive, ZdiConflictSet** conflicts);
    int privateArchiveUpdate(ZdaPrivateArchive* archive, ZdiConflictSet** conflicts);

    // The composed name of the server of the last log-on (host and port of
    // its last connection).
    std::string getServerName() const;
    // Its uuid; empty without a server.
    std::string getServerUuid() const;
    bool isConnected() const;
    // Closes the connection; the link object stays until the next request
    // or log-on replaces it.
    void disconnect();
    // The access mode of the handler's server-access ticket (made when
    // missing).
    void setAccessMode(int mode);
    // The handler's ticket, made of the named class when there is none yet;
    // null when there is none and the class names no ticket.
    ZdaTicket* ticketFor(std::int64_t classCode);

    int kind() const { return m_kind; }
    ZdaTicket* ticket() const { return m_pTicket.get(); }
    // The link, for its owner's diagnostics and tests; null without one.
    CZsClientCommunicationThread* link() const { return m_pCommunication.get(); }

private:
    void dropLink();
    bool linkUp() const;
    // The request code, then the file, then the server's answer: 0, or -9
    // when any of it failed. The file is deleted once sent, or, with
    // keepUntilAnswered, once the answer is read.
    int sendWithFile(int code, zsaccess::ExchangeFile& file, bool keepUntilAnswered);

    int m_kind;
    std::unique_ptr<CZsClientCommunicationThread> m_pCommunication;
    std::unique_ptr<ZdaServer> m_pServer;  // a copy of the server of the last log-on
    std::unique_ptr<ZdaTicket> m_pTicket;
    std::map<std::string, ServerAddress> m_addressCache;  // by server uuid
};
