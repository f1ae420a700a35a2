/*
 * Serves characters and numbers from a file through one sliding buffer. rawPeek alone fills it and
 * sees raw bytes; next and peekChar fold CR LF into a line feed, and the public reads build on
 * those. The failed_ flag is sticky: once set, reads yield zero values until openStream succeeds
 * on a closed helper. Reading before opening finds the end at once.
 */
#include "ReadHelper.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "XMLText.h"

namespace {

constexpr std::size_t bufferSize = 1 << 16;

template <class T>
bool parseWhole(const std::string& text, T& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars rejects a leading plus, which collectNumber lets through, so "+12" is parsed as
    // "12".
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last;
}

// Takes an int so that the end mark -1 simply counts as no digit and ends the digit loops.
bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ReadHelper::~ReadHelper() = default;

FileReadHelper::FileReadHelper() : FileReadHelper("out.xml") {}

FileReadHelper::FileReadHelper(std::string fileName) : fileName_(std::move(fileName)) {}

FileReadHelper::~FileReadHelper()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

int FileReadHelper::openStream()
{
    if (file_ != nullptr) {
        failed_ = true;
        return 1;
    }
    // Binary mode keeps CR bytes on every platform; next does the folding itself.
    file_ = std::fopen(fileName_.c_str(), "rb");
    if (file_ == nullptr) {
        failed_ = true;
        return 0;
    }
    buffer_.resize(bufferSize);
    pos_ = len_ = 0;
    line_ = 1;
    failed_ = false;
    return 1;
}

void FileReadHelper::closeStream()
{
    if (file_ == nullptr) {
        failed_ = true;
        return;
    }
    std::fclose(file_);
    file_ = nullptr;
    // With the buffer emptied, later reads reach the null check in rawPeek instead of serving
    // leftover bytes.
    pos_ = len_ = 0;
}

// Gives the byte at pos_ + ahead without taking it, or -1 at the end. A refill moves the unread
// bytes to the front and changes pos_: with pos_ 65535, len_ 65536 and ahead 1, one byte moves and
// up to 65535 are read behind it. That is how a CR LF split across two fills is still seen whole.
int FileReadHelper::rawPeek(std::size_t ahead)
{
    if (pos_ + ahead >= len_) {
        if (file_ == nullptr)
            return -1;
        // Keep what is left and fill the rest of the buffer.
        std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
        while (len_ < buffer_.size()) {
            const std::size_t got = std::fread(buffer_.data() + len_, 1, buffer_.size() - len_, file_);
            if (got == 0)
                break;
            len_ += got;
            if (pos_ + ahead < len_)
                break;
        }
        if (pos_ + ahead >= len_)
            return -1;
    }
    // The cast keeps byte 0xFF at 255, distinct from -1.
    return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

int FileReadHelper::next()
{
    int c = rawPeek(0);
    if (c < 0)
        return -1;
    ++pos_;
    // A lone CR is passed on as it is and does not advance the line count.
    if (c == '\r' && rawPeek(0) == '\n') {
        ++pos_;
        c = '\n';
    }
    if (c == '\n')
        ++line_;
    return c;
}

int FileReadHelper::peekChar()
{
    if (failed_)
        return -1;
    if (pos_ < len_ && buffer_[pos_] != '\r')
        return static_cast<unsigned char>(buffer_[pos_]);
    const int c = rawPeek(0);
    if (c == '\r' && rawPeek(1) == '\n')
        return '\n';
    return c;
}

char FileReadHelper::getChar()
{
    if (failed_)
        return '\0';
    // Line feeds leave the fast path too, because next has to count them.
    if (pos_ < len_ && buffer_[pos_] != '\r' && buffer_[pos_] != '\n')
        return buffer_[pos_++];
    const int c = next();
    if (c < 0) {
        failed_ = true;
        return '\0';
    }
    return static_cast<char>(c);
}

char FileReadHelper::getNonBlankChar()
{
    for (;;) {
        const char c = getChar();
        // Tests the flag, not the character, since a NUL byte in the file also comes back as '\0'.
        if (failed_)
            return '\0';
        if (!xmlIsBlank(static_cast<unsigned char>(c)))
            return c;
    }
}

// Looks one character ahead and never puts any back: with real false, "12.5" yields "12" and
// leaves ".5", while "-x" fails with the sign already taken.
bool FileReadHelper::collectNumber(std::string& text, bool real)
{
    if (failed_)
        return false;
    int c = peekChar();
    while (c >= 0 && xmlIsBlank(c)) {
        next();
        c = peekChar();
    }
    if (c == '+' || c == '-') {
        text.push_back(static_cast<char>(next()));
        c = peekChar();
    }
    bool digits = false;
    while (isDigit(c)) {
        text.push_back(static_cast<char>(next()));
        digits = true;
        c = peekChar();
    }
    if (real) {
        if (c == '.') {
            text.push_back(static_cast<char>(next()));
            c = peekChar();
            while (isDigit(c)) {
                text.push_back(static_cast<char>(next()));
                digits = true;
                c = peekChar();
            }
        }
        if (digits && (c == 'e' || c == 'E')) {
            text.push_back(static_cast<char>(next()));
            c = peekChar();
            if (c == '+' || c == '-') {
                text.push_back(static_cast<char>(next()));
                c = peekChar();
            }
            bool exponent = false;
            while (isDigit(c)) {
                text.push_back(static_cast<char>(next()));
                exponent = true;
                c = peekChar();
            }
            // An exponent mark without digits, as in "1e+", spoils the whole number because its
            // characters are already consumed.
            digits = exponent;
        }
    }
    if (!digits)
        failed_ = true;
    return digits;
}

std::int32_t FileReadHelper::getInt()
{
    std::string text;
    std::int32_t value = 0;
    // Digits alone do not ensure a fit: "2147483648" is collected but overflows, so the stream
    // fails and 0 is returned.
    if (collectNumber(text, false) && !parseWhole(text, value)) {
        failed_ = true;
        value = 0;
    }
    return value;
}

std::int32_t FileReadHelper::getLong()
{
    return getInt();
}

std::int64_t FileReadHelper::getInt64()
{
    std::string text;
    std::int64_t value = 0;
    if (collectNumber(text, false) && !parseWhole(text, value)) {
        failed_ = true;
        value = 0;
    }
    return value;
}

double FileReadHelper::getDouble()
{
    std::string text;
    double value = 0.0;
    if (collectNumber(text, true) && !parseWhole(text, value)) {
        failed_ = true;
        value = 0.0;
    }
    return value;
}

bool FileReadHelper::isGood() const
{
    // Stays true at the end of the file until a read goes past it.
    return !failed_ && file_ != nullptr;
}

std::int64_t FileReadHelper::lineNumber() const
{
    return line_;
}
