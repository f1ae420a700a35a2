/*
 * Checks the two ways to make the mapper write diagnostics: a marker file in the diagnostics
 * folder and a setting in the registry store. Both tests map a user with a password to geodata and
 * back, expect the password to survive the round trip, and expect the written files not to contain
 * it. A global test environment points the mapper at a temporary folder before the first test runs
 * and removes it after the last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Folders.h"
#include "PortalRegistry.h"
#include "RegStore.h"
#include "ZdiActionSequence.h"
#include "ZdiGeodataSet.h"
#include "ZdpUser.h"
#include "ZmpPortalMap.h"

namespace {

namespace fs = std::filesystem;

// Every mapper of this program dumps into a private folder, never the user's.
class PrivateDiagnostics : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder = plat::makeTempFolder("portalmap-test");
        ZmpPortalMap::setDiagnosticsFolder(folder.string());
    }
    void TearDown() override
    {
        // The overload with an error code is used, so a failed removal does not throw out of the
        // teardown.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    static inline fs::path folder;
};

// Registers the environment during static initialisation, before the tests start. GoogleTest takes
// ownership of it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new PrivateDiagnostics());

std::string slurp(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(DiagnosticsTest, DumpsOnlyWithTheMarkerAndNeverAPassword)
{
    const fs::path folder = PrivateDiagnostics::folder;
    auto registry = portalRegistry();
    auto users = std::make_unique<ZdpUserSet>();
    auto* user = new ZdpSingleUser();
    user->setPersistentID(5);
    user->setName("ola");
    user->setPassword("hemmelig-passord");
    users->addUser(user);

    // One full round trip, run once without the marker and once with it.
    auto map = [&]() {
        ZmpPortalMap mapper;
        ZdiActionSequence* sequence = mapper.mapToGeodata(nullptr, users.get(), nullptr, nullptr, registry.get());
        std::unique_ptr<ZdpUserSet> back(mapper.getUserSet(sequence->getGeodataSet()));
        EXPECT_EQ(static_cast<ZdpSingleUser*>(back->getUser(0, false))->getPassword(), "hemmelig-passord");
        // The sequence does not delete its geodata set, so both are deleted here, and the set
        // first because its pointer comes from the sequence.
        delete sequence->getGeodataSet();
        delete sequence;
    };

    map();
    EXPECT_FALSE(fs::exists(folder / "mapToGeodata_Geodata.xml"));

    // An empty file is enough as a marker. The temporary stream is closed at the end of the
    // statement, before the mapping runs.
    std::ofstream(folder / "printxml.txt") << "";
    map();
    for (const char* name : {"mapToGeodata_UserSet.xml", "mapToGeodata_PortalActionSequence.xml",
                             "mapToGeodata_Geodata.xml", "getUserSet_Geodata.xml"}) {
        ASSERT_TRUE(fs::exists(folder / name)) << name;
        const std::string text = slurp(folder / name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find("hemmelig-passord"), std::string::npos) << name;
    }
    // Finding the user name shows that the dump holds real content, so the missing password is not
    // due to an empty file.
    EXPECT_NE(slurp(folder / "mapToGeodata_Geodata.xml").find("ola"), std::string::npos);
    // The folder is shared by the whole program; without this, later mappers would go on dumping.
    fs::remove(folder / "printxml.txt");
}

TEST(DiagnosticsTest, TheViewerSwitchWritesTheSequenceWithoutPasswords)
{
    const fs::path folder = PrivateDiagnostics::folder;
    const fs::path registryFolder = folder / "registry";
    fs::create_directories(registryFolder);
    // The variable is set before the reload and the value is written after it, so the test's
    // settings end up below the private folder.
    setenv("ZS_REGISTRY_DIR", registryFolder.c_str(), 1);
    plat::RegStore::instance().reload();
    const fs::path dump = folder / "viewer.xml";
    plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser, u"SOFTWARE\\Ovrind as\\ZIRK\\Diagnostics",
                                        u"ShowDataInDialog_PortalMap2Geodata",
                                        plat::RegValue::string(dump.u16string()));

    auto registry = portalRegistry();
    auto users = std::make_unique<ZdpUserSet>();
    auto* user = new ZdpSingleUser();
    user->setPersistentID(5);
    user->setName("ola");
    user->setPassword("hemmelig-passord");
    users->addUser(user);
    ZmpPortalMap mapper;
    ZdiActionSequence* sequence = mapper.mapToGeodata(nullptr, users.get(), nullptr, nullptr, registry.get());
    std::unique_ptr<ZdpUserSet> back(mapper.getUserSet(sequence->getGeodataSet()));
    EXPECT_EQ(static_cast<ZdpSingleUser*>(back->getUser(0, false))->getPassword(), "hemmelig-passord");
    delete sequence->getGeodataSet();
    delete sequence;

    const std::string text = slurp(dump);
    EXPECT_NE(text.find("ola"), std::string::npos) << text;
    EXPECT_EQ(text.find("hemmelig-passord"), std::string::npos);
}
