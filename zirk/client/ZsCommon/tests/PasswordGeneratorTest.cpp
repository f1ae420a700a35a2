#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>

#include "RunTool.h"
#include "ZqPasswordGenerator.h"

namespace {

const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

TEST(ZqPasswordGenerator, RandomPasswordsUseTheAlphabet)
{
    EXPECT_EQ(ZqPasswordGenerator::GenerateRandomPassword(0), "");
    const std::string twelve = ZqPasswordGenerator::GenerateRandomPassword(12);
    EXPECT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve.find_first_not_of(alphabet), std::string::npos);

    // 12400 draws miss one of 62 characters with a probability below 1e-80.
    const std::string many = ZqPasswordGenerator::GenerateRandomPassword(12400);
    ASSERT_EQ(many.size(), 12400u);
    EXPECT_EQ(many.find_first_not_of(alphabet), std::string::npos);
    EXPECT_EQ(std::set<char>(many.begin(), many.end()).size(), alphabet.size());

    EXPECT_NE(ZqPasswordGenerator::GenerateRandomPassword(20),
              ZqPasswordGenerator::GenerateRandomPassword(20));
}

TEST(ZqPasswordGenerator, NegativeLengthIsALengthError)
{
    try {
        ZqPasswordGenerator::GenerateRandomPassword(-1);
        FAIL() << "accepted";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "string too long");
    }
}

// The same derivation by Python's hashlib, for all cases in one run.
std::vector<std::string> pythonReadPasswords(const std::string& prefix, const std::string& suffix,
                                             const std::vector<std::pair<std::string, std::string>>& pairs)
{
    static const char* script = R"(
import sys, hashlib
prefix = bytes.fromhex(sys.argv[1]); suffix = bytes.fromhex(sys.argv[2])
rest = sys.argv[3:]
for i in range(0, len(rest), 2):
    d = hashlib.sha1(prefix + bytes.fromhex(rest[i]) + bytes.fromhex(rest[i + 1]) + suffix).digest()
    print(''.join('%x' % int.from_bytes(d[j:j + 4], 'big') for j in range(0, 20, 4))[:30])
)";
    std::vector<std::string> argv{ZS_PYTHON3, "-c", script, zstest::toHex(prefix), zstest::toHex(suffix)};
    for (const auto& [first, second] : pairs) {
        argv.push_back(zstest::toHex(first));
        argv.push_back(zstest::toHex(second));
    }
    const auto out = zstest::runTool(argv);
    std::vector<std::string> lines;
    if (!out)
        return lines;
    std::istringstream in(*out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ZqPasswordGenerator, ReadPasswordMatchesHashlib)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", ""},
        {"user", "archive"},
        {"Ola Nordmann", "Gavlo~Kart~Bygg"},
        {std::string("\xe6\xf8\xe5\x00z", 5), "\xc6\xd8\xc5"},
        {std::string(300, 'q'), "x"},
        {"a", std::string(1000, '\xff')},
    };
    for (const auto& [prefix, suffix] : {std::pair<std::string, std::string>{"Zq4k", "#"},
                                         std::pair<std::string, std::string>{"", ""},
                                         std::pair<std::string, std::string>{"P!x\x80", "."}}) {
        const auto expected = pythonReadPasswords(prefix, suffix, pairs);
        ASSERT_EQ(expected.size(), pairs.size()) << "python3 did not answer";
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string password =
                ZqPasswordGenerator::GenerateReadPassword(pairs[i].first, pairs[i].second, prefix, suffix);
            EXPECT_EQ(password, expected[i]);
            EXPECT_LE(password.size(), 30u);
            EXPECT_EQ(password.find_first_not_of("0123456789abcdef"), std::string::npos);
        }
    }
}

TEST(ZqPasswordGenerator, ReadPasswordDependsOnTheJoinedTextOnly)
{
    const auto derive = [](const std::string& first, const std::string& second) {
        return ZqPasswordGenerator::GenerateReadPassword(first, second, "Zq4k", "#");
    };
    EXPECT_EQ(derive("abcdef", "ghi"), derive("abc", "defghi"));
    EXPECT_EQ(derive("user", "archive"), derive("user", "archive"));
    EXPECT_NE(derive("user", "archive"), derive("user", "archivf"));
}

} // namespace
