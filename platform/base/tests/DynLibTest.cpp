/*
 * Finds a small test library by name, loads it and calls a function in it, then tries names and
 * files that must be refused. DynLib::find turns a folder and a name into a path, empty when
 * nothing fits, and DynLib::open takes that path and gives the library or a reason in the error
 * string.
 */
#include <gtest/gtest.h>

#include "DynLib.h"
#include "TestSupport.h"

using namespace zs_test;
using plat::DynLib;

TEST(DynLib, FindsAndLoadsByName) {
    const fs::path folder = ZS_TESTLIB_DIR;
    const fs::path path = DynLib::find(folder, "zsplattest");
    EXPECT_EQ(path, folder / "libzsplattest.so");
    std::string error;
    auto lib = DynLib::open(path, &error);
    ASSERT_TRUE(lib) << error;
    EXPECT_EQ(lib->path(), path);
    // The type is the caller's word: a symbol carries no signature, so it has to match the
    // function in the library.
    auto add = lib->function<int (*)(int, int)>("zs_test_add");
    ASSERT_TRUE(add);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(lib->symbol("zs_no_such_function"), nullptr);
}

TEST(DynLib, NameForms) {
    TempDir dir;
    // Copies of one library under three names, so that the name alone decides which path is found.
    fs::copy_file(fs::path(ZS_TESTLIB_DIR) / "libzsplattest.so", dir / "Plain.so");
    fs::copy_file(fs::path(ZS_TESTLIB_DIR) / "libzsplattest.so", dir / "libBoth.so");
    fs::copy_file(fs::path(ZS_TESTLIB_DIR) / "libzsplattest.so", dir / "Both.so");
    EXPECT_EQ(DynLib::find(dir.path, "Plain"), dir / "Plain.so");
    EXPECT_EQ(DynLib::find(dir.path, "Plain.so"), dir / "Plain.so");
    EXPECT_EQ(DynLib::find(dir.path, "Both"), dir / "libBoth.so");  // lib<NAME>.so first
    EXPECT_EQ(DynLib::find(dir.path, "Missing"), fs::path());
    EXPECT_EQ(DynLib::find(dir.path, ""), fs::path());
    EXPECT_EQ(DynLib::find(dir.path / "sub", "../Plain"), fs::path());
    EXPECT_TRUE(DynLib::open(DynLib::find(dir.path, "Plain")));
}

TEST(DynLib, RefusesWhatItCannotLoadSafely) {
    std::string error;
    // A bare name would leave the choice of file to the loader's search path, so it is refused, as
    // is the relative path below.
    EXPECT_FALSE(DynLib::open("libzsplattest.so", &error));
    EXPECT_NE(error.find("absolute"), std::string::npos);
    EXPECT_FALSE(DynLib::open(fs::path("testlib") / "libzsplattest.so", &error));

    TempDir dir;
    // Emptied so that the text checked next comes from this call and not from an earlier one.
    error.clear();
    EXPECT_FALSE(DynLib::open(dir / "missing.so", &error));
    EXPECT_FALSE(error.empty());
    writeFile(dir / "text.so", "not a library");
    error.clear();
    EXPECT_FALSE(DynLib::open(dir / "text.so", &error));
    EXPECT_FALSE(error.empty());
}
