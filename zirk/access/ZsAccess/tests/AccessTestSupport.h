#pragma once
// What the access library's tests share: a registry of their own, the
// loopback model server, servers and requests to send, and a progress
// callback that records what it is handed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClientProgressInfo.h"
#include "ReceivedObjects.h"
#include "TestPeer.h"

class CZsAccess;
class CZsAccessImpl;
class ZdaServer;
class ZdcNameObject;
class ZdiActionSequence;
class ZdiErrorResult;
class ZdiGeodataSet;
class ZdiGeodataRequest;
class ZdiSingleTransaction;

namespace accesstest {

// A value of the client's Diagnostics section, in the test's own registry.
void setDiagnostics(const std::string& name, const std::string& value);

// The loopback model server (zs_peer.py, role "modelserver"). The script's
// lines are its settings; uploads are kept in a folder of the test's own.
class ModelServer {
public:
    // args: more arguments for the peer, such as "--port=N".
    explicit ModelServer(const std::string& script, std::vector<std::string> args = {});
    ~ModelServer();
    ModelServer(const ModelServer&) = delete;
    ModelServer& operator=(const ModelServer&) = delete;

    // The port of its name service.
    int port() const { return peer_->port(); }
    // Ends it and returns its records.
    std::vector<std::string> finish();
    // Where upload NAME (as in its records) is kept.
    std::filesystem::path upload(const std::string& name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<zstest::TestPeer> peer_;
};

// A server as the access object builds one for a log-on: the logical name
// "Firma~Avd~<label>", the type and uuid, an empty first connection and the
// name service at 127.0.0.1:nameServicePort as the second.
std::unique_ptr<ZdaServer> server(const std::string& label, const std::string& type, const std::string& uuid,
                                  int nameServicePort);

// A geodata request: read-only, extents -9034 and -9018, a rectangle
// surface and the coordinate system 25832.
std::unique_ptr<ZdiGeodataRequest> geodataRequest();
// Create of feature 11 and replace of feature 12; the set holds the features
// that the actions refer to.
struct Edits {
    std::unique_ptr<ZdiGeodataSet> set;
    std::unique_ptr<ZdiActionSequence> sequence;
};
Edits editSequence();
// Unlock of each key, then "Commit".
std::unique_ptr<ZdiActionSequence> unlockAndCommit(const std::vector<std::int64_t>& keys);

// The access object of getZsAccessInstance(2), ended with release().
struct Released {
    void operator()(CZsAccess* access) const;
};
using Access = std::unique_ptr<CZsAccess, Released>;
Access newAccess();
// The object behind the interface, for what only the library sees.
CZsAccessImpl& impl(const Access& access);

// A server-list file of entries (server name, address, port).
struct ListEntry {
    std::string serverName;
    std::string address;
    int port = 0;
};
void writeServerList(const std::filesystem::path& file, const std::vector<ListEntry>& entries);
// The composed name of a server of the loopback model server.
std::string serverName(const std::string& label, const std::string& type, const std::string& uuid,
                       int nameServicePort);

// Stands in for the client log-on dialog while it lives: each call takes the
// next step (an answer, and on 0 the server chosen and what the user typed)
// and is recorded. Past the last step the dialog answers -2.
struct DialogStep {
    // A dialog that ends with answer (-1, -2 or another failure).
    DialogStep(int failure) : answer(failure) {}
    // OK with a server chosen and what the user typed.
    DialogStep(std::string server, std::string ip, int ipPort, std::string userName, std::string secret)
        : serverName(std::move(server)), address(std::move(ip)), port(ipPort), user(std::move(userName)),
          password(std::move(secret))
    {
    }
    int answer = 0;
    std::string serverName;
    std::string address;
    int port = 0;
    std::string user;
    std::string password;
};
struct DialogCall {
    bool showOptions = false;
    int pageFlags = 0, buttonFlags = 0, menuFlags = 0;
    int serverType = 0, managerType = 0;
    std::string preselected, user, password, message;
};
class ClientDialogScript {
public:
    explicit ClientDialogScript(std::vector<DialogStep> steps);
    ~ClientDialogScript();
    ClientDialogScript(const ClientDialogScript&) = delete;
    ClientDialogScript& operator=(const ClientDialogScript&) = delete;

    std::vector<DialogCall> calls;

    // The step of the next call, recorded; for the stand-in dialogs.
    static ClientDialogScript* current;
    const DialogStep& next(DialogCall call);

private:
    std::vector<DialogStep> steps_;
    std::size_t next_ = 0;
    bool manager_ = false;

protected:
    ClientDialogScript(std::vector<DialogStep> steps, bool manager);
};
// The same for the manager log-on dialog.
class ManagerDialogScript : public ClientDialogScript {
public:
    explicit ManagerDialogScript(std::vector<DialogStep> steps) : ClientDialogScript(std::move(steps), true) {}
};
// A new copy of the step's server, or null.
ZdcNameObject* chosenOf(const DialogStep& step);

// Records the wait cursor's calls while it lives ("on", "off").
class WaitRecorder {
public:
    WaitRecorder();
    ~WaitRecorder();
    WaitRecorder(const WaitRecorder&) = delete;
    WaitRecorder& operator=(const WaitRecorder&) = delete;
    static std::vector<std::string> calls;
};

// The text of message id as an error result carries it.
std::string messageOf(unsigned int id);
// The message of a result (which is freed), or "null".
std::string textOf(ZdiErrorResult* result);

// The records of one kind (the first word), in order.
std::vector<std::string> recordsOf(const std::vector<std::string>& records, const std::string& kind);
std::string joined(const std::vector<std::string>& lines);
// The records of what the client did, without those of its links ending.
std::vector<std::string> withoutGoodbyes(const std::vector<std::string>& records);

// A private folder for one test, removed with what it holds.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "zsaccess-test-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

// A progress callback that keeps every transaction it is handed and answers
// with the next of its answers (false when they run out).
class RecordingProgress : public ClientProgressInfo {
public:
    explicit RecordingProgress(std::vector<bool> answers = {}) : answers_(std::move(answers)) {}
    ~RecordingProgress() = default;
    bool SetTransactionFinished(ZdiSingleTransaction* transaction) override;

    std::vector<zsaccess::TransactionPtr> transactions;

private:
    std::vector<bool> answers_;
    std::size_t next_ = 0;
};

// The persistent ids of the features of a transaction's geodata result, as
// "11,12"; "none" without a set.
std::string featureIds(const ZdiSingleTransaction& transaction);

}  // namespace accesstest
