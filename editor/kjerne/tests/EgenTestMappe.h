#pragma once
// The private folder of a test process: made on first use under the
// temporary root (with miljo, with folders for the user's data, settings and
// registry that XDG_DATA_HOME, XDG_CONFIG_HOME and ZS_REGISTRY_DIR point
// to), and removed with what it holds when the process that made it ends (a
// child forked from the process leaves it). As a static object it outlives
// every use of the path.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Folders.h"

inline const std::filesystem::path& EgenTestMappe(const std::string& prefiks, bool miljo = true)
{
    struct Mappe {
        std::filesystem::path sti;
        pid_t eier = ::getpid();
        Mappe(const std::string& p, bool medMiljo) : sti(plat::makeTempFolder(p))
        {
            if (!medMiljo)
                return;
            std::filesystem::create_directories(sti / "data");
            std::filesystem::create_directories(sti / "config");
            std::filesystem::create_directories(sti / "registry");
            ::setenv("XDG_DATA_HOME", (sti / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (sti / "config").c_str(), 1);
            ::setenv("ZS_REGISTRY_DIR", (sti / "registry").c_str(), 1);
        }
        Mappe(const Mappe&) = delete;
        Mappe& operator=(const Mappe&) = delete;
        ~Mappe()
        {
            if (eier != ::getpid())
                return;
            std::error_code ec;
            std::filesystem::remove_all(sti, ec);
        }
    };
    static const Mappe mappe(prefiks, miljo);
    return mappe.sti;
}
