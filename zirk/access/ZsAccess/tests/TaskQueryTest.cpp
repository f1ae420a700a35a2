// The portal's tasks against the loopback model server: the task list (the
// type registry first, then the task query), a refill that keeps the portal's
// ids, one task by its persistent id, and every answer that is no task list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "ZdaArchive.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"

using accesstest::joined;
using accesstest::messageOf;
using accesstest::ModelServer;
using accesstest::recordsOf;
using accesstest::serverName;
using accesstest::textOf;

namespace {

const std::string kPortal =
    "user kari passord\n"
    "server portal PORTAL uuid-p\n"
    "tasks portal 4:Bygg,1:Alle(2:Kart,3:Vei),5:Areal\n";

const std::string kRegistryUpload = "upload portal 8822 upload-1 TypeRegistryRequest";
const std::string kTaskUpload =
    "GeodataRequest readonly=1 extents=-9011 spatials= where=OR(SingleTask=-,COMPOSEDTASK=-)";

accesstest::Access loggedOn(ModelServer& peer)
{
    accesstest::Access access = accesstest::newAccess();
    ZdcNameObject portal(serverName("portal", "PORTAL", "uuid-p", peer.port()), "127.0.0.1", peer.port(), "");
    EXPECT_EQ(textOf(access->logOnToPortal(&portal, "nor", "kari", "passord")), "null");
    return access;
}

// "id:name" of the tasks not marked deleted, sub-tasks in brackets.
std::string tree(const std::vector<ZdpTask*>& tasks)
{
    std::string out;
    for (const ZdpTask* task : tasks) {
        if (task->isDeleted())
            continue;
        if (!out.empty())
            out += ",";
        out += std::to_string(task->getPersistentID()) + ":" + task->getName();
        if (auto* composed = dynamic_cast<const ZdpComposedTask*>(task))
            out += "(" + tree(composed->tasks()) + ")";
    }
    return out;
}

std::vector<std::string> uploads(const std::vector<std::string>& records)
{
    return recordsOf(records, "upload");
}

TEST(TaskQuery, TheTaskListNewAndRefilledWithThePortalsIds)
{
    ModelServer peer(kPortal);
    accesstest::Access access = loggedOn(peer);
    ZdpTaskSet* tasks = nullptr;
    {
        accesstest::WaitRecorder wait;
        EXPECT_EQ(textOf(access->taskSetQuery(&tasks)), "null");
        EXPECT_EQ(accesstest::WaitRecorder::calls, (std::vector<std::string>{"on", "off"}));
    }
    std::unique_ptr<ZdpTaskSet> owned(tasks);
    ASSERT_NE(owned, nullptr);
    // Composed tasks first, then by name.
    EXPECT_EQ(tree(owned->tasks()), "1:Alle(2:Kart,3:Vei),5:Areal,4:Bygg");

    // A set of the caller's is refilled: its old tasks go, the copies carry
    // the portal's ids at every level.
    auto own = std::make_unique<ZdpTaskSet>();
    auto* old = new ZdpSingleTask();
    old->setName("Gammel");
    own->addTask(old);
    ZdpTaskSet* refill = own.get();
    EXPECT_EQ(textOf(access->taskSetQuery(&refill)), "null");
    EXPECT_EQ(refill, own.get());
    EXPECT_EQ(tree(own->tasks()), "1:Alle(2:Kart,3:Vei),5:Areal,4:Bygg");
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(uploads(records), (std::vector<std::string>{
                                    kRegistryUpload,
                                    "upload portal 8822 upload-2 " + kTaskUpload,
                                    "upload portal 8822 upload-3 TypeRegistryRequest",
                                    "upload portal 8822 upload-4 " + kTaskUpload,
                                }))
        << joined(records);
}

struct TaskFailureCase {
    const char* name;
    std::string answers;  // the portal's answers to 8822, in order
    std::string result;   // "#n" for message n
    std::size_t uploads;
};

TEST(TaskQuery, AnswersThatAreNoTaskListLeaveTheCallersSet)
{
    const TaskFailureCase cases[] = {
        {"registry without the composed task type", "answer portal 8822 kind 8822; file result registry notasks\n",
         "#41", 1},
        {"registry that is not composed", "answer portal 8822 kind 8822; file result registry plain\n", "#41", 1},
        {"registry refused", "answer portal 8822 kind 8822; file result error Ingen_registry\n", "Ingen registry", 1},
        {"task list refused",
         "answer portal 8822 kind 8822; file result registry portal\n"
         "answer portal 8822 kind 8822; file result error Ingen_oppgaver\n",
         "Ingen oppgaver", 2},
        {"task list answered with a registry",
         "answer portal 8822 kind 8822; file result registry portal\n"
         "answer portal 8822 kind 8822; file result registry portal\n",
         "#41", 2},
        {"task list answered with geodata without a set",
         "answer portal 8822 kind 8822; file result registry portal\n"
         "answer portal 8822 kind 8822; file result geodata\n",
         "null", 2},
    };
    for (const TaskFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelServer peer(kPortal + c.answers);
        {
            accesstest::Access access = loggedOn(peer);
            ZdpTaskSet own;
            auto* kept = new ZdpSingleTask();
            kept->setName("Min");
            own.addTask(kept);
            ZdpTaskSet* tasks = &own;
            EXPECT_EQ(textOf(access->taskSetQuery(&tasks)),
                      c.result[0] == '#' ? messageOf(std::stoul(c.result.substr(1))) : c.result);
            EXPECT_EQ(tasks, &own);
            EXPECT_EQ(own.numTasks(false), 1);
            EXPECT_EQ(own.getTask(0, false), kept);
        }
        const auto records = peer.finish();
        EXPECT_EQ(uploads(records).size(), c.uploads) << joined(records);
    }
}

TEST(TaskQuery, OneTaskByItsPersistentId)
{
    ModelServer peer(kPortal);
    accesstest::Access access = loggedOn(peer);

    ZdpSingleTask wanted;
    wanted.setPersistentID(3);
    ZdpSingleTask* found = nullptr;
    EXPECT_EQ(textOf(access->taskQuery(&wanted, &found)), "null");
    std::unique_ptr<ZdpSingleTask> owned(found);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->getPersistentID(), 3);
    EXPECT_EQ(owned->getName(), "Vei");
    ASSERT_NE(owned->getDefaultAreaOfInterest(), nullptr);
    EXPECT_EQ(owned->getDefaultAreaOfInterest()->getName(), "Area-3");
    const ZdpAccessModeConnection* connection = owned->getDefaultAreaOfInterest()->getArchive(0, false);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->getArchive(0, false)->getName(), "Gavlo-3");
    EXPECT_EQ(connection->getAccessMode()->getMode(), 1);

    // The caller's task is overwritten in place.
    ZdpSingleTask mine;
    mine.setPersistentID(5);
    ZdpSingleTask* into = &mine;
    EXPECT_EQ(textOf(access->taskQuery(&mine, &into)), "null");
    EXPECT_EQ(into, &mine);
    EXPECT_EQ(mine.getName(), "Areal");

    // Failures leave the caller's task as it was.
    struct Failure {
        std::int64_t id;
        std::string text;
    };
    const Failure failures[] = {
        {99, "INTERNAL ERROR: No TaskSet is returned from the Portal!"},
        {1, "INTERNAL ERROR: Returned TaskSet from Portal did not contain a single task!"},
        {0, messageOf(42)},
        {-4, messageOf(42)},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.id);
        ZdpSingleTask asked;
        asked.setPersistentID(f.id);
        ZdpSingleTask* kept = &mine;
        EXPECT_EQ(textOf(access->taskQuery(&asked, &kept)), f.text);
        EXPECT_EQ(kept, &mine);
        EXPECT_EQ(mine.getName(), "Areal");
        ZdpSingleTask* none = nullptr;
        EXPECT_EQ(textOf(access->taskQuery(&asked, &none)), f.text);
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_EQ(textOf(access->logOff()), "null");
    ZdpSingleTask* unused = nullptr;
    EXPECT_THROW(access->taskQuery(&wanted, &unused), CAccessExceptionImpl);
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(uploads(records), (std::vector<std::string>{
                                    "upload portal 8822 upload-1 GeodataRequest readonly=1 extents= spatials= where=id 3",
                                    "upload portal 8822 upload-2 GeodataRequest readonly=1 extents= spatials= where=id 5",
                                    "upload portal 8822 upload-3 GeodataRequest readonly=1 extents= spatials= where=id 99",
                                    "upload portal 8822 upload-4 GeodataRequest readonly=1 extents= spatials= where=id 99",
                                    "upload portal 8822 upload-5 GeodataRequest readonly=1 extents= spatials= where=id 1",
                                    "upload portal 8822 upload-6 GeodataRequest readonly=1 extents= spatials= where=id 1",
                                }))
        << joined(records);
}

}  // namespace
