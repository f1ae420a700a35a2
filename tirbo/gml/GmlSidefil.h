#pragma once
// The files the GML side keeps in a document's work folder (the map of its
// bytes, its grammar, its ids, its feature offsets) are written beside
// their place, under the name with ".ny" added, and renamed over it: a
// reader finds the whole new file or the whole old one. No link is followed
// to make or empty one: whatever stands at the new name goes first, the
// rename replaces a link at the name rather than what it points to, and the
// work folder is the base's own (a link in its place is not gone through).
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

class GmlNySidefil {
public:
    // egne: the folders of the path that are the base's own (the work
    // folder: 1).
    explicit GmlNySidefil(std::u16string sti, int egne = 1);
    GmlNySidefil(const GmlNySidefil&) = delete;
    GmlNySidefil& operator=(const GmlNySidefil&) = delete;
    // Without Fullfor the new file goes, and the old one stays.
    ~GmlNySidefil();

    // Null when the new file could not be made (Feil tells why).
    std::FILE* Strom() const { return strom_; }
    // Flushed (with synk, to the disk, and the folder after the rename) and
    // renamed over the file; false otherwise, the new file gone.
    bool Fullfor(bool synk = false);
    // The error number of the first failure, 0 when none.
    int Feil() const { return feil_; }

private:
    std::u16string sti_, ny_;
    int egne_ = 1;
    std::FILE* strom_ = nullptr;
    int feil_ = 0;
};

// Side files written on a thread of their own while the base goes on with
// the work file's text: a document's offsets, ids and map are written from
// tables the reading has finished with. The job gives the files it could
// not write; Vent waits for it (as the destructor does) and gives them, so
// that they are reported on the base's own thread.
class GmlSidefilJobb {
public:
    using Jobb = std::function<std::vector<std::u16string>()>;
    GmlSidefilJobb() = default;
    GmlSidefilJobb(const GmlSidefilJobb&) = delete;
    GmlSidefilJobb& operator=(const GmlSidefilJobb&) = delete;
    ~GmlSidefilJobb();

    // Starts the job after the one before it has ended; where no thread can
    // be started, it runs here and now.
    void Start(Jobb jobb);
    std::vector<std::u16string> Vent();

private:
    void vent();
    std::future<std::vector<std::u16string>> jobb_;
    std::vector<std::u16string> feilet_;
};
