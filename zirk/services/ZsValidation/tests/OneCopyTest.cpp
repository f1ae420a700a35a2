// One copy of the utilities library in a process that loads it and the validation library
// by name: the utility functions the validation library calls are the shared library's,
// the checks the utilities run are the validation library's (installed there when it
// loads), and neither library carries code of the other.
//
// This program links neither library; each test loads them itself (ctest runs every test
// in a process of its own).
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const utilitiesPath = ZSV_UTILITIES_LIBRARY;
const char* const validationPath = ZSV_VALIDATION_LIBRARY;

// The utility exports the validation library calls, by qualified name: twelve utility
// functions, and the installation of its checker.
const std::set<std::string> utilityCalls = {
    "DRGDM::validateAttributes",    "DRGDM::spatialQueryOutsideBOOST", "DRGDM::isInside",
    "DRGDM::validateGapXY",         "DRGDM::getSinglePoint",           "DRGDM::isSurface",
    "DRGDM::getHeight",             "DRGDM::IsClockwise",              "DRGDM::getArea",
    "DRGDM::getPosition",           "DRGDM::getCoordinateAttribute",   "DRGDM::convert",
    "DRGDM::installGeodataChecker"};

// What names the validation library's code.
const std::regex validationCode(
    R"((^|[^A-Za-z_])(ZsGeodataValidation[A-Za-z]*|ZsValidationBase|ZsSpatialValidation[A-Za-z]*|ZsTypeRegValidationVisitor|ZdiActionSequenceValidation[A-Za-z]*|zsv)::)");

std::vector<std::string> oneCopyLines(const std::string& command)
{
    std::vector<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return lines;
    std::string line;
    for (int c; (c = std::fgetc(pipe.get())) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    return lines;
}

std::string oneCopyDemangle(const std::string& mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : mangled;
}

// The mangled names of the library's dynamic symbols, undefined or defined ones.
std::vector<std::string> oneCopyDynamicSymbols(const char* library, bool undefined)
{
    std::vector<std::string> names;
    const std::string which = undefined ? "--undefined-only" : "--defined-only";
    for (const std::string& line : oneCopyLines("nm -D " + which + " '" + std::string(library) + "' 2>&1")) {
        const auto blank = line.find_last_of(' ');
        names.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
    }
    return names;
}

// The demangled names of everything the library defines, its local symbols included.
std::vector<std::string> oneCopyDefinitions(const char* library)
{
    return oneCopyLines("nm -C --defined-only '" + std::string(library) + "' 2>&1");
}

struct OneCopyFile {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const OneCopyFile&) const = default;
};

OneCopyFile oneCopyIdentity(const char* path)
{
    struct stat st {};
    if (path == nullptr || *path == '\0' || stat(path, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// How many objects mapped in the process are the file.
int oneCopyMapped(const char* path)
{
    struct Search {
        OneCopyFile file;
        int count = 0;
    } search{oneCopyIdentity(path), 0};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (oneCopyIdentity(info->dlpi_name) == s->file)
                ++s->count;
            return 0;
        },
        &search);
    return search.count;
}

// The file the address lies in.
OneCopyFile oneCopyHome(void* address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0)
        return {};
    return oneCopyIdentity(info.dli_fname);
}

// The checks on a process that has loaded both libraries by name.
void oneCopyCheckProcess(void* validation)
{
    ASSERT_NE(oneCopyIdentity(utilitiesPath), OneCopyFile{});
    EXPECT_EQ(oneCopyMapped(utilitiesPath), 1);
    EXPECT_EQ(oneCopyMapped(validationPath), 1);

    // The validation library imports exactly the twelve utility calls, and each binds to
    // the shared utilities library: looked up from the validation library, which is
    // searched first, none is found in the validation library itself.
    std::set<std::string> imported;
    for (const std::string& mangled : oneCopyDynamicSymbols(validationPath, true)) {
        const std::string name = oneCopyDemangle(mangled);
        if (name.rfind("DRGDM::", 0) != 0)
            continue;
        imported.insert(name.substr(0, name.find('(')));
        void* address = dlsym(validation, mangled.c_str());
        ASSERT_NE(address, nullptr) << name << ": " << dlerror();
        EXPECT_EQ(oneCopyHome(address), oneCopyIdentity(utilitiesPath)) << name;
    }
    EXPECT_EQ(imported, utilityCalls);

    // And the other way: the utilities name nothing of the validation library, and the
    // checker maker their runner finds installed is the validation library's.
    for (const std::string& mangled : oneCopyDynamicSymbols(utilitiesPath, true))
        EXPECT_FALSE(std::regex_search(oneCopyDemangle(mangled), validationCode)) << oneCopyDemangle(mangled);
    std::string getter;
    for (const std::string& mangled : oneCopyDynamicSymbols(utilitiesPath, false))
        if (oneCopyDemangle(mangled).rfind("DRGDM::geodataCheckerMaker(", 0) == 0)
            getter = mangled;
    ASSERT_FALSE(getter.empty());
    using AnyFunction = void (*)();
    auto makerOf = reinterpret_cast<AnyFunction (*)()>(dlsym(RTLD_DEFAULT, getter.c_str()));
    ASSERT_NE(makerOf, nullptr) << dlerror();
    EXPECT_EQ(oneCopyHome(reinterpret_cast<void*>(makerOf)), oneCopyIdentity(utilitiesPath));
    const AnyFunction maker = makerOf();
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(oneCopyHome(reinterpret_cast<void*>(maker)), oneCopyIdentity(validationPath));
}

} // namespace

TEST(OneCopy, ValidationLoadedFirst)
{
    if (dlopen(validationPath, RTLD_NOW | RTLD_NOLOAD) != nullptr)
        GTEST_SKIP() << "loaded by an earlier test of this process";
    void* validation = dlopen(validationPath, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(validation, nullptr) << dlerror();
    // The validation library brought the utilities library in; loading it by name gives
    // the same object.
    void* present = dlopen(utilitiesPath, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(present, nullptr);
    void* utilities = dlopen(utilitiesPath, RTLD_NOW);
    ASSERT_NE(utilities, nullptr) << dlerror();
    EXPECT_EQ(utilities, present);
    oneCopyCheckProcess(validation);
}

TEST(OneCopy, UtilitiesLoadedFirst)
{
    if (dlopen(utilitiesPath, RTLD_NOW | RTLD_NOLOAD) != nullptr)
        GTEST_SKIP() << "loaded by an earlier test of this process";
    // It names nothing of the validation library, so it loads alone with every symbol
    // bound at once.
    void* utilities = dlopen(utilitiesPath, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(utilities, nullptr) << dlerror();
    void* validation = dlopen(validationPath, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(validation, nullptr) << dlerror();
    oneCopyCheckProcess(validation);
}

// The symbol tables: no code of the utilities in the validation library and none of the
// validation library in the utilities (the tables are there: each defines its own).
TEST(OneCopy, NeitherLibraryHoldsTheOther)
{
    const std::regex utilityCode(R"((^|[^A-Za-z_])(DRGDM|drgdm|DRGdm[A-Za-z0-9_]*)::)");
    int own = 0;
    for (const std::string& line : oneCopyDefinitions(validationPath)) {
        EXPECT_FALSE(std::regex_search(line, utilityCode)) << line;
        own += std::regex_search(line, validationCode) ? 1 : 0;
    }
    EXPECT_GT(own, 0);
    own = 0;
    for (const std::string& line : oneCopyDefinitions(utilitiesPath)) {
        EXPECT_FALSE(std::regex_search(line, validationCode)) << line;
        own += std::regex_search(line, utilityCode) ? 1 : 0;
    }
    EXPECT_GT(own, 0);
}
