#pragma once
// An output file that replaces its target only when it is complete: the
// writer fills a new file beside the target (plat::DurableFile, which the file
// base fills by its name), which takes the target's place by a rename. An
// existing target is locked against other writers (flock, as the file base's
// writers lock) for the whole time and keeps its permissions; a new one gets
// the usual ones.
#include <filesystem>
#include <system_error>

#include "DurableFile.h"

class TryggUtfil {
public:
    TryggUtfil() = default;
    TryggUtfil(const TryggUtfil&) = delete;
    TryggUtfil& operator=(const TryggUtfil&) = delete;
    // An unfinished output is removed; the target stays as it was.
    ~TryggUtfil();

    // Locks the target and makes the temporary file. False with the reason in
    // ec: the target is a folder, is in use, or the folder cannot be written.
    bool Start(const std::filesystem::path& mal, std::error_code& ec);
    // The file to write.
    const std::filesystem::path& Midlertidig() const { return ny_.path(); }
    // Puts the written file (on disk first) in the target's place.
    bool Fullfor(std::error_code& ec);
    void Forkast();

private:
    void SlippLaas();

    plat::DurableFile ny_;
    int laas_ = -1;
};
