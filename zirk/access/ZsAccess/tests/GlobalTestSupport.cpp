/*
 * Builds the inputs of the global query and update tests and reads back what came of them. A test
 * starts a model server from the common script, hands the server's port to the task builder and
 * the archive names to the edits, and runs the access object on both. Archive names must come from
 * the same label, uuid and port in the task and in the edits, since the name is what ties an edit
 * to its archive. Reading the final states ends the server, so it comes after the last call under
 * test. The edits own their geodata sets and transactions and must outlive the update that uses
 * them.
 */
#include "GlobalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CZsAccess.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiShape.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"

namespace accesstest {

// Every line ends with a line break, so a test can append its own script lines directly.
const char* const kGlobalServers =
    "user ola hemmelig\n"
    "server a ARCHIVE uuid-a\n"
    "server b ARCHIVE uuid-b\n"
    "server c ARCHIVE uuid-c\n"
    "stateful a\n"
    "stateful b\n"
    "stateful c\n";

// The archives keep the order of the list, and an archive may be listed twice to be asked twice. A
// null task query leaves the task without a limit of its own.
std::unique_ptr<ZdpSingleTask> globalTask(const std::vector<GlobalArchive>& archives, int port, ZdiQuery* taskQuery)
{
    auto task = std::make_unique<ZdpSingleTask>();
    task->setName("Oppdrag");
    auto* mode = new ZdaAccessMode();
    mode->setMode(1);
    auto* connection = new ZdpAccessModeConnection();
    connection->setAccessMode(mode);
    connection->setQuery(taskQuery);
    for (const GlobalArchive& archive : archives) {
        const std::string name = serverName(archive.label, "ARCHIVE", archive.uuid, port);
        // This kind of entry gets a name but no access code, so there is nothing to log on with.
        if (!archive.available) {
            auto* plain = new ZdaComposedArchive();
            plain->setName(name);
            connection->addArchive(plain);
            continue;
        }
        auto* available = new ZdaAvailableArchive();
        available->setName(name);
        available->addPermission(new ZdaAccessCode(false, false, archive.code, nullptr));
        connection->addArchive(available);
    }
    // The archives hang two levels down: the area holds the connection as its one archive, and the
    // connection holds the real ones together with the access mode and the query.
    auto* area = new ZdpTaskAreaOfInterest();
    area->setName("Omraade");
    area->addArchive(connection);
    task->setDefaultAreaOfInterest(area);
    return task;
}

// The first pair is the lower left corner and the second the upper right; they are not sorted
// here. The result is a raw pointer meant to be handed on to globalTask.
ZdiQuery* globalTaskQuery(double x1, double y1, double x2, double y2, int coordinateSystem)
{
    auto* query = new ZdiQuery();
    auto* rectangle = new ZdiRectangle();
    rectangle->setLowerLeft(new ZdiPosition2D(x1, y1));
    rectangle->setUpperRight(new ZdiPosition2D(x2, y2));
    query->addSpatial(
        new ZdiGeometrySurface(nullptr, new ZdiCoordinateReferenceSystem(coordinateSystem), rectangle));
    return query;
}

GlobalEdits::GlobalEdits() : transaction(std::make_unique<ZdiComplexTransaction>()) {}

GlobalEdits::~GlobalEdits()
{
    // The single transactions go first, while the complex one can still list them. The geodata
    // sets are a member and die after this body, so the sets that the action sequences were built
    // on outlive the sequences.
    for (int i = 0; i < transaction->numSingleTransactions(); ++i)
        delete transaction->getSingleTransaction(static_cast<std::uint32_t>(i));
    transaction.reset();
}

// Each call appends one single transaction with a set of its own, so the first add is found at
// index 0, the second at index 1.
void GlobalEdits::add(const std::string& archiveName, std::int64_t id, const std::vector<std::int64_t>& keys,
                      bool create)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    set->setSpatialReferenceSystem(new ZdiCoordinateReferenceSystem(25832));
    auto* feature = new ZdiFeature();
    feature->setPersistentID(id);
    auto* point = new ZdiSinglePoint();
    point->setPosition(new ZdiPosition2D(x, y));
    feature->addSpatial(point);
    set->addComposite(feature);
    // Each key gets a meta feature of its own, with the attribute name that portionKeys looks for.
    // Keys have to fit in 32 bits because of the cast.
    for (std::int64_t key : keys) {
        auto* meta = new ZdiFeature();
        meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<std::int32_t>(key)));
        set->addMetaObject(meta);
    }
    // The sequence is given a plain pointer. Moving the unique_ptr into sets at the end does not
    // move the set itself, so the pointer stays valid.
    auto* sequence = new ZdiActionSequence(set.get());
    if (create) {
        auto* action = new ZdiCreate(false, nullptr);
        // The action names the same feature object that the set already holds, not a second one.
        action->addFeature(feature);
        sequence->addAction(action);
    }
    auto* single = new ZdiSingleTransaction();
    single->setArchiveName(archiveName);
    single->setActionSequence(sequence);
    transaction->addSingleTransaction(single);
    sets.push_back(std::move(set));
}

// Ends the server. A test that needs other records as well calls finish itself and filters its
// result.
std::vector<std::string> globalStates(ModelServer& peer)
{
    return recordsOf(peer.finish(), "state");
}

// With "Create(ids=11)" for a, the first line reads "state archive=a committed=Create(ids=11)
// pending= locks=". Pending edits and locks are expected empty for all three in any case.
std::vector<std::string> globalEmptyStates(const std::string& committedA, const std::string& committedB,
                                           const std::string& committedC)
{
    return {"state archive=a committed=" + committedA + " pending= locks=",
            "state archive=b committed=" + committedB + " pending= locks=",
            "state archive=c committed=" + committedC + " pending= locks="};
}

std::string globalQuerySent(const std::vector<std::string>& records)
{
    // rfind with position 0 matches only at the start of the line. The summary is cut from the
    // word GeodataRequest on, which a matching line must contain.
    for (const std::string& line : records)
        if (line.rfind("upload a 8822 ", 0) == 0)
            return line.substr(line.find("GeodataRequest"));
    return "none";
}

void globalLogOnToPortal(CZsAccess& access, int nameServicePort)
{
    TempFolder folder;
    const std::filesystem::path list = folder.path / "ZsServerList.xml";
    writeServerList(list, {{"Firma~Avd~navn|NAME_SERVER|ns1|127.0.0.1|" + std::to_string(nameServicePort),
                            "127.0.0.1", nameServicePort}});
    ASSERT_EQ(textOf(access.readPortalsFromNameservers(list.string(), true)), "null");
    ZdcNameObject* listed = nullptr;
    access.getPortal(0, &listed);
    // The caller owns the name object that getPortal hands out, also when a check below ends the
    // function early.
    std::unique_ptr<ZdcNameObject> portal(listed);
    ASSERT_NE(portal, nullptr);
    ASSERT_EQ(textOf(access.logOnToPortal(portal.get(), "nor", "ola", "hemmelig")), "null");
}

ZaKindOfProgressAction LockedProgress::SetRequestProgressState(std::string text, ZaKindOfProgress kind)
{
    // Reports may come from several threads at once, and an unguarded push_back would corrupt the
    // vector.
    const std::lock_guard lock(mutex_);
    states.push_back(std::to_string(static_cast<int>(kind)) + " " + text);
    return ZaKindOfProgressAction::Continue;
}

bool LockedProgress::SetTransactionFinished(ZdiSingleTransaction* transaction)
{
    const std::lock_guard lock(mutex_);
    // The transaction is owned by this object from here on and is freed with it.
    transactions.emplace_back(transaction);
    return false;
}

void ComplexFree::operator()(ZdiComplexTransaction* complex) const
{
    // The order matters: the singles are freed through the list, the list is emptied so that no
    // freed pointer remains in it, and only then is the complex transaction deleted.
    for (int i = 0; i < complex->numSingleTransactions(); ++i)
        zsaccess::TransactionDeleter()(complex->getSingleTransaction(static_cast<std::uint32_t>(i)));
    complex->clearSingleTransactions();
    delete complex;
}

std::vector<std::int64_t> portionKeys(const std::vector<zsaccess::TransactionPtr>& transactions,
                                      const std::string& archiveName)
{
    std::vector<std::int64_t> keys;
    for (const auto& transaction : transactions) {
        if (!archiveName.empty() && transaction->getArchiveName() != archiveName)
            continue;
        // A missing result and a result of another type both give null here, and the transaction
        // is then passed over.
        auto* result = dynamic_cast<const ZdiGeodataResult*>(transaction->getResult());
        const ZdiGeodataSet* set = result != nullptr ? result->getGeodataSet() : nullptr;
        for (int i = 0; set != nullptr && i < set->numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
            for (int j = 0; j < meta->numAttributes(); ++j) {
                auto* key = dynamic_cast<const ZdiIntegerAttribute*>(meta->getAttribute(static_cast<std::uint32_t>(j)));
                // The linear search keeps the order of first appearance: 100, 200, 100 gives 100,
                // 200.
                if (key != nullptr && key->getName() == "UnLockKey" &&
                    std::find(keys.begin(), keys.end(), key->getValue()) == keys.end())
                    keys.push_back(key->getValue());
            }
        }
    }
    return keys;
}

}  // namespace accesstest
