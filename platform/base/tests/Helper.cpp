// Child program of the platform tests. Usage: platform_base_helper MODE ARGS...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "FileLock.h"
#include "Notify.h"
#include "RegStore.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// Waits (at most half a minute) until a file appears.
bool waitForFile(const fs::path& p) {
    // At most 3000 looks, 10 ms apart, so a helper whose parent died does not stay for good.
    for (int i = 0; i < 3000; ++i) {
        if (fs::exists(p))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// The first argument picks the mode. An unknown mode, or one with the wrong number of arguments,
// falls through to the end and gives 100, which the modes themselves do not use, except "exit"
// when asked to.
int main(int argc, char** argv) {
    if (argc < 2)
        return 100;
    const std::string mode = argv[1];

    if (mode == "args") {  // each argument followed by a NUL byte
        // The length plus one takes the terminating NUL along. An empty argument is then a lone
        // NUL, and spaces or line breaks inside an argument cannot be taken for a border.
        for (int i = 2; i < argc; ++i)
            std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, stdout);
        return 0;
    }
    // The system keeps the low 8 bits of an exit status, so 256 would arrive as 0.
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "sleep") {
        // Long enough for a parent to end it or give up waiting, yet it ends by itself if nobody
        // does.
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (mode == "cwd") {
        std::printf("%s", fs::current_path().c_str());
        return 0;
    }
    if (mode == "env" && argc == 3) {
        const char* v = std::getenv(argv[2]);
        // Tells a variable that is missing from one that is empty, which prints nothing.
        std::printf("%s", v ? v : "<unset>");
        return 0;
    }
    if (mode == "outerr") {
        std::fputs("to stdout\n", stdout);
        // Standard output is buffered when it is a file or a pipe. Without the flush its line
        // would come out at exit, after the one on standard error.
        std::fflush(stdout);
        std::fputs("to stderr\n", stderr);
        return 0;
    }
    if (mode == "notify") {
        plat::NotifyRequest r;
        r.kind = plat::NotifyKind::Warning;
        r.title = u"Tittel";
        r.text = u"Blåbær på tur";
        return plat::notify(r) == plat::NotifyAnswer::Ok ? 0 : 1;
    }
    if (mode == "regwrite" && argc == 4) {  // PREFIX COUNT, under ZS_REGISTRY_DIR
        const int count = std::atoi(argv[3]);
        const std::u16string prefix = plat::fromUtf8(argv[2]);
        // Prefix "a" and count 3 write a0, a1 and a2 with the values 0, 1 and 2. The first failure
        // ends the run with 1.
        for (int i = 0; i < count; ++i)
            if (!plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser,
                                                     u"Software\\Test", prefix + plat::fromUtf8(std::to_string(i)),
                                                     plat::RegValue::dword(uint32_t(i))))
                return 1;
        return 0;
    }
    if (mode == "lock" && argc == 3) {  // holds FILE locked until FILE.release appears
        const fs::path file = argv[2];
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || !plat::lockFile(fd, plat::LockKind::Exclusive))
            return 1;
        // Made after the lock is held, since the parent takes it as the sign that it is. The
        // stream is a temporary and closes at once, leaving an empty file.
        std::ofstream(fs::path(file) += ".ready");
        const bool released = waitForFile(fs::path(file) += ".release");
        ::close(fd);
        // 2 says that the release never came, as distinct from 1 for a lock that was not taken.
        return released ? 0 : 2;
    }
    return 100;
}
