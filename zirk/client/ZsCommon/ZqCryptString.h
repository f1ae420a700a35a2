#pragma once
// The scrambled form in which identity strings, passwords and access codes
// travel to the servers.
//
// This is reversible obfuscation that keeps nothing secret: the key is carried in the
// form itself and anyone who knows the rule reads the text back. It only keeps
// the text from being readable at a glance. The form is fixed by what the
// servers accept:
//
//   0x01, four key bytes (each lowered by a fixed header offset), body
//
// A body element is one byte (key - c) for a plain byte c in 0x20..0x7F, else
// 0x01 c/2 for an even c and 0x02 (c+1)/2 for an odd one. The key bytes come
// from the clock second and lie in 0x9F..0xFF. The empty text is the element of
// the value 1 followed by 0 to 10 filler elements.
//
// The plain text is wiped from memory when it is replaced or the object dies.
#include <cstdint>
#include <string>

#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqCryptString {
public:
    // The scrambled form; read directly by callers after SetString.
    std::string cryptedString;

    ZqCryptString(const char* text = nullptr);
    ZqCryptString(std::string text);
    ZqCryptString(const ZqCryptString& other);
    ZqCryptString& operator=(const ZqCryptString& other);
    ~ZqCryptString();

    // A null or empty text gives the empty plain text; otherwise as below.
    int SetString(const char* text);
    // A text that starts with 0x01 is taken as a scrambled form: it is read back
    // and scrambled anew. Any other text is the plain text. Always 0; a scrambled
    // form too short for its header, or ending in an escape byte, throws
    // std::out_of_range.
    int SetString(std::string text);
    // As SetString, with the clock second given (the key depends on nothing else).
    int SetStringAt(std::string text, int64_t clockSeconds);

    std::string GetCryptedString() const { return cryptedString; }
    std::string GetReadableString() const { return readableString; }

private:
    void Scramble(int64_t clockSeconds);
    void Descramble();
    void AppendScrambledByte(uint8_t key, uint8_t plain);

    std::string readableString;
};
