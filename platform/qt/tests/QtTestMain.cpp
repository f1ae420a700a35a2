// The tests run with a QApplication on the main thread (the UI thread), on
// Qt's offscreen platform unless another is set. With ZS_TEST_OWN_REGISTRY
// the process gets a registry store of its own, removed at the end, and
// every test starts with it empty: what one test writes there is not seen
// by the next.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Number.h"

#ifdef ZS_TEST_OWN_REGISTRY
#include "Folders.h"
#include "RegStore.h"
#endif

extern "C" {
// LeakSanitizer: fontconfig keeps its caches for the life of the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

#ifdef ZS_TEST_OWN_REGISTRY
namespace {

class EmptyRegistryPerTest : public ::testing::EmptyTestEventListener {
public:
    explicit EmptyRegistryPerTest(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        plat::RegStore::instance().reload();
    }

private:
    std::filesystem::path folder_;
};

} // namespace
#endif

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef ZS_TEST_OWN_REGISTRY
    const std::filesystem::path registry = plat::makeTempFolder("qt-test-reg-");
    setenv("ZS_REGISTRY_DIR", registry.c_str(), 1);
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZS_TEST_OWN_REGISTRY
    ::testing::UnitTest::GetInstance()->listeners().Append(new EmptyRegistryPerTest(registry));
#endif
    int result = 0;
    {
        QApplication app(argc, argv);
        plat::useCNumbers();
        result = RUN_ALL_TESTS();
    }
#ifdef ZS_TEST_OWN_REGISTRY
    std::error_code ignored;
    std::filesystem::remove_all(registry, ignored);
#endif
    return result;
}
