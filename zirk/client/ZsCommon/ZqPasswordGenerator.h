#pragma once
// Passwords: random ones, and read passwords derived from two texts that every
// component knowing the texts derives alike.
#include <string>

#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqPasswordGenerator {
public:
    // length characters drawn uniformly from 0-9, A-Z, a-z with the system's
    // cryptographic random source. Throws std::length_error ("string too long")
    // for a negative length and std::system_error when no randomness is to be had.
    static std::string GenerateRandomPassword(int length);

    // The first 30 hexadecimal digits of the SHA-1 digest of
    // prefix + first + second + suffix (each 32-bit word of the digest written
    // without leading zeros). Prefix and suffix are the settings
    // READ_PASSWORD_PREFIX and READ_PASSWORD_SUFFIX (ZqRegQuery), which default
    // to the values that the servers use.
    static std::string GenerateReadPassword(std::string first, std::string second);
    static std::string GenerateReadPassword(std::string first, std::string second,
                                            const std::string& prefix, const std::string& suffix);
};
