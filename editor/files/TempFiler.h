#pragma once
// The running editor's own folder for scratch files, and the clean-up of the
// folders of earlier runs.
//
// All of them lie in one root per user under $TMPDIR ("ZozoSkimra-<uid>",
// mode 0700, owned by the user and never a symbolic link). Each run makes
// "<pid>-XXXXXX" in it (mkdtemp) and keeps the lock file in it locked (flock)
// while it runs. At exit the run removes its folder and the folders of
// earlier runs that are at least ten days old; a folder whose lock is held
// belongs to a running editor and is left alone, and nothing is ever
// followed through a symbolic link.
#include <chrono>
#include <filesystem>
#include <string>

class TempFiler {
public:
    // The root under $TMPDIR; another root for tests.
    TempFiler();
    explicit TempFiler(std::filesystem::path rot);
    ~TempFiler();
    TempFiler(const TempFiler&) = delete;
    TempFiler& operator=(const TempFiler&) = delete;

    // Makes the root (when needed) and this run's folder, and locks it.
    // False (message 122) when that cannot be done: the start stops.
    bool Init();
    // Removes this run's folder and the old folders of earlier runs; false
    // (message 121) when something could not be removed.
    bool Exit();
    std::u16string HentKatalog() const;

    // Fills the root; false when it cannot be had (or is not ours).
    bool Klargjor();
    // The clean-up of the root: this run's folder always (at exit), other
    // runs' folders when at least ten days old before naa and not locked.
    bool Rydd(std::chrono::system_clock::time_point naa = std::chrono::system_clock::now(), bool egen = true);

    // The name of the lock file in a run's folder.
    static constexpr char kLasfil[] = ".kovla.lock";
    // How old another run's folder must be to go.
    static constexpr std::chrono::seconds kMaksAlder{864000};

private:
    std::filesystem::path rot_;
    std::filesystem::path katalog_;
    std::u16string feiltekst_;
    int las_ = -1;
};
