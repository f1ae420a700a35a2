#pragma once
// Record readers: the byte sources of the object stream. ProtobufReader reads item
// headers (taking metadata records on the way and checking their version), answers the
// status, size and class of the current item and passes over items that are not wanted;
// the concrete readers take the bytes from a memory buffer, a caller's input stream or a
// gzip file, and each can hand one feature block to a per-thread memory reader.
//
// The input is untrusted: every length is checked against the data that is really there
// before anything is read or allocated, messages that are no valid encoding are refused,
// and nesting is walked without recursion. Every refusal throws ProtobufZirkException;
// the reader then stands where the error left it.
//
// A reader serves one thread at a time, except copy_feature_into, which the threads that
// read the features of a geodata set call at once: each call takes one whole block under
// the reader's lock.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>

#include "ObjectStream.h"
#include "TypeCodeMapper.h"
#include "ZirkProtobuf_export.h"

namespace google::protobuf {
class Message;
}
namespace protozirk {
class ProtobufZirkMetadata;
}

struct gzFile_s; // zlib's gzip file

class ProtobufMemoryReader;

class ZIRKPROTOBUF_EXPORT ProtobufReader {
public:
    // The stream versions this library reads; a reader that has met no metadata record
    // assumes the newest.
    static constexpr int newestVersion = 5;
    static constexpr int oldestVersion = 3;

    ProtobufReader();
    ProtobufReader(const ProtobufReader&) = delete;
    ProtobufReader& operator=(const ProtobufReader&) = delete;
    virtual ~ProtobufReader();

    // 4, 2 or 1 raw bytes, least significant first; the header state is not touched.
    std::int32_t readInt();
    std::int16_t readShort();
    char readByte();

    // Passes over n bytes; no header is pending afterwards.
    virtual void seek(int n) = 0;
    virtual int getOffset() = 0;
    // Parses the current record's message (the next getSize() bytes) into the message;
    // no header is pending afterwards.
    virtual void parseMessage(google::protobuf::Message* message) = 0;
    // Takes the next feature block (status 4, length, bytes) into the target, a memory
    // reader of the calling thread, which is then positioned at the block's record.
    virtual void copy_feature_into(ProtobufMemoryReader* target) = 0;

    // Reads the next item header; metadata records are consumed on the way.
    void readSizeAndType();
    // The current item's header, read first when none is pending.
    char getStatus();
    int getSize();
    // The class code of the current record (0 for a wire code without a class).
    std::int64_t getType();
    // The wire code of the last record header read.
    DataBase_TypeCode getTypeCode();

    void skipEnd();
    void skipEmpty();
    void skip_message();
    void skip_message_and_attachments();
    void skip_to_end();

    void check_and_set_received_version();
    int getReceivedVersion() const { return receivedVersion_; }
    void setReceivedVersion(int version) { receivedVersion_ = version; }

    bool initialised() const { return ready_; }
    bool headerPending() const { return headerRead_; }
    const protozirk::ProtobufZirkMetadata& metadata() const { return *metadata_; }

protected:
    // Exactly n bytes, or "Unexpected end of stream data".
    virtual void readRaw(char* out, int n) = 0;

    // n bytes read into a string that grows with the data actually received, so that a
    // length announced by the stream never decides an allocation by itself.
    std::string readBytes(int n);
    // Parses bytes into a message; an invalid encoding is refused.
    static void parseBytes(google::protobuf::Message* message, const char* data, int size);
    [[noreturn]] static void raiseEndOfData();

    // The message size of the last record header read.
    int recordSize() const { return size_; }
    void setReady() { ready_ = true; }
    void clearHeader() { headerRead_ = false; }
    std::mutex& readLock() { return readLock_; }

private:
    std::unique_ptr<protozirk::ProtobufZirkMetadata> metadata_;
    bool ready_ = false;
    bool headerRead_ = false;
    char status_ = 0;
    int size_ = 0;
    DataBase_TypeCode typeCode_ = DataBase_TypeCode{};
    std::mutex readLock_;
    int receivedVersion_ = newestVersion;
};

// Reads a buffer that it owns (createBuffer) or borrows (setBuffer, or a feature block
// inside another memory reader's buffer). Messages are parsed in place.
class ZIRKPROTOBUF_EXPORT ProtobufMemoryReader : public ProtobufReader {
public:
    ProtobufMemoryReader();
    ~ProtobufMemoryReader() override;

    // An owned buffer of size bytes, positioned at its start.
    void createBuffer(int size);
    // Reads the caller's bytes in place; an owned buffer is freed first. The caller keeps
    // the bytes alive and unchanged while they are read.
    void setBuffer(const char* data, int length);
    // Back to the start of the data.
    void reset();
    // Fills n bytes of the owned buffer at the read position from a gzip file ("Did not
    // gzip all the bytes" when fewer come) or a stream, and advances past them.
    void write(gzFile_s* file, int n);
    void write(std::istream* stream, int n);
    // The bytes from the read position to the end of the data.
    int getBufferSize() const;
    bool ownsBuffer() const { return owned_ != nullptr; }

    void seek(int n) override;
    int getOffset() override;
    void parseMessage(google::protobuf::Message* message) override;
    // Points the target at the block inside this reader's buffer, without copying.
    void copy_feature_into(ProtobufMemoryReader* target) override;

protected:
    void readRaw(char* out, int n) override;

private:
    friend class ProtobufStreamReader;
    friend class ProtobufZipReader;

    void borrow(const char* start, const char* end);
    // Makes sure the target owns a buffer for blocks and returns its capacity.
    int prepareForBlock();
    char* fillPosition(int n);
    // The block of length bytes just filled in is the target's data.
    void blockFilled(int length);

    std::unique_ptr<char[]> owned_;
    int capacity_ = 0;
    const char* start_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
};

// Reads from a standard input stream that stays the caller's.
class ZIRKPROTOBUF_EXPORT ProtobufStreamReader : public ProtobufReader {
public:
    ProtobufStreamReader();
    ~ProtobufStreamReader() override;

    void setInputStream(std::istream* stream);

    void seek(int n) override;
    // The stream's get position.
    int getOffset() override;
    void parseMessage(google::protobuf::Message* message) override;
    void copy_feature_into(ProtobufMemoryReader* target) override;

protected:
    void readRaw(char* out, int n) override;

private:
    std::istream* stream_ = nullptr;
};

// Reads a gzip file (or a file that is not compressed, as it stands) that it opens and
// closes itself.
class ZIRKPROTOBUF_EXPORT ProtobufZipReader : public ProtobufReader {
public:
    ProtobufZipReader();
    ~ProtobufZipReader() override;

    // "Could not open " and the path when the file cannot be opened.
    void setInputFile(std::string path);
    void closeInputFile();

    void seek(int n) override;
    // Always 0: a gzip file has no usable position.
    int getOffset() override;
    void parseMessage(google::protobuf::Message* message) override;
    void copy_feature_into(ProtobufMemoryReader* target) override;

protected:
    void readRaw(char* out, int n) override;

private:
    gzFile_s* file_ = nullptr;
};
