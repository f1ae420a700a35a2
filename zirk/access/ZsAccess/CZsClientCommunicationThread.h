#pragma once
// The link of one CommunicationHandler: the client message layer with receive
// hooks that keep what the server sends back while a request runs. It starts
// no thread (the name is the system's); hooks run on the caller's thread
// inside send(int) and getResult.
//
// Everything the link holds is its own until taken; what is not taken is
// freed by clearReply (the first step of every request) or with the link.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CZsClientCommunication.h"
#include "ReceivedObjects.h"

class ZdaPrivateArchive;
class ZdiConflictSet;
class ZinternalAccessImplGeodataPortion;

class CZsClientCommunicationThread : public CZsClientCommunication {
public:
    // Reply kinds: what the next file messages hold.
    static constexpr int kAnswerFile = 8822;
    static constexpr int kPrivateArchiveFile = 8824;
    static constexpr int kPortionFiles = 8922;

    // Connects and presents the identity (already scrambled); status as the
    // base's: 0, -1, or -5 for another communication version.
    CZsClientCommunicationThread(const std::string& host, int port, const std::string& identity, int& status);
    ~CZsClientCommunicationThread() override;

    // Frees what the last request left and starts a new one: no reply kind,
    // result code 0, no receiver, verdict 0, portions counted from 1.
    void clearReply();

    ZdiQueryBase* getReceived() const { return m_pReceived.get(); }
    zsaccess::ReceivedPtr takeReceived();
    // Frees the object held and keeps the new one.
    void setReceived(ZdiQueryBase* object);
    // The sets of the portions that came without a receiver, in order.
    std::vector<zsaccess::GeodataSetPtr> takeGeodataSets();
    std::unique_ptr<ZdaPrivateArchive> takePrivateArchive();
    // Conflicts of the exchange that belong to no received object (a portion
    // that failed without a receiver, a portion dropped after a failed one);
    // null when there are none.
    std::unique_ptr<ZdiConflictSet> takeConflicts();
    // The last integer that was not a reply kind; 0 again afterwards.
    int takeResultCode();

    void setPortionReceiver(ZinternalAccessImplGeodataPortion* receiver) { m_pPortionReceiver = receiver; }
    // The verdict that goes to the server after the next portion.
    int pendingVerdict() const { return m_answer; }

protected:
    using CZsClientCommunication::onReceive;
    void onReceive() override;
    void onReceive(int value) override;
    bool onReceiveFile() override;

private:
    template <class T>
    bool receiveObject(std::unique_ptr<T>& object, const char* middle, std::string& problem);
    bool receiveAnswerFile();
    bool receivePrivateArchiveFile();
    bool receivePortionFile();
    void keepConflicts(std::unique_ptr<ZdiConflictSet> conflicts);

    zsaccess::ReceivedPtr m_pReceived;
    std::vector<zsaccess::GeodataSetPtr> m_geodataSets;
    int32_t m_replyKind = 0;
    int32_t m_answer = 0;
    int32_t m_resultCode = 0;
    std::unique_ptr<ZdaPrivateArchive> m_pPrivateArchive;
    ZinternalAccessImplGeodataPortion* m_pPortionReceiver = nullptr;  // the running query's
    std::unique_ptr<ZdiConflictSet> m_pConflicts;
    int m_portion = 0;  // portions of this request so far
};
