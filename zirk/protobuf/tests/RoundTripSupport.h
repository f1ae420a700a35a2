#pragma once
// Helpers of the deserializer tests: writing objects with the serializer, reading them
// back, and comparing the two by the model's equal and by writing the copy again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProtobufDeserializer.h"
#include "ProtobufReader.h"
#include "ProtobufSerializer.h"
#include "ProtobufWriter.h"
#include "StreamTestSupport.h"

namespace roundtrip {

// The record of one object, written alone (no metadata record), as the serializer
// writes it in a root.
template <class T>
std::string written(T* object, int capacity = 1 << 22)
{
    ProtobufMemoryWriter writer;
    writer.createBuffer(capacity);
    ProtobufSerializer serializer;
    serializer.to_buffer(object, &writer);
    return writer.toString();
}

// The stream in a form that ignores the order of feature blocks, which the writing
// threads decide.
std::string canonical(const std::string& stream);

// Reads the root of class Root from the bytes; the bytes must be used up.
template <class Root>
std::unique_ptr<Root> readRoot(ProtobufDeserializer& deserializer, const std::string& bytes)
{
    ProtobufMemoryReader reader;
    reader.setBuffer(bytes.data(), static_cast<int>(bytes.size()));
    std::unique_ptr<Root> root = deserializer.deserialize<Root>(&reader);
    EXPECT_EQ(reader.getBufferSize(), 0) << "bytes left after the root";
    return root;
}

// One round trip: objects that the original only refers to are kept until it has gone;
// what the copy only refers to (and so belongs to the caller) is freed by `release`.
class Trip {
public:
    Trip() = default;
    Trip(const Trip&) = delete;
    Trip& operator=(const Trip&) = delete;
    ~Trip()
    {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
            (*it)();
    }

    template <class T>
    T* keep(T* object)
    {
        kept_.push_back([object] { delete object; });
        return object;
    }

    // Writes the original, reads it back as Root, and compares: the model's equal both
    // ways, and the copy written again gives the same stream.
    template <class Root>
    testing::AssertionResult check(std::unique_ptr<Root> original,
                                   const std::function<void(Root&)>& release = {})
    {
        const std::string bytes = written(original.get());
        ProtobufDeserializer deserializer;
        std::unique_ptr<Root> copy;
        try {
            copy = readRoot<Root>(deserializer, bytes);
        } catch (const boost::exception& error) {
            return testing::AssertionFailure() << "read failed: " << errorDescription(error);
        }
        if (copy == nullptr)
            return testing::AssertionFailure() << "no object read";
        testing::AssertionResult result = testing::AssertionSuccess();
        if (copy->type_code() != original->type_code())
            result = testing::AssertionFailure() << "class " << copy->type_str();
        else if (!original->equalConcrete(*copy) || !copy->equalConcrete(*original))
            result = testing::AssertionFailure() << "copy not equal";
        else if (canonical(written(copy.get())) != canonical(bytes))
            result = testing::AssertionFailure()
                     << "copy writes another stream:\n"
                     << streamtest::toHex(written(copy.get())) << "\n"
                     << streamtest::toHex(bytes);
        if (release)
            release(*copy);
        return result;
    }

private:
    std::vector<std::function<void()>> kept_;
};

} // namespace roundtrip
