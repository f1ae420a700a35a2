#pragma once
// The entry points of the cadastre's mass-address client library
// "MatrikkelWS_intf_release" (libMatrikkelWS_intf_release.so), which lies
// outside this system. The editor binds them by name. Texts in are
// NUL-terminated UTF-16 strings the editor owns; a text answer is a UTF-16
// string the library allocates and the editor hands back to
// MassivFriTekst. An empty (or null) answer means success, any other text is
// an error text for the user. The window is the dialog's plat::qt handle, to
// which the library posts its progress codes (msg::App, value in wParam,
// code in lParam); the abort byte is polled by the library.
#include <cstdint>
#include <cstdio>

extern "C" {
using MassivFindIdsFunk = char16_t* (*)(const char16_t* bruker, const char16_t* passord, const char16_t* idfil,
                                          const char16_t* kommunenummer, int32_t* antall, uint8_t test);
using MassivHentIdsFunk = uint8_t (*)(int64_t* ider, const char16_t* idfil, int32_t antall);
using MassivGetAdresseTransferFunk = char16_t* (*)(const char16_t* bruker, const char16_t* passord,
                                                     const char16_t* utfil, int16_t koordsys, const int64_t* ider,
                                                     int32_t antall, uint64_t vindu, uint8_t test,
                                                     const volatile uint8_t* avbrutt, std::FILE* logg,
                                                     uint8_t* advarsel);
using MassivGetVegerFunk = char16_t* (*)(const char16_t* bruker, const char16_t* passord, const char16_t* utfil,
                                           int16_t koordsys, const int64_t* ider, int32_t antall, uint64_t vindu,
                                           uint8_t test, const volatile uint8_t* avbrutt, double minOst,
                                           double minNord, double maxOst, double maxNord);
using MassivOppdaterAdresserFunk = char16_t* (*)(const char16_t* bruker, const char16_t* passord,
                                                   const char16_t* sosfil, const char16_t* okfil,
                                                   const char16_t* feilfil, int16_t reservert, uint64_t vindu,
                                                   uint8_t test, const volatile uint8_t* avbrutt);
using MassivFriTekstFunk = void (*)(char16_t* tekst);
}

// The library's name, as the program folder holds it.
inline constexpr char kMatrikkelBibliotek[] = "MatrikkelWS_intf_release";
