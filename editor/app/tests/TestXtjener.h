#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "Process.h"

// An X server of the test's own (Xvfb, two screens) on a display number it
// chose; with a cookie file it lets in only a client that has the cookie;
// stopped, it takes connections and never answers. Ended with the object.
class TestXtjener {
public:
    TestXtjener(const std::filesystem::path& mappe, const std::string& navn,
                const std::filesystem::path& nokkelfil = {});
    TestXtjener(const TestXtjener&) = delete;
    TestXtjener& operator=(const TestXtjener&) = delete;
    ~TestXtjener();
    // ":n"; empty when no server could be started.
    const std::string& Skjerm() const { return skjerm_; }
    void Stopp();
    static inline const std::string kXvfb = "/usr/bin/Xvfb";

private:
    std::optional<plat::Process> p_;
    std::string skjerm_;
};
