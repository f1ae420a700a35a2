#pragma once
// The window that follows XML work (a check dialog, the schema-caching
// dialog): it takes the message WM_USER+11 with a number (wparam) and a text
// (lparam). The program implements it over its window handles; the file base
// does not know windows. Sent synchronously from the parsing thread.
#include <cstdint>
#include <string_view>

class CTbVindu {
public:
    // WM_USER+11
    static constexpr uint32_t Melding = 0x0400 + 11;
    // wparam of a status text, and of the end of the output (no text).
    static constexpr int64_t Tekst = 2;
    static constexpr int64_t Ferdig = 1;

    virtual ~CTbVindu();
    virtual void SendMelding(int64_t wparam, std::u16string_view tekst) = 0;
};
