/*
 * Gives each new object a process-wide unique negative identifier, compares objects by identifier
 * and UUID, and converts UUIDs to and from text. Assignment leaves the identity alone, so copying
 * it takes the copy constructor or copy_persistentid_and_uuid.
 */
#include "ZdiPersistentObject.h"

#include <atomic>
#include <stdexcept>

namespace {

// The identity counter. 64 bits wide, so that it never wraps to positive identifiers,
// which would read as identities given by the server.
std::atomic<std::int64_t> identityCounter{0};

// Returns 0 to 15, for example 12 for c or C, and -1 for any other character, which the parser
// turns into its exception.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void invalidUuid()
{
    throw std::runtime_error("invalid uuid string");
}

} // namespace

// fetch_sub returns the value before the subtraction, so the extra -1 makes the first identifier
// -1 and not 0, which means undefined. Relaxed order is enough because only uniqueness matters.
ZdiPersistentObject::ZdiPersistentObject()
    : persistentID_(identityCounter.fetch_sub(1, std::memory_order_relaxed) - 1)
{
}

// Draws nothing from the counter: the copy carries the same identifier as its source.
ZdiPersistentObject::ZdiPersistentObject(const ZdiPersistentObject& other) = default;

ZdiPersistentObject::~ZdiPersistentObject() = default;

ZdiPersistentObject& ZdiPersistentObject::operator=(const ZdiPersistentObject& other)
{
    ZdiBase::operator=(other);
    return *this;
}

bool ZdiPersistentObject::equal(const ZdiPersistentObject& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiBase::equal(other))
        return false;
    return persistentID_ == other.persistentID_ && uuid_ == other.uuid_;
}

void ZdiPersistentObject::IDUndefined()
{
    persistentID_ = 0;
    uuid_.fill(0);
}

void ZdiPersistentObject::setUUID(const std::string& text)
{
    uuid_ = zdiUuidFromString(text);
}

std::string ZdiPersistentObject::getUUIDAsString() const
{
    return zdiUuidToString(uuid_);
}

bool is_empty_uuid(const ZdiUuid& uuid)
{
    for (unsigned char b : uuid) {
        if (b != 0)
            return false;
    }
    return true;
}

bool has_empty_uuid(const ZdiPersistentObject& object)
{
    return is_empty_uuid(object.getUUID());
}

void copy_persistentid_and_uuid(const ZdiPersistentObject& from, ZdiPersistentObject& to)
{
    to.setPersistentID(from.getPersistentID());
    to.setUUID(from.getUUID());
}

std::string zdiUuidToString(const ZdiUuid& uuid)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, so 32 digits and 4 hyphens fill the 36 reserved
        // characters.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[uuid[i] >> 4];
        text += digits[uuid[i] & 0x0F];
    }
    return text;
}

ZdiUuid zdiUuidFromString(std::string_view text)
{
    if (text.empty())
        invalidUuid();
    if (text.front() == '{') {
        if (text.size() < 2 || text.back() != '}')
            invalidUuid();
        text = text.substr(1, text.size() - 2);
    }
    ZdiUuid uuid{};
    std::size_t pos = 0;
    bool hyphens = false;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        // The character after the first four bytes decides the form for the whole text. Once a
        // hyphen is found there, the other three become mandatory; without it, a later hyphen
        // fails as a bad digit.
        if (i == 4)
            hyphens = pos < text.size() && text[pos] == '-';
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (pos >= text.size() || text[pos] != '-')
                invalidUuid();
            ++pos;
        }
        // Both digits must exist before they are indexed, which also rejects empty braces. The
        // digits 3f then give 3 * 16 + 15 = 63.
        if (pos + 2 > text.size())
            invalidUuid();
        const int high = hexValue(text[pos]);
        const int low = hexValue(text[pos + 1]);
        if (high < 0 || low < 0)
            invalidUuid();
        uuid[i] = static_cast<unsigned char>(high * 16 + low);
        pos += 2;
    }
    // Rejects leftovers, such as a 33rd digit or a closing brace that was never opened.
    if (pos != text.size())
        invalidUuid();
    return uuid;
}
