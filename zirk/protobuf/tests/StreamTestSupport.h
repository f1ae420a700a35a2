#pragma once
// Helpers of the object-stream tests: hex texts, the description of a thrown library
// exception, a walker that reads a stream back into a tree of items, and the gzip tools.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ProtobufZirkException.h"

namespace streamtest {

// "01 0A FF" -> the bytes; blanks are ignored.
std::string hex(std::string_view text);
// The bytes as "01 0A FF".
std::string toHex(std::string_view bytes);

// The description of the ProtobufZirkException that f throws; "<none>" when it throws
// nothing. Other exceptions pass through.
std::string thrownText(const std::function<void()>& f);

// One item of a stream, decoded by hand from its bytes (independently of the library's
// readers): status 1 records with their wire code, message bytes and children, status 3
// empty records, status 4 feature blocks holding exactly one record (in children).
struct Item {
    char status = 0;
    int typeCode = 0;
    std::string message;
    std::vector<Item> children;
};

// Every item of a stream; metadata records included (type -3). Fails the test on bytes
// that do not follow the format.
std::vector<Item> parseItems(const std::string& stream);

// Runs a program with arguments; its exit code, and what it wrote to standard output.
int run(const std::vector<std::string>& argv, std::string* output = nullptr);

// A fresh folder under the test's working folder.
std::filesystem::path scratchFolder(const std::string& name);

std::string readFile(const std::filesystem::path& file);

} // namespace streamtest
