// The exported interface: serialize and deserialize contexts on memory buffers, standard
// streams and gzip files (checked with zcat), raw integers, versions, resets and moves.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "ProtobufDeserializer.h"
#include "ProtobufReader.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
#include "ProtobufZirk.h"
#include "StreamTestSupport.h"
#include "ZdiAttributeType.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

using namespace streamtest;
namespace pzk = ProtobufZirk;

namespace {

// Expected bytes for attributeA() from a default context. The first ten are the metadata record,
// which NullRootAfterTheMetadataRecord expects alone; the last 18 are the root record, which
// VersionsOfTheContexts cuts off.
const std::string workedExample =
    "01 02 00 00 00 FD FF 08 05 02 01 0A 00 00 00 22 00 0A 03 0A 01 41 12 03 61 62 63 02";

// The cast is unchecked, so pass only a context built without a stream or file; with another kind
// of writer the behaviour would be undefined.
ProtobufMemoryWriter& memory(pzk::serialize_context& context)
{
    return static_cast<ProtobufMemoryWriter&>(*context.writer);
}

// The attribute is built on the first call. Initialisation of a local static is thread-safe, which
// ContextsOnSeveralThreads needs because its four threads all call this.
const ZdiStringAttribute& attributeA()
{
    static const ZdiStringAttribute attribute("A", nullptr, "abc");
    return attribute;
}

} // namespace

TEST(Interface, MemoryContextNeedsABuffer)
{
    // A default context has a writer but no buffer, so it counts as uninitialised until
    // createBuffer is called.
    pzk::serialize_context context;
    EXPECT_FALSE(context.writer->initialised());
    EXPECT_EQ(thrownText([&] { pzk::serialize(&attributeA(), context); }),
              "ProtobufWriter not initialised");
    // The refused attempt must leave the metadata mark unset. Otherwise the retry on the same
    // context would omit the metadata record and the bytes below would not match.
    EXPECT_FALSE(context.writer->metadataWritten());
    memory(context).createBuffer(256);
    pzk::serialize(&attributeA(), context);
    EXPECT_EQ(toHex(memory(context).toString()), workedExample);
}

TEST(Interface, StreamContextWritesIntoTheCallersStream)
{
    std::ostringstream out;
    {
        // The inner block destroys the context before the stream is read, so output that is held
        // back until destruction is included in the comparison.
        pzk::serialize_context context(out, pzk::serialize_context::keep_spatial_object_metaobjects{});
        EXPECT_TRUE(context.serializer->keepsMetaObjects());
        pzk::serialize(&attributeA(), context);
    }
    EXPECT_EQ(toHex(out.str()), workedExample);
    // This context is asked only for its flag. Nothing is serialized through it, and the contents
    // of the stream have already been compared.
    pzk::serialize_context removing(out, pzk::serialize_context::remove_spatial_object_metaobjects{});
    EXPECT_FALSE(removing.serializer->keepsMetaObjects());
}

TEST(Interface, FileContextIsCompleteOnceDestroyed)
{
    const auto folder = scratchFolder("filecontext");
    const auto file = folder / "request.gz";
    {
        pzk::serialize_context context(file);
        pzk::serialize(&attributeA(), context);
    }
    std::string unpacked;
    // zcat returns a non-zero status for a gzip file that ends early, so 0 shows that destroying
    // the context finished the file.
    ASSERT_EQ(run({"zcat", file.string()}, &unpacked), 0);
    EXPECT_EQ(toHex(unpacked), workedExample);

    // Read back through a deserialize context on the file.
    pzk::deserialize_context reading(file);
    EXPECT_EQ(pzk::getProtobufVersion(reading), 5);
    // The first type reported is the root's class code, so the reader passes over the metadata
    // record by itself.
    EXPECT_EQ(reading.reader->getType(), ZdiStringAttribute::classCode);
}

TEST(Interface, NullRootAfterTheMetadataRecord)
{
    const auto file = scratchFolder("nullroot") / "null.gz";
    {
        pzk::serialize_context context(file);
        // The cast gives the null pointer a model class, which a bare nullptr does not have.
        EXPECT_EQ(thrownText([&] { pzk::serialize(static_cast<const ZdiStringAttribute*>(nullptr), context); }),
                  "Tried sending nullptr");
    }
    std::string unpacked;
    ASSERT_EQ(run({"zcat", file.string()}, &unpacked), 0);
    // The metadata record goes out before the root is found to be null, so a caller that catches
    // the error is left with a file holding these ten bytes and no root.
    EXPECT_EQ(toHex(unpacked), "01 02 00 00 00 FD FF 08 05 02");
}

TEST(Interface, VersionsOfTheContexts)
{
    const auto folder = scratchFolder("versions");
    struct Case {
        std::string name;
        // A factory lets the rows use different constructors: one takes a version number, another
        // the minimum_supported_version tag.
        std::function<pzk::serialize_context(const std::filesystem::path&)> make;
        std::string metadata;
    };
    // Version 0 gives the same metadata as the default, version 5, and the minimum tag gives the
    // same as version 3. Versions 3 and 4 carry a second field, which makes their record twelve
    // bytes long instead of ten.
    const std::vector<Case> cases = {
        {"version 3", [](const auto& f) { return pzk::serialize_context(f, 3); },
         "01 04 00 00 00 FD FF 08 03 10 63 02"},
        {"version 4", [](const auto& f) { return pzk::serialize_context(f, 4); },
         "01 04 00 00 00 FD FF 08 04 10 63 02"},
        {"version 0", [](const auto& f) { return pzk::serialize_context(f, 0); },
         "01 02 00 00 00 FD FF 08 05 02"},
        {"minimum", [](const auto& f) {
             return pzk::serialize_context(f, pzk::serialize_context::minimum_supported_version{});
         },
         "01 04 00 00 00 FD FF 08 03 10 63 02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder / (c.name + ".gz");
        {
            pzk::serialize_context context = c.make(file);
            pzk::serialize(&attributeA(), context);
        }
        std::string unpacked;
        ASSERT_EQ(run({"zcat", file.string()}, &unpacked), 0);
        // The root record takes the last 18 bytes at these versions too. For version 3 the output
        // is 30 bytes, and the 12 that remain are the metadata record.
        EXPECT_EQ(toHex(unpacked.substr(0, unpacked.size() - 18)), c.metadata);

        pzk::deserialize_context reading(file);
        // getStatus sends the reader to the input first, so that the version asked for next can
        // come from the metadata record.
        reading.reader->getStatus();
        // The expected version is derived from the row's own bytes: "08 03" gives 3, "08 04" gives
        // 4, and a row with neither, such as "version 0", gives 5.
        EXPECT_EQ(pzk::getProtobufVersion(reading), c.metadata.find("08 03") != std::string::npos ? 3
                                                    : c.metadata.find("08 04") != std::string::npos ? 4
                                                                                                    : 5);
    }

    // A refused version: the file was created, the exception leaves the constructor.
    const auto refused = folder / "seven.gz";
    // The text is 8-bit: each \xF8 is a single byte, whatever encoding the source file has.
    // Version 7 lies above the upper limit, and version 2 further down lies below the lower one.
    EXPECT_EQ(thrownText([&] { pzk::serialize_context context(refused, 7); }),
              "Serialisering til versjon 7 er ikke st\xF8ttet. Laveste st\xF8ttede versjon: 3, "
              "h\xF8yeste st\xF8ttede versjon: 5.");
    EXPECT_TRUE(std::filesystem::exists(refused));
    // When a constructor throws, the members already built are destroyed. The file left behind is
    // still valid gzip, but it does exist, so a caller that handles the error finds it on disk.
    EXPECT_EQ(run({"gzip", "-t", refused.string()}), 0);
    EXPECT_EQ(thrownText([] { pzk::serialize_context context(2); }),
              "Serialisering til versjon 2 er ikke st\xF8ttet. Laveste st\xF8ttede versjon: 3, "
              "h\xF8yeste st\xF8ttede versjon: 5.");
}

TEST(Interface, ResetKeepsTheWriterAndItsMetadataMark)
{
    pzk::serialize_context context(3);
    memory(context).createBuffer(1024);
    pzk::serialize(&attributeA(), context);
    pzk::resetContext(context);
    // A reset puts the target version back to the default, so the 3 given to the constructor does
    // not survive it.
    EXPECT_EQ(context.serializer->getTargetProtobufVersion(), 5);
    pzk::serialize(&attributeA(), context);
    const std::vector<Item> items = parseItems(memory(context).toString());
    // The buffer and the metadata mark belong to the writer, which the reset leaves alone. The
    // second root is therefore appended without a new metadata record, and the first record still
    // describes the whole buffer.
    ASSERT_EQ(items.size(), 3u); // one metadata record (3.99), two roots
    EXPECT_EQ(toHex(items[0].message), "08 03 10 63");
}

TEST(Interface, RawIntegersStandOutsideRecords)
{
    pzk::serialize_context context;
    memory(context).createBuffer(256);
    pzk::serialize(258, context);
    pzk::serialize(&attributeA(), context);
    pzk::serialize(-1, context);
    const std::string bytes = memory(context).toString();
    // An integer is four bytes, least significant first: 258 is 0x0102 and gives 02 01 00 00. The
    // metadata record is written with the first root and not at the start of the output, so the
    // 258 comes before it.
    EXPECT_EQ(toHex(bytes), "02 01 00 00 " + workedExample + " FF FF FF FF");

    pzk::deserialize_context reading;
    EXPECT_FALSE(reading.reader->initialised());
    pzk::setBuffer(reading, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(*pzk::deserialize<int>(reading), 258);
    // Raw integers carry no mark of their own, so the reader must follow the order of writing.
    // This one call passes the metadata record and the root; without it, the next read would take
    // record bytes for a number.
    reading.reader->skip_message_and_attachments();
    EXPECT_EQ(*pzk::deserialize<int>(reading), -1);
    // Reading past the end throws; it does not return an empty result.
    EXPECT_EQ(thrownText([&] { pzk::deserialize<int>(reading); }), "Unexpected end of stream data");
}

TEST(Interface, DeserializeContexts)
{
    const auto missing = scratchFolder("deserialize") / "absent.gz";
    EXPECT_EQ(thrownText([&] { pzk::deserialize_context context(missing); }),
              "Could not open " + missing.string());

    const auto file = scratchFolder("deserialize2") / "x.gz";
    { pzk::serialize_context context(file); }
    pzk::deserialize_context onFile(file);
    // Only a context that reads from memory accepts a buffer. The refusal leaves the file reader
    // as it was, still initialised.
    EXPECT_EQ(thrownText([&] { pzk::setBuffer(onFile, "x", 1); }),
              "setBuffer needs a context that reads from memory");
    EXPECT_TRUE(onFile.reader->initialised());

    // A second buffer replaces the first; the deserializer keeps what it knows.
    ZdiStringAttributeType* type = new ZdiStringAttributeType();
    type->setPersistentID(31);
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    attributes->addAttributeType(type);
    ZdiComposedTypeRegistry registry("R", 1, 0, "", "", nullptr, attributes, nullptr);
    pzk::deserialize_context reading;
    // Importing a null registry is accepted and does not prevent the real import that follows.
    pzk::importTypeRegistry(reading, nullptr);
    pzk::importTypeRegistry(reading, &registry);
    // The result is the caller's own type object, found by its persistent identifier, and not a
    // copy.
    EXPECT_EQ(reading.deserializer->findReceived(31), type);
    pzk::setBuffer(reading, "ab", 2);
    pzk::setBuffer(reading, "c", 1);
    EXPECT_EQ(reading.deserializer->findReceived(31), type);
    pzk::resetContext(reading);
    // The reset forgets imported types, so a registry has to be imported again afterwards. The
    // reader keeps its buffer: the size is 1, from "c" alone, and not 3.
    EXPECT_EQ(reading.deserializer->findReceived(31), nullptr);
    EXPECT_EQ(static_cast<ProtobufMemoryReader&>(*reading.reader).getBufferSize(), 1);
}

TEST(Interface, ImportedRegistryMakesTypeReferencesEmpty)
{
    auto* type = new ZdiStringAttributeType();
    type->setPersistentID(31);
    auto* attributes = new ZdiAttributeTypeRegistry("A", 1, 0);
    attributes->addAttributeType(type);
    ZdiComposedTypeRegistry registry("R", 1, 0, "", "", nullptr, attributes, nullptr);
    const ZdiStringAttribute typed("NAVN", type, "x");

    pzk::serialize_context context;
    memory(context).createBuffer(256);
    // The import has to come before the serialize call, because it decides how the attribute's
    // type is written.
    pzk::importTypeRegistry(context, &registry);
    pzk::serialize(&typed, context);
    const std::vector<Item> items = parseItems(memory(context).toString());
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[1].children.size(), 1u);
    // The root's only child is the reference to the type. With type 31 known from the registry, an
    // empty item stands there and the type itself is not written out.
    EXPECT_EQ(items[1].children[0].status, ZirkStatus::empty);
}

TEST(Interface, MovedContexts)
{
    pzk::serialize_context first;
    memory(first).createBuffer(64);
    // The address is noted before the moves, to show that the same writer object is handed on and
    // not rebuilt.
    ProtobufWriter* writer = first.writer.get();
    pzk::serialize_context second(std::move(first));
    EXPECT_EQ(second.writer.get(), writer);
    EXPECT_EQ(first.writer, nullptr);
    EXPECT_EQ(first.serializer, nullptr);
    // A moved-from context has null members. Serializing to it reports the same error as a context
    // without a buffer and does not dereference the null writer.
    EXPECT_EQ(thrownText([&] { pzk::serialize(&attributeA(), first); }),
              "ProtobufWriter not initialised");
    auto& self = second;
    // Moving a context onto itself must leave its writer in place.
    second = std::move(self);
    EXPECT_EQ(second.writer.get(), writer);
    pzk::serialize_context third;
    // The target already has a writer of its own, which the assignment replaces.
    third = std::move(second);
    EXPECT_EQ(third.writer.get(), writer);

    pzk::deserialize_context reading;
    pzk::deserialize_context moved(std::move(reading));
    EXPECT_EQ(reading.reader, nullptr);
    EXPECT_NE(moved.reader, nullptr);
}

TEST(Interface, ContextsOnSeveralThreads)
{
    const auto folder = scratchFolder("threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it. folder can be captured by
        // reference because it outlives the threads, which are joined below.
        threads.emplace_back([&folder, t] {
            for (int i = 0; i < 20; ++i) {
                // Thread number and round make 80 different names, so no two threads touch the
                // same file.
                const auto file = folder / (std::to_string(t) + "-" + std::to_string(i) + ".gz");
                {
                    pzk::serialize_context context(file, 4);
                    pzk::serialize(&attributeA(), context);
                }
                pzk::deserialize_context reading(file);
                reading.reader->getStatus();
                EXPECT_EQ(pzk::getProtobufVersion(reading), 4);
            }
        });
    }
    // Destroying a std::thread that is still joinable ends the program, so the joins must come
    // before the vector goes out of scope.
    for (std::thread& thread : threads)
        thread.join();
}
