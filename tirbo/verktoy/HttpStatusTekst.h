#pragma once
// The text that download failures show for an HTTP response code.
#include <cstdint>
#include <string>

// "404: Not Found" for the registered codes, "Ukjent HTTP-status: 306" for
// any other.
std::u16string HttpStatusTekst(uint32_t kode);
