/*
 * Takes framed records from memory, an input stream or a gzip file. A record is a status byte, a
 * four-byte size, a two-byte type and the message bytes, with its nested records and an end marker
 * after them; end markers and empty records are the status byte alone. The header is read once and
 * kept until the message is parsed or sought past or the marker is skipped, so those calls must
 * follow each other in step. Stream and gzip readers can also hand one whole feature block, under
 * a lock, to a memory reader that then parses it independently.
 */
#include "ProtobufReader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <sstream>

#include <zlib.h>

#include <ProtozirkDefinition.pb.h>

#include "ProtobufWriter.h"
#include "ProtobufZirkException.h"

namespace {

// Bytes announced by the stream are read in pieces of this size, so that memory follows
// the data that really arrives.
constexpr int readPiece = 1 << 20;

// Put together byte by byte, so the result does not depend on the byte order of the machine. The
// shifts are done unsigned to keep the top byte out of the sign bit of an int. Bytes 2C 01 00 00
// give 300, and four bytes FF give -1.
std::int32_t littleEndian32(const unsigned char* b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                     static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 |
                                     static_cast<std::uint32_t>(b[3]) << 24);
}

[[noreturn]] void raiseBlockTooLarge(int length)
{
    ZIRK_RAISE("Internal memory buffer too small for feature of size " + std::to_string(length));
}

// Zero is allowed and means an empty block; only a negative length is refused.
void checkBlockLength(int length)
{
    if (length < 0)
        ZIRK_RAISE("Invalid feature block length " + std::to_string(length));
}

} // namespace

// --- ProtobufReader ------------------------------------------------------------------

ProtobufReader::ProtobufReader() : metadata_(std::make_unique<protozirk::ProtobufZirkMetadata>()) {}

// Defined here, where the full message class is included, because deleting the metadata message
// needs it.
ProtobufReader::~ProtobufReader() = default;

std::int32_t ProtobufReader::readInt()
{
    unsigned char bytes[4];
    readRaw(reinterpret_cast<char*>(bytes), 4);
    return littleEndian32(bytes);
}

// The two bytes are joined as an int and narrowed through the unsigned type: 05 01 gives 261, FF
// FF gives -1.
std::int16_t ProtobufReader::readShort()
{
    unsigned char bytes[2];
    readRaw(reinterpret_cast<char*>(bytes), 2);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

char ProtobufReader::readByte()
{
    char byte;
    readRaw(&byte, 1);
    return byte;
}

// The string grows one piece at a time, so a false size costs at most one piece more than the data
// that came. For 2500000 bytes the pieces are 1048576, 1048576 and 402848. Zero or a negative n
// gives an empty string without reading.
std::string ProtobufReader::readBytes(int n)
{
    std::string bytes;
    int got = 0;
    while (got < n) {
        const int piece = std::min(n - got, readPiece);
        bytes.resize(static_cast<std::size_t>(got) + static_cast<std::size_t>(piece));
        readRaw(bytes.data() + got, piece);
        got += piece;
    }
    return bytes;
}

// Parsing replaces the former content of the message, so one message object can serve for several
// records. A size of 0 is a valid message with all fields at their defaults.
void ProtobufReader::parseBytes(google::protobuf::Message* message, const char* data, int size)
{
    if (!message->ParseFromArray(data, size))
        ZIRK_RAISE("Could not parse " + message->GetTypeName() + " message of " +
                   std::to_string(size) + " bytes");
}

void ProtobufReader::raiseEndOfData()
{
    ZIRK_RAISE("Unexpected end of stream data");
}

// Reads the next header that concerns the caller and deals with metadata records on the way. For
// metadata, end, record the first pass parses the metadata and sets openMetadata to 1, the second
// skips its end marker, and the third returns the record. For an end marker or an empty record
// size_ and typeCode_ are not set, so callers must look at the status first.
void ProtobufReader::readSizeAndType()
{
    // Metadata records whose end markers are still to come. The stream format nests no
    // records inside a metadata record; one that does is walked here without recursion.
    int openMetadata = 0;
    for (;;) {
        status_ = readByte();
        headerRead_ = true;
        if (status_ != ZirkStatus::record) {
            if (openMetadata == 0)
                return;
            // Inside a metadata record only an end marker is accepted; skipEnd raises on an empty
            // record or another status.
            skipEnd();
            --openMetadata;
            continue;
        }
        const std::int32_t size = readInt();
        const std::int16_t type = readShort();
        if (size < 0)
            ZIRK_RAISE("Invalid message size " + std::to_string(size));
        size_ = size;
        if (type != metadataTypeCode) {
            typeCode_ = static_cast<DataBase_TypeCode>(type);
            if (openMetadata == 0)
                return;
            skipEnd(); // a record where a metadata record's end marker belongs: refused
        }
        // Parsing also drops the kept header, which lets the next pass read a new one. The version
        // is checked at once, before any record after the metadata is interpreted.
        parseMessage(metadata_.get());
        check_and_set_received_version();
        ++openMetadata;
    }
}

// Looks ahead without consuming: repeated calls give the same status until the header is dropped.
// The other getters work the same way.
char ProtobufReader::getStatus()
{
    if (!headerRead_)
        readSizeAndType();
    return status_;
}

int ProtobufReader::getSize()
{
    if (!headerRead_)
        readSizeAndType();
    return size_;
}

// Gives the class code converted from the type code in the stream; getTypeCode gives the
// unconverted one.
std::int64_t ProtobufReader::getType()
{
    if (!headerRead_)
        readSizeAndType();
    return ConvertTypeCode(typeCode_);
}

DataBase_TypeCode ProtobufReader::getTypeCode()
{
    if (!headerRead_)
        readSizeAndType();
    return typeCode_;
}

// Does not read a header itself, so the status must have been fetched before. The marker has no
// body, and dropping the header is all it takes to move past it.
void ProtobufReader::skipEnd()
{
    if (status_ != ZirkStatus::end)
        ZIRK_RAISE("Tried skipping end, when not at end");
    headerRead_ = false;
}

void ProtobufReader::skipEmpty()
{
    if (status_ != ZirkStatus::empty)
        ZIRK_RAISE("Tried skipping empty msg, when not at empty msg");
    headerRead_ = false;
}

// Passes over the message bytes only. Nested records and the end marker of the record are still to
// come and must be handled by the caller; skip_message_and_attachments takes those too.
void ProtobufReader::skip_message()
{
    if (!headerRead_)
        readSizeAndType();
    if (status_ == ZirkStatus::record)
        seek(size_);
    else
        skipEmpty();
}

void ProtobufReader::skip_message_and_attachments()
{
    if (!headerRead_)
        readSizeAndType();
    if (status_ == ZirkStatus::record) {
        seek(size_);
        skip_to_end();
    } else {
        skipEmpty();
    }
}

// Leaves the reader just after the end marker of the enclosing record. For record, empty, end, end
// the depth goes to 1, stays there, returns to 0, and the last marker stops the loop and is
// consumed after it.
void ProtobufReader::skip_to_end()
{
    // Depth of the nested records entered on the way; a crafted stream may nest deeply.
    long depth = 0;
    for (;;) {
        if (!headerRead_)
            readSizeAndType();
        if (status_ == ZirkStatus::end) {
            if (depth == 0)
                break;
            skipEnd();
            --depth;
        } else if (status_ == ZirkStatus::record) {
            seek(size_);
            ++depth;
        } else {
            skipEmpty(); // refuses anything but an empty record
        }
    }
    skipEnd();
}

// Only the major version decides, with both limits included; the minor one appears in the text
// alone. receivedVersion_ changes only when the version is accepted.
void ProtobufReader::check_and_set_received_version()
{
    const int major = metadata_->version_major();
    if (major > newestVersion || major < oldestVersion) {
        std::ostringstream text;
        text << "Det er mottatt data fra en versjon (" << major << "." << metadata_->version_minor()
             << ") som ikke er st\xF8ttet av denne versjonen (" << newestVersion << "." << 0
             << "). ";
        if (major > newestVersion)
            text << "Unders\xF8k om det finnes en programoppdatering tilgjengelig. ";
        ZIRK_RAISE(text.str());
    }
    receivedVersion_ = major;
}

// --- ProtobufMemoryReader ------------------------------------------------------------

ProtobufMemoryReader::ProtobufMemoryReader() = default;

ProtobufMemoryReader::~ProtobufMemoryReader() = default;

// The new memory is obtained before the old is released, so a failure leaves the reader as it was.
// The nothrow form turns lack of memory into the same kind of exception as a negative size.
void ProtobufMemoryReader::createBuffer(int size)
{
    char* memory = size >= 0 ? new (std::nothrow) char[static_cast<std::size_t>(size)] : nullptr;
    if (memory == nullptr)
        ZIRK_RAISE("Could not allocate memory buffer with size " + std::to_string(size));
    owned_.reset(memory);
    capacity_ = size;
    start_ = pos_ = memory;
    end_ = memory + size;
    setReady();
}

void ProtobufMemoryReader::setBuffer(const char* data, int length)
{
    if (length < 0 || (data == nullptr && length > 0))
        ZIRK_RAISE("Invalid buffer of length " + std::to_string(length));
    borrow(data, data + length);
}

// The memory stays the property of the caller and must outlive its use here. It must not lie in
// this reader's own buffer, which is released first.
void ProtobufMemoryReader::borrow(const char* start, const char* end)
{
    owned_.reset();
    capacity_ = 0;
    start_ = pos_ = start;
    end_ = end;
    setReady();
}

void ProtobufMemoryReader::reset()
{
    pos_ = start_;
}

// Counts what is left to read, not the capacity: with 40 of 100 bytes read it gives 60.
int ProtobufMemoryReader::getBufferSize() const
{
    return static_cast<int>(end_ - pos_);
}

// Finds the writable address that matches pos_, which itself is read-only. With a capacity of 100
// and 40 bytes used, n may be at most 60; a borrowed buffer is refused.
char* ProtobufMemoryReader::fillPosition(int n)
{
    const auto offset = pos_ - start_;
    if (owned_ == nullptr || n < 0 || n > capacity_ - offset)
        raiseBlockTooLarge(n);
    return owned_.get() + offset;
}

// gzread may deliver less than asked for, hence the loop. The position moves past the new bytes
// only when all have come, and a direct caller must call reset before reading them.
void ProtobufMemoryReader::write(gzFile_s* file, int n)
{
    char* at = fillPosition(n);
    int got = 0;
    while (got < n) {
        const int read = gzread(file, at + got, static_cast<unsigned>(n - got));
        if (read <= 0)
            break;
        got += read;
    }
    if (got != n)
        ZIRK_RAISE("Did not gzip all the bytes");
    pos_ += n;
}

void ProtobufMemoryReader::write(std::istream* stream, int n)
{
    char* at = fillPosition(n);
    stream->read(at, n);
    if (stream->gcount() != n)
        raiseEndOfData();
    pos_ += n;
}

int ProtobufMemoryReader::prepareForBlock()
{
    // A borrowed buffer belongs to someone else and is never written into.
    if (owned_ == nullptr)
        createBuffer(featureBufferSize);
    pos_ = start_;
    return capacity_;
}

// Rewinds after write and sets the end to this block. When 200 bytes follow a block of 500, the
// old bytes from 200 on are still in the buffer but can no longer be read.
void ProtobufMemoryReader::blockFilled(int length)
{
    pos_ = start_;
    end_ = start_ + length;
}

void ProtobufMemoryReader::readRaw(char* out, int n)
{
    // Compared with the bytes left, so that no pointer is formed beyond the buffer.
    if (n < 0 || n > end_ - pos_)
        raiseEndOfData();
    if (n > 0)
        std::memcpy(out, pos_, static_cast<std::size_t>(n));
    pos_ += n;
}

void ProtobufMemoryReader::seek(int n)
{
    if (n < 0 || n > end_ - pos_)
        raiseEndOfData();
    pos_ += n;
    clearHeader();
}

int ProtobufMemoryReader::getOffset()
{
    return static_cast<int>(pos_ - start_);
}

// Parses directly from the buffer without a copy, unlike the stream and gzip readers, which must
// first collect the bytes.
void ProtobufMemoryReader::parseMessage(google::protobuf::Message* message)
{
    const int size = recordSize();
    if (size > end_ - pos_)
        raiseEndOfData();
    parseBytes(message, pos_, size);
    pos_ += size;
    clearHeader();
}

// Nothing is copied: the target points into this reader's memory, which must stay in place while
// the target is used. The status byte is read directly, so no header may have been read ahead. The
// lock keeps the position consistent when several threads fetch blocks.
void ProtobufMemoryReader::copy_feature_into(ProtobufMemoryReader* target)
{
    std::lock_guard<std::mutex> guard(readLock());
    if (readByte() != ZirkStatus::featureBlock)
        ZIRK_RAISE("Tried reading totalSize when local_status != 4");
    const int length = readInt();
    checkBlockLength(length);
    if (length > end_ - pos_)
        raiseEndOfData();
    // The target sees this block only: a record that claims more than its block holds
    // meets the end of the data instead of the next block.
    target->borrow(pos_, pos_ + length);
    pos_ += length;
}

// --- ProtobufStreamReader ------------------------------------------------------------

ProtobufStreamReader::ProtobufStreamReader() = default;

ProtobufStreamReader::~ProtobufStreamReader() = default;

void ProtobufStreamReader::setInputStream(std::istream* stream)
{
    stream_ = stream;
    if (stream_ != nullptr)
        setReady();
}

void ProtobufStreamReader::readRaw(char* out, int n)
{
    if (stream_ == nullptr)
        ZIRK_RAISE("ProtobufReader not initialised");
    if (n <= 0)
        return;
    stream_->read(out, n);
    if (stream_->gcount() != n)
        raiseEndOfData();
}

void ProtobufStreamReader::seek(int n)
{
    if (stream_ == nullptr)
        ZIRK_RAISE("ProtobufReader not initialised");
    // Read and dropped rather than sought, so that a stream that ends early (or cannot
    // seek) is noticed.
    if (n < 0)
        raiseEndOfData();
    stream_->ignore(n);
    if (stream_->gcount() != n)
        raiseEndOfData();
    clearHeader();
}

// Gives -1 without a stream, and also when the stream cannot tell its position.
int ProtobufStreamReader::getOffset()
{
    if (stream_ == nullptr)
        return -1;
    return static_cast<int>(stream_->tellg());
}

void ProtobufStreamReader::parseMessage(google::protobuf::Message* message)
{
    const int size = recordSize();
    const std::string bytes = readBytes(size);
    parseBytes(message, bytes.data(), size);
    clearHeader();
}

// The buffer is made ready before the lock is taken, so other threads do not wait for an
// allocation. The lock then covers status, length and contents, since another read in between
// would split the block. The length is checked against the capacity before any of the contents are
// written.
void ProtobufStreamReader::copy_feature_into(ProtobufMemoryReader* target)
{
    const int capacity = target->prepareForBlock();
    std::lock_guard<std::mutex> guard(readLock());
    const char status = readByte();
    if (status != ZirkStatus::featureBlock)
        ZIRK_RAISE(std::string("Tried reading totalSize when local_status != 4. Status was ") +
                   status);
    const int length = readInt();
    checkBlockLength(length);
    if (length > capacity)
        raiseBlockTooLarge(length);
    target->write(stream_, length);
    target->blockFilled(length);
}

// --- ProtobufZipReader ---------------------------------------------------------------

ProtobufZipReader::ProtobufZipReader() = default;

ProtobufZipReader::~ProtobufZipReader()
{
    closeInputFile();
}

// The new file is opened before the old one is closed, so a failed open keeps the current file in
// use. zlib also reads files that are not compressed, and passes their bytes through unchanged.
void ProtobufZipReader::setInputFile(std::string path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        ZIRK_RAISE("Could not open " + path);
    closeInputFile();
    file_ = file;
    setReady();
}

// Clearing the handle makes a second call do nothing, including the one from the destructor, and
// makes later reads raise end of data.
void ProtobufZipReader::closeInputFile()
{
    if (file_ != nullptr)
        gzclose(file_);
    file_ = nullptr;
}

void ProtobufZipReader::readRaw(char* out, int n)
{
    if (file_ == nullptr)
        raiseEndOfData();
    int got = 0;
    while (got < n) {
        const int read = gzread(file_, out + got, static_cast<unsigned>(n - got));
        if (read <= 0)
            break;
        got += read;
    }
    if (got == n)
        return;
    int error = Z_OK;
    const char* text = gzerror(file_, &error);
    // Z_BUF_ERROR here means that the compressed data stopped too early, so it is reported as end
    // of data like a plain end of file. Other errors carry the text from zlib.
    if (error != Z_OK && error != Z_BUF_ERROR)
        ZIRK_RAISE(std::string("Could not read gzip data: ") + (text != nullptr ? text : ""));
    raiseEndOfData();
}

// Skipped bytes must be decompressed anyway, so they are read into a scratch buffer: 10000 bytes
// go as 4096, 4096 and 1808. A file that ends early is noticed in readRaw.
void ProtobufZipReader::seek(int n)
{
    if (n < 0)
        raiseEndOfData();
    char scratch[4096];
    int left = n;
    while (left > 0) {
        const int piece = std::min(left, static_cast<int>(sizeof scratch));
        readRaw(scratch, piece);
        left -= piece;
    }
    clearHeader();
}

int ProtobufZipReader::getOffset()
{
    return 0;
}

void ProtobufZipReader::parseMessage(google::protobuf::Message* message)
{
    const int size = recordSize();
    const std::string bytes = readBytes(size);
    parseBytes(message, bytes.data(), size);
    clearHeader();
}

// Follows the same order as the stream reader: buffer first, then the lock around the whole block.
void ProtobufZipReader::copy_feature_into(ProtobufMemoryReader* target)
{
    const int capacity = target->prepareForBlock();
    std::lock_guard<std::mutex> guard(readLock());
    if (file_ == nullptr)
        raiseEndOfData();
    const char status = readByte();
    if (status != ZirkStatus::featureBlock)
        ZIRK_RAISE(std::string("Tried reading totalSize when local_status != 4. Status was ") +
                   status);
    const int length = readInt();
    checkBlockLength(length);
    if (length > capacity)
        raiseBlockTooLarge(length);
    target->write(file_, length);
    target->blockFilled(length);
}
