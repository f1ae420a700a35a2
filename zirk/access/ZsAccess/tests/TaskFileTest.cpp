// Task and profile files and the archive lists of an area of interest: a
// round trip, the start a file must have, a write cut off by the disk that
// keeps the old file, files private to the user, and the lists edited from
// the last entry to the first.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "InterruptedWrite.h"
#include "CZsAccess.h"
#include "TestPeer.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdiResult.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"

using accesstest::textOf;

namespace fs = std::filesystem;

namespace {

template <class T>
T* withId(T* object, std::int64_t id)
{
    object->setPersistentID(id);
    return object;
}

ZdaAvailableArchive* archive(std::int64_t id, const std::string& name)
{
    auto* made = withId(new ZdaAvailableArchive(), id);
    made->setName(name);
    return made;
}

// One connection with its access mode (or none for mode < 0) and archives.
ZdpAccessModeConnection* connection(std::int64_t id, int mode, std::vector<ZdaArchive*> archives)
{
    auto* made = withId(new ZdpAccessModeConnection(), id);
    if (mode >= 0) {
        auto* accessMode = withId(new ZdaAccessMode(), id + 100);
        accessMode->setMode(mode);
        made->setAccessMode(accessMode);
    }
    for (ZdaArchive* a : archives)
        made->addArchive(a);
    return made;
}

// An area: A and B through one connection, A again through a second one, C
// through one without an access mode, and an empty connection.
ZdpTaskAreaOfInterest* area(std::int64_t id)
{
    auto* made = withId(new ZdpTaskAreaOfInterest(), id);
    made->setName("Område");
    ZdaAvailableArchive* a = archive(id + 1, "A");
    made->addArchive(connection(id + 10, 1, {a, archive(id + 2, "B")}));
    made->addArchive(connection(id + 20, 1, {a}));
    made->addArchive(connection(id + 30, -1, {archive(id + 3, "C")}));
    made->addArchive(connection(id + 40, 1, {}));
    return made;
}

std::unique_ptr<ZdpSingleTask> sampleTask(int extraArchives = 0)
{
    auto task = std::unique_ptr<ZdpSingleTask>(withId(new ZdpSingleTask(), 75));
    task->setName("Kartlegging");
    task->setDescription("Oppgave ærlig nok");
    ZdpTaskAreaOfInterest* own = area(700);
    for (int i = 0; i < extraArchives; ++i)
        own->getArchive(0, false)->addArchive(archive(800 + i, "Arkiv nummer " + std::to_string(i)));
    task->setDefaultAreaOfInterest(own);
    auto* profile = withId(new ZdpCommonProfile(), 72);
    profile->setName("Standard");
    task->addProfile(profile);
    return task;
}

// "name/mode,name/mode;..." per connection not marked deleted ('-' without a mode).
std::string lists(const ZdpTaskAreaOfInterest* area)
{
    std::string out;
    for (int c = 0; c < area->numArchives(false); ++c) {
        const ZdpAccessModeConnection* connection = area->getArchive(static_cast<std::uint32_t>(c), false);
        if (!out.empty())
            out += ";";
        for (int a = 0; a < connection->numArchives(false); ++a)
            out += (a > 0 ? "," : "") + connection->getArchive(static_cast<std::uint32_t>(a), false)->getName();
        out += "/" + (connection->getAccessMode() != nullptr ? std::to_string(connection->getAccessMode()->getMode())
                                                             : std::string("-"));
    }
    return out;
}

unsigned modeOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 0777;
}

class TaskFiles : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    // The names in the folder, to see that no temporary file is left.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder_))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    accesstest::TempFolder temp_;
    const fs::path& folder_ = temp_.path;
    accesstest::Access access_ = accesstest::newAccess();
};

TEST_F(TaskFiles, ATaskWrittenIsReadBackEqualAndPrivate)
{
    std::unique_ptr<ZdpSingleTask> task = sampleTask();
    const std::string path = file("Oppgave.xml");
    // An old file readable by others is replaced by a private one.
    zstest::writeFile(path, "old");
    fs::permissions(path, fs::perms(0644));
    EXPECT_EQ(textOf(access_->writeTask(path, task.get())), "null");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(names(), std::vector<std::string>{"Oppgave.xml"});
    const std::string text = zstest::readFile(path);
    EXPECT_EQ(text.rfind("<ZdpSingleTask ", 0), 0u) << text;

    ZdpSingleTask* read = nullptr;
    EXPECT_EQ(textOf(access_->readTask(path, &read)), "null");
    std::unique_ptr<ZdpSingleTask> back(read);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->equalConcrete(*task));
    EXPECT_EQ(back->getPersistentID(), 75);
    EXPECT_EQ(lists(back->getDefaultAreaOfInterest()), "A,B/1;A/1;C/-;/1");
    // Written again, the same bytes.
    const std::string again = file("Igjen.xml");
    EXPECT_EQ(textOf(access_->writeTask(again, back.get())), "null");
    EXPECT_EQ(zstest::readFile(again), text);

    // A relative path is the current folder's.
    const fs::path here = fs::current_path();
    fs::current_path(folder_);
    EXPECT_EQ(textOf(access_->writeTask("Relativ.xml", task.get())), "null");
    fs::current_path(here);
    EXPECT_EQ(zstest::readFile(file("Relativ.xml")), text);
}

TEST_F(TaskFiles, ProfilesOfTheTwoAcceptedKinds)
{
    ZdpCommonProfile profile;
    profile.setName("Felles");
    profile.setAreaOfInterest(area(900));
    const std::string path = file("Profil.xml");
    EXPECT_EQ(textOf(access_->writeProfile(path, &profile)), "null");
    EXPECT_EQ(modeOf(path), 0600u);
    ZdpProfile* read = nullptr;
    EXPECT_EQ(textOf(access_->readProfile(path, &read)), "null");
    std::unique_ptr<ZdpProfile> back(read);
    ASSERT_NE(dynamic_cast<ZdpCommonProfile*>(back.get()), nullptr);
    EXPECT_EQ(back->getName(), "Felles");
    EXPECT_EQ(lists(back->getAreaOfInterest()), "A,B/1;A/1;C/-;/1");

    ZdpUserProfile user;
    user.setName("Egen");
    const std::string userPath = file("Bruker.xml");
    EXPECT_EQ(textOf(access_->writeProfile(userPath, &user)), "null");
    read = &profile;
    EXPECT_EQ(textOf(access_->readProfile(userPath, &read)),
              "Error 492: Impossible to read task file \"" + userPath + "\". Task file contains an error.");
    EXPECT_EQ(read, nullptr);
}

struct MarkerCase {
    const char* name;
    std::string text;
};

TEST_F(TaskFiles, AFileMustBeginWithItsTopElement)
{
    ZdpSingleTask plain(false, false, "t", "d", nullptr, nullptr);
    plain.setPersistentID(5);
    const std::string good = file("god.xml");
    ASSERT_EQ(textOf(access_->writeTask(good, &plain)), "null");
    const std::string body = zstest::readFile(good);

    const MarkerCase refused[] = {
        {"an XML declaration first", "<?xml version=\"1.0\"?>\n" + body},
        {"a byte-order mark first", "\xEF\xBB\xBF" + body},
        {"white space first", " " + body},
        {"the tag closed after the name", "<ZdpSingleTask>\n</ZdpSingleTask>\n"},
        {"another element", "<ZdpSingleTaskSet Id=\"ID1\">\n</ZdpSingleTaskSet>\n"},
        {"shorter than the marker", "<ZdpSingle"},
        {"empty", ""},
        // Accepted by its start, but no task comes of it.
        {"the marker and nothing readable", "<ZdpSingleTask  \x01\x02"},
    };
    for (const MarkerCase& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = file("feil.xml");
        zstest::writeFile(path, c.text);
        ZdpSingleTask kept;
        ZdpSingleTask* read = &kept;
        EXPECT_EQ(textOf(access_->readTask(path, &read)),
                  "Error 489: Impossible to read task file \"" + path + "\". Task file contains an error.");
        EXPECT_EQ(read, nullptr);
        ZdpProfile* profile = nullptr;
        EXPECT_EQ(textOf(access_->readProfile(path, &profile)),
                  "Error 492: Impossible to read task file \"" + path + "\". Task file contains an error.");
    }
    // A folder is found but is no file.
    ZdpSingleTask* read = nullptr;
    EXPECT_EQ(textOf(access_->readTask(folder_.string(), &read)),
              "Error 489: Impossible to read task file \"" + folder_.string() + "\". Task file contains an error.");
    EXPECT_EQ(textOf(access_->readTask(good, &read)), "null");
    delete read;
}

TEST_F(TaskFiles, AWriteCutOffKeepsTheOldFile)
{
    const std::string path = file("Oppgave.xml");
    std::unique_ptr<ZdpSingleTask> first = sampleTask();
    ASSERT_EQ(textOf(access_->writeTask(path, first.get())), "null");
    const std::string before = zstest::readFile(path);

    std::unique_ptr<ZdpSingleTask> bigger = sampleTask(200);
    std::string result;
    {
        zs_test::FileSizeLimit limit(before.size() + 100);
        result = textOf(access_->writeTask(path, bigger.get()));
    }
    EXPECT_EQ(result, "Error 490: Not able to write to \"" + path + "\". Access denied");
    EXPECT_EQ(zstest::readFile(path), before);
    EXPECT_EQ(names(), std::vector<std::string>{"Oppgave.xml"});
    ZdpSingleTask* read = nullptr;
    EXPECT_EQ(textOf(access_->readTask(path, &read)), "null");
    delete read;
}

// writeTask of the task as a writer of a file: refusing a missing task.
zs_test::DurableWriter taskWriter(CZsAccess& access, ZdpSingleTask* task)
{
    zs_test::DurableWriter writer;
    writer.write = [&access, task](const std::string& path) {
        std::unique_ptr<ZdiErrorResult> result(access.writeTask(path, task));
        return result == nullptr;
    };
    writer.refuse = [&access](const std::string& path) {
        std::unique_ptr<ZdiErrorResult> result(access.writeTask(path, nullptr));
        return result == nullptr;
    };
    writer.modeOverOld = 0600;
    writer.name = "Oppgave.xml";
    return writer;
}

// A task file is replaced whole, private to the user, or stays as it was: a refused
// write (no task), a full disk and a writer killed in the middle leave the old file.
TEST_F(TaskFiles, ATaskFileIsReplacedWholeOrStays)
{
    std::unique_ptr<ZdpSingleTask> task = sampleTask(3000);
    zs_test::checkDurableWriter(taskWriter(*access_, task.get()), folder_);
}

TEST_F(TaskFiles, AFullDiskLeavesTheOldFile)
{
    std::unique_ptr<ZdpSingleTask> task = sampleTask(3000);
    zs_test::checkFullDisk(taskWriter(*access_, task.get()), folder_);
}

TEST_F(TaskFiles, ArchivesLeftOutOrMadeReadOnly)
{
    std::unique_ptr<ZdpSingleTask> task = sampleTask();
    ZdpTaskAreaOfInterest* own = task->getDefaultAreaOfInterest();
    // A name that occurs nowhere changes nothing but the empty connection.
    EXPECT_EQ(textOf(access_->setArchiveReadOnly("X", task.get())), "null");
    EXPECT_EQ(lists(own), "A,B/1;A/1;C/-;/1");
    EXPECT_EQ(textOf(access_->removeArchiveFromTask("X", task.get())), "null");
    EXPECT_EQ(lists(own), "A,B/1;A/1;C/-");
    // Read-only wherever the archive is; a connection without a mode is passed over.
    EXPECT_EQ(textOf(access_->setArchiveReadOnly("B", task.get())), "null");
    EXPECT_EQ(textOf(access_->setArchiveReadOnly("C", task.get())), "null");
    EXPECT_EQ(lists(own), "A,B/0;A/1;C/-");
    // Names compare case and all.
    EXPECT_EQ(textOf(access_->removeArchiveFromTask("a", task.get())), "null");
    EXPECT_EQ(lists(own), "A,B/0;A/1;C/-");
    // Out of both connections; the one it leaves empty goes as well.
    EXPECT_EQ(textOf(access_->removeArchiveFromTask("A", task.get())), "null");
    EXPECT_EQ(lists(own), "B/0;C/-");
    EXPECT_EQ(own->numArchives(true), 4) << "connections go softly";

    // The same on a profile's area.
    ZdpCommonProfile profile;
    profile.setAreaOfInterest(area(900));
    EXPECT_EQ(textOf(access_->setArchiveReadOnly("A", &profile)), "null");
    EXPECT_EQ(lists(profile.getAreaOfInterest()), "A,B/0;A/0;C/-;/1");
    EXPECT_EQ(textOf(access_->removeArchiveFromProfile("B", &profile)), "null");
    EXPECT_EQ(lists(profile.getAreaOfInterest()), "A/0;A/0;C/-");
}

}  // namespace
