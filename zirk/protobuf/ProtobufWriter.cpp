#include "ProtobufWriter.h"

#include <cstring>
#include <new>
#include <ostream>

#include <zlib.h>

#include <ProtozirkDefinition.pb.h>

#include "ProtobufZirkException.h"

namespace {

void putLittleEndian(char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

// --- ProtobufWriter ----------------------------------------------------------------

ProtobufWriter::ProtobufWriter() : metadata_(std::make_unique<protozirk::ProtobufZirkMetadata>()) {}

ProtobufWriter::~ProtobufWriter() = default;

void ProtobufWriter::setMetadataVersion(int major, int minor)
{
    metadata_->set_version_major(major);
    metadata_->set_version_minor(minor);
}

std::string ProtobufWriter::encodedMetadata() const
{
    return metadata_->SerializeAsString();
}

void ProtobufWriter::writeInt(std::int32_t value)
{
    char bytes[4];
    putLittleEndian(bytes, static_cast<std::uint32_t>(value));
    write(bytes, 4);
}

void ProtobufWriter::writeShort(std::int16_t value)
{
    const auto u = static_cast<std::uint16_t>(value);
    const char bytes[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    write(bytes, 2);
}

void ProtobufWriter::writeByte(char value)
{
    write(&value, 1);
}

// --- ProtobufMemoryWriter ------------------------------------------------------------

ProtobufMemoryWriter::ProtobufMemoryWriter() = default;

ProtobufMemoryWriter::~ProtobufMemoryWriter() = default;

void ProtobufMemoryWriter::createBuffer(int size)
{
    char* memory = size >= 0 ? new (std::nothrow) char[static_cast<std::size_t>(size)] : nullptr;
    if (memory == nullptr)
        ZIRK_RAISE("Could not allocate memory buffer with size " + std::to_string(size));
    buffer_.reset(memory);
    writePos_ = memory;
    bufferEnd_ = memory + size;
    setReady();
}

char* ProtobufMemoryWriter::reserve(std::size_t length)
{
    if (length > static_cast<std::size_t>(bufferEnd_ - writePos_))
        ZIRK_RAISE("Memory buffer too small");
    char* at = writePos_;
    writePos_ += length;
    return at;
}

void ProtobufMemoryWriter::write(const char* data, int length)
{
    if (length < 0)
        ZIRK_RAISE("Memory buffer too small");
    char* at = reserve(static_cast<std::size_t>(length));
    if (length > 0)
        std::memcpy(at, data, static_cast<std::size_t>(length));
}

void ProtobufMemoryWriter::write(ProtobufMemoryWriter* block)
{
    const int length = block->size();
    char* at;
    {
        std::lock_guard<std::mutex> guard(writeLock());
        at = reserve(static_cast<std::size_t>(length) + 5);
    }
    // The room is this thread's alone now: copy without holding the lock.
    at[0] = ZirkStatus::featureBlock;
    putLittleEndian(at + 1, static_cast<std::uint32_t>(length));
    if (length > 0)
        std::memcpy(at + 5, block->data(), static_cast<std::size_t>(length));
}

int ProtobufMemoryWriter::getOffset()
{
    return size();
}

void ProtobufMemoryWriter::empty()
{
    writePos_ = buffer_.get();
}

std::string ProtobufMemoryWriter::toString() const
{
    if (buffer_ == nullptr)
        return std::string();
    return std::string(buffer_.get(), writePos_);
}

// --- ProtobufStreamWriter ------------------------------------------------------------

ProtobufStreamWriter::ProtobufStreamWriter() = default;

ProtobufStreamWriter::~ProtobufStreamWriter() = default;

void ProtobufStreamWriter::setOutputStream(std::ostream* stream)
{
    stream_ = stream;
    if (stream_ != nullptr)
        setReady();
}

void ProtobufStreamWriter::write(const char* data, int length)
{
    if (stream_ == nullptr)
        ZIRK_RAISE("ProtobufWriter not initialised");
    if (length > 0)
        stream_->write(data, length);
}

void ProtobufStreamWriter::write(ProtobufMemoryWriter* block)
{
    const std::string bytes = block->toString();
    std::lock_guard<std::mutex> guard(writeLock());
    writeByte(ZirkStatus::featureBlock);
    writeInt(static_cast<std::int32_t>(bytes.size()));
    write(bytes.data(), static_cast<int>(bytes.size()));
}

int ProtobufStreamWriter::getOffset()
{
    if (stream_ == nullptr)
        return -1;
    return static_cast<int>(stream_->tellp());
}

// --- ProtobufZipWriter ---------------------------------------------------------------

ProtobufZipWriter::ProtobufZipWriter() = default;

ProtobufZipWriter::~ProtobufZipWriter()
{
    if (file_ != nullptr)
        gzclose(file_);
}

void ProtobufZipWriter::setOutputFile(std::string path)
{
    gzFile file = gzopen(path.c_str(), "wb");
    if (file == nullptr)
        ZIRK_RAISE("Could not open " + path);
    if (file_ != nullptr)
        gzclose(file_);
    file_ = file;
    gzsetparams(file_, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY);
    setReady();
}

void ProtobufZipWriter::closeOutputFile()
{
    const int result = file_ != nullptr ? gzclose(file_) : Z_STREAM_ERROR;
    file_ = nullptr;
    if (result != Z_OK)
        ZIRK_RAISE("Could not close output file, result was: " + std::to_string(result));
}

void ProtobufZipWriter::write(const char* data, int length)
{
    int written = 0;
    if (file_ != nullptr && length > 0)
        written = gzwrite(file_, data, static_cast<unsigned>(length));
    if (written != length)
        ZIRK_RAISE("Incorrect bytes_written returned from zlib: " + std::to_string(written) +
                   " when length was: " + std::to_string(length));
}

void ProtobufZipWriter::write(ProtobufMemoryWriter* block)
{
    std::lock_guard<std::mutex> guard(writeLock());
    const std::string bytes = block->toString();
    writeByte(ZirkStatus::featureBlock);
    writeInt(static_cast<std::int32_t>(bytes.size()));
    write(bytes.data(), static_cast<int>(bytes.size()));
}

int ProtobufZipWriter::getOffset()
{
    return -1;
}
