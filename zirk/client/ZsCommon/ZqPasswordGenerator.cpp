#include "ZqPasswordGenerator.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <botan/hash.h>
#include <sys/random.h>

#include "ZqRegQuery.h"
#include "ZqWipe.h"

namespace {

constexpr std::string_view alphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Bytes from 248 up are drawn again, so that byte % 62 is uniform.
constexpr unsigned acceptBelow = 256 - 256 % alphabet.size();
constexpr std::size_t readPasswordLength = 30;

void fillRandom(uint8_t* buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = getrandom(buffer, size, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
}

} // namespace

std::string ZqPasswordGenerator::GenerateRandomPassword(int length)
{
    if (length < 0)
        throw std::length_error("string too long");
    std::string password;
    password.reserve(static_cast<std::size_t>(length));
    std::array<uint8_t, 64> pool{};
    std::size_t used = pool.size();
    while (password.size() < static_cast<std::size_t>(length)) {
        if (used == pool.size()) {
            fillRandom(pool.data(), pool.size());
            used = 0;
        }
        const uint8_t b = pool[used++];
        if (b < acceptBelow)
            password.push_back(alphabet[b % alphabet.size()]);
    }
    explicit_bzero(pool.data(), pool.size());
    return password;
}

std::string ZqPasswordGenerator::GenerateReadPassword(std::string first, std::string second)
{
    std::string prefix, suffix;
    ZqRegQuery().GetReadPasswordAffixes(prefix, suffix);
    std::string password = GenerateReadPassword(std::move(first), std::move(second), prefix, suffix);
    zq::wipe(prefix);
    zq::wipe(suffix);
    return password;
}

std::string ZqPasswordGenerator::GenerateReadPassword(std::string first, std::string second,
                                                      const std::string& prefix,
                                                      const std::string& suffix)
{
    zq::WipedString message(prefix);
    message.get() += first;
    message.get() += second;
    message.get() += suffix;
    zq::wipe(first);
    zq::wipe(second);

    const auto sha1 = Botan::HashFunction::create_or_throw("SHA-1");
    sha1->update(reinterpret_cast<const uint8_t*>(message.get().data()), message.get().size());
    Botan::secure_vector<uint8_t> digest = sha1->final();

    // Five big-endian 32-bit words, each in lower-case hex without leading zeros.
    zq::WipedString text;
    text.get().reserve(40);
    for (std::size_t w = 0; w + 4 <= digest.size(); w += 4) {
        const uint32_t word = uint32_t{digest[w]} << 24 | uint32_t{digest[w + 1]} << 16 |
                              uint32_t{digest[w + 2]} << 8 | uint32_t{digest[w + 3]};
        char hex[8];
        const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, word, 16);
        (void)ec; // eight digits always hold 32 bits
        text.get().append(hex, end);
        explicit_bzero(hex, sizeof hex);
    }
    return text.get().substr(0, readPasswordLength);
}
