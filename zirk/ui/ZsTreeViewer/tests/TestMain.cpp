// The tests run with a QApplication on the main thread, on Qt's offscreen
// platform, with a registry of their own.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>

#include "Folders.h"

extern "C" {
// LeakSanitizer: fontconfig keeps its caches for the life of the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path registry = plat::makeTempFolder("ztv-reg-");
    setenv("ZS_REGISTRY_DIR", registry.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(registry, ignored);
    return result;
}
