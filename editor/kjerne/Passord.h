#pragma once
// Stored credentials (user names and passwords of web and database
// services): enciphered with Botan's passphrase-based CryptoBox into an
// armoured 8-bit text, deciphered back. The passphrase is a setting of the
// installation (value "Passfrase" under the editor's key "\Fil\Sikkerhet",
// the current user's first, then the machine's), with the default that
// earlier stored credentials were made under. Neither function logs or shows
// what it enciphers or deciphers.
#include <cstdint>
#include <string>
#include <string_view>

// The stored form; empty for an empty text.
std::string KrypterPassord(std::u16string_view klartekst);
// The clear text; empty for an empty stored form, and for one that is not a
// valid stored form or was made under another passphrase.
std::u16string DekrypterPassord(std::string_view lagret);

// Credentials under a passphrase of the user's own: a random one made on
// first use and kept in "passfrase" (mode 0600) under
// $XDG_CONFIG_HOME/ZozoSkimra (~/.config when unset). Deciphering tries it
// first, then the installation's passphrase of KrypterPassord, which older
// stored values were made under; gammel tells which served, so the caller can
// encipher the value again. Empty when neither does, or the file cannot be
// made.
std::string KrypterPassordBruker(std::u16string_view klartekst);
std::u16string DekrypterPassordBruker(std::string_view lagret, bool* gammel = nullptr);
// Where the user's passphrase is kept.
std::string BrukerPassfraseFil();

// The login button of the portal access service: with a stored user name
// the command whose image says "logged in" and the deciphered name as text,
// else the other command and an empty text.
struct PaskoKnapp {
    uint32_t kommando;
    std::u16string tekst;
};
inline constexpr uint32_t kPaskoInnlogget = 33561;
inline constexpr uint32_t kPaskoIkkeInnlogget = 33560;
PaskoKnapp HentPaskoKnapp(std::string_view lagretBruker);
