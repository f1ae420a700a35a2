#pragma once
// What the kernel tells of a file from the moment it is watched (inotify):
// whether its bytes were written or cut. A change of its status alone (a
// touch, a chmod, a link) is not told here; its state tells that.
#include <filesystem>

class UT_Filvakt {
public:
    // fil is watched without following a link in its place (a file an open
    // descriptor holds is watched through /proc/self/fd, which leads to
    // it). With flyttSlutter the file's first move ends what counts: the
    // watcher's own swap of names.
    explicit UT_Filvakt(const std::filesystem::path& fil, bool flyttSlutter = true);
    ~UT_Filvakt();
    UT_Filvakt(const UT_Filvakt&) = delete;
    UT_Filvakt& operator=(const UT_Filvakt&) = delete;
    // False where no watch could be set (no inotify, its limits reached).
    bool Virker() const { return m_Wd >= 0; }
    // Whether its bytes were written (or cut) since it was watched; a queue
    // that overflowed, or a file removed, counts as written.
    bool InnholdEndret();

private:
    int m_Fd;
    int m_Wd = -1;
    bool m_FlyttSlutter;
    bool m_Flyttet = false;
    bool m_Endret = false;
};
