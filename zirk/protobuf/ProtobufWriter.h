#pragma once
// Record writers: the byte sinks of the object stream. ProtobufWriter turns the integers
// of a record header into little-endian bytes and carries the stream's metadata message;
// the concrete writers put the bytes into a fixed memory buffer, a caller's output stream
// or a gzip file. Every refusal throws ProtobufZirkException.
//
// A writer serves one thread at a time, except write(ProtobufMemoryWriter*), which the
// threads that write the features of a geodata set call at once: each call places its
// feature block whole under the writer's lock.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ObjectStream.h"
#include "ZirkProtobuf_export.h"

namespace protozirk {
class ProtobufZirkMetadata;
}

struct gzFile_s; // zlib's gzip file

class ProtobufMemoryWriter;

class ZIRKPROTOBUF_EXPORT ProtobufWriter {
public:
    ProtobufWriter();
    ProtobufWriter(const ProtobufWriter&) = delete;
    ProtobufWriter& operator=(const ProtobufWriter&) = delete;
    virtual ~ProtobufWriter();

    // 4, 2 or 1 bytes, least significant first, through write(const char*, int).
    void writeInt(std::int32_t value);
    void writeShort(std::int16_t value);
    void writeByte(char value);

    // Appends the other writer's bytes as one feature block: byte 4, their count as a
    // little-endian 32-bit integer, the bytes. The other writer is left as it is.
    virtual void write(ProtobufMemoryWriter* block) = 0;
    virtual void write(const char* data, int length) = 0;
    virtual int getOffset() = 0;

    // True once the writer has its target (buffer, stream or file).
    bool initialised() const { return ready_; }

    // The stream metadata that the serializer writes once per writer.
    protozirk::ProtobufZirkMetadata& metadata() { return *metadata_; }
    void setMetadataVersion(int major, int minor);
    // The metadata message, encoded.
    std::string encodedMetadata() const;
    bool metadataWritten() const { return metadataWritten_; }
    void markMetadataWritten() { metadataWritten_ = true; }

    std::optional<int> getProtobufVersion() const { return protobufVersion_; }
    void setProtobufVersion(int version) { protobufVersion_ = version; }

protected:
    void setReady() { ready_ = true; }
    std::mutex& writeLock() { return writeLock_; }

private:
    std::unique_ptr<protozirk::ProtobufZirkMetadata> metadata_;
    bool metadataWritten_ = false;
    bool ready_ = false;
    std::mutex writeLock_;
    std::optional<int> protobufVersion_;
};

// Writes into a buffer of fixed capacity that it owns; it never grows.
class ZIRKPROTOBUF_EXPORT ProtobufMemoryWriter : public ProtobufWriter {
public:
    ProtobufMemoryWriter();
    ~ProtobufMemoryWriter() override;

    // Allocates size bytes (replacing an earlier buffer) and makes the writer ready.
    void createBuffer(int size);

    // Refuses what does not fit with "Memory buffer too small"; nothing is written then.
    void write(const char* data, int length) override;
    // Reserves the block's room under the lock and copies outside it, so that several
    // threads may append to one memory writer at once.
    void write(ProtobufMemoryWriter* block) override;
    int getOffset() override;

    // Back to the start of the buffer; the buffer and its capacity stay.
    void empty();
    // A copy of the bytes written.
    std::string toString() const;

    const char* data() const { return buffer_.get(); }
    int size() const { return static_cast<int>(writePos_ - buffer_.get()); }

private:
    char* reserve(std::size_t length);

    std::unique_ptr<char[]> buffer_;
    char* writePos_ = nullptr;
    char* bufferEnd_ = nullptr;
};

// Writes into a standard output stream that stays the caller's; the stream's state is
// the caller's to check.
class ZIRKPROTOBUF_EXPORT ProtobufStreamWriter : public ProtobufWriter {
public:
    ProtobufStreamWriter();
    ~ProtobufStreamWriter() override;

    void setOutputStream(std::ostream* stream);

    void write(const char* data, int length) override;
    void write(ProtobufMemoryWriter* block) override;
    // The stream's put position.
    int getOffset() override;

private:
    std::ostream* stream_ = nullptr;
};

// Writes a gzip file (zlib's default level and strategy) that it opens and closes
// itself. The file is complete once it is closed, by closeOutputFile or the destructor.
class ZIRKPROTOBUF_EXPORT ProtobufZipWriter : public ProtobufWriter {
public:
    ProtobufZipWriter();
    // Closes an open file; the result of that close is not reported.
    ~ProtobufZipWriter() override;

    // Creates or truncates the file; "Could not open " and the path when that fails.
    void setOutputFile(std::string path);
    // Closes the file; a zlib error throws "Could not close output file, result was: ".
    void closeOutputFile();

    void write(const char* data, int length) override;
    void write(ProtobufMemoryWriter* block) override;
    // Always -1: a gzip file has no usable position.
    int getOffset() override;

private:
    gzFile_s* file_ = nullptr;
};
