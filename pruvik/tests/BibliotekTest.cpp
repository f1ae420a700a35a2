#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// The deliverable exports the DQC_ functions and nothing of the file base it carries.
TEST(PruvikBibliotek, ExportsOnlyTheInterface) {
    const std::string sti = std::string(ZS_BINDIR) + "/libPruvik_Release.so";
    void* lib = dlopen(sti.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Ver = const char16_t* (*)();
    auto ver = reinterpret_cast<Ver>(dlsym(lib, "DQC_getVer"));
    ASSERT_NE(ver, nullptr);
    EXPECT_EQ(std::u16string(ver()), u"4.6C   Dato: 2022-02-14 ");
    EXPECT_NE(dlsym(lib, "DQC_Kontroll"), nullptr);
    EXPECT_NE(dlsym(lib, "DQC_getOppsett"), nullptr);
    EXPECT_EQ(dlsym(lib, "_Z11UT_OpenFilePKDsS0_ssPs"), nullptr);
    dlclose(lib);
}

} // namespace
