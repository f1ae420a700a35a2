#include "ZqCryptString.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>

#include "ZqWipe.h"

namespace {

constexpr uint8_t marker = 0x01;
constexpr uint8_t escapeEven = 0x01;
constexpr uint8_t escapeOdd = 0x02;
constexpr std::size_t headerSize = 5;

// Subtracted from each key byte in the header; the servers use the same value.
constexpr uint8_t headerOffset = 0x4D;

// Key bytes lie in this band, so that key - c for a printable c (0x20..0x7F)
// is 0x20..0xDF and never looks like an escape byte.
constexpr int bandLow = 0x9F;
constexpr int bandHigh = 0xFF;

// Per key byte: the bit position of its part of the clock, the step that
// raises it into the band, and the amount that lowers it while above the band.
// A lowering of at most 0x61 cannot fall below the band from above it.
constexpr std::array<int, 4> clockShift{0, 7, 13, 21};
constexpr std::array<int, 4> raiseStep{0x6B, 0x59, 0x77, 0x3D};
constexpr std::array<int, 4> lowerBy{0x3B, 0x5D, 0x29, 0x47};
constexpr bool stepsKeepBand()
{
    for (std::size_t i = 0; i < 4; ++i)
        if (raiseStep[i] <= 0 || lowerBy[i] <= 0 || lowerBy[i] > bandHigh - bandLow + 1)
            return false;
    return true;
}
static_assert(stepsKeepBand());

struct Key {
    std::array<uint8_t, 4> bytes{};
    int fillerCount = 0;  // 0..10
};

Key deriveKey(int64_t clockSeconds)
{
    const auto clock = static_cast<uint64_t>(clockSeconds);
    Key key;
    int previous = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        int k = static_cast<int>(((clock >> clockShift[i]) ^ static_cast<uint64_t>(previous)) & 0xFF);
        while (k < bandLow)
            k += raiseStep[i];
        while (k > bandHigh)
            k -= lowerBy[i];
        key.bytes[i] = static_cast<uint8_t>(k);
        previous += k;
    }
    key.fillerCount = static_cast<int>(((clock >> 2) ^ (clock >> 9)) % 11);
    return key;
}

int64_t clockNow()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

[[noreturn]] void invalidPosition()
{
    throw std::out_of_range("invalid string position");
}

} // namespace

ZqCryptString::ZqCryptString(const char* text)
{
    SetString(text);
}

ZqCryptString::ZqCryptString(std::string text)
{
    SetString(std::move(text));
}

ZqCryptString::ZqCryptString(const ZqCryptString& other)
    : cryptedString(other.cryptedString), readableString(other.readableString)
{
}

ZqCryptString& ZqCryptString::operator=(const ZqCryptString& other)
{
    if (this != &other) {
        zq::wipe(cryptedString);
        zq::wipe(readableString);
        cryptedString = other.cryptedString;
        readableString = other.readableString;
    }
    return *this;
}

ZqCryptString::~ZqCryptString()
{
    zq::wipe(cryptedString);
    zq::wipe(readableString);
}

int ZqCryptString::SetString(const char* text)
{
    return SetStringAt(text ? std::string(text) : std::string(), clockNow());
}

int ZqCryptString::SetString(std::string text)
{
    return SetStringAt(std::move(text), clockNow());
}

int ZqCryptString::SetStringAt(std::string text, int64_t clockSeconds)
{
    zq::WipedString given(std::move(text));
    zq::wipe(cryptedString);
    zq::wipe(readableString);
    if (!given.get().empty() && static_cast<uint8_t>(given.get()[0]) == marker) {
        cryptedString = given.get();
        Descramble();
    } else {
        readableString = given.get();
    }
    Scramble(clockSeconds);
    return 0;
}

void ZqCryptString::AppendScrambledByte(uint8_t key, uint8_t plain)
{
    if (plain >= 0x20 && plain <= 0x7F) {
        cryptedString.push_back(static_cast<char>(static_cast<uint8_t>(key - plain)));
    } else if (plain % 2 == 0) {
        cryptedString.push_back(static_cast<char>(escapeEven));
        cryptedString.push_back(static_cast<char>(plain / 2));
    } else {
        cryptedString.push_back(static_cast<char>(escapeOdd));
        cryptedString.push_back(static_cast<char>((plain + 1) / 2));
    }
}

void ZqCryptString::Scramble(int64_t clockSeconds)
{
    const Key key = deriveKey(clockSeconds);
    zq::wipe(cryptedString);
    cryptedString.reserve(headerSize + 2 * std::max<std::size_t>(readableString.size(), 11));
    cryptedString.push_back(static_cast<char>(marker));
    for (uint8_t k : key.bytes)
        cryptedString.push_back(static_cast<char>(static_cast<uint8_t>(k - headerOffset)));

    if (readableString.empty()) {
        // The value 1 stands for the empty text; the filler hides its length.
        AppendScrambledByte(key.bytes[0], 1);
        for (int j = 0; j < key.fillerCount; ++j)
            AppendScrambledByte(key.bytes[j % 4], key.bytes[j % 4]);
        return;
    }
    for (std::size_t i = 0; i < readableString.size(); ++i)
        AppendScrambledByte(key.bytes[i % 4], static_cast<uint8_t>(readableString[i]));
}

void ZqCryptString::Descramble()
{
    zq::wipe(readableString);
    const std::string& form = cryptedString;
    if (form.size() < headerSize)
        invalidPosition();
    std::array<uint8_t, 4> key{};
    for (std::size_t i = 0; i < 4; ++i)
        key[i] = static_cast<uint8_t>(static_cast<uint8_t>(form[1 + i]) + headerOffset);

    readableString.reserve(form.size() - headerSize);
    std::size_t decoded = 0;
    for (std::size_t pos = headerSize; pos < form.size(); ++pos) {
        const auto b = static_cast<uint8_t>(form[pos]);
        uint8_t value;
        if (b == escapeEven || b == escapeOdd) {
            if (pos + 1 >= form.size())
                invalidPosition();
            ++pos;
            value = static_cast<uint8_t>(static_cast<uint8_t>(form[pos]) * 2 - (b == escapeOdd ? 1 : 0));
        } else {
            value = static_cast<uint8_t>(key[decoded % 4] - b);
        }
        // The first element, two bytes long and of value 1, marks the empty text.
        if (pos == headerSize + 1 && value == 1) {
            zq::wipe(readableString);
            return;
        }
        readableString.push_back(static_cast<char>(value));
        ++decoded;
    }
}
