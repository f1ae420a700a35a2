#pragma once
// The output file, written so that nothing is lost on failure: the text goes
// to a new file in the target's folder (plat::DurableFile), which replaces the
// target only when it is complete. An existing target keeps its permissions and
// is locked against other writers (flock) while the copy runs; a target that is
// no regular file (a device, a pipe) is written directly.
#include <string>
#include <string_view>
#include <system_error>

#include "DurableFile.h"

class MalFil {
public:
    MalFil() = default;
    MalFil(const MalFil&) = delete;
    MalFil& operator=(const MalFil&) = delete;
    // Discards an unfinished output.
    ~MalFil();

    // False with the reason in ec when the target cannot be written.
    bool aapne(const std::string& sti, std::error_code& ec);
    bool skriv(std::string_view tekst, std::error_code& ec);
    // Flushes and puts the output in place of the target.
    bool fullfor(std::error_code& ec);
    // Closes and removes the unfinished output; the target stays as it was.
    void forkast();
    // The temporary file, empty when there is none (direct output).
    std::string midlertidig() const;

private:
    void slippLaas();

    plat::DurableFile ny_;
    int laas_ = -1;
    std::string mal_;
};
