#pragma once
// The program itself run as a process by the tests, with its user's folders
// in a folder of the test (offscreen, unless the test names a display).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Process.h"

// Runs the program with the arguments, its user's folders (data, settings,
// registry) in the folder, offscreen unless the environment names a display.
class Kovla {
public:
    Kovla(const std::filesystem::path& mappe, const std::filesystem::path& makro,
          const std::vector<std::string>& miljo = {});
    ~Kovla();
    Kovla(const Kovla&) = delete;
    Kovla& operator=(const Kovla&) = delete;

    bool startet() const { return prosess_.has_value(); }
    // The exit code within the time, nothing when it still runs.
    std::optional<int> slutt(uint32_t ms);
    bool signal(int s);
    // Everything the run has logged so far: the per-process log while it
    // runs, the merged main log after it.
    std::string logg() const;
    // Waits (within a minute) until the log holds the text.
    bool ventPaaLogg(const std::string& tekst);

private:
    std::filesystem::path mappe_;
    std::optional<plat::Process> prosess_;
};

// A new empty folder of the test's own.
std::filesystem::path NyKjoremappe(const std::string& navn);
// A macro file "kjoring.MKO" in the folder: the version line, "UTFØR" and
// the lines.
std::filesystem::path SkrivMakro(const std::filesystem::path& mappe, const std::string& linjer);
