/*
 * Turns bytes into readable hex and back, decodes a stream into a tree of items, and runs outside
 * programs in temporary places. A Cursor carries the read position through the mutually recursive
 * parseItem and parseRecord, and a feature block gets a second Cursor over its own copy of the
 * bytes. Malformed input is thrown as an exception inside the parser, and parseItems turns it into
 * a test failure.
 */
#include "StreamTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Folders.h"
#include "ObjectStream.h"
#include "Process.h"

namespace streamtest {

// Pairs digits across whatever stands between them, so "0 1" also gives the single byte 01. A last
// digit without a partner is dropped.
std::string hex(std::string_view text)
{
    std::string bytes;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the shift in range of the table: FE is 254, giving indexes 15 and
    // 14, where a signed char could give a negative index.
    for (unsigned char b : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string thrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProtobufZirkException& error) {
        return errorDescription(error);
    }
    return "<none>";
}

namespace {

struct Cursor {
    // A reference, so the string must outlive the cursor.
    const std::string& bytes;
    std::size_t pos = 0;

    bool more() const { return pos < bytes.size(); }

    // Reads a little-endian integer and sign-extends widths 2 and 4: FD FF is 65533 and comes back
    // as -3. Width 1 stays between 0 and 255, so callers narrow it to char themselves. The
    // position moves only after the bounds check.
    std::int64_t take(int width)
    {
        if (pos + static_cast<std::size_t>(width) > bytes.size())
            throw std::runtime_error("stream ends inside an item");
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += static_cast<std::size_t>(width);
        if (width == 2)
            return static_cast<std::int16_t>(value);
        if (width == 4)
            return static_cast<std::int32_t>(value);
        return static_cast<std::int64_t>(value);
    }

    std::string takeBytes(std::int64_t n)
    {
        // The sign is tested first, because a negative length cast to size_t would become huge and
        // could wrap the sum.
        if (n < 0 || pos + static_cast<std::size_t>(n) > bytes.size())
            throw std::runtime_error("stream ends inside a message");
        std::string out = bytes.substr(pos, static_cast<std::size_t>(n));
        pos += static_cast<std::size_t>(n);
        return out;
    }
};

Item parseItem(Cursor& in);

// After the status byte of a record: its header, message, children and end marker.
Item parseRecord(Cursor& in)
{
    Item item;
    item.status = ZirkStatus::record;
    const std::int64_t size = in.take(4);
    item.typeCode = static_cast<int>(in.take(2));
    item.message = in.takeBytes(size);
    for (;;) {
        if (!in.more())
            throw std::runtime_error("record without end marker");
        // Only peeks: a byte other than the end marker is the status byte of a child, which
        // parseItem must still read.
        if (in.bytes[in.pos] == ZirkStatus::end) {
            ++in.pos;
            return item;
        }
        item.children.push_back(parseItem(in));
    }
}

Item parseItem(Cursor& in)
{
    const char status = static_cast<char>(in.take(1));
    if (status == ZirkStatus::record)
        return parseRecord(in);
    if (status == ZirkStatus::empty)
        return Item{ZirkStatus::empty, 0, {}, {}};
    // The outer cursor passes the whole block before the inner one starts, so an error inside the
    // block is reported at the offset of the block's end.
    if (status == ZirkStatus::featureBlock) {
        const std::string block = in.takeBytes(in.take(4));
        Cursor inner{block};
        if (static_cast<char>(inner.take(1)) != ZirkStatus::record)
            throw std::runtime_error("feature block without a record");
        Item item{ZirkStatus::featureBlock, 0, {}, {}};
        item.children.push_back(parseRecord(inner));
        if (inner.more())
            throw std::runtime_error("feature block longer than its record");
        return item;
    }
    throw std::runtime_error("unexpected status byte " + std::to_string(int(status)));
}

} // namespace

// After an error the items completed before it are still returned; the broken one is lost.
std::vector<Item> parseItems(const std::string& stream)
{
    std::vector<Item> items;
    Cursor in{stream};
    try {
        while (in.more())
            items.push_back(parseItem(in));
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << " at offset " << in.pos;
    }
    return items;
}

int run(const std::vector<std::string>& argv, std::string* output)
{
    plat::SpawnOptions options;
    options.searchPath = true;
    std::filesystem::path out;
    if (output != nullptr) {
        out = std::filesystem::temp_directory_path() /
              ("zirk-run-" + std::to_string(plat::currentProcessId()) + ".out");
        options.stdoutFile = out;
    }
    std::string error;
    auto process = plat::Process::spawn(argv, options, &error);
    if (!process) {
        ADD_FAILURE() << "cannot start " << argv.front() << ": " << error;
        return -1;
    }
    // The program must have ended before its output file is read and removed.
    const std::optional<int> code = process->wait();
    if (output != nullptr) {
        *output = readFile(out);
        std::filesystem::remove(out);
    }
    return code.value_or(-1);
}

std::filesystem::path scratchFolder(const std::string& name)
{
    // One private folder per test process, removed when it ends: tests never write into
    // the folder they are started from.
    struct Root {
        std::filesystem::path path = plat::makeTempFolder("zirkprotobuf-test-");
        ~Root()
        {
            // The error code overload keeps a failed removal from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Root root;
    const std::filesystem::path folder = root.path / ("scratch-" + name);
    // Asking for the same name again empties the folder, including files from the earlier call.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, just
// as an empty file does.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace streamtest
