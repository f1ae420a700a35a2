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

class ZdaServer;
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
    explicit ModelServer(const std::string& script);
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

// The text of message id as an error result carries it.
std::string messageOf(unsigned int id);
// The message of a result (which is freed), or "null".
std::string textOf(ZdiErrorResult* result);

// The records of one kind (the first word), in order.
std::vector<std::string> recordsOf(const std::vector<std::string>& records, const std::string& kind);
std::string joined(const std::vector<std::string>& lines);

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
