/*
 * Reads and writes text files line by line and converts between their bytes and UTF-16, with iconv
 * for the 8-bit code pages. Open settles the access mode, takes the lock when writing and finds
 * out whether a file being read is UTF-16; ReadString and WriteString then follow utf16_ first and
 * the code page otherwise. The code page must therefore be set before the first line is handled.
 * vedStart_ and the file position together decide when a byte-order mark is looked for.
 */
#include "CStdioFileEx.h"

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "FileLock.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace {

constexpr char kBomUtf8[] = "\xEF\xBB\xBF";
constexpr char kBomUtf16[] = "\xFF\xFE";

std::string iconvNavn(int32_t kodeside)
{
    if (kodeside == CStdioFileEx::kAnsi)
        return "CP1252";
    // The Windows numbers run in step with the ISO parts: 28591 gives ISO-8859-1 and 28599 gives
    // ISO-8859-9. A number without a rule of its own gets "CP" in front, so 865 becomes CP865.
    if (kodeside >= 28591 && kodeside <= 28599)
        return "ISO-8859-" + std::to_string(kodeside - 28590);
    if (kodeside == 28603)
        return "ISO-8859-13";
    if (kodeside == 28605)
        return "ISO-8859-15";
    if (kodeside == 20127)
        return "ASCII";
    return "CP" + std::to_string(kodeside);
}

// Owns one iconv descriptor. Copying is barred because two owners would close the same descriptor
// twice. A failed iconv_open gives -1 and not null, which is what ok() tests.
class Iconv {
public:
    Iconv(const std::string& til, const std::string& fra) : h_(iconv_open(til.c_str(), fra.c_str())) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(h_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return h_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t h() const { return h_; }

private:
    iconv_t h_;
};

std::u16string fraUtf16le(const char* b, size_t n)
{
    std::u16string t;
    t.reserve(n / 2);
    // The units are put together by hand, so the result does not depend on the byte order of the
    // machine. The unsigned casts stop bytes from 0x80 up from being sign-extended: E5 00 becomes
    // U+00E5. An odd last byte is dropped.
    for (size_t i = 0; i + 1 < n; i += 2)
        t.push_back(static_cast<char16_t>(static_cast<unsigned char>(b[i]) |
                                          (static_cast<unsigned char>(b[i + 1]) << 8)));
    return t;
}

std::string tilUtf16le(std::u16string_view t)
{
    std::string b;
    b.reserve(t.size() * 2);
    for (char16_t c : t) {
        b.push_back(static_cast<char>(c & 0xFF));
        b.push_back(static_cast<char>(c >> 8));
    }
    return b;
}

} // namespace

std::u16string KodesideTilUnicode(int32_t kodeside, std::string_view bytes)
{
    if (kodeside == CStdioFileEx::kUtf8)
        return plat::fromUtf8(bytes);
    Iconv cv("UTF-16LE", iconvNavn(kodeside));
    if (!cv.ok()) {
        // An unknown code page: Latin-1, which holds every byte.
        std::u16string t;
        for (char c : bytes)
            t.push_back(static_cast<unsigned char>(c));
        return t;
    }
    std::u16string ut;
    char* inn = const_cast<char*>(bytes.data());
    size_t innIgjen = bytes.size();
    char buf[4096];
    while (innIgjen > 0) {
        char* mal = buf;
        size_t malIgjen = sizeof buf;
        // iconv moves both pointers on and keeps what it converted before it stopped, so the
        // output is appended before the error is looked at. E2BIG only means that buf is full, and
        // the next round goes on from there.
        const size_t r = iconv(cv.h(), &inn, &innIgjen, &mal, &malIgjen);
        ut += fraUtf16le(buf, sizeof buf - malIgjen);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte the code page does not define.
            ut.push_back(u'\uFFFD');
            // iconv stops at the offending byte without passing it; stepping over it is what lets
            // the loop end. The call with null pointers puts the converter back in its initial
            // state.
            ++inn;
            --innIgjen;
            iconv(cv.h(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return ut;
}

std::string UnicodeTilKodeside(int32_t kodeside, std::u16string_view tekst, char erstatning)
{
    if (kodeside == CStdioFileEx::kUtf8)
        return plat::toUtf8(tekst);
    Iconv cv(iconvNavn(kodeside), "UTF-16LE");
    std::string ut;
    if (!cv.ok()) {
        // Without a converter the text is written as Latin-1, matching the fallback for reading;
        // units from 0x100 up become the replacement, one for each unit.
        for (char16_t c : tekst)
            ut.push_back(c < 0x100 ? static_cast<char>(c) : erstatning);
        return ut;
    }
    std::string inndata = tilUtf16le(tekst);
    char* inn = inndata.data();
    size_t innIgjen = inndata.size();
    char buf[4096];
    while (innIgjen > 0) {
        char* mal = buf;
        size_t malIgjen = sizeof buf;
        const size_t r = iconv(cv.h(), &inn, &innIgjen, &mal, &malIgjen);
        ut.append(buf, sizeof buf - malIgjen);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // One character (a surrogate pair counts as one) the code page
            // cannot hold.
            ut.push_back(erstatning);
            // A high surrogate with at least four bytes left is passed over as a pair, so U+1F600,
            // stored as D83D DE00, gives one replacement character and not two.
            size_t steg = 2;
            if (innIgjen >= 4) {
                const auto u = static_cast<char16_t>(static_cast<unsigned char>(inn[0]) |
                                                     (static_cast<unsigned char>(inn[1]) << 8));
                if (u >= 0xD800 && u <= 0xDBFF)
                    steg = 4;
            }
            steg = std::min(steg, innIgjen);
            inn += steg;
            innIgjen -= steg;
            iconv(cv.h(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return ut;
}

CStdioFileEx::CStdioFileEx() = default;

CStdioFileEx::~CStdioFileEx()
{
    Close();
}

bool CStdioFileEx::Open(std::u16string_view navn, uint32_t flagg, int* feil)
{
    // Closing first lets the same object be opened again without leaking the earlier stream or its
    // lock.
    Close();
    utf16_ = (flagg & modeUtf16) != 0;
    flagg_ = (flagg & ~static_cast<uint32_t>(typeText)) | typeBinary;
    navn_ = navn;
    const uint32_t tilgang = flagg_ & 0x3;
    int oflag = tilgang == modeWrite ? O_WRONLY : tilgang == modeReadWrite ? O_RDWR : O_RDONLY;
    if (flagg_ & modeCreate) {
        oflag |= O_CREAT;
        if (!(flagg_ & modeNoTruncate))
            oflag |= O_TRUNC;
    }
    const std::string sti = UT_TilPath(navn_).native();
    const bool skriver = tilgang != modeRead || (flagg_ & modeCreate);
    // The lock comes before the file is emptied, so that a file another
    // process writes is never cut.
    const int fd = ::open(sti.c_str(), (oflag & ~O_TRUNC) | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (feil)
            *feil = errno;
        return false;
    }
    if (skriver) {
        // Any failure to get the lock is reported as EACCES, whatever errno says. The file is
        // still untouched at this point.
        if (!plat::lockFile(fd, plat::LockKind::Exclusive)) {
            ::close(fd);
            if (feil)
                *feil = EACCES;
            return false;
        }
        if ((oflag & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
            // Saved at once, because close can change errno.
            const int e = errno;
            ::close(fd);
            if (feil)
                *feil = e;
            return false;
        }
    }
    // fdopen does not empty the file even with "wb", so modeNoTruncate holds and ftruncate above
    // is the one place where content is cut.
    fil_ = ::fdopen(fd, tilgang == modeRead ? "rb" : tilgang == modeWrite ? "wb" : "r+b");
    if (!fil_) {
        const int e = errno;
        ::close(fd);
        if (feil)
            *feil = e;
        return false;
    }
    // A file opened neither for writing nor for creation is read: its first
    // two bytes tell whether it is UTF-16.
    if (!(flagg_ & (modeWrite | modeCreate))) {
        unsigned char to[2] = {};
        // This replaces what modeUtf16 asked for: the content decides. A file shorter than two
        // bytes is not UTF-16. The rewind afterwards leaves the mark for ReadString to pass over.
        utf16_ = std::fread(to, 1, 2, fil_) == 2 && to[0] == 0xFF && to[1] == 0xFE;
        std::rewind(fil_);
    }
    vedStart_ = true;
    if (feil)
        *feil = 0;
    return true;
}

void CStdioFileEx::Close()
{
    if (fil_) {
        std::fclose(fil_);
        fil_ = nullptr;
    }
}

int64_t CStdioFileEx::GetPosition() const
{
    return fil_ ? static_cast<int64_t>(::ftello(fil_)) : -1;
}

bool CStdioFileEx::Seek(int64_t offset, int origin)
{
    vedStart_ = true;
    return fil_ && ::fseeko(fil_, static_cast<off_t>(offset), origin) == 0;
}

void CStdioFileEx::SetFilePath(const char16_t* navn)
{
    if (!navn)
        throw std::invalid_argument("CStdioFileEx::SetFilePath: no name");
    navn_ = navn;
}

bool CStdioFileEx::ReadString(std::u16string& linje)
{
    linje.clear();
    if (!fil_)
        return false;
    // Both tests are needed: the flag limits the check to the first read after Open or Seek, and
    // the position rules out a Seek into the middle of the file.
    if (vedStart_ && GetPosition() == 0) {
        // Only a byte-order mark that is there is passed over.
        if (utf16_) {
            unsigned char b[2] = {};
            if (!(std::fread(b, 1, 2, fil_) == 2 && b[0] == 0xFF && b[1] == 0xFE))
                std::rewind(fil_);
        } else if (kodeside_ == kUtf8) {
            unsigned char b[3] = {};
            if (!(std::fread(b, 1, 3, fil_) == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF))
                std::rewind(fil_);
        }
    }
    vedStart_ = false;

    // Tells an empty line from the end of the file: a lone line feed gives true with an empty
    // text, no byte at all gives false.
    bool lest = false;
    if (utf16_) {
        int lo;
        while ((lo = std::fgetc(fil_)) != EOF) {
            const int hi = std::fgetc(fil_);
            lest = true;
            if (hi == EOF)
                break;
            // The line feed is sought among whole units, since a single 0A byte may be half of
            // another character, as in U+010A, stored as 0A 01.
            const auto c = static_cast<char16_t>(lo | (hi << 8));
            if (c == u'\n')
                break;
            linje.push_back(c);
        }
        if (!linje.empty() && linje.back() == u'\r')
            linje.pop_back();
        return lest;
    }
    std::string bytes;
    int c;
    while ((c = std::fgetc(fil_)) != EOF) {
        lest = true;
        if (c == '\n')
            break;
        bytes.push_back(static_cast<char>(c));
    }
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    // Converted only when the line is complete, so that a character of several bytes is never
    // split.
    linje = KodesideTilUnicode(kodeside_, bytes);
    return lest;
}

bool CStdioFileEx::WriteString(std::u16string_view tekst)
{
    if (!fil_)
        return false;
    std::string bytes;
    // The mark depends on the position alone, so going back to the start with Seek and writing
    // puts it there again.
    if (skrivBom_ && GetPosition() == 0) {
        if (utf16_)
            bytes = kBomUtf16;
        else if (kodeside_ == kUtf8)
            bytes = kBomUtf8;
    }
    bytes += utf16_ ? tilUtf16le(tekst) : UnicodeTilKodeside(kodeside_, tekst, erstatning_);
    vedStart_ = false;
    return std::fwrite(bytes.data(), 1, bytes.size(), fil_) == bytes.size();
}
