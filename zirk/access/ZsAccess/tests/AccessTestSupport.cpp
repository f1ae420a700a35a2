#include "AccessTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "Folders.h"
#include "RegStore.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiShape.h"
#include "ZdiSurface.h"
#include "ZdiTransaction.h"
#include "ZqStringConvert.h"
#include "ZsClientUI.h"

namespace accesstest {

namespace {

// Every test program runs on a registry of its own, so that no setting of
// the machine's user (a diagnostics dialog, say) reaches the tests.
class OwnRegistry : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder_ = plat::makeTempFolder("zsaccess-reg-");
        setenv("ZS_REGISTRY_DIR", folder_.c_str(), 1);
        plat::RegStore::instance().reload();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new OwnRegistry);

}  // namespace

void setDiagnostics(const std::string& name, const std::string& value)
{
    ASSERT_TRUE(plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser,
                                                    u"SOFTWARE\\Ovrind as\\ZIRK\\Diagnostics", convert_string(name),
                                                    plat::RegValue::string(convert_string(value))));
}

ModelServer::ModelServer(const std::string& script) : folder_(plat::makeTempFolder("zsaccess-peer-"))
{
    zstest::TestPeer::Options options;
    options.args = {"--objstream=" ZS_OBJSTREAM, "--keep=" + folder_.string(), "--timeout=300"};
    options.serveUntilFinish = true;
    peer_ = std::make_unique<zstest::TestPeer>(script, "modelserver", options);
}

ModelServer::~ModelServer()
{
    peer_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> ModelServer::finish()
{
    return peer_->finish(60000);
}

std::unique_ptr<ZdaServer> server(const std::string& label, const std::string& type, const std::string& uuid,
                                  int nameServicePort)
{
    auto made = std::make_unique<ZdaServer>();
    made->setLogicalName("Firma~Avd~" + label);
    made->setType(type);
    made->setUuid(uuid);
    made->addDcfConnection(new ZdaDcfConnection());
    made->addDcfConnection(new ZdaDcfConnection(false, false, "127.0.0.1", nameServicePort));
    return made;
}

std::unique_ptr<ZdiGeodataRequest> geodataRequest()
{
    auto* query = new ZdiQuery(nullptr, new ZdiUserReferenceSystem(25832));
    query->addExtent(static_cast<std::uint32_t>(-9034));
    query->addExtent(static_cast<std::uint32_t>(-9018));
    auto* rectangle = new ZdiRectangle();
    rectangle->setLowerLeft(new ZdiPosition2D(100, 200));
    rectangle->setUpperRight(new ZdiPosition2D(300, 400));
    auto* surface = new ZdiGeometrySurface();
    surface->setShape(rectangle);
    query->addSpatial(surface);
    return std::make_unique<ZdiGeodataRequest>(true, query);
}

Edits editSequence()
{
    Edits edits;
    edits.set = std::make_unique<ZdiGeodataSet>();
    edits.sequence = std::make_unique<ZdiActionSequence>(edits.set.get());
    auto* created = new ZdiFeature();
    created->setPersistentID(11);
    edits.set->addComposite(created);
    auto* changed = new ZdiFeature();
    changed->setPersistentID(12);
    edits.set->addComposite(changed);
    auto* create = new ZdiCreate(false, edits.set.get());
    create->addFeature(created);
    auto* replace = new ZdiReplace(false, edits.set.get());
    replace->addFeature(changed);
    edits.sequence->addAction(create);
    edits.sequence->addAction(replace);
    return edits;
}

std::unique_ptr<ZdiActionSequence> unlockAndCommit(const std::vector<std::int64_t>& keys)
{
    auto sequence = std::make_unique<ZdiActionSequence>();
    for (std::int64_t key : keys) {
        auto* unlock = new ZdiUnlock();
        unlock->setUnlockKey(key);
        sequence->addAction(unlock);
    }
    sequence->addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    return sequence;
}

std::string messageOf(unsigned int id)
{
    std::unique_ptr<ZdiErrorResult> expected(UI_CreateErrorResult(id));
    return expected->getErrorMsg();
}

std::string textOf(ZdiErrorResult* result)
{
    std::unique_ptr<ZdiErrorResult> owned(result);
    return owned ? owned->getErrorMsg() : "null";
}

std::vector<std::string> recordsOf(const std::vector<std::string>& records, const std::string& kind)
{
    std::vector<std::string> out;
    for (const std::string& line : records)
        if (line.rfind(kind + " ", 0) == 0 || line == kind)
            out.push_back(line);
    return out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "  [" + line + "]\n";
    return out;
}

bool RecordingProgress::SetTransactionFinished(ZdiSingleTransaction* transaction)
{
    transactions.emplace_back(transaction);
    return next_ < answers_.size() ? answers_[next_++] : false;
}

std::string featureIds(const ZdiSingleTransaction& transaction)
{
    auto* result = dynamic_cast<const ZdiGeodataResult*>(transaction.getResult());
    if (result == nullptr || result->getGeodataSet() == nullptr)
        return "none";
    std::string out;
    const ZdiGeodataSet* set = result->getGeodataSet();
    for (int i = 0; i < set->numComposites(); ++i) {
        if (!out.empty())
            out += ",";
        auto* feature = dynamic_cast<const ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        out += feature != nullptr ? std::to_string(feature->getPersistentID()) : "?";
    }
    return out;
}

}  // namespace accesstest
