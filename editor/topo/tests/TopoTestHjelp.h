#pragma once
// Helpers of the topology tests: a private folder with ZOZO files written by
// the test and opened into a base of its own.
#include <filesystem>
#include <string>
#include <vector>

#include "CTirbo.h"

namespace topotest {

class TestBase {
public:
    TestBase();
    ~TestBase();
    TestBase(const TestBase&) = delete;
    TestBase& operator=(const TestBase&) = delete;

    // Writes a UTF-8 ZOZO file of the groups (unit 0.01 unless given) and
    // opens it; null when the open fails.
    LC_FILADM* Aapne(const std::string& navn, const std::vector<std::string>& grupper, const char* enhet = "0.01");
    std::filesystem::path Sti(const std::string& navn) const { return m_katalog / navn; }
    // Every live group of the base, in file order.
    std::vector<LC_BGR> Grupper();
    CTirbo t;

private:
    std::filesystem::path m_katalog;
};

std::string LesFil(const std::filesystem::path& p);

} // namespace topotest
