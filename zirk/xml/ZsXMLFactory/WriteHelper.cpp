/*
 * Turns text and numbers into bytes and sends them through put to a file whose old content is
 * replaced only at close. One flag links the steps: a failed open or write sets it, later writes
 * then do nothing, and closing drops the new content instead of committing it. A caller can
 * therefore write a whole document without checking each call, but must ask isGood after
 * closeStream, because the commit itself can still fail.
 */
#include "WriteHelper.h"

#include <charconv>
#include <utility>

#include "XMLText.h"

WriteHelper::~WriteHelper() = default;

FileWriteHelper::FileWriteHelper() : FileWriteHelper("out.xml") {}

FileWriteHelper::FileWriteHelper(std::string fileName) : fileName_(std::move(fileName)) {}

FileWriteHelper::~FileWriteHelper() = default;

void FileWriteHelper::fail(const char* what, const std::error_code& reason)
{
    // The text is set only on the change from good to failed, so a follow-up failure cannot
    // replace the first cause.
    if (!failed_ && error_.empty())
        error_ = std::string(what) + " " + fileName_ + ": " + reason.message();
    failed_ = true;
}

int FileWriteHelper::openStream()
{
    if (file_.isOpen()) {
        failed_ = true;
        if (error_.empty())
            error_ = "the file " + fileName_ + " is open already";
        return 1;
    }
    failed_ = false;
    error_.clear();
    std::error_code reason;
    if (!file_.open(fileName_, reason, mode_)) {
        fail("cannot create", reason);
        return 0;
    }
    return 1;
}

void FileWriteHelper::closeStream()
{
    if (!file_.isOpen()) {
        failed_ = true;
        return;
    }
    if (failed_) {
        file_.discard();
        return;
    }
    std::error_code reason;
    if (!file_.commit(reason))
        fail("cannot write", reason);
}

void FileWriteHelper::discardStream()
{
    file_.discard();
}

void FileWriteHelper::put(const char* data, std::size_t size)
{
    // Writing with no open stream marks a failure but adds no text, so errorText may be empty
    // although isGood is false.
    if (failed_ || !file_.isOpen()) {
        failed_ = true;
        return;
    }
    std::error_code reason;
    if (size != 0 && !file_.write(std::string_view(data, size), reason))
        fail("cannot write", reason);
}

void FileWriteHelper::writeChar(char c)
{
    put(&c, 1);
}

void FileWriteHelper::writeString(std::string_view text)
{
    const std::size_t end = text.find('\0');
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    put(text.data(), text.size());
}

void FileWriteHelper::writeInt(std::int32_t value)
{
    // The longest value, -2147483648, has 11 characters, so to_chars cannot run out of room and
    // its error code is not looked at.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    put(text, static_cast<std::size_t>(result.ptr - text));
}

void FileWriteHelper::writeLong(std::int32_t value)
{
    writeInt(value);
}

void FileWriteHelper::writeInt64(std::int64_t value)
{
    // The longest value, -9223372036854775808, has 20 characters.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    put(text, static_cast<std::size_t>(result.ptr - text));
}

void FileWriteHelper::writeDouble(double value)
{
    const std::string text = xmlFormatDouble(value);
    put(text.data(), text.size());
}

bool FileWriteHelper::isGood() const
{
    return !failed_;
}
