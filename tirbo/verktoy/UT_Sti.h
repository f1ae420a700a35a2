#pragma once
// Paths, folders and files of the file base. Paths are wide texts; '/' is the
// separator, and a '\' in a path (as users' files may hold them) is read as
// '/'. There are no drive letters: the drive part of a split path is always
// empty.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Between wide paths and the system's (UTF-8) paths.
std::filesystem::path UT_TilPath(std::u16string_view sti);
std::u16string UT_FraPath(const std::filesystem::path& sti);

// The parts of a path: folder (with its trailing separator), name and
// extension (with its '.'), each as long as the path has it.
struct UT_STIDELER {
    std::u16string katalog;
    std::u16string navn;
    std::u16string endelse;
};
UT_STIDELER UT_SplittSti(std::u16string_view sti);
// The same into buffers of 3 (drive, always empty), 256, 256 and 256
// characters, terminator included; null parts are left out. A part is never
// cut (a cut part names another file): when one does not fit, all are left
// empty and the result is ENAMETOOLONG. 0, or EINVAL without a path.
int UT_SplittSti(const char16_t* sti, char16_t* drive, char16_t* katalog, char16_t* navn,
                 char16_t* endelse);
bool UT_HarFilnavn(const char16_t* sti);
// Folder (a '/' added unless it ends in one), name and extension (a '.' put
// before it unless it has one); the drive is ignored. 0, or ENAMETOOLONG
// with an empty target when the path does not fit it.
int UT_LagFullSti(char16_t* mal, size_t malStorrelse, const char16_t* drive,
                  const char16_t* katalog, const char16_t* navn, const char16_t* endelse);
// Expands an environment variable written in parentheses ("(TEMP)/x.sos";
// the name as written, else in capitals) and makes the path absolute against
// the current folder. 0, or 1 when it cannot be made absolute (the target
// then holds the path as given, when it fits) or does not fit the target
// (the target is then empty).
int UT_UtvidSti(char16_t* mal, const char16_t* sti, size_t malStorrelse);
std::u16string UT_UtvidSti(std::u16string_view sti);
// Joins a folder (the current one when none is given), expanded, and a name;
// the target is empty when the path does not fit it.
char16_t* UT_LagSti(char16_t* mal, size_t malStorrelse, const char16_t* katalog,
                    const char16_t* filnavn);

// Whether anything exists at the path (false when the system cannot tell).
bool UT_Finnes(const char16_t* sti);
bool UT_FinnesStreng(const std::u16string& sti);
// A file the user names, looked up without regard to case: the path as it
// stands when something is there, else the path whose folders and name
// differ from it only in letter case, else the path unchanged. A part that
// is there as written is taken as written (a folder for the folders); of
// other spellings the first in name order that leads to something wins, and
// when more than one does, one line in the log names the path taken.
std::u16string UT_FinnUansettStorrelse(std::u16string_view sti);
// Creates the folder with its missing parents: 0 (also when it exists), 17
// when a file of that name is in the way, else the system's error number.
int UT_CreateDir(const char16_t* sti);
int UT_CreateDirStreng(const std::u16string& sti);
// What is left to read of inn written to ut; false, and errno tells, when
// a read or a write fails.
bool UT_KopierInnhold(int inn, int ut);
// 1 when the file was copied.
int UT_KopierFil(const char16_t* fra, const char16_t* til, bool feilHvisFinnes);
// Copies through a temporary file beside the target that is written, synced,
// given the source's mode and modification time and then renamed over the
// target, so that the target is either the old file or the whole copy. 1 when
// the file was copied; on failure the temporary file is gone and errno tells.
int UT_KopierFilTrygt(const char16_t* fra, const char16_t* til);
// Makes the file at sti, open as fd, its own again after another program
// gave it a further hard link (a backup's snapshot): a copy of its bytes
// beside it, with its rights, owner (where the process may give it) and
// times, flushed to the disk and renamed over the name, then the folder
// flushed; every other name keeps the old file untouched. A symbolic link
// at sti leads to the file that is copied, in its own folder. The new
// file's descriptor, for reading and writing and locked (flock) since before
// the rename, so that the caller holds both until it lets the old go; or
// -1 and the error number in feil, and the name holds the old file with
// nothing of the copy left (ESTALE: another file stands at the name;
// EAGAIN: the file changed while it was copied, its status at least). The
// writes, the flushes and the rename are steps of the test hook
// (UT_SettSkrivefeil).
int UT_GjorFilEgen(const std::u16string& sti, int fd, int* feil);
// What such a copy of the file at sti left beside it when its writer was
// killed (the durable writer's temporary) is removed; never one a live
// writer holds.
void UT_FjernEgenKopiRester(const std::u16string& sti);
// Whether the name (a link not followed) is the file of that device and
// inode: another program may have put a file of its own there since.
bool UT_NavnetEr(const std::filesystem::path& sti, uint64_t dev, uint64_t ino);
// Whether the name leads to that file (through a symbolic link too) and
// the file still has a name: another program's save under the name (a new
// file renamed over it) or its removal leaves the base's descriptor on a
// file no one sees.
bool UT_NavnetLederTil(const std::filesystem::path& sti, uint64_t dev, uint64_t ino);
// The name removed while it is that file; anything else there stays.
void UT_FjernHvisNavnetEr(const std::filesystem::path& sti, uint64_t dev, uint64_t ino);
// A file written whole or not at all: the bytes go to a temporary file beside
// the target, flushed to disk and renamed over it (it keeps the target's
// rights), and the folder is flushed, so that the target is the old file or
// the new one whenever the process dies or the disk fills. 0, or the error
// number (the temporary file is then gone, the target as it was). Without
// synk nothing is flushed: for a file that may be lost in a crash, one that
// is made again from what it was made from (a rename is still whole or not
// there for a process that dies).
int UT_SkrivHelFil(const std::filesystem::path& maal, std::string_view innhold, bool synk = true);
// The same for a file the caller wrote beside the target and closed: flushed,
// renamed over the target, the folder flushed. 0 or the error number (the
// file beside is then removed, or kept with `behold` for a later try).
int UT_ErstattFil(const std::filesystem::path& ny, const std::filesystem::path& maal, bool behold = false,
                  bool synk = true);
// A rename or a new name in the folder reaches the disk.
void UT_SynkMappe(const std::filesystem::path& mappe);
// 0 when the file did not exist or was deleted, -1 when it could not be.
int UT_DeleteFile(const char16_t* sti);
// Whether the file begins an XML document: its declaration in UTF-8 or
// UTF-16 (either byte order, with or without the byte-order mark), or,
// without one, after comments and processing instructions, a root element
// (an HTML page is none).
bool UT_ErXmlFil(const char16_t* sti);

// Free bytes for an unprivileged user on the file system of the path (the
// nearest existing folder when the path does not exist yet). 0, or 1 when the
// system cannot tell (the value is then not set).
int UT_LedigPlass(const char16_t* sti, uint64_t* ledig);
// For tests: an answer to the free-space question in place of the system's
// (empty restores it); returns the one it replaces.
using UT_LedigPlassSvar = int (*)(const char16_t* sti, uint64_t* ledig);
UT_LedigPlassSvar UT_SettLedigPlassSvar(UT_LedigPlassSvar svar);

// The free-space question asked at every new group, answered from the
// figure last asked (a statfs and a stat cost more than making a group):
// it is asked again once the caller has written a margin of bytes since the
// figure was taken, or a moment has passed (another program may fill the
// disk), or the figure less the bytes written since is below the limit, so
// that a disk that fills past the limit is told before the next group.
// Bytes the caller counts as written but holds in a buffer are not taken
// from the disk when it is asked: they are taken from its figure.
class UT_LedigPlassVakt {
public:
    static constexpr uint64_t MARGIN = 1 << 20;
    static constexpr int64_t TID_NS = 1000000000;
    // Whether the disk of sti has less than grense bytes free; skrevet is
    // what the caller has written to it in all so far, venter the part of
    // that not on the disk yet.
    bool Lite(const char16_t* sti, uint64_t skrevet, uint64_t grense, uint64_t venter = 0);

private:
    bool m_bSpurt = false;
    bool m_bSvar = false;  // the system could tell
    uint64_t m_Ledig = 0;
    uint64_t m_Skrevet = 0;
    int64_t m_Naar = 0;
    uint32_t m_Generasjon = 0;
};
// 0 when both paths name the same file (by file identity when both exist,
// else by their absolute paths), else -1 or 1 by their absolute paths.
int UT_SammenlignSti(const char16_t* sti1, const char16_t* sti2);
// Cuts or extends the file to the size, retrying while another holds it. 0,
// else the system's error number (the reason is in the log).
int UT_SetPathSize_i64(const char16_t* sti, int64_t storrelse);
