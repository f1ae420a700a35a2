#pragma once
// Memory, opening files with the right sharing, reading lines in any of the
// ZOZO character sets, and writing UTF-8. Open files are C streams in binary
// mode, owned by the caller, who closes them with fclose.
//
// Sharing: a file opened for writing or update holds an exclusive advisory
// lock (flock) until it is closed; other writers and updaters wait for it
// (about half a second) and then fail. Plain readers take no lock.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "UT_Format.h"

// Allocates from the C heap. Never returns null: when memory runs out the
// fault is logged and std::bad_alloc is thrown.
void* UT_malloc(size_t storrelse);
void* UT_realloc(void* minne, size_t storrelse);

// Access (tilgang): 0 read, 1 write, 2 update. Existence rule (eksistens):
// 0 either, 1 the file must exist, 2 it must not exist. The path is expanded
// and made absolute (UT_UtvidSti); a path without extension gets the default
// extension. Error number: 0 success, 2 missing, 17 exists, -1 an unusable
// combination, else the system's error number of the last failed open (13
// when another process holds the file). Only a file another process holds
// (or a moment the system is short of descriptors) is tried again, five
// times 0.1 s apart; a refusal of the system for good (the file's rights, a
// file system mounted for reading) is the answer at once.
//
//   access  rule  file exists                   file missing
//   0       0     read                          created empty, read/write
//   0       1     read                          error 2
//   0       2     error 17                      created empty, read/write
//   1       0     emptied, read/write           created
//   1       1     emptied, read/write           error 2
//   1       2     error -1                      created
//   2       0     read/write at its end         created
//   2       1     read/write at its end         error 2
//   2       2     error -1                      created
std::FILE* UT_OpenFile(const char16_t* sti, const char16_t* standardEndelse, int16_t tilgang,
                       int16_t eksistens, int16_t* feilnr);

// The file fd has open, opened again for reading with a position of its own:
// the same file, whatever its name leads to now. -1 on failure.
int UT_AapneSammeFil(int fd);

// Position (-1 on failure) and moving to an absolute position: 0 or -1.
int UT_FilPos(std::FILE* fil, int32_t* posisjon);
int UT_FilPos64(std::FILE* fil, int64_t* posisjon);
int UT_SettFilPos(std::FILE* fil, int32_t posisjon);
int UT_SettFilPos64(std::FILE* fil, int64_t posisjon);
int UT_Flush(std::FILE* fil);

// Size from the file system; set only on success (0, else -1).
int UT_FilStorrelse(const char16_t* sti, int32_t* storrelse);
int UT_FilStorrelse64(const char16_t* sti, int64_t* storrelse);

// A file's modification time in local time.
struct UT_FILTID {
    int16_t aar;    // years since 1900
    int16_t maaned; // 0-11
    int16_t dag;
    int16_t time;
    int16_t minutt;
    int16_t sekund;
};
int UT_FilTid(const char16_t* sti, UT_FILTID* tid);

// What the file system says of a file: enough to tell whether it is still
// what it was, since another program that writes it changes one of them.
struct UT_FILSTAT {
    int64_t storrelse = -1;  // -1: not known
    int64_t mtidNs = 0;      // modification time, nanoseconds since 1970
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t ctidNs = 0;      // status change time, nanoseconds since 1970
    bool operator==(const UT_FILSTAT&) const = default;
};
// Whether b is the same file as a, with the same contents as far as the file
// system tells (the status change time is left out: it moves with a link or
// a change of rights, which leave the contents as they were).
inline bool UT_SammeFil(const UT_FILSTAT& a, const UT_FILSTAT& b)
{
    return a.storrelse == b.storrelse && a.mtidNs == b.mtidNs && a.dev == b.dev && a.ino == b.ino;
}
// Whether b is the file a was, of the same size, whatever its times say: a
// touch moves the modification time as a change of rights or a link moves
// the status change time, and leaves the bytes as they were; only the bytes
// tell.
inline bool UT_SammeFilOgLengde(const UT_FILSTAT& a, const UT_FILSTAT& b)
{
    return a.storrelse == b.storrelse && a.dev == b.dev && a.ino == b.ino;
}
// Whether b is a as it was, its status change time too. A copy over the
// file that keeps its time (cp -p, tar x) or an edit whose time is set back
// (touch -r) passes UT_SammeFil, but moves that time, which no program can
// set back; so do a rename, a link and a change of rights.
inline bool UT_UendretFil(const UT_FILSTAT& a, const UT_FILSTAT& b)
{
    return UT_SammeFil(a, b) && a.ctidNs == b.ctidNs;
}
// False (and an unknown state) when the file cannot be looked at.
bool UT_LesFilstat(const char16_t* sti, UT_FILSTAT* stat);
bool UT_LesFilstat(int fd, UT_FILSTAT* stat);
// Of the rights in felt (group and others' bits), those to take from a file
// or folder that holds what a file of mode kilde holds: the group's where
// kilde gives the group no reading, the others' where it gives them none.
inline uint32_t UT_StengtEtter(uint32_t kilde, uint32_t felt)
{
    return felt & ~(((kilde & 0040) ? 0070u : 0u) | ((kilde & 0004) ? 0007u : 0u));
}
// Gives the open file these rights and, where the process may, this owner
// (the group alone where only that may be given): a file that takes
// another's place keeps what that one had. False when the rights could
// not be given.
bool UT_GiRettigheter(int fd, uint32_t modus, uint32_t eier, uint32_t gruppe);

// An exclusive advisory lock (flock) on the file at a name, held while the
// object lives or until Slipp: the share mode of a file opened for change,
// which another process (or another open in this one) sees. Taken without
// waiting longer than about half a second for another holder; once held it
// is checked to be on the file that stands at the name (one that replaced
// the file while the lock was waited for is locked in its place).
class UT_FILLAAS {
public:
    UT_FILLAAS() = default;
    ~UT_FILLAAS() { Slipp(); }
    UT_FILLAAS(UT_FILLAAS&& a) noexcept : m_Fd(a.m_Fd) { a.m_Fd = -1; }
    UT_FILLAAS& operator=(UT_FILLAAS&& a) noexcept;
    UT_FILLAAS(const UT_FILLAAS&) = delete;
    UT_FILLAAS& operator=(const UT_FILLAAS&) = delete;
    // 0, or the error number: EACCES when another holds the file.
    int Ta(const char16_t* sti);
    bool Holdes() const { return m_Fd >= 0; }
    void Slipp();

private:
    int m_Fd = -1;
};

// Line readers: 0 a line was delivered, 1 end of file with nothing read, -1 a
// read error. A line ends at CR LF, LF or a lone CR; the line end is removed
// from lines of two or more bytes (a line of only its end comes back as that
// one character). A UTF-8 byte-order mark at the start of the file is
// skipped. Lines longer than N - 1 bytes are delivered in pieces.
//
// Reads one line of at most N - 1 bytes and decodes it: as UTF-8 when it is
// well-formed UTF-8 with multi-byte sequences, else through the 8-bit table.
// The target holds N characters.
int UT_LesLinje(std::FILE* fil, int32_t N, char16_t* mal);
// The same into a string, with no line end left even on a line of only its
// end; false at the end of the file or on a read error.
bool UT_LesLinjeUtenSlutt(std::FILE* fil, int32_t N, std::u16string& mal);
// The next significant line of a ZOZO file: empty lines, comment lines ("!"
// first) and pause blocks (#START_PAUSE_LES name ... #SLUTT_PAUSE_LES name,
// nested) are skipped; trailing white space is removed. -2 an end marker with
// no block open, -3 an end marker that does not name the innermost block, -4
// end of file inside a block.
int UT_LesLinjePause(std::FILE* fil, int32_t N, char16_t* mal);
// The same for a line of any length.
int UT_LesLinjePauseStreng(std::FILE* fil, std::u16string& mal);
// Whether the line is a pause marker: 1 "#START_PAUSE_LES name", 2
// "#SLUTT_PAUSE_LES name" (the marker word in any case; navn gets the name),
// 0 any other line.
int UT_PauseMerke(std::u16string_view linje, std::u16string& navn);
// One line of bytes without decoding (the byte-order mark is kept).
int UT_LesLinje8bit(std::FILE* fil, int32_t N, char* mal);
// One line of any length into a byte string; a zero byte becomes a blank.
int UT_LesLinjeBytes(std::FILE* fil, std::string& mal);
// One line of any length, decoded as UT_LesLinje decodes (UTF-8 when it is
// well-formed UTF-8, else the 8-bit table); empty at end of file or error.
int UT_LesLinjeStreng(std::FILE* fil, std::u16string& mal);

// Writers: 0, or -1 when the stream reports an error afterwards.
int UT_SkrivBom(std::FILE* fil);
// The text as UTF-8, with CR LF when linjeslutt is set.
int UT_SkrivUtf8(std::FILE* fil, std::u16string_view tekst, bool linjeslutt);
int UT_SkrivLinje(std::FILE* fil, std::u16string_view tekst);
// Wide output: written as UTF-8 as well, with or without CR LF.
int UT_SkrivLinjeW(std::FILE* fil, std::u16string_view tekst);
int UT_SkrivTekstW(std::FILE* fil, std::u16string_view tekst);
int UT_SkrivLinje8bit(std::FILE* fil, const char* tekst);

// Formats (UT_Format.h) and writes the result as UTF-8 without a line end.
template <class... A>
int UT_SkrivFormatert(std::FILE* fil, std::u16string_view format, const A&... args)
{
    return UT_SkrivUtf8(fil, UT_Formater(format, {UT_FmtArg(args)...}), false);
}
