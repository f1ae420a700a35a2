// The drawing tests run with a QApplication on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>

extern "C" {
// LeakSanitizer: fontconfig keeps its caches for the life of the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
