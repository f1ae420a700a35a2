/*
 * Holds the small helpers for text, paths and files that the updater's other code builds on. Text
 * is compared and formatted as UTF-16 and converted at the edges by plat. The file functions
 * report failure through ec, and those that write put the data on disk through DurableFile or
 * fsync.
 */
#include "Felles.h"

#include <botan/hash.h>

#include <cerrno>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DurableFile.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace oppdatering {

std::u16string tilU16(std::string_view utf8) { return plat::fromUtf8(utf8); }
std::string tilUtf8(std::u16string_view tekst) { return plat::toUtf8(tekst); }
fs::path tilSti(std::u16string_view tekst) {
    std::string s = plat::toUtf8(tekst);
    return fs::path(s);
}
std::u16string fraSti(const fs::path& sti) { return plat::fromUtf8(sti.string()); }

// Looks at the entry itself, so a link that points nowhere still counts as there. If the status
// cannot be read, the answer is false.
bool finnes(const fs::path& sti) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(sti, ec));
}

namespace {

// Adds 32 to reach the small letter: 0xC5 (Å) becomes 0xE5 (å). Capitals beyond Latin-1 are not
// folded and match only themselves.
char16_t fold(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    // Latin-1 capitals, leaving out the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

} // namespace

// fold turns one unit into one unit, so texts of different length cannot be equal.
bool likUtenomStorrelse(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

bool likUtenomStorrelse(std::string_view a, std::string_view b) {
    return likUtenomStorrelse(tilU16(a), tilU16(b));
}

// Puts the arguments in for "%s" from left to right without scanning the inserted text again. A
// "%s" with no argument left vanishes, so "%s av %s" with only "3" gives "3 av "; arguments left
// over are ignored.
std::u16string formater(std::u16string_view format, std::initializer_list<std::u16string_view> args) {
    std::u16string ut;
    auto neste = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's') {
            if (neste != args.end())
                ut += *neste++;
            ++i;
        } else {
            ut += format[i];
        }
    }
    return ut;
}

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A bare file name has an empty parent, which cannot be opened as a folder, so "." stands for it.
fs::path mappeAv(const fs::path& sti) {
    fs::path m = sti.parent_path();
    return m.empty() ? fs::path(".") : m;
}

} // namespace

bool skrivAtomisk(const fs::path& sti, std::string_view data, bool erstatt, std::error_code& ec) {
    plat::DurableFile fil;
    if (!fil.open(sti, ec, 0644) || !fil.write(data, ec))
        return false;
    return erstatt ? fil.commit(ec) : fil.commitNew(ec);
}

// Reads until the end instead of asking for the size first. A file of exactly maks bytes is
// accepted; on failure data may hold what was read so far, so look at the result before using it.
bool lesFil(const fs::path& sti, std::string& data, std::uintmax_t maks, std::error_code& ec) {
    ec.clear();
    data.clear();
    Fd f{::open(sti.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        ec.assign(errno, std::generic_category());
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ec.assign(errno, std::generic_category());
            return false;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<size_t>(n));
        if (data.size() > maks) {
            ec = std::make_error_code(std::errc::file_too_large);
            return false;
        }
    }
    return true;
}

bool kopierAtomisk(const fs::path& fra, const fs::path& til, bool erstatt, std::error_code& ec) {
    std::string data;
    // Lists and version files are small; a larger file is no list.
    if (!lesFil(fra, data, 64u << 20, ec))
        return false;
    return skrivAtomisk(til, data, erstatt, ec);
}

// An existing file is emptied. The fsync covers the file and syncFolder its name in the folder;
// without the second, the new name could be lost in a power cut.
bool lagTomFilVarig(const fs::path& sti, std::error_code& ec) {
    ec.clear();
    Fd f{::open(sti.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (f.fd < 0 || ::fsync(f.fd) != 0) {
        ec.assign(errno, std::generic_category());
        return false;
    }
    plat::syncFolder(mappeAv(sti));
    return true;
}

// Gives 64 small hex digits, or an empty string with ec set when the file cannot be read. The file
// goes through in pieces of 65536 bytes, so its size does not matter for memory.
std::string sha256Hex(const fs::path& sti, std::error_code& ec) {
    ec.clear();
    Fd f{::open(sti.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        ec.assign(errno, std::generic_category());
        return {};
    }
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    std::unique_ptr<uint8_t[]> buf(new uint8_t[1 << 16]);
    for (;;) {
        const ssize_t n = ::read(f.fd, buf.get(), 1 << 16);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ec.assign(errno, std::generic_category());
            return {};
        }
        if (n == 0)
            break;
        hash->update(buf.get(), static_cast<size_t>(n));
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string ut;
    for (uint8_t b : hash->final()) {
        // The high half comes first: 0x3f gives '3' and then 'f'.
        ut += hex[b >> 4];
        ut += hex[b & 15];
    }
    return ut;
}

} // namespace oppdatering
