// Record writers: header integers, fixed memory buffers, feature blocks appended from
// several threads, standard streams and gzip files (checked with gzip -t and zcat).
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "ProtobufReader.h"
#include "ProtobufWriter.h"
#include "StreamTestSupport.h"

using namespace streamtest;

namespace {

// Collects what the callback writes into a fresh memory writer. The capacity is a hard limit, so a
// callback that writes more than 64 bytes must pass a larger one.
std::string bytesOf(const std::function<void(ProtobufWriter&)>& write, int capacity = 64)
{
    ProtobufMemoryWriter writer;
    writer.createBuffer(capacity);
    write(writer);
    return writer.toString();
}

// The capacity equals the content, so the returned writer is full. Callers that pass
// filled(...).get() straight to a write rely on the temporary living until the end of that
// statement.
std::unique_ptr<ProtobufMemoryWriter> filled(const std::string& bytes)
{
    auto writer = std::make_unique<ProtobufMemoryWriter>();
    writer->createBuffer(static_cast<int>(bytes.size()));
    writer->write(bytes.data(), static_cast<int>(bytes.size()));
    return writer;
}

} // namespace

TEST(RecordWriter, HeaderIntegersAreLittleEndian)
{
    // 258 is 1 * 256 + 2, so the low byte 02 comes first and 01 second.
    EXPECT_EQ(toHex(bytesOf([](ProtobufWriter& w) { w.writeInt(258); })), "02 01 00 00");
    EXPECT_EQ(toHex(bytesOf([](ProtobufWriter& w) { w.writeInt(-2); })), "FE FF FF FF");
    // Negative type codes are written in two's complement: -3 is FFFD, stored as FD FF, which the
    // stream walker reads back as -3.
    EXPECT_EQ(toHex(bytesOf([](ProtobufWriter& w) { w.writeShort(-3); })), "FD FF");
    EXPECT_EQ(toHex(bytesOf([](ProtobufWriter& w) { w.writeShort(166); })), "A6 00");
    EXPECT_EQ(toHex(bytesOf([](ProtobufWriter& w) { w.writeByte(2); })), "02");
}

TEST(MemoryWriter, FixedCapacityRefusesWhatDoesNotFit)
{
    ProtobufMemoryWriter writer;
    EXPECT_FALSE(writer.initialised());
    EXPECT_EQ(writer.toString(), "");
    writer.createBuffer(16);
    EXPECT_TRUE(writer.initialised());
    EXPECT_EQ(writer.toString(), "");
    for (int i = 0; i < 16; ++i)
        writer.writeByte(static_cast<char>(i));
    // The loop filled all 16 bytes, so the 17th is refused and the checks below find offset and
    // content unchanged.
    EXPECT_EQ(thrownText([&] { writer.writeByte(16); }), "Memory buffer too small");
    EXPECT_EQ(writer.getOffset(), 16);
    EXPECT_EQ(writer.toString().size(), 16u);
    EXPECT_EQ(writer.toString()[15], 15);
    // A write larger than the rest leaves nothing of itself behind.
    writer.empty();
    // emptying resets the offset but keeps the 16 bytes of capacity. After the 4 bytes of this
    // integer 12 are free, so the 13 bytes asked for next miss by one.
    writer.writeInt(1);
    EXPECT_EQ(thrownText([&] { writer.write("0123456789abcdef", 13); }), "Memory buffer too small");
    EXPECT_EQ(writer.getOffset(), 4);
    writer.empty();
    EXPECT_EQ(writer.toString(), "");
}

TEST(MemoryWriter, BufferThatCannotBeAllocatedIsRefused)
{
    // The refused size appears in the message, and the writer stays uninitialised as if
    // createBuffer had not been called.
    ProtobufMemoryWriter writer;
    EXPECT_EQ(thrownText([&] { writer.createBuffer(-1); }),
              "Could not allocate memory buffer with size -1");
    EXPECT_FALSE(writer.initialised());
}

TEST(MemoryWriter, FeatureBlockNeedsItsLengthAndFiveBytes)
{
    // A complete record of 8 bytes: status 1, message length 0 in four bytes, type code 9 in two,
    // end marker 2.
    const std::string record = hex("01 00 00 00 00 09 00 02");
    auto block = filled(record);

    ProtobufMemoryWriter exact;
    // A block costs a status byte and a four-byte length on top of its content, so 8 + 5 = 13
    // bytes fit exactly.
    exact.createBuffer(static_cast<int>(record.size()) + 5);
    exact.write(block.get());
    EXPECT_EQ(toHex(exact.toString()), "04 08 00 00 00 01 00 00 00 00 09 00 02");
    EXPECT_EQ(block->toString(), record); // the source is left as it was

    ProtobufMemoryWriter tooSmall;
    // One byte short at 12. The offset must still be 0 afterwards, which shows that the space for
    // the whole block is checked before its status byte is written.
    tooSmall.createBuffer(static_cast<int>(record.size()) + 4);
    EXPECT_EQ(thrownText([&] { tooSmall.write(block.get()); }), "Memory buffer too small");
    EXPECT_EQ(tooSmall.getOffset(), 0);

    // A source of length zero is still written as a block, consisting of the five header bytes
    // alone.
    ProtobufMemoryWriter emptyBlock;
    emptyBlock.createBuffer(0);
    EXPECT_EQ(toHex(bytesOf([&](ProtobufWriter& w) { w.write(&emptyBlock); })), "04 00 00 00 00");
}

// Several threads append their blocks to one memory writer at once: each block arrives
// whole, and every block arrives once.
TEST(MemoryWriter, BlocksFromManyThreadsStayWhole)
{
    constexpr int threads = 6;
    constexpr int blocksPerThread = 200;
    ProtobufMemoryWriter output;
    // Each block takes 5 header bytes, 8 bytes of record framing (1 + 4 + 2 + 1) and 64 of
    // message, 77 in all. For 1200 blocks that is 92400 bytes with no slack, so one surplus byte
    // would make a write throw.
    output.createBuffer(threads * blocksPerThread * (5 + 8 + 64));

    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Only output is shared between the threads. The thread number is captured by value
        // because the loop goes on changing t while the workers run.
        workers.emplace_back([&output, t] {
            ProtobufMemoryWriter mine;
            mine.createBuffer(8 + 64);
            for (int i = 0; i < blocksPerThread; ++i) {
                // A record whose message is 64 copies of the thread's letter.
                const std::string message(64, static_cast<char>('a' + t));
                mine.writeByte(1);
                mine.writeInt(64);
                // The type code serves as a sequence number from 0 to 199, which the checks use to
                // find lost, repeated or reordered blocks.
                mine.writeShort(static_cast<std::int16_t>(i));
                mine.write(message.data(), 64);
                mine.writeByte(2);
                output.write(&mine);
                // The buffer holds exactly one record, so without this the second round would
                // overflow it.
                mine.empty();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    const std::vector<Item> items = parseItems(output.toString());
    ASSERT_EQ(items.size(), std::size_t{threads * blocksPerThread});
    std::vector<std::vector<int>> seen(threads);
    for (const Item& block : items) {
        ASSERT_EQ(block.status, 4);
        const Item& record = block.children.at(0);
        const char letter = record.message.at(0);
        // Bytes of another thread mixed into the message would break its run of one letter.
        ASSERT_EQ(record.message, std::string(64, letter));
        seen.at(static_cast<std::size_t>(letter - 'a')).push_back(record.typeCode);
    }
    for (const std::vector<int>& sequence : seen) {
        ASSERT_EQ(sequence.size(), std::size_t{blocksPerThread});
        for (int i = 0; i < blocksPerThread; ++i)
            EXPECT_EQ(sequence[static_cast<std::size_t>(i)], i); // one thread's blocks keep their order
    }
}

TEST(StreamWriter, WritesThroughTheCallersStream)
{
    // Declared before the writer so that it is destroyed after it.
    std::ostringstream out;
    ProtobufStreamWriter writer;
    EXPECT_FALSE(writer.initialised());
    writer.setOutputStream(&out);
    EXPECT_TRUE(writer.initialised());
    out << "xy";
    // The offset is the position of the stream itself, so bytes the caller put there directly
    // count too.
    EXPECT_EQ(writer.getOffset(), 2);
    writer.writeShort(-3);
    EXPECT_EQ(writer.getOffset(), 4);
    writer.write(filled(hex("AA BB")).get());
    EXPECT_EQ(toHex(out.str()), "78 79 FD FF 04 02 00 00 00 AA BB");
}

TEST(ZipWriter, FileIsAGzipFileOfTheBytesWritten)
{
    const auto folder = scratchFolder("zipwriter");
    const auto file = folder / "stream.gz";
    std::string expected;
    {
        ProtobufZipWriter writer;
        writer.setOutputFile(file.string());
        EXPECT_TRUE(writer.initialised());
        // A gzip writer reports -1 as its offset, before and after writing alike.
        EXPECT_EQ(writer.getOffset(), -1);
        for (int i = 0; i < 1000; ++i) {
            writer.writeInt(i);
            expected += std::string(reinterpret_cast<const char*>(&i), 4); // little-endian host
        }
        writer.write(filled("record").get());
        expected += hex("04 06 00 00 00") + "record";
        EXPECT_EQ(writer.getOffset(), -1);
    } // the destructor completes the file

    // gzip -t checks the stored checksum and length, which are there only once the file has been
    // completed.
    EXPECT_EQ(run({"gzip", "-t", file.string()}), 0);
    std::string unpacked;
    // The unpacked text should be 1000 * 4 bytes of integers plus a block of 5 + 6, together 4011
    // bytes.
    ASSERT_EQ(run({"zcat", file.string()}, &unpacked), 0);
    EXPECT_EQ(unpacked, expected);
    // The header names the deflate method and no stored file name.
    const std::string raw = readFile(file);
    ASSERT_GE(raw.size(), 10u);
    EXPECT_EQ(toHex(raw.substr(0, 4)), "1F 8B 08 00");
}

TEST(ZipWriter, ClosingReportsZlibsResult)
{
    const auto folder = scratchFolder("zipclose");
    ProtobufZipWriter never;
    // zlib's code -2 is Z_STREAM_ERROR, here the answer to closing a writer that never opened a
    // file.
    EXPECT_EQ(thrownText([&] { never.closeOutputFile(); }),
              "Could not close output file, result was: -2");

    ProtobufZipWriter writer;
    writer.setOutputFile((folder / "closed.gz").string());
    writer.write("abc", 3);
    writer.closeOutputFile();
    // The writer still exists at this point, so it is closeOutputFile and not the destructor that
    // has completed the file.
    EXPECT_EQ(run({"gzip", "-t", (folder / "closed.gz").string()}), 0);
    EXPECT_EQ(thrownText([&] { writer.write("abc", 3); }),
              "Incorrect bytes_written returned from zlib: 0 when length was: 3");
}

TEST(ZipWriter, FolderThatDoesNotExistIsRefused)
{
    // scratchFolder creates only its own folder, so the parent "no/such" is missing and the file
    // cannot be created.
    const auto path = scratchFolder("zipmissing") / "no" / "such" / "file.gz";
    ProtobufZipWriter writer;
    EXPECT_EQ(thrownText([&] { writer.setOutputFile(path.string()); }), "Could not open " + path.string());
    EXPECT_FALSE(writer.initialised());
}
