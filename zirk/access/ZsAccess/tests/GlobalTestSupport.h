#pragma once
// What the tests of the global geodata query and update share: a task whose
// area reaches archives of the loopback model server, edits per archive with
// their lock keys, and readers of what the server recorded.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AccessTestSupport.h"

class CZsAccess;
class ZdiComplexTransaction;
class ZdiGeodataSet;
class ZdiQuery;
class ZdpSingleTask;

namespace accesstest {

struct GlobalArchive {
    std::string label, uuid;
    // The access code the task gives for it.
    std::string code = "hemmelig";
    // False: a plain archive, which no log-on reaches.
    bool available = true;
};

// A task whose area reaches the archives (access mode 1) on the loopback
// servers; the task query, when given, goes with its connection.
std::unique_ptr<ZdpSingleTask> globalTask(const std::vector<GlobalArchive>& archives, int port,
                                          ZdiQuery* taskQuery = nullptr);

// A task query limited to the rectangle, in the coordinate system.
ZdiQuery* globalTaskQuery(double x1, double y1, double x2, double y2, int coordinateSystem = 25832);

// Edits for each archive: a create of feature id (a point at x,y) and the
// lock keys as meta features of the set.
struct GlobalEdits {
    GlobalEdits();
    ~GlobalEdits();
    GlobalEdits(const GlobalEdits&) = delete;
    GlobalEdits& operator=(const GlobalEdits&) = delete;

    // Without create, the sequence carries no edit: only the set with its keys.
    void add(const std::string& archiveName, std::int64_t id, const std::vector<std::int64_t>& keys,
             bool create = true);

    std::vector<std::unique_ptr<ZdiGeodataSet>> sets;
    std::unique_ptr<ZdiComplexTransaction> transaction;
    // Where the next features added lie.
    double x = 50, y = 50;
};

// Three stateful archive servers a, b and c of user ola.
extern const char* const kGlobalServers;

// The final state lines of the server (which is ended).
std::vector<std::string> globalStates(ModelServer& peer);
// The states of archives a, b and c holding nothing (committed as given).
std::vector<std::string> globalEmptyStates(const std::string& committedA = "", const std::string& committedB = "",
                                           const std::string& committedC = "");
// The upload summary of the first query that server a got, or "none".
std::string globalQuerySent(const std::vector<std::string>& records);

// Logs the access object on to the portal that the loopback server's name
// service lists, as user ola.
void globalLogOnToPortal(CZsAccess& access, int nameServicePort);

// A callback for several threads at once: it keeps the states it is told
// ("KIND NAME") and the transactions it is handed.
class LockedProgress : public ClientProgressInfo {
public:
    ~LockedProgress() = default;
    ZaKindOfProgressAction SetRequestProgressState(std::string text, ZaKindOfProgress kind) override;
    bool SetTransactionFinished(ZdiSingleTransaction* transaction) override;

    std::vector<std::string> states;
    std::vector<zsaccess::TransactionPtr> transactions;

private:
    std::mutex mutex_;
};

// A complex transaction freed with its single transactions.
struct ComplexFree {
    void operator()(ZdiComplexTransaction* complex) const;
};
using ComplexPtr = std::unique_ptr<ZdiComplexTransaction, ComplexFree>;

// The "UnLockKey" values of the transactions' geodata, once each in the order
// met; only of those of that archive when a name is given.
std::vector<std::int64_t> portionKeys(const std::vector<zsaccess::TransactionPtr>& transactions,
                                      const std::string& archiveName = "");

}  // namespace accesstest
