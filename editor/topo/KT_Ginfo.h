#pragma once
// GINFO lines of the buffer group that the checks write into the data: one
// line per attribute name, replaced in place or appended.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CTirbo;

// Replaces the first line (from line 2) named navn with linje, or appends it.
void KT_SettGiLinje(CTirbo& base, std::u16string_view navn, std::u16string_view linje);
// Deletes every line named navn; the number deleted.
int32_t KT_SlettGiLinjer(CTirbo& base, std::u16string_view navn);
// The value of the first line named navn (from line 2); none when missing.
std::optional<std::u16string> KT_HentGiVerdi(CTirbo& base, std::u16string_view navn);
