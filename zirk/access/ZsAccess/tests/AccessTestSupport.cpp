/*
 * Sets up the surroundings in which tests of the access library run. A registry folder of its own
 * is put in place before the first test, and a peer process driven by a script plays the server.
 * Log-on dialogs are replaced by functions that record each call and answer from the one
 * ClientDialogScript that is current; wait calls go to a static list in the same way. Both kinds
 * of replacement are process-wide and are removed by the destructors, so these objects must not
 * overlap. The remaining functions build requests and turn answers into strings that are easy to
 * compare.
 */
#include "AccessTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "CZsAccess.h"
#include "CZsAccessImpl.h"
#include "Folders.h"
#include "LogOnDialogs.h"
#include "RegStore.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"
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
#include "ZsAccessHooks.h"
#include "ZsClientUI.h"
#include "ZdvNameXMLFile.h"

namespace accesstest {

namespace {

// Every test program runs on a registry of its own, so that no setting of
// the machine's user (a diagnostics dialog, say) reaches the tests.
class OwnRegistry : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The variable must be set before reload(), so that the store is read again with the new
        // folder in force.
        folder_ = plat::makeTempFolder("zsaccess-reg-");
        setenv("ZS_REGISTRY_DIR", folder_.c_str(), 1);
        plat::RegStore::instance().reload();
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The form with an error code does not throw, so a folder that cannot be removed fails no
        // test.
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

// The initialiser registers the environment before main runs, as GoogleTest needs it before
// RUN_ALL_TESTS. GoogleTest owns and deletes the object; the pointer exists only to make the call
// happen.
const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new OwnRegistry);

}  // namespace

void setDiagnostics(const std::string& name, const std::string& value)
{
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks for
    // a fatal failure itself.
    ASSERT_TRUE(plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser,
                                                    u"SOFTWARE\\Ovrind as\\ZIRK\\Diagnostics", convert_string(name),
                                                    plat::RegValue::string(convert_string(value))));
}

ModelServer::ModelServer(const std::string& script, std::vector<std::string> args)
    : folder_(plat::makeTempFolder("zsaccess-peer-"))
{
    zstest::TestPeer::Options options;
    // ZS_OBJSTREAM has to be a string literal, since it is joined to the option text at compile
    // time. The test's own arguments are appended after these.
    options.args = {"--objstream=" ZS_OBJSTREAM, "--keep=" + folder_.string(), "--timeout=300"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.serveUntilFinish = true;
    peer_ = std::make_unique<zstest::TestPeer>(script, "modelserver", options);
}

ModelServer::~ModelServer()
{
    // The peer was told to keep its files in the folder, so it is ended before the folder is
    // removed; left to the member destructors, it would end only afterwards.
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
    // Same "Firma~Avd~" prefix as in serverName(), so that a label gives matching names in both.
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
    // The sequence and its actions point into the set held beside them, so the set must be kept
    // for as long as the sequence is used.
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
    // Keys {5, 7} give three actions: unlock 5, unlock 7, "Commit". An empty list gives the commit
    // alone.
    for (std::int64_t key : keys) {
        auto* unlock = new ZdiUnlock();
        unlock->setUnlockKey(key);
        sequence->addAction(unlock);
    }
    sequence->addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    return sequence;
}

void Released::operator()(CZsAccess* access) const
{
    access->release();
}

Access newAccess()
{
    // 2 is the one version the entry accepts; another number would show its error box and give
    // null.
    return Access(getZsAccessInstance(2));
}

CZsAccessImpl& impl(const Access& access)
{
    // An unchecked cast, valid because getZsAccessInstance makes a CZsAccessImpl; the access must
    // not be null.
    return *static_cast<CZsAccessImpl*>(access.get());
}

void writeServerList(const std::filesystem::path& file, const std::vector<ListEntry>& entries)
{
    ZdcNameObjectSet set;
    for (const ListEntry& e : entries)
        set.addNameObject(new ZdcNameObject(e.serverName, e.address, e.port, ""));
    std::string error;
    ASSERT_TRUE(writeNameXMLFile(file.string(), &set, &error)) << error;
}

std::string serverName(const std::string& label, const std::string& type, const std::string& uuid,
                       int nameServicePort)
{
    return "Firma~Avd~" + label + "|" + type + "|" + uuid + "|127.0.0.1|" + std::to_string(nameServicePort);
}

ClientDialogScript* ClientDialogScript::current = nullptr;

namespace {

// The next step of the script for a call; on OK what the user typed and the
// server chosen go back.
int answerCall(DialogCall call, std::string& user, std::string& password, ZdcNameObject*& chosen)
{
    // Taken before the step overwrites them, so the record shows what the dialog was opened with.
    call.user = user;
    call.password = password;
    const DialogStep& step = ClientDialogScript::current->next(std::move(call));
    // 0 is the OK answer; after any other the user, the password and the chosen server stay as
    // they were.
    if (step.answer == 0) {
        user = step.user;
        password = step.password;
        // The old choice is owned through the reference and is freed before it is replaced; a step
        // without a server name leaves null.
        delete chosen;
        chosen = chosenOf(step);
    }
    return step.answer;
}

// The unnamed parameters are neither recorded nor changed.
int clientStandIn(plat::qt::WindowId, std::string, bool showOptions, int pageFlags, int buttonFlags, int menuFlags,
                  std::string& preselected, std::string& user, std::string&, std::string&, std::string, std::string,
                  std::string&, std::string& password, std::string message, ZdcNameObject*& chosen)
{
    DialogCall call;
    call.showOptions = showOptions;
    call.pageFlags = pageFlags;
    call.buttonFlags = buttonFlags;
    call.menuFlags = menuFlags;
    call.preselected = preselected;
    call.message = message;
    return answerCall(std::move(call), user, password, chosen);
}

int managerStandIn(plat::qt::WindowId, ZqServerType::ZqServerTypeId serverType,
                   ZqManagerType::ZqManagerTypeId managerType, std::string preselected, std::string& user,
                   std::string& password, std::string message, ZdcNameObject*& chosen)
{
    // Records the server and manager types where the client form records its option and flag
    // values.
    DialogCall call;
    call.serverType = serverType;
    call.managerType = managerType;
    call.preselected = preselected;
    call.message = message;
    return answerCall(std::move(call), user, password, chosen);
}

}  // namespace

ClientDialogScript::ClientDialogScript(std::vector<DialogStep> steps) : ClientDialogScript(std::move(steps), false) {}

ClientDialogScript::ClientDialogScript(std::vector<DialogStep> steps, bool manager)
    : steps_(std::move(steps)), manager_(manager)
{
    current = this;
    if (manager_)
        zsaccess::logOnDialogs().manager = &managerStandIn;
    else
        zsaccess::logOnDialogs().client = &clientStandIn;
}

ClientDialogScript::~ClientDialogScript()
{
    current = nullptr;
    // Puts back a default-constructed table, which resets both dialogs and not just the one
    // installed here.
    zsaccess::logOnDialogs() = zsaccess::LogOnDialogs{};
}

const DialogStep& ClientDialogScript::next(DialogCall call)
{
    // Returned once the steps have run out, so an unexpected further dialog counts as cancelled;
    // its call is still recorded. It is static because the function returns a reference.
    static const DialogStep cancelled(-2);
    calls.push_back(std::move(call));
    return next_ < steps_.size() ? steps_[next_++] : cancelled;
}

ZdcNameObject* chosenOf(const DialogStep& step)
{
    // A step without a server name stands for no choice; otherwise the caller owns the new object.
    if (step.serverName.empty())
        return nullptr;
    return new ZdcNameObject(step.serverName, step.address, step.port, "");
}

std::vector<std::string> WaitRecorder::calls;

namespace {

void recordWait(bool busy)
{
    WaitRecorder::calls.push_back(busy ? "on" : "off");
}

}  // namespace

WaitRecorder::WaitRecorder()
{
    // The list is static and outlives each recorder, so it is emptied here and can still be read
    // after the recorder has gone.
    calls.clear();
    ZsAccessSetWaitCursorHook(&recordWait);
}

WaitRecorder::~WaitRecorder()
{
    ZsAccessSetWaitCursorHook(nullptr);
}

std::string messageOf(unsigned int id)
{
    // The expected text is taken from the library's own message table, so tests need not repeat
    // its wording.
    std::unique_ptr<ZdiErrorResult> expected(UI_CreateErrorResult(id));
    return expected->getErrorMsg();
}

std::string textOf(ZdiErrorResult* result)
{
    // Takes the result over and frees it, so the caller must not use it again; a null result reads
    // as "null".
    std::unique_ptr<ZdiErrorResult> owned(result);
    return owned ? owned->getErrorMsg() : "null";
}

std::vector<std::string> recordsOf(const std::vector<std::string>& records, const std::string& kind)
{
    std::vector<std::string> out;
    // The search at position 0 tests for a prefix: kind "query" keeps "query 5" and a bare
    // "query", but not "queryset 5".
    for (const std::string& line : records)
        if (line.rfind(kind + " ", 0) == 0 || line == kind)
            out.push_back(line);
    return out;
}

std::vector<std::string> withoutGoodbyes(const std::vector<std::string>& records)
{
    std::vector<std::string> out;
    // The trailing space is part of the test, so a bare "goodbye" is kept.
    for (const std::string& line : records)
        if (line.rfind("goodbye ", 0) != 0)
            out.push_back(line);
    return out;
}

TempFolder::TempFolder(const std::string& prefix) : path(plat::makeTempFolder(prefix)) {}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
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
    // Takes over the transaction, as the receiver of the portions gives it up with this call.
    transactions.emplace_back(transaction);
    // Answers are used in order, one for each transaction; after the last one false means go on.
    return next_ < answers_.size() ? answers_[next_++] : false;
}

std::string featureIds(const ZdiSingleTransaction& transaction)
{
    auto* result = dynamic_cast<const ZdiGeodataResult*>(transaction.getResult());
    // "none" means there is no geodata set, while a set without composites gives an empty string.
    if (result == nullptr || result->getGeodataSet() == nullptr)
        return "none";
    std::string out;
    const ZdiGeodataSet* set = result->getGeodataSet();
    for (int i = 0; i < set->numComposites(); ++i) {
        if (!out.empty())
            out += ",";
        auto* feature = dynamic_cast<const ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
        // Ids 11 and 12 give "11,12"; a composite that is not a feature shows as "?", so the count
        // still fits.
        out += feature != nullptr ? std::to_string(feature->getPersistentID()) : "?";
    }
    return out;
}

}  // namespace accesstest
