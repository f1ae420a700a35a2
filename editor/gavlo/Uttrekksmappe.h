#pragma once
// The files of an extract folder that the extract road writes and reads: the
// extract record "_uttrekk", the user file "Bruker.dat", the lock-key files
// "<archive>.DAT", the write-back log names, and the deletion of a folder.
// Every file is named by its absolute path: no routine here changes or reads
// the current directory, which other threads share.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZdiFeature;

// The extract record.
struct cUttrekksfil {
    int32_t version = 7;
    std::u16string oppgave;        // at most 127 characters stored
    std::u16string navn;           // 63
    std::u16string uttrekksdato;   // 17, "%Y-%m-%d %H:%M"
    std::u16string angredato;      // 17
    int32_t typeOgTilstand = 0;    // high four bits the kind, low four the state
    int32_t overforingsstatus = 0; // 4 running, 1 ended, 3 failed or cancelled
    int32_t tilbakestatus = 0;

    int Tilstand() const { return typeOgTilstand & 0x0f; }
    bool operator==(const cUttrekksfil&) const = default;
};

// The stored bytes: layout 6 (988 bytes) for version 6, else layout 7 (476).
std::vector<uint8_t> Uttrekksfil_TilBytes(const cUttrekksfil& post);
// False for too few bytes (the record is left as it was).
bool Uttrekksfil_FraBytes(const std::vector<uint8_t>& bytes, cUttrekksfil& post);

// "_uttrekk" of the folder. Both report through the GAVLO messages 19-21 and
// return false, leaving the record as it was.
bool N_LesUttrekksfil(const std::filesystem::path& mappe, cUttrekksfil& post);
bool N_SkrivUttrekksfil(const std::filesystem::path& mappe, const cUttrekksfil& post);

// "Bruker.dat": the user name and the portal identity. Written in the long
// form (a marker, then each text with its length: nothing is cut); the
// 80-byte form of earlier versions (15 and 25 characters) is still read.
struct GavloBruker {
    std::u16string bruker;
    std::u16string portalId;
};
std::vector<uint8_t> Bruker_TilBytes(const GavloBruker& b);
std::optional<GavloBruker> Bruker_FraBytes(const std::vector<uint8_t>& bytes);
bool Gavlo_SkrivBruker(const std::filesystem::path& mappe, const GavloBruker& b);
std::optional<GavloBruker> Gavlo_LesBruker(const std::filesystem::path& mappe);

// A file name made of an archive's display name: '/' and '\' become '_',
// control characters are dropped, and "." or ".." (or an empty name) become
// "_"; so a name from the server never leaves the extract folder.
std::u16string Gavlo_TrygtFilnavn(std::u16string_view navn);

// "<archive>.DAT": the lock key. A key that fits in 32 bits is stored as the
// 4 bytes that earlier versions read; a larger one as 8 bytes. Both
// little-endian. False when the file cannot be written whole.
std::vector<uint8_t> Laasenokkel_TilBytes(int64_t nokkel);
std::optional<int64_t> Laasenokkel_FraBytes(const std::vector<uint8_t>& bytes);
bool Gavlo_SkrivLaasenokkel(const std::filesystem::path& fil, int64_t nokkel);
// The key of the archive's file, as a new feature holding the integer
// "UnLockKey" (64-bit when the key needs it), owned by the caller; null when
// the file is missing or short. With a log the failure is written there and
// to the status dialog's message list.
ZdiFeature* Gavlo_LesLaasenokkel(std::FILE* logg, const std::filesystem::path& mappe, std::u16string_view arkiv,
                                 int64_t* nokkel);

// The first of "DBAINN.LOG", "DBAINN_01.LOG" ... "DBAINN_99.LOG" missing from
// the folder; the 99th when all exist.
std::u16string NesteInnLogg(const std::filesystem::path& mappe);

// Deletes an extract folder with what it holds, but only a folder directly
// below the extract root that holds "_uttrekk": anything else is refused
// (GAVLO message 46) and false returned.
bool N_SlettUttrekkKatalog(const std::filesystem::path& rot, const std::filesystem::path& mappe);

// The "*.SOS" files of the folder (extension in any case), sorted.
std::vector<std::filesystem::path> Gavlo_SosFiler(const std::filesystem::path& mappe);
// The local time in the strftime format.
std::u16string Gavlo_Tidstekst(const char* format);

// Opens a log for writing (created or emptied) with the UTF-8 byte-order
// mark; null on failure.
std::FILE* Gavlo_AapneLogg(const std::filesystem::path& fil);
