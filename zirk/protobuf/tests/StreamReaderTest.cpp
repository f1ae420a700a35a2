// Record readers: item headers, metadata records and their version check, passing over
// items, feature blocks handed to per-thread memory readers, and crafted streams
// (truncated, oversized or negative lengths, invalid messages, deep nesting), which must
// be refused with the library's exception and never crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <ProtozirkDefinition.pb.h>

#include "ProtobufReader.h"
#include "ProtobufWriter.h"
#include "StreamTestSupport.h"
#include "ZdiFeature.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"

using namespace streamtest;

namespace {

// One string attribute "A" = "abc" after a version-5 metadata record.
const std::string workedExampleStreamReaderTest =
    hex("01 02 00 00 00 FD FF 08 05 02 01 0A 00 00 00 22 00 0A 03 0A 01 41 12 03 61 62 63 02");

// Builds a complete metadata record: marker 1, a four-byte size, wire code -3, the serialised
// message and end marker 2. Tests put it in front of other records to choose the version that a
// reader receives.
std::string metadataRecord(int major, int minor)
{
    protozirk::ProtobufZirkMetadata metadata;
    metadata.set_version_major(major);
    metadata.set_version_minor(minor);
    // Serialised first because the record states the message size ahead of the message. Version 5
    // alone gives the two bytes 08 05, as in the worked example.
    const std::string message = metadata.SerializeAsString();
    ProtobufMemoryWriter w;
    w.createBuffer(64);
    w.writeByte(1);
    w.writeInt(static_cast<int>(message.size()));
    w.writeShort(-3);
    w.write(message.data(), static_cast<int>(message.size()));
    w.writeByte(2);
    return w.toString();
}

// A record without message and children of the given wire code.
std::string bareRecord(int code)
{
    ProtobufMemoryWriter w;
    // Exactly the record's size: 1 marker byte, 4 for the size, 2 for the wire code and 1 end
    // marker.
    w.createBuffer(8);
    w.writeByte(1);
    w.writeInt(0);
    // The wire code is a signed 16-bit field, stored low byte first, so 34 becomes 22 00 and -3
    // becomes FD FF.
    w.writeShort(static_cast<std::int16_t>(code));
    w.writeByte(2);
    return w.toString();
}

// Wraps a record as a feature block: marker 4, a four-byte length, then the bytes. The length
// counts the record only and no end marker follows, so an 8-byte record makes a 13-byte block.
std::string featureBlock(const std::string& record)
{
    ProtobufMemoryWriter w;
    w.createBuffer(static_cast<int>(record.size()) + 5);
    w.writeByte(4);
    w.writeInt(static_cast<int>(record.size()));
    w.write(record.data(), static_cast<int>(record.size()));
    return w.toString();
}

// The writer is local, so it is destroyed on return, before a caller opens the file for reading.
void writeGzip(const std::filesystem::path& file, const std::string& content)
{
    ProtobufZipWriter writer;
    writer.setOutputFile(file.string());
    writer.write(content.data(), static_cast<int>(content.size()));
}

// The kinds of reader, each reading the same bytes.
struct Source {
    std::string name;
    // The returned reader depends on storage held by sources(), not on the argument, so a caller
    // may pass a temporary string.
    std::function<std::unique_ptr<ProtobufReader>(const std::string& bytes)> open;
};

// The returned list lets a test run the same bytes through each way of reading and compare the
// outcome. Everything the readers borrow is kept in function statics until the program ends, which
// is also why the lambdas need no captures.
const std::vector<Source>& sources()
{
    // The stream reader is given a bare pointer, so the stream must outlive it. Holding streams by
    // unique_ptr keeps their addresses fixed when the vector grows.
    static std::vector<std::unique_ptr<std::istringstream>> streams;
    // The unique_ptr matters here: a short string keeps its characters inside the object, so a
    // vector of plain strings could move them while growing and leave earlier readers with
    // dangling pointers.
    static std::vector<std::unique_ptr<std::string>> buffers; // a memory reader borrows
    static const std::vector<Source> all = {
        {"memory",
         [](const std::string& bytes) {
             buffers.push_back(std::make_unique<std::string>(bytes));
             auto reader = std::make_unique<ProtobufMemoryReader>();
             // Must point into the stored copy. The argument may be a temporary, such as the
             // substr result in the truncation test, and is gone once the caller's statement ends.
             reader->setBuffer(buffers.back()->data(), static_cast<int>(bytes.size()));
             return std::unique_ptr<ProtobufReader>(std::move(reader));
         }},
        {"stream",
         [](const std::string& bytes) {
             streams.push_back(std::make_unique<std::istringstream>(bytes));
             auto reader = std::make_unique<ProtobufStreamReader>();
             reader->setInputStream(streams.back().get());
             return std::unique_ptr<ProtobufReader>(std::move(reader));
         }},
        {"gzip",
         [](const std::string& bytes) {
             // Gives each call a folder of its own, so a later source does not overwrite a file
             // that an earlier reader may still have open.
             static int n = 0;
             const auto file = scratchFolder("gzsource" + std::to_string(++n)) / "s.gz";
             writeGzip(file, bytes);
             auto reader = std::make_unique<ProtobufZipReader>();
             reader->setInputFile(file.string());
             return std::unique_ptr<ProtobufReader>(std::move(reader));
         }},
    };
    return all;
}

} // namespace

TEST(RecordReader, WorkedExampleReadsBackFromEveryKindOfReader)
{
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        auto reader = source.open(workedExampleStreamReaderTest);
        EXPECT_TRUE(reader->initialised());
        // The first status request passes the whole 10-byte metadata record and stops at the
        // attribute record, so the 1 seen here is the second marker in the stream.
        EXPECT_EQ(reader->getStatus(), 1);
        EXPECT_EQ(reader->getStatus(), 1); // asked again, nothing more is read
        // The size is that of the attribute message (0A), not the 2 of the metadata message before
        // it.
        EXPECT_EQ(reader->getSize(), 10);
        // getType gives the library's class code, while getTypeCode gives the number on the wire,
        // here 34.
        EXPECT_EQ(reader->getType(), ZdiStringAttribute::classCode);
        EXPECT_EQ(reader->getTypeCode(), DB_StringAttribute);
        EXPECT_EQ(reader->getReceivedVersion(), 5);
        EXPECT_EQ(reader->metadata().version_major(), 5);

        protozirk::StringAttribute message;
        reader->parseMessage(&message);
        // Parsing uses up the header. Without that, the next getStatus would answer 1 again from
        // the held header instead of reading the end marker.
        EXPECT_FALSE(reader->headerPending());
        EXPECT_EQ(message.parent().name(), "A");
        EXPECT_EQ(message.value(), "abc");
        EXPECT_EQ(reader->getStatus(), 2);
        reader->skipEnd();
    }
}

TEST(RecordReader, StreamWithoutMetadataIsVersionFive)
{
    ProtobufMemoryReader reader;
    const std::string stream = bareRecord(DB_KP);
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(reader.getType(), ZdiKP::classCode);
    // With no metadata record in the stream the received version keeps its starting value, 5.
    EXPECT_EQ(reader.getReceivedVersion(), 5);
}

TEST(RecordReader, MetadataVersionsFromThreeToFiveAreAccepted)
{
    struct Case {
        int major, minor;
        std::string error; // empty: accepted
    };
    // Only the major number decides: 3.99 and 5.7 pass, 2.99 and 6.0 do not. A newer version gets
    // an extra sentence about looking for a program update, while an older or negative one does
    // not. The texts hold the single byte F8 for the Norwegian letter, as in Latin-1, so they are
    // not UTF-8.
    const std::vector<Case> cases = {
        {3, 99, ""},
        {4, 99, ""},
        {5, 0, ""},
        {5, 7, ""},
        {6, 0,
         "Det er mottatt data fra en versjon (6.0) som ikke er st\xF8ttet av denne versjonen "
         "(5.0). Unders\xF8k om det finnes en programoppdatering tilgjengelig. "},
        {2, 99,
         "Det er mottatt data fra en versjon (2.99) som ikke er st\xF8ttet av denne versjonen "
         "(5.0). "},
        {-1, 0,
         "Det er mottatt data fra en versjon (-1.0) som ikke er st\xF8ttet av denne versjonen "
         "(5.0). "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        // The record after the metadata gives getStatus something to stop at. With metadata alone
        // an accepted version would still end in a refusal for lack of data.
        const std::string stream = metadataRecord(c.major, c.minor) + bareRecord(DB_KP);
        ProtobufMemoryReader reader;
        reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
        if (c.error.empty()) {
            EXPECT_EQ(reader.getStatus(), 1);
            EXPECT_EQ(reader.getReceivedVersion(), c.major);
        } else {
            EXPECT_EQ(thrownText([&] { reader.getStatus(); }), c.error);
            EXPECT_EQ(reader.getReceivedVersion(), 5); // a refused version changes nothing
        }
    }
}

TEST(RecordReader, LaterMetadataReplacesTheReceivedVersion)
{
    const std::string stream = metadataRecord(3, 99) + bareRecord(DB_KP) +
                               metadataRecord(4, 99) + bareRecord(DB_KP);
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    // Passes the first metadata and the first plain record, and stops there. The second metadata
    // record is not looked at until the next item is asked for, so the version is still 3
    // afterwards.
    reader.skip_message_and_attachments();
    EXPECT_EQ(reader.getReceivedVersion(), 3);
    reader.skip_message_and_attachments();
    EXPECT_EQ(reader.getReceivedVersion(), 4);
    // getBufferSize tells how many bytes are left to read, so 0 means both calls together used the
    // whole stream.
    EXPECT_EQ(reader.getBufferSize(), 0);
}

TEST(RecordReader, MetadataMustEndWithItsEndMarker)
{
    std::string stream = metadataRecord(5, 0);
    stream.pop_back(); // a record where the end marker belongs
    stream += bareRecord(DB_KP);
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(thrownText([&] { reader.getStatus(); }), "Tried skipping end, when not at end");
}

TEST(RecordReader, PassingOverItems)
{
    // A polygon-like record: one child record with a child of its own, an empty record.
    const std::string inner = hex("01 00 00 00 00 11 00") + bareRecord(DB_Position2D) + hex("02");
    // The outer record is 27 bytes: 7 of header, 2 of message, 16 for the inner record, then 03
    // and 02. AB CD is not a valid message, which does no harm because skipping counts bytes and
    // does not parse.
    const std::string outer = hex("01 02 00 00 00 0E 00 AB CD") + inner + hex("03 02");
    const std::string stream = outer + hex("03") + bareRecord(DB_KP);

    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    // Passes the header and message only, 7 + 2 = 9 bytes, and leaves children and end marker to
    // the caller.
    reader.skip_message();
    EXPECT_EQ(reader.getOffset(), 9); // in front of the first child
    EXPECT_EQ(reader.getTypeCode(), DB_Polyline);
    // Goes from offset 9 to 25, the inner record being 7 bytes of header, an 8-byte child and its
    // end marker.
    reader.skip_message_and_attachments(); // the child with its own child
    EXPECT_EQ(reader.getStatus(), 3);
    // Also consumes the end marker, so the offset becomes 27 and the reader stands at the next
    // root.
    reader.skip_to_end(); // the empty record and the end marker
    EXPECT_EQ(reader.getOffset(), static_cast<int>(outer.size()));
    reader.skip_message(); // an empty record: just the one byte
    EXPECT_EQ(reader.getOffset(), static_cast<int>(outer.size()) + 1);

    ProtobufMemoryReader whole;
    whole.setBuffer(stream.data(), static_cast<int>(stream.size()));
    // One call from the start must land on the same offset as the step-by-step walk above.
    whole.skip_message_and_attachments();
    EXPECT_EQ(whole.getOffset(), static_cast<int>(outer.size()));
}

TEST(RecordReader, UnknownChildrenArePassedOver)
{
    // A record whose reader expects no child carries one: skip_to_end passes it.
    const std::string stream = hex("01 00 00 00 00 3D 00") + bareRecord(DB_Arc) + hex("02") +
                               bareRecord(DB_KP);
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(reader.getTypeCode(), 61);
    protozirk::KP kp;
    // The message is empty, which parses into a message object without required fields. It leaves
    // the reader just behind the header, in front of the child.
    reader.parseMessage(&kp);
    // Passes the 8-byte child and the outer end marker. If the marker were left behind, the next
    // getTypeCode would meet 02 instead of a record header.
    reader.skip_to_end();
    EXPECT_EQ(reader.getTypeCode(), DB_KP);
}

TEST(RecordReader, MarkersAreChecked)
{
    const std::string stream = hex("03 02 04");
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(reader.getStatus(), 3);
    // A refused skip does not consume the marker, so skipEmpty on the next line still finds the
    // 03.
    EXPECT_EQ(thrownText([&] { reader.skipEnd(); }), "Tried skipping end, when not at end");
    reader.skipEmpty();
    EXPECT_EQ(reader.getStatus(), 2);
    EXPECT_EQ(thrownText([&] { reader.skipEmpty(); }),
              "Tried skipping empty msg, when not at empty msg");
    reader.skipEnd();
    EXPECT_EQ(reader.getStatus(), 4);

    const std::string withBlock = hex("01 00 00 00 00 20 00") + featureBlock(bareRecord(9)) + hex("02");
    ProtobufMemoryReader walker;
    walker.setBuffer(withBlock.data(), static_cast<int>(withBlock.size()));
    // The walk handles markers 1 and 2 itself and treats any other as an empty record, so marker 4
    // inside a record ends in skipEmpty's refusal. Feature blocks have to be taken with
    // copy_feature_into.
    EXPECT_EQ(thrownText([&] { walker.skip_message_and_attachments(); }),
              "Tried skipping empty msg, when not at empty msg");
}

TEST(MemoryReader, FeatureBlockIsBorrowedInPlace)
{
    const std::string record = bareRecord(DB_Feature);
    const std::string stream = featureBlock(record) + featureBlock(record) + hex("02");
    ProtobufMemoryReader source;
    source.setBuffer(stream.data(), static_cast<int>(stream.size()));
    ProtobufMemoryReader target;
    // The target starts with a buffer of its own, to show that the hand-over replaces it with a
    // view into the source's bytes.
    target.createBuffer(32);
    EXPECT_TRUE(target.ownsBuffer());
    source.copy_feature_into(&target);
    EXPECT_FALSE(target.ownsBuffer());
    EXPECT_TRUE(target.initialised());
    // The source moves past marker, length and content at once, 5 + 8 = 13, whatever the target
    // does with the block afterwards.
    EXPECT_EQ(source.getOffset(), static_cast<int>(record.size()) + 5);
    EXPECT_EQ(target.getOffset(), 0);
    EXPECT_EQ(target.getBufferSize(), static_cast<int>(record.size())); // the block only
    EXPECT_EQ(target.getType(), ZdiFeature::classCode);
    target.skip_message_and_attachments();
    EXPECT_EQ(target.getBufferSize(), 0);
    // A target can be used again: the second block takes the place of the finished first one. The
    // source then stands at 02, which the next call refuses.
    source.copy_feature_into(&target);
    EXPECT_EQ(thrownText([&] { source.copy_feature_into(&target); }),
              "Tried reading totalSize when local_status != 4");
}

TEST(MemoryReader, BuffersAreOwnedOrBorrowed)
{
    const std::string bytes = bareRecord(DB_KP);
    ProtobufMemoryReader reader;
    EXPECT_FALSE(reader.initialised());
    reader.createBuffer(100);
    EXPECT_TRUE(reader.ownsBuffer());
    EXPECT_EQ(reader.getBufferSize(), 100);
    // Lending bytes ends the ownership that createBuffer began. The lent bytes must stay alive for
    // as long as the reader uses them.
    reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_FALSE(reader.ownsBuffer());
    // The given size sets the limit, not the length of the string behind the pointer.
    reader.setBuffer(bytes.data(), 4);
    EXPECT_EQ(reader.getBufferSize(), 4);
    EXPECT_EQ(thrownText([&] { reader.createBuffer(-5); }),
              "Could not allocate memory buffer with size -5");
    reader.reset();
    EXPECT_EQ(reader.getOffset(), 0);
}

TEST(StreamReader, FeatureBlockIsCopiedIntoTheTargetsBuffer)
{
    const std::string record = bareRecord(DB_Feature);
    // A stream has no memory to lend, so here the target must receive a copy and own it. The
    // memory reader, in contrast, lends its bytes.
    std::istringstream in(featureBlock(record) + hex("03"));
    ProtobufStreamReader source;
    source.setInputStream(&in);
    ProtobufMemoryReader target;
    source.copy_feature_into(&target);
    EXPECT_TRUE(target.ownsBuffer());
    EXPECT_EQ(target.getBufferSize(), static_cast<int>(record.size()));
    EXPECT_EQ(target.getType(), ZdiFeature::classCode);
    // The status is appended as a raw byte, not as a digit, so the text ends in the character with
    // value 3. The memory reader's text for the same refusal has no such ending.
    EXPECT_EQ(thrownText([&] { source.copy_feature_into(&target); }),
              std::string("Tried reading totalSize when local_status != 4. Status was \x03"));
}

TEST(ZipReader, FeatureBlockOfTenMebibytesIsTheLimit)
{
    const auto folder = scratchFolder("bigblock");
    const auto file = folder / "blocks.gz";
    {
        // The limit is 10485760 bytes, and the first block fills it exactly.
        const std::string payload(featureBufferSize, '\0');
        ProtobufZipWriter writer;
        writer.setOutputFile(file.string());
        writer.writeByte(4);
        writer.writeInt(featureBufferSize);
        writer.write(payload.data(), featureBufferSize);
        // The second block is a marker and a length one above the limit, with no content. The
        // refusal must therefore come from the length, before any content is asked for.
        writer.writeByte(4);
        writer.writeInt(featureBufferSize + 1);
    }
    ProtobufZipReader reader;
    reader.setInputFile(file.string());
    // This reader reports offset 0 both before and after reading, so callers cannot use getOffset
    // to follow progress through a compressed file.
    EXPECT_EQ(reader.getOffset(), 0);
    ProtobufMemoryReader target;
    reader.copy_feature_into(&target);
    EXPECT_EQ(target.getBufferSize(), featureBufferSize);
    EXPECT_EQ(thrownText([&] { reader.copy_feature_into(&target); }),
              "Internal memory buffer too small for feature of size 10485761");
    EXPECT_EQ(reader.getOffset(), 0);
}

TEST(ZipReader, ShortBlockIsRefused)
{
    const auto file = scratchFolder("shortblock") / "short.gz";
    // The block promises 16 bytes (10 hex) and has 3. The length is under the limit, so the
    // shortage shows only when the content is read.
    writeGzip(file, hex("04 10 00 00 00 01 02 03"));
    ProtobufZipReader reader;
    reader.setInputFile(file.string());
    ProtobufMemoryReader target;
    EXPECT_EQ(thrownText([&] { reader.copy_feature_into(&target); }), "Did not gzip all the bytes");
}

TEST(ZipReader, MissingFileIsRefused)
{
    const auto path = scratchFolder("zipreadmissing") / "absent.gz";
    ProtobufZipReader reader;
    EXPECT_EQ(thrownText([&] { reader.setInputFile(path.string()); }), "Could not open " + path.string());
    // A failed open leaves the reader uninitialised.
    EXPECT_FALSE(reader.initialised());
}

TEST(ZipReader, FileThatIsNotCompressedIsReadAsItStands)
{
    const auto file = scratchFolder("plain") / "plain.bin";
    // The temporary stream closes the file at the end of the statement, before the reader opens
    // it. The content starts with 01, not with the gzip signature 1F 8B.
    std::ofstream(file, std::ios::binary) << workedExampleStreamReaderTest;
    ProtobufZipReader reader;
    reader.setInputFile(file.string());
    EXPECT_EQ(reader.getType(), ZdiStringAttribute::classCode);
}

// --- crafted streams ---------------------------------------------------------------

namespace {

// Reads one root and everything below it; the text of the refusal, or "" when it passed.
std::string rootRefusal(ProtobufReader& reader)
{
    // Only the library's exception is turned into text. Any other exception leaves this function
    // and fails the test that called it.
    try {
        reader.skip_message_and_attachments();
    } catch (const ProtobufZirkException& error) {
        return errorDescription(error);
    }
    return "";
}

} // namespace

TEST(CraftedStream, EveryTruncationIsRefused)
{
    for (const Source& source : sources()) {
        SCOPED_TRACE(source.name);
        // Runs from 0 to 27 of the 28 bytes. Length 0 has no marker at all, length 10 ends right
        // after the metadata, and length 27 lacks only the last end marker. No shortened form may
        // pass as a complete root.
        for (std::size_t length = 0; length < workedExampleStreamReaderTest.size(); ++length) {
            SCOPED_TRACE(length);
            auto reader = source.open(workedExampleStreamReaderTest.substr(0, length));
            EXPECT_EQ(rootRefusal(*reader), "Unexpected end of stream data");
        }
        auto whole = source.open(workedExampleStreamReaderTest);
        EXPECT_EQ(rootRefusal(*whole), "");
    }
}

TEST(CraftedStream, LengthsBeyondTheDataAreRefusedWithoutReadingThem)
{
    struct Case {
        std::string what;
        std::string bytes;
        std::string error;
    };
    // Sizes are signed and low byte first: FF FF FF 7F is 2147483647, FF FF FF FF is -1 and 00 00
    // 00 80 is -2147483648. The child's 00 10 00 00 is 4096. In the bad metadata, 0F asks for wire
    // type 7, which protobuf does not have.
    const std::vector<Case> cases = {
        {"message size 2^31-1", hex("01 FF FF FF 7F 22 00 0A 03"), "Unexpected end of stream data"},
        {"metadata size 2^31-1", hex("01 FF FF FF 7F FD FF 08 05"), "Unexpected end of stream data"},
        {"negative message size", hex("01 FF FF FF FF 22 00 02"), "Invalid message size -1"},
        {"most negative size", hex("01 00 00 00 80 22 00 02"), "Invalid message size -2147483648"},
        {"child size beyond the data", hex("01 00 00 00 00 11 00 01 00 10 00 00 3A 00"),
         "Unexpected end of stream data"},
        {"metadata that is no message", hex("01 02 00 00 00 FD FF 0F FF 02"),
         "Could not parse protozirk.ProtobufZirkMetadata message of 2 bytes"},
        {"status byte outside the format", hex("01 00 00 00 00 11 00 07 02"),
         "Tried skipping empty msg, when not at empty msg"},
        {"root that is an end marker", hex("02"), "Tried skipping empty msg, when not at empty msg"},
    };
    for (const Source& source : sources()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(source.name + ": " + c.what);
            auto reader = source.open(c.bytes);
            // The text must be the same for each kind of reader, so callers need not know where
            // the bytes came from.
            EXPECT_EQ(rootRefusal(*reader), c.error);
        }
    }
}

TEST(CraftedStream, FeatureBlockLengthsAreChecked)
{
    struct Case {
        std::string what;
        std::string bytes;
        std::string error;
    };
    // The second length, 00 00 10 00, is 1048576. That is below the block limit, so the copying
    // readers accept it and fail only when the data runs out. The huge length has no single text,
    // because the readers refuse it for different reasons.
    const std::vector<Case> cases = {
        {"negative length", hex("04 FF FF FF FF 01"), "Invalid feature block length -1"},
        {"length beyond the data", hex("04 00 00 10 00 01 02"), "Unexpected end of stream data"},
        {"huge length", hex("04 FF FF FF 7F 01"), ""},
    };
    for (const Source& source : sources()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(source.name + ": " + c.what);
            auto reader = source.open(c.bytes);
            ProtobufMemoryReader target;
            const std::string text = thrownText([&] { reader->copy_feature_into(&target); });
            if (!c.error.empty()) {
                if (source.name == "gzip" && c.what == "length beyond the data")
                    EXPECT_EQ(text, "Did not gzip all the bytes");
                else
                    EXPECT_EQ(text, c.error);
            } else if (source.name == "memory") {
                // The memory reader lends the block in place and has no buffer to fill, so it
                // compares the length with the remaining bytes only.
                EXPECT_EQ(text, "Unexpected end of stream data");
            } else {
                // The copying readers check the length against the buffer limit first and so
                // refuse before reading content.
                EXPECT_EQ(text, "Internal memory buffer too small for feature of size 2147483647");
            }
        }
    }
}

TEST(CraftedStream, RecordInsideABlockCannotReachBeyondIt)
{
    // The block's record claims a message longer than the block; the bytes after the
    // block would satisfy it, but the target sees the block only.
    const std::string stream = featureBlock(hex("01 08 00 00 00 09 00")) + std::string(16, 'x');
    ProtobufMemoryReader source;
    source.setBuffer(stream.data(), static_cast<int>(stream.size()));
    ProtobufMemoryReader target;
    // The hand-over succeeds because the block's own length, 7, is correct. The false size of 8 is
    // noticed only when the target is walked, with 0 bytes left after the header.
    source.copy_feature_into(&target);
    EXPECT_EQ(thrownText([&] { target.skip_message_and_attachments(); }),
              "Unexpected end of stream data");
}

TEST(CraftedStream, DeepNestingIsWalkedWithoutRecursion)
{
    constexpr int depth = 200000;
    std::string stream;
    // Each level takes 8 bytes, a 7-byte header and one end marker, so the stream is 1600000 bytes
    // long.
    stream.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        stream += hex("01 00 00 00 00 11 00");
    stream += std::string(depth, '\x02');
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    // A walk that called itself for each child would need 200000 nested calls here and could
    // exhaust the stack.
    reader.skip_message_and_attachments();
    EXPECT_EQ(reader.getBufferSize(), 0);

    // Metadata records one after the other, each a header away from the next.
    std::string metadata;
    for (int i = 0; i < 10000; ++i)
        metadata += metadataRecord(4, i);
    metadata += bareRecord(DB_KP);
    ProtobufMemoryReader metaReader;
    metaReader.setBuffer(metadata.data(), static_cast<int>(metadata.size()));
    // One request passes all 10000 metadata records and stops at the plain record behind them.
    EXPECT_EQ(metaReader.getType(), ZdiKP::classCode);
    EXPECT_EQ(metaReader.getReceivedVersion(), 4);
}

TEST(CraftedStream, WireCodesWithoutAClassGiveClassCodeZero)
{
    // The list includes both ends of the signed 16-bit range. -3 is left out because that code
    // marks metadata, while -4 is an ordinary code without a class.
    for (int code : {54, 104, 0, 167, 999, -4, 32767, -32768}) {
        SCOPED_TRACE(code);
        const std::string stream = bareRecord(code);
        ProtobufMemoryReader reader;
        reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
        // An unknown code is no error at this point. The caller gets 0 and can still read the
        // original code, sign included, from getTypeCode.
        EXPECT_EQ(reader.getType(), 0);
        EXPECT_EQ(reader.getTypeCode(), code);
    }
}

TEST(CraftedStream, InvalidMessageIsRefused)
{
    // The record is well formed and its 3 bytes are present, but inside them 0A 05 announces a
    // 5-byte field with only one byte, 41, behind it. Only parsing can discover this.
    const std::string stream = hex("01 03 00 00 00 22 00 0A 05 41 02");
    ProtobufMemoryReader reader;
    reader.setBuffer(stream.data(), static_cast<int>(stream.size()));
    protozirk::StringAttribute message;
    // Reads the header outside the checked call, so the refusal below can come from parseMessage
    // alone.
    reader.getStatus();
    EXPECT_EQ(thrownText([&] { reader.parseMessage(&message); }),
              "Could not parse protozirk.StringAttribute message of 3 bytes");
}

TEST(CraftedStream, DamagedGzipFileIsRefused)
{
    const auto folder = scratchFolder("damaged");
    const auto good = folder / "good.gz";
    std::string content;
    // Dropping the first 10 bytes removes the metadata record, leaving an 18-byte attribute
    // record, 3600 bytes for the 200 copies.
    for (int i = 0; i < 200; ++i)
        content += workedExampleStreamReaderTest.substr(10);
    writeGzip(good, metadataRecord(5, 0) + content);
    const std::string raw = readFile(good);
    // Cut inside the compressed data, and flip bytes inside it.
    const auto cut = folder / "cut.gz";
    std::ofstream(cut, std::ios::binary) << raw.substr(0, raw.size() / 2);
    std::string flipped = raw;
    // Starts behind the 10-byte gzip header so that the file is still recognised as compressed,
    // and stops before the 8-byte trailer with checksum and length. Every seventh byte between
    // them is inverted.
    for (std::size_t i = 12; i < flipped.size() - 8; i += 7)
        flipped[i] = static_cast<char>(~flipped[i]);
    const auto bad = folder / "bad.gz";
    std::ofstream(bad, std::ios::binary) << flipped;

    for (const auto& file : {cut, bad}) {
        SCOPED_TRACE(file.filename().string());
        ProtobufZipReader reader;
        // Opening must succeed for both files, as the damage shows only while reading.
        reader.setInputFile(file.string());
        std::string refusal;
        // Records ahead of the damage may still read well, so roots are read until one is refused.
        // The bound of 300 is above the 200 records written and keeps the loop finite. The text is
        // left open because it depends on where the damage shows.
        for (int i = 0; i < 300 && refusal.empty(); ++i)
            refusal = rootRefusal(reader);
        EXPECT_FALSE(refusal.empty());
    }
}
