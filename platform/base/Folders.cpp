/*
 * Works out where the program keeps its settings, data and temporary files, from the environment
 * first and fixed defaults after. The per-user folders are made when asked for, and a failure
 * there is left for the first use to show. Temporary names all pass through mkdtemp or mkostemps,
 * which create the entry in the same step as they choose its name, and failures there are thrown.
 */
#include "Folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {

constexpr const char* kProduct = "ZozoSkimra";

// The password entry of the process's user (held in buf), or none.
const passwd* ownPasswd(passwd& pw, std::vector<char>& buf) {
    // The entry's strings lie in this buffer, so callers copy what they need before it goes. An
    // entry too large for it counts as none.
    buf.resize(16384);
    passwd* result = nullptr;
    // A user without an entry also gives 0 here, with result left null.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0)
        return result;
    return nullptr;
}

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    passwd pw{};
    std::vector<char> buf;
    if (const passwd* p = ownPasswd(pw, buf); p && p->pw_dir)
        return p->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
fs::path xdgFolder(const char* variable, const char* fallback) {
    // XDG_CONFIG_HOME=/x gives /x/ZozoSkimra; a relative value such as "conf" is ignored and gives
    // .config/ZozoSkimra under the home folder.
    if (const char* v = std::getenv(variable); v && *v == '/')
        return fs::path(v) / kProduct;
    return homeFolder() / fallback / kProduct;
}

fs::path createdOnDemand(fs::path folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows when the folder is used
    return folder;
}

} // namespace

std::string userName() {
    passwd pw{};
    std::vector<char> buf;
    // The password entry comes before the environment, which whoever starts the process can set
    // freely.
    if (const passwd* p = ownPasswd(pw, buf); p && p->pw_name && *p->pw_name)
        return p->pw_name;
    for (const char* name : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(name); v && *v)
            return v;
    return {};
}

fs::path programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc the working folder stands in.
    return ec ? fs::current_path(ec) : exe.parent_path();
}

fs::path configFolder() { return createdOnDemand(xdgFolder("XDG_CONFIG_HOME", ".config")); }

fs::path dataFolder() { return createdOnDemand(xdgFolder("XDG_DATA_HOME", ".local/share")); }

fs::path tempRoot() {
    const char* t = std::getenv("TMPDIR");
    if (!t || !*t)
        return "/tmp";
    // stat follows links, so a TMPDIR that is a link to a folder is accepted.
    struct stat st {};
    int error = 0;
    if (::stat(t, &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    else if (::access(t, W_OK | X_OK) != 0)
        error = errno;
    else
        return t;
    // Said once for each value, however often it is asked (never destroyed:
    // a thread may ask while the process ends).
    static auto* lock = new std::mutex;
    static auto* said = new std::set<std::string>;
    std::lock_guard guard(*lock);
    // insert tells whether the value is new to the set, which limits the message to one for each
    // value.
    if (said->insert(t).second)
        std::fprintf(stderr, "TMPDIR=\"%s\" kan ikke brukes (%s); midlertidige filer legges i /tmp\n", t,
                     std::strerror(error));
    return "/tmp";
}

void settleTempRoot() {
    const char* t = std::getenv("TMPDIR");
    if (!t || !*t)
        return;
    const fs::path brukes = tempRoot();
    // The two differ only when tempRoot fell back to /tmp; a usable TMPDIR is left as it was set.
    if (brukes != fs::path(t))
        ::setenv("TMPDIR", brukes.c_str(), 1);
}

fs::path makeTempFolder(std::string_view prefix) {
    std::string pattern = (tempRoot() / prefix).string() + "XXXXXX";
    // mkdtemp writes the chosen letters over the six X's in place, so pattern is the finished name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a temporary folder " + pattern);
    return pattern;
}

namespace {

// A new file made by mkostemps; its open descriptor.
int nyTempFil(const fs::path& folder, std::string_view prefix, std::string_view suffix,
              std::string& pattern) {
    pattern = (folder / prefix).string() + "XXXXXX";
    pattern += suffix;
    // The suffix length tells mkostemps where the X's end: for "aXXXXXX.pdf" it is 4. O_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot make a temporary file " + pattern);
    return fd;
}

} // namespace

// Only the name is handed back; the empty file stays on disk, and removing it is up to the caller.
fs::path makeTempFile(const fs::path& folder, std::string_view prefix, std::string_view suffix) {
    std::string pattern;
    ::close(nyTempFil(folder, prefix, suffix, pattern));
    return pattern;
}

std::FILE* openTempFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                        fs::path& name) {
    std::string pattern;
    const int fd = nyTempFil(folder, prefix, suffix, pattern);
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        // Kept before the clean-up, since close and unlink may change errno.
        const int feil = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        throw std::system_error(feil, std::generic_category(), "cannot open " + pattern);
    }
    // Set only on success; from here the caller owns both the stream and the file on disk.
    name = pattern;
    return f;
}

} // namespace plat
