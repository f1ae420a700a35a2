#pragma once
// Texts of the numbered messages: 1000-1999 fatal, 2000-2999 errors,
// 3000-3999 warnings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pruvik {

// The table's format text of a code, nullptr for a code not in the table.
const char16_t* meldingsMal(int16_t kode);
// The full text with the parameter in place of "%s"; with messages on it is
// also routed: fatal texts to the report and the fatal list, others to the
// host as errors or warnings. No text for a code not in the table.
std::optional<std::u16string> meldingTekst(int16_t kode, const char16_t* parameter);
// The text alone, never routed, whatever the settings: for any thread.
std::optional<std::u16string> meldingTekstAlene(int16_t kode, const char16_t* parameter);
// The same text, empty for a code not in the table.
std::u16string meldTekst(int16_t kode, std::u16string_view parameter = {});
// A number as the parameter text of the codes that take one; the value's
// type follows the code (double, int16_t or int32_t).
std::optional<std::u16string> parameterTekst(int16_t kode, const void* verdi);

} // namespace pruvik
