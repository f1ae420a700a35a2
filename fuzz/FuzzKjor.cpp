// The fuzz targets without libFuzzer: runs LLVMFuzzerTestOneInput over the
// files named and the files in the folders named (in name order), so that
// a corpus and the reproducers of mended faults run as a test with any
// compiler. An input that takes longer than the time limit, or a process
// that grows past the memory limit or writes a file past the size limit,
// fails the run with the input's name, as a hang or a blow-up would fail a
// fuzzing campaign.
//
// Usage: fuzz_<target> [-t seconds] [-m megabytes] file-or-folder...
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzHjelp.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The input being run, for the alarm handler.
char gInndata[4096];

void forLenge(int)
{
    const char tekst[] = "fuzz: the input ran past the time limit: ";
    [[maybe_unused]] ssize_t n = ::write(2, tekst, sizeof tekst - 1);
    n = ::write(2, gInndata, std::strlen(gInndata));
    n = ::write(2, "\n", 1);
    ::_exit(3);
}

void forStor(int)
{
    const char tekst[] = "fuzz: a file grew past the size limit with the input: ";
    [[maybe_unused]] ssize_t n = ::write(2, tekst, sizeof tekst - 1);
    n = ::write(2, gInndata, std::strlen(gInndata));
    n = ::write(2, "\n", 1);
    ::_exit(4);
}

long megabyteBrukt()
{
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned sekunder = 60;
    long megabyte = 2048;
    std::vector<fs::path> filer;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-t" && i + 1 < argc) {
            sekunder = static_cast<unsigned>(std::atoi(argv[++i]));
        } else if (a == "-m" && i + 1 < argc) {
            megabyte = std::atol(argv[++i]);
        } else if (fs::is_directory(a)) {
            std::vector<fs::path> her;
            for (const auto& e : fs::directory_iterator(a))
                if (e.is_regular_file())
                    her.push_back(e.path());
            std::sort(her.begin(), her.end());
            filer.insert(filer.end(), her.begin(), her.end());
        } else if (fs::is_regular_file(a)) {
            filer.emplace_back(a);
        } else {
            std::fprintf(stderr, "fuzz: no such file or folder: %s\n", a.c_str());
            return 2;
        }
    }
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);

    // A file written by the reader may not grow past a quarter of the memory
    // limit: a reader that fills the disk fails here.
    rlimit fil{};
    fil.rlim_cur = fil.rlim_max = static_cast<rlim_t>(megabyte / 4) * 1024 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &fil);
    std::signal(SIGXFSZ, forStor);
#if !defined(__SANITIZE_ADDRESS__)
    // Address space at twice the memory limit: an allocation that a single
    // number in the input decides fails at once instead of swapping.
    rlimit minne{};
    minne.rlim_cur = minne.rlim_max = static_cast<rlim_t>(megabyte) * 2 * 1024 * 1024;
    ::setrlimit(RLIMIT_AS, &minne);
#endif
    std::signal(SIGALRM, forLenge);

    int kjort = 0;
    for (const fs::path& f : filer) {
        std::snprintf(gInndata, sizeof gInndata, "%s", f.c_str());
        std::ifstream inn(f, std::ios::binary);
        const std::vector<char> data((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        ::alarm(sekunder);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        ::alarm(0);
        if (megabyteBrukt() > megabyte) {
            std::fprintf(stderr, "fuzz: the process grew past %ld MB with the input: %s\n", megabyte, f.c_str());
            return 5;
        }
        ++kjort;
    }
    std::printf("fuzz: %d inputs run\n", kjort);
    return 0;
}
