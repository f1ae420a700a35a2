#include "WriteHelper.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "XMLText.h"

WriteHelper::~WriteHelper() = default;

FileWriteHelper::FileWriteHelper() : FileWriteHelper("out.xml") {}

FileWriteHelper::FileWriteHelper(std::string fileName) : fileName_(std::move(fileName)) {}

FileWriteHelper::~FileWriteHelper()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void FileWriteHelper::fail(const char* what)
{
    if (!failed_ && error_.empty())
        error_ = std::string(what) + " " + fileName_ + ": " + std::strerror(errno);
    failed_ = true;
}

int FileWriteHelper::openStream()
{
    if (file_ != nullptr) {
        failed_ = true;
        if (error_.empty())
            error_ = "the file " + fileName_ + " is open already";
        return 1;
    }
    file_ = std::fopen(fileName_.c_str(), "wb");
    if (file_ == nullptr) {
        failed_ = false;
        error_.clear();
        fail("cannot create");
        return 0;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    failed_ = false;
    error_.clear();
    return 1;
}

void FileWriteHelper::closeStream()
{
    if (file_ == nullptr) {
        failed_ = true;
        return;
    }
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed)
        fail("cannot write");
}

void FileWriteHelper::put(const char* data, std::size_t size)
{
    if (failed_ || file_ == nullptr) {
        failed_ = true;
        return;
    }
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        fail("cannot write");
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
